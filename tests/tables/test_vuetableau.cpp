// The table window's decisions, without a window: cell colours, ranks, the
// column commands, the state label, icons and the close road.
#include "commun/basetest.h"
#include "commun/gardes.h"

#include "base/fichieroptions.h"
#include "base/listesbase.h"
#include "base/modele.h"
#include "base/outils.h"
#include "tables/formatcell.h"
#include "tables/grilletableau.h"
#include "tables/nombrescellules.h"
#include "tables/vuetableau.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

constexpr TColor kMarques = 0xFFFFFF;     // CouleursGrilles[9]
constexpr TColor kSpeciale = 0x8AFFFF;
constexpr TColor kExamens = 0xD7FFFF;

// Fixture for the cell colours. It writes known values into the global Options, so the expected
// colours do not depend on the defaults. The guard member is built with the fixture, before SetUp,
// and so receives Options before they are changed.
class PeintureNotes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Options.CouleursGrilles[9] = kMarques;
        Options.CouleurColonneSpeciale() = kSpeciale;
        Options.CouleurElevesSupprimes = 0x808080;
        CalculerCouleursGrille(0, 0, 0);
    }
    qvtest::Garder<TFichierOptions> options_{Options};
};

// Builds an ordinary mark cell in column 3, on an odd row by default. The cases below start from
// it and set at most one further field, so a different result can be traced to that field.
CelluleNote Note(const char* Texte, bool Impaire = true)
{
    CelluleNote c;
    c.Texte = QString::fromUtf8(Texte);
    c.Colonne = 3;
    c.LigneImpaire = Impaire;
    c.CouleurExamens = kExamens;
    return c;
}

