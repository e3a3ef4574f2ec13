#pragma once
// What the folder windows decide, without their windows: the folder names
// they list, the folder and table they make current, the texts of their
// information keys, and the check of a new table's name.
#include "base/listesbase.h"
#include "base/nomsdossiers.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace qv {

// The synthesis folder the window opens on when it exists, and the exam
// folder some lists leave out.
inline const QString kNomDossierSyntheses = QStringLiteral("Synthèses");

// The synthesis folders' names in file order, the folders file read again;
// without AvecBrevet the folder "Brevet" (ignoring case and accents) is
// left out.
QStringList LireNomsDossiersSynthese(bool AvecBrevet);
// One folder-list caption per teacher in file order, the teachers file read
// again.
QStringList LireNomsDossiersProfesseurs();

// The entry that stands for "no table": number 0, no name, a class
// synthesis or a teacher table, attached to nothing, dated now.
std::shared_ptr<TListTableaux> NouveauTableauVide(bool Synthese);

// Makes the folder of that caption current (DossSynthCourant, a new record,
// or ProfesseurCourant), reads its table list into ListeTableaux and sets
// DossierProtege and DossierVerrouille for NiveauAcces. A list that is
// missing, in use or damaged leaves ListeTableaux empty; a damaged one is
// reported.
ProtectionDossier ChoisirDossier(bool Synthese, const QString& Caption);
// A locked synthesis folder keeps its syntheses from teachers, unless the
// settings let them consult protected syntheses; the other levels pass.
// The open command and every list of folders to take a table from agree on
// it.
bool RefuserDossierVerrouille(bool DossierVerrouille, bool FenetreSyntheses, bool MotDePasse, TypeTableau Genre,
                              uint8_t Niveau, bool ConsultationProtegees);

// TableauSelectionne: the entry of ListeTableaux named Nom (ignoring case
// and accents), or the empty entry when there is none.
void ChoisirTableau(bool Synthese, const QString& Nom);

// The table list's hint: "Enregistrée le " (a synthesis) or "Enregistré le "
// and the entry's save date and time.
QString TexteDateEnregistrement(bool Synthese, double DateModif);
// "Le tableau ... a le numéro ...", with the class or the grouping it is built on.
QString TexteNumeroTableau(const TListTableaux& Tableau);
// "Le dossier ... a le numéro ..." for the current folder.
QString TexteNumeroDossierCourant(bool Synthese);

// True when Nom can name a new table of kind Genre (0 teacher table,
// 1 synthesis, 4 recap table) in folder NumDossier; when Afficher, a refusal
// other than an empty name or an unknown kind says why.
bool ValiderNomTableau(int Genre, int32_t NumDossier, const QString& Nom, bool Afficher, bool Synthese);

} // namespace qv
