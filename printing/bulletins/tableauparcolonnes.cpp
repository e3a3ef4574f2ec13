/*
 * Draws a class table on paper in two ways: a column-by-column print that asks the user about each
 * column, and a fixed table of names, averages and comments. Both fill ElevesImpression, set an
 * 8-point font, measure the name columns and store the geometry in a TPageColonnes, which the
 * drawers share. Rows 0 to 2 hold the headings, the students start at row 3, and minimum, maximum
 * and average follow after row Rp + 2. Shading goes down before the texts it lies under. The
 * column print loops over its pages itself, while the comments table draws the one page it is
 * given.
 */
#include "printing/bulletins/tableauparcolonnes.h"

#include "base/fichieroptions.h"
#include "base/outils.h"
#include "base/typetableau.h"
#include "platform/boitemessage.h"
#include "platform/horloge.h"
#include "printing/bulletins/remplissagegrilles.h"
#include "printing/canevas.h"
#include "printing/pageimpression.h"
#include "printing/travailimpression.h"
#include "tables/grilletableau.h"
#include "tables/outilstableaux.h"
#include "tables/tableauxpartages.h"

#include <cmath>

namespace qv {

namespace {

// Every grade, average and rank column of the column print is 12 mm wide.
constexpr int kLargeurColonneParColonnes = 120;
// Comments stop this far inside the page's right edge.
constexpr int kMargeDroiteAppreciations = 10;

// The legends name the parts of a comment in the order AppreciationImpression joins them, with the
// same " * " between them: two parts for a class synthesis, three for other tables. A change to
// one side needs the same change to the other.
const QString kExplicationSynthese =
    QStringLiteral("Observation du conseil de classe * Comportement au sein de l'établissement");
const QString kExplicationTableau =
    QStringLiteral("Appréciations générales * Progrès et efforts faits dans les matières et dans le comportement * "
                   "Vurorers pour progresser");

// The layout of one row page, shared by the drawers of both printouts.
struct TPageColonnes
{
    bool Apercu = false;
    int T0 = 0;  // top of the frame
    int Hr = 1;  // row height
    int Rp = 1;  // students per page
    int Premier = 0; // index in ElevesImpression of the page's first student
    // Widths of the name, first name and birth date columns in canvas units, inset included, as
    // measured by LargeurColonneEleves. The comments table leaves Wd at 0 because it has no date
    // column.
    int Wn = 0, Wp = 0, Wd = 0;
    // Where the texts of the next column start. The column drawers read it but do not move it:
    // ImprimerTableauParColonnes adds the column's width after each column it prints.
    int x = 0;
    TColor Ombrage = 0;

