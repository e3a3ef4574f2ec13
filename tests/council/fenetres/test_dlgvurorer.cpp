// The class council window on the demonstration set: the council of 3A
// opened from the main window, its date and delegates kept and saved, the
// closing question and the access rule, the tabs that lead the table
// window, the student list, and the remarks window.
#include "vurorertest.h"

#include "commun/affichage.h"
#include "commun/attentes.h"
#include "commun/commeunautre.h"
#include "commun/comptebips.h"
#include "commun/disquedefaillant.h"
#include "commun/dossiertest.h"
#include "commun/fenetres/reduction.h"
#include "commun/fenetres/routessaisie.h"
#include "commun/fenetres/textesentiers.h"
#include "commun/octets.h"
#include "commun/vuefuse.h"

#include "base/fichieroptions.h"
#include "base/fichiersbase.h"
#include "base/globales.h"
#include "council/donneesvurorer.h"
#include "council/fenetres/dlgparents.h"
#include "council/fenetres/dlgprofesseurs.h"
#include "council/fenetres/dlgviescolaire.h"
#include "council/fenetres/dlgvurorer.h"
#include "council/fenetres/dlgbilanindividuel.h"
#include "platform/fenetres/champlimite.h"
#include "platform/boitemessage.h"
#include "platform/cp1252.h"
#include "platform/erreursysteme.h"
#include "platform/fichiertexte.h"
#include "platform/marqueutilisation.h"
#include "printing/pageimpression.h"
#include "printing/travailpdf.h"
#include "shell/fenetres/applicationqv.h"
#include "tables/fenetres/grillestring.h"
#include "tables/insertionexamen.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QKeySequence>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kFichier3A = QStringLiteral("Synth/Doss1/vurorer.4");
const QString kQuestion = QStringLiteral("Voulez-vous enregistrer le conseil avant de fermer ? ");
// 2 periods, 13 subject rows, 25 students: a period block is 8 + 13 + 6 x 25 lines.
constexpr int kBloc = 8 + 13 + 150;
constexpr int kDebutPeriode1 = 3 + kBloc;
constexpr int kDebutAnnee = 3 + 2 * kBloc + 50;

