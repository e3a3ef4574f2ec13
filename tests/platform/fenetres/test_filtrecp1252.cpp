#include "commun/comptebips.h"
#include "commun/gardes.h"
#include "commun/fenetres/routessaisie.h"
#include "commun/textescp1252.h"

#include "platform/cp1252.h"
#include "shell/fenetres/applicationqv.h"
#include "platform/fenetres/champlimite.h"
#include "platform/fenetres/filtrecp1252.h"
#include "tables/fenetres/editassocie2.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <utility>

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
    // What the box keeps, and a beep for each edit of the user's that lost
    // something (by keys, each key that did); none for the program's text.
    qvtest::CompteBips bips;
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
                bips.n = 0;
                route.Saisir(boite, cas.Saisi);
                EXPECT_EQ(genre.Texte(boite), cas.Garde) << genre.Nom << ", " << route.Nom << ": "
                                                         << cas.Saisi.toStdString();
                const std::string_view nom(route.Nom);
                if (nom == "texte du programme")
                    EXPECT_EQ(bips.n, 0) << genre.Nom << ": " << cas.Saisi.toStdString();
                else if (nom == "touches" && cas.Altere)
                    EXPECT_GE(bips.n, 1) << genre.Nom << ": " << cas.Saisi.toStdString();
                else
                    EXPECT_EQ(bips.n, cas.Altere ? 1 : 0)
                        << genre.Nom << ", " << route.Nom << ": " << cas.Saisi.toStdString();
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
    // The limit cuts what is still too long once filtered, takes what the
    // filter brings within it, and refuses with a beep what brings nothing
    // within it.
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
    EXPECT_EQ(bips.n, 1);
    bips.n = 0;

    champ->setText(QStringLiteral("123456789"));
    coller(champ, QStringLiteral("a\u202Fb"));
    EXPECT_EQ(champ->text(), QStringLiteral("123456789a"));
    EXPECT_EQ(edite.count(), 2);
    EXPECT_EQ(bips.n, 0);

    coller(champ, QStringLiteral("\u202Fb"));
    EXPECT_EQ(champ->text(), QStringLiteral("123456789a"));
    EXPECT_EQ(edite.count(), 2);
    EXPECT_EQ(bips.n, 1);

    // Only what the code page cannot hold: nothing changes, the box says
    // no edit, and beeps for what it removed.
    champ->setText(QStringLiteral("1234567890"));
    coller(champ, QStringLiteral("\U0001F600"));
    EXPECT_EQ(champ->text(), QStringLiteral("1234567890"));
    EXPECT_EQ(edite.count(), 2);
    EXPECT_EQ(bips.n, 2);
    // Refused whole and changed: one beep for the one edit.
    coller(champ, QStringLiteral("\u0141"));
    EXPECT_EQ(champ->text(), QStringLiteral("1234567890"));
    EXPECT_EQ(bips.n, 3);
}

TEST(FiltreCp1252, UneLettreRemplaceeOuOteeBipeUneFois)
{
    // Pasted into each kind of box: the nearest letter, or nothing, and one
    // beep; a text the code page holds, or one the box only composes,
    // passes silently; the program's own text never beeps.
    qvtest::CompteBips bips;
    const auto coller = qvtest::RoutesSaisie()[2].Saisir;
    struct Cas
    {
        QString Colle;
        QString Garde;
        int Bips;
    };
    const Cas cas[] = {
        {QStringLiteral("M. \u0141ukasz"), QStringLiteral("M. Lukasz"), 1},
        {QStringLiteral("\u0141\u0151\u0219 \u6C49\u6C49"), QStringLiteral("Los "), 1},
        {QStringLiteral("\u6C49"), QString(), 1},
        {QStringLiteral("Mme \u00C9corch\u00E9 \u0153 \u20AC"), QStringLiteral("Mme \u00C9corch\u00E9 \u0153 \u20AC"), 0},
        {QStringLiteral("Mme E\u0301corche\u0301"), QStringLiteral("Mme \u00C9corch\u00E9"), 0},
    };
    for (const GenreBoite& genre : GenresBoites()) {
        QWidget fenetre;
        auto* colonne = new QVBoxLayout(&fenetre);
        QWidget* boite = genre.Creer(&fenetre);
        colonne->addWidget(boite);
        fenetre.show();
        boite->setFocus();
        for (const Cas& c : cas) {
            genre.Programmer(boite, QString());
            bips.n = 0;
            coller(boite, c.Colle);
            EXPECT_EQ(genre.Texte(boite), c.Garde) << genre.Nom << ": " << c.Colle.toStdString();
            EXPECT_EQ(bips.n, c.Bips) << genre.Nom << ": " << c.Colle.toStdString();
        }
        bips.n = 0;
        genre.Programmer(boite, QStringLiteral("M. \u0141ukasz"));
        EXPECT_EQ(genre.Texte(boite), QStringLiteral("M. Lukasz")) << genre.Nom;
        EXPECT_EQ(bips.n, 0) << genre.Nom;
    }
}

