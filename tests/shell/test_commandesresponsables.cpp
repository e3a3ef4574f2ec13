/*
 * Exercises the commands that create, edit, share and delete guardians' records, then those that
 * choose and show civilities. A student points to a record by its key, so brothers hold the same
 * key and the record must outlive the first deletion. The tests work on the global lists
 * ListeEleves and ListeParents, whose elements are shared pointers: a key changed through a
 * student held by a test is seen by the commands too. Several tests read the files back into a
 * separate list, which checks what was saved as well as what is in memory.
 */
#include "shell/commandesresponsables.h"

#include "demobasetest.h"

#include "base/editioneleves.h"
#include "base/fichiereleves.h"
#include "base/fichieroptions.h"
#include "base/fichierparents.h"
#include "base/constantes.h"
#include "base/globales.h"
#include "commun/gardes.h"
#include "platform/marqueutilisation.h"
#include "platform/nomsfichiers.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace qv;

namespace {

class CommandesResponsablesTest : public qvtest::DemoBaseTest
{
protected:
    // The name is appended as it is, so CheminBase must end with its separator.
    QString Chemin(const QString& Nom) const { return ResoudreChemin(CheminBase + Nom); }
    // Two students of the demo set made brothers: the second takes the
    // first's record.
    std::pair<std::shared_ptr<TEleve>, std::shared_ptr<TEleve>> Fratrie()
    {
        std::shared_ptr<TEleve> a, b;
        for (const auto& e : ListeEleves) {
            // Students with no guardian, or with a key that leads to no record, are passed over:
            // both brothers must start from a real record.
            if (QString(e->CleResponsables) == kCleSansResponsable || !ChercherResponsablesParCle(ListeParents, e->CleResponsables))
                continue;
            if (!a)
                a = e;
            else if (!b && QString(e->CleResponsables) != QString(a->CleResponsables))
                b = e;
        }
        // Changed in memory only; b's former record stays in ListeParents. The set must hold two
        // students with different, valid keys, or b is still null here.
        b->CleResponsables = a->CleResponsables;
        return {a, b};
    }
    static int Portant(const ListeBase<TParent>& Liste, const QString& Cle)
    {
        // Compares with case, so a record whose key had been turned to lower case would not be
        // counted.
        return static_cast<int>(std::count_if(Liste.begin(), Liste.end(), [&](const auto& p) { return QString(p->Cle) == Cle; }));
    }
};

TEST_F(CommandesResponsablesTest, ANewStudentNamedGuardianGetsAFreshKeyAndAnEditIsSavedUnderTheSameKey)
{
    ResponsablesEleve saisie;
    // saisie.Cle is left unset, which is what asks for a new record.
    saisie.R1 = {0, QStringLiteral("MARTIN"), QStringLiteral("Paul"), QStringLiteral("1 rue des Écoles"), {},
                 QStringLiteral("75005"), QStringLiteral("Paris"), QStringLiteral("0102030405")};
    saisie.R2 = {1, QStringLiteral("MARTIN"), QStringLiteral("Anne"), {}, {}, {}, {}, {}};
    const QString cle = AppliquerResponsables(saisie);
    ASSERT_EQ(cle.size(), 5);
    // all_of is true on an empty string, hence the length asserted first.
    EXPECT_TRUE(std::all_of(cle.begin(), cle.end(), [](QChar c) { return c >= 'A' && c <= 'Z'; }));
    EXPECT_EQ(Portant(ListeParents, cle), 1);
    const auto eleve = ListeEleves.front();
    // AppliquerResponsables is given no student: the caller has to store the key it returns, or
    // the reading by Id below would not find this record.
    eleve->CleResponsables = cle;
    // The page shows what was keyed.
    ResponsablesEleve lu = LireResponsablesEleve(eleve->Id);
    EXPECT_EQ(lu.Cle, cle);
    EXPECT_EQ(lu.R1.Adresse1, QStringLiteral("1 rue des Écoles"));
    EXPECT_EQ(lu.R2.Prenom, QStringLiteral("Anne"));
    EXPECT_EQ(lu.R2.Civilite, 1);
    // Edited: the same record, found ignoring case, takes the pages.
    lu.Cle = cle.toLower();
    lu.R1.Ville = QStringLiteral("Lyon");
    // The key comes back as it was passed, in lower case, while the record keeps its capitals: the
    // exact count below still finds one.
    EXPECT_EQ(AppliquerResponsables(lu), cle.toLower());
    ASSERT_TRUE(ChercherResponsablesParCle(ListeParents, cle));
    EXPECT_EQ(QString(ChercherResponsablesParCle(ListeParents, cle)->Ville1), QStringLiteral("Lyon"));
    EXPECT_EQ(Portant(ListeParents, cle), 1);
}

TEST_F(CommandesResponsablesTest, AGuardianOneWithoutFirstNameGivesNoRecord)
{
    const size_t avant = ListeParents.size();
    ResponsablesEleve saisie;
    saisie.R1.Nom = QStringLiteral("DURAND");
    saisie.R2 = {0, QStringLiteral("DURAND"), QStringLiteral("Marc"), {}, {}, {}, {}, {}};
    EXPECT_EQ(AppliquerResponsables(saisie), kCleSansResponsable);
    EXPECT_EQ(ListeParents.size(), avant);
    EXPECT_EQ(RefusPageResponsable2({}), QStringLiteral("Action impossible : vous devez d'abord renseigner le "
                                                        "responsable 1 avant de passer au responsable 2. "));
    // A last name alone opens the second page, though the same entry gave no record above: the two
    // rules differ.
    EXPECT_TRUE(RefusPageResponsable2(saisie.R1).isEmpty());
}

TEST_F(CommandesResponsablesTest, ASharedRecordStaysWhileAChildStillPointsToIt)
{
    auto [a, b] = Fratrie();
    const QString cle = a->CleResponsables;
    // One child leaves the base: the record stays for the other.
    ASSERT_TRUE(SupprimerEleveBase(b->Id));
    ListeBase<TParent> relus;
    ASSERT_TRUE(LireFichierResponsables(relus));
    EXPECT_EQ(Portant(relus, cle), 1);
    // Ctrl+F8 on the last one takes the record with him.
    EXPECT_EQ(SupprimerResponsablesEleve(a->Id, cle), ResultatResponsables::Fait);
    // Read into the list already filled above: the count of 0 also relies on the reading replacing
    // the old content.
    ASSERT_TRUE(LireFichierResponsables(relus));
    EXPECT_EQ(Portant(relus, cle), 0);
    ListeBase<TEleve> eleves;
    ASSERT_TRUE(LireFichierEleves(eleves));
    ASSERT_TRUE(ChercherParId(eleves, a->Id));
    EXPECT_EQ(QString(ChercherParId(eleves, a->Id)->CleResponsables), kCleSansResponsable);
}

TEST_F(CommandesResponsablesTest, CtrlF8OnOneOfTwoChildrenKeepsTheRecordAndAMarkedFileChangesNothing)
{
    auto [a, b] = Fratrie();
    const QString cle = a->CleResponsables;
    // One file is marked at a time, since either is enough to refuse the deletion. The mark comes
    // off before the next turn, and before the deletions that must succeed.
    for (const QString& nom : {kFichierEleves, kFichierResponsables}) {
        const QByteArray eleves = Octets(Chemin(kFichierEleves));
        ASSERT_TRUE(PoserMarqueUtilisation(Chemin(nom)));
        EXPECT_EQ(SupprimerResponsablesEleve(a->Id, cle), ResultatResponsables::FichiersUtilises);
        EXPECT_EQ(QString(a->CleResponsables), cle);
        EXPECT_EQ(Octets(Chemin(kFichierEleves)), eleves);
        ASSERT_TRUE(OterMarqueUtilisation(Chemin(nom)));
    }
    EXPECT_EQ(MessageResponsablesUtilises(1), QStringLiteral("La mise à jour de l'élève a échoué. Le fichier des "
                                                             "élèves est probablement utilisé. Recommencez "
                                                             "ultérieurement."));
    EXPECT_EQ(SupprimerResponsablesEleve(a->Id, cle), ResultatResponsables::Fait);
    // b still holds the key, so the record stays; after his own deletion no student does, and the
    // count falls to 0.
    EXPECT_EQ(Portant(ListeParents, cle), 1);
    EXPECT_EQ(SupprimerResponsablesEleve(b->Id, cle), ResultatResponsables::Fait);
    EXPECT_EQ(Portant(ListeParents, cle), 0);
}

TEST_F(CommandesResponsablesTest, CtrlF9LeavesAnEmptyGuardiansFileThatReadsBackEmpty)
{
    EXPECT_EQ(SupprimerResponsablesTous(), ResultatResponsables::Fait);
    EXPECT_EQ(QFileInfo(Chemin(kFichierResponsables)).size(), 0);
    ListeBase<TParent> relus;
    // Only the resulting list is checked here, whereas the other tests also assert the reading's
    // result.
    LireFichierResponsables(relus);
    EXPECT_TRUE(relus.empty());
    for (const auto& e : ListeEleves) {
        EXPECT_EQ(QString(e->CleResponsables), kCleSansResponsable);
        EXPECT_TRUE(LireResponsablesEleve(e->Id).R1.Nom.isEmpty());
    }
}

TEST_F(CommandesResponsablesTest, CoupleCivilityComparesAddressesIgnoringCaseAndAccents)
{
    ListeParents.clear();
    // Adresse2 is the second guardian's address, not a second line. The cities differ by case
    // alone, so the street number is what separates the two records.
    const auto p = [](const QString& Cle, const QString& Adresse2) {
        return std::make_shared<TParent>(Cle, 0, 1, "MARTIN", "MARTIN", "Paul", "Anne", "1 rue des Écoles", "",
                                         Adresse2, "", "75005", "75005", "Paris", "PARIS", "", "");
    };
    ListeParents.push_back(p("AAAAA", "1 RUE DES ECOLES"));
    ListeParents.push_back(p("BBBBB", "2 rue des Ecoles"));
    ASSERT_TRUE(CocherCiviliteCouple());
    // "1 rue des Écoles" and "1 RUE DES ECOLES" count as equal, so civility 0 becomes 3, the
    // couple's; with "2 rue des Ecoles" the record keeps 0.
    EXPECT_EQ(ListeParents[0]->Civilite1, 3);
    EXPECT_EQ(ListeParents[1]->Civilite1, 0);
    ASSERT_TRUE(AffecterSansCivilite());
    ListeBase<TParent> relus;
    ASSERT_TRUE(LireFichierResponsables(relus));
    for (const auto& r : relus) {
        EXPECT_EQ(r->Civilite1, 4);
        EXPECT_EQ(r->Civilite2, 4);
    }
}

TEST_F(CommandesResponsablesTest, CivilitiesTickedAndShown)
{
    // Options is global: the guard puts it back for the tests that follow.
    qvtest::Garder<TFichierOptions> options{Options};
    // Boxes count from 0. None ticked gives 3; 0 and 3 together give 3, but 2 and 4 give 2, so
    // neither the lowest nor the highest wins in every case.
    EXPECT_EQ(CiviliteCochee({false, false, false, false, false}), 3);
    EXPECT_EQ(CiviliteCochee({true, false, false, true, false}), 3);
    EXPECT_EQ(CiviliteCochee({false, false, true, false, true}), 2);
    Options.RemplacerCivilite = true;
    Options.CiviliteParDefaut = QStringLiteral("Aux parents de");
    EXPECT_EQ(LibelleCiviliteResponsable(3), QStringLiteral("Aux parents de"));
    // CiviliteParDefaut keeps its text, so the flag alone brings back the standard label for 3.
    Options.RemplacerCivilite = false;
    EXPECT_EQ(LibelleCiviliteResponsable(4), QStringLiteral("Sans civilité"));
    EXPECT_EQ(LibelleCiviliteResponsable(3), QStringLiteral("M. et Mme"));
}

} // namespace
