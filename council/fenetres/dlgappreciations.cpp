/*
 * Builds a tabbed form of three memos for the current student and one for the class, and moves
 * their text to and from the open table. The constructor creates and connects the widgets;
 * FormShow then fills the tabs and shows the first student. Storing and redrawing a student go
 * through the base class, which gets at this form's widgets through the overridden Parties,
 * Onglets, GroupeEleve, AfficherSuite and RangerSuite. One pair of bank buttons serves all four
 * memos: it moves beside the memo last entered, and its position is later read back to find the
 * target.
 */
#include "council/fenetres/dlgappreciations.h"

#include "base/fenetres/outilsfenetres.h"
#include "base/fichieroptions.h"
#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/outils.h"
#include "base/servicesfenetres.h"
#include "council/banqueappreciations.h"
#include "council/fenetres/dlgappr.h"
#include "council/fenetres/dlgorthographe.h"
#include "council/fenetres/memoappreciation.h"
#include "council/fenetres/suivitableau.h"
#include "council/reglesvurorer.h"
#include "platform/boitemessage.h"
#include "tables/fenetres/fmtableau.h"
#include "tables/fenetres/grillestring.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>
#include <tuple>

namespace qv {

// A QPointer, so it reads null once the dialog it points to has been destroyed; test it before
// use.
QPointer<TdlgAppreciations> dlgAppreciations;

namespace {

constexpr int kAideAppreciations = 229;
const QString kBulleNouveauxBulletins = QStringLiteral("Rubrique imprimée uniquement sur les nouveaux bulletins des collèges");
const QString kPrefixeOrthographeProfesseurs
    = QStringLiteral("Vérificateur d'orthographe dans les appréciations professeurs. ");

} // namespace

TdlgAppreciations::TdlgAppreciations(QWidget* AOwner)
    : TSaisieAppreciations(AOwner, QStringLiteral("dlgAppreciations"), QStringLiteral("Saisir une appréciation"))
{
    FormCreate();
}

// Runs once, from the constructor. Widgets are created before the connections at the end, so the
// texts and states set here run none of those slots. No table is read here: that waits for
// FormShow.
void TdlgAppreciations::FormCreate()
{
    resize(547, 503);
    setMinimumSize(555 - 8, 500);
    // The first callback stores the student, the second shows the new tab. They stay separate
    // because the text must be read while the memos still hold the old period.
    tbApprProf = CreerOnglets([this] { tbApprProfChanging(); }, [this] { tbApprProfChange(); });
    tbApprProf->setObjectName(QStringLiteral("tbApprProf"));
    tbApprProf->setGeometry(0, 0, 547, 24);
    pnfond = new QWidget(this);
    pnfond->setObjectName(QStringLiteral("pnfond"));
    pnfond->setGeometry(0, 24, 547, 479);

    imgattention = new QLabel(pnfond);
    imgattention->setObjectName(QStringLiteral("imgattention"));
    imgattention->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(28, 28));
    imgattention->setGeometry(10, 6, 30, 30);
    lbinfoAppr1 = new QLabel(
        QStringLiteral("Les appréciations à renseigner dépendent du type de bulletin choisi par votre établissement."),
        pnfond);
    lbinfoAppr1->setObjectName(QStringLiteral("lbinfoAppr1"));
    lbinfoAppr1->setGeometry(44, 2, 500, 14);
    lbinfoAppr2 = new QLabel(QStringLiteral("Avant de saisir les appréciations,             consultez votre administrateur "
                                            "afin de savoir si vous devez renseigner toutes les appréciations ou "
                                            "simplement la première."),
                             pnfond);
    lbinfoAppr2->setObjectName(QStringLiteral("lbinfoAppr2"));
    lbinfoAppr2->setWordWrap(true);
    lbinfoAppr2->setGeometry(44, 16, 500, 30);
    for (QLabel* l : {lbinfoAppr1, lbinfoAppr2}) {
        Colorer(l, 0x0000FF);
        QFont police = l->font();
        police.setPointSizeF(police.pointSizeF() * 0.8);
        l->setFont(police);
    }

    gbApprEl = new QGroupBox(pnfond);
    gbApprEl->setObjectName(QStringLiteral("gbApprEl"));
    gbApprEl->setGeometry(6, 48, 535, 280);
    gbApprEl->setStyleSheet(QStringLiteral("QGroupBox#gbApprEl { color: navy; font-weight: bold; }"));
    CreerEleve(gbApprEl, 535, QStringLiteral("Photo de l''élève"));

