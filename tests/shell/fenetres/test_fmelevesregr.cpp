// The students editor on a copy of the demonstration set: opened from the
// main window, its list, sorts and filters, and the save of a student.
#include "principaledemotest.h"

#include "commun/affichage.h"
#include "commun/attentes.h"
#include "commun/comptebips.h"
#include "commun/disquedefaillant.h"
#include "commun/fenetres/fermeturefille.h"
#include "commun/fenetres/routessaisie.h"

#include "base/fichiereleves.h"
#include "base/fichierparents.h"
#include "base/fichiersbase.h"
#include "base/listetableaux.h"
#include "base/nomsdossiers.h"
#include "tables/grilletableau.h"
#include "shell/fenetres/fhint.h"
#include "shell/fenetres/fmenrliselev.h"
#include "base/outils.h"
#include "base/reglesbase.h"
#include "platform/fichiertexte.h"
#include "platform/marqueutilisation.h"
#include "platform/nomsfichiers.h"
#include "platform/fenetres/filtrecp1252.h"
#include "shell/fenetres/fmdossiersbulletins.h"
#include "shell/fenetres/fmdossiersprofesseurs.h"
#include "shell/fenetres/fmelevesregr.h"
#include "tables/fenetres/fmtableau.h"
#include "tables/tableauxpartages.h"
#include "tables/fenetres/editassocie2.h"
#include "tables/fenetres/grillestring.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <functional>
#include <map>
#include <stdexcept>
#include <string_view>
#include <utility>

using namespace qv;

namespace {

// A table by its folder: a synthesis folder, or a teacher's.
struct TableauDossier
{
    // Chooses the window the table is reached from: the synthesis folders when true, the teachers'
    // folders when false. The two names after it are looked up as exact texts in that window's
    // lists, so they must be spelled as shown there, the three inner spaces of a teacher's folder
    // included.
    bool Synthese;
    QString Dossier;
    QString Tableau;
};

// Fixture for the editor's tests. It opens the editor through the main window, finds rows by name
// or number, and takes snapshots of the base files and of the tables' student numbers, so that a
// test can compare the state before and after a command. The tests work on the global lists and on
// the files under demo/, which have to agree before the window opens.
class ElevesRegrTest : public qvtest::PrincipaleDemoTest
{
protected:
    void SetUp() override
    {
        // The table window's shared documents, for the tests that open it.
        if (!TableauOuvert)
            CreerTableauxPartages();
        // The shared table documents are created before the base set-up runs, and only when none
        // exist, so a later test in the same process finds the earlier ones and does not create
        // them twice.
        PrincipaleDemoTest::SetUp();
        // -1 is no column. Starting from it, the first opening falls back on its own choice, which
        // the first test expects to be column 3; a column left by another test would change the
        // order of the rows.
        ColonneTriEleves = -1;
    }
    void TearDown() override
    {
        // fenetre is null when the test has already closed the editor, so the frame is not deleted
        // twice. Deleting the QMdiSubWindow destroys the editor with it, as its child, and sends
        // no close event, which an edit in progress would refuse.
        if (fenetre)
            if (auto* cadre = qobject_cast<QMdiSubWindow*>(fenetre->parentWidget()))
                delete cadre;
        // The base fixture is taken down last, once the editor no longer exists to use the main
        // window or the demonstration folder.
        PrincipaleDemoTest::TearDown();
    }

    // Runs the menu's slot, then looks the child window up by its object name. The result is null
    // when the slot opened nothing, as after a cancelled warning, so callers assert on it. The
    // pointer kept in fenetre is the one the other helpers read, hence this call must come before
    // them.
    TfmElevesRegr* Ouvrir()
    {
        principale->mnElevesRegrClick();
        fenetre = qobject_cast<TfmElevesRegr*>(principale->FenetreFille(QStringLiteral("fmElevesRegr")));
        return fenetre.data();
    }

    // The texts of one column, from the first student row.
    QStringList Colonne(int c) const
    {
        QStringList textes;
        // Row 0 is the "< Nouvel élève >" entry and no student. With 100 students RowCount() is
        // 101 and this returns 100 texts.
        for (int r = 1; r < fenetre->sgrListEleves->RowCount(); ++r)
            textes << fenetre->sgrListEleves->Cells(c, r);
        return textes;
    }

    // The row of the student numbered Id; -1 when the list does not show him.
    int LigneId(int32_t Id) const
    {
        // Goes by number and not by name, which keeps two students with look-alike names apart.
        // The row holds for the current sort and filter; look it up again after a save or a
        // refill.
        for (int r = 1; r < fenetre->sgrListEleves->RowCount(); ++r)
            if (fenetre->IdEleveLigne(r) == Id)
                return r;
        return -1;
    }

    // Table Tableau of folder Dossier opened in the table window from its
    // folder window, as the user does (the folder window closes the editor).
    void OuvrirTableau(bool Synthese, const QString& Dossier, const QString& Tableau)
    {
        // The action must be triggered first: it opens the folder window, and the global pointer
        // to that window is read just below.
        principale->Action(Synthese ? QStringLiteral("mnDossiersdebulletins1") : QStringLiteral("mnDossProf"))
            ->trigger();
        // The choice of the table is made at level 1 whatever the level of the test, and the
        // caller's level comes back before the final checks. A test already working at level 2
        // therefore goes on at level 2.
        const uint8_t niveau = NiveauAcces;
        NiveauAcces = 1;
        TfmDossiers* dossiers = Synthese ? static_cast<TfmDossiers*>(fmDossiersBulletins.data())
                                         : static_cast<TfmDossiers*>(fmDossiersProfesseurs.data());
        // A fatal assertion in a helper leaves this helper and not the test that called it; the
        // failure is still recorded against the test.
        ASSERT_TRUE(dossiers);
        // The folder is selected before the table because the texts of NomsTableaux are read
        // afterwards, for that folder. A name not in the list gives index -1, hence no current
        // row, and the assertions on the table window then report it.
        dossiers->NomsDossiers->setCurrentRow(static_cast<int>(qvtest::Textes(dossiers->NomsDossiers).indexOf(Dossier)));
        dossiers->NomsTableaux->setCurrentRow(static_cast<int>(qvtest::Textes(dossiers->NomsTableaux).indexOf(Tableau)));
        QTest::keyClick(dossiers->NomsTableaux, Qt::Key_Return);
        NiveauAcces = niveau;
        ASSERT_TRUE(fmTableau);
        ASSERT_EQ(TableauOuvert->NomTableau, Tableau);
    }
    void FermerTableau()
    {
        // The window's deletion may be deferred, and a deferred deletion waits for the event loop,
        // which a test does not return to. Delivering the DeferredDelete events by hand lets
        // fmTableau be checked for null at once.
        principale->mnFermerTabSynthClick();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(fmTableau);
    }

    // Compares columns 0 and 1 exactly, case and accents included: "ELODIE" does not find
    // "Élodie". Gives -1 when no displayed row matches; since row 0 is the new-student entry, a
    // usable result is greater than 0, which is what the callers assert.
    int Ligne(const QString& Nom, const QString& Prenom) const
    {
        for (int r = 1; r < fenetre->sgrListEleves->RowCount(); ++r)
            if (fenetre->sgrListEleves->Cells(0, r) == Nom && fenetre->sgrListEleves->Cells(1, r) == Prenom)
                return r;
        return -1;
    }

    // Contents of the base files keyed by file name. Comparing two such maps catches a changed
    // byte as well as a file added or gone. Subfolders are not entered and the journal
    // actionQV.qva does not match the pattern, so neither tables nor journal lines take part; they
    // are checked separately.
    std::map<QString, QByteArray> FichiersBase() const
    {
        std::map<QString, QByteArray> contenus;
        QDirIterator it(CheminBase, {QStringLiteral("Quarvelo.*")}, QDir::Files);
        while (it.hasNext()) {
            it.next();
            // The names come from CheminBase but the bytes are read under demo/, so the two must
            // be the same folder.
            contenus[it.fileName()] = dossier.lire(QStringLiteral("demo/") + it.fileName());
        }
        return contenus;
    }

    // Does nothing unless QV_CAPTURE is set, so ordinary runs write no picture. The variable is a
    // prefix and not a folder: with QV_CAPTURE=out/run, the name "_eleves_liste.png" gives
    // out/run_eleves_liste.png.
    void Capturer(const char* Nom)
    {
        if (qEnvironmentVariableIsSet("QV_CAPTURE"))
            principale->grab().save(qEnvironmentVariable("QV_CAPTURE") + QLatin1String(Nom));
    }

    // Changes the students as another workstation would have left them on
    // disk, before the editor reads them again.
    template <class Modifier>
    void PreparerEleves(Modifier&& modifier)
    {
        // The callable takes no argument and changes the global ListeEleves directly. Saving right
        // after keeps file and memory in step; without it, the reading done at opening would bring
        // back the old values. Call this before Ouvrir.
        modifier();
        ASSERT_TRUE(EnregistrerFichierEleves(ListeEleves));
    }

