// The students editor's guardian pages and guardian commands, and its
// groupings list: what the window shows of the records the guardian and
// grouping commands keep.
#include "shell/fenetres/fmelevesregr.h"

#include "base/fichierparents.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/reglesbase.h"
#include "platform/boitemessage.h"
#include "platform/fenetres/filtrecp1252.h"
#include "shell/commandesresponsables.h"
#include "shell/demarrage.h"
#include "tables/fenetres/grillestring.h"
#include "tables/formatcell.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

// Maximum lengths, matched by index with kLibellesResponsable and the edResp1 and edResp2 fields.
// The order is that of PageResponsable's texts, so a change of order must be made in all of them
// and in LirePageResponsable and EcrirePageResponsable.
constexpr std::array<int, 7> kLongueursResponsable{25, 25, 35, 35, 10, 35, 20};
const std::array<QString, 7> kLibellesResponsable{
    QStringLiteral("Nom"),   QStringLiteral("Prénom"),      QStringLiteral("Adresse 1"), QStringLiteral("Adresse 2"),
    QStringLiteral("Code postal"), QStringLiteral("Ville"), QStringLiteral("Téléphone")};
constexpr TColor kFondPageRegroupements = CouleurRVB(205, 205, 205);
// Used for the member counts in RemplirRegroupements too, whatever their value, and not just for a
// student without groupings.
constexpr TColor kVertAucunRegroupement = CouleurRVB(0, 128, 0);
constexpr TColor kRougeRegroupements = CouleurRVB(255, 0, 0);

// A button's index in Civilites is its civility code, from 0 to 4; CiviliteCochee turns the five
// states into that code. The texts are then taken by position, so the order of Champs matters.
PageResponsable LirePageResponsable(const std::array<QRadioButton*, 5>& Civilites,
                                    const std::array<QLineEdit*, 7>& Champs)
{
    std::array<bool, 5> coches{};
    for (int i = 0; i < 5; ++i)
        coches[i] = Civilites[i]->isChecked();
    return {CiviliteCochee(coches), Champs[0]->text(), Champs[1]->text(), Champs[2]->text(), Champs[3]->text(),
            Champs[4]->text(),      Champs[5]->text(), Champs[6]->text()};
}

void EcrirePageResponsable(const std::array<QRadioButton*, 5>& Civilites, const std::array<QLineEdit*, 7>& Champs,
                           const PageResponsable& Page)
{
    // A code above 4 has no button: the check keeps the index inside the array and leaves the
    // buttons as they are. Checking one button releases the others, since radio buttons with the
    // same parent are exclusive by default.
    if (Page.Civilite <= 4)
        Civilites[Page.Civilite]->setChecked(true);
    const QString textes[7] = {Page.Nom,      Page.Prenom, Page.Adresse1, Page.Adresse2,
                               Page.CodePostal, Page.Ville, Page.Telephone};
    for (int i = 0; i < 7; ++i)
        Champs[i]->setText(textes[i]);
}

} // namespace

// Lists the buttons in civility code order, which the page functions rely on when they index by
// code. Any number other than 1 gives the second page.
std::array<QRadioButton*, 5> TfmElevesRegr::CivilitesPage(int Page) const
{
    if (Page == 1)
        return {rbMR1, rbMmeR1, rbMleR1, rbMMmeR1, rbAucuneR1};
    return {rbMR2, rbMmeR2, rbMleR2, rbMMmeR2, rbAucuneR2};
}

