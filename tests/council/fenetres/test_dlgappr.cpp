// The bank window over the bank of the open table's folder: three comments
// chosen come joined in list order, a deletion asks and writes the bank;
// and the main window's comment command opens the window of the table's
// kind.
#include "vurorertest.h"

#include "commun/affichage.h"
#include "commun/octets.h"

#include "council/fenetres/dlgappr.h"
#include "council/fenetres/dlgappreciations.h"
#include "council/fenetres/fmapprbull.h"
#include "platform/cp1252.h"
#include "platform/erreursysteme.h"
#include "platform/marqueutilisation.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace qv;

namespace {

class DlgApprTest : public qvtest::VurorerTest
{
protected:
    void SetUp() override
    {
        VurorerTest::SetUp();
        NiveauAcces = 2;
        OuvrirSynthese("3A");
        dossier.ecrire(QStringLiteral("demo/Synth/Doss1/Appr.txt"),
                       qvtest::Cp("Zèle1~\r\nAssiduité1~\r\nMotivé1~\r\nCalme2~\r\n"));
    }
};

} // namespace

TEST_F(DlgApprTest, TroisChoixSeJoignentDansLOrdreDeLaListeEtUneSuppressionEcritLaBanque)
{
    TdlgAppr f(principale.get());
    f.ChargerBanque(true);
    f.ChoisirOnglet(0);
    ASSERT_EQ(f.ListeAppr1->count(), 3);
    EXPECT_EQ(f.ListeAppr1->item(0)->text(), "Assiduité");
    for (int i : {2, 0, 1})
        f.ListeAppr1->item(i)->setSelected(true);
    f.setModal(false);
    f.show();
    f.Button1->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.Edit1->text(), "Assiduité Motivé Zèle");

    f.show();
    f.ChoisirOnglet(1);
    EXPECT_TRUE(f.ListeAppr2->isVisible());
    EXPECT_FALSE(f.ListeAppr1->isVisible());
    f.ListeAppr2->item(0)->setSelected(true);
    messages->AjouterReponse(ReponseMessage::Non);
    f.btnSupprimer->click();
    EXPECT_EQ(f.ListeAppr2->count(), 1);
    f.btnSupprimer->click();
    EXPECT_EQ(messages->Textes(), (QStringList{"Etes-vous sûr de vouloir supprimer cette appréciation ?",
                                               "Etes-vous sûr de vouloir supprimer cette appréciation ?"}));
    EXPECT_EQ(f.ListeAppr2->count(), 0);
    EXPECT_EQ(Lire("Synth/Doss1/Appr.txt"), qvtest::Cp("Assiduité1~\r\nMotivé1~\r\nZèle1~\r\n"));
    f.Button2->click();
    EXPECT_EQ(f.result(), QDialog::Rejected);
}

TEST_F(DlgApprTest, UneSuppressionQueLaBanqueRefuseEstSignaleeEtLaListeRedevientCelleDuDisque)
{
    // Another workstation marks the bank in use while the window shows it.
    TdlgAppr f(principale.get());
    f.ChargerBanque(true);
    f.ChoisirOnglet(0);
    const QString banque = CheminBase + "Synth/Doss1/Appr.txt";
    const QByteArray avant = Lire("Synth/Doss1/Appr.txt");
    ASSERT_TRUE(PoserMarqueUtilisation(banque));
    f.ListeAppr1->item(0)->setSelected(true);
    f.btnSupprimer->click();
    OterMarqueUtilisation(banque);
    EXPECT_EQ(messages->Textes(), (QStringList{"Etes-vous sûr de vouloir supprimer cette appréciation ?",
                                               "Erreur d'accès à la banque d'appréciations (Appr.txt)  : "
                                                   + kFichierLectureSeule}));
    EXPECT_EQ(Lire("Synth/Doss1/Appr.txt"), avant);
    EXPECT_EQ(qvtest::Textes(f.ListeAppr1), (QStringList{"Assiduité", "Motivé", "Zèle"}));
    EXPECT_EQ(f.Banque.Listes[0].size(), 3);
}

TEST_F(DlgApprTest, UnAjoutQueLaBanqueRefuseEstSignaleEtLaBanqueResteCommeElleEtait)
{
    // The bank marked in use: adding one comment, or a period's, says so
    // and writes nothing.
    const QString banque = CheminBase + "Synth/Doss1/Appr.txt";
    const QByteArray avant = Lire("Synth/Doss1/Appr.txt");
    ASSERT_TRUE(PoserMarqueUtilisation(banque));
    ASSERT_TRUE(EstMarqueUtilisation(banque));
    const QString refus = "Erreur d'accès à la banque d'appréciations (Appr.txt)  : " + kFichierLectureSeule;
    const std::function<void()> ajouts[] = {
        [&] { AjouterDansBanque(principale.get(), true, 0, QStringLiteral("Travailleur")); },
        [&] { EnregistrerPeriodeDansBanque(principale.get(), true, [] {}, 0, true); },
    };
    for (const auto& ajout : ajouts) {
        messages->Vider();
        ajout();
        EXPECT_EQ(messages->Textes(), QStringList{refus});
        EXPECT_EQ(Lire("Synth/Doss1/Appr.txt"), avant);
    }
    OterMarqueUtilisation(banque);
}

