// The individual assessment on the council of 3A of the demonstration set:
// a change of observation and opinion written into the council file and
// the synthesis file as it leaves the student; a main teacher without the
// right to enter the syntheses writes nothing.
#include "vurorertest.h"

#include "commun/affichage.h"
#include "commun/attentes.h"
#include "commun/fenetres/reduction.h"
#include "commun/fenetres/routessaisie.h"
#include "commun/fenetres/textesentiers.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/modele.h"
#include "council/bilanindividuel.h"
#include "council/donneesvurorer.h"
#include "council/globalesvurorer.h"
#include "council/verificationorthographe.h"
#include "council/fenetres/dlgbilanindividuel.h"
#include "council/fenetres/dlgvurorer.h"
#include "council/fenetres/memoappreciation.h"
#include "platform/cp1252.h"
#include "shell/fenetres/applicationqv.h"
#include "shell/fenetres/dlgphoto.h"
#include "printing/bulletins/documentsbulletins.h"
#include "printing/fenetres/fenetresimpressionqt.h"
#include "printing/fenetres/fmapercu.h"
#include "printing/travailimpression.h"
#include "tables/fenetres/fmtableau.h"
#include "tables/fenetres/grillestring.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <stdexcept>
#include <utility>

using namespace qv;

namespace {

class BilanIndividuelTest : public qvtest::VurorerTest
{
protected:
    void TearDown() override
    {
        delete DlgBilanIndividuel.data();
        if (DlgVurorer) {
            VurorerModifie = false;
            delete DlgVurorer.data();
        }
        VurorerTest::TearDown();
    }
    TDlgBilanIndividuel& Ouvrir()
    {
        TDlgBilanIndividuel& f = Creer();
        f.show();
        return f;
    }
    // The assessment of the first student, made but not yet shown.
    TDlgBilanIndividuel& Creer()
    {
        OuvrirSynthese("3A");
        if (!DlgVurorer)
            DlgVurorer = new TDlgVurorer(principale.get());
        DlgVurorer->setModal(false);
        DlgVurorer->show();
        fmTableau->grNoms->SetRow(0);
        fmTableau->grNomsClick();
        OrdreParcours = 0;
        // The synthesis's own opinion labels, as a school sets them.
        const char* avis[5] = {"Félicitations", "Compliments", "Encouragements", "Mise en garde", "Avertissement"};
        for (int k = 0; k < 5; ++k)
            TableauOuvert->TextesBulletin[std::size_t(37 + k)] = QString::fromUtf8(avis[k]);
        return *new TDlgBilanIndividuel(DlgVurorer);
    }
    QString CheminSynthese() const { return TableauOuvert->Chemin; }
    qvtest::Garder<TFichierOptions> options_{Options};
    qvtest::Garder<uint8_t> niveau_{NiveauAcces};
};

TEST_F(BilanIndividuelTest, LeSuivantEnregistreLeConseilEtLaSyntheseDeLEleve)
{
    NiveauAcces = 1;
    Options.SaisieSynthesesNiveau1 = true;
    TDlgBilanIndividuel& f = Ouvrir();
    const int id = TableauOuvert->GetIdEleve(0);
    const int colonne = ColonneBilan(*TableauOuvert, Vurorer);
    f.mobservations->DefinirTexte(QStringLiteral("Très bon trimestre"));
    EXPECT_EQ(f.edAsynthese->itemText(1), QStringLiteral("Compliments"));
    EXPECT_EQ(f.edAsynthese->itemText(5), QStringLiteral("   "));
    f.edAsynthese->setCurrentIndex(1);
    f.edAsyntheseClick();
    EXPECT_TRUE(VurorerModifie);
    EXPECT_TRUE(f.bsuivant->isEnabled());
    EXPECT_FALSE(f.bPrecedent->isEnabled());
    f.bsuivant->click();
    EXPECT_EQ(fmTableau->grNoms->Row(), 1);

    TDonneesVurorer relu;
    ASSERT_TRUE(relu.LireFichierVurorer(CheminVurorer, 1));
    const int i = relu.ChercherEleveVurorer(QString::number(id));
    ASSERT_GE(i, 0);
    EXPECT_EQ(relu.AvisSynthese[std::size_t(i)][std::size_t(colonne)], 1);
    // The synthesis stays marked in use by the table window: its file is read as it is.
    const QByteArray synthese = Lire(QString(CheminSynthese()).remove(CheminBase));
    EXPECT_TRUE(synthese.contains("bon trimestre/ -- /"));
    // Back on the first student, the values read again.
    f.bPrecedent->click();
    EXPECT_EQ(f.mobservations->toPlainText(), QStringLiteral("Très bon trimestre"));
    EXPECT_EQ(f.edAsynthese->currentIndex(), 1);
    if (qEnvironmentVariableIsSet("QV_CAPTURE"))
        f.grab().save(qEnvironmentVariable("QV_CAPTURE") + QStringLiteral("_qv_dlgbilanindividuel.png"));
}

TEST_F(BilanIndividuelTest, UneExceptionPendantLAffichageDUnEleveLaisseMarquerLaSuite)
{
    // A slot that throws while the next student's assessment is shown: the
    // application's net catches it, and what the user types next still
    // marks the council changed.
    auto* application = qobject_cast<TApplicationQv*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    NiveauAcces = 1;
    Options.SaisieSynthesesNiveau1 = true;
    TDlgBilanIndividuel& f = Ouvrir();
    bool lancee = false;
    QObject::connect(f.mobservations, &QPlainTextEdit::textChanged, &f, [&lancee] {
        if (!std::exchange(lancee, true))
            throw std::runtime_error("Le disque est plein.");
    });
    QTest::mouseClick(f.bsuivant, Qt::LeftButton);
    ASSERT_TRUE(lancee);
    EXPECT_EQ(application->ErreursRattrapees(), 1);
    application->OublierErreursRattrapees();
    VurorerModifie = false;
    f.mobservations->setFocus();
    QTest::keyClicks(f.mobservations, QStringLiteral("Bien"));
    EXPECT_TRUE(VurorerModifie);
}

TEST_F(BilanIndividuelTest, UneExceptionPendantLOuvertureLaisseMarquerLaSuite)
{
    // The same while the assessment makes its period tabs at its opening.
    auto* application = qobject_cast<TApplicationQv*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    NiveauAcces = 1;
    Options.SaisieSynthesesNiveau1 = true;
    TDlgBilanIndividuel& f = Creer();
    bool lancee = false;
    QObject::connect(f.TabControl1, &QTabBar::currentChanged, &f, [&lancee] {
        if (!std::exchange(lancee, true))
            throw std::runtime_error("Le disque est plein.");
    });
    f.show();
    ASSERT_TRUE(lancee);
    EXPECT_EQ(application->ErreursRattrapees(), 1);
    application->OublierErreursRattrapees();
    VurorerModifie = false;
    f.edAsynthese->setFocus();
    QTest::keyClick(f.edAsynthese, Qt::Key_Down);
    EXPECT_TRUE(VurorerModifie);
}

// Minimised and restored, the assessment is not shown anew: what was typed
// and chosen stays on screen, and "Suiv." stores it.
TEST_F(BilanIndividuelTest, ReduitPuisRestaureIlGardeCeQuiAEteSaisi)
{
    NiveauAcces = 2;
    TDlgBilanIndividuel& f = Ouvrir();
    const int c = TableauOuvert->GetPeriodeCourante();
    const int id = TableauOuvert->GetIdEleve(0);
    const int colonne = ColonneBilan(*TableauOuvert, Vurorer);
    TaperMemo(f.mobservations, QStringLiteral("Des progrès nets"));
    f.edAsynthese->setCurrentIndex(2);
    f.edAsyntheseClick();
    ASSERT_TRUE(qvtest::ReduireEtRestaurer(f));
    EXPECT_EQ(f.mobservations->toPlainText(), QStringLiteral("Des progrès nets"));
    EXPECT_EQ(f.edAsynthese->currentIndex(), 2);
    f.bsuivant->click();
    EXPECT_EQ(fmTableau->grNoms->Row(), 1);
    EXPECT_TRUE(TableauOuvert->GetAppreciation(c, 0).startsWith(QStringLiteral("Des progrès nets/ -- /")))
        << TableauOuvert->GetAppreciation(c, 0).toStdString();
    TDonneesVurorer relu;
    ASSERT_TRUE(relu.LireFichierVurorer(CheminVurorer, 1));
    const int i = relu.ChercherEleveVurorer(QString::number(id));
    ASSERT_GE(i, 0);
    EXPECT_EQ(relu.AvisSynthese[std::size_t(i)][std::size_t(colonne)], 2);
}

// The observation and the behaviour are two parts of the synthesis's
// comment: a separator typed in them does not move the parts.
TEST_F(BilanIndividuelTest, UnSeparateurDansLObservationNeDeplacePasLesParties)
{
    NiveauAcces = 2;
    TDlgBilanIndividuel& f = Ouvrir();
    const int c = TableauOuvert->GetPeriodeCourante();
    TableauOuvert->SetAppreciation(c, 0, QStringLiteral("avant/ -- /avant/ -- /Retards"));
    TaperMemo(f.mobservations, QStringLiteral("Bien/ -- /sérieux"));
    TaperMemo(f.mComportement, QStringLiteral("Calme/ -- /"));
    f.bsuivant->click();
    EXPECT_EQ(TableauOuvert->GetAppreciation(c, 0), "Bien sérieux/ -- /Calme / -- /Retards");
    f.bPrecedent->click();
    EXPECT_EQ(f.mobservations->toPlainText(), "Bien sérieux");
    EXPECT_EQ(f.mComportement->toPlainText(), "Calme ");
}

// A failure of the checker names the window it came from.
TEST_F(BilanIndividuelTest, UneErreurDuVerificateurPorteLeNomDuConseil)
{
    NiveauAcces = 2;
    InstallerFabriqueOrthographe([]() -> std::unique_ptr<IOrthographe> { throw std::runtime_error("panne"); });
    const auto remettre = qScopeGuard([] { InstallerFabriqueOrthographe({}); });
    TDlgBilanIndividuel& f = Ouvrir();
    f.btnOrtho->click();
    ASSERT_EQ(messages->Textes().size(), 1);
    EXPECT_TRUE(messages->Textes()[0].startsWith(
        "Vérificateur d'orthographe dans les appréciations générales dans le conseil de classe. "))
        << messages->Textes()[0].toStdString();
}

TEST_F(BilanIndividuelTest, SansLeDroitDeSaisieRienNEstEcrit)
{
    NiveauAcces = 1;
    Options.SaisieSynthesesNiveau1 = false;
    TDlgBilanIndividuel& f = Ouvrir();
    const QByteArray conseil = Lire(QString(CheminVurorer).remove(CheminBase));
    const QByteArray synthese = Lire(QString(CheminSynthese()).remove(CheminBase));
    EXPECT_TRUE(f.mobservations->isReadOnly());
    EXPECT_FALSE(f.edAsynthese->isEnabled());
    EXPECT_FALSE(f.cbAssrEl->isEnabled());
    f.mobservations->DefinirTexte(QStringLiteral("Ne sera pas gardé"));
    f.bsuivant->click();
    EXPECT_EQ(fmTableau->grNoms->Row(), 1);
    EXPECT_EQ(Lire(QString(CheminVurorer).remove(CheminBase)), conseil);
    EXPECT_EQ(Lire(QString(CheminSynthese()).remove(CheminBase)), synthese);
}

// What was typed goes to the student and the period the assessment shows,
// wherever the table window's row or period went meanwhile, by the
// assessment's own save and by the council's beside it.
TEST_F(BilanIndividuelTest, CeQuiEstTapeVaASonEleveEtASaPeriodeOuQueSoitLeTableau)
{
    NiveauAcces = 2;
    TDlgBilanIndividuel& f = Ouvrir();
    TGrilleTableau& T = *TableauOuvert;
    ASSERT_GE(T.GetNombrePeriodesNormales(), 2);
    ASSERT_GE(T.GetNombreLignesEleves(), 3);
    struct Cas {
        const char* Nom;
        bool Conseil;
        bool Ligne;
    };
    const Cas cas[] = {
        {"bilan, ligne", false, true},
        {"bilan, période", false, false},
        {"conseil, ligne", true, true},
        {"conseil, période", true, false},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.Nom);
        f.close();
        T.SetPeriodeCourante(0);
        fmTableau->grNoms->SetRow(0);
        fmTableau->grNomsClick();
        f.show();
        const QString tape = QStringLiteral("Tapé pour ") + QString::fromUtf8(k.Nom);
        const QString autreLigne = T.GetAppreciation(0, 2);
        const QString autrePeriode = T.GetAppreciation(1, 0);
        TaperMemo(f.mobservations, tape);
        if (k.Ligne)
            fmTableau->grNoms->SetRow(2);
        else
            T.SetPeriodeCourante(1);
        if (k.Conseil)
            DlgVurorer->bEnregistrer->click();
        else
            f.btQuitter->click();
        EXPECT_TRUE(messages->Messages().empty()) << messages->Textes().join('\n').toStdString();
        EXPECT_TRUE(T.GetAppreciation(0, 0).startsWith(tape + "/ -- /")) << T.GetAppreciation(0, 0).toStdString();
        EXPECT_EQ(T.GetAppreciation(0, 2), autreLigne);
        EXPECT_EQ(T.GetAppreciation(1, 0), autrePeriode);
    }
}

