/*
 * Lets the user assign up to two principal teachers to each class, with the classes in a left grid
 * and the teachers in a right one. Selecting a class cell refills the right grid with the class's
 * team or with all teachers, depending on a toggle. A double click on a teacher, or text typed in
 * a box laid over the cell, passes through EnregistrerProfPrincipal, which updates the cell only
 * after the write succeeds. The handlers share the selected cell (colClasse_, rowClasse_) and the
 * selected teacher, so these must be current before an edit starts. Changes require NiveauAcces 2.
 */
#include "shell/fenetres/fmprofppl.h"

#include "base/fichiermatieres.h"
#include "base/globales.h"
#include "base/outils.h"
#include "base/reglesbase.h"
#include "base/servicesfenetres.h"
#include "platform/boitemessage.h"
#include "platform/marqueutilisation.h"
#include "shell/demarrage.h"
#include "tables/fenetres/grillestring.h"
#include "tables/formatcell.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qv {

// The window now open, or null. The constructor sets it; the destructor and FormClose clear it,
// each only if it still points to their own window.
TfmProfPpl* fmProfPpl = nullptr;

namespace {

constexpr TColor kGrisProfPpl = CouleurRVB(205, 205, 205);
constexpr int kLargeurPanneauProfs = 236;
constexpr int kHauteurLigneProfPpl = 20;

// The team's check mark, drawn on a transparent ground.
QPixmap CocheProfPpl()
{
    QPixmap image(12, 12);
    // A new QPixmap has undefined content, so it must be filled before drawing, or stray pixels
    // could show around the mark.
    image.fill(Qt::transparent);
    QPainter peintre(&image);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setPen(QPen(QColor(0, 128, 0), 2));
    peintre.drawLine(2, 6, 5, 9);
    peintre.drawLine(5, 9, 10, 2);
    return image;
}

// Returns 0 when the bar is hidden. AjusterColonnes adds it to the viewport's width to get the
// same total whether or not the bar is showing.
int LargeurBarreProfPpl(const TGrilleString* Grille)
{
    return Grille->verticalScrollBar()->isVisible() ? Grille->verticalScrollBar()->width() : 0;
}

} // namespace

TfmProfPpl::TfmProfPpl(QWidget* Parent)
    : QWidget(Parent)
{
    fmProfPpl = this;
    setObjectName(QStringLiteral("fmProfPpl"));
    setWindowTitle(QStringLiteral("Professeurs principaux"));
    FormCreate();
}

TfmProfPpl::~TfmProfPpl()
{
    // The pointer may already be null after FormClose, or belong to a newer window, which must not
    // be cleared from here.
    if (fmProfPpl == this)
        fmProfPpl = nullptr;
}

