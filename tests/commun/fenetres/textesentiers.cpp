/*
 * Compares the room that widgets, grid cells and windows have been given with what their content
 * needs, and reports each misfit as one readable string; an empty list means nothing was found.
 * TextesCoupes walks every descendant of a window and hands each visible one to the check for its
 * class, which appends to a list passed by reference. The other public functions stand alone and
 * return lists of their own. Sizes are read as they stand at the call, so layouts must have run
 * before. ChampsSansLeurDebut paints the window and RadiosQuiSeDecochent clicks in it, while the
 * others only read.
 */
#include "commun/fenetres/textesentiers.h"

#include "base/fenetres/outilsfenetres.h"
#include "tables/fenetres/grillestring.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStyle>
#include <QStyleOptionGroupBox>

namespace qvtest {

namespace {

QString Nommer(const QWidget* w, const QString& texte)
{
    // The three strings go in through a single arg call, which replaces them in one pass: a "%1"
    // inside a widget's text stays as it is instead of being taken for a place marker.
    return QStringLiteral("%1 %2 \"%3\"")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), texte);
}

QString Taille(const QSize& s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }

// A size hint is what the widget needs to show its text; less than that cuts it.
void ComparerAuGabarit(const QWidget* w, const QString& texte, QStringList& constats)
{
    // Wrapped texts inside: the width the box may narrow to, and the height
    // its texts take at the width it has.
    if (w->hasHeightForWidth()) {
        // The height is asked for at the present width, not at the hint's: the narrower the box,
        // the more lines its texts take.
        const int hauteur = w->heightForWidth(w->width());
        if (w->width() < w->minimumSizeHint().width() || w->height() < hauteur)
            constats.append(Nommer(w, texte) + QStringLiteral(": ") + Taille(w->size()) + QStringLiteral(" < ") +
                            Taille(QSize(w->minimumSizeHint().width(), hauteur)));
        return;
    }
    const QSize gabarit = w->sizeHint();
    // A plain widget with no layout has an invalid hint, -1 by -1, which says nothing about its
    // text.
    if (!gabarit.isValid())
        return;
    if (w->width() < gabarit.width() || w->height() < gabarit.height())
        constats.append(Nommer(w, texte) + QStringLiteral(": ") + Taille(w->size()) + QStringLiteral(" < ") +
                        Taille(gabarit));
}

// A push button's hint has a least width of the style's own, wider than a
// short text needs ("?"): its text, icon and margins are what must fit.
void VerifierBouton(const QPushButton* b, QStringList& constats)
{
    if (b->text().isEmpty())
        return;
    QStyleOptionButton option;
    option.initFrom(b);
    option.text = b->text();
    option.icon = b->icon();
    option.iconSize = b->iconSize();
    // TextShowMnemonic leaves the ampersand of a shortcut out of the measure: "&OK" is as wide as
    // "OK".
    QSize contenu = b->fontMetrics().size(Qt::TextShowMnemonic, b->text());
    if (!b->icon().isNull())
        contenu.rwidth() += b->iconSize().width() + 4;
    // The style's margin covers both sides, so it is halved first, in whole pixels: a margin of 7
    // and a frame of 2 give 2 * (3 + 2) = 10. Only the width check counts these margins; the
    // height is held to the text alone.
    const int marges = 2 * (b->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, b) / 2 +
                            b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, b));
    if (b->width() < contenu.width() + marges || b->height() < contenu.height())
        constats.append(Nommer(b, b->text()) + QStringLiteral(": ") + Taille(b->size()) + QStringLiteral(" < ") +
                        Taille(contenu + QSize(marges, 0)));
}

void VerifierEtiquette(const QLabel* l, QStringList& constats)
{
    if (l->text().isEmpty())
        return;
    // A wrapped label is judged by height only: its one-line width is no requirement, since the
    // text may run on to further lines.
    if (l->wordWrap()) {
        const int besoin = l->heightForWidth(l->width());
        if (besoin > l->height())
            constats.append(Nommer(l, l->text()) + QStringLiteral(": hauteur %1 < %2").arg(l->height()).arg(besoin));
        return;
    }
    ComparerAuGabarit(l, l->text(), constats);
}

