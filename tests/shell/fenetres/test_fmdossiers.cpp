/*
 * Drives the two folder windows, the syntheses' and the teachers', by triggering the main window's
 * own menu actions on the demonstration set or on small database files written byte by byte.
 * Choosing a folder fills the table list and updates globals such as DossSynthCourant,
 * ProfesseurCourant and TableauSelectionne, so the tests act on the lists and then read those
 * globals, the menu captions and the messages shown. Files and CheminBase have to be in place
 * before a window is opened. Both kinds share the menus and the table area: opening one replaces
 * the other, and an open table blocks both the lists and the closing.
 */
#include "principaledemotest.h"

#include "commun/affichage.h"
#include "commun/dossiertest.h"
#include "commun/gardes.h"
#include "commun/jeudemo.h"
#include "commun/octets.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/nomsdossiers.h"
#include "base/parametresgeneraux.h"
#include "base/servicesfenetres.h"
#include "shell/demarrage.h"
#include "shell/fenetres/fmdossiersbulletins.h"
#include "shell/fenetres/fmdossiersprofesseurs.h"
#include "shell/fenetres/fmprincipale.h"
#include "shell/fenetres/servicesfenetresqt.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace qv;
using qvtest::Cp;
using qvtest::Garder;
using qvtest::Octets;
using qvtest::Textes;

namespace {

// The table window as the folder windows see it: a hosted window named
// "fmTableau" whose user may keep it open.
class FenetreTableau : public QWidget
{
public:
    // The object name is the key by which FenetreFille finds this window among the hosted ones, so
    // it has to stay "fmTableau".
    FenetreTableau() { setObjectName(QStringLiteral("fmTableau")); }
    bool garder = true;

protected:
    // Ignoring the event makes close() fail, and the MDI frame around the widget then refuses to
    // close too. That refusal is what stands for a user who keeps the table open.
    void closeEvent(QCloseEvent* Evenement) override
    {
        if (garder)
            Evenement->ignore();
        else
            Evenement->accept();
    }
};

// Gives -1 when no row has the text, and setCurrentRow(-1) leaves the list without a current item,
// so a mistyped name shows up as a failed selection rather than as an error here.
int Ligne(const QListWidget* Liste, const QString& Texte)
{
    return static_cast<int>(Textes(Liste).indexOf(Texte));
}

QColor Couleur(const QWidget* Controle, QPalette::ColorRole Role)
{
    return Controle->palette().color(Role);
}

// Builds the bytes of a table.tab holding a single record. In every file built in these tests the
// first u16 equals the number of records that follow: 1 here, 3 and 2 in the database files below.
// It has to change with them. The name goes through Cp before it is laid in its field of 25.
QByteArray ListeTableaux1(int32_t id, const char* nom, bool synthese)
{
    Octets o;
    o.u16(1).u16(5).u16(2).zeros(8);
    o.i32(id).texte(Cp(nom), 25).u8(synthese ? 1 : 0).i32(1).booleen(true).f64(46006.4375);
    return o;
}

// Opens the windows by their menu actions rather than by constructing them, so that the captions,
// ticks and replacement of the other kind are exercised as well.
class FmDossiersTest : public qvtest::PrincipaleDemoTest
{
protected:
    void SetUp() override
    {
        PrincipaleDemoTest::SetUp();
        // The commands are recorded instead of run (the about box is modal).
        for (const char* nom : {"mnOuvrirTabSynth", "mnproposdeQuarvelo1", "mnSupprimerTab"}) {
            QAction* action = principale->Action(QString::fromLatin1(nom));
            // A connect only adds a slot, so without this disconnect the real command would still
            // run beside the recorder. The null receiver and method drop everything connected to
            // the signal.
            QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
            QObject::connect(action, &QAction::triggered, [this, nom] { commandes.append(QString::fromLatin1(nom)); });
        }
    }
    // Returns the global pointer the window is reached by, which is null when the opening was
    // refused; callers assert it before use.
    TfmDossiersBulletins* OuvrirSyntheses()
    {
        principale->Action(QStringLiteral("mnDossiersdebulletins1"))->trigger();
        return fmDossiersBulletins.data();
    }
    TfmDossiersProfesseurs* OuvrirProfesseurs()
    {
        principale->Action(QStringLiteral("mnDossProf"))->trigger();
        return fmDossiersProfesseurs.data();
    }
    // addSubWindow wraps the widget in a frame that owns it and deletes itself once closed. The
    // returned pointer is therefore good only until a close is accepted.
    FenetreTableau* OuvrirTableau()
    {
        auto* tableau = new FenetreTableau;
        principale->ZoneMdi()->addSubWindow(tableau)->show();
        return tableau;
    }
    QString Caption(const char* Nom) const { return principale->Action(QString::fromLatin1(Nom))->text(); }

