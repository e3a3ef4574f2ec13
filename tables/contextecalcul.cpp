/*
 * Serves the averages and statistics with facts read from a grade table, each worked out on first
 * use and kept per period. Lookups fill the cache; Ecrire compares the new text with the old cell,
 * drops the answers that the change makes stale, then stores it. Oublier drops whatever depends on
 * the headers or the rounding. Statistics requests either run at once or wait in a queue without
 * duplicates, and running one hands this same context on to the shared calculation steps. The
 * coefficient functions turn a mark into its share of a weighted sum.
 */
#include "tables/contextecalcul.h"

#include "base/fichieroptions.h"
#include "base/fichiermatieres.h"
#include "base/outils.h"
#include "platform/decimal.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

using disposition::M;

} // namespace

CoefficientAnalyse CoefficientAnalyse::Analyser(const QString& Texte)
{
    CoefficientAnalyse c;
    c.Accepte = AnalyserCoefficient(Texte, c.Valeur, c.Genre, c.Coef, c.Autre);
    c.EstMoyenne = EstEgalSansAccents(Texte, QStringLiteral("M"));
    return c;
}

// The caller divides Somme by Poids, so each kind must keep both on the same scale. Kind 0, Valeur
// 2, mark 15: adds 30 and 2. Kind 1, Valeur 40, mark 30: adds 30 and 2, which is 15 out of 20.
// Kind 3, Coef 10, Autre 40, mark 8: adds 32 and 2, which is 16.
void CoefficientAnalyse::Cumuler(double Note, double& Somme, double& Poids) const
{
    switch (Genre) {
    case 0:
        Somme += Note * Valeur;
        Poids += Valeur;
        break;
    case 1:
        Somme += Note;
        Poids += Valeur / 20;
        break;
    case 3:
        Somme += Note * Autre / Coef;
        Poids += Autre / 20;
        break;
    // Points above 10 raise the sum without adding weight: with Coef 2, a 13 adds 6, while a 10 or
    // less changes nothing.
    case 4:
        if (Note > 10)
            Somme += Coef * (Note - 10);
        break;
    default:
        break;
    }
}

double CoefficientAnalyse::SurVingt(double Note) const
{
    if (Genre == 1)
        return Note / (Valeur / 20);
    if (Genre == 3)
        return Note * 20 / Coef;
    return Note;
}

QString FormaterNoteAvecPas(double Valeur, double Pas, int Decimales)
{
    // The addend lifts an exact half over the tie, which nearbyint would by default send to the
    // even step: 12.25 with step 0.5 gives 24.50002, so 25 steps and 12.5 instead of 12.
    double valeur = Valeur + 0.00001;
    // A table whose step cell holds no positive number keeps its values
    // unstepped rather than dividing by it.
    if (Pas > 0)
        valeur = std::nearbyint(valeur / Pas) * Pas;
    return FormaterDecimal(valeur, Decimales, 6);
}

ContexteCalcul::ContexteCalcul(TGrilleTableau& Tableau)
    : Tableau(Tableau)
{
}

// A negative period shares block 0. Asking for a higher period may enlarge the vector, so a Bloc
// reference must not be kept across such a call, nor across Oublier.
ContexteCalcul::Bloc& ContexteCalcul::BlocDe(int Periode)
{
    const std::size_t i = static_cast<std::size_t>(std::max(Periode, 0));
    if (blocs_.size() <= i)
        blocs_.resize(i + 1);
    return blocs_[i];
}

int ContexteCalcul::NombreColonnes(int Periode)
{
    Bloc& bloc = BlocDe(Periode);
    if (bloc.Colonnes >= 0)
        return bloc.Colonnes;
    // GetNombreColonnes with the sub-subjects, on the empty columns known,
    // from the last column that holds any text.
    if (borne_ < -1)
        borne_ = Tableau.DerniereColonneEcrite();
    int n = 0;
    for (int c = std::min(borne_, M() - 1); c >= 0; --c) {
        if (!ColonneVide(c, Periode)) {
            n = c + 1;
            break;
        }
    }
    // The undetailed year of a class synthesis counts one more column per normal period, and per
    // exam period when those are included: 8 used columns, 3 normal periods and 1 exam give 12.
    if (Periode == Tableau.GetNombrePeriodes() && Tableau.GetTypeTableau() == TypeTableau::SyntheseClasse
        && !Tableau.AnneeDetaillee) {
        n += Tableau.GetNombrePeriodesNormales();
        if (Tableau.ExamensDansAnnee)
            n += Tableau.GetNombrePeriodesExamen();
    }
    bloc.Colonnes = n;
    return n;
}

