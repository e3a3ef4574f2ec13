/*
 * Checks the functions that turn a description of the program's state into a list of menu and
 * toolbar changes, and the one that places the toolbars. Three builders, each extending the one
 * before, give a populated school, an open synthesis folder and an open synthesis; a test alters a
 * few fields, calls a state function and looks up items by name and parent menu. An item absent
 * from the list is left as it is, which differs from one switched off, and many checks turn on
 * that difference. The state is a plain value passed in, so the tests share nothing and run in any
 * order.
 */
#include "shell/etatmenus.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// A school with enough of everything for every folder command.
TEtatMenus EtatEcole()
{
    // Level 2 is the administrator in these tests, 1 the head teacher and 0 a teacher. Starting
    // from the highest level lets a test show what lowering it takes away.
    TEtatMenus e;
    e.Niveau = 2;
    e.NombreClasses = 4;
    e.NombreEleves = 90;
    e.NombreProfesseurs = 12;
    e.NombreMatieres = 10;
    e.NombreDossSynth = 3;
    e.NombreRgpments = 2;
    // The open year and the current year are equal here, so the command that returns to the
    // current year starts out disabled.
    e.AnneeDebut = e.AnneeEnCoursDebut = "25";
    e.AnneeFin = e.AnneeEnCoursFin = "26";
    return e;
}

// A synthesis folder with syntheses, its window open.
TEtatMenus EtatDossierSyntheses()
{
    // Builds on the school state, so a change to the counts there reaches these tests too. The
    // kind and name selected here feed the preview caption, which ends in "3e B".
    TEtatMenus e = EtatEcole();
    e.DossiersSyntheses = true;
    e.FenetreDossiersSyntheses = true;
    e.NombreTableaux = 3;
    e.GenreSelectionne = kGenreSynthese;
    e.NomSelectionne = "3e B";
    return e;
}

// A class synthesis open in the table window, on a normal period with
// subject columns.
TEtatMenus EtatSyntheseOuverte()
{
    TEtatMenus e = EtatDossierSyntheses();
    e.FenetreTableau = true;
    e.GenreOuvert = kGenreSynthese;
    // First of three periods, so not the last one: a later test moves to period 3 to see the
    // teacher attachment refused.
    e.PeriodeCourante = 1;
    e.NombrePeriodes = 3;
    e.NombreColonnesSousMatieres = 2;
    return e;
}

// Finds the first change whose name and parent both match; with the default empty parent, an entry
// listed under a popup menu is not found. The pointer aims into the list passed in, so with a
// temporary list it may be used only within the same expression.
const TChangementMenu* Chercher(const ChangementsMenus& Changements, const QString& Nom,
                                const QString& Parent = QString())
{
    for (const TChangementMenu& changement : Changements)
        if (changement.Nom == Nom && changement.Parent == Parent)
            return &changement;
    return nullptr;
}

// The enabled state a list of changes gives an item; nothing when it leaves it.
std::optional<bool> Actif(const ChangementsMenus& Changements, const QString& Nom,
                          const QString& Parent = QString())
{
    // Gives no value both when the item is absent and when its entry leaves the enabled state
    // alone. An empty optional is not equal to false, so a test expecting false demands an
    // explicit switch-off.
    const TChangementMenu* changement = Chercher(Changements, Nom, Parent);
    return changement ? changement->Actif : std::nullopt;
}

QString Texte(const ChangementsMenus& Changements, const QString& Nom, const QString& Parent = QString())
{
    // The marker text stands for "no caption given", whether the entry is absent or has no text,
    // so a test can compare one string in both cases.
    const TChangementMenu* changement = Chercher(Changements, Nom, Parent);
    return changement && changement->Texte ? *changement->Texte : QStringLiteral("<inchangé>");
}

// Looks at items without a parent menu only. It uses EXPECT, so one wrong item does not hide the
// others, and the case label tells which state failed.
void AttendreActifs(const ChangementsMenus& Changements, const QStringList& Noms, bool Valeur,
                    const char* Cas)
{
    for (const QString& nom : Noms)
        EXPECT_EQ(Actif(Changements, nom), std::optional<bool>(Valeur)) << Cas << ": " << nom.toStdString();
}

} // namespace

