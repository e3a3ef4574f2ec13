// The floating photo window: the photo of a student found by identity, or
// "Pas de photo", and kept on the table's current student.
#include "commun/dossiertest.h"
#include "commun/gardes.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/modele.h"
#include "base/servicesfenetres.h"
#include "platform/nomsfichiers.h"
#include "shell/fenetres/dlgphoto.h"
#include "shell/fenetres/servicesfenetresqt.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <gtest/gtest.h>

using namespace qv;
using qvtest::Garder;

namespace {

class DlgPhotoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitialiserListesBase();
        ListeClasses.push_back(std::make_shared<TClasse>(1, QStringLiteral("5A"), QStringLiteral("5e A"), 0, 0, 0, 0, 0));
        for (const auto& [id, nom, code] : {std::tuple{1, "DURAND", "00042"}, {2, "MARTIN", "77"}}) {
            auto e = std::make_shared<TEleve>();
            e->Id = id;
            e->Nom = QString::fromLatin1(nom);
            e->Prenom = QStringLiteral("Zoé");
            e->DateNaissance = QStringLiteral("12/03/2012");
            e->ClasseId = 1;
            e->CodeGep = QString::fromLatin1(code);
            ListeEleves.push_back(e);
        }
        QDir().mkpath(dossier.fichier(QStringLiteral("photos")));
        Options.DossierPhotos = CheminVersWindows(dossier.fichier(QStringLiteral("photos\\")));
        QImage photo(150, 200, QImage::Format_RGB32);
        photo.fill(QColor(30, 90, 160));
        ASSERT_TRUE(photo.save(dossier.fichier(QStringLiteral("photos/42.jpg")), "JPG"));
    }
    void TearDown() override
    {
        delete DlgPhoto.data();
        LibererListesBase();
    }

    qvtest::DossierTest dossier;
    Garder<TFichierOptions> options_{Options};
    Garder<bool> afficher_{AfficherPhoto};
};

TEST_F(DlgPhotoTest, LaPhotoOuPasDePhoto)
{
    QWidget principale;
    DlgPhoto = new TDlgPhoto(&principale);
    TDlgPhoto& f = *DlgPhoto;
    EXPECT_EQ(f.objectName(), QStringLiteral("DlgPhoto"));
    EXPECT_TRUE(f.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(f.windowFlags() & Qt::Tool);
    f.show();
    EXPECT_GE(f.width(), 150);
    EXPECT_GE(f.height(), 170);

    f.AfficherPhoto(QStringLiteral("durand"), QStringLiteral("ZOE"), QStringLiteral("12/03/2012"));
    EXPECT_TRUE(f.imgPhoto->isVisible());
    EXPECT_FALSE(f.pnPhoto->isVisible());
    EXPECT_EQ(f.imgPhoto->toolTip(), QStringLiteral("durand   ZOE"));
    const QPixmap image = f.imgPhoto->pixmap();
    ASSERT_FALSE(image.isNull());
    // Its proportions kept: 3 wide for 4 high.
    EXPECT_NEAR(image.width() * 4.0 / image.height(), 3.0, 0.1);
    if (qEnvironmentVariableIsSet("QV_GARDER_APERCU"))
        f.grab().save(qEnvironmentVariable("QV_GARDER_APERCU") + QStringLiteral("-photo.png"));

    f.AfficherPhoto(QStringLiteral("MARTIN"), QStringLiteral("Zoé"), QStringLiteral("12/03/2012"));
    EXPECT_FALSE(f.imgPhoto->isVisible());
    EXPECT_TRUE(f.pnPhoto->isVisible());
    EXPECT_EQ(f.pnPhoto->text(), QStringLiteral("Pas de photo"));
    EXPECT_TRUE(f.imgPhoto->toolTip().isEmpty());
    if (qEnvironmentVariableIsSet("QV_GARDER_APERCU"))
        f.grab().save(qEnvironmentVariable("QV_GARDER_APERCU") + QStringLiteral("-pasdephoto.png"));

    f.AfficherPhoto(QStringLiteral("INCONNU"), QString(), QString());
    EXPECT_TRUE(f.pnPhoto->isVisible());

    // Closed, it frees itself.
    f.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(DlgPhoto.isNull());
}

TEST_F(DlgPhotoTest, LaFenetreSuitLEleveCourantDuTableau)
{
    QWidget principale;
    auto precedents = InstallerServicesFenetres(nullptr);
    InstallerServicesFenetresQt(&principale);
    DlgPhoto = new TDlgPhoto(&principale);
    DlgPhoto->show();
    AfficherPhoto = false;
    ServicesFenetres().EleveCourantTableau(QStringLiteral("DURAND"), QStringLiteral("Zoé"), QStringLiteral("12/03/2012"));
    EXPECT_FALSE(DlgPhoto->imgPhoto->isVisible());
    AfficherPhoto = true;
    ServicesFenetres().EleveCourantTableau(QStringLiteral("DURAND"), QStringLiteral("Zoé"), QStringLiteral("12/03/2012"));
    EXPECT_TRUE(DlgPhoto->imgPhoto->isVisible());
    ServicesFenetres().EleveCourantTableau(QStringLiteral("MARTIN"), QStringLiteral("Zoé"), QStringLiteral("12/03/2012"));
    EXPECT_TRUE(DlgPhoto->pnPhoto->isVisible());
    InstallerServicesFenetres(std::move(precedents));
}

} // namespace
