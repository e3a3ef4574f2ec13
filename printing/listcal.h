#pragma once
// An owning list of comments, searched by key.
#include "printing/appreleve.h"

#include <memory>
#include <vector>

namespace qv {

class TListCal
{
public:
    int Count() const { return static_cast<int>(elements_.size()); }
    TApprEleve& Items(int Index) const { return *elements_.at(static_cast<std::size_t>(Index)); }
    void Ajouter(int32_t Cle, const QString& Appreciation);
    void Clear() { elements_.clear(); }
    // Index of the first item of that key, -1 when none.
    int IndexDeCle(int32_t Cle) const;

private:
    std::vector<std::unique_ptr<TApprEleve>> elements_;
};

} // namespace qv
