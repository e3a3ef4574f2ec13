// The checks every test passes under: a wait left pending, an exception
// that reached the application's net, and an answer set for a box that
// never showed each fail the test that left them, by name. The checks that
// run once a test is over are seen from outside: the same executable runs
// the cases below that fail on purpose, in a child process, and its report
// is read back. They are disabled, so a plain run never meets them.
#include "commun/attentes.h"
#include "commun/gardes.h"

#include "platform/boitemessage.h"

#include <QCoreApplication>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace qv;

namespace {

// Set by an action a failed test left pending, should it ever run.
bool ActionOubliee = false;

const QString kSuiteInterne = QStringLiteral("DISABLED_ControlesInternes");

QString Complet(const QString& Nom) { return kSuiteInterne + QLatin1Char('.') + Nom; }
const QString kEchec = QStringLiteral("[  FAILED  ] ");
const QString kReussi = QStringLiteral("[       OK ] ");

struct RapportInterne
{
    int Code = -1;
    QString Sortie;

    // What the report says between a test's start and its verdict.
    QString Test(const QString& Nom) const
    {
        const QString debut = QStringLiteral("[ RUN      ] ") + Complet(Nom) + QLatin1Char('\n');
        const qsizetype i = Sortie.indexOf(debut);
        if (i < 0)
            return QString();
        const qsizetype fin = Sortie.indexOf(QLatin1Char('.') + Nom + QLatin1String(" ("), i + debut.size());
        return Sortie.mid(i, fin < 0 ? -1 : fin - i + Nom.size() + 1);
    }
};

// Runs the disabled cases named, one after the other in one child process.
RapportInterne LancerInterne(const QStringList& Noms)
{
    QStringList filtre;
    for (const QString& nom : Noms)
        filtre << Complet(nom);
    QProcess enfant;
    enfant.setProcessChannelMode(QProcess::MergedChannels);
    enfant.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_color=no"),
                  QStringLiteral("--gtest_filter=") + filtre.join(QLatin1Char(':'))});
    RapportInterne rapport;
    if (!enfant.waitForFinished(60000)) {
        enfant.kill();
        enfant.waitForFinished();
        return rapport;
    }
    rapport.Sortie = QString::fromUtf8(enfant.readAll());
    if (enfant.exitStatus() == QProcess::NormalExit)
        rapport.Code = enfant.exitCode();
    return rapport;
}

} // namespace

// ---- The cases the child runs ---------------------------------------------------------

TEST(DISABLED_ControlesInternes, LaisseDesAttentes)
{
    qvtest::PlusTard([] { ActionOubliee = true; }, QStringLiteral("la fenêtre jamais ouverte"), 50);
    qvtest::DesQue([] { return false; }, [] { ActionOubliee = true; }, QStringLiteral("la boîte jamais montrée"));
}

TEST(DISABLED_ControlesInternes, TourneLaBoucleEnsuite)
{
    // Longer than the first case's wait would have taken.
    QTest::qWait(200);
    EXPECT_FALSE(ActionOubliee);
}

TEST(DISABLED_ControlesInternes, LaisseUneExceptionAuFilet)
{
    const qvtest::BoitesEnregistrees boites;
    QPushButton bouton(QStringLiteral("Supprimer"));
    QObject::connect(&bouton, &QPushButton::clicked, [] { throw std::runtime_error("Le disque est plein."); });
    bouton.show();
    QTest::mouseClick(&bouton, Qt::LeftButton);
}

// ---- The checks ---------------------------------------------------------------------

TEST(ControlesTests, UneAttenteLaisseeEnCoursFaitEchouerLeTestQuiLaLaisseEtSAnnule)
{
    const QString laisseNom = QStringLiteral("LaisseDesAttentes");
    const QString ensuiteNom = QStringLiteral("TourneLaBoucleEnsuite");
    const RapportInterne rapport = LancerInterne({laisseNom, ensuiteNom});
    EXPECT_EQ(rapport.Code, 1) << rapport.Sortie.toStdString();
    const QString laisse = rapport.Test(laisseNom);
    for (const char* nom : {"la fenêtre jamais ouverte", "la boîte jamais montrée"})
        EXPECT_TRUE(laisse.contains(QStringLiteral("a wait still pending (%1)").arg(QString::fromUtf8(nom))))
            << nom << "\n" << laisse.toStdString();
    EXPECT_TRUE(laisse.endsWith(kEchec + Complet(laisseNom))) << laisse.toStdString();
    // Cancelled with its test, it acts in no later one.
    const QString ensuite = rapport.Test(ensuiteNom);
    EXPECT_TRUE(ensuite.endsWith(kReussi + Complet(ensuiteNom))) << ensuite.toStdString();
    EXPECT_TRUE(rapport.Sortie.contains(QStringLiteral("1 FAILED TEST"))) << rapport.Sortie.toStdString();
}

TEST(ControlesTests, UneExceptionRattrapeeParLeFiletFaitEchouerSonTest)
{
    const QString nom = QStringLiteral("LaisseUneExceptionAuFilet");
    const RapportInterne rapport = LancerInterne({nom});
    EXPECT_EQ(rapport.Code, 1) << rapport.Sortie.toStdString();
    const QString laisse = rapport.Test(nom);
    EXPECT_TRUE(laisse.contains(QStringLiteral("an exception left an event handler and reached the event loop")))
        << laisse.toStdString();
    EXPECT_TRUE(laisse.endsWith(kEchec + Complet(nom))) << laisse.toStdString();
}

TEST(ControlesTests, UneReponseQuAucuneBoiteNePrendFaitEchouerLeTest)
{
    EXPECT_NONFATAL_FAILURE(
        {
            const qvtest::BoitesEnregistrees boites;
            boites->AjouterReponse(ReponseMessage::Non);
            boites->AjouterReponse(ReponseMessage::Annuler);
            AfficherMessage(TypeMessage::Confirmation, QStringLiteral("Enregistrer ?"), BoutonsMessage::OuiNon);
        },
        "1 answer(s) set for message boxes that never showed");
    // Every answer taken: the test passes.
    {
        const qvtest::BoitesEnregistrees boites;
        boites->AjouterReponse(ReponseMessage::Non);
        EXPECT_EQ(AfficherMessage(TypeMessage::Confirmation, QStringLiteral("Enregistrer ?"), BoutonsMessage::OuiNon),
                  ReponseMessage::Non);
    }
}
