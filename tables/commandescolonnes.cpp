/*
 * Opens or empties a grade column in the document, and words the questions that go with erasing
 * and deleting columns. In a normal period of a class synthesis the change runs through every
 * normal period and the year; elsewhere it stays in the given period. An insertion shifts cells
 * and mark strings by the same place, and only then fills in the new column, because the shift
 * leaves it blank. The questions are text only: nothing here asks them or waits for an answer.
 */
#include "tables/commandescolonnes.h"

#include "base/fichieroptions.h"
#include "tables/grilletableau.h"
#include "tables/marquescolonnes.h"

#include <algorithm>

namespace qv {

namespace {

using disposition::M;

using disposition::LignesDocument;

// Columns Haut .. Colonne+1 of Periode take the column on their left, every
// row; column Colonne is emptied.
void DecalerADroite(TGrilleTableau& Tableau, int Periode, int Colonne, int Haut)
{
    const int lignes = LignesDocument(Tableau);
    // Runs from right to left so that each column is read before it is overwritten; the other way,
    // column Colonne would be repeated all along. With A B C, Colonne 1 and Haut 3, the result is
    // A, blank, B, C. What column Haut held is lost, so it should be a free one.
    for (int c = Haut; c > Colonne; --c) {
        const int cible = TGrilleTableau::ColonneGrille(Periode, c);
        for (int r = 0; r < lignes; ++r)
            Tableau.SetCellule(cible, r, Tableau.GetCellule(cible - 1, r));
    }
    // Done even when Haut is not beyond Colonne and nothing has moved, as when a column is added
    // at the end.
    const int vide = TGrilleTableau::ColonneGrille(Periode, Colonne);
    for (int r = 0; r < lignes; ++r)
        Tableau.SetCellule(vide, r, QString());
}

void ViderColonneEntiere(TGrilleTableau& Tableau, int Periode, int Colonne)
{
    const int lignes = LignesDocument(Tableau);
    const int col = TGrilleTableau::ColonneGrille(Periode, Colonne);
    for (int r = 0; r < lignes; ++r)
        Tableau.SetCellule(col, r, QString());
}

} // namespace

// Opens a blank at Colonne and pushes the later marks one place right. The string is first padded
// to at least M() characters and then cut back to that size, so its last character drops out: "ab"
// with a blank at 1 becomes "a b" and trailing blanks. A column out of range gives the padded
// string with nothing inserted.
QString InsererMarqueColonne(const QString& Marques, int Colonne)
{
    const int taille = std::max<int>(static_cast<int>(Marques.size()), M());
    QString texte = Marques.leftJustified(taille, QLatin1Char(' '));
    if (Colonne < 0 || Colonne >= taille)
        return texte;
    texte.insert(Colonne, QLatin1Char(' '));
    texte.truncate(taille);
    return texte;
}

// Colonne at or beyond M() means after the last column. A period that already has M() columns is
// left untouched, without any signal to the caller. Numero is the column number to give, or -1 for
// a new one.
void InsererColonneDocument(TGrilleTableau& Tableau, int Periode, int Colonne, int Numero)
{
    const int m = M();
    const int n = Tableau.GetNombreColonnes(Periode, true);
    // A full period has no room: the last column would push the comments.
    if (n >= m)
        return;
    // With four columns, Colonne 1 gives q = 1 and haut = 4: columns 1 to 3 move to 2 to 4. A
    // negative Colonne becomes 0.
    const int q = std::clamp(Colonne >= m ? n : Colonne, 0, m - 1);
    const int haut = std::min(n, m - 1);
    const TypeTableau type = Tableau.GetTypeTableau();

    if (EstPeriodeNormaleSynthese(Tableau, Periode)) {
        const int normales = Tableau.GetNombrePeriodesNormales();
        const int annee = Tableau.GetNombrePeriodes();
        for (int p = 0; p < normales; ++p)
            DecalerADroite(Tableau, p, q, haut);
        // Period 0 holds these marks for every normal period.
        Tableau.SetMarquesSousMatieres(0, InsererMarqueColonne(Tableau.GetMarquesSousMatieres(0), q));
        Tableau.SetMarquesImpressionForcee(0, InsererMarqueColonne(Tableau.GetMarquesImpressionForcee(0), q));
        Tableau.SetMarquesImpressionInterdite(0,
                                              InsererMarqueColonne(Tableau.GetMarquesImpressionInterdite(0), q));
        // The greyed marks are each period's own: each follows its subject.
        for (int p = 0; p < normales; ++p)
            Tableau.SetMarquesGrisees(p, InsererMarqueColonne(Tableau.GetMarquesGrisees(p), q));
        // The year's index is beyond the normal periods, so the loop above does not reach it.
        Tableau.SetMarquesGrisees(annee, InsererMarqueColonne(Tableau.GetMarquesGrisees(annee), q));
        // The year's period columns follow its subjects: they move along, so
        // that no subject lands on them.
        DecalerADroite(Tableau, annee, q, std::min(m - 1, n + annee));
    } else {
        // The shift must come before the number and the link are set: it empties column q in every
        // row and would wipe them.
        DecalerADroite(Tableau, Periode, q, haut);
        Tableau.SetMarquesSousMatieres(Periode, InsererMarqueColonne(Tableau.GetMarquesSousMatieres(Periode), q));
        Tableau.SetMarquesGrisees(Periode, InsererMarqueColonne(Tableau.GetMarquesGrisees(Periode), q));
        // As the deletion does: only a teacher table leaves its printing
        // marks where they are.
        if (type != TypeTableau::Professeur) {
            Tableau.SetMarquesImpressionForcee(Periode,
                                               InsererMarqueColonne(Tableau.GetMarquesImpressionForcee(Periode), q));
            Tableau.SetMarquesImpressionInterdite(
                Periode, InsererMarqueColonne(Tableau.GetMarquesImpressionInterdite(Periode), q));
        }
        // Row 20 is a column number only in these kinds; in the others it
        // is an import link.
        if ((type == TypeTableau::Professeur || type == TypeTableau::Recapitulatif)
            && Periode < TGrilleTableau::NombreMaxPeriodes) {
            // A number given by the caller also becomes the period's counter; the test on Periode
            // above bounds that index.
            if (Numero == -1) {
                Tableau.SetNumeroColonne(q, Periode, Tableau.NouveauNumeroColonne(q, Periode));
            } else {
                Tableau.SetNumeroColonne(q, Periode, Numero);
                Tableau.CompteursColonnes[static_cast<std::size_t>(Periode)] = Numero;
            }
        }
        // A recap table keeps its links in period 0 for all its periods:
        // another period's column there is not this one.
        if (type != TypeTableau::Recapitulatif || Periode == 0)
            Tableau.SetTableauLien(q, Periode, QString(), false);
    }

    // The new column's starting values. Coefficient 1 makes it an ordinary counted column, not an
    // average, which is marked "M".
    Tableau.SetTitreColonne(Periode, q, QString());
    Tableau.SetSousTitreColonne(Periode, q, QString());
    Tableau.SetCoefficient(Periode, q, QStringLiteral("1"), EstPeriodeNormaleSynthese(Tableau, Periode));
}

// Empties the column without closing the gap: its neighbours stay where they are. The comments
// column, at M(), is refused along with any other index out of range.
void ViderColonneDocument(TGrilleTableau& Tableau, int Periode, int Colonne)
{
    if (Colonne < 0 || Colonne >= M())
        return;
    if (EstPeriodeNormaleSynthese(Tableau, Periode)) {
        const int normales = Tableau.GetNombrePeriodesNormales();
        // Only the normal periods and the year are emptied; a period of another kind between them
        // keeps its cells.
        for (int p = 0; p < normales; ++p)
            ViderColonneEntiere(Tableau, p, Colonne);
        ViderColonneEntiere(Tableau, Tableau.GetNombrePeriodes(), Colonne);
    } else {
        ViderColonneEntiere(Tableau, Periode, Colonne);
    }
    const int col = TGrilleTableau::ColonneGrille(Periode, Colonne);
    // Emptying also wiped the threshold rows, which get the table's own values back: Seuils[1]
    // goes to row 14 and Seuils[6] to row 19.
    for (int i = 1; i <= 6; ++i)
        Tableau.SetCellule(col, 13 + i, QString::number(Tableau.Seuils[static_cast<std::size_t>(i)]));
}

// Premiere and Derniere are printed as they come, so the caller passes the numbers the user sees,
// not indices from 0. Equal numbers select the singular wording.
QString QuestionEffacerColonnes(int Premiere, int Derniere, bool AvecLien)
{
    const QString question = QStringLiteral("Etes-vous sûr de vouloir continuer ?");
    const QString premiere = QString::number(Premiere);
    if (Premiere != Derniere) {
        const QString debut = QStringLiteral("Vous allez effacer tout le contenu des colonnes n° ") + premiere
                              + QStringLiteral(" à ") + QString::number(Derniere);
        return AvecLien ? debut + QStringLiteral(" et leurs liens d'importation. ") + question : debut + question;
    }
    const QString debut = QStringLiteral("Vous allez effacer tout le contenu de la colonne n° ") + premiere;
    return AvecLien ? debut + QStringLiteral(" et son lien d'importation. ") + question
                    : debut + QStringLiteral(". ") + question;
}

// The same numbering applies here, and the wording warns that the data go with the columns.
QString QuestionSupprimerColonnes(int Premiere, int Derniere)
{
    const QString question = QStringLiteral("Etes-vous sûr de vouloir continuer ?");
    if (Premiere == Derniere)
        return QStringLiteral("ATTENTION ! Vous allez supprimer la colonne n° ") + QString::number(Premiere)
               + QStringLiteral(" et perdre toutes ses données. ") + question;
    return QStringLiteral("ATTENTION ! Vous allez supprimer les colonnes n° ") + QString::number(Premiere)
           + QStringLiteral(" à ") + QString::number(Derniere) + QStringLiteral(" et perdre toutes leurs données. ")
           + question;
}

} // namespace qv
