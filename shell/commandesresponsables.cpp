/*
 * Moves guardian data between the two edit pages, the in-memory lists and the base files. A
 * student holds only a key, and the guardian record lives in ListeParents, so several students may
 * point to one record. Reading turns a key into pages, and applying turns pages back into a record
 * and returns the key the caller must give the student. That path stays in memory, while the
 * deletion and civility commands also write the files. Those commands first refuse files in use,
 * then change the lists, then save, and put the lists back when saving fails.
 */
#include "shell/commandesresponsables.h"

#include "base/constantes.h"
#include "base/editioneleves.h"
#include "base/fichiereleves.h"
#include "base/fichieroptions.h"
#include "base/fichierparents.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/outils.h"
#include "platform/boitemessage.h"
#include "platform/fichiertexte.h"
#include "platform/groupeecritures.h"
#include "platform/marqueutilisation.h"
#include "platform/nomsfichiers.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace qv {

namespace {

// Last step of a group of writes: the saves made since the group was opened take effect here. On
// failure the user is told, and the caller must restore its lists.
bool ValiderGroupeResponsables(TGroupeEcritures& Groupe)
{
    QString erreur;
    if (Groupe.Valider(&erreur))
        return true;
    SignalerErreur(QStringLiteral("Erreur à l'enregistrement du fichier des responsables (Quarvelo.db5)  : "),
                   erreur);
    return false;
}

void EcrirePage1(TParent& P, const PageResponsable& R)
{
    P.Civilite1 = R.Civilite;
    P.Nom1 = R.Nom;
    P.Prenom1 = R.Prenom;
    P.Adresse1Resp1 = R.Adresse1;
    P.Adresse2Resp1 = R.Adresse2;
    P.CodePostal1 = R.CodePostal;
    P.Ville1 = R.Ville;
    P.Telephone1 = R.Telephone;
}

void EcrirePage2(TParent& P, const PageResponsable& R)
{
    P.Civilite2 = R.Civilite;
    P.Nom2 = R.Nom;
    P.Prenom2 = R.Prenom;
    P.Adresse1Resp2 = R.Adresse1;
    P.Adresse2Resp2 = R.Adresse2;
    P.CodePostal2 = R.CodePostal;
    P.Ville2 = R.Ville;
    P.Telephone2 = R.Telephone;
}

// The comparison is exact, and the student losing the key must already have been given another
// one, or he would count as a user of it.
bool CleEncoreUtilisee(const QString& Cle)
{
    return std::any_of(ListeEleves.begin(), ListeEleves.end(),
                       [&Cle](const auto& e) { return QString(e->CleResponsables) == Cle; });
}

// The joined address of a guardian as the couple check compares it.
QString AdresseComparee(const QString& Ligne1, const QString& Ligne2, const QString& CodePostal,
                        const QString& Ville)
{
    // The cuts are cumulative: two lines of 40 characters give 80, cut to 70, then a postcode of 5
    // makes 75, which leaves 40 for the town. The lines are joined without a separator, so the
    // point where an address is split between them does not matter.
    QString texte = (Ligne1 + Ligne2).left(70);
    texte = (texte + CodePostal).left(80);
    texte = (texte + Ville).left(115);
    return SupprimerAccents(texte.toUpper());
}

} // namespace

QString LibelleCiviliteResponsable(uint8_t Code)
{
    if (Code == 3 && Options.RemplacerCivilite)
        return Options.CiviliteParDefaut;
    // The fifth button names what the printed texts leave out.
    if (Code == 4)
        return QStringLiteral("Sans civilité");
    // A code beyond the table gives an empty caption instead of an out-of-range read.
    return Code < Civilites.size() ? Civilites[Code] : QString();
}

uint8_t CiviliteCochee(const std::array<bool, 5>& Coches)
{
    // Code 3 is tested first, so buttons 1 and 3 ticked together give 3.
    for (const uint8_t code : {3, 0, 1, 2, 4})
        if (Coches[code])
            return code;
    return 3;
}

