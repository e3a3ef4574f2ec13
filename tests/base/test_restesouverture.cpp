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
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <iostream>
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
    QStringList restes;
    QDirIterator it(Dossier, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString nom = it.fileName();
        if (nom == kNomSonde || EstNomDeRetrait(QFile::encodeName(nom))
            || (EstFichierTemporaire(nom) && nom.contains(QStringLiteral(".horloge-"))))
            restes.append(QDir(Dossier).relativeFilePath(it.filePath()));
    }
    return restes;
}

} // namespace

TEST_F(RestesOuverture, DesRunsTuesAuHasardNeLaissentNiSondeNiRetraitApresUneOuverture)
{
    // Copies of this workstation started again and again and killed at a
    // random instant as they open the data set, save into its folders and
    // hold a table then let it go: each opening probes every folder, each
    // save makes its witness and removes it, each table its lock. Then one
    // opening, where every killed run is certainly gone: nothing of their
    // probes nor of their removals stays, nor anything else of theirs.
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
    EXPECT_EQ((qvtest::RestesTemporaires(racine) + qvtest::Temoins(racine)).join(' ').toStdString(), "");
}
