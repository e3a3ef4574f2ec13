/*
 * Builds a board of photo and caption labels for the class or grouping picked in a list, and
 * prints the same selection. Showing the window reads the base files, then fills the list, which
 * selects its first entry and draws its board. A click, a change of row and a resize all end in
 * lbNomListeClick, which frees the old labels and builds new ones. Photos, Legendes and IndexLibre
 * move together through that cycle. Printing reuses the captions and the window title of the board
 * on screen, so a board must be built before it is printed. Closing frees the labels at once and
 * the dialog itself later.
 */
#include "shell/fenetres/dlgtrombinoscope.h"

#include "base/fenetres/outilsfenetres.h"
#include "base/fichiereleves.h"
#include "base/fichiersbase.h"
#include "base/photos.h"
#include "base/reglesbase.h"
#include "base/servicesfenetres.h"
#include "platform/fenetres/taillefenetre.h"
#include "platform/nomsfichiers.h"
#include "printing/fenetres/dlgimprimertout.h"
#include "printing/fenetres/choiximprimante.h"
#include "printing/pageimpression.h"
#include "shell/demarrage.h"
#include "shell/trombinoscope.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

QPointer<TDlgTrombinoscope> DlgTrombinoscope;

namespace {

constexpr int kAideTrombinoscope = 313;

} // namespace

TDlgTrombinoscope::TDlgTrombinoscope(QWidget* AOwner)
    : QDialog(AOwner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
{
    FormCreate();
}

void TDlgTrombinoscope::FormCreate()
{
    setObjectName(QStringLiteral("DlgTrombinoscope"));
    setWindowTitle(QStringLiteral("Trombinoscope"));
    setMinimumSize(759, 474);

    auto* gauche = new QVBoxLayout;
    rbCla = new QRadioButton(QStringLiteral("Classes"), this);
    rbCla->setObjectName(QStringLiteral("rbCla"));
    rbCla->setChecked(true);
    rbRegr = new QRadioButton(QStringLiteral("Regroupements"), this);
    rbRegr->setObjectName(QStringLiteral("rbRegr"));
    lbNomListe = new QListWidget(this);
    lbNomListe->setObjectName(QStringLiteral("lbNomListe"));
    lbNomListe->setSortingEnabled(true);
    lbNomListe->setFixedWidth(150);
    gauche->addWidget(rbCla);
    gauche->addWidget(rbRegr);
    gauche->addWidget(lbNomListe, 1);

    scTromb = new QScrollArea(this);
    scTromb->setObjectName(QStringLiteral("scTromb"));
    // The board keeps the size ConstruireTrombinoscope gives it. Were it resizable, the scroll
    // area would fit it to the viewport and that size would not hold.
    scTromb->setWidgetResizable(false);
    scTromb->setBackgroundRole(QPalette::Base);
    // Created without a parent because setWidget takes ownership of it. The photos and captions
    // are its children, not the dialog's.
    planche_ = new QWidget;
    planche_->setObjectName(QStringLiteral("plancheTromb"));
    scTromb->setWidget(planche_);

    auto* haut = new QHBoxLayout;
    haut->addLayout(gauche);
    haut->addWidget(scTromb, 1);

    auto* boutons = new QHBoxLayout;
    wbxAide = AjouterBoutonAide(this, boutons);
    boutons->addStretch(1);
    btnConfigimpr = new QPushButton(QStringLiteral("&Configurer..."), this);
    btnConfigimpr->setObjectName(QStringLiteral("btnConfigimpr"));
    bImprimer = new QPushButton(QIcon(QStringLiteral(":/images/imprimante.svg")), QStringLiteral(" &Imprimer"), this);
    bImprimer->setObjectName(QStringLiteral("bImprimer"));
    bImprimer->setToolTip(QStringLiteral("Imprimer le trombinoscope"));
    btnfermer = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("&Fermer"), this);
    btnfermer->setObjectName(QStringLiteral("btnfermer"));
    boutons->addWidget(btnConfigimpr);
    boutons->addWidget(bImprimer);
    boutons->addWidget(btnfermer);

    auto* disposition = new QVBoxLayout(this);
    disposition->addLayout(haut, 1);
    disposition->addLayout(boutons);

    // A switch between the two radio buttons makes both emit toggled, one with false. Testing the
    // value lets just the button that became checked refill the list.
    connect(rbCla, &QRadioButton::toggled, this, [this](bool Coche) {
        if (Coche)
            rbClaClick();
    });
    connect(rbRegr, &QRadioButton::toggled, this, [this](bool Coche) {
        if (Coche)
            rbRegrClick();
    });
    connect(lbNomListe, &QListWidget::itemClicked, this, [this] { lbNomListeClick(); });
    // Follows the arrow keys, where itemClicked says nothing, while itemClicked redraws a row that
    // is already current. Row -1 means no current entry, and before the window is visible there is
    // no board to draw.
    connect(lbNomListe, &QListWidget::currentRowChanged, this, [this](int Ligne) {
        if (Ligne >= 0 && isVisible())
            lbNomListeClick();
    });
    connect(bImprimer, &QPushButton::clicked, this, &TDlgTrombinoscope::bImprimerClick);
    connect(btnConfigimpr, &QPushButton::clicked, this, &TDlgTrombinoscope::btnConfigimprClick);
    connect(btnfermer, &QPushButton::clicked, this, &TDlgTrombinoscope::btnfermerClick);

    // Five photos a row whole, as many as the drawn width of 900 counted,
    // the scroll bar of a class's rows beside them: the window grows to
    // what the list and the margins leave of it.
    resize(900, 600);
    // The layout is applied now, since the viewport measured just below would otherwise not yet
    // reflect the 900 by 600 window.
    disposition->activate();
    // The width missing for five photos and a vertical scroll bar. If the board needs 750, the bar
    // 15 and the viewport offers 730, 35 are missing and the window becomes 935 wide. A zero or
    // negative result leaves the width alone.
    const int manque = LargeurPlancheEcran(5) + scTromb->verticalScrollBar()->sizeHint().width()
                       - scTromb->maximumViewportSize().width();
    if (manque > 0)
        resize(width() + manque, height());
    CentrerSurEcran(this);
}

