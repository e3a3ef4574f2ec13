// Where the program's dialogs open under a real window manager, which
// draws a window's frame only once the window is mapped: each kind centred
// on its parent's client area (the opening wizard on the screen) at its
// first opening of the run as at the next, over the main window maximised
// or not; a window fitted before its frame is known ends within the
// screen with it, whenever the manager moves it; a window the user drags
// stays where he leaves it, by every road the manager offers him; a
// reused window fits its contents again.
// Positions are the X server's, read once the frame has settled.
#include "../../council/fenetres/vurorertest.h"

#include "commun/fenetres/modale.h"
#include "commun/fenetres/serveurx.h"
#include "gestionnairetest.h"
#include "commun/fenetres/textesentiers.h"

#include "base/fenetres/fmopenprofcons.h"
#include "base/globales.h"
#include "council/fenetres/dlgvurorer.h"
#include "platform/fenetres/boitemessageqt.h"
#include "printing/choiximpression.h"
#include "printing/fenetres/fenetresimpressionqt.h"
#include "printing/fenetres/fmapercu.h"
#include "printing/fenetres/fmimprimer.h"
#include "printing/fenetres/choiximprimante.h"
#include "printing/pageimpression.h"
#include "printing/bulletins/documentsbulletins.h"
#include "printing/bulletins/lancementimpression.h"
#include "shell/fenetres/dlgphoto.h"
#include "shell/fenetres/dlgtrombinoscope.h"
#include "shell/fenetres/fmaboutkt.h"
#include "tables/fenetres/fmajoutexamsimul.h"
#include "platform/fenetres/taillefenetre.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>

#ifdef QV_AVEC_XCB
#include <QGuiApplication>
#include <cstring>
#include <xcb/xcb.h>
#endif

using namespace qv;

void PrintTo(const QPoint& Point, std::ostream* Flux) { *Flux << Point.x() << ',' << Point.y(); }
void PrintTo(const QSize& Taille, std::ostream* Flux) { *Flux << Taille.width() << 'x' << Taille.height(); }
void PrintTo(const QRect& Rect, std::ostream* Flux)
{
    *Flux << Rect.x() << ',' << Rect.y() << ' ' << Rect.width() << 'x' << Rect.height();
}

using qvtest::AttendreCadre;
using qvtest::ClientServeur;

namespace {

QPoint Centre(const QRect& Rect) { return {Rect.x() + Rect.width() / 2, Rect.y() + Rect.height() / 2}; }

// The dialog centred within 2 pixels on Reference (a client area), as the
// server has it, and whole on the screen with its frame.
void VerifierCentre(const QWidget& Dialogue, const QRect& Reference)
{
    ASSERT_TRUE(AttendreCadre(Dialogue));
    const QRect client = ClientServeur(Dialogue);
    const QPoint ecart = Centre(client) - Centre(Reference);
    EXPECT_LE(std::abs(ecart.x()), 2) << ::testing::PrintToString(client) << " sur "
                                      << ::testing::PrintToString(Reference);
    EXPECT_LE(std::abs(ecart.y()), 2) << ::testing::PrintToString(client) << " sur "
                                      << ::testing::PrintToString(Reference);
    EXPECT_EQ(client.size(), Dialogue.size());
    EXPECT_TRUE(qvtest::HorsEcran(&Dialogue).isEmpty()) << qvtest::HorsEcran(&Dialogue).join(u'\n').toStdString();
    // The whole screen, frames included, to look at.
    if (qEnvironmentVariableIsSet("QV_CAPTURES")) {
        static int numero = 0;
        QProcess::execute(QStringLiteral("import"),
                          {QStringLiteral("-window"), QStringLiteral("root"),
                           QStringLiteral("%1/%2_%3.png")
                               .arg(qEnvironmentVariable("QV_CAPTURES"), QString::fromLatin1(Dialogue.metaObject()->className()))
                               .arg(++numero)});
    }
}

// The demonstration set with its main window, on the run's own display.
class PlacementGestionnaire : public qvtest::VurorerTest
{
protected:
    void SetUp() override
    {
        if (const QString raison = qvtest::SansGestionnaireFenetres(); !raison.isEmpty())
            GTEST_SKIP() << "sans gestionnaire de fenêtres : " << raison.toStdString();
        VurorerTest::SetUp();
        CheminParametres = dossier.chemin();
        InstallerDocumentsBulletins();
        fenetres_ = InstallerFenetresImpression(std::make_unique<TFenetresImpressionQt>());
        ChoisirImprimante(kImprimantePdf);
        FichierPdfImpose = dossier.fichier("impression.pdf");
        // As the program makes it, for the whole run.
        fmApercu = new TfmApercu(principale.get());
    }
    void TearDown() override
    {
        if (!fenetres_)
            return;
        InstallerFenetresImpression(std::move(fenetres_));
        ChoisirImprimante(QString());
        delete fmApercu.data();
        delete fmImprimer.data();
        VurorerTest::TearDown();
    }

    // The main window maximised or not, as the user may leave it.
    void Principale(bool Maximisee)
    {
        if (Maximisee)
            principale->showMaximized();
        else
            principale->showNormal();
        ASSERT_TRUE(QTest::qWaitFor([&] { return principale->isMaximized() == Maximisee; }, 5000));
        ASSERT_TRUE(AttendreCadre(*principale));
    }

