#include "shell/fenetres/applicationqv.h"

#include "base/outils.h"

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
        return QApplication::notify(Destinataire, Evenement);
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
