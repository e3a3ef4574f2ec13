/*
 * Works out, from a snapshot of the application's state, which menu items, toolbar buttons and
 * captions must change, and hands back the changes as a list; nothing here touches a widget. A
 * Calcul gathers the changes while one rule function per menu writes into it, and a Situation
 * tells those functions whether the home page, the folders, the base files or a table is showing.
 * Order matters: a later rule overrides an earlier one, and the toolbar rules read back what the
 * menu rules decided, so they run last. Smaller entry points run just the video, button or print
 * rules, and the end of the code places the toolbars side by side.
 */
#include "shell/etatmenus.h"

#include "base/outils.h"

namespace qv {

namespace {

// Parents under which the same item names occur: mnApercuBullEl and mnApercuRelEl are set in both
// menus, so the parent has to be given to tell the entries apart.
const QString kPmApercu = QStringLiteral("pmApercu");
const QString kMenuContexteEleve = QStringLiteral("mnContextEleve");

// The changes of one state, one entry per item in the order the rules
// first touch it, the last rule winning. Reads see what the rules already
// decided, else the item's state now.
class Calcul
{
public:
    // Keeps a reference, not a copy: the snapshot must outlive the Calcul. The functions below
    // build it as a local and return the changes before the snapshot can go away.
    explicit Calcul(const TEtatMenus& Etat) : e(Etat) {}

    const TEtatMenus& e;

    void Actif(const QString& Nom, bool Valeur, const QString& Parent = QString())
    {
        Element(Nom, Parent).Actif = Valeur;
        // Just the items without a parent are remembered for EstActif. A state set under pmApercu
        // or mnContextEleve is in the result but cannot be read back by a later rule.
        if (Parent.isEmpty())
            actifs_.insert(Nom, Valeur);
    }
    void Visible(const QString& Nom, bool Valeur) { Element(Nom, QString()).Visible = Valeur; }
    void Coche(const QString& Nom, bool Valeur) { Element(Nom, QString()).Coche = Valeur; }
    void Texte(const QString& Nom, const QString& Valeur, const QString& Parent = QString())
    {
        Element(Nom, Parent).Texte = Valeur;
    }
    void Bulle(const QString& Nom, const QString& Valeur) { Element(Nom, QString()).Bulle = Valeur; }
    // Marks the change as applying to the sub-items too. They get no entries of their own here, so
    // EstActif on one of them still answers from the snapshot.
    void ActifAvecElements(const QString& Nom, bool Valeur)
    {
        Actif(Nom, Valeur);
        Element(Nom, QString()).AussiElements = true;
    }
    // Every direct item of a menu.
    void Tous(const QString& Menu, bool Valeur)
    {
        // The menu itself is left alone, and so are the items of its submenus. A menu missing from
        // the snapshot's map gives an empty list and no change. Rules call this first and then
        // correct single items, since the last value wins.
        for (const QString& nom : e.ElementsMenus.value(Menu))
            Actif(nom, Valeur);
    }

    // Gives the value decided during this calculation if there is one, otherwise the state in the
    // snapshot. A rule that reads an item must therefore run after the rule that sets it, or it
    // sees the old state.
    bool EstActif(const QString& Nom) const
    {
        const auto calcule = actifs_.constFind(Nom);
        if (calcule != actifs_.constEnd())
            return *calcule;
        // An item unknown to the snapshot counts as disabled, so a misspelt name turns its button
        // off without any error.
        return e.Actifs.value(Nom, false);
    }

    ChangementsMenus Resultat() const { return changements_; }

    // Shorthands of the rules.
    int L() const { return e.Niveau; }
    bool P() const { return e.DossiersProfesseurs; }
    bool S() const { return e.DossiersSyntheses; }
    bool Kd1() const { return e.GenreOuvert == kGenreSynthese; }
    bool Admin() const { return e.Niveau == 2; }

private:
    // Finds the single entry of an item or appends a new one, so that several rules can fill
    // different properties of the same change. Use the returned reference at once: a later call
    // may append an entry and move the others in memory.
    TChangementMenu& Element(const QString& Nom, const QString& Parent)
    {
        // The parent is part of the key: "/mnVideos" for an item without a parent,
        // "pmApercu/mnApercuBullEl" for one in the preview menu.
        const QString cle = Parent + QLatin1Char('/') + Nom;
        const auto trouve = index_.constFind(cle);
        if (trouve != index_.constEnd())
            return changements_[*trouve];
        // The size is read before the entry is appended, so it is the position the new entry will
        // take. Swapping the two steps would shift each index by one.
        index_.insert(cle, int(changements_.size()));
        TChangementMenu changement;
        changement.Nom = Nom;
        changement.Parent = Parent;
        changements_.push_back(changement);
        return changements_.back();
    }

