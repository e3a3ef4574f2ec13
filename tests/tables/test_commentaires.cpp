/*
 * Exercises TGrilleTableau mostly through its cells: a test writes separated or tagged text into
 * the grid, then checks what the reading methods make of it. Comments are split into three parts,
 * codes become labels and labels become codes, groups are counted, and the teaching team of a
 * class table is written to a file and read back. The last tests copy whole documents, or just
 * their print settings, and check what follows and what stays behind. Options, the base lists and
 * ModeUniversite are shared globals, so their values at the moment of a call matter as much as its
 * arguments.
 */
#include "commun/basetest.h"
#include "commun/dossiertest.h"
#include "commun/gardes.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/pedago.h"
#include "platform/boitemessage.h"
#include "tables/grilletableau.h"
#include "tables/dimensionstableau.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

using qvtest::M;
using qvtest::L;

// Turns a period and a column inside it into a grid column. Each period takes M + 5 grid columns
// and two columns come before the first, so Col(0, 0) is 2 and Col(1, 3) is M + 10. Neither
// argument is checked against a range.
int Col(int Periode, int Colonne)
{
    return Periode * (M + 5) + Colonne + 2;
}

class CommentairesTest : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        // Set after the base set-up has run, so that this is the value in force when a test body
        // creates its grids.
        Options.NombreMaxColonnes = M;
    }
};

TEST_F(CommentairesTest, AppreciationsEtLeursParties)
{
    TGrilleTableau t;
    t.SetNombrePeriodes(1);
    t.SetNombreLignesEleves(1);
    struct Cas
    {
        const char* version;
        const char* cellule;
        const char* lue;
        const char* p1;
        const char* p2;
        const char* p3;
    };
    // With 121109 in cell (0, 0) a stored comment without a separator reads as empty; with 1000 it
    // is kept whole and becomes the first part. A comment made of separators alone reads as empty
    // too. Just the first two separators cut: in the last case the third stays inside the third
    // part, "c/ -- /d".
    const Cas cas[] = {
        { "121109", "Bon/ -- /Efforts/ -- /Continuer", "Bon/ -- /Efforts/ -- /Continuer", "Bon", "Efforts",
          "Continuer" },
        { "121109", "Bon/ -- /Efforts", "Bon/ -- /Efforts", "Bon", "Efforts", "" },
        { "121109", "Sans séparateur", "", "", "", "" },
        { "1000", "Sans séparateur", "Sans séparateur", "Sans séparateur", "", "" },
        { "121109", "/ -- /", "", "", "", "" },
        { "121109", "/ -- // -- /", "", "", "", "" },
        { "121109", "a/ -- /b/ -- /c/ -- /d", "a/ -- /b/ -- /c/ -- /d", "a", "b", "c/ -- /d" },
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.cellule);
        // Written again on each pass, because the cases differ in version while the grid is the
        // same one throughout the loop.
        t.SetCellule(0, 0, QString::fromUtf8(c.version));
        t.SetAppreciation(0, 0, QString::fromUtf8(c.cellule));
        EXPECT_EQ(t.GetAppreciation(0, 0), QString::fromUtf8(c.lue));
        QString p1, p2, p3;
        // An empty first argument makes the call split the comment stored for that period and
        // student, so the parts checked below come from what was just written.
        t.DecouperAppreciation(QString(), 0, 0, p1, p2, p3);
        EXPECT_EQ(p1, QString::fromUtf8(c.p1));
        EXPECT_EQ(p2, QString::fromUtf8(c.p2));
        EXPECT_EQ(p3, QString::fromUtf8(c.p3));
    }
    // A text given directly is split as it stands.
    QString p1, p2, p3;
    // Cell (0, 0) still holds 121109 from the last case, under which a stored "Seul" would read as
    // empty. Getting it back shows that the separator rule does not apply to a text passed in.
    t.DecouperAppreciation(QStringLiteral("Seul"), 0, 0, p1, p2, p3);
    EXPECT_EQ(p1, QStringLiteral("Seul"));
    // A negative student reads empty and writes nothing.
    t.SetAppreciation(0, -1, QStringLiteral("x/ -- /y"));
    EXPECT_TRUE(t.GetAppreciation(0, -1).isEmpty());
    // Row L - 1 is where the write for student -1 would land if the number were simply added to L.
    EXPECT_TRUE(t.GetCellule(M + 2, L - 1).isEmpty());
}

