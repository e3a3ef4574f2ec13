// The table options window over the table window on a copy of the
// demonstration set, and its coefficients page over a small recap table.
#include "commun/basetest.h"
#include "commun/gardes.h"
#include "commun/jeudemo.h"
#include "tableauouverttest.h"
#include "tables/tableaucalcul.h"

#include "base/constantes.h"
#include "base/fichieroptions.h"
#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "platform/marqueutilisation.h"
#include "tables/fenetres/editassocie2.h"
#include "tables/fenetres/fmoptiontab.h"
#include "tables/fenetres/fmtableau.h"
#include "tables/fenetres/grillestring.h"
#include "tables/fichiercalcul.h"
#include "tables/grilletableau.h"
#include "tables/optiontab.h"
#include "tables/procedurestableaux.h"
#include "tables/tableauxpartages.h"
#include "tables/dimensionstableau.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>

using namespace qv;

namespace {

using qvtest::M;

// A widget closed through deleteLater is destroyed only when its DeferredDelete event is handled.
// This handles those events at once for all objects, after which a QPointer to the widget reads
// null.
void Supprimer()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Cell (Colonne, Row) of block 0 of a table file, Row 3..21, read from the
// lines as the format lays them out.
QString CelluleFichier(const QString& Chemin, int Colonne, int Row)
{
    QFile f(Chemin);
    // Returning a visible marker lets the caller's comparison fail with a readable value.
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<illisible>");
    const QList<QByteArray> lignes = f.readAll().split('\n');
    // The first three lines hold the sizes that the position of each cell depends on: b counts
    // towards the width of a row, a shifts the rows read here, and c counts the blocks.
    const int b = lignes.at(0).trimmed().toInt();
    const int a = lignes.at(1).trimmed().toInt();
    const int c = lignes.at(2).trimmed().toInt();
    // The file holds one cell per line, row after row, so this is the number of lines one row
    // takes. With b = 10 and c = 3 it is 2 + 3 * 14 + 17 = 61.
    const int largeurLigne = 2 + c * (b + 4) + (b + c + 4);
    // Row 3 is found after 3 + a rows. With a = 30, row 15 has index 3 + 30 + 12 = 45.
    const int indexLigne = 3 + a + (Row - 3);
    // The grid reserves M columns in a block but the file keeps only b, so columns from M + 3 on
    // move left. Column M + 6 with b = 10 is at offset 2 + 10 + 3 = 15; lower columns keep their
    // number.
    const int decalage = Colonne >= M + 3 ? 2 + b + (Colonne - M - 3) : Colonne;
    // The leading 3 skips the three size lines, and trimming removes the carriage return and any
    // padding.
    return QString::fromLatin1(lignes.at(3 + indexLigne * largeurLigne + decalage).trimmed());
}

// Leaves the opening of the windows to each test, because the options window reads the table when
// it is shown: a test first opens the table, then sets its fields, then calls MontrerOptions.
class OptionTabTest : public qvtest::JeuDemoTableauxTest
{
protected:
    void SetUp() override
    {
        JeuDemoTableauxTest::SetUp();
        ModeUniversite = false;
    }
    void TearDown() override
    {
        // Null when the test has already closed the window and let the deletion run. The options
        // window goes before the table window it was opened over.
        if (options)
            delete options.data();
        if (tableau)
            delete tableau.data();
        JeuDemoTableauxTest::TearDown();
    }
    void OuvrirTableau()
    {
        // This assertion ends only this helper, so the tests wrap the call to OuvrirTableau in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_NO_FATAL_FAILURE(qvtest::ChargerPremierTableau(false));
        tableau = new TfmTableau;
        tableau->resize(900, 560);
        bool ok = false;
        tableau->AfficherTableau(ok);
        ASSERT_TRUE(ok);
        tableau->show();
        messages->Vider();
    }
    void MontrerOptions()
    {
        // Replaces the pointer without deleting what it held, so an earlier options window must be
        // gone before this is called again.
        options = new TfmOptionTab;
        options->show();
    }
    // Near the left edge, where a check box's mark and caption are.
    void Cliquer(QWidget* W) { QTest::mouseClick(W, Qt::LeftButton, {}, QPoint(6, W->height() / 2)); }

