// The table file: one cell value per line, the row groups in the order
// rows 0..2, the student rows, rows 3..21; checked before it is read,
// upgraded from older versions, and read back after it is written.
#include "tables/grilletableau.h"

#include "base/fichiereleves.h"
#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/gradesuniversite.h"
#include "base/modefichier.h"
#include "base/outils.h"
#include "base/reglesbase.h"
#include "platform/boitemessage.h"
#include "platform/cp1252.h"
#include "platform/erreursysteme.h"
#include "platform/fichiertexte.h"
#include "platform/horloge.h"
#include "platform/marqueutilisation.h"
#include "platform/nomsfichiers.h"
#include "tables/cheminstableaux.h"
#include "tables/tableauxpartages.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <limits>

namespace qv {

namespace {

// Joins the texts that share one layout cell, and a threshold with its colour, as in "12$%$14".
const QString SeparateurParties = QStringLiteral("$%$");
// Closes each column width, the last one included: "40/i/40/i/" holds two widths.
const QString FinLargeur = QStringLiteral("/i/");
using disposition::SeparateurAppreciation;
constexpr int PassesControle = 10;
// Without the "*" mark, value 61 of a block is the comment column.
constexpr int PositionCommentaire = 60;
// The options are stored as one character each, so this is also the length of the text in cell
// (M+4, 0).
constexpr int NombreOptions = 122;


// Each row has 2 leading cells, c + 1 blocks (the periods and the year) of b values plus 4 fixed
// ones, and c more values in the year block. There are a + 22 rows and 3 header lines. With b =
// 10, a = 25 and c = 3: (4 * 14 + 5) * 47 + 3 = 2870. The 64-bit type keeps the product from
// overflowing for valid headers.
qint64 LignesAttendues(qint64 b, qint64 a, qint64 c)
{
    return ((c + 1) * (b + 4) + c + 2) * (a + 22) + 3;
}

// Blanks around the number are accepted; an empty text, "12a" or a number too large for an int is
// refused, and Valeur is then 0.
bool LireEntierStrict(const QString& Texte, int& Valeur)
{
    bool ok = false;
    Valeur = Texte.trimmed().toInt(&ok);
    return ok;
}

QString SansEtoile(const QString& Texte)
{
    return Texte.startsWith(QLatin1Char('*')) ? Texte.mid(1) : Texte;
}

// The three header lines: values per block b, student rows a, periods c,
// and the "*" that maps every value to the column of its position.
struct EnteteFichier
{
    // Values stored for a period block. The year block holds this many plus one per period.
    int Largeur = 0;
    // Student rows in the file, which may include empty ones; the reader counts the filled ones
    // apart.
    int Eleves = 0;
    // The year is not counted here, although it has a block of its own after the last period.
    int Periodes = 0;
    bool Etoile = false;
};

// False when a line is missing or is not an integer. The check, the reader
// and the read-back all decode the header here, so they agree on its counts.
bool LireEntete(const QStringList& Lignes, EnteteFichier& Entete)
{
    if (Lignes.size() < 3 || !LireEntierStrict(Lignes.at(0), Entete.Largeur)
        || !LireEntierStrict(Lignes.at(1), Entete.Eleves)
        || !LireEntierStrict(SansEtoile(Lignes.at(2)), Entete.Periodes))
        return false;
    // Set only once the three counts have been read, so a refused header leaves it false.
    Entete.Etoile = Lignes.at(2).startsWith(QLatin1Char('*'));
    return true;
}

// Counts the format can hold: none negative; a block no wider than the M
// grade columns and, in a synthesis's year block, a value per period (the
// widest the writer gives); no more periods than the per-period settings
// have; student rows that the matrix's row numbers reach. Within these no
// count the reader derives, lines or columns, overflows.
bool EnteteValide(const EnteteFichier& Entete)
{
    return Entete.Largeur >= 0 && Entete.Largeur <= disposition::M() + TGrilleTableau::NombreMaxPeriodes
           && Entete.Periodes >= 0 && Entete.Periodes <= TGrilleTableau::NombreMaxPeriodes && Entete.Eleves >= 0
           && Entete.Eleves <= std::numeric_limits<int>::max() - TGrilleTableau::LigneEleves;
}

qint64 LignesAttendues(const EnteteFichier& Entete)
{
    return LignesAttendues(Entete.Largeur, Entete.Eleves, Entete.Periodes);
}

} // namespace

QString TexteTableauIllisible(const QString& Tableau, const QString& Dossier, const QString& Chemin,
                              const QString& Raison)
{
    return QStringLiteral("Impossible de charger le tableau ") + Tableau + QStringLiteral(" dans le dossier ")
           + Dossier + QStringLiteral(" (") + Chemin + QStringLiteral(")  : ") + Raison;
}

namespace {

void AfficherTableauEndommage(const QString& Tableau, const QString& Dossier)
{
    AfficherMessage(TypeMessage::Erreur,
                    QStringLiteral("Le fichier correspondant au tableau ") + Tableau + QStringLiteral(" du dossier ")
                        + Dossier + QStringLiteral(" est endommagé.") + QLatin1Char('\r')
                        + QStringLiteral("Vous devez utiliser la commande \"Restaurer un tableau/synthèse\" ou "
                                         "recréer un tableau (ou une synthèse)."));
}

QString Booleen(bool Valeur)
{
    // The readers test for "1", so these two characters are part of the file format.
    return Valeur ? QStringLiteral("1") : QStringLiteral("0");
}

// The second parts of the layout cells (M+4, 3..14) an upgrade writes; a
// cell read without one takes the first ten, the last two have no default.
const char* const SecondesParties[12] = {
    "Appréciations générales",
    "Progrès et efforts faits dans les",
    "matières et dans le comportement",
    "Vurorers pour progresser",
    "Visa du Chef d'établissement",
    "ou de son délégué",
    "Examen",
    "Observation du conseil de classe :",
    "Comportement au sein de l'établissement :",
    "Signature des parents",
    "Admis(e)",
    "Oral",
};
constexpr int SecondesPartiesParDefaut = 10;

// The third parts of (M+4, 3..10) when a cell has only two.
const char* const TroisiemesPartiesParDefaut[8] = {
    "Attestation routière", "Avis de synthèse", "Avis d'examen", "Avis d'orientation",
    "Simulation",           "Discipline",       "Nom du professeur", "Coef.",
};

// Second parts of the cells (M+5, 8..13), used when a cell holds only its first part.
const char* const MentionsParDefaut[6] = {
    "Manque de travail", "Avertissement", "Très bien", "Bien", "Assez bien", "Ajourné(e)",
};

// The print options a text too short to hold them leaves on.
constexpr int OptionsActivesParDefaut[] = { 0,  3,  4,  6,  11, 18, 24,  25,  26,  38,  39,  51,
                                            56, 59, 63, 64, 65, 69, 73,  77,  79,  81,  82,  85,
                                            90, 91, 103, 104, 105, 107, 113, 117, 118, 119, 120 };

// Used from the first width that is missing in the stored text up to the last one.
constexpr int32_t LargeursParDefaut[23] = { 40, 40, 0, 1, 1, 0, 2, 2, 3, 0, 40, 30,
                                            1,  0,  0, 0, 0, 0, 0, 0, 0, 30, 1 };

// The six chart heights: the value a negative one takes on a report-card
// table, and the bounds every table keeps them in. Each setter rewrites its
// pair with the other half as read, so the order of the list is free.
struct HauteurGraphique
{
    // Pointers to the getter and setter of one height, so the loops below can treat the six alike.
    int (TGrilleTableau::*Lire)() const;
    void (TGrilleTableau::*Ecrire)(int);
    // Replaces a negative height on synthesis tables, before the bounds are applied.
    int SiNegative;
    int Min;
    int Max;
};

const HauteurGraphique HauteursGraphiques[] = {
    { &TGrilleTableau::GetHauteurGraphPosition, &TGrilleTableau::SetHauteurGraphPosition, 20, 12, 30 },
    { &TGrilleTableau::GetHauteurGraphPosition2, &TGrilleTableau::SetHauteurGraphPosition2, 20, 12, 30 },
    { &TGrilleTableau::GetHauteurGraphEvolution, &TGrilleTableau::SetHauteurGraphEvolution, 20, 12, 20 },
    { &TGrilleTableau::GetHauteurGraphEvolution2, &TGrilleTableau::SetHauteurGraphEvolution2, 20, 12, 20 },
    { &TGrilleTableau::GetHauteurGraphNiveaux, &TGrilleTableau::SetHauteurGraphNiveaux, 12, 10, 20 },
    { &TGrilleTableau::GetHauteurGraphNiveaux2, &TGrilleTableau::SetHauteurGraphNiveaux2, 12, 10, 20 },
};

QString Fr(const char* Texte)
{
    // The literals in these tables are plain bytes in UTF-8, and their accents need this decoding.
    return QString::fromUtf8(Texte);
}

// ---- Upgrades of older versions ------------------------------------------------

// Column titles ending in "*" were the old marks: they become marks and
// lose their star.
QString MarquesDesTitres(TGrilleTableau& t, int Periode)
{
    const int M = disposition::M();
    // One character per column, at the column's own index, with a blank where there is no mark.
    QString marques(M, QLatin1Char(' '));
    for (int c = 0; c < M; ++c) {
        const int col = TGrilleTableau::ColonneGrille(Periode, c);
        const QString titre = t.GetCellule(col, 0);
        if (titre.endsWith(QLatin1Char('*'))) {
            marques[c] = QLatin1Char('*');
            // "Maths*" in column 4 puts a star at position 4 of the marks and leaves "Maths" as
            // the title. The title changes here, so a second call for the same period would find
            // no marks.
            t.SetCellule(col, 0, titre.chopped(1));
        }
    }
    return marques;
}

// Brings a table older than version 1207 to the newer cell layout. Cells that the later readers
// would take for current settings are emptied or given defaults, so this has to run before them.
void MettreAJourAvant1207(TGrilleTableau& t)
{
    const int M = disposition::M();
    const int c = t.GetNombrePeriodes();
    const TypeTableau type = t.GetTypeTableau();
    // Such a table is given no exam periods, so its periods no longer split into normal and exam
    // ones when the names are moved later.
    t.SetNombrePeriodesExamen(0);
    for (int row = 0; row <= 14; ++row)
        t.SetCellule(M + 6, row, QString());
    for (int p = 0; p < c; ++p) {
        const int B = TGrilleTableau::DebutBloc(p);
        t.SetCellule(B + M + 5, 5, QString());
        t.SetCellule(B + M + 6, 2, QString());
        t.SetCellule(B + M + 5, 0, QString());
        t.SetCellule(B + M + 5, 4, QStringLiteral("0"));
    }

    // The class and the grouping were stored by name.
    const QString nomRegroupement = t.GetCellule(M + 5, 1).left(20);
    const QString codeClasse = t.GetCellule(M + 4, 1).left(8);
    int32_t regroupement = nomRegroupement.isEmpty() ? 0 : GetIdParNom(ListeRgpments, nomRegroupement);
    // A grouping wins over a class: the class is looked up only when no grouping was found.
    int32_t classe = (regroupement > 0 || codeClasse.isEmpty()) ? 0 : GetIdClasseParCode(codeClasse);
    // When neither cell leads to a known entry, the table's own name is tried, again as a grouping
    // first and then as a class.
    if (regroupement <= 0 && classe <= 0) {
        regroupement = GetIdParNom(ListeRgpments, t.NomTableau.left(20));
        if (regroupement <= 0)
            classe = GetIdClasseParCode(t.NomTableau.left(8));
    }
    // At most one of the two cells gets an identifier; when nothing was found both end up empty.
    t.SetCellule(M + 4, 1, classe > 0 ? QString::number(classe) : QString());
    t.SetCellule(M + 5, 1, regroupement > 0 && classe <= 0 ? QString::number(regroupement) : QString());

    if (type == TypeTableau::SyntheseClasse) {
        // The marks of a class synthesis come from the titles of period 0 and are shared by its
        // periods.
        const QString marques = MarquesDesTitres(t, 0);
        for (int p = 0; p < c; ++p)
            t.SetMarquesImpressionForcee(p, marques);
        t.CouleurExamens = Couleur(0xD7FFFF);
    } else if (type == TypeTableau::Professeur) {
        // In a teacher table each period has its own titles, hence its own marks.
        for (int p = 0; p < c; ++p)
            t.SetMarquesGrisees(p, MarquesDesTitres(t, p));
    }
    if (EstTypeSynthese(type)) {
        t.SetHauteurGraphPosition2(12);
        t.SetHauteurGraphEvolution2(16);
        t.SetHauteurGraphNiveaux2(16);
        // The first part is left empty and the second takes its default, so LireTextesMiseEnPage
        // finds two parts in each of these rows.
        for (int j = 3; j <= 14; ++j)
            t.SetCellule(M + 4, j, SeparateurParties + Fr(SecondesParties[j - 3]));
        t.SetCellule(M + 4, 15, SeparateurParties + QStringLiteral("0"));
        for (int j = 16; j <= 19; ++j)
            t.SetCellule(M + 4, j, QString());
    }
}

// Comments were three texts joined by single slashes.
void MettreAJourAvant1208(TGrilleTableau& t)
{
    // Rewrites each comment with the current separator, which DecouperAppreciation looks for. This
    // must follow the check on the version alone: run on a comment already converted, it would
    // split it again at its slashes.
    const int M = disposition::M();
    const int c = t.GetNombrePeriodes();
    const int eleves = t.GetNombreLignesEleves();
    for (int p = 0; p < c; ++p) {
        const int col = TGrilleTableau::DebutBloc(p) + M + 2;
        for (int e = 0; e < eleves; ++e) {
            const int row = TGrilleTableau::LigneEleves + e;
            const QString texte = t.GetCellule(col, row);
            // An empty comment stays empty instead of becoming two bare separators.
            if (texte.isEmpty())
                continue;
            const QStringList parties = texte.split(QLatin1Char('/'));
            const QString partie1 = parties.value(0);
            const QString partie2 = parties.value(1);
            // Slashes after the second belong to the third text: "a/b/c/d" gives "a", "b" and
            // "c/d". With fewer slashes the missing parts are empty.
            const QString partie3 = parties.size() > 2 ? parties.mid(2).join(QLatin1Char('/')) : QString();
            t.SetCellule(col, row, partie1 + SeparateurAppreciation + partie2 + SeparateurAppreciation + partie3);
        }
    }
}

// Every normal period and the year get the first coefficient a column has.
void PartagerCoefficientsSynthese(TGrilleTableau& t)
{
    const int c = t.GetNombrePeriodes();
    const int normales = t.GetNombrePeriodesNormales();
    const int colonnes = t.GetNombreColonnes(0, true);
    for (int col = 0; col < colonnes; ++col) {
        QString coefficient;
        // The search stops at the first normal period with a coefficient, so the earliest one
        // decides.
        for (int p = 0; p < normales && coefficient.isEmpty(); ++p)
            coefficient = t.GetCellule(TGrilleTableau::ColonneGrille(p, col), 2);
        if (coefficient.isEmpty())
            continue;
        for (int p = 0; p <= c; ++p) {
            // Index c is the year block. The exam and simulation periods between the normal ones
            // and the year are passed over.
            if (p >= normales && p != c)
                continue;
            const int cellule = TGrilleTableau::ColonneGrille(p, col);
            // Only empty cells are filled: a period that has its own coefficient keeps it.
            if (t.GetCellule(cellule, 2).isEmpty())
                t.SetCellule(cellule, 2, coefficient);
        }
    }
}

void CopierCoefficientsPeriode0(TGrilleTableau& t)
{
    const int normales = t.GetNombrePeriodesNormales();
    const int colonnes = t.GetNombreColonnes(0, true);
    // Unlike PartagerCoefficientsSynthese, this overwrites what the later periods hold, with
    // period 0's empty cells too. Run after it, period 0 already has a coefficient wherever a
    // normal period had one.
    for (int p = 1; p < normales; ++p)
        for (int col = 0; col < colonnes; ++col)
            t.SetCellule(TGrilleTableau::ColonneGrille(p, col), 2,
                         t.GetCellule(TGrilleTableau::ColonneGrille(0, col), 2));
}

void LireInterrupteurs(TGrilleTableau& t)
{
    const QString texte = t.GetCellule(disposition::M() + 6, 15);
    // A table without this cell greys its rows and has the other four switches off.
    if (texte.isEmpty()) {
        t.AfficherRangs = false;
        t.GriserLignes = true;
        t.AnneeDetaillee = false;
        t.ExamensDansAnnee = false;
        t.MasquerElevesSupprimes = false;
        return;
    }
    // A text shorter than five characters leaves the missing switches off. The order of the
    // positions is the one EcrireChampsEntete writes.
    const auto actif = [&texte](int i) { return i < texte.size() && texte.at(i) == QLatin1Char('1'); };
    t.AfficherRangs = actif(0);
    t.GriserLignes = actif(1);
    t.AnneeDetaillee = actif(2);
    t.ExamensDansAnnee = actif(3);
    t.MasquerElevesSupprimes = actif(4);
}

void LireSeuils(TGrilleTableau& t)
{
    // Defaults for entries 1 to 6 of both arrays; entry 0 is not read from the file.
    constexpr uint8_t niveaux[6] = { 15, 12, 10, 8, 5, 0 };
    constexpr uint8_t couleurs[6] = { 16, 14, 12, 10, 8, 0 };
    for (int i = 0; i < 6; ++i) {
        const QString texte = t.GetCellule(disposition::M() + 6, 16 + i);
        auto& niveau = t.Seuils[static_cast<std::size_t>(i + 1)];
        auto& couleur = t.SeuilsCouleurs[static_cast<std::size_t>(i + 1)];
        const qsizetype separateur = texte.indexOf(SeparateurParties);
        if (texte.isEmpty()) {
            niveau = niveaux[i];
            couleur = couleurs[i];
        } else if (separateur < 0) {
            // A cell holding a level alone takes the default colour of its rank.
            niveau = static_cast<uint8_t>(ConvertirEnEntier(texte));
            couleur = couleurs[i];
        } else {
            // "12$%$14" gives level 12 and colour 14.
            niveau = static_cast<uint8_t>(ConvertirEnEntier(texte.left(separateur)));
            couleur = static_cast<uint8_t>(ConvertirEnEntier(texte.mid(separateur + SeparateurParties.size())));
        }
    }
    // Older tables stored only the first three thresholds.
    const auto completer = [](std::array<uint8_t, 7>& s, uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint8_t e) {
        // Only the untouched defaults are completed: 15, 12, 10 followed by three zeros becomes
        // 15, 12, 10, 8, 5, 0. A table with other first values keeps its zeros.
        if (s[1] == a && s[2] == b && s[3] == c && s[4] == 0 && s[5] == 0 && s[6] == 0) {
            s[4] = d;
            s[5] = e;
            s[6] = 0;
        }
    };
    completer(t.Seuils, 15, 12, 10, 8, 5);
    completer(t.SeuilsCouleurs, 16, 14, 12, 10, 8);
}

void LireArrondi(TGrilleTableau& t)
{
    t.SetCellule(0, 4, QStringLiteral("0"));
    t.SetCellule(1, 4, QStringLiteral("0"));
    t.SetCellule(0, 6, QStringLiteral("0;0"));
    const double pas = t.GetPasArrondi();
    constexpr double pasOptions[5] = { 1, 0.5, 0.25, 0.1, 0.01 };
    // The stored step becomes the index of the matching option: 0.25 gives 2. The tolerance allows
    // for decimal fractions a double cannot hold exactly. A step that matches none leaves
    // OptionArrondi as it was.
    for (int i = 0; i < 5; ++i)
        if (std::fabs(pas - pasOptions[i]) <= 0.0001)
            t.OptionArrondi = static_cast<uint8_t>(i);
    if (pas == 0) {
        t.SetCellule(1, 5, QStringLiteral("1"));
        t.SetCellule(0, 5, QStringLiteral("0.1"));
    }
}

void DeplacerNomsPeriodes(TGrilleTableau& t)
{
    const int normales = t.GetNombrePeriodesNormales();
    // The old names stood two to a row, in columns 0 and 1 from row 7: period 3 is found in column
    // 1, row 8.
    for (int j = 0; j < normales; ++j)
        t.SetNomPeriode(t.GetCellule(j % 2, 7 + j / 2), j);
    const int examens = t.GetNombrePeriodesExamen();
    // Exam names had the same layout from row 12, and are renumbered to follow the normal periods.
    for (int j = 0; j < examens; ++j)
        t.SetNomPeriode(t.GetCellule(j % 2, 12 + j / 2), normales + j);
}

// Birth places came with the exam synthesis: the base takes them where it
// has none, through the students file's own writer and its in-use check,
// and keeps its old values when that file cannot be written.
void CopierLieuxNaissance(TGrilleTableau& t)
{
    // Each changed student is kept with the old value, so that a failed save can be undone in
    // memory.
    std::vector<std::pair<std::shared_ptr<TEleve>, QString>> changes;
    const int eleves = t.GetNombreLignesEleves();
    for (int e = 0; e < eleves; ++e) {
        // Field 7 of the student's tagged text holds the birth place.
        const QString lieu = t.LireTextesBalises(7, 0, e);
        if (lieu.isEmpty())
            continue;
        const auto eleve = ChercherEleveParId(ListeEleves, t.GetIdEleve(e));
        // A place already in the base is kept. This also means that a student listed twice takes
        // the place from the first row that has one.
        if (!eleve || !eleve->LieuNaissance.isEmpty())
            continue;
        changes.emplace_back(eleve, eleve->LieuNaissance);
        eleve->LieuNaissance = lieu.left(35);
    }
    // Without a change the students file is not written at all.
    if (changes.empty())
        return;
    // The file is written once for all students. If that fails, each of them gets the old value
    // back, so memory does not run ahead of the file.
    if (!EnregistrerFichierEleves(ListeEleves))
        for (auto& [eleve, ancien] : changes)
            eleve->LieuNaissance = ancien;
}

QStringList Parties(const QString& Texte)
{
    // Splitting an empty text still gives one empty part, which is why the callers can take at(0)
    // without a test.
    return Texte.split(SeparateurParties);
}

// Spreads the layout cells over TextesBulletin. The index sums used here are the ones
// EcrireChampsEntete uses to pack them, so a change on one side must be made on the other.
void LireTextesMiseEnPage(TGrilleTableau& t)
{
    const int M = disposition::M();
    const bool examen = t.GetTypeTableau() == TypeTableau::SyntheseExamen;
    auto& TB = t.TextesBulletin;
    // Rows 3..14: the text, its second part, and for 3..10 a third part.
    for (int j = 3; j <= 14; ++j) {
        const QString cellule = t.GetCellule(M + 4, j);
        const QStringList parties = Parties(cellule);
        // Row j feeds entries j - 3, j + 22 and, up to row 10, j + 46. Row 3 thus fills 0, 25 and
        // 49, and row 10 fills 7, 32 and 56.
        TB[static_cast<std::size_t>(j - 3)] = parties.at(0);
        auto& seconde = TB[static_cast<std::size_t>(j + 22)];
        if (parties.size() == 1) {
            // With one part only, an exam synthesis gets an empty second text; other tables get
            // the default, except rows 13 and 14, whose entry stays as it is.
            if (examen)
                seconde.clear();
            else if (j - 3 < SecondesPartiesParDefaut)
                seconde = Fr(SecondesParties[j - 3]);
            if (!examen && j == 6)
                TB[49] = Fr(TroisiemesPartiesParDefaut[0]);
            continue;
        }
        seconde = parties.at(1);
        if (j <= 10)
            TB[static_cast<std::size_t>(j + 46)] =
                parties.size() > 2 ? parties.at(2) : Fr(TroisiemesPartiesParDefaut[j - 3]);
    }
    // The second part of this cell is ignored; the writer puts a constant "0" there.
    TB[12] = Parties(t.GetCellule(M + 4, 15)).at(0);
    {
        const QStringList parties = Parties(t.GetCellule(M + 4, 16));
        TB[13] = parties.at(0);
        // The exam colour travels as the second part of the cell. Without it the table takes the
        // default colour.
        t.CouleurExamens = parties.size() > 1 ? ConvertirEnEntier(parties.at(1)) : Couleur(0xD7FFFF);
    }
    const char* const examens[3] = { "Examen", "Admis(e)", "Oral" };
    for (int j = 17; j <= 19; ++j) {
        const QStringList parties = Parties(t.GetCellule(M + 4, j));
        TB[static_cast<std::size_t>(j - 3)] = parties.at(0);
        TB[static_cast<std::size_t>(j + 20)] = parties.size() > 1 ? parties.at(1) : Fr(examens[j - 17]);
    }
    for (int k = 8; k <= 13; ++k) {
        const QStringList parties = Parties(t.GetCellule(M + 5, k));
        TB[static_cast<std::size_t>(k + 9)] = parties.at(0);
        TB[static_cast<std::size_t>(k + 32)] = parties.size() > 1 ? parties.at(1) : Fr(MentionsParDefaut[k - 8]);
    }
    {
        const QStringList parties = Parties(t.GetCellule(M + 5, 14));
        TB[23] = parties.at(0);
        // Older cells hold fewer parts. One part sets only the first heading, two or three also
        // set the defaults of the other two, and four give all three headings from the file.
        switch (parties.size()) {
        case 1:
            TB[46] = QStringLiteral("Moyennes");
            break;
        case 2:
            TB[46] = QStringLiteral("Moyennes");
            TB[47] = Fr("Elève");
            TB[48] = QStringLiteral("Classe");
            break;
        case 3:
            TB[46] = parties.at(1);
            TB[47] = Fr("Elève");
            TB[48] = QStringLiteral("Classe");
            break;
        default:
            TB[46] = parties.at(1);
            TB[47] = parties.at(2);
            TB[48] = parties.at(3);
            break;
        }
    }
    {
        const QStringList parties = Parties(t.GetCellule(M + 5, 15));
        TB[24] = parties.at(0);
        // A second part in row 15 replaces entry 47, so this row must be read after row 14. The
        // writer now puts that text in row 14 and leaves row 15 with one part.
        if (parties.size() > 1)
            TB[47] = parties.at(1);
    }
}

void LireOptionsImpression(TGrilleTableau& t, int Version)
{
    const int M = disposition::M();
    auto& o = t.OptionsImpression;
    const QString texte = t.GetCellule(M + 4, 0);
    std::array<bool, NombreOptions> defaut{};
    for (int i : OptionsActivesParDefaut)
        defaut[static_cast<std::size_t>(i)] = true;
    // Options past the end of a shorter text take their default. With 100 characters, options 0 to
    // 99 come from the file, while 103, 104 and 105 are on by default.
    for (int k = 0; k < NombreOptions; ++k)
        o[static_cast<std::size_t>(k)] =
            k < texte.size() ? texte.at(k) == QLatin1Char('x') : defaut[static_cast<std::size_t>(k)];
    // Options 95 and 96 are derived from older ones when the text stops before them, so this must
    // come after the loop that reads those.
    if (texte.size() <= 95)
        o[95] = o[1] || o[2];
    if (texte.size() <= 96)
        o[96] = o[43] || o[44];

    if (Version < 121100) {
        // The two layouts of the columns became three switches each.
        const auto convertir = [&o](int a, int b, int c, int g1, int g2, int g3) {
            // The two old values are saved first, since the lines below overwrite both options
            // while still needing them.
            const bool u = o[static_cast<std::size_t>(a)];
            const bool v = o[static_cast<std::size_t>(b)];
            o[static_cast<std::size_t>(a)] = !u || v;
            o[static_cast<std::size_t>(b)] = u && v;
            // Old values on, off, off give a off, b off, c on and the three g switches on. Old
            // values on, on, off give a and b on and c off. With a off at the start, a and c come
            // out on, b off, and only g1 on among the switches.
            o[static_cast<std::size_t>(c)] = !(u && v && !o[static_cast<std::size_t>(c)]);
            o[static_cast<std::size_t>(g1)] = u;
            o[static_cast<std::size_t>(g2)] = u;
            o[static_cast<std::size_t>(g3)] = u;
            if (!u)
                o[static_cast<std::size_t>(g1)] = true;
        };
        convertir(19, 22, 30, 103, 104, 105);
        convertir(52, 53, 54, 109, 110, 111);
    }
    // In each of the three groups of three options at least one must be on; when none is, the
    // middle one (69, 73 or 77) is chosen.
    for (int premier : { 68, 72, 76 }) {
        const auto p = static_cast<std::size_t>(premier);
        if (!o[p] && !o[p + 1] && !o[p + 2])
            o[p + 1] = true;
    }
}

void LireLargeursColonnes(TGrilleTableau& t, int Version)
{
    const int M = disposition::M();
    const auto& o = t.OptionsImpression;
    // Widths from before this version are dropped, so the block below rebuilds them from the
    // options.
    if (Version < 121100)
        t.SetCellule(M + 5, 21, QString());
    // Builds the 23 widths: 2 fixed, 8 chosen by options 19 and 22, 3 fixed, 8 chosen by options
    // 52 and 53, and 2 fixed. The options must already be read and converted, which is why
    // LireOptionsImpression runs first.
    if (t.GetCellule(M + 5, 21).isEmpty()) {
        const auto codes = [](bool a, bool b) -> std::array<int, 8> {
            if (a && b)
                return { 3, 1, 2, 3, 0, 0, 0, 0 };
            if (a)
                return { 1, 3, 0, 0, 0, 0, 0, 0 };
            return { 1, 1, 0, 0, 2, 2, 3, 0 };
        };
        QList<int> liste{ 40, 40 };
        for (int v : codes(o[19], o[22]))
            liste.append(v);
        liste << 40 << 30 << 1;
        for (int v : codes(o[52], o[53]))
            liste.append(v);
        liste << 30 << 1;
        QString texte;
        for (int v : liste)
            texte += QString::number(v) + FinLargeur;
        t.SetCellule(M + 5, 21, texte);
    }
    const QString texte = t.GetCellule(M + 5, 21);
    qsizetype debut = 0;
    for (int i = 0; i < 23; ++i) {
        const qsizetype fin = texte.indexOf(FinLargeur, debut);
        // The start is not moved when a terminator is missing, so the remaining widths all take
        // their defaults.
        if (fin < 0) {
            t.LargeursColonnes[static_cast<std::size_t>(i)] = LargeursParDefaut[i];
            continue;
        }
        t.LargeursColonnes[static_cast<std::size_t>(i)] = ConvertirEnEntier(texte.mid(debut, fin - debut));
        debut = fin + FinLargeur.size();
    }
}

void LireParametresBulletin(TGrilleTableau& t, int Version)
{
    LireTextesMiseEnPage(t);
    // Must stay before the widths, which are derived from these options when none are stored.
    LireOptionsImpression(t, Version);
    LireLargeursColonnes(t, Version);
    t.ModeAbsencesCourant = t.GetModeAbsences(t.GetPeriodeCourante());
    const int normales = std::min(t.GetNombrePeriodesNormales(), TGrilleTableau::NombreMaxPeriodes);
    for (int p = 0; p < normales; ++p)
        t.AbsencesPeriodes[static_cast<std::size_t>(p)] = t.GetAbsencesPeriode(p);
    // Negative heights are replaced before BornerHauteursGraphiques runs; that step alone would
    // raise -1 to the lower bound, 12 for the position chart instead of the intended 20.
    for (const HauteurGraphique& h : HauteursGraphiques)
        if ((t.*h.Lire)() < 0)
            (t.*h.Ecrire)(h.SiNegative);
    if (t.GetTypeTableau() == TypeTableau::SyntheseExamen) {
        const QString examen = t.GetCellule(disposition::M() + 5, 20);
        // A position past the end gives a null character, which matches neither "1" nor "2", so
        // missing options are off.
        const auto caractere = [&examen](int i) { return i < examen.size() ? examen.at(i) : QChar(); };
        t.OptionsExamen[0] = caractere(0) == QLatin1Char('1');
        t.OptionsExamen[1] = caractere(1) == QLatin1Char('1');
        // The third character serves two exclusive settings: "2" means Examen4e, "1" means option
        // 2, and anything else means neither.
        t.Examen4e = caractere(2) == QLatin1Char('2');
        t.OptionsExamen[2] = caractere(2) == QLatin1Char('1');
        t.OptionsExamen[3] = caractere(3) == QLatin1Char('1');
    }
}

void LireParametresAutres(TGrilleTableau& t)
{
    const int M = disposition::M();
    const QString neutralises = t.GetCellule(M + 6, 3);
    t.NeutraliserNotes.fill(false);
    if (!neutralises.isEmpty() && neutralises != QLatin1String("x")) {
        // The settings arrays have NombreMaxPeriodes entries, so the count is limited before it is
        // used as an index.
        const int normales = std::min(t.GetNombrePeriodesNormales(), TGrilleTableau::NombreMaxPeriodes);
        for (int p = 0; p < normales && p < neutralises.size(); ++p)
            t.NeutraliserNotes[static_cast<std::size_t>(p)] = neutralises.at(p) == QLatin1Char('x');
    }
    const int periodes = std::min(t.GetNombrePeriodes(), TGrilleTableau::NombreMaxPeriodes);
    for (int p = 0; p < periodes; ++p)
        t.CompteursColonnes[static_cast<std::size_t>(p)] =
            ConvertirEnEntier(t.GetCellule(TGrilleTableau::DebutBloc(p) + M + 5, 5));
    t.NumeroterColonnes();
    t.ControleAppreciations = t.GetCellule(M + 6, 12).startsWith(QLatin1Char('x'));
}

void BornerHauteursGraphiques(TGrilleTableau& t)
{
    // Reads each height, brings it within its bounds and writes it back. A position height of 45
    // becomes 30, one of 5 becomes 12.
    for (const HauteurGraphique& h : HauteursGraphiques)
        (t.*h.Ecrire)(std::clamp((t.*h.Lire)(), h.Min, h.Max));
}

// ---- Packing for the writer ------------------------------------------------------

void EcrireChampsEntete(TGrilleTableau& t)
{
    // Puts the settings kept in members back into their cells, because the writer saves only
    // cells. It must run before the lines are built, and each text must keep the layout that the
    // readers above expect.
    const int M = disposition::M();
    // The file knows only the four kinds: anything else is saved as a teacher table.
    const TypeTableau type = t.GetTypeTableau();
    t.SetTypeTableau(type == TypeTableau::NonDefini ? TypeTableau::Professeur : type);
    // Five digits in the order LireInterrupteurs reads them.
    t.SetCellule(M + 6, 15,
                 Booleen(t.AfficherRangs) + Booleen(t.GriserLignes) + Booleen(t.AnneeDetaillee)
                     + Booleen(t.ExamensDansAnnee) + Booleen(t.MasquerElevesSupprimes));
    for (int i = 0; i < 6; ++i)
        t.SetCellule(M + 6, 16 + i,
                     QString::number(t.Seuils[static_cast<std::size_t>(i + 1)]) + SeparateurParties
                         + QString::number(t.SeuilsCouleurs[static_cast<std::size_t>(i + 1)]));
    if (type == TypeTableau::SyntheseExamen)
        t.SetCellule(M + 5, 20,
                     Booleen(t.OptionsExamen[0]) + Booleen(t.OptionsExamen[1])
                         + (t.Examen4e ? QStringLiteral("2") : Booleen(t.OptionsExamen[2]))
                         + Booleen(t.OptionsExamen[3]));
    const int periodes = t.GetNombrePeriodes();
    if (EstTypeSynthese(type)) {
        // The full length is written each time, so a reloaded table takes no option from the
        // defaults.
        QString options(NombreOptions, QLatin1Char(' '));
        for (int k = 0; k < NombreOptions; ++k)
            if (t.OptionsImpression[static_cast<std::size_t>(k)])
                options[k] = QLatin1Char('x');
        t.SetCellule(M + 4, 0, options);
        QString largeurs;
        for (int32_t largeur : t.LargeursColonnes)
            largeurs += QString::number(largeur) + FinLargeur;
        t.SetCellule(M + 5, 21, largeurs);
        const int normales = std::min(t.GetNombrePeriodesNormales(), TGrilleTableau::NombreMaxPeriodes);
        for (int p = 0; p < normales; ++p)
            t.SetAbsencesPeriode(p, t.AbsencesPeriodes[static_cast<std::size_t>(p)]);
        const auto& TB = t.TextesBulletin;
        const auto tb = [&TB](int i) { return TB[static_cast<std::size_t>(i)]; };
        // Rows 3 to 10 carry three parts and rows 11 to 14 two. The separators are written even
        // around empty texts, since a missing part would be replaced by a default at the next
        // load.
        for (int j = 3; j <= 10; ++j)
            t.SetCellule(M + 4, j, tb(j - 3) + SeparateurParties + tb(j + 22) + SeparateurParties + tb(j + 46));
        for (int j = 11; j <= 14; ++j)
            t.SetCellule(M + 4, j, tb(j - 3) + SeparateurParties + tb(j + 22));
        t.SetCellule(M + 4, 15, tb(12) + SeparateurParties + QStringLiteral("0"));
        t.SetCellule(M + 4, 16, tb(13) + SeparateurParties + QString::number(t.CouleurExamens));
        for (int j = 17; j <= 19; ++j)
            t.SetCellule(M + 4, j, tb(j - 3) + SeparateurParties + tb(j + 20));
        for (int k = 8; k <= 13; ++k)
            t.SetCellule(M + 5, k, tb(k + 9) + SeparateurParties + tb(k + 32));
        // All four parts are written, which makes the reader take its last case and use no
        // default.
        t.SetCellule(M + 5, 14,
                     tb(23) + SeparateurParties + tb(46) + SeparateurParties + tb(47) + SeparateurParties + tb(48));
        t.SetCellule(M + 5, 15, tb(24));
    } else {
        QString neutralises;
        // One character per period, a blank where the marks count, so the position in the text is
        // the period number.
        for (int p = 0; p < periodes; ++p)
            neutralises += (p < TGrilleTableau::NombreMaxPeriodes && t.NeutraliserNotes[static_cast<std::size_t>(p)])
                               ? QLatin1Char('x')
                               : QLatin1Char(' ');
        t.SetCellule(M + 6, 3, neutralises);
        for (int p = 0; p < periodes && p < TGrilleTableau::NombreMaxPeriodes; ++p)
            t.SetCellule(TGrilleTableau::DebutBloc(p) + M + 5, 5,
                         QString::number(t.CompteursColonnes[static_cast<std::size_t>(p)]));
        t.SetCellule(M + 6, 12, t.ControleAppreciations ? QStringLiteral("x") : QString());
    }
}

void AjouterTexte(const QString& Texte, QByteArray& Contenu)
{
    // The file is in the Windows 1252 character set with a carriage return and line feed after
    // each value.
    Contenu += VersCp1252(Texte);
    Contenu += "\r\n";
}

// The writer's line of one cell. A line break would add lines the header
// does not count: it becomes a blank, in the document too, so what is
// saved is what the table holds.
void AjouterValeur(TGrilleTableau& t, int Col, int Row, QByteArray& Contenu)
{
    QString texte = t.GetCellule(Col, Row);
    if (texte.contains(QLatin1Char('\n')) || texte.contains(QLatin1Char('\r'))) {
        // The pair is replaced first, so that a Windows line break becomes one blank and not two.
        texte.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        texte.replace(QLatin1Char('\r'), QLatin1Char(' '));
        texte.replace(QLatin1Char('\n'), QLatin1Char(' '));
        t.SetCellule(Col, Row, texte);
    }
    AjouterTexte(texte, Contenu);
}

// The line count and the header of a file as read back: only the header is
// decoded, the rest is counted.
qint64 CompterLignes(const QByteArray& Contenu, QStringList& Entete)
{
    qsizetype finEntete = 0;
    // Moves past at most three line ends; a file with fewer lines simply gives a shorter header,
    // which LireEntete refuses.
    for (int i = 0; i < 3 && finEntete < Contenu.size(); ++i) {
        const qsizetype fin = Contenu.indexOf('\n', finEntete);
        finEntete = fin < 0 ? Contenu.size() : fin + 1;
    }
    Entete = DecouperLignes(Contenu.first(finEntete));
    // A last line without a line feed still counts: "a", line feed, "b" makes two lines.
    const bool derniereOuverte = !Contenu.isEmpty() && !Contenu.endsWith('\n');
    return Contenu.count('\n') + (derniereOuverte ? 1 : 0);
}

} // namespace

// ---- Opening --------------------------------------------------------------------

bool TGrilleTableau::Ouvrir(const QString& Dossier, const QString& Tableau, bool Controle,
                            const QString& Racine, bool Synthese)
{
    // Clears the document first, so the names must be set after it and before the load that uses
    // them.
    Reinitialiser();
    NomDossier = Dossier;
    NomTableau = Tableau;
    bool libre = false;
    EtatChargement etat = EtatChargement::Charge;
    ChargerFichier(libre, etat, Controle, Racine, Synthese);
    // Both results matter: a file that does not exist or is in use leaves the state at Charge and
    // only libre tells that nothing was read.
    return libre && etat == EtatChargement::Charge;
}

// Checks that the file has as many lines as its header promises, and cuts a surplus. On success
// the lines are handed to the caller through Lignes, when it is given, so the file is not read
// twice. On failure Etat tells why, and a message has already been shown.
bool TGrilleTableau::ControlerFichier(const QString& CheminFichier, const QString& Dossier, const QString& Tableau,
                                      bool Controle, EtatChargement& Etat, QStringList* Lignes)
{
    QStringList lignes;
    QString erreur;
    if (!LireLignesTexte(CheminFichier, lignes, &erreur)) {
        AfficherMessage(TypeMessage::Avertissement, TexteTableauIllisible(Tableau, Dossier, CheminFichier, erreur));
        Etat = EtatChargement::Endommage;
        return false;
    }
    EnteteFichier entete;
    if (!LireEntete(lignes, entete)) {
        AfficherMessage(TypeMessage::Erreur,
                        QStringLiteral("Anomalie dans l'en-tête du fichier dans le tableau ") + Tableau
                            + QStringLiteral(" du dossier ") + Dossier + QLatin1Char('.'));
        Etat = EtatChargement::EntetesNonNumeriques;
        return false;
    }
    // No line count can make such a header sound, and nothing is cut by it.
    if (!EnteteValide(entete)) {
        AfficherTableauEndommage(Tableau, Dossier);
        Etat = EtatChargement::Endommage;
        return false;
    }
    const qint64 attendu = LignesAttendues(entete);
    // The lines are split once: between passes only a cut changes the file,
    // and once the cut is saved the list holds what the file does.
    for (int passe = 0; passe < PassesControle; ++passe) {
        const qint64 nombre = lignes.size();
        if (nombre > attendu) {
            // The surplus is at the end, so the first lines up to the expected count are the
            // table.
            QStringList coupees = lignes.first(attendu);
            QString erreurCoupe;
            if (EcrireLignesTexte(CheminFichier, coupees, &erreurCoupe)) {
                lignes = std::move(coupees);
            } else if (!Controle) {
                // The table is whole before its surplus: it is read as it
                // is, the long file stays for a later cut, and the disk's
                // refusal is told as the table's writer tells it.
                SignalerErreur(QStringLiteral("Erreur pendant l'enregistrement du tableau ") + Tableau
                                   + QStringLiteral(" dans le dossier ") + Dossier + QStringLiteral(" : "),
                               erreurCoupe);
                if (Lignes)
                    *Lignes = std::move(coupees);
                return true;
            }
        }
        // This tests the count taken before the cut: with Controle a surplus is reported as an
        // anomaly even when the cut has just been saved. The line named is the one after the last
        // line found.
        if (nombre != attendu && Controle) {
            AfficherMessage(TypeMessage::Avertissement,
                            QStringLiteral("Anomalie dans le tableau ") + Tableau + QStringLiteral(" du dossier ")
                                + Dossier + QStringLiteral("(ligne ") + QString::number(nombre + 1)
                                + QStringLiteral(")."));
            Etat = EtatChargement::NombreLignesFaux;
            return false;
        }
        if (nombre == attendu) {
            if (Lignes)
                *Lignes = std::move(lignes);
            return true;
        }
    }
    AfficherTableauEndommage(Tableau, Dossier);
    Etat = EtatChargement::Endommage;
    return false;
}

// The one way the reader takes a line: past the end of the list it gives an
// empty text and marks the read failed instead of reading outside it.
struct TGrilleTableau::LectureLignes
{
    const QStringList& Lignes;
    // The first three lines are the header, so the values start at index 3.
    qsizetype Position = 3;
    // Once set it stays set; the caller tests it after each row instead of after each value.
    bool Echec = false;

