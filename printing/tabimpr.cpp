/*
 * Lays a header grid and a body grid out over pages and draws them on a preview canvas or on a
 * print job. CalculerPages comes first: it has CalculerColonnes measure the columns and cut them
 * into column pages, then cuts the rows. Imprimer builds Modele, a table of cells with their text,
 * borders and colours, sets the text sizes and draws page after page: texts, header, rows, closing
 * rows. Apercu, Decalage, Largeurs and EnteteEnCours are state the measuring and drawing methods
 * share, so a change of one of them between the cut and the drawing shifts the layout.
 */
#include "printing/tabimpr.h"

#include "base/fichieroptions.h"
#include "base/outils.h"
#include "platform/horloge.h"
#include "printing/grilleimpression.h"
#include "printing/pageimpression.h"
#include "printing/plagepagesimpression.h"
#include "printing/travailimpression.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

constexpr TColor kBlancGrille = 0xFFFFFF;

// The mark must follow some text: a title that is just "/i/M" has four characters and does not
// count. Case is ignored, so "Maths/i/m" matches.
bool TitreMarqueM(const QString& Titre)
{
    return Titre.size() > 4 && Titre.endsWith(QStringLiteral("/i/M"), Qt::CaseInsensitive);
}

// Titles written upright in a slanted header; the comparison is exact, and other titles go to
// DessinerTitreIncline.
bool TitreDroit(const QString& Titre)
{
    return Titre == QStringLiteral("Noms") || Titre == QStringLiteral("Prénoms") || Titre == QStringLiteral("Date")
           || Titre == QStringLiteral("Appréciations");
}

} // namespace

// A cell that draws nothing: DessinerCase returns at once on Contour 99 with an empty text, and
// ConstruireModele leaves such a cell's colours alone.
Tcase Tcase::Blanche()
{
    Tcase c;
    c.Haut.Visible = c.Bas.Visible = c.Gauche.Visible = c.Droite.Visible = false;
    c.CouleurFond = kBlancGrille;
    c.CouleurTexte = kBlancGrille;
    c.Contour = 99;
    return c;
}

// Negative counts become 0, and LignesParPage is at least 1 because CalculerPages divides by it.
TTabImpr::TTabImpr(const TGrilleImpression& AEntete, const TGrilleImpression& ACorps, const QString& ATitre,
                   int ALignesParPage, int AColonnesFixesGauche, int AColonnesFixesDroite, int ALignesHorsPagination,
                   const QFont* APolice, int /*Option*/)
    : Entete(AEntete)
    , Corps(ACorps)
    , Titre(ATitre)
    , LignesParPage(std::max(1, ALignesParPage))
    , ColonnesFixesGauche(std::max(0, AColonnesFixesGauche))
    , ColonnesFixesDroite(std::max(0, AColonnesFixesDroite))
    , LignesHorsPagination(std::max(0, ALignesHorsPagination))
{
    if (APolice)
        Police = *APolice;
    else
        Police = QFont(QStringLiteral("Tahoma"), 10);
    // A start of -1 marks a column page that holds no moving columns; ColonnesPage tests for it.
    ColDebut.fill(-1);
    ColFin.fill(-1);
    Largeurs.fill(0);
}

void TTabImpr::SetTaille(int Mode, double AEchelle)
{
    ModeTaille = Mode;
    Echelle = AEchelle;
}

// Turns tenths of a millimetre into pixels. The preview scales by the whole sheet's width, 2100 or
// 2970: with LargeurApercu at 1050 in portrait, 200 gives 100 pixels. Paper goes through
// ConvertirX without margins, since this is a width and not a position.
int TTabImpr::LargeurPixels(int Largeur) const
{
    if (Apercu)
        return ArrondiPair(static_cast<long double>(LargeurApercu) / (OrientationPortrait ? 2100 : 2970) * Largeur);
    return ConvertirX(false, Largeur, false);
}

void TTabImpr::CalculerPages(int Largeur)
{
    // Mode 0 is half size, mode 2 double size, and any other value full size.
    const double zoom = ModeTaille == 0 ? 0.5 : ModeTaille == 2 ? 2 : 1;
    CalculerColonnes(Largeur, Echelle, zoom);
    DerniereLigne = Corps.RowCount() - 1;
    // The closing rows are left out of the count because they are drawn again under the rows of
    // each page. The division rounds up: 45 rows with 2 closing ones at 20 per page give (43 + 19)
    // / 20 = 3 pages. An empty grid still has one page.
    const int lignes = std::max(0, Corps.RowCount() - LignesHorsPagination);
    NombrePagesLignes = std::max(1, (lignes + LignesParPage - 1) / LignesParPage);
}

