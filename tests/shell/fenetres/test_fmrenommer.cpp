// The rename dialog on the demonstration set's synthesis folder: what it
// shows, when OK may be pressed, the folder's list written, and the tables
// it refuses to rename.
#include "principaledemotest.h"
#include "commun/disquedefaillant.h"
#include "commun/dossiertest.h"
#include "commun/octets.h"

#include "platform/fenetres/filtrecp1252.h"
#include "base/listetableaux.h"
#include "platform/marqueutilisation.h"
#include "shell/fenetres/fmdossiersbulletins.h"
#include "shell/fenetres/fmdossiersprofesseurs.h"
#include "shell/fenetres/fmrenommer.h"
#include "tables/procedurestableaux.h"
#include "tables/renommagetableau.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <cerrno>

using namespace qv;
using qvtest::Textes;

namespace {

// Tests the rename dialog and the renaming functions under it, on syntheses and on a teacher's
// table. A test selects a table in a folder window, opens the dialog, types a name and confirms,
// then compares the list on disk, the list in memory, the folder window and the messages. The
// selection must come before Ouvrir, because the dialog starts from the selected table, and Taper
// needs the open dialog. Refusals are provoked by use marks, damaged files and a disk that takes
// no writing, and each must leave the old name in place.
class RenommerTest : public qvtest::PrincipaleDemoTest
{
protected:
    void SetUp() override
    {
        PrincipaleDemoTest::SetUp();
        NiveauAcces = 2;
    }
    void TearDown() override
    {
        delete fenetre.data();
        PrincipaleDemoTest::TearDown();
    }
    // Selects the second folder of syntheses, then the table at row Ligne. The folder comes first
    // because the row is counted in that folder's list: with 3A, 4A, 5A, 6A, row 1 is 4A.
    TfmDossiersBulletins* OuvrirSyntheses(int Ligne)
    {
        principale->Action(QStringLiteral("mnDossiersdebulletins1"))->trigger();
        fmDossiersBulletins->NomsDossiers->setCurrentRow(1);
        fmDossiersBulletins->NomsTableaux->setCurrentRow(Ligne);
        return fmDossiersBulletins.data();
    }
    void Ouvrir()
    {
        fenetre = new TfmRenommer(principale.get());
        // Keeps the dialog alive once closed, so that its result and visibility can still be read
        // after OK.
        fenetre->setAttribute(Qt::WA_DeleteOnClose, false);
        fenetre->show();
    }
    // Reads the names from the file and not from ListeTableaux, so a test can tell what was really
    // written. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    QStringList NomsListe(int32_t Dossier, bool Synthese)
    {
        ListeBase<TListTableaux> liste;
        EXPECT_TRUE(LireFichierListeTableaux(liste, Synthese, Dossier));
        QStringList noms;
        for (const auto& entree : liste)
            noms << entree->Nom;
        return noms;
    }
    // Replaces the new name by key presses, so each character passes through the box's own input
    // handling, which setText could skip. An empty Texte leaves the box empty.
    void Taper(const QString& Texte)
    {
        fenetre->edNouvNom->selectAll();
        QTest::keyClick(fenetre->edNouvNom, Qt::Key_Backspace);
        QTest::keyClicks(fenetre->edNouvNom, Texte);
    }

    QPointer<TfmRenommer> fenetre;
};

} // namespace

