// The council's teacher comments fetched from the linked teacher tables of
// the demonstration syntheses: the three modes, a table in use elsewhere
// passed over and named, and the year tab of a synthesis with an exam
// period.
#include "commun/dossiertest.h"
#include "commun/jeudemo.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/nomsdossiers.h"
#include "base/reglesbase.h"
#include "council/donneesvurorer.h"
#include "council/miseajourappreciations.h"
#include "platform/marqueutilisation.h"
#include "tables/grilletableau.h"
#include "tables/insertionexamen.h"
#include "tables/procedurestableaux.h"
#include "tables/tableauxpartages.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

class MiseAJourAppreciations : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CheminBase = qvtest::CopierJeuDemo(dossier);
        Options.NombreMaxColonnes = 100;
        InitialiserListesBase();
        ChargerBase();
        CreerTableauxPartages();
        DossSynthCourant = ChercherParId(ListeDossSynth, 1);
        ASSERT_TRUE(DossSynthCourant);
        ASSERT_TRUE(LireFichierListeTableaux(ListeTableaux, true, 1));
        nom = ListeTableaux.front()->Nom;
        ASSERT_TRUE(synthese.Ouvrir(Dossier(), nom, true, false, CheminBase, true));
        ASSERT_GE(synthese.GetNombreColonnes(0, true), 4);
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(synthese.ColonneALien(i, 0)) << i;
        donnees.ViderDonneesVurorer();
        donnees.NombreMatieresVurorer = synthese.GetNombreColonnes(0, true);
    }
    void TearDown() override
    {
        LibererTableauxPartages();
        DossSynthCourant.reset();
        LibererListesBase();
    }
    static QString Dossier() { return GetNomDossierCourant(true); }
    QString CheminLie(int Colonne) const
    {
        QString chemin;
        ConstruireCheminTableau(CheminBase, synthese.GetNomDossierLien(Colonne, 0),
                                synthese.GetNomTableauLien(Colonne, 0), chemin, FichierTableau, false);
        return chemin;
    }
    // The class comment of the teacher table of column Colonne, in its
    // period Periode (-1: its year block).
    void TexteProfesseur(int Colonne, int Periode, const QString& Texte)
    {
        TGrilleTableau t;
        ASSERT_TRUE(t.Ouvrir(synthese.GetNomDossierLien(Colonne, 0), synthese.GetNomTableauLien(Colonne, 0), true,
                             false, CheminBase, false));
        t.SetTextePeriode(Periode < 0 ? t.GetNombrePeriodes() : Periode, Texte);
        ASSERT_TRUE(t.Enregistrer());
        OterMarqueUtilisation(t.Chemin);
    }
    QString& C(int Matiere, int Colonne = 0)
    {
        return donnees.DonneesVurorer[std::size_t(TDonneesVurorer::LigneMatieres + Matiere)][std::size_t(Colonne)];
    }

    qvtest::DossierTest dossier;
    QString nom;
    TGrilleTableau synthese;
    TDonneesVurorer donnees;
};

TEST_F(MiseAJourAppreciations, TroisModesEtUnTableauEnServiceAilleurs)
{
    TexteProfesseur(0, 0, QStringLiteral("Très bon trimestre."));
    TexteProfesseur(1, 0, QStringLiteral("Classe agréable."));
    TexteProfesseur(2, 0, QString());
    ASSERT_TRUE(PoserMarqueUtilisation(CheminLie(3)));
    const QString titre3 = synthese.GetTitreColonne(0, 3, false);

    struct Cas {
        uint8_t Mode;
        QString Attendus[4];
        QStringList Inchangees;
    };
    const Cas cas[] = {
        {MiseAJourComplete, {"Très bon trimestre.", "Classe agréable.", "", "gardé"}, {titre3}},
        {MiseAJourMatieresVides, {"ancien", "Classe agréable.", "ancien 2", "gardé"}, {}},
        {MiseAJourApprSaisies, {"Très bon trimestre.", "Classe agréable.", "ancien 2", "gardé"}, {titre3}},
    };
    for (const Cas& k : cas) {
        C(0) = QStringLiteral("ancien");
        C(1).clear();
        C(2) = QStringLiteral("ancien 2");
        C(3) = QStringLiteral("gardé");
        std::vector<int> positions;
        const QStringList inchangees = MettreAJourAppreciationsProfesseurs(
            donnees, synthese, 0, 0, k.Mode, false, [&](int Position, int) { positions.push_back(Position); });
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(C(i), k.Attendus[i]) << int(k.Mode) << " " << i;
        EXPECT_EQ(inchangees, k.Inchangees) << int(k.Mode);
        ASSERT_FALSE(positions.empty());
        EXPECT_EQ(positions.front(), 0);
    }
    // The table stays marked: this workstation did not set the mark.
    EXPECT_TRUE(EstMarqueUtilisation(CheminLie(3)));
}

