#pragma once
// The grade-table window: one period of the open document TableauOuvert at
// a time, in five grids that move as one (names, marks, headers, results,
// statistics), with the period tabs. It shows and asks; the document
// computes. The main window adds it to its MDI area; at most one exists,
// reached through fmTableau.
#include "tables/fenetres/grillestring.h"
#include "tables/vuetableau.h"

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QDateEdit;
class QFrame;
class QLabel;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QProgressBar;
class QScrollBar;
class QTabBar;
class QToolButton;

namespace qv {

class TEditAssocie2;
class TGrilleString;
class ContexteCalcul;
class TGrilleTableau;
class TfmInsererEleve;
class TfmlegendeTabSynth;

class TfmTableau : public QWidget
{
    Q_OBJECT

public:
    // TableauOuvert is already loaded.
    explicit TfmTableau(QWidget* AOwner = nullptr);
    ~TfmTableau() override;

    // ---- Entry points of the main window's open command ----

    // Fills the window from the document just loaded into TableauOuvert and
    // shows its report-card period. Ok false when a cell that must hold a
    // number does not: the in-use mark is then released and the caller
    // closes the window.
    void AfficherTableau(bool& Ok);
    // The busy animation over the window while a table loads.
    void DemarrerAnimation();
    void ArreterAnimation();
    // Saves the open table (in-use mark kept) and shows the new caption and
    // column count; false when the save failed.
    bool EnregistrerTableau(bool MajListe);
    // The caption and column count after a save made elsewhere.
    void ActualiserApresEnregistrement();

    // ---- Whole student rows ----
    // Deletes the current row; a deleted student's row ("+++++") goes
    // without a question and leaves the recomputation and the redraw to
    // the caller.
    void SupprimerEleve();
    // The sorts of the main window's "&Outils" menu; refused, after an
    // error, while a separator line is present. The table counts as
    // changed either way.
    void TrierAlphabetique();
    void TrierParClasse();
    void TrierParMoyenne();
    bool LignesSeparationPresentes();
    void EchangerLignes(int A, int B);

    // Column Source of Periode goes to Destination in the document, and in
    // the grids when Interactif (the header grid has moved its own cells).
    void DeplacerColonne(TGrilleTableau& Tableau, bool Interactif, int Periode, int Source, int Destination);

    // ---- Column commands ----
    // An empty column before the first selected one (Interactif: checks,
    // question and view; otherwise before Colonne of Periode, silently).
    // Numero -1 gives it the period's next free number.
    void InsererColonne(bool Interactif, TGrilleTableau& Tableau, int Periode, int Colonne, int Numero);
    // One column of the current period emptied, import link included.
    void ViderColonne(int Colonne);
    // The selected columns emptied, or deleted, after their question.
    void EffacerColonnes();
    void SupprimerColonnes();
    void SupprimerColonnePeriode(TGrilleTableau& Tableau, int Periode, int Colonne, bool Interactif);
    // The current column filled from the column chosen in the recovery
    // dialog, whose table TableauAuxiliaire holds.
    void RecupererColonne();

    // ---- Sub-subjects and printing marks of the selected column ----
    void DefinirSousMatiere(bool Interactif);
    void ForcerImpression();
    void InterdireImpression();
    // An important assignment in a teacher table, a subject greyed at
    // printing in a synthesis.
    void MarquerDevoirImportant();

