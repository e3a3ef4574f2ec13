/*
 * Holds the page geometry a print or preview run shares, and the text helpers that work within it.
 * InitialiserPage fills the shared values from the print job, the preview job or a default page;
 * ConvertirX and ConvertirY then turn tenths of a millimetre into printer or preview pixels with
 * them. It must therefore run again after a change of orientation, margins or preview zoom.
 * AjusterTexteCellule fits a text into a cell on up to three lines, which Morceau cuts word by
 * word.
 */
#include "printing/pageimpression.h"

#include "base/fichieroptions.h"
#include "printing/canevas.h"
#include "printing/travailimpression.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qv {

TCanevas* CanevasImpression = nullptr;
bool OrientationPortrait = true;
bool ImpressionAnnulee = false;
int LargeurPagePixels = LargeurPageSansImprimante;
int HauteurPagePixels = HauteurPageSansImprimante;
int ResolutionX = ResolutionSansImprimante;
int ResolutionY = ResolutionSansImprimante;
int LargeurImprimable = 2032;
int HauteurImprimable = 2869;
int ZoomApercu = 50;
int LargeurApercu = 304;
int HauteurApercu = 430;
// Sizes 3 to 50 map to themselves until InitialiserPage refills them; entries 0 to 2 stay 0.
std::array<uint8_t, 51> TaillesPolice = [] {
    std::array<uint8_t, 51> t{};
    for (int n = 3; n <= 50; ++n)
        t[static_cast<std::size_t>(n)] = static_cast<uint8_t>(n);
    return t;
}();
bool FormatA3 = false;
TTravailImpression* Imprimante = nullptr;
TTravailImpression* ImprimanteApercu = nullptr;
int LargeurPageMm = 203;
int HauteurPageMm = 287;
int LargeurFeuillePixels = LargeurPageSansImprimante;

namespace {
TGeometrieImprimante& Geometrie()
{
    static TGeometrieImprimante g;
    return g;
}
} // namespace

// The reference stays valid for the whole run, but its contents change with the next
// InitialiserPage.
const TGeometrieImprimante& GeometriePageCourante()
{
    return Geometrie();
}
int IndexZoomApercu = 1;

// For example, 2.5 gives 2 and 3.5 gives 4.
int ArrondiPair(long double Valeur)
{
    // The default rounding mode takes halves to the even neighbour.
    return static_cast<int>(std::llrint(Valeur));
}

