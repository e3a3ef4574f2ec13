#pragma once
// The subjects of the school: "Quarvelo.db3", whose header also carries the
// 32 subject colours, the university side file "Quarvelo.db3u" of full codes
// and long names, the default colours, the fixed subjects every base holds,
// the lookups of subjects with the two pseudo-subjects, and the list of
// distinct national subject codes.
#include "base/listesbase.h"
#include "platform/couleurs.h"

#include <QString>

#include <array>
#include <cstdint>

namespace qv {

inline const QString kFichierMatieres = QStringLiteral("Quarvelo.db3");
inline const QString kFichierMatieresUniv = QStringLiteral("Quarvelo.db3u");

// What the pseudo-subjects -1 and -2 read as code, name and long name.
inline const QString kMatierePrincipale = QStringLiteral("Mat. Pple");
inline const QString kMoyenneInterne = QStringLiteral("Moy.Int");

// The list holds no more subjects than this when fixed subjects are added.
inline constexpr int kNombreMaxMatieres = 350;

// Entries 0 to 31 of the subject colours of a new base, 0x00BBGGRR.
inline constexpr std::array<TColor, 32> CouleursMatieresParDefaut = {
    Couleur(0xFED6F4), Couleur(0x80FFFF), Couleur(0xFF00FF), Couleur(0xFF0000),
    Couleur(0xFF0080), Couleur(0x00FFFF), Couleur(0x00FF00), Couleur(0xEBCAAB),
    Couleur(0xFFFF00), Couleur(0xFF8000), Couleur(0x4D8EFD), Couleur(0x008000),
    Couleur(0xB9B9FF), Couleur(0x0000FF), Couleur(0x808080), Couleur(0xFFFFFF),
    Couleur(0xC4C4FF), Couleur(0xB9FFFF), Couleur(0xC4FFC4), Couleur(0xFFFFB9),
    Couleur(0xFFDFBF), Couleur(0xE2C6FF), Couleur(0xFFB7FF), Couleur(0x6A6AFF),
    Couleur(0xB0CAFF), Couleur(0xFFCAE4), Couleur(0xBBF1F2), Couleur(0xDADADA),
    Couleur(0xCDF9AC), Couleur(0xFAEDC5), Couleur(0x9EFEE1), Couleur(0x0000FF),
};

// Reads "Quarvelo.db3" of Dossier into Liste, ProchainIdMatiere and
// CouleursMatieres, then in university mode "Quarvelo.db3u" of Dossier.
// False without a message when the file is missing or marked in use.
bool LireFichierMatieres(ListeBase<TMatiere>& Liste, const QString& Dossier);
// Writes "Quarvelo.db3" into CheminBase (codes keep their first 6
// characters), then in university mode "Quarvelo.db3u"; the side file is not
// written when the first write failed.
bool EnregistrerFichierMatieres(const ListeBase<TMatiere>& Liste);

// Full codes and long names of "Quarvelo.db3u" in Dossier; true also when
// the file is missing.
bool LireFichierMatieresUniv(ListeBase<TMatiere>& Liste, const QString& Dossier);
bool EnregistrerFichierMatieresUniv(const ListeBase<TMatiere>& Liste, const QString& Dossier);

void InitialiserCouleursMatieres();
// The default colours when every entry is 0.
void VerifierCouleursMatieres();
// Adds to ListeMatieres the fixed subjects it lacks ("Ecrit", "Oral", and in
// university mode "Grade", "Validé", "ECTS") and saves when one was missing.
void CreerMatieresFixes();

// -1 and -2 for the pseudo-subjects' exact texts, else the number of the
// first subject with that code (ignoring case and accents); 0 when none.
int32_t GetIdMatiereParCode(const QString& Code);
int32_t GetIdMatiereParLibelle(const QString& Libelle);
// Empty for a number no subject carries.
QString GetCodeMatiere(int32_t IdMatiere);
QString GetLibelleMatiere(int32_t IdMatiere);
QString GetLibelleLongMatiere(int32_t IdMatiere);

// Index 0..31 of the subject's colour in the palette chosen in the settings;
// -1 for the pseudo-subjects and for a number no subject carries.
int GetIndexCouleurMatiere(int32_t IdMatiere);
// The subject's colour, or CouleurDefaut when it has none (or an index
// beyond the table).
TColor GetCouleurMatiere(int32_t IdMatiere, TColor CouleurDefaut);

// Uniqueness test over ListeMatieres: same code or same name, or in
// university mode the same long name, ignoring case but not accents. Strict:
// any match counts; otherwise only a match whose number is not IdMatiere.
bool ExisteMatiere(const QString& Code, const QString& Libelle, const QString& LibelleLong, bool Strict,
                   int32_t IdMatiere);
int ComparerMatieresParCode(const TMatiere& A, const TMatiere& B);

bool ExisteCodeGep(const QString& Code, const ListeBase<TCodeGepMat>& Liste);
// Appends Code unless it is empty or already in the list.
void AjouterCodeGep(const QString& Code, ListeBase<TCodeGepMat>& Liste);
// The distinct national codes of Matieres, as first met, sorted ignoring case
// and accents.
void ConstituerListeCodesGep(ListeBase<TCodeGepMat>& Liste, const ListeBase<TMatiere>& Matieres);

} // namespace qv