// Cuts the moving columns into pages from left to right. The fixed columns on both sides are
// repeated on each page, so their width is taken off the room first. With LargeurPage 1000, 400
// reserved and moving columns of 250, two fit (500) and the third (750 against 600) opens page 2.
// Returns the number of column pages, at least 1.
int TTabImpr::CalculerColonnes(int Largeur, double /*AEchelle*/, double AZoom)
{
    if (!Apercu)
        Largeur -= 10;
    LargeurPage = Largeur;
    Zoom = AZoom;
    ColDebut.fill(-1);
    ColFin.fill(-1);
    Largeurs.fill(0);
    const int n = std::min(Entete.ColCount(), MaxColonnes);
    const auto largeur = [&](int c) { return LargeurPixels(Entete.ColWidths(c)); };
    // Decalage is how far the header's slanted sides lean to the right, one moving column's width.
    // For type 1 it counts as used room on each page, so the last slanted title keeps its place.
    Decalage = TypeTableau == 1 ? largeur(ColonnesFixesGauche) : 0;

    int reservee = 0;
    for (int c = 0; c < std::min(ColonnesFixesGauche, n); ++c)
        reservee += Largeurs[static_cast<std::size_t>(c)] = largeur(c);
    // The right block starts no earlier than the end of the left one, so a narrow table does not
    // have a column in both.
    const int premiereDroite = std::max(ColonnesFixesGauche, n - ColonnesFixesDroite);
    for (int c = premiereDroite; c < n; ++c)
        reservee += Largeurs[static_cast<std::size_t>(c)] = largeur(c);

    int page = 0;
    int courante = Decalage;
    for (int c = ColonnesFixesGauche; c < premiereDroite; ++c) {
        const int w = largeur(c);
        Largeurs[static_cast<std::size_t>(c)] = w;
        // The first moving column opens page 1 whatever its width, so a column wider than the room
        // is still placed.
        if (page == 0) {
            page = 1;
            ColDebut[1] = ColFin[1] = c;
            courante += w;
        } else if (courante + w > LargeurPage - reservee) {
            // The cut stops at MaxPagesColonnes; this column and the moving ones after it get no
            // page.
            if (page == MaxPagesColonnes)
                break;
            ++page;
            ColDebut[static_cast<std::size_t>(page)] = ColFin[static_cast<std::size_t>(page)] = c;
            courante = w + Decalage;
        } else {
            ColFin[static_cast<std::size_t>(page)] = c;
            courante += w;
        }
    }
    // Type 5 gets its slant after the cut, so unlike type 1 it does not use up room on the pages.
    if (TypeTableau == 5)
        Decalage = largeur(ColonnesFixesGauche);
    // A table made of fixed columns alone leaves page at 0 but still prints one page.
    NombrePagesColonnes = std::max(1, page);
    return NombrePagesColonnes;
}

// Adds one vector per column to Modele: the header at index 0, then body row r at index r + 1. The
// text and colours come from the grids; the bold marks and the hidden or doubled borders come from
// rules on TypeTableau and the cell's place. Neighbouring cells each draw their own side of a
// shared edge, so hiding a line takes a change in both.
void TTabImpr::ConstruireColonnes()
{
    const int nH = Entete.ColCount();
    const int nS = NombreColonnesSynthese;
    const int colonnes = std::min(Corps.ColCount(), MaxColonnes);
    const int lignes = Corps.RowCount();
    const int T = LignesHorsPagination;
    const bool k15 = TypeTableau == 1 || TypeTableau == 5;
    const bool k1589 = k15 || TypeTableau == 8 || TypeTableau == 9;
    for (int c = 0; c < colonnes; ++c) {
        std::vector<Tcase> colonne;
        colonne.reserve(static_cast<std::size_t>(lignes) + 1);
        Tcase h;
        h.Texte = Entete.Cells(c, 0);
        {
            TColor fonte;
            Entete.LireFormatCellule(c, 0, h.Alignement, h.CouleurFond, fonte, h.Contour);
            h.CouleurTexte = fonte;
        }
        const QString titre = h.Texte;
        bool gras = false;
        if (k15)
            gras = c <= 2 || c >= nH - (nS + 1) || TitreMarqueM(titre);
        else if (TypeTableau == 6 || TypeTableau == 8 || TypeTableau == 9 || TypeTableau == 11)
            gras = true;
        else if (TypeTableau == 12)
            gras = c < ColonnesFixesGauche || c >= nH - ColonnesFixesDroite;
        if (gras)
            h.Marque = -100;
        // The double lines close the first three columns and the last column before the bold block
        // on the right: column 6 for 10 header columns and 2 summary columns.
        if (k15 && (c == 2 || c == nH - nS - 2))
            h.Droite.Double = true;
        if (TypeTableau == 12) {
            // A double line parts the fixed left block from the moving columns; it is left out
            // when that block is the whole table.
            if (c == ColonnesFixesGauche - 1 && c != nH - 1)
                h.Droite.Double = true;
            if (ColonnesFixesDroite > 0 && c == nH - ColonnesFixesDroite)
                h.Gauche.Double = true;
        }
        colonne.push_back(h);

        for (int r = 0; r < lignes; ++r) {
            Tcase b;
            b.Texte = Corps.Cells(c, r);
            TColor fonte;
            Corps.LireFormatCellule(c, r, b.Alignement, b.CouleurFond, fonte, b.Contour);
            b.CouleurTexte = fonte;
            bool bgras = false;
            if (k1589) {
                if (r == lignes - 1)
                    bgras = true;
                // In the last three rows the label runs across the first columns, so the sides
                // between columns 0 and 1 are hidden, and for types 1 and 5 those between 1 and 2
                // as well.
                if (r >= lignes - 3) {
                    if (c == 0)
                        b.Droite.Visible = false;
                    if (c == 1)
                        b.Gauche.Visible = false;
                    if (k15 && c == 1)
                        b.Droite.Visible = false;
                    if (k15 && c == 2)
                        b.Gauche.Visible = false;
                }
                // The double top parts the three closing rows from the data. The bottom hidden
                // here and the top hidden in the next row are the same edge.
                if (r == lignes - 3) {
                    b.Bas.Visible = false;
                    b.Haut.Double = true;
                }
                if (r == lignes - 2)
                    b.Haut.Visible = false;
                // Blank cells in the first three columns drop their top and bottom, so a run of
                // them shows no lines of its own and reads as part of the filled cell above.
                if (TypeTableau == 1 && r < lignes - 3 && c <= 2 && b.Texte.isEmpty())
                    b.Haut.Visible = b.Bas.Visible = false;
                if (k15) {
                    if (c == 2 || c == nH - nS - 2)
                        b.Droite.Double = true;
                    if (TypeTableau == 1 && c == colonnes - 1)
                        bgras = true;
                    if (TypeTableau == 5 && c == colonnes - 2)
                        bgras = true;
                    if (TitreMarqueM(titre))
                        bgras = true;
                } else if (c == colonnes - 2)
                    bgras = true;
            } else if (TypeTableau == 11) {
                // The last T rows are the closing rows. Column 2 is bold in the data rows and
                // column 0 in the closing ones.
                const bool fin = r >= lignes - T;
                if ((c == 2 && (!fin || T == 0)) || (c == 0 && fin && T > 0))
                    bgras = true;
                // The last data row, index 27 for 30 rows of which 2 are closing ones, carries the
                // double line above the closing rows.
                if (r == lignes - T - 1)
                    b.Bas.Double = true;
                if (fin && T > 0 && c >= 2 && c <= 4)
                    b.Gauche.Visible = b.Droite.Visible = false;
            } else if (TypeTableau == 12) {
                if (c == ColonnesFixesGauche - 1 && c != nH - 1)
                    b.Droite.Double = true;
                if (ColonnesFixesDroite > 0 && c == nH - ColonnesFixesDroite)
                    b.Gauche.Double = true;
                if (r == lignes - T - 1)
                    b.Bas.Double = true;
                // The closing rows of the fixed left columns form one open box. All four sides are
                // hidden first, then the outer ones come back: left on column 0, right on the last
                // fixed column, bottom on the last row. Its top is the double line under the last
                // data row.
                if (T > 0 && r >= lignes - T && c < ColonnesFixesGauche) {
                    b.Haut.Visible = b.Bas.Visible = b.Gauche.Visible = b.Droite.Visible = false;
                    if (c == 0) {
                        bgras = true;
                        b.Gauche.Visible = true;
                    }
                    if (c == ColonnesFixesGauche - 1)
                        b.Droite.Visible = true;
                    if (r == lignes - 1)
                        b.Bas.Visible = true;
                }
            }
            if (bgras)
                b.Marque = -100;
            colonne.push_back(b);
        }
        Modele.push_back(std::move(colonne));
    }
}