// Typed key by key, accented letters included.
void Taper(QWidget* Champ, const QString& Texte)
{
    QTest::keyClick(Champ, Qt::Key_A, Qt::ControlModifier);
    for (QChar c : Texte)
        QTest::sendKeyEvent(QTest::Click, Champ, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// The order buttons open the individual assessment modally: closed as soon
// as it shows.
void FermerBilanIndividuel()
{
    qvtest::PlusTard([] {
        if (DlgBilanIndividuel && DlgBilanIndividuel->isVisible())
            DlgBilanIndividuel->reject();
    });
}

class DlgVurorerTest : public qvtest::VurorerTest
{
protected:
    void TearDown() override
    {
        if (DlgVurorer) {
            VurorerModifie = false;
            delete DlgVurorer.data();
        }
        VurorerTest::TearDown();
    }
    // The council window shown without waiting, on the open synthesis.
    TDlgVurorer& Montrer()
    {
        if (!DlgVurorer)
            DlgVurorer = new TDlgVurorer(principale.get());
        DlgVurorer->setModal(false);
        DlgVurorer->show();
        return *DlgVurorer;
    }
    // The student of names-grid row Ligne chosen in the council's list.
    static void ChoisirDansListe(TDlgVurorer& f, int Ligne)
    {
        const QString nom = fmTableau->grNoms->Cells(0, Ligne) + " " + fmTableau->grNoms->Cells(1, Ligne);
        const QList<QListWidgetItem*> trouves = f.ListBox1->findItems(nom, Qt::MatchExactly);
        ASSERT_FALSE(trouves.isEmpty());
        f.ListBox1->setCurrentItem(trouves.first());
        f.ListBox1Click();
        ASSERT_TRUE(DlgBilanIndividuel && DlgBilanIndividuel->isVisible());
    }
    // The council of 3A shown, with the assessment beside it on its first
    // student, at the access level that may save.
    TDlgVurorer& ConseilEtBilan()
    {
        NiveauAcces = 2;
        OuvrirSynthese("3A");
        TDlgVurorer& f = Montrer();
        ChoisirDansListe(f, 0);
        return f;
    }
    // The synthesis file as a restart after a power cut would read it.
    QByteArray SyntheseSurDisque() const { return Lire(QString(TableauOuvert->Chemin).remove(CheminBase)); }
    static QString& Observation(int Id, int Colonne)
    {
        const int i = Vurorer.ChercherEleveVurorer(QString::number(Id));
        EXPECT_GE(i, 0);
        return Vurorer.ObservationsVurorer[std::size_t(std::max(i, 0))][std::size_t(Colonne)];
    }
};

} // namespace

TEST_F(DlgVurorerTest, LeConseilDe3ASOuvreGardeSaDateEtUnDelegueEtLesEnregistreOctetPourOctet)
{
    const QStringList avant = DecouperLignes(Lire(kFichier3A));
    ASSERT_EQ(avant.size(), kDebutAnnee + kBloc);
    ChoisirSynthese("3A");
    bool vu = false;
    qvtest::QuandModale<TDlgVurorer>([&](TDlgVurorer& f) {
        vu = true;
        EXPECT_EQ(f.windowTitle(), "Vurorer de classe de 3A");
        ASSERT_EQ(f.TabControl1->count(), 3);
        EXPECT_EQ(f.TabControl1->tabText(0), TableauOuvert->GetNomPeriode(0));
        EXPECT_EQ(f.TabControl1->tabText(2), TableauOuvert->GetNomPeriode(2));
        EXPECT_EQ(f.edParent1->text(), avant[4]);
        EXPECT_EQ(f.edEleve2->text(), avant[7]);
        EXPECT_TRUE(f.edPP->isReadOnly());
        EXPECT_EQ(f.edResp->text(), TableauOuvert->GetResponsable());
        EXPECT_EQ(f.ListBox1->count(), TableauOuvert->GetNombreEleves());
        EXPECT_TRUE(f.bRadar->isChecked());
        f.TabControl1->setCurrentIndex(0);
        f.dtpDate->setDate(QDate(2026, 12, 11));
        Taper(f.edParent1, QStringLiteral("Mme Écorché"));
        EXPECT_TRUE(VurorerModifie);
        TableauModifie = false;
        f.bEnregistrer->click();
        EXPECT_FALSE(VurorerModifie);
        EXPECT_TRUE(TableauModifie);
        f.btQuitter->click();
    });
    principale->mnVurorerdeclasseClick();
    EXPECT_TRUE(vu);
    EXPECT_TRUE(messages->Messages().isEmpty());

    QStringList attendu = avant;
    attendu[3] = QStringLiteral("11/12/2026");
    attendu[4] = QStringLiteral("Mme Écorché");
    attendu[kDebutPeriode1 + 1] = QStringLiteral("Mme Écorché");
    EXPECT_EQ(DecouperLignes(Lire(kFichier3A)), attendu);

    // Opened again, the council shows what was saved.
    qvtest::QuandModale<TDlgVurorer>([&](TDlgVurorer& f) {
        f.TabControl1->setCurrentIndex(0);
        EXPECT_EQ(f.dtpDate->date(), QDate(2026, 12, 11));
        EXPECT_EQ(f.edParent1->text(), "Mme Écorché");
        f.btQuitter->click();
    });
    principale->mnVurorerdeclasseClick();
    EXPECT_TRUE(messages->Messages().isEmpty());
}

TEST_F(DlgVurorerTest, FermerDemandeSiLOnEnregistreEtAnnulerGardeLaFenetre)
{
    NiveauAcces = 2;
    OuvrirSynthese("3A");
    const QByteArray avant = Lire(kFichier3A);
    TDlgVurorer& f = Montrer();
    Taper(f.edEleve1, QStringLiteral("Léa"));
    messages->AjouterReponse(ReponseMessage::Annuler);
    f.btQuitter->click();
    ASSERT_EQ(messages->Textes(), QStringList{kQuestion});
    EXPECT_TRUE(f.isVisible());
    messages->AjouterReponse(ReponseMessage::Non);
    f.btQuitter->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(Lire(kFichier3A), avant);

    f.show();
    Taper(f.edEleve1, QStringLiteral("Léa"));
    messages->Vider();
    messages->AjouterReponse(ReponseMessage::Oui);
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_EQ(messages->Textes(), QStringList{kQuestion});
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(DecouperLignes(Lire(kFichier3A))[6], "Léa");
}

TEST_F(DlgVurorerTest, UnProfesseurPrincipalSansLOptionNePeutPasEnregistrer)
{
    struct Cas
    {
        uint8_t niveau;
        bool option;
        bool enregistrer;
        bool question;
    };
    OuvrirSynthese("3A");
    for (const Cas& c : {Cas{1, false, false, false}, Cas{1, true, true, true}, Cas{2, false, true, true}}) {
        SCOPED_TRACE(int(c.niveau) * 10 + c.option);
        NiveauAcces = c.niveau;
        Options.SaisieSynthesesNiveau1 = c.option;
        messages->Vider();
        TDlgVurorer& f = Montrer();
        EXPECT_EQ(f.bEnregistrer->isEnabled(), c.enregistrer);
        Taper(f.edParent2, QStringLiteral("M. Roux"));
        messages->AjouterReponse(ReponseMessage::Non);
        f.btQuitter->click();
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(messages->Textes().contains(kQuestion), c.question);
    }
}

TEST_F(DlgVurorerTest, LOngletMeneLeTableauEtSesDeleguesValentPourToutesLesPeriodes)
{
    OuvrirSynthese("3A");
    TDlgVurorer& f = Montrer();
    f.TabControl1->setCurrentIndex(1);
    EXPECT_EQ(fmTableau->TabSet1->currentIndex(), 1);
    EXPECT_EQ(TableauOuvert->GetPeriodeCourante(), 1);
    Taper(f.edEleve1, QStringLiteral("Noé"));
    f.TabControl1->setCurrentIndex(2);
    EXPECT_EQ(fmTableau->TabSet1->currentIndex(), TableauOuvert->GetNombrePeriodes());
    for (int p = 0; p < Vurorer.NombrePeriodesVurorer; ++p)
        EXPECT_EQ(Vurorer.DonneesVurorer[TDonneesVurorer::LigneEleve1][std::size_t(p)], "Noé");
    EXPECT_EQ(f.edEleve1->text(), "Noé");
    for (QPushButton* b : {f.bAvis, f.bExamen, f.btnavisSynth})
        EXPECT_FALSE(b->isEnabled());
    f.TabControl1->setCurrentIndex(0);
    EXPECT_TRUE(f.bAvis->isEnabled());

    // A stored date that is no date shows today's, which is stored.
    Vurorer.DonneesVurorer[TDonneesVurorer::LigneDate][1] = QStringLiteral("bientôt");
    f.TabControl1->setCurrentIndex(1);
    EXPECT_EQ(Vurorer.DonneesVurorer[TDonneesVurorer::LigneDate][1], f.dtpDate->date().toString("dd/MM/yyyy"));
    EXPECT_TRUE(f.dtpDate->date().isValid());
}

TEST_F(DlgVurorerTest, UnePeriodeDExamenOuvreLOngletDeLAnneeSurLeBlocAnnuelDeLaSynthese)
{
    ASSERT_TRUE(InsererPeriodeExamen({"3A"}, "Conseils de classe", "Brevet blanc"));
    OuvrirSynthese("3A");
    ASSERT_EQ(TableauOuvert->GetNombrePeriodes(), 3);
    fmTableau->TabSet1->setCurrentIndex(2);
    ASSERT_EQ(TableauOuvert->GetPeriodeCourante(), 2);
    TDlgVurorer& f = Montrer();
    // Council column 2 is the year, which the synthesis keeps at period 3.
    EXPECT_EQ(f.TabControl1->count(), 3);
    EXPECT_EQ(f.TabControl1->currentIndex(), 2);
    EXPECT_EQ(f.TabControl1->tabText(2), TableauOuvert->GetNomPeriode(3));
    EXPECT_EQ(TableauOuvert->GetPeriodeCourante(), 3);
    EXPECT_EQ(fmTableau->TabSet1->currentIndex(), 3);
    f.dtpDate->setDate(QDate(2027, 6, 30));
    f.bEnregistrer->click();
    const QStringList lignes = DecouperLignes(Lire(kFichier3A));
    ASSERT_GT(lignes.size(), kDebutAnnee);
    EXPECT_EQ(lignes[kDebutAnnee], "30/06/2027");
    EXPECT_NE(lignes[3], "30/06/2027");
}

TEST_F(DlgVurorerTest, DeuxElevesDeMemeNomOuvrentChacunSaPropreLigne)
{
    OuvrirSynthese("3A");
    // The second row takes the first one's names.
    fmTableau->grNoms->SetCells(0, 1, fmTableau->grNoms->Cells(0, 0));
    fmTableau->grNoms->SetCells(1, 1, fmTableau->grNoms->Cells(1, 0));
    TDlgVurorer& f = Montrer();
    const QString nom = fmTableau->grNoms->Cells(0, 0) + " " + fmTableau->grNoms->Cells(1, 0);
    QList<QListWidgetItem*> memes = f.ListBox1->findItems(nom, Qt::MatchExactly);
    ASSERT_EQ(memes.size(), 2);
    QList<int> lignes;
    for (QListWidgetItem* e : memes) {
        f.ListBox1->setCurrentItem(e);
        f.ListBox1Click();
        lignes << fmTableau->grNoms->Row();
    }
    std::sort(lignes.begin(), lignes.end());
    EXPECT_EQ(lignes, (QList<int>{0, 1}));
    EXPECT_EQ(OrdreParcours, 0);
}

TEST_F(DlgVurorerTest, LesBoutonsDeGraphiqueEtDOrdreChoisissentCeQueLaSuiteMontrera)
{
    OuvrirSynthese("3A");
    TDlgVurorer& f = Montrer();
    const std::pair<QToolButton*, int> graphiques[] = {
        {f.bHistogramme, 1}, {f.bProfilMatieres, 2}, {f.bRadar, 3}, {f.bEvolution, 4}, {f.bProfilEleveClasse, 5}};
    for (const auto& [bouton, genre] : graphiques) {
        bouton->click();
        EXPECT_EQ(TypeGraphiqueBilan, genre);
    }
    FermerBilanIndividuel();
    f.bCroissant->click();
    EXPECT_EQ(OrdreParcours, 2);
    EXPECT_EQ(fmTableau->grNoms->Row(), TableauOuvert->GetNombreLignesEleves() - 1);
    EXPECT_TRUE(f.bProfilEleveClasse->isChecked());
    FermerBilanIndividuel();
    f.bDedroissant->click();
    EXPECT_EQ(OrdreParcours, 1);
    EXPECT_EQ(fmTableau->grNoms->Row(), 0);
    QString titre;
    qvtest::PlusTard([&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            titre = d->windowTitle();
            d->close();
        }
    });
    f.bExamen->click();
    EXPECT_EQ(TypeBilanAvis, 1);
    EXPECT_EQ(titre, "Bilan des avis d'examen");
}

