/*
 * Adds a named exam period to tables, first in memory by moving whole blocks of cells, then on
 * disk. Each insertion checks the table, copies it and rebuilds the shifted blocks from that copy,
 * so a refusal leaves the table as it was. In a class synthesis the new period also receives
 * period 0's columns. The batch works on two shared documents, the synthesis in TableauOuvert and
 * its linked teacher tables in TableauAuxiliaire, and it visits the linked tables only once the
 * synthesis holds the period.
 */
#include "tables/insertionexamen.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/outils.h"
#include "platform/boitemessage.h"
#include "tables/examenssimulations.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include <algorithm>

namespace qv {

namespace {

// The number of simulations lives in a header column of period 1: it stays
// where it is whatever moves through that column.
bool EstCelluleNombreSimulations(int Col, int Row)
{
    return Col == TGrilleTableau::DebutBloc(1) + disposition::M() + 6 && Row == 10;
}

// A block's own M+5 columns: grade columns, comments, ranks, averages and
// its two header columns.
constexpr int PremiereColonneBloc = 2;
int DerniereColonneBloc()
{
    return disposition::M() + 6;
}

// A cell is skipped when either end is the simulation count: the count must neither travel with
// block 1 nor be overwritten by a block arriving there.
void CopierBloc(const TGrilleTableau& Source, int De, TGrilleTableau& Cible, int Vers, int Lignes)
{
    for (int k = PremiereColonneBloc; k <= DerniereColonneBloc(); ++k) {
        const int de = TGrilleTableau::DebutBloc(De) + k;
        const int vers = TGrilleTableau::DebutBloc(Vers) + k;
        for (int row = 0; row < Lignes; ++row)
            if (!EstCelluleNombreSimulations(de, row) && !EstCelluleNombreSimulations(vers, row))
                Cible.SetCellule(vers, row, Source.GetCellule(de, row));
    }
}

// Only cells that hold text are written, and the simulation count survives when the emptied block
// is block 1.
void ViderBloc(TGrilleTableau& T, int Periode, int Lignes)
{
    for (int k = PremiereColonneBloc; k <= DerniereColonneBloc(); ++k) {
        const int col = TGrilleTableau::DebutBloc(Periode) + k;
        for (int row = 0; row < Lignes; ++row)
            if (!EstCelluleNombreSimulations(col, row) && !T.GetCellule(col, row).isEmpty())
                T.SetCellule(col, row, QString());
    }
}

// A link "source/target" between two periods of one table, with each index
// from X on moved one further; any other text as it is.
QString DecalerLienPeriode(const QString& Texte, int X)
{
    if (!Texte.contains(QLatin1Char('/')))
        return Texte;
    const int source = TGrilleTableau::GetPeriodeSourceLien(Texte);
    const int cible = TGrilleTableau::GetPeriodeCibleLien(Texte);
    // Rebuilding the text from the two indexes and comparing keeps a folder or table name that
    // happens to contain a slash from being taken for a period link.
    if (source < 0 || cible < 0 || Texte != TexteLienPeriode(source, cible))
        return Texte;
    // With X = 3, a link from 4 to 1 becomes 5 to 1; an index of 3 becomes 4 and an index of 2
    // stays.
    return TexteLienPeriode(source >= X ? source + 1 : source, cible >= X ? cible + 1 : cible);
}

// Runs from the top down so that each entry is read before it is overwritten: with X = 2 and
// Dernier = 4, entry 4 takes 3, entry 3 takes 2, then 2 is reset. What stood at Dernier is lost.
template <class Tableau>
void OuvrirPlacePeriode(Tableau& Valeurs, int X, int Dernier)
{
    for (int p = Dernier; p > X; --p)
        Valeurs[static_cast<std::size_t>(p)] = Valeurs[static_cast<std::size_t>(p - 1)];
    Valeurs[static_cast<std::size_t>(X)] = {};
}

// Changes nothing; Ajoutee here means that the period may be added. The name is tested first, so a
// table that already has the exam is never reported as full.
ResultatAjoutExamen ControlerAjout(const TGrilleTableau& T, const QString& Nom)
{
    if (T.EstNomExamen(Nom))
        return ResultatAjoutExamen::DejaPresente;
    if (T.GetNombrePeriodesNormales() < 1)
        return ResultatAjoutExamen::SansPeriode;
    if (T.GetNombrePeriodes() >= TGrilleTableau::NombreMaxPeriodes)
        return ResultatAjoutExamen::TropDePeriodes;
    return ResultatAjoutExamen::Ajoutee;
}

// Makes room for exam period X = N + E: blocks X .. Y (the simulations and
// the year, with their comments, locks and settings) move one to the right
// from the copy S, block X is emptied and becomes an unlocked exam period
// named Nom. Period links and the per-period settings follow the move.
int OuvrirPeriodeExamen(TGrilleTableau& T, const TGrilleTableau& S, const QString& Nom)
{
    const int M = disposition::M();
    const int E = T.GetNombrePeriodesExamen();
    const int Y = T.GetNombrePeriodes();
    // With 3 normal periods, 1 exam and 2 simulations, Y is 6 and X is 4: blocks 4, 5 and 6 go to
    // 5, 6 and 7, and the year ends up in block 7.
    const int X = T.GetNombrePeriodesNormales() + E;
    const int courante = T.GetPeriodeCourante();
    const int lignes = disposition::LignesDocument(S);

    // The year's new block is number Y + 1, and M + 7 covers its offsets 0 to M + 6. A table that
    // is already wider keeps its width.
    T.SetNombreColonnes(std::max(T.NombreColonnes(), (Y + 1) * (M + 5) + M + 7));
    for (int q = Y; q >= X; --q)
        CopierBloc(S, q, T, q + 1, lignes);
    // Block X still holds the period that was just copied to X + 1.
    ViderBloc(T, X, lignes);

    T.SetNombrePeriodes(Y + 1);
    T.SetNombrePeriodesExamen(E + 1);
    T.SetNomPeriode(Nom, X);
    T.SetTypePeriode(X, 1);
    T.SetCellule(TGrilleTableau::DebutBloc(X) + M + 5, 6, QStringLiteral("0"));

    // Runs to Y + 1 to include the year's new block. A link in any block may point at a period
    // that moved, even if its own block did not.
    for (int p = 0; p <= Y + 1; ++p) {
        for (int c = 0; c < M; ++c)
            for (int row : {20, 21}) {
                const int col = TGrilleTableau::ColonneGrille(p, c);
                const QString lien = T.GetCellule(col, row);
                if (!lien.isEmpty())
                    T.SetCellule(col, row, DecalerLienPeriode(lien, X));
            }
        // Types are read after the move, so p is already the new index, and the year, now Y + 1,
        // is left out. A simulation's source must follow the same shift.
        if (p > X && p <= Y && T.GetTypePeriode(p) == 2) {
            const int col = TGrilleTableau::DebutBloc(p) + M + 6;
            T.SetCellule(col, 10, DecalerSourceSimulation(T.GetCellule(col, 10), X, 1));
        }
    }
    // These arrays lie outside the cells, so the block copies did not move them.
    OuvrirPlacePeriode(T.CompteursColonnes, X, Y);
    OuvrirPlacePeriode(T.NeutraliserNotes, X, Y);
    // The same period stays current: with X = 4, current period 5 becomes 6.
    if (courante >= X)
        T.SetPeriodeCourante(courante + 1);
    return X;
}

// Debut is the subject of the sentence, such as "Le tableau" and its name. DejaPresente shows no
// message.
void AvertirAjoutImpossible(ResultatAjoutExamen Resultat, const QString& Debut)
{
    if (Resultat == ResultatAjoutExamen::TropDePeriodes)
        AfficherMessage(TypeMessage::Avertissement,
                        QStringLiteral("Action impossible : ") + Debut + QStringLiteral(" a déjà ")
                            + QString::number(TGrilleTableau::NombreMaxPeriodes)
                            + QStringLiteral(" périodes, le plus grand nombre possible."));
    else if (Resultat == ResultatAjoutExamen::SansPeriode)
        AfficherMessage(TypeMessage::Avertissement,
                        QStringLiteral("Action impossible : ") + Debut + QStringLiteral(" n'a aucune période."));
}

// The linked teacher tables of the synthesis in TableauOuvert.
void InsererDansTableauxLies(const QString& Nom)
{
    TGrilleTableau& synthese = *TableauOuvert;
    const int colonnes = synthese.GetNombreColonnes(0, true);
    for (int i = 0; i < colonnes; ++i) {
        // A column tied to another period of the synthesis names no table.
        if (!synthese.ColonneALien(i, 0))
            continue;
        const QString dossier = synthese.GetNomDossierLien(i, 0);
        const QString tableau = synthese.GetNomTableauLien(i, 0);
        TGrilleTableau& lie = *TableauAuxiliaire;
        if (!lie.Ouvrir(dossier, tableau, true, CheminBase, false)) {
            AfficherMessage(TypeMessage::Avertissement, QStringLiteral("Action impossible : Le tableau ") + tableau
                                                            + QStringLiteral(" est ouvert sur un autre poste."));
            continue;
        }
        // Several columns may lead to the same table: once the first has saved the period, the
        // next ones find its name there and pass.
        if (!lie.EstNomExamen(Nom))
            InsererPeriodeExamenTableau(lie, Nom);
    }
}

} // namespace

bool NomExamenRefuse(const QString& Nom)
{
    // Both sides get the same treatment and a match anywhere is enough: "Examen blanc" becomes
    // "EXAMEN BLANC" and is refused.
    const QString nom = SupprimerAccents(Nom.toUpper());
    for (const char* mot : {"Simulation", "examen", "<Nouveau>"})
        if (nom.contains(SupprimerAccents(QString::fromLatin1(mot).toUpper())))
            return true;
    return false;
}

bool InsertionExamenPossible(const QString& Nom, int NombreSelectionnees)
{
    // NomExamenRefuse lets an empty name through, so emptiness is tested here.
    return !Nom.isEmpty() && NombreSelectionnees > 0;
}

ResultatAjoutExamen AjouterPeriodeExamenSynthese(TGrilleTableau& Synthese, const QString& Nom)
{
    const ResultatAjoutExamen controle = ControlerAjout(Synthese, Nom);
    if (controle != ResultatAjoutExamen::Ajoutee)
        return controle;
    // The copy is taken before anything moves, since it feeds both the block shift and the columns
    // of the new period.
    TGrilleTableau S;
    S.Reinitialiser();
    S.Copier(Synthese);
    const int X = OuvrirPeriodeExamen(Synthese, S, Nom);

    // Period 0's columns, except those tied to another period, close up in
    // the exam period; their marks go with them.
    const int M = disposition::M();
    // Pads or cuts to exactly M characters, so a mark string stored short still has a character
    // for each grade column.
    const auto marques = [M](const QString& Texte) { return Texte.leftJustified(M, QLatin1Char(' '), true); };
    const QString sousMatieres = marques(S.GetMarquesSousMatieres(0));
    const QString forcees = marques(S.GetMarquesImpressionForcee(0));
    const QString interdites = marques(S.GetMarquesImpressionInterdite(0));
    QString sousMatieresX(M, QLatin1Char(' '));
    QString forceesX(M, QLatin1Char(' '));
    QString interditesX(M, QLatin1Char(' '));
    const int colonnes = S.GetNombreColonnes(0, true);
    // k counts the columns kept and never passes i: if column 1 of three is tied to another
    // period, columns 0 and 2 land in 0 and 1.
    int k = 0;
    for (int i = 0; i < colonnes && k < M; ++i) {
        // A table name without a folder is how a link to another period of the synthesis shows.
        if (!S.GetNomTableauLien(i, 0).isEmpty() && S.GetNomDossierLien(i, 0).isEmpty())
            continue;
        const int de = TGrilleTableau::ColonneGrille(0, i);
        const int vers = TGrilleTableau::ColonneGrille(X, k);
        Synthese.SetCellule(vers, 0, S.GetCellule(de, 0));
        // The teachers' ids as stored: a column with several teachers keeps them all.
        Synthese.SetCellule(vers, 1, S.GetCellule(de, 1));
        Synthese.SetCoefficient(X, k, S.GetCoefficient(0, i), false);
        // Rows 20 and 21 are copied as stored. The link setters take the column before the period,
        // while SetCoefficient takes the period first.
        if (S.ColonneALien(i, 0)) {
            Synthese.SetDossierLien(k, X, S.GetCellule(de, 20), true);
            Synthese.SetTableauLien(k, X, S.GetCellule(de, 21), true);
        }
        sousMatieresX[k] = sousMatieres.at(i);
        forceesX[k] = forcees.at(i);
        interditesX[k] = interdites.at(i);
        ++k;
    }
    Synthese.SetMarquesSousMatieres(X, sousMatieresX);
    Synthese.SetMarquesImpressionForcee(X, forceesX);
    Synthese.SetMarquesImpressionInterdite(X, interditesX);
    return ResultatAjoutExamen::Ajoutee;
}

ResultatAjoutExamen AjouterPeriodeExamenTableau(TGrilleTableau& Tableau, const QString& Nom)
{
    const ResultatAjoutExamen controle = ControlerAjout(Tableau, Nom);
    if (controle != ResultatAjoutExamen::Ajoutee)
        return controle;
    TGrilleTableau S;
    S.Reinitialiser();
    S.Copier(Tableau);
    OuvrirPeriodeExamen(Tableau, S, Nom);
    return ResultatAjoutExamen::Ajoutee;
}

bool InsererPeriodeExamenTableau(TGrilleTableau& Tableau, const QString& Nom)
{
    const ResultatAjoutExamen resultat = AjouterPeriodeExamenTableau(Tableau, Nom);
    if (resultat != ResultatAjoutExamen::Ajoutee) {
        // DejaPresente also ends in false here, though without a warning.
        AvertirAjoutImpossible(resultat, QStringLiteral("Le tableau ") + Tableau.NomTableau);
        return false;
    }
    // Computing comes before saving so that the file holds results matching the new layout.
    Tableau.CalculerTout();
    return Tableau.Enregistrer();
}

bool InsererPeriodeExamen(const QStringList& Syntheses, const QString& Dossier, const QString& Nom,
                          const std::function<void(int)>& Avancer)
{
    bool modifiee = false;
    int faites = 0;
    for (const QString& nom : Syntheses) {
        TGrilleTableau& synthese = *TableauOuvert;
        bool aLaPeriode = false;
        if (!synthese.Ouvrir(Dossier, nom, true, CheminBase, true)) {
            AfficherMessage(TypeMessage::Avertissement, QStringLiteral("Action impossible : La synthèse ") + nom
                                                            + QStringLiteral(" est ouverte sur un autre poste."));
        } else if (synthese.EstNomExamen(Nom)) {
            // A synthesis that already has the period is not saved again, but its linked tables
            // are still visited, since some may lack it.
            aLaPeriode = true;
        } else {
            const ResultatAjoutExamen resultat = AjouterPeriodeExamenSynthese(synthese, Nom);
            if (resultat != ResultatAjoutExamen::Ajoutee)
                AvertirAjoutImpossible(resultat, QStringLiteral("La synthèse ") + nom);
            else if (synthese.Enregistrer())
                aLaPeriode = modifiee = true;
        }
        // A synthesis that could not take the period leaves its tables
        // alone; a later run, once it holds it, reaches them.
        if (aLaPeriode)
            InsererDansTableauxLies(Nom);
        // Called after a failed synthesis too, so the count reaches the size of Syntheses.
        if (Avancer)
            Avancer(++faites);
    }
    // Linked tables changed under a synthesis that already had the period do not make this true.
    return modifiee;
}

} // namespace qv