// Enter in a box of the assessment moves to no other student and closes
// nothing, as in the council.
TEST_F(BilanIndividuelTest, EntreeDansUneCaseNeChangePasDEleve)
{
    NiveauAcces = 2;
    TDlgBilanIndividuel& f = Ouvrir();
    f.bsuivant->click();
    ASSERT_EQ(fmTableau->grNoms->Row(), 1);
    ASSERT_TRUE(f.bPrecedent->isEnabled());
    f.edAOrientation->setCurrentIndex(3);
    f.edAOrientationClick();
    ASSERT_TRUE(f.edAorientation2->isEnabled());
    for (QWidget* boite : std::initializer_list<QWidget*>{f.edAsynthese, f.edaexamen, f.edAOrientation,
                                                          f.edAorientation2, f.cbAssrEl, f.mobservations}) {
        SCOPED_TRACE(boite->objectName().toStdString());
        boite->setFocus();
        for (const Qt::Key touche : {Qt::Key_Return, Qt::Key_Enter}) {
            QTest::keyClick(boite, touche);
            EXPECT_EQ(fmTableau->grNoms->Row(), 1);
            EXPECT_TRUE(f.isVisible());
        }
    }
}

TEST_F(BilanIndividuelTest, LOngletDeLAnneeTravailleSurLaColonneAnnee)
{
    TDlgBilanIndividuel& f = Ouvrir();
    const int annee = f.TabControl1->count() - 1;
    f.TabControl1->setCurrentIndex(annee);
    EXPECT_EQ(TableauOuvert->GetPeriodeCourante(), TableauOuvert->GetNombrePeriodes());
    EXPECT_EQ(ColonneBilan(*TableauOuvert, Vurorer), Vurorer.NombrePeriodesVurorer);
    EXPECT_EQ(DlgVurorer->TabControl1->currentIndex(), annee);
}

} // namespace

