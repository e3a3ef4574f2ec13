/*
 * Builds one student's recap by walking the synthesis's columns for a period and, for each column
 * kept, loading the linked teacher table to find the same student and split his comment. The loads
 * share TableauAuxiliaire, each replacing the one before, so Synthese must be a different object
 * and callers cannot rely on what the auxiliary table held. A linked table that cannot be used
 * still leaves its subject in the recap, with an anomaly text instead of the comment.
 */
#include "council/recapitulatifappreciations.h"

#include "base/globales.h"
#include "base/outils.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

namespace qv {

namespace {

QString NoteRecapitulatif(TGrilleTableau& Synthese, const QString& Brut)
{
    const double valeur = ConvertirEnReel(Brut.trimmed());
    // A text that converts to -1 is kept as typed; anything else takes the synthesis's own mark
    // format.
    QString texte = valeur == -1 ? Brut : Synthese.FormaterNote(valeur);
    SupprimerEspacesDebut(texte);
    return texte;
}

} // namespace

QList<LigneRecapitulatif> RecapitulatifEleve(TGrilleTableau& Synthese, int Periode, int Eleve)
{
    QList<LigneRecapitulatif> lignes;
    const int colonnes = Synthese.GetNombreColonnes(Periode, true);
    const QString id = Synthese.GetCellule(0, TGrilleTableau::LigneEleves + Eleve);
    const QString nom = Synthese.GetCellule(1, TGrilleTableau::LigneEleves + Eleve);
    for (int i = 0; i < colonnes; ++i) {
        const QString note = Synthese.GetCellule(TGrilleTableau::ColonneGrille(Periode, i),
                                                 TGrilleTableau::LigneEleves + Eleve);
        const bool forcee = Synthese.ImpressionForcee(i, Periode);
        // Forcing wins over both other tests: a forced column gets its row even with a blank mark
        // or with printing forbidden.
        if (!((!note.trimmed().isEmpty() && !Synthese.ImpressionInterdite(i, Periode)) || forcee))
            continue;
        LigneRecapitulatif ligne;
        ligne.Colonne = i;
        ligne.Matiere = Synthese.GetTitreColonne(Periode, i, false) + QStringLiteral("/s/")
                        + Synthese.GetSousTitreColonne(Periode, i) + QStringLiteral("/s/");
        ligne.Note = NoteRecapitulatif(Synthese, note);
        ligne.ImpressionForcee = forcee;
        QStringList suites;
        const QString dossier = Synthese.GetNomDossierLien(i, Periode);
        const QString tableau = Synthese.GetNomTableauLien(i, Periode);
        if (!dossier.isEmpty() && !tableau.isEmpty() && TableauAuxiliaire) {
            TGrilleTableau& lie = *TableauAuxiliaire;
            lie.Reinitialiser();
            lie.NomDossier = dossier;
            lie.NomTableau = tableau;
            bool libre = false;
            EtatChargement etat = EtatChargement::Charge;
            lie.ChargerFichier(libre, etat, true, CheminBase, false);
            // Tested before etat, so a table in use is reported as open whatever its load state.
            if (!libre) {
                ligne.Appreciation = kTableauOuvertRecap;
                ligne.Anomalie = true;
            } else if (etat != EtatChargement::Charge) {
                ligne.Appreciation = kTableauEndommageRecap;
                ligne.Anomalie = true;
            } else {
                const int eleves = lie.GetNombreLignesEleves();
                // The student's row may differ between the tables, so he is found by cells 0 and 1
                // together; without a match the comment stays empty and no anomaly is set.
                for (int k = 0; k < eleves; ++k) {
                    if (lie.GetCellule(0, TGrilleTableau::LigneEleves + k) != id
                        || lie.GetCellule(1, TGrilleTableau::LigneEleves + k) != nom)
                        continue;
                    QString partie1;
                    QString partie2;
                    QString partie3;
                    lie.DecouperAppreciation(QString(), Periode, k, partie1, partie2, partie3);
                    ligne.Appreciation = partie1;
                    ligne.PremiereAppreciation = true;
                    for (const QString& suite : {partie2, partie3})
                        if (!suite.isEmpty())
                            suites.append(suite);
                    break;
                }
            }
        }
        lignes.append(ligne);
        // Added right after the subject's row: a comment with three filled parts gives three
        // consecutive rows with the same Colonne.
        for (const QString& suite : suites) {
            LigneRecapitulatif suivante;
            suivante.Colonne = i;
            suivante.Appreciation = suite;
            lignes.append(suivante);
        }
    }
    return lignes;
}

} // namespace qv
