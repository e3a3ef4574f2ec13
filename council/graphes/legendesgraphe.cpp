/*
 * Draws what surrounds a printed chart: titles and footer, then the legend's frame, averages,
 * colour keys, periods and levels. The legend routines that write text first set the font through
 * TexteLegende, then place their lines at fixed offsets from HautLegende or LigneLegende,
 * depending on the orientation. None of them reports where it stopped, so the offsets of one block
 * count on the number of keys another block writes. Line heights come from the current font, so a
 * change of size has to precede the measurement.
 */
#include "council/graphes/legendesgraphe.h"

#include "base/constantes.h"
#include "base/fichieroptions.h"
#include "base/outils.h"
#include "council/graphes/cadregraphe.h"
#include "platform/horloge.h"
#include "printing/canevas.h"
#include "printing/pageimpression.h"
#include "tables/grilletableau.h"

namespace qv {

namespace {

// Sets the whole text state rather than part of it, so a legend block does not depend on what the
// chart or the previous block left in the canvas.
void TexteLegende(TCanevas& Canevas, bool Gras)
{
    Canevas.SetTaillePolice(8);
    Canevas.SetGras(Gras);
    Canevas.CouleurTexte = Couleur(0x000000);
    Canevas.StyleFond = StyleBrosse::Vide;
}

// The line height of the current font: measured before SetTaillePolice it would still be that of
// the old size.
int HauteurL(const TCanevas& Canevas)
{
    return Canevas.HauteurTexte(QStringLiteral("L"));
}

// A colour key on legend line Ligne: its swatch and label one text line
// below it.
void CleCouleur(TCanevas& Canevas, int X, int Ligne, TColor Couleur, const QString& Libelle)
{
    const int y = Ligne + HauteurL(Canevas);
    Canevas.StyleFond = StyleBrosse::Plein;
    Canevas.CouleurBrosse = Couleur;
    Canevas.Rectangle(X, y, X + XG(100), y + HauteurL(Canevas));
    Canevas.StyleFond = StyleBrosse::Vide;
    // Within the legend's frame: a label wider than its room is smaller,
    // then cut.
    const int x = X + XG(150);
    // Kept because fitting the label can shrink the font, and the keys that follow on the same
    // canvas measure their line height from it.
    const int taille = Canevas.TaillePolice();
    // The right edge of the frame, with the same fractions as DessinerCadreLegende; the two have
    // to change together or labels would cross the frame.
    const int cadre = Options.PortraitGraph ? XFraction(0.95) : XFraction(0.2);
    Canevas.EcrireTexte(x, y, TexteReduit(Canevas, Libelle, cadre - x - 4, 6));
    Canevas.SetTaillePolice(taille);
}

} // namespace

void EcrirePiedGraphe(TCanevas& Canevas, int X, int XDroite, int Y)
{
    Canevas.SetTaillePolice(6);
    Canevas.SetGras(false);
    Canevas.StyleFond = StyleBrosse::Vide;
    EcrireCentre(Canevas, X, Y, GetTextePiedPage());
    const QString date = Aujourdhui().toString(QStringLiteral("dd/MM/yyyy"));
    EcrireADroite(Canevas, XDroite - Canevas.LargeurTexte(QStringLiteral(" ")), Y, date);
}

void EcrireTitreGraphe(TCanevas& Canevas, const QString& Titre, const QString& SousTitre)
{
    Canevas.CouleurTexte = Couleur(0x000000);
    Canevas.StyleFond = StyleBrosse::Vide;
    const int x = XG(LargeurImprimable / 2);
    const int y = YFraction(0.05);
    Canevas.SetTaillePolice(12);
    Canevas.SetGras(true);
    EcrireCentre(Canevas, x, y, Titre);
    Canevas.SetTaillePolice(10);
    Canevas.SetGras(false);
    // Measured after the change to 10 pt, so the gap is two subtitle lines, not two title lines.
    EcrireCentre(Canevas, x, y + 2 * HauteurL(Canevas), SousTitre);
    // The 6 pt size is needed here although EcrirePiedGraphe sets it too: HauteurL in the argument
    // is evaluated before the call, and in 10 pt it would put the footer too high.
    Canevas.SetTaillePolice(6);
    EcrirePiedGraphe(Canevas, x, XG(LargeurImprimable), YG(HauteurImprimable) - HauteurL(Canevas));
}

int LigneLegende()
{
    // A y in spite of the conversion used. The heading, the colour keys and the level list of a
    // landscape legend are all measured from it, so they move together.
    return ConvertirX(false, ArrondiPair(0.3L * HauteurImprimable), true);
}

int BaseLegende()
{
    return Options.PortraitGraph ? HautLegende : LigneLegende();
}

int XLegende(int BordCadre)
{
    return Options.PortraitGraph ? BordCadre : XFraction(0.07);
}

void DessinerCadreLegende(bool Portrait, int Code, TCanevas& Canevas, int X)
{
    Canevas.StyleFond = StyleBrosse::Vide;
    Canevas.CouleurPinceau = Couleur(0x000000);
    Canevas.StyleTrait = StylePinceau::Plein;
    Canevas.EpaisseurPinceau = 1;
    if (Portrait)
        Canevas.Rectangle(XFraction(0.05), YFraction(0.8), XFraction(0.95), YFraction(0.95));
    else
        Canevas.Rectangle(XFraction(0.05), YFraction(0.05), XFraction(0.2),
                          YG(HauteurImprimable) - HauteurL(Canevas));
    // These two codes leave before TexteLegende, so the canvas font stays as the caller had it.
    if (Code == GrapheRepartitionLivrets || Code == GrapheRepartitionMoyennes)
        return;
    TexteLegende(Canevas, true);
    if (Portrait)
        Canevas.EcrireTexte(X, HautLegende, QStringLiteral("Légende"));
    else
        Canevas.EcrireTexte(XFraction(0.07), LigneLegende(), QStringLiteral("Légende"));
    Canevas.SetGras(false);
}

void EcrireLegendeMoyennes(int Code, TCanevas& Canevas, int X, bool AvecEleve, const QString& MoyenneEleve,
                           const QString& MoyenneClasse)
{
    TexteLegende(Canevas, true);
    const QString libelle = Code == GrapheNotesMatiere ? QStringLiteral("Moyenne") : QStringLiteral("Moyenne générale ");
    // Measured in bold, as the heading is written. The lines below share this left edge: with X =
    // 1000 and a heading 120 wide, all start at 880.
    const int x = Options.PortraitGraph ? X - Canevas.LargeurTexte(libelle) : X;
    Canevas.EcrireTexte(x, HautLegende, libelle);
    Canevas.SetGras(false);
    const int h = HauteurL(Canevas);
    Canevas.EcrireTexte(x, HautLegende + h + YG(50), QStringLiteral("Classe : ") + MoyenneClasse);
    if (AvecEleve)
        Canevas.EcrireTexte(x, HautLegende + 2 * h + YG(100), QStringLiteral("Elève : ") + MoyenneEleve);
}

void EcrireLegendeCouleurs(TCanevas& Canevas, int X, TColor CouleurClasse, TColor CouleurEleve, TColor CouleurNotes,
                           int Mode, const QString& Libelle)
{
    TexteLegende(Canevas, false);
    // The keys take slots at 50, 100 and 150. Without a student key (mode 3) the marks move up to
    // the second slot; with one (mode 2) they take the third. A colour whose key the mode leaves
    // out is ignored, so callers may pass 0 for it.
    const int b = BaseLegende();
    CleCouleur(Canevas, X, b + YG(50), CouleurClasse, Mode == 4 ? Libelle : QStringLiteral("Classe "));
    if (Mode == 1 || Mode == 2 || Mode == 4)
        CleCouleur(Canevas, X, b + YG(100), CouleurEleve,
                   Mode == 4 ? QStringLiteral("Autre(s) classe(s)") : QStringLiteral("Elève "));
    if (Mode == 2)
        CleCouleur(Canevas, X, b + YG(150), CouleurNotes, QStringLiteral("Notes"));
    else if (Mode == 3)
        CleCouleur(Canevas, X, b + YG(100), CouleurNotes, QStringLiteral("Notes"));
}

void EcrireLegendePeriodes(int Code, TCanevas& Canevas, int X, TColor CouleurCourante, TGrilleTableau& Tableau,
                           int NombrePeriodes)
{
    TexteLegende(Canevas, false);
    const int h = HauteurL(Canevas);
    // For the compared profile, the second class key ends at b + YG(100) + 2h, counting the line
    // CleCouleur adds. The first period key starts at b + 2h + YG(60) + YG(50) + h, hence clear of
    // it.
    int b = BaseLegende();
    // Below the class keys these charts write first.
    if (Code == GrapheDiagrammeEtoile)
        b += h + YG(30);
    else if (Code == GrapheProfilCompare)
        b += 2 * h + YG(60);
    const int courante = Tableau.GetPeriodeCourante();
    const bool avecCourante = Code == GrapheDiagrammeEtoile || Code == GrapheProfilCompare;
    // At most ten keys, which keeps the palette index between 28 and 37; later periods get no key.
    for (int i = 0; i < std::min(NombrePeriodes, 10); ++i) {
        const TColor couleur =
            avecCourante && i == courante ? CouleurCourante : Options.CouleursGraphiques[28 + i];
        CleCouleur(Canevas, X, b + YG(50 * (i + 1)), couleur, Tableau.GetNomPeriode(i));
    }
}

void EcrireLegendeNiveaux(TCanevas& Canevas, int X, TGrilleTableau& Tableau, int Mode)
{
    TexteLegende(Canevas, false);
    const bool portrait = Options.PortraitGraph;
    const int h = HauteurL(Canevas);
    const int pas = h + YG(Mode == 2 && portrait ? 20 : 50);
    // In mode 0 the list follows two colour keys, the second of which ends at 2h + YG(100) below
    // the base, so it starts at YG(150) or lower.
    int y0;
    if (Mode == 2)
        y0 = BaseLegende();
    else if (portrait)
        y0 = HautLegende + 2 * h + YG(150);
    else
        y0 = LigneLegende() + 3 * h + YG(150);
    if (Mode == 0) {
        Canevas.SetGras(true);
        Canevas.EcrireTexte(X, y0, QStringLiteral("Niveaux"));
        Canevas.SetGras(false);
    }
    // One offset for every letter, so that the intervals line up in a column whatever the width of
    // the letter.
    const int colonneLettre = Canevas.LargeurTexte(QStringLiteral("C+")) + 50;
    // In portrait the entries run along one line, except the coloured keys,
    // which take a line each as in landscape.
    const bool surUneLigne = portrait && Mode != 2;
    const auto& s = Tableau.Seuils;
    int x = X;
    // Reads s[1] to s[6], so the thresholds need seven entries; s[0] is not used, the top being
    // written as 20. With s[1] = 16 and s[2] = 13 the first two entries read [20:16[ and [16:13[.
    for (int i = 0; i < 6; ++i) {
        const QString intervalle = i == 0 ? QStringLiteral("[20:%1[").arg(s[1])
                                          : QStringLiteral("[%1:%2[").arg(s[i]).arg(s[i + 1]);
        const int y = surUneLigne ? y0 + pas : y0 + (i + 1) * pas;
        Canevas.EcrireTexte(x, y, LettresNiveaux[i]);
        int xIntervalle = x + colonneLettre;
        if (Mode == 2) {
            Canevas.StyleFond = StyleBrosse::Plein;
            Canevas.CouleurBrosse = Options.CouleursGraphiques[10 + i];
            Canevas.Rectangle(xIntervalle, y, xIntervalle + XG(100), y + h);
            Canevas.StyleFond = StyleBrosse::Vide;
            xIntervalle += XG(150);
        }
        Canevas.EcrireTexte(xIntervalle, y, intervalle);
        // On a single line the next entry starts after this interval's measured width; otherwise x
        // stays at X and y moves down by pas.
        if (surUneLigne)
            x = xIntervalle + Canevas.LargeurTexte(intervalle) + XG(100);
    }
}

} // namespace qv
