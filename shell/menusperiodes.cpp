/*
 * Decides the period items from a small copy of the table's state. LirePeriodeOuverte makes that
 * copy from the grid, and the two deciding functions read nothing else of the table, so they never
 * touch the grid. An empty optional stands for no table window.
 */
#include "shell/menusperiodes.h"

#include "shell/niveauacces.h"
#include "tables/grilletableau.h"

namespace qv {

namespace {

const QString kSupprimerPeriode = QStringLiteral("Supprimer la période ");
const QString kSupprimerExamen = QStringLiteral("Supprimer la période \"examen\" ");
const QString kAjouterExamen = QStringLiteral("Ajouter un \"examen\" à la période ");

// The caption names the period only when the item acts on it.
EtatElement Element(bool Actif, const QString& Debut, const QString& Nom)
{
    // A disabled item still gets the bare prefix, so a period name from an earlier opening does
    // not stay in the menu.
    return {Actif, Actif ? Debut + Nom : Debut};
}

} // namespace

PeriodeOuverte LirePeriodeOuverte(const TGrilleTableau& Tableau)
{
    PeriodeOuverte periode;
    periode.Periode = Tableau.GetPeriodeCourante();
    periode.NombrePeriodes = Tableau.GetNombrePeriodes();
    // Type, lock and name are those of the current period, which must therefore be read first.
    periode.Type = Tableau.GetTypePeriode(periode.Periode);
    periode.VerrouilleeSaisie = Tableau.PeriodeVerrouilleeSaisie(periode.Periode);
    periode.Nom = Tableau.GetNomPeriode(periode.Periode);
    periode.NombreExamens = Tableau.GetNombrePeriodesExamen();
    return periode;
}

EtatElement EtatSupprimerPeriodeBrevet(const std::optional<PeriodeOuverte>& Periode)
{
    if (!Periode)
        return {};
    // With 3 periods, index 3 is the year block and cannot be deleted.
    const bool actif = Periode->Periode != Periode->NombrePeriodes && Periode->Type == 0 && !Periode->VerrouilleeSaisie;
    return Element(actif, kSupprimerPeriode, Periode->Nom);
}

EtatMenuExamens ChoisirMenuExamens(const std::optional<PeriodeOuverte>& Periode, bool DossiersSyntheses,
                                bool TableauxDansDossier, int Niveau)
{
    EtatMenuExamens etat;
    if (!Periode) {
        // Supprimer and Ajouter stay disabled with no caption here; with a table open, it is
        // Inserer that stays so.
        etat.Inserer.Actif = DossiersSyntheses && TableauxDansDossier && Niveau == kNiveauAdministrateur;
        return etat;
    }
    const PeriodeOuverte& p = *Periode;
    etat.Supprimer = Element(p.Type == 1 && !p.VerrouilleeSaisie, kSupprimerExamen, p.Nom);
    // The comparison keeps the year block out.
    etat.Ajouter = Element(p.Type == 0 && !p.VerrouilleeSaisie && p.Periode < p.NombrePeriodes && p.NombreExamens >= 1,
                           kAjouterExamen, p.Nom);
    return etat;
}

} // namespace qv
