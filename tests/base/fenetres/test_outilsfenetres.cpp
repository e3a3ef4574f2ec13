/*
 * Tests the helpers that windows share: removing forbidden characters from a line edit, painting
 * list rows in bands one page high, filling lists with classes and groupings, and running a file
 * dialog from a given folder. The filter test installs a balloon service that records requests,
 * and moves a manual timer forward instead of waiting. The painting test draws one row at a time
 * into an image and reads back a pixel. The dialog test answers from a timer, because the call it
 * checks does not return until the dialog is closed.
 */
#include "commun/affichage.h"
#include "commun/dossiertest.h"
#include "commun/gardes.h"
#include "commun/minuteriemanuelle.h"

#include "base/fenetres/outilsfenetres.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/servicesfenetres.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qv;
using qvtest::DossierTest;

namespace {

// One balloon request. AfficherBulle fills it by position, so the order of these fields must match
// the braces there.
struct BulleVue
{
    int direction;
    QStringList lignes;
    QWidget* proprietaire;
    int x, y;
};

// Records the balloons asked for instead of showing them.
class BullesEnregistrees : public IServicesFenetres
{
public:
    void AfficherBulle(QWidget*, int direction, const QStringList& lignes, QWidget* proprietaire,
                       ListeBulles& liste, bool, int x, int y, int) override
    {
        vues.push_back({direction, lignes, proprietaire, x, y});
        // A plain child of the owner stands for the balloon in the caller's list, so that erasing
        // has a real widget to remove.
        liste.append(new QWidget(proprietaire));
    }
    void EffacerBulles(ListeBulles& liste) override
    {
        // The inherited erasing runs before the count goes up, so a counted erasing has also
        // emptied the window of its balloon.
        IServicesFenetres::EffacerBulles(liste);
        ++effacements;
    }

    std::vector<BulleVue> vues;
    int effacements = 0;
};

// Installs the recorder for one test and puts the previous services back.
class ServicesEnregistres
{
public:
    ServicesEnregistres()
    {
        auto bulles = std::make_unique<BullesEnregistrees>();
        // Taken before the move empties the unique_ptr; it stays valid as long as the recorder is
        // installed.
        bulles_ = bulles.get();
        precedents_ = InstallerServicesFenetres(std::move(bulles));
    }
    // Installing hands back the services in place, here the recorder, which dies with the dropped
    // result.
    ~ServicesEnregistres() { InstallerServicesFenetres(std::move(precedents_)); }
    BullesEnregistrees* operator->() const { return bulles_; }

private:
    BullesEnregistrees* bulles_ = nullptr;
    std::unique_ptr<IServicesFenetres> precedents_;
};

} // namespace

TEST(FiltrerCaracteresInterdits, RetireLesCaracteresEtMontreLaBulleTroisSecondes)
{
    qvtest::MinuterieManuelle minuterie;
    QWidget fenetre;
    // Declared after its parent, so destroyed before it and taken out of its children; in the
    // other order the window would delete an object that lives on the stack.
    QLineEdit edition(&fenetre);
    ServicesEnregistres bulles;

    edition.setText(QStringLiteral("abc"));
    // "abc" holds nothing to remove, and the false flag further down leaves "a/b:c" as it is:
    // neither call may ask for a balloon.
    FiltrerCaracteresInterdits(&edition, 10, 20, true, &fenetre);
    edition.setText(QStringLiteral("a/b:c"));
    FiltrerCaracteresInterdits(&edition, 10, 20, false, &fenetre);
    EXPECT_EQ(edition.text(), QStringLiteral("a/b:c"));
    EXPECT_EQ(bulles->vues.size(), 0u);

    edition.setText(QStringLiteral("é/\\:*?\"<>|è a"));
    // Position 3 comes after é, / and \. Two of these three characters go, so the cursor must end
    // at 1, still just behind the é.
    edition.setCursorPosition(3);
    FiltrerCaracteresInterdits(&edition, 10, 20, true, &fenetre);
    EXPECT_EQ(edition.text(), QStringLiteral("éè a"));
    EXPECT_EQ(edition.cursorPosition(), 1);
    ASSERT_EQ(bulles->vues.size(), 1u);
    EXPECT_EQ(bulles->vues[0].direction, 4);
    EXPECT_EQ(bulles->vues[0].proprietaire, &fenetre);
    EXPECT_EQ(bulles->vues[0].x, 10);
    EXPECT_EQ(bulles->vues[0].y, 20);
    EXPECT_EQ(bulles->vues[0].lignes,
              QStringList({QStringLiteral("Ce libellé ne peut contenir aucun des caractères"),
                           QStringLiteral(" suivants : / \\ : * ? \" < > | ")}));

    // The window is not frozen: the balloon goes on its own timer, once its
    // three seconds are up.
    minuterie.Avancer(kDureeBulleFiltre - 1);
    EXPECT_EQ(bulles->effacements, 0);
    minuterie.Avancer(1);
    EXPECT_EQ(bulles->effacements, 1);
    // The line edit is the one child left: the recorded balloon has gone from the window as well
    // as from the list.
    EXPECT_EQ(fenetre.findChildren<QWidget*>(Qt::FindDirectChildrenOnly), QList<QWidget*>{&edition});
}

