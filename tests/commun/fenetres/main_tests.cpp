// Window tests' main: one offscreen application for the whole run, the
// program's own, so its last net under the event handlers is the one the
// tests meet. A test in which that net caught an exception fails: every
// command must catch its failures itself. So does a test that leaves a wait
// pending (commun/attentes.h). Built with QV_SERVEUR_X, it runs on an X
// display and window manager of its own instead (commun/fenetres/serveurx.h),
// or with no manager where QV_X_SANS_GESTIONNAIRE is set: the tests that need
// one then skip.
#include "commun/attentes.h"
#include "commun/environnement.h"
#include "commun/fenetres/serveurx.h"
#include "commun/fenetres/textesentiers.h"

#include "shell/fenetres/applicationqv.h"
#include "shell/fenetres/choixpagesqt.h"

#include <gtest/gtest.h>

namespace {

class SansExceptionRattrapee : public ::testing::EmptyTestEventListener
{
public:
    explicit SansExceptionRattrapee(qv::TApplicationQv& Application)
        : application_(Application)
    {
    }
    void OnTestStart(const ::testing::TestInfo&) override { application_.OublierErreursRattrapees(); }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        EXPECT_EQ(application_.ErreursRattrapees(), 0)
            << "an exception left an event handler and reached the event loop";
    }

private:
    qv::TApplicationQv& application_;
};

// The offscreen platform's screen made the one the windows are checked on.
std::unique_ptr<QTemporaryDir> PreparerEcran()
{
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        return nullptr;
    auto dossier = std::make_unique<QTemporaryDir>();
    QFile fichier(dossier->filePath(QStringLiteral("ecran.json")));
    if (!dossier->isValid() || !fichier.open(QIODevice::WriteOnly))
        return nullptr;
    fichier.write(QStringLiteral(R"({"screens":[{"name":"ecran","x":0,"y":0,"width":%1,"height":%2,)"
                                 R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})")
                      .arg(qvtest::kLargeurEcranTest)
                      .arg(qvtest::kHauteurEcranTest)
                      .toUtf8());
    fichier.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(fichier.fileName()));
    return dossier;
}

#ifdef QV_SERVEUR_X
// Only the test names are asked (CTest's discovery): no display is needed.
bool ListeSeulement(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--gtest_list_tests")
            return true;
    return false;
}
#endif

} // namespace

int main(int argc, char** argv)
{
#ifdef QV_SERVEUR_X
    // Before the application, which connects to it, and ended after it.
    std::unique_ptr<qvtest::ServeurX> serveur;
    const bool sansGestionnaire = qEnvironmentVariableIsSet("QV_X_SANS_GESTIONNAIRE");
    if (QString raison; ListeSeulement(argc, argv)) {
        qvtest::NoterSansGestionnaireFenetres(QStringLiteral("liste des tests seulement"));
    } else if (serveur = qvtest::ServeurX::Demarrer(raison, !sansGestionnaire); serveur) {
        qvtest::NoterSansGestionnaireFenetres(sansGestionnaire ? QStringLiteral("QV_X_SANS_GESTIONNAIRE posé")
                                                               : QString());
    } else {
        qvtest::NoterSansGestionnaireFenetres(raison);
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
#endif
    const auto environnement = qvtest::PreparerEnvironnement();
    const auto ecran = PreparerEcran();
    qv::TApplicationQv application(argc, argv);
    // As the program does; a test that prints charts answers the dialog
    // through its own implementation.
    qv::InstallerChoixPagesImpressionQt();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new SansExceptionRattrapee(application));
    qvtest::InstallerControleAttentes();
    return RUN_ALL_TESTS();
}