    // Starts editing the student of row Ligne (0: a new one) as a double
    // click does, and puts Texte in the boxes named.
    void Editer(int Ligne)
    {
        // Row 0 is reached with real mouse events, a click and then a double click, the sequence a
        // desktop delivers. Another row is made current and its slot called directly, so it need
        // not be scrolled into view. No edit is certain to start: at level 1 both roads leave the
        // window consulting.
        if (Ligne == 0) {
            QTest::mouseClick(fenetre->sgrListEleves->viewport(), Qt::LeftButton, {}, Centre(0));
            QTest::mouseDClick(fenetre->sgrListEleves->viewport(), Qt::LeftButton, {}, Centre(0));
        } else {
            fenetre->sgrListEleves->SetRow(Ligne);
            fenetre->sgrListElevesDblClick();
        }
    }
    QPoint Centre(int Ligne) const
    {
        // Middle of the cell in column 0, for clicks sent to the list's viewport. A cell with Left
        // 0, Right 80, Top 20 and Bottom 40 gives the point (40, 30).
        const RectCellule r = fenetre->sgrListEleves->CellRect(0, Ligne);
        return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    // Leaves the detail panel for the list: the save.
    void Valider() { fenetre->pnDetailEleveExit(); }

    // BERNARD Emma of 3A, a class with tables, about to move to 4A: the
    // window open at the administrator's level on her row.
    struct ChangementClasse
    {
        // Numbers of classes 3A and 4A, where the student starts and where the tests send her. The
        // defaults of the four fields are what comes back when the window does not open.
        int32_t Trois = 0;
        int32_t Quatre = 0;
        // Stays at -1 after a failed opening, which the tests stop on with ASSERT_GT(ligne, 0). It
        // is the row at opening time; a save or a new sort can move her.
        int Ligne = -1;
        int32_t Id = 0;
    };
    ChangementClasse OuvrirSurBernard()
    {
        // The level is set before the window opens, here as in the other tests that edit, so the
        // editor is opened at the level that allows an edit.
        NiveauAcces = 2;
        ChangementClasse c;
        if (!Ouvrir())
            return c;
        c.Trois = GetIdClasseParCode(QStringLiteral("3A"));
        c.Quatre = GetIdClasseParCode(QStringLiteral("4A"));
        c.Ligne = Ligne(QStringLiteral("BERNARD"), QStringLiteral("Emma"));
        c.Id = fenetre->IdEleveLigne(c.Ligne);
        return c;
    }

    // The numbers of the students of every table and synthesis of a class.
    static std::map<QString, QList<int>> IdsTableauxClasse(int32_t IdClasse)
    {
        // Keys are "folder/table", values the student numbers in the order of the table's rows.
        // The tables are opened afresh from the base folder, so this shows what is on disk and not
        // what a table window holds in memory. A row emptied of its student counts as -1.
        std::map<QString, QList<int>> ids;
        const auto parcourir = [&](bool Synthese, int32_t IdDossier, const QString& Dossier) {
            ListeBase<TListTableaux> liste;
            LireFichierListeTableaux(liste, Synthese, IdDossier);
            for (const auto& entree : liste) {
                // RattachementId is compared only for tables marked SurClasse. For the others the
                // number refers to something else and could equal the class's by chance.
                if (!entree->SurClasse || entree->RattachementId != IdClasse)
                    continue;
                TGrilleTableau t;
                EXPECT_TRUE(t.Ouvrir(Dossier, entree->Nom, true, CheminBase, Synthese));
                // The entry is created before the rows are read, so a table without student rows
                // still appears, with an empty list. A check that a student is in every table then
                // fails on it and does not pass it over.
                QList<int>& lignes = ids[Dossier + QLatin1Char('/') + entree->Nom];
                for (int e = 0; e < t.GetNombreLignesEleves(); ++e)
                    lignes << t.GetIdEleve(e);
            }
        };
        // Teachers' folders and synthesis folders are walked by the same lambda; only the flag and
        // the way the folder name is obtained differ.
        for (const auto& prof : ListeProfesseurs)
            parcourir(false, prof->Id, GetNomDossierProfesseur(*prof));
        for (const auto& synth : ListeDossSynth)
            parcourir(true, synth->Id, synth->Nom);
        return ids;
    }

    // A QPointer, so it turns null by itself when the editor is destroyed. TearDown relies on this
    // to know whether a frame is left to delete.
    QPointer<TfmElevesRegr> fenetre;

private:
    // These three guards are built with the fixture, before SetUp puts ColonneTriEleves to -1.
    // They cover globals that the editor and the grouping buttons change and that would otherwise
    // carry over to the next test.
    qvtest::Garder<int> tri_{ColonneTriEleves};
    qvtest::Garder<bool> ajout_{ModeAjoutRegroupement};
    qvtest::Garder<bool> retrait_{ModeRetraitRegroupement};
};

} // namespace

TEST_F(ElevesRegrTest, LaListeMontreLesElevesParClasseAvecLeursColonnes)
{
    // Four odd stored values are planted before opening: a sex "G", two regimes and a student
    // number of -1. The checks further down follow them into the list: "G" becomes "M",
    // kRegimeAutre shows as empty, 7 shows as "Autre", and -1 shows as empty.
    PreparerEleves([] {
        auto& premier = *ListeEleves[0];
        premier.Sexe = QStringLiteral("G");
        premier.Regime = kRegimeAutre;
        ListeEleves[1]->Regime = 7;
        ListeEleves[2]->IdEleve = -1;
    });
    // The numbers are noted now because opening sorts ListeEleves: afterwards index 0 may be
    // another student.
    const int32_t g = ListeEleves[0]->Id;
    const int32_t sept = ListeEleves[1]->Id;
    const int32_t sansNumero = ListeEleves[2]->Id;
    ASSERT_TRUE(Ouvrir());
    auto& liste = *fenetre->sgrListEleves;
    EXPECT_EQ(fenetre->windowTitle(), "Elèves (100) - Regroupements (3)");
    EXPECT_EQ(liste.ColCount(), 18);
    EXPECT_EQ(liste.Cells(0, 0), "< Nouvel élève >");
    // 100 students plus the new-student entry in row 0.
    EXPECT_EQ(liste.RowCount(), 101);
    QStringList titres;
    for (int c = 0; c < 18; ++c)
        titres << fenetre->sgrEnteteColEleves->Cells(c, 0);
    EXPECT_EQ(titres, QStringList({"Nom", "Prénom", "Date naiss.", "Classe", "Code élève", "Opt.1", "Opt.2", "Opt.3",
                                   "Opt.4", "Opt.5", "Opt.6", "Sexe", "Régime", "Red.", "2nd adr.", "N° INE",
                                   "ID Elève", "Lieu Naiss."}));
    // The first opening of the run sorts by class, ascending, with its arrow.
    QStringList classes = Colonne(3);
    // Plain text order is enough here, the class codes being unaccented capitals and digits.
    // "SUPPR" comes after "6A" in that order.
    EXPECT_TRUE(std::is_sorted(classes.begin(), classes.end()));
    EXPECT_EQ(ColonneTriEleves, 3);
    EXPECT_TRUE(fenetre->sgrEnteteColEleves->GetBitmapCellule(3, 0));

    const auto ligneDe = [&](int32_t id) {
        for (int r = 1; r < liste.RowCount(); ++r)
            if (fenetre->IdEleveLigne(r) == id)
                return r;
        return -1;
    };
    EXPECT_EQ(liste.Cells(11, ligneDe(g)), "M");
    // The "G" is replaced in memory too, not just in the text of the cell.
    EXPECT_EQ(QString(ChercherEleveParId(ListeEleves, g)->Sexe), "M");
    EXPECT_EQ(liste.Cells(12, ligneDe(g)), "");
    EXPECT_EQ(liste.Cells(12, ligneDe(sept)), "Autre");
    EXPECT_EQ(liste.Cells(16, ligneDe(sansNumero)), "");

    // The first student's detail, from his row.
    EXPECT_EQ(fenetre->EtatDetailCourant(), 2);
    // Detail state 2 is consultation: the panel follows the current row and its boxes are
    // disabled. States 0 and 1, seen in later tests, are a new student and a student being
    // modified.
    EXPECT_EQ(fenetre->edNom->text(), liste.Cells(0, 1));
    EXPECT_EQ(fenetre->edNumEleve->text(), QString::number(fenetre->IdEleveLigne(1)));
    EXPECT_FALSE(fenetre->edNom->isEnabled());
    EXPECT_TRUE(fenetre->pnPasPhoto->isVisible());
    Capturer("_eleves_liste.png");
}

TEST_F(ElevesRegrTest, UnClicSurUnTitreTrieEtLeMemeTitreInverse)
{
    ASSERT_TRUE(Ouvrir());
    // Clicks a title as the user does, five pixels inside its cell. A title out of view has no
    // width to click, so the slot is then called with the column number.
    const auto cliquerTitre = [&](int c) {
        const RectCellule r = fenetre->sgrEnteteColEleves->CellRect(c, 0);
        fenetre->sgrEnteteColEleves->SetLeftCol(0);
        if (r.Largeur() > 0)
            QTest::mouseClick(fenetre->sgrEnteteColEleves->viewport(), Qt::LeftButton, {},
                              QPoint(r.Left + 5, r.Top + 5));
        else
            fenetre->sgrEnteteColElevesMouseDown(c);
    };
    // Reduces the texts to the keys the order is judged by, without accents and in capitals.
    // Compared raw, "Élodie" would fall after "Zoé", since É has a higher code than Z, and a
    // correct order would look wrong.
    const auto cles = [&](int c) {
        QStringList textes;
        for (const QString& t : Colonne(c))
            textes << SupprimerAccents(t).toUpper();
        return textes;
    };
    cliquerTitre(0);
    QStringList noms = cles(0);
    EXPECT_TRUE(std::is_sorted(noms.begin(), noms.end()));
    EXPECT_FALSE(fenetre->DescendantTri());
    // Same title again: the column stays and the direction flips, which DescendantTri reports.
    cliquerTitre(0);
    noms = cles(0);
    // Walking backwards and asking for ascending order checks a descending one. Equal surnames are
    // accepted in either order among themselves.
    EXPECT_TRUE(std::is_sorted(noms.rbegin(), noms.rend()));
    EXPECT_TRUE(fenetre->DescendantTri());
    // Another column keeps the direction; its title takes the arrow.
    cliquerTitre(1);
    QStringList prenoms = cles(1);
    EXPECT_TRUE(std::is_sorted(prenoms.rbegin(), prenoms.rend()));
    EXPECT_FALSE(fenetre->sgrEnteteColEleves->GetBitmapCellule(0, 0));
    EXPECT_TRUE(fenetre->sgrEnteteColEleves->GetBitmapCellule(1, 0));
    // The last columns sort without an arrow.
    fenetre->sgrEnteteColElevesMouseDown(17);
    // Column 17 becomes the sort column even though no title shows an arrow, as the loop below
    // checks over the 18 titles.
    EXPECT_EQ(ColonneTriEleves, 17);
    for (int c = 0; c < 18; ++c)
        EXPECT_FALSE(fenetre->sgrEnteteColEleves->GetBitmapCellule(c, 0)) << c;
    // The order is the list's: the next students file follows it.
    EXPECT_EQ(fenetre->IdEleveLigne(1), ListeEleves[0]->Id);
}

TEST_F(ElevesRegrTest, LesFiltresDesColonnesDeChoix)
{
    // Gives the filters tested below somebody to find: kRegimeAutre for "< Sans >", 7 and 9 for
    // "Autre", a repeater for "Oui". With nobody to find, the displayed and the expected lists
    // would both be empty and agree without proving anything.
    PreparerEleves([] {
        ListeEleves[0]->Regime = kRegimeAutre;
        ListeEleves[1]->Regime = 7;
        ListeEleves[2]->Regime = 9;
        ListeEleves[3]->Redoublant = true;
    });
    ASSERT_TRUE(Ouvrir());
    // Sets one column's filter by mouse: scroll, open the list of choices, click the entry with
    // that text. An assertion that fails inside ends this lambda and not the test.
    const auto choisir = [&](int Colonne, const QString& Entree) {
        // The user scrolls to the column's filter cell and clicks it.
        fenetre->sgrListEleves->SetLeftCol(Colonne > 6 ? Colonne - 2 : 0);
        // The cell is measured after the scroll, which moves the filter strip along with the list.
        // Column 12 puts column 10 on the left, column 3 puts column 0, so the wanted cell has a
        // width.
        const RectCellule filtre = fenetre->sgrFiltre->CellRect(Colonne, 0);
        ASSERT_GT(filtre.Largeur(), 0);
        QTest::mouseClick(fenetre->sgrFiltre->viewport(), Qt::LeftButton, {}, QPoint(filtre.Left + 5, filtre.Top + 5));
        EXPECT_TRUE(fenetre->sgrChoixFiltre->isVisible());
        for (int r = 0; r < fenetre->sgrChoixFiltre->RowCount(); ++r)
            if (fenetre->sgrChoixFiltre->Cells(0, r) == Entree) {
                // Clicking an entry closes the choice, so the loop has to stop there and not read
                // the list again. Reaching the end of the loop means that the entry was not
                // offered.
                const RectCellule cellule = fenetre->sgrChoixFiltre->CellRect(0, r);
                QTest::mouseClick(fenetre->sgrChoixFiltre->viewport(), Qt::LeftButton, {},
                                  QPoint(cellule.Left + 5, cellule.Top + 5));
                return;
            }
        ADD_FAILURE() << Entree.toStdString();
    };
    // Numbers of the students displayed, sorted so that the comparison does not depend on the sort
    // of the list. Rows whose number is not positive hold no student and are left out.
    const auto affiches = [&] {
        QList<int32_t> ids;
        for (int r = 1; r < fenetre->sgrListEleves->RowCount(); ++r)
            if (fenetre->IdEleveLigne(r) > 0)
                ids << fenetre->IdEleveLigne(r);
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    // The expected side is worked out from ListeEleves with a plain condition, without going
    // through the window's filters.
    const auto idsOu = [](auto&& condition) {
        QList<int32_t> ids;
        for (const auto& e : ListeEleves)
            if (condition(*e))
                ids << e->Id;
        std::sort(ids.begin(), ids.end());
        return ids;
    };

    fenetre->sgrFiltreMouseDown(3);
    EXPECT_EQ(fenetre->sgrChoixFiltre->Cells(0, 0), "< Tous >");
    EXPECT_EQ(fenetre->sgrChoixFiltre->Cells(0, 1), "< Sans >");
    EXPECT_EQ(fenetre->sgrChoixFiltre->Cells(0, 2), "3A");
    // Rows 2 to 5 are the four classes 3A to 6A, which puts the deleted students' class in row 6.
    EXPECT_EQ(fenetre->sgrChoixFiltre->Cells(0, 6), "SUPPR");
    // A second click on the pressed button closes the list.
    fenetre->sgrFiltreMouseDown(3);
    EXPECT_FALSE(fenetre->sgrChoixFiltre->isVisible());

    const int32_t quatre = GetIdClasseParCode(QStringLiteral("4A"));
    struct Cas
    {
        int colonne;
        const char* entree;
        std::function<bool(const TEleve&)> attendu;
    };
    // The order of the cases matters because filters on different columns add up and stay until "<
    // Tous >" is chosen in their column. Regime and repeater filters are lifted before the next
    // column is tried. The sex filter is not: the last case therefore expects the girls of 3A and
    // not the whole class.
    const Cas cas[] = {
        {3, "4A", [&](const TEleve& e) { return e.ClasseId == quatre; }},
        {3, "< Tous >", [](const TEleve&) { return true; }},
        // "< Sans >" is no regime at all; "Autre" the codes shown "Autre".
        {12, "< Sans >", [](const TEleve& e) { return e.Regime == kRegimeAutre; }},
        {12, "Autre", [](const TEleve& e) { return e.Regime == 7 || e.Regime == 9; }},
        {12, "DP", [](const TEleve& e) { return e.Regime == 2; }},
        {12, "< Tous >", [](const TEleve&) { return true; }},
        {13, "Oui", [](const TEleve& e) { return e.Redoublant; }},
        {13, "Non", [](const TEleve& e) { return !e.Redoublant; }},
        {13, "< Tous >", [](const TEleve&) { return true; }},
        {11, "F", [](const TEleve& e) { return QString(e.Sexe) == "F"; }},
        {3, "3A", [&](const TEleve& e) {
             return QString(e.Sexe) == "F" && e.ClasseId == GetIdClasseParCode(QStringLiteral("3A"));
         }},
    };
    for (const Cas& c : cas) {
        choisir(c.colonne, QString::fromUtf8(c.entree));
        EXPECT_EQ(affiches(), idsOu(c.attendu)) << c.colonne << " " << c.entree;
        // A lifted filter leaves its cell empty; a set one shows the entry chosen.
        EXPECT_EQ(fenetre->sgrFiltre->Cells(c.colonne, 0),
                  QString::fromUtf8(c.entree) == "< Tous >" ? QString() : QString::fromUtf8(c.entree));
    }
    // The last pair of filters must leave somebody, otherwise two empty lists would have matched.
    EXPECT_FALSE(affiches().isEmpty());
    Capturer("_eleves_filtre.png");
}

TEST_F(ElevesRegrTest, UneExceptionPendantUnFiltreLaisseChoisirUnEleve)
{
    // A slot that throws while a filter refills the list: the window's own
    // net reports it, and the student the user then clicks is shown.
    ASSERT_TRUE(Ouvrir());
    bool lancee = false;
    // std::exchange gives back the former value, so the first text change throws and the later
    // ones pass. The slot hangs on the student number box because refilling the list changes the
    // student shown in the detail.
    QObject::connect(fenetre->edNumEleve, &QLineEdit::textChanged, fenetre, [&lancee] {
        if (!std::exchange(lancee, true))
            throw std::runtime_error("Le disque est plein.");
    });
    const RectCellule filtre = fenetre->sgrFiltre->CellRect(3, 0);
    QTest::mouseClick(fenetre->sgrFiltre->viewport(), Qt::LeftButton, {}, QPoint(filtre.Left + 5, filtre.Top + 5));
    // Looks for the entry by its text, so the test does not depend on where 4A stands in the
    // choice.
    int quatre = -1;
    for (int r = 0; r < fenetre->sgrChoixFiltre->RowCount(); ++r)
        if (fenetre->sgrChoixFiltre->Cells(0, r) == QLatin1String("4A"))
            quatre = r;
    ASSERT_GE(quatre, 0);
    const RectCellule choix = fenetre->sgrChoixFiltre->CellRect(0, quatre);
    QTest::mouseClick(fenetre->sgrChoixFiltre->viewport(), Qt::LeftButton, {}, QPoint(choix.Left + 5, choix.Top + 5));
    // Makes sure that the slot did throw; without that, the message and the click after it would
    // prove nothing.
    ASSERT_TRUE(lancee);
    // One message: a fixed sentence followed by the text of the exception.
    EXPECT_EQ(messages->Textes(), QStringList{QStringLiteral("La commande n'a pas pu aboutir. Le disque est plein.")});

    // Row 2 is clicked next, so two students at least must have passed the filter. A row other
    // than the first makes the detail change to a student it was not bound to show already.
    ASSERT_GT(fenetre->sgrListEleves->RowCount(), 2);
    QTest::mouseClick(fenetre->sgrListEleves->viewport(), Qt::LeftButton, {}, Centre(2));
    EXPECT_EQ(fenetre->edNumEleve->text(), QString::number(fenetre->IdEleveLigne(2)));
}

TEST_F(ElevesRegrTest, DeuxElevesQueSeulsLesAccentsSeparentRestentDeux)
{
    // "Élodie" and "ELODIE" born the same day: the identity lookup takes one
    // for the other, the editor takes each by his number.
    ListeEleves[1]->INE = QStringLiteral("SECONDE");
    // Returns the numbers of the two look-alikes. The INE written just above on ListeEleves[1] is
    // the mark by which the second one is recognised further down.
    const auto [premiere, seconde] = qvtest::PreparerElevesSosies();
    NiveauAcces = 2;
    ASSERT_TRUE(Ouvrir());
    // Ligne compares exactly, so this is the row of the unaccented name.
    const int ligne = Ligne("MARTIN", "ELODIE");
    ASSERT_GT(ligne, 0);
    fenetre->sgrListEleves->SetRow(ligne);
    EXPECT_EQ(fenetre->edNumEleve->text(), QString::number(seconde));
    EXPECT_EQ(fenetre->edINE->text(), "SECONDE");
    Editer(ligne);
    fenetre->edCodeGep->setText(QStringLiteral("99999"));
    Valider();
    EXPECT_TRUE(messages->Textes().isEmpty()) << messages->Textes().join('\n').toStdString();
    // Read into a list of its own: the checks are about what reached the file, not what
    // ListeEleves holds.
    ListeBase<TEleve> relus;
    ASSERT_TRUE(LireFichierEleves(relus));
    ASSERT_TRUE(ChercherEleveParId(relus, seconde));
    EXPECT_EQ(QString(ChercherEleveParId(relus, seconde)->CodeGep), "99999");
    EXPECT_EQ(QString(ChercherEleveParId(relus, seconde)->Prenom), "ELODIE");
    ASSERT_TRUE(ChercherEleveParId(relus, premiere));
    // The first look-alike keeps his own code, which shows that the save did not land on the
    // student an identity lookup would have found.
    EXPECT_NE(QString(ChercherEleveParId(relus, premiere)->CodeGep), "99999");
    EXPECT_EQ(QString(ChercherEleveParId(relus, premiere)->Prenom), "Élodie");
}

TEST_F(ElevesRegrTest, CreerUnEleve)
{
    NiveauAcces = 2;
    ASSERT_TRUE(Ouvrir());
    Editer(0);
    ASSERT_TRUE(fenetre->Edition());
    EXPECT_EQ(fenetre->EtatDetailCourant(), 0);
    EXPECT_EQ(fenetre->pnEtatEleve->text(), " Nouvel élève ");
    EXPECT_TRUE(fenetre->edNom->isEnabled());
    // The surrounding blanks are expected to go: the student is looked up below as "NOUVEAU".
    fenetre->edNom->setText(QStringLiteral("  NOUVEAU  "));
    fenetre->edPrenom->setText(QStringLiteral("Paul"));
    fenetre->edDateNaiss->setText(QStringLiteral("1/2/05"));
    // setText does not run the box's exit handler, so the test calls it. It is the handler that
    // completes the short date, 1/2/05 becoming 01/02/2005.
    fenetre->edDateNaissExit();
    EXPECT_EQ(fenetre->edDateNaiss->text(), "01/02/2005");
    fenetre->edClasse->setText(QStringLiteral("4A"));
    fenetre->cbRegime->setCurrentText(QStringLiteral("Autre"));
    // Text that is not a number is stored as 0. An emptied box is stored as -1, as the
    // modification test shows, so the two cases stay distinct in the file.
    fenetre->edIdEleve->setText(QStringLiteral("abc"));
    Capturer("_eleves_nouveau.png");
    const size_t avant = ListeEleves.size();
    Valider();
    EXPECT_TRUE(messages->Textes().isEmpty()) << messages->Textes().join('\n').toStdString();
    EXPECT_FALSE(fenetre->Edition());
    ASSERT_EQ(ListeEleves.size(), avant + 1);
    ListeBase<TEleve> relus;
    ASSERT_TRUE(LireFichierEleves(relus));
    // The number is not known in advance; it is found from the identity once the save is done,
    // then used to read the student back from the file.
    const int32_t id = GetIdEleveParIdentite(QStringLiteral("NOUVEAU"), QStringLiteral("Paul"),
                                             QStringLiteral("01/02/2005"));
    const auto eleve = ChercherEleveParId(relus, id);
    ASSERT_TRUE(eleve);
    EXPECT_EQ(eleve->ClasseId, GetIdClasseParCode(QStringLiteral("4A")));
    EXPECT_EQ(eleve->Regime, 7);
    EXPECT_EQ(eleve->IdEleve, 0);
    EXPECT_EQ(QString(eleve->CleResponsables), "*****");
    EXPECT_EQ(fenetre->windowTitle(), "Elèves (101) - Regroupements (3)");
    // He joined every table and synthesis of his class.
    for (const auto& [tableau, ids] : IdsTableauxClasse(eleve->ClasseId))
        EXPECT_TRUE(ids.contains(id)) << tableau.toStdString();
    // The loop above passes without a single check on an empty map; this makes sure that 4A has
    // tables.
    EXPECT_FALSE(IdsTableauxClasse(eleve->ClasseId).empty());
    // The journal says who came.
    QStringList journal;
    ASSERT_TRUE(LireLignesTexte(CheminBase + QStringLiteral("actionQV.qva"), journal));
    // The new line has to be the last one of the journal. Tabs separate its parts, and %1 is
    // filled with the number given to the student.
    EXPECT_TRUE(journal.last().contains(QStringLiteral("Ajout d'un élève\tRéussie\tNOUVEAU  Paul (id = %1) en "
                                                       "classe : 4A")
                                            .arg(id)))
        << journal.last().toStdString();
}

TEST_F(ElevesRegrTest, LesRefusDUneSaisie)
{
    NiveauAcces = 2;
    ASSERT_TRUE(Ouvrir());
    const QString incomplet = QStringLiteral(
        "Les informations obligatoires pour un élève ne sont pas toutes renseignées. Désirez-vous revenir sur votre "
        "saisie ? Attention ! Si vous cliquez sur 'Non', votre saisie ne sera pas enregistrée.");
    const auto nouveau = [&](const QString& Nom, const QString& Prenom, const QString& Date, const QString& Classe) {
        // Old messages are cleared before the entry starts, so that the message list read after
        // Valider belongs to this entry alone.
        messages->Vider();
        Editer(0);
        fenetre->edNom->setText(Nom);
        fenetre->edPrenom->setText(Prenom);
        fenetre->edDateNaiss->setText(Date);
        fenetre->edClasse->setText(Classe);
    };
    // The size of the list and the bytes of the students' file are kept for the end of the test,
    // where a save refused for a busy file must leave both as they were.
    const size_t avant = ListeEleves.size();
    const QByteArray fichier = dossier.lire(QStringLiteral("demo/Quarvelo.db1"));

    // Blanks only: the surname is empty; "yes" goes back to the entry.
    nouveau(QStringLiteral("   "), QStringLiteral("Paul"), QStringLiteral("01/02/2005"), QStringLiteral("4A"));
    // No reply is queued, and the message then counts as accepted: "yes", back to the entry. A
    // test that wants another answer must queue it.
    Valider();
    EXPECT_EQ(messages->Textes(), QStringList{incomplet});
    EXPECT_TRUE(fenetre->Edition());
    // "No" drops it.
    messages->Vider();
    // The reply goes in before Valider, because the question is asked and answered during that
    // call.
    messages->AjouterReponse(ReponseMessage::Non);
    Valider();
    EXPECT_EQ(messages->Textes(), QStringList{incomplet});
    EXPECT_FALSE(fenetre->Edition());

    // Everything emptied again: the edit ends without a word.
    nouveau(QString(), QString(), QString(), QString());
    // Four empty boxes count as an entry given up, without a question. The question above is for
    // an entry begun and left incomplete.
    Valider();
    EXPECT_TRUE(messages->Textes().isEmpty());
    EXPECT_FALSE(fenetre->Edition());

    // The same student in other letters.
    nouveau(QStringLiteral("bernard"), QStringLiteral("EMMA"), QStringLiteral("16/09/2012"), QStringLiteral("4A"));
    // Identity ignores case: "bernard" and "EMMA" meet the student already in the list. The
    // message repeats the letters as typed.
    Valider();
    EXPECT_EQ(messages->Textes(), QStringList{"Action impossible : l'élève  EMMA bernard existe déjà."});
    EXPECT_TRUE(fenetre->Edition());
    // The refusal empties the surname but keeps the edit going, so another one can be typed.
    EXPECT_TRUE(fenetre->edNom->text().isEmpty());

    // A date that is no date.
    messages->Vider();
    // The date has the right form but February has no 31st day; the box is emptied.
    fenetre->edDateNaiss->setText(QStringLiteral("31/02/2005"));
    fenetre->edDateNaissExit();
    EXPECT_EQ(messages->Textes(), QStringList{"La date de naissance est invalide. Vous n'avez peut-être pas respecté "
                                              "le format jj/mm/aaaa."});
    EXPECT_TRUE(fenetre->edDateNaiss->text().isEmpty());
    // With 1/2/05 read as 2005 in the creation test, this shows that two-digit years go to either
    // century, the switch falling somewhere between 05 and 51.
    fenetre->edDateNaiss->setText(QStringLiteral("1/2/51"));
    fenetre->edDateNaissExit();
    EXPECT_EQ(fenetre->edDateNaiss->text(), "01/02/1951");

    // A class that does not exist goes back to the class the edit began with.
    messages->Vider();
    fenetre->edClasse->setText(QStringLiteral("9Z"));
    fenetre->edClasseExit();
    EXPECT_EQ(messages->Textes(),
              QStringList{"La classe que vous avez saisie n'est pas déclarée dans la base des classes."});
    // A new student began with no class, so going back to the starting class means an empty box.
    EXPECT_TRUE(fenetre->edClasse->text().isEmpty());
    // The surname and the class are empty at this point, so leaving raises the question about
    // incomplete entries; "no" ends the edit and lets the next case start afresh.
    messages->AjouterReponse(ReponseMessage::Non);
    Valider();

    // A full class: "yes" to choose another, "no" to give up.
    const int32_t quatre = GetIdClasseParCode(QStringLiteral("4A"));
    // Fills 4A up to the limit, in memory only. The count is taken once, when the loop starts:
    // with 25 students and a limit of 200, i runs from 25 to 199 and adds 175 students numbered
    // 1025 to 1199.
    for (int i = CompterElevesClasse(quatre); i < kMaxElevesClasse; ++i) {
        auto eleve = std::make_shared<TEleve>();
        eleve->Id = 1000 + i;
        eleve->ClasseId = quatre;
        ListeEleves.push_back(eleve);
    }
    const size_t plein = ListeEleves.size();
    const QString capacite = QStringLiteral("Action impossible : vous avez atteint le nombre maximum d'élèves dans une "
                                            "classe : 200. Souhaitez-vous inscrire l'élève dans une autre classe ? ");
    nouveau(QStringLiteral("PLEIN"), QStringLiteral("Paul"), QStringLiteral("01/02/2005"), QStringLiteral("4A"));
    Valider();
    // The limit is checked during the save and the edit survives it: the default "yes" means that
    // another class will be typed.
    EXPECT_EQ(messages->Textes(), QStringList{capacite});
    EXPECT_TRUE(fenetre->Edition());
    messages->Vider();
    messages->AjouterReponse(ReponseMessage::Non);
    Valider();
    EXPECT_EQ(messages->Textes(), QStringList{capacite});
    EXPECT_FALSE(fenetre->Edition());
    EXPECT_EQ(ListeEleves.size(), plein);
    // Takes the added students off again. They were appended at the end and the refused entry
    // added nobody, so cutting the list back to its former size leaves the real students.
    ListeEleves.resize(avant);

    // The files in use elsewhere: nothing in memory or on disk changes.
    ASSERT_TRUE(PoserMarqueUtilisation(dossier.fichier(QStringLiteral("demo/Quarvelo.db5"))));
    // The mark is on Quarvelo.db5, the guardians' file, yet the message below speaks of the
    // students' file: the two are saved together and either one in use stops the save.
    nouveau(QStringLiteral("OCCUPE"), QStringLiteral("Paul"), QStringLiteral("01/02/2005"), QStringLiteral("4A"));
    Valider();
    EXPECT_EQ(messages->Textes(), QStringList{"L'ajout de l'élève a échoué. Le fichier des élèves est probablement "
                                              "utilisé. Recommencez ultérieurement."});
    // Unlike the refusals that can be corrected in the boxes, a busy file ends the edit.
    EXPECT_FALSE(fenetre->Edition());
    EXPECT_EQ(ListeEleves.size(), avant);
    EXPECT_EQ(dossier.lire(QStringLiteral("demo/Quarvelo.db1")), fichier);
}

TEST_F(ElevesRegrTest, UneModificationEnregistreLesDeuxFichiersTelsQuels)
{
    // A student without a regime keeps none through an untouched save.
    PreparerEleves([] { ListeEleves[0]->Regime = kRegimeAutre; });
    const int32_t sansRegime = ListeEleves[0]->Id;
    NiveauAcces = 2;
    ASSERT_TRUE(Ouvrir());
    // Edits a student and saves with nothing changed. The row is searched by number at the moment
    // of the call, and the loop is left right after the save, which may have refilled the list.
    const auto editerEtValider = [&](int32_t Id) {
        for (int r = 1; r < fenetre->sgrListEleves->RowCount(); ++r)
            if (fenetre->IdEleveLigne(r) == Id) {
                Editer(r);
                EXPECT_EQ(fenetre->EtatDetailCourant(), 1);
                EXPECT_EQ(fenetre->pnEtatEleve->text(), " Modification d'un élève ");
                Valider();
                return;
            }
        ADD_FAILURE() << Id;
    };
    editerEtValider(sansRegime);
    ASSERT_TRUE(ChercherEleveParId(ListeEleves, sansRegime));
    EXPECT_EQ(ChercherEleveParId(ListeEleves, sansRegime)->Regime, kRegimeAutre);
    // Taken after one save by the editor, so the comparison below is between two states the editor
    // itself wrote. The saves in between cover rows 17, 34, 51, 68 and 85, all within the 100
    // students.
    const auto premiers = FichiersBase();
    // Saved again untouched, every student's file and the guardians' file
    // come back byte for byte.
    for (int r = 1; r <= 5; ++r)
        editerEtValider(fenetre->IdEleveLigne(r * 17));
    EXPECT_TRUE(messages->Textes().isEmpty()) << messages->Textes().join('\n').toStdString();
    const auto seconds = FichiersBase();
    for (const char* nom : {"Quarvelo.db1", "Quarvelo.db5"})
        EXPECT_EQ(seconds.at(nom), premiers.at(nom)) << nom;

    // A change reaches the file and nothing else.
    const int ligne = Ligne(QStringLiteral("BERNARD"), QStringLiteral("Emma"));
    const int32_t id = fenetre->IdEleveLigne(ligne);
    Editer(ligne);
    fenetre->edNom->setText(QStringLiteral("  BERNARD-MARTIN "));
    // Each box below tests a different conversion on the way to the file: the blanks around the
    // surname go, the INE is kept as typed, an emptied number becomes -1.
    fenetre->edINE->setText(QStringLiteral("1234567890A"));
    fenetre->edIdEleve->setText(QString());
    // The small letter is turned into "M" when the box is left, and setEditText alone does not
    // leave it; hence the explicit call of the exit handler.
    fenetre->cbSexe->setEditText(QStringLiteral("m"));
    fenetre->cbSexeExit();
    Valider();
    ListeBase<TEleve> relus;
    ASSERT_TRUE(LireFichierEleves(relus));
    const auto eleve = ChercherEleveParId(relus, id);
    EXPECT_EQ(QString(eleve->Nom), "BERNARD-MARTIN");
    EXPECT_EQ(QString(eleve->INE), "1234567890A");
    EXPECT_EQ(QString(eleve->Sexe), "M");
    EXPECT_EQ(eleve->IdEleve, -1);
    EXPECT_EQ(eleve->ClasseId, GetIdClasseParCode(QStringLiteral("3A")));
    EXPECT_EQ(relus.size(), ListeEleves.size());
}

TEST_F(ElevesRegrTest, UnFichierMarqueRefuseLaMiseAJourEtNeChangeRien)
{
    NiveauAcces = 2;
    ASSERT_TRUE(Ouvrir());
    // Reference for the end of the test: after two refused saves the base files must be the same,
    // byte for byte.
    const auto avant = FichiersBase();
    const int32_t id = fenetre->IdEleveLigne(1);
    const QString nom = ChercherEleveParId(ListeEleves, id)->Nom;
    // One file is marked per turn, which shows that either of them is enough to refuse the save.
    for (const char* fichier : {"Quarvelo.db1", "Quarvelo.db5"}) {
        messages->Vider();
        const QString chemin = dossier.fichier(QStringLiteral("demo/") + QLatin1String(fichier));
        ASSERT_TRUE(PoserMarqueUtilisation(chemin));
        Editer(1);
        fenetre->edNom->setText(QStringLiteral("CHANGE"));
        Valider();
        EXPECT_EQ(messages->Textes(), QStringList{"La mise à jour de l'élève a échoué. Le fichier des élèves est "
                                                  "probablement utilisé. Recommencez ultérieurement."})
            << fichier;
        EXPECT_FALSE(fenetre->Edition());
        ASSERT_TRUE(ChercherEleveParId(ListeEleves, id));
        // The surname typed must not stay in memory after the refusal; otherwise the next save of
        // the list would write it.
        EXPECT_EQ(QString(ChercherEleveParId(ListeEleves, id)->Nom), nom);
        // The abandoned edit shows the first student again.
        EXPECT_EQ(fenetre->edNom->text(), fenetre->sgrListEleves->Cells(0, 1));
        // The mark comes off before the next turn, so that the second refusal is due to the second
        // file alone.
        ASSERT_TRUE(OterMarqueUtilisation(chemin));
    }
    EXPECT_EQ(FichiersBase(), avant);
}

TEST_F(ElevesRegrTest, LesDeuxFichiersSontEcritsEnsembleOuPasDuTout)
{
    NiveauAcces = 2;
    ASSERT_TRUE(Ouvrir());
    const auto avant = FichiersBase();
    // The student edited does not matter; a changed surname gives the save something to write.
    Editer(1);
    fenetre->edNom->setText(QStringLiteral("CHANGE"));
    {
        // Room for the students file, not for the guardians file after it.
        qvtest::EcritureDefaillante disque(long(avant.at("Quarvelo.db1").size()), ENOSPC);
        // The failing disk lasts as long as the inner block: its budget is the former size of the
        // students' file, and ENOSPC is the "no space left" error. Once the block ends, the files
        // can be read and compared without it.
        Valider();
    }
    EXPECT_EQ(messages->Textes().size(), 1);
    // value(0) gives an empty text when there is no message, so a failed count above does not turn
    // into an access out of range.
    EXPECT_TRUE(messages->Textes().value(0).startsWith("Erreur à l'enregistrement du fichier des responsables"))
        << messages->Textes().join('\n').toStdString();
    // The students' file, for which there was room, must also be as before: a new students' file
    // beside old guardians would break the pair.
    EXPECT_EQ(FichiersBase(), avant);
}

TEST_F(ElevesRegrTest, AuNiveauDuProfesseurPrincipalLaListeSeConsulteSeulement)
{
    // The level comes from the base fixture and the whole test rests on it, so it is checked
    // rather than set.
    ASSERT_EQ(NiveauAcces, 1);
    ASSERT_TRUE(Ouvrir());
    // The same double click starts an edit at level 2. Here it leaves the detail in state 2, with
    // its boxes disabled.
    Editer(1);
    EXPECT_FALSE(fenetre->Edition());
    EXPECT_EQ(fenetre->EtatDetailCourant(), 2);
    EXPECT_FALSE(fenetre->edNom->isEnabled());
    Editer(0);
    EXPECT_FALSE(fenetre->Edition());
    EXPECT_FALSE(fenetre->wbxvideo->isVisible());
    // With this policy Qt opens no context menu on the list, so the commands of that menu cannot
    // be reached at this level.
    EXPECT_EQ(fenetre->sgrListEleves->contextMenuPolicy(), Qt::PreventContextMenu);
}

TEST_F(ElevesRegrTest, LeChangementDeClasseSuitDansLesTableauxEtLaSynthese)
{
    // The names follow the order of the fields of ChangementClasse: the two classes, the row, the
    // student's number.
    const auto [trois, quatre, ligne, id] = OuvrirSurBernard();
    ASSERT_GT(ligne, 0);
    // Starting point of the test: the student is in the tables of 3A, so that his absence
    // afterwards is the work of the save.
    for (const auto& [tableau, ids] : IdsTableauxClasse(trois))
        ASSERT_TRUE(ids.contains(id)) << tableau.toStdString();

    Editer(ligne);
    fenetre->edClasse->setText(QStringLiteral("4A"));
    // Leaving the class box only warns. Nothing moves until the panel is left, which asks how the
    // tables must follow.
    fenetre->edClasseExit();
    EXPECT_EQ(messages->Textes(), QStringList{"ATTENTION ! Vous changez l'élève de classe."});
    messages->Vider();
    // "L'élève et ses notes", carrying his average.
    bool demande = false;
    // Valider opens a modal dialog and does not return before it closes, so the answers are
    // scheduled beforehand and run inside the dialog's own event loop. The flag tells that the
    // dialog did appear.
    qvtest::PlusTard([&] {
        if (auto* dialogue = qobject_cast<TfmEnrLisElev*>(QApplication::activeModalWidget())) {
            demande = true;
            EXPECT_TRUE(dialogue->cbreportNote->isVisible());
            dialogue->rbElevesNotes->click();
            dialogue->cbreportNote->click();
            dialogue->Button1->click();
        }
    });
    Valider();
    EXPECT_TRUE(demande);
    ASSERT_TRUE(ChercherEleveParId(ListeEleves, id));
    EXPECT_EQ(ChercherEleveParId(ListeEleves, id)->ClasseId, quatre);
    const auto anciens = IdsTableauxClasse(trois);
    // Without this, a class with no tables would let the loop pass unchecked.
    ASSERT_FALSE(anciens.empty());
    for (const auto& [tableau, ids] : anciens) {
        EXPECT_FALSE(ids.contains(id)) << tableau.toStdString();
        // The row he leaves is not removed: it stays in the table with -1 in place of his number.
        EXPECT_TRUE(ids.contains(-1)) << tableau.toStdString();
    }
    const auto nouveaux = IdsTableauxClasse(quatre);
    ASSERT_FALSE(nouveaux.empty());
    for (const auto& [tableau, ids] : nouveaux)
        EXPECT_TRUE(ids.contains(id)) << tableau.toStdString();
    // His marks came with him: a teacher table of his new class holds his
    // former average in a column of its own.
    int reportees = 0;
    for (const auto& prof : ListeProfesseurs) {
        ListeBase<TListTableaux> liste;
        LireFichierListeTableaux(liste, false, prof->Id);
        for (const auto& entree : liste) {
            if (!entree->SurClasse || entree->RattachementId != quatre)
                continue;
            TGrilleTableau t;
            ASSERT_TRUE(t.Ouvrir(GetNomDossierProfesseur(*prof), entree->Nom, true, CheminBase, false));
            // Converts his position among the students into a row of the grid, which begins with
            // rows of headings. If LigneEleves were 3, the student at position 4 would be on row
            // 7.
            int ligneEleve = -1;
            for (int e = 0; e < t.GetNombreLignesEleves(); ++e)
                if (t.GetIdEleve(e) == id)
                    ligneEleve = TGrilleTableau::LigneEleves + e;
            // Row 0 holds the column titles. A column counts when it has the title of the carried
            // average and his own cell in it is filled; the column alone would not prove that his
            // marks came along.
            for (int c = 0; c < t.NombreColonnes(); ++c)
                if (t.GetCellule(c, 0) == QLatin1String("Moy. anc. classe")
                    && !t.GetCellule(c, ligneEleve).isEmpty())
                    ++reportees;
        }
    }
    // One table is enough: not each teacher of the new class need have a mark to receive.
    EXPECT_GT(reportees, 0);
    ListeBase<TEleve> relus;
    ASSERT_TRUE(LireFichierEleves(relus));
    ASSERT_TRUE(ChercherEleveParId(relus, id));
    EXPECT_EQ(ChercherEleveParId(relus, id)->ClasseId, quatre);
    QStringList journal;
    ASSERT_TRUE(LireLignesTexte(CheminBase + QStringLiteral("actionQV.qva"), journal));
    // The line names the old class and the new one, and it is the last of the journal, written
    // after the move.
    EXPECT_TRUE(journal.last().contains(QStringLiteral("Changement de classe d'un élève\tRéussie\tBERNARD  Emma (id "
                                                       "= %1) anc. Classe : 3A Nouvelle classe : 4A")
                                            .arg(id)))
        << journal.last().toStdString();
}

TEST_F(ElevesRegrTest, UnChangementDeClasseQuiNePeutSEnregistrerNEcritRienDAutre)
{
    const auto [trois, quatre, ligne, id] = OuvrirSurBernard();
    ASSERT_GT(ligne, 0);
    const auto tableauxTrois = IdsTableauxClasse(trois);
    const auto tableauxQuatre = IdsTableauxClasse(quatre);
    const auto avant = FichiersBase();
    const auto sorties = ListeElSupprCla.size();
    QStringList journal;
    // The result is not checked: with no journal yet there are no lines, and the count below is
    // simply 0.
    LireLignesTexte(CheminBase + QStringLiteral("actionQV.qva"), journal);
    const auto lignesJournal = journal.size();
    const QString eleves = ResoudreChemin(CheminBase + QStringLiteral("Quarvelo.db1"));

    // "L'élève seulement" (the removed-students file in the group), then,
    // leaving the panel again, "L'élève et ses notes" (the former class's
    // tables after the group).
    Editer(Ligne(QStringLiteral("BERNARD"), QStringLiteral("Emma")));
    // The edit is opened once for both turns of the loop. The second turn leaves the panel again
    // with the same boxes, which works only if the failed save kept the edit open.
    fenetre->edClasse->setText(QStringLiteral("4A"));
    fenetre->edClasseExit();
    for (const bool seulement : {true, false}) {
        SCOPED_TRACE(seulement ? "seulement" : "notes");
        messages->Vider();
        // A folder in the students file's place: its write fails.
        ASSERT_TRUE(QFile::remove(eleves));
        ASSERT_TRUE(QDir().mkdir(eleves));
        bool demande = false;
        // Scheduled again in each turn, since each Valider opens a new dialog.
        qvtest::PlusTard([&] {
            if (auto* dialogue = qobject_cast<TfmEnrLisElev*>(QApplication::activeModalWidget())) {
                demande = true;
                (seulement ? dialogue->rbElevesSeuls : dialogue->rbElevesNotes)->click();
                dialogue->Button1->click();
            }
        });
        Valider();
        EXPECT_TRUE(demande);
        EXPECT_FALSE(messages->Textes().isEmpty());
        // rmdir removes a folder only when it is empty, so this also shows that the save left
        // nothing inside it.
        ASSERT_TRUE(QDir().rmdir(eleves));
        // Neither the removed-students file nor a table nor the journal
        // moved, and he is still in his class.
        auto apres = FichiersBase();
        auto attendu = avant;
        // At this point the students' file has been removed by the test and not yet put back, so
        // it is taken out of the expected map. The other base files must be identical, and a stray
        // extra one would show as well.
        attendu.erase(QStringLiteral("Quarvelo.db1"));
        EXPECT_EQ(apres, attendu);
        EXPECT_EQ(IdsTableauxClasse(trois), tableauxTrois);
        EXPECT_EQ(IdsTableauxClasse(quatre), tableauxQuatre);
        // The journal keeps the error shown, and no success.
        journal.clear();
        LireLignesTexte(CheminBase + QStringLiteral("actionQV.qva"), journal);
        // Reads just the lines added since the start of the test; earlier successes in the journal
        // do not count.
        for (const QString& ligneJournal : journal.mid(lignesJournal))
            EXPECT_FALSE(ligneJournal.contains(QStringLiteral("Réussie"))) << ligneJournal.toStdString();
        EXPECT_EQ(ListeElSupprCla.size(), sorties);
        ASSERT_TRUE(ChercherEleveParId(ListeEleves, id));
        EXPECT_EQ(ChercherEleveParId(ListeEleves, id)->ClasseId, trois);
        // The edit goes on with what was typed, for another try.
        EXPECT_TRUE(fenetre->Edition());
        EXPECT_EQ(fenetre->edClasse->text(), QStringLiteral("4A"));
        // The file comes back from the snapshot, so the next turn can remove it again and the last
        // try finds it in its place.
        dossier.ecrire(QStringLiteral("demo/Quarvelo.db1"), avant.at(QStringLiteral("Quarvelo.db1")));
    }
    // The file back, the next try saves the change.
    qvtest::PlusTard([] {
        // No choice is clicked this time: the dialog is accepted with the one it proposes.
        if (auto* dialogue = qobject_cast<TfmEnrLisElev*>(QApplication::activeModalWidget()))
            dialogue->Button1->click();
    });
    Valider();
    EXPECT_FALSE(fenetre->Edition());
    ASSERT_TRUE(ChercherEleveParId(ListeEleves, id));
    EXPECT_EQ(ChercherEleveParId(ListeEleves, id)->ClasseId, quatre);
}

TEST_F(ElevesRegrTest, UnRegimeLaisseTelQuelGardeSonCode)
{
    // Every stored code, those the boxes cannot name included.
    const std::vector<uint8_t> codes{0, 1, 2, 3, 4, 5, 6, 7, 9, 255};
    // One student is needed for each code.
    ASSERT_GE(ListeEleves.size(), codes.size());
    PreparerEleves([&] {
        for (std::size_t i = 0; i < codes.size(); ++i)
            ListeEleves[i]->Regime = codes[i];
    });
    // Numbers are kept in the order of the codes. Once the window has sorted the list,
    // ListeEleves[i] no longer goes with codes[i].
    std::vector<int32_t> ids;
    for (std::size_t i = 0; i < codes.size(); ++i)
        ids.push_back(ListeEleves[i]->Id);
    NiveauAcces = 2;
    ASSERT_TRUE(Ouvrir());
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // The row is looked up again for each student, as the save before it may have refilled the
        // list.
        int ligne = -1;
        for (int r = 1; r < fenetre->sgrListEleves->RowCount(); ++r)
            if (fenetre->IdEleveLigne(r) == ids[i])
                ligne = r;
        ASSERT_GT(ligne, 0);
        Editer(ligne);
        // A change in another box makes this a real modification. The text carries the code, "R0"
        // to "R255", so a save that reached the wrong student would show when the file is read
        // back.
        fenetre->edINE->setText(QStringLiteral("R%1").arg(codes[i]));
        Valider();
    }
    EXPECT_TRUE(messages->Textes().isEmpty()) << messages->Textes().join('\n').toStdString();
    ListeBase<TEleve> relus;
    ASSERT_TRUE(LireFichierEleves(relus));
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const auto eleve = ChercherEleveParId(relus, ids[i]);
        ASSERT_TRUE(eleve);
        EXPECT_EQ(QString(eleve->INE), QStringLiteral("R%1").arg(codes[i]));
        // Codes without a name in the box, such as 255, the highest a byte can hold, must come
        // back unchanged and not as the entry displayed in their place.
        EXPECT_EQ(eleve->Regime, codes[i]);
    }
}

