#pragma once
// Line-by-line reading and writing of the settings files: one value a line,
// decimals, "1"/"0" Booleans, plain and scrambled texts; and the reading and
// replacing of a whole settings file with the reports they share.
#include <QString>
#include <QStringList>

#include <cstdint>

namespace qv {

// The integer conversion of the settings files: leading blanks and a sign
// allowed, nothing after the digits, 32 bits. False for anything else.
bool LireEntierParametre(const QString& Texte, int32_t& Valeur);

class LecteurParametres
{
public:
    explicit LecteurParametres(QStringList lignes) : lignes_(std::move(lignes)) {}

    // True once every line has been read (the test made before a group).
    bool Fin() const { return position_ >= lignes_.size(); }

    // The next line; past the end, an empty line, which every decimal
    // reader treats as invalid.
    QString Ligne();
    int32_t Entier(int32_t siInvalide);
    // Taken modulo 256, as a byte field holds it.
    uint8_t Octet(uint8_t siInvalide);
    // Only the exact text "1" is True.
    bool Booleen();
    QString Brouille();

private:
    QStringList lignes_;
    qsizetype position_ = 0;
};

class EcrivainParametres
{
public:
    void Entier(int32_t valeur);
    void Booleen(bool valeur);
    // A line break inside a value would shift every later line of the file,
    // so texts lose their CR and LF on the way out.
    void Texte(const QString& valeur);
    void Brouille(const QString& valeur);

    const QStringList& Lignes() const { return lignes_; }

private:
    QStringList lignes_;
};

// Dossier, in the Windows form settings keep it, + Nom.
QString CheminFichierParametres(const QString& Dossier, const QString& Nom);

// The lines of the settings file Chemin (as resolved); a failure is reported
// as "Erreur dans la lecture du fichier " + Titre + " :  (" + Chemin + ") "
// with the system's text and answers false. The file is then unreadable
// for the run until a later read of it succeeds or it is gone: the
// settings in memory are not its, and no save replaces it with them.
bool LireFichierParametres(const QString& Chemin, const QString& Titre, QStringList& Lignes);
bool FichierParametresIllisible(const QString& Chemin);

// Replaces the settings file Chemin whole, keeping the spelling of a file
// already there. A file marked in use, a file unreadable (its read's text),
// or a failed write, is reported once as "Erreur dans l'enregistrement du
// fichier " + Titre + " :  (" + Chemin + ") " with the system's text and
// answers false; the old file stays.
bool EnregistrerFichierParametres(const QString& Chemin, const QString& Titre, const QStringList& Lignes);

} // namespace qv
