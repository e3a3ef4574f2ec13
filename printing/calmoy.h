#pragma once
// A weighted average being summed: the module averages of the report
// card's groups.
namespace qv {

class TCalMoy
{
public:
    void Ajouter(double Note, double Coef)
    {
        SommeCoef += Coef;
        SommeNotes += Coef * Note;
    }
    // Undefined (not a number) while no coefficient was added.
    double Moyenne() const { return SommeNotes / SommeCoef; }

    double SommeCoef = 0;
    double SommeNotes = 0;
};

} // namespace qv
