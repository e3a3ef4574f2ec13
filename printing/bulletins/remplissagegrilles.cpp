/*
 * Fills the two shared print grids, grEntete for the titles and grElevesImpression for the rows,
 * for student lists, grade tables and council summaries. Each filler clears both grids, sets their
 * size, writes the cells, then gives both the same column widths. The grade table first rebuilds
 * ElevesImpression, whose positions serve as row numbers of the print copy. Its columns are
 * appended one at a time at the right, and the column writers work on the last one. Lists of a
 * grouping are sorted at the end, directly on the grid's rows.
 */
#include "printing/bulletins/remplissagegrilles.h"

#include "base/comparateurseleves.h"
#include "base/constantes.h"
#include "base/fichiereleves.h"
#include "base/fichieroptions.h"
#include "base/fichierparents.h"
#include "base/reglesbase.h"
#include "base/typetableau.h"
#include "council/globalesvurorer.h"
#include "platform/cp1252.h"
#include "printing/bulletins/lancementimpression.h"
#include "printing/grilleimpression.h"
#include "printing/pageimpression.h"
#include "tables/grilletableau.h"
#include "tables/outilstableaux.h"
#include "tables/tableauxpartages.h"

#include <QFontMetrics>

#include <algorithm>

namespace qv {

// Indexed by catalogue column, like Options.ColonnesListe and TexteColonneListe: 0 to 15 describe
// the student, 16 to 23 the first guardian and 24 to 31 the second, with the same eight widths.
// The three must keep the same order.
const std::array<int, 32> LargeursColonnesListe = {130, 122, 77, 75, 75, 65, 65, 65, 65, 65, 65,
                                                   65,  90,  65, 65, 90, 65, 130, 122, 122, 122, 65,
                                                   122, 75,  65, 130, 122, 122, 122, 65, 122, 75};
const std::array<int, 6> LargeursColonnesBilan = {400, 350, 105, 105, 105, 1630};

namespace {

constexpr uint8_t kContourGrilles = 2;

void EcrireCelluleGrille(TGrilleImpression& Grille, int Colonne, int Ligne, const QString& Texte, char Align,
                         TColor Fond, TColor Fonte = 0x000000)
{
    // The grid grows to hold the cell but never shrinks here, so callers can write just past the
    // end to add a column or a row, and have to cut a grid that is too large themselves.
    if (Colonne >= Grille.ColCount())
        Grille.SetColCount(Colonne + 1);
    if (Ligne >= Grille.RowCount())
        Grille.SetRowCount(Ligne + 1);
    Grille.SetCells(Colonne, Ligne, Texte);
    Grille.EcrireFormatCellule(Colonne, Ligne, Align, Fond, Fonte, kContourGrilles);
}

// The grid keeps at least one row and one column, as the screen grids do.
void FixerLignesGrille(TGrilleImpression& Grille, int N)
{
    Grille.SetRowCount(std::max(1, N));
}
void FixerColonnesGrille(TGrilleImpression& Grille, int N)
{
    Grille.SetColCount(std::max(1, N));
}

std::shared_ptr<TEleve> EleveFictifImpression()
{
    // Stands in for a row whose student record is not found, so that the rows after it keep their
    // place. The Id of 0 lets RemplirGrilleTableau skip the former-class lookup.
    auto e = std::make_shared<TEleve>();
    e->Id = 0;
    e->Nom = QStringLiteral("*****");
    e->Prenom = QStringLiteral("*****");
    e->ClasseId = 0;
    e->IdEleve = -1;
    return e;
}

QString OuiNonListe(bool Valeur)
{
    return Valeur ? QStringLiteral("oui") : QStringLiteral("non");
}

QString CiviliteListe(uint8_t Code)
{
    return Code < Civilites.size() ? Civilites[Code] : QString();
}

// The cell of catalogue column i for a student and its guardians (null:
// the guardian columns stay empty).
QString TexteColonneListe(int i, const TEleve& e, const TParent* r)
{
    switch (i) {
    case 0: return e.Nom;
    case 1: return e.Prenom;
    case 2: return e.DateNaissance;
    case 3: return GetCodeClasse(e.ClasseId);
    case 4: return e.CodeGep;
    // Columns 5 to 10 are the six options, held at 0 to 5: column 10 reads Options[5].
    case 5: case 6: case 7: case 8: case 9: case 10: return e.Options[static_cast<std::size_t>(i - 5)];
    case 11: return e.Sexe;
    case 12: return GetLibelleRegime(e.Regime);
    case 13: return OuiNonListe(e.Redoublant);
    case 14: return OuiNonListe(e.EnvoiDeuxResponsables);
    case 15: return e.INE;
    default: break;
    }
    if (r == nullptr)
        return {};
    switch (i) {
    case 16: return CiviliteListe(r->Civilite1);
    case 17: return r->Nom1;
    case 18: return r->Prenom1;
    case 19: return r->Adresse1Resp1;
    case 20: return r->Adresse2Resp1;
    case 21: return r->CodePostal1;
    case 22: return r->Ville1;
    case 23: return r->Telephone1;
    case 24: return CiviliteListe(r->Civilite2);
    case 25: return r->Nom2;
    case 26: return r->Prenom2;
    case 27: return r->Adresse1Resp2;
    case 28: return r->Adresse2Resp2;
    case 29: return r->CodePostal2;
    case 30: return r->Ville2;
    case 31: return r->Telephone2;
    default: return {};
    }
}

char AlignementColonneListe(int i)
{
    switch (i) {
    case 0: case 1: case 17: case 18: case 19: case 20: case 22:
    case 25: case 26: case 27: case 28: case 30:
        return 'g';
    default:
        return 'c';
    }
}

// Upper-cases a-z only: accented letters keep their byte and their place.
QByteArray MajusculesTri(const QString& Texte)
{
    QByteArray b = VersCp1252(Texte);
    for (char& c : b)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return b;
}

// A Shell sort done in place on the grid's rows, with gaps halved down to 1: 10 rows use 5, 2 and
// 1. The key is read again from the cells at each comparison because the rows move. Rows with
// equal keys may change order. The blank rows at the head take part too; their keys hold at most
// spaces, so they stay above names that begin with a letter.
template <typename Cle>
void TrierLignesImpression(Cle cle)
{
    const int n = grElevesImpression.RowCount();
    for (int ecart = n / 2; ecart > 0; ecart /= 2)
        for (int i = 0; i <= n - ecart - 1; ++i)
            for (int j = i; j >= 0; j -= ecart) {
                // Ordinal comparison of the bytes, as the list's file text.
                if (cle(j).compare(cle(j + ecart)) > 0)
                    EchangerLignesImpression(j, j + ecart);
                else
                    break;
            }
}

TColor OmbrageGrilles()
{
    return CouleurOmbrageImpression();
}

QString TexteNombreGrille(const QString& Texte)
{
    return FormaterNombreTableau(Texte);
}

// The comment of a student joined from its parts, as the grade table's
// comment column and the column print show it.
QString AppreciationJointe(const TGrilleTableau& t, int Periode, int Eleve)
{
    QString p1, p2, p3;
    t.DecouperAppreciation(QString(), Periode, Eleve, p1, p2, p3);
    // An empty middle part keeps its place when the third is filled, so "A", "" and "C" give "A *
    // * C" and the reader can still tell which part is missing.
    if (p2.isEmpty() && p3.isEmpty())
        return p1;
    if (p3.isEmpty())
        return p1 + QStringLiteral(" * ") + p2;
    return p1 + QStringLiteral(" * ") + p2 + QStringLiteral(" * ") + p3;
}

bool AnneeDetailleeGrille = false;
// Set by RemplirGrilleTableau before the widths are computed; MesurerColonneImpression measures
// the name columns with it.
QFont PoliceCorpsGrille;

} // namespace

void RemplirElevesImpression(const TGrilleTableau& Tableau, bool AvecSupprimes)
{
    ElevesImpression.clear();
    // Leaving departed students out shifts the positions that follow, so ElevesImpression then no
    // longer matches the table's rows. A caller that uses a position as a row number has to pass
    // AvecSupprimes true.
    const bool supprimes = AvecSupprimes || Options.ImprimerElevesSupprimes;
    const int classe = Tableau.GetIdClasse();
    for (int r = 0; r < Tableau.GetNombreLignesEleves(); ++r) {
        auto e = ChercherEleveParId(ListeEleves, Tableau.GetIdEleve(r));
        if (!e) {
            ElevesImpression.push_back(EleveFictifImpression());
            continue;
        }
        // A student counts as departed with class id -10, or when its former class is the table's
        // class. A table without a positive class id is tested on -10 alone.
        const bool parti = e->ClasseId == -10 || (classe > 0 && GetIdAncienneClasse(e->Id) == classe);
        if (parti && !supprimes)
            continue;
        ElevesImpression.push_back(e);
    }
}

void ViderGrilleImpression(TGrilleImpression& Grille)
{
    // For the two shared grids this also sets the column count back to the whole catalogue plus
    // the blank columns. A caller that wants fewer columns has to set its count after this call,
    // not before.
    if (&Grille == &grElevesImpression || &Grille == &grEntete)
        Grille.SetColCount(32 + Options.NombreColonnesVides);
    for (int c = 0; c < Grille.ColCount(); ++c)
        for (int l = 0; l < Grille.RowCount(); ++l) {
            Grille.SetCells(c, l, QString());
            Grille.EcrireFormatCellule(c, l, 'g', Grille.Couleur, 0x000000, kContourGrilles);
        }
}

void EcrireTitresColonnes(TGrilleImpression& Grille, int Genre)
{
    if (Genre == 11) {
        static const std::array<QString, 6> titres = {
            QStringLiteral("Matières"),   QStringLiteral("Professeurs"), QStringLiteral("Moy. Classe"),
            QStringLiteral("Notes min."), QStringLiteral("Notes max."),  QStringLiteral("Appréciations")};
        FixerColonnesGrille(Grille, 6);
        FixerLignesGrille(Grille, 1);
        for (int c = 0; c < 6; ++c)
            EcrireCelluleGrille(Grille, c, 0, titres[static_cast<std::size_t>(c)], 'c', Grille.Couleur);
        return;
    }
    // Cut to one column first, then widened again by the writes below, so no title of an earlier
    // list is left at the right.
    FixerColonnesGrille(Grille, 0);
    FixerLignesGrille(Grille, 1);
    if (Genre != 6) {
        EcrireCelluleGrille(Grille, 0, 0, QString(), 'g', Grille.Couleur);
        return;
    }
    // k is the position on paper and i the catalogue number, so leaving a column out closes the
    // gap. Numbered titles show i for the chosen columns and k for the blank ones.
    int k = 0;
    for (int i = 0; i < 32; ++i)
        if (Options.ColonnesListe[static_cast<std::size_t>(i)])
            EcrireCelluleGrille(Grille, k++, 0,
                                Options.NumeroterColonnes ? QString::number(i)
                                                          : TitresColonnesListe[static_cast<std::size_t>(i)],
                                'c', Grille.Couleur);
    for (int v = 0; v < Options.NombreColonnesVides; ++v, ++k)
        EcrireCelluleGrille(Grille, k, 0, Options.NumeroterColonnes ? QString::number(k) : QString(), 'c',
                            Grille.Couleur);
    FixerColonnesGrille(Grille, k);
    if (k == 0)
        EcrireCelluleGrille(Grille, 0, 0, QString(), 'g', Grille.Couleur);
}

void RemplirListeEleves(uint8_t /*Inutilise*/, bool ListeClasse, int32_t Id)
{
    ViderGrilleImpression(grEntete);
    ViderGrilleImpression(grElevesImpression);
    FixerLignesGrille(grEntete, 0);
    FixerLignesGrille(grElevesImpression, 0);
    EcrireTitresColonnes(grEntete, 6);
    // With no blank rows asked for, one empty row still remains, and the first student takes it
    // over below. The rows are cleared again after this because their number has just changed.
    FixerLignesGrille(grElevesImpression, Options.NombreLignesVidesEntete);
    ViderGrilleImpression(grElevesImpression);

    std::vector<std::shared_ptr<TEleve>> candidats;
    if (ListeClasse) {
        // Sorts the shared ListeEleves itself, not a copy, so positions in that list kept from
        // before this call no longer point to the same students. The candidates then come out in
        // name order, which is why a class list needs no sort at the end.
        std::stable_sort(ListeEleves.begin(), ListeEleves.end(),
                         [](const auto& a, const auto& b) { return ComparerElevesParNom(*a, *b) < 0; });
        TitreImpression = GetNomClasseParCode(GetCodeClasse(Id));
        for (const auto& e : ListeEleves)
            if (e->ClasseId == Id)
                candidats.push_back(e);
    } else {
        // Members follow the order of ListeElevesRgr, and those without a student record are left
        // out. The grid is sorted once it is filled.
        TitreImpression = GetNomRegroupement(Id);
        for (const auto& m : ListeElevesRgr)
            if (m->RgpmentId == Id)
                if (auto e = ChercherEleveParId(ListeEleves, m->EleveId))
                    candidats.push_back(e);
    }

    // Positions on paper of the name, first name and class columns, needed by the sorts. They stay
    // at -1 for a column that is not printed.
    int colNom = -1, colPrenom = -1, colClasse = -1;
    bool premier = true;
    for (const auto& e : candidats) {
        const auto resp = ChercherResponsablesParCle(ListeParents, e->CleResponsables);
        int ligne;
        // With no blank rows the first student goes into the remaining empty row 0. With two, rows
        // 0 and 1 stay blank and the first student is added as row 2.
        if (premier && grElevesImpression.RowCount() == 1 && Options.NombreLignesVidesEntete == 0
            && grElevesImpression.Cells(0, 0).isEmpty())
            ligne = 0;
        else {
            ligne = grElevesImpression.RowCount();
            grElevesImpression.SetRowCount(ligne + 1);
        }
        premier = false;
        // The count already includes this row, so the grey falls on rows 0, 2, 4 and so on,
        // counted with the blank rows at the head.
        const TColor fond = Options.GriserLignes && grElevesImpression.RowCount() % 2 == 1
                                ? Options.CouleursGrilles[5]
                                : grElevesImpression.Couleur;
        int k = 0;
        for (int i = 0; i < 32; ++i) {
            if (!Options.ColonnesListe[static_cast<std::size_t>(i)])
                continue;
            if (i == 0)
                colNom = k;
            else if (i == 1)
                colPrenom = k;
            else if (i == 3)
                colClasse = k;
            EcrireCelluleGrille(grElevesImpression, k++, ligne, TexteColonneListe(i, *e, resp.get()),
                                AlignementColonneListe(i), fond);
        }
        for (int v = 0; v < Options.NombreColonnesVides; ++v)
            EcrireCelluleGrille(grElevesImpression, k++, ligne, QString(), 'g', fond);
    }
    if (candidats.empty())
        for (int i = 0, k = 0; i < 32; ++i)
            if (Options.ColonnesListe[static_cast<std::size_t>(i)]) {
                colNom = i == 0 ? k : colNom;
                colPrenom = i == 1 ? k : colPrenom;
                colClasse = i == 3 ? k : colClasse;
                ++k;
            }
    grElevesImpression.SetColCount(32 + Options.NombreColonnesVides);
    AppliquerLargeursListe();
    if (!ListeClasse) {
        // Either the whole grouping by name, or its classes one after the other with names sorted
        // inside each.
        if (Options.TriAlphaClasse)
            TrierListeParNom(colNom, colPrenom);
        else
            TrierListeParClasse(colNom, colPrenom, colClasse);
    }
}

void EchangerLignesImpression(int Ligne1, int Ligne2)
{
    auto& g = grElevesImpression;
    for (int c = 0; c < g.ColCount(); ++c) {
        const QString t = g.Cells(c, Ligne1);
        char a1, a2;
        TColor f1, f2, t1, t2;
        uint8_t c1, c2;
        // The formats are exchanged along with the texts, so each cell keeps its alignment,
        // colours and outline when its row moves.
        g.LireFormatCellule(c, Ligne1, a1, f1, t1, c1);
        g.LireFormatCellule(c, Ligne2, a2, f2, t2, c2);
        g.SetCells(c, Ligne1, g.Cells(c, Ligne2));
        g.SetCells(c, Ligne2, t);
        g.EcrireFormatCellule(c, Ligne1, a2, f2, t2, c2);
        g.EcrireFormatCellule(c, Ligne2, a1, f1, t1, c1);
    }
}

void TrierListeParNom(int ColonneNom, int ColonnePrenom)
{
    // Without the name column there is nothing to sort on and the rows keep their order; without
    // the first-name column the name alone is the key.
    if (ColonneNom < 0)
        return;
    TrierLignesImpression([&](int l) {
        QByteArray k = MajusculesTri(grElevesImpression.Cells(ColonneNom, l));
        // The space sorts below the letters, so "DUPONT Z" comes before "DUPONTEL A". The
        // comparison is by byte, so a name beginning with an accented letter comes after those
        // beginning with Z.
        if (ColonnePrenom >= 0)
            k += ' ' + MajusculesTri(grElevesImpression.Cells(ColonnePrenom, l));
        return k;
    });
}

void TrierListeParClasse(int ColonneNom, int ColonnePrenom, int ColonneClasse)
{
    if (ColonneNom < 0 || ColonneClasse < 0)
        return;
    TrierLignesImpression([&](int l) {
        // The class code leads the key as it is written, without upper-casing, and is compared as
        // text: "10A" comes before "6A".
        QByteArray k = VersCp1252(grElevesImpression.Cells(ColonneClasse, l)) + ' '
                       + MajusculesTri(grElevesImpression.Cells(ColonneNom, l));
        if (ColonnePrenom >= 0)
            k += ' ' + MajusculesTri(grElevesImpression.Cells(ColonnePrenom, l));
        return k;
    });
}

void AppliquerLargeursListe()
{
    // Goes through the columns in the order of EcrireTitresColonnes, chosen ones then blank ones,
    // so that each width lands under its own title.
    int k = 0;
    for (int i = 0; i < 32; ++i)
        if (Options.ColonnesListe[static_cast<std::size_t>(i)]) {
            grEntete.SetColWidths(k, LargeursColonnesListe[static_cast<std::size_t>(i)]);
            grElevesImpression.SetColWidths(k, LargeursColonnesListe[static_cast<std::size_t>(i)]);
            ++k;
        }
    for (int v = 0; v < Options.NombreColonnesVides; ++v, ++k) {
        grEntete.SetColWidths(k, LargeurColonneVideListe);
        grElevesImpression.SetColWidths(k, LargeurColonneVideListe);
    }
}

void EcrireColonneNotes(TGrilleImpression& Grille, int Colonne, int Periode, bool AnneeDetaillee, TColor CouleurTexte)
{
    const TGrilleTableau& t = *TableauImpression;
    // The values go into the grid's last column, whatever Colonne is: Colonne only says what to
    // read. The caller must have appended the column just before.
    const int c = Grille.ColCount() - 1;
    const int M = Options.NombreMaxColonnes;
    const int normales = t.GetNombrePeriodesNormales();
    auto valeur = [&](int k, int s) {
        // Column number M + 1 stands for the student's average; other numbers are mark columns of
        // the table. The position s in ElevesImpression is used directly as the table's row.
        return TexteNombreGrille(Colonne == M + 1 ? t.GetMoyenneEleve(k, s) : t.GetNote(k, Colonne, s));
    };
    int ligne = 0;
    for (int s = 0; s < static_cast<int>(ElevesImpression.size()); ++s) {
        const TColor fond = AnneeDetaillee || s % 2 == 1 ? OmbrageGrilles() : Grille.Couleur;
        // In the detailed year each student takes one row per normal period, then a shaded row for
        // the year. With 3 normal periods student 1 holds rows 4 to 7, the year being in row 7.
        if (AnneeDetaillee)
            for (int k = 0; k < normales; ++k)
                EcrireCelluleGrille(Grille, c, ligne++, valeur(k, s), 'c', Grille.Couleur, CouleurTexte);
        EcrireCelluleGrille(Grille, c, ligne++, valeur(Periode, s), 'c', fond, CouleurTexte);
    }
    EcrireStatistiquesColonne(Grille, Colonne, Periode, CouleurTexte);
}

void EcrireStatistiquesColonne(TGrilleImpression& Grille, int Colonne, int Periode, TColor CouleurTexte)
{
    const TGrilleTableau& t = *TableauImpression;
    const int c = Grille.ColCount() - 1;
    // The last three rows hold the minimum, the maximum and the mean, so the row count must be
    // final before a column is written.
    const int n = Grille.RowCount();
    EcrireCelluleGrille(Grille, c, n - 3, TexteNombreGrille(t.GetNoteMin(Periode, Colonne)), 'c', Grille.Couleur,
                        CouleurTexte);
    EcrireCelluleGrille(Grille, c, n - 2, TexteNombreGrille(t.GetNoteMax(Periode, Colonne)), 'c', Grille.Couleur,
                        CouleurTexte);
    EcrireCelluleGrille(Grille, c, n - 1, TexteNombreGrille(t.GetMoyenneColonne(Periode, Colonne)), 'c',
                        OmbrageGrilles(), CouleurTexte);
}

int MesurerColonneImpression(int Colonne)
{
    QFont f = PoliceCorpsGrille;
    f.setPointSize(10);
    const QFontMetrics m(f);
    int plus = 0;
    for (int l = 0; l < grElevesImpression.RowCount(); ++l)
        plus = std::max(plus, m.horizontalAdvance(grElevesImpression.Cells(Colonne, l)));
    // Twice the widest text at 10 points, with a floor: 140 pixels give 280, while 100 give 200,
    // raised to 250 for the names. The titles are not measured.
    int largeur = 2 * plus;
    if (Colonne == 0)
        largeur = std::max(largeur, 250);
    else if (Colonne == 1)
        largeur = std::max(largeur, 200);
    return largeur;
}

void AppliquerLargeursTableau(uint8_t /*Inutilise*/, uint8_t TypeImpression)
{
    const int W = OrientationPortrait ? 1900 : 2770;
    const int n = grElevesImpression.ColCount();
    int somme = 0;
    for (int c = 0; c < n; ++c) {
        int l;
        if (c == n - 1) {
            if (TypeImpression == 5) {
                l = W - somme;
                // When the marks leave less than 250 for the comments, the column takes the width
                // beside the first three columns instead. In portrait with 300, 200 and 170 there,
                // nine mark columns leave 1900 - 1570 = 330, which is kept; ten leave 230, so the
                // width becomes 1900 - 670 = 1230.
                if (l < 250)
                    l = W - grElevesImpression.ColWidths(0) - grElevesImpression.ColWidths(1)
                        - grElevesImpression.ColWidths(2);
            } else
                l = 100;
        } else if (c == 0 || c == 1)
            l = MesurerColonneImpression(c);
        else if (c == 2)
            l = 170;
        else
            l = 100;
        grEntete.SetColWidths(c, l);
        grElevesImpression.SetColWidths(c, l);
        somme += l;
    }
}

void RemplirGrilleTableau(uint8_t TypeImpression, int& NombreColonnesDroite)
{
    TGrilleTableau& t = *TableauImpression;
    const int P = t.GetPeriodeCourante();
    const int M = Options.NombreMaxColonnes;
    // Departed students are kept so that position s stays equal to the table's row s, on which the
    // marks, ranks and comments below rely.
    RemplirElevesImpression(t, true);
    const TypeTableau genre = t.GetTypeTableau();
    const bool sousMatieres = (genre == TypeTableau::Professeur && Options.SousMatieresTableaux)
                              || (genre == TypeTableau::SyntheseClasse && Options.SousMatieresBilan);
    // Starts at 1 for the "Moy." column, which is written in every case. Earlier averages and the
    // rank add to it; the comments column of kind 5 does not.
    NombreColonnesDroite = 1;

    ViderGrilleImpression(grEntete);
    ViderGrilleImpression(grElevesImpression);
    PoliceCorpsGrille = Options.PoliceImpression;
    const int eleves = static_cast<int>(ElevesImpression.size());
    const int normales = t.GetNombrePeriodesNormales();
    // The period-by-period layout exists for kind 1 alone, when the current period is the year
    // block. Kind 5 therefore has one row per student.
    const bool annee = TypeImpression == 1 && P == t.GetNombrePeriodes() && t.AnneeDetaillee;
    AnneeDetailleeGrille = annee;
    // The 3 extra rows are for the statistics: 25 students over 3 normal periods need 25 * 4 + 3 =
    // 103 rows in the detailed year, 28 otherwise.
    grElevesImpression.SetRowCount(annee ? eleves * (normales + 1) + 3 : eleves + 3);
    grEntete.SetRowCount(1);
    grEntete.SetColCount(3);
    grElevesImpression.SetColCount(3);
    ViderGrilleImpression(grElevesImpression);
    // Cut to three again, because ViderGrilleImpression has widened the grids to the whole list
    // catalogue. Without this the columns appended below would land far to the right.
    grEntete.SetColCount(3);
    grElevesImpression.SetColCount(3);
    const TColor titre = grEntete.Couleur;
    EcrireCelluleGrille(grEntete, 0, 0, QStringLiteral("Noms"), 'c', titre);
    EcrireCelluleGrille(grEntete, 1, 0, QStringLiteral("Prénoms"), 'c', titre);
    EcrireCelluleGrille(grEntete, 2, 0, QStringLiteral("Date"), 'c', titre);

    const int classe = t.GetIdClasse();
    int ligne = 0;
    for (int s = 0; s < eleves; ++s) {
        const TEleve& e = *ElevesImpression[static_cast<std::size_t>(s)];
        const TColor fond = annee || s % 2 == 1 ? OmbrageGrilles() : grElevesImpression.Couleur;
        if (annee)
            for (int k = 0; k < normales; ++k, ++ligne)
                for (int c = 0; c < 3; ++c)
                    EcrireCelluleGrille(grElevesImpression, c, ligne, QString(), 'g', grElevesImpression.Couleur);
        // Departed students are marked "* " in front of their name. The placeholder, with Id 0,
        // has no former class to look up.
        const bool parti = e.ClasseId == -10 || (classe > 0 && e.Id != 0 && GetIdAncienneClasse(e.Id) == classe);
        EcrireCelluleGrille(grElevesImpression, 0, ligne, (parti ? QStringLiteral("* ") : QString()) + e.Nom, 'g',
                            fond);
        EcrireCelluleGrille(grElevesImpression, 1, ligne, e.Prenom, 'g', fond);
        EcrireCelluleGrille(grElevesImpression, 2, ligne, e.DateNaissance, 'c', fond);
        ++ligne;
    }
    const int n = grElevesImpression.RowCount();
    EcrireCelluleGrille(grElevesImpression, 0, n - 3, QStringLiteral("Notes minimales"), 'g',
                        grElevesImpression.Couleur);
    EcrireCelluleGrille(grElevesImpression, 0, n - 2, QStringLiteral("Notes maximales"), 'g',
                        grElevesImpression.Couleur);
    EcrireCelluleGrille(grElevesImpression, 0, n - 1, QStringLiteral("Moyennes"), 'g', OmbrageGrilles());
    EcrireCelluleGrille(grElevesImpression, 1, n - 1, QString(), 'g', OmbrageGrilles());
    EcrireCelluleGrille(grElevesImpression, 2, n - 1, QString(), 'g', OmbrageGrilles());

    // Adds one column to both grids at once, so that titles and values stay aligned, and blanks
    // its cells: rows a writer does not fill, such as the minimum and maximum of the rank column,
    // print empty.
    auto ajouterColonne = [&] {
        const int c = grElevesImpression.ColCount();
        grEntete.SetColCount(c + 1);
        grElevesImpression.SetColCount(c + 1);
        for (int l = 0; l < n; ++l)
            EcrireCelluleGrille(grElevesImpression, c, l, QString(), 'g', grElevesImpression.Couleur);
        return c;
    };

    const int colonnes = t.GetNombreColonnes(P, true);
    for (int i = 0; i < colonnes; ++i) {
        const bool sous = t.EstSousMatiere(i, P);
        if (sous && !sousMatieres)
            continue;
        const int c = ajouterColonne();
        const TColor texte = sous ? Options.CouleurTexteImpression : TColor(0x000000);
        QString second;
        if (genre == TypeTableau::SyntheseClasse) {
            // Index 0 with true asks for the number of teachers; indices from 1 with false give
            // their ids. A subject shared by several teachers shows "(*) " and then the first
            // one's name and initial.
            if (t.GetProfesseurColonne(P, i, 0, true) > 1)
                second = QStringLiteral("(*) ");
            const int32_t prof = t.GetProfesseurColonne(P, i, 1, false);
            if (prof != 0) {
                second += GetNomProfesseur(prof);
                const QString prenom = GetPrenomProfesseur(prof);
                if (!prenom.isEmpty())
                    second += QStringLiteral(" ") + prenom.left(1) + QStringLiteral(".");
            }
        } else
            second = t.GetSousTitreColonne(P, i);
        // The title cell packs three parts separated by "/i/": the column title, its second line
        // and the coefficient. The separators stay even when a part is empty, as in the earlier
        // averages below, which have no second line and a coefficient of 1.
        EcrireCelluleGrille(grEntete, c, 0,
                            t.GetTitreColonne(P, i, false) + QStringLiteral("/i/") + second + QStringLiteral("/i/")
                                + t.GetCoefficient(P, i),
                            'c', titre);
        EcrireColonneNotes(grElevesImpression, i, P, annee, texte);
    }

    // Averages of the earlier periods, shown only for a normal period after the first. With 3
    // normal periods and P at 2, columns for periods 0 and 1 are added and the count reaches 3, or
    // 4 with the rank.
    if (P > 0 && P < normales)
        for (int k = 0; k < P; ++k) {
            const int c = ajouterColonne();
            EcrireCelluleGrille(grEntete, c, 0, t.GetNomPeriode(k) + QStringLiteral("/i//i/1"), 'c', titre,
                                Options.CouleurTexteImpression);
            EcrireColonneNotes(grElevesImpression, M + 1, k, false, Options.CouleurTexteImpression);
            ++NombreColonnesDroite;
        }

    if (t.AfficherRangs) {
        const int c = ajouterColonne();
        EcrireCelluleGrille(grEntete, c, 0, QStringLiteral("Rang"), 'c', titre);
        // The ranks follow the same row order as EcrireColonneNotes, with the separate periods
        // before the year, so that they line up with the marks.
        int l = 0;
        for (int s = 0; s < eleves; ++s) {
            const TColor fond = annee || s % 2 == 1 ? OmbrageGrilles() : grElevesImpression.Couleur;
            if (annee)
                for (int k = 0; k < normales; ++k)
                    EcrireCelluleGrille(grElevesImpression, c, l++, t.GetRang(k, s), 'c',
                                        grElevesImpression.Couleur);
            EcrireCelluleGrille(grElevesImpression, c, l++, t.GetRang(P, s), 'c', fond);
        }
        EcrireCelluleGrille(grElevesImpression, c, n - 1, QString(), 'g', OmbrageGrilles());
        ++NombreColonnesDroite;
    }

    {
        const int c = ajouterColonne();
        EcrireCelluleGrille(grEntete, c, 0, QStringLiteral("Moy."), 'c', titre);
        EcrireColonneNotes(grElevesImpression, M + 1, P, annee, 0x000000);
    }

    if (TypeImpression == 5) {
        const int c = ajouterColonne();
        EcrireCelluleGrille(grEntete, c, 0, QStringLiteral("Appréciations"), 'c', titre);
        // s can serve as the grid row here because kind 5 never uses the detailed layout.
        for (int s = 0; s < eleves; ++s)
            EcrireCelluleGrille(grElevesImpression, c, s, AppreciationJointe(t, P, s), 'g',
                                s % 2 == 1 ? OmbrageGrilles() : grElevesImpression.Couleur);
        EcrireCelluleGrille(grElevesImpression, c, n - 1, QString(), 'g', OmbrageGrilles());
    }
    // Comes last because the widths depend on which column is the final one.
    AppliquerLargeursTableau(0, TypeImpression);
}

void RemplirGrilleBilanVurorer(TGrilleTableau& Tableau, bool AvecSousMatieres, int& NombreLignesFinales)
{
    const int P = Tableau.GetPeriodeCourante();
    NombreLignesFinales = 0;
    ViderGrilleImpression(grEntete);
    ViderGrilleImpression(grElevesImpression);
    FixerLignesGrille(grElevesImpression, 1);
    FixerLignesGrille(grEntete, 0);
    EcrireTitresColonnes(grEntete, 11);
    // The clearing above widened this grid to the list catalogue; it goes back to the six columns
    // the titles have.
    grElevesImpression.SetColCount(6);
    for (int c = 0; c < 6; ++c) {
        grEntete.SetColWidths(c, LargeursColonnesBilan[static_cast<std::size_t>(c)]);
        grElevesImpression.SetColWidths(c, LargeursColonnesBilan[static_cast<std::size_t>(c)]);
    }
    auto& dv = Vurorer.DonneesVurorer;
    // The comments are stored by row and then by period column. The period is held within the
    // columns that exist, so a larger one reads the last column.
    const int colonneVurorer = std::clamp(P, 0, TDonneesVurorer::NombreColonnes - 1);
    auto texteVurorer = [&](int ligne) { return dv[static_cast<std::size_t>(ligne)][static_cast<std::size_t>(colonneVurorer)]; };
    // Teachers are read from the open table when there is one, otherwise from the table passed in;
    // titles and marks come from the latter. The same column number and period are used on both.
    TGrilleTableau* ouvert = TableauOuvert ? TableauOuvert.get() : &Tableau;
    int ligne = -1;
    const int colonnes = Tableau.GetNombreColonnes(P, true);
    for (int i = 0; i < colonnes; ++i) {
        if (Tableau.ImpressionInterdite(i, P) || (!AvecSousMatieres && Tableau.EstSousMatiere(i, P)))
            continue;
        // ligne moves on only for printed subjects, so the rows have no gaps and the shading
        // alternates properly when a subject is left out.
        ++ligne;
        if (ligne >= grElevesImpression.RowCount())
            grElevesImpression.SetRowCount(ligne + 1);
        const TColor fond = ligne % 2 == 1 ? Options.CouleursGrilles[5] : grElevesImpression.Couleur;
        QStringList profs;
        const int nombre = ouvert->GetProfesseurColonne(P, i, 0, true);
        for (int k = 1; k <= nombre; ++k) {
            const int32_t id = ouvert->GetProfesseurColonne(P, i, k, false);
            profs << CiviliteListe(GetCiviliteProfesseur(id)) + QStringLiteral(" ") + GetNomProfesseur(id);
        }
        EcrireCelluleGrille(grElevesImpression, 0, ligne, Tableau.GetTitreColonne(P, i, false), 'g', fond);
        EcrireCelluleGrille(grElevesImpression, 1, ligne, profs.join(QStringLiteral(", ")), 'g', fond);
        EcrireCelluleGrille(grElevesImpression, 2, ligne, TexteNombreGrille(Tableau.GetMoyenneColonne(P, i)), 'c',
                            fond);
        EcrireCelluleGrille(grElevesImpression, 3, ligne, TexteNombreGrille(Tableau.GetNoteMin(P, i)), 'c', fond);
        EcrireCelluleGrille(grElevesImpression, 4, ligne, TexteNombreGrille(Tableau.GetNoteMax(P, i)), 'c', fond);
        // The comment is found by the table's column i, not by the printed row. If column 2 is
        // left out, column 3 prints in row 2 but still reads LigneMatieres + 3. A column past the
        // stored rows prints an empty comment.
        const int lv = TDonneesVurorer::LigneMatieres + i;
        EcrireCelluleGrille(grElevesImpression, 5, ligne, lv < TDonneesVurorer::NombreLignes ? texteVurorer(lv) : QString(),
                            'g', fond);
    }
    // Adds a closing row after the subjects, unshaded and with the three mark columns empty, and
    // counts it for the caller through NombreLignesFinales.
    auto ajouterFinale = [&](const QString& titre, const QString& qui, const QString& texte) {
        ++ligne;
        if (ligne >= grElevesImpression.RowCount())
            grElevesImpression.SetRowCount(ligne + 1);
        const TColor fond = grElevesImpression.Couleur;
        EcrireCelluleGrille(grElevesImpression, 0, ligne, titre, 'g', fond);
        EcrireCelluleGrille(grElevesImpression, 1, ligne, qui, 'g', fond);
        for (int c = 2; c < 5; ++c)
            EcrireCelluleGrille(grElevesImpression, c, ligne, QString(), 'g', fond);
        EcrireCelluleGrille(grElevesImpression, 5, ligne, texte, 'g', fond);
        ++NombreLignesFinales;
    };
    // Joins two delegates' names as "A, B"; the comma is left out when there is no second name.
    auto deux = [&](int l1, int l2) {
        QString t = texteVurorer(l1);
        if (!texteVurorer(l2).isEmpty())
            t += QStringLiteral(", ") + texteVurorer(l2);
        return t;
    };
    // Each closing row depends on its own option, so NombreLignesFinales ends between 0 and 3,
    // always in this order: school life, student delegates, parent delegates.
    if (Options.ResponsableVieScolaireAppr)
        ajouterFinale(QStringLiteral("Responsable de la Vie Scolaire"), Tableau.GetResponsable(),
                      texteVurorer(TDonneesVurorer::LigneVieScolaire));
    if (Options.ElevesDeleguesAppr)
        ajouterFinale(QStringLiteral("Elèves Délégués"), deux(TDonneesVurorer::LigneEleve1, TDonneesVurorer::LigneEleve2),
                      texteVurorer(TDonneesVurorer::LigneRemarquesEleves));
    if (Options.ParentsDeleguesAppr)
        ajouterFinale(QStringLiteral("Parents Délégués"),
                      deux(TDonneesVurorer::LigneParent1, TDonneesVurorer::LigneParent2),
                      texteVurorer(TDonneesVurorer::LigneRemarquesParents));
}

} // namespace qv
