/*
 * Works out what the print choices can offer: the folders, tables and students to list, and which
 * controls are visible or active for the choices made so far. The Etat functions compute their
 * whole answer from their arguments and change no shared data, so they can be called again after
 * any change. ElevesChoix is different: it overwrites the shared TableauImpression to read its
 * rows. The last functions check or convert single settings such as a comment size or a text
 * colour.
 */
#include "printing/choiximpression.h"

#include "base/fichiereleves.h"
#include "base/fichieroptions.h"
#include "base/fichiersbase.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/modele.h"
#include "base/nomsdossiers.h"
#include "base/outils.h"
#include "base/reglesbase.h"
#include "tables/grilletableau.h"
#include "tables/procedurestableaux.h"
#include "tables/tableauxpartages.h"

namespace qv {

QStringList DossiersBulletins()
{
    QStringList noms;
    for (const auto& d : ListeDossSynth)
        noms.append(d->Nom);
    return noms;
}

QStringList DossiersReleves()
{
    QStringList noms;
    for (const auto& d : ListeDossSynth)
        if (d->Nom != kNomDossierBrevet)
            noms.append(d->Nom);
    return noms;
}

QStringList DossiersProfesseurs()
{
    QStringList noms;
    for (const auto& p : ListeProfesseurs)
        noms.append(GetNomDossierProfesseur(*p));
    return noms;
}

QStringList TableauxDossier(const QString& Dossier, bool Synthese)
{
    const int32_t numero = GetNumeroDossier(Dossier, Synthese);
    // A negative number means the folder was not found. The caller gets an empty list for that,
    // for a list file that cannot be read and for a folder without tables alike.
    if (numero < 0)
        return {};
    ListeBase<TListTableaux> liste;
    if (!LireFichierListeTableaux(liste, Synthese, numero))
        return {};
    QStringList noms;
    for (const auto& t : liste)
        noms.append(t->Nom);
    return noms;
}

QString LibelleEleveChoix(const QString& Nom, const QString& Prenom, bool Parti)
{
    // A 6-letter name takes 9 characters before the first name. One of 28 letters or more is cut
    // to 28 and the first name follows with no space. The star is added after the cut to 53, so a
    // marked label can reach 55.
    const QString libelle = ((Nom + QStringLiteral("   ")).left(28) + Prenom).left(53);
    return Parti ? QStringLiteral("* ") + libelle : libelle;
}

std::vector<TEleveChoix> ElevesChoix(const QString& Dossier, const QString& Tableau, bool Synthese,
                                     bool TableauAffiche)
try {
    std::vector<TEleveChoix> eleves;
    if (Dossier.isEmpty() || Tableau.isEmpty() || !TableauImpression)
        return eleves;
    // When the table wanted is the one on display, it is copied from memory and its file is not
    // loaded. Either way the former content of TableauImpression is lost.
    if (TableauAffiche && TableauOuvert && TableauOuvert->NomDossier == Dossier && TableauOuvert->NomTableau == Tableau)
        TableauImpression->Copier(*TableauOuvert);
    else if (!ChargerTableauImpression(*TableauImpression, Dossier, Tableau, -1, Synthese, false))
        return eleves;
    const TGrilleTableau& t = *TableauImpression;
    const int classe = t.GetIdClasse();
    for (int ligne = 0; ligne < t.GetNombreLignesEleves(); ++ligne) {
        const auto eleve = ChercherEleveParId(ListeEleves, t.GetIdEleve(ligne));
        // Rows whose student is no longer in ListeEleves are skipped, so a position in the result
        // is not a row number; the id kept with each label identifies the student.
        if (!eleve)
            continue;
        // A student counts as gone when in the class of removed students, or when this table's
        // class is their former one. The test on classe keeps an id of 0 or less from matching as
        // a former class.
        const bool parti = eleve->ClasseId == IdClasseElevesSupprimes
            || (classe > 0 && GetIdAncienneClasse(eleve->Id) == classe);
        if (parti && !Options.ImprimerElevesSupprimes)
            continue;
        eleves.push_back({eleve->Id, LibelleEleveChoix(eleve->Nom, eleve->Prenom, parti)});
    }
    return eleves;
} catch (const ErreurFichierBase& erreur) {
    // The try covers the whole function, so a file error in the middle of the rows drops the
    // students already gathered.
    SignalerErreur(kCommandeNonAboutie, erreur.Texte());
    return {};
}

int PeriodeProposee(bool TableauAffiche)
{
    // The table counts periods from 0 and the choice from 1: period 2 of the open table is
    // proposed as 3.
    if (TableauAffiche && TableauOuvert)
        return TableauOuvert->GetPeriodeCourante() + 1;
    return 1;
}

// The order matters: the folder decides whether the brevet form is possible, that settles the
// document, and the document then decides the period, the student choices and their fallback.
// Later steps must read c.Document and c.Eleves, not the values passed in Etat, which may no
// longer be allowed.
TControlesBulletins EtatBulletins(const TEtatBulletins& Etat)
{
    TControlesBulletins c;
    const bool uneClasse = Etat.Elements == ElementsImpression::UneClasse;
    c.ListeDossiersVisible = Etat.NombreDossiers > 1;
    c.ListeClassesVisible = Etat.Elements == ElementsImpression::SelectionClasses;
    c.ComboClasseVisible = uneClasse;
    // The folder list shows from two folders up, so the brevet form needs that many as well as its
    // own folder selected.
    c.BrevetActif = Etat.NombreDossiers >= 2 && Etat.DossierSelectionne == kNomDossierBrevet;
    c.Document = Etat.Document == DocumentBulletin::FicheBrevet && !c.BrevetActif ? DocumentBulletin::Bulletin
                                                                                   : Etat.Document;
    c.PeriodeActive = c.Document != DocumentBulletin::FicheBrevet;
    c.OrientationEtContenuVisibles = c.Document == DocumentBulletin::BilanClasse;
    c.ChoixElevesVisible = uneClasse && c.Document != DocumentBulletin::BilanClasse;
    c.Eleves = Etat.Eleves;
    if (c.ChoixElevesVisible) {
        c.ViergeActif = Etat.ClasseChoisie && c.Document != DocumentBulletin::FicheBrevet;
        c.AutresChoixActifs = Etat.ClasseChoisie;
        // A choice that has just become inactive falls back to all students. Vierge does so when
        // the document turns to FicheBrevet, and UnEleve when no class is chosen.
        if ((c.Eleves == ChoixEleves::Vierge && !c.ViergeActif)
            || (c.Eleves != ChoixEleves::Vierge && c.Eleves != ChoixEleves::Tous && !c.AutresChoixActifs))
            c.Eleves = ChoixEleves::Tous;
        c.ComboUnEleveVisible = c.Eleves == ChoixEleves::UnEleve;
        c.ComboAPartirVisible = c.Eleves == ChoixEleves::APartirDe;
    } else {
        c.Eleves = ChoixEleves::Tous;
    }
    // ClasseChoisie matters here for a single class; a selection of classes leaves printing active
    // but has no preview.
    c.ImprimerActif = !uneClasse || Etat.ClasseChoisie;
    c.ApercuActif = uneClasse && Etat.ClasseChoisie;
    return c;
}

TControlesBulletins EtatReleves(const TEtatBulletins& Etat)
{
    TEtatBulletins releves = Etat;
    // Forcing Bulletin keeps the period active and the class-summary options hidden, whatever
    // document Etat holds.
    releves.Document = DocumentBulletin::Bulletin;
    releves.DossierSelectionne.clear();
    TControlesBulletins c = EtatBulletins(releves);
    c.BrevetActif = false;
    return c;
}

TControlesTableaux EtatTableaux(bool DossierChoisi, bool TableauChoisi, bool CertainesColonnes)
{
    TControlesTableaux c;
    c.ImprimerActif = DossierChoisi && TableauChoisi;
    c.ApercuActif = c.ImprimerActif && !CertainesColonnes;
    return c;
}

TControlesListes EtatListes(bool Classes, const QString& Titre)
{
    TControlesListes c;
    c.ListeClassesVisible = Classes;
    c.ListeRegroupementsVisible = !Classes;
    c.TriVisible = !Classes;
    c.BoutonsActifs = !Titre.isEmpty();
    return c;
}

bool GraphiqueParEleve(int TypeGraphique)
{
    return TypeGraphique >= 1 && TypeGraphique <= 5;
}

TControlesGraphiques EtatGraphiques(const TEtatGraphiques& Etat)
{
    TControlesGraphiques c;
    const bool uneClasse = Etat.Elements == ElementsImpression::UneClasse;
    c.ComboProfesseursVisible = Etat.Professeurs && Etat.NombreDossiersProfesseurs > 1;
    c.ComboSynthesesVisible = !Etat.Professeurs && Etat.NombreDossiersSyntheses > 1;
    c.ListeClassesVisible = Etat.Elements == ElementsImpression::SelectionClasses;
    c.ComboClasseVisible = uneClasse;
    c.ChoixElevesVisible = uneClasse;
    // For a chart type outside 1 to 5 the student choices stay visible but inactive, and the line
    // below returns them to all students. Vierge is turned into Tous for every type.
    c.ChoixElevesActifs = uneClasse && Etat.ClasseChoisie && GraphiqueParEleve(Etat.TypeGraphique);
    c.Eleves = c.ChoixElevesActifs && Etat.Eleves != ChoixEleves::Vierge ? Etat.Eleves : ChoixEleves::Tous;
    c.ComboUnEleveVisible = c.ChoixElevesActifs && c.Eleves == ChoixEleves::UnEleve;
    c.ComboAPartirVisible = c.ChoixElevesActifs && c.Eleves == ChoixEleves::APartirDe;
    c.ImprimerActif = !uneClasse || Etat.ClasseChoisie;
    c.ApercuActif = false;
    return c;
}

bool OngletImpressionAutorise(OngletImpression Onglet, uint8_t Niveau, bool ImpressionSyntheses)
{
    // The restriction touches level 0 alone, and for it just the two synthesis tabs.
    if (Niveau != 0 || ImpressionSyntheses)
        return true;
    return Onglet != OngletImpression::Bulletins && Onglet != OngletImpression::Releves;
}

int TailleApprRetenue(int Taille)
{
    // A size out of range becomes 8, not the nearest bound: 13 gives 8, not 12.
    return Taille >= 7 && Taille <= 12 ? Taille : 8;
}

int ChoixCouleurTexte(TColor Couleur)
{
    if (Couleur == CouleurRVB(128, 128, 128))
        return 0;
    if (Couleur == CouleurRVB(72, 72, 72))
        return 1;
    if (Couleur == CouleurRVB(0, 0, 0))
        return 2;
    // 3 stands for any other colour. CouleurTexteChoisie gives it back unchanged if the caller
    // passes that colour as Autre, so the two functions must keep the same three values.
    return 3;
}

TColor CouleurTexteChoisie(int Choix, TColor Autre)
{
    switch (Choix) {
    case 0:
        return CouleurRVB(128, 128, 128);
    case 1:
        return CouleurRVB(72, 72, 72);
    case 2:
        return CouleurRVB(0, 0, 0);
    default:
        return Autre;
    }
}

TChoixListeEleves ChoixListeFenetreEleves(const QString& FiltreRegroupement, const QString& ClasseEleve)
{
    // A group filter wins over the student's class; the flag tells the caller which of the two the
    // name is.
    if (!FiltreRegroupement.isEmpty())
        return {true, FiltreRegroupement};
    return {false, ClasseEleve};
}

} // namespace qv
