#include "platform/fenetres/interfacesqt.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quarvelo"));
    qv::InstallerInterfacesQt();

    QMainWindow fenetre;
    fenetre.setWindowTitle(QStringLiteral("Quarvelo"));
    fenetre.resize(1024, 700);
    fenetre.show();
    return application.exec();
}