    QPointer<TfmTableau> tableau;
    QPointer<TfmOptionTab> options;
    // These guards are initialised with the fixture, before SetUp and the tests assign the globals
    // they name.
    qvtest::Garder<uint8_t> niveau_{NiveauAcces};
    qvtest::Garder<bool> verrou_{DossierVerrouille};
    qvtest::Garder<bool> modifie_{TableauModifie};
    qvtest::Garder<bool> universite_{ModeUniversite};
    qvtest::Garder<TFichierOptions> options_{Options};
};

TEST_F(OptionTabTest, ModifierValiderEnregistrerPuisRouvrir)
{
    ASSERT_NO_FATAL_FAILURE(OuvrirTableau());
    TGrilleTableau& T = *TableauOuvert;
    T.AfficherRangs = true;
    T.GriserLignes = true;
    // Box edSeuils[i] edits Seuils[i + 1]. Entries 1 to 6 are the default thresholds here, which
    // is why the default box is expected to be ticked.
    T.Seuils = {0, 15, 12, 10, 8, 5, 0};
    // Cleared so that the true value found after the window closes can only come from its OK
    // button.
    TableauModifie = false;
    MontrerOptions();
    if (qEnvironmentVariableIsSet("QV_CAPTURE"))
        options->grab().save(qEnvironmentVariable("QV_CAPTURE") + "_affichage.png");
    EXPECT_EQ(options->pcOptions->currentWidget(), options->tsAffichage);
    EXPECT_FALSE(options->btnIdem->isVisible());
    EXPECT_FALSE(options->pcOptions->isTabVisible(1));
    EXPECT_TRUE(options->cbActiverControleAppr->isVisible());
    EXPECT_TRUE(options->chkbSeuilsParDefaut->isChecked());
    EXPECT_TRUE(options->chkbAfficherRangs->isChecked());
    EXPECT_FALSE(options->chkbAfficherAnneeDetaillee->isEnabled());

    Cliquer(options->chkbAfficherRangs);
    Cliquer(options->cbMasqElSuppr);
    // The second radio button is rounding option 1, which the table turns into a step of 0.5.
    Cliquer(options->rbArrondi[1]);
    QSpinBox* seuilA = options->edSeuils[0];
    seuilA->selectAll();
    QTest::keyClicks(seuilA, "17");
    EXPECT_FALSE(options->chkbSeuilsParDefaut->isChecked());
    // Typing beyond the range that a byte of the table would wrap is refused.
    QSpinBox* seuilB = options->edSeuils[1];
    seuilB->selectAll();
    QTest::keyClicks(seuilB, "300");
    EXPECT_LE(seuilB->value(), kSeuilMax);
    // What remains of "300" depends on the keystrokes the spin box accepted, so the value is kept
    // to be compared with the saved file.
    const int seuilBTape = seuilB->value();
    Cliquer(options->Button1);
    // The click only closes the window; its deletion is still pending. Once that has run, the
    // QPointer proves the object is gone.
    Supprimer();
    EXPECT_FALSE(options);

    EXPECT_TRUE(TableauModifie);
    EXPECT_FALSE(T.AfficherRangs);
    EXPECT_TRUE(T.MasquerElevesSupprimes);
    EXPECT_EQ(T.OptionArrondi, 1);
    EXPECT_DOUBLE_EQ(T.GetPasArrondi(), 0.5);
    EXPECT_EQ(T.Seuils[1], 17);
    // The table window shows the period again with the new threshold.
    EXPECT_EQ(tableau->grBas->Cells(1, 11), "17");

    ASSERT_TRUE(tableau->EnregistrerTableau(false));
    const auto b = [](bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); };
    // The expected text is a run of flags. The two that this test never sets are taken from the
    // table, because the demonstration data decides them.
    EXPECT_EQ(CelluleFichier(T.Chemin, M + 6, 15),
              "01" + b(T.AnneeDetaillee) + b(T.ExamensDansAnnee) + "1");
    // Each threshold cell is the level's threshold, a separator, its colour's.
    EXPECT_EQ(CelluleFichier(T.Chemin, M + 6, 16).section('$', 0, 0), "17");
    // The thresholds follow one another from row 16, so row 17 belongs to edSeuils[1]. The text
    // before the first '$' is the threshold, the rest its colour.
    EXPECT_EQ(CelluleFichier(T.Chemin, M + 6, 17).section('$', 0, 0), QString::number(seuilBTape));
    EXPECT_EQ(ConvertirEnReel(CelluleFichier(T.Chemin, 0, 5)), 0.5);