    int X(int v) const { return ConvertirX(Apercu, v); }
    int Y(int v) const { return ConvertirY(Apercu, v); }
    // A width is the difference of two converted positions, so an origin offset in ConvertirX
    // cancels out.
    int Cw() const { return X(kLargeurColonneParColonnes) - X(0); }
    // Rows count from 0 at the frame top. With T0 = 100 and Hr = 20, the first student's row 3
    // starts at 160.
    int HautLigne(int Ligne) const { return T0 + Ligne * Hr; }
    // The top of a text written in row Ligne, centred on the row.
    int YTexte(int Ligne) const { return HautLigne(Ligne) + (Hr - CanevasImpression->HauteurTexte(QStringLiteral("N"))) / 2; }
    int ElevesDeLaPage() const
    {
        // The last page may be partly filled, and a page past the end has none: with 25 students
        // and Rp = 9, Premier = 18 leaves 7, while Premier = 27 gives -2, clamped to 0.
        const int reste = static_cast<int>(ElevesImpression.size()) - Premier;
        return std::clamp(reste, 0, Rp);
    }
};

// Dereferences the canvas without a test. The two print routines return early when it is null;
// LargeurColonneEleves and ImprimerCadreTableau rely on their caller for that.
TCanevas& Cv()
{
    return *CanevasImpression;
}

// Points is an index into TaillesPolice, held between 3 and 50. Italic is switched off too, so a
// drawer that wants italic must set it after this call.
void TailleColonnes(int Points, bool Gras)
{
    Cv().SetTaillePolice(TaillesPolice[static_cast<std::size_t>(std::clamp(Points, 3, 50))]);
    Cv().SetGras(Gras);
    Cv().SetItalique(false);
}

// Nothing is shortened here: a text wider than the interval sticks out equally on both sides, so
// callers with long texts must test or cut them first.
void TexteCentreEntre(int X1, int X2, int Y, const QString& Texte)
{
    Cv().EcrireTexte((X1 + X2) / 2 - Cv().LargeurTexte(Texte) / 2, Y, Texte);
}

// The title of a column as wide as its widest name, centred over [X1, X2]
// and kept between the column's rules at Gauche and Droite: a title wider
// than its names is drawn smaller, down to 6 points, then cut with "…".
void TitreEntreTraits(int X1, int X2, int Y, const QString& Texte, int Gauche, int Droite)
{
    TCanevas& c = Cv();
    const int taille = c.TaillePolice();
    const int centre = (X1 + X2) / 2;
    // The title stays centred, so the nearer rule decides the room: with centre 100, Gauche 40 and
    // Droite 150, it gets 2 * 50 - 4 = 96 and stays between 52 and 148.
    const QString titre = TexteReduit(c, Texte, 2 * std::min(centre - Gauche, Droite - centre) - 4, TaillesPolice[6]);
    c.EcrireTexte(centre - c.LargeurTexte(titre) / 2, Y, titre);
    // TexteReduit can leave a smaller font on the canvas. The width above has to be measured with
    // that font, and the old size is put back only once the title is drawn.
    c.SetTaillePolice(taille);
}

// Shortened, with "…", to at most Largeur wide.
QString RaccourcirTexte(const QString& Texte, int Largeur)
{
    return TexteAjuste(Cv(), Texte, Largeur);
}

// Shortened, with "…", so that written at X it ends before Limite.
QString CouperAvant(const QString& Texte, int X, int Limite)
{
    // The extra 1 keeps the end strictly before Limite: from X = 500 with Limite = 800, the text
    // gets at most 299 and ends by 799.
    return TexteAjuste(Cv(), Texte, Limite - X - 1);
}

// X2 is exclusive. A QRect built from two points includes both corners, hence the -1 on the right
// and at the bottom, which keeps the band off the next row's first line. The fill covers what is
// already there, so call this before writing the row.
void BandeOmbree(const TPageColonnes& P, int X1, int X2, int Ligne)
{
    Cv().CouleurBrosse = P.Ombrage;
    Cv().StyleFond = StyleBrosse::Plein;
    Cv().Remplir(QRect(QPoint(X1, P.HautLigne(Ligne)), QPoint(X2 - 1, P.HautLigne(Ligne + 1) - 1)));
    // Texts over the band keep it: they are written without a background.
    Cv().StyleFond = StyleBrosse::Vide;
}

// Sets colour, width and style on each call, so a rule never inherits the pen of the one before;
// after a grey rule, the default brings black back.
void TraitColonnes(int X1, int Y1, int X2, int Y2, TColor Couleur = 0x000000)
{
    Cv().CouleurPinceau = Couleur;
    Cv().EpaisseurPinceau = 1;
    Cv().StyleTrait = StylePinceau::Plein;
    Cv().Ligne(X1, Y1, X2, Y2);
}

QString NombreColonnes(const QString& Texte)
{
    return FormaterNombreTableau(Texte);
}

QString AppreciationImpression(int Periode, int Eleve)
{
    // Eleve is used both as an index in ElevesImpression and as a student row of the table. The
    // drawers do the same for marks, averages and ranks, so the two must stay in the same order.
    const TGrilleTableau& t = *TableauImpression;
    QString p1, p2, p3;
    t.DecouperAppreciation(QString(), Periode, Eleve, p1, p2, p3);
    QString texte = p1;
    if (!p2.isEmpty())
        texte += QStringLiteral(" * ") + p2;
    // The third part is dropped for a class synthesis, whose legend announces only two. An empty
    // second or third part leaves no separator behind.
    if (t.GetTypeTableau() != TypeTableau::SyntheseClasse && !p3.isEmpty())
        texte += QStringLiteral(" * ") + p3;
    return texte;
}

const QString& ExplicationAppreciations()
{
    return TableauImpression->GetTypeTableau() == TypeTableau::SyntheseClasse ? kExplicationSynthese
                                                                              : kExplicationTableau;
}

// The frame runs from 150 to H - 50, so it is H - 200 high, shared among the student rows plus
// three heading and three statistics rows. A height of 2520 with 30 lines gives 2520 / 36 = 70.
// The rows really drawn number Rp + 6, and Rp comes from the page count, so that count must keep
// Rp within LignesParPage for the statistics to fit the frame.
int HauteurLigneColonnes(const TPageColonnes& P, int LignesParPage)
{
    const int H = HauteurImprimable;
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(P.Y(H - 200) - P.Y(0))
                                                    / (std::max(0, LignesParPage) + 6))));
}

