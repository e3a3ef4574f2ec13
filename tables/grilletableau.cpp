/*
 * Settings of a grade table are kept as text in fixed cells of the string matrix, and the
 * accessors here turn them into integers, decimals, dates, switches and "first/second" pairs and
 * back. Setters format a value and write its cell; getters parse the cell on every call, so
 * nothing is cached. Many positions are computed from M(), so both sides of an accessor must use
 * the same column expression and the same option value. Construction writes the reset values, and
 * a full reset empties the matrix before doing so. Some accessors build on others: the rounding
 * step is written with the stored number of decimals, and period limits come from the stored
 * counts.
 */
#include "tables/grilletableau.h"

#include "base/fichieroptions.h"
#include "base/outils.h"
#include "platform/boitemessage.h"
#include "platform/decimal.h"
#include "platform/horloge.h"

#include <cmath>

namespace qv {

namespace {

const QString FormatDate = QStringLiteral("dd/MM/yyyy");

// LirePaire returns these when a pair has no slash or the wanted half is 0, so changing one also
// changes how existing "0/0" cells read.
constexpr int HauteurParDefautPosition = 16;
constexpr int HauteurParDefautEvolution = 16;
constexpr int HauteurParDefautNiveaux = 12;

// A cell that is no integer counts as this, so that any value rewrites it.
constexpr int EntierInvalide = -255;

// ConvertirEnEntier gives 0 for a text that is no integer too: this tells a
// real zero (leading blanks, a sign, zeros) from it.
bool EstZero(const QString& Texte)
{
    // One index runs through three stages: leading blanks, at most one sign, then nothing but
    // zeros. "  -00" passes; "0 " and "0.0" fail on the character after the first zero.
    qsizetype i = 0;
    while (i < Texte.size() && Texte.at(i) == QLatin1Char(' '))
        ++i;
    if (i < Texte.size() && (Texte.at(i) == QLatin1Char('+') || Texte.at(i) == QLatin1Char('-')))
        ++i;
    // An empty text, blanks alone or a lone sign holds no digit, so it is no zero.
    if (i == Texte.size())
        return false;
    for (; i < Texte.size(); ++i)
        if (Texte.at(i) != QLatin1Char('0'))
            return false;
    return true;
}

} // namespace

TGrilleTableau::TGrilleTableau(QObject*)
{
    // The setters called here read and write cells, which works because the base matrix is built
    // before this body runs.
    InitialiserParametres();
}

TGrilleTableau::~TGrilleTableau() = default;

int TGrilleTableau::M()
{
    // Read afresh on each call: if the option changes while a document is filled, the accessors
    // look in other columns than those already written.
    return Options.NombreMaxColonnes;
}

int TGrilleTableau::DebutBloc(int Periode)
{
    // With M = 20 the blocks start at columns 0, 25, 50. Offsets M+5 and M+6 from a block's start
    // are therefore the first two columns of the next block, where several header cells below
    // live.
    return Periode * (M() + 5);
}

int TGrilleTableau::LireEntier(int Col, int Row) const
{
    return ConvertirEnEntier(GetCellule(Col, Row));
}

void TGrilleTableau::SetCelluleEntier(int Col, int Row, int Valeur)
{
    // Works on the stored text so that equal values leave the cell untouched: "00" stays as it is
    // when 0 is set, and an empty cell stays empty. "abc" first converts to 0, fails EstZero and
    // becomes -255, so setting 0 does replace it with "0".
    const QString texte = GetCellule(Col, Row);
    int actuel = texte.isEmpty() ? 0 : ConvertirEnEntier(texte);
    if (actuel == 0 && !texte.isEmpty() && !EstZero(texte))
        actuel = EntierInvalide;
    if (actuel != Valeur)
        SetCellule(Col, Row, QString::number(Valeur));
}

// ---- Version ----------------------------------------------------------------

void TGrilleTableau::SetVersion(int Version)
{
    SetCelluleEntier(0, 0, Version);
}

int TGrilleTableau::GetVersion() const
{
    const QString texte = GetCellule(0, 0);
    // The exact texts are compared before the conversion, which would give 0 for them since they
    // are no integers.
    if (texte == QLatin1String("Quarvelo 22.0"))
        return 1202;
    if (texte == QLatin1String("Quarvelo 21.1"))
        return 1002;
    if (texte == QLatin1String("Quarvelo 5.20"))
        return 1000;
    if (texte.contains(QLatin1Char('N')))
        return 0;
    return ConvertirEnEntier(texte);
}

// ---- Plain integers ---------------------------------------------------------

void TGrilleTableau::SetLargeurFichier(int Valeur)
{
    SetCelluleEntier(0, 1, Valeur);
}
int TGrilleTableau::GetLargeurFichier() const
{
    return LireEntier(0, 1);
}
void TGrilleTableau::SetNombreLignesEleves(int Valeur)
{
    SetCelluleEntier(1, 1, Valeur);
}
int TGrilleTableau::GetNombreLignesEleves() const
{
    return LireEntier(1, 1);
}
void TGrilleTableau::SetNombrePeriodes(int Valeur)
{
    SetCelluleEntier(0, 2, Valeur);
}
int TGrilleTableau::GetNombrePeriodes() const
{
    return LireEntier(0, 2);
}
void TGrilleTableau::SetTypeTableau(TypeTableau Valeur)
{
    SetCelluleEntier(1, 2, NumeroTypeTableau(Valeur));
}
TypeTableau TGrilleTableau::GetTypeTableau() const
{
    return TypeTableauDepuisNombre(LireEntier(1, 2)).value_or(TypeTableau::NonDefini);
}
void TGrilleTableau::SetPeriodeCourante(int Valeur)
{
    SetCelluleEntier(0, 3, Valeur);
}
void TGrilleTableau::SetNombreEleves(int Valeur)
{
    SetCelluleEntier(1, 3, Valeur);
}
int TGrilleTableau::GetNombreEleves() const
{
    return LireEntier(1, 3);
}
void TGrilleTableau::SetNombreDecimales(int Valeur)
{
    SetCelluleEntier(1, 5, Valeur);
}
int TGrilleTableau::GetNombreDecimales() const
{
    return LireEntier(1, 5);
}
void TGrilleTableau::SetNombrePeriodesExamen(int Valeur)
{
    SetCelluleEntier(1, 6, Valeur);
}
int TGrilleTableau::GetNombrePeriodesExamen() const
{
    return LireEntier(1, 6);
}
void TGrilleTableau::SetNombreSimulations(int Valeur)
{
    // This is also period 1's model/source cell: with M = 20, DebutBloc(1) + M + 6 = 25 + 26 = 51
    // = 2 * 20 + 11. Hence the refusal of a simulation in period 1.
    SetCelluleEntier(2 * M() + 11, 10, Valeur);
}
int TGrilleTableau::GetNombreSimulations() const
{
    return LireEntier(2 * M() + 11, 10);
}
void TGrilleTableau::SetIdClasse(int Valeur)
{
    SetCelluleEntier(M() + 4, 1, Valeur);
}
int TGrilleTableau::GetIdClasse() const
{
    return LireEntier(M() + 4, 1);
}
void TGrilleTableau::SetIdRegroupement(int Valeur)
{
    SetCelluleEntier(M() + 5, 1, Valeur);
}
int TGrilleTableau::GetIdRegroupement() const
{
    return LireEntier(M() + 5, 1);
}

bool TGrilleTableau::EnteteNonNumerique() const
{
    const auto illisible = [this](int Col, int Row) {
        const QString texte = GetCellule(Col, Row);
        return !texte.isEmpty() && !LireEntierTexte(texte);
    };
    // The student rows, the periods, the kind, the current period, the
    // exam and simulation counts, the class and grouping ids and the
    // report-card period.
    const int entetes[][2] = {{1, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 6}, {2 * M() + 11, 10},
                              {M() + 4, 1}, {M() + 5, 1}, {M() + 6, 6}};
    for (const auto& cellule : entetes)
        if (illisible(cellule[0], cellule[1]))
            return true;
    // Each period's type.
    const int periodes = GetNombrePeriodes();
    // The period count's own cell was checked above, so the bound does not come from an unreadable
    // text taken as 0. The year block is not visited.
    for (int p = 0; p < periodes; ++p)
        if (illisible(DebutBloc(p) + M() + 5, 4))
            return true;
    return false;
}

int TGrilleTableau::GetPeriodeCourante() const
{
    // The year block's own index is a valid current period.
    const int periode = LireEntier(0, 3);
    // With 3 periods, 3 is kept because it designates the year, while 4 falls back to 0.
    return periode > GetNombrePeriodes() ? 0 : periode;
}

int TGrilleTableau::GetNombrePeriodesNormales() const
{
    // Example: 5 periods with 1 exam and 1 simulation leave 3. GetSourceSimulation uses this as
    // the exclusive upper limit of a source period.
    return GetNombrePeriodes() - GetNombrePeriodesExamen() - GetNombreSimulations();
}

// ---- Rounding step ----------------------------------------------------------

void TGrilleTableau::SetPasArrondi(double Pas)
{
    // The addend keeps a step that is a whole multiple of itself from
    // rounding down through binary error.
    double valeur = Pas;
    // A step of 0 or less skips the division and is written as given. For 0.1 the quotient is
    // 1.0001, rounded to 1, which gives 0.1 back.
    if (Pas > 0)
        valeur = std::nearbyint((Pas + 0.00001) / Pas) * Pas;
    SetCellule(0, 5, FormaterDecimal(valeur, GetNombreDecimales(), 6));
}

double TGrilleTableau::GetPasArrondi() const
{
    return ConvertirEnReel(GetCellule(0, 5));
}

// ---- Texts and switches -----------------------------------------------------

void TGrilleTableau::SetResponsable(const QString& Texte)
{
    SetCellule(M() + 3, 0, Texte);
}
QString TGrilleTableau::GetResponsable() const
{
    return GetCellule(M() + 3, 0);
}

void TGrilleTableau::SetTitresFiges(bool Valeur)
{
    // Any text other than "x" reads as false, so setting false writes only when the cell holds
    // exactly "x".
    if (Valeur != GetTitresFiges())
        SetCellule(M() + 6, 0, Valeur ? QStringLiteral("x") : QString());
}

bool TGrilleTableau::GetTitresFiges() const
{
    return GetCellule(M() + 6, 0) == QLatin1String("x");
}

void TGrilleTableau::SetPeriodeBulletin(int Valeur)
{
    // Written directly, not through SetCelluleEntier, which would leave an empty cell empty for 0.
    // Here empty means that no choice was made, so period 0 has to be stored as an explicit "0".
    SetCellule(M() + 6, 6, QString::number(Valeur));
}

int TGrilleTableau::GetPeriodeBulletin() const
{
    const QString texte = GetCellule(M() + 6, 6);
    int periode;
    // The option counts periods from 1 and uses 0 for no default, hence the subtraction; the cell
    // counts from 0.
    if (!texte.isEmpty())
        periode = ConvertirEnEntier(texte);
    else if (Options.PeriodeBulletinParDefaut != 0)
        periode = Options.PeriodeBulletinParDefaut - 1;
    else
        periode = GetPeriodeCourante();
    // The cap excludes the year block, which the current period may designate: with 3 periods, a
    // current period of 3 gives 2.
    return std::min(periode, GetNombrePeriodes() - 1);
}

// ---- Chart heights ----------------------------------------------------------

int TGrilleTableau::LirePaire(int Col, int Row, bool Second, int Defaut) const
{
    // For "18/0" and a default of 16, the first half reads 18 and the second 16. A text without a
    // slash gives the default for both halves.
    const QString texte = GetCellule(Col, Row);
    const qsizetype barre = texte.indexOf(QLatin1Char('/'));
    if (barre < 0)
        return Defaut;
    const int valeur = ConvertirEnEntier(Second ? texte.mid(barre + 1) : texte.left(barre));
    // A stored 0 (what a reset leaves) stands for the chart's default.
    return valeur == 0 ? Defaut : valeur;
}

void TGrilleTableau::EcrirePaire(int Col, int Row, bool Second, int Valeur, int Defaut)
{
    // The half that is not being set is read through its default, so a stored 0 turns into a real
    // number: setting the first height to 20 in "0/0" with default 16 stores "20/16".
    const int autre = LirePaire(Col, Row, !Second, Defaut);
    const int premier = Second ? autre : Valeur;
    const int second = Second ? Valeur : autre;
    SetCellule(Col, Row, QString::number(premier) + QLatin1Char('/') + QString::number(second));
}

void TGrilleTableau::SetHauteurGraphPosition(int Valeur)
{
    EcrirePaire(M() + 4, 2, false, Valeur, HauteurParDefautPosition);
}
int TGrilleTableau::GetHauteurGraphPosition() const
{
    return LirePaire(M() + 4, 2, false, HauteurParDefautPosition);
}
void TGrilleTableau::SetHauteurGraphPosition2(int Valeur)
{
    EcrirePaire(M() + 4, 2, true, Valeur, HauteurParDefautPosition);
}
int TGrilleTableau::GetHauteurGraphPosition2() const
{
    return LirePaire(M() + 4, 2, true, HauteurParDefautPosition);
}
void TGrilleTableau::SetHauteurGraphEvolution(int Valeur)
{
    EcrirePaire(M() + 5, 2, false, Valeur, HauteurParDefautEvolution);
}
int TGrilleTableau::GetHauteurGraphEvolution() const
{
    return LirePaire(M() + 5, 2, false, HauteurParDefautEvolution);
}
void TGrilleTableau::SetHauteurGraphEvolution2(int Valeur)
{
    EcrirePaire(M() + 5, 2, true, Valeur, HauteurParDefautEvolution);
}
int TGrilleTableau::GetHauteurGraphEvolution2() const
{
    return LirePaire(M() + 5, 2, true, HauteurParDefautEvolution);
}
void TGrilleTableau::SetHauteurGraphNiveaux(int Valeur)
{
    EcrirePaire(M() + 5, 3, false, Valeur, HauteurParDefautNiveaux);
}
int TGrilleTableau::GetHauteurGraphNiveaux() const
{
    return LirePaire(M() + 5, 3, false, HauteurParDefautNiveaux);
}
void TGrilleTableau::SetHauteurGraphNiveaux2(int Valeur)
{
    EcrirePaire(M() + 5, 3, true, Valeur, HauteurParDefautNiveaux);
}
int TGrilleTableau::GetHauteurGraphNiveaux2() const
{
    return LirePaire(M() + 5, 3, true, HauteurParDefautNiveaux);
}

// ---- Dates ------------------------------------------------------------------

void TGrilleTableau::EcrireDate(int Col, int Row, const QDate& Date)
{
    // Qt gives an empty string for an invalid date, which LireDate then reads as today.
    SetCellule(Col, Row, Date.toString(FormatDate));
}

QDate TGrilleTableau::LireDate(int Col, int Row) const
{
    const QString texte = GetCellule(Col, Row).trimmed();
    // The written format is tried first, then the one accepting a single-digit day or month, as in
    // 5/3/2024. The fallback to today is not stored, so an unreadable cell follows the calendar
    // from one day to the next.
    QDate date = QDate::fromString(texte, FormatDate);
    if (!date.isValid())
        date = QDate::fromString(texte, QStringLiteral("d/M/yyyy"));
    return date.isValid() ? date : Aujourdhui();
}

void TGrilleTableau::SetDateDebut(const QDate& Date)
{
    EcrireDate(M() + 4, 20, Date);
}
QDate TGrilleTableau::GetDateDebut() const
{
    return LireDate(M() + 4, 20);
}
void TGrilleTableau::SetDateFin(const QDate& Date)
{
    EcrireDate(M() + 4, 21, Date);
}
QDate TGrilleTableau::GetDateFin() const
{
    return LireDate(M() + 4, 21);
}

// ---- Periods ----------------------------------------------------------------

bool TGrilleTableau::SetTypePeriode(int Periode, int Type)
{
    // Periods count from 0, so period 1 is the second one, as the message says. The check precedes
    // the write, so a refusal leaves the former type in place.
    if (Type == 2 && !SimulationPossible(Periode)) {
        AfficherMessage(TypeMessage::Avertissement,
            QStringLiteral("Action impossible : une simulation ne peut pas être la deuxième période "
                           "du tableau. "));
        return false;
    }
    // Row 4 of the next block's first column: for period 0 and M = 20, column 25.
    // EnteteNonNumerique and GetTypePeriode use the same expression and must change with it.
    SetCellule(DebutBloc(Periode) + M() + 5, 4, QString::number(Type));
    return true;
}

int TGrilleTableau::GetTypePeriode(int Periode, bool Brut) const
{
    const int type = LireEntier(DebutBloc(Periode) + M() + 5, 4);
    // Callers that only ask whether a period is an exam can test for 1; those that must tell 3
    // apart pass Brut.
    return (!Brut && type == 3) ? 1 : type;
}

int TGrilleTableau::GetModeleSimulation(int Periode) const
{
    // Tested before the cell is read, because for period 1 it holds the number of simulations and
    // not a model.
    if (!SimulationPossible(Periode))
        return -1;
    const QString texte = GetCellule(DebutBloc(Periode) + M() + 6, 10);
    const qsizetype barre = texte.indexOf(QLatin1Char('/'));
    // Covers both a missing slash and a slash with nothing before it; "2/0" goes on and gives
    // model 2.
    if (barre <= 0)
        return -1;
    return ConvertirEnEntier(texte.left(barre));
}

int TGrilleTableau::GetSourceSimulation(int Periode) const
{
    // The year block's index serves as the answer whenever no usable source is found.
    const int annee = GetNombrePeriodes();
    if (!SimulationPossible(Periode))
        return annee;
    const QString texte = GetCellule(DebutBloc(Periode) + M() + 6, 10);
    const qsizetype barre = texte.indexOf(QLatin1Char('/'));
    // Without a slash the source is taken as 0, the first period, which the next test still
    // checks.
    const int source = barre < 0 ? 0 : ConvertirEnEntier(texte.mid(barre + 1));
    // A source must be a normal period. With 5 periods of which 3 are normal, "2/1" gives 1, while
    // "2/4" gives 5, the year.
    return (source >= 0 && source < GetNombrePeriodesNormales()) ? source : annee;
}

// ---- Reset ------------------------------------------------------------------

void TGrilleTableau::InitialiserParametres()
{
    // Resets the fields and the header cells named below, nothing else in the matrix: marks,
    // titles and period types stay unless Vider ran first.
    Chemin.clear();
    NomDossier.clear();
    NomTableau.clear();
    OptionArrondi = 3;
    AnneeDetaillee = false;
    GriserLignes = true;
    AfficherRangs = true;
    ExamensDansAnnee = false;
    CouleurExamens = Couleur(0xD7FFFF);
    OctetsReserves = { 0, 255, 255, 255 };
    TextesBulletin.fill(QString());
    OptionsImpression.fill(false);
    LargeursColonnes.fill(0);
    ControleAppreciations = false;
    Seuils.fill(0);
    SeuilsCouleurs.fill(0);
    NeutraliserNotes.fill(false);
    CompteursColonnes.fill(0);
    AbsencesPeriodes.fill(QString());
    ModeAbsencesCourant = 0;
    OptionsExamen.fill(false);
    for (int i = 0; i < 3; ++i) {
        SeuilsGrades1[static_cast<std::size_t>(i)] = 0;
        LibellesGrades1[static_cast<std::size_t>(i)].clear();
    }
    SeuilsGrades2.fill(0);
    LibellesGrades2.fill(QString());
    LibelleValide.clear();
    LibelleNonValide.clear();

    // On an emptied matrix these zeros write nothing, since an empty cell already counts as 0; on
    // a filled one they replace the former numbers.
    SetNombreEleves(0);
    SetNombreLignesEleves(0);
    SetNombrePeriodes(0);
    SetNombrePeriodesExamen(0);
    SetNombreSimulations(0);
    SetPeriodeCourante(0);
    // Stores an explicit "0", so after a reset the table has its own choice and the options'
    // default is not consulted.
    SetPeriodeBulletin(0);
    SetLargeurFichier(0);
    SetTypeTableau(TypeTableau::Professeur);
    SetVersion();
    SetIdClasse(0);
    SetIdRegroupement(0);
    SetResponsable(QString());
    // The stored heights are 0; their getters give the charts' defaults.
    SetCellule(M() + 4, 2, QStringLiteral("0/0"));
    SetCellule(M() + 5, 2, QStringLiteral("0/0"));
    SetCellule(M() + 5, 3, QStringLiteral("0/0"));
    SetDateDebut(Aujourdhui());
    SetDateFin(Aujourdhui());
    // Has to come before the step, which is formatted with this count; with 0 decimals, 0.1 would
    // lose its fraction.
    SetNombreDecimales(1);
    SetPasArrondi(0.1);
    SetTitresFiges(false);
    // Overrides the Professeur set earlier, so a reset table ends with no defined kind.
    SetTypeTableau(TypeTableau::NonDefini);
    SetCellule(0, 6, QStringLiteral("0;0"));
}

void TGrilleTableau::Reinitialiser()
{
    // Emptying comes first: in the other order it would erase the version, dates and rounding step
    // just written. It also removes what InitialiserParametres does not touch, such as period
    // types and simulation links.
    Vider();
    InitialiserParametres();
}

} // namespace qv