namespace {

// The report cards the preview draws, by student name.
class BulletinsDessines : public TDocumentsBulletins
{
public:
    QStringList* Noms = nullptr;
    void ImprimerBulletinEleve(const TEleve* Eleve, int LigneEleve, int Page, int Periode, int Responsable,
                               bool Apercu) override
    {
        if (Eleve)
            Noms->append(Eleve->Nom);
        TDocumentsBulletins::ImprimerBulletinEleve(Eleve, LigneEleve, Page, Periode, Responsable, Apercu);
    }
};

TEST_F(BilanIndividuelTest, LeBulletinSOuvreEnApercuSurLEleveDuBilan)
{
    TDlgBilanIndividuel& f = Ouvrir();
    f.bsuivant->click();
    ASSERT_EQ(fmTableau->grNoms->Row(), 1);
    const QString nom = fmTableau->grNoms->Cells(0, 1);
    QStringList dessines;
    auto docs = std::make_unique<BulletinsDessines>();
    docs->Noms = &dessines;
    auto documents = InstallerDocumentsImpression(std::move(docs));
    auto fenetres = InstallerFenetresImpression(std::make_unique<TFenetresImpressionQt>());
    bool ouvert = false;
    qvtest::PlusTard([&] {
        ASSERT_TRUE(fmApercu);
        ouvert = fmApercu->isVisible();
        EXPECT_EQ(fmApercu->parentWidget(), &f);
        if (qEnvironmentVariableIsSet("QV_CAPTURE"))
            fmApercu->grab().save(qEnvironmentVariable("QV_CAPTURE") + QStringLiteral("_apercubilan.png"));
        fmApercu->close();
    });
    f.sbBullEl->click();
    InstallerFenetresImpression(std::move(fenetres));
    InstallerDocumentsImpression(std::move(documents));
    EXPECT_TRUE(ouvert);
    EXPECT_EQ(TypeApercu, 2);
    EXPECT_EQ(ModeApercu, 3);
    EXPECT_EQ(IndexEleveApercu, 1);
    // The print copy is the open synthesis, and its card is the student's.
    ASSERT_TRUE(TableauImpression);
    EXPECT_EQ(TableauImpression->NomTableau, TableauOuvert->NomTableau);
    ASSERT_FALSE(dessines.isEmpty());
    EXPECT_EQ(dessines.first(), nom);
}

TEST_F(BilanIndividuelTest, LEtoileTientDansLeCadreDeSonImage)
{
    TDlgBilanIndividuel& f = Ouvrir();
    f.bRadar->click();
    const QPixmap dessin = f.imgGraph->pixmap();
    ASSERT_FALSE(dessin.isNull());
    // Drawn at the label's whole size, the chart's right and bottom edges
    // went under its sunken frame.
    EXPECT_EQ(dessin.size(), f.imgGraph->contentsRect().size());
    if (qEnvironmentVariableIsSet("QV_GARDER_APERCU"))
        f.grab().save(qEnvironmentVariable("QV_GARDER_APERCU") + QStringLiteral("-bilanetoile.png"));
}

TEST_F(BilanIndividuelTest, LaPhotoSuitLeBouton)
{
    qvtest::Garder<bool> photo_{AfficherPhoto};
    AfficherPhoto = false;
    TDlgBilanIndividuel& f = Ouvrir();
    EXPECT_FALSE(f.bPhoto->isChecked());
    f.bPhoto->click();
    EXPECT_TRUE(AfficherPhoto);
    ASSERT_TRUE(DlgPhoto);
    EXPECT_TRUE(DlgPhoto->isVisible());
    f.bPhoto->click();
    EXPECT_FALSE(AfficherPhoto);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(DlgPhoto);
}

// The "Photo" button on two students only an accent tells apart: each one's
// own photo, the window following the table's row.
TEST_F(BilanIndividuelTest, LaPhotoEstCelleDeLEleveMemeSiSeulUnAccentLeDistingue)
{
    const auto [premiere, seconde] = qvtest::PreparerSosiesPhoto(dossier, QStringLiteral("3A"));
    TDlgBilanIndividuel& f = Ouvrir();
    VerifierPhotoSosies(*f.bPhoto, premiere, seconde);
}

} // namespace

