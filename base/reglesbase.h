#pragma once
// Lookups and rules of classes, teachers, groupings and their members,
// synthesis folders, students taken out of their class and repeat labels.
// A lookup never fails: an absent object gives the "none" value said below.
// Searches go through the list in order and take the first match.
#include "base/listesbase.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace qv {

// Classes, over ListeClasses unless a list is given.
// Uniqueness test: a class matches when its code equals Code or its name
// equals Nom, ignoring case only. Strict: any match counts (a class about
// to be added); otherwise only a match whose number is not IdClasse (the
// class being edited) counts.
bool ExisteClasse(const QString& Code, const QString& Nom, bool Strict, int32_t IdClasse);
QString GetNomClasseParCode(const QString& Code); // empty when none
int32_t GetIdClasseParCode(const QString& Code);  // 0 when none
QString GetCodeClasse(int32_t IdClasse);          // empty when none
std::shared_ptr<TClasse> ChercherClasseParId(const ListeBase<TClasse>& Liste, int32_t IdClasse);
int ComparerClassesParCode(const TClasse& A, const TClasse& B);
// The layout place of a new class: down the first column, then along the
// first row, then the last cell.
void CalculerPositionNouvelleClasse(int& Colonne, int& Ligne);
// Adds the pseudo-class of deleted students when neither its code nor its
// name is taken, and saves the classes.
void CreerClasseElevesSupprimes();
// True when the classes file of Dossier lists more than 2 classes; sets
// ProchainIdClasse from that file.
bool EstBaseRenseignee(const QString& Dossier);

// Teachers, over ListeProfesseurs.
int32_t GetIdProfesseurParNom(const QString& Nom, const QString& Prenom); // 0 when none
uint8_t GetCiviliteProfesseur(int32_t IdProfesseur);                       // 0 when none
QString GetNomProfesseur(int32_t IdProfesseur);
QString GetPrenomProfesseur(int32_t IdProfesseur);
int32_t GetIdMatiereProfesseur(int32_t IdProfesseur); // 0 when none
std::shared_ptr<TProfesseur> ChercherProfesseurParId(int32_t IdProfesseur);
int ComparerProfesseursParNom(const TProfesseur& A, const TProfesseur& B);

// Groupings and their members, over ListeRgpments and ListeElevesRgr.
bool ExisteNomRegroupement(const QString& Nom, bool Strict, int32_t IdRegroupement);
int32_t GetIdParNom(const ListeBase<TRgpment>& Liste, const QString& Nom); // 0 when none
QString GetNomRegroupement(int32_t IdRegroupement);
// A new grouping with the same number and name, owned by the caller.
std::unique_ptr<TRgpment> CopierRegroupement(const ListeBase<TRgpment>& Liste, int32_t IdRegroupement);
int ComparerRegroupementsParNom(const TRgpment& A, const TRgpment& B);
int ComparerRegroupementsParNomDesc(const TRgpment& A, const TRgpment& B);
bool EstEleveDansRegroupement(int32_t IdEleve, int32_t IdRegroupement);
bool EstClasseDansRegroupement(int32_t IdClasse, int32_t IdRegroupement);
int CompterElevesRegroupement(int32_t IdRegroupement);
// Without Purger: whether some grouping has no member. With Purger: removes
// every grouping without members and saves the groupings; false, the
// groupings kept in memory too, when that write failed.
bool PurgerRegroupementsVides(bool Purger);

// Synthesis folders, over ListeDossSynth.
int32_t GetIdDossierSyntheseParNom(const QString& Nom); // 0 when none
QString GetNomDossierSynthese(int32_t IdDossier);
QString GetMotDePasseDossierSynthese(int32_t IdDossier); // empty when none or not protected

// Students taken out of their class, over ListeElSupprCla.
// With Retirer, the student's first entry is removed and the file saved
// (found or not); a failure to save reaches the caller as ErreurFichierBase.
bool EstEleveSupprime(int32_t IdEleve, bool Retirer);
// From the student's last entry: empty when none or when that class is gone.
QString GetCodeAncienneClasse(int32_t IdEleve);
int32_t GetIdAncienneClasse(int32_t IdEleve); // 0 when none

// Repeat labels, over ListeRedoublements.
QString GetLibelleRedoublement(int32_t IdRedoublement);
int32_t GetIdRedoublementParLibelle(const QString& Libelle); // -1 when none
int ComparerRedoublementsParLibelle(const TRedoublement& A, const TRedoublement& B);

} // namespace qv
