#pragma once
// The period items of the "Brevet" and "E&xamens" menus: their states and
// captions as the menus open, decided from the open table's current period.
#include <QString>

#include <optional>

namespace qv {

class TGrilleTableau;

// What the period items need of the open table.
struct PeriodeOuverte
{
    int Periode = 0;        // the current period
    int NombrePeriodes = 0; // also the index of the year block
    int Type = 0;           // 0 normal, 1 exam, 2 simulation
    bool VerrouilleeSaisie = false;
    QString Nom;
    int NombreExamens = 0;
};

PeriodeOuverte LirePeriodeOuverte(const TGrilleTableau& Tableau);

// An item's state; no caption when the item keeps the one it has.
struct EtatElement
{
    bool Actif = false;
    std::optional<QString> Libelle;
};

// "Brevet" > "Supprimer la période"; Periode is empty without a table window.
EtatElement EtatSupprimerPeriodeBrevet(const std::optional<PeriodeOuverte>& Periode);

struct EtatMenuExamens
{
    EtatElement Inserer;   // mnInsertExamen
    EtatElement Supprimer; // mnSupprExamen
    EtatElement Ajouter;   // mnAjoutExamen
};

// Without a table window the insertion needs the synthesis folders chosen,
// tables in the folder and the administrator's level.
EtatMenuExamens ChoisirMenuExamens(const std::optional<PeriodeOuverte>& Periode, bool DossiersSyntheses,
                                bool TableauxDansDossier, int Niveau);

} // namespace qv