// The program's own text, mended where it lacks the code page's letters,
// leaves nothing behind for the user's next edit to say: a paste that loses
// nothing (a space made the code page's) passes silently after it, as it
// does in an empty box.
TEST(FiltreCp1252, LeTexteDuProgrammeNeFaitPasBiperLaSaisieSuivante)
{
    qvtest::CompteBips bips;
    const auto coller = qvtest::RoutesSaisie()[2].Saisir;
    for (const GenreBoite& genre : GenresBoites()) {
        QWidget fenetre;
        auto* colonne = new QVBoxLayout(&fenetre);
        QWidget* boite = genre.Creer(&fenetre);
        colonne->addWidget(boite);
        fenetre.show();
        boite->setFocus();
        bips.n = 0;
        genre.Programmer(boite, QStringLiteral("M. \u0141ukasz"));
        coller(boite, QStringLiteral(" 1\u202F000"));
        EXPECT_EQ(genre.Texte(boite), QStringLiteral("M. Lukasz 1\u00A0000")) << genre.Nom;
        EXPECT_EQ(bips.n, 0) << genre.Nom;
    }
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

namespace {

// What a box shows and says after an edit, and after its undo and redo.
QStringList JouerEdition(QLineEdit* Boite, const std::function<void()>& Editer)
{
    QSignalSpy edite(Boite, &QLineEdit::textEdited);
    QSignalSpy change(Boite, &QLineEdit::textChanged);
    QStringList etats;
    const auto lire = [&] {
        etats << QStringLiteral("\"%1\" curseur %2, choix \"%3\", modifie %4, annulable %5, edite %6, change %7")
                     .arg(Boite->text())
                     .arg(Boite->cursorPosition())
                     .arg(Boite->selectedText())
                     .arg(Boite->isModified())
                     .arg(Boite->isUndoAvailable())
                     .arg(edite.count())
                     .arg(change.count());
    };
    Editer();
    lire();
    QTest::keyClick(Boite, Qt::Key_Z, Qt::ControlModifier);
    lire();
    QTest::keySequence(Boite, QKeySequence::Redo);
    lire();
    return etats;
}

} // namespace

TEST(FiltreCp1252, UneLimiteSeComporteCommeLaLongueurMaximaleQuElleRemplace)
{
    // The same edits, road by road, on a box of a plain maximum length and
    // on a limited one, the council's limited field included: the same text, caret, selection, modified flag, undo
    // and redo, and the same signals; an edit refused whole says nothing.
    // The limit judges the text once kept: the maximum length is given it.
    // A box filtered without a limit keeps its history as a plain one does.
    QWidget fenetre;
    auto* colonne = new QVBoxLayout(&fenetre);
    auto* maximum = new QLineEdit(&fenetre);
    maximum->setMaxLength(5);
    auto* limitee = new QLineEdit(&fenetre);
    LimiterACp1252(limitee, 5);
    auto* champ = new TChampLimite(5, &fenetre);
    auto* ordinaire = new QLineEdit(&fenetre);
    auto* filtree = new QLineEdit(&fenetre);
    LimiterACp1252(filtree);
    for (QLineEdit* boite : std::initializer_list<QLineEdit*>{maximum, limitee, champ, ordinaire, filtree})
        colonne->addWidget(boite);
    fenetre.resize(400, 160);
    fenetre.show();

    struct Cas
    {
        const char* Nom;
        QString Avant;
        int Debut;
        int Longueur;
        QString Arrivee;
        // Typed first at the end, so the undo shows where the edit begins.
        QString Tape = {};
    };
    const Cas cas[] = {
        {"boite pleine", QStringLiteral("abcde"), 5, 0, QStringLiteral("x")},
        {"boite pleine, au milieu", QStringLiteral("abcde"), 2, 0, QStringLiteral("xy")},
        {"trop long sur une selection", QStringLiteral("abcde"), 1, 2, QStringLiteral("XYZW")},
        {"trop long a la fin", QStringLiteral("abc"), 3, 0, QStringLiteral("XYZW")},
        {"trop long au milieu", QStringLiteral("abc"), 1, 0, QStringLiteral("XYZW")},
        {"tout remplace", QStringLiteral("abcde"), 0, 5, QStringLiteral("1234567")},
        {"sans limite atteinte", QStringLiteral("ab"), 1, 1, QStringLiteral("XY")},
        {"apres une frappe", QStringLiteral("ab"), 3, 0, QStringLiteral("XYZW"), QStringLiteral("c")},
        {"frappe qui remplit", QStringLiteral("ab"), 4, 0, QStringLiteral("XY"), QStringLiteral("cd")},
        // Kept composed: the box of a maximum length is given it so.
        {"decompose sur une selection", QStringLiteral("xyzab"), 3, 2, QStringLiteral("e\u0301e\u0300t")},
        {"hors page de code", QStringLiteral("abcd"), 1, 0, QStringLiteral("\u2265\u202FZ")},
    };
    // A password box keeps its own rules of undo.
    for (const QLineEdit::EchoMode mode : {QLineEdit::Normal, QLineEdit::Password})
        for (const auto& [temoin, essai] : std::initializer_list<std::pair<QLineEdit*, QLineEdit*>>{
                 {maximum, limitee}, {maximum, champ}, {ordinaire, filtree}}) {
            temoin->setEchoMode(mode);
            essai->setEchoMode(mode);
            for (const auto& route : qvtest::RoutesSaisie())
                for (const Cas& c : cas) {
                    const QString gardee = NormaliserCp1252(c.Arrivee);
                    // Typed one key at a time, a combining mark is an edit of its own.
                    if (gardee != c.Arrivee && std::string_view(route.Nom) == "touches")
                        continue;
                    const auto jouer = [&](QLineEdit* Boite, const QString& Arrivee) {
                        Boite->setText(c.Avant);
                        Boite->setFocus();
                        QTest::keyClicks(Boite, c.Tape);
                        if (c.Tape.isEmpty())
                            Boite->setSelection(c.Debut, c.Longueur);
                        return JouerEdition(Boite, [&] { route.Saisir(Boite, Arrivee); });
                    };
                    EXPECT_EQ(jouer(essai, c.Arrivee).join(QLatin1Char('\n')).toStdString(),
                              jouer(temoin, gardee).join(QLatin1Char('\n')).toStdString())
                        << route.Nom << ", " << c.Nom << ", mode " << mode << ", limite " << LongueurLimite(essai)
                        << ", " << essai->metaObject()->className();
                }
        }

    // A combining mark typed after its letter composes with it, and its
    // undo takes back the mark alone.
    limitee->setEchoMode(QLineEdit::Normal);
    limitee->setText(QStringLiteral("caf"));
    const auto touches = qvtest::RoutesSaisie()[0].Saisir;
    touches(limitee, QStringLiteral("e"));
    const QStringList etats = JouerEdition(limitee, [&] { touches(limitee, QStringLiteral("\u0301")); });
    EXPECT_EQ(etats, QStringList({
                         QStringLiteral("\"café\" curseur 4, choix \"\", modifie 1, annulable 1, edite 1, change 1"),
                         QStringLiteral("\"cafe\" curseur 4, choix \"e\", modifie 1, annulable 1, edite 2, change 2"),
                         QStringLiteral("\"café\" curseur 4, choix \"\", modifie 1, annulable 1, edite 3, change 3"),
                     }));
}

TEST(FiltreCp1252, LaBoiteDUneListeModifiableSeComporteCommeSaLongueurMaximale)
{
    // An editable combo box passes its keys and input methods to its box.
    QWidget fenetre;
    auto* colonne = new QVBoxLayout(&fenetre);
    auto* maximum = new QComboBox(&fenetre);
    auto* limitee = new QComboBox(&fenetre);
    for (QComboBox* liste : {maximum, limitee}) {
        liste->setEditable(true);
        liste->addItems({QStringLiteral("F"), QStringLiteral("M")});
        colonne->addWidget(liste);
    }
    maximum->lineEdit()->setMaxLength(1);
    LimiterACp1252(limitee->lineEdit(), 1);
    fenetre.show();
    const auto routes = qvtest::RoutesSaisie();
    for (const auto& route : {routes[0], routes[1], routes[2]}) {
        const auto jouer = [&](QComboBox* Liste) {
            Liste->setEditText(QStringLiteral("F"));
            Liste->setFocus();
            return JouerEdition(Liste->lineEdit(), [&] { route.Saisir(Liste, QStringLiteral("M")); });
        };
        EXPECT_EQ(jouer(limitee).join(QLatin1Char('\n')).toStdString(),
                  jouer(maximum).join(QLatin1Char('\n')).toStdString())
            << route.Nom;
    }
}

namespace {

// A limited field of five characters, shown with the focus, its beeps and
// its edits counted.
struct ChampLimiteAffiche
{
    qvtest::CompteBips bips;
    QWidget fenetre;
    TChampLimite* champ = new TChampLimite(5, &fenetre);
    QSignalSpy edite{champ, &TChampLimite::Edite};

    ChampLimiteAffiche()
    {
        auto* colonne = new QVBoxLayout(&fenetre);
        colonne->addWidget(champ);
        fenetre.resize(400, 120);
        fenetre.show();
        champ->setFocus();
    }
};

} // namespace

TEST(FiltreCp1252, UnAjoutRefuseParUnChampLimiteLaisseSonHistoireEtSeTait)
{
    // In a full box, by every road: the text stays, the box says nothing,
    // beeps once, and Ctrl+Z still takes back the edit before. (A drop
    // moves the caret, a menu takes the focus.) A paste over a selection is
    // cut as a maximum length cuts it (the comparison above).
    ChampLimiteAffiche affiche;
    qvtest::CompteBips& bips = affiche.bips;
    TChampLimite* champ = affiche.champ;
    QSignalSpy& edite = affiche.edite;
    for (const auto& route : qvtest::RoutesSaisie()) {
        champ->setText(QStringLiteral("ab"));
        QTest::keyClicks(champ, QStringLiteral("cde"));
        const std::string_view nom(route.Nom);
        const int curseur = champ->cursorPosition();
        const QString choix = champ->selectedText();
        const int bipsAvant = bips.n;
        const qsizetype editesAvant = edite.count();
        QSignalSpy change(champ, &QLineEdit::textChanged);
        route.Saisir(champ, nom == "touches" ? QStringLiteral("X") : QStringLiteral("XYZ"));
        EXPECT_EQ(champ->text(), QStringLiteral("abcde")) << route.Nom;
        if (nom != "glisser-deposer" && nom != "menu contextuel") {
            EXPECT_EQ(champ->cursorPosition(), curseur) << route.Nom;
            EXPECT_EQ(champ->selectedText(), choix) << route.Nom;
        }
        EXPECT_EQ(change.count(), 0) << route.Nom;
        EXPECT_EQ(edite.count(), editesAvant) << route.Nom;
        EXPECT_EQ(bips.n, bipsAvant + 1) << route.Nom;
        EXPECT_TRUE(champ->isModified()) << route.Nom;
        QTest::keyClick(champ, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(champ->text(), QStringLiteral("ab")) << route.Nom;
    }
}

namespace {

// Chooses in the box's context menu the item of that shortcut.
void ChoisirDansLeMenu(QLineEdit* Boite, QKeySequence::StandardKey Raccourci)
{
    bool choisi = false;
    qvtest::PlusTard([&choisi, Raccourci] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        const QString texte = QKeySequence(Raccourci).toString(QKeySequence::NativeText);
        for (QAction* action : menu->actions())
            if (!choisi && action->text().endsWith(QLatin1Char('\t') + texte)) {
                choisi = true;
                action->trigger();
            }
        menu->close();
    });
    QContextMenuEvent evenement(QContextMenuEvent::Mouse, QPoint(2, 2), Boite->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(Boite, &evenement);
    EXPECT_TRUE(choisi);
}

} // namespace

TEST(FiltreCp1252, UnChampLimiteGardeEntierUnTextePlusLongQueSaLimite)
{
    // A text the program shows past the limit may shrink, never grow: a
    // paste over a selection is cut to the length it had, a key is refused
    // with a beep; a deletion passes, and its undo, by key or by the menu,
    // gives the text back whole.
    ChampLimiteAffiche affiche;
    qvtest::CompteBips& bips = affiche.bips;
    TChampLimite* champ = affiche.champ;
    QSignalSpy& edite = affiche.edite;
    champ->setText(QStringLiteral("abcdefgh"));
    EXPECT_EQ(champ->text(), QStringLiteral("abcdefgh"));

    champ->setSelection(2, 2);
    QApplication::clipboard()->setText(QStringLiteral("XYZ"));
    QTest::keyClick(champ, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(champ->text(), QStringLiteral("abXYefgh"));
    EXPECT_EQ(edite.count(), 1);
    QTest::keyClick(champ, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(champ->text(), QStringLiteral("abcdefgh"));

    champ->end(false);
    QTest::keyClick(champ, Qt::Key_X);
    EXPECT_EQ(champ->text(), QStringLiteral("abcdefgh"));
    EXPECT_EQ(bips.n, 1);

    QTest::keyClick(champ, Qt::Key_Backspace);
    EXPECT_EQ(champ->text(), QStringLiteral("abcdefg"));
    QTest::keyClick(champ, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(champ->text(), QStringLiteral("abcdefgh"));
    champ->end(false);
    QTest::keyClick(champ, Qt::Key_Backspace);
    ChoisirDansLeMenu(champ, QKeySequence::Undo);
    EXPECT_EQ(champ->text(), QStringLiteral("abcdefgh"));
    ChoisirDansLeMenu(champ, QKeySequence::Redo);
    EXPECT_EQ(champ->text(), QStringLiteral("abcdefg"));
    EXPECT_EQ(bips.n, 1);
}

TEST(FiltreCp1252, UneExceptionPendantUneSaisieSurveilleeLaLaisseFinir)
{
    // A slot that throws while the box handles an edit the filter watches
    // (a key in a full box): the application's net catches it and the
    // program goes on; the box's next too-long paste is still cut at the
    // limit, not refused whole.
    auto* application = qobject_cast<TApplicationQv*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    const qvtest::BoitesEnregistrees boites;
    const std::function<QLineEdit*(QWidget*)> genres[] = {
        [](QWidget* Parent) {
            auto* ligne = new QLineEdit(Parent);
            LimiterACp1252(ligne, 5);
            return ligne;
        },
        [](QWidget* Parent) { return new TChampLimite(5, Parent); },
    };
    for (const auto& creer : genres) {
        QWidget fenetre;
        auto* colonne = new QVBoxLayout(&fenetre);
        QLineEdit* boite = creer(&fenetre);
        colonne->addWidget(boite);
        fenetre.show();
        boite->setFocus();
        boite->setText(QStringLiteral("abcde"));
        bool lancee = false;
        QObject::connect(boite, &QLineEdit::textEdited, boite, [&lancee] {
            if (!std::exchange(lancee, true))
                throw std::runtime_error("Le disque est plein.");
        });
        // The key a keyboard sends, with its text.
        QTest::sendKeyEvent(QTest::Click, boite, Qt::Key_Backspace, QString(QChar(8)), Qt::NoModifier);
        ASSERT_TRUE(lancee) << boite->metaObject()->className();
        EXPECT_EQ(application->ErreursRattrapees(), 1) << boite->metaObject()->className();
        application->OublierErreursRattrapees();
        EXPECT_EQ(boite->text(), QStringLiteral("abcd")) << boite->metaObject()->className();

        QApplication::clipboard()->setText(QStringLiteral("XYZ"));
        QTest::keyClick(boite, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(boite->text(), QStringLiteral("abcdX")) << boite->metaObject()->className();
        QTest::keyClick(boite, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(boite->text(), QStringLiteral("abcd")) << boite->metaObject()->className();
    }
    EXPECT_EQ(boites->Textes(), QStringList(2, QStringLiteral("Le disque est plein.")));
}