TEST_F(DlgVurorerTest, UneOuvertureRefuseeNeMontreAucunConseil)
{
    const QByteArray avant = Lire(kFichier3A);
    ASSERT_TRUE(QFile::remove(CheminBase + "Synth/Doss1/Synth.4"));
    ChoisirSynthese("3A");
    bool montre = false;
    qvtest::PlusTard([&] {
        if (auto* f = qobject_cast<TDlgVurorer*>(QApplication::activeModalWidget())) {
            montre = true;
            VurorerModifie = false;
            f->close();
        }
    });
    principale->mnVurorerdeclasseClick();
    // Refused before any window: the wait looks once more.
    QCoreApplication::processEvents();
    EXPECT_FALSE(montre);
    EXPECT_FALSE(fmTableau);
    EXPECT_FALSE(DlgVurorer);
    ASSERT_EQ(messages->Messages().size(), 1);
    EXPECT_TRUE(messages->Textes()[0].startsWith("Le fichier correspondant à ce tableau"));
    EXPECT_EQ(Lire(kFichier3A), avant);
}

TEST_F(DlgVurorerTest, UneListeDuDossierDevenueIllisibleNeMontreAucunConseilEtNEcritRien)
{
    OuvrirSynthese("3A");
    const QByteArray avant = Lire(kFichier3A);
    // Another workstation damages the folder's list meanwhile: three tables
    // announced, none there.
    dossier.ecrire("demo/Synth/Doss1/table.tab", qvtest::Octets().u16(3).u16(9).u16(2).zeros(8));
    TDlgVurorer& f = Montrer();
    QCoreApplication::processEvents();
    EXPECT_EQ(messages->Textes(), QStringList{"La commande n'a pas pu aboutir. " + kFinFichierInattendue});
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(CheminVurorer.isEmpty());
    EXPECT_EQ(Lire(kFichier3A), avant);
}

// The council file or the synthesis file made private by another user:
// each refusal says the file's path and the system's reason, shows no
// council or table in its stead, and leaves the file as it was.
TEST_F(DlgVurorerTest, UnConseilIllisibleEstDitAvecSonCheminEtJamaisRemplace)
{
    NiveauAcces = 2;
    OuvrirSynthese("3A");
    const QString chemin = CheminBase + kFichier3A;
    const QByteArray avant = Lire(kFichier3A);
    qvtest::OuvrirAuxAutres(CheminBase);
    QString raison;
    if (!qvtest::PreparerFichierIllisible(dossier.chemin(), chemin, avant, raison))
        GTEST_SKIP() << raison.toStdString();
    messages->Vider();
    {
        const qvtest::CommeUnAutre autre;
        TDlgVurorer& f = Montrer();
        QCoreApplication::processEvents();
        EXPECT_FALSE(f.isVisible());
    }
    EXPECT_EQ(messages->Textes(), QStringList{"Erreur à la lecture du fichier du vurorer de classe (" + chemin
                                              + ")  : " + kAccesRefuse});
    EXPECT_EQ(qvtest::LireFichierIllisible(chemin), avant);
}

