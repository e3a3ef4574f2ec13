// The print dialog on the demonstration set, as the user drives it.
#include "commun/dossiertest.h"
#include "commun/fenetres/reduction.h"
#include "commun/gardes.h"
#include "commun/jeudemo.h"

#include "base/fichiereleves.h"
#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/modele.h"
#include "base/parametresgeneraux.h"
#include "base/listetableaux.h"
#include "base/nomsdossiers.h"
#include "base/reglesbase.h"
#include "base/synthclasses.h"
#include "base/servicesfenetres.h"
#include "platform/marqueutilisation.h"
#include "printing/choiximpression.h"
#include "printing/fenetres/fmimprimer.h"
#include "shell/fenetres/applicationqv.h"
#include "tables/fenetres/fmtableau.h"
#include "tables/grilletableau.h"
#include "tables/fenetres/grillestring.h"
#include "tables/tableauxpartages.h"

#include <QCheckBox>
#include <QStyleOptionViewItem>
#include <QImage>
#include <QPainter>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <utility>

using namespace qv;
using qvtest::Garder;

namespace {

// Drives the print dialog through its controls, on a private copy of the demonstration data, and
// checks what it shows, enables and stores. The fixture points the global paths at that copy and
// loads the lists before a dialog is built, since the dialog fills its choices from those globals.
// Ouvrir builds the dialog once and Fermer merely closes it, so a test can change the options or
// the reported windows and show the same object again. Closing is the step that stores the
// settings, so the checks on margins and colours come after it.
class FmImprimerTest : public ::testing::Test
{
protected:
    // The order matters: paths first, then the lists, then the general settings, then the shared
    // tables. The settings folder is the copied base itself, so a dialog that saves on closing
    // writes into the copy.
    void SetUp() override
    {
        CheminBase = qvtest::CopierJeuDemo(dossier);
        CheminParametres = CheminBase;
        CheminTemp = dossier.chemin() + QStringLiteral("temp");
        Options.NombreMaxColonnes = 100;
        InitialiserListesBase();
        ChargerBase();
        LireParametresGeneraux(CheminBase);
        CreerTableauxPartages();
        // Level 1 leaves the tabs open; the test of the teacher's restrictions lowers it to 0
        // itself.
        NiveauAcces = 1;
    }
    void TearDown() override
    {
        // The dialog goes first, then the shared tables and the base lists, the reverse of SetUp,
        // so that no window outlives the data it shows.
        fenetre_.reset();
        LibererTableauxPartages();
        LibererListesBase();
    }

    // The tab is chosen before the dialog is shown, and showing may still change it: with a charts
    // window reported, Ouvrir(0) ends on tab 4. A second call reuses the existing dialog, so
    // references from an earlier call stay good until fenetre_ is reset.
    TfmImprimer& Ouvrir(int Onglet = 0)
    {
        if (!fenetre_)
            fenetre_ = std::make_unique<TfmImprimer>(nullptr);
        fenetre_->ChoisirOnglet(Onglet);
        fenetre_->show();
        return *fenetre_;
    }
    void Fermer() { fenetre_->close(); }

