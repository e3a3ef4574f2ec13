#include "base/archive.h"

#include "base/fichiersoutils.h"
#include "platform/erreursysteme.h"
#include "platform/fichiertexte.h"
#include "platform/groupeecritures.h"
#include "platform/marqueutilisation.h"
#include "platform/nomsfichiers.h"
#include "platform/temoin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>

#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

constexpr int kEtapesJauge = 7;

// The piece of an entry held in memory at a time while it is extracted.
constexpr size_t kTailleMorceau = 256 * 1024;

// DOS attributes a Windows reader of the archive looks at.
constexpr uint32_t kDosLectureSeule = 0x01;
constexpr uint32_t kDosDossier = 0x10;

void Avancer(const JaugeArchive& jauge, int position)
{
    if (jauge)
        jauge(position, kEtapesJauge);
}

// A libzip failure in the program's words: the system's cause when there
// is one (a full disk shows as a failed seek or write), libzip's own text
// only for the rare rest. The cause is judged where it was met: on a data
// file a source could not open or read (in Sources), else on the archive.
QString TexteZip(zip_error_t* erreur, const QString& Archive, const QString& Sources = {})
{
    const int code = zip_error_code_zip(erreur);
    const int systeme = zip_error_code_system(erreur);
    // libzip marks a short write with EINTR; on a file it means a full disk,
    // told as the file writer tells it.
    if (code == ZIP_ER_WRITE && systeme == EINTR)
        return TexteErreurErrno(ENOSPC);
    if (zip_error_system_type(erreur) == ZIP_ET_SYS && systeme != 0)
        return TexteErreurErrno(systeme,
                                (code == ZIP_ER_OPEN || code == ZIP_ER_READ) && !Sources.isEmpty() ? Sources : Archive);
    if (code == ZIP_ER_MEMORY)
        return QStringLiteral("Mémoire insuffisante.");
    return QString::fromLocal8Bit(zip_error_strerror(erreur));
}

QString TexteZip(zip_t* archive, const QString& Archive, const QString& Sources = {})
{
    return TexteZip(zip_get_error(archive), Archive, Sources);
}

struct FermerZip
{
    void operator()(zip_t* archive) const
    {
        if (archive)
            zip_discard(archive);
    }
};
using Zip = std::unique_ptr<zip_t, FermerZip>;

struct FermerFichierZip
{
    void operator()(zip_file_t* fichier) const
    {
        if (fichier)
            zip_fclose(fichier);
    }
};

MasqueArchive M(const char* dossier, const char* nom, bool tousNiveaux)
{
    return {QString::fromLatin1(dossier), QString::fromLatin1(nom), tousNiveaux};
}

// What the data set's unzip lists as the expected content; every mask there
// applies at all levels.
QList<MasqueArchive> MasquesExtraction()
{
    return {M("Notes/", "tab*.*", true),     M("Notes/", "*.txt", true),          M("Notes/", "internet.*", true),
            M("Synth/", "synth.*", true),    M("Synth/", "*.txt", true),          M("Synth/", "vurorer.*", true),
            M("Synth/", "pedago.*", true),   M("Synth/", "matiere.*", true),      M("Synth/", "select.*", true),
            M("Synth/", "tab*.*", true),     M("Synth/", "Appr4.*", true),        M("Synth/", "Appr3.*", true),
            M("", "quarvelo.db*", true),     M("", "notanet.qv3", true),          M("", "qvoption.env", true),
            M("", "QvGep*.*", true),         M("", "QvPel*.*", true),             M("", "*.qv*", true),
            M("", "simul.qv", true),         M("txt/", "*.txt", true),            M("plans/", "pl*.*", true),
            M("VTRQV/", "journal.vt", true), M("VTRQV/", "majvtr.*", true),       M("VTRQV/", "echecmaj.*", true),
            M("", "vsqv.zip", true)};
}

bool CommencePar(const QString& chemin, const QString& debut)
{
    return chemin.startsWith(debut, Qt::CaseInsensitive);
}

