/*
 * Turns a chart kind number into its title, its data check, its drawing and its legend, with a
 * switch or a range test on the kind at each stage. DessinerGraphe hands the kind to one drawing
 * routine, and ImprimerGraphe goes through it with the print run's canvas. PreparerLegendeGraphe
 * fills one TEtatLegendeGraphe through the three Afficher routines, which write the same rows and
 * heading, so the later call wins and their order counts. IndiceCouleurPastille maps a swatch back
 * to an entry of the shared Options.CouleursGraphiques and has to agree with the entries the
 * legend took its colours from.
 */
#include "council/graphes/graphechoisi.h"

#include "base/fichieroptions.h"
#include "base/outils.h"
#include "council/graphes/cadregraphe.h"
#include "council/graphes/diagrammeetoile.h"
#include "council/graphes/evolutionannee.h"
#include "council/graphes/profilseleve.h"
#include "council/graphes/repartitions.h"
#include "platform/boitemessage.h"
#include "printing/pageimpression.h"
#include "tables/grilletableau.h"

#include <algorithm>

namespace qv {

namespace {

const QString ActionImpossible = QStringLiteral("Action impossible : ");

} // namespace

void GetTitreGraphe(TGrilleTableau& Tableau, int Periode, int TypeGraphe, const QString& Nom1, const QString& Nom2,
                    QString& Titre)
{
    // Built before the switch for all kinds; the three distribution kinds then leave it unused, so
    // Nom1 and Nom2 do not matter to them.
    const QString eleve =
        Tableau.NomDossier + QStringLiteral(" - ") + Tableau.NomTableau + QStringLiteral(" - ") + Nom1 + u' ' + Nom2;
    switch (TypeGraphe) {
    case GrapheProfilEleve:
    case GrapheProfilDetaille:
    case GrapheDiagrammeEtoile:
    case GrapheProfilCompare: Titre = eleve + QStringLiteral(" - ") + Tableau.GetNomPeriode(Periode); break;
    case GrapheEvolutionAnnee: Titre = eleve; break;
    case GrapheRepartitionLivrets:
    case GrapheRepartitionNiveaux:
    case GrapheRepartitionMoyennes: Titre = Tableau.GetLibelleTableau(); break;
    default: break;
    }
}

bool VerificationPourEleve(int TypeGraphe)
{
    // The range test relies on the student kinds having consecutive values from GrapheProfilEleve
    // to GrapheProfilCompare. A kind inserted between them would count as a student kind unless it
    // is excluded like the evolution.
    return TypeGraphe >= GrapheProfilEleve && TypeGraphe <= GrapheProfilCompare && TypeGraphe != GrapheEvolutionAnnee;
}

bool VerifierDonneesGraphe(bool PourEleve, TGrilleTableau& Tableau, int IdEleve, int Periode)
{
    bool ok;
    if (PourEleve) {
        const int ligne = Tableau.ChercherLigneEleve(IdEleve);
        // The row is tested first, so a student who is not in the table (negative row) does not
        // reach GetMoyenneEleve.
        ok = ligne >= 0 && !Tableau.GetMoyenneEleve(Periode, ligne).isEmpty();
    } else {
        // The class's general average is read at the column index one past
        // Options.NombreMaxColonnes, outside the range of the subjects. IdEleve plays no part in
        // this branch.
        ok = Tableau.GetNombreColonnes(Periode, true) > 0
             && !Tableau.GetMoyenneColonne(Periode, Options.NombreMaxColonnes + 1).isEmpty();
    }
    // The message is shown here, so a caller that gets false has only to stop.
    if (!ok)
        AfficherMessage(TypeMessage::Avertissement,
                        Tableau.NomDossier + QStringLiteral(" - ") + Tableau.NomTableau + QStringLiteral("  ")
                            + ActionImpossible
                            + (PourEleve ? QStringLiteral("vous n'avez pas de notes ! ")
                                         : QStringLiteral("vous n'avez pas de moyennes ! ")));
    return ok;
}

std::array<int, 3> CompterLivrets(TGrilleTableau& Tableau)
{
    // The braces zero the three counters; a class without averages therefore returns three zeros,
    // which DessinerGraphe tests for.
    std::array<int, 3> k{};
    const int p = Tableau.GetPeriodeCourante();
    for (int i = 0; i < Tableau.GetNombreLignesEleves(); ++i) {
        const double v = ConvertirEnReel(Tableau.GetMoyenneEleve(p, i));
        // ConvertirEnReel gives -1 for a text that is no number; without this test such a student
        // would land in the lowest group.
        if (v == -1)
            continue;
        // The lower bound belongs to the group: 7.9 goes to k[0], 8 and 11.9 to k[1], 12 to k[2].
        ++k[v < 8 ? 0 : v < 12 ? 1 : 2];
    }
    return k;
}

bool DessinerGraphe(int TypeGraphe, const QSize& Image, TCanevas& Canevas, int LigneEleve, const QString& Titre,
                    TGrilleTableau& Tableau, bool Impression)
{
    switch (TypeGraphe) {
    case GrapheProfilEleve: DessinerProfilEleve(Image, Canevas, LigneEleve, Impression, Tableau, Titre); break;
    case GrapheProfilDetaille: DessinerProfilDetaille(Image, Canevas, LigneEleve, Impression, Tableau, Titre); break;
    case GrapheDiagrammeEtoile: DessinerDiagrammeEtoile(Image, Canevas, LigneEleve, Impression, Tableau, Titre); break;
    case GrapheEvolutionAnnee: DessinerEvolutionAnnee(Image, Canevas, LigneEleve, Impression, Tableau, Titre); break;
    case GrapheProfilCompare: DessinerProfilCompare(Image, Canevas, LigneEleve, Impression, Tableau, Titre); break;
    case GrapheRepartitionLivrets:
        // On paper the count is skipped, so no message box interrupts the print run and the
        // routine is called even when the class has no averages.
        if (!Impression) {
            const auto k = CompterLivrets(Tableau);
            if (k[0] == 0 && k[1] == 0 && k[2] == 0) {
                AfficherMessage(TypeMessage::Erreur, ActionImpossible + QStringLiteral("vous n'avez pas de moyennes ! "));
                return false;
            }
        }
        DessinerRepartitionLivrets(Image, Canevas, Titre, Impression, Tableau);
        break;
    case GrapheRepartitionNiveaux: DessinerRepartitionNiveaux(Image, Canevas, Titre, Impression, Tableau); break;
    case GrapheRepartitionMoyennes: DessinerRepartitionMoyennes(Image, Canevas, Tableau, Impression); break;
    default: return false;
    }
    return true;
}

void ImprimerGraphe(int TypeGraphe, int LigneEleve, const QString& Titre, TGrilleTableau& Tableau)
{
    // Without a print canvas nothing is drawn and no message appears.
    if (!CanevasImpression)
        return;
    // The empty QSize stands in for the screen image, which printing does not have. The result is
    // dropped, so an unknown kind leaves the page without a chart.
    DessinerGraphe(TypeGraphe, QSize(), *CanevasImpression, LigneEleve, Titre, Tableau, true);
}

// ---- Legend panel ----

void AfficherLegendeMoyennes(TEtatLegendeGraphe& Etat, int Style, TGrilleTableau& Tableau, int LigneEleve)
{
    const int p = Tableau.GetPeriodeCourante();
    // Both averages are worked out for all styles, including those that hide the keys.
    Etat.MoyenneEleve = MoyenneGeneraleEleve(Tableau, p, LigneEleve);
    Etat.MoyenneClasse = MoyenneGeneraleClasse(Tableau, p);
    // Styles 2, 3 and 4 show the student, class and student average keys together; 1 and 5 hide
    // all three.
    const bool cles = Style != 1 && Style != 5;
    Etat.EleveVisible = Etat.ClasseVisible = Etat.MoyenneEleveVisible = cles;
    // The marks swatch takes entry 4 whatever the style, the same entry IndiceCouleurPastille
    // gives for it, though style 3 alone shows it.
    Etat.CouleurNotes = Options.CouleursGraphiques[4];
    Etat.NotesVisible = Style == 3;
    Etat.DisqueVisible = Style == 4;
    Etat.BarresVisibles = Style == 5;
}

void AfficherLegendeNiveaux(TEtatLegendeGraphe& Etat, int Mode, TGrilleTableau& Tableau)
{
    static const char* const lettres[6] = {"A", "B", "C+", "C-", "D", "E"};
    const auto& s = Tableau.Seuils;
    Etat.TitreNiveaux = QStringLiteral("Niveaux");
    Etat.TitreNiveauxVisible = Mode != 0;
    // Six levels fill rows 0 to 5. Rows 6 to 9 and all the row colours stay as they were, so a
    // caller that shows swatches sets the colours afterwards.
    for (std::size_t i = 0; i < 6; ++i) {
        TLigneLegendeGraphe& l = Etat.Lignes[i];
        // Row i runs from threshold i down to threshold i + 1, except that the first row writes 20
        // itself and does not read s[0]. With s[1] = 16 and s[2] = 14 the first two rows read
        // "[20:16[" and "[16:14["; the last row closes with "]" to include its lower end.
        if (i == 0)
            l.Texte = QStringLiteral("[20:%1[").arg(s[1]);
        else
            l.Texte = QStringLiteral("[%1:%2").arg(s[i]).arg(s[i + 1]) + (i == 5 ? u']' : u'[');
        l.TexteCentre = true;
        // Mode 1 has no swatch, so the text moves left from 53 to 30.
        l.GaucheTexte = Mode == 1 ? 30 : 53;
        l.Libelle = QString::fromLatin1(lettres[i]);
        l.LibelleVisible = l.TexteVisible = Mode != 0;
        l.CouleurVisible = Mode == 2;
    }
}

void AfficherLegendePeriodes(TEtatLegendeGraphe& Etat, int Mode, int TypeGraphe, TGrilleTableau& Tableau)
{
    Etat.TitreNiveaux = Mode == 2 ? QStringLiteral("Niveaux") : QStringLiteral("Périodes");
    Etat.TitreNiveauxVisible = Mode > 0;
    // Undoes the offset of 30 that AfficherLegendeNiveaux leaves in mode 1, since the rows here
    // have a swatch beside the text.
    for (std::size_t i = 0; i < 6; ++i)
        Etat.Lignes[i].GaucheTexte = 53;
    const int p = Tableau.GetPeriodeCourante();
    // Index of the last row to fill. In the third period (p = 2) rows 0 to 2 are filled; the
    // evolution goes on to the table's last period, and the bins take all ten rows.
    int derniere = Mode == 2 ? 9 : TypeGraphe == GrapheEvolutionAnnee ? Tableau.GetNombrePeriodes() - 1 : p;
    // The legend has ten rows, so a table with more periods is cut at index 9.
    derniere = std::min(derniere, 9);
    const auto& cg = Options.CouleursGraphiques;
    for (int k = 0; k < 10; ++k) {
        TLigneLegendeGraphe& l = Etat.Lignes[std::size_t(k)];
        if (k <= derniere) {
            if (Mode == 2) {
                // Bins are two points wide: k = 0 gives "[0,2[" and k = 9 gives "[18,20]", closed
                // so that 20 itself belongs to it.
                l.Texte = QStringLiteral("[%1,%2").arg(2 * k).arg(2 * k + 2) + (k == 9 ? u']' : u'[');
                l.Couleur = cg[std::size_t(16 + k)];
                l.Libelle.clear();
            } else {
                l.Texte = Tableau.GetNomPeriode(k);
                l.Couleur = cg[std::size_t(28 + k)];
                l.Libelle = QString::number(k + 1);
                // The current period takes the colour that PreparerLegendeGraphe gives the student
                // in these two kinds, entry 2 or 5, instead of its own period colour.
                if (k == p && TypeGraphe == GrapheDiagrammeEtoile)
                    l.Couleur = cg[2];
                else if (k == p && TypeGraphe == GrapheProfilCompare)
                    l.Couleur = cg[5];
            }
        }
        l.TexteCentre = Mode == 2;
        // Rows past the last one keep their old text and colour, so it is this visibility that
        // hides them. Mode 0 hides all ten although the rows up to the current period were filled
        // above.
        if (Mode == 1) {
            l.LibelleVisible = l.CouleurVisible = l.TexteVisible = k <= derniere;
        } else if (Mode == 2) {
            l.TexteVisible = l.CouleurVisible = true;
            l.LibelleVisible = false;
        } else {
            l.LibelleVisible = l.CouleurVisible = l.TexteVisible = false;
        }
    }
}

void PreparerLegendeGraphe(TEtatLegendeGraphe& Etat, int TypeGraphe, bool AvecPeriodes, TGrilleTableau& Tableau,
                           int LigneEleve)
{
    const auto& cg = Options.CouleursGraphiques;
    switch (TypeGraphe) {
    case GrapheProfilEleve:
        Etat.CouleurEleve = cg[0];
        Etat.CouleurClasse = cg[1];
        AfficherLegendeMoyennes(Etat, 2, Tableau, LigneEleve);
        AfficherLegendeNiveaux(Etat, 0, Tableau);
        AfficherLegendePeriodes(Etat, 0, TypeGraphe, Tableau);
        break;
    case GrapheProfilDetaille:
        Etat.CouleurEleve = cg[26];
        Etat.CouleurClasse = cg[27];
        AfficherLegendeMoyennes(Etat, 2, Tableau, LigneEleve);
        // The periods come before the levels here: in mode 0 they hide all rows and put the text
        // back to 53, which would wipe out the levels shown next.
        AfficherLegendePeriodes(Etat, 0, TypeGraphe, Tableau);
        AfficherLegendeNiveaux(Etat, 1, Tableau);
        break;
    case GrapheDiagrammeEtoile:
    case GrapheProfilCompare: {
        const bool etoile = TypeGraphe == GrapheDiagrammeEtoile;
        Etat.CouleurEleve = cg[etoile ? 2 : 5];
        Etat.CouleurClasse = cg[etoile ? 3 : 6];
        if (etoile)
            Etat.CouleurDisque = cg[38];
        AfficherLegendeMoyennes(Etat, etoile ? 4 : 3, Tableau, LigneEleve);
        AfficherLegendePeriodes(Etat, AvecPeriodes ? 1 : 0, TypeGraphe, Tableau);
        // The current period's row stands for the student.
        if (AvecPeriodes)
            Etat.EleveVisible = false;
        break;
    }
    case GrapheEvolutionAnnee:
        AfficherLegendeMoyennes(Etat, 5, Tableau, LigneEleve);
        // Here the levels come first: called after the periods, mode 0 would hide the first six
        // period rows and the heading.
        AfficherLegendeNiveaux(Etat, 0, Tableau);
        AfficherLegendePeriodes(Etat, 1, TypeGraphe, Tableau);
        break;
    case GrapheRepartitionLivrets:
        AfficherLegendeMoyennes(Etat, 1, Tableau, LigneEleve);
        AfficherLegendePeriodes(Etat, 0, TypeGraphe, Tableau);
        AfficherLegendeNiveaux(Etat, 0, Tableau);
        break;
    case GrapheRepartitionNiveaux:
        AfficherLegendeMoyennes(Etat, 1, Tableau, LigneEleve);
        if (AvecPeriodes) {
            AfficherLegendePeriodes(Etat, 1, TypeGraphe, Tableau);
        } else {
            AfficherLegendePeriodes(Etat, 0, TypeGraphe, Tableau);
            AfficherLegendeNiveaux(Etat, 2, Tableau);
            // After the period rows, which colour rows 0..P in the periods'
            // colours: the swatches are the bars' own, and a cancelled
            // colour dialog stores the colour in use.
            for (std::size_t i = 0; i < 6; ++i)
                Etat.Lignes[i].Couleur = cg[10 + i];
        }
        break;
    case GrapheRepartitionMoyennes:
        AfficherLegendeMoyennes(Etat, 1, Tableau, LigneEleve);
        // No call for the levels is needed, as modes 1 and 2 both settle the heading and the
        // visibility of all ten rows.
        AfficherLegendePeriodes(Etat, AvecPeriodes ? 1 : 2, TypeGraphe, Tableau);
        break;
    default: break;
    }
}

int IndiceCouleurPastille(int TypeGraphe, PastilleGraphe Pastille, int Ligne, int PeriodeCourante, bool AvecPeriodes)
{
    switch (Pastille) {
    case PastilleGraphe::Eleve:
    case PastilleGraphe::Classe: {
        const bool eleve = Pastille == PastilleGraphe::Eleve;
        switch (TypeGraphe) {
        case GrapheProfilEleve: return eleve ? 0 : 1;
        case GrapheProfilDetaille: return eleve ? 26 : 27;
        case GrapheDiagrammeEtoile: return eleve ? 2 : 3;
        case GrapheProfilCompare: return eleve ? 5 : 6;
        // The other kinds hide the student and class keys, so there is no entry to store a colour
        // in.
        default: return -1;
        }
    }
    case PastilleGraphe::Notes: return TypeGraphe == GrapheProfilCompare ? 4 : -1;
    case PastilleGraphe::Disque: return 38;
    case PastilleGraphe::Ligne:
        if (Ligne < 0 || Ligne > 9)
            return -1;
        // The current row must be tested before the general rule at the end. In the compared
        // profile with period 1 current, row 0 gives 28 but row 1 gives 5, the student's entry.
        if (Ligne == PeriodeCourante && TypeGraphe == GrapheDiagrammeEtoile)
            return 2;
        if (Ligne == PeriodeCourante && TypeGraphe == GrapheProfilCompare)
            return 5;
        // Entries 10 to 15 belong to the six levels; they apply while the rows show levels, not
        // periods.
        if (TypeGraphe == GrapheRepartitionNiveaux && !AvecPeriodes && Ligne < 6)
            return 10 + Ligne;
        if (TypeGraphe == GrapheRepartitionMoyennes && !AvecPeriodes)
            return 16 + Ligne;
        // Period rows use entries 28 to 37, which end just before the disk's 38.
        return 28 + Ligne;
    }
    return -1;
}

bool PeriodesPrecedentesProposees(int TypeGraphe, int PeriodeCourante)
{
    switch (TypeGraphe) {
    case GrapheDiagrammeEtoile:
    case GrapheProfilCompare:
    case GrapheRepartitionNiveaux:
    case GrapheRepartitionMoyennes: return PeriodeCourante > 0;
    default: return false;
    }
}

} // namespace qv