    ChangementsMenus changements_;
    QHash<QString, int> index_;
    QHash<QString, bool> actifs_;
};

// What the user is looking at. Each rule function branches on it, so a new value needs a decision
// in all of them; some use a switch, others an if that would let it through silently.
enum class Situation { Accueil, Dossiers, Bases, Tableau };

// Without videos just the menu is disabled and its entries get no change. With them, the first two
// submenus are for level 2 and the third is open to all levels.
void Videos(Calcul& c)
{
    const bool present = c.e.VideosPresentes;
    c.Actif(QStringLiteral("mnVideos"), present);
    if (!present)
        return;
    c.ActifAvecElements(QStringLiteral("mnVBases"), c.Admin());
    c.ActifAvecElements(QStringLiteral("mnVSynth"), c.Admin());
    c.ActifAvecElements(QStringLiteral("mnVTableau"), true);
}

// Derives the toolbar buttons from the menu items. After a full calculation it sees the fresh
// values; called alone through EtatBoutons, it sees those of the snapshot.
void Boutons(Calcul& c)
{
    c.Actif(QStringLiteral("tbNouveau"),
            c.EstActif(QStringLiteral("mnNouveau")) && c.EstActif(QStringLiteral("mnNvTableau")));
    c.Bulle(QStringLiteral("tbNouveau"), c.P() ? QStringLiteral("Nouveau tableau") : QStringLiteral("Nouvelle synthèse"));
    c.Actif(QStringLiteral("tbOuvrir"), c.EstActif(QStringLiteral("mnOuvrirTabSynth")));
    c.Actif(QStringLiteral("tbEnregistrer"), c.Kd1());
    const bool bulletin = c.EstActif(QStringLiteral("mnApBullEleve"));
    // Sets the entries of the preview button's menu. Those of the student context menu are handled
    // in Impression, context 5.
    c.Actif(QStringLiteral("mnApercuBullEl"), bulletin, kPmApercu);
    c.Actif(QStringLiteral("mnApercuRelEl"), bulletin, kPmApercu);
    c.Actif(QStringLiteral("tbDossProf"), c.EstActif(QStringLiteral("mnDossProf")));
    c.Actif(QStringLiteral("tbDossSynthese"), c.EstActif(QStringLiteral("mnDossiersdebulletins1")));
    // The pair of buttons has a different source in each kind of folder: one shared item for
    // syntheses, one item each for teachers, and off when neither is open. In that last case the
    // hints stay as they were.
    if (c.S()) {
        const bool conseils = c.EstActif(QStringLiteral("mnDisquetteconseildeclasse1"));
        c.Actif(QStringLiteral("tbcreerdk"), conseils);
        c.Actif(QStringLiteral("tbrecupDk"), conseils);
    } else if (c.P()) {
        c.Actif(QStringLiteral("tbcreerdk"), c.EstActif(QStringLiteral("mnCrer1")));
        c.Actif(QStringLiteral("tbrecupDk"), c.EstActif(QStringLiteral("mnRcuprer1")));
    } else {
        c.Actif(QStringLiteral("tbcreerdk"), false);
        c.Actif(QStringLiteral("tbrecupDk"), false);
    }
    if (c.S() || c.P()) {
        c.Bulle(QStringLiteral("tbcreerdk"), QStringLiteral("Saisie déportée - Créer"));
        c.Bulle(QStringLiteral("tbrecupDk"), QStringLiteral("Saisie déportée - Récupérer"));
    }
    c.Actif(QStringLiteral("tbVurorerClasse"), c.EstActif(QStringLiteral("mnVurorerdeclasse")));
    c.Actif(QStringLiteral("tbAppreciations"), c.EstActif(QStringLiteral("mnAppreciation")));
    c.Actif(QStringLiteral("tbLienImport"), c.EstActif(QStringLiteral("mnLiensImport")));
    c.Actif(QStringLiteral("tbInternet"), c.EstActif(QStringLiteral("mnDisquetteprofesseur1")));
    c.Bulle(QStringLiteral("tbInternet"), c.L() > 1 ? QStringLiteral("Recevoir des données par Internet")
                                                   : QStringLiteral("Envoyer des données par Internet"));
    // The comparison is strict, so the last period is refused: with NombrePeriodes at 3, a
    // PeriodeCourante of 2 passes and 3 does not.
    c.Actif(QStringLiteral("tbAssocierProf"), c.e.FenetreTableau && c.Kd1() && !c.e.DossierVerrouille
                                                  && !c.e.TitresFiges && c.e.PeriodeCourante < c.e.NombrePeriodes);
    // Buttons that simply copy the state of a menu item. The spellings differ within a pair
    // (tbTriAlphaGnrl, mnTriAlphaGnral) and must stay exactly as the rules write them, letter case
    // included, as in mnphotoELeve.
    const std::pair<const char*, const char*> miroirs[] = {
        {"tbProfilEleve", "mnProfilEleve"},     {"tbProfilDetaille", "mnProfilDetaille"},
        {"tbEtoile", "mnEtoile"},               {"tbEvolution", "mnEvolution"},
        {"tbProfilCompare", "mnProfilCompare"}, {"tbLivret", "mnlivret"},
        {"tbRepartNiveau", "mnRepartNiveaux"},  {"tbRepartDetaille", "mnRepartDetaille"},
        {"tbTriAlphaGnrl", "mnTriAlphaGnral"},  {"tbTriParClasse", "mnTriParClasse"},
        {"tbTriMoy", "mnTriMoy"},               {"tbDevImportant", "mnDevoirGras"},
        {"tbSousMat", "mnSousmatiere"},         {"tbForcerImpr", "mnForcerImpression"},
        {"tbNimpr", "mnPasImprMat"},            {"tbPhotoEleve", "mnphotoELeve"},
    };
    for (const auto& [bouton, menu] : miroirs)
        c.Actif(QString::fromLatin1(bouton), c.EstActif(QString::fromLatin1(menu)));
    c.Coche(QStringLiteral("cbInfoCours"), c.e.InfoEnCours);
}

void Fichier(Calcul& c, Situation etat)
{
    const TEtatMenus& e = c.e;
    const bool admin = c.Admin();
    // Away from the home page the whole menu is switched on first and the lines below switch items
    // off again, so this must stay at the top. On the home page an item not named below keeps its
    // present state.
    if (etat != Situation::Accueil)
        c.Tous(QStringLiteral("mnFichier"), true);
    const bool accueilDossiers = etat == Situation::Accueil || etat == Situation::Dossiers;
    c.Actif(QStringLiteral("mnInitQv"), accueilDossiers);
    c.Actif(QStringLiteral("mnRestaurer1"), accueilDossiers);
    // With base files or a table showing, no line here names this item: it follows the snapshot's
    // list for mnFichier if it is in it, and otherwise stays as it is.
    if (etat == Situation::Accueil)
        c.Actif(QStringLiteral("mnRestTableau"), false);
    else if (etat == Situation::Dossiers)
        c.Actif(QStringLiteral("mnRestTableau"), admin && e.NombreTableaux > 0);
    c.Actif(QStringLiteral("mnSauvegarder1"), accueilDossiers);
    c.Actif(QStringLiteral("mnImpBase"), accueilDossiers && admin);
    if (accueilDossiers)
        c.Actif(QStringLiteral("mnCHRVTR"), admin);
    c.Actif(QStringLiteral("mnBaseEL"), accueilDossiers && admin);
    c.Actif(QStringLiteral("mnElVTR"), accueilDossiers && admin);
    c.Actif(QStringLiteral("mnImportabsGep"), accueilDossiers && admin);
    c.Actif(QStringLiteral("mnImpBqAppr"), accueilDossiers && admin && e.NombreProfesseurs > 0);

    // Whether something can be previewed depends on the situation: tables in the selected folder,
    // the students window, or an open folder window. On the home page there is nothing, so it
    // stays false.
    bool apercu = false;
    switch (etat) {
    case Situation::Accueil:
        break;
    case Situation::Dossiers:
        apercu = e.NombreTableaux > 0 && (c.P() || c.L() >= 1 || e.ImpressionSyntheses);
        break;
    case Situation::Bases:
        apercu = e.FenetreEleves;
        break;
    case Situation::Tableau:
        // A teacher folder can be previewed at any level; a synthesis folder needs level 1 or
        // more, or the setting that opens its printing to level 0.
        apercu = e.FenetreDossiersProfesseurs
                 || (e.FenetreDossiersSyntheses && (c.L() >= 1 || e.ImpressionSyntheses));
        break;
    }
    c.Actif(QStringLiteral("mnAperuavantimpression"), apercu);
    const bool eleve = etat == Situation::Tableau && c.Kd1() && e.FenetreTableau && (c.L() >= 1 || e.ImpressionSyntheses);
    c.Actif(QStringLiteral("mnApBullEleve"), eleve);
    c.Actif(QStringLiteral("mnApRelEleve"), eleve);
    c.Actif(QStringLiteral("mnImprimer1"), true);
    c.Actif(QStringLiteral("mnConfigurerlimpression1"), true);
    c.Actif(QStringLiteral("mnAccesNiveau1"), false);
    c.Actif(QStringLiteral("mnAccesNiveau2"), false);
    if (etat == Situation::Accueil) {
        // One differing end of the year is enough to count as another year, and the comparison
        // ignores accents.
        const bool autreAnnee = !EstEgalSansAccents(e.AnneeEnCoursDebut, e.AnneeDebut)
                                || !EstEgalSansAccents(e.AnneeEnCoursFin, e.AnneeFin);
        c.Actif(QStringLiteral("mnChargerAnneeEnCours"), admin && autreAnnee);
        // The years hold just their last two digits, the century being in the text: "23" and "24"
        // give "Revenir à l'année en cours 2023 - 2024". The caption is set even when the item
        // ends up disabled.
        c.Texte(QStringLiteral("mnChargerAnneeEnCours"), QStringLiteral("Revenir à l'année en cours 20")
                                                             + e.AnneeEnCoursDebut + QStringLiteral(" - 20")
                                                             + e.AnneeEnCoursFin);
    } else {
        c.Actif(QStringLiteral("mnChargerAnneeEnCours"), false);
        c.Actif(QStringLiteral("mnQuitter1"), true);
    }
}

void Bases(Calcul& c, Situation etat)
{
    const TEtatMenus& e = c.e;
    const bool tableau = etat == Situation::Tableau;
    // With a table open the whole menu is disabled and the function stops there, so the rules
    // below need not test for a table.
    c.Tous(QStringLiteral("mnBases"), !tableau);
    if (tableau)
        return;
    const bool admin = c.Admin();
    for (const char* nom : {"mnClasses", "mnMatieres", "mnProfs", "mnDossSynth"})
        c.Actif(QString::fromLatin1(nom), admin);
    // "> 1" and ">= 2" are the same test on a whole number: throughout these rules a single class
    // is not enough.
    c.Actif(QStringLiteral("mnElevesRegr"), e.NombreClasses > 1);
    c.Actif(QStringLiteral("mnProfPpl"), e.NombreClasses >= 2 && e.NombreProfesseurs > 0);
    c.Actif(QStringLiteral("mnReconsClasse"), e.NombreClasses > 1 && admin);
    c.Actif(QStringLiteral("mnTrombinoscope"), e.NombreClasses >= 2 && e.NombreEleves > 0);
    // Needs the students window open on a real class: SUPPR as the current class rules the plan
    // out.
    c.Actif(QStringLiteral("mnPlanClasse"), etat == Situation::Bases && e.NombreClasses >= 2 && e.NombreEleves > 0
                                                && e.FenetreEleves && e.ClasseEleveCourant != QLatin1String("SUPPR"));
}

void Dossier(Calcul& c, Situation etat)
{
    const TEtatMenus& e = c.e;
    const bool dossiers = etat == Situation::Dossiers;
    c.Tous(QStringLiteral("mnDossier"), dossiers);
    // Two levels of readiness: teacher folders need teachers, students and classes; syntheses also
    // need subjects and at least one synthesis folder.
    const bool base = e.NombreProfesseurs > 0 && e.NombreEleves > 0 && e.NombreClasses > 1;
    const bool syntheses = e.NombreClasses >= 2 && e.NombreEleves > 0 && e.NombreMatieres > 0
                           && e.NombreProfesseurs > 0 && e.NombreDossSynth > 0;
    const bool pasExamen = e.GenreSelectionne != kGenreSyntheseExamen;
    c.Actif(QStringLiteral("mnDossProf"), etat != Situation::Tableau && base);
    // On the home page this item is enabled without checking the base files; elsewhere they must
    // be filled, and with a table open it is off.
    c.Actif(QStringLiteral("mnDossiersdebulletins1"),
            etat == Situation::Accueil || ((dossiers || etat == Situation::Bases) && syntheses));
    c.Actif(QStringLiteral("mnVider1"), dossiers && c.Admin());
    c.Actif(QStringLiteral("mnMotdePasse"), (dossiers || etat == Situation::Tableau) && c.S());
    c.Actif(QStringLiteral("mnRecupTab"), dossiers && c.Admin() && pasExamen && e.NombreTableaux > 0);
    c.Actif(QStringLiteral("mnDisquetteprofesseur1"), false);
    // With base files or a table showing, these two items are not named here, and Boutons then
    // copies whatever state they have onto tbcreerdk and tbrecupDk in a teacher folder.
    if (etat == Situation::Accueil || dossiers) {
        const bool deporte = dossiers && c.P() && e.NombreProfesseurs > 0 && c.L() >= 1;
        c.Actif(QStringLiteral("mnCrer1"), deporte);
        c.Actif(QStringLiteral("mnRcuprer1"), deporte);
    }
    bool vurorer = false;
    if (dossiers)
        vurorer = c.S() && pasExamen && !e.DossierVerrouille && e.NombreTableaux > 0 && c.L() >= 1;
    else if (etat == Situation::Tableau)
        vurorer = c.Kd1();
    c.Actif(QStringLiteral("mnVurorerdeclasse"), vurorer);
    // Follows vurorer, except at level 1, which also needs VurorerProfPrincipal. With vurorer
    // true, level 2 gets the item and level 1 without that flag does not. Level 0 is already
    // excluded, since vurorer asks for level 1 in the folders.
    bool orientations = false;
    if (dossiers)
        orientations = c.L() == 1 ? vurorer && e.VurorerProfPrincipal : vurorer;
    c.Actif(QStringLiteral("mnOrientations"), orientations);
    // Off in all situations. Boutons reads this item for both tbcreerdk and tbrecupDk in a
    // synthesis folder, so a full calculation disables them there.
    c.Actif(QStringLiteral("mnDisquetteconseildeclasse1"), false);
    c.Actif(QStringLiteral("mnNotanet"), false);

    bool sup = false;
    if (dossiers)
        sup = c.S();
    else if (etat == Situation::Tableau)
        sup = c.Kd1();
    c.Actif(QStringLiteral("mnSUP"), sup);
    // Leaves before the visibility is set: while the base files are showing, mnSUP stays shown or
    // hidden as it was.
    if (etat == Situation::Bases)
        return;
    c.Visible(QStringLiteral("mnSUP"), e.Universite);
    // The entries below are left without a change when the menu is hidden or on the home page.
    if (!e.Universite || etat == Situation::Accueil)
        return;
    const bool grades = dossiers && c.S() && c.Admin();
    c.Actif(QStringLiteral("mnSUPCalculGrade"), grades);
    c.Actif(QStringLiteral("mnSUPRattrapage"), grades);
    c.Actif(QStringLiteral("mnMasquerElAdmis"), etat == Situation::Tableau && c.Kd1());
}

void Tableau(Calcul& c, Situation etat)
{
    const TEtatMenus& e = c.e;
    const bool tableau = etat == Situation::Tableau;
    const bool dossiers = etat == Situation::Dossiers;
    // Order matters here: mnNouveau can be among the items of mnTableau and would be switched on
    // by this call, so it is disabled afterwards. Likewise mnNvTableau gets its own value after
    // the items of mnNouveau are cleared.
    c.Tous(QStringLiteral("mnTableau"), tableau);
    c.Tous(QStringLiteral("mnNouveau"), false);
    c.Actif(QStringLiteral("mnNouveau"), false);
    c.Actif(QStringLiteral("mnNvTableau"), dossiers && c.Admin());
    c.Actif(QStringLiteral("mnOuvrirTabSynth"), dossiers && e.NombreTableaux > 0);
    if (dossiers)
        c.Texte(QStringLiteral("mnOuvrirTabSynth"), QStringLiteral("Ouvrir"));
    c.Actif(QStringLiteral("mnFermerTabSynth"), tableau);
    c.Actif(QStringLiteral("mnEnregFormatTxt"), tableau);
    c.Actif(QStringLiteral("mnEnregistrerTabSynth"), tableau && c.Kd1());
    const bool gestion = dossiers && e.NombreTableaux > 0 && c.Admin();
    c.Actif(QStringLiteral("mnRenommerTab"), gestion);
    c.Actif(QStringLiteral("mnSupprimerTab"), gestion);
    c.Actif(QStringLiteral("mnRcuprerunestructureexistante1"), tableau && c.Kd1() && c.Admin());
    c.Actif(QStringLiteral("mnFormat1"),
            tableau && c.Admin() && (e.GenreOuvert == kGenreSynthese || e.GenreOuvert == kGenreSyntheseExamen));
    // A locked folder blocks the options for everybody. Otherwise level 2 has them on any table,
    // and the lower levels just when the open table is not a synthesis.
    c.Actif(QStringLiteral("mnOptions1"), tableau && !e.DossierVerrouille && (c.Admin() || !c.Kd1()));
    c.Actif(QStringLiteral("mnExamen"), false);
    c.Actif(QStringLiteral("mnSimul"), false);
}

// Without a table just the items are disabled and the menu keeps its state; with one, both the
// menu and its items follow whether it is a synthesis.
void Edition(Calcul& c, Situation etat)
{
    const TEtatMenus& e = c.e;
    if (etat != Situation::Tableau) {
        c.Tous(QStringLiteral("mnEdition"), false);
        return;
    }
    const bool menu = c.Kd1();
    c.Actif(QStringLiteral("mnEdition"), menu);
    c.Tous(QStringLiteral("mnEdition"), menu);
    if (menu) {
        c.Actif(QStringLiteral("mnLiensImport"), c.Admin() && (e.TypePeriodeBrut == 0 || e.TypePeriodeBrut == 1));
        c.Actif(QStringLiteral("mncoeff"), c.Admin() && e.TypePeriode == 0 && e.NombreColonnesSousMatieres >= 1
                                               && !e.TitresFiges);
    }
    // Must come after the whole menu is switched on above, so that these four stay disabled even
    // for a synthesis.
    for (const char* nom : {"mnInsrer1", "mnEffacer1", "mnSupprimer4", "mnRecopierunecolonne1"})
        c.Actif(QString::fromLatin1(nom), false);
    c.Actif(QStringLiteral("mnAppreciation"), c.Kd1());
}

void Graphiques(Calcul& c, Situation etat)
{
    const bool tableau = etat == Situation::Tableau;
    c.Tous(QStringLiteral("mnGraphiques"), tableau);
    // Corrects the value just given by the line above: this graph also needs a synthesis folder.
    if (tableau)
        c.Actif(QStringLiteral("mnEvolution"), c.S());
}

void Administrateur(Calcul& c, Situation etat)
{
    const TEtatMenus& e = c.e;
    const bool admin = c.Admin();
    c.Actif(QStringLiteral("mnAdministrateur1"), admin);
    c.Actif(QStringLiteral("mnStatistiques"),
            etat != Situation::Tableau && admin && e.NombreEleves > 0 && e.NombreClasses > 0);
    c.Actif(QStringLiteral("mnModifPeriodes"),
            etat == Situation::Dossiers && c.S() && e.GenreSelectionne != kGenreSyntheseExamen);
    // While the base files are showing these two items get no change and keep the state of the
    // previous situation.
    if (etat != Situation::Bases) {
        c.Actif(QStringLiteral("mnAdrEtabTest"), admin);
        c.Actif(QStringLiteral("mnModifOptionEl"), admin && e.NombreClasses > 1 && e.NombreEleves > 0);
    }
    c.Actif(QStringLiteral("mnPurgerDonnees"), (etat == Situation::Accueil || etat == Situation::Dossiers) && admin);
}

void Outils(Calcul& c, Situation etat)
{
    const TEtatMenus& e = c.e;
    const bool admin = c.Admin();
    const bool tableau = etat == Situation::Tableau;
    if (tableau)
        c.Actif(QStringLiteral("mnOutils"), true);
    // Switches the whole menu on, then the lines below restrict it. On the home page the items not
    // named below are left as they are.
    if (etat != Situation::Accueil)
        c.Tous(QStringLiteral("mnOutils"), true);
    for (const char* nom : {"mnTriAlphaGnral", "mnTriMoy"})
        c.Actif(QString::fromLatin1(nom), tableau);
    c.Actif(QStringLiteral("mnTriParClasse"), tableau && !e.SurClasseSelectionne);
    // Disabled in all situations, and through the pairs in Boutons so are tbDevImportant,
    // tbSousMat, tbForcerImpr and tbNimpr.
    for (const char* nom : {"mnDevoirGras", "mnSousmatiere", "mnForcerImpression", "mnPasImprMat"})
        c.Actif(QString::fromLatin1(nom), false);
    c.Actif(QStringLiteral("mnAssistantSousMat"), etat == Situation::Dossiers && admin && c.S());
    bool photo = false;
    // The folders are the one situation where even level 2 does not get the item: photo keeps its
    // initial false.
    switch (etat) {
    case Situation::Accueil:
        photo = admin;
        break;
    case Situation::Dossiers:
        break;
    case Situation::Bases:
        photo = e.FenetreEleves || admin;
        break;
    case Situation::Tableau:
        photo = true;
        break;
    }
    c.Actif(QStringLiteral("mnPhoto"), photo);
    c.Actif(QStringLiteral("mnAssistantPhoto"), !tableau && admin);
    // A different item from mnPhoto above; tbPhotoEleve copies this one.
    c.Actif(QStringLiteral("mnphotoELeve"), tableau);
    c.Actif(QStringLiteral("mnPrfrences1"), admin);
}

void Internet(Calcul& c, Situation etat)
{
    const bool admin = c.Admin();
    c.Actif(QStringLiteral("mnEnvoieDonnees"), etat != Situation::Tableau && admin);
    // With base files showing, the logo item gets no change, unlike the line above, which sets its
    // item in all situations.
    if (etat != Situation::Bases)
        c.Actif(QStringLiteral("mnLogoQV"), etat != Situation::Tableau && admin);
}

void Aide(Calcul& c, Situation etat)
{
    const bool accueilDossiers = etat == Situation::Accueil || etat == Situation::Dossiers;
    c.Actif(QStringLiteral("mnManuelProf"), accueilDossiers && c.e.ManuelPresent);
    c.Actif(QStringLiteral("mnRepInstall"), accueilDossiers);
}

// The preview and print buttons, the grouping buttons and the "Info en
// cours" box, which every state sets itself.
void BoutonsEtat(Calcul& c, Situation etat)
{
    const TEtatMenus& e = c.e;
    switch (etat) {
    case Situation::Accueil:
        // The home page is the one situation where the two buttons differ: printing is offered
        // although there is nothing to preview.
        c.Actif(QStringLiteral("tbImprimer"), true);
        c.Actif(QStringLiteral("tbApercu"), false);
        break;
    case Situation::Dossiers:
    case Situation::Tableau: {
        // Reads what Fichier decided, so Fichier must have run before; otherwise the buttons would
        // follow the previous situation.
        const bool apercu = c.EstActif(QStringLiteral("mnAperuavantimpression"));
        c.Actif(QStringLiteral("tbImprimer"), apercu);
        c.Actif(QStringLiteral("tbApercu"), apercu);
        break;
    }
    case Situation::Bases:
        c.Actif(QStringLiteral("tbImprimer"), e.FenetreEleves);
        c.Actif(QStringLiteral("tbApercu"), e.FenetreEleves);
        break;
    }
    // Adding to a grouping needs level 2, the students window and at least one grouping; removing
    // also needs the list to be filtered on one.
    const bool regroupements = etat == Situation::Bases && e.FenetreEleves && e.NombreRgpments != 0 && c.Admin();
    c.Actif(QStringLiteral("tbAjoutEleveRgr"), regroupements);
    c.Actif(QStringLiteral("tbSupprEleveRgr"), regroupements && e.FiltreRegroupement);
    c.Actif(QStringLiteral("cbInfoCours"), etat == Situation::Bases);
}

// Adapts the preview item and its caption to what is selected. Contexte chooses how the two texts
// are read; a number not handled below changes nothing.
void Impression(Calcul& c, int Contexte, const QString& Texte1, const QString& Texte2)
{
    const TEtatMenus& e = c.e;
    const QString item = QStringLiteral("mnAperuavantimpression1");
    const QString liste = QStringLiteral("de la liste d'élèves de ");
    // Keeps the print button, the preview button and the menu item in step. Contexts 1 and 2 use
    // it; the others leave these buttons alone.
    auto suivreImprimer = [&](bool actif) {
        c.Actif(QStringLiteral("tbImprimer"), actif);
        c.Actif(QStringLiteral("tbApercu"), actif);
        c.Actif(item, actif);
    };
    switch (Contexte) {
    case 1:
        // With no class chosen the old caption stays, which does no harm since the item is
        // disabled just after.
        if (!Texte1.isEmpty())
            c.Texte(item, liste + Texte1);
        suivreImprimer(!Texte1.isEmpty());
        break;
    case 2: {
        // A chosen grouping wins over the class. With "3A" and "< Tous >" the caption ends in
        // "3A"; with "3A" and "Latin" it ends in "Latin". If there is no grouping and the class is
        // empty, all three are disabled.
        const bool regroupement = !Texte2.isEmpty() && Texte2 != QLatin1String("< Tous >");
        c.Texte(item, liste + (regroupement ? Texte2 : Texte1));
        suivreImprimer(regroupement || !Texte1.isEmpty());
        break;
    }
    // Contexts 3 and 4 change just the caption; enabling the item is left to the caller, as
    // CalculerEtat does.
    case 3:
        c.Texte(item, QStringLiteral("du tableau de notes de ") + Texte1);
        break;
    case 4:
        c.Texte(item, QStringLiteral("du bilan du conseil de classe de ") + Texte1);
        break;
    case 5: {
        // A report belongs to one student of one table, so both texts are required: if either is
        // empty the entries are disabled and their captions kept.
        const bool noms = !Texte1.isEmpty() && !Texte2.isEmpty();
        const bool actif = c.Kd1() && e.FenetreTableau && (c.L() >= 1 || e.ImpressionSyntheses) && noms;
        const QString eleve = Texte1 + QStringLiteral("   ") + Texte2;
        const QString bulletin = QStringLiteral("Aperçu du bulletin papier de ") + eleve;
        const QString releve = QStringLiteral("Aperçu du relevé de notes de ") + eleve;
        c.Actif(QStringLiteral("mnApBullEleve"), actif);
        c.Actif(QStringLiteral("mnApRelEleve"), actif);
        // The same two names exist under both parents; going through each parent gives four
        // separate entries in the result.
        for (const QString& parent : {kPmApercu, kMenuContexteEleve}) {
            c.Actif(QStringLiteral("mnApercuBullEl"), actif, parent);
            c.Actif(QStringLiteral("mnApercuRelEl"), actif, parent);
        }
        if (c.Kd1() && noms) {
            c.Texte(QStringLiteral("mnApBullEleve"), QStringLiteral("du bulletin papier de ") + eleve);
            c.Texte(QStringLiteral("mnApRelEleve"), QStringLiteral("du relevé de notes de ") + eleve);
            for (const QString& parent : {kPmApercu, kMenuContexteEleve}) {
                c.Texte(QStringLiteral("mnApercuBullEl"), bulletin, parent);
                c.Texte(QStringLiteral("mnApercuRelEl"), releve, parent);
            }
        }
        break;
    }
    default:
        break;
    }
}

// Runs all the rules for one situation. The menus come first, then the buttons that depend on
// them; moving BoutonsEtat or Boutons up would make them read states from before the change.
ChangementsMenus CalculerEtat(const TEtatMenus& e, Situation etat)
{
    Calcul c(e);
    Videos(c);
    c.Visible(kFondPrincipal, etat == Situation::Accueil);
    Fichier(c, etat);
    Bases(c, etat);
    Dossier(c, etat);
    Tableau(c, etat);
    Edition(c, etat);
    Graphiques(c, etat);
    Administrateur(c, etat);
    Outils(c, etat);
    Internet(c, etat);
    Aide(c, etat);
    BoutonsEtat(c, etat);
    if (etat == Situation::Dossiers && c.EstActif(QStringLiteral("mnAperuavantimpression"))) {
        // Enabled here because contexts 3 and 4 set just the caption. When no preview is possible,
        // neither this item nor its caption changes.
        c.Actif(QStringLiteral("mnAperuavantimpression1"), true);
        Impression(c, c.S() ? 4 : 3, e.NomSelectionne, QString());
    }
    Boutons(c);
    return c.Resultat();
}

} // namespace

// The direct items of each menu, in the form Calcul::Tous expects in the snapshot. It does not
// list all the items the rules name: mnRestTableau, mnCHRVTR, mnElVTR or mnAssistantPhoto are
// missing, so switching a whole menu does not reach them and they need rules of their own.
// mnNouveau is both an item of mnTableau and a menu with items.
QHash<QString, QStringList> ElementsMenusFormulaire()
{
    return {
        {QStringLiteral("mnFichier"),
         {"mnInitQv", "mnRestaurer1", "mnSauvegarder1", "mnImpBase", "mnBaseEL", "mnImportabsGep", "mnImpBqAppr",
          "mnAperuavantimpression", "mnImprimer1", "mnConfigurerlimpression1", "mnAccesNiveau1", "mnAccesNiveau2",
          "mnChargerAnneeEnCours", "mnQuitter1"}},
        {QStringLiteral("mnBases"),
         {"mnClasses", "mnMatieres", "mnProfs", "mnDossSynth", "mnElevesRegr", "mnProfPpl", "mnReconsClasse",
          "mnTrombinoscope", "mnPlanClasse"}},
        {QStringLiteral("mnDossier"),
         {"mnDossProf", "mnDossiersdebulletins1", "mnVider1", "mnMotdePasse", "mnRecupTab", "mnDisquetteprofesseur1",
          "mnVurorerdeclasse", "mnOrientations", "mnDisquetteconseildeclasse1", "mnNotanet", "mnSUP"}},
        {QStringLiteral("mnTableau"),
         {"mnNouveau", "mnOuvrirTabSynth", "mnFermerTabSynth", "mnEnregistrerTabSynth", "mnEnregFormatTxt",
          "mnRenommerTab", "mnSupprimerTab", "mnRcuprerunestructureexistante1", "mnFormat1", "mnOptions1", "mnExamen",
          "mnSimul"}},
        {QStringLiteral("mnNouveau"), {"mnNvTableau", "mnNvTableauRecap"}},
        {QStringLiteral("mnEdition"),
         {"mnInsrer1", "mnEffacer1", "mnSupprimer4", "mnRecopierunecolonne1", "mnLiensImport", "mncoeff",
          "mnAppreciation"}},
        {QStringLiteral("mnGraphiques"),
         {"mnProfilEleve", "mnProfilDetaille", "mnEtoile", "mnEvolution", "mnProfilCompare", "mnlivret",
          "mnRepartNiveaux", "mnRepartDetaille"}},
        {QStringLiteral("mnOutils"),
         {"mnTriAlphaGnral", "mnTriParClasse", "mnTriMoy", "mnDevoirGras", "mnAssistantSousMat", "mnSousmatiere",
          "mnForcerImpression", "mnPasImprMat", "mnPhoto", "mnPrfrences1"}},
    };
}

ChangementsMenus EtatMenusAccueil(const TEtatMenus& Etat)
{
    return CalculerEtat(Etat, Situation::Accueil);
}

ChangementsMenus EtatMenusDossiers(const TEtatMenus& Etat)
{
    return CalculerEtat(Etat, Situation::Dossiers);
}

ChangementsMenus EtatMenusBases(const TEtatMenus& Etat)
{
    return CalculerEtat(Etat, Situation::Bases);
}

ChangementsMenus EtatMenusTableau(const TEtatMenus& Etat)
{
    return CalculerEtat(Etat, Situation::Tableau);
}

ChangementsMenus EtatMenusVideos(const TEtatMenus& Etat)
{
    Calcul c(Etat);
    Videos(c);
    return c.Resultat();
}

// No menu rule runs first, so the buttons follow the item states in the snapshot, which must be up
// to date when this is called.
ChangementsMenus EtatBoutons(const TEtatMenus& Etat)
{
    Calcul c(Etat);
    Boutons(c);
    return c.Resultat();
}

// For a change of selection within a situation. Boutons is not run, which is why Impression sets
// the buttons and popup entries it affects itself.
ChangementsMenus EtatMenusImpression(const TEtatMenus& Etat, int Contexte, const QString& Texte1,
                                     const QString& Texte2)
{
    Calcul c(Etat);
    Impression(c, Contexte, Texte1, Texte2);
    return c.Resultat();
}

// The order is a contract with DisposerBarres, whose visibility flags and widths are matched to
// these names by position.
QStringList NomsBarresOutils()
{
    return {QStringLiteral("tbStandard"), QStringLiteral("tblBases"), QStringLiteral("ToolBarDivers"),
            QStringLiteral("ToolBarGraphiques"), QStringLiteral("ToolBarOutils")};
}

// Returns one placement per toolbar, hidden ones included. The visible ones are laid from left to
// right with no gap between them. With widths 100, 80, 60, 50, 40 and the second bar hidden, the
// first is at 11, the third at 111, the fourth at 171 and the fifth at 221.
std::vector<TPlacementBarre> DisposerBarres(const TBarresAffichees& Barres, const std::array<int, 5>& Largeurs)
{
    // Same order as NomsBarresOutils: the folders flag goes with ToolBarDivers, the third name.
    const bool visibles[5] = {Barres.Standard, Barres.Bases, Barres.Dossiers, Barres.Graphiques, Barres.Outils};
    const QStringList noms = NomsBarresOutils();
    std::vector<TPlacementBarre> placements;
    int gauche = 11;
    for (int i = 0; i < 5; ++i) {
        TPlacementBarre placement;
        placement.Nom = noms.at(i);
        placement.Visible = visibles[i];
        // A hidden bar takes no room, so the next one moves into its place; its own Gauche keeps
        // the default value and means nothing.
        if (visibles[i]) {
            placement.Gauche = gauche;
            gauche += Largeurs[size_t(i)];
        }
        placements.push_back(placement);
    }
    return placements;
}

} // namespace qv
