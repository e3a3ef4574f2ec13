#pragma once
// The access-level switch and its password dialog "Mode d'accès".
#include <QDialog>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;

namespace qv {

class TdlgAcces : public QDialog
{
    Q_OBJECT
public:
    // Zone: the main window's children, closed when the level changes (may be null).
    TdlgAcces(QWidget* AOwner, QMdiArea* Zone);

    void DefinirNiveauDemande(uint8_t Niveau) { niveauDemande_ = Niveau; }
    uint8_t NiveauDemande() const { return niveauDemande_; }
    int EssaisMotDePasse = 1;

    QLabel* Label1 = nullptr;
    QLineEdit* edMotDePasse = nullptr;
    QPushButton* btnok = nullptr;
    QPushButton* btnAnnuler = nullptr;
    QPushButton* wbxAide = nullptr;

    // Enter in the password box is OK; true when the key is used up.
    bool edMotDePasseKeyPress(QKeyEvent* Touche);

protected:
    void showEvent(QShowEvent* Event) override;
    bool eventFilter(QObject* Objet, QEvent* Evenement) override;

private:
    void btnokClick();

    QMdiArea* zone_;
    uint8_t niveauDemande_ = 0;
};

// Asks every child of the main window to close, first to last.
void FermerFenetresEnfants(QMdiArea* Zone);

// The switch to Niveau: warns first that the windows will close when any is
// open, then switches at once for a free level or asks its password. True
// when the level is now Niveau.
bool ChoisirNiveauAcces(int Niveau, QMdiArea* Zone, QWidget* Proprietaire);

} // namespace qv
