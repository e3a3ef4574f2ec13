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
#include "tables/examenssimulations.h"
#include "tables/insertionexamen.h"
#include "tables/procedurestableaux.h"
#include "tables/tableauxpartages.h"

#include <QFile>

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
        ASSERT_TRUE(synthese.Ouvrir(Dossier(), nom, true, CheminBase, true));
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
        ASSERT_TRUE(t.Ouvrir(synthese.GetNomDossierLien(Colonne, 0), synthese.GetNomTableauLien(Colonne, 0),
            true, CheminBase, false));
        t.SetTextePeriode(Periode < 0 ? t.GetNombrePeriodes() : Periode, Texte);
        ASSERT_TRUE(t.Enregistrer());
        OterMarqueUtilisation(t.Chemin);
    }
    // Columns 0 and 1 become the sub-subjects, without teacher name, of
    // main subject 2, whose link is kept or removed.
    void GrouperSansProfesseur(bool LienPrincipale)
    {
        synthese.SetMarquesSousMatieres(0, QStringLiteral("**"));
        synthese.SetSousTitreColonne(0, 0, QString());
        synthese.SetSousTitreColonne(0, 1, QString());
        if (!LienPrincipale) {
            synthese.SetCellule(TGrilleTableau::ColonneGrille(0, 2), 20, QString());
            synthese.SetCellule(TGrilleTableau::ColonneGrille(0, 2), 21, QString());
        }
        ASSERT_TRUE(synthese.EstMatierePrincipale(2, 0));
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
    ASSERT_TRUE(synthese.Ouvrir(Dossier(), nom, true, CheminBase, true));
    const int normales = synthese.GetNombrePeriodesNormales();
    const int annee = synthese.GetNombrePeriodes();
    ASSERT_GT(annee, normales);
    // The table of column 1 loses its exam: its year block is at another
    // index than the synthesis's, and than the council's year column.
    {
        TGrilleTableau t;
        ASSERT_TRUE(t.Ouvrir(
            synthese.GetNomDossierLien(1, 0), synthese.GetNomTableauLien(1, 0), true, CheminBase, false));
        ASSERT_EQ(t.GetNombrePeriodes(), annee);
        TGrilleTableau copie;
        ASSERT_TRUE(SupprimerPeriodeDocument(t, copie, normales));
        ASSERT_EQ(t.GetNombrePeriodes(), normales);
        ASSERT_TRUE(t.Enregistrer());
        OterMarqueUtilisation(t.Chemin);
    }
    TexteProfesseur(0, -1, QStringLiteral("Bonne année."));
    TexteProfesseur(0, normales, QStringLiteral("Texte de l'examen."));
    TexteProfesseur(1, -1, QStringLiteral("Année sans examen."));
    donnees.NombrePeriodesVurorer = normales;
    C(0, annee) = QStringLiteral("intact");

    EXPECT_TRUE(MettreAJourAppreciationsProfesseurs(donnees, synthese, annee, normales, MiseAJourComplete, false)
                    .isEmpty());
    EXPECT_EQ(C(0, normales), QStringLiteral("Bonne année."));
    EXPECT_EQ(C(1, normales), QStringLiteral("Année sans examen."));
    EXPECT_EQ(C(0, annee), QStringLiteral("intact"));
}

} // namespace

