/*
 * Checks that the help file exists, hands it to the desktop and notes the topic asked; the help
 * button passes ContexteAide through the one shared SystemeAide.
 */
#include "shell/systemeaide.h"

#include "platform/boitemessage.h"
#include "platform/ouverturebureau.h"
#include "shell/demarrage.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace qv {

TSystemeAide SystemeAide;

bool TSystemeAide::AfficherRubrique(int Rubrique)
{
    if (fichier_.isEmpty() || !QFileInfo(fichier_).isFile()) {
        AfficherMessage(TypeMessage::Avertissement, QStringLiteral("Le fichier d'aide ")
                                                        + QDir::toNativeSeparators(fichier_)
                                                        + QStringLiteral(" est introuvable. L'aide ne peut pas être affichée."));
        return false;
    }
    // Noted before the desktop is asked, so the topic stays even when no program opens the file; a
    // missing file leaves the previous topic.
    derniereRubrique_ = Rubrique;
    return OuvrirAvecBureau(QUrl::fromLocalFile(fichier_),
                            QStringLiteral("Aucun programme n'a pu afficher le fichier d'aide ")
                                + QDir::toNativeSeparators(fichier_) + QLatin1Char('.'));
}

void AfficherAideContexte()
{
    SystemeAide.AfficherRubrique(ContexteAide);
}

} // namespace qv
