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

#include <array>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTabBar;
class QToolButton;

namespace qv {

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

} // namespace qv