// Builds the widgets and connects them, but writes no class or teacher into the grids; that waits
// for the first display, in FormShow.
void TfmProfPpl::FormCreate()
{
    QFont police = font();
    if (!PoliceInterface.isEmpty())
        police.setFamily(PoliceInterface);
    setFont(police);
    // Kept as a member because RemplirProfesseurs gives its address to the grid's cells; a local
    // pixmap would be gone by then. The legend shows the same image.
    bmCocher_ = CocheProfPpl();

    auto* disposition = new QHBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(2);

    sgrListClasses = new TGrilleString(this);
    sgrListClasses->setObjectName(QStringLiteral("sgrListClasses"));
    sgrListClasses->SetColCount(3);
    sgrListClasses->SetRowCount(2);
    sgrListClasses->SetFixedCols(0);
    sgrListClasses->SetFixedRows(1);
    sgrListClasses->SetDefaultRowHeight(kHauteurLigneProfPpl);
    sgrListClasses->SetColor(kGrisProfPpl);
    disposition->addWidget(sgrListClasses, 1);

    // A child of the grid's viewport, so the cell rectangle can be used directly as its geometry
    // when sgrListClassesDblClick places it.
    edProfSel = new QLineEdit(sgrListClasses->viewport());
    edProfSel->setObjectName(QStringLiteral("edProfSel"));
    edProfSel->hide();

    auto* droite = new QWidget(this);
    droite->setFixedWidth(kLargeurPanneauProfs);
    auto* colonne = new QVBoxLayout(droite);
    colonne->setContentsMargins(0, 0, 0, 0);
    sgrProfClasse = new TGrilleString(droite);
    sgrProfClasse->setObjectName(QStringLiteral("sgrProfClasse"));
    sgrProfClasse->SetColCount(1);
    sgrProfClasse->SetRowCount(2);
    sgrProfClasse->SetFixedCols(0);
    sgrProfClasse->SetFixedRows(1);
    sgrProfClasse->SetDefaultRowHeight(kHauteurLigneProfPpl);
    sgrProfClasse->SetColor(kGrisProfPpl);
    sgrProfClasse->SetOptions(sgrProfClasse->Options() | goRowSelect);
    colonne->addWidget(sgrProfClasse, 1);

    auto* panneau = new QWidget(droite);
    auto* bas = new QVBoxLayout(panneau);
    btnAffProf = new QPushButton(QStringLiteral("Afficher tous les professeurs"), panneau);
    btnAffProf->setObjectName(QStringLiteral("btnAffProf"));
    bas->addWidget(btnAffProf);
    auto* legende = new QHBoxLayout;
    legende->addWidget(new QLabel(QStringLiteral("Légende : "), panneau));
    imgLegende = new QLabel(panneau);
    imgLegende->setPixmap(bmCocher_);
    legende->addWidget(imgLegende);
    lbLegende = new QLabel(QStringLiteral("Professeurs de la classe."), panneau);
    lbLegende->setWordWrap(true);
    legende->addWidget(lbLegende, 1);
    bas->addLayout(legende);
    colonne->addWidget(panneau);
    disposition->addWidget(droite);

    // eventFilter sees the keys of these widgets before they do. It acts on those of the class
    // grid and the edit box; those of the teacher grid pass through unchanged.
    for (TGrilleString* grille : {sgrListClasses, sgrProfClasse})
        grille->installEventFilter(this);
    edProfSel->installEventFilter(this);
    // A callback rather than a signal, because the handler has to answer through CanSelect.
    sgrListClasses->OnSelectCell
        = [this](int ACol, int ARow, bool& CanSelect) { sgrListClassesSelectCell(ACol, ARow, CanSelect); };
    sgrProfClasse->OnSelectCell
        = [this](int ACol, int ARow, bool& CanSelect) { sgrProfClasseSelectCell(ACol, ARow, CanSelect); };
    connect(sgrListClasses, &TGrilleString::DoubleClic, this, &TfmProfPpl::sgrListClassesDblClick);
    connect(sgrProfClasse, &TGrilleString::Clic, this, &TfmProfPpl::sgrProfClasseClick);
    connect(sgrProfClasse, &TGrilleString::DoubleClic, this, &TfmProfPpl::sgrProfClasseDblClick);
    // textEdited fires for typing only, not for setText. The name that sgrProfClasseClick puts in
    // the box therefore does not start a search.
    connect(edProfSel, &QLineEdit::textEdited, this, &TfmProfPpl::edProfSelChange);
    connect(btnAffProf, &QPushButton::clicked, this, &TfmProfPpl::btnAffProfClick);
}

void TfmProfPpl::showEvent(QShowEvent* Evenement)
{
    QWidget::showEvent(Evenement);
    // Qt can send a show event again, for instance after the window was hidden; refilling then
    // would lose the selected cell and the choice of teachers.
    if (!affiche_) {
        affiche_ = true;
        FormShow();
    }
}