TEST_F(DlgVurorerTest, UneSyntheseIllisibleEstDiteAvecSonCheminEtSaRaison)
{
    const QString chemin = CheminBase + "Synth/Doss1/Synth.4";
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    const QByteArray avant = fichier.readAll();
    fichier.close();
    qvtest::OuvrirAuxAutres(CheminBase);
    QString raison;
    if (!qvtest::PreparerFichierIllisible(dossier.chemin(), chemin, avant, raison))
        GTEST_SKIP() << raison.toStdString();
    ChoisirSynthese("3A");
    messages->Vider();
    {
        const qvtest::CommeUnAutre autre;
        principale->mnOuvrirTabSynthClick();
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(fmTableau);
    EXPECT_EQ(messages->Textes(), QStringList{"Impossible de charger le tableau 3A dans le dossier Conseils de classe ("
                                              + chemin + ")  : " + kAccesRefuse});
    EXPECT_EQ(qvtest::LireFichierIllisible(chemin), avant);
}

TEST_F(DlgVurorerTest, LesRemarquesDesParentsEtDesElevesSontRangeesParFermer)
{
    OuvrirSynthese("3A");
    TDlgVurorer& f = Montrer();
    const QString parents0 = Vurorer.DonneesVurorer[TDonneesVurorer::LigneRemarquesParents][0];
    qvtest::PlusTard([&] {
        TDlgParents* d = f.DlgParents;
        ASSERT_TRUE(d);
        EXPECT_EQ(d->windowTitle(), "Remarques des parents");
        ASSERT_EQ(d->Remarques.size(), 2);
        EXPECT_EQ(d->Remarques[0]->y(), 50);
        EXPECT_EQ(d->Remarques[1]->y(), 200);
        EXPECT_EQ(d->Libelles[1]->text(), TableauOuvert->GetNomPeriode(1));
        EXPECT_EQ(d->Remarques[0]->text(), parents0);
        EXPECT_EQ(qobject_cast<TChampLimite*>(d->Remarques[0])->Longueur(), 255);
        Taper(d->Remarques[1], QStringLiteral("Réunion en mars"));
        // Enter in a remark closes nothing, as in the council.
        QTest::keyClick(d->Remarques[1], Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        d->bFermer->click();
    });
    f.bParents->click();
    EXPECT_TRUE(ModeRemarquesParents);
    EXPECT_EQ(Vurorer.DonneesVurorer[TDonneesVurorer::LigneRemarquesParents][1], "Réunion en mars");
    EXPECT_TRUE(VurorerModifie);

    // The students' remarks are another row; a window closed otherwise
    // keeps nothing.
    Vurorer.DonneesVurorer[TDonneesVurorer::LigneRemarquesEleves][0] = QStringLiteral("Casiers");
    qvtest::PlusTard([&] {
        TDlgParents* d = f.DlgParents;
        EXPECT_EQ(d->windowTitle(), "Remarques des élèves");
        ASSERT_EQ(d->Remarques.size(), 2);
        EXPECT_EQ(d->Remarques[0]->text(), "Casiers");
        Taper(d->Remarques[0], QStringLiteral("Oublié"));
        d->close();
    });
    f.bEleves->click();
    EXPECT_FALSE(ModeRemarquesParents);
    EXPECT_EQ(Vurorer.DonneesVurorer[TDonneesVurorer::LigneRemarquesEleves][0], "Casiers");
}

// Minimised and restored, the remarks window is not built anew: the remark
// typed stays, and "Fermer" stores it.
TEST_F(DlgVurorerTest, LesRemarquesTapeesSurviventAUneReduction)
{
    OuvrirSynthese("3A");
    TDlgVurorer& f = Montrer();
    const QString stockee = Vurorer.DonneesVurorer[TDonneesVurorer::LigneRemarquesParents][0];
    bool restauree = false;
    QString affichee;
    qvtest::PlusTard([&] {
        TDlgParents* d = f.DlgParents;
        ASSERT_TRUE(d);
        if (d->Remarques.isEmpty()) {
            ADD_FAILURE() << "aucune remarque";
            d->close();
            return;
        }
        Taper(d->Remarques[0], QStringLiteral("Rencontre souhaitée"));
        restauree = qvtest::ReduireEtRestaurer(*d);
        affichee = d->Remarques[0]->text();
        d->bFermer->click();
    });
    f.bParents->click();
    EXPECT_TRUE(restauree);
    EXPECT_NE(stockee, QStringLiteral("Rencontre souhaitée"));
    EXPECT_EQ(affichee, QStringLiteral("Rencontre souhaitée"));
    EXPECT_EQ(Vurorer.DonneesVurorer[TDonneesVurorer::LigneRemarquesParents][0], "Rencontre souhaitée");
}

// The council saved through a view of a folder elsewhere (a FUSE mount,
// as sshfs is) whose disk stops answering, as a lost network makes it:
// the message says in French that the folder cannot be reached, the
// council stays open and changed, its file whole.
TEST_F(DlgVurorerTest, UnEnregistrementParUneVueQuiNeRepondPlusDitLeDossierInaccessible)
{
    const QString donnees = CheminBase;
    qvtest::VueFuse vue(donnees);
    if (!vue.Montee())
        GTEST_SKIP() << vue.Raison().toStdString();
    qvtest::Garder<QString> base(CheminBase);
    CheminBase = vue.chemin();
    NiveauAcces = 2;
    OuvrirSynthese("3A");
    const QByteArray avant = Lire(kFichier3A);
    TDlgVurorer& f = Montrer();
    Taper(f.edParent1, QStringLiteral("M. Petit"));
    {
        const qvtest::EcritureDefaillante disque(0, EIO);
        f.bEnregistrer->click();
    }
    EXPECT_EQ(messages->Textes(),
              QStringList{"Erreur à l'enregistrement du fichier du vurorer de classe (vurorer.4)  : " + kDossierInaccessible});
    EXPECT_TRUE(VurorerModifie);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(Lire(kFichier3A), avant);
    // Closed while the view stands: what the table holds there goes with it.
    VurorerModifie = false;
    delete DlgVurorer.data();
    TableauModifie = false;
    principale->mnFermerTabSynthClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(DlgVurorerTest, UnEnregistrementQuiEchoueLeDitEtGardeLeConseilOuvert)
{
    NiveauAcces = 2;
    OuvrirSynthese("3A");
    const QByteArray avant = Lire(kFichier3A);
    TDlgVurorer& f = Montrer();
    // Another workstation holds the council file.
    ASSERT_TRUE(PoserMarqueUtilisation(CheminBase + kFichier3A));
    Taper(f.edParent1, QStringLiteral("M. Petit"));
    f.bEnregistrer->click();
    ASSERT_EQ(messages->Messages().size(), 1);
    EXPECT_TRUE(messages->Textes()[0].startsWith("Erreur à l'enregistrement du fichier du vurorer de classe (vurorer.4)"));
    EXPECT_TRUE(VurorerModifie);
    messages->Vider();
    messages->AjouterReponse(ReponseMessage::Oui);
    f.btQuitter->click();
    EXPECT_EQ(messages->Messages().size(), 2);
    EXPECT_TRUE(f.isVisible());
    OterMarqueUtilisation(CheminBase + kFichier3A);
    EXPECT_EQ(Lire(kFichier3A), avant);
}

// The assessment opened from the list keeps what was typed for its student
// when another student is chosen in the list.
TEST_F(DlgVurorerTest, ChoisirUnAutreEleveDansLaListeRangeLeBilanDuPremier)
{
    NiveauAcces = 2;
    OuvrirSynthese("3A");
    TDlgVurorer& f = Montrer();
    ChoisirDansListe(f, 0);
    const int i = Vurorer.ChercherEleveVurorer(QString::number(TableauOuvert->GetIdEleve(0)));
    ASSERT_GE(i, 0);
    const std::size_t c = std::size_t(TableauOuvert->GetPeriodeCourante());
    TaperMemo(DlgBilanIndividuel->mobservations, QStringLiteral("Un trimestre solide"));
    ChoisirDansListe(f, 1);
    EXPECT_EQ(fmTableau->grNoms->Row(), 1);
    EXPECT_EQ(Vurorer.ObservationsVurorer[std::size_t(i)][c], "Un trimestre solide");
    EXPECT_TRUE(TableauOuvert->GetAppreciation(int(c), 0).startsWith("Un trimestre solide/ -- /"));
    DlgBilanIndividuel->close();
}

// The assessment open beside the council, left behind it by a click in the
// council, comes to the front on the student chosen in the list, or by an
// order button, as its first showing brought it.
TEST_F(DlgVurorerTest, LeBilanDejaOuvertRevientDevantSurLEleveChoisi)
{
    TDlgVurorer& f = ConseilEtBilan();
    // The active window itself: a window counts as active in Qt's own test
    // wait while a window it owns has the focus.
    const auto active = [](QWidget* Fenetre) {
        return QTest::qWaitFor([Fenetre] { return QApplication::activeWindow() == Fenetre; });
    };
    ASSERT_TRUE(active(DlgBilanIndividuel));
    struct Choix {
        const char* Nom;
        std::function<void()> Action;
        int Ligne;
    };
    const Choix choix[] = {{"liste", [&] { ChoisirDansListe(f, 3); }, 3},
                           {"ordre alphabétique", [&] { f.bAlpha->click(); }, 0},
                           {"liste encore", [&] { ChoisirDansListe(f, 5); }, 5}};
    for (const Choix& k : choix) {
        SCOPED_TRACE(k.Nom);
        f.activateWindow();
        ASSERT_TRUE(active(&f));
        k.Action();
        EXPECT_TRUE(active(DlgBilanIndividuel));
        EXPECT_EQ(fmTableau->grNoms->Row(), k.Ligne);
        // Under a window manager, the screen shows which window is on top.
        if (qEnvironmentVariableIsSet("QV_CAPTURE")) {
            QTest::qWait(300);
            QGuiApplication::primaryScreen()->grabWindow(0).save(
                qEnvironmentVariable("QV_CAPTURE") + QStringLiteral("_bilandevant_%1.png").arg(k.Ligne));
        }
    }
    DlgBilanIndividuel->close();
}

// The assessment beside the council is the council's: what was typed in it
// is decided by the council's closing question, with the rest, and it
// closes with the council; it never writes into the table opened next.
TEST_F(DlgVurorerTest, LeBilanOuvertDepuisLaListeSeRangeEtSeFermeAvecLeConseil)
{
    NiveauAcces = 2;
    // A student of the class who is also in the German group of the table
    // opened afterwards.
    QList<int> groupe;
    {
        TGrilleTableau lv2;
        ASSERT_TRUE(lv2.Ouvrir("KELLER   Anja", "3A Allemand LV2", true, CheminBase, false));
        OterMarqueUtilisation(lv2.Chemin);
        for (int r = 0; r < lv2.GetNombreLignesEleves(); ++r)
            groupe << lv2.GetIdEleve(r);
    }
    OuvrirSynthese("3A");
    int ligne = 0;
    while (ligne < TableauOuvert->GetNombreLignesEleves() && !groupe.contains(TableauOuvert->GetIdEleve(ligne)))
        ++ligne;
    ASSERT_LT(ligne, TableauOuvert->GetNombreLignesEleves());
    const QByteArray conseil = Lire(kFichier3A);
    const int c = TableauOuvert->GetPeriodeCourante();
    const QString avant = TableauOuvert->GetAppreciation(c, ligne);
    for (const ReponseMessage reponse : {ReponseMessage::Non, ReponseMessage::Oui}) {
        SCOPED_TRACE(reponse == ReponseMessage::Oui ? "Oui" : "Non");
        TDlgVurorer& f = Montrer();
        ChoisirDansListe(f, ligne);
        TaperMemo(DlgBilanIndividuel->mobservations, QStringLiteral("Tapé avant la fermeture"));
        const bool attestation = TableauOuvert->GetAfficherRang(c, ligne);
        DlgBilanIndividuel->cbAssrEl->click();
        TableauModifie = false;
        messages->Vider();
        messages->AjouterReponse(reponse);
        f.btQuitter->click();
        EXPECT_EQ(messages->Textes(), QStringList{kQuestion});
        EXPECT_FALSE(f.isVisible());
        EXPECT_FALSE(DlgBilanIndividuel->isVisible());
        // The road-safety mark is the synthesis's: saved with the council,
        // else left to the table window's own question.
        EXPECT_EQ(TableauOuvert->GetAfficherRang(c, ligne), !attestation);
        EXPECT_EQ(TableauModifie, reponse == ReponseMessage::Non);
        if (reponse == ReponseMessage::Oui) {
            EXPECT_EQ(Observation(TableauOuvert->GetIdEleve(ligne), c), "Tapé avant la fermeture");
            EXPECT_TRUE(TableauOuvert->GetAppreciation(c, ligne).startsWith("Tapé avant la fermeture/ -- /"));
            EXPECT_TRUE(Lire(QString(TableauOuvert->Chemin).remove(CheminBase))
                            .contains(VersCp1252(u"Tapé avant la fermeture/ -- /")));
        } else {
            EXPECT_EQ(TableauOuvert->GetAppreciation(c, ligne), avant);
            EXPECT_EQ(Lire(kFichier3A), conseil);
        }
    }

    TableauModifie = false;
    principale->mnFermerTabSynthClick();
    ChoisirTableauProfesseur("3A Allemand LV2");
    principale->mnOuvrirTabSynthClick();
    ASSERT_TRUE(fmTableau);
    const QString relatif = QString(TableauOuvert->Chemin).remove(CheminBase);
    const QByteArray professeur = Lire(relatif);
    QStringList appreciations;
    for (int r = 0; r < TableauOuvert->GetNombreLignesEleves(); ++r)
        appreciations << TableauOuvert->GetAppreciation(TableauOuvert->GetPeriodeCourante(), r);
    DlgBilanIndividuel->bSuivantClick();
    EXPECT_EQ(Lire(relatif), professeur);
    for (int r = 0; r < appreciations.size(); ++r)
        EXPECT_EQ(TableauOuvert->GetAppreciation(TableauOuvert->GetPeriodeCourante(), r), appreciations[r]);
}

// The council's own save holds what is typed in the assessment beside it:
// the council file its opinions, the synthesis file its observation.
// Leaving the assessment by Escape afterwards, and closing the council,
// loses nothing.
TEST_F(DlgVurorerTest, LEnregistrementDuConseilTientCeQuiEstTapeDansLeBilan)
{
    TDlgVurorer& f = ConseilEtBilan();
    TDlgBilanIndividuel& b = *DlgBilanIndividuel;
    const int id = TableauOuvert->GetIdEleve(0);
    const int c = TableauOuvert->GetPeriodeCourante();
    const auto taper = [&b](const QString& Observation, const QString& Orientation) {
        TaperMemo(b.mobservations, Observation);
        b.edAOrientation->setCurrentIndex(3);
        b.edAOrientationClick();
        Taper(b.edAorientation2, Orientation);
    };
    const auto relu = [&](const char* Quand) {
        SCOPED_TRACE(Quand);
        TDonneesVurorer lu;
        EXPECT_TRUE(lu.LireFichierVurorer(CheminVurorer, 1));
        const int i = lu.ChercherEleveVurorer(QString::number(id));
        EXPECT_GE(i, 0);
        EXPECT_EQ(lu.AvisOrientation[std::size_t(std::max(i, 0))][std::size_t(c)], 3);
        return lu.TextesOrientation[std::size_t(std::max(i, 0))][std::size_t(c)];
    };
    taper(QStringLiteral("Tapé dans le bilan"), QStringLiteral("Seconde pro"));
    f.bEnregistrer->click();
    EXPECT_TRUE(messages->Messages().empty()) << messages->Textes().join('\n').toStdString();
    EXPECT_FALSE(VurorerModifie);
    EXPECT_EQ(relu("enregistré"), "Seconde pro");
    EXPECT_TRUE(TableauOuvert->GetAppreciation(c, 0).startsWith("Tapé dans le bilan/ -- /"));
    EXPECT_TRUE(SyntheseSurDisque().contains(VersCp1252(u"Tapé dans le bilan/ -- /")));
    EXPECT_FALSE(TableauModifie);
    const QByteArray synthese = SyntheseSurDisque();

    // A save that fails writes nothing and leaves the council to be saved.
    const QByteArray ecrit = Lire(kFichier3A);
    ASSERT_TRUE(PoserMarqueUtilisation(CheminBase + kFichier3A));
    taper(QStringLiteral("Tapé ensuite"), QStringLiteral("CAP"));
    f.bEnregistrer->click();
    OterMarqueUtilisation(CheminBase + kFichier3A);
    ASSERT_EQ(messages->Messages().size(), 1);
    EXPECT_TRUE(messages->Textes()[0].startsWith("Erreur à l'enregistrement du fichier du vurorer de classe"));
    EXPECT_EQ(Lire(kFichier3A), ecrit);
    EXPECT_EQ(SyntheseSurDisque(), synthese);
    EXPECT_TRUE(VurorerModifie);
    messages->Vider();
    taper(QStringLiteral("Tapé dans le bilan"), QStringLiteral("Seconde pro"));
    f.bEnregistrer->click();
    EXPECT_EQ(Lire(kFichier3A), ecrit);

    QTest::keyClick(&b, Qt::Key_Escape);
    EXPECT_FALSE(b.isVisible());
    f.btQuitter->click();
    EXPECT_TRUE(messages->Messages().empty()) << messages->Textes().join('\n').toStdString();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(relu("fermé"), "Seconde pro");
    EXPECT_EQ(Observation(id, c), "Tapé dans le bilan");
    EXPECT_TRUE(TableauOuvert->GetAppreciation(c, 0).startsWith("Tapé dans le bilan/ -- /"));
}

// The synthesis saved with the council may be refused: it is said, the
// council file is written all the same, and the synthesis stays changed
// until the next save writes it. An opinion alone changes nothing of the
// synthesis file, which the council then leaves as it is.
TEST_F(DlgVurorerTest, UneSyntheseRefuseeAvecLeConseilLeDitEtLeSuivantLEcrit)
{
    TDlgVurorer& f = ConseilEtBilan();
    TDlgBilanIndividuel& b = *DlgBilanIndividuel;
    const QByteArray synthese = SyntheseSurDisque();
    b.edAsynthese->setCurrentIndex(1);
    b.edAsyntheseClick();
    f.bEnregistrer->click();
    EXPECT_TRUE(messages->Messages().empty()) << messages->Textes().join('\n').toStdString();
    EXPECT_EQ(SyntheseSurDisque(), synthese);

    TaperMemo(b.mobservations, QStringLiteral("Refusé par le disque"));
    {
        // The council file goes through, what the synthesis's save writes after it not.
        qvtest::EcritureRefusee disque(qvtest::EcritureRefusee::SaufLePremier(), ENOSPC);
        f.bEnregistrer->click();
    }
    ASSERT_EQ(messages->Messages().size(), 1);
    EXPECT_TRUE(messages->Textes()[0].startsWith("Erreur pendant l'enregistrement du tableau 3A"))
        << messages->Textes()[0].toStdString();
    EXPECT_FALSE(VurorerModifie);
    EXPECT_TRUE(TableauModifie);
    EXPECT_EQ(SyntheseSurDisque(), synthese);

    messages->Vider();
    f.bEnregistrer->click();
    EXPECT_TRUE(messages->Messages().empty()) << messages->Textes().join('\n').toStdString();
    EXPECT_TRUE(SyntheseSurDisque().contains(VersCp1252(u"Refusé par le disque/ -- /")));
    EXPECT_FALSE(TableauModifie);
    DlgBilanIndividuel->close();
}

// The council's print takes what is typed in the assessment: the save
// after it writes the synthesis all the same.
TEST_F(DlgVurorerTest, UneImpressionAvantLEnregistrementLaisseLaSyntheseAEcrire)
{
    TDlgVurorer& f = ConseilEtBilan();
    TaperMemo(DlgBilanIndividuel->mobservations, QStringLiteral("Lu à l'impression"));
    qvtest::DossierTest dossier;
    TTravailPdf pdf(dossier.fichier(QStringLiteral("conseil.pdf")));
    {
        qvtest::Garder<TTravailImpression*> imprimante(Imprimante);
        Imprimante = &pdf;
        f.bImprimer->click();
    }
    ASSERT_TRUE(QFileInfo(dossier.fichier(QStringLiteral("conseil.pdf"))).size() > 0);
    f.bEnregistrer->click();
    EXPECT_TRUE(messages->Messages().empty()) << messages->Textes().join('\n').toStdString();
    EXPECT_TRUE(SyntheseSurDisque().contains(VersCp1252(u"Lu à l'impression/ -- /")));
    DlgBilanIndividuel->close();
}

// A council tab chosen while the assessment is up: what was typed stays in
// the period it was typed for, and the assessment shows the same student
// on the new tab.
TEST_F(DlgVurorerTest, UnOngletDuConseilRangeLeBilanDansSaPeriodeEtLeMontreSurLaNouvelle)
{
    NiveauAcces = 2;
    OuvrirSynthese("3A");
    TDlgVurorer& f = Montrer();
    f.TabControl1->setCurrentIndex(0);
    ChoisirDansListe(f, 0);
    const int id = TableauOuvert->GetIdEleve(0);
    const QString periode2 = Observation(id, 1);
    TaperMemo(DlgBilanIndividuel->mobservations, QStringLiteral("Premier trimestre"));
    f.TabControl1->setCurrentIndex(1);
    EXPECT_EQ(Observation(id, 0), "Premier trimestre");
    EXPECT_EQ(DlgBilanIndividuel->TabControl1->currentIndex(), 1);
    EXPECT_EQ(DlgBilanIndividuel->mobservations->toPlainText(), periode2);
    if (qEnvironmentVariableIsSet("QV_CAPTURE"))
        DlgBilanIndividuel->grab().save(qEnvironmentVariable("QV_CAPTURE") + QStringLiteral("_bilanonglet.png"));
    ChoisirDansListe(f, 1);
    EXPECT_EQ(Observation(id, 0), "Premier trimestre");
    EXPECT_EQ(Observation(id, 1), periode2);
    EXPECT_TRUE(TableauOuvert->GetAppreciation(0, 0).startsWith("Premier trimestre/ -- /"));
    EXPECT_TRUE(TableauOuvert->GetAppreciation(1, 0).startsWith(periode2 + "/ -- /"));

    // The council's views step through its tabs too: the teachers' view
    // going back a period (its closing saves the settings).
    qvtest::Garder<QString> parametres(CheminParametres);
    CheminParametres = dossier.chemin();
    const int id1 = TableauOuvert->GetIdEleve(1);
    const QString periode1 = Observation(id1, 0);
    TaperMemo(DlgBilanIndividuel->mobservations, QStringLiteral("Deuxième trimestre"));
    qvtest::QuandModale<TDlgProfesseurs>([](TDlgProfesseurs& v) {
        v.bPeriodePrecedente->click();
        v.wbxFermer->click();
    });
    f.bProfesseurs->click();
    EXPECT_EQ(f.TabControl1->currentIndex(), 0);
    EXPECT_EQ(Observation(id1, 1), "Deuxième trimestre");
    EXPECT_EQ(DlgBilanIndividuel->TabControl1->currentIndex(), 0);
    EXPECT_EQ(DlgBilanIndividuel->mobservations->toPlainText(), periode1);
    DlgBilanIndividuel->close();
}

// A sort from the council while the assessment is up: what was typed goes
// to its own student, wherever the sort moved him, and the assessment shows
// the student the order starts with.
TEST_F(DlgVurorerTest, UnTriDuConseilRangeLeBilanSurSonEleveEtMontreLePremier)
{
    NiveauAcces = 2;
    OuvrirSynthese("3A");
    TDlgVurorer& f = Montrer();
    const int c = TableauOuvert->GetPeriodeCourante();
    const int derniere = TableauOuvert->GetNombreLignesEleves() - 1;
    struct Cas {
        QPushButton* Bouton;
        uint8_t Ordre;
        int Ligne;
    };
    // Both orders by average sort the same way; each order here moves the
    // rows the one before left.
    const Cas cas[] = {{f.bCroissant, 2, derniere}, {f.bAlpha, 0, 0}, {f.bDedroissant, 1, 0}};
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.Bouton->text().toStdString());
        std::map<int, QString> avant;
        for (int r = 0; r <= derniere; ++r)
            avant[TableauOuvert->GetIdEleve(r)] = Observation(TableauOuvert->GetIdEleve(r), c);
        ChoisirDansListe(f, 5);
        const int id = TableauOuvert->GetIdEleve(5);
        const QString tape = QStringLiteral("Tapé avant le tri ") + QString::number(k.Ordre);
        TaperMemo(DlgBilanIndividuel->mobservations, tape);
        // Were the assessment made to wait, it is closed by its "Fermer".
        const auto rendu = std::make_shared<bool>(false);
        qvtest::PlusTard([rendu] {
            if (!*rendu && DlgBilanIndividuel && DlgBilanIndividuel->isVisible())
                DlgBilanIndividuel->btQuitter->click();
        });
        k.Bouton->click();
        *rendu = true;
        // The sort did not wait: the wait ends here, doing nothing.
        QCoreApplication::processEvents();
        ASSERT_NE(TableauOuvert->GetIdEleve(5), id);
        EXPECT_EQ(OrdreParcours, k.Ordre);
        EXPECT_EQ(fmTableau->grNoms->Row(), k.Ligne);
        EXPECT_EQ(DlgBilanIndividuel->mobservations->toPlainText(), avant[TableauOuvert->GetIdEleve(k.Ligne)]);
        DlgBilanIndividuel->btQuitter->click();
        for (const auto& [eleve, texte] : avant)
            EXPECT_EQ(Observation(eleve, c), eleve == id ? tape : texte) << eleve;
    }
}

// A delegate longer than the field's limit, as another edition may write
// it, is shown and saved whole; typing cannot lengthen it, deleting can
// shorten it.
TEST_F(DlgVurorerTest, UnDelegueTropLongResteEntierEtNeGranditPlus)
{
    const QString long100 = QString(100, QLatin1Char('D'));
    QStringList lignes = DecouperLignes(Lire(kFichier3A));
    lignes[4] = long100;
    ASSERT_TRUE(RemplacerFichier(CheminBase + kFichier3A, JoindreLignes(lignes)));
    NiveauAcces = 2;
    OuvrirSynthese("3A");
    TDlgVurorer& f = Montrer();
    f.TabControl1->setCurrentIndex(0);
    EXPECT_EQ(f.edParent1->text(), long100);
    f.bEnregistrer->click();
    EXPECT_EQ(DecouperLignes(Lire(kFichier3A))[4], long100);

    VurorerModifie = false;
    f.edParent1->setFocus();
    f.edParent1->end(false);
    QTest::keyClick(f.edParent1, Qt::Key_X);
    EXPECT_EQ(f.edParent1->text(), long100);
    EXPECT_FALSE(VurorerModifie);
    QTest::keyClick(f.edParent1, Qt::Key_Backspace);
    EXPECT_EQ(f.edParent1->text(), QString(99, QLatin1Char('D')));
    EXPECT_TRUE(VurorerModifie);
    QTest::keyClick(f.edParent1, Qt::Key_X);
    EXPECT_EQ(f.edParent1->text().size(), 99);
    // Nor can the context menu's paste.
    QApplication::clipboard()->setText(QStringLiteral("zz"));
    bool colle = false;
    qvtest::PlusTard([&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        // The paste item, known by its shortcut whatever the language.
        const QString raccourci = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        QAction* coller = nullptr;
        for (QAction* a : menu->actions())
            if (a->text().endsWith(QLatin1Char('\t') + raccourci))
                coller = a;
        if (!coller)
            menu->close();
        ASSERT_TRUE(coller);
        colle = true;
        coller->trigger();
        menu->close();
    });
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), f.edParent1->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(f.edParent1, &menu);
    EXPECT_TRUE(colle);
    EXPECT_EQ(f.edParent1->text().size(), 99);
    // Under the limit, typing goes on as before.
    f.edParent2->clear();
    Taper(f.edParent2, QStringLiteral("M. Roy"));
    EXPECT_EQ(f.edParent2->text(), "M. Roy");
}