// A separator typed or chosen inside a part would move the following parts
// on the next reading: the stored part has none, and no line break.
TEST_F(CommentairesTest, UnePartieRangeeNePorteNiSeparateurNiSautDeLigne)
{
    struct Cas
    {
        const char* saisie;
        const char* rangee;
    };
    // A full separator becomes one blank, so three of them around "Bien" leave one blank before it
    // and two after. In "a// -- /-- /b" the first replacement gives "a/ -- /b", which is a
    // separator again, and a second one gives "a b": a single pass would not be enough. Line
    // breaks go without a blank in their place, and an incomplete separator is left alone.
    const Cas cas[] = {
        { "Bien/ -- /sérieux", "Bien sérieux" },
        { "/ -- /Bien/ -- // -- /", " Bien  " },
        // The blank completes a new separator, which goes too.
        { "a// -- /-- /b", "a b" },
        { "Deux\r\nlignes", "Deuxlignes" },
        { "Bien / -- sérieux", "Bien / -- sérieux" },
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.saisie);
        const QString saisie = QString::fromUtf8(c.saisie);
        EXPECT_EQ(TGrilleTableau::PartieAppreciation(saisie), QString::fromUtf8(c.rangee));
    }
    TGrilleTableau t;
    t.SetNombrePeriodes(1);
    t.SetNombreLignesEleves(1);
    t.SetCellule(0, 0, QStringLiteral("121109"));
    // The parts are cleaned while being joined. Stored raw, the first one would be cut at its own
    // separator and "sérieux" would be read as the second part. The empty middle part has to keep
    // its place, so that "Lire " is still the third.
    t.SetAppreciation(0, 0, TGrilleTableau::JoindreAppreciation(QStringLiteral("Bien/ -- /sérieux"), QString(),
                                                                QStringLiteral("Lire/ -- /")));
    QString p1, p2, p3;
    t.DecouperAppreciation(QString(), 0, 0, p1, p2, p3);
    EXPECT_EQ(QStringList({p1, p2, p3}), QStringList({"Bien sérieux", "", "Lire "}));
}

TEST_F(CommentairesTest, AvisDansLesDeuxSens)
{
    TGrilleTableau t;
    // Each text carries its own index, so a label such as "TB41" tells which entry was read.
    for (int i = 0; i < 57; ++i)
        t.TextesBulletin[static_cast<std::size_t>(i)] = QStringLiteral("TB%1").arg(i);
    struct Cas
    {
        int genre;
        int code;
        const char* libelle;
    };
    // The genre picks the range of texts: genre 0 with code 4 gives entry 37 + 4 = 41, genre 1
    // with code 2 gives entry 8, genre 2 with code 3 gives entry 6. In genres 1 and 2, code 0 is a
    // fixed sentence instead of an entry.
    const Cas cas[] = {
        { 0, 0, "TB37" }, { 0, 4, "TB41" }, { 1, 0, "Aucun avis" }, { 1, 2, "TB8" },
        { 2, 0, "Aucun avis pour le moment" }, { 2, 3, "TB6" }, { 2, 4, "" },
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.libelle);
        QString resultat;
        t.ConvertirAvis(QString(), c.genre, c.code, true, resultat);
        EXPECT_EQ(resultat, QString::fromUtf8(c.libelle));
        // The empty label is tested in one direction only, as there is no text to look up on the
        // way back.
        if (*c.libelle) {
            t.ConvertirAvis(QString::fromUtf8(c.libelle), c.genre, 0, false, resultat);
            EXPECT_EQ(resultat, QString::number(c.code));
        }
    }
    QString resultat;
    // The comparison respects case: "aucun avis" is not "Aucun avis", so the result is 5 and not
    // 0. An unknown label thus yields a number of its own, 5 for genre 1 and 4 for genre 2.
    t.ConvertirAvis(QStringLiteral("aucun avis"), 1, 0, false, resultat);
    EXPECT_EQ(resultat, QStringLiteral("5"));
    t.ConvertirAvis(QStringLiteral("Inconnu"), 2, 0, false, resultat);
    EXPECT_EQ(resultat, QStringLiteral("4"));
    // A marker value, to show that genre 3 leaves the result as it was instead of clearing it.
    resultat = QStringLiteral("inchangé");
    t.ConvertirAvis(QStringLiteral("TB37"), 3, 0, false, resultat);
    EXPECT_EQ(resultat, QStringLiteral("inchangé"));
}

