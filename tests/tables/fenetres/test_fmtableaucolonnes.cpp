// The table window's column commands and the recover-a-column dialog on a
// copy of the demonstration set: the refusals, the questions and their
// answers, what lands in the document, and the source table's in-use mark.
#include "commun/basetest.h"
#include "commun/gardes.h"
#include "commun/jeudemo.h"
#include "commun/octets.h"
#include "tableauouverttest.h"

#include "base/fichieroptions.h"
#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/nomsdossiers.h"
#include "base/servicesfenetres.h"
#include "platform/boitemessage.h"
#include "tables/fenetres/dlgrecuperercolonne.h"
#include "tables/fenetres/fmtableau.h"
#include "tables/fenetres/grillestring.h"
#include "tables/grilletableau.h"
#include "tables/recuperationcolonne.h"
#include "tables/tableauxpartages.h"
#include "tables/dimensionstableau.h"

#include <QDate>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

using namespace qv;

namespace {

using qvtest::L;

// Returns only the permission bits of the file, with the file type masked off, so that two results
// can be compared directly. The recovery test uses it to show that the open table's in-use mark is
// the same before and after the dialog.
mode_t Mode(const QString& Chemin)
{
    // Zeroed first, so that a stat that fails gives mode 0 instead of whatever was on the stack.
    struct stat s {};
    ::stat(QFile::encodeName(Chemin).constData(), &s);
    return s.st_mode & 07777;
}

// Reads by period and column where the grid itself has one flat run of columns; ColonneGrille does
// the conversion. Row counts the header rows too: 0 is the title, 1 the date, 2 the coefficient,
// and the first student is at row L.
QString Cellule(const TGrilleTableau& t, int Periode, int Colonne, int Row)
{
    return t.GetCellule(TGrilleTableau::ColonneGrille(Periode, Colonne), Row);
}

// The grade columns of a period as stored, every row.
QStringList Periode(const TGrilleTableau& t, int p)
{
    QStringList cellules;
    // Goes up to the largest column count the options allow, not just the used columns, so that a
    // column shifted into the empty part also makes two snapshots differ. Marks for printing,
    // greying and sub-subjects are read through other accessors and have to be compared
    // separately.
    for (int c = 0; c < Options.NombreMaxColonnes; ++c)
        for (int r = 0; r < L + t.GetNombreLignesEleves(); ++r)
            cellules << Cellule(t, p, c, r);
    return cellules;
}

// The folder windows the dialog asks about.
class FenetresDossiers : public IServicesFenetres
{
public:
    explicit FenetresDossiers(bool Syntheses)
        : syntheses_(Syntheses)
    {
    }
    // True for one kind of folder window only: built with true, the synthesis window exists and
    // the teachers' one does not; built with false, it is the other way round.
    bool FenetreDossiersExiste(bool Synthese) const override { return Synthese == syntheses_; }

private:
    bool syntheses_;
};

class ColonnesFenetreTest : public qvtest::JeuDemoTableauxTest
{
protected:
    // Windows go first, then the services they may ask are put back, and the base class cleans up
    // last. The pointers are tested because a test may end before it has opened the window or the
    // dialog.
    void TearDown() override
    {
        if (dlgRecupererColonne)
            delete dlgRecupererColonne.data();
        if (fenetre)
            delete fenetre.data();
        // The flag decides, not services_, because the services that were replaced may themselves
        // have been null and must then be put back as null.
        if (servicesInstalles_)
            InstallerServicesFenetres(std::move(services_));
        JeuDemoTableauxTest::TearDown();
    }

    // Its assertions only leave this helper, not the test that called it, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE; otherwise a test would go on with no table or no window.
    void Ouvrir(bool Synthese)
    {
        ASSERT_NO_FATAL_FAILURE(qvtest::ChargerPremierTableau(Synthese));
        chemin = TableauOuvert->Chemin;
        fenetre = new TfmTableau;
        fenetre->resize(900, 560);
        bool ok = false;
        fenetre->AfficherTableau(ok);
        ASSERT_TRUE(ok);
        fenetre->show();
        // Drops whatever opening the table may have said, so that a test can compare the whole
        // list of messages with what its own command produced.
        messages->Vider();
    }

