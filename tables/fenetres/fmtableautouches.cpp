// The table window's keys, right clicks and popup menus: a typed key marks
// a pending edit that a move or Enter commits, the shortcuts, the cells the
// popup commands act on, and the renaming of the tables linked to a
// synthesis.
#include "tables/fenetres/fmtableau.h"

#include "base/fichieroptions.h"
#include "base/fichiermatieres.h"
#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/nomsdossiers.h"
#include "base/outils.h"
#include "base/reglesbase.h"
#include "base/servicesfenetres.h"
#include "platform/boitemessage.h"
#include "tables/fenetres/editassocie2.h"
#include "tables/fenetres/grillestring.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScopeGuard>

#include <algorithm>
#include <QToolButton>

namespace qv {

namespace {

using disposition::M;

// These keys leave the current cell, so the key handlers commit a pending edit on them before the
// grid moves.
bool EstNavigation(int Touche)
{
    switch (Touche) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down: return true;
    default: return false;
    }
}

// Qt gives the main key and the keypad key two different codes, and both must commit.
bool EstEntree(const QKeyEvent* Touche)
{
    return Touche->key() == Qt::Key_Return || Touche->key() == Qt::Key_Enter;
}

// Backspace, Ctrl+V and the characters 32 to 255: what starts an edit.
bool EstFrappe(const QKeyEvent* Touche)
{
    const bool ctrl = Touche->modifiers() & Qt::ControlModifier;
    // Backspace is tested by its code because its text is a control character, below the 32
    // required further down.
    if (Touche->key() == Qt::Key_Backspace)
        return true;
    // With Ctrl held, paste alone counts as typing. This test comes before the one on the text so
    // that other shortcuts do not open an edit.
    if (ctrl)
        return Touche->key() == Qt::Key_V;
    const QString texte = Touche->text();
    // Only the first character is looked at: é, code 233, starts an edit, while the euro sign,
    // code 8364, does not.
    return !texte.isEmpty() && texte.at(0).unicode() >= 32 && texte.at(0).unicode() <= 255;
}

// One entry of the video menu: the object name that finds its action again, the caption shown, and
// the number handed to LancerVideo.
struct ElementVideo
{
    const char* Nom;
    const char* Texte;
    int Video;
};

// The order here is the order in the menu and is independent of the numbers. ActiverVideos looks
// the entries up by the same names, so a name changed here must be changed there too, or the
// item's state is no longer updated.
constexpr ElementVideo kVideos[] = {
    {"mnVtNeutraliser", "Neutraliser les notes les plus basses", 8},
    {"mnVtFigerTitres", "Figer les titres", 9},
    {"mnVtDefSm", "Définir une sous-matière", 6},
    {"mnVtDevImportant", "Définir un devoir important", 7},
    {"mnVtRecupCol", "Récupérer une colonne", 5},
    {"mnVtAjDevExamen", "Ajouter un devoir Examen", 10},
    {"mnVtBqAppr", "Banque d'appréciations", 11},
    {"mnVtCreerLien", "Créer un lien d'importation", 14},
    {"mnVtSupprLien", "Supprimer un lien d'importation", 15},
    {"mnVtModifPer", "Modifier les périodes", 16},
};

} // namespace

