#include "platform/verroufichier.h"

#include "platform/fichiertexte.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

// Never through a link, never held by a FIFO's opening nor made the
// terminal of the process by a device's.
constexpr int kOuvertureVerrou = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// The name a file removed while held takes for the moment of its removal.
QByteArray DebutRetrait()
{
    return QFile::encodeName(kPrefixeFichierTemporaire) + "retrait-";
}

// The folder's lock guards a look and a removal: a few system calls. A
// holder that keeps it longer is no start of ours, and is not waited for.
constexpr int kEssaisVerrouDossier = 50;
constexpr long kPauseVerrouDossierNs = 1000000;

int OuvrirSysteme(const char* chemin, int drapeaux, mode_t mode)
{
    return ::open(chemin, drapeaux, mode);
}

OuvertureVerrou ouvertureVerrou = OuvrirSysteme;
PriseVerrou priseVerrou = ::flock;
ListeVerrous listeVerrous = VerrouSelonSysteme;
DeplacementRetrait deplacementRetrait = ::renameat;

// The first PID namespace's number: the only one whose view of the list of
// locks leaves no holder out.
constexpr const char* kEspacePidInitial = "pid:[4026531836]";

// The system lacks what it may give back in a moment: a descriptor or
// memory. Neither the folder's fault nor another copy's.
bool ManqueDeRessources(int erreur)
{
    return erreur == EMFILE || erreur == ENFILE || erreur == ENOMEM || erreur == ENOBUFS;
}

// A failed opening that says the name changed since the look (a link, a
// FIFO with no reader, a folder or a file put there meanwhile): the next
// attempt judges it anew. Any other says what the folder or its disk
// refuses, which waiting does not change.
bool NomChangeEntreTemps(int erreur)
{
    return erreur == ELOOP || erreur == ENXIO || erreur == EISDIR || erreur == EEXIST || erreur == EINTR
           || erreur == EAGAIN || erreur == EWOULDBLOCK;
}