TEST_F(CommentairesTest, TexteBaliseEtGroupes)
{
    TGrilleTableau t;
    // Each value stands before its tag, as in "Nom1/n1/". The "x" before "/l1/" is there on
    // purpose: field 8 is read as a number, and text that is not one comes back as "0".
    t.SetCellule(1, L, QStringLiteral("Nom1/n1/Ap1/a1/V1/v1/Nom2/n2/Ap2/a2/V2/v2/Dijon/ln/x/l1/12/l2/3/Op/"));
    const char* const attendus[10] = { "Nom1", "Ap1", "V1", "Nom2", "Ap2", "V2", "Dijon", "0", "12", "3" };
    // Fields are numbered from 1, the array from 0.
    for (int champ = 1; champ <= 10; ++champ)
        EXPECT_EQ(t.LireTextesBalises(champ, 0, 0), QString::fromUtf8(attendus[champ - 1])) << champ;
    // With 1 as second argument, field 1 gives the second name instead of the first.
    EXPECT_EQ(t.LireTextesBalises(1, 1, 0), QStringLiteral("Nom2"));
    // The same tags with nothing before them: field 8 is now empty, not "0", so a missing value
    // differs from an unreadable one.
    t.SetCellule(1, L, QStringLiteral("/n1//a1//v1//n2//a2//v2//ln//l1//l2//Op/"));
    EXPECT_TRUE(t.LireTextesBalises(8, 0, 0).isEmpty());
    EXPECT_TRUE(t.LireTextesBalises(1, 0, -1).isEmpty());

    // Before the cell is filled, the header is -1 while the number of groups is 0.
    EXPECT_EQ(t.GetEnteteGroupes(), -1);
    EXPECT_EQ(t.GetNombreGroupes(), 0);
    // The header comes before "/g/", the number of groups before "/nb/", and each group ends with
    // "/m/". A leading G, in either case, sets the flag and is dropped from the number: "G7" gives
    // 7 and "g9" gives 9.
    t.SetCellule(M + 6, 8, QStringLiteral("2/g/3/nb/5/m/G7/m/g9/m/"));
    EXPECT_EQ(t.GetEnteteGroupes(), 2);
    EXPECT_EQ(t.GetNombreGroupes(), 3);
    // Starts as true so that the false expected for group 1 must have been written by the call.
    // Group 4 below, past the last one, likewise has to reset the true left by group 3.
    bool estG = true;
    EXPECT_EQ(t.GetGroupe(1, estG), 5);
    EXPECT_FALSE(estG);
    EXPECT_EQ(t.GetGroupe(2, estG), 7);
    EXPECT_TRUE(estG);
    EXPECT_EQ(t.GetGroupe(3, estG), 9);
    EXPECT_TRUE(estG);
    EXPECT_EQ(t.GetGroupe(4, estG), 0);
    EXPECT_FALSE(estG);
    // The number of groups is still read when its closing tag is absent.
    t.SetCellule(M + 6, 8, QStringLiteral("1/g/4"));
    EXPECT_EQ(t.GetNombreGroupes(), 4);
}

TEST_F(CommentairesTest, LibelleDuTableau)
{
    TGrilleTableau t;
    t.NomDossier = QStringLiteral("Conseils");
    t.NomTableau = QStringLiteral("3A");
    t.SetTypeTableau(TypeTableau::SyntheseExamen);
    t.SetNombrePeriodes(4);
    t.SetNombrePeriodesExamen(1);
    t.SetNombreSimulations(1);
    // The name comes first and the index second here, whereas SetTypePeriode takes the index
    // first.
    t.SetNomPeriode(QStringLiteral("T1"), 0);
    t.SetNomPeriode(QStringLiteral("T2"), 1);
    t.SetNomPeriode(QStringLiteral("Brevet blanc"), 2);
    t.SetNomPeriode(QStringLiteral("Juin"), 3);
    t.SetTypePeriode(2, 1);
    t.SetTypePeriode(3, 2);
    // Gives the source of the simulation in period 3. The 1 after the slash matches the index of
    // "T2", the name the label shows.
    t.SetCellule(3 * (M + 5) + M + 6, 10, QStringLiteral("0/1"));
    t.Examen4e = true;
    const QString suffixe = QStringLiteral(" (type : 4ème)");
    t.SetPeriodeCourante(3);
    EXPECT_EQ(t.GetLibelleTableau(), "Conseils - 3A - Simulation \"Juin\"  (source : T2)" + suffixe);
    t.SetPeriodeCourante(2);
    EXPECT_EQ(t.GetLibelleTableau(), "Conseils - 3A - Examen \"Brevet blanc\"" + suffixe);
    // The same period goes from type 1 to type 3: its name is then shown alone, without the word
    // "Examen" or quotes.
    t.SetTypePeriode(2, 3);
    EXPECT_EQ(t.GetLibelleTableau(), "Conseils - 3A - Brevet blanc" + suffixe);
    // Examen4e is still true, yet the label of this teacher table has no suffix.
    t.SetTypeTableau(TypeTableau::Professeur);
    t.SetPeriodeCourante(0);
    EXPECT_EQ(t.GetLibelleTableau(), QStringLiteral("Conseils - 3A - T1"));

    for (int i = 0; i < 57; ++i)
        t.TextesBulletin[static_cast<std::size_t>(i)] = QString::number(i);
    QString mention = QStringLiteral("avant");
    // Mention 4 leaves the string untouched, while mention 2 reads entry 20.
    t.GetLibelleMention(4, mention);
    EXPECT_EQ(mention, QStringLiteral("avant"));
    t.GetLibelleMention(2, mention);
    EXPECT_EQ(mention, QStringLiteral("20"));
    t.OptionsImpression[103] = true;
    t.OptionsImpression[105] = true;
    EXPECT_EQ(t.GetNombreGraphiques(), 2);
}