    // Opens a dialog by its road, checks it centred on its parent's
    // window at each of its first openings, over the main window maximised
    // then not.
    void VerifierOuvertures(const std::function<void(const std::function<void(QDialog&)>&)>& Ouvrir,
                            bool SurLEcranSeulement = false)
    {
        for (const bool maximisee : {true, false}) {
            Principale(maximisee);
            for (int ouverture = 1; ouverture <= 2; ++ouverture) {
                SCOPED_TRACE((maximisee ? "principale maximisée, ouverture " : "principale, ouverture ") +
                             std::to_string(ouverture));
                bool vue = false;
                Ouvrir([&](QDialog& d) {
                    vue = true;
                    ASSERT_TRUE(d.parentWidget());
                    VerifierCentre(d, SurLEcranSeulement ? d.screen()->availableGeometry()
                                                         : ClientServeur(*d.parentWidget()->window()));
                });
                EXPECT_TRUE(vue);
            }
        }
    }

    static constexpr bool SurLEcran = true;

    std::unique_ptr<IFenetresImpression> fenetres_;
    qvtest::Garder<QString> impose_{FichierPdfImpose};
    qvtest::Garder<TTravailImpression*> imprimante_{Imprimante};
};

} // namespace

TEST_F(PlacementGestionnaire, UneBoiteDeMessageSeCentreSurSaFenetre)
{
    VerifierOuvertures([&](const std::function<void(QDialog&)>& Mesurer) {
        qvtest::QuandModale<QMessageBox>([&](QMessageBox& b) {
            Mesurer(b);
            b.reject();
        });
        BoiteMessageQt().Afficher(TypeMessage::Confirmation,
                                  QStringLiteral("Voulez-vous enregistrer le conseil avant de fermer ? "),
                                  BoutonsMessage::OuiNonAnnuler, principale.get());
    });
}

TEST_F(PlacementGestionnaire, LeConseilSeCentreSurLaFenetrePrincipale)
{
    NiveauAcces = 2;
    OuvrirSynthese("3A");
    VerifierOuvertures([&](const std::function<void(QDialog&)>& Mesurer) {
        qvtest::QuandModale<TDlgVurorer>([&](TDlgVurorer& f) {
            Mesurer(f);
            f.btQuitter->click();
        });
        principale->mnVurorerdeclasseClick();
    });
}

TEST_F(PlacementGestionnaire, LeDialogueDImpressionEtLApercuSeCentrentSurLeurFenetre)
{
    {
        SCOPED_TRACE("dialogue d'impression");
        VerifierOuvertures([&](const std::function<void(QDialog&)>& Mesurer) {
            qvtest::QuandModale<TfmImprimer>([&](TfmImprimer& d) {
                Mesurer(d);
                d.btnFermer->click();
            });
            principale->mnImprimer1Click();
        });
    }
    SCOPED_TRACE("aperçu");
    VerifierOuvertures([&](const std::function<void(QDialog&)>& Mesurer) {
        qvtest::QuandModale<TfmImprimer>([&](TfmImprimer& d) {
            d.ChoisirOnglet(static_cast<int>(OngletImpression::Listes));
            d.rbClasse->click();
            d.lbClasses->setCurrentRow(0);
            emit d.lbClasses->itemClicked(d.lbClasses->item(0));
            qvtest::QuandModale<TfmApercu>([&](TfmApercu& a) {
                Mesurer(a);
                a.spbFermer->click();
            });
            d.btnApercu->click();
            d.btnFermer->click();
        });
        principale->mnImprimer1Click();
    });
}

TEST_F(PlacementGestionnaire, LAProposSeCentreSurLaFenetrePrincipale)
{
    VerifierOuvertures([&](const std::function<void(QDialog&)>& Mesurer) {
        qvtest::QuandModale<TfmAboutKT>([&](TfmAboutKT& a) {
            Mesurer(a);
            a.reject();
        });
        principale->mnproposdeQuarvelo1Click();
    });
}

// The windows the program centres on the screen rather than on their
// parent: centred with their frame, over the main window maximised or not.
TEST_F(PlacementGestionnaire, LesFenetresCentreesSurLEcranLeSontAvecLeurCadre)
{
    {
        SCOPED_TRACE("trombinoscope");
        VerifierOuvertures(
            [&](const std::function<void(QDialog&)>& Mesurer) {
                qvtest::QuandModale<TDlgTrombinoscope>([&](TDlgTrombinoscope& d) {
                    Mesurer(d);
                    d.btnfermer->click();
                });
                principale->mnTrombinoscopeClick();
            },
            SurLEcran);
    }
    SCOPED_TRACE("choix de la période d'un examen");
    VerifierOuvertures(
        [&](const std::function<void(QDialog&)>& Mesurer) {
            qvtest::QuandModale<TfmAjoutExamSimul>([&](TfmAjoutExamSimul& d) {
                Mesurer(d);
                d.btnAnnuler->click();
            });
            // As the main window's command opens it.
            if (!fmAjoutExamSimul)
                fmAjoutExamSimul = new TfmAjoutExamSimul(principale.get());
            fmAjoutExamSimul->ModeExamen = true;
            fmAjoutExamSimul->exec();
        },
        SurLEcran);
}

