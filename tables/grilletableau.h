#pragma once
// The document of one grade table or synthesis: a string matrix whose header
// cells carry the table's settings, read and written through the typed
// accessors below, plus the settings that the table file packs into cells.
//
// Layout (M = Options.NombreMaxColonnes): block p of a period (or of the
// year, p = GetNombrePeriodes) starts at column p(M+5); its grade column c
// is p(M+5)+c+2, then come the comment column (index M), the rank column,
// the average column and two header columns. Rows 0..2 hold titles, second
// headers and coefficients, 3..19 statistics, 20..21 import links, and the
// student rows start at row 22.
#include "base/fichieroptions.h"
#include "base/listesbase.h"
#include "platform/couleurs.h"
#include "tables/grillechaine.h"

#include <QDate>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>

class QObject;

namespace qv {

// What every unit of the table layout writes M for: the most grade columns a
// period holds. Units bring it in with a using-declaration, so that their
// own constants named M (the tests') are left alone.
namespace disposition {
inline int M()
{
    return Options.NombreMaxColonnes;
}
// Between the parts of a comment made of several subjects' comments.
inline const QString SeparateurAppreciation = QStringLiteral("/ -- /");
} // namespace disposition

// What loading a table file found.
enum class EtatChargement {
    Charge = 0,
    EntetesNonNumeriques = 1, // one of the three header lines is no number
    NombreLignesFaux = 2,     // the line count is wrong (quick check)
    Endommage = 3,            // damaged beyond repair, empty, or cut short
};

// The warning of a table file that cannot be read: the table and folder
// as the user knows them, then where the file is and the system's reason,
// which the names alone do not tell.
QString TexteTableauIllisible(const QString& Tableau, const QString& Dossier, const QString& Chemin,
                              const QString& Raison);

class TGrilleTableau : public TGrilleChaine
{
public:
    // The owner is not kept.
    explicit TGrilleTableau(QObject* Proprietaire = nullptr);
    ~TGrilleTableau() override;

    static constexpr int LigneEleves = 22;
    static constexpr int NombreMaxPeriodes = 11;

    // Column where block Periode starts, and where its grade column Colonne is.
    static int DebutBloc(int Periode);
    static int ColonneGrille(int Periode, int Colonne) { return DebutBloc(Periode) + Colonne + 2; }

    // ---- Header values ------------------------------------------------------

    // Stamps a version number, the program's unless told otherwise.
    void SetVersion(int Version = GetNumeroVersion());
    // The old version texts have their own numbers; another text holding
    // "N" reads 0.
    int GetVersion() const;

    void SetLargeurFichier(int Valeur);
    int GetLargeurFichier() const;
    void SetNombreLignesEleves(int Valeur);
    int GetNombreLignesEleves() const;
    void SetNombrePeriodes(int Valeur);
    int GetNombrePeriodes() const;
    void SetTypeTableau(TypeTableau Valeur);
    // NonDefini when the cell names no kind.
    TypeTableau GetTypeTableau() const;
    void SetPeriodeCourante(int Valeur);
    // 0 when beyond the year block.
    int GetPeriodeCourante() const;
    void SetNombreEleves(int Valeur);
    int GetNombreEleves() const;
    // The step is rounded to a multiple of itself and written with
    // GetNombreDecimales decimals in 6 characters: set the decimals first.
    void SetPasArrondi(double Pas);
    // -1 when the cell holds no number.
    double GetPasArrondi() const;
    void SetNombreDecimales(int Valeur);
    int GetNombreDecimales() const;
    void SetNombrePeriodesExamen(int Valeur);
    int GetNombrePeriodesExamen() const;
    void SetNombreSimulations(int Valeur);
    int GetNombreSimulations() const;
    void SetResponsable(const QString& Texte);
    QString GetResponsable() const;
    void SetIdClasse(int Valeur);
    int GetIdClasse() const;
    void SetIdRegroupement(int Valeur);
    int GetIdRegroupement() const;
    // True when a header cell the getters above and the report-card and
    // period-type ones read as an integer holds a text that is not one (an
    // empty cell reads as 0).
    bool EnteteNonNumerique() const;