ResponsablesEleve LireResponsablesEleve(int32_t IdEleve)
{
    ResponsablesEleve r;
    const QString cle = GetCleResponsablesEleve(IdEleve);
    if (cle == kCleSansResponsable || cle.isEmpty())
        return r;
    const auto p = ChercherPremier(ListeParents, [&cle](const TParent& x) { return QString(x.Cle) == cle; });
    // A key no record carries: the student is one without guardians.
    if (!p)
        return r;
    // The key is filled in only once its record is found. Otherwise the pages keep "*****", and a
    // later save takes the creation path.
    r.Cle = cle;
    // A stored code above 4 has no button: a 7, for example, is read as 3.
    r.R1 = {p->Civilite1 <= 4 ? p->Civilite1 : uint8_t(3), p->Nom1, p->Prenom1, p->Adresse1Resp1, p->Adresse2Resp1,
            p->CodePostal1, p->Ville1, p->Telephone1};
    r.R2 = {p->Civilite2 <= 4 ? p->Civilite2 : uint8_t(3), p->Nom2, p->Prenom2, p->Adresse1Resp2, p->Adresse2Resp2,
            p->CodePostal2, p->Ville2, p->Telephone2};
    return r;
}

QString RefusPageResponsable2(const PageResponsable& R1)
{
    // Either name is enough here, whereas AppliquerResponsables wants both before it creates a
    // record.
    if (!R1.Nom.isEmpty() || !R1.Prenom.isEmpty())
        return {};
    return QStringLiteral("Action impossible : vous devez d'abord renseigner le responsable 1 avant de passer au "
                          "responsable 2. ");
}

QString AppliquerResponsables(const ResponsablesEleve& Saisie)
{
    if (Saisie.Cle != kCleSansResponsable) {
        const auto p = ChercherPremier(
            ListeParents, [&](const TParent& x) { return ComparerSansAccents(x.Cle, Saisie.Cle) == 0; });
        if (p) {
            // The record is changed in place, so the new pages apply to each student sharing this
            // key.
            EcrirePage1(*p, Saisie.R1);
            EcrirePage2(*p, Saisie.R2);
        }
        return Saisie.Cle;
    }
    // Guardian 2 alone never creates a record.
    if (Saisie.R1.Nom.isEmpty() || Saisie.R1.Prenom.isEmpty())
        return kCleSansResponsable;
    auto p = std::make_shared<TParent>();
    p->Cle = GenererCleResponsables();
    EcrirePage1(*p, Saisie.R1);
    EcrirePage2(*p, Saisie.R2);
    ListeParents.push_back(p);
    return p->Cle;
}

QString MessageResponsablesUtilises(int EtatDetail)
{
    return EtatDetail == 0 ? QStringLiteral("L'ajout de l'élève a échoué. Le fichier des élèves est probablement "
                                            "utilisé. Recommencez ultérieurement.")
                           : QStringLiteral("La mise à jour de l'élève a échoué. Le fichier des élèves est "
                                            "probablement utilisé. Recommencez ultérieurement.");
}

bool FichiersResponsablesModifiables()
{
    return !FichierBaseOccupe(kFichierEleves) && !FichierBaseOccupe(kFichierResponsables);
}

ResultatResponsables SupprimerResponsablesEleve(int32_t IdEleve, const QString& Cle)
{
    if (!FichiersResponsablesModifiables())
        return ResultatResponsables::FichiersUtilises;
    const auto eleve = ChercherParId(ListeEleves, IdEleve);
    // An unknown student has no key to lose, so this counts as done and nothing is written.
    if (!eleve)
        return ResultatResponsables::Fait;
    // Kept whole so that a failed write can bring back the removed record at its old position.
    const ListeBase<TParent> parents = ListeParents;
    const QString ancienne = eleve->CleResponsables;
    eleve->CleResponsables = kCleSansResponsable;
    // Tested after the student's own key is cleared. With two siblings on one key, the first
    // deletion keeps the record and the second removes it.
    const bool retirer = Cle != kCleSansResponsable && !CleEncoreUtilisee(Cle);
    if (retirer)
        std::erase_if(ListeParents, [&Cle](const auto& p) { return QString(p->Cle) == Cle; });
    TGroupeEcritures groupe(CheminBase);
    // The guardians file is rewritten only if a record went. A failed save skips the commit, so
    // neither file is replaced.
    if (!EnregistrerFichierEleves(ListeEleves) || (retirer && !EnregistrerFichierResponsables(ListeParents))
        || !ValiderGroupeResponsables(groupe)) {
        eleve->CleResponsables = ancienne;
        ListeParents = parents;
        return ResultatResponsables::EchecEcriture;
    }
    return ResultatResponsables::Fait;
}