    // A new window reads its state from the table, which shows that OK stored each choice there
    // and not only in the widgets.
    MontrerOptions();
    EXPECT_FALSE(options->chkbAfficherRangs->isChecked());
    EXPECT_TRUE(options->cbMasqElSuppr->isChecked());
    EXPECT_TRUE(options->rbArrondi[1]->isChecked());
    EXPECT_EQ(options->edSeuils[0]->value(), 17);
    EXPECT_FALSE(options->chkbSeuilsParDefaut->isChecked());
}

TEST_F(OptionTabTest, SeuilsParDefaut)
{
    ASSERT_NO_FATAL_FAILURE(OuvrirTableau());
    // The first and the last threshold are one step away from the defaults, 14 for 15 and 1 for 0,
    // so one key in each box is enough to restore them.
    TableauOuvert->Seuils = {0, 14, 12, 10, 8, 5, 1};
    MontrerOptions();
    EXPECT_FALSE(options->chkbSeuilsParDefaut->isChecked());
    // By hand back to the defaults, the last step with the arrows.
    options->edSeuils[5]->setFocus();
    // The last threshold goes from 1 to 0, but the first is still 14, so the box must not be
    // ticked yet.
    QTest::keyClick(options->edSeuils[5], Qt::Key_Down);
    EXPECT_FALSE(options->chkbSeuilsParDefaut->isChecked());
    // 14 becomes 15 and all six now agree: the tick comes back by itself, without a click on the
    // box.
    QTest::keyClick(options->edSeuils[0], Qt::Key_Up);
    EXPECT_TRUE(options->chkbSeuilsParDefaut->isChecked());

    QTest::keyClick(options->edSeuils[2], Qt::Key_Up);
    EXPECT_FALSE(options->chkbSeuilsParDefaut->isChecked());
    // In this direction the box acts on the thresholds: ticking it writes the six defaults back,
    // undoing the 10 that had become 11.
    Cliquer(options->chkbSeuilsParDefaut);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(options->edSeuils[i]->value(), SeuilsNiveauxParDefaut[i]) << i;
    EXPECT_TRUE(options->chkbSeuilsParDefaut->isChecked());
}

TEST_F(OptionTabTest, LaCouleurChoisieResteApresAnnuler)
{
    ASSERT_NO_FATAL_FAILURE(OuvrirTableau());
    TableauOuvert->CouleurExamens = kCouleurExamensDefaut;
    const bool rangs = TableauOuvert->AfficherRangs;
    TableauModifie = false;
    MontrerOptions();
    EXPECT_TRUE(options->cbCoulDef->isChecked());
    // A value no colour test expects, so the comparison below also proves that the chooser was
    // called.
    TColor initiale = -1;
    // Takes the place of the colour dialog, which would wait for a user. It notes the colour
    // offered first and returns a fixed one; the local it captures by reference outlives the
    // window.
    options->ChoisirCouleur = [&initiale](TColor Initiale, QWidget*) -> std::optional<TColor> {
        initiale = Initiale;
        return Couleur(0x112233);
    };
    Cliquer(options->pnCoulExam);
    EXPECT_EQ(initiale, kCouleurExamensDefaut);
    EXPECT_EQ(options->CouleurPanneau(), Couleur(0x112233));
    EXPECT_FALSE(options->cbCoulDef->isChecked());
    Cliquer(options->chkbAfficherRangs);
    // Cancel drops the ranks tick, which is applied only by OK. The colour was written to the
    // table when it was chosen, so it stays, and TableauModifie is still false.
    Cliquer(options->btnannuler);
    Supprimer();
    EXPECT_FALSE(options);
    EXPECT_EQ(TableauOuvert->CouleurExamens, Couleur(0x112233));
    EXPECT_EQ(TableauOuvert->AfficherRangs, rangs);
    EXPECT_FALSE(TableauModifie);

    // "Par défaut" puts the default colour back in the table at once.
    MontrerOptions();
    EXPECT_FALSE(options->cbCoulDef->isChecked());
    Cliquer(options->cbCoulDef);
    EXPECT_EQ(TableauOuvert->CouleurExamens, kCouleurExamensDefaut);
}

