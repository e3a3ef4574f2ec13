// The subject comment entry on a teacher table of the demonstration set:
// the three frames stored on leaving a student, the moves, the period lock,
// the bank (choose, add, save all) with its target, and the spell check.
#include "vurorertest.h"

#include "commun/affichage.h"

#include "council/banqueappreciations.h"
#include "council/fenetres/dlgappr.h"
#include "council/fenetres/dlgappreciations.h"
#include "council/fenetres/dlgorthographe.h"
#include "council/fenetres/memoappreciation.h"
#include "council/verificationorthographe.h"
#include "platform/fichiertexte.h"
#include "shell/fenetres/applicationqv.h"
#include "tables/fenetres/grillestring.h"
#include "tables/insertionexamen.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

using namespace qv;

namespace {

// The path is relative to the demonstration base and names the bank in the folder of the teacher
// table that SetUp opens. Another folder would make Banque() read a file the window never writes.
const QString kBanqueKeller = QStringLiteral("Notes/Doss7/Appr.txt");

// A checker with fixed answers, so the tests need no installed dictionary: one word is wrong, and
// one suggestion is given for it.
class OrthographeTest final : public IOrthographe
{
public:
    // The comparison is exact and on one word, so the text "Bon travial" is found wrong only if
    // the caller splits it into words first.
    bool Correct(const QString& Mot) override { return Mot != QLatin1String("travial"); }
    QStringList Suggestions(const QString&) override { return {Suggestion}; }
    // Public so that a test can change it before handing the checker over as a plain IOrthographe.
    QString Suggestion = QStringLiteral("travail");
};

// Each test starts with the teacher table open on its first student. The window and the tests
// share the globals TableauOuvert, fmTableau and TableauModifie, so a test resets the modified
// flag itself before checking who sets it.
class DlgAppreciationsTest : public qvtest::VurorerTest
{
protected:
    void SetUp() override
    {
        VurorerTest::SetUp();
        ChoisirTableauProfesseur("3A Allemand LV2");
        principale->mnOuvrirTabSynthClick();
        ASSERT_TRUE(fmTableau);
        fmTableau->grNoms->SetRow(0);
        // SetRow moves the row from code; the click handler is then called by hand, as a user's
        // choice of the student would do.
        fmTableau->grNomsClick();
    }
    void TearDown() override
    {
        // The empty factory takes away the one a test installed, which would otherwise still serve
        // the next test.
        InstallerFabriqueOrthographe({});
        // The comment window goes before the base class closes what it works on. The pointer is
        // null when no test window is left, and deleting null does nothing.
        delete dlgAppreciations.data();
        VurorerTest::TearDown();
    }
    // Opens the window without blocking, so the test can drive it line by line. The caller must
    // not delete it: TearDown does, through dlgAppreciations.
    TdlgAppreciations& Montrer()
    {
        auto* f = new TdlgAppreciations(principale.get());
        dlgAppreciations = f;
        f->setModal(false);
        f->show();
        return *f;
    }
    // Reads the file again at each call, so the checks see what reached the disk and not what a
    // window holds in memory.
    TBanqueAppreciations Banque() const
    {
        TBanqueAppreciations b;
        b.Lire(Lire(kBanqueKeller));
        return b;
    }
};

} // namespace

