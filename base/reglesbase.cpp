/*
 * Answers questions about the shared in-memory lists of classes, teachers, groupings, synthesis
 * folders, departures from classes and repeat labels. The simple lookups find one object by number
 * or by text and read one field of it, while the longer ones chain lists: a departure leads to a
 * class, a grouping member to a student and then to a class. Three functions also change a list
 * and write it out at once: the one adding the pseudo-class, the one purging empty groupings and
 * the one removing a departure. The lists have to be loaded first, since an empty list simply
 * reads as nothing found.
 */
#include "base/reglesbase.h"

#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/outils.h"

#include <algorithm>

namespace qv {

namespace {

std::shared_ptr<TELSupprcla> DerniereSortie(int32_t IdEleve)
{
    // Searching from the end makes the latest entry win when a student has left classes several
    // times: with entries for classes 3 then 7, the one for 7 is returned.
    const auto it = std::find_if(ListeElSupprCla.rbegin(), ListeElSupprCla.rend(),
                                 [IdEleve](const auto& sortie) { return sortie->EleveId == IdEleve; });
    return it == ListeElSupprCla.rend() ? nullptr : *it;
}

} // namespace

bool ExisteClasse(const QString& Code, const QString& Nom, bool Strict, int32_t IdClasse)
{
    return ExisteDansListe(ListeClasses, Strict, IdClasse,
                           [&](const TClasse& c) { return EgalCasse(c.Code, Code) || EgalCasse(c.Nom, Nom); });
}

QString GetNomClasseParCode(const QString& Code)
{
    const auto classe =
        ChercherPremier(ListeClasses, [&](const TClasse& c) { return EstEgalSansAccents(c.Code, Code); });
    return classe ? classe->Nom : QString();
}

int32_t GetIdClasseParCode(const QString& Code)
{
    const auto classe =
        ChercherPremier(ListeClasses, [&](const TClasse& c) { return ComparerSansAccents(c.Code, Code) == 0; });
    return classe ? classe->Id : 0;
}

QString GetCodeClasse(int32_t IdClasse)
{
    // Number 0 and the number of a removed class both end here as an empty code, so a caller
    // cannot tell them from a class whose code is empty.
    const auto classe = ChercherParId(ListeClasses, IdClasse);
    return classe ? classe->Code : QString();
}

std::shared_ptr<TClasse> ChercherClasseParId(const ListeBase<TClasse>& Liste, int32_t IdClasse)
{
    return ChercherParId(Liste, IdClasse);
}

int ComparerClassesParCode(const TClasse& A, const TClasse& B)
{
    return ComparerSansAccents(A.Code, B.Code);
}

void CalculerPositionNouvelleClasse(int& Colonne, int& Ligne)
{
    // The maxima are taken over the whole grid, not per column, so a class on the last row of any
    // column ends the filling of column 0. With no class at all both stay 0 and the place given is
    // row 1, column 0.
    int ligneMax = 0;
    int colonneMax = 0;
    for (const auto& classe : ListeClasses) {
        ligneMax = std::max<int>(ligneMax, classe->Ligne);
        colonneMax = std::max<int>(colonneMax, classe->Colonne);
    }
    // Rows run from 0 to 12 and columns from 0 to 9. A highest row of 4 gives row 5, column 0; a
    // highest row of 12 with a highest column of 3 gives row 0, column 4.
    if (ligneMax + 1 < 13) {
        Ligne = ligneMax + 1;
        Colonne = 0;
    } else if (colonneMax + 1 < 10) {
        Colonne = colonneMax + 1;
        Ligne = 0;
    } else {
        Colonne = 9;
        Ligne = 12;
    }
}

void CreerClasseElevesSupprimes()
{
    // Strict is true, so a class bearing this code or name blocks the creation whatever its
    // number. This also makes repeated calls harmless: the second one finds the class added by the
    // first.
    if (ExisteClasse(kCodeClasseElevesSupprimes, kNomClasseElevesSupprimes, true, IdClasseElevesSupprimes))
        return;
    int colonne = 0;
    int ligne = 0;
    CalculerPositionNouvelleClasse(colonne, ligne);
    // The constructor takes the row before the column, the reverse of
    // CalculerPositionNouvelleClasse; swapping them would compile and misplace the class.
    ListeClasses.push_back(std::make_shared<TClasse>(IdClasseElevesSupprimes, kCodeClasseElevesSupprimes,
                                                     kNomClasseElevesSupprimes, 0, 0, static_cast<int16_t>(ligne),
                                                     static_cast<int16_t>(colonne), 0));
    EnregistrerFichierClasses(ListeClasses);
}

bool EstBaseRenseignee(const QString& Dossier)
{
    // The class reader takes no folder argument, so the global path is pointed at Dossier for the
    // read and put back afterwards. Reading into a local list leaves ListeClasses as it was.
    const QString cheminBase = CheminBase;
    CheminBase = Dossier;
    ListeBase<TClasse> classes;
    LireFichierClasses(classes);
    CheminBase = cheminBase;
    return classes.size() > 2;
}

int32_t GetIdProfesseurParNom(const QString& Nom, const QString& Prenom)
{
    // Both names must match. For two teachers with the same surname and first name, the number of
    // the first in the list is given.
    const auto professeur = ChercherPremier(ListeProfesseurs, [&](const TProfesseur& p) {
        return EstEgalSansAccents(p.Nom, Nom) && EstEgalSansAccents(p.Prenom, Prenom);
    });
    return professeur ? professeur->Id : 0;
}

uint8_t GetCiviliteProfesseur(int32_t IdProfesseur)
{
    const auto professeur = ChercherParId(ListeProfesseurs, IdProfesseur);
    return professeur ? professeur->Civilite : 0;
}

QString GetNomProfesseur(int32_t IdProfesseur)
{
    const auto professeur = ChercherParId(ListeProfesseurs, IdProfesseur);
    return professeur ? professeur->Nom : QString();
}

QString GetPrenomProfesseur(int32_t IdProfesseur)
{
    const auto professeur = ChercherParId(ListeProfesseurs, IdProfesseur);
    return professeur ? professeur->Prenom : QString();
}

int32_t GetIdMatiereProfesseur(int32_t IdProfesseur)
{
    const auto professeur = ChercherParId(ListeProfesseurs, IdProfesseur);
    return professeur ? professeur->MatiereId : 0;
}

std::shared_ptr<TProfesseur> ChercherProfesseurParId(int32_t IdProfesseur)
{
    return ChercherParId(ListeProfesseurs, IdProfesseur);
}

int ComparerProfesseursParNom(const TProfesseur& A, const TProfesseur& B)
{
    // Surname and first name joined as a teacher's folder caption joins them.
    const QString blancs = QStringLiteral("   ");
    return ComparerSansAccents(A.Nom + blancs + A.Prenom, B.Nom + blancs + B.Prenom);
}

bool ExisteNomRegroupement(const QString& Nom, bool Strict, int32_t IdRegroupement)
{
    // The comparison GetIdParNom finds a grouping by: two names it cannot
    // tell apart would leave the second grouping out of every lookup.
    return ExisteDansListe(ListeRgpments, Strict, IdRegroupement,
                           [&](const TRgpment& r) { return ComparerSansAccents(r.Nom, Nom) == 0; });
}

int32_t GetIdParNom(const ListeBase<TRgpment>& Liste, const QString& Nom)
{
    const auto regroupement =
        ChercherPremier(Liste, [&](const TRgpment& r) { return ComparerSansAccents(r.Nom, Nom) == 0; });
    return regroupement ? regroupement->Id : 0;
}

QString GetNomRegroupement(int32_t IdRegroupement)
{
    const auto regroupement = ChercherParId(ListeRgpments, IdRegroupement);
    return regroupement ? regroupement->Nom : QString();
}

std::unique_ptr<TRgpment> CopierRegroupement(const ListeBase<TRgpment>& Liste, int32_t IdRegroupement)
{
    const auto regroupement = ChercherParId(Liste, IdRegroupement);
    // The copy is separate from the listed object, so editing it changes nothing in the list until
    // the caller carries the change over. Null when the number is unknown.
    return regroupement ? std::make_unique<TRgpment>(*regroupement) : nullptr;
}

int ComparerRegroupementsParNom(const TRgpment& A, const TRgpment& B)
{
    return ComparerSansAccents(A.Nom, B.Nom);
}

int ComparerRegroupementsParNomDesc(const TRgpment& A, const TRgpment& B)
{
    // Negating the ascending result reverses the order while equal names still compare as 0.
    return -ComparerSansAccents(A.Nom, B.Nom);
}

bool EstEleveDansRegroupement(int32_t IdEleve, int32_t IdRegroupement)
{
    return std::any_of(ListeElevesRgr.begin(), ListeElevesRgr.end(), [&](const auto& membre) {
        return membre->EleveId == IdEleve && membre->RgpmentId == IdRegroupement;
    });
}

bool EstClasseDansRegroupement(int32_t IdClasse, int32_t IdRegroupement)
{
    for (const auto& membre : ListeElevesRgr) {
        if (membre->RgpmentId != IdRegroupement)
            continue;
        // A member entry holds only a student number, so the class is read from the student. An
        // entry whose student is no longer in ListeEleves is passed over and cannot make the class
        // match.
        const auto eleve = ChercherParId(ListeEleves, membre->EleveId);
        if (eleve && eleve->ClasseId == IdClasse)
            return true;
    }
    return false;
}

int CompterElevesRegroupement(int32_t IdRegroupement)
{
    // Counts entries without looking the students up: an entry whose student is gone still counts,
    // and so keeps its grouping from being purged as empty.
    return static_cast<int>(std::count_if(ListeElevesRgr.begin(), ListeElevesRgr.end(),
                                          [&](const auto& membre) { return membre->RgpmentId == IdRegroupement; }));
}

bool PurgerRegroupementsVides(bool Purger)
{
    const auto vide = [](const auto& regroupement) { return CompterElevesRegroupement(regroupement->Id) == 0; };
    if (!Purger)
        return std::any_of(ListeRgpments.begin(), ListeRgpments.end(), vide);
    // The list is copied before the erase so that a failed write can put back the same groupings
    // in the same order, keeping memory in step with the file. The write takes place even when
    // nothing was erased.
    const ListeBase<TRgpment> avant = ListeRgpments;
    std::erase_if(ListeRgpments, vide);
    if (EnregistrerFichierRegroupements(ListeRgpments))
        return true;
    ListeRgpments = avant;
    return false;
}

int32_t GetIdDossierSyntheseParNom(const QString& Nom)
{
    const auto dossier =
        ChercherPremier(ListeDossSynth, [&](const TDossSynth& d) { return EstEgalSansAccents(d.Nom, Nom); });
    return dossier ? dossier->Id : 0;
}

QString GetNomDossierSynthese(int32_t IdDossier)
{
    const auto dossier = ChercherParId(ListeDossSynth, IdDossier);
    return dossier ? dossier->Nom : QString();
}

QString GetMotDePasseDossierSynthese(int32_t IdDossier)
{
    const auto dossier = ChercherParId(ListeDossSynth, IdDossier);
    return dossier ? dossier->MotDePasse : QString();
}

bool EstEleveSupprime(int32_t IdEleve, bool Retirer)
{
    // This search starts from the front, whereas DerniereSortie starts from the back. For a
    // student with two entries, Retirer takes out the older one and the former class lookups still
    // answer from the newer.
    const auto it = std::find_if(ListeElSupprCla.begin(), ListeElSupprCla.end(),
                                 [IdEleve](const auto& sortie) { return sortie->EleveId == IdEleve; });
    // Settled before the erase, which invalidates the iterator; the result therefore tells whether
    // the student was listed on entry, even once the entry is removed.
    const bool trouve = it != ListeElSupprCla.end();
    if (Retirer) {
        if (trouve)
            ListeElSupprCla.erase(it);
        EnregistrerFichierElevesSupprimes();
    }
    return trouve;
}

QString GetCodeAncienneClasse(int32_t IdEleve)
{
    const auto sortie = DerniereSortie(IdEleve);
    return sortie ? GetCodeClasse(sortie->AncienneClasseId) : QString();
}

int32_t GetIdAncienneClasse(int32_t IdEleve)
{
    const auto sortie = DerniereSortie(IdEleve);
    // The number is given as stored in the entry, without checking that the class still exists, so
    // it can be nonzero while GetCodeAncienneClasse returns an empty code.
    return sortie ? sortie->AncienneClasseId : 0;
}

QString GetLibelleRedoublement(int32_t IdRedoublement)
{
    const auto libelle = ChercherParId(ListeRedoublements, IdRedoublement);
    return libelle ? libelle->Libelle : QString();
}

int32_t GetIdRedoublementParLibelle(const QString& Libelle)
{
    const auto libelle =
        ChercherPremier(ListeRedoublements,
                        [&](const TRedoublement& r) { return EstEgalSansAccents(r.Libelle, Libelle); });
    // The "none" value is -1 here, unlike the 0 of the other searches by text, so a test against 0
    // would take an unknown label for a found one.
    return libelle ? libelle->Id : -1;
}

int ComparerRedoublementsParLibelle(const TRedoublement& A, const TRedoublement& B)
{
    return ComparerSansAccents(A.Libelle, B.Libelle);
}

} // namespace qv
