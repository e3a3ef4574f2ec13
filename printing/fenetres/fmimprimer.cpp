/*
 * Runs the print dialog: six pages of choices, filled from the folders, classes, students and
 * Options, and turned by Demande into a request for whoever handles LancerImpression. FormShow
 * fills everything at each showing, user changes go through the handlers set in Connecter, and
 * ActualiserControles then shows or enables the controls of the current page by the rules of
 * choiximpression. The flag enRemplissage_ is raised while code changes the controls, so that
 * signals meant for the user's changes do not refresh a half-filled dialog. Closing by any way
 * runs FormClose, which stores the settings once per showing.
 */
#include "printing/fenetres/fmimprimer.h"

#include "base/fenetres/outilsfenetres.h"
#include "base/fichieroptions.h"
#include "base/fichiersoutils.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/modele.h"
#include "base/nomsdossiers.h"
#include "base/parametresgeneraux.h"
#include "base/reglesbase.h"
#include "base/servicesfenetres.h"
#include "platform/boitemessage.h"
#include "platform/fenetres/taillefenetre.h"
#include "printing/choiximpression.h"
#include "printing/fenetres/fmformateleves.h"
#include "tables/fenetres/fmtableau.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

// Null while no dialog exists, and null again by itself once it is destroyed.
QPointer<TfmImprimer> fmImprimer;

namespace {

constexpr int kAideImprimer = 286;

// One chart button: its object name, the caption used for both tooltip and label, and the icon's
// file name without its extension.
struct BoutonGraphique
{
    const char* nom;
    const char* libelle;
    const char* glyphe;
};

// The place in this table gives the chart type: entry i is type i + 1, so "bRadar" at 2 is type 3.
// The handler table in Connecter follows the same order, and the two must change together.
const BoutonGraphique kBoutonsGraphiques[8] = {
    {"bHistogramme", "Profil élève", "greleve"},
    {"bProfilMatieres", "Profil détaillé", "grdetail"},
    {"bRadar", "Diagramme en étoile", "gretoile"},
    {"bEvolu", "Evolution de l'année", "grevolu"},
    {"bProfilEleveClasse", "Profil élève/classe ", "grelevclass"},
    {"bRepLivrets", "Répartition pour les livrets", "grlivret"},
    {"bRepNiveaux", "Répartition par niveaux", "grgauss"},
    {"bRepMoy", "Répartition dét des moy", "grhisto"},
};

// The bands of the owner-drawn lists come from the dialog's handlers.
class DelegueImprimer : public DelegueBandes
{
public:
    using Dessin = std::function<void(QPainter&, int, const QRect&, QStyle::State)>;
    DelegueImprimer(QListWidget* Liste, Dessin Dessiner) : DelegueBandes(Liste, 0), dessiner_(std::move(Dessiner)) {}
    // The row is painted wholly by the handler given; nothing is drawn by the base class.
    void paint(QPainter* Peintre, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        dessiner_(*Peintre, Index.row(), Option.rect, Option.state);
    }

private:
    Dessin dessiner_;
};

// Hands the widget back with its own type, so that making, naming and storing it fit in one
// expression.
template <class W>
W* NommeImpr(W* Widget, const char* Nom)
{
    Widget->setObjectName(QString::fromLatin1(Nom));
    return Widget;
}

// Usually made without a parent: the frame or page whose layout receives the button becomes its
// parent, and with it the set of buttons it excludes.
QRadioButton* RadioImpr(const QString& Texte, const char* Nom, QWidget* Parent = nullptr)
{
    return NommeImpr(new QRadioButton(Texte, Parent), Nom);
}

// The numeric fields are moved by their arrows only.
QSpinBox* CompteurImpr(int Min, int Max, const char* Nom)
{
    auto* s = NommeImpr(new QSpinBox, Nom);
    // The spin box also clamps values set by code: 70 in a field of 5 to 60 becomes 60.
    s->setRange(Min, Max);
    // The inner editor is looked up as a child because QSpinBox does not offer it publicly.
    // Read-only stops typing there, while setValue still works.
    s->findChild<QLineEdit*>()->setReadOnly(true);
    return s;
}

// Multiple gives a list where each click ticks or unticks a row without touching the others.
QListWidget* ListeImpr(const char* Nom, bool Multiple = false)
{
    auto* l = NommeImpr(new QListWidget, Nom);
    if (Multiple)
        l->setSelectionMode(QAbstractItemView::MultiSelection);
    return l;
}

// Clearing and filling both move the current index and so emit signals; the callers raise
// enRemplissage_ first. An empty combo that receives items makes the first one current.
void RemplirImpr(QComboBox* Combo, const QStringList& Textes)
{
    Combo->clear();
    Combo->addItems(Textes);
}

// Unlike the combo's version, this leaves no row current: the caller chooses one.
void RemplirImpr(QListWidget* Liste, const QStringList& Textes)
{
    Liste->clear();
    Liste->addItems(Textes);
    ElargirListe(Liste);
}

// Selects Texte when the list has it, else the current item, else the first.
void ChoisirImpr(QComboBox* Combo, const QString& Texte)
{
    const int i = Combo->findText(Texte);
    if (i >= 0)
        Combo->setCurrentIndex(i);
    else if (Combo->currentIndex() < 0 && Combo->count() > 0)
        Combo->setCurrentIndex(0);
}

// Follows the same rule as the combo's version, with the current item in place of the index. An
// empty list is left as it is.
void ChoisirImpr(QListWidget* Liste, const QString& Texte)
{
    const auto trouves = Liste->findItems(Texte, Qt::MatchExactly);
    if (!trouves.isEmpty())
        Liste->setCurrentItem(trouves.first());
    else if (!Liste->currentItem() && Liste->count() > 0)
        Liste->setCurrentRow(0);
}

// Empty text when no row is current. Current is not the same as selected, which matters for the
// lists with several ticks.
QString CourantImpr(const QListWidget* Liste)
{
    return Liste->currentItem() ? Liste->currentItem()->text() : QString();
}

// Keeps the colour itself as a property beside the style sheet, so that CouleurDe can read back
// exactly what was set.
void PeindrePanneau(QPushButton* Panneau, TColor C)
{
    Panneau->setProperty("couleur", C);
    Panneau->setStyleSheet(QStringLiteral("background-color: %1;").arg(VersQColor(C).name()));
}

// A panel that has not been painted yet has no such property and gives 0.
TColor CouleurDe(const QPushButton* Panneau)
{
    return Panneau->property("couleur").toInt();
}

// Setting the layout makes the group the parent of the widgets laid out in it, so radio buttons
// placed in one frame exclude each other.
QGroupBox* GroupeImpr(const QString& Titre, const char* Nom, QLayout* Contenu)
{
    auto* g = NommeImpr(new QGroupBox(Titre), Nom);
    g->setLayout(Contenu);
    return g;
}

// Puts the widgets side by side at the left, the stretch taking the rest. They become children of
// the new row, so radio buttons in one row form a set of their own.
QWidget* LigneImpr(std::initializer_list<QWidget*> Widgets)
{
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget* e : Widgets)
        l->addWidget(e);
    l->addStretch();
    return w;
}

// The third choice is what remains: when neither of the two buttons is checked, the answer is all
// the classes.
ElementsImpression ElementsImpr(const QRadioButton* Une, const QRadioButton* Selection)
{
    return Une->isChecked() ? ElementsImpression::UneClasse
        : Selection->isChecked() ? ElementsImpression::SelectionClasses
                                 : ElementsImpression::ToutesClasses;
}

// Vierge may be null, since the charts page has no blank document. With no button checked, the
// answer is all the students.
ChoixEleves ElevesImpr(const QRadioButton* Vierge, const QRadioButton* Un, const QRadioButton* APartir)
{
    return Vierge && Vierge->isChecked() ? ChoixEleves::Vierge
        : Un->isChecked()                ? ChoixEleves::UnEleve
        : APartir->isChecked()           ? ChoixEleves::APartirDe
                                         : ChoixEleves::Tous;
}

} // namespace

// Builds the six pages, then the row of buttons, then what spans the pages. The pages fill the
// control pointers, so they must come before the delegates, the second names and Connecter, which
// all use them.
TfmImprimer::TfmImprimer(QWidget* AOwner) : QDialog(AOwner)
{
    setObjectName(QStringLiteral("fmImprimer"));
    setWindowTitle(QStringLiteral("Imprimer"));
    auto* fond = new QVBoxLayout(this);
    fond->setContentsMargins(4, 4, 4, 4);
    PageControl1 = NommeImpr(new QTabWidget, "PageControl1");
    // The order of the tabs must match the values of OngletImpression: the tab index is cast to
    // that type in Demande, PageControl1Change and ActualiserControles.
    PageControl1->addTab(CreerBulletins(), QStringLiteral("Bulletins"));
    PageControl1->addTab(CreerReleves(), QStringLiteral("Relevés de notes"));
    PageControl1->addTab(CreerTableaux(), QStringLiteral("Tableaux"));
    PageControl1->addTab(CreerListes(), QStringLiteral("Listes d'élèves"));
    PageControl1->addTab(CreerGraphiques(), QStringLiteral("Graphiques"));
    PageControl1->addTab(CreerParametres(), QStringLiteral("Paramètres"));
    fond->addWidget(PageControl1);

    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    btnApercu = NommeImpr(new QPushButton(QStringLiteral("A&perçu...")), "btnApercu");
    btnImprimer = NommeImpr(new QPushButton(QStringLiteral("&Imprimer")), "btnImprimer");
    btnConfigurer = NommeImpr(new QPushButton(QStringLiteral("&Configurer...")), "btnConfigurer");
    btnFermer = NommeImpr(new QPushButton(QStringLiteral("&Fermer")), "btnFermer");
    btnApercu->setIcon(QIcon(QStringLiteral(":/images/apercu.svg")));
    btnImprimer->setIcon(QIcon(QStringLiteral(":/images/imprimante.svg")));
    wbxAide = NommeImpr(new QPushButton(QStringLiteral("?")), "wbxAide");
    wbxAide->setFixedWidth(24);
    for (QPushButton* b : {btnApercu, btnImprimer, btnConfigurer, btnFermer, wbxAide}) {
        // In a dialog Qt makes push buttons auto-default, and Enter in a field would then press
        // one, perhaps starting a print.
        b->setAutoDefault(false);
        boutons->addWidget(b);
    }
    fond->addLayout(boutons);
    OuvrirFormat = [this] { AfficherFormatEleves(this); };
    using Dessin = void (TfmImprimer::*)(QPainter&, int, const QRect&, QStyle::State);
    const std::pair<QListWidget*, Dessin> dessines[] = {
        {lbClassesBulletins, &TfmImprimer::lbClassesBulletinsDrawItem},
        {lbClassesReleves, &TfmImprimer::lbClassesRelevesDrawItem},
        {lbDossiersBulletins, &TfmImprimer::lbDossiersBulletinsDrawItem},
        {lbDossiersReleves, &TfmImprimer::lbDossiersRelevesDrawItem},
        {lbClasses, &TfmImprimer::lbClassesDrawItem},
        {lbRegroupements, &TfmImprimer::lbRegroupementsDrawItem},
    };
    // Gives each of the six lists a delegate that calls its own draw handler. The handler's
    // pointer is copied into the lambda, since the loop variable is gone by the time a row is
    // painted.
    for (const auto& [liste, dessin] : dessines) {
        bandes_.push_back(new DelegueImprimer(liste, [this, dessin](QPainter& P, int I, const QRect& R,
                                                                    QStyle::State E) { (this->*dessin)(P, I, R, E); }));
        liste->setItemDelegate(bandes_.back());
    }
    // A hidden list of student ids, row for row beside the student combos: the id on row 4 belongs
    // to entry 4. It is filled by RemplirChoixEleves.
    ltabel = ListeImpr("ltabel");
    ltabel->setParent(this);
    ltabel->hide();

    // These are second names for the same spin boxes, not more widgets: updNbCopiesB and
    // edNbCopiesB point to one object, so a value set through one is read through the other.
    updNbCopiesB = edNbCopiesB;
    updBull = cbPeriodeBull;
    updNbLigPageBilanCC = edNbLigPageBilanCC;
    updRel = cbPeriodeRel;
    updNbCopiesR = edNbCopiesR;
    updTab = cbPeriodeTab;
    updNbLigPageTab = edNbLigPageTab;
    udNbLigPage = cbNbLigPage;
    udgraphper = edgraphper;
    udYAdr = cedyAdr;
    updTailleAppr = edTailleApprMax;
    // The classes and students are filled in again for each class or folder
    // chosen, often while their combo is hidden: each follows what it holds,
    // so its longest name shows whole.
    for (QComboBox* combo : findChildren<QComboBox*>()) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // Never narrower than that: Qt keeps its least width from when it
        // was empty.
        combo->setSizePolicy(QSizePolicy::Minimum, combo->sizePolicy().verticalPolicy());
    }
    GrouperBoutonsRadio(this);
    // Connecting comes last on purpose: the defaults checked while the pages were built have run
    // no handler, and every control a handler may touch now exists.
    Connecter();
    TaillerFenetre(this, QSize(607, 410));
}

