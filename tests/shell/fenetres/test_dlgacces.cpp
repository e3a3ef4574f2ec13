/*
 * Tests the change of access level, which may ask for a password and close the open windows. Most
 * tests go through Choisir, which queues the user's answers before making the blocking call, since
 * the dialog runs its own event loop; two others drive the dialog directly. They then compare the
 * global level, the windows still open and the exact list of message boxes shown. Guards put the
 * options and the level back after each test.
 */
#include "commun/affichage.h"
#include "commun/attentes.h"
#include "commun/fenetres/reduction.h"
#include "commun/gardes.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "shell/fenetres/dlgacces.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace qv;

namespace {

class ChangementAcces : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Level 0 has no password, which is what lets it be reached without a dialog.
        Options.MotDePasseNiveau0 = QString();
        Options.MotDePasseNiveau1 = QStringLiteral("princip");
        Options.MotDePasseNiveau2 = QStringLiteral("rectorat");
        NiveauAcces = 1;
        principale_.resize(600, 400);
    }

    void OuvrirFenetres(int Nombre)
    {
        for (int i = 0; i < Nombre; ++i)
            zone_.addSubWindow(new QWidget)->show();
    }
    int FenetresOuvertes()
    {
        // Closed windows are deleted later, and outside a running event loop those deletions must
        // be sent by hand, or the windows could still be counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return static_cast<int>(zone_.subWindowList().size());
    }
    // Runs the switch; Saisies are typed in the dialog, each followed by OK,
    // and a dialog still open afterwards is cancelled.
    bool Choisir(int Niveau, const QStringList& Saisies, bool* DialogueVu = nullptr)
    {
        // Queued before the switch starts, because the modal dialog blocks the call below until
        // something closes it.
        qvtest::PlusTard([&] {
            auto* dialogue = qobject_cast<TdlgAcces*>(QApplication::activeModalWidget());
            if (DialogueVu != nullptr)
                *DialogueVu = dialogue != nullptr;
            if (dialogue == nullptr)
                return;
            for (const QString& saisie : Saisies) {
                // The dialog may close itself on a right password or on too many wrong ones; the
                // remaining entries are then dropped.
                if (!dialogue->isVisible())
                    break;
                dialogue->edMotDePasse->setText(saisie);
                dialogue->btnok->click();
                // Still open after OK means the password was refused; note whether the box was
                // emptied for the next try.
                if (dialogue->isVisible())
                    vides_.append(dialogue->edMotDePasse->text().isEmpty());
            }
            // Without this, a dialog left open would block the test for ever.
            if (dialogue->isVisible())
                dialogue->btnAnnuler->click();
        });
        const bool resultat = ChoisirNiveauAcces(Niveau, &zone_, &principale_);
        // If no dialog opened, the queued answer is still waiting and refers to this call's
        // arguments, so it has to run before they go.
        QCoreApplication::processEvents();
        return resultat;
    }

    qvtest::Garder<TFichierOptions> options_{Options};
    qvtest::Garder<uint8_t> niveau_{NiveauAcces};
    qvtest::BoitesEnregistrees boites_;
    QWidget principale_;
    // Declared after its parent, so destroyed before it; otherwise the parent would try to delete
    // a member.
    QMdiArea zone_{&principale_};
    QList<bool> vides_;
};

const QString kFermeture = QStringLiteral("Toutes les fenêtres vont être fermées.");
// The trailing space belongs to the message, as the texts are compared exactly.
const QString kErreur = QStringLiteral("Erreur sur le mot de passe. ");

} // namespace

TEST_F(ChangementAcces, UnNiveauLibreChangeSansDialogueEtNePrevientQueSiDesFenetresSontOuvertes)
{
    // Starts true, so that the false expected below proves the queued answer ran and found no
    // dialog.
    bool dialogue = true;
    EXPECT_TRUE(Choisir(0, {}, &dialogue));
    EXPECT_FALSE(dialogue);
    EXPECT_EQ(NiveauAcces, 0);
    EXPECT_TRUE(boites_->Textes().isEmpty());

    NiveauAcces = 1;
    OuvrirFenetres(2);
    EXPECT_TRUE(Choisir(0, {}));
    EXPECT_EQ(NiveauAcces, 0);
    EXPECT_EQ(boites_->Textes(), QStringList{kFermeture});
    EXPECT_EQ(FenetresOuvertes(), 0);
}

TEST_F(ChangementAcces, LeBonMotDePasseSansCasseNiAccentsFermeLesFenetresEtChangeLeNiveau)
{
    Options.MotDePasseNiveau2 = QStringLiteral("récré");
    OuvrirFenetres(1);
    bool dialogue = false;
    // Capitals without accents must match the accented lower-case password set above.
    EXPECT_TRUE(Choisir(2, {QStringLiteral("RECRE")}, &dialogue));
    EXPECT_TRUE(dialogue);
    EXPECT_EQ(NiveauAcces, 2);
    EXPECT_EQ(FenetresOuvertes(), 0);
    // The notice comes before the password, and nothing else is said.
    EXPECT_EQ(boites_->Textes(), QStringList{kFermeture});
}