// Rounds up so that the pages hold all students: 25 over 3 pages gives (25 + 2) / 3 = 9, hence 9,
// 9 and 7. An empty list still gives 1, which keeps the row layout valid.
int ElevesParPage(int Pages)
{
    const int n = static_cast<int>(ElevesImpression.size());
    const int p = std::max(1, Pages);
    return std::max(1, (n + p - 1) / p);
}

// Page counts from 0 while Pages is a total, so 0 and 3 print "Page 1/3".
void ImprimerPiedColonnes(const TPageColonnes& P, int Page, int Pages)
{
    const int W = LargeurImprimable;
    const int y = P.Y(HauteurImprimable - 50);
    TailleColonnes(6, false);
    Cv().CouleurTexte = 0x000000;
    Cv().EcrireTexte(P.X(0), y, Maintenant().toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    const QString pied = GetTextePiedPage();
    Cv().EcrireTexte(P.X(W / 2) - Cv().LargeurTexte(pied), y, pied);
    TailleColonnes(8, false);
    const QString page = QStringLiteral("Page ") + QString::number(Page + 1) + QStringLiteral("/") + QString::number(Pages);
    Cv().EcrireTexte(P.X(W) - 10 - Cv().LargeurTexte(page), y, page);
}

// ---- The column print's drawers --------------------------------------------

void ImprimerColonneNoms(const TPageColonnes& P)
{
    // Besides the names, this draws what spans the page: the shading of every other row, the row
    // rules and the statistics labels. It has to come before the other columns, whose texts the
    // bands would otherwise cover.
    const int W = LargeurImprimable;
    // Texts start 1 mm after a column's left rule, so d turns a text position back into the
    // position of the rule before it.
    const int d = P.X(10) - P.X(0);
    TailleColonnes(8, true);
    TitreEntreTraits(P.x, P.x + P.Wn, P.YTexte(1), QStringLiteral("Noms"), P.x - d, P.x + P.Wn - d);
    TailleColonnes(8, false);
    const int n = P.ElevesDeLaPage();
    for (int r = 0; r < n; ++r) {
        if (r % 2 == 0)
            BandeOmbree(P, P.X(1) + 2, P.X(W) - 2, r + 3);
        Cv().EcrireTexte(P.x, P.YTexte(r + 3), ElevesImpression[static_cast<std::size_t>(P.Premier + r)]->Nom);
        TraitColonnes(P.X(0), P.HautLigne(r + 3), P.X(W), P.HautLigne(r + 3));
    }
    // Placed after Rp rows, not after the last student, so the statistics stay at the same height
    // on a page that is not full.
    const int bas = P.HautLigne(P.Rp + 3);
    TraitColonnes(P.X(0), bas, P.X(W), bas);
    // This rule stops above the statistics rows, which leaves their labels free to run on into the
    // first names column.
    const int xr = P.x + P.Wn - d;
    TraitColonnes(xr, P.T0, xr, bas);
    Cv().EcrireTexte(P.x, P.YTexte(P.Rp + 3), QStringLiteral("Notes minimales"));
    Cv().EcrireTexte(P.x, P.YTexte(P.Rp + 4), QStringLiteral("Notes maximales"));
    BandeOmbree(P, P.X(1) + 2, P.X(W) - 2, P.Rp + 5);
    TailleColonnes(8, true);
    Cv().EcrireTexte(P.x, P.YTexte(P.Rp + 5), QStringLiteral("Moyennes"));
    TailleColonnes(8, false);
}

// Champ 1 means the first name here and any other value the birth date. LargeurColonneEleves
// numbers its fields differently: 1 name, 2 first name, 3 birth date.
void ImprimerColonneTexteEleve(const TPageColonnes& P, const QString& Titre, int Largeur, int Champ, bool JusquauBas)
{
    const int d = P.X(10) - P.X(0);
    TailleColonnes(8, true);
    TitreEntreTraits(P.x, P.x + Largeur, P.YTexte(1), Titre, P.x - d, P.x + Largeur - d);
    TailleColonnes(8, false);
    for (int r = 0; r < P.ElevesDeLaPage(); ++r) {
        const TEleve& e = *ElevesImpression[static_cast<std::size_t>(P.Premier + r)];
        Cv().EcrireTexte(P.x, P.YTexte(r + 3), Champ == 1 ? QString(e.Prenom) : QString(e.DateNaissance));
    }
    const int xr = P.x + Largeur - d;
    // The first names' rule stops under the students, like that of the names, to leave room for
    // the statistics labels; the dates' rule goes on down to the end of the averages row.
    TraitColonnes(xr, P.T0, xr, P.HautLigne(JusquauBas ? P.Rp + 6 : P.Rp + 3));
}

void ImprimerColonnePrenoms(const TPageColonnes& P)
{
    ImprimerColonneTexteEleve(P, QStringLiteral("Prénoms"), P.Wp, 1, false);
}

void ImprimerColonneDates(const TPageColonnes& P)
{
    ImprimerColonneTexteEleve(P, QStringLiteral("Dates"), P.Wd, 2, true);
}

void TraitDroitColonne(const TPageColonnes& P)
{
    // The column is 12 mm wide and its rule stands at 11 mm, 1 mm before the next column's texts.
    // It is worked out from x, so it must be drawn before the caller moves x on.
    const int xr = P.x + P.X(kLargeurColonneParColonnes - 10) - P.X(0);
    TraitColonnes(xr, P.T0, xr, P.Y(HauteurImprimable - 50));
}

// The minimum, maximum and (bold) average of a column on the statistics rows.
void StatistiquesColonne(const TPageColonnes& P, int Periode, int Colonne)
{
    const TGrilleTableau& t = *TableauImpression;
    const bool italique = Cv().Police().italic();
    Cv().EcrireTexte(P.x, P.YTexte(P.Rp + 3), NombreColonnes(t.GetNoteMin(Periode, Colonne)));
    Cv().EcrireTexte(P.x, P.YTexte(P.Rp + 4), NombreColonnes(t.GetNoteMax(Periode, Colonne)));
    Cv().SetGras(true);
    Cv().EcrireTexte(P.x, P.YTexte(P.Rp + 5), NombreColonnes(t.GetMoyenneColonne(Periode, Colonne)));
    Cv().SetGras(false);
    Cv().SetItalique(italique);
}

void ImprimerColonneNotes(TPageColonnes& P, int Colonne)
{
    TGrilleTableau& t = *TableauImpression;
    const int Periode = t.GetPeriodeCourante();
    // A module column is bold in its headings and marks. The test is for exactly "M", with no
    // allowance for case or spaces.
    const bool module = t.GetCoefficient(Periode, Colonne) == QLatin1String("M");
    TailleColonnes(8, module);
    // Nine tenths of 12 mm is 10.8 mm, which ends just short of the rule at 11 mm.
    const int largeur = static_cast<int>(0.9 * P.Cw());
    const int centre = P.x + P.Cw() / 2;
    Cv().EcrireTexte(P.x, P.YTexte(0), RaccourcirTexte(t.GetTitreColonne(Periode, Colonne, false), largeur));
    Cv().EcrireTexte(P.x, P.YTexte(1), RaccourcirTexte(t.GetSousTitreColonne(Periode, Colonne), largeur));
    const QString coef = RaccourcirTexte(t.GetCoefficient(Periode, Colonne), largeur);
    Cv().EcrireTexte(centre - Cv().LargeurTexte(coef) / 2, P.YTexte(2), coef);
    for (int r = 0; r < P.ElevesDeLaPage(); ++r) {
        const QString note = NombreColonnes(t.GetNote(Periode, Colonne, P.Premier + r));
        Cv().EcrireTexte(centre - Cv().LargeurTexte(note) / 2, P.YTexte(r + 3), note);
    }
    StatistiquesColonne(P, Periode, Colonne);
    TraitDroitColonne(P);
    TailleColonnes(8, false);
}

// The comma is replaced in a copy that serves only to test for a number; the formatter gets the
// original text. "12,5" passes and is formatted, while "-" or an empty text gives an empty cell.
QString MoyenneFormatee(const QString& Texte)
{
    bool nombre = false;
    Texte.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&nombre);
    return nombre ? NombreColonnes(Texte) : QString();
}

