/*
 * Erases marks by writing empty strings into the cells of one period's block: a student is cleared
 * along one row, a period column by column.
 */
#include "tables/effacementnotes.h"

#include "base/fichieroptions.h"
#include "tables/grilletableau.h"

#include <algorithm>

namespace qv {

void EffacerNotesEleveDocument(TGrilleTableau& Tableau, int Periode, int Eleve)
{
    // An index outside the student rows changes nothing; Periode is not checked here.
    if (Eleve < 0 || Eleve >= Tableau.GetNombreLignesEleves())
        return;
    const int row = TGrilleTableau::LigneEleves + Eleve;
    // The cap stops the loop at the period's last grade column when the file is wider.
    const int largeur = std::min(Tableau.GetLargeurFichier(), Options.NombreMaxColonnes);
    for (int c = 0; c < largeur; ++c)
        Tableau.SetCellule(TGrilleTableau::ColonneGrille(Periode, c), row, QString());
    const int bloc = TGrilleTableau::DebutBloc(Periode);
    for (int c = 3; c <= 6; ++c)
        Tableau.SetCellule(bloc + Options.NombreMaxColonnes + c, row, QString());
}

void EffacerNotesColonneDocument(TGrilleTableau& Tableau, int Periode, int Colonne)
{
    const int col = TGrilleTableau::ColonneGrille(Periode, Colonne);
    for (int e = 0; e < Tableau.GetNombreLignesEleves(); ++e)
        Tableau.SetCellule(col, TGrilleTableau::LigneEleves + e, QString());
    // Runs even with no student rows; row 14 onwards is left as it was.
    for (int row = 3; row <= 13; ++row)
        Tableau.SetCellule(col, row, QString());
}

void EffacerNotesPeriodeDocument(TGrilleTableau& Tableau, int Periode)
{
    const int largeur = std::min(Tableau.GetLargeurFichier(), Options.NombreMaxColonnes);
    // The students' four result cells are not written here.
    for (int c = 0; c < largeur; ++c)
        EffacerNotesColonneDocument(Tableau, Periode, c);
}

} // namespace qv
