// The comment cache on the demonstration set: its class syntheses carry no
// import links, so each test links columns to the teachers' class tables.
#include "commun/basetest.h"
#include "commun/jeudemo.h"

#include "base/constantes.h"
#include "base/listesbase.h"
#include "base/modele.h"
#include "base/listetableaux.h"
#include "base/reglesbase.h"
#include "base/pedago.h"
#include "base/synthclasses.h"
#include "platform/marqueutilisation.h"
#include "printing/cacheappreciations.h"
#include "printing/calmoy.h"
#include "tables/grilletableau.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>

using namespace qv;

namespace {

class CacheAppreciationsTest : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        CheminBase = qvtest::CopierJeuDemo(dossier);
        ChargerBase();
        CacheAppreciations.reset();
        classe_ = ListeClasses.front()->Id;
        if (classe_ == IdClasseElevesSupprimes)
            classe_ = ListeClasses.at(1)->Id;
        const int32_t dossierSynthese = GetIdDossierSyntheseClasse(ListeSynth, classe_);
        const int32_t idSynthese = GetIdTableauSyntheseClasse(ListeSynth, classe_);
        ASSERT_TRUE(synthese.Ouvrir(GetNomDossierSynthese(dossierSynthese),
            GetNomTableau(idSynthese, dossierSynthese, true), true, CheminBase, true));
        ASSERT_TRUE(LireFichierPedago(equipe_, idSynthese, dossierSynthese));
        synthese.SetPeriodeCourante(0);
        // The demo synthesis links its columns already: each test links
        // those it reads.
        for (int colonne = 0; colonne < synthese.GetNombreColonnes(0, true); ++colonne) {
            synthese.SetCellule(TGrilleTableau::ColonneGrille(0, colonne), 20, QString());
            synthese.SetCellule(TGrilleTableau::ColonneGrille(0, colonne), 21, QString());
        }
    }
    void TearDown() override
    {
        CacheAppreciations.reset();
        BaseTest::TearDown();
    }

    // Links column Colonne to its teacher's table of the class; the
    // teacher table's file.
    QString Lier(int Colonne)
    {
        const int matiere = synthese.GetIdMatiereColonne(0, Colonne);
        const auto membre = ChercherPedagoParMatiere(matiere, equipe_);
        if (!membre)
            return QString();
        ListeBase<TListTableaux> liste;
        if (!LireFichierListeTableaux(liste, false, membre->ProfesseurId))
            return QString();
        for (const auto& entree : liste) {
            if (!entree->SurClasse || entree->RattachementId != classe_)
                continue;
            const int col = TGrilleTableau::ColonneGrille(0, Colonne);
            synthese.SetCellule(col, 20, QString::number(membre->ProfesseurId));
            synthese.SetCellule(col, 21, QString::number(entree->Id));
            TGrilleTableau prof;
            if (!prof.Ouvrir(synthese.GetNomDossierLien(Colonne, 0), synthese.GetNomTableauLien(Colonne, 0),
                    true, CheminBase, false))
                return QString();
            return prof.Chemin;
        }
        return QString();
    }

    // The comment of synthesis row Ligne's student in the teacher table at
    // Chemin, for Periode, read without the cache.
    QString CommentaireDansTableau(const QString& Chemin, int Ligne, int Periode)
    {
        TGrilleTableau prof;
        prof.Chemin = Chemin;
        bool libre = false;
        EtatChargement etat = EtatChargement::Charge;
        CheminTemp = dossier.chemin() + "temp";
        prof.ChargerFichier(libre, etat, true, CheminTemp + QLatin1Char(' '), false);
        CheminTemp.clear();
        const int id = synthese.GetIdEleve(Ligne);
        for (int j = 0; j < prof.GetNombreLignesEleves(); ++j)
            if (prof.GetIdEleve(j) == id)
                return prof.GetAppreciation(Periode < 0 ? prof.GetNombrePeriodes() : Periode, j);
        return QStringLiteral("absent");
    }

    TGrilleTableau synthese;
    int32_t classe_ = 0;
    ListeBase<TPedago> equipe_;
};

