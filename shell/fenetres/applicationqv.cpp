#include "shell/fenetres/applicationqv.h"

#include "base/outils.h"
#include "platform/fenetres/taillefenetre.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <exception>
#include <new>

namespace qv {

namespace {
const QString kMemoireInsuffisante = QStringLiteral("Mémoire insuffisante.");
const QString kErreurInattendue = QStringLiteral("Erreur inattendue.");

// The window under one that closes: the first shown window it belongs to.
QWidget* FenetreDessous(const QWidget* Fenetre)
{
    for (QWidget* parent = Fenetre->parentWidget(); parent; parent = parent->parentWidget()) {
        QWidget* fenetre = parent->window();
        if (fenetre->isVisible() && !fenetre->isMinimized())
            return fenetre;
        parent = fenetre;
    }
    return nullptr;
}

// How many work windows were shown in the run.
int& FenetresMontrees()
{
    static int montrees = 0;
    return montrees;
}

// A window closing while it held the keys (a question answered, the window
// it closed with it) hands them to the window under it. The window manager
// may not: after a box and its window close together it can name the box
// still, and then no window takes a key until a click. Once the closing is
// over, and only while no shown window of the program has them, so a
// program the user went to meanwhile keeps them.
void RendreLaMain(QWidget* Fermee)
{
    // Qt forgets the active window as it hides it: the program's state
    // says whether it held the keys.
    if (!FenetreDeTravail(Fermee) || QGuiApplication::applicationState() != Qt::ApplicationActive)
        return;
    // A window shown meanwhile (the next one of a command) takes them.
    QTimer::singleShot(0, Fermee, [fermee = QPointer<QWidget>(Fermee), montrees = FenetresMontrees()] {
        const QWidget* active = QApplication::activeWindow();
        if (!fermee || fermee->isVisible() || montrees != FenetresMontrees() ||
            (active != nullptr && active->isVisible()))
            return;
        if (QWidget* dessous = FenetreDessous(fermee))
            dessous->activateWindow();
    });
}
} // namespace

TApplicationQv::TApplicationQv(int& argc, char** argv)
    : QApplication(argc, argv)
{
    installNativeEventFilter(this);
}

TApplicationQv::~TApplicationQv()
{
    removeNativeEventFilter(this);
}

bool TApplicationQv::nativeEventFilter(const QByteArray& Type, void* Message, qintptr*)
{
    EvenementNatif(Type, Message);
    return false;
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
            if (!Evenement->spontaneous())
                RendreLaMain(static_cast<QWidget*>(Destinataire));
            break;
        default:
            break;
        }
        if (Evenement->type() != QEvent::Show || Evenement->spontaneous())
            return QApplication::notify(Destinataire, Evenement);
        if (FenetreDeTravail(static_cast<QWidget*>(Destinataire)))
            ++FenetresMontrees();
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
