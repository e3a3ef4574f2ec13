/*
 * Sends message boxes to the one installed implementation, a recorder until another is put in.
 * AfficherMessage first asks the installed IEcartQuestion, if any, to step aside, and a scope
 * guard brings it back afterwards. Both installers swap a process-wide pointer and hand the old
 * object, with its ownership, to the caller.
 */
#include "platform/boitemessage.h"

#include <QStringList>

namespace qv {
namespace {
std::unique_ptr<IBoiteMessage>& BoiteInstallee()
{
    static std::unique_ptr<IBoiteMessage> boite = std::make_unique<EnregistreurMessages>();
    return boite;
}

std::unique_ptr<IEcartQuestion>& EcartInstalle()
{
    static std::unique_ptr<IEcartQuestion> ecart;
    return ecart;
}

// What stepped aside for one box comes back however the box ends.
class EcartPendantQuestion
{
public:
    EcartPendantQuestion()
        : ecart_(EcartInstalle().get())
        , ecarte_(ecart_ && ecart_->Ecarter())
    {
    }
    ~EcartPendantQuestion()
    {
        // The installed object may have been replaced, and the old one destroyed, while the box
        // was open: the pointer is compared before it is followed.
        if (ecarte_ && ecart_ == EcartInstalle().get())
            ecart_->Ramener();
    }
    EcartPendantQuestion(const EcartPendantQuestion&) = delete;
    EcartPendantQuestion& operator=(const EcartPendantQuestion&) = delete;

private:
    // Declared before ecarte_, whose initialiser calls through it.
    IEcartQuestion* ecart_;
    bool ecarte_;
};
} // namespace

QString TitreMessage(TypeMessage type)
{
    switch (type) {
    case TypeMessage::Avertissement:
        return QStringLiteral("Avertissement");
    case TypeMessage::Erreur:
        return QStringLiteral("Erreur");
    case TypeMessage::Information:
        return QStringLiteral("Information");
    case TypeMessage::Confirmation:
        return QStringLiteral("Confirmation");
    }
    return {};
}

ReponseMessage AfficherMessage(TypeMessage type, const QString& texte, BoutonsMessage boutons, QWidget* parent)
{
    // Named, so it lives until Afficher has returned or thrown.
    const EcartPendantQuestion ecart;
    return BoiteInstallee()->Afficher(type, texte, boutons, parent);
}

std::unique_ptr<IEcartQuestion> InstallerEcartQuestion(std::unique_ptr<IEcartQuestion> ecart)
{
    std::unique_ptr<IEcartQuestion> ancien = std::move(EcartInstalle());
    EcartInstalle() = std::move(ecart);
    return ancien;
}

std::unique_ptr<IBoiteMessage> InstallerBoiteMessage(std::unique_ptr<IBoiteMessage> boite)
{
    std::unique_ptr<IBoiteMessage> ancienne = std::move(BoiteInstallee());
    // Null puts in a fresh recorder, so AfficherMessage still has an object to call.
    BoiteInstallee() = boite ? std::move(boite) : std::make_unique<EnregistreurMessages>();
    return ancienne;
}

ReponseMessage EnregistreurMessages::Afficher(TypeMessage type, const QString& texte, BoutonsMessage boutons,
                                              QWidget*)
{
    messages_.append({type, texte, boutons});
    // Not checked against the buttons: with only Annuler queued, a first OuiNon box gets Annuler,
    // the next Oui.
    if (!reponses_.isEmpty())
        return reponses_.takeFirst();
    return (boutons == BoutonsMessage::Ok || boutons == BoutonsMessage::OkAnnuler) ? ReponseMessage::Ok
                                                                                   : ReponseMessage::Oui;
}

QStringList EnregistreurMessages::Textes() const
{
    QStringList textes;
    for (const MessageEnregistre& m : messages_)
        textes.append(m.texte);
    return textes;
}

} // namespace qv