void VerifierGroupe(const QGroupBox* g, QStringList& constats)
{
    if (g->title().isEmpty())
        return;
    QStyleOptionGroupBox option;
    option.initFrom(g);
    option.text = g->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    if (g->isCheckable())
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    const QRect etiquette = g->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, g);
    // right() is the last column inside the rectangle: in a box 100 wide, a title ending at column
    // 99 fits and one ending at 100 is out. The general size check still follows, so one box can
    // give two findings.
    if (etiquette.right() >= g->width())
        constats.append(Nommer(g, g->title()) + QStringLiteral(": titre hors du cadre"));
    ComparerAuGabarit(g, g->title(), constats);
}

void VerifierListe(const QAbstractItemView* v, QStringList& constats)
{
    const QAbstractItemModel* modele = v->model();
    if (!modele || qobject_cast<const QComboBox*>(v->parentWidget()))
        return;
    const QFontMetrics mesure(v->font());
    // A list drawn in bands insets its texts by its own margin, whatever
    // the style's.
    const bool bandes = qobject_cast<const qv::DelegueBandes*>(v->itemDelegate()) != nullptr;
    // Without bands, the inset is the focus frame margin plus one pixel, as Qt's common style
    // insets an item's text.
    const int marge = bandes ? qv::kRetraitElementListe
                             : v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1;
    const int visible = v->viewport()->width();
    for (int ligne = 0; ligne < modele->rowCount(); ++ligne) {
        const QModelIndex index = modele->index(ligne, 0, v->rootIndex());
        const QString texte = index.data(Qt::DisplayRole).toString();
        if (texte.isEmpty())
            continue;
        // An item that is not laid out, such as a hidden row, has an empty rectangle and is passed
        // over.
        const QRect r = v->visualRect(index);
        if (r.isEmpty())
            continue;
        int icone = 0;
        if (!index.data(Qt::DecorationRole).isNull())
            icone = v->iconSize().isValid() ? v->iconSize().width() + marge
                                             : v->style()->pixelMetric(QStyle::PM_SmallIconSize) + marge;
        const int fin = r.left() + icone + 2 * marge + mesure.horizontalAdvance(texte);
        // right() + 1 is the first column past the item. An item at 0 with no icon, a margin of 3
        // and a text of 100 ends at 106, so it needs a rectangle 106 wide. The viewport's width is
        // a second limit, because an item wider than its list is cut by the list itself.
        if (fin > std::min(r.right() + 1, visible))
            constats.append(Nommer(v, texte) + QStringLiteral(": élément de %1 px").arg(r.width()));
    }
}

void VerifierCombo(const QComboBox* c, QStringList& constats)
{
    // Any item may be the one shown: the longest is judged. An editable
    // combo's items are suggestions for what is typed.
    QString texte = c->currentText();
    // Length is compared in pixels, not in characters, as a short text in wide letters may need
    // more room.
    if (!c->isEditable())
        for (int i = 0; i < c->count(); ++i)
            if (c->fontMetrics().horizontalAdvance(c->itemText(i)) > c->fontMetrics().horizontalAdvance(texte))
                texte = c->itemText(i);
    if (texte.isEmpty())
        return;
    // The text's own width and the frame and arrow the style draws around it.
    const int besoin = c->fontMetrics().horizontalAdvance(texte) +
                       c->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, c) + 12;
    // With a text of 80 and a scroll bar extent of 16, the need is 80 + 16 + 12 = 108: a combo 107
    // wide is reported.
    if (c->width() < besoin)
        constats.append(Nommer(c, texte) + QStringLiteral(": %1 px < %2").arg(c->width()).arg(besoin));
}

} // namespace

