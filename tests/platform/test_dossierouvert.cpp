// The probe that makes a view read a folder afresh and tells the folder's
// clock: it leaves nothing, and removes what a killed probe left.
#include "commun/dossiertest.h"

#include "platform/dossierouvert.h"
#include "platform/fichiertexte.h"

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <optional>
#include <vector>

using namespace qv;

TEST(SondeDossier, DitLHeureDuDossierEtNeLaisseQueCeQuiNEstPasDUneSonde)
{
    // Under the probe's name: nothing; the empty folder of a probe whose
    // run was killed (or another's under way), which goes; or what no
    // probe makes (a file, a folder that holds something), which stays,
    // the probe made under a name of its run's. The clock is read every
    // time, and nothing else is left.
    struct Cas
    {
        const char* nom;
        std::function<void(const qvtest::DossierTest&)> poser;
        QStringList restent;
    };
    const QString sonde = kNomSonde;
    const std::vector<Cas> cas = {
        {"rien", [](const qvtest::DossierTest&) {}, {}},
        {"sonde d'un run tue", [&](const qvtest::DossierTest& d) { ASSERT_TRUE(QDir(d.chemin()).mkdir(sonde)); },
         {}},
        {"fichier", [&](const qvtest::DossierTest& d) { d.ecrire(sonde, "x"); }, {sonde}},
        {"dossier plein", [&](const qvtest::DossierTest& d) { d.ecrire(sonde + "/garde", "x"); }, {sonde}},
    };
    EXPECT_TRUE(EstFichierTemporaire(sonde));
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        qvtest::DossierTest d;
        c.poser(d);
        const Descripteur dossier = OuvrirDossier(d.chemin());
        ASSERT_GE(dossier.fd(), 0);
        const qint64 avant = ::time(nullptr);
        const std::optional<qint64> heure = SonderDossier(dossier.fd());
        ASSERT_TRUE(heure.has_value());
        EXPECT_GE(*heure, avant - 1);
        EXPECT_LE(*heure, ::time(nullptr) + 1);
        EXPECT_EQ(QDir(d.chemin()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  c.restent);
    }
}