// Rebuilds the cells from the grids. The blank column pushed first takes index 0, which is why
// CaseModele adds 1 to a column number.
void TTabImpr::ConstruireModele()
{
    Modele.clear();
    Modele.push_back({ Tcase::Blanche() });
    ConstruireColonnes();
    // Cells in the body grid's own background colour turn white, the value DessinerCase takes as
    // nothing to fill. The loop starts after the blank column.
    for (std::size_t c = 1; c < Modele.size(); ++c)
        for (Tcase& k : Modele[c])
            if (k.Contour != 99 && k.CouleurFond == Corps.Couleur)
                k.CouleurFond = kBlancGrille;
}

// Ligne 0 is the header and body row r is r + 1. A column or row outside the model gives the blank
// cell, so callers need no range check. The reference points into Modele and lasts until it is
// rebuilt or cleared.
const Tcase& TTabImpr::CaseModele(int Colonne, int Ligne) const
{
    const std::size_t c = static_cast<std::size_t>(Colonne) + 1;
    if (Colonne < 0 || c >= Modele.size())
        return blanche_;
    const auto& col = Modele[c];
    const std::size_t l = static_cast<std::size_t>(Ligne);
    if (Ligne < 0 || l >= col.size())
        return blanche_;
    return col[l];
}

// Sets the page size and the text sizes for the current mode. It must follow the column cut, which
// leaves its own narrower width in LargeurPage. A 10 point font becomes 2 in mode 0, 3 in the
// full-page mode and 9 in mode 2, by integer division.
void TTabImpr::PreparerMetriques(TCanevas& /*Canevas*/, int Largeur, int Hauteur)
{
    LargeurPage = Largeur;
    HauteurPage = Hauteur;
    // QFont gives -1 for a font sized in pixels; 10 points stand in for it.
    const int taille = Police.pointSize() > 0 ? Police.pointSize() : 10;
    if (!Apercu) {
        TailleTexte = taille;
        TaillePied = 8;
        TaillePiedCentre = 6;
        TailleTitre = 14;
        EpaisseurBande = 5;
        return;
    }
    switch (ModeTaille) {
    case 0:
        TailleTexte = taille / 4;
        TaillePied = TaillePiedCentre = taille / 4 - 1;
        TailleTitre = 4;
        EpaisseurBande = 1;
        break;
    case 2:
        TailleTexte = taille - 1;
        TaillePied = TaillePiedCentre = 6;
        TailleTitre = 12;
        EpaisseurBande = 3;
        break;
    default:
        TailleTexte = taille / 3;
        TaillePied = TaillePiedCentre = 3;
        TailleTitre = 6;
        EpaisseurBande = 2;
        break;
    }
}

// Puts the question at most once per request: the flag is cleared before asking, and later calls
// return the range and the answer kept from before.
bool TTabImpr::DemanderPages(int& De, int& A)
{
    const int total = NombrePages();
    if (AfficherDialogueInterne_) {
        AfficherDialogueInterne_ = false;
        int de = 1, a = total;
        dialogueRepondu_ = PlagePagesImpression().Demander(1, total, de, a);
        if (dialogueRepondu_) {
            // The range is brought into 1..total and kept in order: with 5 pages, an answer of 4
            // to 2 becomes 4 to 4.
            de_ = std::clamp(de, 1, std::max(1, total));
            a_ = std::clamp(a, de_, std::max(1, total));
            if (Imprimante)
                Imprimante->SetTitre(QStringLiteral("Quarvelo - ") + Titre);
        }
    }
    De = de_;
    A = a_;
    return dialogueRepondu_;
}

