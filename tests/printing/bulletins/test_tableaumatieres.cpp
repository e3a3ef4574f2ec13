// The report card's subject table: which subjects print, class positions
// with ties, where the comment area starts, and the linked teacher table
// that cannot be opened.
#include "printing/bulletins/fixturebulletin.h"

#include "base/fichiermatieres.h"
#include "base/outils.h"
#include "platform/nomsfichiers.h"

#include <QFile>
#include <QImage>
#include <QPainter>

using namespace qv;
using qvtest::Garder;

namespace {

class TableauMatieresTest : public qvtest::BulletinTest
{
protected:
    void Note(int Colonne, int Ligne, const QString& Texte)
    {
        TableauImpression->SetCellule(TGrilleTableau::ColonneGrille(0, Colonne), TGrilleTableau::LigneEleves + Ligne,
                                      Texte);
    }
    QString CheminLie(int Colonne)
    {
        QString chemin;
        ConstruireCheminTableau(CheminBase, TableauImpression->GetNomDossierLien(Colonne, 0),
                                TableauImpression->GetNomTableauLien(Colonne, 0), chemin, FichierTableau, false);
        return ResoudreChemin(chemin);
    }
};

TEST_F(TableauMatieresTest, MatieresImprimables)
{
    TGrilleTableau& t = *TableauImpression;
    const int l = Ligne();
    QString forcees(10, QLatin1Char(' ')), interdites(10, QLatin1Char(' '));
    forcees[0] = QLatin1Char('*');
    interdites[1] = QLatin1Char('*');
    t.SetMarquesImpressionForcee(0, forcees);
    t.SetMarquesImpressionInterdite(0, interdites);
    CacheAppreciations = std::make_unique<TListCal>();
    for (int c = 4; c <= 5; ++c)
        CacheAppreciations->Ajouter(c, QStringLiteral("Bien"));
    struct Cas {
        int colonne;
        const char* note;
        bool matieres, o28;
        bool attendu;
    };
    const Cas cas[] = {
        {0, "", true, false, true},       // forced, no mark
        {1, "15", true, false, false},    // forbidden
        {2, "12", true, false, true},     // a mark
        {3, "", true, false, false},      // nothing at all
        {4, "", true, false, true},       // a comment, one row per subject
        {4, "", false, false, false},     // groups layout: comments count with O28 only
        {4, "", false, true, true},
        {5, "x", true, false, false},     // "x" with a comment
        {5, "X", false, true, false},
        {6, "abs", true, false, true},    // any other text
    };
    for (const Cas& c : cas) {
        Note(c.colonne, l, QString::fromUtf8(c.note));
        ModeMatieres = c.matieres;
        t.OptionsImpression[28] = c.o28;
        EXPECT_EQ(EstMatiereImprimable(c.colonne, 0, l), c.attendu) << c.colonne << " " << c.note;
    }
    // Any student (the blank card): all but the forbidden ones.
    ModeMatieres = true;
    EXPECT_TRUE(EstMatiereImprimable(3, 0, -1));
    EXPECT_FALSE(EstMatiereImprimable(1, 0, -1));
}

TEST_F(TableauMatieresTest, RangsAvecExAequo)
{
    TGrilleTableau& t = *TableauImpression;
    const int n = t.GetNombreLignesEleves();
    ASSERT_GE(n, 4);
    for (int e = 0; e < n; ++e)
        Note(0, e, QString());
    Note(0, 0, QStringLiteral("15"));
    Note(0, 1, QStringLiteral("15"));
    Note(0, 2, QStringLiteral("12"));
    Note(0, 3, QStringLiteral("abs"));
    EXPECT_EQ(TexteRangMatiere(0, 0, 0, false), QStringLiteral("1/3"));
    EXPECT_EQ(TexteRangMatiere(0, 0, 1, false), QStringLiteral("1/3"));
    EXPECT_EQ(TexteRangMatiere(0, 0, 2, false), QStringLiteral("3/3"));
    EXPECT_EQ(TexteRangMatiere(0, 0, 3, false), QString());
    EXPECT_EQ(TexteRangMatiere(0, 0, -1, false), QString());
}

TEST_F(TableauMatieresTest, LesGraphiquesDeHauteurNegativeGardentLeurLargeurParDefaut)
{
    TGrilleTableau& t = *TableauImpression;
    auto& O = t.OptionsImpression;
    O.fill(false);
    LargeurColonneMatiere = 400;
    EXPECT_EQ(GetXAppreciations(), 400 + 260);
    O[OptionBulletin::ColonneCoef] = O[OptionBulletin::NotesExtremes] = O[OptionBulletin::NombreDeNotes] = true;
    O[OptionBulletin::ColonneRangs] = O[OptionBulletin::ColonneRangOuNombre] = true;
    EXPECT_EQ(GetXAppreciations(), 400 + 360 + 100 + 200 + 100);
    O.fill(false);
    O[OptionBulletin::Niveaux] = O[OptionBulletin::GraphiquePosition] = O[OptionBulletin::GraphiqueEvolution] = true;
    t.SetHauteurGraphNiveaux(10);
    t.SetHauteurGraphPosition(15);
    t.SetHauteurGraphEvolution(16);
    EXPECT_EQ(GetXAppreciations(), 400 + 260 + 100 + 190 + 200);
    // Unset heights: the header's 12, 20 and 20, so the comments never
    // start inside the header's columns.
    t.SetHauteurGraphNiveaux(-1);
    t.SetHauteurGraphPosition(-1);
    t.SetHauteurGraphEvolution(-1);
    EXPECT_EQ(GetXAppreciations(), 400 + 260 + 120 + 240 + 240);
}

TEST_F(TableauMatieresTest, UnTableauLieQuiNeSOuvrePasDitPourquoiEtAnnuleLImpression)
{
    TGrilleTableau& t = *TableauImpression;
    const QString chemin = CheminLie(0);
    ASSERT_TRUE(QFileInfo(chemin).isFile()) << chemin.toStdString();
    const QString debut = QStringLiteral("Impossible d'imprimer ou de consulter l'aperçu du tableau ")
        + t.GetNomTableauLien(0, 0) + QStringLiteral("(dossier ") + t.GetNomDossierLien(0, 0) + QLatin1Char(')');
    bool charge = true;
    ChargerTableauLie(0, charge);
    EXPECT_TRUE(charge);
    EXPECT_FALSE(ImpressionAnnulee);

    // Marked in use by another workstation.
    const auto droits = QFile::permissions(chemin);
    QFile::setPermissions(chemin, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    ChargerTableauLie(0, charge);
    EXPECT_FALSE(charge);
    EXPECT_TRUE(ImpressionAnnulee);
    EXPECT_EQ(messages->Textes(), QStringList{debut + QStringLiteral(" car celui-ci est déjà ouvert sur un autre poste.")});
    QFile::setPermissions(chemin, droits);

    // Missing.
    messages->Vider();
    ImpressionAnnulee = false;
    ASSERT_TRUE(QFile::rename(chemin, chemin + QStringLiteral(".bak")));
    ChargerTableauLie(0, charge);
    EXPECT_TRUE(ImpressionAnnulee);
    EXPECT_EQ(messages->Textes(), QStringList{debut + QStringLiteral(" car celui-ci est introuvable.")});

    // Damaged: the loader's own warning, then why the print stops.
    messages->Vider();
    ImpressionAnnulee = false;
    {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("abc\r\n");
    }
    ChargerTableauLie(0, charge);
    EXPECT_TRUE(ImpressionAnnulee);
    ASSERT_FALSE(messages->Textes().isEmpty());
    EXPECT_EQ(messages->Textes().last(), debut + QStringLiteral(" car celui-ci est endommagé."));

    // A main subject's table cancels without a word.
    messages->Vider();
    ImpressionAnnulee = false;
    t.SetMarquesSousMatieres(0, QStringLiteral("*"));
    ASSERT_TRUE(t.EstMatierePrincipale(1, 0));
    ASSERT_TRUE(QFile::remove(CheminLie(1)));
    ChargerTableauLie(1, charge);
    EXPECT_TRUE(ImpressionAnnulee);
    EXPECT_TRUE(messages->Textes().isEmpty());
}

TEST_F(TableauMatieresTest, LigneDesRegles)
{
    TGrilleTableau& t = *TableauImpression;
    auto& O = t.OptionsImpression;
    O[67] = O[68] = false;
    O[69] = true;
    LargeurColonneMatiere = 400;
    t.SetMarquesSousMatieres(0, QStringLiteral("**"));
    t.SetCellule(TGrilleTableau::ColonneGrille(0, 0), 1, QStringLiteral("0"));
    bool complet = true;
    int xd = 0, xg = 0;
    // A sub-subject without a teacher: the rule runs from the subject
    // column to the comments, not complete.
    GetLimitesTrait(true, 0, Ligne(), complet, xd, xg, 1200, 0);
    EXPECT_EQ(xg, 400);
    EXPECT_EQ(xd, 1200);
    EXPECT_FALSE(complet);
    // The main subject: full width.
    GetLimitesTrait(true, 2, Ligne(), complet, xd, xg, 1200, 0);
    EXPECT_EQ(xg, 0);
    EXPECT_EQ(xd, LargeurImprimable);
    EXPECT_TRUE(complet);
}

} // namespace

namespace {

// The groups layout: two subjects whose teacher tables are recap tables
// with a mark per group, then a module row ("M") that shows, per group,
// the average of the marks since the previous module row weighted by the
// synthesis's coefficients.
TEST_F(TableauMatieresTest, LaLigneDeModuleMontreLesMoyennesPondereesParGroupe)
{
    TGrilleTableau& t = *TableauImpression;
    const int M = disposition::M();
    t.SetCellule(M + 6, 8, QStringLiteral("-1/g/2/nb/G1/m/2/m/"));
    ASSERT_EQ(t.GetNombreGroupes(), 2);
    auto& O = t.OptionsImpression;
    O[OptionBulletin::ModeGroupes] = true;
    O[OptionBulletin::MoyenneGenerale] = false;
    QString interdites(10, QLatin1Char('*'));
    interdites[0] = interdites[1] = interdites[2] = QLatin1Char(' ');
    t.SetMarquesImpressionInterdite(0, interdites);
    t.SetCellule(TGrilleTableau::ColonneGrille(0, 0), 2, QStringLiteral("1"));
    t.SetCellule(TGrilleTableau::ColonneGrille(0, 1), 2, QStringLiteral("2"));
    t.SetCellule(TGrilleTableau::ColonneGrille(0, 2), 2, QStringLiteral("M"));
    const double notes[2][2] = {{10, 16}, {13, 7}}; // [subject][group]
    for (int c = 0; c < 2; ++c) {
        bool charge = false;
        ChargerTableauLie(c, charge);
        ASSERT_TRUE(charge);
        TGrilleTableau& recap = *TableauAuxiliaire;
        recap.SetTypeTableau(TypeTableau::Recapitulatif);
        const int ligne = recap.ChercherLigneEleve(eleve_->Id);
        ASSERT_GE(ligne, 0);
        for (int g = 0; g < 2; ++g)
            recap.SetCellule(TGrilleTableau::ColonneGrille(0, g), TGrilleTableau::LigneEleves + ligne,
                             QString::number(notes[c][g]));
        const QString chemin = recap.Chemin;
        ASSERT_TRUE(recap.Enregistrer());
        QFile::setPermissions(chemin, QFile::permissions(chemin) | QFile::WriteOwner);
    }
    qvtest::PageEnregistree page;
    CanevasImpression = page.Canevas.get();
    Imprimante = nullptr;
    InitialiserPage(false);
    ImprimerBulletinEleve(eleve_.get(), Ligne(), 1, 0, 1, false);
    ASSERT_FALSE(ImpressionAnnulee) << messages->Textes().join(QLatin1Char('\n')).toStdString();
    ASSERT_FALSE(ModeMatieres);
    // The module row is the third row: its group cells hold the averages.
    const int yModule = HautTableau + 100 + 2 * HauteurLigne;
    const auto dansCellule = [&](int Groupe) {
        QStringList textes;
        for (const auto& tr : page.Canevas->DuGenre(qvtest::Primitive::Texte))
            if (tr.X1 >= ConvertirX(false, LargeurColonneMatiere + 140 * Groupe)
                && tr.X1 < ConvertirX(false, LargeurColonneMatiere + 140 * (Groupe + 1))
                && tr.Y1 >= ConvertirY(false, yModule) && tr.Y1 < ConvertirY(false, yModule + HauteurLigne))
                textes << tr.Texte;
        return textes;
    };
    EXPECT_EQ(dansCellule(0), QStringList{t.FormaterNote((10 * 1 + 13 * 2) / 3.0).trimmed()});
    EXPECT_EQ(dansCellule(1), QStringList{t.FormaterNote((16 * 1 + 7 * 2) / 3.0).trimmed()});
}

// University mode in the groups layout: a main subject followed by its
// "grade" subject shows that grade in "Grade" and its mark as printed times
// its coefficient in "Moy x"; an "ECTS" row shows its value in "Moy x",
// not in the student's average column.
TEST_F(TableauMatieresTest, EnModeUniversiteLesColonnesGradeEtMoyXPortentLeursValeurs)
{
    Garder<bool> universite(ModeUniversite);
    ModeUniversite = true;
    TGrilleTableau& t = *TableauImpression;
    const int M = disposition::M();
    t.SetCellule(M + 6, 8, QStringLiteral("-1/g/2/nb/G1/m/2/m/"));
    ASSERT_EQ(t.GetNombreGroupes(), 2);
    auto& O = t.OptionsImpression;
    O[OptionBulletin::ModeGroupes] = true;
    O[OptionBulletin::MoyenneGenerale] = false;
    O[OptionBulletin::MoyenneClasse] = false;
    O[0] = false;
    O[118] = O[119] = true;
    QString interdites(10, QLatin1Char('*'));
    for (int c = 0; c < 4; ++c)
        interdites[c] = QLatin1Char(' ');
    t.SetMarquesImpressionInterdite(0, interdites);
    t.SetMarquesSousMatieres(0, QStringLiteral("*         "));
    ASSERT_TRUE(t.EstMatierePrincipale(1, 0));
    // Columns 2 and 3 are the "grade" and "ECTS" subjects.
    const auto coder = [&](int Colonne, const QString& Code) {
        const int id = t.GetIdMatiereColonne(0, Colonne);
        for (const auto& m : ListeMatieres)
            if (m->Id == id)
                m->Code = Code;
        ASSERT_EQ(GetCodeMatiere(id), Code);
    };
    coder(2, QStringLiteral("grade"));
    coder(3, QStringLiteral("ECTS"));
    // No teacher tables: the synthesis's own values are shown.
    for (int c = 0; c < 4; ++c) {
        t.SetDossierLien(c, 0, QString(), true);
        t.SetTableauLien(c, 0, QString(), true);
        ASSERT_FALSE(t.ColonneALien(c, 0));
    }
    t.SetCellule(TGrilleTableau::ColonneGrille(0, 1), 2, QStringLiteral("3"));
    Note(0, Ligne(), QStringLiteral("11"));
    Note(1, Ligne(), QStringLiteral("12.46"));
    Note(2, Ligne(), QStringLiteral("B"));
    Note(3, Ligne(), QStringLiteral("30"));

    qvtest::PageEnregistree page;
    CanevasImpression = page.Canevas.get();
    Imprimante = nullptr;
    InitialiserPage(false);
    ImprimerBulletinEleve(eleve_.get(), Ligne(), 1, 0, 1, false);
    ASSERT_FALSE(ImpressionAnnulee) << messages->Textes().join(QLatin1Char('\n')).toStdString();
    ASSERT_FALSE(ModeMatieres);
    const auto dansColonne = [&](int X, int Largeur) {
        QStringList textes;
        for (const auto& tr : page.Canevas->DuGenre(qvtest::Primitive::Texte))
            if (tr.X1 >= ConvertirX(false, X) && tr.X1 < ConvertirX(false, X + Largeur)
                && tr.Y1 >= ConvertirY(false, HautTableau + 100) && tr.Y1 < ConvertirY(false, BasLignes))
                textes << tr.Texte;
        return textes;
    };
    const int xMoyenne = LargeurColonneMatiere + 140 * 2;
    const int xGrade = xMoyenne + 140;
    const QString produit = t.FormaterNote(ConvertirEnReel(t.FormaterNote(12.46).trimmed()) * 3).trimmed();
    EXPECT_EQ(dansColonne(xGrade, 100), QStringList{QStringLiteral("B")});
    QStringList moyX = dansColonne(xGrade + 100, 140);
    moyX.sort();
    const QString ects = t.FormaterNote(30).trimmed();
    QStringList attendus{produit, ects};
    attendus.sort();
    EXPECT_EQ(moyX, attendus);
    EXPECT_FALSE(dansColonne(xMoyenne, 140).contains(ects));
    EXPECT_TRUE(dansColonne(xMoyenne, 140).contains(QStringLiteral("B")));
}

// A header title of three lines in a cell that holds them at the fitting's
// size keeps the fitting's places: the first line at the cell's top, each
// next one under the one before.
TEST_F(TableauMatieresTest, UnTitreDeTroisLignesQuiTientGardeLesPlacesDeLAjustement)
{
    PreparerEnregistreur();
    auto& o = TableauImpression->OptionsImpression;
    o[OptionBulletin::DetailNotes] = false;
    o[OptionBulletin::UneSeuleFeuille] = true;
    o[OptionBulletin::ColonneAppreciationsGenerales] = true;
    o[OptionBulletin::ColonneProgres] = false;
    o[OptionBulletin::ColonneConseils] = false;
    // Long enough for three lines at the recording canvas's small font.
    const QString titre = QStringLiteral("Appréciations générales des professeurs sur le travail de l'élève, "
                                         "son attitude en classe et ses progrès au fil du trimestre, ")
                              .repeated(4)
                              .trimmed();
    TableauImpression->TextesBulletin[11] = titre;
    EcrireEnteteMatieres(false, 1);
    std::vector<qvtest::Trace> lignes;
    for (const auto& t : enregistreur_->DuGenre(qvtest::Primitive::Texte))
        if (!t.Texte.isEmpty() && titre.contains(t.Texte) && t.Texte.size() > 6)
            lignes.push_back(t);
    ASSERT_EQ(lignes.size(), 3u);
    EXPECT_EQ(lignes[0].Y1, ConvertirY(false, HautTableau));
    EXPECT_GT(lignes[1].Y1, lignes[0].Y1);
    EXPECT_GT(lignes[2].Y1, lignes[1].Y1);
}

// Whichever comment columns are on, each column's comments start their
// inset right of the rule before it, where its title starts: shared out
// over the area less its right margin, the middle one started on its rule
// (a hair past it of three, over it of two).
TEST_F(TableauMatieresTest, LesAppreciationsDeChaqueColonneGardentLeurRetraitDeLaRegle)
{
    struct Cas {
        bool Generales, Progres, Conseils;
    };
    for (const Cas k : {Cas{true, true, true}, Cas{true, true, false}, Cas{false, true, true}, Cas{true, false, true}})
        for (const bool uneFeuille : {true, false}) {
            SCOPED_TRACE(testing::Message() << k.Generales << k.Progres << k.Conseils << (uneFeuille ? " une feuille" : ""));
            auto& o = TableauImpression->OptionsImpression;
            o[OptionBulletin::ColonneAppreciationsGenerales] = k.Generales;
            o[OptionBulletin::ColonneProgres] = k.Progres;
            o[OptionBulletin::ColonneConseils] = k.Conseils;
            o[OptionBulletin::UneSeuleFeuille] = uneFeuille;
            Imprimer(QStringLiteral("colonnes.pdf"), uneFeuille ? std::vector<int>{1} : std::vector<int>{1, 2},
                     eleve_.get());
            ASSERT_FALSE(ImpressionAnnulee);
            // The demonstration's comments fill every column of the student's rows.
            int appreciations = 0;
            for (const auto& page : travail_->Pages())
                for (const qvtest::Trace& x : page)
                    appreciations += x.Texte.startsWith(QStringLiteral("Travail sérieux"));
            EXPECT_GT(appreciations, 0);
            const auto constats = travail_->Chevauchements({QRect(), true, 1, 0, 5});
            EXPECT_TRUE(constats.empty()) << qvtest::TexteConstats(constats);
        }
}

// The preview's page image at 50 % is drawn smaller than the sheet: the
// subject cell's sizes must shrink with it, or the names run into the
// teacher's line and get cut.
TEST_F(TableauMatieresTest, LaCelluleMatiereDeLApercuSuitLaTableDesTailles)
{
    for (const auto& c : ListeClasses)
        if (c->Code == QStringLiteral("3A"))
            ChargerClasse(c->Id);
    Garder<int> zoom(IndexZoomApercu);
    IndexZoomApercu = 1;
    const auto apercu = DessinerApercu();
    const qvtest::CanevasEnregistreur& canevas = *apercu->Canevas;
    const QImage& image = apercu->Image;
    ASSERT_EQ(int(TaillesPolice[8]), 3);
    int cellules = 0;
    for (const auto& t : canevas.DuGenre(qvtest::Primitive::Texte)) {
        if (t.X1 >= ConvertirX(true, LargeurColonneMatiere) || t.Y1 <= ConvertirY(true, HautTableau + 100)
            || t.Y1 >= ConvertirY(true, BasLignes))
            continue;
        ++cellules;
        EXPECT_LE(t.Taille, int(TaillesPolice[8])) << qPrintable(t.Texte);
    }
    EXPECT_GT(cellules, 20);
    // At the preview's size the names fit their cells whole.
    for (const char* nom : {"Mathématiques", "M. BENALI", "Histoire-Géographie-EMC", "Mme CHEVALIER"})
        EXPECT_NE(canevas.Texte(QString::fromUtf8(nom)), nullptr) << nom;
    if (qEnvironmentVariableIsSet("QV_GARDER_APERCU"))
        image.save(qEnvironmentVariable("QV_GARDER_APERCU") + QStringLiteral("apercu-matieres.png"));
}

} // namespace
