#pragma once
// The table-window tests' ground: a copy of the demonstration data set
// loaded with the shared documents, and what the main window's open command
// does before it hands a table to its window: the first table of the first
// synthesis folder, or of the first teacher's folder, loaded into
// TableauOuvert with its folder and list entry remembered and its file
// marked in use.
#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/nomsdossiers.h"
#include "base/reglesbase.h"
#include "base/synthclasses.h"
#include "platform/marqueutilisation.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include "commun/basetest.h"
#include "commun/jeudemo.h"

#include <gtest/gtest.h>

namespace qvtest {

inline void ChargerPremierTableau(bool Synthese)
{
    using namespace qv;
    QString nomDossier;
    int32_t idDossier = -1;
    if (Synthese) {
        const auto& synth = ListeSynth.front();
        idDossier = GetIdDossierSyntheseClasse(ListeSynth, synth->ClasseId);
        nomDossier = GetNomDossierSynthese(idDossier);
        DossSynthCourant = ChercherParId(ListeDossSynth, idDossier);
    } else {
        ProfesseurCourant = ListeProfesseurs.front();
        idDossier = ProfesseurCourant->Id;
        nomDossier = GetNomDossierProfesseur(*ProfesseurCourant);
    }
    ASSERT_TRUE(LireFichierListeTableaux(ListeTableaux, Synthese, idDossier));
    ASSERT_FALSE(ListeTableaux.empty());
    TableauSelectionne = ListeTableaux.front();
    ASSERT_TRUE(TableauOuvert->Ouvrir(nomDossier, TableauSelectionne->Nom, true, CheminBase, Synthese));
    ASSERT_TRUE(PoserMarqueUtilisation(TableauOuvert->Chemin));
}

// The demonstration set at the administrator's level, no folder locked; the
// current folder and table are forgotten afterwards. A fixture's own
// TearDown deletes its windows before calling this one's.
class JeuDemoTableauxTest : public BaseTest
{
protected:
    void SetUp() override
    {
        using namespace qv;
        BaseTest::SetUp();
        CheminBase = CopierJeuDemo(dossier, QString());
        ChargerBase();
        InitialiserParametresDefaut(0);
        InitialiserParametresDefaut(1);
        CreerTableauxPartages();
        NiveauAcces = 2;
        DossierVerrouille = false;
    }
    void TearDown() override
    {
        using namespace qv;
        TableauSelectionne.reset();
        ProfesseurCourant.reset();
        DossSynthCourant.reset();
        LibererTableauxPartages();
        BaseTest::TearDown();
    }
};

} // namespace qvtest