TEST_F(RenommerTest, UneSyntheseRenommeeDansLaListeDuDossier)
{
    TfmDossiersBulletins* dossiers = OuvrirSyntheses(1);
    Ouvrir();
    EXPECT_EQ(fenetre->windowTitle(), QStringLiteral("Renommer la synthèse"));
    EXPECT_EQ(fenetre->lbAncNom->text(), QStringLiteral("Synthèse à renommer"));
    // The help context depends on the kind of table: 138 for a synthesis here, 132 for a teacher's
    // table in a later test.
    EXPECT_EQ(ContexteAide, 138);
    EXPECT_EQ(Textes(fenetre->ListBox1), (QStringList{"3A", "4A", "5A", "6A"}));
    EXPECT_EQ(fenetre->edAncNom->text(), QStringLiteral("4A"));
    EXPECT_EQ(fenetre->edNouvNom->text(), QStringLiteral("4A"));
    EXPECT_TRUE(fenetre->edAncNom->isReadOnly());
    EXPECT_EQ(LongueurLimite(fenetre->edNouvNom), 25);
    EXPECT_EQ(fenetre->ListBox1->palette().color(QPalette::Base), VersQColor(Options.CouleursGrilles[3]));

    // OK untouched: the synthesis exists already, the dialog stays.
    ASSERT_TRUE(fenetre->btnOK->isEnabled());
    // The unchanged name is not refused by greying OK: the check made on the click answers, and
    // the dialog stays open for another try.
    fenetre->btnOK->click();
    EXPECT_EQ(messages->Textes(), QStringList{QStringLiteral("La synthèse 4A existe déjà...")});
    EXPECT_TRUE(fenetre->isVisible());

    // Only case or accents apart from a synthesis, a blank at an end, empty: refused.
    struct Cas
    {
        const char* nom;
        bool ok;
    };
    // 4a differs only in case from the synthesis being renamed and 5a from another one; both are
    // refused. "4eme B" resembles none of the four and is accepted.
    for (const Cas c : {Cas{"4a", false}, Cas{"5a", false}, Cas{" 4B", false}, Cas{"", false},
                        Cas{"4eme B", true}}) {
        Taper(QString::fromUtf8(c.nom));
        EXPECT_EQ(fenetre->btnOK->isEnabled(), c.ok) << c.nom;
    }
    // A forbidden character goes at once.
    Taper(QStringLiteral("4/B*"));
    // The slash and the star are dropped as they are typed and the rest is kept, so four keys
    // leave two characters.
    EXPECT_EQ(fenetre->edNouvNom->text(), QStringLiteral("4B"));

    // A click in the list takes that name.
    const QRect element = fenetre->ListBox1->visualItemRect(fenetre->ListBox1->item(2));
    // Item views receive the mouse on their viewport, and visualItemRect gives its coordinates
    // there; item 2 is 5A.
    QTest::mouseClick(fenetre->ListBox1->viewport(), Qt::LeftButton, {}, element.center());
    EXPECT_EQ(fenetre->edAncNom->text(), QStringLiteral("5A"));
    EXPECT_EQ(fenetre->edNouvNom->text(), QStringLiteral("5A"));

    Taper(QStringLiteral("Cinquieme A"));
    if (qEnvironmentVariableIsSet("QV_CAPTURE"))
        fenetre->grab().save(qEnvironmentVariable("QV_CAPTURE"));
    // Drops the message of the earlier refusal, so the check for no message concerns this renaming
    // only.
    messages->Vider();
    QTest::keyClick(fenetre->edNouvNom, Qt::Key_Return);
    EXPECT_TRUE(messages->Textes().isEmpty()) << messages->Textes().join(u'|').toStdString();
    EXPECT_EQ(fenetre->result(), QDialog::Accepted);
    const QStringList noms = NomsListe(1, true);
    // Still four entries: the name was replaced in its entry, neither added beside the old one nor
    // removed.
    EXPECT_EQ(noms.size(), 4);
    EXPECT_TRUE(noms.contains(QStringLiteral("Cinquieme A")));
    EXPECT_FALSE(noms.contains(QStringLiteral("5A")));
    // The folder window and the selected table follow the new name without being opened again.
    EXPECT_EQ(dossiers->NomsTableaux->currentItem()->text(), QStringLiteral("Cinquieme A"));
    EXPECT_EQ(TableauSelectionne->Nom, QStringLiteral("Cinquieme A"));
}

TEST_F(RenommerTest, UnTableauEndommageOuOuvertAilleursGardeSonNom)
{
    OuvrirSyntheses(0);
    const QStringList avant = NomsListe(1, true);
    QString chemin;
    // Fills chemin with the path of table 3A's file, used first to place the mark and then to
    // damage the file.
    ConstruireCheminTableau(CheminBase, QStringLiteral("Conseils de classe"), QStringLiteral("3A"), chemin,
                            FichierTableau, true);

    // Marked in use by another workstation.
    ASSERT_TRUE(PoserMarqueUtilisation(chemin));
    Ouvrir();
    Taper(QStringLiteral("Troisieme A"));
    fenetre->btnOK->click();
    EXPECT_EQ(messages->Textes().last(),
              QStringLiteral("Action impossible : le tableau que vous voulez renommer est ouvert sur un autre poste."));
    // Unlike a name already taken, this refusal closes the dialog, since no other name would help.
    EXPECT_FALSE(fenetre->isVisible());
    EXPECT_EQ(NomsListe(1, true), avant);
    // The mark goes before the file is damaged; otherwise the second refusal could come from
    // either cause.
    ASSERT_TRUE(OterMarqueUtilisation(chemin));

    // Damaged: said so, and not blamed on another workstation.
    dossier.ecrire(chemin.mid(dossier.chemin().size()), QByteArray("1\r\nceci n'est pas un tableau\r\n"));
    // The first dialog is closed but still exists, and Ouvrir would only replace the pointer to
    // it.
    delete fenetre.data();
    // The earlier message speaks of another workstation and would make the loop below fail.
    messages->Vider();
    Ouvrir();
    Taper(QStringLiteral("Troisieme A"));
    fenetre->btnOK->click();
    // Must hold before last() is called, which is not allowed on an empty list.
    ASSERT_FALSE(messages->Textes().isEmpty());
    EXPECT_EQ(messages->Textes().last(),
              QStringLiteral("Action impossible : le tableau que vous voulez renommer est endommagé."));
    for (const QString& texte : messages->Textes())
        EXPECT_FALSE(texte.contains(QStringLiteral("autre poste")));
    EXPECT_EQ(NomsListe(1, true), avant);
}