    // Chart heights, pairs "first/second"; a missing or zero number reads as
    // the chart's default (16, 16, 12).
    void SetHauteurGraphPosition(int Valeur);
    int GetHauteurGraphPosition() const;
    void SetHauteurGraphPosition2(int Valeur);
    int GetHauteurGraphPosition2() const;
    void SetHauteurGraphEvolution(int Valeur);
    int GetHauteurGraphEvolution() const;
    void SetHauteurGraphEvolution2(int Valeur);
    int GetHauteurGraphEvolution2() const;
    void SetHauteurGraphNiveaux(int Valeur);
    int GetHauteurGraphNiveaux() const;
    void SetHauteurGraphNiveaux2(int Valeur);
    int GetHauteurGraphNiveaux2() const;

    void SetTitresFiges(bool Valeur);
    bool GetTitresFiges() const;
    void SetPeriodeBulletin(int Valeur);
    // The table's own choice, else the options' default, else the current
    // period; never beyond the last period (-1 without periods).
    int GetPeriodeBulletin() const;
    // Today when the cell is empty or no date.
    void SetDateDebut(const QDate& Date);
    QDate GetDateDebut() const;
    void SetDateFin(const QDate& Date);
    QDate GetDateFin() const;

    // 0 normal, 1 exam, 2 simulation, 3 an exam listed under its plain name
    // (read as 1 unless Brut). A simulation cannot be period 1 (see below):
    // false, with a message, and nothing written.
    bool SetTypePeriode(int Periode, int Type);
    int GetTypePeriode(int Periode, bool Brut = false) const;
    // Model and source of a simulation period, "model/source". The cell of
    // period 1 is also the number of simulations, so period 1 never holds a
    // simulation: it reads as no model, from the year.
    int GetModeleSimulation(int Periode) const;
    int GetSourceSimulation(int Periode) const;
    static bool SimulationPossible(int Periode) { return Periode != 1; }

    int GetNombrePeriodesNormales() const;

    // The integer writer of the header setters: rewrites the cell only when
    // it holds another integer (empty counts as 0, a non-integer as -255), so
    // 0 never lands in an empty cell.
    void SetCelluleEntier(int Col, int Row, int Valeur);

    // ---- Column properties ---------------------------------------------------
    // In a class synthesis the normal periods and the year share period 0's
    // titles, second headers, import links and most mark strings; exam and
    // simulation periods keep their own. Column indexes are below M.

    // Per-period mark strings, one character per grade column ("*" marks
    // it); an empty cell reads as M blanks.
    QString GetMarquesSousMatieres(int Periode) const;
    void SetMarquesSousMatieres(int Periode, const QString& Texte);
    QString GetMarquesImpressionForcee(int Periode) const;
    void SetMarquesImpressionForcee(int Periode, const QString& Texte);
    QString GetMarquesGrisees(int Periode) const;
    void SetMarquesGrisees(int Periode, const QString& Texte);
    QString GetMarquesImpressionInterdite(int Periode) const;
    void SetMarquesImpressionInterdite(int Periode, const QString& Texte);
    QString GetMarquesSansImport(int Periode) const;
    void SetMarquesSansImport(int Periode, const QString& Texte);

    bool EstSousMatiere(int Colonne, int Periode) const;
    // Closes a group of sub-subjects.
    bool EstMatierePrincipale(int Colonne, int Periode) const;
    bool EstHorsGroupe(int Colonne, int Periode) const;
    bool ImpressionForcee(int Colonne, int Periode) const;
    bool ImpressionInterdite(int Colonne, int Periode) const;
    bool ColonneSansImport(int Colonne, int Periode) const;
    bool ColonneGrisee(int Colonne, int Periode) const;

