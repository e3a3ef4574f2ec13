#include "tables/gradesuniversite.h"

#include "base/fichiermatieres.h"
#include "base/gradesuniversite.h"
#include "base/outils.h"
#include "tables/grilletableau.h"

namespace qv {

namespace {

// Print option of the synthesis that grades on the first, three-band scale.
constexpr std::size_t kOptionEchelle1 = 117;

// The credits cell is written " 7 " (or " 7,5 "): the blanks around it and
// the decimal comma are part of its form.
double LireCredits(const QString& Texte)
{
    const double credits = ConvertirEnReel(Texte.trimmed());
    return credits > 0 ? credits : 0;
}

QString Bande(const std::array<double, 4>& Seuils, const std::array<QString, 4>& Libelles, int Bandes,
              double Credits)
{
    if (Credits >= Seuils[0])
        return Libelles[0];
    for (int k = 1; k < Bandes; ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (Credits >= Seuils[i] && Credits < Seuils[i - 1])
            return Libelles[i];
    }
    return QString();
}

} // namespace

QString GetGradeUniversite(TGrilleTableau& Tableau, int Periode, int Eleve, double Moyenne)
{
    if (Periode == Tableau.GetNombrePeriodesNormales()) {
        const int ects = GetIdMatiereParCode(QStringLiteral("ECTS"));
        const int colonne = ects > 0 ? Tableau.ChercherColonneMatiere(ects, Periode) : -1;
        const double credits = colonne >= 0 ? LireCredits(Tableau.GetNote(Periode, colonne, Eleve)) : 0;
        if (Tableau.OptionsImpression[kOptionEchelle1])
            return Bande(Tableau.SeuilsGrades1, Tableau.LibellesGrades1, 3, credits);
        return Bande(Tableau.SeuilsGrades2, Tableau.LibellesGrades2, 4, credits);
    }
    return Moyenne < SeuilsUniversite[0] ? Tableau.LibelleNonValide : Tableau.LibelleValide;
}

} // namespace qv
