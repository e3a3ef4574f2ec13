#include "platform/marqueutilisation.h"

#include "platform/fichiertexte.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <mutex>
#include <optional>

#include <sys/stat.h>

namespace qv {
namespace {
constexpr mode_t kBitsEcriture = S_IWUSR | S_IWGRP | S_IWOTH;

// The write bits each mark of this run cleared, by file.
std::mutex verrouMemoire;
QHash<QString, mode_t> bitsOtes;

// One key for the names of one file: a link or a "..", resolved.
QString Cle(const QString& chemin)
{
    const QFileInfo info(chemin);
    const QString canonique = info.canonicalFilePath();
    return canonique.isEmpty() ? info.absoluteFilePath() : canonique;
}

// The writes a mark this run did not set gives back (see the header).
mode_t BitsParDefaut(const QString& chemin, const struct stat& fichier)
{
    mode_t bits = S_IWUSR;
    struct stat dossier {};
    if (::stat(QFile::encodeName(QFileInfo(chemin).absolutePath()).constData(), &dossier) == 0
        && fichier.st_gid == dossier.st_gid && (fichier.st_mode & S_IRGRP))
        bits |= ModeFichierNouveau(dossier.st_mode, MasqueCreation()) & S_IWGRP;
    return bits;
}

// The mode bits themselves: Qt's "user" permissions answer whether the
// current user may write, which is always yes for root.
bool LireMode(const QString& chemin, mode_t& mode)
{
    struct stat etat;
    if (::stat(QFile::encodeName(chemin).constData(), &etat) != 0)
        return false;
    mode = etat.st_mode;
    return true;
}
} // namespace

bool EstMarqueUtilisation(const QString& chemin)
{
    mode_t mode;
    return LireMode(chemin, mode) && !(mode & (S_IWUSR | S_IWGRP | S_IWOTH));
}

EtatFichier LireEtatFichier(const QString& chemin)
{
    EtatFichier e;
    struct stat etat;
    if (::stat(QFile::encodeName(chemin).constData(), &etat) != 0)
        return e;
    e.Present = true;
    e.Fichier = S_ISREG(etat.st_mode);
    e.Marque = !(etat.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH));
    e.Taille = etat.st_size;
    e.Date = qint64(etat.st_mtim.tv_sec) * 1000000000 + etat.st_mtim.tv_nsec;
    return e;
}

bool EstLectureSeuleOuAbsent(const QString& chemin)
{
    mode_t mode;
    return !LireMode(chemin, mode) || !(mode & (S_IWUSR | S_IWGRP | S_IWOTH));
}

bool PoserMarqueUtilisation(const QString& chemin)
{
    struct stat etat {};
    const QByteArray nom = QFile::encodeName(chemin);
    if (::stat(nom.constData(), &etat) != 0
        || ::chmod(nom.constData(), (etat.st_mode & 07777) & ~kBitsEcriture) != 0)
        return false;
    // A file already marked clears nothing: what an earlier mark of this run
    // cleared is still owed.
    if (const mode_t bits = etat.st_mode & kBitsEcriture) {
        const std::lock_guard garde(verrouMemoire);
        bitsOtes.insert(Cle(chemin), bits);
    }
    return true;
}

bool OterMarqueUtilisation(const QString& chemin)
{
    struct stat etat {};
    const QByteArray nom = QFile::encodeName(chemin);
    if (::stat(nom.constData(), &etat) != 0)
        return false;
    const QString cle = Cle(chemin);
    std::optional<mode_t> memoire;
    {
        const std::lock_guard garde(verrouMemoire);
        const auto it = bitsOtes.constFind(cle);
        if (it != bitsOtes.constEnd())
            memoire = it.value();
    }
    // A file that carries no mark keeps its bits: only the owner's write
    // is made sure of, as the writers that take the mark off before a save
    // always did.
    const mode_t bits = memoire                            ? *memoire
                        : (etat.st_mode & kBitsEcriture) ? mode_t(S_IWUSR)
                                                           : BitsParDefaut(chemin, etat);
    if (::chmod(nom.constData(), (etat.st_mode & 07777) | bits) != 0)
        return false;
    if (memoire) {
        const std::lock_guard garde(verrouMemoire);
        bitsOtes.remove(cle);
    }
    return true;
}

} // namespace qv
