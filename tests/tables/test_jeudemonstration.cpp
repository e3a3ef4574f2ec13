// The shipped demonstration set, read back through the program's own
// readers: every teacher has grade tables over the set's two terms, and
// every class synthesis has a subject column for each subject the class's
// students take, whose teacher holds a table of those students.
#include "commun/basetest.h"
#include "commun/jeudemo.h"

#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/nomsdossiers.h"
#include "base/outils.h"
#include "base/pedago.h"
#include "base/reglesbase.h"
#include "base/synthclasses.h"
#include "platform/boitemessage.h"
#include "tables/grilletableau.h"
#include "tables/liensimport.h"

#include <QDir>
#include <QDirIterator>
#include <gtest/gtest.h>

#include <array>
#include <set>

using namespace qv;

namespace {

// The level and mention thresholds a table carries when nobody changed them.
constexpr std::array<uint8_t, 7> SeuilsNormaux{0, 15, 12, 10, 8, 5, 0};
constexpr std::array<uint8_t, 7> SeuilsCouleursNormaux{0, 16, 14, 12, 10, 8, 0};

class JeuDemonstrationTest : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        // A copy, so nothing the load might write reaches the sources.
        const QString demo = QStringLiteral(QV_DOSSIER_SOURCES) + "resources/demo/";
        ASSERT_TRUE(QFileInfo::exists(demo + "Quarvelo.db0")) << demo.toStdString();
        QDirIterator it(demo, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            const QString cible = dossier.chemin() + f.mid(demo.size());
            QDir().mkpath(QFileInfo(cible).path());
            ASSERT_TRUE(QFile::copy(f, cible)) << cible.toStdString();
        }
        ChargerBase();
    }
    void TearDown() override
    {
        EXPECT_TRUE(messages->Messages().isEmpty()) << messages->Textes().join('\n').toStdString();
        BaseTest::TearDown();
    }

    static QString Dossier(int32_t IdProfesseur)
    {
        return GetNomProfesseur(IdProfesseur) + "   " + GetPrenomProfesseur(IdProfesseur);
    }

    // Whether the student takes the subject: a subject whose national code
    // is some student's option is taken by those who chose it, any other
    // subject by everyone; a subject with no national code ("Ecrit",
    // "Oral") is no report-card subject.
    static bool Suit(const TEleve& Eleve, const TMatiere& Matiere)
    {
        const QString& code = Matiere.CodesGep[0];
        if (code.isEmpty())
            return false;
        bool option = false;
        for (const auto& eleve : ListeEleves)
            option |= std::find(eleve->Options.begin(), eleve->Options.end(), code) != eleve->Options.end();
        return !option || std::find(Eleve.Options.begin(), Eleve.Options.end(), code) != Eleve.Options.end();
    }
};

TEST_F(JeuDemonstrationTest, ChaqueProfesseurADesTableauxDesDeuxTrimestresDeSesEleves)
{
    TGrilleTableau t;
    for (const auto& professeur : ListeProfesseurs) {
        SCOPED_TRACE(Dossier(professeur->Id).toStdString());
        ListeBase<TListTableaux> liste;
        ASSERT_TRUE(LireFichierListeTableaux(liste, false, professeur->Id));
        EXPECT_FALSE(liste.empty());
        for (const auto& entree : liste) {
            SCOPED_TRACE(entree->Nom.toStdString());
            ASSERT_TRUE(t.Ouvrir(Dossier(professeur->Id), entree->Nom, true, CheminBase, false));
            EXPECT_EQ(entree->Genre, TypeTableau::Professeur);
            EXPECT_EQ(t.GetTypeTableau(), TypeTableau::Professeur);
            ASSERT_EQ(t.GetNombrePeriodes(), 2);
            EXPECT_EQ(t.GetNomPeriode(0), QStringLiteral("Trimestre 1"));
            EXPECT_EQ(t.GetNomPeriode(1), QStringLiteral("Trimestre 2"));
            EXPECT_EQ(t.Seuils, SeuilsNormaux);
            EXPECT_EQ(t.SeuilsCouleurs, SeuilsCouleursNormaux);
            // The document is based on what its list entry says.
            EXPECT_EQ(t.GetIdClasse(), entree->SurClasse ? entree->RattachementId : 0);
            EXPECT_EQ(t.GetIdRegroupement(), entree->SurClasse ? 0 : entree->RattachementId);
            ASSERT_GT(t.GetNombreLignesEleves(), 0);
            for (int e = 0; e < t.GetNombreLignesEleves(); ++e) {
                const auto eleve = ChercherParId(ListeEleves, t.GetIdEleve(e));
                ASSERT_TRUE(eleve) << t.GetIdEleve(e);
                EXPECT_TRUE(entree->SurClasse ? eleve->ClasseId == entree->RattachementId
                                              : EstEleveDansRegroupement(eleve->Id, entree->RattachementId))
                    << eleve->Id;
                for (int p = 0; p < 2; ++p) {
                    EXPECT_FALSE(
                        t.GetCellule(TGrilleTableau::ColonneGrille(p, 0), TGrilleTableau::LigneEleves + e)
                            .isEmpty());
                    EXPECT_FALSE(t.GetAppreciation(p, e).isEmpty());
                }
            }
        }
    }
}