// Makes the report page. Its widgets start without a parent and get one from the layouts, and the
// tab widget then takes the page. The default choices, a plain report, one class and all the
// students, are set before anything listens.
QWidget* TfmImprimer::CreerBulletins()
{
    auto* page = new QWidget;
    auto* grille = new QGridLayout(page);

    rbBulletin = RadioImpr(QStringLiteral("Bulletin "), "rbBulletin");
    rbBilanCC = RadioImpr(QStringLiteral("Bilan Vurorer de classe"), "rbBilanCC");
    rbBrevet = RadioImpr(QStringLiteral("Fiche scolaire du brevet"), "rbBrevet");
    rbBulletin->setChecked(true);
    auto* type = new QVBoxLayout;
    for (QRadioButton* r : {rbBulletin, rbBilanCC, rbBrevet})
        type->addWidget(r);
    grille->addWidget(GroupeImpr(QStringLiteral(" Type de document "), "gbTypeDocument", type), 0, 0);

    edNbCopiesB = CompteurImpr(1, 50, "edNbCopiesB");
    cbPeriodeBull = CompteurImpr(1, 24, "cbPeriodeBull");
    auto* nombres = new QGridLayout;
    nombres->addWidget(new QLabel(QStringLiteral("Nbre de copies")), 0, 0);
    nombres->addWidget(edNbCopiesB, 0, 1);
    nombres->addWidget(new QLabel(QStringLiteral("Période à imprimer")), 1, 0);
    nombres->addWidget(cbPeriodeBull, 1, 1);
    auto* cadreNombres = new QWidget;
    cadreNombres->setLayout(nombres);
    grille->addWidget(cadreNombres, 1, 0);

    rbNotesMoyennes = RadioImpr(QStringLiteral("Notes et moyennes"), "rbNotesMoyennes");
    rbAppreciations = RadioImpr(QStringLiteral("Appréciations"), "rbAppreciations");
    rbNotesMoyennes->setChecked(true);
    cbSmBilanCC = NommeImpr(new QCheckBox(QStringLiteral("Avec les sous-matières")), "cbSmBilanCC");
    edNbLigPageBilanCC = CompteurImpr(5, 60, "edNbLigPageBilanCC");
    auto* contenu = new QVBoxLayout;
    contenu->addWidget(rbNotesMoyennes);
    contenu->addWidget(rbAppreciations);
    contenu->addWidget(cbSmBilanCC);
    contenu->addWidget(LigneImpr({new QLabel(QStringLiteral("Nbre de lignes par page")), edNbLigPageBilanCC}));
    gbContenu = GroupeImpr(QStringLiteral(" Contenu "), "gbContenu", contenu);
    grille->addWidget(gbContenu, 2, 0);
    rbPortraitB = RadioImpr(QStringLiteral("Portrait"), "rbPortraitB");
    rbPaysageB = RadioImpr(QStringLiteral("Paysage"), "rbPaysageB");
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(rbPortraitB);
    orientation->addWidget(rbPaysageB);
    gbOrientationB = GroupeImpr(QStringLiteral(" Orientation "), "gbOrientationB", orientation);
    grille->addWidget(gbOrientationB, 3, 0);

    lbDossiersBulletins = ListeImpr("lbDossiersBulletins");
    rb1Classe = RadioImpr(QStringLiteral("Une classe"), "rb1Classe");
    rbSelClasses = RadioImpr(QStringLiteral("Une sélection de classes"), "rbSelClasses");
    rbToutesLesClasses = RadioImpr(QStringLiteral("Toutes les classes"), "rbToutesLesClasses");
    rb1Classe->setChecked(true);
    ComboBoxBulletinUneClasse = NommeImpr(new QComboBox, "ComboBoxBulletinUneClasse");
    lbClassesBulletins = ListeImpr("lbClassesBulletins", true);
    lbClassesBulletins->setFlow(QListView::TopToBottom);
    // The class names run down and then on into further columns, so that many short names fit in
    // little height.
    lbClassesBulletins->setWrapping(true);
    rbBullVierge = RadioImpr(QStringLiteral("Bulletin vierge"), "rbBullVierge");
    rb1Eleve = RadioImpr(QStringLiteral("Un élève"), "rb1Eleve");
    rbAPartirde = RadioImpr(QStringLiteral("À partir d'un élève"), "rbAPartirde");
    rbTousLesEleves = RadioImpr(QStringLiteral("Tous les élèves"), "rbTousLesEleves");
    rbTousLesEleves->setChecked(true);
    cb1EleveBulletin = NommeImpr(new QComboBox, "cb1EleveBulletin");
    cbAPartirDeBulletin = NommeImpr(new QComboBox, "cbAPartirDeBulletin");
    auto* eleves = new QGridLayout;
    eleves->addWidget(rbBullVierge, 0, 0);
    eleves->addWidget(rb1Eleve, 1, 0);
    eleves->addWidget(cb1EleveBulletin, 1, 1);
    eleves->addWidget(rbAPartirde, 2, 0);
    eleves->addWidget(cbAPartirDeBulletin, 2, 1);
    eleves->addWidget(rbTousLesEleves, 3, 0);
    // The student choices need a parent other than that of the class choices. In one frame,
    // choosing "Un élève" would uncheck "Une classe".
    gbElevesB = NommeImpr(new QGroupBox, "gbElevesB");
    gbElevesB->setFlat(true);
    gbElevesB->setLayout(eleves);
    auto* elements = new QGridLayout;
    elements->addWidget(rb1Classe, 0, 0);
    elements->addWidget(ComboBoxBulletinUneClasse, 0, 1);
    elements->addWidget(rbSelClasses, 1, 0);
    elements->addWidget(rbToutesLesClasses, 2, 0);
    elements->addWidget(lbClassesBulletins, 3, 0, 1, 2);
    elements->addWidget(gbElevesB, 4, 0, 1, 2);
    grille->addWidget(lbDossiersBulletins, 0, 1, 2, 1);
    grille->addWidget(GroupeImpr(QStringLiteral(" Éléments à imprimer "), "gbElementsB", elements), 0, 2, 4, 1);
    grille->setColumnStretch(2, 1);

    return page;
}

// The twin of the report page, with the same class and student choices under other names.
// ActualiserBulletins drives both, so a control added to that common part is needed on the two
// pages.
QWidget* TfmImprimer::CreerReleves()
{
    auto* page = new QWidget;
    auto* grille = new QGridLayout(page);
    cbPeriodeRel = CompteurImpr(1, 24, "cbPeriodeRel");
    edNbCopiesR = CompteurImpr(1, 50, "edNbCopiesR");
    auto* nombres = new QGridLayout;
    nombres->addWidget(new QLabel(QStringLiteral("Période à imprimer")), 0, 0);
    nombres->addWidget(cbPeriodeRel, 0, 1);
    nombres->addWidget(new QLabel(QStringLiteral("Nbre de copies")), 1, 0);
    nombres->addWidget(edNbCopiesR, 1, 1);
    auto* cadre = new QWidget;
    cadre->setLayout(nombres);
    grille->addWidget(cadre, 0, 0);
    lbDossiersReleves = ListeImpr("lbDossiersReleves");
    grille->addWidget(lbDossiersReleves, 1, 0);

    rb1ClasseReleves = RadioImpr(QStringLiteral("Une classe"), "rb1ClasseReleves");
    rbSelClassesReleves = RadioImpr(QStringLiteral("Une sélection de classes"), "rbSelClassesReleves");
    rbToutesLesClassesReleves = RadioImpr(QStringLiteral("Toutes les classes"), "rbToutesLesClassesReleves");
    rb1ClasseReleves->setChecked(true);
    ComboBoxRelevesUneClasse = NommeImpr(new QComboBox, "ComboBoxRelevesUneClasse");
    lbClassesReleves = ListeImpr("lbClassesReleves", true);
    lbClassesReleves->setWrapping(true);
    rbRelVierge = RadioImpr(QStringLiteral("Relevé de notes vierge"), "rbRelVierge");
    rb1EleveReleve = RadioImpr(QStringLiteral("Un élève"), "rb1EleveReleve");
    rbAPartirDeReleves = RadioImpr(QStringLiteral("À partir d'un élève"), "rbAPartirDeReleves");
    rbTousLesElevesReleves = RadioImpr(QStringLiteral("Tous les élèves"), "rbTousLesElevesReleves");
    rbTousLesElevesReleves->setChecked(true);
    cb1EleveReleve = NommeImpr(new QComboBox, "cb1EleveReleve");
    cbApartirDeReleve = NommeImpr(new QComboBox, "cbApartirDeReleve");
    auto* eleves = new QGridLayout;
    eleves->addWidget(rbRelVierge, 0, 0);
    eleves->addWidget(rb1EleveReleve, 1, 0);
    eleves->addWidget(cb1EleveReleve, 1, 1);
    eleves->addWidget(rbAPartirDeReleves, 2, 0);
    eleves->addWidget(cbApartirDeReleve, 2, 1);
    eleves->addWidget(rbTousLesElevesReleves, 3, 0);
    gbElevesR = NommeImpr(new QGroupBox, "gbElevesR");
    gbElevesR->setFlat(true);
    gbElevesR->setLayout(eleves);
    auto* elements = new QGridLayout;
    elements->addWidget(rb1ClasseReleves, 0, 0);
    elements->addWidget(ComboBoxRelevesUneClasse, 0, 1);
    elements->addWidget(rbSelClassesReleves, 1, 0);
    elements->addWidget(rbToutesLesClassesReleves, 2, 0);
    elements->addWidget(lbClassesReleves, 3, 0, 1, 2);
    elements->addWidget(gbElevesR, 4, 0, 1, 2);
    grille->addWidget(GroupeImpr(QStringLiteral(" Éléments à imprimer "), "gbElementsR", elements), 0, 1, 2, 1);
    grille->setColumnStretch(1, 1);

    return page;
}