    void FenetreSyntheses(bool Ouverte)
    {
        auto precedents = InstallerServicesFenetres(std::make_unique<FenetresDossiers>(Ouverte));
        // Only the first call keeps what was installed before. A second call would get back the
        // double from the first one and lose the real services that TearDown has to restore.
        if (!servicesInstalles_)
            services_ = std::move(precedents);
        servicesInstalles_ = true;
    }

    // Creates the dialog on first use and shows it again afterwards. It lives in the global
    // pointer, so the reference stays good until TearDown deletes it. FenetreSyntheses must be
    // called before, since the dialog's choice of sources depends on the installed services.
    TdlgRecupererColonne& Dialogue()
    {
        if (!dlgRecupererColonne)
            dlgRecupererColonne = new TdlgRecupererColonne;
        dlgRecupererColonne->show();
        return *dlgRecupererColonne;
    }

    // The grade columns the window's commands act on: grNotes' current cell
    // and the titles' selection.
    void Selectionner(int Premiere, int Derniere)
    {
        fenetre->grNotes->SetCol(Premiere);
        fenetre->grNotes->SetSelection({Premiere, 0, Derniere, 0});
        fenetre->grtitres->SetSelection({Premiere, 0, Derniere, 3});
        // The grids count columns from 0, these two fields from 1. Selectionner(1, 2) therefore
        // stores 2 and 3, the numbers the questions show as "n° 2 à 3".
        fenetre->ColonneDebutSelection = Premiere + 1;
        fenetre->ColonneFinSelection = Derniere + 1;
    }

    // Becomes null by itself when the window is destroyed, so TearDown cannot delete it twice.
    QPointer<TfmTableau> fenetre;
    QString chemin;
    std::unique_ptr<IServicesFenetres> services_;
    bool servicesInstalles_ = false;
    qvtest::Garder<uint8_t> niveau_{NiveauAcces};
    qvtest::Garder<bool> verrou_{DossierVerrouille};
    qvtest::Garder<bool> modifie_{TableauModifie};
    qvtest::Garder<TFichierOptions> options_{Options};
};

} // namespace

TEST_F(ColonnesFenetreTest, UneSourceDontLaListeEstDevenueIllisibleNOffreRien)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir(false));
    FenetreSyntheses(false);
    TGrilleTableau& T = *TableauOuvert;
    TdlgRecupererColonne& d = Dialogue();
    // Another workstation damages the folder's list once the dialog listed
    // it: three tables announced, none there.
    QFile liste(CheminDossierTableaux(CheminBase, false, GetNumeroDossier(T.NomDossier, false)) + kNomListeTableaux);
    // Opening with WriteOnly empties the file, so nothing of the former list is left behind the
    // damaged header.
    ASSERT_TRUE(liste.open(QIODevice::WriteOnly));
    liste.write(qvtest::Octets().u16(3).u16(9).u16(2).zeros(8));
    // Closed before the selection below, so that the bytes are on disk when the dialog reads the
    // list again.
    liste.close();
    // The name is still offered because the list box was filled before the damage; the failure can
    // only show up when the entry is selected.
    const auto trouve = d.lBoxTableaux->findItems(T.NomTableau, Qt::MatchExactly);
    ASSERT_EQ(trouve.size(), 1);
    d.lBoxTableaux->setCurrentItem(trouve.front());
    EXPECT_EQ(messages->Textes(), QStringList{"La commande n'a pas pu aboutir. " + kFinFichierInattendue});
    // One row is the empty state of the grid. Together with no tabs and a disabled OK button, it
    // shows that a failed read leaves nothing to recover.
    EXPECT_EQ(d.grColonnes->RowCount(), 1);
    EXPECT_FALSE(d.btnOK->isEnabled());
    EXPECT_EQ(d.TabSet1->count(), 0);
}