    // Names of the recorded actions in the order they were triggered. Nothing empties it during a
    // test, so later checks see the earlier commands too.
    QStringList commandes;
};

} // namespace

TEST_F(FmDossiersTest, LaFenetreDesSynthesesListeLesDossiersEtChoisitUnTableau)
{
    TfmDossiersBulletins* f = OuvrirSyntheses();
    ASSERT_TRUE(f);
    EXPECT_EQ(principale->FenetreFille(QStringLiteral("fmDossiersBulletins")), f);
    EXPECT_EQ(ContexteAide, 128);
    EXPECT_EQ(f->Cadre()->size(), principale->ZoneMdi()->size() - QSize(80, 80));
    EXPECT_TRUE(principale->Action(QStringLiteral("mnDossiersdebulletins1"))->isChecked());
    EXPECT_EQ(Caption("mnTableau"), QStringLiteral("&Synthèse"));
    EXPECT_EQ(Caption("mnNvTableau"), QStringLiteral("Synthèse..."));
    EXPECT_EQ(Caption("mnNouveau"), QStringLiteral("Nouvelle"));
    EXPECT_EQ(Caption("mnRestTableau"), QStringLiteral("une synthèse..."));
    EXPECT_EQ(principale->Action(QStringLiteral("tbAppreciations"))->toolTip(),
              QStringLiteral("Appréciations générales"));
    EXPECT_TRUE(principale->Action(QStringLiteral("mnTableau"))->isEnabled());

    // No folder "Synthèses": the first of the sorted list, still empty.
    EXPECT_EQ(Textes(f->NomsDossiers), (QStringList{"Brevet", "Conseils de classe"}));
    EXPECT_EQ(f->NomsDossiers->currentRow(), 0);
    EXPECT_EQ(f->NomsTableaux->count(), 0);
    // A folder without tables still leaves a selected table object, with an empty name but the
    // kind already set. An empty name, not a null pointer, is the sign that nothing is chosen, and
    // Return then triggers no command in either list.
    ASSERT_TRUE(TableauSelectionne);
    EXPECT_TRUE(TableauSelectionne->Nom.isEmpty());
    EXPECT_EQ(TableauSelectionne->Genre, TypeTableau::SyntheseClasse);
    QTest::keyClick(f->NomsTableaux, Qt::Key_Return);
    QTest::keyClick(f->NomsDossiers, Qt::Key_Return);
    EXPECT_TRUE(commandes.isEmpty());

    // Changing the folder also selects its first table, which is why 3A is expected without
    // touching the table list.
    f->NomsDossiers->setCurrentRow(1);
    ASSERT_TRUE(DossSynthCourant);
    EXPECT_EQ(DossSynthCourant->Id, 1);
    EXPECT_EQ(Textes(f->NomsTableaux), (QStringList{"3A", "4A", "5A", "6A"}));
    EXPECT_EQ(TableauSelectionne->Nom, QStringLiteral("3A"));
    EXPECT_FALSE(f->lbDossProtege->isVisibleTo(f));
    f->NomsTableaux->setCurrentRow(3);
    // The list is in name order, not number order: 6A is in the last row and yet has number 1.
    EXPECT_EQ(TableauSelectionne->Id, 1);
    EXPECT_TRUE(f->NomsTableaux->toolTip().startsWith(QStringLiteral("Enregistrée le ")));

    QTest::keyClick(f->NomsTableaux, Qt::Key_F11, Qt::ControlModifier);
    QTest::keyClick(f->NomsDossiers, Qt::Key_F12, Qt::ControlModifier);
    EXPECT_EQ(messages->Textes(),
              (QStringList{QStringLiteral("Le tableau 6A a le numéro 1. Il est basé sur la classe 6A (n° 1)."),
                           QStringLiteral("Le dossier Conseils de classe a le numéro 1")}));

    // Traced against the list expected at the end: Return opens, A with or without Shift in either
    // list triggers mnproposdeQuarvelo1, the single click adds nothing, the double click opens.
    // The first Delete leaves no entry, the second gives mnSupprimerTab.
    QTest::keyClick(f->NomsTableaux, Qt::Key_Return);
    QTest::keyClick(f->NomsDossiers, Qt::Key_A, Qt::ShiftModifier);
    QTest::keyClick(f->NomsTableaux, Qt::Key_A);
    // visualItemRect answers in viewport coordinates, so the mouse events are sent to the viewport
    // and not to the list itself.
    const QRect element = f->NomsTableaux->visualItemRect(f->NomsTableaux->item(0));
    QTest::mouseClick(f->NomsTableaux->viewport(), Qt::LeftButton, {}, element.center());
    QTest::mouseDClick(f->NomsTableaux->viewport(), Qt::LeftButton, {}, element.center());
    // Deleting is the administrator's.
    QTest::keyClick(f->NomsTableaux, Qt::Key_Delete);
    NiveauAcces = 2;
    // The menus are brought up to date after the level changes and before the key is pressed,
    // because a disabled action does not trigger.
    principale->ActualiserMenusDossiers();
    QTest::keyClick(f->NomsTableaux, Qt::Key_Delete);
    EXPECT_EQ(commandes, (QStringList{"mnOuvrirTabSynth", "mnproposdeQuarvelo1", "mnproposdeQuarvelo1",
                                      "mnOuvrirTabSynth", "mnSupprimerTab"}));
}