namespace {

TEST_F(MiseAJourAppreciations, LesSousMatieresSansProfesseurSeRassemblentDansLaMatierePrincipale)
{
    TexteProfesseur(0, 0, QStringLiteral("Oral soigné."));
    TexteProfesseur(1, 0, QStringLiteral("Écrit fragile."));
    GrouperSansProfesseur(false);
    ASSERT_TRUE(synthese.GetSousTitreColonne(0, 0).isEmpty());
    C(0) = QStringLiteral("a");
    C(1) = QStringLiteral("b");
    C(2) = QStringLiteral("c");

    EXPECT_TRUE(MettreAJourAppreciationsProfesseurs(donnees, synthese, 0, 0, MiseAJourComplete, true).isEmpty());
    EXPECT_EQ(C(0), QString());
    EXPECT_EQ(C(1), QString());
    EXPECT_EQ(C(2), QStringLiteral(" Oral soigné. Écrit fragile."));
}

// A group of sub-subjects closed by a main subject that has its own teacher
// table: the gathered text goes to the main subject, followed by its
// teacher's text when there is one, and the sub-subjects are emptied only
// once it is there. A main subject whose table cannot be read leaves the
// group as each sub-subject alone would have it.
TEST_F(MiseAJourAppreciations, UnGroupeFermeParUneMatiereLieeGardeSesAppreciations)
{
    GrouperSansProfesseur(true);
    ASSERT_TRUE(synthese.ColonneALien(2, 0));
    const QString titre2 = synthese.GetTitreColonne(0, 2, false);
    struct Cas {
        uint8_t Mode;
        QString Textes[3];
        bool MarqueSur2;
        QString Principale;
        QString Attendus[3];
        QStringList Inchangees;
    };
    const Cas cas[] = {
        // Nobody wrote in his table: the group stays as the council has it,
        // its main subject's own comment included.
        {MiseAJourApprSaisies, {"", "", ""}, false, "", {"Oral", "Écrit", ""}, {}},
        {MiseAJourApprSaisies, {"", "", ""}, false, "Groupe tapé au conseil", {"Oral", "Écrit", "Groupe tapé au conseil"},
         {}},
        // One teacher wrote: his text and the council's own for the other
        // sub-subject make the group's.
        {MiseAJourApprSaisies, {"Oral soigné.", "", ""}, false, "Groupe tapé au conseil",
         {"", "", " Oral soigné. Écrit"}, {}},
        {MiseAJourComplete, {"Oral soigné.", "Écrit fragile.", "Bonne classe."}, false, "Groupe",
         {"", "", " Oral soigné. Écrit fragile. Bonne classe."}, {}},
        {MiseAJourComplete, {"Oral soigné.", "Écrit fragile.", ""}, false, "Groupe",
         {"", "", " Oral soigné. Écrit fragile."}, {}},
        {MiseAJourComplete, {"Oral soigné.", "Écrit fragile.", ""}, true, "Groupe",
         {"Oral soigné.", "Écrit fragile.", "Groupe"}, {titre2}},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(int(&k - cas));
        for (int i = 0; i < 3; ++i)
            TexteProfesseur(i, 0, k.Textes[i]);
        if (k.MarqueSur2) {
            ASSERT_TRUE(PoserMarqueUtilisation(CheminLie(2)));
        }
        C(0) = QStringLiteral("Oral");
        C(1) = QStringLiteral("Écrit");
        C(2) = k.Principale;
        const QStringList inchangees
            = MettreAJourAppreciationsProfesseurs(donnees, synthese, 0, 0, k.Mode, true);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(C(i), k.Attendus[i]) << i;
        EXPECT_EQ(inchangees, k.Inchangees);
        if (k.MarqueSur2)
            OterMarqueUtilisation(CheminLie(2));
    }
}

} // namespace

namespace {

// A second run finds what the first left: a main subject filled by its
// group is kept by the partial update, and so is its whole group.
TEST_F(MiseAJourAppreciations, DeuxMisesAJourDeSuiteDonnentCeQuUneDonne)
{
    TexteProfesseur(0, 0, QStringLiteral("Oral soigné."));
    TexteProfesseur(1, 0, QStringLiteral("Écrit fragile."));
    GrouperSansProfesseur(false);
    struct Cas {
        uint8_t Mode;
        QString Principale;
        QString Attendus[3];
    };
    const Cas cas[] = {
        {MiseAJourComplete, "", {"", "", " Oral soigné. Écrit fragile."}},
        {MiseAJourMatieresVides, "", {"", "", " Oral soigné. Écrit fragile."}},
        // Typed in the council: the group is left as it is from the first run.
        {MiseAJourMatieresVides, "Groupe tapé", {"", "", "Groupe tapé"}},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(int(&k - cas));
        C(0).clear();
        C(1).clear();
        C(2) = k.Principale;
        for (int run = 1; run <= 2; ++run) {
            EXPECT_TRUE(MettreAJourAppreciationsProfesseurs(donnees, synthese, 0, 0, k.Mode, true).isEmpty());
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(C(i), k.Attendus[i]) << "run " << run << ", subject " << i;
        }
    }
}

// A teacher folder whose table list is damaged is passed over as a table
// that cannot be read: the update goes on with the other subjects.
TEST_F(MiseAJourAppreciations, UnDossierDontLaListeEstEndommageeEstPasseSansArreterLaMiseAJour)
{
    // Column 0 and a later one are linked into other folders than column 1.
    const int32_t abime = synthese.GetIdDossierLien(1, 0);
    int apres = -1;
    for (int i = 2; i < synthese.GetNombreColonnes(0, true) && apres < 0; ++i)
        if (synthese.ColonneALien(i, 0) && synthese.GetIdDossierLien(i, 0) != abime)
            apres = i;
    ASSERT_NE(synthese.GetIdDossierLien(0, 0), abime);
    ASSERT_GT(apres, 1);
    TexteProfesseur(0, 0, QStringLiteral("Avant."));
    TexteProfesseur(apres, 0, QStringLiteral("Après."));
    // Three tables announced, none there.
    QFile liste(CheminDossierTableaux(CheminBase, false, abime) + kNomListeTableaux);
    ASSERT_TRUE(liste.open(QIODevice::WriteOnly));
    liste.write(QByteArray::fromHex("0300090002000000000000000000"));
    liste.close();
    C(1) = QStringLiteral("gardé");

    const QStringList inchangees
        = MettreAJourAppreciationsProfesseurs(donnees, synthese, 0, 0, MiseAJourComplete, false);
    EXPECT_EQ(C(0), QStringLiteral("Avant."));
    EXPECT_EQ(C(1), QStringLiteral("gardé"));
    EXPECT_EQ(C(apres), QStringLiteral("Après."));
    EXPECT_TRUE(inchangees.contains(synthese.GetTitreColonne(0, 1, false))) << inchangees.join(", ").toStdString();
}

} // namespace

