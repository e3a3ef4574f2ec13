// The folder-password dialog on the demonstration set: a password set,
// typed to unlock the folder at the teacher's level, changed, removed; a
// teacher folder's code stored in the teachers file.
#include "principaledemotest.h"

#include "commun/attentes.h"
#include "commun/fenetres/routessaisie.h"

#include "platform/fenetres/filtrecp1252.h"
#include "base/fichiersbase.h"
#include "base/motdepassedossier.h"
#include "platform/marqueutilisation.h"
#include "platform/nomsfichiers.h"
#include "shell/fenetres/fmdossiersbulletins.h"
#include "shell/fenetres/fmdossiersprofesseurs.h"
#include "shell/fenetres/fmmotdepasse.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QApplication>
#include <QTest>

using namespace qv;

namespace {

// Fixture for the password dialog over the two kinds of folder, bulletin folders and teacher
// folders. Which one a password goes to depends on the folder window opened last, and whether the
// dialog sets or unlocks depends on NiveauAcces and the folder's lock.
class MotDePasseTest : public qvtest::PrincipaleDemoTest
{
protected:
    TfmDossiersBulletins* ChoisirConseils()
    {
        // The folder window is opened through the menu the first time only; later calls reuse it.
        if (!fmDossiersBulletins)
            principale->Action(QStringLiteral("mnDossiersdebulletins1"))->trigger();
        // Setting the row that is already current signals no change in Qt. Passing through row 0
        // makes row 1 a new choice each time, so the lock is worked out again for the present
        // NiveauAcces.
        fmDossiersBulletins->NomsDossiers->setCurrentRow(0);
        fmDossiersBulletins->NomsDossiers->setCurrentRow(1);
        return fmDossiersBulletins.data();
    }
    TfmMotDePasse* Ouvrir()
    {
        auto* fenetre = new TfmMotDePasse(principale.get());
        // Shown without exec(), so the test keeps control and can type. Callers keep the result in
        // a QPointer because the window may be gone once it closes.
        fenetre->show();
        return fenetre;
    }
    static void Taper(QLineEdit* Boite, const QString& Texte)
    {
        // The box is emptied and filled with key events, so the text passes through the box's own
        // input rules. An empty Texte just leaves the box empty, which is how a password is
        // removed.
        Boite->selectAll();
        QTest::keyClick(Boite, Qt::Key_Backspace);
        QTest::keyClicks(Boite, Texte);
    }
    // The password on disk, as the folder list reads it again.
    QString MotDePasseLu()
    {
        // A list of its own, filled from the file, so that a value changed only in memory cannot
        // pass for a saved one. The tests rely on Id 1 being the folder that ChoisirConseils
        // selects.
        ListeBase<TDossSynth> liste;
        EXPECT_TRUE(LireFichierDossiersSynthese(liste));
        for (const auto& d : liste)
            if (d->Id == 1)
                return d->MotDePasse;
        // Differs from an empty string, so a missing folder is not taken for a folder without a
        // password.
        return QStringLiteral("?");
    }
};

} // namespace

