/*
 * Appends comments in call order and finds them by linear scan, so the earliest of duplicate keys
 * wins.
 */
#include "printing/listcal.h"

namespace qv {

void TListCal::Ajouter(int32_t Cle, const QString& Appreciation)
{
    elements_.push_back(std::make_unique<TApprEleve>(Cle, Appreciation));
}

int TListCal::IndexDeCle(int32_t Cle) const
{
    for (std::size_t i = 0; i < elements_.size(); ++i)
        if (elements_[i]->Cle == Cle)
            return static_cast<int>(i);
    return -1;
}

} // namespace qv
