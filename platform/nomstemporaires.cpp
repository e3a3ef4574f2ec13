#include "platform/nomstemporaires.h"

#include "platform/fichiertexte.h"
#include "platform/temoin.h"

#include <QRandomGenerator>
#include <QStringList>
#include <QSysInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <mutex>

#include <pthread.h>
#include <unistd.h>

namespace qv {

namespace {

QString posteDonne;

// A host name as one part of a file name: letters, digits, '-' and '_'
// stay, every other byte (the dots of a domain among them) is escaped.
QString EncoderPoste(const QString& poste)
{
    QString encode;
    for (const char octet : poste.toUtf8()) {
        const auto c = static_cast<unsigned char>(octet);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')
            encode += QLatin1Char(char(c));
        else
            encode += QStringLiteral("%%1").arg(c, 2, 16, QLatin1Char('0')).toUpper();
    }
    return encode;
}

// The workstation as this run's names write it: fixed at its first use,
// as the token is, so that a host name changed while the run lives (a
// laptop named by its network) names its leftovers and its witnesses
// alike. A forked child, another run, fixes its own.
// Once fixed it is read without the lock, so that the witnesses' table,
// under its own lock, may read it.
std::mutex mutexPoste;
QString posteExecution;
std::atomic<bool> posteFixe{false};

// What makes this run's names its own beside its process number: a
// sandbox or a container gives each run the same number, so a leftover
// under this run's number may be a killed run's. Drawn once at start from
// the system's source (a forked child draws its own: it is another run).
quint64 TirerJeton()
{
    quint64 jeton = 0;
    while (jeton == 0)
        jeton = QRandomGenerator::system()->generate64();
    return jeton;
}

std::atomic<quint64> jetonExecution{0};

// A token as the names of a run that holds its witness in their folder
// write it: this letter first. Earlier versions wrote their tokens in
// digits and small letters only, so a name in this form is judged by its
// witness, one with no letter by its number as then.
constexpr QChar kMarqueTemoin = QLatin1Char('V');
// A token as the names of a run that holds no witness in their folder (the
// file system refuses the lock, or the folder the file) write it: nothing
// tells whether that run lives, and its names are judged by their age only.
constexpr QChar kMarqueAge = QLatin1Char('A');

// What follows the workstation and process in a witness's name: its nature
// and, after the token, this fixed part.
const QString kMotTemoin = QStringLiteral("temoin");
const QString kSuiteTemoin = QStringLiteral("verrou");

void AvantFork()
{
    mutexPoste.lock();
}

void ApresForkParent()
{
    mutexPoste.unlock();
}

// A forked child is another run: it draws its own token, and fixes its own
// workstation name at its first use.
void TirerJetonEnfant()
{
    jetonExecution.store(TirerJeton());
    posteFixe.store(false);
    posteExecution = QString();
    mutexPoste.unlock();
}

bool EstAlphanumerique(const QString& texte)
{
    return !texte.isEmpty() && std::all_of(texte.begin(), texte.end(), [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
               || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    });
}

} // namespace

QString NomPosteTravail()
{
    if (!posteDonne.isEmpty())
        return posteDonne;
    const QString poste = QSysInfo::machineHostName();
    return poste.isEmpty() ? QStringLiteral("poste") : poste;
}

void DefinirNomPosteTravail(const QString& Poste)
{
    posteDonne = Poste;
}

QString PosteEncode()
{
    if (posteFixe.load(std::memory_order_acquire))
        return posteExecution;
    const std::lock_guard<std::mutex> garde(mutexPoste);
    if (!posteFixe.load(std::memory_order_relaxed)) {
        posteExecution = EncoderPoste(NomPosteTravail());
        posteFixe.store(true, std::memory_order_release);
    }
    return posteExecution;
}

QString JetonTexte()
{
    [[maybe_unused]] static const bool tire = [] {
        jetonExecution.store(TirerJeton());
        ::pthread_atfork(AvantFork, ApresForkParent, TirerJetonEnfant);
        return true;
    }();
    return QString::number(jetonExecution.load(), 36);
}

QString MarqueProcessus()
{
    return PosteEncode() + QLatin1Char('.') + QString::number(::getpid()) + QLatin1Char('.');
}

QString NomTemporaireForme(const QString& Nature, const QString& Aleatoire, bool Temoigne)
{
    return kPrefixeFichierTemporaire + MarqueProcessus() + Nature + QLatin1Char('-')
           + (Temoigne ? kMarqueTemoin : kMarqueAge) + JetonTexte() + QLatin1Char('-') + Aleatoire;
}

QString NomTemporaire(const QString& Dossier, const QString& Nature, const QString& Aleatoire)
{
    return NomTemporaireForme(Nature, Aleatoire, TemoinTenuDans(Dossier));
}

QString NomTemoin(const QString& Poste, qint64 Processus, const QString& Jeton)
{
    return kPrefixeFichierTemporaire + Poste + QLatin1Char('.') + QString::number(Processus) + QLatin1Char('.')
           + kMotTemoin + QLatin1Char('-') + kMarqueTemoin + Jeton + QLatin1Char('-') + kSuiteTemoin;
}

QString NomTemoinExecution()
{
    return NomTemoin(PosteEncode(), ::getpid(), JetonTexte());
}

std::optional<Auteur> LireAuteur(const QString& Nom)
{
    if (!EstFichierTemporaire(Nom))
        return std::nullopt;
    const QString reste = Nom.mid(kPrefixeFichierTemporaire.size());
    const qsizetype point1 = reste.indexOf(QLatin1Char('.'));
    const qsizetype point2 = point1 < 0 ? -1 : reste.indexOf(QLatin1Char('.'), point1 + 1);
    if (point1 <= 0 || point2 < 0)
        return std::nullopt;
    bool nombre = false;
    const qint64 processus = reste.mid(point1 + 1, point2 - point1 - 1).toLongLong(&nombre);
    // 0 and -1 would name a process group, or every process, to kill(); 1
    // is a container's first process, the program itself there.
    if (!nombre || processus < 1 || processus > INT_MAX)
        return std::nullopt;
    Auteur auteur{reste.left(point1), processus, QString(), false, false, reste.mid(point2 + 1)};
    const QStringList parties = auteur.suite.split(QLatin1Char('-'));
    if (parties.size() == 3 && EstAlphanumerique(parties[1])) {
        const bool forme = parties[1].size() > 1;
        auteur.temoigne = forme && parties[1].front() == kMarqueTemoin;
        auteur.parAge = forme && parties[1].front() == kMarqueAge;
        auteur.jeton = auteur.temoigne || auteur.parAge ? parties[1].mid(1) : parties[1];
    }
    return auteur;
}

bool EstTemoin(const QString& Nom)
{
    const std::optional<Auteur> auteur = LireAuteur(Nom);
    return auteur && auteur->temoigne && auteur->suite.startsWith(kMotTemoin + QLatin1Char('-'))
           && auteur->suite.endsWith(QLatin1Char('-') + kSuiteTemoin);
}

bool MemeRun(const Auteur& A, const Auteur& B)
{
    return A.temoigne && B.temoigne && A.processus == B.processus && A.jeton == B.jeton && A.poste == B.poste;
}

bool AutreNomDuRun(const QString& Nom, const Auteur& Run)
{
    const std::optional<Auteur> autre = LireAuteur(Nom);
    return autre && MemeRun(*autre, Run) && !EstTemoin(Nom);
}

bool ProcessusDisparu(qint64 Processus)
{
    return Processus > 0 && Processus <= INT_MAX && ::kill(static_cast<pid_t>(Processus), 0) != 0
           && errno == ESRCH;
}

} // namespace qv
