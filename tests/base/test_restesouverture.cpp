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
