// Which window the user types into under a real window manager: after a
// question that closes a window, the window under it, so that its
// shortcuts answer at once, unless a window shown meanwhile or another
// program has the keys; the assessment brought to the front above the
// council, and active, by the program's own request where no manager
// raises it.
#include "../../council/fenetres/vurorertest.h"

#include "commun/fenetres/modale.h"
#include "commun/fenetres/serveurx.h"
#include "gestionnairetest.h"

#include "council/fenetres/dlgbilanindividuel.h"
#include "council/fenetres/dlgvurorer.h"
#include "council/globalesvurorer.h"
#include "platform/fenetres/boitemessageqt.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace qv;

namespace {

class ActivationGestionnaire : public qvtest::VurorerTest
{
protected:
    void SetUp() override
    {
        if (const QString raison = qvtest::SansGestionnaireFenetres(); !raison.isEmpty())
            GTEST_SKIP() << "sans gestionnaire de fenêtres : " << raison.toStdString();
        VurorerTest::SetUp();
        NiveauAcces = 2;
        OuvrirSynthese("3A");
        principale->showNormal();
        ASSERT_TRUE(qvtest::AttendreCadre(*principale));
    }

    // Active for Qt, which sends the keys there, and for the manager.
    static ::testing::AssertionResult Active(const QWidget& Fenetre)
    {
        if (QTest::qWaitFor(
                [&] {
                    return QApplication::activeWindow() == &Fenetre &&
                           qvtest::FenetresRacine("_NET_ACTIVE_WINDOW") == QList<quint64>{Fenetre.winId()};
                },
                3000))
            return ::testing::AssertionSuccess();
        const QWidget* active = QApplication::activeWindow();
        return ::testing::AssertionFailure()
               << "active : " << (active ? active->metaObject()->className() : "aucune") << ", le gestionnaire : "
               << ::testing::PrintToString(qvtest::FenetresRacine("_NET_ACTIVE_WINDOW"));
    }

    // The council shown beside the main window, as its command opens it
    // when it is not modal.
    TDlgVurorer& MontrerConseil()
    {
        if (!DlgVurorer)
            DlgVurorer = new TDlgVurorer(principale.get());
        DlgVurorer->setModal(false);
        DlgVurorer->show();
        EXPECT_TRUE(qvtest::AttendreCadre(*DlgVurorer));
        return *DlgVurorer;
    }

    // A point of Fenetre's client area, global, that Dessus leaves bare and
    // where the window itself, or a label, is under the mouse; none if the
    // window has no such point.
    static QPoint PointNu(const QWidget& Fenetre, const QWidget& Dessus)
    {
        for (int y = 10; y < Fenetre.height(); y += 10)
            for (int x = 10; x < Fenetre.width(); x += 10) {
                const QPoint global = Fenetre.mapToGlobal(QPoint(x, y));
                if (Dessus.frameGeometry().adjusted(-5, -5, 5, 5).contains(global))
                    continue;
                const QWidget* dessous = Fenetre.childAt(x, y);
                if (dessous == nullptr || qobject_cast<const QLabel*>(dessous))
                    return global;
            }
        return {};
    }
};

} // namespace

// The council's closing question answered each way that closes it: the
// main window is the active one, not the box gone with the council.
TEST_F(ActivationGestionnaire, UneQuestionQuiFermeUneFenetreRendLaMainAUneFenetreDessous)
{
    // The program's own box, which the window manager maps and unmaps.
    struct BoiteReelle
    {
        std::unique_ptr<IBoiteMessage> Precedente = InstallerBoiteMessage(std::make_unique<BoiteMessageQt>());
        ~BoiteReelle() { InstallerBoiteMessage(std::move(Precedente)); }
    } boite;
    // Answered once the box has its frame, or a few milliseconds after it
    // shows, as a key typed ahead answers it, while the manager still
    // takes it: it then names the box gone, and without the program's
    // hand no window took a key until a click.
    for (const int delai : {-1, 3, 5, 8, 12})
    for (const auto bouton : {QMessageBox::No, QMessageBox::Yes}) {
        SCOPED_TRACE((bouton == QMessageBox::No ? "Non après " : "Oui après ") + std::to_string(delai) + " ms");
        bool posee = false;
        qvtest::QuandModale<TDlgVurorer>([&](TDlgVurorer& f) {
            ASSERT_TRUE(qvtest::AttendreCadre(f));
            VurorerModifie = true;
            qvtest::QuandModale<QMessageBox>([&](QMessageBox& b) {
                posee = true;
                if (delai < 0)
                    ASSERT_TRUE(qvtest::AttendreCadre(b));
                else
                    QTest::qWait(delai);
                b.button(bouton)->click();
            });
            f.btQuitter->click();
        });
        principale->mnVurorerdeclasseClick();
        EXPECT_TRUE(posee);
        EXPECT_TRUE(Active(*principale));
    }
}