TEST_F(JeuDemonstrationTest, ChaqueSyntheseAUneColonneParMatiereSuivieLieeAuTableauDeSonProfesseur)
{
    TGrilleTableau synthese;
    TGrilleTableau tableau;
    for (const auto& classe : ListeClasses) {
        if (classe->Id == IdClasseElevesSupprimes)
            continue;
        SCOPED_TRACE(classe->Code.toStdString());
        ASSERT_TRUE(ExisteSyntheseClasse(false, ListeSynth, classe->Id));
        const int32_t dossierSynthese = GetIdDossierSyntheseClasse(ListeSynth, classe->Id);
        const int32_t idSynthese = GetIdTableauSyntheseClasse(ListeSynth, classe->Id);
        ASSERT_TRUE(synthese.Ouvrir(GetNomDossierSynthese(dossierSynthese),
            GetNomTableau(idSynthese, dossierSynthese, true), true, CheminBase, true));
        EXPECT_EQ(synthese.GetIdClasse(), classe->Id);
        ListeBase<TPedago> equipe;
        ASSERT_TRUE(LireFichierPedago(equipe, idSynthese, dossierSynthese));

        std::vector<std::shared_ptr<TEleve>> eleves;
        for (const auto& eleve : ListeEleves)
            if (eleve->ClasseId == classe->Id)
                eleves.push_back(eleve);
        std::set<int32_t> suivies;
        std::set<int32_t> colonnes;
        for (const auto& entree : equipe)
            if (entree->Periode == 0)
                colonnes.insert(entree->MatiereId);
        for (const auto& matiere : ListeMatieres) {
            std::vector<int32_t> inscrits;
            for (const auto& eleve : eleves)
                if (Suit(*eleve, *matiere))
                    inscrits.push_back(eleve->Id);
            if (inscrits.empty())
                continue;
            SCOPED_TRACE(matiere->Libelle.toStdString());
            suivies.insert(matiere->Id);
            const auto membre = ChercherPedagoParMatiere(matiere->Id, equipe);
            ASSERT_TRUE(membre);
            ASSERT_GT(membre->ProfesseurId, 0);
            // The teacher's folder holds a table of the class, or of a
            // grouping, that lists every student of the class taking the
            // subject.
            ListeBase<TListTableaux> liste;
            ASSERT_TRUE(LireFichierListeTableaux(liste, false, membre->ProfesseurId));
            bool trouve = false;
            for (const auto& entree : liste) {
                if (entree->SurClasse && entree->RattachementId != classe->Id)
                    continue;
                ASSERT_TRUE(
                    tableau.Ouvrir(Dossier(membre->ProfesseurId), entree->Nom, true, CheminBase, false))
                    << entree->Nom.toStdString();
                bool tous = true;
                for (const int32_t id : inscrits)
                    tous &= tableau.EleveDansTableau(id);
                trouve |= tous;
            }
            EXPECT_TRUE(trouve);
        }
        // No column for a subject nobody of the class takes.
        EXPECT_EQ(colonnes, suivies);
        EXPECT_EQ(synthese.GetNombreColonnes(0, true), int(suivies.size()));
    }
}