bool ContexteCalcul::ColonneVide(int Colonne, int Periode)
{
    if (Colonne < 0 || Colonne >= M())
        return Tableau.ColonneVide(Colonne, Periode);
    // In a class synthesis every period of type 0 looks at the same cells,
    // those of the normal periods: they share one answer.
    const bool partage
        = Tableau.GetTypeTableau() == TypeTableau::SyntheseClasse && Tableau.GetTypePeriode(Periode) == 0;
    std::vector<int8_t>& vides = partage ? videsPartages_ : BlocDe(Periode).Vides;
    if (vides.empty())
        vides.assign(static_cast<std::size_t>(M()), -1);
    int8_t& vide = vides[static_cast<std::size_t>(Colonne)];
    if (vide < 0)
        vide = Tableau.ColonneVide(Colonne, Periode) ? 1 : 0;
    return vide == 1;
}

bool ContexteCalcul::EstSousMatiere(int Colonne, int Periode)
{
    Bloc& bloc = BlocDe(Periode);
    if (!bloc.MarquesLues) {
        bloc.Marques = Tableau.GetMarquesSousMatieres(Periode);
        bloc.MarquesLues = true;
    }
    return Colonne >= 0 && Colonne < bloc.Marques.size() && bloc.Marques.at(Colonne) == QLatin1Char('*');
}

// The returned reference lasts until a column past the current size enlarges the vector or Oublier
// clears the blocks, which a header write through Ecrire can trigger.
const CoefficientAnalyse& ContexteCalcul::Coefficient(int Periode, int Colonne)
{
    Bloc& bloc = BlocDe(Periode);
    // Column M+1 (the overall column) and anything beyond are read too.
    const std::size_t i = static_cast<std::size_t>(std::max(Colonne, 0));
    if (bloc.Coefficients.size() <= i) {
        bloc.Coefficients.resize(std::max<std::size_t>(i + 1, static_cast<std::size_t>(M())));
        bloc.CoefficientsLus.resize(bloc.Coefficients.size(), 0);
    }
    if (!bloc.CoefficientsLus[i]) {
        bloc.Coefficients[i] = CoefficientAnalyse::Analyser(Tableau.GetCoefficient(Periode, Colonne));
        bloc.CoefficientsLus[i] = 1;
    }
    return bloc.Coefficients[i];
}

QString ContexteCalcul::FormaterNote(double Valeur)
{
    if (!arrondiLu_) {
        pas_ = Tableau.GetPasArrondi();
        decimales_ = Tableau.GetNombreDecimales();
        arrondiLu_ = true;
    }
    return FormaterNoteAvecPas(Valeur, pas_, decimales_);
}

// Returns 0 (highest) to 5. With thresholds 15, 12, 10, 8, 5, 0 from index 1, a value of 11 is
// passed by 15 and 12, hence level 2; 12 itself also gives 2, but 15 gives 0. A refused
// coefficient is judged as the value 0.
int ContexteCalcul::Niveau(const CoefficientAnalyse& Coef, const std::array<uint8_t, 7>& Seuils, double Note)
{
    double v = 0;
    if (Coef.Accepte) {
        // Marks repeat through a table: each value is rounded once.
        const double surVingt = Coef.SurVingt(Note);
        const auto connu = arrondis_.find(surVingt);
        if (connu != arrondis_.end()) {
            v = connu->second;
        } else {
            // Going through the formatted text makes the level follow the rounded mark, not the
            // raw one.
            v = ConvertirEnReel(FormaterNote(surVingt));
            arrondis_.emplace(surVingt, v);
        }
    }
    if (v >= Seuils[1])
        return 0;
    if (v <= Seuils[6])
        return 5;
    int niveau = 0;
    for (std::size_t k = 1; k <= 6 && Seuils[k] >= v; ++k)
        ++niveau;
    return std::min(niveau, 5);
}

