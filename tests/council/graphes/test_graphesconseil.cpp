// The council's charts: the marks of one subject counted bin by bin, the
// opinions and orientation destinations of a period, and the half-days of
// absence from the absence file the synthesis names.
#include "graphestest.h"

#include "commun/dossiertest.h"
#include "commun/octets.h"

#include "base/absences.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "council/globalesvurorer.h"
#include "council/graphes/graphesconseil.h"
#include "printing/travailpdf.h"
#include "tables/tableauxpartages.h"

using namespace qv;
using namespace qvtest;

namespace {

class GraphesConseilTest : public GrapheTest
{
protected:
    void SetUp() override
    {
        GrapheTest::SetUp();
        CheminBase = dossier.chemin();
        InitialiserListesBase();
        if (!TableauAuxiliaire)
            TableauAuxiliaire = std::make_unique<TGrilleTableau>();
        TableauAuxiliaire->Reinitialiser();
        Vurorer.ViderDonneesVurorer();
    }
    void TearDown() override { LibererListesBase(); }

    // A student of the base with the id of student row Id - 1.
    void Eleve(int Id, const char* Nom)
    {
        ListeEleves.push_back(std::make_shared<TEleve>());
        TEleve& e = *ListeEleves.back();
        e.Id = Id;
        e.Nom = QString::fromUtf8(Nom);
        e.Prenom = QStringLiteral("Prénom");
        e.DateNaissance = QStringLiteral("01/02/2011");
    }
    // An 89-byte record of the seven-counter kind, found by identity.
    static QByteArray Absences(const char* Nom, int16_t DemiJournees1, int16_t DemiJournees2)
    {
        Octets o;
        o.texte(Cp(Nom).leftJustified(25, ' '), 25)
            .texte(Cp("Prénom").leftJustified(25, ' '), 25)
            .texte(Cp("01/02/2011"), 10)
            .texte(Cp(""), 5)
            .brut("XXXXXX");
        for (int16_t v : {DemiJournees1, DemiJournees2, int16_t(999), int16_t(999), int16_t(0), int16_t(0), int16_t(0)})
            o.i16(v);
        return o;
    }
    void FichierAbsences(int Periode, const QString& Texte)
    {
        t.SetCellule(TGrilleTableau::DebutBloc(Periode) + M + 6, 2, Texte);
    }
    // The opinion bars: (height, count text) in drawing order.
    std::vector<int> HauteursBarres(const CanevasEnregistreur& c)
    {
        std::vector<int> h;
        for (const Trace& r : Rectangles(c, Couleur(0xFFC58A)))
            h.push_back(r.Y2 - r.Y1);
        return h;
    }

