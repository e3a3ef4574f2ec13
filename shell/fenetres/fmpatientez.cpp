/*
 * Shows a progress window above a long task and moves it aside whenever a modal window asks the
 * user something. A task empties the list, shows the window without blocking, repaints it as it
 * advances, adds a line for each table left unchecked, and can finish by running the same window
 * modally. An event filter on the whole application turns the opening and closing of modal windows
 * into paired begin and end calls on a counter. The visibility override reads that counter, so a
 * show requested during a wait is remembered and carried out after the last answer.
 */
#include "shell/fenetres/fmpatientez.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>

namespace qv {

QPointer<TfmPatientez> fmPatientez;

namespace {

constexpr int kLargeur = 493;
constexpr int kMarge = 14;
constexpr int kLargeurUtile = 465;

// Sets both roles because labels draw with WindowText while the list draws its items with Text.
void Colorer(QWidget* Widget, const QColor& Couleur)
{
    QPalette palette = Widget->palette();
    palette.setColor(QPalette::WindowText, Couleur);
    palette.setColor(QPalette::Text, Couleur);
    Widget->setPalette(palette);
}

} // namespace

TfmPatientez::TfmPatientez(QWidget* AOwner)
    : QDialog(AOwner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("fmPatientez"));
    setWindowTitle(QStringLiteral("Recherche..."));