TEST_F(DlgAppreciationsTest, UneAppreciationTapeeEstRangeeEnTroisPartiesEnQuittantLEleve)
{
    TdlgAppreciations& f = Montrer();
    const int t = TableauOuvert->GetPeriodeCourante();
    // One tab more than there are periods: with 3 periods the tabs run from 0 to 3, and the last
    // index equals GetNombrePeriodes().
    EXPECT_EQ(f.tbApprProf->count(), TableauOuvert->GetNombrePeriodes() + 1);
    EXPECT_EQ(f.tbApprProf->currentIndex(), fmTableau->TabSet1->currentIndex());
    EXPECT_FALSE(f.btnPrecedent->isEnabled());
    EXPECT_TRUE(f.btnSuivant->isEnabled());
    EXPECT_EQ(f.gbApprEl->title(), "  " + fmTableau->grNoms->Cells(0, 0) + "  " + fmTableau->grNoms->Cells(1, 0) + "  ");
    // Cleared here so that the check after the typing proves that the typing set it.
    TableauModifie = false;
    TaperMemo(f.Memo1, QStringLiteral("Bon travail"));
    // Neither Enter nor Ctrl+Enter may leave a line break in the frame: the stored first part
    // below is exactly "Bon travail".
    QTest::keyClick(f.Memo1, Qt::Key_Return);
    QTest::keyClick(f.Memo1, Qt::Key_Return, Qt::ControlModifier);
    TaperMemo(f.Memo2, QString());
    TaperMemo(f.Memo3, QStringLiteral("Relire ses leçons"));
    EXPECT_TRUE(TableauModifie);
    f.btnSuivant->click();
    const QString stocke = TableauOuvert->GetAppreciation(t, 0);
    // The three parts are joined by "/ -- /" even when one is empty. With nothing in the middle
    // the two separators touch, so the third part still comes back in the third frame.
    EXPECT_EQ(stocke, "Bon travail/ -- // -- /Relire ses leçons");
    EXPECT_EQ(stocke.count("/ -- /"), 2);
    EXPECT_EQ(fmTableau->grNotes->Cells(Options.NombreMaxColonnes, 0), stocke);
    EXPECT_EQ(fmTableau->grNoms->Row(), 1);
    EXPECT_TRUE(f.btnPrecedent->isEnabled());

    // Three empty frames store nothing, and the grid cell empties.
    TaperMemo(f.Memo1, QString());
    TaperMemo(f.Memo2, QString());
    TaperMemo(f.Memo3, QString());
    // Going back stores the second student first, then shows the first one, whose stored text is
    // split again: its third part returns to Memo3.
    f.btnPrecedent->click();
    EXPECT_EQ(TableauOuvert->GetAppreciation(t, 1), QString());
    EXPECT_EQ(fmTableau->grNotes->Cells(Options.NombreMaxColonnes, 1), QString());
    EXPECT_EQ(f.Memo3->toPlainText(), "Relire ses leçons");

    // The last student has no "Suivant"; Annuler keeps nothing of the shown one.
    fmTableau->grNoms->SetRow(fmTableau->grNoms->RowCount() - 1);
    // The row was moved from code, so the window is told to show that student; the buttons and
    // frames then match the last row.
    f.AfficherEleve();
    EXPECT_FALSE(f.btnSuivant->isEnabled());
    TaperMemo(f.Memo1, QStringLiteral("Oublié"));
    f.btnAnnuler->click();
    EXPECT_FALSE(TableauOuvert->GetAppreciation(t, fmTableau->grNoms->RowCount() - 1).contains("Oublié"));
}

