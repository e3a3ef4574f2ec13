/*
 * Passes the print kinds straight to the free functions of qv, holding no state of its own. It
 * differs from TDocumentsBulletins in that it neither tests the shared canvas and table nor sets
 * the address position before a card, and it leaves the chart calls to the interface. The qv::
 * prefix keeps each call from resolving to the member of the same name.
 */
#include "printing/bulletins/documentsimpression.h"

#include "printing/bulletins/imprimerbulletin.h"
#include "printing/bulletins/imprimerreleve.h"
#include "printing/bulletins/remplissagegrilles.h"
#include "printing/bulletins/tableauparcolonnes.h"

namespace qv {

void TDocumentsImpression::ImprimerBulletinEleve(const TEleve* Eleve, int LigneEleve, int Page, int Periode,
                                                 int Responsable, bool Apercu)
{
    qv::ImprimerBulletinEleve(Eleve, LigneEleve, Page, Periode, Responsable, Apercu);
}

void TDocumentsImpression::ImprimerReleveEleve(const TEleve* Eleve, int LigneEleve, bool MoitieHaute,
                                               int Responsable, bool Apercu)
{
    qv::ImprimerReleveEleve(Eleve, LigneEleve, MoitieHaute, Responsable, Apercu);
}

void TDocumentsImpression::ImprimerTableauAppreciations(const QString& Dossier, const QString& Tableau, int Page,
                                                        int DernierePage, int Periode, int Type, bool Apercu)
{
    // The free function takes the same values in another order: Apercu and Type come before
    // Periode, and DernierePage is last.
    qv::ImprimerTableauAppreciations(Dossier, Tableau, Page, Apercu, Type, Periode, DernierePage);
}

void TDocumentsImpression::ImprimerTableauParColonnes(const QString& Dossier, const QString& Tableau, int Pages)
{
    // The column print asks its questions on the printer only.
    qv::ImprimerTableauParColonnes(Dossier, Tableau, Pages, false);
}

int TDocumentsImpression::RemplirGrilleTableau(int Type, int /*Periode*/)
{
    // Filled by the call below through its reference parameter, then returned.
    int droite = 0;
    qv::RemplirGrilleTableau(static_cast<uint8_t>(Type), droite);
    return droite;
}

void TDocumentsImpression::RemplirListeEleves(bool Classe, int32_t Id)
{
    qv::RemplirListeEleves(0, Classe, Id);
}

} // namespace qv
