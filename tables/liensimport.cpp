/*
 * Brings the averages of linked tables into the columns of a synthesis or recap table. Each
 * column's link is judged first: a missing one is passed over, a broken or unrelated one is
 * dropped with the data it fed, and a sound one is read from disk into a scratch document and
 * copied over. Normal periods share one set of links, kept in period 0, while an exam period has
 * its own. Grades in a locked period are not overwritten. The full update can also gather one
 * student's grades and comments as pieces while it goes through the columns.
 */
#include "tables/liensimport.h"

#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/nomsdossiers.h"
#include "base/outils.h"
#include "base/reglesbase.h"
#include "base/servicesfenetres.h"
#include "platform/curseurattente.h"
#include "platform/nomsfichiers.h"
#include "tables/cheminstableaux.h"
#include "tables/grilletableau.h"
#include "tables/simulations.h"
#include "tables/tableauxpartages.h"

#include <QCoreApplication>

#include <array>
#include <exception>
#include <memory>
#include <vector>

namespace qv {

namespace {

using disposition::M;

// What the link cells of a column hold.
enum class Lien {
    Aucun,  // no import link (nothing, or a link to another period of the table)
    Rompu,  // a folder and a table whose teacher the base no longer holds
    Actif,
};

// Period whose cells hold the links of Periode's columns: a class synthesis
// and a recap table keep those of their normal periods in period 0.
int PeriodeCellulesLien(const TGrilleTableau& Tableau, int Periode)
{
    // Exam period 4 answers 4, while normal period 2 answers 0.
    const int type = Tableau.GetTypePeriode(Periode);
    return (type == 1 || type == 2) ? Periode : 0;
}

Lien EtatLien(const TGrilleTableau& Tableau, int Colonne, int Periode)
{
    const int col = TGrilleTableau::ColonneGrille(PeriodeCellulesLien(Tableau, Periode), Colonne);
    // One cell alone is a link to another period of the same table, which
    // the table copies itself: it is neither imported nor dropped.
    if (Tableau.GetCellule(col, 20).isEmpty() || Tableau.GetCellule(col, 21).isEmpty())
        return Lien::Aucun;
    // Both cells are filled at this point, so an empty folder name means that the stored reference
    // no longer resolves.
    return Tableau.GetNomDossierLien(Colonne, Periode).isEmpty() ? Lien::Rompu : Lien::Actif;
}

// Drops the link and empties the column where it fed it: that exam period,
// or every normal period; a locked period keeps what the council saw.
void EffacerLien(TGrilleTableau& Tableau, int Colonne, int Periode)
{
    Tableau.SetDossierLien(Colonne, Periode, QString(), true);
    Tableau.SetTableauLien(Colonne, Periode, QString(), true);
    const int type = Tableau.GetTypePeriode(Periode);
    const bool seule = type == 1 || type == 2;
    const int debut = seule ? Periode : 0;
    // With 3 normal periods, dropping the link through any of them empties periods 0 to 2; exams
    // and simulations keep their cells.
    const int fin = seule ? Periode : Tableau.GetNombrePeriodesNormales() - 1;
    for (int p = debut; p <= fin; ++p) {
        if (Tableau.PeriodeVerrouillee(p))
            continue;
        const int col = TGrilleTableau::ColonneGrille(p, Colonne);
        // Rows 3 to 19 are the ones ImporterColonne fills from the linked table. The title in row
        // 0 and the teachers' ids in row 1 stay.
        for (int row = 3; row <= 19; ++row)
            Tableau.SetCellule(col, row, QString());
        for (int e = 0; e < Tableau.GetNombreLignesEleves(); ++e)
            Tableau.SetCellule(col, TGrilleTableau::LigneEleves + e, QString());
    }
}

bool CommenceParX(const QString& Texte)
{
    return !Texte.isEmpty() && EstEgalSansAccents(Texte.left(1), QStringLiteral("X"));
}

// The exam period of Lie named like period Periode of Tableau, -1 when none.
int PeriodeExamenHomonyme(const TGrilleTableau& Tableau, int Periode, const TGrilleTableau& Lie)
{
    // Matched by name because the same exam can sit at different indexes, say 3 in the synthesis
    // and 5 in the linked table. The first match wins.
    const QString nom = Tableau.GetNomPeriode(Periode);
    for (int p = 0; p < Lie.GetNombrePeriodes(); ++p)
        if (Lie.GetTypePeriode(p) == 1 && Lie.GetNomPeriode(p).compare(nom, Qt::CaseInsensitive) == 0)
            return p;
    return -1;
}

// The scratch document linked tables are read into: the shared one when
// the program created it and it is not the synthesis itself, else one of
// the call's own.
class DocumentAuxiliaire
{
public:
    explicit DocumentAuxiliaire(const TGrilleTableau& Synthese)
    {
        // ImporterColonne resets the scratch document, so sharing it with the synthesis would wipe
        // the very table being filled.
        if (!TableauAuxiliaire || TableauAuxiliaire.get() == &Synthese)
            propre_ = std::make_unique<TGrilleTableau>();
    }
    TGrilleTableau& operator*() const { return propre_ ? *propre_ : *TableauAuxiliaire; }

private:
    // Null when the shared document serves; otherwise the document is freed with this object.
    std::unique_ptr<TGrilleTableau> propre_;
};

// In the calls below, Origine is 0 for a piece from a linked table and 1 for one from the
// synthesis itself, and Matiere is -1 for a comment filed without a subject.
void AjouterMorceau(int32_t IdEleve, int32_t Matiere, int32_t Origine, int32_t Dossier, int32_t Tableau,
                    int32_t Periode, const QString& P1, const QString& P2, const QString& P3, const QString& Texte)
{
    AjouterPedagoEleve(IdEleve, Matiere, Origine, Dossier, Tableau, Periode, P1, P2, P3, Texte);
}

// Refreshes a recap table linked in a class synthesis before the synthesis
// reads it, so the synthesis takes its latest averages.
void ActualiserRecapitulatifLie(const QString& Dossier, const QString& Nom)
{
    // A local document is needed because the refresh below reads the recap's own linked tables
    // through the shared scratch document.
    TGrilleTableau recap;
    if (!recap.Ouvrir(Dossier, Nom, true, CheminBase, false))
        return;
    ActualiserLiensImport(recap, true);
    recap.CalculerTout();
    // Saving matters because ImporterColonne loads the recap table from disk, not from this
    // document.
    recap.Enregistrer();
}

bool EstRecapitulatifLie(const TGrilleTableau& Tableau, int Colonne, int Periode)
{
    try {
        return GetGenreTableau(Tableau.GetIdTableauLien(Colonne, Periode), Tableau.GetIdDossierLien(Colonne, Periode),
                               false)
               == TypeTableau::Recapitulatif;
    } catch (const std::exception&) {
        // A link that cannot be resolved only means that there is no recap table to refresh; the
        // update goes on.
        return false;
    }
}

// Drops a broken link, or imports a sound one; what the update and the
// refresh of the links share.
void TraiterLien(TGrilleTableau& Tableau, int Colonne, int Periode, int Mode, int IdEleve, bool RafraichirRecap)
{
    const Lien lien = EtatLien(Tableau, Colonne, Periode);
    if (lien == Lien::Aucun)
        return;
    if (lien == Lien::Rompu) {
        EffacerLien(Tableau, Colonne, Periode);
        return;
    }
    const TypeTableau type = Tableau.GetTypeTableau();
    const QString dossier = Tableau.GetNomDossierLien(Colonne, Periode);
    const QString nom = Tableau.GetNomTableauLien(Colonne, Periode);
    // Recap tables and links to simulations skip this test. Elsewhere, a linked table that no
    // longer concerns the synthesis is treated like a broken link.
    if (type != TypeTableau::Recapitulatif && !Tableau.EstNomSimulation(dossier)
        && !TableauConcerneSynthese(Tableau, dossier, nom)) {
        EffacerLien(Tableau, Colonne, Periode);
        return;
    }
    if (RafraichirRecap && type == TypeTableau::SyntheseClasse && EstRecapitulatifLie(Tableau, Colonne, Periode))
        ActualiserRecapitulatifLie(dossier, nom);
    // The result is not used: a linked table that cannot be read leaves the column and its link as
    // they were.
    ImporterColonne(Tableau, dossier, nom, Mode, Colonne, Periode, IdEleve);
}

} // namespace

bool TableauConcerneSynthese(const TGrilleTableau& Tableau, const QString& NomDossier, const QString& NomTableau)
{
    const int32_t dossier = GetNumeroDossier(NomDossier, false);
    ListeBase<TListTableaux> liste;
    try {
        if (!LireFichierListeTableaux(liste, false, dossier)) {
            // The folder must have a number and its list file must exist; if either is missing,
            // the link leads nowhere.
            QString chemin;
            ConstruireCheminTableau(CheminBase, NomDossier, QString(), chemin, FichierListeDossier, false);
            // A list marked in use elsewhere says nothing about the link.
            return dossier >= 0 && ExisteFichier(chemin);
        }
    } catch (const ErreurFichierBase&) {
        // False would make TraiterLien empty the column, so a list that fails to read is not taken
        // as proof that the link is dead.
        return true;
    }
    const auto entree = ChercherTableauParNom(liste, NomTableau);
    if (!entree)
        return false;
    // The student tests below apply to teacher tables alone.
    if (entree->Genre != TypeTableau::Professeur)
        return true;
    const int classe = Tableau.GetIdClasse();
    const int regroupement = Tableau.GetIdRegroupement();
    if (!entree->SurClasse) {
        // The synthesis must stand on a class or on a group, exactly one of them; with both or
        // neither the answer is false.
        if (!(classe > 0 && regroupement == 0) && !(classe == 0 && regroupement > 0))
            return false;
        // One shared student is enough: a group's table concerns a class synthesis as soon as one
        // member of the group is in it.
        for (const auto& membre : ListeElevesRgr)
            if (membre->RgpmentId == entree->RattachementId && Tableau.EleveDansTableau(membre->EleveId))
                return true;
        return false;
    }
    // Two classes are compared by id, without looking at their students.
    if (classe > 0 && regroupement == 0)
        return classe == entree->RattachementId;
    if (classe == 0 && regroupement > 0) {
        // A class's table linked in a group synthesis: one student of that class in the synthesis
        // is enough.
        for (const auto& eleve : ListeEleves)
            if (eleve->ClasseId == entree->RattachementId && Tableau.EleveDansTableau(eleve->Id))
                return true;
    }
    return false;
}

bool ImporterColonne(TGrilleTableau& Tableau, const QString& NomDossier, const QString& NomTableau, int Mode,
                     int Colonne, int Periode, int IdEleve)
{
    const DocumentAuxiliaire auxiliaire(Tableau);
    TGrilleTableau& lie = *auxiliaire;
    lie.Reinitialiser();
    // ChargerFichier takes no name, so the folder and the table are set after the reset and before
    // the load.
    lie.NomDossier = NomDossier;
    lie.NomTableau = NomTableau;
    bool libre = false;
    // Starts pessimistic: unless the load reports the file both free and loaded, the function
    // leaves before touching Tableau.
    EtatChargement etat = EtatChargement::Endommage;
    {
        // The linked table is read as stored, without the period option of
        // the open table.
        const bool option = OptionCalculPeriode;
        OptionCalculPeriode = false;
        lie.ChargerFichier(libre, etat, true, CheminBase, false);
        // The option is global, so its former value is put back right after the load.
        OptionCalculPeriode = option;
    }
    if (!libre || etat != EtatChargement::Charge)
        return false;

    // Served periods, each with the linked table's period it reads.
    const bool examen = Tableau.GetTypePeriode(Periode) == 1;
    std::vector<std::pair<int, int>> periodes;
    if (examen) {
        const int source = PeriodeExamenHomonyme(Tableau, Periode, lie);
        if (source < 0) {
            // The linked table has no exam of that name, so nothing can feed the column. The
            // answer is true because the link has been dealt with.
            EffacerLien(Tableau, Colonne, Periode);
            return true;
        }
        periodes.emplace_back(Periode, source);
    } else {
        // With 3 normal periods here and 2 there, periods 0 and 1 are served and the cells of
        // period 2 stay as they are.
        const int n = std::min(Tableau.GetNombrePeriodesNormales(), lie.GetNombrePeriodesNormales());
        for (int w = 0; w < n; ++w)
            periodes.emplace_back(w, w);
    }

    // The link comes from the arguments, so a column that had none becomes linked here, once the
    // table is known to be readable.
    Tableau.SetDossierLien(Colonne, Periode, NomDossier, false);
    Tableau.SetTableauLien(Colonne, Periode, NomTableau, false);
    if (Tableau.GetTypeTableau() == TypeTableau::Recapitulatif) {
        QString rattachement = GetCodeClasse(lie.GetIdClasse());
        // When the linked table's class gives no code, the name of its group takes its place.
        if (rattachement.isEmpty())
            rattachement = GetNomRegroupement(lie.GetIdRegroupement());
        Tableau.SetSousTitreColonne(Periode, Colonne, rattachement);
    }

    // Whether every imported student has a comment there, per served
    // period, and for the year when gathering.
    std::vector<bool> complets(periodes.size(), true);
    const int matiere = Tableau.GetIdMatiereColonne(Periode, Colonne);
    // Normal periods look for the "X" in period 0, whichever period is being served.
    const int periodeX = examen ? Periode : 0;
    const int eleves = Tableau.GetNombreLignesEleves();
    for (int i = 0; i < eleves; ++i) {
        const int id = Tableau.GetIdEleve(i);
        const int f = lie.ChercherLigneEleve(id);
        const int ligne = TGrilleTableau::LigneEleves + i;
        // A student who does not take the subject keeps his "X", whether
        // the linked table lists him or not.
        if (CommenceParX(Tableau.GetCellule(TGrilleTableau::ColonneGrille(periodeX, Colonne), ligne)))
            continue;
        // A student missing from the linked table loses his old grade in unlocked periods, and
        // does not count against the comment marks below.
        if (f < 0) {
            for (const auto& [w, source] : periodes)
                if (!Tableau.PeriodeVerrouillee(w))
                    Tableau.SetCellule(TGrilleTableau::ColonneGrille(w, Colonne), ligne, QString());
            continue;
        }
        const bool rassembler = Mode == ImportRassemblement && id == IdEleve;
        for (std::size_t k = 0; k < periodes.size(); ++k) {
            const auto [w, source] = periodes[k];
            // The average sits at offset M + 4 of the linked block, on that table's own row f,
            // which need not be row i here.
            const QString moyenne = lie.GetCellule(TGrilleTableau::DebutBloc(source) + M() + 4,
                                                   TGrilleTableau::LigneEleves + f);
            const int col = TGrilleTableau::ColonneGrille(w, Colonne);
            // A locked cell keeps its old grade, and that grade is what the piece below carries.
            if (!Tableau.PeriodeVerrouillee(w))
                Tableau.SetCellule(col, ligne, moyenne);
            QString p1;
            QString p2;
            QString p3;
            lie.DecouperAppreciation(QString(), source, f, p1, p2, p3);
            if (rassembler) {
                const QString texte = Tableau.GetCellule(col, ligne);
                if (!p1.isEmpty() || !p2.isEmpty() || !p3.isEmpty() || !texte.isEmpty())
                    AjouterMorceau(id, matiere, 0, Tableau.GetIdDossierLien(Colonne, w),
                                   Tableau.GetIdTableauLien(Colonne, w), w, p1, p2, p3, texte);
            }
            // One imported student with all three parts empty is enough to clear the period's
            // mark.
            if (p1.isEmpty() && p2.isEmpty() && p3.isEmpty())
                complets[k] = false;
        }
        if (rassembler && !examen) {
            QString p1;
            QString p2;
            QString p3;
            // The year's comment is read at the linked table's year index but filed under this
            // table's, since the two may differ: 5 there and 3 here, for instance.
            lie.DecouperAppreciation(QString(), lie.GetNombrePeriodes(), f, p1, p2, p3);
            if (!p1.isEmpty() || !p2.isEmpty() || !p3.isEmpty())
                AjouterMorceau(id, -1, 0, Tableau.GetIdDossierLien(Colonne, 0), Tableau.GetIdTableauLien(Colonne, 0),
                               Tableau.GetNombrePeriodes(), p1, p2, p3, QString());
        }
    }

    for (std::size_t k = 0; k < periodes.size(); ++k) {
        const int w = periodes[k].first;
        QString marques = Tableau.GetMarquesSansImport(w);
        // A short mark string is padded first: column 5 needs at least 6 characters.
        if (marques.size() <= Colonne)
            marques = marques.leftJustified(Colonne + 1, QLatin1Char(' '));
        marques[Colonne] = complets[k] ? QLatin1Char('*') : QLatin1Char(' ');
        Tableau.SetMarquesSansImport(w, marques);
    }
    for (const auto& [w, source] : periodes) {
        if (Tableau.PeriodeVerrouillee(w))
            continue;
        const int col = TGrilleTableau::ColonneGrille(w, Colonne);
        // The header rows come from offset M + 3, one column before the averages; k from 0 to 16
        // covers rows 3 to 19, the ones EffacerLien empties.
        const int colonneGenerale = TGrilleTableau::DebutBloc(source) + M() + 3;
        for (int k = 0; k <= 16; ++k)
            Tableau.SetCellule(col, 3 + k, lie.GetCellule(colonneGenerale, 3 + k));
    }
    return true;
}

void ActualiserLiensImport(TGrilleTableau& Tableau, bool ToutesPeriodes)
{
    const int courante = Tableau.GetPeriodeCourante();
    const int typeCourante = Tableau.GetTypePeriode(courante);
    std::vector<int> periodes;
    if (ToutesPeriodes) {
        for (int p = 0; p < Tableau.GetNombrePeriodes(); ++p)
            periodes.push_back(p);
    } else if (typeCourante == 1 || typeCourante == 2) {
        periodes.push_back(courante);
    } else {
        // The second bound keeps out the year's block, whose index is GetNombrePeriodes.
        for (int p = 0; p <= courante && p < Tableau.GetNombrePeriodes(); ++p)
            periodes.push_back(p);
    }
    // The normal periods share their links: one import serves them all.
    bool normalesServies = false;
    for (const int p : periodes) {
        const int type = Tableau.GetTypePeriode(p);
        // Simulations are filled by RemplirPeriodeSimulation in the full update, not by imports.
        if (type == 2)
            continue;
        if (type == 0) {
            if (normalesServies)
                continue;
            normalesServies = true;
        }
        const int colonnes = Tableau.GetNombreColonnes(p, true);
        // No student is gathered and linked recap tables are not refreshed, which also keeps the
        // refresh of one recap table from starting that of another.
        for (int c = 0; c < colonnes; ++c)
            TraiterLien(Tableau, c, p, ImportSilencieux, -1, false);
    }
}

void MettreAJourSynthese(bool Visible, TGrilleTableau& Tableau, bool Etendue, int Mode, int IdEleve)
{
    IServicesFenetres& services = ServicesFenetres();
    // The hourglass for as long as the update runs.
    TCurseurAttente sablier;
    if (Visible)
        sablier.Montrer();
    if (Visible) {
        services.DefinirTachePatientez(QStringLiteral("Mise à jour de la synthèse  ") + Tableau.NomTableau
                                       + QStringLiteral(".... Veuillez patienter."));
        services.DefinirCompteurPatientez(QString(), false);
        services.DefinirDossierPatientez(QString());
        services.DefinirTableauPatientez(QString());
        services.ViderNonVerifies();
        services.MontrerPatientez();
        // Lets the waiting window paint before the long work; without an application object there
        // are no events to process.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    }

    std::vector<int> periodes;
    if (Etendue) {
        // One normal period is enough because they share their links: with 3 normal periods out of
        // 6, the list is 2, 3, 4, 5. With none, it starts at 0.
        for (int p = std::max(0, Tableau.GetNombrePeriodesNormales() - 1); p < Tableau.GetNombrePeriodes(); ++p)
            periodes.push_back(p);
    } else {
        periodes.push_back(Tableau.GetPeriodeCourante());
    }

    bool simulations = false;
    for (int p = 0; p < Tableau.GetNombrePeriodes(); ++p)
        simulations |= Tableau.GetTypePeriode(p) == 2;
    if (simulations)
        ChargerSimulations(true);
    int maximum = 0;
    // A simulation is one step and any other period one step per column, to match the calls to
    // avancer below.
    for (const int e : periodes)
        maximum += Tableau.GetTypePeriode(e) == 2 ? 1 : Tableau.GetNombreColonnes(e, true);
    // Five steps give a maximum of 4, so the last step would pass it; avancer holds the gauge at
    // the maximum.
    maximum = std::max(0, maximum - 1);
    int progression = 0;
    const auto avancer = [&] {
        ++progression;
        if (Visible)
            services.DefinirJaugePatientez(maximum, std::min(progression, maximum));
    };
    if (Visible)
        services.DefinirJaugePatientez(maximum, 0);

    const bool rassembler = Mode == ImportRassemblement && IdEleve >= 0;
    // When the student is not in this synthesis, the -1 keeps the synthesis's own pieces from
    // being gathered.
    const int ligneEleve = rassembler ? Tableau.ChercherLigneEleve(IdEleve) : -1;
    const int normales = Tableau.GetNombrePeriodesNormales();
    int32_t dossierSynthese = 0;
    int32_t idSynthese = -1;
    if (rassembler) {
        dossierSynthese = GetIdDossierSyntheseParNom(Tableau.NomDossier);
        try {
            idSynthese = GetIdTableauParNom(Tableau.NomTableau, dossierSynthese, true);
        } catch (const std::exception&) {
            // An id that cannot be found stays -1 and the gathering goes on.
            idSynthese = -1;
        }
    }
    for (const int e : periodes) {
        const int type = Tableau.GetTypePeriode(e);
        // The synthesis's own pieces cover the period, or every normal
        // period for a normal one.
        std::vector<int> propres;
        if (type == 0)
            for (int p = 0; p < normales; ++p)
                propres.push_back(p);
        else
            propres.push_back(e);
        // A simulation is filled as a whole, not column by column; a locked one is left alone but
        // still counts as a step.
        if (type == 2) {
            if (!Tableau.PeriodeVerrouillee(e))
                RemplirPeriodeSimulation(Tableau, e);
            avancer();
            continue;
        }
        const int colonnes = Tableau.GetNombreColonnes(e, true);
        for (int i = 0; i < colonnes; ++i) {
            // Comes before the gathering, so a link dropped here no longer counts as one in the
            // test below.
            TraiterLien(Tableau, i, e, Mode, IdEleve, true);
            // Linked columns already gave their pieces in ImporterColonne; taking them again here
            // would double them.
            if (rassembler && ligneEleve >= 0 && !Tableau.ColonneALien(i, e) && !Tableau.EstMatierePrincipale(i, e)
                && !EstEgalSansAccents(Tableau.GetCoefficient(e, i), QStringLiteral("M"))) {
                for (const int p : propres) {
                    const QString note = Tableau.GetNote(p, i, ligneEleve);
                    if (!note.isEmpty())
                        AjouterMorceau(IdEleve, Tableau.GetIdMatiereColonne(p, i), 1, dossierSynthese, idSynthese, p,
                                       QString(), QString(), QString(), note);
                }
            }
            avancer();
        }
        // The student's comment for the period belongs to no column, so it is gathered outside the
        // column loop, with -1 as subject.
        if (rassembler && ligneEleve >= 0) {
            for (const int p : propres) {
                QString p1;
                QString p2;
                QString p3;
                Tableau.DecouperAppreciation(QString(), p, ligneEleve, p1, p2, p3);
                if (!p1.isEmpty() || !p2.isEmpty() || !p3.isEmpty())
                    AjouterMorceau(IdEleve, -1, 1, dossierSynthese, idSynthese, p, p1, p2, p3, QString());
            }
        }
    }
    // After a visible update the simulations stay loaded; a silent one frees them.
    if (simulations && !Visible)
        LibererSimulations();
    if (rassembler && ligneEleve >= 0) {
        // The extended list of periods stops before the year, so the year's comment is gathered
        // here, under the index GetNombrePeriodes.
        const int annee = Tableau.GetNombrePeriodes();
        QString p1;
        QString p2;
        QString p3;
        Tableau.DecouperAppreciation(QString(), annee, ligneEleve, p1, p2, p3);
        if (!p1.isEmpty() || !p2.isEmpty() || !p3.isEmpty())
            AjouterMorceau(IdEleve, -1, 1, dossierSynthese, idSynthese, annee, p1, p2, p3, QString());
    }
    // The steps were counted before the links were treated, so the gauge is brought to its end
    // whatever the loop did.
    if (Visible)
        services.DefinirJaugePatientez(maximum, maximum);
}

} // namespace qv
