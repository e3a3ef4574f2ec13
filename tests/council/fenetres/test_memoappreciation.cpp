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
#include <utility>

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
            route.Saisir(memo, cas.Saisi);
            EXPECT_EQ(memo->toPlainText(), cas.Garde) << route.Nom << ": " << cas.Saisi.toStdString();
        }
    // A no-break space read from a file is given back as one.
    Vider(memo, QStringLiteral("Bien\u00A0!"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Bien\u00A0!"));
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
    EXPECT_EQ(bips.n, 0);
    EXPECT_EQ(modifie.count(), 1);

    Vider(memo, QStringLiteral("123456789"));
    coller(memo, QStringLiteral("a\u202F"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("123456789"));
    EXPECT_EQ(bips.n, 1);
    EXPECT_EQ(modifie.count(), 1);

    // A bank choice is measured as it will be kept.
    Vider(memo);
    EXPECT_TRUE(memo->Saisir(QStringLiteral("12345\U0001F600\U0001F60067890")));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("1234567890"));
    EXPECT_EQ(bips.n, 1);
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
    const auto coller = qvtest::RoutesSaisie()[2].Saisir;
    coller(memo, QStringLiteral("XYZ"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("abcdefgh"));
    EXPECT_EQ(bips.n, 1);
    coller(memo, QStringLiteral("XY"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("abcdefghXY"));
    EXPECT_EQ(modifie.count(), 1);
}
