/*
 * Pins the constant tables of the program, namely labels, level thresholds, default colours and
 * video pages, against expected values written out here. The tables are compared by index, so
 * moving an entry fails as surely as changing its text. ComparerTextes does the work for the text
 * tables, while numbers and derived page names are checked directly. A deliberate change to one of
 * these tables has to be made here too.
 */
#include "commun/affichage.h"
#include "commun/couleursdefaut.h"

#include "base/constantes.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Every entry of a text table against its expected text, by index; a table
// of another length does not build.
template <std::size_t N>
void ComparerTextes(const std::array<QString, N>& table, const std::array<const char*, N>& attendus)
{
    // The expected literals are decoded as UTF-8, so accents are compared as characters. EXPECT
    // does not stop at the first difference: one run lists each wrong entry with its index.
    for (std::size_t i = 0; i < N; ++i)
        EXPECT_EQ(table[i], QString::fromUtf8(attendus[i])) << "entrée " << i;
}

TEST(Constantes, TextesDesListesEtDesFiches)
{
    {
        // ComparerTextes reports only an index, so each table gets a trace with its name. The
        // trace lasts until the block closes, which is why each table has a block of its own. The
        // last title is an empty text that still takes up index 4.
        SCOPED_TRACE("Civilites");
        ComparerTextes(Civilites, {"M.", "Mme", "Mlle", "M. et Mme", ""});
    }
    {
        SCOPED_TRACE("LibellesRegimes");
        ComparerTextes(LibellesRegimes, {"Ext.", "ExtSurv.", "DP", "Int.", "IntExt.", "IntHeb.", "DPHorsEtab.", "Autre"});
    }
    {
        SCOPED_TRACE("TitresColonnesListe");
        // The 32 titles end with two blocks of eight in the same order, indexes 16 to 23 for the
        // first responsible person and 24 to 31 for the second. Titles such as Civilité and Ville
        // are the same in both, so only the index tells which person a column belongs to.
        ComparerTextes(TitresColonnesListe,
                       {"Nom",           "Prénom",         "Date naiss.",       "Classe",
                        "Code élève",    "Opt.1",          "Opt.2",             "Opt.3",
                        "Opt.4",         "Opt.5",          "Opt.6",             "Sexe",
                        "Régime",        "Red.",           "2nd adr.",          "N° INE",
                        "Civilité",      "Nom resp. 1",    "Prénom resp. 1",    "Adresse 1 resp. 1",
                        "Adresse 2 resp. 1", "Code postal", "Ville",            "Téléphone",
                        "Civilité",      "Nom resp. 2",    "Prénom resp. 2",    "Adresse 1 resp. 2",
                        "Adresse 2 resp. 2", "Code postal", "Ville",            "Téléphone"});
    }
    {
        SCOPED_TRACE("TitresColonnesBilan");
        ComparerTextes(TitresColonnesBilan,
                       {"Matières", "Professeurs", "Moy. Classe", "Notes min.", "Notes max.", "Appréciations"});
    }
    // By table kind: teacher table, class synthesis, recap, exam synthesis.
    const std::array<std::array<const char*, 3>, 4> entetes = {{
        {"Devoir", "Date (jj/mm/aaaa)", "Coefficient"},
        {"Matière", "Professeur", "Coefficient"},
        {"Nom Tableau", "Classe / Regroupement", "Coefficient"},
        {"Code épreuve", "Matière", "Coefficient"},
    }};
    for (std::size_t genre = 0; genre < entetes.size(); ++genre) {
        // The label is built at run time because the same comparison runs once for each kind, and
        // without the number a failure would not say which set of three titles is wrong.
        SCOPED_TRACE(testing::Message() << "TitresEnteteTableau genre " << genre);
        ComparerTextes(TitresEnteteTableau[genre], entetes[genre]);
    }
}

TEST(Constantes, NiveauxEtLeursSeuils)
{
    // Six letters stand beside six thresholds in falling order, from A with 15 through C- with 8
    // to E with 0. The labels are two characters wide, so the trailing space in those without a
    // sign is part of the text.
    ComparerTextes(LettresNiveaux, {"A ", "B ", "C+", "C-", "D ", "E "});
    EXPECT_EQ(SeuilsNiveauxParDefaut, (std::array<uint8_t, 6>{15, 12, 10, 8, 5, 0}));
}