TEST_F(ElevesRegrTest, LeChangementDeClasseAnnuleGardeLEleveDansSaClasse)
{
    const auto [trois, quatre, ligne, id] = OuvrirSurBernard();
    ASSERT_GT(ligne, 0);
    const auto tableaux = IdsTableauxClasse(trois);
    Editer(ligne);
    fenetre->edClasse->setText(QStringLiteral("4A"));
    fenetre->edClasseExit();
    // A second change beside the class, to tell a cancelled move from a save dropped altogether.
    fenetre->edINE->setText(QStringLiteral("GARDE"));
    // Rejecting the dialog is the answer "cancel". It is scheduled before the save for the same
    // reason as in the other class changes: the dialog is modal.
    qvtest::PlusTard([] {
        if (auto* dialogue = qobject_cast<TfmEnrLisElev*>(QApplication::activeModalWidget()))
            dialogue->reject();
    });
    Valider();
    // The rest of his changes are saved; his class and tables stay.
    ASSERT_TRUE(ChercherEleveParId(ListeEleves, id));
    EXPECT_EQ(ChercherEleveParId(ListeEleves, id)->ClasseId, trois);
    EXPECT_EQ(QString(ChercherEleveParId(ListeEleves, id)->INE), "GARDE");
    EXPECT_EQ(IdsTableauxClasse(trois), tableaux);
}

