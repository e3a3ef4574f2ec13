/*
 * Draws the subject table of a report card on the bulletin canvas: header, one row per printable
 * subject, general average and vertical rules, in either of two layouts chosen by ModeMatieres.
 * EcrireLignesMatieres walks the columns of Copie(), filters them with EstMatiereImprimable and
 * advances a y cursor by the height each row function returns. Header, rows and rules each step
 * through the optional columns on their own, so a change of width or order must be made in all of
 * them and in GetXAppreciations. The heights and bottoms below are shared state, to be set before
 * drawing. A linked table that fails to load raises ImpressionAnnulee, which ends the rows.
 */
#include "printing/bulletins/tableaumatieres.h"

#include "base/constantes.h"
#include "base/fichiermatieres.h"
#include "base/fichiersoutils.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/modele.h"
#include "base/outils.h"
#include "base/reglesbase.h"
#include "platform/boitemessage.h"
#include "platform/nomsfichiers.h"
#include "printing/bulletins/detailnotes.h"
#include "printing/bulletins/outilsbulletin.h"
#include "printing/cacheappreciations.h"
#include "printing/cachetableauxlies.h"
#include "tables/procedurestableaux.h"

#include <QFileInfo>

#include <array>

namespace qv {

using namespace bulletin;

// Top of the header. The header is 100 high, so rows and their shading start at HautTableau + 100,
// which is 450 with this default.
int HautTableau = 350;
// Height of a full row, also used for the general average. At zero the rows would be drawn on top
// of each other, because the row functions return it as the distance to advance.
int HauteurLigne = 0;
// Height of a sub-subject's row; EcrireLignesMatieres also uses it to climb back to the slot kept
// for a main subject.
int HauteurLigneSousMatiere = 0;
// Where the inner vertical rules and most column shading stop, whereas the outer borders and the
// subject column's rule go on to BasTableau.
int BasLignes = 0;
int BasTableau = 0;
int LargeurColonneMatiere = 400;
// True for one row per subject with its average, class average and comments; false for the groups
// layout, which puts NombreGroupes columns of 140 before the average.
bool ModeMatieres = true;
int NombreGroupes = 0;
// One running weighted average per group column. Subject rows add to it, a module row prints it
// and clears it, and EcrireLignesMatieres resizes it at the start of a table in the groups layout.
std::vector<TCalMoy> MoyennesModule;

namespace {

// The row's teacher table was loaded (TableauLie).
bool TableauLieCharge = false;

int NombreColonnesTab(int Periode)
{
    return Copie().GetNombreColonnes(Periode, true);
}

// The normal periods whose averages precede the current ones: those before
// a normal period, every one for an exam, simulation or year period.
std::vector<int> PeriodesPrecedentesTab(int Periode)
{
    // With three normal periods, normal period 1 gives {0}, while a year or exam period placed
    // after them gives {0, 1, 2}.
    std::vector<int> p;
    TGrilleTableau& t = Copie();
    const int normales = t.GetNombrePeriodesNormales();
    // The bound is tested first so that GetTypePeriode is not asked about a period past the end;
    // such a period counts as not normal and gets all the normal ones.
    const bool normale = Periode < t.GetNombrePeriodes() && t.GetTypePeriode(Periode) == 0;
    const int fin = normale ? std::min(Periode, normales) : normales;
    for (int i = 0; i < fin; ++i)
        p.push_back(i);
    return p;
}

// Period 0 has nothing before it, so its columns are dropped even when the option is on.
bool AvecPeriodesPrecedentesTab(int Periode)
{
    return O(OptionBulletin::PeriodesPrecedentes) && Periode > 0;
}

// Width of the earlier periods' columns, between the subject and the current average. Each takes
// 85, or 170 when option 121 adds the class average beside the student's: two earlier periods give
// 170 or 340. The header, the rows and the vertical rules advance by the same amounts.
int LargeurAvantMoyennesTab(int Periode)
{
    if (!AvecPeriodesPrecedentesTab(Periode))
        return 0;
    return (O(121) ? 170 : 85) * static_cast<int>(PeriodesPrecedentesTab(Periode).size());
}

// Ranks win over the number of marks: ColonneNombreTab is false as soon as ranks are on, so at
// most one of the two 100-wide columns exists and GetXAppreciations counts 100 once for the pair.
bool ColonneRangTab()
{
    return O(OptionBulletin::ColonneRangs) && O(OptionBulletin::ColonneRangOuNombre);
}
bool ColonneNombreTab()
{
    return O(OptionBulletin::ColonneNombreEleves) && O(OptionBulletin::ColonneRangOuNombre)
        && !O(OptionBulletin::ColonneRangs);
}

// From 0 to 3, the number of equal parts into which the width left after the value columns is cut
// by BordColonneAppreciations.
int NombreColonnesAppreciationsTab()
{
    return int(O(OptionBulletin::ColonneAppreciationsGenerales)) + int(O(OptionBulletin::ColonneProgres))
        + int(O(OptionBulletin::ColonneConseils));
}

// The comments are drawn on this page: page 1 of a one-sheet card, page 2
// of a two-page one.
bool AppreciationsSurPageTab(int Page)
{
    return O(OptionBulletin::UneSeuleFeuille) ? Page == 1 : Page == 2;
}

// A value text of the document, formatted when it is a number.
QString ValeurTab(const QString& Texte)
{
    // A negative result stands for a text that is not a number. Such a text, an absence mark for
    // instance, is printed as it is, except a literal -1, which goes on to FormaterNote.
    const double v = ConvertirEnReel(Texte.trimmed());
    if (v < 0 && Texte.trimmed() != QLatin1String("-1"))
        return Texte.trimmed();
    return Copie().FormaterNote(v).trimmed();
}

// The smallest size a header title or a subject name shrinks to so as to
// stay in its cell.
constexpr int kTailleMiniCellule = 4;

// A header cell: the vertical rule at its right edge when asked, the text
// fitted (shrinking, centred) on one, two or three lines.
void EcrireTitreColonne(bool Apercu, int X, int Y, int Largeur, int Hauteur, const QString& Texte, bool Trait)
{
    TCanevas& c = C();
    // Drawn before the test for an empty title, so that a column without a title still gets its
    // right edge.
    if (Trait)
        LigneB(Apercu, X + Largeur, Y, X + Largeur, Y + Hauteur);
    if (Texte.isEmpty())
        return;
    const int taille = c.TaillePolice();
    QString t = Texte, l1, l2, l3;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
    // Both edges are converted and then subtracted, rather than converting the width, so the cell
    // ends on the same pixel as the rules drawn at those edges.
    const int g = PX(Apercu, X), h = PY(Apercu, Y);
    const int lg = PX(Apercu, X + Largeur) - g, ht = PY(Apercu, Y + Hauteur) - h;
    c.StyleFond = StyleBrosse::Vide;
    // The fitting shrinks to 7 points for the width; lines that still
    // stand taller than the cell (the 33-high halves of a two-line title)
    // shrink further, so no title runs over the header's rules.
    int lignes = 0;
    bool reduite = false;
    for (;;) {
        t = Texte;
        l1.clear(), l2.clear(), l3.clear();
        // A result of 0 means that the title holds on one line, left in t; otherwise an empty
        // third line tells two lines from three.
        lignes = AjusterTexteCellule(true, c, t, g, h, lg, ht, QLatin1Char('c'), l1, l2, l3, x1, y1, x2, y2, x3, y3) == 0
            ? 1 : (l3.isEmpty() ? 2 : 3);
        if (lignes * c.HauteurTexte(QStringLiteral("H")) <= ht || c.TaillePolice() <= kTailleMiniCellule)
            break;
        c.SetTaillePolice(c.TaillePolice() - 1);
        reduite = true;
    }
    const int pas = c.HauteurTexte(QStringLiteral("H"));
    if (lignes == 1) {
        // The horizontal place is computed from the text's width at the final size; only the
        // height comes from the fitting.
        c.EcrireTexte(g + lg / 2 - c.LargeurTexte(t) / 2, y1, t);
    } else if (lignes == 2 && ht / 2 >= pas) {
        // Each line is centred in its own half, at a quarter and three quarters of the height: 25
        // and 75 for a cell of 100. The test above makes sure that a half can hold a line.
        c.EcrireTexte(g + lg / 2 - c.LargeurTexte(l1) / 2, h + ht / 4 - c.HauteurTexte(l1) / 2, l1);
        c.EcrireTexte(g + lg / 2 - c.LargeurTexte(l2) / 2, h + 3 * ht / 4 - c.HauteurTexte(l2) / 2, l2);
    } else if (lignes == 3 && !reduite) {
        // At the fitting's own size its places hold.
        c.EcrireTexte(x1, y1, l1);
        c.EcrireTexte(x2, y2, l2);
        c.EcrireTexte(x3, y3, l3);
    } else {
        // Shrunk past the fitting, whose places are for the larger size, or
        // two lines too tall for the halves: stacked and centred in the cell.
        const std::array<const QString*, 3> texte = { &l1, &l2, &l3 };
        // Two lines of 15 in a cell of 40 leave 10, so the first starts 5 below the top. When the
        // lines are still too tall at the smallest size, max keeps the first one at the top of the
        // cell.
        int y = h + std::max(0, (ht - lignes * pas) / 2);
        for (int i = 0; i < lignes; ++i) {
            c.EcrireTexte(g + lg / 2 - c.LargeurTexte(*texte[i]) / 2, y, *texte[i]);
            y += pas;
        }
    }
    // The canvas is shared, so the caller's size is put back for the next title.
    c.SetTaillePolice(taille);
}

// A value centred in its cell (X, Y, Largeur, Hauteur) of the row.
void ValeurCentreeTab(bool Apercu, int X, int Y, int Largeur, int Hauteur, const QString& Texte)
{
    if (Texte.isEmpty())
        return;
    TCanevas& c = C();
    c.StyleFond = StyleBrosse::Vide;
    // The centre is taken between the converted edges, so the value stays in the middle of its
    // rules at any scale of the preview.
    const int cx = (PX(Apercu, X) + PX(Apercu, X + Largeur)) / 2;
    const int cy = (PY(Apercu, Y) + PY(Apercu, Y + Hauteur)) / 2;
    c.EcrireTexte(cx - c.LargeurTexte(Texte) / 2, cy - c.HauteurTexte(Texte) / 2, Texte);
}

// Callers fill the band before writing the row, as it would cover the text. It leaves 2 units free
// at the top and bottom so that the horizontal rules of the neighbouring rows stay visible.
void EcrireBandeGrisee(bool Apercu, int Y, int Hauteur)
{
    TCanevas& c = C();
    c.StyleFond = StyleBrosse::Plein;
    c.CouleurBrosse = CouleurOmbrageImpression();
    // A QRect built from two points includes both corners, hence the 1 taken off the right and the
    // bottom.
    c.Remplir(QRect(QPoint(PX(Apercu, 0), PY(Apercu, Y + 2)), QPoint(PX(Apercu, LargeurImprimable) - 1,
                                                                         PY(Apercu, Y + Hauteur - 2) - 1)));
    // Back to no fill, otherwise the texts that follow would be drawn on a solid background.
    c.StyleFond = StyleBrosse::Vide;
}

// Shades a column over its whole height, with no gap at the rows. It must run before the rows are
// drawn, as EcrireLignesMatieres does.
void OmbrerColonneTab(bool Apercu, int X, int Largeur, int Haut, int Bas)
{
    // A table without rows, or bottoms that are not set yet, would give an inverted rectangle.
    if (Bas <= Haut)
        return;
    TCanevas& c = C();
    c.StyleFond = StyleBrosse::Plein;
    c.CouleurBrosse = CouleurOmbrageImpression();
    c.Remplir(QRect(QPoint(PX(Apercu, X), PY(Apercu, Haut)), QPoint(PX(Apercu, X + Largeur) - 1, PY(Apercu, Bas) - 1)));
    c.StyleFond = StyleBrosse::Vide;
}

// The teachers of a synthesis column: civility and surname, ", " between.
QString ProfesseursColonneTab(int Periode, int Colonne)
{
    TGrilleTableau& t = Copie();
    // Index 0 with the flag true returns the number of teachers; indexes from 1 with the flag
    // false return their ids.
    const int n = t.GetProfesseurColonne(Periode, Colonne, 0, true);
    QStringList noms;
    for (int i = 1; i <= n; ++i) {
        // An id that is no longer in the teacher list is skipped, which leaves no stray comma in
        // the result.
        const auto prof = ChercherProfesseurParId(t.GetProfesseurColonne(Periode, Colonne, i, false));
        if (!prof)
            continue;
        // The civility indexes a fixed table, so a value out of range gives the surname alone.
        const QString civ = prof->Civilite < Civilites.size() ? Civilites[prof->Civilite] : QString();
        noms << (civ.isEmpty() ? QString(prof->Nom) : civ + QLatin1Char(' ') + prof->Nom);
    }
    return noms.join(QStringLiteral(", "));
}

// One text of the subject cell, fitted into it (shrinking, left-aligned).
void EcrireLibelleMatiere(bool Apercu, const QString& Texte, int X, int Y, int Largeur, int Hauteur, int Decalage)
{
    if (Texte.isEmpty())
        return;
    TCanevas& c = C();
    const int taille = c.TaillePolice();
    QString t = Texte, l1, l2, l3;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
    const int g = PX(Apercu, X), h = PY(Apercu, Y);
    const int lg = PX(Apercu, X + Largeur) - g, ht = PY(Apercu, Y + Hauteur) - h;
    // Whatever the fitting decided, each line goes through TexteAjuste with the cell's width
    // before it is drawn.
    const auto couper = [&c, lg](const QString& s) { return TexteAjuste(c, s, lg); };
    c.StyleFond = StyleBrosse::Vide;
    // On one line the caller's Decalage places the text. It is a distance in canvas pixels below
    // the cell's top, already converted, and must not go through PY again.
    if (AjusterTexteCellule(true, c, t, g, h, lg, ht, QLatin1Char('g'), l1, l2, l3, x1, y1, x2, y2, x3, y3) == 0) {
        c.EcrireTexte(g, h + Decalage, couper(t));
    } else {
        // Hauteur is the height given for this text, which is half the row when the teachers are
        // written below. From 76 to 149 two lines take size 6, from 150 size 7; lower cells keep
        // the size left by the fitting.
        if (Hauteur > 75)
            c.SetTaillePolice(Taille(Hauteur < 150 ? 6 : 7));
        // Two lines taller than their cell (a long name in the upper half of
        // a low row) shrink until they fit, so the second never reaches the
        // teachers below; a smaller size may hold the name on one line.
        const int marge = Hauteur > 75 ? 2 : 0;
        int pas = c.HauteurTexte(QStringLiteral("H"));
        // Two lines of 20 in a cell of 37 need 40, so the size drops by one and the name is fitted
        // again from its full text. The loop also ends when the name comes back to one line.
        while (!l2.isEmpty() && 2 * pas + marge > ht && c.TaillePolice() > kTailleMiniCellule) {
            c.SetTaillePolice(c.TaillePolice() - 1);
            pas = c.HauteurTexte(QStringLiteral("H"));
            t = Texte;
            l1.clear(), l2.clear(), l3.clear();
            // The single line comes back in t, not in l1, so it is moved there for the drawing
            // below.
            if (AjusterTexteCellule(false, c, t, g, h, lg, ht, QLatin1Char('g'), l1, l2, l3, x1, y1, x2, y2, x3, y3) == 0)
                l1 = t, l2.clear();
        }
        if (l2.isEmpty()) {
            // The caller's offset was computed for the size before shrinking, so a line that
            // shrank is centred again from its real height.
            c.EcrireTexte(g, h + std::max(0, (ht - pas) / 2), couper(l1));
        } else {
            // Two below the cell's top when the row is tall (starting above it
            // put the first line on the row's rule); else from the offset that
            // centres one line, kept within the cell.
            const int debut = Hauteur > 75 ? h + 2 : std::max(h + 1, std::min(h + Decalage, h + ht - 2 * pas));
            c.EcrireTexte(g, debut, couper(l1));
            c.EcrireTexte(g, debut + pas, couper(l2));
        }
    }
    c.SetTaillePolice(taille);
}

// Writes the subject and its teachers in the first column. Up to 50 high they share one line, the
// subject in the left half; above that the subject takes the upper half and the teachers the
// lower. Without teachers the subject gets the whole cell.
void EcrireMatiereProfesseurs(bool Bulletin, bool SousMatiere, bool Apercu, bool Variante, int Taille, int Y,
                              int Hauteur, int Colonne, bool Gras, int Periode)
{
    (void)Taille;
    TCanevas& c = C();
    TGrilleTableau& t = Copie();
    // The cell's 8 and 6 points are paper sizes: through the size table, so
    // that the preview's page image, drawn smaller than the sheet, scales
    // them like every other text of the page (the table is the identity on
    // paper).
    const int huit = TaillesPolice[8], six = TaillesPolice[6];
    Police(huit, Gras);
    const QString matiere = t.GetTitreColonne(Periode, Colonne, Variante);
    // A report card names the teachers in every case, a statement only with the option
    // ReleveParPage; otherwise the empty text selects the layouts without teachers.
    const QString profs = (Bulletin || O(OptionBulletin::ReleveParPage)) ? ProfesseursColonneTab(Periode, Colonne)
                                                                         : QString();
    // A sub-subject is indented by 50 and loses as much width, so both kinds end 5 before the
    // column's rule: with a column of 400, 5 + 390 and 55 + 340 both give 395.
    const int x = SousMatiere ? 55 : 5;
    const int largeur = LargeurColonneMatiere - (SousMatiere ? 60 : 10);
    // Offset that puts a line around the height Demi, measured at the size in force, so Police
    // must be called first. Paper subtracts half the line's height, the preview all of it. An
    // empty text is measured as an A to avoid a zero height.
    const auto decalage = [&c, Apercu](int Demi, const QString& Texte) {
        const int ht = c.HauteurTexte(Texte.isEmpty() ? QStringLiteral("A") : Texte);
        return LY(Apercu, Demi) - (Apercu ? ht : ht / 2);
    };
    if (Hauteur <= 50) {
        Police(six, Gras);
        if (profs.isEmpty()) {
            EcrireLibelleMatiere(Apercu, matiere, x, Y, largeur, Hauteur, decalage(Hauteur / 2, matiere));
        } else {
            EcrireLibelleMatiere(Apercu, matiere, x, Y, largeur / 2, Hauteur, decalage(Hauteur / 2, matiere));
            const int xp = x + largeur / 2 + (SousMatiere ? 50 : 0);
            Police(six, false);
            EcrireLibelleMatiere(Apercu, profs, xp, Y, largeur / 2, Hauteur, decalage(Hauteur / 2, profs));
        }
        return;
    }
    if (profs.isEmpty()) {
        EcrireLibelleMatiere(Apercu, matiere, x, Y, largeur, Hauteur, decalage(Hauteur / 2, matiere));
        return;
    }
    const int demi = Hauteur / 2;
    // The subject's line must end above the teachers' line: a row too low
    // for the two at 8 points takes a smaller size, down to 6.
    int taille = huit, dm = 0, dp = 0;
    // Each pass measures both texts at one size and stops at the first where they do not overlap,
    // or at six, which is accepted whatever the gap.
    for (;; --taille) {
        Police(taille, Gras);
        dm = decalage(demi / 2, matiere);
        const int hauteurMatiere = c.HauteurTexte(matiere);
        Police(taille, false);
        dp = decalage(demi / 2, profs);
        const int sixieme = c.HauteurTexte(QStringLiteral("A")) / 6;
        // Teachers too wide for one line will be cut in two, so they start near the top of their
        // half instead of around its middle.
        if (c.LargeurTexte(profs) > LX(Apercu, largeur))
            dp = sixieme;
        // Pixels between the bottom of the subject and the top of the teachers; a negative value
        // means that they overlap.
        int ecart = PY(Apercu, Y + demi) + dp - (PY(Apercu, Y) + dm + hauteurMatiere);
        if (Hauteur > 75) {
            // The subject moves down and the teachers up by a sixth of a
            // line, as far as they stay apart.
            const int pas = std::clamp(ecart / 2, 0, sixieme);
            dm += pas;
            dp -= pas;
            ecart -= 2 * pas;
        }
        if (ecart >= 0 || taille <= six)
            break;
    }
    Police(taille, Gras);
    EcrireLibelleMatiere(Apercu, matiere, x, Y, largeur, demi, dm);
    Police(taille, false);
    // The lower part takes the rest and not demi, so an odd height loses nothing: 75 gives 37 and
    // 38.
    EcrireLibelleMatiere(Apercu, profs, x, Y + demi, largeur, Hauteur - demi, dp);
}

// Six bars, one per level, show how the class's marks are spread; the bar of the student's own
// level is filled. The base is at three quarters of the row and a bar is at most half the row
// high, so the chart stays between a quarter and three quarters.
void DessinerNiveauxTab(bool Apercu, int X, int Y, int Hauteur, int Periode, int Colonne, double Note)
{
    TGrilleTableau& t = Copie();
    TCanevas& c = C();
    const int h = HauteurGraphNiveaux(t);
    // Width of a bar: 15 for a setting of 12. The six bars run from X + 15 to X + 105, inside a
    // column 10 * h = 120 wide.
    const int u = ArrondiPair(5.0L * h / 4);
    const int base = Y + 3 * Hauteur / 4;
    Trait(Couleur(0x484848));
    LigneB(Apercu, X + u, base, X + 7 * u, base);
    const int notes = ConvertirEnEntier(t.GetNombreNotes(Periode, Colonne).trimmed());
    const int niveau = NiveauNote(t, Periode, Colonne, Note);
    Trait();
    for (int r = 0; r <= 5; ++r) {
        int n = ConvertirEnEntier(t.GetEffectifNiveau(Periode, Colonne, r).trimmed());
        // A count above the number of marks is inconsistent and would push the bar out of its row,
        // so it is drawn as zero.
        if (n > notes)
            n = 0;
        // Multiplied before dividing to keep precision in integers: 5 marks out of 20 in a row of
        // 100 give 100 * 5 / 2 / 20 = 12. The test on notes avoids a division by zero.
        const int haut = notes > 0 ? Hauteur * n / 2 / notes : 0;
        c.StyleFond = r == niveau ? StyleBrosse::Plein : StyleBrosse::Vide;
        c.CouleurBrosse = Couleur(0x808000);
        c.Rectangle(PX(Apercu, X + (r + 1) * u), PY(Apercu, base - haut), PX(Apercu, X + (r + 2) * u),
                    PY(Apercu, base));
    }
    c.StyleFond = StyleBrosse::Vide;
}

// Converts a mark to a position on the axis shared by both charts: a margin of 20, then h for 2
// marks, so 0 to 20 spans 10 * h. With h at 20, a mark of 12 falls at X + 140.
int XEchelleTab(int X, int h, double Note)
{
    return X + 20 + ArrondiPair(h / 2.0L * Note);
}

// Places the student's mark on a horizontal axis, against the band from the lowest to the highest
// mark and the class average. The caller has checked that Note is a number.
void DessinerPositionTab(bool Apercu, int X, int Y, int Hauteur, int Periode, int Colonne, double Note)
{
    TGrilleTableau& t = Copie();
    TCanevas& c = C();
    const int h = HauteurGraphPosition(t);
    const double bas = ConvertirEnReel(t.GetNoteMin(Periode, Colonne).trimmed());
    const double haut = ConvertirEnReel(t.GetNoteMax(Periode, Colonne).trimmed());
    const double moyenne = ConvertirEnReel(t.GetMoyenneColonne(Periode, Colonne).trimmed());
    // A negative maximum means that the column has no marks, hence no band.
    if (haut >= 0) {
        // A missing minimum is negative and would start left of the axis, so it is treated as
        // zero.
        const int x1 = bas <= 0 ? X + 20 : XEchelleTab(X, h, bas);
        const int x2 = haut <= 0 ? X + 20 + 20 * h : XEchelleTab(X, h, haut);
        c.StyleFond = StyleBrosse::Plein;
        c.CouleurBrosse = EclaircirCouleur(Couleur(0x00FFFF), 30);
        Trait();
        c.Rectangle(PX(Apercu, x1), PY(Apercu, Y + Hauteur / 3), PX(Apercu, x2), PY(Apercu, Y + 2 * Hauteur / 3));
    }
    const int milieu = Y + Hauteur / 2;
    if (moyenne >= 0) {
        c.StyleFond = StyleBrosse::Plein;
        c.CouleurBrosse = Couleur(0xFFFFFF);
        const int xm = XEchelleTab(X, h, moyenne);
        // The class's white dot sits on top of the middle line and the student's black one hangs
        // below it, so both remain visible when the two values are equal.
        c.Ellipse(PX(Apercu, xm - 5), PY(Apercu, milieu - 10), PX(Apercu, xm + 5), PY(Apercu, milieu));
    }
    c.StyleFond = StyleBrosse::Plein;
    c.CouleurBrosse = Couleur(0x000000);
    const int xe = XEchelleTab(X, h, Note);
    c.Ellipse(PX(Apercu, xe - 5), PY(Apercu, milieu), PX(Apercu, xe + 5), PY(Apercu, milieu + 10));
    c.StyleFond = StyleBrosse::Vide;
    const int axe = Y + 4 * Hauteur / 5;
    LigneB(Apercu, X + 20, axe, X + 20 + 10 * h, axe);
    // One tick every 2 marks, longer at 0, 10 and 20.
    for (int k = 0; k <= 10; ++k) {
        const int long_ = k % 5 == 0 ? 10 : 5;
        LigneB(Apercu, X + 20 + k * h, axe - long_, X + 20 + k * h, axe);
    }
    Police(Taille(7));
    TexteB(Apercu, X + 2, axe - 20, QStringLiteral("0"));
    TexteB(Apercu, X + 20 + 10 * h + 2, axe - 20, QStringLiteral("20"));
}

// One horizontal guide per normal period, with thick ticks for the lowest and highest marks and a
// white dot for the class average. The student's dots come from PointsEvolutionTab, which repeats
// this geometry and must be changed with it.
void DessinerEvolutionTab(bool Apercu, int X, int Y, int Hauteur, int Periode, int Colonne)
{
    TGrilleTableau& t = Copie();
    TCanevas& c = C();
    const int h = HauteurGraphEvolution(t);
    const int n = t.GetNombrePeriodesNormales();
    if (n <= 0)
        return;
    // Dividing by n + 1 keeps the guides off the row's own rules: three periods in a row of 100
    // give guides at 25, 50 and 75.
    const int s = Hauteur / (n + 1);
    // The same subject may stand in another column in another period, so it is followed by its id.
    const int idMatiere = t.GetIdMatiereColonne(Periode, Colonne);
    Police(Taille(6));
    // Later periods get their guide and number but no values. A period beyond the normal ones,
    // such as an exam, shows them all.
    const int derniere = Periode < n ? Periode : n - 1;
    for (int p = 0; p < n; ++p) {
        const int y = Y + (p + 1) * s;
        Trait(Couleur(0xC0C0C0));
        LigneB(Apercu, X + 20, y, X + 20 + 10 * h, y);
        TexteB(Apercu, X + 2, y - LY(Apercu, 10), QString::number(p + 1));
        if (p > derniere)
            continue;
        // The current period keeps the column being printed without a search; elsewhere a negative
        // result means that the subject is not taught in that period.
        const int col = p == Periode ? Colonne : t.ChercherColonneMatiere(idMatiere, p);
        if (col < 0)
            continue;
        Trait(0, StylePinceau::Plein, 2);
        for (const QString& v : {t.GetNoteMin(p, col), t.GetNoteMax(p, col)}) {
            const double m = ConvertirEnReel(v.trimmed());
            if (m >= 0)
                LigneB(Apercu, XEchelleTab(X, h, m), y - 8, XEchelleTab(X, h, m), y + 8);
        }
        // Ends the thick pen of the ticks, so the dot and the next guides are not drawn with it.
        Trait();
        const double moyenne = ConvertirEnReel(t.GetMoyenneColonne(p, col).trimmed());
        if (moyenne >= 0) {
            c.StyleFond = StyleBrosse::Plein;
            c.CouleurBrosse = Couleur(0xFFFFFF);
            const int xm = XEchelleTab(X, h, moyenne);
            // This dot has a radius of 7 and the student's 5, so a student exactly at the average
            // shows as a black dot in a white ring.
            c.Ellipse(PX(Apercu, xm - 7), PY(Apercu, y - 7), PX(Apercu, xm + 7), PY(Apercu, y + 7));
        }
        c.StyleFond = StyleBrosse::Vide;
    }
    c.StyleFond = StyleBrosse::Vide;
}

// The student's black dots of the evolution chart, drawn over the guides.
void PointsEvolutionTab(bool Apercu, int X, int Y, int Hauteur, int Periode, int Colonne, int LigneEleve)
{
    TGrilleTableau& t = Copie();
    const int h = HauteurGraphEvolution(t);
    const int n = t.GetNombrePeriodesNormales();
    if (n <= 0)
        return;
    const int s = Hauteur / (n + 1);
    const int idMatiere = t.GetIdMatiereColonne(Periode, Colonne);
    // Same cut as in DessinerEvolutionTab, so no dot lands on a guide without class values.
    const int derniere = Periode < n ? Periode : n - 1;
    C().StyleFond = StyleBrosse::Plein;
    C().CouleurBrosse = Couleur(0x000000);
    for (int p = 0; p <= derniere; ++p) {
        const int col = p == Periode ? Colonne : t.ChercherColonneMatiere(idMatiere, p);
        double m = -1;
        // A period where the student has no numeric mark leaves its guide without a dot.
        if (col < 0 || !t.LireValeurNote(p, col, LigneEleve, m))
            continue;
        const int y = Y + (p + 1) * s;
        const int x = XEchelleTab(X, h, m);
        C().Ellipse(PX(Apercu, x - 5), PY(Apercu, y - 5), PX(Apercu, x + 5), PY(Apercu, y + 5));
    }
    C().StyleFond = StyleBrosse::Vide;
}

// The subject code of a synthesis column; empty for a column of no subject.
QString CodeMatiereColonneTab(int Periode, int Colonne)
{
    const int id = Copie().GetIdMatiereColonne(Periode, Colonne);
    return id > 0 ? GetCodeMatiere(id) : QString();
}

// University rows whose own value shows in "Moy x" instead of the average.
bool LigneUniversitaireTab(int Periode, int Colonne)
{
    const QString code = CodeMatiereColonneTab(Periode, Colonne);
    return code == QLatin1String("ECTS") || code == QStringLiteral("Validé");
}

// A main subject whose next column is its "grade" subject.
bool ColonneGradeSuitTab(int Periode, int Colonne)
{
    TGrilleTableau& t = Copie();
    // The bound is checked before the next column's code is read, since the main subject may be
    // the last column.
    return t.EstMatierePrincipale(Colonne, Periode) && Colonne + 1 < t.GetNombreColonnes(Periode, true)
        && CodeMatiereColonneTab(Periode, Colonne + 1) == QLatin1String("grade");
}

// "Moy x": the mark as printed times a numeric coefficient, formatted;
// empty when either is not a number.
QString MoyenneMultiplieeTab(const QString& Note, const QString& Coefficient)
{
    TGrilleTableau& t = Copie();
    const double m = ConvertirEnReel(Note.trimmed());
    const double k = ConvertirEnReel(Coefficient.trimmed());
    if (m < 0 || k < 0)
        return QString();
    // The mark is formatted and read back before multiplying, so the product agrees with the
    // rounded mark the reader sees. If 12.346 prints as 12.35, a coefficient of 2 is applied to
    // 12.35.
    return t.FormaterNote(ConvertirEnReel(t.FormaterNote(m).trimmed()) * k).trimmed();
}

// The value columns of a row from X; returns where they end.
int EcrireColonnesOptionnellesTab(bool Apercu, int X, int Y, int Hauteur, int Periode, int Colonne, int LigneEleve,
                                  bool MoyenneGenerale, int NombreNotesProf)
{
    TGrilleTableau& t = Copie();
    TCanevas& c = C();
    const int taille = c.TaillePolice();
    // x advances by a column's width whether or not a value is written. Blank cells therefore keep
    // later columns under their titles, which EcrireEnteteMatieres lays out in this same order.
    int x = X;
    const QString note = MoyenneGenerale ? t.GetMoyenneEleve(Periode, LigneEleve) : t.GetNote(Periode, Colonne, LigneEleve);
    double valeur = -1;
    // Stays false without a student, so the charts are skipped on a blank card; valeur is read
    // only where this is true.
    const bool numerique = LigneEleve >= 0 && (valeur = ConvertirEnReel(note.trimmed())) >= 0;
    if (O(OptionBulletin::ColonneCoef)) {
        if (!MoyenneGenerale) {
            const QString coef = t.GetCoefficient(Periode, Colonne);
            // In the groups layout a coefficient of 0 is left blank; the other layout prints it.
            if (ModeMatieres || coef.trimmed() != QLatin1String("0"))
                ValeurCentreeTab(Apercu, x, Y, 100, Hauteur, coef);
        }
        x += 100;
    }
    if (ModeUniversite) {
        // Their values are the groups layout's; the one-row layout keeps
        // the columns empty.
        const bool valeurs = !ModeMatieres && LigneEleve >= 0;
        // The grade is a subject of its own in the next column, so its value is read from Colonne
        // + 1 and shown on the main subject's row.
        const bool grade = valeurs && !MoyenneGenerale && ColonneGradeSuitTab(Periode, Colonne);
        if (O(118)) {
            if (grade)
                ValeurCentreeTab(Apercu, x, Y, 100, Hauteur, ValeurTab(t.GetNote(Periode, Colonne + 1, LigneEleve)));
            x += 100;
        }
        if (O(119)) {
            // The general average and the university rows show their own value here;
            // EcrireLigneGroupes leaves their average cell empty for that reason. A main subject
            // followed by its grade shows mark times coefficient.
            if (valeurs && (MoyenneGenerale || LigneUniversitaireTab(Periode, Colonne)))
                ValeurCentreeTab(Apercu, x, Y, 140, Hauteur, ValeurTab(note));
            else if (grade)
                ValeurCentreeTab(Apercu, x, Y, 140, Hauteur, MoyenneMultiplieeTab(note, t.GetCoefficient(Periode, Colonne)));
            x += 140;
        }
    }
    if (ColonneNombreTab()) {
        if (!MoyenneGenerale)
            ValeurCentreeTab(Apercu, x, Y, 100, Hauteur, t.GetNombreNotes(Periode, Colonne).trimmed());
        x += 100;
    }
    if (ColonneRangTab()) {
        // Texts such as 12/34 are wide for a cell of 100, so they are written one size smaller,
        // never below 1.
        c.SetTaillePolice(std::max(1, taille - 1));
        ValeurCentreeTab(Apercu, x, Y, 100, Hauteur,
                         TexteRangMatiere(MoyenneGenerale ? disposition::M() + 1 : Colonne, Periode, LigneEleve,
                                          TableauLieCharge && !MoyenneGenerale));
        c.SetTaillePolice(taille);
        x += 100;
    }
    if (O(OptionBulletin::NotesExtremes)) {
        if (!MoyenneGenerale) {
            ValeurCentreeTab(Apercu, x, Y, 100, Hauteur, ValeurTab(t.GetNoteMin(Periode, Colonne)));
            ValeurCentreeTab(Apercu, x + 100, Y, 100, Hauteur, ValeurTab(t.GetNoteMax(Periode, Colonne)));
        }
        x += 200;
    }
    if (O(OptionBulletin::Niveaux)) {
        if (!MoyenneGenerale && numerique)
            DessinerNiveauxTab(Apercu, x, Y, Hauteur, Periode, Colonne, valeur);
        x += 10 * HauteurGraphNiveaux(t);
    }
    if (O(OptionBulletin::NombreDeNotes)) {
        // This number is counted in the linked table, so the cell stays blank when none was
        // loaded.
        if (!MoyenneGenerale && TableauLieCharge)
            ValeurCentreeTab(Apercu, x, Y, 100, Hauteur, QString::number(NombreNotesProf));
        x += 100;
    }
    if (O(OptionBulletin::GraphiquePosition)) {
        if (!MoyenneGenerale && numerique)
            DessinerPositionTab(Apercu, x, Y, Hauteur, Periode, Colonne, valeur);
        // The axis is 10 * h long with a margin of 20 on each side, hence the 40.
        x += 10 * HauteurGraphPosition(t) + 40;
    }
    if (O(OptionBulletin::GraphiqueEvolution)) {
        if (!MoyenneGenerale && numerique) {
            DessinerEvolutionTab(Apercu, x, Y, Hauteur, Periode, Colonne);
            // After the class's values, so the student's dots lie over them.
            PointsEvolutionTab(Apercu, x, Y, Hauteur, Periode, Colonne, LigneEleve);
        }
        x += 10 * HauteurGraphEvolution(t) + 40;
    }
    // The charts leave their own small size on the canvas.
    c.SetTaillePolice(taille);
    return x;
}

int DessinerRangeeMatiere(int Colonne, int Y, int Page, int LigneEleve, int Periode, bool Apercu);

void EcrireLibelleMoyenneGenerale(bool Apercu, int Y, int Hauteur, int Periode, int LigneEleve)
{
    Police(Taille(Hauteur > 50 ? 8 : 6), true);
    const QString libelle = ModeMatieres ? QStringLiteral("Moyenne générale")
                                         : QStringLiteral("Moyenne générale pondérée");
    const int cy = (PY(Apercu, Y) + PY(Apercu, Y + Hauteur)) / 2;
    C().StyleFond = StyleBrosse::Vide;
    // The label starts at 5 like the subject names, centred in the row by its measured height.
    C().EcrireTexte(PX(Apercu, 5), cy - C().HauteurTexte(libelle) / 2, libelle);
    // For an exam period with option 59, the displayed average is also written in a frame within
    // the comments area, from 50 after its left edge to 20 before the table's right edge.
    if (PeriodeExamen(Periode) && O(59) && LigneEleve >= 0) {
        const int x = GetXAppreciations() + 50;
        EcrireTexteDansCadre(Copie().GetNoteAffichee(LigneEleve, Periode, disposition::M() + 1), x, Y, Apercu,
                             LargeurImprimable - x - 20, Hauteur);
    }
}

// The general-average row of the one-row-per-subject layout.
int EcrireMoyenneGeneraleTab(int Y, int Page, int LigneEleve, int Periode, bool Apercu)
{
    const int hauteur = HauteurLigne;
    TGrilleTableau& t = Copie();
    // The band comes first, because it would cover the label and the values.
    EcrireBandeGrisee(Apercu, Y, hauteur);
    EcrireLibelleMoyenneGenerale(Apercu, Y, hauteur, Periode, LigneEleve);
    if (Page == 1) {
        Police(Taille(hauteur > 50 ? 8 : 6));
        int x = LargeurColonneMatiere;
        // An empty list makes the loop do nothing when the earlier periods are not shown, so x
        // stays at the current average.
        for (int p : AvecPeriodesPrecedentesTab(Periode) ? PeriodesPrecedentesTab(Periode) : std::vector<int>{}) {
            ValeurCentreeTab(Apercu, x, Y, 85, hauteur,
                             LigneEleve >= 0 ? ValeurTab(t.GetMoyenneEleve(p, LigneEleve)) : QString());
            // With option 121 the class half of the 170 is left blank on this row, but still has
            // to be crossed.
            x += O(121) ? 170 : 85;
        }
        Police(Taille(hauteur > 50 ? 8 : 6), true);
        if (LigneEleve >= 0)
            ValeurCentreeTab(Apercu, x, Y, 140, hauteur, ValeurTab(t.GetMoyenneEleve(Periode, LigneEleve)));
        Police(Taille(hauteur > 50 ? 8 : 6));
        // 260 skips the student's 140 and the class's 120; the class cell is left empty on this
        // row.
        EcrireColonnesOptionnellesTab(Apercu, x + 260, Y, hauteur, Periode, disposition::M() + 1, LigneEleve, true, 0);
    }
    Trait();
    LigneB(Apercu, 0, Y + hauteur, LargeurImprimable, Y + hauteur);
    return hauteur;
}

// One row of the one-row-per-subject layout; returns its height.
int EcrireLigneMatiere(int Colonne, int Y, int Page, int LigneEleve, int Periode, bool Apercu)
{
    TGrilleTableau& t = Copie();
    const bool sous = t.EstSousMatiere(Colonne, Periode);
    const int hauteur = sous ? HauteurLigneSousMatiere : HauteurLigne;
    const int taille = Taille(hauteur > 50 ? 8 : 6);
    const TColor couleur = sous ? Options.CouleurTexteImpression : Couleur(0x000000);
    // Cleared before each load, so a row without a linked table cannot use the marks of the row
    // before.
    TableauLieCharge = false;
    if (LigneEleve >= 0) {
        bool charge = false;
        ChargerTableauLie(Colonne, charge);
        // The failed load has stopped the print, so nothing of this row is drawn and the caller's
        // y does not move.
        if (ImpressionAnnulee)
            return 0;
        TableauLieCharge = charge;
    }
    const QString coef = t.GetCoefficient(Periode, Colonne);
    const bool module = EstCoefficientModule(coef);
    // A module heading gets its grey band before any text of the row is written.
    if (module)
        EcrireBandeGrisee(Apercu, Y, hauteur);
    C().CouleurTexte = couleur;
    EcrireMatiereProfesseurs(true, sous, Apercu, false, taille, Y, hauteur, Colonne, false, Periode);

    // The number of the student's marks in the teacher table, and the detail.
    QString detail, appreciation;
    int nombreNotes = 0;
    // Without a linked table the detail stays empty and the count 0; both come from the same pass
    // over the student's marks.
    if (TableauLieCharge)
        ConstruireDetailNotes(*TableauLie(), true, detail, false, nombreNotes, appreciation,
                              O(OptionBulletin::ToutesLesNotes), !O(OptionBulletin::BaremePropreDetail), false,
                              Periode, LigneEleve);

    const bool principale = t.EstMatierePrincipale(Colonne, Periode);
    // The values belong to page 1. A main subject, which heads a group, shows them only with
    // option 90; its name, comments and rule are drawn regardless.
    if (Page == 1 && (!principale || O(90))) {
        Police(taille);
        C().CouleurTexte = couleur;
        int x = LargeurColonneMatiere;
        if (AvecPeriodesPrecedentesTab(Periode)) {
            const int idMatiere = t.GetIdMatiereColonne(Periode, Colonne);
            for (int p : PeriodesPrecedentesTab(Periode)) {
                // Columns can differ between periods, so the subject is searched by id. If it was
                // not taught then, the cells stay blank and x still advances.
                const int col = t.ChercherColonneMatiere(idMatiere, p);
                if (col >= 0 && LigneEleve >= 0)
                    ValeurCentreeTab(Apercu, x, Y, 85, hauteur, ValeurTab(t.GetNote(p, col, LigneEleve)));
                if (O(121) && col >= 0)
                    ValeurCentreeTab(Apercu, x + 85, Y, 85, hauteur, ValeurTab(t.GetMoyenneColonne(p, col)));
                x += O(121) ? 170 : 85;
            }
        }
        Police(taille, true);
        C().CouleurTexte = couleur;
        if (LigneEleve >= 0)
            ValeurCentreeTab(Apercu, x, Y, 140, hauteur, ValeurTab(t.GetNote(Periode, Colonne, LigneEleve)));
        Police(taille);
        C().CouleurTexte = couleur;
        if (O(OptionBulletin::MoyenneClasse))
            ValeurCentreeTab(Apercu, x + 140, Y, 120, hauteur, ValeurTab(t.GetMoyenneColonne(Periode, Colonne)));
        EcrireColonnesOptionnellesTab(Apercu, x + 260, Y, hauteur, Periode, Colonne, LigneEleve, false, nombreNotes);
    }
    C().CouleurTexte = Couleur(0x000000);
    // From a height of 100 there is room for two lines of detail or comment.
    const bool deuxLignes = hauteur >= 100;
    if (TableauLieCharge && Page == 1 && O(OptionBulletin::DetailNotes) && !detail.isEmpty())
        EcrireDetailNotes(deuxLignes, LargeurImprimable - GetXAppreciations() - 20, detail, GetXAppreciations(), Y,
                          Apercu);
    // A module heading has no comment. Elsewhere one of these is enough: the teachers' comments
    // option with a loaded table, a sub-subject, a main subject without printed sub-subjects, the
    // marks' detail on page 1, or an exam period.
    if (!module
        && ((O(OptionBulletin::AppreciationsProfesseurs) && TableauLieCharge) || sous
            || EstMatierePrincipaleSeule(Colonne, Periode, LigneEleve) || (O(OptionBulletin::DetailNotes) && Page == 1)
            || PeriodeExamen(Periode))) {
        // Page 2 has no value columns, so the comments start right after the subject column there.
        const int x = Page == 1 ? GetXAppreciations() : LargeurColonneMatiere;
        EcrireAppreciationsMatiere(Page, LigneEleve, Colonne, TableauLieCharge, Apercu, deuxLignes,
                                   LargeurImprimable - x - 20, hauteur, Y, x);
    }
    bool complet = false;
    int xd = 0, xg = 0;
    GetLimitesTrait(true, Colonne, LigneEleve, complet, xd, xg, GetXAppreciations(), Periode);
    Trait();
    // GetLimitesTrait returns an empty range when no rule must separate this row from the next.
    if (xd > xg)
        LigneB(Apercu, xg, Y + hauteur, xd, Y + hauteur);
    return hauteur;
}

QString LibelleGroupeTab(int Numero)
{
    bool g = false;
    // Numero counts from 1. The group is stored as a subject id; the title is that subject's label
    // or its code according to the option, and empty if the id is not in the list.
    const int id = Copie().GetGroupe(Numero, g);
    for (const auto& m : ListeMatieres)
        if (m->Id == id)
            return Options.LibellesMatieres ? m->Libelle : m->Code;
    return QString();
}

// Titles of the group columns, the student's average and the class average, each 140 wide.
// EcrireEnteteMatieres only skips this width in the groups layout, so the titles come from here,
// once the rows are drawn.
void EcrireEnteteGroupes(bool Apercu)
{
    const int y0 = HautTableau;
    Police(Taille(7));
    for (int i = 1; i <= NombreGroupes; ++i)
        EcrireTitreColonne(Apercu, LargeurColonneMatiere + 140 * (i - 1), y0, 140, 100, LibelleGroupeTab(i), true);
    const int x = LargeurColonneMatiere + 140 * NombreGroupes;
    EcrireTitreColonne(Apercu, x, y0, 140, 100, T(46) + QLatin1Char(' ') + T(47), true);
    if (O(OptionBulletin::MoyenneClasse))
        EcrireTitreColonne(Apercu, x + 140, y0, 140, 100, T(46) + QLatin1Char(' ') + T(48), true);
}

// One row of the groups layout; returns its height.
int EcrireLigneGroupes(int Colonne, int Y, int Page, int LigneEleve, int Periode, bool Apercu, bool MoyenneGenerale)
{
    TGrilleTableau& t = Copie();
    const int M = disposition::M();
    // For the general average Colonne is M() + 1, which is not a subject. The test on
    // MoyenneGenerale therefore comes before each question asked about the column.
    const bool sous = !MoyenneGenerale && t.EstSousMatiere(Colonne, Periode);
    const int hauteur = sous ? HauteurLigneSousMatiere : HauteurLigne;
    const int taille = Taille(hauteur > 50 ? 8 : 6);
    TableauLieCharge = false;
    if (!MoyenneGenerale && LigneEleve >= 0) {
        bool charge = false;
        ChargerTableauLie(Colonne, charge);
        if (ImpressionAnnulee)
            return 0;
        TableauLieCharge = charge;
    }
    const QString coef = MoyenneGenerale ? QString() : t.GetCoefficient(Periode, Colonne);
    const bool module = EstCoefficientModule(coef);
    const bool gras = module || MoyenneGenerale || (!MoyenneGenerale && t.ColonneGrisee(Colonne, Periode)) || O(80);
    C().CouleurTexte = sous ? Options.CouleurTexteImpression : Couleur(0x000000);
    if (MoyenneGenerale)
        EcrireLibelleMoyenneGenerale(Apercu, Y, hauteur, Periode, LigneEleve);
    else
        EcrireMatiereProfesseurs(true, sous, Apercu, ModeUniversite && O(116), taille, Y, hauteur, Colonne, gras,
                                 Periode);
    Police(taille, gras);
    const int xMoyenne = LargeurColonneMatiere + 140 * NombreGroupes;
    // A linked summary table supplies one mark per group and the student's average; any other
    // linked table, or none, leaves the group cells blank and takes the average from the printed
    // table.
    if (!MoyenneGenerale && TableauLieCharge && TableauLie()->GetTypeTableau() == TypeTableau::Recapitulatif) {
        TGrilleTableau& recap = *TableauLie();
        // The student is found by id, since the rows of the linked table need not be in the same
        // order. One who is not in it leaves these cells blank.
        const int ligne = recap.ChercherLigneEleve(t.GetIdEleve(LigneEleve));
        if (ligne >= 0) {
            const int pr = PeriodeCorrespondante(Periode);
            double k = 0;
            const bool coefNumerique = (k = ConvertirEnReel(coef.trimmed())) >= 0;
            for (int g = 0; g < NombreGroupes; ++g) {
                const QString note = recap.GetNote(pr, g, ligne);
                ValeurCentreeTab(Apercu, LargeurColonneMatiere + 140 * g, Y, 140, hauteur, ValeurTab(note));
                const double m = ConvertirEnReel(note.trimmed());
                // Only a numeric mark with a numeric coefficient counts towards the module. The
                // module row itself has the coefficient M, so it adds nothing to the sums it is
                // about to print.
                if (m >= 0 && coefNumerique && g < static_cast<int>(MoyennesModule.size()))
                    MoyennesModule[static_cast<std::size_t>(g)].Ajouter(m, k);
            }
            ValeurCentreeTab(Apercu, xMoyenne, Y, 140, hauteur, ValeurTab(recap.GetMoyenneEleve(pr, ligne)));
        }
    } else if (LigneEleve >= 0) {
        // In university mode these rows show their value in the Moy x column instead.
        const bool universitaire = ModeUniversite && (MoyenneGenerale || LigneUniversitaireTab(Periode, Colonne));
        if (!universitaire)
            ValeurCentreeTab(Apercu, xMoyenne, Y, 140, hauteur,
                             ValeurTab(MoyenneGenerale ? t.GetMoyenneEleve(Periode, LigneEleve)
                                                       : t.GetNote(Periode, Colonne, LigneEleve)));
    }
    // Closes the module: prints the averages gathered since the previous module row, then clears
    // them so that the next module starts from zero.
    if (module) {
        for (int g = 0; g < static_cast<int>(MoyennesModule.size()); ++g) {
            TCalMoy& m = MoyennesModule[static_cast<std::size_t>(g)];
            // A group without any coefficient stays blank, whereas marks that add up to zero print
            // a 0.
            if (m.SommeCoef > 0)
                ValeurCentreeTab(Apercu, LargeurColonneMatiere + 140 * g, Y, 140, hauteur,
                                 t.FormaterNote(m.SommeNotes > 0 ? m.Moyenne() : 0).trimmed());
            m = TCalMoy();
        }
    }
    int x = xMoyenne + 140;
    if (O(OptionBulletin::MoyenneClasse)) {
        if (!MoyenneGenerale)
            ValeurCentreeTab(Apercu, x, Y, 140, hauteur, ValeurTab(t.GetMoyenneColonne(Periode, Colonne)));
        x += 140;
    }
    Police(taille, gras);
    if (Page == 1)
        EcrireColonnesOptionnellesTab(Apercu, x, Y, hauteur, Periode, MoyenneGenerale ? M + 1 : Colonne, LigneEleve,
                                      MoyenneGenerale, 0);
    if (!MoyenneGenerale && !module && (O(OptionBulletin::AppreciationsProfesseurs) || sous)) {
        const int xa = Page == 1 ? GetXAppreciations() : LargeurColonneMatiere;
        EcrireAppreciationsMatiere(Page, LigneEleve, Colonne, TableauLieCharge, Apercu, hauteur >= 100,
                                   LargeurImprimable - xa - 20, hauteur, Y, xa);
    }
    C().CouleurTexte = Couleur(0x000000);
    Trait();
    // The average row is ruled across the whole table; a subject row's rule depends on its place
    // in its group.
    if (MoyenneGenerale) {
        LigneB(Apercu, 0, Y + hauteur, LargeurImprimable, Y + hauteur);
    } else {
        bool complet = false;
        int xd = 0, xg = 0;
        GetLimitesTrait(true, Colonne, LigneEleve, complet, xd, xg, GetXAppreciations(), Periode);
        if (xd > xg)
            LigneB(Apercu, xg, Y + hauteur, xd, Y + hauteur);
    }
    return hauteur;
}

// Draws a subject row in the layout in force and returns its height, or 0 once the print is
// cancelled. In the groups layout the grey band is filled here before the row; EcrireLigneMatiere
// fills its own.
int DessinerRangeeMatiere(int Colonne, int Y, int Page, int LigneEleve, int Periode, bool Apercu)
{
    if (ModeMatieres)
        return EcrireLigneMatiere(Colonne, Y, Page, LigneEleve, Periode, Apercu);
    TGrilleTableau& t = Copie();
    const bool module = EstCoefficientModule(t.GetCoefficient(Periode, Colonne));
    if (module || t.ColonneGrisee(Colonne, Periode)) {
        // The band must have the height that EcrireLigneGroupes will choose for the same column.
        const int h = t.EstSousMatiere(Colonne, Periode) ? HauteurLigneSousMatiere : HauteurLigne;
        EcrireBandeGrisee(Apercu, Y, h);
    }
    return EcrireLigneGroupes(Colonne, Y, Page, LigneEleve, Periode, Apercu, false);
}

} // namespace

// Subject cell for a statement of marks: never bold, and with the teachers only when the option
// ReleveParPage is on.
void EcrireMatiereReleve(bool SousMatiere, bool Apercu, int Y, int Hauteur, int Colonne, int Periode)
{
    EcrireMatiereProfesseurs(false, SousMatiere, Apercu, false, 0, Y, Hauteur, Colonne, false, Periode);
}

// A negative setting means that none was chosen and gives 12. The value is a tenth of the column's
// width, so the default column is 120 wide. The titles, the rows, the rules and GetXAppreciations
// must all obtain it here.
int HauteurGraphNiveaux(const TGrilleTableau& Tableau)
{
    const int h = Tableau.GetHauteurGraphNiveaux();
    return h < 0 ? 12 : h;
}
// Defaults to 20, which with the two margins of 20 makes a column of 10 * 20 + 40 = 240.
int HauteurGraphPosition(const TGrilleTableau& Tableau)
{
    const int h = Tableau.GetHauteurGraphPosition();
    return h < 0 ? 20 : h;
}
int HauteurGraphEvolution(const TGrilleTableau& Tableau)
{
    const int h = Tableau.GetHauteurGraphEvolution();
    return h < 0 ? 20 : h;
}

// A coefficient M marks a module heading, which gets a grey band, no comment and, in the groups
// layout, the averages of the subjects above it.
bool EstCoefficientModule(const QString& Coefficient)
{
    return EstEgalSansAccents(Coefficient.trimmed(), QStringLiteral("M"));
}

// Decides whether a column gets a row for this student. The counting and the drawing both rely on
// it, so that the heights computed from the count match the rows drawn.
bool EstMatiereImprimable(int Colonne, int Periode, int LigneEleve)
{
    TGrilleTableau& t = Copie();
    // Row -1 stands for no student. The dash acts as a mark, so a blank card lists each column
    // that is not forbidden.
    const QString note = LigneEleve == -1 ? QStringLiteral("-") : t.GetNote(Periode, Colonne, LigneEleve);
    // Tested before the ban, so a column both forced and forbidden is printed.
    if (t.ImpressionForcee(Colonne, Periode))
        return true;
    if (t.ImpressionInterdite(Colonne, Periode))
        return false;
    // An x in place of the mark hides the subject, even if a comment exists.
    const bool x = note == QLatin1String("x") || note == QLatin1String("X");
    if (!note.isEmpty() && !x)
        return true;
    // With an empty mark the comment alone can keep the row, in the one-row layout or with option
    // 28. It is looked up last, when nothing else has decided.
    const bool comptent = ModeMatieres || O(28);
    if (!comptent || x)
        return false;
    QString appreciation;
    GetAppreciationMatiere(t, Colonne, LigneEleve, appreciation);
    return !appreciation.isEmpty();
}

// Returns the number of rows and, within it, the number of sub-subjects. Ten rows with three
// sub-subjects mean 7 of HauteurLigne and 3 of HauteurLigneSousMatiere; the general average counts
// as a full row.
int CompterLignesMatieres(int LigneEleve, int Periode, int NombreColonnes, int& NombreSousMatieres,
                          bool AvecMoyenneGenerale)
{
    TGrilleTableau& t = Copie();
    int n = 0;
    NombreSousMatieres = 0;
    for (int c = 0; c < NombreColonnes; ++c) {
        if (!EstMatiereImprimable(c, Periode, LigneEleve))
            continue;
        ++n;
        if (t.EstSousMatiere(c, Periode))
            ++NombreSousMatieres;
    }
    if (AvecMoyenneGenerale && O(OptionBulletin::MoyenneGenerale))
        ++n;
    return n;
}

// Sub-subjects stand before their main subject, so the search runs forward to the end of their
// run. With sub-subjects A and B, B hidden, A is the last.
bool EstDernierSousMatiere(int Colonne, int Periode, int LigneEleve)
{
    TGrilleTableau& t = Copie();
    const int n = disposition::M();
    for (int c = Colonne + 1; c < n && t.EstSousMatiere(c, Periode); ++c)
        if (EstMatiereImprimable(c, Periode, LigneEleve))
            return false;
    return true;
}

// The reverse search: goes back over the sub-subjects just before a main subject, and answers true
// when none of them is printed or there are none.
bool EstMatierePrincipaleSeule(int Colonne, int Periode, int LigneEleve)
{
    TGrilleTableau& t = Copie();
    if (!t.EstMatierePrincipale(Colonne, Periode))
        return false;
    for (int c = Colonne - 1; c >= 0 && t.EstSousMatiere(c, Periode); --c)
        if (EstMatiereImprimable(c, Periode, LigneEleve))
            return false;
    return true;
}

// From a sub-subject, or the main subject itself, moves forward to the first column that is not a
// sub-subject and asks whether it is a printable main subject. Answers false when the run reaches
// the last column without one.
bool EstGroupeImprimable(int Colonne, int Periode, int LigneEleve)
{
    TGrilleTableau& t = Copie();
    const int n = disposition::M();
    int c = Colonne;
    while (c < n && t.EstSousMatiere(c, Periode))
        ++c;
    return c < n && t.EstMatierePrincipale(c, Periode) && EstMatiereImprimable(c, Periode, LigneEleve);
}

// The first main subject after Colonne decides; if it is hidden, those further on are not
// considered.
bool ProchaineMatierePrincipaleImprimable(int Colonne, int Periode, int LigneEleve)
{
    TGrilleTableau& t = Copie();
    const int n = disposition::M();
    for (int c = Colonne + 1; c < n; ++c)
        if (t.EstMatierePrincipale(c, Periode))
            return EstMatiereImprimable(c, Periode, LigneEleve);
    return false;
}

// Left edge of comment column Rang, or the table's right edge when Rang equals Nombre. Each edge
// is computed from X instead of adding rounded widths, so the errors do not add up. From 1000 to
// 1900 in three parts: 1300, 1600, 1900.
int BordColonneAppreciations(int X, int Nombre, int Rang)
{
    // No comment column, so no division by zero.
    if (Nombre <= 0)
        return X;
    return X + ArrondiPair(static_cast<double>(LargeurImprimable - X) / Nombre * Rang);
}

// Left edge of the comments on page 1 of the one-row layout, the sum of the widths before them.
// With a subject column of 400, no earlier periods, the coefficient and the ranks, it is 400 + 360
// + 100 = 860. A column added to the rows must be added here too.
int GetXAppreciations()
{
    TGrilleTableau& t = Copie();
    int x = LargeurColonneMatiere + LargeurAvantMoyennesTab(t.GetPeriodeCourante());
    // 260 is the student's average, 140, and the class's, 120; the coefficient adds 100. The class
    // cell keeps its width even when its option is off.
    x += O(OptionBulletin::ColonneCoef) ? 360 : 260;
    if (ModeUniversite) {
        if (O(118))
            x += 100;
        if (O(119))
            x += 140;
    }
    if ((O(OptionBulletin::ColonneNombreEleves) || O(OptionBulletin::ColonneRangs))
        && O(OptionBulletin::ColonneRangOuNombre))
        x += 100;
    if (O(OptionBulletin::NotesExtremes))
        x += 200;
    if (O(OptionBulletin::NombreDeNotes))
        x += 100;
    if (O(OptionBulletin::GraphiquePosition))
        x += 10 * HauteurGraphPosition(t) + 40;
    if (O(OptionBulletin::GraphiqueEvolution))
        x += 10 * HauteurGraphEvolution(t) + 40;
    if (O(OptionBulletin::Niveaux))
        x += 10 * HauteurGraphNiveaux(t);
    return x;
}

// Finds from where to where the rule under a row goes. Inside a group it is shortened so that the
// main subject and its sub-subjects read as one block. XDroite not above XGauche means no rule,
// and callers test for it.
void GetLimitesTrait(bool Bulletin, int Colonne, int LigneEleve, bool& Complet, int& XDroite, int& XGauche,
                     int XAppreciations, int Periode)
{
    TGrilleTableau& t = Copie();
    // Report cards and statements have separate options. The first puts the main subject above its
    // sub-subjects; the other two start a group's inner rules after the subject column or at the
    // comments, the former winning when both are on.
    const bool e = O(Bulletin ? 67 : 71), g = O(Bulletin ? 68 : 72), f = O(Bulletin ? 69 : 73);
    const bool sous = t.EstSousMatiere(Colonne, Periode);
    const bool principale = t.EstMatierePrincipale(Colonne, Periode);
    const bool dernier = sous && EstDernierSousMatiere(Colonne, Periode, LigneEleve);
    // The last printed sub-subject of a group whose main subject is hidden: no row of the group
    // follows, so its rule is not shortened.
    const bool seul = sous && dernier && !EstGroupeImprimable(Colonne, Periode, LigneEleve);
    const auto sansProf = [&t, Periode](int c) { return t.GetProfesseurColonne(Periode, c, 0, true) == 0; };
    XGauche = 0;
    XDroite = LargeurImprimable;
    // Rows followed by another row of their group. With the main subject below, these are the
    // sub-subjects; with it above, they are the main subject and the sub-subjects except the last.
    if (((!e && sous && !seul) || (e && ((sous && !dernier) || principale))) && (f || g))
        XGauche = f ? LargeurColonneMatiere : XAppreciations;
    // When a sub-subject has no teacher, the inner rule stops at the comments, leaving their
    // column open between the two rows. A main subject placed above looks at the sub-subject in
    // the column just before it.
    if ((!e && sous && sansProf(Colonne) && !seul)
        || (e && ((sous && !dernier && sansProf(Colonne))
                  || (principale && Colonne > 0 && t.EstSousMatiere(Colonne - 1, Periode) && sansProf(Colonne - 1)))))
        XDroite = XAppreciations;
    int pleine = LargeurImprimable;
    if (!Bulletin) {
        if (!O(33) && sous) {
            if (sansProf(Colonne) && !dernier) {
                // An empty range: without option 33, a statement draws no rule under such a
                // sub-subject.
                XDroite = XGauche = 0;
            } else {
                XDroite = LargeurImprimable;
            }
        }
        if (!O(OptionBulletin::ReleveParPage)) {
            // Statements that do not take a page each are 1200 wide, so full width means 1200 for
            // them, here and in the test for Complet.
            if (XDroite == LargeurImprimable)
                XDroite = 1200;
            pleine = 1200;
        }
    }
    Complet = XDroite == pleine;
    // With the main subject above, the last sub-subject closes the group, and whether it has a
    // teacher decides instead of the rule's length.
    if (e && sous && dernier)
        Complet = !sansProf(Colonne);
}

// Returns the rank over the number ranked, such as 3/28, or an empty text without a student or a
// numeric value. The general average and linked tables use the table's stored rank; otherwise the
// rank is computed from the column.
QString TexteRangMatiere(int Colonne, int Periode, int LigneEleve, bool Charge)
{
    TGrilleTableau& t = Copie();
    const int M = disposition::M();
    if (LigneEleve < 0)
        return QString();
    // Students without a numeric average are not ranked, so they are left out of the total.
    const auto nombreMoyennes = [](const TGrilleTableau& Tab, int P) {
        int n = 0;
        for (int e = 0; e < Tab.GetNombreLignesEleves(); ++e)
            if (ConvertirEnReel(Tab.GetMoyenneEleve(P, e).trimmed()) >= 0)
                ++n;
        return n;
    };
    if (Colonne == M + 1) {
        if (ConvertirEnReel(t.GetMoyenneEleve(Periode, LigneEleve).trimmed()) < 0)
            return QString();
        return t.GetRang(Periode, LigneEleve).trimmed() + QLatin1Char('/') + QString::number(nombreMoyennes(t, Periode));
    }
    double v = -1;
    if (!t.LireValeurNote(Periode, Colonne, LigneEleve, v))
        return QString();
    if (Charge && TableauLie()) {
        TGrilleTableau& prof = *TableauLie();
        const int ligne = prof.ChercherLigneEleve(t.GetIdEleve(LigneEleve));
        // A student who is not in the linked table falls through to the computation on the printed
        // column.
        if (ligne >= 0) {
            const int p = PeriodeCorrespondante(Periode);
            return prof.GetRang(p, ligne).trimmed() + QLatin1Char('/') + QString::number(nombreMoyennes(prof, p));
        }
    }
    // One plus the number of strictly better marks, so equal marks share a rank: 15, 12, 12 and 9
    // give 1/4, 2/4, 2/4 and 4/4.
    int rang = 1, nombre = 0;
    for (int e = 0; e < t.GetNombreLignesEleves(); ++e) {
        double w = -1;
        if (!t.LireValeurNote(Periode, Colonne, e, w))
            continue;
        ++nombre;
        if (w > v)
            ++rang;
    }
    return QString::number(rang) + QLatin1Char('/') + QString::number(nombre);
}

int NiveauNote(const TGrilleTableau& Tableau, int Periode, int Colonne, double Note)
{
    (void)Periode;
    (void)Colonne;
    // The first threshold reached wins, so they must run from highest to lowest. With 16, 14 and
    // 12 as the first three, a mark of 13 gives level 2. Entry 0 is not read, and a mark below all
    // of them falls in the last level, 5.
    for (int i = 1; i <= 6; ++i)
        if (Note >= Tableau.Seuils[static_cast<std::size_t>(i)])
            return i - 1;
    return 5;
}

// Loads the table linked to a column for the current period. A column without a link is normal and
// just leaves Charge false; a link that cannot be loaded also raises ImpressionAnnulee, so callers
// must test that flag before drawing.
void ChargerTableauLie(int Colonne, bool& Charge)
{
    Charge = false;
    TGrilleTableau& t = Copie();
    const int periode = t.GetPeriodeCourante();
    const QString dossier = t.GetNomDossierLien(Colonne, periode);
    const QString nom = t.GetNomTableauLien(Colonne, periode);
    if (dossier.isEmpty() || nom.isEmpty())
        return;
    bool libre = false;
    EtatChargement etat = EtatChargement::Charge;
    std::shared_ptr<TGrilleTableau> garde;
    // Two ways of loading: from the kept tables when they are in use, otherwise into the single
    // TableauAuxiliaire, which the next load overwrites.
    if (TableauxLiesGardes())
        garde = ChargerTableauLieGarde(dossier, nom, libre, etat);
    // Passed on even when empty, so that a failed load does not leave the table of an earlier row
    // in place.
    RetenirTableauLie(garde);
    if (garde) {
        Charge = true;
        return;
    }
    if (!TableauxLiesGardes()) {
        // Created at the first need, then reused from row to row.
        if (!TableauAuxiliaire)
            TableauAuxiliaire = std::make_unique<TGrilleTableau>();
        ChargerEtCalculerTableauLie(*TableauAuxiliaire, dossier, nom, libre, etat);
        // Both are required: the table was free to open and its content was read properly.
        if (libre && etat == EtatChargement::Charge) {
            Charge = true;
            return;
        }
    }
    // Module headings, main subjects and exam summaries show no message box when their table fails
    // to load.
    const bool silencieux = EstCoefficientModule(t.GetCoefficient(periode, Colonne))
        || t.EstMatierePrincipale(Colonne, periode) || t.GetTypeTableau() == TypeTableau::SyntheseExamen;
    if (!silencieux) {
        // Why it failed: the same words as the in-use case for the others.
        QString chemin;
        ConstruireCheminTableau(CheminBase, dossier, nom, chemin, FichierTableau, false);
        QString raison;
        // A table that was not free is either missing from the disk or open elsewhere, and the
        // file's presence tells which. One that was free but failed has damaged content.
        if (!libre && !QFileInfo(ResoudreChemin(chemin)).isFile())
            raison = QStringLiteral(" car celui-ci est introuvable.");
        else if (!libre)
            raison = QStringLiteral(" car celui-ci est déjà ouvert sur un autre poste.");
        else
            raison = QStringLiteral(" car celui-ci est endommagé.");
        AfficherMessage(TypeMessage::Avertissement,
                        QStringLiteral("Impossible d'imprimer ou de consulter l'aperçu du tableau ") + nom
                            + QStringLiteral("(dossier ") + dossier + QLatin1Char(')') + raison,
                        BoutonsMessage::Ok);
    }
    // Ends the print: the row functions return 0 and EcrireLignesMatieres leaves its loop without
    // drawing the general average.
    ImpressionAnnulee = true;
}

// Draws the header's frame and titles, with o as the left edge of the next column. Page 1 goes
// through the value columns in the order of the rows; page 2 starts the comments right after the
// subject column.
void EcrireEnteteMatieres(bool Apercu, int Page)
{
    TCanevas& c = C();
    TGrilleTableau& t = Copie();
    const int y0 = HautTableau;
    const int periode = t.GetPeriodeCourante();
    c.StyleFond = StyleBrosse::Vide;
    Trait();
    // The right edge is drawn 2 pixels inside, where TracerTraitsVerticaux continues it downwards.
    c.Rectangle(PX(Apercu, 0), PY(Apercu, y0), PX(Apercu, LargeurImprimable) - 2, PY(Apercu, y0 + 100));
    Police(Taille(8), true);
    TexteB(Apercu, 5, y0 + 5, ModeUniversite ? T(54) : QStringLiteral("Discipline"));
    Police(Taille(8));
    TexteB(Apercu, 5, y0 + 55, ModeUniversite ? T(55) : QStringLiteral("Nom du professeur"));
    LigneB(Apercu, LargeurColonneMatiere, y0, LargeurColonneMatiere, y0 + 100);
    int o = LargeurColonneMatiere;
    if (Page == 1) {
        Police(Taille(7));
        if (AvecPeriodesPrecedentesTab(periode)) {
            bool premiere = true;
            for (int p : PeriodesPrecedentesTab(periode)) {
                const QString nom = t.GetNomPeriode(p);
                QString libelle;
                // Shortened to fit the cell. "1er trimestre" as the first gives "1er t."; after
                // it, "2ème trimestre" gives "2ème t." in the wide cells of option 121 and "2e t."
                // in those of 85.
                if (premiere)
                    libelle = nom.left(5) + QLatin1Char('.');
                else if (O(121))
                    libelle = nom.left(6) + QLatin1Char('.');
                else
                    libelle = nom.left(1) + nom.mid(3, 3) + QLatin1Char('.');
                premiere = false;
                const int largeur = O(121) ? 170 : 85;
                if (O(121)) {
                    TexteCentre(Apercu, o + 85, y0 + 10, QStringLiteral("Moy. ") + libelle);
                    TexteCentre(Apercu, o + 127, y0 + 60, T(48).left(6));
                    LigneB(Apercu, o + 85, y0 + 50, o + 85, y0 + 100);
                } else {
                    TexteCentre(Apercu, o + 42, y0 + 10, libelle);
                }
                TexteCentre(Apercu, o + 42, y0 + 60, T(47).left(6));
                LigneB(Apercu, o, y0 + 50, o + largeur, y0 + 50);
                o += largeur;
                LigneB(Apercu, o, y0, o, y0 + 100);
            }
        }
        if (ModeMatieres) {
            LigneB(Apercu, o, y0 + 50, o + 260, y0 + 50);
            LigneB(Apercu, o + 140, y0 + 50, o + 140, y0 + 100);
            TexteCentre(Apercu, o + 130, y0 + 10, T(46));
            TexteCentre(Apercu, o + 70, y0 + 60, T(47));
            TexteCentre(Apercu, o + 200, y0 + 60, T(48));
            o += 260;
            LigneB(Apercu, o, y0, o, y0 + 100);
        } else {
            // Only skips the group columns, the average and the class average, whose titles
            // EcrireEnteteGroupes writes.
            o += 140 * (NombreGroupes + 1) + (O(OptionBulletin::MoyenneClasse) ? 140 : 0);
        }
        const auto colonne = [&](int Largeur, const QString& Texte) {
            EcrireTitreColonne(Apercu, o, y0, Largeur, 100, Texte, true);
            o += Largeur;
        };
        if (O(OptionBulletin::ColonneCoef))
            colonne(100, ModeUniversite ? T(56) : QStringLiteral("Coef."));
        if (ModeUniversite) {
            if (O(118))
                colonne(100, QStringLiteral("Grade"));
            if (O(119))
                colonne(140, QStringLiteral("Moy x ") + T(56));
        }
        if (ColonneNombreTab())
            colonne(100, QStringLiteral("Nombre d'élèves"));
        if (ColonneRangTab())
            colonne(100, QStringLiteral("Rangs"));
        if (O(OptionBulletin::NotesExtremes)) {
            TexteCentre(Apercu, o + 100, y0 + 10, QStringLiteral("Notes extrêmes"));
            TexteCentre(Apercu, o + 50, y0 + 60, QStringLiteral("-"));
            TexteCentre(Apercu, o + 140, y0 + 60, QStringLiteral("+"));
            LigneB(Apercu, o, y0 + 50, o + 200, y0 + 50);
            LigneB(Apercu, o + 100, y0 + 50, o + 100, y0 + 100);
            o += 200;
            LigneB(Apercu, o, y0, o, y0 + 100);
        }
        if (O(OptionBulletin::Niveaux)) {
            const int h = HauteurGraphNiveaux(t);
            TexteCentre(Apercu, o + 5 * h, y0 + 5, QStringLiteral("Niveaux"));
            // Centres of the six letters as fractions of the column. For h at 12 they are 15, 30,
            // 45, 72, 96 and 112, with the two signs at 52 and 67, between the third and fourth
            // letters.
            const int positions[6] = {10 * h / 8, 20 * h / 8, 30 * h / 8, 48 * h / 8, 64 * h / 8, 75 * h / 8};
            // The signs of C+ and C- have their own line below: the letter
            // alone keeps six letters 1.5 mm apart from running together.
            for (int i = 0; i < 6; ++i)
                TexteCentre(Apercu, o + positions[i], y0 + 40,
                            LettresNiveaux[static_cast<std::size_t>(i)].left(1));
            TexteCentre(Apercu, o + 35 * h / 8, y0 + 65, QStringLiteral("+"));
            TexteCentre(Apercu, o + 45 * h / 8, y0 + 65, QStringLiteral("-"));
            o += 10 * h;
            LigneB(Apercu, o, y0, o, y0 + 100);
        }
        if (O(OptionBulletin::NombreDeNotes))
            colonne(100, QStringLiteral("Nbre de notes"));
        // Both charts share this legend: white dot for the class, black for the student, as drawn
        // in the rows.
        for (const bool evolution : {false, true}) {
            if (!O(evolution ? OptionBulletin::GraphiqueEvolution : OptionBulletin::GraphiquePosition))
                continue;
            const int h = evolution ? HauteurGraphEvolution(t) : HauteurGraphPosition(t);
            TexteCentre(Apercu, o + 20 + 5 * h, y0 + 5, QStringLiteral("Moy. classe "));
            TexteCentre(Apercu, o + 20 + 5 * h, y0 + 35, QStringLiteral("Moy. élève "));
            c.StyleFond = StyleBrosse::Plein;
            c.CouleurBrosse = Couleur(0xFFFFFF);
            c.Ellipse(PX(Apercu, o + 8), PY(Apercu, y0 + 10), PX(Apercu, o + 18), PY(Apercu, y0 + 20));
            c.CouleurBrosse = Couleur(0x000000);
            c.Ellipse(PX(Apercu, o + 8), PY(Apercu, y0 + 40), PX(Apercu, o + 18), PY(Apercu, y0 + 50));
            c.StyleFond = StyleBrosse::Vide;
            // The evolution chart has its scale here, once for the column; the position chart
            // draws its own axis in each row.
            if (evolution) {
                LigneB(Apercu, o + 20, y0 + 90, o + 20 + 10 * h, y0 + 90);
                for (int k = 0; k <= 10; ++k)
                    LigneB(Apercu, o + 20 + k * h, k % 5 == 0 ? y0 + 70 : y0 + 80, o + 20 + k * h, y0 + 90);
                TexteB(Apercu, o + 5, y0 + 65, QStringLiteral("0"));
                // Set against the axis's end from the left, so the number does not cross the
                // column's rule.
                C().EcrireTexte(PX(Apercu, o + 20 + 10 * h) - C().LargeurTexte(QStringLiteral("20")),
                                PY(Apercu, y0 + 65), QStringLiteral("20"));
            }
            o += 10 * h + 40;
            LigneB(Apercu, o, y0, o, y0 + 100);
        }
    }
    // The value columns have used the whole width, so no room is left for comment titles.
    if (o >= LargeurImprimable)
        return;
    Police(Taille(7));
    const int reste = LargeurImprimable - o;
    const int n = NombreColonnesAppreciationsTab();
    // The marks' detail gets all the remaining width when the comments are on another page or
    // there are none. On a single sheet with comments it shares the first comment column instead,
    // below.
    if (Page == 1 && O(OptionBulletin::DetailNotes) && (!O(OptionBulletin::UneSeuleFeuille) || n == 0)) {
        EcrireTitreColonne(Apercu, o, y0, reste, 100, QStringLiteral("Détail des notes"), false);
        return;
    }
    if (!AppreciationsSurPageTab(Page) || n == 0)
        return;
    const int debut = o;
    int rang = 0;
    for (const int k : {OptionBulletin::ColonneAppreciationsGenerales, OptionBulletin::ColonneProgres,
                        OptionBulletin::ColonneConseils}) {
        if (!O(k))
            continue;
        const bool detail = rang == 0 && Page == 1 && O(OptionBulletin::DetailNotes);
        o = BordColonneAppreciations(debut, n, rang);
        // rang is incremented here, so the right edge of this column is the left edge of the next
        // one.
        const int largeur = BordColonneAppreciations(debut, n, ++rang) - o;
        int y = y0, h = 100;
        if (detail) {
            EcrireTitreColonne(Apercu, o, y0, largeur, k == OptionBulletin::ColonneProgres ? 30 : 50,
                               QStringLiteral("Détail des notes"), false);
            // The detail takes the upper part of the first column. Where the progress column
            // follows, it is kept to 30, which leaves 70 for that column's two titles of 35 each;
            // otherwise both parts are 50.
            y = y0 + (k == OptionBulletin::ColonneProgres ? 30 : 50);
            h = 100 - (y - y0);
        }
        if (k == OptionBulletin::ColonneProgres) {
            EcrireTitreColonne(Apercu, o, y, largeur, h / 2, T(12), false);
            EcrireTitreColonne(Apercu, o, y + h / 2, largeur, h - h / 2, T(13), false);
        } else {
            EcrireTitreColonne(Apercu, o, y, largeur, h, T(k == OptionBulletin::ColonneConseils ? 14 : 11), false);
        }
    }
}

// Draws the rows from top to bottom, then the general average. The row heights, the bottoms and
// NombreGroupes must be set beforehand, and LigneEleve is -1 for a blank card.
void EcrireLignesMatieres(bool ModeMatieresRangees, int Page, int LigneEleve, int Periode, bool Apercu)
{
    TGrilleTableau& t = Copie();
    const int M = disposition::M();
    int y = HautTableau + 100;
    // Shading first, the rows are drawn over it.
    if (!ModeMatieresRangees) {
        for (int i = 1; i <= NombreGroupes; ++i) {
            bool g = false;
            t.GetGroupe(i, g);
            if (g)
                OmbrerColonneTab(Apercu, LargeurColonneMatiere + 140 * (i - 1), 140, y, BasLignes);
        }
    }
    if (Page == 1) {
        if (ModeMatieresRangees)
            OmbrerColonneTab(Apercu, LargeurColonneMatiere + LargeurAvantMoyennesTab(Periode), 140, y, BasLignes);
        else
            OmbrerColonneTab(Apercu, LargeurColonneMatiere + 140 * NombreGroupes, 140, y, BasTableau);
    }
    // Starts each table from empty sums, so nothing is carried over from the previous student.
    if (!ModeMatieresRangees)
        MoyennesModule.assign(static_cast<std::size_t>(std::max(0, NombreGroupes)), TCalMoy());

    const int n = NombreColonnesTab(Periode);
    // Column after which the general average is placed in the groups layout; -1 leaves it for the
    // end.
    const int entete = t.GetEnteteGroupes();
    bool moyenneFaite = false;
    bool reserve = false;
    int sousMatieres = 0;
    for (int c = 0; c < n && !ImpressionAnnulee; ++c) {
        if (!EstMatiereImprimable(c, Periode, LigneEleve))
            continue;
        // The average goes before the first printed column beyond entete, so hidden columns in
        // between do not matter. moyenneFaite prevents a second one after the loop.
        if (!ModeMatieresRangees && O(OptionBulletin::MoyenneGenerale) && entete != -1 && !moyenneFaite && c > entete) {
            EcrireBandeGrisee(Apercu, y, HauteurLigne);
            y += EcrireLigneGroupes(M + 1, y, Page, LigneEleve, Periode, Apercu, true);
            moyenneFaite = true;
        }
        const bool sous = t.EstSousMatiere(c, Periode);
        if (O(67) && sous) {
            // With option 67 the main subject is shown above its sub-subjects, although its column
            // comes after theirs. An empty slot is left at the first of them, and only if the main
            // subject will be printed to fill it.
            if (!reserve && EstGroupeImprimable(c, Periode, LigneEleve)) {
                y += HauteurLigne;
                reserve = true;
                sousMatieres = 0;
            }
            if (reserve)
                ++sousMatieres;
        }
        if (O(67) && reserve && t.EstMatierePrincipale(c, Periode)) {
            const int retour = y;
            // Climbs back to the slot, then returns below the group. From y = 450 with rows of 100
            // and two sub-subjects of 60, the cursor reaches 670; 670 - 120 - 100 = 450 is where
            // the main subject goes, and the next row starts at 670.
            y -= sousMatieres * HauteurLigneSousMatiere + HauteurLigne;
            DessinerRangeeMatiere(c, y, Page, LigneEleve, Periode, Apercu);
            y = retour;
            reserve = false;
            // The slot's height was already added when it was reserved.
            continue;
        }
        // Also draws a main subject without printed sub-subjects, for which no slot was reserved.
        y += DessinerRangeeMatiere(c, y, Page, LigneEleve, Periode, Apercu);
    }
    // A cancelled print gets neither the average nor the group titles.
    if (ImpressionAnnulee)
        return;
    if (!ModeMatieresRangees) {
        if (!moyenneFaite && O(OptionBulletin::MoyenneGenerale)) {
            EcrireBandeGrisee(Apercu, y, HauteurLigne);
            y += EcrireLigneGroupes(M + 1, y, Page, LigneEleve, Periode, Apercu, true);
        }
        EcrireEnteteGroupes(Apercu);
    } else if (Page == 1 && O(OptionBulletin::MoyenneGenerale)) {
        y += EcrireMoyenneGeneraleTab(y, Page, LigneEleve, Periode, Apercu);
    }
}

// Draws the rules below the header, stepping through the same columns as EcrireEnteteMatieres. The
// outer borders and the subject's rule go down to BasTableau, the value columns' rules stop at
// BasLignes.
void TracerTraitsVerticaux(int Page, bool Apercu)
{
    TGrilleTableau& t = Copie();
    const int haut = HautTableau + 100;
    const int periode = t.GetPeriodeCourante();
    Trait();
    C().Ligne(PX(Apercu, 0), PY(Apercu, haut), PX(Apercu, 0), PY(Apercu, BasTableau));
    C().Ligne(PX(Apercu, LargeurImprimable) - 2, PY(Apercu, haut), PX(Apercu, LargeurImprimable) - 2,
              PY(Apercu, BasTableau));
    LigneB(Apercu, LargeurColonneMatiere, haut, LargeurColonneMatiere, BasTableau);
    int o = LargeurColonneMatiere;
    // Puts the plain pen back after each rule, so a dotted one does not affect the next.
    const auto regle = [&](int X, bool Pointille = false) {
        Trait(0, Pointille ? StylePinceau::Points : StylePinceau::Plein);
        LigneB(Apercu, X, haut, X, BasLignes);
        Trait();
    };
    if (Page == 1) {
        if (AvecPeriodesPrecedentesTab(periode)) {
            for (std::size_t i = 0; i < PeriodesPrecedentesTab(periode).size(); ++i) {
                if (O(121)) {
                    // The dotted rule parts the student's average from the class's within one
                    // period.
                    regle(o + 85, true);
                    o += 170;
                } else {
                    o += 85;
                }
                regle(o);
            }
        }
        if (ModeMatieres) {
            regle(o + 140);
            o += 260;
            regle(o);
        } else {
            // One more than the groups, for the student's average that follows them.
            for (int g = 1; g <= NombreGroupes + 1; ++g)
                regle(o + 140 * g);
            o += 140 * (NombreGroupes + 1);
            if (O(OptionBulletin::MoyenneClasse)) {
                o += 140;
                regle(o);
            }
        }
        const auto colonne = [&](int Largeur) {
            o += Largeur;
            regle(o);
        };
        if (O(OptionBulletin::ColonneCoef))
            colonne(100);
        if (ModeUniversite) {
            if (O(118))
                colonne(100);
            if (O(119))
                colonne(140);
        }
        if (ColonneNombreTab() || ColonneRangTab())
            colonne(100);
        if (O(OptionBulletin::NotesExtremes)) {
            regle(o + 100);
            colonne(200);
        }
        if (O(OptionBulletin::Niveaux))
            colonne(10 * HauteurGraphNiveaux(t));
        if (O(OptionBulletin::NombreDeNotes))
            colonne(100);
        if (O(OptionBulletin::GraphiquePosition)) {
            const int h = HauteurGraphPosition(t);
            // The dotted middle falls on the mark 10: with h at 20 it is 120 from the column's
            // edge, which is the margin of 20 plus half of the 200-long axis.
            regle(o + (10 * h + 40) / 2, true);
            colonne(10 * h + 40);
        }
        if (O(OptionBulletin::GraphiqueEvolution)) {
            const int h = HauteurGraphEvolution(t);
            regle(o + (10 * h + 40) / 2, true);
            colonne(10 * h + 40);
        }
    }
    const int n = NombreColonnesAppreciationsTab();
    if (AppreciationsSurPageTab(Page) && n > 1 && o < LargeurImprimable) {
        // Page 2 keeps no general-average row: its rules stop with the table
        // rather than run into the band left for it.
        const int bas = std::min(BasLignes, BasTableau);
        // Only the inner edges, since the last one is the table's border. These rules start at the
        // header's top and so separate the comment titles as well.
        for (int i = 1; i < n; ++i) {
            const int x = BordColonneAppreciations(o, n, i);
            LigneB(Apercu, x, HautTableau, x, bas);
        }
    }
}

} // namespace qv
