#pragma once
// A one-line edit box that serves a TGrilleString as its choice list: typing
// moves the list's selection to the first entry that begins with the text,
// Enter takes the selected entry and hides the list. Without a list it is a
// plain edit box.
#include <QLineEdit>
#include <QPointer>

namespace qv {

class TGrilleString;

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