TEST_F(ChangementAcces, DeuxErreursLaissentLeDialogueOuvertAvecUneBoiteVide)
{
    // The second entry is the password of level 1: it must not open level 2. The third is right
    // and closes the dialog, so only two emptied boxes are recorded.
    EXPECT_TRUE(Choisir(2, {QStringLiteral("faux"), QStringLiteral("princip"), QStringLiteral("rectorat")}));
    EXPECT_EQ(NiveauAcces, 2);
    EXPECT_EQ(vides_, QList<bool>({true, true}));
    EXPECT_EQ(boites_->Textes(), QStringList({kErreur, kErreur}));
}

TEST_F(ChangementAcces, LaTroisiemeErreurFermeLeDialogueSansRienChanger)
{
    OuvrirFenetres(2);
    bool dialogue = false;
    // The fourth entry is the right password but is never typed: the third error has already
    // closed the dialog.
    EXPECT_FALSE(Choisir(2, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("rectorat")},
                         &dialogue));
    EXPECT_TRUE(dialogue);
    EXPECT_EQ(NiveauAcces, 1);
    // The notice was shown, yet both windows remain: they close only once the password is
    // accepted.
    EXPECT_EQ(FenetresOuvertes(), 2);
    EXPECT_EQ(boites_->Textes(), QStringList({kFermeture, kErreur, kErreur, kErreur}));
    // A password is never repeated to the user.
    for (const QString& texte : boites_->Textes())
        EXPECT_FALSE(texte.contains(QStringLiteral("rectorat")));
}

// Minimised and restored, the request is not made anew: what was typed
// stays, and the tries already made still count.
TEST_F(ChangementAcces, UneReductionNeRemetNiLaSaisieNiLesEssaisAZero)
{
    TdlgAcces dialogue(&principale_, &zone_);
    dialogue.DefinirNiveauDemande(2);
    bool restauree = false;
    // Starts true, so the test fails if the queued steps never run.
    bool ouvertApres = true;
    QString gardee;
    qvtest::PlusTard([&] {
        for (const QString& faux : {QStringLiteral("a"), QStringLiteral("b")}) {
            dialogue.edMotDePasse->setText(faux);
            dialogue.btnok->click();
        }
        dialogue.edMotDePasse->setText(QStringLiteral("rect"));
        // Two errors are already counted and a partial entry is in the box. If the minimising
        // reset the count, the next wrong try would be the first and the dialog would stay open.
        restauree = qvtest::ReduireEtRestaurer(dialogue);
        gardee = dialogue.edMotDePasse->text();
        dialogue.edMotDePasse->setText(QStringLiteral("c"));
        dialogue.btnok->click();
        ouvertApres = dialogue.isVisible();
        if (ouvertApres)
            dialogue.btnAnnuler->click();
    });
    EXPECT_EQ(dialogue.exec(), QDialog::Rejected);
    EXPECT_TRUE(restauree);
    EXPECT_EQ(gardee, QStringLiteral("rect"));
    EXPECT_FALSE(ouvertApres);
    EXPECT_EQ(NiveauAcces, 1);
    // The dialog is run directly here, so the notice about closing windows is not among the boxes.
    EXPECT_EQ(boites_->Textes(), QStringList({kErreur, kErreur, kErreur}));
}

TEST_F(ChangementAcces, AnnulerOuUnNiveauInconnuLaisseLeNiveau)
{
    NiveauAcces = 0;
    OuvrirFenetres(1);
    // With no entries, Choisir just cancels the dialog.
    EXPECT_FALSE(Choisir(1, {}));
    EXPECT_EQ(NiveauAcces, 0);
    EXPECT_EQ(FenetresOuvertes(), 1);
    EXPECT_FALSE(Choisir(4, {}));
    EXPECT_EQ(NiveauAcces, 0);
}

TEST_F(ChangementAcces, EntreeDansLaBoiteValideLeMotDePasse)
{
    NiveauAcces = 0;
    TdlgAcces dialogue(&principale_, &zone_);
    dialogue.DefinirNiveauDemande(1);
    qvtest::PlusTard([&] {
        dialogue.edMotDePasse->setText(QStringLiteral("princip"));
        // Return typed in the field must act like the OK button, or exec would not come back
        // accepted.
        QTest::keyClick(dialogue.edMotDePasse, Qt::Key_Return);
    });
    EXPECT_EQ(dialogue.exec(), QDialog::Accepted);
    EXPECT_EQ(NiveauAcces, 1);
    // Eight characters are just enough for the longest password set in SetUp.
    EXPECT_EQ(dialogue.edMotDePasse->maxLength(), 8);
    EXPECT_EQ(dialogue.edMotDePasse->echoMode(), QLineEdit::Password);
}
