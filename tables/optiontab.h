#pragma once
// What the table options window reads from and writes into the open table,
// and what it enables for the table's kind, without the window.
#include "base/typetableau.h"
#include "platform/couleurs.h"

#include <QString>

#include <array>
#include <cstdint>

namespace qv {

class TGrilleTableau;

// The exam and simulation periods' colour when the table sets none of its own.
inline constexpr TColor kCouleurExamensDefaut = 0xD7FFFF;
// The range of the threshold edits: the table keeps each threshold in a byte.
inline constexpr int kSeuilMin = 0;
inline constexpr int kSeuilMax = 20;

// The controls' values: the six thresholds A, B, C+, C-, D, E as the edits
// hold them.
struct ValeursOptionTab
{
    bool TitresFiges = false;
    bool Neutraliser = false;
    int OptionArrondi = 3;
    std::array<QString, 6> Seuils{};
    bool AfficherRangs = false;
    bool GriserLignes = false;
    bool AnneeDetaillee = false;
    bool ExamensDansAnnee = false;
    bool MasquerElevesSupprimes = false;
    bool ControleAppreciations = false;
    TColor CouleurExamens = kCouleurExamensDefaut;
};

// Which controls are enabled or shown for the table's kind and its current
// period.
struct EtatOptionTab
{
    bool FigerTitres = true;      // not in an exam synthesis
    bool Neutraliser = false;     // a teacher table whose period is open for entry
    bool Precision = true;        // not at an exam synthesis's last block
    bool Couleur = false;         // the colour and the exams in the year: teacher tables and class syntheses
    bool AnneeDetaillee = false;  // class syntheses
    bool ControleVisible = false; // teacher tables
    bool PageCoefficients = false; // recap tables in university mode
};
EtatOptionTab DeciderOptionTab(TypeTableau Type, int Periode, int NombrePeriodes, bool PeriodeVerrouilleeSaisie,
                               bool ModeUniversite);
EtatOptionTab DeciderOptionTab(const TGrilleTableau& Tableau, bool ModeUniversite);

// The controls' values from the table; the colour is the default one for the
// kinds that have none.
ValeursOptionTab LireOptionTab(const TGrilleTableau& Tableau);
// Stores the values, the rounding step and decimals of the option, the
// thresholds through BornerSeuil and into every column; the colour only for
// the kinds that have one, the comments check only for teacher tables. The
// neutralised marks are the window's to redo.
void AppliquerOptionTab(TGrilleTableau& Tableau, const ValeursOptionTab& Valeurs);

// A threshold text as the table keeps it: an integer within 0 to 20 (0 for a
// text that is no integer), never wrapped round by its byte.
uint8_t BornerSeuil(const QString& Texte);
// The six texts are the decimal texts of the default thresholds.
bool SeuilsSontParDefaut(const std::array<QString, 6>& Seuils);
std::array<QString, 6> TextesSeuilsParDefaut();

// The help topic of the window: 144 while the synthesis folders are shown.
int ContexteAideOptionTab(bool DossiersSynthesesOuverts);

} // namespace qv
