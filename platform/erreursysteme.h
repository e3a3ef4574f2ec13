#pragma once
// "The system's text" that the program appends to its error messages: French
// for every failure a save or a read of a data folder may meet, the system's
// own words only for the rare rest.
#include <QFileDevice>
#include <QString>

namespace qv {

QString TexteErreurErrno(int numero);
// The same for a failure met on the file or folder Chemin (there or not).
// A failure of the disk's answer (EIO, a time-out) comes from the network
// where Chemin is on a view of a folder elsewhere (a FUSE, NFS or SMB file
// system, as the system tells it of its folder) or where that folder
// itself no longer answers: it is told as kDossierInaccessible.
QString TexteErreurErrno(int numero, const QString& Chemin);
// The same for a failure met on the descriptor Descripteur (a file, or the
// folder that holds it).
QString TexteErreurErrnoSur(int numero, int Descripteur);

// The text of a failure that Qt reports (its kind, and its English text of
// the system's error), on the file or folder Chemin when given.
QString TexteErreurFichier(QFileDevice::FileError erreur, const QString& texteSysteme = {},
                           const QString& Chemin = {});
// The same for the last failure of Fichier, on its own name.
QString TexteErreurFichier(const QFileDevice& Fichier);

// The texts of the table, for callers that detect the case themselves.
inline const QString kAccesRefuse = QStringLiteral("Accès refusé.");
inline const QString kFichierIntrouvable = QStringLiteral("Fichier introuvable.");
inline const QString kEspaceInsuffisant = QStringLiteral("Espace disque insuffisant.");
inline const QString kFichierLectureSeule = QStringLiteral("Le fichier est en lecture seule.");
// A folder the system cannot reach: a network or a share that no longer
// answers, or a mount gone, whose files are not said missing.
inline const QString kDossierInaccessible = QStringLiteral("Le dossier ne peut pas être atteint.");

} // namespace qv