TEST(EtatMenus, RetourAAnneeEnCoursSeulementPourAdministrateurSurUneAutreAnnee)
{
    struct Cas
    {
        int niveau;
        const char* debut;
        const char* fin;
        bool actif;
    };
    // The first three rows change the level on a past year, and the last puts the administrator on
    // the current year. One row out of four enables the command.
    const Cas cas[] = {
        {2, "24", "25", true}, {1, "24", "25", false}, {0, "24", "25", false}, {2, "25", "26", false},
    };
    for (const Cas& c : cas) {
        TEtatMenus e = EtatEcole();
        e.Niveau = c.niveau;
        e.AnneeDebut = c.debut;
        e.AnneeFin = c.fin;
        const ChangementsMenus changements = EtatMenusAccueil(e);
        EXPECT_EQ(Actif(changements, "mnChargerAnneeEnCours"), c.actif) << c.niveau << " " << c.debut;
        // The caption is checked in the disabled cases too. It comes from the current year's two
        // digits, not the open year's: with "24" open it still reads 2025 - 2026.
        EXPECT_EQ(Texte(changements, "mnChargerAnneeEnCours"), QString("Revenir à l'année en cours 2025 - 2026"));
    }
}

TEST(EtatMenus, AccueilMontreLeFondEtLesAutresEtatsLeCachent)
{
    const TEtatMenus e = EtatEcole();
    ASSERT_TRUE(Chercher(EtatMenusAccueil(e), kFondPrincipal));
    EXPECT_EQ(Chercher(EtatMenusAccueil(e), kFondPrincipal)->Visible, true);
    // The three other states must carry an explicit false for the background. Leaving it out would
    // keep the home picture showing behind their windows.
    for (const auto& changements : {EtatMenusDossiers(e), EtatMenusBases(e), EtatMenusTableau(e)}) {
        ASSERT_TRUE(Chercher(changements, kFondPrincipal));
        EXPECT_EQ(Chercher(changements, kFondPrincipal)->Visible, false);
    }
    // Home leaves Quitter and the table-only items alone.
    EXPECT_FALSE(Chercher(EtatMenusAccueil(e), "mnQuitter1"));
    // The home state still opens the way to the report folders, although it hides nothing about
    // Quitter.
    EXPECT_EQ(Actif(EtatMenusAccueil(e), "mnDossiersdebulletins1"), true);
}

TEST(EtatMenus, DossierDeSynthesesSansSynthese)
{
    // The menu entries and their toolbar buttons are listed together, so a button that stops
    // following its menu shows up here.
    const QStringList commandes{"mnOuvrirTabSynth", "mnRenommerTab", "mnSupprimerTab", "mnRecupTab",
                                "mnAperuavantimpression", "mnVurorerdeclasse", "mnOrientations", "mnRestTableau",
                                "tbOuvrir", "tbImprimer", "tbApercu", "tbVurorerClasse"};
    TEtatMenus e = EtatDossierSyntheses();
    AttendreActifs(EtatMenusDossiers(e), commandes, true, "avec synthèses");
    EXPECT_EQ(Texte(EtatMenusDossiers(e), "mnAperuavantimpression1"),
              QString("du bilan du conseil de classe de 3e B"));

    // With no synthesis the commands are switched off, but the caption entry disappears from the
    // list instead of being disabled. The password command does not depend on the count and stays
    // on.
    e.NombreTableaux = 0;
    const ChangementsMenus vide = EtatMenusDossiers(e);
    AttendreActifs(vide, commandes, false, "sans synthèse");
    EXPECT_FALSE(Chercher(vide, "mnAperuavantimpression1"));
    EXPECT_EQ(Actif(vide, "mnMotdePasse"), true);
}

