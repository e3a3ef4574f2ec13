#include "platform/groupeecritures.h"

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

bool EstMarqueur(const QString& nom)
{
    if (nom == kNomMarqueurRenommages)
        return true;
    const std::optional<Auteur> auteur = LireAuteur(nom);
    return auteur && auteur->suite.startsWith(kMotMarqueur);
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

// The state of the file Nom of an open folder, its link not followed;
// nothing for a link or anything but a plain file, and nothing either, with
// Passager set, when the system could not say (a passing error, which proves
// no newer save).
std::optional<Etat> EtatSurDisque(int dossier, const QByteArray& nom, bool* Passager = nullptr)
{
    struct stat etat;
    if (::fstatat(dossier, nom.constData(), &etat, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return Etat{};
        if (Passager)
            *Passager = true;
        return std::nullopt;
    }
    if (!S_ISREG(etat.st_mode))
        return std::nullopt;
    return Etat{true, etat.st_size, etat.st_mtim.tv_sec, etat.st_mtim.tv_nsec, etat.st_ino};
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

// The SHA-256 of the plain file Nom of an open folder, its link not
// followed; nothing for a file gone, a link or anything but a plain file,
// and nothing either, with Passager set, when the system could not read it
// (a passing error, which proves no newer save).
std::optional<QByteArray> EmpreinteSurDisque(int dossier, const QByteArray& nom, bool* Passager = nullptr)
{
    const auto passager = [Passager] {
        if (Passager)
            *Passager = true;
        return std::nullopt;
    };
    // Without waiting: a FIFO put in the file's place is refused below.
    const int fd = ::openat(dossier, nom.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ELOOP)
            return std::nullopt;
        return passager();
    }
    const Descripteur fichier(fd);
    struct stat etat;
    if (::fstat(fd, &etat) != 0)
        return passager();
    if (!S_ISREG(etat.st_mode))
        return std::nullopt;
    QCryptographicHash hachage(QCryptographicHash::Sha256);
    QByteArray tampon(1 << 16, Qt::Uninitialized);
    for (;;) {
        const ssize_t lus = ::read(fd, tampon.data(), size_t(tampon.size()));
        if (lus < 0) {
            if (errno == EINTR)
                continue;
            return passager();
        }
        if (lus == 0)
            return hachage.result();
        hachage.addData(QByteArrayView(tampon.constData(), lus));
    }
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

// The marker Nom of an open folder, read only when its size, looked at
// before any byte is, is within what the largest group writes: a longer one
// is no save, refused as one holding a line the program never writes.
// Nothing for a refused marker, and nothing either, with Illisible set, for
// one that cannot be read now.
std::optional<ContenuMarqueur> LireMarqueurDans(int dossier, const QString& nom, bool* Illisible = nullptr)
{
    const auto illisible = [Illisible]() -> std::optional<ContenuMarqueur> {
        if (Illisible)
            *Illisible = true;
        return std::nullopt;
    };
    const std::optional<Etat> etat = EtatSurDisque(dossier, QFile::encodeName(nom));
    if (!etat || !etat->existe)
        return illisible();
    if (etat->taille > kTailleMaxMarqueur)
        return std::nullopt;
    QByteArray octets;
    if (!LireFichierOctetsDans(dossier, nom, octets, nullptr, kTailleMaxMarqueur))
        return illisible();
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

// The markers of one group (one name) in the folders its renames reach:
// the folder of a file or one above it, each folder's read once, its
// renames found by their whole paths.
class MarqueursDuGroupe
{
public:
    explicit MarqueursDuGroupe(const QString& Nom) : nom_(Nom) {}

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
    QStringList Dossiers() const { return trouves_; }
    // A marker there that could not be read: the group may still be whole.
    bool Illisible() const { return illisible_; }
    // The marker of Dossier as already read (nothing: refused whole).
    const QHash<QPair<QString, QString>, Renommage>& Noter(const QString& Dossier,
                                                          const std::optional<ContenuMarqueur>& Contenu)
    {
        QHash<QPair<QString, QString>, Renommage> propres;
        if (Contenu) {
            const QDir dossier(Dossier);
            for (const Renommage& renommage : Contenu->renommages)
                if (renommage.propre)
                    propres.insert(qMakePair(dossier.filePath(renommage.provisoire), dossier.filePath(renommage.cible)),
                                   renommage);
            trouves_.append(Dossier);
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
        const std::optional<EntreeDossier> entree =
            dossier.fd() >= 0 ? LireEntree(dossier.fd(), nom_) : std::nullopt;
        if (!entree || entree->Lien)
            return Noter(Dossier, std::nullopt);
        bool illisible = !entree->Fichier;
        const std::optional<ContenuMarqueur> contenu =
            illisible ? std::nullopt : LireMarqueurDans(dossier.fd(), nom_, &illisible);
        illisible_ = illisible_ || illisible;
        return Noter(Dossier, contenu);
    }

    QString nom_;
    QMap<QString, QHash<QPair<QString, QString>, Renommage>> lus_;
    QStringList trouves_;
    bool illisible_ = false;
};

// A marker that stays keeps itself and the temporary files it names.
void GarderNommes(const QString& marqueur, const ContenuMarqueur& contenu, TRestesGardes& gardes)
{
    const QDir dossier = QFileInfo(marqueur).absoluteDir();
    gardes.GarderFichier(marqueur);
    for (const Renommage& renommage : contenu.renommages)
        gardes.GarderFichier(renommage.propre ? dossier.filePath(renommage.provisoire) : renommage.provisoire);
}

// Whether the file Nom of an open folder, seen now in the state Present,
// holds what a marker recorded of a file (the state Attendu and, from this
// version on, the digest Empreinte): judged by content, as a copy, a
// restore or a coarse clock changes the times of files whose content it
// keeps, and may give a newer save the same time. A size apart proves a
// change without reading. Without a digest, the state alone decides, as it
// did. A file that could not be read just now proves nothing: Passager is
// set.
bool CommeEnregistre(int dossier, const QByteArray& nom, const Etat& Present, const Etat& Attendu,
                     const QByteArray& Empreinte, bool& Passager)
{
    if (!Present.existe || !Attendu.existe)
        return Present.existe == Attendu.existe;
    if (Empreinte.isEmpty())
        return Present == Attendu;
    if (Present.taille != Attendu.taille)
        return false;
    const std::optional<QByteArray> lue = EmpreinteSurDisque(dossier, nom, &Passager);
    return lue && *lue == Empreinte;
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

// Whether the target Nom of an open folder, seen now in the state Present,
// holds the new file of the rename R: what its marker recorded of the
// temporary file, by its content where the marker has its digest.
bool TientLeNouveau(int dossier, const QByteArray& nom, const Etat& Present, const Renommage& R, bool& Passager)
{
    if (R.empreinteProvisoire.isEmpty())
        return CommeEnregistre(dossier, nom, Present, R.etatProvisoire, R.empreinteProvisoire, Passager);
    const std::optional<QByteArray> lue = EmpreinteSurDisque(dossier, nom, &Passager);
    return lue && *lue == R.empreinteProvisoire;
}

std::function<void(const QString&)> etapeReprise;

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

// Puts a group's file that a finisher took under Prise back under its
// temporary name Provisoire, where the file is the group's (its digest
// Empreinte) and that name is free: a finisher killed holding it leaves
// it there. True once it is back. One still holding it finds it gone at
// its swap and renames nothing.
bool RendrePrise(int dossier, const QByteArray& Prise, const QByteArray& Provisoire, const QByteArray& Empreinte)
{
    const std::optional<QByteArray> lue = EmpreinteSurDisque(dossier, Prise);
    if (!lue || *lue != Empreinte)
        return false;
    if (RenommerDans(dossier, Prise, Provisoire, RENAME_NOREPLACE) != 0) {
        // No such call here (a network folder): the name looked at free
        // right before.
        struct stat etat;
        if ((errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            || ::fstatat(dossier, Provisoire.constData(), &etat, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT
            || RenommerDans(dossier, Prise, Provisoire, 0) != 0)
            return false;
    }
    SynchroniserDisque(dossier);
    return true;
}

// Adds a record line to the marker Nom of an open folder, where it still is:
// a marker gone meanwhile (its group ended) is not made again. A marker
// that would pass the bound is left as it is: it then holds enough.
void ConsignerDans(int dossier, const QByteArray& nom, const QByteArray& ligne)
{
    const int fd = ::openat(dossier, nom.constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    const Descripteur marqueur(fd);
    struct stat etat;
    const QByteArray octets = ligne + '\n';
    if (::fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode) || etat.st_size + octets.size() > kTailleMaxMarqueur)
        return;
    if (::write(fd, octets.constData(), size_t(octets.size())) == octets.size())
        SynchroniserDisque(fd);
}

// What a finisher's rename of one file of a group came to.
enum class Depot {
    Fait,    // the target holds the group's file
    Change,  // the target is a newer save, which stays
    Attente, // nothing can be told now (another finisher holds it, an error)
    Echec    // the system refused (Numero)
};

// Whether the plain file Nom of an open folder holds what the marker
// recorded of the target before the group (Ancien) or the group's file.
enum class Tenu { Ancien, Nouveau, Autre, Inconnu };
Tenu CeQueTient(int dossier, const QByteArray& nom, const Renommage& R)
{
    bool passager = false;
    const std::optional<Etat> etat = EtatSurDisque(dossier, nom, &passager);
    if (passager)
        return Tenu::Inconnu;
    if (!etat)
        return Tenu::Autre;
    if (!etat->existe)
        return R.etatCible.existe ? Tenu::Autre : Tenu::Ancien;
    const std::optional<QByteArray> lue = EmpreinteSurDisque(dossier, nom, &passager);
    if (passager)
        return Tenu::Inconnu;
    if (lue && *lue == R.empreinteProvisoire)
        return Tenu::Nouveau;
    if (!R.etatCible.existe)
        return Tenu::Autre;
    const bool ancien = R.empreinteCible.isEmpty() ? *etat == R.etatCible : lue == R.empreinteCible;
    return ancien ? Tenu::Ancien : Tenu::Autre;
}

// Puts the group's file of one rename over its target, acting only on what
// it holds at that moment: the target is read again right before, and
// where the file system can swap two names at once the group's file is
// first taken under a name of this run's (Prise, so that its writer, whose
// own rename then finds it gone, never moves a file that came out of the
// target), then swapped with the target, and what came out is read: a
// newer save that came out goes back at once and the group's file back to
// its name. Where no such call exists, the window between the last read and
// the rename stays.
//
// Avant is called right before the take: the writer, finding its file gone
// from then on, waits for the end of this rename.
Depot Deposer(const Operation& Op, const QByteArray& Prise, int& Numero, const std::function<void()>& Avant)
{
    const int fd = Op.dossier.fd();
    const Renommage& r = Op.renommage;
    switch (CeQueTient(fd, Op.cible, r)) {
    case Tenu::Autre:
        return Depot::Change;
    case Tenu::Inconnu:
        return Depot::Attente;
    case Tenu::Nouveau:
    case Tenu::Ancien:
        break;
    }
    const auto faitEntreTemps = [&] {
        return CeQueTient(fd, Op.cible, r) == Tenu::Nouveau ? Depot::Fait : Depot::Attente;
    };
    Avant();
    if (RenommerDans(fd, Op.provisoire, Prise, 0) != 0) {
        Numero = errno;
        return Numero == ENOENT ? faitEntreTemps() : Depot::Echec;
    }
    const auto remettre = [&] { RenommerDans(fd, Prise, Op.provisoire, 0); };
    if (etapeReprise)
        etapeReprise(QDir(Op.chemin).filePath(QFile::decodeName(Op.cible)));
    if (RenommerDans(fd, Prise, Op.cible, r.etatCible.existe ? RENAME_EXCHANGE : RENAME_NOREPLACE) != 0) {
        Numero = errno;
        if (Numero == EINVAL || Numero == ENOSYS || Numero == EOPNOTSUPP) {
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
    if (!r.etatCible.existe)
        return Depot::Fait;
    const Tenu sorti = CeQueTient(fd, Prise, r);
    if (sorti == Tenu::Ancien || sorti == Tenu::Nouveau) {
        if (::unlinkat(fd, Prise.constData(), 0) == 0)
            SynchroniserDisque(fd);
        return Depot::Fait;
    }
    // A newer save came out, or what came out cannot be read: it goes back.
    if (RenommerDans(fd, Prise, Op.cible, RENAME_EXCHANGE) == 0)
        remettre();
    SynchroniserDisque(fd);
    return sorti == Tenu::Autre ? Depot::Change : Depot::Attente;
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

private:
    enum class Suite { Avancer, Abandonner, Garder };

    bool Preparer();
    bool Constater();
    std::optional<EtatRenommage> ConstaterRenommage(std::size_t Rang, bool& Present);
    Suite Decider();
    Suite ConsignerChanges();
    bool Avancer();
    void Abandonner();

    // A record goes to every marker of the group found, so that its writer
    // reads it in its own.
    void Consigner(const QByteArray& Mot, std::size_t Rang, const QByteArray& Suite = {});
    bool Garder()
    {
        GarderNommes(chemin_, *contenu_, gardes_);
        return false;
    }
    // A folder that cannot be written: the group waits whole, and the
    // opening says why.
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
};

bool TRepriseGroupe::Terminer()
{
    bool illisible = false;
    contenu_ = LireMarqueurDans(dossierOuvert_, nom_, &illisible);
    if (illisible) {
        gardes_.GarderEcrivain(chemin_);
        return false;
    }
    if (!contenu_) {
        if (!Abandonne()) {
            gardes_.GarderEcrivain(chemin_);
            return false;
        }
        RetirerDuDossier(dossierOuvert_, nom_);
        return true;
    }
    groupe_.Noter(dossier_, contenu_);
    if (!Preparer() || !Constater())
        return Garder();
    Suite suite = Decider();
    if (suite == Suite::Avancer && !Aucun(EtatRenommage::Change))
        suite = ConsignerChanges();
    if (suite == Suite::Garder)
        return Garder();
    if (suite == Suite::Avancer) {
        if (!Avancer())
            return false;
    } else {
        Abandonner();
    }
    for (const QString& autre : groupe_.Dossiers())
        if (autre != dossier_)
            Retirer(QDir(autre).filePath(nom_));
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

// One rename as it stands now, and whether its temporary file is there
// (Present); nothing for a passing reason. A file of a folder whose marker
// is not here may be another one under the same path (a folder of another
// workstation's own): what it holds proves no newer save.
std::optional<EtatRenommage> TRepriseGroupe::ConstaterRenommage(std::size_t Rang, bool& Present)
{
    const Operation& operation = operations_[Rang];
    const bool proprietaire = proprietaires_[Rang];
    const int fd = operation.dossier.fd();
    bool passager = operation.dossierPassager;
    Present = false;
    if (fd < 0) {
        if (passager)
            return std::nullopt;
        return proprietaire ? EtatRenommage::Change : EtatRenommage::Invisible;
    }
    const Renommage& r = operation.renommage;
    // The group's file left by a finisher killed while it held it.
    if (contenu_->Actuel() && proprietaire)
        for (const QByteArray& prise : contenu_->prises.values(qsizetype(Rang)))
            if (RendrePrise(fd, prise, operation.provisoire, r.empreinteProvisoire))
                break;
    const std::optional<Etat> provisoire = EtatSurDisque(fd, operation.provisoire, &passager);
    const std::optional<Etat> cible = EtatSurDisque(fd, operation.cible, &passager);
    if (passager)
        return std::nullopt;
    EtatRenommage etat = EtatRenommage::Change;
    Present = provisoire && provisoire->existe;
    if (provisoire && cible && contenu_->empreintes) {
        // Each file opened and read, its size and its presence never
        // taken from a look at its name alone: a view of the folder (a
        // FUSE mount) may show for a while what a name held before
        // another view changed it, while what it opens is there now.
        const std::optional<QByteArray> lueProvisoire = EmpreinteSurDisque(fd, operation.provisoire, &passager);
        const std::optional<QByteArray> lueCible = EmpreinteSurDisque(fd, operation.cible, &passager);
        const bool intacte = r.etatCible.existe
                                 ? (r.empreinteCible.isEmpty() ? *cible == r.etatCible : lueCible == r.empreinteCible)
                                 : !lueCible && !cible->existe;
        Present = lueProvisoire.has_value();
        if (lueProvisoire) {
            if (*lueProvisoire == r.empreinteProvisoire && intacte)
                etat = EtatRenommage::AFaire;
        } else if (lueCible == r.empreinteProvisoire) {
            etat = EtatRenommage::Fait;
            // Made, not merely alike: the new content is not what the
            // target held before.
            preuve_ = preuve_ || !r.etatCible.existe
                      || (!r.empreinteCible.isEmpty() && r.empreinteCible != r.empreinteProvisoire);
        } else if (!proprietaire && intacte) {
            etat = EtatRenommage::Retire;
        }
    } else if (provisoire && cible) {
        if (!contenu_->etats) {
            etat = provisoire->existe ? EtatRenommage::AFaire : EtatRenommage::Fait;
        } else if (provisoire->existe) {
            if (CommeEnregistre(fd, operation.provisoire, *provisoire, r.etatProvisoire, r.empreinteProvisoire,
                                passager)
                && CommeEnregistre(fd, operation.cible, *cible, r.etatCible, r.empreinteCible, passager))
                etat = EtatRenommage::AFaire;
        } else if (TientLeNouveau(fd, operation.cible, *cible, r, passager)) {
            etat = EtatRenommage::Fait;
        }
    }
    if (passager)
        return std::nullopt;
    if (etat == EtatRenommage::Change && !proprietaire)
        etat = EtatRenommage::Invisible;
    return etat;
}

// What is done with the group, by its state (the header's table). It
// records and removes nothing; only its run's life may be judged.
TRepriseGroupe::Suite TRepriseGroupe::Decider()
{
    const bool actuel = contenu_->Actuel();
    // A change once seen is kept: the group is never finished after it,
    // and what it renamed stays.
    if (actuel && (!contenu_->changes.isEmpty() || !contenu_->otes.isEmpty()))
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
                Consigner(kLigneChange, i);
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
            // Held a moment under a name judged by its age only: making
            // a witness there would sweep the folder meanwhile.
            const QByteArray prise =
                QFile::encodeName(NomTemporaireForme(QStringLiteral("fichier"), Aleatoire(), false));
            depot = Deposer(operation, prise, numero, [&] { Consigner(kLignePrise, i, prise); });
        } else if (::renameat(fd, operation.provisoire.constData(), fd, operation.cible.constData()) == 0) {
            depot = Depot::Fait;
        } else {
            numero = errno;
            // Made meanwhile by another recovery: the target holds the
            // group's new file, and the group goes on.
            bool passager = false;
            const std::optional<Etat> cible = EtatSurDisque(fd, operation.cible, &passager);
            if (numero == ENOENT && cible
                && TientLeNouveau(fd, operation.cible, *cible, operation.renommage, passager) && !passager)
                depot = Depot::Fait;
        }
        if (depot == Depot::Fait) {
            SynchroniserDisque(fd);
            if (actuel)
                Consigner(kLigneFait, i);
            continue;
        }
        if (depot == Depot::Change) {
            // Seen at its own rename: no later rename of the group.
            Consigner(kLigneChange, i);
            return Garder();
        }
        refuse = refuse || (depot == Depot::Echec && EstRefusEcriture(numero));
        ok = false;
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
// and nothing of it is renamed. Each is recorded first, for its writer,
// which holds its markers open.
void TRepriseGroupe::Abandonner()
{
    for (std::size_t i = 0; i < operations_.size(); ++i) {
        const Operation& operation = operations_[i];
        if (!proprietaires_[i] || operation.dossier.fd() < 0 || !presents_[i])
            continue;
        if (contenu_->Actuel())
            Consigner(kLigneOte, i);
        if (::unlinkat(operation.dossier.fd(), operation.provisoire.constData(), 0) == 0)
            SynchroniserDisque(operation.dossier.fd());
    }
}

void TRepriseGroupe::Consigner(const QByteArray& Mot, std::size_t Rang, const QByteArray& Suite)
{
    const QByteArray nomMarqueur = QFile::encodeName(nom_);
    const QByteArray ligne = Mot + QByteArray::number(qulonglong(Rang)) + (Suite.isEmpty() ? "" : ' ' + Suite);
    for (const QString& autre : groupe_.Dossiers())
        if (autre != dossier_)
            if (const Descripteur d = OuvrirDossier(autre); d.fd() >= 0)
                ConsignerDans(d.fd(), nomMarqueur, ligne);
    ConsignerDans(dossierOuvert_, nomMarqueur, ligne);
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
std::optional<ContenuMarqueur> LireMarqueurOuvert(int fd)
{
    char premier = 0;
    if (::pread(fd, &premier, 1, 0) == 1)
        (void)!::pwrite(fd, &premier, 1, 0);
    QByteArray octets;
    char tampon[8192];
    for (off_t position = 0;;) {
        const ssize_t lus = ::pread(fd, tampon, sizeof tampon, position);
        if (lus < 0 && errno == EINTR)
            continue;
        if (lus < 0)
            return std::nullopt;
        if (lus == 0)
            return LireMarqueur(octets);
        octets.append(tampon, lus);
        position += lus;
        if (octets.size() > kTailleMaxMarqueur)
            return std::nullopt;
    }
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
    Retire   // the group stopped for a newer save, the file not renamed
};
// Prises gets the names the finishers took the file under.
SortRenommage SortDuRenommage(const std::vector<Descripteur>& Marqueurs, qsizetype Rang, QList<QByteArray>& Prises)
{
    Prises.clear();
    bool pris = false;
    bool change = false;
    for (const Descripteur& marqueur : Marqueurs) {
        const std::optional<ContenuMarqueur> contenu = LireMarqueurOuvert(marqueur.fd());
        if (!contenu)
            continue;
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
    return change ? SortRenommage::Retire : pris ? SortRenommage::EnCours : SortRenommage::Fait;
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
    for (const auto& renommage : renommages_) {
        const QString dossier = DossierMarqueur(groupe, renommage.second);
        if (!dossiers.contains(dossier))
            dossiers.append(dossier);
        const std::optional<Etat> provisoire = EtatSurDisque(AT_FDCWD, QFile::encodeName(renommage.first));
        if (!provisoire || !provisoire->existe) {
            if (erreur)
                *erreur = TexteErreurErrno(provisoire ? ENOENT : errno);
            Abandonner();
            return false;
        }
        const QByteArray nomCible = QFile::encodeName(renommage.second);
        const Etat cible = EtatSurDisque(AT_FDCWD, nomCible).value_or(Etat{});
        etats += EcrireEtat(*provisoire) + ' ' + EcrireEtat(cible) + '\n';
        // A target that cannot be read now gets no digest: its state alone
        // will judge it.
        const QByteArray empreinteCible = cible.existe && empreintesEcrites
                                              ? EmpreinteSurDisque(AT_FDCWD, nomCible).value_or(QByteArray())
                                              : QByteArray();
        empreintes += EcrireEmpreinte(empreintes_.value(renommage.first)) + ' ' + EcrireEmpreinte(empreinteCible)
                      + '\n';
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
    std::vector<Descripteur> ouverts;
    for (const QString& dossier : dossiers) {
        const QDir d(dossier);
        QByteArray contenu;
        for (const auto& renommage : renommages_) {
            contenu += CheminPourMarqueur(d, renommage.first) + '\n';
            contenu += CheminPourMarqueur(d, renommage.second) + '\n';
        }
        const QString marqueur = d.filePath(nomMarqueur);
        if (!RemplacerFichier(marqueur, contenu + etats, erreur)) {
            for (const QString& ecrit : marqueurs)
                QFile::remove(ecrit);
            Abandonner();
            return false;
        }
        marqueurs.append(marqueur);
        // Open for writing too, so that a read through a network view can
        // make it ask the server (LireMarqueurOuvert).
        int ouvert = ::open(QFile::encodeName(marqueur).constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (ouvert < 0)
            ouvert = ::open(QFile::encodeName(marqueur).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        ouverts.emplace_back(ouvert);
        Etape();
    }
    // Committed: from here on any opening may finish the group, and a
    // rename it made for this one is this one's. The group only goes
    // forward: a rename the system refuses is tried again, and where it
    // still fails the save is said made in part, its markers left for the
    // next opening, which finishes it.
    bool ok = true;
    bool enPartie = false;
    for (qsizetype i = 0; i < renommages_.size(); ++i) {
        const auto& renommage = renommages_[i];
        const QByteArray provisoire = QFile::encodeName(renommage.first);
        const QByteArray cible = QFile::encodeName(renommage.second);
        int numero = 0;
        for (int essai = 0; essai < 3; ++essai) {
            if (essai > 0)
                ::usleep(useconds_t(50000) * useconds_t(essai));
            numero = RenommerPourLeGroupe(provisoire, cible) == 0 ? 0 : errno;
            if (numero == 0 || !Passagere(numero))
                break;
        }
        // A finisher holding the file ends its rename in a moment: the file
        // in place, or back under its name, for this writer to rename (its
        // save lands last). One killed meanwhile leaves it under the name it
        // took it under: past kAttenteFinisseurMs this writer takes it back
        // from there and renames it itself.
        SortRenommage sort = SortRenommage::Fait;
        if (numero == ENOENT) {
            QElapsedTimer attente;
            attente.start();
            QList<QByteArray> prises;
            while ((sort = SortDuRenommage(ouverts, i, prises)) == SortRenommage::EnCours) {
                if (attente.elapsed() > attenteFinisseurMs) {
                    const Descripteur dossierCible = OuvrirDossier(QFileInfo(renommage.second).path());
                    const QByteArray nom = QFile::encodeName(QFileInfo(renommage.first).fileName());
                    const bool rendu = dossierCible.fd() >= 0
                                       && std::any_of(prises.cbegin(), prises.cend(), [&](const QByteArray& prise) {
                                              return RendrePrise(dossierCible.fd(), prise, nom,
                                                                 empreintes_.value(renommage.first));
                                          });
                    numero = rendu && RenommerPourLeGroupe(provisoire, cible) == 0 ? 0 : ENOENT;
                    sort = SortRenommage::Retire;
                    break;
                }
                ::usleep(20000);
                numero = RenommerPourLeGroupe(provisoire, cible) == 0 ? 0 : errno;
                if (numero != ENOENT)
                    break;
            }
        }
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
        } else {
            if (!enPartie && erreur)
                *erreur = MessageEnregistrementPartiel(renommage.second, TexteErreurErrno(numero));
            enPartie = true;
            ok = false;
        }
        Etape();
    }
    // Made in part, the markers stay, so the next opening finishes it.
    // Otherwise they go: one already removed was removed for this group,
    // its renames made, and one a finisher left holds nothing more to do.
    if (!enPartie) {
        for (qsizetype i = marqueurs.size() - 1; i >= 0; --i) {
            if (QFile::remove(marqueurs[i]))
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
            *erreur = TexteErreurErrno(errno);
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
    if (!maintenant_) {
        // A file created now carries the folder's clock.
        const Descripteur dossier = OuvrirDossier(dossier_);
        maintenant_ = (dossier.fd() >= 0 ? SonderDossier(dossier.fd()) : std::nullopt).value_or(LLONG_MIN);
    }
    return DateNs && *maintenant_ != LLONG_MIN && *maintenant_ - *DateNs / 1000000000 >= kAgeRestesAbandonnes;
}

} // namespace qv
