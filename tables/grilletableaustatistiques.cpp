// The whole recomputation of a document: column and period statistics,
// ranks, the year block, and the small predicates and readers over them.
#include "tables/grilletableau.h"

#include "base/fichieroptions.h"
#include "base/outils.h"
#include "tables/contextecalcul.h"
#include "tables/nombrescellules.h"
#include "tables/rangsmoyennes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qv {

namespace {

// A rank cell holds the rank, this marker and a display flag: "3/ar/1" is rank 3, shown, and
// "3/ar/0" is rank 3, hidden.
const QString kMarqueRang = QStringLiteral("/ar/");
// A student row with this text in column 0 is left out of the column and period statistics.
const QString kEleveSupprime = QStringLiteral("-1");

using disposition::M;

int Ligne(int Eleve)
{
    return TGrilleTableau::LigneEleves + Eleve;
}

// Rows 3..19 of a column from the values found in it.
struct Cumul
{
    double Somme = 0;
    double Min = 0;
    double Max = 0;
    int Nombre = 0;
    // One counter for each level, 0 to 5. Ajouter indexes it without a check, so the level passed
    // in must lie in that range.
    std::array<int, 6> Niveaux{};

    // The lowest value starts from the first one, so that marks out of more
    // than 100 keep their true minimum; the highest starts from Plancher.
    void Ajouter(double Valeur, int Niveau, double Plancher)
    {
        if (Nombre == 0) {
            Min = Valeur;
            Max = std::max(Valeur, Plancher);
        } else {
            Min = std::min(Min, Valeur);
            Max = std::max(Max, Valeur);
        }
        Somme += Valeur;
        ++Nombre;
        ++Niveaux[static_cast<std::size_t>(Niveau)];
    }
};

void EcrireSeuilsColonne(TGrilleTableau& T, int Col)
{
    // Thresholds 1 to 6 go to rows 14 to 19, just below the level counts. Seuils[0] is not
    // written.
    for (int k = 1; k <= 6; ++k)
        T.SetCellule(Col, 13 + k, QString::number(T.Seuils[static_cast<std::size_t>(k)]));
}

void EcrireCumul(TGrilleTableau& T, int Col, const Cumul& C, double& Somme, double& Moyenne, double& Min,
                 double& Max, int& Nombre)
{
    if (C.Nombre > 0) {
        // Rows 3 to 7 receive the average, lowest, highest, count and sum, and rows 8 to 13 the
        // six level counts. The readers at the end of the file rely on this order.
        Moyenne = C.Somme / C.Nombre;
        T.SetCellule(Col, 3, FormaterReelComplet(Moyenne));
        T.SetCellule(Col, 4, FormaterReelComplet(C.Min));
        T.SetCellule(Col, 5, FormaterReelComplet(C.Max));
        T.SetCellule(Col, 6, QString::number(C.Nombre));
        T.SetCellule(Col, 7, FormaterReelComplet(C.Somme));
        for (int k = 0; k < 6; ++k)
            T.SetCellule(Col, 8 + k, QString::number(C.Niveaux[static_cast<std::size_t>(k)]));
        Somme = C.Somme;
        Min = C.Min;
        Max = C.Max;
    } else {
        // Without marks the rows are emptied and the results set to 0, so a caller must look at
        // Nombre to tell an empty column from one whose average is really 0. The thresholds are
        // still written.
        for (int row = 3; row <= 13; ++row)
            T.SetCellule(Col, row, QString());
        Somme = Moyenne = Min = Max = 0;
    }
    Nombre = C.Nombre;
    EcrireSeuilsColonne(T, Col);
}

void CalculerStat(ContexteCalcul& X, int Colonne, int Periode)
{
    // The results are needed only in the cells. These variables stay unset when the column is
    // refused as imported, so nothing may read them.
    double somme, moyenne, min, max;
    int nombre;
    CalculerStatColonneDans(X, Colonne, Periode, somme, moyenne, min, max, nombre);
}

void CopierMarquesSousMatieresAnnee(TGrilleTableau& T)
{
    // The marks of sub-subject columns are kept in row 1 of this cell of each block. The year
    // shows the same subjects as the first period, so it takes that period's marks. Both callers
    // then call X.Oublier() before they read columns through the context again.
    const int marques = M() + 3;
    T.SetCellule(TGrilleTableau::DebutBloc(T.GetNombrePeriodes()) + marques, 1,
                 T.GetCellule(TGrilleTableau::DebutBloc(0) + marques, 1));
}

void ViderColonne(ContexteCalcul& X, int Col)
{
    // Titles, coefficient, statistics and student cells all go, so anything to be kept must be
    // read beforehand, as RecopierCoefsAnneeDans does with the coefficient.
    const int lignes = Ligne(X.Tableau.GetNombreLignesEleves());
    for (int row = 0; row < lignes; ++row)
        X.Tableau.SetCellule(Col, row, QString());
}

// A year column that lists the averages of one period.
void RemplirColonnePeriode(ContexteCalcul& X, int Colonne, int Periode, bool AvecSousTitre)
{
    TGrilleTableau& t = X.Tableau;
    // Periods that no longer fit in the grade columns are dropped without notice, which protects
    // the cells after them.
    if (Colonne >= M())
        return;
    const int col = TGrilleTableau::ColonneGrille(t.GetNombrePeriodes(), Colonne);
    X.Ecrire(col, 0, t.GetNomPeriode(Periode));
    if (AvecSousTitre)
        X.Ecrire(col, 1, QString());
    X.Ecrire(col, 2, QStringLiteral("1"));
    const int eleves = t.GetNombreLignesEleves();
    for (int e = 0; e < eleves; ++e)
        X.Ecrire(col, Ligne(e), t.GetMoyenneEleve(Periode, e));
    // The statistics read the student cells of this column, so they must follow the loop that
    // fills them.
    CalculerStat(X, Colonne, t.GetNombrePeriodes());
}

void CalculerAnneeSyntheseDans(ContexteCalcul& X)
{
    TGrilleTableau& t = X.Tableau;
    if (t.GetTypeTableau() != TypeTableau::SyntheseClasse)
        return;
    // The ordinary year is built first, as it supplies the subject columns that the detailed form
    // keeps.
    CalculerAnneeDans(X);
    CopierMarquesSousMatieresAnnee(t);
    X.Oublier();
    const int np = t.GetNombrePeriodes();
    if (t.ExamensDansAnnee) {
        const int u = X.NombreColonnes(0);
        // The ordinary year lists normal periods and then exams after the subjects; here only the
        // exams remain. With 10 subjects, 3 normal periods and 2 exams, columns 10 to 14 are
        // emptied and the exams return in 10 and 11, where CalculerMoyenneEleveDans expects them.
        for (int c = u; c < M(); ++c)
            ViderColonne(X, TGrilleTableau::ColonneGrille(np, c));
        X.Oublier();
        const int npn = t.GetNombrePeriodesNormales();
        const int ne = t.GetNombrePeriodesExamen();
        for (int k = 0; k < ne; ++k)
            RemplirColonnePeriode(X, u + k, npn + k, false);
    }
    // The averages from CalculerAnneeDans were computed on the ordinary layout, so they are done
    // again on the new columns.
    const int eleves = t.GetNombreLignesEleves();
    for (int e = 0; e < eleves; ++e)
        CalculerMoyenneEleveDans(X, e, np);
    X.CalculerStatistiquesEnAttente();
    // The year's overall statistics follow the averages just computed, not
    // those of the year without its exam columns.
    double somme, moyenne, min, max;
    int nombre;
    CalculerStatPeriodeDans(X, np, somme, moyenne, min, max, nombre);
}

} // namespace

