// The council's views on the demonstration council of 3A: the teachers'
// comments (the memo stored on every road out, the sub-subject rows, the
// update window and its answers, the chart print), the opinions summary
// and the school-life view, each shown, stepped and printed to PDF.
#include "vurorertest.h"

#include "commun/absencestest.h"
#include "commun/affichage.h"
#include "commun/attentes.h"
#include "commun/chevauchements.h"
#include "commun/dossiertest.h"
#include "commun/fenetres/routessaisie.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/parametresgeneraux.h"
#include "council/donneesvurorer.h"
#include "council/fenetres/dlgbilanindividuel.h"
#include "council/globalesvurorer.h"
#include "council/fenetres/dlgprofesseurs.h"
#include "council/fenetres/dlgviescolaire.h"
#include "council/fenetres/dlgvurorer.h"
#include "council/fenetres/dlgvuroreravis.h"
#include "council/fenetres/fmoptionsapprprof.h"
#include "council/fenetres/memoappreciation.h"
#include "council/fenetres/zonegraphe.h"
#include "council/graphes/choixpagesimpression.h"
#include "council/miseajourappreciations.h"
#include "council/verificationorthographe.h"
#include "platform/fenetres/champlimite.h"
#include "platform/boitemessage.h"
#include "platform/marqueutilisation.h"
#include "tables/insertionexamen.h"
#include "tables/procedurestableaux.h"
#include "printing/fenetres/choiximprimante.h"
#include "printing/pageimpression.h"
#include "printing/travailpdf.h"
#include "tables/fenetres/grillestring.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// QV_CAPTURE holds a path prefix, not a folder: with "out" and Nom "avis" the picture is
// out_avis.png. Without the variable nothing is written, and no check depends on the picture.
void Capturer(QWidget& Fenetre, const char* Nom)
{
    if (qEnvironmentVariableIsSet("QV_CAPTURE"))
        Fenetre.grab().save(qEnvironmentVariable("QV_CAPTURE") + "_" + Nom + ".png");
}

// A printed page as a picture, for a look, when QV_CAPTURE names where.
void CapturerPdf(const QString& Pdf, const char* Nom)
{
    // -singlefile makes pdftoppm write one page, without a page number in the name, and it adds
    // ".png" itself, so the name given here has no extension.
    if (qEnvironmentVariableIsSet("QV_CAPTURE"))
        QProcess::execute("pdftoppm", {"-png", "-r", "50", "-singlefile", Pdf,
                                       qEnvironmentVariable("QV_CAPTURE") + "_" + Nom});
}

