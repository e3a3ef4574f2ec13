#include "platform/groupeecritures.h"

#include "platform/erreursysteme.h"
#include "platform/fichiertexte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace qv {

namespace {

TGroupeEcritures* groupeActif = nullptr;

// A rename is on the disk only once its folder is.
void SynchroniserDossier(const QString& dossier)
{
    const int fd = ::open(QFile::encodeName(dossier).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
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
    const QDir dossier(dossier_);
    QByteArray marqueur;
    for (const auto& renommage : renommages_) {
        marqueur += dossier.relativeFilePath(renommage.first).toUtf8() + '\n';
        marqueur += dossier.relativeFilePath(renommage.second).toUtf8() + '\n';
    }
    const QString cheminMarqueur = dossier.filePath(kNomMarqueurRenommages);
    if (!RemplacerFichier(cheminMarqueur, marqueur, erreur)) {
        Abandonner();
        return false;
    }
    bool ok = true;
    for (const auto& renommage : renommages_)
        ok = RenommerSurDisque(renommage.first, renommage.second, ok ? erreur : nullptr) && ok;
    renommages_.clear();
    // On a failed rename the marker stays, so the next opening tries again.
    if (ok) {
        QFile::remove(cheminMarqueur);
        SynchroniserDossier(dossier_);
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
    const QDir dossier(Dossier);
    const QString cheminMarqueur = dossier.filePath(kNomMarqueurRenommages);
    if (!QFileInfo(cheminMarqueur).isFile())
        return true;
    QByteArray contenu;
    if (!LireFichierOctets(cheminMarqueur, contenu))
        return false;
    const QList<QByteArray> lignes = contenu.split('\n');
    bool ok = true;
    for (qsizetype i = 0; i + 1 < lignes.size(); i += 2) {
        const QString provisoire = QString::fromUtf8(lignes[i]);
        const QString cible = QString::fromUtf8(lignes[i + 1]);
        const QFileInfo infoProvisoire(provisoire);
        // A marker that came from elsewhere renames nothing outside its own
        // temporary files.
        if (!EstRelatifSur(provisoire) || !EstRelatifSur(cible) || !EstFichierTemporaire(infoProvisoire.fileName())
            || infoProvisoire.path() != QFileInfo(cible).path() || EstFichierTemporaire(QFileInfo(cible).fileName()))
            continue;
        const QString source = dossier.filePath(provisoire);
        // Gone: renamed before the interruption.
        if (!QFileInfo(source).isFile() || QFileInfo(source).isSymLink())
            continue;
        ok = RenommerSurDisque(source, dossier.filePath(cible)) && ok;
    }
    if (ok) {
        QFile::remove(cheminMarqueur);
        SynchroniserDossier(Dossier);
    }
    return ok;
}

} // namespace qv
