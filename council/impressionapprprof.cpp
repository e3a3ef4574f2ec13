#include "council/impressionapprprof.h"

#include "base/fichieroptions.h"
#include "tables/grilletableau.h"

namespace qv {

QString TexteProfesseursPrincipauxAppr(const QString& Noms)
{
    if (Noms.isEmpty())
        return QString();
    return (Noms.contains(QLatin1Char(',')) ? QStringLiteral("Professeurs principaux: ")
                                            : QStringLiteral("Professeur principal: "))
           + Noms;
}

ParametresGrilleApprProf PreparerGrilleApprProf(const TGrilleTableau& Synthese, const QString& ProfesseursPrincipaux,
                                                const QString& DateConseil, bool SousMatieres)
{
    ParametresGrilleApprProf p;
    p.Titre = Options.TitreApprProfesseurs + QStringLiteral(" - ") + Synthese.NomTableau + QStringLiteral(" - ")
              + Synthese.GetNomPeriode(Synthese.GetPeriodeCourante());
    p.LignesParPage = Options.NombreLignesPageAppr;
    p.TexteHautGauche = TexteProfesseursPrincipauxAppr(ProfesseursPrincipaux);
    if (Options.DateVurorerAppr)
        p.TexteHautDroite = QStringLiteral("Date du conseil : ") + DateConseil;
    p.SousMatieres = SousMatieres;
    return p;
}

} // namespace qv
