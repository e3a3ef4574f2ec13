/*
 * Sends each address to the one installed implementation, held in a function-local static that
 * InstallerOuvertureBureau replaces.
 */
#include "platform/ouverturebureau.h"

#include "platform/boitemessage.h"

#include <QDesktopServices>

namespace qv {
namespace {
std::unique_ptr<IOuvertureBureau>& OuvertureInstallee()
{
    // Built at the first call, so an address opened before any installation finds a recorder, not
    // null.
    static std::unique_ptr<IOuvertureBureau> ouverture = std::make_unique<EnregistreurOuvertures>();
    return ouverture;
}
} // namespace

bool OuvrirAvecBureau(const QUrl& Adresse)
{
    return OuvertureInstallee()->Ouvrir(Adresse);
}

bool OuvrirAvecBureau(const QUrl& Adresse, const QString& Echec)
{
    if (OuvrirAvecBureau(Adresse))
        return true;
    AfficherMessage(TypeMessage::Avertissement, Echec);
    return false;
}

std::unique_ptr<IOuvertureBureau> InstallerOuvertureBureau(std::unique_ptr<IOuvertureBureau> Ouverture)
{
    std::unique_ptr<IOuvertureBureau> ancienne = std::move(OuvertureInstallee());
    // The slot is null after the move; a null Ouverture gets a fresh recorder, so OuvrirAvecBureau
    // can dereference it.
    OuvertureInstallee() = Ouverture ? std::move(Ouverture) : std::make_unique<EnregistreurOuvertures>();
    return ancienne;
}

bool OuvertureBureauQt::Ouvrir(const QUrl& Adresse)
{
    return QDesktopServices::openUrl(Adresse);
}

} // namespace qv