TEST_F(PeintureNotes, LesCasDeCellule)
{
    struct Cas
    {
        const char* nom;
        CelluleNote cellule;
        TColor fond;
        bool gras;
        AlignementTexte align;
        const char* texte;
    };
    // A text ending in ! is painted as off the scale, in bold. When selected it turns 0x008000,
    // whereas the other selected cells tested here turn 0x00FF00.
    CelluleNote hors = Note("25!");
    CelluleNote horsSel = Note("25!");
    horsSel.Selectionnee = true;
    CelluleNote moyenne = Note("12.5");
    moyenne.ColonneMoyenne = true;
    CelluleNote videMoyenne = Note("");
    videMoyenne.ColonneMoyenne = true;
    // Column 100 stands for a remark rather than a mark, which is why its text is aligned to the
    // left.
    CelluleNote commentaire = Note("Bon travail");
    commentaire.Colonne = 100;
    CelluleNote verrouillee = Note("11");
    verrouillee.PeriodeVerrouillee = true;
    CelluleNote examen = Note("11");
    examen.TypePeriode = 1;
    CelluleNote anneeLigne = Note("14");
    anneeLigne.LigneAnnee = true;
    CelluleNote selNeutre = Note("*7.5");
    selNeutre.Selectionnee = true;
    CelluleNote codeSel = Note("AB");
    codeSel.Selectionnee = true;
    // The table also fixes which rule wins. *7.5 keeps its star because a number follows, while
    // *AB loses it and is painted like the code AB. The average column stays grey and bold even
    // when empty, whereas an ordinary empty cell looks like one with a number.
    const std::vector<Cas> cas = {
        {"hors barème", hors, 0x0000FF, true, AlignementTexte::Centre, "25!"},
        {"hors barème choisi", horsSel, 0x008000, true, AlignementTexte::Centre, "25!"},
        {"note neutralisée", Note("*7.5"), 0xFFDDDD, false, AlignementTexte::Centre, "*7.5"},
        {"étoile sans nombre", Note("*AB"), 0xB9FFB9, false, AlignementTexte::Centre, "AB"},
        {"code", Note("AB"), 0xB9FFB9, false, AlignementTexte::Centre, "AB"},
        {"code choisi", codeSel, 0x00FF00, false, AlignementTexte::Centre, "AB"},
        {"neutralisée choisie", selNeutre, 0x00FF00, false, AlignementTexte::Centre, "*7.5"},
        {"colonne M", moyenne, 0xE4E4E4, true, AlignementTexte::Centre, "12.5"},
        {"colonne M vide", videMoyenne, 0xE4E4E4, true, AlignementTexte::Centre, ""},
        {"ligne de l'année", anneeLigne, 0xE4E4E4, true, AlignementTexte::Centre, "14"},
        {"nombre", Note("12"), kMarques, false, AlignementTexte::Centre, "12"},
        {"vide", Note(""), kMarques, false, AlignementTexte::Centre, ""},
        {"ligne paire", Note("12", false), CouleurGrilleNotes, false, AlignementTexte::Centre, "12"},
        {"commentaire", commentaire, kMarques, false, AlignementTexte::Gauche, "Bon travail"},
        {"période verrouillée", verrouillee, kSpeciale, false, AlignementTexte::Centre, "11"},
        {"période d'examen", examen, kExamens, false, AlignementTexte::Centre, "11"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const PeintureCellule p = PeindreCelluleNote(c.cellule);
        EXPECT_EQ(p.Fond, c.fond);
        EXPECT_EQ(p.Gras, c.gras);
        EXPECT_EQ(p.Alignement, c.align);
        EXPECT_EQ(p.Texte, QString::fromUtf8(c.texte));
    }
}

TEST_F(PeintureNotes, ResultatsStatistiquesEtOnglets)
{
    Options.CouleursGrilles[11] = 0x00AA00;
    Options.CouleursGrilles[13] = 0x123456;
    CalculerCouleursGrille(20, 0, 0);
    CelluleResultat r;
    // Row 2 takes CouleursGrilles[13] and row 1 the average colour. The deleted flag changes the
    // font to the 0x808080 set by the fixture.
    r.Ligne = 2;
    EXPECT_EQ(PeindreCelluleResultat(r).Fond, 0x123456);
    r.Ligne = 1;
    EXPECT_EQ(PeindreCelluleResultat(r).Fond, CouleurGrilleMoyenne);
    r.EleveSupprime = true;
    EXPECT_EQ(PeindreCelluleResultat(r).Fonte, 0x808080);

    CelluleStatistique s;
    s.Colonne = 4;
    s.ColonneMoyenne = true;
    EXPECT_TRUE(PeindreCelluleStatistique(s).Gras);
    // Column 0 wins over ColonneMoyenne, which is still true from above: the cell is left-aligned
    // and not bold.
    s.Colonne = 0;
    EXPECT_FALSE(PeindreCelluleStatistique(s).Gras);
    EXPECT_EQ(PeindreCelluleStatistique(s).Alignement, AlignementTexte::Gauche);

    // The first flag gives the tab the colour of CouleursGrilles[11], the second greys its text,
    // and with neither the text is black.
    EXPECT_EQ(PeindreOnglet("T1", true, false).Fond, 0x00AA00);
    EXPECT_EQ(PeindreOnglet("T1", false, true).Fonte, 0xAAAAAA);
    EXPECT_EQ(PeindreOnglet("T1", false, false).Fonte, cl::Black);
}

TEST(RangsAffiches, EgalitesSautsEtCodes)
{
    // Values are compared as numbers, so the 14.5 with a leading space ties for first place. The
    // two 12 then share 3, the 11 is 5 and the 9.0 is 6. AB and the empty text get no rank and
    // push nobody down.
    const std::vector<QString> rangs =
        RangsAffiches({" 14.5", "14.5", "  9.0", "AB", "", "12", "12", "11"});
    EXPECT_EQ(rangs, (std::vector<QString>{"1", "1", "6", "", "", "3", "3", "5"}));
}

// A whole year group with many equal averages and a few codes: the ranks
// are those of the count of averages above each one.
TEST(RangsAffiches, LeTriDonneLesRangsDuComptage)
{
    std::vector<QString> moyennes;
    for (int e = 0; e < 1000; ++e) {
        const int n = (e * 37) % 23;
        // 22 gives a code, 21 an empty text and the rest 0.0 to 10.0 with many ties. Of the two
        // entries added after the loop, one has a leading space and must tie with the 7.5 group,
        // the other is below zero.
        moyennes.push_back(n == 22 ? QStringLiteral("AB") : n == 21 ? QString() : QString::number(n / 2.0, 'f', 1));
    }
    moyennes.push_back(QStringLiteral(" 7.5"));
    moyennes.push_back(QStringLiteral("-1"));
    const std::vector<QString> rangs = RangsAffiches(moyennes);
    // Has to be an ASSERT, because the loop below indexes rangs with the positions of moyennes.
    ASSERT_EQ(rangs.size(), moyennes.size());
    for (std::size_t i = 0; i < moyennes.size(); ++i) {
        double v = 0;
        QString attendu;
        // ConvertirStrict decides whether an entry gets a rank, and ConvertirEnReel supplies the
        // values to compare. The expected rank is one more than the number of greater values,
        // counted over the whole list.
        if (ConvertirStrict(moyennes[i], v)) {
            int rang = 1;
            for (const QString& autre : moyennes)
                rang += ConvertirEnReel(autre) > v ? 1 : 0;
            attendu = QString::number(rang);
        }
        ASSERT_EQ(rangs[i], attendu) << i << " " << moyennes[i].toStdString();
    }
}

TEST(CommandesColonnes, SelonLeGenreLeNiveauEtLeVerrou)
{
    EtatCommandesTableau e;
    e.Type = TypeTableau::SyntheseClasse;
    e.NiveauAcces = 2;
    // The table's own switches are on, so the refusals that follow come from the locks.
    e.InsererActif = e.EffacerActif = e.SupprimerActif = true;
    CommandesColonnes c = CalculerCommandesColonnes(e);
    EXPECT_TRUE(c.Nimpr);
    EXPECT_TRUE(c.Appreciations);
    EXPECT_TRUE(c.InsererColonne);
    e.DossierVerrouille = true;
    c = CalculerCommandesColonnes(e);
    EXPECT_FALSE(c.Nimpr);
    EXPECT_TRUE(c.Appreciations); // level 2 sees them even in a locked folder
    // The entry lock of the period is stronger than the folder lock and closes the remarks to
    // level 2 as well.
    e.PeriodeVerrouilleeSaisie = true;
    EXPECT_FALSE(CalculerCommandesColonnes(e).Appreciations);

    EtatCommandesTableau prof;
    prof.Type = TypeTableau::Professeur;
    // Level 0 is enough in a teacher table, but there a locked folder does close the remarks,
    // unlike in the class synthesis above.
    prof.NiveauAcces = 0;
    EXPECT_TRUE(CalculerCommandesColonnes(prof).Appreciations);
    prof.DossierVerrouille = true;
    EXPECT_FALSE(CalculerCommandesColonnes(prof).Appreciations);

    EtatCommandesTableau pp;
    pp.Type = TypeTableau::SyntheseClasse;
    // Level 1 needs SaisieSynthesesNiveau1 before the remarks of a class synthesis open.
    pp.NiveauAcces = 1;
    EXPECT_FALSE(CalculerCommandesColonnes(pp).Appreciations);
    pp.SaisieSynthesesNiveau1 = true;
    EXPECT_TRUE(CalculerCommandesColonnes(pp).Appreciations);

    EtatCommandesTableau examen;
    examen.Type = TypeTableau::SyntheseExamen;
    // InsererActif is on and insertion is still refused, so the exam type itself must rule it out.
    examen.InsererActif = true;
    examen.BrevetActif = examen.NotesRecuperees = true;
    c = CalculerCommandesColonnes(examen);
    EXPECT_FALSE(c.InsererColonne);
    EXPECT_TRUE(c.Recupnotes);
    examen.PeriodeVerrouillee = true;
    EXPECT_FALSE(CalculerCommandesColonnes(examen).Recupnotes);
}

TEST(EtiquetteEtat, LesEtatsDeLaPeriode)
{
    EtatPeriodeAffichee e;
    EXPECT_FALSE(CalculerEtiquetteEtat(e).Visible);
    e.Verrouillee = true;
    EtiquetteEtat l = CalculerEtiquetteEtat(e);
    EXPECT_EQ(l.Texte, QStringLiteral("Période verrouillée"));
    EXPECT_EQ(l.Image, ImageVerrou::Classique);
    // The entry lock leads to a different image from the plain lock.
    e.VerrouilleeSaisie = true;
    EXPECT_EQ(CalculerEtiquetteEtat(e).Image, ImageVerrou::Saisie);

    EtatPeriodeAffichee figes;
    figes.TitresFiges = true;
    EXPECT_EQ(CalculerEtiquetteEtat(figes).Texte, QStringLiteral("Titres figés"));
    // The recap type wins over frozen titles, although TitresFiges is still set.
    figes.Type = TypeTableau::Recapitulatif;
    l = CalculerEtiquetteEtat(figes);
    EXPECT_EQ(l.Texte, QStringLiteral("Tableau récapitulatif"));
    EXPECT_EQ(l.Couleur, 0x800080);

    EtatPeriodeAffichee examen;
    examen.Type = TypeTableau::SyntheseExamen;
    // Recovered marks take the place of the lock message, but once they have been modified the
    // lock is shown again.
    examen.NotesRecuperees = true;
    examen.Verrouillee = true;
    EXPECT_EQ(CalculerEtiquetteEtat(examen).Texte, QStringLiteral("Notes récupérées"));
    examen.NotesModifiees = true;
    l = CalculerEtiquetteEtat(examen);
    EXPECT_EQ(l.Texte, QStringLiteral("Période verrouillée"));
    EXPECT_EQ(l.Image, ImageVerrou::Classique);

    // The year view keeps the previous text unless the year is locked.
    EtatPeriodeAffichee annee;
    annee.Annee = true;
    // Precedente is the label shown before. Its text is carried over but its image is not: Saisie
    // goes in and Aucune comes out.
    annee.Precedente = {true, QStringLiteral("Titres figés"), 0x0000FF, ImageVerrou::Saisie};
    l = CalculerEtiquetteEtat(annee);
    EXPECT_EQ(l.Texte, QStringLiteral("Titres figés"));
    EXPECT_EQ(l.Image, ImageVerrou::Aucune);
}

TEST(IconesColonnes, OrdreDesReglesEtLiens)
{
    MarquesColonne m;
    m.SousMatiere = true;
    m.Forcee = true;
    EXPECT_EQ(IconeProprieteColonne(TypeTableau::SyntheseClasse, m), IconeColonne::ImpressionForceeSousMatiere);
    m = {};
    m.Grisee = true;
    m.HorsGroupe = true;
    // With three marks set at once, Grisee wins. m is reset with {} between the cases, since a
    // leftover mark could change the winner.
    m.Interdite = true;
    EXPECT_EQ(IconeProprieteColonne(TypeTableau::SyntheseClasse, m), IconeColonne::NotesImportantes);
    m = {};
    m.SousMatiere = m.Grisee = true;
    EXPECT_EQ(IconeProprieteColonne(TypeTableau::Professeur, m), IconeColonne::NotesImportantesSousMatiere);

    // The third flag, an import, beats the exam and simulation links, and the fourth turns it into
    // an import with remarks. Without an import, the second flag gives the exam icon and the first
    // the simulation icon. A recap table shows no link icon even with both set.
    EXPECT_EQ(IconeLienColonne(TypeTableau::SyntheseClasse, true, true, true, true),
              IconeColonne::LienImportAppreciations);
    EXPECT_EQ(IconeLienColonne(TypeTableau::SyntheseClasse, true, true, true, false), IconeColonne::LienImport);
    EXPECT_EQ(IconeLienColonne(TypeTableau::SyntheseClasse, false, true, false, false), IconeColonne::LienExamen);
    EXPECT_EQ(IconeLienColonne(TypeTableau::SyntheseClasse, true, false, false, false), IconeColonne::LienSimulation);
    EXPECT_EQ(IconeLienColonne(TypeTableau::Professeur, false, true, false, false), IconeColonne::LienExamen);
    EXPECT_EQ(IconeLienColonne(TypeTableau::Recapitulatif, true, true, false, false), IconeColonne::Aucune);
}

TEST(AffichageEleves, ClasseQuitteeEtSupprimes)
{
    // Table of class 3: a student of class 3, of another class, one who
    // left class 3, and a deleted student.
    AffichageEleve a = DeciderAffichageEleve(TypeTableau::Professeur, 3, 0, 3, 0);
    EXPECT_TRUE(a.Affiche);
    EXPECT_FALSE(a.HorsClasse);
    EXPECT_FALSE(DeciderAffichageEleve(TypeTableau::Professeur, 3, 0, 4, 0).Affiche);
    // The last argument is the class the student left. Now in class 4, this one stays on the table
    // of class 3 but is flagged as outside it; the call before, with 0 there, hides the student.
    a = DeciderAffichageEleve(TypeTableau::Professeur, 3, 0, 4, 3);
    EXPECT_TRUE(a.Affiche);
    EXPECT_TRUE(a.HorsClasse);
    a = DeciderAffichageEleve(TypeTableau::SyntheseClasse, 3, 0, IdClasseElevesSupprimes, 0);
    EXPECT_TRUE(a.Affiche);
    EXPECT_TRUE(a.HorsClasse);
    // A recap table shows whoever it lists.
    EXPECT_TRUE(DeciderAffichageEleve(TypeTableau::Recapitulatif, 3, 0, 4, 0).Affiche);
    EXPECT_EQ(NomAffiche(QString(30, 'A'), true).size(), 27);
    EXPECT_EQ(TexteLigneSansEleve("-1"), QStringLiteral("+++++"));
    EXPECT_EQ(TexteLigneSansEleve("0"), QStringLiteral("*****"));
    // With the first argument true, a line is hidden for the class suppr or for a name starting
    // with a star. An empty name stays visible even under SUPPR.
    EXPECT_TRUE(LigneMasquee(true, "Dupont", "suppr"));
    EXPECT_TRUE(LigneMasquee(true, "* Dupont", "3A"));
    EXPECT_FALSE(LigneMasquee(false, "* Dupont", "3A"));
    EXPECT_FALSE(LigneMasquee(true, "", "SUPPR"));
}

TEST(Fermeture, LaMatriceDesDroits)
{
    struct Cas
    {
        TypeTableau type;
        uint8_t niveau;
        bool niveau1;
        bool verrouille;
        bool modifie;
        bool idListe;
        ActionFermeture attendu;
    };
    const TypeTableau P = TypeTableau::Professeur, S = TypeTableau::SyntheseClasse, R = TypeTableau::Recapitulatif,
                      E = TypeTableau::SyntheseExamen;
    // Changes by themselves lead to a question in a class synthesis, at level 2 or at level 1 with
    // niveau1 true. In a teacher table idListe is enough, even with modifie false. A lock turns
    // the question into saving directly.
    const std::vector<Cas> cas = {
        {P, 2, true, false, true, false, ActionFermeture::Rien},
        {R, 2, true, false, true, false, ActionFermeture::Rien},
        {E, 2, true, false, true, false, ActionFermeture::Rien},
        {S, 0, true, false, true, false, ActionFermeture::Rien},
        {S, 1, false, false, true, false, ActionFermeture::Rien},
        {S, 1, true, false, true, false, ActionFermeture::Demander},
        {S, 2, false, false, true, false, ActionFermeture::Demander},
        {S, 2, false, true, true, false, ActionFermeture::Enregistrer},
        {S, 2, false, false, false, false, ActionFermeture::Rien},
        {P, 2, false, false, false, true, ActionFermeture::Demander},
        {P, 2, false, true, false, true, ActionFermeture::Enregistrer},
    };
    for (const Cas& c : cas) {
        // The level is cast to int because a uint8_t would be streamed as a character.
        SCOPED_TRACE(::testing::Message() << int(c.type) << " niveau " << int(c.niveau) << " verrou " << c.verrouille
                                          << " modifié " << c.modifie << " id " << c.idListe);
        EXPECT_EQ(DeciderFermeture(c.type, c.niveau, c.niveau1, c.verrouille, c.modifie, c.idListe), c.attendu);
    }
}

class IdListe : public qvtest::BaseTest
{
};

TEST_F(IdListe, SeulUnNumeroPositifDeClasseOuDeRegroupementExistant)
{
    // The class and the group have different numbers, so a search in the wrong list cannot succeed
    // by accident.
    ListeClasses.push_back(std::make_shared<TClasse>(4, "3A", "3e A", 0, 0, 0, 0, 0));
    ListeRgpments.push_back(std::make_shared<TRgpment>(7, "Latin"));
    int32_t id = 0;
    EXPECT_TRUE(LireIdListe(" 4", true, id));
    EXPECT_EQ(id, 4);
    EXPECT_TRUE(LireIdListe("7", false, id));
    EXPECT_EQ(id, 7);
    // Back to 0, so the last check shows that the refused texts left id alone. 7 is a group but
    // not a class, and 4.5 must not be read as 4.
    id = 0;
    for (const char* texte : {"7", "-4", "0", "abc", "4.5", ""})
        EXPECT_FALSE(LireIdListe(texte, true, id)) << texte;
    EXPECT_FALSE(LireIdListe("4", false, id));
    EXPECT_EQ(id, 0);
}

TEST(OngletsPeriodes, ExamensSimulationsEtAnnee)
{
    TGrilleTableau t;
    t.SetTypeTableau(TypeTableau::SyntheseExamen);
    t.SetNombrePeriodes(4);
    t.SetNomPeriode("Trimestre 1", 0);
    t.SetNomPeriode("Blanc", 1);
    t.SetTypePeriode(1, 1);
    t.SetNomPeriode("Brevet", 2);
    t.SetTypePeriode(2, 3);
    t.SetNomPeriode("Modèle", 3);
    t.SetTypePeriode(3, 2);
    // Type 1 is labelled as an exam and type 2 as a simulation, while type 3 and the untyped first
    // period show their bare name. The year adds a fifth tab after the four periods.
    EXPECT_EQ(LibellesOngletsPeriodes(t),
              (QStringList{"Trimestre 1", "Examen \"Blanc\"", "Brevet", "Simulation \"Modèle\"", "Contrôle continu"}));
    EXPECT_EQ(TitresHautGauche(TypeTableau::Professeur)[1], QStringLiteral("Date (jj/mm/aaaa)"));
    EXPECT_EQ(ContexteAideTableau(TypeTableau::SyntheseExamen, 5), 83);
    // For an undefined type the number passed in comes back unchanged.
    EXPECT_EQ(ContexteAideTableau(TypeTableau::NonDefini, 5), 5);
}

TEST(StatutsEleves, SeulUnEntierEstUnStatut)
{
    Options.NombreMaxColonnes = 100;
    struct Cas
    {
        const char* statut;
        bool endommage;
    };
    // A space before the number is accepted, but one after it is not. An empty status is valid
    // too.
    for (const Cas c : {Cas{"12", false}, Cas{" 7", false}, Cas{"-1", false}, Cas{"0", false}, Cas{"-10", false},
                        Cas{"", false}, Cas{"abc", true}, Cas{"1.5", true}, Cas{"*", true}, Cas{"12 ", true}}) {
        // A new grid for each case, with the status under test between two valid students, so the
        // check has to go past the first row.
        TGrilleTableau t;
        t.SetNombreLignesEleves(3);
        t.SetIdEleve(0, 4);
        t.SetCellule(0, TGrilleTableau::LigneEleves + 1, QString::fromUtf8(c.statut));
        t.SetIdEleve(2, 5);
        EXPECT_EQ(StatutEleveNonNumerique(t), c.endommage) << c.statut;
    }
}

class ColonneValidee : public qvtest::BaseTest
{
};

TEST_F(ColonneValidee, LaColonneDeLaMatiereValideeDUneSyntheseEnModeUniversite)
{
    Options.NombreMaxColonnes = 100;
    ListeMatieres.push_back(std::make_shared<TMatiere>(3, "MATHS", std::array<QString, 5>{}, "Maths", 0, 16, 0, 0, "Maths"));
    ListeMatieres.push_back(
        std::make_shared<TMatiere>(9, "Validé", std::array<QString, 5>{}, "Période validée", 0, 16, 1, 0, "Période validée"));
    TGrilleTableau t;
    t.SetTypeTableau(TypeTableau::SyntheseClasse);
    t.SetNombrePeriodes(2);
    t.SetNombreLignesEleves(1);
    // In a synthesis, row 0 of a column holds the subject number. Subject 9 is the one looked for,
    // and it sits in column 1.
    t.SetCellule(TGrilleTableau::ColonneGrille(0, 0), 0, "3");
    t.SetCellule(TGrilleTableau::ColonneGrille(0, 1), 0, "9");
    EXPECT_EQ(ColonneValideeUniversite(t, true), 1);
    EXPECT_EQ(ColonneValideeUniversite(t, false), -1);
    t.SetCellule(TGrilleTableau::ColonneGrille(0, 1), 0, "3");
    EXPECT_EQ(ColonneValideeUniversite(t, true), -1);
    // The 9 is put back before the type changes, so the last -1 comes from the teacher type alone
    // and not from a missing subject.
    t.SetCellule(TGrilleTableau::ColonneGrille(0, 1), 0, "9");
    t.SetTypeTableau(TypeTableau::Professeur);
    EXPECT_EQ(ColonneValideeUniversite(t, true), -1);
}

} // namespace