// Draws a range of pages. A preview uses the canvas and size passed in; on paper they are replaced
// by the job's, and the range comes from DemanderPages. Returns false when there is no job or
// canvas, when the question is refused, or when the job does not begin.
bool TTabImpr::Imprimer(TCanevas* Canevas, int PremierePage, bool& ResultatDialogue, bool& AfficherDialogue,
                        int Largeur, int Hauteur, bool /*SautsExplicites*/, int DernierePage)
{
    ConstruireModele();
    int de = std::max(1, PremierePage);
    int a = std::min(DernierePage, NombrePages());
    if (!Apercu) {
        if (!Imprimante)
            return false;
        // The printer's own cut, made before the range is asked: the pages
        // offered, and the count in each footer, are the pages it draws.
        const TGeometrieImprimante g = Imprimante->Geometrie();
        const int pagesDemandees = NombrePages();
        // This redoes the column cut alone; the number of row pages stays as CalculerPages left
        // it.
        CouperCommeImprimante(g);
        a = DernierePage >= pagesDemandees ? NombrePages() : std::min(DernierePage, NombrePages());
        AfficherDialogueInterne_ = AfficherDialogue;
        if (AfficherDialogue) {
            de_ = 1;
            a_ = NombrePages();
        } else
            dialogueRepondu_ = ResultatDialogue;
        // The flag goes back to the caller cleared and the answer goes back in ResultatDialogue,
        // so a second call with the same two variables does not ask again.
        AfficherDialogue = false;
        ResultatDialogue = DemanderPages(de, a);
        if (!ResultatDialogue) {
            Modele.clear();
            return false;
        }
        // A job already under way is used as it is; otherwise it begins here, after the question,
        // so a refusal starts nothing.
        if (!Imprimante->EnCours() && !CommencerOuSignaler(*Imprimante)) {
            Modele.clear();
            return false;
        }
        Canevas = Imprimante->Canevas();
        Largeur = g.LargeurPixels;
        Hauteur = g.HauteurPixels;
    }
    if (!Canevas) {
        Modele.clear();
        return false;
    }
    PreparerMetriques(*Canevas, Largeur, Hauteur);
    Canevas->SetPolice(Police);
    Canevas->SetTaillePolice(TailleTexte);
    Canevas->StyleFond = StyleBrosse::Plein;
    Canevas->EpaisseurPinceau = 1;

    int margeH, margeV;
    // The preview margin follows the zoom: 4 pixels at 0.5, 7 at 1 and 13 at 2.
    if (Apercu)
        margeH = margeV = static_cast<int>(Zoom * 6) + 1;
    else {
        const TGeometrieImprimante g = Imprimante->Geometrie();
        margeH = g.DecalageGauche;
        margeV = MargeVerticaleImprimante(g);
    }
    for (int p = de; p <= a; ++p) {
        DessinerPage(*Canevas, p, margeH, margeV);
        // The page break comes between pages and not after the last, which would add an empty
        // sheet.
        if (!Apercu && p < a)
            Imprimante->NouvellePage();
    }
    if (!Apercu)
        TerminerOuSignaler(*Imprimante);
    Modele.clear();
    return true;
}

// Cuts the columns as the printer would, even during a preview. Apercu is switched off meanwhile
// because CalculerColonnes and LargeurPixels choose their units by it, then it is put back. Zoom
// is left at 1, so a caller that needs its old value must keep it.
void TTabImpr::CouperCommeImprimante(const TGeometrieImprimante& G)
{
    const bool apercu = Apercu;
    Apercu = false;
    Echelle = G.LargeurPhysique / 600.0;
    CalculerColonnes(LargeurColonnesImprimante(G), Echelle, 1);
    Apercu = apercu;
}

// Draws one page with the printer's layout on any canvas, without beginning a job or a page.
// Apercu and Zoom are put back at the end; the column cut, Echelle and the text sizes stay those
// of the printer.
void TTabImpr::DessinerPageImprimante(TCanevas& Canevas, int Page, const TGeometrieImprimante& G)
{
    const bool apercu = Apercu;
    const double zoom = Zoom;
    CouperCommeImprimante(G);
    // CouperCommeImprimante has just put Apercu back, so it is switched off again for the metrics
    // and the drawing.
    Apercu = false;
    ConstruireModele();
    PreparerMetriques(Canevas, G.LargeurPixels, G.HauteurPixels);
    Canevas.SetPolice(Police);
    Canevas.SetTaillePolice(TailleTexte);
    Canevas.StyleFond = StyleBrosse::Plein;
    Canevas.EpaisseurPinceau = 1;
    DessinerPage(Canevas, Page, G.DecalageGauche, MargeVerticaleImprimante(G));
    Modele.clear();
    Apercu = apercu;
    Zoom = zoom;
}

// At least 100 pixels, even where the printer's own top offset is smaller. DessinerPage starts the
// grid at three times this margin, so no higher than 300 pixels.
int TTabImpr::MargeVerticaleImprimante(const TGeometrieImprimante& G) const
{
    return std::max(G.DecalageHaut, 100);
}

