/*
 * Draws the seating plan twice over: in plan pixels on an image, and scaled to the page of a print
 * job. Both routes read PlanClasse.Elements, where entry 0 is the desk and entries 1 to
 * NombreTables are the tables, and share the helpers that centre text, fit the desk's caption and
 * write a table's names. The helpers measure with the canvas's current font, so a font must be set
 * before they are called. Printing passes every plan coordinate through ConvertirXPlan and
 * ConvertirYPlan, against an area that ZonePlanImprimee has made large enough for the whole plan.
 */
#include "shell/dessinplan.h"

#include "base/fichiereleves.h"
#include "base/fichieroptions.h"
#include "base/listesbase.h"
#include "base/planclasse.h"
#include "platform/horloge.h"
#include "printing/canevas.h"
#include "printing/pageimpression.h"
#include "printing/travailimpression.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// Side of the black corner square, in plan pixels; the printed page has no such squares.
constexpr int kCoinPlan = 8;

// Centred on X; within a surface of width Largeur when one is given, so a
// name wider than its table at the plan's far edge stays on the image or
// the sheet.
void EcrireCentrePlan(TCanevas& Canevas, int X, int Y, const QString& Texte, int Largeur = 0)
{
    const int largeur = Canevas.LargeurTexte(Texte);
    int gauche = X - largeur / 2;
    // The right edge is held first and the left edge last, so a text wider than the surface starts
    // at 0 and runs over on the right. With X 590, a text 60 wide and a surface of 600, 560
    // becomes 540.
    if (Largeur > 0)
        gauche = std::max(0, std::min(gauche, Largeur - largeur));
    Canevas.EcrireTexte(gauche, Y, Texte);
}

// The font of the print settings, by its name only.
QFont PolicePlan(int Points, bool Gras)
{
    QFont police(Options.PoliceImpression.family());
    police.setPointSize(Points);
    police.setBold(Gras);
    return police;
}

// "Bureau" and the plan's title in the desk's box, at their places Y1 and
// Y2: where the box is narrower or lower than the font needs, a smaller
// size, down to 4 points, then the two lines stacked in the box and cut
// with "…". The font's size is given back.
void LegendeBureau(TCanevas& Canevas, const QRect& Bureau, int Y1, int Y2)
{
    const int taille = Canevas.TaillePolice();
    // Room kept on each side for the outline: a pen of 1 gives 3, so a box 100 wide leaves 94 for
    // the text.
    const int marge = 2 + std::max(1, Canevas.EpaisseurPinceau);
    const int largeur = Bureau.width() - 2 * marge;
    const QString bureau = QStringLiteral("Bureau");
    // Measures again at each call, with the size the canvas has at that moment; the loop below
    // relies on this to see the effect of each step.
    const auto tient = [&] {
        return Canevas.LargeurTexte(bureau) <= largeur && Canevas.LargeurTexte(TitrePlan) <= largeur
               && 2 * Canevas.HauteurTexte(bureau) + 2 * marge <= Bureau.height();
    };
    // The floor of 4 points also ends the loop when the title can never fit; TexteAjuste then cuts
    // what is still too wide.
    while (!tient() && Canevas.TaillePolice() > 4)
        Canevas.SetTaillePolice(Canevas.TaillePolice() - 1);
    const int h = Canevas.HauteurTexte(bureau);
    if (Y1 < Bureau.top() + marge || Y2 < Y1 + h || Y2 + h > Bureau.bottom() - marge) {
        // The free height is split into three equal gaps: above, between and below the lines. A
        // box 40 high with lines of 15 gives 3, so the lines start 3 and 21 under its top. When
        // the lines are taller than the box the gap is 0.
        const int libre = std::max(0, Bureau.height() - 2 * h) / 3;
        Y1 = Bureau.top() + libre;
        Y2 = Y1 + h + libre;
    }
    const int centre = Bureau.left() + Bureau.width() / 2;
    EcrireCentrePlan(Canevas, centre, Y1, TexteAjuste(Canevas, bureau, largeur));
    EcrireCentrePlan(Canevas, centre, Y2, TexteAjuste(Canevas, TitrePlan, largeur));
    Canevas.SetTaillePolice(taille);
}

