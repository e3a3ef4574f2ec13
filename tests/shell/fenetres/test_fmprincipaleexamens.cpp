// The main window's exam, simulation and mark commands reach the open
// table window directly, and the exam chooser opens only for several exams.
#include "shell/fenetres/fmprincipale.h"

#include "commun/attentes.h"
#include "commun/basetest.h"
#include "commun/gardes.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "tables/fenetres/fmajoutexamsimul.h"
#include "tables/fenetres/fmtableau.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <string_view>

using namespace qv;

namespace {

class PrincipaleExamens : public TfmPrincipale
{
protected:
    bool MontrerSauvegardeFermeture() override { return false; }
};

// Two normal periods, then the exams "Brevet blanc" and "Bac blanc".
class CommandesExamensTest : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first: the lines below use its folder and its recorded messages.
        BaseTest::SetUp();
        Options.NombreMaxColonnes = 100;
        CheminProgramme = dossier.chemin();
        CheminParametres = dossier.chemin();
        NiveauAcces = 2;
        CreerTableauxPartages();
        TGrilleTableau& t = *TableauOuvert;
        t.SetTypeTableau(TypeTableau::Professeur);
        // Four periods in all, of which two are exams: indexes 0 and 1 stay normal, 2 and 3 are
        // the exams, and these two get type 1 below.
        t.SetNombrePeriodes(4);
        t.SetNombrePeriodesExamen(2);
        t.SetNomPeriode(QStringLiteral("Trimestre 1"), 0);
        t.SetNomPeriode(QStringLiteral("Trimestre 2"), 1);
        t.SetNomPeriode(QStringLiteral("Brevet blanc"), 2);
        t.SetNomPeriode(QStringLiteral("Bac blanc"), 3);
        t.SetTypePeriode(2, 1);
        t.SetTypePeriode(3, 1);
        t.SetPeriodeCourante(0);
        tableau = new TfmTableau;
        tableau->setObjectName(QStringLiteral("fmTableau"));
        // The area's frame takes ownership of the widget, so the fixture only follows it through a
        // QPointer.
        fenetre.ZoneMdi()->addSubWindow(tableau)->show();
        messages->Vider();
    }
    void TearDown() override
    {
        // The child windows close, and pending events run, while the shared tables still exist;
        // releasing the tables first would leave the table window without its grid.
        fenetre.FermerFenetresFilles(false);
        QApplication::processEvents();
        LibererTableauxPartages();
        BaseTest::TearDown();
    }

    // Members are built before SetUp runs, so the guards hold the values from before its
    // assignments. The main window is declared after them and is therefore destroyed before the
    // globals come back.
    qvtest::Garder<TFichierOptions> options_{Options};
    qvtest::Garder<QString> programme_{CheminProgramme}, parametres_{CheminParametres};
    qvtest::Garder<uint8_t> niveau_{NiveauAcces};
    qvtest::Garder<bool> modifie_{TableauModifie};
    PrincipaleExamens fenetre;
    QPointer<TfmTableau> tableau;
};

TEST_F(CommandesExamensTest, LesCommandesForceesAppellentLaFenetreDuTableau)
{
    // The "Examens" menu and the erasing items are disabled in every
    // state: each command is triggered, or forced on, here.
    // Two exams: the chooser, owned by the main window, in exam mode.
    bool vu = false;
    // Queued before the trigger, because trigger() returns only once the chooser has closed. A
    // failed ASSERT leaves just this closure: vu then stays false and the check after the trigger
    // reports it.
    qvtest::PlusTard([&vu] {
        ASSERT_TRUE(fmAjoutExamSimul);
        vu = true;
        EXPECT_TRUE(fmAjoutExamSimul->ModeExamen);
        EXPECT_EQ(fmAjoutExamSimul->cbListPer->count(), 2);
        fmAjoutExamSimul->btnAnnulerClick();
    });
    // A disabled QAction ignores trigger().
    fenetre.Action("mnAjoutExamen")->setEnabled(true);
    fenetre.Action("mnAjoutExamen")->trigger();
    EXPECT_TRUE(vu);

    // One exam: tied at once.
    TableauOuvert->SetNombrePeriodesExamen(1);
    TableauOuvert->SetNombrePeriodes(3);
    fenetre.Action("mnAjoutExamen")->trigger();
    EXPECT_EQ(TableauOuvert->GetCellule(TGrilleTableau::ColonneGrille(0, 0), 21), "2/0");

    struct Cas
    {
        const char* element;
        const char* question;
    };
    const Cas cas[] = {
        {"mnLesnotesdellve1", "Vous allez effacer les notes de "},
        {"mnlesnotesdelacolonnen1", "Vous allez effacer les notes de la colonne n° 1. "},
        {"mntouteslesnotes1", "ATTENTION ! Vous allez effacer TOUTES les notes du tableau. "},
        {"mnSupprExamen", "ATTENTION, vous allez supprimer une période"},
    };
    tableau->ColonneDebutSelection = 1;
    tableau->ColonneFinSelection = 1;
    TableauOuvert->SetNombreLignesEleves(1);
    TableauOuvert->SetIdEleve(0, 5);
    for (const Cas& c : cas) {
        // Deleting a period is asked on index 2, the one exam left; the erasing commands work on
        // normal period 0. The string_view makes this a comparison of text, not of pointers.
        TableauOuvert->SetPeriodeCourante(c.element == std::string_view("mnSupprExamen") ? 2 : 0);
        messages->Vider();
        // The refusal must be waiting before the trigger. Answering no also leaves the grid as it
        // was for the next case.
        messages->AjouterReponse(ReponseMessage::Non);
        QAction* action = fenetre.Action(QString::fromLatin1(c.element));
        action->setEnabled(true);
        action->trigger();
        ASSERT_EQ(messages->Textes().size(), 1) << c.element;
        EXPECT_TRUE(messages->Textes()[0].startsWith(QString::fromUtf8(c.question))) << c.element;
    }
}

} // namespace