TEST_F(RenommerTest, UnTableauDeProfesseurEtLesHomonymesAUneCassePres)
{
    principale->Action(QStringLiteral("mnDossProf"))->trigger();
    TfmDossiersProfesseurs* dossiers = fmDossiersProfesseurs.data();
    ASSERT_TRUE(dossiers);
    dossiers->NomsTableaux->setCurrentRow(0);
    // Read before the renaming, as the item may show the new name afterwards.
    const QString ancien = dossiers->NomsTableaux->currentItem()->text();
    Ouvrir();
    EXPECT_EQ(fenetre->windowTitle(), QStringLiteral("Renommer le tableau"));
    EXPECT_EQ(fenetre->lbAncNom->text(), QStringLiteral("Tableau à renommer"));
    EXPECT_EQ(ContexteAide, 132);
    Taper(QStringLiteral("Devoirs ") + ancien);
    fenetre->btnOK->click();
    EXPECT_TRUE(NomsListe(ProfesseurCourant->Id, false).contains(QStringLiteral("Devoirs ") + ancien));
    EXPECT_FALSE(NomsListe(ProfesseurCourant->Id, false).contains(ancien));

    // Only the exact old name is renamed, cut to 25 characters.
    ListeBase<TListTableaux> liste;
    // Built by hand because it holds the same name twice and once in another case, to see which
    // entries are touched.
    for (const char* nom : {"6A", "6a", "6A"})
        liste.push_back(std::make_shared<TListTableaux>(1, QString::fromLatin1(nom), TypeTableau::Professeur, 1,
                                                        true, 0.0));
    // The result is the number of entries renamed: the two 6A count, 6a does not. The 30
    // characters asked for become 25.
    EXPECT_EQ(RenommerEntreesListe(liste, QStringLiteral("6A"), QString(30, u'x')), 2);
    EXPECT_EQ(liste[0]->Nom, QString(25, u'x'));
    EXPECT_EQ(liste[1]->Nom, QStringLiteral("6a"));
}