// Makes the tables page. The content choices and the orientation sit in two containers, which
// makes them two separate choices.
QWidget* TfmImprimer::CreerTableaux()
{
    auto* page = new QWidget;
    auto* grille = new QGridLayout(page);
    cbPeriodeTab = CompteurImpr(1, 24, "cbPeriodeTab");
    edNbLigPageTab = CompteurImpr(5, 60, "edNbLigPageTab");
    cbDossiersProf = NommeImpr(new QComboBox, "cbDossiersProf");
    cbTableauxProf = NommeImpr(new QComboBox, "cbTableauxProf");
    grille->addWidget(new QLabel(QStringLiteral("Période à imprimer")), 0, 0);
    grille->addWidget(cbPeriodeTab, 0, 1);
    grille->addWidget(new QLabel(QStringLiteral("Nbre de lignes par page")), 1, 0);
    grille->addWidget(edNbLigPageTab, 1, 1);
    grille->addWidget(new QLabel(QStringLiteral("Dossier à imprimer")), 2, 0);
    grille->addWidget(cbDossiersProf, 2, 1);
    grille->addWidget(new QLabel(QStringLiteral("Tableau à imprimer")), 3, 0);
    grille->addWidget(cbTableauxProf, 3, 1);
    rbToutLeTableau = RadioImpr(QStringLiteral("Tout le tableau"), "rbToutLeTableau");
    rbToutLeTableau->setChecked(true);
    cbTabSm = NommeImpr(new QCheckBox(QStringLiteral("Sous-matières")), "cbTabSm");
    cbRangDev = NommeImpr(new QCheckBox(QStringLiteral("Rang des devoirs")), "cbRangDev");
    rbCertainesColonnes = RadioImpr(QStringLiteral("Certaines colonnes"), "rbCertainesColonnes");
    rbAppreciationsSeules = RadioImpr(QStringLiteral("Les appréciations seules"), "rbAppreciationsSeules");
    auto* contenu = new QVBoxLayout;
    contenu->addWidget(rbToutLeTableau);
    // The two boxes sit under "Tout le tableau" and show settings kept in Options;
    // ActualiserControles sets them again at each refresh of this page.
    contenu->addWidget(LigneImpr({cbTabSm, cbRangDev}));
    contenu->addWidget(rbCertainesColonnes);
    contenu->addWidget(rbAppreciationsSeules);
    auto* cadre = new QWidget;
    cadre->setLayout(contenu);
    grille->addWidget(cadre, 4, 0, 1, 2);
    rbPortraitT = RadioImpr(QStringLiteral("Portrait"), "rbPortraitT");
    rbPaysageT = RadioImpr(QStringLiteral("Paysage"), "rbPaysageT");
    rbPaysageT->setChecked(true);
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(rbPortraitT);
    orientation->addWidget(rbPaysageT);
    grille->addWidget(GroupeImpr(QStringLiteral(" Orientation "), "gbOrientationT", orientation), 5, 0, 1, 2);
    // An empty row and an empty column take the spare room and keep the fields together at the top
    // left.
    grille->setRowStretch(6, 1);
    grille->setColumnStretch(2, 1);

    return page;
}

// Makes the student list page. The class list and the group list share one grid cell; EtatListes
// decides which of them shows.
QWidget* TfmImprimer::CreerListes()
{
    auto* page = new QWidget;
    auto* grille = new QGridLayout(page);
    rbClasse = RadioImpr(QStringLiteral("Classe"), "rbClasse");
    rbRegroupement = RadioImpr(QStringLiteral("Regroupement"), "rbRegroupement");
    rbClasse->setChecked(true);
    lbClasses = ListeImpr("lbClasses");
    lbRegroupements = ListeImpr("lbRegroupements");
    grille->addWidget(LigneImpr({rbClasse, rbRegroupement}), 0, 0, 1, 2);
    // One of the two shows at a time, in the same place.
    grille->addWidget(lbClasses, 1, 0, 2, 2);
    grille->addWidget(lbRegroupements, 1, 0, 2, 2);
    edTitre = NommeImpr(new QLineEdit, "edTitre");
    btnFormat = NommeImpr(new QPushButton(QStringLiteral("Format...")), "btnFormat");
    btnFormat->setAutoDefault(false);
    grille->addWidget(new QLabel(QStringLiteral("Titre du document :")), 3, 0);
    grille->addWidget(edTitre, 3, 1);
    grille->addWidget(btnFormat, 3, 2);
    rbPortrait = RadioImpr(QStringLiteral("Portrait"), "rbPortrait");
    rbPaysage = RadioImpr(QStringLiteral("Paysage"), "rbPaysage");
    rbPortrait->setChecked(true);
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(rbPortrait);
    orientation->addWidget(rbPaysage);
    grille->addWidget(GroupeImpr(QStringLiteral(" Orientation "), "gbOrientationL", orientation), 4, 0);
    cbNbLigPage = CompteurImpr(5, 60, "cbNbLigPage");
    grille->addWidget(LigneImpr({new QLabel(QStringLiteral("Nombre d'élèves par page")), cbNbLigPage}), 4, 1);
    rbTriAlpha = RadioImpr(QStringLiteral("Tri alphabétique général"), "rbTriAlpha");
    rbTriAlphaCla = RadioImpr(QStringLiteral("Tri alphabétique par classe"), "rbTriAlphaCla");
    rbTriAlpha->setChecked(true);
    auto* tri = new QVBoxLayout;
    tri->addWidget(rbTriAlpha);
    tri->addWidget(rbTriAlphaCla);
    gbTri = GroupeImpr(QStringLiteral(" Tri de la liste "), "gbTri", tri);
    grille->addWidget(gbTri, 4, 2);

    return page;
}

// Takes the title from the chosen row of the list in use. Premier is true when the kind of list
// changes: the title starts empty, and the first row is made current if none is. With "3A" and
// "3B" and no current row, the title becomes "3A". After a click in the list it is false, and a
// title stays if no row is current.
void TfmImprimer::ChoisirTitreListe(bool Premier)
{
    QListWidget* liste = rbClasse->isChecked() ? lbClasses : lbRegroupements;
    if (Premier) {
        edTitre->clear();
        if (liste->count() > 0) {
            if (!liste->currentItem())
                liste->setCurrentRow(0);
            edTitre->setText(liste->currentItem()->text());
        }
    } else if (liste->currentItem()) {
        edTitre->setText(liste->currentItem()->text());
    }
    // While the dialog is being filled this returns at once; FormShow does the refresh at its end.
    ActualiserControles();
}

// Makes the charts page: the folder kind, eight chart buttons of which one stays pressed, then the
// class and student choices.
QWidget* TfmImprimer::CreerGraphiques()
{
    auto* page = new QWidget;
    auto* grille = new QGridLayout(page);
    rbProf = RadioImpr(QStringLiteral("Professeurs"), "rbProf");
    rbSynth = RadioImpr(QStringLiteral("Synthèses"), "rbSynth");
    rbProf->setChecked(true);
    cbProfs = NommeImpr(new QComboBox, "cbProfs");
    cbSynth = NommeImpr(new QComboBox, "cbSynth");
    grille->addWidget(rbProf, 0, 0);
    grille->addWidget(cbProfs, 0, 1);
    grille->addWidget(rbSynth, 1, 0);
    grille->addWidget(cbSynth, 1, 1);
    edgraphper = CompteurImpr(1, 24, "edgraphper");
    btnOptions = NommeImpr(new QPushButton(QStringLiteral("Options...")), "btnOptions");
    btnOptions->setAutoDefault(false);
    grille->addWidget(new QLabel(QStringLiteral("Période à imprimer")), 2, 0);
    grille->addWidget(LigneImpr({edgraphper, btnOptions}), 2, 1);

    auto* types = new QGridLayout;
    auto* groupe = new QButtonGroup(this);
    groupe->setExclusive(true);
    for (int i = 0; i < 8; ++i) {
        auto* b = NommeImpr(new QToolButton, kBoutonsGraphiques[i].nom);
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setIcon(QIcon(QStringLiteral(":/images/") + QString::fromLatin1(kBoutonsGraphiques[i].glyphe)
                         + QStringLiteral(".svg")));
        b->setIconSize(QSize(24, 24));
        b->setToolTip(QString::fromUtf8(kBoutonsGraphiques[i].libelle));
        // The id is the chart type, from 1 to 8, so it is one more than the index in
        // BoutonsGraphiques.
        groupe->addButton(b, i + 1);
        BoutonsGraphiques[static_cast<std::size_t>(i)] = b;
        // Four rows and two pairs of columns, each button with its caption at its right. Button 5
        // goes to row 1, column 2, its caption to column 3.
        types->addWidget(b, i % 4, (i / 4) * 2);
        auto* libelle = new QLabel(QString::fromUtf8(kBoutonsGraphiques[i].libelle));
        libelle->setWordWrap(true);
        libelle->setMaximumWidth(110);
        types->addWidget(libelle, i % 4, (i / 4) * 2 + 1);
    }
    grille->addWidget(GroupeImpr(QStringLiteral(" Type de graphique "), "gbTypeGraphique", types), 3, 0, 1, 2);

    rbgraphcla = RadioImpr(QStringLiteral("Une classe"), "rbgraphcla");
    rbgraphSelCla = RadioImpr(QStringLiteral("Une sélection de classes"), "rbgraphSelCla");
    rbgraphTteCla = RadioImpr(QStringLiteral("Toutes les classes"), "rbgraphTteCla");
    rbgraphcla->setChecked(true);
    cbgraphtab = NommeImpr(new QComboBox, "cbgraphtab");
    lbClaGraph = ListeImpr("lbClaGraph", true);
    rbgraphEl = RadioImpr(QStringLiteral("Un élève"), "rbgraphEl");
    rbGraphApEl = RadioImpr(QStringLiteral("À partir d'un élève"), "rbGraphApEl");
    rbgraphTousEl = RadioImpr(QStringLiteral("Tous les élèves"), "rbgraphTousEl");
    rbgraphTousEl->setChecked(true);
    cbgraphEl = NommeImpr(new QComboBox, "cbgraphEl");
    cbgraphApEl = NommeImpr(new QComboBox, "cbgraphApEl");
    // The class choice and the student choice are two choices, though
    // their buttons share one frame.
    auto* classesG = new QButtonGroup(this);
    for (QRadioButton* r : {rbgraphcla, rbgraphSelCla, rbgraphTteCla})
        classesG->addButton(r);
    auto* elevesG = new QButtonGroup(this);
    for (QRadioButton* r : {rbgraphEl, rbGraphApEl, rbgraphTousEl})
        elevesG->addButton(r);
    auto* elements = new QGridLayout;
    elements->addWidget(rbgraphcla, 0, 0);
    elements->addWidget(cbgraphtab, 0, 1);
    elements->addWidget(rbgraphSelCla, 1, 0);
    elements->addWidget(rbgraphTteCla, 2, 0);
    elements->addWidget(lbClaGraph, 3, 0, 1, 2);
    elements->addWidget(rbgraphEl, 4, 0);
    elements->addWidget(cbgraphEl, 4, 1);
    elements->addWidget(rbGraphApEl, 5, 0);
    elements->addWidget(cbgraphApEl, 5, 1);
    elements->addWidget(rbgraphTousEl, 6, 0);
    grille->addWidget(GroupeImpr(QStringLiteral(" Éléments à imprimer "), "gbElementsG", elements), 0, 2, 5, 1);
    grille->setColumnStretch(2, 1);

    return page;
}

