#include "platform/fichiertexte.h"

#include "platform/cp1252.h"
#include "platform/dossierouvert.h"
#include "platform/erreursysteme.h"
#include "platform/groupeecritures.h"
#include "platform/temoin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

long EcrireSysteme(int descripteur, const char* octets, unsigned long taille)
{
    return static_cast<long>(::write(descripteur, octets, taille));
}

EcritureDisque ecritureDisque = EcrireSysteme;
SynchronisationDisque synchronisationDisque = ::fsync;
EtapeArbre etapeArbre = nullptr;

// A new name beside the target that no other writer holds.
int CreerProvisoire(const QString& dossier, QString& provisoire)
{
    static const char lettres[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int essai = 0; essai < 100; ++essai) {
        // Named after its workstation and process, so that a recovery
        // elsewhere knows whether its writer may still be at work.
        QString aleatoire;
        for (int i = 0; i < 8; ++i)
            aleatoire += QLatin1Char(lettres[QRandomGenerator::global()->bounded(int(sizeof lettres - 1))]);
        provisoire =
            dossier + QLatin1Char('/') + NomTemporaire(dossier, QStringLiteral("fichier"), aleatoire);
        const int fd = ::open(QFile::encodeName(provisoire).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Every byte, then the sync; false with errno set on the first failure. A
// write that takes fewer bytes than asked without an error is a full disk.
bool EcrireTout(int fd, const QByteArray& contenu)
{
    const char* octets = contenu.constData();
    qsizetype reste = contenu.size();
    while (reste > 0) {
        const long ecrits = ecritureDisque(fd, octets, static_cast<unsigned long>(reste));
        if (ecrits < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (ecrits == 0) {
            errno = ENOSPC;
            return false;
        }
        octets += ecrits;
        reste -= ecrits;
    }
    return synchronisationDisque(fd) == 0;
}

// The mode a new entry (a file or a folder) of a folder gets: the folder's
// for its kind, with the folder's group when the entry has it or may be
// given it (fchown on its descriptor, or lchown on its name without one).
// Left in another group, it gets no group bit.
mode_t AccesNouveau(const struct stat& dossier, const struct stat& entree, bool EstDossier, int descripteur,
                    const QByteArray& chemin)
{
    const unsigned masque = MasqueCreation();
    mode_t mode =
        EstDossier ? ModeDossierNouveau(dossier.st_mode, masque) : ModeFichierNouveau(dossier.st_mode, masque);
    const bool groupe = entree.st_gid == dossier.st_gid
                        || (descripteur >= 0 ? ::fchown(descripteur, uid_t(-1), dossier.st_gid)
                                             : ::lchown(chemin.constData(), uid_t(-1), dossier.st_gid))
                               == 0;
    if (!groupe)
        mode &= ~mode_t(S_IRWXG | S_ISGID);
    return mode;
}

void DonnerAccesNouveau(int descripteur, const struct stat& dossier, bool OuvertAuxRemplacants = false)
{
    struct stat etat {};
    if (::fstat(descripteur, &etat) != 0)
        return;
    mode_t mode = AccesNouveau(dossier, etat, S_ISDIR(etat.st_mode), descripteur, {});
    if (OuvertAuxRemplacants) {
        // The group's bits only with the folder's group, as above.
        mode_t ouvert = ModeOuvertAuxRemplacants(dossier.st_mode, MasqueCreation());
        if (::fstat(descripteur, &etat) != 0 || etat.st_gid != dossier.st_gid)
            ouvert &= ~mode_t(S_IRWXG);
        mode |= ouvert;
    }
    [[maybe_unused]] const int refus = ::fchmod(descripteur, mode);
}

// The mode and group of the file a new one replaces.
bool GarderAcces(int descripteur, const struct stat& ancien)
{
    struct stat etat {};
    if (::fstat(descripteur, &etat) == 0 && etat.st_gid != ancien.st_gid) {
        [[maybe_unused]] const int refus = ::fchown(descripteur, uid_t(-1), ancien.st_gid);
    }
    return ::fchmod(descripteur, ancien.st_mode & 07777) == 0;
}

bool LireEtatDossier(const QString& chemin, struct stat& etat)
{
    return ::stat(QFile::encodeName(QFileInfo(chemin).absolutePath()).constData(), &etat) == 0;
}

// Gives the entry Nom of the open folder Dossier (Chemin, for the test's
// seam) the access of a new one there, then all it holds. It is reached
// through a descriptor opened without following a link, which needs no
// read right (a file of the owner's without its read bit is given its
// access all the same) and stays on what was looked at whatever is
// renamed meanwhile; a folder is then walked from its own descriptor.
void DonnerAccesEntree(int Dossier, const QString& Chemin, const QByteArray& Nom)
{
    struct stat parent {};
    if (::fstat(Dossier, &parent) != 0)
        return;
    const Descripteur entree(::openat(Dossier, Nom.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat etat {};
    if (entree.fd() < 0 || ::fstat(entree.fd(), &etat) != 0)
        return;
    const bool dossier = S_ISDIR(etat.st_mode);
    if (!dossier && !S_ISREG(etat.st_mode))
        return;
    // The group through the descriptor; a group it could not be given
    // leaves it without the group's bits.
    if (etat.st_gid != parent.st_gid
        && ::fchownat(entree.fd(), "", uid_t(-1), parent.st_gid, AT_EMPTY_PATH) == 0)
        ::fstat(entree.fd(), &etat);
    mode_t mode = AccesNouveau(parent, etat, dossier, entree.fd(), {});
    if (!dossier && !(etat.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)))
        mode &= ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH);
    // The system's name of the descriptor leads to what it holds, never
    // to what took its name since.
    const QByteArray parDescripteur = "/proc/self/fd/" + QByteArray::number(entree.fd());
    [[maybe_unused]] const int refus = ::chmod(parDescripteur.constData(), mode);
    if (!dossier)
        return;
    const Descripteur sous = OuvrirSousDossier(Dossier, QFile::decodeName(Nom));
    struct stat ouvert {};
    if (sous.fd() < 0 || ::fstat(sous.fd(), &ouvert) != 0 || ouvert.st_dev != etat.st_dev
        || ouvert.st_ino != etat.st_ino)
        return;
    const QList<EntreeDossier> entrees = ListerDossier(sous.fd());
    if (etapeArbre)
        etapeArbre(Chemin);
    for (const EntreeDossier& e : entrees)
        DonnerAccesEntree(sous.fd(), Chemin + QLatin1Char('/') + e.Nom, QFile::encodeName(e.Nom));
}

} // namespace

namespace {

// The bits of the group a folder gives whatever the umask: all of them
// where the group may add files (the users who share it), else none.
unsigned MasqueGroupe(unsigned ModeDossier, unsigned Masque)
{
    return (ModeDossier & S_IWGRP) ? 0u : Masque;
}

} // namespace

unsigned MasqueCreation()
{
    // Read, not set: setting it, even for a moment, would give its value
    // to what another thread creates meanwhile.
    QFile etat(QStringLiteral("/proc/self/status"));
    if (etat.open(QIODevice::ReadOnly)) {
        for (QByteArray ligne = etat.readLine(); !ligne.isEmpty(); ligne = etat.readLine()) {
            if (!ligne.startsWith("Umask:"))
                continue;
            bool ok = false;
            const unsigned masque = ligne.mid(6).trimmed().toUInt(&ok, 8);
            if (ok)
                return masque & 0777;
        }
    }
    // No such line before Linux 4.7, nor a /proc to read it from: the
    // mask cannot be read then without being set. The most private one
    // is taken instead: the others get nothing, the group only what a
    // shared folder gives it whatever the umask.
    return 077;
}

unsigned ModeFichierNouveau(unsigned ModeDossier, unsigned Masque)
{
    return S_IRUSR | S_IWUSR | (ModeDossier & (S_IRGRP | S_IWGRP) & ~MasqueGroupe(ModeDossier, Masque))
           | (ModeDossier & S_IROTH & ~Masque);
}

unsigned ModeOuvertAuxRemplacants(unsigned ModeDossier, unsigned Masque)
{
    unsigned mode = ModeFichierNouveau(ModeDossier, Masque);
    if (ModeDossier & S_ISVTX)
        return mode;
    if ((ModeDossier & (S_IWGRP | S_IXGRP)) == (S_IWGRP | S_IXGRP))
        mode |= S_IRGRP | S_IWGRP;
    if ((ModeDossier & (S_IWOTH | S_IXOTH)) == (S_IWOTH | S_IXOTH))
        mode |= S_IROTH | S_IWOTH;
    return mode;
}

unsigned ModeDossierNouveau(unsigned ModeParent, unsigned Masque)
{
    return S_IRWXU | (ModeParent & S_ISGID) | (ModeParent & S_IRWXG & ~MasqueGroupe(ModeParent, Masque))
           | (ModeParent & (S_IROTH | S_IXOTH) & ~Masque);
}

void DonnerAccesDossier(int Descripteur, const QString& Dossier)
{
    struct stat dossier {};
    if (::stat(QFile::encodeName(Dossier).constData(), &dossier) == 0)
        DonnerAccesNouveau(Descripteur, dossier);
}

bool DonnerAccesCopie(int Descripteur, const QString& Cible, const QString& Source)
{
    const QByteArray cible = QFile::encodeName(Cible);
    struct stat ancien {};
    if (::lstat(cible.constData(), &ancien) == 0 && S_ISREG(ancien.st_mode))
        return GarderAcces(Descripteur, ancien);
    struct stat dossier {};
    struct stat source {};
    struct stat etat {};
    mode_t mode = S_IRUSR | S_IWUSR;
    if (LireEtatDossier(Cible, dossier) && ::stat(QFile::encodeName(Source).constData(), &source) == 0
        && ::fstat(Descripteur, &etat) == 0) {
        mode = AccesNouveau(dossier, etat, false, Descripteur, {})
               & ModeFichierNouveau(source.st_mode, MasqueCreation()) & ~mode_t(S_IRWXO);
        // Given the copy's folder's group, it may still not be the data's.
        if (::fstat(Descripteur, &etat) != 0 || etat.st_gid != source.st_gid)
            mode &= ~mode_t(S_IRWXG);
    }
    return ::fchmod(Descripteur, mode) == 0;
}

bool CreerDossiersDonnees(const QString& Chemin)
{
    QStringList manquants;
    QString courant = QDir::cleanPath(QFileInfo(Chemin).absoluteFilePath());
    while (!QFileInfo(courant).isDir()) {
        manquants.prepend(courant);
        const QString parent = QFileInfo(courant).path();
        if (parent == courant)
            break;
        courant = parent;
    }
    for (const QString& dossier : std::as_const(manquants)) {
        const QByteArray nom = QFile::encodeName(dossier);
        if (::mkdir(nom.constData(), S_IRWXU) != 0) {
            // Made meanwhile by another writer, whose access it keeps.
            if (errno == EEXIST && QFileInfo(dossier).isDir())
                continue;
            return false;
        }
        struct stat parent {};
        const int fd = ::open(nom.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            if (LireEtatDossier(dossier, parent))
                DonnerAccesNouveau(fd, parent);
            ::close(fd);
        }
    }
    return true;
}

void DonnerAccesArbre(const QString& Chemin)
{
    // Without a final '/', whose path would be the folder itself.
    const QString chemin = QDir::cleanPath(Chemin);
    const QFileInfo info(chemin);
    // The tree's own folder is reached by its path (the caller's), what it
    // holds only from its descriptors.
    const Descripteur parent = OuvrirDossier(info.path());
    if (parent.fd() >= 0)
        DonnerAccesEntree(parent.fd(), chemin, QFile::encodeName(info.fileName()));
}

void DefinirEtapeArbre(EtapeArbre Etape)
{
    etapeArbre = Etape;
}

bool EstFichierTemporaire(const QString& nom)
{
    return nom.startsWith(kPrefixeFichierTemporaire);
}

void DefinirEcritureDisque(EcritureDisque ecriture)
{
    ecritureDisque = ecriture ? ecriture : EcrireSysteme;
}

void DefinirSynchronisationDisque(SynchronisationDisque synchronisation)
{
    synchronisationDisque = synchronisation ? synchronisation : ::fsync;
}

int SynchroniserDisque(int descripteur)
{
    return synchronisationDisque(descripteur);
}

namespace {

bool Remplacer(const QString& chemin, const QByteArray& contenu, QString* erreur, bool OuvertAuxRemplacants,
               const std::function<void(const QString&)>& AvantRenommage)
{
    // A link is followed: its target is the file replaced.
    const QFileInfo info(chemin);
    const QString cible = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    auto echec = [erreur, &cible](int numero) {
        if (erreur)
            *erreur = TexteErreurErrno(numero, cible);
        return false;
    };
    struct stat ancien {};
    const bool existe = ::stat(QFile::encodeName(cible).constData(), &ancien) == 0;
    if (existe && S_ISDIR(ancien.st_mode))
        return echec(EISDIR);
    // A device, a FIFO or a socket is not a file the program saved: the
    // rename would put a regular file in the place of the node.
    if (existe && !S_ISREG(ancien.st_mode)) {
        if (erreur)
            *erreur = kPasFichierOrdinaire;
        return false;
    }

    // Held from before the temporary name until it is gone; a group holds
    // it on until its renames.
    const TTemoinDossier temoin(QFileInfo(cible).path());
    QString provisoire;
    const int fd = CreerProvisoire(QFileInfo(cible).path(), provisoire);
    if (fd < 0) {
        // No file can be made in a folder that is not there: the folder
        // is what is missing (a network mount gone leaves an empty one).
        const int numero = errno;
        struct stat dossier {};
        if (numero == ENOENT && ::stat(QFile::encodeName(QFileInfo(cible).path()).constData(), &dossier) != 0) {
            if (erreur)
                *erreur = kDossierInaccessible;
            return false;
        }
        return echec(numero);
    }
    const QByteArray nomProvisoire = QFile::encodeName(provisoire);
    // The new file keeps the old one's mode and group, as a save in place
    // would; a new one gets its folder's, whatever the umask.
    bool ok = true;
    if (existe) {
        ok = GarderAcces(fd, ancien);
    } else {
        struct stat dossier {};
        if (LireEtatDossier(cible, dossier))
            DonnerAccesNouveau(fd, dossier, OuvertAuxRemplacants);
    }
    ok = ok && EcrireTout(fd, contenu);
    int numero = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        numero = errno;
    }
    if (!ok) {
        ::unlink(nomProvisoire.constData());
        return echec(numero);
    }
    if (TGroupeEcritures* groupe = AvantRenommage ? nullptr : TGroupeEcritures::Actif()) {
        groupe->Differer(provisoire, cible, contenu);
        return true;
    }
    if (AvantRenommage)
        AvantRenommage(provisoire);
    if (!RenommerSurDisque(provisoire, cible, erreur)) {
        ::unlink(nomProvisoire.constData());
        return false;
    }
    return true;
}

} // namespace

bool RemplacerFichier(const QString& chemin, const QByteArray& contenu, QString* erreur)
{
    return Remplacer(chemin, contenu, erreur, false, {});
}

bool RemplacerFichierOuvert(const QString& chemin, const QByteArray& contenu,
                            const std::function<void(const QString&)>& AvantRenommage, QString* erreur)
{
    return Remplacer(chemin, contenu, erreur, true, AvantRenommage ? AvantRenommage : [](const QString&) {});
}

namespace {

// Lieu is what a failure to open is judged on: the path opened, or the
// open folder it was opened from.
template <class Lieu>
bool LireOuvert(int fd, const Lieu& lieu, QByteArray& contenu, QString* erreur, qint64 TailleMax,
                AuDelaTaille AuDela)
{
    const auto echec = [erreur](const QString& texte) {
        if (erreur)
            *erreur = texte;
        return false;
    };
    if (fd < 0)
        return echec(lieu(errno));
    struct Fermeture
    {
        int fd;
        ~Fermeture() { ::close(fd); }
    } fermeture{fd};
    struct stat etat {};
    if (::fstat(fd, &etat) != 0)
        return echec(TexteErreurErrnoSur(errno, fd));
    if (!S_ISREG(etat.st_mode))
        return echec(kPasFichierOrdinaire);
    if (etat.st_size > TailleMax && AuDela == AuDelaTaille::Refuser)
        return echec(kFichierTropVolumineux);
    // The size stated is only a hint (a file may grow while it is read): the
    // bound holds on what is read. One byte more than the bound tells a file
    // that passes it.
    const qint64 limite = AuDela == AuDelaTaille::Refuser ? TailleMax + 1 : TailleMax;
    QByteArray lu;
    lu.resize(static_cast<qsizetype>(std::min<qint64>(std::max<qint64>(etat.st_size, 0), limite)));
    qint64 total = 0;
    for (;;) {
        if (total == lu.size()) {
            if (total >= limite)
                break;
            lu.resize(static_cast<qsizetype>(std::min<qint64>(limite, std::max<qint64>(total * 2, 4096))));
        }
        const ssize_t n = ::read(fd, lu.data() + total, static_cast<size_t>(lu.size() - total));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return echec(TexteErreurErrnoSur(errno, fd));
        }
        if (n == 0)
            break;
        total += n;
    }
    if (total > TailleMax)
        return echec(kFichierTropVolumineux);
    lu.truncate(static_cast<qsizetype>(total));
    contenu = std::move(lu);
    return true;
}

} // namespace

bool LireFichierOctets(const QString& chemin, QByteArray& contenu, QString* erreur, qint64 TailleMax,
                       AuDelaTaille AuDela)
{
    return LireOuvert(
        ::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC),
        [&chemin](int numero) { return TexteErreurErrno(numero, chemin); }, contenu, erreur, TailleMax, AuDela);
}