void TfmTableau::CreerMenus()
{
    // The object name is what findChild uses later to set icons and states. The menu serves as the
    // connection's context, so the connection ends when the menu is destroyed.
    const auto element = [](QMenu* Menu, const char* Nom, const QString& Texte, auto&& Action) {
        QAction* a = Menu->addAction(Texte);
        a->setObjectName(QString::fromLatin1(Nom));
        QObject::connect(a, &QAction::triggered, Menu, Action);
        return a;
    };
    const auto sousMenu = [](QMenu* Menu, const char* Nom, const QString& Texte) {
        QMenu* s = Menu->addMenu(Texte);
        // The name goes on the action that represents the submenu in its parent, not on the
        // submenu itself, so a search among actions finds it like an ordinary item.
        s->menuAction()->setObjectName(QString::fromLatin1(Nom));
        return s;
    };
    // Most items run the main window's own command, so both roads stay one.
    const auto principale = [](const char* Nom) {
        // Only the pointer is captured, and it is read at the click, long after this method has
        // returned. The names passed must therefore be string literals, which live as long as the
        // program.
        return [Nom] { ServicesFenetres().ExecuterCommande(QString::fromLatin1(Nom)); };
    };

    mnContextTableau = new QMenu(this);
    mnContextTableau->setObjectName(QStringLiteral("mnContextTableau"));
    QMenu* inserer = sousMenu(mnContextTableau, "mnDtInserer", QStringLiteral("Insérer"));
    element(inserer, "mnDtInsCol", QStringLiteral("une colonne"), principale("mnunecolonneavantlacolonnen1"));
    QMenu* effacer = sousMenu(mnContextTableau, "mnDtEffacer", QStringLiteral("Effacer"));
    element(effacer, "mnDtEffacerNotes", QStringLiteral("les notes de l'élève"), principale("mnLesnotesdellve1"));
    element(effacer, "mnDtEffacerNotesCol", QStringLiteral("les notes de la colonne"),
            principale("mnlesnotesdelacolonnen1"));
    element(effacer, "mnDtEffacerNotesPeriode", QStringLiteral("toutes les notes de la période"),
            principale("mntouteslesnotes1"));
    element(effacer, "mnDtEffacerCol", QStringLiteral("la colonne"), principale("mnlacolonnen1"));
    QMenu* supprimer = sousMenu(mnContextTableau, "mnDtSupprimer", QStringLiteral("Supprimer"));
    element(supprimer, "mnDtSupprEleve", QStringLiteral("l'élève"), [this] { SupprimerEleve(); });
    element(supprimer, "mnDtSupprCol", QStringLiteral("la colonne"), [this] { SupprimerColonnes(); });
    mnContextTableau->addSeparator();
    element(mnContextTableau, "mnDtAppr", QStringLiteral("Saisir une appréciation..."), principale("mnAppreciation"));
    element(mnContextTableau, "mnAssProfMat", QStringLiteral("Associer un professeur à  une matière..."),
            principale("tbAssocierProf"));
    mnContextTableau->addSeparator();
    element(mnContextTableau, "mnDtSousMatiere", QStringLiteral("Définir comme sous-matière"),
            [this] { DefinirSousMatiere(true); });
    element(mnContextTableau, "mnDtForcerImpression", QStringLiteral("Forcer l'impression"),
            [this] { ForcerImpression(); });
    element(mnContextTableau, "mnDtInterdireImpression", QStringLiteral("Interdire l'impression"),
            [this] { InterdireImpression(); });
    element(mnContextTableau, "mngrisCol", QStringLiteral("Griser la matière à l'impression"),
            [this] { mngrisColClick(); });
    element(mnContextTableau, "mnMasquerSM", QStringLiteral("Masquer les sous-matières"), [] {});
    mnContextTableau->addSeparator();
    element(mnContextTableau, "mnDtAuditSyntheses", QStringLiteral("Audit synthèses..."), principale("mnAuditSynth"));

    mnContextEleve = new QMenu(this);
    mnContextEleve->setObjectName(QStringLiteral("mnContextEleve"));
    element(mnContextEleve, "mnApercuBullEl", QStringLiteral("Aperçu du bulletin d'un élève"),
            principale("mnApBullEleve"));
    element(mnContextEleve, "mnApercuRelEl", QStringLiteral("Aperçu du relevé de notes de l'élève"),
            principale("mnApRelEleve"));
    // aboutToShow comes before the menu is displayed, so the clicked student is already the
    // current row when an item is chosen.
    connect(mnContextEleve, &QMenu::aboutToShow, this, &TfmTableau::mnContextElevePopup);

    mnVideos = new QMenu(this);
    mnVideos->setObjectName(QStringLiteral("mnVideos"));
    for (const ElementVideo& v : kVideos) {
        // The number is copied into the action because the click comes after the loop has ended.
        const int numero = v.Video;
        element(mnVideos, v.Nom, QString::fromUtf8(v.Texte), [numero] { ServicesFenetres().LancerVideo(numero); });
    }
    connect(wbxvideo, &QToolButton::clicked, this, &TfmTableau::wbxvideoClick);
}

