/*
 * Opens a modal question dialog, acts on it as a user would, and checks both the values handed
 * back to the caller and the codes returned by exec(). Each row of the case table carries an
 * action that Demander queues before asking, since the question blocks until the dialog closes.
 * The global ChangementClasseNotes is set before each question, and the Qt window services stand
 * in for the installed ones until the first test puts those back.
 */
#include "commun/attentes.h"
#include "commun/fenetres/reduction.h"
#include "commun/gardes.h"

#include "base/globales.h"
#include "base/listesbase.h"
#include "base/servicesfenetres.h"
#include "shell/fenetres/fmenrliselev.h"
#include "shell/fenetres/servicesfenetresqt.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <functional>

using namespace qv;

namespace {

struct Reponse
{
    bool valide;
    bool elevesSeulement;
    bool reporter;
};

// Asks through the window services, acting on the dialog as the user.
Reponse Demander(const std::function<void(TfmEnrLisElev&)>& Agir)
{
    // Queued before the blocking call below, so that it runs while the dialog is up. The cast
    // gives null when the active modal window is of another type or there is none, and then
    // nothing is clicked.
    qvtest::PlusTard([&] {
        if (auto* dialogue = qobject_cast<TfmEnrLisElev*>(QApplication::activeModalWidget()))
            Agir(*dialogue);
    });
    // These starting values are what a cancelled question must hand back. On Escape with nothing
    // touched, a write-back would give true and false, as the first row does on OK, instead of
    // false and true.
    Reponse reponse{false, false, true};
    reponse.valide = ServicesFenetres().DemanderRepercussions(reponse.elevesSeulement, reponse.reporter);
    return reponse;
}

} // namespace

TEST(TfmEnrLisElev, LesChoixDuDialogueEtSaFermeture)
{
    qvtest::Garder<bool> changement(ChangementClasseNotes);
    auto precedents = InstallerServicesFenetres(nullptr);
    InstallerServicesFenetresQt(nullptr);

    struct Cas
    {
        const char* nom;
        bool changementClasse;
        std::function<void(TfmEnrLisElev&)> agir;
        Reponse attendue;
    };
    // Starts true so that the final EXPECT_FALSE also fails if the first row's action never ran.
    bool caseVisible = true;
    const auto ok = [](TfmEnrLisElev& d) { d.Button1->click(); };
    const Cas cas[] = {
        {"OK sans rien toucher", false,
         [&](TfmEnrLisElev& d) {
             caseVisible = d.cbreportNote->isVisible();
             ok(d);
         },
         {true, true, false}},
        {"l'élève et ses notes", false,
         [&](TfmEnrLisElev& d) {
             d.rbElevesNotes->click();
             ok(d);
         },
         {true, false, false}},
        {"changement de classe avec report", true,
         [&](TfmEnrLisElev& d) {
             EXPECT_TRUE(d.cbreportNote->isVisible());
             EXPECT_FALSE(d.cbreportNote->isChecked());
             d.cbreportNote->click();
             ok(d);
         },
         {true, true, true}},
        // Minimised and restored, the question is not asked anew.
        {"choix gardés par une réduction", true,
         [&](TfmEnrLisElev& d) {
             d.rbElevesNotes->click();
             d.cbreportNote->click();
             EXPECT_TRUE(qvtest::ReduireEtRestaurer(d));
             EXPECT_TRUE(d.rbElevesNotes->isChecked());
             ok(d);
         },
         {true, false, true}},
        {"fermé sans OK", true,
         [&](TfmEnrLisElev& d) {
             d.rbElevesNotes->click();
             d.close();
         },
         {false, false, true}},
        {"Échap", false, [&](TfmEnrLisElev& d) { d.reject(); }, {false, false, true}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Has to be set before the dialog opens: the rows expect the report box hidden with false
        // and visible with true.
        ChangementClasseNotes = c.changementClasse;
        const Reponse r = Demander(c.agir);
        EXPECT_EQ(r.valide, c.attendue.valide);
        // A cancelled question leaves the caller's variables alone.
        EXPECT_EQ(r.elevesSeulement, c.attendue.elevesSeulement);
        EXPECT_EQ(r.reporter, c.attendue.reporter);
    }
    EXPECT_FALSE(caseVisible);
    InstallerServicesFenetres(std::move(precedents));
}

TEST(TfmEnrLisElev, LesResultatsModaux)
{
    TfmEnrLisElev dialogue(nullptr);
    EXPECT_EQ(dialogue.windowTitle(), QStringLiteral("Répercussions des modifications"));
    qvtest::PlusTard([&] { dialogue.Button1->click(); });
    EXPECT_EQ(dialogue.exec(), 1);
    // The same object is run a second time. Closing the window gives 2, which is neither
    // QDialog::Accepted (1) nor QDialog::Rejected (0).
    qvtest::PlusTard([&] { dialogue.close(); });
    EXPECT_EQ(dialogue.exec(), 2);
}
