// Where a window opens: within the screen's available area with its frame,
// and a dialog centred as Qt centres it once its frame is known, even when
// the window manager draws that frame only after the window is mapped.
#include "commun/fenetres/textesentiers.h"

#include "platform/fenetres/taillefenetre.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>

using namespace qv;

namespace {

// Frames openbox draws: a maximised window has only its title bar, a
// resizable dialog a handle at its bottom.
const QMargins kCadreMaximise(0, 19, 0, 0);
const QMargins kCadreDialogue(1, 20, 1, 5);
const QMargins kCadreFixe(1, 20, 1, 1);
const QMargins kCadreOutil(1, 16, 1, 1);
const QRect kEcran(0, 0, 1366, 768);

} // namespace

// A failed check shows points, margins and rectangles as numbers.
void PrintTo(const QPoint& Point, std::ostream* Flux) { *Flux << Point.x() << ',' << Point.y(); }
void PrintTo(const QMargins& Marges, std::ostream* Flux)
{
    *Flux << Marges.left() << ',' << Marges.top() << ',' << Marges.right() << ',' << Marges.bottom();
}
void PrintTo(const QRect& Rect, std::ostream* Flux)
{
    *Flux << Rect.x() << ',' << Rect.y() << ' ' << Rect.width() << 'x' << Rect.height();
}

namespace {

QRect CadreAutour(const QRect& Client, const QMargins& Cadre) { return Client.marginsAdded(Cadre); }

// A client area, where it goes, and the frame, screen and earlier place
// (for a window placed before its frame was known) it goes there with.
struct CasPlacement
{
    const char* Nom;
    QRect Client;
    std::optional<QPoint> Centre;
    QRect Attendu;
    QMargins Cadre = kCadreDialogue;
    QRect Zone = kEcran;
    QRect Place = {};
};

// Each case placed where it is expected, its frame within the screen.
template <std::size_t N>
void Verifier(const CasPlacement (&Cas)[N], const std::function<QRect(const CasPlacement&)>& Placer)
{
    for (const CasPlacement& c : Cas) {
        const QRect place = Placer(c);
        EXPECT_EQ(place, c.Attendu) << c.Nom;
        if (c.Zone == kEcran) {
            EXPECT_TRUE(kEcran.contains(CadreAutour(place, c.Cadre))) << c.Nom;
        }
    }
}

} // namespace

TEST(PlacementFenetre, UneFenetreTientDansLEcranAvecSonCadreEtUnDialogueSeCentreOuQtLeCentre)
{
    const CasPlacement cas[] = {
        {"qui tient, non centrée, reste", {200, 100, 400, 300}, {}, {200, 100, 400, 300}},
        // Taller than the screen: shrunk to it less the frame's 25 pixels,
        // its title bar and handle within the screen.
        {"plus haute que l'écran", {300, 0, 600, 800}, {}, {300, 20, 600, 743}},
        {"plus large que l'écran", {0, 100, 1400, 300}, {}, {1, 100, 1364, 300}},
        {"débordant en bas à droite", {1000, 600, 400, 200}, {}, {965, 563, 400, 200}},
        {"débordant en haut à gauche", {-50, 5, 400, 200}, {}, {1, 20, 400, 200}},
        // "A propos" on the maximised main window, whose client's centre is
        // 683, 393: where Qt puts it when it knows its frame.
        {"centrée", {511, 294, 324, 118}, QPoint(683, 393), {521, 334, 324, 118}, kCadreFixe},
        {"centrée, de taille impaire", {0, 0, 325, 119}, QPoint(683, 393), {521, 334, 325, 119}, kCadreFixe},
        {"centrée puis ramenée dans l'écran", {0, 0, 600, 760}, QPoint(683, 393), {383, 20, 600, 743}},
        {"sans place dans l'écran", {10, 10, 200, 100}, {}, {10, 10, 200, 100}, kCadreDialogue, {0, 0, 2, 20}},
    };
    Verifier(cas, [](const CasPlacement& c) { return PlacerDansZone(c.Client, c.Cadre, c.Zone, c.Centre); });
}

