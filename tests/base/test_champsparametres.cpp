/*
 * Copies three settings files into one scratch folder, reads them, saves them into a second folder
 * and compares the bytes. The values travel through globals: the two readers take a folder and
 * fill them, while the two savers take no argument and write where CheminParametres and CheminBase
 * point.
 */
#include "commun/dossiertest.h"
#include "commun/gardes.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/optionsbase.h"
#include "base/parametresgeneraux.h"
#include "platform/boitemessage.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// The shipped settings files, read and saved again, come out byte for byte
// as they were: every field is read and written at its own line.
TEST(FichiersParametres, JeuDeDemonstrationRelusEtReecritsALIdentique)
{
    const qvtest::Garder<TFichierOptions> options(Options);
    const qvtest::Garder<QString> parametres(CheminParametres);
    const qvtest::Garder<QString> base(CheminBase);
    const qvtest::Garder<QString> programme(CheminProgramme);
    const qvtest::Garder<bool> module(ModeModule);
    const qvtest::BoitesEnregistrees messages;
    const qvtest::DossierTest source;
    const qvtest::DossierTest copie;
    const QString demo = QStringLiteral(QV_DOSSIER_SOURCES) + QStringLiteral("resources/demo/");
    const QStringList fichiers{QStringLiteral("quarvelg.env"), QStringLiteral("qvoption.env"),
                               QStringLiteral("module.env")};
    for (const QString& nom : fichiers) {
        QFile fichier(demo + nom);
        ASSERT_TRUE(fichier.open(QIODevice::ReadOnly)) << nom.toStdString();
        source.ecrire(nom, fichier.readAll());
    }

    // Options goes back to its defaults before the reading, so a field the readers skip can show
    // up as a difference in the saved file instead of keeping a value left by an earlier test.
    Options = TFichierOptions{};
    CheminProgramme = QStringLiteral("/opt/qv/");
    ModeModule = true;
    ASSERT_TRUE(LireParametresGeneraux(source.chemin()));
    ASSERT_TRUE(LireOptionsBase(source.chemin()));
    // The target is set after the reading and differs from source, whose bytes must stay as they
    // were for the comparison.
    CheminParametres = copie.chemin();
    CheminBase = copie.chemin();
    ASSERT_TRUE(EnregistrerParametresGeneraux());
    ASSERT_TRUE(EnregistrerOptionsBase());

    EXPECT_TRUE(messages->Messages().isEmpty()) << messages->Textes().join('\n').toStdString();
    for (const QString& nom : fichiers)
        EXPECT_EQ(copie.lire(nom), source.lire(nom)) << nom.toStdString();
}

} // namespace
