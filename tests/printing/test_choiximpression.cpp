// The print dialog's decisions, without the window: the controls of each
// tab for each choice, the lists it offers on the demonstration set, and
// how its settings show.
#include "commun/basetest.h"
#include "commun/gardes.h"
#include "commun/jeudemo.h"
#include "commun/octets.h"

#include "base/fichiereleves.h"
#include "base/fichiersbase.h"
#include "base/fichieroptions.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/nomsdossiers.h"
#include "base/modele.h"
#include "base/reglesbase.h"
#include "printing/bulletins/lancementimpression.h"
#include "printing/choiximpression.h"
#include "printing/pageimpression.h"
#include "tables/grilletableau.h"
#include "tables/procedurestableaux.h"
#include "tables/tableauxpartages.h"

#include <gtest/gtest.h>

using namespace qv;
using qvtest::Garder;

namespace {

using D = DocumentBulletin;
using E = ElementsImpression;
using C = ChoixEleves;

// Walks a table of dialog states through EtatBulletins. The function answers with the controls and
// also with the document and student choice as they must stand, so a row may ask for one choice
// and expect another back.
TEST(ChoixImpression, EtatDesBulletins)
{
    // The first six fields are the input, in the order EtatBulletins receives them; the rest is
    // the expected answer. Rows are filled by position and ten neighbouring fields are bool, so
    // swapping two of them still compiles while the rows change meaning.
    struct Cas {
        int dossiers;
        const char* dossier;
        D document;
        E elements;
        bool classe;
        C eleves;
        // Expected: folder list, class list, exam record enabled, period,
        // student choices, blank enabled, other choices, orientation and
        // content, print, preview, and the choices as they must stand.
        bool listeDossiers, listeClasses, brevet, periode, choix, vierge, autres, bilan, imprimer, apercu;
        D documentFinal;
        C elevesFinal;
    };
    // The third and fourth rows pin down a case-sensitive folder name: "Brevet" enables the exam
    // record and turns the period off, while "brevet" leaves the record disabled, keeps the period
    // and falls back from FicheBrevet to Bulletin.
    const Cas cas[] = {
        {1, "Brevet", D::Bulletin, E::UneClasse, true, C::UnEleve,
         false, false, false, true, true, true, true, false, true, true, D::Bulletin, C::UnEleve},
        // One folder only: the exam record cannot be chosen, even in "Brevet".
        {1, "Brevet", D::FicheBrevet, E::UneClasse, true, C::Tous,
         false, false, false, true, true, true, true, false, true, true, D::Bulletin, C::Tous},
        {2, "Brevet", D::FicheBrevet, E::UneClasse, true, C::Vierge,
         true, false, true, false, true, false, true, false, true, true, D::FicheBrevet, C::Tous},
        {2, "brevet", D::FicheBrevet, E::UneClasse, true, C::Tous,
         true, false, false, true, true, true, true, false, true, true, D::Bulletin, C::Tous},
        // The council summary hides the student choices: "Tous les élèves".
        {2, "Collège", D::BilanClasse, E::UneClasse, true, C::APartirDe,
         true, false, false, true, false, false, false, true, true, true, D::BilanClasse, C::Tous},
        {2, "Collège", D::Bulletin, E::SelectionClasses, true, C::UnEleve,
         true, true, false, true, false, false, false, false, true, false, D::Bulletin, C::Tous},
        {2, "Collège", D::Bulletin, E::ToutesClasses, false, C::Vierge,
         true, false, false, true, false, false, false, false, true, false, D::Bulletin, C::Tous},
        // "Une classe" without a class: nothing to print or preview.
        {2, "Collège", D::Bulletin, E::UneClasse, false, C::UnEleve,
         true, false, false, true, true, false, false, false, false, false, D::Bulletin, C::Tous},
    };
    for (const Cas& c : cas) {
        const TControlesBulletins r = EtatBulletins({c.dossiers, QString::fromUtf8(c.dossier), c.document, c.elements,
                                                    c.classe, c.eleves});
        // The row's index from 0, streamed into the expectations: all rows fail on the same source
        // lines, so this number is what tells them apart.
        const auto ligne = &c - cas;
        EXPECT_EQ(r.ListeDossiersVisible, c.listeDossiers) << ligne;
        EXPECT_EQ(r.ListeClassesVisible, c.listeClasses) << ligne;
        EXPECT_EQ(r.ComboClasseVisible, c.elements == E::UneClasse) << ligne;
        EXPECT_EQ(r.BrevetActif, c.brevet) << ligne;
        EXPECT_EQ(r.PeriodeActive, c.periode) << ligne;
        EXPECT_EQ(r.ChoixElevesVisible, c.choix) << ligne;
        EXPECT_EQ(r.ViergeActif, c.vierge) << ligne;
        EXPECT_EQ(r.AutresChoixActifs, c.autres) << ligne;
        EXPECT_EQ(r.OrientationEtContenuVisibles, c.bilan) << ligne;
        EXPECT_EQ(r.ImprimerActif, c.imprimer) << ligne;
        EXPECT_EQ(r.ApercuActif, c.apercu) << ligne;
        EXPECT_EQ(r.Document, c.documentFinal) << ligne;
        EXPECT_EQ(r.Eleves, c.elevesFinal) << ligne;
        // Compared with the final choice, not the requested one. The last row asks for UnEleve but
        // ends on Tous, so its student combo must be hidden.
        EXPECT_EQ(r.ComboUnEleveVisible, c.elevesFinal == C::UnEleve) << ligne;
        EXPECT_EQ(r.ComboAPartirVisible, c.elevesFinal == C::APartirDe) << ligne;
    }
}

TEST(ChoixImpression, EtatDesRelevesEtDesTableauxEtDesListes)
{
    // The transcripts have no exam record: the blank transcript stays enabled.
    const TControlesBulletins r = EtatReleves({2, QStringLiteral("Brevet"), D::FicheBrevet, E::UneClasse, true, C::Vierge});
    // This is the input of the third row of EtatDesBulletins. There it enables the exam record,
    // turns the period off and replaces Vierge by Tous; EtatReleves must do none of the three.
    EXPECT_FALSE(r.BrevetActif);
    EXPECT_TRUE(r.PeriodeActive);
    EXPECT_TRUE(r.ViergeActif);
    EXPECT_EQ(r.Eleves, C::Vierge);

    struct CasTableau {
        bool dossier, tableau, colonnes, imprimer, apercu;
    };
    // Both a folder and a table are needed before anything can be printed. With both, printing
    // stays on whatever the third flag, and preview is on only while that flag is false.
    for (const CasTableau& c : {CasTableau{true, true, false, true, true}, CasTableau{true, true, true, true, false},
                                CasTableau{true, false, false, false, false}, CasTableau{false, true, false, false, false}}) {
        const TControlesTableaux t = EtatTableaux(c.dossier, c.tableau, c.colonnes);
        EXPECT_EQ(t.ImprimerActif, c.imprimer);
        EXPECT_EQ(t.ApercuActif, c.apercu);
    }

    const TControlesListes classes = EtatListes(true, QStringLiteral("6A"));
    EXPECT_TRUE(classes.ListeClassesVisible);
    EXPECT_FALSE(classes.TriVisible);
    EXPECT_TRUE(classes.BoutonsActifs);
    const TControlesListes groupes = EtatListes(false, QString());
    EXPECT_TRUE(groupes.ListeRegroupementsVisible);
    EXPECT_TRUE(groupes.TriVisible);
    EXPECT_FALSE(groupes.BoutonsActifs);
}

TEST(ChoixImpression, EtatDesGraphiques)
{
    TEtatGraphiques e;
    e.Professeurs = true;
    e.NombreDossiersProfesseurs = 3;
    e.NombreDossiersSyntheses = 1;
    e.ClasseChoisie = true;
    e.Eleves = C::UnEleve;
    // Types 1 to 5 keep the student choice; 6 to 8 disable it and must also bring Eleves back to
    // Tous, so that a choice made for another type does not linger.
    for (int type = 1; type <= 8; ++type) {
        e.TypeGraphique = type;
        const TControlesGraphiques g = EtatGraphiques(e);
        EXPECT_EQ(g.ChoixElevesActifs, type <= 5) << type;
        EXPECT_EQ(g.ComboUnEleveVisible, type <= 5) << type;
        EXPECT_EQ(g.Eleves, type <= 5 ? C::UnEleve : C::Tous) << type;
        EXPECT_TRUE(g.ComboProfesseursVisible);
        EXPECT_FALSE(g.ComboSynthesesVisible);
        EXPECT_TRUE(g.ImprimerActif);
        EXPECT_FALSE(g.ApercuActif);
    }
    e.Professeurs = false;
    e.Elements = E::SelectionClasses;
    const TControlesGraphiques s = EtatGraphiques(e);
    EXPECT_FALSE(s.ComboSynthesesVisible); // a single synthesis folder
    EXPECT_TRUE(s.ListeClassesVisible);
    EXPECT_FALSE(s.ChoixElevesVisible);
    EXPECT_EQ(s.Eleves, C::Tous);
}

TEST(ChoixImpression, OngletsDuProfesseurEtReglages)
{
    // The cast relies on the tabs being numbered 0 to 5, so a new tab means widening this range.
    // With 0 and false the two synthesis tabs are refused; passing 1 or true instead opens every
    // tab.
    for (int o = 0; o <= 5; ++o) {
        const auto onglet = static_cast<OngletImpression>(o);
        const bool syntheses = onglet == OngletImpression::Bulletins || onglet == OngletImpression::Releves;
        EXPECT_EQ(OngletImpressionAutorise(onglet, 0, false), !syntheses) << o;
        EXPECT_TRUE(OngletImpressionAutorise(onglet, 0, true)) << o;
        EXPECT_TRUE(OngletImpressionAutorise(onglet, 1, false)) << o;
    }
    // Sizes outside the accepted range fall back to 8 and are not clamped to the nearest bound: 6
    // gives 8, not 7, and 13 gives 8, not 12.
    for (const auto& [stockee, retenue] : {std::pair{6, 8}, {7, 7}, {12, 12}, {13, 8}, {0, 8}})
        EXPECT_EQ(TailleApprRetenue(stockee), retenue);
    const TColor autre = CouleurRVB(10, 20, 30);
    // Each pair is checked both ways, index to colour and colour to index. The custom colour must
    // differ from the three presets, or the way back would have no reason to answer 3.
    for (const auto& [choix, couleur] : {std::pair{0, CouleurRVB(128, 128, 128)}, {1, CouleurRVB(72, 72, 72)},
                                         {2, CouleurRVB(0, 0, 0)}, {3, autre}}) {
        EXPECT_EQ(CouleurTexteChoisie(choix, autre), couleur);
        EXPECT_EQ(ChoixCouleurTexte(couleur), choix);
    }
    EXPECT_EQ(PositionAdresseDixiemes(kPositionAdresseDefautMm), 260);
    EXPECT_EQ(PositionAdresseMm(260), 26);
    EXPECT_EQ(LibelleEleveChoix(QStringLiteral("DURAND"), QStringLiteral("Zoé"), false), QStringLiteral("DURAND   Zoé"));
    const QString long_ = QString(27, QLatin1Char('N'));
    EXPECT_EQ(LibelleEleveChoix(long_, QStringLiteral("Zoé"), true), QStringLiteral("* ") + long_ + QStringLiteral(" Zoé"));
    // 80 letters go in and the whole label must come out at 53 characters, so long names are cut.
    EXPECT_EQ(LibelleEleveChoix(QString(40, QLatin1Char('N')), QString(40, QLatin1Char('P')), false).size(), 53);
}

// Runs the dialog's functions on a fresh copy of the demonstration set for each test, with the
// shared tables created after the load and released before the base teardown.
class ChoixImpressionDemoTest : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        Options.NombreMaxColonnes = 100;
        CheminBase = qvtest::CopierJeuDemo(dossier);
        CheminTemp = dossier.chemin() + QStringLiteral("temp");
        ChargerBase();
        CreerTableauxPartages();
    }
    void TearDown() override
    {
        LibererTableauxPartages();
        BaseTest::TearDown();
    }
    // Members are initialised before SetUp runs, so the guards hold the values Options and
    // CheminTemp had before SetUp writes to them. A test that changes another global needs a guard
    // for it too.
    Garder<TFichierOptions> options_{Options};
    Garder<QString> temp_{CheminTemp};
    // The print commands run here cancel or turn the page: none of it outlives the test.
    Garder<bool> annulee_{ImpressionAnnulee};
    Garder<bool> portrait_{OrientationPortrait};
};