// Left behind the council by a click in it, the assessment comes back
// above it on the student chosen, and takes the keys.
TEST_F(ActivationGestionnaire, LeBilanRevientDevantLeConseil)
{
    if (!qvtest::Souris::Disponible())
        GTEST_SKIP() << "sans l'extension de test du serveur X (libxcb-xtest0-dev, tools/setup l'installe)";
    TDlgVurorer& f = MontrerConseil();
    const auto choisir = [&](int Ligne) {
        f.ListBox1->setCurrentRow(Ligne);
        f.ListBox1Click();
    };
    choisir(0);
    ASSERT_TRUE(DlgBilanIndividuel && DlgBilanIndividuel->isVisible());
    ASSERT_TRUE(qvtest::AttendreCadre(*DlgBilanIndividuel));
    for (const int ligne : {3, 5}) {
        SCOPED_TRACE(ligne);
        // The assessment moved aside, the user's click on the council
        // where it leaves it bare and nothing answers a click, which the
        // manager never refuses as it may a program's request to come to
        // the front.
        QWidget& bilan = *DlgBilanIndividuel;
        const QRect zone = bilan.screen()->availableGeometry();
        bilan.move(zone.right() - bilan.frameGeometry().width() + 1, zone.bottom() - bilan.frameGeometry().height() + 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return qvtest::ClientServeur(bilan) == bilan.geometry(); }, 5000));
        const QPoint nu = PointNu(f, bilan);
        ASSERT_FALSE(nu.isNull()) << "le bilan couvre le conseil";
        qvtest::Souris::Cliquer(nu);
        ASSERT_TRUE(Active(f));
        choisir(ligne);
        EXPECT_TRUE(Active(*DlgBilanIndividuel));
        const QList<quint64> pile = qvtest::FenetresRacine("_NET_CLIENT_LIST_STACKING");
        EXPECT_GT(pile.indexOf(DlgBilanIndividuel->winId()), pile.indexOf(f.winId()))
            << ::testing::PrintToString(pile);
        EXPECT_GE(pile.indexOf(f.winId()), 0);
    }
    DlgBilanIndividuel->close();
    f.close();
}

namespace {

// The council and its assessment on an X display no window manager
// manages, where a window the program activates takes the keys but stays
// where it is in the stack. Disabled: a copy of the executable started on
// such a display runs it (ActivationSansGestionnaire below).
class ConseilSansGestionnaire : public qvtest::VurorerTest
{
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet("QV_X_SANS_GESTIONNAIRE") ||
            QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "sans affichage X que nul gestionnaire ne gère";
        VurorerTest::SetUp();
        NiveauAcces = 2;
        OuvrirSynthese("3A");
        principale->showNormal();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(principale.get()));
    }
};
using DISABLED_ConseilSansGestionnaire = ConseilSansGestionnaire;

} // namespace