// Builds both guardian pages and the read-only groupings page. The tabs and edNoResp must already
// exist, and no other page method may run before it, because they all use the buttons and fields
// made here.
void TfmElevesRegr::CreerPagesResponsables()
{
    // Builds one page: fills the caller's field array through the reference and returns the five
    // buttons in code order. Both pages thus share one layout.
    const auto page = [this](QWidget* Onglet, int Numero, std::array<QLineEdit*, 7>& Champs) {
        auto* grille = new QGridLayout(Onglet);
        grille->setContentsMargins(6, 4, 6, 4);
        auto* civilites = new QHBoxLayout;
        std::array<QRadioButton*, 5> boutons{};
        const char* noms[5] = {"rbMR", "rbMmeR", "rbMleR", "rbMMmeR", "rbAucuneR"};
        for (int code = 0; code < 5; ++code) {
            // The loop index is the civility code itself, so label, object name and array position
            // agree. Code 0 on page 1 is named rbMR1.
            boutons[code] = new QRadioButton(LibelleCiviliteResponsable(static_cast<uint8_t>(code)), Onglet);
            boutons[code]->setObjectName(QLatin1String(noms[code]) + QString::number(Numero));
            civilites->addWidget(boutons[code]);
        }
        civilites->addStretch();
        grille->addLayout(civilites, 0, 0, 1, 4);
        for (int i = 0; i < 7; ++i) {
            // Surname and first name are needed to create a guardian.
            auto* libelle = new QLabel(kLibellesResponsable[i] + (i < 2 ? QStringLiteral(" \u25A0") : QString()),
                                       Onglet);
            Champs[i] = new QLineEdit(Onglet);
            Champs[i]->setObjectName(QStringLiteral("edResp%1_%2").arg(Numero).arg(i));
            // Limits the input to what the Windows-1252 character set can hold and to the field's
            // maximum length.
            LimiterACp1252(Champs[i], kLongueursResponsable[i]);
            // The first four fields go down the left and the other three down the right: i = 2
            // lands on row 3, columns 0 and 1, while i = 5 lands on row 2, columns 2 and 3.
            const int ligne = 1 + (i < 4 ? i : i - 4);
            const int colonne = i < 4 ? 0 : 2;
            grille->addWidget(libelle, ligne, colonne);
            grille->addWidget(Champs[i], ligne, colonne + 1);
        }
        auto* obligatoire = new QLabel(QStringLiteral("Informations obligatoires pour créer un responsable."), Onglet);
        grille->addWidget(obligatoire, 5, 0, 1, 4);
        // The empty last row takes the spare height, which keeps the fields together at the top.
        grille->setRowStretch(6, 1);
        return boutons;
    };
    const auto b1 = page(tsResponsable1, 1, edResp1);
    // Must follow the order in which the page was built; CivilitesPage puts the buttons back into
    // an array in that same order.
    rbMR1 = b1[0], rbMmeR1 = b1[1], rbMleR1 = b1[2], rbMMmeR1 = b1[3], rbAucuneR1 = b1[4];
    const auto b2 = page(tsResponsable2, 2, edResp2);
    rbMR2 = b2[0], rbMmeR2 = b2[1], rbMleR2 = b2[2], rbMMmeR2 = b2[3], rbAucuneR2 = b2[4];

    auto* disposition = new QVBoxLayout(tsRegroupements);
    disposition->setContentsMargins(6, 4, 6, 4);
    disposition->addWidget(new QLabel(QStringLiteral("Liste des regroupements auxquels appartient l'élève."),
                                      tsRegroupements));
    disposition->addWidget(new QLabel(QStringLiteral("(consultation uniquement)"), tsRegroupements));
    sgrRgrEleve = new TGrilleString(tsRegroupements);
    sgrRgrEleve->setObjectName(QStringLiteral("sgrRgrEleve"));
    sgrRgrEleve->SetColCount(1);
    // One heading row and one data row, the minimum that AfficherRegroupementsEleve keeps as well.
    sgrRgrEleve->SetRowCount(2);
    sgrRgrEleve->SetFixedCols(0);
    sgrRgrEleve->SetFixedRows(1);
    sgrRgrEleve->SetColor(kFondPageRegroupements);
    disposition->addWidget(sgrRgrEleve, 1);
    // Comes last because clearing writes to the buttons and fields of both pages.
    ViderPageResponsable1();
    ViderPageResponsable2();
}

// Page 1 also looks after the key shared by the two guardians, so clearing it resets the key to
// the value for no guardian.
void TfmElevesRegr::ViderPageResponsable1()
{
    edNoResp->setText(kCleSansResponsable);
    EcrirePageResponsable(CivilitesPage(1), edResp1, PageResponsable{});
}

// Leaves edNoResp alone: the key belongs to the pair and is handled with page 1.
void TfmElevesRegr::ViderPageResponsable2()
{
    EcrirePageResponsable(CivilitesPage(2), edResp2, PageResponsable{});
}

// Reads the guardians of the student whose number is displayed. A number that can't be parsed
// becomes 0 in toInt.
void TfmElevesRegr::AfficherPageResponsable1()
{
    const ResponsablesEleve r = LireResponsablesEleve(edNumEleve->text().toInt());
    // The key alone tells whether the student has guardians; the page's texts are not looked at.
    if (r.Cle == kCleSansResponsable) {
        ViderPageResponsable1();
        return;
    }
    edNoResp->setText(r.Cle);
    EcrirePageResponsable(CivilitesPage(1), edResp1, r.R1);
}

// Reads the record again by student number, so it doesn't depend on page 1 having been shown. The
// key field is not updated here.
void TfmElevesRegr::AfficherPageResponsable2()
{
    const ResponsablesEleve r = LireResponsablesEleve(edNumEleve->text().toInt());
    if (r.Cle == kCleSansResponsable) {
        ViderPageResponsable2();
        return;
    }
    EcrirePageResponsable(CivilitesPage(2), edResp2, r.R2);
}

