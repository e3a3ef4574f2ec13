// The table window on a copy of the demonstration set: what the grids show
// against the document, the grids moving together, and the close road with
// its save question and in-use mark.
#include "commun/basetest.h"
#include "commun/jeudemo.h"
#include "commun/octets.h"
#include "tableauouverttest.h"
#include "commun/gardes.h"

#include "base/fichiermatieres.h"
#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/nomsdossiers.h"
#include "base/outils.h"
#include "base/reglesbase.h"
#include "base/servicesfenetres.h"
#include "base/synthclasses.h"
#include "platform/couleurs.h"
#include "platform/marqueutilisation.h"
#include "tables/fenetres/editassocie2.h"
#include "tables/fenetres/fmtableau.h"
#include "tables/fenetres/grillestring.h"
#include "tables/grilletableau.h"
#include "tables/saisienotes.h"
#include "tables/tableauxpartages.h"
#include "tables/vuetableau.h"

#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace qv;

namespace {

// The write bits as the disk has them: root ignores them, so the mark is
// read from the mode itself.
bool SansBitsEcriture(const QString& Chemin)
{
    // The struct keyword is needed because stat is also the name of the function called on the
    // next line.
    struct stat s {};
    // A file that cannot be examined counts as not marked, so a false result alone does not prove
    // that the file exists.
    if (::stat(QFile::encodeName(Chemin).constData(), &s) != 0)
        return false;
    // Owner, group and others must all lack the write bit: mode 0444 gives true, 0644 gives false.
    return (s.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Opens a table of the demonstration set in a real window and keeps what the closing tests need
// afterwards: the guarded pointer that becomes null when the window frees itself, and the path the
// table was loaded from.
class FenetreTableau : public qvtest::JeuDemoTableauxTest
{
protected:
    // The window goes before the base fixture is torn down. The pointer is already null when a
    // test closed the window and delivered its deferred deletion, hence the check.
    void TearDown() override
    {
        if (fenetre)
            delete fenetre.data();
        JeuDemoTableauxTest::TearDown();
    }

    // What the main window's open command does before it hands the table
    // to the window: load, mark in use, remember the folder and the entry.
    void Ouvrir(bool Synthese, bool Montrer = true)
    {
        // A fatal failure in here leaves Ouvrir but not the test that called it, which is why the
        // callers check fenetre right after.
        ASSERT_NO_FATAL_FAILURE(qvtest::ChargerPremierTableau(Synthese));
        // Copied because the tests still look at this file after the window has closed, or after
        // they have changed the document's own path.
        chemin = TableauOuvert->Chemin;
        fenetre = new TfmTableau;
        fenetre->resize(900, 560);
        bool ok = false;
        fenetre->AfficherTableau(ok);
        ASSERT_TRUE(ok);
        if (Montrer)
            fenetre->show();
        // Messages shown while opening are dropped, so a test counts only those of its own steps.
        messages->Vider();
    }

    QPointer<TfmTableau> fenetre;
    QString chemin;
    // These four globals are changed by the tests, for example by the closing matrix. The guards
    // take their values before the test body runs.
    qvtest::Garder<uint8_t> niveau_{NiveauAcces};
    qvtest::Garder<bool> verrou_{DossierVerrouille};
    qvtest::Garder<bool> modifie_{TableauModifie};
    qvtest::Garder<TFichierOptions> options_{Options};
};

// A cell as the window shows it: numbers rounded, other texts as stored.
QString TexteNoteAffiche(TGrilleTableau& T, const QString& Cellule)
{
    // A result above -1 means the text was read as a number. So "9.96" goes through the rounding
    // of FormaterNote while a text such as "X" comes back unchanged.
    const double v = ConvertirEnReel(Cellule);
    return v > -1 ? T.FormaterNote(v) : Cellule;
}

// What each grid shows is what the document holds for the period.
void VerifierGrilles(TfmTableau& W, TGrilleTableau& T)
{
    // Compares the grids with the document for the current period. The document's cells are the
    // reference, so this can be called again after a change of period or of table type. The grids
    // do not share an origin: grBas has a label column and grMoy a title row, hence the + 1 on
    // their indexes.
    const int p = T.GetPeriodeCourante();
    const int n = T.GetNombreColonnes(p, true);
    const int m = Options.NombreMaxColonnes;
    ASSERT_GT(n, 0);
    const auto titres = TitresHautGauche(T.GetTypeTableau());
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(W.grHautGauche->Cells(0, r), titres[static_cast<size_t>(r)]);
    // There is one more tab than the value of GetNombrePeriodes, since the last tab is the year. A
    // tab's index is the period's index.
    EXPECT_EQ(W.TabSet1->count(), T.GetNombrePeriodes() + 1);
    EXPECT_EQ(W.TabSet1->currentIndex(), p);
    EXPECT_EQ(W.TabSet1->tabText(0), T.GetNomPeriode(0));
    EXPECT_EQ(W.windowTitle(), T.GetLibelleTableau());
    EXPECT_EQ(W.LabelNbCol->text(), QString::number(n) + " colonne(s)");
    EXPECT_EQ(W.LabelNbEleves->text(), QString::number(T.GetNombreLignesEleves()) + " élèves");
    for (int c = 0; c < n; ++c) {
        EXPECT_EQ(W.grtitres->Cells(c, 0), QString::number(c + 1));
        EXPECT_EQ(W.grtitres->Cells(c, 1), T.GetTitreColonne(p, c, false));
        EXPECT_EQ(W.grtitres->Cells(c, 3), T.GetCoefficient(p, c));
        const double moy = ConvertirEnReel(T.GetMoyenneColonne(p, c));
        // A column whose average is not a number is left out of this comparison.
        if (moy > -1) {
            EXPECT_EQ(W.grBas->Cells(c + 1, 0), T.FormaterNote(moy)) << c;
        }
        EXPECT_EQ(W.grBas->Cells(c + 1, 3), T.GetNombreNotes(p, c));
        // Row 11 is the first threshold row and holds Seuils[1]. The rows go on to row 16,
        // labelled "Seuil E" in column 0.
        EXPECT_EQ(W.grBas->Cells(c + 1, 11), QString::number(T.Seuils[1]));
    }
    EXPECT_EQ(W.grBas->Cells(0, 0), QStringLiteral("Moyennes"));
    EXPECT_EQ(W.grBas->Cells(0, 16), QStringLiteral("Seuil E"));
    EXPECT_EQ(W.grMoy->Cells(1, 0), QStringLiteral("Moy."));
    std::vector<QString> moyennes;
    for (int r = 0; r < T.GetNombreLignesEleves(); ++r) {
        SCOPED_TRACE(r);
        // The names grid is checked through the student's id, not through the position in
        // ListeEleves, which may differ from the order of the table's rows.
        const auto eleve = ChercherParId(ListeEleves, T.GetIdEleve(r));
        ASSERT_TRUE(eleve);
        EXPECT_EQ(W.grNoms->Cells(0, r), QString(eleve->Nom));
        EXPECT_EQ(W.grNoms->Cells(3, r), QString::number(eleve->Id));
        for (int c = 0; c < n; ++c) {
            const QString cellule = T.GetCellule(TGrilleTableau::ColonneGrille(p, c), TGrilleTableau::LigneEleves + r);
            const double v = ConvertirEnReel(cellule);
            EXPECT_EQ(W.grNotes->Cells(c, r), v > -1 ? T.FormaterNote(v) : cellule);
        }
        // Column m, just after the last possible mark column, holds the appreciation whatever
        // number of columns the period uses.
        EXPECT_EQ(W.grNotes->Cells(m, r), T.GetAppreciation(p, r));
        const double moyenne = ConvertirEnReel(T.GetMoyenneEleve(p, r));
        ASSERT_GT(moyenne, -1);
        // The average shown is capped at 20, so a computed 20.4 must appear as 20. Row r + 1 skips
        // the title row of grMoy.
        EXPECT_EQ(W.grMoy->Cells(1, r + 1), T.FormaterNote(std::min(moyenne, 20.0)));
        moyennes.push_back(W.grMoy->Cells(1, r + 1));
    }
    // With the ranks switched off the check ends here, so the overall average further down is not
    // compared either.
    if (!T.AfficherRangs)
        return;
    // The ranks are worked out from the texts collected above, that is from the averages as shown,
    // after rounding and capping.
    const std::vector<QString> rangs = RangsAffiches(moyennes);
    for (int r = 0; r < T.GetNombreLignesEleves(); ++r) {
        EXPECT_EQ(W.grMoy->Cells(0, r + 1), rangs[static_cast<size_t>(r)]);
        EXPECT_EQ(T.GetRang(p, r), rangs[static_cast<size_t>(r)]);
    }
    // The general average is stored one column beyond the appreciation, at m + 1.
    const double generale = ConvertirEnReel(T.GetMoyenneColonne(p, m + 1));
    ASSERT_GT(generale, -1);
    EXPECT_EQ(W.grMoyG->Cells(0, 0), T.FormaterNote(generale));
}

TEST_F(FenetreTableau, UnTableauDeProfesseurMontreLeDocument)
{
    Ouvrir(false);
    ASSERT_TRUE(fenetre);
    EXPECT_EQ(fenetre->objectName(), QStringLiteral("fmTableau"));
    // The window registers itself in the global fmTableau, and the closing matrix checks that this
    // pointer is null again afterwards.
    EXPECT_EQ(fmTableau.data(), fenetre.data());
    EXPECT_EQ(TableauOuvert->GetTypeTableau(), TypeTableau::Professeur);
    VerifierGrilles(*fenetre, *TableauOuvert);
    EXPECT_EQ(fenetre->TabSet1->tabText(fenetre->TabSet1->count() - 1), QStringLiteral("Année"));
    // The view switches off the commands the grid handlers decide again.
    EXPECT_FALSE(ServicesFenetres().CommandeActive("tbSousMat"));
    EXPECT_FALSE(ServicesFenetres().CommandeActive("mnPasImprMat"));
    EXPECT_TRUE(ServicesFenetres().CommandeActive("tbAppreciations"));
    EXPECT_FALSE(ServicesFenetres().CommandeActive("tbNimpr"));
    EXPECT_FALSE(fenetre->TitresEditables);
    EXPECT_FALSE(fenetre->grNotes->Options() & goEditing);

    // Another period through the tabs.
    fenetre->TabSet1->setCurrentIndex(1);
    // Changing the tab is enough: the document's current period follows, without a call from the
    // test.
    EXPECT_EQ(TableauOuvert->GetPeriodeCourante(), 1);
    VerifierGrilles(*fenetre, *TableauOuvert);
    // When this variable is set, a picture of the window is saved for viewing. It decides nothing
    // in the test result.
    if (qEnvironmentVariableIsSet("QV_CAPTURE"))
        fenetre->grab().save(qEnvironmentVariable("QV_CAPTURE") + "_fmtableau_professeur.png");
}

TEST_F(FenetreTableau, UneSyntheseDeClasseMontreLeDocument)
{
    Ouvrir(true);
    ASSERT_TRUE(fenetre);
    EXPECT_EQ(TableauOuvert->GetTypeTableau(), TypeTableau::SyntheseClasse);
    VerifierGrilles(*fenetre, *TableauOuvert);
    EXPECT_TRUE(ServicesFenetres().CommandeActive("tbNimpr"));
    // Called directly, so the help context is set without depending on the platform to activate
    // the window.
    fenetre->FormActivate();
    EXPECT_EQ(ServicesFenetres().ContexteAideCourant(), 137);
    if (qEnvironmentVariableIsSet("QV_CAPTURE"))
        fenetre->grab().save(qEnvironmentVariable("QV_CAPTURE") + "_fmtableau_synthese.png");
    // Nothing is checked at this small size; it only serves the optional picture below.
    fenetre->resize(738, 415);
    if (qEnvironmentVariableIsSet("QV_CAPTURE"))
        fenetre->grab().save(qEnvironmentVariable("QV_CAPTURE") + "_fmtableau_synthese_petite.png");
}

TEST_F(FenetreTableau, OuvrirUneSyntheseLaMetAJourDeSesTableauxLies)
{
    // The synthesis on disk lost its first student's marks of the first
    // subject; its teacher's table still holds them.
    {
        // The inner block closes this second copy of the synthesis before the window opens the
        // same file.
        const auto& synth = ListeSynth.front();
        const int32_t idDossier = GetIdDossierSyntheseClasse(ListeSynth, synth->ClasseId);
        ListeBase<TListTableaux> liste;
        ASSERT_TRUE(LireFichierListeTableaux(liste, true, idDossier));
        TGrilleTableau ancienne;
        ASSERT_TRUE(ancienne.Ouvrir(GetNomDossierSynthese(idDossier), liste.front()->Nom, true, CheminBase,
                                    true));
        // The first student's mark in the first column is emptied for periods 0 and 1, then saved,
        // so the file on disk really lags behind the teacher's table.
        for (int p = 0; p < 2; ++p)
            ancienne.SetCellule(TGrilleTableau::ColonneGrille(p, 0), TGrilleTableau::LigneEleves, QString());
        ASSERT_TRUE(ancienne.Enregistrer());
    }
    Ouvrir(true);
    ASSERT_TRUE(fenetre);
    TGrilleTableau& T = *TableauOuvert;
    TGrilleTableau professeur;
    ASSERT_TRUE(professeur.Ouvrir(T.GetNomDossierLien(0, 0), T.GetNomTableauLien(0, 0), true, CheminBase,
                                  false));
    // The student's row in the teacher's table may differ from the one in the synthesis, so it is
    // searched by id; a negative result means the student is not there.
    const int f = professeur.ChercherLigneEleve(T.GetIdEleve(0));
    ASSERT_GE(f, 0);
    // A subject's mark in the synthesis is the student's average in the linked teacher's table for
    // the same period.
    for (int p = 0; p < 2; ++p)
        EXPECT_EQ(T.GetNote(p, 0, 0), professeur.GetMoyenneEleve(p, f)) << p;
    EXPECT_FALSE(fenetre->grNotes->Cells(0, 0).isEmpty());
    // The update made on opening must not count as a change by the user, otherwise closing would
    // ask whether to save.
    EXPECT_FALSE(TableauModifie);
}

TEST_F(FenetreTableau, UneSyntheseDExamenEtUnRecapitulatifOntLeursTitres)
{
    Ouvrir(true);
    ASSERT_TRUE(fenetre);
    // The class synthesis is turned into the two other types in memory, and AfficherTableau is
    // called again on the same window.
    for (TypeTableau type : {TypeTableau::SyntheseExamen, TypeTableau::Recapitulatif}) {
        TableauOuvert->SetTypeTableau(type);
        bool ok = false;
        fenetre->AfficherTableau(ok);
        const auto titres = TitresHautGauche(type);
        EXPECT_EQ(fenetre->grHautGauche->Cells(0, 0), titres[0]);
        // The last tab takes its name from the table type: an exam synthesis shows "Contrôle
        // continu" where the recapitulative table keeps "Année".
        EXPECT_EQ(fenetre->TabSet1->tabText(fenetre->TabSet1->count() - 1),
                  type == TypeTableau::SyntheseExamen ? QStringLiteral("Contrôle continu") : QStringLiteral("Année"));
        if (type == TypeTableau::Recapitulatif) {
            EXPECT_EQ(fenetre->LblTitresFiges->text(), QStringLiteral("Tableau récapitulatif"));
            EXPECT_FALSE(ServicesFenetres().CommandeActive("tbAppreciations"));
        }
    }
}

TEST_F(FenetreTableau, UnePeriodeVerrouilleeEtLesElevesMasques)
{
    Ouvrir(false);
    ASSERT_TRUE(fenetre);
    TGrilleTableau& T = *TableauOuvert;
    const int p = T.GetPeriodeCourante();
    const int m = Options.NombreMaxColonnes;
    struct Cas
    {
        const char* verrou;
        bool saisie;
    };
    // Both lock values show the title "Période verrouillée" and the special colour. They differ in
    // the image: "1" forbids entry and shows imgverCla, "2" leaves entry open and shows imgVer.
    for (const Cas c : {Cas{"1", false}, Cas{"2", true}}) {
        // The lock of a period is in row 6 of its own block, m + 5 columns after the block's
        // start.
        T.SetCellule(TGrilleTableau::DebutBloc(p) + m + 5, 6, QString::fromLatin1(c.verrou));
        fenetre->AfficherPeriode();
        EXPECT_TRUE(fenetre->LblTitresFiges->isVisible());
        EXPECT_EQ(fenetre->LblTitresFiges->text(), QStringLiteral("Période verrouillée"));
        EXPECT_EQ(fenetre->imgVer->isVisible(), c.saisie);
        EXPECT_EQ(fenetre->imgverCla->isVisible(), !c.saisie);
        EXPECT_EQ(fenetre->grNotes->Color(), Options.CouleurColonneSpeciale());
    }
    // The lock is emptied first, so that the next display also proves the locked title disappears.
    T.SetCellule(TGrilleTableau::DebutBloc(p) + m + 5, 6, QString());
    // A student shown apart, hidden by the table's option in every grid.
    fenetre->grNoms->SetCells(4, 1, QStringLiteral("SUPPR"));
    // The "SUPPR" text was written to the grid and not to the document, so AfficherPeriode has to
    // read it from column 4 of the names grid.
    T.MasquerElevesSupprimes = true;
    fenetre->AfficherPeriode();
    EXPECT_FALSE(fenetre->LblTitresFiges->isVisible());
    // A hidden student keeps its row with a height of 0, so row indexes still match between the
    // grids. In grMoy the same student is row 2 because of the title row.
    EXPECT_EQ(fenetre->grNoms->RowHeights(1), 0);
    EXPECT_EQ(fenetre->grNotes->RowHeights(1), 0);
    EXPECT_EQ(fenetre->grMoy->RowHeights(2), 0);
    EXPECT_GT(fenetre->grNotes->RowHeights(0), 0);
}

TEST_F(FenetreTableau, LesLignesSansEleveEtLeursAvis)
{
    Ouvrir(false);
    ASSERT_TRUE(fenetre);
    TGrilleTableau& T = *TableauOuvert;
    // Row 0 gets the id "-1" and row 1 the id "0". The first is shown as plus signs in column 0,
    // the second as asterisks in column 1, and the normal third row shows neither.
    T.SetCellule(0, TGrilleTableau::LigneEleves, QStringLiteral("-1"));
    T.SetCellule(0, TGrilleTableau::LigneEleves + 1, QStringLiteral("0"));
    bool ok = false;
    fenetre->AfficherTableau(ok);
    EXPECT_EQ(fenetre->grNoms->Cells(0, 0), QStringLiteral("+++++"));
    EXPECT_EQ(fenetre->grNoms->Cells(1, 1), QStringLiteral("*****"));
    EXPECT_FALSE(fenetre->grNoms->Cells(0, 2).isEmpty());
    EXPECT_NE(fenetre->grNoms->Cells(0, 2), QStringLiteral("*****"));
    // The messages are joined so that the two notices are found whatever their order or number.
    const QString textes = messages->Textes().join('\n');
    EXPECT_TRUE(textes.contains(QStringLiteral("Les lignes qui les concernaient ont été supprimées.")));
    EXPECT_TRUE(textes.contains(QStringLiteral("Ils sont désormais affichés d'une couleur différente.")));
    EXPECT_FALSE(TableauModifie);
}

TEST_F(FenetreTableau, EnModeUniversiteLaSyntheseFiltreSaColonneValidee)
{
    qvtest::Garder<bool> universite(ModeUniversite);
    ASSERT_NO_FATAL_FAILURE(qvtest::ChargerPremierTableau(true));
    TGrilleTableau& T = *TableauOuvert;
    // Subject 900 is added to the loaded list and then named in row 0 of column 1, so that the
    // table has a validated column for the window to find.
    ListeMatieres.push_back(std::make_shared<TMatiere>(900, "Validé", std::array<QString, 5>{}, "Période validée", 0,
                                                       16, 1, 0, "Période validée"));
    const int n = T.GetNombreColonnes(0, true);
    ASSERT_GT(n, 1);
    T.SetCellule(TGrilleTableau::ColonneGrille(0, 1), 0, "900");
    // The same document is opened with the mode off, then on: ColonneValidee must be -1 at first,
    // then 1, the column that received subject 900.
    for (const bool mode : {false, true}) {
        ModeUniversite = mode;
        fenetre = new TfmTableau;
        bool ok = false;
        fenetre->AfficherTableau(ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(fenetre->ColonneValidee, mode ? 1 : -1);
        // The flag is cleared before the window is deleted so that one round leaves nothing to the
        // next. Deleting it also makes the QPointer null.
        TableauModifie = false;
        delete fenetre.data();
    }
}

TEST_F(FenetreTableau, LesEditeursDEnTeteSeRemplissentSeFermentEtRestentFermes)
{
    Ouvrir(false);
    ASSERT_TRUE(fenetre);
    TGrilleTableau& T = *TableauOuvert;

    // The choice list: subjects by code, teachers by name, each on the
    // colour of its subject.
    fenetre->RemplirChoixInfo(1);
    ASSERT_EQ(fenetre->sgrChoixInfo->RowCount(), static_cast<int>(ListeMatieres.size()));
    // Neighbouring rows are compared, which is enough to prove the whole list sorted; equal codes
    // are accepted.
    for (int r = 1; r < fenetre->sgrChoixInfo->RowCount(); ++r)
        EXPECT_LE(ComparerSansAccents(fenetre->sgrChoixInfo->Cells(0, r - 1), fenetre->sgrChoixInfo->Cells(0, r)), 0);
    const auto matiere = ListeMatieres.front();
    bool trouve = false;
    for (int r = 0; r < fenetre->sgrChoixInfo->RowCount(); ++r) {
        if (fenetre->sgrChoixInfo->Cells(0, r) != matiere->Code)
            continue;
        // Without this flag the test would pass even if the subject's code were missing from the
        // list and the colour were never compared.
        trouve = true;
        char align = 0, alignImage = 0;
        TColor fond = 0, fonte = 0;
        uint8_t contour = 0;
        const TBitmap* image = nullptr;
        fenetre->sgrChoixInfo->LireFormatCellule(0, r, align, fond, fonte, contour, alignImage, image);
        EXPECT_EQ(fond, GetCouleurMatiere(matiere->Id, fenetre->sgrChoixInfo->Color()));
    }
    EXPECT_TRUE(trouve);
    fenetre->RemplirChoixInfo(2);
    ASSERT_EQ(fenetre->sgrChoixInfo->RowCount(), static_cast<int>(ListeProfesseurs.size()));
    QStringList professeurs;
    for (int r = 0; r < fenetre->sgrChoixInfo->RowCount(); ++r)
        professeurs << fenetre->sgrChoixInfo->Cells(0, r);
    const auto& premier = ListeProfesseurs.front();
    // Name and first name are joined by three spaces, and the text must match exactly.
    EXPECT_TRUE(professeurs.contains(premier->Nom + "   " + premier->Prenom));

    // Escape in the date picker cancels: the editors close and the header
    // keeps its date.
    const int c = 0;
    const QString date = T.GetSousTitreColonne(T.GetPeriodeCourante(), c);
    // ColonneTitre and LigneTitre tell the window which header cell its editors belong to; row 2
    // is the date row. The editors are shown by hand below, since the test only needs them open.
    fenetre->ColonneTitre = c;
    fenetre->LigneTitre = 2;
    fenetre->dtpDate->show();
    fenetre->sgrChoixInfo->show();
    QTest::keyClick(fenetre->dtpDate, Qt::Key_Escape);
    EXPECT_FALSE(fenetre->dtpDate->isVisible());
    EXPECT_FALSE(fenetre->sgrChoixInfo->isVisible());
    EXPECT_EQ(T.GetSousTitreColonne(T.GetPeriodeCourante(), c), date);

    // Choosing another header cell hides the choice list, and the date
    // picker unless it edits the date row of a teacher table.
    fenetre->LigneTitre = 1;
    fenetre->dtpDate->show();
    fenetre->sgrChoixInfo->show();
    bool permis = false;
    // permis starts false, so the handler itself must grant the selection.
    fenetre->grtitresSelectCell(1, 1, permis);
    EXPECT_TRUE(permis);
    EXPECT_FALSE(fenetre->sgrChoixInfo->isVisible());
    EXPECT_FALSE(fenetre->dtpDate->isVisible());

    // A double click on a header, or Enter on it, opens nothing.
    fenetre->TitresEditables = true;
    // Header editing is allowed and a header row selected, so the editors staying hidden cannot be
    // explained by a disabled grid.
    fenetre->grtitres->SetRow(1);
    QTest::keyClick(fenetre->grtitres, Qt::Key_Return);
    fenetre->grtitresDblClick();
    EXPECT_FALSE(fenetre->edTitre->isVisible());
    EXPECT_FALSE(fenetre->dtpDate->isVisible());
    EXPECT_FALSE(fenetre->sgrChoixInfo->isVisible());
    EXPECT_FALSE(TableauModifie);
}

TEST_F(FenetreTableau, LaColonneGeneraleArronditSesMoyennesEtLesOngletsGrisentLesPeriodesVerrouillees)
{
    Ouvrir(false);
    ASSERT_TRUE(fenetre);
    TGrilleTableau& T = *TableauOuvert;
    // One cell of the overall column painted on an image.
    auto peindre = [&](int Ligne, const QString& Texte) {
        // The text goes into the grid and the drawing handler paints that cell on a fresh white
        // image. Two texts drawn alike give equal images, which lets the test see rounding that is
        // applied only while painting.
        fenetre->grMoyG->SetCells(0, Ligne, Texte);
        QImage image(120, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter peintre(&image);
        TGrilleString::Canevas canevas(peintre);
        fenetre->grMoyGDrawCell(canevas, 0, Ligne, RectCellule{0, 0, 110, 16}, TGridDrawState{0});
        return image;
    };
    const QString brut = QStringLiteral("12.3456789");
    // In rows 0, 1, 2 and 4 the raw 12.3456789 must give the same picture as its rounded form.
    for (const int ligne : {0, 1, 2, 4})
        EXPECT_EQ(peindre(ligne, brut), peindre(ligne, T.FormaterNote(12.3456789))) << ligne;
    // The number of marks is shown as stored.
    EXPECT_NE(peindre(3, brut), peindre(3, T.FormaterNote(12.3456789)));

    const int m = Options.NombreMaxColonnes;
    // Only period 1 is locked, so its tab must turn grey while tab 0 stays black.
    T.SetCellule(TGrilleTableau::DebutBloc(1) + m + 5, 6, QStringLiteral("1"));
    fenetre->AfficherPeriode();
    EXPECT_EQ(fenetre->TabSet1->tabTextColor(1), QColor(0xAA, 0xAA, 0xAA));
    EXPECT_EQ(fenetre->TabSet1->tabTextColor(0), QColor(Qt::black));
    EXPECT_TRUE(fenetre->TabSet1->styleSheet().contains(VersQColor(Options.CouleursGrilles[11]).name()));
}

TEST_F(FenetreTableau, LAnneeDUneSyntheseMontreLeTexteAnnuelDeChaqueMatiere)
{
    Ouvrir(true);
    ASSERT_TRUE(fenetre);
    TGrilleTableau& T = *TableauOuvert;
    // The mark is put in period 0 alone, for the third student and second subject. The last check
    // finds it again in the year view.
    T.SetCellule(TGrilleTableau::ColonneGrille(0, 1), TGrilleTableau::LigneEleves + 2, QStringLiteral("X"));
    // Selects the plain year view, one row per student, rather than the detailed one.
    T.AnneeDetaillee = false;
    fenetre->TabSet1->setCurrentIndex(fenetre->TabSet1->count() - 1);
    fenetre->TabSet1Click();
    const int u = T.GetNombreColonnes(0, true);
    ASSERT_GT(u, 1);
    for (int s = 0; s < u; ++s)
        for (int e = 0; e < T.GetNombreLignesEleves(); ++e)
            ASSERT_EQ(fenetre->grNotes->Cells(s, e), TexteAnneeMatiere(T, s, e, true)) << s << ", " << e;
    EXPECT_EQ(fenetre->grNotes->Cells(1, 2), QStringLiteral("X"));
}

TEST_F(FenetreTableau, UnClicSurLaLigneCinqDeplaceNomsResultatsEtBarre)
{
    Ouvrir(false);
    ASSERT_TRUE(fenetre);
    // More than six students are needed so that row 5 exists and is not the last one.
    ASSERT_GT(TableauOuvert->GetNombreLignesEleves(), 6);
    TGrilleString& notes = *fenetre->grNotes;
    const RectCellule r = notes.CellRect(2, 5);
    ASSERT_GT(r.Largeur(), 0);
    // The position is relative to the viewport, 5 pixels inside the cell so that the click does
    // not land on a grid line.
    QTest::mouseClick(notes.viewport(), Qt::LeftButton, {}, QPoint(r.Left + 5, r.Top + 5));
    EXPECT_EQ(notes.Row(), 5);
    EXPECT_EQ(fenetre->grNoms->Row(), 5);
    // The same student is one row lower in grMoy, and the same column one further right in grBas,
    // because of their title row and label column.
    EXPECT_EQ(fenetre->grMoy->Row(), 6);
    EXPECT_EQ(fenetre->ScrollBar1->value(), 5);
    EXPECT_EQ(fenetre->grtitres->Col(), 2);
    EXPECT_EQ(fenetre->grBas->Col(), 3);
    EXPECT_EQ(fenetre->sbNotes->value(), 2);

    // The bar moves the rows and the grids scroll together.
    fenetre->ScrollBar1->setValue(TableauOuvert->GetNombreLignesEleves() - 1);
    EXPECT_EQ(notes.Row(), TableauOuvert->GetNombreLignesEleves() - 1);
    EXPECT_EQ(fenetre->grNoms->TopRow(), notes.TopRow());
    EXPECT_EQ(fenetre->grMoy->TopRow(), notes.TopRow() + 1);
    // Scrolling is tested in the other direction here: the names grid leads and the marks grid
    // follows.
    fenetre->grNoms->SetTopRow(2);
    EXPECT_EQ(notes.TopRow(), 2);
    EXPECT_EQ(fenetre->grMoy->TopRow(), 3);
    // The keyboard moves the others as a click does.
    notes.setFocus();
    QTest::keyClick(&notes, Qt::Key_Up);
    EXPECT_EQ(fenetre->grNoms->Row(), notes.Row());
    EXPECT_EQ(fenetre->grMoy->Row(), notes.Row() + 1);
    // The horizontal bar may not be able to bring column 9 to the left edge, so the test compares
    // the grids with each other instead of expecting a fixed column.
    fenetre->sbNotes->setValue(9);
    EXPECT_EQ(fenetre->grtitres->LeftCol(), notes.LeftCol());
    EXPECT_EQ(fenetre->grBas->LeftCol(), notes.LeftCol() + 1);
}

TEST_F(FenetreTableau, LaVueAnneeDetailleeDonneNPlusUnLignesParEleve)
{
    Ouvrir(true);
    ASSERT_TRUE(fenetre);
    TGrilleTableau& T = *TableauOuvert;
    T.AnneeDetaillee = true;
    fenetre->TabSet1->setCurrentIndex(T.GetNombrePeriodes());
    ASSERT_TRUE(fenetre->VueAnneeDetaillee);
    const int K = T.GetNombrePeriodesNormales() + 1;
    EXPECT_EQ(fenetre->LignesParEleve(), K);
    EXPECT_EQ(fenetre->grNotes->RowCount(), T.GetNombreLignesEleves() * K);
    fenetre->grNotes->SetRow(2 * K + 1);
    fenetre->grNotesClick();
    EXPECT_EQ(fenetre->grNoms->Row(), 2);
    EXPECT_EQ(fenetre->grMoy->Row(), 2 * K + 2);
    // The student's year row shows the year's mark.
    const int c = 0;
    const QString annee = T.GetCellule(TGrilleTableau::ColonneGrille(T.GetNombrePeriodes(), c), TGrilleTableau::LigneEleves + 2);
    const double v = ConvertirEnReel(annee);
    // The year's line is the student's last one: 2 * K + K - 1, so 11 when K is 4.
    EXPECT_EQ(fenetre->grNotes->Cells(c, 2 * K + K - 1), v > -1 ? T.FormaterNote(v) : annee);
    // Each period's average on its own line, the year's on the last one,
    // and the bar covers every line.
    const int nn = K - 1;
    const int np = T.GetNombrePeriodes();
    for (int k = 0; k < nn; ++k)
        EXPECT_EQ(fenetre->grMoy->Cells(1, LigneAnneeDetaillee(2, nn, k) + 1),
                  TexteNoteAffiche(T, T.GetMoyenneEleve(k, 2)));
    EXPECT_EQ(fenetre->grMoy->Cells(1, LigneAnneeDetaillee(2, nn, nn) + 1),
              TexteNoteAffiche(T, T.GetMoyenneEleve(np, 2)));
    EXPECT_EQ(fenetre->ScrollBar1->maximum(), fenetre->grNotes->RowCount() - 1);
    // A name spans the K lines of its student and the nn grid lines between them: with K at 4,
    // four row heights plus 3 pixels.
    EXPECT_EQ(fenetre->grNoms->DefaultRowHeight(), K * fenetre->grNotes->DefaultRowHeight() + nn);
    if (T.AfficherRangs) {
        EXPECT_EQ(fenetre->grMoy->Cells(0, LigneAnneeDetaillee(2, nn, nn) + 1), T.GetRang(np, 2));
    }
    // Back to a period, the names take their own height again.
    fenetre->TabSet1->setCurrentIndex(0);
    EXPECT_EQ(fenetre->grNoms->DefaultRowHeight(), fenetre->grNotes->DefaultRowHeight());
}

// ---- Mark entry, the window's averages and the year views ----------------------

// The first student row of the period with a name; -1 when none.
int PremiereLigneEleve(TfmTableau& W, TGrilleTableau& T)
{
    // A row counts when its name is not empty and its id is not "-1", the value used for a student
    // who is no longer there.
    for (int r = 0; r < T.GetNombreLignesEleves(); ++r)
        if (!W.grNoms->Cells(0, r).isEmpty() && T.GetCellule(0, TGrilleTableau::LigneEleves + r) != "-1")
            return r;
    return -1;
}

void Valider(TfmTableau& W, int c, int r, const QString& Texte)
{
    // Acts out an entry in the marks grid: the text is put in the cell, the entry state and its
    // position are set as pending, then the window's own commit runs. A successful commit brings
    // SaisieEnCours back to 0, as checked further down.
    W.grNotes->SetCells(c, r, Texte);
    W.SaisieEnCours = 3;
    W.ColonneSaisie = c;
    W.LigneSaisie = r;
    W.ValiderSaisieEnCours(W.SaisieEnCours, W.ColonneSaisie, W.LigneSaisie);
}

// The period's first column, and a copy of the document's cell text.
QString CelluleNote(TGrilleTableau& T, int p, int c, int r)
{
    return T.GetCellule(TGrilleTableau::ColonneGrille(p, c), TGrilleTableau::LigneEleves + r);
}

TEST_F(FenetreTableau, UneNoteValideeMetAJourMoyenneRangEtStatistiques)
{
    Ouvrir(false);
    ASSERT_TRUE(fenetre);
    TGrilleTableau& T = *TableauOuvert;
    fenetre->TabSet1->setCurrentIndex(0);
    ASSERT_EQ(T.GetPeriodeCourante(), 0);
    ASSERT_FALSE(T.PeriodeVerrouilleeSaisie(0));
    const int r = PremiereLigneEleve(*fenetre, T);
    ASSERT_GE(r, 0);
    // The column is now marked out of 10, so 12.5 is over the limit while 9.96 is allowed.
    T.SetCoefficient(0, 0, "/10", false);
    fenetre->AfficherPeriode();
    // Kept to prove that the commit changes the average shown, not just that it agrees with the
    // document.
    const QString moyenneAvant = fenetre->grMoy->Cells(1, r + 1);

    // Beyond the maximum: flagged, kept out of the averages.
    Valider(*fenetre, 0, r, "12,5");
    EXPECT_EQ(CelluleNote(T, 0, 0, r), "12.5!!!");
    EXPECT_EQ(fenetre->grNotes->Cells(0, r), "12.5!!!");
    // Within it: stored with a point, shown rounded.
    Valider(*fenetre, 0, r, "9,96");
    // The document keeps 9.96 in full, with the comma turned into a point; rounding applies only
    // to the text in the grid.
    EXPECT_EQ(CelluleNote(T, 0, 0, r), "9.96");
    EXPECT_EQ(fenetre->grNotes->Cells(0, r), T.FormaterNote(9.96));
    EXPECT_TRUE(TableauModifie);
    EXPECT_EQ(fenetre->SaisieEnCours, 0);

    // The average shown is the document's, and it moved.
    const double moyenne = ConvertirEnReel(T.GetMoyenneEleve(0, r));
    ASSERT_GT(moyenne, -1);
    EXPECT_EQ(fenetre->grMoy->Cells(1, r + 1), T.FormaterNote(moyenne));
    EXPECT_NE(fenetre->grMoy->Cells(1, r + 1), moyenneAvant);
    TGrilleTableau copie;
    // A copy is computed again from its marks, so an average left stale by the commit would show
    // up as a difference.
    copie.Copier(T);
    copie.CalculerMoyenneEleve(r, 0);
    EXPECT_DOUBLE_EQ(ConvertirEnReel(copie.GetMoyenneEleve(0, r)), moyenne);
    // The rank among the averages shown.
    std::vector<QString> moyennes;
    for (int i = 0; i < T.GetNombreLignesEleves(); ++i)
        moyennes.push_back(fenetre->grMoy->Cells(1, i + 1));
    EXPECT_EQ(fenetre->grMoy->Cells(0, r + 1), RangsAffiches(moyennes)[static_cast<size_t>(r)]);
    // The column's statistics over the marks out of 10.
    double somme = 0, max = -1;
    int nombre = 0;
    for (int i = 0; i < T.GetNombreLignesEleves(); ++i) {
        // The statistics are computed here independently from the stored marks. Texts that are not
        // numbers and rows whose id is "-1" are left out of the sum, the maximum and the count.
        const double v = ConvertirEnReel(CelluleNote(T, 0, 0, i));
        if (v > -1 && T.GetCellule(0, TGrilleTableau::LigneEleves + i) != "-1") {
            somme += v;
            max = std::max(max, v);
            ++nombre;
        }
    }
    ASSERT_GT(nombre, 0);
    EXPECT_EQ(fenetre->grBas->Cells(1, 0), T.FormaterNote(somme / nombre));
    EXPECT_EQ(fenetre->grBas->Cells(1, 2), T.FormaterNote(max));
    EXPECT_EQ(fenetre->grBas->Cells(1, 3), QString::number(nombre));
    // The overall column follows the averages.
    double sommeMoyennes = 0;
    int nombreMoyennes = 0;
    for (int i = 0; i < T.GetNombreLignesEleves(); ++i) {
        const double v = ConvertirEnReel(T.GetMoyenneEleve(0, i));
        if (v > -1 && T.GetCellule(0, TGrilleTableau::LigneEleves + i) != "-1") {
            sommeMoyennes += v;
            ++nombreMoyennes;
        }
    }
    // The overall average is the mean of the students' unrounded averages, rounded once at the
    // end.
    EXPECT_EQ(fenetre->grMoyG->Cells(0, 0), T.FormaterNote(sommeMoyennes / nombreMoyennes));

    // A line without a name loses what is typed into it.
    const QString avant = CelluleNote(T, 0, 1, r);
    // Only the grid loses the name; the commit must then put the document's former mark back in
    // the cell instead of storing "15".
    fenetre->grNoms->SetCells(0, r, QString());
    Valider(*fenetre, 1, r, "15");
    EXPECT_EQ(CelluleNote(T, 0, 1, r), avant);
    EXPECT_EQ(fenetre->grNotes->Cells(1, r), TexteNoteAffiche(T, avant));
}

TEST_F(FenetreTableau, UnChangementDeCoefficientMarqueEtDemarqueLesNotesHorsLimites)
{
    Ouvrir(false);
    ASSERT_TRUE(fenetre);
    TGrilleTableau& T = *TableauOuvert;
    fenetre->TabSet1->setCurrentIndex(0);
    const int lignes = T.GetNombreLignesEleves();
    // A column holding a mark above 10.
    int c = -1;
    for (int k = 0; k < T.GetNombreColonnes(0, true) && c < 0; ++k) {
        if (T.GetCoefficient(0, k) == "M" || T.EstSousMatiere(k, 0) || T.EstMatierePrincipale(k, 0))
            continue;
        for (int r = 0; r < lignes; ++r)
            if (ConvertirEnReel(CelluleNote(T, 0, k, r)) > 10)
                c = k;
    }
    ASSERT_GE(c, 0);
    const QString ancien = T.GetCoefficient(0, c);
    // A mark with more decimals than the rounding keeps them.
    int r0 = 0;
    // Looks for a named student without a mark above 10; an empty cell will do, since it is filled
    // with 9.96 just after.
    while (r0 < lignes && (fenetre->grNoms->Cells(0, r0).isEmpty() || ConvertirEnReel(CelluleNote(T, 0, c, r0)) > 10))
        ++r0;
    ASSERT_LT(r0, lignes);
    T.SetCellule(TGrilleTableau::ColonneGrille(0, c), TGrilleTableau::LigneEleves + r0, "9.96");
    std::vector<QString> avant;
    // Commas become points in the expected texts, because the comparison below is made on texts
    // and not on numbers.
    for (int r = 0; r < lignes; ++r)
        avant.push_back(CelluleNote(T, 0, c, r).replace(',', '.'));

    fenetre->ModifierCoefficient(c, "/10");
    EXPECT_EQ(T.GetCoefficient(0, c), "/10");
    EXPECT_NE(fenetre->cursor().shape(), Qt::WaitCursor); // the hourglass is gone
    int marquees = 0;
    for (int r = 0; r < lignes; ++r) {
        const double v = ConvertirEnReel(avant[static_cast<size_t>(r)]);
        const bool nom = !fenetre->grNoms->Cells(0, r).isEmpty();
        // With "/10", a stored 12.5 becomes "12.5!!!" when the row has a name, while 9.96 stays as
        // it is. Rows without a name are not flagged.
        const QString attendu = nom && v > 10 ? avant[static_cast<size_t>(r)] + "!!!" : avant[static_cast<size_t>(r)];
        EXPECT_EQ(CelluleNote(T, 0, c, r), attendu) << r;
        marquees += attendu.endsWith("!!!") ? 1 : 0;
    }
    // Makes sure that at least one mark was really flagged, otherwise removing the flags would
    // prove nothing.
    EXPECT_GT(marquees, 0);

    // An empty former coefficient is passed as "1". Going back must remove the flags and give the
    // exact former texts, decimals included.
    fenetre->ModifierCoefficient(c, ancien.isEmpty() ? QStringLiteral("1") : ancien);
    for (int r = 0; r < lignes; ++r)
        EXPECT_EQ(CelluleNote(T, 0, c, r), avant[static_cast<size_t>(r)]) << r;
    EXPECT_TRUE(messages->Messages().isEmpty());
}

TEST_F(FenetreTableau, UnXDansUneSyntheseVautPourToutesLesPeriodesNormales)
{
    Ouvrir(true);
    ASSERT_TRUE(fenetre);
    TGrilleTableau& T = *TableauOuvert;
    fenetre->TabSet1->setCurrentIndex(0);
    ASSERT_FALSE(T.PeriodeVerrouilleeSaisie(0));
    const int r = PremiereLigneEleve(*fenetre, T);
    ASSERT_GE(r, 0);
    Valider(*fenetre, 0, r, "x");
    // The lower-case "x" was typed in period 0 alone, yet it is stored as "X" in each normal
    // period and in the year.
    for (int k = 0; k < T.GetNombrePeriodesNormales(); ++k)
        EXPECT_EQ(T.GetNote(k, 0, r), "X") << k;
    EXPECT_EQ(T.GetNote(T.GetNombrePeriodes(), 0, r), "X");
    EXPECT_EQ(fenetre->grNotes->Cells(0, r), "X");

    // An exam synthesis only takes "x" in the column titled "113".
    T.SetTypeTableau(TypeTableau::SyntheseExamen);
    fenetre->AfficherPeriode();
    T.SetCellule(TGrilleTableau::ColonneGrille(0, 1), TGrilleTableau::LigneEleves + r, "12");
    Valider(*fenetre, 1, r, "x");
    // The refused "x" leaves the 12 in place, and the user is told that the exam is compulsory.
    EXPECT_EQ(T.GetNote(0, 1, r), "12");
    ASSERT_FALSE(messages->Textes().isEmpty());
    EXPECT_TRUE(messages->Textes().front().startsWith("L'épreuve "));
    EXPECT_TRUE(messages->Textes().front().endsWith(" est obligatoire. Vous devez saisir une note ou un texte;"));
    // A changed mark clears the "fetched" state of the period.
    T.OptionsExamen[1] = false;
    Valider(*fenetre, 1, r, "ab");
    EXPECT_EQ(T.GetNote(0, 1, r), "AB");
    EXPECT_TRUE(T.OptionsExamen[1]);
    // Case depends on the text: "ab" was stored as "AB", while "abs" keeps its lower case.
    Valider(*fenetre, 1, r, "abs");
    EXPECT_EQ(T.GetNote(0, 1, r), "abs");
}

TEST_F(FenetreTableau, LaNoteLaPlusBasseNeutraliseeEtRetablie)
{
    Ouvrir(false);
    ASSERT_TRUE(fenetre);
    TGrilleTableau& T = *TableauOuvert;
    fenetre->TabSet1->setCurrentIndex(0);
    const int r = PremiereLigneEleve(*fenetre, T);
    ASSERT_GE(r, 0);
    // One student with 8 (coefficient 1), 14 (2) and 6 (out of 10).
    T.SetMarquesSousMatieres(0, QString(Options.NombreMaxColonnes, ' '));
    const int n = T.GetNombreColonnes(0, true);
    ASSERT_GE(n, 3);
    // The other columns are emptied for this student, so that the average depends on the three
    // known marks alone.
    for (int c = 3; c < n; ++c)
        T.SetCellule(TGrilleTableau::ColonneGrille(0, c), TGrilleTableau::LigneEleves + r, QString());
    const char* coefs[] = {"1", "2", "/10", "1"};
    const char* notes[] = {"8", "14", "6"};
    for (int c = 0; c < 4; ++c)
        T.SetCoefficient(0, c, coefs[c], false);
    for (int c = 0; c < 3; ++c)
        T.SetCellule(TGrilleTableau::ColonneGrille(0, c), TGrilleTableau::LigneEleves + r, notes[c]);
    fenetre->AfficherPeriode();
    std::vector<QString> avant;
    for (int i = 0; i < T.GetNombreLignesEleves(); ++i)
        avant.push_back(fenetre->grMoy->Cells(1, i + 1));
    EXPECT_FALSE(fenetre->PeriodeANotesNeutralisees(0));

    fenetre->NeutraliserNotesBasses(0);
    // The 6 out of 10 is worth 12 out of 20, so 8 is the lowest mark although 6 is the smaller
    // number. The star sets it aside without losing its value.
    EXPECT_EQ(CelluleNote(T, 0, 0, r), "*8");
    EXPECT_EQ(fenetre->grNotes->Cells(0, r), "*" + T.FormaterNote(8));
    // A mark out of 10 weighs half as much as one out of 20. Without the 8 the average is (14 * 2
    // + 6) / (2 + 0.5) = 34 / 2.5 = 13.6; with it, it would be 42 / 3.5 = 12.
    EXPECT_EQ(fenetre->grMoy->Cells(1, r + 1), T.FormaterNote(13.6));
    EXPECT_TRUE(fenetre->PeriodeANotesNeutralisees(0));

    fenetre->RetablirNotesNeutralisees(0);
    EXPECT_EQ(CelluleNote(T, 0, 0, r), "8");
    EXPECT_EQ(fenetre->grNotes->Cells(0, r), T.FormaterNote(8));
    EXPECT_FALSE(fenetre->PeriodeANotesNeutralisees(0));
    // The averages of the whole class are compared, so a student other than r must not keep a
    // trace of the operation either.
    for (int i = 0; i < T.GetNombreLignesEleves(); ++i)
        EXPECT_EQ(fenetre->grMoy->Cells(1, i + 1), avant[static_cast<size_t>(i)]) << i;

    // With the option on, a commit neutralises again, on the new marks.
    T.NeutraliserNotes[0] = true;
    fenetre->NeutraliserNotesBasses(0);
    // The new 5 has coefficient "1" and becomes the lowest mark, so the star must move from the 8
    // to it.
    Valider(*fenetre, 3, r, "5");
    EXPECT_EQ(CelluleNote(T, 0, 3, r), "*5");
    EXPECT_EQ(CelluleNote(T, 0, 0, r), "8");
}

TEST_F(FenetreTableau, UnEleveSansNoteEtUneColonneImporteeALaFenetre)
{
    Ouvrir(true);
    ASSERT_TRUE(fenetre);
    TGrilleTableau& T = *TableauOuvert;
    fenetre->TabSet1->setCurrentIndex(0);
    const int r = PremiereLigneEleve(*fenetre, T);
    ASSERT_GE(r, 0);
    const int n = T.GetNombreColonnes(0, true);
    // The student has no number left, only the text "AB" in column 1, which then takes the place
    // of the average.
    for (int c = 0; c < n; ++c)
        T.SetCellule(TGrilleTableau::ColonneGrille(0, c), TGrilleTableau::LigneEleves + r, c == 1 ? "AB" : "");
    fenetre->CalculerMoyenneEleve(r);
    EXPECT_EQ(fenetre->grMoy->Cells(1, r + 1), "AB");
    for (int k : {0, 2, 3})
        EXPECT_EQ(fenetre->grMoy->Cells(k, r + 1), QString()) << k;

    // A column fed by an import shows only its thresholds once recomputed.
    const int c = 2;
    // Rows 20 and 21 of a column hold its link: the teacher's id and the table's number.
    // GetNomDossierLien must then find a folder, otherwise the column would not count as imported.
    T.SetCellule(TGrilleTableau::ColonneGrille(0, c), 20, QString::number(ListeProfesseurs.front()->Id));
    T.SetCellule(TGrilleTableau::ColonneGrille(0, c), 21, "1");
    ASSERT_FALSE(T.GetNomDossierLien(c, 0).isEmpty());
    fenetre->AfficherStatColonne(c);
    for (int k = 0; k <= 10; ++k)
        EXPECT_EQ(fenetre->grBas->Cells(c + 1, k), QString()) << k;
    // Threshold rows 11 to 16 show Seuils[1] to Seuils[6], hence k - 10.
    for (int k = 11; k < 17; ++k)
        EXPECT_EQ(fenetre->grBas->Cells(c + 1, k), QString::number(T.Seuils[static_cast<size_t>(k - 10)])) << k;
}

TEST_F(FenetreTableau, LesEnTetesPrennentLeursValeursParDefaut)
{
    Ouvrir(false);
    ASSERT_TRUE(fenetre);
    TGrilleTableau& T = *TableauOuvert;
    fenetre->TabSet1->setCurrentIndex(0);
    const QString aujourdhui = QDate::currentDate().toString("dd/MM/yyyy");
    const int n = T.GetNombreColonnes(0, true);
    // The test adds columns n and n + 1, which must both fit within the maximum.
    ASSERT_LT(n + 1, Options.NombreMaxColonnes);

    // A new column: the file grows, the column gets a number and "1".
    fenetre->ModifierEnTete(n, 1, "Devoir");
    EXPECT_EQ(T.GetTitreColonne(0, n, false), "Devoir");
    // Column n is the one after the last, so the width of the file must reach at least n + 1.
    EXPECT_GE(T.GetLargeurFichier(), n + 1);
    EXPECT_EQ(T.GetCoefficient(0, n), "1");
    EXPECT_GT(T.GetNumeroColonne(n, 0), 0);

    // The date is read with the day first and padded with zeros: 5 March, not 3 May.
    fenetre->ModifierEnTete(n, 2, "5/3/2021");
    EXPECT_EQ(T.GetSousTitreColonne(0, n), "05/03/2021");
    EXPECT_TRUE(messages->Messages().isEmpty());
    // Day 32 and month 13 do not exist: one message is shown and today's date replaces the text,
    // in the document and in the grid.
    fenetre->ModifierEnTete(n, 2, "32/13/2021");
    ASSERT_EQ(messages->Textes().size(), 1);
    EXPECT_EQ(messages->Textes().front(), "Date incorrecte : le format requis est jj/mm/aaaa. ");
    EXPECT_EQ(T.GetSousTitreColonne(0, n), aujourdhui);
    EXPECT_EQ(fenetre->grtitres->Cells(n, 2), aujourdhui);

    // The default title depends on the column: an empty title with the coefficient "M" becomes
    // "Moy.Int".
    T.SetCoefficient(0, n, "M", false);
    fenetre->ModifierEnTete(n, 1, "");
    EXPECT_EQ(T.GetTitreColonne(0, n, false), "Moy.Int");

    QString marques(Options.NombreMaxColonnes, ' ');
    // The star makes column n a sub-subject, so the column after it is the main subject. Leaving
    // that one without a title brings a message and the default "Mat. Pple".
    marques[n] = '*';
    T.SetMarquesSousMatieres(0, marques);
    messages->Vider();
    fenetre->ModifierEnTete(n + 1, 1, "");
    EXPECT_EQ(T.GetTitreColonne(0, n + 1, false), "Mat. Pple");
    EXPECT_EQ(messages->Textes().front(), "Une matière principale doit avoir impérativement un intitulé. ");
}

TEST_F(FenetreTableau, LaVueAnnuelleDUnTableauListeLesMoyennesDesPeriodes)
{
    Ouvrir(false);
    ASSERT_TRUE(fenetre);
    TGrilleTableau& T = *TableauOuvert;
    const int np = T.GetNombrePeriodes();
    const int nn = T.GetNombrePeriodesNormales();
    fenetre->TabSet1->setCurrentIndex(np);
    ASSERT_EQ(T.GetPeriodeCourante(), np);
    // In the year view of a teacher's table the columns are the periods, not the assignments.
    EXPECT_EQ(fenetre->LabelNbCol->text(), QString::number(np) + " colonne(s)");
    const int r = PremiereLigneEleve(*fenetre, T);
    ASSERT_GE(r, 0);
    for (int k = 0; k < nn; ++k) {
        EXPECT_EQ(fenetre->grtitres->Cells(k, 1), T.GetNomPeriode(k));
        EXPECT_EQ(fenetre->grtitres->Cells(k, 3), "1");
        EXPECT_EQ(fenetre->grNotes->Cells(k, r), TexteNoteAffiche(T, T.GetMoyenneEleve(k, r)));
        // The averages are not just displayed: they are also written in the document's year block,
        // one column per period.
        EXPECT_EQ(T.GetNote(np, k, r), T.GetMoyenneEleve(k, r));
    }
}

TEST_F(FenetreTableau, LaVueAnnuelleDUneSyntheseDExamenEstAuDemiPoint)
{
    Ouvrir(true);
    ASSERT_TRUE(fenetre);
    TGrilleTableau& T = *TableauOuvert;
    T.SetTypeTableau(TypeTableau::SyntheseExamen);
    // The rounding settings are noted because the exam's year view rounds to half points; once
    // displayed, the table must have its own settings back.
    const int decimales = T.GetNombreDecimales();
    const double pas = T.GetPasArrondi();
    const uint8_t option = T.OptionArrondi;
    fenetre->TabSet1->setCurrentIndex(T.GetNombrePeriodes());
    EXPECT_EQ(T.GetNombreDecimales(), decimales);
    EXPECT_DOUBLE_EQ(T.GetPasArrondi(), pas);
    EXPECT_EQ(T.OptionArrondi, option);
    int vus = 0;
    for (int r = 0; r < T.GetNombreLignesEleves(); ++r) {
        for (int s = 0; s < T.GetNombreColonnes(0, true); ++s) {
            const double v = ConvertirEnReel(fenetre->grNotes->Cells(s, r));
            if (v > -1) {
                // Twice a half-point mark is a whole number: 12.5 gives 25 and passes, 12.3 gives
                // 24.6 and fails.
                EXPECT_DOUBLE_EQ(v * 2, std::round(v * 2)) << s << " " << r;
                ++vus;
            }
        }
    }
    // Guards against an empty view, in which the loop would have compared nothing.
    EXPECT_GT(vus, 0);
}

// ---- Closing ----------------------------------------------------------------------

TEST_F(FenetreTableau, LaMatriceDeFermeture)
{
    const TypeTableau genres[] = {TypeTableau::Professeur, TypeTableau::SyntheseClasse, TypeTableau::Recapitulatif,
                                  TypeTableau::SyntheseExamen};
    // Crosses four types, three access levels, two lock states and two change states, so 48
    // rounds. Each opens a table, closes it and puts the file back.
    for (TypeTableau genre : genres) {
        for (uint8_t niveau : {uint8_t(0), uint8_t(1), uint8_t(2)}) {
            for (bool verrouille : {false, true}) {
                for (bool modifie : {false, true}) {
                    SCOPED_TRACE(::testing::Message() << "genre " << int(genre) << " niveau " << int(niveau)
                                                      << " verrou " << verrouille << " modifié " << modifie);
                    const bool synthese = EstTypeSynthese(genre);
                    Ouvrir(synthese);
                    ASSERT_TRUE(fenetre);
                    // The table is loaded as a teacher's table or a class synthesis, then given
                    // the wanted type in memory.
                    TableauOuvert->SetTypeTableau(genre);
                    Options.SaisieSynthesesNiveau1 = true;
                    NiveauAcces = niveau;
                    DossierVerrouille = verrouille;
                    TableauModifie = modifie;
                    const QByteArray avant = [&] {
                        QFile f(chemin);
                        f.open(QIODevice::ReadOnly);
                        return f.readAll();
                    }();
                    // The document differs from the file in each round, even with TableauModifie
                    // false, so a save that should not happen would be seen in the bytes.
                    TableauOuvert->SetAppreciation(0, 0, QStringLiteral("Changée à la fermeture"));
                    ASSERT_TRUE(SansBitsEcriture(chemin));
                    // Of the four types, only the class synthesis may be saved on closing, and
                    // from access level 1 up.
                    const bool droit = genre == TypeTableau::SyntheseClasse && niveau >= 1;
                    const bool enregistre = droit && modifie;
                    // A locked folder removes the question, not the save: a changed class
                    // synthesis at level 1 is written without asking. When the question is asked,
                    // no answer is queued here and the save is still expected.
                    const bool demande = enregistre && !verrouille;
                    EXPECT_TRUE(fenetre->close());
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    EXPECT_FALSE(fenetre); // freed on close
                    EXPECT_FALSE(fmTableau);
                    QFile f(chemin);
                    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                    // The bytes are compared rather than a flag, so this shows whether the file
                    // was really rewritten.
                    EXPECT_EQ(f.readAll() != avant, enregistre);
                    EXPECT_EQ(messages->Textes().contains(QStringLiteral("Voulez-vous enregistrer les modifications ? ")),
                              demande);
                    EXPECT_FALSE(SansBitsEcriture(chemin)); // the in-use mark is released
                    EXPECT_FALSE(TableauModifie);
                    messages->Vider();
                    // The next round works on the file as the demo had it.
                    f.close();
                    // The file is removed and written again with its first bytes. The stream
                    // closes at the end of the round, before the next Ouvrir reads the file.
                    QFile::remove(chemin);
                    QFile sortie(chemin);
                    ASSERT_TRUE(sortie.open(QIODevice::WriteOnly));
                    sortie.write(avant);
                }
            }
        }
    }
}

TEST_F(FenetreTableau, AnnulerGardeLaFenetreEtLaMarque)
{
    Ouvrir(true);
    ASSERT_TRUE(fenetre);
    TableauModifie = true;
    messages->AjouterReponse(ReponseMessage::Annuler);
    // Cancel makes close() return false. The change flag and the in-use mark must both survive, as
    // the table is still open.
    EXPECT_FALSE(fenetre->close());
    ASSERT_TRUE(fenetre);
    EXPECT_TRUE(TableauModifie);
    EXPECT_TRUE(SansBitsEcriture(chemin));
}

TEST_F(FenetreTableau, DansLaZoneMdiLAnnulationGardeLaSousFenetre)
{
    // The window is not shown yet, because it must first be placed in the MDI area and then shown
    // there.
    Ouvrir(true, false);
    ASSERT_TRUE(fenetre);
    QMdiArea zone;
    zone.resize(1000, 700);
    QMdiSubWindow* sous = zone.addSubWindow(fenetre);
    zone.show();
    fenetre->show();
    EXPECT_GE(sous->width(), 900); // the client area less 20 pixels
    TableauModifie = true;
    messages->AjouterReponse(ReponseMessage::Annuler);
    // The subwindow is closed here, not the table window inside it: the refusal of the inner
    // window has to reach its frame.
    EXPECT_FALSE(sous->close());
    EXPECT_TRUE(fenetre);
    EXPECT_EQ(zone.subWindowList().size(), 1);
    // Answering No closes without saving, and the in-use mark is still taken off the file.
    messages->AjouterReponse(ReponseMessage::Non);
    EXPECT_TRUE(sous->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(zone.subWindowList().isEmpty());
    EXPECT_FALSE(SansBitsEcriture(chemin));
}

TEST_F(FenetreTableau, LaMarqueDuFichierOuvertPartMemeQuandSonEntreeAChange)
{
    Ouvrir(false);
    ASSERT_TRUE(fenetre);
    // Renamed in its folder meanwhile: the list no longer finds it by name.
    TableauOuvert->NomTableau = QStringLiteral("Renommé ailleurs");
    EXPECT_TRUE(fenetre->close());
    EXPECT_FALSE(SansBitsEcriture(chemin));
}

TEST_F(FenetreTableau, UnEnregistrementManqueGardeLaFenetreOuverteEtLesModifications)
{
    Ouvrir(true);
    ASSERT_TRUE(fenetre);
    TableauModifie = true;
    // The folder "absent" does not exist, so the write fails. The variable chemin still names the
    // real file, whose mark is checked below.
    TableauOuvert->Chemin = dossier.chemin() + "absent/Synth.1";
    messages->AjouterReponse(ReponseMessage::Oui);
    EXPECT_FALSE(fenetre->close());
    ASSERT_TRUE(fenetre);
    EXPECT_TRUE(TableauModifie);
    EXPECT_TRUE(SansBitsEcriture(chemin)); // still open here
    EXPECT_TRUE(messages->Textes().join('\n').contains(QStringLiteral("n'a pas été enregistré")))
        << messages->Textes().join('\n').toStdString();
    // Without the change the window closes and releases its file.
    messages->AjouterReponse(ReponseMessage::Non);
    // After the failed save the user can still leave by declining: the mark comes off the file
    // first opened, although the document's path was changed.
    EXPECT_TRUE(fenetre->close());
    EXPECT_FALSE(SansBitsEcriture(chemin));
}

TEST_F(FenetreTableau, UnIdentifiantDeListeEstControleEtEcritParLEnregistrementNormal)
{
    Ouvrir(false);
    ASSERT_TRUE(fenetre);
    const int32_t classe = TableauOuvert->GetIdClasse() > 0 ? TableauOuvert->GetIdClasse() : ListeClasses.front()->Id;
    int32_t autre = -1;
    // Picks a class other than the table's own, so that a save can be told apart from no save;
    // with several candidates the last one is kept.
    for (const auto& c : ListeClasses)
        if (c->Id != classe && c->Id > 0)
            autre = c->Id;
    ASSERT_GT(autre, 0);
    QFile avantFichier(chemin);
    ASSERT_TRUE(avantFichier.open(QIODevice::ReadOnly));
    const QByteArray avant = avantFichier.readAll();
    avantFichier.close();

    // Ctrl + click on the students count at level 2, confirmed.
    QTest::mouseClick(fenetre->LabelNbEleves, Qt::LeftButton, Qt::ControlModifier);
    ASSERT_TRUE(fenetre->Edit1->isVisible());

    // No class carries that number: refused, the window stays, nothing written.
    fenetre->Edit1->setText(QStringLiteral("99999"));
    messages->AjouterReponse(ReponseMessage::Oui); // "Voulez-vous enregistrer ..."
    messages->AjouterReponse(ReponseMessage::Oui); // "Ce numéro concerne une classe ?"
    // Both questions get Yes, but no class has the number 99999: closing is refused and the file
    // keeps its bytes.
    EXPECT_FALSE(fenetre->close());
    ASSERT_TRUE(fenetre);
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), avant);
    f.close();

    // Declining the save keeps the file as it was, the id not written.
    messages->Vider();
    fenetre->Edit1->setText(QString::number(autre));
    // The save question comes before the one about the class, so a single No is enough and the
    // typed number is dropped.
    messages->AjouterReponse(ReponseMessage::Non); // save question first
    EXPECT_TRUE(fenetre->close());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), avant);
    f.close();

    // A real class, saved by the question's Yes.
    Ouvrir(false);
    ASSERT_TRUE(fenetre);
    QTest::mouseClick(fenetre->LabelNbEleves, Qt::LeftButton, Qt::ControlModifier);
    fenetre->Edit1->setText(QString::number(autre));
    messages->AjouterReponse(ReponseMessage::Oui); // save question
    messages->AjouterReponse(ReponseMessage::Oui); // a class
    EXPECT_TRUE(fenetre->close());
    // The table is read again from disk, since the document in memory would not prove that the id
    // was written.
    TGrilleTableau relu;
    ASSERT_TRUE(relu.Ouvrir(GetNomDossierProfesseur(*ProfesseurCourant), TableauSelectionne->Nom, true,
                            CheminBase, false));
    EXPECT_EQ(relu.GetIdClasse(), autre);
    // The number was confirmed as a class, so the table is no longer tied to a group.
    EXPECT_EQ(relu.GetIdRegroupement(), 0);
    ListeBase<TListTableaux> liste;
    ASSERT_TRUE(LireFichierListeTableaux(liste, false, ProfesseurCourant->Id));
    ASSERT_TRUE(ChercherParId(liste, TableauSelectionne->Id));
    // The class id is held in two places, the table's file and its entry in the folder's list, and
    // the save must update both.
    EXPECT_EQ(ChercherParId(liste, TableauSelectionne->Id)->RattachementId, autre);
    EXPECT_FALSE(SansBitsEcriture(chemin));
}

TEST_F(FenetreTableau, UneCelluleDeLOuvertureQuiNEstPasUnNombreRefuseLeTableau)
{
    const int m = Options.NombreMaxColonnes;
    struct Cas
    {
        const char* quoi;
        int colonne;
        int ligne;
    };
    // Each entry gives a column and a row holding a number the window needs in order to open the
    // table; one cell is spoiled per round.
    const Cas cas[] = {
        {"classe", m + 4, 1},          {"regroupement", m + 5, 1},       {"période du bulletin", m + 6, 6},
        {"type de période", m + 5, 4}, {"genre", 1, 2},                  {"périodes d'examen", 1, 6},
        {"simulations", 2 * m + 11, 10}, {"période courante", 0, 3},
        {"statut d'élève", 0, TGrilleTableau::LigneEleves + 1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        ASSERT_NO_FATAL_FAILURE(qvtest::ChargerPremierTableau(false));
        chemin = TableauOuvert->Chemin;
        ASSERT_TRUE(SansBitsEcriture(chemin));
        TableauOuvert->SetCellule(c.colonne, c.ligne, QStringLiteral("abc"));
        messages->Vider();
        fenetre = new TfmTableau;
        // Starts true, so the window has to set it to false itself when it refuses the table.
        bool ok = true;
        fenetre->AfficherTableau(ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(messages->Textes(),
                  QStringList{"Impossible d'ouvrir le tableau : celui-ci est probablement endommagé... (une cellule "
                              "qui devrait être numérique ne contient pas de nombre)"});
        // The mark was set when the table was loaded. A refused opening must release it, otherwise
        // the file would stay marked in use.
        EXPECT_FALSE(SansBitsEcriture(chemin));
        EXPECT_FALSE(TableauModifie);
        delete fenetre.data();
    }

    // Every table of the demonstration set passes.
    int vus = 0;
    const auto verifier = [&](const QString& Dossier, int32_t Id, bool Synthese) {
        ListeBase<TListTableaux> liste;
        // Folders without a readable list and tables that do not open are skipped, not counted as
        // failures; the count checked at the end keeps this from hiding an empty run.
        if (!LireFichierListeTableaux(liste, Synthese, Id))
            return;
        for (const auto& e : liste) {
            TGrilleTableau t;
            if (!t.Ouvrir(Dossier, e->Nom, true, CheminBase, Synthese))
                continue;
            ++vus;
            // The same check on sound tables must find nothing, so that a valid file is not
            // refused.
            EXPECT_FALSE(CelluleAffichageNonNumerique(t)) << Dossier.toStdString() << "/" << e->Nom.toStdString();
        }
    };
    for (const auto& p : ListeProfesseurs)
        verifier(GetNomDossierProfesseur(*p), p->Id, false);
    for (const auto& d : ListeDossSynth)
        verifier(d->Nom, d->Id, true);
    EXPECT_GT(vus, 20);
}

TEST_F(FenetreTableau, UnEnregistrementMontreLesColonnesDeLaPeriodeEtNEcrasePasUneListeIllisible)
{
    Ouvrir(false);
    ASSERT_TRUE(fenetre);
    TGrilleTableau& T = *TableauOuvert;
    const int p = T.GetPeriodeCourante();
    const int n = T.GetNombreColonnes(p, true);
    // Another period two columns wider: the file takes the widest.
    const int autre = p == 0 ? 1 : 0;
    T.SetCellule(TGrilleTableau::ColonneGrille(autre, n + 1), 0, QStringLiteral("Devoir large"));
    // A title in column n + 1 of the other period gives it n + 2 columns, which makes the file
    // wider than the period on display.
    ASSERT_GT(T.GetNombreColonnes(autre, true), n);
    const QString texte = QString::number(n) + QStringLiteral(" colonne(s)");
    EXPECT_EQ(fenetre->LabelNbCol->text(), texte);

    // The folder's list damaged and not marked: the save of the table goes,
    // the list is not written over.
    const QString liste = CheminBase + QStringLiteral("Notes/Doss") + QString::number(ProfesseurCourant->Id)
                          + QStringLiteral("/table.tab");
    const QByteArray abimee = qvtest::ListeTableauxTronquee();
    // The helper takes a path relative to the temporary folder, so the folder's own part is cut
    // from the front.
    dossier.ecrire(liste.mid(dossier.chemin().size()), abimee);
    messages->Vider();
    // The save succeeds for the table although the folder's list cannot be read, and the label
    // must still give the columns of the current period, not the width of the file.
    EXPECT_TRUE(fenetre->EnregistrerTableau(true));
    EXPECT_EQ(fenetre->LabelNbCol->text(), texte);
    if (qEnvironmentVariableIsSet("QV_CAPTURE"))
        fenetre->grab().save(qEnvironmentVariable("QV_CAPTURE"));
    // The damaged list must keep its exact bytes: rewriting it from a failed read would lose its
    // entries.
    EXPECT_EQ(dossier.lire(liste.mid(dossier.chemin().size())), abimee);
    ASSERT_EQ(messages->Textes().size(), 1);
    EXPECT_TRUE(messages->Textes().front().startsWith(QStringLiteral(
        "Erreur pendant la lecture de la liste des tableaux du dossier ")))
        << messages->Textes().front().toStdString();
}

} // namespace
