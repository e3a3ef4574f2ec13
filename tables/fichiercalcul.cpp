/*
 * Reads and writes a table's two side files: a binary one of per-case coefficients and a text one
 * of university thresholds and labels. Paths are built from folder and table ids and pass through
 * ResoudreChemin before use. The calculation reader fills the caller's list, ListeCasCalcul and
 * the three globals; the writer takes its header from those globals, so they must describe the
 * list it is given. The university pair works on the grid's own thresholds and labels.
 */
#include "tables/fichiercalcul.h"

#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/listetableaux.h"
#include "base/nomsdossiers.h"
#include "base/outils.h"
#include "platform/fichiertexte.h"
#include "platform/fluxenregistrement.h"
#include "platform/nomsfichiers.h"
#include "tables/grilletableau.h"
#include "tables/nombrescellules.h"

#include <QFileInfo>

#include <optional>

namespace qv {

int32_t NombreCasCalcul = 0;
int32_t NombreColonnesCalcul = 0;
bool CalculMoyActif = false;

namespace {

// Bytes of one record on file; it must change with the fields read in LireCalculMoyennes and
// written in EcrireCalculMoyennes.
constexpr int kTailleEnregistrement = 20;
constexpr int kLongueurCoef = 10;
constexpr int kLongueurLibelle = 50;
// More cases than any table's columns can combine: a count beyond it is a
// damaged file, not a list to build.
constexpr int32_t kMaxCas = 0x10000;

const QString kLectureCalcul =
    QStringLiteral("Erreur dans la lecture du fichier de calcul des moyennes (calcul.)  : ");
const QString kCasHorsLimites = QStringLiteral("Numéro de cas hors limites.");
const QString kLectureUniversite =
    QStringLiteral("Erreur dans la lecture du fichier des paramètres université (parauniv.)  : ");
const QString kEcritureUniversite =
    QStringLiteral("Erreur à l'enregistrement du fichier  des paramètres universités  (parauniv.) ");

// The threshold lines hold the number as the Windows edition writes it,
// with the decimal comma; a point is read too.
std::optional<double> LireSeuil(QString Texte)
{
    // With a comma and a point together, as in "1.234,5", the replacement below would leave two
    // points, so such text is refused.
    if (Texte.count(QLatin1Char(',')) + Texte.count(QLatin1Char('.')) > 1)
        return std::nullopt;
    Texte.replace(QLatin1Char(','), QLatin1Char('.'));
    double valeur = 0;
    if (!ConvertirStrict(Texte, valeur))
        return std::nullopt;
    return valeur;
}

} // namespace

QString CheminFichierCalcul(int32_t IdDossier, int32_t IdTableau)
{
    return CheminDossierTableaux(CheminBase, false, IdDossier) + QStringLiteral("calcul.") + QString::number(IdTableau);
}

QString CheminFichierCalcul(const TGrilleTableau& Tableau)
{
    const int32_t dossier = GetNumeroDossier(Tableau.NomDossier, false);
    return CheminFichierCalcul(dossier, GetIdTableauParNom(Tableau.NomTableau, dossier, false));
}

// Folder 3 and table 12 give a path ending in Synth/Doss3parauniv.12.
QString CheminParametresUniversite(const QString& Racine, int32_t IdDossier, int32_t IdTableau)
{
    return AvecSeparateurFinal(Racine) + QStringLiteral("Synth/Doss") + QString::number(IdDossier)
           + QStringLiteral("parauniv.") + QString::number(IdTableau);
}

QString CheminParametresUniversite(const TGrilleTableau& Tableau)
{
    const int32_t dossier = GetNumeroDossier(Tableau.NomDossier, true);
    return CheminParametresUniversite(CheminBase, dossier, GetIdTableauParNom(Tableau.NomTableau, dossier, true));
}

// ---- Calculation file ---------------------------------------------------------------

int TGrilleTableau::GetRangColonneCalcul(int IdTableau)
{
    const int periode = GetPeriodeCourante();
    const int colonnes = GetNombreColonnes(periode, true);
    int rang = 0;
    for (int c = 0; c < colonnes; ++c) {
        // Columns with coefficient M take no rank: with coefficients 1, M, 2 the third column has
        // rank 2. Ranks start at 1, which leaves 0 to say that no counted column is linked to the
        // table.
        if (EstEgalSansAccents(GetCoefficient(periode, c), QStringLiteral("M")))
            continue;
        ++rang;
        if (GetIdTableauLien(c, periode) == IdTableau)
            return rang;
    }
    return 0;
}

// Returns false for a missing or refused file, true once the data is taken or when the file is
// empty; a failed read throws ErreurFichierBase. The lists are emptied and the coefficients
// switched off first, so no way out leaves an earlier table's cases behind.
bool TGrilleTableau::LireCalculMoyennes(ListeBase<TCalculMoy>& Liste)
{
    Liste.clear();
    ListeCasCalcul.clear();
    CalculMoyActif = false;
    const QString chemin = ResoudreChemin(CheminFichierCalcul(*this));
    if (!QFileInfo(chemin).isFile())
        return false;
    QByteArray contenu;
    QString erreur;
    if (!LireFichierOctets(chemin, contenu, &erreur))
        throw ErreurFichierBase(kLectureCalcul + erreur);
    if (contenu.isEmpty())
        return true;

    // A damaged file is reported and read as no file: its counts and cases
    // are only taken once every record has been read.
    const auto refuser = [](const QString& Detail) {
        SignalerErreur(kLectureCalcul, Detail);
        return false;
    };
    LecteurEnregistrements flux(contenu);
    const int32_t cas = flux.LireEntier32();
    const int32_t colonnes = flux.LireEntier32();
    // The header is read in the order EcrireCalculMoyennes writes it: two counts, this word, six
    // filler bytes. Only the value 1 switches the coefficients on.
    const bool actif = flux.LireMot() == 1;
    flux.Sauter(6);
    if (!flux.Ok() || cas < 0 || colonnes < 0)
        return refuser(kFinFichierInattendue);
    if (cas > kMaxCas)
        return refuser(kCasHorsLimites);
    // Widened before multiplying, as the product of two 32-bit counts can overflow. 3 cases of 4
    // columns make 12 records, so 240 bytes must remain; testing this before the reserve keeps
    // damaged counts from claiming huge amounts of memory.
    const int64_t enregistrements = int64_t(cas) * colonnes;
    if (enregistrements * kTailleEnregistrement > flux.Restant())
        return refuser(kFinFichierInattendue);

    ListeBase<TCalculMoy> lus;
    lus.reserve(static_cast<std::size_t>(enregistrements));
    for (int64_t k = 0; k < enregistrements; ++k) {
        const int32_t numero = flux.LireEntier32();
        const int32_t idTableau = flux.LireEntier32();
        const bool actifCas = flux.LireOctet() != 0;
        const QString coef = flux.LireTexte(kLongueurCoef);
        // The case number becomes an index into chaines further down, so it must lie in 1..cas.
        if (numero < 1 || numero > cas)
            return refuser(kCasHorsLimites);
        lus.push_back(std::make_shared<TCalculMoy>(numero, idTableau, actifCas, coef));
    }

    ListeBase<TChaineCas> chaines;
    chaines.reserve(static_cast<std::size_t>(cas));
    for (int32_t n = 1; n <= cas; ++n)
        chaines.push_back(std::make_shared<TChaineCas>(n, QString(colonnes, QLatin1Char('0'))));
    for (const auto& calcul : lus) {
        if (!calcul->Actif)
            continue;
        QString& texte = chaines[static_cast<std::size_t>(calcul->NumeroCas - 1)]->Texte;
        const int rang = GetRangColonneCalcul(calcul->IdTableau);
        // An active record turns its column's character to '1': rank 3 of 4 columns gives "0010".
        // Rank 0, for a table linked to no counted column, and ranks beyond the stored column
        // count are passed over.
        if (rang >= 1 && rang <= texte.size())
            texte[rang - 1] = QLatin1Char('1');
    }
    NombreCasCalcul = cas;
    NombreColonnesCalcul = colonnes;
    CalculMoyActif = actif;
    Liste = std::move(lus);
    ListeCasCalcul = std::move(chaines);
    return true;
}

// The header counts come from the globals, not from Liste. LireCalculMoyennes expects cases times
// columns records, so a shorter list makes a file it refuses, and records beyond that number are
// not read back.
void TGrilleTableau::EcrireCalculMoyennes(const ListeBase<TCalculMoy>& Liste)
{
    EcrivainEnregistrements flux;
    flux.EcrireEntier32(NombreCasCalcul);
    flux.EcrireEntier32(NombreColonnesCalcul);
    flux.EcrireMot(CalculMoyActif ? 1 : 0);
    flux.EcrireZeros(6);
    for (const auto& calcul : Liste) {
        flux.EcrireEntier32(calcul->NumeroCas);
        flux.EcrireEntier32(calcul->IdTableau);
        flux.EcrireOctet(calcul->Actif ? 1 : 0);
        flux.EcrireTexte(calcul->Coef, kLongueurCoef);
    }
    RemplacerFichierBaseOuLever(ResoudreChemin(CheminFichierCalcul(*this)), flux.Donnees());
}

// ---- University parameters ---------------------------------------------------------------

void TGrilleTableau::LireParametresUniversite()
{
    // Defaults come first, so a missing or unreadable file leaves these scales. After a bad
    // threshold, the values read before it stay and the rest keep their defaults.
    SeuilsGrades1 = {60, 42, 0, -1};
    SeuilsGrades2 = {60, 54, 48, 0};
    LibellesGrades1.fill(QString());
    LibellesGrades2.fill(QString());
    LibelleValide.clear();
    LibelleNonValide.clear();

    QString chemin;
    try {
        chemin = ResoudreChemin(CheminParametresUniversite(*this));
    } catch (const ErreurFichierBase& e) {
        SignalerErreur(kLectureUniversite, e.Texte());
        return;
    }
    if (!QFileInfo(chemin).isFile())
        return;
    QStringList lignes;
    QString erreur;
    if (!LireLignesTexte(chemin, lignes, &erreur)) {
        SignalerErreur(kLectureUniversite, erreur);
        return;
    }
    // A line the file no longer holds reads empty, as in the Windows
    // edition, where an empty threshold stops the reading with its error.
    qsizetype suivante = 0;
    // Each call takes the next line, so the reads below must follow the order in
    // EcrireParametresUniversite: two validation labels, then four threshold and label pairs for
    // each scale, 18 lines in all.
    const auto ligne = [&] { return suivante < lignes.size() ? lignes[suivante++] : QString(); };
    LibelleValide = ligne().left(kLongueurLibelle);
    LibelleNonValide = ligne().left(kLongueurLibelle);
    const auto lireEchelle = [&](std::array<double, 4>& Seuils, std::array<QString, 4>& Libelles) {
        for (std::size_t k = 0; k < 4; ++k) {
            const QString texte = ligne();
            const auto seuil = LireSeuil(texte);
            if (!seuil) {
                SignalerErreur(kLectureUniversite,
                               QStringLiteral("'%1' n'est pas une valeur numérique correcte.").arg(texte));
                return false;
            }
            Seuils[k] = *seuil;
            Libelles[k] = ligne().left(kLongueurLibelle);
        }
        return true;
    };
    // The second scale is read only if the first was complete, since after a failure the line
    // position no longer matches its start.
    if (lireEchelle(SeuilsGrades1, LibellesGrades1))
        lireEchelle(SeuilsGrades2, LibellesGrades2);
}

void TGrilleTableau::EcrireParametresUniversite()
{
    QStringList lignes;
    // Every label takes exactly one line; a break inside it would shift all the lines after it
    // when read back.
    const auto texte = [](const QString& t) {
        QString s = t;
        s.remove(QLatin1Char('\r'));
        s.remove(QLatin1Char('\n'));
        return s;
    };
    lignes << texte(LibelleValide) << texte(LibelleNonValide);
    for (std::size_t k = 0; k < 4; ++k)
        lignes << TexteDecimalCourt(SeuilsGrades1[k]) << texte(LibellesGrades1[k]);
    for (std::size_t k = 0; k < 4; ++k)
        lignes << TexteDecimalCourt(SeuilsGrades2[k]) << texte(LibellesGrades2[k]);

    const QByteArray contenu = JoindreLignes(lignes);
    try {
        const QString chemin = ResoudreChemin(CheminParametresUniversite(*this));
        // A creation that fails once is tried again before giving up.
        try {
            RemplacerFichierBaseOuLever(chemin, contenu);
        } catch (const ErreurFichierBase&) {
            // An exception thrown here, inside the handler, goes to the outer catch, so a second
            // failure is reported and not tried again.
            RemplacerFichierBaseOuLever(chemin, contenu);
        }
    } catch (const ErreurFichierBase& e) {
        SignalerErreur(kEcritureUniversite, e.Texte());
    }
}

} // namespace qv