// Makes the settings page. The frames hold only default-less controls here: ChargerParametres
// checks the buttons and sets the colours at each showing.
QWidget* TfmImprimer::CreerParametres()
{
    auto* page = new QWidget;
    auto* grille = new QGridLayout(page);

    rbNoirEtBlanc = RadioImpr(QStringLiteral("Impression Noir et Blanc"), "rbNoirEtBlanc");
    rbCouleur = RadioImpr(QStringLiteral("Impression couleur"), "rbCouleur");
    auto* gris = new QGridLayout;
    gris->addWidget(rbNoirEtBlanc, 0, 0, 1, 4);
    const char* nomsGris[5] = {"rbBlanc", "rbGris10", "rbGris20", "rbGris30", "rbGris40"};
    const QString textesGris[5] = {QStringLiteral("Blanc"), QStringLiteral("Gris 10%"), QStringLiteral("Gris 20%"),
                                   QStringLiteral("Gris 30%"), QStringLiteral("Gris 40%")};
    const int niveaux[5] = {255, 223, 202, 182, 163};
    auto* groupeGris = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        rbGris[static_cast<std::size_t>(i)] = RadioImpr(textesGris[i], nomsGris[i]);
        // The id, 0 to 4, is the value kept in Options.NiveauGris.
        groupeGris->addButton(rbGris[static_cast<std::size_t>(i)], i);
        auto* echantillon = new QLabel;
        echantillon->setFixedSize(16, 12);
        echantillon->setFrameStyle(QFrame::Box);
        echantillon->setStyleSheet(QStringLiteral("background-color: rgb(%1,%1,%1);").arg(niveaux[i]));
        // Three samples to a column: sample 4 lands on row 2, column 2, its button on column 3.
        gris->addWidget(echantillon, 1 + i % 3, (i / 3) * 2);
        gris->addWidget(rbGris[static_cast<std::size_t>(i)], 1 + i % 3, (i / 3) * 2 + 1);
    }
    pnCouleur = NommeImpr(new QPushButton, "pnCouleur");
    pnCouleur->setFixedSize(40, 18);
    gris->addWidget(rbCouleur, 4, 0, 1, 3);
    gris->addWidget(pnCouleur, 4, 3);
    // These two buttons share the frame of the five grey levels. Without groups of their own,
    // choosing a grey would uncheck "Impression Noir et Blanc".
    auto* groupeImpression = new QButtonGroup(this);
    groupeImpression->addButton(rbNoirEtBlanc);
    groupeImpression->addButton(rbCouleur);
    grille->addWidget(GroupeImpr(QStringLiteral(" Niveau de gris / couleur (zones tramées) "), "gbGris", gris), 0, 0, 2, 1);

    auto* texte = new QGridLayout;
    const char* nomsTexte[4] = {"rbTexteGris", "rbTexteGrisFonce", "rbTexteNoir", "rbTexteAutre"};
    const QString textesTexte[4] = {QStringLiteral("Gris"), QStringLiteral("Gris foncé"), QStringLiteral("Noir"),
                                    QStringLiteral("Autre")};
    auto* groupeTexte = new QButtonGroup(this);
    // Button 3, "Autre", is the special one: its colour is that of pnCoulTxt, and both
    // ChargerParametres and ChoisirCouleur rely on this index.
    for (int i = 0; i < 4; ++i) {
        rbCouleurTexte[static_cast<std::size_t>(i)] = RadioImpr(textesTexte[i], nomsTexte[i]);
        groupeTexte->addButton(rbCouleurTexte[static_cast<std::size_t>(i)], i);
        texte->addWidget(rbCouleurTexte[static_cast<std::size_t>(i)], i / 2, i % 2);
    }
    pnCoulTxt = NommeImpr(new QPushButton, "pnCoulTxt");
    pnCoulTxt->setFixedSize(40, 18);
    texte->addWidget(pnCoulTxt, 1, 2);
    grille->addWidget(GroupeImpr(QStringLiteral(" Couleur de texte différente "), "gbCouleurTexte", texte), 0, 1);

    edMargeHaut = CompteurImpr(0, 10, "edMargeHaut");
    edMargeBas = CompteurImpr(0, 10, "edMargeBas");
    edMargeGauche = CompteurImpr(0, 10, "edMargeGauche");
    edMargeDroite = CompteurImpr(0, 10, "edMargeDroite");
    auto* marges = new QGridLayout;
    marges->addWidget(new QLabel(QStringLiteral("Haut")), 0, 0);
    marges->addWidget(edMargeHaut, 0, 1);
    marges->addWidget(new QLabel(QStringLiteral("Bas")), 0, 2);
    marges->addWidget(edMargeBas, 0, 3);
    marges->addWidget(new QLabel(QStringLiteral("Gauche")), 1, 0);
    marges->addWidget(edMargeGauche, 1, 1);
    marges->addWidget(new QLabel(QStringLiteral("Droite")), 1, 2);
    marges->addWidget(edMargeDroite, 1, 3);
    grille->addWidget(GroupeImpr(QStringLiteral(" Marges en millimètres "), "gbMarges", marges), 1, 1);

    cedyAdr = CompteurImpr(10, 26, "cedyAdr");
    wbxDefAdr = NommeImpr(new QPushButton(QStringLiteral("Par défaut")), "wbxDefAdr");
    wbxDefAdr->setAutoDefault(false);
    auto* adresse = new QVBoxLayout;
    auto* libelleAdresse = new QLabel(QStringLiteral("Position de l'adresse des familles (à partir du cadre élève)"));
    libelleAdresse->setWordWrap(true);
    adresse->setContentsMargins(0, 0, 0, 0);
    adresse->addWidget(libelleAdresse);
    adresse->addWidget(LigneImpr({cedyAdr, new QLabel(QStringLiteral("en mm")), wbxDefAdr}));
    auto* cadreAdresse = new QWidget;
    cadreAdresse->setLayout(adresse);
    grille->addWidget(cadreAdresse, 2, 1);

    edPolice = NommeImpr(new QLineEdit, "edPolice");
    // Not typed in: a click opens the font dialog, through the event filter set in Connecter.
    edPolice->setReadOnly(true);
    edTailleApprMax = CompteurImpr(7, 12, "edTailleApprMax");
    auto* police = new QGridLayout;
    police->addWidget(new QLabel(QStringLiteral("Police")), 0, 0);
    police->addWidget(edPolice, 0, 1);
    police->addWidget(new QLabel(QStringLiteral("Taille maximale des appréciations")), 1, 0);
    police->addWidget(edTailleApprMax, 1, 1);
    grille->addWidget(GroupeImpr(QStringLiteral(" Police "), "gbPolice", police), 2, 0);

    cbImprElSuppr = NommeImpr(new QCheckBox(QStringLiteral("Impression des élèves supprimés dans les bulletins,")),
                          "cbImprElSuppr");
    auto* autres = new QVBoxLayout;
    autres->addWidget(cbImprElSuppr);
    autres->addWidget(new QLabel(QStringLiteral("les relevés et les graphiques.")));
    grille->addWidget(GroupeImpr(QStringLiteral(" Autres options "), "gbAutres", autres), 3, 0, 1, 2);
    grille->setVerticalSpacing(2);

    return page;
}

// Each control to its handler; a radio button's handler runs once it is
// chosen, not when it loses its choice.
void TfmImprimer::Connecter()
{
    // Unlike the three helpers below, this one does not look at enRemplissage_. A choice made by
    // code while filling still runs its handler, which may fill the student lists; the refresh it
    // asks for then returns at once.
    const auto choisi = [this](QRadioButton* Bouton, void (TfmImprimer::*Gestionnaire)()) {
        connect(Bouton, &QRadioButton::toggled, this, [this, Gestionnaire](bool Coche) {
            if (Coche)
                (this->*Gestionnaire)();
        });
    };
    // A combo emits this signal when it is cleared and filled too, and the handlers would then
    // work from half-filled lists; the flag holds them back.
    const auto change = [this](QComboBox* Combo, void (TfmImprimer::*Gestionnaire)()) {
        connect(Combo, &QComboBox::currentIndexChanged, this, [this, Gestionnaire] {
            if (!enRemplissage_)
                (this->*Gestionnaire)();
        });
    };
    // ActualiserControles writes these fields from Options; the flag keeps that from counting as a
    // change by the user.
    const auto compteur = [this](QSpinBox* Champ, void (TfmImprimer::*Gestionnaire)()) {
        connect(Champ, &QSpinBox::valueChanged, this, [this, Gestionnaire] {
            if (!enRemplissage_)
                (this->*Gestionnaire)();
        });
    };
    // Runs on ticking and on unticking, because these handlers read the state themselves. One
    // connection is thus enough for a pair: choosing landscape unchecks portrait, and the portrait
    // handler stores false.
    const auto coche = [this](QAbstractButton* Bouton, void (TfmImprimer::*Gestionnaire)()) {
        connect(Bouton, &QAbstractButton::toggled, this, [this, Gestionnaire] {
            if (!enRemplissage_)
                (this->*Gestionnaire)();
        });
    };
    // The tabs were added earlier, so building them did not set off the access check in
    // PageControl1Change.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TfmImprimer::PageControl1Change);
    connect(btnImprimer, &QPushButton::clicked, this, &TfmImprimer::btnImprimerClick);
    connect(btnApercu, &QPushButton::clicked, this, &TfmImprimer::btnApercuClick);
    connect(btnConfigurer, &QPushButton::clicked, this, &TfmImprimer::btnConfigurerClick);
    connect(btnFermer, &QPushButton::clicked, this, &TfmImprimer::btnFermerClick);
    connect(wbxAide, &QPushButton::clicked, this, &TfmImprimer::wbxAideClick);

    // "Bulletins"
    choisi(rb1Classe, &TfmImprimer::rb1ClasseClick);
    choisi(rb1Eleve, &TfmImprimer::rb1EleveClick);
    choisi(rbAPartirde, &TfmImprimer::rbAPartirdeClick);
    change(ComboBoxBulletinUneClasse, &TfmImprimer::ComboBoxBulletinUneClasseChange);
    // itemClicked comes from the mouse alone: rows made current by RemplirChoixDossiers or
    // ChoisirImpr do not fill the class lists a second time.
    connect(lbDossiersBulletins, &QListWidget::itemClicked, this, &TfmImprimer::lbDossiersBulletinsClick);
    choisi(rbSelClasses, &TfmImprimer::rbSelClassesClick);
    for (QRadioButton* r : {rbBulletin, rbBilanCC, rbBrevet, rbToutesLesClasses, rbTousLesEleves})
        choisi(r, &TfmImprimer::ControleApparencesUpd);
    choisi(rbBullVierge, &TfmImprimer::rbBullViergeClick);
    coche(rbPortraitB, &TfmImprimer::rbPortraitBClick);
    coche(cbSmBilanCC, &TfmImprimer::cbSmBilanCCClick);
    compteur(updNbLigPageBilanCC, &TfmImprimer::updNbLigPageBilanCCClick);
    compteur(updNbCopiesB, &TfmImprimer::updNbCopiesBClick);

    // "Relevés de notes"
    choisi(rb1ClasseReleves, &TfmImprimer::rb1ClasseRelevesClick);
    choisi(rb1EleveReleve, &TfmImprimer::rb1EleveReleveClick);
    choisi(rbAPartirDeReleves, &TfmImprimer::rbAPartirDeRelevesClick);
    change(ComboBoxRelevesUneClasse, &TfmImprimer::ComboBoxRelevesUneClasseChange);
    connect(lbDossiersReleves, &QListWidget::itemClicked, this, &TfmImprimer::lbDossiersRelevesClick);
    choisi(rbSelClassesReleves, &TfmImprimer::rbSelClassesRelevesClick);
    choisi(rbToutesLesClassesReleves, &TfmImprimer::rbToutesLesClassesRelevesClick);
    for (QRadioButton* r : {rbRelVierge, rbTousLesElevesReleves})
        choisi(r, &TfmImprimer::ControleApparencesUpd);
    compteur(updNbCopiesR, &TfmImprimer::updNbCopiesRClick);

    // "Tableaux"
    for (QRadioButton* r : {rbToutLeTableau, rbCertainesColonnes, rbAppreciationsSeules})
        choisi(r, &TfmImprimer::ControleApparencesUpd);
    change(cbDossiersProf, &TfmImprimer::cbDossiersProfChange);
    coche(rbPortraitT, &TfmImprimer::rbPortraitTClick);
    coche(cbTabSm, &TfmImprimer::cbTabSmClick);
    coche(cbRangDev, &TfmImprimer::cbRangDevClick);
    compteur(updNbLigPageTab, &TfmImprimer::updNbLigPageTabClick);

    // "Listes d'élèves"
    choisi(rbClasse, &TfmImprimer::rbClasseClick);
    choisi(rbRegroupement, &TfmImprimer::rbRegroupementClick);
    connect(lbClasses, &QListWidget::itemClicked, this, &TfmImprimer::lbClassesClick);
    connect(lbRegroupements, &QListWidget::itemClicked, this, &TfmImprimer::lbRegroupementsClick);
    // Typing and setText both arrive here, since EtatListes decides from the title whether
    // printing is possible.
    connect(edTitre, &QLineEdit::textChanged, this, &TfmImprimer::ControleApparencesUpd);
    connect(btnFormat, &QPushButton::clicked, this, &TfmImprimer::btnFormatClick);
    coche(rbPortrait, &TfmImprimer::rbPortraitClick);
    choisi(rbTriAlpha, &TfmImprimer::rbTriAlphaClick);
    choisi(rbTriAlphaCla, &TfmImprimer::rbTriAlphaClaClick);
    compteur(udNbLigPage, &TfmImprimer::udNbLigPageClick);

    // "Graphiques"
    choisi(rbProf, &TfmImprimer::rbProfClick);
    choisi(rbSynth, &TfmImprimer::rbSynthClick);
    change(cbProfs, &TfmImprimer::cbProfsChange);
    change(cbSynth, &TfmImprimer::cbSynthChange);
    change(cbgraphtab, &TfmImprimer::cbgraphtabChange);
    choisi(rbgraphcla, &TfmImprimer::rbgraphclaClick);
    choisi(rbgraphSelCla, &TfmImprimer::rbgraphSelClaClick);
    choisi(rbgraphTteCla, &TfmImprimer::rbgraphTteClaClick);
    choisi(rbgraphEl, &TfmImprimer::rbgraphElClick);
    choisi(rbGraphApEl, &TfmImprimer::rbGraphApElClick);
    choisi(rbgraphTousEl, &TfmImprimer::ControleApparencesUpd);
    // In the order of kBoutonsGraphiques: handler i serves button i.
    void (TfmImprimer::*graphiques[8])() = {
        &TfmImprimer::bHistogrammeClick, &TfmImprimer::bProfilMatieresClick, &TfmImprimer::bRadarClick,
        &TfmImprimer::bEvoluClick,       &TfmImprimer::bProfilEleveClasseClick, &TfmImprimer::bRepLivretsClick,
        &TfmImprimer::bRepNiveauxClick,  &TfmImprimer::bRepMoyClick};
    for (std::size_t i = 0; i < BoutonsGraphiques.size(); ++i)
        coche(BoutonsGraphiques[i], graphiques[i]);
    connect(btnOptions, &QPushButton::clicked, this, &TfmImprimer::btnOptionsClick);

    // "Paramètres"
    choisi(rbNoirEtBlanc, &TfmImprimer::rbNoirEtBlancClick);
    choisi(rbCouleur, &TfmImprimer::rbCouleurClick);
    connect(pnCouleur, &QPushButton::clicked, this, &TfmImprimer::pnCouleurClick);
    connect(pnCoulTxt, &QPushButton::clicked, this, &TfmImprimer::pnCoulTxtClick);
    connect(wbxDefAdr, &QPushButton::clicked, this, &TfmImprimer::wbxDefAdrClick);
    // A line edit has no clicked signal, so the dialog watches the field's mouse events in
    // eventFilter.
    edPolice->installEventFilter(this);
    coche(cbImprElSuppr, &TfmImprimer::cbImprElSupprClick);
}