TEST_F(ElevesRegrTest, LaFenetreNeFermePasSurUneSaisieEnCours)
{
    NiveauAcces = 2;
    ASSERT_TRUE(Ouvrir());
    Editer(1);
    // The close request goes to the MDI frame, as from its title bar, and the editor inside has
    // its say through the close event.
    auto* cadre = qobject_cast<QMdiSubWindow*>(fenetre->parentWidget());
    ASSERT_TRUE(cadre);
    cadre->close();
    EXPECT_EQ(messages->Textes(), QStringList{"Action impossible : vous devez valider votre saisie. "});
    EXPECT_TRUE(principale->FenetreFille(QStringLiteral("fmElevesRegr")));
    // The main window's check finds the edit and asks the editor to close.
    messages->Vider();
    // Returns false when the editor refuses to close, and the same message tells the user why.
    EXPECT_FALSE(principale->ControlerFenetreEleves());
    EXPECT_EQ(messages->Textes(), QStringList{"Action impossible : vous devez valider votre saisie. "});
    // With a mandatory box empty it closes.
    fenetre->edNom->clear();
    // An entry with an empty mandatory box cannot be saved as it is, so it no longer holds the
    // window open.
    cadre->close();
    EXPECT_FALSE(principale->FenetreFille(QStringLiteral("fmElevesRegr")));
}