TEST_F(OptionTabTest, PrecisionInterditeAuDernierBlocDUneSyntheseExamen)
{
    // The options window needs only the loaded table here, so no table window is opened.
    ASSERT_NO_FATAL_FAILURE(qvtest::ChargerPremierTableau(true));
    TGrilleTableau& T = *TableauOuvert;
    T.SetTypeTableau(TypeTableau::SyntheseExamen);
    // With 3 periods the loop tries block 2, the last period, and block 3, the one after the
    // periods. The rounding buttons are enabled for the first and disabled for the second.
    for (const int p : {T.GetNombrePeriodes() - 1, T.GetNombrePeriodes()}) {
        T.SetPeriodeCourante(p);
        MontrerOptions();
        const bool dernier = p == T.GetNombrePeriodes();
        for (QRadioButton* b : options->rbArrondi)
            EXPECT_EQ(b->isEnabled(), !dernier) << p;
        EXPECT_FALSE(options->cbFigerTitres->isEnabled());
        EXPECT_FALSE(options->pnCoulExam->isEnabled());
        // isVisibleTo asks whether the box would show if the options window did, so the answer
        // depends on the box's own hidden state and not on the screen.
        EXPECT_FALSE(options->cbActiverControleAppr->isVisibleTo(options));
        // Deleted directly, with no deferred event to wait for. The pointer becomes null, ready
        // for the next turn and for TearDown.
        delete options.data();
    }
}

TEST_F(OptionTabTest, LaNeutralisationEstRefaiteAuValider)
{
    ASSERT_NO_FATAL_FAILURE(OuvrirTableau());
    TGrilleTableau& T = *TableauOuvert;
    const int p = T.GetPeriodeCourante();
    const int n = T.GetNombreColonnes(p, true);
    ASSERT_GE(n, 2);
    // A stale mark on the best mark of the first row that has two marks.
    int ligne = -1;
    // Overwritten for each row examined. It is right at the end because the loop stops on the row
    // that sets ligne, and max starts again at -1 for every row.
    int meilleure = -1;
    for (int r = 0; r < T.GetNombreLignesEleves() && ligne < 0; ++r) {
        double max = -1;
        int marques = 0;
        for (int c = 0; c < n; ++c) {
            double v = 0;
            // Cells without a numeric mark return false and count neither as a mark nor as the
            // best one.
            if (T.LireValeurNote(p, c, r, v)) {
                ++marques;
                // The strict comparison keeps the leftmost of several equal marks.
                if (v > max) {
                    max = v;
                    meilleure = c;
                }
            }
        }
        if (marques >= 2)
            ligne = r;
    }
    ASSERT_GE(ligne, 0);
    const int col = TGrilleTableau::ColonneGrille(p, meilleure);
    const int row = TGrilleTableau::LigneEleves + ligne;
    // A leading '*' marks a neutralised mark. Placed on the best mark of the row, it is one that a
    // fresh computation has to move elsewhere.
    T.SetCellule(col, row, "*" + T.GetCellule(col, row));
    // Starts unset, so that the click below turns the option on instead of off.
    T.NeutraliserNotes[size_t(p)] = false;

    // Counts the starred cells over the student rows and columns of this period; each startsWith
    // adds 0 or 1.
    const auto etoiles = [&] {
        int nombre = 0;
        for (int r = 0; r < T.GetNombreLignesEleves(); ++r)
            for (int c = 0; c < n; ++c)
                nombre += T.GetCellule(TGrilleTableau::ColonneGrille(p, c), TGrilleTableau::LigneEleves + r)
                              .startsWith('*');
        return nombre;
    };
    MontrerOptions();
    ASSERT_TRUE(options->cbNeutraliser->isEnabled());
    Cliquer(options->cbNeutraliser);
    Cliquer(options->Button1);
    Supprimer();
    EXPECT_TRUE(T.NeutraliserNotes[size_t(p)]);
    // The old star is gone and others exist, so OK cleared the previous marks before it chose
    // again.
    EXPECT_FALSE(T.GetCellule(col, row).startsWith('*'));
    EXPECT_GT(etoiles(), 0);

    MontrerOptions();
    EXPECT_TRUE(options->cbNeutraliser->isChecked());
    // Turning the option off has to remove every star of the period, not merely stop adding new
    // ones.
    Cliquer(options->cbNeutraliser);
    Cliquer(options->Button1);
    Supprimer();
    EXPECT_EQ(etoiles(), 0);
}