TEST_F(DlgVurorerTest, UnCollageTropLongEstCoupeALaLimiteDuChampEtSAnnuleDUnCoup)
{
    // A delegate and a parents' remark pasted past their limits (80 and
    // 255): the text is cut there, as every limited box cuts it; one undo
    // gives back the text before, and the council keeps what is shown.
    OuvrirSynthese("3A");
    TDlgVurorer& f = Montrer();
    f.TabControl1->setCurrentIndex(0);
    const QString colle = QStringLiteral("Réunion des familles. ").repeated(14);
    Taper(f.edParent1, QStringLiteral("M. "));
    VurorerModifie = false;
    QApplication::clipboard()->setText(colle);
    QTest::keyClick(f.edParent1, Qt::Key_V, Qt::ControlModifier);
    const QString coupe = QStringLiteral("M. ") + colle.left(77);
    EXPECT_EQ(f.edParent1->text(), coupe);
    EXPECT_TRUE(VurorerModifie);
    if (qEnvironmentVariableIsSet("QV_CAPTURE"))
        f.grab().save(qEnvironmentVariable("QV_CAPTURE") + QStringLiteral("_qv_dlgvurorer_coupe.png"));
    QTest::keyClick(f.edParent1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.edParent1->text(), QStringLiteral("M. "));
    QTest::keySequence(f.edParent1, QKeySequence::Redo);
    EXPECT_EQ(f.edParent1->text(), coupe);
    f.bEnregistrer->click();
    EXPECT_EQ(DecouperLignes(Lire(kFichier3A))[4], coupe);

    bool vu = false;
    qvtest::PlusTard([&] {
        TDlgParents* d = f.DlgParents;
        ASSERT_TRUE(d);
        ASSERT_EQ(d->Remarques.size(), 2);
        vu = true;
        d->Remarques[1]->clear();
        d->Remarques[1]->setFocus();
        QTest::keyClick(d->Remarques[1], Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(d->Remarques[1]->text(), colle.left(255));
        d->bFermer->click();
    });
    f.bParents->click();
    EXPECT_TRUE(vu);
    EXPECT_EQ(Vurorer.DonneesVurorer[TDonneesVurorer::LigneRemarquesParents][1], colle.left(255));
}

TEST_F(DlgVurorerTest, UneExceptionPendantLOuvertureLaisseLaFenetreEntendreLaSuite)
{
    // A slot that throws while the window fills at its opening: the
    // application's net catches it, and the date the user then changes is
    // still taken.
    auto* application = qobject_cast<TApplicationQv*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    OuvrirSynthese("3A");
    DlgVurorer = new TDlgVurorer(principale.get());
    bool lancee = false;
    QObject::connect(DlgVurorer->edPP, &QLineEdit::textChanged, DlgVurorer, [&lancee] {
        if (!std::exchange(lancee, true))
            throw std::runtime_error("Le disque est plein.");
    });
    TDlgVurorer& f = Montrer();
    ASSERT_TRUE(lancee);
    EXPECT_EQ(application->ErreursRattrapees(), 1);
    application->OublierErreursRattrapees();
    VurorerModifie = false;
    f.dtpDate->setDate(QDate(2026, 3, 9));
    EXPECT_TRUE(VurorerModifie);
}

TEST_F(DlgVurorerTest, UneExceptionPendantLAffichageDUnOngletLaisseLaFenetreEntendreLaSuite)
{
    // The same while a tab shows its date.
    auto* application = qobject_cast<TApplicationQv*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    OuvrirSynthese("3A");
    TDlgVurorer& f = Montrer();
    f.TabControl1->setCurrentIndex(0);
    Vurorer.DonneesVurorer[TDonneesVurorer::LigneDate][1] = QStringLiteral("02/03/2026");
    bool lancee = false;
    QObject::connect(f.dtpDate, &QDateEdit::dateChanged, &f, [&lancee] {
        if (!std::exchange(lancee, true))
            throw std::runtime_error("Le disque est plein.");
    });
    QTest::mouseClick(f.TabControl1, Qt::LeftButton, {}, f.TabControl1->tabRect(1).center());
    ASSERT_TRUE(lancee);
    EXPECT_EQ(application->ErreursRattrapees(), 1);
    application->OublierErreursRattrapees();
    EXPECT_EQ(messages->Textes(), QStringList{QStringLiteral("Le disque est plein.")});

    VurorerModifie = false;
    f.dtpDate->setDate(QDate(2026, 3, 9));
    EXPECT_TRUE(VurorerModifie);
    EXPECT_EQ(Vurorer.DonneesVurorer[TDonneesVurorer::LigneDate][1], QStringLiteral("09/03/2026"));
}

TEST_F(DlgVurorerTest, UnRemplissageDansUnAutreLaisseLeDrapeauJusquALaFinDuPremier)
{
    // A fill run inside another gives the outer one's flag back as it was:
    // the window's opening run while a tab's fill shows its date, and a
    // tab's fill run while the opening fills the tabs (as the assessment's
    // own tab change does). The outer fill's next edit, a date, is still
    // the program's: the council is not marked changed; once the fills
    // end, the user's date is heard.
    OuvrirSynthese("3A");
    DlgVurorer = new TDlgVurorer(principale.get());
    TDlgVurorer& f = *DlgVurorer;
    // The outer fill's next edit, made once the inner one is over.
    const auto editionApres = [&f] {
        VurorerModifie = false;
        f.dtpDate->setDate(f.dtpDate->date().addDays(1));
        return VurorerModifie;
    };

    int appels = 0;
    bool marque = false;
    auto dansLOnglet = QObject::connect(f.TabControl1, &QTabBar::currentChanged, &f, [&] {
        if (f.TabControl1->count() == 0 || appels++ != 0)
            return;
        f.TabControl1Change();
        marque = editionApres();
    });
    Montrer();
    QObject::disconnect(dansLOnglet);
    ASSERT_EQ(appels > 0, true);
    EXPECT_FALSE(marque) << "un onglet pendant l'ouverture";

    f.TabControl1->setCurrentIndex(0);
    Vurorer.DonneesVurorer[TDonneesVurorer::LigneDate][1] = QStringLiteral("02/03/2026");
    appels = 0;
    marque = false;
    auto dansLaDate = QObject::connect(f.dtpDate, &QDateEdit::dateChanged, &f, [&] {
        if (appels++ != 0)
            return;
        f.FormShow();
        marque = editionApres();
    });
    f.ChangerOnglet(1);
    QObject::disconnect(dansLaDate);
    ASSERT_EQ(appels > 0, true);
    EXPECT_FALSE(marque) << "l'ouverture pendant un onglet";

    VurorerModifie = false;
    f.dtpDate->setDate(QDate(2026, 3, 9));
    EXPECT_TRUE(VurorerModifie);
}

TEST_F(DlgVurorerTest, LesChampsDuConseilGardentCeQueSonFichierTient)
{
    // Each line field by another road, then saved: the council file holds
    // the texts as kept, no "?" where a space or a sign was.
    OuvrirSynthese("3A");
    TDlgVurorer& f = Montrer();
    f.TabControl1->setCurrentIndex(0);
    const auto routes = qvtest::RoutesSaisie();
    const QString saisi = QStringLiteral("Bravo\u202F! Niveau \u2265 15 e\u0301te\u0301 \U0001F600\u3000fin");
    const QString garde = QStringLiteral("Bravo\u00A0! Niveau  15 été  fin");
    for (TChampLimite* champ : {f.edParent1, f.edParent2, f.edEleve1})
        champ->clear();
    routes[2].Saisir(f.edParent1, saisi); // Ctrl+V
    Taper(f.edParent2, saisi);
    routes[1].Saisir(f.edEleve1, saisi); // an input method
    Taper(f.edEleve2, QStringLiteral("A\u2007B"));
    // A name the code page lacks a letter of: its nearest, with a beep.
    qvtest::CompteBips bips;
    routes[2].Saisir(f.edEleve2, QStringLiteral(" \u0141ukasz"));
    EXPECT_EQ(bips.n, 1);
    for (TChampLimite* champ : {f.edParent1, f.edParent2, f.edEleve1})
        EXPECT_EQ(champ->text(), garde) << champ->objectName().toStdString();
    f.bEnregistrer->click();
    const QStringList lignes = DecouperLignes(Lire(kFichier3A));
    EXPECT_EQ(lignes.mid(4, 4), (QStringList{garde, garde, garde, QStringLiteral("A\u00A0B Lukasz")}));
    EXPECT_FALSE(Lire(kFichier3A).contains("Bravo?"));
    EXPECT_TRUE(Lire(kFichier3A).contains("A\xA0" "B Lukasz\r\n"));
}

// A text wider than its one-line box shows from its first character
// whenever a council window shows it: the person in charge of school life,
// the delegates reopened and on another tab, the remarks, and the
// school-life remark on each period it steps to.
TEST_F(DlgVurorerTest, UnTexteLongSeMontreDepuisSonDebutDansChaqueChampDuConseil)
{
    using qvtest::ChampsSansLeurDebut;
    NiveauAcces = 2;
    OuvrirSynthese("3A");
    const QString delegue = QStringLiteral("Mme Marie-Christine de La Tour d'Auvergne et M. Jean-Baptiste Lefèvre");
    TableauOuvert->SetResponsable(QStringLiteral("M. Jean-Baptiste de La Tour d'Auvergne, conseiller principal d'éducation"));
    TDlgVurorer& f = Montrer();
    for (TChampLimite* champ : {f.edParent1, f.edParent2, f.edEleve1, f.edEleve2})
        Taper(champ, delegue);
    f.bEnregistrer->click();
    f.btQuitter->click();
    ASSERT_FALSE(f.isVisible());
    f.show();
    EXPECT_EQ(f.edEleve2->text(), delegue);
    EXPECT_EQ(ChampsSansLeurDebut(&f), QStringList());
    if (qEnvironmentVariableIsSet("QV_CAPTURE"))
        f.grab().save(qEnvironmentVariable("QV_CAPTURE") + QStringLiteral("_qv_dlgvurorer_long.png"));
    f.TabControl1->setCurrentIndex(1);
    EXPECT_EQ(ChampsSansLeurDebut(&f), QStringList());

    const QString remarque = QStringLiteral("Les familles souhaitent une réunion au sujet du voyage, des devoirs "
                                            "du soir, de la cantine et des casiers du foyer des élèves");
    for (int p = 0; p < 2; ++p) {
        Vurorer.DonneesVurorer[TDonneesVurorer::LigneRemarquesParents][std::size_t(p)] = remarque;
        Vurorer.DonneesVurorer[TDonneesVurorer::LigneVieScolaire][std::size_t(p)] = remarque + remarque;
    }
    bool vu = false;
    qvtest::PlusTard([&] {
        vu = true;
        EXPECT_EQ(ChampsSansLeurDebut(f.DlgParents), QStringList());
        if (qEnvironmentVariableIsSet("QV_CAPTURE"))
            f.DlgParents->grab().save(qEnvironmentVariable("QV_CAPTURE") + QStringLiteral("_qv_dlgparents_long.png"));
        f.DlgParents->bFermer->click();
    }, QStringLiteral("la fenêtre des remarques"));
    f.bParents->click();
    f.TabControl1->setCurrentIndex(0);
    qvtest::PlusTard([&] {
        TDlgVieScolaire* d = f.DlgVieScolaire;
        EXPECT_EQ(d->edApprAbs->text(), remarque + remarque);
        EXPECT_EQ(ChampsSansLeurDebut(d), QStringList());
        d->bPeriodeSuivante->click();
        EXPECT_EQ(ChampsSansLeurDebut(d), QStringList());
        d->bFermer->click();
    }, QStringLiteral("la fenêtre de la vie scolaire"));
    f.bRVS->click();
    EXPECT_TRUE(vu);
}

// A student chosen with the keys: the arrows move through the list, Return
// or Space (the keypad's Enter too) opens his assessment as a click does;
// the council's own default button is not pressed.
TEST_F(DlgVurorerTest, UnEleveChoisiAuClavierOuvreSonBilan)
{
    NiveauAcces = 2;
    OuvrirSynthese("3A");
    TDlgVurorer& f = Montrer();
    QCoreApplication::processEvents();
    ASSERT_GE(f.ListBox1->count(), 4);
    const auto ligneDe = [](const QListWidgetItem* e) {
        for (int r = 0; r < fmTableau->grNoms->RowCount(); ++r)
            if (fmTableau->grNoms->Cells(0, r) + " " + fmTableau->grNoms->Cells(1, r) == e->text())
                return r;
        return -1;
    };
    struct Cas {
        const char* Nom;
        Qt::Key Touche;
        Qt::KeyboardModifiers Modificateurs;
        int Fleches;
    };
    const Cas cas[] = {{"Return", Qt::Key_Return, Qt::NoModifier, 2},
                       {"Space", Qt::Key_Space, Qt::NoModifier, 1},
                       {"Enter", Qt::Key_Enter, Qt::KeypadModifier, 1}};
    int attendu = 0;
    f.ListBox1->setFocus();
    f.ListBox1->setCurrentRow(0);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        for (int k = 0; k < c.Fleches; ++k)
            QTest::keyClick(f.ListBox1, Qt::Key_Down);
        attendu += c.Fleches;
        ASSERT_EQ(f.ListBox1->currentRow(), attendu);
        // Moving is no choice yet.
        EXPECT_FALSE(DlgBilanIndividuel && DlgBilanIndividuel->isVisible());
        QTest::keyClick(f.ListBox1, c.Touche, c.Modificateurs);
        ASSERT_TRUE(DlgBilanIndividuel && DlgBilanIndividuel->isVisible());
        EXPECT_EQ(fmTableau->grNoms->Row(), ligneDe(f.ListBox1->item(attendu)));
        EXPECT_EQ(OrdreParcours, 0);
        EXPECT_TRUE(f.isVisible());
        if (qEnvironmentVariableIsSet("QV_CAPTURE"))
            f.grab().save(qEnvironmentVariable("QV_CAPTURE") + QStringLiteral("_dlgvurorer_clavier_%1.png").arg(c.Nom));
        DlgBilanIndividuel->close();
        f.activateWindow();
        f.ListBox1->setFocus();
    }
}