TEST_F(CommentairesTest, EquipePedagogiqueDUneSynthese)
{
    Options.LibellesMatieres = false;
    ListeMatieres.push_back(std::make_shared<TMatiere>(3, "MATHS", std::array<QString, 5>{}, "Mathématiques", 0, 0,
                                                       0, 0, "Mathématiques"));
    ListeMatieres.push_back(std::make_shared<TMatiere>(5, "FRANC", std::array<QString, 5>{}, "Français", 0, 0, 0,
                                                       0, "Français"));
    ListeProfesseurs.push_back(std::make_shared<TProfesseur>(7, "ROUX", "Ana", 1, 3, "", ""));
    ListeProfesseurs.push_back(std::make_shared<TProfesseur>(8, "PETIT", "Luc", 0, 3, "", ""));
    ListeDossSynth.push_back(std::make_shared<TDossSynth>(2, "Conseils", ""));
    // The folder has to exist for the list of tables and the team file to be written into it.
    QDir().mkpath(CheminDossierTableaux(CheminBase, true, 2));
    ProchainIdListeTableaux = 4;
    EnregistrerFichierListeTableaux(
        { std::make_shared<TListTableaux>(4, "3A", TypeTableau::SyntheseClasse, 1, true, 0.0) }, CheminBase, true, 2);

    TGrilleTableau t;
    t.SetTypeTableau(TypeTableau::SyntheseClasse);
    t.SetNombrePeriodes(2);
    // These two names match folder 2 and table 4 registered above, the numbers under which the
    // team is read back below.
    t.NomDossier = QStringLiteral("Conseils");
    t.NomTableau = QStringLiteral("3A");
    // Row 0 holds the subject number and row 1 the teachers, each followed by "/np/". The second
    // column names a subject but no teacher, which gives a record with teacher -1.
    t.SetCellule(Col(0, 0), 0, QStringLiteral("3"));
    t.SetCellule(Col(0, 0), 1, QStringLiteral("7/np/8/np/"));
    t.SetCellule(Col(0, 1), 0, QStringLiteral("5"));
    t.ConstruireEquipePedagogique();

    ListeBase<TPedago> equipe;
    ASSERT_TRUE(LireFichierPedago(equipe, 4, 2));
    // Two teachers for subject 3 and one record for subject 5 make three per period, six for two
    // periods. This must stop the test on a mismatch, since the loop below indexes a six-entry
    // array by the size of the list.
    ASSERT_EQ(equipe.size(), 6u);
    struct Attendu
    {
        int32_t matiere, professeur, periode;
    };
    // Period 1 repeats the records of period 0, although only columns of period 0 were filled.
    const Attendu attendus[] = { { 3, 7, 0 }, { 3, 8, 0 }, { 5, -1, 0 }, { 3, 7, 1 }, { 3, 8, 1 }, { 5, -1, 1 } };
    for (std::size_t i = 0; i < equipe.size(); ++i) {
        EXPECT_EQ(equipe[i]->MatiereId, attendus[i].matiere) << i;
        EXPECT_EQ(equipe[i]->ProfesseurId, attendus[i].professeur) << i;
        EXPECT_EQ(equipe[i]->Periode, attendus[i].periode) << i;
    }
}

