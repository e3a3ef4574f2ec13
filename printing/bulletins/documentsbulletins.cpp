#include "printing/bulletins/documentsbulletins.h"

#include "base/fichieroptions.h"
#include "base/modele.h"
#include "printing/bulletins/entetebulletin.h"
#include "printing/bulletins/imprimerbulletin.h"
#include "printing/pageimpression.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

namespace qv {

void TDocumentsBulletins::ImprimerBulletinEleve(const TEleve* Eleve, int LigneEleve, int Page, int Periode,
                                                int Responsable, bool Apercu)
{
    if (!CanevasImpression || !TableauImpression)
        return;
    qv::ImprimerBulletinEleve(Eleve, LigneEleve, Page, Periode, Responsable, Apercu);
}

void TDocumentsBulletins::ImprimerReleveEleve(const TEleve* Eleve, int /*LigneEleve*/, bool MoitieHaute,
                                              int Responsable, bool Apercu)
{
    if (!CanevasImpression || !TableauImpression)
        return;
    const int y = MoitieHaute ? 0 : HauteurImprimable / 2;
    const int periode = TableauImpression->GetPeriodeCourante();
    EcrireEnteteEtablissement(y, Apercu);
    if (Eleve) {
        EcrireIdentiteEleve(true, *Eleve, y, Apercu);
        if (TableauImpression->OptionsImpression[29] && Responsable > 0 && MoitieHaute)
            EcrireAdresseResponsable(*Eleve, Apercu, Responsable);
    }
    EcrireTitreBulletin(true, y, periode, Apercu);
}

void InstallerDocumentsBulletins()
{
    InstallerDocumentsImpression(std::make_unique<TDocumentsBulletins>());
}

} // namespace qv
