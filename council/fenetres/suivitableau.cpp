#include "council/fenetres/suivitableau.h"

#include "base/fichieroptions.h"
#include "base/outils.h"
#include "council/fenetres/memoappreciation.h"
#include "tables/fenetres/fmtableau.h"
#include "tables/fenetres/grillestring.h"
#include "tables/grilletableau.h"

#include <QSignalBlocker>
#include <QTabBar>

namespace qv {

void SuivrePeriodeTableau(int Periode)
{
    if (!fmTableau)
        return;
    {
        const QSignalBlocker bloqueur(fmTableau->TabSet1);
        fmTableau->TabSet1->setCurrentIndex(Periode);
    }
    fmTableau->TabSet1Click();
}

void AllerEleveTableau(int Ligne)
{
    if (!fmTableau)
        return;
    fmTableau->grNoms->SetRow(Ligne);
    fmTableau->grNomsClick();
}

void AllerEleveVoisinTableau(int Pas)
{
    if (!fmTableau)
        return;
    const int ligne = fmTableau->grNoms->Row() + Pas;
    if (ligne >= 0 && ligne < fmTableau->grNoms->RowCount())
        AllerEleveTableau(ligne);
}

void ReporterAppreciationTableau(TGrilleTableau& Tableau, int Periode, int Ligne)
{
    if (fmTableau && Options.NombreMaxColonnes < fmTableau->grNotes->ColCount()
        && Ligne < fmTableau->grNotes->RowCount() && Periode == Tableau.GetPeriodeCourante())
        fmTableau->grNotes->SetCells(Options.NombreMaxColonnes, Ligne, Tableau.GetAppreciation(Periode, Ligne));
}

void OterSautsLigne(const QList<TMemoAppreciation*>& Memos)
{
    for (TMemoAppreciation* m : Memos) {
        const QString propre = SupprimerSautsLigne(m->toPlainText());
        if (propre != m->toPlainText())
            m->DefinirTexte(propre);
    }
}

} // namespace qv