TEST_F(RenommerTest, UnNomHorsDuCodeDesFichiersEtUneListeDevenueIllisible)
{
    // What Windows-1252 cannot hold goes as it is typed: the name in the
    // list on disk is the one the folder window shows.
    TfmDossiersBulletins* dossiers = OuvrirSyntheses(1);
    Ouvrir();
    fenetre->edNouvNom->selectAll();
    QTest::keyClick(fenetre->edNouvNom, Qt::Key_Backspace);
    // Keys whose text no ASCII key gives, as a keyboard layout sends them.
    for (const QChar c : QStringLiteral("Ω4B€ ☃é"))
        QTest::sendKeyEvent(QTest::Click, fenetre->edNouvNom, Qt::Key_unknown, QString(c), Qt::NoModifier);
    // The Greek letter and the snowman have no place in Windows-1252 and are dropped; the euro
    // sign and é have one and stay. The blank is kept too, and é ends the name, so OK is not
    // refused for a blank at the end.
    EXPECT_EQ(fenetre->edNouvNom->text(), QStringLiteral("4B€ é"));
    QTest::keyClick(fenetre->edNouvNom, Qt::Key_Return);
    EXPECT_TRUE(NomsListe(1, true).contains(QStringLiteral("4B€ é")));
    EXPECT_EQ(dossiers->NomsTableaux->currentItem()->text(), QStringLiteral("4B€ é"));

    // The list damaged since the name was checked: said, nothing written,
    // the list in memory as it was.
    const QString chemin = CheminBase + QStringLiteral("Synth/Doss1/table.tab");
    const QByteArray abimee = qvtest::ListeTableauxTronquee();
    // The fixture's reading and writing take paths relative to its root, so the root's length is
    // cut from the full path. These good bytes are put back further down.
    const QByteArray liste = dossier.lire(chemin.mid(dossier.chemin().size()));
    dossier.ecrire(chemin.mid(dossier.chemin().size()), abimee);
    const auto avant = ListeTableaux;
    messages->Vider();
    // Called without the dialog, to reach the moment when the name has been accepted but the list
    // has changed on disk since.
    EXPECT_EQ(RenommerTableau(true, QStringLiteral("Conseils de classe"), 1, QStringLiteral("3A"),
                              QStringLiteral("Troisieme A")),
              ResultatRenommage::ListeIllisible);
    ASSERT_EQ(messages->Textes().size(), 1);
    EXPECT_TRUE(messages->Textes().front().startsWith(
        QStringLiteral("Erreur pendant la lecture de la liste des tableaux du dossier : ")));
    EXPECT_EQ(dossier.lire(chemin.mid(dossier.chemin().size())), abimee);
    EXPECT_EQ(ListeTableaux, avant);

    // Marked in use by another workstation meanwhile: the same.
    dossier.ecrire(chemin.mid(dossier.chemin().size()), liste);
    // The good list was put back first, so only the mark can now cause the refusal.
    ASSERT_TRUE(PoserMarqueUtilisation(chemin));
    messages->Vider();
    // A list in use gives the same result code as a damaged one; the end of the message, about a
    // read-only file, tells them apart.
    EXPECT_EQ(RenommerTableau(true, QStringLiteral("Conseils de classe"), 1, QStringLiteral("3A"),
                              QStringLiteral("Troisieme A")),
              ResultatRenommage::ListeIllisible);
    EXPECT_EQ(messages->Textes(), QStringList{QStringLiteral(
                                      "Erreur pendant la lecture de la liste des tableaux du dossier : Le fichier est "
                                      "en lecture seule.")});
    ASSERT_TRUE(OterMarqueUtilisation(chemin));
    // Compared after the mark is removed: the refused renaming left the list's bytes as they were.
    EXPECT_EQ(dossier.lire(chemin.mid(dossier.chemin().size())), liste);
}

TEST_F(RenommerTest, UneListeQuiNePeutEtreEcriteGardeLeNom)
{
    // The disk takes nothing when the list is written back: said, no file
    // changed, the folder window and the list in memory as they were.
    TfmDossiersBulletins* dossiers = OuvrirSyntheses(1);
    const QStringList noms = Textes(dossiers->NomsTableaux);
    const QString courant = dossiers->NomsTableaux->currentItem()->text();
    const auto liste = ListeTableaux;
    // Taken with the names and the list before the dialog opens, and over the whole base folder,
    // so a change outside the list's own file can show too.
    const auto fichiers = qvtest::FichiersSousDossier(CheminBase);
    Ouvrir();
    Taper(QStringLiteral("Troisieme B"));
    // click() does nothing on a disabled button, so the refused writing would never be tried.
    ASSERT_TRUE(fenetre->btnOK->isEnabled());
    messages->Vider();
    {
        // The predicate answers true for every write, which then fails with ENOSPC, no space left.
        // The object lives only in this block, around the click.
        qvtest::EcritureRefusee disque([](const QString&, unsigned long) { return true; }, ENOSPC);
        fenetre->btnOK->click();
    }
    ASSERT_EQ(messages->Textes().size(), 1) << messages->Textes().join(u'|').toStdString();
    EXPECT_TRUE(messages->Textes()[0].startsWith(QStringLiteral("La commande n'a pas pu aboutir. ")))
        << messages->Textes()[0].toStdString();
    EXPECT_EQ(qvtest::FichiersSousDossier(CheminBase), fichiers);
    EXPECT_EQ(ListeTableaux, liste);
    EXPECT_EQ(Textes(dossiers->NomsTableaux), noms);
    EXPECT_EQ(dossiers->NomsTableaux->currentItem()->text(), courant);
    // The selected table must keep its old name too: memory may not run ahead of a list that was
    // never written.
    EXPECT_EQ(TableauSelectionne->Nom, courant);
}
