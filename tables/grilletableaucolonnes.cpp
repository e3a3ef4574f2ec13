// Column properties of the grade-table document: headers, coefficients,
// mark strings, import and period links, column numbers, period texts and
// student rows.
#include "tables/grilletableau.h"

#include "base/fichiermatieres.h"
#include "base/listetableaux.h"
#include "base/nomsdossiers.h"
#include "base/outils.h"
#include "base/reglesbase.h"

#include <algorithm>
#include <limits>

namespace qv {

namespace {

// Reads and writes a grade table's column attributes as text cells of one wide grid, in which each
// period has its own block. Rows 0 to 2 hold title, second header and coefficient, rows 20 and 21
// hold links or column numbers, and student rows start at LigneEleves. Cells past the subject
// columns of a block hold the settings of the period. The table type decides the block: where
// normal periods share a value it is read from block 0, so the setters of shared titles and marks
// write the normal blocks together. A link's folder must be set before its table.
const QString SeparateurProfesseurs = QStringLiteral("/np/");
const QString TroisBlancs = QStringLiteral("   ");

// Compares without regard to accents. "M" in place of a number makes the column an average column,
// which changes where its title, second header and coefficient come from.
bool EstCoefficientMoyenne(const QString& Coefficient)
{
    return EstEgalSansAccents(Coefficient, QStringLiteral("M"));
}

// The ids of a "/np/" list: the texts before each separator.
QStringList ListeIds(const QString& Texte)
{
    // The separator closes each entry instead of standing between two: "12/np/15/np/" splits into
    // 12, 15 and an empty tail, and the tail is dropped. Text after the last separator is lost, so
    // callers test for the separator first and treat a lone id themselves.
    QStringList ids = Texte.split(SeparateurProfesseurs);
    ids.removeLast();
    return ids;
}

} // namespace

// ---- Sharing between periods ------------------------------------------------

bool TGrilleTableau::EstPeriodeExamenOuSimulation(int Periode) const
{
    const int type = GetTypePeriode(Periode);
    return type == 1 || type == 2;
}

// Gives the block to read for a value that the normal periods of a SyntheseClasse share. Other
// table types and other kinds of period keep their own block.
int TGrilleTableau::PeriodePartagee(int Periode) const
{
    return (GetTypeTableau() == TypeTableau::SyntheseClasse && GetTypePeriode(Periode) == 0) ? 0 : Periode;
}

// Gives the block whose rows 20 and 21 hold the links. Professeur and SyntheseExamen tables, and
// exam or simulation periods, have links of their own; the remaining cases use block 0. Link
// getters and setters must both go through here to meet on the same cells.
int TGrilleTableau::PeriodeLien(int Periode) const
{
    const TypeTableau type = GetTypeTableau();
    if (type == TypeTableau::Professeur || type == TypeTableau::SyntheseExamen || EstPeriodeExamenOuSimulation(Periode))
        return Periode;
    return 0;
}

// Fin is inclusive, so callers pass the number of normal periods minus one to stop at the last
// normal block. AvecAnnee adds the block after the last period, the one at index
// GetNombrePeriodes().
void TGrilleTableau::EcrirePeriodesNormales(
    int Colonne, int Row, const QString& Texte, int Fin, bool AvecAnnee)
{
    for (int p = 0; p <= Fin; ++p)
        SetCellule(ColonneGrille(p, Colonne), Row, Texte);
    if (AvecAnnee)
        SetCellule(ColonneGrille(GetNombrePeriodes(), Colonne), Row, Texte);
}

// ---- Mark strings -----------------------------------------------------------

QString TGrilleTableau::LireMarques(int Periode, int Decalage, int Row, bool Partagee) const
{
    const int p = Partagee ? PeriodePartagee(Periode) : Periode;
    const QString texte = GetCellule(DebutBloc(p) + M() + Decalage, Row);
    // An unwritten cell reads as M() blanks, so a caller can replace one character at a column's
    // position without first building the string.
    return texte.isEmpty() ? QString(M(), QLatin1Char(' ')) : texte;
}

// Mirrors LireMarques: a shared string is read from block 0 but written to each normal block, so
// the copies stay the same. An exam or simulation period is written alone.
void TGrilleTableau::EcrireMarques(int Periode, int Decalage, int Row, bool Partagee, const QString& Texte)
{
    if (Partagee && GetTypeTableau() == TypeTableau::SyntheseClasse && GetTypePeriode(Periode) == 0) {
        const int normales = GetNombrePeriodesNormales();
        for (int p = 0; p < normales; ++p)
            SetCellule(DebutBloc(p) + M() + Decalage, Row, Texte);
    } else {
        SetCellule(DebutBloc(Periode) + M() + Decalage, Row, Texte);
    }
}

bool TGrilleTableau::Marque(const QString& Marques, int Colonne) const
{
    // The bounds test makes a column beyond a short string, or a negative one, count as unmarked.
    return Colonne >= 0 && Colonne < Marques.size() && Marques.at(Colonne) == QLatin1Char('*');
}

QString TGrilleTableau::GetMarquesSousMatieres(int Periode) const
{
    return LireMarques(Periode, 3, 1, true);
}
void TGrilleTableau::SetMarquesSousMatieres(int Periode, const QString& Texte)
{
    EcrireMarques(Periode, 3, 1, true, Texte);
}
QString TGrilleTableau::GetMarquesImpressionForcee(int Periode) const
{
    return LireMarques(Periode, 5, 0, true);
}
void TGrilleTableau::SetMarquesImpressionForcee(int Periode, const QString& Texte)
{
    EcrireMarques(Periode, 5, 0, true, Texte);
}
QString TGrilleTableau::GetMarquesGrisees(int Periode) const
{
    return LireMarques(Periode, 6, 4, false);
}
void TGrilleTableau::SetMarquesGrisees(int Periode, const QString& Texte)
{
    EcrireMarques(Periode, 6, 4, false, Texte);
}
QString TGrilleTableau::GetMarquesImpressionInterdite(int Periode) const
{
    return LireMarques(Periode, 6, 5, true);
}
void TGrilleTableau::SetMarquesImpressionInterdite(int Periode, const QString& Texte)
{
    EcrireMarques(Periode, 6, 5, true, Texte);
}
QString TGrilleTableau::GetMarquesSansImport(int Periode) const
{
    return LireMarques(Periode, 6, 7, false);
}
void TGrilleTableau::SetMarquesSansImport(int Periode, const QString& Texte)
{
    EcrireMarques(Periode, 6, 7, false, Texte);
}

bool TGrilleTableau::EstSousMatiere(int Colonne, int Periode) const
{
    return Marque(GetMarquesSousMatieres(Periode), Colonne);
}

// A main subject follows its sub-subjects: it is the unmarked column directly after a marked one.
// With marks " ** ", columns 1 and 2 are sub-subjects and column 3 is their main subject. Column 0
// has nothing before it and so cannot be one.
bool TGrilleTableau::EstMatierePrincipale(int Colonne, int Periode) const
{
    if (Colonne <= 0)
        return false;
    const QString marques = GetMarquesSousMatieres(Periode);
    return !Marque(marques, Colonne) && Marque(marques, Colonne - 1);
}

// The third case beside sub-subject and main subject: unmarked, with no marked column just before
// it. With marks " ** ", this is true of column 0 and false of columns 1 to 3.
bool TGrilleTableau::EstHorsGroupe(int Colonne, int Periode) const
{
    const QString marques = GetMarquesSousMatieres(Periode);
    if (Marque(marques, Colonne))
        return false;
    return Colonne == 0 || !Marque(marques, Colonne - 1);
}

bool TGrilleTableau::ImpressionForcee(int Colonne, int Periode) const
{
    return Marque(GetMarquesImpressionForcee(Periode), Colonne);
}

bool TGrilleTableau::ImpressionInterdite(int Colonne, int Periode) const
{
    return Marque(GetMarquesImpressionInterdite(Periode), Colonne);
}

bool TGrilleTableau::ColonneSansImport(int Colonne, int Periode) const
{
    return Marque(GetMarquesSansImport(Periode), Colonne);
}

bool TGrilleTableau::ColonneGrisee(int Colonne, int Periode) const
{
    return Marque(GetMarquesGrisees(Periode), Colonne);
}

// ---- Titles -----------------------------------------------------------------

QString TGrilleTableau::LibelleMatiere(const QString& Brut, bool Long) const
{
    // "-1" and "-2" are tested before the conversion to a number, since they stand for fixed
    // titles and not for subject ids.
    if (Brut == QLatin1String("-1"))
        return QStringLiteral("Mat. Pple");
    if (Brut == QLatin1String("-2"))
        return QStringLiteral("Moy.Int");
    // Exam and simulation columns store the period's name instead of an id, so the text is its own
    // title.
    if (EstNomExamen(Brut) || EstNomSimulation(Brut))
        return Brut;
    const int id = ConvertirEnEntier(Brut);
    if (id == 0)
        return QString();
    // Long wins over the LibellesMatieres option, which chooses only between the short label and
    // the code.
    if (Long)
        return GetLibelleLongMatiere(id);
    return Options.LibellesMatieres ? GetLibelleMatiere(id) : GetCodeMatiere(id);
}

QString TGrilleTableau::GetTitreColonne(int Periode, int Colonne, bool Long)
{
    if (Colonne == M() + 2)
        return QStringLiteral("Moyenne générale");
    switch (GetTypeTableau()) {
    case TypeTableau::Professeur:
        return GetCellule(ColonneGrille(Periode, Colonne), 0);
    case TypeTableau::SyntheseClasse: {
        QString brut;
        if (EstPeriodeExamenOuSimulation(Periode)) {
            brut = GetCellule(ColonneGrille(Periode, Colonne), 0);
        } else {
            // In the year's block, columns after the subjects stand for periods. With 12 columns
            // used in period 0, column 14 gives the name of period 2. GetNombreColonnes(0, true)
            // does not come back here for a normal period 0, because ColonneVide then reads the
            // cells directly; calling GetTitreColonne there would loop without end.
            if (Periode == GetNombrePeriodes()) {
                // The year's columns after the subjects are the periods.
                const int u = GetNombreColonnes(0, true);
                if (Colonne >= u)
                    return GetNomPeriode(Colonne - u);
            }
            brut = GetCellule(ColonneGrille(0, Colonne), 0);
        }
        return LibelleMatiere(brut, Long);
    }
    case TypeTableau::Recapitulatif:
        // Only an average column of a Recapitulatif has a subject title. Another column is named
        // after the table it is linked to, and the coefficient of period 0 decides which case
        // applies.
        if (!EstCoefficientMoyenne(GetCoefficient(0, Colonne)))
            return GetNomTableauLien(Colonne, 0);
        return LibelleMatiere(GetCellule(ColonneGrille(Periode, Colonne), 0), Long);
    case TypeTableau::SyntheseExamen:
        return GetCellule(ColonneGrille(0, Colonne), 1);
    default:
        return QString();
    }
}

void TGrilleTableau::SetTitreColonne(int Periode, int Colonne, const QString& Texte)
{
    switch (GetTypeTableau()) {
    case TypeTableau::Professeur:
        SetCellule(ColonneGrille(Periode, Colonne), 0, Texte);
        break;
    case TypeTableau::SyntheseClasse: {
        const int id = GetIdMatiereParCode(Texte);
        QString valeur;
        // A known subject code wins over an exam or simulation of the same name. Text that is
        // neither is stored as "0", which LibelleMatiere shows as an empty title.
        if (id != 0)
            valeur = QString::number(id);
        else if (EstNomExamen(Texte) || EstNomSimulation(Texte))
            valeur = Texte;
        else
            valeur = QStringLiteral("0");
        if (EstPeriodeExamenOuSimulation(Periode))
            SetCellule(ColonneGrille(Periode, Colonne), 0, valeur);
        else
            EcrirePeriodesNormales(Colonne, 0, valeur, GetNombrePeriodesNormales() - 1, true);
        break;
    }
    case TypeTableau::Recapitulatif:
        // The title of a non-average column comes from its link, so a text given for one is
        // ignored. The coefficient must therefore be set to "M" before the title.
        if (EstCoefficientMoyenne(GetCoefficient(0, Colonne)))
            EcrirePeriodesNormales(Colonne, 0, QString::number(GetIdMatiereParCode(Texte)),
                GetNombrePeriodesNormales() - 1, false);
        break;
    case TypeTableau::SyntheseExamen:
        EcrirePeriodesNormales(Colonne, 0, Texte, GetNombrePeriodesNormales(), false);
        break;
    default:
        break;
    }
}

// ---- Second headers and teachers --------------------------------------------

QString TGrilleTableau::NomProfesseurComplet(int Id) const
{
    return GetNomProfesseur(Id) + TroisBlancs + GetPrenomProfesseur(Id);
}

// Looks up the teacher behind an id stored as text; id 0 gives an empty name. With Complet, a
// lookup that finds neither name clears the column's second header, so this read can change the
// document, which is why the method is not const.
QString TGrilleTableau::GetNomProfesseurColonne(
    const QString& IdTexte, bool Complet, int Periode, int Colonne)
{
    const int id = ConvertirEnEntier(IdTexte);
    if (id == 0)
        return QString();
    if (!Complet)
        return GetNomProfesseur(id);
    const QString nom = NomProfesseurComplet(id);
    // NomProfesseurComplet puts three blanks between the two names, so a result of just those
    // blanks means that both were empty.
    if (nom == TroisBlancs) {
        // The teacher has left the base: the column forgets him.
        SetSousTitreColonne(Periode, Colonne, QString());
        return QString();
    }
    return nom;
}

QString TGrilleTableau::GetSousTitreColonne(int Periode, int Colonne)
{
    switch (GetTypeTableau()) {
    case TypeTableau::Professeur:
        return GetCellule(ColonneGrille(Periode, Colonne), 1);
    case TypeTableau::SyntheseClasse: {
        const QString texte = GetCellule(ColonneGrille(PeriodePartagee(Periode), Colonne), 1);
        if (!texte.contains(SeparateurProfesseurs))
            return GetNomProfesseurColonne(texte, true, Periode, Colonne);
        QStringList noms;
        // Names in a list are asked for without Complet: one teacher who is gone is left out of
        // the text, and the stored list with the other ids is not cleared.
        for (const QString& id : ListeIds(texte)) {
            const QString nom = GetNomProfesseurColonne(id, false, Periode, Colonne);
            if (!nom.isEmpty())
                noms.append(nom);
        }
        return noms.join(QStringLiteral(", "));
    }
    case TypeTableau::Recapitulatif:
        // Average columns have no teacher, so their second header is empty whatever the cell
        // holds.
        if (EstCoefficientMoyenne(GetCoefficient(0, Colonne)))
            return QString();
        return GetCellule(ColonneGrille(0, Colonne), 1);
    default:
        return QString();
    }
}

// For a SyntheseClasse, names are turned into ids before storing, and an empty name becomes "0". A
// list must end with the separator, as ListeIds expects. GetSousTitreColonne turns the ids back
// into names.
void TGrilleTableau::SetSousTitreColonne(int Periode, int Colonne, const QString& Texte)
{
    switch (GetTypeTableau()) {
    case TypeTableau::Professeur:
        SetCellule(ColonneGrille(Periode, Colonne), 1, Texte);
        break;
    case TypeTableau::SyntheseClasse: {
        const auto idProfesseur = [](const QString& Nom) {
            return Nom.isEmpty() ? QStringLiteral("0") : QString::number(GetNumeroDossier(Nom, false));
        };
        QString valeur;
        if (Texte.contains(SeparateurProfesseurs)) {
            const QStringList noms = ListeIds(Texte);
            for (int i = 0; i < noms.size(); ++i) {
                const QString id = idProfesseur(noms.at(i));
                // "No teacher" stands only in front of the list.
                if (id == QLatin1String("0") && i > 0)
                    continue;
                valeur += id + SeparateurProfesseurs;
            }
        } else {
            valeur = idProfesseur(Texte);
        }
        if (EstPeriodeExamenOuSimulation(Periode))
            SetCellule(ColonneGrille(Periode, Colonne), 1, valeur);
        else
            EcrirePeriodesNormales(Colonne, 1, valeur, GetNombrePeriodesNormales() - 1, true);
        break;
    }
    case TypeTableau::Recapitulatif:
        SetCellule(ColonneGrille(Periode, Colonne), 1,
            EstCoefficientMoyenne(GetCoefficient(0, Colonne)) ? QString() : Texte);
        break;
    case TypeTableau::SyntheseExamen:
        EcrirePeriodesNormales(Colonne, 1, Texte, GetNombrePeriodesNormales(), false);
        break;
    default:
        break;
    }
}

// N counts from 1 and skips "0" entries: for "0/np/12/np/15/np/", N = 1 gives 12, N = 3 gives 0.
// With Compter the result is the number of teachers, here 2, and N is not used.
int TGrilleTableau::GetProfesseurColonne(int Periode, int Colonne, int N, bool Compter) const
{
    if (GetTypeTableau() != TypeTableau::SyntheseClasse)
        return 0;
    const QString texte = GetCellule(ColonneGrille(PeriodePartagee(Periode), Colonne), 1);
    QStringList ids;
    if (texte.contains(SeparateurProfesseurs)) {
        for (const QString& id : ListeIds(texte))
            if (id != QLatin1String("0") && !id.isEmpty())
                ids.append(id);
    } else if (!texte.isEmpty() && texte != QLatin1String("0")) {
        ids.append(texte);
    }
    if (Compter)
        return static_cast<int>(ids.size());
    return (N >= 1 && N <= ids.size()) ? ConvertirEnEntier(ids.at(N - 1)) : 0;
}

int TGrilleTableau::GetIdMatiereColonne(int Periode, int Colonne) const
{
    if (GetTypeTableau() != TypeTableau::SyntheseClasse)
        return -1;
    if (EstPeriodeExamenOuSimulation(Periode))
        return ConvertirEnEntier(GetCellule(ColonneGrille(Periode, Colonne), 0));
    const QString texte = GetCellule(ColonneGrille(0, Colonne), 0);
    // In a normal period a column may stand for an exam or simulation and hold its name. That is
    // not a subject, so the answer is -1 as for the other table types.
    if (EstNomExamen(texte) || EstNomSimulation(texte))
        return -1;
    return ConvertirEnEntier(texte);
}

// ---- Coefficients and marks -------------------------------------------------

QString TGrilleTableau::GetCoefficient(int Periode, int Colonne) const
{
    // Normal periods of a SyntheseExamen share the coefficient in block 0. The test against
    // GetNombrePeriodes() keeps the year's block out of this sharing, whatever its type. A decimal
    // comma is returned as a point.
    const bool partage = GetTypeTableau() == TypeTableau::SyntheseExamen && Periode < GetNombrePeriodes()
                         && GetTypePeriode(Periode) == 0;
    return RemplacerVirguleParPoint(GetCellule(ColonneGrille(partage ? 0 : Periode, Colonne), 2));
}

void TGrilleTableau::SetCoefficient(int Periode, int Colonne, const QString& Texte, bool ToutesPeriodes)
{
    const int fin = GetNombrePeriodesNormales() - 1;
    switch (GetTypeTableau()) {
    case TypeTableau::SyntheseClasse: {
        // An average column is one across the periods: becoming one, or
        // ceasing to be one, changes every period.
        const bool partout = !EstPeriodeExamenOuSimulation(Periode)
            && (EstCoefficientMoyenne(Texte) || EstCoefficientMoyenne(GetCoefficient(Periode, Colonne)));
        SetCellule(ColonneGrille(Periode, Colonne), 2, Texte);
        if (partout || ToutesPeriodes)
            EcrirePeriodesNormales(Colonne, 2, Texte, fin, true);
        break;
    }
    case TypeTableau::Recapitulatif:
        if (EstCoefficientMoyenne(Texte))
            EcrirePeriodesNormales(Colonne, 2, Texte, fin, false);
        else
            SetCellule(ColonneGrille(Periode, Colonne), 2, Texte);
        break;
    case TypeTableau::SyntheseExamen:
        EcrirePeriodesNormales(Colonne, 2, Texte, GetNombrePeriodesNormales(), false);
        break;
    default:
        SetCellule(ColonneGrille(Periode, Colonne), 2, Texte);
        break;
    }
}

QString TGrilleTableau::GetNote(int Periode, int Colonne, int Eleve) const
{
    // A negative row would otherwise reach the header and link rows just above LigneEleves.
    if (Eleve < 0)
        return QString();
    return GetCellule(ColonneGrille(Periode, Colonne), LigneEleves + Eleve);
}

QString TGrilleTableau::GetMoyenneEleve(int Periode, int Eleve) const
{
    if (Eleve < 0)
        return QString();
    // The student's average stands in the same row as the marks, at offset M() + 4 of the period's
    // block, outside the subject columns.
    return GetCellule(DebutBloc(Periode) + M() + 4, LigneEleves + Eleve);
}

// ---- Import links -----------------------------------------------------------

int TGrilleTableau::GetPeriodeSourceLien(const QString& Texte)
{
    const qsizetype barre = Texte.indexOf(QLatin1Char('/'));
    if (barre <= 0)
        return -1;
    return ConvertirEnEntier(Texte.left(barre));
}

// The second half of a period link: "2/0" gives 0. A missing slash or nothing after it, as in
// "2/", gives -1.
int TGrilleTableau::GetPeriodeCibleLien(const QString& Texte)
{
    const qsizetype barre = Texte.indexOf(QLatin1Char('/'));
    if (barre < 0 || barre == Texte.size() - 1)
        return -1;
    return ConvertirEnEntier(Texte.mid(barre + 1));
}

// Two kinds of link share rows 20 and 21. With both cells filled, row 20 is a folder id and row 21
// a table id. With row 20 alone, in a normal period of a SyntheseClasse, it is a "source/cible"
// period link and the source period's name is returned.
QString TGrilleTableau::GetNomDossierLien(int Colonne, int Periode) const
{
    const TypeTableau type = GetTypeTableau();
    // Row 20 of a Professeur table holds the column number, so it must not be read as a folder.
    if (type == TypeTableau::Professeur)
        return QString();
    const int col = ColonneGrille(PeriodeLien(Periode), Colonne);
    const QString dossier = GetCellule(col, 20);
    const QString tableau = GetCellule(col, 21);
    if (!dossier.isEmpty() && !tableau.isEmpty()) {
        const int id = ConvertirEnEntier(dossier);
        if (id == 0)
            return QString();
        if (type == TypeTableau::SyntheseExamen)
            return GetNomDossierSynthese(id);
        const QString nom = NomProfesseurComplet(id);
        return nom == TroisBlancs ? QString() : nom;
    }
    if (tableau.isEmpty() && type == TypeTableau::SyntheseClasse && GetTypePeriode(Periode) == 0) {
        const int source = GetPeriodeSourceLien(dossier);
        if (source >= 0)
            return GetNomPeriode(source);
    }
    return QString();
}

int TGrilleTableau::GetIdDossierLien(int Colonne, int Periode) const
{
    const TypeTableau type = GetTypeTableau();
    if (type == TypeTableau::Professeur)
        return 0;
    const int col = ColonneGrille(PeriodeLien(Periode), Colonne);
    const QString dossier = GetCellule(col, 20);
    const QString tableau = GetCellule(col, 21);
    if (!dossier.isEmpty() && !tableau.isEmpty())
        return ConvertirEnEntier(dossier);
    // The -1 of a text that is no period link becomes 0. A result of 0 thus means either no link
    // or a link from period 0; GetNomDossierLien tells them apart.
    if (tableau.isEmpty() && type == TypeTableau::SyntheseClasse && GetTypePeriode(Periode) == 0)
        return std::max(GetPeriodeSourceLien(dossier), 0);
    return 0;
}

QString TGrilleTableau::GetNomTableauLien(int Colonne, int Periode) const
{
    const TypeTableau type = GetTypeTableau();
    const int col = ColonneGrille(PeriodeLien(Periode), Colonne);
    const QString dossier = GetCellule(col, 20);
    const QString tableau = GetCellule(col, 21);
    if (tableau.isEmpty())
        return QString();
    // A filled row 20 means a folder link, except in a Professeur table, where it is the column
    // number and row 21 can hold only a period link.
    if (type != TypeTableau::Professeur && !dossier.isEmpty()) {
        const int id = ConvertirEnEntier(tableau);
        if (id == 0)
            return QString();
        try {
            // A Recapitulatif links to tables of its own folder, so NomDossier is looked up and
            // row 20 counts only as filled or empty.
            if (type == TypeTableau::Recapitulatif)
                return GetNomTableau(id, GetNumeroDossier(NomDossier, false), false);
            return GetNomTableau(id, ConvertirEnEntier(dossier), type == TypeTableau::SyntheseExamen);
        } catch (const std::exception&) {
            // A folder list that cannot be read names no table.
            return QString();
        }
    }
    if (GetTypePeriode(Periode) == 0 && (type == TypeTableau::Professeur || dossier.isEmpty())) {
        const int source = GetPeriodeSourceLien(tableau);
        if (source >= 0)
            return GetNomPeriode(source);
    }
    return QString();
}

int TGrilleTableau::GetIdTableauLien(int Colonne, int Periode) const
{
    const TypeTableau type = GetTypeTableau();
    const int col = ColonneGrille(PeriodeLien(Periode), Colonne);
    const QString dossier = GetCellule(col, 20);
    const QString tableau = GetCellule(col, 21);
    if (tableau.isEmpty())
        return 0;
    if (type != TypeTableau::Professeur && !dossier.isEmpty())
        return ConvertirEnEntier(tableau);
    // As in GetIdDossierLien, 0 covers both no link and a link from period 0. Exam and simulation
    // periods have no period links.
    if (GetTypePeriode(Periode) == 0 && (type == TypeTableau::Professeur || dossier.isEmpty()))
        return std::max(GetPeriodeSourceLien(tableau), 0);
    return 0;
}

// Call it before SetTableauLien, which reads row 20 to find the table's id. Brut stores the text
// unchanged, as a period link such as "2/0" needs; otherwise the name is turned into a folder id.
// An empty name removes the entry.
void TGrilleTableau::SetDossierLien(int Colonne, int Periode, const QString& Nom, bool Brut)
{
    const int col = ColonneGrille(PeriodeLien(Periode), Colonne);
    SetCellule(col, 20, QString());
    if (Nom.isEmpty())
        return;
    if (Brut)
        SetCellule(col, 20, Nom);
    else
        SetCellule(col, 20, QString::number(GetNumeroDossier(Nom, GetTypeTableau() == TypeTableau::SyntheseExamen)));
}

void TGrilleTableau::SetTableauLien(int Colonne, int Periode, const QString& Nom, bool Brut)
{
    const TypeTableau type = GetTypeTableau();
    const int col = ColonneGrille(PeriodeLien(Periode), Colonne);
    SetCellule(col, 21, QString());
    if (Nom.isEmpty())
        return;
    const QString dossier = GetCellule(col, 20);
    // The text is stored unchanged when there is no folder to search. A table name given before
    // its folder is therefore kept as a name, not as an id.
    if (type == TypeTableau::Professeur || Brut || dossier.isEmpty()) {
        SetCellule(col, 21, Nom);
        return;
    }
    // A failed search still fills the cell, with "-1". An empty row 21 would make row 20 read as a
    // period link in a SyntheseClasse.
    int id = -1;
    try {
        id = GetIdTableauParNom(Nom, ConvertirEnEntier(dossier), type == TypeTableau::SyntheseExamen);
    } catch (const std::exception&) {
        // An unreadable folder list holds no table of that name.
    }
    SetCellule(col, 21, QString::number(id));
}

// True only for a link to a table in a folder, with both names found. A period link fills one cell
// and so gives one name at most, and a Professeur column never counts.
bool TGrilleTableau::ColonneALien(int Colonne, int Periode) const
{
    return !GetNomDossierLien(Colonne, Periode).isEmpty() && !GetNomTableauLien(Colonne, Periode).isEmpty();
}

// Carries out the period links: copies the source period's averages into the linked column of the
// target period. For "1/2" in column 4, the averages of period 1 go to column 4 of period 2.
// Stored averages are copied, not computed, so they must be up to date before the call.
void TGrilleTableau::RecopierLiensPeriodes()
{
    const TypeTableau type = GetTypeTableau();
    int dernierePeriode;
    if (type == TypeTableau::Professeur)
        dernierePeriode = GetNombrePeriodesNormales() - 1;
    else if (type == TypeTableau::SyntheseClasse)
        dernierePeriode = 0;
    else
        return;
    const int np = GetNombrePeriodes();
    const int eleves = GetNombreLignesEleves();
    for (int p = 0; p <= dernierePeriode; ++p) {
        const int colonnes = GetNombreColonnes(p, true);
        // The bound is inclusive. ColonneVide does not look at rows 20 and 21 for these periods'
        // own cells, so a column that has just been linked may stand one past the used columns.
        for (int c = 0; c <= colonnes; ++c) {
            const QString dossier = type == TypeTableau::SyntheseClasse ? GetNomDossierLien(c, p) : QString();
            const QString tableau = GetNomTableauLien(c, p);
            const int cellule = ColonneGrille(PeriodeLien(p), c);
            QString lien;
            // Exactly one of the two names must be found. When both are, the link leads to another
            // folder's table and is not handled here.
            if (type == TypeTableau::SyntheseClasse && !dossier.isEmpty() && tableau.isEmpty())
                lien = GetCellule(cellule, 20);
            else if (!tableau.isEmpty() && dossier.isEmpty())
                lien = GetCellule(cellule, 21);
            else
                continue;
            const int source = GetPeriodeSourceLien(lien);
            const int cible = GetPeriodeCibleLien(lien);
            // Also stops a folder link whose teacher name is empty: its row 21 holds a plain id
            // such as "7", with no slash, and gives -1. A target equal to np, the year's block, is
            // refused too.
            if (source < 0 || source >= np || cible < 0 || cible >= np)
                continue;
            const int destination = ColonneGrille(cible, c);
            // Empty averages are copied as well, so old marks in the target column do not survive.
            for (int e = 0; e < eleves; ++e)
                SetCellule(destination, LigneEleves + e, GetMoyenneEleve(source, e));
            // Offset M() + 3 holds the period's class-wide values in the same rows 3 to 19 as a
            // subject column. Rows 0 to 2, 20 and 21 are not copied, so the target keeps its
            // title, teacher, coefficient and link.
            const int ensemble = DebutBloc(source) + M() + 3;
            for (int row = 3; row <= 19; ++row)
                SetCellule(destination, row, GetCellule(ensemble, row));
        }
    }
}

// ---- Column numbers ---------------------------------------------------------

int TGrilleTableau::GetNumeroColonne(int Colonne, int Periode) const
{
    return ConvertirEnEntier(GetCellule(ColonneGrille(Periode, Colonne), 20));
}

void TGrilleTableau::SetNumeroColonne(int Colonne, int Periode, int Numero)
{
    // Numbers start at 1. Zero means "no number" and is ignored, so the 0 that
    // NouveauNumeroColonne may return can be passed on without erasing a number.
    if (Numero > 0)
        SetCellule(ColonneGrille(Periode, Colonne), 20, QString::number(Numero));
}

bool TGrilleTableau::NumeroColonneUtilise(int Periode, int Numero, int Debut)
{
    const int fin = GetNombreColonnes(Periode, true);
    for (int c = std::max(Debut, 0); c < fin; ++c)
        if (GetNumeroColonne(c, Periode) == Numero)
            return true;
    return false;
}

// Returns the next free number but does not write it: the caller passes it to SetNumeroColonne.
// The result is 0 if the column already has one or the period is out of range.
int TGrilleTableau::NouveauNumeroColonne(int Colonne, int Periode)
{
    if (GetNumeroColonne(Colonne, Periode) != 0 || Periode < 0 || Periode >= NombreMaxPeriodes)
        return 0;
    int32_t& compteur = CompteursColonnes[static_cast<std::size_t>(Periode)];
    const int fin = GetNombreColonnes(Periode, true);
    // The counter is raised to the highest number in use and never lowered here, so the number of
    // a removed column is not given out again. With the counter at 5 and columns numbered 3 and 8,
    // the next number is 9.
    for (int c = 0; c < fin; ++c)
        compteur = std::max(compteur, GetNumeroColonne(c, Periode));
    // A file may hold the highest number already: the column stays without.
    if (compteur == std::numeric_limits<int32_t>::max())
        return 0;
    return ++compteur;
}

void TGrilleTableau::NumeroterColonnes()
{
    const TypeTableau type = GetTypeTableau();
    if (type != TypeTableau::Professeur && type != TypeTableau::Recapitulatif)
        return;
    // The last period is left as it is.
    const int fin = std::min(GetNombrePeriodes() - 1, int(NombreMaxPeriodes));
    for (int p = 0; p < fin; ++p) {
        // As NouveauNumeroColonne for each column, the used columns and the
        // highest number read once: a number does not make a column used.
        const int colonnes = GetNombreColonnes(p, true);
        int32_t& compteur = CompteursColonnes[static_cast<std::size_t>(p)];
        // The highest number must be known before the first is given, or a new number could equal
        // one further right. Columns holding none, 4, none with a counter of 0 end as 5, 4, 6.
        for (int c = 0; c < colonnes; ++c)
            compteur = std::max(compteur, GetNumeroColonne(c, p));
        for (int c = 0; c < colonnes && compteur < std::numeric_limits<int32_t>::max(); ++c)
            if (GetNumeroColonne(c, p) == 0)
                SetNumeroColonne(c, p, ++compteur);
    }
}

// ---- Used columns -----------------------------------------------------------

bool TGrilleTableau::ColonneVide(int Colonne, int Periode)
{
    const int eleves = GetNombreLignesEleves();
    if (GetTypeTableau() == TypeTableau::SyntheseClasse && GetTypePeriode(Periode) == 0) {
        const int normales = GetNombrePeriodesNormales();
        for (int p = 0; p < normales; ++p) {
            const int col = ColonneGrille(p, Colonne);
            for (int row = 0; row <= 2; ++row)
                if (!CelluleVide(col, row))
                    return false;
            for (int e = 0; e < eleves; ++e)
                if (!CelluleVide(col, LigneEleves + e))
                    return false;
        }
        return true;
    }
    if (!GetTitreColonne(Periode, Colonne, false).isEmpty()
        || !GetSousTitreColonne(Periode, Colonne).isEmpty())
        return false;
    // The coefficient of a SyntheseExamen column is left out of the test, so it does not make a
    // column used.
    if (GetTypeTableau() != TypeTableau::SyntheseExamen && !GetCoefficient(Periode, Colonne).isEmpty())
        return false;
    const int col = ColonneGrille(Periode, Colonne);
    for (int e = 0; e < eleves; ++e)
        if (!CelluleVide(col, LigneEleves + e))
            return false;
    return true;
}

// Gives an upper limit for GetNombreColonnes: the last column with a filled cell in any block, or
// -1. All blocks are searched because a column may take its title from block 0 while its own block
// is empty.
int TGrilleTableau::DerniereColonneEcrite() const
{
    const int lignes = LigneEleves + std::max(GetNombreLignesEleves(), 0);
    int haut = -1;
    for (int q = 0; q <= GetNombrePeriodes() && haut < M() - 1; ++q) {
        const int base = ColonneGrille(q, 0);
        // Each search starts right of the best column found so far, since only a higher one
        // matters, and both loops end once the last possible column, M() - 1, is reached.
        for (int row = 0; row < lignes && haut < M() - 1; ++row)
            haut = std::max(haut, DerniereColonneRemplie(row, base + haut + 1, base + M() - 1) - base);
    }
    return haut;
}

int TGrilleTableau::GetNombreColonnes(int Periode, bool AvecSousMatieres)
{
    int n = 0;
    // The count is the last used column plus one, so gaps are included: with columns 0, 1 and 4
    // used, the result is 5.
    for (int c = DerniereColonneEcrite(); c >= 0; --c) {
        if (!ColonneVide(c, Periode)) {
            n = c + 1;
            break;
        }
    }
    if (!AvecSousMatieres) {
        const QString marques = GetMarquesSousMatieres(Periode);
        int sousMatieres = 0;
        for (int c = 0; c < n; ++c)
            if (Marque(marques, c))
                ++sousMatieres;
        n -= sousMatieres;
    }
    // A year that is not detailed gets one more column per normal period, and one per exam if
    // asked. With 12 subjects, 3 normal periods and 1 exam this gives 16; GetTitreColonne names
    // columns 12 to 15 after periods 0 to 3.
    if (Periode == GetNombrePeriodes() && GetTypeTableau() == TypeTableau::SyntheseClasse && !AnneeDetaillee) {
        n += GetNombrePeriodesNormales();
        if (ExamensDansAnnee)
            n += GetNombrePeriodesExamen();
    }
    return n;
}

// ---- Periods ----------------------------------------------------------------

QString TGrilleTableau::GetNomPeriode(int Periode) const
{
    return GetCellule(DebutBloc(Periode) + M() + 6, 11);
}
void TGrilleTableau::SetNomPeriode(const QString& Texte, int Periode)
{
    SetCellule(DebutBloc(Periode) + M() + 6, 11, Texte);
}
QString TGrilleTableau::GetTextePeriode(int Periode) const
{
    return GetCellule(DebutBloc(Periode) + M() + 6, 9);
}
void TGrilleTableau::SetTextePeriode(int Periode, const QString& Texte)
{
    SetCellule(DebutBloc(Periode) + M() + 6, 9, Texte);
}

bool TGrilleTableau::EstNomExamen(const QString& Nom) const
{
    const int np = GetNombrePeriodes();
    // Exam periods come after the normal ones, so the search starts there. Names are compared
    // without regard to accents.
    for (int p = GetNombrePeriodesNormales(); p <= np; ++p)
        if (GetTypePeriode(p) == 1 && ComparerSansAccents(GetNomPeriode(p), Nom) == 0)
            return true;
    return false;
}

bool TGrilleTableau::EstNomSimulation(const QString& Nom) const
{
    const int np = GetNombrePeriodes();
    // Simulations follow the exams, hence the later start.
    for (int p = GetNombrePeriodesNormales() + GetNombrePeriodesExamen(); p <= np; ++p)
        if (GetTypePeriode(p) == 2 && ComparerSansAccents(GetNomPeriode(p), Nom) == 0)
            return true;
    return false;
}

// Returns the period's index, or -1. Unlike EstNomExamen, it stops before the year's block.
int TGrilleTableau::ChercherPeriodeExamen(const QString& Nom) const
{
    const int np = GetNombrePeriodes();
    for (int p = GetNombrePeriodesNormales(); p < np; ++p)
        if (GetTypePeriode(p) == 1 && EstEgalSansAccents(GetNomPeriode(p), Nom))
            return p;
    return -1;
}

// The cell holds "1" or "2" for a locked period. "2" is the stricter state that
// PeriodeVerrouilleeSaisie asks for, so a period locked there is locked here too.
bool TGrilleTableau::PeriodeVerrouillee(int Periode) const
{
    const QString verrou = GetCellule(DebutBloc(Periode) + M() + 5, 6);
    return verrou == QLatin1String("1") || verrou == QLatin1String("2");
}

bool TGrilleTableau::PeriodeVerrouilleeSaisie(int Periode) const
{
    return GetCellule(DebutBloc(Periode) + M() + 5, 6) == QLatin1String("2");
}

// The cell has the form "mode/text", and the mode is its first digit: "2/14" gives 2. An empty
// cell, or one not starting with a digit, gives 0.
int TGrilleTableau::GetModeAbsences(int Periode) const
{
    const QString texte = GetCellule(DebutBloc(Periode) + M() + 6, 2);
    return (!texte.isEmpty() && texte.at(0).isDigit()) ? texte.at(0).digitValue() : 0;
}

QString TGrilleTableau::GetAbsencesPeriode(int Periode) const
{
    const QString texte = GetCellule(DebutBloc(Periode) + M() + 6, 2);
    const qsizetype barre = texte.indexOf(QLatin1Char('/'));
    // Everything after the first slash is returned, so a text may contain slashes itself: "2/3/5"
    // gives "3/5".
    return barre < 0 ? QString() : texte.mid(barre + 1);
}

void TGrilleTableau::SetAbsencesPeriode(int Periode, const QString& Texte)
{
    // The mode is read back and put in front so that a new text does not lose it. Writing "14"
    // over "2/9" gives "2/14", and over an empty cell "0/14".
    SetCellule(DebutBloc(Periode) + M() + 6, 2,
        QString::number(GetModeAbsences(Periode)) + QLatin1Char('/') + Texte);
}

// ---- Student rows -----------------------------------------------------------

int TGrilleTableau::GetIdEleve(int Eleve) const
{
    // Grid column 0 holds the student ids once for all periods.
    return ConvertirEnEntier(GetCellule(0, LigneEleves + Eleve));
}

void TGrilleTableau::SetIdEleve(int Eleve, int Id)
{
    SetCellule(0, LigneEleves + Eleve, QString::number(Id));
}

// Returns the first row with this id, or -1. The row counts from 0 after LigneEleves, as GetNote
// and GetMoyenneEleve expect.
int TGrilleTableau::ChercherLigneEleve(int Id) const
{
    const int eleves = GetNombreLignesEleves();
    for (int e = 0; e < eleves; ++e)
        if (GetIdEleve(e) == Id)
            return e;
    return -1;
}

bool TGrilleTableau::EleveDansTableau(int Id) const
{
    return ChercherLigneEleve(Id) >= 0;
}

bool TGrilleTableau::ContientElevesSupprimes() const
{
    const int eleves = GetNombreLignesEleves();
    // A removed student's row stays in the grid with "-1" as its id, so the rows below keep their
    // positions.
    for (int e = 0; e < eleves; ++e)
        if (GetCellule(0, LigneEleves + e) == QLatin1String("-1"))
            return true;
    return false;
}

void TGrilleTableau::SetModeTri(int Mode)
{
    // No period offset is added: the sort mode is one for the document.
    SetCellule(M() + 5, 7, QString::number(Mode));
}

// Student rows come right after the three header rows in the file, while the grid puts rows 3 to
// 21 before them. With 30 students, file row 3 becomes row 22, file row 32 becomes 51, file row 33
// becomes 3 and file row 51 becomes 21.
int TGrilleTableau::LigneFichierVersLigne(int LigneFichier, int NombreLignesEleves)
{
    if (LigneFichier < 3)
        return LigneFichier;
    if (LigneFichier < NombreLignesEleves + 3)
        return LigneFichier + 19;
    return LigneFichier - NombreLignesEleves;
}

} // namespace qv