TEST_F(ColonnesFenetreTest, AvecDesTitresFigesChaqueCommandeRefuseSansRienChanger)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir(false));
    TGrilleTableau& T = *TableauOuvert;
    const int p = T.GetPeriodeCourante();
    T.SetTitresFiges(true);
    Selectionner(1, 1);
    const QStringList avant = Periode(T, p);
    // These marks are not among the cells Periode collects, so they need a snapshot of their own;
    // four of the commands below act on them.
    const QString marques = T.GetMarquesImpressionForcee(p) + T.GetMarquesGrisees(p) + T.GetMarquesSousMatieres(p);
    const QString figes = QStringLiteral("Action impossible : les titres sont figés.");
    struct Cas
    {
        const char* nom;
        std::function<void()> commande;
        QString message;
    };
    // The first three commands have a refusal of their own, the last four share one text. The
    // lambdas capture by reference, which is fine because they run while T and p are still in
    // scope.
    const Cas cas[] = {
        {"insérer", [&] { fenetre->InsererColonne(true, T, p, 0, -1); },
         "Action impossible : Vous ne pouvez pas insérer une colonne tant que les titres sont figés. "},
        {"effacer", [&] { fenetre->EffacerColonnes(); },
         "Action impossible : Vous ne pouvez pas effacer une colonne car les titres sont figés. "},
        {"supprimer", [&] { fenetre->SupprimerColonnes(); },
         "Action impossible : Vous ne pouvez pas supprimer une colonne tant que les titres sont figés. "},
        {"sous-matière", [&] { fenetre->DefinirSousMatiere(true); }, figes},
        {"forcer", [&] { fenetre->ForcerImpression(); }, figes},
        {"interdire", [&] { fenetre->InterdireImpression(); }, figes},
        {"devoir important", [&] { fenetre->MarquerDevoirImportant(); }, figes},
    };
    for (const Cas& c : cas) {
        // Emptied for each case, so the comparison requires exactly one message: a question asked
        // before or after the refusal would fail it.
        messages->Vider();
        c.commande();
        EXPECT_EQ(messages->Textes(), QStringList{c.message}) << c.nom;
    }
    EXPECT_EQ(Periode(T, p), avant);
    EXPECT_EQ(T.GetMarquesImpressionForcee(p) + T.GetMarquesGrisees(p) + T.GetMarquesSousMatieres(p), marques);
}

