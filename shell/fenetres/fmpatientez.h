#pragma once
// The wait window of the long table tasks: a headline, two item lines, a
// gauge and a counter, and, once a table could not be checked, the list of
// the tables left unverified. Created once at start-up, it lives for the
// whole run; a close only hides it.
#include <QDialog>
#include <QPointer>
#include <QSet>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace qv {

class TfmPatientez : public QDialog
{
    Q_OBJECT
public:
    explicit TfmPatientez(QWidget* AOwner);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLabel* Label4 = nullptr;
    QListWidget* lbNonVerifies = nullptr;
    QPushButton* mbOK = nullptr;

    bool ListeAffichee = false;
    bool FermetureAutorisee = false;
    int HauteurAvecListe = 468;
    int HauteurSansListe = 165;

    // A new task: the list emptied, the gauge shown, the short height.
    void ViderListe();
    // One unverified table: the first one grows the window to show the list.
    void AjouterNonVerifie(const QString& Ligne);
    // Shown without waiting; the display is brought up to date at once.
    void MontrerSansAttendre();
    // Redraws what changed while a long task keeps the event loop busy.
    void Rafraichir();
    // The end of a task with a list: shown modally until the user reads it.
    void MontrerListe();

    // A box or another window waits for the user's answer: the window,
    // which stays on top of every other, steps aside (false when it was not
    // shown, and then nothing comes back), and comes back after the last
    // answer, unless its task hid it meanwhile.
    bool DebutAttenteReponse();
    void FinAttenteReponse();

    void setVisible(bool Visible) override;

protected:
    void closeEvent(QCloseEvent* Event) override;
    void reject() override;
    bool eventFilter(QObject* Objet, QEvent* Evenement) override;

private:
    void mbOKClick();
    void DefinirHauteur(int Hauteur);
    void FenetreAttendueDetruite(QObject* Fenetre);

    // The answers awaited while the window stands aside, and whether it
    // comes back after them.
    int attentes_ = 0;
    bool revenir_ = false;
    bool ecartEnCours_ = false;
    // The modal windows shown over the task that have not answered yet.
    QSet<const QObject*> fenetresAttendues_;
};

// The wait window of the run (null before the window services are installed).
extern QPointer<TfmPatientez> fmPatientez;

} // namespace qv
