#pragma once
// The floating photo window: the photo of the table window's current
// student, or "Pas de photo". A tool window that stays on top, created by
// the main window's photo command (or by the comment windows' photo
// buttons) and freed when it closes.
#include <QDialog>
#include <QPointer>

#include <cstdint>

class QLabel;

namespace qv {

class TDlgPhoto : public QDialog
{
    Q_OBJECT
public:
    explicit TDlgPhoto(QWidget* AOwner);

    QLabel* imgPhoto = nullptr;
    QLabel* pnPhoto = nullptr;

    // Shows the photo of the student numbered IdEleve; "Pas de photo" for
    // none. By his number: two students may differ only by accents.
    void AfficherPhoto(int32_t IdEleve);
    // Beside the table window Tableau: below its marks grid, its right edge
    // on the averages grid's left. Without them the window keeps its place.
    void FormShow(QWidget* Tableau);

    // Frees the window; DlgPhoto becomes null.
    void FormClose();

protected:
    void resizeEvent(QResizeEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    // Escape hides a dialog without closing it: it goes all the same.
    void done(int Resultat) override;

private:
    void AjusterImage();
    QImage image_;
};

// The photo window while it is open.
extern QPointer<TDlgPhoto> DlgPhoto;
// The photo command keeps the window on the current student while set.
extern bool AfficherPhoto;

} // namespace qv