TEST_F(ElevesRegrTest, LesCinqFichiersSontRelusAvantLOuverture)
{
    const QString regroupements = dossier.fichier(QStringLiteral("demo/Quarvelo.db6"));
    const QString avertissement = QStringLiteral(
        "Si vous ne travaillez pas en réseau ou si vous êtes sûr que personne ne travaille sur les données de bases, "
        "vous pouvez accéder aux bases en cliquant sur OK, sinon cliquez sur le bouton Annuler.");
    const QString occupe
        = QStringLiteral("Impossible d'ouvrir la fenêtre. Le fichier des regroupements est probablement utilisé. ");
    ASSERT_TRUE(PoserMarqueUtilisation(regroupements));
    // Cancel: no window.
    messages->AjouterReponse(ReponseMessage::Ok);
    // Replies are taken in the order they were queued: Ok answers the notice that the file is in
    // use, Cancel answers the warning after it.
    messages->AjouterReponse(ReponseMessage::Annuler);
    EXPECT_FALSE(Ouvrir());
    EXPECT_EQ(messages->Textes(), QStringList({occupe, avertissement}));
    // Cancelling leaves the mark where it was, since somebody else may still be working on the
    // file.
    EXPECT_TRUE(EstMarqueUtilisation(regroupements));
    // OK takes the mark off and opens the window.
    messages->Vider();
    ASSERT_TRUE(Ouvrir());
    // The same two messages, this time with nothing queued: both are accepted by default, which
    // removes the mark and lets the opening go on.
    EXPECT_EQ(messages->Textes(), QStringList({occupe, avertissement}));
    EXPECT_FALSE(EstMarqueUtilisation(regroupements));
    EXPECT_EQ(fenetre->windowTitle(), "Elèves (100) - Regroupements (3)");
}