TEST(EtatMenus, DossierVerrouilleOuSyntheseExamenRefusentLeConseil)
{
    struct Cas
    {
        const char* nom;
        bool verrouille;
        int genre;
        int niveau;
        bool conseil;
    };
    // The first row is the accepted case, and each later row changes one field of it: the lock,
    // the kind, then the level. A failure therefore points to a single condition.
    const Cas cas[] = {
        {"ouvert", false, kGenreSynthese, 2, true},
        {"verrouillé", true, kGenreSynthese, 2, false},
        {"examen", false, kGenreSyntheseExamen, 2, false},
        {"professeur", false, kGenreSynthese, 0, false},
    };
    for (const Cas& c : cas) {
        TEtatMenus e = EtatDossierSyntheses();
        e.DossierVerrouille = c.verrouille;
        e.GenreSelectionne = c.genre;
        e.Niveau = c.niveau;
        const ChangementsMenus changements = EtatMenusDossiers(e);
        AttendreActifs(changements, {"mnVurorerdeclasse", "tbVurorerClasse", "mnOrientations"}, c.conseil, c.nom);
    }
}

TEST(EtatMenus, OrientationDuProfesseurPrincipalSuitSonOption)
{
    TEtatMenus e = EtatDossierSyntheses();
    // At the head teacher's level the council commands depend on VurorerProfPrincipal: off until
    // it is set, then on for both the orientations and the class report.
    e.Niveau = 1;
    EXPECT_EQ(Actif(EtatMenusDossiers(e), "mnOrientations"), false);
    e.VurorerProfPrincipal = true;
    EXPECT_EQ(Actif(EtatMenusDossiers(e), "mnOrientations"), true);
    EXPECT_EQ(Actif(EtatMenusDossiers(e), "mnVurorerdeclasse"), true);
}

TEST(EtatMenus, ApercuDuProfesseurSelonLeDroitDImprimerLesSyntheses)
{
    // At level 0, previewing a synthesis needs the ImpressionSyntheses right, for the menu entry
    // and the button alike.
    TEtatMenus syntheses = EtatDossierSyntheses();
    syntheses.Niveau = 0;
    EXPECT_EQ(Actif(EtatMenusDossiers(syntheses), "mnAperuavantimpression"), false);
    EXPECT_EQ(Actif(EtatMenusDossiers(syntheses), "tbApercu"), false);
    syntheses.ImpressionSyntheses = true;
    EXPECT_EQ(Actif(EtatMenusDossiers(syntheses), "mnAperuavantimpression"), true);

    // Starts again from the school state, so the print right set above is not carried over. A
    // teacher's own mark tables can be previewed without it.
    TEtatMenus professeurs = EtatEcole();
    professeurs.Niveau = 0;
    professeurs.DossiersProfesseurs = true;
    professeurs.FenetreDossiersProfesseurs = true;
    professeurs.NombreTableaux = 2;
    professeurs.GenreSelectionne = kGenreProfesseur;
    professeurs.NomSelectionne = "Maths 4e A";
    const ChangementsMenus changements = EtatMenusDossiers(professeurs);
    EXPECT_EQ(Actif(changements, "mnAperuavantimpression"), true);
    EXPECT_EQ(Actif(changements, "mnAperuavantimpression1"), true);
    EXPECT_EQ(Texte(changements, "mnAperuavantimpression1"), QString("du tableau de notes de Maths 4e A"));
    // The tooltip follows the folder type: "Nouveau tableau" here, "Nouvelle synthèse" when a
    // synthesis is open.
    ASSERT_TRUE(Chercher(changements, "tbNouveau"));
    EXPECT_EQ(Chercher(changements, "tbNouveau")->Bulle, QString("Nouveau tableau"));
}

