/*
 * Saves, registers, deletes, sorts, fills and prepares for printing the tables kept in teacher and
 * synthesis folders. A table lives in two places, its own file and an entry in its folder's list,
 * and much of the code is about the order in which the two change and what is reported when only
 * one of them does. Deletions all end in SupprimerFichiersTableau, whether they come from one
 * table, a folder loop or the walk over all folders. Paths start from CheminBase, and in-use marks
 * on the files tell other workstations that a table is open.
 */
#include "tables/procedurestableaux.h"

#include "base/detenteurtableau.h"
#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/listetableaux.h"
#include "base/nomsdossiers.h"
#include "base/outils.h"
#include "base/servicesfenetres.h"
#include "base/synthclasses.h"
#include "platform/boitemessage.h"
#include "platform/erreursysteme.h"
#include "platform/fluxenregistrement.h"
#include "platform/horloge.h"
#include "platform/marqueutilisation.h"
#include "platform/nomsfichiers.h"
#include "platform/verroutableau.h"
#include "tables/fichiercalcul.h"
#include "tables/grilletableau.h"
#include "tables/liensimport.h"
#include "tables/tableauxpartages.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <exception>

namespace qv {

namespace {

QString Numero(int32_t Valeur)
{
    return QString::number(Valeur);
}

// Deletes a side file that may carry the in-use mark of a closed window.
void SupprimerFichierAnnexe(const QString& Chemin)
{
    const QString chemin = ResoudreChemin(Chemin);
    // A missing side file is no error, as a table need not have one.
    if (!ExisteFichier(chemin))
        return;
    OterMarqueUtilisation(chemin);
    QFile::remove(chemin);
}

// The wait window goes away however the task ends.
class Patientez
{
public:
    Patientez() { ServicesFenetres().MontrerPatientez(); }
    ~Patientez() { ServicesFenetres().CacherPatientez(); }
    // A copy would hide the wait window a second time, while the first object still needs it.
    Patientez(const Patientez&) = delete;
    Patientez& operator=(const Patientez&) = delete;
};

// The list of folder IdDossier is read again just before it is written, so
// the entries other workstations wrote since the folder was chosen stay;
// only Entree's own entry changes (it is added back when missing). A
// list marked in use elsewhere is not written (ErreurFichierBase), nor one
// that cannot be read whole: false then, with the reader's text in
// ErreurLecture.
bool DaterTableauDansListe(const TListTableaux& Entree, bool Synthese, int32_t IdDossier, QString& ErreurLecture)
{
    ListeBase<TListTableaux> liste;
    // A failed read has two meanings: with an error text the list is damaged and must not be
    // overwritten, without one there was no list to read or it is in use.
    if (!LireFichierListeTableaux(liste, Synthese, IdDossier, &ErreurLecture)) {
        if (!ErreurLecture.isEmpty())
            return false;
        const QString chemin
            = ResoudreChemin(CheminDossierTableaux(CheminBase, Synthese, IdDossier) + kNomListeTableaux);
        // This test has to come before the fallback below, which would otherwise write the list in
        // memory over one that another workstation holds.
        if (EstMarqueUtilisation(chemin))
            throw ErreurFichierBase(kFichierLectureSeule);
        // No list on disk: the folder's list as it was read is all there is.
        liste = ListeTableaux;
    }
    if (const auto entree = ChercherTableauParId(liste, Entree.Id))
        *entree = Entree;
    else
        liste.push_back(std::make_shared<TListTableaux>(Entree));
    EnregistrerFichierListeTableaux(liste, CheminBase, Synthese, IdDossier);
    return true;
}

// What the folder loops need from either kind of folder: Id finds its list file, Libelle names it
// in table paths and messages.
struct DossierATrier
{
    int32_t Id;
    QString Libelle;
};

// Opens each table of the folders in turn, sets its sort mode to 0 and saves it. Recap tables are
// left out. A table that will not open is noted and the run goes on; the noted ones are shown at
// the end.
void TrierDossiers(const std::vector<DossierATrier>& Dossiers, bool Synthese)
{
    IServicesFenetres& services = ServicesFenetres();
    // Keeps the gauge's maximum at 1 or more when there are no folders.
    const int maximum = std::max(1, static_cast<int>(Dossiers.size()));
    services.DefinirTachePatientez(QStringLiteral("Tri alphabétique"));
    services.DefinirCompteurPatientez(QString(), true);
    services.DefinirJaugePatientez(maximum, 0);
    // Names left from an earlier run would make the closing window appear for tables this run
    // never touched.
    services.ViderNonVerifies();
    {
        // Lives in an inner block so that the window is hidden before the modal one is shown, and
        // also when a list that cannot be read throws out of the loop.
        Patientez patientez;
        // A document of its own: the open table stays as it is.
        TGrilleTableau document;
        int traites = 0;
        int progression = 0;
        for (const DossierATrier& dossier : Dossiers) {
            services.DefinirDossierPatientez(QStringLiteral("Dossier : ") + dossier.Libelle);
            services.DefinirTableauPatientez(QStringLiteral("Tableau : "));
            ListeBase<TListTableaux> liste;
            LireFichierListeTableauxOuLever(liste, Synthese, dossier.Id);
            for (const auto& entree : liste) {
                if (entree->Genre == TypeTableau::Recapitulatif)
                    continue;
                services.DefinirTableauPatientez(QStringLiteral("Tableau : ") + entree->Nom);
                services.DefinirCompteurPatientez(Numero(traites) + QStringLiteral(" tableaux traités"), true);
                QString chemin;
                ConstruireCheminTableau(CheminBase, dossier.Libelle, entree->Nom, chemin, FichierTableau, Synthese);
                // An entry without a file is passed over silently and is not counted as treated.
                if (!ExisteFichier(chemin))
                    continue;
                ++traites;
                if (!document.Ouvrir(dossier.Libelle, entree->Nom, true, CheminBase, Synthese)) {
                    services.AjouterNonVerifie(QStringLiteral("Tableau ") + entree->Nom + QStringLiteral(" du dossier ")
                                               + dossier.Libelle);
                    continue;
                }
                document.SetModeTri(0);
                document.SetCellule(Options.NombreMaxColonnes + 6, 1, QStringLiteral("1"));
                // The save stamps the version and the date itself.
                document.Enregistrer();
            }
            // The gauge moves once per folder, whatever the number of its tables; the counter text
            // is what follows the tables.
            services.DefinirJaugePatientez(maximum, ++progression);
        }
        services.DefinirJaugePatientez(maximum, maximum);
    }
    if (!services.NonVerifies().isEmpty())
        services.MontrerPatientezModal();
}

// Deletes the tables of one folder based on (SurClasse, IdListe).
void SupprimerTableauxRattaches(const DossierATrier& Dossier, bool Synthese, bool SurClasse, int32_t IdListe)
{
    ListeBase<TListTableaux> liste;
    LireFichierListeTableauxOuLever(liste, Synthese, Dossier.Id);
    std::size_t i = 0;
    // The size is read again on each turn because SupprimerFichiersTableau reloads this same list.
    // With five entries and number 2 deleted, the old number 3 is now at 2, so i must not move.
    while (i < liste.size()) {
        const TListTableaux& entree = *liste[i];
        if (entree.SurClasse != SurClasse || entree.RattachementId != IdListe) {
            ++i;
            continue;
        }
        QString tableau;
        QString vurorer;
        QString pedago;
        ConstruireCheminTableau(CheminBase, Dossier.Libelle, entree.Nom, tableau, FichierTableau, Synthese);
        if (Synthese) {
            ConstruireCheminTableau(CheminBase, Dossier.Libelle, entree.Nom, vurorer, FichierVurorer, true);
            ConstruireCheminTableau(CheminBase, Dossier.Libelle, entree.Nom, pedago, FichierPedago, true);
        }
        // A copy, because the deletion refills the list and the entry behind the reference may be
        // gone when the message needs the name.
        const QString nom = entree.Nom;
        // A deletion reads the list back without the entry, whose place the
        // next one takes; a table the user keeps, or one that will not go,
        // is stepped over.
        QString echec;
        if (!SupprimerFichiersTableau(liste, tableau, vurorer, pedago, nom, Dossier.Id, Synthese, false, &echec)) {
            // An empty reason means the user declined or the table was not found, which calls for
            // no message.
            if (!echec.isEmpty())
                SignalerErreur(MessageTableauNonSupprime(nom, Dossier.Libelle), echec);
            ++i;
        }
    }
}

std::vector<DossierATrier> DossiersProfesseurs(const ListeBase<TProfesseur>& Dossiers)
{
    std::vector<DossierATrier> dossiers;
    // This label is used as the folder name in table paths, so its form must stay the one the
    // folders were created with.
    for (const auto& professeur : Dossiers)
        dossiers.push_back({ professeur->Id, professeur->Nom + kSeparateurDossier + professeur->Prenom });
    return dossiers;
}

std::vector<DossierATrier> DossiersSyntheses(const ListeBase<TDossSynth>& Dossiers)
{
    std::vector<DossierATrier> dossiers;
    for (const auto& dossier : Dossiers)
        dossiers.push_back({ dossier->Id, dossier->Nom });
    return dossiers;
}

void SupprimerDansDossiers(const std::vector<DossierATrier>& Dossiers, bool Synthese, bool SurClasse,
                           int32_t IdListe)
{
    for (const DossierATrier& dossier : Dossiers) {
        SupprimerTableauxRattaches(dossier, Synthese, SurClasse, IdListe);
        // Lets the interface react between folders. The loop runs over its own vector of ids and
        // labels, so a change to the global folder lists during these events does not disturb it.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    }
}

} // namespace

// Saves the open table, then, if asked, dates its entry in the folder's list. The result speaks
// only for the table file: once that is written the answer is true, even if the list could not be
// updated and an error was shown.
bool EnregistrerTableauCourant(bool MajListe)
{
    if (!TableauOuvert)
        return false;
    TGrilleTableau& tableau = *TableauOuvert;
    if (TableauSelectionne)
        TableauSelectionne->Nom = CouperTexte(tableau.NomTableau, 25);
    // Width, version and date are part of the table, so they are set before the write that carries
    // them to disk.
    tableau.SetLargeurFichier(tableau.GetNombreColonnes(tableau.GetPeriodeCourante(), true));
    tableau.SetVersion(TGrilleTableau::VersionFichier);
    tableau.SetCellule(1, 0, Maintenant().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    const TypeTableau type = tableau.GetTypeTableau();
    if (type == TypeTableau::SyntheseClasse) {
        // The teaching team is built before anything is written, so a failure here leaves the file
        // on disk as it was and does not clear TableauModifie.
        try {
            tableau.ConstruireEquipePedagogique();
        } catch (const ErreurFichierBase& e) {
            SignalerErreur(QStringLiteral("Erreur pendant l'enregistrement du tableau ") + tableau.NomTableau
                               + QStringLiteral(" dans le dossier ") + tableau.NomDossier + QStringLiteral(" : "),
                           e.Texte());
            return false;
        }
    }
    // The writer takes the mark off to replace the file; a failed write
    // must not leave the open table free for another workstation.
    const bool marque = EstMarqueUtilisation(tableau.Chemin);
    if (!tableau.Enregistrer()) {
        // The mark is put back only if it was there before and there is still a file to carry it.
        if (marque && ExisteFichier(tableau.Chemin))
            PoserMarqueUtilisation(tableau.Chemin);
        return false;
    }
    // The table stays open here after the save, so its file is marked whether or not it was marked
    // before.
    PoserMarqueUtilisation(tableau.Chemin);
    TableauModifie = false;
    ServicesFenetres().TableauEnregistre();
    if (MajListe && TableauSelectionne) {
        const bool synthese = EstTypeSynthese(type);
        const int32_t dossier = GetNumeroDossierCourant(synthese);
        TableauSelectionne->DateModif = DateHeureVersOle(Maintenant());
        // A negative number means no current folder, hence no list to update; the save still
        // counts.
        if (dossier >= 0) {
            // The table is already on disk, so a list error is shown here and not passed on to the
            // caller.
            try {
                QString erreur;
                if (!DaterTableauDansListe(*TableauSelectionne, synthese, dossier, erreur))
                    SignalerErreur(MessageListeTableauxEndommagee(tableau.NomDossier), erreur);
            } catch (const ErreurFichierBase& e) {
                SignalerErreur(QStringLiteral("Erreur pendant l'enregistrement de la liste des tableaux du dossier ")
                                   + tableau.NomDossier + QStringLiteral(" : "),
                               e.Texte());
            }
        }
    }
    return true;
}

// Gives the table an entry in the folder's list and sets its path; the table file itself is not
// written here. False means that the folder is unknown, while a list that cannot be read or
// written throws.
bool AjouterTableauDossier(TGrilleTableau& Tableau, const QString& Dossier, bool SurClasse, bool AjouterListe)
{
    const TypeTableau type = Tableau.GetTypeTableau();
    const bool synthese = EstTypeSynthese(type);
    const int32_t dossier = GetNumeroDossier(Dossier, synthese);
    if (dossier < 0)
        return false;
    ListeBase<TListTableaux> liste;
    LireFichierListeTableauxOuLever(liste, synthese, dossier);
    // The counter starts at 1 for this list instead of going on from another folder's. Ids are
    // used together with their folder, so the same number may occur in two folders.
    ProchainIdListeTableaux = 0;
    ++ProchainIdListeTableaux;
    const int32_t id = CalculerProchainId(FichierListeTableaux, liste, ProchainIdListeTableaux);
    liste.push_back(std::make_shared<TListTableaux>(id, CouperTexte(Tableau.NomTableau, 25), type,
                                                    SurClasse ? Tableau.GetIdClasse() : Tableau.GetIdRegroupement(),
                                                    SurClasse, DateHeureVersOle(Maintenant())));
    EnregistrerFichierListeTableaux(liste, CheminBase, synthese, dossier);
    // The list was found from Dossier but the path is built from the table's own NomDossier, so
    // both must name the same folder for entry and file to belong together.
    ConstruireCheminTableau(CheminBase, Tableau.NomDossier, Tableau.NomTableau, Tableau.Chemin, FichierTableau,
                            synthese);
    if (AjouterListe)
        ServicesFenetres().AjouterNomTableauDossiers(liste.back()->Nom);
    return true;
}

// Deletes the files and the entry of a table the caller still holds in memory. Nothing is
// returned: failures are shown to the user, and a refusal by the user stays silent.
void RetirerTableauDossier(const TGrilleTableau& Tableau, int32_t IdDossier, bool Synthese)
{
    QString vurorer;
    QString pedago;
    if (Synthese) {
        ConstruireCheminTableau(CheminBase, Tableau.NomDossier, Tableau.NomTableau, vurorer, FichierVurorer, true);
        ConstruireCheminTableau(CheminBase, Tableau.NomDossier, Tableau.NomTableau, pedago, FichierPedago, true);
    }
    try {
        ListeBase<TListTableaux> liste;
        QString echec;
        if (!SupprimerFichiersTableau(liste, Tableau.Chemin, vurorer, pedago, Tableau.NomTableau, IdDossier,
                                      Synthese, false, &echec)
            && !echec.isEmpty())
            SignalerErreur(MessageTableauNonSupprime(Tableau.NomTableau, Tableau.NomDossier), echec);
    } catch (const ErreurFichierBase& e) {
        SignalerErreur(QStringLiteral("Erreur pendant l'enregistrement de la liste des tableaux du dossier ")
                           + Tableau.NomDossier + QStringLiteral(" : "),
                       e.Texte());
    }
}

// Deletes a table's file, its list entry and its side files, in that order. True means all steps
// were run. False with a text in Echec means the deletion was refused or failed with the table
// kept; false with an empty Echec means that the folder or table is unknown or the user said no.
// An ErreurFichierBase from the list step is thrown only at the end, when the table file is
// already gone. Liste is an output: it is filled from disk.
bool SupprimerFichiersTableau(ListeBase<TListTableaux>& Liste, const QString& FichierTableau,
                              const QString& FichierVurorer, const QString& FichierPedago,
                              const QString& NomTableau, int32_t IdDossier, bool Synthese,
                              bool OuvertConfirme, QString* Echec)
{
    const auto echouer = [Echec](const QString& Raison) {
        if (Echec)
            *Echec = Raison;
        return false;
    };
    // Cleared at the start so that a reason from an earlier call is not taken for one of this
    // call.
    if (Echec)
        Echec->clear();
    if (IdDossier < 0)
        return false;
    // The id must be found while the entry still exists, as it later picks the entry to erase and
    // names the parameter or calculation file.
    int32_t idTableau = -1;
    try {
        idTableau = GetIdTableauParNom(NomTableau, IdDossier, Synthese);
    } catch (const ErreurFichierBase& e) {
        // Nothing has gone yet: the caller must not take this for a list
        // left behind by a deletion.
        return echouer(QStringLiteral("la liste des tableaux du dossier n'a pas pu être lue : ") + e.Texte());
    }
    if (idTableau < 0)
        return false;
    const QString fichier = ResoudreChemin(FichierTableau);
    // A missing table file does not stop the deletion: the entry and side files left behind are
    // still removed.
    const bool existe = ExisteFichier(fichier);
    // Open in another copy of this workstation, or through a view: that
    // copy's next save would bring the table back.
    if (const std::optional<DetenteurTableau> detenteur = DetenteurTableauTenu(fichier))
        return echouer(RaisonTableauOuvertAilleurs(*detenteur));
    // OuvertConfirme true means the question was already put, as SupprimerTableauxSansListe
    // assumes, so the mark alone no longer stops the deletion.
    if (existe && !OuvertConfirme && EstMarqueUtilisation(fichier)) {
        const ReponseMessage reponse = AfficherMessage(
            TypeMessage::Confirmation,
            QStringLiteral("Le tableau ") + NomTableau + QStringLiteral(" est ouvert sur un autre poste. ")
                + QStringLiteral("Êtes-vous sûr de vouloir supprimer le tableau ?"),
            BoutonsMessage::OuiNon);
        if (reponse != ReponseMessage::Oui)
            return false;
    }
    // A table file that stays keeps its entry: no list names a table gone.
    if (existe) {
        errno = 0;
        QFile table(fichier);
        if (!table.remove()) {
            // The reason is taken at once, before another file call is made. If the file has
            // vanished in spite of the failed removal, the goal is reached and the deletion goes
            // on.
            const QString raison = TexteErreurFichier(table);
            if (ExisteFichier(fichier))
                return echouer(raison);
        }
    }
    // The table file is gone: its side files and links must go with it even
    // when the list step fails (a legacy "table.dat" that will not go once
    // "table.tab" is written); that failure reaches the caller afterwards.
    std::exception_ptr erreurListe;
    try {
        // Only the list as it is on disk now is written back: a list gone or
        // taken by another workstation meanwhile is left to it.
        if (LireFichierListeTableauxOuLever(Liste, Synthese, IdDossier)) {
            // The entry is matched by id, in the list just read, so entries added by others since
            // are written back unchanged.
            Liste.erase(std::remove_if(Liste.begin(), Liste.end(),
                                       [idTableau](const auto& e) { return e->Id == idTableau; }),
                        Liste.end());
            EnregistrerFichierListeTableaux(Liste, CheminBase, Synthese, IdDossier);
        }
    } catch (const ErreurFichierBase&) {
        // Kept instead of handled here, so that the side files below are removed first; callers
        // rely on the later throw to tell a leftover entry from a table that was kept.
        erreurListe = std::current_exception();
    }

    // A later table drawing the same number must not inherit these.
    if (Synthese) {
        SupprimerFichierAnnexe(CheminParametresUniversite(CheminBase, IdDossier, idTableau));
        SupprimerFichierAnnexe(FichierVurorer);
        SupprimerFichierAnnexe(FichierPedago);
        NettoyerSynthesesClasses();
        ReconstruireSynthesesClasses(ListeSynth, false);
    } else {
        // A teacher table has one side file, its calculation file, found by folder and table id.
        SupprimerFichierAnnexe(CheminFichierCalcul(IdDossier, idTableau));
    }
    if (erreurListe)
        std::rethrow_exception(erreurListe);
    return true;
}

QString MessageTableauNonSupprime(const QString& NomTableau, const QString& Dossier)
{
    return QStringLiteral("Le tableau ") + NomTableau + QStringLiteral(" du dossier ") + Dossier
         + QStringLiteral(" n'a pas pu être supprimé : ");
}

void SupprimerSynthesesListe(bool SurClasse, int32_t IdListe)
{
    SupprimerDansDossiers(DossiersSyntheses(ListeDossSynth), true, SurClasse, IdListe);
}

void SupprimerTableauxListe(bool SurClasse, int32_t IdListe)
{
    SupprimerDansDossiers(DossiersProfesseurs(ListeProfesseurs), false, SurClasse, IdListe);
}

namespace {

// Calls Agir(folder, synthesis, entry, table path) for every table based on
// (SurClasse, IdListe): syntheses first, then teacher tables. A folder whose
// list cannot be read is named to Illisible; Agir false ends the walk.
template <class Action, class Echec>
bool ParcourirTableauxBases(bool SurClasse, int32_t IdListe, Action&& Agir, Echec&& Illisible)
{
    for (const bool synthese : {true, false}) {
        const std::vector<DossierATrier> dossiers
            = synthese ? DossiersSyntheses(ListeDossSynth) : DossiersProfesseurs(ListeProfesseurs);
        for (const DossierATrier& dossier : dossiers) {
            // Each folder's list is a local copy, so Agir may delete a table and rewrite the list
            // on disk without upsetting the loop.
            ListeBase<TListTableaux> liste;
            QString erreur;
            if (!LireFichierListeTableaux(liste, synthese, dossier.Id, &erreur)) {
                const QString chemin
                    = ResoudreChemin(CheminDossierTableaux(CheminBase, synthese, dossier.Id) + kNomListeTableaux);
                // No error text and no file means a folder without tables, which is passed over. A
                // list that is there but could not be read is reported, since its tables are
                // unknown.
                if (!erreur.isEmpty() || ExisteFichier(chemin))
                    Illisible(dossier);
                continue;
            }
            for (const auto& entree : liste) {
                if (entree->SurClasse != SurClasse || entree->RattachementId != IdListe)
                    continue;
                QString tableau;
                ConstruireCheminTableau(CheminBase, dossier.Libelle, entree->Nom, tableau, FichierTableau, synthese);
                if (!Agir(dossier, synthese, *entree, tableau))
                    return false;
            }
        }
    }
    return true;
}

} // namespace

// Asks about each marked table before any is deleted, and changes nothing itself. The first answer
// other than yes ends the walk and gives false, so the caller can still give up with all tables in
// place. It belongs before SupprimerTableauxSansListe, which asks no more questions.
bool ConfirmerTableauxOuvertsAilleurs(bool SurClasse, int32_t IdListe)
{
    return ParcourirTableauxBases(
        SurClasse, IdListe,
        [](const DossierATrier&, bool, const TListTableaux& Entree, const QString& Tableau) {
            const QString fichier = ResoudreChemin(Tableau);
            // One open in another copy of this workstation is not asked
            // about: its deletion is refused and named with the tables kept.
            if (!ExisteFichier(fichier) || !EstMarqueUtilisation(fichier) || VerrouTableauTenuAilleurs(fichier))
                return true;
            return AfficherMessage(TypeMessage::Confirmation,
                                   QStringLiteral("Le tableau ") + Entree.Nom
                                       + QStringLiteral(" est ouvert sur un autre poste. ")
                                       + QStringLiteral("Êtes-vous sûr de vouloir supprimer le tableau ?"),
                                   BoutonsMessage::OuiNon)
                == ReponseMessage::Oui;
        },
        [](const DossierATrier&) {});
}

// Deletes the tables based on the given list and goes on after each failure, sorting what is left
// in two: Conserves for tables still there or folders that could not be read, EntreesRestees for
// tables whose file is gone but whose list entry could not be removed.
TableauxRestes SupprimerTableauxSansListe(bool SurClasse, int32_t IdListe)
{
    TableauxRestes restes;
    ParcourirTableauxBases(
        SurClasse, IdListe,
        [&restes](const DossierATrier& Dossier, bool Synthese, const TListTableaux& Entree, const QString& Tableau) {
            QString vurorer;
            QString pedago;
            if (Synthese) {
                ConstruireCheminTableau(CheminBase, Dossier.Libelle, Entree.Nom, vurorer, FichierVurorer, true);
                ConstruireCheminTableau(CheminBase, Dossier.Libelle, Entree.Nom, pedago, FichierPedago, true);
            }
            const QString tableau = QStringLiteral("Tableau ") + Entree.Nom + QStringLiteral(" du dossier ")
                                  + Dossier.Libelle;
            QString echec;
            try {
                ListeBase<TListTableaux> liste;
                // The true stands for the consent already obtained by
                // ConfirmerTableauxOuvertsAilleurs.
                if (!SupprimerFichiersTableau(liste, Tableau, vurorer, pedago, Entree.Nom, Dossier.Id, Synthese,
                                              true, &echec))
                    restes.Conserves.append(echec.isEmpty() ? tableau
                                                            : tableau + QStringLiteral(" (") + echec
                                                                  + QStringLiteral(")"));
            } catch (const ErreurFichierBase& e) {
                // The exception comes after the table file was removed, so this table must not be
                // listed among those kept.
                restes.EntreesRestees.append(tableau + QStringLiteral(" (") + e.Texte() + QStringLiteral(")"));
            }
            if (QCoreApplication::instance())
                QCoreApplication::processEvents();
            return true;
        },
        [&restes](const DossierATrier& Dossier) {
            restes.Conserves.append(QStringLiteral("Tableaux du dossier ") + Dossier.Libelle);
        });
    return restes;
}

void TrierTousLesTableaux(const ListeBase<TProfesseur>& Dossiers)
{
    TrierDossiers(DossiersProfesseurs(Dossiers), false);
}

void TrierTousLesTableaux(const ListeBase<TDossSynth>& Dossiers)
{
    TrierDossiers(DossiersSyntheses(Dossiers), true);
}

void EffacerNotesColonne(TGrilleTableau& Tableau, int Colonne, int Periode)
{
    const int type = Tableau.GetTypePeriode(Periode);
    // A period of type 1 or 2 is cleared alone; for other types the column is cleared in all the
    // normal periods. With three normal periods, a call for period 1 clears periods 0, 1 and 2.
    const int debut = (type == 1 || type == 2) ? Periode : 0;
    const int fin = (type == 1 || type == 2) ? Periode : Tableau.GetNombrePeriodesNormales() - 1;
    const int eleves = Tableau.GetNombreLignesEleves();
    for (int p = debut; p <= fin; ++p) {
        const int col = TGrilleTableau::ColonneGrille(p, Colonne);
        // Rows 3 to 19, both included, are the column's cells above the pupils that are emptied;
        // the rows of the pupils follow in the next loop.
        for (int row = 3; row <= 19; ++row)
            Tableau.SetCellule(col, row, QString());
        for (int e = 0; e < eleves; ++e)
            Tableau.SetCellule(col, TGrilleTableau::LigneEleves + e, QString());
    }
}

// Writes the pupils of a class or group into the table's lines, in the order of the global lists.
// With ALaSuite they go after the existing ones: 20 pupils plus a class of 5, 2 of them already
// present, gives 23 lines.
void RemplirElevesTableau(bool ParClasse, int32_t IdListe, bool ALaSuite, TGrilleTableau& Tableau)
{
    int ligne = ALaSuite ? Tableau.GetNombreLignesEleves() : 0;
    const auto ajouter = [&](int32_t IdEleve) {
        // Only lines already filled or kept are searched, so a pupil listed twice in a group gets
        // one line.
        for (int e = 0; e < ligne; ++e)
            if (Tableau.GetIdEleve(e) == IdEleve)
                return;
        if (!ALaSuite && Tableau.EleveDansTableau(IdEleve))
            return;
        Tableau.SetIdEleve(ligne++, IdEleve);
    };
    if (ParClasse) {
        for (const auto& eleve : ListeEleves)
            if (eleve->ClasseId == IdListe)
                ajouter(eleve->Id);
    } else {
        for (const auto& membre : ListeElevesRgr)
            if (membre->RgpmentId == IdListe)
                ajouter(membre->EleveId);
    }
    // Set last, when the number of lines really used is known; skipped pupils leave no empty line.
    Tableau.SetNombreLignesEleves(ligne);
}

// Opens a table and brings it up to date for printing. False means only that it could not be
// opened; with Messages false this is not shown, and the caller has to deal with it.
bool ChargerTableauImpression(TGrilleTableau& Tableau, const QString& Dossier, const QString& Nom, int Periode,
                              bool Synthese, bool Messages)
{
    if (!Tableau.Ouvrir(Dossier, Nom, true, CheminBase, Synthese)) {
        if (Messages)
            AfficherMessage(TypeMessage::Avertissement,
                            QStringLiteral("Impossible d'imprimer ou de consulter l'aperçu du tableau ") + Nom
                                + QStringLiteral("(dossier ") + Dossier + QStringLiteral(")")
                                + QStringLiteral(" car celui-ci est déjà ouvert sur un autre poste."));
        return false;
    }
    // -1 asks for the table's own report period.
    const int periode = Periode == -1 ? Tableau.GetPeriodeBulletin() : Periode;
    Tableau.SetPeriodeCourante(periode);
    const TypeTableau type = Tableau.GetTypeTableau();
    if ((type == TypeTableau::SyntheseClasse || type == TypeTableau::Recapitulatif)
        && Tableau.GetNombreColonnes(periode, true) > 0) {
        // The print shows what the teachers' tables hold now.
        MettreAJourSynthese(Messages, Tableau, false, ImportSilencieux, -1);
        if (Messages) {
            ServicesFenetres().AutoriserFermeturePatientez(true);
            ServicesFenetres().CacherPatientez();
        }
    }
    // Comes after the synthesis update, so that the results are worked out from the marks just
    // brought in.
    Tableau.CalculerTout();
    return true;
}

} // namespace qv
