// What openings, saves and tables held leave in a data folder through the
// views it is reached by, and what killed runs leave there: nothing past
// the next opening.
#include "commun/autrecopie.h"
#include "commun/basetest.h"
#include "commun/dossiertest.h"
#include "commun/enfanttue.h"
#include "commun/vuefuse.h"

#include "base/reprisedonnees.h"
#include "platform/dossierouvert.h"
#include "platform/fichiertexte.h"
#include "platform/groupeecritures.h"
#include "platform/temoin.h"
#include "platform/verroufichier.h"
#include "platform/verroutableau.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <iostream>
#include <optional>
#include <vector>

#include <unistd.h>

using namespace qv;

namespace {

class RestesOuverture : public qvtest::BaseTest
{
};

// The folders of a data set as the program lays them out, each with a
// file of its own.
const QStringList kDossiersJeu = {QString(),    "Quarvelo",    "WorkQV",      "QVM26/Doss1", "Sel1",
                                  "Sel1/Notes", "Notes/Doss1", "Notes/Doss2", "Synth",       "Synth/Doss1"};

QString FichierDuJeu(const QString& Dossier)
{
    return Dossier.isEmpty() ? QStringLiteral("Quarvelo.db0") : Dossier + "/fichier.1";
}

void PoserJeu(const qvtest::DossierTest& Dossier)
{
    for (const QString& sous : kDossiersJeu)
        Dossier.ecrire(FichierDuJeu(sous), "0");
}

} // namespace

TEST_F(RestesOuverture, OuvrirEnregistrerEtTenirUnTableauParUneVueNeLaisseAucunFichierCache)
{
    // A workstation reaches the data folder through sshfs mounted as the
    // README says, or a sandbox through bindfs: it opens the data set again
    // and again (each opening changes every folder so that the view reads
    // it afresh, and reads the folder's clock), saves a file of each folder
    // in turn (a witness made and let go each time) and holds that table
    // then lets it go. The view hides a file removed while it counts it
    // open, which sshfs may still do once it is closed; once the mount has
    // ended, no ".fuse_hidden..." file stays anywhere.
    struct Cas
    {
        const char* nom;
        qvtest::GenreVue genre;
    };
    for (const Cas& c : {Cas{"sshfs", qvtest::GenreVue::SshfsSansCache}, Cas{"bindfs", qvtest::GenreVue::Bindfs}}) {
        SCOPED_TRACE(c.nom);
        qvtest::DossierTest dossier;
        PoserJeu(dossier);
        constexpr int kTours = 25;
        {
            const qvtest::VueFuse vue(dossier.chemin(), c.genre);
            if (!vue.Montee()) {
                std::cout << "[ sans vue ] " << c.nom << " : " << vue.Raison().toStdString() << '\n';
                continue;
            }
            for (int tour = 0; tour < kTours; ++tour) {
                ReprendreDossierDonnees(vue.chemin());
                const QString fichier = vue.fichier(FichierDuJeu(kDossiersJeu[tour % kDossiersJeu.size()]));
                ASSERT_TRUE(RemplacerFichier(fichier, QByteArray::number(tour)));
                ASSERT_TRUE(TenirVerrouTableau(fichier));
                LacherVerrouTableau(fichier);
            }
            LacherTemoins();
            // The view's last closes done before its mount ends, which
            // would drop them.
            qvtest::FichiersCachesRestants(dossier.chemin());
        }
        const QStringList caches = qvtest::FichiersCachesRestants(dossier.chemin());
        std::cout << "[ chiffres ] " << c.nom << " : " << kTours << " ouvertures, " << caches.size()
                  << " fichiers caches\n";
        EXPECT_EQ(caches.join(' ').toStdString(), "");
    }
}

namespace {

// What a killed run's probes and removals may leave in a folder and below:
// the probe's folders (the common name, or a run's own "horloge" name) and
// the files a removal had moved under its hidden name.
QStringList SondesEtRetraits(const QString& Dossier)
{
    return qvtest::EntreesSous(
        Dossier,
        [](const QString& Nom) {
            return Nom == kNomSonde || EstNomDeRetrait(QFile::encodeName(Nom))
                   || (EstFichierTemporaire(Nom) && Nom.contains(QStringLiteral(".horloge-")));
        },
        qvtest::Chemins::Relatifs);
}

} // namespace

TEST_F(RestesOuverture, DesRunsTuesAuHasardNeLaissentNiSondeNiRetraitApresUneOuverture)
{
    // Copies of this workstation started again and again and killed at a
    // random instant as they open the data set, save into its folders and
    // hold a table then let it go: each opening probes every folder, each
    // save makes its witness and removes it, each table its lock. Then one
    // opening, where every killed run is certainly gone: nothing of their
    // probes nor of their removals stays.
    qvtest::DossierTest dossier;
    PoserJeu(dossier);
    const QString racine = dossier.chemin();
    int tues = 0;
    int laisses = 0;
    for (int cycle = 0; cycle < 150; ++cycle) {
        tues += qvtest::TuerAuHasard(3000, [&] {
            DefinirSynchronisationDisque([](int) { return 0; });
            for (int tour = 0;; ++tour) {
                ReprendreDossierDonnees(racine);
                const QString fichier = racine + FichierDuJeu(kDossiersJeu[tour % kDossiersJeu.size()]);
                RemplacerFichier(fichier, QByteArray::number(tour));
                if (TenirVerrouTableau(fichier))
                    LacherVerrouTableau(fichier);
            }
        });
        laisses = std::max<int>(laisses, SondesEtRetraits(racine).size());
    }
    const QStringList avant = SondesEtRetraits(racine);
    ReprendreDossierDonnees(racine);
    const qsizetype retraits = std::count_if(avant.cbegin(), avant.cend(), [](const QString& reste) {
        return EstNomDeRetrait(QFile::encodeName(reste.section(QLatin1Char('/'), -1)));
    });
    std::cout << "[ chiffres ] " << tues << " runs tues ; avant l'ouverture : " << avant.size() - retraits
              << " sondes, " << retraits << " retraits, au plus " << laisses << " a la fois\n";
    EXPECT_GT(tues, 100);
    EXPECT_EQ(SondesEtRetraits(racine).join(' ').toStdString(), "");
}