// Writes the two names centred on CentreX, each at its own height. A table whose student id
// EleveDuPlan refuses stays blank, and only an accepted id reaches the lookup in ListeEleves.
void NomsTablePlan(TCanevas& Canevas, const std::array<int32_t, 4>& Table, int HautNom, int HautPrenom,
                   int CentreX, int Largeur)
{
    if (!EleveDuPlan(Table[MotEleve]))
        return;
    const auto eleve = ChercherEleveParId(ListeEleves, Table[MotEleve]);
    EcrireCentrePlan(Canevas, CentreX, HautNom, eleve->Nom.Texte(), Largeur);
    EcrireCentrePlan(Canevas, CentreX, HautPrenom, eleve->Prenom.Texte(), Largeur);
}

} // namespace

void DessinerPlan(QImage& Image)
{
    // The painter is declared before the canvas built on it, so it outlives the canvas and lets go
    // of the image last.
    QPainter peintre(&Image);
    TCanevas c(peintre);
    DessinerPlan(c, Image.size());
}

void DessinerPlan(TCanevas& c, const QSize& Taille)
{
    c.StyleFond = StyleBrosse::Plein;
    c.CouleurBrosse = Couleur(0xFFFFFF);
    // Wipes the whole surface first, so an image drawn on before keeps nothing of its former plan.
    c.Remplir(QRect(QPoint(0, 0), Taille));
    c.StyleFond = StyleBrosse::Vide;
    c.SetPolice(PolicePlan(10, true));
    // Fills the square, then puts back the empty fill that the outlines are drawn with; every call
    // must leave the canvas in that state for the next Rectangle.
    const auto coin = [&](int X, int Y) {
        c.StyleFond = StyleBrosse::Plein;
        c.CouleurBrosse = Couleur(0x000000);
        c.Remplir(QRect(X, Y, kCoinPlan, kCoinPlan));
        c.StyleFond = StyleBrosse::Vide;
    };

    const auto& bureau = PlanClasse.Elements[0];
    c.Rectangle(bureau[MotX], bureau[MotY], bureau[MotX] + kLargeurBureau, bureau[MotY] + kProfondeurBureau);
    coin(bureau[MotX], bureau[MotY]);
    LegendeBureau(c, QRect(bureau[MotX], bureau[MotY], kLargeurBureau, kProfondeurBureau), bureau[MotY] + 20,
                  bureau[MotY] + 40);

    c.SetPolice(PolicePlan(8, false));
    for (int k = 1; k <= NombreTables; ++k) {
        const auto& t = PlanClasse.Elements[static_cast<std::size_t>(k)];
        c.Rectangle(t[MotX], t[MotY], t[MotX] + LargeurTable, t[MotY] + ProfondeurTable);
        coin(t[MotX], t[MotY]);
        // The last name goes 8 pixels under the table's top and the first name at half its depth;
        // the image's width keeps both from running off at the sides.
        NomsTablePlan(c, t, t[MotY] + 8, t[MotY] + ProfondeurTable / 2, t[MotX] + LargeurTable / 2, Taille.width());
    }
}

int ConvertirXPlan(int X, int LargeurClient, int LargeurPage)
{
    if (LargeurClient <= 0)
        return 0;
    // Divides as double, since an integer division would lose the position: X 200 in a client 800
    // wide on a page of 2400 gives 0.25, then 600.
    return static_cast<int>(std::nearbyint(static_cast<double>(X) / LargeurClient * LargeurPage));
}

int ConvertirYPlan(int Y, int HauteurClient, int HauteurPage)
{
    if (HauteurClient <= 0)
        return 0;
    // The whole client height covers only 1/1.8 of the page. Y 180 in a client 600 high on a page
    // of 3000 gives 100, then 500, where a plain scale would give 900.
    return static_cast<int>(std::nearbyint(Y / 1.8 / HauteurClient * HauteurPage));
}

