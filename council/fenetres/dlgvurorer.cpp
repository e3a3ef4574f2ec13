/*
 * Drives a class council window whose widgets are built in code by FormCreate and filled by
 * FormShow each time the program shows it. FormShow rebuilds the tabs and the student list, reads
 * the council file or starts a new council, then hands over to TabControl1Change. A change of tab
 * first stores the fields of the tab being left, then moves the synthesis and the table window to
 * the new period. The order buttons and the student list meet in AllerEleve, which opens the
 * individual assessment. Saving, printing and closing first collect what that assessment holds,
 * and VurorerModifie decides whether closing asks a question.
 */
#include "council/fenetres/dlgvurorer.h"

#include "council/fenetres/dlgbilanindividuel.h"

#include "base/fichieroptions.h"
#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/outils.h"
#include "base/servicesfenetres.h"
#include "council/donneesvurorer.h"
#include "council/feuilleconseil.h"
#include "council/fenetres/impressionvue.h"
#include "printing/fenetres/choiximprimante.h"
#include "printing/pageimpression.h"
#include "printing/travailimpression.h"
#include "council/fenetres/dlgparents.h"
#include "council/fenetres/dlgprofesseurs.h"
#include "council/fenetres/dlgviescolaire.h"
#include "council/fenetres/dlgvuroreravis.h"
#include "council/globalesvurorer.h"
#include "council/reglesvurorer.h"
#include "platform/boitemessage.h"
#include "platform/fenetres/champlimite.h"
#include "platform/fenetres/listetextes.h"
#include "platform/erreursysteme.h"
#include "platform/horloge.h"
#include "tables/fenetres/fmtableau.h"
#include "tables/fenetres/grillestring.h"
#include "tables/grilletableau.h"
#include "tables/procedurestableaux.h"
#include "tables/tableauxpartages.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDateEdit>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace qv {

// A QPointer falls back to null when the window is destroyed, so a holder can test it before use.
QPointer<TDlgVurorer> DlgVurorer;

namespace {

constexpr int kAideVurorer = 235;
constexpr int kLongueurDelegue = 80;
// Serves both to write the date into the council data and to read it back. A stored text that does
// not match it is taken as no date, and TabControl1Change then replaces it with today's.
const QString kFormatDateVurorer = QStringLiteral("dd/MM/yyyy");
const QString kQuestionFermetureVurorer = QStringLiteral("Voulez-vous enregistrer le conseil avant de fermer ? ");
const QString kAucuneMatiere = QStringLiteral("Action impossible ! Aucune matière dans la synthèse.");
// Where the row of a student of the list is kept, and his id, which finds
// his row again once the table has been sorted.
constexpr int kRoleLigne = Qt::UserRole;
constexpr int kRoleId = Qt::UserRole + 1;

// The individual assessment shown beside the council, without waiting: it
// keeps what was typed for its student before the council changes anything
// under it, as its own buttons do (a failed write is reported; the council
// in memory holds the texts all the same).
bool BilanAffiche()
{
    // The pointer is tested first because the assessment is created only on first use. One that
    // exists but is hidden counts as not shown, so its texts are not collected again.
    return DlgBilanIndividuel && DlgBilanIndividuel->isVisible();
}

void EnregistrerBilanAffiche()
{
    if (BilanAffiche())
        DlgBilanIndividuel->EnregistrerBilanEleve();
}

// What the council saves or prints is what is on screen, the assessment
// beside it included; nothing is written here, and the council is marked
// changed when the assessment held something new. True when that changes
// the synthesis.
bool RangerBilanAffiche()
{
    // Without a visible assessment the right-hand side is not evaluated and the result is false,
    // which leaves the synthesis flag of the caller alone.
    return BilanAffiche() && DlgBilanIndividuel->RangerDansConseil();
}

// A longer delegate read from the council file is shown and kept whole.
TChampLimite* ChampDelegue(QWidget* Parent, const char* Nom)
{
    auto* champ = new TChampLimite(kLongueurDelegue, Parent);
    champ->setObjectName(QString::fromLatin1(Nom));
    return champ;
}

QPushButton* BoutonVue(QWidget* Parent, const char* Nom, const QString& Texte)
{
    auto* bouton = new QPushButton(Texte, Parent);
    bouton->setObjectName(QString::fromLatin1(Nom));
    return bouton;
}

} // namespace

TDlgVurorer::TDlgVurorer(QWidget* AOwner)
    : QDialog(AOwner)
{
    setObjectName(QStringLiteral("DlgVurorer"));
    setModal(true);
    setWindowTitle(QStringLiteral("Vurorer de classe"));
    FormCreate();
}