namespace {

// Groups side by side are each judged on their own: a group whose
// sub-subjects name their teachers is not gathered because a nameless group
// came before it, and no council text leaves its own group or column.
TEST_F(MiseAJourAppreciations, ChaqueGroupeDeSousMatieresEstJugeSeul)
{
    ASSERT_GE(synthese.GetNombreColonnes(0, true), 6);
    const QString textes[6] = {"Texte 0.", "Texte 1.", "Texte 2.", "", "Texte 4.", "Texte 5."};
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(synthese.ColonneALien(i, 0)) << i;
        TexteProfesseur(i, 0, textes[i]);
    }
    struct Cas {
        const char* Disposition;
        QString Marques;
        QList<int> SansNom;
        uint8_t Mode;
        QString Attendus[6];
    };
    const QString k1 = QStringLiteral("K1 du groupe 1");
    const Cas cas[] = {
        {"sans nom puis nommé", "** ** ", {0, 1}, MiseAJourComplete,
         {"", "", " Texte 0. Texte 1. Texte 2.", "", "Texte 4.", "Texte 5."}},
        {"sans nom puis nommé", "** ** ", {0, 1}, MiseAJourMatieresVides,
         {"K0", k1, "K0" + k1 + " Texte 2.", "K3", "Texte 4.", "Texte 5."}},
        {"sans nom puis nommé", "** ** ", {0, 1}, MiseAJourApprSaisies,
         {"", "", " Texte 0. Texte 1. Texte 2.", "K3", "Texte 4.", "Texte 5."}},
        {"nommé puis sans nom", "** ** ", {3, 4}, MiseAJourComplete,
         {"Texte 0.", "Texte 1.", "Texte 2.", "", "", "  Texte 4. Texte 5."}},
        {"nommé puis sans nom", "** ** ", {3, 4}, MiseAJourMatieresVides,
         {"K0", k1, "Texte 2.", "K3", "", "K3 Texte 4. Texte 5."}},
        {"nommé puis sans nom", "** ** ", {3, 4}, MiseAJourApprSaisies,
         {"Texte 0.", "Texte 1.", "Texte 2.", "", "", " K3 Texte 4. Texte 5."}},
        {"deux sans nom", "** ** ", {0, 1, 3, 4}, MiseAJourComplete,
         {"", "", " Texte 0. Texte 1. Texte 2.", "", "", "  Texte 4. Texte 5."}},
        {"deux sans nom", "** ** ", {0, 1, 3, 4}, MiseAJourMatieresVides,
         {"K0", k1, "K0" + k1 + " Texte 2.", "K3", "", "K3 Texte 4. Texte 5."}},
        {"deux sans nom", "** ** ", {0, 1, 3, 4}, MiseAJourApprSaisies,
         {"", "", " Texte 0. Texte 1. Texte 2.", "", "", " K3 Texte 4. Texte 5."}},
        // One group, a nameless sub-subject first: the named one after it is
        // gathered with its own council text where its teacher wrote nothing.
        {"un groupe mêlé", "  *** ", {2}, MiseAJourComplete,
         {"Texte 0.", "Texte 1.", "", "", "", " Texte 2.  Texte 4. Texte 5."}},
        {"un groupe mêlé", "  *** ", {2}, MiseAJourMatieresVides,
         {"K0", k1, "", "K3", "", " Texte 2. Texte 4. Texte 5."}},
        {"un groupe mêlé", "  *** ", {2}, MiseAJourApprSaisies,
         {"Texte 0.", "Texte 1.", "", "", "", " Texte 2. K3 Texte 4. Texte 5."}},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(std::string(k.Disposition) + ", mode " + std::to_string(int(k.Mode)));
        ASSERT_TRUE(synthese.Ouvrir(Dossier(), nom, true, CheminBase, true));
        synthese.SetMarquesSousMatieres(0, k.Marques);
        for (int i = 0; i < 6; ++i) {
            if (k.SansNom.contains(i))
                synthese.SetSousTitreColonne(0, i, QString());
            else if (synthese.EstSousMatiere(i, 0)) {
                ASSERT_FALSE(synthese.GetSousTitreColonne(0, i).trimmed().isEmpty()) << i;
            }
        }
        const QString conseil[6] = {"K0", k1, "", "K3", "", ""};
        for (int i = 0; i < 6; ++i)
            C(i) = conseil[i];
        EXPECT_TRUE(MettreAJourAppreciationsProfesseurs(donnees, synthese, 0, 0, k.Mode, true).isEmpty());
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(C(i), k.Attendus[i]) << "C" << i;
    }
}

} // namespace
