#include "council/graphes/diagrammeetoile.h"

#include "base/fichieroptions.h"
#include "base/outils.h"
#include "council/graphes/cadregraphe.h"
#include "council/graphes/legendesgraphe.h"
#include "printing/canevas.h"
#include "printing/pageimpression.h"
#include "tables/grilletableau.h"

#include <QPoint>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qv {

namespace {

// A polygon being drawn axis by axis: where it started and where it is.
struct TraceEtoile {
    bool Commence = false;
    QPoint Premier;
    QPoint Precedent;
};

void CarreEtoile(TCanevas& Canevas, const QPoint& P)
{
    Canevas.Rectangle(P.x() - 4, P.y() - 4, P.x() + 4, P.y() + 4);
}

void LosangeEtoile(TCanevas& Canevas, const QPoint& C)
{
    Canevas.DeplacerVers(C.x() - 4, C.y());
    Canevas.LigneVers(C.x(), C.y() - 4);
    Canevas.LigneVers(C.x() + 4, C.y());
    Canevas.LigneVers(C.x(), C.y() + 4);
    Canevas.LigneVers(C.x() - 4, C.y());
}

// The area the subjects' names must stay in: the image below the title's
// band (BasTitre, the band's foot; the name of an upright axis would stand
// on the title of a star of many subjects), or the printable page outside
// the legend frame and above the footer.
QRect ZoneNomsEtoile(const QSize& Image, bool Impression, const TCanevas& Canevas, int BasTitre)
{
    if (!Impression)
        return QRect(QPoint(0, std::max(0, BasTitre)), QPoint(Image.width() - 1, Image.height() - 1));
    const bool paysageLegende = !Options.PortraitGraph && Options.AfficherLegende;
    const int gauche = paysageLegende ? XFraction(0.2) : XG(0);
    const int bas = Options.PortraitGraph && Options.AfficherLegende
                        ? BasLibellesSurLegende(Canevas)
                        : YG(HauteurImprimable) - 2 * Canevas.HauteurTexte(QStringLiteral("L"));
    return QRect(QPoint(gauche, YFraction(0.1)), QPoint(XG(LargeurImprimable) - 1, bas - 1));
}

// The box of the name of the axis from the centre C to its end E. The name
// stands past the axis end on the side the axis points to, clear of it and
// of the tick of the mark 20, so the axis runs into no letter: off the
// corner of a slanting axis, centred above or below an upright one, and
// under the end of a level one as the scale's "20" stands over it. Written
// at the axis end itself (left-aligned right of the centre, right-aligned
// left of it), a name sat on its own axis wherever the axis rose towards it.
QRect BoiteNomEtoile(const TCanevas& Canevas, const QString& Nom, const QPoint& C, const QPoint& E)
{
    const int l = Canevas.LargeurTexte(Nom);
    const int h = Canevas.HauteurTexte(QStringLiteral("L"));
    const int ecart = EcartLibelle(Canevas);
    const int gauche = E.x() > C.x() ? E.x() + ecart : E.x() < C.x() ? E.x() - ecart - l : E.x() - l / 2;
    const int haut = E.y() < C.y() ? E.y() - ecart - h : E.y() > C.y() ? E.y() + ecart : E.y();
    return QRect(gauche, haut, l, h);
}

QPoint BoutAxeEtoile(int Cx, int Cy, double Theta, double Rayon)
{
    return QPoint(Cx + ArrondiPair(std::cos(Theta) * Rayon), Cy - ArrondiPair(std::sin(Theta) * Rayon));
}

// Whether every name, placed at its axis end for a unit of G pixels a
// mark, lies in Zone.
bool NomsEtoileDansZone(const TCanevas& Canevas, const std::vector<QString>& Noms, int Cx, int Cy, int G,
                        const QRect& Zone)
{
    const int n = int(Noms.size());
    for (int j = 0; j < n; ++j) {
        const QPoint e = BoutAxeEtoile(Cx, Cy, 2 * M_PI * j / n, 20 * G);
        if (!Zone.contains(BoiteNomEtoile(Canevas, Noms[std::size_t(j)], QPoint(Cx, Cy), e)))
            return false;
    }
    return true;
}

} // namespace