TEST_F(OptionTabTest, LeBoutonIdemSuitLaPageAffichage)
{
    ASSERT_NO_FATAL_FAILURE(OuvrirTableau());
    MontrerOptions();
    EXPECT_FALSE(options->btnIdem->isVisible());
    // Showing the window on page 0 does not reveal the button; arriving there by a change of page
    // does. Going to page 1 and back produces that change.
    options->pcOptions->setCurrentIndex(1);
    EXPECT_FALSE(options->btnIdem->isVisible());
    options->pcOptions->setCurrentIndex(0);
    EXPECT_TRUE(options->btnIdem->isVisible());
}

// ---- Coefficients page ----

class CoefficientsTest : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        // Set before the shared tables are created and before the columns are written.
        Options.NombreMaxColonnes = M;
        CreerTableauxPartages();
        // The coefficients page is a tab only in this mode; the tests above, run with it off, find
        // that tab hidden.
        ModeUniversite = true;
        // The number 2 ties the data together: this teacher, the folder created for the tables,
        // and the "Doss2" directory where the saved file is read.
        ListeProfesseurs = {std::make_shared<TProfesseur>(2, "DUPONT", "Jean", 0, 1, "", "")};
        QDir().mkpath(CheminDossierTableaux(CheminBase, false, 2));
        // The table's number, 5, becomes the extension of the settings file, calcul.5.
        EnregistrerFichierListeTableaux(
            {std::make_shared<TListTableaux>(5, "Bilan", TypeTableau::Recapitulatif, 3, true, 0.0)}, CheminBase,
            false, 2);
        TGrilleTableau& T = *TableauOuvert;
        qvtest::PreparerTableau(T, TypeTableau::Recapitulatif, 1, 1);
        T.NomDossier = QStringLiteral("DUPONT   Jean");
        T.NomTableau = QStringLiteral("Bilan");
        // Each pair is a coefficient and the number of the source table. The "M" column is an
        // average with no source and is not counted, which leaves table columns 0, 2 and 3 with
        // sources 11, 12 and 13.
        const std::pair<const char*, int> colonnes[] = {{"2", 11}, {"M", 0}, {"1", 12}, {"3", 13}};
        int c = 0;
        for (const auto& [coef, lien] : colonnes) {
            qvtest::EcrireColonne(T, 0, c, coef, {"10"}, QStringLiteral("Source %1").arg(c));
            // A link of 0 means no source, so the two link cells of the average column stay
            // unwritten.
            if (lien) {
                T.SetCellule(TGrilleTableau::ColonneGrille(0, c), 20, "2");
                T.SetCellule(TGrilleTableau::ColonneGrille(0, c), 21, QString::number(lien));
            }
            ++c;
        }
        // Emptied before the window is shown, so that the page builds its default settings and
        // does not take over those of an earlier test.
        ListeCalculMoy.clear();
        options = new TfmOptionTab;
        options->show();
        options->pcOptions->setCurrentWidget(options->tsCoefficients);
    }
    void TearDown() override
    {
        delete options.data();
        // The window is already deleted at this point. The settings and case counts are globals
        // that outlive the fixture, so they are reset by hand for the next test.
        LibererTableauxPartages();
        ListeCalculMoy.clear();
        ListeCasCalcul.clear();
        CalculMoyActif = false;
        NombreCasCalcul = NombreColonnesCalcul = 0;
        BaseTest::TearDown();
    }
    void DoubleClic(int Col, int Row)
    {
        // The handler is called directly and works on the current cell, so column and row must be
        // set before it.
        options->grCoeff->SetCol(Col);
        options->grCoeff->SetRow(Row);
        options->grCoeffDblClick();
    }

    QPointer<TfmOptionTab> options;
    qvtest::Garder<bool> universite_{ModeUniversite};
};