    // ---- Column headers ----
    void grtitresClick();
    void grtitresColumnMoved(int FromIndex, int ToIndex);
    // Puts a dragged header column back at FromIndex.
    void RetablirOrdreTitres(int FromIndex, int ToIndex);
    // A button released over the headers (viewport coordinates): a column
    // selected by its number, or the width of the grade columns changed.
    void grtitresMouseUp(int X, int Y, Qt::KeyboardModifiers Etat);
    bool grtitresKeyDown(QKeyEvent* Touche);
    // The header editors stay closed in this edition: a double click (or
    // Enter on rows 1 to 3) does nothing.
    void grtitresDblClick();
    // A header cell about to be selected: the editors that it would not
    // commit are hidden.
    void grtitresSelectCell(int ACol, int ARow, bool& CanSelect);
    // The choice list of the header editor: Mode 1 the subjects' codes,
    // 2 the teachers, each on its subject's colour.
    void RemplirChoixInfo(int Mode);
    // Enter commits and Escape cancels; true when the key is used up.
    bool dtpDateKeyDown(QKeyEvent* Touche);
    bool sgrChoixInfoKeyDown(QKeyEvent* Touche);
    void sgrChoixInfoDblClick();

    // ---- Keys and mouse of the grids ----
    // True when the key is used up and the grid must not see it.
    bool grNotesKeyDown(QKeyEvent* Touche);
    bool grNotesKeyPress(QKeyEvent* Touche);
    void grNotesKeyUp(QKeyEvent* Touche);
    bool grBasKeyDown(QKeyEvent* Touche);
    bool grBasKeyPress(QKeyEvent* Touche);
    bool grMoyGKeyPress(QKeyEvent* Touche);
    // Right clicks (viewport coordinates): the cells the popup commands act on.
    void grtitresMouseDown(Qt::MouseButton Bouton, int X, int Y);
    void grNotesMouseDown(Qt::MouseButton Bouton, int X, int Y);
    void grNomsMouseDown(Qt::MouseButton Bouton, int X, int Y);
    // The popups' preparation before they open.
    void mnContextTableauPopup();
    void mnContextElevePopup();
    void wbxvideoClick();
    void EcrireNombreEleves(int Nombre);
    // "Griser la matière à l'impression".
    void mngrisColClick();
    // The lists of the teacher folders linked to the current period's
    // columns name their tables after the student list and the subject.
    void RenommerTableauxLies();

    // ---- The view ----
    void AfficherPeriode();
    void AfficherIconesColonnes();
    void CalculerRangs();
    void EffacerRangs();
    // The student's results in the current period, stored and shown.
    void CalculerMoyenneEleve(int Ligne);
    // Every student's, with each computed column's statistics once.
    void CalculerMoyennesEleves();
    void AfficherStatColonne(int Colonne);
    void AfficherStatPeriode();
    // The year tab: the detailed view of a class synthesis, else the
    // ordinary one.
    void AfficherAnneeDetaillee();
    void AfficherAnnee();

    // ---- Neutralised marks ----
    void NeutraliserNotesBasses(int Periode);
    void RetablirNotesNeutralisees(int Periode);
    bool PeriodeANotesNeutralisees(int Periode) const;
    void AjusterDisposition();
    // The help topic by kind, then the layout; the main window calls it when
    // the window comes to the front.
    void FormActivate();
    // The period of tab TabSet1's current index; the council windows call it.
    void TabSet1Click();

    // ---- Pending edits (the grids are not edited in place) ----
    void ValiderSaisieEnCours(int Saisie, int Colonne, int Ligne);
    // Commits the text of grNotes cell (Colonne, Ligne) into the document.
    void ValiderCellule(int Colonne, int Ligne);
    // True when the cell holds a number within the column's maximum; an
    // out-of-range number is flagged "!!!" in the grid and the document.
    bool VerifierNote(int Colonne, int Ligne, QString& Texte, double& Valeur);
    void VerifierCoefficient(int Periode, int Colonne, const QString& Nouveau, const QString& Ancien,
                             QString& Resultat);
    void ModifierCoefficient(int Colonne, const QString& Texte);
    // Ligne 1 the title, 2 the second header.
    void ModifierEnTete(int Colonne, int Ligne, const QString& Texte);
    bool ColonneMoyenneSuivante(int Colonne, int& Trouvee);
    void FermerEditionTitre(bool Annuler);

