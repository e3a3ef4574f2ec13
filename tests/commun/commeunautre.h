#pragma once
// Another user of the machine, for a file it may not read: a file of mode
// 0200 in a folder shared by both. Root reads a file whatever its bits, so
// a test run by root acts, while a CommeUnAutre lives, as the user 65534
// (the whole process: its effective ids, which root takes back at the end).
// A user that is not root cannot read its own file of mode 0200 either.
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace qvtest {

class CommeUnAutre
{
public:
    CommeUnAutre()
    {
        if (::geteuid() == 0)
            autre_ = ::setegid(kPersonne) == 0 && ::seteuid(kPersonne) == 0;
    }
    ~CommeUnAutre()
    {
        // A test left as another user would fail every later one unseen.
        if (autre_ && (::seteuid(0) != 0 || ::setegid(0) != 0))
            std::abort();
    }
    CommeUnAutre(const CommeUnAutre&) = delete;
    CommeUnAutre& operator=(const CommeUnAutre&) = delete;

private:
    static constexpr uid_t kPersonne = 65534;
    bool autre_ = false;
};

// Chemin becomes a file of Contenu its reader may not read (mode 0200), in
// a folder the other user may write in, the folders from Racine down to it
// open to that user, as a data folder shared by the users of one machine.
// False, with Raison, where the other user cannot reach it (a temporary
// folder under a private one): the test skips.
inline bool PreparerFichierIllisible(const QString& Racine, const QString& Chemin, const QByteArray& Contenu,
                                     QString& Raison)
{
    const QString dossier = QFileInfo(Chemin).absolutePath();
    const QString racine = QDir(Racine).absolutePath();
    if (!QDir().mkpath(dossier) || !dossier.startsWith(racine)) {
        Raison = QStringLiteral("dossier non créé");
        return false;
    }
    for (QString d = dossier; d.startsWith(racine); d = QFileInfo(d).absolutePath())
        if (::chmod(QFile::encodeName(d).constData(), d == dossier ? 0777 : 0755) != 0) {
            Raison = QStringLiteral("chmod refusé");
            return false;
        }
    QFile::remove(Chemin);
    QFile f(Chemin);
    if (!f.open(QIODevice::WriteOnly) || f.write(Contenu) != Contenu.size()) {
        Raison = QStringLiteral("fichier non écrit");
        return false;
    }
    f.close();
    if (::chmod(QFile::encodeName(Chemin).constData(), 0200) != 0) {
        Raison = QStringLiteral("chmod refusé");
        return false;
    }
    const CommeUnAutre autre;
    if (::access(QFile::encodeName(dossier).constData(), W_OK | X_OK) != 0) {
        Raison = QStringLiteral("le dossier temporaire n'est pas accessible à un autre utilisateur");
        return false;
    }
    return true;
}

// Every file and folder under Dossier readable by the other user (a data
// set copied private, as the demonstration set is): only the file a test
// then makes private refuses him.
inline void OuvrirAuxAutres(const QString& Dossier)
{
    ::chmod(QFile::encodeName(Dossier).constData(), 0755);
    QDirIterator it(Dossier, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (!info.isSymLink())
            ::chmod(QFile::encodeName(info.filePath()).constData(), info.isDir() ? 0755 : 0644);
    }
}

// What the file holds, read back by its owner.
inline QByteArray LireFichierIllisible(const QString& Chemin)
{
    ::chmod(QFile::encodeName(Chemin).constData(), 0600);
    QFile f(Chemin);
    const QByteArray contenu = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    ::chmod(QFile::encodeName(Chemin).constData(), 0200);
    return contenu;
}

} // namespace qvtest