// Relative entry path against a mask: the file name matches, and its folder
// is the mask's folder or, for a mask at all levels, lies below it.
bool CorrespondMasqueArchive(const QString& relatif, const MasqueArchive& masque)
{
    const qsizetype barre = relatif.lastIndexOf(QLatin1Char('/'));
    const QString dossier = relatif.left(barre + 1);
    const QString nom = relatif.mid(barre + 1);
    if (!CorrespondMasque(nom, masque.Nom))
        return false;
    if (masque.TousNiveaux)
        return CommencePar(dossier, masque.Dossier);
    return dossier.compare(masque.Dossier, Qt::CaseInsensitive) == 0;
}

// The files of Dossier (and of its sub-folders for a mask at all levels)
// that match the mask, in name order. What matches but is no regular file
// goes to Ecartes instead: a FIFO would hold the backup for ever, a device
// would fill the disk. Links are never followed, but a data file may be
// kept behind one (a save writes through it): a link the mask takes, or a
// link to a folder the walk would enter, is named with them, so that what
// the backup lacks is said.
void AjouterFichiers(const QString& dossier, const MasqueArchive& masque, QStringList& fichiers,
                     QStringList& ecartes)
{
    const QFileInfoList entrees = QDir(dossier).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entree : entrees) {
        // A writer's temporary file, maybe left by a run that died, is no data.
        if (EstFichierTemporaire(entree.fileName()))
            continue;
        const bool pris = CorrespondMasque(entree.fileName(), masque.Nom);
        if (entree.isSymLink()) {
            if (pris || (masque.TousNiveaux && entree.isDir()))
                ecartes.append(entree.filePath());
        } else if (entree.isDir()) {
            if (masque.TousNiveaux)
                AjouterFichiers(entree.filePath(), masque, fichiers, ecartes);
        } else if (pris) {
            (entree.isFile() ? fichiers : ecartes).append(entree.filePath());
        }
    }
}

// An entry's content, read from the file when the archive is written: the
// file is opened then, without blocking and without following a link, and
// taken only when it is still a regular file, so a FIFO or a device put in
// its place since the listing fails the archive instead of holding it or
// filling the disk. One descriptor at a time, whatever the number of files.
class SourceFichier
{
public:
    // Refus is set once the file is found to be no regular file.
    SourceFichier(const QString& Chemin, bool& Refus) : chemin_(QFile::encodeName(Chemin)), refus_(Refus)
    {
        zip_error_init(&erreur_);
    }
    ~SourceFichier()
    {
        if (fd_ >= 0)
            ::close(fd_);
        zip_error_fini(&erreur_);
    }
    SourceFichier(const SourceFichier&) = delete;
    SourceFichier& operator=(const SourceFichier&) = delete;

    static zip_int64_t Appel(void* Etat, void* Donnees, zip_uint64_t Taille, zip_source_cmd_t Commande)
    {
        return static_cast<SourceFichier*>(Etat)->Traiter(Donnees, Taille, Commande);
    }

private:
    zip_int64_t Echec(int code, int numero)
    {
        zip_error_set(&erreur_, code, numero);
        return -1;
    }

    bool Verifier(const struct stat& etat)
    {
        if (S_ISREG(etat.st_mode))
            return true;
        refus_ = true;
        zip_error_set(&erreur_, ZIP_ER_OPEN, 0);
        return false;
    }

