/*
 * Places and writes the parts the chart drawers share. CadreGraphe chooses the box, from image
 * fractions on the screen or through XG and YG on paper. PlacerBandeLibelles and
 * PlacerLibellesAGauche may then shrink that box in place, so they must run before a drawer
 * derives its scale from it. PreparerCanevasGraphe comes before any measuring, because label room
 * and centring depend on the canvas font. Options and HautLegende are shared state, and printed
 * positions hold only for the page set up at the time.
 */
#include "council/graphes/cadregraphe.h"

#include "base/fichieroptions.h"
#include "base/outils.h"
#include "printing/canevas.h"
#include "printing/pageimpression.h"
#include "tables/grilletableau.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qv {

int HautLegende = 0;

QString LibelleGraphe(int Code)
{
    switch (Code) {
    case GrapheProfilEleve: return QStringLiteral("Profil élève");
    case GrapheProfilDetaille: return QStringLiteral("Profil détaillé de l'élève");
    case GrapheDiagrammeEtoile: return QStringLiteral("Diagramme en étoile");
    case GrapheEvolutionAnnee: return QStringLiteral("Evolution de l'année");
    case GrapheProfilCompare: return QStringLiteral("Profil comparé de l'élève");
    case GrapheRepartitionLivrets: return QStringLiteral("Répartition pour les livrets");
    case GrapheRepartitionNiveaux: return QStringLiteral("Répartition par niveaux");
    case GrapheRepartitionMoyennes: return QStringLiteral("Moyennes");
    default: return {};
    }
}

void DefinirHautLegende()
{
    // Recomputed for each printed box, since both the orientation and the page conversion can
    // change between runs.
    HautLegende = YFraction(Options.PortraitGraph ? 0.81 : 0.1);
}

int XG(int X)
{
    return ConvertirX(false, X, true);
}

int YG(int Y)
{
    return ConvertirY(false, Y);
}

int XFraction(double Fraction)
{
    // Rounding happens in tenths of a millimetre, before the conversion to pixels: 0.1 of a width
    // of 1900 gives 190, then XG(190).
    return XG(ArrondiPair(Fraction * LargeurImprimable));
}

int YFraction(double Fraction)
{
    return YG(ArrondiPair(Fraction * HauteurImprimable));
}

TCadreGraphe CadreEcran(const QSize& Image, double Gauche, double Haut, double Droite, double Bas)
{
    // An 800 x 600 image with 0.1, 0.1, 0.9, 0.9 gives Left 80, Top 60, Right 720, Bottom 540.
    return {ArrondiPair(Gauche * Image.width()), ArrondiPair(Haut * Image.height()),
            ArrondiPair(Droite * Image.width()), ArrondiPair(Bas * Image.height())};
}

TCadreGraphe CalculerCadreGraphe(bool Portrait, bool Legende, int Code)
{
    double a, b, c, d;
    // Portrait ignores Legende: the box ends at 0.7 of the height either way, which leaves the
    // legend its place from 0.81 down. In landscape the legend stands at the left instead, so the
    // box starts further right when there is one.
    if (Portrait) {
        a = 0.1;
        b = 0.9;
        c = Code == GrapheProfilDetaille ? 0.1 : 0.2;
        d = 0.7;
    } else if (Legende) {
        a = Code == GrapheDiagrammeEtoile ? 0.2 : 0.25;
        b = 0.95;
        c = Code == GrapheProfilDetaille ? 0.1 : 0.2;
        d = 0.9;
    } else {
        a = 0.2;
        b = 0.8;
        c = 0.2;
        d = 0.9;
    }
    // Comes after the branches because it overrides the bottom in both orientations; in portrait
    // 0.8 still ends above the legend at 0.81.
    if (Code == GrapheRepartitionLivrets)
        d = 0.8;
    return {XFraction(a), YFraction(c), XFraction(b), YFraction(d)};
}

