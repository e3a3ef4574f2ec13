// The readers of a data set's files facing what is not a file: a FIFO in
// place of the file would hold the opening for ever, a link to /dev/zero
// would grow without end. Each reader refuses it at once with its own
// message, the system's text saying why.
#include "commun/basetest.h"
#include "commun/enfanttue.h"
#include "commun/fichiersnonordinaires.h"
#include "commun/octets.h"

#include "base/fichiereleves.h"
#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/pedago.h"
#include "base/photos.h"
#include "platform/fichiertexte.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

using namespace qv;

namespace {

class FichiersHostiles : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        CheminBase = dossier.chemin();
        QDir().mkpath(dossier.fichier(QStringLiteral("Notes/Doss1")));
        QDir().mkpath(dossier.fichier(QStringLiteral("Synth/Doss1")));
    }
};

// What a reader said, its message or its error's text.
using Lecture = std::function<QString()>;

const QString kSansErreur = QStringLiteral("lu sans erreur");

QString ErreurLancee(const std::function<void()>& Lire)
{
    try {
        Lire();
    } catch (const ErreurFichierBase& e) {
        return e.Texte();
    }
    return kSansErreur;
}

} // namespace

TEST_F(FichiersHostiles, ChaqueLecteurRefuseSansAttendreCeQuiNEstPasUnFichier)
{
    // A list of the old layout sends its reader to "table.dat": one that is
    // no file is no "table.dat", and the dates are today's.
    qvtest::Octets ancienne;
    ancienne.u16(1).u16(2).u16(1).zeros(8).i32(1).texte("6A", 25).u8(0).i32(1).booleen(true);
    const struct
    {
        const char* Fichier;
        Lecture Lire;
        QString Attendu;
    } cas[] = {
        {"Quarvelo.db1",
         [this] {
             EXPECT_FALSE(LireFichierEleves(ListeEleves));
             return messages->Textes().value(0);
         },
         QStringLiteral("Erreur dans la lecture du fichier des élèves (Quarvelo.db1)  : ") + kPasFichierOrdinaire},
        {"Notes/Doss1/table.tab",
         [] {
             ListeBase<TListTableaux> liste;
             QString erreur;
             EXPECT_FALSE(LireFichierListeTableaux(liste, false, 1, &erreur));
             return erreur;
         },
         kPasFichierOrdinaire},
        {"Notes/Doss1/table.dat",
         [this, &ancienne] {
             dossier.ecrire(QStringLiteral("Notes/Doss1/table.tab"), ancienne);
             return ErreurLancee([] {
                 ListeBase<TListTableaux> liste;
                 LireFichierListeTableauxOuLever(liste, false, 1);
             });
         },
         kSansErreur},
        {"Synth/Doss1/pedago.4",
         [] {
             return ErreurLancee([] {
                 ListeBase<TPedago> equipe;
                 LireFichierPedago(equipe, 4, 1);
             });
         },
         kPasFichierOrdinaire},
        {"photo.jpg",
         [this] { return ChargerImagePhoto(dossier.fichier(QStringLiteral("photo.jpg"))).isNull() ? QString()
                                                                                                   : QStringLiteral("lue"); },
         QString()},
        {"photo.bmp",
         [this] { return ChargerImagePhoto(dossier.fichier(QStringLiteral("photo.bmp"))).isNull() ? QString()
                                                                                                   : QStringLiteral("lue"); },
         QString()},
    };
    for (const auto genre : qvtest::kGenresSpeciaux) {
        for (const auto& c : cas) {
            const qvtest::FichierSpecial special(dossier.fichier(QString::fromUtf8(c.Fichier)), genre);
            ASSERT_TRUE(special.Cree());
            messages->Vider();
            QElapsedTimer montre;
            montre.start();
            EXPECT_EQ(c.Lire(), c.Attendu) << c.Fichier << " " << special.Nom();
            EXPECT_LT(montre.elapsed(), 500) << c.Fichier;
            EXPECT_FALSE(special.Debloquee()) << c.Fichier;
            QFile::remove(dossier.fichier(QStringLiteral("Notes/Doss1/table.tab")));
        }
    }
}

// A save facing a FIFO, in its file's place or at the end of a link there:
// refused with its own message and the system's text, the FIFO left as it
// was and no temporary file left beside it.
TEST_F(FichiersHostiles, UnEnregistrementNeRemplacePasCeQuiNEstPasUnFichier)
{
    qvtest::DossierTest dehors;
    ListeEleves.push_back(std::make_shared<TEleve>());
    for (const bool parLien : {false, true}) {
        SCOPED_TRACE(parLien ? "par un lien" : "a sa place");
        const QString fifo = parLien ? dehors.fichier(QStringLiteral("tube")) : dossier.fichier(kFichierEleves);
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
        if (parLien) {
            ASSERT_TRUE(QFile::link(fifo, dossier.fichier(kFichierEleves)));
        }
        messages->Vider();
        EXPECT_FALSE(EnregistrerFichierEleves(ListeEleves));
        EXPECT_EQ(messages->Textes(),
                  QStringList{QStringLiteral("Erreur à l'enregistrement du fichier des élèves (Quarvelo.db1)  : ")
                              + kPasFichierOrdinaire});
        struct stat etat {};
        ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &etat), 0);
        EXPECT_TRUE(S_ISFIFO(etat.st_mode));
        EXPECT_EQ(QFileInfo(dossier.fichier(kFichierEleves)).isSymLink(), parLien);
        EXPECT_EQ(qvtest::RestesTemporaires(dossier.chemin()), QStringList());
        QFile::remove(dossier.fichier(kFichierEleves));
        QFile::remove(fifo);
    }
}