void TfmElevesRegr::ActiverPagesResponsables(bool Actif)
{
    for (int p = 1; p <= 2; ++p)
        for (QRadioButton* bouton : CivilitesPage(p))
            bouton->setEnabled(Actif);
    for (QLineEdit* champ : edResp1)
        champ->setEnabled(Actif);
    for (QLineEdit* champ : edResp2)
        champ->setEnabled(Actif);
}

// Gathers what is on screen, edited or not. The key is the one last written by page 1's methods,
// so after a change of student AfficherPageResponsable1 must have run before this is called, or
// the key would be the previous student's.
ResponsablesEleve TfmElevesRegr::LirePagesResponsables() const
{
    ResponsablesEleve r;
    r.Cle = edNoResp->text();
    r.R1 = LirePageResponsable(CivilitesPage(1), edResp1);
    r.R2 = LirePageResponsable(CivilitesPage(2), edResp2);
    return r;
}

// Handles Ctrl with F8, F9 or C at access level 2. It returns true once the key is recognised,
// even if the user declines or the files are in use, and false to let other handlers have it.
bool TfmElevesRegr::ToucheResponsables(int Key, Qt::KeyboardModifiers Modificateurs)
{
    if (Modificateurs != Qt::ControlModifier || NiveauAcces != 2)
        return false;
    const QString sauvegarde = QStringLiteral("Nous vous recommandons d'effectuer une sauvegarde de vos données avant "
                                              "d'entreprendre la suppression des responsables.");
    const auto oui = [this](const QString& Question) {
        return AfficherMessage(TypeMessage::Confirmation, Question, BoutonsMessage::OuiNon, this)
            == ReponseMessage::Oui;
    };
    switch (Key) {
    case Qt::Key_F8: {
        // Checked before the question, so the user isn't asked to confirm a deletion that can't be
        // done.
        if (!FichiersResponsablesModifiables()) {
            AfficherMessage(TypeMessage::Erreur, MessageResponsablesUtilises(tagDetail_), BoutonsMessage::Ok, this);
            return true;
        }
        if (!oui(QStringLiteral("ATTENTION! Vous allez supprimer les responsables de l'élève ") + edNom->text()
                 + QStringLiteral(" ") + edPrenom->text() + QStringLiteral(". ")
                 + QStringLiteral("Etes-vous sûr de vouloir continuer ?") + QLatin1Char('\r') + sauvegarde))
            return true;
        // Student number and key both come from the fields on screen, so the detail shown must be
        // that of the student meant.
        SupprimerResponsablesEleve(edNumEleve->text().toInt(), edNoResp->text());
        sgrListEleves->SetRow(1);
        SelectionnerLigne(1);
        return true;
    }
    // Same order as for one student, file check and then question, but for the guardians of all
    // the students.
    case Qt::Key_F9:
        if (!FichiersResponsablesModifiables()) {
            AfficherMessage(TypeMessage::Erreur, MessageResponsablesUtilises(tagDetail_), BoutonsMessage::Ok, this);
            return true;
        }
        if (!oui(QStringLiteral("ATTENTION! Vous allez supprimer les responsables de tous les élèves. Etes-vous sûr "
                                "de vouloir continuer ?")
                 + QLatin1Char('\r') + sauvegarde))
            return true;
        SupprimerResponsablesTous();
        sgrListEleves->update();
        sgrListEleves->SetRow(1);
        SelectionnerLigne(1);
        return true;
    case Qt::Key_C:
        if (!oui(QStringLiteral("Vous allez affecter l'option \"Sans civilité\" à tous les responsables. Etes-vous "
                                "sûr de vouloir continuer ?")))
            return true;
        // The message appears only if the change was made. The open window isn't refreshed, which
        // is why the user is told to reopen it.
        if (AffecterSansCivilite())
            AfficherMessage(TypeMessage::Information,
                            QStringLiteral("Traitement terminée ! Vous devez fermer et ouvrir à nouveau la fenêtre "
                                           "des élèves pour constater le résultat."),
                            BoutonsMessage::Ok, this);
        return true;
    default:
        return false;
    }
}

void TfmElevesRegr::CocherCiviliteCouple()
{
    if (NiveauAcces != 2)
        return;
    if (AfficherMessage(TypeMessage::Confirmation,
                        QStringLiteral("Vous allez cocher la civilité \"M. et Mme\" pour les responsables principaux "
                                       "ayant la même adresse que les resposnables secondaires pour tous vos élèves "
                                       "de votre base. Etes-vous sûr de vouloir continuer ?"),
                        BoutonsMessage::OuiNon, this)
        != ReponseMessage::Oui)
        return;
    // The qualifier is needed: inside this method the plain name would find the method itself and
    // call it again without end.
    if (!qv::CocherCiviliteCouple())
        return;
    AfficherMessage(TypeMessage::Information,
                    QStringLiteral("Modification terminée. Vous devez fermer et ouvrir à nouveau la fenêtre des élèves "
                                   "pour constater le résultat."),
                    BoutonsMessage::Ok, this);
}