TEST(EtatMenus, EditionFermeePourUnTableauDeProfesseurOuverteSurUneSynthese)
{
    TEtatMenus e = EtatSyntheseOuverte();
    // Changes the kind of open table and nothing else in the state, so the differences between the
    // two lists come from that field.
    e.GenreOuvert = kGenreProfesseur;
    const ChangementsMenus professeur = EtatMenusTableau(e);
    AttendreActifs(professeur,
                   {"mnEdition", "mnInsrer1", "mnEffacer1", "mnSupprimer4", "mnRecopierunecolonne1", "mnLiensImport",
                    "mncoeff", "mnAppreciation", "tbAppreciations", "tbLienImport", "tbEnregistrer"},
                   false, "tableau de professeur");

    e.GenreOuvert = kGenreSynthese;
    const ChangementsMenus synthese = EtatMenusTableau(e);
    AttendreActifs(synthese, {"mnEdition", "mnLiensImport", "mncoeff", "mnAppreciation", "tbAppreciations",
                              "tbLienImport", "tbEnregistrer"},
                   true, "synthèse");
    // The column commands stay off for a synthesis as well, even though the Edition menu holding
    // them is now enabled.
    AttendreActifs(synthese, {"mnInsrer1", "mnEffacer1", "mnSupprimer4", "mnRecopierunecolonne1"}, false, "synthèse");

    struct Cas
    {
        const char* nom;
        int typeBrut, type, colonnes;
        bool figes;
        bool liens, coefficients;
    };
    // The first two rows differ only in the raw period type, 1 against 3, and that alone turns the
    // import links off. The coefficients are off in each row, while the plain synthesis checked
    // above has both on.
    const Cas cas[] = {
        {"examen", 1, 1, 2, false, true, false},
        {"examen sous son nom", 3, 1, 2, false, false, false},
        {"sans colonne", 0, 0, 0, false, true, false},
        {"titres figés", 0, 0, 2, true, true, false},
    };
    for (const Cas& c : cas) {
        TEtatMenus p = EtatSyntheseOuverte();
        p.TypePeriodeBrut = c.typeBrut;
        p.TypePeriode = c.type;
        p.NombreColonnesSousMatieres = c.colonnes;
        p.TitresFiges = c.figes;
        const ChangementsMenus changements = EtatMenusTableau(p);
        EXPECT_EQ(Actif(changements, "mnLiensImport"), c.liens) << c.nom;
        EXPECT_EQ(Actif(changements, "mncoeff"), c.coefficients) << c.nom;
    }
}

TEST(EtatMenus, SyntheseOuverteParLAdministrateur)
{
    TEtatMenus e = EtatSyntheseOuverte();
    // Part of what the teacher attachment button needs: with it set and period 1 of 3 current,
    // tbAssocierProf is expected on.
    e.SurClasseSelectionne = true;
    const ChangementsMenus changements = EtatMenusTableau(e);
    AttendreActifs(changements,
                   {"mnFermerTabSynth", "mnEnregistrerTabSynth", "mnRcuprerunestructureexistante1", "mnFormat1",
                    "mnOptions1", "mnVurorerdeclasse", "mnMotdePasse", "mnApBullEleve", "mnApRelEleve",
                    "mnAperuavantimpression", "mnEvolution", "tbEvolution", "mnTriAlphaGnral", "mnPhoto",
                    "mnphotoELeve", "tbPhotoEleve", "tbAssocierProf", "mnAdministrateur1", "mnOutils"},
                   true, "synthèse");
    // These commands must be explicitly off while a synthesis is open, among them opening or
    // renaming another one and the commands for pupils' groups.
    AttendreActifs(changements,
                   {"mnOuvrirTabSynth", "mnRenommerTab", "mnNouveau", "mnNvTableau", "tbNouveau", "mnTriParClasse",
                    "tbTriParClasse", "mnElevesRegr", "mnDossProf", "mnStatistiques", "mnAssistantPhoto",
                    "mnEnvoieDonnees", "mnManuelProf", "mnInitQv", "cbInfoCours", "tbAjoutEleveRgr"},
                   false, "synthèse");
    // The same item name can stand under several popup menus, so the parent has to be given to
    // find this entry.
    EXPECT_EQ(Actif(changements, "mnApercuBullEl", "pmApercu"), true);
    ASSERT_TRUE(Chercher(changements, "tbNouveau"));
    EXPECT_EQ(Chercher(changements, "tbNouveau")->Bulle, QString("Nouvelle synthèse"));

    // On the year's last block, or with frozen titles, no teacher can be
    // attached; a locked folder keeps the options closed.
    e.PeriodeCourante = 3;
    EXPECT_EQ(Actif(EtatMenusTableau(e), "tbAssocierProf"), false);
    // A fresh state drops period 3, so it cannot be what refuses the commands in the locked-folder
    // check.
    e = EtatSyntheseOuverte();
    e.DossierVerrouille = true;
    EXPECT_EQ(Actif(EtatMenusTableau(e), "mnOptions1"), false);
    EXPECT_EQ(Actif(EtatMenusTableau(e), "tbAssocierProf"), false);
}