// The left offset is taken off both sides: a sheet of 4960 pixels with an offset of 120 leaves
// 4720. CalculerColonnes then takes 10 more.
int TTabImpr::LargeurColonnesImprimante(const TGeometrieImprimante& G) const
{
    return G.LargeurPhysique - 2 * G.DecalageGauche;
}

// The columns of one column page in drawing order: fixed left, the page's moving range, fixed
// right. The bounds match those of CalculerColonnes, so no column comes twice.
std::vector<int> TTabImpr::ColonnesPage(int PageColonnes) const
{
    std::vector<int> colonnes;
    const int n = std::min(Entete.ColCount(), MaxColonnes);
    for (int c = 0; c < std::min(ColonnesFixesGauche, n); ++c)
        colonnes.push_back(c);
    const std::size_t cp = static_cast<std::size_t>(std::clamp(PageColonnes, 0, MaxPagesColonnes));
    // Entry 0 and the pages the cut did not reach hold -1 and give the fixed columns alone.
    const int debut = ColDebut[cp];
    const int fin = std::max(ColFin[cp], debut);
    if (debut >= 0)
        for (int c = debut; c <= fin; ++c)
            colonnes.push_back(c);
    for (int c = std::max(ColonnesFixesGauche, n - ColonnesFixesDroite); c < n; ++c)
        colonnes.push_back(c);
    return colonnes;
}

// Writes the texts around the grid: date and page number at the bottom right, the corner texts,
// the centred footer and the title. The size is set before a text is measured, because the
// right-aligned and centred positions depend on its width.
void TTabImpr::EcrireTextesPage(TCanevas& Canevas, int Page, int MargeH, int MargeV, int Largeur, int Hauteur)
{
    Canevas.StyleFond = StyleBrosse::Vide;
    Canevas.SetGras(false);
    Canevas.CouleurTexte = 0x000000;
    Canevas.SetTaillePolice(TaillePied);
    const QString pied = QStringLiteral("Le ") + Aujourdhui().toString(QStringLiteral("dd/MM/yyyy"))
                         + QStringLiteral(" - ") + QStringLiteral("Page ") + QString::number(Page) + QStringLiteral("/")
                         + QString::number(NombrePages());
    Canevas.EcrireTexte(Largeur - 2 * MargeH - Canevas.LargeurTexte(pied), Hauteur - Canevas.HauteurTexte(pied), pied);
    if (!TexteHautDroite.isEmpty())
        Canevas.EcrireTexte(Largeur - 2 * MargeH - Canevas.LargeurTexte(TexteHautDroite), MargeV / 2, TexteHautDroite);
    if (!TexteHautGauche.isEmpty())
        Canevas.EcrireTexte(MargeH, MargeV / 2, TexteHautGauche);
    Canevas.SetTaillePolice(TaillePiedCentre);
    const QString annee = GetTextePiedPage();
    Canevas.EcrireTexte(Largeur / 2 - Canevas.LargeurTexte(annee) / 2, Hauteur - Canevas.HauteurTexte(annee), annee);
    if (!TexteBasGauche.isEmpty())
        Canevas.EcrireTexte(MargeH, Hauteur - Canevas.HauteurTexte(TexteBasGauche), TexteBasGauche);
    Canevas.SetTaillePolice(TailleTitre);
    Canevas.SetGras(true);
    Canevas.EcrireTexte(Largeur / 2 - Canevas.LargeurTexte(Titre) / 2, MargeV / 2, Titre);
    Canevas.SetGras(false);
    Canevas.StyleFond = StyleBrosse::Plein;
}

// Pages run across the column pages first, then down the rows. With 3 column pages, page 5 is
// column page 2 of the second row page, and page 6, whose remainder is 0, is column page 3 of the
// same row page.
void TTabImpr::DessinerPage(TCanevas& Canevas, int Page, int MargeH, int MargeV)
{
    const int npc = std::max(1, NombrePagesColonnes);
    int cp = Page % npc;
    if (cp == 0)
        cp = npc;
    const int pageLignes = (Page - 1) / npc + 1;

    TPageGrille g;
    g.X = MargeH;
    g.Haut = 3 * MargeV;
    g.Colonnes = ColonnesPage(cp);
    if (TypeTableau == 1 || TypeTableau == 5) {
        // These types have slanted titles, so their header takes a fixed 20 millimetres instead of
        // one row's height.
        g.HauteurEntete = ConvertirY(Apercu, 200);
        const bool portrait = TypeTableau == 1 ? Options.PortraitBilan : Options.PortraitTableaux;
        int bas = ConvertirY(Apercu, portrait ? 2770 : 1850);
        // The rows end above the page's footer: on a sheet whose printable
        // area is shorter than that band, the grid would run into it.
        Canevas.SetTaillePolice(std::max(TaillePied, TaillePiedCentre));
        const int pied = Canevas.HauteurTexte(QStringLiteral("M"));
        // Here bas is the grid's height counted from g.Haut, header included. With HauteurPage
        // 3400, g.Haut 300 and a text height of 40, it is at most 3400 - 300 - 40 - 20 = 3040; a
        // header of 240 and 35 rows then give rows of 80 pixels. The lower bound leaves the rows
        // at least one pixel.
        bas = std::max(g.HauteurEntete + 1, std::min(bas, HauteurPage - g.Haut - pied - pied / 2));
        g.HauteurLigne = std::max(1, (bas - g.HauteurEntete) / std::max(1, LignesParPage + LignesHorsPagination));
    } else {
        // Three margins lie above the grid and one below; the header counts as one more row.
        g.HauteurLigne = std::max(1, (HauteurPage - 4 * MargeV) / (LignesParPage + 1));
        g.HauteurEntete = g.HauteurLigne;
    }
    EcrireTextesPage(Canevas, Page, MargeH, MargeV, LargeurPage, HauteurPage);
    DessinerEntetes(Canevas, g);
    // The closing rows start where the last filled row ended, so the body must be drawn before
    // them.
    const int bas = DessinerCorps(Canevas, g, pageLignes);
    DessinerLignesFin(Canevas, g, bas);
}

