// The seating plan window on the demonstration set: the plan of the
// students editor's class or grouping, dragging on the image, the save
// question, a plan open elsewhere, and the print.
#include "commun/affichage.h"
#include "commun/attentes.h"
#include "commun/commeunautre.h"
#include "commun/disquedefaillant.h"
#include "commun/dossiertest.h"
#include "commun/octets.h"
#include "shell/fenetres/principaledemotest.h"

#include "base/fichiereleves.h"
#include "base/planclasse.h"
#include "base/reglesbase.h"
#include "platform/erreursysteme.h"
#include "platform/fichiertexte.h"
#include "platform/marqueutilisation.h"
#include "printing/fenetres/dlgimprimertout.h"
#include "printing/pageimpression.h"
#include "printing/fenetres/choiximprimante.h"
#include "printing/travailpdf.h"
#include "shell/fenetres/dlgplan.h"
#include "tables/fenetres/grillestring.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <functional>

using namespace qv;
using qvtest::Garder;

namespace {

class DlgPlanTest : public qvtest::PrincipaleDemoTest
{
protected:
    void SetUp() override
    {
        PrincipaleDemoTest::SetUp();
        idClasse = GetIdClasseParCode(QStringLiteral("3A"));
        CheminPlan(idClasse, true, chemin);
    }
    void TearDown() override
    {
        delete DlgPlan.data();
        delete DlgImprimerTout.data();
        PrincipaleDemoTest::TearDown();
    }

    TDlgPlan& Ouvrir(const QString& Filtre = QString(), const QString& Classe = QStringLiteral("3A"))
    {
        if (!DlgPlan)
            DlgPlan = new TDlgPlan(principale.get());
        DlgPlan->DefinirSource(Filtre, Classe);
        DlgPlan->show();
        return *DlgPlan;
    }
    // The image point at the centre of table k.
    static QPoint Centre(int k)
    {
        const auto& t = PlanClasse.Elements[static_cast<std::size_t>(k)];
        return QPoint(t[MotX] + LargeurTable / 2, t[MotY] + ProfondeurTable / 2);
    }
    static int EleveTable(int k) { return PlanClasse.Elements[static_cast<std::size_t>(k)][MotEleve]; }