// The photo window placed by each of its roads where it would overflow the
// screen: against a window's right side, that window against the screen's
// right edge; in a window's top right corner, that window near the
// screen's foot; against the table's averages, the table at the screen's
// left edge. The program asks for a place within the screen with its
// frame, at its first placing (its frame not drawn yet) as once shown, so
// the window never shows off the screen for the manager to answer; and it
// stays there.
TEST_F(PlacementGestionnaire, LaPhotoPlaceeContreUneFenetreResteDansLEcran)
{
    Principale(false);
    const QRect zone = principale->screen()->availableGeometry();
    QDialog voisine(principale.get());
    voisine.resize(400, 300);
    voisine.show();
    ASSERT_TRUE(AttendreCadre(voisine));
    // The table's two grids the photo lines up with, the averages at its
    // left side.
    QDialog tableau(principale.get());
    tableau.resize(500, 300);
    auto* notes = new QWidget(&tableau);
    notes->setObjectName(QStringLiteral("grNotes"));
    notes->setGeometry(20, 20, 200, 200);
    auto* moyennes = new QWidget(&tableau);
    moyennes->setObjectName(QStringLiteral("grMoyG"));
    moyennes->setGeometry(30, 20, 50, 200);
    tableau.show();
    ASSERT_TRUE(AttendreCadre(tableau));
    tableau.move(zone.left(), 100);
    ASSERT_TRUE(AttendreCadre(tableau));
    const auto eleve = [&] { return TableauOuvert ? TableauOuvert->GetIdEleve(0) : 0; };
    const std::pair<const char*, std::function<void()>> routes[] = {
        {"contre le bord droit",
         [&] {
             voisine.move(zone.right() - voisine.frameGeometry().width() + 1, 100);
             ASSERT_TRUE(AttendreCadre(voisine));
             ServicesFenetres().MontrerPhotoEleve(eleve(), &voisine, PlacePhoto::ContreLeBordDroit);
         }},
        {"sous le haut",
         [&] {
             voisine.resize(400, 100);
             voisine.move(zone.right() - voisine.frameGeometry().width() - 200,
                          zone.bottom() - voisine.frameGeometry().height() + 1);
             ASSERT_TRUE(AttendreCadre(voisine));
             ServicesFenetres().MontrerPhotoEleve(eleve(), &voisine, PlacePhoto::SousLeHaut);
         }},
        {"contre les moyennes du tableau",
         [&] {
             if (!DlgPhoto)
                 DlgPhoto = new TDlgPhoto(principale.get());
             DlgPhoto->show();
             DlgPhoto->FormShow(&tableau);
         }},
    };
    for (const auto& [nom, placer] : routes)
    for (int fois = 1; fois <= 2; ++fois) {
        SCOPED_TRACE(std::string(nom) + ", placement " + std::to_string(fois));
        placer();
        ASSERT_TRUE(DlgPhoto);
        EXPECT_TRUE(zone.contains(DlgPhoto->frameGeometry()))
            << "demandée à " << qvtest::Texte(DlgPhoto->frameGeometry());
        EXPECT_TRUE(qvtest::AttendreDansEcran(*DlgPhoto));
        // Its first placing then another, its frame drawn.
        if (fois == 2)
            ServicesFenetres().FermerPhoto();
    }
}

// Before the main window shows: on the screen's available area.
TEST_F(PlacementGestionnaire, LAssistantDOuvertureSeCentreSurLEcran)
{
    principale->hide();
    for (int ouverture = 1; ouverture <= 2; ++ouverture) {
        SCOPED_TRACE("ouverture " + std::to_string(ouverture));
        bool vue = false;
        qvtest::QuandModale<TfmOpenProfCons>([&](TfmOpenProfCons& a) {
            vue = true;
            VerifierCentre(a, a.screen()->availableGeometry());
            // It ends by its own buttons only: hidden, it ends its loop.
            a.hide();
        });
        principale->MontrerAssistant();
        EXPECT_TRUE(vue);
    }
}

namespace {

// Windows of the test's own, nothing else of the program.
class PlacementGestionnaireSimple : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const QString raison = qvtest::SansGestionnaireFenetres(); !raison.isEmpty())
            GTEST_SKIP() << "sans gestionnaire de fenêtres : " << raison.toStdString();
    }

    // Principale at 900 x 600 and Dialogue over it at Taille, shown and
    // their frames settled.
    static void Montrer(QWidget& Principale, QDialog& Dialogue, QSize Taille)
    {
        Principale.setGeometry(100, 80, 900, 600);
        Principale.show();
        ASSERT_TRUE(AttendreCadre(Principale));
        Dialogue.resize(Taille);
        Dialogue.show();
        ASSERT_TRUE(AttendreCadre(Dialogue));
    }
};

// A dialog laid out by its layout around a label.
struct DialogueTexte
{
    explicit DialogueTexte(QWidget* Parent, const QString& Texte)
        : Dialogue(Parent)
    {
        auto* disposition = new QVBoxLayout(&Dialogue);
        Etiquette = new QLabel(Texte);
        disposition->addWidget(Etiquette);
    }
    QDialog Dialogue;
    QLabel* Etiquette;
};

const QString kLongue = QStringLiteral("Souhaitez-vous quitter Quarvelo module Vurorer ? Ce qui n'est pas enregistré "
                                       "sera perdu.");

bool AvecWmctrl() { return !QStandardPaths::findExecutable(QStringLiteral("wmctrl")).isEmpty(); }

// The window's frame moved to Coin by the window manager, as a pager asks
// it: a move of the manager's, not the user's. A failure if the manager
// never moved it.
::testing::AssertionResult DeplacerParGestionnaire(const QWidget& Fenetre, QPoint Coin)
{
    const QPoint avant = Fenetre.frameGeometry().topLeft();
    QProcess::execute(QStringLiteral("wmctrl"),
                      {QStringLiteral("-i"), QStringLiteral("-r"), QString::number(Fenetre.winId()), QStringLiteral("-e"),
                       QStringLiteral("0,%1,%2,-1,-1").arg(Coin.x()).arg(Coin.y())});
    if (QTest::qWaitFor([&] { return Fenetre.frameGeometry().topLeft() != avant; }, 3000))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "le gestionnaire ne l'a pas déplacée";
}

} // namespace

