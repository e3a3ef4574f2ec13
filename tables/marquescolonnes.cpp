/*
 * Edits the marks a table keeps per period as strings, one character per column: each change reads
 * the string, rewrites one character through a common helper and stores it again. For
 * sub-subjects, the refusal and question functions only return text and change nothing, so they
 * belong before the functions that alter the table. A group is a run of marked columns closed on
 * its right by an unmarked one, its main subject, which is why so much here looks at the column
 * after the one concerned.
 */
#include "tables/marquescolonnes.h"

#include "base/fichieroptions.h"
#include "tables/grilletableau.h"

namespace qv {

namespace {

using disposition::M;

// Goes into row 0, the title row, of a main subject that has no title.
const QString kIdMatierePrincipale = QStringLiteral("-1");

} // namespace

// Returns a changed copy, so the caller must store it. Marking column 3 of "*" first pads to four
// characters, then gives "*  *". A negative column returns the string unchanged, and clearing
// beyond the end still lengthens it with blanks.
QString MarquerColonne(const QString& Marques, int Colonne, bool Marque)
{
    if (Colonne < 0)
        return Marques;
    QString texte = Marques;
    if (texte.size() <= Colonne)
        texte = texte.leftJustified(Colonne + 1, QLatin1Char(' '));
    texte[Colonne] = Marque ? QLatin1Char('*') : QLatin1Char(' ');
    return texte;
}

bool EstPeriodeNormaleSynthese(const TGrilleTableau& Tableau, int Periode)
{
    // The range test comes before the type is read, so the year block, numbered
    // GetNombrePeriodes(), is never taken for a normal period.
    return Tableau.GetTypeTableau() == TypeTableau::SyntheseClasse && Periode < Tableau.GetNombrePeriodes()
           && Tableau.GetTypePeriode(Periode) == 0;
}

// ---- Sub-subjects --------------------------------------------------------------

QString RefusSousMatiereInteractif(TGrilleTableau& Tableau, int Periode, int Colonne)
{
    const int a = Colonne;
    const int b = a + 1;
    if (Tableau.GetCoefficient(Periode, a) == QLatin1String("M") || Tableau.EstMatierePrincipale(a, Periode))
        return QStringLiteral("Action impossible : Cette colonne ne peut pas être définie comme une sous-matière. ");
    // A group is undone from its left end: with columns 2 and 3 marked and 4 as main subject,
    // column 3 is refused while column 2 passes this test.
    if (a > 0 && Tableau.EstSousMatiere(a, Periode) && Tableau.EstSousMatiere(a - 1, Periode))
        return QStringLiteral("Action impossible : Vous devez d'abord supprimer les sous-matières précédentes. ");
    if (a >= M())
        return QStringLiteral(
            "Action impossible : Vous ne pouvez pas définir la colonne des appréciations comme sous-matière. ");
    // Only concerns starting a new group, where the right-hand column would become the main
    // subject and its own grades would be in the way. If that column is already a sub-subject, the
    // new one merely joins its group.
    if (!Tableau.EstSousMatiere(a, Periode) && !Tableau.EstSousMatiere(b, Periode)
        && Tableau.ColonneANotes(b, Periode, true, false))
        return QStringLiteral(
            "Action impossible : La colonne de droite n'est pas une sous-matière et contient des notes. ");
    return QString();
}

// EstSousMatiere is the column's standing before the change, so true asks about making it a full
// subject.
QString QuestionSousMatiere(bool EstSousMatiere, const QString& Titre)
{
    const QString question = QStringLiteral("Etes-vous sûr de vouloir continuer ?");
    if (EstSousMatiere)
        return QStringLiteral("Attention ! Vous définissez la sous-matière ") + Titre
               + QStringLiteral(" comme une matière à part entière. ") + question;
    return QStringLiteral("Attention ! Vous définissez la matière ") + Titre + QStringLiteral(" comme une sous-matière. ")
           + question;
}

QString RefusDefinitionSousMatiere(TGrilleTableau& Tableau, int Periode, int Colonne)
{
    // Index M() is the comments column, so the last subject column has no neighbour to check and
    // is not refused here.
    const int b = Colonne + 1;
    if (b < M() && !Tableau.EstSousMatiere(b, Periode)) {
        // A teacher table is checked for the name of a linked table, the other types for an import
        // link.
        if (Tableau.GetTypeTableau() == TypeTableau::Professeur) {
            if (!Tableau.GetNomTableauLien(b, Periode).isEmpty())
                return QStringLiteral("Action impossible : La matière à droite de celle-ci n'est pas elle-même une "
                                      "sous-matière et possède un lien avec une période \"Examen\". ");
        } else if (Tableau.ColonneALien(b, Periode)) {
            return QStringLiteral("Action impossible : La matière à droite de celle-ci n'est pas elle-même une "
                                  "sous-matière et possède un lien d'importation. ");
        }
    }
    // Row 2 holds the coefficient. This test applies even when the neighbour is a sub-subject,
    // unlike the link test above.
    if (b < M() && Tableau.GetCellule(TGrilleTableau::ColonneGrille(Periode, b), 2) == QLatin1String("M"))
        return QStringLiteral("Action impossible : La matière à droite de celle-ci contient une moyenne intermédiaire "
                              "(présence d'un coefficient 'M'). ");
    return QString();
}

bool RendreMatiere(TGrilleTableau& Tableau, int Periode, int Colonne)
{
    const int b = Colonne + 1;
    bool videe = false;
    // An unmarked right-hand neighbour means Colonne was the last of its group; otherwise the
    // group still has sub-subjects after it and the main subject keeps its values.
    if (b < M() && !Tableau.EstSousMatiere(b, Periode)) {
        // Last student row: with 5 students, LigneEleves + 4. Clearing starts at row 3, so the
        // title in row 0 and the coefficient in row 2 survive.
        const int derniere = TGrilleTableau::LigneEleves - 1 + Tableau.GetNombreLignesEleves();
        const bool partout = EstPeriodeNormaleSynthese(Tableau, Periode);
        const int premiere = partout ? 0 : Periode;
        const int fin = partout ? Tableau.GetNombrePeriodesNormales() - 1 : Periode;
        for (int p = premiere; p <= fin; ++p)
            for (int r = 3; r <= derniere; ++r)
                Tableau.SetCellule(TGrilleTableau::ColonneGrille(p, b), r, QString());
        videe = true;
    }
    Tableau.SetMarquesSousMatieres(Periode, MarquerColonne(Tableau.GetMarquesSousMatieres(Periode), Colonne, false));
    return videe;
}

void BasculerSousMatieres(TGrilleTableau& Tableau, int Periode, int Premiere, int Derniere, bool PrincipaleExistante)
{
    QString marques = Tableau.GetMarquesSousMatieres(Periode);
    // Each column is inverted on its own: over columns 2 to 3 with only 2 marked, 3 ends up marked
    // and 2 not. The table's marks stay untouched until the whole string is ready.
    for (int c = Premiere; c <= Derniere && c < M(); ++c)
        marques = MarquerColonne(marques, c, !Tableau.EstSousMatiere(c, Periode));
    Tableau.SetMarquesSousMatieres(Periode, marques);

    const int b = Derniere + 1;
    // Outside a normal period of a class synthesis the marks are all that changes.
    if (!EstPeriodeNormaleSynthese(Tableau, Periode) || b >= M() || Tableau.EstSousMatiere(b, Periode))
        return;
    // The main subject stands for the group on the report card: it needs a
    // name and a weight in every normal period.
    const bool sansTitre = Tableau.GetTitreColonne(0, b, false).isEmpty();
    const int normales = Tableau.GetNombrePeriodesNormales();
    // The missing title was established once, from period 0, before this loop. Testing it again on
    // each pass would find the title just written there and skip the later periods.
    for (int p = 0; p < normales; ++p) {
        if (sansTitre)
            Tableau.SetCellule(TGrilleTableau::ColonneGrille(p, b), 0, kIdMatierePrincipale);
        // An existing main subject keeps the coefficient the user may have given it.
        if (!PrincipaleExistante)
            Tableau.SetCoefficient(p, b, QStringLiteral("1"), false);
    }
    // The year block needs the title too, but is given no coefficient.
    if (sansTitre)
        Tableau.SetCellule(TGrilleTableau::ColonneGrille(Tableau.GetNombrePeriodes(), b), 0, kIdMatierePrincipale);
}

// ---- Printing marks --------------------------------------------------------------

void BasculerImpressionForcee(TGrilleTableau& Tableau, int Periode, int Colonne)
{
    // From no mark or a forbidden one, a call leads to forced; from forced, to no mark. The state
    // is read first because the opposite mark is cleared only when forcing is being switched on.
    const bool forcee = Tableau.ImpressionForcee(Colonne, Periode);
    if (!forcee && Tableau.ImpressionInterdite(Colonne, Periode))
        Tableau.SetMarquesImpressionInterdite(
            Periode, MarquerColonne(Tableau.GetMarquesImpressionInterdite(Periode), Colonne, false));
    Tableau.SetMarquesImpressionForcee(
        Periode, MarquerColonne(Tableau.GetMarquesImpressionForcee(Periode), Colonne, !forcee));
}

// Mirror of the forced toggle: a forced column becomes forbidden at the first call and loses both
// marks at the second.
void BasculerImpressionInterdite(TGrilleTableau& Tableau, int Periode, int Colonne)
{
    const bool interdite = Tableau.ImpressionInterdite(Colonne, Periode);
    if (!interdite && Tableau.ImpressionForcee(Colonne, Periode))
        Tableau.SetMarquesImpressionForcee(
            Periode, MarquerColonne(Tableau.GetMarquesImpressionForcee(Periode), Colonne, false));
    Tableau.SetMarquesImpressionInterdite(
        Periode, MarquerColonne(Tableau.GetMarquesImpressionInterdite(Periode), Colonne, !interdite));
}

// Greying is independent of the two printing marks and leaves them as they are.
void BasculerColonneGrisee(TGrilleTableau& Tableau, int Periode, int Colonne)
{
    Tableau.SetMarquesGrisees(Periode,
                              MarquerColonne(Tableau.GetMarquesGrisees(Periode), Colonne, !Tableau.ColonneGrisee(Colonne, Periode)));
}

} // namespace qv