TEST_F(CoefficientsTest, GrilleDesCasParDefaut)
{
    EXPECT_TRUE(options->pcOptions->isTabVisible(1));
    if (qEnvironmentVariableIsSet("QV_CAPTURE"))
        options->grab().save(qEnvironmentVariable("QV_CAPTURE") + "_coefficients.png");
    TGrilleString& g = *options->grCoeff;
    // Three counted columns with a "Note" and a "Coeff" cell each make 6 columns. Of the 8
    // combinations of three marks, the 4 with at least two present are the cases, and the title
    // row makes 5 rows.
    ASSERT_EQ(g.ColCount(), 6);
    ASSERT_EQ(g.RowCount(), 5);
    EXPECT_EQ(options->grtitreMat->Cells(1, 0), "2");
    // The second counted column is table column 2, because the average in column 1 is skipped.
    EXPECT_EQ(options->grtitreMat->Cells(1, 1), TableauOuvert->GetTitreColonne(0, 2, false));
    EXPECT_EQ(g.Cells(0, 0), "Note");
    EXPECT_EQ(g.Cells(1, 0), "Coeff");
    // Cases 111 110 101 011, read down each column.
    QStringList colonnes;
    // Counted column k has its "Note" cells in grid column 2k. For k = 2 the cases 111, 110, 101,
    // 011 read 1, 0, 1, 1 downwards; '?' would reveal a cell that is neither "oui" nor "non".
    for (int k = 0; k < 3; ++k) {
        QString texte;
        for (int r = 1; r <= 4; ++r)
            texte += g.Cells(2 * k, r) == "oui" ? '1' : g.Cells(2 * k, r) == "non" ? '0' : '?';
        colonnes << texte;
    }
    EXPECT_EQ(colonnes, (QStringList{"1110", "1101", "1011"}));
    EXPECT_EQ(g.Cells(1, 1), "2");
    // Row 2 is case 110, where the third mark is missing: its coefficient cell has no text and
    // shows a bitmap instead.
    EXPECT_EQ(g.Cells(5, 2), "");
    EXPECT_NE(g.GetBitmapCellule(5, 2), nullptr);
    EXPECT_FALSE(options->cbCalMoy->isChecked());
}