QStringList TextesCoupes(const QWidget* Fenetre)
{
    QStringList constats;
    QList<QWidget*> enfants = Fenetre->findChildren<QWidget*>();
    for (const QWidget* w : enfants) {
        // Visibility is taken relative to the window, so a window not yet shown can be checked,
        // while the pages a tab widget hides are left out.
        if (!w->isVisibleTo(Fenetre))
            continue;
        // The order of the casts matters: a push button is also a QAbstractButton, and tested
        // after it would be held to the style's least width that VerifierBouton avoids.
        if (const auto* l = qobject_cast<const QLabel*>(w))
            VerifierEtiquette(l, constats);
        else if (const auto* p = qobject_cast<const QPushButton*>(w))
            VerifierBouton(p, constats);
        else if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
            if (!b->text().isEmpty())
                ComparerAuGabarit(b, b->text(), constats);
        } else if (const auto* g = qobject_cast<const QGroupBox*>(w))
            VerifierGroupe(g, constats);
        else if (const auto* c = qobject_cast<const QComboBox*>(w))
            VerifierCombo(c, constats);
        else if (const auto* v = qobject_cast<const QAbstractItemView*>(w))
            VerifierListe(v, constats);
    }
    return constats;
}

QStringList ChampsSansLeurDebut(QWidget* Fenetre)
{
    // A box scrolls its text as it paints.
    Fenetre->grab();
    QStringList constats;
    for (QLineEdit* champ : Fenetre->findChildren<QLineEdit*>()) {
        if (!champ->isVisibleTo(Fenetre) || champ->text().isEmpty()
            || qobject_cast<const QAbstractSpinBox*>(champ->parentWidget())
            || qobject_cast<const QComboBox*>(champ->parentWidget()))
            continue;
        // The character at the box's left edge.
        const int debut = champ->cursorPositionAt(QPoint(0, champ->height() / 2));
        // Position 0 means the text starts in view; 5 means that about five characters have
        // scrolled off to the left.
        if (debut > 0)
            constats.append(Nommer(champ, champ->text()) + QStringLiteral(": montré à partir du caractère %1").arg(debut));
    }
    return constats;
}

QStringList RadiosQuiSeDecochent(QWidget* Fenetre)
{
    QStringList constats;
    for (QRadioButton* r : Fenetre->findChildren<QRadioButton*>()) {
        if (!r->isVisibleTo(Fenetre) || !r->isEnabled() || !r->isChecked())
            continue;
        // This is a real click, so the handlers connected to the button run. They must not delete
        // any radio button of the window, as the loop holds pointers collected beforehand.
        r->click();
        if (!r->isChecked()) {
            constats.append(Nommer(r, r->text()) + QStringLiteral(": décoché par un second clic"));
            r->setChecked(true);
        }
    }
    return constats;
}

QStringList HorsEcran(const QWidget* Fenetre)
{
    // A child widget's geometry is relative to its parent, so comparing it with the screen would
    // mean nothing.
    if (!Fenetre->isWindow() || !Fenetre->isVisible() || Fenetre->isMaximized() || Fenetre->isFullScreen())
        return {};
    const QScreen* ecran = Fenetre->screen();
    if (ecran == nullptr)
        return {};
    const QRect zone = ecran->availableGeometry();
    // The frame counts only once the window manager has drawn it; before that, this rectangle is
    // the window's content alone.
    const QRect cadre = Fenetre->frameGeometry();
    if (zone.contains(cadre))
        return {};
    return {Nommer(Fenetre, Fenetre->windowTitle()) +
            QStringLiteral(": %1,%2 %3 hors de %4,%5 %6")
                .arg(cadre.x())
                .arg(cadre.y())
                .arg(Taille(cadre.size()))
                .arg(zone.x())
                .arg(zone.y())
                .arg(Taille(zone.size()))};
}

QStringList CellulesCoupees(const qv::TGrilleString& Grille, int Colonne)
{
    QStringList constats;
    const QFontMetrics mesure(Grille.font());
    // Starting at FixedRows skips the heading rows. A text of 60 pixels needs a column of 64: at
    // 63 it is reported.
    for (int ligne = Grille.FixedRows(); ligne < Grille.RowCount(); ++ligne) {
        const QString texte = Grille.Cells(Colonne, ligne);
        if (texte.isEmpty())
            continue;
        if (mesure.horizontalAdvance(texte) + 4 > Grille.ColWidths(Colonne))
            constats.append(QStringLiteral("cellule %1,%2 \"%3\": colonne de %4 px")
                                .arg(Colonne)
                                .arg(ligne)
                                .arg(texte)
                                .arg(Grille.ColWidths(Colonne)));
    }
    return constats;
}

} // namespace qvtest