void TfmTableau::ActiverVideos()
{
    // Without an open table the type is NonDefini, which disables the items tied to a type and
    // leaves the three general ones enabled.
    const TypeTableau type = TableauOuvert ? TableauOuvert->GetTypeTableau() : TypeTableau::NonDefini;
    const bool professeur = type == TypeTableau::Professeur;
    const bool professeurOuSynthese = professeur || type == TypeTableau::SyntheseClasse;
    // The link and period videos need both a class synthesis and access level 2. A synthesis at
    // another level keeps only the column and sub-subject videos besides the general ones.
    const bool liens = type == TypeTableau::SyntheseClasse && NiveauAcces == 2;
    const std::pair<const char*, bool> etats[] = {
        {"mnVtRecupCol", professeurOuSynthese}, {"mnVtDefSm", professeurOuSynthese},
        {"mnVtDevImportant", professeur},       {"mnVtNeutraliser", professeur},
        {"mnVtFigerTitres", true},              {"mnVtAjDevExamen", true},
        {"mnVtBqAppr", true},                   {"mnVtCreerLien", liens},
        {"mnVtSupprLien", liens},               {"mnVtModifPer", liens},
    };
    for (const auto& [nom, actif] : etats)
        if (QAction* a = mnVideos->findChild<QAction*>(QString::fromLatin1(nom)))
            a->setEnabled(actif);
}

void TfmTableau::wbxvideoClick()
{
    // Under the button, wherever the window stands.
    mnVideos->popup(wbxvideo->mapToGlobal(QPoint(0, wbxvideo->height())));
}

// ---------------------------------------------------------------- grade grid keys

bool TfmTableau::grNotesKeyDown(QKeyEvent* Touche)
{
    // The cell is noted before the grid handles the key, so that a commit goes to the cell being
    // left and not to the one reached.
    ColonneSaisie = grNotes->Col();
    LigneSaisie = grNotes->Row();
    edTitre->hide();
    const Qt::KeyboardModifiers mods = Touche->modifiers() & ~Qt::KeypadModifier;
    const int touche = Touche->key();
    if (touche == Qt::Key_I && mods == Qt::ControlModifier) {
        // The key is consumed at the other access levels too, but inserts nothing there.
        if (NiveauAcces == 2)
            InsererEleve();
        return true;
    }
    if (touche == Qt::Key_L && (mods & Qt::ControlModifier)) {
        if (!TableauOuvert)
            return true;
        const TGrilleTableau& T = *TableauOuvert;
        // A positive number means the table is built on a grouping of students; zero or less means
        // it is built on a class, and the class number is shown instead.
        const int rgp = T.GetIdRegroupement();
        const QString texte
            = rgp <= 0 ? QStringLiteral("Le tableau est basé sur la classe ") + GetCodeClasse(T.GetIdClasse())
                             + QStringLiteral(" (n° ") + QString::number(T.GetIdClasse())
                       : QStringLiteral("Le tableau est basé sur le regroupement ") + GetNomRegroupement(rgp)
                             + QStringLiteral(" (n° ") + QString::number(rgp);
        AfficherMessage(TypeMessage::Information, texte, BoutonsMessage::Ok, this);
        return true;
    }
    if (touche == Qt::Key_F8 && (mods & Qt::ControlModifier) && (mods & Qt::AltModifier)) {
        if (AfficherMessage(TypeMessage::Confirmation,
                            QStringLiteral("Vous allez renommer les tableaux liés à cette synthèse de la forme "
                                           "suivante : nom de la liste d'élèves + nom de la matière."),
                            BoutonsMessage::OuiNon, this)
            == ReponseMessage::Oui) {
            {
                // The inner block ends before the final message, so the guard has already restored
                // the normal cursor when the box opens. It also restores it if the renaming
                // throws.
                QApplication::setOverrideCursor(Qt::WaitCursor);
                const auto fin = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
                RenommerTableauxLies();
            }
            AfficherMessage(TypeMessage::Information, QStringLiteral("Modification des noms des tableaux terminé !"),
                            BoutonsMessage::Ok, this);
        }
        return true;
    }
    // From the first row, Up goes into the titles grid, on row 3 of the same column. Returning
    // true keeps the grades grid from handling the key as well.
    if (touche == Qt::Key_Up && grNotes->Row() == 0) {
        grtitres->setFocus();
        grtitres->SetCol(grNotes->Col());
        grtitres->SetRow(3);
        return true;
    }
    // The grid makes the move itself once the edit is committed: no editor
    // of its own holds the arrows here.
    if (EstNavigation(touche) && SaisieEnCours != 0)
        ValiderSaisieEnCours(SaisieEnCours, ColonneSaisie, LigneSaisie);
    return false;
}

