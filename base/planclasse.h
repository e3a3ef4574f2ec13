#pragma once
// The seating plan of a class or a grouping: the desk and one table per
// student, as the plan window edits them, and its plan file.
//
// The plan lives in the global PlanClasse and the globals below, owned by
// this unit; the plan window is their only writer while it is open.
//
// Plan file: "Plans/plan<id>.cla" (class) or ".lis" (grouping) in the data
// folder, records of 16 bytes, four little-endian signed 32-bit words each:
//   record 0     ProfondeurTable, LargeurTable, desk X, desk Y
//   record 1..N  student id (0: none), reserved word (0), table X, table Y
// The number of tables is the number of whole records less one (an empty
// file: no table), read up to kMaxTablesPlan; a part record at the end is
// ignored. The file is always written whole and replaces the old one, so a
// plan saved with fewer tables leaves no record of the old plan behind. A
// file without any write bit is open on another workstation.
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>

namespace qv {

class TDlgPlan;

inline constexpr int kMaxTablesPlan = 200;
inline constexpr int kLargeurBureau = 120;
inline constexpr int kProfondeurBureau = 70;
// The sizes the table-size buttons never go below.
inline constexpr int kTailleMinimaleTable = 10;
// No element grabbed.
inline constexpr uint8_t kAucunElementPlan = 255;
inline const QString kDossierPlans = QStringLiteral("Plans");

// Words of an element: student id, reserved, X, Y (image pixels, top-left).
enum : int { MotEleve = 0, MotReserve = 1, MotX = 2, MotY = 3 };

struct TPlanClasse {
    TDlgPlan* Fenetre = nullptr; // the plan window while it is open; not owned
    bool Modifie = false;
    bool PlanDeClasse = true;
    uint8_t TableDeplacee = kAucunElementPlan; // grabbed by its corner: 0 desk, 1..N a table
    uint8_t TableEleve = kAucunElementPlan;    // the table whose student is dragged
    // Element 0 is the desk (its first two words are working space), 1..N
    // the tables.
    std::array<std::array<int32_t, 4>, kMaxTablesPlan + 1> Elements{};
};

extern TPlanClasse PlanClasse;
extern int NombreTables;
extern int IdPlan;
extern QString TitrePlan;
extern int LargeurTable;
extern int ProfondeurTable;
extern uint8_t TablesParRangee;
// The plan image the plan is shown on (set by the plan window and by
// ConstruirePlanInitial). A dropped element is kept wholly on it. Empty: no
// image yet, a drop is not bounded.
extern QSize TailleImagePlan;

// The largest screen the program supports (8K UHD). A plan read on any
// screen keeps its stored positions and sizes; only what lies beyond this,
// or beyond the plan image when that is larger, could be neither seen nor
// grabbed on any screen: there, sizes and positions read from a file are
// brought within it, and the size buttons stop.
inline constexpr int kLargeurPlanMax = 7680;
inline constexpr int kHauteurPlanMax = 4320;
QSize BornesPlan();
// The extent the plan uses: the right and bottom edges of its farthest
// elements, the desk included.
QSize EtenduePlan();
// The image a plan is shown on: at least Minimum (the screen's, less the
// bars), grown to hold every element.
QSize TailleImagePourPlan(const QSize& Minimum);

// The refusal of a table beyond the capacity of a plan.
inline const QString kPlanComplet
    = QStringLiteral("Action impossible : un plan de classe ne peut pas compter plus de 200 tables.");

// The plan file of a class (PlanDeClasse) or grouping in the data folder.
void CheminPlan(int Id, bool PlanDeClasse, QString& Chemin);

// Whether no plan file is there at all: a new plan. A file that is there
// but cannot even be looked at (a folder on the way the user may not
// enter) is not absent: its read says why.
bool PlanAbsent(const QString& Chemin);
// The plan from its file: false, with the plan as it was and the system's
// text in *Erreur, when the file is marked in use or cannot be read. A file
// too short for its desk record leaves the desk where it is and the table
// sizes as they are.
bool LirePlan(const QString& Chemin, QString* Erreur = nullptr);
// The records of a plan file's bytes into the plan (what LirePlan does
// once the file is read).
void LirePlanOctets(const QByteArray& Octets);
// The whole plan as the file's bytes.
QByteArray OctetsPlan();
// Writes the plan file (the "Plans" folder made when missing). A failure
// is reported as a file error and the plan stays marked changed.
bool EnregistrerPlan(const QString& Chemin);

// Tables per row of the initial layout; any other value than 5..8 is 8.
int TablesParRangeeEffectives();
// The plan of IdPlan without a file: every student of the class (in the
// list's order) or member of the grouping (in file order) at a table, in
// rows going up from the desk (the first wholly above it, PasRangeesInitial
// apart); at most kMaxTablesPlan tables. The table sizes are those of an
// image of that size, which becomes TailleImagePlan.
void ConstruirePlanInitial(int LargeurImage, int HauteurImage);
int ProfondeurTableInitiale(int HauteurImage);
// The initial rows' step: the larger of 50 and the depth plus 10, in tens.
int PasRangeesInitial(int Profondeur);
int LargeurTableInitiale(int LargeurImage);

// Whether the student is in the base and still belongs to the plan: a table
// whose student left the class or grouping is shown empty.
bool EleveDuPlan(int32_t IdEleve);

// What a press on the plan took.
enum class PriseElement { Aucune, Coin, Eleve };
// Mouse press at (X, Y) of the image: an element grabbed by its top-left
// corner, or the student of a table taken by its centre (which wins).
PriseElement SaisirElementPlan(int X, int Y);
// Mouse release at (X, Y): the grabbed element moves there (to the nearest
// multiple of 10), or the taken student changes places with the student of
// the table released on. The plan is marked changed either way.
void LacherElementPlan(int X, int Y);
// The table whose centre zone holds (X, Y), the last one winning; 0 when none.
int TableAuCentre(int X, int Y);

// 1001 exchanges of the students of two tables drawn at random; the plan
// is marked changed when the seating differs.
void MelangerEleves();
// A table without student at (150, 150); refused beyond kMaxTablesPlan.
bool AjouterTable();
// The empty table with the highest number goes, the following ones moving
// down one place; none goes when every table has a student.
bool EnleverTable();
// One pixel wider, deeper, narrower or shallower; never below 10 by the
// narrowing buttons, never beyond BornesPlan by the others (a table pushed
// past them comes back within, as a read would bring it). The plan file
// keeps the sizes: the plan is marked changed when they change.
void ChangerLargeurTables(int Pas);
void ChangerProfondeurTables(int Pas);

// The plan emptied: no table, the desk at the origin, nothing grabbed.
void ViderPlan();

} // namespace qv
