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
#include "platform/fenetres/sablier.h"
#include "tables/fenetres/fmtableau.h"
#include "tables/fenetres/grillestring.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>

namespace qv {

QPointer<TdlgAppreciations> dlgAppreciations;

namespace {

constexpr int kAideAppreciations = 229;
constexpr int kVideoSaisieAppreciations = 11;
const QString kBulleNouveauxBulletins = QStringLiteral("Rubrique imprimée uniquement sur les nouveaux bulletins des collèges");
const QString kPrefixeOrthographeProfesseurs
    = QStringLiteral("Vérificateur d'orthographe dans les appréciations professeurs. ");

QLabel* Etiquette(QWidget* Parent, const QString& Texte, int X, int Y, int L)
{
    auto* etiquette = new QLabel(Texte, Parent);
    etiquette->setGeometry(X, Y, L, 16);
    return etiquette;
}

QLineEdit* Moyenne(QWidget* Parent, const char* Nom, int X, int Y)
{
    auto* champ = new QLineEdit(Parent);
    champ->setObjectName(QString::fromLatin1(Nom));
    champ->setReadOnly(true);
    champ->setGeometry(X, Y, 60, 22);
    return champ;
}

QToolButton* BoutonOutil(QWidget* Parent, const char* Nom, const QString& Bulle, const QIcon& Icone)
{
    auto* bouton = new QToolButton(Parent);
    bouton->setObjectName(QString::fromLatin1(Nom));
    bouton->setToolTip(Bulle);
    bouton->setIcon(Icone);
    bouton->setIconSize(QSize(20, 20));
    return bouton;
}

} // namespace

TdlgAppreciations::TdlgAppreciations(QWidget* AOwner)
    : QDialog(AOwner)
{
    setObjectName(QStringLiteral("dlgAppreciations"));
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Saisir une appréciation"));
    FormCreate();
}

void TdlgAppreciations::FormCreate()
{
    resize(547, 503);
    setMinimumSize(555 - 8, 500);
    tbApprProf = new QTabBar(this);
    tbApprProf->setObjectName(QStringLiteral("tbApprProf"));
    tbApprProf->setExpanding(false);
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
    Etiquette(gbApprEl, QStringLiteral("Moyenne de l'élève"), 10, 22, 120);
    Edit1 = Moyenne(gbApprEl, "Edit1", 132, 19);
    Etiquette(gbApprEl, QStringLiteral("Moyenne de la classe"), 210, 22, 130);
    Edit2 = Moyenne(gbApprEl, "Edit2", 342, 19);
    bPhoto = BoutonOutil(gbApprEl, "bPhoto", QStringLiteral("Photo de l''élève"), QIcon(QStringLiteral(":/images/personne.svg")));
    bPhoto->setCheckable(true);
    bPhoto->setGeometry(495, 14, 30, 30);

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
    btnPrecedent = new QPushButton(QStringLiteral("     &Précédent"), gbApprEl);
    btnPrecedent->setObjectName(QStringLiteral("btnPrecedent"));
    btnPrecedent->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    btnPrecedent->setGeometry(10, 244, 120, 28);
    btnSuivant = new QPushButton(QStringLiteral("&Suivant    "), gbApprEl);
    btnSuivant->setObjectName(QStringLiteral("btnSuivant"));
    btnSuivant->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    btnSuivant->setLayoutDirection(Qt::RightToLeft);
    btnSuivant->setGeometry(330, 244, 120, 28);

    gbApprCla = new QGroupBox(pnfond);
    gbApprCla->setObjectName(QStringLiteral("gbApprCla"));
    gbApprCla->setGeometry(6, 332, 535, 72);
    mApprCla = new TMemoAppreciation(gbApprCla);
    mApprCla->setObjectName(QStringLiteral("mApprCla"));
    mApprCla->setGeometry(10, 20, 440, 44);
    mApprCla->setToolTip(kBulleNouveauxBulletins);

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
    wbxvideo = BoutonOutil(pnfond, "wbxvideo", QStringLiteral("Vidéo"), style()->standardIcon(QStyle::SP_MediaPlay));
    wbxvideo->setGeometry(346, 444, 26, 26);
    wbxAide = BoutonOutil(pnfond, "wbxAide", QString(), IconeAide());
    wbxAide->setGeometry(374, 444, 26, 26);
    btnOK = new QPushButton(QStringLiteral("&OK"), pnfond);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    btnOK->setGeometry(404, 444, 66, 28);
    btnAnnuler = new QPushButton(QStringLiteral("Annuler"), pnfond);
    btnAnnuler->setObjectName(QStringLiteral("btnAnnuler"));
    btnAnnuler->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    btnAnnuler->setGeometry(474, 444, 66, 28);
    for (QPushButton* b : {btnPrecedent, btnSuivant, btnOK, btnAnnuler})
        b->setAutoDefault(false);

    connect(tbApprProf, &QTabBar::currentChanged, this, [this] {
        if (affichage_)
            return;
        tbApprProfChanging();
        tbApprProfChange();
    });
    for (TMemoAppreciation* m : {Memo1, Memo2, Memo3, mApprCla}) {
        connect(m, &TMemoAppreciation::Modifie, this, &TdlgAppreciations::Memo1Change);
        m->ToucheAppuyee = [this](QKeyEvent* Touche) { return Memo1KeyDown(Touche); };
    }
    for (auto signal : {&TMemoAppreciation::Entree, &TMemoAppreciation::Clic}) {
        connect(Memo1, signal, this, &TdlgAppreciations::Memo1Enter);
        connect(Memo2, signal, this, &TdlgAppreciations::Memo2Enter);
        connect(Memo3, signal, this, &TdlgAppreciations::Memo3Enter);
        connect(mApprCla, signal, this, &TdlgAppreciations::mApprClaEnter);
    }
    connect(btnPrecedent, &QPushButton::clicked, this, &TdlgAppreciations::btnPrecedentClick);
    connect(btnSuivant, &QPushButton::clicked, this, &TdlgAppreciations::btnSuivantClick);
    connect(btnOK, &QPushButton::clicked, this, &TdlgAppreciations::btnOKClick);
    connect(btnAnnuler, &QPushButton::clicked, this, &TdlgAppreciations::btnAnnulerClick);
    connect(sbtnBanqAppr1, &QToolButton::clicked, this, &TdlgAppreciations::sbtnBanqAppr1Click);
    connect(sbtnAjoutAppr1, &QToolButton::clicked, this, &TdlgAppreciations::sbtnAjoutAppr1Click);
    connect(spdAppr, &QToolButton::clicked, this, &TdlgAppreciations::spdApprClick);
    connect(btnOrtho, &QToolButton::clicked, this, &TdlgAppreciations::btnOrthoClick);
    connect(bPhoto, &QToolButton::clicked, this, &TdlgAppreciations::bPhotoClick);
    connect(wbxvideo, &QToolButton::clicked, this, &TdlgAppreciations::wbxvideoClick);
    connect(wbxAide, &QToolButton::clicked, this, &TdlgAppreciations::wbxAideClick);
}

void TdlgAppreciations::showEvent(QShowEvent* Evenement)
{
    QDialog::showEvent(Evenement);
    if (!Evenement->spontaneous())
        FormShow();
}

void TdlgAppreciations::resizeEvent(QResizeEvent* Evenement)
{
    QDialog::resizeEvent(Evenement);
    FormResize();
}

void TdlgAppreciations::closeEvent(QCloseEvent* Evenement)
{
    FormClose();
    QDialog::closeEvent(Evenement);
}

void TdlgAppreciations::FormClose()
{
    // WA_DeleteOnClose frees the window and its bank window; the QPointers
    // that name them clear themselves, so both are made anew next time.
}

bool TdlgAppreciations::Memo1KeyDown(QKeyEvent* Touche)
{
    return ToucheBanque(Touche, sbtnAjoutAppr1->isEnabled(), sbtnBanqAppr1->isEnabled(),
                        [this] { sbtnAjoutAppr1Click(); }, [this] { sbtnBanqAppr1Click(); });
}

void TdlgAppreciations::FormResize()
{
    // The photo window comes with the photos: nothing to place yet.
}

void TdlgAppreciations::FormShow()
{
    ServicesFenetres().DefinirContexteAide(kAideAppreciations);
    if (!TableauOuvert)
        return;
    TGrilleTableau& T = *TableauOuvert;
    affichage_ = true;
    while (tbApprProf->count() > 0)
        tbApprProf->removeTab(0);
    for (int p = 0; p <= T.GetNombrePeriodes(); ++p)
        tbApprProf->addTab(T.GetNomPeriode(p));
    tbApprProf->setCurrentIndex(fmTableau ? fmTableau->TabSet1->currentIndex() : T.GetPeriodeCourante());
    affichage_ = false;
    PlacerBoutonsBanque(Memo1);
    AfficherEleve();
    FormResize();
}

// ---- One student -------------------------------------------------------------------

void TdlgAppreciations::AfficherEleve()
{
    if (!TableauOuvert || !fmTableau)
        return;
    TSablier sablier;
    TGrilleTableau& T = *TableauOuvert;
    const int r = fmTableau->grNoms->Row();
    const int t = std::max(0, tbApprProf->currentIndex());
    ligne_ = r;
    periode_ = t;
    affichage_ = true;
    gbApprEl->setTitle(TitreEleveTableau(r));
    Edit1->setText(MoyenneAffichee(T, T.GetMoyenneEleve(t, r)));
    Edit2->setText(MoyenneAffichee(T, T.GetMoyenneColonne(t, Options.NombreMaxColonnes + 1)));
    AfficherAppreciationEleve(T, t, r, {Memo1, Memo2, Memo3});
    btnSuivant->setEnabled(r < fmTableau->grNoms->RowCount() - 1);
    btnPrecedent->setEnabled(r > 0);
    const bool libre = !T.PeriodeVerrouilleeSaisie(t);
    for (QWidget* w : std::initializer_list<QWidget*>{Memo1, Memo2, Memo3, sbtnBanqAppr1, sbtnAjoutAppr1, btnOrtho,
                                                      mApprCla})
        w->setEnabled(libre);
    if (libre)
        Memo1->setFocus();
    gbApprCla->setTitle(QStringLiteral(" Appréciation pour la classe (") + T.GetNomPeriode(t) + QStringLiteral(") "));
    mApprCla->DefinirTexte(T.GetTextePeriode(t));
    gbApprCla->setVisible(T.GetTypePeriode(t) == 0);
    affichage_ = false;
}

void TdlgAppreciations::tbApprProfChanging()
{
    if (!TableauOuvert || ligne_ < 0 || periode_ < 0)
        return;
    TGrilleTableau& T = *TableauOuvert;
    RangerAppreciationEleve(T, periode_, ligne_, {Memo1, Memo2, Memo3});
    OterSautsLigne({mApprCla});
    T.SetTextePeriode(periode_, mApprCla->toPlainText());
}

void TdlgAppreciations::tbApprProfChange()
{
    if (!TableauOuvert)
        return;
    const int t = std::max(0, tbApprProf->currentIndex());
    SuivrePeriodeTableau(t);
    TableauOuvert->SetPeriodeCourante(t);
    AfficherEleve();
}

void TdlgAppreciations::btnPrecedentClick()
{
    tbApprProfChanging();
    AllerEleveVoisinTableau(-1);
    AfficherEleve();
}

void TdlgAppreciations::btnSuivantClick()
{
    tbApprProfChanging();
    AllerEleveVoisinTableau(1);
    AfficherEleve();
}

void TdlgAppreciations::btnOKClick()
{
    tbApprProfChanging();
    accept();
}

void TdlgAppreciations::btnAnnulerClick()
{
    reject();
}

void TdlgAppreciations::Memo1Change()
{
    if (!affichage_)
        TableauModifie = true;
}

// ---- The bank ----------------------------------------------------------------------

void TdlgAppreciations::PlacerBoutonsBanque(TMemoAppreciation* Memo)
{
    QWidget* groupe = Memo->parentWidget();
    const int haut = HautBoutonBanque({Memo->y(), Memo->height(), 0});
    for (QToolButton* b : {sbtnBanqAppr1, sbtnAjoutAppr1}) {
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
    if (!cible) {
        cible = Memo1;
        liste = 1;
    }
    ChoisirDansBanque(dlgAppr, this,
                      {QStringLiteral("Général"), QStringLiteral("Progrès et efforts"), QStringLiteral("Vurorers"),
                       QStringLiteral("Classe")},
                      false, liste - 1, cible);
}

void TdlgAppreciations::sbtnAjoutAppr1Click()
{
    int liste = 0;
    TMemoAppreciation* cible = Cible(liste);
    AjouterDansBanque(this, false, liste, cible ? cible->toPlainText() : QString());
}

void TdlgAppreciations::spdApprClick()
{
    EnregistrerPeriodeDansBanque(this, false, [this] { tbApprProfChanging(); }, std::max(0, tbApprProf->currentIndex()),
                                 true);
}

void TdlgAppreciations::btnOrthoClick()
{
    VerifierOrthographe(this, {Memo1, Memo2, Memo3, mApprCla}, kPrefixeOrthographeProfesseurs);
}

void TdlgAppreciations::bPhotoClick()
{
    // The photo window comes with the photos: the button does nothing yet.
}

void TdlgAppreciations::wbxvideoClick()
{
    ServicesFenetres().LancerVideo(kVideoSaisieAppreciations);
}

void TdlgAppreciations::wbxAideClick()
{
    ServicesFenetres().AfficherAide();
}

} // namespace qv