TEST(EtatMenus, EtablissementsSuperieursSeulementEnModeUniversite)
{
    TEtatMenus e = EtatDossierSyntheses();
    const ChangementsMenus normal = EtatMenusDossiers(e);
    ASSERT_TRUE(Chercher(normal, "mnSUP"));
    // Outside university mode the menu is hidden by an explicit entry, and its items are left out
    // of the list altogether.
    EXPECT_EQ(Chercher(normal, "mnSUP")->Visible, false);
    EXPECT_FALSE(Chercher(normal, "mnSUPCalculGrade"));
    e.Universite = true;
    const ChangementsMenus universite = EtatMenusDossiers(e);
    ASSERT_TRUE(Chercher(universite, "mnSUP"));
    EXPECT_EQ(Chercher(universite, "mnSUP")->Visible, true);
    AttendreActifs(universite, {"mnSUP", "mnSUPCalculGrade", "mnSUPRattrapage"}, true, "université");
    // One item of this menu stays off even in university mode, so showing the menu does not enable
    // everything in it.
    EXPECT_EQ(Actif(universite, "mnMasquerElAdmis"), false);
    // The bases state leaves the visibility and the items alone.
    ASSERT_TRUE(Chercher(EtatMenusBases(e), "mnSUP"));
    // Visible is an optional, and EXPECT_FALSE tests whether it holds a value. This passes when
    // the visibility is left alone, and would fail on an explicit false.
    EXPECT_FALSE(Chercher(EtatMenusBases(e), "mnSUP")->Visible);
    EXPECT_FALSE(Chercher(EtatMenusBases(e), "mnSUPCalculGrade"));
}

TEST(EtatMenus, BasesLitLaFenetreDesElevesEtGardeLaSaisieDeportee)
{
    TEtatMenus e = EtatEcole();
    e.FenetreEleves = true;
    e.ClasseEleveCourant = "4e A";
    e.FiltreRegroupement = true;
    // Bases leaves the remote-entry items as they are: the buttons follow them.
    e.DossiersProfesseurs = true;
    // Gives the present enabled state of the two remote-entry items. The buttons copy it: mnCrer1
    // on gives tbcreerdk on, mnRcuprer1 off gives tbrecupDk off, and mnCrer1 itself gets no entry.
    e.Actifs = {{"mnCrer1", true}, {"mnRcuprer1", false}};
    ChangementsMenus changements = EtatMenusBases(e);
    AttendreActifs(changements, {"mnPlanClasse", "tbImprimer", "tbApercu", "mnAperuavantimpression",
                                 "tbAjoutEleveRgr", "tbSupprEleveRgr", "cbInfoCours", "tbcreerdk"},
                   true, "éditeur des élèves");
    AttendreActifs(changements, {"mnInitQv", "mnImpBase", "mnBaseEL", "mnElVTR", "tbrecupDk", "mnVurorerdeclasse"},
                   false, "éditeur des élèves");
    EXPECT_FALSE(Chercher(changements, "mnCrer1"));
    EXPECT_FALSE(Chercher(changements, "mnCHRVTR"));

    // With the class "SUPPR" and the group filter off, the seating plan and the removal from a
    // group are refused, while adding to a group remains possible.
    e.ClasseEleveCourant = "SUPPR";
    e.FiltreRegroupement = false;
    changements = EtatMenusBases(e);
    EXPECT_EQ(Actif(changements, "mnPlanClasse"), false);
    EXPECT_EQ(Actif(changements, "tbSupprEleveRgr"), false);
    EXPECT_EQ(Actif(changements, "tbAjoutEleveRgr"), true);
}