TEST_F(CoefficientsTest, EditerEnregistrerLesCoefficients)
{
    // A "non" case's coefficient and the "Note" cells open no editor.
    DoubleClic(5, 2);
    EXPECT_FALSE(options->edTitre->isVisible());
    // Even grid columns hold "Note" cells, odd ones coefficients, and only the latter can be
    // edited.
    DoubleClic(0, 1);
    EXPECT_FALSE(options->edTitre->isVisible());

    DoubleClic(3, 1);
    ASSERT_TRUE(options->edTitre->isVisible());
    EXPECT_EQ(options->TexteCoefficientInitial, "1");
    // The typed 4 replaces the initial "1" and is not added after it.
    QTest::keyClicks(options->edTitre, "4");
    QTest::keyClick(options->edTitre, Qt::Key_Return);
    EXPECT_FALSE(options->edTitre->isVisible());
    EXPECT_EQ(options->grCoeff->Cells(3, 1), "4");

    // Escape keeps the cell.
    DoubleClic(1, 1);
    QTest::keyClicks(options->edTitre, "9");
    QTest::keyClick(options->edTitre, Qt::Key_Escape);
    EXPECT_EQ(options->grCoeff->Cells(1, 1), "2");

    // A click elsewhere in the grid commits into the cell being edited.
    DoubleClic(3, 2);
    QTest::keyClicks(options->edTitre, "5");
    // Aims at the middle of another cell. The value must go to (3, 2), where editing began, and
    // the cell clicked must keep its "2".
    const RectCellule autre = options->grCoeff->CellRect(1, 3);
    QTest::mouseClick(options->grCoeff->viewport(), Qt::LeftButton, {},
                      QPoint((autre.Left + autre.Right) / 2, (autre.Top + autre.Bottom) / 2));
    EXPECT_FALSE(options->edTitre->isVisible());
    EXPECT_EQ(options->grCoeff->Cells(3, 2), "5");
    EXPECT_EQ(options->grCoeff->Cells(1, 3), "2");

    options->cbCalMoy->setChecked(true);
    QTest::mouseClick(options->btnEnregistrer, Qt::LeftButton);
    ASSERT_EQ(messages->Textes(), QStringList{"Toutes les modifications ont été enregsitrées."});
    const QByteArray fichier = dossier.lire("Notes/Doss2/calcul.5");
    // A 16-byte header, then 20 bytes for each pair of column and case: 3 columns times 4 cases
    // make 12 records, 256 bytes in all.
    ASSERT_EQ(fichier.size(), 16 + 12 * 20);
    // The header begins with the number of cases, then the number of columns, both little-endian
    // 32-bit integers; the byte at 8 is the box ticked above.
    EXPECT_EQ(qFromLittleEndian<int32_t>(fichier.constData()), 4);
    EXPECT_EQ(qFromLittleEndian<int32_t>(fichier.constData() + 4), 3);
    EXPECT_EQ(fichier.at(8), 1);
    // Record 5: case 1 of the second column, source 12, active, "4".
    const char* r = fichier.constData() + 16 + 4 * 20;
    // Records run through the cases of one column before the next column. Case 1 of the second
    // column is therefore at index 4, byte 16 + 80 = 96, and starts with its case number and
    // source.
    EXPECT_EQ(qFromLittleEndian<int32_t>(r), 1);
    EXPECT_EQ(qFromLittleEndian<int32_t>(r + 4), 12);
    EXPECT_EQ(r[8], 1);
    // Byte 9 is the length of the coefficient's text, which starts at byte 10.
    EXPECT_EQ(QByteArray(r + 10, r[9]), "4");
    // Twenty bytes further is case 2 of the same column, which received the "5" committed by the
    // click.
    EXPECT_EQ(QByteArray(r + 20 + 10, r[20 + 9]), "5");
    // Record 7: case 3 of the second column, left out.
    EXPECT_EQ((fichier.constData() + 16 + 6 * 20)[8], 0);
}

TEST_F(CoefficientsTest, UneSeuleColonneCompteeNEnregistreAucunCas)
{
    // Columns 2 and 3 become averages: column 0 alone is counted.
    TGrilleTableau& T = *TableauOuvert;
    T.SetCoefficient(0, 2, "M", false);
    T.SetCoefficient(0, 3, "M", false);
    ListeCalculMoy.clear();
    // The window is already open, so its show handler is called by hand to count the columns and
    // cases again. The settings were emptied just before, or those of the three-column table would
    // still be there.
    options->FormShow();
    options->pcOptions->setCurrentWidget(options->tsCoefficients);
    // A case needs at least two marks, so a single counted column yields none.
    ASSERT_EQ(NombreColonnesCalcul, 1);
    ASSERT_EQ(NombreCasCalcul, 0);
    EXPECT_EQ(options->grCoeff->Cells(0, 1), "");

    QTest::mouseClick(options->btnEnregistrer, Qt::LeftButton);
    ASSERT_EQ(messages->Textes(), QStringList{"Toutes les modifications ont été enregsitrées."});
    const QByteArray fichier = dossier.lire("Notes/Doss2/calcul.5");
    // No case means no record: the header stands alone, and still gives 0 cases and 1 column.
    ASSERT_EQ(fichier.size(), 16);
    EXPECT_EQ(qFromLittleEndian<int32_t>(fichier.constData()), 0);
    EXPECT_EQ(qFromLittleEndian<int32_t>(fichier.constData() + 4), 1);
    EXPECT_TRUE(ListeCalculMoy.empty());
}

