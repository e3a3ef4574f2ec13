#include "tables/rangsmoyennes.h"

#include <algorithm>
#include <cmath>

namespace qv {

RangsMoyennes::RangsMoyennes(std::vector<double> Moyennes)
    : croissantes_(std::move(Moyennes))
{
    // NaN compares with nothing: left in, it would break the sort's order.
    croissantes_.erase(std::remove_if(croissantes_.begin(), croissantes_.end(), [](double v) { return std::isnan(v); }),
                       croissantes_.end());
    std::sort(croissantes_.begin(), croissantes_.end());
}

int RangsMoyennes::Rang(double Moyenne) const
{
    const auto devant = croissantes_.end() - std::upper_bound(croissantes_.begin(), croissantes_.end(), Moyenne);
    return 1 + static_cast<int>(devant);
}

} // namespace qv
