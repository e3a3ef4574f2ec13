#pragma once
// "Banque d'appréciations": the comment bank of the open table's folder in
// four sorted lists, one per tab. The user picks comments to insert into
// the comment being edited (joined by blanks, in list order, into Edit1),
// or deletes comments, which writes the bank at once. The window that
// needs it creates it (as its owner), sets the tab captions, loads the
// bank, selects the tab of its target and shows it modally; on Accepted it
// reads Edit1 and empties it.
#include "council/banqueappreciations.h"

#include <QDialog>
#include <QPointer>

#include <array>
#include <functional>

class QKeyEvent;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabBar;
class QToolButton;

namespace qv {

class TMemoAppreciation;

class TdlgAppr : public QDialog
{
    Q_OBJECT

public:
    explicit TdlgAppr(QWidget* AOwner = nullptr);

    // The bank of the open table's folder (a synthesis folder's with
    // Synthese), the four lists emptied first; a missing file leaves them
    // empty. Throws ErreurFichierBase when it cannot be read.
    void ChargerBanque(bool Synthese);
    // Writes the four lists to that folder's bank; throws ErreurFichierBase.
    void EnregistrerBanque(bool Synthese);
    bool ContientAppreciation(const QString& Texte, int Liste) const;
    // The captions of the tabs, as many as given (at most four).
    void DefinirOnglets(const QStringList& Libelles);
    // Shows the list of tab Onglet (0..3).
    void ChoisirOnglet(int Onglet);

    void FormShow();
    void TabSet1Click();
    void Button1Click();
    void btnSupprimerClick();
    void Button2Click();
    void wbxvideoClick();
    void wbxAideClick();

    // The bank as loaded, and changed by the deletions.
    TBanqueAppreciations Banque;
    bool BanqueDeSynthese = false;

    QTabBar* TabSet1 = nullptr;
    std::array<QListWidget*, TBanqueAppreciations::NombreListes> ListesAppr{};
    QListWidget* ListeAppr1 = nullptr;
    QListWidget* ListeAppr2 = nullptr;
    QListWidget* ListeAppr3 = nullptr;
    QListWidget* ListeAppr4 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* btnSupprimer = nullptr;
    QPushButton* Button2 = nullptr;
    QToolButton* wbxvideo = nullptr;
    QToolButton* wbxAide = nullptr;

protected:
    void showEvent(QShowEvent* Evenement) override;

private:
    void FormCreate();
    void RemplirListes();
};

// The folder of the open table, whose bank the comment windows use.
QString DossierBanqueOuvert();

// The bank commands of the comment windows. Synthese picks a synthesis
// folder's bank. A bank that cannot be read or written is reported, and
// nothing else changes.
//
// Opens the bank window (made once, owned by Proprietaire, kept in Banque)
// with the tabs Onglets on tab Onglet, and appends what the user picks to
// Cible, the open table then changed.
void ChoisirDansBanque(QPointer<TdlgAppr>& Banque, QWidget* Proprietaire, const QStringList& Onglets, bool Synthese,
                       int Onglet, TMemoAppreciation* Cible);
// Adds Texte to list Liste (1..4) unless it is there, and says so; an empty
// Texte adds nothing and says that.
void AjouterDansBanque(QWidget* Parent, bool Synthese, int Liste, const QString& Texte);
// Stores the shown texts (Stocker), then adds every comment of period
// Periode to the bank, and with AvecTexteClasse the class comment of the
// period to list 4.
void EnregistrerPeriodeDansBanque(QWidget* Parent, bool Synthese, const std::function<void()>& Stocker, int Periode,
                                  bool AvecTexteClasse);
// Ctrl+A runs Ajouter and Ctrl+B Choisir, each only when allowed; true when
// the key is one of the two, allowed or not.
bool ToucheBanque(QKeyEvent* Touche, bool AjoutPermis, bool ChoixPermis, const std::function<void()>& Ajouter,
                  const std::function<void()>& Choisir);

} // namespace qv