TEST_F(ChoixImpressionDemoTest, ListesDuJeuDeDemonstration)
{
    const QStringList syntheses = DossiersBulletins();
    ASSERT_FALSE(syntheses.isEmpty());
    // Transcripts are offered for the same folders except those named "Brevet"; counting them
    // keeps the check right whether the set holds one or none.
    EXPECT_EQ(DossiersReleves().size(), syntheses.size() - syntheses.count(QStringLiteral("Brevet")));
    EXPECT_EQ(DossiersProfesseurs().size(), static_cast<qsizetype>(ListeProfesseurs.size()));
    const QStringList classes = TableauxDossier(syntheses.first(), true);
    ASSERT_FALSE(classes.isEmpty());
    EXPECT_TRUE(TableauxDossier(QStringLiteral("absent"), true).isEmpty());

    const auto eleves = ElevesChoix(syntheses.first(), classes.first(), true, false);
    ASSERT_FALSE(eleves.empty());
    for (const TEleveChoix& e : eleves) {
        const auto eleve = ChercherEleveParId(ListeEleves, e.Id);
        ASSERT_TRUE(eleve);
        EXPECT_EQ(e.Libelle, LibelleEleveChoix(eleve->Nom, eleve->Prenom, false));
    }

    // The period fields follow the table on screen, only while it is.
    ASSERT_TRUE(ChargerTableauImpression(*TableauOuvert, syntheses.first(), classes.first(), 1, true, false));
    EXPECT_EQ(PeriodeProposee(true), 2);
    EXPECT_EQ(PeriodeProposee(false), 1);

    // A student who left the class is offered, starred, only when asked.
    const auto parti = ChercherEleveParId(ListeEleves, eleves.front().Id);
    // The record belongs to ListeEleves, so changing it through this pointer is seen by the next
    // ElevesChoix without a reload.
    parti->ClasseId = IdClasseElevesSupprimes;
    Options.ImprimerElevesSupprimes = false;
    EXPECT_EQ(ElevesChoix(syntheses.first(), classes.first(), true, false).size(), eleves.size() - 1);
    Options.ImprimerElevesSupprimes = true;
    const auto tous = ElevesChoix(syntheses.first(), classes.first(), true, false);
    ASSERT_EQ(tous.size(), eleves.size());
    EXPECT_TRUE(tous.front().Libelle.startsWith(QStringLiteral("* ")));
}

