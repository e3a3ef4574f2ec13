#include "platform/groupeecritures.h"

#include "platform/curseurattente.h"
#include "platform/dossierouvert.h"
#include "platform/erreursysteme.h"
#include "platform/fichiertexte.h"
#include "platform/nomstemporaires.h"
#include "platform/temoin.h"
#include "platform/verroufichier.h"
#include "platform/verroutableau.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/syscall.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif
#ifndef RENAME_EXCHANGE
#define RENAME_EXCHANGE (1 << 1)
#endif
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

TGroupeEcritures* groupeActif = nullptr;

// The line of a marker between its renames and what their files were when
// it was written. A marker without it comes from an earlier version.
const QByteArray kLigneEtats("=etats");
// The line after those states, before the digest of each file's content.
// A marker of the previous version ends with its states.
const QByteArray kLigneEmpreintes("=empreintes");
// The line after the digests by which a marker says its version: this one's
// writer takes a rename made for it as its own (known by its temporary file
// consumed and no record against it below). A marker with digests but
// without it comes from a version whose writer does not.
const QByteArray kLigneVersion("=version ");
// What a finisher records at the end of a group's markers, a line each, the
// rename's rank after it: a target seen changed since the marker (the group
// is then never finished), and a temporary file removed without its rename
// (the group dropped). A writer whose temporary file is gone takes its
// rename as made unless one of these names it.
const QByteArray kLigneChange("=change ");
const QByteArray kLigneOte("=ote ");
// And around each rename it makes, before it takes the temporary file (with
// the name it takes it under) and once the file is in place: a writer that
// finds its file gone meanwhile waits for the end of that rename (its file
// in place, or back under its name) rather than take it as made, and a
// finisher killed holding the file leaves it where the writer and the next
// opening find it. Earlier readers of this version pass these lines over.
const QByteArray kLignePrise("=prise ");
const QByteArray kLigneFait("=fait ");

// Whether Valider records the digests (the benchmark and the tests of
// earlier markers write them without).
bool empreintesEcrites = true;

// A marker's name with the word Avant that starts what follows its
// workstation and process replaced by Apres; the name as it is otherwise.
QString ChangerMot(const QString& nom, const QString& Avant, const QString& Apres)
{
    const std::optional<Auteur> auteur = LireAuteur(nom);
    if (!auteur || !auteur->suite.startsWith(Avant + QLatin1Char('-')))
        return nom;
    return nom.left(nom.size() - auteur->suite.size()) + Apres + auteur->suite.mid(Avant.size());
}

// The name a group's markers take once it is stopped (a change seen, or
// its files dropped): what an earlier version takes for a leftover of its
// writer's run, never for a marker, so that none of them, which know no
// record, finishes the group over that change.
QString NomMarqueurArrete(const QString& nom)
{
    return ChangerMot(nom, kMotMarqueur, kMotMarqueurArrete);
}

QString NomMarqueurEnCours(const QString& nom)
{
    return ChangerMot(nom, kMotMarqueurArrete, kMotMarqueur);
}

bool EstMarqueurArrete(const QString& nom)
{
    const std::optional<Auteur> auteur = LireAuteur(nom);
    return auteur && auteur->suite.startsWith(kMotMarqueurArrete + QLatin1Char('-'));
}

bool EstMarqueur(const QString& nom)
{
    if (nom == kNomMarqueurRenommages)
        return true;
    const std::optional<Auteur> auteur = LireAuteur(nom);
    return auteur && (auteur->suite.startsWith(kMotMarqueur) || EstMarqueurArrete(nom));
}

// A name of this workstation.
bool DeCePoste(const QString& nom)
{
    const std::optional<Auteur> auteur = LireAuteur(nom);
    return auteur && auteur->poste.compare(PosteEncode(), Qt::CaseInsensitive) == 0;
}

QString Aleatoire()
{
    return QString::number(QRandomGenerator::global()->generate64(), 36);
}

// A rename is on the disk only once its folder is.
void SynchroniserDossier(const QString& dossier)
{
    const Descripteur d = OuvrirDossier(dossier);
    if (d.fd() >= 0)
        SynchroniserDisque(d.fd());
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

// What a file was when a marker was written: enough to tell it from any
// file that took its place since (a save writes a new file, with its own
// time to the nanosecond and often its own size). The file number is kept
// in the marker but not compared: a key plugged in again, or a share each
// workstation numbers itself, gives the same file another number, and a
// group taken for changed would be dropped half renamed.
struct Etat
{
    bool existe = false;
    qint64 taille = 0;
    qint64 secondes = 0;
    qint64 nanosecondes = 0;
    quint64 numero = 0;
    friend bool operator==(const Etat& a, const Etat& b)
    {
        return a.existe == b.existe && a.taille == b.taille && a.secondes == b.secondes
               && a.nanosecondes == b.nanosecondes;
    }
};

// A seam for the tests: the system's statx, for a view that cannot be made
// to answer fresh.
std::function<int(int, unsigned, struct statx*)> etatFraisEssai;

// What the file system itself says of an open file, not what a view keeps
// of it: AT_STATX_FORCE_SYNC makes a FUSE or NFS view ask its server (the
// kernel keeps a FUSE file's attributes, its size among them, a second by
// default, and reads stop at that size). False where that cannot be asked.
bool EtatFrais(int fd, Etat& etat)
{
    struct statx x {};
    const unsigned masque = STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_INO;
    const int retour = etatFraisEssai ? etatFraisEssai(fd, masque, &x)
                                      : ::statx(fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, masque, &x);
    if (retour != 0 || (x.stx_mask & (STATX_SIZE | STATX_MTIME)) != (STATX_SIZE | STATX_MTIME))
        return false;
    etat = Etat{true, qint64(x.stx_size), qint64(x.stx_mtime.tv_sec), qint64(x.stx_mtime.tv_nsec), x.stx_ino};
    return true;
}

// A file of an open folder as a recovery reads it, fresh: opened (its link
// not followed, a FIFO never waited on), its state asked of the file system
// (EtatFrais), then read whole, and the bytes read must be the size stated.
// A recovery concludes nothing, and records nothing, from a read a view's
// cache may have answered: such a read is Inconnu, as a passing error is.
struct Lu
{
    enum class Genre {
        Absent,  // no such name
        Autre,   // a link, or anything but a plain file
        Inconnu, // the system could not say now, or not fresh
        Present
    };
    Genre genre = Genre::Inconnu;
    Etat etat;
    QByteArray empreinte; // the SHA-256 of its content
    bool Present() const { return genre == Genre::Present; }
};

Lu LireFrais(int dossier, const QByteArray& nom)
{
    Lu lu;
    const int fd = ::openat(dossier, nom.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        lu.genre = errno == ENOENT ? Lu::Genre::Absent : errno == ELOOP ? Lu::Genre::Autre : Lu::Genre::Inconnu;
        return lu;
    }
    const Descripteur fichier(fd);
    struct stat type;
    if (::fstat(fd, &type) != 0)
        return lu;
    if (!S_ISREG(type.st_mode)) {
        lu.genre = Lu::Genre::Autre;
        return lu;
    }
    if (!EtatFrais(fd, lu.etat))
        return lu;
    QCryptographicHash hachage(QCryptographicHash::Sha256);
    QByteArray tampon(1 << 16, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const ssize_t lus = ::read(fd, tampon.data(), size_t(tampon.size()));
        if (lus < 0 && errno == EINTR)
            continue;
        if (lus < 0)
            return lu;
        if (lus == 0)
            break;
        hachage.addData(QByteArrayView(tampon.constData(), lus));
        total += lus;
    }
    // Fewer bytes than stated, or more: the view read a size it kept, or
    // the file changed as it was read. Either way nothing is known.
    if (total != lu.etat.taille)
        return lu;
    lu.empreinte = hachage.result();
    lu.genre = Lu::Genre::Present;
    return lu;
}

QByteArray EcrireEtat(const Etat& etat)
{
    if (!etat.existe)
        return QByteArrayLiteral("-");
    return QByteArray::number(etat.taille) + ' ' + QByteArray::number(etat.secondes) + ' '
           + QByteArray::number(etat.nanosecondes) + ' ' + QByteArray::number(etat.numero);
}

// A state as EcrireEtat writes it, from Parties[Debut]; Debut moves past it.
std::optional<Etat> LireEtat(const QList<QByteArray>& parties, qsizetype& debut)
{
    if (debut < parties.size() && parties[debut] == "-") {
        ++debut;
        return Etat{};
    }
    if (debut + 4 > parties.size())
        return std::nullopt;
    bool ok[4] = {};
    Etat etat{true, parties[debut].toLongLong(&ok[0]), parties[debut + 1].toLongLong(&ok[1]),
              parties[debut + 2].toLongLong(&ok[2]), parties[debut + 3].toULongLong(&ok[3])};
    debut += 4;
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3])
        return std::nullopt;
    return etat;
}

// The SHA-256 of a file's content, as the markers write it.
QByteArray Empreinte(const QByteArray& Contenu)
{
    return QCryptographicHash::hash(Contenu, QCryptographicHash::Sha256);
}

// A digest as a marker line holds it: hexadecimal, or "-" for none.
QByteArray EcrireEmpreinte(const QByteArray& empreinte)
{
    return empreinte.isEmpty() ? QByteArrayLiteral("-") : empreinte.toHex();
}

// A digest as EcrireEmpreinte writes it ("-" gives an empty one), or nothing.
std::optional<QByteArray> LireEmpreinte(const QByteArray& texte)
{
    if (texte == "-")
        return QByteArray();
    constexpr qsizetype kTailleHexa = 64;
    if (texte.size() != kTailleHexa)
        return std::nullopt;
    for (const char c : texte)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return std::nullopt;
    return QByteArray::fromHex(texte);
}

// One rename a marker lists: relative paths for a file of the marker's own
// folder or a folder below it, which that marker renames; whole paths for a
// file of another folder, which only that folder's own marker of the group
// renames. The states are those of the marker's writing (none from an
// earlier version), and so are the digests of the files' contents (none
// from the previous version; none either for a target that was not there,
// or could not be read).
struct Renommage
{
    QString provisoire;
    QString cible;
    bool propre = false;
    Etat etatProvisoire;
    Etat etatCible;
    QByteArray empreinteProvisoire;
    QByteArray empreinteCible;
};

struct ContenuMarqueur
{
    QList<Renommage> renommages;
    bool etats = false;
    bool empreintes = false;
    // The version the marker says (kLigneVersion), 0 for an earlier one.
    int version = 0;
    // The ranks of the renames its finishers recorded: a target seen
    // changed, a temporary file removed without its rename.
    QSet<qsizetype> changes;
    QSet<qsizetype> otes;
    // The renames its finishers began (kLignePrise), with the name each
    // took the group's file under, and of those the ones they ended with
    // the file in place (kLigneFait).
    QMultiHash<qsizetype, QByteArray> prises;
    QSet<qsizetype> faits;
    // This version's rule: its writer takes a rename made for it as its own.
    bool Actuel() const { return empreintes && version >= kVersionMarqueur; }
};

// The rank a record line gives after its word, or nothing.
std::optional<qsizetype> LireRang(const QByteArray& ligne, const QByteArray& mot, qsizetype renommages)
{
    if (!ligne.startsWith(mot))
        return std::nullopt;
    const QByteArray texte = ligne.mid(mot.size());
    bool ok = false;
    const qsizetype rang = texte.toLongLong(&ok);
    if (!ok || rang < 0 || rang >= renommages || QByteArray::number(rang) != texte)
        return std::nullopt;
    return rang;
}

// A "=prise" record: the rank, then the name a finisher took the file
// under, one of the program's temporary names of that folder; or nothing.
std::optional<std::pair<qsizetype, QByteArray>> LirePrise(const QByteArray& ligne, qsizetype renommages)
{
    if (!ligne.startsWith(kLignePrise))
        return std::nullopt;
    const qsizetype blanc = ligne.indexOf(' ', kLignePrise.size());
    if (blanc < 0)
        return std::nullopt;
    const std::optional<qsizetype> rang = LireRang(ligne.left(blanc), kLignePrise, renommages);
    const QByteArray nom = ligne.mid(blanc + 1);
    if (!rang || nom.size() > NAME_MAX || nom.contains('/') || !EstFichierTemporaire(QFile::decodeName(nom)))
        return std::nullopt;
    return std::pair(*rang, nom);
}

