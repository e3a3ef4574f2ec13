#include "platform/groupeecritures.h"

#include "platform/erreursysteme.h"
#include "platform/fichiertexte.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QSet>
#include <QSysInfo>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

TGroupeEcritures* groupeActif = nullptr;
QString posteDonne;

// What follows the workstation and process in a marker's name.
const QString kMotMarqueur = QStringLiteral("renommages");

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

QString PosteEncode()
{
    return EncoderPoste(NomPosteTravail());
}

// The workstation and process a temporary name carries, and what follows
// them; nothing for a name of an earlier run or of another writer.
struct Auteur
{
    QString poste;
    qint64 processus = 0;
    QString suite;
};

std::optional<Auteur> LireAuteur(const QString& nom)
{
    if (!EstFichierTemporaire(nom))
        return std::nullopt;
    const QString reste = nom.mid(kPrefixeFichierTemporaire.size());
    const qsizetype point1 = reste.indexOf(QLatin1Char('.'));
    const qsizetype point2 = point1 < 0 ? -1 : reste.indexOf(QLatin1Char('.'), point1 + 1);
    if (point1 <= 0 || point2 < 0)
        return std::nullopt;
    bool nombre = false;
    const qint64 processus = reste.mid(point1 + 1, point2 - point1 - 1).toLongLong(&nombre);
    // 0 and -1 would name a process group, or every process, to kill().
    if (!nombre || processus <= 1 || processus > INT_MAX)
        return std::nullopt;
    return Auteur{reste.left(point1), processus, reste.mid(point2 + 1)};
}

bool EstMarqueur(const QString& nom)
{
    if (nom == kNomMarqueurRenommages)
        return true;
    const std::optional<Auteur> auteur = LireAuteur(nom);
    return auteur && auteur->suite.startsWith(kMotMarqueur);
}

QString Aleatoire()
{
    return QString::number(QRandomGenerator::global()->generate64(), 36);
}