// The folder windows have no border to be moved or resized by: when the
// main window is restored from maximised (910 x 512 under a window manager)
// or grows again, each stays the client area less 80 pixels each way,
// centred, its lists and the help button whole within it.
TEST_F(FmDossiersTest, LesFenetresDesDossiersSuiventLaZoneDeLaFenetrePrincipale)
{
    // The common base type as return type lets one loop check both kinds of window.
    const auto ouvrir = std::initializer_list<std::pair<const char*, std::function<TfmDossiers*()>>>{
        {"synthèses", [this] { return OuvrirSyntheses(); }},
        {"professeurs", [this] { return OuvrirProfesseurs(); }},
    };
    for (const auto& [nom, Ouvrir] : ouvrir) {
        SCOPED_TRACE(nom);
        // Each kind starts from the same size; otherwise the second would open in the 700 x 400
        // left by the last pass of the first.
        principale->resize(1366, 740);
        QCoreApplication::processEvents();
        TfmDossiers* f = Ouvrir();
        ASSERT_TRUE(f);
        for (const QSize& taille : {QSize(910, 512), QSize(1366, 740), QSize(700, 400)}) {
            SCOPED_TRACE(QStringLiteral("%1 x %2").arg(taille.width()).arg(taille.height()).toStdString());
            principale->resize(taille);
            QCoreApplication::processEvents();
            // The frame's geometry is expressed in the viewport's coordinates, so the comparison
            // is made with the viewport's rectangle. Taking away an even 80 keeps the integer
            // centres equal: a width of 901 has its centre at 450, and a frame of 821 placed at 40
            // has it at 40 + 410 = 450.
            const QRect zone = principale->ZoneMdi()->viewport()->rect();
            const QRect cadre = f->Cadre()->geometry();
            EXPECT_EQ(cadre.size(), zone.size() - QSize(80, 80));
            EXPECT_EQ(cadre.center(), zone.center());
            QList<QWidget*> controles{f->NomsDossiers, f->NomsTableaux};
            // Only the syntheses window adds its help button to the check; for the other the cast
            // gives null.
            if (auto* syntheses = qobject_cast<TfmDossiersBulletins*>(f))
                controles.append(syntheses->wbxAide);
            for (const QWidget* c : controles)
                EXPECT_TRUE(f->rect().contains(c->geometry())) << c->objectName().toStdString();
        }
        // Optional picture of each kind, taken after the loop and so at the last size, 700 x 400.
        if (qEnvironmentVariableIsSet("QV_GARDER_APERCU"))
            principale->grab().save(qEnvironmentVariable("QV_GARDER_APERCU") + QStringLiteral("-dossiers-%1.png").arg(nom));
    }
}