TEST_F(DlgAppreciationsTest, UnePeriodeVerrouilleeGriseLaSaisieMaisSeRangeDansLaBanque)
{
    TGrilleTableau& T = *TableauOuvert;
    const int t = T.GetPeriodeCourante();
    // Students 0 and 2 share "Sérieux" to test duplicates, and student 0 has an empty third part,
    // which must not become a bank entry.
    T.SetAppreciation(t, 0, QStringLiteral("Sérieux/ -- /Progrès/ -- /"));
    T.SetAppreciation(t, 2, QStringLiteral("Sérieux/ -- /Efforts/ -- /Lire"));
    T.SetTextePeriode(t, QString());
    // The lock is held in a cell of the period's own block. It is written before Montrer() so that
    // the window finds the period locked when it opens.
    T.SetCellule(TGrilleTableau::DebutBloc(t) + Options.NombreMaxColonnes + 5, 6, QStringLiteral("2"));
    TdlgAppreciations& f = Montrer();
    for (QWidget* w : std::initializer_list<QWidget*>{f.Memo1, f.Memo2, f.Memo3, f.mApprCla, f.sbtnBanqAppr1,
                                                      f.sbtnAjoutAppr1, f.btnOrtho})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // Saving the whole period into the bank changes nothing in the table, so it stays available
    // while the entry is locked.
    EXPECT_TRUE(f.spdAppr->isEnabled());
    f.spdAppr->click();
    ASSERT_EQ(messages->Textes(), QStringList{"Toutes les appréciations de la période " + T.GetNomPeriode(t)
                                               + " sont enregistrées dans la banque d'appréciations."});
    // Each part in the list of its place, once; the class comment too,
    // empty as it is.
    const TBanqueAppreciations b = Banque();
    // "Sérieux" comes from two students but is listed once.
    EXPECT_EQ(b.Listes[0].count("Sérieux"), 1);
    EXPECT_TRUE(b.Listes[1].contains("Efforts") && b.Listes[1].contains("Progrès"));
    EXPECT_TRUE(b.Listes[2].contains("Lire"));
    EXPECT_FALSE(b.Listes[2].contains(""));
    EXPECT_EQ(b.Listes[3], QStringList{""});
    // The locked period's texts came back as shown.
    EXPECT_EQ(T.GetAppreciation(t, 0), "Sérieux/ -- /Progrès/ -- /");
}