TDlgTrombinoscope::~TDlgTrombinoscope() = default;

void TDlgTrombinoscope::showEvent(QShowEvent* Event)
{
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored. They must not read the files again or move the selection back to the first entry.
    QDialog::showEvent(Event);
    if (!Event->spontaneous())
        FormShow();
}

void TDlgTrombinoscope::resizeEvent(QResizeEvent* Event)
{
    QDialog::resizeEvent(Event);
    // A resize received before the window is visible comes ahead of FormShow, when the lists have
    // not been read for this showing.
    if (isVisible())
        FormResize();
}

void TDlgTrombinoscope::closeEvent(QCloseEvent* Event)
{
    // On a visible dialog the base class calls reject, which leads to done and so already to
    // FormClose. The second FormClose finds both label lists empty and the index at 1, so it
    // deletes nothing twice.
    QDialog::closeEvent(Event);
    FormClose();
}

void TDlgTrombinoscope::done(int Resultat)
{
    // Closed by any road, the board frees itself.
    QDialog::done(Resultat);
    FormClose();
    // Deletion waits for the event loop because done can be running inside closeEvent or a
    // button's signal, which still use the object. The dialog must therefore have been created
    // with new.
    deleteLater();
}

void TDlgTrombinoscope::FormShow()
{
    ContexteAide = kAideTrombinoscope;
    premierAffichage_ = true;
    // The board shows the base as it is on disk now.
    LireFichierClasses(ListeClasses);
    LireFichierEleves(ListeEleves);
    // setChecked emits no signal on a button that is already checked, so the list is then filled
    // by a direct call. Otherwise the toggled signal does it, and the list is filled once either
    // way.
    if (rbCla->isChecked())
        rbClaClick();
    else
        rbCla->setChecked(true);
}

void TDlgTrombinoscope::FormClose()
{
    LibererTrombinoscope();
    // Cleared here because the object lives on until the event loop deletes it. Until then the
    // QPointer would still lead to a dialog that is already closed.
    DlgTrombinoscope = nullptr;
}