    // Headers as shown: in a synthesis the subject's code, name or long
    // name and the teachers' names. Reading a single teacher who left the
    // base erases the column's second header.
    QString GetTitreColonne(int Periode, int Colonne, bool Long);
    void SetTitreColonne(int Periode, int Colonne, const QString& Texte);
    QString GetSousTitreColonne(int Periode, int Colonne);
    // Texte: teacher captions (surname, three blanks, first name), each
    // followed by "/np/", or a single caption.
    void SetSousTitreColonne(int Periode, int Colonne, const QString& Texte);
    // The N-th teacher id (from 1) of a synthesis column, or with Compter
    // their number; 0 for any other kind.
    int GetProfesseurColonne(int Periode, int Colonne, int N, bool Compter) const;
    QString GetNomProfesseurColonne(const QString& IdTexte, bool Complet, int Periode, int Colonne);
    int GetIdMatiereColonne(int Periode, int Colonne) const;
    QString GetCoefficient(int Periode, int Colonne) const;
    void SetCoefficient(int Periode, int Colonne, const QString& Texte, bool ToutesPeriodes);
    // Empty for a negative Eleve.
    QString GetNote(int Periode, int Colonne, int Eleve) const;
    QString GetMoyenneEleve(int Periode, int Eleve) const;

    // Import links: row 20 the source folder (or a period link p/q), row 21
    // the source table (or a period link). Captions of what the base no
    // longer holds read as empty.
    QString GetNomDossierLien(int Colonne, int Periode) const;
    QString GetNomTableauLien(int Colonne, int Periode) const;
    int GetIdDossierLien(int Colonne, int Periode) const;
    int GetIdTableauLien(int Colonne, int Periode) const;
    void SetDossierLien(int Colonne, int Periode, const QString& Nom, bool Brut);
    void SetTableauLien(int Colonne, int Periode, const QString& Nom, bool Brut);
    bool ColonneALien(int Colonne, int Periode) const;
    static int GetPeriodeSourceLien(const QString& Texte);
    static int GetPeriodeCibleLien(const QString& Texte);
    // Columns tied to another period of the same table take that period's
    // averages and statistics.
    void RecopierLiensPeriodes();

    // Column numbers of teacher and recap tables (row 20).
    int GetNumeroColonne(int Colonne, int Periode) const;
    void SetNumeroColonne(int Colonne, int Periode, int Numero);
    int NouveauNumeroColonne(int Colonne, int Periode);
    bool NumeroColonneUtilise(int Periode, int Numero, int Debut);
    void NumeroterColonnes();

    // The last grade column of any period's block holding a text in the
    // header, statistics or student rows, -1 when none does. Whatever a
    // column's emptiness reads lies there, so every column right of it is
    // empty: the column counts start from it.
    int DerniereColonneEcrite() const;
    // Used grade columns of a period (1 + the last column that is not
    // empty), sub-subjects counted only when asked.
    int GetNombreColonnes(int Periode, bool AvecSousMatieres);
    bool ColonneVide(int Colonne, int Periode);
    // Removes grade column Colonne of Periode: the later used columns move
    // left and the mark strings lose its character. In a normal period of a
    // class synthesis the column leaves every normal period and the year. A
    // column beyond the used ones is left alone.
    void SupprimerColonnePeriode(int Periode, int Colonne);

    QString GetNomPeriode(int Periode) const;
    void SetNomPeriode(const QString& Texte, int Periode);
    QString GetTextePeriode(int Periode) const;
    void SetTextePeriode(int Periode, const QString& Texte);
    bool EstNomExamen(const QString& Nom) const;
    bool EstNomSimulation(const QString& Nom) const;
    int ChercherPeriodeExamen(const QString& Nom) const;
    bool PeriodeVerrouillee(int Periode) const;
    bool PeriodeVerrouilleeSaisie(int Periode) const;
    // The absence cell is the mode digit, "/", then the text.
    void SetAbsencesPeriode(int Periode, const QString& Texte);
    QString GetAbsencesPeriode(int Periode) const;
    int GetModeAbsences(int Periode) const;