    DossierTest dossier;
    BoitesEnregistrees messages;
    Garder<QString> cheminBase_{CheminBase};
    Garder<TDonneesVurorer> vurorer_{Vurorer};
    CanevasEnregistreur c;
};

TEST_F(GraphesConseilTest, NotesMatiereCompteesParIntervalleDUnPoint)
{
    Preparer(TypeTableau::SyntheseClasse, 1, 8);
    Colonne(0, 0, QStringLiteral("Maths"), "1", {"20", "19.5", "12", "12.9", "25", "abs", "0", "11.99"}, "14");
    struct Cas {
        int Note, Nombre;
    };
    // 20 lies in [20, 21[; 25 (another scale) and "abs" in no bin.
    for (const Cas& k : {Cas{0, 1}, Cas{11, 1}, Cas{12, 2}, Cas{13, 0}, Cas{19, 1}, Cas{20, 1}}) {
        int dans = -1;
        EXPECT_EQ(CompterNotesMatiere(t, 0, k.Note, dans, false), k.Nombre) << k.Note;
        EXPECT_EQ(dans, k.Nombre) << k.Note;
    }
}

TEST_F(GraphesConseilTest, NotesMatiereLieesSepareLaClasseDesAutres)
{
    Preparer(TypeTableau::SyntheseClasse, 1, 3);
    TGrilleTableau& lie = *TableauAuxiliaire;
    lie.SetNombrePeriodes(1);
    lie.SetNombreLignesEleves(6);
    lie.SetNombreEleves(6);
    const int ids[] = {1, 2, 3, 50, 51, 52};
    const char* moyennes[] = {"12", "12.5", "12.99", "12.2", "12", "8"};
    for (int e = 0; e < 6; ++e) {
        lie.SetIdEleve(e, ids[e]);
        lie.SetCellule(TGrilleTableau::DebutBloc(0) + M + 4, TGrilleTableau::LigneEleves + e,
                       QString::fromUtf8(moyennes[e]));
    }
    int dans = 0;
    EXPECT_EQ(CompterNotesMatiere(t, 0, 12, dans, true), 5);
    EXPECT_EQ(dans, 3);
    EXPECT_EQ(CompterNotesMatiere(t, 0, 8, dans, true), 1);
    EXPECT_EQ(dans, 0);
}

TEST_F(GraphesConseilTest, NotesMatiereBarresEtMoyenneALEcran)
{
    Preparer(TypeTableau::SyntheseClasse, 1, 3);
    // The main subject's column: its title is known without a subject list.
    Colonne(0, 0, QStringLiteral("-1"), "1", {"12", "12.5", "20"}, "14.8");
    bool avecNotes = false;
    // 1000 x 800: box 100, 80, 900, 720; bins of 800 / 21; Max 2 gives a
    // row unit of (576 - 80) / 4 = 124 above the base line at 576.
    DessinerRepartitionNotesMatiere(QSize(1000, 800), c, t, avecNotes, false, 0);
    GarderImage(c, QStringLiteral("notesmatiere"));
    EXPECT_TRUE(avecNotes);
    const auto classe = Rectangles(c, Options.CouleurEleveVurorer);
    ASSERT_EQ(classe.size(), 2u);
    EXPECT_EQ((std::array<int, 4>{classe[0].X1, classe[0].Y1, classe[0].X2, classe[0].Y2}),
              (std::array<int, 4>{557, 328, 595, 576}));
    EXPECT_EQ((std::array<int, 4>{classe[1].X1, classe[1].Y1, classe[1].X2, classe[1].Y2}),
              (std::array<int, 4>{862, 452, 900, 576}));
    // Without a link every counted student is of the class: no upper bar.
    for (const Trace& r : Rectangles(c, Options.CouleurClasseVurorer))
        EXPECT_EQ(r.Y1, r.Y2);
    // The class average: a red line of width 2 at 14.8 bins, open over the
    // marks' labels at 0.85 of the bottom.
    const int labels = 612, hauteur = c.HauteurTexte(QStringLiteral("0"));
    EXPECT_TRUE(ALigne(c, 664, 648, 664, labels + hauteur, Couleur(0x0000FF), 2));
    EXPECT_TRUE(ALigne(c, 664, labels, 664, 80, Couleur(0x0000FF), 2));
    EXPECT_TRUE(c.Texte(QStringLiteral("Mat. Pple :  - Trimestre 1")));
    EXPECT_TRUE(c.Texte(QStringLiteral("14.8")));
    EXPECT_TRUE(c.Texte(QStringLiteral("2  ")));
    EXPECT_FALSE(c.Texte(QStringLiteral("3  ")));

    CanevasEnregistreur vide;
    Preparer(TypeTableau::SyntheseClasse, 1, 3);
    DessinerRepartitionNotesMatiere(QSize(1000, 800), vide, t, avecNotes, false, 0);
    EXPECT_FALSE(avecNotes);
    EXPECT_TRUE(vide.Texte(QStringLiteral("Aucune note pour cette matière ! ")));
    EXPECT_TRUE(vide.DuGenre(Primitive::Ligne).empty());
}

// On the council's year tab of a synthesis with an exam period, the chart
// shows the year block (index 4) and prints the teacher's remark of the
// council's year column (3).
TEST_F(GraphesConseilTest, NotesMatiereAnneeImprimeLaRemarqueDeLaColonneAnneeDuConseil)
{
    Preparer(TypeTableau::SyntheseClasse, 3, 2, 1);
    t.SetNomPeriode(QStringLiteral("Année"), 4);
    Colonne(0, 1, QStringLiteral("-1"), "1", {"9", "15"}, "12");
    Colonne(4, 1, QStringLiteral("-1"), "1", {"9", "15"}, "12");
    Vurorer.DonneesVurorer[8 + 1][3] = QStringLiteral("Remarque de l'année");
    Vurorer.DonneesVurorer[8 + 1][4] = QStringLiteral("Colonne d'examen");
    t.SetPeriodeCourante(3);

    TTravailPdf travail(dossier.fichier("notes.pdf"));
    Imprimante = &travail;
    ASSERT_TRUE(travail.Commencer());
    CanevasImpression = travail.Canevas();
    InitialiserPage(false);
    CanevasEnregistreur imprime(travail.Canevas()->Peintre());
    bool avecNotes = false;
    DessinerRepartitionNotesMatiere(QSize(), imprime, t, avecNotes, true, 1);
    ASSERT_TRUE(travail.Terminer());
    Imprimante = nullptr;

    EXPECT_EQ(t.GetPeriodeCourante(), 4);
    EXPECT_TRUE(avecNotes);
    EXPECT_TRUE(imprime.Texte(QStringLiteral("Mat. Pple :  - Année")));
    EXPECT_TRUE(imprime.Texte(QStringLiteral("Répartition des notes par matière")));
    EXPECT_TRUE(imprime.Texte(QStringLiteral("Remarque de l'année")));
    EXPECT_FALSE(imprime.Texte(QStringLiteral("Colonne d'examen")));
}

TEST_F(GraphesConseilTest, AvisComptesParCodeSansLesAvisAbsents)
{
    struct Cas {
        int Type;
        std::vector<uint8_t> Codes;
        std::array<int, 5> Effectifs;
    };
    const std::vector<Cas> cas = {
        {0, {0, 1, 1, 5, 255, 4}, {1, 2, 0, 0, 1}},
        {1, {0, 0, 3, 5, 4}, {2, 0, 0, 1, 1}},
        // Orientation: 4 matches no label and is not counted.
        {2, {0, 3, 3, 4, 2}, {1, 0, 1, 2, 0}},
    };
    for (const Cas& k : cas) {
        Vurorer.ViderDonneesVurorer();
        for (std::size_t i = 0; i < k.Codes.size(); ++i) {
            auto& codes = k.Type == 0 ? Vurorer.AvisSynthese : k.Type == 1 ? Vurorer.AvisExamen : Vurorer.AvisOrientation;
            codes[i][2] = k.Codes[i];
        }
        CompterAvis(int(k.Codes.size()), 2, k.Type);
        EXPECT_EQ(EffectifsAvis, k.Effectifs) << k.Type;
    }
}

// Twelve destinations: the first ten keep their text; the eleventh and the
// twelfth are counted together under "Autres", never under the eleventh's.
TEST_F(GraphesConseilTest, DestinationsAuDelaDeLaDixiemeSousAutres)
{
    for (int i = 0; i < 14; ++i) {
        Vurorer.AvisOrientation[std::size_t(i)][0] = uint8_t(i % 4);
        Vurorer.TextesOrientation[std::size_t(i)][0] = QStringLiteral("D%1").arg(i < 2 ? 1 : i == 13 ? 11 : i);
    }
    Vurorer.TextesOrientation[14][0] = QString();
    CompterAvis(15, 0, 2);
    EXPECT_EQ(ClassesOrientation[0], QStringLiteral("D1"));
    EXPECT_EQ(EffectifsClasses[0], 2);
    EXPECT_EQ(ClassesOrientation[9], QStringLiteral("D10"));
    EXPECT_EQ(EffectifsClasses[9], 1);
    EXPECT_EQ(ClassesOrientation[10], QStringLiteral("Autres"));
    EXPECT_EQ(EffectifsClasses[10], 3);
}

TEST_F(GraphesConseilTest, BilanAvisSansAvisCinqBarresVidesALEchelleUn)
{
    Preparer(TypeTableau::SyntheseClasse, 1, 3);
    for (int i = 0; i < 3; ++i)
        Vurorer.AvisSynthese[std::size_t(i)][0] = 5;
    // 1000 x 800: box 100, 160, 900, 720; bars of 160 pixels; scale 1 gives
    // a unit of 560.
    DessinerBilanAvis(QSize(1000, 800), c, t, false, 0);
    EXPECT_EQ(EffectifMaxAvis, 1);
    EXPECT_EQ(HauteursBarres(c), (std::vector<int>{0, 0, 0, 0, 0}));
    // The white ground first, without outline.
    ASSERT_FALSE(c.DuGenre(Primitive::Rectangle).empty());
    const Trace fond = c.DuGenre(Primitive::Rectangle).front();
    EXPECT_EQ((std::array<int, 5>{fond.X1, fond.Y1, fond.X2, fond.Y2, int(fond.Trait)}),
              (std::array<int, 5>{0, 0, 1000, 800, int(StylePinceau::Aucun)}));
    EXPECT_TRUE(c.Texte(QStringLiteral("3e A - Trimestre 1")));

    CanevasEnregistreur orientation;
    Vurorer.AvisOrientation[0][0] = 3;
    Vurorer.TextesOrientation[0][0] = QStringLiteral("2nde GT");
    Vurorer.AvisOrientation[1][0] = 1;
    Vurorer.AvisOrientation[2][0] = 3;
    Vurorer.TextesOrientation[2][0] = QStringLiteral("2nde GT");
    DessinerBilanAvis(QSize(1000, 800), orientation, t, false, 2);
    GarderImage(orientation, QStringLiteral("avisorientation"));
    // Four bars of 133 pixels, 280 per student, and the destinations box.
    EXPECT_EQ(HauteursBarres(orientation), (std::vector<int>{0, 280, 0, 560}));
    EXPECT_EQ(Rectangles(orientation, Couleur(0xBCFF79)).size(), 1u);
    EXPECT_TRUE(orientation.Texte(QStringLiteral("2 en 2nde GT")));
    EXPECT_TRUE(orientation.Texte(QStringLiteral("Répartition des classes")));
}

class BilanAbsencesTest : public GraphesConseilTest
{
protected:
    void PreparerClasse(int Lignes)
    {
        Preparer(TypeTableau::SyntheseClasse, 1, Lignes);
        const char* noms[] = {"VINGT", "VINGTETUN", "SANSDONNEES", "UN", "DEUX"};
        for (int i = 0; i < Lignes && i < 5; ++i)
            Eleve(i + 1, noms[i]);
        dossier.ecrire("abs.dat", Absences("VINGT", 12, 8) + Absences("VINGTETUN", 20, 1) + Absences("UN", 1, 999)
                                      + Absences("DEUX", 999, 2));
        FichierAbsences(0, QStringLiteral("3/abs.dat"));
    }
};

TEST_F(BilanAbsencesTest, DemiJourneesParEleveEtBarreCoupeeAuDelaDeVingt)
{
    PreparerClasse(4);
    t.SetIdEleve(3, 99); // a row without a student of the base
    // 1000 x 800: box 100, 160, 900, 720; four columns of 200; row unit
    // (576 - 160) / 22 = 19 above the base line at 576.
    DessinerBilanAbsences(QSize(1000, 800), c, t, false);
    GarderImage(c, QStringLiteral("absences"));
    std::vector<std::array<int, 4>> barres;
    for (const Trace& r : Rectangles(c, Couleur(0xFFC58A)))
        barres.push_back({r.X1, r.Y1, r.X2, r.Y2});
    EXPECT_EQ(barres, (std::vector<std::array<int, 4>>{{100, 196, 300, 576}, {300, 177, 500, 576}}));
    const Trace* vingtEtUn = c.Texte(QStringLiteral("21"));
    ASSERT_TRUE(vingtEtUn);
    EXPECT_EQ(vingtEtUn->Y1, 177);
    EXPECT_TRUE(ALigne(c, 300, 177, 500, 177, Couleur(0x000000), 1, StylePinceau::Points));
    // The student without data keeps his tick and name; the row without a
    // student of the base draws nothing.
    std::vector<QString> noms;
    for (const Trace& x : c.DuGenre(Primitive::TexteTourne))
        noms.push_back(x.Texte);
    EXPECT_EQ(noms, (std::vector<QString>{QStringLiteral("VINGT"), QStringLiteral("VINGTETUN"),
                                          QStringLiteral("SANSDONNEES")}));
    EXPECT_TRUE(ALigne(c, 700, 576, 700, 605, Couleur(0x808080)));
    EXPECT_FALSE(ALigne(c, 900, 576, 900, 605, Couleur(0x808080)));
    EXPECT_TRUE(c.Texte(QStringLiteral("Demi-journées")));
    EXPECT_TRUE(c.Texte(QStringLiteral("20")));
}

TEST_F(BilanAbsencesTest, UnCompteurSansDonneeCompteZero)
{
    PreparerClasse(5);
    DessinerBilanAbsences(QSize(1000, 800), c, t, false);
    // 800 / 5 = 160 per column: UN 1 half-day, DEUX 2.
    std::vector<std::array<int, 2>> barres;
    for (const Trace& r : Rectangles(c, Couleur(0xFFC58A)))
        barres.push_back({r.X1, r.Y2 - r.Y1});
    EXPECT_EQ(barres, (std::vector<std::array<int, 2>>{{100, 380}, {260, 399}, {580, 19}, {740, 38}}));
}

// The columns are sized by the rows laid out, deleted students' rows
// included, and a synthesis whose student count is 0 divides by nothing.
TEST_F(BilanAbsencesTest, ColonnesAuNombreDeLignesPoseesSansDivisionParZero)
{
    for (const int eleves : {3, 0}) {
        SCOPED_TRACE(eleves);
        CanevasEnregistreur x;
        PreparerClasse(4);
        t.SetNombreEleves(eleves);
        DessinerBilanAbsences(QSize(1000, 800), x, t, false);
        const auto barres = Rectangles(x, Couleur(0xFFC58A));
        ASSERT_EQ(barres.size(), 3u);
        EXPECT_EQ(barres[1].X1, 300);
        EXPECT_EQ(barres[2].X2, 900);
        EXPECT_EQ(barres[1].X2, 500);
        for (const Trace& r : x.DuGenre(Primitive::Ligne))
            EXPECT_LE(std::max(r.X1, r.X2), 900);
    }
    CanevasEnregistreur vide;
    PreparerClasse(0);
    DessinerBilanAbsences(QSize(1000, 800), vide, t, false);
    EXPECT_TRUE(Rectangles(vide, Couleur(0xFFC58A)).empty());
    EXPECT_TRUE(vide.DuGenre(Primitive::TexteTourne).empty());
}

TEST_F(BilanAbsencesTest, SansFichierDAbsencesLesDeuxMessagesSeuls)
{
    PreparerClasse(2);
    FichierAbsences(0, QStringLiteral("0/abs.dat"));
    DessinerBilanAbsences(QSize(1000, 800), c, t, false);
    EXPECT_TRUE(c.Texte(QStringLiteral("Impossible d'afficher le bilan des absences")));
    EXPECT_TRUE(c.Texte(QStringLiteral(
        "Aucun fichier d'absences provenant de Pellagor ou de GEP a été importé dans cette synthèse.")));
    EXPECT_TRUE(c.DuGenre(Primitive::Ligne).empty());
    EXPECT_TRUE(c.DuGenre(Primitive::Rectangle).empty());
}

// The file a synthesis names is read from the data folder only.
TEST_F(BilanAbsencesTest, LeFichierNommeResteDansLeDossierDesDonnees)
{
    PreparerClasse(2);
    dossier.ecrire("sous/abs.dat", Absences("VINGT", 12, 8));
    for (const char* nom : {"3/sous/abs.dat", "3/../abs.dat", "3/sous\\abs.dat"}) {
        CanevasEnregistreur x;
        FichierAbsences(0, QString::fromUtf8(nom));
        DessinerBilanAbsences(QSize(1000, 800), x, t, false);
        EXPECT_TRUE(Rectangles(x, Couleur(0xFFC58A)).empty()) << nom;
        EXPECT_EQ(x.DuGenre(Primitive::TexteTourne).size(), 2u) << nom;
    }
}

} // namespace
