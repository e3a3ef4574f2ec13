/*
 * Feeds the recovery of a column or of comments from another table: folder and table names are
 * listed first, then the chosen table is loaded into a second document, and finally cells of that
 * document are copied into the open one. Loading goes through the bytes of the source file and a
 * temporary copy, with the file's state compared before and after the read. The loader works on
 * global calculation settings, so a guard object puts them back around it. Both copying functions
 * pair students by id, never by row position, and expect a source that loaded successfully.
 */
#include "tables/recuperationcolonne.h"

#include "base/choixdossiers.h"
#include "base/fichieroptions.h"
#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/nomsdossiers.h"
#include "base/reglesbase.h"
#include "platform/boitemessage.h"
#include "platform/erreursysteme.h"
#include "platform/fichiertexte.h"
#include "platform/nomsfichiers.h"
#include "tables/cheminstableaux.h"
#include "tables/fichiercalcul.h"
#include "tables/grilletableau.h"
#include "tables/marquescolonnes.h"
#include "tables/tableauxpartages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace qv {

namespace {

using disposition::M;

// What tells a file rewritten from the one read a moment before: a rename
// over it gives another inode, a write in place another size or time.
struct EmpreinteFichier
{
    bool Existe = false;
    ino_t Inode = 0;
    off_t Taille = 0;
    long long Secondes = 0;
    long Nanosecondes = 0;

    // Compares the five fields, so one differing value is enough to call the file changed. A file
    // that vanished differs too, through Existe.
    bool operator==(const EmpreinteFichier&) const = default;
};

EmpreinteFichier Empreinte(const QString& Chemin)
{
    struct stat etat {};
    EmpreinteFichier e;
    // A path that cannot be examined gives the default footprint, with Existe false, instead of an
    // error; the read that follows is what reports the failure.
    if (::stat(QFile::encodeName(Chemin).constData(), &etat) != 0)
        return e;
    e.Existe = true;
    e.Inode = etat.st_ino;
    e.Taille = etat.st_size;
    e.Secondes = etat.st_mtim.tv_sec;
    e.Nanosecondes = etat.st_mtim.tv_nsec;
    return e;
}

// Shared by the whole process; while it is null, LireSource goes to the disk.
LectureSource lectureSource = nullptr;

bool LireSource(const QString& Chemin, QByteArray& Octets, QString& Erreur)
{
    return lectureSource ? lectureSource(Chemin, Octets, &Erreur) : LireFichierOctets(Chemin, Octets, &Erreur);
}

// Keeps the settings that loading any table replaces but belong to the open
// one.
class GardeTableauOuvert
{
public:
    // The initialisers take the open table's values before the body changes OptionCalculPeriode;
    // clearing the option first would save false and lose the user's choice.
    GardeTableauOuvert()
        : calcul_(ListeCalculMoy)
        , cas_(ListeCasCalcul)
        , actif_(CalculMoyActif)
        , option_(OptionCalculPeriode)
    {
        // The source is read as stored, without the open table's option.
        OptionCalculPeriode = false;
    }
    // Runs on each way out of the block, an exception from the loader included, so the open table
    // never stays with the source's calculation lists.
    ~GardeTableauOuvert()
    {
        ListeCalculMoy = std::move(calcul_);
        ListeCasCalcul = std::move(cas_);
        CalculMoyActif = actif_;
        OptionCalculPeriode = option_;
    }
    // A second guard holding the same saved values would restore them twice, the later time over
    // settings that may have changed since.
    GardeTableauOuvert(const GardeTableauOuvert&) = delete;
    GardeTableauOuvert& operator=(const GardeTableauOuvert&) = delete;

private:
    ListeBase<TCalculMoy> calcul_;
    ListeBase<TChaineCas> cas_;
    bool actif_;
    bool option_;
};

// Zero and negative ids name no student; looking one up could pair two unrelated rows that carry
// the same special id.
bool EstEleve(int Id)
{
    return Id > 0;
}

} // namespace

void DefinirLectureSource(LectureSource Lecture)
{
    lectureSource = Lecture;
}

// ---- Folders and tables ------------------------------------------------------------

