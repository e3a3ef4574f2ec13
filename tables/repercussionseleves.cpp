/*
 * Carries the arrival, change of class or removal of students into the saved tables and syntheses.
 * Most of the work goes through ParcourirTableaux, which walks the folders and is given a test on
 * the list entry and a treatment for the opened table. For a change of class,
 * TransfererEleveSynthese gives the student's pieces in the shared ListePedagoEleves their new
 * folder and table numbers, and AjouterElevesTableaux then writes those that match the table he
 * enters, if ChangementClasseNotes is set. Full removals save the base files first and touch
 * tables afterwards, so a refused save leaves the tables alone.
 */
#include "tables/repercussionseleves.h"

#include "base/editioneleves.h"
#include "base/fichiereleves.h"
#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/listetableaux.h"
#include "base/nomsdossiers.h"
#include "base/pedago.h"
#include "base/reglesbase.h"
#include "base/servicesfenetres.h"
#include "base/synthclasses.h"
#include "base/outils.h"
#include "platform/boitemessage.h"
#include "platform/groupeecritures.h"
#include "platform/horloge.h"
#include "tables/grilletableau.h"
#include "tables/liensimport.h"
#include "tables/procedurestableaux.h"
#include "tables/servicesconseil.h"
#include "tables/tableauxpartages.h"

#include <QCoreApplication>
#include <QScopedValueRollback>

#include <algorithm>
#include <functional>
#include <set>

