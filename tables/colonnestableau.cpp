/*
 * Moves a column by rotation: its content is set aside, the columns between slide one place, and
 * it is put down at the destination. Mark strings and cells go through the same rotation, so that
 * one index keeps naming the same subject in both. DeciderDeplacementColonne changes nothing and
 * is the one to ask first, since DeplacerColonneDocument checks only the indices and would split a
 * group of sub-subjects without complaint.
 */
#include "tables/colonnestableau.h"

#include "base/fichieroptions.h"
#include "base/outils.h"
#include "tables/grilletableau.h"

#include <algorithm>

namespace qv {

namespace {

using disposition::M;

// Indices outside the grade columns count as no average, so the neighbours of a column can be
// asked about at either edge.
bool EstMoyenne(const TGrilleTableau& Tableau, int Periode, int Colonne)
{
    return Colonne >= 0 && Colonne < M() && Tableau.GetCoefficient(Periode, Colonne) == QLatin1String("M");
}

// The cells of Source's block column in rows 0 .. 21 + students of one
// period slide, Source's landing at Destination.
void DeplacerCellulesPeriode(TGrilleTableau& Tableau, int Periode, int Source, int Destination)
{
    const int derniere = TGrilleTableau::LigneEleves - 1 + Tableau.GetNombreLignesEleves();
    const int pas = Source < Destination ? 1 : -1;
    for (int r = 0; r <= derniere; ++r) {
        // Kept aside because the first step of the slide overwrites it. Moving column 0 to 2 turns
        // A B C D into B C A D.
        const QString gardee = Tableau.GetCellule(TGrilleTableau::ColonneGrille(Periode, Source), r);
        for (int c = Source; c != Destination; c += pas)
            Tableau.SetCellule(TGrilleTableau::ColonneGrille(Periode, c), r,
                               Tableau.GetCellule(TGrilleTableau::ColonneGrille(Periode, c + pas), r));
        Tableau.SetCellule(TGrilleTableau::ColonneGrille(Periode, Destination), r, gardee);
    }
}

} // namespace

QString DeplacerMarqueColonne(const QString& Marques, int Source, int Destination)
{
    // Returned as it came, without padding.
    if (Source < 0 || Destination < 0 || Source == Destination)
        return Marques;
    QString texte = Marques;
    // Padding reaches the farther of the two columns, so every index used below exists: "x" moved
    // from 0 to 2 is first padded to three characters, then becomes two blanks and "x".
    const int taille = std::max(Source, Destination) + 1;
    if (texte.size() < taille)
        texte = texte.leftJustified(taille, QLatin1Char(' '));
    const QChar gardee = texte.at(Source);
    const int pas = Source < Destination ? 1 : -1;
    for (int c = Source; c != Destination; c += pas)
        texte[c] = texte.at(c + pas);
    texte[Destination] = gardee;
    return texte;
}

bool DeplacerColonneDocument(TGrilleTableau& Tableau, int Periode, int Source, int Destination)
{
    const int m = M();
    if (Source == Destination || Source < 0 || Destination < 0 || Source >= m || Destination >= m)
        return false;
    // The setters of a class synthesis's normal period write every normal
    // period themselves.
    Tableau.SetMarquesSousMatieres(Periode,
                                   DeplacerMarqueColonne(Tableau.GetMarquesSousMatieres(Periode), Source, Destination));
    Tableau.SetMarquesImpressionForcee(
        Periode, DeplacerMarqueColonne(Tableau.GetMarquesImpressionForcee(Periode), Source, Destination));
    Tableau.SetMarquesGrisees(Periode, DeplacerMarqueColonne(Tableau.GetMarquesGrisees(Periode), Source, Destination));
    Tableau.SetMarquesImpressionInterdite(
        Periode, DeplacerMarqueColonne(Tableau.GetMarquesImpressionInterdite(Periode), Source, Destination));

    const TypeTableau type = Tableau.GetTypeTableau();
    // Decided before any cell moves: once they have, Source holds another column and its
    // coefficient would answer for the wrong one.
    const bool partout
        = Tableau.GetTypePeriode(Periode) == 0
          && (type == TypeTableau::SyntheseClasse
              || (type == TypeTableau::Recapitulatif
                  && EstEgalSansAccents(Tableau.GetCoefficient(Periode, Source), QStringLiteral("M"))));
    if (partout) {
        for (int p = 0; p < Tableau.GetNombrePeriodesNormales(); ++p)
            DeplacerCellulesPeriode(Tableau, p, Source, Destination);
        if (type == TypeTableau::SyntheseClasse) {
            // The year's subjects are the periods' own, and every period
            // keeps its own greyed marks: they all follow the subject, or
            // the year's coefficient and "grey at printing" would land on
            // another one.
            const int annee = Tableau.GetNombrePeriodes();
            DeplacerCellulesPeriode(Tableau, annee, Source, Destination);
            // Periode is left out because its greyed marks moved above; a second rotation would
            // shift them once too often. The year has the index GetNombrePeriodes(), just past the
            // other periods, hence the inclusive bound.
            for (int p = 0; p <= annee; ++p)
                if (p != Periode && (p == annee || Tableau.GetTypePeriode(p) == 0))
                    Tableau.SetMarquesGrisees(
                        p, DeplacerMarqueColonne(Tableau.GetMarquesGrisees(p), Source, Destination));
        }
    } else {
        DeplacerCellulesPeriode(Tableau, Periode, Source, Destination);
    }
    return partout;
}

// The first test that matches decides the reason, so a locked folder stays silent even when the
// move would also be refused for another cause.
RefusDeplacementColonne DeciderDeplacementColonne(const TGrilleTableau& Tableau, bool DossierVerrouille, int De,
                                                  int Vers)
{
    const int p = Tableau.GetPeriodeCourante();
    if (DossierVerrouille || p == Tableau.GetNombrePeriodes())
        return RefusDeplacementColonne::Silencieux;
    // M() is the index of the comments column, just after the last possible grade column.
    if (De == M() || Vers == M())
        return RefusDeplacementColonne::Appreciations;
    // An average standing alone can be a destination, unless it is column 1. With averages at 5
    // and 6, dropping on 5 is refused because of 6; with only 5, this test lets it pass.
    if (EstMoyenne(Tableau, p, Vers)
        && (Vers == 1 || EstMoyenne(Tableau, p, Vers + 1) || EstMoyenne(Tableau, p, Vers - 1)))
        return RefusDeplacementColonne::Moyenne;
    if (Tableau.EstSousMatiere(De, p))
        return RefusDeplacementColonne::SousMatiere;
    // The column that will stand just right of the moved one, in today's numbering. Moving 2 to 5
    // lands between 5 and 6, so it is 6; moving 5 to 2 lands between 1 and 2, so it is 2.
    const int cible = Vers + (De < Vers ? 1 : 0);
    // cible - 1 and cible are the future neighbours. Sub-subjects stand to the left of their main
    // subject, so a place just before a main subject would cut it off from them.
    if ((Tableau.EstSousMatiere(cible, p) && Tableau.EstSousMatiere(cible - 1, p))
        || Tableau.EstMatierePrincipale(cible, p))
        return RefusDeplacementColonne::EntreSousMatieres;
    return RefusDeplacementColonne::Aucun;
}

QString MessageRefusDeplacement(RefusDeplacementColonne Refus)
{
    switch (Refus) {
    case RefusDeplacementColonne::Appreciations:
        return QStringLiteral("Action impossible : vous ne pouvez pas déplacer la colonne des appréciations.");
    case RefusDeplacementColonne::Moyenne:
        return QStringLiteral("Action impossible : vous ne pouvez pas déplacer cette colonne.");
    case RefusDeplacementColonne::SousMatiere:
        return QStringLiteral("Action impossible : vous ne pouvez pas déplacer une sous-matière.");
    case RefusDeplacementColonne::EntreSousMatieres:
        return QStringLiteral("Action impossible : vous ne pouvez pas déplacer une matière entre deux sous-matières "
                              "ou entre une sous-matière et sa matière principale.");
    case RefusDeplacementColonne::Aucun:
    case RefusDeplacementColonne::Silencieux: break;
    }
    return {};
}

int DebutGroupeColonne(const TGrilleTableau& Tableau, int Periode, int Colonne)
{
    int debut = Colonne;
    // Walks left over the sub-subjects: with sub-subjects at 3 and 4 and their main subject at 5,
    // the group starts at 3. The test on debut comes first so that column -1 is never asked about.
    if (Tableau.EstMatierePrincipale(Colonne, Periode))
        while (debut > 0 && Tableau.EstSousMatiere(debut - 1, Periode))
            --debut;
    return debut;
}

} // namespace qv