// A student whose name is wider than the list, read to its end: another
// student chosen by a click or by the keys shows his name.
TEST_F(DlgVurorerTest, UnNomLongNeLaissePasLesAutresNomsHorsDeVue)
{
    NiveauAcces = 2;
    OuvrirSynthese("3A");
    fmTableau->grNoms->SetCells(1, 0, QStringLiteral("Marie-Christine Adélaïde Joséphine Éléonore Bérénice Victoire"));
    TDlgVurorer& f = Montrer();
    // The list lays its items out on its first turn of the event loop.
    QCoreApplication::processEvents();
    QScrollBar* barre = f.ListBox1->horizontalScrollBar();
    ASSERT_GT(barre->maximum(), 0);
    barre->setValue(barre->maximum());
    const QRect zone = f.ListBox1->visualItemRect(f.ListBox1->item(3));
    QTest::mouseClick(f.ListBox1->viewport(), Qt::LeftButton, {}, QPoint(zone.left() + 5, zone.center().y()));
    ASSERT_TRUE(DlgBilanIndividuel && DlgBilanIndividuel->isVisible());
    // The list scrolls to a clicked entry once a double click is no longer possible.
    QTest::qWait(QApplication::doubleClickInterval() + 200);
    EXPECT_EQ(f.ListBox1->currentRow(), 3);
    EXPECT_EQ(barre->value(), 0);
    DlgBilanIndividuel->close();
    barre->setValue(barre->maximum());
    f.ListBox1->setFocus();
    QTest::keyClick(f.ListBox1, Qt::Key_Down);
    EXPECT_EQ(f.ListBox1->currentRow(), 4);
    EXPECT_EQ(barre->value(), 0);
}
