// The floating photo window: the photo of a student found by his number, or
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

// Each test starts from one class and three students in the base lists, with one photo on disk and
// the options pointing to its folder. The guards restore the options and the display flag, while
// TearDown frees the window and the lists.
class DlgPhotoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitialiserListesBase();
        ListeClasses.push_back(std::make_shared<TClasse>(1, QStringLiteral("5A"), QStringLiteral("5e A"), 0, 0, 0, 0, 0));
        // Students 1 and 3 differ only by an accent; only 1 has a photo.
        for (const auto& [id, nom, prenom, code] :
             {std::tuple{1, "DURAND", "Zoé", "00042"}, {2, "MARTIN", "Zoé", "77"}, {3, "DURAND", "Zoe", "78"}}) {
            auto e = std::make_shared<TEleve>();
            e->Id = id;
            e->Nom = QString::fromLatin1(nom);
            e->Prenom = QString::fromUtf8(prenom);
            // All three share this date and the class, so students 1 and 3 are told apart only by
            // the accent, their number and their code.
            e->DateNaissance = QStringLiteral("12/03/2012");
            e->ClasseId = 1;
            e->CodeGep = QString::fromLatin1(code);
            ListeEleves.push_back(e);
        }
        QDir().mkpath(dossier.fichier(QStringLiteral("photos")));
        // The setting is held as a Windows path ending in a separator, so the test's folder is
        // converted before it is stored.
        Options.DossierPhotos = CheminVersWindows(dossier.fichier(QStringLiteral("photos\\")));
        QImage photo(150, 200, QImage::Format_RGB32);
        photo.fill(QColor(30, 90, 160));
        // The file is named 42 while the student's code is 00042: the lookup must find it despite
        // the leading zeros.
        ASSERT_TRUE(photo.save(dossier.fichier(QStringLiteral("photos/42.jpg")), "JPG"));
    }
    void TearDown() override
    {
        // The guarded pointer is already null if the window was closed or went with its parent,
        // and deleting null does nothing.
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

    f.AfficherPhoto(1);
    EXPECT_TRUE(f.imgPhoto->isVisible());
    EXPECT_FALSE(f.pnPhoto->isVisible());
    EXPECT_EQ(f.imgPhoto->toolTip(), QStringLiteral("DURAND   Zoé"));
    const QPixmap image = f.imgPhoto->pixmap();
    ASSERT_FALSE(image.isNull());
    // Its proportions kept: 3 wide for 4 high.
    EXPECT_NEAR(image.width() * 4.0 / image.height(), 3.0, 0.1);
    // Saves a picture of the window for viewing, only when this variable is set; no check depends
    // on it.
    if (qEnvironmentVariableIsSet("QV_GARDER_APERCU"))
        f.grab().save(qEnvironmentVariable("QV_GARDER_APERCU") + QStringLiteral("-photo.png"));

    f.AfficherPhoto(2);
    EXPECT_FALSE(f.imgPhoto->isVisible());
    EXPECT_TRUE(f.pnPhoto->isVisible());
    EXPECT_EQ(f.pnPhoto->text(), QStringLiteral("Pas de photo"));
    // The name shown for student 1 must go too, or it would stay attached to a window with no
    // photo.
    EXPECT_TRUE(f.imgPhoto->toolTip().isEmpty());
    if (qEnvironmentVariableIsSet("QV_GARDER_APERCU"))
        f.grab().save(qEnvironmentVariable("QV_GARDER_APERCU") + QStringLiteral("-pasdephoto.png"));

    // Her namesake but for the accent has none of her own.
    for (const int32_t id : {3, 0, 99}) {
        // 0 and 99 match no student in the list; they must give the same notice as a student
        // without a photo.
        f.AfficherPhoto(id);
        EXPECT_TRUE(f.pnPhoto->isVisible()) << id;
        EXPECT_FALSE(f.imgPhoto->isVisible()) << id;
    }

    // Closed, it frees itself.
    f.close();
    // Closing only schedules the deletion, so it is carried out here before the pointer is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(DlgPhoto.isNull());
}

TEST_F(DlgPhotoTest, LaFenetreSuitLEleveCourantDuTableau)
{
    QWidget principale;
    // Installing null is a way to take out the current services, kept here to be put back at the
    // end.
    auto precedents = InstallerServicesFenetres(nullptr);
    InstallerServicesFenetresQt(&principale);
    DlgPhoto = new TDlgPhoto(&principale);
    DlgPhoto->show();
    AfficherPhoto = false;
    // With the flag off, a change of current student leaves the window as it was, although student
    // 1 has a photo.
    ServicesFenetres().EleveCourantTableau(1);
    EXPECT_FALSE(DlgPhoto->imgPhoto->isVisible());
    AfficherPhoto = true;
    ServicesFenetres().EleveCourantTableau(1);
    EXPECT_TRUE(DlgPhoto->imgPhoto->isVisible());
    ServicesFenetres().EleveCourantTableau(3);
    EXPECT_TRUE(DlgPhoto->pnPhoto->isVisible());
    // Put back before principale, which the Qt services were given, goes out of scope.
    InstallerServicesFenetres(std::move(precedents));
}

} // namespace