// Copies the choices of the current page into a request and changes nothing. Only the fields of
// that page are filled; the others keep their defaults, and on the settings page the request holds
// no more than the tab.
TDemandeImpression TfmImprimer::Demande() const
{
    TDemandeImpression d;
    d.Onglet = static_cast<OngletImpression>(PageControl1->currentIndex());
    // Goes through the rows from top to bottom, so the classes come in the list's order whatever
    // the order in which they were ticked.
    const auto choisies = [](QListWidget* Liste) {
        QStringList l;
        for (int i = 0; i < Liste->count(); ++i)
            if (Liste->item(i)->isSelected())
                l << Liste->item(i)->text();
        return l;
    };
    switch (d.Onglet) {
    case OngletImpression::Bulletins:
        // The last case also stands when no other is checked: a plain report.
        d.Document = rbBilanCC->isChecked()  ? DocumentBulletin::BilanClasse
                     : rbBrevet->isChecked() ? DocumentBulletin::FicheBrevet
                                             : DocumentBulletin::Bulletin;
        d.Dossier = CourantImpr(lbDossiersBulletins);
        // Both the single class and the ticked classes are given; UneClasse tells the receiver
        // which one counts.
        d.UneClasse = rb1Classe->isChecked();
        d.ClasseUnique = ComboBoxBulletinUneClasse->currentText();
        d.Classes = choisies(lbClassesBulletins);
        break;
    case OngletImpression::Releves:
        d.Dossier = CourantImpr(lbDossiersReleves);
        d.UneClasse = rb1ClasseReleves->isChecked();
        d.ClasseUnique = ComboBoxRelevesUneClasse->currentText();
        d.Classes = choisies(lbClassesReleves);
        break;
    case OngletImpression::Tableaux:
        d.Dossier = cbDossiersProf->currentText();
        d.Tableau = cbTableauxProf->currentText();
        break;
    case OngletImpression::Listes:
        d.ListeClasse = rbClasse->isChecked();
        // For a student list the "folder" is the name of the class or of the group, and
        // ListeClasse tells which.
        d.Dossier = CourantImpr(d.ListeClasse ? lbClasses : lbRegroupements);
        d.Titre = edTitre->text();
        break;
    case OngletImpression::Graphiques:
        d.GraphesSyntheses = rbSynth->isChecked();
        d.Dossier = d.GraphesSyntheses ? cbSynth->currentText() : cbProfs->currentText();
        d.UneClasse = rbgraphcla->isChecked();
        d.ClasseUnique = cbgraphtab->currentText();
        d.Classes = choisies(lbClaGraph);
        break;
    default:
        break;
    }
    return d;
}

// The work is done by the function the owner has set; while there is none, the button does
// nothing. False asks for paper, and btnApercuClick passes true for the preview.
void TfmImprimer::btnImprimerClick()
{
    if (LancerImpression)
        LancerImpression(false);
}

void TfmImprimer::btnApercuClick()
{
    if (LancerImpression)
        LancerImpression(true);
}

void TfmImprimer::btnConfigurerClick()
{
    if (ConfigurerImprimante)
        ConfigurerImprimante();
}

// Leaving this way still stores the settings: reject goes through done, which runs FormClose.
// Escape takes the same path.
void TfmImprimer::btnFermerClick()
{
    reject();
}

void TfmImprimer::wbxAideClick()
{
    // Set again just before the help opens, so that the page shown is this dialog's whichever
    // window set the context last.
    ServicesFenetres().DefinirContexteAide(kAideImprimer);
    ServicesFenetres().AfficherAide();
}

void TfmImprimer::ControleApparencesUpd()
{
    ActualiserControles();
}

// Fills both student combos from the current folder and class, then refreshes the page. The combos
// have no handler of their own, so filling them starts nothing else.
void TfmImprimer::ElevesBulletins()
{
    RemplirChoixEleves(CourantImpr(lbDossiersBulletins), ComboBoxBulletinUneClasse->currentText(), true,
                       cbAPartirDeBulletin, cb1EleveBulletin);
    ActualiserControles();
}

void TfmImprimer::rb1ClasseClick() { ElevesBulletins(); }
void TfmImprimer::ComboBoxBulletinUneClasseChange() { ElevesBulletins(); }
void TfmImprimer::rb1EleveClick() { ElevesBulletins(); }
void TfmImprimer::rbAPartirdeClick() { ElevesBulletins(); }
void TfmImprimer::rbBullViergeClick() { ActualiserControles(); }

// The same for the transcripts page, with its own folder list, class combo and student combos.
void TfmImprimer::ElevesReleves()
{
    RemplirChoixEleves(CourantImpr(lbDossiersReleves), ComboBoxRelevesUneClasse->currentText(), true, cbApartirDeReleve,
                       cb1EleveReleve);
    ActualiserControles();
}

void TfmImprimer::rb1ClasseRelevesClick() { ElevesReleves(); }
void TfmImprimer::ComboBoxRelevesUneClasseChange() { ElevesReleves(); }
void TfmImprimer::rb1EleveReleveClick() { ElevesReleves(); }
void TfmImprimer::rbAPartirDeRelevesClick() { ElevesReleves(); }
void TfmImprimer::rbToutesLesClassesRelevesClick() { ActualiserControles(); }

// The chart student lists, from the chosen folder kind unless Synthese.
void TfmImprimer::ElevesGraphiques(bool Synthese)
{
    // Synthese can only force the synthesis side; with false, the checked button decides.
    const bool synthese = Synthese || rbSynth->isChecked();
    RemplirChoixEleves(synthese ? cbSynth->currentText() : cbProfs->currentText(), cbgraphtab->currentText(), synthese,
                       cbgraphApEl, cbgraphEl);
    ActualiserControles();
}

void TfmImprimer::rbgraphElClick() { ElevesGraphiques(false); }
void TfmImprimer::rbGraphApElClick() { ElevesGraphiques(false); }
// The class list holds the tables of the chosen folder kind: their students
// come from that folder, a teacher's as a synthesis folder's.
void TfmImprimer::cbgraphtabChange() { ElevesGraphiques(false); }

// The students are read only for a chart drawn per student; for the others a refresh of the
// controls is enough.
void TfmImprimer::rbgraphclaClick()
{
    if (GraphiqueParEleve(TypeGraphique))
        ElevesGraphiques(false);
    else
        ActualiserControles();
}

// The clicked row is already the current one, so no class name is passed and the first class of
// the folder is chosen.
void TfmImprimer::lbDossiersBulletinsClick()
{
    RemplirChoixClasses(CourantImpr(lbDossiersBulletins), QString(), lbDossiersBulletins, nullptr, lbClassesBulletins,
                        ComboBoxBulletinUneClasse, cb1EleveBulletin, cbAPartirDeBulletin, true);
    // Works only because RemplirChoixClasses has lowered the filling flag again on its return;
    // while it is raised, this call does nothing.
    ActualiserControles();
}

void TfmImprimer::lbDossiersRelevesClick()
{
    RemplirChoixClasses(CourantImpr(lbDossiersReleves), QString(), lbDossiersReleves, nullptr, lbClassesReleves,
                        ComboBoxRelevesUneClasse, cb1EleveReleve, cbApartirDeReleve, true);
    ActualiserControles();
}

// Fills the chart page's classes from the folder of the kind chosen. Four handlers lead here, two
// for the kind and two for the folder, so both combos and both buttons give the same result.
void TfmImprimer::ClassesGraphiques()
{
    const bool synthese = rbSynth->isChecked();
    RemplirChoixClasses(synthese ? cbSynth->currentText() : cbProfs->currentText(), QString(), nullptr,
                        synthese ? cbSynth : cbProfs, lbClaGraph, cbgraphtab, cbgraphEl, cbgraphApEl, synthese);
    ActualiserControles();
}

void TfmImprimer::cbProfsChange() { ClassesGraphiques(); }
void TfmImprimer::rbProfClick() { ClassesGraphiques(); }
void TfmImprimer::cbSynthChange() { ClassesGraphiques(); }
void TfmImprimer::rbSynthClick() { ClassesGraphiques(); }

// No table name is passed, so the first table of the new folder becomes the current one.
void TfmImprimer::cbDossiersProfChange()
{
    RemplirChoixTableaux(cbDossiersProf->currentText(), QString());
    ActualiserControles();
}

// Starts a choice of several classes with none ticked, since the refresh had ticked the single
// class, or all of them, for the earlier choice.
void TfmImprimer::ViderSelection(QListWidget* Liste)
{
    Liste->clearSelection();
    // NoUpdate makes row 0 current, for the keyboard, without ticking it; a plain setCurrentRow
    // would select the first class.
    if (Liste->count() > 0)
        Liste->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    ActualiserControles();
}

void TfmImprimer::rbSelClassesClick() { ViderSelection(lbClassesBulletins); }
void TfmImprimer::rbSelClassesRelevesClick() { ViderSelection(lbClassesReleves); }
void TfmImprimer::rbgraphSelClaClick() { ViderSelection(lbClaGraph); }
void TfmImprimer::rbgraphTteClaClick() { ActualiserControles(); }

void TfmImprimer::rbClasseClick() { ChoisirTitreListe(true); }
void TfmImprimer::rbRegroupementClick() { ChoisirTitreListe(true); }
void TfmImprimer::lbClassesClick() { ChoisirTitreListe(false); }
void TfmImprimer::lbRegroupementsClick() { ChoisirTitreListe(false); }

// Exclusive buttons report twice on a change, once for the button released and once for the one
// pressed. The released one stops here, so TypeGraphique takes the new type alone.
void TfmImprimer::ChoisirGraphique(int Type)
{
    if (!BoutonsGraphiques[static_cast<std::size_t>(Type - 1)]->isChecked())
        return;
    TypeGraphique = Type;
    // The student choices need both a chart drawn per student and a chosen class.
    ActiverChoixEleveGraphique(GraphiqueParEleve(Type) && cbgraphtab->currentIndex() >= 0);
    ActualiserControles();
}