void InitialiserPage(bool Apercu)
{
    if (CanevasImpression)
        CanevasImpression->SetPolice(Options.PoliceImpression);
    // A cancelled run still gets its font above, but keeps the geometry computed before.
    if (ImpressionAnnulee)
        return;

    const int margesX = 10 * (Options.MargeGauche + Options.MargeDroite);
    const int margesY = 10 * (Options.MargeHaut + Options.MargeBas);
    int hs, vs;
    // A print job takes precedence over a preview job when both are set.
    TTravailImpression* page = Imprimante ? Imprimante : ImprimanteApercu;
    if (!page) {
        // Without a printer, the default page, turned as the document is.
        const int largeur = OrientationPortrait ? LargeurPageSansImprimante : HauteurPageSansImprimante;
        const int hauteur = OrientationPortrait ? HauteurPageSansImprimante : LargeurPageSansImprimante;
        LargeurPagePixels = largeur - margesX;
        HauteurPagePixels = hauteur - margesY;
        ResolutionX = ResolutionY = ResolutionSansImprimante;
        LargeurFeuillePixels = largeur;
        hs = ArrondiPair(largeur * 25.4L / ResolutionSansImprimante);
        vs = ArrondiPair(hauteur * 25.4L / ResolutionSansImprimante);
        TGeometrieImprimante g;
        g.LargeurPixels = g.LargeurPhysique = largeur;
        g.HauteurPixels = g.HauteurPhysique = hauteur;
        g.ResolutionX = g.ResolutionY = ResolutionSansImprimante;
        g.LargeurMm = hs;
        g.HauteurMm = vs;
        Geometrie() = g;
    } else {
        // Turned before the geometry is read, so that the sizes below belong to the page as the
        // document uses it.
        page->SetOrientation(OrientationPortrait);
        const TGeometrieImprimante g = page->Geometrie();
        Geometrie() = g;
        LargeurFeuillePixels = g.LargeurPhysique;
        LargeurPagePixels = g.LargeurPixels - margesX;
        HauteurPagePixels = g.HauteurPixels - margesY;
        ResolutionX = g.ResolutionX;
        ResolutionY = g.ResolutionY;
        hs = g.LargeurMm;
        vs = g.HauteurMm;
    }
    // A margin as wide as the page leaves a page of one pixel, not a
    // division by zero in every conversion.
    LargeurPagePixels = std::max(1, LargeurPagePixels);
    HauteurPagePixels = std::max(1, HauteurPagePixels);
    ResolutionX = std::max(1, ResolutionX);
    ResolutionY = std::max(1, ResolutionY);
    LargeurPageMm = hs;
    HauteurPageMm = vs;
    // Pixels to tenths of a millimetre: 2000 pixels at 254 dpi give 2000, that is 200 mm.
    LargeurImprimable = ArrondiPair(LargeurPagePixels * 254.0L / ResolutionX);
    HauteurImprimable = ArrondiPair(HauteurPagePixels * 254.0L / ResolutionY);

    // The preview at 50% uses 1.5 pixels per millimetre, truncated: a 203 by 287 mm page gives 304
    // by 430. The other two zooms halve or double that.
    const int l = static_cast<int>(std::trunc(hs * 1.5L));
    const int h = static_cast<int>(std::trunc(vs * 1.5L));
    switch (IndexZoomApercu) {
    case 0:
        ZoomApercu = 25;
        LargeurApercu = l / 2;
        HauteurApercu = h / 2;
        break;
    case 2:
        ZoomApercu = 100;
        LargeurApercu = 2 * l;
        HauteurApercu = 2 * h;
        break;
    default:
        // Any index other than 0 or 2 is put back to 1, so the stored index agrees with the zoom
        // in use.
        IndexZoomApercu = 1;
        ZoomApercu = 50;
        LargeurApercu = l;
        HauteurApercu = h;
        break;
    }

    for (int n = 3; n <= 50; ++n) {
        int taille = n;
        if (Apercu) {
            // Preview sizes follow the zoom, less one, and never fall below 1. At 50%, size 12
            // gives 6, then 5; size 3 gives 1.5, rounded to 2, then 1.
            const int v = ArrondiPair(n * static_cast<long double>(ZoomApercu) / 100);
            taille = v >= 2 ? v - 1 : 1;
        }
        TaillesPolice[static_cast<std::size_t>(n)] = static_cast<uint8_t>(taille);
    }

    // The limits, 250 mm upright and 350 mm sideways, lie between the widths of A4 (210 and 297
    // mm) and A3 (297 and 420 mm).
    FormatA3 = (OrientationPortrait && LargeurImprimable > 2500) || (!OrientationPortrait && LargeurImprimable > 3500);
}

// Shrinks X by the share of the width the margins take, then shifts it by the left margin. With
// 254 dpi, a LargeurPagePixels of 2000 and margins of 10 each, the factor is 0.9, so X = 1000
// prints at 900 + 100 = 1000.
int ConvertirX(bool Apercu, int X, bool AvecMarges)
{
    long double g = Options.MargeGauche;
    long double d = Options.MargeDroite;
    if (!AvecMarges) {
        // Leaving the margins out still counts 1 on each side, not 0; a print also moves one unit
        // to the left.
        g = d = 1;
        if (!Apercu)
            --X;
    }
    const long double m = 10 * (g + d);
    if (!Apercu)
        return ArrondiPair((1 - m * ResolutionX / (static_cast<long double>(LargeurPagePixels) * 254))
                               * (X * static_cast<long double>(ResolutionX) / 254)
                           + 10 * g * ResolutionX / 254);
    // The preview does the same on LargeurApercu and adds a fixed 5 pixels. With the numbers above
    // and a preview 300 wide, X = 1000 falls at 135 + 15 + 5 = 155.
    return ArrondiPair((LargeurApercu - m * LargeurApercu / LargeurPagePixels) * X / LargeurPagePixels * ResolutionX / 254
                       + 10 * g * LargeurApercu / LargeurPagePixels)
           + 5;
}

// Same calculation as ConvertirX on the height, but the top and bottom margins always apply.
int ConvertirY(bool Apercu, int Y)
{
    const long double h = Options.MargeHaut;
    const long double b = Options.MargeBas;
    const long double m = 10 * (h + b);
    if (!Apercu)
        return ArrondiPair((1 - m * ResolutionY / (static_cast<long double>(HauteurPagePixels) * 254))
                               * (Y * static_cast<long double>(ResolutionY) / 254)
                           + 10 * h * ResolutionY / 254);
    return ArrondiPair((HauteurApercu - m * HauteurApercu / HauteurPagePixels) * Y / HauteurPagePixels * ResolutionY
                           / 254
                       + 10 * h * HauteurApercu / HauteurPagePixels)
           + 5;
}