namespace qv {

namespace {

// Stands between the three parts of an appreciation kept as one text: "a", "b" and "c" become "a/
// -- /b/ -- /c". An empty part still keeps its separators, so the others hold their position.
const QString kSeparateurAppreciation = QStringLiteral("/ -- /");
const QString kEcritureElevesSortis
    = QStringLiteral("Erreur à l'enregistrement du fichier des élèves supprimés (Quarvelo.db8)  : ");

// What the walk needs of one folder: Id reads its list of tables, while Libelle serves to open the
// tables and to name the folder on screen.
struct DossierParcouru
{
    int32_t Id;
    QString Libelle;
    bool Synthese;
};

// The teacher folders in the teachers' order, then the synthesis folders.
std::vector<DossierParcouru> DossiersAParcourir()
{
    std::vector<DossierParcouru> dossiers;
    for (const auto& professeur : ListeProfesseurs)
        dossiers.push_back({ professeur->Id, GetNomDossierProfesseur(*professeur), false });
    for (const auto& dossier : ListeDossSynth)
        dossiers.push_back({ dossier->Id, dossier->Nom, true });
    return dossiers;
}

void TraiterMessagesEnAttente()
{
    // Pending events can run other handlers of the program in the middle of a walk. Without an
    // application object there is no event queue to serve and the call does nothing.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

QString TexteNonVerifie(const QString& Tableau, const QString& Dossier)
{
    return QStringLiteral("Tableau ") + Tableau + QStringLiteral(" du dossier ") + Dossier;
}

// Zero and negative counts both give Aucun. Plusieurs is glued to the number and must begin with
// its own space: 3 gives "3 tableaux sont concernés".
QString Compteur(int Nombre, const QString& Aucun, const QString& Un, const QString& Plusieurs)
{
    if (Nombre <= 0)
        return Aucun;
    if (Nombre == 1)
        return Un;
    return QString::number(Nombre) + Plusieurs;
}

// The wait window goes away even when a folder list fails the walk.
class FenetreAttente
{
public:
    explicit FenetreAttente(bool Montrer)
        : montree_(Montrer)
    {
        if (montree_)
            ServicesFenetres().MontrerPatientez();
    }
    ~FenetreAttente()
    {
        if (montree_)
            ServicesFenetres().CacherPatientez();
    }
    // A copy would hide the wait window a second time, when its own destructor runs.
    FenetreAttente(const FenetreAttente&) = delete;
    FenetreAttente& operator=(const FenetreAttente&) = delete;

private:
    bool montree_;
};

// Decides, from its list entry alone, whether a table is concerned.
using TestTableau = std::function<bool(const TListTableaux& Entree)>;
// Changes an opened table; true when it changed.
using Traitement = std::function<bool(TGrilleTableau& Tableau, const TListTableaux& Entree, bool Synthese)>;

// Opens every concerned table of every folder in a document of its own,
// treats it and saves it when it changed. A table that cannot be opened or
// saved is listed in the wait window and not counted. The number of tables
// saved changed.
int ParcourirTableaux(const QString& Tache, bool Progression, const TestTableau& Concerne,
    const Traitement& Traiter, bool MessagesParTableau)
{
    // With Progression the walk owns the wait window: it resets the texts and the gauge and
    // empties the list of unverified tables. Without it, failures are added to the list as it
    // stands, which lets RetirerTableauxRegroupements gather those of several walks and show them
    // once.
    IServicesFenetres& services = ServicesFenetres();
    const std::vector<DossierParcouru> dossiers = DossiersAParcourir();
    const int maximum = static_cast<int>(dossiers.size());
    if (Progression) {
        services.DefinirTachePatientez(Tache);
        services.DefinirDossierPatientez(QString());
        services.DefinirTableauPatientez(QString());
        services.DefinirCompteurPatientez(QString(), true);
        services.DefinirJaugePatientez(maximum, 0);
        services.ViderNonVerifies();
    }
    // The open table's changed state belongs to the table window: saving
    // the walk's own documents must not make it forget unsaved edits.
    const QScopedValueRollback<bool> garde(TableauModifie);
    TGrilleTableau document;
    int changes = 0;
    int position = 0;
    {
        const FenetreAttente attente(Progression);
        for (const DossierParcouru& dossier : dossiers) {
            if (Progression)
                services.DefinirJaugePatientez(maximum, position);
            // The gauge shows the folders finished before this one: with 5 folders it goes from 0
            // to 4 here, and reaches 5 only after the loop.
            ++position;
            ListeBase<TListTableaux> liste;
            // A list that cannot be read ends the whole walk by an exception. The tables saved
            // before it stay saved.
            LireFichierListeTableauxOuLever(liste, dossier.Synthese, dossier.Id);
            for (const auto& entree : liste) {
                if (Progression) {
                    services.DefinirDossierPatientez(
                        QStringLiteral("Recherche dans le dossier : ") + dossier.Libelle);
                    services.DefinirTableauPatientez(QStringLiteral("Tableau : ") + entree->Nom);
                    services.DefinirCompteurPatientez(TexteTableauxConcernes(changes), true);
                }
                // The test comes before the opening, so a table that is not concerned is never
                // opened, nor listed as unverified.
                if (!Concerne(*entree))
                    continue;
                if (!document.Ouvrir(
                        dossier.Libelle, entree->Nom, true, CheminBase, dossier.Synthese)) {
                    services.AjouterNonVerifie(TexteNonVerifie(entree->Nom, dossier.Libelle));
                } else if (Traiter(document, *entree, dossier.Synthese)) {
                    // A table whose save failed is as it was on disk: it is
                    // listed with the others the walk could not change.
                    if (document.Enregistrer())
                        ++changes;
                    else
                        services.AjouterNonVerifie(TexteNonVerifie(entree->Nom, dossier.Libelle));
                }
                // Reached for each concerned table, whether it was changed, left alone or could
                // not be opened. The continue above skips it for the others.
                if (MessagesParTableau)
                    TraiterMessagesEnAttente();
            }
        }
        if (Progression) {
            services.DefinirCompteurPatientez(TexteTableauxConcernes(changes), true);
            services.DefinirJaugePatientez(maximum, maximum);
        }
    }
    // The block above has ended, so the plain wait window is already hidden when the modal one
    // shows the tables that were not treated.
    if (Progression && !services.NonVerifies().isEmpty())
        services.MontrerPatientezModal();
    return changes;
}

// Keeps the order of the rows and any zero or repeated id; the treatments skip ids that are not
// positive.
std::vector<int32_t> IdsLignes(const LignesMarquees& Grille)
{
    std::vector<int32_t> ids;
    for (const TIdentiteEleve& ligne : Grille)
        ids.push_back(ligne.Id);
    return ids;
}

QString JoindreParties(const TPedagoEleve& Morceau)
{
    return Morceau.Partie1 + kSeparateurAppreciation + Morceau.Partie2 + kSeparateurAppreciation
        + Morceau.Partie3;
}

// Gives each of the students a status in his first row; true when one
// had a row.
bool MarquerEleves(TGrilleTableau& Tableau, const std::vector<int32_t>& Ids, int Statut)
{
    bool change = false;
    for (const int32_t id : Ids) {
        if (id <= 0)
            continue;
        const int ligne = Tableau.ChercherLigneEleve(id);
        if (ligne < 0)
            continue;
        // Only the id of the row is replaced, by 0 or -1 as RetirerElevesTableaux chose. The row
        // itself stays, so the rows below it keep their index.
        Tableau.SetIdEleve(ligne, Statut);
        change = true;
    }
    return change;
}

} // namespace

QString TexteTableauxConcernes(int Nombre)
{
    return Compteur(Nombre, QStringLiteral("Aucun tableau n'est concerné"),
        QStringLiteral("1 tableau est concerné"), QStringLiteral(" tableaux sont concernés"));
}

QString TexteRegroupementsConcernes(int Nombre)
{
    return Compteur(Nombre, QStringLiteral("Aucun regroupement n'est concerné"),
        QStringLiteral("1 regroupement est concerné"), QStringLiteral(" regroupements sont concernés"));
}

// For a class, the one student IdEleve enters the tables attached to class IdListe and Grille is
// not used. For a grouping, the students come from the rows of Grille and IdEleve is not used.
// Returns the number of tables changed and saved.
int AjouterElevesTableaux(
    bool SurClasse, bool Progression, int32_t IdListe, int32_t IdEleve, const LignesMarquees& Grille)
{
    const std::vector<int32_t> candidats = SurClasse ? std::vector<int32_t> { IdEleve } : IdsLignes(Grille);
    // Old marks are carried only into class tables, and only when the flag, set by
    // RetirerElevesTableaux from the user's answer, is on and there are pieces to carry.
    // AjouterElevesTableaux must therefore run after the removal from the old class.
    const bool reporter = SurClasse && ChangementClasseNotes && !ListePedagoEleves.empty();
    const int M = Options.NombreMaxColonnes;
    return ParcourirTableaux(
        QStringLiteral("Ajout d'élèves : mise à jour des tableaux et des synthèses..."), Progression,
        [&](const TListTableaux& e) { return e.SurClasse == SurClasse && e.RattachementId == IdListe; },
        [&](TGrilleTableau& t, const TListTableaux&, bool Synthese) {
            // This cell goes to "1" as soon as one student is added. When nobody is added the
            // treatment returns false, the table is not saved, and the "0" does not reach the
            // disk.
            t.SetCellule(M + 6, 1, QStringLiteral("0"));
            bool change = false;
            for (const int32_t id : candidats) {
                // A student already in the table is skipped, so a second run or a repeated row of
                // Grille does not add him twice.
                if (id <= 0 || t.EleveDansTableau(id))
                    continue;
                // Rows count from 0, so the present count is the index of the first free one: with
                // 24 rows the student goes into row 24 and the count becomes 25. The row is
                // complete before the old marks are written into it.
                const int ligne = t.GetNombreLignesEleves();
                t.SetIdEleve(ligne, id);
                t.SetNombreLignesEleves(ligne + 1);
                t.SetNombreEleves(t.GetNombreEleves() + 1);
                t.SetCellule(M + 6, 1, QStringLiteral("1"));
                change = true;
                if (reporter)
                    ReporterMoyenneAncienneClasse(id, ligne, Synthese, t);
            }
            return change;
        },
        false);
}

// Writes into row Ligne the pieces of ListePedagoEleves addressed to this very table. A piece
// matches by student, kind of table (Origine 1 for a synthesis, 0 for a table), folder number and
// table number, so the table's caption and name are first turned back into numbers.
void ReporterMoyenneAncienneClasse(int32_t IdEleve, int Ligne, bool Synthese, TGrilleTableau& Tableau)
{
    const int32_t dossier = GetNumeroDossier(Tableau.NomDossier, Synthese);
    // An unknown folder gives -1 here, and the tableau < 0 test below then rejects each piece, so
    // that a piece numbered -1 cannot match by accident.
    const int32_t tableau = dossier < 0 ? -1 : GetIdTableauParNom(Tableau.NomTableau, dossier, Synthese);
    const int origine = Synthese ? 1 : 0;
    const int M = Options.NombreMaxColonnes;
    const int periodes = Tableau.GetNombrePeriodes();
    for (const auto& morceau : ListePedagoEleves) {
        if (morceau->EleveId != IdEleve || morceau->Origine != origine || morceau->IdDossier != dossier
            || morceau->IdTableau != tableau || tableau < 0)
            continue;
        const int p = morceau->Periode;
        // The value periodes itself is accepted, since it stands for the year block: with 3
        // periods, 0 to 2 are the periods and 3 is the year.
        if (p < 0 || p > periodes)
            continue;
        // MatiereId -1 marks a piece that carries only an appreciation and no mark.
        if (morceau->MatiereId == -1) {
            Tableau.SetAppreciation(p, Ligne, JoindreParties(*morceau));
        } else if (Synthese) {
            // In a synthesis the mark goes into the columns that already hold the subject. If none
            // does, it is not written, as no column is added here.
            const int colonnes = Tableau.GetNombreColonnes(p, true);
            for (int c = 0; c < colonnes; ++c)
                if (Tableau.GetIdMatiereColonne(p, c) == morceau->MatiereId)
                    Tableau.SetCellule(TGrilleTableau::ColonneGrille(p, c),
                        TGrilleTableau::LigneEleves + Ligne, morceau->Texte);
        } else {
            // The year block has no columns of its own to receive a mark.
            const int c = Tableau.GetNombreColonnes(p, true);
            if (p == periodes || c >= M)
                continue;
            // The mark takes the first column after those in use: with 4 columns, index 4. A
            // period already at M columns was skipped above, with its appreciation too.
            Tableau.SetTitreColonne(p, c, QStringLiteral("Moy. anc. classe"));
            Tableau.SetSousTitreColonne(p, c, Aujourdhui().toString(QStringLiteral("dd/MM/yyyy")));
            Tableau.SetCoefficient(p, c, QStringLiteral("1"), false);
            Tableau.SetCellule(
                TGrilleTableau::ColonneGrille(p, c), TGrilleTableau::LigneEleves + Ligne, morceau->Texte);
            Tableau.SetAppreciation(p, Ligne, JoindreParties(*morceau));
        }
    }
    // One calculation after the last piece, so that totals take account of all the cells and
    // coefficients written above.
    Tableau.CalculerTout();
}

// Gives the student's pieces the address of the tables of his new class. Nothing is written into
// the new tables here: ReporterMoyenneAncienneClasse does that later, when it finds pieces whose
// numbers match the table being filled. An old class without a synthesis has nothing to carry.
void TransfererEleveSynthese(int32_t IdEleve, int32_t AncienneClasse, int32_t NouvelleClasse)
{
    const int32_t dossierAncien = GetIdDossierSyntheseClasse(ListeSynth, AncienneClasse);
    if (dossierAncien <= 0)
        return;
    const int32_t tableauAncien = GetIdTableauSyntheseClasse(ListeSynth, AncienneClasse);
    const QString libelleAncien = GetNomDossierSynthese(dossierAncien);
    const QString nomAncien = GetNomTableau(tableauAncien, dossierAncien, true);

    // A document of its own: the open table stays as the user left it.
    TGrilleTableau synthese;
    // The name is tested first, so no opening is tried for a synthesis that is missing from its
    // folder's list. When ouverte is false, the old team stays empty and only the pieces taken
    // without regard to the team can be given a new address.
    const bool ouverte
        = !nomAncien.isEmpty() && synthese.Ouvrir(libelleAncien, nomAncien, true, CheminBase, true);
    ListeBase<TPedago> equipeAncienne;
    if (ouverte) {
        // Puts the changed state of the table on screen back at the end of this block, whatever
        // MettreAJourSynthese does to it.
        const QScopedValueRollback<bool> garde(TableauModifie);
        MettreAJourSynthese(false, synthese, true, ImportRassemblement, IdEleve);
        try {
            LireFichierPedago(equipeAncienne, tableauAncien, dossierAncien);
        } catch (const ErreurFichierBase&) {
            // A damaged team only loses the carrying of the teachers' marks.
            equipeAncienne.clear();
        }
    }

    const int32_t dossierNouveau = GetIdDossierSyntheseClasse(ListeSynth, NouvelleClasse);
    const int32_t tableauNouveau = GetIdTableauSyntheseClasse(ListeSynth, NouvelleClasse);
    // Looked up after the update of the old synthesis, so that the test sees the list as that step
    // leaves it.
    const bool morceaux = std::any_of(ListePedagoEleves.begin(), ListePedagoEleves.end(),
        [IdEleve](const auto& m) { return m->EleveId == IdEleve; });
    ListeBase<TPedago> equipeNouvelle;
    bool equipeLue = false;
    if (morceaux && dossierNouveau > 0 && tableauNouveau > 0) {
        try {
            // The new team tells where each subject's mark must go. If it cannot be read, the
            // pieces keep their old address and the transfer goes on to its last step.
            equipeLue = LireFichierPedago(equipeNouvelle, tableauNouveau, dossierNouveau);
        } catch (const ErreurFichierBase&) {
            equipeLue = false;
        }
    }
    if (equipeLue) {
        // What reaches the new synthesis is written there as the
        // synthesis's own: its comments and the marks of unlinked columns.
        const auto versSynthese = [&](TPedagoEleve& m) {
            m.IdDossier = dossierNouveau;
            m.IdTableau = tableauNouveau;
            m.Origine = 1;
            m.Reporte = true;
        };
        // Comments, and pieces that already come from a synthesis, go to the new synthesis
        // whatever the team says. Reporte then keeps the loop below from sending them elsewhere.
        for (const auto& m : ListePedagoEleves)
            if (m->EleveId == IdEleve && (m->MatiereId == -1 || m->Origine == 1))
                versSynthese(*m);
        std::set<int32_t> matieresTraitees;
        for (const auto& ancien : equipeAncienne) {
            const int32_t matiere = ancien->MatiereId;
            // A subject that appears twice in the old team is treated at its first entry only.
            if (!matieresTraitees.insert(matiere).second)
                continue;
            // A subject missing from the new team, or one for which the student has no piece,
            // keeps its address unchanged.
            const auto nouveau = ChercherPedagoParMatiere(matiere, equipeNouvelle);
            if (!nouveau || !ExistePedagoEleve(IdEleve, matiere, ListePedagoEleves))
                continue;
            // Both numbers are needed for a link. With a link to folder 3, table 12, the piece
            // goes to that table as Origine 0 and later gets a column of its own there; without
            // one it goes into the subject's column of the new synthesis.
            const bool lien = nouveau->IdDossierLien > 0 && nouveau->IdTableauLien > 0;
            for (const auto& m : ListePedagoEleves) {
                if (m->EleveId != IdEleve || m->MatiereId != matiere || m->Reporte)
                    continue;
                if (lien) {
                    m->IdDossier = nouveau->IdDossierLien;
                    m->IdTableau = nouveau->IdTableauLien;
                    m->Origine = 0;
                    m->Reporte = true;
                } else {
                    versSynthese(*m);
                }
            }
        }
    }
    // Needs the old synthesis open and both numbers of the new one, but not the teams: it runs
    // even when equipeLue is false.
    if (ouverte && dossierNouveau > 0 && tableauNouveau > 0)
        ServicesConseil().TransfererVurorerEleve(synthese, IdEleve, tableauNouveau, dossierNouveau);
}

// Takes students out of the tables by replacing the id of their row; Mode decides which tables and
// which students. False means that the user cancelled, or, for RetraitChangementClasse without
// Progression, that he did not choose students only. In this second case the walk has still been
// done, so false does not mean that nothing changed.
bool RetirerElevesTableaux(int Mode, int32_t IdListe, int32_t IdEleve, const LignesMarquees& Grille,
    const ListeBase<TEleve>& Liste, bool Progression, int32_t IdNouvelleClasse)
{
    bool resultat = true;
    bool elevesSeulement = false;
    if (Mode == RetraitMarquesRegroupement || Mode == RetraitChangementClasse) {
        bool reporter = false;
        // Cancelling returns before any list, file or table is touched.
        if (!ServicesFenetres().DemanderRepercussions(elevesSeulement, reporter))
            return false;
        // Kept in a global because the answer also serves later, when AjouterElevesTableaux puts
        // the student into his new class. The modes that do not ask use the value left by an
        // earlier call.
        ChangementClasseNotes = reporter;
        if (Mode == RetraitChangementClasse && !Progression)
            resultat = elevesSeulement;
    } else if (Mode == RetraitChangementClasseSeul) {
        elevesSeulement = true;
    }

    if (IdEleve > 0 && EstEleveSupprime(IdEleve, false))
        EstEleveSupprime(IdEleve, true);

    const bool changementClasse = Mode == RetraitChangementClasse || Mode == RetraitChangementClasseSeul
        || Mode == RetraitChangementClasseNotes;
    if (changementClasse) {
        // Must come before the walk below, which replaces the student's id in the tables and
        // syntheses of the old class: after it, his row could no longer be found by id.
        if (ChangementClasseNotes)
            TransfererEleveSynthese(IdEleve, IdListe, IdNouvelleClasse);
        if (elevesSeulement) {
            // The rows stay and show the student as gone from the class.
            ListeElSupprCla.push_back(std::make_shared<TELSupprcla>(IdEleve, IdListe));
            EnregistrerFichierElevesSupprimes();
            return resultat;
        }
    }

    // Rows get -1, except for marked students of a grouping when the user chose students only:
    // those get 0.
    const int statut = (Mode == RetraitMarquesRegroupement && elevesSeulement) ? 0 : -1;
    // The switch fills these two together: concerne picks the tables, and eleves gives the ids to
    // mark in a picked table. A new mode must set both, or it falls to the class of IdListe.
    TestTableau concerne;
    std::function<std::vector<int32_t>(const TListTableaux&)> eleves;
    switch (Mode) {
    case RetraitRegroupement:
    case RetraitMarquesRegroupement: {
        // The closures copy ids, because this block ends before the walk calls them.
        const std::vector<int32_t> ids
            = Mode == RetraitRegroupement ? std::vector<int32_t> { IdEleve } : IdsLignes(Grille);
        concerne = [IdListe](const TListTableaux& e) { return !e.SurClasse && e.RattachementId == IdListe; };
        eleves = [ids](const TListTableaux&) { return ids; };
        break;
    }
    case RetraitListe:
    case RetraitSuppression: {
        // Each class is kept once, and a table is opened only if its class lost a student. For
        // students 4 and 9 of class 2 and student 7 of class 3, a table of class 2 is asked to
        // mark 4 and 9 only.
        std::set<int32_t> classes;
        for (const auto& eleve : Liste)
            classes.insert(eleve->ClasseId);
        concerne = [classes](
                       const TListTableaux& e) { return e.SurClasse && classes.count(e.RattachementId) > 0; };
        // Liste is held by reference, which holds good because the walk ends before this function
        // returns.
        eleves = [&Liste](const TListTableaux& e) {
            std::vector<int32_t> ids;
            for (const auto& eleve : Liste)
                if (eleve->ClasseId == e.RattachementId)
                    ids.push_back(eleve->Id);
            return ids;
        };
        break;
    }
    // The changes of class end here: one student, in the tables of the class he leaves.
    default:
        concerne = [IdListe](const TListTableaux& e) { return e.SurClasse && e.RattachementId == IdListe; };
        eleves = [IdEleve](const TListTableaux&) { return std::vector<int32_t> { IdEleve }; };
        break;
    }
    ParcourirTableaux(
        QStringLiteral("Suppression d'élèves : mise à jour des tableaux et des synthèses..."), Progression,
        concerne,
        [&](TGrilleTableau& t, const TListTableaux& e, bool) {
            // A table where none of the students has a row returns false and is neither calculated
            // nor saved.
            if (!MarquerEleves(t, eleves(e), statut))
                return false;
            t.CalculerTout();
            return true;
        },
        true);
    return resultat;
}

namespace {

// The groupings student IdEleve is a member of, in the members file's order.
std::vector<int32_t> RegroupementsEleve(int32_t IdEleve);
// The tables of the groupings the student has just left.
void RetirerTableauxRegroupements(int32_t IdEleve, const std::vector<int32_t>& regroupements);

// The removed-students file and the students file, as one group; a failure
// is reported and neither file changes.
bool EnregistrerElevesSortis()
{
    // Opened before the first write so that both belong to the group. Each failure returns before
    // Valider, without which the group is not completed.
    TGroupeEcritures groupe(CheminBase);
    try {
        EnregistrerFichierElevesSupprimes();
    } catch (const ErreurFichierBase& erreur) {
        SignalerErreur(kEcritureElevesSortis, erreur.Texte());
        return false;
    }
    if (!EnregistrerFichierEleves(ListeEleves))
        return false;
    QString erreur;
    if (groupe.Valider(&erreur))
        return true;
    SignalerErreur(kEcritureElevesSortis, erreur);
    return false;
}

} // namespace

// Two paths. With students only, they move to the class of removed students, their old class is
// noted in ListeElSupprCla, and their table rows stay. Otherwise they leave the base, then their
// class tables, then the tables of their groupings. False means cancelled or not saved.
bool SupprimerEleves(bool& ElevesSeulement)
{
    // A student already removed gets his former class back first, since the tests and walks below
    // find his tables by ClasseId.
    for (const auto& eleve : ElevesSelectionnes)
        if (eleve->ClasseId == IdClasseElevesSupprimes)
            eleve->ClasseId = GetIdAncienneClasse(eleve->Id);

    ElevesSeulement = false;
    // Several students always bring the question. A single one brings it only if he is not yet
    // removed and his class has a table; otherwise ElevesSeulement stays false and the full
    // removal follows without asking.
    const bool demander = ElevesSelectionnes.size() > 1
        || (ElevesSelectionnes.size() == 1 && !EstEleveSupprime(ElevesSelectionnes[0]->Id, false)
            && ExisteTableauRattache(true, ElevesSelectionnes[0]->ClasseId));
    if (demander) {
        bool reporter = false;
        if (!ServicesFenetres().DemanderRepercussions(ElevesSeulement, reporter))
            return false;
    }

    if (ElevesSeulement) {
        // What a failed save gives back: the list and the classes as they were.
        const ListeBase<TELSupprcla> sortiesAvant = ListeElSupprCla;
        // The selected student and the one in ListeEleves may be two objects with the same id.
        // Both are noted when they differ, since the loop below can change both.
        std::vector<std::pair<std::shared_ptr<TEleve>, int32_t>> classesAvant;
        for (const auto& eleve : ElevesSelectionnes) {
            classesAvant.emplace_back(eleve, eleve->ClasseId);
            if (const auto base = ChercherEleveParId(ListeEleves, eleve->Id); base && base != eleve)
                classesAvant.emplace_back(base, base->ClasseId);
        }
        for (const auto& eleve : ElevesSelectionnes) {
            // Read before ClasseId is overwritten below: this is the class the removed-students
            // list must remember.
            const int32_t classe = eleve->ClasseId;
            // An earlier entry for the student is taken out first, so that the new one, with his
            // latest class, replaces it.
            const auto entree = std::find_if(ListeElSupprCla.begin(), ListeElSupprCla.end(),
                [&](const auto& s) { return s->EleveId == eleve->Id; });
            if (entree != ListeElSupprCla.end())
                ListeElSupprCla.erase(entree);
            ListeElSupprCla.push_back(std::make_shared<TELSupprcla>(eleve->Id, classe));
            // The student of the base moves only if he is still in the class that the selection
            // shows; if the two differ, his class is left alone.
            if (const auto base = ChercherEleveParId(ListeEleves, eleve->Id);
                base && base->ClasseId == classe)
                base->ClasseId = IdClasseElevesSupprimes;
            eleve->ClasseId = IdClasseElevesSupprimes;
        }
        // Both files or neither: a removed-students list that names a student
        // the students file still keeps in his class is out of step.
        if (EnregistrerElevesSortis())
            return true;
        // Nothing reached the files, so memory goes back too: without this, the lists would show
        // students as removed whom the files still keep.
        ListeElSupprCla = sortiesAvant;
        for (auto it = classesAvant.rbegin(); it != classesAvant.rend(); ++it)
            it->first->ClasseId = it->second;
        return false;
    }

    // The selection may be the editor's own list: it is walked on a copy.
    const ListeBase<TEleve> selection = ElevesSelectionnes;
    // The base first: when the students cannot leave it, no table, synthesis
    // or grouping loses them either.
    std::vector<int32_t> ids;
    for (const auto& eleve : selection)
        ids.push_back(eleve->Id);
    // Their groupings as the members file holds them now: they leave them in
    // the same write as the base.
    std::vector<std::vector<int32_t>> regroupements;
    // Index i here matches selection[i] in the loop below. The groupings must be noted now,
    // because once the memberships are gone RegroupementsEleve would find none.
    for (const int32_t id : ids)
        regroupements.push_back(RegroupementsEleve(id));
    if (!SupprimerElevesBase(ids, true))
        return false;
    RetirerElevesTableaux(RetraitSuppression, 0, 0, {}, selection, true, 0);
    for (std::size_t i = 0; i < selection.size(); ++i) {
        const int32_t classe = selection[i]->ClasseId;
        // Counted after the base has let the students go, so a class that lost its last one gives
        // 0 and its syntheses and tables are deleted whole.
        if (CompterElevesClasse(classe) == 0) {
            SupprimerSynthesesListe(true, classe);
            SupprimerTableauxListe(true, classe);
        }
        RetirerTableauxRegroupements(selection[i]->Id, regroupements[i]);
    }
    return true;
}

// Takes the student out of all his groupings, then out of their tables. False means that the
// memberships could not be saved: the list in memory is put back and no table is touched.
bool RetirerEleveRegroupements(int32_t IdEleve)
{
    // Noted before the erase below, which removes the very entries this list is drawn from.
    const std::vector<int32_t> regroupements = RegroupementsEleve(IdEleve);
    // The memberships first: a grouping whose file cannot be written keeps
    // its student and every table row he has.
    if (!regroupements.empty()) {
        if (FichierBaseOccupe(kFichierElevesRegroupements)) {
            AfficherMessage(TypeMessage::Erreur, kMiseAJourRegroupementFichierOccupe);
            return false;
        }
        const ListeBase<TEleveRgr> avant = ListeElevesRgr;
        std::erase_if(ListeElevesRgr, [IdEleve](const auto& m) { return m->EleveId == IdEleve; });
        if (!EnregistrerFichierElevesRegroupements(ListeElevesRgr)) {
            ListeElevesRgr = avant;
            return false;
        }
    }
    RetirerTableauxRegroupements(IdEleve, regroupements);
    return true;
}

namespace {

std::vector<int32_t> RegroupementsEleve(int32_t IdEleve)
{
    std::vector<int32_t> regroupements;
    for (const auto& membre : ListeElevesRgr)
        if (membre->EleveId == IdEleve)
            regroupements.push_back(membre->RgpmentId);
    return regroupements;
}

// The memberships must already be gone from ListeElevesRgr when this runs, since the count of
// those left decides between deleting a grouping's tables and marking one row in them.
void RetirerTableauxRegroupements(int32_t IdEleve, const std::vector<int32_t>& regroupements)
{
    IServicesFenetres& services = ServicesFenetres();
    const int maximum = static_cast<int>(regroupements.size());
    services.DefinirTachePatientez(QStringLiteral(
        "Suppression d'élèves dans les regroupements: mise à jour des tableaux et des synthèses..."));
    services.DefinirJaugePatientez(maximum, 0);
    // Emptied once for all the groupings: the walks below run without Progression and only add to
    // it.
    services.ViderNonVerifies();
    int concernes = 0;
    {
        const FenetreAttente attente(true);
        for (const int32_t regroupement : regroupements) {
            services.DefinirDossierPatientez(
                QStringLiteral("Recherche dans le regroupement : ") + GetNomRegroupement(regroupement));
            services.DefinirTableauPatientez(QString());
            services.DefinirCompteurPatientez(TexteRegroupementsConcernes(concernes), true);
            // The student has left the grouping already: one left empty
            // loses its tables.
            if (ExisteTableauRattache(false, regroupement)) {
                if (CompterElevesRegroupement(regroupement) == 0) {
                    SupprimerSynthesesListe(false, regroupement);
                    SupprimerTableauxListe(false, regroupement);
                } else {
                    // Grille and Liste are left empty because this mode uses IdEleve alone.
                    // Progression is false so that the inner walk does not reset the gauge, which
                    // counts groupings here.
                    RetirerElevesTableaux(RetraitRegroupement, regroupement, IdEleve, {}, {}, false, 0);
                }
            }
            // Each grouping treated counts, even one that has no table attached.
            ++concernes;
            services.DefinirJaugePatientez(maximum, concernes);
        }
        services.DefinirCompteurPatientez(TexteRegroupementsConcernes(concernes), true);
        services.DefinirJaugePatientez(maximum, maximum);
    }
    // The grouping tables the walks could not change stay to be seen.
    if (!services.NonVerifies().isEmpty())
        services.MontrerPatientezModal();
}

} // namespace

} // namespace qv