// Two lines of a marker as a rename of one of the program's temporary
// files over another file of the same folder, or nothing.
std::optional<Renommage> LireRenommage(const QByteArray& ligneProvisoire, const QByteArray& ligneCible)
{
    const QString provisoire = QString::fromUtf8(ligneProvisoire);
    const QString cible = QString::fromUtf8(ligneCible);
    if (provisoire.toUtf8() != ligneProvisoire || cible.toUtf8() != ligneCible)
        return std::nullopt;
    const bool absolus = provisoire.startsWith(QLatin1Char('/')) && cible.startsWith(QLatin1Char('/'));
    const qsizetype debut = absolus ? 1 : 0;
    if (!EstRelatifSur(provisoire.mid(debut)) || !EstRelatifSur(cible.mid(debut)))
        return std::nullopt;
    const qsizetype barreProvisoire = provisoire.lastIndexOf(QLatin1Char('/'));
    const qsizetype barreCible = cible.lastIndexOf(QLatin1Char('/'));
    if (provisoire.left(barreProvisoire + 1) != cible.left(barreCible + 1)
        || !EstFichierTemporaire(provisoire.mid(barreProvisoire + 1))
        || EstFichierTemporaire(cible.mid(barreCible + 1)))
        return std::nullopt;
    Renommage renommage;
    renommage.provisoire = provisoire;
    renommage.cible = cible;
    renommage.propre = !absolus;
    return renommage;
}

// A marker's renames, or nothing when one of its lines is not one the
// program writes: such a marker is refused whole.
std::optional<ContenuMarqueur> LireMarqueur(const QByteArray& octets)
{
    QList<QByteArray> lignes = octets.split('\n');
    if (!lignes.last().isEmpty())
        return std::nullopt;
    lignes.removeLast();
    ContenuMarqueur contenu;
    qsizetype i = 0;
    for (; i < lignes.size() && lignes[i] != kLigneEtats; i += 2) {
        // No group of the program renames more: a longer marker is no save.
        if (i + 1 >= lignes.size() || contenu.renommages.size() == kRenommagesMaxGroupe)
            return std::nullopt;
        std::optional<Renommage> renommage = LireRenommage(lignes[i], lignes[i + 1]);
        if (!renommage)
            return std::nullopt;
        contenu.renommages.append(*renommage);
    }
    if (i == lignes.size())
        return contenu;
    contenu.etats = true;
    if (lignes.size() - i - 1 < contenu.renommages.size())
        return std::nullopt;
    for (Renommage& renommage : contenu.renommages) {
        const QList<QByteArray> parties = lignes[++i].split(' ');
        qsizetype debut = 0;
        const std::optional<Etat> provisoire = LireEtat(parties, debut);
        const std::optional<Etat> cible = LireEtat(parties, debut);
        if (!provisoire || !provisoire->existe || !cible || debut != parties.size())
            return std::nullopt;
        renommage.etatProvisoire = *provisoire;
        renommage.etatCible = *cible;
    }
    if (++i < lignes.size() && lignes[i] == kLigneEmpreintes) {
        if (lignes.size() - i - 1 < contenu.renommages.size())
            return std::nullopt;
        for (Renommage& renommage : contenu.renommages) {
            const QList<QByteArray> parties = lignes[++i].split(' ');
            const std::optional<QByteArray> provisoire = LireEmpreinte(parties.value(0));
            const std::optional<QByteArray> cible = LireEmpreinte(parties.value(1));
            // Every temporary file has its digest; a target has one only
            // where its state says it was there.
            if (parties.size() != 2 || !provisoire || provisoire->isEmpty() || !cible
                || (!cible->isEmpty() && !renommage.etatCible.existe))
                return std::nullopt;
            renommage.empreinteProvisoire = *provisoire;
            renommage.empreinteCible = *cible;
        }
        contenu.empreintes = true;
        ++i;
    }
    // What a later version adds after them, in sections of its own, is left
    // to it.
    if (i < lignes.size() && !lignes[i].startsWith('='))
        return std::nullopt;
    if (!contenu.empreintes || i == lignes.size() || !lignes[i].startsWith(kLigneVersion))
        return contenu;
    const QByteArray version = lignes[i].mid(kLigneVersion.size());
    bool ok = false;
    contenu.version = version.toInt(&ok);
    if (!ok || contenu.version < 1 || QByteArray::number(contenu.version) != version)
        return std::nullopt;
    for (++i; i < lignes.size(); ++i) {
        if (const std::optional<qsizetype> rang = LireRang(lignes[i], kLigneChange, contenu.renommages.size()))
            contenu.changes.insert(*rang);
        else if (const std::optional<qsizetype> rang = LireRang(lignes[i], kLigneOte, contenu.renommages.size()))
            contenu.otes.insert(*rang);
        else if (const auto prise = LirePrise(lignes[i], contenu.renommages.size()))
            contenu.prises.insert(prise->first, prise->second);
        else if (const std::optional<qsizetype> rang = LireRang(lignes[i], kLigneFait, contenu.renommages.size()))
            contenu.faits.insert(*rang);
    }
    return contenu;
}

// What a marker's reading came to.
enum class LectureMarqueur { Lue, TropLongue, Illisible };

// The bytes of an open marker from its start to its end, not to a size a
// view keeps (reads through a FUSE view stop at the size it holds): its
// state is first asked fresh (EtatFrais), so the view learns the size
// finishers made it since. A marker of more bytes than the largest group
// writes, told by that size before any byte is read, or by what is read,
// is no save.
LectureMarqueur LireMarqueurJusquAuBout(int fd, QByteArray& octets, bool EtatRequis = true)
{
    Etat etat;
    if (!EtatFrais(fd, etat)) {
        if (EtatRequis)
            return LectureMarqueur::Illisible;
    } else if (etat.taille > kTailleMaxMarqueur) {
        return LectureMarqueur::TropLongue;
    }
    octets.clear();
    char tampon[8192];
    for (off_t position = 0;;) {
        const ssize_t lus = ::pread(fd, tampon, sizeof tampon, position);
        if (lus < 0 && errno == EINTR)
            continue;
        if (lus < 0)
            return LectureMarqueur::Illisible;
        if (lus == 0)
            return LectureMarqueur::Lue;
        octets.append(tampon, lus);
        position += lus;
        if (octets.size() > kTailleMaxMarqueur)
            return LectureMarqueur::TropLongue;
    }
}