TEST_F(CommentairesTest, CopiesDUnDocument)
{
    TGrilleTableau source;
    source.SetNombrePeriodes(2);
    source.SetNombrePeriodesExamen(1);
    source.SetCellule(Col(1, 3), L + 40, QStringLiteral("15"));
    source.SetNombreLignes(70);
    source.NomTableau = QStringLiteral("Maths");
    source.TextesBulletin[5] = QStringLiteral("texte");
    source.OptionsImpression[7] = true;
    source.Seuils[2] = 13;
    source.NeutraliserNotes[3] = true;
    source.NeutraliserNotes[10] = true;
    source.ControleAppreciations = true;
    source.SetHauteurGraphEvolution(18);
    TGrilleTableau copie;
    // Old content of the target, which the copy has to remove and not merely overwrite where the
    // source has a cell.
    copie.SetCellule(5, 5, QStringLiteral("ancien"));
    copie.Copier(source);
    EXPECT_EQ(copie.GetCellule(Col(1, 3), L + 40), QStringLiteral("15"));
    EXPECT_TRUE(copie.GetCellule(5, 5).isEmpty());
    EXPECT_EQ(copie.NombreLignes(), 70);
    EXPECT_EQ(copie.NomTableau, QStringLiteral("Maths"));
    EXPECT_EQ(copie.TextesBulletin[5], QStringLiteral("texte"));
    EXPECT_TRUE(copie.OptionsImpression[7]);
    EXPECT_EQ(copie.Seuils[2], 13);
    EXPECT_TRUE(copie.NeutraliserNotes[3]);
    // Entry 10 stays behind although entry 3 is copied, and so does ControleAppreciations.
    EXPECT_FALSE(copie.NeutraliserNotes[10]);
    EXPECT_FALSE(copie.ControleAppreciations);
    EXPECT_EQ(copie.GetNombrePeriodesExamen(), 1);
    // Independent of its source.
    source.SetCellule(Col(1, 3), L + 40, QStringLiteral("2"));
    EXPECT_EQ(copie.GetCellule(Col(1, 3), L + 40), QStringLiteral("15"));

    TGrilleTableau impression;
    // Takes texts and graph height but neither cells nor thresholds, which keep the values of a
    // new grid.
    impression.CopierParametresImpression(source);
    EXPECT_EQ(impression.TextesBulletin[5], QStringLiteral("texte"));
    EXPECT_EQ(impression.GetHauteurGraphEvolution(), 18);
    EXPECT_TRUE(impression.GetCellule(Col(1, 3), L + 40).isEmpty());
    EXPECT_EQ(impression.Seuils[2], 0);
}

TEST_F(CommentairesTest, LaCopiePrendLesCellulesAuDelaDesNombres)
{
    // A document that grew in memory past its counts: a year cell to the
    // right of the last column, a student row under the last row.
    TGrilleTableau source;
    // Both positions are worked out from the grid's own counts before anything is written, so they
    // lie outside it whatever its default size.
    const int colonneAnnee = source.NombreColonnes() + 30;
    const int ligneAjoutee = source.NombreLignes() + 5;
    source.SetCellule(colonneAnnee, L + 2, QStringLiteral("12.5"));
    source.SetCellule(1, ligneAjoutee, QStringLiteral("DURAND"));
    TGrilleTableau copie;
    copie.Copier(source);
    EXPECT_EQ(copie.GetCellule(colonneAnnee, L + 2), QStringLiteral("12.5"));
    EXPECT_EQ(copie.GetCellule(1, ligneAjoutee), QStringLiteral("DURAND"));
    // The extra cells are carried over without making the copy's counts differ from the source's.
    EXPECT_EQ(copie.NombreColonnes(), source.NombreColonnes());
    EXPECT_EQ(copie.NombreLignes(), source.NombreLignes());
}

TEST_F(CommentairesTest, LesGradesUniversitairesNeSuiventLaCopieQuEnModeUniversite)
{
    // Kept to be put back at the end. The checks in the loop are EXPECT, which do not leave the
    // test, so the restoring line is reached even when one fails.
    const bool avant = ModeUniversite;
    TGrilleTableau source;
    source.SeuilsGrades2[1] = 54;
    source.LibellesGrades1[0] = QStringLiteral("Très bien");
    source.LibelleNonValide = QStringLiteral("Non validé");
    for (const bool universite : { false, true }) {
        ModeUniversite = universite;
        // New targets on each pass, so that grades copied in one mode cannot be mistaken for a
        // result of the other.
        TGrilleTableau copie;
        copie.Copier(source);
        TGrilleTableau impression;
        impression.CopierParametresImpression(source);
        for (const TGrilleTableau* cible : { &copie, &impression }) {
            EXPECT_EQ(cible->SeuilsGrades2[1], universite ? 54 : 0) << universite;
            EXPECT_EQ(cible->LibellesGrades1[0], universite ? source.LibellesGrades1[0] : QString()) << universite;
            EXPECT_EQ(cible->LibelleNonValide, universite ? source.LibelleNonValide : QString()) << universite;
        }
    }
    ModeUniversite = avant;
}

} // namespace
