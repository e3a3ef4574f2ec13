#pragma once
// The program's application object. Every command catches its own failures
// and reports them; this is the last net under them all: an exception that
// still reaches the event loop is reported with its French text through the
// program's message box and the journal, the event is dropped, and the
// program goes on with what the user has not saved yet still in memory.
// It also keeps every window it shows within the screen, placed again once
// the window manager's frame around it is known, and never undoes a move the
// user makes: it sees every event of the window system first.
#include <QAbstractNativeEventFilter>
#include <QApplication>

namespace qv {

class TApplicationQv : public QApplication, private QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    TApplicationQv(int& argc, char** argv);
    ~TApplicationQv() override;

    bool notify(QObject* Destinataire, QEvent* Evenement) override;

    // How many exceptions the net caught since the last reset: the window
    // tests fail a test in which a command let one through.
    int ErreursRattrapees() const { return erreursRattrapees_; }
    void OublierErreursRattrapees() { erreursRattrapees_ = 0; }

private:
    bool nativeEventFilter(const QByteArray& Type, void* Message, qintptr* Resultat) override;
    void Signaler(const QString& Texte);

    int erreursRattrapees_ = 0;
    // A failure while its report is on screen (a paint event of the same
    // widget, say) goes to the journal only, or the boxes would pile up.
    bool signalementEnCours_ = false;
};

} // namespace qv