// The marker Nom of an open folder, read fresh (LireMarqueurJusquAuBout).
// Nothing for a refused marker, and nothing either, with Illisible set, for
// one that cannot be read now.
std::optional<ContenuMarqueur> LireMarqueurDans(int dossier, const QString& nom, bool* Illisible = nullptr)
{
    const auto illisible = [Illisible]() -> std::optional<ContenuMarqueur> {
        if (Illisible)
            *Illisible = true;
        return std::nullopt;
    };
    const int fd = ::openat(dossier, QFile::encodeName(nom).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return illisible();
    const Descripteur marqueur(fd);
    struct stat type;
    if (::fstat(fd, &type) != 0 || !S_ISREG(type.st_mode))
        return illisible();
    QByteArray octets;
    switch (LireMarqueurJusquAuBout(fd, octets)) {
    case LectureMarqueur::Illisible:
        return illisible();
    case LectureMarqueur::TropLongue:
        return std::nullopt;
    case LectureMarqueur::Lue:
        break;
    }
    return LireMarqueur(octets);
}

// A folder's descriptor as the renames made in it share it: one of the
// recovery's own, or the walk's, which the walk closes.
class DossierPartage
{
public:
    DossierPartage() = default;
    explicit DossierPartage(int Emprunte) : fd_(Emprunte) {}
    explicit DossierPartage(std::shared_ptr<const Descripteur> Propre)
        : propre_(std::move(Propre)), fd_(propre_->fd())
    {
    }
    int fd() const { return fd_; }

private:
    std::shared_ptr<const Descripteur> propre_;
    int fd_ = -1;
};

// A rename as it is made: in a folder reached from the folder of the
// marker that lists it as its own, no link followed on the way.
struct Operation
{
    Renommage renommage;
    QByteArray provisoire; // names in the folder
    QByteArray cible;
    DossierPartage dossier;
    // The folder could not be opened for a passing reason (no descriptor
    // left, an input error), not for a link or a folder gone.
    bool dossierPassager = false;
    // Its path, as the tests' seam names the target.
    QString chemin;
};

// The folders one recovery renames in, each opened once however many of
// its renames a group lists: from the walk's descriptor when they are the
// folder walked or below it, else from their marker's folder's path, and
// never through a link below where they start.
class DossiersDuGroupe
{
public:
    DossiersDuGroupe(const QString& Dossier, int DossierOuvert) : dossier_(Dossier), ouvert_(DossierOuvert) {}

    // The folder of Chemin, a relative path below the marker's folder
    // DossierMarqueur; no descriptor when it cannot be reached, with
    // Passager set for a passing reason.
    DossierPartage Ouvrir(const QString& DossierMarqueur, const QString& Chemin, bool& Passager)
    {
        const qsizetype barre = Chemin.lastIndexOf(QLatin1Char('/'));
        const QString cle = DossierMarqueur + QChar(0) + Chemin.left(std::max<qsizetype>(barre, 0));
        if (const auto it = ouverts_.find(cle); it != ouverts_.end()) {
            Passager = it->second.passager;
            return it->second.dossier;
        }
        Ouvert ouvert;
        // A marker's folder below the one walked is reached from it too.
        QString depuis = Chemin.left(std::max<qsizetype>(barre, 0));
        const bool dessous =
            ouvert_ >= 0 && (DossierMarqueur + QLatin1Char('/')).startsWith(dossier_ + QLatin1Char('/'));
        if (dessous)
            depuis = DossierMarqueur.mid(dossier_.size()) + QLatin1Char('/') + depuis;
        Descripteur courant = dessous ? Descripteur() : OuvrirDossier(DossierMarqueur);
        int fd = dessous ? ouvert_ : courant.fd();
        for (const QString& partie : depuis.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            if (fd < 0)
                break;
            courant = OuvrirSousDossier(fd, partie);
            fd = courant.fd();
        }
        if (fd < 0)
            ouvert.passager = errno != ENOENT && errno != ENOTDIR && errno != ELOOP;
        else if (courant.fd() >= 0)
            ouvert.dossier = DossierPartage(std::make_shared<const Descripteur>(std::move(courant)));
        else
            ouvert.dossier = DossierPartage(fd);
        Passager = ouvert.passager;
        return ouverts_.emplace(cle, ouvert).first->second.dossier;
    }

private:
    struct Ouvert
    {
        DossierPartage dossier;
        bool passager = false;
    };
    QString dossier_;
    int ouvert_;
    std::map<QString, Ouvert> ouverts_;
};

Operation PreparerOperation(DossiersDuGroupe& dossiers, const QString& dossierMarqueur, const Renommage& propre,
                            const Renommage& ecrit)
{
    Operation operation{ecrit, {}, {}, {}, false, {}};
    operation.dossier = dossiers.Ouvrir(dossierMarqueur, propre.cible, operation.dossierPassager);
    operation.provisoire = QFile::encodeName(propre.provisoire.section(QLatin1Char('/'), -1));
    operation.cible = QFile::encodeName(propre.cible.section(QLatin1Char('/'), -1));
    operation.chemin = QFileInfo(QDir(dossierMarqueur).filePath(propre.cible)).path();
    return operation;
}

// The markers of one group in the folders its renames reach: the folder of
// a file or one above it, each folder's read once, its renames found by
// their whole paths. A group's markers share one name, or the name a
// stopped group's take (NomMarqueurArrete).
class MarqueursDuGroupe
{
public:
    explicit MarqueursDuGroupe(const QString& Nom)
        : enCours_(NomMarqueurEnCours(Nom)), arrete_(NomMarqueurArrete(enCours_))
    {
    }

    // The folder whose marker lists as its own the rename Ecrit (whole
    // paths) and that rename as it lists it, or nothing.
    std::optional<QPair<QString, Renommage>> Proprietaire(const Renommage& Ecrit)
    {
        for (QDir d(QFileInfo(Ecrit.cible).path());;) {
            const QString dossier = d.absolutePath();
            const QHash<QPair<QString, QString>, Renommage>& propres = Lus(dossier);
            if (const auto it = propres.constFind(qMakePair(Ecrit.provisoire, Ecrit.cible)); it != propres.cend())
                return qMakePair(dossier, *it);
            if (!d.cdUp())
                return std::nullopt;
        }
    }
    // The folders where a marker of the group was found, and its name there.
    QList<QPair<QString, QString>> Trouves() const { return trouves_; }
    // A marker there that could not be read: the group may still be whole.
    bool Illisible() const { return illisible_; }
    // One of them stopped: by its name, or by a change recorded in it.
    bool Arrete() const { return arreteVu_; }
    // Their names once the group was stopped.
    void Renommer(const QList<QPair<QString, QString>>& Trouves)
    {
        trouves_ = Trouves;
        arreteVu_ = true;
    }
    // The marker Nom of Dossier as already read (nothing: refused whole).
    const QHash<QPair<QString, QString>, Renommage>& Noter(const QString& Dossier, const QString& Nom,
                                                          const std::optional<ContenuMarqueur>& Contenu)
    {
        QHash<QPair<QString, QString>, Renommage> propres;
        if (Contenu) {
            const QDir dossier(Dossier);
            for (const Renommage& renommage : Contenu->renommages)
                if (renommage.propre)
                    propres.insert(qMakePair(dossier.filePath(renommage.provisoire), dossier.filePath(renommage.cible)),
                                   renommage);
            trouves_.append(qMakePair(Dossier, Nom));
            arreteVu_ = arreteVu_ || EstMarqueurArrete(Nom)
                        || (Contenu->Actuel() && (!Contenu->changes.isEmpty() || !Contenu->otes.isEmpty()));
        }
        return *lus_.insert(Dossier, propres);
    }

private:
    const QHash<QPair<QString, QString>, Renommage>& Lus(const QString& Dossier)
    {
        auto it = lus_.find(Dossier);
        if (it != lus_.end())
            return *it;
        const Descripteur dossier = OuvrirDossier(Dossier);
        QString nom = enCours_;
        std::optional<EntreeDossier> entree = dossier.fd() >= 0 ? LireEntree(dossier.fd(), nom) : std::nullopt;
        if (!entree && dossier.fd() >= 0) {
            nom = arrete_;
            entree = LireEntree(dossier.fd(), nom);
        }
        if (!entree || entree->Lien)
            return Noter(Dossier, nom, std::nullopt);
        bool illisible = !entree->Fichier;
        const std::optional<ContenuMarqueur> contenu =
            illisible ? std::nullopt : LireMarqueurDans(dossier.fd(), nom, &illisible);
        illisible_ = illisible_ || illisible;
        return Noter(Dossier, nom, contenu);
    }

    QString enCours_;
    QString arrete_;
    QMap<QString, QHash<QPair<QString, QString>, Renommage>> lus_;
    QList<QPair<QString, QString>> trouves_;
    bool illisible_ = false;
    bool arreteVu_ = false;
};

// A marker that stays keeps itself and the temporary files it names.
void GarderNommes(const QString& marqueur, const ContenuMarqueur& contenu, TRestesGardes& gardes)
{
    const QDir dossier = QFileInfo(marqueur).absoluteDir();
    gardes.GarderFichier(marqueur);
    for (const Renommage& renommage : contenu.renommages)
        gardes.GarderFichier(renommage.propre ? dossier.filePath(renommage.provisoire) : renommage.provisoire);
}

// Whether a file read fresh (there or not) holds what a
// marker recorded of a file (the state Attendu and, from this version on,
// the digest Empreinte): judged by content, as a copy, a restore or a
// coarse clock changes the times of files whose content it keeps, and may
// give a newer save the same time. Without a digest, the state alone
// decides, as it did.
bool CommeEnregistre(const Lu& Present, const Etat& Attendu, const QByteArray& Empreinte)
{
    if (Present.genre == Lu::Genre::Autre)
        return false;
    if (!Present.Present() || !Attendu.existe)
        return Present.Present() == Attendu.existe;
    if (Empreinte.isEmpty())
        return Present.etat == Attendu;
    return Present.etat.taille == Attendu.taille && Present.empreinte == Empreinte;
}

void Retirer(const QString& chemin)
{
    if (QFile::remove(chemin))
        SynchroniserDossier(QFileInfo(chemin).path());
}

void RetirerDuDossier(int dossier, const QString& nom)
{
    if (::unlinkat(dossier, QFile::encodeName(nom).constData(), 0) == 0)
        SynchroniserDisque(dossier);
}

// What a refused write to a folder says: no right, or a read-only mount.
bool EstRefusEcriture(int numero)
{
    return numero == EACCES || numero == EPERM || numero == EROFS;
}

// A folder the program may not write in: no write bit, which root ignores
// but the program holds to, as it does for the in-use marks; or one the
// system refuses (a read-only mount, another owner's folder).
bool DossierEnLectureSeule(int dossier)
{
    struct stat etat;
    if (::fstat(dossier, &etat) == 0 && (etat.st_mode & 0222) == 0)
        return true;
    return ::faccessat(dossier, ".", W_OK | X_OK, AT_EACCESS) != 0 && EstRefusEcriture(errno);
}

// What a recovery finds of one rename of a group.
enum class EtatRenommage {
    AFaire,   // the temporary file and the target as the marker recorded them
    Fait,     // the temporary file gone, the target the group's new file
    Change,   // anything else: a newer save, or a file not the group's
    // Only for a file of a folder whose marker is not here:
    Retire,   // the temporary file gone, the target untouched
    Invisible // anything else, or its folder cannot be reached from here
};

// Whether the target, read fresh, holds the new file of the rename R: what
// its marker recorded of the temporary file, by its content where the
// marker has its digest.
bool TientLeNouveau(const Lu& Cible, const Renommage& R)
{
    if (R.empreinteProvisoire.isEmpty())
        return CommeEnregistre(Cible, R.etatProvisoire, {});
    return Cible.Present() && Cible.empreinte == R.empreinteProvisoire;
}

std::function<void(const QString&)> etapeReprise;
std::function<void(PointGroupe, const QString&)> pointGroupe;

// Between two steps of a writer or a finisher, for the tests; Chemin names
// the file the step is about.
void Point(PointGroupe Etape, const QString& Chemin)
{
    if (pointGroupe)
        pointGroupe(Etape, Chemin);
}

// Whether a finisher may swap a group's file with its target in one step
// (false: the tests and the measure of a file system that has no such call).
bool echangeAtomique = true;

int RenommerDans(int dossier, const QByteArray& ancien, const QByteArray& nouveau, unsigned int drapeaux)
{
    if (drapeaux == 0)
        return ::renameat(dossier, ancien.constData(), dossier, nouveau.constData());
    if (!echangeAtomique) {
        errno = EINVAL;
        return -1;
    }
    // Through the system call: older C libraries have no wrapper for it.
    return int(::syscall(SYS_renameat2, dossier, ancien.constData(), dossier, nouveau.constData(), drapeaux));
}

bool SansEchange(int numero)
{
    return numero == EINVAL || numero == ENOSYS || numero == EOPNOTSUPP;
}

// Renames De to Vers where Vers is free. Where the file system cannot make
// it in one step (a network folder), the name is looked at free right
// before: only the program's own temporary names are put back so, which
// no other writer makes.
bool RemettreSous(int dossier, const QByteArray& De, const QByteArray& Vers)
{
    if (RenommerDans(dossier, De, Vers, RENAME_NOREPLACE) != 0) {
        struct stat etat;
        if (!SansEchange(errno) || ::fstatat(dossier, Vers.constData(), &etat, AT_SYMLINK_NOFOLLOW) == 0
            || errno != ENOENT || RenommerDans(dossier, De, Vers, 0) != 0)
            return false;
    }
    SynchroniserDisque(dossier);
    return true;
}

// A name a finisher takes a group's file under for a moment: judged by its
// age only, as making a witness there would sweep the folder meanwhile.
QByteArray NomPrise()
{
    return QFile::encodeName(NomTemporaireForme(QStringLiteral("fichier"), Aleatoire(), false));
}

// Adds a record line to the open marker Fd, on the disk before it returns
// true. A marker that would pass the bound takes no more: read as longer
// than any group writes, it would be refused whole. False (errno set) for
// a record not written.
bool ConsignerOuvert(int fd, const QByteArray& ligne)
{
    struct stat etat;
    const QByteArray octets = ligne + '\n';
    if (::fstat(fd, &etat) != 0)
        return false;
    if (!S_ISREG(etat.st_mode)) {
        errno = EINVAL;
        return false;
    }
    if (etat.st_size + octets.size() > kTailleMaxMarqueur) {
        errno = EFBIG;
        return false;
    }
    const ssize_t ecrits = ::write(fd, octets.constData(), size_t(octets.size()));
    if (ecrits != octets.size()) {
        if (ecrits >= 0)
            errno = ENOSPC;
        return false;
    }
    return SynchroniserDisque(fd) == 0;
}

// The same for the marker Nom of an open folder, where it still is: a
// marker gone meanwhile (its group ended) is not made again.
bool ConsignerDans(int dossier, const QByteArray& nom, const QByteArray& ligne)
{
    const int fd = ::openat(dossier, nom.constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const Descripteur marqueur(fd);
    return ConsignerOuvert(fd, ligne);
}

// What a finisher's rename of one file of a group came to.
enum class Depot {
    Fait,    // the target holds the group's file
    Change,  // the target is a newer save, which stays
    Attente, // nothing can be told now (another finisher holds it, an error)
    Refus,   // its record could not be written: nothing taken (Numero)
    Echec    // the system refused (Numero)
};

// What a file read fresh holds, for the rename R: what the marker recorded
// of the target before the group (Ancien), the group's file, or neither.
enum class Tenu { Ancien, Nouveau, Autre, Inconnu };
Tenu Classer(const Lu& Lu_, const Renommage& R)
{
    switch (Lu_.genre) {
    case Lu::Genre::Inconnu:
        return Tenu::Inconnu;
    case Lu::Genre::Autre:
        return Tenu::Autre;
    case Lu::Genre::Absent:
        return R.etatCible.existe ? Tenu::Autre : Tenu::Ancien;
    case Lu::Genre::Present:
        break;
    }
    if (Lu_.empreinte == R.empreinteProvisoire)
        return Tenu::Nouveau;
    if (!R.etatCible.existe)
        return Tenu::Autre;
    const bool ancien = R.empreinteCible.isEmpty() ? Lu_.etat == R.etatCible : Lu_.empreinte == R.empreinteCible;
    return ancien ? Tenu::Ancien : Tenu::Autre;
}

Tenu CeQueTient(int dossier, const QByteArray& nom, const Renommage& R)
{
    return Classer(LireFrais(dossier, nom), R);
}

// What the take-back of a group's file from a name a finisher recorded
// (ReprendrePrise) came to.
enum class Repris {
    Rien,    // nothing there
    Rendu,   // the group's file back under its temporary name
    Place,   // the group's file was swapped in; what came out is gone
    Change,  // a newer save had come out: back in the target, and the
             // group's file back under its temporary name
    Refus,   // its record could not be written: nothing taken
    Inconnu  // nothing can be told now; the file stays where it is
};

// Takes back the group's file of one rename (R, its temporary name
// Provisoire and its target Cible in the open folder Dossier) from the name
// Prise that a finisher recorded taking it under: a finisher killed, or
// stalled, left it there, or what came out of the target at its swap.
// The file is first taken, under a name of its own recorded before
// (Consigner writes "=prise" with it, so that if this is killed in turn the
// next one finds it), and only then read: a finisher still holding the name
// then finds it gone and renames nothing, where a look followed by a rename
// would move what it swapped in meanwhile.
Repris ReprendrePrise(int dossier, const QByteArray& Prise, const QByteArray& Provisoire, const QByteArray& Cible,
                      const Renommage& R, const std::function<bool(const QByteArray& Tenu)>& Consigner)
{
    struct stat etat;
    if (::fstatat(dossier, Prise.constData(), &etat, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Repris::Rien : Repris::Inconnu;
    if (!S_ISREG(etat.st_mode))
        return Repris::Rien;
    const QByteArray tenu = NomPrise();
    if (!Consigner(tenu))
        return Repris::Refus;
    Point(PointGroupe::RepriseConsignee, QFile::decodeName(Cible));
    if (RenommerDans(dossier, Prise, tenu, 0) != 0)
        return errno == ENOENT ? Repris::Rien : Repris::Inconnu;
    Point(PointGroupe::RepriseTenue, QFile::decodeName(Cible));
    // Where it cannot be told what to do with it, it goes back where it was.
    const auto rendre = [&] {
        RemettreSous(dossier, tenu, Prise);
        return Repris::Inconnu;
    };
    const Tenu pris = CeQueTient(dossier, tenu, R);
    if (pris == Tenu::Inconnu)
        return rendre();
    if (pris == Tenu::Nouveau)
        return RemettreSous(dossier, tenu, Provisoire) ? Repris::Rendu : rendre();
    // What came out of the target at a swap: the group's file went in.
    const Tenu cible = CeQueTient(dossier, Cible, R);
    if (cible == Tenu::Inconnu)
        return rendre();
    if (pris == Tenu::Autre && cible == Tenu::Nouveau) {
        // A newer save had come out: it goes back in, the group's file out.
        if (RenommerDans(dossier, tenu, Cible, RENAME_EXCHANGE) != 0)
            return rendre();
        Point(PointGroupe::RepriseRemise, QFile::decodeName(Cible));
        if (CeQueTient(dossier, tenu, R) == Tenu::Nouveau) {
            SynchroniserDisque(dossier);
            return RemettreSous(dossier, tenu, Provisoire) ? Repris::Change : Repris::Inconnu;
        }
        // Saved again meanwhile over the group's file: that save, the
        // latest, goes back in, and the one it replaced is outdated.
        if (RenommerDans(dossier, tenu, Cible, RENAME_EXCHANGE) != 0)
            return Repris::Inconnu;
    }
    // The old target came out, or a save made since stands over the
    // group's file: the group's rename was made, what came out is outdated.
    if (::unlinkat(dossier, tenu.constData(), 0) == 0)
        SynchroniserDisque(dossier);
    return Repris::Place;
}

// Puts the group's file of one rename over its target, acting only on what
// it holds at that moment. The target is read; the take is recorded
// (Avant, "=prise" with the name Prise: a writer then finding its file
// gone waits for the end of this rename, and the next opening finds the
// file where a killed finisher left it); the target is read again, as that
// record is a synced write to every marker; the group's file is taken under
// Prise, so that its writer, whose own rename then finds it gone, never
// moves a file that came out of the target; then, where the file system
// can swap two names at once, it is swapped with the target, and what came
// out is read: a newer save that came out goes back at once and the
// group's file back to its name. Where no such call exists, the window
// between the last read and the rename stays.
Depot Deposer(const Operation& Op, const QByteArray& Prise, int& Numero, const std::function<bool()>& Avant)
{
    const int fd = Op.dossier.fd();
    const Renommage& r = Op.renommage;
    const QString chemin = QDir(Op.chemin).filePath(QFile::decodeName(Op.cible));
    const auto lire = [&]() -> std::optional<Depot> {
        switch (CeQueTient(fd, Op.cible, r)) {
        case Tenu::Autre:
            return Depot::Change;
        case Tenu::Inconnu:
            return Depot::Attente;
        case Tenu::Nouveau:
        case Tenu::Ancien:
            break;
        }
        return std::nullopt;
    };
    if (const std::optional<Depot> vu = lire())
        return *vu;
    Point(PointGroupe::CibleLue, chemin);
    // A marker full of records takes no more: the file is then renamed
    // over its target at once, with no name of the finisher's, which no
    // record would tell (the moment between the read and the rename stays
    // open, as on a file system without a swap). Any other refusal takes
    // nothing.
    const bool consigne = Avant();
    if (!consigne && errno != EFBIG) {
        Numero = errno;
        return Depot::Refus;
    }
    Point(PointGroupe::PriseConsignee, chemin);
    if (const std::optional<Depot> vu = lire())
        return *vu;
    Point(PointGroupe::CibleRelue, chemin);
    const auto faitEntreTemps = [&] {
        return CeQueTient(fd, Op.cible, r) == Tenu::Nouveau ? Depot::Fait : Depot::Attente;
    };
    if (!consigne) {
        if (RenommerDans(fd, Op.provisoire, Op.cible, 0) == 0)
            return Depot::Fait;
        Numero = errno;
        return Numero == ENOENT ? faitEntreTemps() : Depot::Echec;
    }
    if (RenommerDans(fd, Op.provisoire, Prise, 0) != 0) {
        Numero = errno;
        return Numero == ENOENT ? faitEntreTemps() : Depot::Echec;
    }
    const auto remettre = [&] { RenommerDans(fd, Prise, Op.provisoire, 0); };
    if (etapeReprise)
        etapeReprise(chemin);
    Point(PointGroupe::FichierPris, chemin);
    if (RenommerDans(fd, Prise, Op.cible, r.etatCible.existe ? RENAME_EXCHANGE : RENAME_NOREPLACE) != 0) {
        Numero = errno;
        if (SansEchange(Numero)) {
            // No swap here: the read just made is all that is known.
            if (RenommerDans(fd, Prise, Op.cible, 0) == 0)
                return Depot::Fait;
            Numero = errno;
            remettre();
            return Depot::Echec;
        }
        // The file taken back meanwhile (by its writer, or an opening that
        // took this run for a killed one): nothing is known of the target.
        struct stat pris;
        if (Numero == ENOENT && ::fstatat(fd, Prise.constData(), &pris, AT_SYMLINK_NOFOLLOW) != 0)
            return Depot::Attente;
        remettre();
        // Made since where it was absent, or gone where it was there.
        return Numero == EEXIST || Numero == ENOENT ? Depot::Change : Depot::Echec;
    }
    Point(PointGroupe::FichierEchange, chemin);
    if (!r.etatCible.existe)
        return Depot::Fait;
    const Lu sorti = LireFrais(fd, Prise);
    // What came out taken from this run meanwhile (an opening or the writer
    // that took it for killed): that one judges it.
    if (sorti.genre == Lu::Genre::Absent)
        return Depot::Attente;
    const Tenu tenu = Classer(sorti, r);
    if (tenu == Tenu::Ancien || tenu == Tenu::Nouveau) {
        if (::unlinkat(fd, Prise.constData(), 0) == 0)
            SynchroniserDisque(fd);
        return Depot::Fait;
    }
    // A newer save came out, or what came out cannot be read: it goes back.
    if (RenommerDans(fd, Prise, Op.cible, RENAME_EXCHANGE) == 0) {
        Point(PointGroupe::SortieRemise, chemin);
        remettre();
    }
    SynchroniserDisque(fd);
    return tenu == Tenu::Autre ? Depot::Change : Depot::Attente;
}

// Completes the group of one marker, or drops it, or leaves it (false, and
// Gardes notes what it keeps).
//
// Committed (its markers all written: every folder its renames reach has
// its marker of the group), a group only goes forward, whoever wrote it and
// whether or not its writer lives: its remaining renames are made at once,
// while every file is as the marker recorded it (each temporary file, and
// each target either as it was or already the temporary file itself), and
// each target read again at its own rename (Deposer). A live writer takes a
// rename made for it as its own, so finishing its group harms no save. A
// target that changed since is a newer save: it is recorded in the markers,
// the group is never finished after it, and that save stands; the group is
// dropped, its temporary files and markers, only where Juge finds its run
// gone, as that would fail a live writer's save.
//
// A marker of the group missing: its writer writes the group's own
// folder's marker first, then the others', and renames only once all are
// written, then removes the others' first and its own last. So before its
// commit every temporary file of the group is there, and once its renames
// have ended none is. Hence: a rename seen made (its temporary file gone,
// its target the group's new file, which differs from what it replaced)
// proves the commit, and the group is finished as far as the markers here
// let (a file is renamed only as its own folder's marker lists it); no
// temporary file left, its renames have ended and the marker goes at once;
// some left, it was never committed (a temporary file of a folder with no
// marker of the group may have gone since, removed by that folder's own
// recovery): nothing of it is renamed, and it goes with its files only
// where its run is certainly gone or past the age (Juge). A folder out of
// sight, or a file there that is neither the one the marker recorded nor
// the group's new one (the same path may name another workstation's own
// folder), and the group is not seen whole: it waits, however old, for a
// recovery that sees it so.
//
// Markers without digests come from earlier versions, whose writers take
// no rename made for them: they keep their rule, judged by their writer's
// life before this is called. An earlier version's marker (no states) is
// completed only by its own workstation, which saves nothing while it
// recovers, and dropped by any other; with a marker of its group missing,
// this workstation's goes, another's stays (with its states), as its other
// folder may be one of that workstation's own.
//
// A marker that cannot be read keeps the group whole, for the next try; one
// refused whole (a line the program never writes) renames nothing and goes
// where Juge finds it abandoned.
class TRepriseGroupe
{
public:
    TRepriseGroupe(int DossierOuvert, const QString& Dossier, const QString& Nom, std::optional<qint64> DateNs,
                   TJugeRestes& Juge, TRestesGardes& Gardes)
        : dossierOuvert_(DossierOuvert), dossier_(Dossier), nom_(Nom), chemin_(QDir(Dossier).filePath(Nom)),
          dateNs_(DateNs), juge_(Juge), gardes_(Gardes), groupe_(Nom), dossiers_(Dossier, DossierOuvert)
    {
    }

    // True when the marker is gone: its group finished or dropped.
    bool Terminer();
    // For a group left to its writer: whether it stands half renamed, some
    // of its renames seen made and others still to make. It changes and
    // records nothing.
    bool Entame();

private:
    enum class Suite { Avancer, Abandonner, Garder };

    bool Lire();
    bool Preparer();
    bool Constater();
    std::optional<EtatRenommage> ConstaterRenommage(std::size_t Rang, bool& Present);
    bool Reprendre(std::size_t Rang);
    bool RelireConstats();
    Suite Decider();
    Suite ConsignerChanges();
    bool Avancer();
    bool Abandonner();
    void Arreter(const QByteArray& Mot, std::size_t Rang);
    void ArreterNoms();

    // A record goes to every marker of the group found, so that its writer
    // reads it in its own; true once it is on the disk in each (errno set
    // otherwise).
    bool Consigner(const QByteArray& Mot, std::size_t Rang, const QByteArray& Suite = {});
    bool Garder()
    {
        GarderNommes(chemin_, *contenu_, gardes_);
        return false;
    }
    // A folder that cannot be written, or a marker that takes no record:
    // the group waits whole, and the opening says why.
    bool Inacheve()
    {
        for (const Renommage& renommage : contenu_->renommages)
            gardes_.NoterInacheve(renommage.propre ? QDir(dossier_).filePath(renommage.cible) : renommage.cible);
        return Garder();
    }
    bool Aucun(EtatRenommage Etat_) const { return std::find(etats_.cbegin(), etats_.cend(), Etat_) == etats_.cend(); }
    bool AucunPresent() const { return std::none_of(presents_.cbegin(), presents_.cend(), [](bool p) { return p; }); }
    bool Abandonne() { return juge_.Abandonne(dossierOuvert_, nom_, dateNs_); }

    int dossierOuvert_;
    QString dossier_;
    // The marker's name here, which a stopped group changes.
    QString nom_;
    QString chemin_;
    std::optional<qint64> dateNs_;
    TJugeRestes& juge_;
    TRestesGardes& gardes_;
    std::optional<ContenuMarqueur> contenu_;
    MarqueursDuGroupe groupe_;
    DossiersDuGroupe dossiers_;
    // One operation for each rename; those that no marker here lists as
    // its own (proprietaires_ false) are only looked at, never renamed nor
    // removed.
    std::vector<Operation> operations_;
    std::vector<bool> proprietaires_;
    bool complet_ = true;
    // What each rename is now, and whether its temporary file is there.
    std::vector<EtatRenommage> etats_;
    std::vector<bool> presents_;
    // A rename seen made that changed its file: the group was committed.
    bool preuve_ = false;
    // A record refused for want of rights (a marker another user made,
    // a read-only mount): the opening says the group waits.
    bool refus_ = false;
    // The names a finisher recorded taking each rank's file under, once
    // tried here.
    std::vector<QSet<QByteArray>> tentes_;
};

bool TRepriseGroupe::Lire()
{
    bool illisible = false;
    contenu_ = LireMarqueurDans(dossierOuvert_, nom_, &illisible);
    if (illisible) {
        gardes_.GarderEcrivain(chemin_);
        return false;
    }
    if (contenu_)
        groupe_.Noter(dossier_, nom_, contenu_);
    return true;
}

bool TRepriseGroupe::Entame()
{
    if (!Lire() || !contenu_ || !Preparer() || !Constater())
        return false;
    return !Aucun(EtatRenommage::Fait) && !Aucun(EtatRenommage::AFaire);
}

bool TRepriseGroupe::Terminer()
{
    if (!Lire())
        return false;
    if (!contenu_) {
        if (!Abandonne()) {
            gardes_.GarderEcrivain(chemin_);
            return false;
        }
        RetirerDuDossier(dossierOuvert_, nom_);
        return true;
    }
    if (!Preparer() || !Constater())
        return refus_ ? Inacheve() : Garder();
    // A change once recorded stops the group for every version: the name
    // says it to those that know no record.
    if (groupe_.Arrete() && contenu_->Actuel())
        ArreterNoms();
    Suite suite = Decider();
    if (suite == Suite::Avancer && !Aucun(EtatRenommage::Change))
        suite = ConsignerChanges();
    if (suite == Suite::Garder)
        return Garder();
    if (suite == Suite::Avancer) {
        if (!Avancer())
            return false;
    } else if (!Abandonner()) {
        return refus_ ? Inacheve() : Garder();
    }
    Point(PointGroupe::MarqueursRetires, chemin_);
    for (const auto& [autre, nom] : groupe_.Trouves())
        if (autre != dossier_)
            Retirer(QDir(autre).filePath(nom));
    RetirerDuDossier(dossierOuvert_, nom_);
    return true;
}

// The operations of the group's renames; false when the group is not seen
// whole from here (a marker of its that cannot be read, or an earlier
// version's of another workstation with one missing).
bool TRepriseGroupe::Preparer()
{
    for (const Renommage& renommage : contenu_->renommages) {
        if (renommage.propre) {
            operations_.push_back(PreparerOperation(dossiers_, dossier_, renommage, renommage));
            proprietaires_.push_back(true);
            continue;
        }
        if (const auto proprietaire = groupe_.Proprietaire(renommage)) {
            operations_.push_back(PreparerOperation(dossiers_, proprietaire->first, proprietaire->second, renommage));
            proprietaires_.push_back(true);
            continue;
        }
        // Looked at only for a marker of this version, which it may tell
        // committed or ended.
        complet_ = false;
        Renommage vu = renommage;
        vu.provisoire = QFileInfo(renommage.provisoire).fileName();
        vu.cible = QFileInfo(renommage.cible).fileName();
        operations_.push_back(contenu_->empreintes
                                  ? PreparerOperation(dossiers_, QFileInfo(renommage.cible).path(), vu, renommage)
                                  : Operation{renommage, {}, {}, {}, false, {}});
        proprietaires_.push_back(false);
    }
    tentes_.resize(operations_.size());
    if (groupe_.Illisible())
        return false;
    return complet_ || contenu_->empreintes || !contenu_->etats || DeCePoste(nom_);
}

// Each rename as it stands now; false when something could not be looked
// at now, which is left for the next opening.
bool TRepriseGroupe::Constater()
{
    for (std::size_t i = 0; i < operations_.size(); ++i) {
        bool present = false;
        const std::optional<EtatRenommage> etat = ConstaterRenommage(i, present);
        if (!etat)
            return false;
        etats_.push_back(*etat);
        presents_.push_back(present);
    }
    return true;
}

// Takes back the group's file of one rename from each name its finishers
// recorded taking it under that was not tried yet (ReprendrePrise): a
// finisher killed, or stalled, holding it, or what came out at its swap.
// False when nothing can be told now.
bool TRepriseGroupe::Reprendre(std::size_t Rang)
{
    const Operation& operation = operations_[Rang];
    for (const QByteArray& prise : contenu_->prises.values(qsizetype(Rang))) {
        if (tentes_[Rang].contains(prise))
            continue;
        tentes_[Rang].insert(prise);
        const Repris repris = ReprendrePrise(
            operation.dossier.fd(), prise, operation.provisoire, operation.cible, operation.renommage,
            [&](const QByteArray& Tenu) {
                // Its own name is tried already: it is where it left it.
                tentes_[Rang].insert(Tenu);
                return Consigner(kLignePrise, Rang, Tenu);
            });
        if (repris == Repris::Refus)
            refus_ = refus_ || EstRefusEcriture(errno);
        if (repris == Repris::Refus || repris == Repris::Inconnu)
            return false;
        // Its writer, waiting for that rename's end, learns it at once.
        if (repris == Repris::Place)
            Consigner(kLigneFait, Rang);
    }
    return true;
}

// What the finishers recorded in the marker since it was read.
bool TRepriseGroupe::RelireConstats()
{
    const std::optional<ContenuMarqueur> relu = LireMarqueurDans(dossierOuvert_, nom_);
    if (!relu || relu->renommages.size() != contenu_->renommages.size())
        return false;
    contenu_->prises = relu->prises;
    contenu_->faits = relu->faits;
    contenu_->changes = relu->changes;
    contenu_->otes = relu->otes;
    return true;
}

// One rename as it stands now, and whether its temporary file is there
// (Present); nothing for a passing reason, or a read that could not be
// made fresh. A file of a folder whose marker is not here may be another
// one under the same path (a folder of another workstation's own): what it
// holds proves no newer save.
std::optional<EtatRenommage> TRepriseGroupe::ConstaterRenommage(std::size_t Rang, bool& Present)
{
    const Operation& operation = operations_[Rang];
    const bool proprietaire = proprietaires_[Rang];
    const int fd = operation.dossier.fd();
    Present = false;
    if (fd < 0) {
        if (operation.dossierPassager)
            return std::nullopt;
        return proprietaire ? EtatRenommage::Change : EtatRenommage::Invisible;
    }
    const Renommage& r = operation.renommage;
    const bool reprises = contenu_->Actuel() && proprietaire;
    for (int essai = 0;; ++essai) {
        if (reprises && !Reprendre(Rang))
            return std::nullopt;
        // Each file opened and read fresh, its size and its presence never
        // taken from a look at its name alone: a view of the folder (a
        // FUSE mount) may show for a while what a name held before
        // another view changed it, while what it opens is there now.
        const Lu provisoire = LireFrais(fd, operation.provisoire);
        const Lu cible = LireFrais(fd, operation.cible);
        if (provisoire.genre == Lu::Genre::Inconnu || cible.genre == Lu::Genre::Inconnu)
            return std::nullopt;
        Present = provisoire.Present();
        EtatRenommage etat = EtatRenommage::Change;
        if (provisoire.genre == Lu::Genre::Autre || cible.genre == Lu::Genre::Autre) {
            // A link or a node where a file was: no save of the program's.
        } else if (contenu_->empreintes) {
            const bool intacte = r.etatCible.existe ? cible.Present()
                                                          && (r.empreinteCible.isEmpty()
                                                                  ? cible.etat == r.etatCible
                                                                  : cible.empreinte == r.empreinteCible)
                                                    : cible.genre == Lu::Genre::Absent;
            if (provisoire.Present()) {
                if (provisoire.empreinte == r.empreinteProvisoire && intacte)
                    etat = EtatRenommage::AFaire;
            } else if (cible.Present() && cible.empreinte == r.empreinteProvisoire) {
                etat = EtatRenommage::Fait;
                // Made, not merely alike: the new content is not what the
                // target held before.
                preuve_ = preuve_ || !r.etatCible.existe
                          || (!r.empreinteCible.isEmpty() && r.empreinteCible != r.empreinteProvisoire);
            } else if (!proprietaire && intacte) {
                etat = EtatRenommage::Retire;
            }
        } else if (!contenu_->etats) {
            etat = provisoire.Present() ? EtatRenommage::AFaire : EtatRenommage::Fait;
        } else if (provisoire.Present()) {
            if (CommeEnregistre(provisoire, r.etatProvisoire, r.empreinteProvisoire)
                && CommeEnregistre(cible, r.etatCible, r.empreinteCible))
                etat = EtatRenommage::AFaire;
        } else if (TientLeNouveau(cible, r)) {
            etat = EtatRenommage::Fait;
        }
        if (etat == EtatRenommage::Change && !proprietaire)
            etat = EtatRenommage::Invisible;
        // Its temporary file gone and the target not the group's: it is a
        // change only where no finisher holds the file under a name it
        // recorded since the marker was read.
        if (etat != EtatRenommage::Change || provisoire.genre != Lu::Genre::Absent || !reprises)
            return etat;
        if (!RelireConstats())
            return std::nullopt;
        const QList<QByteArray> prises = contenu_->prises.values(qsizetype(Rang));
        if (std::all_of(prises.cbegin(), prises.cend(),
                        [&](const QByteArray& prise) { return tentes_[Rang].contains(prise); }))
            return etat;
        if (essai == 2)
            return std::nullopt;
    }
}

// What is done with the group, by its state (the header's table). It
// records and removes nothing; only its run's life may be judged.
TRepriseGroupe::Suite TRepriseGroupe::Decider()
{
    // A change once seen is kept: the group is never finished after it,
    // and what it renamed stays.
    if (groupe_.Arrete())
        return AucunPresent() || Abandonne() ? Suite::Abandonner : Suite::Garder;
    if (complet_)
        return contenu_->etats || DeCePoste(nom_) ? Suite::Avancer : Suite::Abandonner;
    if (!contenu_->empreintes)
        return Suite::Abandonner;
    if (preuve_)
        return Suite::Avancer;
    if (!Aucun(EtatRenommage::Invisible))
        return Suite::Garder;
    if (AucunPresent())
        return Suite::Abandonner; // its renames ended, or it was dropped
    return Abandonne() ? Suite::Abandonner : Suite::Garder;
}

// A group to finish with a newer save among its targets: the change is
// recorded, and the group is dropped, but only once its run is certainly
// gone or past the age. Finishing harms no live save, its writer taking
// the renames as its own; dropping would fail it and leave its set half
// new, and a view of the folder that shows a file as it was a moment ago
// (a FUSE mount) may have given its writer an old digest of a target,
// which is no newer save.
TRepriseGroupe::Suite TRepriseGroupe::ConsignerChanges()
{
    if (contenu_->Actuel())
        for (std::size_t i = 0; i < etats_.size(); ++i)
            if (etats_[i] == EtatRenommage::Change && proprietaires_[i])
                Arreter(kLigneChange, i);
    return !contenu_->empreintes || Abandonne() ? Suite::Abandonner : Suite::Garder;
}

// Renames what is left, each target read again at its own rename
// (Deposer); false when the group stays (Gardes told why).
bool TRepriseGroupe::Avancer()
{
    // A file of another folder neither renamed nor to rename here is out
    // of reach.
    std::replace(etats_.begin(), etats_.end(), EtatRenommage::Retire, EtatRenommage::Invisible);
    // A folder that cannot be written gets no rename at all.
    for (std::size_t i = 0; i < operations_.size(); ++i)
        if (etats_[i] == EtatRenommage::AFaire && proprietaires_[i]
            && DossierEnLectureSeule(operations_[i].dossier.fd()))
            return Inacheve();
    const bool actuel = contenu_->Actuel();
    bool ok = true;
    bool refuse = false;
    for (std::size_t i = 0; i < operations_.size(); ++i) {
        const Operation& operation = operations_[i];
        if (etats_[i] != EtatRenommage::AFaire || !proprietaires_[i])
            continue;
        const int fd = operation.dossier.fd();
        int numero = 0;
        Depot depot = Depot::Echec;
        if (actuel) {
            const QByteArray prise = NomPrise();
            depot = Deposer(operation, prise, numero, [&] { return Consigner(kLignePrise, i, prise); });
        } else if (::renameat(fd, operation.provisoire.constData(), fd, operation.cible.constData()) == 0) {
            depot = Depot::Fait;
        } else {
            numero = errno;
            // Made meanwhile by another recovery: the target holds the
            // group's new file, and the group goes on.
            if (numero == ENOENT && TientLeNouveau(LireFrais(fd, operation.cible), operation.renommage))
                depot = Depot::Fait;
        }
        if (depot == Depot::Fait) {
            const QString cible = QDir(operation.chemin).filePath(QFile::decodeName(operation.cible));
            Point(PointGroupe::FichierPose, cible);
            SynchroniserDisque(fd);
            if (actuel) {
                Consigner(kLigneFait, i);
                Point(PointGroupe::FaitConsigne, cible);
            }
            continue;
        }
        if (depot == Depot::Change) {
            // Seen at its own rename: no later rename of the group.
            Arreter(kLigneChange, i);
            return Garder();
        }
        refuse = refuse || ((depot == Depot::Echec || depot == Depot::Refus) && EstRefusEcriture(numero));
        ok = false;
        // No rename is taken whose record could not be written.
        if (depot == Depot::Refus)
            break;
    }
    if (refuse)
        return Inacheve();
    // What is left to rename in a folder whose marker is not here waits,
    // with the marker, for a recovery that sees it.
    if (!ok || !Aucun(EtatRenommage::Invisible))
        return Garder();
    for (std::size_t i = 0; i < operations_.size(); ++i)
        if (etats_[i] == EtatRenommage::AFaire && !proprietaires_[i])
            return Garder();
    return true;
}

// Dropped: its temporary files go, in the folders whose markers list them,
// and nothing of it is renamed. The drop is recorded first, by its
// markers' name for every version, then in them, rank by rank, for its
// writer, which holds its markers open: a file whose record could not be
// written stays (false).
bool TRepriseGroupe::Abandonner()
{
    const bool actuel = contenu_->Actuel();
    bool arrete = false;
    for (std::size_t i = 0; i < operations_.size(); ++i) {
        const Operation& operation = operations_[i];
        if (!proprietaires_[i] || operation.dossier.fd() < 0 || !presents_[i])
            continue;
        if (actuel) {
            if (!std::exchange(arrete, true))
                ArreterNoms();
            if (!Consigner(kLigneOte, i)) {
                refus_ = EstRefusEcriture(errno);
                return false;
            }
            Point(PointGroupe::OteConsigne, QDir(operation.chemin).filePath(QFile::decodeName(operation.cible)));
        }
        if (::unlinkat(operation.dossier.fd(), operation.provisoire.constData(), 0) == 0)
            SynchroniserDisque(operation.dossier.fd());
    }
    return true;
}

// A change seen at the rename of rank Rang stops the group: its markers
// take the stopped group's name (ArreterNoms), which every later opening
// of any version reads, then the change is recorded in them for its writer.
// Where neither can be written the group waits, and the next opening sees
// the change again as long as it stands.
void TRepriseGroupe::Arreter(const QByteArray& Mot, std::size_t Rang)
{
    ArreterNoms();
    Point(PointGroupe::GroupeArrete, chemin_);
    Consigner(Mot, Rang);
    Point(PointGroupe::ChangeConsigne, chemin_);
}

void TRepriseGroupe::ArreterNoms()
{
    const auto renommer = [](int Dossier, const QString& Nom) {
        const QString arrete = NomMarqueurArrete(Nom);
        if (arrete == Nom || !RemettreSous(Dossier, QFile::encodeName(Nom), QFile::encodeName(arrete)))
            return Nom;
        return arrete;
    };
    if (!EstMarqueurArrete(nom_)) {
        nom_ = renommer(dossierOuvert_, nom_);
        chemin_ = QDir(dossier_).filePath(nom_);
    }
    QList<QPair<QString, QString>> trouves;
    for (const auto& [autre, nom] : groupe_.Trouves()) {
        if (autre == dossier_ || EstMarqueurArrete(nom)) {
            trouves.append({autre, autre == dossier_ ? nom_ : nom});
            continue;
        }
        const Descripteur d = OuvrirDossier(autre);
        trouves.append({autre, d.fd() >= 0 ? renommer(d.fd(), nom) : nom});
    }
    groupe_.Renommer(trouves);
}

bool TRepriseGroupe::Consigner(const QByteArray& Mot, std::size_t Rang, const QByteArray& Suite)
{
    const QByteArray ligne = Mot + QByteArray::number(qulonglong(Rang)) + (Suite.isEmpty() ? "" : ' ' + Suite);
    bool ok = true;
    int numero = 0;
    const auto noter = [&](bool Ecrit) {
        if (!Ecrit && ok)
            numero = errno;
        ok = ok && Ecrit;
    };
    for (const auto& [autre, nom] : groupe_.Trouves())
        if (autre != dossier_) {
            const Descripteur d = OuvrirDossier(autre);
            noter(d.fd() >= 0 && ConsignerDans(d.fd(), QFile::encodeName(nom), ligne));
        }
    noter(ConsignerDans(dossierOuvert_, QFile::encodeName(nom_), ligne));
    errno = numero;
    return ok;
}

bool TerminerMarqueur(int dossierOuvert, const QString& dossier, const QString& nom,
                      std::optional<qint64> DateNs, TJugeRestes& Juge, TRestesGardes& Gardes)
{
    return TRepriseGroupe(dossierOuvert, dossier, nom, DateNs, Juge, Gardes).Terminer();
}

// When the file last changed, in nanoseconds since the epoch, or nothing.
std::optional<qint64> DateChangementNs(const QString& chemin)
{
    struct stat etat;
    if (::lstat(QFile::encodeName(chemin).constData(), &etat) != 0)
        return std::nullopt;
    return qint64(etat.st_mtim.tv_sec) * 1000000000 + etat.st_mtim.tv_nsec;
}

// When a marker's group was saved, in seconds and nanoseconds, for the
// newest-first order: the time its newest temporary file had as the marker
// recorded it (the folder's clock at the save), which a copy of the folder
// keeps where it resets the files' own times; for a marker without states,
// the marker's own time.
QPair<qint64, qint64> DateGroupe(const std::optional<ContenuMarqueur>& contenu, const EntreeDossier& Marqueur)
{
    if (contenu && contenu->etats) {
        QPair<qint64, qint64> date(LLONG_MIN, 0);
        for (const Renommage& renommage : contenu->renommages)
            date = std::max(date,
                            qMakePair(renommage.etatProvisoire.secondes, renommage.etatProvisoire.nanosecondes));
        return date;
    }
    const qint64 ns = Marqueur.DateNs.value_or(0);
    return {ns / 1000000000, ns % 1000000000};
}

// Whether the open folder Dossier holds a temporary name of Auteur's run
// besides its witness.
bool AutresNomsDuRun(int Dossier, const Auteur& auteur)
{
    const QList<EntreeDossier> entrees = ListerDossier(Dossier);
    return std::any_of(entrees.cbegin(), entrees.cend(),
                       [&](const EntreeDossier& entree) { return AutreNomDuRun(entree.Nom, auteur); });
}

// Whether the witness Nom of the open folder Dossier is a plain file that
// records nothing.
bool TemoinVide(int Dossier, const QString& Nom)
{
    struct stat etat;
    return ::fstatat(Dossier, QFile::encodeName(Nom).constData(), &etat, AT_SYMLINK_NOFOLLOW) == 0
           && S_ISREG(etat.st_mode) && etat.st_size == 0;
}

// The witness of Auteur's run in the open folder Dossier, where its
// leftover lies (see temoin.h).
VieTemoin VieDuTemoin(int Dossier, const Auteur& auteur)
{
    const QByteArray nom = QFile::encodeName(NomTemoin(auteur.poste, auteur.processus, auteur.jeton));
    return JugerTemoin(Dossier, nom, auteur.poste, auteur.processus);
}

std::function<void()> etapeGroupe;
qint64 attenteFinisseurMs = kAttenteFinisseurMs;

// Between two steps of a group's writer, for the tests.
void Etape()
{
    if (etapeGroupe)
        etapeGroupe();
}

std::function<int(const QByteArray&, const QByteArray&)> renommageGroupe;

// The writer's rename of one of its files, through the tests' seam.
int RenommerPourLeGroupe(const QByteArray& Provisoire, const QByteArray& Cible)
{
    if (renommageGroupe)
        return renommageGroupe(Provisoire, Cible);
    return std::rename(Provisoire.constData(), Cible.constData());
}

// A marker through a descriptor its writer holds: what the finishers
// recorded reaches it there, even once its name is gone. Read to its end,
// not to a size the view may keep: a network view (sshfs) answers a file's
// size from its cache for seconds, and reads stop there; its first byte
// written again through the view, as it is, makes the view ask the server.
// Its state is asked fresh where the view can answer it: sshfs asks by the
// file's path, which a finisher that stopped the group renamed.
std::optional<ContenuMarqueur> LireMarqueurOuvert(int fd)
{
    char premier = 0;
    if (::pread(fd, &premier, 1, 0) == 1)
        (void)!::pwrite(fd, &premier, 1, 0);
    QByteArray octets;
    if (LireMarqueurJusquAuBout(fd, octets, false) != LectureMarqueur::Lue)
        return std::nullopt;
    return LireMarqueur(octets);
}

// What became of the rename of rank Rang of a group whose temporary file
// its writer found gone, by what the finishers did, never by reading the
// target back through the writer's view, which may keep its old size a
// while. A finisher consumes a temporary file by its rename; it records in
// the markers, before it acts, any rank it does not rename (its target seen
// changed, or its file removed), and around a rename it makes, its
// beginning and its end. The writer holds its markers open, so it reads
// those records even where a finisher removed the markers since.
enum class SortRenommage {
    Fait,    // in place, by a finisher (or by one that records nothing)
    EnCours, // a finisher holds the file: it ends in place or back here
    Retire,  // the group stopped for a newer save, the file not renamed
    Inconnu  // no marker could be read now
};
// A marker as its writer holds it: open to read what the finishers record
// (for writing too, so that its first byte written again makes a network
// view ask its server, see LireMarqueurOuvert), and open to add its own
// records, at its end whoever else adds meanwhile.
// Opened from its temporary file, before it takes its name: a finisher
// may end the group and remove it as soon as it can be seen.
struct MarqueurEcrivain
{
    void Ouvrir(const QString& Provisoire)
    {
        const QByteArray nom = QFile::encodeName(Provisoire);
        int fd = ::open(nom.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            fd = ::open(nom.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        lecture = Descripteur(fd);
        ajout = Descripteur(::open(nom.constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    }
    Descripteur lecture;
    Descripteur ajout;
};

// A record of the writer's in each of its markers; true once it is on the
// disk in all of them.
bool ConsignerEcrivain(const std::vector<MarqueurEcrivain>& Marqueurs, const QByteArray& Ligne)
{
    return std::all_of(Marqueurs.cbegin(), Marqueurs.cend(), [&](const MarqueurEcrivain& marqueur) {
        return marqueur.ajout.fd() >= 0 && ConsignerOuvert(marqueur.ajout.fd(), Ligne);
    });
}

// Prises gets the names the finishers took the file under.
SortRenommage SortDuRenommage(const std::vector<MarqueurEcrivain>& Marqueurs, qsizetype Rang,
                              QList<QByteArray>& Prises)
{
    Prises.clear();
    bool pris = false;
    bool change = false;
    bool lu = false;
    for (const MarqueurEcrivain& marqueur : Marqueurs) {
        const std::optional<ContenuMarqueur> contenu = LireMarqueurOuvert(marqueur.lecture.fd());
        if (!contenu)
            continue;
        lu = true;
        if (contenu->faits.contains(Rang))
            return SortRenommage::Fait;
        if (contenu->otes.contains(Rang))
            return SortRenommage::Retire;
        pris = pris || contenu->prises.contains(Rang);
        Prises += contenu->prises.values(Rang);
        change = change || contenu->changes.contains(Rang);
    }
    // A change is recorded once the file is back under its name: gone
    // after that, it was not renamed.
    if (!lu)
        return SortRenommage::Inconnu;
    return change ? SortRenommage::Retire : pris ? SortRenommage::EnCours : SortRenommage::Fait;
}

// What a writer makes of a rename whose temporary file it found gone (its
// rename answered ENOENT), by what the finishers recorded: 0 once it made
// the rename itself; ENOENT with Sort Fait for a rename a finisher made, or
// Retire for a file not renamed (the group stopped for a newer save);
// another error for a file it cannot tell now, left to the next opening.
// A finisher holding its file ends that rename in a moment: the file in
// place, or back under its name, for this writer to rename (its save lands
// last). Past attenteFinisseurMs (one killed or stalled holding it) the
// writer takes its file back from the names recorded (ReprendrePrise), as
// the next opening would; the window shows meanwhile that it is busy.
int SuivreFinisseurs(const std::vector<MarqueurEcrivain>& Marqueurs, qsizetype Rang, const QString& Provisoire,
                     const QString& Cible, const Renommage& R, SortRenommage& Sort)
{
    const QByteArray provisoire = QFile::encodeName(Provisoire);
    const QByteArray cible = QFile::encodeName(Cible);
    const auto renommer = [&] { return RenommerPourLeGroupe(provisoire, cible) == 0 ? 0 : errno; };
    QElapsedTimer attente;
    attente.start();
    TCurseurAttente curseur;
    bool attend = false;
    QSet<QByteArray> tentes;
    Descripteur dossier;
    for (;;) {
        QList<QByteArray> prises;
        Sort = SortDuRenommage(Marqueurs, Rang, prises);
        if (Sort == SortRenommage::Inconnu) {
            // Nothing is said of a rename its records cannot tell.
            if (attente.elapsed() > 3 * attenteFinisseurMs)
                return EIO;
            ::usleep(20000);
            continue;
        }
        if (Sort != SortRenommage::EnCours)
            return ENOENT;
        if (!std::exchange(attend, true)) {
            curseur.Montrer();
            Point(PointGroupe::EcrivainAttend, Cible);
        }
        if (attente.elapsed() < attenteFinisseurMs) {
            ::usleep(20000);
            const int numero = renommer();
            if (numero != ENOENT)
                return numero;
            continue;
        }
        if (dossier.fd() < 0)
            dossier = OuvrirDossier(QFileInfo(Cible).path());
        if (dossier.fd() < 0)
            return errno == ENOENT ? EIO : errno;
        bool essaye = false;
        bool incertain = false;
        bool rendu = false;
        for (const QByteArray& prise : std::as_const(prises)) {
            if (tentes.contains(prise))
                continue;
            tentes.insert(prise);
            essaye = true;
            const Repris repris = ReprendrePrise(
                dossier.fd(), prise, QFile::encodeName(QFileInfo(Provisoire).fileName()),
                QFile::encodeName(QFileInfo(Cible).fileName()), R, [&](const QByteArray& Tenu) {
                    tentes.insert(Tenu);
                    return ConsignerEcrivain(Marqueurs, kLignePrise + QByteArray::number(Rang) + ' ' + Tenu);
                });
            if (repris == Repris::Place) {
                Sort = SortRenommage::Fait;
                return ENOENT;
            }
            rendu = rendu || repris == Repris::Rendu || repris == Repris::Change;
            if (repris == Repris::Inconnu || repris == Repris::Refus) {
                // Tried again on the next turn.
                tentes.remove(prise);
                incertain = true;
            }
        }
        if (rendu) {
            const int numero = renommer();
            if (numero != ENOENT)
                return numero;
            continue;
        }
        if (!essaye && !incertain) {
            // Under none of the names recorded: in place, its finisher
            // stopped before it recorded the end, or in place and saved
            // over since.
            Sort = SortRenommage::Fait;
            return ENOENT;
        }
        if (incertain && attente.elapsed() > 3 * attenteFinisseurMs)
            return EIO;
        ::usleep(20000);
    }
}

// The errors a second try may mend: a lost moment of the disk or the
// network.
bool Passagere(int numero)
{
    return numero == EIO || numero == EINTR || numero == EAGAIN || numero == EBUSY || numero == ENOTCONN
           || numero == ESTALE || numero == ETIMEDOUT || numero == ENOMEM;
}

// When a leftover was last changed, for its age. A removal's hidden name
// tells no run, and holds, for the few calls of a removal, either the
// remover's own file or another's on its way back: it is judged from the
// moment the file took the name (its change time, which the move sets),
// not from its last write, which a lock kept for long leaves old; past the
// age bound no live removal holds it.
std::optional<qint64> DateDuReste(int Dossier, const EntreeDossier& Entree)
{
    const QByteArray nom = QFile::encodeName(Entree.Nom);
    if (!EstNomDeRetrait(nom))
        return Entree.DateNs;
    struct stat etat;
    if (::fstatat(Dossier, nom.constData(), &etat, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return std::max(Entree.DateNs.value_or(0), qint64(etat.st_ctim.tv_sec) * 1000000000 + etat.st_ctim.tv_nsec);
}

} // namespace

void DefinirEtapeGroupe(std::function<void()> Etape)
{
    etapeGroupe = std::move(Etape);
}

void DefinirRenommageGroupe(std::function<int(const QByteArray&, const QByteArray&)> Renommage)
{
    renommageGroupe = std::move(Renommage);
}

void DefinirEtapeReprise(std::function<void(const QString& Cible)> Etape)
{
    etapeReprise = std::move(Etape);
}

void DefinirAttenteFinisseur(qint64 Ms)
{
    attenteFinisseurMs = Ms > 0 ? Ms : kAttenteFinisseurMs;
}

void DefinirPointGroupe(std::function<void(PointGroupe, const QString&)> Point_)
{
    pointGroupe = std::move(Point_);
}

void DefinirEtatFrais(std::function<int(int, unsigned, struct statx*)> Etat_)
{
    etatFraisEssai = std::move(Etat_);
}

void DefinirEchangeAtomique(bool Permis)
{
    echangeAtomique = Permis;
}

QString MessageEnregistrementPartiel(const QString& Fichier, const QString& Raison)
{
    return QStringLiteral("L'enregistrement n'est fait qu'en partie : le fichier ") + Fichier
           + QStringLiteral(" n'a pas pu prendre sa place (") + Raison
           + QStringLiteral("). Il la prendra à la prochaine ouverture du dossier des données.");
}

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

void TGroupeEcritures::Differer(const QString& Provisoire, const QString& Cible, const QByteArray& Contenu)
{
    // Its witness stays while the temporary file waits for its rename.
    temoins_.emplace_back(QFileInfo(Provisoire).path());
    if (empreintesEcrites)
        empreintes_.insert(Provisoire, Empreinte(Contenu));
    for (auto& renommage : renommages_) {
        if (renommage.second == Cible) {
            QFile::remove(renommage.first);
            empreintes_.remove(renommage.first);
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
    empreintes_.clear();
    temoins_.clear();
}

bool TGroupeEcritures::Valider(QString* erreur)
{
    if (inclus_)
        return true;
    groupeActif = nullptr;
    if (renommages_.isEmpty())
        return true;
    // A marker listing more would be refused by the recovery: a group it
    // could not finish is not begun.
    if (renommages_.size() > kRenommagesMaxGroupe) {
        if (erreur)
            *erreur = QStringLiteral("Trop de fichiers à enregistrer ensemble.");
        Abandonner();
        return false;
    }
    // The group's own folder first, then the others' in the order their
    // files came; each marker lists every rename, then what each file is
    // now and the digest of its content, so that a recovery can tell a
    // newer save from its own renames.
    const QDir groupe(QFileInfo(dossier_).absoluteFilePath());
    QStringList dossiers{groupe.absolutePath()};
    QByteArray etats = kLigneEtats + '\n';
    QByteArray empreintes = kLigneEmpreintes + '\n';
    // What each marker records of each rename, as a finisher reads it.
    std::vector<Renommage> enregistres;
    for (const auto& renommage : renommages_) {
        const QString dossier = DossierMarqueur(groupe, renommage.second);
        if (!dossiers.contains(dossier))
            dossiers.append(dossier);
        const Lu provisoire = LireFrais(AT_FDCWD, QFile::encodeName(renommage.first));
        if (!provisoire.Present()) {
            if (erreur)
                *erreur = TexteErreurErrno(provisoire.genre == Lu::Genre::Absent ? ENOENT : EIO, renommage.first);
            Abandonner();
            return false;
        }
        const QByteArray nomCible = QFile::encodeName(renommage.second);
        Lu cible = LireFrais(AT_FDCWD, nomCible);
        // A target that cannot be read now gets no digest: its state alone
        // will judge it.
        if (cible.genre == Lu::Genre::Inconnu) {
            struct stat etat;
            if (::stat(nomCible.constData(), &etat) == 0)
                cible.etat = Etat{true, etat.st_size, etat.st_mtim.tv_sec, etat.st_mtim.tv_nsec, etat.st_ino};
        }
        const QByteArray empreinteCible =
            cible.Present() && empreintesEcrites ? cible.empreinte : QByteArray();
        Renommage r;
        r.provisoire = renommage.first;
        r.cible = renommage.second;
        r.etatProvisoire = provisoire.etat;
        r.etatCible = cible.etat;
        r.empreinteProvisoire = empreintes_.value(renommage.first);
        r.empreinteCible = empreinteCible;
        enregistres.push_back(r);
        etats += EcrireEtat(provisoire.etat) + ' ' + EcrireEtat(cible.etat) + '\n';
        empreintes += EcrireEmpreinte(r.empreinteProvisoire) + ' ' + EcrireEmpreinte(empreinteCible) + '\n';
    }
    if (empreintesEcrites)
        etats += empreintes + kLigneVersion + QByteArray::number(kVersionMarqueur) + '\n';
    // One name in every folder of the group: in the witnessed form only
    // where the run holds its witness in each of them.
    std::vector<TTemoinDossier> temoinsMarqueurs;
    for (const QString& dossier : dossiers)
        temoinsMarqueurs.emplace_back(dossier);
    const bool temoigne = std::all_of(temoinsMarqueurs.cbegin(), temoinsMarqueurs.cend(),
                                      [](const TTemoinDossier& temoin) { return temoin.Tenu(); });
    const QString nomMarqueur = NomTemporaireForme(kMotMarqueur, Aleatoire(), temoigne);
    QStringList marqueurs;
    std::vector<MarqueurEcrivain> ouverts;
    for (const QString& dossier : dossiers) {
        const QDir d(dossier);
        QByteArray contenu;
        for (const auto& renommage : renommages_) {
            contenu += CheminPourMarqueur(d, renommage.first) + '\n';
            contenu += CheminPourMarqueur(d, renommage.second) + '\n';
        }
        const QString marqueur = d.filePath(nomMarqueur);
        // Open to whoever may finish the group, whatever this one's umask:
        // a finisher that cannot read it leaves the group, and one that
        // cannot record in it takes no step.
        MarqueurEcrivain ouvert;
        if (!RemplacerFichierOuvert(
                marqueur, contenu + etats, [&](const QString& Provisoire) { ouvert.Ouvrir(Provisoire); }, erreur)) {
            for (const QString& ecrit : marqueurs)
                QFile::remove(ecrit);
            Abandonner();
            return false;
        }
        marqueurs.append(marqueur);
        ouverts.push_back(std::move(ouvert));
        Etape();
    }
    // Committed: from here on any opening may finish the group, and a
    // rename it made for this one is this one's. The group only goes
    // forward: a rename the system refuses is tried again, and where it
    // still fails the save is said made in part, its markers left for the
    // next opening, which finishes it. A group found dropped or stopped
    // under it renames nothing more, as its finishers would not: its
    // files not yet renamed go.
    bool ok = true;
    bool enPartie = false;
    bool retire = false;
    for (qsizetype i = 0; i < renommages_.size(); ++i) {
        const auto& renommage = renommages_[i];
        const QByteArray provisoire = QFile::encodeName(renommage.first);
        const QByteArray cible = QFile::encodeName(renommage.second);
        if (retire) {
            if (::unlink(provisoire.constData()) == 0)
                SynchroniserDossier(QFileInfo(renommage.first).path());
            Etape();
            continue;
        }
        int numero = 0;
        for (int essai = 0; essai < 3; ++essai) {
            if (essai > 0)
                ::usleep(useconds_t(50000) * useconds_t(essai));
            numero = RenommerPourLeGroupe(provisoire, cible) == 0 ? 0 : errno;
            if (numero == 0 || !Passagere(numero))
                break;
        }
        SortRenommage sort = SortRenommage::Fait;
        if (numero == ENOENT)
            numero = SuivreFinisseurs(ouverts, i, renommage.first, renommage.second, enregistres[std::size_t(i)], sort);
        if (numero == 0) {
            SynchroniserDossier(QFileInfo(renommage.second).path());
        } else if (numero == ENOENT && sort == SortRenommage::Fait) {
            // Made for it by a finisher.
        } else if (numero == ENOENT) {
            // Its temporary file gone without its rename: the group was
            // stopped for a newer save.
            if (ok && erreur)
                *erreur = TexteErreurErrno(numero);
            ok = false;
            retire = true;
        } else {
            if (!enPartie && erreur)
                *erreur = MessageEnregistrementPartiel(renommage.second, TexteErreurErrno(numero, renommage.second));
            enPartie = true;
            ok = false;
        }
        Etape();
    }
    // Made in part, the markers stay, so the next opening finishes it.
    // Otherwise they go, under the name they have: one already removed was
    // removed for this group, its renames made, one a finisher left holds
    // nothing more to do, and one a finisher stopped holds nothing more
    // either, its files all renamed by this writer.
    if (!enPartie) {
        for (qsizetype i = marqueurs.size() - 1; i >= 0; --i) {
            if (QFile::remove(marqueurs[i]) || QFile::remove(QDir(dossiers[i]).filePath(NomMarqueurArrete(nomMarqueur))))
                SynchroniserDossier(dossiers[i]);
        }
    }
    renommages_.clear();
    empreintes_.clear();
    // Its temporary names gone, the group lets its witnesses go.
    temoins_.clear();
    return ok;
}

bool RenommerSurDisque(const QString& Provisoire, const QString& Cible, QString* erreur)
{
    if (std::rename(QFile::encodeName(Provisoire).constData(), QFile::encodeName(Cible).constData()) != 0) {
        if (erreur)
            *erreur = TexteErreurErrno(errno, Cible);
        return false;
    }
    SynchroniserDossier(QFileInfo(Cible).path());
    return true;
}

// Completes, in Dossier and below, the renames of grouped saves cut short
// during them, then removes what dead writers left: their files, and the
// folders of a killed extraction with all they hold. Each folder's markers
// are honoured before its files are looked at, so a group saved in a folder
// below the one recovered keeps its new files; a marker that stays (its
// renames could not all be made, its group waits for its own workstation,
// or its save may be under way) keeps the files it names, for the next
// try. What a save still under way holds, here or on another workstation,
// is not touched. Each folder is entered from the one above it and worked
// on through its own descriptor (Dossier, Chemin its path), so a folder
// swapped for a link meanwhile is not followed; links are neither followed
// nor removed.
void RetirerRestesDans(int Dossier, const QString& Chemin, TJugeRestes& Juge, TRestesGardes& Gardes)
{
    // The folder as it is, not as a view's cache of it showed it a while
    // ago: a committed group another workstation left there is finished.
    SonderDossier(Dossier);
    QList<EntreeDossier> entrees = ListerDossier(Dossier);
    TerminerRemplacementsInterrompus(Dossier, Chemin, entrees, Juge, Gardes);
    // The witnesses last: a gone run's goes once its other files have.
    std::stable_partition(entrees.begin(), entrees.end(),
                          [](const EntreeDossier& entree) { return !EstTemoin(entree.Nom); });
    for (const EntreeDossier& entree : entrees) {
        const QString chemin = QDir(Chemin).filePath(entree.Nom);
        if (entree.Lien || !EstFichierTemporaire(entree.Nom)) {
            if (entree.Dossier) {
                const Descripteur sous = OuvrirSousDossier(Dossier, entree.Nom);
                if (sous.fd() >= 0)
                    RetirerRestesDans(sous.fd(), chemin, Juge, Gardes);
            }
            continue;
        }
        // A table's lock goes only when free, however old: its table may
        // stay open for days.
        if (RangerVerrouTableau(Dossier, entree.Nom))
            continue;
        if (Gardes.Garde(QFileInfo(chemin)))
            continue;
        // A removal a kill cut short, once its file's holder is certainly
        // gone; otherwise by its age, below.
        if (RetirerRetraitAbandonne(Dossier, entree.Nom))
            continue;
        const bool va = EstTemoin(entree.Nom) ? Juge.TemoinARetirer(Dossier, entree.Nom, entree.DateNs)
                                              : Juge.Abandonne(Dossier, entree.Nom, DateDuReste(Dossier, entree));
        if (va)
            RetirerReste(Dossier, entree.Nom, entree.Dossier);
    }
}

bool TerminerRemplacementsInterrompus(const QString& Dossier)
{
    TJugeRestes juge(Dossier);
    TRestesGardes gardes;
    const Descripteur dossier = OuvrirDossier(Dossier);
    if (dossier.fd() < 0)
        return true;
    SonderDossier(dossier.fd());
    return TerminerRemplacementsInterrompus(dossier.fd(), Dossier, ListerDossier(dossier.fd()), juge, gardes);
}

bool TerminerRemplacementsInterrompus(int DossierOuvert, const QString& Dossier, const QList<EntreeDossier>& Entrees,
                                      TJugeRestes& Juge, TRestesGardes& Gardes)
{
    const QString dossier = QDir::cleanPath(QFileInfo(Dossier).absoluteFilePath());
    // The newest group first: when two name one file, the older one then
    // finds it changed and is dropped.
    // Each marker is read here once, for that order and its writer's rule,
    // then once more right before its group is acted on (TerminerMarqueur),
    // for what its finishers recorded meanwhile.
    struct Lu
    {
        QPair<qint64, qint64> date;
        QString nom;
        std::optional<ContenuMarqueur> contenu;
    };
    std::vector<Lu> marqueurs;
    Point(PointGroupe::DossierListe, dossier);
    for (const EntreeDossier& entree : Entrees)
        if (!entree.Lien && !entree.Dossier && EstMarqueur(entree.Nom)) {
            std::optional<ContenuMarqueur> contenu = LireMarqueurDans(DossierOuvert, entree.Nom);
            marqueurs.push_back({DateGroupe(contenu, entree), entree.Nom, std::move(contenu)});
        }
    std::sort(marqueurs.begin(), marqueurs.end(), [](const Lu& a, const Lu& b) {
        return a.date != b.date ? a.date > b.date : a.nom < b.nom;
    });
    bool ok = true;
    for (const Lu& marqueur : marqueurs) {
        const std::optional<EntreeDossier> entree = LireEntree(DossierOuvert, marqueur.nom);
        if (!entree)
            continue;
        const QString chemin = QDir(dossier).filePath(marqueur.nom);
        // A marker that says this version is this version's: its writer
        // takes a rename made for it as its own, so its group needs no
        // judgement of its writer's life (TerminerMarqueur). An earlier
        // version's writer does not, digests or none: its save may be under
        // way, and what it names, some maybe older than its marker, must
        // stay too.
        const std::optional<ContenuMarqueur>& contenu = marqueur.contenu;
        if (contenu && !contenu->Actuel() && !Juge.Abandonne(DossierOuvert, entree->Nom, entree->DateNs)) {
            ok = false;
            GarderNommes(chemin, *contenu, Gardes);
            // Left half renamed, it is said: its files stay partly old
            // until its workstation opens the folder again, or the age.
            if (TRepriseGroupe(DossierOuvert, dossier, marqueur.nom, entree->DateNs, Juge, Gardes).Entame()) {
                QStringList cibles;
                for (const Renommage& renommage : contenu->renommages)
                    cibles.append(renommage.propre ? QDir(dossier).filePath(renommage.cible) : renommage.cible);
                const std::optional<Auteur> auteur = LireAuteur(marqueur.nom);
                const std::optional<qint64> horloge = Juge.Horloge();
                const qint64 age = horloge && entree->DateNs ? *horloge - *entree->DateNs / 1000000000 : 0;
                Gardes.NoterEnAttente(cibles, auteur ? auteur->poste : QString(),
                                      std::clamp<qint64>(kAgeRestesAbandonnes - age, 0, kAgeRestesAbandonnes));
            }
            continue;
        }
        ok = TerminerMarqueur(DossierOuvert, dossier, marqueur.nom, entree->DateNs, Juge, Gardes) && ok;
    }
    return ok;
}

void TRestesGardes::GarderFichier(const QString& Chemin)
{
    fichiers_.insert(QDir::cleanPath(QFileInfo(Chemin).absoluteFilePath()));
}

void TRestesGardes::GarderEcrivain(const QString& Marqueur)
{
    const std::optional<Auteur> auteur = LireAuteur(QFileInfo(Marqueur).fileName());
    ecrivains_.append(auteur ? Ecrivain{true, auteur->poste, auteur->processus, auteur->jeton} : Ecrivain{});
    GarderFichier(Marqueur);
}

void TRestesGardes::NoterInacheve(const QString& Cible)
{
    const QString chemin = QDir::cleanPath(QFileInfo(Cible).absoluteFilePath());
    if (!inacheves_.contains(chemin))
        inacheves_.append(chemin);
}

bool TRestesGardes::Garde(const QFileInfo& Reste) const
{
    if (fichiers_.contains(QDir::cleanPath(Reste.absoluteFilePath())))
        return true;
    const std::optional<Auteur> auteur = LireAuteur(Reste.fileName());
    for (const Ecrivain& ecrivain : ecrivains_)
        if (ecrivain.nomme ? auteur && auteur->poste == ecrivain.poste && auteur->processus == ecrivain.processus
                                 && auteur->jeton == ecrivain.jeton
                           : !auteur)
            return true;
    return false;
}

void DefinirEmpreintesMarqueurs(bool Ecrites)
{
    empreintesEcrites = Ecrites;
}

bool TJugeRestes::Abandonne(const QFileInfo& Reste)
{
    const Descripteur dossier = OuvrirDossier(Reste.path());
    return Abandonne(dossier.fd(), Reste.fileName(), DateChangementNs(Reste.filePath()));
}

bool TJugeRestes::Abandonne(int Dossier, const QString& Nom, std::optional<qint64> DateNs)
{
    return Juger(Dossier, Nom, DateNs);
}

bool TJugeRestes::TemoinARetirer(int Dossier, const QString& Nom, std::optional<qint64> DateNs)
{
    // Kept while another name of its run stays there (a group whose folder
    // cannot be written now), for the opening that finishes it. One that
    // records nothing yet, with no name of its run beside it, is a run's
    // killed as it made it, or one about to lock it: it goes under its
    // lock, which a live run takes before it records, and which it checks
    // its name still designates, making it again otherwise.
    if (Dossier < 0 || !EstTemoin(Nom))
        return false;
    const std::optional<Auteur> auteur = LireAuteur(Nom);
    return auteur && (Juger(Dossier, Nom, DateNs) || TemoinVide(Dossier, Nom)) && !AutresNomsDuRun(Dossier, *auteur);
}

std::optional<qint64> TJugeRestes::Horloge()
{
    if (!maintenant_) {
        // A file created now carries the folder's clock.
        const Descripteur dossier = OuvrirDossier(dossier_);
        maintenant_ = (dossier.fd() >= 0 ? SonderDossier(dossier.fd()) : std::nullopt).value_or(LLONG_MIN);
    }
    if (*maintenant_ == LLONG_MIN)
        return std::nullopt;
    return *maintenant_;
}

void TRestesGardes::NoterEnAttente(const QStringList& Cibles, const QString& Poste, qint64 ResteSecondes)
{
    QStringList chemins;
    for (const QString& cible : Cibles)
        chemins.append(QDir::cleanPath(QFileInfo(cible).absoluteFilePath()));
    enAttente_.append({chemins, Poste, ResteSecondes});
}

bool TJugeRestes::Juger(int Dossier, const QString& Nom, std::optional<qint64> DateNs)
{
    const std::optional<Auteur> auteur = LireAuteur(Nom);
    const bool ici = auteur && auteur->poste.compare(PosteEncode(), Qt::CaseInsensitive) == 0;
    // This run's own, whatever its form.
    if (ici && auteur->processus == ::getpid() && auteur->jeton == JetonTexte())
        return false;
    if (ici && auteur->temoigne) {
        // Its name says its run held a witness there: the witness judges
        // it, or the age does, never its number. The witness (a leftover
        // itself) is judged so too, never by its lock alone, which may be
        // free to this view while its run holds it through another.
        const VieTemoin vie = VieDuTemoin(Dossier, *auteur);
        if (vie == VieTemoin::Finie)
            return true;
        if (vie == VieTemoin::Tenue)
            return false;
    } else if (ici && !auteur->parAge) {
        // A name of an earlier version, written before witnesses: judged
        // by its process number, as then. Under this run's number, another
        // token, or none (a name written before tokens), is a killed run's
        // that had the number before (a sandbox gives each run the same).
        if (auteur->processus == ::getpid())
            return true;
        if (ProcessusDisparu(auteur->processus))
            return true;
    }
    // A run that held no witness, another workstation's earlier name, a
    // name that tells no one, a witness that cannot judge, or a living
    // process that may be another program under a reused number: the age
    // decides.
    const std::optional<qint64> maintenant = Horloge();
    return DateNs && maintenant && *maintenant - *DateNs / 1000000000 >= kAgeRestesAbandonnes;
}

} // namespace qv