TEST_F(ColonnesFenetreTest, InsererDemandePuisDecaleEtSuitUneSousMatiere)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir(false));
    TGrilleTableau& T = *TableauOuvert;
    const int p = T.GetPeriodeCourante();
    const int n = T.GetNombreColonnes(p, true);
    // With two columns at least, column 1 exists and its title can be followed to column 2.
    ASSERT_GE(n, 2);
    const QString titre1 = Cellule(T, p, 1, 0);
    // One character per column, "*" for a sub-subject, padded with spaces to the full width. Here
    // only column 0 is marked.
    T.SetMarquesSousMatieres(p, QStringLiteral("*").leftJustified(Options.NombreMaxColonnes, QLatin1Char(' ')));
    Selectionner(1, 1);

    // No: nothing moves.
    const QStringList avant = Periode(T, p);
    // Serves a single question. The next insertion queues nothing and still goes through, so an
    // unanswered question counts as accepted in these tests.
    messages->AjouterReponse(ReponseMessage::Non);
    fenetre->InsererColonne(true, T, p, 0, -1);
    EXPECT_EQ(messages->Textes(), QStringList{"Vous allez insérer une colonne. Etes-vous sûr de vouloir continuer ?"});
    EXPECT_EQ(Periode(T, p), avant);

    // Yes: a new column 1, a sub-subject as its left neighbour is.
    TableauModifie = false;
    fenetre->InsererColonne(true, T, p, 0, -1);
    // The old column 1 is now column 2, and its missing mark moved with it, while the new column
    // takes the mark of column 0. Without the shift of the marks, the test on column 2 below could
    // not tell the two apart.
    EXPECT_EQ(Cellule(T, p, 2, 0), titre1);
    EXPECT_TRUE(Cellule(T, p, 1, 0).isEmpty());
    EXPECT_EQ(T.GetCoefficient(p, 1), QStringLiteral("1"));
    EXPECT_TRUE(T.EstSousMatiere(1, p));
    EXPECT_FALSE(T.EstSousMatiere(2, p));
    EXPECT_EQ(T.GetNombreColonnes(p, true), n + 1);
    EXPECT_EQ(fenetre->LabelNbCol->text(), QString::number(n + 1) + QStringLiteral(" colonne(s)"));
    EXPECT_TRUE(TableauModifie);

    // A full period: the information, and nothing moves.
    const int m = Options.NombreMaxColonnes;
    // A title in the very last column is enough to fill the period: the limit is 100, so this is
    // index 99, and an insertion would push it out.
    T.SetCellule(TGrilleTableau::ColonneGrille(p, m - 1), 0, QStringLiteral("Dernier"));
    const QStringList plein = Periode(T, p);
    messages->Vider();
    fenetre->InsererColonne(true, T, p, 0, -1);
    // The information stands alone in the list, so the limit is checked before the usual question
    // is asked.
    EXPECT_EQ(messages->Textes(), QStringList{"Le nombre maximum de colonnes est 100 !"});
    EXPECT_EQ(Periode(T, p), plein);
}

TEST_F(ColonnesFenetreTest, InsererDansUnGroupeDeSyntheseGardeLeCoefficientDeLaMatierePrincipale)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir(true));
    TGrilleTableau& T = *TableauOuvert;
    fenetre->TabSet1->setCurrentIndex(0);
    const int p = T.GetPeriodeCourante();
    // Type 0 is a normal period; exams and simulations have other types.
    ASSERT_EQ(T.GetTypePeriode(p), 0);
    const int normales = T.GetNombrePeriodesNormales();
    // Two normal periods are needed to see that the weight follows the column in the other periods
    // too, not just in the one shown.
    ASSERT_GE(normales, 2);
    ASSERT_GE(T.GetNombreColonnes(p, true), 3);
    // Columns 0 and 1 are the sub-subjects of main subject 2, weighted 4.
    T.SetMarquesSousMatieres(0, QStringLiteral("**").leftJustified(Options.NombreMaxColonnes, QLatin1Char(' ')));
    // Column 2 is left without a linked folder or table, and without a sub-subject mark, right
    // after two marked columns. The assertion below confirms that this makes it the main subject
    // of the group.
    T.SetDossierLien(2, 0, QString(), true);
    T.SetTableauLien(2, 0, QString(), true);
    for (int k = 0; k < normales; ++k)
        T.SetCoefficient(k, 2, QStringLiteral("4"), false);
    fenetre->AfficherPeriode();
    ASSERT_TRUE(T.EstMatierePrincipale(2, p));

    // A column inserted before the main subject joins the group.
    Selectionner(2, 2);
    messages->AjouterReponse(ReponseMessage::Oui);
    fenetre->InsererColonne(true, T, p, 0, -1);
    // The new column takes index 2 and the main subject moves from 2 to 3, so the group now runs
    // over columns 0 to 2.
    EXPECT_TRUE(T.EstSousMatiere(2, p));
    EXPECT_TRUE(T.EstMatierePrincipale(3, p));
    // The insertion was asked for period p alone, yet the weight 4 must be found at index 3 in
    // every normal period; a shift limited to p would leave it at index 2 elsewhere.
    for (int k = 0; k < normales; ++k)
        EXPECT_EQ(T.GetCoefficient(k, 3), QStringLiteral("4")) << k;
}