void TfmProfPpl::FormShow()
{
    // Sorts the shared list itself, and RemplirClasses then writes its rows in that order. The
    // stable sort keeps classes that compare equal in their previous order.
    std::stable_sort(ListeClasses.begin(), ListeClasses.end(),
                     [](const auto& a, const auto& b) { return ComparerClassesParCode(*a, *b) < 0; });
    ServicesFenetres().DefinirContexteAide(129);
    tous_ = false;
    btnAffProf->setText(QStringLiteral("Afficher tous les professeurs"));
    edProfSel->hide();
    // The title row takes the place of the deleted students' class.
    const auto classes = std::count_if(ListeClasses.begin(), ListeClasses.end(),
                                       [](const auto& c) { return c->Id != IdClasseElevesSupprimes; });
    // One row for each class besides that of the deleted students, plus the title: 12 such classes
    // give 13 rows. The minimum of 2 keeps a blank row under the title when there is no class.
    sgrListClasses->SetRowCount(std::max<int>(2, static_cast<int>(classes) + 1));
    VerifierCouleursMatieres();
    RemplirClasses();
    sgrListClasses->SetCol(0);
    sgrListClasses->SetRow(1);
    bool choisir = true;
    // Called directly so that the selected cell and the teacher grid are set for the first class,
    // whether or not SetCol and SetRow trigger the callback.
    sgrListClassesSelectCell(0, 1, choisir);
    AjusterColonnes();
}

void TfmProfPpl::RemplirClasses()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // All cells are blanked first because the loop below writes only as many rows as there are
    // classes; older text would otherwise stay in the rest.
    for (int r = 0; r < sgrListClasses->RowCount(); ++r)
        for (int c = 0; c < 3; ++c)
            sgrListClasses->EcrireCellule(c, r, QString(), 'g', kGrisProfPpl, cl::Black, 1, 'g', nullptr, -1);
    const QStringList titres{QStringLiteral("Classe"), QStringLiteral("Professeur principal 1"),
                             QStringLiteral("Professeur principal 2")};
    for (int c = 0; c < 3; ++c)
        sgrListClasses->EcrireCellule(c, 0, titres[c], 'c', sgrListClasses->FixedColor(), cl::Blue, 0, 'g', nullptr,
                                      -1);
    // The row is counted apart from the list position: the class of the deleted students is
    // skipped without using up a row.
    int r = 1;
    for (const auto& classe : ListeClasses) {
        if (classe->Id == IdClasseElevesSupprimes)
            continue;
        sgrListClasses->EcrireCellule(0, r, classe->Code, 'g', kGrisProfPpl, cl::Black, 1, 'g', nullptr, -1);
        EcrireCelluleProfesseur(1, r, TexteProfesseurPrincipal(classe->ProfPrincipal1));
        EcrireCelluleProfesseur(2, r, TexteProfesseurPrincipal(classe->ProfPrincipal2));
        ++r;
    }
    QGuiApplication::restoreOverrideCursor();
}

// The background follows the teacher found from the text itself. Text that gives no positive id,
// such as that of an empty cell, gets the plain grey.
void TfmProfPpl::EcrireCelluleProfesseur(int ACol, int ARow, const QString& Texte)
{
    const int32_t id = IdProfesseurDuTexte(Texte);
    const TColor fond = id > 0 ? CouleurProfesseurPrincipal(id) : kGrisProfPpl;
    sgrListClasses->EcrireCellule(ACol, ARow, Texte, 'g', fond, cl::Black, 1, 'g', nullptr, -1);
}

void TfmProfPpl::resizeEvent(QResizeEvent* Evenement)
{
    QWidget::resizeEvent(Evenement);
    FormResize();
}

void TfmProfPpl::FormResize()
{
    AjusterColonnes();
}