TEST(PlacementFenetre, UnCadreInconnuSEstimeSurUneFenetreDuMemeGenre)
{
    const GenreCadre dialogue{false, false};
    const GenreCadre fixe{false, true};
    const GenreCadre outil{true, false};
    const QList<CadreVu> vus = {{fixe, kCadreFixe}, {dialogue, kCadreDialogue}, {outil, kCadreOutil}};
    EXPECT_EQ(EstimerCadre(dialogue, vus), kCadreDialogue);
    EXPECT_EQ(EstimerCadre(fixe, vus), kCadreFixe);
    EXPECT_EQ(EstimerCadre(outil, vus), kCadreOutil);
    // No frame of its kind seen yet: the latest of any kind.
    EXPECT_EQ(EstimerCadre(outil, {{fixe, kCadreFixe}, {dialogue, kCadreDialogue}}), kCadreFixe);
    EXPECT_EQ(EstimerCadre(dialogue, {}), QMargins());

    // A dialog fitted with the frame of the maximised main window, which
    // has no side or bottom border, ends past the screen's bottom.
    const QRect haute(300, 0, 600, 800);
    EXPECT_FALSE(kEcran.contains(CadreAutour(PlacerDansZone(haute, kCadreMaximise, kEcran, {}), kCadreDialogue)));
    EXPECT_TRUE(kEcran.contains(CadreAutour(PlacerDansZone(haute, EstimerCadre(dialogue, vus), kEcran, {}),
                                            kCadreDialogue)));
}

TEST(PlacementFenetre, UneFenetrePlaceeSansSonCadreSeReplaceQuandIlEstConnu)
{
    // The window manager draws the frame once the window is mapped; the
    // window was placed at Place with an estimate, or none.
    const QPoint centre(683, 393);
    const QRect place(533, 343, 300, 100);
    const CasPlacement cas[] = {
        {"estimée juste", place, centre, place, kCadreDialogue, kEcran, place},
        // A message box grown by its layout after it was shown.
        {"grandie depuis", {533, 343, 300, 160}, centre, {533, 313, 300, 160}, kCadreDialogue, kEcran, place},
        {"déplacée depuis", {40, 30, 300, 160}, centre, {40, 30, 300, 160}, kCadreDialogue, kEcran, place},
        // Fitted with no frame: the window manager pushed its title bar
        // within the screen, and its bottom past it.
        {"poussée hors de l'écran", {300, 20, 600, 768}, {}, {300, 20, 600, 743}, kCadreDialogue, kEcran,
         {300, 0, 600, 768}},
        {"déplacée et débordant", {400, 700, 300, 100}, centre, {400, 663, 300, 100}, kCadreDialogue, kEcran, place},
    };
    Verifier(cas, [](const CasPlacement& c) { return ReplacerCadreConnu(c.Client, c.Place, c.Centre, c.Cadre, c.Zone); });
}

TEST(PlacementFenetre, UnCadreNeCompteQueLaFenetreASaTailleEtLeCadrePose)
{
    // Looks at a message box placed at 448 x 36 while openbox takes it:
    // the first that counts, or -1 for none.
    const QSize taille(448, 36);
    const VueCadre posee{{459, 375, 448, 36}, kCadreFixe};
    const VueCadre avantDisposition{{459, 375, 100, 30}, QMargins(0, 0, 348, 6)};
    const VueCadre negative{{459, 375, 448, 36}, QMargins(0, 0, -447, -35)};
    const VueCadre deplacee{{40, 30, 448, 36}, kCadreFixe};
    const struct
    {
        const char* Nom;
        QList<VueCadre> Vues;
        int Compte;
    } cas[] = {
        {"posée dès l'abord", {posee, posee}, 1},
        {"à sa taille d'avant sa disposition", {avantDisposition, avantDisposition, posee, posee}, 3},
        {"de côtés négatifs", {negative, negative, posee, posee}, 3},
        {"sans cadre", {{posee.Client, {}}, {posee.Client, {}}}, -1},
        {"déplacée entre deux", {posee, deplacee, deplacee}, 2},
        {"de cadre changeant", {{posee.Client, kCadreDialogue}, posee, posee}, 2},
    };
    for (const auto& c : cas) {
        std::optional<VueCadre> precedente;
        int compte = -1;
        for (int i = 0; i < c.Vues.size() && compte < 0; ++i) {
            if (CadreEtabli(taille, precedente, c.Vues[i]))
                compte = i;
            precedente = c.Vues[i];
        }
        EXPECT_EQ(compte, c.Compte) << c.Nom;
    }
}

namespace {

class PlacementFenetreAffichee : public ::testing::Test
{
protected:
    void SetUp() override
    {
        principale.setGeometry(100, 80, 900, 600);
        principale.show();
        QCoreApplication::processEvents();
    }

    // Where Qt centres a dialog on the window.
    QPoint Centre() const { return principale.mapToGlobal(QPoint(principale.width() / 2, principale.height() / 2)); }

    static QPoint CoinCentre(const QPoint& Centre, const QSize& Taille)
    {
        return Centre - QPoint(Taille.width() / 2, Taille.height() / 2);
    }

    QWidget principale;
};

} // namespace