    int idClasse = 0;
    QString chemin;
    Garder<TTravailImpression*> imprimante_{Imprimante};
    Garder<bool> annulee_{ImpressionAnnulee};
};

TEST_F(DlgPlanTest, LePlanInitialDeLaClasseEtLaQuestionAvantDeFermer)
{
    TDlgPlan& f = Ouvrir();
    EXPECT_EQ(ContexteAide, 316);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Plan de la classe ") + GetNomClasseParCode(QStringLiteral("3A")));
    EXPECT_EQ(IdPlan, idClasse);
    ASSERT_EQ(NombreTables, CompterElevesClasse(idClasse));
    ASSERT_GE(NombreTables, 2);
    EXPECT_EQ(f.ImagePlan.size(), f.Plan->size());
    if (qEnvironmentVariableIsSet("QV_GARDER_APERCU"))
        f.grab().save(qEnvironmentVariable("QV_GARDER_APERCU") + QStringLiteral("-dlgplan.png"));

    // A student dragged onto another table: the two change places.
    const int a = EleveTable(1), b = EleveTable(2);
    // The press is read 7 pixels higher than it lands.
    QTest::mousePress(f.Plan, Qt::LeftButton, {}, Centre(1) + QPoint(0, 7));
    QTest::mouseRelease(f.Plan, Qt::LeftButton, {}, Centre(2));
    EXPECT_EQ(EleveTable(1), b);
    EXPECT_EQ(EleveTable(2), a);
    EXPECT_TRUE(PlanClasse.Modifie);

    // Cancel keeps the window, Yes saves it whole and closes.
    messages->AjouterReponse(ReponseMessage::Annuler);
    f.SpeedButton1->click();
    EXPECT_TRUE(f.isVisible());
    messages->AjouterReponse(ReponseMessage::Oui);
    f.SpeedButton1->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(messages->Textes(), QStringList(2, QStringLiteral("Voulez-vous enregistrer le plan de classe avant de fermer ? ")));
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    const QByteArray octets = fichier.readAll();
    ASSERT_EQ(octets.size(), 16 * (NombreTables + 1));

    // Opened again, the plan comes from its file.
    const int tables = NombreTables;
    ViderPlan();
    Ouvrir();
    EXPECT_EQ(NombreTables, tables);
    EXPECT_EQ(EleveTable(1), b);
    f.close();
}

// Every command that changes what the plan file keeps (the seating, the
// tables, their sizes, a place) marks the plan, so "Fermer" right after it
// asks; opening and saving do not.
TEST_F(DlgPlanTest, ChaqueCommandeQuiChangeLePlanFaitPoserLaQuestion)
{
    struct Cas
    {
        const char* Nom;
        std::function<void(TDlgPlan&)> Commande;
        bool Question;
        // What the plan needs before, saved.
        std::function<void(TDlgPlan&)> Preparer = {};
    };
    const auto tirer = [this](TDlgPlan& f, QPoint De, QPoint A) {
        QTest::mousePress(f.Plan, Qt::LeftButton, {}, De + QPoint(0, 7));
        QTest::mouseRelease(f.Plan, Qt::LeftButton, {}, A);
    };
    const auto coin = [](int k) {
        const auto& e = PlanClasse.Elements[static_cast<std::size_t>(k)];
        return QPoint(e[MotX] + 1, e[MotY] + 1);
    };
    const Cas cas[] = {
        {"rien", [](TDlgPlan&) {}, false},
        {"Mélanger les élèves", [](TDlgPlan& f) { f.sbtnMelanger->click(); }, true},
        {"Ajouter une table", [](TDlgPlan& f) { f.sbtnAjouterUneTable->click(); }, true},
        {"Enlever une table", [](TDlgPlan& f) { f.sbtnSupprTable->click(); }, true,
         [](TDlgPlan& f) { f.sbtnAjouterUneTable->click(); }},
        {"Elargir les tables", [](TDlgPlan& f) { f.sbtnPlusLarge->click(); }, true},
        {"Rétrécir les tables", [](TDlgPlan& f) { f.sbtnMoinsLarge->click(); }, true},
        {"Augmenter la profondeur des tables", [](TDlgPlan& f) { f.sbtnPlusHaut->click(); }, true},
        {"Diminuer la profondeur des tables", [](TDlgPlan& f) { f.sbtnMoinsHaut->click(); }, true},
        {"une table tirée par son coin", [&](TDlgPlan& f) { tirer(f, coin(1), coin(1) + QPoint(40, -30)); }, true},
        {"le bureau tiré par son coin", [&](TDlgPlan& f) { tirer(f, coin(0), coin(0) + QPoint(-40, -30)); }, true},
        {"un élève changé de table", [&](TDlgPlan& f) { tirer(f, Centre(1), Centre(2)); }, true},
        {"Mélanger puis Enregistrer", [](TDlgPlan& f) {
             f.sbtnMelanger->click();
             f.sbtnEnregistrer->click();
         }, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        QFile::remove(chemin);
        messages->Vider();
        TDlgPlan& f = Ouvrir();
        ASSERT_TRUE(f.isVisible());
        ASSERT_GE(NombreTables, 2);
        if (c.Preparer) {
            c.Preparer(f);
            f.sbtnEnregistrer->click();
            ASSERT_FALSE(PlanClasse.Modifie);
        }
        const QByteArray plan = OctetsPlan();
        c.Commande(f);
        if (c.Question) {
            EXPECT_NE(OctetsPlan(), plan) << "la commande ne change rien";
        }
        messages->AjouterReponse(ReponseMessage::Non);
        f.SpeedButton1->click();
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(messages->Textes(),
                  c.Question ? QStringList{QStringLiteral("Voulez-vous enregistrer le plan de classe avant de fermer ? ")}
                             : QStringList{});
        messages->Vider();
    }
}

// The window takes the room its screen leaves it and the image what the
// bars leave of the window: a class's first plan shows whole, its desk and
// its tables within the scroll box, without scrolling. When the window is
// given another size (the window manager fitting it with its real frame,
// a smaller screen, the user), a first plan nobody changed is laid out
// again on it and still shows whole; a changed one keeps its places.
TEST_F(DlgPlanTest, LePremierPlanSeVoitEntierDansLaFenetreDonnee)
{
    TDlgPlan& f = Ouvrir();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.screen()->availableGeometry().contains(f.frameGeometry()));
    const auto verifier = [&](const char* Quoi) {
        SCOPED_TRACE(Quoi);
        QCoreApplication::processEvents();
        EXPECT_FALSE(f.scPlan->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(f.scPlan->verticalScrollBar()->isVisible());
        EXPECT_EQ(f.Plan->size(), f.scPlan->viewport()->size());
        const QRect vue = f.scPlan->viewport()->rect();
        for (int k = 0; k <= NombreTables; ++k) {
            const auto& e = PlanClasse.Elements[static_cast<std::size_t>(k)];
            const QSize taille = k == 0 ? QSize(kLargeurBureau, kProfondeurBureau) : QSize(LargeurTable, ProfondeurTable);
            const QRect vu(f.Plan->mapTo(f.scPlan->viewport(), QPoint(e[MotX], e[MotY])), taille);
            EXPECT_TRUE(vue.contains(vu)) << "élément " << k << " : " << vu.bottom() << " / " << vue.bottom();
        }
    };
    verifier("ouvert");
    const QSize ouvert = f.size();
    // As a manager gives it: a frame 12 pixels wider and 30 higher than
    // guessed, the screen of 1366 x 600, the main window's 910 x 512.
    for (const QSize& taille : {ouvert - QSize(12, 30), QSize(1356, 540), QSize(900, 470), ouvert}) {
        f.resize(taille);
        verifier(qPrintable(QStringLiteral("%1 x %2").arg(taille.width()).arg(taille.height())));
    }

    // Moved by the user, the desk stays where it was put, whatever size
    // the window is given next; the image reaches it.
    auto& bureau = PlanClasse.Elements[0];
    QTest::mousePress(f.Plan, Qt::LeftButton, {}, QPoint(bureau[MotX] + 1, bureau[MotY] + 8));
    QTest::mouseRelease(f.Plan, Qt::LeftButton, {}, QPoint(bureau[MotX] - 100, bureau[MotY]));
    const auto places = PlanClasse.Elements;
    f.resize(900, 470);
    QCoreApplication::processEvents();
    EXPECT_EQ(PlanClasse.Elements, places);
    EXPECT_GE(f.Plan->height(), bureau[MotY] + kProfondeurBureau);
    messages->AjouterReponse(ReponseMessage::Non);
    f.close();
}

// Over a main window left small, the plan opens on the whole room its
// screen leaves it, and the first plan spreads over that room: the desk at
// its foot, below where the main window ends.
TEST_F(DlgPlanTest, LePlanPrendLaPlaceDeLEcranQuelleQueSoitLaFenetrePrincipale)
{
    principale->resize(640, 400);
    QCoreApplication::processEvents();
    TDlgPlan& f = Ouvrir();
    QCoreApplication::processEvents();
    const QRect zone = f.screen()->availableGeometry();
    ASSERT_GT(zone.height(), principale->height() + 100);
    const QRect cadre = f.frameGeometry();
    EXPECT_EQ((std::array{cadre.x(), cadre.y(), cadre.width(), cadre.height()}),
              (std::array{zone.x(), zone.y(), zone.width(), zone.height()}));
    EXPECT_EQ(f.Plan->size(), f.scPlan->viewport()->size());
    const auto& bureau = PlanClasse.Elements[0];
    EXPECT_EQ(bureau[MotY], f.Plan->height() - 80);
    EXPECT_GT(f.Plan->mapTo(&f, QPoint(0, bureau[MotY] + kProfondeurBureau)).y(), principale->height());
    f.close();
}

// A plan saved on a wider screen than this one, out to 3000 x 1500: read,
// shown and saved with its places; the image grows to it and the scroll
// box reaches its far corner. The next plan, in the same window, starts
// again from the screen's image.
TEST_F(DlgPlanTest, UnPlanDUnEcranPlusLargeGardeSesPlaces)
{
    const QSize ecran = QGuiApplication::primaryScreen()->size();
    ASSERT_LT(ecran.width(), 3000);
    ASSERT_LT(ecran.height(), 1500);
    QList<int32_t> eleves;
    for (const auto& e : ListeEleves)
        if (e->ClasseId == idClasse)
            eleves.append(e->Id);
    ASSERT_GE(eleves.size(), 4);
    qvtest::Octets plan;
    plan.i32(61).i32(141).i32(1500).i32(1300);
    const QPoint places[] = {{0, 0}, {2859, 100}, {1200, 1439}, {2859, 1439}};
    for (int k = 0; k < 4; ++k)
        plan.i32(eleves[k]).i32(0).i32(places[k].x()).i32(places[k].y());
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write(plan);
    fichier.close();

    TDlgPlan& f = Ouvrir();
    QCoreApplication::processEvents();
    ASSERT_EQ(NombreTables, 4);
    EXPECT_EQ(PlanClasse.Elements[4], (std::array<int32_t, 4>{eleves[3], 0, 2859, 1439}));
    EXPECT_EQ(f.ImagePlan.size(), QSize(3000, 1500));
    EXPECT_EQ(f.Plan->size(), QSize(3000, 1500));
    f.scPlan->horizontalScrollBar()->setValue(f.scPlan->horizontalScrollBar()->maximum());
    f.scPlan->verticalScrollBar()->setValue(f.scPlan->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    const QRect loin = QRect(2859, 1439, 141, 61).translated(f.Plan->pos());
    EXPECT_TRUE(f.scPlan->viewport()->rect().contains(loin))
        << loin.x() << "," << loin.y() << " " << f.scPlan->viewport()->width() << "x" << f.scPlan->viewport()->height();
    if (qEnvironmentVariableIsSet("QV_GARDER_APERCU"))
        f.grab().save(qEnvironmentVariable("QV_GARDER_APERCU") + QStringLiteral("-dlgplanetendu.png"));
    f.sbtnEnregistrer->click();
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    EXPECT_EQ(fichier.readAll(), plan.donnees());
    fichier.close();
    // A table moved within the grown image stays where it is dropped.
    QTest::mousePress(f.Plan, Qt::LeftButton, {}, QPoint(2861, 100 + 7 + 2));
    QTest::mouseRelease(f.Plan, Qt::LeftButton, {}, QPoint(2700, 1400));
    EXPECT_EQ(PlanClasse.Elements[2], (std::array<int32_t, 4>{eleves[1], 0, 2700, 1400}));
    messages->AjouterReponse(ReponseMessage::Non);
    f.close();

    // A class without a plan file: the first layout on the screen's image.
    Ouvrir(QString(), QStringLiteral("6A"));
    QCoreApplication::processEvents();
    EXPECT_EQ(f.ImagePlan.size(), f.scPlan->viewport()->size());
    EXPECT_EQ(PlanClasse.Elements[0][MotX], f.ImagePlan.width() / 2 - kLargeurBureau / 2);
    f.close();
}

TEST_F(DlgPlanTest, UnPlanOuvertAilleursSeDebloqueOuSeFerme)
{
    ViderPlan();
    NombreTables = 1;
    PlanClasse.Elements[0] = {0, 0, 300, 300};
    PlanClasse.Elements[1] = {0, 0, 150, 150};
    LargeurTable = ProfondeurTable = 50;
    ASSERT_TRUE(EnregistrerPlan(chemin));
    ASSERT_TRUE(PoserMarqueUtilisation(chemin));

    messages->AjouterReponse(ReponseMessage::Ok);
    messages->AjouterReponse(ReponseMessage::Annuler);
    TDlgPlan& f = Ouvrir();
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.isVisible());
    ASSERT_EQ(messages->Messages().size(), 2);
    EXPECT_EQ(messages->Messages()[0].type, TypeMessage::Erreur);
    EXPECT_EQ(messages->Textes()[0], QStringLiteral("Le fichier du plan de classe est ouvert sur un autre poste. "));
    EXPECT_EQ(messages->Messages()[1].boutons, BoutonsMessage::OkAnnuler);
    EXPECT_TRUE(EstMarqueUtilisation(chemin));

    messages->Vider();
    messages->AjouterReponse(ReponseMessage::Ok);
    messages->AjouterReponse(ReponseMessage::Ok);
    Ouvrir();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(EstMarqueUtilisation(chemin));
    EXPECT_EQ(NombreTables, 1);
    EXPECT_EQ(LargeurTable, 50);
    f.close();
}

// A plan file that is there but cannot be read (another user's private
// file, a folder in its place) is said with its path and the system's
// reason; the window does not open on an empty plan, and nothing it showed
// replaces the file, though the user may write in the folder.
TEST_F(DlgPlanTest, UnPlanIllisibleEstDitEtJamaisRemplace)
{
    qvtest::Octets plan;
    plan.i32(61).i32(141).i32(500).i32(600);
    for (int k = 1; k <= 24; ++k)
        plan.i32(0).i32(0).i32(10 * k).i32(20);
    ASSERT_EQ(plan.donnees().size(), 400);
    QString raison;
    if (!qvtest::PreparerFichierIllisible(dossier.chemin(), chemin, plan.donnees(), raison))
        GTEST_SKIP() << raison.toStdString();

    struct Cas
    {
        const char* nom;
        bool dossier;
        QString raison;
    };
    const Cas cas[] = {
        {"le fichier privé d'un autre", false, kAccesRefuse},
        {"un dossier à sa place", true, kPasFichierOrdinaire},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        if (c.dossier) {
            ASSERT_TRUE(QFile::remove(chemin));
            ASSERT_TRUE(QDir().mkpath(chemin));
        }
        const auto avant = qvtest::FichiersSousDossier(dossier.chemin());
        messages->Vider();
        {
            qvtest::CommeUnAutre autre;
            TDlgPlan& f = Ouvrir();
            QCoreApplication::processEvents();
            EXPECT_FALSE(f.isVisible());
            f.sbtnEnregistrer->click();
            f.close();
        }
        EXPECT_EQ(messages->Textes().join(u'|').toStdString(),
                  (QStringLiteral("Erreur à la lecture du fichier du plan de classe (") + chemin
                   + QStringLiteral(")  : ") + c.raison)
                      .toStdString());
        EXPECT_EQ(qvtest::FichiersSousDossier(dossier.chemin()), avant);
        EXPECT_EQ(QFileInfo(chemin).isDir(), c.dossier);
        if (!c.dossier) {
            EXPECT_EQ(qvtest::LireFichierIllisible(chemin), plan.donnees());
        }
    }

    // The same window opens on a plan it can read, and saves it.
    messages->Vider();
    TDlgPlan& f = Ouvrir(QString(), QStringLiteral("6A"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.sbtnEnregistrer->isEnabled());
    f.close();
    EXPECT_TRUE(messages->Messages().isEmpty());
}

TEST_F(DlgPlanTest, UnPlanQuiNePeutEtreEnregistreResteAEnregistrer)
{
    // The disk takes nothing: "Enregistrer" says so and writes nothing; Yes
    // on closing fails the same way and keeps the window on the plan.
    TDlgPlan& f = Ouvrir();
    const int a = EleveTable(1), b = EleveTable(2);
    QTest::mousePress(f.Plan, Qt::LeftButton, {}, Centre(1) + QPoint(0, 7));
    QTest::mouseRelease(f.Plan, Qt::LeftButton, {}, Centre(2));
    ASSERT_TRUE(PlanClasse.Modifie);
    const auto fichiers = qvtest::FichiersSousDossier(dossier.chemin());
    {
        qvtest::EcritureRefusee disque([](const QString&, unsigned long) { return true; }, ENOSPC);
        messages->Vider();
        f.sbtnEnregistrer->click();
        ASSERT_EQ(messages->Textes().size(), 1) << messages->Textes().join(u'|').toStdString();
        EXPECT_TRUE(PlanClasse.Modifie);
        messages->AjouterReponse(ReponseMessage::Oui);
        f.SpeedButton1->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(PlanClasse.Modifie);
    }
    EXPECT_EQ(messages->Textes().size(), 3) << messages->Textes().join(u'|').toStdString();
    EXPECT_EQ(qvtest::FichiersSousDossier(dossier.chemin()), fichiers);
    EXPECT_EQ(EleveTable(1), b);
    EXPECT_EQ(EleveTable(2), a);
    messages->AjouterReponse(ReponseMessage::Non);
    f.SpeedButton1->click();
    EXPECT_FALSE(f.isVisible());
}

TEST_F(DlgPlanTest, LaCommandePrendLeRegroupementDuFiltreSinonLaClasse)
{
    ASSERT_FALSE(ListeRgpments.empty());
    const QString groupe = ListeRgpments.front()->Nom;
    auto* editeur = new QWidget;
    editeur->setObjectName(QStringLiteral("fmElevesRegr"));
    auto* filtre = new QLineEdit(groupe, editeur);
    filtre->setObjectName(QStringLiteral("edFiltreRgr"));
    auto* liste = new TGrilleString(editeur);
    liste->setObjectName(QStringLiteral("sgrListEleves"));
    liste->SetColCount(4);
    liste->SetRowCount(2);
    liste->SetCells(3, 1, QStringLiteral("3A"));
    liste->SetRow(1);
    principale->ZoneMdi()->addSubWindow(editeur)->show();

    QString titre;
    const auto fermer = [&] {
        qvtest::PlusTard([&] {
            titre = DlgPlan->windowTitle();
            DlgPlan->close();
        });
    };
    fermer();
    principale->findChild<QAction*>(QStringLiteral("mnPlanClasse"))->setEnabled(true); // the editor is a stand-in
    principale->findChild<QAction*>(QStringLiteral("mnPlanClasse"))->trigger();
    EXPECT_EQ(titre, QStringLiteral("Plan de la classe ") + groupe);
    EXPECT_FALSE(PlanClasse.PlanDeClasse);
    EXPECT_EQ(NombreTables, CompterElevesRegroupement(ListeRgpments.front()->Id));

    filtre->clear();
    fermer();
    principale->findChild<QAction*>(QStringLiteral("mnPlanClasse"))->setEnabled(true); // the editor is a stand-in
    principale->findChild<QAction*>(QStringLiteral("mnPlanClasse"))->trigger();
    EXPECT_EQ(titre, QStringLiteral("Plan de la classe ") + GetNomClasseParCode(QStringLiteral("3A")));
    EXPECT_TRUE(PlanClasse.PlanDeClasse);
}

TEST_F(DlgPlanTest, LImpressionPorteLeTitreDuTravail)
{
    TDlgPlan& f = Ouvrir();
    const QString pdf = dossier.fichier(QStringLiteral("plan.pdf"));
    TTravailPdf travail(pdf);
    Imprimante = &travail;
    // A main window narrower than the plan image still gets the whole plan
    // on the sheet.
    principale->resize(400, 300);
    EXPECT_LE(f.ConvertirXPlan(f.ImagePlan.width()), travail.Geometrie().LargeurPixels);
    EXPECT_LE(f.ConvertirYPlan(f.ImagePlan.height()), travail.Geometrie().HauteurPixels);
    f.sbtnImprimer->click();
    ASSERT_TRUE(DlgImprimerTout);
    EXPECT_EQ(DlgImprimerTout->Label1->text(), QStringLiteral("Impression du plan en cours..."));
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("QV - Plan de ") + TitrePlan));
    if (qEnvironmentVariableIsSet("QV_GARDER_APERCU"))
        QFile::copy(pdf, qEnvironmentVariable("QV_GARDER_APERCU") + QStringLiteral("-plan3A.pdf"));
    f.close();
}

TEST_F(DlgPlanTest, SansTravailEnCoursLePlanVaALImprimanteChoisie)
{
    // No job current and "Fichier PDF" chosen: the plan prints into the
    // file named after the window, and no job is left behind.
    qvtest::Garder<QString> impose(FichierPdfImpose);
    TDlgPlan& f = Ouvrir();
    Imprimante = nullptr;
    const QString choix = ImprimanteChoisie();
    ChoisirImprimante(kImprimantePdf);
    FichierPdfImpose = dossier.fichier(QStringLiteral("choisi.pdf"));
    const bool imprime = f.ImprimerPlan();
    ChoisirImprimante(choix);
    EXPECT_TRUE(imprime);
    EXPECT_EQ(Imprimante, nullptr);
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {FichierPdfImpose});
    p.waitForFinished(30000);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("QV - Plan de ") + TitrePlan));
    f.close();
}

} // namespace
