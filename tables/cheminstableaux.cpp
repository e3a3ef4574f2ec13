/*
 * Turns a folder caption and a table name into the path of one of their files. Both are looked up
 * as numbers first, then the tree and file name follow from Synthese and Genre. A failed lookup
 * still yields a path, with -1 in it, so EstCheminTableauConnu must be asked before writing or
 * deleting there.
 */
#include "tables/cheminstableaux.h"

#include "base/listetableaux.h"
#include "base/nomsdossiers.h"
#include "platform/nomsfichiers.h"
#include "tables/fichiercalcul.h"

#include <QFileInfo>

namespace qv {

void ConstruireCheminTableau(const QString& Racine, const QString& Dossier, const QString& Tableau, QString& Chemin,
                             uint8_t Genre, bool Synthese)
{
    if (Synthese && Genre > FichierParametresUniv)
        return;
    const int32_t dossier = GetNumeroDossier(Dossier, Synthese);
    const QString racine = AvecSeparateurFinal(Racine);
    // The list belongs to the folder, so Tableau is not looked up.
    if (Genre == FichierListeDossier) {
        Chemin = ResoudreChemin(CheminDossierTableaux(racine, Synthese, dossier) + kNomListeTableaux);
        return;
    }
    const int32_t idTableau = GetIdTableauParNom(Tableau, dossier, Synthese);
    const QString T = QString::number(idTableau);
    if (!Synthese) {
        Chemin = ResoudreChemin(CheminDossierTableaux(racine, false, dossier) + QStringLiteral("tableau.") + T);
        return;
    }
    switch (Genre) {
    case FichierTableau:
        Chemin = CheminDossierTableaux(racine, true, dossier) + QStringLiteral("Synth.") + T;
        break;
    case FichierVurorer:
        Chemin = CheminDossierTableaux(racine, true, dossier) + QStringLiteral("vurorer.") + T;
        break;
    case FichierPedago:
        Chemin = CheminDossierTableaux(racine, true, dossier) + QStringLiteral("pedago.") + T;
        break;
    // Only FichierParametresUniv arrives here: the list has returned above and higher kinds were
    // refused.
    default:
        Chemin = CheminParametresUniversite(racine, dossier, idTableau);
        break;
    }
    Chemin = ResoudreChemin(Chemin);
}

bool EstCheminTableauConnu(const QString& Chemin)
{
    const QString nom = QFileInfo(Chemin).fileName();
    // Catches "tableau.-1" and "Doss-1parauniv.7"; the test below catches "Doss-1/tableau.3".
    if (nom.endsWith(QLatin1String(".-1")) || nom.startsWith(QLatin1String("Doss-1"), Qt::CaseInsensitive))
        return false;
    return !Chemin.contains(QLatin1String("/Doss-1/"), Qt::CaseInsensitive);
}

} // namespace qv