TEST_F(ChoixImpressionDemoTest, UneListeDeTableauxEndommageeArreteLaCommandeEtLeDit)
{
    // The synthesis folder's list, damaged once the dialog listed it: three
    // tables announced, none there.
    const QString synthese = DossiersBulletins().first();
    // Read while the list is still whole: both names are needed afterwards, when the damaged file
    // can no longer supply them.
    const QString classe = TableauxDossier(synthese, true).first();
    QFile liste(CheminDossierTableaux(CheminBase, true, GetNumeroDossier(synthese, true)) + kNomListeTableaux);
    // WriteOnly empties the file on opening, so nothing of the real list remains behind the bytes
    // written next.
    ASSERT_TRUE(liste.open(QIODevice::WriteOnly));
    liste.write(qvtest::Octets().u16(3).u16(9).u16(2).zeros(8));
    liste.close();
    const QStringList attendu{"La commande n'a pas pu aboutir. " + kFinFichierInattendue};

    EXPECT_TRUE(ElevesChoix(synthese, classe, true, false).empty());
    EXPECT_EQ(messages->Textes(), attendu);

    // A run stops there, and so does the dialog's class loop.
    messages->Vider();
    // Reset so that a true value below can only come from the run, just as the emptied messages
    // show only what the run says.
    ImpressionAnnulee = false;
    EXPECT_NO_THROW(LancerImpression(3, 2, synthese, classe, true, true));
    EXPECT_TRUE(ImpressionAnnulee);
    EXPECT_EQ(messages->Textes(), attendu);
    EXPECT_EQ(CanevasImpression, nullptr);
}

} // namespace
