// The eight commands of "&Graphiques" on a class synthesis of the
// demonstration set open in the table window: each opens the charts window
// modally on its kind, titled from the names grid's row; a student without
// an average is refused before it opens.
#include "tables/fenetres/tableauouverttest.h"

#include "commun/affichage.h"
#include "commun/attentes.h"

#include "base/globales.h"
#include "base/servicesfenetres.h"
#include "council/graphes/cadregraphe.h"
#include "council/graphes/fenetres/dlggraph.h"
#include "shell/fenetres/fmprincipale.h"
#include "tables/fenetres/fmtableau.h"
#include "tables/fenetres/grillestring.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include <QAction>
#include <QApplication>

using namespace qv;

namespace {

class CommandesGraphiques : public qvtest::JeuDemoTableauxTest
{
protected:
    void SetUp() override
    {
        JeuDemoTableauxTest::SetUp();
        CheminParametres = dossier.chemin();
        // Built here rather than with the other members, so that the base set-up and the settings
        // path are in place before its constructor runs.
        principale = std::make_unique<TfmPrincipale>();
        // A fatal failure inside the helper would only leave the helper; the macro makes it end
        // SetUp too.
        ASSERT_NO_FATAL_FAILURE(qvtest::ChargerPremierTableau(true));
        TableauOuvert->SetPeriodeCourante(0);
        tableau = new TfmTableau;
        bool ok = false;
        tableau->AfficherTableau(ok);
        ASSERT_TRUE(ok);
        messages->Vider();
    }
    void TearDown() override
    {
        // reject() hides the charts window without destroying it, so it is deleted here. TearDown
        // also runs after a failed SetUp, when the table pointer may still be null, which delete
        // accepts.
        delete DlgGraph;
        delete tableau.data();
        principale.reset();
        JeuDemoTableauxTest::TearDown();
    }

    struct Vu {
        bool Montre = false;
        bool Modal = false;
        QString Titre;
        int Type = 0;
        QString TitreEleve;
        QString TitreClasse;
    };
    // Forces a command on, triggers it and returns what its modal window showed, or the defaults
    // when none appeared.
    Vu Declencher(const char* Commande)
    {
        Vu vu;
        // The closure runs inside the modal loop that trigger() starts. It writes to a local by
        // reference, so it must have run before this method returns.
        qvtest::PlusTard([&vu] {
            // The window of an earlier command may still exist, hidden; only a visible one counts.
            if (!DlgGraph || !DlgGraph->isVisible())
                return;
            vu.Montre = true;
            vu.Modal = QApplication::activeModalWidget() == DlgGraph;
            vu.Titre = DlgGraph->windowTitle();
            vu.Type = DlgGraph->TypeGraphe;
            vu.TitreEleve = DlgGraph->TitreEleve;
            vu.TitreClasse = DlgGraph->TitreClasse;
            // Ends the modal loop, which lets trigger() return.
            DlgGraph->reject();
        });
        QAction* action = principale->Action(QString::fromLatin1(Commande));
        action->setEnabled(true);
        action->trigger();
        // A command that shows no modal window: the wait looks once more.
        QCoreApplication::processEvents();
        return vu;
    }

    qvtest::Garder<QString> parametres_{CheminParametres};
    qvtest::Garder<TFichierOptions> options_{Options};
    std::unique_ptr<TfmPrincipale> principale;
    QPointer<TfmTableau> tableau;
};

TEST_F(CommandesGraphiques, ChaqueCommandeOuvreSonGenre)
{
    // The order carries the expected kind: entry k opens type k + 1, so "mnProfilEleve" gives 1
    // and "mnRepartDetaille" gives 8.
    const char* commandes[] = {"mnProfilEleve", "mnProfilDetaille", "mnEtoile",  "mnEvolution",
                               "mnProfilCompare", "mnlivret",     "mnRepartNiveaux", "mnRepartDetaille"};
    tableau->grNoms->SetRow(1);
    tableau->grNomsClick();
    const QString eleve = tableau->grNoms->Cells(1, 1) + u' ' + tableau->grNoms->Cells(0, 1);
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(commandes[k]);
        const Vu vu = Declencher(commandes[k]);
        // Fatal, because the end of the loop reads DlgGraph, which may be null if nothing opened.
        ASSERT_TRUE(vu.Montre);
        EXPECT_TRUE(vu.Modal);
        EXPECT_EQ(vu.Type, k + 1);
        EXPECT_EQ(vu.Titre, LibelleGraphe(k + 1));
        // The first five kinds, k from 0 to 4, are about one student and name him; the last three,
        // 5 to 7, carry the table's title.
        if (k < 5)
            EXPECT_TRUE(vu.TitreEleve.contains(eleve)) << vu.TitreEleve.toStdString();
        else
            EXPECT_EQ(vu.TitreClasse, TableauOuvert->GetLibelleTableau());
        EXPECT_EQ(DlgGraph->LigneEleve, 1);
    }
    EXPECT_TRUE(messages->Textes().isEmpty());
}

TEST_F(CommandesGraphiques, UnEleveSansMoyenneNOuvrePasLaFenetre)
{
    TGrilleTableau& t = *TableauOuvert;
    const int derniere = t.GetNombreLignesEleves() - 1;
    // The column depends on the options: with a maximum of 100 columns it is 104 past the start of
    // block 0. The grid's student lines start at LigneEleves, whereas the names grid below takes
    // the bare index.
    t.SetCellule(TGrilleTableau::DebutBloc(0) + Options.NombreMaxColonnes + 4, TGrilleTableau::LigneEleves + derniere,
                 QString());
    tableau->grNoms->SetRow(derniere);
    tableau->grNomsClick();
    const Vu vu = Declencher("mnProfilEleve");
    EXPECT_FALSE(vu.Montre);
    ASSERT_EQ(messages->Textes().size(), 1);
    EXPECT_TRUE(messages->Textes().front().endsWith(QStringLiteral("Action impossible : vous n'avez pas de notes ! ")));
}

} // namespace