void ImprimerColonneMoyennePeriode(TPageColonnes& P, int Periode)
{
    const TGrilleTableau& t = *TableauImpression;
    TailleColonnes(8, false);
    // Has to follow TailleColonnes, which clears italic. The italic sets these period averages
    // apart from the marks of the current period.
    Cv().SetItalique(true);
    Cv().EcrireTexte(P.x, P.YTexte(0), RaccourcirTexte(t.GetNomPeriode(Periode), static_cast<int>(0.9 * P.Cw())));
    for (int r = 0; r < P.ElevesDeLaPage(); ++r)
        Cv().EcrireTexte(P.x, P.YTexte(r + 3), MoyenneFormatee(t.GetMoyenneEleve(Periode, P.Premier + r)));
    // Column index NombreMaxColonnes + 1 is where the table gives the minimum, maximum and average
    // of the students' averages, as opposed to those of a subject.
    StatistiquesColonne(P, Periode, Options.NombreMaxColonnes + 1);
    TraitDroitColonne(P);
    TailleColonnes(8, false);
}

void ImprimerColonneRangs(TPageColonnes& P)
{
    const TGrilleTableau& t = *TableauImpression;
    TailleColonnes(8, true);
    TexteCentreEntre(P.x, P.x + P.Cw(), P.YTexte(1), QStringLiteral("Rangs"));
    TailleColonnes(8, false);
    for (int r = 0; r < P.ElevesDeLaPage(); ++r)
        Cv().EcrireTexte(P.x, P.YTexte(r + 3), t.GetRang(t.GetPeriodeCourante(), P.Premier + r));
    TraitDroitColonne(P);
}