ResultatResponsables SupprimerResponsablesTous()
{
    if (!FichiersResponsablesModifiables())
        return ResultatResponsables::FichiersUtilises;
    // Old keys in list order: the rollback matches them by index, so ListeEleves must not be
    // reordered or resized in between.
    QList<QString> cles;
    for (const auto& e : ListeEleves) {
        cles.append(e->CleResponsables);
        e->CleResponsables = kCleSansResponsable;
    }
    const ListeBase<TParent> parents = ListeParents;
    ListeParents.clear();
    TGroupeEcritures groupe(CheminBase);
    QString erreur;
    bool vide = EnregistrerFichierEleves(ListeEleves);
    // An empty guardians file reads back as no record at all.
    if (vide && !RemplacerFichier(ResoudreChemin(CheminBase + kFichierResponsables), QByteArray(), &erreur)) {
        AfficherMessage(TypeMessage::Erreur,
                        QStringLiteral("Erreur : Les responsables n'ont pas pu être supprimés correctement."));
        // Blocks the commit below, so the students file does not lose its keys while the guardians
        // file stays full.
        vide = false;
    }
    if (!vide || !ValiderGroupeResponsables(groupe)) {
        for (size_t i = 0; i < ListeEleves.size(); ++i)
            ListeEleves[i]->CleResponsables = cles[static_cast<qsizetype>(i)];
        ListeParents = parents;
        return ResultatResponsables::EchecEcriture;
    }
    return ResultatResponsables::Fait;
}

namespace {

// Changes civilities of the guardians records and writes the guardians
// file. The file marked in use elsewhere is refused before anything
// changes, and a failed write gives every civility back: a later save of
// any student must not write what the user was told failed.
template <class Modifier>
bool ModifierCivilites(Modifier&& Modifier_)
{
    if (FichierBaseOccupe(kFichierResponsables)) {
        AfficherMessage(TypeMessage::Erreur, kMiseAJourEleveFichierOccupe);
        return false;
    }
    // Both codes are saved for each record, since the modifier may change either one.
    std::vector<std::pair<uint8_t, uint8_t>> avant;
    avant.reserve(ListeParents.size());
    for (const auto& p : ListeParents) {
        avant.emplace_back(p->Civilite1, p->Civilite2);
        Modifier_(*p);
    }
    if (EnregistrerFichierResponsables(ListeParents))
        return true;
    for (std::size_t i = 0; i < ListeParents.size(); ++i)
        std::tie(ListeParents[i]->Civilite1, ListeParents[i]->Civilite2) = avant[i];
    return false;
}

} // namespace

bool AffecterSansCivilite()
{
    // Both codes are set even when the record names no second guardian.
    return ModifierCivilites([](TParent& P) {
        P.Civilite1 = 4;
        P.Civilite2 = 4;
    });
}

bool CocherCiviliteCouple()
{
    return ModifierCivilites([](TParent& P) {
        if (P.Nom1.isEmpty() || P.Prenom1.isEmpty() || P.Nom2.isEmpty() || P.Prenom2.isEmpty())
            return;
        // Two blank addresses would compare equal and pass for a shared home. Testing guardian 2
        // is enough, as a blank address for guardian 1 then cannot match.
        if ((QString(P.Adresse1Resp2) + QString(P.Adresse2Resp2)).isEmpty() || P.CodePostal2.isEmpty()
            || P.Ville2.isEmpty())
            return;
        const QString a1 = AdresseComparee(P.Adresse1Resp1, P.Adresse2Resp1, P.CodePostal1, P.Ville1);
        const QString a2 = AdresseComparee(P.Adresse1Resp2, P.Adresse2Resp2, P.CodePostal2, P.Ville2);
        // Only guardian 1 takes the couple's code; guardian 2 keeps his own.
        if (a1.compare(a2, Qt::CaseInsensitive) == 0)
            P.Civilite1 = 3;
    });
}

} // namespace qv