void TfmProfPpl::AjusterColonnes()
{
    const int largeurProfs = sgrProfClasse->viewport()->width() + LargeurBarreProfPpl(sgrProfClasse);
    // The scroll bar's width added just above is taken off again, so the column is the viewport
    // less 5 pixels, with a floor of 10 for a very narrow panel.
    sgrProfClasse->SetColWidths(0, std::max(10, largeurProfs - 5 - LargeurBarreProfPpl(sgrProfClasse)));
    const int largeur = sgrListClasses->viewport()->width() + LargeurBarreProfPpl(sgrListClasses);
    // True when every row fits without scrolling: 10 visible rows and 1 fixed row cover a grid of
    // 11 rows, but not one of 12.
    const bool tout = sgrListClasses->VisibleRowCount() + sgrListClasses->FixedRows() >= sgrListClasses->RowCount();
    if (!tout) {
        // Shares the width 20/40/40 after room for the bar. A total of 606 with a bar of 17 leaves
        // 583, hence columns of 117, 233 and 233. When all rows fit, the same 606 gives 120, 240
        // and 240.
        const double utile = largeur - 6 - LargeurBarreProfPpl(sgrListClasses);
        sgrListClasses->SetColWidths(0, static_cast<int>(std::lround(utile * 0.2)));
        sgrListClasses->SetColWidths(1, static_cast<int>(std::lround(utile * 0.4)));
        sgrListClasses->SetColWidths(2, static_cast<int>(std::lround(utile * 0.4)));
    } else {
        sgrListClasses->SetColWidths(0, static_cast<int>(std::lround(largeur * 0.2 - 1)));
        sgrListClasses->SetColWidths(1, static_cast<int>(std::lround(largeur * 0.4 - 2)));
        sgrListClasses->SetColWidths(2, static_cast<int>(std::lround(largeur * 0.4 - 2)));
    }
}

// Shows two boxes, and only OK on the second removes the in-use mark. Nothing is read again here:
// the user has to select the class once more to load its team.
void TfmProfPpl::MessagesFichierUtilise(const QString& Chemin)
{
    AfficherMessage(TypeMessage::Erreur,
                    QStringLiteral("Le fichier des dossiers de synthèses est probablement utilisé. Recommencez "
                                   "ultérieurement."),
                    BoutonsMessage::Ok, this);
    const bool ok = AfficherMessage(TypeMessage::Information,
                                    QStringLiteral("Si vous ne travaillez pas en réseau ou si vous êtes sûr que "
                                                   "personne ne travaille sur les synthèses, cliquez sur OK et "
                                                   "sélectionnez de nouveau la classe, sinon cliquez sur le bouton "
                                                   "Annuler."),
                                    BoutonsMessage::OkAnnuler, this)
                    == ReponseMessage::Ok;
    if (ok)
        OterMarqueUtilisation(Chemin);
}

void TfmProfPpl::sgrListClassesSelectCell(int ACol, int ARow, bool& CanSelect)
{
    CanSelect = true;
    // An open edit box is saved before the new position is stored, because
    // EnregistrerProfPrincipal writes to the cell that colClasse_ and rowClasse_ still designate.
    // Swapping these steps would put the teacher in the newly selected class.
    if (edProfSel->isVisible())
        EnregistrerProfPrincipal(edProfSel->text());
    colClasse_ = ACol;
    rowClasse_ = ARow;
    RemplirProfesseurs();
}