void ImprimerColonneMoyennes(TPageColonnes& P)
{
    const TGrilleTableau& t = *TableauImpression;
    const int Periode = t.GetPeriodeCourante();
    TailleColonnes(8, true);
    TexteCentreEntre(P.x, P.x + P.Cw(), P.YTexte(1), QStringLiteral("Moy."));
    for (int r = 0; r < P.ElevesDeLaPage(); ++r)
        Cv().EcrireTexte(P.x, P.YTexte(r + 3), NombreColonnes(t.GetMoyenneEleve(Periode, P.Premier + r)));
    StatistiquesColonne(P, Periode, Options.NombreMaxColonnes + 1);
    Cv().SetGras(true);
    TraitDroitColonne(P);
    TailleColonnes(8, false);
}

void ImprimerColonneAppreciations(TPageColonnes& P)
{
    const int W = LargeurImprimable;
    TailleColonnes(8, true);
    // Without room for its own heading, the column is left out altogether, although the user has
    // said yes.
    if (Cv().LargeurTexte(QStringLiteral(" Appréciations ")) >= P.X(W) - P.x)
        return;
    const int Periode = TableauImpression->GetPeriodeCourante();
    TexteCentreEntre(P.x, P.X(W), P.YTexte(1), QStringLiteral("Appréciations"));
    TailleColonnes(6, false);
    const QString explication = ExplicationAppreciations();
    // The legend is optional: it is left out when too wide, and the comments are still printed. It
    // ends 5 mm under the top of row 2, since Y(200) lies 5 mm below the frame top.
    if (Cv().LargeurTexte(explication) < P.X(W) - P.x)
        TexteCentreEntre(P.x, P.X(W), P.Y(200) + 2 * P.Hr - Cv().HauteurTexte(QStringLiteral("N")), explication);
    TailleColonnes(8, false);
    const int limite = P.X(W - kMargeDroiteAppreciations);
    for (int r = 0; r < P.ElevesDeLaPage(); ++r)
        Cv().EcrireTexte(P.x, P.YTexte(r + 3), CouperAvant(AppreciationImpression(Periode, P.Premier + r), P.x, limite));
}

// Yes, No or Abort; an Abort sets the run's cancel flag.
ReponseMessage DemanderColonne(const QString& Question)
{
    const ReponseMessage r = AfficherMessage(TypeMessage::Confirmation, Question, BoutonsMessage::OuiNonAbandonner);
    // The caller's test for Yes treats an Abort like a No; it is this flag that stops the later
    // questions, the column loops and the page loop.
    if (r == ReponseMessage::Abandonner)
        ImpressionAnnulee = true;
    return r;
}

// ---- The comments table's drawers ------------------------------------------

void ImprimerEnteteAppreciations(const TPageColonnes& P)
{
    const int W = LargeurImprimable;
    TailleColonnes(8, true);
    // Left edge of the average column, the same position as the second vertical rule in
    // ImprimerTraitsAppreciations. The name titles are fitted between those rules.
    const int x0 = P.X(0) + P.Wn + P.Wp;
    TitreEntreTraits(P.X(2), P.X(2) + P.Wn, P.YTexte(1), QStringLiteral("Noms"), P.X(0), P.X(0) + P.Wn);
    TitreEntreTraits(P.X(2) + P.Wn, P.X(2) + P.Wn + P.Wp, P.YTexte(1), QStringLiteral("Prénoms"), P.X(0) + P.Wn, x0);
    TexteCentreEntre(x0, x0 + P.Cw(), P.YTexte(1), QStringLiteral("Moy."));
    TexteCentreEntre(x0, P.X(W), P.YTexte(1), QStringLiteral("Appréciations"));
    TailleColonnes(6, false);
    TexteCentreEntre(x0, P.X(W), P.Y(200) + 2 * P.Hr - Cv().HauteurTexte(QStringLiteral("N")),
                     ExplicationAppreciations());
    TailleColonnes(8, false);
}

