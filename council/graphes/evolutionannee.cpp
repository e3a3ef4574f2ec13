/*
 * Draws one student's marks for the whole year on a canvas, each subject of the current period
 * taking a group of bars, one for each normal period. The columns and label texts are gathered
 * first, then the labels are given their room, and only then are the pixel steps taken from the
 * frame that the grid, bars, labels and axes share. Histogram and horizontal bars go through the
 * same loops and differ only in which axis carries the marks. Screen drawing stops after the
 * scale; printing goes on to its own title and, if asked for, the legend.
 */
#include "council/graphes/evolutionannee.h"

#include "base/fichieroptions.h"
#include "base/fichiersoutils.h"
#include "council/graphes/cadregraphe.h"
#include "council/graphes/legendesgraphe.h"
#include "printing/canevas.h"
#include "printing/pageimpression.h"
#include "tables/grilletableau.h"

#include <vector>

namespace qv {

void DessinerEvolutionAnnee(const QSize& Image, TCanevas& Canevas, int LigneEleve, bool Impression,
                            TGrilleTableau& Tableau, const QString& Titre)
{
    PreparerCanevasGraphe(Canevas);
    const int p = Tableau.GetPeriodeCourante();
    TCadreGraphe cadre = CadreGraphe(Image, Impression, GrapheEvolutionAnnee, 0.1, 0.1, 0.9, 0.9);
    const bool sousMatieres = Options.SousMatieresGraph();
    // Every scanned column is a subject, with or without marks; without the
    // sub-subjects they are neither drawn nor counted in the sizes.
    std::vector<int> colonnes;
    // The count kept for sizing can be smaller than the count scanned: without sub-subjects, their
    // columns still lie among the others and must be stepped over.
    const int dimension = Tableau.GetNombreColonnes(p, sousMatieres);
    const int balayees = sousMatieres ? dimension : Tableau.GetNombreColonnes(p, true);
    for (int c = 0; c < balayees; ++c)
        if (sousMatieres || !Tableau.EstSousMatiere(c, p))
            colonnes.push_back(c);
    // This test has to stay ahead of the size calculations, which divide by s * dimension.
    if (dimension <= 0 || colonnes.empty()) {
        EcrireSansNotes(Canevas, cadre);
        return;
    }
    if (!Impression)
        EcrireTitreEcran(Canevas, ArrondiPair((cadre.Left + cadre.Right) / 2.0L), cadre.Top - 35, Titre);
    const int np = Tableau.GetNombrePeriodesNormales();
    // Each subject gets one slot per period plus two, which leave a gap between groups. With 3
    // periods s is 5: slot 0 is empty, slots 1 to 3 hold bars and slot 4 is empty.
    const int s = np + 2;
    const bool barres = Options.GraphBarres;
    std::vector<QString> libelles;
    // libelles runs in step with colonnes: both are indexed by k in the drawing loop, not by the
    // table's column number.
    for (const int c : colonnes)
        libelles.push_back((barres ? QString() : QStringLiteral(" ")) + LibelleColonneGraphe(Tableau, p, c, true));
    // The labels' room: under the histogram, left of the bars.
    const int angle = CalculerAngle(ArrondiPair((cadre.Right - cadre.Left) / static_cast<long double>(s * dimension)),
                                    Impression ? 200 : 40);
    TBandeLibelles bande;
    int largeurLibelles = 0;
    if (barres)
        largeurLibelles = PlacerLibellesAGauche(cadre, Impression, Canevas, libelles, 2);
    else
        bande = PlacerBandeLibelles(cadre, Image, Impression, Canevas, libelles, angle);
    // The edges are copied only after the labels are placed, since those calls receive the frame;
    // all later positions rest on these copies.
    const int l = cadre.Left, t = cadre.Top, b = cadre.Bottom;
    // Pixels for one mark out of 20, with 20 pixels kept under the axis. A frame 420 high gives u
    // = 20, so the line for mark 10 lies 200 above the axis.
    const int u = ArrondiPair((b - t - 20) / 20.0L);
    const long double largeur = cadre.Right - l;
    const int w = ArrondiPair(largeur / (s * dimension));
    const int h = ArrondiPair((b - t - 20) / static_cast<long double>(s * dimension));
    const int x = ArrondiPair(largeur / 20);
    const auto& cg = Options.CouleursGraphiques;

    for (int i = 1; i <= 20; ++i) {
        Canevas.CouleurPinceau = i == 10 ? Couleur(0x0000FF) : Couleur(0x000000);
        Canevas.StyleTrait = i == 10 ? StylePinceau::Plein : StylePinceau::Points;
        if (barres)
            Canevas.Ligne(l + i * x, b - 20, l + i * x, t);
        else
            Canevas.Ligne(l, b - 20 - i * u, cadre.Right + w, b - 20 - i * u);
    }
    Canevas.StyleTrait = StylePinceau::Plein;

    for (int k = 0; k < int(colonnes.size()); ++k) {
        const int c = colonnes[k];
        // Only ten periods can be drawn, with colours 28 to 37. Further ones still widen s, so
        // their slots stay empty.
        for (int j = 0; j < np && j < 10; ++j) {
            double v = 0;
            // A missing mark leaves its slot blank instead of closing up the group, so a period
            // keeps the same place in each subject.
            if (!Tableau.LireValeurNote(j, c, LigneEleve, v))
                continue;
            const double f = FacteurEchelle(Tableau, j, c);
            Canevas.CouleurBrosse = cg[28 + j];
            Canevas.CouleurPinceau = cg[28 + j];
            Canevas.StyleFond = Options.HachuresGraph() ? StyleBrosse::CroixDiagonale : StyleBrosse::Plein;
            if (barres) {
                const int y1 = t + h * (j + s * k + 1);
                Canevas.Rectangle(l, y1, l + HauteurValeur(x, v, f), y1 + h);
            } else {
                // With s = 5, the second subject (k = 1) and third period (j = 2) fall in slot 8,
                // so the bar starts at l + 8 * w.
                const int x1 = l + w * (j + s * k + 1);
                Canevas.Rectangle(x1, b - 20, x1 + w, b - 20 - HauteurValeur(u, v, f));
            }
            Canevas.StyleFond = StyleBrosse::Vide;
        }
        // The bars leave the pen in the period's colour; labels and ticks need black again.
        Canevas.CouleurPinceau = Couleur(0x000000);
        const QString& libelle = libelles[std::size_t(k)];
        if (barres) {
            EcrireADroite(Canevas, l - 2, t + k * h * s + h / 2, TexteAjuste(Canevas, libelle, largeurLibelles));
            Canevas.Ligne(l, t + k * s * h, l - 5, t + k * s * h);
        } else {
            EcrireLibelleIncline(Canevas, l + k * s * w, bande, libelle, angle);
            Canevas.Ligne(l + k * s * w, b - 20, l + k * s * w, b - 10);
        }
    }

    Canevas.CouleurPinceau = Couleur(0x000000);
    Canevas.EpaisseurPinceau = 1;
    Canevas.Ligne(l, b - 20, l, t);
    // In bar mode the axis ends at 20 * x, not at the frame's edge, to agree with the rounded
    // grid: a width of 609 gives x = 30 and an axis of 600.
    Canevas.Ligne(l, b - 20, barres ? l + 20 * x : cadre.Right + w, b - 20);
    if (barres) {
        for (int i = 0; i <= 10; ++i)
            EcrireCentre(Canevas, l + 2 * i * x, b - 15, QStringLiteral("%1 ").arg(2 * i, 2));
    } else {
        EcrireEchelleNotes(Canevas, l, b - 20, u);
    }

    if (!Impression)
        return;
    EcrireTitreGraphe(Canevas, Titre, LibelleGraphe(GrapheEvolutionAnnee));
    if (!Options.AfficherLegende)
        return;
    DessinerCadreLegende(Options.PortraitGraph, GrapheEvolutionAnnee, Canevas, l);
    EcrireLegendeMoyennes(GrapheEvolutionAnnee, Canevas, XLegende(cadre.Right), false, QString(),
                          MoyenneGeneraleClasse(Tableau, p));
    EcrireLegendePeriodes(GrapheEvolutionAnnee, Canevas, XLegende(l), Couleur(0xFFFFFF), Tableau, np);
}

} // namespace qv