// ---- Statistics ------------------------------------------------------------------

bool CalculerStatColonneDans(ContexteCalcul& X, int Colonne, int Periode, double& Somme, double& Moyenne,
                             double& Min, double& Max, int& Nombre)
{
    TGrilleTableau& t = X.Tableau;
    // A synthesis column fed by an import keeps the statistics it came with.
    if (t.GetTypeTableau() == TypeTableau::SyntheseClasse && Periode != t.GetNombrePeriodes()
        && (!t.GetNomDossierLien(Colonne, Periode).isEmpty() || !t.GetNomTableauLien(Colonne, Periode).isEmpty()))
        return false;
    // Column M() + 1 stands for the overall average, which has no coefficient of its own and is
    // classed as if it had "1".
    const CoefficientAnalyse coef = Colonne == M() + 1 ? CoefficientAnalyse::Analyser(QStringLiteral("1"))
                                                       : X.Coefficient(Periode, Colonne);
    const int col = TGrilleTableau::ColonneGrille(Periode, Colonne);
    const int eleves = t.GetNombreLignesEleves();
    Cumul cumul;
    for (int e = 0; e < eleves; ++e) {
        if (t.GetCellule(0, Ligne(e)) == kEleveSupprime)
            continue;
        // Only the first 255 characters of a cell are converted. Codes and empty cells yield -1
        // and are not counted.
        const double v = ConvertirEnReel(t.GetCellule(col, Ligne(e)).left(255));
        if (v > -1)
            cumul.Ajouter(v, X.Niveau(coef, t.Seuils, v), 0);
    }
    EcrireCumul(t, col, cumul, Somme, Moyenne, Min, Max, Nombre);
    return true;
}

