/*
 * Builds the preview window and draws one page at a time on a label inside a scroll area. Afficher
 * reads the request held in globals such as TypeApercu and DossierApercu and takes one of two
 * ways. Types 1, 5, 6 and 7 get a list or grid printer, whose page DessinerPageGrille draws on the
 * first of ImagesApercu; the others are drawn on imgPage by DessinerPageApercu. Both ways share
 * the global page set-up: InitialiserPage(true) lays out the preview, InitialiserPage(false) the
 * printer's page, and code that borrows the printer's layout to draw or cut pages puts the
 * preview's back afterwards.
 */
#include "printing/fenetres/fmapercu.h"

#include "base/fichieroptions.h"
#include "base/listesbase.h"
#include "base/reglesbase.h"
#include "base/servicesfenetres.h"
#include "platform/boitemessage.h"
#include "printing/bulletins/lancementimpression.h"
#include "printing/bulletins/pageapercu.h"
#include "printing/canevas.h"
#include "printing/fenetres/fmformateleves.h"
#include "printing/grilleimpression.h"
#include "printing/pageimpression.h"
#include "printing/tabimpr.h"
#include "printing/tableauimpr.h"
#include "printing/travailimpression.h"

#include <QApplication>
#include <QEvent>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

// Null until the window is made, and null again by itself if the window is destroyed.
QPointer<TfmApercu> fmApercu;

namespace {
constexpr int kAideApercu = 289;

// The hourglass for the time a page is drawn.
struct SablierApercu
{
    // Qt keeps override cursors on a stack, so each push needs its pop. The destructor does it on
    // every way out, early returns included; when ChangerPage calls Afficher, two are pushed and
    // two popped.
    SablierApercu() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~SablierApercu() { QApplication::restoreOverrideCursor(); }
};
} // namespace

// The order matters: the scroll area must hold its inner widget before FormCreate, which hangs the
// page labels on that widget, and the signals are connected last, once every control exists.
TfmApercu::TfmApercu(QWidget* AOwner) : QDialog(AOwner)
{
    setObjectName(QStringLiteral("fmApercu"));
    setWindowTitle(QStringLiteral("Aperçu avant impression"));
    setMinimumSize(477, 323);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(true);
    // The window is still hidden, so Qt holds the resize event back until it is shown. FormResize,
    // which reads sbxPage, therefore does not run before sbxPage exists.
    resize(800, 650);

    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    tbMiseForme = new QToolBar(this);
    tbMiseForme->setObjectName(QStringLiteral("tbMiseForme"));
    tbMiseForme->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const auto bouton = [&](const char* Nom, const QString& Texte, const QString& Bulle, QStyle::StandardPixmap Icone) {
        auto* b = new QToolButton(tbMiseForme);
        b->setObjectName(QString::fromLatin1(Nom));
        b->setText(Texte);
        b->setToolTip(Bulle);
        b->setAutoRaise(true);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // SP_CustomBase stands for "no icon" here.
        if (Icone != QStyle::SP_CustomBase)
            b->setIcon(style()->standardIcon(Icone));
        tbMiseForme->addWidget(b);
        return b;
    };
    sbPgPrec = bouton("sbPgPrec", QString(), QStringLiteral("Page précédente"), QStyle::SP_ArrowLeft);
    sbPgPrec->setToolButtonStyle(Qt::ToolButtonIconOnly);
    pnPage = new QLabel(tbMiseForme);
    pnPage->setObjectName(QStringLiteral("pnPage"));
    pnPage->setMinimumWidth(90);
    pnPage->setAlignment(Qt::AlignCenter);
    // A label takes no focus by default; this one can, since cbZoomChange hands it the focus once
    // a zoom is chosen.
    pnPage->setFocusPolicy(Qt::StrongFocus);
    tbMiseForme->addWidget(pnPage);
    sbPgSuiv = bouton("sbPgSuiv", QString(), QStringLiteral("Page suivante"), QStyle::SP_ArrowRight);
    sbPgSuiv->setToolButtonStyle(Qt::ToolButtonIconOnly);
    cbZoom = new QComboBox(tbMiseForme);
    cbZoom->setObjectName(QStringLiteral("cbZoom"));
    cbZoom->addItems({ QStringLiteral("25 %"), QStringLiteral("50 %"), QStringLiteral("100 %") });
    // Entry 1, "50 %", matches the IndexZoom of 1 that InitialiserImages sets; the two must start
    // equal.
    cbZoom->setCurrentIndex(1);
    tbMiseForme->addWidget(cbZoom);
    spbMisePage = bouton("spbMisePage", QStringLiteral("&Formats..."), QStringLiteral("Formats de bulletins"),
                         QStyle::SP_FileDialogDetailedView);
    spbImprimer = bouton("spbImprimer", QStringLiteral("&Imprimer"), QStringLiteral("Imprimer l'apercu en cours"),
                         QStyle::SP_DialogSaveButton);
    spbFermer = bouton("spbFermer", QStringLiteral(" Fe&rmer"), QStringLiteral("Fermer l'aperçu"),
                       QStyle::SP_DialogCloseButton);
    disposition->addWidget(tbMiseForme);

    sbxPage = new QScrollArea(this);
    sbxPage->setObjectName(QStringLiteral("sbxPage"));
    sbxPage->setBackgroundRole(QPalette::Dark);
    sbxPage->setStyleSheet(QStringLiteral("QScrollArea { background: rgb(128, 128, 128); }"));
    auto* fond = new QWidget;
    fond->setStyleSheet(QStringLiteral("background: rgb(128, 128, 128);"));
    imgPage = new QLabel(fond);
    imgPage->setObjectName(QStringLiteral("imgPage"));
    imgPage->move(0, 0);
    sbxPage->setWidget(fond);
    // The inner widget keeps the size the drawing methods give it, and the scroll range follows
    // that size. Were it resizable, the area would stretch it to the viewport instead.
    sbxPage->setWidgetResizable(false);
    disposition->addWidget(sbxPage, 1);

    FormCreate();
    OuvrirFormat = [this] { AfficherFormatEleves(this); };

    connect(sbPgPrec, &QToolButton::clicked, this, &TfmApercu::sbPgPrecClick);
    connect(sbPgSuiv, &QToolButton::clicked, this, &TfmApercu::sbPgSuivClick);
    // The activated signal comes from the user's choices alone, so the setCurrentIndex calls in
    // FormActivate and cbZoomChange do not run the handler again.
    connect(cbZoom, &QComboBox::activated, this, &TfmApercu::cbZoomChange);
    connect(spbMisePage, &QToolButton::clicked, this, &TfmApercu::spbMisePageClick);
    connect(spbImprimer, &QToolButton::clicked, this, &TfmApercu::spbImprimerClick);
    connect(spbFermer, &QToolButton::clicked, this, &TfmApercu::spbFermerClick);
}

