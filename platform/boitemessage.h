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

// What must step aside while a box waits for its answer: the wait window
// of the long tasks stays on top of every window and would hide the box.
// Ecarter is called before each box, and Ramener after it when Ecarter
// said it stepped aside; nested boxes come in pairs.
class IEcartQuestion
{
public:
    virtual ~IEcartQuestion() = default;
    virtual bool Ecarter() = 0;
    virtual void Ramener() = 0;
};

// Installs it (the shell does, with its wait window) and returns the
// previous one; none by default.
std::unique_ptr<IEcartQuestion> InstallerEcartQuestion(std::unique_ptr<IEcartQuestion> ecart);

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
    // The answers set that no box has taken yet.
    qsizetype ReponsesEnAttente() const { return reponses_.size(); }
    const QList<MessageEnregistre>& Messages() const { return messages_; }
    QStringList Textes() const;
    void Vider() { messages_.clear(); reponses_.clear(); }

private:
    QList<MessageEnregistre> messages_;
    QList<ReponseMessage> reponses_;
};

} // namespace qv