void CalculerStatPeriodeDans(ContexteCalcul& X, int Periode, double& Somme, double& Moyenne, double& Min,
                             double& Max, int& Nombre)
{
    TGrilleTableau& t = X.Tableau;
    const CoefficientAnalyse coef = CoefficientAnalyse::Analyser(QStringLiteral("1"));
    // The averages are read from the cells where CalculerMoyenneEleveDans writes them, so that
    // must have run for every student first. A code written in place of an average is not a number
    // and is passed over.
    const int colMoyenne = TGrilleTableau::DebutBloc(Periode) + M() + 4;
    const int eleves = t.GetNombreLignesEleves();
    Cumul cumul;
    for (int e = 0; e < eleves; ++e) {
        if (t.GetCellule(0, Ligne(e)) == kEleveSupprime)
            continue;
        double v = 0;
        if (ConvertirStrict(t.GetCellule(colMoyenne, Ligne(e)), v))
            cumul.Ajouter(v, X.Niveau(coef, t.Seuils, v), -1);
    }
    EcrireCumul(t, TGrilleTableau::ColonneGrille(Periode, M() + 1), cumul, Somme, Moyenne, Min, Max, Nombre);
}

void TGrilleTableau::CalculerStatColonne(int Colonne, int Periode, double& Somme, double& Moyenne, double& Min,
                                         double& Max, int& Nombre, bool& Traitee)
{
    ContexteCalcul contexte(*this);
    Traitee = CalculerStatColonneDans(contexte, Colonne, Periode, Somme, Moyenne, Min, Max, Nombre);
}

void TGrilleTableau::CalculerStatPeriode(int Periode, double& Somme, double& Moyenne, double& Min, double& Max,
                                         int& Nombre)
{
    ContexteCalcul contexte(*this);
    CalculerStatPeriodeDans(contexte, Periode, Somme, Moyenne, Min, Max, Nombre);
}

// ---- Ranks ------------------------------------------------------------------------

