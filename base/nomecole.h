#pragma once
// The school header "nomecole.qv": the four blocks
// printed at the top of report cards and transcripts, and the school code,
// which also names the school's logo.
#include <QString>

#include <array>
#include <cstdint>

namespace qv {

inline const QString kNomFichierNomEcole = QStringLiteral("nomecole.qv");
// The logo delivered with the program, before the school's own is copied.
inline const QString kCodeLogoParDefaut = QStringLiteral("5530000");

struct TBlocEntete
{
    QString Texte;
    QString Police;
    int32_t X = 0; // tenths of a mm
    int32_t Y = 0;
    int32_t Taille = 0; // points
    int32_t Style = 0;  // 0 normal, 1 bold, 2 italic, 3 bold and italic
};

extern std::array<TBlocEntete, 4> EnteteEtablissement;
extern QString CodeEtablissement;
// The school type; 3 prints headers without the logo, in the print font.
// The header file does not carry it, so it keeps its default for the run.
extern int32_t TypeEtablissement;

// Where the header and the logo are read, the one lookup of start-up, the
// logo command and the prints: the folder the program writes, where a
// school's own are copied (the per-user folder when the program's folder
// cannot be written), else the program's folder, for those installed with
// the program. CheminNomEcole is the header file found, DossierLogo the
// folder holding CodeEtablissement's logo (".jpg", ".bmp" or ".jpeg");
// each empty when neither folder has it.
QString CheminNomEcole();
QString DossierLogo();

// Reads Chemin, or CheminNomEcole() when Chemin is empty. A
// missing file is reported and, above access level 0, ends the program
// after the lock file is released.
void LireFichierNomEcole(const QString& Chemin = QString());

// Copies the header file and the school's logo from the folder Source to the
// folder Cible and reloads the header; true when both were found.
bool CopierNomEcoleEtLogo(const QString& Source, const QString& Cible);

// Dossier + CodeEtablissement + Extension, the code kept to a plain name.
QString CheminLogo(const QString& Dossier, const QString& Extension);

// The school's logo in DossierLogo() (".jpg", ".bmp" then ".jpeg"), empty
// when there is none.
QString GetFichierLogo();

} // namespace qv
