// The workstation a table's lock file names: what its holder wrote, read as
// outside input (the data folder is anyone's to write in).
#include "commun/autrecopie.h"
#include "commun/dossiertest.h"
#include "commun/fichiersnonordinaires.h"

#include "platform/groupeecritures.h"
#include "platform/posteverroutableau.h"
#include "platform/verroutableau.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace qv;
using qvtest::DossierTest;

TEST(PosteVerrouTableau, LeNomQueLeDetenteurAEcrit)
{
    DossierTest d;
    d.ecrire("Synth.3", "t");
    const QString tableau = d.fichier("Synth.3");
    EXPECT_EQ(LirePosteVerrouTableau(tableau), QString());

    DefinirNomPosteTravail(QStringLiteral("SALLE-B12.lycée"));
    {
        qvtest::AutreCopieTableau autre(tableau, uid_t(-1), 022, false);
        DefinirNomPosteTravail(QString());
        ASSERT_TRUE(autre.Ouverte());
        EXPECT_EQ(LirePosteVerrouTableau(tableau), QStringLiteral("SALLE-B12.lycée"));
    }
    DefinirNomPosteTravail(QString());
}

// Whatever stands under the lock's name: its first line only, without its
// control characters, and no more than a host name takes.
TEST(PosteVerrouTableau, UnContenuQuelconqueNeDonneQuUneLigneBornee)
{
    DossierTest d;
    const QString tableau = d.fichier("tableau.1");
    const QString verrou = QFileInfo(CheminVerrouTableau(tableau)).fileName();
    const struct
    {
        QByteArray contenu;
        QString poste;
    } cas[] = {
        { "", "" },
        { "PC12", "PC12" },
        { "PC\x01\x1b[2J12\r\nautre ligne\n", "PC[2J12" },
        { QByteArray(100000, 'x'), QString(256, QLatin1Char('x')) },
    };
    for (const auto& c : cas) {
        d.ecrire(verrou, c.contenu);
        EXPECT_EQ(LirePosteVerrouTableau(tableau), c.poste) << c.contenu.left(20).toStdString();
    }
}

// A link is not followed and a FIFO not waited on: they name no one.
TEST(PosteVerrouTableau, CeQuiNEstPasUnFichierOrdinaireNeNommePersonne)
{
    for (const qvtest::GenreSpecial genre : qvtest::kGenresSpeciaux) {
        DossierTest d;
        const QString tableau = d.fichier("tableau.1");
        const qvtest::FichierSpecial special(CheminVerrouTableau(tableau), genre);
        ASSERT_TRUE(special.Cree()) << special.Nom();
        EXPECT_EQ(LirePosteVerrouTableau(tableau), QString()) << special.Nom();
        EXPECT_FALSE(special.Debloquee()) << special.Nom();
    }
    DossierTest d;
    d.ecrire("ailleurs", "PC-LIEN\n");
    const QString tableau = d.fichier("tableau.2");
    ASSERT_TRUE(QFile::link(d.fichier("ailleurs"), CheminVerrouTableau(tableau)));
    EXPECT_EQ(LirePosteVerrouTableau(tableau), QString());
}
