/*
 * Supplies the student list with columns, cell texts, colours, sort orders and filters, apart from
 * any widget. A column is known by its index from 0 to 18, and titles, widths, cell texts and
 * comparators must keep the same order. Sorting reorders the global ListeEleves, while filtering
 * leaves it alone and returns positions in it, which have to be computed again after a sort. A
 * filter choice goes from EntreesFiltre, which lists the entries, through ValeurFiltreChoisi,
 * which codes the chosen row, to EleveCorrespondAuxFiltres, which tests the code.
 */
#include "shell/listeeleves.h"

#include "base/constantes.h"
#include "base/fichiereleves.h"
#include "base/fichieroptions.h"
#include "base/fichiermatieres.h"
#include "base/fichiersoutils.h"
#include "base/outils.h"
#include "base/reglesbase.h"
#include "shell/demarrage.h"

namespace qv {

namespace {

constexpr TColor kFondListeEleves = CouleurRVB(205, 205, 205);

const int kLargeursColonnesEleves[NombreMaxColonnesEleves]
    = {130, 122, 77, 75, 75, 65, 65, 65, 65, 65, 65, 65, 90, 65, 65, 90, 90, 150, 100};

QString OuiNonEleve(bool Valeur)
{
    return Valeur ? QStringLiteral("Oui") : QStringLiteral("Non");
}

} // namespace

int NombreColonnesEleves()
{
    // The optional column is the last one, so switching it off does not move the index of the
    // others.
    return Options.CodeEleve2Actif ? 19 : 18;
}

QStringList TitresColonnesEleves()
{
    QStringList titres;
    for (int c = 0; c < 16; ++c)
        titres << TitresColonnesListe[c];
    titres << QStringLiteral("ID Elève") << QStringLiteral("Lieu Naiss.") << QStringLiteral("Code élève 2");
    // All 19 titles are built, then cut: with 18 columns "Code élève 2" falls off the end.
    return titres.mid(0, NombreColonnesEleves());
}

int LargeurColonneEleve(int Colonne)
{
    return Colonne >= 0 && Colonne < NombreMaxColonnesEleves ? kLargeursColonnesEleves[Colonne] : 64;
}

const QStringList& LibellesRegimeSaisie()
{
    // The position of a label is the regime code that CodeRegimeSaisi returns: "DP" is 2, "Autre"
    // is 7. Moving an entry would change the meaning of codes already entered.
    static const QStringList libelles = {QStringLiteral("Ext."), QStringLiteral("ExtSurv."), QStringLiteral("DP"),
                                         QStringLiteral("Int."), QStringLiteral("IntExt."), QStringLiteral("IntHeb."),
                                         QStringLiteral("DPHorsEtab."), QStringLiteral("Autre")};
    return libelles;
}

QString LibelleRegimeListe(uint8_t Regime)
{
    // A student without a regime shows none: written as "Autre", an
    // untouched save would have given him one.
    if (Regime == kRegimeAutre)
        return {};
    return GetLibelleRegime(Regime);
}

uint8_t CodeRegimeSaisi(const QString& Texte)
{
    const QStringList& libelles = LibellesRegimeSaisie();
    for (int i = 0; i < libelles.size(); ++i)
        if (ComparerSansAccents(libelles[i], Texte) == 0)
            return static_cast<uint8_t>(i);
    // A text that matches no label means no regime, which LibelleRegimeListe shows as an empty
    // cell.
    return kRegimeAutre;
}

QStringList TextesLigneEleve(TEleve& Eleve)
{
    // Changes the student itself, not just the displayed text, which is why the parameter is not
    // const. The sex filter offers "F" and "M", so a "G" left in place would match neither.
    if (QString(Eleve.Sexe) == QLatin1String("G"))
        Eleve.Sexe = QStringLiteral("M");
    QStringList textes;
    textes << Eleve.Nom << Eleve.Prenom << Eleve.DateNaissance << GetCodeClasse(Eleve.ClasseId) << Eleve.CodeGep;
    for (const auto& option : Eleve.Options)
        textes << option;
    textes << Eleve.Sexe << LibelleRegimeListe(Eleve.Regime);
    // The same cell has two sources: the label of the chosen kind, empty for an id of 0 or less,
    // or a plain Oui/Non.
    if (Options.RedoublementParametrable)
        textes << (Eleve.RedoublementId > 0 ? GetLibelleRedoublement(Eleve.RedoublementId) : QString());
    else
        textes << OuiNonEleve(Eleve.Redoublant);
    // An IdEleve of -1 stands for none and gives an empty cell rather than "-1".
    textes << OuiNonEleve(Eleve.EnvoiDeuxResponsables) << Eleve.INE
           << (Eleve.IdEleve == -1 ? QString() : QString::number(Eleve.IdEleve)) << Eleve.LieuNaissance;
    // Same condition as NombreColonnesEleves, so the row has as many texts as there are columns.
    if (Options.CodeEleve2Actif)
        textes << Eleve.CodeEleve2;
    return textes;
}

bool OptionInconnue(const QString& Code, const ListeBase<TCodeGepMat>& Codes)
{
    // An empty option is not reported as unknown, since a student may have none.
    return !Code.isEmpty() && !ExisteCodeGep(Code, Codes);
}

TColor CouleurFondLigneEleve(int Ligne)
{
    // With the option on, row 2 is lightened and row 3 keeps the base colour.
    if (Options.GriserLignesEcran && Ligne % 2 == 0)
        return EclaircirCouleur(kFondListeEleves, 20);
    return kFondListeEleves;
}

TColor CouleurTexteLigneEleve(const TEleve& Eleve)
{
    return Eleve.ClasseId == IdClasseElevesSupprimes ? Options.CouleurElevesSupprimes : CouleurRVB(0, 0, 0);
}

ComparateurEleves ComparateurColonneEleves(int Colonne, bool Descendant)
{
    // Both tables are indexed by column and must stay parallel: a comparator out of place would
    // sort another column than the one clicked.
    static const ComparateurEleves montants[NombreMaxColonnesEleves] = {
        ComparerElevesParNom, ComparerElevesParPrenom, ComparerElevesParDateNaissance, ComparerElevesParClasse,
        ComparerElevesParCodeGep, ComparerElevesParOption1, ComparerElevesParOption2, ComparerElevesParOption3,
        ComparerElevesParOption4, ComparerElevesParOption5, ComparerElevesParOption6, ComparerElevesParSexe,
        ComparerElevesParRegime, ComparerElevesParRedoublant, ComparerElevesParEnvoiDeuxResponsables,
        ComparerElevesParINE, ComparerElevesParIdEleve, ComparerElevesParLieuNaissance,
        ComparerElevesParCodeEleve2};
    static const ComparateurEleves descendants[NombreMaxColonnesEleves] = {
        ComparerElevesParNomDesc, ComparerElevesParPrenomDesc, ComparerElevesParDateNaissanceDesc,
        ComparerElevesParClasseDesc, ComparerElevesParCodeGepDesc, ComparerElevesParOption1Desc,
        ComparerElevesParOption2Desc, ComparerElevesParOption3Desc, ComparerElevesParOption4Desc,
        ComparerElevesParOption5Desc, ComparerElevesParOption6Desc, ComparerElevesParSexeDesc,
        ComparerElevesParRegimeDesc, ComparerElevesParRedoublantDesc,
        ComparerElevesParEnvoiDeuxResponsablesDesc, ComparerElevesParINEDesc, ComparerElevesParIdEleveDesc,
        ComparerElevesParLieuNaissanceDesc, ComparerElevesParCodeEleve2Desc};
    // Null for a column outside the tables; the caller must test it before sorting.
    if (Colonne < 0 || Colonne >= NombreMaxColonnesEleves)
        return nullptr;
    return Descendant ? descendants[Colonne] : montants[Colonne];
}

void TriEleves::Trier(int Colonne, bool Force)
{
    const ComparateurEleves montant = ComparateurColonneEleves(Colonne, false);
    // An unknown column leaves the list, the direction and the remembered column as they were.
    if (!montant)
        return;
    // Asking again for the current column reverses the order. Another column keeps the present
    // direction: after column 3 descending, column 0 is sorted descending too. Force sorts again
    // without reversing.
    if (Colonne == ColonneTriEleves && !Force)
        Descendant = !Descendant;
    TrierEleves(ListeEleves, ComparateurColonneEleves(Colonne, Descendant));
    ColonneTriEleves = Colonne;
}

void TriEleves::TrierOuverture()
{
    // A negative column means no sort has been chosen yet: the list opens by class, ascending.
    // Otherwise the last sort is repeated, with Force so that reopening does not reverse it.
    if (ColonneTriEleves < 0) {
        TrierEleves(ListeEleves, ComparerElevesParClasse);
        ColonneTriEleves = ColClasseEleve;
    } else {
        Trier(ColonneTriEleves, true);
    }
}

bool ColonneAvecIndicateurTri(int Colonne)
{
    return Colonne >= 0 && Colonne <= ColINEEleve;
}

bool ColonneFiltrable(int Colonne)
{
    // The class, then the unbroken run from the first option to the two-addresses column; the
    // columns between the class and the options have no filter.
    return Colonne == ColClasseEleve || (Colonne >= ColOption1Eleve && Colonne <= ColDeuxAdressesEleve);
}

QStringList EntreesFiltre(int Colonne, const ListeBase<TCodeGepMat>& Codes, bool LibellesRedoublement)
{
    // The row order is a contract with ValeurFiltreChoisi, which decodes rows 0 and 1 by position.
    QStringList entrees{kFiltreTous};
    const bool ouiNon
        = Colonne == ColDeuxAdressesEleve || (Colonne == ColRedoublementEleve && !LibellesRedoublement);
    // A Oui/Non column has no entry for a missing value, so its answers start at row 1, not row 2.
    if (ouiNon)
        return entrees << QStringLiteral("Oui") << QStringLiteral("Non");
    entrees << kFiltreSans;
    if (Colonne == ColClasseEleve) {
        for (const auto& classe : ListeClasses)
            entrees << classe->Code;
    } else if (Colonne >= ColOption1Eleve && Colonne < ColSexeEleve) {
        for (const auto& code : Codes)
            entrees << code->Code;
    } else if (Colonne == ColSexeEleve) {
        entrees << QStringLiteral("F") << QStringLiteral("M");
    } else if (Colonne == ColRegimeEleve) {
        entrees << LibellesRegimeSaisie();
    } else if (Colonne == ColRedoublementEleve) {
        for (const auto& libelle : ListeRedoublements)
            entrees << libelle->Libelle;
    }
    return entrees;
}

int ValeurFiltreChoisi(int Colonne, int Ligne, const QString& Texte, bool LibellesRedoublement)
{
    const bool ouiNon
        = Colonne == ColDeuxAdressesEleve || (Colonne == ColRedoublementEleve && !LibellesRedoublement);
    if (ouiNon)
        return Ligne - 1;
    if (Ligne == 0)
        return -1;
    if (Ligne == 1)
        return -2;
    if (Colonne == ColClasseEleve)
        return GetIdClasseParCode(Texte);
    if (Colonne == ColRegimeEleve)
        return CodeRegimeSaisi(Texte);
    // For options, sex and repeat labels the value just says that a filter is set; the comparison
    // uses the text kept in Filtres.Textes.
    return 0;
}

bool EleveCorrespondAuxFiltres(const TEleve& Eleve, const FiltresEleves& Filtres, bool LibellesRedoublement)
{
    // The filters add up: a student must pass each active column, and the first failure ends the
    // test.
    for (int c = 0; c < NombreMaxColonnesEleves; ++c) {
        const int valeur = Filtres.Valeurs[c];
        if (valeur == -1)
            continue;
        const bool sans = valeur == -2;
        // Stays true for a column without a branch below, so a value set there excludes nobody.
        bool correspond = true;
        if (c == ColClasseEleve) {
            correspond = sans ? Eleve.ClasseId == 0 : Eleve.ClasseId == valeur;
        } else if (c >= ColOption1Eleve && c < ColSexeEleve) {
            // The option columns follow one another, so the offset from the first gives the index
            // in Options.
            const QString option = Eleve.Options[c - ColOption1Eleve];
            correspond = sans ? option.isEmpty() : option == Filtres.Textes[c];
        } else if (c == ColSexeEleve) {
            correspond = sans ? QString(Eleve.Sexe).isEmpty() : QString(Eleve.Sexe) == Filtres.Textes[c];
        } else if (c == ColRegimeEleve) {
            // "< Sans >" is no regime; "Autre" every code the list shows as "Autre".
            if (sans)
                correspond = Eleve.Regime == kRegimeAutre;
            else if (valeur == 7)
                correspond = Eleve.Regime >= 7 && Eleve.Regime != kRegimeAutre;
            else
                correspond = Eleve.Regime == valeur;
        } else if (c == ColRedoublementEleve) {
            // Without labels the values come from the Oui/Non list: 0 is "Oui", and 1 is "Non".
            if (!LibellesRedoublement)
                correspond = valeur == 0 ? Eleve.Redoublant : !Eleve.Redoublant;
            else if (sans)
                correspond = Eleve.RedoublementId <= 0;
            else
                correspond = Eleve.RedoublementId > 0
                             && GetLibelleRedoublement(Eleve.RedoublementId) == Filtres.Textes[c];
        } else if (c == ColDeuxAdressesEleve) {
            correspond = valeur == 0 ? Eleve.EnvoiDeuxResponsables : !Eleve.EnvoiDeuxResponsables;
        }
        if (!correspond)
            return false;
    }
    return true;
}

std::vector<int> ElevesAffiches(const FiltresEleves& Filtres, bool LibellesRedoublement,
                                int32_t IdRegroupementFiltre)
{
    std::vector<int> positions;
    for (int i = 0; i < static_cast<int>(ListeEleves.size()); ++i) {
        const TEleve& eleve = *ListeEleves[i];
        bool affiche = true;
        // A grouping filter takes the place of the column filters instead of adding to them. With
        // neither active, all positions are returned.
        if (IdRegroupementFiltre > 0)
            affiche = EstEleveDansRegroupement(eleve.Id, IdRegroupementFiltre);
        else if (Filtres.ColonneFiltree >= 0)
            affiche = EleveCorrespondAuxFiltres(eleve, Filtres, LibellesRedoublement);
        if (affiche)
            positions.push_back(i);
    }
    return positions;
}

QString TitreFenetreEleves()
{
    return QStringLiteral("Elèves (%1) - Regroupements (%2)").arg(ListeEleves.size()).arg(ListeRgpments.size());
}

EtatDetailEleve EtatDetail(int Etat)
{
    // Any state other than 0 or 1 gives the plain detail title, with the last field false.
    switch (Etat) {
    case 0:
        return {QStringLiteral(" Nouvel élève "), CouleurRVB(255, 0, 0), true};
    case 1:
        return {QStringLiteral(" Modification d'un élève "), CouleurRVB(0, 128, 0), true};
    default:
        return {QStringLiteral(" Détail d'un élève "), CouleurRVB(0, 0, 128), false};
    }
}

// Gives the first reason that applies, in this order, or an empty string when closing is allowed.
// An edit whose required fields are not filled in is not a reason by itself, but the two modes are
// still checked.
QString RefusFermetureEleves(bool Edition, bool ObligatoiresRemplis, bool ModeAjout, bool ModeRetrait)
{
    if (Edition && ObligatoiresRemplis)
        return QStringLiteral("Action impossible : vous devez valider votre saisie. ");
    if (ModeAjout)
        return QStringLiteral("Action impossible : vous devez sortir du mode 'Ajout' pour fermer la fenêtre. ");
    if (ModeRetrait)
        return QStringLiteral("Action impossible : vous devez sortir du mode 'Suppression' pour fermer la fenêtre. ");
    return {};
}

} // namespace qv