TEST_F(ColonnesFenetreTest, EffacerEtSupprimerDemandentAvant)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir(false));
    TGrilleTableau& T = *TableauOuvert;
    const int p = T.GetPeriodeCourante();
    // A fourth assignment behind the table's own.
    ASSERT_EQ(T.GetNombreColonnes(p, true), 3);
    // Gives the deletion something to move: after columns 1 and 2 are removed, this title has to
    // turn up at index 3 - 2 = 1.
    T.SetCellule(TGrilleTableau::ColonneGrille(p, 3), 0, QStringLiteral("DS4"));
    T.SetCellule(TGrilleTableau::ColonneGrille(p, 3), 2, QStringLiteral("1"));
    const int n = T.GetNombreColonnes(p, true);
    const QString titre4 = Cellule(T, p, 3, 0);
    Selectionner(1, 2);

    const QStringList avant = Periode(T, p);
    messages->AjouterReponse(ReponseMessage::Non);
    fenetre->EffacerColonnes();
    EXPECT_EQ(messages->Textes(), QStringList{QStringLiteral("Vous allez effacer tout le contenu des colonnes n° 2 à "
                                                             "3Etes-vous sûr de vouloir continuer ?")});
    EXPECT_EQ(Periode(T, p), avant);

    messages->Vider();
    fenetre->EffacerColonnes();
    for (int c : {1, 2}) {
        EXPECT_TRUE(Cellule(T, p, c, 0).isEmpty()) << c;
        for (int e = 0; e < T.GetNombreLignesEleves(); ++e)
            EXPECT_TRUE(T.GetNote(p, c, e).isEmpty()) << c << "/" << e;
        // The threshold row is not left blank by the erasing: it goes back to the table's own
        // value, Seuils[1].
        EXPECT_EQ(Cellule(T, p, c, 14), QString::number(T.Seuils[1])) << c;
    }

    // Deleting columns 2 to 3: the fourth comes second.
    messages->Vider();
    messages->AjouterReponse(ReponseMessage::Oui);
    // Works on the selection made before the erasing, which is still columns 1 and 2, hence the
    // numbers 2 and 3 in the question.
    fenetre->SupprimerColonnes();
    EXPECT_EQ(messages->Textes(),
              QStringList{QStringLiteral("ATTENTION ! Vous allez supprimer les colonnes n° 2 à 3 et perdre toutes "
                                         "leurs données. Etes-vous sûr de vouloir continuer ?")});
    EXPECT_EQ(Cellule(T, p, 1, 0), titre4);
    EXPECT_EQ(T.GetNombreColonnes(p, true), n - 2);
    EXPECT_EQ(fenetre->LabelNbCol->text(), QString::number(n - 2) + QStringLiteral(" colonne(s)"));
}

TEST_F(ColonnesFenetreTest, UneSousMatiereDevantUneColonneANotesEstRefusee)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir(false));
    TGrilleTableau& T = *TableauOuvert;
    const int p = T.GetPeriodeCourante();
    // The refusal depends on this: column 0 cannot become a sub-subject while its right neighbour
    // holds marks and is not one itself.
    ASSERT_TRUE(T.ColonneANotes(1, p, true, false));
    Selectionner(0, 0);
    fenetre->DefinirSousMatiere(true);
    EXPECT_EQ(messages->Textes(),
              QStringList{"Action impossible : La colonne de droite n'est pas une sous-matière et contient des notes. "});
    EXPECT_FALSE(T.EstSousMatiere(0, p));

    // Forced and forbidden printing exclude each other through the window too.
    fenetre->InterdireImpression();
    // Called after the opposite command on the same column, so the later one must win and clear
    // the earlier mark.
    fenetre->ForcerImpression();
    EXPECT_TRUE(T.ImpressionForcee(0, p));
    EXPECT_FALSE(T.ImpressionInterdite(0, p));

    // Greying from the popup: refused on an intermediate average, a
    // toggle elsewhere.
    T.SetCellule(TGrilleTableau::ColonneGrille(p, 2), 2, QStringLiteral("M"));
    Selectionner(2, 2);
    messages->Vider();
    fenetre->mngrisColClick();
    EXPECT_EQ(messages->Textes(), QStringList{"Action impossible ! Cette colonne ne peut être imprimée en grisée."});
    EXPECT_FALSE(T.ColonneGrisee(2, p));
    Selectionner(1, 1);
    fenetre->mngrisColClick();
    EXPECT_TRUE(T.ColonneGrisee(1, p));
    // Marking column 1 as an important assignment takes its greying away, so these two marks
    // exclude each other as well.
    fenetre->MarquerDevoirImportant();
    EXPECT_FALSE(T.ColonneGrisee(1, p));
}