// Levels 1 to 4 go from light to darker grey; any other level, 0 included, gives white.
TColor GetCouleurGrise(uint8_t Niveau)
{
    switch (Niveau) {
    case 1: return Couleur(0xDFDFDF);
    case 2: return Couleur(0xCACACA);
    case 3: return Couleur(0xB6B6B6);
    case 4: return Couleur(0xA3A3A3);
    default: return Couleur(0xFFFFFF);
    }
}

TColor CouleurOmbrageImpression()
{
    return Options.ImpressionGris ? GetCouleurGrise(Options.NiveauGris) : Options.CouleurOmbrage;
}

void EcrireTexteIncline(TCanevas& Canevas, const QRect& Zone, int X, int Y, const QString& Texte, int Angle,
                        int /*Inutilise*/, bool SansCadre)
{
    // A text of five stars is skipped only when no frame is wanted; with a frame it is drawn like
    // any other.
    if (SansCadre && Texte == QLatin1String("*****"))
        return;
    Canevas.EcrireTexteTourne(Zone, X, Y, Texte, Angle, !SansCadre);
}

// X is the middle of the text, while Y is passed on as it is. Does nothing while no canvas is set.
void EcrireTexteCentre(int X, int Y, const QString& Texte)
{
    if (!CanevasImpression)
        return;
    CanevasImpression->EcrireTexte(X - CanevasImpression->LargeurTexte(Texte) / 2, Y, Texte);
}

QString TexteAjuste(const TCanevas& Canevas, const QString& Texte, int Largeur)
{
    if (Canevas.LargeurTexte(Texte) <= Largeur)
        return Texte;
    // A negative width counts as 0, since callers may subtract more than the cell holds.
    return Canevas.Mesures().elidedText(Texte, Qt::ElideRight, std::max(0, Largeur));
}

// Lowers the font one size at a time and cuts with an ellipsis only if TailleMini is still too
// wide. The canvas keeps the reduced size, so a caller that needs the former one must set it
// again.
QString TexteReduit(TCanevas& Canevas, const QString& Texte, int Largeur, int TailleMini)
{
    while (Canevas.LargeurTexte(Texte) > Largeur && Canevas.TaillePolice() > TailleMini)
        Canevas.SetTaillePolice(Canevas.TaillePolice() - 1);
    return TexteAjuste(Canevas, Texte, Largeur);
}

void DessinerBitmap(TCanevas& Canevas, const QRect& Zone, const QImage& Bitmap)
{
    Canevas.DessinerImage(Zone, Bitmap);
}

// Words count from 1, and each single blank ends one, so in "a  b" word 2 is empty and word 3 is
// "b". N below 1 or past the last word gives an empty Mot.
void NiemeMot(int N, const QString& Texte, QString& Mot)
{
    Mot.clear();
    qsizetype p = 0;
    for (int i = 0; i < N; ++i) {
        if (p < Texte.size()) {
            qsizetype fin = Texte.indexOf(QLatin1Char(' '), p);
            if (fin < 0)
                fin = Texte.size();
            Mot = Texte.mid(p, fin - p);
            p = fin + 1;
        } else {
            Mot.clear();
        }
    }
}

namespace {

// The run of Texte from Debut that the words from word Premier make before
// one reaches Largeur: its length, and the number of the first word left
// out (0 when every word fitted).
qsizetype Morceau(const TCanevas& Canevas, const QString& Texte, qsizetype Debut, int Premier, int Largeur,
                  int& Suivant)
{
    const qsizetype reste = Texte.size() - Debut;
    int i = Premier;
    QString mot;
    NiemeMot(i, Texte, mot);
    QString ligne = mot;
    qsizetype avant = 0; // length of the line before the last word added
    // With "alpha beta gamma", if "alpha beta" is too wide, avant is 6 and Suivant is 2: the run
    // is "alpha " with its blank, and the next one starts exactly on "beta".
    while (Canevas.LargeurTexte(ligne) < Largeur && ligne.size() < reste) {
        avant = ligne.size() + 1;
        ++i;
        NiemeMot(i, Texte, mot);
        ligne += QLatin1Char(' ') + mot;
    }
    if (i > Premier && Canevas.LargeurTexte(ligne) >= Largeur) {
        Suivant = i;
        return avant;
    }
    // Reached when the text ran out or the first word alone is too wide. That word is taken whole,
    // so each call moves forward; Suivant is one past the last word taken.
    Suivant = i + 1;
    return std::min(ligne.size(), reste);
}

} // namespace