TCadreGraphe CadreGraphe(const QSize& Image, bool Impression, int Code, double Gauche, double Haut, double Droite,
                         double Bas)
{
    // On paper Image and the four fractions are ignored; Code and the chart options alone choose
    // the box.
    if (!Impression)
        return CadreEcran(Image, Gauche, Haut, Droite, Bas);
    DefinirHautLegende();
    return CalculerCadreGraphe(Options.PortraitGraph, Options.AfficherLegende, Code);
}

double FacteurEchelle(const TGrilleTableau& Tableau, int Periode, int Colonne)
{
    double valeur = 0, coef = 0, autre = 0;
    uint8_t genre = 0;
    // A coefficient that cannot be read leaves the mark on its own scale instead of failing the
    // chart.
    if (!AnalyserCoefficient(Tableau.GetCoefficient(Periode, Colonne), valeur, genre, coef, autre))
        return 1;
    // "/40" gives 40 / 20 = 2, so a mark of 30 is drawn at 15.
    if (genre == 1)
        return valeur / 20;
    // "\a/b" is a mark out of a weighing b: it comes to 20 as "/a" does.
    if (genre == 3 && coef != 0)
        return coef / 20;
    return 1;
}

int HauteurValeur(int Unite, double Valeur, double Facteur)
{
    // With 10 pixels a mark, 30 out of 40 (factor 2) is 10 * 30 / 2 = 150 pixels high. Facteur
    // must not be 0.
    return ArrondiPair(Unite * Valeur / Facteur);
}

std::vector<int> ColonnesGraphe(TGrilleTableau& Tableau, int Periode, int LigneEleve, bool TexteSuffit)
{
    std::vector<int> colonnes;
    const int nombre = Tableau.GetNombreColonnes(Periode, true);
    for (int c = 0; c < nombre; ++c) {
        double v = 0;
        const bool note = TexteSuffit ? !Tableau.GetNote(Periode, c, LigneEleve).isEmpty()
                                      : Tableau.LireValeurNote(Periode, c, LigneEleve, v);
        // The result holds column indexes of the table, not positions in the chart, and is empty
        // when the student has nothing to show.
        if (note && (Options.SousMatieresGraph() || !Tableau.EstSousMatiere(c, Periode)))
            colonnes.push_back(c);
    }
    return colonnes;
}

int PremierePeriodeGraphe(int Periode)
{
    return Options.AfficherPeriodes ? 0 : Periode;
}

TColor CouleurPeriode(int Periode, int PeriodeCourante, TColor CouleurCourante)
{
    if (Periode == PeriodeCourante)
        return CouleurCourante;
    // The test keeps the index within 28 to 37, one colour for each of ten periods; later periods
    // fall back to the current one's colour.
    return Periode >= 0 && Periode < 10 ? Options.CouleursGraphiques[28 + Periode] : CouleurCourante;
}

void PreparerCanevasGraphe(TCanevas& Canevas)
{
    QFont police = Canevas.Police();
    // Only the family is taken over: the size and style stay the canvas's own.
    police.setFamily(Options.PoliceImpression.family());
    Canevas.SetPolice(police);
    Canevas.CouleurTexte = Couleur(0x000000);
    Canevas.CouleurPinceau = Couleur(0x000000);
    Canevas.EpaisseurPinceau = 1;
    Canevas.StyleTrait = StylePinceau::Plein;
    Canevas.StyleFond = StyleBrosse::Vide;
}

void EcrireCentre(TCanevas& Canevas, int X, int Y, const QString& Texte)
{
    Canevas.EcrireTexte(X - Canevas.LargeurTexte(Texte) / 2, Y, Texte);
}

void EcrireADroite(TCanevas& Canevas, int X, int Y, const QString& Texte)
{
    Canevas.EcrireTexte(X - Canevas.LargeurTexte(Texte), Y, Texte);
}

void EcrireTitreEcran(TCanevas& Canevas, int X, int Y, const QString& Titre)
{
    // Bold is set before EcrireCentre measures the title, so the centring uses the bold width. It
    // is off on return, whatever it was before.
    Canevas.SetGras(true);
    EcrireCentre(Canevas, X, Y, Titre);
    Canevas.SetGras(false);
}