// Fresh windows each time, each dialog at its first opening, shown while
// the manager may still be taking the window before it: on a hidden
// parent (the opening wizard's case), and the program's box made at
// Qt's default size, then laid out, over a window.
TEST_F(PlacementGestionnaireSimple, UnDialogueSeCentreDesSaPremiereOuverture)
{
    for (int essai = 0; essai < 5; ++essai) {
        SCOPED_TRACE("essai " + std::to_string(essai));
        {
            SCOPED_TRACE("parent caché");
            QWidget cachee;
            cachee.setGeometry(0, 0, 640, 480);
            QDialog assistant(&cachee);
            assistant.resize(620, 500);
            assistant.show();
            VerifierCentre(assistant, assistant.screen()->availableGeometry());
        }
        SCOPED_TRACE("sur la fenêtre");
        QWidget principale;
        principale.setGeometry(100, 80, 900, 600);
        principale.show();
        ASSERT_TRUE(AttendreCadre(principale));
        const auto boite = CreerBoiteMessage(TypeMessage::Confirmation, kLongue, BoutonsMessage::OuiNon, &principale);
        boite->show();
        VerifierCentre(*boite, ClientServeur(principale));
    }
}

// Fitted before its frame is drawn, with no frame of its kind seen yet
// (the run's first window, when run alone), a dialog taller than the
// screen is fitted again once its frame is known, so that its title bar
// and its bottom are on the screen; shown again, it is where it was fitted.
TEST_F(PlacementGestionnaireSimple, UnDialoguePlusHautQueLEcranYTientAvecSonCadre)
{
    QWidget cachee;
    QDialog haute(&cachee);
    haute.resize(500, 900);
    for (int ouverture = 1; ouverture <= 2; ++ouverture) {
        SCOPED_TRACE("ouverture " + std::to_string(ouverture));
        haute.show();
        EXPECT_TRUE(qvtest::AttendreDansEcran(haute));
        haute.hide();
    }
}

// Fitted before its frame is drawn, with no frame known yet, a dialog
// taller than the screen goes within it as soon as its frame is
// there, not once the frame has stayed so (which only refines).
TEST_F(PlacementGestionnaireSimple, UnDialoguePlusHautQueLEcranTientDesQueSonCadreArrive)
{
    QWidget cachee;
    // The run's first window.
    OublierCadresVus();
    QDialog haute(&cachee);
    haute.resize(500, 900);
    haute.show();
    const QRect zone = haute.screen()->availableGeometry();
    const auto cadre = [&] { return haute.windowHandle()->frameMargins(); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return CadreDessine(cadre()) && haute.isVisible(); }, 5000));
    QElapsedTimer arrivee;
    arrivee.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return zone.contains(haute.geometry().marginsAdded(cadre())); }, 5000));
    EXPECT_LT(arrivee.elapsed(), 100) << "ramenée dans l'écran " << arrivee.elapsed() << " ms après son cadre";
    ASSERT_TRUE(AttendreCadre(haute));
    EXPECT_EQ(ClientServeur(haute), haute.geometry());
}

// While the manager takes a window, Qt on X11 may report it for a moment
// at a place it is not at: a frame counts only once the window has stayed
// as it is a while, so such a place is not taken for the window's. Here
// the report is the server's own kind, a synthetic configure event, of the
// dialog near the screen's corner, then where it is. Both are sent from
// within the dialog's own events, as soon as its frame is drawn and as
// soon as Qt has it at the corner: the program is then still waiting
// for the frame to stay, however busy the machine (once the frame counts,
// such a report is a move, which the program answers).
TEST_F(PlacementGestionnaireSimple, UnePlaceDUnMomentNEstPasPrisePourCelleDeLaFenetre)
{
#ifndef QV_AVEC_XCB
    GTEST_SKIP() << "sans les en-têtes de xcb";
#else
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_TRUE(x11);
    xcb_connection_t* connexion = x11->connection();
    // Where the server has the window's client area now.
    const auto auServeur = [connexion](const QWidget& Fenetre) {
        const xcb_window_t racine = xcb_setup_roots_iterator(xcb_get_setup(connexion)).data->root;
        xcb_translate_coordinates_reply_t* reponse = xcb_translate_coordinates_reply(
            connexion, xcb_translate_coordinates(connexion, xcb_window_t(Fenetre.winId()), racine, 0, 0), nullptr);
        const QPoint coin = reponse ? QPoint(reponse->dst_x, reponse->dst_y) : Fenetre.pos();
        free(reponse);
        return QRect(coin, Fenetre.size());
    };
    struct Rapports : QObject
    {
        std::function<bool(QEvent*)> Voir;
        bool eventFilter(QObject*, QEvent* Evenement) override { return Voir(Evenement); }
    };
    QWidget principale;
    principale.setGeometry(100, 80, 900, 600);
    principale.show();
    ASSERT_TRUE(AttendreCadre(principale));
    for (int essai = 0; essai < 3; ++essai) {
        SCOPED_TRACE("essai " + std::to_string(essai));
        // The run's first dialog: placed with no frame known, it is
        // centred again once its frame counts.
        OublierCadresVus();
        QDialog dialogue(&principale);
        dialogue.resize(300, 200);
        const QRect zone = dialogue.screen()->availableGeometry();
        const QRect moment(zone.right() - 150, zone.bottom() - 100, 300, 200);
        int envoyes = 0;
        QRect place;
        Rapports rapports;
        rapports.Voir = [&](QEvent* Evenement) {
            if (envoyes == 0 && dialogue.isVisible() && CadreDessine(dialogue.windowHandle()->frameMargins())) {
                envoyes = 1;
                place = auServeur(dialogue);
                qvtest::SignalerPlace(dialogue, moment);
            } else if (envoyes == 1 && Evenement->type() == QEvent::Move && dialogue.geometry() == moment) {
                envoyes = 2;
                qvtest::SignalerPlace(dialogue, place);
            }
            return false;
        };
        dialogue.installEventFilter(&rapports);
        dialogue.show();
        // A program that acts on the first report moves the dialog before Qt
        // has it at the corner.
        ASSERT_TRUE(QTest::qWaitFor([&] { return envoyes == 2; }, 5000))
            << (envoyes == 1 ? "jamais au coin : " + qvtest::Texte(dialogue.geometry()) : std::string("cadre jamais dessiné"));
        VerifierCentre(dialogue, ClientServeur(principale));
        dialogue.removeEventFilter(&rapports);
    }
#endif
}