void ImprimerLigneAppreciation(const TPageColonnes& P, int Indice, bool Ombre, int Periode)
{
    const int W = LargeurImprimable;
    // Indice runs over the whole list, while the row on paper counts from the page's first
    // student: with Premier = 18, student 20 is r = 2, drawn in row 5.
    const int r = Indice - P.Premier;
    if (Ombre)
        BandeOmbree(P, P.X(1) + 2, P.X(W) - 2, r + 3);
    const TEleve& e = *ElevesImpression[static_cast<std::size_t>(Indice)];
    const int y = P.YTexte(r + 3);
    TailleColonnes(8, false);
    Cv().EcrireTexte(P.X(10), y, e.Nom);
    Cv().EcrireTexte(P.X(10) + P.Wn, y, e.Prenom);
    Cv().SetGras(true);
    Cv().EcrireTexte(P.X(10) + P.Wn + P.Wp, y, NombreColonnes(TableauImpression->GetMoyenneEleve(Periode, Indice)));
    Cv().SetGras(false);
    // The comment starts after the average column with the same 1 mm inset, and is cut 1 mm before
    // the right edge, so a long one never wraps into the next row.
    const int xa = P.X(10) + P.Wn + P.Wp + P.Cw();
    Cv().EcrireTexte(xa, y, CouperAvant(AppreciationImpression(Periode, Indice), xa, P.X(W - kMargeDroiteAppreciations)));
    const int bas = P.HautLigne(r + 4);
    // On a full page, the last grey rule falls on row Rp + 3, where ImprimerTraitsAppreciations
    // later draws its black one over it.
    TraitColonnes(P.X(0), bas, P.X(W), bas, 0x808080);
}

void ImprimerBasAppreciations(const TPageColonnes& P, int Periode, int Page, int DernierePage)
{
    const TGrilleTableau& t = *TableauImpression;
    const int M1 = Options.NombreMaxColonnes + 1;
    // The values go in the average column, under the students' averages, clear of the labels that
    // may run across the names columns.
    const int xv = P.X(10) + P.Wn + P.Wp;
    TailleColonnes(8, false);
    Cv().EcrireTexte(P.X(10), P.YTexte(P.Rp + 3), QStringLiteral("Notes minimales"));
    Cv().EcrireTexte(xv, P.YTexte(P.Rp + 3), NombreColonnes(t.GetNoteMin(Periode, M1)));
    Cv().EcrireTexte(P.X(10), P.YTexte(P.Rp + 4), QStringLiteral("Notes maximales"));
    Cv().EcrireTexte(xv, P.YTexte(P.Rp + 4), NombreColonnes(t.GetNoteMax(Periode, M1)));
    BandeOmbree(P, P.X(1) + 2, P.X(LargeurImprimable - 2), P.Rp + 5);
    TailleColonnes(8, true);
    Cv().EcrireTexte(P.X(10), P.YTexte(P.Rp + 5), QStringLiteral("Moyennes"));
    Cv().EcrireTexte(xv, P.YTexte(P.Rp + 5), NombreColonnes(t.GetMoyenneColonne(Periode, M1)));
    ImprimerPiedColonnes(P, Page, DernierePage + 1);
}

void ImprimerTraitsAppreciations(const TPageColonnes& P)
{
    const int W = LargeurImprimable;
    for (int ligne : {3, P.Rp + 3, P.Rp + 5})
        TraitColonnes(P.X(0), P.HautLigne(ligne), P.X(W), P.HautLigne(ligne));
    // The first rule ends above the statistics rows so that it does not cut through their labels;
    // the other two frame the average values down to the last row.
    const int x1 = P.X(0) + P.Wn;
    const int x2 = x1 + P.Wp;
    const int x3 = x2 + P.Cw();
    TraitColonnes(x1, P.T0, x1, P.HautLigne(P.Rp + 3));
    TraitColonnes(x2, P.T0, x2, P.HautLigne(P.Rp + 6));
    TraitColonnes(x3, P.T0, x3, P.HautLigne(P.Rp + 6));
}

} // namespace

// Measures with the canvas's current font, so the caller must first set the one the column is
// drawn with and fill ElevesImpression. The result adds the 1 mm inset and 5 units to the widest
// text. A Champ outside 1 to 3 counts as four spaces wide, and an empty list gives just the
// padding.
int LargeurColonneEleves(bool Apercu, const TGrilleTableau* /*Tableau*/, int Champ)
{
    int plus = 0;
    if (Champ < 1 || Champ > 3)
        plus = Cv().LargeurTexte(QStringLiteral("    "));
    else
        for (const auto& e : ElevesImpression) {
            const QString t = Champ == 1 ? QString(e->Nom) : Champ == 2 ? QString(e->Prenom) : QString(e->DateNaissance);
            plus = std::max(plus, Cv().LargeurTexte(t));
        }
    return plus + ConvertirX(Apercu, 10) - ConvertirX(Apercu, 0) + 5;
}