// The council brought above the assessment, the student chosen brings the
// assessment above it again and gives it the keys.
TEST_F(DISABLED_ConseilSansGestionnaire, LeBilanPasseDevantLeConseil)
{
#ifndef QV_AVEC_XCB
    GTEST_SKIP() << "sans les en-têtes de xcb";
#else
    DlgVurorer = new TDlgVurorer(principale.get());
    TDlgVurorer& f = *DlgVurorer;
    f.setModal(false);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    const auto choisir = [&](int Ligne) {
        f.ListBox1->setCurrentRow(Ligne);
        f.ListBox1Click();
    };
    choisir(0);
    ASSERT_TRUE(DlgBilanIndividuel && DlgBilanIndividuel->isVisible());
    QWidget& bilan = *DlgBilanIndividuel;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bilan));
    const auto rang = [](const QWidget& Fenetre) {
        return qvtest::EmpilementRacine().indexOf(Fenetre.winId());
    };
    for (const int ligne : {3, 5}) {
        SCOPED_TRACE(ligne);
        // The council to the front with the keys, as a manager puts it on
        // the user's click there.
        f.raise();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &f; }, 3000));
        ASSERT_GE(rang(bilan), 0);
        ASSERT_GT(rang(f), rang(bilan));
        choisir(ligne);
        // The program's requests go on the connection the stack is read
        // through: the server has done them before it answers, no wait.
        EXPECT_GT(rang(bilan), rang(f)) << ::testing::PrintToString(qvtest::EmpilementRacine())
                                        << ", le conseil " << f.winId() << ", le bilan " << bilan.winId();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &bilan; }, 3000));
    }
    bilan.close();
    f.close();
#endif
}

// Without a window manager, which raises every window it activates, only
// the program's own request brings the assessment above the council: the
// case above, run by a copy of this executable on an X display of its own
// that none manages.
TEST(ActivationSansGestionnaire, LeBilanPasseDevantLeConseil)
{
    if (const QString raison = qvtest::SansGestionnaireFenetres(); !raison.isEmpty())
        GTEST_SKIP() << "sans serveur X : " << raison.toStdString();
    const QString cas = QStringLiteral("DISABLED_ConseilSansGestionnaire.LeBilanPasseDevantLeConseil");
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert(QStringLiteral("QV_X_SANS_GESTIONNAIRE"), QStringLiteral("1"));
    QProcess copie;
    copie.setProcessEnvironment(environnement);
    copie.setProcessChannelMode(QProcess::MergedChannels);
    copie.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_color=no"),
                 QStringLiteral("--gtest_filter=") + cas});
    if (!copie.waitForFinished(60000)) {
        copie.kill();
        copie.waitForFinished();
        FAIL() << "la copie ne finit pas : " << copie.readAll().toStdString();
    }
    const std::string sortie = copie.readAll().toStdString();
    if (sortie.find("[  SKIPPED ]") != std::string::npos)
        GTEST_SKIP() << sortie;
    EXPECT_TRUE(copie.exitStatus() == QProcess::NormalExit && copie.exitCode() == 0 &&
                sortie.find("[       OK ] " + cas.toStdString()) != std::string::npos)
        << sortie;
}

// The user gone to the main window, the program closes the assessment
// behind him: the keys stay where he put them, not given to the council
// the assessment belongs to.
TEST_F(ActivationGestionnaire, UneFenetreQuiSeFermeLaisseLaMainALaFenetreActive)
{
#ifndef QV_AVEC_XTEST
    GTEST_SKIP() << "sans l'extension de test du serveur X (libxcb-xtest0-dev, tools/setup l'installe)";
#else
    if (!qvtest::Souris::Disponible())
        GTEST_SKIP() << "sans l'extension de test du serveur X (libxcb-xtest0-dev, tools/setup l'installe)";
    TDlgVurorer& f = MontrerConseil();
    f.ListBox1->setCurrentRow(0);
    f.ListBox1Click();
    ASSERT_TRUE(DlgBilanIndividuel && DlgBilanIndividuel->isVisible());
    QWidget& bilan = *DlgBilanIndividuel;
    ASSERT_TRUE(qvtest::AttendreCadre(bilan));
    // Both off the main window's left half, where the user clicks.
    for (QWidget* fenetre : {static_cast<QWidget*>(&f), &bilan}) {
        fenetre->move(principale->geometry().center().x(), fenetre->y());
        ASSERT_TRUE(QTest::qWaitFor([&] { return qvtest::ClientServeur(*fenetre) == fenetre->geometry(); }, 5000));
    }
    // On the bare ground of the main window's documents, where a click
    // only takes the window to the front.
    const QWidget* fond = principale->findChild<QMdiArea*>()->viewport();
    QPoint nu;
    for (int y = 5; y < fond->height() && nu.isNull(); y += 5)
        for (int x = 5; x < fond->width() && nu.isNull(); x += 5)
            if (const QPoint point = fond->mapTo(principale.get(), QPoint(x, y));
                principale->childAt(point) == fond && !f.frameGeometry().contains(principale->mapToGlobal(point)) &&
                !bilan.frameGeometry().contains(principale->mapToGlobal(point)))
                nu = principale->mapToGlobal(point);
    ASSERT_FALSE(nu.isNull()) << "le conseil et le bilan couvrent la fenêtre principale";
    qvtest::Souris::Cliquer(nu);
    ASSERT_TRUE(Active(*principale));
    bilan.close();
    // What the closing asks of the manager, done.
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(qvtest::AttendreGestionnaire());
    xcb_connection_t* connexion = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    xcb_get_input_focus_reply_t* focale =
        xcb_get_input_focus_reply(connexion, xcb_get_input_focus(connexion), nullptr);
    ASSERT_TRUE(focale);
    const quint64 clavier = focale->focus;
    free(focale);
    EXPECT_EQ(clavier, principale->winId()) << "le conseil : " << f.winId();
    EXPECT_TRUE(Active(*principale));
    f.close();
#endif
}

