/*
 * Turns plain values and small state structs into captions, colours, icons, ranks and decisions;
 * the caller gathers the inputs and applies the results. The painters fill a PeintureCellule in
 * steps, where a later step may overwrite an earlier one, so their order is part of the rule. They
 * read Options and the shared grid colours at each call, so a changed setting takes effect at the
 * next painting. The closing decision builds on the saving right, and a typed list id is checked
 * against the base's global lists.
 */
#include "tables/vuetableau.h"

#include "base/fichiermatieres.h"
#include "base/fichieroptions.h"
#include "base/fichiersoutils.h"
#include "base/listesbase.h"
#include "base/outils.h"
#include "tables/formatcell.h"
#include "tables/grilletableau.h"
#include "tables/nombrescellules.h"
#include "tables/rangsmoyennes.h"

namespace qv {

namespace {

// A TColor holds blue, green and red from the high byte down: 0x0000FF is red and 0xFFDDDD a light
// blue.
constexpr TColor kRouge = 0x0000FF;
constexpr TColor kVertFonce = 0x008000;
constexpr TColor kGrisMoyenne = 0xE4E4E4;
constexpr TColor kRoseSelection = 0xFFC8C8;
constexpr TColor kCitron = 0x00FF00;
constexpr TColor kVertClair = 0xB9FFB9;
constexpr TColor kBleuClair = 0xFFDDDD;
constexpr TColor kCremeClair = 0xEEF4FD;
constexpr TColor kGrisTexte = 0xAAAAAA;

// Anything that converts to -1 or less counts as text, so a negative value of that size takes the
// text branches of the painting.
bool EstNombre(const QString& Texte)
{
    return ConvertirEnReel(Texte) > -1;
}

} // namespace

const std::array<QString, 4> TitresResultats = {
    QStringLiteral("Rang"), QStringLiteral("Moy."), QStringLiteral("Total"), QStringLiteral("Tot. coef.")};

// Levels A to E hold indices 5 to 10 and their thresholds 11 to 16 in the same order, so a level's
// threshold is always six entries further on.
const std::array<QString, 17> TitresStatistiques = {
    QStringLiteral("Moyennes"),  QStringLiteral("Notes minimales"), QStringLiteral("Notes maximales"),
    QStringLiteral("Nombre de notes"), QStringLiteral("Totaux"), QStringLiteral("Niveau A"),
    QStringLiteral("Niveau B"),  QStringLiteral("Niveau C+"),  QStringLiteral("Niveau C-"),
    QStringLiteral("Niveau D"),  QStringLiteral("Niveau E"),   QStringLiteral("Seuil A"),
    QStringLiteral("Seuil B"),   QStringLiteral("Seuil C+"),   QStringLiteral("Seuil C-"),
    QStringLiteral("Seuil D"),   QStringLiteral("Seuil E")};

// These are plain strings, so the compiler cannot notice when a command is renamed elsewhere.
const std::array<const char*, 8> CommandesEteintesParLaVue = {
    "tbSousMat", "tbForcerImpr", "tbDevImportant", "mnRecopierunecolonne1",
    "mnForcerImpression", "mnPasImprMat", "mnDevoirGras", "mnSousmatiere"};

std::array<QString, 3> TitresHautGauche(TypeTableau Type)
{
    switch (Type) {
    case TypeTableau::SyntheseClasse:
        return {QStringLiteral("Matière"), QStringLiteral("Professeur"), QStringLiteral("Coefficient")};
    case TypeTableau::Recapitulatif:
        return {QStringLiteral("Nom Tableau"), QStringLiteral("Classe / Regroupement"), QStringLiteral("Coefficient")};
    case TypeTableau::SyntheseExamen:
        return {QStringLiteral("Code épreuve"), QStringLiteral("Matière"), QStringLiteral("Coefficient")};
    default:
        return {QStringLiteral("Devoir"), QStringLiteral("Date (jj/mm/aaaa)"), QStringLiteral("Coefficient")};
    }
}

TColor CouleurTypeTableau(TypeTableau Type)
{
    switch (Type) {
    case TypeTableau::SyntheseClasse: return 0x0000FF;
    case TypeTableau::Recapitulatif: return 0x800080;
    case TypeTableau::SyntheseExamen: return 0xFF0000;
    default: return 0x808000;
    }
}

// A tab's index is its period's index, and the year's tab comes last: with three periods it is tab
// 3. Adding a tab anywhere but at the end would break that match.
QStringList LibellesOngletsPeriodes(const TGrilleTableau& Tableau)
{
    QStringList onglets;
    const int periodes = Tableau.GetNombrePeriodes();
    for (int p = 0; p < periodes; ++p) {
        const QString nom = Tableau.GetNomPeriode(p);
        switch (Tableau.GetTypePeriode(p, true)) {
        case 1:
            onglets << QStringLiteral("Examen \"") + nom + QLatin1Char('"');
            break;
        case 2:
            onglets << QStringLiteral("Simulation \"") + nom + QLatin1Char('"');
            break;
        default:
            onglets << nom;
            break;
        }
    }
    onglets << (Tableau.GetTypeTableau() == TypeTableau::SyntheseExamen ? QStringLiteral("Contrôle continu")
                                                                        : QStringLiteral("Année"));
    return onglets;
}

int ContexteAideTableau(TypeTableau Type, int Actuel)
{
    switch (Type) {
    case TypeTableau::Professeur: return 131;
    case TypeTableau::SyntheseClasse: return 137;
    case TypeTableau::Recapitulatif: return 135;
    case TypeTableau::SyntheseExamen: return 83;
    default: return Actuel;
    }
}

CommandesColonnes CalculerCommandesColonnes(const EtatCommandesTableau& E)
{
    CommandesColonnes c;
    c.Nimpr = !E.DossierVerrouille && E.Type == TypeTableau::SyntheseClasse && E.NiveauAcces == 2
              && !E.PeriodeVerrouilleeSaisie;
    // A period locked for entry leaves Appreciations false for every access level.
    if (!E.PeriodeVerrouilleeSaisie) {
        const bool enseignant = (E.NiveauAcces < 2 && E.Type == TypeTableau::Professeur)
                                || (E.NiveauAcces == 1 && E.Type == TypeTableau::SyntheseClasse
                                    && E.SaisieSynthesesNiveau1);
        // The folder lock stops only the levels below 2. Level 2 passes it, but gets no comments
        // in a summary table.
        c.Appreciations = (!E.DossierVerrouille && enseignant)
                          || (E.NiveauAcces == 2 && E.Type != TypeTableau::Recapitulatif);
    }
    // This one looks at the general period lock, not at the lock for entry used above.
    c.Recupnotes = E.BrevetActif && E.NotesRecuperees && !E.DernierePeriodeNormale && !E.PeriodeVerrouillee;
    // In an exam synthesis the three column edits stay off whatever the menu state; elsewhere they
    // simply follow it.
    const bool pasExamen = E.Type != TypeTableau::SyntheseExamen;
    c.InsererColonne = E.InsererActif && pasExamen;
    c.EffacerColonne = E.EffacerActif && pasExamen;
    c.SupprimerColonne = E.SupprimerActif && pasExamen;
    return c;
}

EtiquetteEtat CalculerEtiquetteEtat(const EtatPeriodeAffichee& E)
{
    const QString verrouillee = QStringLiteral("Période verrouillée");
    const ImageVerrou image = E.VerrouilleeSaisie ? ImageVerrou::Saisie : ImageVerrou::Classique;
    if (E.Annee) {
        // The year view keeps what the label showed for the previous period.
        EtiquetteEtat e = E.Precedente;
        // The earlier text and colour survive, but not the earlier lock image. A locked year then
        // replaces the whole label, image included.
        e.Image = ImageVerrou::Aucune;
        if (E.Verrouillee) {
            e = {true, verrouillee, kRouge, image};
        }
        return e;
    }
    EtiquetteEtat e;
    // Lowest priority: the cases below overwrite it, so frozen titles show only when neither a
    // lock, fetched marks nor a summary table has something to say.
    if (E.TitresFiges)
        e = {true, QStringLiteral("Titres figés"), kRouge, ImageVerrou::Aucune};
    switch (E.Type) {
    case TypeTableau::Recapitulatif:
        e = {true, QStringLiteral("Tableau récapitulatif"), 0x800080, ImageVerrou::Aucune};
        break;
    case TypeTableau::SyntheseExamen:
        // Fetched marks that are still unmodified win over the lock for the text.
        if (E.NotesRecuperees && !E.NotesModifiees)
            e = {true, QStringLiteral("Notes récupérées"), kRouge, ImageVerrou::Aucune};
        else if (E.Verrouillee)
            e = {true, verrouillee, kRouge, ImageVerrou::Aucune};
        // The image is set apart from the text, so a locked period with fetched marks reads "Notes
        // récupérées" and still shows its lock.
        if (E.Verrouillee)
            e.Image = image;
        break;
    default:
        if (E.Verrouillee)
            e = {true, verrouillee, kRouge, image};
        break;
    }
    return e;
}

bool EleveMarqueSupprime(const QString& Nom, const QString& CodeClasse)
{
    return Nom.startsWith(QLatin1Char('*')) || EstEgalSansAccents(CodeClasse, QStringLiteral("SUPPR"));
}

bool LigneMasquee(bool MasquerSupprimes, const QString& Nom, const QString& CodeClasse)
{
    // A row without a name is never hidden, even if its class code is "SUPPR".
    return MasquerSupprimes && !Nom.isEmpty() && EleveMarqueSupprime(Nom, CodeClasse);
}

// Starts from "shown" and hides only in a table tied to a class, for a student who neither left
// that class nor sits in the deleted students' class. For class 5, a student now in class 7 whose
// former class is 5 is shown and marked; with former class 0 the same student is hidden and
// unmarked.
AffichageEleve DeciderAffichageEleve(TypeTableau Type, int32_t IdClasse, int32_t IdRegroupement,
                                     int32_t ClasseEleve, int32_t AncienneClasse)
{
    AffichageEleve a;
    a.Affiche = true;
    const bool parClasse = Type == TypeTableau::Professeur || Type == TypeTableau::SyntheseClasse
                           || Type == TypeTableau::SyntheseExamen;
    const bool quittee = IdClasse > 0 && AncienneClasse == IdClasse;
    // A student of the right class is still hidden when the table also carries a grouping id.
    if (parClasse && IdClasse > 0 && !quittee && ClasseEleve != IdClasseElevesSupprimes)
        a.Affiche = IdClasse == ClasseEleve && IdRegroupement <= 0;
    a.HorsClasse = ClasseEleve == IdClasseElevesSupprimes || quittee;
    return a;
}

QString NomAffiche(const QString& Nom, bool Marque)
{
    // The limit includes the two characters of the mark, so 25 remain for the surname. An unmarked
    // surname is not cut.
    return Marque ? (QStringLiteral("* ") + Nom).left(27) : Nom;
}

QString TexteLigneSansEleve(const QString& Statut)
{
    return Statut == QStringLiteral("-1") ? QStringLiteral("+++++") : QStringLiteral("*****");
}

// The ranking is built from the whole list first, then each text is looked up in it: "14", "12",
// "14" give 1, 3, 1.
std::vector<QString> RangsAffiches(const std::vector<QString>& Moyennes)
{
    std::vector<double> valeurs;
    valeurs.reserve(Moyennes.size());
    for (const QString& m : Moyennes)
        valeurs.push_back(ConvertirEnReel(m));
    const RangsMoyennes classement(std::move(valeurs));
    std::vector<QString> rangs;
    rangs.reserve(Moyennes.size());
    for (const QString& m : Moyennes) {
        double v = 0;
        if (!ConvertirStrict(m, v)) {
            // An empty entry keeps the result aligned with Moyennes, index for index.
            rangs.emplace_back();
            continue;
        }
        rangs.push_back(QString::number(classement.Rang(v)));
    }
    return rangs;
}

IconeColonne IconeProprieteColonne(TypeTableau Type, const MarquesColonne& m)
{
    IconeColonne icone = IconeColonne::Aucune;
    // The first five tests exclude one another, so their order is free. A column both forced and
    // forbidden matches none of them and gets no icon from them.
    if (Type == TypeTableau::SyntheseClasse) {
        if (m.Forcee && !m.SousMatiere && !m.Interdite)
            icone = IconeColonne::ImpressionForcee;
        if (m.SousMatiere && !m.Forcee && !m.Interdite)
            icone = IconeColonne::SousMatiere;
        if (m.SousMatiere && m.Forcee && !m.Interdite)
            icone = IconeColonne::ImpressionForceeSousMatiere;
        if (m.SousMatiere && m.Interdite && !m.Forcee)
            icone = IconeColonne::ImpressionInterditeSousMatiere;
        if (m.Interdite && !m.Forcee && !m.SousMatiere)
            icone = IconeColonne::ImpressionInterdite;
        // Must stay last, since it replaces whichever icon was chosen above.
        if (m.Grisee && m.HorsGroupe)
            icone = IconeColonne::NotesImportantes;
        return icone;
    }
    // Outside class syntheses only the grey and sub-subject marks count; the printing marks are
    // ignored.
    if (m.Grisee && !m.SousMatiere)
        icone = IconeColonne::NotesImportantes;
    if (m.SousMatiere && !m.Grisee)
        icone = IconeColonne::SousMatiere;
    if (m.SousMatiere && m.Grisee)
        icone = IconeColonne::NotesImportantesSousMatiere;
    return icone;
}

IconeColonne IconeLienColonne(TypeTableau Type, bool DossierLien, bool TableauLien, bool SansImport,
                              bool ControleAppreciations)
{
    if (Type == TypeTableau::Professeur)
        return TableauLien ? IconeColonne::LienExamen : IconeColonne::Aucune;
    if (Type != TypeTableau::SyntheseClasse)
        return IconeColonne::Aucune;
    // Both links together must be tested before either one alone, or the import icons could never
    // be reached.
    if (DossierLien && TableauLien)
        return SansImport && ControleAppreciations ? IconeColonne::LienImportAppreciations : IconeColonne::LienImport;
    if (TableauLien)
        return IconeColonne::LienExamen;
    if (DossierLien)
        return IconeColonne::LienSimulation;
    return IconeColonne::Aucune;
}

// Unlike in the period view, the folder link alone is enough for an import icon here, and it hides
// a table link.
IconeColonne IconeLienColonneAnnee(bool DossierLien, bool TableauLien, bool SansImport)
{
    if (DossierLien)
        return SansImport ? IconeColonne::LienImportAppreciations : IconeColonne::LienImport;
    if (TableauLien)
        return IconeColonne::LienExamen;
    return IconeColonne::Aucune;
}

// Columns below M hold marks; those from M on hold free text, aligned left and not coloured as
// marks. Odd rows take their base colour from the period and even rows from the shared grid
// colours.
PeintureCellule PeindreCelluleNote(const CelluleNote& C)
{
    const QString& t = C.Texte;
    TColor base, vert, bleu;
    if (C.LigneImpaire) {
        // The exam and simulation colour goes before the locked one, so a locked exam keeps its
        // exam colour.
        if (C.TypePeriode == 1 || C.TypePeriode == 2)
            base = C.CouleurExamens;
        else if (C.PeriodeVerrouillee)
            base = Options.CouleurColonneSpeciale();
        else
            base = Options.CouleursGrilles[9];
        vert = kVertClair;
        bleu = kBleuClair;
    } else {
        base = CouleurGrilleNotes;
        vert = CouleurGrilleVert;
        bleu = CouleurGrilleBleu;
    }
    PeintureCellule p;
    p.Texte = t;
    p.Fonte = C.Selectionnee ? cl::HighlightText : (C.EleveSupprime ? Options.CouleurElevesSupprimes : C.CouleurPolice);
    p.Fond = C.Selectionnee ? cl::Highlight : base;
    const bool nombre = EstNombre(t);
    const bool moyenne = C.ColonneMoyenne || C.LigneAnnee;
    // This red lasts only if EstNombre refuses the whole text, "!" included, and the column is no
    // average; otherwise a later step paints over it.
    if (t.endsWith(QLatin1Char('!')) && C.Colonne < C.M) {
        p.Fond = C.Selectionnee ? kVertFonce : kRouge;
        p.Gras = true;
    }
    // Provisional as well: a text in an average cell loses the grey and the bold in the next step.
    if (moyenne) {
        p.Fond = C.Selectionnee ? cl::Highlight : kGrisMoyenne;
        p.Gras = true;
    }
    // Texts that are not numbers end here. A mark ending in "!" is kept out so that it keeps the
    // fill and bold given above.
    if (!t.isEmpty() && !nombre && (!t.endsWith(QLatin1Char('!')) || C.Colonne >= C.M)) {
        p.Gras = false;
        p.Alignement = C.Colonne >= C.M ? AlignementTexte::Gauche : AlignementTexte::Centre;
        if (C.Selectionnee) {
            if (t.endsWith(QLatin1Char('*')))
                p.Fond = kRoseSelection;
            else if (C.Colonne >= C.M)
                p.Fond = cl::Highlight;
            else
                p.Fond = kCitron;
        } else if (t.startsWith(QLatin1Char('*')) && C.Colonne < C.M) {
            // "*12" keeps its star and turns blue, while "*abc" is shown as "abc" on green.
            const QString reste = t.mid(1);
            if (EstNombre(reste)) {
                p.Fond = bleu;
            } else {
                p.Texte = reste;
                p.Fond = vert;
            }
        } else {
            p.Fond = C.Colonne >= C.M ? base : vert;
        }
        return p;
    }
    if (nombre && !moyenne) {
        p.Fond = C.Selectionnee ? cl::Highlight : base;
        p.Gras = false;
        return p;
    }
    // An empty average cell stays grey even when selected; other empty cells take the highlight.
    if (t.isEmpty())
        p.Fond = moyenne ? kGrisMoyenne : (C.Selectionnee ? cl::Highlight : base);
    return p;
}

PeintureCellule PeindreCelluleResultat(const CelluleResultat& C)
{
    PeintureCellule p;
    p.Texte = C.Texte;
    if (C.Selectionnee) {
        p.Fond = cl::Highlight;
        p.Fonte = cl::HighlightText;
        return p;
    }
    // Row 0 holds the titles, hence the minus one: with K = 4 the year rows are grid rows 4, 8 and
    // 12, drawn darker than the rest.
    if (C.VueAnnee && C.Ligne > 0 && EstLigneAnnee(C.Ligne - 1, C.K))
        p.Fond = AssombrirCouleur(Options.CouleursGrilles[13], 20);
    else
        p.Fond = C.Ligne % 2 == 1 ? CouleurGrilleMoyenne : Options.CouleursGrilles[13];
    // The title row never takes the deleted students' colour, whatever EleveSupprime says.
    p.Fonte = C.Ligne > 0 && C.EleveSupprime ? Options.CouleurElevesSupprimes : C.CouleurPolice;
    return p;
}

PeintureCellule PeindreCelluleStatistique(const CelluleStatistique& C)
{
    PeintureCellule p;
    p.Texte = C.Texte;
    p.Fond = C.Selectionnee ? cl::Highlight : C.CouleurGrille;
    p.Fonte = C.Selectionnee ? cl::HighlightText : C.CouleurPolice;
    // Column 0 holds the row titles, which are never bold.
    p.Gras = C.Colonne > 0 && C.ColonneMoyenne;
    p.Alignement = C.Colonne == 0 ? AlignementTexte::Gauche : AlignementTexte::Centre;
    return p;
}

PeintureCellule PeindreOnglet(const QString& Texte, bool Selectionne, bool Verrouille)
{
    PeintureCellule p;
    p.Texte = Texte;
    p.Fond = Selectionne ? Options.CouleursGrilles[11] : cl::Window;
    p.Fonte = Verrouille ? kGrisTexte : cl::Black;
    p.Alignement = AlignementTexte::Gauche;
    return p;
}

PeintureCellule PeindreCelluleNom(const QString& Texte, int Colonne, int Ligne, bool Selectionnee, bool Supprime,
                                  TColor CouleurPolice)
{
    PeintureCellule p;
    p.Texte = Texte;
    if (Selectionnee) {
        p.Fond = cl::Highlight;
        p.Fonte = cl::HighlightText;
    } else {
        p.Fonte = Supprime ? Options.CouleurElevesSupprimes : CouleurPolice;
        p.Fond = Ligne % 2 == 1 ? Options.CouleursGrilles[5] : CouleurGrilleNoms;
    }
    // The first two columns are aligned left, the following ones centred.
    p.Alignement = Colonne >= 2 ? AlignementTexte::Centre : AlignementTexte::Gauche;
    return p;
}

bool MarqueAppreciationVisible(TypeTableau Type, int IdEleve, bool AAppreciation, bool ControleTableau,
                               bool ControleOptions)
{
    // A row without a student has an id of zero or less and never shows the mark.
    if (IdEleve <= 0 || !AAppreciation)
        return false;
    return (Type == TypeTableau::Professeur && ControleTableau)
           || (Type == TypeTableau::SyntheseClasse && ControleOptions);
}

bool DroitEnregistrementFermeture(TypeTableau Type, uint8_t NiveauAcces, bool SaisieSynthesesNiveau1)
{
    return Type == TypeTableau::SyntheseClasse && (NiveauAcces == 2 || (NiveauAcces == 1 && SaisieSynthesesNiveau1));
}

ActionFermeture DeciderFermeture(TypeTableau Type, uint8_t NiveauAcces, bool SaisieSynthesesNiveau1,
                                 bool DossierVerrouille, bool Modifie, bool IdListeChange)
{
    // A changed list id counts without any check of level or kind, while other changes need the
    // saving right. At level 0 a modified synthesis therefore closes with Rien unless its list id
    // changed.
    const bool aEnregistrer =
        IdListeChange || (Modifie && DroitEnregistrementFermeture(Type, NiveauAcces, SaisieSynthesesNiveau1));
    if (!aEnregistrer)
        return ActionFermeture::Rien;
    // With the folder locked the save goes ahead without a question.
    return DossierVerrouille ? ActionFermeture::Enregistrer : ActionFermeture::Demander;
}

// Surrounding blanks are accepted, so " 12 " reads as 12. Id is written only on success and keeps
// its former value on every refusal.
bool LireIdListe(const QString& Texte, bool SurClasse, int32_t& Id)
{
    const std::optional<int> n = LireEntierTexte(Texte.trimmed());
    if (!n || *n <= 0)
        return false;
    // The same number may exist as a class and as a grouping, so only the list chosen by SurClasse
    // is searched.
    const bool existe = SurClasse ? static_cast<bool>(ChercherParId(ListeClasses, *n))
                                  : static_cast<bool>(ChercherParId(ListeRgpments, *n));
    if (!existe)
        return false;
    Id = *n;
    return true;
}

bool StatutEleveNonNumerique(const TGrilleTableau& T)
{
    const int lignes = T.GetNombreLignesEleves();
    for (int r = 0; r < lignes; ++r) {
        const QString statut = T.GetCellule(0, TGrilleTableau::LigneEleves + r);
        // An empty status is accepted, and so is "-1" for a deleted row, since it reads as an
        // integer.
        if (!statut.isEmpty() && !LireEntierTexte(statut))
            return true;
    }
    return false;
}

bool CelluleAffichageNonNumerique(const TGrilleTableau& T)
{
    // The header is tested first, and the student rows are walked only if it passes.
    return T.EnteteNonNumerique() || StatutEleveNonNumerique(T);
}

int ColonneValideeUniversite(TGrilleTableau& T, bool ModeUniversite)
{
    if (!ModeUniversite || T.GetTypeTableau() != TypeTableau::SyntheseClasse)
        return -1;
    const int32_t id = GetIdMatiereParCode(QStringLiteral("Validé"));
    // An unknown subject code ends in -1 as well, without searching the columns for an id that
    // names no subject.
    return id > 0 ? T.ChercherColonneMatiere(id, 0) : -1;
}

} // namespace qv
