/*
 * Draws three charts of a whole class on a canvas: two bar charts and a half disc split by shares.
 * The drawing functions prepare the canvas, ask for the frame of their chart, count the students,
 * draw, and return early on screen, where neither legend nor footer is wanted. Counting comes
 * before drawing because the scale or the angles depend on its totals. The canvas keeps its pen,
 * brush and font from one call to the next, so the order of the settings matters. The bar charts
 * get their printed title and legend from LegendeRepartition, while the half disc writes its own.
 */
#include "council/graphes/repartitions.h"

#include "base/constantes.h"
#include "base/fichieroptions.h"
#include "base/outils.h"
#include "council/graphes/cadregraphe.h"
#include "council/graphes/legendesgraphe.h"
#include "platform/decimal.h"
#include "printing/canevas.h"
#include "printing/pageimpression.h"
#include "tables/grilletableau.h"

#include <array>
#include <cmath>

namespace qv {

namespace {

// The printed legend of the bar charts by average and by level: the title,
// and with the legend its frame, the class average and, where the periods
// are shown, their colours. True when the legend is drawn without them, for
// the chart's own colours to follow.
bool LegendeRepartition(TCanevas& Canevas, int Code, const QString& Titre, const QString& Libelle, int Gauche,
                        int Droite, TGrilleTableau& Tableau, int Periode)
{
    EcrireTitreGraphe(Canevas, Titre, Libelle);
    if (!Options.AfficherLegende)
        return false;
    DessinerCadreLegende(Options.PortraitGraph, Code, Canevas, Gauche);
    EcrireLegendeMoyennes(Code, Canevas, XLegende(Droite), false, QString(), MoyenneGeneraleClasse(Tableau, Periode));
    // With the periods shown, the bars are coloured by period and a key to the chart's own colours
    // would match nothing drawn; true therefore goes back only without them.
    if (!Options.AfficherPeriodes)
        return true;
    EcrireLegendePeriodes(Code, Canevas, XLegende(Gauche), Options.CouleursGraphiques[28 + std::min(Periode, 9)],
                          Tableau, Periode + 1);
    return false;
}

} // namespace

int CompterMoyennes(TGrilleTableau& Tableau, int Periode, double Bas, double Haut)
{
    // The interval is open at Haut, so an average of 20 would fall outside [18, 20[; a bound of
    // 20.1 takes it in. The test is on the rounded bound, so 19.8 is widened as well.
    if (ArrondiPair(Haut) == 20)
        Haut = 20.1;
    int nombre = 0;
    for (int i = 0; i < Tableau.GetNombreLignesEleves(); ++i) {
        double v = ConvertirEnReel(Tableau.GetMoyenneEleve(Periode, i));
        // Counted as the document shows it: 9.96 shown as 10 is in [10, 12[.
        if (v != -1)
            v = ConvertirEnReel(Tableau.FormaterNote(v).trimmed());
        // A row without average stays at -1 and is left out by the lower bound alone: the bins
        // drawn below start at 0, but a Bas of -1 or less would count it.
        if (Bas <= v && v < Haut)
            ++nombre;
    }
    return nombre;
}

// Draws axes, then grid, then bars, so that the bars cover the grid lines. The base line lies at
// 0.8 times the frame's Bottom, measured from the canvas origin and not from Top; the same
// expression has to serve for axis, grid and bars.
void DessinerRepartitionMoyennes(const QSize& Image, TCanevas& Canevas, TGrilleTableau& Tableau, bool Impression)
{
    PreparerCanevasGraphe(Canevas);
    const int p = Tableau.GetPeriodeCourante();
    const TCadreGraphe cadre = CadreGraphe(Image, Impression, GrapheRepartitionMoyennes, 0.1, 0.1, 0.9, 0.9);
    const int l = cadre.Left, r = cadre.Right, t = cadre.Top, b = cadre.Bottom;
    const QString titre = Tableau.NomDossier + QStringLiteral(" - ") + Tableau.NomTableau;
    if (!Impression)
        EcrireTitreEcran(Canevas, ArrondiPair((l + r) / 2.0L), t - 35, titre);
    const int premiere = PremierePeriodeGraphe(p);
    const int nP = p - premiere + 1;
    // One row per period shown, with ten bins of two points. The maximum runs across the periods
    // so that their bars share one scale.
    std::vector<std::array<int, 10>> comptes(static_cast<std::size_t>(nP));
    int maximum = 0;
    for (int q = premiere; q <= p; ++q)
        for (int i = 0; i < 10; ++i) {
            const int n = CompterMoyennes(Tableau, q, 2 * i, 2 * i + 2);
            comptes[std::size_t(q - premiere)][std::size_t(i)] = n;
            maximum = std::max(maximum, n);
        }
    const long double f = (r - l) / 10.0L;
    // Height of one student. The 2 added leaves two steps free above the tallest bar and keeps the
    // divisor above zero when nobody is counted: with t = 100, b = 1000 and a maximum of 8, a step
    // is 700 / 10 = 70 and the tallest bar stops at 800 - 560 = 240.
    const long double rang = (0.8L * b - t) / (maximum + 2);
    const int yB = ArrondiPair(0.8L * b);
    const auto& cg = Options.CouleursGraphiques;

    Canevas.Ligne(l, t, l, yB);
    Canevas.LigneVers(r, yB);
    // The axis' title sits on the axis' top, not across it.
    EcrireCentre(Canevas, l, t - Canevas.HauteurTexte(QStringLiteral("N")), QStringLiteral("Nombre d'élèves"));
    Canevas.EcrireTexte(r, yB, QStringLiteral("Moyennes"));
    Canevas.StyleTrait = StylePinceau::Points;
    // Each count ends before its tick, which runs left of the axis.
    const int xGraduation = ArrondiPair(l - r / 150.0L);
    for (int k = 1; k <= maximum; ++k) {
        const int y = ArrondiPair(0.8L * b - k * rang);
        Canevas.Ligne(xGraduation, y, r, y);
        const QString texte = QString::number(k) + QStringLiteral("  ");
        EcrireADroite(Canevas, xGraduation, y - Canevas.HauteurTexte(texte) / 2, texte);
    }
    // The outlines and ticks that follow use the same pen, so the dots must end with the grid.
    Canevas.StyleTrait = StylePinceau::Plein;

    for (int i = 0; i < 10; ++i) {
        for (int q = premiere; q <= p; ++q) {
            const int c = comptes[std::size_t(q - premiere)][std::size_t(i)];
            if (c <= 0)
                continue;
            Canevas.CouleurPinceau = Couleur(0xFFFFFF);
            Canevas.StyleFond = StyleBrosse::Plein;
            if (Options.AfficherPeriodes) {
                Canevas.CouleurBrosse = q < 10 ? cg[28 + q] : cg[28];
                // Period colours repeat from bin to bin, so hatching the odd bins tells neighbours
                // apart. The outline then takes the bar's colour in place of white.
                if (Options.HachuresGraph() && i % 2 == 1) {
                    Canevas.StyleFond = StyleBrosse::CroixDiagonale;
                    Canevas.CouleurPinceau = Canevas.CouleurBrosse;
                }
            } else {
                Canevas.CouleurBrosse = cg[16 + i];
            }
            // The place follows the period's rank, so a bar skipped for a zero count leaves its
            // gap. With l = 100, f = 100 and two periods, the second bar of bin 3 runs from 100 +
            // 300 + 50 = 450 to 500.
            const int x1 = ArrondiPair(l + i * f) + ArrondiPair(f * (q - premiere) / nP);
            Canevas.Rectangle(x1, ArrondiPair(0.8L * b - c * rang), x1 + ArrondiPair(f / nP), yB);
        }
        Canevas.StyleFond = StyleBrosse::Vide;
        // The bars leave the pen white or in their own colour; the tick needs black again.
        Canevas.CouleurPinceau = Couleur(0x000000);
        const int xi = ArrondiPair(l + i * f);
        Canevas.Ligne(xi, yB, xi, ArrondiPair(0.82L * b));
        // The last label closes its bracket, [18, 20], as CompterMoyennes counts a 20 there.
        const QString libelle = QStringLiteral("[%1, %2").arg(2 * i).arg(2 * i + 2) + (i == 9 ? u']' : u'[');
        EcrireCentre(Canevas, ArrondiPair(l + i * f + f / 2), ArrondiPair(0.82L * b), libelle);
    }

    if (!Impression)
        return;
    // The result is not needed: the labels under the axis already name the bins.
    LegendeRepartition(Canevas, GrapheRepartitionMoyennes, titre, QStringLiteral("Répartition des moyennes"), l, r,
                       Tableau, p);
}

// Takes the level counts from the table instead of going through the student rows, once to find
// the largest and once to draw.
void DessinerRepartitionNiveaux(const QSize& Image, TCanevas& Canevas, const QString& Titre, bool Impression,
                                TGrilleTableau& Tableau)
{
    PreparerCanevasGraphe(Canevas);
    const int p = Tableau.GetPeriodeCourante();
    const TCadreGraphe cadre = CadreGraphe(Image, Impression, GrapheRepartitionNiveaux, 0.2, 0.1, 0.8, 0.8);
    const int l = cadre.Left, r = cadre.Right, t = cadre.Top, b = cadre.Bottom;
    if (!Impression)
        EcrireTitreEcran(Canevas, ArrondiPair((l + r) / 2.0L), t - 35, Titre);
    const int moyenne = Options.NombreMaxColonnes + 1;
    const int premiere = PremierePeriodeGraphe(p);
    const int nP = p - premiere + 1;
    int maximum = 0;
    for (int q = premiere; q <= p; ++q)
        for (int i = 0; i < 6; ++i)
            maximum = std::max(maximum, ConvertirEnEntier(Tableau.GetEffectifNiveau(q, moyenne, i)));
    // Whole units per student, after keeping 50 for the letters under the bars. No student at all
    // gives 0 instead of a division by zero. With b - t = 650 and a maximum of 14, u is 600 / 14 =
    // 42.
    const int u = maximum > 0 ? (b - t - 50) / maximum : 0;
    const int yB = b - 50;
    const long double g = r - l;
    const auto& cg = Options.CouleursGraphiques;
    for (int i = 0; i < 6; ++i) {
        const int groupe = ArrondiPair(g * i / 6) + l;
        for (int q = premiere; q <= p; ++q) {
            const int c = ConvertirEnEntier(Tableau.GetEffectifNiveau(q, moyenne, i));
            // A level has a sixth of the width and its bars fill half of that, the rest being the
            // gap to the next level. With g = 600 and two periods, groups start 100 apart and hold
            // two bars of 25.
            const int x1 = groupe + ArrondiPair(g * (q - premiere) / (12 * nP));
            const int x2 = x1 + ArrondiPair(g / (12 * nP));
            Canevas.StyleFond = StyleBrosse::Plein;
            // The index stops at 9 as in LegendeRepartition, so bars and legend agree on the
            // colour of a late period.
            Canevas.CouleurBrosse = Options.AfficherPeriodes ? cg[28 + std::min(q, 9)] : cg[10 + i];
            Canevas.Rectangle(x1, yB - c * u, x2, yB);
            // A zero count gives a rectangle without height; the line keeps its place visible
            // under the 0.
            if (c == 0)
                Canevas.Ligne(x1, yB, x2, yB);
            Canevas.StyleFond = StyleBrosse::Vide;
            EcrireCentre(Canevas, (x1 + x2) / 2, yB - c * u - (Impression ? 100 : 20), QString::number(c));
        }
        // Centres the letter on the bars, not on the whole sixth: for a group at 200 with g = 600,
        // that is 225.
        EcrireCentre(Canevas, (2 * groupe + ArrondiPair(g / 12)) / 2, b - 40, LettresNiveaux[i]);
    }

    if (!Impression)
        return;
    // The call writes title and legend first; the key to the level colours follows only if it
    // returns true.
    if (LegendeRepartition(Canevas, GrapheRepartitionNiveaux, Titre, LibelleGraphe(GrapheRepartitionNiveaux), l, r,
                           Tableau, p))
        EcrireLegendeNiveaux(Canevas, XLegende(l), Tableau, 2);
}

void DessinerRepartitionLivrets(const QSize& Image, TCanevas& Canevas, const QString& Titre, bool Impression,
                                TGrilleTableau& Tableau)
{
    PreparerCanevasGraphe(Canevas);
    const int p = Tableau.GetPeriodeCourante();
    const TCadreGraphe cadre = CadreGraphe(Image, Impression, GrapheRepartitionLivrets, 0.2, 0.2, 0.8, 0.8);
    const int l = cadre.Left, r = cadre.Right, t = cadre.Top, b = cadre.Bottom;
    // Every student row counts, however many the table holds.
    std::array<int, 3> k{};
    for (int i = 0; i < Tableau.GetNombreLignesEleves(); ++i) {
        const double v = ConvertirEnReel(Tableau.GetMoyenneEleve(p, i));
        if (v <= -1)
            continue;
        // The lower bound belongs to the band: 7.9 goes to the first, 8 to the second, 12 to the
        // third. Rows without average were passed over, so the shares are of the students who have
        // one.
        ++k[v < 8 ? 0 : v < 12 ? 1 : 2];
    }
    const int n = k[0] + k[1] + k[2];

    if (Impression) {
        Canevas.SetTaillePolice(12);
        Canevas.SetGras(true);
        EcrireCentre(Canevas, (l + r) / 2, 0, Titre);
        Canevas.SetTaillePolice(10);
        Canevas.SetGras(false);
        EcrireCentre(Canevas, (l + r) / 2, 2 * Canevas.HauteurTexte(QStringLiteral("L")),
                     LibelleGraphe(GrapheRepartitionLivrets));
    } else {
        EcrireTitreEcran(Canevas, ArrondiPair((l + r) / 2.0L), t - 70, Titre);
    }

    if (n > 0) {
        // Centre and half axes of the full ellipse; the sectors use its upper half, so cy is the
        // flat base of the half disc.
        const long double cx = (l + r) / 2.0L, cy = (t + b) / 2.0L;
        const long double a = (r - l) / 2.0L, bb = (b - t) / 2.0L;
        const auto& cg = Options.CouleursGraphiques;
        static const std::array<QString, 3> libelles = {QStringLiteral("[0,8[ :"), QStringLiteral("[8,12[ :"),
                                                        QStringLiteral("[12,20[ :")};
        QPoint precedent(r, ArrondiPair(cy));
        long double cumul = 0, anglePrecedent = 0;
        for (int bande = 0; bande < 3; ++bande) {
            cumul += k[std::size_t(bande)];
            // Angles come from the running total, so sectors meet without gaps and the last ends
            // at M_PI, the left end. Counts of 5, 10 and 5 give a quarter, three quarters and the
            // whole of M_PI. The sine is subtracted because y grows downwards.
            const long double theta = M_PI * cumul / n;
            const QPoint fin(ArrondiPair(cx + a * std::cos(theta)), ArrondiPair(cy - bb * std::sin(theta)));
            Canevas.StyleFond = StyleBrosse::Plein;
            Canevas.CouleurBrosse = cg[7 + bande];
            // An empty band starts and ends at the same point, so it has no sector, but its label
            // and share are still written.
            if (k[std::size_t(bande)] > 0)
                Canevas.Secteur(l, t, r, b, precedent.x(), precedent.y(), fin.x(), fin.y());
            precedent = fin;
            const QString pourcentage =
                FormaterDecimalVirgule(100.0 * k[std::size_t(bande)] / n, 2, 5) + QStringLiteral(" %");
            // The label sits at the middle angle of its band, so the previous angle must be read
            // before it is replaced.
            const long double milieu = (anglePrecedent + theta) / 2;
            anglePrecedent = theta;
            const long double lx = cx + a * std::cos(milieu), ly = cy - bb * std::sin(milieu);
            Canevas.StyleFond = StyleBrosse::Vide;
            Canevas.SetGras(false);
            const QString& libelle = libelles[std::size_t(bande)];
            const bool gauche = cx >= lx;
            const int x = gauche ? ArrondiPair(lx) - 20 - Canevas.LargeurTexte(libelle) : ArrondiPair(lx) + 20;
            // The two lines go up together as far as the percentage needs to
            // stay off the disc: its lower corner nearest the centre,
            // outside the ellipse, keeps all of it outside.
            const int hauteur = Canevas.HauteurTexte(pourcentage);
            const long double coinX = gauche ? x + Canevas.LargeurTexte(pourcentage) : x;
            const auto dedans = [&](long double Y) {
                const long double u = (coinX - cx) / (a + 2), v = (Y - cy) / (bb + 2);
                return u * u + v * v < 1;
            };
            int monte = 0;
            // The limit of 2 * bb ensures that the climb ends.
            while (dedans(ArrondiPair(ly) - 15 + hauteur - monte) && monte < 2 * bb)
                monte += 2;
            Canevas.EcrireTexte(x, ArrondiPair(ly) - (Impression ? 90 : 35) - monte, libelle);
            Canevas.EcrireTexte(x, ArrondiPair(ly) - 15 - monte, pourcentage);
        }
    }

    if (!Impression)
        return;
    if (Options.AfficherLegende) {
        DessinerCadreLegende(Options.PortraitGraph, GrapheRepartitionLivrets, Canevas, l);
        // Size and weight come before x, since the portrait position measures a text in the
        // current font.
        Canevas.SetTaillePolice(8);
        Canevas.SetGras(true);
        const int x = Options.PortraitGraph
                          ? XFraction(0.09) + Canevas.LargeurTexte(QStringLiteral("Moyenne générale "))
                          : XFraction(0.07);
        EcrireLegendeMoyennes(GrapheRepartitionLivrets, Canevas, x, false, QString(),
                              MoyenneGeneraleClasse(Tableau, p));
    }
    // This chart has no title block: its own footer, under the chart. The
    // date keeps to the page's right edge: Left + Right, which is that edge
    // for the boxes from 0.1 to 0.9 and 0.2 to 0.8 of the width, lies beyond
    // it for the landscape box of the legend.
    EcrirePiedGraphe(Canevas, (l + r) / 2, XG(LargeurImprimable), YFraction(Options.PortraitGraph ? 0.99 : 0.95));
}

} // namespace qv