TEST(EtatMenus, VideosSelonLeLecteurEtLeNiveau)
{
    TEtatMenus e = EtatEcole();
    // Without videos, the five states must switch the menu off and say nothing of its submenus.
    for (const auto& changements : {EtatMenusAccueil(e), EtatMenusDossiers(e), EtatMenusBases(e),
                                    EtatMenusTableau(e), EtatMenusVideos(e)}) {
        EXPECT_EQ(Actif(changements, "mnVideos"), false);
        EXPECT_FALSE(Chercher(changements, "mnVBases"));
        EXPECT_FALSE(Chercher(changements, "mnVTableau"));
    }
    e.VideosPresentes = true;
    e.Niveau = 1;
    const ChangementsMenus changements = EtatMenusVideos(e);
    EXPECT_EQ(Actif(changements, "mnVideos"), true);
    // At level 1 the table videos are open while the bases and synthesis ones are closed. The
    // first pair is spelled out to give the list its type.
    for (const auto& [nom, actif] : {std::pair{"mnVBases", false}, {"mnVSynth", false}, {"mnVTableau", true}}) {
        const TChangementMenu* sousMenu = Chercher(changements, nom);
        ASSERT_TRUE(sousMenu) << nom;
        EXPECT_EQ(sousMenu->Actif, actif) << nom;
        // Expected on the closed submenus as well as on the open one.
        EXPECT_TRUE(sousMenu->AussiElements) << nom;
    }
}

TEST(EtatMenus, LegendesDApercuSelonLeContexte)
{
    TEtatMenus e = EtatSyntheseOuverte();
    e.Niveau = 0;
    struct Cas
    {
        int contexte;
        const char* texte1;
        const char* texte2;
        const char* legende;
        // No value means that the call leaves the enabled state as it is, which contexts 3 and 4
        // do: they change the caption alone.
        std::optional<bool> imprimer;
    };
    // Context 1 names the class, and an empty class gives no caption. Context 2 prefers the group,
    // as with "Latin", and falls back to the class on "< Tous >". With both missing, the caption
    // ends after "de " and the preview is off.
    const Cas cas[] = {
        {1, "4e A", "", "de la liste d'élèves de 4e A", true},
        {1, "", "", "<inchangé>", false},
        {2, "4e A", "Latin", "de la liste d'élèves de Latin", true},
        {2, "4e A", "< Tous >", "de la liste d'élèves de 4e A", true},
        {2, "", "< Tous >", "de la liste d'élèves de ", false},
        {3, "Maths", "", "du tableau de notes de Maths", std::nullopt},
        {4, "3e B", "", "du bilan du conseil de classe de 3e B", std::nullopt},
    };
    for (const Cas& c : cas) {
        const ChangementsMenus changements = EtatMenusImpression(e, c.contexte, c.texte1, c.texte2);
        EXPECT_EQ(Texte(changements, "mnAperuavantimpression1"), QString(c.legende)) << c.contexte << c.texte1;
        EXPECT_EQ(Actif(changements, "tbImprimer"), c.imprimer) << c.contexte << c.texte1;
        EXPECT_EQ(Actif(changements, "tbApercu"), c.imprimer) << c.contexte << c.texte1;
        EXPECT_EQ(Actif(changements, "mnAperuavantimpression1"), c.imprimer) << c.contexte << c.texte1;
    }

    // A student of an open synthesis: a teacher needs the print right.
    ChangementsMenus eleve = EtatMenusImpression(e, 5, "DURAND", "Léa");
    EXPECT_EQ(Texte(eleve, "mnApBullEleve"), QString("du bulletin papier de DURAND   Léa"));
    EXPECT_EQ(Texte(eleve, "mnApercuRelEl", "mnContextEleve"), QString("Aperçu du relevé de notes de DURAND   Léa"));
    EXPECT_EQ(Texte(eleve, "mnApercuBullEl", "pmApercu"), QString("Aperçu du bulletin papier de DURAND   Léa"));
    for (const auto& [nom, parent] : {std::pair{"mnApBullEleve", ""}, {"mnApRelEleve", ""},
                                      {"mnApercuBullEl", "pmApercu"}, {"mnApercuRelEl", "mnContextEleve"}})
        EXPECT_EQ(Actif(eleve, nom, parent), false) << nom;
    // The print right is the one field changed between the two calls, so it alone turns the pupil
    // previews on at level 0.
    e.ImpressionSyntheses = true;
    eleve = EtatMenusImpression(e, 5, "DURAND", "Léa");
    EXPECT_EQ(Actif(eleve, "mnApRelEleve"), true);
    EXPECT_EQ(Actif(eleve, "mnApercuRelEl", "pmApercu"), true);
    // Without a first name the captions stay and the items are off.
    eleve = EtatMenusImpression(e, 5, "DURAND", "");
    EXPECT_EQ(Actif(eleve, "mnApBullEleve"), false);
    EXPECT_EQ(Texte(eleve, "mnApBullEleve"), QString("<inchangé>"));
}

