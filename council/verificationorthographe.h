#pragma once
// The spell check of the comment-entry windows. Comments are personal data
// about pupils: the check runs in the program, with Hunspell and the French
// dictionary of the system (hunspell-fr), and nothing leaves the machine.
//
// The checker is behind a small interface so that tests can script it; the
// walk over the texts (VerifierTextes) asks its caller what to do with each
// unknown word, which the windows turn into the correction dialog.
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace qv {

class IOrthographe
{
public:
    virtual ~IOrthographe() = default;
    virtual bool Correct(const QString& Mot) = 0;
    virtual QStringList Suggestions(const QString& Mot) = 0;
};

// Where the system's French dictionaries are looked for ("fr_FR", then "fr").
inline const QString kDossierDictionnaires = QStringLiteral("/usr/share/hunspell/");

inline const QString kVerificationTerminee = QStringLiteral("Vérification grammaticale et orthographique terminée.");
inline const QString kDictionnaireAbsent
    = QStringLiteral("Le dictionnaire français (hunspell-fr) n'est pas installé sur votre poste. Impossible de "
                     "lancer le vérificateur d'orthographe.");

// Hunspell on Dossier's French dictionary; null when none is there.
std::unique_ptr<IOrthographe> OuvrirHunspellFrancais(const QString& Dossier = kDossierDictionnaires);

// What the windows use: Hunspell unless a test installed its own maker
// (an empty function puts Hunspell back).
using FabriqueOrthographe = std::function<std::unique_ptr<IOrthographe>()>;
void InstallerFabriqueOrthographe(FabriqueOrthographe Fabrique);
std::unique_ptr<IOrthographe> CreerOrthographe();

struct MotInconnu
{
    qsizetype Debut = 0;
    qsizetype Longueur = 0;
    QString Mot;
};

// The first word of Texte from Depuis that the checker does not know and
// Ignores does not hold. A word is a run of letters, with the apostrophes
// and hyphens inside it, and the digits before it ("1er", "3ème" are
// checked whole); numbers, and codes with a digit after a letter, are not.
std::optional<MotInconnu> ChercherMotInconnu(IOrthographe& Orthographe, const QString& Texte, qsizetype Depuis,
                                             const QSet<QString>& Ignores);

// The text up to its first paragraph end, as a checked comment comes back.
QString CouperPremierParagraphe(const QString& Texte);

// What the user chose for one unknown word.
struct DecisionOrthographe
{
    enum Genre { Remplacer, Ignorer, IgnorerTout, Terminer };
    Genre Choix = Ignorer;
    QString Remplacement; // with Remplacer
};
// Shows Texte with the unknown word and the checker's suggestions.
using DemandeOrthographe = std::function<DecisionOrthographe(const QString& Texte, const MotInconnu& Mot,
                                                             const QStringList& Suggestions)>;

// Goes through Textes in order, each unknown word put to Demander, and
// gives each text back cut at its first paragraph end. "Terminer" stops the
// walk: the texts not reached come back as they were. "Ignorer tout" holds
// for the rest of the walk, over every text.
// Rendre, when given, receives each text as soon as it is done.
void VerifierTextes(IOrthographe& Orthographe, QStringList& Textes, const DemandeOrthographe& Demander,
                    const std::function<void(int Indice, const QString& Texte)>& Rendre = {});

} // namespace qv