void TfmProfPpl::RemplirProfesseurs()
{
    QList<int32_t> equipe;
    // The class is found again from the code shown in its row. An id of 0 skips the team lookup,
    // and equipe stays empty.
    const int32_t idClasse = GetIdClasseParCode(sgrListClasses->Cells(0, rowClasse_));
    if (idClasse != 0) {
        QList<IncidentEquipe> incidents;
        equipe = EquipePedagogique(idClasse, incidents);
        // A team that is not defined only brings a warning, while the other incidents offer to
        // remove the mark of the file concerned. The teacher list is filled in both cases.
        for (const IncidentEquipe& incident : incidents) {
            if (incident.Type == IncidentEquipe::EquipeNonDefinie)
                AfficherMessage(TypeMessage::Avertissement,
                                QStringLiteral("Action impossible : l'équipe pédagogique de cette classe n'est pas "
                                               "définie. Vous devez d'abord la déclarer dans la synthèse de la "
                                               "classe."),
                                BoutonsMessage::Ok, this);
            else
                MessagesFichierUtilise(incident.Chemin);
        }
    }
    professeurs_ = ProfesseursAffiches(equipe, tous_);
    sgrProfClasse->SetRowCount(std::max<int>(2, static_cast<int>(professeurs_.size()) + 1));
    for (int r = 1; r < sgrProfClasse->RowCount(); ++r)
        sgrProfClasse->EcrireCellule(0, r, QString(), 'g', kGrisProfPpl, cl::Black, 0, 'g', nullptr, -1);
    sgrProfClasse->EcrireCellule(0, 0,
                                 QStringLiteral("Professeurs (") + QString::number(professeurs_.size())
                                     + QStringLiteral(")"),
                                 'c', sgrProfClasse->FixedColor(), cl::Blue, 0, 'g', nullptr, -1);
    // Teacher i goes in row i + 1, below the title; sgrProfClasseSelectCell undoes this shift. The
    // check mark is given only to members of the team, which matters when all teachers are listed.
    for (int i = 0; i < professeurs_.size(); ++i) {
        const ProfesseurListe& p = professeurs_[i];
        sgrProfClasse->EcrireCellule(0, i + 1, TexteProfesseurPrincipal(p.IdProfesseur), 'g',
                                     CouleurProfesseurPrincipal(p.IdProfesseur), cl::Black, 1, 'd',
                                     p.DansEquipe ? &bmCocher_ : nullptr, p.IdProfesseur);
    }
    // Each refill goes back to the first teacher, so the selection cannot designate someone from
    // the previous list. 0 means none, and sgrProfClasseDblClick refuses it.
    professeurSelectionne_ = professeurs_.isEmpty() ? 0 : professeurs_.first().IdProfesseur;
    // A new number of rows can make the scroll bar appear or vanish, which changes the width
    // available to the column.
    AjusterColonnes();
}

// Opens the edit box over the selected cell, filled with its present text. Column 0 holds the
// class code and row 0 the titles, so neither can be edited.
void TfmProfPpl::sgrListClassesDblClick()
{
    if (NiveauAcces != 2 || (colClasse_ != 1 && colClasse_ != 2) || rowClasse_ < 1)
        return;
    const RectCellule r = sgrListClasses->CellRect(colClasse_, rowClasse_);
    edProfSel->setGeometry(r.Left, r.Top, r.Largeur(), r.Hauteur());
    edProfSel->setText(sgrListClasses->Cells(colClasse_, rowClasse_));
    edProfSel->show();
    edProfSel->setFocus();
}

// Returns true when the key is used up. Enter counts as used even where sgrListClassesDblClick
// declines to open the box, and so does Delete when the user answers no.
bool TfmProfPpl::sgrListClassesKeyDown(int Key)
{
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        sgrListClassesDblClick();
        return true;
    }
    if (Key != Qt::Key_Delete || NiveauAcces != 2 || (colClasse_ != 1 && colClasse_ != 2) || rowClasse_ < 1)
        return false;
    if (AfficherMessage(TypeMessage::Confirmation,
                        QStringLiteral("ATTENTION ! Vous allez supprimer le professeur principal de la classe. "
                                       "Etes-vous sûr de vouloir continuer ?"),
                        BoutonsMessage::OuiNon, this)
        != ReponseMessage::Oui)
        return true;
    QString textes[3] = {sgrListClasses->Cells(0, rowClasse_), sgrListClasses->Cells(1, rowClasse_),
                         sgrListClasses->Cells(2, rowClasse_)};
    // The writer takes the whole row, class code and both teachers, so only the selected entry is
    // emptied and the other goes back as it was. From column 2, a row "3A", A, B is saved as "3A",
    // A and an empty text.
    textes[colClasse_].clear();
    // This road leaves the in-use mark to the writer, which reports a failed
    // write itself. The cell empties only once the file holds it: the row's
    // other cell is read back by the next save.
    if (EnregistrerProfsPrincipaux(textes[0], textes[1], textes[2], false) == ResultatProfPrincipal::Enregistre)
        sgrListClasses->EcrireCellule(colClasse_, rowClasse_, QString(), 'g', kGrisProfPpl, cl::Black, 1, 'g',
                                      nullptr, -1);
    return true;
}

