/*
 * Checks the rules behind a change of access level: which levels the two menu items offer, which
 * password opens a level, which menus are refreshed afterwards, and the write to the global level.
 * The rules are plain functions called with values, so no window is needed. The passwords are read
 * from the global Options and the level lives in NiveauAcces, so the tests that change them take a
 * Garder first. Levels run from 0 to 2, and kNiveauAucun lies outside them.
 */
#include "commun/affichage.h"
#include "commun/gardes.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "shell/niveauacces.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(NiveauAcces, LesDeuxMenusOffrentLesAutresNiveauxDansLOrdre)
{
    struct Cas
    {
        int niveau;
        int niveau1;
        const char* libelle1;
        int niveau2;
        const char* libelle2;
    };
    const Cas cas[] = {
        {0, 1, "Accès professeur principal", 2, "Accès administrateur"},
        {1, 0, "Accès professeur", 2, "Accès administrateur"},
        {2, 0, "Accès professeur", 1, "Accès professeur principal"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.niveau);
        const MenusAcces menus = ChoisirMenusAcces(c.niveau);
        EXPECT_TRUE(menus.Change);
        EXPECT_EQ(menus.Niveau1, c.niveau1);
        EXPECT_EQ(menus.Libelle1, QString::fromUtf8(c.libelle1));
        EXPECT_EQ(menus.Niveau2, c.niveau2);
        EXPECT_EQ(menus.Libelle2, QString::fromUtf8(c.libelle2));
    }
    // Before the first activation the items keep what they had.
    EXPECT_FALSE(ChoisirMenusAcces(kNiveauAucun).Change);
}

TEST(NiveauAcces, LeMotDePasseEstComparéSansCasseNiAccentsAuNiveauDemandé)
{
    qvtest::Garder<TFichierOptions> options(Options);
    // Level 0 has no password here, so an empty entry opens it, while level 1 refuses the same
    // entry. Case and accents are ignored, "ELEVE" for "élève", but a closing space still counts.
    Options.MotDePasseNiveau0 = QString();
    Options.MotDePasseNiveau1 = QStringLiteral("conseil");
    Options.MotDePasseNiveau2 = QStringLiteral("élève");

    EXPECT_TRUE(MotDePasseNiveau(0).isEmpty());
    EXPECT_TRUE(EstMotDePasseNiveau(0, QString()));
    EXPECT_TRUE(EstMotDePasseNiveau(2, QStringLiteral("ELEVE")));
    EXPECT_TRUE(EstMotDePasseNiveau(1, QStringLiteral("Conseil")));
    // Each level has its own password.
    EXPECT_FALSE(EstMotDePasseNiveau(2, QStringLiteral("conseil")));
    EXPECT_FALSE(EstMotDePasseNiveau(1, QStringLiteral("conseil ")));
    EXPECT_FALSE(EstMotDePasseNiveau(1, QString()));
    // No password stands for a level outside the three.
    EXPECT_TRUE(MotDePasseNiveau(kNiveauAucun).isEmpty());
}

TEST(NiveauAcces, LesMenusÀActualiserAprèsUnChangement)
{
    struct Cas
    {
        bool enfants, change, dossiers, tableau;
        int contexte;
    };
    // The rows fix the precedence: without enfants, or with change, the result is MenusAccueil
    // even if dossiers is set; then dossiers comes before tableau; with neither of them it is
    // MenusBases.
    const Cas cas[] = {
        {false, false, false, false, MenusAccueil}, {true, true, true, false, MenusAccueil},
        {true, false, true, true, MenusDossiers},   {true, false, false, true, MenusTableau},
        {true, false, false, false, MenusBases},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(ContexteApresChangementAcces(c.enfants, c.change, c.dossiers, c.tableau), c.contexte)
            << c.enfants << c.change << c.dossiers << c.tableau;
}

TEST(NiveauAcces, DefinirNiveauAccesChangeLeNiveauGlobal)
{
    qvtest::Garder<uint8_t> niveau(NiveauAcces);
    DefinirNiveauAcces(kNiveauProfesseurPrincipal);
    EXPECT_EQ(NiveauAcces, 1);
}