// Once its frame counts, a window the manager moves off the screen (late
// answers to its mapping, as openbox's on a busy machine) comes back within
// it, however long after its showing: here a move asked through the
// manager, the frame past the right edge, as soon as the window settled
// and again seconds later, then while a menu of the window is open.
TEST_F(PlacementGestionnaireSimple, UneFenetreQueLeGestionnaireDeplaceHorsDeLEcranYRevient)
{
    if (!AvecWmctrl())
        GTEST_SKIP() << "wmctrl manque (tools/setup l'installe)";
    QWidget principale;
    QDialog dialogue(&principale);
    ASSERT_NO_FATAL_FAILURE(Montrer(principale, dialogue, {300, 200}));
    const QRect zone = dialogue.screen()->availableGeometry();
    for (const int apres : {0, 2500}) {
        SCOPED_TRACE("déplacée " + std::to_string(apres) + " ms après");
        QTest::qWait(apres);
        ASSERT_TRUE(DeplacerParGestionnaire(dialogue, {zone.right() - 100 - apres / 100, dialogue.frameGeometry().y()}));
        EXPECT_TRUE(qvtest::AttendreDansEcran(dialogue));
    }
#ifdef QV_AVEC_XTEST
    // The keyboard taken by a menu of the program's own, not by the
    // manager, which holds nothing for the user.
    SCOPED_TRACE("un menu du programme ouvert");
    const qvtest::PrisesClavier prises;
    QMenu menu(&dialogue);
    menu.addAction(QStringLiteral("Copier"));
    menu.popup(dialogue.geometry().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu.isVisible() && prises.Prises > 0; }, 3000));
    ASSERT_TRUE(DeplacerParGestionnaire(dialogue, {zone.right() - 100, dialogue.frameGeometry().y()}));
    EXPECT_TRUE(qvtest::AttendreDansEcran(dialogue));
    menu.close();
#endif
}

// The pointer inside a window is not on its frame, whose drag is the
// user's: a dialog that opens under it, the button still down from the
// click that opened it, then moved off the screen by the manager with the
// pointer still inside it, comes back within the screen.
TEST_F(PlacementGestionnaireSimple, UnDialogueOuvertSousLePointeurQueLeGestionnaireDeplaceYRevient)
{
    if (!qvtest::Souris::Disponible())
        GTEST_SKIP() << "sans l'extension de test du serveur X (libxcb-xtest0-dev, tools/setup l'installe)";
    if (!AvecWmctrl())
        GTEST_SKIP() << "wmctrl manque (tools/setup l'installe)";
    QWidget principale;
    principale.setGeometry(460, 80, 900, 600);
    principale.show();
    ASSERT_TRUE(AttendreCadre(principale));
    // Centred on its parent: under the hand that clicked there.
    const QPoint main = ClientServeur(principale).center();
    qvtest::Souris::Aller(main);
    qvtest::Souris::Bouton(true);
    QDialog dialogue(&principale);
    dialogue.resize(700, 300);
    dialogue.show();
    ASSERT_TRUE(AttendreCadre(dialogue));
    const QRect zone = dialogue.screen()->availableGeometry();
    const QMargins cadre = dialogue.windowHandle()->frameMargins();
    // Its frame 100 pixels past the screen's right edge.
    const QPoint coin(zone.right() + 100 - dialogue.frameGeometry().width() + 1, dialogue.frameGeometry().y());
    const QRect ailleurs(coin + QPoint(cadre.left(), cadre.top()), dialogue.size());
    EXPECT_TRUE(dialogue.geometry().contains(main) && ailleurs.contains(main)) << qvtest::Texte(dialogue.geometry());
    const ::testing::AssertionResult deplacee = DeplacerParGestionnaire(dialogue, coin);
    const ::testing::AssertionResult revenue = qvtest::AttendreDansEcran(dialogue);
    qvtest::Souris::Bouton(false);
    qvtest::Souris::Garer();
    ASSERT_TRUE(deplacee);
    EXPECT_TRUE(revenue);
}

#ifdef QV_AVEC_XCB
namespace {

// A panel at the screen's foot, as a desktop's bar: a window the manager
// keeps out of the others' area, which it takes from the screen's
// available area. Gone with the test, the area whole again.
class Panneau
{
public:
    Panneau()
        : connexion_(qApp->nativeInterface<QNativeInterface::QX11Application>()->connection())
        , fenetre_(xcb_generate_id(connexion_))
        , ecran_(QGuiApplication::primaryScreen()->geometry())
    {
        const xcb_window_t racine = xcb_setup_roots_iterator(xcb_get_setup(connexion_)).data->root;
        xcb_create_window(connexion_, XCB_COPY_FROM_PARENT, fenetre_, racine, 0, int16_t(ecran_.bottom()),
                          uint16_t(ecran_.width()), 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0,
                          nullptr);
        const xcb_atom_t dock = qvtest::Atome("_NET_WM_WINDOW_TYPE_DOCK");
        xcb_change_property(connexion_, XCB_PROP_MODE_REPLACE, fenetre_, qvtest::Atome("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM,
                            32, 1, &dock);
    }
    ~Panneau()
    {
        xcb_destroy_window(connexion_, fenetre_);
        xcb_flush(connexion_);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return QGuiApplication::primaryScreen()->availableGeometry() == ecran_; }, 5000));
    }
    Panneau(const Panneau&) = delete;
    Panneau& operator=(const Panneau&) = delete;

    // Shown Hauteur pixels high; the screen's available area less it.
    void Montrer(int Hauteur)
    {
        const uint32_t place[] = {uint32_t(ecran_.bottom() - Hauteur + 1), uint32_t(Hauteur)};
        xcb_configure_window(connexion_, fenetre_, XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_HEIGHT, place);
        // Left, right, top, bottom, then where each runs along its edge.
        const uint32_t reserve[12] = {0, 0, 0, uint32_t(Hauteur), 0, 0, 0, 0, 0, 0, 0, uint32_t(ecran_.width() - 1)};
        xcb_change_property(connexion_, XCB_PROP_MODE_REPLACE, fenetre_, qvtest::Atome("_NET_WM_STRUT_PARTIAL"),
                            XCB_ATOM_CARDINAL, 32, 12, reserve);
        xcb_map_window(connexion_, fenetre_);
        xcb_flush(connexion_);
    }