int TTabImpr::LargeurColonne(int Colonne) const
{
    return Largeurs[static_cast<std::size_t>(std::clamp(Colonne, 0, MaxColonnes - 1))];
}

void TTabImpr::DessinerEntetes(TCanevas& Canevas, const TPageGrille& G)
{
    // While this is set, DessinerCase slants the titles and DessinerBordures the sides. It has to
    // be cleared before the body, whose cells go through the same two methods.
    EnteteEnCours = TypeTableau == 1 || TypeTableau == 5;
    int x = G.X;
    for (int c : G.Colonnes) {
        // A copy, so that forcing the outer borders on leaves the model as it was.
        Tcase h = CaseModele(c, 0);
        h.Haut.Visible = true;
        if (c == 0)
            h.Gauche.Visible = true;
        DessinerCase(Canevas, x, G.Haut, G.HauteurEntete, LargeurColonne(c), h);
        x += LargeurColonne(c);
    }
    EnteteEnCours = false;
}

// Draws the rows of one row page and returns the bottom of the last filled one, or of the header
// when there is none. With 43 rows at 20 per page, page 3 fills three places and the result lies
// under the third.
int TTabImpr::DessinerCorps(TCanevas& Canevas, const TPageGrille& G, int PageLignes)
{
    const int reelles = std::max(0, Corps.RowCount() - LignesHorsPagination);
    int bas = G.Haut + G.HauteurEntete;
    for (int i = 0; i < LignesParPage; ++i) {
        const int ligne = (PageLignes - 1) * LignesParPage + i;
        const int y = G.Haut + G.HauteurEntete + i * G.HauteurLigne;
        int x = G.X;
        for (int c : G.Colonnes) {
            DessinerCase(Canevas, x, y, G.HauteurLigne, LargeurColonne(c),
                         ligne < reelles ? CaseModele(c, ligne + 1) : blanche_);
            x += LargeurColonne(c);
        }
        if (ligne < reelles)
            bas = y + G.HauteurLigne;
    }
    return bas;
}

void TTabImpr::DessinerLignesFin(TCanevas& Canevas, const TPageGrille& G, int Bas)
{
    // The statistics rows, right under the page's last student row.
    const int reelles = std::max(0, Corps.RowCount() - LignesHorsPagination);
    for (int j = 0; j < LignesHorsPagination; ++j) {
        const int y = Bas + j * G.HauteurLigne;
        int x = G.X;
        for (int c : G.Colonnes) {
            int w = LargeurColonne(c);
            int xc = x;
            // On a type 11 page with a single column, the cell grows to the left by three widths
            // of the column before it; its right edge does not move.
            if (TypeTableau == 11 && G.Colonnes.size() == 1 && c > 0) {
                xc -= 3 * LargeurColonne(c - 1);
                w += 3 * LargeurColonne(c - 1);
            }
            DessinerCase(Canevas, xc, y, G.HauteurLigne, w, CaseModele(c, reelles + j + 1));
            x += LargeurColonne(c);
        }
    }
}

// Draws the visible sides of a cell. In a slanted header the upper ends of the sides move right by
// Decalage while the lower ends stay on the column: with X 100 and Decalage 60, the left side runs
// from 160 at the top to 100 at the bottom.
void TTabImpr::DessinerBordures(TCanevas& Canevas, int X, int Y, int H, int W, const Tcase& Case)
{
    const bool pente = EnteteEnCours;
    // In type 5, "Noms" keeps its left side upright and "Appréciations" both sides.
    const bool gaucheDroite = pente && TypeTableau == 5
                              && (Case.Texte == QStringLiteral("Noms") || Case.Texte == QStringLiteral("Appréciations"));
    const bool droiteDroite = pente && TypeTableau == 5 && Case.Texte == QStringLiteral("Appréciations");
    const int dg = pente && !gaucheDroite ? Decalage : 0;
    const int dd = pente && !droiteDroite ? Decalage : 0;
    const auto trait = [&](const Ttrait& T) {
        Canevas.CouleurPinceau = Couleurs ? T.Couleur : 0x000000;
        Canevas.StyleTrait = T.Style;
    };
    if (Case.Gauche.Visible) {
        trait(Case.Gauche);
        Canevas.Ligne(X + dg, Y, X, Y + H);
        // The second line of a double border lies 5 pixels inside the cell, in the strip
        // DessinerCase keeps out of the filled area.
        if (Case.Gauche.Double)
            Canevas.Ligne(X + dg + 5, Y, X + 5, Y + H);
    }
    if (Case.Droite.Visible) {
        trait(Case.Droite);
        Canevas.Ligne(X + W + dd, Y, X + W, Y + H);
        if (Case.Droite.Double)
            Canevas.Ligne(X + W + dd - 5, Y, X + W - 5, Y + H);
    }
    if (Case.Haut.Visible) {
        trait(Case.Haut);
        Canevas.Ligne(X + dg, Y, X + W + dd, Y);
        if (Case.Haut.Double)
            Canevas.Ligne(X + dg, Y + 5, X + W + dd, Y + 5);
    }
    if (Case.Bas.Visible) {
        trait(Case.Bas);
        Canevas.Ligne(X, Y + H, X + W, Y + H);
        if (Case.Bas.Double)
            Canevas.Ligne(X, Y + H - 5, X + W, Y + H - 5);
    }
    // The canvas is shared, so a dotted or other style must not carry over to the next lines
    // drawn.
    Canevas.StyleTrait = StylePinceau::Plein;
}