TEST_F(BilanIndividuelTest, LObservationEtLeComportementGardentCeQueLaSyntheseTient)
{
    // Pasted and typed, the two parts reach the synthesis file as kept:
    // no "?" where a space or a sign was.
    NiveauAcces = 1;
    Options.SaisieSynthesesNiveau1 = true;
    TDlgBilanIndividuel& f = Ouvrir();
    const auto routes = qvtest::RoutesSaisie();
    TaperMemo(f.mobservations, QString());
    routes[2].Saisir(f.mobservations, QStringLiteral("Bravo\u202F! Niveau \u2265 15"));
    TaperMemo(f.mComportement, QStringLiteral("E\u0301coute \U0001F600attentive"));
    EXPECT_EQ(f.mobservations->toPlainText(), QStringLiteral("Bravo\u00A0! Niveau  15"));
    EXPECT_EQ(f.mComportement->toPlainText(), QStringLiteral("\u00C9coute attentive"));
    f.bsuivant->click();
    const QByteArray synthese = Lire(QString(CheminSynthese()).remove(CheminBase));
    EXPECT_TRUE(synthese.contains(VersCp1252(QStringLiteral("Bravo\u00A0! Niveau  15"))));
    EXPECT_TRUE(synthese.contains(VersCp1252(QStringLiteral("\u00C9coute attentive"))));
    EXPECT_FALSE(synthese.contains("Bravo?"));
}

