/*
 * Drives three printing dialogs with simulated clicks and keys: the box that cancels a running
 * print, the choice of pages to print, and the student list format. They talk to the program
 * through globals (Imprimante, ImpressionAnnulee, Options, CheminParametres), so a test takes its
 * guards first and only then writes to them. A modal dialog is answered by an action queued before
 * exec(). The format dialog is deleted through a posted event, so its tests deliver those events
 * by hand before they look at the pointer.
 */
#include "commun/attentes.h"
#include "commun/dossiertest.h"
#include "commun/fenetres/reduction.h"
#include "commun/gardes.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "printing/fenetres/dlgimprimertout.h"
#include "printing/fenetres/dlgselectionpagesimprimees.h"
#include "printing/fenetres/fmformateleves.h"
#include "printing/pageimpression.h"
#include "printing/travailpdf.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace qv;
using qvtest::Garder;

namespace {

// Clicks the same button in three states: no job at all, a job that has not begun, a job under
// way. Only the third click may raise ImpressionAnnulee, otherwise a flag left over from an idle
// click could cancel the next print.
TEST(DlgImprimerTout, AnnulerNArreteQuUneImpressionEnCours)
{
    // The guards come before the first write, so they hold the values from before the test. Being
    // declared first they are also destroyed last, after the local job that Imprimante points to.
    Garder<bool> annulee(ImpressionAnnulee);
    Garder<TTravailImpression*> imprimante(Imprimante);
    qvtest::DossierTest dossier;
    TDlgImprimerTout dlg(nullptr);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Imprimer"));
    EXPECT_EQ(dlg.Label1->text(), QStringLiteral("Impression en cours ..."));
    ImpressionAnnulee = false;
    Imprimante = nullptr;
    QTest::mouseClick(dlg.btnAnnuler, Qt::LeftButton);
    EXPECT_FALSE(ImpressionAnnulee);
    TTravailPdf travail(dossier.fichier("a.pdf"));
    Imprimante = &travail;
    QTest::mouseClick(dlg.btnAnnuler, Qt::LeftButton);
    EXPECT_FALSE(ImpressionAnnulee); // not begun yet
    ASSERT_TRUE(travail.Commencer());
    QTest::mouseClick(dlg.btnAnnuler, Qt::LeftButton);
    EXPECT_TRUE(ImpressionAnnulee);
    // Ends the job begun above before travail and its folder go out of scope.
    travail.Abandonner();
}

TEST(DlgSelectionPagesImprimees, LesDeuxPagesParDefaut)
{
    TDlgSelectionPagesImprimees dlg(nullptr);
    EXPECT_TRUE(dlg.RadioButton1->isChecked());
    EXPECT_EQ(dlg.RadioButton2->text(), QStringLiteral("Seulement la première page"));
    // exec() does not return until the dialog closes, so the clicks are queued first and run
    // inside its event loop. Queued after exec(), they would never be reached.
    qvtest::PlusTard([&] {
        dlg.RadioButton3->click();
        dlg.btnOK->click();
    });
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_TRUE(dlg.RadioButton3->isChecked());
    // The same dialog is run a second time: Escape must give Rejected even though the previous run
    // ended with Accepted.
    qvtest::PlusTard([&] { QTest::keyClick(&dlg, Qt::Key_Escape); });
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
}

// Sends the settings file to a folder of the test's own. The guards are members, so they are built
// before SetUp changes CheminParametres and keep the earlier path and options.
class FormatElevesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CheminParametres = dossier.chemin();
    }
    qvtest::DossierTest dossier;
    Garder<TFichierOptions> options_{Options};
    Garder<QString> parametres_{CheminParametres};
};