    zip_int64_t Traiter(void* Donnees, zip_uint64_t Taille, zip_source_cmd_t Commande)
    {
        switch (Commande) {
        case ZIP_SOURCE_OPEN: {
            fd_ = ::open(chemin_.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
            if (fd_ < 0)
                return Echec(ZIP_ER_OPEN, errno);
            struct stat etat{};
            if (::fstat(fd_, &etat) != 0)
                return Echec(ZIP_ER_OPEN, errno);
            return Verifier(etat) ? 0 : -1;
        }
        case ZIP_SOURCE_READ: {
            for (;;) {
                const ssize_t lus = ::read(fd_, Donnees, static_cast<size_t>(std::min<zip_uint64_t>(Taille, SSIZE_MAX)));
                if (lus >= 0)
                    return lus;
                if (errno != EINTR)
                    return Echec(ZIP_ER_READ, errno);
            }
        }
        case ZIP_SOURCE_CLOSE:
            if (fd_ >= 0)
                ::close(fd_);
            fd_ = -1;
            return 0;
        case ZIP_SOURCE_STAT: {
            if (Taille < sizeof(zip_stat_t))
                return Echec(ZIP_ER_INVAL, 0);
            struct stat etat{};
            if (::lstat(chemin_.constData(), &etat) != 0)
                return Echec(ZIP_ER_READ, errno);
            if (!Verifier(etat))
                return -1;
            // The size keeps small entries out of the zip64 form, which
            // older readers do not know.
            auto* resultat = static_cast<zip_stat_t*>(Donnees);
            zip_stat_init(resultat);
            resultat->size = static_cast<zip_uint64_t>(etat.st_size);
            resultat->mtime = etat.st_mtime;
            resultat->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&erreur_, Donnees, Taille);
        case ZIP_SOURCE_FREE:
            delete this;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            return Echec(ZIP_ER_OPNOTSUPP, 0);
        }
    }

    QByteArray chemin_;
    bool& refus_;
    int fd_ = -1;
    zip_error_t erreur_;
};

// An entry name as a path inside the target folder, or empty when it would
// lead outside it.
QString CheminSur(QString nom)
{
    nom.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (nom.isEmpty() || nom.startsWith(QLatin1Char('/')) || nom.contains(QChar(0)))
        return {};
    static const QRegularExpression lecteur(QStringLiteral("^[A-Za-z]:"));
    if (lecteur.match(nom).hasMatch())
        return {};
    const QStringList parties = nom.split(QLatin1Char('/'));
    for (const QString& partie : parties)
        if (partie == QLatin1String(".."))
            return {};
    return nom;
}

bool DansUnTemporaire(const QString& chemin)
{
    const QStringList parties = chemin.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return std::any_of(parties.begin(), parties.end(), [](const QString& p) { return EstFichierTemporaire(p); });
}

struct Entree
{
    zip_uint64_t index;
    QString chemin;
    bool dossier;
    bool lectureSeule;
    zip_uint64_t taille; // declared, uncompressed
};

// Free space of the file system that holds Chemin, or would hold it once
// created; -1 when it cannot be told.
qint64 EspaceLibre(const QString& Chemin)
{
    QString existant = QDir::cleanPath(Chemin);
    while (!QFileInfo(existant).isDir()) {
        const QString parent = QFileInfo(existant).path();
        if (parent == existant)
            return -1;
        existant = parent;
    }
    const QStorageInfo volume(existant);
    return volume.isValid() && volume.isReady() ? volume.bytesAvailable() : -1;
}

// One extraction into a target folder. The entries are first written, in
// bounded pieces, into a private folder inside the target (same file
// system, so that putting them in place is a rename); the files they
// replace are moved aside there until the end. Every change to the target
// is noted, so a failure at any point puts the target back as it was.
class Extraction
{
public:
    Extraction(const QString& Archive, const QString& Cible) : archive_(Archive), cible_(Cible) {}

    void Preparer()
    {
        CreerDossiers(cible_);
        racine_ = AvecSeparateurFinal(QFileInfo(cible_).canonicalFilePath());
        // Hidden and named as a writer's temporary file, so that no mask takes
        // it and the opening of the folder removes it after a killed run.
        temoin_.emplace(cible_);
        attente_ = std::make_unique<QTemporaryDir>(
            cible_ + NomTemporaire(cible_, QStringLiteral("extraction"), QStringLiteral("XXXXXX")));
        if (!attente_->isValid())
            Echouer(ErreurArchive::Genre::Ecriture, TexteErreurErrno(errno, cible_));
        attente_->setAutoRemove(true);
        if (!QDir().mkdir(attente_->filePath(QStringLiteral("anciens"))))
            Echouer(ErreurArchive::Genre::Ecriture, TexteErreurErrno(errno, cible_));
    }

