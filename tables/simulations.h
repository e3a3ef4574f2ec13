#pragma once
// Simulation models: a model turns the marks of a source period of a class
// synthesis into the marks of a simulation period, keeping the subjects it
// names with their coefficients and replacing each numeric mark by the label
// of its interval. The models come from the data folder's "simul.qv", which
// the program reads but never writes.
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace qv {

class TGrilleTableau;

struct TMatSimul
{
    int32_t MatiereId = 0;
    QString Coef; // as written in a coefficient cell, at most 255 characters
};

struct Tintervalle
{
    uint8_t Numero = 0;
    double Borne = 0; // upper bound, exclusive
    QString Libelle;
    bool Selection = false;
};

struct TSimulation
{
    int32_t Numero = 0;
    QString Nom;
    std::vector<TMatSimul> Matieres;
    // In file order; slot 0 takes no part in the conversion.
    std::array<std::optional<Tintervalle>, 11> Intervalles{};
    bool NotesInchangees = false;
};

// Exists between ChargerSimulations(true) and LibererSimulations; sorted by
// name once loaded.
extern std::optional<std::vector<TSimulation>> ListeSimulations;
extern bool SimulationsChargees;
extern int32_t DernierNumeroSimulation;

// Reads the models file into ListeSimulations (created or emptied first).
// False for a missing or marked file, and on the first error, whose text
// goes to Erreur; the models read before the error stay in the list.
bool LireSimulations(const QString& Fichier, QString& Erreur);
// With Charger, the list is read afresh from the data folder; without, a
// list already loaded is left as it is.
void ChargerSimulations(bool Charger);
void LibererSimulations();
int ComparerSimulations(const TSimulation& A, const TSimulation& B);

// The coefficient of the first subject numbered IdMatiere; false when the
// model has none.
bool CoefSimulation(const std::vector<TMatSimul>& Matieres, int IdMatiere, QString& Coef);
// The first column of period Source with subject IdMatiere where the student
// has a mark that is neither empty nor "X"; -1 when there is none.
int ChercherColonneSource(TGrilleTableau& Tableau, int IdMatiere, int Eleve, int Source);
// Refills simulation period Periode from its model; nothing happens for
// another kind of period, a period without a model or no list loaded.
void RemplirPeriodeSimulation(TGrilleTableau& Tableau, int Periode);

} // namespace qv