    // Student rows: Eleve is the index from the first student row.
    int GetIdEleve(int Eleve) const;
    void SetIdEleve(int Eleve, int Id);
    // -1 when no row carries Id.
    int ChercherLigneEleve(int Id) const;
    bool EleveDansTableau(int Id) const;
    bool ContientElevesSupprimes() const;
    void SetModeTri(int Mode);
    // The file keeps rows 0..2, then the student rows, then rows 3..21.
    static int LigneFichierVersLigne(int LigneFichier, int NombreLignesEleves);

    // ---- Averages, rounding and levels -----------------------------------------
    // Period averages and totals are written in full precision (23
    // characters), totals of coefficients in 8 with 4 decimals, rounded
    // marks by FormaterNote.

    // The value on the table's rounding step, right-aligned in 6 characters.
    QString FormaterNote(double Valeur);
    // Average, total and total of coefficients of one student in Periode
    // (the year block included), with the sub-subject groups, average
    // columns and university credits it depends on.
    void CalculerMoyenneEleve(int Eleve, int Periode);
    // 0 (A) .. 5 (E) of a mark in a column of coefficient Coef.
    int CalculerNiveau(const QString& Coef, const std::array<uint8_t, 7>& Seuils, double Note);
    // False when the cell holds no number.
    bool LireValeurNote(int Periode, int Colonne, int Eleve, double& Valeur) const;
    // The mention label of a mark, or of the period average from column M+1.
    QString GetNoteAffichee(int Eleve, int Periode, int Colonne);

    // ---- Statistics, ranks and the year block ----------------------------------

    void CalculerTout();
    // Traitee is false for a synthesis column fed by an import, which keeps
    // its rows.
    void CalculerStatColonne(int Colonne, int Periode, double& Somme, double& Moyenne, double& Min, double& Max,
                             int& Nombre, bool& Traitee);
    void CalculerStatPeriode(int Periode, double& Somme, double& Moyenne, double& Min, double& Max, int& Nombre);
    void CalculerRangs(int Periode);
    void CalculerAnnee();
    void CalculerAnneeSynthese();
    void RecopierCoefsAnnee();
    // The last code among the student's marks of the period.
    QString GetNoteTexte(int Periode, int Eleve);
    void EcrireSeuils();
    // " (1er)", " (2e)"...; empty when the student has no mark there.
    QString GetRangTexte(int Colonne, int Periode, int Eleve) const;
    // The rank cell is the rank, "/ar/", then "1" when it is shown.
    QString GetRang(int Periode, int Eleve) const;
    void SetRang(int Periode, int Eleve, const QString& Texte);
    bool GetAfficherRang(int Periode, int Eleve) const;
    void SetAfficherRang(int Periode, int Eleve, bool Valeur);
    bool ColonneANotes(int Colonne, int Periode, bool ToutesPeriodes, bool Numeriques) const;
    // The last column of the subject, -1 when none.
    int ChercherColonneMatiere(int IdMatiere, int Periode);
    // Statistics rows as stored; Colonne M+1 is the period's overall column.
    QString GetMoyenneColonne(int Periode, int Colonne) const;
    QString GetNoteMin(int Periode, int Colonne) const;
    QString GetNoteMax(int Periode, int Colonne) const;
    QString GetNombreNotes(int Periode, int Colonne) const;
    // Niveau 0 (A) .. 5 (E).
    QString GetEffectifNiveau(int Periode, int Colonne, int Niveau) const;

    // ---- Calculation file and university parameters ------------------------------

    // The recap table's per-case coefficients from its "calcul." file; true
    // when the file exists and reads whole. Throws ErreurFichierBase when
    // the file cannot be read.
    bool LireCalculMoyennes(ListeBase<TCalculMoy>& Liste);
    // Throws ErreurFichierBase when the file cannot be written.
    void EcrireCalculMoyennes(const ListeBase<TCalculMoy>& Liste);
    // 1-based among the current period's columns that are no average
    // column; 0 when no column is linked to IdTableau.
    int GetRangColonneCalcul(int IdTableau);
    void LireParametresUniversite();
    void EcrireParametresUniversite();

