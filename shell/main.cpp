/*
 * Brings the program up in a fixed order: application object, welcome window, installers, main
 * window, then the event loop, whose result becomes the exit code. The main window is built and
 * set up while the welcome window is still on screen.
 */
#include "council/transfertvurorer.h"
#include "platform/fenetres/interfacesqt.h"
#include "printing/bulletins/documentsbulletins.h"
#include "printing/fenetres/fmapercu.h"
#include "shell/fenetres/applicationqv.h"
#include "shell/fenetres/choixpagesqt.h"
#include "shell/fenetres/plagepagesqt.h"
#include "shell/fenetres/fmaccueil.h"
#include "shell/fenetres/fmprincipale.h"
#include "shell/fenetres/servicesfenetresqt.h"
#include "shell/traductionqt.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char* argv[])
{
    qv::TApplicationQv application(argc, argv);
    qv::InstallerTraductionQt();
    auto accueil = std::make_unique<qv::TfmAccueil>();
    // Without a screen the pointer is null and the window keeps its default place.
    if (const QScreen* ecran = QGuiApplication::primaryScreen())
        accueil->move(ecran->geometry().center() - accueil->rect().center());
    accueil->show();
    // The event loop is not running yet, so pending events are handled by hand to let the window
    // just shown paint.
    QApplication::processEvents();

    QApplication::setApplicationName(QStringLiteral("Quarvelo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quarvelo"));
    qv::InstallerInterfacesQt();
    qv::InstallerChoixPagesImpressionQt();
    qv::InstallerImpressionQt();
    qv::InstallerDocumentsBulletins();

    qv::TfmPrincipale principale;
    // The services receive a pointer to a local of main, which stays valid until exec returns.
    qv::InstallerServicesFenetresQt(&principale);
    qv::InstallerServicesVurorer();
    principale.FormCreate();
    // The preview lives for the whole run.
    qv::fmApercu = new qv::TfmApercu(&principale);
    accueil.reset();
    principale.showMaximized();
    return application.exec();
}