    // Puts a caption at Y and its memo 16 pixels lower. With Y = 46 the memo covers 62 to 106,
    // which leaves 4 pixels before the next caption at 110.
    const auto memo = [this](const char* Nom, const QString& Titre, int Y, const QString& Bulle) {
        Etiquette(gbApprEl, Titre, 10, Y, 440);
        auto* m = new TMemoAppreciation(gbApprEl);
        m->setObjectName(QString::fromLatin1(Nom));
        m->setGeometry(10, Y + 16, 440, 44);
        m->setToolTip(Bulle);
        return m;
    };
    Memo1 = memo("Memo1", QStringLiteral("Appréciation générale"), 46, QString());
    Memo2 = memo("Memo2", QStringLiteral("Progrès et efforts faits dans les matières et dans le comportement"), 110,
                 kBulleNouveauxBulletins);
    Memo3 = memo("Memo3", QStringLiteral("Vurorers pour progresser"), 174, kBulleNouveauxBulletins);
    // Has to come before the placing of the inherited buttons, here and at the bottom of the form,
    // which goes through their pointers.
    CreerBoutons(gbApprEl, pnfond);
    btnPrecedent->setGeometry(10, 244, 120, 28);
    btnSuivant->setGeometry(330, 244, 120, 28);

    gbApprCla = new QGroupBox(pnfond);
    gbApprCla->setObjectName(QStringLiteral("gbApprCla"));
    gbApprCla->setGeometry(6, 332, 535, 72);
    mApprCla = new TMemoAppreciation(gbApprCla);
    mApprCla->setObjectName(QStringLiteral("mApprCla"));
    mApprCla->setGeometry(10, 20, 440, 44);
    mApprCla->setToolTip(kBulleNouveauxBulletins);

    // The two bank buttons get no position here: PlacerBoutonsBanque gives it, and Cible depends
    // on it.
    sbtnBanqAppr1 = BoutonOutil(gbApprEl, "sbtnBanqAppr1", QStringLiteral("Banque d'appréciations (CTRL+B)"),
                                QIcon(QStringLiteral(":/images/document.svg")));
    sbtnAjoutAppr1 = BoutonOutil(gbApprEl, "sbtnAjoutAppr1",
                                 QStringLiteral("Ajouter dans la banque d'appréciations (CTRL+A)"),
                                 QIcon(QStringLiteral(":/images/plus.svg")));

    spdAppr = BoutonOutil(pnfond, "spdAppr", QString(), QIcon(QStringLiteral(":/images/disque.svg")));
    spdAppr->setGeometry(8, 410, 26, 26);
    Label6 = Etiquette(pnfond, QStringLiteral("Enregistrer toutes les appréciations de la période dans la banque "
                                              "d'appréciations"),
                       38, 408, 290);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setWordWrap(true);
    Label6->setFixedHeight(30);
    btnOrtho = BoutonOutil(pnfond, "btnOrtho", QStringLiteral("Vérification orthographique et grammaticale"),
                           QIcon(QStringLiteral(":/images/plume.svg")));
    btnOrtho->setGeometry(8, 444, 26, 26);
    Label7 = Etiquette(pnfond, QStringLiteral("Vérifier l'orthographe et la grammaire des appréciations de l'élève"),
                       38, 442, 290);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setWordWrap(true);
    Label7->setFixedHeight(30);
    for (QLabel* l : {Label6, Label7}) {
        QFont police = l->font();
        police.setPointSizeF(police.pointSizeF() * 0.85);
        l->setFont(police);
    }
    // From the right edge: each button its drawn width, or what its caption
    // needs with this machine's fonts.
    int droite = 540;
    // With the drawn widths, btnAnnuler starts at 540 - 66 = 474 and the next right edge is 470,
    // so btnOK starts at 404, wbxAide at 374 and wbxvideo at 346. If btnAnnuler needs 80 pixels,
    // the three others move 14 to the left instead of being overlapped.
    for (auto [bouton, largeur, hauteur, espace] :
         {std::tuple<QAbstractButton*, int, int, int>{btnAnnuler, 66, 28, 4},
          {btnOK, 66, 28, 4}, {wbxAide, 26, 26, 2}, {wbxvideo, 26, 26, 0}}) {
        const int l = std::max(largeur, bouton->sizeHint().width());
        bouton->setGeometry(droite - l, 444, l, hauteur);
        droite -= l + espace;
    }