// Goes to the first class whose code starts with the character, ignoring case. The search starts
// at row 1 each time, so pressing the same key again returns to the same class.
void TfmProfPpl::sgrListClassesKeyPress(QChar Key)
{
    const QString cle = QString(Key).toUpper();
    for (int r = 1; r < sgrListClasses->RowCount(); ++r) {
        const QString code = sgrListClasses->Cells(0, r);
        if (!code.isEmpty() && code.toUpper().startsWith(cle)) {
            sgrListClasses->SetRow(r);
            return;
        }
    }
}

void TfmProfPpl::sgrProfClasseSelectCell(int, int ARow, bool& CanSelect)
{
    CanSelect = true;
    // The title and the blank row of an empty list have no teacher; selecting them leaves the
    // previous choice alone. Row 3 gives index 2.
    if (ARow >= 1 && ARow <= professeurs_.size())
        professeurSelectionne_ = professeurs_[ARow - 1].IdProfesseur;
}

// With the edit box open, a single click only copies the teacher's name into it. Nothing is saved
// until the box is confirmed or another cell is selected.
void TfmProfPpl::sgrProfClasseClick()
{
    if (!edProfSel->isVisible())
        return;
    edProfSel->setText(TexteProfesseurPrincipal(professeurSelectionne_));
    edProfSel->setFocus();
}

// Assigns the selected teacher to the selected cell, then moves on to the next class so that a
// column can be filled by repeated double clicks.
void TfmProfPpl::sgrProfClasseDblClick()
{
    if (NiveauAcces != 2 || (colClasse_ != 1 && colClasse_ != 2) || professeurSelectionne_ <= 0)
        return;
    const int colonne = colClasse_;
    const int ligne = rowClasse_;
    EnregistrerProfPrincipal(TexteProfesseurPrincipal(professeurSelectionne_));
    int suivante = ligne + 1;
    int colonneSuivante = colonne;
    // After the last class, column 1 continues at the top of column 2, and column 2 stops. With 13
    // rows, row 12 of column 1 leads to row 1 of column 2.
    if (suivante >= sgrListClasses->RowCount()) {
        if (colonne != 1)
            return;
        suivante = 1;
        colonneSuivante = 2;
    }
    sgrListClasses->SetCol(colonneSuivante);
    sgrListClasses->SetRow(suivante);
    // Set explicitly after the grid has moved, so that the next double click applies to the new
    // cell even if the moves did not go through the callback.
    colClasse_ = colonneSuivante;
    rowClasse_ = suivante;
}

// Looks up the typed text in the teacher grid and moves to the row found. The text is left as
// typed; if nothing matches, the grid's row does not change.
void TfmProfPpl::edProfSelChange()
{
    if (edProfSel->text().isEmpty()) {
        QApplication::beep();
        return;
    }
    int c = 0, r = 0;
    if (sgrProfClasse->ChercherTexte(edProfSel->text(), c, r))
        sgrProfClasse->SetRow(r);
}

bool TfmProfPpl::edProfSelKeyDown(int Key)
{
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        // The arrow keys confirm the entry just as Enter does, so Left and Right do not move the
        // cursor within the text. Escape is the way out without saving.
        EnregistrerProfPrincipal(edProfSel->text());
        return true;
    case Qt::Key_Escape:
        edProfSel->hide();
        sgrListClasses->setFocus();
        return true;
    default:
        return false;
    }
}

void TfmProfPpl::btnAffProfClick()
{
    // Flipped before the refill, which reads it to choose between the team and all teachers. The
    // caption then names what the next click will show.
    tous_ = !tous_;
    RemplirProfesseurs();
    btnAffProf->setText(tous_ ? QStringLiteral("Afficher les professeurs de la classe")
                              : QStringLiteral("Afficher tous les professeurs"));
}