void CalculerRangsDans(ContexteCalcul& X, int Periode)
{
    TGrilleTableau& t = X.Tableau;
    const int eleves = t.GetNombreLignesEleves();
    // The size is held at 0 or more, since a negative count converted to size_t would ask for a
    // huge vector.
    std::vector<double> moyennes(static_cast<std::size_t>(std::max(eleves, 0)));
    for (int e = 0; e < eleves; ++e)
        moyennes[static_cast<std::size_t>(e)] = ConvertirEnReel(t.GetMoyenneEleve(Periode, e));
    const RangsMoyennes classement(moyennes);
    for (int e = 0; e < eleves; ++e) {
        const double v = moyennes[static_cast<std::size_t>(e)];
        // A student without an average gets an empty rank, which also removes one left from an
        // earlier computation. SetRang keeps the display flag.
        if (!(v > -1)) {
            t.SetRang(Periode, e, QString());
            continue;
        }
        t.SetRang(Periode, e, QString::number(classement.Rang(v)));
    }
}

void TGrilleTableau::CalculerRangs(int Periode)
{
    ContexteCalcul contexte(*this);
    CalculerRangsDans(contexte, Periode);
}

QString TGrilleTableau::GetRangTexte(int Colonne, int Periode, int Eleve) const
{
    if (Eleve < 0)
        return QString();
    const int col = ColonneGrille(Periode, Colonne);
    double v = 0;
    if (!ConvertirStrict(GetCellule(col, Ligne(Eleve)), v))
        return QString();
    const int eleves = GetNombreLignesEleves();
    // The rank is one more than the number of strictly higher marks, so equal marks share it: 15,
    // 12, 12 and 9 rank 1, 2, 2 and 4. Nothing is stored; each call goes through all the students.
    int rang = 1;
    for (int e = 0; e < eleves; ++e) {
        double w = 0;
        if (ConvertirStrict(GetCellule(col, Ligne(e)), w) && w > v)
            ++rang;
    }
    return rang == 1 ? QStringLiteral(" (1er)") : QStringLiteral(" (%1e)").arg(rang);
}

QString TGrilleTableau::GetRang(int Periode, int Eleve) const
{
    if (Eleve < 0)
        return QString();
    const QString cellule = GetCellule(DebutBloc(Periode) + M() + 3, Ligne(Eleve));
    const qsizetype marque = cellule.indexOf(kMarqueRang);
    // A cell without the marker is taken as a bare rank and returned whole.
    return marque < 0 ? cellule : cellule.left(marque);
}

bool TGrilleTableau::GetAfficherRang(int Periode, int Eleve) const
{
    if (Eleve < 0)
        return false;
    const QString cellule = GetCellule(DebutBloc(Periode) + M() + 3, Ligne(Eleve));
    const qsizetype marque = cellule.indexOf(kMarqueRang);
    // Only an exact "1" after the marker means shown. A missing marker or any other text means
    // hidden.
    return marque >= 0 && QStringView(cellule).mid(marque + kMarqueRang.size()) == QLatin1String("1");
}

void TGrilleTableau::SetRang(int Periode, int Eleve, const QString& Texte)
{
    if (Eleve < 0)
        return;
    // The flag has to be read before the cell is overwritten, or each new ranking would reset the
    // user's choice. A cell that had no marker gets "0".
    const QString drapeau = GetAfficherRang(Periode, Eleve) ? QStringLiteral("1") : QStringLiteral("0");
    SetCellule(DebutBloc(Periode) + M() + 3, Ligne(Eleve), Texte + kMarqueRang + drapeau);
}

void TGrilleTableau::SetAfficherRang(int Periode, int Eleve, bool Valeur)
{
    if (Eleve < 0)
        return;
    // The counterpart of SetRang: the rank is kept and only the flag changes, from "3/ar/0" to
    // "3/ar/1" for example.
    SetCellule(DebutBloc(Periode) + M() + 3, Ligne(Eleve),
               GetRang(Periode, Eleve) + kMarqueRang + (Valeur ? QStringLiteral("1") : QStringLiteral("0")));
}

// ---- Year block ------------------------------------------------------------------------