void DessinerDiagrammeEtoile(const QSize& Image, TCanevas& Canevas, int LigneEleve, bool Impression,
                             TGrilleTableau& Tableau, const QString& Titre)
{
    PreparerCanevasGraphe(Canevas);
    Canevas.EpaisseurPinceau = 2;
    const int p = Tableau.GetPeriodeCourante();
    const TCadreGraphe cadre = CadreGraphe(Image, Impression, GrapheDiagrammeEtoile, 0.1, 0.1, 0.9, 0.9);
    const int cx = (cadre.Left + cadre.Right) / 2;
    const int cy = (cadre.Top + cadre.Bottom) / 2;
    int g = ArrondiPair((cadre.Bottom - cy) / 20.0L);
    const std::vector<int> colonnes = ColonnesGraphe(Tableau, p, LigneEleve);
    if (colonnes.empty()) {
        EcrireSansNotes(Canevas, cadre);
        return;
    }
    // A smaller star where the names at the axis ends would leave the image
    // or the page, down to half its size.
    std::vector<QString> noms;
    for (const int c : colonnes)
        noms.push_back(Tableau.GetTitreColonne(p, c, false));
    int basTitre = 0;
    if (!Impression && !Titre.isEmpty()) {
        Canevas.SetGras(true);
        basTitre = cadre.Top - 35 + Canevas.HauteurTexte(Titre) + EcartLibelle(Canevas);
        Canevas.SetGras(false);
    }
    const QRect zoneNoms = ZoneNomsEtoile(Image, Impression, Canevas, basTitre);
    for (const int entier = g; g > entier / 2 && !NomsEtoileDansZone(Canevas, noms, cx, cy, g, zoneNoms);)
        --g;
    if (!Impression)
        EcrireTitreEcran(Canevas, cx, cadre.Top - 35, Titre);
    const auto& cg = Options.CouleursGraphiques;

    const int r = Options.RayonDisque() * g;
    Canevas.StyleFond = StyleBrosse::Plein;
    Canevas.CouleurBrosse = cg[38];
    Canevas.CouleurPinceau = cg[38];
    Canevas.Ellipse(cx - r, cy - r, cx + r, cy + r);
    Canevas.StyleFond = StyleBrosse::Vide;
    Canevas.CouleurPinceau = Couleur(0x000000);

    const auto point = [&](double Angle, double Rayon) { return BoutAxeEtoile(cx, cy, Angle, Rayon); };
    const int premiere = PremierePeriodeGraphe(p);
    std::vector<TraceEtoile> periodes(static_cast<std::size_t>(p + 1));
    TraceEtoile classe;
    const int n = int(colonnes.size());
    double theta = 0;
    for (int j = 0; j < n; ++j) {
        const int c = colonnes[j];
        // Marks on another scale than 20 are brought to it, as the profiles
        // do: a mark out of 40 stays within the ring of 20.
        const double a = ConvertirEnReel(Tableau.GetMoyenneColonne(p, c)) / FacteurEchelle(Tableau, p, c);
        Canevas.CouleurPinceau = Couleur(0x000000);
        Canevas.StyleTrait = StylePinceau::Plein;
        Canevas.EpaisseurPinceau = Impression ? 5 : 1;
        for (int i = 1; i <= 10; ++i) {
            const QPoint t = point(theta, 2 * i * g);
            Canevas.Ellipse(t.x() - 2, t.y() - 2, t.x() + 2, t.y() + 2);
        }
        Canevas.EpaisseurPinceau = 1;
        const QPoint e = point(theta, 20 * g);
        for (int q = premiere; q <= p; ++q) {
            double v = 0;
            if (!Tableau.LireValeurNote(q, c, LigneEleve, v))
                continue;
            const QPoint pq = point(theta, g * v / FacteurEchelle(Tableau, q, c));
            TraceEtoile& trace = periodes[std::size_t(q)];
            // A period without a mark on the first axes starts on its first
            // axis with one.
            if (trace.Commence) {
                Canevas.EpaisseurPinceau = 2;
                Canevas.CouleurPinceau = CouleurPeriode(q, p, cg[2]);
                Canevas.Ligne(trace.Precedent.x(), trace.Precedent.y(), pq.x(), pq.y());
                CarreEtoile(Canevas, pq);
            } else {
                trace.Commence = true;
                trace.Premier = pq;
            }
            trace.Precedent = pq;
        }
        const QPoint pc = point(theta, g * a);
        if (j > 0) {
            Canevas.CouleurPinceau = cg[3];
            Canevas.Ligne(classe.Precedent.x(), classe.Precedent.y(), pc.x(), pc.y());
            LosangeEtoile(Canevas, pc);
        } else {
            classe.Premier = pc;
        }
        classe.Precedent = pc;
        Canevas.CouleurPinceau = Couleur(0x000000);
        Canevas.EpaisseurPinceau = 1;
        Canevas.Ligne(cx, cy, e.x(), e.y());
        const QString& nom = noms[std::size_t(j)];
        const QRect boite = BoiteNomEtoile(Canevas, nom, QPoint(cx, cy), e);
        Canevas.EcrireTexte(boite.left(), boite.top(), nom);
        theta += 2 * M_PI / n;
    }
    // Every axis meets the others at the centre, where the "0" labels the
    // scale: it stays there and is set on a patch of what lies under it (the
    // disk, or the white page past the disk's edge), so no axis runs through
    // it whatever the number of subjects.
    // The scale stands two marks over the first axis, or higher on a small
    // star, where two marks are less than a line: clear of the axis and its
    // ticks, as the names are.
    const QString zero = QStringLiteral("0");
    const int dessus = std::max(2 * g, Canevas.HauteurTexte(zero) + EcartLibelle(Canevas));
    const int xCoin = Canevas.LargeurTexte(zero);
    const int yCoin = std::max(dessus, std::abs(Canevas.HauteurTexte(zero) - dessus));
    Canevas.StyleFond = StyleBrosse::Plein;
    Canevas.CouleurBrosse = double(xCoin) * xCoin + double(yCoin) * yCoin <= double(r) * r ? cg[38] : Couleur(0xFFFFFF);
    Canevas.EcrireTexte(cx, cy - dessus, zero);
    Canevas.StyleFond = StyleBrosse::Vide;
    Canevas.EcrireTexte(cx + 20 * g, cy - dessus, QStringLiteral("20"));
    Canevas.EcrireTexte(cx + 10 * g, cy - dessus, QStringLiteral("10"));

    Canevas.EpaisseurPinceau = 2;
    for (int q = premiere; q <= p; ++q) {
        const TraceEtoile& trace = periodes[std::size_t(q)];
        if (!trace.Commence)
            continue;
        Canevas.CouleurPinceau = CouleurPeriode(q, p, cg[2]);
        Canevas.Ligne(trace.Precedent.x(), trace.Precedent.y(), trace.Premier.x(), trace.Premier.y());
        CarreEtoile(Canevas, trace.Premier);
    }
    Canevas.CouleurPinceau = cg[3];
    Canevas.Ligne(classe.Precedent.x(), classe.Precedent.y(), classe.Premier.x(), classe.Premier.y());
    LosangeEtoile(Canevas, classe.Premier);
    Canevas.CouleurPinceau = Couleur(0x000000);
    Canevas.EpaisseurPinceau = 1;

    if (!Impression)
        return;
    EcrireTitreGraphe(Canevas, Titre, LibelleGraphe(GrapheDiagrammeEtoile));
    if (!Options.AfficherLegende)
        return;
    DessinerCadreLegende(Options.PortraitGraph, GrapheDiagrammeEtoile, Canevas, cadre.Left);
    EcrireLegendeMoyennes(GrapheDiagrammeEtoile, Canevas, XLegende(cadre.Right), true,
                          MoyenneGeneraleEleve(Tableau, p, LigneEleve), MoyenneGeneraleClasse(Tableau, p));
    if (Options.AfficherPeriodes) {
        EcrireLegendeCouleurs(Canevas, XLegende(cadre.Left), cg[3], 0, 0, 0);
        EcrireLegendePeriodes(GrapheDiagrammeEtoile, Canevas, XLegende(cadre.Left), cg[2], Tableau, p + 1);
    } else {
        EcrireLegendeCouleurs(Canevas, XLegende(cadre.Left), cg[3], cg[2], 0, 1);
    }
}

} // namespace qv
