/*
 * Gathers the rules for switching access level: storing the level, captions for the other two, the
 * password comparison and the menus to refresh. The code counts on the three levels being
 * consecutive numbers, from teacher to administrator.
 */
#include "shell/niveauacces.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/outils.h"

namespace qv {

void DefinirNiveauAcces(uint8_t Niveau)
{
    // Stored without a range check, so kNiveauAucun is accepted too.
    NiveauAcces = Niveau;
}

QString LibelleNiveauAcces(int Niveau)
{
    switch (Niveau) {
    case kNiveauProfesseur:
        return QStringLiteral("Accès professeur");
    case kNiveauProfesseurPrincipal:
        return QStringLiteral("Accès professeur principal");
    case kNiveauAdministrateur:
        return QStringLiteral("Accès administrateur");
    default:
        return QString();
    }
}

MenusAcces ChoisirMenusAcces(int Niveau)
{
    MenusAcces menus;
    if (Niveau < kNiveauProfesseur || Niveau > kNiveauAdministrateur)
        return menus;
    menus.Change = true;
    // Two places are enough only because the test above has kept Niveau within 0 to 2: the loop
    // then skips exactly one of three levels. Level 1 gives 0 and 2.
    int autres[2];
    int n = 0;
    for (int niveau = kNiveauProfesseur; niveau <= kNiveauAdministrateur; ++niveau)
        if (niveau != Niveau)
            autres[n++] = niveau;
    menus.Niveau1 = autres[0];
    menus.Libelle1 = LibelleNiveauAcces(autres[0]);
    menus.Niveau2 = autres[1];
    menus.Libelle2 = LibelleNiveauAcces(autres[1]);
    return menus;
}

QString MotDePasseNiveau(int Niveau)
{
    switch (Niveau) {
    case kNiveauProfesseur:
        return Options.MotDePasseNiveau0;
    case kNiveauProfesseurPrincipal:
        return Options.MotDePasseNiveau1;
    case kNiveauAdministrateur:
        return Options.MotDePasseNiveau2;
    default:
        return QString();
    }
}

bool EstMotDePasseNiveau(int Niveau, const QString& Texte)
{
    return EstEgalSansAccents(Texte, MotDePasseNiveau(Niveau));
}

int ContexteApresChangementAcces(bool EnfantsRestants, bool NiveauChange, bool FenetreDossiers, bool FenetreTableau)
{
    // The order of the tests is the priority: with a folder window and a table window both open
    // and the level unchanged, the result is MenusDossiers.
    if (!EnfantsRestants || NiveauChange)
        return MenusAccueil;
    if (FenetreDossiers)
        return MenusDossiers;
    if (FenetreTableau)
        return MenusTableau;
    return MenusBases;
}

} // namespace qv