TEST_F(ElevesRegrTest, LeDetailMontreLaPhotoDeLEleve)
{
    QDir().mkpath(dossier.fichier(QStringLiteral("photos")));
    // The option holds the folder in its Windows form, final separator included.
    Options.DossierPhotos = CheminVersWindows(dossier.fichier(QStringLiteral("photos\\")));
    ASSERT_TRUE(Ouvrir());
    // The photo's file is named after the text of column 4, the student's code, with .jpg added;
    // hence the row is needed before the picture can be saved.
    const int avec = Ligne(QStringLiteral("BLANCHARD"), QStringLiteral("Alice"));
    QImage portrait(60, 80, QImage::Format_RGB32);
    portrait.fill(QColor(40, 120, 200));
    ASSERT_TRUE(portrait.save(
        dossier.fichier(QStringLiteral("photos/") + fenetre->sgrListEleves->Cells(4, avec) + ".jpg"), "JPG"));
    // The row is selected after the file exists, as the detail looks for the photo when the row
    // changes.
    fenetre->sgrListEleves->SetRow(avec);
    EXPECT_TRUE(fenetre->imgPhoto->isVisible());
    EXPECT_FALSE(fenetre->pnPasPhoto->isVisible());
    // The picture is 80 pixels high and is shown 167 high: it is scaled to the detail's photo
    // area, not shown at its own size.
    EXPECT_EQ(fenetre->imgPhoto->pixmap().height(), 167);
    Capturer("_eleves_photo.png");
    // A student without a photo gives the place back to the "no photo" panel, so the previous
    // picture does not stay on screen.
    fenetre->sgrListEleves->SetRow(Ligne(QStringLiteral("BRUN"), QStringLiteral("Louis")));
    EXPECT_FALSE(fenetre->imgPhoto->isVisible());
    EXPECT_TRUE(fenetre->pnPasPhoto->isVisible());
}

TEST_F(ElevesRegrTest, LesCodesDesOptions)
{
    NiveauAcces = 2;
    ASSERT_TRUE(Ouvrir());
    // The first code is read next, so the list must not be empty.
    ASSERT_FALSE(fenetre->CodesGep().empty());
    const QString code = fenetre->CodesGep()[0]->Code;
    Editer(1);
    // The array counts from 0 and the methods from 1: edOpt[3] is the box that edOptEnter(4) and
    // ValiderOption(4) work on.
    TEditAssocie2* option = fenetre->edOpt[3];
    const QString avant = option->text();
    fenetre->edOptEnter(4);
    EXPECT_TRUE(fenetre->sgrChoixInfo->isVisible());
    EXPECT_EQ(fenetre->sgrChoixInfo->Cells(0, 0), code);
    // A code of the list stands, in the list's spelling; any other text goes.
    option->setText(code.toLower());
    fenetre->ValiderOption(4);
    EXPECT_EQ(option->text(), code);
    // An unknown text gives way to the option the student had when the edit began, even though a
    // valid code was accepted in between.
    option->setText(QStringLiteral("ZZZZZ"));
    fenetre->ValiderOption(4);
    EXPECT_EQ(option->text(), avant);
    // Typing stops at five characters; the list gives longer codes.
    option->clear();
    option->setFocus();
    // Of the seven keys the first five are kept. The limit concerns typing; setText above is not a
    // key and goes through the check against the list.
    QTest::keyClicks(option, QStringLiteral("1234567"));
    EXPECT_EQ(option->text(), "12345");
    QTest::keyClick(option, Qt::Key_Delete);
    EXPECT_TRUE(option->text().isEmpty());
}

TEST_F(ElevesRegrTest, LesMatieresOccupeesLaissentLesOptionsSansListe)
{
    // Marks the subjects' file as in use. The editor opens all the same and does without the list
    // of codes.
    ASSERT_TRUE(PoserMarqueUtilisation(dossier.fichier(QStringLiteral("demo/Quarvelo.db3"))));
    NiveauAcces = 2;
    ASSERT_TRUE(Ouvrir());
    EXPECT_EQ(messages->Textes(),
              QStringList{"La liste des codes Gep n'a pas pu être constituée. Un utilisateur travaille actuellement "
                          "dans Bases Matières. Il doit fermer la fenêtre Bases Matières pour que vous puissiez "
                          "obtenir la liste des codes Gep."});
    EXPECT_TRUE(fenetre->CodesGep().empty());
    // Every option shows red; entering a box makes it read-only, Delete still empties it.
    EXPECT_EQ(fenetre->sgrListEleves->Objects(5, 1)->CouleurFonte, CouleurRVB(255, 0, 0));
    Editer(1);
    fenetre->edOptEnter(1);
    EXPECT_TRUE(fenetre->edOpt[0]->isReadOnly());
    EXPECT_FALSE(fenetre->sgrChoixInfo->isVisible());
    fenetre->edOpt[0]->setFocus();
    // A plain read-only QLineEdit ignores Delete, so emptying the box is something the editor
    // adds: an option can still be removed while no list is there to choose from.
    QTest::keyClick(fenetre->edOpt[0], Qt::Key_Delete);
    EXPECT_TRUE(fenetre->edOpt[0]->text().isEmpty());
}

TEST_F(ElevesRegrTest, UnEleveRevenuDeSupprDansSaClasseNeTouchePasAuxTableaux)
{
    // Taken out of 3A "the student only": his rows stay, he is listed as gone.
    const int32_t trois = GetIdClasseParCode(QStringLiteral("3A"));
    const int32_t id = GetIdEleveParIdentite(QStringLiteral("BERNARD"), QStringLiteral("Emma"),
                                             QStringLiteral("16/09/2012"));
    // The removed state is made of two parts: the class kept for deleted students in the students'
    // file, and an entry pairing the student with the class left. Both are saved, because opening
    // reads the files again.
    PreparerEleves([&] { ChercherEleveParId(ListeEleves, id)->ClasseId = IdClasseElevesSupprimes; });
    ListeElSupprCla.push_back(std::make_shared<TELSupprcla>(id, trois));
    EnregistrerFichierElevesSupprimes();
    const auto tableaux = IdsTableauxClasse(trois);
    NiveauAcces = 2;
    ASSERT_TRUE(Ouvrir());
    const int ligne = Ligne(QStringLiteral("BERNARD"), QStringLiteral("Emma"));
    fenetre->sgrListEleves->SetRow(ligne);
    EXPECT_EQ(fenetre->sgrListEleves->Cells(3, ligne), "SUPPR");
    EXPECT_TRUE(fenetre->lbAncClasse->isVisible());
    // The former class is taken from that second list, as the student's own record now has the
    // class of the deleted.
    EXPECT_EQ(fenetre->lbAncClasse->text(), "Anc. Classe : 3A");
    Editer(ligne);
    // Queued before the class box is left, where the question is asked.
    messages->AjouterReponse(ReponseMessage::Oui);
    fenetre->edClasse->setText(QStringLiteral("3A"));
    fenetre->edClasseExit();
    EXPECT_EQ(messages->Textes(), QStringList{"Attention ! L'élève que vous voulez changer de classe a été supprimé "
                                              "partiellement de la base. Etes-vous sûr de vouloir continuer ?"});
    // No answer to a dialog is scheduled here: going back to the class whose rows were kept must
    // not ask how the tables should follow.
    Valider();
    ASSERT_TRUE(ChercherEleveParId(ListeEleves, id));
    EXPECT_EQ(ChercherEleveParId(ListeEleves, id)->ClasseId, trois);
    EXPECT_FALSE(EstEleveSupprime(id, false));
    // The rows were still in the tables of 3A, so coming back neither adds nor removes one.
    EXPECT_EQ(IdsTableauxClasse(trois), tableaux);
    // Both files say so.
    ListeElSupprCla.clear();
    // The list in memory was emptied just above, so this check is about the file.
    LireFichierElevesSupprimes();
    EXPECT_FALSE(EstEleveSupprime(id, false));
    ListeBase<TEleve> relus;
    ASSERT_TRUE(LireFichierEleves(relus));
    ASSERT_TRUE(ChercherEleveParId(relus, id));
    EXPECT_EQ(ChercherEleveParId(relus, id)->ClasseId, trois);
}

TEST_F(ElevesRegrTest, LeMenuDeLaListeLaLettreTapeeEtLesBulles)
{
    NiveauAcces = 2;
    ASSERT_TRUE(Ouvrir());
    // A right click on a student, at the administrator's level.
    const int ligne = Ligne(QStringLiteral("BRUN"), QStringLiteral("Louis"));
    EXPECT_TRUE(fenetre->sgrListElevesMouseDown(Qt::RightButton, 0, ligne, false));
    // The menu adapts its texts and commands to the row when it is about to show. Emitting the
    // signal by hand triggers that without leaving a popup open during the test.
    emit fenetre->mnContextEleve->aboutToShow();
    fenetre->mnContextEleve->hide();
    EXPECT_EQ(fenetre->mnDtModifEleve->text(), "Modifier l'élève BRUN Louis");
    EXPECT_EQ(fenetre->mnDtSupprEleve->text(), "Supprimer l'élève BRUN Louis");
    EXPECT_TRUE(fenetre->mnDtModifEleve->isEnabled());
    EXPECT_FALSE(fenetre->mnFiltrerRegr->isEnabled());
    // The right click also makes the student current, so the menu and the detail speak of the same
    // one.
    EXPECT_EQ(fenetre->edNom->text(), "BRUN");
    fenetre->mnDtModifEleve->trigger();
    EXPECT_TRUE(fenetre->Edition());
    EXPECT_EQ(fenetre->EtatDetailCourant(), 1);
    // Ends the edit before the letter is tried, since the keys are then meant for the list and not
    // for a box.
    Valider();

    // A letter goes to the first surname that begins with it.
    fenetre->sgrListEleves->setFocus();
    QTest::keyClick(fenetre->sgrListEleves, Qt::Key_D);
    EXPECT_TRUE(fenetre->sgrListEleves->Cells(0, fenetre->sgrListEleves->Row()).startsWith("D"));

    // The help button shows the seven balloons, then takes them down.
    fenetre->wbxAide->click();
    // The balloons are held in a global list; the second click must empty it, or they would
    // outlive this window.
    EXPECT_EQ(BullesAide.size(), 7);
    fenetre->wbxAide->click();
    EXPECT_TRUE(BullesAide.isEmpty());
}

TEST_F(ElevesRegrTest, LaClasseChoisieDansLaListe)
{
    NiveauAcces = 2;
    ASSERT_TRUE(Ouvrir());
    Editer(Ligne(QStringLiteral("BRUN"), QStringLiteral("Louis")));
    fenetre->edClasseEnter();
    ASSERT_TRUE(fenetre->sgrChoixInfo->isVisible());
    QStringList codes;
    for (int r = 0; r < fenetre->sgrChoixInfo->RowCount(); ++r)
        codes << fenetre->sgrChoixInfo->Cells(0, r);
    // Every class but the deleted students', by code.
    EXPECT_EQ(codes, QStringList({"3A", "4A", "5A", "6A"}));
    // Row 1 of the choice is 4A. Picking from the list gives the same warning as typing the code
    // and leaving the box.
    fenetre->sgrChoixInfoMouseDown(1);
    EXPECT_EQ(fenetre->edClasse->text(), "4A");
    EXPECT_EQ(messages->Textes(), QStringList{"ATTENTION ! Vous changez l'élève de classe."});
    EXPECT_FALSE(fenetre->sgrChoixInfo->isVisible());
    // Back to his class: no change left to carry.
    messages->Vider();
    fenetre->edClasseEnter();
    // Row 0 is 3A, the student's own class. The comparison is with the class before the edit and
    // not with the last one picked, so there is no warning.
    fenetre->sgrChoixInfoMouseDown(0);
    EXPECT_TRUE(messages->Textes().isEmpty());
    // Gives the save something to write besides the class, which is back where it started. No
    // dialog is expected, and none is answered.
    fenetre->edINE->setText(QStringLiteral("RESTE"));
    const auto avant = IdsTableauxClasse(GetIdClasseParCode(QStringLiteral("3A")));
    Valider();
    EXPECT_EQ(IdsTableauxClasse(GetIdClasseParCode(QStringLiteral("3A"))), avant);
}

