#pragma once
// A one-line edit box that serves a TGrilleString as its choice list: typing
// moves the list's selection to the first entry that begins with the text,
// Enter takes the selected entry and hides the list. Without a list it is a
// plain edit box.
#include <QLineEdit>
#include <QPointer>

class QFocusEvent;

namespace qv {

class TGrilleString;

// Whether a focus change enters or leaves a control as the window's enter
// and exit handlers mean it: the focus moved between the window's controls.
// A popup opening or closing (the box's own context menu) and the window
// losing or regaining its activation leave the control where it was.
bool PassageEntreControles(const QFocusEvent& Evenement);

class TEditAssocie2 : public QLineEdit
{
    Q_OBJECT

public:
    explicit TEditAssocie2(QWidget* AOwner = nullptr);
    ~TEditAssocie2() override;

    TGrilleString* StrAlAssociee() const;
    void SetStrAlAssociee(TGrilleString* Valeur);

protected:
    // The window's own handlers (event filters, connections) run first.
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Click();
    void KeyDown(int Key, Qt::KeyboardModifiers Shift);
    void Change();
    void DoExit();

    QPointer<TGrilleString> strAlAssociee_;
};

} // namespace qv
