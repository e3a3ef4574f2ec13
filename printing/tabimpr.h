#pragma once
// The grid printer: a header grid and a body grid printed as a table over
// as many pages as it needs, on the printer job or on a preview image. A
// table too wide is cut into column pages with the leading and trailing
// fixed columns repeated on each, a table too long into row pages with the
// statistics rows repeated under each; page p shows column page
// ((p - 1) mod column pages) + 1 of row page ((p - 1) div column pages) + 1.
// The grids are read, never owned; the page model is rebuilt at each call
// of Imprimer. At most 300 column pages and 301 columns are laid out: the
// columns past them are not printed.
#include "platform/couleurs.h"
#include "printing/canevas.h"

#include <QFont>
#include <QString>

#include <array>
#include <vector>

namespace qv {

class TGrilleImpression;
struct TGeometrieImprimante;

struct Ttrait
{
    bool Visible = true;
    bool Double = false;
    StylePinceau Style = StylePinceau::Plein;
    TColor Couleur = 0x000000;
};

struct Tcase
{
    int Marque = 0; // -100: bold
    Ttrait Haut, Bas, Gauche, Droite;
    QString Texte;
    char Alignement = 'g';
    TColor CouleurFond = 0xFFFFFF;
    TColor CouleurTexte = 0x000000;
    uint8_t Contour = 0;
    static Tcase Blanche();
};

class TTabImpr
{
public:
    static constexpr int MaxPagesColonnes = 300;
    static constexpr int MaxColonnes = 301;

    TTabImpr(const TGrilleImpression& Entete, const TGrilleImpression& Corps, const QString& Titre, int LignesParPage,
             int ColonnesFixesGauche, int ColonnesFixesDroite, int LignesHorsPagination, const QFont* Police,
             int Option = 0);
    virtual ~TTabImpr() = default;

    const TGrilleImpression& Entete;
    const TGrilleImpression& Corps;
    QString Titre;
    int LignesParPage = 1;
    int ColonnesFixesGauche = 0;
    int ColonnesFixesDroite = 0;
    int LignesHorsPagination = 0;
    QFont Police;
    uint8_t TypeTableau = 0;
    int NombreColonnesSynthese = 0;
    QString TexteHautGauche, TexteHautDroite, TexteBasGauche;
    bool Couleurs = false;
    bool Apercu = false;
    int ModeTaille = 1;
    double Zoom = 1;
    double Echelle = 1;
    std::array<int, MaxColonnes> ColDebut{};
    std::array<int, MaxColonnes> ColFin{};
    std::array<int, MaxColonnes> Largeurs{};
    int NombrePagesColonnes = 0;
    int NombrePagesLignes = 0;
    int LargeurPage = 0;
    int HauteurPage = 0;
    int Decalage = 0;
    int DerniereLigne = -1;
    int TailleTexte = 10, TaillePied = 8, TaillePiedCentre = 6, TailleTitre = 14;
    int EpaisseurBande = 5;
    bool EnteteEnCours = false;

    void SetTaille(int Mode, double AEchelle);
    // Column and row pages for a width in device pixels.
    virtual void CalculerPages(int Largeur);
    virtual int CalculerColonnes(int Largeur, double AEchelle, double AZoom);
    int NombrePages() const { return NombrePagesColonnes * NombrePagesLignes; }
    // On the preview (Apercu), pages PremierePage..DernierePage on Canevas,
    // an image of Largeur x Hauteur pixels. On the printer job (Imprimante),
    // which it begins and ends itself, the pages the range question gives;
    // the question is asked only while AfficherDialogue is set, which it
    // clears, and its answer is kept in ResultatDialogue. False when
    // nothing was printed (range refused, no job).
    bool Imprimer(TCanevas* Canevas, int PremierePage, bool& ResultatDialogue, bool& AfficherDialogue, int Largeur,
                  int Hauteur, bool SautsExplicites, int DernierePage);
    int LargeurPixels(int Largeur) const;
    // The column pages the printer cuts on a page of geometry G.
    void CouperCommeImprimante(const TGeometrieImprimante& G);
    // Page Page as the printer draws it on a page of geometry G, on Canevas
    // in that page's pixels (a preview scales its painter to its image),
    // after the page set-up for the printer (InitialiserPage(false)).
    void DessinerPageImprimante(TCanevas& Canevas, int Page, const TGeometrieImprimante& G);

    // The page model: entry 0 an empty column, entry c + 1 column c (its
    // header cell, then one cell per body row). Emptied after Imprimer.
    std::vector<std::vector<Tcase>> Modele;
    void ConstruireModele();

protected:
    virtual void ConstruireColonnes();
    virtual void PreparerMetriques(TCanevas& Canevas, int Largeur, int Hauteur);
    bool DemanderPages(int& De, int& A);
    virtual void DessinerPage(TCanevas& Canevas, int Page, int MargeH, int MargeV);
    // Where a page's grid lies and the columns it shows.
    struct TPageGrille
    {
        int X = 0;
        int Haut = 0;
        int HauteurEntete = 0;
        int HauteurLigne = 0;
        std::vector<int> Colonnes;
    };
    void DessinerEntetes(TCanevas& Canevas, const TPageGrille& G);
    // The bottom of the page's last student row.
    int DessinerCorps(TCanevas& Canevas, const TPageGrille& G, int PageLignes);
    void DessinerLignesFin(TCanevas& Canevas, const TPageGrille& G, int Bas);
    int LargeurColonne(int Colonne) const;
    virtual void DessinerCase(TCanevas& Canevas, int X, int Y, int H, int W, const Tcase& Case);
    void DessinerBordures(TCanevas& Canevas, int X, int Y, int H, int W, const Tcase& Case);
    void DessinerTitreIncline(TCanevas& Canevas, int X, int Y, int H, int W, const QString& Texte);
    // The fitted lines of a cell: one line (Ligne2 empty) or two.
    void AjusterTexte(TCanevas& Canevas, const QString& Texte, int W, int H, int X, int Y, char Align, QString& Ligne1,
                      QString& Ligne2, int& X1, int& Y1, int& X2, int& Y2);
    static QString NiemeMot(int N, const QString& Texte);
    const Tcase& CaseModele(int Colonne, int Ligne) const;
    // The columns a page draws: the leading fixed, the page's, the trailing.
    std::vector<int> ColonnesPage(int PageColonnes) const;
    void EcrireTextesPage(TCanevas& Canevas, int Page, int MargeH, int MargeV, int Largeur, int Hauteur);
    virtual int MargeVerticaleImprimante(const TGeometrieImprimante& G) const;
    // The page width the printer's columns are cut for.
    virtual int LargeurColonnesImprimante(const TGeometrieImprimante& G) const;
    bool AfficherDialogueInterne_ = false;
    bool dialogueRepondu_ = false;
    int de_ = 1, a_ = 1;
    Tcase blanche_ = Tcase::Blanche();
    bool imprimante_ = false;
};

} // namespace qv
