#include "commun/comptebips.h"
#include "commun/fenetres/routessaisie.h"
#include "commun/textescp1252.h"

#include "platform/fenetres/champlimite.h"
#include "platform/fenetres/filtrecp1252.h"
#include "tables/fenetres/editassocie2.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace qv;

namespace {

struct GenreBoite
{
    const char* Nom;
    std::function<QWidget*(QWidget*)> Creer;
    std::function<QString(QWidget*)> Texte;
    std::function<void(QWidget*, const QString&)> Programmer;
};

QString TexteLigne(QWidget* Boite) { return static_cast<QLineEdit*>(Boite)->text(); }
void ProgrammerLigne(QWidget* Boite, const QString& Texte) { static_cast<QLineEdit*>(Boite)->setText(Texte); }

std::vector<GenreBoite> GenresBoites()
{
    return {
        {"QLineEdit filtre",
         [](QWidget* Parent) {
             auto* ligne = new QLineEdit(Parent);
             LimiterACp1252(ligne);
             return ligne;
         },
         TexteLigne, ProgrammerLigne},
        {"TChampLimite", [](QWidget* Parent) { return new TChampLimite(255, Parent); }, TexteLigne, ProgrammerLigne},
        {"TEditAssocie2", [](QWidget* Parent) { return new TEditAssocie2(Parent); }, TexteLigne, ProgrammerLigne},
        {"QPlainTextEdit filtre",
         [](QWidget* Parent) {
             auto* memo = new QPlainTextEdit(Parent);
             LimiterACp1252(memo);
             return memo;
         },
         [](QWidget* Boite) { return TexteBrut(static_cast<QPlainTextEdit*>(Boite)); },
         [](QWidget* Boite, const QString& Texte) {
             // The caret after the text, as a line edit puts it.
             auto* memo = static_cast<QPlainTextEdit*>(Boite);
             memo->setPlainText(Texte);
             memo->moveCursor(QTextCursor::End);
         }},
    };
}

} // namespace

TEST(FiltreCp1252, ChaqueGenreDeBoiteParChaqueRoute)
{
    for (const GenreBoite& genre : GenresBoites()) {
        QWidget fenetre;
        auto* colonne = new QVBoxLayout(&fenetre);
        QWidget* boite = genre.Creer(&fenetre);
        colonne->addWidget(boite);
        fenetre.resize(400, 120);
        fenetre.show();
        boite->setFocus();
        auto routes = qvtest::RoutesSaisie();
        routes.push_back({"texte du programme", genre.Programmer});
        for (const auto& route : routes)
            for (const auto& cas : qvtest::CasHorsCp1252()) {
                genre.Programmer(boite, QString());
                route.Saisir(boite, cas.Saisi);
                EXPECT_EQ(genre.Texte(boite), cas.Garde) << genre.Nom << ", " << route.Nom << ": "
                                                         << cas.Saisi.toStdString();
            }

        // A combining mark typed after its letter composes with it.
        genre.Programmer(boite, QStringLiteral("caf"));
        routes[0].Saisir(boite, QStringLiteral("e"));
        routes[0].Saisir(boite, QStringLiteral("\u0301"));
        EXPECT_EQ(genre.Texte(boite), QStringLiteral("café")) << genre.Nom;
    }
}