TEST_F(MotDePasseTest, PoseDeverrouilleChangeEtRetire)
{
    NiveauAcces = 2;
    TfmDossiersBulletins* dossiers = ChoisirConseils();
    ASSERT_FALSE(DossierVerrouille);

    // Set mode: two boxes, OK while they match.
    QPointer<TfmMotDePasse> f = Ouvrir();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Mot de passe"));
    EXPECT_FALSE(f->ModeDeverrouillage());
    EXPECT_EQ(ContexteAide, 128);
    EXPECT_EQ(f->Label2->text(), QStringLiteral("Nouveau mot de passe"));
    EXPECT_TRUE(f->Edit2->isVisible());
    EXPECT_TRUE(f->bvPwd2->isVisible());
    EXPECT_EQ(f->Edit1->echoMode(), QLineEdit::Password);
    EXPECT_EQ(LongueurLimite(f->Edit1), 8);
    EXPECT_TRUE(f->btnOK->isEnabled()); // both empty
    // Typed in lower case and held in capitals; with "CLES" in one box and nothing in the other,
    // OK goes grey.
    Taper(f->Edit1, QStringLiteral("cles"));
    EXPECT_EQ(f->Edit1->text(), QStringLiteral("CLES"));
    EXPECT_FALSE(f->btnOK->isEnabled());
    QTest::keyClick(f->Edit1, Qt::Key_Return);
    // Return in the first box moves on to the second. An inactive window has no focused widget, so
    // the check accepts that case too.
    EXPECT_TRUE(f->Edit2->hasFocus() || !f->isActiveWindow());
    Taper(f->Edit2, QStringLiteral("clES"));
    ASSERT_TRUE(f->btnOK->isEnabled());
    if (qEnvironmentVariableIsSet("QV_CAPTURE"))
        f->grab().save(qEnvironmentVariable("QV_CAPTURE"));
    QTest::keyClick(f->Edit2, Qt::Key_Return);
    // The window may have been deleted or only hidden by closing; testing the QPointer first
    // avoids a call through null.
    EXPECT_TRUE(!f || !f->isVisible());
    EXPECT_EQ(MotDePasseLu(), QStringLiteral("CLES"));
    EXPECT_EQ(DossSynthCourant->MotDePasse, QStringLiteral("CLES"));

    // At the teacher's level the folder is locked; the password unlocks it.
    NiveauAcces = 0;
    // Chosen again after the level changes, because the lock follows from the selection and not
    // from NiveauAcces alone.
    ChoisirConseils();
    ASSERT_TRUE(DossierVerrouille);
    EXPECT_TRUE(dossiers->lbDossProtege->isVisibleTo(dossiers));
    f = Ouvrir();
    EXPECT_TRUE(f->ModeDeverrouillage());
    EXPECT_EQ(f->Label2->text(), QStringLiteral("Demande de mot de passe"));
    // The second box and its label are hidden in this mode: there is one password to compare with
    // the stored one, and nothing to confirm.
    EXPECT_FALSE(f->Edit2->isVisibleTo(f));
    EXPECT_FALSE(f->Label3->isVisibleTo(f));
    EXPECT_FALSE(f->btnOK->isEnabled());
    if (qEnvironmentVariableIsSet("QV_CAPTURE2"))
        f->grab().save(qEnvironmentVariable("QV_CAPTURE2"));
    Taper(f->Edit1, QStringLiteral("faux"));
    QTest::keyClick(f->Edit1, Qt::Key_Return);
    // A wrong password gives one message, empties the box and keeps both the window and the lock,
    // so that another try can follow at once.
    EXPECT_EQ(messages->Textes(), QStringList{QStringLiteral("Erreur sur le mot de passe. ")});
    EXPECT_TRUE(f);
    EXPECT_TRUE(f->Edit1->text().isEmpty());
    EXPECT_TRUE(DossierVerrouille);
    Taper(f->Edit1, QStringLiteral("cles"));
    QTest::keyClick(f->Edit1, Qt::Key_Return);
    EXPECT_TRUE(!f || !f->isVisible());
    // Unlocking changes the global flag and the folder window behind the dialog, whose protection
    // label goes and whose table list takes its normal text colour.
    EXPECT_FALSE(DossierVerrouille);
    EXPECT_FALSE(dossiers->lbDossProtege->isVisibleTo(dossiers));
    EXPECT_EQ(dossiers->NomsTableaux->palette().color(QPalette::Text), VersQColor(Options.CouleursGrilles[2]));
    // Choosing the folder again locks it again.
    ChoisirConseils();
    EXPECT_TRUE(DossierVerrouille);

    // The administrator changes it, then removes it with both boxes emptied.
    NiveauAcces = 2;
    ChoisirConseils();
    f = Ouvrir();
    // At this level the current password is already in the first box, so both boxes have to be
    // typed over.
    EXPECT_EQ(f->Edit1->text(), QStringLiteral("CLES"));
    Taper(f->Edit1, QStringLiteral("NEUF"));
    Taper(f->Edit2, QStringLiteral("NEUF"));
    f->btnOK->click();
    EXPECT_EQ(MotDePasseLu(), QStringLiteral("NEUF"));
    f = Ouvrir();
    Taper(f->Edit1, QString());
    Taper(f->Edit2, QString());
    // Two empty boxes match, so OK is allowed, and the empty password saved means none: the folder
    // opens even at level 0.
    ASSERT_TRUE(f->btnOK->isEnabled());
    f->btnOK->click();
    EXPECT_EQ(MotDePasseLu(), QString());
    NiveauAcces = 0;
    ChoisirConseils();
    EXPECT_FALSE(DossierVerrouille);

    // No password ever reached a box or the journal.
    for (const QString& texte : messages->Textes())
        EXPECT_FALSE(texte.contains(QStringLiteral("CLES")) || texte.contains(QStringLiteral("NEUF")));
}

