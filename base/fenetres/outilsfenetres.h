#pragma once
// Window helpers shared by the dialogs: the open and save dialogs, the
// filter of characters forbidden in names with its balloon, the banded drawing of list items and the list fillers.
#include "base/listesbase.h"
#include "platform/couleurs.h"

#include <QString>
#include <QStringList>
#include <QStyle>
#include <QStyledItemDelegate>

class QBoxLayout;
class QDialog;
class QPushButton;
class QIcon;
class QFileDialog;
class QToolButton;
class QLineEdit;
class QListWidget;
class QPainter;
class QWidget;

namespace qv {

// Runs the dialog from DossierInitial (Windows form accepted), or from the
// program's folder when that is empty or missing; true when confirmed.
bool ExecuterDialogueOuvrir(QFileDialog& Dialogue, const QString& DossierInitial);
bool ExecuterDialogueEnregistrer(QFileDialog& Dialogue, const QString& DossierInitial);

// The two text colours of the opening and closing windows' lines.
constexpr TColor kNoir = 0;
constexpr TColor kGris = 0x808080;
// Sets the colour of a control's text.
void Colorer(QWidget* Controle, TColor Couleur);
// The folder of a file, with a final '/'.
QString DossierDe(const QString& Fichier);

// The help buttons' picture, a "?" in a disc: the styles without an icon
// theme have none (Fusion shows its missing-icon cross).
QIcon IconeAide();

// The help button "wbxAide" at the start of a row of buttons: it shows the
// help topic Contexte (the one last set when Contexte is negative).
QToolButton* AjouterBoutonAide(QWidget* Parent, QBoxLayout* Boutons, int Contexte = -1);

// Qt's own exclusivity of radio buttons looks at every radio below their
// parent, nested frames included: a choice clicked again while a radio of
// an inner frame is ticked would untick itself and leave none. Each set of
// sibling radios of Fenetre not yet in a group is put in a group of its own.
void GrouperBoutonsRadio(QWidget* Fenetre);

// The row of "&OK" (default, accepts) and "Annuler" (rejects) at the
// right of a dialog's foot.
QBoxLayout* RangeeOkAnnuler(QDialog* Dialogue, QPushButton*& Ok, QPushButton*& Annuler);

// How long the filter's balloon stays, in ms.
constexpr int kDureeBulleFiltre = 3000;

// The characters a name must not hold: / \ : * ? " < > |
QString SupprimerCaracteresInterdits(const QString& Texte);

// When Actif and the box holds one of them: they are removed and a balloon
// of the window services at X, Y of Parent says which characters are
// refused, for three seconds on a timer (the window stays responsive).
void FiltrerCaracteresInterdits(QLineEdit* Edition, int X, int Y, bool Actif, QWidget* Parent);

// One item of a list in bands of one visible page each, alternating the
// list's colour (odd bands) and CouleurBande (even ones); selected items in
// the highlight colours; the text inset kRetraitElementListe pixels on each
// side.
constexpr int kRetraitElementListe = 5;
void DessinerElementListe(QPainter& Peintre, const QListWidget* Liste, int Index, const QRect& Rect,
                          QStyle::State Etat, TColor CouleurBande);

// The delegate that draws a list through DessinerElementListe; its items
// are as wide as their text and its inset, so a short text ("6A") in a list
// of several columns is not cut by the inset.
class DelegueBandes : public QStyledItemDelegate
{
    Q_OBJECT
public:
    DelegueBandes(QListWidget* Liste, TColor CouleurBande);
    void DefinirCouleurBande(TColor CouleurBande) { couleurBande_ = CouleurBande; }
    void paint(QPainter* Peintre, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

private:
    QListWidget* liste_;
    TColor couleurBande_;
};

// The codes of the classes, the pseudo-class of deleted students left out;
// the names of the groupings. Both replace the list's items.
void RemplirListeClasses(QListWidget* Liste, const ListeBase<TClasse>& Classes);
void RemplirListeRegroupements(QListWidget* Liste, const ListeBase<TRgpment>& Regroupements);

} // namespace qv