    // ---- Reset ---------------------------------------------------------------

    // Settings fields and header cells back to their reset values.
    void InitialiserParametres();
    // Empties the matrix, then resets.
    void Reinitialiser();

    // ---- Comments, opinions, tagged texts and copies --------------------------

    // A student's appreciation in Periode: three parts joined by "/ -- /".
    // The separators alone, or (from version 1208) a text without any, read
    // as empty; a negative Eleve reads empty and writes nothing.
    QString GetAppreciation(int Periode, int Eleve) const;
    void SetAppreciation(int Periode, int Eleve, const QString& Texte);
    // Texte when given (or when Periode or Eleve is negative), else the
    // stored appreciation; without a separator it is all part 1.
    void DecouperAppreciation(const QString& Texte, int Periode, int Eleve, QString& Partie1, QString& Partie2,
                              QString& Partie3) const;
    // A part as it is stored: one line, and no separator inside it, which
    // would move the following parts on the next reading; a separator typed
    // or chosen from the bank becomes a blank.
    static QString PartieAppreciation(const QString& Texte);
    // The stored form of three parts, each made a part as above.
    static QString JoindreAppreciation(const QString& Partie1, const QString& Partie2, const QString& Partie3);
    // Opinion code to label (VersLibelle) or label to code text, for the
    // lists 0, 1 and 2; another Genre leaves Resultat unchanged.
    void ConvertirAvis(const QString& Texte, int Genre, int Code, bool VersLibelle, QString& Resultat) const;
    // Field Champ (1..10) of a student's tagged text; Mode 1 reads fields
    // 1..3 as 4..6. Fields 8..10 come back as integers.
    QString LireTextesBalises(int Champ, int Mode, int Eleve) const;
    // The report card's subject groups of cell (M+6, 8).
    int GetEnteteGroupes() const;
    int GetNombreGroupes() const;
    // The N-th entry (from 1), EstG when it was prefixed with "G"; 0 when none.
    int GetGroupe(int N, bool& EstG) const;
    // Writes the teaching-team file of this class synthesis; the team file's
    // own failures (ErreurFichierBase) reach the caller.
    void ConstruireEquipePedagogique();
    // Folder, table and current period, for window titles.
    QString GetLibelleTableau() const;
    // N = 1, 2, 3; any other N leaves Texte unchanged.
    void GetLibelleMention(int N, QString& Texte) const;
    // How many of the report card's three charts are printed.
    int GetNombreGraphiques() const;
    // An independent copy of every cell and of the packed fields.
    void Copier(const TGrilleTableau& Source);
    // The layout of Source's report card, without its cells.
    void CopierParametresImpression(const TGrilleTableau& Source);

    // ---- Table file ------------------------------------------------------------

    // The current format version every save stamps.
    static constexpr int VersionFichier = 121109;

    // Resets the document and loads table Tableau of folder Dossier; true
    // when the file was free and loaded whole.
    bool Ouvrir(const QString& Dossier, const QString& Tableau, bool Controle, const QString& Racine, bool Synthese);
    // Libre is false, silently, for a file marked in use or missing; the
    // line count is checked quickly under Controle. Endommage also covers a
    // file that cannot be read or is cut short while read. Racine is the
    // data folder, or CheminTemp + " " to read the path already in Chemin.
    // A load changes no attribute and gives none back: a mark another
    // workstation sets meanwhile stays.
    void ChargerFichier(bool& Libre, EtatChargement& Etat, bool Controle, const QString& Racine, bool Synthese);
    // Checks the line count the three header lines promise and cuts surplus
    // lines; Lignes receives the file's lines once it passes.
    bool ControlerFichier(const QString& CheminFichier, const QString& Dossier, const QString& Tableau, bool Controle,
                          EtatChargement& Etat, QStringList* Lignes = nullptr);
    // Writes the document to Chemin and reads it back; true once verified.
    // False after a failed write, a refused path or a cancelled retry.
    bool Enregistrer();