TEST_F(MotDePasseTest, LeCodeDUnDossierDeProfesseur)
{
    principale->Action(QStringLiteral("mnDossProf"))->trigger();
    ASSERT_TRUE(fmDossiersProfesseurs && ProfesseurCourant);
    // The Id is kept because the entry is looked up afterwards in two separate lists, the one read
    // from the file and ListeProfesseurs.
    const int32_t id = ProfesseurCourant->Id;
    QPointer<TfmMotDePasse> f = Ouvrir();
    EXPECT_EQ(ContexteAide, 127);
    EXPECT_FALSE(f->ModeDeverrouillage());
    // Ten letters meet the limit of eight: "abcdefghij" is held as "ABCDEFGH", which equals the
    // second box, so OK saves it.
    Taper(f->Edit1, QStringLiteral("abcdefghij"));
    Taper(f->Edit2, QStringLiteral("ABCDEFGH"));
    f->btnOK->click();
    ListeBase<TProfesseur> profs;
    ASSERT_TRUE(LireFichierProfesseurs(profs));
    const auto prof = ChercherParId(profs, id);
    ASSERT_TRUE(prof);
    EXPECT_EQ(prof->CodeProf, QStringLiteral("ABCDEFGH"));
    ASSERT_TRUE(ChercherParId(ListeProfesseurs, id));
    EXPECT_EQ(ChercherParId(ListeProfesseurs, id)->CodeProf, QStringLiteral("ABCDEFGH"));

    // Equal ignoring case and accents.
    EXPECT_TRUE(MotsDePasseEgaux(QStringLiteral("éte"), QStringLiteral("ETE")));
    // The first argument stands for unlocking. An empty entry is refused there, but accepted when
    // setting a password, where it removes the one in place.
    EXPECT_FALSE(EtatOKMotDePasse(true, QString(), QString()));
    EXPECT_TRUE(EtatOKMotDePasse(false, QString(), QString()));
}

TEST_F(MotDePasseTest, LeProfesseurPrincipalDeverrouilleParLeMenu)
{
    // At the main teacher's level, as the program runs: a protected folder
    // is locked, and the Dossier menu's command asks for its password.
    NiveauAcces = 2;
    ChoisirConseils();
    // Saved without the dialog. The first argument picks the target: true for the bulletin folder
    // chosen, false for the current teacher's code.
    ASSERT_TRUE(EnregistrerMotDePasseDossier(true, QStringLiteral("SECRET")));
    NiveauAcces = 1;
    ChoisirConseils();
    ASSERT_TRUE(DossierVerrouille);
    QAction* commande = principale->Action(QStringLiteral("mnMotdePasse"));
    ASSERT_TRUE(commande->isEnabled());
    bool vu = false;
    // Queued before the trigger because the command opens the dialog modally and returns only once
    // it closes. vu stays false if no such dialog appeared or if it was not in unlock mode.
    qvtest::PlusTard([&vu] {
        auto* f = qobject_cast<TfmMotDePasse*>(QApplication::activeModalWidget());
        if (!f)
            return;
        vu = f->ModeDeverrouillage();
        QTest::keyClicks(f->Edit1, QStringLiteral("secret"));
        QTest::keyClick(f->Edit1, Qt::Key_Return);
    });
    commande->trigger();
    EXPECT_TRUE(vu);
    EXPECT_FALSE(DossierVerrouille);
    EXPECT_FALSE(fmDossiersBulletins->lbDossProtege->isVisibleTo(fmDossiersBulletins));
}

