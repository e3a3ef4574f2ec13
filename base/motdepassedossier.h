#pragma once
// The password of a folder: a synthesis folder's (the synthesis-folders
// file) or a teacher folder's code (the teachers file), at most 8
// characters, empty for a folder without protection. It stays in those
// fields: never shown in clear, never written to the journal.
#include <QString>

namespace qv {

constexpr int kLongueurMotDePasseDossier = 8;

// Two passwords match ignoring case and accents.
bool MotsDePasseEgaux(const QString& A, const QString& B);

// OK of the password dialog: with Deverrouillage, once a password is typed;
// otherwise once the new password and its confirmation match (two empty
// boxes match: the protection goes).
bool EtatOKMotDePasse(bool Deverrouillage, const QString& Saisie, const QString& Confirmation);

// The current folder stays locked unless Saisie is its password.
bool DossierResteVerrouille(bool Synthese, const QString& Saisie);

// Stores MotDePasse (cut to 8 characters) as the current folder's password,
// in its list and its file; false when the folder is unknown or the file
// could not be written (the writer has said so).
bool EnregistrerMotDePasseDossier(bool Synthese, const QString& MotDePasse);

} // namespace qv