    // ---- Fields the table file packs into header cells -----------------------

    QString Chemin;
    QString NomDossier;
    QString NomTableau;
    uint8_t OptionArrondi = 3; // 0..4: steps 1, 0.5, 0.25, 0.1, 0.01
    bool AnneeDetaillee = false;
    bool GriserLignes = true;
    bool AfficherRangs = true;
    bool ExamensDansAnnee = false;
    bool MasquerElevesSupprimes = false; // kept across a reset
    TColor CouleurExamens = Couleur(0xD7FFFF);
    std::array<uint8_t, 4> OctetsReserves{0, 255, 255, 255};
    std::array<QString, 57> TextesBulletin{};
    std::array<bool, 122> OptionsImpression{};
    std::array<int32_t, 23> LargeursColonnes{};
    bool ControleAppreciations = false;
    // Indices 1..6 (A, B, C+, C-, D, E); index 0 is unused.
    std::array<uint8_t, 7> Seuils{};
    std::array<uint8_t, 7> SeuilsCouleurs{};
    std::array<bool, NombreMaxPeriodes> NeutraliserNotes{};
    std::array<int32_t, NombreMaxPeriodes> CompteursColonnes{};
    std::array<QString, NombreMaxPeriodes> AbsencesPeriodes{};
    int32_t ModeAbsencesCourant = 0;
    bool Examen4e = false; // kept across a reset
    // Fetched for exam period 0, changed since; fetched for 1, changed since.
    std::array<bool, 4> OptionsExamen{};
    // University grade scales, kept in their own side file; entry 3 of the
    // first scale survives a reset.
    std::array<double, 4> SeuilsGrades1{};
    std::array<QString, 4> LibellesGrades1{};
    std::array<double, 4> SeuilsGrades2{};
    std::array<QString, 4> LibellesGrades2{};
    QString LibelleValide;
    QString LibelleNonValide;

protected:
    static int M();
    int LireEntier(int Col, int Row) const;

private:
    // Period whose cells a shared property of Periode lives in.
    int PeriodePartagee(int Periode) const;
    bool EstPeriodeExamenOuSimulation(int Periode) const;
    // Period holding the import-link cells of a column of Periode.
    int PeriodeLien(int Periode) const;
    QString LireMarques(int Periode, int Decalage, int Row, bool Partagee) const;
    void EcrireMarques(int Periode, int Decalage, int Row, bool Partagee, const QString& Texte);
    bool Marque(const QString& Marques, int Colonne) const;
    // Writes row Row of column Colonne in periods 0..Fin and, when
    // AvecAnnee, in the year block.
    void EcrirePeriodesNormales(int Colonne, int Row, const QString& Texte, int Fin, bool AvecAnnee);
    QString LibelleMatiere(const QString& Brut, bool Long) const;
    QString NomProfesseurComplet(int Id) const;

    // The file's lines as the reader takes them, each fetch checked against
    // the end of the list.
    struct LectureLignes;
    // One block of a row group of the file: Largeur values, then the four
    // trailing columns.
    void LireBlocPeriode(LectureLignes& Lecture, int Periode, int Row, int Largeur, bool Etoile);

    int LirePaire(int Col, int Row, bool Second, int Defaut) const;
    void EcrirePaire(int Col, int Row, bool Second, int Valeur, int Defaut);
    void EcrireDate(int Col, int Row, const QDate& Date);
    QDate LireDate(int Col, int Row) const;
};

namespace disposition {
// The rows a whole-column change must reach: the cells as stored, or the
// header and student rows when the students outnumber them.
inline int LignesDocument(const TGrilleTableau& Tableau)
{
    return std::max(Tableau.NombreLignes(), TGrilleTableau::LigneEleves + std::max(0, Tableau.GetNombreLignesEleves()));
}
} // namespace disposition

} // namespace qv