void EcrireEchelleNotes(TCanevas& Canevas, int Left, int YAxe, int Unite)
{
    for (int i = 0; i <= 10; ++i) {
        // The trailing space is part of the measured text and keeps the digits off the axis. With
        // Unite 10 the mark 20 is centred 200 pixels above YAxe.
        const QString texte = QStringLiteral("%1 ").arg(2 * i, 2);
        EcrireADroite(Canevas, Left, YAxe - 2 * i * Unite - Canevas.HauteurTexte(texte) / 2, texte);
    }
}

namespace {

// The footer's line height, the 6 points the title block writes it at.
int HauteurPiedGraphe(const TCanevas& Canevas)
{
    QFont police = Canevas.Police();
    police.setPointSize(6);
    // Points become pixels by the device's resolution: 6 points are 50 pixels at 600 dpi but 8 at
    // 96, so the metrics must come from the device painted on.
    const QPaintDevice* appareil = Canevas.Peintre().device();
    return (appareil ? QFontMetrics(police, appareil) : QFontMetrics(police)).height();
}

// A label's turned cell: its width and height on the page.
QSize EtendueInclinee(const TCanevas& Canevas, const QString& Texte, int Angle)
{
    // Angle is in tenths of a degree. A text of 100 x 20 at 450 (45 degrees) needs 120 * 0.707,
    // rounded up to 85 pixels, both ways.
    const double a = Angle * M_PI / 1800.0;
    const double c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    const int l = Canevas.LargeurTexte(Texte), h = Canevas.HauteurTexte(Texte);
    return QSize(int(std::ceil(l * c + h * s)), int(std::ceil(l * s + h * c)));
}

} // namespace

int EcartLibelle(const TCanevas& Canevas)
{
    return std::max(3, Canevas.HauteurTexte(QStringLiteral("L")) / 3);
}

int BasLibellesSurLegende(const TCanevas& Canevas)
{
    return YFraction(0.8) - EcartLibelle(Canevas);
}

TBandeLibelles PlacerBandeLibelles(TCadreGraphe& Cadre, const QSize& Image, bool Impression, const TCanevas& Canevas,
                                   const std::vector<QString>& Libelles, int Angle)
{
    const int decalage = Impression ? 20 : 10;
    int limite, distance, droite;
    if (Impression) {
        limite = Options.PortraitGraph && Options.AfficherLegende ? BasLibellesSurLegende(Canevas)
                                                                  : YG(HauteurImprimable) - HauteurPiedGraphe(Canevas);
        // The difference of two positions gives a length, 400 tenths of a millimetre, free of the
        // page's origin.
        distance = YG(400) - YG(0);
        droite = XG(LargeurImprimable);
    } else {
        limite = Image.height();
        distance = limite;
        droite = Image.width();
    }
    int besoin = 0;
    for (const QString& l : Libelles)
        besoin = std::max(besoin, EtendueInclinee(Canevas, l, Angle).height());
    // A lambda because it is evaluated again for the result, after Bottom may have been raised.
    const auto bas = [&] { return std::min(Cadre.Bottom + distance, limite); };
    const int place = bas() - (Cadre.Bottom - decalage);
    // Raising the box gains room only while the band is cut off by limite; once it has its full
    // distance, it merely moves up with Bottom. Hence the second bound of hausse. On a screen
    // image 400 high with Top 40 and Bottom 360, a label needing 80 finds 400 - 350 = 50, so
    // Bottom rises by 30 to 330 and the band runs from 320 to 400.
    if (besoin > place && Cadre.Bottom + distance > limite) {
        const int hausse = std::min({besoin - place, Cadre.Bottom + distance - limite, (Cadre.Bottom - Cadre.Top) / 3});
        Cadre.Bottom -= std::max(0, hausse);
    }
    return {Cadre.Bottom - decalage, bas(), droite};
}