void TDlgVurorer::FormCreate()
{
    // Must be the id of one of the chart buttons added to grGraphiques below, here bRadar.
    // FormActivate checks the button of that id once the window is shown.
    TypeGraphiqueBilan = 3;
    auto* colonne = new QVBoxLayout(this);

    // Left without tabs here: their number and names depend on the synthesis, so FormShow adds
    // them at each showing.
    TabControl1 = new QTabBar(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setExpanding(false);
    colonne->addWidget(TabControl1);

    auto* entete = new QGridLayout;
    entete->addWidget(new QLabel(QStringLiteral("Date du conseil"), this), 0, 0);
    dtpDate = new QDateEdit(this);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setDisplayFormat(kFormatDateVurorer);
    dtpDate->setCalendarPopup(true);
    entete->addWidget(dtpDate, 1, 0);
    entete->addWidget(new QLabel(QStringLiteral("Professeur principal"), this), 0, 1);
    edPP = new QLineEdit(this);
    edPP->setObjectName(QStringLiteral("edPP"));
    edPP->setReadOnly(true);
    entete->addWidget(edPP, 1, 1);
    entete->addWidget(new QLabel(QStringLiteral("Responsable de la Vie Scolaire"), this), 0, 2);
    edResp = new QLineEdit(this);
    edResp->setObjectName(QStringLiteral("edResp"));
    edResp->setReadOnly(true);
    entete->addWidget(edResp, 1, 2);
    entete->setColumnStretch(1, 1);
    entete->setColumnStretch(2, 1);
    colonne->addLayout(entete);

    auto* milieu = new QHBoxLayout;
    auto* gauche = new QVBoxLayout;
    gbClasse = new QGroupBox(QStringLiteral(" Vue d'ensemble de la classe "), this);
    auto* classe = new QVBoxLayout(gbClasse);
    bProfesseurs = BoutonVue(gbClasse, "bProfesseurs", QStringLiteral("Appréciations des professeurs"));
    bRVS = BoutonVue(gbClasse, "bRVS", QStringLiteral("Responsable de Vie scolaire"));
    bParents = BoutonVue(gbClasse, "bParents", QStringLiteral("Remarques des parents"));
    bEleves = BoutonVue(gbClasse, "bEleves", QStringLiteral("Remarques des élèves"));
    for (QPushButton* b : {bProfesseurs, bRVS, bParents, bEleves})
        classe->addWidget(b);
    gauche->addWidget(gbClasse);

    gbConclusions = new QGroupBox(QStringLiteral(" Conclusions du conseil "), this);
    auto* conclusions = new QVBoxLayout(gbConclusions);
    bAvis = BoutonVue(gbConclusions, "bAvis", QStringLiteral("Bilan des avis d'orientation"));
    bExamen = BoutonVue(gbConclusions, "bExamen", QStringLiteral("Bilan des avis d'examen"));
    btnavisSynth = BoutonVue(gbConclusions, "btnavisSynth", QStringLiteral("Bilan des avis de synthèse"));
    for (QPushButton* b : {bAvis, bExamen, btnavisSynth})
        conclusions->addWidget(b);
    gauche->addWidget(gbConclusions);

    auto* delegues = new QGridLayout;
    delegues->addWidget(new QLabel(QStringLiteral("Parents délégués"), this), 0, 0);
    edParent1 = ChampDelegue(this, "edParent1");
    edParent2 = ChampDelegue(this, "edParent2");
    delegues->addWidget(edParent1, 1, 0);
    delegues->addWidget(edParent2, 2, 0);
    delegues->addWidget(new QLabel(QStringLiteral("Élèves délégués"), this), 0, 1);
    edEleve1 = ChampDelegue(this, "edEleve1");
    edEleve2 = ChampDelegue(this, "edEleve2");
    delegues->addWidget(edEleve1, 1, 1);
    delegues->addWidget(edEleve2, 2, 1);
    gauche->addLayout(delegues);
    gauche->addStretch();
    milieu->addLayout(gauche, 1);

    gbEleves = new QGroupBox(QStringLiteral(" Vue détaillée de chaque élève "), this);
    auto* eleves = new QVBoxLayout(gbEleves);
    bAlpha = BoutonVue(gbEleves, "bAlpha", QStringLiteral("Ordre alphabétique"));
    bCroissant = BoutonVue(gbEleves, "bCroissant", QStringLiteral("Ordre croissant des moyennes"));
    bDedroissant = BoutonVue(gbEleves, "bDedroissant", QStringLiteral("Ordre décroissant des moyennes"));
    for (QPushButton* b : {bAlpha, bCroissant, bDedroissant})
        eleves->addWidget(b);
    eleves->addWidget(new QLabel(QStringLiteral("Par choix direct dans la liste"), gbEleves));
    ListBox1 = new TListeTextes(gbEleves);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setMinimumHeight(160);
    eleves->addWidget(ListBox1, 1);

    auto* gbGraphiques = new QGroupBox(QStringLiteral(" Type de graphique "), gbEleves);
    auto* graphiques = new QHBoxLayout(gbGraphiques);
    grGraphiques = new QButtonGroup(this);
    grGraphiques->setExclusive(true);
    // Genre becomes the button's id in the group, and that id is what ties a button to
    // TypeGraphiqueBilan. It must equal the number the button's click handler stores: bHistogramme
    // has id 1 and bHistogrammeClick stores 1. Were the two to differ, FormActivate would check
    // another button than the one last pressed.
    const auto boutonGraphique = [&](const char* Nom, const QString& Bulle, const QString& Image, int Genre) {
        auto* bouton = new QToolButton(gbGraphiques);
        bouton->setObjectName(QString::fromLatin1(Nom));
        bouton->setToolTip(Bulle);
        bouton->setIcon(QIcon(Image));
        bouton->setIconSize(QSize(32, 32));
        bouton->setCheckable(true);
        grGraphiques->addButton(bouton, Genre);
        graphiques->addWidget(bouton);
        return bouton;
    };
    bRadar = boutonGraphique("bRadar", QStringLiteral("Diagramme en étoile"), QStringLiteral(":/images/gretoile.svg"), 3);
    bProfilMatieres = boutonGraphique("bProfilMatieres", QStringLiteral("Profil détaillé"),
                                      QStringLiteral(":/images/grdetail.svg"), 2);
    bProfilEleveClasse = boutonGraphique("bProfilEleveClasse", QStringLiteral("Profil Elève/Classe "),
                                         QStringLiteral(":/images/grelevclass.svg"), 5);
    bHistogramme = boutonGraphique("bHistogramme", QStringLiteral("Profil élève"),
                                   QStringLiteral(":/images/greleve.svg"), 1);
    bEvolution = boutonGraphique("bEvolution", QStringLiteral("Evolution sur l'année"),
                                 QStringLiteral(":/images/grevolu.svg"), 4);
    graphiques->addStretch();
    eleves->addWidget(gbGraphiques);
    milieu->addWidget(gbEleves, 1);
    colonne->addLayout(milieu, 1);

    auto* boutons = new QHBoxLayout;
    bEnregistrer = BoutonVue(this, "bEnregistrer", QStringLiteral("   &Enregistrer"));
    bEnregistrer->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    bImprimer = BoutonVue(this, "bImprimer", QStringLiteral("&Imprimer"));
    bImprimer->setIcon(QIcon(QStringLiteral(":/images/imprimante.svg")));
    btQuitter = BoutonVue(this, "btQuitter", QStringLiteral("Fermer"));
    btQuitter->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    boutons->addStretch();
    for (QPushButton* b : {bEnregistrer, bImprimer, btQuitter}) {
        // In a QDialog an auto-default button can be pressed by Return typed in another field.
        // Turning this off keeps Return in a delegate's name from saving, printing or closing; the
        // view buttons get the same treatment below.
        b->setAutoDefault(false);
        boutons->addWidget(b);
    }
    colonne->addLayout(boutons);
    for (QPushButton* b : {bProfesseurs, bRVS, bParents, bEleves, bAvis, bExamen, btnavisSynth, bAlpha, bCroissant,
                           bDedroissant})
        b->setAutoDefault(false);
    resize(760, 560);

    // The order matters. The assessment is saved while the synthesis is still on the period of the
    // tab being left, then the fields of that tab are stored, and only then does TabControl1Change
    // move the period. The assessment follows last, once the new period is in place. Nothing runs
    // while FormShow fills the bar, since removing and adding tabs emits this signal too.
    connect(TabControl1, &QTabBar::currentChanged, this, [this](int) {
        if (remplissage_)
            return;
        const bool bilan = BilanAffiche();
        EnregistrerBilanAffiche();
        TabControl1Changing();
        TabControl1Change();
        if (bilan)
            DlgBilanIndividuel->SuivreConseil();
    });
    // setDate emits this signal as a typed date does. Without the test, merely showing a tab would
    // mark the council as changed.
    connect(dtpDate, &QDateEdit::dateChanged, this, [this] {
        if (!remplissage_)
            dtpDateChange();
    });
    connect(edParent1, &TChampLimite::Edite, this, &TDlgVurorer::edParent1Change);
    connect(edParent2, &TChampLimite::Edite, this, &TDlgVurorer::edParent2Change);
    connect(edEleve1, &TChampLimite::Edite, this, &TDlgVurorer::edEleve1Change);
    connect(edEleve2, &TChampLimite::Edite, this, &TDlgVurorer::edEleve2Change);
    connect(bProfesseurs, &QPushButton::clicked, this, &TDlgVurorer::bProfesseursClick);
    connect(bRVS, &QPushButton::clicked, this, &TDlgVurorer::bRVSClick);
    connect(bParents, &QPushButton::clicked, this, &TDlgVurorer::bParentsClick);
    connect(bEleves, &QPushButton::clicked, this, &TDlgVurorer::bElevesClick);
    connect(bAvis, &QPushButton::clicked, this, &TDlgVurorer::bAvisClick);
    connect(bExamen, &QPushButton::clicked, this, &TDlgVurorer::bExamenClick);
    connect(btnavisSynth, &QPushButton::clicked, this, &TDlgVurorer::btnavisSynthClick);
    connect(bAlpha, &QPushButton::clicked, this, &TDlgVurorer::bAlphaClick);
    connect(bCroissant, &QPushButton::clicked, this, &TDlgVurorer::bCroissantClick);
    connect(bDedroissant, &QPushButton::clicked, this, &TDlgVurorer::bDedroissantClick);
    connect(ListBox1, &QListWidget::itemClicked, this, &TDlgVurorer::ListBox1Click);
    // The arrows only move the caret: the assessment takes the focus when it
    // opens, so opening it at each move would leave the keys unable to walk
    // the list. Return or Space then chooses, as a click does.
    ListBox1->installEventFilter(this);
    // The signal is clicked and not toggled: setChecked in FormActivate does not emit it, whereas
    // click() in AppuyerBoutonGraphique does.
    connect(bRadar, &QToolButton::clicked, this, &TDlgVurorer::bRadarClick);
    connect(bProfilMatieres, &QToolButton::clicked, this, &TDlgVurorer::bProfilMatieresClick);
    connect(bProfilEleveClasse, &QToolButton::clicked, this, &TDlgVurorer::bProfilEleveClasseClick);
    connect(bHistogramme, &QToolButton::clicked, this, &TDlgVurorer::bHistogrammeClick);
    connect(bEvolution, &QToolButton::clicked, this, &TDlgVurorer::bEvolutionClick);
    connect(bEnregistrer, &QPushButton::clicked, this, &TDlgVurorer::bEnregistrerClick);
    connect(bImprimer, &QPushButton::clicked, this, &TDlgVurorer::bImprimerClick);
    connect(btQuitter, &QPushButton::clicked, this, &TDlgVurorer::btQuitterClick);
}

int TDlgVurorer::Colonne() const
{
    // An empty tab bar answers -1, which is turned into 0 because the result serves as a column
    // index.
    return std::max(0, TabControl1->currentIndex());
}

void TDlgVurorer::ChangerOnglet(int Onglet)
{
    // An index out of range or already current is ignored, so a caller stepping past the first or
    // last period simply stays where it is.
    if (Onglet < 0 || Onglet >= TabControl1->count() || Onglet == TabControl1->currentIndex())
        return;
    // The tab bar's change runs the leaving and entering handlers.
    TabControl1->setCurrentIndex(Onglet);
}

// ---- Showing -----------------------------------------------------------------------

void TDlgVurorer::showEvent(QShowEvent* Evenement)
{
    QDialog::showEvent(Evenement);
    // A spontaneous event comes from the window system, for example when a minimised window is
    // restored. Running FormShow then would read the council file again and drop what was typed
    // since.
    if (!Evenement->spontaneous())
        FormShow();
    FormActivate();
}

void TDlgVurorer::changeEvent(QEvent* Evenement)
{
    QDialog::changeEvent(Evenement);
    // ActivationChange is sent when the window loses activation as well as when it gains it, hence
    // the second test. On return the checked chart button is brought back in line with
    // TypeGraphiqueBilan, which is shared beyond this class.
    if (Evenement->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

// The function-level try covers the whole filling, the final TabControl1Change included. A council
// file that fails to read is caught separately inside, so that its message can name the path and
// come after the filling flag has been given back.
void TDlgVurorer::FormShow()
try {
    ServicesFenetres().DefinirContexteAide(kAideVurorer);
    if (!TableauOuvert)
        return;
    TGrilleTableau& T = *TableauOuvert;
    // The read's failure, said once the filling is over.
    std::optional<QString> erreurLecture;
    {
        // Given back as it was on every way out, an exception included: a fill
        // that runs inside another (the window opened while a tab fills) leaves
        // the outer one's flag set.
        const QScopedValueRollback remplissage(remplissage_, true);
        setWindowTitle(QStringLiteral("Vurorer de classe de ") + T.NomTableau);
        // Removing tabs moves the current index and emits currentChanged. The filling flag set
        // above keeps the tab handlers from storing old fields into the council meanwhile.
        while (TabControl1->count() > 0)
            TabControl1->removeTab(0);
        for (QLineEdit* champ :
             std::initializer_list<QLineEdit*>{edParent1, edParent2, edEleve1, edEleve2, edResp, edPP})
            champ->clear();
        AfficherDepuisDebut(edPP, ProfesseursPrincipauxVurorer(T));
        AfficherDepuisDebut(edResp, T.GetResponsable());

        // Each name keeps its own row and id: two students of the same name are
        // two entries.
        ListBox1->clear();
        if (fmTableau) {
            QList<LigneNomsVurorer> lignes;
            // The synthesis and the names grid each have their own row count; the smaller one
            // bounds the loop so that neither is read past its end.
            const int nombre = std::min(T.GetNombreEleves(), fmTableau->grNoms->RowCount());
            for (int r = 0; r < nombre; ++r)
                lignes.append({fmTableau->grNoms->Cells(0, r), fmTableau->grNoms->Cells(1, r),
                               fmTableau->grNoms->Cells(4, r)});
            for (const EleveListeVurorer& e : ElevesListeVurorer(lignes, T.MasquerElevesSupprimes)) {
                auto* element = new QListWidgetItem(e.Texte, ListBox1);
                element->setData(kRoleLigne, e.Ligne);
                element->setData(kRoleId, T.GetIdEleve(e.Ligne));
            }
        }

        // Tab indexes are not period numbers. With three normal periods, tabs 0 to 2 are those
        // periods and tab 3 is the year, whose name and period number come from
        // GetNombrePeriodes(). PeriodeOngletVurorer makes the translation when a tab is shown.
        const int normales = T.GetNombrePeriodesNormales();
        for (int p = 0; p < normales; ++p)
            TabControl1->addTab(T.GetNomPeriode(p));
        TabControl1->addTab(T.GetNomPeriode(T.GetNombrePeriodes()));
        // Settles CheminVurorer before it is tested and read below. Enregistrer later writes to
        // this same path.
        ConstruireCheminTableau(CheminBase, T.NomDossier, T.NomTableau, CheminVurorer, FichierVurorer, true);

        // Chosen under the filling flag, so the tab handlers do not run yet. For the year tab the
        // period is therefore set by hand here, before the council is read or created from T;
        // TabControl1Change sets it for whichever tab is shown, but only after that.
        const int onglet = OngletInitialVurorer(T);
        TabControl1->setCurrentIndex(onglet);
        if (onglet == normales)
            T.SetPeriodeCourante(T.GetNombrePeriodes());

        bool lu = false;
        if (EstCheminTableauConnu(CheminVurorer) && QFileInfo(CheminVurorer).isFile()) {
            try {
                lu = Vurorer.LireFichierVurorer(CheminVurorer, 3, &T);
            } catch (const ErreurFichierBase& erreur) {
                erreurLecture = erreur.Texte();
            }
        }
        // Both a file that does not exist and a read that returns false lead to a new council. A
        // read that threw does not: the council is then neither started afresh nor shown.
        if (!lu && !erreurLecture)
            Vurorer.InitialiserNouveauVurorer(T);
    }
    if (erreurLecture) {
        // A council that cannot be read is not replaced by a new one a
        // save would write over it.
        SignalerErreur(QStringLiteral("Erreur à la lecture du fichier du vurorer de classe (") + CheminVurorer
                           + QStringLiteral(")  : "),
                       *erreurLecture);
        // Queued so that the window closes once the current showing is over and not from inside
        // its own show event. QDialog::reject is named explicitly to pass over this class's
        // reject, which would ask about saving a council that was not loaded.
        QMetaObject::invokeMethod(this, [this] { QDialog::reject(); }, Qt::QueuedConnection);
        return;
    }
    // Forgets the tab shown for an earlier council: below zero, TabControl1Changing stores
    // nothing. TabControl1Change then records the tab of this one.
    ongletAffiche_ = -1;
    syntheseAEnregistrer_ = false;
    TabControl1Change();
    // Cleared only after the first tab has been filled. A missing date replaced by today's, or any
    // other effect of the filling, thus does not count as a change and raises no question at
    // closing.
    VurorerModifie = false;
    bEnregistrer->setEnabled(EnregistrementVurorerPermis(NiveauAcces, Options.SaisieSynthesesNiveau1));
} catch (const ErreurFichierBase& erreur) {
    // Without its own council file the council is neither shown nor saved:
    // the path of the council shown before must not take its place.
    CheminVurorer.clear();
    SignalerErreur(kCommandeNonAboutie, erreur.Texte());
    QMetaObject::invokeMethod(this, [this] { QDialog::reject(); }, Qt::QueuedConnection);
}

void TDlgVurorer::FormActivate()
{
    // button() gives null for a number that is no button's id, in which case the checked button
    // stays as it is.
    if (QAbstractButton* bouton = grGraphiques->button(TypeGraphiqueBilan))
        bouton->setChecked(true);
}

void TDlgVurorer::AppuyerBoutonGraphique()
{
    // click() goes through the button's own handler, unlike setChecked. The handler writes back
    // the number that found the button, so the choice itself does not change.
    if (QAbstractButton* bouton = grGraphiques->button(TypeGraphiqueBilan))
        bouton->click();
}

// ---- Tabs, date and delegates ------------------------------------------------------

void TDlgVurorer::TabControl1Changing()
{
    // Before a first tab has been shown the index is -1, and a tab beyond the council's columns
    // has no place in the array. In both cases the fields are not stored.
    if (ongletAffiche_ < 0 || ongletAffiche_ >= TDonneesVurorer::NombreColonnes)
        return;
    // Uses ongletAffiche_ and not Colonne(), because the tab bar has already moved. Going from tab
    // 0 to tab 2, Colonne() gives 2 while the date on screen still belongs to column 0.
    Vurorer.DonneesVurorer[TDonneesVurorer::LigneDate][std::size_t(ongletAffiche_)]
        = dtpDate->date().toString(kFormatDateVurorer);
    // The delegates are the same for the whole council, so the four names go into the column of
    // each period; that is why TabControl1Change can read them from column 0 whatever the tab. The
    // loop relies on the four rows following one another in the order of this array: d = 2 must
    // land on LigneEleve1.
    const std::array<QString, 4> delegues{edParent1->text(), edParent2->text(), edEleve1->text(), edEleve2->text()};
    for (int p = 0; p < Vurorer.NombrePeriodesVurorer; ++p)
        for (int d = 0; d < 4; ++d)
            Vurorer.DonneesVurorer[std::size_t(TDonneesVurorer::LigneParent1 + d)][std::size_t(p)]
                = delegues[std::size_t(d)];
}

void TDlgVurorer::TabControl1Change()
{
    if (!TableauOuvert)
        return;
    TGrilleTableau& T = *TableauOuvert;
    const int onglet = Colonne();
    // Recorded before the fields are filled, so that the next change of tab stores them into this
    // column.
    ongletAffiche_ = onglet;
    const int periode = PeriodeOngletVurorer(T, onglet);
    if (fmTableau) {
        {
            // Moving the tab would otherwise emit the table window's own signal. Its handler is
            // called by hand just after instead, which runs it once whether or not the index
            // actually moved.
            const QSignalBlocker bloqueur(fmTableau->TabSet1);
            fmTableau->TabSet1->setCurrentIndex(periode);
        }
        fmTableau->TabSet1Click();
    }
    // Needed even without a table window: the council's views and the printing work on the
    // synthesis's current period.
    T.SetPeriodeCourante(periode);

    {
        // Given back on every way out: a slot that throws on a field shown
        // would leave the window deaf to every later change of the user's.
        const QScopedValueRollback remplissage(remplissage_, true);
        if (onglet < TDonneesVurorer::NombreColonnes) {
            // Taken by reference, so a date that is empty or cannot be read is replaced by today's
            // in the council itself and not only on screen. This does not mark the council as
            // changed. A tab without a column leaves the date field untouched.
            QString& date = Vurorer.DonneesVurorer[TDonneesVurorer::LigneDate][std::size_t(onglet)];
            QDate jour = QDate::fromString(date, kFormatDateVurorer);
            if (!jour.isValid()) {
                jour = Aujourdhui();
                date = jour.toString(kFormatDateVurorer);
            }
            dtpDate->setDate(jour);
        }
        AfficherDepuisDebut(edParent1, Vurorer.DonneesVurorer[TDonneesVurorer::LigneParent1][0]);
        AfficherDepuisDebut(edParent2, Vurorer.DonneesVurorer[TDonneesVurorer::LigneParent2][0]);
        AfficherDepuisDebut(edEleve1, Vurorer.DonneesVurorer[TDonneesVurorer::LigneEleve1][0]);
        AfficherDepuisDebut(edEleve2, Vurorer.DonneesVurorer[TDonneesVurorer::LigneEleve2][0]);
    }

    // The year tab comes just after the normal periods, so its index equals their number and the
    // three conclusion views are disabled there.
    const bool periodeNormale = onglet < T.GetNombrePeriodesNormales();
    for (QPushButton* b : {bAvis, bExamen, btnavisSynth})
        b->setEnabled(periodeNormale);
}

void TDlgVurorer::dtpDateChange()
{
    VurorerModifie = true;
    // The date goes into the council at once, under the tab bar's index: this runs on an edit by
    // the user, when the tab on screen is the current one. The delegates, by contrast, wait for a
    // change of tab or a save.
    const int onglet = Colonne();
    if (onglet < TDonneesVurorer::NombreColonnes)
        Vurorer.DonneesVurorer[TDonneesVurorer::LigneDate][std::size_t(onglet)]
            = dtpDate->date().toString(kFormatDateVurorer);
}

void TDlgVurorer::edParent1Change()
{
    // Only the flag is raised. The text stays in the field until TabControl1Changing copies it
    // into the council or Enregistrer hands it over, so the field is the place to read the latest
    // name from.
    VurorerModifie = true;
}

void TDlgVurorer::edParent2Change()
{
    VurorerModifie = true;
}

void TDlgVurorer::edEleve1Change()
{
    VurorerModifie = true;
}

void TDlgVurorer::edEleve2Change()
{
    VurorerModifie = true;
}

// ---- Views -------------------------------------------------------------------------

void TDlgVurorer::bProfesseursClick()
{
    if (!TableauOuvert)
        return;
    // The count is taken on the synthesis's current period, which TabControl1Change keeps on that
    // of the tab. With no column there would be no subject to show, so a warning replaces the
    // view.
    if (TableauOuvert->GetNombreColonnes(TableauOuvert->GetPeriodeCourante(), true) <= 0) {
        AfficherMessage(TypeMessage::Avertissement, kAucuneMatiere, BoutonsMessage::Ok, this);
        return;
    }
    // Created at the first opening and then kept as a child of this window. The other views opened
    // from here follow the same pattern.
    if (!DlgProfesseurs)
        DlgProfesseurs = new TDlgProfesseurs(this);
    DlgProfesseurs->exec();
}

void TDlgVurorer::bRVSClick()
{
    if (!DlgVieScolaire)
        DlgVieScolaire = new TDlgVieScolaire(this);
    DlgVieScolaire->exec();
}

void TDlgVurorer::AfficherBilanAvis(int Type)
{
    // Set before the window is created and run, since exec returns only once it is closed. The
    // callers pass 0 for the synthesis opinions, 1 for the examination and 2 for orientation.
    TypeBilanAvis = Type;
    if (!DLgVurorerAvis)
        DLgVurorerAvis = new TDLgVurorerAvis(this);
    DLgVurorerAvis->exec();
}

void TDlgVurorer::AfficherRemarques(bool Parents)
{
    if (!DlgParents)
        DlgParents = new TDlgParents(this);
    // One window serves both the parents' and the students' remarks, so its title and
    // ModeRemarquesParents are set again at each opening, before exec.
    DlgParents->setWindowTitle(Parents ? QStringLiteral("Remarques des parents")
                                       : QStringLiteral("Remarques des élèves"));
    ModeRemarquesParents = Parents;
    DlgParents->exec();
}

void TDlgVurorer::bParentsClick()
{
    AfficherRemarques(true);
}

void TDlgVurorer::bElevesClick()
{
    AfficherRemarques(false);
}

void TDlgVurorer::btnavisSynthClick()
{
    AfficherBilanAvis(0);
}

void TDlgVurorer::bExamenClick()
{
    AfficherBilanAvis(1);
}

void TDlgVurorer::bAvisClick()
{
    AfficherBilanAvis(2);
}

// ---- Students ----------------------------------------------------------------------

void TDlgVurorer::AllerEleve(int Ligne, uint8_t Ordre, bool Modal)
{
    // A row outside the grid leaves the selection alone, yet the assessment still opens. With 30
    // rows, 29 is accepted while 30 and -1 are passed over. The grid's click handler is called by
    // hand so that the rest of the table window follows the new row.
    if (fmTableau && Ligne >= 0 && Ligne < fmTableau->grNoms->RowCount()) {
        fmTableau->grNoms->SetRow(Ligne);
        fmTableau->grNomsClick();
    }
    // Set before the assessment is shown: 0 for alphabetical order or a choice in the list, 1 for
    // descending averages, 2 for ascending.
    OrdreParcours = Ordre;
    AppuyerBoutonGraphique();
    if (!DlgBilanIndividuel)
        DlgBilanIndividuel = new TDlgBilanIndividuel(this);
    // Already shown beside the council, it shows the student now selected
    // and comes to the front, as a showing does: the council, whose list or
    // button was just clicked, would otherwise keep it hidden.
    if (DlgBilanIndividuel->isVisible()) {
        DlgBilanIndividuel->SuivreConseil();
        DlgBilanIndividuel->raise();
        DlgBilanIndividuel->activateWindow();
    } else if (Modal)
        DlgBilanIndividuel->exec();
    else
        DlgBilanIndividuel->show();
}

void TDlgVurorer::bAlphaClick()
{
    // Must come before the sort: the sort moves the rows, and what was typed belongs to the
    // student selected until then.
    EnregistrerBilanAffiche();
    ServicesFenetres().ExecuterCommande(QStringLiteral("mnTriAlphaGnral"));
    AllerEleve(0, 0);
}

void TDlgVurorer::bDedroissantClick()
{
    EnregistrerBilanAffiche();
    ServicesFenetres().ExecuterCommande(QStringLiteral("mnTriMoy"));
    AllerEleve(0, 1);
}

void TDlgVurorer::bCroissantClick()
{
    EnregistrerBilanAffiche();
    ServicesFenetres().ExecuterCommande(QStringLiteral("mnTriMoy"));
    // Runs the same sort as the descending button; only the starting point and the order number
    // differ. With 28 student rows the walk starts at row 27. With none the result is -1, which
    // AllerEleve takes as no change of selection.
    AllerEleve(TableauOuvert ? TableauOuvert->GetNombreLignesEleves() - 1 : 0, 2);
}

void TDlgVurorer::ListBox1Click()
{
    QListWidgetItem* element = ListBox1->currentItem();
    if (!element || !TableauOuvert)
        return;
    EnregistrerBilanAffiche();
    // A sort since the list was filled moved the rows: the id finds them.
    int ligne = TableauOuvert->ChercherLigneEleve(element->data(kRoleId).toInt());
    // An id no longer in the synthesis falls back on the row recorded when the list was filled.
    // The assessment is then opened without waiting, so the list stays available for the next
    // choice.
    if (ligne < 0)
        ligne = element->data(kRoleLigne).toInt();
    AllerEleve(ligne, 0, false);
}

bool TDlgVurorer::eventFilter(QObject* Objet, QEvent* Evenement)
{
    if (Objet == ListBox1 && Evenement->type() == QEvent::KeyPress) {
        const auto* touche = static_cast<QKeyEvent*>(Evenement);
        const int cle = touche->key();
        // The keypad's Enter carries KeypadModifier, so that one is masked out before the test.
        // Any other modifier, as in Shift+Return, sends the key on to the usual handling.
        if ((touche->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
            && (cle == Qt::Key_Return || cle == Qt::Key_Enter || cle == Qt::Key_Space)) {
            // Taken here: the list would hand Return on to the window's
            // default button.
            if (ListBox1->currentItem())
                ListBox1Click();
            return true;
        }
    }
    return QDialog::eventFilter(Objet, Evenement);
}

void TDlgVurorer::bRadarClick()
{
    TypeGraphiqueBilan = 3;
}

void TDlgVurorer::bProfilMatieresClick()
{
    TypeGraphiqueBilan = 2;
}

void TDlgVurorer::bProfilEleveClasseClick()
{
    TypeGraphiqueBilan = 5;
}

void TDlgVurorer::bHistogrammeClick()
{
    TypeGraphiqueBilan = 1;
}

void TDlgVurorer::bEvolutionClick()
{
    TypeGraphiqueBilan = 4;
}

// ---- Saving, printing and closing --------------------------------------------------

void TDlgVurorer::Enregistrer()
{
    // A synthesis whose folder or name matched nothing has no council file
    // of its own to write.
    if (!EstCheminTableauConnu(CheminVurorer))
        throw ErreurFichierBase(kFichierIntrouvable);
    TDonneesVurorer::Saisie saisie;
    // Read from the fields because a name typed on the current tab has not yet reached the council
    // data, which receives it only when the tab is left.
    saisie.Delegues = {edParent1->text(), edParent2->text(), edEleve1->text(), edEleve2->text()};
    // Lets the council's save show an appreciation in the table window, in the grid column whose
    // index is NombreMaxColonnes. The column exists only if the grid has more columns than that
    // number; otherwise, or for a row past the end, the call does nothing.
    saisie.GrilleAppreciations = [](int Eleve, const QString& Appreciation) {
        if (fmTableau && Options.NombreMaxColonnes < fmTableau->grNotes->ColCount()
            && Eleve < fmTableau->grNotes->RowCount())
            fmTableau->grNotes->SetCells(Options.NombreMaxColonnes, Eleve, Appreciation);
    };
    Vurorer.EnregistrerFichierVurorer(CheminVurorer, true, saisie, TableauOuvert.get());
    // Reached only when the write did not throw, so after a failure the council still counts as
    // changed and closing asks again.
    VurorerModifie = false;
    // The assessment's observation, behaviour and road-safety mark are on
    // disk only in the synthesis: it is saved too, as the assessment's own
    // save does. A refusal is said by the table's save and leaves the
    // synthesis changed, to be saved by the next save.
    if (syntheseAEnregistrer_ && fmTableau && fmTableau->EnregistrerTableau(false))
        syntheseAEnregistrer_ = false;
}

void TDlgVurorer::RangerBilan()
{
    // The flag is only ever raised here. A later call that finds nothing new returns false and
    // must not erase an earlier change still waiting to be saved; Enregistrer lowers it after a
    // successful save of the synthesis.
    if (RangerBilanAffiche())
        syntheseAEnregistrer_ = true;
}

void TDlgVurorer::bEnregistrerClick()
{
    // A disabled button emits no click, but this handler is public and can be called directly; the
    // test keeps the access rule in force for such a call.
    if (!bEnregistrer->isEnabled())
        return;
    // Comes before the write so that the file includes what is typed in the assessment and the
    // synthesis flag is up to date when Enregistrer tests it.
    RangerBilan();
    try {
        Enregistrer();
    } catch (const ErreurFichierBase& erreur) {
        SignalerErreur(QStringLiteral("Erreur à l'enregistrement du fichier du vurorer de classe (")
                           + QFileInfo(CheminVurorer).fileName() + QStringLiteral(")  : "),
                       erreur.Texte());
    }
}

void TDlgVurorer::bImprimerClick()
{
    if (!TableauOuvert)
        return;
    RangerBilan();
    TGrilleTableau& T = *TableauOuvert;
    // Taken from the fields and not from the council data, so names typed since the last change of
    // tab are printed as seen on screen.
    EnteteFeuilleConseil entete;
    entete.DateConseil = dtpDate->date().toString(kFormatDateVurorer);
    entete.ProfesseurPrincipal = edPP->text();
    entete.Responsable = edResp->text();
    entete.Parent1 = edParent1->text();
    entete.Parent2 = edParent2->text();
    entete.Eleve1 = edEleve1->text();
    entete.Eleve2 = edEleve2->text();
    QStringList noms;
    // Entry i must remain the name of row i. A row the grid does not have therefore gets an empty
    // string instead of being skipped, which would shift the names after it.
    for (int i = 0; i < T.GetNombreLignesEleves(); ++i)
        noms << (fmTableau && i < fmTableau->grNoms->RowCount()
                     ? fmTableau->grNoms->Cells(1, i) + QLatin1Char(' ') + fmTableau->grNoms->Cells(0, i)
                     : QString());
    // Reset before the job so that an earlier cancellation does not stop it, and again at the end
    // so that this one does not reach the next.
    ImpressionAnnulee = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The callbacks capture this method's locals by reference, so they may be called only before
    // it returns. The inner one opens the notice on the first call and afterwards only keeps it
    // responding.
    ImprimerSurChoix(QStringLiteral("Compte rendu du conseil de classe de ") + T.NomTableau, this,
                     [&](TTravailImpression& Travail) {
        return ImprimerFeuilleConseil(Travail, T, Vurorer, Colonne(), entete, noms, [&](bool Premiere) {
            if (Premiere)
                MontrerNoticeImpression(this, QStringLiteral("Compte-rendu du conseil de classe"), T.NomTableau);
            else
                TraiterNoticeImpression();
        });
    });
    FermerNoticeImpression();
    // Qt stacks override cursors: each setOverrideCursor needs its own restore, or the wait cursor
    // would stay on after the printing.
    QApplication::restoreOverrideCursor();
    ImpressionAnnulee = false;
}

void TDlgVurorer::btQuitterClick()
{
    close();
}

bool TDlgVurorer::FormCloseQuery()
{
    // What the assessment beside holds is decided by the question below,
    // with the rest of the council.
    RangerBilan();
    // Comes after RangerBilan, which may itself have marked the council as changed. Where the
    // access level does not let changes be kept, the flag is dropped and the window closes without
    // a question.
    if (!ModificationsVurorerGardees(NiveauAcces, Options.SaisieSynthesesNiveau1))
        VurorerModifie = false;
    if (!VurorerModifie)
        return true;
    switch (AfficherMessage(TypeMessage::Confirmation, kQuestionFermetureVurorer, BoutonsMessage::OuiNonAnnuler,
                            this)) {
    case ReponseMessage::Oui:
        try {
            Enregistrer();
        } catch (const ErreurFichierBase& erreur) {
            // The council stays open: closing would lose what the failed
            // save did not write.
            SignalerErreur(QStringLiteral("Erreur à l'enregistrement du fichier du vurorer de classe (")
                               + QFileInfo(CheminVurorer).fileName() + QStringLiteral(")  : "),
                           erreur.Texte());
            return false;
        }
        return true;
    case ReponseMessage::Non:
        // Nothing is written. The edited council stays in memory until the next FormShow reads or
        // creates one.
        return true;
    // Cancel, and any answer other than yes or no, keeps the window open.
    default:
        return false;
    }
}

void TDlgVurorer::reject()
{
    // Escape calls reject directly, and QDialog's close event calls it too, so the Fermer button
    // and the title bar's close box pass through this same question. Returning before
    // QDialog::reject leaves the window visible, and Qt then ignores the close.
    if (!FormCloseQuery())
        return;
    QDialog::reject();
    // The assessment works on this council: it does not outlive it.
    if (BilanAffiche())
        DlgBilanIndividuel->close();
}

} // namespace qv
