/*
 * Turns the selection of the table window into a list of menu changes, each naming one item and
 * giving it either a caption or a state. Captions are built only when a table window is there; the
 * states go out in both cases. Nothing is applied here: the caller receives the list in the order
 * it was filled.
 */
#include "shell/menuedition.h"

namespace qv {

namespace {

// Sets the caption alone; Actif keeps the value TChangementMenu starts with. Nom is read as
// Latin-1, so item names should stay plain ASCII.
void Texte(ChangementsMenus& Changements, const char* Nom, const QString& Libelle)
{
    TChangementMenu c;
    c.Nom = QString::fromLatin1(Nom);
    c.Texte = Libelle;
    Changements.push_back(std::move(c));
}

void Actif(ChangementsMenus& Changements, const char* Nom, bool Valeur)
{
    TChangementMenu c;
    c.Nom = QString::fromLatin1(Nom);
    c.Actif = Valeur;
    Changements.push_back(std::move(c));
}

} // namespace

ChangementsMenus EtatMenuEdition(const TSelectionEdition& S)
{
    ChangementsMenus changements;
    if (S.FenetreTableau) {
        const QString n = QString::number(S.Colonne);
        // A range whose start reaches or passes its end counts as one column, and is then named
        // from Colonne rather than Debut. With Colonne 4, a range 4 to 4 reads "la colonne n° 4";
        // a range 2 to 5 reads "les colonnes n° 2 à 5".
        const bool une = S.Debut >= S.Fin;
        // French merges "de" with "les" into "des", so this text cannot be made by putting a word
        // before the one below.
        const QString plage = une ? QStringLiteral("de la colonne n° ") + n
                                  : QStringLiteral("des colonnes n° ") + QString::number(S.Debut)
                                        + QStringLiteral(" à ") + QString::number(S.Fin);
        const QString colonnes = une ? QStringLiteral("la colonne n° ") + n
                                     : QStringLiteral("les colonnes n° ") + QString::number(S.Debut)
                                           + QStringLiteral(" à ") + QString::number(S.Fin);
        const QString eleve = S.Prenom + QLatin1Char(' ') + S.Nom;
        Texte(changements, "mnunecolonneavantlacolonnen1", QStringLiteral("une colonne avant la colonne n° ") + n);
        Texte(changements, "mnLesnotesdellve1", QStringLiteral("les notes de l'élève ") + eleve);
        Texte(changements, "mnlesnotesdelacolonnen1", QStringLiteral("les notes ") + plage);
        Texte(changements, "mntouteslesnotes1", QStringLiteral("toutes les notes de la période ") + S.Periode);
        Texte(changements, "mnlacolonnen1", colonnes);
        Texte(changements, "mnlacolonnen2", colonnes);
        // Both names must be empty for a separator line; a student with only one of them is still
        // named.
        Texte(changements, "mnllve1",
              S.Nom.isEmpty() && S.Prenom.isEmpty() ? QStringLiteral("une ligne de séparation")
                                                    : QStringLiteral("l'élève ") + eleve);
        Texte(changements, "mnAppreciation",
              S.Genre == kGenreSyntheseExamen ? QStringLiteral("Fiche Scolaire du Brevet...")
                                              : QStringLiteral("Saisir une appréciation ..."));
    }
    // The column and row commands are reached from the table window alone
    // in this edition.
    for (const char* nom : {"mnInsrer1", "mnEffacer1", "mnSupprimer4", "mnRecopierunecolonne1"})
        Actif(changements, nom, false);
    // Sent even without a table window, so that the item is disabled then.
    Actif(changements, "mnAppreciation", S.FenetreTableau && S.Genre == kGenreSynthese);
    return changements;
}

} // namespace qv