TEST_F(ColonnesFenetreTest, LeDialogueLitLeTableauOuvertSansToucherASaMarqueEtRecupereSesNotes)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir(false));
    FenetreSyntheses(false);
    TGrilleTableau& T = *TableauOuvert;
    const int p = T.GetPeriodeCourante();
    const int n = T.GetNombreColonnes(p, true);
    const mode_t marque = Mode(chemin);
    // The bytes on disk before the dialog touches anything, compared again at the end: the
    // recovery changes the table in memory and must leave the file as it was.
    const QByteArray octets = [this] {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    TdlgRecupererColonne& d = Dialogue();
    // Without the synthesis folders window: the teacher's own folder, no
    // choice of source.
    EXPECT_FALSE(d.rbDossprof->isVisible());
    EXPECT_FALSE(d.rbDossSynth->isVisible());
    ASSERT_EQ(d.lBoxDossiers->count(), 1);
    EXPECT_EQ(d.lBoxDossiers->item(0)->text(), T.NomDossier);
    EXPECT_FALSE(d.btnOK->isEnabled());
    EXPECT_TRUE(d.rbtteCol->isEnabled());
    EXPECT_TRUE(d.rbtteCol->isChecked());

    // The open table itself, marked in use by this window.
    const auto choisir = [&d, &T] {
        const auto trouve = d.lBoxTableaux->findItems(T.NomTableau, Qt::MatchExactly);
        ASSERT_EQ(trouve.size(), 1);
        d.lBoxTableaux->setCurrentItem(trouve.front());
    };
    ASSERT_NO_FATAL_FAILURE(choisir());
    ASSERT_EQ(d.TabSet1->count(), T.GetNombrePeriodes());
    EXPECT_EQ(d.TabSet1->tabText(1), T.GetNomPeriode(1));
    // One row for each used column of the chosen period, plus a last row for the comments.
    EXPECT_EQ(d.grColonnes->RowCount(), TableauAuxiliaire->GetNombreColonnes(d.PeriodeChoisie(), true) + 1);
    EXPECT_EQ(d.grColonnes->Cells(1, d.grColonnes->RowCount() - 1), QStringLiteral("Appréciations"));
    EXPECT_EQ(d.grColonnes->Cells(0, 0), QStringLiteral(" 1"));
    EXPECT_TRUE(d.btnOK->isEnabled());
    EXPECT_EQ(Mode(chemin), marque);
    // The picture is only saved when the variable is set; an ordinary run writes nothing.
    if (qEnvironmentVariableIsSet("QV_CAPTURE"))
        d.grab().save(qEnvironmentVariable("QV_CAPTURE") + "_dlgrecuperercolonne.png");

    // Column 1 of the current period, marks only, into the first free column.
    d.TabSet1->setCurrentIndex(p);
    d.grColonnes->SetRow(0);
    d.rbNoteSeul->setChecked(true);
    // Used columns are 0 to n - 1, so n is the first free one. Being empty, it must be filled
    // without any question, which the empty message list confirms.
    fenetre->grNotes->SetCol(n);
    d.btnOK->click();

    EXPECT_TRUE(messages->Messages().isEmpty());
    // The new column gets today's date and coefficient 1, as only the marks were asked for.
    EXPECT_EQ(Cellule(T, p, n, 1), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(T.GetCoefficient(p, n), QStringLiteral("1"));
    const TGrilleTableau& source = *TableauAuxiliaire;
    for (int e = 0; e < T.GetNombreLignesEleves(); ++e) {
        const int id = T.GetIdEleve(e);
        // Marks are matched by student identifier, not by line, since the two tables may list
        // students in a different order. A line without a positive identifier has no student and
        // must stay empty.
        EXPECT_EQ(T.GetNote(p, n, e), id > 0 ? source.GetNote(p, 0, source.ChercherLigneEleve(id)) : QString()) << e;
    }
    EXPECT_TRUE(TableauModifie);
    EXPECT_EQ(Mode(chemin), marque);
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), octets);

    // Over a column that holds an assignment, No keeps it.
    const QStringList avant = Periode(T, p);
    d.show();
    ASSERT_NO_FATAL_FAILURE(choisir());
    d.grColonnes->SetRow(1);
    fenetre->grNotes->SetCol(0);
    messages->AjouterReponse(ReponseMessage::Non);
    d.btnOK->click();
    EXPECT_EQ(messages->Textes(),
              QStringList{"ATTENTION! Un devoir existe déjà dans cette colonne. Si vous récupérez la colonne que vous "
                          "avez sélectionnée, le devoir sera DEFINITIVEMENT supprimé. Etes-vous sûr de vouloir "
                          "continuer ?"});
    EXPECT_EQ(Periode(T, p), avant);

    // The comments row, answered No: nothing changes either.
    messages->Vider();
    d.show();
    ASSERT_NO_FATAL_FAILURE(choisir());
    // The last row stands for the comments and not for a column, so the question is a different
    // one. Only its beginning is compared, because the rest names the period.
    d.grColonnes->SetRow(d.grColonnes->RowCount() - 1);
    messages->AjouterReponse(ReponseMessage::Non);
    d.btnOK->click();
    ASSERT_EQ(messages->Textes().size(), 1);
    EXPECT_TRUE(messages->Textes().front().startsWith(
        QStringLiteral("Attention ! Vous allez récupérer les appréciations de la période du ")));
    EXPECT_EQ(Periode(T, p), avant);
}

