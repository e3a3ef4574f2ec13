#pragma once
// What the class-wide print of the teachers' comments hands the grid
// printer: its title, lines per page and the two texts at the top of each
// page, from the print options of the teachers' comments.
#include <QString>

namespace qv {

class TGrilleTableau;

struct ParametresGrilleApprProf
{
    QString Titre;
    int LignesParPage = 0;
    QString TexteHautGauche;
    QString TexteHautDroite;
    // The grid printer's kind: the teachers' comments grid of the council.
    int TypeTableau = 11;
    bool SousMatieres = true;
};

// "Professeur principal: " + Noms, or "Professeurs principaux: " when they
// hold a comma; empty without main teacher.
QString TexteProfesseursPrincipauxAppr(const QString& Noms);

// Options.TitreApprProfesseurs + " - " + the synthesis's name + " - " + the
// name of its current period, with one dash only where the title already
// ends with one (as its stored default does); the council date at the top right when
// Options.DateVurorerAppr is on.
ParametresGrilleApprProf PreparerGrilleApprProf(const TGrilleTableau& Synthese, const QString& ProfesseursPrincipaux,
                                                const QString& DateConseil, bool SousMatieres);

} // namespace qv