namespace {

// The move of a removal to its hidden name, and the run killed there.
int DeplacerPuisMourir(int Dossier, const char* Nom, int DossierCache, const char* Cache)
{
    const int fait = ::renameat(Dossier, Nom, DossierCache, Cache);
    ::kill(::getpid(), SIGKILL);
    return fait;
}

// The removals' hidden names in a folder (not below).
QStringList Retraits(const QString& Dossier)
{
    QStringList retraits;
    for (const QString& nom : QDir(Dossier).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (EstNomDeRetrait(QFile::encodeName(nom)))
            retraits.append(nom);
    return retraits;
}

} // namespace

TEST_F(RestesOuverture, UnRetraitCoupeParUneMortPartALOuvertureOuALEnregistrementSuivant)
{
    // A run killed between the move of a lock file to its removal's hidden
    // name and its removal: as it lets its witness go once a save is made,
    // as it lets a table go, as its opening removes the witness a gone run
    // left, or one that records nothing (its run killed as it made it). The
    // file there records its holder, a run now certainly gone, or nothing:
    // the next opening removes it, as does the next save into that folder
    // (an export, which no opening walks).
    struct Cas
    {
        const char* nom;
        std::function<void(const QString& Dossier)> action;
        std::optional<QByteArray> temoinParti;
    };
    const std::vector<Cas> cas = {
        {"enregistrement", [](const QString& Dossier) { RemplacerFichier(Dossier + "liste.csv", "a;b"); },
         std::nullopt},
        {"tableau",
         [](const QString& Dossier) {
             if (TenirVerrouTableau(Dossier + "Synth.4"))
                 LacherVerrouTableau(Dossier + "Synth.4");
         },
         std::nullopt},
        {"ouverture", [](const QString& Dossier) { ReprendreDossierDonnees(Dossier); },
         ContenuTemoin(PosteEncode(), 999999999, false)},
        {"ouverture, temoin vide", [](const QString& Dossier) { ReprendreDossierDonnees(Dossier); }, QByteArray()},
    };
    for (const Cas& c : cas) {
        for (const bool parOuverture : {true, false}) {
            SCOPED_TRACE(std::string(c.nom) + (parOuverture ? ", puis une ouverture" : ", puis un enregistrement"));
            qvtest::DossierTest dossier;
            dossier.ecrire("Synth.4", "t");
            if (c.temoinParti)
                dossier.ecrire(NomTemoin(PosteEncode(), 999999999, QStringLiteral("parti0")), *c.temoinParti);
            const QString chemin = dossier.chemin();
            ASSERT_TRUE(qvtest::TuerALaSynchronisation(0, [&] {
                DefinirDeplacementRetrait(DeplacerPuisMourir);
                c.action(chemin);
            }));
            ASSERT_EQ(Retraits(chemin).size(), 1);
            if (parOuverture)
                ReprendreDossierDonnees(chemin);
            else
                ASSERT_EQ(qvtest::TuerALaSynchronisation(0, [&] { RemplacerFichier(chemin + "autre.csv", "c"); }),
                          false);
            EXPECT_EQ(Retraits(chemin).join(' ').toStdString(), "");
        }
    }
}

TEST_F(RestesOuverture, UnFichierTenuSousUnNomDeRetraitResteTantQueSonTenantVit)
{
    // Another copy's table lock, held, under a removal's hidden name for a
    // moment (taken by mistake, on its way back): neither a save into the
    // folder (its first witness there) nor an opening removes it, whether
    // its lock shows held or, through a view that keeps it to itself,
    // free; once that copy is gone, the next opening does.
    for (const bool libreIci : {false, true}) {
        SCOPED_TRACE(libreIci);
        qvtest::DossierTest dossier;
        dossier.ecrire("Synth.4", "t");
        const QString retrait = dossier.fichier(kPrefixeFichierTemporaire + "retrait-rendu0");
        qvtest::AutreCopieTableau autre(dossier.fichier("Synth.4"), uid_t(-1), 022, false);
        ASSERT_TRUE(autre.Ouverte());
        ASSERT_TRUE(QFile::rename(CheminVerrouTableau(dossier.fichier("Synth.4")), retrait));
        if (libreIci) {
            DefinirEssaiVerrouTemoin([](int, int) { return 0; });
            DefinirVueTemoinSure([](int) { return false; });
        }
        EXPECT_EQ(qvtest::TuerALaSynchronisation(0, [&] { RemplacerFichier(dossier.fichier("liste.csv"), "a"); }),
                  false);
        EXPECT_TRUE(QFileInfo::exists(retrait));
        ReprendreDossierDonnees(dossier.chemin());
        EXPECT_TRUE(QFileInfo::exists(retrait));
        DefinirEssaiVerrouTemoin(nullptr);
        DefinirVueTemoinSure(nullptr);
        autre.Tuer();
        ReprendreDossierDonnees(dossier.chemin());
        EXPECT_FALSE(QFileInfo::exists(retrait));
    }
}
