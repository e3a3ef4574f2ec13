#pragma once
// Small documents for the tests of the computations, built cell by cell at
// the layout's coordinates.
#include "base/fichieroptions.h"
#include "base/outils.h"
#include "tables/grilletableau.h"
#include "tables/dimensionstableau.h"

#include <QString>

#include <initializer_list>

namespace qvtest {

// Kind Type, Normales normal periods then Examens exam periods, Eleves
// student rows with ids 1..n, level thresholds 15, 12, 10, 8, 5, 0, the
// table's usual rounding (step 0.1, 1 decimal).
inline void PreparerTableau(qv::TGrilleTableau& t, qv::TypeTableau Type, int Normales, int Eleves, int Examens = 0)
{
    qv::Options.NombreMaxColonnes = M;
    t.Reinitialiser();
    t.SetTypeTableau(Type);
    t.SetNombrePeriodes(Normales + Examens);
    t.SetNombrePeriodesExamen(Examens);
    for (int p = 0; p < Normales + Examens; ++p) {
        t.SetNomPeriode(QStringLiteral("P%1").arg(p + 1), p);
        if (p >= Normales)
            t.SetTypePeriode(p, 1);
    }
    t.SetNombreLignesEleves(Eleves);
    for (int e = 0; e < Eleves; ++e)
        t.SetIdEleve(e, e + 1);
    t.Seuils = {0, 15, 12, 10, 8, 5, 0};
}

// Title, coefficient and one mark per student row (nullptr leaves a cell
// empty).
inline void EcrireColonne(qv::TGrilleTableau& t, int Periode, int Colonne, const char* Coef,
                          std::initializer_list<const char*> Notes, const QString& Titre = QStringLiteral("T"))
{
    const int col = qv::TGrilleTableau::ColonneGrille(Periode, Colonne);
    t.SetCellule(col, 0, Titre);
    t.SetCellule(col, 2, QString::fromUtf8(Coef));
    int e = 0;
    for (const char* note : Notes) {
        if (note)
            t.SetCellule(col, qv::TGrilleTableau::LigneEleves + e, QString::fromUtf8(note));
        ++e;
    }
}

inline QString Note(const qv::TGrilleTableau& t, int Periode, int Colonne, int Eleve)
{
    return t.GetNote(Periode, Colonne, Eleve);
}

inline double Moyenne(const qv::TGrilleTableau& t, int Periode, int Eleve)
{
    return qv::ConvertirEnReel(t.GetMoyenneEleve(Periode, Eleve));
}

inline double Statistique(const qv::TGrilleTableau& t, int Periode, int Colonne, int Ligne)
{
    return qv::ConvertirEnReel(t.GetCellule(qv::TGrilleTableau::ColonneGrille(Periode, Colonne), Ligne));
}

// Cell of the period block at offset M + Decalage (3 rank, 4 average, 5
// total, 6 total of coefficients).
inline QString Resultat(const qv::TGrilleTableau& t, int Periode, int Decalage, int Eleve)
{
    return t.GetCellule(qv::TGrilleTableau::DebutBloc(Periode) + M + Decalage, qv::TGrilleTableau::LigneEleves + Eleve);
}

} // namespace qvtest