bool LireFichierOctetsDans(int Dossier, const QString& Nom, QByteArray& contenu, QString* erreur,
                           qint64 TailleMax)
{
    return LireOuvert(
        ::openat(Dossier, QFile::encodeName(Nom).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC),
        [Dossier](int numero) { return TexteErreurErrnoSur(numero, Dossier); }, contenu, erreur, TailleMax,
        AuDelaTaille::Refuser);
}

int OuvrirFichierEnPlace(const QString& chemin, int drapeaux, QString* erreur)
{
    const auto echec = [erreur](const QString& texte) {
        if (erreur)
            *erreur = texte;
        return -1;
    };
    const QByteArray nom = QFile::encodeName(chemin);
    // Told apart before the opening: a FIFO without a reader refuses a
    // non-blocking opening with a cause that would not say why.
    struct stat avant {};
    if (::stat(nom.constData(), &avant) == 0 && !S_ISREG(avant.st_mode))
        return echec(S_ISDIR(avant.st_mode) ? TexteErreurErrno(EISDIR) : kPasFichierOrdinaire);
    const int ouverture = O_WRONLY | O_NONBLOCK | O_CLOEXEC | (drapeaux & ~O_CREAT);
    int fd = ::open(nom.constData(), ouverture);
    // A missing file is created only where nothing stands: an exclusive
    // creation never goes through a link, so a link that leads nowhere
    // makes nothing outside. Another writer may create it meanwhile.
    if (fd < 0 && errno == ENOENT && (drapeaux & O_CREAT)) {
        fd = ::open(nom.constData(), ouverture | O_CREAT | O_EXCL, 0666);
        if (fd >= 0)
            DonnerAccesDossier(fd, QFileInfo(chemin).absolutePath());
        if (fd < 0 && errno == EEXIST) {
            fd = ::open(nom.constData(), ouverture);
            if (fd < 0 && errno == ENOENT)
                return echec(kPasFichierOrdinaire);
        }
    }
    if (fd < 0)
        return echec(TexteErreurErrno(errno, chemin));
    // What was opened is judged, not what the name held a moment before.
    struct stat etat {};
    const bool lu = ::fstat(fd, &etat) == 0;
    if (!lu || !S_ISREG(etat.st_mode)) {
        const int numero = errno;
        const QString texte = lu ? kPasFichierOrdinaire : TexteErreurErrnoSur(numero, fd);
        ::close(fd);
        return echec(texte);
    }
    const int options = ::fcntl(fd, F_GETFL);
    if (options < 0 || ::fcntl(fd, F_SETFL, options & ~O_NONBLOCK) != 0) {
        const int numero = errno;
        ::close(fd);
        return echec(TexteErreurErrno(numero, chemin));
    }
    return fd;
}