private:
    xcb_connection_t* connexion_;
    xcb_window_t fenetre_;
    QRect ecran_;
};

} // namespace
#endif

// The screen's available area shrinking under a window that fits it (a
// panel appears at its foot, then grows), long after the window settled:
// neither the manager nor Qt tells the window, and each time it comes back
// within the area.
TEST_F(PlacementGestionnaireSimple, UneFenetreRevientDansLEcranQuiRetrecit)
{
#ifndef QV_AVEC_XCB
    GTEST_SKIP() << "sans les en-têtes de xcb";
#else
    QWidget principale;
    QDialog dialogue(&principale);
    ASSERT_NO_FATAL_FAILURE(Montrer(principale, dialogue, {300, 200}));
    const QRect zone = dialogue.screen()->availableGeometry();
    // Its frame 5 pixels above the screen's foot.
    dialogue.move(dialogue.x(), zone.bottom() - 5 - dialogue.frameGeometry().height() + 1);
    ASSERT_TRUE(AttendreCadre(dialogue));
    ASSERT_TRUE(zone.contains(dialogue.frameGeometry())) << qvtest::Texte(dialogue.frameGeometry());
    Panneau panneau;
    for (const int hauteur : {60, 120}) {
        SCOPED_TRACE("panneau de " + std::to_string(hauteur) + " pixels");
        panneau.Montrer(hauteur);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return dialogue.screen()->availableGeometry().height() == zone.height() - hauteur; }, 5000))
            << qvtest::Texte(dialogue.screen()->availableGeometry());
        EXPECT_TRUE(qvtest::AttendreDansEcran(dialogue));
    }
#endif
}

// A window the user drags partly off the screen by its title bar, at once
// after it settled and at its next showing, stays where the user left it.
TEST_F(PlacementGestionnaireSimple, UneFenetreQueLUtilisateurTireHorsDeLEcranYReste)
{
    if (!qvtest::Souris::Disponible())
        GTEST_SKIP() << "sans l'extension de test du serveur X (libxcb-xtest0-dev, tools/setup l'installe)";
    QWidget principale;
    QDialog dialogue(&principale);
    ASSERT_NO_FATAL_FAILURE(Montrer(principale, dialogue, {300, 200}));
    const QRect zone = dialogue.screen()->availableGeometry();
    for (const int fois : {1, 2}) {
        SCOPED_TRACE("glissement " + std::to_string(fois));
        const QRect avant = dialogue.geometry();
        const QMargins cadre = dialogue.windowHandle()->frameMargins();
        // On its title, near its left end: the pointer stays on the screen.
        const QPoint prise(avant.left() - cadre.left() + 60, avant.top() - cadre.top() / 2);
        // Its frame 200 pixels past the screen's right edge, as the user leaves it.
        const QPoint decalage(zone.right() + 200 - (avant.right() + cadre.right()), 20 * fois);
        const QRect tiree = avant.translated(decalage);
        const bool suivi = qvtest::Souris::Tirer(prise, prise + decalage, [&] { return ClientServeur(dialogue).topLeft(); });
        // Qt told of the move while the pointer is still where the drag ended.
        const bool posee = suivi && QTest::qWaitFor([&] { return dialogue.geometry() == tiree; }, 5000);
        qvtest::Souris::Garer();
        ASSERT_TRUE(suivi) << "le gestionnaire n'a pas tiré la fenêtre : " << qvtest::Texte(ClientServeur(dialogue));
        ASSERT_TRUE(posee) << "tirée de " << qvtest::Texte(avant) << " vers " << qvtest::Texte(tiree) << ", à "
                           << qvtest::Texte(dialogue.geometry());
        ASSERT_TRUE(AttendreCadre(dialogue));
        EXPECT_EQ(qvtest::Texte(dialogue.geometry()), qvtest::Texte(tiree));
        EXPECT_EQ(qvtest::Texte(ClientServeur(dialogue)), qvtest::Texte(tiree));
        // Back on the screen, the second drag starts from its title bar.
        if (fois == 1) {
            dialogue.hide();
            dialogue.show();
            ASSERT_TRUE(qvtest::AttendreDansEcran(dialogue));
            ASSERT_TRUE(AttendreCadre(dialogue));
        }
    }
}