TEST_F(ColonnesFenetreTest, AvecLaFenetreDesSynthesesLaSourceChoisitLOption)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir(true));
    // The double now reports the synthesis window as open and the teachers' one as closed, which
    // is why the synthesis source comes up already checked.
    FenetreSyntheses(true);
    TdlgRecupererColonne& d = Dialogue();
    EXPECT_TRUE(d.rbDossSynth->isVisible());
    EXPECT_TRUE(d.rbDossSynth->isChecked());
    EXPECT_TRUE(d.SourceSyntheses());
    EXPECT_EQ(d.lbTableaux->text(), QStringLiteral("Liste des synthèses"));
    ASSERT_GE(d.lBoxDossiers->count(), 1);
    EXPECT_TRUE(d.rbtteCol->isEnabled());

    // A class synthesis takes only the marks of a teacher's table.
    d.rbDossprof->click();
    EXPECT_FALSE(d.SourceSyntheses());
    EXPECT_EQ(d.lbTableaux->text(), QStringLiteral("Liste des tableaux"));
    // The teachers' source offers one folder per teacher of the base, whereas without the
    // synthesis window the dialog listed a single folder.
    EXPECT_EQ(d.lBoxDossiers->count(), static_cast<int>(ListeProfesseurs.size()));
    EXPECT_FALSE(d.rbtteCol->isEnabled());
    // With the whole-column option disabled, the choice must move to marks only; otherwise a
    // disabled option would stay checked.
    EXPECT_TRUE(d.rbNoteSeul->isChecked());
    d.lBoxTableaux->setCurrentRow(0);
    if (qEnvironmentVariableIsSet("QV_CAPTURE"))
        d.grab().save(qEnvironmentVariable("QV_CAPTURE") + "_dlgrecuperercolonne_syntheses.png");
}
