#pragma once
// The captions of the Edition menu, which name the columns selected in the
// table window's headers and its current student, and the states the menu
// keeps in this edition.
#include "shell/etatmenus.h"

#include <QString>

namespace qv {

struct TSelectionEdition
{
    bool FenetreTableau = false;
    // Columns counted from 1: the headers' current column and the selected
    // range.
    int Colonne = 1;
    int Debut = 1;
    int Fin = 1;
    // The current row of the names grid (empty for a separator line).
    QString Nom;
    QString Prenom;
    // The current period's tab.
    QString Periode;
    int Genre = kGenreAucun;
};

ChangementsMenus EtatMenuEdition(const TSelectionEdition& Selection);

} // namespace qv
