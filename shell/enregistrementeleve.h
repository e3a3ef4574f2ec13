#pragma once
// Saving what the students editor's "Elève" page holds: the checks of a new
// or changed student (mandatory fields, the class's capacity, duplicates,
// the base files in use elsewhere), the student created or updated, the
// journal lines, a change of class carried into the tables of both classes,
// and the students and guardians files written as one group (both old or
// both new), with the removed-students file when a class change touches it.
// The group is written before any table: when it fails, no table, council
// file or journal line is written, and the lists in memory go back to what
// they were (the student, his guardians record, the removed-students list),
// so that no later save writes what the user was told failed; the page keeps
// what was typed, for another try.
//
// The student under edit is always found by his number, never by his
// texts: two students may differ only by accents or letter case.
#include <QString>

#include <array>
#include <cstdint>

#include "shell/commandesresponsables.h"

#include <optional>

namespace qv {

// The fields of the "Elève" page as typed.
struct SaisieEleve
{
    QString Nom;
    QString Prenom;
    QString DateNaissance;
    QString Classe;
    QString CodeGep;
    QString Sexe;
    QString Regime;
    std::array<QString, 6> Options;
    bool Redoublant = false;
    QString LibelleRedoublement; // with the repeat labels
    bool DeuxResponsables = false;
    QString INE;
    QString IdEleve;
    QString LieuNaissance;
    QString CodeEleve2; // with the second student code
    QString CleResponsables = QStringLiteral("*****");
    // The guardian pages as typed; without them the key is kept as it is.
    std::optional<ResponsablesEleve> Responsables;
};

// The most students a class may take.
inline constexpr int kMaxElevesClasse = 200;

// Surname, first name, birth date and class, blanks aside, all filled.
bool SaisieObligatoireComplete(const SaisieEleve& Saisie);
// Nothing typed at all (and no guardians): leaving ends the edit silently.
bool SaisieVide(const SaisieEleve& Saisie);

enum class IssueEnregistrementEleve {
    Incomplet,          // a mandatory field is empty: nothing checked further
    ClassePleineAutre,  // the user will choose another class; the edit goes on
    ClassePleineAbandon, // the user gave up; nothing saved
    Doublon,            // said so; the edit goes on on an empty surname
    FichiersOccupes,    // said so; the edit is abandoned, nothing saved
    TableauAFermer,     // the table window holds a table the save would change:
                        // said so, nothing changed; the edit goes on
    EchecEcriture,      // the writer said so; the lists are as they were and
                        // the edit goes on
    Enregistre,         // saved
};

struct ResultatEnregistrementEleve
{
    IssueEnregistrementEleve Issue = IssueEnregistrementEleve::Incomplet;
    int32_t IdEleve = 0;
    // The class changed for good (the tables of both classes followed).
    bool ClasseChangee = false;
    // Both base files were written.
    bool FichiersEcrits = false;
};

// The capacity question: true for "another class" (yes).
bool DemanderAutreClasse();

// Saves Saisie (its texts are trimmed in place) as a new student or as
// the student IdEleve. ClasseChangee: the user changed his class during
// the edit, from the class coded AncienneClasse (the list's cell). The
// tables and syntheses are updated through the table procedures, which
// ask what becomes of the student's rows in the former class.
ResultatEnregistrementEleve EnregistrerEleve(SaisieEleve& Saisie, bool Nouveau, int32_t IdEleve,
                                             bool ClasseChangee, const QString& AncienneClasse);

} // namespace qv
