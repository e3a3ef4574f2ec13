#pragma once
// The general helpers every unit calls: the one error report, the tolerant
// number conversions, the accent folding of French names, the coefficient
// parser, dates and school years.
#include "platform/boitemessage.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace qv {

// What a command that gives up on a failure says before the system's text,
// when no message of its own fits.
inline const QString kCommandeNonAboutie = QStringLiteral("La commande n'a pas pu aboutir. ");

// Shows Message + Detail (when Afficher) and always writes a journal line
// "Msg Erreur - " + Message with the result "Echec". Never throws.
void SignalerErreur(const QString& Message, const QString& Detail, TypeMessage TypeDlg = TypeMessage::Erreur,
                    bool Afficher = true);

// The system's integer conversion: leading blanks and a sign, then digits
// only, within 32 bits; nothing for anything else.
std::optional<int> LireEntierTexte(QStringView Texte);
// 0 for anything that is not a complete integer.
int ConvertirEnEntier(const QString& Texte);
// -1 for anything that is not a complete number.
double ConvertirEnReel(const QString& Texte);
QString RemplacerVirguleParPoint(const QString& Texte);
int PuissanceEntiere(int Base, int Exposant);

QString SupprimerAccents(const QString& Texte);
bool EstEgalSansAccents(const QString& A, const QString& B);
int ComparerSansAccents(const QString& A, const QString& B);

bool AnalyserCoefficient(const QString& Texte, double& Valeur, uint8_t& Genre, double& Coef, double& Autre);

// "dd/mm/yyyy", or empty when the text is no valid date.
QString NormaliserDate(const QString& Texte);
// True when Texte, in Windows-1252, is its own normal form, which
// NormaliserDate would return unchanged: the check the students-file reader
// makes on a field's bytes before normalising.
bool EstDateNormalisee(QByteArrayView Texte);
void GetAnneeScolaire(uint8_t Decalage, QString& Debut, QString& Fin);
QString GetLibelleAnneeScolaire();
QString GetTextePiedPage();

QString SupprimerSautsLigne(const QString& Texte);
// Blanks and control characters removed at both ends, as typed codes carry them.
QString Rogner(const QString& Texte);
// Equal ignoring case (the case-blind comparison of codes and names).
bool EgalCasse(const QString& A, const QString& B);
void SupprimerEspacesDebut(QString& Texte);

} // namespace qv