namespace {

// Synthesis folders are filtered one by one by access level and password, whatever Tous says; Tous
// only matters for teacher folders.
QStringList ListerDossiersRecuperation(bool Synthese, bool Tous)
{
    // A base file that cannot be read throws; the caller reports it.
    if (Synthese) {
        QStringList ouvrables;
        for (const QString& nom : LireNomsDossiersSynthese(true)) {
            const QString motDePasse = GetMotDePasseDossierSynthese(GetIdDossierSyntheseParNom(nom));
            const bool verrouille = GetProtectionDossier(true, motDePasse, NiveauAcces).Verrouille;
            if (!RefuserDossierVerrouille(verrouille, true, !motDePasse.isEmpty(), TypeTableau::SyntheseClasse,
                                          NiveauAcces, Options.ProfConsulterSynthesesProtegees))
                ouvrables.append(nom);
        }
        return ouvrables;
    }
    if (Tous)
        return LireNomsDossiersProfesseurs();
    // Without a current teacher there is no folder name to ask for, and the list is empty.
    if (!ProfesseurCourant)
        return {};
    return {GetNomDossierCourant(false)};
}

} // namespace

QStringList DossiersRecuperation(bool Synthese, bool Tous)
{
    // Only ErreurFichierBase becomes a message and an empty list; another exception goes on to the
    // caller.
    try {
        return ListerDossiersRecuperation(Synthese, Tous);
    } catch (const ErreurFichierBase& Erreur) {
        SignalerErreur(Synthese
                           ? QStringLiteral("Erreur dans la lecture du fichier des dossiers de synthèses (Quarvelo.db4)  : ")
                           : QStringLiteral("Erreur dans la lecture du fichier des professeurs (Quarvelo.db2)  : "),
                       Erreur.Texte());
        return {};
    }
}

QStringList TableauxRecuperation(bool Synthese, const QString& Dossier)
{
    // A teacher folder is found by cutting its caption back into surname and first name, so
    // Dossier must keep the caption layout that DossiersRecuperation gives.
    const int32_t id = Synthese ? GetIdDossierSyntheseParNom(Dossier)
                                : GetIdProfesseurParNom(ExtraireNomDossier(Dossier), ExtrairePrenomDossier(Dossier));
    const int32_t prochainId = ProchainIdListeTableaux;
    // Set before the list is read, so the counter is restored on the early return as well as on
    // the normal one.
    const auto retablir = qScopeGuard([prochainId] { ProchainIdListeTableaux = prochainId; });
    ListeBase<TListTableaux> liste;
    QString erreur;
    if (!LireFichierListeTableaux(liste, Synthese, id, &erreur)) {
        // A failed read that gives no text ends in an empty list without any message.
        if (!erreur.isEmpty())
            SignalerErreur(MessageListeTableauxEndommagee(Dossier), erreur);
        return {};
    }
    QStringList noms;
    // The list can hold null entries, which have no name to show.
    for (const auto& entree : liste)
        if (entree)
            noms.append(entree->Nom);
    return noms;
}

bool ToutesLaColonnePossible(TypeTableau TypeOuvert, bool SourceProfesseurs)
{
    return TypeOuvert == TypeTableau::Professeur || (TypeOuvert == TypeTableau::SyntheseClasse && !SourceProfesseurs);
}

// ---- Reading the source ---------------------------------------------------------------

EtatSource ChargerSourceRecuperation(TGrilleTableau& Document, const QString& Dossier, const QString& Tableau,
                                     bool Synthese)
{
    // Emptied before the first check, so that an early return cannot leave a previously loaded
    // source in Document.
    Document.Reinitialiser();
    QString chemin;
    ConstruireCheminTableau(CheminBase, Dossier, Tableau, chemin, FichierTableau, Synthese);
    if (!EstCheminTableauConnu(chemin) || !ExisteFichier(chemin))
        return EtatSource::Absent;

    // The file is read once, as it stands, and never written: its in-use
    // mark belongs to the workstation that holds it.
    const EmpreinteFichier avant = Empreinte(chemin);
    QByteArray octets;
    QString erreur;
    if (!LireSource(chemin, octets, erreur)) {
        AfficherMessage(TypeMessage::Avertissement, TexteTableauIllisible(Tableau, Dossier, chemin, erreur));
        return EtatSource::Illisible;
    }
    // Two tests are needed: the footprint shows a change made during the read, the length shows a
    // short read of an unchanged file. With a size of 4096 before and 4000 bytes received, the
    // result is EnEcriture even if both footprints agree.
    if (Empreinte(chemin) != avant || octets.size() != avant.Taille) {
        AfficherMessage(TypeMessage::Information,
                        QStringLiteral("Le tableau ") + Tableau + QStringLiteral(" est ouvert sur un autre poste."));
        return EtatSource::EnEcriture;
    }

    // The reader checks, cuts and loads the private copy.
    const QString racineTemp = QFileInfo(CheminTemp).isDir() ? CheminTemp : QDir::tempPath();
    // The directory and the copy in it are deleted when this object goes out of scope, so nothing
    // may refer to the copy after the function returns.
    QTemporaryDir copie(racineTemp + QStringLiteral("/recuperation-XXXXXX"));
    const QString cheminCopie = copie.filePath(QFileInfo(chemin).fileName());
    // What failed then is the private copy: it is the one named.
    if (!copie.isValid() || !RemplacerFichier(cheminCopie, octets, &erreur)) {
        // Without a valid directory there is no copy to name, so the message names the temporary
        // root and the directory's own error; otherwise it names the copy and the write error.
        AfficherMessage(TypeMessage::Avertissement,
                        TexteTableauIllisible(Tableau, Dossier, copie.isValid() ? cheminCopie : racineTemp,
                                              copie.isValid() ? erreur
                                                              : TexteErreurFichier(QFileDevice::OpenError,
                                                                                   copie.errorString(), racineTemp)));
        return EtatSource::Illisible;
    }
    // Both start at the failing value, so a loader that returns without setting them counts as a
    // failure.
    bool libre = false;
    EtatChargement etat = EtatChargement::Endommage;
    {
        // Must be built before ChargerFichier and destroyed right after it: the inner block
        // restores the open table's settings before the result is examined.
        const GardeTableauOuvert garde;
        Document.NomDossier = Dossier;
        Document.NomTableau = Tableau;
        Document.Chemin = cheminCopie;
        Document.ChargerFichier(libre, etat, true, CheminTemp + QLatin1Char(' '), Synthese);
    }
    // A partly loaded document is emptied again, so that the caller never copies from it.
    if (!libre || etat != EtatChargement::Charge) {
        Document.Reinitialiser();
        return EtatSource::Illisible;
    }
    // The document gets the real path back, as the copy's path stops existing on return.
    Document.Chemin = chemin;
    return EtatSource::Charge;
}