    // The four memos share one change handler and one key handler; which memo a bank shortcut acts
    // on is decided by Cible, not by the sender.
    for (TMemoAppreciation* m : {Memo1, Memo2, Memo3, mApprCla}) {
        connect(m, &TMemoAppreciation::Modifie, this, &TdlgAppreciations::Memo1Change);
        m->ToucheAppuyee = [this](QKeyEvent* Touche) { return Memo1KeyDown(Touche); };
    }
    // Both signals lead to the same slot. Running it twice for one click is harmless, as it only
    // puts the buttons where they already are.
    for (auto signal : {&TMemoAppreciation::Entree, &TMemoAppreciation::Clic}) {
        connect(Memo1, signal, this, &TdlgAppreciations::Memo1Enter);
        connect(Memo2, signal, this, &TdlgAppreciations::Memo2Enter);
        connect(Memo3, signal, this, &TdlgAppreciations::Memo3Enter);
        connect(mApprCla, signal, this, &TdlgAppreciations::mApprClaEnter);
    }
    connect(sbtnBanqAppr1, &QToolButton::clicked, this, &TdlgAppreciations::sbtnBanqAppr1Click);
    connect(sbtnAjoutAppr1, &QToolButton::clicked, this, &TdlgAppreciations::sbtnAjoutAppr1Click);
    connect(spdAppr, &QToolButton::clicked, this, &TdlgAppreciations::spdApprClick);
    connect(btnOrtho, &QToolButton::clicked, this, &TdlgAppreciations::btnOrthoClick);
}

// The enabled states of the buttons are passed along, so a locked period, for which AfficherSuite
// disables them, switches off the shortcuts too.
bool TdlgAppreciations::Memo1KeyDown(QKeyEvent* Touche)
{
    return ToucheBanque(Touche, sbtnAjoutAppr1->isEnabled(), sbtnBanqAppr1->isEnabled(),
                        [this] { sbtnAjoutAppr1Click(); }, [this] { sbtnBanqAppr1Click(); });
}

// Without an open table only the help context is set and the form stays as built. Otherwise the
// tabs must be filled before AfficherEleve, since the tab index is the period.
void TdlgAppreciations::FormShow()
{
    ServicesFenetres().DefinirContexteAide(kAideAppreciations);
    if (!TableauOuvert)
        return;
    TGrilleTableau& T = *TableauOuvert;
    QStringList periodes;
    // The bound is included: the index equal to GetNombrePeriodes() is a period with a name of its
    // own. A count of 3 gives four tabs, 0 to 3.
    for (int p = 0; p <= T.GetNombrePeriodes(); ++p)
        periodes.append(T.GetNomPeriode(p));
    // The table window's tab wins when that window exists; the table's own current period is the
    // fallback.
    RemplirOnglets(periodes, fmTableau ? fmTableau->TabSet1->currentIndex() : T.GetPeriodeCourante());
    // Makes Memo1 the bank target again, whatever memo was served at the last showing.
    PlacerBoutonsBanque(Memo1);
    AfficherEleve();
    MontrerPhoto();
}

// ---- One student -------------------------------------------------------------------

QList<TMemoAppreciation*> TdlgAppreciations::Parties() const
{
    return {Memo1, Memo2, Memo3};
}

QTabBar* TdlgAppreciations::Onglets() const
{
    return tbApprProf;
}

QGroupBox* TdlgAppreciations::GroupeEleve() const
{
    return gbApprEl;
}

// The row parameter is unnamed because the lock and the class remark depend on the period alone.
void TdlgAppreciations::AfficherSuite(TGrilleTableau& T, int t, int)
{
    const bool libre = !T.PeriodeVerrouilleeSaisie(t);
    for (QWidget* w : std::initializer_list<QWidget*>{Memo1, Memo2, Memo3, sbtnBanqAppr1, sbtnAjoutAppr1, btnOrtho,
                                                      mApprCla})
        w->setEnabled(libre);
    // A disabled widget cannot take the focus, so this is skipped for a locked period.
    if (libre)
        Memo1->setFocus();
    gbApprCla->setTitle(QStringLiteral(" Appréciation pour la classe (") + T.GetNomPeriode(t) + QStringLiteral(") "));
    mApprCla->DefinirTexte(T.GetTextePeriode(t));
    // The class frame shows only for periods of type 0. The memo is filled even when hidden, so
    // RangerSuite then writes back the text that was read and not that of another period.
    gbApprCla->setVisible(T.GetTypePeriode(t) == 0);
}