TEST_F(CacheAppreciationsTest, LeCommentaireVientDuTableauLie)
{
    const QString chemin = Lier(0);
    ASSERT_FALSE(chemin.isEmpty());
    const QString attendu = CommentaireDansTableau(chemin, 0, 0);
    ASSERT_FALSE(attendu.isEmpty());
    ASSERT_NE(attendu, QStringLiteral("absent"));

    ConstruireCacheAppreciations(synthese, 0);
    ASSERT_TRUE(CacheAppreciations);
    EXPECT_EQ(CacheAppreciations->Count(), 1);
    QString texte;
    GetAppreciationMatiere(synthese, 0, 0, texte);
    EXPECT_EQ(texte, attendu);
    // A column without a link has no comment.
    texte = QStringLiteral("avant");
    GetAppreciationMatiere(synthese, 1, 0, texte);
    EXPECT_TRUE(texte.isEmpty());
    EXPECT_EQ(CacheAppreciations->IndexDeCle(1), -1);

    // The year block of the synthesis reads the teacher table's year block.
    synthese.SetPeriodeCourante(synthese.GetNombrePeriodes());
    ConstruireCacheAppreciations(synthese, 0);
    GetAppreciationMatiere(synthese, 0, 0, texte);
    EXPECT_EQ(texte, CommentaireDansTableau(chemin, 0, -1));
}

TEST_F(CacheAppreciationsTest, LElevePasseParSonIdentiteComplete)
{
    ASSERT_FALSE(Lier(0).isEmpty());
    // Same id, another identity text: not the same student.
    const int ligne = TGrilleTableau::LigneEleves;
    synthese.SetCellule(1, ligne, synthese.GetCellule(1, ligne) + QStringLiteral("x"));
    ConstruireCacheAppreciations(synthese, 0);
    EXPECT_EQ(CacheAppreciations->Count(), 0);
    // A blank report card has no student.
    ConstruireCacheAppreciations(synthese, -1);
    EXPECT_EQ(CacheAppreciations->Count(), 0);
    QString texte = QStringLiteral("avant");
    GetAppreciationMatiere(synthese, 0, -1, texte);
    EXPECT_TRUE(texte.isEmpty());
}

TEST_F(CacheAppreciationsTest, SansCacheLaLectureEstDirecteEnsuiteSeulLeCacheCompte)
{
    const QString chemin = Lier(0);
    ASSERT_FALSE(chemin.isEmpty());
    const QString attendu = CommentaireDansTableau(chemin, 0, 0);
    QString texte;
    GetAppreciationMatiere(synthese, 0, 0, texte);
    EXPECT_EQ(texte, attendu);
    GetAppreciationMatiere(synthese, 0, -1, texte);
    EXPECT_TRUE(texte.isEmpty());

    // A teacher table in use elsewhere does not open: once the cache
    // exists, its subject has no comment, though the file still holds it.
    ASSERT_TRUE(PoserMarqueUtilisation(chemin));
    ConstruireCacheAppreciations(synthese, 0);
    EXPECT_EQ(CacheAppreciations->Count(), 0);
    ASSERT_TRUE(OterMarqueUtilisation(chemin));
    GetAppreciationMatiere(synthese, 0, 0, texte);
    EXPECT_TRUE(texte.isEmpty());
}

TEST(ListCal, ClesEtMoyennes)
{
    TListCal liste;
    liste.Ajouter(4, QStringLiteral("a"));
    liste.Ajouter(7, QStringLiteral("b"));
    liste.Ajouter(4, QStringLiteral("c"));
    EXPECT_EQ(liste.IndexDeCle(4), 0);
    EXPECT_EQ(liste.IndexDeCle(7), 1);
    EXPECT_EQ(liste.IndexDeCle(5), -1);
    EXPECT_EQ(liste.Items(1).Appreciation, QStringLiteral("b"));
    liste.Clear();
    EXPECT_EQ(liste.Count(), 0);
    EXPECT_EQ(liste.IndexDeCle(4), -1);

    TCalMoy moyenne;
    EXPECT_TRUE(std::isnan(moyenne.Moyenne()));
    moyenne.Ajouter(12, 2);
    moyenne.Ajouter(18, 1);
    EXPECT_DOUBLE_EQ(moyenne.SommeCoef, 3);
    EXPECT_DOUBLE_EQ(moyenne.SommeNotes, 42);
    EXPECT_DOUBLE_EQ(moyenne.Moyenne(), 14);
}

} // namespace