TEST_F(FormatElevesTest, DesChoixQueLeFichierNePeutPrendreNeSontPasGardes)
{
    // A folder stands where the settings file goes: OK says so and keeps
    // the dialog on the choices; the settings are as before.
    ASSERT_TRUE(QDir().mkpath(dossier.fichier("quarvelg.env")));
    qvtest::BoitesEnregistrees messages;
    // The stored values differ from what is chosen below (column 3 off against ticked, 15 empty
    // columns against 2), so a change that leaked into Options would show.
    Options.ColonnesListe.fill(false);
    Options.NombreColonnesVides = 15;
    fmFormatEleves = new TfmFormatEleves(nullptr);
    fmFormatEleves->show();
    fmFormatEleves->Cases[3]->setChecked(true);
    fmFormatEleves->cbNbColVide->setValue(2);
    fmFormatEleves->btnOK->click();
    // Had OK closed the dialog, its deletion would be waiting in the event queue. Delivering it
    // here makes the next check meaningful: a pointer that is still set means no deletion was
    // asked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(fmFormatEleves.isNull());
    // An assertion, not an expectation, because the next line reads element 0 and the list must
    // not be empty.
    ASSERT_EQ(messages->Textes().size(), 1) << messages->Textes().join(u'|').toStdString();
    EXPECT_TRUE(messages->Textes()[0].startsWith(QStringLiteral("Erreur dans l'enregistrement du fichier")))
        << messages->Textes()[0].toStdString();
    EXPECT_TRUE(fmFormatEleves->isVisible());
    EXPECT_TRUE(fmFormatEleves->Cases[3]->isChecked());
    EXPECT_FALSE(Options.ColonnesListe[3]);
    EXPECT_EQ(Options.NombreColonnesVides, 15);
    EXPECT_TRUE(QFileInfo(dossier.fichier("quarvelg.env")).isDir());
    fmFormatEleves->btnAnnuler->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Follows the settings round the whole loop: from Options to the boxes, through OK back to Options
// and the file, then into a second dialog that is cancelled.
TEST_F(FormatElevesTest, MontreEtEnregistreLesChoix)
{
    Options.ColonnesListe.fill(false);
    Options.ColonnesListe[0] = Options.ColonnesListe[17] = Options.ColonnesListe[31] = true;
    Options.NombreLignesVidesEntete = 10;
    Options.NombreColonnesVides = 15;
    Options.GriserLignes = true;
    Options.NumeroterColonnes = false;
    fmFormatEleves = new TfmFormatEleves(nullptr);
    fmFormatEleves->show();
    // This reference is good only until the deferred deletion after OK. From there on the test
    // goes through fmFormatEleves, which turns null by itself.
    TfmFormatEleves& f = *fmFormatEleves;
    EXPECT_EQ(f.Cases[17]->text(), QStringLiteral("Nom resp. 1"));
    EXPECT_EQ(f.Cases[17]->parentWidget(), static_cast<QWidget*>(f.gbResponsable1));
    // geometry() is relative to the parent widget, so these positions are measured inside the
    // group that holds the box, not in the window.
    EXPECT_EQ(f.Cases[16]->geometry(), QRect(24, 22, 110, 20));
    EXPECT_EQ(f.Cases[31]->geometry(), QRect(24, 176, 110, 20));
    EXPECT_EQ(f.Cases[15]->geometry(), QRect(24, 320, 110, 20));
    // Every caption is shown whole, inside its group.
    for (QCheckBox* c : f.Cases) {
        EXPECT_GE(c->width(), c->sizeHint().width()) << c->text().toStdString();
        EXPECT_LE(c->geometry().right(), c->parentWidget()->width()) << c->text().toStdString();
    }
    EXPECT_TRUE(f.Cases[0]->isChecked());
    EXPECT_FALSE(f.Cases[1]->isChecked());
    EXPECT_EQ(f.cbNbLigVide->value(), 10);
    EXPECT_EQ(f.cbNbColVide->value(), 15);
    EXPECT_TRUE(f.cbGriserLignes->isChecked());
    EXPECT_FALSE(f.cbTtAfficher->isChecked());

    // "Tout afficher" ticks every column; unticking it changes none.
    f.cbTtAfficher->click();
    for (QCheckBox* c : f.Cases)
        EXPECT_TRUE(c->isChecked());
    f.cbTtAfficher->click();
    for (QCheckBox* c : f.Cases)
        EXPECT_TRUE(c->isChecked());
    // Everything is ticked at this point, so column 3 becomes the one that must be stored as
    // false. Column 30, false at the start, must be stored as true although only "Tout afficher"
    // ticked it.
    f.Cases[3]->setChecked(false);
    // Zero is a valid count and must be stored as such, replacing the 10 and 15 set above.
    f.cbNbLigVide->setValue(0);
    f.cbNbColVide->setValue(0);
    f.mpNumeroterColonnes->setChecked(true);
    f.btnOK->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(fmFormatEleves.isNull());
    EXPECT_FALSE(Options.ColonnesListe[3]);
    EXPECT_TRUE(Options.ColonnesListe[30]);
    EXPECT_EQ(Options.NombreLignesVidesEntete, 0);
    EXPECT_EQ(Options.NombreColonnesVides, 0);
    EXPECT_TRUE(Options.NumeroterColonnes);
    EXPECT_TRUE(QFileInfo::exists(dossier.fichier("quarvelg.env")));

    // Reopened, it shows what was stored, "Tout afficher" unticked.
    fmFormatEleves = new TfmFormatEleves(nullptr);
    fmFormatEleves->show();
    EXPECT_FALSE(fmFormatEleves->Cases[3]->isChecked());
    EXPECT_TRUE(fmFormatEleves->Cases[4]->isChecked());
    EXPECT_EQ(fmFormatEleves->cbNbColVide->value(), 0);
    EXPECT_FALSE(fmFormatEleves->cbTtAfficher->isChecked());
    // "Annuler" stores nothing.
    fmFormatEleves->Cases[4]->setChecked(false);
    fmFormatEleves->btnAnnuler->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(fmFormatEleves.isNull());
    EXPECT_TRUE(Options.ColonnesListe[4]);
}

// Minimised and restored, the format is not read again: the boxes ticked
// and the counts set stay, and OK stores them.
TEST_F(FormatElevesTest, UneReductionGardeLesChoix)
{
    Options.ColonnesListe.fill(false);
    Options.NombreLignesVidesEntete = 2;
    fmFormatEleves = new TfmFormatEleves(nullptr);
    fmFormatEleves->show();
    TfmFormatEleves& f = *fmFormatEleves;
    f.Cases[5]->setChecked(true);
    f.cbNbLigVide->setValue(4);
    // The box is set to the opposite of the stored option, whatever that is, so the last check
    // cannot pass merely because nothing was stored.
    f.cbGriserLignes->setChecked(!Options.GriserLignes);
    const bool griser = f.cbGriserLignes->isChecked();
    ASSERT_TRUE(qvtest::ReduireEtRestaurer(f));
    EXPECT_TRUE(f.Cases[5]->isChecked());
    EXPECT_EQ(f.cbNbLigVide->value(), 4);
    f.btnOK->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Options.ColonnesListe[5]);
    EXPECT_EQ(Options.NombreLignesVidesEntete, 4);
    EXPECT_EQ(Options.GriserLignes, griser);
}

} // namespace