// The folder's lock, held while what stands under the name is judged and
// removed; not held where the folder cannot be locked.
class VerrouDossier
{
public:
    explicit VerrouDossier(const QString& Chemin)
        : fd_(::open(QFile::encodeName(QFileInfo(Chemin).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (fd_ < 0)
            return;
        const struct timespec pause {0, kPauseVerrouDossierNs};
        for (int essai = 0; essai < kEssaisVerrouDossier; ++essai) {
            if (priseVerrou(fd_, LOCK_EX | LOCK_NB) == 0)
                return;
            if (errno != EWOULDBLOCK && errno != EINTR)
                break;
            ::nanosleep(&pause, nullptr);
        }
        ::close(fd_);
        fd_ = -1;
    }
    ~VerrouDossier()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    VerrouDossier(const VerrouDossier&) = delete;
    VerrouDossier& operator=(const VerrouDossier&) = delete;

private:
    int fd_;
};

// Removes what stands under the name and is no regular file. False when it
// must stay: a folder, or a thing this user may not remove. Judged again
// under the folder's lock: another start that found the same thing may have
// removed it and put its own lock file there, held, which must stay.
bool RetirerNonOrdinaire(const QString& Chemin, const QByteArray& chemin)
{
    const VerrouDossier verrou(Chemin);
    struct stat nomme {};
    if (::lstat(chemin.constData(), &nomme) != 0 || S_ISREG(nomme.st_mode))
        return true;
    if (S_ISDIR(nomme.st_mode))
        return false;
    return ::unlink(chemin.constData()) == 0 || errno == ENOENT;
}

} // namespace

bool DesigneEncore(int Fd, const QByteArray& Chemin)
{
    struct stat tenu {};
    struct stat present {};
    return ::fstat(Fd, &tenu) == 0 && ::lstat(Chemin.constData(), &present) == 0 && MemeFichier(tenu, present);
}

bool RetirerVerrouLibre(int Dossier, const QByteArray& Nom, int (*Prise)(int, int),
                        const std::function<bool(int)>& Abandonne)
{
    const int fd = ::openat(Dossier, Nom.constData(), kOuvertureRegardVerrou);
    if (fd < 0)
        return false;
    struct stat ouvert {};
    struct stat nomme {};
    // Where the disk refuses the lock, no holder can be known: it goes as any
    // leftover does.
    const bool libre = ::fstat(fd, &ouvert) == 0 && S_ISREG(ouvert.st_mode)
                       && ((Prise ? Prise : priseVerrou)(fd, LOCK_SH | LOCK_NB) == 0 || errno != EWOULDBLOCK)
                       && ::fstatat(Dossier, Nom.constData(), &nomme, AT_SYMLINK_NOFOLLOW) == 0
                       && MemeFichier(ouvert, nomme) && (!Abandonne || Abandonne(fd));
    int ouvertFd = fd;
    const bool retire = libre && RetirerFichierOuvert(Dossier, Nom, ouvertFd);
    const int erreur = errno;
    if (ouvertFd >= 0)
        ::close(ouvertFd);
    errno = erreur;
    return retire;
}

bool EstNomDeRetrait(const QByteArray& Nom)
{
    return Nom.startsWith(DebutRetrait()) && !Nom.contains('/');
}

bool RetirerFichierOuvert(int Dossier, const QByteArray& Nom, int& Fd)
{
    const qsizetype barre = Nom.lastIndexOf('/');
    // Drawn from the system: a forked child draws from a copy of its
    // parent's generator, and a move over a name the other left would
    // replace what it holds.
    QByteArray aleatoire(8, Qt::Uninitialized);
    for (char& c : aleatoire)
        c = "abcdefghijklmnopqrstuvwxyz0123456789"[QRandomGenerator::system()->bounded(36)];
    // A hidden name that tells no run: what a kill leaves under it goes
    // once the holder its file records is certainly gone, or past the age
    // bound (see RetirerRetraitAbandonne).
    const QByteArray cache = Nom.left(barre + 1) + DebutRetrait() + aleatoire;
    struct stat tenu {};
    struct stat deplace {};
    if (::fstat(Fd, &tenu) != 0 || deplacementRetrait(Dossier, Nom.constData(), Dossier, cache.constData()) != 0)
        return false;
    const bool sien = ::fstatat(Dossier, cache.constData(), &deplace, AT_SYMLINK_NOFOLLOW) == 0
                      && MemeFichier(tenu, deplace);
    if (sien) {
        // Removed while still held, then closed: a FUSE view hides it
        // until that close, and removes it there itself. Closed first, it
        // may still count it open (sshfs ends a close with a call to its
        // server) and hide it all the same, for good.
        const bool retire = ::unlinkat(Dossier, cache.constData(), 0) == 0;
        const int erreur = errno;
        ::close(Fd);
        Fd = -1;
        errno = erreur;
        return retire;
    }
    ::close(Fd);
    Fd = -1;
    // Another's file, put under the name between the look and the move (a
    // view that caches names makes it common): back where it was, never
    // over a file a third has put under the name since. A view that
    // refuses the flag (FUSE) is given the file back by a link, which never
    // replaces either.
    bool rendu = ::renameat2(Dossier, cache.constData(), Dossier, Nom.constData(), RENAME_NOREPLACE) == 0;
    if (!rendu && errno == EINVAL && ::linkat(Dossier, cache.constData(), Dossier, Nom.constData(), 0) == 0)
        rendu = true;
    // Not given back, the name taken: its holder, who checks its name
    // before relying on its lock, has given it up for the one there now,
    // and no name leads to it but this one. It goes.
    if (!rendu || ::fstatat(Dossier, cache.constData(), &deplace, AT_SYMLINK_NOFOLLOW) == 0)
        ::unlinkat(Dossier, cache.constData(), 0);
    errno = EEXIST;
    return false;
}

int PrendreVerrouFichier(const QString& Chemin, mode_t Mode, EtatVerrouFichier& Etat, int* Erreur)
{
    const QByteArray chemin = QFile::encodeName(Chemin);
    Etat = EtatVerrouFichier::Tenu;
    if (Erreur)
        *Erreur = 0;
    // Judged before anything is opened: a device is not even opened, and a
    // link goes as a link, whatever it leads to.
    struct stat nomme {};
    if (::lstat(chemin.constData(), &nomme) == 0 && !S_ISREG(nomme.st_mode)
        && (S_ISDIR(nomme.st_mode) || !RetirerNonOrdinaire(Chemin, chemin))) {
        Etat = EtatVerrouFichier::Irremplacable;
        return -1;
    }
    int fd = ouvertureVerrou(chemin.constData(), O_RDWR | O_CREAT | kOuvertureVerrou, Mode);
    int refusEcriture = 0; // why writing was refused, when the file is open read-only
    bool lectureSeule = false;
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        refusEcriture = errno;
        // A file left by another user's run, or on a disk since made
        // read-only, may be read-only to us; a lock needs no more than reading.
        fd = ouvertureVerrou(chemin.constData(), O_RDONLY | kOuvertureVerrou, 0);
        if (fd >= 0)
            lectureSeule = true;
        // None there: the refusal was the folder's, unless a holder let go
        // of its file in between, which only a creation tells.
        if (fd < 0 && errno == ENOENT)
            fd = ouvertureVerrou(chemin.constData(), O_RDWR | O_CREAT | O_EXCL | kOuvertureVerrou, Mode);
    }
    if (fd < 0) {
        const int erreur = errno;
        if (!NomChangeEntreTemps(erreur)) {
            Etat = ManqueDeRessources(erreur) ? EtatVerrouFichier::Penurie : EtatVerrouFichier::NonCreable;
            if (Erreur)
                *Erreur = erreur;
        }
        return -1;
    }
    struct stat ouvert {};
    if (::fstat(fd, &ouvert) != 0 || !S_ISREG(ouvert.st_mode)) {
        ::close(fd);
        return -1;
    }
    if (priseVerrou(fd, LOCK_EX | LOCK_NB) != 0) {
        // Only a lock held elsewhere is worth another try at once; a disk
        // that keeps no lock refuses every one, and no copy can hold it.
        const int erreur = errno;
        ::close(fd);
        // A disk that shares its locks with other machines (NFS) gives an
        // exclusive one only to a file open for writing: there, the refusal
        // of writing is the reason.
        if (erreur == EBADF && lectureSeule) {
            Etat = EtatVerrouFichier::NonCreable;
            if (Erreur)
                *Erreur = refusEcriture;
        } else if (erreur != EWOULDBLOCK && erreur != EINTR) {
            Etat = ManqueDeRessources(erreur) ? EtatVerrouFichier::Penurie : EtatVerrouFichier::SansVerrou;
            if (Erreur)
                *Erreur = erreur;
        }
        return -1;
    }
    // The holder before us deletes the file as it lets go: a lock taken on
    // the file it just removed would guard nothing, so it must still be the
    // file that stands under the name.
    if (::lstat(chemin.constData(), &nomme) != 0 || !MemeFichier(ouvert, nomme)) {
        ::close(fd);
        return -1;
    }
    // An empty lock file is only a courtesy: the lock is held either way. A
    // file that also has a name elsewhere keeps what it holds for that one.
    if (ouvert.st_nlink == 1) {
        [[maybe_unused]] const int vide = ::ftruncate(fd, 0);
    }
    Etat = EtatVerrouFichier::Pris;
    return fd;
}

