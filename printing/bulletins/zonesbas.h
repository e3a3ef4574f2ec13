#pragma once
// What a report card carries below its subject table: the school-life
// block with the student's absences, the bottom zones (the council's
// observation with the main teachers, the behaviour, the incidents), the
// council's opinion lists with the student's opinion ticked, the signature
// captions and the footer of every page. The opinions are read from the
// synthesis's council file into a set of the report card's own: the
// council window's data are never touched.
#include <QString>

#include <array>
#include <cstdint>

namespace qv {

struct TEleve;
class TCanevas;
class TGrilleTableau;

// Y of the top of the bottom-zone band on page 1.
extern int HautZonesBas;
// The student's incident and sanction counters, 999 until read; handed
// from the absences block to the bottom zones.
extern uint16_t NombreIncidents;
extern uint16_t NombreSanctions;

// The absence label with its number texts for the counters of a student.
struct TTextesAbsences
{
    QString Libelle;
    QString Nombre;       // excused + not excused, or the excused ones when split
    QString NonExcusees;  // split display only
    QString Retards;
    bool SansDonnees = true;
    bool Separees = false;
};
TTextesAbsences TextesAbsences(const std::array<int16_t, 7>& Compteurs, int TypeSource);

void EcrireAbsences(int LigneEleve, const TEleve& Eleve, bool Apercu, uint16_t& NombreIncidents,
                    uint16_t& NombreSanctions);
void EcrireZonesBas(int Periode, int LigneEleve, int Page, bool AvecAppreciations, bool Apercu);
void EcrireZone(bool Apercu, bool AttestationRoutiere, int Genre, int Page, int X, int Y, int Largeur, int Hauteur,
                const QString& Titre, const QString& Contenu, const QString& Grade);
// Choix: the chosen code, -1 for none.
void EcrireListeAvis(bool Apercu, int Genre, int Choix, int X, int Y, int Hauteur, const QString& Titre);
// The main teachers of the synthesis's class, ", " between them.
void GetProfesseursPrincipaux(const TGrilleTableau& Tableau, QString& Texte);
// The main-teachers line of a kind-3 zone with Disponible device pixels
// for it, measured on Canevas.
QString TexteProfesseursPrincipaux(const QString& Noms, const TCanevas& Canevas, int Disponible);
// The zones' geometry: zone i of n on a page (X, Y, width, height).
struct TCadreZone
{
    int X = 0, Y = 0, Largeur = 0, Hauteur = 0;
};
TCadreZone CadreZone(int Page, int Indice, int Nombre, bool AvecAvis);

inline const QString TexteConservation
    = QStringLiteral("Bulletin à conserver précieusement. Aucun duplicata ne sera délivré.");

} // namespace qv
