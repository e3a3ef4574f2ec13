#pragma once
// The student being printed, in the printing notice's second label.
#include "printing/bulletins/imprimerbulletin.h"

namespace qv {

class TNoticeBulletinQt : public INoticeBulletin
{
public:
    void AfficherEleve(const QString& Texte) override;
};

} // namespace qv
