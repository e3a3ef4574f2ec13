#pragma once
// The program's help: the compiled help file beside the program, shown by
// the desktop's viewer. The viewer cannot be told a topic from outside, so
// every topic opens the file at its start; the topic asked is kept, for the
// day the help comes as pages of its own.
#include <QString>

namespace qv {

inline const QString kNomFichierAide = QStringLiteral("aideqv12.chm");

class TSystemeAide
{
public:
    void DefinirFichier(const QString& Fichier) { fichier_ = Fichier; }
    const QString& Fichier() const { return fichier_; }

    // Topic 0 is the file's default topic. A missing file is said in
    // French and nothing is opened; false then, or when the desktop has
    // nothing to show the file with.
    bool AfficherRubrique(int Rubrique);
    bool AfficherSommaire() { return AfficherRubrique(0); }
    // The last topic shown, -1 before any.
    int DerniereRubrique() const { return derniereRubrique_; }

private:
    QString fichier_;
    int derniereRubrique_ = -1;
};

// Hooked on FichierAide at start-up.
extern TSystemeAide SystemeAide;

// What every window's help button does: the topic of the window shown last.
void AfficherAideContexte();

} // namespace qv
