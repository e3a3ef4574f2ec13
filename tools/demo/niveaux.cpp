/*
 * Saves ListeNiveaux through the shared base-file writer, which receives a format description and
 * a callback that writes one level.
 */
#include "tools/demo/niveaux.h"

#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/listesbase.h"

namespace qv {

bool EnregistrerNiveauxGeneres()
{
    // 33 fits the fields written below: three 32-bit integers take 12 bytes, leaving 21 for the
    // name; adding or resizing a field means revising it.
    const FormatFichierBase format{true, 0, [](uint16_t) { return 33; }, QString(),
                                   QStringLiteral("Erreur à l'enregistrement du fichier des niveaux (Quarvelo.db9)  : ")};
    return EnregistrerFichierBase(CheminFichierBase(CheminBase, kFichierNiveaux), format, ListeNiveaux, 0,
                                  [](EcrivainEnregistrements& e, const TNiveau& n) {
                                      // Call order sets the field order within the record.
                                      e.EcrireEntier32(n.Id);
                                      e.EcrireTexte(n.Nom, 20);
                                      e.EcrireEntier32(n.Valeur1);
                                      e.EcrireEntier32(n.Valeur2);
                                  },
                                  ProchainIdNiveau);
}

} // namespace qv
