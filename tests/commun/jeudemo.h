#pragma once
// A copy of the shipped demonstration data set in a test's folder, so
// nothing a test writes reaches the sources.
#include "commun/dossiertest.h"

#include "base/listesbase.h"
#include "tables/grilletableau.h"

#include <QString>

#include <memory>
#include <vector>

namespace qvtest {

// Copies resources/demo/ into Dossier + Relatif; the copy's path with a final '/'.
QString CopierJeuDemo(const DossierTest& Dossier, const QString& Relatif = QStringLiteral("demo/"));

// The classes of the loaded base, in list order, without the removed
// students' class.
std::vector<std::shared_ptr<qv::TClasse>> ClassesDuJeu();

// The demonstration archive the build makes (QV_ARCHIVE_DEMO) installed as a
// received set in the installation of an InstallationTest (CheminProgramme,
// CheminTemp) and opened: registered, current (VConsCourant), CheminBase on
// its folder. False when it could not be.
bool OuvrirJeuDemoInstalle(const QString& Archive);

// The class synthesis of the class Code of the loaded base opened in
// Synthese, as the folder window opens it. False when the class or its
// synthesis is missing or does not open.
bool OuvrirSyntheseDeClasse(const QString& Code, qv::TGrilleTableau& Synthese);

} // namespace qvtest