// Looks at all students of the table, not those of one page, so the comments question is offered
// on all pages or on none.
bool TableauAAppreciations(int Periode)
{
    const TGrilleTableau& t = *TableauImpression;
    for (int r = 0; r < t.GetNombreLignesEleves(); ++r)
        if (!t.GetAppreciation(Periode, r).isEmpty())
            return true;
    return false;
}

void ImprimerCadreTableau(const QString& Dossier, const QString& Tableau, bool Apercu)
{
    const int W = LargeurImprimable;
    const int H = HauteurImprimable;
    Cv().CouleurPinceau = 0x000000;
    Cv().EpaisseurPinceau = 1;
    Cv().StyleTrait = StylePinceau::Plein;
    Cv().StyleFond = StyleBrosse::Vide;
    // The frame's top at 150 and bottom at H - 50 are the bounds that T0, HauteurLigneColonnes and
    // the column rules count on; change them together.
    Cv().Rectangle(ConvertirX(Apercu, 0), ConvertirY(Apercu, 150), ConvertirX(Apercu, W - 1), ConvertirY(Apercu, H - 50));
    TailleColonnes(12, true);
    const TGrilleTableau& t = *TableauImpression;
    EcrireTexteCentre(ConvertirX(Apercu, W / 2), ConvertirY(Apercu, 70),
                      Dossier + QStringLiteral(" - ") + Tableau + QStringLiteral(" - ")
                          + t.GetNomPeriode(t.GetPeriodeCourante()));
    // Leaves the 8-point plain font behind for the drawers that follow.
    TailleColonnes(8, false);
}

void ImprimerTableauParColonnes(const QString& Dossier, const QString& Tableau, int NombrePages, bool Apercu)
{
    if (!CanevasImpression || !TableauImpression)
        return;
    TGrilleTableau& t = *TableauImpression;
    const int P = t.GetPeriodeCourante();
    const int W = LargeurImprimable;
    const int H = HauteurImprimable;
    // Must come before the widths and the page split, which are worked out from ElevesImpression;
    // the font set just below must also precede the widths.
    RemplirElevesImpression(t, true);
    Cv().SetPolice(Options.PoliceImpression);
    TailleColonnes(8, false);
    Cv().StyleFond = StyleBrosse::Vide;
    // The job keeps the run's title, the one its PDF file was proposed from.
    ImpressionAnnulee = false;

    TPageColonnes page;
    page.Apercu = Apercu;
    page.T0 = page.Y(150);
    page.Wn = LargeurColonneEleves(Apercu, &t, 1);
    page.Wp = LargeurColonneEleves(Apercu, &t, 2);
    page.Wd = LargeurColonneEleves(Apercu, &t, 3);
    const int pages = std::max(1, NombrePages);
    page.Rp = ElevesParPage(pages);
    page.Hr = HauteurLigneColonnes(page, Options.NombreLignesPageTableau);
    page.Ombrage = CouleurOmbrageImpression();
    const bool aAppreciations = TableauAAppreciations(P);

    for (int s = 0; s < pages && !ImpressionAnnulee; ++s) {
        // Each page starts again at the left edge and asks its questions anew, so the user can
        // choose different columns from one page to the next.
        page.Premier = s * page.Rp;
        page.x = page.X(10);
        ImprimerCadreTableau(Dossier, Tableau, Apercu);
        Cv().CouleurBrosse = page.Ombrage;
        // Shades from the averages row down to the frame bottom before any column is drawn. The
        // 3-unit inset keeps the fill off the frame lines.
        Cv().Remplir(QRect(QPoint(page.X(0) + 3, page.HautLigne(page.Rp + 5) + 1),
                           QPoint(page.X(W) - 3 - 1, page.Y(H - 50) - 3 - 1)));
        Cv().StyleFond = StyleBrosse::Vide;

        // The questions of one page; false once the page is full or the
        // run aborted, which skips the rest.
        auto demander = [&](const QString& Question) {
            return !ImpressionAnnulee && DemanderColonne(Question) == ReponseMessage::Oui;
        };
        // True when one more 12 mm column would pass the right edge. With a scale of 1, an origin
        // of 0 and W = 1900, x = 1780 still fits and 1781 does not.
        auto pagePleine = [&] { return page.X(kLargeurColonneParColonnes) + page.x - page.X(0) > page.X(W); };
        bool pleine = false;
        if (demander(QStringLiteral("Voulez-vous imprimer les noms ?"))) {
            ImprimerColonneNoms(page);
            page.x += page.Wn;
        }
        if (demander(QStringLiteral("Voulez-vous imprimer les prénoms ?"))) {
            ImprimerColonnePrenoms(page);
            page.x += page.Wp;
        }
        if (demander(QStringLiteral("Voulez-vous imprimer les dates de naissance ?"))) {
            ImprimerColonneDates(page);
            page.x += page.Wd;
        }
        const int colonnes = t.GetNombreColonnes(P, true);
        for (int i = 0; i < colonnes && !pleine && !ImpressionAnnulee; ++i) {
            if (demander(QStringLiteral("Voulez-vous imprimer la colonne ") + t.GetTitreColonne(P, i, false)
                         + QStringLiteral("-") + t.GetSousTitreColonne(P, i) + QStringLiteral(" ?"))) {
                ImprimerColonneNotes(page, i);
                page.x += page.Cw();
            }
            pleine = pagePleine();
        }
        // Offers the periods before the current one. They are numbered from 0 but shown from 1:
        // with P = 2, the questions name periods 1 and 2.
        for (int k = 0; k < P && !pleine && !ImpressionAnnulee; ++k) {
            if (demander(QStringLiteral("Voulez-vous imprimer la moyenne de la période ") + QString::number(k + 1)
                         + QStringLiteral(" ?"))) {
                ImprimerColonneMoyennePeriode(page, k);
                page.x += page.Cw();
            }
            pleine = pagePleine();
        }
        if (!pleine && t.AfficherRangs) {
            if (demander(QStringLiteral("Voulez-vous imprimer les rangs ?"))) {
                ImprimerColonneRangs(page);
                page.x += page.Cw();
            }
            pleine = pagePleine();
        }
        if (!pleine && demander(QStringLiteral("Voulez-vous imprimer les moyennes ?"))) {
            ImprimerColonneMoyennes(page);
            page.x += page.Cw();
        }
        if (!pleine && aAppreciations && demander(QStringLiteral("Voulez-vous imprimer les appréciations ?")))
            ImprimerColonneAppreciations(page);
        // An aborted page gets no footer and no page change; what was already drawn on it stays.
        if (ImpressionAnnulee)
            break;
        ImprimerPiedColonnes(page, s, pages);
        // Only a real print moves to a new sheet, and not after the last page, which would add a
        // blank one.
        if (s < pages - 1 && Imprimante && !Apercu)
            Imprimante->NouvellePage();
    }
}