TEST_F(JeuDemonstrationTest, UneMiseAJourRemplitChaqueSyntheseDesMoyennesDeSesProfesseurs)
{
    TGrilleTableau synthese;
    for (const auto& classe : ListeClasses) {
        if (classe->Id == IdClasseElevesSupprimes)
            continue;
        SCOPED_TRACE(classe->Code.toStdString());
        const int32_t dossierSynthese = GetIdDossierSyntheseClasse(ListeSynth, classe->Id);
        const int32_t idSynthese = GetIdTableauSyntheseClasse(ListeSynth, classe->Id);
        ASSERT_TRUE(synthese.Ouvrir(GetNomDossierSynthese(dossierSynthese),
            GetNomTableau(idSynthese, dossierSynthese, true), true, CheminBase, true));
        const int colonnes = synthese.GetNombreColonnes(0, true);
        const int eleves = synthese.GetNombreLignesEleves();
        // The set is shipped up to date: an update changes no mark.
        std::vector<QString> avant;
        for (int p = 0; p < 2; ++p)
            for (int c = 0; c < colonnes; ++c)
                for (int e = 0; e < eleves; ++e)
                    avant.push_back(synthese.GetNote(p, c, e));
        for (int c = 0; c < colonnes; ++c)
            for (int p = 0; p < 2; ++p)
                for (int e = 0; e < eleves; ++e)
                    synthese.SetCellule(TGrilleTableau::ColonneGrille(p, c), TGrilleTableau::LigneEleves + e,
                                        QString());
        MettreAJourSynthese(false, synthese, true, ImportSilencieux, -1);
        std::size_t k = 0;
        for (int p = 0; p < 2; ++p)
            for (int c = 0; c < colonnes; ++c)
                for (int e = 0; e < eleves; ++e)
                    EXPECT_EQ(synthese.GetNote(p, c, e), avant[k++]) << p << " " << c << " " << e;

        for (int c = 0; c < colonnes; ++c) {
            ASSERT_TRUE(synthese.ColonneALien(c, 0)) << c;
            const auto matiere = ChercherParId(ListeMatieres, synthese.GetIdMatiereColonne(0, c));
            ASSERT_TRUE(matiere);
            SCOPED_TRACE(matiere->Libelle.toStdString());
            // Every student comments complete, statistics copied.
            EXPECT_TRUE(synthese.ColonneSansImport(c, 0));
            EXPECT_FALSE(synthese.GetMoyenneColonne(0, c).isEmpty());
            TGrilleTableau tableau;
            ASSERT_TRUE(tableau.Ouvrir(
                synthese.GetNomDossierLien(c, 0), synthese.GetNomTableauLien(c, 0), true, CheminBase, false));
            for (int e = 0; e < eleves; ++e) {
                const auto eleve = ChercherParId(ListeEleves, synthese.GetIdEleve(e));
                ASSERT_TRUE(eleve);
                const int f = tableau.ChercherLigneEleve(eleve->Id);
                EXPECT_EQ(f >= 0, Suit(*eleve, *matiere)) << eleve->Id;
                for (int p = 0; p < 2; ++p) {
                    if (f < 0) {
                        EXPECT_TRUE(synthese.GetNote(p, c, e).isEmpty());
                        continue;
                    }
                    EXPECT_FALSE(synthese.GetNote(p, c, e).isEmpty());
                    EXPECT_EQ(synthese.GetNote(p, c, e), tableau.GetMoyenneEleve(p, f));
                }
            }
        }
    }
}

// The layout a synthesis carries when nobody changed it, as the class
// synthesis of 3A reads back, on one sheet: the default columns and widths,
// the zone texts and the opinions the councils give.
TEST_F(JeuDemonstrationTest, LaSyntheseDe3ARelitLaMiseEnPageHabituelle)
{
    TGrilleTableau synthese;
    ASSERT_TRUE(qvtest::OuvrirSyntheseDeClasse(QStringLiteral("3A"), synthese));

    // The usual layout turned to one landscape sheet (19, not 30), its two
    // zones the council's observation and the behaviour (2 to 4).
    const std::pair<int, bool> options[] = {{0, true},   {3, true},   {4, true},   {11, true},  {18, true},
                                            {59, true},  {103, true}, {105, true}, {120, true}, {2, false},
                                            {5, false},  {19, true},  {30, false}, {95, false}, {96, false}};
    for (const auto& [k, actif] : options)
        EXPECT_EQ(synthese.OptionsImpression[std::size_t(k)], actif) << "option " << k;
    const std::pair<int, int32_t> largeurs[] = {{0, 40}, {2, 2}, {3, 3}, {4, 2}, {6, 2}, {7, 2}, {8, 3}, {11, 30},
                                                {12, 1}, {21, 30}};
    for (const auto& [k, largeur] : largeurs)
        EXPECT_EQ(synthese.LargeursColonnes[std::size_t(k)], largeur) << "largeur " << k;
    const std::pair<int, const char*> textes[] = {
        {0, "Visa du Chef d'établissement"}, {2, "Observation du conseil de classe :"},
        {11, "Appréciations générales"},     {16, "Signature des parents"},
        {21, "Bulletin du "},                {31, "Examen"},
        {38, "Compliments"},                 {42, "Très bien"},
        {47, "Elève"},                       {50, "Avis de synthèse"},
        {56, "Coef."},                       {35, ""}};
    for (const auto& [k, texte] : textes)
        EXPECT_EQ(synthese.TextesBulletin[std::size_t(k)], QString::fromUtf8(texte)) << "texte " << k;
}

// The class synthesis of 3A reads the usual level thresholds, so its
// students spread over the levels by their general averages instead of all
// landing in A.
TEST_F(JeuDemonstrationTest, LaSyntheseDe3ARelitLesSeuilsHabituels)
{
    TGrilleTableau synthese;
    ASSERT_TRUE(qvtest::OuvrirSyntheseDeClasse(QStringLiteral("3A"), synthese));
    EXPECT_EQ(synthese.Seuils, SeuilsNormaux);
    EXPECT_EQ(synthese.SeuilsCouleurs, SeuilsCouleursNormaux);

    // The general averages of the first term, counted by level as stored.
    const int generale = disposition::M() + 1;
    int eleves = 0;
    int niveaux = 0;
    for (int n = 0; n < 6; ++n) {
        const int effectif = ConvertirEnEntier(synthese.GetEffectifNiveau(0, generale, n));
        eleves += effectif;
        niveaux += effectif > 0;
    }
    EXPECT_EQ(eleves, ConvertirEnEntier(synthese.GetNombreNotes(0, generale)));
    EXPECT_GE(niveaux, 3);
}

} // namespace
