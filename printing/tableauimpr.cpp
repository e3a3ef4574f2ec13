/*
 * Cuts a list into column pages and row pages, copies its two grids into cells and draws one page
 * at a time. CalculerPages comes first: through CalculerColonnes it sets the columns of each page,
 * their pixel widths and the page counts. ConstruireColonnes copies the texts and formats into
 * Modele. DessinerPage relies on both, and on HauteurPage; it turns a page number into a column
 * page and a row page, writes the page's texts, then hands each cell to DessinerCase, which paints
 * fill, borders and text in that order.
 */
#include "printing/tableauimpr.h"

#include "base/outils.h"
#include "platform/horloge.h"
#include "printing/grilleimpression.h"
#include "printing/pageimpression.h"
#include "printing/travailimpression.h"

#include <algorithm>

namespace qv {

namespace {
constexpr TColor kArgentListe = 0xC0C0C0;
constexpr TColor kBlancListe = 0xFFFFFF;
} // namespace

TTableauImpr::TTableauImpr(const TGrilleImpression& AEntete, int AOption, const TGrilleImpression& ACorps,
                           const QString& ATitre, int ALignesParPage, const QFont* APolice)
    : TTabImpr(AEntete, ACorps, ATitre, ALignesParPage, 0, 0, 0, APolice)
    , Option(AOption)
{
    TypeTableau = 6;
}

void TTableauImpr::CalculerPages(int Largeur)
{
    const double zoom = ModeTaille == 0 ? 0.5 : ModeTaille == 2 ? 2 : 1;
    CalculerColonnes(Largeur, Echelle, zoom);
    DerniereLigne = Corps.RowCount() - 1;
    // Rounds up, so a partly filled last page counts: 41 rows at 20 a page give (41 + 19) / 20 =
    // 3. An empty body still gives one page, which carries the header row. LignesParPage is a
    // divisor and must be at least 1.
    NombrePagesLignes = std::max(1, (Corps.RowCount() + LignesParPage - 1) / LignesParPage);
}

// Fills the page tables greedily from left to right and returns the number of column pages. Pages
// are numbered from 1, so entry 0 of ColDebut and ColFin stays -1. With no columns the result is
// still 1, and entry 1 stays -1 too.
int TTableauImpr::CalculerColonnes(int Largeur, double AEchelle, double AZoom)
{
    Largeur -= 10;
    LargeurPage = Largeur;
    Echelle = AEchelle;
    Zoom = AZoom;
    ColDebut.fill(-1);
    ColFin.fill(-1);
    Largeurs.fill(0);
    Decalage = 0;
    const int n = std::min(Entete.ColCount(), MaxColonnes);
    int page = 0;
    int courante = 0;
    for (int c = 0; c < n; ++c) {
        // The width used for cutting leaves the zoom out, while the width kept for drawing
        // includes it: the zoom never changes which columns share a page.
        const int coupe = static_cast<int>(AEchelle * Entete.ColWidths(c));
        Largeurs[static_cast<std::size_t>(c)] = static_cast<int>(AEchelle * AZoom * Entete.ColWidths(c));
        if (page == 0) {
            page = 1;
            ColDebut[1] = ColFin[1] = c;
            // A column that would pass the width opens the next page; an exact fit stays. With 500
            // pixels left after the 10 are taken off, three columns of 200 give 400 on page 1,
            // then 600 > 500 sends the third to page 2. A column wider than the page gets a page
            // to itself.
            courante = coupe;
        } else if (courante + coupe > Largeur) {
            if (page == MaxPagesColonnes)
                break;
            ++page;
            ColDebut[static_cast<std::size_t>(page)] = ColFin[static_cast<std::size_t>(page)] = c;
            courante = coupe;
        } else {
            ColFin[static_cast<std::size_t>(page)] = c;
            courante += coupe;
        }
    }
    NombrePagesColonnes = std::max(1, page);
    return NombrePagesColonnes;
}

// Appends to Modele without clearing it, so the empty column of entry 0 must already be there.
// Within a column, index 0 is the header cell and body row r sits at r + 1, the shift DessinerPage
// applies when it reads a cell back.
void TTableauImpr::ConstruireColonnes()
{
    const int colonnes = std::min(Corps.ColCount(), MaxColonnes);
    const int lignes = Corps.RowCount();
    for (int c = 0; c < colonnes; ++c) {
        std::vector<Tcase> colonne;
        Tcase h;
        h.Texte = Entete.Cells(c, 0);
        TColor fonte;
        Entete.LireFormatCellule(c, 0, h.Alignement, h.CouleurFond, fonte, h.Contour);
        h.CouleurTexte = fonte;
        h.Marque = -100;
        colonne.push_back(h);
        for (int r = 0; r < lignes; ++r) {
            Tcase b;
            b.Texte = Corps.Cells(c, r);
            Corps.LireFormatCellule(c, r, b.Alignement, b.CouleurFond, fonte, b.Contour);
            b.CouleurTexte = fonte;
            // The bottom border of the cell above already separates the two rows.
            b.Haut.Visible = false;
            colonne.push_back(b);
        }
        Modele.push_back(std::move(colonne));
    }
}

int TTableauImpr::MargeVerticaleImprimante(const TGeometrieImprimante& G) const
{
    return G.DecalageHaut;
}

// Columns are cut for the whole sheet, not for its printable area.
int TTableauImpr::LargeurColonnesImprimante(const TGeometrieImprimante& G) const
{
    return G.LargeurPhysique;
}

void TTableauImpr::DessinerPage(TCanevas& Canevas, int Page, int MargeH, int MargeV)
{
    const int npc = std::max(1, NombrePagesColonnes);
    // Pages run across the column pages first. With 3 column pages, page 6 has remainder 0 and so
    // shows column page 3, of row page (6 - 1) / 3 + 1 = 2.
    int cp = Page % npc;
    if (cp == 0)
        cp = npc;
    const int pageLignes = (Page - 1) / npc + 1;
    // The header row and the page's rows end above the footer: with a
    // small top offset, the band the rows share would run into it.
    Canevas.SetTaillePolice(std::max(TailleTexte, TaillePiedCentre));
    const int pied = Canevas.HauteurTexte(QStringLiteral("M"));
    // The second bound counts the header as one more row and keeps one and a half text heights for
    // the footer. For a height of 1000, MargeV 5, 40 rows and a text height of 20, the bounds are
    // 24 and 23: at 23 the grid ends at 15 + 41 * 23 = 958, at 24 it would end at 999, inside the
    // footer.
    const int hauteurLigne = std::max(1, std::min((HauteurPage - 6 * MargeV) / LignesParPage,
                                                  (HauteurPage - 3 * MargeV - pied - pied / 2) / (LignesParPage + 1)));

    // The page's texts, on a white ground.
    Canevas.StyleFond = StyleBrosse::Plein;
    Canevas.CouleurBrosse = kBlancListe;
    Canevas.CouleurTexte = 0x000000;
    Canevas.SetGras(false);
    Canevas.SetTaillePolice(TailleTexte);
    const QString numero = QStringLiteral("Page ") + QString::number(Page) + QStringLiteral("/")
                           + QString::number(NombrePages());
    // Right-aligned texts are placed from their measured width, so the font size must be set
    // before the measure, here and for the texts below.
    Canevas.EcrireTexte(LargeurPage - 2 * MargeH - Canevas.LargeurTexte(numero),
                        HauteurPage - Canevas.HauteurTexte(numero), numero);
    Canevas.SetTaillePolice(TaillePied);
    const QString date = QStringLiteral("Le ") + Aujourdhui().toString(QStringLiteral("dd/MM/yyyy"));
    Canevas.EcrireTexte(LargeurPage - 2 * MargeH - Canevas.LargeurTexte(date), MargeV / 2, date);
    if (!TexteHautGauche.isEmpty())
        Canevas.EcrireTexte(MargeH, MargeV / 2, TexteHautGauche);
    Canevas.SetTaillePolice(TaillePiedCentre);
    const QString annee = GetTextePiedPage();
    Canevas.EcrireTexte(LargeurPage / 2 - Canevas.LargeurTexte(annee) / 2, HauteurPage - Canevas.HauteurTexte(annee),
                        annee);
    if (!TexteBasGauche.isEmpty())
        Canevas.EcrireTexte(MargeH, HauteurPage - Canevas.HauteurTexte(TexteBasGauche), TexteBasGauche);
    Canevas.SetTaillePolice(TailleTitre);
    // Bold is set before the title is measured, or the centring would use the width of the regular
    // face.
    Canevas.SetGras(true);
    Canevas.EcrireTexte(LargeurPage / 2 - Canevas.LargeurTexte(Titre) / 2, MargeV, Titre);
    Canevas.SetGras(false);

    const int haut = 3 * MargeV;
    const std::vector<int> colonnes = ColonnesPage(cp);
    const auto largeur = [&](int c) { return Largeurs[static_cast<std::size_t>(std::clamp(c, 0, MaxColonnes - 1))]; };
    int x = MargeH;
    for (int c : colonnes) {
        Tcase h = CaseModele(c, 0);
        DessinerCase(Canevas, x, haut, hauteurLigne, largeur(c), h);
        x += largeur(c);
    }
    // Walks every row slot of the page, not just the filled ones. With 45 rows at 20 a page, page
    // row 3 covers rows 40 to 59: 40 to 44 come from the model, the rest use blanche_. Slot 0 of
    // the grid is the header, hence i + 1 in y.
    for (int i = 0; i < LignesParPage; ++i) {
        const int ligne = (pageLignes - 1) * LignesParPage + i;
        const int y = haut + (i + 1) * hauteurLigne;
        x = MargeH;
        for (int c : colonnes) {
            DessinerCase(Canevas, x, y, hauteurLigne, largeur(c),
                         ligne < Corps.RowCount() ? CaseModele(c, ligne + 1) : blanche_);
            x += largeur(c);
        }
    }
}

// H comes before W in the parameters. An empty cell with Contour 99 draws nothing at all, not even
// borders; other empty cells keep their borders.
void TTableauImpr::DessinerCase(TCanevas& Canevas, int X, int Y, int H, int W, const Tcase& Case)
{
    if (Case.Contour == 99 && Case.Texte.isEmpty())
        return;
    // The interior leaves one pixel for each visible border. Its right and bottom edges d and b
    // are exclusive, hence the d - 1 and b - 1 wherever a QRect is built from two corners, which
    // Qt takes as inclusive.
    int g = X + (Case.Gauche.Visible ? 1 : 0);
    int d = X + W - (Case.Droite.Visible ? 1 : 0);
    int h = Y + (Case.Haut.Visible ? 1 : 0);
    int b = Y + H - (Case.Bas.Visible ? 1 : 0);
    const bool fond = Case.CouleurFond != kBlancListe;
    const int e = EpaisseurBande;
    if (fond && Couleurs) {
        Canevas.StyleFond = StyleBrosse::Plein;
        Canevas.CouleurBrosse = Case.CouleurFond;
        if (Case.Contour == 2 || Case.Contour == 4)
            Canevas.Remplir(QRect(QPoint(g, h), QPoint(d - 1, b - 1)));
        else if ((Case.Contour == 1 || Case.Contour == 14) && !Case.Texte.isEmpty()) {
            Canevas.Remplir(QRect(g, h, d - g, e));
            Canevas.Remplir(QRect(g, b - e, d - g, e));
            Canevas.Remplir(QRect(g, h, e, b - h));
            Canevas.Remplir(QRect(d - e, h, e, b - h));
        } else if (Case.Contour == 3)
            Canevas.Remplir(QRect(g, h, 4 * e, b - h));
    }
    // The text area shrinks even when Couleurs is off and no band was painted, so the text keeps
    // its place in both modes. With bands of 5, an interior from 101 to 179 becomes 106 to 174 for
    // Contour 1 or 14; Contour 3 moves only the left edge, by 20.
    if (fond && (Case.Contour == 1 || Case.Contour == 14) && !Case.Texte.isEmpty()) {
        g += e;
        d -= e;
        h += e;
        b -= e;
    } else if (fond && Case.Contour == 3)
        g += 4 * e;
    DessinerBordures(Canevas, X, Y, H, W, Case);
    if (Case.Contour == 10 || Case.Contour == 12) {
        Canevas.CouleurPinceau = 0x000000;
        Canevas.Ligne(X + W + 3, Y, X + W + 3, Y + H);
    }
    // Drawn after the borders so that the silver line covers the bottom one. Contour 12 gets both
    // this line and the vertical one above.
    if (Case.Contour >= 12 && Case.Contour <= 14) {
        Canevas.CouleurPinceau = kArgentListe;
        Canevas.Ligne(X, Y + H, X + W, Y + H);
        Canevas.CouleurPinceau = 0x000000;
    }
    if (Case.Texte.isEmpty())
        return;
    Canevas.SetTaillePolice(TailleTexte);
    Canevas.SetGras(Case.Marque == -100);
    Canevas.CouleurTexte = Couleurs ? Case.CouleurTexte : 0x000000;
    Canevas.StyleFond = StyleBrosse::Vide;
    QString texte = Case.Texte, l1, l2, l3;
    int x1 = g, y1 = h, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
    const QRect interieur(QPoint(g, h), QPoint(d - 1, b - 1));
    // A result of 0 means the text is written whole at x1, y1; otherwise it is written as two
    // lines, plus a third when l3 is not empty.
    if (AjusterTexteCellule(true, Canevas, texte, g, h, d - g, b - h, QChar::fromLatin1(Case.Alignement), l1, l2, l3,
                            x1, y1, x2, y2, x3, y3)
        == 0)
        Canevas.EcrireTexteDans(interieur, x1, y1, texte);
    else {
        Canevas.EcrireTexteDans(interieur, x1, y1, l1);
        Canevas.EcrireTexteDans(interieur, x2, y2, l2);
        if (!l3.isEmpty())
            Canevas.EcrireTexteDans(interieur, x3, y3, l3);
    }
    Canevas.SetGras(false);
    Canevas.StyleFond = StyleBrosse::Plein;
}

} // namespace qv
