#pragma once
// Small helpers the report card's drawing units share: the print copy's
// layout arrays, the font of CanevasImpression and its text placed by
// layout units.
#include "base/fichieroptions.h"
#include "printing/canevas.h"
#include "printing/miseenpagebulletin.h"
#include "printing/pageimpression.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include <algorithm>

namespace qv::bulletin {

inline TGrilleTableau& Copie()
{
    return *TableauImpression;
}
inline bool O(int k)
{
    return TableauImpression->OptionsImpression[static_cast<std::size_t>(k)];
}
inline const QString& T(int k)
{
    return TableauImpression->TextesBulletin[static_cast<std::size_t>(k)];
}
inline int W(int k)
{
    return TableauImpression->LargeursColonnes[static_cast<std::size_t>(k)];
}
inline TCanevas& C()
{
    return *CanevasImpression;
}
// The size of the font-size table for a nominal size (3..50).
inline int Taille(int Nominale)
{
    return TaillesPolice[static_cast<std::size_t>(std::clamp(Nominale, 3, 50))];
}
// The print font at a size already taken from the table (or in points).
inline void Police(int Points, bool Gras = false)
{
    QFont police(Options.PoliceImpression.family());
    C().SetPolice(police);
    C().SetTaillePolice(std::max(1, Points));
    C().SetGras(Gras);
}
inline int PX(bool Apercu, int X)
{
    return ConvertirX(Apercu, X);
}
inline int PY(bool Apercu, int Y)
{
    return ConvertirY(Apercu, Y);
}
// A length in device pixels, measured between two converted points so the
// margins cancel out.
inline int LX(bool Apercu, int L)
{
    return ConvertirX(Apercu, L) - ConvertirX(Apercu, 0);
}
inline int LY(bool Apercu, int L)
{
    return ConvertirY(Apercu, L) - ConvertirY(Apercu, 0);
}
inline void LigneB(bool Apercu, int X1, int Y1, int X2, int Y2)
{
    C().Ligne(PX(Apercu, X1), PY(Apercu, Y1), PX(Apercu, X2), PY(Apercu, Y2));
}
inline void Trait(TColor Couleur = 0, StylePinceau Style = StylePinceau::Plein, int Epaisseur = 1)
{
    C().CouleurPinceau = Couleur;
    C().StyleTrait = Style;
    C().EpaisseurPinceau = Epaisseur;
}
// Text centred on X (layout units), top at Y.
inline void TexteCentre(bool Apercu, int X, int Y, const QString& Texte)
{
    C().StyleFond = StyleBrosse::Vide;
    C().EcrireTexte(PX(Apercu, X) - C().LargeurTexte(Texte) / 2, PY(Apercu, Y), Texte);
}
inline void TexteB(bool Apercu, int X, int Y, const QString& Texte)
{
    C().StyleFond = StyleBrosse::Vide;
    C().EcrireTexte(PX(Apercu, X), PY(Apercu, Y), Texte);
}
// The period is an exam or a simulation.
inline bool PeriodeExamen(int Periode)
{
    const int type = Copie().GetTypePeriode(Periode);
    return type == 1 || type == 2;
}

} // namespace qv::bulletin