// Draws a cell in order: background, borders, text. The area inside the borders bounds the
// background and, for body cells, the text, so neither runs over a line.
void TTabImpr::DessinerCase(TCanevas& Canevas, int X, int Y, int H, int W, const Tcase& Case)
{
    if (Case.Contour == 99 && Case.Texte.isEmpty())
        return;
    // A double border takes 5 pixels and a single one 1. With X 100, W 80, a double left and a
    // single right side, g is 105 and d is 179.
    int g = X + (Case.Gauche.Visible ? (Case.Gauche.Double ? 5 : 1) : 0);
    int d = X + W - (Case.Droite.Visible ? (Case.Droite.Double ? 5 : 1) : 0);
    int h = Y + (Case.Haut.Visible ? (Case.Haut.Double ? 5 : 1) : 0);
    int b = Y + H - (Case.Bas.Visible ? (Case.Bas.Double ? 5 : 1) : 0);
    if (Case.CouleurFond != kBlancGrille && Couleurs) {
        Canevas.StyleFond = StyleBrosse::Plein;
        Canevas.CouleurBrosse = Case.CouleurFond;
        if (Case.Contour == 2 || Case.Contour == 4)
            Canevas.Remplir(QRect(QPoint(g, h), QPoint(d - 1, b - 1)));
        else if (Case.Contour == 1 && !Case.Texte.isEmpty()) {
            const int e = EpaisseurBande;
            Canevas.Remplir(QRect(g, h, d - g, e));
            Canevas.Remplir(QRect(g, b - e, d - g, e));
            Canevas.Remplir(QRect(g, h, e, b - h));
            Canevas.Remplir(QRect(d - e, h, e, b - h));
        }
    }
    // The text area shrinks by the band even when colours are off and no band is painted, so the
    // text is clipped alike in both cases.
    if (Case.CouleurFond != kBlancGrille && Case.Contour == 1 && !Case.Texte.isEmpty()) {
        g += EpaisseurBande;
        d -= EpaisseurBande;
        h += EpaisseurBande;
        b -= EpaisseurBande;
    }
    DessinerBordures(Canevas, X, Y, H, W, Case);
    if (Case.Texte.isEmpty())
        return;

    // Size and weight are set again for each text, because fitting an earlier cell may have left a
    // smaller size on the canvas.
    Canevas.SetTaillePolice(TailleTexte);
    Canevas.SetGras(Case.Marque == -100);
    Canevas.CouleurTexte = Couleurs ? Case.CouleurTexte : 0x000000;
    Canevas.StyleFond = StyleBrosse::Vide;
    if (EnteteEnCours) {
        if (TitreDroit(Case.Texte)) {
            QString l1, l2;
            int x1, y1, x2, y2;
            // Halfway up a slanted header cell the sides have moved by half of Decalage, so an
            // upright title is shifted by that much.
            AjusterTexte(Canevas, Case.Texte, W, H, X + Decalage / 2, Y, Case.Alignement, l1, l2, x1, y1, x2, y2);
            Canevas.EcrireTexte(x1, y1, l1);
            if (!l2.isEmpty())
                Canevas.EcrireTexte(x2, y2, l2);
        } else
            DessinerTitreIncline(Canevas, X, Y, H, W, Case.Texte);
    } else {
        QString l1, l2;
        int x1, y1, x2, y2;
        AjusterTexte(Canevas, Case.Texte, W, H, X, Y, Case.Alignement, l1, l2, x1, y1, x2, y2);
        const QRect interieur(QPoint(g, h), QPoint(d - 1, b - 1));
        Canevas.EcrireTexteDans(interieur, x1, y1, l1);
        if (!l2.isEmpty())
            Canevas.EcrireTexteDans(interieur, x2, y2, l2);
    }
    Canevas.SetGras(false);
    Canevas.StyleFond = StyleBrosse::Plein;
}

