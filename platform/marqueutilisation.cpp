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
