#include "tables/examenssimulations.h"

#include "base/fichieroptions.h"
#include "base/outils.h"
#include "tables/grilletableau.h"
#include "tables/marquescolonnes.h"
#include "tables/procedurestableaux.h"

#include <algorithm>
#include <vector>

namespace qv {

namespace {

using disposition::M;

constexpr int kLigneDossierLien = 20;
constexpr int kLigneTableauLien = 21;

using disposition::LignesDocument;

// A period link holds two numbers around a slash; import links, column
// numbers and ids never hold a slash.
bool EstLienPeriode(const QString& Texte)
{
    return Texte.contains(QLatin1Char('/')) && TGrilleTableau::GetPeriodeSourceLien(Texte) >= 0
           && TGrilleTableau::GetPeriodeCibleLien(Texte) >= 0;
}

// In a class synthesis a column is one subject across the normal periods;
// elsewhere column k of another period is another assignment, whose weight
// an exam column must not change when it holds one.
void EcrireCoefficientPeriodesNormales(TGrilleTableau& T, int Periode, int Colonne, const QString& Coefficient)
{
    const bool partage = T.GetTypeTableau() == TypeTableau::SyntheseClasse;
    for (int p = 0; p < T.GetNombrePeriodesNormales(); ++p)
        if (p == Periode || partage || Colonne >= T.GetNombreColonnes(p, true))
            T.SetCoefficient(p, Colonne, Coefficient, false);
    if (T.GetTypePeriode(Periode) != 0)
        T.SetCoefficient(Periode, Colonne, Coefficient, false);
}

// The values a column took from the removed period go with its link: in
// every normal period for a synthesis subject or in that exam or
// simulation period, else in its own period only.
void EffacerColonneLiee(TGrilleTableau& T, int Colonne, int Periode)
{
    const int type = T.GetTypePeriode(Periode);
    if (type == 1 || type == 2 || T.GetTypeTableau() == TypeTableau::SyntheseClasse) {
        EffacerNotesColonne(T, Colonne, Periode);
        return;
    }
    const int col = TGrilleTableau::ColonneGrille(Periode, Colonne);
    for (int row = 3; row <= 19; ++row)
        T.SetCellule(col, row, QString());
    for (int e = 0; e < T.GetNombreLignesEleves(); ++e)
        T.SetCellule(col, TGrilleTableau::LigneEleves + e, QString());
}

// Links of the copy, numbered as before the removal of period Supprimee:
// those to it are dropped with their values, those to later periods (and
// the own period of a column that moved down) lose one.
void RenumeroterLiens(TGrilleTableau& Copie, int Supprimee)
{
    const bool professeur = Copie.GetTypeTableau() == TypeTableau::Professeur;
    for (int d = 0; d < Copie.GetNombrePeriodes(); ++d) {
        for (int c = 0; c < M(); ++c) {
            const int col = TGrilleTableau::ColonneGrille(d, c);
            for (const int row : {kLigneDossierLien, kLigneTableauLien}) {
                const QString lien = Copie.GetCellule(col, row);
                if (!EstLienPeriode(lien))
                    continue;
                const int source = TGrilleTableau::GetPeriodeSourceLien(lien);
                const int cible = TGrilleTableau::GetPeriodeCibleLien(lien);
                if (source == Supprimee) {
                    Copie.SetCellule(col, row, QString());
                    // A teacher table keeps its column number in the
                    // folder-link row.
                    const int autre = row == kLigneDossierLien ? kLigneTableauLien : kLigneDossierLien;
                    if (!(professeur && autre == kLigneDossierLien))
                        Copie.SetCellule(col, autre, QString());
                    EffacerColonneLiee(Copie, c, d);
                    continue;
                }
                const QString nouveau = TexteLienPeriode(source > Supprimee ? source - 1 : source,
                                                         cible > Supprimee ? cible - 1 : cible);
                if (nouveau != lien)
                    Copie.SetCellule(col, row, nouveau);
            }
        }
    }
}

template <class Tableau>
void DecalerPeriodes(Tableau& Destination, const Tableau& Source, int Periode)
{
    using Valeur = typename Tableau::value_type;
    for (size_t d = static_cast<size_t>(Periode); d + 1 < Destination.size(); ++d)
        Destination[d] = Source[d + 1];
    Destination.back() = Valeur{};
}

} // namespace

ChoixPeriodesDevoir ChoisirPeriodesDevoir(const TGrilleTableau& Tableau, bool ModeExamen)
{
    ChoixPeriodesDevoir choix;
    const int n = Tableau.GetNombrePeriodesNormales();
    const int e = Tableau.GetNombrePeriodesExamen();
    int debut = n;
    int nombre = e;
    if (ModeExamen) {
        choix.Info = QStringLiteral("Sélectionnez l'examen que vous voulez ajouter :");
        choix.Titre = QStringLiteral("Ajouter un \"examen\"");
    } else {
        debut = n + e;
        nombre = Tableau.GetNombreSimulations();
        choix.Info = QStringLiteral("Sélectionnez la simulation que vous voulez ajouter :");
        choix.Titre = QStringLiteral("Ajouter une \"simulation\"");
    }
    for (int p = debut; p < debut + nombre; ++p)
        choix.Periodes << Tableau.GetNomPeriode(p);
    return choix;
}

int PeriodeExamen(const TGrilleTableau& Tableau, int NumExamen)
{
    if (NumExamen < 0 || NumExamen >= Tableau.GetNombrePeriodesExamen())
        return -1;
    return Tableau.GetNombrePeriodesNormales() + NumExamen;
}

int PeriodeSimulation(const TGrilleTableau& Tableau, int NumSimulation)
{
    if (NumSimulation < 0 || NumSimulation >= Tableau.GetNombreSimulations())
        return -1;
    return Tableau.GetNombrePeriodesNormales() + Tableau.GetNombrePeriodesExamen() + NumSimulation;
}

QString TexteLienPeriode(int Source, int Cible)
{
    return QString::number(Source) + QLatin1Char('/') + QString::number(Cible);
}

QString DecalerSourceSimulation(const QString& Texte, int Depuis, int Pas)
{
    const qsizetype barre = Texte.indexOf(QLatin1Char('/'));
    if (barre < 0)
        return Texte;
    const std::optional<int> source = LireEntierTexte(Texte.mid(barre + 1));
    if (!source || *source < Depuis)
        return Texte;
    return Texte.left(barre + 1) + QString::number(*source + Pas);
}

QString RefusDevoir(const TGrilleTableau& Tableau, int Colonne, int Periode)
{
    if (Tableau.EstMatierePrincipale(Colonne, Periode))
        return QStringLiteral("Action impossible : un devoir ne peut pas être inséré sur une matière principale. ");
    if (!Tableau.GetNomDossierLien(Colonne, Periode).isEmpty() || !Tableau.GetNomTableauLien(Colonne, Periode).isEmpty())
        return QStringLiteral("Action impossible : un devoir ne peut pas être inséré sur une colonne qui possède un "
                              "lien d'importation. ");
    return QString();
}

QString RefusDevoirSimulation(const TGrilleTableau& Tableau)
{
    if (Tableau.GetTypeTableau() != TypeTableau::Professeur)
        return QString();
    return QStringLiteral("Action impossible : une simulation ne peut pas être ajoutée dans un tableau de "
                          "professeur. ");
}

void EcrireCoefficientDevoir(TGrilleTableau& Tableau, int Periode, int Colonne, bool Examen)
{
    EcrireCoefficientPeriodesNormales(Tableau, Periode, Colonne, Examen ? QStringLiteral("1") : QStringLiteral("0"));
}

void LierColonneExamen(TGrilleTableau& Tableau, int Periode, int Colonne, int PeriodeLiee)
{
    if (Tableau.GetTypeTableau() == TypeTableau::SyntheseClasse)
        Tableau.SetDossierLien(Colonne, Periode, QString(), true);
    Tableau.SetTableauLien(Colonne, Periode, TexteLienPeriode(PeriodeLiee, Periode), true);
}

void LierColonneSimulation(TGrilleTableau& Tableau, int Periode, int Colonne, int PeriodeLiee)
{
    Tableau.SetMarquesImpressionInterdite(Periode,
                                          MarquerColonne(Tableau.GetMarquesImpressionInterdite(Periode), Colonne, true));
    Tableau.SetDossierLien(Colonne, Periode, TexteLienPeriode(PeriodeLiee, Periode), true);
    Tableau.SetTableauLien(Colonne, Periode, QString(), true);
}

bool SupprimerPeriodeDocument(TGrilleTableau& Tableau, TGrilleTableau& Copie, int Periode)
{
    const int np = Tableau.GetNombrePeriodes();
    const int type = Tableau.GetTypePeriode(Periode);
    // Block 0 also holds the table's own header cells: it never moves.
    if (Periode < 1 || Periode >= np || (type != 1 && type != 2))
        return false;
    Copie.Reinitialiser();
    Copie.Copier(Tableau);
    // Period 1's model cell is the simulation count: the document refuses,
    // with its message, to make a simulation of it.
    if (!TGrilleTableau::SimulationPossible(Periode) && Periode + 1 < np && Tableau.GetTypePeriode(Periode + 1) == 2
        && !Copie.SetTypePeriode(Periode, 2))
        return false;
    Copie.SetNombrePeriodes(np - 1);

    // Every later block, the year's included, moves down one place with
    // its two header columns.
    const int lignes = LignesDocument(Tableau);
    const int m = M();
    for (int d = Periode; d <= np; ++d) {
        for (int c = 2; c <= m + 6; ++c) {
            const int destination = TGrilleTableau::DebutBloc(d) + c;
            const int source = TGrilleTableau::DebutBloc(d + 1) + c;
            for (int r = 0; r < lignes; ++r)
                Copie.SetCellule(destination, r, d < np ? Tableau.GetCellule(source, r) : QString());
        }
    }
    // The settings kept per period outside the cells follow their block.
    DecalerPeriodes(Copie.NeutraliserNotes, Tableau.NeutraliserNotes, Periode);
    DecalerPeriodes(Copie.CompteursColonnes, Tableau.CompteursColonnes, Periode);
    DecalerPeriodes(Copie.AbsencesPeriodes, Tableau.AbsencesPeriodes, Periode);

    if (type == 1)
        Copie.SetNombrePeriodesExamen(Tableau.GetNombrePeriodesExamen() - 1);
    else
        Copie.SetNombreSimulations(Tableau.GetNombreSimulations() - 1);
    if (type != 2)
        Copie.SetNombreSimulations(Tableau.GetNombreSimulations());
    RenumeroterLiens(Copie, Periode);
    // The simulations that moved down still name their source period as
    // before: a later one is now one place lower.
    for (int d = Periode; d < np - 1; ++d) {
        if (Copie.GetTypePeriode(d) != 2)
            continue;
        const int col = TGrilleTableau::DebutBloc(d) + m + 6;
        Copie.SetCellule(col, 10, DecalerSourceSimulation(Copie.GetCellule(col, 10), Periode + 1, -1));
    }
    Tableau.Copier(Copie);
    return true;
}

} // namespace qv