QSize ZonePlanImprimee(const QSize& Client)
{
    // Width and height grow separately: a client of 800 x 600 and a plan of 700 x 900 give 800 x
    // 900.
    return Client.expandedTo(EtenduePlan());
}

QString TitreTravailPlan()
{
    return QStringLiteral("QV - Plan de ") + TitrePlan;
}

bool ImprimerPlan(int LargeurClient, int HauteurClient)
{
    if (!Imprimante)
        return false;
    OrientationPortrait = true;
    Imprimante->SetOrientation(true);
    Imprimante->SetTitre(TitreTravailPlan());
    // Cleared before the job starts, so a cancel left from an earlier print cannot abort this one.
    ImpressionAnnulee = false;
    if (!Imprimante->Commencer())
        return false;
    const TGeometrieImprimante g = Imprimante->Geometrie();
    const QSize zone = ZonePlanImprimee(QSize(LargeurClient, HauteurClient));
    // Converts positions, not lengths: each box below is drawn from its two converted corners, so
    // two elements that share an edge on the plan share it on the page whatever the rounding.
    const auto X = [&](int V) { return ConvertirXPlan(V, zone.width(), g.LargeurPixels); };
    const auto Y = [&](int V) { return ConvertirYPlan(V, zone.height(), g.HauteurPixels); };
    TCanevas& c = *Imprimante->Canevas();
    c.StyleFond = StyleBrosse::Vide;

    c.SetPolice(PolicePlan(16, true));
    const QString titre = QStringLiteral("Plan de la classe ") + TitrePlan;
    EcrireCentrePlan(c, g.LargeurPixels / 2, Y(0), titre);
    // A tall plan maps half a table's depth to less than the title's
    // height: the date then goes just under the title.
    const int sousTitre = Y(0) + c.HauteurTexte(titre);
    // The title's height had to be taken before this change of font, while 16 points was still
    // set.
    c.SetPolice(PolicePlan(12, false));
    EcrireCentrePlan(c, g.LargeurPixels / 2, std::max(Y(ProfondeurTable / 2), sousTitre),
                     Aujourdhui().toString(QStringLiteral("dd/MM/yyyy")));

    c.SetPolice(PolicePlan(10, true));
    const auto& bureau = PlanClasse.Elements[0];
    c.Rectangle(X(bureau[MotX]), Y(bureau[MotY]), X(bureau[MotX] + kLargeurBureau), Y(bureau[MotY] + kProfondeurBureau));
    // QRect counts its last pixel as inside, hence the -1: corners at 100 and 300 give 100 to 299,
    // a width of 200, the same as the outline.
    LegendeBureau(c, QRect(QPoint(X(bureau[MotX]), Y(bureau[MotY])),
                           QPoint(X(bureau[MotX] + kLargeurBureau) - 1, Y(bureau[MotY] + kProfondeurBureau) - 1)),
                  Y(bureau[MotY] + 20), Y(bureau[MotY] + 40));

    // Changes the size alone, starting from the desk's font, whose size LegendeBureau has given
    // back.
    c.SetTaillePolice(8);
    for (int k = 1; k <= NombreTables; ++k) {
        const auto& t = PlanClasse.Elements[static_cast<std::size_t>(k)];
        c.Rectangle(X(t[MotX]), Y(t[MotY]), X(t[MotX] + LargeurTable), Y(t[MotY] + ProfondeurTable));
        NomsTablePlan(c, t, Y(t[MotY] + 5), Y(t[MotY] + ProfondeurTable / 2), X(t[MotX] + LargeurTable / 2),
                      g.LargeurPixels);
    }

    // The notice's cancel is served before the page goes.
    QCoreApplication::processEvents();
    if (ImpressionAnnulee) {
        Imprimante->Abandonner();
        return false;
    }
    return Imprimante->Terminer();
}

} // namespace qv