// Defined here because the header only declares TTabImpr and TTableauImpr, and the unique_ptr
// members need the complete types to delete them.
TfmApercu::~TfmApercu() = default;

void TfmApercu::FormCreate()
{
    InitialiserImages();
}

// Each activation of the window goes through FormActivate first, then on to QDialog, which still
// needs the event.
bool TfmApercu::event(QEvent* Event)
{
    if (Event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(Event);
}

void TfmApercu::resizeEvent(QResizeEvent* Event)
{
    QDialog::resizeEvent(Event);
    FormResize();
}

// An index outside 0 to 2 goes back to 1, in the field and in the combo. The percentage follows: 0
// gives 25, 2 gives 100, and 1 gives 50.
void TfmApercu::FormActivate()
{
    if (IndexZoom < 0 || IndexZoom > 2) {
        IndexZoom = 1;
        cbZoom->setCurrentIndex(1);
    }
    ZoomApercu = IndexZoom == 0 ? 25 : IndexZoom == 2 ? 100 : 50;
    FormResize();
}

void TfmApercu::FormResize()
{
    // Each bar shows when the box is smaller than the page.
    const QSize boite = sbxPage->viewport()->size();
    // The 20 pixels are the margin the inner widget has beyond the page. A page 590 wide in a
    // viewport of 600 needs 610, so its bar is forced on.
    sbxPage->setHorizontalScrollBarPolicy(LargeurApercu + 20 > boite.width() ? Qt::ScrollBarAlwaysOn
                                                                               : Qt::ScrollBarAsNeeded);
    sbxPage->setVerticalScrollBarPolicy(HauteurApercu + 20 > boite.height() ? Qt::ScrollBarAlwaysOn
                                                                              : Qt::ScrollBarAsNeeded);
}

// Runs once, from the constructor. The labels belong to the scrolled widget, so they move with it,
// and they stay hidden with no size until DisposerImages lays out the first.
void TfmApercu::InitialiserImages()
{
    for (auto& image : ImagesApercu) {
        image = new QLabel(sbxPage->widget());
        image->setGeometry(0, 0, 0, 0);
        image->hide();
    }
    IndexZoom = 1;
    NombrePages = 0;
}

void TfmApercu::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // A restore from the minimised state is no new showing: the page shown stays.
    if (!Event->spontaneous())
        FormShow();
}

