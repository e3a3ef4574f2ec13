#pragma once
// The documents the print dispatcher and the preview draw, as this program
// has them: the report card of a student (its driver), and the transcript
// over the header block (school, identity, title, guardian's address)
// until the transcript's own drawer is installed here. The comments
// tables, the grade-table and list grids, the column print and the
// charts' print come with their own drawers and are drawn by the base
// interface (nothing) until they are installed here.
#include "printing/bulletins/lancementimpression.h"

namespace qv {

class TDocumentsBulletins : public IDocumentsImpression
{
public:
    void ImprimerBulletinEleve(const TEleve* Eleve, int LigneEleve, int Page, int Periode, int Responsable,
                               bool Apercu) override;
    void ImprimerReleveEleve(const TEleve* Eleve, int LigneEleve, bool MoitieHaute, int Responsable,
                             bool Apercu) override;
};

// Installs TDocumentsBulletins as the dispatcher's documents.
void InstallerDocumentsBulletins();

} // namespace qv