TEST(EtatMenus, BarresDOutilsPlaceesDansLOrdreSansLesCachees)
{
    // In the order of the result: Standard, Bases, Divers, Graphiques, Outils.
    const std::array<int, 5> largeurs{100, 40, 200, 180, 150};
    TBarresAffichees aucune;
    aucune.Standard = aucune.Bases = aucune.Dossiers = aucune.Graphiques = aucune.Outils = false;
    for (const TPlacementBarre& barre : DisposerBarres(aucune, largeurs)) {
        EXPECT_FALSE(barre.Visible) << barre.Nom.toStdString();
        EXPECT_EQ(barre.Gauche, -1) << barre.Nom.toStdString();
    }

    TBarresAffichees certaines;
    // Only two bars are switched off here; the others count as shown from the start.
    certaines.Bases = false;
    certaines.Graphiques = false;
    const std::vector<TPlacementBarre> placees = DisposerBarres(certaines, largeurs);
    // Hidden bars keep their place in the result with a left of -1, so there are five entries in
    // both cases. Checked before the loop indexes them.
    ASSERT_EQ(placees.size(), 5u);
    // A hidden bar takes no width: the first starts at 11, the next shown one at 11 + 100 = 111,
    // and the last at 111 + 200 = 311.
    const std::pair<const char*, int> attendu[] = {
        {"tbStandard", 11}, {"tblBases", -1}, {"ToolBarDivers", 111}, {"ToolBarGraphiques", -1}, {"ToolBarOutils", 311}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(placees[i].Nom, QString(attendu[i].first));
        EXPECT_EQ(placees[i].Gauche, attendu[i].second) << attendu[i].first;
    }
}

TEST(EtatMenus, CommandesHorsDAtteinteDansTousLesEtats)
{
    // The recap and new tables, the exam and simulation menus, the column
    // commands of Edition, the four marks of Outils and the access commands:
    // no state, level or table kind enables them.
    const QStringList horsDAtteinte{
        "mnNouveau",    "mnNvTableauRecap", "tbNouveau",          "mnExamen",        "mnSimul",
        "mnInsrer1",    "mnEffacer1",       "mnSupprimer4",       "mnRecopierunecolonne1",
        "mnDevoirGras", "mnSousmatiere",    "mnForcerImpression", "mnPasImprMat",    "tbDevImportant",
        "tbSousMat",    "tbForcerImpr",     "tbNimpr",            "mnAccesNiveau1",  "mnAccesNiveau2"};
    // Goes through 3 levels, 2 folder types and 4 kinds, which makes 24 states, and reads four
    // change lists from each.
    for (int niveau : {0, 1, 2}) {
        for (bool syntheses : {false, true}) {
            for (int genre : {0, kGenreSynthese, 2, kGenreSyntheseExamen}) {
                TEtatMenus e = EtatSyntheseOuverte();
                e.Niveau = niveau;
                e.DossiersSyntheses = syntheses;
                // Exactly one of the two folder types is open in each combination.
                e.DossiersProfesseurs = !syntheses;
                e.GenreOuvert = genre;
                e.GenreSelectionne = genre;
                for (const auto& changements :
                     {EtatMenusAccueil(e), EtatMenusDossiers(e), EtatMenusBases(e), EtatMenusTableau(e)}) {
                    for (const QString& nom : horsDAtteinte) {
                        const std::optional<bool> actif = Actif(changements, nom);
                        EXPECT_TRUE(actif.has_value()) << nom.toStdString();
                        // A missing entry reads as true here and so fails as well: these items
                        // must be switched off explicitly, not just left out.
                        EXPECT_FALSE(actif.value_or(true))
                            << nom.toStdString() << " niveau " << niveau << " synthèses " << syntheses;
                    }
                }
            }
        }
    }
}
