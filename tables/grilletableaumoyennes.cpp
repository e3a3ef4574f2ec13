// A student's average in one period: sub-subject groups, the main pass
// over the coefficient kinds, average columns, per-case coefficients of a
// recap table and university credits; the rounding of marks, their levels
// and mention labels.
#include "tables/grilletableau.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/gradesuniversite.h"
#include "base/listetableaux.h"
#include "base/outils.h"
#include "tables/contextecalcul.h"
#include "tables/fichiercalcul.h"
#include "tables/nombrescellules.h"

#include <algorithm>

namespace qv {

namespace {

using disposition::M;

// The main subject of a group of sub-subjects Debut..Fin receives their
// weighted average, and in a class synthesis the weighted mean of their
// class averages.
void CalculerGroupe(ContexteCalcul& X, int Eleve, int Periode, int Debut, int Fin)
{
    TGrilleTableau& t = X.Tableau;
    const int ligne = TGrilleTableau::LigneEleves + Eleve;
    // The main subject sits directly after its group, so Fin + 1 must still be a grade column.
    // CalculerMoyenneEleveDans stops before calling for a group that reaches the last one.
    const int principale = Fin + 1;
    double somme = 0;
    double poids = 0;
    QString code;
    for (int c = Debut; c <= Fin; ++c) {
        const int colonne = TGrilleTableau::ColonneGrille(Periode, c);
        QString texte = t.GetCellule(colonne, ligne);
        double valeur = ConvertirEnReel(texte);
        if (valeur != -1) {
            // A value of -1 stands for no number. Other marks are rounded, written back and read
            // again, so the average is built on the marks as displayed: a 12.3 shown as 12.5
            // counts as 12.5.
            texte = X.FormaterNote(valeur);
            X.Ecrire(colonne, ligne, texte);
            valeur = ConvertirEnReel(texte);
        } else if (!texte.isEmpty()) {
            code = texte;
        }
        const CoefficientAnalyse& coef = X.Coefficient(Periode, c);
        if (valeur != -1 && coef.Accepte)
            coef.Cumuler(valeur, somme, poids);
    }
    const int colonnePrincipale = TGrilleTableau::ColonneGrille(Periode, principale);
    // The main cell is overwritten in each case: by the average, held to 20 at most, by the last
    // code found, or by an empty text when the group has neither.
    X.Ecrire(colonnePrincipale, ligne, poids > 0 ? FormaterReelComplet(std::min(somme / poids, 20.0)) : code);
    X.DemanderStatistiques(principale, Periode, Debut);
}

// An average column holds the average of the columns on its left, back to
// an empty column, another average column or column 0.
void CalculerColonneMoyenne(ContexteCalcul& X, int Eleve, int Periode, int Colonne)
{
    TGrilleTableau& t = X.Tableau;
    // If the backward scan meets no stop, the start stays at 0 and column 0 is taken in untested.
    // With Colonne 5 and another average column at 2, the scan stops at 2 and columns 3 and 4 are
    // averaged.
    int debut = 0;
    for (int k = Colonne - 1; k >= 1; --k) {
        if (X.ColonneVide(k, Periode) || X.Coefficient(Periode, k).EstMoyenne) {
            debut = k + 1;
            break;
        }
    }
    double somme = 0;
    double poids = 0;
    bool toutesUtilisables = true;
    QString inutilisable;
    for (int k = debut; k < Colonne; ++k) {
        const QString note = t.GetNote(Periode, k, Eleve);
        // A sub-subject already counts through its main column, so adding it here would weigh it
        // twice. Skipping it leaves toutesUtilisables alone, but its text can still be the one
        // shown on screen.
        if (X.EstSousMatiere(k, Periode)) {
            if (!note.isEmpty())
                inutilisable = note;
            continue;
        }
        const CoefficientAnalyse& coef = X.Coefficient(Periode, k);
        double valeur = 0;
        if (!coef.Accepte || !t.LireValeurNote(Periode, k, Eleve, valeur)) {
            toutesUtilisables = false;
            if (!note.isEmpty())
                inutilisable = note;
            continue;
        }
        coef.Cumuler(valeur, somme, poids);
    }
    const int colonne = TGrilleTableau::ColonneGrille(Periode, Colonne);
    const int ligne = TGrilleTableau::LigneEleves + Eleve;
    // Outside the window rules, a column without weight is emptied only when no source column was
    // refused. Otherwise the cell keeps the text it had.
    if (poids > 0)
        X.Ecrire(colonne, ligne, FormaterReelComplet(somme / poids));
    else if (X.ReglesFenetre)
        // On screen the column says why it has no average.
        X.Ecrire(colonne, ligne, inutilisable);
    else if (toutesUtilisables)
        X.Ecrire(colonne, ligne, QString());
    X.DemanderStatistiques(Colonne, Periode);
}

} // namespace

bool CalculerMoyenneClasseGroupeDans(ContexteCalcul& X, int Periode, int Debut, int Fin, double& Valeur)
{
    TGrilleTableau& t = X.Tableau;
    double sommeClasse = 0;
    double poidsClasse = 0;
    for (int c = Debut; c <= Fin; ++c) {
        // Row 3 is the class average left by the column statistics, so those of the sub-subjects
        // must be up to date before this call.
        const double moyenneClasse = ConvertirEnReel(t.GetCellule(TGrilleTableau::ColonneGrille(Periode, c), 3));
        const CoefficientAnalyse& coef = X.Coefficient(Periode, c);
        if (moyenneClasse == -1 || !coef.Accepte)
            continue;
        // The weight is the coefficient's own value (20 for an average
        // column, 0 for a bonus column).
        sommeClasse += ConvertirEnReel(X.FormaterNote(moyenneClasse)) * coef.Valeur;
        poidsClasse += coef.Valeur;
    }
    // Without any weight, both Valeur and the main column's cell stay untouched, so the caller
    // must test the result. Class averages of 12 with weight 1 and 15 with weight 2 give (12 + 30)
    // / 3 = 14.
    if (!(poidsClasse > 0))
        return false;
    Valeur = sommeClasse / poidsClasse;
    t.SetCellule(TGrilleTableau::ColonneGrille(Periode, Fin + 1), 3, FormaterReelComplet(Valeur));
    return true;
}

void CalculerMoyenneEleveDans(ContexteCalcul& X, int Eleve, int Periode)
{
    TGrilleTableau& t = X.Tableau;
    const int np = t.GetNombrePeriodes();
    const TypeTableau genreTableau = t.GetTypeTableau();
    const int u = X.NombreColonnes(0);
    const int ligne = TGrilleTableau::LigneEleves + Eleve;

    // 1. Mode.
    bool modeAnnee = Periode == np && !t.AnneeDetaillee;
    bool modeAnneeDetaillee = genreTableau == TypeTableau::SyntheseClasse && t.AnneeDetaillee && Periode == np;
    int colonneCredits = -1;
    if (ModeUniversite && genreTableau == TypeTableau::SyntheseClasse && X.IdMatiereECTS() > 0
        && t.GetTypePeriode(Periode) == 0) {
        // The column is searched in the current period, then used at the same index in the block
        // being computed. From here an ordinary period also follows the detailed-year rules: its
        // width comes from period 0 and its sub-subjects are skipped.
        colonneCredits = ChercherColonneMatiereDans(X, X.IdMatiereECTS(), t.GetPeriodeCourante());
        modeAnneeDetaillee = true;
        modeAnnee = false;
    }

    // 2. Columns looked at; never beyond the grade columns.
    int f;
    // The year block starts with the subjects of period 0, followed by columns of period averages.
    // The detailed form counts only the exam periods after the subjects: 10 subjects and 2 exams
    // give 12 columns.
    if (modeAnnee)
        f = u + (t.ExamensDansAnnee ? np : t.GetNombrePeriodesNormales()) + 1;
    else if (modeAnneeDetaillee)
        f = u + (t.ExamensDansAnnee ? t.GetNombrePeriodesExamen() : 0);
    else
        f = X.NombreColonnes(Periode);
    f = std::min(f, M());

    // 3. The case of a recap table: which of its columns the student has a
    // number in.
    QString texteCas;
    if (genreTableau == TypeTableau::Recapitulatif && CalculMoyActif && f > 0 && !ListeCalculMoy.empty()) {
        const int colonnes = X.NombreColonnes(Periode);
        int nombres = 0;
        // Each column that is not an average column gives one character: marks 12, none and 15
        // give "101". With fewer than two numbers the text is cleared, and the main pass keeps the
        // ordinary coefficients.
        for (int c = 0; c < colonnes; ++c) {
            if (X.Coefficient(Periode, c).EstMoyenne)
                continue;
            double v;
            const bool numerique = ConvertirStrict(RemplacerVirguleParPoint(t.GetNote(Periode, c, Eleve)), v);
            texteCas += numerique ? QLatin1Char('1') : QLatin1Char('0');
            nombres += numerique ? 1 : 0;
        }
        if (nombres < 2)
            texteCas.clear();
    }

    // 4. Sub-subject groups.
    if (!modeAnnee) {
        // Groups are settled before the main pass because that pass reads the averages they write
        // into the main columns.
        for (int j = 0; j < f - 1;) {
            if (!X.EstSousMatiere(j, Periode)) {
                ++j;
                continue;
            }
            int fin = j;
            while (fin + 1 < M() && X.EstSousMatiere(fin + 1, Periode))
                ++fin;
            // A group running to the last grade column has no main column
            // to receive its average.
            if (fin + 1 >= M())
                break;
            CalculerGroupe(X, Eleve, Periode, j, fin);
            // The main column is stepped over too: a group in columns 2 to 3 writes into 4, and
            // the scan resumes at 5.
            j = fin + 2;
        }
    }

    // 5 and 6. Main pass and university credits.
    const int debut = (modeAnnee && genreTableau == TypeTableau::SyntheseClasse) ? u : 0;
    double somme = 0;
    double poids = 0;
    double credits = 0;
    double compensables = 0;
    int numeroCas = -1;
    for (int i = debut; i < f; ++i) {
        const bool sauter = (Periode < np || modeAnneeDetaillee) && X.EstSousMatiere(i, Periode);
        double v = 0;
        const bool numerique = ConvertirStrict(RemplacerVirguleParPoint(t.GetNote(Periode, i, Eleve)), v);
        // This is a copy, since the case of a recap table may replace the coefficient for this
        // student only.
        CoefficientAnalyse coef = X.Coefficient(Periode, i);
        if (genreTableau == TypeTableau::Recapitulatif && CalculMoyActif && numerique && !coef.EstMoyenne
            && !ListeCalculMoy.empty() && !texteCas.isEmpty()) {
            if (numeroCas < 0)
                numeroCas = GetNumeroChaineCas(texteCas);
            const auto reglage = ChercherCalculMoy(numeroCas, t.GetIdTableauLien(i, Periode));
            if (reglage && !reglage->Coef.isEmpty())
                coef = CoefficientAnalyse::Analyser(reglage->Coef);
        }
        if (!coef.Compte())
            continue;
        // An average column is worked out during the pass and adds nothing to the overall sums,
        // because its source columns are already in them. Column 0 has nothing on its left to
        // average.
        if (coef.Genre == 2) {
            if (i > 0)
                CalculerColonneMoyenne(X, Eleve, Periode, i);
            continue;
        }
        if (!numerique || sauter)
            continue;
        coef.Cumuler(v, somme, poids);
        if (colonneCredits < 0)
            continue;
        // Here the whole coefficient is granted as credits, but only above 10: a mark of exactly
        // 10 grants nothing. These credits are not compensable.
        if (coef.Genre == 4) {
            if (v > 10)
                credits += coef.Coef;
            continue;
        }
        // The thresholds are marks out of 20.
        const double surVingt = coef.SurVingt(v);
        const double poidsCredits = coef.Genre == 0 ? coef.Valeur : coef.Genre == 1 ? coef.Valeur / 20 : coef.Autre / 20;
        // A mark between the two thresholds enters both sums, and its credits are kept only if the
        // overall average reaches the upper one. If the thresholds were 10 and 8, a 9 worth 3
        // credits would lose them under an average of 9.5.
        if (surVingt >= SeuilsUniversite[1]) {
            credits += poidsCredits;
            if (surVingt < SeuilsUniversite[0])
                compensables += poidsCredits;
        }
    }

    // 7 and 8. Results.
    const int bloc = TGrilleTableau::DebutBloc(Periode);
    const int colonneMoyenne = bloc + M() + 4;
    if (poids > 0) {
        // Only the average is held to 20. The total and the coefficients beside it are written as
        // accumulated, so their quotient may be higher.
        const double moyenne = std::min(somme / poids, 20.0);
        X.Ecrire(colonneMoyenne, ligne, FormaterReelComplet(moyenne));
        X.Ecrire(bloc + M() + 5, ligne, FormaterReelComplet(somme));
        X.Ecrire(bloc + M() + 6, ligne, FormaterTotalCoefficients(poids));
        if (colonneCredits >= 0) {
            const double acquis = moyenne >= SeuilsUniversite[0] ? credits : credits - compensables;
            X.Ecrire(TGrilleTableau::ColonneGrille(Periode, colonneCredits), ligne,
                     QLatin1Char(' ') + TexteDecimalCourt(acquis) + QLatin1Char(' '));
        }
    } else {
        // This cell holds the rank, which has no meaning without an average. The average cell
        // itself receives the student's last code instead of a number.
        X.Ecrire(bloc + M() + 3, ligne, QString());
        X.Ecrire(bloc + M() + 5, ligne, QString());
        X.Ecrire(bloc + M() + 6, ligne, QString());
        X.Ecrire(colonneMoyenne, ligne, GetNoteTexteDans(X, Periode, Eleve));
        if (colonneCredits >= 0)
            X.Ecrire(TGrilleTableau::ColonneGrille(Periode, colonneCredits), ligne, QString());
    }

    // 9. The year row of a class synthesis keeps each period's average; a
    // file width that would carry it past the grade columns would overwrite
    // the year's comments, so it stops there.
    if (genreTableau == TypeTableau::SyntheseClasse && Periode < np) {
        // The average goes into the year block at the file width plus the period: width 12 and
        // period 2 give column 14.
        const int colonneAnnee = t.GetLargeurFichier() + Periode;
        if (colonneAnnee >= 0 && colonneAnnee < M())
            X.Ecrire(TGrilleTableau::ColonneGrille(np, colonneAnnee), ligne, t.GetCellule(colonneMoyenne, ligne));
    }
}

QString TGrilleTableau::FormaterNote(double Valeur)
{
    return FormaterNoteAvecPas(Valeur, GetPasArrondi(), GetNombreDecimales());
}

void TGrilleTableau::CalculerMoyenneEleve(int Eleve, int Periode)
{
    // The context serves this one call; CalculerTout shares a single one between all students and
    // periods.
    ContexteCalcul contexte(*this);
    CalculerMoyenneEleveDans(contexte, Eleve, Periode);
}

int TGrilleTableau::CalculerNiveau(const QString& Coef, const std::array<uint8_t, 7>& Seuils, double Note)
{
    ContexteCalcul contexte(*this);
    return contexte.Niveau(CoefficientAnalyse::Analyser(Coef), Seuils, Note);
}

bool TGrilleTableau::LireValeurNote(int Periode, int Colonne, int Eleve, double& Valeur) const
{
    // Valeur is overwritten even on failure, when it becomes -1.
    Valeur = ConvertirEnReel(GetNote(Periode, Colonne, Eleve));
    return Valeur != -1;
}

QString TGrilleTableau::GetNoteAffichee(int Eleve, int Periode, int Colonne)
{
    // Column numbers from M() + 1 upwards stand for the student's overall average.
    const QString note = Colonne < M() + 1 ? GetNote(Periode, Colonne, Eleve) : GetMoyenneEleve(Periode, Eleve);
    const double lu = ConvertirEnReel(note);
    if (!(lu > -1))
        return QString();
    // The mark is rounded before it is compared, so the label agrees with the mark as displayed.
    // Each band includes its lower threshold and excludes its upper one, except the first, which
    // includes 20. Marks above 20 or below the last threshold get no label.
    const double v = ConvertirEnReel(FormaterNote(lu));
    const auto& c = SeuilsCouleurs;
    if (v <= 20 && v >= c[1])
        return TextesBulletin[42];
    if (v >= c[2] && v < c[1])
        return TextesBulletin[43];
    if (v >= c[3] && v < c[2])
        return TextesBulletin[44];
    if (v >= c[4] && v < c[3])
        return TextesBulletin[35];
    if (v >= c[5] && v < c[4])
        return TextesBulletin[36];
    if (v >= c[6] && v < c[5])
        return TextesBulletin[45];
    return QString();
}

} // namespace qv