// A rename is on the disk only once its folder is.
void SynchroniserDossier(const QString& dossier)
{
    const int fd = ::open(QFile::encodeName(dossier).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    SynchroniserDisque(fd);
    ::close(fd);
}

// A path of the marker, relative to its folder, that stays inside it.
bool EstRelatifSur(const QString& chemin)
{
    if (chemin.isEmpty() || chemin.startsWith(QLatin1Char('/')) || chemin.contains(QChar(0)))
        return false;
    const QStringList parties = chemin.split(QLatin1Char('/'));
    for (const QString& partie : parties)
        if (partie.isEmpty() || partie == QLatin1String("..") || partie == QLatin1String("."))
            return false;
    return true;
}

// The folder whose marker lists a file's rename: the group's own when the
// file is below it, else the file's.
QString DossierMarqueur(const QDir& groupe, const QString& cible)
{
    return EstRelatifSur(groupe.relativeFilePath(cible)) ? groupe.absolutePath() : QFileInfo(cible).path();
}

// A path as a marker of Dossier writes it: relative below it, else whole.
QByteArray CheminPourMarqueur(const QDir& dossier, const QString& chemin)
{
    const QString relatif = dossier.relativeFilePath(chemin);
    return (EstRelatifSur(relatif) ? relatif : QFileInfo(chemin).absoluteFilePath()).toUtf8();
}

// The renames a marker lists, each as two whole paths; an absolute line
// stays as it is, a relative one is read from the marker's folder. A line
// that leads outside the marker's folder otherwise is kept out.
QList<QPair<QString, QString>> LireMarqueur(const QString& dossier, const QByteArray& contenu)
{
    const QDir d(dossier);
    QList<QPair<QString, QString>> paires;
    const QList<QByteArray> lignes = contenu.split('\n');
    for (qsizetype i = 0; i + 1 < lignes.size(); i += 2) {
        const QString provisoire = QString::fromUtf8(lignes[i]);
        const QString cible = QString::fromUtf8(lignes[i + 1]);
        const bool absolus = provisoire.startsWith(QLatin1Char('/')) && cible.startsWith(QLatin1Char('/'));
        if (!absolus && (!EstRelatifSur(provisoire) || !EstRelatifSur(cible)))
            continue;
        const QString source = absolus ? QDir::cleanPath(provisoire) : d.filePath(provisoire);
        const QString destination = absolus ? QDir::cleanPath(cible) : d.filePath(cible);
        // A marker that came from elsewhere renames nothing but one of the
        // program's temporary files, over a file of the same folder.
        const QFileInfo infoSource(source);
        const QFileInfo infoDestination(destination);
        if (!EstFichierTemporaire(infoSource.fileName()) || EstFichierTemporaire(infoDestination.fileName())
            || infoSource.path() != infoDestination.path() || source.contains(QChar(0))
            || destination.contains(QChar(0)))
            continue;
        paires.append({source, destination});
    }
    return paires;
}

// The renames the marker Nom of the same group lists in the folder of a
// file or one above it (a group's marker sits in its own folder, which may
// hold the file a few folders down), each folder's read once.
class MarqueursDuGroupe
{
public:
    explicit MarqueursDuGroupe(const QString& Nom) : nom_(Nom) {}

    // The folder of the marker that lists Paire, or nothing.
    std::optional<QString> DossierListant(const QPair<QString, QString>& Paire)
    {
        for (QDir d(QFileInfo(Paire.second).path());; ) {
            const QString dossier = d.absolutePath();
            if (Lues(dossier).contains(Paire))
                return dossier;
            if (!d.cdUp())
                return std::nullopt;
        }
    }
    QStringList Dossiers() const { return trouves_; }
    // A marker there that could not be read: the group may still be whole.
    bool Illisible() const { return illisible_; }

private:
    const QSet<QPair<QString, QString>>& Lues(const QString& Dossier)
    {
        auto it = lues_.find(Dossier);
        if (it != lues_.end())
            return *it;
        QSet<QPair<QString, QString>> paires;
        const QFileInfo marqueur(QDir(Dossier).filePath(nom_));
        QByteArray contenu;
        if (marqueur.isFile() && !marqueur.isSymLink() && LireFichierOctets(marqueur.filePath(), contenu)) {
            for (const auto& p : LireMarqueur(Dossier, contenu))
                paires.insert(p);
            trouves_.append(Dossier);
        } else if (!marqueur.isSymLink() && marqueur.exists()) {
            illisible_ = true;
        }
        return *lues_.insert(Dossier, paires);
    }

    QString nom_;
    QMap<QString, QSet<QPair<QString, QString>>> lues_;
    QStringList trouves_;
    bool illisible_ = false;
};

// A marker named after another workstation than this one.
bool DAutrePoste(const QString& nom)
{
    const std::optional<Auteur> auteur = LireAuteur(nom);
    return auteur && auteur->poste.compare(PosteEncode(), Qt::CaseInsensitive) != 0;
}

// Completes the group of one abandoned marker. The renames in another
// folder are made only when that folder's marker of the same group lists
// them; when one is missing, nothing of the group is renamed and the marker
// goes. Another workstation's marker then stays: its other folder may be one
// of that workstation's own, out of sight from here. A marker that cannot be
// read keeps the group whole, for the next try.
bool TerminerMarqueur(const QString& dossier, const QString& nom)
{
    const QString chemin = QDir(dossier).filePath(nom);
    QByteArray contenu;
    if (!LireFichierOctets(chemin, contenu))
        return false;
    const QString dossierPropre = QFileInfo(chemin).absolutePath();
    const QList<QPair<QString, QString>> paires = LireMarqueur(dossierPropre, contenu);
    MarqueursDuGroupe groupe(nom);
    bool complet = true;
    for (const auto& paire : paires)
        if (!EstRelatifSur(QDir(dossierPropre).relativeFilePath(paire.second)))
            complet = groupe.DossierListant(paire).has_value() && complet;
    if (groupe.Illisible() || (!complet && DAutrePoste(nom)))
        return false;
    bool ok = true;
    if (complet) {
        for (const auto& paire : paires) {
            const QFileInfo source(paire.first);
            // Gone: renamed before the interruption.
            if (!source.isFile() || source.isSymLink())
                continue;
            ok = RenommerSurDisque(paire.first, paire.second) && ok;
        }
    }
    if (!ok)
        return false;
    for (const QString& autre : groupe.Dossiers())
        if (autre != dossierPropre && QFile::remove(QDir(autre).filePath(nom)))
            SynchroniserDossier(autre);
    QFile::remove(chemin);
    SynchroniserDossier(dossierPropre);
    return true;
}

// Seconds since the epoch at which the file last changed, or nothing.
std::optional<qint64> DateChangement(const QString& chemin)
{
    struct stat etat;
    if (::lstat(QFile::encodeName(chemin).constData(), &etat) != 0)
        return std::nullopt;
    return etat.st_mtim.tv_sec;
}

bool ProcessusDisparu(qint64 processus)
{
    return ::kill(static_cast<pid_t>(processus), 0) != 0 && errno == ESRCH;
}

} // namespace

TGroupeEcritures::TGroupeEcritures(const QString& Dossier) : dossier_(Dossier)
{
    if (groupeActif)
        inclus_ = true;
    else
        groupeActif = this;
}

TGroupeEcritures::~TGroupeEcritures()
{
    if (inclus_)
        return;
    Abandonner();
    groupeActif = nullptr;
}

TGroupeEcritures* TGroupeEcritures::Actif()
{
    return groupeActif;
}

void TGroupeEcritures::Differer(const QString& Provisoire, const QString& Cible)
{
    for (auto& renommage : renommages_) {
        if (renommage.second == Cible) {
            QFile::remove(renommage.first);
            renommage.first = Provisoire;
            return;
        }
    }
    renommages_.append({Provisoire, Cible});
}

