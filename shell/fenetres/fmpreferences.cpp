/*
 * Builds a three-tab settings dialog and carries values between its controls and the global
 * Options. Each showing reloads the controls; OK copies them all back, has the settings saved, and
 * either restores the earlier values on failure or refreshes the main window and the table window.
 * The default-colour buttons and the sort button act at once, without waiting for OK. The two
 * colour tabs are built from tables, and the indexes used to place a panel are the same ones used
 * to load and save it, so building, loading and saving must agree on them.
 */
#include "shell/fenetres/fmpreferences.h"

#include "base/fenetres/outilsfenetres.h"
#include "base/fichieroptions.h"
#include "base/listesbase.h"
#include "base/outils.h"
#include "base/parametresgeneraux.h"
#include "base/servicesfenetres.h"
#include "platform/boitemessage.h"
#include "shell/fenetres/controlescouleurs.h"
#include "shell/fenetres/fmprincipale.h"
#include "shell/preferences.h"
#include "tables/fenetres/fmtableau.h"
#include "tables/procedurestableaux.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>

namespace qv {

QPointer<TfmPreferences> fmPreferences;

namespace {

constexpr int kAidePreferences = 307;

// Appends to the layout, so the order of the calls is the order on screen. The parent widget owns
// the box.
QCheckBox* CasePreferences(QWidget* Parent, QLayout* Zone, const char* Nom, const QString& Texte)
{
    auto* c = new QCheckBox(Texte, Parent);
    c->setObjectName(QString::fromLatin1(Nom));
    Zone->addWidget(c);
    return c;
}

// Radio buttons exclude one another among those sharing a parent, so each independent choice needs
// its own Parent.
QRadioButton* RadioPreferences(QWidget* Parent, QLayout* Zone, const char* Nom, const QString& Texte)
{
    auto* r = new QRadioButton(Texte, Parent);
    r->setObjectName(QString::fromLatin1(Nom));
    Zone->addWidget(r);
    return r;
}

// Unlike the two helpers above, leaves the placing to the caller, because the panels go into
// chosen grid cells.
TPanneauCouleur* PanneauPreferences(QWidget* Parent, const QString& Nom)
{
    auto* p = new TPanneauCouleur(Parent);
    p->setObjectName(Nom);
    return p;
}

} // namespace

TfmPreferences::TfmPreferences(QWidget* AOwner)
    : QDialog(AOwner)
{
    setObjectName(QStringLiteral("fmPreferences"));
    setWindowTitle(QStringLiteral("Préférences"));
    // CustomizeWindowHint drops the default title bar hints, so the title and the close button
    // have to be asked for by name.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* colonne = new QVBoxLayout(this);
    pcPreferences = new QTabWidget(this);
    pcPreferences->setObjectName(QStringLiteral("pcPreferences"));
    // The pages are created without a parent; addTab hands them to the tab widget, which then owns
    // them.
    pcPreferences->addTab(CreerPageOptions(), QStringLiteral("Options"));
    pcPreferences->addTab(CreerPageCouleurs(), QStringLiteral("Couleurs"));
    pcPreferences->addTab(CreerPageGraphiques(), QStringLiteral("Graphiques"));
    colonne->addWidget(pcPreferences);

    auto* boutons = new QHBoxLayout;
    AjouterBoutonAide(this, boutons, kAidePreferences);
    boutons->addStretch();
    bOK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&OK"), this);
    bOK->setObjectName(QStringLiteral("bOK"));
    bAnnuler = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Annuler"), this);
    bAnnuler->setObjectName(QStringLiteral("bAnnuler"));
    boutons->addWidget(bOK);
    boutons->addWidget(bAnnuler);
    colonne->addLayout(boutons);

    connect(bOK, &QPushButton::clicked, this, &TfmPreferences::bOKClick);
    // Cancel leaves the settings as they are.
    connect(bAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    fmPreferences = this;
}

QWidget* TfmPreferences::CreerPageOptions()
{
    auto* page = new QWidget;
    auto* grille = new QGridLayout(page);

    auto* barres = new QGroupBox(QStringLiteral(" Barres d'outils "), page);
    auto* zoneBarres = new QVBoxLayout(barres);
    cbStandard = CasePreferences(barres, zoneBarres, "cbStandard", QStringLiteral("Standard"));
    cbBases = CasePreferences(barres, zoneBarres, "cbBases", QStringLiteral("Données de bases"));
    cbDivers = CasePreferences(barres, zoneBarres, "cbDivers", QStringLiteral("Dossiers"));
    cbGraphiques = CasePreferences(barres, zoneBarres, "cbGraphiques", QStringLiteral("Graphiques"));
    cbOutils = CasePreferences(barres, zoneBarres, "cbOutils", QStringLiteral("Outils"));
    grille->addWidget(barres, 0, 0);

    auto* demarrage = new QGroupBox(QStringLiteral(" Fenêtre de démarrage "), page);
    auto* zoneDemarrage = new QVBoxLayout(demarrage);
    rbAucune = RadioPreferences(demarrage, zoneDemarrage, "rbAucune", QStringLiteral("Aucune"));
    rbDossProf = RadioPreferences(demarrage, zoneDemarrage, "rbDossProf", QStringLiteral("Dossiers des professeurs"));
    rbDossBull = RadioPreferences(demarrage, zoneDemarrage, "rbDossBull", QStringLiteral("Dossiers des synthèses"));
    rbEleRgr = RadioPreferences(demarrage, zoneDemarrage, "rbEleRgr", QStringLiteral("Elèves et regroupements"));
    grille->addWidget(demarrage, 0, 1);

    auto* bases = new QGroupBox(QStringLiteral(" Données de bases "), page);
    auto* zoneBases = new QVBoxLayout(bases);
    cbGriser = CasePreferences(bases, zoneBases, "cbGriser", QStringLiteral("Griser un élève sur 2"));
    cbInfoOblige = CasePreferences(bases, zoneBases, "cbInfoOblige", QStringLiteral("Informations obligatoires"));
    grille->addWidget(bases, 1, 0);

    auto* divers = new QGroupBox(QStringLiteral(" Divers "), page);
    auto* zoneDivers = new QVBoxLayout(divers);
    // A box of its own inside the other one keeps the two palette buttons a separate exclusive
    // pair.
    auto* palettes = new QGroupBox(QStringLiteral("Choix des couleurs des matières"), divers);
    auto* zonePalettes = new QHBoxLayout(palettes);
    rbPalette1 = RadioPreferences(palettes, zonePalettes, "rbPalette1", QStringLiteral("Palette 1"));
    rbPalette2 = RadioPreferences(palettes, zonePalettes, "rbPalette2", QStringLiteral("Palette 2"));
    zoneDivers->addWidget(palettes);
    cbNomsLongs = CasePreferences(divers, zoneDivers, "cbNomsLongs", QStringLiteral("Libellé long des matières"));
    cbActiverControleAppr = CasePreferences(divers, zoneDivers, "cbActiverControleAppr",
                                 QStringLiteral("Activer le contrôle des appréciations dans les synthèses"));
    grille->addWidget(divers, 1, 1);

    wbxtrier = new QPushButton(QStringLiteral("Trier"), page);
    wbxtrier->setObjectName(QStringLiteral("wbxtrier"));
    wbxtrier->setToolTip(QStringLiteral("Trier par ordre alphabétique les élèves de tous les tableaux"));
    connect(wbxtrier, &QPushButton::clicked, this, &TfmPreferences::wbxtrierClick);
    grille->addWidget(wbxtrier, 2, 0, Qt::AlignLeft);
    // Row 3 is empty and takes the spare height, which keeps the groups packed at the top.
    grille->setRowStretch(3, 1);
    return page;
}

QWidget* TfmPreferences::CreerPageCouleurs()
{
    auto* page = new QWidget;
    auto* grille = new QGridLayout(page);
    // Position i ties a group to its background panel and its text grid, here and again when
    // colours are loaded and saved. Both arrays have eight slots, so the table may not hold more
    // groups than that.
    for (size_t i = 0; i < GroupesCouleursListes.size(); ++i) {
        const TGroupeCouleursListe& groupe = GroupesCouleursListes[i];
        auto* boite = new QGroupBox(QString::fromUtf8(groupe.Titre), page);
        auto* zone = new QGridLayout(boite);
        zone->addWidget(new QLabel(QStringLiteral("Fond"), boite), 0, 0);
        zone->addWidget(new QLabel(QStringLiteral("Texte"), boite), 0, 1);
        PanneauxFond[i] = PanneauPreferences(boite, QString::fromLatin1(groupe.Panneau));
        zone->addWidget(PanneauxFond[i], 1, 0, Qt::AlignTop);
        GrillesTexte[i] = new TGrilleCouleurs(boite);
        GrillesTexte[i]->setObjectName(QString::fromLatin1(groupe.Grille));
        zone->addWidget(GrillesTexte[i], 1, 1);
        // Four boxes to a row: group 5 lands in row 1, column 1. Eight groups fill rows 0 and 1,
        // and the two single-colour boxes below take row 2.
        grille->addWidget(boite, int(i) / 4, int(i) % 4);
    }
    auto* verrouillee = new QGroupBox(QStringLiteral(" Période verrouillée "), page);
    auto* zoneVerrouillee = new QVBoxLayout(verrouillee);
    zoneVerrouillee->addWidget(new QLabel(QStringLiteral("Fond"), verrouillee));
    pnCoulPerVer = PanneauPreferences(verrouillee, QStringLiteral("pnCoulPerVer"));
    zoneVerrouillee->addWidget(pnCoulPerVer);
    grille->addWidget(verrouillee, 2, 0);
    auto* supprimes = new QGroupBox(QStringLiteral(" Elèves supprimés "), page);
    auto* zoneSupprimes = new QVBoxLayout(supprimes);
    zoneSupprimes->addWidget(new QLabel(QStringLiteral("Texte"), supprimes));
    pnElSuppr = PanneauPreferences(supprimes, QStringLiteral("pnElSuppr"));
    zoneSupprimes->addWidget(pnElSuppr);
    grille->addWidget(supprimes, 2, 1);
    btnCouleursParDefaut = new QPushButton(QStringLiteral("Couleurs par défaut"), page);
    btnCouleursParDefaut->setObjectName(QStringLiteral("btnCouleursParDefaut"));
    connect(btnCouleursParDefaut, &QPushButton::clicked, this, &TfmPreferences::btnCouleursParDefautClick);
    grille->addWidget(btnCouleursParDefaut, 2, 3, Qt::AlignRight | Qt::AlignBottom);
    return page;
}

// Walks the chart table once, opening a group box at each change of title and filling it two
// entries to a line.
QWidget* TfmPreferences::CreerPageGraphiques()
{
    auto* page = new QWidget;
    auto* grille = new QGridLayout(page);
    QGroupBox* boite = nullptr;
    QGridLayout* zone = nullptr;
    int groupes = 0;
    int ligne = 0;
    QString titre;
    // The qualifier is needed because the member array of the same name hides the table inside the
    // class.
    for (const TPanneauGraphique& p : qv::PanneauxGraphiques) {
        // Only the previous title is compared, so entries of one group must be adjacent in the
        // table; a title that came back later would open a second box.
        if (!boite || titre != QString::fromUtf8(p.Groupe)) {
            titre = QString::fromUtf8(p.Groupe);
            boite = new QGroupBox(titre, page);
            zone = new QGridLayout(boite);
            // Three boxes to a row: the fifth box, with groupes at 4, goes to row 1, column 1.
            grille->addWidget(boite, groupes / 3, groupes % 3, Qt::AlignTop);
            ++groupes;
            ligne = 0;
        }
        // Each entry takes a label cell and a panel cell. With ligne at 3 the label is in row 1,
        // column 2, and the panel in column 3.
        zone->addWidget(new QLabel(QString::fromUtf8(p.Libelle), boite), ligne / 2, (ligne % 2) * 2);
        // Stored under the entry's own number, not its place in the table, so that slot k matches
        // Options.CouleursGraphiques[k]. Loading and saving use all 38 slots without a null test,
        // so the table must cover each of them.
        PanneauxGraphiques[size_t(p.Entree)] = PanneauPreferences(boite, QString::fromLatin1(p.Nom));
        zone->addWidget(PanneauxGraphiques[size_t(p.Entree)], ligne / 2, (ligne % 2) * 2 + 1);
        ++ligne;
    }
    btnCouleursDefaut = new QPushButton(QStringLiteral("Couleurs par défaut"), page);
    btnCouleursDefaut->setObjectName(QStringLiteral("btnCouleursDefaut"));
    connect(btnCouleursDefaut, &QPushButton::clicked, this, &TfmPreferences::btnCouleursDefautClick);
    // One row past groupes / 3 is below the last box for any count: with 7 boxes the last is in
    // row 2 and the button in row 3.
    grille->addWidget(btnCouleursDefaut, groupes / 3 + 1, 2, Qt::AlignRight);
    return page;
}

void TfmPreferences::showEvent(QShowEvent* Evenement)
{
    QDialog::showEvent(Evenement);
    // A spontaneous show comes from the window system, as when a minimised window is restored;
    // reloading then would wipe choices not yet confirmed.
    if (!Evenement->spontaneous())
        FormShow();
}

// The dialog object is reused, so this reload is also what discards choices abandoned with Annuler
// at an earlier showing.
void TfmPreferences::FormShow()
{
    ServicesFenetres().DefinirContexteAide(kAidePreferences);
    cbStandard->setChecked(Options.BarreStandard);
    cbBases->setChecked(Options.BarreBases);
    cbDivers->setChecked(Options.BarreDossiers);
    cbGraphiques->setChecked(Options.BarreGraphiques);
    cbOutils->setChecked(Options.BarreOutils);
    // The position in this array is the stored number, 0 to 3, and must stay in step with the
    // values bOKClick writes.
    const std::array<QRadioButton*, 4> demarrage{rbAucune, rbDossProf, rbDossBull, rbEleRgr};
    // A stored number above 3 is brought down to 3, the last button, instead of indexing past the
    // array.
    demarrage[std::min<size_t>(Options.FenetreDemarrage, 3)]->setChecked(true);
    cbGriser->setChecked(Options.GriserLignes);
    cbInfoOblige->setChecked(Options.InformationsObligatoires);
    (Options.Palette1 ? rbPalette1 : rbPalette2)->setChecked(true);
    cbNomsLongs->setChecked(Options.LibellesMatieres);
    cbActiverControleAppr->setChecked(Options.ControleAppreciations);
    AfficherCouleursListes();
    AfficherCouleursGraphiques();
    // The starting tab is worked out at each showing, after the controls are loaded.
    pcPreferences->setCurrentIndex(OngletPreferencesInitial(DialogueImpressionCree));
}

void TfmPreferences::AfficherCouleursListes()
{
    for (size_t i = 0; i < GroupesCouleursListes.size(); ++i) {
        // Each group uses two neighbouring entries, text first and background next: a group whose
        // Entree is 4 reads its text colour from 4 and its background from 5.
        const size_t entree = size_t(GroupesCouleursListes[i].Entree);
        // A colour of none of the sixteen cells leaves the grid as it was.
        GrillesTexte[i]->DefinirIndexPremierPlan(IndexCouleurStandard(Options.CouleursGrilles[entree]));
        PanneauxFond[i]->DefinirCouleur(Options.CouleursGrilles[entree + 1]);
    }
    pnCoulPerVer->DefinirCouleur(Options.CouleurColonneSpeciale());
    pnElSuppr->DefinirCouleur(Options.CouleurElevesSupprimes);
}

void TfmPreferences::AfficherCouleursGraphiques()
{
    for (size_t k = 0; k < PanneauxGraphiques.size(); ++k)
        PanneauxGraphiques[k]->DefinirCouleur(Options.CouleursGraphiques[k]);
}

// Fills Options from the controls before saving, since the save call takes no argument. The dialog
// closes only if that save succeeds.
void TfmPreferences::bOKClick()
{
    // Settings the file refuses (the writer has said why) are not kept: the
    // dialog stays on the choices, for another try or Annuler.
    const TFichierOptions avant = Options;
    Options.BarreStandard = cbStandard->isChecked();
    Options.BarreBases = cbBases->isChecked();
    Options.BarreDossiers = cbDivers->isChecked();
    Options.BarreGraphiques = cbGraphiques->isChecked();
    Options.BarreOutils = cbOutils->isChecked();
    // Tested in turn, giving 1, 2 or 3; "Aucune", or no button checked, gives 0.
    Options.FenetreDemarrage = rbDossProf->isChecked() ? 1 : rbDossBull->isChecked() ? 2 : rbEleRgr->isChecked() ? 3 : 0;
    Options.GriserLignes = cbGriser->isChecked();
    Options.InformationsObligatoires = cbInfoOblige->isChecked();
    Options.Palette1 = rbPalette1->isChecked();
    Options.LibellesMatieres = cbNomsLongs->isChecked();
    Options.ControleAppreciations = cbActiverControleAppr->isChecked();
    for (size_t i = 0; i < GroupesCouleursListes.size(); ++i) {
        // Same pairing as when loading: text at entree, background just after it.
        const size_t entree = size_t(GroupesCouleursListes[i].Entree);
        Options.CouleursGrilles[entree] = GrillesTexte[i]->CouleurPremierPlan();
        Options.CouleursGrilles[entree + 1] = PanneauxFond[i]->Couleur();
    }
    // The accessor is assigned through, so this writes the same setting that
    // AfficherCouleursListes reads.
    Options.CouleurColonneSpeciale() = pnCoulPerVer->Couleur();
    Options.CouleurElevesSupprimes = pnElSuppr->Couleur();
    for (size_t k = 0; k < PanneauxGraphiques.size(); ++k)
        Options.CouleursGraphiques[k] = PanneauxGraphiques[k]->Couleur();

    if (!EnregistrerParametresGeneraux()) {
        // Puts back every field as it was at the click, while the controls keep the user's
        // choices. Default colours applied earlier by the buttons were already in that copy, so
        // they stay.
        Options = avant;
        return;
    }
    // The cast gives null when the dialog has no parent or another kind of parent, and the tool
    // bars are then left alone.
    if (auto* principale = qobject_cast<TfmPrincipale*>(parentWidget()))
        principale->DisposerBarresOutils();
    // The table window may not exist; when it does, it is refreshed so that it can follow the new
    // settings.
    if (fmTableau)
        fmTableau->AfficherPeriode();
    accept();
}

void TfmPreferences::btnCouleursParDefautClick()
{
    // At once into the settings: a Cancel keeps them.
    AppliquerCouleursListesParDefaut(Options);
    // Reloads only this tab's colours, so unconfirmed choices on the other two tabs are untouched.
    AfficherCouleursListes();
}

// Like its counterpart for the lists, writes straight into Options. Annuler does not undo it,
// because the dialog keeps no copy from before the button was pressed.
void TfmPreferences::btnCouleursDefautClick()
{
    AppliquerCouleursGraphiquesParDefaut(Options);
    AfficherCouleursGraphiques();
}

// Independent of the settings: the sort runs as soon as the user confirms, and neither OK nor
// Annuler affects it afterwards. Any answer other than Oui leaves the tables alone.
void TfmPreferences::wbxtrierClick()
{
    if (AfficherMessage(TypeMessage::Confirmation, kQuestionTrierTableaux, BoutonsMessage::OuiNon, this)
        != ReponseMessage::Oui)
        return;
    // Override cursors stack, so each path out of here must restore exactly once.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The two lists are sorted one after the other; an exception from the first call means the
        // second is not started.
        TrierTousLesTableaux(ListeDossSynth);
        TrierTousLesTableaux(ListeProfesseurs);
    } catch (const std::exception& erreur) {
        // Restored before the error is reported, so that the message does not appear under a wait
        // cursor.
        QApplication::restoreOverrideCursor();
        SignalerErreur(QStringLiteral("La commande n'a pas pu aboutir. "), QString::fromUtf8(erreur.what()));
        return;
    }
    QApplication::restoreOverrideCursor();
}

} // namespace qv
