/*
 * Reads and writes the binary list of subject and teacher entries attached to one synthesis. A
 * file is a 12-byte header (count, version, eight reserved bytes) followed by fixed-size entries,
 * in a short form or a longer one with links to a grade table. Reading accepts both forms, while
 * writing produces only the longer one. Saving starts from a name, so it first looks up the
 * synthesis number in the folder's list, then builds the content in memory before replacing the
 * file.
 */
#include "base/pedago.h"

#include "base/globales.h"
#include "base/listetableaux.h"
#include "platform/fluxenregistrement.h"
#include "platform/nomsfichiers.h"

#include <limits>

namespace qv {
namespace {

constexpr int kVersionAvecLiens = 2;
// Five 32-bit numbers and a one-byte flag: 4 + 4 + 1 + 4 + 4 + 4. Must match the reads and writes
// below.
constexpr int kTailleEntreeV2 = 21;
// The first three fields alone: 4 + 4 + 1.
constexpr int kTailleEntreeAncienne = 9;

} // namespace

QString CheminFichierPedago(int32_t IdSynthese, int32_t IdDossier)
{
    return ResoudreChemin(CheminDossierTableaux(CheminBase, true, IdDossier) + QStringLiteral("pedago.")
                          + QString::number(IdSynthese));
}

bool LireFichierPedago(ListeBase<TPedago>& Liste, int32_t IdSynthese, int32_t IdDossier)
{
    QByteArray octets;
    if (!LireFichierBaseOuLever(CheminFichierPedago(IdSynthese, IdDossier), octets,
                                TailleMaxConteneur(6, kTailleEntreeV2)))
        return false;
    // From here the old content is gone: an exception further down leaves only the entries read so
    // far.
    Liste.clear();
    // An empty file counts as an empty team, not as a damaged one.
    if (octets.isEmpty())
        return true;

    LecteurEnregistrements lecteur(std::move(octets));
    const int nombre = lecteur.LireMot();
    const int version = lecteur.LireMot();
    lecteur.Sauter(8);
    if (!lecteur.Ok())
        throw ErreurFichierBase(kFinFichierInattendue);
    // Any version other than 2 is read in the 9-byte form, its links and period staying 0.
    const bool avecLiens = version == kVersionAvecLiens;
    const int taille = avecLiens ? kTailleEntreeV2 : kTailleEntreeAncienne;
    Liste.reserve(nombre);
    for (int i = 0; i < nombre; ++i) {
        // Checked before each entry, so a count larger than the content throws instead of adding
        // partial entries.
        if (lecteur.Restant() < taille)
            throw ErreurFichierBase(kFinFichierInattendue);
        const int32_t matiere = lecteur.LireEntier32();
        const int32_t professeur = lecteur.LireEntier32();
        const bool sousMatiere = lecteur.LireBooleen();
        int32_t dossierLien = 0;
        int32_t tableauLien = 0;
        int32_t periode = 0;
        if (avecLiens) {
            dossierLien = lecteur.LireEntier32();
            tableauLien = lecteur.LireEntier32();
            periode = lecteur.LireEntier32();
        }
        Liste.push_back(
            std::make_shared<TPedago>(matiere, professeur, sousMatiere, dossierLien, tableauLien, periode));
    }
    return true;
}

void EnregistrerFichierPedago(const ListeBase<TPedago>& Liste, int32_t IdDossier, const QString& NomSynthese)
{
    // The number of the synthesis, by its exact name in the folder's list.
    ListeBase<TListTableaux> syntheses;
    const bool lue = LireFichierListeTableauxOuLever(syntheses, true, IdDossier);
    int32_t idSynthese = -1;
    for (const auto& synthese : syntheses)
        if (synthese->Nom == NomSynthese) {
            idSynthese = synthese->Id;
            break;
        }
    // Tested before the number, since an unread list would otherwise be reported as a name missing
    // from it.
    if (!lue)
        throw ErreurFichierBase(QStringLiteral("La liste des tableaux du dossier de synthèses est absente ou utilisée "
                                               "sur un autre poste : l'équipe pédagogique de la synthèse « %1 » "
                                               "n'est pas enregistrée.")
                                    .arg(NomSynthese));
    if (idSynthese == -1)
        throw ErreurFichierBase(QStringLiteral("La synthèse « %1 » ne figure pas dans la liste des tableaux du "
                                               "dossier : son équipe pédagogique n'est pas enregistrée.")
                                    .arg(NomSynthese));
    // The count is stored on 16 bits: 65536 entries would be written as 0.
    if (Liste.size() > std::numeric_limits<uint16_t>::max())
        throw ErreurFichierBase(kTropEnregistrements);

    EcrivainEnregistrements e;
    e.EcrireMot(static_cast<uint16_t>(Liste.size()));
    e.EcrireMot(kVersionAvecLiens);
    e.EcrireZeros(8);
    for (const auto& pedago : Liste) {
        e.EcrireEntier32(pedago->MatiereId);
        e.EcrireEntier32(pedago->ProfesseurId);
        e.EcrireBooleen(pedago->SousMatiere);
        e.EcrireEntier32(pedago->IdDossierLien);
        e.EcrireEntier32(pedago->IdTableauLien);
        e.EcrireEntier32(pedago->Periode);
    }
    RemplacerFichierBaseOuLever(CheminFichierPedago(idSynthese, IdDossier), e.Donnees());
}

} // namespace qv