TEST_F(MotDePasseTest, UnMotDePasseQueLeFichierRefuseNEstPasGarde)
{
    NiveauAcces = 2;
    ChoisirConseils();
    ASSERT_TRUE(EnregistrerMotDePasseDossier(true, QStringLiteral("ANCIEN")));
    const QString fichier = ResoudreChemin(CheminBase + kFichierDossiersSynthese);
    // A file marked in use refuses the save, which makes the next call fail. The mark comes off
    // again before the list is written further down.
    ASSERT_TRUE(PoserMarqueUtilisation(fichier));
    EXPECT_FALSE(EnregistrerMotDePasseDossier(true, QStringLiteral("NOUVEAU")));
    ASSERT_TRUE(OterMarqueUtilisation(fichier));
    EXPECT_EQ(DossSynthCourant->MotDePasse, QStringLiteral("ANCIEN"));
    // The selected entry and the list entry with its Id are both checked, since the list is what a
    // later save writes.
    ASSERT_TRUE(ChercherParId(ListeDossSynth, DossSynthCourant->Id));
    EXPECT_EQ(ChercherParId(ListeDossSynth, DossSynthCourant->Id)->MotDePasse, QStringLiteral("ANCIEN"));
    // A later write of the list saves the password the file still holds.
    ASSERT_TRUE(EnregistrerFichierDossiersSynthese(ListeDossSynth));
    EXPECT_EQ(MotDePasseLu(), QStringLiteral("ANCIEN"));

    // The same for a teacher folder's code.
    principale->Action(QStringLiteral("mnDossProf"))->trigger();
    ASSERT_TRUE(ProfesseurCourant);
    // The code the set came with; the refused save must put it back in memory.
    const QString code = ProfesseurCourant->CodeProf;
    const QString profs = ResoudreChemin(CheminBase + kFichierProfesseurs);
    ASSERT_TRUE(PoserMarqueUtilisation(profs));
    EXPECT_FALSE(EnregistrerMotDePasseDossier(false, QStringLiteral("NOUVEAU")));
    ASSERT_TRUE(OterMarqueUtilisation(profs));
    EXPECT_EQ(ProfesseurCourant->CodeProf, code);
}

TEST_F(MotDePasseTest, UnCaractereQueLaListeNeTientPasNeFermePasLeDossier)
{
    // Set with a sign the folder list cannot hold, the password is kept as
    // the list holds it, and typed again the same way it opens the folder.
    NiveauAcces = 2;
    ChoisirConseils();
    const auto taper = [](QLineEdit* Boite) {
        Boite->clear();
        qvtest::RoutesSaisie()[0].Saisir(Boite, QStringLiteral("cl\u2265e"));
    };
    QPointer<TfmMotDePasse> f = Ouvrir();
    taper(f->Edit1);
    taper(f->Edit2);
    EXPECT_EQ(f->Edit1->text(), QStringLiteral("CLE"));
    f->btnOK->click();
    EXPECT_EQ(MotDePasseLu(), QStringLiteral("CLE"));

    NiveauAcces = 0;
    ChoisirConseils();
    ASSERT_TRUE(DossierVerrouille);
    f = Ouvrir();
    // The same entry loses the same sign, so "CLE" is compared with the stored "CLE" and the
    // folder opens without an error message.
    taper(f->Edit1);
    QTest::keyClick(f->Edit1, Qt::Key_Return);
    EXPECT_FALSE(DossierVerrouille);
    EXPECT_TRUE(messages->Textes().isEmpty());
}