TEST_F(ElevesRegrTest, LeSecondCodeEtLesLibellesDeRedoublement)
{
    // Both options are set before the window opens: the nineteenth column and the list of labels
    // are part of how it is built.
    Options.CodeEleve2Actif = true;
    Options.RedoublementParametrable = true;
    // The label is written to its file as well, so that it is there when the bases are read again
    // at opening.
    ListeRedoublements = {std::make_shared<TRedoublement>(1, QStringLiteral("Redouble la 3e"))};
    ASSERT_TRUE(EnregistrerFichierLibellesRedoublements());
    PreparerEleves([] {
        ListeEleves[0]->RedoublementId = 1;
        ListeEleves[0]->CodeEleve2 = QStringLiteral("AUTRE-CODE");
    });
    const int32_t id = ListeEleves[0]->Id;
    NiveauAcces = 2;
    ASSERT_TRUE(Ouvrir());
    EXPECT_EQ(fenetre->sgrListEleves->ColCount(), 19);
    EXPECT_EQ(fenetre->sgrEnteteColEleves->Cells(18, 0), "Code élève 2");
    EXPECT_TRUE(fenetre->edCodeEleve2->isVisible());
    EXPECT_FALSE(fenetre->cbRedoubl->isVisible());
    EXPECT_TRUE(fenetre->cbListRedoubl->isVisible());
    int ligne = -1;
    for (int r = 1; r < fenetre->sgrListEleves->RowCount(); ++r)
        if (fenetre->IdEleveLigne(r) == id)
            ligne = r;
    // With labels in use, column 13 shows the label's text instead of "Oui" or "Non".
    EXPECT_EQ(fenetre->sgrListEleves->Cells(13, ligne), "Redouble la 3e");
    EXPECT_EQ(fenetre->sgrListEleves->Cells(18, ligne), "AUTRE-CODE");
    fenetre->sgrListEleves->SetRow(ligne);
    EXPECT_EQ(fenetre->cbListRedoubl->currentText(), "Redouble la 3e");
    EXPECT_EQ(fenetre->edCodeEleve2->text(), "AUTRE-CODE");
    Editer(ligne);
    fenetre->edCodeEleve2->setText(QStringLiteral("NOUVEAU-CODE"));
    // The first entry stands for no label and is saved as -1.
    fenetre->cbListRedoubl->setCurrentIndex(0);
    Valider();
    ListeBase<TEleve> relus;
    ASSERT_TRUE(LireFichierEleves(relus));
    ASSERT_TRUE(ChercherEleveParId(relus, id));
    EXPECT_EQ(QString(ChercherEleveParId(relus, id)->CodeEleve2), "NOUVEAU-CODE");
    EXPECT_EQ(ChercherEleveParId(relus, id)->RedoublementId, -1);
}

TEST_F(ElevesRegrTest, LesChampsGardentCeQueLeFichierDesElevesTient)
{
    // Each field by another road: the students' file holds them as kept.
    NiveauAcces = 2;
    ASSERT_TRUE(Ouvrir());
    // The routes are ways of entering text into a box, taken here by index: 0 types keys, 1 goes
    // through an input method, 2 pastes with Ctrl+V. Changing their order changes what this test
    // covers.
    const auto routes = qvtest::RoutesSaisie();
    const int ligne = Ligne(QStringLiteral("BERNARD"), QStringLiteral("Emma"));
    const int32_t id = fenetre->IdEleveLigne(ligne);
    Editer(ligne);
    // A route adds to what is in the box, so each box is emptied first.
    fenetre->edNom->clear();
    routes[2].Saisir(fenetre->edNom, QStringLiteral("BERNARD\u2009MARTIN \U0001F600")); // Ctrl+V
    fenetre->edPrenom->clear();
    routes[0].Saisir(fenetre->edPrenom, QStringLiteral("E\u0301mma"));                    // keys
    fenetre->edLieuNaiss->clear();
    routes[1].Saisir(fenetre->edLieuNaiss, QStringLiteral("Saint\u202F\u2265\u00C9tienne")); // an input method
    Valider();
    ListeBase<TEleve> relus;
    ASSERT_TRUE(LireFichierEleves(relus));
    const auto eleve = ChercherEleveParId(relus, id);
    ASSERT_TRUE(eleve);
    // The thin space U+2009 becomes an ordinary one. The emoji, which Windows-1252 cannot hold, is
    // dropped, and the blank left at the end goes too.
    EXPECT_EQ(QString(eleve->Nom), QStringLiteral("BERNARD MARTIN"));
    // E followed by the combining accent U+0301 is kept as the single character U+00C9.
    EXPECT_EQ(QString(eleve->Prenom), QStringLiteral("\u00C9mma"));
    // The narrow no-break space U+202F becomes the ordinary no-break space U+00A0, the sign U+2265
    // is dropped, and the É stays because the code page has it.
    EXPECT_EQ(QString(eleve->LieuNaissance), QStringLiteral("Saint\u00A0\u00C9tienne"));

    // The guardians' pages and the grouping's name are kept so too.
    for (QLineEdit* boite : {fenetre->edResp1[0], fenetre->edResp2[5], fenetre->edRgpment}) {
        // setText goes through the same filter, so the text is already reduced in the box, without
        // waiting for a save.
        boite->setText(QStringLiteral("A\u202FB\u2265"));
        EXPECT_EQ(boite->text(), QStringLiteral("A\u00A0B")) << boite->objectName().toStdString();
    }
}

