#pragma once
// What one computation over a grade-table document reads again and again,
// worked out on first use: the used columns of each period, which columns
// are empty, the analysed coefficients, the sub-subject marks and the
// rounding step. The cells stay the only truth: a write through Ecrire that
// fills an empty cell or empties a full one forgets the column counts and
// the empty columns, and a step that rewrites headers or the rounding calls
// Oublier.
#include "tables/grilletableau.h"

#include <QString>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace qv {

struct CoefficientAnalyse
{
    bool Accepte = false;
    uint8_t Genre = 0;
    double Valeur = 0;
    double Coef = 0;
    double Autre = 0;
    // The text is "M", ignoring case and accents.
    bool EstMoyenne = false;

    static CoefficientAnalyse Analyser(const QString& Texte);
    // Kinds 0, 1 and 3 with a value of 0 weigh nothing and are left out.
    bool Compte() const { return Accepte && (Valeur > 0 || Genre == 4 || Genre == 2); }
    // Adds a mark to a weighted sum by the kind's rule.
    void Cumuler(double Note, double& Somme, double& Poids) const;
    // The mark brought to /20.
    double SurVingt(double Note) const;
};

// The rounding of marks and averages: the 0.00001 addend, the step (halves
// to the even neighbour), then Decimales digits in at least 6 characters.
QString FormaterNoteAvecPas(double Valeur, double Pas, int Decimales);

class ContexteCalcul
{
public:
    explicit ContexteCalcul(TGrilleTableau& Tableau);

    TGrilleTableau& Tableau;
    // The table window's variant of the averages (see
    // CalculerMoyenneEleveFenetre).
    bool ReglesFenetre = false;

    // GetNombreColonnes with the sub-subjects.
    int NombreColonnes(int Periode);
    bool ColonneVide(int Colonne, int Periode);
    bool EstSousMatiere(int Colonne, int Periode);
    const CoefficientAnalyse& Coefficient(int Periode, int Colonne);
    QString FormaterNote(double Valeur);
    int Niveau(const CoefficientAnalyse& Coef, const std::array<uint8_t, 7>& Seuils, double Note);
    // GetIdMatiereParCode("ECTS").
    int IdMatiereECTS();

    void Ecrire(int Col, int Row, const QString& Texte);
    void Oublier();

    // A student's average brings the statistics of his average columns and
    // of his sub-subject groups' main columns up to date. Over every
    // student that is a whole column's statistics per student: while
    // DiffererStatistiques is set they wait, in the order first asked, for
    // CalculerStatistiquesEnAttente, which gives what the last student's
    // turn gave.
    bool DiffererStatistiques = false;
    // Colonne's statistics; with a group (Debut >= 0), then the class
    // average of sub-subjects Debut..Colonne-1 in a class synthesis.
    void DemanderStatistiques(int Colonne, int Periode, int Debut = -1);
    void CalculerStatistiquesEnAttente();

private:
    struct Bloc
    {
        int Colonnes = -1;
        std::vector<int8_t> Vides; // -1 not known yet
        std::vector<int8_t> CoefficientsLus;
        std::vector<CoefficientAnalyse> Coefficients;
        bool MarquesLues = false;
        QString Marques;
    };
    Bloc& BlocDe(int Periode);
    void OublierColonnes();

    struct StatistiquesEnAttente
    {
        int Colonne;
        int Periode;
        int Debut;
        bool operator==(const StatistiquesEnAttente&) const = default;
    };
    void CalculerStatistiques(const StatistiquesEnAttente& S);
    std::vector<StatistiquesEnAttente> statistiques_;

    // DerniereColonneEcrite, kept up by Ecrire; -2 until first needed.
    int borne_ = -2;
    std::vector<Bloc> blocs_;
    std::vector<int8_t> videsPartages_;
    bool arrondiLu_ = false;
    double pas_ = 0;
    int decimales_ = 0;
    int idEcts_ = -2;
    // Values brought to /20 and their rounded number, on the current step.
    std::unordered_map<double, double> arrondis_;
};

// Steps that the averages and the statistics share, on one context.
void CalculerMoyenneEleveDans(ContexteCalcul& X, int Eleve, int Periode);
bool CalculerStatColonneDans(ContexteCalcul& X, int Colonne, int Periode, double& Somme, double& Moyenne,
                             double& Min, double& Max, int& Nombre);
void CalculerStatPeriodeDans(ContexteCalcul& X, int Periode, double& Somme, double& Moyenne, double& Min,
                             double& Max, int& Nombre);
void CalculerRangsDans(ContexteCalcul& X, int Periode);
void CalculerAnneeDans(ContexteCalcul& X);
void RecopierCoefsAnneeDans(ContexteCalcul& X);
QString GetNoteTexteDans(ContexteCalcul& X, int Periode, int Eleve);
int ChercherColonneMatiereDans(ContexteCalcul& X, int IdMatiere, int Periode);
// The main column after sub-subjects Debut..Fin gets the weighted mean of
// their class averages (row 3); false when no weight.
bool CalculerMoyenneClasseGroupeDans(ContexteCalcul& X, int Periode, int Debut, int Fin, double& Valeur);
// The year text of subject column Colonne for one student.
QString TexteAnneeMatiereDans(ContexteCalcul& X, int Colonne, int Eleve);

} // namespace qv
