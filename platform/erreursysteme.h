#pragma once
// "The system's text" that the program appends to its error messages: French
// for the common failures, the system's own words for the rest.
#include <QFileDevice>
#include <QString>

namespace qv {

QString TexteErreurFichier(QFileDevice::FileError erreur, const QString& texteSysteme = {});
QString TexteErreurErrno(int numero);

// The texts of the table, for callers that detect the case themselves.
inline const QString kAccesRefuse = QStringLiteral("Accès refusé.");
inline const QString kFichierIntrouvable = QStringLiteral("Fichier introuvable.");
inline const QString kEspaceInsuffisant = QStringLiteral("Espace disque insuffisant.");
inline const QString kFichierLectureSeule = QStringLiteral("Le fichier est en lecture seule.");
// A folder the system cannot reach: a network or a share that no longer
// answers, or a mount gone, whose files are not said missing.
inline const QString kDossierInaccessible = QStringLiteral("Le dossier ne peut pas être atteint.");

} // namespace qv