void RecopierCoefsAnneeDans(ContexteCalcul& X)
{
    TGrilleTableau& t = X.Tableau;
    const int np = t.GetNombrePeriodes();
    // The comment column after the grade columns is never cleared.
    const int fin = std::min(X.NombreColonnes(np), M() - 1);
    // The bound is included, so one column past the last used one is cleared as well, when it is
    // still a grade column.
    for (int c = 0; c <= fin; ++c) {
        // The coefficient is saved first because ViderColonne empties the whole column, headings
        // included.
        const QString coef = t.GetCoefficient(np, c);
        ViderColonne(X, TGrilleTableau::ColonneGrille(np, c));
        t.SetCoefficient(np, c, coef, false);
    }
    X.Oublier();
}

void CalculerAnneeDans(ContexteCalcul& X)
{
    TGrilleTableau& t = X.Tableau;
    const int np = t.GetNombrePeriodes();
    const TypeTableau genre = t.GetTypeTableau();
    const int npn = t.GetNombrePeriodesNormales();
    const int ne = t.GetNombrePeriodesExamen();
    const int eleves = t.GetNombreLignesEleves();

    // An exam synthesis works on half points; its own rounding cells are
    // put back as they were.
    const QString pasTable = t.GetCellule(0, 5);
    const QString decimalesTable = t.GetCellule(1, 5);
    if (genre == TypeTableau::SyntheseExamen) {
        t.SetNombreDecimales(1);
        t.SetPasArrondi(0.5);
        X.Oublier();
    }

    // This must come before the year columns are filled, as it empties them.
    RecopierCoefsAnneeDans(X);

    if (genre == TypeTableau::Professeur) {
        // For a teacher's table the year has one column per period: with 3 normal periods, they
        // take columns 0 to 2 and the exams start at 3.
        for (int k = 0; k < npn; ++k)
            RemplirColonnePeriode(X, k, k, false);
        if (t.ExamensDansAnnee)
            for (int k = 0; k < ne; ++k)
                RemplirColonnePeriode(X, npn + k, npn + k, false);
    } else if (genre == TypeTableau::SyntheseClasse || genre == TypeTableau::Recapitulatif
               || genre == TypeTableau::SyntheseExamen) {
        CopierMarquesSousMatieresAnnee(t);
        X.Oublier();
        const int u = X.NombreColonnes(0);
        for (int c = 0; c < u; ++c) {
            const int source = TGrilleTableau::ColonneGrille(0, c);
            const int cible = TGrilleTableau::ColonneGrille(np, c);
            // Headings are taken from the first period, so column c of the year stands for the
            // same subject as column c of period 0.
            X.Ecrire(cible, 0, t.GetCellule(source, 0));
            X.Ecrire(cible, 1, t.GetCellule(source, 1));
            if (genre == TypeTableau::Recapitulatif)
                X.Ecrire(cible, 2, t.GetCellule(source, 2));
        }

        for (int i = 0; i < u; ++i) {
            const int cible = TGrilleTableau::ColonneGrille(np, i);
            for (int e = 0; e < eleves; ++e)
                X.Ecrire(cible, Ligne(e), TexteAnneeMatiereDans(X, i, e));
            CalculerStat(X, i, np);
        }
        if (genre == TypeTableau::SyntheseClasse) {
            // The period averages are placed after the subjects: with 10 subjects and 3 normal
            // periods they take columns 10 to 12, and the exams follow from 13.
            for (int k = 0; k < npn; ++k)
                RemplirColonnePeriode(X, u + k, k, true);
            if (t.ExamensDansAnnee)
                for (int k = 0; k < ne; ++k)
                    RemplirColonnePeriode(X, u + npn + k, npn + k, true);
        }
    }

    // The subject and period columns must be complete by now, since the student's year average is
    // taken from them. The overall statistics then read those averages.
    for (int e = 0; e < eleves; ++e)
        CalculerMoyenneEleveDans(X, e, np);
    X.CalculerStatistiquesEnAttente();
    double somme, moyenne, min, max;
    int nombre;
    CalculerStatPeriodeDans(X, np, somme, moyenne, min, max, nombre);

    if (genre == TypeTableau::SyntheseExamen) {
        t.SetCellule(0, 5, pasTable);
        t.SetCellule(1, 5, decimalesTable);
        X.Oublier();
    }
}