    Label1 = new QLabel(QStringLiteral("Patientez : Quarvelo recherche les tableaux créés avec cette classe ..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(kMarge, 8, kLargeurUtile, 32);
    Label1->setWordWrap(true);
    Colorer(Label1, QColor(0, 0, 128));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(kMarge, 44, kLargeurUtile, 17);
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(kMarge, 62, kLargeurUtile, 17);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(kMarge, 88, kLargeurUtile, 16);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(kMarge, 128, 300, 22);
    Edit1->setReadOnly(true);
    Edit1->setEnabled(false);

    mbOK = new QPushButton(QStringLiteral("&OK"), this);
    mbOK->setObjectName(QStringLiteral("mbOK"));
    mbOK->setGeometry(kLargeur - kMarge - 80, 127, 80, 25);
    connect(mbOK, &QPushButton::clicked, this, &TfmPatientez::mbOKClick);

    QFont gras = font();
    gras.setBold(true);
    Label4 = new QLabel(QStringLiteral("Liste des tableaux non vérifiés"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setGeometry(kMarge, HauteurSansListe + 2, kLargeurUtile, 17);
    Label4->setFont(gras);
    Colorer(Label4, Qt::red);
    lbNonVerifies = new QListWidget(this);
    lbNonVerifies->setObjectName(QStringLiteral("lbNonVerifies"));
    // With the default heights the list is 468 - 165 - 62 = 241 high from y = 187, so it ends at
    // 428, just above the button placed at 433.
    lbNonVerifies->setGeometry(kMarge, HauteurSansListe + 22, kLargeurUtile, HauteurAvecListe - HauteurSansListe - 62);
    lbNonVerifies->setFont(gras);
    Colorer(lbNonVerifies, Qt::red);

    // Comes after every control is built, since it moves the button and hides the label and the
    // list.
    DefinirHauteur(HauteurSansListe);
    // The windows a task shows to ask something are watched from here.
    qApp->installEventFilter(this);
}

void TfmPatientez::ViderListe()
{
    ProgressBar1->show();
    ListeAffichee = false;
    lbNonVerifies->clear();
    // Reads ListeAffichee, so the flag has to be cleared first.
    DefinirHauteur(HauteurSansListe);
}

void TfmPatientez::AjouterNonVerifie(const QString& Ligne)
{
    if (!ListeAffichee) {
        ListeAffichee = true;
        DefinirHauteur(HauteurAvecListe);
    }
    lbNonVerifies->addItem(Ligne);
}

void TfmPatientez::MontrerSansAttendre()
{
    show();
    raise();
    Rafraichir();
}

void TfmPatientez::Rafraichir()
{
    // While the window stands aside it is hidden, so a task's refresh calls do not pump events
    // behind the open question.
    if (!isVisible())
        return;
    // Repaints only: a click now would start a command in the middle of the task.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfmPatientez::MontrerListe()
{
    ProgressBar1->hide();
    // Hidden first because a new modality only takes effect when a window is shown again.
    hide();
    exec();
}

// Waits nest: a box makes the count 1 and hides the window, a second box over it makes 2, and the
// window returns only when both have closed. Only a call that returned true may be matched by
// FinAttenteReponse.
bool TfmPatientez::DebutAttenteReponse()
{
    if (attentes_ > 0) {
        ++attentes_;
        return true;
    }
    // The list shown modally is itself the question.
    if (!isVisible() || testAttribute(Qt::WA_ShowModal))
        return false;
    attentes_ = 1;
    revenir_ = true;
    // The count is already 1, so without this flag setVisible would take the hide for the task's
    // own wish and clear revenir_.
    const QScopedValueRollback<bool> interne(ecartEnCours_, true);
    hide();
    return true;
}

void TfmPatientez::FinAttenteReponse()
{
    if (attentes_ == 0 || --attentes_ > 0)
        return;
    if (!revenir_)
        return;
    revenir_ = false;
    const QScopedValueRollback<bool> interne(ecartEnCours_, true);
    show();
    raise();
}

void TfmPatientez::setVisible(bool Visible)
{
    // Shown or hidden by its task while an answer is awaited: the end of the
    // wait brings it back or not. The list shown modally waits for no one.
    if (attentes_ > 0 && !ecartEnCours_ && !testAttribute(Qt::WA_ShowModal)) {
        revenir_ = Visible;
        if (Visible)
            return;
    }
    QDialog::setVisible(Visible);
}

bool TfmPatientez::eventFilter(QObject* Objet, QEvent* Evenement)
{
    const QEvent::Type type = Evenement->type();
    // A window minimised and restored is still the same question.
    if ((type != QEvent::Show && type != QEvent::Hide) || Evenement->spontaneous() || Objet == this
        || !Objet->isWidgetType())
        return QDialog::eventFilter(Objet, Evenement);
    auto* fenetre = static_cast<QWidget*>(Objet);
    if (!fenetre->isWindow())
        return QDialog::eventFilter(Objet, Evenement);
    if (type == QEvent::Show) {
        // DebutAttenteReponse stays last in the test because it changes the count; a window
        // already in the set must not be counted twice.
        if (fenetre->isModal() && !fenetresAttendues_.contains(fenetre) && DebutAttenteReponse()) {
            fenetresAttendues_.insert(fenetre);
            // A window deleted without a Hide event still ends its wait. The connection outlives
            // each showing, hence the unique one.
            connect(fenetre, &QObject::destroyed, this, &TfmPatientez::FenetreAttendueDetruite,
                    Qt::UniqueConnection);
        }
    } else if (fenetresAttendues_.remove(fenetre)) {
        FinAttenteReponse();
    }
    return QDialog::eventFilter(Objet, Evenement);
}

void TfmPatientez::FenetreAttendueDetruite(QObject* Fenetre)
{
    // Only a lookup key by now, as the widget part is already destroyed; a window whose Hide was
    // handled is no longer in the set.
    if (fenetresAttendues_.remove(Fenetre))
        FinAttenteReponse();
}

void TfmPatientez::closeEvent(QCloseEvent* Event)
{
    if (FermetureAutorisee)
        Event->accept();
    else
        Event->ignore();
}

void TfmPatientez::reject()
{
    // Escape counts as a close.
    if (FermetureAutorisee)
        QDialog::reject();
}

void TfmPatientez::mbOKClick()
{
    // "&OK" is the user's own answer to the list: it closes the window
    // whatever the flag, which only guards the close box and Escape.
    done(QDialog::Accepted);
}

void TfmPatientez::DefinirHauteur(int Hauteur)
{
    setFixedSize(kLargeur, Hauteur);
    // This is the button's top edge: 468 - 35 = 433 with the list, 127 without. Callers set
    // ListeAffichee beforehand.
    const int basBouton = ListeAffichee ? Hauteur - 35 : 127;
    mbOK->move(mbOK->x(), basBouton);
    Label4->setVisible(ListeAffichee);
    lbNonVerifies->setVisible(ListeAffichee);
}

} // namespace qv