// The free orientation text, longer than its box as another edition may
// write it, shows from its first character on each student the assessment
// moves to.
TEST_F(BilanIndividuelTest, LeTexteDOrientationSeMontreDepuisSonDebut)
{
    NiveauAcces = 2;
    TDlgBilanIndividuel& f = Ouvrir();
    const int c = ColonneBilan(*TableauOuvert, Vurorer);
    const QString texte = QStringLiteral("Seconde professionnelle MÉTIERS DE LA MODE - VÊTEMENTS, option B");
    for (int r = 0; r < 2; ++r) {
        const int i = Vurorer.ChercherEleveVurorer(QString::number(TableauOuvert->GetIdEleve(r)));
        ASSERT_GE(i, 0);
        Vurorer.AvisOrientation[std::size_t(i)][std::size_t(c)] = 3;
        Vurorer.TextesOrientation[std::size_t(i)][std::size_t(c)] = texte;
    }
    f.AfficherBilanEleve();
    EXPECT_EQ(f.edAorientation2->text(), texte);
    EXPECT_EQ(qvtest::ChampsSansLeurDebut(&f), QStringList());
    f.bsuivant->click();
    EXPECT_EQ(f.edAorientation2->text(), texte);
    EXPECT_EQ(qvtest::ChampsSansLeurDebut(&f), QStringList());
}