void TfmImprimer::bHistogrammeClick() { ChoisirGraphique(1); }
void TfmImprimer::bProfilMatieresClick() { ChoisirGraphique(2); }
void TfmImprimer::bRadarClick() { ChoisirGraphique(3); }
void TfmImprimer::bEvoluClick() { ChoisirGraphique(4); }
void TfmImprimer::bProfilEleveClasseClick() { ChoisirGraphique(5); }
void TfmImprimer::bRepLivretsClick() { ChoisirGraphique(6); }
void TfmImprimer::bRepNiveauxClick() { ChoisirGraphique(7); }
void TfmImprimer::bRepMoyClick() { ChoisirGraphique(8); }

// The grey levels and the colour panel shut each other out: one side is enabled while the other is
// not. ChargerParametres sets the same state when the dialog is shown.
void TfmImprimer::rbNoirEtBlancClick()
{
    for (QRadioButton* r : rbGris)
        r->setEnabled(true);
    pnCouleur->setEnabled(false);
}

void TfmImprimer::rbCouleurClick()
{
    for (QRadioButton* r : rbGris)
        r->setEnabled(false);
    pnCouleur->setEnabled(true);
}

// The flag tells ChoisirCouleur whether the panel belongs to the text colour, in which case its
// button "Autre" is checked as well.
void TfmImprimer::pnCouleurClick() { ChoisirCouleur(pnCouleur, false); }
void TfmImprimer::pnCoulTxtClick() { ChoisirCouleur(pnCoulTxt, true); }
void TfmImprimer::wbxDefAdrClick() { cedyAdr->setValue(kPositionAdresseDefautMm); }

void TfmImprimer::btnFormatClick()
{
    if (OuvrirFormat)
        OuvrirFormat();
}

void TfmImprimer::btnOptionsClick()
{
    if (OuvrirOptionsGraphiques)
        OuvrirOptionsGraphiques();
}

// The settings these controls stand for are stored at once.
void TfmImprimer::rbPortraitBClick() { Options.PortraitBilan = rbPortraitB->isChecked(); }
void TfmImprimer::rbPaysageBClick() { rbPortraitBClick(); }
// Runs for either orientation, since rbPortraitT is toggled in both cases.
void TfmImprimer::rbPortraitTClick() { Options.PortraitTableaux = rbPortraitT->isChecked(); }
void TfmImprimer::rbPaysageTClick() { rbPortraitTClick(); }
void TfmImprimer::rbPortraitClick() { Options.PortraitListes = rbPortrait->isChecked(); }
void TfmImprimer::rbPaysageClick() { rbPortraitClick(); }
// Has to reach Options at once: ActualiserBulletins sets the box from Options at each refresh, and
// a tick kept only in the box would be undone by the next one.
void TfmImprimer::cbSmBilanCCClick() { Options.SousMatieresBilan = cbSmBilanCC->isChecked(); }
void TfmImprimer::cbTabSmClick() { Options.SousMatieresTableaux = cbTabSm->isChecked(); }
void TfmImprimer::cbRangDevClick() { Options.RangsDevoirs = cbRangDev->isChecked(); }
// Both sort buttons end here and the value is read from rbTriAlpha alone: choosing the sort by
// class has unchecked it, so false is stored.
void TfmImprimer::rbTriAlphaClick() { Options.TriAlphaClasse = rbTriAlpha->isChecked(); }
void TfmImprimer::rbTriAlphaClaClick() { rbTriAlphaClick(); }
// The number shown on the list page comes back from Options at each refresh, hence the immediate
// store. The settings file itself is written later, by FormClose.
void TfmImprimer::udNbLigPageClick() { Options.NombreLignesParPage = udNbLigPage->value(); }
void TfmImprimer::updNbLigPageBilanCCClick() { Options.NombreLignesPageBilan = updNbLigPageBilanCC->value(); }
void TfmImprimer::updNbLigPageTabClick() { Options.NombreLignesPageTableau = updNbLigPageTab->value(); }
void TfmImprimer::updNbCopiesBClick() { Options.NombreCopiesBulletins = updNbCopiesB->value(); }
void TfmImprimer::updNbCopiesRClick() { Options.NombreCopiesReleves = updNbCopiesR->value(); }

// Stores the choice, then reads the students again on each page set to one class. ElevesChoix is
// asked anew, because the lists filled before the change may no longer match the option.
void TfmImprimer::cbImprElSupprClick()
{
    Options.ImprimerElevesSupprimes = cbImprElSuppr->isChecked();
    if (rb1Classe->isChecked())
        RemplirChoixEleves(CourantImpr(lbDossiersBulletins), ComboBoxBulletinUneClasse->currentText(), true,
                           cbAPartirDeBulletin, cb1EleveBulletin);
    if (rb1ClasseReleves->isChecked())
        RemplirChoixEleves(CourantImpr(lbDossiersReleves), ComboBoxRelevesUneClasse->currentText(), true,
                           cbApartirDeReleve, cb1EleveReleve);
    if (rbgraphcla->isChecked())
        RemplirChoixEleves(rbSynth->isChecked() ? cbSynth->currentText() : cbProfs->currentText(),
                           cbgraphtab->currentText(), rbSynth->isChecked(), cbgraphApEl, cbgraphEl);
    ActualiserControles();
}

void TfmImprimer::ChoisirCouleur(QPushButton* Panneau, bool Texte)
{
    const QColor c = QColorDialog::getColor(VersQColor(CouleurDe(Panneau)), this);
    // Closing the colour dialog without choosing gives an invalid colour, and the panel then keeps
    // its own.
    if (c.isValid())
        PeindrePanneau(Panneau, DepuisQColor(c));
    // A text colour comes from the panel only under "Autre", button 3, so that button is checked
    // with it.
    if (Texte)
        rbCouleurTexte[3]->setChecked(true);
}

// Opens the font dialog when the mouse is released over the font field, and returns true so the
// field does not handle that release itself. All other events go on to QDialog.
bool TfmImprimer::eventFilter(QObject* Objet, QEvent* Evenement)
{
    if (Objet == edPolice && Evenement->type() == QEvent::MouseButtonRelease) {
        edPoliceClick();
        return true;
    }
    return QDialog::eventFilter(Objet, Evenement);
}

// The chosen font waits in fdDefaut and reaches Options only in FormClose. The field shows just
// the family name, while fdDefaut holds the whole font with its size and style.
void TfmImprimer::edPoliceClick()
{
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, fdDefaut, this, QString(), QFontDialog::ScalableFonts);
    if (ok) {
        fdDefaut = f;
        edPolice->setText(f.family());
    }
}

// The six draw handlers differ only in the list they pass. CouleurBande must be set before the
// first row is painted, which FormShow does at the first showing.
void TfmImprimer::lbClassesBulletinsDrawItem(QPainter& Peintre, int Index, const QRect& Rect, QStyle::State Etat)
{
    DessinerElementListe(Peintre, lbClassesBulletins, Index, Rect, Etat, CouleurBande);
}

void TfmImprimer::lbClassesRelevesDrawItem(QPainter& Peintre, int Index, const QRect& Rect, QStyle::State Etat)
{
    DessinerElementListe(Peintre, lbClassesReleves, Index, Rect, Etat, CouleurBande);
}

void TfmImprimer::lbDossiersBulletinsDrawItem(QPainter& Peintre, int Index, const QRect& Rect, QStyle::State Etat)
{
    DessinerElementListe(Peintre, lbDossiersBulletins, Index, Rect, Etat, CouleurBande);
}

void TfmImprimer::lbDossiersRelevesDrawItem(QPainter& Peintre, int Index, const QRect& Rect, QStyle::State Etat)
{
    DessinerElementListe(Peintre, lbDossiersReleves, Index, Rect, Etat, CouleurBande);
}

void TfmImprimer::lbClassesDrawItem(QPainter& Peintre, int Index, const QRect& Rect, QStyle::State Etat)
{
    DessinerElementListe(Peintre, lbClasses, Index, Rect, Etat, CouleurBande);
}

void TfmImprimer::lbRegroupementsDrawItem(QPainter& Peintre, int Index, const QRect& Rect, QStyle::State Etat)
{
    DessinerElementListe(Peintre, lbRegroupements, Index, Rect, Etat, CouleurBande);
}

// Changing the tab emits currentChanged, so a tab asked for by code goes through the same access
// check as one clicked by the user. Asking for the tab already shown emits nothing.
void TfmImprimer::ChoisirOnglet(int Onglet)
{
    PageControl1->setCurrentIndex(Onglet);
}

void TfmImprimer::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // A restore from the minimised state is no new showing: the title, the
    // periods and the classes chosen stay.
    if (Event->spontaneous())
        return;
    // Lets FormClose store the settings again for this new showing.
    stocke_ = false;
    FormShow();
}

// Fills the whole dialog in an order that matters: folders first, then the classes and students of
// the folder chosen, then what the open windows suggest, then the settings. The controls are
// refreshed once, at the end, when the flag is down.
void TfmImprimer::FormShow()
{
    {
        // Given back on every way out: a slot that throws on a choice filled
        // would leave every later choice of the user's unheard.
        const QScopedValueRollback remplissage(enRemplissage_, true);
        ServicesFenetres().DefinirContexteAide(kAideImprimer);
        edTitre->clear();

        RemplirListeClasses(lbClasses, ListeClasses);
        // One entry more than the classes, placed last, for the deleted students.
        lbClasses->addItem(kCodeClasseElevesSupprimes);
        RemplirListeRegroupements(lbRegroupements, ListeRgpments);
        const QColor fond = VersQColor(Options.CouleursGrilles[1]);
        // lbClasses is not among them: these are the group list and the three lists where classes
        // are ticked.
        for (QListWidget* l : {lbRegroupements, lbClassesBulletins, lbClassesReleves, lbClaGraph})
            l->setStyleSheet(QStringLiteral("QListWidget { background-color: %1; }").arg(fond.name()));

        // Must precede the calls below, which look for the preferred folder in the lists filled
        // here.
        RemplirChoixDossiers();
        // The same proposal goes to all four pages; PageControl1Change makes it again when a page
        // is opened.
        const int periode = PeriodeProposee(!fmTableau.isNull());
        for (QSpinBox* s : {cbPeriodeBull, cbPeriodeRel, cbPeriodeTab, edgraphper})
            s->setValue(periode);

        // The folder window's choice is the preferred one.
        const bool professeurs = ServicesFenetres().FenetreDossiersExiste(false);
        const bool syntheses = ServicesFenetres().FenetreDossiersExiste(true);
        QString dossier, tableau;
        // With neither folder window open, both names stay empty and the lists keep their first
        // entry.
        if (professeurs || syntheses) {
            // Only one folder can be the preferred one: with a synthesis window open, it is that
            // window's that is asked for.
            dossier = GetNomDossierCourant(syntheses);
            if (TableauSelectionne)
                tableau = TableauSelectionne->Nom;
        }
        (professeurs ? rbProf : rbSynth)->setChecked(true);
        // The report and transcript pages list synthesis folders, so a teacher's folder is not
        // proposed there.
        const QString dossierSynthese = syntheses ? dossier : QString();
        RemplirChoixClasses(dossierSynthese, syntheses ? tableau : QString(), lbDossiersReleves, nullptr,
                            lbClassesReleves, ComboBoxRelevesUneClasse, cb1EleveReleve, cbApartirDeReleve, true);
        RemplirChoixClasses(dossierSynthese, syntheses ? tableau : QString(), lbDossiersBulletins, nullptr,
                            lbClassesBulletins, ComboBoxBulletinUneClasse, cb1EleveBulletin, cbAPartirDeBulletin, true);
        ChoisirImpr(cbProfs, professeurs ? dossier : QString());
        ChoisirImpr(cbSynth, syntheses ? dossier : QString());
        // Read back from the button just checked, so the class list comes from the same kind of
        // folder as the page shows.
        const bool graphiquesSynthese = rbSynth->isChecked();
        RemplirChoixClasses(graphiquesSynthese ? cbSynth->currentText() : cbProfs->currentText(), tableau, nullptr,
                            graphiquesSynthese ? cbSynth : cbProfs, lbClaGraph, cbgraphtab, cbgraphEl, cbgraphApEl,
                            graphiquesSynthese);
        RemplirChoixTableaux(professeurs ? dossier : QString(), professeurs ? tableau : QString());

        // Comes after the general filling because it replaces part of it, and before the settings,
        // which it does not touch.
        ChoisirSelonFenetresOuvertes();

        // Done at the first showing only, so the chart type chosen by the user lasts from one
        // showing to the next.
        if (premierAffichage_) {
            premierAffichage_ = false;
            BoutonsGraphiques[2]->setChecked(true);
            // Set by hand because the flag is up: checking button 2 does not run its handler. Type
            // 3 is that button's.
            TypeGraphique = 3;
            CouleurBande = AssombrirCouleur(Options.CouleursGrilles[1], 20);
        }
        ChargerParametres();
    }
    // Outside the block on purpose: inside it the flag is still raised and this call would do
    // nothing.
    ActualiserControles();
}