TEST(Constantes, TextesDuBulletin)
{
    {
        SCOPED_TRACE("TextesBulletin");
        // Some texts occur twice, such as the parents' signature at 16 and 19 or the head's visa
        // at 0 and 23, so an entry can be identified by its index but not by its wording.
        // Sentences split over two lines take two entries, as at 12 and 13. The two document
        // titles at 21 and 22 end with a space that belongs to the text.
        ComparerTextes(TextesBulletin,
                       {"Visa du Chef d'établissement",
                        "ou de son délégué",
                        "Observation du conseil de classe :",
                        "Vie scolaire",
                        "Admis en classe supérieure",
                        "Redoublement",
                        "Réorientation",
                        "Très favorable",
                        "Favorable",
                        "Assez favorable",
                        "Doit faire ses preuves à l'examen",
                        "Appréciations générales",
                        "Progrès et efforts faits dans les",
                        "matières et dans le comportement",
                        "Vurorers pour progresser",
                        "Incidents ou sanctions au cours de la période :",
                        "Signature des parents",
                        "Observations des professeurs",
                        "Visa du professeur principal",
                        "Signature des parents",
                        "Comportement au sein de l'établissement :",
                        "Bulletin du ",
                        "Relevé du ",
                        "Visa du Chef d'établissement",
                        "ou de son délégué",
                        "Examen",
                        "Admis(e)",
                        "Oral",
                        "Félicitations",
                        "Encouragements",
                        "Doit progresser",
                        "Manque de travail",
                        "Avertissement",
                        "Très bien",
                        "Bien",
                        "Assez bien",
                        "Ajourné(e)",
                        "Moyennes",
                        "Elève",
                        "Classe",
                        "Attestation routière",
                        "Avis de synthèse",
                        "Avis d'examen",
                        "Avis d'orientation",
                        "Simulation",
                        "Discipline",
                        "Nom du professeur",
                        "Coef."});
    }
    {
        SCOPED_TRACE("DescriptionsZonesBulletin");
        // The first 25 entries line up with TextesBulletin: index 4 describes the first
        // orientation opinion, whose text there is the admission to the next class. After that the
        // two tables run apart and differ in length, so an index must not be carried over: Coef.
        // is 47 there and 56 here. The mentions are not in alphabetical order either, D and E at
        // 35 and 36 coming before A, B and C at 42 to 44, then F at 45.
        ComparerTextes(DescriptionsZonesBulletin,
                       {"Visa du Chef d'établissement ligne 1",
                        "Visa du Chef d'établissement ligne 2",
                        "Cadre de l'observation du conseil de classe",
                        "Cadre de la vie scolaire",
                        "Avis d'orientation (avis n°1)",
                        "Avis d'orientation (avis n°2)",
                        "Avis d'orientation (avis n°3)",
                        "Avis d'examen (avis n°1)",
                        "Avis d'examen (avis n°2)",
                        "Avis d'examen (avis n°3)",
                        "Avis d'examen (avis n°4)",
                        "Colonne de l'appr.1 des professeurs",
                        "Colonne de l'appr.2 des professeurs ligne 1",
                        "Colonne de l'appr.2 des professeurs ligne 2",
                        "Colonne de l'appr.3 des professeurs",
                        "Cadre des incidents et sanctions",
                        "Signature des parents",
                        "Observation des professeurs",
                        "Visa du professeur principal",
                        "Signature des parents",
                        "Cadre du comportement du conseil de classe",
                        "Titre du document",
                        "Titre du document",
                        "Visa du Chef d'établissement ligne 1",
                        "Visa du Chef d'établissement ligne 2",
                        "Colonne de l'appr.1 des professeurs",
                        "Colonne de l'appr.2 des professeurs ligne 1",
                        "Colonne de l'appr.2 des professeurs ligne 2",
                        "Colonne de l'appr.3 des professeurs",
                        "Visa du Chef d'établissement ligne 1",
                        "Visa du Chef d'établissement ligne 2",
                        "Titre du document",
                        "Cadre de l'observation du conseil de classe",
                        "Cadre du comportement du conseil de classe",
                        "Signature des parents",
                        "Mention D",
                        "Mention E",
                        "Avis de synthèse (avis n°1)",
                        "Avis de synthèse (avis n°2)",
                        "Avis de synthèse (avis n°3)",
                        "Avis de synthèse (avis n°4)",
                        "Avis de synthèse (avis n°5)",
                        "Mention A",
                        "Mention B",
                        "Mention C",
                        "Mention F",
                        "Colonne des moyennes",
                        "Colonne de la moyenne élève",
                        "Colonne de la moyenne classe",
                        "Attestation routière",
                        "Avis de synthèse",
                        "Avis d'examen",
                        "Avis d'orientation",
                        "Simulation",
                        "Discipline",
                        "Nom du professeur",
                        "Coef."});
    }
}

TEST(Constantes, CouleursParDefaut)
{
    // The expected colours are stored as plain numbers and go through Couleur before the
    // comparison. Entry 54 is checked again below as a bare number: -16777192 is 0xFF000018 in 32
    // bits, and its high bit makes it negative in a signed integer. Treating it as an ordinary
    // unsigned colour would lose that sign.
    for (std::size_t i = 0; i < qvtest::kCouleursParDefaut.size(); ++i)
        EXPECT_EQ(CouleursParDefaut[i], Couleur(qvtest::kCouleursParDefaut[i])) << i;
    // The tooltip background is a system colour, kept negative as the settings store it.
    EXPECT_EQ(CouleursParDefaut[54], -16777192);
}

TEST(Constantes, PagesDesVideos)
{
    // This array states its own length, so the call below builds only if NomsVideos has exactly 17
    // entries as well. The comparison respects case, which matters for vtbajEx, the one name with
    // a capital.
    const std::array<const char*, 17> noms = {"vdbajel", "vdbspel",  "vdbajelr", "vdbspelr",  "vdbfcla", "vtbrpcol",
                                              "vtbsm",   "vtbdvimp", "vtbneut",  "vtbfgtt",   "vtbajEx", "vtbbqap",
                                              "vstasmp", "vstepsmat", "vstajli", "vstspli",   "vstmper"};
    ComparerTextes(NomsVideos, noms);
    // Page names are derived from the expected names rather than listed again: index 0 must give
    // vdbajel.htm. A name and its page therefore have to stay at the same index in both tables.
    for (std::size_t i = 0; i < noms.size(); ++i)
        EXPECT_EQ(PagesVideos[i], QString::fromUtf8(noms[i]) + QStringLiteral(".htm")) << i;
}

} // namespace
