#pragma once
// Who a run is in the names it leaves, and how those names read back.
// Every temporary file, marker and witness of the program is named after
// its workstation (the host name), process and run (a token drawn at start:
// a sandbox or a container gives each run the same process number), so a
// recovery tells a leftover's run from this one (see groupeecritures.h for
// the forms and the rule each follows). The workstation in the names is
// fixed at the run's first name, as the token is; a forked child is another
// run: it keeps neither the parent's token nor its workstation name.
#include <QString>

#include <optional>

namespace qv {

// This workstation's name in the leftovers' names: the host name, or the
// name a test gave (empty gives the host name back).
QString NomPosteTravail();
void DefinirNomPosteTravail(const QString& Poste);

// The workstation as this run's names write it (NomPosteTravail with every
// byte but letters, digits, '-' and '_' escaped), fixed at its first use.
QString PosteEncode();

// This run's token as its names write it, without its form's letter.
QString JetonTexte();

// What every temporary name of this process starts with after the
// temporary prefix: its workstation and process, then a dot.
QString MarqueProcessus();

// A temporary name of this run, without its folder: the prefix,
// MarqueProcessus(), Nature, '-', this run's token after the witness's
// letter 'V' (Temoigne) or after 'A' (judged by age), '-' and Aleatoire.
QString NomTemporaireForme(const QString& Nature, const QString& Aleatoire, bool Temoigne);

// The name of a new temporary file or folder of this process in Dossier:
// the prefix, MarqueProcessus(), Nature (a word of letters saying what it
// is, never "qv"...), '-', this run's token (letters and digits, after the
// witness's letter 'V' while the run holds its witness in Dossier: the
// caller holds a TTemoinDossier there until the name is gone; after 'A',
// judged by age, where it holds none), '-' and Aleatoire (letters and
// digits, or a template's "XXXXXX"). The token follows the nature, so a
// version that knows no token still reads the workstation, the process and
// the nature.
// The only dots are the prefix's and the mark's and a word follows the last,
// so no mask of a data set's files takes the name, whatever Aleatoire is.
QString NomTemporaire(const QString& Dossier, const QString& Nature, const QString& Aleatoire);

// The name of the witness of the run Jeton (as the names write it, without
// its form's letter) of the workstation Poste (encoded) and process
// Processus, and this run's own.
QString NomTemoin(const QString& Poste, qint64 Processus, const QString& Jeton);
QString NomTemoinExecution();

// The workstation, process and run a temporary name carries, and what
// follows them (its nature, then its random part); nothing for a name of an
// earlier run or of another writer. The run's token sits after the nature
// ("renommages-<jeton>-<aléatoire>"), where a version that knows no token
// still reads the nature; a name written before tokens has none.
struct Auteur
{
    QString poste;
    qint64 processus = 0;
    // The run's token without its form's letter, which Temoigne and ParAge
    // tell; neither for a name of an earlier version.
    QString jeton;
    bool temoigne = false;
    bool parAge = false;
    QString suite;
};

// The author of a temporary name: its process is a number a process can
// have (never 0 or -1, which would name a process group or every process
// to kill()).
std::optional<Auteur> LireAuteur(const QString& Nom);

// A run's witness, by its name.
bool EstTemoin(const QString& Nom);

// What follows the workstation and process in the name of a group's
// marker.
inline const QString kMotMarqueur = QStringLiteral("renommages");
// And in the name of a stopped group's marker.
inline const QString kMotMarqueurArrete = QStringLiteral("arretes");

// Whether two names of the witnessed form are of one run: its
// workstation, process and token.
bool MemeRun(const Auteur& A, const Auteur& B);
// Whether Nom is a name of Run's run other than its witness.
bool AutreNomDuRun(const QString& Nom, const Auteur& Run);

// Whether the process Processus is certainly gone in this PID namespace:
// false for a number no process can have (0 and -1 would ask kill() about
// a process group or every process).
bool ProcessusDisparu(qint64 Processus);

} // namespace qv