    // Writes the entry's content to a file of the waiting folder and returns
    // its name. The bytes are counted as they come: an entry may not yield
    // more than its declared size, nor the whole more than the free space.
    QString Ecrire(zip_t* Zip, const Entree& entree, zip_uint64_t& TotalEcrit, qint64 Libre)
    {
        const QString provisoire = attente_->filePath(QString::number(entree.index));
        std::unique_ptr<zip_file_t, FermerFichierZip> lecture(zip_fopen_index(Zip, entree.index, 0));
        if (!lecture)
            Echouer(ErreurArchive::Genre::Endommagee, kArchiveEndommagee);
        QFile sortie(provisoire);
        if (!sortie.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            Echouer(ErreurArchive::Genre::Ecriture, TexteErreurFichier(sortie));
        // No bigger than the entry claims, plus the one byte that shows it
        // yields more; left unfilled, as the reads overwrite it.
        const size_t taille = entree.taille < kTailleMorceau ? static_cast<size_t>(entree.taille) + 1 : kTailleMorceau;
        const std::unique_ptr<char[]> tampon(new char[taille]);
        zip_uint64_t ecrits = 0;
        for (;;) {
            const zip_int64_t lus = zip_fread(lecture.get(), tampon.get(), taille);
            if (lus < 0)
                Echouer(ErreurArchive::Genre::Endommagee, kArchiveEndommagee);
            if (lus == 0)
                break;
            ecrits += static_cast<zip_uint64_t>(lus);
            TotalEcrit += static_cast<zip_uint64_t>(lus);
            if (ecrits > entree.taille)
                Echouer(ErreurArchive::Genre::Endommagee, kArchiveEndommagee);
            if (Libre >= 0 && TotalEcrit > static_cast<zip_uint64_t>(Libre))
                Echouer(ErreurArchive::Genre::Ecriture, TexteErreurErrno(ENOSPC));
            const qint64 faits = sortie.write(tampon.get(), lus);
            // A regular file takes fewer bytes than asked only when the disk
            // or the user's quota is full.
            if (faits != lus)
                Echouer(ErreurArchive::Genre::Ecriture, faits < 0
                                                            ? TexteErreurFichier(sortie)
                                                            : TexteErreurErrno(ENOSPC));
        }
        if (ecrits != entree.taille)
            Echouer(ErreurArchive::Genre::Endommagee, kArchiveEndommagee);
        // The access of its folder is given once it is there; the in-use
        // mark the archive carries is kept.
        sortie.setPermissions(entree.lectureSeule ? QFileDevice::ReadOwner
                                                  : QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        sortie.close();
        return provisoire;
    }

    // Puts one entry in its place. A file marked in use is replaced all the
    // same, as the restore of a backup requires.
    void Installer(const Entree& entree, const QString& Provisoire)
    {
        const QString chemin = ResoudreChemin(cible_ + entree.chemin);
        if (entree.dossier) {
            CreerDossiers(chemin);
            if (!DansLaCible(chemin))
                Echouer(ErreurArchive::Genre::Endommagee, kArchiveEndommagee);
            return;
        }
        const QString dossier = QFileInfo(chemin).path();
        CreerDossiers(dossier);
        const QFileInfo info(chemin);
        if (!DansLaCible(dossier) || info.isSymLink())
            Echouer(ErreurArchive::Genre::Endommagee, kArchiveEndommagee);
        if (info.isDir())
            Echouer(ErreurArchive::Genre::Ecriture, QStringLiteral("Le fichier ") + entree.chemin
                                                        + QStringLiteral(" de l'archive porte le nom d'un dossier "
                                                                         "existant."));
        if (info.exists()) {
            const QString ancien =
                attente_->filePath(QStringLiteral("anciens/") + QString::number(journal_.size()));
            Renommer(chemin, ancien);
            journal_.append({Changement::Ecarte, chemin, ancien});
        }
        Renommer(Provisoire, chemin);
        journal_.append({Changement::Installe, chemin, {}});
        DonnerAccesArbre(chemin);
    }

    // Undoes every change, the newest first; the folders go last, once the
    // waiting folder no longer sits in them.
    void Annuler() noexcept
    {
        bool perdus = false;
        for (auto it = journal_.crbegin(); it != journal_.crend(); ++it) {
            if (it->nature == Changement::Installe)
                ::unlink(QFile::encodeName(it->chemin).constData());
            else if (it->nature == Changement::Ecarte)
                perdus |= std::rename(QFile::encodeName(it->ancien).constData(),
                                      QFile::encodeName(it->chemin).constData())
                          != 0;
        }
        // An old file that could not be put back stays in the waiting folder
        // rather than being lost; the folder loses its temporary name, or the
        // next opening of the data folder would remove it.
        if (attente_ && perdus) {
            attente_->setAutoRemove(false);
            const QFileInfo attente(attente_->path());
            const QString garde = attente.path() + QLatin1Char('/')
                                  + attente.fileName().mid(kPrefixeFichierTemporaire.size());
            (void)std::rename(QFile::encodeName(attente.filePath()).constData(), QFile::encodeName(garde).constData());
        }
        attente_.reset();
        // The waiting folder gone, the run's witness is all that its own
        // writes left there.
        temoin_.reset();
        for (auto it = journal_.crbegin(); it != journal_.crend(); ++it)
            if (it->nature == Changement::Dossier)
                ::rmdir(QFile::encodeName(it->chemin).constData());
        journal_.clear();
    }

    void Terminer()
    {
        attente_.reset();
        temoin_.reset();
        journal_.clear();
    }

private:
    enum class Changement { Dossier, Ecarte, Installe };
    struct Trace
    {
        Changement nature;
        QString chemin;
        QString ancien;
    };

    [[noreturn]] void Echouer(ErreurArchive::Genre genre, const QString& texte) const
    {
        throw ErreurArchive(genre, archive_, texte);
    }

    // A folder reached through a link already on disk would lead elsewhere.
    bool DansLaCible(const QString& dossier) const
    {
        return AvecSeparateurFinal(QFileInfo(dossier).canonicalFilePath()).startsWith(racine_);
    }

    // Creates the missing folders of Chemin, one by one, noting each.
    void CreerDossiers(const QString& Chemin)
    {
        QStringList manquants;
        QString courant = QDir::cleanPath(Chemin);
        while (!QFileInfo(courant).isDir()) {
            const QFileInfo info(courant);
            if (info.isSymLink())
                Echouer(ErreurArchive::Genre::Endommagee, kArchiveEndommagee);
            if (info.exists())
                Echouer(ErreurArchive::Genre::Ecriture, QStringLiteral("Le dossier ") + Relatif(courant)
                                                            + QStringLiteral(" de l'archive porte le nom d'un "
                                                                             "fichier existant."));
            manquants.prepend(courant);
            courant = info.path();
        }
        for (const QString& dossier : manquants) {
            if (::mkdir(QFile::encodeName(dossier).constData(), 0700) != 0)
                Echouer(ErreurArchive::Genre::Ecriture, TexteErreurErrno(errno, dossier));
            journal_.append({Changement::Dossier, dossier, {}});
            DonnerAccesArbre(dossier);
        }
    }

    void Renommer(const QString& source, const QString& cible) const
    {
        if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(cible).constData()) != 0)
            Echouer(ErreurArchive::Genre::Ecriture, TexteErreurErrno(errno, cible));
    }

