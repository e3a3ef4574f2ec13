/*
 * Shows help bubbles beside a control, either as children of an owner widget or as separate
 * tooltip windows. AfficherBulle finds the control's place in the owner, has
 * CalculerGeometrieBulle work out the layout, then creates the bubble and records it in the
 * caller's list. The constructor and paintEvent both follow that one stored geometry, so text,
 * mask and background agree. EffacerBulles removes everything a list holds.
 */
#include "shell/fenetres/fhint.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

namespace qv {

ListeBulles BullesAide;

namespace {

const QColor kBleuCiel(166, 202, 240);
const QColor kFondBulle(234, 243, 252);

// The control's rectangle in the owner's client area, climbing its parents
// up to the owner (whose own place on the screen does not count).
QRect RectangleDansProprietaire(const QWidget* Control, const QWidget* Proprietaire)
{
    if (Control == nullptr)
        return QRect();
    QList<int> gauches;
    QList<int> hauts;
    // Only the parents strictly between the control and the owner are collected. For a control at
    // x 10 in a panel at 50 inside a group at 20, CumulerPosition receives 10 and the list 50, 20.
    for (const QWidget* parent = Control->parentWidget(); parent != nullptr && parent != Proprietaire;
         parent = parent->parentWidget()) {
        gauches.append(parent->x());
        hauts.append(parent->y());
    }
    return QRect(CumulerPosition(Control->x(), gauches), CumulerPosition(Control->y(), hauts), Control->width(),
                 Control->height());
}

QRegion RegionArrondie(const QRect& Rectangle)
{
    QPainterPath chemin;
    chemin.addRoundedRect(Rectangle, 10, 10);
    // A region is made of whole pixels, so the curve is first flattened to a polygon and rounded
    // to integer points.
    return QRegion(chemin.toFillPolygon().toPolygon());
}

} // namespace

TFHint::TFHint(QWidget* Proprietaire, const QStringList& Lignes, const GeometrieBulle& Geometrie)
    : QWidget(Proprietaire), geometrie_(Geometrie)
{
    setObjectName(QStringLiteral("FHint"));
    setWindowTitle(QStringLiteral("FHint"));
    // Without an owner the bubble is a window of its own and its geometry is in screen
    // coordinates. With one it is a plain child, placed in the owner's client area.
    if (Proprietaire == nullptr)
        setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    // Together with the focus policy below, this leaves the keyboard in the window the user is
    // working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(Geometrie.Fenetre);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    QFont police(QStringLiteral("Tahoma"));
    police.setPixelSize(11);
    Label1->setFont(police);
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    Label1->setPalette(palette);
    // Each line follows a line break, so the text begins with one.
    QString texte;
    for (const QString& ligne : Lignes)
        texte += QLatin1Char('\n') + ligne;
    Label1->setText(texte);
    // paintEvent picks the corner by the same test. The two must stay alike, or the text would
    // leave its background.
    const QPoint coin = Geometrie.Forme ? Geometrie.Controles : QPoint(0, 0);
    Label1->setGeometry(QRect(coin, Geometrie.Texte));

    if (Geometrie.Forme) {
        const QPolygon pointe(QList<QPoint>(Geometrie.Pointe.begin(), Geometrie.Pointe.end()));
        // The exclusive or keeps the part of the pointer outside the rounded rectangle and cuts
        // out any part where the two overlap.
        setMask(RegionArrondie(Geometrie.Rectangle).xored(QRegion(pointe)));
    }
}

void TFHint::AfficherBulle(QWidget* Control, int Direction, const QStringList& Lignes, QWidget* Proprietaire,
                           ListeBulles& Liste, bool Relatif, int X, int Y, int PointeX)
{
    if (Proprietaire == nullptr && Control != nullptr)
        Proprietaire = Control->window();
    const QRect control = RectangleDansProprietaire(Control, Proprietaire);
    auto* bulle = new TFHint(Proprietaire, Lignes, CalculerGeometrieBulle(Lignes, Direction, control, Relatif, X, Y,
                                                                        PointeX));
    Liste.append(bulle);
    bulle->show();
    bulle->raise();
}

void TFHint::EffacerBulles(ListeBulles& Liste)
{
    // The entries are QPointers, so a bubble already destroyed with its owner reads as null, and
    // deleting null does nothing.
    for (const QPointer<QObject>& bulle : Liste)
        delete bulle.data();
    Liste.clear();
}

void TFHint::paintEvent(QPaintEvent* Event)
{
    Q_UNUSED(Event);
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.fillRect(rect(), kBleuCiel);
    const QRect texte(geometrie_.Forme ? geometrie_.Controles : QPoint(0, 0), geometrie_.Texte);
    peintre.setPen(Qt::NoPen);
    peintre.setBrush(kFondBulle);
    peintre.drawRoundedRect(texte.adjusted(3, 3, -3, -3), 8, 8);
    peintre.setBrush(Qt::NoBrush);
    peintre.setPen(QPen(kBleuCiel, 5));
    peintre.drawRoundedRect(texte.adjusted(2, 2, -2, -2), 9, 9);
}

} // namespace qv
