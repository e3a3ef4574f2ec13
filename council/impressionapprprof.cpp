/*
 * Gathers the title, page size and header texts for printing the teachers' comments; it fills a
 * parameter structure and prints nothing itself. PreparerGrilleApprProf reads the options and the
 * synthesis, and leaves the wording to the two functions above it.
 */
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

namespace {

// The stored default title already ends with its dash ("Appréciations des
// professeurs - "): one separator before the synthesis's name, whatever the
// user typed.
QString TitreAvecSeparateur(const QString& Titre)
{
    QString t = Titre;
    // Trailing blanks go first so that the dash test sees the last real character: "Avis", "Avis
    // -" and "Avis - " all become "Avis - ".
    while (!t.isEmpty() && t.back().isSpace())
        t.chop(1);
    // A blank title gets no separator, so the heading starts with the synthesis's name.
    if (t.isEmpty())
        return QString();
    if (t.endsWith(QLatin1Char('-')))
        return t + QLatin1Char(' ');
    return t + QStringLiteral(" - ");
}

} // namespace

ParametresGrilleApprProf PreparerGrilleApprProf(const TGrilleTableau& Synthese, const QString& ProfesseursPrincipaux,
                                                const QString& DateConseil, bool SousMatieres)
{
    ParametresGrilleApprProf p;
    p.Titre = TitreAvecSeparateur(Options.TitreApprProfesseurs) + Synthese.NomTableau + QStringLiteral(" - ")
              + Synthese.GetNomPeriode(Synthese.GetPeriodeCourante());
    p.LignesParPage = Options.NombreLignesPageAppr;
    p.TexteHautGauche = TexteProfesseursPrincipauxAppr(ProfesseursPrincipaux);
    // Without the option the right-hand text stays empty.
    if (Options.DateVurorerAppr)
        p.TexteHautDroite = QStringLiteral("Date du conseil : ") + DateConseil;
    p.SousMatieres = SousMatieres;
    return p;
}

} // namespace qv