TEST_F(PlacementFenetreAffichee, UnDialogueSansFenetreParenteAfficheeSeCentreSurLEcran)
{
    // The opening wizard, whose parent is the main window not shown yet.
    QWidget cachee;
    cachee.setGeometry(0, 0, 640, 480);
    QDialog assistant(&cachee);
    assistant.resize(620, 500);
    assistant.show();
    QCoreApplication::processEvents();
    const QRect zone = assistant.screen()->availableGeometry();
    EXPECT_EQ(assistant.geometry().topLeft(),
              CoinCentre(QPoint(zone.x() + zone.width() / 2, zone.y() + zone.height() / 2), assistant.size()));
    EXPECT_TRUE(qvtest::HorsEcran(&assistant).isEmpty()) << qvtest::HorsEcran(&assistant).join(u'\n').toStdString();
}

TEST_F(PlacementFenetreAffichee, UnDialogueQueLeProgrammePlaceGardeSaPlace)
{
    // As the photo window and the photo board place themselves.
    QDialog avant(&principale);
    avant.resize(200, 150);
    avant.move(120, 90);
    avant.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(avant.pos(), QPoint(120, 90));

    QDialog apres(&principale);
    apres.resize(200, 150);
    apres.show();
    apres.move(130, 95);
    QCoreApplication::processEvents();
    EXPECT_EQ(apres.pos(), QPoint(130, 95));
}

TEST_F(PlacementFenetreAffichee, UnDialogueRameneDansLEcranSAjusteASonContenuQuandIlResert)
{
    // Brought back within the screen at its first showing; shown again
    // with a shorter text, it fits it as a new dialog does.
    const auto dialogue = [this](const QString& Texte) {
        auto fenetre = std::make_unique<QDialog>(&principale);
        auto* disposition = new QVBoxLayout(fenetre.get());
        disposition->addWidget(new QLabel(Texte));
        return fenetre;
    };
    const auto reutilise = dialogue(QStringLiteral("Souhaitez-vous quitter Quarvelo module Vurorer ?"));
    reutilise->move(1300, 700);
    reutilise->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(qvtest::HorsEcran(reutilise.get()).isEmpty());
    reutilise->hide();
    reutilise->findChild<QLabel*>()->setText(QStringLiteral("Quitter ?"));
    const auto neuf = dialogue(QStringLiteral("Quitter ?"));
    neuf->show();
    QCoreApplication::processEvents();
    reutilise->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(reutilise->size(), neuf->size());
}

// A screen smaller than a window's least size (the synthesis charts' window,
// at least 808 x 580, on a screen 600 high): that size gives way, laid out
// by its layout or not, and the window ends within the screen.
TEST_F(PlacementFenetreAffichee, UneTailleMinimalePlusGrandeQueLEcranCede)
{
    const QRect zone = principale.screen()->availableGeometry();
    QDialog fixee(&principale);
    fixee.setMinimumSize(808, zone.height() + 40);
    fixee.resize(857, zone.height() + 100);
    QDialog disposee(&principale);
    auto* disposition = new QVBoxLayout(&disposee);
    auto* contenu = new QWidget;
    contenu->setMinimumSize(300, zone.height() + 60);
    disposition->addWidget(contenu);
    TaillerFenetre(&disposee, QSize(300, 200));
    for (QDialog* d : {&fixee, &disposee}) {
        d->show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(zone.contains(d->frameGeometry())) << ::testing::PrintToString(d->frameGeometry());
        d->hide();
        d->show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(zone.contains(d->frameGeometry())) << "montrée encore " << ::testing::PrintToString(d->frameGeometry());
    }
}

// A window centred on the screen, whatever its parent and its size at its
// making; one the program places itself past the screen's corner, before
// it shows as once shown, ends within the screen.
TEST_F(PlacementFenetreAffichee, UneFenetreCentreeSurLEcranOuPlaceeParLeProgrammeYTient)
{
    const QRect zone = principale.screen()->availableGeometry();
    QDialog centree(&principale);
    CentrerSurEcran(&centree);
    auto* disposition = new QVBoxLayout(&centree);
    auto* contenu = new QWidget;
    contenu->setMinimumSize(759, 474);
    disposition->addWidget(contenu);
    centree.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(centree.geometry().topLeft(),
              CoinCentre(QPoint(zone.x() + zone.width() / 2, zone.y() + zone.height() / 2), centree.size()));

    QDialog placee(&principale, Qt::Tool);
    placee.resize(150, 190);
    PlacerFenetre(&placee, zone.bottomRight());
    placee.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(zone.contains(placee.frameGeometry())) << ::testing::PrintToString(placee.frameGeometry());
    PlacerFenetre(&placee, zone.bottomRight() + QPoint(30, 30));
    QCoreApplication::processEvents();
    EXPECT_TRUE(zone.contains(placee.frameGeometry())) << "montrée " << ::testing::PrintToString(placee.frameGeometry());
}