// Turns the dialog towards what the user has on screen: the charts of the student on the table's
// current row, then the class or group shown in the students window. Each part is skipped when its
// window is not there.
void TfmImprimer::ChoisirSelonFenetresOuvertes()
{
    // Printed from the charts or the assessment: that student's charts.
    if (ServicesFenetres().FenetreGraphiquesExiste() && fmTableau && TableauOuvert) {
        // The class of the open table is the charts' class, whatever folder
        // window is open (none, for the individual assessment): "Un élève"
        // shows only once a class is chosen.
        const bool synthese = TableauOuvert->GetTypeTableau() != TypeTableau::Professeur;
        {
            // FormShow has already raised the flag. The rollback puts back the earlier value, not
            // false, so the outer filling stays protected after this block.
            const QScopedValueRollback remplissage(enRemplissage_, true);
            (synthese ? rbSynth : rbProf)->setChecked(true);
            RemplirChoixClasses(TableauOuvert->NomDossier, TableauOuvert->NomTableau, nullptr,
                                synthese ? cbSynth : cbProfs, lbClaGraph, cbgraphtab, cbgraphEl, cbgraphApEl, synthese);
        }
        rbgraphcla->setChecked(true);
        rbgraphEl->setChecked(true);
        // The student is known by the row of the names grid, turned into an id, because the
        // combo's order may differ from the table's.
        const QString id = QString::number(TableauOuvert->GetIdEleve(fmTableau->grNoms->Row()));
        // ltabel and the combo were filled together, so the row of the id is the index of the
        // name; both counts bound the search. If the id is not there, the first student stays
        // chosen.
        for (int i = 0; i < ltabel->count() && i < cbgraphEl->count(); ++i)
            if (ltabel->item(i)->text() == id) {
                cbgraphEl->setCurrentIndex(i);
                break;
            }
        // Also opens the charts page, through the access check of PageControl1Change.
        PageControl1->setCurrentIndex(static_cast<int>(OngletImpression::Graphiques));
    }
    QString regroupement, classe;
    if (ServicesFenetres().EtatFenetreEleves(regroupement, classe)) {
        const TChoixListeEleves choix = ChoixListeFenetreEleves(regroupement, classe);
        (choix.Regroupement ? rbRegroupement : rbClasse)->setChecked(true);
        // The list must match the button just checked, since ChoisirTitreListe and Demande read
        // the one that goes with it.
        QListWidget* liste = choix.Regroupement ? lbRegroupements : lbClasses;
        const QList<QListWidgetItem*> trouves = liste->findItems(choix.Titre, Qt::MatchExactly);
        if (!trouves.isEmpty())
            liste->setCurrentItem(trouves.front());
        // The title is set even when the list has no such row, and replaces the one put there by
        // the button's handler.
        edTitre->setText(choix.Titre);
    }
}

// Copies the stored settings into the controls. FormShow calls it with the flag up, so that
// setting a box or a counter is not taken for a choice by the user and stored again.
void TfmImprimer::ChargerParametres()
{
    // Both buttons of each pair are set, so the right one ends checked whichever was checked
    // before.
    rbPortraitB->setChecked(Options.PortraitBilan);
    rbPaysageB->setChecked(!Options.PortraitBilan);
    rbPortraitT->setChecked(Options.PortraitTableaux);
    rbPaysageT->setChecked(!Options.PortraitTableaux);
    rbPortrait->setChecked(Options.PortraitListes);
    rbPaysage->setChecked(!Options.PortraitListes);
    fdDefaut = Options.PoliceImpression;
    edPolice->setText(fdDefaut.family());
    edMargeHaut->setValue(Options.MargeHaut);
    edMargeBas->setValue(Options.MargeBas);
    edMargeGauche->setValue(Options.MargeGauche);
    edMargeDroite->setValue(Options.MargeDroite);
    // A stored level above 4 takes the last button: 7 gives index 4 and cannot read past the
    // array.
    rbGris[std::min<std::size_t>(Options.NiveauGris, 4)]->setChecked(true);
    (Options.ImpressionGris ? rbNoirEtBlanc : rbCouleur)->setChecked(true);
    // Set here as well as in the button handlers, because a button that was already checked emits
    // no signal and its handler does not run.
    for (QRadioButton* r : rbGris)
        r->setEnabled(Options.ImpressionGris);
    pnCouleur->setEnabled(!Options.ImpressionGris);
    PeindrePanneau(pnCouleur, Options.CouleurOmbrage);
    // A starting colour for the panel; the stored text colour replaces it below when it is one
    // that falls under "Autre".
    PeindrePanneau(pnCoulTxt, CouleurRVB(0, 0, 128));
    const int choix = ChoixCouleurTexte(Options.CouleurTexteImpression);
    rbCouleurTexte[static_cast<std::size_t>(choix)]->setChecked(true);
    if (choix == 3)
        PeindrePanneau(pnCoulTxt, Options.CouleurTexteImpression);
    edTailleApprMax->setValue(TailleApprRetenue(Options.TailleMaxAppr));
    cbNbLigPage->setValue(Options.NombreLignesParPage);
    cbImprElSuppr->setChecked(Options.ImprimerElevesSupprimes);
}

// Fills the five folder controls from three sources: reports and chart syntheses share one list,
// the tables and the teachers' charts another. The first row of each list is made current, so that
// a folder is chosen even if no name is preferred.
void TfmImprimer::RemplirChoixDossiers()
{
    RemplirImpr(lbDossiersBulletins, DossiersBulletins());
    RemplirImpr(cbSynth, DossiersBulletins());
    RemplirImpr(lbDossiersReleves, DossiersReleves());
    RemplirImpr(cbDossiersProf, DossiersProfesseurs());
    RemplirImpr(cbProfs, DossiersProfesseurs());
    if (lbDossiersBulletins->count() > 0)
        lbDossiersBulletins->setCurrentRow(0);
    if (lbDossiersReleves->count() > 0)
        lbDossiersReleves->setCurrentRow(0);
}

// Chooses a folder, fills the class combo and the class list from it, then the student combos. The
// folder comes from ComboDossiers or, failing that, from ListeDossiers; callers pass one and null
// for the other. Dossier and Tableau are only preferences: a name not found leaves the current
// entry, or the first.
void TfmImprimer::RemplirChoixClasses(const QString& Dossier, const QString& Tableau, QListWidget* ListeDossiers,
                                      QComboBox* ComboDossiers, QListWidget* ListeClasses_, QComboBox* ComboClasse,
                                      QComboBox* ComboEleve, QComboBox* ComboAPartir, bool Synthese)
{
    const QScopedValueRollback remplissage(enRemplissage_, true);
    // Cleared before a folder is looked for, so that no class of the former folder remains when
    // there is none.
    ComboClasse->clear();
    ListeClasses_->clear();
    QString dossier;
    if (ComboDossiers && ComboDossiers->count() > 0) {
        ChoisirImpr(ComboDossiers, Dossier);
        dossier = ComboDossiers->currentText();
    } else if (ListeDossiers && ListeDossiers->count() > 0) {
        ChoisirImpr(ListeDossiers, Dossier);
        dossier = CourantImpr(ListeDossiers);
    }
    if (!dossier.isEmpty()) {
        const QStringList tableaux = TableauxDossier(dossier, Synthese);
        ComboClasse->addItems(tableaux);
        // Both hold the same names in the same order, so one index serves for the two: the class
        // at 2 in the combo is row 2 of the list.
        ListeClasses_->addItems(tableaux);
        ChoisirImpr(ComboClasse, Tableau);
        if (ComboClasse->currentIndex() >= 0)
            ListeClasses_->item(ComboClasse->currentIndex())->setSelected(true);
    }
    // Called even without a folder or class, because it also empties the student combos.
    RemplirChoixEleves(dossier, ComboClasse->currentText(), Synthese, ComboAPartir, ComboEleve);
}

// Fills the two student combos and ltabel side by side, one entry each per student, so the three
// keep the same indexes. ltabel is shared by the report, transcript and chart pages and holds the
// ids of the last filling alone: read it straight after the call that filled it.
void TfmImprimer::RemplirChoixEleves(const QString& Dossier, const QString& Tableau, bool Synthese,
                                     QComboBox* ComboAPartir, QComboBox* ComboEleve)
{
    ComboAPartir->clear();
    ComboEleve->clear();
    ltabel->clear();
    for (const TEleveChoix& e : ElevesChoix(Dossier, Tableau, Synthese, !fmTableau.isNull())) {
        ltabel->addItem(QString::number(e.Id));
        ComboAPartir->addItem(e.Libelle);
        ComboEleve->addItem(e.Libelle);
    }
    // An empty class leaves both combos with no current entry.
    if (ComboEleve->count() > 0) {
        ComboEleve->setCurrentIndex(0);
        ComboAPartir->setCurrentIndex(0);
    }
}

// Chooses the folder first, since the tables listed are those of the folder then current, which
// may not be the one asked for. Without any folder nothing is changed.
void TfmImprimer::RemplirChoixTableaux(const QString& Dossier, const QString& Tableau)
{
    if (cbDossiersProf->count() == 0)
        return;
    const QScopedValueRollback remplissage(enRemplissage_, true);
    ChoisirImpr(cbDossiersProf, Dossier);
    RemplirImpr(cbTableauxProf, TableauxDossier(cbDossiersProf->currentText(), false));
    ChoisirImpr(cbTableauxProf, Tableau);
}

// Enables or disables the three choices together; the checked one stays checked. ChoisirGraphique
// and ActualiserGraphiques both use it.
void TfmImprimer::ActiverChoixEleveGraphique(bool Actif)
{
    for (QRadioButton* r : {rbgraphEl, rbGraphApEl, rbgraphTousEl})
        r->setEnabled(Actif);
}


// Checks the right to the page, proposes the period and refreshes the controls. The proposal
// replaces a period the user had set there before leaving the page.
void TfmImprimer::PageControl1Change(int Onglet)
{
    if (!OngletImpressionAutorise(static_cast<OngletImpression>(Onglet), NiveauAcces, Options.ProfImprimerSyntheses)) {
        AfficherMessage(TypeMessage::Information, kMessageOngletsProfesseur, BoutonsMessage::Ok);
        // This emits currentChanged and runs the whole method again for the tables page, which
        // sets the period and the controls; the outer call has nothing left to do and returns.
        PageControl1->setCurrentIndex(static_cast<int>(OngletImpression::Tableaux));
        return;
    }
    const int periode = PeriodeProposee(!fmTableau.isNull());
    switch (static_cast<OngletImpression>(Onglet)) {
    case OngletImpression::Bulletins:
        cbPeriodeBull->setValue(periode);
        break;
    case OngletImpression::Releves:
        cbPeriodeRel->setValue(periode);
        break;
    case OngletImpression::Tableaux:
        cbPeriodeTab->setValue(periode);
        break;
    case OngletImpression::Graphiques:
        edgraphper->setValue(periode);
        break;
    default:
        break;
    }
    ActualiserControles();
}