// A window the user moves or resizes partly off the screen by the window
// manager's other roads, Alt and a drag inside the window (openbox's
// bindings; the window told once the drag ends or, as other managers do,
// all along it) and the window menu's Move with the arrow keys, stays as
// he leaves it. Shown again it is the program's again: a move of the
// manager's then comes back within the screen.
TEST_F(PlacementGestionnaireSimple, UneFenetreQueLUtilisateurMetHorsDeLEcranParLeGestionnaireYReste)
{
#ifndef QV_AVEC_XTEST
    GTEST_SKIP() << "sans l'extension de test du serveur X (libxcb-xtest0-dev, tools/setup l'installe)";
#else
    if (!qvtest::Souris::Disponible())
        GTEST_SKIP() << "sans l'extension de test du serveur X (libxcb-xtest0-dev, tools/setup l'installe)";
    if (!AvecWmctrl())
        GTEST_SKIP() << "wmctrl manque (tools/setup l'installe)";
    using qvtest::Clavier;
    QWidget principale;
    QDialog dialogue(&principale);
    ASSERT_NO_FATAL_FAILURE(Montrer(principale, dialogue, {500, 300}));
    const QRect zone = dialogue.screen()->availableGeometry();
    const QMargins cadre = dialogue.windowHandle()->frameMargins();
    // How far past the screen's right edge the user leaves its frame.
    constexpr int kPasse = 150;
    const auto coinServeur = [&] { return ClientServeur(dialogue).topLeft(); };
    // How far past the screen's right edge the server has the frame.
    const auto depassement = [&] { return ClientServeur(dialogue).right() + cadre.right() - zone.right(); };
    const std::pair<const char*, std::function<bool()>> routes[] = {
        {"Alt et la fenêtre tirée",
         [&] {
             // Near its left side: the pointer stays on the screen.
             const QPoint prise(dialogue.geometry().left() + 40, dialogue.geometry().center().y());
             Clavier::Touche(qvtest::kAltGauche, true);
             const bool suivi = qvtest::Souris::Tirer(prise, prise + QPoint(kPasse - depassement(), 20), coinServeur);
             Clavier::Touche(qvtest::kAltGauche, false);
             qvtest::Souris::Garer();
             return suivi;
         }},
        // As a manager that tells the window all along the move, the
        // pointer inside it: the program leaves it where it is told it is.
        {"Alt et la fenêtre tirée, dite tout du long",
         [&] {
             const QPoint prise(dialogue.geometry().left() + 40, dialogue.geometry().center().y());
             bool laissee = false;
             Clavier::Touche(qvtest::kAltGauche, true);
             const bool suivi = qvtest::Souris::Tirer(prise, prise + QPoint(kPasse - depassement(), 20), coinServeur, 1,
                                                      [&] {
                                                          const QRect ici = ClientServeur(dialogue);
                                                          qvtest::SignalerPlace(dialogue, ici);
                                                          laissee = QTest::qWaitFor(
                                                              [&] { return dialogue.geometry() == ici; }, 5000);
                                                      });
             Clavier::Touche(qvtest::kAltGauche, false);
             qvtest::Souris::Garer();
             EXPECT_TRUE(laissee) << "ramenée pendant le déplacement, à " << qvtest::Texte(dialogue.geometry());
             return suivi;
         }},
        {"menu de la fenêtre, Déplacer et les flèches",
         [&] {
             // Its Move chosen once the menu shows (a window the manager
             // had not shown before): the manager takes the keys first.
             const QList<quint32> avant = qvtest::FenetresGestionnaire();
             QList<quint32> menu;
             Clavier::Taper(qvtest::kEspace, qvtest::kAltGauche);
             if (!QTest::qWaitFor(
                     [&] {
                         menu = qvtest::FenetresGestionnaire();
                         menu.removeIf([&](quint32 Fenetre) { return avant.contains(Fenetre); });
                         return !menu.isEmpty();
                     },
                     5000)) {
                 ADD_FAILURE() << "le menu de la fenêtre ne s'ouvre pas";
                 return false;
             }
             Clavier::Taper('m');
             if (!QTest::qWaitFor(
                     [&] {
                         const QList<quint32> ouverts = qvtest::FenetresGestionnaire();
                         return std::none_of(menu.begin(), menu.end(),
                                             [&](quint32 Fenetre) { return ouverts.contains(Fenetre); });
                     },
                     5000)) {
                 ADD_FAILURE() << "le menu de la fenêtre ne se ferme pas";
                 return false;
             }
             // A few pixels at each arrow, once the manager moves it (the
             // first may come before it does).
             for (int ratees = 0; ratees < 2 && depassement() < kPasse;) {
                 const QPoint avant = coinServeur();
                 Clavier::Taper(qvtest::kDroite);
                 const bool bougee = QTest::qWaitFor([&] { return coinServeur() != avant; }, 5000);
                 ratees = bougee ? 0 : ratees + 1;
             }
             Clavier::Taper(qvtest::kEntree);
             return depassement() >= kPasse;
         }},
        // Resized at once all along the drag, not only once it ends.
        {"Alt et la fenêtre agrandie par le bouton droit",
         [&] {
             // Its bottom right corner follows the pointer, which stays on
             // the screen.
             const QPoint prise = dialogue.geometry().center() + QPoint(40, 40);
             const auto coinBas = [&] { return ClientServeur(dialogue).bottomRight(); };
             Clavier::Touche(qvtest::kAltGauche, true);
             const bool suivi = qvtest::Souris::Tirer(prise, prise + QPoint(kPasse - depassement(), 20), coinBas, 3);
             Clavier::Touche(qvtest::kAltGauche, false);
             qvtest::Souris::Garer();
             return suivi;
         }},
    };
    for (const auto& [nom, deplacer] : routes) {
        SCOPED_TRACE(nom);
        // Active for Qt and for the manager, whose window menu is the
        // active window's.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return QApplication::activeWindow() == &dialogue &&
                       qvtest::FenetresRacine("_NET_ACTIVE_WINDOW") == QList<quint64>{dialogue.winId()};
            },
            5000));
        ASSERT_TRUE(deplacer()) << "le gestionnaire ne l'a pas déplacée : " << qvtest::Texte(ClientServeur(dialogue));
        const QRect laissee = ClientServeur(dialogue);
        // Qt told of the move: the program would answer it now.
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialogue.geometry() == laissee; }, 5000))
            << "laissée à " << qvtest::Texte(laissee) << ", à " << qvtest::Texte(dialogue.geometry());
        ASSERT_TRUE(AttendreCadre(dialogue));
        EXPECT_EQ(qvtest::Texte(dialogue.geometry()), qvtest::Texte(laissee));
        EXPECT_EQ(qvtest::Texte(ClientServeur(dialogue)), qvtest::Texte(laissee));
        dialogue.hide();
        dialogue.show();
        ASSERT_TRUE(qvtest::AttendreDansEcran(dialogue));
        ASSERT_TRUE(AttendreCadre(dialogue));
        ASSERT_TRUE(DeplacerParGestionnaire(dialogue, {zone.right() - 100, dialogue.frameGeometry().y()}));
        EXPECT_TRUE(qvtest::AttendreDansEcran(dialogue));
        ASSERT_TRUE(AttendreCadre(dialogue));
    }
