/*
 * Gathers what several dialogs do alike: running file dialogs, filtering typed names, painting and
 * filling lists, and building standard buttons. The functions keep no state between calls and act
 * on the widgets they are given; the widgets they create are parented to the caller's window,
 * which frees them. Help and balloons go through ServicesFenetres.
 */
#include "base/fenetres/outilsfenetres.h"

#include "base/fichiersoutils.h"
#include "base/globales.h"
#include "base/servicesfenetres.h"
#include "platform/minuterie.h"
#include "platform/nomsfichiers.h"

#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QPixmap>
#include <QRadioButton>
#include <QToolButton>

#include <map>
#include <memory>

namespace qv {

namespace {

// Common end of the open and save variants, which set the accept mode first. The folder is
// converted from its Windows form before the existence test, since the test needs a path of this
// platform.
bool ExecuterDialogue(QFileDialog& Dialogue, const QString& DossierInitial)
{
    QString dossier = CheminDepuisWindows(DossierInitial);
    if (dossier.isEmpty() || !ExisteDossier(dossier))
        dossier = CheminProgramme;
    Dialogue.setDirectory(ResoudreChemin(dossier));
    return Dialogue.exec() == QDialog::Accepted;
}

// Puts the edit's text through Filtre; the caret stays after the character
// typed, less those removed before it. False when nothing was removed.
template <typename F>
bool FiltrerEdition(QLineEdit* Edition, F Filtre)
{
    const QString texte = Edition->text();
    const QString filtre = Filtre(texte);
    if (filtre == texte)
        return false;
    // The caret must be read before setText, which moves it to the end of the text.
    const int curseur = Edition->cursorPosition();
    Edition->setText(filtre);
    // The new place is the length of what the filter keeps of the text left of the caret: in
    // "ab:c" with the caret at 3, "ab:" becomes "ab" and the caret goes to 2. This holds for
    // filters that judge each character on its own.
    Edition->setCursorPosition(static_cast<int>(Filtre(texte.left(curseur)).size()));
    return true;
}

} // namespace

bool ExecuterDialogueOuvrir(QFileDialog& Dialogue, const QString& DossierInitial)
{
    Dialogue.setAcceptMode(QFileDialog::AcceptOpen);
    return ExecuterDialogue(Dialogue, DossierInitial);
}

bool ExecuterDialogueEnregistrer(QFileDialog& Dialogue, const QString& DossierInitial)
{
    Dialogue.setAcceptMode(QFileDialog::AcceptSave);
    return ExecuterDialogue(Dialogue, DossierInitial);
}

QString SupprimerCaracteresInterdits(const QString& Texte)
{
    static const QString interdits = QStringLiteral("/\\:*?\"<>|");
    QString resultat;
    resultat.reserve(Texte.size());
    for (const QChar c : Texte)
        if (!interdits.contains(c))
            resultat += c;
    return resultat;
}

// Can be called at each change of the text: the setText made by the filter may bring the call
// back, but the second pass finds nothing to remove and ends there.
void FiltrerCaracteresInterdits(QLineEdit* Edition, int X, int Y, bool Actif, QWidget* Parent)
{
    if (!Actif || Edition == nullptr || Edition->text().isEmpty())
        return;
    if (!FiltrerEdition(Edition, SupprimerCaracteresInterdits))
        return;

    // The balloon list has to outlive this function. The delayed call below holds its own share of
    // it, so the list still exists when the balloons are erased.
    auto bulles = std::make_shared<ListeBulles>();
    const QStringList lignes = {QStringLiteral("Ce libellé ne peut contenir aucun des caractères"),
                                QStringLiteral(" suivants : / \\ : * ? ") + QLatin1Char('"')
                                    + QStringLiteral(" < > | ")};
    ServicesFenetres().AfficherBulle(Edition, 4, lignes, Parent, *bulles, false, X, Y, -1);
    if (Parent != nullptr)
        Parent->update();
    // Parent is optional; without it the edit is the context of the delayed call.
    QObject* contexte = Parent != nullptr ? static_cast<QObject*>(Parent) : static_cast<QObject*>(Edition);
    Differer(kDureeBulleFiltre, contexte, [bulles] { ServicesFenetres().EffacerBulles(*bulles); });
}

void DessinerElementListe(QPainter& Peintre, const QListWidget* Liste, int Index, const QRect& Rect,
                          QStyle::State Etat, TColor CouleurBande)
{
    const QPalette palette = Liste->palette();
    const bool selectionne = Etat.testFlag(QStyle::State_Selected);
    QColor fond;
    if (selectionne) {
        fond = palette.color(QPalette::Highlight);
    } else {
        // sizeHintForRow gives -1 for a row that does not exist, and the division below needs a
        // positive height.
        const int hauteur = std::max(1, Liste->sizeHintForRow(Index));
        const int parPage = Liste->viewport()->height() / hauteur;
        // Bands count from 1: with a viewport of 200 pixels and rows of 20, rows 0 to 9 form band
        // 1 in the list's colour and rows 10 to 19 band 2 in CouleurBande. When not even one row
        // fits, band 0 counts as even.
        const int bande = parPage < 1 ? 0 : Index / parPage + 1;
        fond = bande % 2 == 1 ? palette.color(QPalette::Base) : VersQColor(CouleurBande);
    }
    Peintre.save();
    Peintre.fillRect(Rect, fond);
    const QRect texte = Rect.adjusted(kRetraitElementListe, 0, -kRetraitElementListe, 0);
    // Clipping to the inset rectangle keeps a long text out of the right margin; the restore at
    // the end undoes it for the next item.
    Peintre.setClipRect(texte);
    Peintre.setFont(Liste->font());
    Peintre.setPen(palette.color(selectionne ? QPalette::HighlightedText : QPalette::Text));
    const QListWidgetItem* element = Liste->item(Index);
    if (element != nullptr)
        Peintre.drawText(texte, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, element->text());
    Peintre.restore();
}

// The list is also the parent, so it frees the delegate. The constructor does not install the
// delegate; the caller must do so.
DelegueBandes::DelegueBandes(QListWidget* Liste, TColor CouleurBande)
    : QStyledItemDelegate(Liste), liste_(Liste), couleurBande_(CouleurBande)
{
}

void DelegueBandes::paint(QPainter* Peintre, const QStyleOptionViewItem& Option, const QModelIndex& Index) const
{
    DessinerElementListe(*Peintre, liste_, Index.row(), Option.rect, Option.state, couleurBande_);
}

QSize DelegueBandes::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const
{
    QSize taille = QStyledItemDelegate::sizeHint(Option, Index);
    const QFontMetrics mesure(liste_ != nullptr ? liste_->font() : Option.font);
    // Only the width is replaced, the height stays that of the standard delegate. A text 14 pixels
    // wide asks for 14 + 2 * 5 = 24.
    taille.setWidth(mesure.horizontalAdvance(Index.data(Qt::DisplayRole).toString()) + 2 * kRetraitElementListe);
    return taille;
}

// Skipped entries leave no gap, so a row of the box is not always the index of the same class in
// Classes.
void RemplirListeClasses(QListWidget* Liste, const ListeBase<TClasse>& Classes)
{
    Liste->clear();
    for (const auto& classe : Classes)
        if (classe && classe->Id != IdClasseElevesSupprimes)
            Liste->addItem(classe->Code);
}

void RemplirListeRegroupements(QListWidget* Liste, const ListeBase<TRgpment>& Regroupements)
{
    Liste->clear();
    for (const auto& regroupement : Regroupements)
        if (regroupement)
            Liste->addItem(regroupement->Nom);
}

// Ok and Annuler are outputs. The row is returned without a parent layout, and the caller must add
// it to the dialog's own.
QBoxLayout* RangeeOkAnnuler(QDialog* Dialogue, QPushButton*& Ok, QPushButton*& Annuler)
{
    Ok = new QPushButton(Dialogue->style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&OK"), Dialogue);
    Annuler = new QPushButton(Dialogue->style()->standardIcon(QStyle::SP_DialogCancelButton),
                              QStringLiteral("Annuler"), Dialogue);
    Ok->setDefault(true);
    QObject::connect(Ok, &QPushButton::clicked, Dialogue, &QDialog::accept);
    // Escape rejects a QDialog already, as the cancel key does.
    QObject::connect(Annuler, &QPushButton::clicked, Dialogue, &QDialog::reject);
    auto* rangee = new QHBoxLayout;
    rangee->addStretch();
    rangee->addWidget(Ok);
    rangee->addWidget(Annuler);
    return rangee;
}

// To be called once the radios exist: those added later under the same parent would get a second
// group, independent of the first. Calling again without new radios changes nothing, since grouped
// ones are skipped.
void GrouperBoutonsRadio(QWidget* Fenetre)
{
    std::map<QWidget*, QButtonGroup*> groupes;
    for (QRadioButton* r : Fenetre->findChildren<QRadioButton*>()) {
        if (r->group() || !r->autoExclusive())
            continue;
        // The map creates a null entry at the first radio of a parent; the reference lets the new
        // group be stored there for its siblings.
        QButtonGroup*& groupe = groupes[r->parentWidget()];
        if (!groupe)
            groupe = new QButtonGroup(Fenetre);
        groupe->addButton(r);
    }
}

QIcon IconeAide()
{
    QPixmap image(32, 32);
    // A new pixmap has undefined content, so it is cleared before the disc is drawn.
    image.fill(Qt::transparent);
    QPainter peintre(&image);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setPen(QPen(QColor(0x1d, 0x4e, 0x89), 2));
    peintre.setBrush(QColor(0xd9, 0xe8, 0xf7));
    peintre.drawEllipse(QRectF(2, 2, 28, 28));
    QFont police = peintre.font();
    police.setBold(true);
    police.setPixelSize(20);
    peintre.setFont(police);
    peintre.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("?"));
    return QIcon(image);
}

QToolButton* AjouterBoutonAide(QWidget* Parent, QBoxLayout* Boutons, int Contexte)
{
    auto* bouton = new QToolButton(Parent);
    bouton->setObjectName(QStringLiteral("wbxAide"));
    bouton->setIcon(IconeAide());
    bouton->setAutoRaise(true);
    // Index 0 puts the button before anything already in the row, a leading stretch included.
    Boutons->insertWidget(0, bouton);
    QObject::connect(bouton, &QToolButton::clicked, Parent, [Contexte] {
        if (Contexte >= 0)
            ServicesFenetres().DefinirContexteAide(Contexte);
        ServicesFenetres().AfficherAide();
    });
    return bouton;
}

// Labels draw with WindowText, edits and lists with Text; setting both roles lets one call serve
// either kind, in the disabled state too.
void Colorer(QWidget* Controle, TColor Couleur)
{
    QPalette palette = Controle->palette();
    palette.setColor(QPalette::WindowText, VersQColor(Couleur));
    palette.setColor(QPalette::Text, VersQColor(Couleur));
    Controle->setPalette(palette);
}

// A relative name is resolved against the current directory, and the file need not exist:
// "/a/b.txt" gives "/a/".
QString DossierDe(const QString& Fichier)
{
    return AvecSeparateurFinal(QFileInfo(Fichier).absolutePath());
}

} // namespace qv