// Starts a new preview from the request globals, which must be filled before the window is shown.
// The count of 1 holds until Afficher gets the real one from a list or grid printer.
void TfmApercu::FormShow()
{
    NombrePages = 1;
    ServicesFenetres().DefinirContexteAide(kAideApercu);
    spbMisePage->setEnabled(FormatsApercuActif(TypeApercu));
    ModeDessin = ModeDessinApercu;
    Afficher();
}

// Gives the label the image's exact size and the grey ground 20 pixels more each way: an image of
// 400 by 600 gets a ground of 420 by 620, so the bars can reach all of it.
void TfmApercu::MontrerImage(const QImage& Image, QLabel* Cible)
{
    Cible->setPixmap(QPixmap::fromImage(Image));
    Cible->resize(Image.size());
    sbxPage->widget()->resize(Image.size() + QSize(20, 20));
}

// Redraws everything for the current request, mode and zoom. The list and grid modes make a new
// printer here, so its content is read again; ChangerPage and cbZoomChange reuse that printer
// where they can.
void TfmApercu::Afficher()
{
    SablierApercu sablier;
    // Must be set before InitialiserPage, which lays the page out at the zoom chosen.
    IndexZoomApercu = IndexZoom;
    imgPage->show();
    for (auto* image : ImagesApercu)
        image->hide();
    if (TypeApercu == 1 || TypeApercu == 5 || TypeApercu == 6 || TypeApercu == 7) {
        if (ModeDessin == 1)
            return; // a chart: nothing to draw here
        OrientationPortrait = OrientationPortraitType(TypeApercu);
        CanevasImpression = nullptr;
        InitialiserPage(true);
        // Both go, so that at most one printer exists afterwards: DessinerPageGrille tells the
        // mode by which of the two is set.
        TabImpr.reset();
        TableauImpr.reset();
        // The page the set-up laid out: the chosen printer's, turned as the
        // document prints.
        LargeurPage = static_cast<int>(LargeurPageMm * 1.5);
        // At 1.5 pixels a millimetre, an A4 page of 210 by 297 mm gives 315 by 445; the cast drops
        // the half of 445.5. DisposerImages halves or doubles this size for the other zooms.
        HauteurPage = static_cast<int>(HauteurPageMm * 1.5);
        LargeurImageApercu = LargeurApercu;
        HauteurImageApercu = HauteurApercu;
        imgPage->hide();
        if (ModeDessin == 0) {
            TableauImpr = std::make_unique<TTableauImpr>(grEntete, 0, grElevesImpression, TitreImpression,
                                                         Options.NombreLignesParPage, &Options.PoliceImpression);
            TableauImpr->Couleurs = true;
            TableauImpr->Apercu = true;
            TableauImpr->SetTaille(IndexZoom, 0.5);
            TableauImpr->CalculerPages(LargeurPage);
            NombrePages = PagesCommeImprimante(*TableauImpr);
        } else {
            TabImpr = std::make_unique<TTabImpr>(grEntete, grElevesImpression, TitreImpression,
                                                 TypeApercu == 1 ? Options.NombreLignesPageBilan
                                                                 : Options.NombreLignesPageTableau,
                                                 3, 0, 3, &Options.PoliceImpression);
            TabImpr->TypeTableau = static_cast<uint8_t>(TypeApercu);
            TabImpr->NombreColonnesSynthese = PeriodeApercu;
            TabImpr->Apercu = true;
            TabImpr->Couleurs = true;
            TabImpr->SetTaille(IndexZoom, 0.5);
            TabImpr->CalculerPages(LargeurApercu);
            NombrePages = PagesCommeImprimante(*TabImpr);
        }
        DisposerImages();
        return;
    }

    // The page set-up gives the image its size at the zoom chosen, turned
    // as the document prints.
    CanevasImpression = nullptr;
    OrientationPortrait = OrientationPortraitType(TypeApercu);
    InitialiserPage(true);
    QImage image(LargeurApercu + 10, HauteurApercu + 10, QImage::Format_RGB32);
    {
        // The inner block ends the painter before the image is kept and shown, so both copies hold
        // the finished drawing.
        QPainter peintre(&image);
        TCanevas canevas(peintre);
        DessinerPageApercu(canevas);
    }
    page_ = image;
    MontrerImage(image, imgPage);
    pnPage->setText(TexteNumeroPageApercu());
    sbPgSuiv->setEnabled(PageSuivanteApercuActive());
    sbPgPrec->setEnabled(PagePrecedenteApercuActive());
}