    qvtest::DossierTest dossier;
    qvtest::BoitesEnregistrees messages;
    std::unique_ptr<TfmImprimer> fenetre_;
    // The guards are built with the fixture, before SetUp overwrites the globals they are given,
    // and they are destroyed after TearDown.
    Garder<QString> base_{CheminBase};
    Garder<QString> parametres_{CheminParametres};
    Garder<QString> temp_{CheminTemp};
    Garder<TFichierOptions> options_{Options};
    Garder<uint8_t> niveau_{NiveauAcces};
};

TEST_F(FmImprimerTest, SixOngletsEtLesChoixDesBulletins)
{
    TfmImprimer& f = Ouvrir();
    ASSERT_EQ(f.PageControl1->count(), 6);
    const QStringList onglets{"Bulletins", "Relevés de notes", "Tableaux", "Listes d'élèves", "Graphiques",
                              "Paramètres"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(f.PageControl1->tabText(i), onglets[i]);
    // Its drawn size, grown where the fonts of this machine need more.
    EXPECT_GE(f.width(), 607);
    EXPECT_GE(f.height(), 410);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Imprimer"));

    // Two synthesis folders: the list shows; the first is chosen with its classes.
    EXPECT_TRUE(f.lbDossiersBulletins->isVisible());
    ASSERT_GT(f.ComboBoxBulletinUneClasse->count(), 0);
    ASSERT_GT(f.cb1EleveBulletin->count(), 0);
    // ltabel runs parallel to the student combo: row i holds, as text, the id of the student at
    // entry i. Tests go through it to get from a displayed name to a student, so the two counts
    // must agree.
    EXPECT_EQ(f.ltabel->count(), f.cb1EleveBulletin->count());
    const auto premier = ChercherEleveParId(ListeEleves, f.ltabel->item(0)->text().toInt());
    ASSERT_TRUE(premier);
    EXPECT_EQ(f.cb1EleveBulletin->itemText(0), premier->Nom.Texte() + QStringLiteral("   ") + premier->Prenom.Texte());
    EXPECT_TRUE(f.rbTousLesEleves->isChecked());
    // The combo of single students stays hidden as long as "all students" is the choice; rb1Eleve
    // brings it out below.
    EXPECT_FALSE(f.cb1EleveBulletin->isVisible());
    EXPECT_FALSE(f.rbBrevet->isEnabled());
    EXPECT_TRUE(f.btnApercu->isEnabled());
    EXPECT_FALSE(f.gbContenu->isVisible());

    f.rb1Eleve->click();
    EXPECT_TRUE(f.cb1EleveBulletin->isVisible());
    EXPECT_FALSE(f.cbAPartirDeBulletin->isVisible());
    // A selection of classes hides the student choices and forces "Tous".
    f.rbSelClasses->click();
    EXPECT_TRUE(f.lbClassesBulletins->isVisible());
    EXPECT_FALSE(f.gbElevesB->isVisible());
    EXPECT_TRUE(f.rbTousLesEleves->isChecked());
    // Several classes can be printed but not previewed, so the two buttons part here.
    EXPECT_FALSE(f.btnApercu->isEnabled());
    EXPECT_TRUE(f.btnImprimer->isEnabled());
    f.rbToutesLesClasses->click();
    // "All classes" works by selecting each row of the list, and going back to one class must
    // reduce that selection to a single row.
    EXPECT_EQ(f.lbClassesBulletins->selectedItems().size(), f.lbClassesBulletins->count());
    f.rb1Classe->click();
    EXPECT_EQ(f.lbClassesBulletins->selectedItems().size(), 1);
    f.rbBilanCC->click();
    EXPECT_TRUE(f.gbContenu->isVisible());
    EXPECT_TRUE(f.gbOrientationB->isVisible());
    EXPECT_FALSE(f.gbElevesB->isVisible());
}

// Preview and print are enabled separately: printing certain columns rules out the preview alone,
// while the settings tab, index 5, turns both off.
TEST_F(FmImprimerTest, CertainesColonnesDesactiveLApercuEtLOngletDuProfesseur)
{
    TfmImprimer& f = Ouvrir(2);
    ASSERT_GT(f.cbDossiersProf->count(), 0);
    ASSERT_GT(f.cbTableauxProf->count(), 0);
    EXPECT_TRUE(f.btnApercu->isEnabled());
    f.rbCertainesColonnes->click();
    EXPECT_TRUE(f.btnImprimer->isEnabled());
    EXPECT_FALSE(f.btnApercu->isEnabled());
    f.rbToutLeTableau->click();
    EXPECT_TRUE(f.btnApercu->isEnabled());

    f.PageControl1->setCurrentIndex(5);
    EXPECT_FALSE(f.btnApercu->isEnabled());
    EXPECT_FALSE(f.btnImprimer->isEnabled());

    // A teacher without the right to print syntheses goes back to the tables.
    NiveauAcces = 0;
    // Both conditions are set: access level 0 and the option withdrawn. The check runs on the
    // change of tab, so nothing moves until the next setCurrentIndex.
    Options.ProfImprimerSyntheses = false;
    f.PageControl1->setCurrentIndex(1);
    // The request for tab 1 is turned into tab 2 with a single message. Tab 3, the student lists,
    // stays open to the teacher and adds no second message.
    EXPECT_EQ(f.PageControl1->currentIndex(), 2);
    EXPECT_EQ(messages->Textes(), QStringList{QStringLiteral("Vous n'avez pas accès aux autres onglets d'impression avec "
                                                             "le mode d'accès professeur.")});
    f.PageControl1->setCurrentIndex(3);
    EXPECT_EQ(f.PageControl1->currentIndex(), 3);
}

TEST_F(FmImprimerTest, ListesGraphiquesEtElevesSupprimes)
{
    TfmImprimer& f = Ouvrir(3);
    EXPECT_EQ(f.lbClasses->item(f.lbClasses->count() - 1)->text(), QStringLiteral("SUPPR"));
    EXPECT_FALSE(f.btnImprimer->isEnabled());
    f.rbRegroupement->click();
    EXPECT_TRUE(f.gbTri->isVisible());
    ASSERT_GT(f.lbRegroupements->count(), 0);
    // Choosing the grouping mode picks up the first grouping's name as the title and enables
    // printing, which was disabled when the tab opened.
    EXPECT_EQ(f.edTitre->text(), f.lbRegroupements->item(0)->text());
    EXPECT_TRUE(f.btnImprimer->isEnabled());
    f.rbTriAlphaCla->click();
    // The sort option is read straight after the click, with no closing in between, unlike the
    // margins, which are stored when the dialog closes.
    EXPECT_FALSE(Options.TriAlphaClasse);

    f.PageControl1->setCurrentIndex(4);
    // TypeGraphique counts from 1 and the buttons from 0: type 3 is button 2, and button 6 gives
    // type 7.
    EXPECT_EQ(f.TypeGraphique, 3);
    EXPECT_TRUE(f.BoutonsGraphiques[2]->isChecked());
    EXPECT_FALSE(f.btnApercu->isEnabled());
    f.rbSynth->click();
    ASSERT_GT(f.cbgraphtab->count(), 0);
    EXPECT_TRUE(f.rbgraphEl->isEnabled());
    f.BoutonsGraphiques[6]->click();
    EXPECT_EQ(f.TypeGraphique, 7);
    // Type 7 does not offer a single student, so the choice falls back to all students as well as
    // being disabled.
    EXPECT_FALSE(f.rbgraphEl->isEnabled());
    EXPECT_TRUE(f.rbgraphTousEl->isChecked());

    // Ticking the deleted students refills the student lists at once.
    f.PageControl1->setCurrentIndex(0);
    const int avant = f.cb1EleveBulletin->count();
    ASSERT_GT(avant, 0);
    // The first listed student is moved to the class of deleted students in memory only. With the
    // box ticked the list keeps its length and marks that student with "* "; unticked, it loses
    // exactly one entry.
    ChercherEleveParId(ListeEleves, f.ltabel->item(0)->text().toInt())->ClasseId = IdClasseElevesSupprimes;
    f.PageControl1->setCurrentIndex(5);
    // Unticking first makes the following tick a real change whatever the box held before; setting
    // a box to its current state emits no toggled signal.
    f.cbImprElSuppr->setChecked(false);
    f.cbImprElSuppr->setChecked(true);
    EXPECT_EQ(f.cb1EleveBulletin->count(), avant);
    EXPECT_TRUE(f.cb1EleveBulletin->itemText(0).startsWith(QStringLiteral("* ")));
    f.cbImprElSuppr->setChecked(false);
    EXPECT_EQ(f.cb1EleveBulletin->count(), avant - 1);

    // A teacher's table chosen among the charts' classes lists its own
    // students, even named like no synthesis (a grouping's table).
    f.PageControl1->setCurrentIndex(4);
    f.rbProf->click();
    // The names of the synthesis folder serve to rule out tables that share a name with a
    // synthesis, so the table kept can be found only by looking in the teacher's folder.
    const QStringList syntheses = TableauxDossier(f.cbSynth->currentText(), true);
    QString professeur, tableau;
    // The search keeps the first match: the outer condition stops the folders, and the inner test
    // on tableau stops later names from replacing it.
    for (int i = 0; i < f.cbProfs->count() && tableau.isEmpty(); ++i)
        for (const QString& t : TableauxDossier(f.cbProfs->itemText(i), false))
            if (!syntheses.contains(t) && tableau.isEmpty()) {
                professeur = f.cbProfs->itemText(i);
                tableau = t;
            }
    ASSERT_FALSE(tableau.isEmpty());
    f.cbProfs->setCurrentText(professeur);
    // Clearing the index first guarantees that the next line changes it. Had the table been
    // current already, no signal would be sent and the student list would not be refilled.
    f.cbgraphtab->setCurrentIndex(-1);
    f.cbgraphtab->setCurrentText(tableau);
    ASSERT_EQ(f.cbgraphtab->currentText(), tableau);
    // The expected list comes from ElevesChoix for the same folder and table, so both the count
    // and the first label are checked against the function rather than against fixed names.
    const auto attendus = ElevesChoix(professeur, tableau, false, false);
    ASSERT_FALSE(attendus.empty());
    ASSERT_EQ(f.cbgraphEl->count(), static_cast<int>(attendus.size()));
    EXPECT_EQ(f.cbgraphEl->itemText(0), attendus.front().Libelle);
}

// Minimised and restored, the dialog is not shown anew: the title typed,
// the grouping and the period chosen and the margin set stay, and the close
// stores the margin.
TEST_F(FmImprimerTest, UneReductionGardeLesChoixEtLaSaisie)
{
    TfmImprimer& f = Ouvrir(3);
    f.rbRegroupement->click();
    ASSERT_GT(f.lbRegroupements->count(), 1);
    f.lbRegroupements->setCurrentRow(1);
    f.edTitre->setText(QStringLiteral("Liste du voyage"));
    // The new period and margin are picked to differ from the current ones, so a refill on
    // restoring would be noticed. A period of 2 becomes 3, any other becomes 2; a margin of 5
    // becomes 6, any other 5.
    const int periode = f.cbPeriodeBull->value() == 2 ? 3 : 2;
    f.cbPeriodeBull->setValue(periode);
    const int marge = Options.MargeHaut == 5 ? 6 : 5;
    f.edMargeHaut->setValue(marge);
    ASSERT_TRUE(qvtest::ReduireEtRestaurer(f));
    EXPECT_EQ(f.edTitre->text(), QStringLiteral("Liste du voyage"));
    EXPECT_TRUE(f.rbRegroupement->isChecked());
    EXPECT_EQ(f.lbRegroupements->currentRow(), 1);
    EXPECT_EQ(f.cbPeriodeBull->value(), periode);
    EXPECT_EQ(f.edMargeHaut->value(), marge);
    EXPECT_EQ(f.PageControl1->currentIndex(), 3);
    Fermer();
    EXPECT_EQ(Options.MargeHaut, marge);
}

// A slot that throws while the dialog fills its choices, at its opening or
// on a choice of the user's: the application's net catches it, and the
// teacher folder the user then chooses still lists its own tables.
TEST_F(FmImprimerTest, UneExceptionPendantUnRemplissageLaisseEntendreLaSuite)
{
    // The count of caught errors lives in the application object, so the test program must run
    // under TApplicationQv.
    auto* application = qobject_cast<TApplicationQv*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    const auto textes = [](const QComboBox* Combo) {
        QStringList t;
        for (int i = 0; i < Combo->count(); ++i)
            t << Combo->itemText(i);
        return t;
    };
    // A teacher folder other than the one chosen whose tables differ from
    // those listed.
    const auto autreDossier = [&textes](TfmImprimer& f) {
        // Requiring a different list of tables gives the final check its force: a dialog that
        // ignored the change of folder would still show the old list and fail.
        const QStringList listes = textes(f.cbTableauxProf);
        for (int i = 0; i < f.cbDossiersProf->count(); ++i)
            if (i != f.cbDossiersProf->currentIndex()) {
                const QStringList tableaux = TableauxDossier(f.cbDossiersProf->itemText(i), false);
                if (!tableaux.isEmpty() && tableaux != listes)
                    return i;
            }
        return -1;
    };
    // Another entry chosen with the keyboard, as the user does.
    const auto voisin = [](QComboBox* Combo) {
        Combo->setFocus();
        QTest::keyClick(Combo, Combo->currentIndex() + 1 < Combo->count() ? Qt::Key_Down : Qt::Key_Up);
    };
    struct Cas
    {
        const char* remplissage;
        // When true, the dialog is built but not yet shown as the control is connected, so the
        // exception falls in the first filling.
        bool ouverture;
        // The control that throws on its first change, and what the user does.
        std::function<QObject*(TfmImprimer&)> avant;
        std::function<void(TfmImprimer&)> action;
    };
    const Cas cas[] = {
        {"l'ouverture", true, [](TfmImprimer& f) -> QObject* { return f.cbProfs; }, [](TfmImprimer&) {}},
        {"les classes des graphiques", false,
         [](TfmImprimer& f) -> QObject* {
             f.PageControl1->setCurrentIndex(4);
             f.rbProf->click();
             return f.cbgraphtab;
         },
         [&](TfmImprimer& f) { voisin(f.cbProfs); }},
        {"les tableaux d'un professeur", false, [](TfmImprimer& f) -> QObject* { return f.cbTableauxProf; },
         [&](TfmImprimer& f) { voisin(f.cbDossiersProf); }},
        {"les controles d'un onglet", false,
         [](TfmImprimer& f) -> QObject* {
             f.PageControl1->setCurrentIndex(0);
             // The option is set against the box's present state, so bringing the box in line with
             // it on the change of tab must toggle it and trigger the exception.
             Options.SousMatieresTableaux = !f.cbTabSm->isChecked();
             return f.cbTabSm;
         },
         [](TfmImprimer& f) {
             QTabBar* onglets = f.PageControl1->tabBar();
             QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(2).center());
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.remplissage);
        // A new dialog for each case keeps the throwing connection and the choices of one case out
        // of the next.
        fenetre_ = std::make_unique<TfmImprimer>(nullptr);
        TfmImprimer& f = c.ouverture ? *fenetre_ : Ouvrir(2);
        QObject* controle = c.avant(f);
        bool lancee = false;
        // The flag is set by the exchange before the throw, so the first change throws and later
        // ones pass. It also proves below that the control did change.
        const auto lancer = [&lancee] {
            if (!std::exchange(lancee, true))
                throw std::runtime_error("Le disque est plein.");
        };
        if (auto* combo = qobject_cast<QComboBox*>(controle))
            QObject::connect(combo, &QComboBox::currentIndexChanged, &f, lancer);
        else
            QObject::connect(qobject_cast<QAbstractButton*>(controle), &QAbstractButton::toggled, &f, lancer);
        if (c.ouverture)
            Ouvrir(2);
        else
            c.action(f);
        ASSERT_TRUE(lancee);
        EXPECT_EQ(application->ErreursRattrapees(), 1);
        // Reset so that the next case can again expect exactly one.
        application->OublierErreursRattrapees();

        f.PageControl1->setCurrentIndex(2);
        const int dossier = autreDossier(f);
        ASSERT_GE(dossier, 0);
        // Called directly, since nothing throws any more. The list must follow the folder, which
        // it would not do if the interrupted filling had left the dialog ignoring its own signals.
        f.cbDossiersProf->setCurrentIndex(dossier);
        EXPECT_EQ(textes(f.cbTableauxProf), TableauxDossier(f.cbDossiersProf->itemText(dossier), false));
        // The connected lambda refers to lancee, a local of this turn of the loop, so the dialog
        // is destroyed while that variable still exists.
        fenetre_.reset();
    }
}

// The windows the dialog looks at as it shows, as the shell would report them.
class FenetresOuvertes : public IServicesFenetres
{
public:
    // Only synthesis folders can be reported open; a question about a teacher's folder gets false.
    bool FenetreDossiersExiste(bool Synthese) const override { return Synthese && dossiersSyntheses; }
    bool FenetreGraphiquesExiste() const override { return graphiques; }
    // Both strings are written even when the result is false, so the caller has to go by the
    // result.
    bool EtatFenetreEleves(QString& Regroupement, QString& Classe) override
    {
        Regroupement = regroupement;
        Classe = classe;
        return eleves;
    }
    bool dossiersSyntheses = false;
    bool graphiques = false;
    bool eleves = false;
    QString regroupement, classe;
};

// With "Latin" and "3A" both given, the title is "Latin" and Regroupement is true; an empty
// grouping lets "3A" through as a class.
TEST(ChoixImpression, LeFiltreDeRegroupementPasseAvantLaClasse)
{
    const TChoixListeEleves rgr = ChoixListeFenetreEleves(QStringLiteral("Latin"), QStringLiteral("3A"));
    EXPECT_TRUE(rgr.Regroupement);
    EXPECT_EQ(rgr.Titre, QStringLiteral("Latin"));
    const TChoixListeEleves classe = ChoixListeFenetreEleves(QString(), QStringLiteral("3A"));
    EXPECT_FALSE(classe.Regroupement);
    EXPECT_EQ(classe.Titre, QStringLiteral("3A"));
}

TEST_F(FmImprimerTest, LesFenetresOuvertesChoisissentGraphiquesEtListes)
{
    // The installed unique_ptr owns the object; this raw pointer lets the test change the answers
    // between two openings and is good until the former services are put back at the end.
    auto* services = new FenetresOuvertes;
    auto ancien = InstallerServicesFenetres(std::unique_ptr<IServicesFenetres>(services));

    // The table window on a synthesis, its third student current, with the
    // charts window created: the dialog opens on that student's charts.
    const auto& synth = ListeSynth.front();
    const int32_t idDossier = GetIdDossierSyntheseClasse(ListeSynth, synth->ClasseId);
    // The dialog reads the open table from globals, so the test sets the current folder, the list
    // of tables and the selected table by hand before opening the table itself.
    DossSynthCourant = ChercherParId(ListeDossSynth, idDossier);
    ASSERT_TRUE(LireFichierListeTableaux(ListeTableaux, true, idDossier));
    // Not the first class, which the lists show anyway.
    ASSERT_GE(ListeTableaux.size(), 2u);
    TableauSelectionne = ListeTableaux[1];
    ASSERT_TRUE(TableauOuvert->Ouvrir(GetNomDossierSynthese(idDossier), TableauSelectionne->Nom, true,
                                      CheminBase, true));
    ASSERT_TRUE(PoserMarqueUtilisation(TableauOuvert->Chemin));
    auto* tableau = new TfmTableau;
    bool ok = false;
    tableau->AfficherTableau(ok);
    ASSERT_TRUE(ok);
    // Rows count from 0, so row 2 is the third student. The id of that same row is kept because
    // positions in the dialog's lists need not match the table's.
    tableau->grNoms->SetRow(2);
    const int32_t id = TableauOuvert->GetIdEleve(2);
    services->dossiersSyntheses = true;

    TfmImprimer& f = Ouvrir(0);
    EXPECT_EQ(f.PageControl1->currentIndex(), 0) << "no charts window yet";
    Fermer();
    services->graphiques = true;
    services->eleves = true;
    services->regroupement = ListeRgpments.front()->Nom;
    // f still refers to this dialog, since Fermer did not destroy it. Showing it again makes it
    // ask for the open windows, and the reported charts window outweighs the tab asked for.
    Ouvrir(0);
    EXPECT_EQ(f.PageControl1->currentIndex(), 4);
    EXPECT_TRUE(f.rbgraphEl->isChecked());
    ASSERT_GE(f.cbgraphEl->currentIndex(), 0);
    // The combo gives a position and ltabel turns it into an id, which is compared with the
    // student current in the table window.
    EXPECT_EQ(f.ltabel->item(f.cbgraphEl->currentIndex())->text().toInt(), id);
    EXPECT_TRUE(f.rbRegroupement->isChecked());
    ASSERT_TRUE(f.lbRegroupements->currentItem());
    EXPECT_EQ(f.lbRegroupements->currentItem()->text(), ListeRgpments.front()->Nom);
    EXPECT_EQ(f.edTitre->text(), ListeRgpments.front()->Nom);
    Fermer();

    // The individual assessment over the table window, no folder window
    // open: the charts' class is the open table, so its student is chosen.
    services->dossiersSyntheses = false;
    services->eleves = false;
    Ouvrir(0);
    EXPECT_EQ(f.PageControl1->currentIndex(), 4);
    EXPECT_TRUE(f.rbSynth->isChecked());
    EXPECT_TRUE(f.rbgraphcla->isChecked());
    EXPECT_EQ(f.cbgraphtab->currentText(), TableauSelectionne->Nom);
    EXPECT_TRUE(f.cbgraphEl->isVisibleTo(&f));
    ASSERT_GE(f.cbgraphEl->currentIndex(), 0);
    EXPECT_EQ(f.ltabel->item(f.cbgraphEl->currentIndex())->text().toInt(), id);
    // Saves a picture of the dialog only when the environment names a folder for it; an ordinary
    // run writes none.
    if (qEnvironmentVariableIsSet("QV_CAPTURES"))
        f.grab().save(qEnvironmentVariable("QV_CAPTURES") + QStringLiteral("/imprimer-graphiques.png"));
    Fermer();
    services->eleves = true;

    // No grouping filter: the class of the editor's current student.
    services->graphiques = false;
    services->regroupement.clear();
    // The second class is used rather than the first, so a list that merely selects its first row
    // does not pass.
    services->classe = f.lbClasses->item(1)->text();
    Ouvrir(3);
    EXPECT_EQ(f.PageControl1->currentIndex(), 3);
    EXPECT_TRUE(f.rbClasse->isChecked());
    ASSERT_TRUE(f.lbClasses->currentItem());
    EXPECT_EQ(f.lbClasses->currentItem()->text(), services->classe);
    EXPECT_EQ(f.edTitre->text(), services->classe);
    Fermer();

    // The table window is deleted before the mark on its file is lifted and the globals it was
    // opened from are reset. The former services go back last, which ends the life of the test's
    // own object.
    delete tableau;
    OterMarqueUtilisation(TableauOuvert->Chemin);
    TableauSelectionne.reset();
    DossSynthCourant.reset();
    InstallerServicesFenetres(std::move(ancien));
}

// The owner-drawn lists paint through the dialog's handlers, in its bands.
TEST_F(FmImprimerTest, LesListesSeDessinentEnBandes)
{
    TfmImprimer& f = Ouvrir(3);
    QImage image(200, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    // A distinctive colour, so that a banded background cannot be confused with the white the
    // image was filled with.
    f.CouleurBande = CouleurRVB(10, 200, 30);
    {
        QPainter p(&image);
        f.lbClassesDrawItem(p, 3, QRect(0, 0, 200, 20), QStyle::State_None);
    }
    const QColor fond(image.pixel(1, 1));
    // Either the band colour or the list's base colour is accepted, so the test does not depend on
    // which rows carry the band.
    EXPECT_TRUE(fond == QColor(10, 200, 30) || fond == f.lbClasses->palette().color(QPalette::Base)) << fond.name().toStdString();
    // The delegate the list carries routes to the same handler.
    QImage parDelegue(200, 20, QImage::Format_RGB32);
    {
        QPainter p(&parDelegue);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 200, 20);
        option.state = QStyle::State_None;
        // Same row, size and state as the direct call, so the two images must match pixel for
        // pixel. The second image is not filled beforehand, which also requires the handler to
        // paint the whole rectangle.
        f.lbClasses->itemDelegate()->paint(&p, option, f.lbClasses->model()->index(3, 0));
    }
    EXPECT_EQ(parDelegue, image);
}

TEST_F(FmImprimerTest, DesReglagesQueLeFichierRefuseNeSontPasGardes)
{
    // The settings file marked in use: closing says so, and the settings
    // are those the file holds.
    Options.MargeHaut = 5;
    Options.NiveauGris = 1;
    // The file is written with 5 and 1 before it is marked, so there are known values to fall back
    // on.
    ASSERT_TRUE(EnregistrerParametresGeneraux());
    const QString fichier = CheminParametres + QStringLiteral("quarvelg.env");
    ASSERT_TRUE(PoserMarqueUtilisation(fichier));
    ASSERT_TRUE(EstMarqueUtilisation(fichier));
    TfmImprimer& f = Ouvrir(5);
    f.edMargeHaut->setValue(7);
    f.rbGris[3]->click();
    // Emptied just before closing, so the single message expected below can come only from the
    // refused save.
    messages->Vider();
    Fermer();
    ASSERT_EQ(messages->Textes().size(), 1) << messages->Textes().join(u'|').toStdString();
    EXPECT_TRUE(messages->Textes()[0].startsWith(QStringLiteral("Erreur dans l'enregistrement du fichier")))
        << messages->Textes()[0].toStdString();
    // The refused 7 and 3 must leave memory too; otherwise the program would go on with settings
    // the file does not hold.
    EXPECT_EQ(Options.MargeHaut, 5);
    EXPECT_EQ(Options.NiveauGris, 1);
    OterMarqueUtilisation(fichier);
    // The defaults wipe the options in memory, so the margin checked next comes from the file.
    InitialiserParametresDefaut(1);
    ASSERT_TRUE(LireParametresGeneraux(CheminParametres));
    EXPECT_EQ(Options.MargeHaut, 5);
}

TEST_F(FmImprimerTest, LesReglagesSurviventALaFermeture)
{
    // The size 13 shows as 8 in its control, and closing stores that 8, so opening and closing
    // alone can change this option.
    Options.TailleMaxAppr = 13;
    Options.PositionAdresseY = 150;
    Options.CouleurTexteImpression = CouleurRVB(72, 72, 72);
    TfmImprimer& f = Ouvrir(5);
    EXPECT_EQ(f.edTailleApprMax->value(), 8);
    // The option is ten times the value shown: 150 appears as 15, and the default of 26 is stored
    // as 260.
    EXPECT_EQ(f.cedyAdr->value(), 15);
    // Button 1 stands for the grey 72, 72, 72; button 2, clicked below, stores black.
    EXPECT_TRUE(f.rbCouleurTexte[1]->isChecked());
    f.edMargeHaut->setValue(7);
    f.edMargeGauche->setValue(3);
    QTest::mouseClick(f.wbxDefAdr, Qt::LeftButton);
    EXPECT_EQ(f.cedyAdr->value(), 26);
    f.rbCouleurTexte[2]->click();
    f.rbGris[3]->click();
    f.rbPortrait->setChecked(false);
    f.rbPaysage->setChecked(true);
    Fermer();
    EXPECT_EQ(Options.PositionAdresseY, 260);
    EXPECT_EQ(Options.TailleMaxAppr, 8);
    EXPECT_EQ(Options.MargeHaut, 7);
    EXPECT_EQ(Options.CouleurTexteImpression, CouleurRVB(0, 0, 0));
    // The grey level is the index of the button, so rbGris[3] stores 3.
    EXPECT_EQ(Options.NiveauGris, 3);
    EXPECT_FALSE(Options.PortraitListes);

    // Written to the general settings file: read back after a reset.
    InitialiserParametresDefaut(1);
    ASSERT_TRUE(LireParametresGeneraux(CheminParametres));
    EXPECT_EQ(Options.PositionAdresseY, 260);
    EXPECT_EQ(Options.MargeHaut, 7);
    EXPECT_EQ(Options.MargeGauche, 3);
    EXPECT_EQ(Options.NiveauGris, 3);

    // Ouvrir returns the existing dialog, so g and f are one object, whose controls must agree
    // with the options just read back.
    TfmImprimer& g = Ouvrir(5);
    EXPECT_EQ(g.edMargeHaut->value(), 7);
    EXPECT_EQ(g.cedyAdr->value(), 26);
    EXPECT_TRUE(g.rbCouleurTexte[2]->isChecked());
    EXPECT_TRUE(g.rbGris[3]->isChecked());
    if (qEnvironmentVariableIsSet("QV_GARDER_APERCU")) {
        // On request, saves one picture per tab, with the suffixes -0.png to -5.png.
        for (int i = 0; i < 6; ++i) {
            g.PageControl1->setCurrentIndex(i);
            g.grab().save(qEnvironmentVariable("QV_GARDER_APERCU") + QStringLiteral("-%1.png").arg(i));
        }
    }
}

} // namespace
