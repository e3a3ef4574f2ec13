/*
 * Keeps the university grading tables in memory and in a text file of the open data set. Reading
 * first restores the defaults, then overlays three sections taken in a fixed order through one
 * shared line cursor; when the file is absent, the defaults are written instead. Saving writes the
 * same sections in the same order, so the two sides must change together. Both depend on
 * CheminBase, which has to point to the data set before either is called.
 */
#include "base/gradesuniversite.h"

#include "base/globales.h"
#include "base/lignesparametres.h"
#include "base/modefichier.h"
#include "base/outils.h"
#include "platform/erreursysteme.h"
#include "platform/fichiertexte.h"
#include "platform/marqueutilisation.h"
#include "platform/nomsfichiers.h"

namespace qv {

namespace {

// The defaults, restored before every read.
const std::array<QString, 5> kGradesECTS{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                         QStringLiteral("D"), QStringLiteral("E")};
constexpr std::array<int32_t, 5> kPourcentagesECTS{10, 25, 30, 25, 10};
const std::array<QString, 2> kGradesEchec{QStringLiteral("Fx"), QStringLiteral("F")};
constexpr std::array<int32_t, 2> kSeuilsUniversite{10, 6};
const std::array<QString, 3> kLibellesValidation{QStringLiteral("V"), QStringLiteral("NV"), QString()};

} // namespace

// Copied from constants defined above in this same file: initialisation follows that order, and
// moving the string constants below would copy strings not yet built.
std::array<QString, 5> GradesECTS = kGradesECTS;
std::array<int32_t, 5> PourcentagesECTS = kPourcentagesECTS;
std::array<QString, 2> GradesEchec = kGradesEchec;
std::array<int32_t, 2> SeuilsUniversite = kSeuilsUniversite;
std::array<QString, 3> LibellesValidation = kLibellesValidation;

namespace {

constexpr int kLongueurNomGrade = 10;

const QString kLectureGrades =
    QStringLiteral("Erreur dans la lecture du fichier des grades université (univ.db0)  : ");

QString CheminGrades()
{
    return ResoudreChemin(AvecSeparateurFinal(CheminBase) + kFichierGradesUniversite);
}

// One section: its count, then a name (and a value) per entry. Entries
// beyond the table are read and dropped, so the next section stays in step;
// a value line the file no longer holds leaves its default.
template <std::size_t N>
void LireSection(const QStringList& Lignes, qsizetype& Suivante, std::array<QString, N>& Noms,
                 std::array<int32_t, N>* Valeurs)
{
    if (Suivante >= Lignes.size())
        return;
    // A count of 0 or less reads nothing, and one too large stops at the last line. With 6 in the
    // first section, twelve lines are consumed and the sixth pair dropped; with 3, the last two
    // entries keep their defaults.
    const int nombre = ConvertirEnEntier(Lignes[Suivante++]);
    for (int k = 0; k < nombre && Suivante < Lignes.size(); ++k) {
        // The length limit is applied here, on reading; saving writes the texts as they stand.
        const QString nom = Lignes[Suivante++].left(kLongueurNomGrade);
        const bool dansTable = k < static_cast<int>(N);
        if (dansTable)
            Noms[static_cast<std::size_t>(k)] = nom;
        // The value line is consumed even for an entry outside the table; skipping it would make
        // the next name read a number.
        if (Valeurs && Suivante < Lignes.size()) {
            const int32_t valeur = ConvertirEnEntier(Lignes[Suivante++]);
            if (dansTable)
                (*Valeurs)[static_cast<std::size_t>(k)] = valeur;
        }
    }
}

} // namespace

void InitialiserGradesUniversite()
{
    GradesECTS = kGradesECTS;
    PourcentagesECTS = kPourcentagesECTS;
    GradesEchec = kGradesEchec;
    SeuilsUniversite = kSeuilsUniversite;
    LibellesValidation = kLibellesValidation;
}

bool LireFichierGradesUniversite()
{
    // Done before anything can fail, so an unreadable file leaves the defaults, not the values of
    // the data set opened before.
    InitialiserGradesUniversite();
    const QString chemin = CheminGrades();
    // The answer is then that of the write: a data folder that cannot be written gives false, with
    // the defaults in memory.
    if (!ExisteFichier(chemin))
        return EnregistrerFichierGradesUniversite();
    QStringList lignes;
    QString erreur;
    if (!LireLignesTexte(chemin, lignes, &erreur)) {
        SignalerErreur(kLectureGrades, erreur);
        return false;
    }
    qsizetype suivante = 0;
    LireSection(lignes, suivante, GradesECTS, &PourcentagesECTS);
    LireSection(lignes, suivante, GradesEchec, &SeuilsUniversite);
    // The size is spelled out because nullptr offers no array type to deduce it from, and the call
    // would not compile without it.
    LireSection<3>(lignes, suivante, LibellesValidation, nullptr);
    return true;
}

bool EnregistrerFichierGradesUniversite()
{
    // Each section starts with its table's size, the count LireSection expects, followed by name
    // and value in turn.
    EcrivainParametres e;
    e.Entier(static_cast<int32_t>(GradesECTS.size()));
    for (std::size_t k = 0; k < GradesECTS.size(); ++k) {
        e.Texte(GradesECTS[k]);
        e.Entier(PourcentagesECTS[k]);
    }
    e.Entier(static_cast<int32_t>(GradesEchec.size()));
    for (std::size_t k = 0; k < GradesEchec.size(); ++k) {
        e.Texte(GradesEchec[k]);
        e.Entier(SeuilsUniversite[k]);
    }
    e.Entier(static_cast<int32_t>(LibellesValidation.size()));
    // Labels have no value lines, which matches the nullptr given on reading. The third, empty by
    // default, is written too since the count includes it.
    for (const QString& libelle : LibellesValidation)
        e.Texte(libelle);

    const QString message = QStringLiteral("Erreur à l'enregistrement du fichier des grades université (")
                            + AvecSeparateurFinal(CheminBase) + kFichierGradesUniversite + QStringLiteral(")  : ");
    const QString chemin = CheminGrades();
    ModeEcritureFichier modeEcriture;
    // Tested before any write, so a marked file is reported and left as it is.
    if (EstMarqueUtilisation(chemin)) {
        SignalerErreur(message, kFichierLectureSeule);
        return false;
    }
    QString erreur;
    // A creation that fails once is tried again before giving up.
    if (!EcrireLignesTexte(chemin, e.Lignes(), &erreur) && !EcrireLignesTexte(chemin, e.Lignes(), &erreur)) {
        SignalerErreur(message, erreur);
        return false;
    }
    return true;
}

} // namespace qv