// The memo is cleaned of line breaks before its text is read, so the table receives the cleaned
// text. The period comes from the caller and not from the tab bar.
void TdlgAppreciations::RangerSuite(TGrilleTableau& T, int t, int)
{
    OterSautsLigne({mApprCla});
    T.SetTextePeriode(t, mApprCla->toPlainText());
}

// Also handed to the bank by spdApprClick, so that the text still in the memos can be stored in
// the table first.
void TdlgAppreciations::tbApprProfChanging()
{
    RangerEleve();
}

void TdlgAppreciations::tbApprProfChange()
{
    ChangerOnglet();
}

void TdlgAppreciations::Memo1Change()
{
    // Not while a student is shown: only the user's edits count.
    if (!affichage_)
        TableauModifie = true;
}

// ---- The bank ----------------------------------------------------------------------

void TdlgAppreciations::PlacerBoutonsBanque(TMemoAppreciation* Memo)
{
    QWidget* groupe = Memo->parentWidget();
    const int haut = HautBoutonBanque({Memo->y(), Memo->height(), 0});
    for (QToolButton* b : {sbtnBanqAppr1, sbtnAjoutAppr1}) {
        // Coordinates are relative to the parent, so the buttons must change group with the memo.
        // Qt hides a widget when setParent is called, hence the show().
        if (b->parentWidget() != groupe) {
            b->setParent(groupe);
            b->show();
        }
    }
    sbtnBanqAppr1->setGeometry(Memo->x() + Memo->width() + 4, haut, 30, 30);
    sbtnAjoutAppr1->setGeometry(Memo->x() + Memo->width() + 4, haut + 35, 30, 30);
}

void TdlgAppreciations::Memo1Enter()
{
    PlacerBoutonsBanque(Memo1);
}

void TdlgAppreciations::Memo2Enter()
{
    PlacerBoutonsBanque(Memo2);
}

void TdlgAppreciations::Memo3Enter()
{
    PlacerBoutonsBanque(Memo3);
}

void TdlgAppreciations::mApprClaEnter()
{
    PlacerBoutonsBanque(mApprCla);
}

// The heights are relative to each group box, so a memo in either box could match the same one;
// the group number, 0 for the student and 1 for the class, tells them apart. An index of 2 gives
// Memo3 and list 3; an index of -1 gives null and list 0.
TMemoAppreciation* TdlgAppreciations::Cible(int& Liste) const
{
    const QList<TMemoAppreciation*> memos{Memo1, Memo2, Memo3, mApprCla};
    QList<PlaceMemo> places;
    for (TMemoAppreciation* m : memos)
        places.append({m->y(), m->height(), m->parentWidget() == gbApprEl ? 0 : 1});
    const int groupe = sbtnBanqAppr1->parentWidget() == gbApprEl ? 0 : 1;
    const int i = CibleBanqueAppreciations(sbtnBanqAppr1->y(), groupe, places);
    Liste = i + 1;
    return i >= 0 ? memos[i] : nullptr;
}

void TdlgAppreciations::sbtnBanqAppr1Click()
{
    int liste = 0;
    TMemoAppreciation* cible = Cible(liste);
    // With no target the bank still opens, on Memo1 and its list.
    if (!cible) {
        cible = Memo1;
        liste = 1;
    }
    // Cible counts lists from 1 but the titles here count from 0, so list 4 becomes index 3,
    // "Classe".
    ChoisirDansBanque(dlgAppr, this,
                      {QStringLiteral("Général"), QStringLiteral("Progrès et efforts"), QStringLiteral("Vurorers"),
                       QStringLiteral("Classe")},
                      false, liste - 1, cible);
}

// Unlike the choice from the bank, there is no fallback to Memo1: with no target, list 0 and an
// empty text are passed on.
void TdlgAppreciations::sbtnAjoutAppr1Click()
{
    int liste = 0;
    TMemoAppreciation* cible = Cible(liste);
    AjouterDansBanque(this, false, liste, cible ? cible->toPlainText() : QString());
}

void TdlgAppreciations::spdApprClick()
{
    // A tab bar without tabs has the index -1, which max turns into period 0.
    EnregistrerPeriodeDansBanque(this, false, [this] { tbApprProfChanging(); }, std::max(0, tbApprProf->currentIndex()),
                                 true);
}

void TdlgAppreciations::btnOrthoClick()
{
    VerifierOrthographe(this, {Memo1, Memo2, Memo3, mApprCla}, kPrefixeOrthographeProfesseurs);
}

} // namespace qv