TEST_F(DlgAppreciationsTest, LaBanqueSertLeMemoQueSesBoutonsBordent)
{
    TdlgAppreciations& f = Montrer();
    TBanqueAppreciations depart;
    // Ajouter numbers the lists from 1 while Listes is indexed from 0: list 2 is Listes[1] and the
    // second tab, and list 4 is Listes[3], the class comments.
    depart.Ajouter(2, QStringLiteral("Des progrès à l'oral"));
    depart.Ajouter(2, QStringLiteral("Attention à la conjugaison"));
    depart.Ajouter(2, QStringLiteral("Bonne participation"));
    depart.Ajouter(4, QStringLiteral("Groupe dynamique"));
    // The bank must be on disk before the button is clicked, since the window that opens shows the
    // file's entries.
    depart.Enregistrer(false, TableauOuvert->NomDossier);

    TaperMemo(f.Memo2, QStringLiteral("Assidu."));
    // The two buttons meet at the middle of the memo they serve. For a memo at y 100 and 90 high,
    // the first is at 100 + 45 - 35 = 110 and the second at 145.
    EXPECT_EQ(f.sbtnBanqAppr1->y(), f.Memo2->y() + f.Memo2->height() / 2 - 35);
    EXPECT_EQ(f.sbtnAjoutAppr1->y(), f.sbtnBanqAppr1->y() + 35);
    // The answer is prepared before the click, because the click does not return until the modal
    // window closes.
    qvtest::QuandModale<TdlgAppr>([](TdlgAppr& b) {
        EXPECT_EQ(b.TabSet1->count(), 4);
        EXPECT_EQ(b.TabSet1->tabText(3), "Classe");
        EXPECT_EQ(b.TabSet1->currentIndex(), 1);
        EXPECT_TRUE(b.ListeAppr2->isVisible());
        ASSERT_EQ(b.ListeAppr2->count(), 3);
        // Chosen last entry first, yet the text added to the memo follows the order of the list.
        b.ListeAppr2->item(2)->setSelected(true);
        b.ListeAppr2->item(0)->setSelected(true);
        b.Button1->click();
    });
    f.sbtnBanqAppr1->click();
    EXPECT_EQ(f.Memo2->toPlainText(), "Assidu. Attention à la conjugaison Des progrès à l'oral");
    ASSERT_TRUE(f.dlgAppr);
    // The bank window is kept after its choice, so its field must be empty again or the next
    // choice would start from the old one.
    EXPECT_TRUE(f.dlgAppr->Edit1->text().isEmpty());

    // Ctrl+A beside the class comment adds it to list 4, once.
    TaperMemo(f.mApprCla, QStringLiteral("Groupe calme"));
    // A single pair of buttons serves all the memos: it changes parent to follow the class
    // comment.
    EXPECT_EQ(f.sbtnBanqAppr1->parentWidget(), f.gbApprCla);
    QTest::keyClick(f.mApprCla, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(messages->Textes(), QStringList{"Ajout de l'appréciation effectué."});
    EXPECT_EQ(Banque().Listes[3], (QStringList{"Groupe calme", "Groupe dynamique"}));
    QTest::keyClick(f.mApprCla, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Banque().Listes[3].size(), 2);
    // Typing in Memo1 makes it the target again, so the add button now finds an empty text and
    // refuses it.
    TaperMemo(f.Memo1, QString());
    messages->Vider();
    f.sbtnAjoutAppr1->click();
    EXPECT_EQ(messages->Textes(),
              QStringList{"Aucune appréciation n'est saisie. Rien n'a été ajouté dans la banque d'appréciations."});
}

TEST_F(DlgAppreciationsTest, LaVerificationOrthographiqueRemplaceEtFinitParSonMessage)
{
    InstallerFabriqueOrthographe([] { return std::make_unique<OrthographeTest>(); });
    TdlgAppreciations& f = Montrer();
    TaperMemo(f.Memo1, QStringLiteral("Bon travial"));
    TaperMemo(f.mApprCla, QStringLiteral("Un travial suivi"));
    int questions = 0;
    // One prepared answer serves one question, so the handler prepares the next itself. It is a
    // std::function because it has to name itself. It stops at two, one wrong word in each of the
    // two texts, so no answer is left waiting.
    std::function<void(TdlgOrthographe&)> repondre = [&](TdlgOrthographe& d) {
        ++questions;
        EXPECT_EQ(d.edRemplacement->text(), "travail");
        d.btnRemplacer->click();
        if (questions < 2)
            qvtest::QuandModale<TdlgOrthographe>(repondre);
    };
    qvtest::QuandModale<TdlgOrthographe>(repondre);
    f.btnOrtho->click();
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(f.Memo1->toPlainText(), "Bon travail");
    EXPECT_EQ(f.mApprCla->toPlainText(), "Un travail suivi");
    EXPECT_EQ(messages->Textes(), QStringList{"Vérification grammaticale et orthographique terminée."});

    // A suggestion the comment file's code page cannot hold wholly is given
    // and put in as it holds it; the no-break space beside it stays.
    InstallerFabriqueOrthographe([] {
        auto orthographe = std::make_unique<OrthographeTest>();
        // Two signs that code page 1252 lacks: the thin space becomes an ordinary space and the
        // sign after the last space is dropped, which gives "tra vail " with its final space.
        orthographe->Suggestion = QStringLiteral("tra\u2009vail \u2265");
        return orthographe;
    });
    messages->Vider();
    f.Memo1->setPlainText(QStringLiteral("Bon travial\u00A0!"));
    f.mApprCla->setPlainText(QString());
    qvtest::QuandModale<TdlgOrthographe>([](TdlgOrthographe& d) {
        EXPECT_EQ(d.edRemplacement->text(), "tra vail ");
        d.btnRemplacer->click();
    });
    f.btnOrtho->click();
    // The final space of the replacement and the no-break space of the text stand side by side:
    // only the wrong word was replaced.
    EXPECT_EQ(f.Memo1->toPlainText(), QStringLiteral("Bon tra vail \u00A0!"));

    // Without a dictionary the texts stay as they are.
    InstallerFabriqueOrthographe([] { return std::unique_ptr<IOrthographe>(); });
    messages->Vider();
    TaperMemo(f.Memo1, QStringLiteral("Bon travial"));
    f.btnOrtho->click();
    // A factory that returns null gives this message alone, without the one that ends a check.
    EXPECT_EQ(messages->Textes(), QStringList{kDictionnaireAbsent});
    EXPECT_EQ(f.Memo1->toPlainText(), "Bon travial");
}

TEST_F(DlgAppreciationsTest, UnePeriodeDExamenCacheLAppreciationDeClasseEtLaGarde)
{
    // The table on screen is closed first: an insertion skips a table in use.
    TableauModifie = false;
    principale->mnFermerTabSynthClick();
    // No event loop runs between these lines, so the deferred deletion of the closed table window
    // is carried out by hand before the insertion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(InsererPeriodeExamen({"3A"}, "Conseils de classe", "Brevet blanc"));
    ChoisirTableauProfesseur("3A Allemand LV2");
    principale->mnOuvrirTabSynthClick();
    ASSERT_TRUE(fmTableau);
    // Taken after the reopening, since the table that SetUp opened has been closed.
    TGrilleTableau& T = *TableauOuvert;
    ASSERT_EQ(T.GetNombrePeriodesExamen(), 1);
    // The exam period is the last one: with 4 periods its index is 3, and tab 4 is the extra one.
    const int examen = T.GetNombrePeriodes() - 1;
    T.SetTextePeriode(examen, QStringLiteral("Épreuve commune"));
    TdlgAppreciations& f = Montrer();
    EXPECT_FALSE(f.gbApprCla->isHidden());
    f.tbApprProf->setCurrentIndex(examen);
    EXPECT_EQ(fmTableau->TabSet1->currentIndex(), examen);
    EXPECT_EQ(T.GetPeriodeCourante(), examen);
    EXPECT_TRUE(f.gbApprCla->isHidden());
    TaperMemo(f.Memo1, QStringLiteral("Bon oral"));
    f.btnSuivant->click();
    EXPECT_EQ(T.GetAppreciation(examen, 0), "Bon oral/ -- // -- /");
    // Storing the student must not write the hidden class comment over the period's own text.
    EXPECT_EQ(T.GetTextePeriode(examen), "Épreuve commune");
}

// A slot that throws while the window fills, its tabs at the opening or a
// student's frames on "Suivant": the application's net catches it, and the
// user's next tab or typing is still heard.
TEST_F(DlgAppreciationsTest, UneExceptionPendantLOuvertureLaisseChoisirUnOnglet)
{
    auto* application = qobject_cast<TApplicationQv*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    // The second period chosen in the table window: the tabs, all made,
    // then take it.
    fmTableau->TabSet1->setCurrentIndex(1);
    ASSERT_EQ(fmTableau->TabSet1->currentIndex(), 1);
    // Montrer() is not used here: the throwing slot must be connected before show(), which is when
    // the tabs are filled.
    auto* f = new TdlgAppreciations(principale.get());
    dlgAppreciations = f;
    f->setModal(false);
    bool lancee = false;
    // std::exchange returns the former value, so the slot throws the first time tab 1 is chosen
    // and lets later changes pass.
    QObject::connect(f->tbApprProf, &QTabBar::currentChanged, f, [&lancee](int Onglet) {
        if (Onglet == 1 && !std::exchange(lancee, true))
            throw std::runtime_error("Le disque est plein.");
    });
    f->show();
    ASSERT_TRUE(lancee);
    EXPECT_EQ(application->ErreursRattrapees(), 1);
    // Forgets the error caused on purpose, so that it does not count with later ones.
    application->OublierErreursRattrapees();
    ASSERT_EQ(f->tbApprProf->count(), TableauOuvert->GetNombrePeriodes() + 1);
    QTest::mouseClick(f->tbApprProf, Qt::LeftButton, {}, f->tbApprProf->tabRect(0).center());
    EXPECT_EQ(f->tbApprProf->currentIndex(), 0);
    EXPECT_EQ(fmTableau->TabSet1->currentIndex(), 0);
    EXPECT_EQ(TableauOuvert->GetPeriodeCourante(), 0);
}

TEST_F(DlgAppreciationsTest, UneExceptionPendantLAffichageDUnEleveLaisseMarquerLaSuite)
{
    auto* application = qobject_cast<TApplicationQv*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    TdlgAppreciations& f = Montrer();
    bool lancee = false;
    QObject::connect(f.Memo1, &QPlainTextEdit::textChanged, &f, [&lancee] {
        if (!std::exchange(lancee, true))
            throw std::runtime_error("Le disque est plein.");
    });
    // A simulated mouse press goes through the application's event delivery, where the exception
    // is caught; click() would run the slots straight from the test.
    QTest::mouseClick(f.btnSuivant, Qt::LeftButton);
    ASSERT_TRUE(lancee);
    EXPECT_EQ(application->ErreursRattrapees(), 1);
    application->OublierErreursRattrapees();
    TableauModifie = false;
    TaperMemo(f.Memo1, QStringLiteral("Bien"));
    EXPECT_TRUE(TableauModifie);
}

// A separator typed in a frame would move the parts on the next showing:
// it becomes a blank as the frame is stored.
TEST_F(DlgAppreciationsTest, UnSeparateurTapeNeDeplacePasLesParties)
{
    TdlgAppreciations& f = Montrer();
    const int t = TableauOuvert->GetPeriodeCourante();
    TaperMemo(f.Memo1, QStringLiteral("Bien/ -- /sérieux"));
    TaperMemo(f.Memo2, QStringLiteral("Efforts"));
    TaperMemo(f.Memo3, QString());
    f.btnSuivant->click();
    // Kept as typed, the separator would make four parts, and the second frame would show
    // "sérieux" instead of "Efforts".
    EXPECT_EQ(TableauOuvert->GetAppreciation(t, 0), "Bien sérieux/ -- /Efforts/ -- /");
    f.btnPrecedent->click();
    EXPECT_EQ(f.Memo1->toPlainText(), "Bien sérieux");
    EXPECT_EQ(f.Memo2->toPlainText(), "Efforts");
    EXPECT_EQ(f.Memo3->toPlainText(), "");
}

// A stored part longer than the frame's limit passes through whole while
// nobody edits it; a key, a paste or a bank choice that would lengthen a
// frame beyond its limit is refused, a deletion is not.
TEST_F(DlgAppreciationsTest, UnTexteTropLongPasseEntierEtNeGranditPlus)
{
    const int t = TableauOuvert->GetPeriodeCourante();
    const QString long300(300, QLatin1Char('a'));
    const QString stocke = long300 + "/ -- /" + QString(250, QLatin1Char('b')) + "/ -- /c";
    TableauOuvert->SetAppreciation(t, 0, stocke);
    TdlgAppreciations& f = Montrer();
    EXPECT_EQ(f.Memo1->toPlainText(), long300);
    f.btnSuivant->click();
    EXPECT_EQ(TableauOuvert->GetAppreciation(t, 0), stocke);
    f.btnPrecedent->click();

    TableauModifie = false;
    QTextCursor fin = f.Memo1->textCursor();
    // At the end of the text, so that the Backspace further down has a character to remove.
    fin.movePosition(QTextCursor::End);
    f.Memo1->setTextCursor(fin);
    QTest::keyClick(f.Memo1, Qt::Key_X);
    EXPECT_EQ(f.Memo1->toPlainText(), long300);
    // A refused key must not mark the table as changed either.
    EXPECT_FALSE(TableauModifie);
    QApplication::clipboard()->setText(QStringLiteral("zz"));
    QTest::keyClick(f.Memo1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.Memo1->toPlainText(), long300);
    QTest::keyClick(f.Memo1, Qt::Key_Backspace);
    EXPECT_EQ(f.Memo1->toPlainText().size(), 299);
    EXPECT_TRUE(TableauModifie);
    QTest::keyClick(f.Memo1, Qt::Key_X);
    // At 299 characters the frame is still over its limit, so the deletion is accepted but a new
    // letter is not.
    EXPECT_EQ(f.Memo1->toPlainText().size(), 299);

    // A bank choice that would take the second frame past 255.
    TBanqueAppreciations depart;
    depart.Ajouter(2, QStringLiteral("Des progrès"));
    depart.Enregistrer(false, TableauOuvert->NomDossier);
    // The focus makes Memo2 the target of the bank buttons.
    f.Memo2->setFocus();
    TableauModifie = false;
    qvtest::QuandModale<TdlgAppr>([](TdlgAppr& b) {
        b.ListeAppr2->item(0)->setSelected(true);
        b.Button1->click();
    });
    f.sbtnBanqAppr1->click();
    // 250 characters, a space and the 11 of the choice would make 262: the choice is refused
    // whole, not cut at 255.
    EXPECT_EQ(f.Memo2->toPlainText(), QString(250, QLatin1Char('b')));
    EXPECT_FALSE(TableauModifie);
    // Under the limit the same choice is taken.
    TaperMemo(f.Memo2, QStringLiteral("Assidu."));
    qvtest::QuandModale<TdlgAppr>([](TdlgAppr& b) {
        b.ListeAppr2->item(0)->setSelected(true);
        b.Button1->click();
    });
    f.sbtnBanqAppr1->click();
    EXPECT_EQ(f.Memo2->toPlainText(), "Assidu. Des progrès");
}

TEST_F(DlgAppreciationsTest, LeBoutonPhotoMontreLaPhotoContreLeBordDroit)
{
    TdlgAppreciations& f = Montrer();
    VerifierBoutonPhoto(f, *f.bPhoto);
}

// The main window's command: the photo window shown beside the table
// window moves beside the comment window while it is open, and comes back
// beside the table window afterwards.
TEST_F(DlgAppreciationsTest, LaCommandeDeSaisieDeplaceLaPhotoEtLaRamene)
{
    // Puts the global back to its former value at the end of the test, however the test ends.
    qvtest::Garder<bool> afficher(AfficherPhoto);
    delete dlgAppreciations.data();
    principale->Action(QStringLiteral("mnphotoELeve"))->trigger();
    ASSERT_TRUE(DlgPhoto);
    // These pointers become null when their window is destroyed, which lets the test tell three
    // successive photo windows apart.
    const QPointer<TDlgPhoto> avant = DlgPhoto;
    QPointer<TDlgPhoto> pendant;
    bool vu = false;
    qvtest::QuandModale<TdlgAppreciations>([&](TdlgAppreciations& f) {
        vu = true;
        EXPECT_TRUE(f.bPhoto->isChecked());
        ASSERT_TRUE(DlgPhoto);
        pendant = DlgPhoto;
        // The command closed the table window's photo first.
        EXPECT_TRUE(!avant || !avant->isVisible());
        EXPECT_TRUE(DlgPhoto->isVisible());
        // right() is the last column inside the frame, so one more puts the photo just outside: a
        // frame at x 100 and 400 wide ends at 499, and the photo starts at 500.
        EXPECT_EQ(DlgPhoto->pos(), QPoint(f.frameGeometry().right() + 1, f.frameGeometry().top()));
        f.btnOK->click();
    });
    principale->mnAppreciationClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vu);
    EXPECT_FALSE(avant);
    EXPECT_FALSE(pendant);
    ASSERT_TRUE(DlgPhoto);
    EXPECT_TRUE(DlgPhoto->isVisible());
    EXPECT_TRUE(AfficherPhoto);

    // The photo put away in the comment window stays away.
    qvtest::QuandModale<TdlgAppreciations>([&](TdlgAppreciations& f) {
        f.bPhoto->click();
        f.btnOK->click();
    });
    principale->mnAppreciationClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(DlgPhoto);
    EXPECT_FALSE(AfficherPhoto);
}
