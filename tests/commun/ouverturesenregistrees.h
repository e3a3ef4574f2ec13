#pragma once
// Records what the code hands to the desktop during a test, and puts the
// previous opener back at the end.
#include "platform/ouverturebureau.h"

#include <QStringList>

namespace qvtest {

class OuverturesEnregistrees
{
public:
    OuverturesEnregistrees()
    {
        auto enregistreur = std::make_unique<qv::EnregistreurOuvertures>();
        ouvertures_ = enregistreur.get();
        precedente_ = qv::InstallerOuvertureBureau(std::move(enregistreur));
    }
    ~OuverturesEnregistrees() { qv::InstallerOuvertureBureau(std::move(precedente_)); }
    OuverturesEnregistrees(const OuverturesEnregistrees&) = delete;
    OuverturesEnregistrees& operator=(const OuverturesEnregistrees&) = delete;

    qv::EnregistreurOuvertures* operator->() const { return ouvertures_; }
    // The addresses opened, local files as their paths.
    QStringList Textes() const
    {
        QStringList textes;
        for (const QUrl& adresse : ouvertures_->Adresses())
            textes.append(adresse.isLocalFile() ? adresse.toLocalFile() : adresse.toString());
        return textes;
    }

private:
    qv::EnregistreurOuvertures* ouvertures_ = nullptr;
    std::unique_ptr<qv::IOuvertureBureau> precedente_;
};

} // namespace qvtest