TEST(DessinerElementListe, BandesDUnePageVisible)
{
    QListWidget liste;
    // Without a frame or scroll bars the rows get the full height of the widget, on which the page
    // size computed from it depends.
    liste.setFrameShape(QFrame::NoFrame);
    liste.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    liste.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int i = 0; i < 30; ++i)
        liste.addItem(QStringLiteral("Classe %1").arg(i));
    const int hauteur = liste.sizeHintForRow(0);
    liste.resize(200, 10 * hauteur + hauteur / 2); // ten whole items per page
    liste.show();
    // Fixed colours keep the expected pixels independent of the system's theme.
    QPalette palette = liste.palette();
    palette.setColor(QPalette::Base, QColor(255, 255, 255));
    palette.setColor(QPalette::Highlight, QColor(0, 0, 128));
    liste.setPalette(palette);
    const TColor bande = CouleurRVB(200, 220, 240);

    auto fond = [&](int index, QStyle::State etat) {
        // A new QImage has undefined pixels, so the colour read back means something once the
        // function has painted the row's background.
        QImage image(200, hauteur, QImage::Format_RGB32);
        QPainter peintre(&image);
        DessinerElementListe(peintre, &liste, index, QRect(0, 0, 200, hauteur), etat, bande);
        peintre.end();
        return QColor(image.pixel(2, hauteur / 2));
    };
    // The colour changes with each page of ten rows: 9 / 10 = 0 and 20 / 10 = 2 give the base
    // colour, 10 / 10 = 1 and 19 / 10 = 1 the band.
    EXPECT_EQ(fond(0, QStyle::State_None), QColor(255, 255, 255));
    EXPECT_EQ(fond(9, QStyle::State_None), QColor(255, 255, 255));
    EXPECT_EQ(fond(10, QStyle::State_None), QColor(200, 220, 240));
    EXPECT_EQ(fond(19, QStyle::State_None), QColor(200, 220, 240));
    EXPECT_EQ(fond(20, QStyle::State_None), QColor(255, 255, 255));
    // Row 12 is in a banded page, but the selection colour takes precedence.
    EXPECT_EQ(fond(12, QStyle::State_Selected), QColor(0, 0, 128));

    // Not one whole item fits: every item takes the band colour.
    liste.resize(200, hauteur / 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(fond(0, QStyle::State_None), QColor(200, 220, 240));
}

TEST(RemplirListes, ClassesSansLesElevesSupprimesEtRegroupements)
{
    QListWidget liste;
    liste.addItem(QStringLiteral("ancien"));
    // The class of deleted pupils sits between two ordinary ones, so the test sees it skipped
    // without losing what follows.
    const ListeBase<TClasse> classes = {
        std::make_shared<TClasse>(1, QStringLiteral("6A"), QStringLiteral("Sixième A"), 0, 0, 0, 0, 0),
        std::make_shared<TClasse>(IdClasseElevesSupprimes, kCodeClasseElevesSupprimes, kNomClasseElevesSupprimes,
                                  0, 0, 0, 0, 0),
        std::make_shared<TClasse>(2, QStringLiteral("5B"), QStringLiteral("Cinquième B"), 0, 0, 0, 0, 0)};
    RemplirListeClasses(&liste, classes);
    ASSERT_EQ(liste.count(), 2);
    EXPECT_EQ(liste.item(0)->text(), QStringLiteral("6A"));
    EXPECT_EQ(liste.item(1)->text(), QStringLiteral("5B"));

    // Filling the same list again must replace the two classes, not add to them.
    RemplirListeRegroupements(&liste, {std::make_shared<TRgpment>(4, QStringLiteral("Latin 4e"))});
    ASSERT_EQ(liste.count(), 1);
    EXPECT_EQ(liste.item(0)->text(), QStringLiteral("Latin 4e"));
}

TEST(ExecuterDialogue, DossierDuProgrammeQuandLeDossierInitialManque)
{
    DossierTest d;
    QDir().mkpath(d.fichier("Donnees"));
    // Keeps the global path and restores it at the end of the test, so it must come before the
    // assignment.
    const qvtest::Garder avant(CheminProgramme);
    CheminProgramme = d.chemin();

    QFileDialog dialogue;
    dialogue.setOption(QFileDialog::DontUseNativeDialog);
    // Answers once the dialog runs its own loop, not before.
    bool accepter = false;
    QTimer reponse;
    reponse.setInterval(5);
    // The timer repeats, so a tick that finds the dialog hidden is harmless. The cast reaches
    // done(), public in QDialog but protected in QFileDialog, and closes the dialog without a file
    // having to be chosen. accepter is captured by reference, so changing it later changes the
    // next answer.
    QObject::connect(&reponse, &QTimer::timeout, &dialogue, [&] {
        if (dialogue.isVisible())
            static_cast<QDialog&>(dialogue).done(accepter ? QDialog::Accepted : QDialog::Rejected);
    });
    reponse.start();
    // "absent/" was not created, so the dialog must open in CheminProgramme. Canonical paths are
    // compared because the temporary folder may be reached through a link.
    EXPECT_FALSE(ExecuterDialogueOuvrir(dialogue, d.fichier("absent/")));
    EXPECT_EQ(QDir(dialogue.directory()).canonicalPath(), QDir(d.chemin()).canonicalPath());

    accepter = true;
    EXPECT_TRUE(ExecuterDialogueEnregistrer(dialogue, d.fichier("Donnees")));
    EXPECT_EQ(dialogue.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(QDir(dialogue.directory()).canonicalPath(), QDir(d.fichier("Donnees")).canonicalPath());
}

