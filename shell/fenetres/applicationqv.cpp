#include "shell/fenetres/applicationqv.h"

#include "base/outils.h"
#include "platform/fenetres/taillefenetre.h"

#include <QPointer>
#include <QWidget>

#include <exception>
#include <new>

namespace qv {

namespace {
const QString kMemoireInsuffisante = QStringLiteral("Mémoire insuffisante.");
const QString kErreurInattendue = QStringLiteral("Erreur inattendue.");
} // namespace

TApplicationQv::TApplicationQv(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool TApplicationQv::notify(QObject* Destinataire, QEvent* Evenement)
{
    try {
        if (!Destinataire->isWidgetType())
            return QApplication::notify(Destinataire, Evenement);
        switch (Evenement->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Paint:
        case QEvent::WindowActivate:
        case QEvent::WindowStateChange:
            // The window manager draws a window's frame once it is mapped.
            CadreConnu(static_cast<QWidget*>(Destinataire), *Evenement);
            break;
        case QEvent::Hide:
            OublierAttenteCadre(static_cast<QWidget*>(Destinataire));
            break;
        default:
            break;
        }
        if (Evenement->type() != QEvent::Show || Evenement->spontaneous())
            return QApplication::notify(Destinataire, Evenement);
        // After the window's own show handler, which may still grow it, and
        // before the window system puts it on the screen.
        const QPointer<QWidget> fenetre = static_cast<QWidget*>(Destinataire);
        const bool rendu = QApplication::notify(Destinataire, Evenement);
        GarderDansEcran(fenetre);
        return rendu;
    } catch (const std::bad_alloc&) {
        Signaler(kMemoireInsuffisante);
    } catch (const std::exception& erreur) {
        // The model's errors carry their French text.
        Signaler(QString::fromUtf8(erreur.what()));
    } catch (...) {
        Signaler(kErreurInattendue);
    }
    return false;
}

void TApplicationQv::Signaler(const QString& Texte)
{
    ++erreursRattrapees_;
    if (signalementEnCours_) {
        SignalerErreur(Texte, QString(), TypeMessage::Erreur, false);
        return;
    }
    signalementEnCours_ = true;
    SignalerErreur(Texte, QString());
    signalementEnCours_ = false;
}

} // namespace qv