// Returns 0 when the text stays on one line: draw Texte at X1, Y1, the second and third positions
// being left untouched. Returns 1 when it is split: draw Ligne1 to Ligne3 at their own positions.
// With Reduire, the canvas keeps the smaller font, which goes no lower than 7.
int AjusterTexteCellule(bool Reduire, TCanevas& Canevas, QString& Texte, int Gauche, int Haut, int Largeur, int Hauteur,
                        QChar Align, QString& Ligne1, QString& Ligne2, QString& Ligne3, int& X1, int& Y1, int& X2,
                        int& Y2, int& X3, int& Y3)
{
    // A tenth of the width is kept free: a cell 200 wide offers 180 to the text.
    const int L = Largeur - Largeur / 10;
    if (Reduire)
        while (Canevas.LargeurTexte(Texte) > L && Canevas.TaillePolice() > 7)
            Canevas.SetTaillePolice(Canevas.TaillePolice() - 1);

    // Centres the line vertically. X1 is set for 'c', 'd' and 'g' only; with another Align it
    // keeps the caller's value.
    const auto placerSeul = [&] {
        Y1 = Haut + Hauteur / 2 - Canevas.HauteurTexte(Texte) / 2;
        const int largeur = Canevas.LargeurTexte(Texte);
        if (Align == QLatin1Char('c'))
            X1 = Gauche + Largeur / 2 - largeur / 2;
        else if (Align == QLatin1Char('d'))
            X1 = Gauche + Largeur - largeur - Largeur / 10;
        else if (Align == QLatin1Char('g'))
            X1 = Gauche + 6;
        return 0;
    };
    if (Canevas.LargeurTexte(Texte) <= L)
        return placerSeul();

    // Word numbers count from the start of Texte; each line's run follows
    // the previous one's.
    int suivant = 0;
    const qsizetype n1 = Morceau(Canevas, Texte, 0, 1, L, suivant);
    Ligne1 = Texte.left(n1);
    // Too wide, yet taken whole: the text is a single word, so it is cut with an ellipsis and
    // placed as one line.
    if (Ligne1.size() >= Texte.size()) {
        Texte = TexteAjuste(Canevas, Texte, L);
        return placerSeul();
    }
    // A first word too wide for the cell makes line 1 alone, without the
    // blank after it: the next line starts past that blank, or its run
    // would be one character short and cut a word.
    qsizetype debut2 = n1;
    if (debut2 < Texte.size() && Texte.at(debut2) == QLatin1Char(' ') && !Ligne1.endsWith(QLatin1Char(' ')))
        ++debut2;
    int suivant2 = 0;
    const QString reste = Texte.mid(debut2);
    const qsizetype n2 = Morceau(Canevas, Texte, debut2, suivant, L, suivant2);
    Ligne2 = reste.left(n2);
    Ligne3 = reste.mid(n2);
    for (QString* ligne : { &Ligne1, &Ligne2, &Ligne3 }) {
        // The blank a line ends with is no part of what must fit.
        *ligne = TexteAjuste(Canevas, ligne->trimmed(), L);
    }

    const int t1 = Canevas.HauteurTexte(Ligne1);
    const int t2 = Canevas.HauteurTexte(Ligne2);
    // Every alignment but 'c' starts the split lines at the cell's left edge, stacked from the
    // top.
    if (Align != QLatin1Char('c')) {
        X1 = X2 = X3 = Gauche;
        Y1 = Haut + 3;
        Y2 = Haut + t1 + 2;
    } else {
        X1 = Gauche + Largeur / 2 - Canevas.LargeurTexte(Ligne1) / 2;
        X2 = Gauche + Largeur / 2 - Canevas.LargeurTexte(Ligne2) / 2;
        X3 = Gauche + Largeur / 2 - Canevas.LargeurTexte(Ligne3) / 2;
        // Two lines sit around the quarter and three-quarter heights: for a cell 40 high and lines
        // of 10, at 5 and 25 below Haut.
        if (Ligne3.isEmpty()) {
            Y1 = Haut + Hauteur / 2 - Hauteur / 4 - t1 / 2;
            Y2 = Haut + Hauteur / 2 + Hauteur / 4 - t1 / 2;
        } else {
            // Three lines would not fit that spacing, so they stack from the top, 2 pixels apart:
            // lines of 10 start at 0, 12 and 24.
            Y1 = Haut;
            Y2 = Haut + t1 + 2;
        }
    }
    Y3 = Y2 + t2 + 2;
    return 1;
}

} // namespace qv