    QString Relatif(const QString& chemin) const
    {
        return chemin.startsWith(cible_) ? chemin.mid(cible_.size()) : chemin;
    }

    QString archive_;
    QString cible_;
    QString racine_;
    // Held while the waiting folder has its temporary name in the target.
    std::optional<TTemoinDossier> temoin_;
    std::unique_ptr<QTemporaryDir> attente_;
    QList<Trace> journal_;
};

} // namespace

ErreurArchive::ErreurArchive(Genre genre, const QString& Archive, const QString& Texte)
    : std::runtime_error((Archive + QStringLiteral(" : ") + Texte).toStdString()), genre_(genre), archive_(Archive),
      texte_(Texte)
{
}

QList<MasqueArchive> MasquesArchive()
{
    return {M("txt/", "*.txt", false),
            M("plans/", "pl*.*", false),
            M("Notes/", "tab*.*", true),
            M("Notes/", "*.txt", true),
            M("Notes/", "internet.*", true),
            M("Synth/", "synth.*", true),
            M("Synth/", "*.txt", true),
            M("Synth/", "vurorer.*", true),
            M("Synth/", "pedago.*", true),
            M("Synth/", "matiere.*", true),
            M("Synth/", "select.*", true),
            M("Synth/", "tab*.*", true),
            M("Synth/", "Appr4.*", true),
            M("Synth/", "Appr3.*", true),
            M("", "quarvelo.db*", false),
            M("", "qvoption.env", false),
            M("", "notanet.qv3", false),
            M("", "QvGep*.*", false),
            M("", "QvPel*.*", false),
            M("", "*.qv*", false),
            M("", "quarvelg.env", false),
            M("", "simul.qv", false),
            M("", "vsqv.zip", false)};
}