QString TexteAnneeMatiereDans(ContexteCalcul& X, int Colonne, int Eleve)
{
    TGrilleTableau& t = X.Tableau;
    const TypeTableau genre = t.GetTypeTableau();
    const int npn = t.GetNombrePeriodesNormales();
    double somme = 0;
    int nombre = 0;
    QString dernier;
    // Only normal periods enter the subject's year mark, each with equal weight, and periods
    // without a number are passed over: 12, a code and 15 give 13.5.
    for (int k = 0; k < npn; ++k) {
        const QString note = t.GetNote(k, Colonne, Eleve);
        double v = 0;
        if (ConvertirStrict(note, v)) {
            somme += v;
            ++nombre;
        }
        if (!note.isEmpty())
            dernier = note;
    }
    if (nombre > 0) {
        const double moyenne = somme / nombre;
        return X.FormaterNote(genre == TypeTableau::SyntheseExamen ? ArrondirDemiPointSuperieur(moyenne) : moyenne);
    }
    // Without any number, an exam synthesis shows the last normal period's text even if it is
    // empty, while the other tables go back to the last text that is not. A code followed by an
    // empty period thus stays visible only in the latter.
    if (genre == TypeTableau::SyntheseExamen)
        return npn > 0 ? t.GetNote(npn - 1, Colonne, Eleve) : QString();
    return dernier;
}

void TGrilleTableau::CalculerAnnee()
{
    ContexteCalcul contexte(*this);
    CalculerAnneeDans(contexte);
}

void TGrilleTableau::CalculerAnneeSynthese()
{
    ContexteCalcul contexte(*this);
    CalculerAnneeSyntheseDans(contexte);
}

void TGrilleTableau::RecopierCoefsAnnee()
{
    ContexteCalcul contexte(*this);
    RecopierCoefsAnneeDans(contexte);
}

void TGrilleTableau::CalculerTout()
{
    ContexteCalcul contexte(*this);
    // The statistics requested while students are computed wait for CalculerStatistiquesEnAttente,
    // so they run once all the marks of the period are in place, not after each student.
    contexte.DiffererStatistiques = true;
    const int np = GetNombrePeriodes();
    const int eleves = GetNombreLignesEleves();
    double somme, moyenne, min, max;
    int nombre;
    for (int p = 0; p < np; ++p) {
        // The order matters: the student pass rewrites main and average columns, the column
        // statistics read them, and the period statistics and ranks need every overall average.
        for (int e = 0; e < eleves; ++e)
            CalculerMoyenneEleveDans(contexte, e, p);
        contexte.CalculerStatistiquesEnAttente();
        const int colonnes = contexte.NombreColonnes(p);
        for (int c = 0; c < colonnes; ++c)
            CalculerStatColonneDans(contexte, c, p, somme, moyenne, min, max, nombre);
        CalculerStatPeriodeDans(contexte, p, somme, moyenne, min, max, nombre);
        CalculerRangsDans(contexte, p);
    }
    // The year comes after all the periods because it is built from their marks and averages. Its
    // ranks come last, whichever branch produced the year's averages.
    if (AnneeDetaillee)
        CalculerAnneeSyntheseDans(contexte);
    else
        CalculerAnneeDans(contexte);
    CalculerRangsDans(contexte, np);
}

// ---- Codes, thresholds and predicates -------------------------------------------------------

QString GetNoteTexteDans(ContexteCalcul& X, int Periode, int Eleve)
{
    const TGrilleTableau& t = X.Tableau;
    const int colonnes = X.NombreColonnes(Periode);
    QString code;
    // Marks with a number are passed over without clearing the code, and the last text wins: a
    // code followed by 12 stays, while a code followed by a "*" mark gives an empty result.
    for (int c = 0; c < colonnes; ++c) {
        double v = 0;
        if (t.LireValeurNote(Periode, c, Eleve, v))
            continue;
        const QString note = t.GetNote(Periode, c, Eleve);
        if (note.isEmpty())
            continue;
        // A neutralised mark ("*" first) clears the code found before it.
        code = note.startsWith(QLatin1Char('*')) ? QString() : note;
    }
    return code;
}