TEST_F(DlgApprTest, LaCommandeDAppreciationOuvreLaFenetreDuGenreDeTableau)
{
    bool bulletin = false;
    qvtest::QuandModale<TfmApprBull>([&](TfmApprBull& f) {
        bulletin = true;
        f.btnAnnuler->click();
    });
    principale->Action(QStringLiteral("tbAppreciations"))->trigger();
    EXPECT_TRUE(bulletin);
    principale->mnFermerTabSynthClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(fmApprBull);

    ChoisirTableauProfesseur("3A Allemand LV2");
    principale->mnOuvrirTabSynthClick();
    ASSERT_TRUE(fmTableau);
    bool professeur = false;
    qvtest::QuandModale<TdlgAppreciations>([&](TdlgAppreciations& f) {
        professeur = true;
        f.btnOKClick();
    });
    principale->mnAppreciationClick();
    EXPECT_TRUE(professeur);
}

// A list holding an entry wider than itself: a click near the list's side
// edge, where a mouse always moves a little, does not drag the list
// sideways; choosing an entry, by a click or by the keys, brings its text
// into view, and leaves a long entry where the user scrolled to read it.
TEST_F(DlgApprTest, UneEntreeChoisieResteLisibleAcoteDUneEntreeLongue)
{
    const QString longue = QStringLiteral("Élève sérieux et appliqué, qui participe volontiers à l'oral, rend un "
                                          "travail soigné et régulier, progresse dans toutes les matières et aide "
                                          "ses camarades");
    dossier.ecrire(QStringLiteral("demo/Synth/Doss1/Appr.txt"),
                   VersCp1252(QStringLiteral("Calme1~\r\n") + longue + QStringLiteral("1~\r\nZèle1~\r\n")));
    TdlgAppr f(principale.get());
    f.ChargerBanque(true);
    f.ChoisirOnglet(0);
    f.setModal(false);
    f.show();
    QListWidget* liste = f.ListeAppr1;
    ASSERT_EQ(qvtest::Textes(liste), (QStringList{"Calme", longue, "Zèle"}));
    QScrollBar* barre = liste->horizontalScrollBar();
    ASSERT_GT(barre->maximum(), 0);
    const auto point = [&](int Ligne, int X) {
        return QPoint(X, liste->visualItemRect(liste->item(Ligne)).center().y());
    };
    // The list scrolls to a clicked entry once a double click is no longer possible.
    const auto attendreClic = [] { QTest::qWait(QApplication::doubleClickInterval() + 200); };

    // Pressed near the side edge with the small move of a real mouse, held,
    // then let go: from the beginning, and from the end of the long entry.
    for (const bool finLue : {false, true}) {
        SCOPED_TRACE(finLue ? "fin lue" : "debut");
        barre->setValue(finLue ? barre->maximum() : 0);
        const QPoint bord = point(finLue ? 0 : 2, liste->viewport()->width() - 5);
        QTest::mousePress(liste->viewport(), Qt::LeftButton, {}, bord);
        QTest::mouseMove(liste->viewport(), bord + QPoint(1, 0));
        QTest::qWait(finLue ? QApplication::doubleClickInterval() + 200 : 300);
        if (!finLue) {
            EXPECT_EQ(barre->value(), 0);
        }
        QTest::mouseRelease(liste->viewport(), Qt::LeftButton, {}, bord + QPoint(1, 0));
        attendreClic();
        EXPECT_EQ(liste->currentRow(), finLue ? 0 : 2);
        EXPECT_EQ(barre->value(), 0);
    }

    // Read to its end, the long entry stays where it is read once chosen;
    // a short one then chosen shows.
    for (const bool clavier : {false, true}) {
        SCOPED_TRACE(clavier ? "clavier" : "souris");
        barre->setValue(barre->maximum());
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, point(1, 5));
        attendreClic();
        EXPECT_EQ(liste->currentRow(), 1);
        EXPECT_EQ(barre->value(), barre->maximum());
        if (clavier)
            QTest::keyClick(liste, Qt::Key_Up);
        else
            QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, point(0, 5));
        attendreClic();
        EXPECT_EQ(liste->currentRow(), 0);
        EXPECT_EQ(barre->value(), 0);
    }
    if (qEnvironmentVariableIsSet("QV_CAPTURE"))
        f.grab().save(qEnvironmentVariable("QV_CAPTURE") + QStringLiteral("_qv_dlgappr_longue.png"));
    f.Button2->click();
}
