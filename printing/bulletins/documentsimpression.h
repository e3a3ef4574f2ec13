#pragma once
// The drawers of the print kinds that the dispatcher and the preview reach
// through IDocumentsImpression: report cards, transcripts, the grid fillers
// of grade tables and student lists, the column print and the comments
// table. The shell installs it at start-up; the charts keep the interface's
// own (nothing drawn) until their drawer is installed over this one.
#include "printing/bulletins/lancementimpression.h"

namespace qv {

class TDocumentsImpression : public IDocumentsImpression
{
public:
    void ImprimerBulletinEleve(const TEleve* Eleve, int LigneEleve, int Page, int Periode, int Responsable,
                               bool Apercu) override;
    void ImprimerReleveEleve(const TEleve* Eleve, int LigneEleve, bool MoitieHaute, int Responsable,
                             bool Apercu) override;
    void ImprimerTableauAppreciations(const QString& Dossier, const QString& Tableau, int Page, int DernierePage,
                                      int Periode, int Type, bool Apercu) override;
    void ImprimerTableauParColonnes(const QString& Dossier, const QString& Tableau, int Pages) override;
    int RemplirGrilleTableau(int Type, int Periode) override;
    void RemplirListeEleves(bool Classe, int32_t Id) override;
};

} // namespace qv