    // ---- Painting of the grids (their OnDrawCell) ----
    void grNotesDrawCell(TGrilleString::Canevas& C, int ACol, int ARow, RectCellule R, TGridDrawState S);
    void grNomsDrawCell(TGrilleString::Canevas& C, int ACol, int ARow, RectCellule R, TGridDrawState S);
    void grBasDrawCell(TGrilleString::Canevas& C, int ACol, int ARow, RectCellule R, TGridDrawState S);
    void grMoyDrawCell(TGrilleString::Canevas& C, int ACol, int ARow, RectCellule R, TGridDrawState S);
    void grMoyGDrawCell(TGrilleString::Canevas& C, int ACol, int ARow, RectCellule R, TGridDrawState S);
    // The tabs' colours: the selected one on the subject-average colour, a
    // locked period's caption grey.
    void TabSet1DrawTab();
    // Before the tab NewTab replaces the current one; always allowed.
    void TabSet1Change(int NewTab, bool& AllowChange);

    // ---- Grid synchronisation ----
    void grNomsEnter();
    void grNomsExit();
    void ScrollBar3Enter();
    void ScrollBar3Exit();
    void grMoyEnter();
    void grMoyExit();
    void ScrollBar5Enter();
    void ScrollBar5Exit();
    // A release on the results grid (viewport coordinates).
    void grMoyMouseUp(Qt::MouseButton Bouton, int X, int Y);
    // A navigation key released in the statistics carries the overall
    // column's row and the grade and header columns along.
    void grBasKeyUp(QKeyEvent* Touche);
    void grNotesClick();
    void grBasClick();
    void grMoyClick();
    void grMoyGClick();
    void grNomsClick();
    void ScrollBar1Change();
    void sbNotesChange();
    void ScrollBar3Change();
    void ScrollBar4Change();
    void ScrollBar5Change();
    void grNomsTopLeftChanged();
    void grNotesTopLeftChanged();
    void grMoyTopLeftChanged();
    void grBasTopLeftChanged();
    void grtitresTopLeftChanged();

    // Rows of the grade grid per student: N + 1 in the detailed year view.
    int LignesParEleve() const;
    bool VueAnneeDetailleeAffichee() const { return VueAnneeDetaillee; }
    const QString& CheminOuvert() const { return cheminOuvert_; }
    // The entry of the student-list id starts (Ctrl + mouse-up on the
    // students count, at level 2, after the confirmation).
    void DemanderIdListe();

    // ---- Exam and simulation columns, students and marks ----
    // The selected header column becomes a column of exam (simulation)
    // NumExamen, counted from 0 among the table's exams (simulations).
    void AjouterDevoirExamen(int NumExamen);
    void AjouterDevoirSimulation(int NumSimulation);
    // Removes exam or simulation period Periode of Tableau (the open
    // document) once confirmed, and shows the first period.
    void SupprimerPeriode(TGrilleTableau& Tableau, int Periode);
    // Asks for a student of the base and inserts him at the current row.
    void InsererEleve();
    void EffacerNotesEleve();
    // Interactif: the selected columns, after one question; else column
    // Colonne (from 0) of Periode of Tableau, silently.
    void EffacerNotesColonnes(bool Interactif, TGrilleTableau& Tableau, int Colonne, int Periode);
    void EffacerNotesPeriode();
    // The legend of the header icons, created on first use.
    void wbxAideClick();
    QPointer<TfmInsererEleve> fmInsererEleve;
    QPointer<TfmlegendeTabSynth> fmlegendeTabSynth;
    const QPixmap& BmpSousMatiere() const { return Icone(IconeColonne::SousMatiere); }
    const QPixmap& BmpImpressionForcee() const { return Icone(IconeColonne::ImpressionForcee); }
    const QPixmap& BmpImpressionForceeSousMatiere() const { return Icone(IconeColonne::ImpressionForceeSousMatiere); }
    const QPixmap& BmpImpressionInterdite() const { return Icone(IconeColonne::ImpressionInterdite); }
    const QPixmap& BmpImpressionInterditeSousMatiere() const
    {
        return Icone(IconeColonne::ImpressionInterditeSousMatiere);
    }
    const QPixmap& BmpProfesseur() const { return Icone(IconeColonne::Professeurs); }
    // "Griser la matière à l'impression" in the grid's popup.
    const QPixmap& BmpGris() const { return bmpGris_; }
    const QPixmap& BmpNotesImportees() const { return Icone(IconeColonne::NotesImportantes); }
    const QPixmap& BmpNotesImporteesSousMatiere() const { return Icone(IconeColonne::NotesImportantesSousMatiere); }
    const QPixmap& BmpLienImport() const { return Icone(IconeColonne::LienImport); }
    const QPixmap& BmpLienExamen() const { return Icone(IconeColonne::LienExamen); }
    const QPixmap& BmpLienSimulation() const { return Icone(IconeColonne::LienSimulation); }
    const QPixmap& BmpLienImportAppreciations() const { return Icone(IconeColonne::LienImportAppreciations); }

