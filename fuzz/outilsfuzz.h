#pragma once
// What the fuzz targets share: boxes answered at once and forgotten (a
// recorder would grow with every run), a private folder made once per
// process, and the input written to a fixed file in it for the readers that
// only read a path.
#include "platform/boitemessage.h"
#include "platform/fichiertexte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace qvfuzz {

class BoiteMuette : public qv::IBoiteMessage
{
public:
    qv::ReponseMessage Afficher(qv::TypeMessage, const QString&, qv::BoutonsMessage boutons, QWidget*) override
    {
        return boutons == qv::BoutonsMessage::Ok || boutons == qv::BoutonsMessage::OkAnnuler ? qv::ReponseMessage::Ok
                                                                                           : qv::ReponseMessage::Oui;
    }
};

inline int SansSynchronisation(int)
{
    return 0;
}

// The folder, with its final '/', removed when the process ends; in memory
// where it can be, and the files replaced in it not pushed to the disk: the
// readers that rewrite a file would wait for it on every run.
inline const QString& Dossier()
{
    static QTemporaryDir dossier(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                     ? QStringLiteral("/dev/shm/qvfuzz-XXXXXX")
                                     : QDir::tempPath() + QStringLiteral("/qvfuzz-XXXXXX"));
    static const QString chemin = [] {
        qv::DefinirSynchronisationDisque(SansSynchronisation);
        return dossier.path() + QLatin1Char('/');
    }();
    return chemin;
}

inline void InstallerBoiteMuette()
{
    static const bool fait = [] {
        qv::InstallerBoiteMessage(std::make_unique<BoiteMuette>());
        return true;
    }();
    (void)fait;
}

// The readers of fonts and colours need a GUI application; offscreen, as
// the tests run.
inline void CreerApplication(int* argc, char*** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
}

inline bool EcrireFichier(const QString& Chemin, const uint8_t* Donnees, std::size_t Taille)
{
    QFile fichier(Chemin);
    if (!fichier.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool ecrit = fichier.write(reinterpret_cast<const char*>(Donnees), static_cast<qint64>(Taille))
                       == static_cast<qint64>(Taille);
    fichier.close();
    return ecrit;
}

} // namespace qvfuzz
