/*
 * Carries a student row, a period or a comment between the memos, the stored table and the open
 * table window, reached through the global fmTableau. Moves set that window's controls and then
 * call its own click handlers. Storing runs one way: memo text is normalised, joined into the
 * table, then read back from it into the grid cell.
 */
#include "council/fenetres/suivitableau.h"

#include "base/fichieroptions.h"
#include "base/outils.h"
#include "council/fenetres/memoappreciation.h"
#include "tables/fenetres/fmtableau.h"
#include "tables/fenetres/grillestring.h"
#include "tables/grilletableau.h"

#include <QSignalBlocker>
#include <QStringList>
#include <QTabBar>

namespace qv {

void SuivrePeriodeTableau(int Periode)
{
    if (!fmTableau)
        return;
    {
        // The blocker ends with this block, so signals work again when TabSet1Click, called
        // explicitly, shows the period.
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
    // On row 0 a Pas of -1 gives -1, which the range test drops: the row stays put, without
    // wrapping.
    const int ligne = fmTableau->grNoms->Row() + Pas;
    if (ligne >= 0 && ligne < fmTableau->grNoms->RowCount())
        AllerEleveTableau(ligne);
}

void ReporterAppreciationTableau(TGrilleTableau& Tableau, int Periode, int Ligne)
{
    // The comment column has index NombreMaxColonnes, so the grid needs at least one column beyond
    // that count.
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

QString TitreEleveTableau(int Ligne)
{
    if (!fmTableau)
        return QString();
    return QStringLiteral("  ") + fmTableau->grNoms->Cells(0, Ligne) + QStringLiteral("  ")
           + fmTableau->grNoms->Cells(1, Ligne) + QStringLiteral("  ");
}

void AfficherAppreciationEleve(TGrilleTableau& Tableau, int Periode, int Ligne,
                               const QList<TMemoAppreciation*>& Parties)
{
    QString partie1;
    QString partie2;
    QString partie3;
    Tableau.DecouperAppreciation(QString(), Periode, Ligne, partie1, partie2, partie3);
    const QString parties[] = {partie1, partie2, partie3};
    for (int i = 0; i < Parties.size() && i < 3; ++i)
        Parties[i]->DefinirTexte(parties[i]);
}

void RangerAppreciationEleve(TGrilleTableau& Tableau, int Periode, int Ligne,
                             const QList<TMemoAppreciation*>& Parties)
{
    QString textes[3];
    // With two memos, textes[2] stays empty and is joined as an empty third part.
    for (int i = 0; i < Parties.size() && i < 3; ++i) {
        // The memo shows what is stored.
        textes[i] = TGrilleTableau::PartieAppreciation(Parties[i]->toPlainText());
        if (textes[i] != Parties[i]->toPlainText())
            Parties[i]->DefinirTexte(textes[i]);
    }
    Tableau.SetAppreciation(Periode, Ligne, TGrilleTableau::JoindreAppreciation(textes[0], textes[1], textes[2]));
    // Must follow SetAppreciation, since the cell is filled from the table, not from the memos.
    ReporterAppreciationTableau(Tableau, Periode, Ligne);
}

} // namespace qv
