// Removal of one grade column of a period, at the document level; the table
// window adds its cursor and its refresh around it.
#include "tables/grilletableau.h"

#include <algorithm>

namespace qv {

namespace {

// The mark string without the removed column's character, padded back with
// a blank so that it keeps one character per grade column.
QString SansCaractere(QString Marques, int Colonne)
{
    if (Colonne < Marques.size())
        Marques.remove(Colonne, 1);
    return Marques + QLatin1Char(' ');
}

// Columns Colonne .. Fin-2 of Periode take the next column, every row, and
// column Fin-1 is emptied.
void DecalerColonnes(TGrilleTableau& Tableau, int Periode, int Colonne, int Fin)
{
    const int lignes
        = std::max(Tableau.NombreLignes(), TGrilleTableau::LigneEleves + Tableau.GetNombreLignesEleves());
    for (int c = Colonne; c < Fin - 1; ++c) {
        const int cible = TGrilleTableau::ColonneGrille(Periode, c);
        for (int row = 0; row < lignes; ++row)
            Tableau.SetCellule(cible, row, Tableau.GetCellule(cible + 1, row));
    }
    const int derniere = TGrilleTableau::ColonneGrille(Periode, Fin - 1);
    for (int row = 0; row < lignes; ++row)
        Tableau.SetCellule(derniere, row, QString());
}

} // namespace

void TGrilleTableau::SupprimerColonnePeriode(int Periode, int Colonne)
{
    const bool syntheseNormale = GetTypeTableau() == TypeTableau::SyntheseClasse && GetTypePeriode(Periode) == 0;
    // The normal periods and the year of a synthesis share period 0's
    // subjects; the year's own count would add its period columns.
    const int n = GetNombreColonnes(syntheseNormale ? 0 : Periode, true);
    // Past the used columns there is nothing to remove, and shifting would
    // empty the last used one instead.
    if (Colonne < 0 || Colonne >= n)
        return;

    if (!syntheseNormale) {
        DecalerColonnes(*this, Periode, Colonne, n);
        SetMarquesSousMatieres(Periode, SansCaractere(GetMarquesSousMatieres(Periode), Colonne));
        SetMarquesGrisees(Periode, SansCaractere(GetMarquesGrisees(Periode), Colonne));
        if (GetTypeTableau() != TypeTableau::Professeur) {
            SetMarquesImpressionForcee(Periode, SansCaractere(GetMarquesImpressionForcee(Periode), Colonne));
            SetMarquesImpressionInterdite(Periode, SansCaractere(GetMarquesImpressionInterdite(Periode), Colonne));
        }
        return;
    }

    const int normales = GetNombrePeriodesNormales();
    for (int p = 0; p < normales; ++p)
        DecalerColonnes(*this, p, Colonne, n);
    DecalerColonnes(*this, GetNombrePeriodes(), Colonne, n);
    // Period 0 holds these marks for every normal period.
    SetMarquesSousMatieres(0, SansCaractere(GetMarquesSousMatieres(0), Colonne));
    SetMarquesImpressionForcee(0, SansCaractere(GetMarquesImpressionForcee(0), Colonne));
    SetMarquesImpressionInterdite(0, SansCaractere(GetMarquesImpressionInterdite(0), Colonne));
    // The greyed marks are each period's own, the year's included: each
    // loses the removed subject's character, or "grey at printing" would
    // land on the subject that takes its place.
    for (int p = 0; p < normales; ++p)
        SetMarquesGrisees(p, SansCaractere(GetMarquesGrisees(p), Colonne));
    SetMarquesGrisees(GetNombrePeriodes(), SansCaractere(GetMarquesGrisees(GetNombrePeriodes()), Colonne));
    if (GetLargeurFichier() == n)
        SetLargeurFichier(n - 1);
}

} // namespace qv
