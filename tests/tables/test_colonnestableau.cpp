// A grade column moved within its period: its cells in every row, its
// mark characters, the periods a class synthesis shares, and the refusals
// of a dragged header.
#include "base/fichieroptions.h"
#include "tables/colonnestableau.h"
#include "tables/grilletableau.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Two normal periods, an exam period (2) and the year; every cell of
// columns 0..5 of each block holds "p:c:row".
void Preparer(TGrilleTableau& t, TypeTableau Type)
{
    t.SetTypeTableau(Type);
    t.SetNombrePeriodes(3);
    t.SetNombrePeriodesExamen(1);
    t.SetTypePeriode(2, 1);
    t.SetNombreLignesEleves(3);
    for (int p = 0; p < 3; ++p)
        for (int c = 0; c < 6; ++c)
            for (int r = 0; r < TGrilleTableau::LigneEleves + 3; ++r)
                t.SetCellule(TGrilleTableau::ColonneGrille(p, c), r,
                             QString("%1:%2:%3").arg(p).arg(c).arg(r));
}

QString Cellule(const TGrilleTableau& t, int p, int c, int r)
{
    return t.GetCellule(TGrilleTableau::ColonneGrille(p, c), r);
}

} // namespace

TEST(ColonnesTableau, LaMarqueDeLaSourceVaALaDestination)
{
    struct Cas
    {
        const char* Avant;
        int Source, Destination;
        const char* Apres;
    };
    for (const Cas& c : {Cas{"abcdef", 1, 4, "acdebf"}, Cas{"abcdef", 4, 1, "aebcdf"}, Cas{"ab", 1, 3, "a  b"},
                         Cas{"abc", 2, 2, "abc"}}) {
        SCOPED_TRACE(c.Avant);
        EXPECT_EQ(DeplacerMarqueColonne(c.Avant, c.Source, c.Destination), QString(c.Apres));
    }
}

TEST(ColonnesTableau, UneSyntheseDeplaceLaColonneDansToutesSesPeriodesNormales)
{
    const int m = Options.NombreMaxColonnes;
    for (const TypeTableau type : {TypeTableau::SyntheseClasse, TypeTableau::Professeur}) {
        SCOPED_TRACE(int(type));
        TGrilleTableau t;
        Preparer(t, type);
        t.SetMarquesSousMatieres(0, " *" + QString(m - 2, ' '));
        const bool partout = DeplacerColonneDocument(t, 0, 1, 4);
        const bool synthese = type == TypeTableau::SyntheseClasse;
        EXPECT_EQ(partout, synthese);
        // Columns 2, 3 and 4 slide left, in the headers, statistics, links
        // and students alike.
        for (int r : {0, 3, 20, TGrilleTableau::LigneEleves + 2}) {
            EXPECT_EQ(Cellule(t, 0, 1, r), QString("0:2:%1").arg(r));
            EXPECT_EQ(Cellule(t, 0, 4, r), QString("0:1:%1").arg(r));
            EXPECT_EQ(Cellule(t, 0, 5, r), QString("0:5:%1").arg(r));
            EXPECT_EQ(Cellule(t, 1, 4, r), QString(synthese ? "1:1:%1" : "1:4:%1").arg(r));
            // The exam period keeps its order.
            EXPECT_EQ(Cellule(t, 2, 4, r), QString("2:4:%1").arg(r));
        }
        EXPECT_TRUE(t.EstSousMatiere(4, 0));
        EXPECT_FALSE(t.EstSousMatiere(1, 0));
    }
}

TEST(ColonnesTableau, LesMarquesGriseesDUneSyntheseSuiventLaMatiereDansChaquePeriode)
{
    const int m = Options.NombreMaxColonnes;
    TGrilleTableau t;
    Preparer(t, TypeTableau::SyntheseClasse);
    const int annee = 3;
    const QString grisee1 = " *" + QString(m - 2, ' ');
    for (int p : {0, 1, 2, annee})
        t.SetMarquesGrisees(p, grisee1);
    t.SetCellule(TGrilleTableau::ColonneGrille(annee, 1), 2, QStringLiteral("coefficient de l'année"));

    DeplacerColonneDocument(t, 1, 1, 4);

    // Every normal period and the year: the subject greyed at printing is
    // still the one greyed; the exam period is left as it was.
    for (int p : {0, 1, annee}) {
        SCOPED_TRACE(p);
        EXPECT_TRUE(t.ColonneGrisee(4, p));
        EXPECT_FALSE(t.ColonneGrisee(1, p));
    }
    EXPECT_EQ(t.GetMarquesGrisees(2), grisee1);
    EXPECT_EQ(Cellule(t, annee, 4, 2), QStringLiteral("coefficient de l'année"));
}

TEST(ColonnesTableau, LesRefusDUnEnTeteGlisse)
{
    const int m = Options.NombreMaxColonnes;
    TGrilleTableau t;
    Preparer(t, TypeTableau::Professeur);
    t.SetPeriodeCourante(0);
    // Column 2 a sub-subject of 3; 6 and 7 averages.
    t.SetMarquesSousMatieres(0, "  *" + QString(m - 3, ' '));
    t.SetCoefficient(0, 6, "M", false);
    t.SetCoefficient(0, 7, "M", false);
    struct Cas
    {
        bool Verrou;
        int De, Vers;
        RefusDeplacementColonne Refus;
    };
    for (const Cas& c : {Cas{true, 0, 1, RefusDeplacementColonne::Silencieux},
                         Cas{false, m, 1, RefusDeplacementColonne::Appreciations},
                         Cas{false, 0, m, RefusDeplacementColonne::Appreciations},
                         Cas{false, 0, 7, RefusDeplacementColonne::Moyenne},
                         Cas{false, 2, 0, RefusDeplacementColonne::SousMatiere},
                         Cas{false, 5, 3, RefusDeplacementColonne::EntreSousMatieres},
                         Cas{false, 0, 2, RefusDeplacementColonne::EntreSousMatieres},
                         Cas{false, 3, 0, RefusDeplacementColonne::Aucun},
                         Cas{false, 0, 4, RefusDeplacementColonne::Aucun}}) {
        SCOPED_TRACE(QString("%1 -> %2").arg(c.De).arg(c.Vers).toStdString());
        EXPECT_EQ(DeciderDeplacementColonne(t, c.Verrou, c.De, c.Vers), c.Refus);
    }
    // The year moves nothing.
    t.SetPeriodeCourante(3);
    EXPECT_EQ(DeciderDeplacementColonne(t, false, 0, 4), RefusDeplacementColonne::Silencieux);
    EXPECT_EQ(DebutGroupeColonne(t, 0, 3), 2);
    EXPECT_EQ(DebutGroupeColonne(t, 0, 4), 4);
}