int ContexteCalcul::IdMatiereECTS()
{
    // -2 means not looked up yet; Oublier leaves the id alone, since it does not come from the
    // table.
    if (idEcts_ == -2)
        idEcts_ = GetIdMatiereParCode(QStringLiteral("ECTS"));
    return idEcts_;
}

void ContexteCalcul::Ecrire(int Col, int Row, const QString& Texte)
{
    // Each period takes M()+5 grid columns, with its subject columns starting at offset 2.
    const int dansBloc = Col % (M() + 5);
    const bool colonneNotes = dansBloc >= 2 && dansBloc < M() + 2;
    // The bound only rises here. Emptying a cell may leave it too high, which merely makes
    // NombreColonnes test a few more empty columns.
    if (colonneNotes && !Texte.isEmpty() && borne_ >= -1)
        borne_ = std::max(borne_, dansBloc - 2);
    if ((colonneNotes && Row <= 2) || (dansBloc == M() + 3 && Row == 1)) {
        // Titles, coefficients and sub-subject marks decide everything.
        if (Tableau.GetCellule(Col, Row) != Texte)
            Oublier();
    } else if (colonneNotes && Row >= TGrilleTableau::LigneEleves
               && Tableau.GetCellule(Col, Row).isEmpty() != Texte.isEmpty()) {
        // A student cell only decides whether its column is empty, in the
        // periods that look at its block: in a class synthesis the normal
        // periods and the year look at the normal periods only.
        const int periode = Col / (M() + 5);
        if (Tableau.GetTypeTableau() == TypeTableau::SyntheseClasse && Tableau.GetTypePeriode(periode) == 0) {
            if (periode < Tableau.GetNombrePeriodesNormales())
                OublierColonnes();
        } else {
            Bloc& bloc = BlocDe(periode);
            bloc.Colonnes = -1;
            if (!bloc.Vides.empty())
                bloc.Vides[static_cast<std::size_t>(dansBloc - 2)] = -1;
        }
    }
    // Must come last: the tests above need the cell's former text.
    Tableau.SetCellule(Col, Row, Texte);
}

void ContexteCalcul::OublierColonnes()
{
    for (Bloc& bloc : blocs_) {
        bloc.Colonnes = -1;
        bloc.Vides.clear();
    }
    videsPartages_.clear();
}

void ContexteCalcul::Oublier()
{
    borne_ = -2;
    blocs_.clear();
    videsPartages_.clear();
    arrondiLu_ = false;
    arrondis_.clear();
}

void ContexteCalcul::DemanderStatistiques(int Colonne, int Periode, int Debut)
{
    const StatistiquesEnAttente s{Colonne, Periode, Debut};
    if (!DiffererStatistiques) {
        CalculerStatistiques(s);
        return;
    }
    if (std::find(statistiques_.begin(), statistiques_.end(), s) == statistiques_.end())
        statistiques_.push_back(s);
}

void ContexteCalcul::CalculerStatistiquesEnAttente()
{
    // The list is taken out first, so a request arriving during the loop cannot disturb the
    // iteration.
    const std::vector<StatistiquesEnAttente> attente = std::move(statistiques_);
    statistiques_.clear();
    for (const StatistiquesEnAttente& s : attente)
        CalculerStatistiques(s);
}

void ContexteCalcul::CalculerStatistiques(const StatistiquesEnAttente& S)
{
    double somme, moyenne, min, max;
    int nombre;
    CalculerStatColonneDans(*this, S.Colonne, S.Periode, somme, moyenne, min, max, nombre);
    if (S.Debut < 0 || Tableau.GetTypeTableau() != TypeTableau::SyntheseClasse)
        return;
    double classe = 0;
    // With Colonne 5 and Debut 2, the group is sub-subjects 2 to 4.
    CalculerMoyenneClasseGroupeDans(*this, S.Periode, S.Debut, S.Colonne - 1, classe);
}

} // namespace qv