void EcrireLibelleIncline(TCanevas& Canevas, int Gauche, const TBandeLibelles& Bande, const QString& Texte, int Angle)
{
    const double a = Angle * M_PI / 1800.0;
    const double c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    const int h = Canevas.HauteurTexte(Texte);
    // The longest the text may run, up the band and across to its right.
    double longueur = 1e9;
    // Solves longueur * s + h * c + 1 <= band height for the text length. The threshold replaces a
    // test against 0 because the computed cosine of a right angle is tiny but not null. Both
    // cannot be skipped, as s and c are never small together, so 1e9 does not survive. Upright
    // text in a band of 80 may run 79 pixels.
    if (s > 1e-9)
        longueur = std::min(longueur, (Bande.Bas - Bande.Haut - h * c - 1) / s);
    if (c > 1e-9)
        longueur = std::min(longueur, (Bande.Droite - Gauche - h * s - 1) / c);
    const QString texte = TexteAjuste(Canevas, Texte, int(std::floor(longueur)));
    // The turned cell's lowest corner on the band's bottom, its leftmost on
    // the slot's left.
    const int y = Bande.Bas - 1 - int(std::ceil(h * c));
    EcrireTexteIncline(Canevas, QRect(QPoint(Gauche, Bande.Haut), QPoint(Bande.Droite - 1, Bande.Bas - 1)), Gauche, y,
                       texte, Angle, 0, false);
}

int PlacerLibellesAGauche(TCadreGraphe& Cadre, bool Impression, const TCanevas& Canevas,
                          const std::vector<QString>& Libelles, int Ecart)
{
    const int debut = Impression ? (!Options.PortraitGraph && Options.AfficherLegende ? XFraction(0.2) : XG(0)) + Ecart
                                 : Ecart;
    int besoin = 0;
    for (const QString& l : Libelles)
        besoin = std::max(besoin, Canevas.LargeurTexte(l));
    // On the screen with Ecart 5, Left 60 and Right 460, the labels have 50 pixels. If they need
    // 90, Left moves to 100 and 90 is returned; if they need 300, the move stops at 400 / 3 = 133
    // and 183 is returned, to which the caller must shorten them.
    if (Cadre.Left - Ecart - debut < besoin)
        Cadre.Left += std::max(0, std::min(besoin - (Cadre.Left - Ecart - debut), (Cadre.Right - Cadre.Left) / 3));
    return Cadre.Left - Ecart - debut;
}

void EcrireSansNotes(TCanevas& Canevas, const TCadreGraphe& Cadre)
{
    EcrireCentre(Canevas, ArrondiPair((Cadre.Left + Cadre.Right) / 2.0L), Cadre.Top, TexteSansNotes);
}

QString LibelleColonneGraphe(TGrilleTableau& Tableau, int Periode, int Colonne, bool AvecSousTitre)
{
    QString titre = Tableau.GetTitreColonne(Periode, Colonne, false);
    if (AvecSousTitre && titre.isEmpty() && Tableau.GetTypeTableau() != TypeTableau::SyntheseClasse)
        titre = Tableau.GetSousTitreColonne(Periode, Colonne);
    return titre;
}

QString TexteMoyenneGraphe(TGrilleTableau& Tableau, const QString& Texte)
{
    const double v = ConvertirEnReel(Texte);
    // -1 is taken as the conversion's answer for a text that is no number, so it is never
    // formatted as an average.
    return v == -1 ? QString() : Tableau.FormaterNote(v).trimmed();
}

QString MoyenneGeneraleClasse(TGrilleTableau& Tableau, int Periode)
{
    // The general average is read at a column index beyond the maximum number of columns, not from
    // a subject's column.
    return TexteMoyenneGraphe(Tableau, Tableau.GetMoyenneColonne(Periode, Options.NombreMaxColonnes + 1));
}

QString MoyenneGeneraleEleve(TGrilleTableau& Tableau, int Periode, int LigneEleve)
{
    return TexteMoyenneGraphe(Tableau, Tableau.GetMoyenneEleve(Periode, LigneEleve));
}

} // namespace qv
