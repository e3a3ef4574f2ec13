#pragma once
// The access levels of the program (the level itself is the global
// NiveauAcces of base/globales.h, which the journal and the table window
// read) and the decisions of the level switch, without any window.
#include <QString>

#include <cstdint>

namespace qv {

constexpr uint8_t kNiveauProfesseur = 0;
constexpr uint8_t kNiveauProfesseurPrincipal = 1;
constexpr uint8_t kNiveauAdministrateur = 2;
// Before the main window's first activation.
constexpr uint8_t kNiveauAucun = 4;

// Wrong passwords allowed before the access dialog gives up.
constexpr int kEssaisMotDePasse = 3;

void DefinirNiveauAcces(uint8_t Niveau);

// "Accès professeur", "Accès professeur principal", "Accès administrateur";
// empty for any other level.
QString LibelleNiveauAcces(int Niveau);

// The two items of the "&Fichier" menu offer the two other levels in
// increasing order; Change is false for a level outside 0..2, whose items
// keep what they had.
struct MenusAcces
{
    bool Change = false;
    QString Libelle1;
    int Niveau1 = 0;
    QString Libelle2;
    int Niveau2 = 0;
};
MenusAcces ChoisirMenusAcces(int Niveau);

// The password of a level from the data set's settings; empty (a free
// level) for any level that has none.
QString MotDePasseNiveau(int Niveau);
// The typed text against the level's password, ignoring case and accents.
bool EstMotDePasseNiveau(int Niveau, const QString& Texte);

// Menu contexts of the main window, as the menu refresh hook numbers them.
enum ContexteMenus : int { MenusAccueil = 0, MenusDossiers = 1, MenusTableau = 2, MenusBases = 3,
                           // The state of the windows still open, once a base window closed.
                           MenusFenetresRestantes = 4 };

// The menus to refresh after a switch: the home state when no child window
// is left or the level changed, otherwise the state of the window still open
// (a folder window first, then the table window, else a base window).
int ContexteApresChangementAcces(bool EnfantsRestants, bool NiveauChange, bool FenetreDossiers,
                                 bool FenetreTableau);

} // namespace qv