TEST(FiltreCp1252, LaLimiteJugeLeTexteGarde)
{
    // The limit refuses whole what is still too long once filtered, and takes
    // what the filter brings within it.
    qvtest::CompteBips bips;
    QWidget fenetre;
    auto* champ = new TChampLimite(10, &fenetre);
    fenetre.show();
    champ->setFocus();
    QSignalSpy edite(champ, &TChampLimite::Edite);
    const auto coller = qvtest::RoutesSaisie()[2].Saisir;

    champ->setText(QStringLiteral("123456789"));
    coller(champ, QStringLiteral("\u2265a"));
    EXPECT_EQ(champ->text(), QStringLiteral("123456789a"));
    EXPECT_EQ(edite.count(), 1);
    EXPECT_EQ(bips.n, 0);

    champ->setText(QStringLiteral("123456789"));
    coller(champ, QStringLiteral("a\u202F"));
    EXPECT_EQ(champ->text(), QStringLiteral("123456789"));
    EXPECT_EQ(edite.count(), 1);
    EXPECT_EQ(bips.n, 1);

    // Only what the code page cannot hold: nothing changes, nothing is said.
    champ->setText(QStringLiteral("1234567890"));
    coller(champ, QStringLiteral("\U0001F600"));
    EXPECT_EQ(champ->text(), QStringLiteral("1234567890"));
    EXPECT_EQ(edite.count(), 1);
    EXPECT_EQ(bips.n, 1);
}

TEST(FiltreCp1252, UneFenetreEntiereSaufSesCompteurs)
{
    // The spin box keeps its own validator: its number box takes no free text.
    QWidget fenetre;
    auto* ligne = new QLineEdit(&fenetre);
    auto* memo = new QPlainTextEdit(&fenetre);
    auto* compteur = new QSpinBox(&fenetre);
    const QValidator* validateurCompteur = compteur->findChild<QLineEdit*>()->validator();
    LimiterACp1252Enfants(&fenetre);
    LimiterACp1252Enfants(&fenetre);
    ligne->setText(QStringLiteral("a\u202Fb\u2265"));
    memo->setPlainText(QStringLiteral("a\u202Fb\u2265\nc\u3000d"));
    EXPECT_EQ(ligne->text(), QStringLiteral("a\u00A0b"));
    EXPECT_EQ(TexteBrut(memo), QStringLiteral("a\u00A0b\nc d"));
    EXPECT_EQ(compteur->findChild<QLineEdit*>()->validator(), validateurCompteur);
    compteur->setValue(7);
    EXPECT_EQ(compteur->value(), 7);
}

TEST(FiltreCp1252, UneLongueurMaximaleJugeLeTexteGarde)
{
    QWidget fenetre;
    auto* colonne = new QVBoxLayout(&fenetre);
    auto* ligne = new QLineEdit(&fenetre);
    colonne->addWidget(ligne);
    LimiterACp1252(ligne, 5);
    EXPECT_EQ(LongueurLimite(ligne), 5);
    fenetre.show();
    ligne->setFocus();

    // "élève" decomposed is 7 characters, 5 once composed: whole by every road.
    auto routes = qvtest::RoutesSaisie();
    routes.push_back({"texte du programme", ProgrammerLigne});
    for (const auto& route : routes) {
        ligne->clear();
        route.Saisir(ligne, QStringLiteral("e\u0301le\u0300ve"));
        EXPECT_EQ(ligne->text(), QStringLiteral("élève")) << route.Nom;
    }

    // Still too long once kept: what was added is cut, the text after the
    // caret stays; the program's own text is cut at its end.
    const auto coller = routes[2].Saisir;
    ligne->setText(QStringLiteral("abc"));
    ligne->setCursorPosition(1);
    coller(ligne, QStringLiteral("XYZ\u202F"));
    EXPECT_EQ(ligne->text(), QStringLiteral("aXYbc"));
    EXPECT_EQ(ligne->cursorPosition(), 3);
    ligne->setText(QStringLiteral("1234567"));
    EXPECT_EQ(ligne->text(), QStringLiteral("12345"));

    // A box already filtered takes the limit; its text already too long is cut.
    auto* filtree = new QLineEdit(QStringLiteral("abcdefgh"), &fenetre);
    LimiterACp1252Enfants(&fenetre);
    LimiterACp1252(filtree, 4);
    EXPECT_EQ(filtree->text(), QStringLiteral("abcd"));
    EXPECT_EQ(LongueurLimite(filtree), 4);
}