std::vector<std::array<QString, 3>> LignesColonnesRecuperation(TGrilleTableau& Source, int Periode)
{
    std::vector<std::array<QString, 3>> lignes;
    // Row r of the list is column r of the period, and the comments row comes right after, at
    // index n. With 10 columns the numbers run from " 1" to "10" and the comments are at index 10;
    // with none, the comments row stands alone.
    const int n = std::min(Source.GetNombreColonnes(Periode, true), M());
    for (int r = 0; r < n; ++r)
        lignes.push_back({QString::number(r + 1).rightJustified(2, QLatin1Char(' ')),
                          Source.GetTitreColonne(Periode, r, false), Source.GetSousTitreColonne(Periode, r)});
    lignes.push_back({QStringLiteral("Col"), kLigneAppreciations, QString()});
    return lignes;
}

// ---- Copying into the open table -------------------------------------------------------

QString QuestionRecupererAppreciations(const QString& PeriodeSource, const QString& TableauSource,
                                       const QString& DossierSource, const QString& PeriodeCible)
{
    return QStringLiteral("Attention ! Vous allez récupérer les appréciations de la période du ") + PeriodeSource
           + QStringLiteral(" du tableau ") + TableauSource + QStringLiteral(" du dossier de  ") + DossierSource
           + QStringLiteral("  dans la periode du ") + PeriodeCible
           + QStringLiteral(". Etes-vous sûr de vouloir continuer ?");
}

void RecupererAppreciations(TGrilleTableau& Cible, int Periode, const TGrilleTableau& Source, int PeriodeSource)
{
    // A target student without a row in the source keeps the present comment.
    const int eleves = Cible.GetNombreLignesEleves();
    for (int e = 0; e < eleves; ++e) {
        // Deleted and removed rows name no student: none of them is paired.
        const int id = Cible.GetIdEleve(e);
        const int s = EstEleve(id) ? Source.ChercherLigneEleve(id) : -1;
        if (s >= 0)
            Cible.SetAppreciation(Periode, e, Source.GetAppreciation(PeriodeSource, s));
    }
}