int CreerArchiveSauvegarde(const QString& NomArchive, const QString& Dossier, const QString& DossierRacine,
                           const JaugeArchive& Jauge, QStringList* Ecartes)
{
    Avancer(Jauge, 0);
    const QString nomArchive = ResoudreChemin(NomArchive);
    const QString dossier = AvecSeparateurFinal(ResoudreChemin(AvecSeparateurFinal(Dossier)));
    const QDir racine(ResoudreChemin(AvecSeparateurFinal(DossierRacine)));
    // The rename at the end would put the archive in the place of a device
    // or a FIFO chosen as its name; a link there is replaced as a link.
    struct stat place {};
    if (::lstat(QFile::encodeName(nomArchive).constData(), &place) == 0 && !S_ISREG(place.st_mode)
        && !S_ISLNK(place.st_mode))
        throw ErreurArchive(ErreurArchive::Genre::Ecriture, NomArchive,
                            S_ISDIR(place.st_mode) ? TexteErreurErrno(EISDIR) : kPasFichierOrdinaire);

    // The new archive is built beside the old one and renamed over it; its
    // name is a writer's temporary one, which no mask takes.
    const QString dossierArchive = QFileInfo(nomArchive).path();
    // Held until the temporary name is gone: nothing stays open in the
    // folder (a key must unmount) once the archive is written.
    const TTemoinDossier temoin(dossierArchive);
    QTemporaryFile provisoire(
        dossierArchive + QLatin1Char('/')
        + NomTemporaire(dossierArchive, QStringLiteral("archive"), QStringLiteral("XXXXXX")));
    if (!provisoire.open())
        throw ErreurArchive(ErreurArchive::Genre::Ecriture, NomArchive,
                            TexteErreurFichier(provisoire.error(), provisoire.errorString(), dossierArchive));
    // The old archive's access, or what both its folder and the data
    // folder give a new file there.
    [[maybe_unused]] const bool acces = DonnerAccesCopie(provisoire.handle(), nomArchive, dossier);
    provisoire.close();
    // libzip writes it by name; Qt may keep a new temporary file unnamed
    // until its name is asked for.
    const QString cheminProvisoire = provisoire.fileName();
    Avancer(Jauge, 1);

    // The groups in order, each only when its folder exists; the gauge moves
    // after each of them.
    const QList<MasqueArchive> masques = MasquesArchive();
    const QStringList groupes = {QStringLiteral("txt/"), QStringLiteral("plans/"), QStringLiteral("Notes/"),
                                 QStringLiteral("Synth/"), QString()};
    QStringList fichiers;
    QStringList ecartes;
    // An archive written inside the data folder matches "*.qv*": the older
    // archive it replaces is not data.
    QSet<QString> vus = {QFileInfo(nomArchive).canonicalFilePath()};
    vus.remove(QString());
    // Two masks may take the same name: it is named once.
    QSet<QString> ecartesVus;
    int position = 2;
    for (const QString& groupe : groupes) {
        const QString dossierGroupe = ResoudreChemin(dossier + groupe);
        // The data folder itself may be reached through a link; a group's
        // folder that is one holds data the backup cannot take, and says so.
        const bool lien = !groupe.isEmpty() && QFileInfo(SansSeparateurFinal(dossierGroupe)).isSymLink();
        if (lien)
            ecartes.append(SansSeparateurFinal(dossierGroupe));
        if (QFileInfo(dossierGroupe).isDir() && !lien) {
            for (const MasqueArchive& masque : masques) {
                if (masque.Dossier != groupe)
                    continue;
                QStringList trouves;
                QStringList laisses;
                AjouterFichiers(dossierGroupe, masque, trouves, laisses);
                for (const QString& fichier : trouves) {
                    const QString reel = QFileInfo(fichier).canonicalFilePath();
                    if (!vus.contains(reel)) {
                        vus.insert(reel);
                        fichiers.append(fichier);
                    }
                }
                for (const QString& laisse : std::as_const(laisses))
                    if (!ecartesVus.contains(laisse)) {
                        ecartesVus.insert(laisse);
                        ecartes.append(laisse);
                    }
            }
        }
        Avancer(Jauge, position++);
    }

    // Told by the sources, which the archive frees: set before it.
    bool refus = false;
    int erreurZip = 0;
    Zip archive(zip_open(QFile::encodeName(cheminProvisoire).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erreurZip));
    if (!archive) {
        zip_error_t erreur;
        zip_error_init_with_code(&erreur, erreurZip);
        const QString texte = TexteZip(&erreur, cheminProvisoire);
        zip_error_fini(&erreur);
        throw ErreurArchive(ErreurArchive::Genre::Ecriture, NomArchive, texte);
    }
    for (const QString& fichier : fichiers) {
        const QString nom = racine.relativeFilePath(fichier);
        auto lecture = std::make_unique<SourceFichier>(fichier, refus);
        zip_source_t* source = zip_source_function(archive.get(), SourceFichier::Appel, lecture.get());
        if (source == nullptr)
            throw ErreurArchive(ErreurArchive::Genre::Ecriture, NomArchive,
                                TexteZip(archive.get(), cheminProvisoire, dossier));
        // The source owns its state from here: freed with it.
        (void)lecture.release();
        const zip_int64_t index = zip_file_add(archive.get(), nom.toUtf8().constData(), source,
                                               ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            throw ErreurArchive(ErreurArchive::Genre::Ecriture, NomArchive,
                                TexteZip(archive.get(), cheminProvisoire, dossier));
        }
        // The Unix mode for this platform, and the read-only bit for the
        // Windows edition, which keeps the in-use mark through it.
        struct stat etat{};
        const bool lu = ::stat(QFile::encodeName(fichier).constData(), &etat) == 0;
        const uint32_t mode = lu ? static_cast<uint32_t>(etat.st_mode) : (S_IFREG | 0644);
        const uint32_t attributs = (mode << 16) | (EstMarqueUtilisation(fichier) ? kDosLectureSeule : 0);
        zip_file_set_external_attributes(archive.get(), static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                         attributs);
    }
    const int nombre = static_cast<int>(fichiers.size());
    if (nombre == 0) {
        // libzip writes nothing for an empty archive: the end record alone
        // makes a valid empty zip.
        zip_discard(archive.release());
        QFile vide(cheminProvisoire);
        const QByteArray fin("PK\x05\x06\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22);
        if (!vide.open(QIODevice::WriteOnly) || vide.write(fin) != fin.size() || !vide.flush())
            throw ErreurArchive(ErreurArchive::Genre::Ecriture, NomArchive,
                                TexteErreurFichier(vide));
        vide.close();
    } else if (zip_close(archive.get()) != 0) {
        throw ErreurArchive(ErreurArchive::Genre::Ecriture, NomArchive,
                            refus ? kPasFichierOrdinaire : TexteZip(archive.get(), cheminProvisoire, dossier));
    } else {
        (void)archive.release();
    }
    if (std::rename(QFile::encodeName(cheminProvisoire).constData(), QFile::encodeName(nomArchive).constData())
        != 0)
        throw ErreurArchive(ErreurArchive::Genre::Ecriture, NomArchive, TexteErreurErrno(errno, nomArchive));
    provisoire.setAutoRemove(false);
    if (Ecartes) {
        Ecartes->clear();
        for (const QString& ecarte : std::as_const(ecartes))
            Ecartes->append(racine.relativeFilePath(ecarte));
    }
    Avancer(Jauge, kEtapesJauge);
    return nombre;
}

int DezipperArchive(bool Complet, const QString& Archive, const QString& Dossier, const JaugeArchive& Jauge)
{
    Avancer(Jauge, 0);
    const QString nomArchive = ResoudreChemin(Archive);
    if (!QFileInfo(nomArchive).isFile())
        throw ErreurArchive(ErreurArchive::Genre::Absente, Archive, kFichierIntrouvable);
    {
        // A diskette of a spanned set starts with the spanning marker.
        QFile debut(nomArchive);
        if (debut.open(QIODevice::ReadOnly)) {
            const QByteArray signature = debut.read(4);
            if (signature == QByteArray("PK\x07\x08", 4) || signature == QByteArray("PK00", 4))
                throw ErreurArchive(ErreurArchive::Genre::Multivolume, Archive, kArchiveMultivolume);
        }
    }
    int erreurZip = 0;
    Zip archive(zip_open(QFile::encodeName(nomArchive).constData(), ZIP_RDONLY, &erreurZip));
    if (!archive) {
        if (erreurZip == ZIP_ER_MULTIDISK)
            throw ErreurArchive(ErreurArchive::Genre::Multivolume, Archive, kArchiveMultivolume);
        throw ErreurArchive(ErreurArchive::Genre::Endommagee, Archive, kArchiveEndommagee);
    }
    Avancer(Jauge, 1);
    const QList<MasqueArchive> masques = MasquesExtraction();
    Avancer(Jauge, 2);
    Avancer(Jauge, 3);
    Avancer(Jauge, 4);

    // Every entry is checked before anything is written.
    QList<Entree> entrees;
    zip_uint64_t totalDeclare = 0;
    const zip_int64_t nombre = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < nombre; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* nom = zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
        if (nom == nullptr)
            throw ErreurArchive(ErreurArchive::Genre::Endommagee, Archive, kArchiveEndommagee);
        const QString chemin = CheminSur(QString::fromUtf8(nom));
        zip_uint8_t systeme = 0;
        zip_uint32_t attributs = 0;
        zip_file_get_external_attributes(archive.get(), index, 0, &systeme, &attributs);
        const uint32_t mode = attributs >> 16;
        const bool unix = systeme == ZIP_OPSYS_UNIX && mode != 0;
        if (chemin.isEmpty() || (unix && S_ISLNK(mode)))
            throw ErreurArchive(ErreurArchive::Genre::Endommagee, Archive, kArchiveEndommagee);
        const bool dossier = chemin.endsWith(QLatin1Char('/')) || (unix && S_ISDIR(mode))
                             || (!unix && (attributs & kDosDossier) != 0);
        const bool lectureSeule =
            unix ? (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || (attributs & kDosLectureSeule) != 0
                 : (attributs & kDosLectureSeule) != 0;
        zip_stat_t etat;
        if (zip_stat_index(archive.get(), index, 0, &etat) != 0 || (etat.valid & ZIP_STAT_SIZE) == 0)
            throw ErreurArchive(ErreurArchive::Genre::Endommagee, Archive, kArchiveEndommagee);
        // A writer's temporary file or marker, or anything in a temporary
        // folder, is no data: brought in, it would be renamed or removed
        // at an opening as if a run of this workstation had left it.
        if (DansUnTemporaire(chemin))
            continue;
        if (Complet || dossier
            || std::any_of(masques.begin(), masques.end(),
                           [&chemin](const MasqueArchive& m) { return CorrespondMasqueArchive(chemin, m); })) {
            entrees.append({index, chemin, dossier, lectureSeule, dossier ? 0 : etat.size});
            if (!dossier)
                totalDeclare = etat.size > UINT64_MAX - totalDeclare ? UINT64_MAX : totalDeclare + etat.size;
        }
    }
    Avancer(Jauge, 5);

    // The whole content must fit before anything is written: the old files
    // are replaced only once every entry has been read back whole.
    const QString cible = AvecSeparateurFinal(ResoudreChemin(AvecSeparateurFinal(Dossier)));
    const qint64 libre = EspaceLibre(cible);
    if (libre >= 0 && totalDeclare > static_cast<zip_uint64_t>(libre))
        throw ErreurArchive(ErreurArchive::Genre::Ecriture, Archive, TexteErreurErrno(ENOSPC));

    Extraction extraction(Archive, cible);
    try {
        extraction.Preparer();
        zip_uint64_t totalEcrit = 0;
        QStringList provisoires;
        for (const Entree& entree : entrees)
            provisoires.append(entree.dossier ? QString()
                                              : extraction.Ecrire(archive.get(), entree, totalEcrit, libre));
        Avancer(Jauge, 6);
        for (qsizetype i = 0; i < entrees.size(); ++i)
            extraction.Installer(entrees[i], provisoires[i]);
    } catch (...) {
        extraction.Annuler();
        throw;
    }
    extraction.Terminer();
    Avancer(Jauge, kEtapesJauge);
    return static_cast<int>(std::count_if(entrees.begin(), entrees.end(), [](const Entree& e) { return !e.dossier; }));
}

} // namespace qv