bool TfmTableau::grNotesKeyPress(QKeyEvent* Touche)
{
    // Enter is sorted out first so that it is never taken for typing: typing only marks the edit,
    // Enter commits it and moves down.
    const bool entree = EstEntree(Touche);
    const bool frappe = !entree && EstFrappe(Touche);
    if (!entree && !frappe)
        return false;
    ColonneSaisie = grNotes->Col();
    LigneSaisie = grNotes->Row();
    // In a locked folder a key neither marks nor commits an edit, but the cell noted above is
    // still updated.
    if (DossierVerrouille || !TableauOuvert)
        return false;
    TGrilleTableau& T = *TableauOuvert;
    // The key changes no text (marks are not typed in place): the table is
    // marked changed only by a commit that stores something.
    if (frappe) {
        // SaisieEnCours tells which grid has a pending edit: 3 here, 4 and 5 in the two statistics
        // grids, 0 for none. With 3 periods, indexes 0 to 2 give 3, while index 3, past the
        // ordinary periods, gives 0 and so accepts no edit.
        SaisieEnCours = T.GetPeriodeCourante() < T.GetNombrePeriodes() ? 3 : 0;
        return false;
    }
    // The commit comes before the move because SetRow changes the current cell, and grNotesClick
    // then treats the new one as clicked.
    if (SaisieEnCours != 0)
        ValiderSaisieEnCours(SaisieEnCours, ColonneSaisie, LigneSaisie);
    // Both limits are needed: the grid keeps one row even when the document has none. With 25
    // rows, Enter on row 24 commits and stays there.
    if (grNotes->Row() < T.GetNombreLignesEleves() - 1 && grNotes->Row() < grNotes->RowCount() - 1) {
        grNotes->SetRow(grNotes->Row() + 1);
        grNotesClick();
    }
    return true;
}

void TfmTableau::grNotesKeyUp(QKeyEvent* Touche)
{
    ColonneSaisie = grNotes->Col();
    LigneSaisie = grNotes->Row();
    // Delete is handled on release and erases the whole mark, but only when the folder is unlocked
    // and the grid currently allows editing.
    if (Touche->key() == Qt::Key_Delete && !DossierVerrouille && TableauOuvert && (grNotes->Options() & goEditing)) {
        TGrilleTableau& T = *TableauOuvert;
        TableauModifie = true;
        SaisieEnCours = T.GetPeriodeCourante() < T.GetNombrePeriodes() ? 3 : 0;
        const int c = grNotes->Col();
        // A column counts as used when at least one of its title rows 1 to 3 has text; a mark is
        // not erased in a column without titles.
        const bool entete = !grtitres->Cells(c, 1).isEmpty() || !grtitres->Cells(c, 2).isEmpty()
                            || !grtitres->Cells(c, 3).isEmpty();
        if (entete && SaisieEnCours != 0) {
            // The cell is emptied before the commit, so an erased mark follows the same road as a
            // typed one.
            grNotes->SetCells(c, grNotes->Row(), QString());
            ValiderSaisieEnCours(SaisieEnCours, ColonneSaisie, LigneSaisie);
        }
    }
    // This runs on each key released, arrows included, so the print menus follow the student
    // reached with the keyboard.
    ServicesFenetres().ActualiserMenusImpression(5, grNoms->Cells(0, grNoms->Row()), grNoms->Cells(1, grNoms->Row()));
}

// ---------------------------------------------------------------- statistics keys

