/*
 * Shows one student's photo in a small floating window, or a notice in its place. AfficherPhoto
 * looks the student up and loads the image, AjusterImage fits it to the window, and FormShow
 * places the window beside a table window. Every way of closing ends in FormClose, which forgets
 * the global pointer and schedules the deletion, so a closed window is not shown again.
 */
#include "shell/fenetres/dlgphoto.h"

#include "base/fichiereleves.h"
#include "base/listesbase.h"
#include "base/modele.h"
#include "base/photos.h"
#include "platform/fenetres/taillefenetre.h"

#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QCloseEvent>
#include <QResizeEvent>

namespace qv {

QPointer<TDlgPhoto> DlgPhoto;
// Inside TDlgPhoto the bare name means the method, which hides this flag.
bool AfficherPhoto = false;

TDlgPhoto::TDlgPhoto(QWidget* AOwner)
    : QDialog(AOwner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("DlgPhoto"));
    setWindowTitle(QStringLiteral("Photo"));
    resize(142, 187);
    // The minimum wins over the width just set: the window starts 150 wide and 187 high.
    setMinimumSize(150, 170);
    imgPhoto = new QLabel(this);
    imgPhoto->setObjectName(QStringLiteral("imgPhoto"));
    imgPhoto->setAlignment(Qt::AlignCenter);
    imgPhoto->hide();
    pnPhoto = new QLabel(QStringLiteral("Pas de photo"), this);
    pnPhoto->setObjectName(QStringLiteral("pnPhoto"));
    pnPhoto->setAlignment(Qt::AlignCenter);
    pnPhoto->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnPhoto->hide();
}

void TDlgPhoto::AfficherPhoto(int32_t IdEleve)
{
    // The last student's photo and tool tip go first, so nothing of them remains if the search
    // below fails.
    image_ = QImage();
    imgPhoto->clear();
    imgPhoto->setToolTip(QString());
    imgPhoto->hide();
    pnPhoto->hide();
    QString fichier;
    bool trouve = false;
    const auto eleve = IdEleve > 0 ? ChercherEleveParId(ListeEleves, IdEleve) : nullptr;
    if (eleve)
        ChercherPhoto(fichier, *eleve, trouve);
    if (trouve && QFileInfo(fichier).isFile())
        image_ = ChargerImagePhoto(fichier);
    // An unknown student, a photo not found and a file that does not load all end here with a null
    // image.
    if (image_.isNull()) {
        pnPhoto->show();
    } else {
        imgPhoto->setToolTip(QString(eleve->Nom) + QStringLiteral("   ") + QString(eleve->Prenom));
        AjusterImage();
        imgPhoto->show();
    }
}

void TDlgPhoto::FormShow(QWidget* Tableau)
{
    if (!Tableau)
        return;
    const auto* notes = Tableau->findChild<QWidget*>(QStringLiteral("grNotes"));
    const auto* moyennes = Tableau->findChild<QWidget*>(QStringLiteral("grMoyG"));
    if (!notes || !moyennes)
        return;
    const QPoint haut = notes->mapToGlobal(QPoint(0, 75));
    const QPoint gauche = moyennes->mapToGlobal(QPoint(0, 0));
    // The frame's width counts, not the client area's: with the averages grid at x = 600 and a
    // frame 160 wide, the window goes to x = 440.
    PlacerFenetre(this, {gauche.x() - frameGeometry().width(), haut.y()});
}

void TDlgPhoto::FormClose()
{
    // Forgotten at once: a photo asked for before the deletion runs (a
    // modal window's loop holds it back) gets a new window, not this one.
    if (DlgPhoto == this)
        DlgPhoto.clear();
    deleteLater();
}

void TDlgPhoto::closeEvent(QCloseEvent* Event)
{
    // For a visible dialog the base class rejects it, which already runs done and FormClose; the
    // second FormClose changes nothing.
    QDialog::closeEvent(Event);
    FormClose();
}

void TDlgPhoto::done(int Resultat)
{
    QDialog::done(Resultat);
    FormClose();
}

void TDlgPhoto::resizeEvent(QResizeEvent* Event)
{
    QDialog::resizeEvent(Event);
    AjusterImage();
}

void TDlgPhoto::AjusterImage()
{
    const QRect zone = rect().adjusted(2, 2, -2, -2);
    imgPhoto->setGeometry(zone);
    pnPhoto->setGeometry(zone);
    // Scaled from the loaded image each time, so repeated resizing does not blur it. In a 146 by
    // 183 zone, a 300 by 400 photo becomes 137 by 183.
    if (!image_.isNull())
        imgPhoto->setPixmap(QPixmap::fromImage(image_.scaled(zone.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

} // namespace qv
