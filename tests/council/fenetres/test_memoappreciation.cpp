// The comment memo keeps what a Windows-1252 file holds on every road in,
// and its limit judges the text as kept.
#include "commun/comptebips.h"
#include "commun/fenetres/routessaisie.h"
#include "commun/textescp1252.h"

#include "council/fenetres/memoappreciation.h"

#include <QSignalSpy>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

using namespace qv;

namespace {

void Vider(TMemoAppreciation* Memo, const QString& Texte = QString())
{
    Memo->DefinirTexte(Texte);
    Memo->moveCursor(QTextCursor::End);
}

} // namespace

TEST(MemoAppreciation, ChaqueRouteEtLeChoixDansLaBanque)
{
    // What the memo keeps, and a beep for each edit that lost something (by
    // keys, each key that did).
    qvtest::CompteBips bips;
    QWidget fenetre;
    auto* colonne = new QVBoxLayout(&fenetre);
    auto* memo = new TMemoAppreciation(&fenetre);
    colonne->addWidget(memo);
    fenetre.resize(400, 120);
    fenetre.show();
    memo->setFocus();
    auto routes = qvtest::RoutesSaisie();
    routes.push_back({"choix dans la banque", [](QWidget* Boite, const QString& Texte) {
                          EXPECT_TRUE(static_cast<TMemoAppreciation*>(Boite)->Saisir(Texte));
                      }});
    for (const auto& route : routes)
        for (const auto& cas : qvtest::CasHorsCp1252()) {
            Vider(memo);
            bips.n = 0;
            route.Saisir(memo, cas.Saisi);
            EXPECT_EQ(memo->toPlainText(), cas.Garde) << route.Nom << ": " << cas.Saisi.toStdString();
            if (std::string_view(route.Nom) == "touches" && cas.Altere)
                EXPECT_GE(bips.n, 1) << cas.Saisi.toStdString();
            else
                EXPECT_EQ(bips.n, cas.Altere ? 1 : 0) << route.Nom << ": " << cas.Saisi.toStdString();
        }
    // A no-break space read from a file is given back as one; a text the
    // program shows never beeps.
    bips.n = 0;
    Vider(memo, QStringLiteral("Bien\u00A0!"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Bien\u00A0!"));
    Vider(memo, QStringLiteral("M. \u0141ukasz"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("M. Lukasz"));
    EXPECT_EQ(bips.n, 0);
}

TEST(MemoAppreciation, LaLimiteJugeLeTexteGarde)
{
    qvtest::CompteBips bips;
    QWidget fenetre;
    auto* memo = new TMemoAppreciation(&fenetre, 10);
    fenetre.show();
    memo->setFocus();
    QSignalSpy modifie(memo, &TMemoAppreciation::Modifie);
    const auto coller = qvtest::RoutesSaisie()[2].Saisir;

    Vider(memo, QStringLiteral("123456789"));
    coller(memo, QStringLiteral("\u2265a"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("123456789a"));
    EXPECT_EQ(bips.n, 1);
    EXPECT_EQ(modifie.count(), 1);
    // Refused whole and changed: one beep for the one paste.
    bips.n = 0;
    coller(memo, QStringLiteral("\u0141"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("123456789a"));
    EXPECT_EQ(bips.n, 1);
    // The same letter typed, or given by an input method: one edit, one beep.
    for (const auto& route : {qvtest::RoutesSaisie()[0], qvtest::RoutesSaisie()[1]}) {
        bips.n = 0;
        route.Saisir(memo, QStringLiteral("\u0141"));
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("123456789a")) << route.Nom;
        EXPECT_EQ(bips.n, 1) << route.Nom;
    }

    // Still too long once kept: by every road a paste takes, the end of
    // what it adds goes, and one undo gives back the text before; nothing
    // of it fits: refused whole. Over a selection, what fits in its place
    // stays.
    const std::vector<qvtest::RouteSaisie> routes = {qvtest::RoutesSaisie()[2], qvtest::RoutesSaisie()[3],
                                                     qvtest::RoutesSaisie()[4]};
    for (const auto& route : routes) {
        bips.n = 0;
        Vider(memo, QStringLiteral("12345678"));
        modifie.clear();
        route.Saisir(memo, QStringLiteral("ab\u202Fcd"));
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("12345678ab")) << route.Nom;
        EXPECT_EQ(modifie.count(), 1) << route.Nom;
        EXPECT_EQ(bips.n, 0) << route.Nom;
        QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("12345678")) << route.Nom;
    }
    bips.n = 0;
    Vider(memo, QStringLiteral("123456789"));
    QTest::keyClicks(memo, QStringLiteral("0"));
    coller(memo, QStringLiteral("\u202Fb"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("1234567890"));
    EXPECT_EQ(bips.n, 1);
    QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("123456789"));
    QTextCursor choix = memo->textCursor();
    choix.setPosition(2);
    choix.setPosition(4, QTextCursor::KeepAnchor);
    memo->setTextCursor(choix);
    coller(memo, QStringLiteral("abc"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("12abc56789"));

    // A bank choice is measured as it will be kept, and beeps for what it lost.
    Vider(memo);
    EXPECT_TRUE(memo->Saisir(QStringLiteral("12345\U0001F600\U0001F60067890")));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("1234567890"));
    EXPECT_EQ(bips.n, 2);
}

TEST(MemoAppreciation, UneExceptionPendantUnAffichageLaisseLaLimiteJugerLaSuite)
{
    // A slot that throws while the memo shows a text: the next edit of the
    // user's is judged by the limit and announced as any.
    qvtest::CompteBips bips;
    QWidget fenetre;
    auto* memo = new TMemoAppreciation(&fenetre, 10);
    fenetre.show();
    memo->setFocus();
    QSignalSpy modifie(memo, &TMemoAppreciation::Modifie);
    bool lancee = false;
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [&lancee] {
        if (!std::exchange(lancee, true))
            throw std::runtime_error("Le disque est plein.");
    });
    EXPECT_THROW(memo->DefinirTexte(QStringLiteral("abcdefgh")), std::runtime_error);
    EXPECT_EQ(modifie.count(), 0);
    memo->moveCursor(QTextCursor::End);
    qvtest::RoutesSaisie()[2].Saisir(memo, QStringLiteral("XYZ"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("abcdefghXY"));
    EXPECT_EQ(modifie.count(), 1);
    QTest::keyClicks(memo, QStringLiteral("Z"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("abcdefghXY"));
    EXPECT_EQ(bips.n, 1);
}