bool TfmTableau::grBasKeyDown(QKeyEvent* Touche)
{
    // ColonneSaisie and LigneSaisie are shared by the grids, so they mean something only together
    // with SaisieEnCours, which says which grid they refer to.
    ColonneSaisie = grBas->Col();
    LigneSaisie = grBas->Row();
    if (EstNavigation(Touche->key()) && SaisieEnCours != 0)
        ValiderSaisieEnCours(SaisieEnCours, ColonneSaisie, LigneSaisie);
    return false;
}

bool TfmTableau::grBasKeyPress(QKeyEvent* Touche)
{
    const bool entree = EstEntree(Touche);
    const bool frappe = !entree && EstFrappe(Touche);
    if ((!entree && !frappe) || !TableauOuvert)
        return false;
    TGrilleTableau& T = *TableauOuvert;
    if (frappe) {
        // The statistics cells are not edited: the key marks nothing changed.
        if (!DossierVerrouille)
            SaisieEnCours = T.GetPeriodeCourante() < T.GetNombrePeriodes() ? 4 : 0;
        return false;
    }
    // As in the grades grid, the edit is committed before the row changes, while the noted cell is
    // still the one left.
    ValiderSaisieEnCours(SaisieEnCours, ColonneSaisie, LigneSaisie);
    // The last row reached this way is 16: Enter on row 15 goes to 16, and on row 16 it commits
    // without moving.
    if (grBas->Row() < 16) {
        grBas->SetRow(grBas->Row() + 1);
        grBasClick();
    }
    return true;
}

bool TfmTableau::grMoyGKeyPress(QKeyEvent* Touche)
{
    const bool entree = EstEntree(Touche);
    const bool frappe = !entree && EstFrappe(Touche);
    if ((!entree && !frappe) || !TableauOuvert)
        return false;
    TGrilleTableau& T = *TableauOuvert;
    // An edit still pending, perhaps from another grid, is committed at its own noted cell first.
    // Once LigneSaisie is overwritten below, that cell would be lost.
    ValiderSaisieEnCours(SaisieEnCours, ColonneSaisie, LigneSaisie);
    LigneSaisie = grMoyG->Row();
    if (frappe) {
        // The statistics cells are not edited: the key marks nothing changed.
        if (!DossierVerrouille)
            SaisieEnCours = T.GetPeriodeCourante() < T.GetNombrePeriodes() ? 5 : 0;
        return false;
    }
    // Edits of this grid are committed with column 0, whatever ColonneSaisie holds from another
    // grid.
    ValiderSaisieEnCours(SaisieEnCours, 0, LigneSaisie);
    if (grMoyG->Row() < 16) {
        grMoyG->SetRow(grMoyG->Row() + 1);
        grMoyGClick();
    }
    return true;
}

// ---------------------------------------------------------------- right clicks and popups

void TfmTableau::grtitresMouseDown(Qt::MouseButton Bouton, int X, int Y)
{
    // The right click only records where it fell. The popup handler reads these fields later to
    // move the current cell before the menu shows.
    if (Bouton != Qt::RightButton)
        return;
    int c = 0, r = 0;
    grtitres->MouseToCell(X, Y, c, r);
    // The bounds are set at the click, so the column commands chosen in the menu find them ready.
    PoserBornesSelection(c);
    ColonneClicTitres = c;
    LigneClicTitres = r;
    // One menu serves both grids; this flag tells mnContextTableauPopup which recorded click to
    // use.
    MenuDepuisTitres = true;
}

void TfmTableau::grNotesMouseDown(Qt::MouseButton Bouton, int X, int Y)
{
    if (Bouton != Qt::RightButton)
        return;
    int c = 0, r = 0;
    grNotes->MouseToCell(X, Y, c, r);
    // The bounds come from the titles' selection even for a click among the marks; the clicked
    // column counts only when that selection is one column wide.
    PoserBornesSelection(c);
    ColonneClicNotes = c;
    LigneClicNotes = r;
    MenuDepuisTitres = false;
}

