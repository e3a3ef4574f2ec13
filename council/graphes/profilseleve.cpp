/*
 * Draws three charts of one student for the document's current period: the student's bars beside
 * the class averages, the student's lines over the range from lowest to highest mark, and a grid
 * of small level histograms. The first two fix their layout in PreparerProfil before drawing,
 * since the labels can change the box and with it the scale. All three pass through
 * OuvrirDessinProfil, which ends the chart when there is no column to show, then draw the subjects
 * in the order of ColonnesGraphe. LegendeCommuneProfil comes last and tells the caller whether to
 * add its own colour keys.
 */
#include "council/graphes/profilseleve.h"

#include "base/fichieroptions.h"
#include "base/fichiersoutils.h"
#include "base/outils.h"
#include "council/graphes/cadregraphe.h"
#include "council/graphes/legendesgraphe.h"
#include "printing/canevas.h"
#include "printing/pageimpression.h"
#include "tables/grilletableau.h"

#include <vector>

namespace qv {

namespace {

// The layout the profile and the compared profile share: three column
// units per subject, the second and third (the first and second in the
// compared profile) holding its bars.
struct MiseEnPageProfil {
    // The chart's box after the label band has been placed, not the one first computed from the
    // image.
    TCadreGraphe Cadre;
    int Unite = 0;    // pixels per mark
    int Axe = 0;      // y of the mark 0
    // Width of one column unit, a third of a subject's share; stays 0 when there is no subject.
    int Colonne = 0;  // w
    int Angle = 0;    // of the labels, tenths of a degree
    // Set only when there is at least one label.
    TBandeLibelles Bande;
};

// The labels of the counting columns under the chart.
std::vector<QString> LibellesProfil(TGrilleTableau& Tableau, int Periode, const std::vector<int>& Colonnes,
                                    const QString& Blancs, bool AvecSousTitre)
{
    std::vector<QString> libelles;
    // One label per column in the same order, so that index k names the same subject in both
    // vectors.
    for (const int c : Colonnes)
        libelles.push_back(Blancs + LibelleColonneGraphe(Tableau, Periode, c, AvecSousTitre));
    return libelles;
}

// The box, raised where the labels need room under it, then the scale.
MiseEnPageProfil PreparerProfil(const QSize& Image, bool Impression, int Code, const TCanevas& Canevas,
                                const std::vector<QString>& Libelles)
{
    MiseEnPageProfil m;
    m.Cadre = CadreGraphe(Image, Impression, Code, 0.1, 0.1, 0.9, 0.9);
    const int n = int(Libelles.size());
    // Also keeps the division by 3 * n away from zero. With a box 900 wide and 10 subjects, a unit
    // is 900 / 30 = 30 pixels.
    if (n > 0) {
        m.Colonne = ArrondiPair(static_cast<long double>(m.Cadre.Right - m.Cadre.Left) / (3 * n));
        m.Angle = CalculerAngle(m.Colonne, Impression ? 200 : 40);
        m.Bande = PlacerBandeLibelles(m.Cadre, Image, Impression, Canevas, Libelles, m.Angle);
    }
    // Computed after the band, as the box may have been raised. The 20 pixels taken off are those
    // left under the axis: in a box 420 high a mark is (420 - 20) / 20 = 20 pixels, the axis is
    // 400 below the top and the mark 20 falls exactly on the top edge.
    m.Unite = ArrondiPair((m.Cadre.Bottom - m.Cadre.Top - 20) / 20.0L);
    m.Axe = m.Cadre.Bottom - 20;
    return m;
}

// The twenty lines of the marks, the mark 10 in solid red.
void GrilleProfil(TCanevas& Canevas, const MiseEnPageProfil& m, TColor CouleurPointillee)
{
    Canevas.EpaisseurPinceau = 1;
    for (int i = 1; i <= 20; ++i) {
        const bool dix = i == 10;
        Canevas.CouleurPinceau = dix ? Couleur(0x0000FF) : CouleurPointillee;
        Canevas.StyleTrait = dix ? StylePinceau::Plein : StylePinceau::Points;
        const int y = m.Axe - i * m.Unite;
        // Runs one unit past the box, as the horizontal axis does, because the tick after the last
        // subject falls half a unit beyond its last bar.
        Canevas.Ligne(m.Cadre.Left, y, m.Cadre.Right + m.Colonne, y);
    }
    Canevas.StyleTrait = StylePinceau::Plein;
    Canevas.CouleurPinceau = Couleur(0x000000);
}

void AxesProfil(TCanevas& Canevas, const MiseEnPageProfil& m)
{
    Canevas.CouleurPinceau = Couleur(0x000000);
    Canevas.StyleTrait = StylePinceau::Plein;
    Canevas.EpaisseurPinceau = 1;
    Canevas.Ligne(m.Cadre.Left, m.Axe, m.Cadre.Left, m.Cadre.Top);
    Canevas.Ligne(m.Cadre.Left, m.Axe, m.Cadre.Right + m.Colonne, m.Axe);
    EcrireEchelleNotes(Canevas, m.Cadre.Left, m.Axe, m.Unite);
}


// Leaves the pen white and the brush empty: a caller has to set the pen colour again before
// drawing a line, while text written next gets no filled background.
void BarreProfil(TCanevas& Canevas, TColor Couleur, int X1, int Y1, int X2, int Y2)
{
    Canevas.StyleFond = StyleBrosse::Plein;
    Canevas.CouleurBrosse = Couleur;
    // Qualified because the parameter Couleur hides the function of the same name.
    Canevas.CouleurPinceau = qv::Couleur(0xFFFFFF);
    Canevas.StyleTrait = StylePinceau::Plein;
    Canevas.EpaisseurPinceau = 1;
    Canevas.Rectangle(X1, Y1, X2, Y2);
    Canevas.StyleFond = StyleBrosse::Vide;
}

// What every profile writes before its bars: "no marks" in place of the
// chart when there are none (false then), else the screen title.
bool OuvrirDessinProfil(TCanevas& Canevas, const TCadreGraphe& Cadre, bool SansNotes, bool Impression,
                        const QString& Titre)
{
    if (SansNotes) {
        EcrireSansNotes(Canevas, Cadre);
        return false;
    }
    // Screen only: a printed chart gets its title from LegendeCommuneProfil.
    if (!Impression)
        EcrireTitreEcran(Canevas, ArrondiPair((Cadre.Left + Cadre.Right) / 2.0L), Cadre.Top - 35, Titre);
    return true;
}

// What every printed profile writes after its bars: the title, and with the
// legend its frame and the two averages; true when the caller's colour
// legend follows.
bool LegendeCommuneProfil(TCanevas& Canevas, int Code, const TCadreGraphe& Cadre, bool Impression,
                          TGrilleTableau& Tableau, int Periode, int LigneEleve, const QString& Titre)
{
    if (!Impression)
        return false;
    EcrireTitreGraphe(Canevas, Titre, LibelleGraphe(Code));
    // Tested after the title, so that a print without legend still carries its title and footer.
    if (!Options.AfficherLegende)
        return false;
    DessinerCadreLegende(Options.PortraitGraph, Code, Canevas, Cadre.Left);
    // Anchored on the right edge of the box while the callers put their colour keys on the left,
    // so in portrait the two blocks stand side by side. In landscape XLegende ignores the edge and
    // both share one x.
    EcrireLegendeMoyennes(Code, Canevas, XLegende(Cadre.Right), true, MoyenneGeneraleEleve(Tableau, Periode, LigneEleve),
                          MoyenneGeneraleClasse(Tableau, Periode));
    return true;
}

} // namespace

void DessinerProfilEleve(const QSize& Image, TCanevas& Canevas, int LigneEleve, bool Impression,
                         TGrilleTableau& Tableau, const QString& Titre)
{
    PreparerCanevasGraphe(Canevas);
    const int p = Tableau.GetPeriodeCourante();
    const std::vector<int> colonnes = ColonnesGraphe(Tableau, p, LigneEleve);
    const std::vector<QString> libelles = LibellesProfil(Tableau, p, colonnes, QStringLiteral(" "), true);
    const MiseEnPageProfil m = PreparerProfil(Image, Impression, GrapheProfilEleve, Canevas, libelles);
    const auto& cg = Options.CouleursGraphiques;
    if (!OuvrirDessinProfil(Canevas, m.Cadre, colonnes.empty(), Impression, Titre))
        return;
    GrilleProfil(Canevas, m, Couleur(0x000000));
    const int l = m.Cadre.Left, w = m.Colonne, y0 = m.Axe;
    // Each subject takes three units: an empty one, the student's bar and the class's bar. With l
    // = 100, w = 30 and k = 1, the student's bar runs from 220 to 250, the class's from 250 to
    // 280, and the closing tick stands at 295.
    for (int k = 0; k < int(colonnes.size()); ++k) {
        const int c = colonnes[k];
        // One factor for both values of the subject, so that the two bars can be compared in
        // height.
        const double f = FacteurEchelle(Tableau, p, c);
        // Starts at 0, so a read that leaves v alone gives a bar for the value 0.
        double v = 0;
        Tableau.LireValeurNote(p, c, LigneEleve, v);
        const double a = ConvertirEnReel(Tableau.GetMoyenneColonne(p, c));
        BarreProfil(Canevas, cg[0], l + w + 3 * k * w, y0, l + 2 * w + 3 * k * w, y0 - HauteurValeur(m.Unite, v, f));
        BarreProfil(Canevas, cg[1], l + 2 * w + 3 * k * w, y0, l + 3 * w + 3 * k * w,
                    y0 - HauteurValeur(m.Unite, a, f));
        // BarreProfil left the pen white, and the tick below would not show.
        Canevas.CouleurPinceau = Couleur(0x000000);
        EcrireLibelleIncline(Canevas, l + w * (3 * k + 1), m.Bande, libelles[std::size_t(k)], m.Angle);
        // In the middle of the empty unit after the class's bar, which separates this subject from
        // the next.
        const int x = l + 3 * w * (k + 1) + w / 2;
        Canevas.Ligne(x, y0, x, y0 + 10);
    }
    // Drawn after the bars, whose white outline runs along the line of the mark 0 and would cover
    // the axis.
    AxesProfil(Canevas, m);
    if (!LegendeCommuneProfil(Canevas, GrapheProfilEleve, m.Cadre, Impression, Tableau, p, LigneEleve, Titre))
        return;
    // The class colour comes first here, the reverse of the order of the bars; the marks colour is
    // not used in mode 1.
    EcrireLegendeCouleurs(Canevas, XLegende(m.Cadre.Left), cg[1], cg[0], 0, 1);
}

// For each subject, draws the bar from lowest to highest mark, then over it a flat segment per
// period for the student and one for the class average. Sloping lines join each segment to that of
// the previous subject, which is why the values and the factor of the previous subject are kept
// from one turn to the next.
void DessinerProfilCompare(const QSize& Image, TCanevas& Canevas, int LigneEleve, bool Impression,
                           TGrilleTableau& Tableau, const QString& Titre)
{
    PreparerCanevasGraphe(Canevas);
    const int p = Tableau.GetPeriodeCourante();
    const std::vector<int> colonnes = ColonnesGraphe(Tableau, p, LigneEleve);
    const std::vector<QString> libelles = LibellesProfil(Tableau, p, colonnes, QStringLiteral("  "), false);
    const MiseEnPageProfil m = PreparerProfil(Image, Impression, GrapheProfilCompare, Canevas, libelles);
    const auto& cg = Options.CouleursGraphiques;
    if (!OuvrirDessinProfil(Canevas, m.Cadre, colonnes.empty(), Impression, Titre))
        return;
    GrilleProfil(Canevas, m, Couleur(0xC0C0C0));
    const int premiere = PremierePeriodeGraphe(p);
    const int l = m.Cadre.Left, w = m.Colonne, y0 = m.Axe, u = m.Unite;
    // Per period the previous subject's mark, carried over where a mark is
    // missing; the scale factor and the class average of the previous subject.
    std::vector<double> precedente(std::size_t(p + 1), 0.0);
    // Read only from the second subject on, so these starting values never reach the drawing.
    double facteurPrecedent = 1, moyennePrecedente = 0;
    for (int k = 0; k < int(colonnes.size()); ++k) {
        const int c = colonnes[k];
        const double f = FacteurEchelle(Tableau, p, c);
        BarreProfil(Canevas, cg[4], l + w + 3 * k * w,
                    y0 - HauteurValeur(u, ConvertirEnReel(Tableau.GetNoteMin(p, c)), f), l + 2 * w + 3 * k * w,
                    y0 - HauteurValeur(u, ConvertirEnReel(Tableau.GetNoteMax(p, c)), f));
        // Ends with the current period, whose line is thus drawn over the earlier ones. The vector
        // is indexed by the period itself, hence its p + 1 entries.
        for (int q = premiere; q <= p; ++q) {
            double v = 0;
            const bool note = Tableau.LireValeurNote(q, c, LigneEleve, v);
            // A thin broken line marks a value carried over from the previous subject, a thick
            // solid one a real mark; the sloping line leading to the subject takes the same style.
            Canevas.CouleurPinceau = CouleurPeriode(q, p, cg[5]);
            Canevas.EpaisseurPinceau = note ? 2 : 1;
            Canevas.StyleTrait = note ? StylePinceau::Plein : StylePinceau::TiretPointPoint;
            // On the first subject nothing has been carried yet, so a missing mark is drawn as 0.
            if (!note)
                v = precedente[std::size_t(q)];
            const int y = y0 - HauteurValeur(u, v, f);
            // The start uses the previous subject's factor and the end this one's, so both ends
            // meet the flat segments drawn there. With l = 100, w = 30 and k = 1 the slope goes
            // from x = 160 to 220 and the flat part from 220 to 250.
            if (k > 0)
                Canevas.Ligne(l + w * (3 * k - 1), y0 - HauteurValeur(u, precedente[std::size_t(q)], facteurPrecedent),
                              l + w * (3 * k + 1), y);
            // Stored only after the sloping line, which still needs the old value.
            precedente[std::size_t(q)] = v;
            Canevas.Ligne(l + w * (3 * k + 1), y, l + w * (3 * k + 2), y);
        }
        // The class average follows the same path as a period's line, and comes after them so that
        // it stays visible on top.
        const double a = ConvertirEnReel(Tableau.GetMoyenneColonne(p, c));
        const int ya = y0 - HauteurValeur(u, a, f);
        Canevas.CouleurPinceau = cg[6];
        Canevas.StyleTrait = StylePinceau::Plein;
        if (k > 0)
            Canevas.Ligne(l + w * (3 * k - 1), y0 - HauteurValeur(u, moyennePrecedente, facteurPrecedent),
                          l + w * (3 * k + 1), ya);
        Canevas.Ligne(l + w + 3 * k * w, ya, l + 2 * w + 3 * k * w, ya);
        moyennePrecedente = a;
        facteurPrecedent = f;
        Canevas.CouleurPinceau = Couleur(0x000000);
        Canevas.EpaisseurPinceau = 1;
        // Centred on the unit before the bar, half a unit to its left.
        EcrireLibelleIncline(Canevas, l + 3 * k * w + w / 2, m.Bande, libelles[std::size_t(k)], m.Angle);
    }
    AxesProfil(Canevas, m);
    if (!LegendeCommuneProfil(Canevas, GrapheProfilCompare, m.Cadre, Impression, Tableau, p, LigneEleve, Titre))
        return;
    // With a key per period the student needs none of its own, as the current period's key takes
    // the same colour cg[5]. Mode 3 therefore writes two keys, the number EcrireLegendePeriodes
    // leaves room for.
    if (Options.AfficherPeriodes) {
        EcrireLegendeCouleurs(Canevas, XLegende(m.Cadre.Left), cg[6], 0, cg[4], 3);
        EcrireLegendePeriodes(GrapheProfilCompare, Canevas, XLegende(m.Cadre.Left), cg[5], Tableau, p + 1);
    } else {
        EcrireLegendeCouleurs(Canevas, XLegende(m.Cadre.Left), cg[6], cg[5], cg[4], 2);
    }
}

void DessinerProfilDetaille(const QSize& Image, TCanevas& Canevas, int LigneEleve, bool Impression,
                            TGrilleTableau& Tableau, const QString& Titre)
{
    PreparerCanevasGraphe(Canevas);
    const int p = Tableau.GetPeriodeCourante();
    const TCadreGraphe cadre = CadreGraphe(Image, Impression, GrapheProfilDetaille, 0.1, 0.1, 0.9, 0.9);
    const std::vector<int> colonnes = ColonnesGraphe(Tableau, p, LigneEleve, true);
    const auto& cg = Options.CouleursGraphiques;
    if (!OuvrirDessinProfil(Canevas, cadre, colonnes.empty(), Impression, Titre))
        return;
    // A grid of six cells per row, each a quarter of the box high, with u pixels per student so
    // that twenty students fit the height. With a box of 900 by 600, s = 150, h = 150 and u = 7;
    // column k = 8 falls in the third cell of the second row, at Left + 300 and Top + 150.
    const int s = (cadre.Right - cadre.Left) / 6;
    const int h = (cadre.Bottom - cadre.Top) / 4;
    const int u = h / 20;
    for (int k = 0; k < int(colonnes.size()); ++k) {
        const int c = colonnes[k];
        const int x0 = cadre.Left + (k % 6) * s;
        const int y0 = cadre.Top + (k / 6) * h;
        QString g = Tableau.GetNote(p, c, LigneEleve);
        // The leading star would keep the text from being read as a number: "*12" counts as 12.
        if (g.startsWith(QLatin1Char('*')))
            g.remove(0, 1);
        const double valeur = ConvertirEnReel(g);
        // -1 stands for a mark that is no number; it equals no i of the loop below, so no bar is
        // highlighted.
        const int niveau = valeur == -1 ? -1 : Tableau.CalculerNiveau(Tableau.GetCoefficient(p, c), Tableau.Seuils, valeur);
        for (int i = 0; i < 6; ++i) {
            // A count that is no number draws no bar.
            const int n = std::max(0, ArrondiPair(ConvertirEnReel(Tableau.GetEffectifNiveau(p, c, i))));
            // Six bars on seven shares of the cell, the last share being the gap before the next
            // cell. With s = 140 the bars are 20 wide and end at 120. The right edge of a bar uses
            // the same formula as the left edge of the next, so rounding opens no gap between
            // them.
            const int x1 = x0 + ArrondiPair(static_cast<long double>(i) * s / 7);
            const int x2 = x0 + ArrondiPair(static_cast<long double>(i + 1) * s / 7);
            BarreProfil(Canevas, i == niveau ? cg[26] : cg[27], x1, y0 + h, x2, y0 + h - n * u);
            // Redraws the base in black over the bar's white outline, which also shows the place
            // of a level without students.
            Canevas.CouleurPinceau = Couleur(0x000000);
            Canevas.Ligne(x1, y0 + h, x2, y0 + h);
        }
        // With no level to highlight, the mark's own text is written over the bars. Bold is set
        // before measuring, since the width places the text: it ends about the middle of the cell,
        // so with s = 150 and a width of 40 it starts at x0 + 35.
        if (niveau == -1) {
            Canevas.SetGras(true);
            const int largeur = Canevas.LargeurTexte(g);
            const QRect zone(x0 + s / 2 - largeur, y0 + h - 7 * u, largeur + 2, Canevas.HauteurTexte(g) + 2);
            Canevas.EcrireTexteDans(zone, zone.left(), zone.top(), g);
            Canevas.SetGras(false);
        }
        // Within its cell, shortened rather than run into the next label.
        const int ecart = Impression ? XG(20) - XG(0) : 5;
        const QString libelle = TexteAjuste(Canevas, LibelleColonneGraphe(Tableau, p, c, true), s - ecart - 1);
        // On screen the text goes into a rectangle s - 5 wide and 20 high; the corners of a QRect
        // built from two points both belong to it, hence each - 1.
        if (Impression)
            Canevas.EcrireTexte(x0, y0 + h + u + 10, libelle);
        else
            Canevas.EcrireTexteDans(QRect(QPoint(x0, y0 + h + u), QPoint(x0 + s - 5 - 1, y0 + h + u + 20 - 1)), x0,
                                    y0 + h + u, libelle);
    }
    if (!LegendeCommuneProfil(Canevas, GrapheProfilDetaille, cadre, Impression, Tableau, p, LigneEleve, Titre))
        return;
    // The class key takes the colour of the ordinary bars, the student's key that of the
    // highlighted level.
    EcrireLegendeCouleurs(Canevas, XLegende(cadre.Left), cg[27], cg[26], 0, 1);
    // Comes under the two keys just written, for which mode 0 keeps room.
    EcrireLegendeNiveaux(Canevas, XLegende(cadre.Left), Tableau, 0);
}

} // namespace qv