namespace {

// Windows of the test's own over a main window, nothing else of the program.
class ActivationGestionnaireSimple : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const QString raison = qvtest::SansGestionnaireFenetres(); !raison.isEmpty())
            GTEST_SKIP() << "sans gestionnaire de fenêtres : " << raison.toStdString();
        if (!qvtest::Souris::Disponible())
            GTEST_SKIP() << "sans l'extension de test du serveur X (libxcb-xtest0-dev, tools/setup l'installe)";
        principale.setGeometry(100, 80, 900, 600);
        principale.show();
        ASSERT_TRUE(qvtest::AttendreCadre(principale));
    }

    // The user's click on the bare ground of Fenetre, which only takes it
    // to the front and gives it the keys.
    static void Cliquer(const QWidget& Fenetre)
    {
        qvtest::Souris::Cliquer(Fenetre.mapToGlobal(QPoint(Fenetre.width() - 20, Fenetre.height() - 20)));
    }

    // The window the manager holds active, for a while: a window that takes
    // the keys late would show within it.
    static bool ResteActive(quint64 Fenetre)
    {
        for (int fois = 0; fois < 5; ++fois) {
            QTest::qWait(60);
            if (qvtest::FenetresRacine("_NET_ACTIVE_WINDOW") != QList<quint64>{Fenetre})
                return false;
        }
        return true;
    }

    QWidget principale;
};

#ifdef QV_AVEC_XCB
// Another program's window, mapped by a client of its own, as long as the
// object lives.
class AutreProgramme
{
public:
    AutreProgramme()
    {
        int tube[2];
        if (::pipe(tube) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(tube[0]);
            xcb_connection_t* connexion = xcb_connect(nullptr, nullptr);
            const xcb_screen_t* ecran = xcb_setup_roots_iterator(xcb_get_setup(connexion)).data;
            const xcb_window_t fenetre = xcb_generate_id(connexion);
            const uint32_t fond[] = {ecran->white_pixel};
            xcb_create_window(connexion, XCB_COPY_FROM_PARENT, fenetre, ecran->root, 1050, 150, 250, 200, 0,
                              XCB_WINDOW_CLASS_INPUT_OUTPUT, ecran->root_visual, XCB_CW_BACK_PIXEL, fond);
            xcb_map_window(connexion, fenetre);
            xcb_flush(connexion);
            [[maybe_unused]] const ssize_t ecrit = ::write(tube[1], &fenetre, sizeof fenetre);
            while (xcb_generic_event_t* evenement = xcb_wait_for_event(connexion))
                free(evenement);
            ::_exit(0);
        }
        ::close(tube[1]);
        xcb_window_t fenetre = 0;
        if (pid_ > 0 && ::read(tube[0], &fenetre, sizeof fenetre) == sizeof fenetre)
            fenetre_ = fenetre;
        ::close(tube[0]);
    }
    ~AutreProgramme()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    AutreProgramme(const AutreProgramme&) = delete;
    AutreProgramme& operator=(const AutreProgramme&) = delete;