// Borrows the printer's layout to cut the pages, then goes back to the preview's. Taking the base
// type lets it serve the list printer as well as the grid's.
int TfmApercu::PagesCommeImprimante(TTabImpr& Imprimeur)
{
    // The pages the printer cuts on the page laid out for the preview.
    CanevasImpression = nullptr;
    InitialiserPage(false);
    Imprimeur.CouperCommeImprimante(GeometriePageCourante());
    InitialiserPage(true);
    return Imprimeur.NombrePages();
}

// Goes back to page 1 and sizes its label for the zoom, with the 50 % page as the unit. A page of
// 315 by 445 becomes 157 by 222 at index 0, where integer division drops the halves, and 630 by
// 890 at index 2.
void TfmApercu::DisposerImages()
{
    PageAffichee = 1;
    for (auto* image : ImagesApercu)
        image->setGeometry(0, 0, 0, 0);
    QSize taille;
    switch (IndexZoom) {
    case 0:
        Echelle = 0.5;
        taille = QSize(LargeurPage / 2, HauteurPage / 2);
        break;
    case 2:
        Echelle = 2;
        taille = QSize(2 * LargeurPage, 2 * HauteurPage);
        break;
    default:
        Echelle = 1;
        taille = QSize(LargeurPage, HauteurPage);
        break;
    }
    ImagesApercu[0]->setGeometry(10, IndexZoom == 2 ? sbxPage->verticalScrollBar()->value() : 10, taille.width(),
                                 taille.height());
    ImagesApercu[0]->show();
    InitialiserPage(true);
    LargeurImageApercu = taille.width();
    HauteurImageApercu = taille.height();
    AjusterBarresDefilement();
    DessinerPageGrille(0, true);
    AfficherNumeroPage();
}

void TfmApercu::AjusterBarresDefilement()
{
    sbxPage->horizontalScrollBar()->setValue(0);
    sbxPage->verticalScrollBar()->setValue(0);
}

// Does two jobs. With SurApercu false it sends all the pages to the printer, which must be ready,
// and draws nothing on the window; with true it draws page PageAffichee on the label at Index. The
// printer object goes back to preview mode after a print.
void TfmApercu::DessinerPageGrille(int Index, bool SurApercu)
{
    QLabel* cible = ImagesApercu[static_cast<std::size_t>(Index)];
    if (!SurApercu) {
        bool resultat = false, afficher = true;
        if (TabImpr) {
            TabImpr->Apercu = false;
            TabImpr->SetTaille(1, 1);
            const TGeometrieImprimante g = Imprimante->Geometrie();
            // The width left once the left offset is taken off both sides: 4960 pixels with an
            // offset of 100 leave 4760.
            TabImpr->CalculerPages(g.LargeurPhysique - 2 * g.DecalageGauche);
            TabImpr->Imprimer(nullptr, 0, resultat, afficher, 0, 0, false, TabImpr->NombrePages());
            TabImpr->Apercu = true;
        } else if (TableauImpr) {
            TableauImpr->Apercu = false;
            // The same 1.5 units a millimetre as the preview uses, so 210 mm give 315.
            TableauImpr->CalculerPages(static_cast<int>(1.5 * Imprimante->Geometrie().LargeurMm));
            TableauImpr->Imprimer(nullptr, 0, resultat, afficher, 0, 0, false, TableauImpr->NombrePages());
            TableauImpr->Apercu = true;
        }
        return;
    }
    // At least one pixel each way: a painter cannot open on an image with no size.
    const QSize taille = cible->size().expandedTo(QSize(1, 1));
    QImage image(taille, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The printer's page, in its pixels and font sizes, scaled onto the
        // image: the preview shows the cut, the texts and their room as
        // they print.
        QPainter peintre(&image);
        TCanevas canevas(peintre);
        TTabImpr* imprimeur = TableauImpr ? static_cast<TTabImpr*>(TableauImpr.get()) : TabImpr.get();
        if (imprimeur) {
            OrientationPortrait = OrientationPortraitType(TypeApercu);
            CanevasImpression = nullptr;
            InitialiserPage(false);
            const TGeometrieImprimante g = GeometriePageCourante();
            // Shrinks printer pixels to image pixels. A printer page 4960 wide on an image of 315
            // gives a factor of about 0.064. The lower bound of 1 prevents a division by zero.
            peintre.scale(taille.width() / static_cast<double>(std::max(1, g.LargeurPixels)),
                          taille.height() / static_cast<double>(std::max(1, g.HauteurPixels)));
            // Fonts are sized for the printer's resolution first; the painter's scale then shrinks
            // them with the lines, so the texts keep their share of the page.
            canevas.SetResolutionPolice(ResolutionY);
            imprimeur->DessinerPageImprimante(canevas, PageAffichee, g);
            InitialiserPage(true);
        }
    }
    cible->setToolTip(QStringLiteral("Page ") + QString::number(PageAffichee));
    page_ = image;
    cible->setPixmap(QPixmap::fromImage(image));
    sbxPage->widget()->resize(taille + QSize(20, 20));
}

