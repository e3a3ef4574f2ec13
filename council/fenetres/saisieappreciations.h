#pragma once
// What the two comment-entry windows show alike: "Saisir une appréciation"
// (a teacher's table) and "Saisir les appréciations générales" (a class
// synthesis). Each follows the student and period of the table window and
// writes into the open document, which the table window saves: one tab per
// period of the table window, the student's heading and averages, his
// comment in three parts, "Précédent" and "Suivant", "OK" (store and close)
// and "Annuler" (close, the student shown not stored), the photo button, the
// video and the help. A window adds what is its own through the hooks below
// (the class comment, the road-safety mark, the recap, the period lock) and
// lays the shared controls out where it wants them. Both free themselves
// when closed.
#include <QDialog>
#include <QList>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QToolButton;

namespace qv {

class TGrilleTableau;
class TMemoAppreciation;

class TSaisieAppreciations : public QDialog
{
    Q_OBJECT

public:
    // The student of the table window's current row in the tab's period.
    void AfficherEleve();
    void btnPrecedentClick();
    void btnSuivantClick();
    void btnOKClick();
    void btnAnnulerClick();
    // The photo window beside this one while the button is down (the
    // photo command's state follows it), closed when it comes up.
    void bPhotoClick();
    void wbxvideoClick();
    void wbxAideClick();

    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QToolButton* bPhoto = nullptr;
    QPushButton* btnPrecedent = nullptr;
    QPushButton* btnSuivant = nullptr;
    QToolButton* wbxvideo = nullptr;
    QToolButton* wbxAide = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnAnnuler = nullptr;

protected:
    TSaisieAppreciations(QWidget* AOwner, const QString& Nom, const QString& Titre);

    // The shared controls, made in the window's own groups; each window
    // places the buttons itself. The tabs call Quitte then Choisi when the
    // user changes tab, never while they are filled.
    QTabBar* CreerOnglets(const std::function<void()>& Quitte, const std::function<void()>& Choisi);
    void CreerEleve(QGroupBox* Groupe, int LargeurGroupe, const QString& BullePhoto);
    void CreerBoutons(QWidget* Navigation, QWidget* Validation);
    static QLabel* Etiquette(QWidget* Parent, const QString& Texte, int X, int Y, int L);
    static QToolButton* BoutonOutil(QWidget* Parent, const char* Nom, const QString& Bulle, const QIcon& Icone);

    // The three parts of the comment, in their order.
    virtual QList<TMemoAppreciation*> Parties() const = 0;
    // The period tabs (CreerOnglets) and the student's group (CreerEleve).
    virtual QTabBar* Onglets() const = 0;
    virtual QGroupBox* GroupeEleve() const = 0;
    // What the window shows or stores besides them, for student Ligne of
    // Periode.
    virtual void AfficherSuite(TGrilleTableau& Tableau, int Periode, int Ligne) = 0;
    virtual void RangerSuite(TGrilleTableau& Tableau, int Periode, int Ligne) = 0;
    // The window's own showing: the tabs (RemplirOnglets), the student and
    // the photo as the photo command left it (MontrerPhoto).
    virtual void FormShow() = 0;
    // Places the photo window again while the button is down.
    virtual void FormResize();

    // Stores the student shown, before every move, tab change and "OK".
    void RangerEleve();
    // The tab chosen: the table window and the document follow it.
    void ChangerOnglet();
    // The tabs of the table window, the chosen one selected; none changes
    // anything while they are filled.
    void RemplirOnglets(const QStringList& Noms, int Courant);
    // The button down as the photo command left it, and the photo shown.
    void MontrerPhoto();

    void showEvent(QShowEvent* Evenement) override;
    void resizeEvent(QResizeEvent* Evenement) override;
    // The window has no title-bar buttons: it closes by "OK" or "Annuler"
    // only. Any other close (the close button a window manager such as
    // openbox draws whatever the flags say, its Alt+F4 or window menu, a
    // close() of the program's) and Escape are refused, so what was typed is
    // never dropped unasked.
    void closeEvent(QCloseEvent* Evenement) override;
    void keyPressEvent(QKeyEvent* Evenement) override;

    bool affichage_ = false;
    int ligne_ = -1;
    int periode_ = -1;

private:
    void PlacerPhoto();
};

} // namespace qv