// Runs pdftotext and reads the text from its standard output, which the last argument "-" asks
// for. -layout keeps words printed side by side on one line, so a heading can be searched as a
// whole phrase. If the program cannot start, the text is empty and the checks for a phrase fail,
// showing that empty text.
QString TextePdf(const QString& Chemin)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Chemin, QStringLiteral("-")});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Opens the council on class 3A, catches what the views print in a recorded PDF job, and puts the
// globals back afterwards. Most tests go in this order: Conseil(), the tab, Pdf(), the steps
// handed to PlusTard, then the click that opens the view. The steps run while that click is still
// under way and end by closing the view; what follows the click checks what was stored and
// printed.
class VuesVurorerTest : public qvtest::VurorerTest
{
protected:
    void SetUp() override
    {
        VurorerTest::SetUp();
        // Installing a chooser hands back the one in place; pages_ holds it until TearDown
        // installs it again.
        pages_ = InstallerChoixPagesImpression(nullptr);
        // The views write the general settings as they close.
        CheminParametres = dossierPdf_.chemin();
        // A global flag: cleared so that a cancelled print in an earlier test has no effect on
        // this one's.
        ImpressionAnnulee = false;
    }
    void TearDown() override
    {
        // The global must leave the recorded job before the fixture's members are destroyed, or it
        // would point to a job that no longer exists.
        Imprimante = imprimante_;
        InstallerChoixPagesImpression(std::move(pages_));
        if (DlgVurorer) {
            // Cleared first, so that whatever runs while the window is destroyed finds no change
            // waiting to be saved.
            VurorerModifie = false;
            delete DlgVurorer.data();
        }
        // Comes last: the council window is a child of principale, which belongs to the base
        // fixture, and has to be deleted while its parent still stands.
        VurorerTest::TearDown();
    }
    // Opens the synthesis first, as the council window works on the open table, then creates the
    // window or takes the one already there. It is shown non-modal so that show() returns and the
    // test can go on working it.
    TDlgVurorer& Conseil()
    {
        OuvrirSynthese("3A");
        if (!DlgVurorer)
            DlgVurorer = new TDlgVurorer(principale.get());
        DlgVurorer->setModal(false);
        DlgVurorer->show();
        return *DlgVurorer;
    }
    // Returns a reference into the council's data, so a test can both prepare a comment and read
    // what a view stored. Both indexes start at 0: C(1, 0) is the second subject in the first
    // period, and the column after the last normal period is the year.
    QString& C(int Matiere, int Colonne)
    {
        return Vurorer.DonneesVurorer[std::size_t(TDonneesVurorer::LigneMatieres + Matiere)][std::size_t(Colonne)];
    }
    // Clicks the grid's row Ligne as the user does.
    static void Cliquer(TGrilleString& Grille, int Ligne)
    {
        const RectCellule r = Grille.CellRect(0, Ligne);
        // The click goes to the viewport, where a scrolling widget receives its mouse events, 5
        // pixels inside the cell's corner to stay clear of its border.
        QTest::mouseClick(Grille.viewport(), Qt::LeftButton, {}, QPoint(r.Left + 5, r.Top + 5));
    }
    // Ctrl+A selects the old text, so the first character typed replaces it. An empty Texte would
    // therefore leave the old comment in place, merely selected.
    static void Taper(TMemoAppreciation& Memo, const QString& Texte)
    {
        Memo.setFocus();
        QTest::keyClick(&Memo, Qt::Key_A, Qt::ControlModifier);
        for (QChar c : Texte) {
            // A line break is sent as the Return key, as a user would press it; other characters
            // travel as the event's text under Key_unknown, which lets accented letters in without
            // a key code of their own.
            if (c == QLatin1Char('\n'))
                QTest::keyClick(&Memo, Qt::Key_Return);
            else
                QTest::sendKeyEvent(QTest::Click, &Memo, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    // As Taper, for a one-line box: the keys are sent straight to the box, without giving it the
    // focus first.
    static void TaperLigne(QLineEdit* Champ, const QString& Texte)
    {
        QTest::keyClick(Champ, Qt::Key_A, Qt::ControlModifier);
        for (QChar c : Texte)
            QTest::sendKeyEvent(QTest::Click, Champ, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // The runs print into Nom.pdf of the test's folder.
    QString Pdf(const char* Nom)
    {
        // Call it before the print it is to catch: it makes the job, points the global Imprimante
        // to it and returns the path to read back. The job stays in travail_, so its title,
        // orientation and pages can still be examined once the view is closed.
        chemin_ = dossierPdf_.fichier(QString::fromLatin1(Nom) + ".pdf");
        travail_ = std::make_unique<qvtest::TravailPdfEnregistre>(chemin_);
        Imprimante = travail_.get();
        return chemin_;
    }
    // What the view printed, through the layout check page by page.
    void SansDefautDeMiseEnPage() const
    {
        // Needs an earlier call of Pdf(), since it reads the recorded job. The findings are
        // written out as text when the check fails.
        const auto constats = travail_->Chevauchements({QRect(), true, 1});
        EXPECT_TRUE(constats.empty()) << qvtest::TexteConstats(constats);
    }

    // The print and update settings a test chooses end with it.
    qvtest::Garder<TFichierOptions> options_{Options};
    // Takes its copy when the fixture is built, before SetUp points the path to the test's folder,
    // so the path put back is the one from before the test.
    qvtest::Garder<QString> parametres_{CheminParametres};
    // Holds both the PDFs and the settings file. Members are destroyed in reverse order, so the
    // folder, declared before the job, outlives it.
    qvtest::DossierTest dossierPdf_;
    std::unique_ptr<qvtest::TravailPdfEnregistre> travail_;
    QString chemin_;
    // Copied when the fixture is built, before any Pdf() call replaces the global; TearDown puts
    // this value back.
    TTravailImpression* imprimante_ = Imprimante;
    std::unique_ptr<IChoixPagesImpression> pages_;
};

} // namespace

// Leaves the comment by another subject, another period, a print and the closing in turn, and
// after each looks in the council's data for the text under the subject and period it was typed
// in.
TEST_F(VuesVurorerTest, LAppreciationDuProfesseurEstRangeeSurChaqueSortie)
{
    TDlgVurorer& f = Conseil();
    f.TabControl1->setCurrentIndex(0);
    ASSERT_GE(TableauOuvert->GetNombreColonnes(0, true), 3);
    C(0, 0) = QStringLiteral("Premier");
    C(1, 0).clear();
    C(1, 1) = QStringLiteral("Période 2");
    const QString pdf = Pdf("graphe");
    // Handed over before the button is clicked, because the click returns only after the view is
    // closed. A failing ASSERT in here leaves these steps alone, not the test's body.
    qvtest::PlusTard([&] {
        TDlgProfesseurs* d = f.DlgProfesseurs;
        ASSERT_TRUE(d);
        EXPECT_EQ(d->windowTitle(), "Répartition des notes par matière");
        EXPECT_EQ(d->grProfMat->Cells(0, 0), "Matière/s/Professeurs/s/");
        EXPECT_EQ(d->grProfMat->RowCount(), TableauOuvert->GetNombreColonnes(0, true) + 1);
        // Row 0 is the heading, so subject 0 stands in row 1: hence the count of columns plus one
        // above, and the row 2 clicked below to reach subject 1.
        EXPECT_EQ(d->grProfMat->Cells(0, 1), TableauOuvert->GetTitreColonne(0, 0, false) + "/s/"
                                                   + TableauOuvert->GetSousTitreColonne(0, 0) + "/s/");
        EXPECT_EQ(d->Matiere(), 0);
        EXPECT_EQ(d->mApprProf->toPlainText(), "Premier");
        EXPECT_FALSE(d->bPeriodePrecedente->isEnabled());
        EXPECT_TRUE(d->bPeriodeSuivante->isEnabled());
        EXPECT_TRUE(d->rbImprgraph->isChecked());
        EXPECT_EQ(d->lbEl->text(), "3A");
        Capturer(*d, "dlgprofesseurs");

        // Another subject: the comment typed, one line, is kept.
        Taper(*d->mApprProf, QStringLiteral("Bonne\nclasse"));
        EXPECT_TRUE(VurorerModifie);
        Cliquer(*d->grProfMat, 2);
        EXPECT_EQ(d->Matiere(), 1);
        // The Return key adds nothing, not even a space: "Bonne", Return, "classe" is stored as
        // "Bonneclasse".
        EXPECT_EQ(C(0, 0), "Bonneclasse");
        EXPECT_EQ(d->mApprProf->toPlainText(), "");

        // A period change: the comment goes to the period it was typed in.
        Taper(*d->mApprProf, QStringLiteral("Sérieux"));
        d->bPeriodeSuivante->click();
        // Column 0, though the view already shows period 1: the comment has to be stored before
        // the current period changes, or it would overwrite "Période 2".
        EXPECT_EQ(C(1, 0), "Sérieux");
        EXPECT_EQ(f.TabControl1->currentIndex(), 1);
        EXPECT_EQ(TableauOuvert->GetPeriodeCourante(), 1);
        EXPECT_EQ(d->mApprProf->toPlainText(), "Période 2");
        EXPECT_TRUE(d->bPeriodePrecedente->isEnabled());

        // A print of the chart with its comment.
        Taper(*d->mApprProf, QStringLiteral("Imprimé"));
        d->wbxImprimer->click();
        // Read while the view is still open: the print itself stored the comment, not the period
        // change or the closing that come later.
        EXPECT_EQ(C(1, 1), "Imprimé");

        // The year tab: no next period.
        d->bPeriodeSuivante->click();
        // The demonstration class has two normal periods, at tabs 0 and 1, so tab 2 is the year.
        EXPECT_EQ(f.TabControl1->currentIndex(), 2);
        EXPECT_FALSE(d->bPeriodeSuivante->isEnabled());

        Taper(*d->mApprProf, QStringLiteral("Fin d'année"));
        d->wbxFermer->click();
    });
    f.bProfesseurs->click();
    // The closing was the last way out: the year's comment was typed just before it and is in
    // column 2 once the click has returned.
    EXPECT_EQ(C(1, 2), "Fin d'année");
    EXPECT_TRUE(messages->Messages().isEmpty());
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString texte = TextePdf(pdf);
    EXPECT_TRUE(texte.contains("Répartition des notes par matière")) << texte.toStdString();
    EXPECT_TRUE(texte.contains("Imprimé")) << texte.toStdString();
    CapturerPdf(pdf, "repartition");
    SansDefautDeMiseEnPage();
}

// Prints the grid of comments instead of the chart, and checks the title taken from the options,
// the council's date, a comment typed just before the print and one already stored.
TEST_F(VuesVurorerTest, LesAppreciationsGlobalesDeLaClasseSImprimentEnGrillePaysage)
{
    TDlgVurorer& f = Conseil();
    f.TabControl1->setCurrentIndex(0);
    C(1, 0) = QStringLiteral("Classe studieuse");
    Options.TitreApprProfesseurs = QStringLiteral("Appréciations des professeurs");
    Options.NombreLignesPageAppr = 20;
    Options.DateVurorerAppr = true;
    // Set to portrait on purpose, and put back at the end of the test: the job must come out
    // landscape whatever this global says.
    qvtest::Garder<bool> orientation(OrientationPortrait);
    OrientationPortrait = true;
    const QString pdf = Pdf("apprprof");
    qvtest::PlusTard([&] {
        TDlgProfesseurs* d = f.DlgProfesseurs;
        ASSERT_TRUE(d);
        Taper(*d->mApprProf, QStringLiteral("Groupe\nmotivé"));
        d->rbImprApprProf->setChecked(true);
        d->wbxImprimer->click();
        d->wbxFermer->click();
    });
    f.bProfesseurs->click();
    // The comment typed is stored before the grid is filled.
    EXPECT_EQ(C(0, 0), "Groupemotivé");
    EXPECT_TRUE(messages->Messages().isEmpty());
    EXPECT_FALSE(travail_->Portrait());
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString texte = TextePdf(pdf);
    EXPECT_TRUE(texte.contains("Appréciations des professeurs - 3A - " + TableauOuvert->GetNomPeriode(0)))
        << texte.toStdString();
    EXPECT_TRUE(texte.contains("Date du conseil : " + f.dtpDate->date().toString("dd/MM/yyyy")))
        << texte.toStdString();
    EXPECT_TRUE(texte.contains("Groupemotivé")) << texte.toStdString();
    EXPECT_TRUE(texte.contains("Classe studieuse")) << texte.toStdString();
    EXPECT_TRUE(texte.contains(TableauOuvert->GetTitreColonne(0, 1, false))) << texte.toStdString();
    if (qEnvironmentVariableIsSet("QV_CAPTURE"))
        QProcess::execute("pdftoppm", {"-png", "-r", "50", "-f", "1", "-singlefile", pdf,
                                       qEnvironmentVariable("QV_CAPTURE") + "_apprprof"});
    SansDefautDeMiseEnPage();
}

// Follows both option windows the view can open: the print settings, then the update, refused once
// and accepted the second time.
TEST_F(VuesVurorerTest, LaMiseAJourEtLesOptionsPassentParLeurFenetre)
{
    TDlgVurorer& f = Conseil();
    f.TabControl1->setCurrentIndex(0);
    // A mode other than the one chosen later, so that the test sees both the button checked from
    // the options and the change made by the user.
    Options.ModeMiseAJourAppr = MiseAJourMatieresVides;
    Options.NombreLignesPageAppr = 30;
    int fenetres = 0;
    qvtest::PlusTard([&] {
        TDlgProfesseurs* d = f.DlgProfesseurs;
        ASSERT_TRUE(d);
        // Takes the place of the view's own way of showing an option window. The same function
        // serves for both buttons, and Mode tells which window has come.
        d->AfficherOptions = [&](QWidget* Fenetre) {
            auto* o = qobject_cast<TfmoptionsApprProf*>(Fenetre);
            ASSERT_TRUE(o);
            o->show();
            ++fenetres;
            if (o->Mode == 1) {
                EXPECT_EQ(o->windowTitle(), "Options appr. globales de la classe");
                EXPECT_EQ(o->udNbLigPage->value(), 30);
                EXPECT_EQ(o->udNbLigPage->maximum(), 60);
                EXPECT_EQ(o->udNbLigPage->minimum(), 5);
                Capturer(*o, "fmoptionsapprprof_1");
                o->udNbLigPage->setValue(42);
                o->cbDateCC->setChecked(true);
                o->btnOK->click();
                return;
            }
            EXPECT_EQ(o->windowTitle(), "Mise à jour appr. professeurs");
            EXPECT_TRUE(o->rbMatVides->isChecked());
            EXPECT_EQ(o->lbMaj->text(), "Type de mise à jour pour la période : " + TableauOuvert->GetNomPeriode(0));
            Capturer(*o, "fmoptionsapprprof_2");
            o->rbTtes->setChecked(true);
            // No: nothing changes, the mode chosen is kept, the window stays.
            messages->AjouterReponse(ReponseMessage::Non);
            const QString avant = C(0, 0);
            o->btnOK->click();
            EXPECT_EQ(C(0, 0), avant);
            // The mode is stored before the question is answered, so a No keeps the choice while
            // the comments stay untouched.
            EXPECT_EQ(Options.ModeMiseAJourAppr, MiseAJourComplete);
            EXPECT_TRUE(o->isVisible());
            messages->AjouterReponse(ReponseMessage::Oui);
            o->btnOK->click();
        };
        d->btnOptions->click();
        // 42 lies within the box's limits of 5 and 60, so it reaches the options unchanged.
        EXPECT_EQ(Options.NombreLignesPageAppr, 42);
        EXPECT_TRUE(Options.DateVurorerAppr);
        d->wbxMajAppr->click();
        // The memo shows the comment the update fetched.
        EXPECT_EQ(d->mApprProf->toPlainText(), C(0, 0));
        d->wbxFermer->click();
    });
    f.bProfesseurs->click();
    // Proves that both windows came through the function above; otherwise its checks could have
    // been passed over unseen.
    EXPECT_EQ(fenetres, 2);
    const QStringList textes = messages->Textes();
    // Three messages: the question answered No, the same question answered Yes, and the end of the
    // update.
    ASSERT_EQ(textes.size(), 3) << textes.join("|").toStdString();
    EXPECT_TRUE(textes[0].startsWith("Attention ! Vous allez effectuer la mise à jour \"Complète : toutes les "
                                     "matières (remplace toutes les appréciations globales des professeurs.)\". "
                                     "Etes-vous sûr de vouloir continuer ?"));
    EXPECT_EQ(textes[2], "Mise à jour des appréciations globales de la classe terminée !");
}

// Steps through the opinions summary, resizes it and prints it. Unlike the school-life view, its
// next button stops at the last normal period.
TEST_F(VuesVurorerTest, LeBilanDesAvisSuitLesPeriodesNormalesEtSImprime)
{
    TDlgVurorer& f = Conseil();
    f.TabControl1->setCurrentIndex(0);
    const QString pdf = Pdf("avis");
    Options.PortraitGraph = false;
    qvtest::PlusTard([&] {
        // This view is reached through a global pointer, where the teachers' and school-life views
        // are members of the council window.
        TDLgVurorerAvis* d = DLgVurorerAvis;
        ASSERT_TRUE(d);
        EXPECT_EQ(d->windowTitle(), "Bilan des avis d'orientation");
        EXPECT_FALSE(d->bPeriodePrecedente->isEnabled());
        EXPECT_TRUE(d->bPeriodeSuivante->isEnabled());
        Capturer(*d, "dlgvuroreravis");
        d->bPeriodeSuivante->click();
        EXPECT_EQ(f.TabControl1->currentIndex(), 1);
        EXPECT_EQ(TableauOuvert->GetPeriodeCourante(), 1);
        // The last normal period: the view does not reach the year.
        EXPECT_FALSE(d->bPeriodeSuivante->isEnabled());
        // The chart is a picture drawn to the window's size: 100 pixels more in width must give a
        // picture of another size, once the pending events have been handled.
        const QSize avant = d->imgGraph->Image().size();
        d->resize(d->width() + 100, d->height());
        QCoreApplication::processEvents();
        EXPECT_NE(d->imgGraph->Image().size(), avant);
        d->bImprimer->click();
        d->bFermer->click();
    });
    f.bAvis->click();
    EXPECT_EQ(TypeBilanAvis, 2);
    EXPECT_EQ(travail_->Titre(), "QV Bilan Avis - 3A");
    // The chart options' orientation.
    EXPECT_FALSE(travail_->Portrait());
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString texte = TextePdf(pdf);
    EXPECT_TRUE(texte.contains("Bilan des avis d'orientation")) << texte.toStdString();
    EXPECT_TRUE(texte.contains("Répartition des classes")) << texte.toStdString();
    CapturerPdf(pdf, "bilanavis");
    SansDefautDeMiseEnPage();
}

// Types a remark in the first period and one in the year, with a stored remark between them, to
// see that each column keeps its own.
TEST_F(VuesVurorerTest, LaVieScolaireGardeLaRemarqueDeChaquePeriodeEtLImprime)
{
    TDlgVurorer& f = Conseil();
    f.TabControl1->setCurrentIndex(0);
    const QString pdf = Pdf("absences");
    // Prepared in the data and not typed, so that seeing it after the period change proves the
    // view loads the remark of the period it moves to.
    Vurorer.DonneesVurorer[TDonneesVurorer::LigneVieScolaire][1] = QStringLiteral("Deuxième");
    qvtest::PlusTard([&] {
        TDlgVieScolaire* d = f.DlgVieScolaire;
        ASSERT_TRUE(d);
        EXPECT_EQ(d->windowTitle(), "Vie Scolaire - Absences");
        EXPECT_EQ(qobject_cast<TChampLimite*>(d->edApprAbs)->Longueur(), 255);
        Capturer(*d, "dlgviescolaire");
        TaperLigne(d->edApprAbs, QStringLiteral("Assiduité"));
        EXPECT_TRUE(VurorerModifie);
        d->bPeriodeSuivante->click();
        EXPECT_EQ(d->edApprAbs->text(), "Deuxième");
        // From the last normal period, the year.
        EXPECT_TRUE(d->bPeriodeSuivante->isEnabled());
        d->bPeriodeSuivante->click();
        EXPECT_EQ(f.TabControl1->currentIndex(), 2);
        EXPECT_FALSE(d->bPeriodeSuivante->isEnabled());
        TaperLigne(d->edApprAbs, QStringLiteral("Année calme"));
        d->bImprimer->click();
        d->bFermer->click();
    });
    f.bRVS->click();
    EXPECT_EQ(Vurorer.DonneesVurorer[TDonneesVurorer::LigneVieScolaire][0], "Assiduité");
    // Column 2 is the year's. The remark was typed there without a further period change, so it is
    // the print or the closing that stored it.
    EXPECT_EQ(Vurorer.DonneesVurorer[TDonneesVurorer::LigneVieScolaire][2], "Année calme");
    EXPECT_EQ(travail_->Titre(), "QV Bilan Absences - 3A");
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString texte = TextePdf(pdf);
    // The demonstration synthesis imports no absence file: the page says so.
    EXPECT_TRUE(texte.contains("3A - " + TableauOuvert->GetNomPeriode(TableauOuvert->GetNombrePeriodes())))
        << texte.toStdString();
    EXPECT_TRUE(texte.contains("Impossible d'afficher le bilan des absences")) << texte.toStdString();
    CapturerPdf(pdf, "absences");
    SansDefautDeMiseEnPage();
}

// With an absence file imported into the synthesis, the view prints the
// chart itself: its bars, the students' names under them, the scale.
TEST_F(VuesVurorerTest, LaVieScolaireImprimeLeBilanDesAbsencesImportees)
{
    TDlgVurorer& f = Conseil();
    // The import works on the open synthesis, so it comes after Conseil(), and before the view is
    // opened to draw the chart.
    qvtest::ImporterAbsencesFactices(*TableauOuvert, QStringLiteral("absences.dat"));
    f.TabControl1->setCurrentIndex(0);
    const QString pdf = Pdf("absencesimportees");
    qvtest::PlusTard([&] {
        TDlgVieScolaire* d = f.DlgVieScolaire;
        ASSERT_TRUE(d);
        d->bImprimer->click();
        d->bFermer->click();
    });
    f.bRVS->click();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString texte = TextePdf(pdf);
    EXPECT_TRUE(texte.contains("Bilan des absences")) << texte.toStdString();
    EXPECT_TRUE(texte.contains("Demi-journées")) << texte.toStdString();
    EXPECT_FALSE(texte.contains("Impossible d'afficher le bilan des absences")) << texte.toStdString();
    ASSERT_FALSE(travail_->Pages().empty());
    // Each filled rectangle of the first page adds one. More than ten means that bars were really
    // drawn, which the words found in the PDF alone would not show.
    int barres = 0;
    for (const qvtest::Trace& t : travail_->Pages().front())
        barres += t.Genre == qvtest::Primitive::Rectangle && t.Fond == StyleBrosse::Plein;
    EXPECT_GT(barres, 10);
    CapturerPdf(pdf, "absencesimportees");
    SansDefautDeMiseEnPage();
}

// The council window is not modal and its print opens no view to step through, so the button is
// clicked directly, without PlusTard.
TEST_F(VuesVurorerTest, LaFeuilleDuConseilSImprimeDepuisLaFenetreDuConseil)
{
    TDlgVurorer& f = Conseil();
    f.TabControl1->setCurrentIndex(0);
    const QString pdf = Pdf("feuille");
    f.bImprimer->click();
    EXPECT_EQ(travail_->Titre(), "Compte rendu du conseil de classe de 3A");
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString texte = TextePdf(pdf);
    EXPECT_TRUE(texte.contains("Compte-rendu du conseil de classe du " + f.dtpDate->date().toString("dd/MM/yyyy")))
        << texte.toStdString();
    EXPECT_TRUE(texte.contains("Page 1 / ")) << texte.toStdString();
    if (qEnvironmentVariableIsSet("QV_CAPTURE"))
        QProcess::execute("pdftoppm", {"-png", "-r", "50", "-f", "1", "-singlefile", pdf,
                                       qEnvironmentVariable("QV_CAPTURE") + "_feuilleconseil"});
    SansDefautDeMiseEnPage();
}

// The four delegates' boxes typed past their limit in wide capitals: the
// sheet printed from the window holds every character each box kept, in
// the heading's right half, with no "…" and nothing over another.
TEST_F(VuesVurorerTest, LesDeleguesTapesJusquALaLimiteDeLeursCasesSImprimentEntiers)
{
    TDlgVurorer& f = Conseil();
    f.TabControl1->setCurrentIndex(0);
    // A long name may be broken over several lines on the sheet, so blanks are taken out of both
    // the text read and the text expected before they are compared.
    const auto sansBlancs = [](QString T) { return T.remove(QRegularExpression(QStringLiteral("\\s"))); };
    // Each box its own words, so that no text is found in another's place.
    QStringList gardes;
    int k = 0;
    for (QLineEdit* champ : {f.edParent1, f.edParent2, f.edEleve1, f.edEleve2}) {
        // One repeat is 23 characters, so five make 115, well past the 80 the box keeps. The
        // number k differs from box to box.
        TaperLigne(champ, (QStringLiteral("MWMWM WMWMWM%1 WWMM-WMW ").arg(++k)).repeated(5));
        gardes << champ->text();
        ASSERT_EQ(gardes.last().size(), 80);
    }
    const QString pdf = Pdf("delegues");
    f.bImprimer->click();
    ASSERT_FALSE(travail_->Pages().empty());
    const TGeometrieImprimante g = travail_->Geometrie();
    // The right half of the sheet's top quarter: a name printed elsewhere on the page does not
    // count.
    const QRect droite(travail_->Feuille().width() / 2, 0, travail_->Feuille().width() / 2,
                       travail_->Feuille().height() / 4);
    const QString lu = sansBlancs(qvtest::TexteLuDans(pdf, g, droite));
    for (const QString& d : gardes)
        EXPECT_TRUE(lu.contains(sansBlancs(d))) << lu.toStdString();
    // U+2026 is the single character "…", which would betray a name cut short.
    EXPECT_FALSE(TextePdf(pdf).contains(QChar(0x2026)));
    SansDefautDeMiseEnPage();
}

// The sheet printed with the assessment beside the council holds what is
// typed in the assessment, as the council's save does.
TEST_F(VuesVurorerTest, LaFeuilleDuConseilTientCeQuiEstTapeDansLeBilan)
{
    NiveauAcces = 2;
    TDlgVurorer& f = Conseil();
    f.TabControl1->setCurrentIndex(0);
    const QString nom = fmTableau->grNoms->Cells(0, 0) + " " + fmTableau->grNoms->Cells(1, 0);
    const QList<QListWidgetItem*> trouves = f.ListBox1->findItems(nom, Qt::MatchExactly);
    ASSERT_FALSE(trouves.isEmpty());
    f.ListBox1->setCurrentItem(trouves.first());
    // Choosing the item in code is not a click, so the handler is called by hand to open the
    // assessment.
    f.ListBox1Click();
    ASSERT_TRUE(DlgBilanIndividuel && DlgBilanIndividuel->isVisible());
    TaperMemo(DlgBilanIndividuel->mobservations, QStringLiteral("Xylophoniste"));
    const QString pdf = Pdf("feuillebilan");
    f.bImprimer->click();
    // Nothing between the typing and the print closes the assessment or moves to another student:
    // the print itself has to take in the text still in the memo.
    EXPECT_TRUE(TextePdf(pdf).contains("Xylophoniste"));
    DlgBilanIndividuel->close();
}

TEST_F(VuesVurorerTest, SansTravailEnCoursLaFeuilleVaALImprimanteChoisie)
{
    // No job current and "Fichier PDF" chosen: the sheet goes to the file
    // named after it, and no job is left behind.
    qvtest::Garder<QString> impose(FichierPdfImpose);
    TDlgVurorer& f = Conseil();
    f.TabControl1->setCurrentIndex(0);
    // With no job set, the print has to make one for the chosen printer; the check after it wants
    // the global null again.
    Imprimante = nullptr;
    const QString choix = ImprimanteChoisie();
    ChoisirImprimante(kImprimantePdf);
    FichierPdfImpose = dossierPdf_.fichier("choisie.pdf");
    f.bImprimer->click();
    // Put back before the checks, so that an ASSERT that ends the test does not leave the PDF
    // printer chosen.
    ChoisirImprimante(choix);
    EXPECT_EQ(Imprimante, nullptr);
    ASSERT_TRUE(QFileInfo::exists(FichierPdfImpose));
    EXPECT_TRUE(TextePdf(FichierPdfImpose).contains("Compte-rendu du conseil de classe du "));
    // The proposed path ends with the job's title and ".pdf"; section('/', -1) keeps the part
    // after the last slash.
    EXPECT_EQ(FichierPdfPropose(QStringLiteral("Compte rendu du conseil de classe de 3A")).section('/', -1),
              "Compte rendu du conseil de classe de 3A.pdf");
}

// An examination period separates two numbers that are otherwise equal: the year's tab and column,
// and the table's year period. The update must write by the first and read by the second.
TEST_F(VuesVurorerTest, SurLOngletAnneeLaMiseAJourEcritLaColonneAnneeEtNommeLesMatieresSautees)
{
    // Inserted before the synthesis is opened, so that the council is built with the examination
    // period in place.
    ASSERT_TRUE(InsererPeriodeExamen({"3A"}, "Conseils de classe", "Brevet blanc"));
    TDlgVurorer& f = Conseil();
    TGrilleTableau& T = *TableauOuvert;
    const int normales = T.GetNombrePeriodesNormales();
    f.TabControl1->setCurrentIndex(normales);
    // With two normal periods and one examination, the year is tab 2 but period 3 of the table.
    ASSERT_EQ(T.GetPeriodeCourante(), T.GetNombrePeriodes());
    ASSERT_GT(T.GetNombrePeriodes(), normales);
    QString pris;
    ConstruireCheminTableau(CheminBase, T.GetNomDossierLien(1, 0), T.GetNomTableauLien(1, 0), pris, FichierTableau,
                            false);
    // Marks the teacher's table behind subject 1 as in use, so the update has to skip that subject
    // and name it.
    ASSERT_TRUE(PoserMarqueUtilisation(pris));
    const QString titre = T.GetTitreColonne(T.GetPeriodeCourante(), 1, false);
    for (int i = 0; i < 2; ++i) {
        // The year's column must change for subject 0; the column numbered by the table's year
        // period is there to catch a write at the wrong place.
        C(i, normales) = QStringLiteral("avant");
        C(i, T.GetNombrePeriodes()) = QStringLiteral("intact");
    }
    Options.ModeMiseAJourAppr = MiseAJourComplete;
    qvtest::PlusTard([&] {
        TDlgProfesseurs* d = f.DlgProfesseurs;
        ASSERT_TRUE(d);
        d->AfficherOptions = [&](QWidget* Fenetre) {
            auto* o = qobject_cast<TfmoptionsApprProf*>(Fenetre);
            ASSERT_TRUE(o);
            o->show();
            messages->AjouterReponse(ReponseMessage::Oui);
            o->btnOK->click();
        };
        d->wbxMajAppr->click();
        d->wbxFermer->click();
    });
    f.bProfesseurs->click();
    EXPECT_NE(C(0, normales), "avant");
    // The skipped subject keeps its old comment instead of being emptied.
    EXPECT_EQ(C(1, normales), "avant");
    EXPECT_EQ(C(0, T.GetNombrePeriodes()), "intact");
    const QStringList textes = messages->Textes();
    ASSERT_EQ(textes.size(), 2);
    EXPECT_TRUE(textes[1].startsWith("Mise à jour des appréciations globales de la classe terminée !"));
    EXPECT_TRUE(textes[1].endsWith(" : " + titre + ".")) << textes[1].toStdString();
    // The mark was not set by the update, which must leave it in place.
    EXPECT_TRUE(EstMarqueUtilisation(pris));
}

// Moving in the subject grid with the keys stores the comment to the
// subject it was typed for and shows the new subject's.
TEST_F(VuesVurorerTest, LesTouchesDeLaGrilleRangentLAppreciationDeLaMatiereQuittee)
{
    TDlgVurorer& f = Conseil();
    f.TabControl1->setCurrentIndex(0);
    ASSERT_GE(TableauOuvert->GetNombreColonnes(0, true), 3);
    C(0, 0).clear();
    C(1, 0) = QStringLiteral("Deuxième");
    C(2, 0).clear();
    qvtest::PlusTard([&] {
        TDlgProfesseurs* d = f.DlgProfesseurs;
        ASSERT_TRUE(d);
        Taper(*d->mApprProf, QStringLiteral("Pour la première"));
        // The arrow keys have to go to the grid: in the memo they would move the text cursor and
        // leave the subject as it is.
        d->grProfMat->setFocus();
        QTest::keyClick(d->grProfMat, Qt::Key_Down);
        EXPECT_EQ(d->grProfMat->Row(), 2);
        EXPECT_EQ(d->Matiere(), 1);
        EXPECT_EQ(C(0, 0), "Pour la première");
        EXPECT_EQ(d->mApprProf->toPlainText(), "Deuxième");
        Taper(*d->mApprProf, QStringLiteral("Revue"));
        d->grProfMat->setFocus();
        QTest::keyClick(d->grProfMat, Qt::Key_Down);
        EXPECT_EQ(C(1, 0), "Revue");
        // Moving on to a subject without a comment leaves it empty: the text of the subject left
        // behind does not spill into it.
        EXPECT_EQ(C(2, 0), "");
        QTest::keyClick(d->grProfMat, Qt::Key_Up);
        EXPECT_EQ(d->mApprProf->toPlainText(), "Revue");
        d->wbxFermer->click();
    });
    f.bProfesseurs->click();
    EXPECT_EQ(C(0, 0), "Pour la première");
}

// A failure of the checker names the window it came from.
TEST_F(VuesVurorerTest, LesErreursDuVerificateurPortentLeNomDeLeurFenetre)
{
    // Makes the checker fail as soon as it is created, which gives an error without depending on
    // an installed dictionary.
    InstallerFabriqueOrthographe([]() -> std::unique_ptr<IOrthographe> { throw std::runtime_error("panne"); });
    // The guard removes the failing factory on every way out of the test, a failed ASSERT
    // included, so later tests do not meet it.
    const auto remettre = qScopeGuard([] { InstallerFabriqueOrthographe({}); });
    TDlgVurorer& f = Conseil();
    f.TabControl1->setCurrentIndex(0);
    qvtest::PlusTard([&] {
        ASSERT_TRUE(f.DlgProfesseurs);
        f.DlgProfesseurs->btnOrtho->click();
        f.DlgProfesseurs->wbxFermer->click();
    });
    f.bProfesseurs->click();
    ASSERT_EQ(messages->Textes().size(), 1);
    EXPECT_TRUE(messages->Textes()[0].startsWith(
        "Vérificateur d'orthographe dans les appréciations classe des professeurs. "))
        << messages->Textes()[0].toStdString();
}

TEST_F(VuesVurorerTest, LeTitreDesAppreciationsGardeCeQueLeFichierDesParametresTient)
{
    // Pasted from a word processor, the title comes back from the settings
    // file as the box showed it.
    TfmoptionsApprProf o(principale.get(), 1);
    o.show();
    o.edTitreApprProf->clear();
    o.edTitreApprProf->setFocus();
    // A paste. The narrow no-break space becomes U+00A0, while the sign and the emoji are dropped;
    // the spaces on either side of the sign both stay, hence two before "fin".
    qvtest::RoutesSaisie()[2].Saisir(o.edTitreApprProf, QStringLiteral("Avis\u202F: \u2265 \U0001F600fin"));
    EXPECT_EQ(o.edTitreApprProf->text(), QStringLiteral("Avis\u00A0:  fin"));
    o.btnOK->click();
    // Emptied in memory, so that the title checked below can only come from the file read back.
    Options.TitreApprProfesseurs.clear();
    ASSERT_TRUE(LireParametresGeneraux(CheminParametres));
    EXPECT_EQ(Options.TitreApprProfesseurs, QStringLiteral("Avis\u00A0:  fin"));
}

// Compares the options in memory, the council's modified flag and the file's bytes with their
// state before the refused save.
TEST_F(VuesVurorerTest, DesOptionsDesAppreciationsQueLeFichierRefuseNeSontPasGardees)
{
    // The settings file marked in use: OK says so, the dialog stays on the
    // choices, the settings and the council are as before.
    ASSERT_TRUE(EnregistrerParametresGeneraux());
    const QString fichier = CheminParametres + QStringLiteral("quarvelg.env");
    ASSERT_TRUE(PoserMarqueUtilisation(fichier));
    ASSERT_TRUE(EstMarqueUtilisation(fichier));
    // The bytes are read in a function called on the spot, so the file is closed again before OK
    // tries to write it.
    const QByteArray avant = [&] {
        QFile f(fichier);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const QString titre = Options.TitreApprProfesseurs;
    const bool date = Options.DateVurorerAppr;
    VurorerModifie = false;
    TfmoptionsApprProf o(principale.get(), 1);
    // The dialog is a local variable: Qt must not delete it when it closes.
    o.setAttribute(Qt::WA_DeleteOnClose, false);
    o.show();
    o.edTitreApprProf->setText(QStringLiteral("Autre titre"));
    // The opposite of the current value, so that an option stored despite the refusal would show
    // whichever way it was set.
    o.cbDateCC->setChecked(!date);
    // Emptied just before OK, so that the single message counted is the one from the refused save.
    messages->Vider();
    o.btnOK->click();
    ASSERT_EQ(messages->Textes().size(), 1) << messages->Textes().join(u'|').toStdString();
    EXPECT_TRUE(messages->Textes()[0].startsWith(QStringLiteral("Erreur dans l'enregistrement du fichier")))
        << messages->Textes()[0].toStdString();
    EXPECT_TRUE(o.isVisible());
    EXPECT_EQ(o.edTitreApprProf->text(), QStringLiteral("Autre titre"));
    EXPECT_EQ(Options.TitreApprProfesseurs, titre);
    EXPECT_EQ(Options.DateVurorerAppr, date);
    // The flag was cleared beforehand: a refused save must not mark the council as changed either.
    EXPECT_FALSE(VurorerModifie);
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), avant);
}