#endif
}

// A dialog the program grows once shown, before its frame is drawn (a
// layout that grows with a text), is awaited at its new size: once its
// frame comes, with no frame of its kind seen yet, it is centred with it
// over its parent; grown taller than the screen, it then fits within it.
TEST_F(PlacementGestionnaireSimple, UnDialogueAgranditAvantSonCadreSePlaceASaNouvelleTaille)
{
    QWidget principale;
    principale.setGeometry(100, 80, 900, 600);
    principale.show();
    ASSERT_TRUE(AttendreCadre(principale));
    for (int essai = 0; essai < 3; ++essai) {
        SCOPED_TRACE("essai " + std::to_string(essai));
        OublierCadresVus();
        QDialog agrandi(&principale);
        agrandi.resize(300, 200);
        agrandi.show();
        agrandi.resize(420, 260);
        VerifierCentre(agrandi, ClientServeur(principale));
        QDialog haute(&principale);
        haute.resize(300, 200);
        haute.show();
        haute.resize(500, 900);
        EXPECT_TRUE(qvtest::AttendreDansEcran(haute));
    }
}

// A dialog the program moves itself once shown keeps that place (the
// photo window and the photo board place themselves).
TEST_F(PlacementGestionnaireSimple, UnDialogueQueLeProgrammePlaceGardeSaPlace)
{
    QWidget principale;
    principale.setGeometry(100, 80, 900, 600);
    principale.show();
    ASSERT_TRUE(AttendreCadre(principale));
    for (int essai = 0; essai < 3; ++essai) {
        SCOPED_TRACE("essai " + std::to_string(essai));
        QDialog apres(&principale);
        apres.resize(200, 150);
        apres.show();
        apres.move(130 + essai, 95);
        ASSERT_TRUE(AttendreCadre(apres));
        EXPECT_EQ(ClientServeur(apres).topLeft(), QPoint(130 + essai, 95));
    }
    // Kept where it opened, then grown before its frame is drawn: it
    // stays there, not centred again for its new size.
    QDialog ici(&principale);
    ici.resize(200, 150);
    ici.show();
    const QPoint place = ici.pos();
    ici.move(place);
    ici.resize(260, 190);
    ASSERT_TRUE(AttendreCadre(ici));
    EXPECT_EQ(ClientServeur(ici).topLeft(), place);
}

// The frame of a maximised window has no side nor bottom border: the
// main window maximised, shown so or maximised before its own frame was
// drawn, leaves the estimate of a dialog's frame as a dialog's.
TEST_F(PlacementGestionnaireSimple, LeCadreDUneFenetreMaximiseeNeSertPasDEstimation)
{
    QWidget principale;
    QDialog modele(&principale);
    modele.resize(300, 200);
    modele.show();
    ASSERT_TRUE(AttendreCadre(modele));
    const QMargins cadreDialogue = modele.windowHandle()->frameMargins();
    modele.hide();

    const std::pair<const char*, std::function<void()>> routes[] = {
        {"montrée maximisée", [&] { principale.showMaximized(); }},
        {"maximisée aussitôt montrée", [&] {
             principale.showNormal();
             principale.showMaximized();
         }},
    };
    // What Qt reports while the manager maximises the window lasts a
    // moment or not: each road is taken a few times.
    for (int essai = 0; essai < 6; ++essai) {
        const auto& [nom, montrer] = routes[essai % 2];
        SCOPED_TRACE(nom);
        principale.hide();
        principale.setGeometry(100, 80, 900, 600);
        montrer();
        ASSERT_TRUE(QTest::qWaitFor([&] { return principale.isMaximized(); }, 5000));
        ASSERT_TRUE(AttendreCadre(principale));
        // Fitted as it is shown, before its frame is drawn: with the
        // dialog's frame.
        QDialog haute(&principale);
        haute.resize(500, 900);
        haute.show();
        EXPECT_EQ(haute.height(), haute.screen()->availableGeometry().height() - cadreDialogue.top() -
                                      cadreDialogue.bottom());
        ASSERT_TRUE(AttendreCadre(haute));
    }
}

// Shown again with a shorter text, a reused dialog fits it as a new one
// would, and is centred again.
TEST_F(PlacementGestionnaireSimple, UnDialogueReutiliseSAjusteASonContenu)
{
    QWidget principale;
    principale.setGeometry(100, 80, 900, 600);
    principale.show();
    ASSERT_TRUE(AttendreCadre(principale));
    DialogueTexte reutilise(&principale, kLongue);
    reutilise.Dialogue.show();
    VerifierCentre(reutilise.Dialogue, ClientServeur(principale));
    reutilise.Dialogue.hide();
    reutilise.Etiquette->setText(QStringLiteral("Quitter ?"));
    DialogueTexte neuf(&principale, QStringLiteral("Quitter ?"));
    neuf.Dialogue.show();
    ASSERT_TRUE(AttendreCadre(neuf.Dialogue));
    neuf.Dialogue.hide();
    reutilise.Dialogue.show();
    VerifierCentre(reutilise.Dialogue, ClientServeur(principale));
    EXPECT_EQ(reutilise.Dialogue.size(), neuf.Dialogue.size());
}