    // ---- Controls ----
    QLabel* LblTitresFiges = nullptr;
    QLabel* imgVer = nullptr;
    QLabel* imgverCla = nullptr;
    TGrilleString* grHautGauche = nullptr;
    TGrilleString* grNoms = nullptr;
    // The number of the student on the current row of grNoms (its column 3);
    // 0 for a row without a student.
    int32_t IdEleveCourant() const;
    TGrilleString* grNotes = nullptr;
    TGrilleString* grtitres = nullptr;
    TEditAssocie2* edTitre = nullptr;
    QDateEdit* dtpDate = nullptr;
    TGrilleString* sgrChoixInfo = nullptr;
    QFrame* pnCoteDroit = nullptr;
    QLabel* LabelNbCol = nullptr;
    QLabel* LabelNbEleves = nullptr;
    QToolButton* wbxvideo = nullptr;
    QLineEdit* Edit1 = nullptr;
    TGrilleString* grMoy = nullptr;
    QScrollBar* ScrollBar1 = nullptr;
    QFrame* pnBasEcran = nullptr;
    TGrilleString* grBas = nullptr;
    TGrilleString* grMoyG = nullptr;
    QTabBar* TabSet1 = nullptr;
    QScrollBar* ScrollBar3 = nullptr;
    QScrollBar* sbNotes = nullptr;
    QScrollBar* ScrollBar5 = nullptr;
    QScrollBar* ScrollBar4 = nullptr;
    QFrame* Panel1 = nullptr;
    QFrame* Panel2 = nullptr;
    QProgressBar* anmPatienter = nullptr;
    QToolButton* wbxAide = nullptr;
    QMenu* mnContextTableau = nullptr;
    QMenu* mnContextEleve = nullptr;
    QMenu* mnVideos = nullptr;

    // ---- Window state ----
    QString TexteTitreInitial;
    bool VueAnneeDetaillee = false;
    bool MenuDepuisTitres = false;
    int SaisieEnCours = 0; // 0 none, 3 grade, 4 statistics, 5 overall column, 10 header editor
    int ColonneClicTitres = 0;
    int LigneClicTitres = 0;
    int ColonneClicNotes = 0;
    int LigneClicNotes = 0;
    int ColonneSaisie = 0;
    int LigneSaisie = 0;
    int ColonneTitre = 0;
    int LigneTitre = 0;
    int LigneClicNoms = 0;
    int ColonneDebutSelection = 0;
    int ColonneFinSelection = 0;
    bool TitresEditables = false;
    // The university validated-column filter: the period-0 column of the
    // subject coded "Validé" in a class synthesis, -1 when off.
    int ColonneValidee = -1;

