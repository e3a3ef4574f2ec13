#include "platform/marqueutilisation.h"

#include <QFile>

#include <sys/stat.h>

namespace qv {
namespace {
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
    mode_t mode;
    return LireMode(chemin, mode)
        && ::chmod(QFile::encodeName(chemin).constData(), (mode & 07777) & ~(S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool OterMarqueUtilisation(const QString& chemin)
{
    mode_t mode;
    return LireMode(chemin, mode) && ::chmod(QFile::encodeName(chemin).constData(), (mode & 07777) | S_IWUSR) == 0;
}

} // namespace qv