void RecupererColonneDocument(TGrilleTableau& Cible, int Periode, int Colonne, TGrilleTableau& Source,
                              int PeriodeSource, int ColonneSource, bool NotesSeules, const QDate& Aujourdhui)
{
    // Both columns must lie in 0 to M() - 1; otherwise the target is left untouched.
    if (Colonne < 0 || Colonne >= M() || ColonneSource < 0 || ColonneSource >= M())
        return;
    const TypeTableau type = Cible.GetTypeTableau();
    const int n = Cible.GetNombreColonnes(Periode, true);
    // Done before any cell is written. With 5 columns in use, choosing column 5 (the sixth) asks
    // for a width of 6.
    if (Colonne >= n)
        Cible.SetLargeurFichier(n + 1);
    if (type == TypeTableau::Professeur)
        Cible.SetNumeroColonne(Colonne, Periode, Cible.NouveauNumeroColonne(Colonne, Periode));

    const int col = TGrilleTableau::ColonneGrille(Periode, Colonne);
    const int src = TGrilleTableau::ColonneGrille(PeriodeSource, ColonneSource);
    // In a normal period of a synthesis the headers and coefficient are written to the normal
    // periods together, while statistics and marks further down go to Periode alone.
    const bool normaleSynthese = EstPeriodeNormaleSynthese(Cible, Periode);
    const int normales = Cible.GetNombrePeriodesNormales();
    if (NotesSeules) {
        // Rows 0 to 2 hold title, second header and coefficient. A single filled one marks the
        // column as already described, and its headers are then kept.
        const bool sansEntete = Cible.GetCellule(col, 0).isEmpty() && Cible.GetCellule(col, 1).isEmpty()
                                && Cible.GetCellule(col, 2).isEmpty();
        if (sansEntete) {
            if (normaleSynthese) {
                for (int p = 0; p < normales; ++p)
                    Cible.SetCoefficient(p, Colonne, QStringLiteral("1"), false);
            } else {
                if (type == TypeTableau::Professeur)
                    Cible.SetCellule(col, 1, Aujourdhui.toString(QStringLiteral("dd/MM/yyyy")));
                Cible.SetCoefficient(Periode, Colonne, QStringLiteral("1"), false);
            }
        }
    } else {
        const QString titre = Source.GetTitreColonne(PeriodeSource, ColonneSource, false);
        const QString sousTitre = Source.GetSousTitreColonne(PeriodeSource, ColonneSource);
        const QString coefficient = Source.GetCoefficient(PeriodeSource, ColonneSource);
        if (type == TypeTableau::SyntheseClasse) {
            // A synthesis's headers are subject and teacher ids: taken as
            // stored from another class synthesis, else found from the
            // texts shown.
            const bool memeGenre = Source.GetTypeTableau() == TypeTableau::SyntheseClasse;
            const bool sourcePartagee = memeGenre && EstPeriodeNormaleSynthese(Source, PeriodeSource);
            // A source whose normal periods share headers is read at period 0: for its period 2,
            // column 4, the ids come from period 0, column 4. Another source period is read in
            // place.
            const int brut = TGrilleTableau::ColonneGrille(sourcePartagee ? 0 : PeriodeSource, ColonneSource);
            // With 3 normal periods the loop covers 0 to 2; outside them it makes a single pass,
            // on Periode.
            const int premiere = normaleSynthese ? 0 : Periode;
            const int derniere = normaleSynthese ? normales - 1 : Periode;
            for (int p = premiere; p <= derniere; ++p) {
                const int c = TGrilleTableau::ColonneGrille(p, Colonne);
                // Ids are written cell by cell in each period of the loop, whereas shown texts go
                // through the title setters once, for the first period.
                if (memeGenre) {
                    Cible.SetCellule(c, 0, Source.GetCellule(brut, 0));
                    Cible.SetCellule(c, 1, Source.GetCellule(brut, 1));
                } else if (p == premiere) {
                    Cible.SetTitreColonne(p, Colonne, titre);
                    Cible.SetSousTitreColonne(p, Colonne, sousTitre);
                }
                Cible.SetCellule(c, 2, coefficient);
            }
            // The year's column lies one period past the last, outside the loop above, so its two
            // id cells are written separately.
            if (normaleSynthese && memeGenre) {
                // The year shows period 0's subjects.
                const int annee = TGrilleTableau::ColonneGrille(Cible.GetNombrePeriodes(), Colonne);
                Cible.SetCellule(annee, 0, Source.GetCellule(brut, 0));
                Cible.SetCellule(annee, 1, Source.GetCellule(brut, 1));
            }
        } else {
            Cible.SetCellule(col, 0, titre);
            Cible.SetCellule(col, 1, sousTitre);
            Cible.SetCellule(col, 2, coefficient);
        }
    }
    // Copied in both modes; rows 0 to 2 are left out because the branches above decide on them. An
    // empty source cell replaces a filled one.
    for (int r = 3; r <= 19; ++r)
        Cible.SetCellule(col, r, Source.GetCellule(src, r));

    const int eleves = Cible.GetNombreLignesEleves();
    // If a student is at row 4 here and row 9 in the source, the cell at LigneEleves + 9 goes to
    // LigneEleves + 4. A student the source lacks keeps the mark already in the column.
    for (int e = 0; e < eleves; ++e) {
        const int id = Cible.GetIdEleve(e);
        const int s = EstEleve(id) ? Source.ChercherLigneEleve(id) : -1;
        if (s >= 0)
            Cible.SetCellule(col, TGrilleTableau::LigneEleves + e,
                             Source.GetCellule(src, TGrilleTableau::LigneEleves + s));
    }
}

} // namespace qv