bool AjouterAuFichier(const QString& chemin, const QByteArray& octets, QString* erreur)
{
    const int fd = OuvrirFichierEnPlace(chemin, O_APPEND | O_CREAT, erreur);
    if (fd < 0)
        return false;
    ssize_t ecrits;
    do
        ecrits = ::write(fd, octets.constData(), static_cast<size_t>(octets.size()));
    while (ecrits < 0 && errno == EINTR);
    int numero = ecrits < 0 ? errno : ecrits < octets.size() ? ENOSPC : 0;
    if (::close(fd) != 0 && numero == 0)
        numero = errno;
    if (numero == 0)
        return true;
    if (erreur)
        *erreur = TexteErreurErrno(numero, chemin);
    return false;
}

QStringList DecouperLignes(const QByteArray& contenu)
{
    QStringList lignes;
    lignes.reserve(contenu.count('\n') + 1);
    qsizetype debut = 0;
    const qsizetype n = contenu.size();
    while (debut < n) {
        qsizetype fin = contenu.indexOf('\n', debut);
        if (fin < 0)
            fin = n;
        qsizetype finTexte = fin;
        if (finTexte > debut && contenu[finTexte - 1] == '\r')
            --finTexte;
        lignes.append(DepuisCp1252(QByteArrayView(contenu.constData() + debut, finTexte - debut)));
        debut = fin + 1;
    }
    return lignes;
}

QByteArray JoindreLignes(const QStringList& lignes)
{
    QByteArray resultat;
    qsizetype taille = 0;
    for (const QString& ligne : lignes)
        taille += ligne.size() + 2;
    resultat.reserve(taille);
    for (const QString& ligne : lignes) {
        resultat += VersCp1252(ligne);
        resultat += "\r\n";
    }
    return resultat;
}

bool LireLignesTexte(const QString& chemin, QStringList& lignes, QString* erreur, qint64 TailleMax)
{
    QByteArray contenu;
    if (!LireFichierOctets(chemin, contenu, erreur, TailleMax))
        return false;
    lignes = DecouperLignes(contenu);
    return true;
}

bool EcrireLignesTexte(const QString& chemin, const QStringList& lignes, QString* erreur)
{
    return RemplacerFichier(chemin, JoindreLignes(lignes), erreur);
}

} // namespace qv
