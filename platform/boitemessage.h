#pragma once
// Every message box of the program goes through this one interface: the
// program shows QMessageBox (platform/fenetres), the tests install a recorder
// that answers and keeps the texts.
#include <QList>
#include <QString>

#include <memory>

class QWidget;

namespace qv {

enum class TypeMessage { Avertissement, Erreur, Information, Confirmation };
enum class BoutonsMessage { Ok, OkAnnuler, OuiNon, OuiNonAnnuler, OuiNonAbandonner };
enum class ReponseMessage { Ok, Annuler, Oui, Non, Abandonner };

// "Avertissement", "Erreur", "Information", "Confirmation".
QString TitreMessage(TypeMessage type);

class IBoiteMessage
{
public:
    virtual ~IBoiteMessage() = default;
    virtual ReponseMessage Afficher(TypeMessage type, const QString& texte, BoutonsMessage boutons,
                                    QWidget* parent) = 0;
};

// Shows a box through the installed implementation.
ReponseMessage AfficherMessage(TypeMessage type, const QString& texte,
                               BoutonsMessage boutons = BoutonsMessage::Ok, QWidget* parent = nullptr);

// Installs an implementation and returns the previous one. Until one is
// installed, boxes are recorded and answered by default (see
// EnregistreurMessages), so code without a window never blocks.
std::unique_ptr<IBoiteMessage> InstallerBoiteMessage(std::unique_ptr<IBoiteMessage> boite);

struct MessageEnregistre
{
    TypeMessage type;
    QString texte;
    BoutonsMessage boutons;
};

// Answers from a queue set by the test, then with the first button of the
// box (Ok or Oui); keeps every box shown.
class EnregistreurMessages : public IBoiteMessage
{
public:
    ReponseMessage Afficher(TypeMessage type, const QString& texte, BoutonsMessage boutons,
                            QWidget* parent) override;

    void AjouterReponse(ReponseMessage reponse) { reponses_.append(reponse); }
    const QList<MessageEnregistre>& Messages() const { return messages_; }
    QStringList Textes() const;
    void Vider() { messages_.clear(); reponses_.clear(); }

private:
    QList<MessageEnregistre> messages_;
    QList<ReponseMessage> reponses_;
};

} // namespace qv