int EssayerVerrou(int Descripteur, int Operation)
{
    return priseVerrou(Descripteur, Operation);
}

VerrouListe VerrouSelonSysteme(ino_t Inode)
{
    char espace[64] = {};
    const ssize_t longueur = ::readlink("/proc/self/ns/pid", espace, sizeof espace - 1);
    if (longueur <= 0 || QByteArray(espace, int(longueur)) != kEspacePidInitial)
        return VerrouListe::Inconnu;
    QFile liste(QStringLiteral("/proc/locks"));
    if (!liste.open(QIODevice::ReadOnly))
        return VerrouListe::Inconnu;
    // "1: FLOCK  ADVISORY  WRITE 1234 08:01:56789 0 EOF", a waiter with
    // "->" after its number: the file is the field of two colons.
    const QByteArray inode = ':' + QByteArray::number(qulonglong(Inode));
    for (const QByteArray& ligne : liste.readAll().split('\n')) {
        for (const QByteArray& champ : ligne.simplified().split(' ')) {
            if (champ.count(':') == 2 && champ.endsWith(inode))
                return VerrouListe::Tenu;
        }
    }
    return VerrouListe::Libre;
}

int RemplacerVerrouDelaisse(const QString& Chemin, mode_t Mode, EtatVerrouFichier& Etat)
{
    const int dossier = ::open(QFile::encodeName(QFileInfo(Chemin).path()).constData(),
                               O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dossier < 0)
        return -1;
    struct Fermeture
    {
        int fd;
        ~Fermeture() { ::close(fd); }
    } fermeture{dossier};
    const QByteArray nom = QFile::encodeName(QFileInfo(Chemin).fileName());
    // Only a regular file of another user that this one cannot open: what
    // can be opened is locked as it stands, a link or a node goes as such.
    struct stat laisse {};
    if (::fstatat(dossier, nom.constData(), &laisse, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(laisse.st_mode)
        || laisse.st_uid == ::geteuid())
        return -1;
    const int essai = ::openat(dossier, nom.constData(), kOuvertureRegardVerrou);
    if (essai >= 0 || errno != EACCES) {
        if (essai >= 0)
            ::close(essai);
        return -1;
    }
    switch (listeVerrous(laisse.st_ino)) {
    case VerrouListe::Tenu:
        Etat = EtatVerrouFichier::Tenu;
        return -1;
    case VerrouListe::Inconnu:
        return -1;
    case VerrouListe::Libre:
        break;
    }
    // Held before it takes the name: a start that comes meanwhile finds it
    // held, as it would the old one's holder.
    const QByteArray frais = '.' + nom + '-' + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    const int fd = ::openat(dossier, frais.constData(), O_RDWR | O_CREAT | O_EXCL | kOuvertureVerrou, Mode);
    if (fd < 0)
        return -1;
    const auto abandonner = [&] {
        ::unlinkat(dossier, frais.constData(), 0);
        ::close(fd);
        return -1;
    };
    if (priseVerrou(fd, LOCK_EX | LOCK_NB) != 0)
        return abandonner();
    if (::renameat2(dossier, frais.constData(), dossier, nom.constData(), RENAME_EXCHANGE) != 0) {
        // Gone meanwhile: the next attempt makes the lock file anew. A file
        // system that exchanges no names (or a sticky folder) keeps it.
        if (errno == ENOENT)
            Etat = EtatVerrouFichier::Tenu;
        return abandonner();
    }
    // The old file, now under the fresh name, may have been taken between
    // the look and the exchange by a run that found it under its name:
    // given back to it, then, whole and under its name.
    struct stat sorti {};
    const bool memeFichier = ::fstatat(dossier, frais.constData(), &sorti, AT_SYMLINK_NOFOLLOW) == 0
                             && MemeFichier(sorti, laisse);
    if (!memeFichier || listeVerrous(laisse.st_ino) != VerrouListe::Libre) {
        if (::renameat2(dossier, frais.constData(), dossier, nom.constData(), RENAME_EXCHANGE) == 0) {
            Etat = EtatVerrouFichier::Tenu;
            return abandonner();
        }
        // Not given back: the name stays this run's, held, and keeps every
        // later start out until it ends.
        Etat = EtatVerrouFichier::Tenu;
        return -1;
    }
    ::unlinkat(dossier, frais.constData(), 0);
    Etat = EtatVerrouFichier::Pris;
    return fd;
}

void DefinirDeplacementRetrait(DeplacementRetrait Deplacement)
{
    deplacementRetrait = Deplacement ? Deplacement : ::renameat;
}

void DefinirListeVerrous(ListeVerrous Liste)
{
    listeVerrous = Liste ? Liste : VerrouSelonSysteme;
}

void DefinirVerrouillageSysteme(OuvertureVerrou Ouverture, PriseVerrou Prise)
{
    ouvertureVerrou = Ouverture ? Ouverture : OuvrirSysteme;
    priseVerrou = Prise ? Prise : ::flock;
}

} // namespace qv