void TGroupeEcritures::Abandonner()
{
    for (const auto& renommage : renommages_)
        QFile::remove(renommage.first);
    renommages_.clear();
}

bool TGroupeEcritures::Valider(QString* erreur)
{
    if (inclus_)
        return true;
    groupeActif = nullptr;
    if (renommages_.isEmpty())
        return true;
    // The group's own folder first, then the others' in the order their
    // files came; each marker lists every rename.
    const QDir groupe(QFileInfo(dossier_).absoluteFilePath());
    QStringList dossiers{groupe.absolutePath()};
    for (const auto& renommage : renommages_) {
        const QString dossier = DossierMarqueur(groupe, renommage.second);
        if (!dossiers.contains(dossier))
            dossiers.append(dossier);
    }
    const QString nomMarqueur = kPrefixeFichierTemporaire + MarqueProcessus() + kMotMarqueur + QLatin1Char('-')
                                + Aleatoire();
    QStringList marqueurs;
    for (const QString& dossier : dossiers) {
        const QDir d(dossier);
        QByteArray contenu;
        for (const auto& renommage : renommages_) {
            contenu += CheminPourMarqueur(d, renommage.first) + '\n';
            contenu += CheminPourMarqueur(d, renommage.second) + '\n';
        }
        const QString marqueur = d.filePath(nomMarqueur);
        if (!RemplacerFichier(marqueur, contenu, erreur)) {
            for (const QString& ecrit : marqueurs)
                QFile::remove(ecrit);
            Abandonner();
            return false;
        }
        marqueurs.append(marqueur);
    }
    bool ok = true;
    for (const auto& renommage : renommages_)
        ok = RenommerSurDisque(renommage.first, renommage.second, ok ? erreur : nullptr) && ok;
    renommages_.clear();
    // On a failed rename the markers stay, so the next opening tries again.
    if (ok) {
        for (qsizetype i = marqueurs.size() - 1; i >= 0; --i) {
            QFile::remove(marqueurs[i]);
            SynchroniserDossier(dossiers[i]);
        }
    }
    return ok;
}

bool RenommerSurDisque(const QString& Provisoire, const QString& Cible, QString* erreur)
{
    if (std::rename(QFile::encodeName(Provisoire).constData(), QFile::encodeName(Cible).constData()) != 0) {
        if (erreur)
            *erreur = TexteErreurErrno(errno);
        return false;
    }
    SynchroniserDossier(QFileInfo(Cible).path());
    return true;
}

bool TerminerRemplacementsInterrompus(const QString& Dossier)
{
    TJugeRestes juge(Dossier);
    return TerminerRemplacementsInterrompus(
        Dossier, QDir(Dossier).entryInfoList(QDir::Files | QDir::Hidden | QDir::System), juge);
}

bool TerminerRemplacementsInterrompus(const QString& Dossier, const QFileInfoList& Entrees, TJugeRestes& Juge)
{
    bool ok = true;
    for (const QFileInfo& entree : Entrees) {
        if (entree.isSymLink() || entree.isDir() || !EstMarqueur(entree.fileName()))
            continue;
        // A save under way: its files, some maybe older than its marker,
        // must stay too.
        if (!Juge.Abandonne(entree))
            ok = false;
        else
            ok = TerminerMarqueur(Dossier, entree.fileName()) && ok;
    }
    return ok;
}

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

QString MarqueProcessus()
{
    return PosteEncode() + QLatin1Char('.') + QString::number(::getpid()) + QLatin1Char('.');
}

bool TJugeRestes::Abandonne(const QFileInfo& Reste)
{
    const std::optional<Auteur> auteur = LireAuteur(Reste.fileName());
    if (auteur && auteur->poste.compare(PosteEncode(), Qt::CaseInsensitive) == 0) {
        if (auteur->processus == ::getpid())
            return false;
        if (ProcessusDisparu(auteur->processus))
            return true;
    }
    // Another workstation's, a name that tells no one, or a living process
    // that may be another program under a reused number: the age decides.
    if (!maintenant_) {
        // A file created now carries the folder's clock.
        maintenant_ = LLONG_MIN;
        const QString sonde = QDir(dossier_).filePath(kPrefixeFichierTemporaire + MarqueProcessus()
                                                      + QStringLiteral("horloge-") + Aleatoire());
        const QByteArray nom = QFile::encodeName(sonde);
        const int fd = ::open(nom.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            struct stat etat;
            if (::fstat(fd, &etat) == 0)
                maintenant_ = etat.st_mtim.tv_sec;
            ::close(fd);
            ::unlink(nom.constData());
        }
    }
    const std::optional<qint64> date = DateChangement(Reste.filePath());
    return date && *maintenant_ != LLONG_MIN && *maintenant_ - *date >= kAgeRestesAbandonnes;
}

} // namespace qv