TEST_F(FmDossiersTest, LeDossierSynthesesVientDAbordEtLeMotDePasseVerrouilleSaufPourLAdministrateur)
{
    // Replaces the folder list before the window reads it. Only "Conseils de classe" has a
    // password; the other two have an empty one, which counts as unprotected.
    dossier.ecrire("demo/Quarvelo.db4", Octets()
                                            .u16(3).u16(5).u16(0).zeros(8)
                                            .i32(1).texte("Conseils de classe", 25).texte("secret", 8)
                                            .i32(2).texte("Brevet", 25).texte("", 8)
                                            .i32(5).texte(Cp("Synthèses"), 25).texte("", 8));
    // The directory carries the folder's number, so this table belongs to "Synthèses", number 5.
    dossier.ecrire("demo/Synth/Doss5/table.tab", ListeTableaux1(1, "6A", true));
    TfmDossiersBulletins* f = OuvrirSyntheses();
    ASSERT_TRUE(f);
    ASSERT_EQ(f->NomsDossiers->count(), 3);
    EXPECT_EQ(f->NomsDossiers->currentItem()->text(), QStringLiteral("Synthèses"));
    EXPECT_EQ(DossSynthCourant->Id, 5);
    EXPECT_EQ(TableauSelectionne->Nom, QStringLiteral("6A"));

    const QColor normal = VersQColor(Options.CouleursGrilles[2]);
    struct Cas
    {
        uint8_t niveau;
        bool verrouille;
    };
    // Being protected and being locked are separate states: the folder is protected at all three
    // levels, but locked only at 0 and 1.
    for (const Cas c : {Cas{0, true}, Cas{1, true}, Cas{2, false}}) {
        NiveauAcces = c.niveau;
        // Going through "Brevet" makes the next line a real change of row. Choosing the row that
        // is already current emits no signal, so the lock would not be worked out again for the
        // new level.
        f->NomsDossiers->setCurrentRow(Ligne(f->NomsDossiers, QStringLiteral("Brevet")));
        f->NomsDossiers->setCurrentRow(Ligne(f->NomsDossiers, QStringLiteral("Conseils de classe")));
        EXPECT_TRUE(DossierProtege);
        EXPECT_EQ(DossierVerrouille, c.verrouille) << int(c.niveau);
        EXPECT_EQ(Couleur(f->Label2, QPalette::WindowText), QColor(255, 0, 0));
        EXPECT_EQ(f->lbDossProtege->isVisibleTo(f), c.verrouille) << int(c.niveau);
        EXPECT_EQ(Couleur(f->NomsTableaux, QPalette::Text), c.verrouille ? QColor(128, 128, 128) : normal);
        // Locking greys the tables but does not hide them: the four names stay listed.
        EXPECT_EQ(f->NomsTableaux->count(), 4);
    }

    // The folder menu offers the password exactly for a protected folder.
    f->PreparerMenuDossiers();
    EXPECT_TRUE(principale->Action(QStringLiteral("mnMotdePasse"))->isEnabled());
    EXPECT_TRUE(f->mnDtMotPasse->isEnabled());
    f->NomsDossiers->setCurrentRow(Ligne(f->NomsDossiers, QStringLiteral("Brevet")));
    EXPECT_EQ(Couleur(f->Label2, QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_FALSE(f->lbDossProtege->isVisibleTo(f));
    // The menu items keep their old state until they are prepared again, so this call has to
    // follow each change of folder.
    f->PreparerMenuDossiers();
    EXPECT_FALSE(f->mnDtMotPasse->isEnabled());
    EXPECT_EQ(f->mnDtRecupSynth->text(), QStringLiteral("Copier / déplacer les synthèses..."));

    // The table menu's items take the main menu's states.
    f->NomsDossiers->setCurrentRow(Ligne(f->NomsDossiers, QStringLiteral("Conseils de classe")));
    // Disabling one action of the main menu while the delete action stays enabled shows that each
    // item copies its own counterpart.
    principale->Action(QStringLiteral("mnRenommerTab"))->setEnabled(false);
    f->PreparerMenuTableaux();
    EXPECT_FALSE(f->mnRenommerSynth->isEnabled());
    EXPECT_TRUE(f->mnSupprSynth->isEnabled());
    EXPECT_TRUE(f->mnDtMotPasse->isEnabled());

    // The help button shows its two balloons, then takes them down.
    f->wbxAide->click();
    EXPECT_TRUE(f->BullesAideAffichees());
    f->wbxAide->click();
    EXPECT_FALSE(f->BullesAideAffichees());

    // The selected folder is the one with the password, and its message may give the number but
    // not that word.
    QTest::keyClick(f->NomsDossiers, Qt::Key_F12, Qt::ControlModifier);
    for (const QString& texte : messages->Textes())
        EXPECT_FALSE(texte.contains(QStringLiteral("secret")));
}

TEST_F(FmDossiersTest, LaFenetreDesProfesseursRemplaceCelleDesSyntheses)
{
    ASSERT_TRUE(OuvrirSyntheses());
    TfmDossiersProfesseurs* f = OuvrirProfesseurs();
    ASSERT_TRUE(f);
    // The global pointer is already null here, before the deferred deletion has been carried out.
    EXPECT_FALSE(fmDossiersBulletins);
    // Deferred deletions are otherwise left for the event loop, which the test does not run;
    // flushing them lets the count of hosted windows settle at one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(principale->ZoneMdi()->subWindowList().size(), 1);
    EXPECT_EQ(ContexteAide, 127);
    EXPECT_EQ(Caption("mnTableau"), QStringLiteral("&Tableau"));
    EXPECT_EQ(Caption("mnNvTableau"), QStringLiteral("Tableau..."));
    EXPECT_EQ(Caption("mnNouveau"), QStringLiteral("Nouveau"));
    EXPECT_EQ(Caption("mnRestTableau"), QStringLiteral("un tableau..."));
    EXPECT_EQ(principale->Action(QStringLiteral("tbAppreciations"))->toolTip(),
              QStringLiteral("Appréciations professeur"));

    EXPECT_EQ(f->NomsDossiers->count(), 16);
    EXPECT_EQ(f->NomsDossiers->currentRow(), 0);
    EXPECT_EQ(GetNomDossierCourant(false), f->NomsDossiers->item(0)->text());
    EXPECT_FALSE(ListeTableaux.empty());

    // The row's text is the surname, three spaces and the first name, and the search needs that
    // exact spacing.
    f->NomsDossiers->setCurrentRow(Ligne(f->NomsDossiers, QStringLiteral("KELLER   Anja")));
    EXPECT_EQ(ProfesseurCourant->Id, 7);
    EXPECT_EQ(Textes(f->NomsTableaux), (QStringList{"3A Allemand LV2", "4A Allemand LV2", "5A Allemand LV2"}));
    f->NomsTableaux->setCurrentRow(1);
    EXPECT_EQ(TableauSelectionne->Id, 2);
    EXPECT_TRUE(f->NomsTableaux->toolTip().startsWith(QStringLiteral("Enregistré le ")));
    QTest::keyClick(f->NomsTableaux, Qt::Key_F11, Qt::ControlModifier);
    QTest::keyClick(f->NomsDossiers, Qt::Key_F12, Qt::ControlModifier);
    EXPECT_EQ(messages->Textes(),
              (QStringList{QStringLiteral("Le tableau 4A Allemand LV2 a le numéro 2. Il est basé sur le regroupement "
                                          "Allemand LV2 (n° 1)."),
                           QStringLiteral("Le dossier KELLER   Anja a le numéro 7")}));

    // The Dossier menu's opening ticks the kind shown.
    emit principale->findChild<QMenu*>(QStringLiteral("mnDossier"))->aboutToShow();
    // The tick is checked after emitting aboutToShow by hand, which runs the menu's preparation
    // without opening a popup that would wait for the user.
    EXPECT_TRUE(principale->Action(QStringLiteral("mnDossProf"))->isChecked());
    EXPECT_FALSE(principale->Action(QStringLiteral("mnDossiersdebulletins1"))->isChecked());
    EXPECT_EQ(Caption("mnRecupTab"), QStringLiteral("Copier / déplacer les tableaux..."));

    // What the table procedures and dialogs reach through the services.
    IServicesFenetres& services = ServicesFenetres();
    // The flag picks the kind of window: false for the teachers', true for the syntheses'.
    EXPECT_TRUE(services.FenetreDossiersExiste(false));
    EXPECT_FALSE(services.FenetreDossiersExiste(true));
    EXPECT_EQ(services.IndexDossierFenetre(false), f->NomsDossiers->currentRow());
    EXPECT_EQ(services.NomsDossiersFenetre(false).size(), 16);
    // The name is inserted in its sorted place, between 4A and 5A, but only in the displayed list.
    // Choosing the folder again rebuilds the list from the stored tables, hence three names
    // afterwards.
    services.AjouterNomTableauDossiers(QStringLiteral("4B Allemand"));
    EXPECT_EQ(services.NomsTableauxDossiers(),
              (QStringList{"3A Allemand LV2", "4A Allemand LV2", "4B Allemand", "5A Allemand LV2"}));
    services.RechoisirDossier();
    EXPECT_EQ(f->NomsTableaux->count(), 3);
    services.ActiverFenetresDossiers(false);
    EXPECT_FALSE(services.FenetreDossiersActivee(false));
    services.ActiverFenetresDossiers(true);
    EXPECT_TRUE(f->isEnabled());

    f->PreparerMenuDossiers();
    EXPECT_EQ(f->mnDtRecupTab->text(), QStringLiteral("Copier / déplacer les tableaux..."));
    EXPECT_FALSE(f->mnDKProf->icon().isNull());
}

TEST_F(FmDossiersTest, UnProfesseurSansPrenomEtUnDossierSansTableau)
{
    // Points the program at a small base of the test's own; this has to come before the window is
    // opened, since the lists are filled then.
    CheminBase = dossier.chemin() + "petit/";
    dossier.ecrire("petit/Quarvelo.db2", Octets()
                                             .u16(2).u16(9).u16(1).zeros(8)
                                             .i32(3).texte("MARTIN", 25).texte("", 25).u8(1).i32(0)
                                             .texte("", 8).texte("", 50)
                                             .i32(4).texte("ROUSSEL", 25).texte("Nathalie", 25).u8(1).i32(0)
                                             .texte("", 8).texte("", 50));
    // Only folder 3 gets a table file. Folder 4 has none, which has to read as an empty list and
    // not as a failure.
    dossier.ecrire("petit/Notes/Doss3/table.tab", ListeTableaux1(1, "6A", false));
    TfmDossiersProfesseurs* f = OuvrirProfesseurs();
    ASSERT_TRUE(f);
    EXPECT_EQ(Textes(f->NomsDossiers), (QStringList{"MARTIN", "ROUSSEL   Nathalie"}));
    ASSERT_TRUE(ProfesseurCourant);
    EXPECT_EQ(ProfesseurCourant->Id, 3);
    // The list shows the name without trailing spaces, whereas the folder name keeps the
    // three-space separator even when the first name is empty.
    EXPECT_EQ(GetNomDossierCourant(false), QStringLiteral("MARTIN   "));
    EXPECT_EQ(Textes(f->NomsTableaux), QStringList{"6A"});
    // Return in the folder list opens the table selected with the folder, through the same action
    // as the syntheses use.
    QTest::keyClick(f->NomsDossiers, Qt::Key_Return);
    EXPECT_EQ(commandes, QStringList{"mnOuvrirTabSynth"});

    f->NomsDossiers->setCurrentRow(1);
    EXPECT_EQ(ProfesseurCourant->Id, 4);
    EXPECT_EQ(f->NomsTableaux->count(), 0);
    EXPECT_TRUE(TableauSelectionne->Nom.isEmpty());
    EXPECT_EQ(TableauSelectionne->Genre, TypeTableau::Professeur);
    QTest::keyClick(f->NomsDossiers, Qt::Key_Return);
    QTest::keyClick(f->NomsTableaux, Qt::Key_Return);
    // Still the one command from the first folder: Return does nothing in either list when the
    // folder is empty.
    EXPECT_EQ(commandes.size(), 1);
}

TEST_F(FmDossiersTest, UneTableGardeeOuverteGardeLaFenetreDesDossiers)
{
    TfmDossiersBulletins* f = OuvrirSyntheses();
    ASSERT_TRUE(f);
    f->NomsDossiers->setCurrentRow(1);
    FenetreTableau* tableau = OuvrirTableau();
    // Copies taken once the table is open, to prove that the attempts below change neither
    // selection.
    const auto dossierOuvert = DossSynthCourant;
    const auto tableauOuvert = TableauSelectionne;

    // While the table is open the lists ignore clicks and keys.
    f->NomsDossiers->setCurrentRow(0);
    f->NomsTableaux->setCurrentRow(2);
    QTest::keyClick(f->NomsTableaux, Qt::Key_F11, Qt::ControlModifier);
    QTest::keyClick(f->NomsTableaux, Qt::Key_Return);
    EXPECT_EQ(DossSynthCourant, dossierOuvert);
    EXPECT_EQ(TableauSelectionne, tableauOuvert);
    EXPECT_TRUE(messages->Messages().isEmpty());
    EXPECT_TRUE(commandes.isEmpty());

    // Neither the folder window's close nor the other folder kind gets
    // past a table its user keeps.
    f->Cadre()->close();
    EXPECT_TRUE(fmDossiersBulletins);
    EXPECT_TRUE(principale->FenetreFille(QStringLiteral("fmTableau")));
    // Opening the other kind first has to close this one, which in turn has to close the table.
    // The refusal stops the whole chain, so no teachers' window is created.
    principale->Action(QStringLiteral("mnDossProf"))->trigger();
    EXPECT_FALSE(fmDossiersProfesseurs);
    EXPECT_TRUE(fmDossiersBulletins);

    // With the table now willing, a single close of the folder window takes both down. The pointer
    // must not be used after that.
    tableau->garder = false;
    f->Cadre()->close();
    EXPECT_FALSE(fmDossiersBulletins);
    EXPECT_FALSE(principale->FenetreFille(QStringLiteral("fmTableau")));
}