void ImprimerTableauAppreciations(const QString& Dossier, const QString& Tableau, int Page, bool Apercu,
                                  int TypeImpression, int Periode, int DernierePage)
{
    if (!CanevasImpression || !TableauImpression)
        return;
    RemplirElevesImpression(*TableauImpression, true);
    Cv().SetPolice(Options.PoliceImpression);
    TailleColonnes(8, false);
    Cv().StyleFond = StyleBrosse::Vide;
    TPageColonnes page;
    page.Apercu = Apercu;
    page.T0 = page.Y(150);
    // DernierePage is an index from 0, hence the + 1. With 25 students and DernierePage = 2, Rp is
    // 9, and Page = 2 starts at student 18 with 7 rows.
    page.Rp = ElevesParPage(DernierePage + 1);
    page.Premier = Page * page.Rp;
    page.Wn = LargeurColonneEleves(Apercu, TableauImpression.get(), 1);
    page.Wp = LargeurColonneEleves(Apercu, TableauImpression.get(), 2);
    // The print type changes only the number of lines that sets the row height; how many students
    // go on the page depends on the page count alone.
    page.Hr = HauteurLigneColonnes(page, TypeImpression == 8 ? Options.NombreLignesPageBilan
                                                             : Options.NombreLignesPageTableau);
    page.Ombrage = CouleurOmbrageImpression();
    ImprimerCadreTableau(Dossier, Tableau, Apercu);
    ImprimerEnteteAppreciations(page);
    const int n = page.ElevesDeLaPage();
    // Shading follows the row on the page, not the student's index, so each page starts with a
    // shaded row.
    for (int r = 0; r < n; ++r)
        ImprimerLigneAppreciation(page, page.Premier + r, r % 2 == 0, Periode);
    ImprimerBasAppreciations(page, Periode, Page, DernierePage);
    // Drawn last because the shaded bands, including the one on the averages row, would otherwise
    // paint over the rules.
    ImprimerTraitsAppreciations(page);
}

} // namespace qv
