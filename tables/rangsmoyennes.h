#pragma once
// The rank of an average among the averages of a period: 1 + the number of
// averages strictly above it, so equal averages share a rank and the next
// one skips as many places. The averages are sorted once, so the ranks of a
// whole year group cost n log n instead of a count over every student for
// each student.
#include <vector>

namespace qv {

class RangsMoyennes
{
public:
    // Every average that counts for the others (a value that is no number,
    // NaN, is above nobody).
    explicit RangsMoyennes(std::vector<double> Moyennes);

    int Rang(double Moyenne) const;

private:
    std::vector<double> croissantes_;
};

} // namespace qv