// The titles' selection, or the column clicked when a single column is
// selected, as the 1-based bounds the column commands read.
void TfmTableau::PoserBornesSelection(int Colonne)
{
    // The grid counts columns from 0. With columns 2 to 4 selected, the bounds become 3 and 5,
    // wherever the click fell.
    const RectGrille s = grtitres->Selection();
    ColonneDebutSelection = s.Left + 1;
    ColonneFinSelection = s.Right + 1;
    // With only column 2 selected and a click on column 6, both bounds become 7. A negative
    // column, as for a click outside the cells, leaves the selection's own bounds.
    if (s.Left == s.Right && Colonne >= 0) {
        ColonneDebutSelection = Colonne + 1;
        ColonneFinSelection = Colonne + 1;
    }
}

void TfmTableau::grNomsMouseDown(Qt::MouseButton Bouton, int X, int Y)
{
    // The row is recorded for a class synthesis only, and mnContextElevePopup uses it to select
    // the student.
    if (Bouton != Qt::RightButton || !TableauOuvert || TableauOuvert->GetTypeTableau() != TypeTableau::SyntheseClasse)
        return;
    int c = 0, r = 0;
    grNoms->MouseToCell(X, Y, c, r);
    LigneClicNoms = r;
}

void TfmTableau::mnContextTableauPopup()
{
    const std::pair<const char*, IconeColonne> images[] = {
        {"mnDtSousMatiere", IconeColonne::SousMatiere},
        {"mnDtForcerImpression", IconeColonne::ImpressionForcee},
        {"mnAssProfMat", IconeColonne::Professeurs},
        {"mnDtInterdireImpression", IconeColonne::ImpressionInterdite},
    };
    // The icons are set again at each opening, and a name that finds no action is skipped.
    for (const auto& [nom, image] : images)
        if (QAction* a = mnContextTableau->findChild<QAction*>(QString::fromLatin1(nom)))
            a->setIcon(QIcon(Icone(image)));
    if (QAction* a = mnContextTableau->findChild<QAction*>(QStringLiteral("mngrisCol")))
        a->setIcon(QIcon(BmpGris()));
    if (MenuDepuisTitres) {
        // The recorded column may be negative or past the last one, for instance after columns
        // were removed, so it is brought back into the grid.
        grtitres->SetCol(std::clamp(ColonneClicTitres, 0, grtitres->ColCount() - 1));
        grtitres->SetRow(1);
    } else if (ColonneClicNotes >= 0 && LigneClicNotes >= 0) {
        // Only the upper limit needs checking, the test above having excluded negative values. The
        // call to grNotesClick then makes the cell react as after a left click.
        grNotes->SetCol(std::min(ColonneClicNotes, grNotes->ColCount() - 1));
        grNotes->SetRow(std::min(LigneClicNotes, grNotes->RowCount() - 1));
        grNotesClick();
    }
    // The main menu's captions name the selection; the second pass copies
    // them and their states onto this menu's items.
    ServicesFenetres().ActualiserMenuEdition(false);
    ServicesFenetres().ActualiserMenuEdition(true);
}

void TfmTableau::mnContextElevePopup()
{
    // The clicked row becomes the current one, so the menus name the student under the mouse. A
    // row outside the grid leaves the current student in place.
    if (LigneClicNoms >= 0 && LigneClicNoms < grNoms->RowCount())
        grNoms->SetRow(LigneClicNoms);
    ServicesFenetres().ActualiserMenusImpression(5, grNoms->Cells(0, grNoms->Row()), grNoms->Cells(1, grNoms->Row()));
}

void TfmTableau::mngrisColClick()
{
    if (!TableauOuvert)
        return;
    TGrilleTableau& T = *TableauOuvert;
    const int p = T.GetPeriodeCourante();
    // The selection's bounds count from 1 and the document from 0: an upper bound of 5 means
    // column 4. With several columns selected, the last one decides.
    const int c = ColonneFinSelection - 1;
    // A column whose coefficient is M is refused, unless it is already greyed, in which case the
    // command still goes through. The comparison ignores accents.
    if (EstEgalSansAccents(T.GetCoefficient(p, c), QStringLiteral("M")) && !T.ColonneGrisee(c, p)) {
        AfficherMessage(TypeMessage::Avertissement,
                        QStringLiteral("Action impossible ! Cette colonne ne peut être imprimée en grisée."),
                        BoutonsMessage::Ok, this);
        return;
    }
    MarquerDevoirImportant();
}