TEST_F(MiseAJourAppreciations, LeMessageFinalNommeLesMatieresInchangees)
{
    EXPECT_EQ(MessageFinMiseAJourAppreciations({}),
              QStringLiteral("Mise à jour des appréciations globales de la classe terminée !"));
    const QString message = MessageFinMiseAJourAppreciations({QStringLiteral("Maths"), QStringLiteral("SVT")});
    EXPECT_TRUE(message.startsWith(QStringLiteral("Mise à jour des appréciations globales de la classe terminée !")));
    EXPECT_TRUE(message.endsWith(QStringLiteral(" : Maths, SVT."))) << message.toStdString();
}

TEST_F(MiseAJourAppreciations, LOngletAnneeEcritLaColonneAnneeDuConseilDepuisLAnneeDesTableaux)
{
    ASSERT_TRUE(InsererPeriodeExamen({nom}, Dossier(), QStringLiteral("Brevet blanc")));
    ASSERT_TRUE(synthese.Ouvrir(Dossier(), nom, true, false, CheminBase, true));
    const int normales = synthese.GetNombrePeriodesNormales();
    const int annee = synthese.GetNombrePeriodes();
    ASSERT_GT(annee, normales);
    TexteProfesseur(0, -1, QStringLiteral("Bonne année."));
    TexteProfesseur(0, normales, QStringLiteral("Texte de l'examen."));
    donnees.NombrePeriodesVurorer = normales;
    C(0, annee) = QStringLiteral("intact");

    EXPECT_TRUE(MettreAJourAppreciationsProfesseurs(donnees, synthese, annee, normales, MiseAJourComplete, false)
                    .isEmpty());
    EXPECT_EQ(C(0, normales), QStringLiteral("Bonne année."));
    EXPECT_EQ(C(0, annee), QStringLiteral("intact"));
}

} // namespace

namespace {

TEST_F(MiseAJourAppreciations, LesSousMatieresSansProfesseurSeRassemblentDansLaMatierePrincipale)
{
    TexteProfesseur(0, 0, QStringLiteral("Oral soigné."));
    TexteProfesseur(1, 0, QStringLiteral("Écrit fragile."));
    // Columns 0 and 1 are the sub-subjects, without teacher name, of main
    // subject 2, which has no link.
    synthese.SetMarquesSousMatieres(0, QStringLiteral("**"));
    synthese.SetSousTitreColonne(0, 0, QString());
    synthese.SetSousTitreColonne(0, 1, QString());
    synthese.SetCellule(TGrilleTableau::ColonneGrille(0, 2), 20, QString());
    synthese.SetCellule(TGrilleTableau::ColonneGrille(0, 2), 21, QString());
    ASSERT_TRUE(synthese.EstMatierePrincipale(2, 0));
    ASSERT_TRUE(synthese.GetSousTitreColonne(0, 0).isEmpty());
    C(0) = QStringLiteral("a");
    C(1) = QStringLiteral("b");
    C(2) = QStringLiteral("c");

    EXPECT_TRUE(MettreAJourAppreciationsProfesseurs(donnees, synthese, 0, 0, MiseAJourComplete, true).isEmpty());
    EXPECT_EQ(C(0), QString());
    EXPECT_EQ(C(1), QString());
    EXPECT_EQ(C(2), QStringLiteral(" Oral soigné. Écrit fragile."));
}

} // namespace
