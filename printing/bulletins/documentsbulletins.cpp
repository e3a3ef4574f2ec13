#include "printing/bulletins/documentsbulletins.h"

#include "base/fichieroptions.h"
#include "base/modele.h"
#include "printing/bulletins/entetebulletin.h"
#include "printing/pageimpression.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

namespace qv {

void TDocumentsBulletins::ImprimerBulletinEleve(const TEleve* Eleve, int LigneEleve, int Page, int Periode,
                                                int Responsable, bool Apercu)
{
    if (!CanevasImpression || !TableauImpression)
        return;
    const auto& O = TableauImpression->OptionsImpression;
    CalculerPositionAdresseY(Options.PositionAdresseY);
    if (Page == 1) {
        EcrireEnteteEtablissement(0, Apercu);
        if (Eleve)
            EcrireIdentiteEleve(false, *Eleve, 0, Apercu);
        if (Eleve && O[17] && Responsable > 0)
            EcrireAdresseResponsable(*Eleve, Apercu, Responsable);
        if (O[37] && LigneEleve >= 0)
            DessinerGraphiqueEntete(LigneEleve, Periode, Apercu);
    }
    EcrireTitreBulletin(false, 0, Periode, Apercu);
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