    QString Suivante()
    {
        if (Position >= Lignes.size()) {
            Echec = true;
            return QString();
        }
        return Lignes.at(Position++);
    }
};

// Reads one row of one block: Largeur values into their columns, then the four fixed values. It
// must take exactly as many lines as the writer gives, or each later cell of the table would
// shift.
void TGrilleTableau::LireBlocPeriode(LectureLignes& Lecture, int Periode, int Row, int Largeur, bool Etoile)
{
    const int M = disposition::M();
    const int B = DebutBloc(Periode);
    for (int k = 0; k < Largeur; ++k) {
        // Without the star, the value at position 60 goes to column M and not to column 60.
        const int index = (!Etoile && k == PositionCommentaire) ? M : k;
        SetCellule(B + index + 2, Row, Lecture.Suivante());
    }
    // Grade columns the file does not hold are emptied, since the cell may contain something from
    // before the load.
    for (int k = Largeur; k < M; ++k)
        SetCellule(B + k + 2, Row, QString());
    // These four cells follow the comment column and are stored whatever the block's width.
    for (int j = 3; j <= 6; ++j)
        SetCellule(B + M + j, Row, Lecture.Suivante());
}

void TGrilleTableau::ChargerFichier(bool& Libre, EtatChargement& Etat, bool Controle,
                                    const QString& Racine, bool Synthese)
{
    Libre = false;
    Etat = EtatChargement::Charge;
    QString chemin;
    // The temporary path followed by a blank is a signal to open the path already in Chemin
    // instead of building one from the names.
    if (Racine == CheminTemp + QLatin1Char(' '))
        chemin = ResoudreChemin(Chemin);
    else
        ConstruireCheminTableau(Racine, NomDossier, NomTableau, chemin, FichierTableau, Synthese);
    // Returns with Libre false and the state at Charge, so a caller must test Libre before it
    // trusts the state.
    if (!ExisteFichier(chemin) || EstMarqueUtilisation(chemin))
        return;
    Libre = true;
    // An empty file is caught before the check. With Controle no message is shown here, only the
    // state tells.
    if (QFileInfo(chemin).size() == 0) {
        if (!Controle)
            AfficherMessage(TypeMessage::Avertissement,
                            QStringLiteral("Le fichier correspondant au tableau ") + NomTableau
                                + QStringLiteral(" du dossier ") + NomDossier + QStringLiteral(" a une taille nulle."));
        Etat = EtatChargement::Endommage;
        return;
    }
    QStringList lignes;
    if (!ControlerFichier(chemin, NomDossier, NomTableau, Controle, Etat, &lignes))
        return;
    // Enregistrer writes to this path, so it is kept only for a file that passed the check.
    Chemin = chemin;
    // No attribute is put back after the load: it changed none (a marked
    // file is not read, and a cut keeps the file's mode). Putting back the
    // mode read before the load would clear an in-use mark another
    // workstation set meanwhile.

    EnteteFichier entete;
    LectureLignes lecture{ lignes };
    // The check has passed this header; it is decoded the same way here.
    lecture.Echec = !LireEntete(lignes, entete) || !EnteteValide(entete);
    const int M = disposition::M();
    const int b = entete.Largeur;
    const int a = entete.Eleves;
    const bool etoile = entete.Etoile;
    const int c = entete.Periodes;
    // Each block takes M + 5 columns, and the year block, the last one, reaches M + 6 columns past
    // its start, hence the M + 7. The matrix only grows here.
    if (c * (M + 5) + M + 7 > NombreColonnes())
        SetNombreColonnes(c * (M + 5) + M + 7);
    if (a + 22 > NombreLignes())
        SetNombreLignes(a + 22);

    int eleves = 0;
    for (int groupe = 0; groupe < a + 22 && !lecture.Echec; ++groupe) {
        // Rows are not stored in matrix order: the student rows come between rows 2 and 3, so the
        // group number must be translated, here and in the writer alike.
        const int row = LigneFichierVersLigne(groupe, a);
        SetCellule(0, row, lecture.Suivante());
        SetCellule(1, row, lecture.Suivante());
        for (int p = 0; p < c; ++p)
            LireBlocPeriode(lecture, p, row, b, etoile);
        // The year block holds a value per period after the grade columns.
        LireBlocPeriode(lecture, c, row, b + c, etoile);
        // A student row counts only when both leading cells are filled, so the number of students
        // can be lower than the number of student rows.
        if (row >= LigneEleves && !GetCellule(0, row).isEmpty() && !GetCellule(1, row).isEmpty())
            ++eleves;
    }
    if (lecture.Echec) {
        // Nothing of a half-read table may be shown or saved.
        AfficherTableauEndommage(NomTableau, NomDossier);
        Etat = EtatChargement::Endommage;
        return;
    }
    SetNombreEleves(eleves);
    // The stored width and counts are set before the upgrades, which ask the document for its
    // periods and student rows.
    SetLargeurFichier(b);
    SetNombreLignesEleves(a);
    SetNombrePeriodes(c);

    try {
        // The version is read once, and each step below compares with the one the file was written
        // in. The steps run from the oldest change to the newest, because later ones expect the
        // layout the earlier ones leave.
        const int version = GetVersion();
        const TypeTableau type = GetTypeTableau();
        if (version < 1207)
            MettreAJourAvant1207(*this);
        if (version < 1208)
            MettreAJourAvant1208(*this);
        if (type == TypeTableau::SyntheseClasse) {
            PartagerCoefficientsSynthese(*this);
            // Version numbers went from four digits to six, so 1210 is below 120900 as a number
            // but has to be excluded by name: 1209 takes the copy, 1210 and 120900 do not.
            if (version < 120900 && version != 1210)
                CopierCoefficientsPeriode0(*this);
        }
        LireInterrupteurs(*this);
        LireSeuils(*this);
        // An empty cell becomes blanks, which read as options that are off. Left empty, it would
        // take the default options instead.
        if (EstTypeSynthese(type) && GetCellule(M + 4, 0).isEmpty())
            SetCellule(M + 4, 0, QString(NombreOptions, QLatin1Char(' ')));
        LireArrondi(*this);
        if (version < 121100)
            DeplacerNomsPeriodes(*this);
        if (type == TypeTableau::SyntheseExamen && version < 121200)
            CopierLieuxNaissance(*this);
        // Index c is the year block. Its name is set at each load, whatever the file holds.
        SetNomPeriode(type == TypeTableau::SyntheseExamen ? QStringLiteral("Contrôle continu")
                                                          : QStringLiteral("Année"),
                      c);
        if (type == TypeTableau::Recapitulatif)
            LireCalculMoyennes(ListeCalculMoy);
        if (ModeUniversite && type == TypeTableau::SyntheseClasse) {
            LireFichierGradesUniversite();
            LireParametresUniversite();
        }
        if (EstTypeSynthese(type))
            LireParametresBulletin(*this, version);
        else
            LireParametresAutres(*this);
        // Comes last, after negative heights have had their replacement values.
        BornerHauteursGraphiques(*this);
    } catch (const ErreurFichierBase& e) {
        // Nothing of a half-read table may be shown or saved.
        SignalerErreur(QStringLiteral("Erreur dans l'ouverture du fichier ") + NomTableau
                           + QStringLiteral(" dans le dossier ") + NomDossier + QStringLiteral(" : "),
                       e.Texte(), TypeMessage::Avertissement);
        // The cells are already filled at this point, so this state is what tells the caller to
        // discard the document.
        Etat = EtatChargement::Endommage;
    }
}

// ---- Saving -----------------------------------------------------------------------

bool TGrilleTableau::Enregistrer()
{
    const int M = disposition::M();
    const QString prefixeErreur = QStringLiteral("Erreur pendant l'enregistrement du tableau ") + NomTableau
                                  + QStringLiteral(" dans le dossier ") + NomDossier + QStringLiteral(" : ");
    // Each turn is a complete save; a new one starts only if the user accepts after the read-back
    // found a wrong line count.
    for (;;) {
        // The document was upgraded when it was loaded, so it is stamped with the current version
        // and the upgrades are not run on it again.
        SetVersion(VersionFichier);
        SetCellule(1, 0, Maintenant().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
        // Without a known path nothing is written: a document has to be loaded from a file, or
        // given its path, before it can be saved.
        if (Chemin.isEmpty() || !EstCheminTableauConnu(Chemin)) {
            SignalerErreur(prefixeErreur, kFichierIntrouvable);
            return false;
        }
        if (ExisteFichier(Chemin))
            OterMarqueUtilisation(Chemin);

        const int c = GetNombrePeriodes();
        bool commentaires = false;
        // The year block, at index c, is searched too: one comment anywhere makes the file carry
        // the comment column for each block.
        for (int p = 0; p <= c && !commentaires; ++p)
            commentaires = !ColonneVide(M, p);
        int largeurMax = 0;
        for (int p = 0; p <= c; ++p)
            largeurMax = std::max(largeurMax, GetNombreColonnes(p, true));
        if (commentaires) {
            // The widest period decides, so no period loses its columns
            // from 60 on to the shorter block.
            if (largeurMax > GetLargeurFichier())
                SetLargeurFichier(largeurMax);
        } else {
            // Without comments the width follows the widest period and can shrink; with comments
            // it can only grow.
            SetLargeurFichier(largeurMax);
        }
        const int stocke = GetLargeurFichier();
        // With comments the last value of a block is the comment. A width of 12 gives b = 61 with
        // the comment at position 60, and a width of 75 gives b = 101 with the comment at position
        // 100.
        const int b = commentaires ? (stocke <= 60 ? 61 : 101) : stocke;
        const int a = GetNombreLignesEleves();

        // The settings must be in their cells before the loop below reads them.
        EcrireChampsEntete(*this);
        if (ModeUniversite && GetTypeTableau() == TypeTableau::SyntheseClasse)
            EcrireParametresUniversite();

        QByteArray contenu;
        // Only an estimate, at four bytes a line, to avoid repeated growth of the buffer; a longer
        // content still fits.
        contenu.reserve(static_cast<qsizetype>(LignesAttendues(b, a, c)) * 4);
        AjouterTexte(QString::number(b), contenu);
        AjouterTexte(QString::number(a), contenu);
        // The star depends on the same limit as b above. It tells LireBlocPeriode that position 60
        // is an ordinary column and not the comment.
        AjouterTexte((stocke >= 61 ? QStringLiteral("*") : QString()) + QString::number(c), contenu);
        for (int groupe = 0; groupe < a + 22; ++groupe) {
            const int row = LigneFichierVersLigne(groupe, a);
            AjouterValeur(*this, 0, row, contenu);
            AjouterValeur(*this, 1, row, contenu);
            for (int p = 0; p <= c; ++p) {
                const int B = DebutBloc(p);
                const int valeurs = p < c ? b : b + c;
                for (int k = 0; k < valeurs; ++k) {
                    // The comment leaves its column M to take the last position of the period's
                    // width. In the year block the values per period follow it.
                    const int index = (commentaires && k == b - 1) ? M : k;
                    AjouterValeur(*this, B + index + 2, row, contenu);
                }
                for (int j = 3; j <= 6; ++j)
                    AjouterValeur(*this, B + M + j, row, contenu);
            }
        }
        {
            ModeEcritureFichier modeEcriture;
            QString erreur;
            // On failure the table stays marked as modified, so the changes are still known to be
            // unsaved.
            if (!RemplacerFichier(Chemin, contenu, &erreur)) {
                SignalerErreur(prefixeErreur, erreur);
                return false;
            }
        }

        // Read back: the header's promise against the lines on disk.
        QByteArray relu;
        qint64 lues = 0;
        // Different from the initial count of 0, so a file that cannot be read back does not pass
        // for a good save; a header that cannot be decoded leaves it at -1 as well.
        qint64 attendu = -1;
        if (LireFichierOctets(Chemin, relu)) {
            QStringList lignesEntete;
            lues = CompterLignes(relu, lignesEntete);
            EnteteFichier entete;
            if (LireEntete(lignesEntete, entete) && EnteteValide(entete))
                attendu = LignesAttendues(entete);
        }
        if (lues == attendu) {
            TableauModifie = false;
            return true;
        }
        // Names the first wrong line. With 2870 lines expected, 2872 found gives 2871, the first
        // one too many, and 2860 found gives 2861, the first one missing.
        const qint64 ligne = (attendu >= 0 && lues > attendu) ? attendu + 1 : lues + 1;
        const ReponseMessage reponse =
            AfficherMessage(TypeMessage::Avertissement,
                            QStringLiteral("Le tableau ") + NomDossier + QLatin1Char('/') + NomTableau
                                + QStringLiteral("n'a pas été correctement enregistré.")
                                + QStringLiteral(" (anomalie à la ligne ") + QString::number(ligne)
                                + QLatin1Char(')'),
                            BoutonsMessage::OkAnnuler);
        if (reponse != ReponseMessage::Ok)
            return false;
    }
}

} // namespace qv
