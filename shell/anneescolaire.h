#pragma once
// Loading a school year's base from the program folder ("QVA" + yy and its
// "BD" + yy), as "Revenir à l'année en cours" does, and the small rules of
// the Initialisations window: the photo folder's final backslash.
#include <QString>

namespace qv {

// The school year's folder, program folder + "QVA" + yy + "/".
extern QString CheminAnneeScolaire;

inline const QString kAucuneDonneeAnnee = QStringLiteral(
    "Aucune donnée pour cette année. Pour récupérer des données, vous pouvez restaurer une sauvegarde de données "
    "ou importer une base complète (Accès : menu Fichier/Importer la base complète).");

// The folders of year Annee made when missing (false once their message is
// shown); CheminBase and CheminAnneeScolaire on them; the base loaded, or
// every base file created empty with the notice above; the options file of
// the new base read.
bool ChargerDonneesAnnee(const QString& Annee);

// "Vous allez charger l'année scolaire 20.. - 20... Etes-vous sûr de vouloir continuer ?"
QString QuestionChargerAnnee(const QString& Debut, const QString& Fin);

// A folder setting in its Windows form always ends with a backslash.
QString AvecBarreFinale(const QString& Dossier);
// The folder of a chosen file as the photo folder setting holds it: in
// Windows form, with a final backslash.
QString DossierPhotosDuFichier(const QString& Fichier);

} // namespace qv