void TDlgTrombinoscope::FormResize()
{
    // A new width can change the number of photos a row, so the whole board is built again rather
    // than moved.
    lbNomListeClick();
}

void TDlgTrombinoscope::RemplirListe(bool Classes)
{
    // Filling the list and choosing row 0 would emit currentRowChanged and draw boards along the
    // way. With the signals blocked, the single call at the end draws the board once.
    const QSignalBlocker bloque(lbNomListe);
    if (Classes)
        RemplirListeClasses(lbNomListe, ListeClasses);
    else
        RemplirListeRegroupements(lbNomListe, ListeRgpments);
    if (lbNomListe->count() == 0) {
        // The board stays in place, without its photos and names.
        for (QLabel* photo : Photos)
            photo->clear();
        for (QLabel* legende : Legendes)
            legende->clear();
        return;
    }
    lbNomListe->setCurrentRow(0);
    lbNomListeClick();
}

void TDlgTrombinoscope::rbClaClick()
{
    if (rbCla->isChecked())
        RemplirListe(true);
}

void TDlgTrombinoscope::rbRegrClick()
{
    if (rbRegr->isChecked())
        RemplirListe(false);
}

int TDlgTrombinoscope::IdSelectionne() const
{
    // The entries are found again by their text, as a class code or a grouping name depending on
    // the checked button. Without a current entry the id is 0.
    const QListWidgetItem* element = lbNomListe->currentItem();
    if (!element)
        return 0;
    return rbCla->isChecked() ? GetIdClasseParCode(element->text()) : GetIdParNom(ListeRgpments, element->text());
}

void TDlgTrombinoscope::lbNomListeClick()
{
    if (!lbNomListe->currentItem())
        return;
    AfficherTrombinoscope(IdSelectionne(), rbCla->isChecked());
}

void TDlgTrombinoscope::LibererTrombinoscope()
{
    // Deleting a label also takes it off the board widget, its parent. The lists must be cleared
    // with it, or the next pass would delete the same pointers again, and the index goes back to 1
    // so the first photo takes the first place.
    for (QLabel* photo : Photos)
        delete photo;
    for (QLabel* legende : Legendes)
        delete legende;
    Photos.clear();
    Legendes.clear();
    IndexLibre = 1;
}

void TDlgTrombinoscope::AfficherTrombinoscope(int Id, bool ListeClasse)
{
    if (!premierAffichage_)
        LibererTrombinoscope();
    ConstruireTrombinoscope(ElevesTrombinoscope(Id, ListeClasse), ListeClasse, Id);
    premierAffichage_ = false;
}