QString TGrilleTableau::GetNoteTexte(int Periode, int Eleve)
{
    ContexteCalcul contexte(*this);
    return GetNoteTexteDans(contexte, Periode, Eleve);
}

void TGrilleTableau::EcrireSeuils()
{
    const int np = GetNombrePeriodes();
    // The bound includes np, so the year block is covered as well. The overall average column lies
    // outside the counted columns and is written separately.
    for (int p = 0; p <= np; ++p) {
        const int colonnes = GetNombreColonnes(p, true);
        for (int c = 0; c < colonnes; ++c)
            EcrireSeuilsColonne(*this, ColonneGrille(p, c));
        EcrireSeuilsColonne(*this, ColonneGrille(p, M() + 1));
    }
}

bool TGrilleTableau::ColonneANotes(int Colonne, int Periode, bool ToutesPeriodes, bool Numeriques) const
{
    int premiere = Periode;
    int derniere = Periode;
    // Only a class synthesis asked about a normal period widens the search to all normal periods.
    // In the other cases the answer concerns the given period alone.
    if (GetTypeTableau() == TypeTableau::SyntheseClasse && ToutesPeriodes && GetTypePeriode(Periode) == 0) {
        premiere = 0;
        derniere = GetNombrePeriodesNormales() - 1;
    }
    const int eleves = GetNombreLignesEleves();
    for (int p = premiere; p <= derniere; ++p) {
        for (int e = 0; e < eleves; ++e) {
            double v = 0;
            // With Numeriques a code does not count; without it any text that is not empty is
            // enough. The search ends at the first hit.
            if (Numeriques ? LireValeurNote(p, Colonne, e, v) : !GetNote(p, Colonne, e).isEmpty())
                return true;
        }
    }
    return false;
}

int ChercherColonneMatiereDans(ContexteCalcul& X, int IdMatiere, int Periode)
{
    // The search runs from the right, so the last column wins when a subject appears twice. The
    // result is -1 when it is absent, which CalculerMoyenneEleveDans takes as having no credits
    // column.
    for (int c = X.NombreColonnes(Periode) - 1; c >= 0; --c)
        if (X.Tableau.GetIdMatiereColonne(Periode, c) == IdMatiere)
            return c;
    return -1;
}

int TGrilleTableau::ChercherColonneMatiere(int IdMatiere, int Periode)
{
    ContexteCalcul contexte(*this);
    return ChercherColonneMatiereDans(contexte, IdMatiere, Periode);
}

// ---- Readers of the statistics rows -------------------------------------------------------------

QString TGrilleTableau::GetMoyenneColonne(int Periode, int Colonne) const
{
    // These readers return the stored text without recomputing it, so it is as recent as the last
    // statistics run and empty for a column without marks.
    return GetCellule(ColonneGrille(Periode, Colonne), 3);
}

QString TGrilleTableau::GetNoteMin(int Periode, int Colonne) const
{
    return GetCellule(ColonneGrille(Periode, Colonne), 4);
}

QString TGrilleTableau::GetNoteMax(int Periode, int Colonne) const
{
    return GetCellule(ColonneGrille(Periode, Colonne), 5);
}

QString TGrilleTableau::GetNombreNotes(int Periode, int Colonne) const
{
    return GetCellule(ColonneGrille(Periode, Colonne), 6);
}

QString TGrilleTableau::GetEffectifNiveau(int Periode, int Colonne, int Niveau) const
{
    // Niveau must be 0 to 5; a value of 6 would reach row 14, where the thresholds begin.
    return GetCellule(ColonneGrille(Periode, Colonne), 8 + Niveau);
}

} // namespace qv