    quint64 Fenetre() const { return fenetre_; }
    // Where the manager put it, its centre.
    QPoint Centre() const
    {
        xcb_connection_t* connexion = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
        const xcb_window_t racine = xcb_setup_roots_iterator(xcb_get_setup(connexion)).data->root;
        xcb_translate_coordinates_reply_t* coin = xcb_translate_coordinates_reply(
            connexion, xcb_translate_coordinates(connexion, xcb_window_t(fenetre_), racine, 0, 0), nullptr);
        const QPoint centre = coin ? QPoint(coin->dst_x + 125, coin->dst_y + 100) : QPoint();
        free(coin);
        return centre;
    }

private:
    pid_t pid_ = -1;
    quint64 fenetre_ = 0;
};
#endif

} // namespace

// A command that closes its window and shows the next one at once: the
// next one takes the keys, not the window under the one closed.
TEST_F(ActivationGestionnaireSimple, LaFenetreQuUneCommandeMontreEnFermantLaPrecedenteGardeLaMain)
{
    for (int essai = 0; essai < 3; ++essai) {
        SCOPED_TRACE("essai " + std::to_string(essai));
        QDialog premiere(&principale);
        premiere.resize(300, 200);
        premiere.show();
        ASSERT_TRUE(qvtest::AttendreCadre(premiere));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &premiere; }, 3000));
        QDialog suivante(&principale);
        suivante.resize(320, 220);
        premiere.close();
        suivante.show();
        ASSERT_TRUE(qvtest::AttendreCadre(suivante));
        ASSERT_TRUE(qvtest::AttendreGestionnaire());
        EXPECT_TRUE(ResteActive(suivante.winId()))
            << "le gestionnaire : " << ::testing::PrintToString(qvtest::FenetresRacine("_NET_ACTIVE_WINDOW"))
            << ", la suivante : " << suivante.winId();
        EXPECT_EQ(QApplication::activeWindow(), &suivante);
    }
}

// The user gone to another program, a window of this one closes (at the
// end of a work, on a timer): the keys stay with the other program.
TEST_F(ActivationGestionnaireSimple, UneFenetreQuiSeFermeQuandLUtilisateurEstAilleursNeLeRappellePas)
{
#ifndef QV_AVEC_XCB
    GTEST_SKIP() << "sans les en-têtes de xcb";
#else
    const AutreProgramme autre;
    ASSERT_NE(autre.Fenetre(), 0u);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return qvtest::FenetresRacine("_NET_CLIENT_LIST").contains(autre.Fenetre()); }, 5000));
    // The manager done with it (it gives it the keys) before the user's
    // click, and the click's keys held by the manager as by Qt: else the
    // dialog may map while the manager still holds the other program
    // active, and it refuses the keys to a window of a program the user
    // is not working in.
    ASSERT_TRUE(qvtest::AttendreGestionnaire());
    for (int essai = 0; essai < 3; ++essai) {
        SCOPED_TRACE("essai " + std::to_string(essai));
        Cliquer(principale);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return QApplication::activeWindow() == &principale &&
                       qvtest::FenetresRacine("_NET_ACTIVE_WINDOW") == QList<quint64>{principale.winId()};
            },
            3000));
        QDialog dialogue(&principale);
        dialogue.resize(300, 200);
        dialogue.show();
        ASSERT_TRUE(qvtest::AttendreCadre(dialogue));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialogue; }, 3000));
        qvtest::Souris::Cliquer(autre.Centre());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return qvtest::FenetresRacine("_NET_ACTIVE_WINDOW") == QList<quint64>{autre.Fenetre()} &&
                       QGuiApplication::applicationState() != Qt::ApplicationActive;
            },
            3000));
        dialogue.close();
        ASSERT_TRUE(qvtest::AttendreGestionnaire());
        EXPECT_TRUE(ResteActive(autre.Fenetre()))
            << "le gestionnaire : " << ::testing::PrintToString(qvtest::FenetresRacine("_NET_ACTIVE_WINDOW"));
        EXPECT_EQ(QApplication::activeWindow(), nullptr);
    }
#endif
}