void TDlgTrombinoscope::ConstruireTrombinoscope(const ListeBase<TEleve>& Liste, bool ListeClasse, int Id)
{
    const QString nom = NomListeTrombinoscope(Id, ListeClasse);
    // Settled once for the whole list, because every photo and caption place below depends on the
    // same count.
    const int parRangee = PhotosParRangee(static_cast<int>(Liste.size()));
    int bas = 0;
    int droite = 0;
    for (const auto& eleve : Liste) {
        // Places count from 1 while the vectors count from 0, so the student at place 3 has entry
        // 2 in both Photos and Legendes.
        const int k = IndexLibre;
        const QRect place = PlacePhotoEcran(k, parRangee);
        auto* photo = new QLabel(planche_);
        photo->setGeometry(place);
        photo->setAlignment(Qt::AlignCenter);
        auto* legende = new QLabel(planche_);
        // ImprimerTrombinoscope passes this title on to the printed board.
        setWindowTitle(TitreTrombinoscope(nom));

        QString fichier;
        bool trouve = false;
        ChercherPhoto(fichier, *eleve, trouve);
        // A file that exists but cannot be decoded gives a null image. The label then stays
        // without a pixmap and gets the same frame as a missing photo.
        if (trouve && ExisteFichier(fichier)) {
            const QImage image = ChargerImagePhoto(fichier);
            if (!image.isNull())
                photo->setPixmap(QPixmap::fromImage(
                    image.scaled(place.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        }
        // A missing photo keeps its place framed, so each name stays under
        // its own picture.
        if (photo->pixmap().isNull())
            photo->setFrameShape(QFrame::Box);
        legende->setText(LegendeTrombinoscope(*eleve));
        // The label must take the size of its text before it is moved, since its bottom and right
        // edges are read below to size the board.
        legende->adjustSize();
        legende->move(GaucheLegendeEcran(place, fontMetrics().horizontalAdvance(legende->text())),
                      HautLegendeEcran(k, parRangee));
        // Children added to a parent that is already visible stay hidden until they are shown
        // explicitly.
        photo->show();
        legende->show();
        Photos.push_back(photo);
        Legendes.push_back(legende);
        bas = std::max(bas, legende->geometry().bottom() + 4);
        droite = std::max(droite, legende->geometry().right() + 4);
        ++IndexLibre;
    }
    // The board holds every caption, a long one under the last column too,
    // so the scroll box reaches it.
    planche_->resize(std::max(LargeurPlancheEcran(parRangee), droite), bas);
}

int TDlgTrombinoscope::PhotosParRangee(int Eleves) const
{
    // The photos a row are those the scroll box shows whole: counted from
    // the window's width, the last column would go behind the list and the
    // scroll bar. A board taller than the box has its scroll bar beside it.
    const QSize vue = scTromb->maximumViewportSize();
    const int parRangee = PhotosParRangeeEcran(vue.width());
    // Rounds up to whole rows: 11 students at 5 a row give (11 + 4) / 5 = 3 rows, and the height
    // is taken from place 15, the last of the third. An empty list counts as one student, hence
    // one row. The division needs a count of at least 1 from PhotosParRangeeEcran.
    const int rangees = (std::max(Eleves, 1) + parRangee - 1) / parRangee;
    const int hauteur = HautLegendeEcran(rangees * parRangee, parRangee) + fontMetrics().height() + 4;
    if (hauteur <= vue.height())
        return parRangee;
    return PhotosParRangeeEcran(vue.width() - scTromb->verticalScrollBar()->sizeHint().width());
}

bool TDlgTrombinoscope::ImprimerTrombinoscope(const ListeBase<TEleve>& Liste)
{
    QStringList legendes;
    // The captions come from the labels on screen while the students come from Liste, so both must
    // describe the same selection in the same order.
    for (const QLabel* legende : Legendes)
        legendes.append(legende->text());
    return LancerImpressionTrombinoscope(Liste, legendes, windowTitle());
}

void TDlgTrombinoscope::bImprimerClick()
{
    // Without a job current, one on the printer the user chose; the PDF
    // file declined prints nothing.
    const QListWidgetItem* element = lbNomListe->currentItem();
    const QString nomListe = element ? element->text() : QString();
    // The lambda captures by reference, nomListe included, so it has to run before this method
    // returns. Its result tells ImprimerSurChoix whether the board was printed.
    ImprimerSurChoix(QStringLiteral("Trombinoscope ") + nomListe, this, [&](TTravailImpression&) {
        if (!DlgImprimerTout)
            DlgImprimerTout = new TDlgImprimerTout(this);
        DlgImprimerTout->Label1->setText(QStringLiteral("Impression du trombinoscope"));
        DlgImprimerTout->Label2->setText(QStringLiteral("Photos de la liste de ") + nomListe);
        DlgImprimerTout->show();
        const bool imprime = ImprimerTrombinoscope(ElevesTrombinoscope(IdSelectionne(), rbCla->isChecked()));
        // Tested again because the progress window may have gone while the pages were being
        // printed.
        if (DlgImprimerTout)
            DlgImprimerTout->close();
        return imprime;
    });
}

void TDlgTrombinoscope::btnConfigimprClick()
{
    if (ConfigurerImprimante)
        ConfigurerImprimante();
}

void TDlgTrombinoscope::btnfermerClick()
{
    close();
}

void TDlgTrombinoscope::wbxAideClick()
{
    ServicesFenetres().AfficherAide();
}

} // namespace qv