// Rebuilds the groupings list from ListeRgpments, in that list's order. The other methods rely on
// its layout: row 0 is the entry for a new grouping, and column 0's tag holds the grouping's id,
// or -1 where there is none.
void TfmElevesRegr::RemplirRegroupements()
{
    // Row 1 exists even with no grouping, so callers may select it: 0 groupings give 2 rows, 3
    // give 4.
    const int lignes = std::max<int>(2, static_cast<int>(ListeRgpments.size()) + 1);
    sgrRegr->SetRowCount(lignes);
    sgrRegr->EcrireCellule(0, 0, QStringLiteral("        < Nouveau >"), 'c', sgrRegr->FixedColor(), kRougeRegroupements, 0, 'g',
                           nullptr, -1);
    sgrRegr->EcrireCellule(1, 0, QString(), 'c', sgrRegr->FixedColor(), kRougeRegroupements, 0, 'g', nullptr, -1);
    // Blank cells are written first, so that with an empty list row 1 keeps no old name or image
    // and has tag -1, which sgrRegrSelectCell turns into no selection.
    for (int r = 1; r < lignes; ++r) {
        sgrRegr->EcrireCellule(0, r, QString(), 'g', sgrRegr->Color(), cl::Black, 1, 'd', nullptr, -1);
        sgrRegr->EcrireCellule(1, r, QString(), 'c', sgrRegr->Color(), kVertAucunRegroupement, 1, 'g', nullptr, -1);
    }
    // The filter is recognised by the name displayed in the filter cell, so that cell must be
    // written before this method is called.
    const QString filtre = sgrFiltreRgr->Cells(0, 0);
    int r = 1;
    for (const auto& regroupement : ListeRgpments) {
        const bool filtree = !filtre.isEmpty() && QString(regroupement->Nom) == filtre;
        // Writing the cell also replaces an earlier image, deletion marks included; only the
        // filtered grouping gets one.
        sgrRegr->EcrireCellule(0, r, regroupement->Nom, 'g', sgrRegr->Color(), cl::Black, 1, 'd',
                               filtree ? &bmFiltre_ : nullptr, regroupement->Id);
        // The count is worked out again at each fill, so calling this method is enough to refresh
        // it after members change.
        sgrRegr->EcrireCellule(1, r, QString::number(CompterElevesRegroupement(regroupement->Id)), 'c',
                               sgrRegr->Color(), kVertAucunRegroupement, 1, 'g', nullptr, regroupement->Id);
        ++r;
    }
    // Keeps the current row off the entry for a new grouping.
    if (sgrRegr->Row() == 0)
        sgrRegr->SetRow(1);
    sgrRegr->update();
}

// Looks through all the memberships for those of the displayed student and shows their grouping
// names, in the order of ListeElevesRgr.
void TfmElevesRegr::AfficherRegroupementsEleve()
{
    const int32_t id = edNumEleve->text().toInt();
    QStringList noms;
    // An empty or unreadable number becomes 0 and matches no membership, so the page then shows
    // that there is none.
    for (const auto& membre : ListeElevesRgr)
        if (membre->EleveId == id && id > 0)
            noms.append(GetNomRegroupement(membre->RgpmentId));
    // The heading plus one row per name, but never fewer than two: no name gives 2 rows, the
    // second for "Aucun", and 4 names give 5.
    sgrRgrEleve->SetRowCount(std::max<int>(2, static_cast<int>(noms.size()) + 1));
    sgrRgrEleve->EcrireCellule(0, 0, QStringLiteral("Regroupements"), 'c', sgrRgrEleve->FixedColor(), cl::Blue, 0,
                               'g', nullptr, -1);
    if (noms.isEmpty()) {
        sgrRgrEleve->EcrireCellule(0, 1, QStringLiteral("Aucun"), 'c', kFondPageRegroupements,
                                   kVertAucunRegroupement, 0, 'g', nullptr, -1);
        return;
    }
    for (int i = 0; i < noms.size(); ++i)
        sgrRgrEleve->EcrireCellule(0, i + 1, noms[i], 'c', kFondPageRegroupements, cl::Black, 0, 'g', nullptr, -1);
    // The single column fills the visible width, with a floor of 10 pixels for a viewport that is
    // still very narrow.
    sgrRgrEleve->SetColWidths(0, std::max(10, sgrRgrEleve->viewport()->width() - 1));
}

} // namespace qv