// Serves the report page and, with Releves true, the transcripts page. It picks the controls of
// the page, describes their state in a TEtatBulletins, asks the rules for the result and applies
// it. The decisions belong to EtatBulletins and EtatReleves; this method only reads and sets
// controls.
void TfmImprimer::ActualiserBulletins(bool Releves)
{
    QListWidget* dossiers = Releves ? lbDossiersReleves : lbDossiersBulletins;
    QListWidget* classes = Releves ? lbClassesReleves : lbClassesBulletins;
    QComboBox* classe = Releves ? ComboBoxRelevesUneClasse : ComboBoxBulletinUneClasse;
    QRadioButton* une = Releves ? rb1ClasseReleves : rb1Classe;
    QRadioButton* selection = Releves ? rbSelClassesReleves : rbSelClasses;
    QRadioButton* toutes = Releves ? rbToutesLesClassesReleves : rbToutesLesClasses;
    QRadioButton* vierge = Releves ? rbRelVierge : rbBullVierge;
    QRadioButton* unEleve = Releves ? rb1EleveReleve : rb1Eleve;
    QRadioButton* aPartir = Releves ? rbAPartirDeReleves : rbAPartirde;
    QRadioButton* tous = Releves ? rbTousLesElevesReleves : rbTousLesEleves;
    QComboBox* comboEleve = Releves ? cb1EleveReleve : cb1EleveBulletin;
    QComboBox* comboAPartir = Releves ? cbApartirDeReleve : cbAPartirDeBulletin;

    TEtatBulletins etat;
    etat.NombreDossiers = dossiers->count();
    // The current row counts here, not the ticks: the folder lists allow a single choice.
    etat.DossierSelectionne = CourantImpr(dossiers);
    etat.Document = rbBrevet->isChecked() ? DocumentBulletin::FicheBrevet
        : rbBilanCC->isChecked()          ? DocumentBulletin::BilanClasse
                                          : DocumentBulletin::Bulletin;
    etat.Elements = ElementsImpr(une, selection);
    // Index -1 means that no class is chosen.
    etat.ClasseChoisie = classe->currentIndex() >= 0;
    etat.Eleves = ElevesImpr(vierge, unEleve, aPartir);
    const TControlesBulletins c = Releves ? EtatReleves(etat) : EtatBulletins(etat);

    dossiers->setVisible(c.ListeDossiersVisible);
    classes->setVisible(c.ListeClassesVisible);
    classe->setVisible(c.ComboClasseVisible);
    if (!Releves) {
        rbBrevet->setEnabled(c.BrevetActif);
        // The rules may turn a document that is not allowed back into a plain report; the button
        // then has to follow, or Demande would still send the old choice.
        if (c.Document == DocumentBulletin::Bulletin && !rbBulletin->isChecked())
            rbBulletin->setChecked(true);
        cbPeriodeBull->setEnabled(c.PeriodeActive);
        gbContenu->setVisible(c.OrientationEtContenuVisibles);
        gbOrientationB->setVisible(c.OrientationEtContenuVisibles);
        // These values come from Options, which the handlers keep up to date. The flag raised by
        // ActualiserControles stops the assignments from running those handlers.
        cbSmBilanCC->setChecked(Options.SousMatieresBilan);
        edNbLigPageBilanCC->setValue(Options.NombreLignesPageBilan);
        edNbCopiesB->setValue(Options.NombreCopiesBulletins);
    } else {
        edNbCopiesR->setValue(Options.NombreCopiesReleves);
    }
    (Releves ? gbElevesR : gbElevesB)->setVisible(c.ChoixElevesVisible);
    vierge->setEnabled(c.ViergeActif);
    for (QRadioButton* r : {unEleve, aPartir, tous})
        r->setEnabled(c.AutresChoixActifs);
    // When the rules fall back to all the students, the button follows, so that a disabled choice
    // does not stay checked.
    if (c.Eleves == ChoixEleves::Tous && !tous->isChecked())
        tous->setChecked(true);
    comboEleve->setVisible(c.ComboUnEleveVisible);
    comboAPartir->setVisible(c.ComboAPartirVisible);
    btnImprimer->setEnabled(c.ImprimerActif);
    btnApercu->setEnabled(c.ApercuActif);
    // Keeps the ticks in step with the choice, since Demande reads them: the single class is
    // ticked alone, "Toutes les classes" ticks every row. With a selection of classes the user's
    // own ticks are left alone.
    if (une->isChecked()) {
        classes->clearSelection();
        // Both bounds are tested because item() gives null for a row that does not exist.
        if (classe->currentIndex() >= 0 && classe->currentIndex() < classes->count())
            classes->item(classe->currentIndex())->setSelected(true);
    } else if (toutes->isChecked()) {
        classes->selectAll();
    }
}

// Works like ActualiserBulletins, with the chart rules: describe the page, ask EtatGraphiques,
// apply the answer. The chart type is part of the state, as some charts are drawn per class and
// take no student.
void TfmImprimer::ActualiserGraphiques()
{
    TEtatGraphiques etat;
    etat.Professeurs = rbProf->isChecked();
    etat.NombreDossiersProfesseurs = cbProfs->count();
    etat.NombreDossiersSyntheses = cbSynth->count();
    etat.Elements = ElementsImpr(rbgraphcla, rbgraphSelCla);
    etat.ClasseChoisie = cbgraphtab->currentIndex() >= 0;
    // Null stands for the blank document, which this page does not offer.
    etat.Eleves = ElevesImpr(nullptr, rbgraphEl, rbGraphApEl);
    etat.TypeGraphique = TypeGraphique;
    const TControlesGraphiques c = EtatGraphiques(etat);
    cbProfs->setVisible(c.ComboProfesseursVisible);
    cbSynth->setVisible(c.ComboSynthesesVisible);
    lbClaGraph->setVisible(c.ListeClassesVisible);
    cbgraphtab->setVisible(c.ComboClasseVisible);
    for (QRadioButton* r : {rbgraphEl, rbGraphApEl, rbgraphTousEl})
        r->setVisible(c.ChoixElevesVisible);
    ActiverChoixEleveGraphique(c.ChoixElevesActifs);
    if (c.Eleves == ChoixEleves::Tous && !rbgraphTousEl->isChecked())
        rbgraphTousEl->setChecked(true);
    cbgraphEl->setVisible(c.ComboUnEleveVisible);
    cbgraphApEl->setVisible(c.ComboAPartirVisible);
    btnImprimer->setEnabled(c.ImprimerActif);
    btnApercu->setEnabled(c.ApercuActif);
    // The same mirroring as on the report page: one class ticks its own row, all the classes tick
    // every row, and a selection is not touched.
    if (rbgraphcla->isChecked()) {
        lbClaGraph->clearSelection();
        if (cbgraphtab->currentIndex() >= 0 && cbgraphtab->currentIndex() < lbClaGraph->count())
            lbClaGraph->item(cbgraphtab->currentIndex())->setSelected(true);
    } else if (rbgraphTteCla->isChecked()) {
        lbClaGraph->selectAll();
    }
}

// The one place where the controls of the current page are brought into line with the choices;
// most handlers end here. Other pages are left alone and catch up when they are opened.
void TfmImprimer::ActualiserControles()
{
    // Does nothing while the dialog is being filled or while a refresh is under way, so a caller
    // that fills must lower the flag before calling.
    if (enRemplissage_)
        return;
    // The lines below check buttons and set values, whose handlers call this method again. The
    // raised flag cuts that loop short, and is lowered on every way out.
    const QScopedValueRollback remplissage(enRemplissage_, true);
    switch (static_cast<OngletImpression>(PageControl1->currentIndex())) {
    case OngletImpression::Bulletins:
        ActualiserBulletins(false);
        break;
    case OngletImpression::Releves:
        ActualiserBulletins(true);
        break;
    case OngletImpression::Tableaux: {
        // An index of 0 or more means that something is chosen; printing a table needs to know
        // this for the folder and for the table.
        const TControlesTableaux c = EtatTableaux(cbDossiersProf->currentIndex() >= 0,
                                                  cbTableauxProf->currentIndex() >= 0, rbCertainesColonnes->isChecked());
        btnImprimer->setEnabled(c.ImprimerActif);
        btnApercu->setEnabled(c.ApercuActif);
        cbTabSm->setChecked(Options.SousMatieresTableaux);
        cbRangDev->setChecked(Options.RangsDevoirs);
        edNbLigPageTab->setValue(Options.NombreLignesPageTableau);
        break;
    }
    case OngletImpression::Listes: {
        const TControlesListes c = EtatListes(rbClasse->isChecked(), edTitre->text());
        lbClasses->setVisible(c.ListeClassesVisible);
        lbRegroupements->setVisible(c.ListeRegroupementsVisible);
        gbTri->setVisible(c.TriVisible);
        // The pair is set from the option both ways, so exactly one of the two shows as chosen.
        rbTriAlpha->setChecked(Options.TriAlphaClasse);
        rbTriAlphaCla->setChecked(!Options.TriAlphaClasse);
        btnImprimer->setEnabled(c.BoutonsActifs);
        btnApercu->setEnabled(c.BoutonsActifs);
        cbNbLigPage->setValue(Options.NombreLignesParPage);
        break;
    }
    case OngletImpression::Graphiques:
        ActualiserGraphiques();
        break;
    case OngletImpression::Parametres:
        // The settings page has no document of its own, so there is nothing to print or preview
        // from it; the other pages set both buttons again when they are opened.
        btnImprimer->setEnabled(false);
        btnApercu->setEnabled(false);
        edMargeHaut->setValue(Options.MargeHaut);
        edMargeBas->setValue(Options.MargeBas);
        edMargeGauche->setValue(Options.MargeGauche);
        edMargeDroite->setValue(Options.MargeDroite);
        cedyAdr->setValue(PositionAdresseMm(Options.PositionAdresseY));
        break;
    }
}

// Gathers the settings from the controls into Options and saves them, whichever button closed the
// dialog: there is no way to leave that drops them.
void TfmImprimer::FormClose()
{
    // Closing by the title bar comes through closeEvent and then, by way of reject, through done.
    // The flag makes the second call do nothing; showEvent lowers it for the next showing.
    if (stocke_)
        return;
    stocke_ = true;
    // The choices go with the window; a file that refuses them (the writer
    // has said why) leaves the settings as it holds them.
    const TFichierOptions avant = Options;
    Options.PoliceImpression = fdDefaut;
    Options.MargeHaut = edMargeHaut->value();
    Options.MargeBas = edMargeBas->value();
    Options.MargeGauche = edMargeGauche->value();
    Options.MargeDroite = edMargeDroite->value();
    // Only a checked button changes the level, and its index is the value stored.
    for (std::size_t i = 0; i < rbGris.size(); ++i)
        if (rbGris[i]->isChecked())
            Options.NiveauGris = static_cast<uint8_t>(i);
    Options.ImpressionGris = rbNoirEtBlanc->isChecked();
    // The colour comes from the panel's property, even when printing in black and white, so the
    // user's choice is kept for later.
    Options.CouleurOmbrage = CouleurDe(pnCouleur);
    // Index 3 takes the panel's colour, so the panel is passed along with each choice and
    // CouleurTexteChoisie decides.
    for (int i = 0; i < 4; ++i)
        if (rbCouleurTexte[static_cast<std::size_t>(i)]->isChecked())
            Options.CouleurTexteImpression = CouleurTexteChoisie(i, CouleurDe(pnCoulTxt));
    Options.TailleMaxAppr = TailleApprRetenue(edTailleApprMax->value());
    Options.PortraitBilan = rbPortraitB->isChecked();
    Options.PortraitTableaux = rbPortraitT->isChecked();
    Options.PortraitListes = rbPortrait->isChecked();
    Options.ImprimerElevesSupprimes = cbImprElSuppr->isChecked();
    Options.NombreLignesParPage = cbNbLigPage->value();
    Options.PositionAdresseY = PositionAdresseDixiemes(cedyAdr->value());
    if (!EnregistrerParametresGeneraux())
        Options = avant;
}

// The way of the title bar's close button. The settings are taken before QDialog ends the dialog.
void TfmImprimer::closeEvent(QCloseEvent* Event)
{
    FormClose();
    QDialog::closeEvent(Event);
}

// Accept, reject and Escape all end here, so the settings are stored before the dialog hides and
// its result is given.
void TfmImprimer::done(int Resultat)
{
    FormClose();
    QDialog::done(Resultat);
}

} // namespace qv
