// The spell check's walk over the comments: unknown words put to the
// user in order, replaced, ignored once or for the rest of the walk,
// stopped; each text given back cut at its first paragraph end. Then the
// system's French dictionary, when it is installed.
#include "commun/affichage.h"

#include "council/verificationorthographe.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Knows every word but the listed ones, and suggests their fixes.
class OrthographeScriptee final : public IOrthographe
{
public:
    QMap<QString, QString> Corrections;
    bool Correct(const QString& Mot) override { return !Corrections.contains(Mot); }
    QStringList Suggestions(const QString& Mot) override { return {Corrections.value(Mot), QStringLiteral("autre")}; }
};

} // namespace

TEST(VerificationOrthographe, DeuxFautesRemplaceesParLesReponsesEtLeMotJusteLaisse)
{
    OrthographeScriptee o;
    o.Corrections = {{"Trés", "Très"}, {"serieux", "sérieux"}};
    QStringList textes{QStringLiteral("Trés bon élève, serieux.")};
    QStringList vus;
    VerifierTextes(o, textes, [&](const QString& Texte, const MotInconnu& Mot, const QStringList& Suggestions) {
        vus << Mot.Mot;
        EXPECT_EQ(Texte.mid(Mot.Debut, Mot.Longueur), Mot.Mot);
        return DecisionOrthographe{DecisionOrthographe::Remplacer, Suggestions.first()};
    });
    EXPECT_EQ(vus, (QStringList{"Trés", "serieux"}));
    EXPECT_EQ(textes, QStringList{"Très bon élève, sérieux."});
}

TEST(VerificationOrthographe, IgnorerToutVautPourLesTextesSuivantsEtTerminerArrete)
{
    OrthographeScriptee o;
    o.Corrections = {{"ortografe", "orthographe"}, {"fote", "faute"}};
    QStringList textes{QStringLiteral("ortografe ortografe"), QStringLiteral("ortografe puis fote"),
                       QStringLiteral("fote\r\nsecond paragraphe")};
    int questions = 0;
    VerifierTextes(o, textes, [&](const QString&, const MotInconnu& Mot, const QStringList&) {
        ++questions;
        if (Mot.Mot == QLatin1String("ortografe"))
            return DecisionOrthographe{DecisionOrthographe::IgnorerTout, {}};
        return DecisionOrthographe{questions == 2 ? DecisionOrthographe::Ignorer : DecisionOrthographe::Terminer, {}};
    });
    EXPECT_EQ(questions, 3);
    EXPECT_EQ(textes[1], "ortografe puis fote");
    // Stopped on the third text: it comes back cut all the same.
    EXPECT_EQ(textes[2], "fote");
}

TEST(VerificationOrthographe, UnTexteDePlusieursParagraphesRevientCoupe)
{
    OrthographeScriptee o;
    QStringList textes{QStringLiteral("Premier.\nSecond."), QStringLiteral("Un\r\nDeux"), QStringLiteral("Seul")};
    VerifierTextes(o, textes, [](const QString&, const MotInconnu&, const QStringList&) {
        return DecisionOrthographe{};
    });
    EXPECT_EQ(textes, (QStringList{"Premier.", "Un", "Seul"}));
}

// A word is a run of letters with its inner apostrophes and hyphens, and
// the digits before it: an ordinal goes to the checker whole, never its
// letters alone. Numbers and codes are not words.
TEST(VerificationOrthographe, LesMotsSontLesSuitesDeLettresAvecLesChiffresQuiLesPrecedent)
{
    OrthographeScriptee o;
    o.Corrections = {{"aujourd'hui", ""}, {"3e", ""}, {"peut-etre", ""}, {"2nd", ""}, {"e", ""}, {"nd", ""},
                     {"B", ""}, {"a", ""}};
    const QString texte = QStringLiteral("En 3e, aujourd'hui, peut-etre 12,5 ; 2nd, B2 et a1 de 2026.");
    QStringList vus;
    for (auto mot = ChercherMotInconnu(o, texte, 0, {}); mot;
         mot = ChercherMotInconnu(o, texte, mot->Debut + mot->Longueur, {})) {
        EXPECT_EQ(texte.mid(mot->Debut, mot->Longueur), mot->Mot);
        vus << mot->Mot;
    }
    EXPECT_EQ(vus, (QStringList{"3e", "aujourd'hui", "peut-etre", "2nd"}));
}

// With Debian's French dictionary: faults found and fixed from its
// suggestions; ordinals written with digits pass when the dictionary knows
// them and are reported whole when it does not.
TEST(VerificationOrthographe, LeDictionnaireFrancaisDuSysteme)
{
    auto hunspell = OuvrirHunspellFrancais();
    if (!hunspell)
        GTEST_SKIP() << "hunspell-fr absent";
    struct Cas {
        QString Texte;
        QStringList Inconnus;
        QString Corrige;
    };
    const Cas cas[] = {
        {QStringLiteral("L'élève travaille sérieusement mais fait des éfforts irréguliés."), {"éfforts", "irréguliés"},
         QStringLiteral("L'élève travaille sérieusement mais fait des efforts irréguliers.")},
        {QStringLiteral("Classé 1er au 1er trimestre, 3e en 2nd puis 1re au 3ème."), {"2nd", "3ème"}, {}},
    };
    for (const Cas& k : cas) {
        QStringList textes{k.Texte};
        QStringList inconnus;
        VerifierTextes(*hunspell, textes, [&](const QString&, const MotInconnu& Mot, const QStringList& Suggestions) {
            inconnus << Mot.Mot;
            if (k.Corrige.isEmpty())
                return DecisionOrthographe{DecisionOrthographe::Ignorer, {}};
            return DecisionOrthographe{DecisionOrthographe::Remplacer, Suggestions.value(0, Mot.Mot)};
        });
        EXPECT_EQ(inconnus, k.Inconnus);
        EXPECT_EQ(textes[0], k.Corrige.isEmpty() ? k.Texte : k.Corrige);
    }
    EXPECT_FALSE(OuvrirHunspellFrancais(QStringLiteral("/nulle/part/")));
}