// Common path for the edit box and the double click on a teacher. The text must resolve to a known
// teacher; the row is then written to the file, and the cell is updated last.
void TfmProfPpl::EnregistrerProfPrincipal(const QString& Texte)
{
    if (rowClasse_ < 1 || (colClasse_ != 1 && colClasse_ != 2)) {
        edProfSel->hide();
        return;
    }
    const int32_t id = IdProfesseurDuTexte(Texte);
    const bool boite = edProfSel->isVisible();
    // Unknown text leaves the file alone and the cell is redrawn with its old content. An emptied
    // box closes without a message and does not remove the teacher; removal goes through the
    // Delete key.
    if (id <= 0) {
        if (boite && !edProfSel->text().isEmpty())
            AfficherMessage(TypeMessage::Erreur, QStringLiteral("Professeur inconnu. "), BoutonsMessage::Ok, this);
        EcrireCelluleProfesseur(colClasse_, rowClasse_, sgrListClasses->Cells(colClasse_, rowClasse_));
        edProfSel->hide();
        sgrListClasses->setFocus();
        return;
    }
    QString textes[3] = {sgrListClasses->Cells(0, rowClasse_), sgrListClasses->Cells(1, rowClasse_),
                         sgrListClasses->Cells(2, rowClasse_)};
    textes[colClasse_] = Texte;
    const auto resultat = EnregistrerProfsPrincipaux(textes[0], textes[1], textes[2], true);
    // While the class file is in use, the box stays open with its text, so the entry can be
    // confirmed again later without retyping.
    if (resultat == ResultatProfPrincipal::FichierUtilise) {
        AfficherMessage(TypeMessage::Erreur,
                        QStringLiteral("Le fichier des classes est probablement utilisé. Il est donc impossible "
                                       "d'enregistrer les professeurs pricinpaux. Recommencez ultérieurement."),
                        BoutonsMessage::Ok, this);
        sgrProfClasse->setFocus();
        return;
    }
    // Any other result leaves the cell as it was, so the grid does not show a teacher that was not
    // written. The box closes either way.
    if (resultat == ResultatProfPrincipal::Enregistre)
        EcrireCelluleProfesseur(colClasse_, rowClasse_, Texte);
    edProfSel->hide();
    sgrListClasses->setFocus();
}

bool TfmProfPpl::eventFilter(QObject* Objet, QEvent* Evenement)
{
    // The key handlers reach file code that may throw, and an exception must not travel through
    // Qt's event loop. It is reported here and the key counts as used.
    try {
        if (Evenement->type() == QEvent::KeyPress) {
            auto* touche = static_cast<QKeyEvent*>(Evenement);
            if (Objet == edProfSel)
                return edProfSelKeyDown(touche->key());
            if (Objet == sgrListClasses) {
                if (sgrListClassesKeyDown(touche->key()))
                    return true;
                // Only letters and digits start the search by class code; other keys, such as the
                // arrows, go on to the grid for its own navigation.
                if (!touche->text().isEmpty() && touche->text().at(0).isLetterOrNumber()) {
                    sgrListClassesKeyPress(touche->text().at(0));
                    return true;
                }
            }
        }
    } catch (const std::exception& erreur) {
        SignalerErreur(QStringLiteral("La commande n'a pas pu aboutir. "), QString::fromUtf8(erreur.what()));
        return true;
    }
    return QWidget::eventFilter(Objet, Evenement);
}

void TfmProfPpl::closeEvent(QCloseEvent* Evenement)
{
    Evenement->accept();
    FormClose();
}

void TfmProfPpl::FormClose()
{
    // The property and the pointer are both changed before the menus are refreshed, so code that
    // consults them during the refresh finds this window already closed.
    setProperty("fermee", true);
    if (fmProfPpl == this)
        fmProfPpl = nullptr;
    // A folder window left open keeps its own menus: the synthesis chosen
    // there still opens.
    ServicesFenetres().ActualiserMenusFenetresRestantes();
}

} // namespace qv