// Writes a header title rising to the right, 65 degrees in a preview and 61 on paper. Parts
// separated by "/i/" are written as parallel lines next to each other.
void TTabImpr::DessinerTitreIncline(TCanevas& Canevas, int X, int Y, int H, int W, const QString& Texte)
{
    int taille = 7, pas = 10;
    if (Apercu) {
        if (Zoom < 0.75) {
            taille = 2;
            pas = 2;
        } else if (Zoom < 1.5) {
            taille = 4;
            pas = 5;
        } else {
            taille = 7;
            pas = 10;
        }
    }
    Canevas.SetTaillePolice(taille);
    const int angle = Apercu ? 650 : 610;
    const QRect zone(X, Y, W, H);
    const QString marque = QStringLiteral("/i/");
    const int y = Y + H - (Apercu ? 5 : 30);
    // A title rising from y stays under the header's top: past that length
    // it is cut, with "…".
    const int hauteur = static_cast<int>((y - Y - 2) / std::sin(angle * M_PI / 1800.0));
    if (!Texte.contains(marque)) {
        const int th = Canevas.HauteurTexte(Texte);
        const int x = Apercu ? X + 3 : X + W / 2 - th / 2;
        // The last argument turns clipping off, since a slanted title leans out over the next
        // column's cell.
        EcrireTexteIncline(Canevas, zone, x, y, TexteAjuste(Canevas, Texte, hauteur), angle, 0, true);
        return;
    }
    QStringList parties;
    QString reste = Texte;
    // At most two marks are split, so there are up to three parts and the last keeps any further
    // mark: "A/i/B/i/C" gives A, B and C.
    for (int k = 0; k < 2; ++k) {
        const qsizetype i = reste.indexOf(marque);
        if (i < 0)
            break;
        parties << reste.left(i);
        reste = reste.mid(i + marque.size());
    }
    parties << reste;
    const int limite = std::min(LargeurPixels(215), hauteur);
    int th = Canevas.HauteurTexte(QStringLiteral("M"));
    if (!Apercu) {
        // Side by side the parts need their places and one more line across
        // the column (its slanted side leaves the slant's share of the 30
        // pixels above the bottom): a narrower column takes a smaller size,
        // so no line runs over the next column's side.
        const int place = W + (H > 0 ? 30 * Decalage / H : 0);
        const int n = static_cast<int>(parties.size());
        // The size stops at 4 even when the parts still do not fit.
        while (taille > 4 && 15 + (n - 1) * (th + 7) + th > place) {
            Canevas.SetTaillePolice(--taille);
            th = Canevas.HauteurTexte(QStringLiteral("M"));
        }
    }
    for (int k = 0; k < parties.size(); ++k) {
        const QString partie = TexteAjuste(Canevas, parties[k], limite);
        int x;
        if (Apercu)
            x = X + 3 + k * (th + pas);
        else
            x = k == 0 ? X + 15 : k == 1 ? X + th + 25 : X + 2 * th + 30;
        EcrireTexteIncline(Canevas, zone, x, y, partie, angle, 0, true);
    }
}

QString TTabImpr::NiemeMot(int N, const QString& Texte)
{
    QString mot;
    // The qv:: prefix reaches the free function; the bare name would find this member.
    qv::NiemeMot(N, Texte, mot);
    return mot;
}

// Fits a text into a cell on one line or two, first with a smaller font, then by a split between
// words, then with an ellipsis. Ligne2 is empty when one line is enough. The size found stays on
// the canvas, and the caller must draw with it.
void TTabImpr::AjusterTexte(TCanevas& Canevas, const QString& Texte, int W, int H, int X, int Y, char Align,
                            QString& Ligne1, QString& Ligne2, int& X1, int& Y1, int& X2, int& Y2)
{
    const int place = W - LargeurPixels(10);
    // The font shrinks down to 7 points. A size already at 7 or below, as in the smaller previews,
    // stays and goes straight to the split.
    while (Canevas.LargeurTexte(Texte) > place && Canevas.TaillePolice() > 7)
        Canevas.SetTaillePolice(Canevas.TaillePolice() - 1);
    // 'd' aligns right and 'c' or 'C' centres; any other letter aligns left. The side alignments
    // keep 10 pixels from the edge.
    const auto placer = [&](const QString& L, int Yl, int& Xl) {
        const int lw = Canevas.LargeurTexte(L);
        if (Align == 'd')
            Xl = X + W - lw - 10;
        else if (Align == 'c' || Align == 'C')
            Xl = X + W / 2 - lw / 2;
        else
            Xl = X + 10;
        (void)Yl;
    };
    Ligne2.clear();
    X2 = Y2 = 0;
    if (Canevas.LargeurTexte(Texte) <= place) {
        Ligne1 = Texte;
        Y1 = Y + H / 2 - Canevas.HauteurTexte(Texte) / 2;
        placer(Ligne1, Y1, X1);
        return;
    }
    // Words go on the first line until it reaches the room; the split falls
    // before the word that made it reach it.
    QString ligne;
    int mots = 0;
    // Empty words from double blanks are kept, so ligne stays a prefix of Texte and its length
    // serves as a position in it. From the second turn on it grows by at least the blank, so the
    // loop ends.
    while (Canevas.LargeurTexte(ligne) < place && ligne.size() < Texte.size()) {
        ++mots;
        const QString mot = NiemeMot(mots, Texte);
        ligne = mots == 1 ? mot : ligne + QLatin1Char(' ') + mot;
    }
    // For "Moyenne generale classe", when the second word reaches the room, ligne has 16
    // characters and the word 8: the cut at 8 gives "Moyenne " and "generale classe". When the
    // first word alone fills the room, the cut falls right after it.
    const qsizetype coupure = mots <= 1 ? NiemeMot(1, Texte).size() : ligne.size() - NiemeMot(mots, Texte).size();
    Ligne1 = Texte.left(coupure);
    Ligne2 = Texte.mid(coupure);
    if (Ligne1.size() < Texte.size()) {
        Ligne1 = TexteAjuste(Canevas, Ligne1.trimmed(), place);
        Ligne2 = TexteAjuste(Canevas, Ligne2.trimmed(), place);
        const int th = Canevas.HauteurTexte(Ligne1);
        // The two lines meet at the middle of the cell: with Y 100, H 60 and a text height of 25,
        // they start at 105 and 130.
        Y1 = Y + H / 2 - th;
        Y2 = Y + H / 2;
        placer(Ligne1, Y1, X1);
        placer(Ligne2, Y2, X2);
        return;
    }
    // A single word cannot be split, so it stays on one line and is shortened.
    Ligne1 = TexteAjuste(Canevas, Texte, place);
    Ligne2.clear();
    Y1 = Y + H / 2 - Canevas.HauteurTexte(Ligne1) / 2;
    placer(Ligne1, Y1, X1);
}

} // namespace qv