// ---------------------------------------------------------------- linked tables

void TfmTableau::RenommerTableauxLies()
{
    if (!TableauOuvert)
        return;
    TGrilleTableau& T = *TableauOuvert;
    const int p = T.GetPeriodeCourante();
    const int n = T.GetNombreColonnes(p, true);
    const auto code = [&T, p](int Colonne) { return GetCodeMatiere(T.GetIdMatiereColonne(p, Colonne)); };
    // Reading another folder's list moves the counter of new table ids,
    // which belongs to the folder chosen in the folder window.
    const int32_t prochainId = ProchainIdListeTableaux;
    // The guard restores the counter on each way out, including an exception.
    const auto retablir = qScopeGuard([prochainId] { ProchainIdListeTableaux = prochainId; });
    for (int i = 0; i < n && i < M(); ++i) {
        const QString dossier = T.GetNomDossierLien(i, p);
        const QString tableau = T.GetNomTableauLien(i, p);
        // A column without both a folder and a table name has no link, so there is nothing to
        // rename.
        if (dossier.isEmpty() || tableau.isEmpty())
            continue;
        // A negative number means the folder was not found; that column is skipped and the others
        // continue.
        const int32_t numero = GetNumeroDossier(dossier, false);
        if (numero < 0)
            continue;
        ListeBase<TListTableaux> liste;
        // The list is read again for each column, even when two columns point to the same folder.
        // The second therefore sees the names already given and saved by the first.
        if (!LireFichierListeTableaux(liste, false, numero) || liste.empty())
            continue;
        for (const auto& entree : liste) {
            // The search does not stop at the first match, so each entry bearing the linked name
            // is tried.
            if (!EstEgalSansAccents(entree->Nom, tableau))
                continue;
            // The new name starts with the class code or the grouping's name, depending on what
            // the linked table is attached to.
            const QString prefixe
                = entree->SurClasse ? GetCodeClasse(entree->RattachementId) : GetNomRegroupement(entree->RattachementId);
            QString nom;
            if (T.EstSousMatiere(i, p)) {
                int j = i + 1;
                // Sub-subjects stand to the left of their main subject, so the search goes right
                // past the other sub-subjects. With sub-subjects in columns 4 and 5 and the main
                // subject in 6, column 4 stops at j = 6.
                while (j < M() && T.EstSousMatiere(j, p))
                    ++j;
                // If no main subject follows among the table's columns, the name stays empty and
                // the linked table keeps its old one. Otherwise a class 3A with subject codes MAT
                // and ALG would give 3A-MAT-ALG.
                if (j < n && T.EstMatierePrincipale(j, p))
                    nom = (prefixe + QLatin1Char('-') + code(j) + QLatin1Char('-') + code(i)).left(25);
            } else {
                // The name is cut at 25 characters, so a long prefix can remove the subject code
                // and make two names equal; the renaming below then refuses the second.
                nom = (prefixe + QLatin1Char('-') + code(i)).left(25);
            }
            // Tables are opened and deleted by their name: two of one name
            // in a list would take the wrong file.
            if (!nom.isEmpty() && !RenommerTableauListe(liste, *entree, nom))
                AfficherMessage(TypeMessage::Avertissement,
                                QStringLiteral("Action impossible : le tableau ") + entree->Nom
                                    + QStringLiteral(" du dossier ") + dossier + QStringLiteral(" ne peut pas être renommé ")
                                    + nom + QStringLiteral(" car un autre tableau de ce dossier porte déjà ce nom."),
                                BoutonsMessage::Ok, this);
        }
        // The list is saved once per column, after its matching entries have been handled. A
        // failed save is reported with the folder's name and does not stop the following columns.
        try {
            EnregistrerFichierListeTableaux(liste, CheminBase, false, numero);
        } catch (const ErreurFichierBase& Erreur) {
            SignalerErreur(QStringLiteral("Erreur pendant l'enregistrement de la liste des tableaux du dossier ")
                               + dossier + QStringLiteral(" : "),
                           Erreur.Texte());
        }
    }
}

} // namespace qv