namespace {

// Runs a command that must be refused before any dialog: a dialog that
// shows all the same (the impact question, the wait window's list of tables
// it could not open) is closed, so that the test fails rather than waits.
void SansDialogue(const std::function<void()>& Commande)
{
    // The timer can only fire while an event loop runs. A command that returns straight away never
    // lets it; a modal dialog runs a loop of its own and is closed about 10 ms later. Being local,
    // the timer stops when this function ends.
    QTimer fermeture;
    fermeture.setInterval(10);
    QObject::connect(&fermeture, &QTimer::timeout, [] {
        // Closes one window per tick, so a dialog that opens after another is caught at the next
        // tick.
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    fermeture.start();
    Commande();
}

// Leaves the detail panel, which is the save, under the protection above.
void ValiderSansDialogue(TfmElevesRegr& Fenetre)
{
    SansDialogue([&Fenetre] { Fenetre.pnDetailEleveExit(); });
}

} // namespace

// The table window holding a table of the student's former or new class:
// the save is refused before anything changes, naming the table to close,
// and the edit goes on; once it is closed, leaving the panel again saves.
TEST_F(ElevesRegrTest, UnTableauOuvertDeLUneOuLAutreClasseRefuseLeChangementDeClasse)
{
    // The old class's synthesis, a teacher table of the old class, the new
    // class's synthesis (the last one then closed and the change saved).
    const std::vector<TableauDossier> cas{
        {true, QStringLiteral("Conseils de classe"), QStringLiteral("3A")},
        {false, QStringLiteral("AUBERT   Céline"), QStringLiteral("3A")},
        {true, QStringLiteral("Conseils de classe"), QStringLiteral("4A")},
    };
    for (const TableauDossier& c : cas) {
        SCOPED_TRACE(c.Tableau.toStdString());
        // The tables as they are, before the table window holds one (the
        // folder windows then open again, and the editor after them).
        const auto tableauxTrois = IdsTableauxClasse(GetIdClasseParCode(QStringLiteral("3A")));
        // Both classes are read while no table is open in the window, which gives a reference to
        // compare with once the table has been closed.
        const auto tableauxQuatre = IdsTableauxClasse(GetIdClasseParCode(QStringLiteral("4A")));
        OuvrirTableau(c.Synthese, c.Dossier, c.Tableau);
        // Opened anew in each turn, because going through the folder window closes the previous
        // editor.
        const auto [trois, quatre, ligne, id] = OuvrirSurBernard();
        ASSERT_GT(ligne, 0);
        const auto avant = FichiersBase();
        // A copy of the record and not the shared pointer, so later changes to the student do not
        // alter it.
        const auto memoire = *ChercherEleveParId(ListeEleves, id);
        Editer(ligne);
        fenetre->edClasse->setText(QStringLiteral("4A"));
        fenetre->edClasseExit();
        // A second box is filled to check that the refusal keeps what was typed as well as the
        // class.
        fenetre->edINE->setText(QStringLiteral("TAPE"));
        messages->Vider();
        ValiderSansDialogue(*fenetre);
        EXPECT_EQ(messages->Textes(), QStringList{QStringLiteral("Action impossible : vous devez d'abord fermer le "
                                                                 "tableau ")
                                                  + c.Tableau + QStringLiteral(" du dossier ") + c.Dossier
                                                  + QStringLiteral(".")});
        EXPECT_TRUE(fenetre->Edition());
        EXPECT_EQ(fenetre->edClasse->text(), QStringLiteral("4A"));
        EXPECT_EQ(fenetre->edINE->text(), QStringLiteral("TAPE"));
        if (&c == &cas.front())
            Capturer("_eleves_refus_tableau_ouvert.png");
        // The student in memory must be untouched, not just the files: the check for open tables
        // comes before the record is changed.
        const auto eleve = ChercherEleveParId(ListeEleves, id);
        EXPECT_EQ(eleve->ClasseId, trois);
        EXPECT_EQ(QString(eleve->INE), QString(memoire.INE));
        EXPECT_EQ(FichiersBase(), avant);
        FermerTableau();
        // Compared after closing, which shows that neither the refused save nor the closing of the
        // table altered the students of either class.
        EXPECT_EQ(IdsTableauxClasse(trois), tableauxTrois);
        EXPECT_EQ(IdsTableauxClasse(quatre), tableauxQuatre);
        // In the first two cases she must be back in 3A with her own INE before the next turn,
        // which starts from the same state. The last case goes on to the real change.
        if (&c != &cas.back()) {
            // Given up: her class typed back, she is saved as she was.
            fenetre->edClasse->setText(QStringLiteral("3A"));
            fenetre->edClasseExit();
            fenetre->edINE->setText(memoire.INE);
            Valider();
            EXPECT_FALSE(fenetre->Edition());
            continue;
        }
        // The table closed, leaving the panel again saves the change: out
        // of every table of 3A, into every table of 4A.
        bool demande = false;
        qvtest::PlusTard([&demande] {
            if (auto* dialogue = qobject_cast<TfmEnrLisElev*>(QApplication::activeModalWidget())) {
                demande = true;
                // "L'élève et ses notes" is the choice that takes her out of the tables of the old
                // class, which the checks below depend on.
                dialogue->rbElevesNotes->click();
                dialogue->Button1->click();
            }
        });
        Valider();
        EXPECT_TRUE(demande);
        EXPECT_FALSE(fenetre->Edition());
        ASSERT_TRUE(ChercherEleveParId(ListeEleves, id));
        EXPECT_EQ(ChercherEleveParId(ListeEleves, id)->ClasseId, quatre);
        for (const auto& [tableau, ids] : IdsTableauxClasse(trois))
            EXPECT_FALSE(ids.contains(id)) << tableau.toStdString();
        for (const auto& [tableau, ids] : IdsTableauxClasse(quatre))
            EXPECT_TRUE(ids.contains(id)) << tableau.toStdString();
    }
}

// A new student joins every table of his class: none of them may be held by
// the table window either. A table of another class does not stop him.
TEST_F(ElevesRegrTest, UnTableauOuvertDeSaClasseRefuseUnNouvelEleve)
{
    // Holds a table of 4A for the whole test, so that the two classes of the loop differ only by
    // that.
    OuvrirTableau(true, QStringLiteral("Conseils de classe"), QStringLiteral("4A"));
    NiveauAcces = 2;
    ASSERT_TRUE(Ouvrir());
    for (const QString& classe : {QStringLiteral("4A"), QStringLiteral("6A")}) {
        SCOPED_TRACE(classe.toStdString());
        // Read in each turn: the entry for 4A must leave the size as it is, the one for 6A must
        // add one.
        const std::size_t eleves = ListeEleves.size();
        Editer(0);
        ASSERT_TRUE(fenetre->Edition());
        fenetre->edNom->setText(QStringLiteral("NOUVEAU"));
        fenetre->edPrenom->setText(QStringLiteral("Paul"));
        fenetre->edDateNaiss->setText(QStringLiteral("01/02/2012"));
        fenetre->edClasse->setText(classe);
        messages->Vider();
        // Run under the timer, since a dialog opened by mistake would block the test.
        ValiderSansDialogue(*fenetre);
        if (classe == QStringLiteral("4A")) {
            EXPECT_EQ(messages->Textes(), QStringList{"Action impossible : vous devez d'abord fermer le tableau 4A du "
                                                      "dossier Conseils de classe."});
            EXPECT_TRUE(fenetre->Edition());
            EXPECT_EQ(ListeEleves.size(), eleves);
            // Put in another class instead.
            continue;
        }
        // The table of 4A is still open here; a student who joins 6A is not stopped by it.
        EXPECT_TRUE(messages->Textes().isEmpty()) << messages->Textes().join('\n').toStdString();
        EXPECT_FALSE(fenetre->Edition());
        EXPECT_EQ(ListeEleves.size(), eleves + 1);
    }
    FermerTableau();
}

// The detail's photo of two students only an accent tells apart: each row
// shows its own student's.
TEST_F(ElevesRegrTest, LaPhotoDuDetailEstCelleDeLEleveMemeSiSeulUnAccentLeDistingue)
{
    // Prepares the two look-alikes in 6A with a photo for the first one only, as the expectations
    // in the loop show.
    const auto [premiere, seconde] = qvtest::PreparerSosiesPhoto(dossier, QStringLiteral("6A"));
    ASSERT_TRUE(Ouvrir());
    for (const int32_t id : {seconde, premiere}) {
        const int ligne = LigneId(id);
        ASSERT_GT(ligne, 0);
        fenetre->sgrListEleves->SetRow(ligne);
        // Asks for the detail explicitly, so the check does not depend on SetRow having changed
        // the current row.
        fenetre->SelectionnerLigne(ligne);
        // Either the picture or the "no photo" panel is visible. For the second student the
        // picture must go, although his name differs only by an accent.
        EXPECT_EQ(fenetre->imgPhoto->isVisible(), id == premiere) << id;
        EXPECT_EQ(fenetre->pnPasPhoto->isVisible(), id == seconde) << id;
    }
}

// The Delete key and the two membership modes walk the tables of the
// students' classes and groupings: none may be held by the table window.
TEST_F(ElevesRegrTest, UnTableauOuvertDeLaClasseOuDuRegroupementRefuseLaSuppressionEtLesModes)
{
    // One table attached to a class and one attached to a grouping, because the commands tested
    // look at both kinds.
    for (const TableauDossier& c : {TableauDossier{true, QStringLiteral("Conseils de classe"), QStringLiteral("3A")},
                                    TableauDossier{false, QStringLiteral("KELLER   Anja"),
                                                   QStringLiteral("4A Allemand LV2")}}) {
        SCOPED_TRACE(c.Tableau.toStdString());
        OuvrirTableau(c.Synthese, c.Dossier, c.Tableau);
        const QString refus = QStringLiteral("Action impossible : vous devez d'abord fermer le tableau ") + c.Tableau
                            + QStringLiteral(" du dossier ") + c.Dossier + QStringLiteral(".");
        NiveauAcces = 2;
        ASSERT_TRUE(Ouvrir());
        // A student of the class, or a member of the grouping.
        const int32_t regroupement = TableauOuvert->GetIdRegroupement();
        // 0 means nobody found yet, so the loop keeps the first match. A positive grouping number
        // on the open table asks for a member of that grouping, otherwise for a student of its
        // class.
        int32_t id = 0;
        for (const auto& e : ListeEleves)
            if (!id && (regroupement > 0 ? EstEleveDansRegroupement(e->Id, regroupement)
                                          : e->ClasseId == TableauOuvert->GetIdClasse()))
                id = e->Id;
        const int ligne = LigneId(id);
        ASSERT_GT(ligne, 0);
        fenetre->sgrListEleves->SetRow(ligne);
        fenetre->SelectionSuppression(ligne, false);
        const auto avant = FichiersBase();
        messages->Vider();
        // The refusal must come before any question; a confirmation that appeared would be closed
        // by the timer and the comparison below would fail.
        SansDialogue([this] { QTest::keyClick(fenetre->sgrListEleves, Qt::Key_Delete); });
        EXPECT_EQ(messages->Textes(), QStringList{refus});
        EXPECT_TRUE(ChercherEleveParId(ListeEleves, id));
        EXPECT_EQ(FichiersBase(), avant);
        if (regroupement > 0) {
            // The rows carry the grouping's number in the tag of column 0, so the grouping is
            // found by number and not by its name.
            for (int r = 1; r < fenetre->sgrRegr->RowCount(); ++r)
                if (fenetre->sgrRegr->GetTagCellule(0, r) == regroupement) {
                    bool choisir = true;
                    fenetre->sgrRegr->SetRow(r);
                    fenetre->sgrRegrSelectCell(0, r, choisir);
                }
            ASSERT_EQ(fenetre->RegroupementSelectionne(), regroupement);
            messages->Vider();
            principale->tbAjoutEleveRgrClick();
            EXPECT_FALSE(ModeAjoutRegroupement);
            // The removal mode is tried with the list reduced to the grouping's members; 0 lifts
            // this filter afterwards.
            fenetre->FiltrerSurRegroupement(regroupement);
            principale->tbSupprEleveRgrClick();
            EXPECT_FALSE(ModeRetraitRegroupement);
            // One refusal for adding and one for removing, both with the same words.
            EXPECT_EQ(messages->Textes(), QStringList(2, refus));
            fenetre->FiltrerSurRegroupement(0);
            // The groupings list's Delete too, before its question: the
            // window's next save would write the table back.
            for (int r = 1; r < fenetre->sgrRegr->RowCount(); ++r)
                if (fenetre->sgrRegr->GetTagCellule(0, r) == regroupement)
                    fenetre->sgrRegr->SetRow(r);
            messages->Vider();
            QTest::keyClick(fenetre->sgrRegr, Qt::Key_Delete);
            EXPECT_EQ(messages->Textes(), QStringList{refus});
            EXPECT_TRUE(ChercherParId(ListeRgpments, regroupement));
            // The table's file is still there: deleting the grouping was refused before it touched
            // the table the window holds.
            EXPECT_TRUE(QFileInfo::exists(TableauOuvert->Chemin));
            EXPECT_EQ(FichiersBase(), avant);
        }
        FermerTableau();
        if (regroupement > 0) {
            // Closed, the mode starts.
            principale->tbAjoutEleveRgrClick();
            EXPECT_TRUE(ModeAjoutRegroupement);
            // The same button ends the mode, which leaves the global flag down for the rest of the
            // test.
            principale->tbAjoutEleveRgrClick();
            EXPECT_FALSE(ModeAjoutRegroupement);
        }
        // The editor of this turn is deleted directly, so the next turn opens its table with no
        // editor left over.
        if (auto* cadre = qobject_cast<QMdiSubWindow*>(fenetre->parentWidget()))
            delete cadre;
    }
}

// Closed by its title bar or its window menu, the editor leaves the menus of
// the windows still open: a synthesis folder left open opens its class on a
// double-click, as before the editor; with no other window, home.
TEST_F(ElevesRegrTest, SaFermetureLaisseLesMenusDesFenetresEncoreOuvertes)
{
    // Four turns: with and without a folder window behind the editor, each closed by the title bar
    // and by the window menu.
    for (const bool dossiers : {true, false})
        for (const bool menuFenetre : {false, true}) {
            SCOPED_TRACE(std::string(dossiers ? "dossiers" : "seul") + (menuFenetre ? ", menu" : ", titre"));
            if (dossiers) {
                // The folder window is opened before the editor, so that it is the one left when
                // the editor closes.
                principale->Action(QStringLiteral("mnDossiersdebulletins1"))->trigger();
                ASSERT_TRUE(fmDossiersBulletins);
                fmDossiersBulletins->NomsDossiers->setCurrentRow(static_cast<int>(
                    qvtest::Textes(fmDossiersBulletins->NomsDossiers).indexOf(QStringLiteral("Conseils de classe"))));
            }
            ASSERT_TRUE(Ouvrir());
            // While the editor is in front, the command that opens a synthesis table is off. It
            // must come back only if a folder window remains.
            EXPECT_FALSE(principale->Action(QStringLiteral("mnOuvrirTabSynth"))->isEnabled());
            auto* cadre = qobject_cast<QMdiSubWindow*>(fenetre->parentWidget());
            ASSERT_TRUE(cadre);
            ASSERT_TRUE(qvtest::FermerFenetreFille(*cadre, menuFenetre));
            EXPECT_FALSE(principale->FenetreFille(QStringLiteral("fmElevesRegr")));
            // The main window's background shows when no child window is left, hence the negation.
            EXPECT_EQ(principale->FondAffiche(), !dossiers);
            EXPECT_EQ(principale->Action(QStringLiteral("mnOuvrirTabSynth"))->isEnabled(), dossiers);
            if (!dossiers)
                continue;
            QListWidget* noms = fmDossiersBulletins->NomsTableaux;
            const int ligne = static_cast<int>(qvtest::Textes(noms).indexOf(QStringLiteral("3A")));
            ASSERT_GE(ligne, 0);
            // visualItemRect is relative to the viewport, which is therefore the target of the
            // clicks.
            const QRect element = noms->visualItemRect(noms->item(ligne));
            QTest::mouseClick(noms->viewport(), Qt::LeftButton, {}, element.center());
            QTest::mouseDClick(noms->viewport(), Qt::LeftButton, {}, element.center());
            ASSERT_TRUE(fmTableau);
            EXPECT_EQ(TableauOuvert->NomTableau, QStringLiteral("3A"));
            FermerTableau();
            ASSERT_TRUE(fmDossiersBulletins);
            // Closes the folder window and delivers the deferred deletions, so that the next turn
            // does not find it still alive.
            fmDossiersBulletins->parentWidget()->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
}

// A class or option box already full refuses what is pasted, dropped or
// committed by an input method, as its maximum length did: the box says
// nothing changed, so its list is not searched again and nothing beeps.
// The class box checks its class when the focus moves to another control,
// not when its own context menu opens over it.
TEST_F(ElevesRegrTest, LeMenuContextuelDeLaBoiteDeClasseNeLaFaitPasQuitter)
{
    NiveauAcces = 2;
    ASSERT_TRUE(Ouvrir());
    Editer(Ligne(QStringLiteral("BRUN"), QStringLiteral("Louis")));
    const QString classe = fenetre->edClasse->text();
    ASSERT_FALSE(classe.isEmpty());
    // The reason given for the focus matters in this test: the Tab reason is a real move between
    // controls, while a context menu takes and returns the focus with the popup reason.
    fenetre->edClasse->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(fenetre->edClasse->hasFocus());
    // "9Z" is no class, so a check made too early, when the menu opens, would show a message and
    // replace the text.
    fenetre->edClasse->setText(QStringLiteral("9Z"));
    messages->Vider();
    // Of the available routes only the one through the box's own context menu is run.
    for (const auto& route : qvtest::RoutesSaisie())
        if (std::string_view(route.Nom) == "menu contextuel")
            route.Saisir(fenetre->edClasse, QStringLiteral("Y"));
    EXPECT_TRUE(messages->Textes().isEmpty()) << messages->Textes().join(u'|').toStdString();
    // The added "Y" shows that the menu did paste and that the text was not put back meanwhile.
    EXPECT_EQ(fenetre->edClasse->text(), QStringLiteral("9ZY"));
    // The closed menu gives the focus back to the box, as a desktop does.
    if (!fenetre->edClasse->hasFocus()) {
        // On a platform that does not return the focus by itself, this does it with the popup
        // reason, which must not count as entering or leaving the box.
        QApplication::setActiveWindow(fenetre->edClasse->window());
        fenetre->edClasse->setFocus(Qt::PopupFocusReason);
    }
    QApplication::processEvents();
    ASSERT_TRUE(fenetre->edClasse->hasFocus());
    EXPECT_TRUE(messages->Textes().isEmpty()) << messages->Textes().join(u'|').toStdString();

    // Now the focus goes to another control: the class is checked, refused, and the one before the
    // edit returns.
    fenetre->edNom->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(messages->Textes(),
              QStringList{"La classe que vous avez saisie n'est pas déclarée dans la base des classes."});
    EXPECT_EQ(fenetre->edClasse->text(), classe);
}

TEST_F(ElevesRegrTest, UneBoiteDeCodePleineRefuseUnAjoutSansChercherNiBiper)
{
    NiveauAcces = 2;
    ASSERT_TRUE(Ouvrir());
    // With no codes the option box would be read-only and offer no list, and a refused insertion
    // would prove nothing.
    ASSERT_FALSE(fenetre->CodesGep().empty());
    Editer(Ligne(QStringLiteral("BRUN"), QStringLiteral("Louis")));
    qvtest::CompteBips bips;
    // Each box is paired with the handler that opens its list. The index counts from 0 and the
    // handler's argument from 1, so edOpt[2] goes with 3.
    const std::pair<TEditAssocie2*, std::function<void()>> boites[] = {
        {fenetre->edClasse, [this] { fenetre->edClasseEnter(); }},
        {fenetre->edOpt[2], [this] { fenetre->edOptEnter(3); }},
    };
    for (const auto& [boite, entrer] : boites) {
        entrer();
        ASSERT_TRUE(fenetre->sgrChoixInfo->isVisible());
        // Exactly as many letters as the box accepts, so that a single further one is too many.
        const QString plein(LongueurLimite(boite), QLatin1Char('W'));
        boite->setText(plein);
        boite->setFocus();
        // Taken by copy, because the paste route is replaced below for this box alone.
        for (auto route : qvtest::RoutesSaisie()) {
            // Typed keys stop at five characters before the box sees them.
            const std::string_view nom(route.Nom);
            if (nom == "touches")
                continue;
            // Puts the text on the clipboard and presses Ctrl+V, nothing more, so the pasted
            // letter meets the box while it is still full.
            if (nom == "Ctrl+V")
                route.Saisir = [](QWidget* Boite, const QString& Texte) {
                    QApplication::clipboard()->setText(Texte);
                    qvtest::ToucheControle(Boite, Qt::Key_V);
                };
            // Counted again before each route: the comparison is about the beeps of this one
            // insertion.
            const int avant = bips.n;
            // A new spy per route starts from zero. An unchanged text is not enough: a box that
            // took the letter and then removed it would signal a change and have its list searched
            // again.
            QSignalSpy change(boite, &QLineEdit::textChanged);
            route.Saisir(boite, QStringLiteral("X"));
            EXPECT_EQ(boite->text(), plein) << boite->objectName().toStdString() << ", " << route.Nom;
            EXPECT_EQ(change.count(), 0) << boite->objectName().toStdString() << ", " << route.Nom;
            EXPECT_EQ(bips.n, avant) << boite->objectName().toStdString() << ", " << route.Nom;
        }
    }
}
