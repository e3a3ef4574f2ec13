#pragma once
// Student photos: image files in the photo folder (Options.DossierPhotos,
// Windows form, final '\'), named after the student code or associated with
// a student by the photo assistant's "PhotosA.xml" there. The assistant is
// an outside shared library in the program's folder; the program hands it
// the classes and students in "Iniphoto.xml" and reads back the photo folder
// it chose. The lookups keep no state: the photo window, the students
// editor, the photo board and the report-card header all call them.
#include <QImage>
#include <QString>

#include <cstdint>

namespace qv {

struct TEleve;

inline const QString kFichierAssistantPhoto = QStringLiteral("Iniphoto.xml");
inline const QString kFichierAssociationsPhotos = QStringLiteral("photosA.xml");
// The assistant's library, looked for only at this name in the program's
// folder. Its entries, both extern "C":
//   int AppelAssistant(int Mode)            0 = success
//   void MajFichierElevePhotos(int Mode, const char* DossierPhotos,
//       const char* NouvelleClasse, const char* AncienneClasse,
//       const char* Nom, const char* Prenom, const char* DateNaissance,
//       const char* CodeGep)                texts in UTF-8
inline const QString kBibliothequeAssistantPhoto = QStringLiteral("libqvassistantphoto.so");

// The photo folder as a local path ending with '/', or empty when it is
// not set or names no folder. A setting without its final '\' gets one.
QString DossierPhotosLocal();

// The photo of a student: the association file first, then the probes on
// the student code. Fichier is a local path; Trouve may be true for an
// associated file that does not exist: callers check that it does.
void ChercherPhoto(QString& Fichier, const TEleve& Eleve, bool& Trouve);
// The association of "PhotosA.xml" for that identity in that class. Its
// photo name is relative to the photo folder: a name that leaves it (an
// absolute path, a drive letter, "..", a link out) is refused, and the
// student is then taken as unassociated.
bool ChercherPhotoAssociee(const QString& Nom, const QString& Prenom, const QString& DateNaissance,
                           const QString& CodeClasse, const QString& CodeGep, QString& Fichier);
// Code, then one leading zero less at a time, then one more at a time up to
// six characters; for each, ".jpg", ".bmp" then ".jpeg".
bool ChercherPhotoParCode(const QString& Code, QString& Fichier);

// A photo or a logo: JPEG when the name's last letter is "g" (case and
// accents ignored), any other name a bitmap. Null when unreadable.
QImage ChargerImagePhoto(const QString& Fichier);
// A JPEG file through the IJG decoder; null for a damaged file (cut short,
// corrupt data) and for one too large to decode (base/photos.cpp says the
// bounds). A large photo comes back reduced by 2, 4 or 8.
QImage LireImageJpeg(const QString& Fichier);
// The bounds a JPEG photo is decoded within. Each guards on its own, so
// each can be checked alone:
struct TBornesJpeg {
    // the whole-image coefficients of a file of several scans, judged from
    // its header before the decoder allocates anything;
    unsigned long long OctetsCoefficients = 0;
    // the decoded image, after the least reduction that fits;
    unsigned long long Pixels = 0;
    // the decoder's own memory: a buffer the checks above missed fails.
    long Memoire = 0;
};
// The program's bounds.
TBornesJpeg BornesJpeg();
QImage LireImageJpeg(const QString& Fichier, const TBornesJpeg& Bornes);

// Rebuilds "Iniphoto.xml" in the program's folder (ISO-8859-1; a character
// outside it is written as a character reference). A failure is reported;
// false then.
bool EcrireFichierAssistantPhoto();
// The photo folder back from "Iniphoto.xml" into Options.DossierPhotos;
// false when the file is missing, names none, or cannot be read (reported).
bool LireDossierPhotosAssistant();

// The assistant's library in the program's folder, by its absolute path.
QString CheminBibliothequeAssistantPhoto();
bool AssistantPhotoPresent();
// Loads the library and calls "AppelAssistant"(0). Chargee is false when
// the library cannot be loaded or lacks the entry; then the result is
// false too. Otherwise the result is the entry's success.
bool AppelerAssistantPhoto(bool& Chargee);
// The photo-assistant command: writes "Iniphoto.xml", calls the assistant,
// and saves the options file when it hands a photo folder back (a folder
// the file cannot take is said and not kept in memory). A missing
// library or file, or a program folder the user cannot write (where the
// assistant exchanges the file), is said; a library that does not load is
// not.
void LancerAssistantPhoto();
// Tells the assistant about a student (Mode 1: a change of class) when it
// is present and the photo folder holds "PhotosA.xml"; every failure is
// ignored.
void MettreAJourPhotosEleve(int Mode, const QString& NouvelleClasse, const QString& AncienneClasse,
                            const QString& Nom, const QString& Prenom, const QString& DateNaissance,
                            const QString& CodeGep);

} // namespace qv