TEST_F(CoefficientsTest, LaPageLitLesReglagesDansNImporteQuelOrdre)
{
    // The settings as a file may hold them: last case first, and a second
    // setting of case 1 after the one that counts.
    ASSERT_FALSE(ListeCalculMoy.empty());
    // Copied before the list is reversed, because the front element is a different setting
    // afterwards.
    const TCalculMoy premier = *ListeCalculMoy.front();
    std::reverse(ListeCalculMoy.begin(), ListeCalculMoy.end());
    // Same case and same source as the original, but inactive and with "9". It comes later in the
    // list, and the first match is the one that counts, so the cell must still show "2".
    ListeCalculMoy.push_back(std::make_shared<TCalculMoy>(premier.NumeroCas, premier.IdTableau, false, "9"));
    options->RemplirTableauCoefficients(*TableauOuvert);
    TGrilleString& g = *options->grCoeff;
    QStringList colonnes;
    for (int k = 0; k < 3; ++k) {
        QString texte;
        for (int r = 1; r <= 4; ++r)
            texte += g.Cells(2 * k, r) == "oui" ? '1' : g.Cells(2 * k, r) == "non" ? '0' : '?';
        colonnes << texte;
    }
    // Same pattern as with the settings in their default order: each one is placed by its case and
    // source numbers, not by its position.
    EXPECT_EQ(colonnes, (QStringList{"1110", "1101", "1011"}));
    EXPECT_EQ(g.Cells(1, 1), "2");
    EXPECT_NE(g.GetBitmapCellule(5, 2), nullptr);
    EXPECT_EQ(g.GetBitmapCellule(3, 2), nullptr);

    // Shown again with every case turned over: no cell keeps the look it
    // had.
    for (const auto& reglage : ListeCalculMoy)
        reglage->Actif = !reglage->Actif;
    options->RemplirTableauCoefficients(*TableauOuvert);
    // Black unless said otherwise, and centred.
    const auto couleurTexte = [&g](int Col, int Row) {
        char align = 0, alignBitmap = 0;
        TColor fond = 0, texte = 0;
        uint8_t contour = 0;
        const TBitmap* image = nullptr;
        // Returns the whole format through its reference arguments; only the alignment and the
        // text colour are used here.
        g.LireFormatCellule(Col, Row, align, fond, texte, contour, alignBitmap, image);
        EXPECT_EQ(align, 'c') << Col << " " << Row;
        return texte;
    };
    // The reversal also made the added "9" setting active. The cell still reads "non", so the
    // first setting of the case decides here too.
    EXPECT_EQ(g.Cells(0, 1), "non");
    EXPECT_EQ(couleurTexte(0, 1), cl::Black);
    EXPECT_NE(g.GetBitmapCellule(1, 1), nullptr);
    // Case 2 of the third column goes from "non" to "oui": its coefficient 3 appears, and the
    // bitmap of the previous display has to be removed.
    EXPECT_EQ(g.Cells(4, 2), "oui");
    EXPECT_NE(couleurTexte(4, 2), cl::Black);
    EXPECT_EQ(g.Cells(5, 2), "3");
    EXPECT_EQ(g.GetBitmapCellule(5, 2), nullptr);
    EXPECT_EQ(couleurTexte(5, 2), cl::Black);
}

TEST_F(CoefficientsTest, IdemPourDemandeConfirmation)
{
    // The answer must be queued before the click, since the question is asked while the click is
    // handled. After a No the export panel must stay hidden.
    messages->AjouterReponse(ReponseMessage::Non);
    QTest::mouseClick(options->btnIdemCoefficients, Qt::LeftButton);
    ASSERT_EQ(messages->Messages().size(), 1);
    EXPECT_TRUE(messages->Messages()[0].texte.startsWith("Vous allez exporter le tableau des coefficients"));
    EXPECT_FALSE(options->gexport->isVisible());
}

} // namespace