    // The header icons, drawn by the program.
    const QPixmap& Icone(IconeColonne Icone) const;

protected:
    void showEvent(QShowEvent* Evenement) override;
    void resizeEvent(QResizeEvent* Evenement) override;
    void closeEvent(QCloseEvent* Evenement) override;
    void changeEvent(QEvent* Evenement) override;
    bool eventFilter(QObject* Objet, QEvent* Evenement) override;

private:
    // Columns Premiere .. Derniere of the current period become
    // sub-subjects, or Derniere a subject again; Interactif asks first.
    void DefinirSousMatiereColonnes(int Premiere, int Derniere, bool Interactif);
    // The column the printing-mark commands act on, -1 when refused.
    int ColonneMarquable();

    void PoserBornesSelection(int Colonne);
    // Headers, statistics and document column of the current period
    // emptied before the column takes an exam or a simulation.
    void ViderColonneDevoir(int Colonne);
    // Ties the selected column of the current period to period Liee, an
    // exam or (not Examen) a simulation, once the refusals and the
    // replacement question are through.
    void AjouterDevoirPeriode(int Liee, bool Examen);
    void CreerControles();
    void FormCreate();
    void FormShow();
    // Steps of the close; false when the window stays open.
    bool FormCloseQuery();
    void FormClose();
    bool AppliquerIdListeEtEnregistrer();
    void EtapeCommit();

    void RemplirEntetes(TGrilleTableau& T, int p, int n);
    // Rows 1 to 3 of every header column emptied.
    void ViderTitres();
    // One header column; IdMatiere, when given, colours the title with
    // the subject's colour.
    void EcrireEnteteColonne(int Colonne, const QString& Titre, const QString& SousTitre, const QString& Coefficient,
                             std::optional<int> IdMatiere, IconeColonne Lien);
    // grBas columns Debut to Fin - 1 emptied on every statistic row.
    void ViderStatistiques(int Debut, int Fin);
    void RemplirNotesEtStatistiques(TGrilleTableau& T, int p, int n);
    // One student's results on a context shared by a refresh, then the
    // statistics of the columns those results feed.
    void CalculerMoyenneLigne(ContexteCalcul& X, int Ligne);
    void AfficherColonnesCalculees(ContexteCalcul& X);
    void EteindreCommandesAnnee();
    // Header column j of the year from period 0, with the coefficient
    // shown.
    void RemplirEnteteAnnee(TGrilleTableau& T, int j, const QString& Coefficient, bool Liens);
    void RemplirEntetePeriodeAnnee(TGrilleTableau& T, int Colonne, int Periode, bool AvecSousTitre);
    // The grBas column of a column fed by an import, from its stored rows.
    void AfficherStatStockees(TGrilleTableau& T, int Colonne);
    void EcrireNombreColonnes(int Nombre);
    void AjusterHauteursLignes(TGrilleTableau& T);
    void ActualiserCommandesColonnes(TGrilleTableau& T, int p);
    void EcrireTitresHautGauche(TGrilleTableau& T);
    bool EleveSupprimeLigne(int LigneNoms) const;
    bool ColonneMoyenne(TGrilleTableau& T, int p, int c) const;

    void InstallerPeintures();
    void CreerMenus();
    // The videos menu's items for the table's kind and the access level.
    void ActiverVideos();
    // Sends a button event to the grid first, so the handlers see the
    // grid's new state.
    bool TransmettreSouris(QObject* Objet, QEvent* Evenement);
    void EnTeteSelectionne();
    void TrierLignesPar(const std::function<bool(int, int)>& HorsOrdre);

    // One synchronisation at a time: the grids and bars set from code would
    // otherwise call back into the handlers.
    template <class F>
    void Synchroniser(F&& Action);
    bool synchronisation_ = false;
    bool toucheTransmise_ = false;
    bool sourisTransmise_ = false;
    bool retablissement_ = false;

    QString cheminOuvert_;
    bool idListeEnCours_ = false;
    bool fermetureAcceptee_ = false;
    bool premierAffichage_ = true;
    std::array<QPixmap, 13> icones_;
    QPixmap bmpGris_;
    EtiquetteEtat etiquette_;
};

// The open table window, null when no table is open.
extern QPointer<TfmTableau> fmTableau;

} // namespace qv