// With 3 pages, page 1 reads "Page 1/3" with the back button off, and page 3 has the forward
// button off.
void TfmApercu::AfficherNumeroPage()
{
    sbPgPrec->setEnabled(PageAffichee > 1);
    sbPgSuiv->setEnabled(PageAffichee < NombrePages);
    pnPage->setText(QStringLiteral("Page ") + QString::number(PageAffichee) + QStringLiteral("/")
                    + QString::number(NombrePages));
}

// Types 1, 5 and 6 move PageAffichee and redraw from the printer already made. For the others the
// page belongs to the request: ChangerPageApercu moves it and Afficher draws it anew.
void TfmApercu::ChangerPage(bool Precedente)
{
    SablierApercu sablier;
    if (TypeApercu == 1 || TypeApercu == 5 || TypeApercu == 6) {
        PageAffichee += Precedente ? -1 : 1;
        // std::clamp needs its upper bound at or above its lower one, so a count of 0 is taken as
        // 1.
        PageAffichee = std::clamp(PageAffichee, 1, std::max(1, NombrePages));
        DessinerPageGrille(0, true);
        AfficherNumeroPage();
        return;
    }
    ChangerPageApercu(Precedente);
    Afficher();
}

// In the list and grid modes the pages stay as cut and only the label's size changes, which brings
// the preview back to page 1. The page engine draws the whole page again at the new zoom.
void TfmApercu::cbZoomChange()
{
    const int index = cbZoom->currentIndex();
    IndexZoom = index >= 0 && index <= 2 ? index : 1;
    if (IndexZoom != index)
        cbZoom->setCurrentIndex(IndexZoom);
    IndexZoomApercu = IndexZoom;
    if (ModeDessin != 1) {
        DisposerImages();
        pnPage->setFocus();
        return;
    }
    Echelle = IndexZoom == 0 ? 0.5 : IndexZoom == 2 ? 2 : 1;
    Afficher();
}

void TfmApercu::sbPgPrecClick()
{
    ChangerPage(true);
}

void TfmApercu::sbPgSuivClick()
{
    ChangerPage(false);
}

void TfmApercu::spbMisePageClick()
{
    if (TypeApercu != 6)
        return;
    if (OuvrirFormat)
        OuvrirFormat();
    // For a student list, PeriodeApercu says what DossierApercu names: 0 a class, looked up by its
    // code, anything else a group, looked up by its name.
    const int32_t id = PeriodeApercu == 0 ? GetIdClasseParCode(DossierApercu) : GetIdParNom(ListeRgpments, DossierApercu);
    DocumentsImpression().RemplirListeEleves(PeriodeApercu == 0, id);
    TitreImpression = TableauApercu;
}

// Each early return leaves the preview open: no printer at all, or one that could not be prepared.
// Once the document has been sent, accept closes the window.
void TfmApercu::spbImprimerClick()
{
    auto& F = FenetresImpression();
    if (!F.ImprimanteDisponible()) {
        AfficherMessage(TypeMessage::Information, kPasDImprimante);
        return;
    }
    if (TypeApercu == 1 || TypeApercu == 5 || TypeApercu == 6) {
        // A printer already prepared is used as it is; PreparerImprimante runs only when there is
        // none.
        if (!Imprimante && !F.PreparerImprimante(TitreImpression))
            return;
        // Clears a cancellation left by an earlier run before this one starts.
        ImpressionAnnulee = false;
        OrientationPortrait = OrientationPortraitType(TypeApercu);
        CanevasImpression = nullptr;
        InitialiserPage(false);
        DessinerPageGrille(0, false);
        F.LibererImprimante();
    } else
        ImprimerDocumentApercu();
    accept();
}

void TfmApercu::spbFermerClick()
{
    reject();
}

} // namespace qv
