#pragma once
// A teacher's comment of the student being printed, keyed by the index of
// the synthesis column it belongs to.
#include "printing/objetbase.h"

#include <QString>

namespace qv {

class TApprEleve : public TObjetBase
{
public:
    TApprEleve(int32_t Cle_, const QString& Appreciation_) : Appreciation(Appreciation_) { Cle = Cle_; }

    QString Appreciation;
};

} // namespace qv
