#pragma once
// Small documents for the chart tests, written cell by cell at the layout's
// coordinates (marks, statistics rows, student averages), and the settings
// the charts read, back to their defaults around each test.
#include "commun/canevasenregistreur.h"
#include "commun/gardes.h"

#include "base/fichieroptions.h"
#include "council/graphes/cadregraphe.h"
#include "printing/pageimpression.h"
#include "tables/grilletableau.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>

namespace qvtest {

class GrapheTest : public ::testing::Test
{
protected:
    static constexpr int M = 100;

    void SetUp() override
    {
        qv::InitialiserParametresDefaut(1);
        qv::Options.NombreMaxColonnes = M;
        qv::Options.SousMatieresGraphiques = true;
        qv::Options.MargeGauche = qv::Options.MargeDroite = qv::Options.MargeHaut = qv::Options.MargeBas = 0;
    }

    // Kind Type, Normales normal periods then Examens exam periods, Eleves
    // student rows, thresholds 15, 12, 10, 8, 5, 0, step 0.1 at 1 decimal.
    void Preparer(qv::TypeTableau Type, int Normales, int Eleves, int Examens = 0)
    {
        t.Reinitialiser();
        t.SetTypeTableau(Type);
        t.SetNombrePeriodes(Normales + Examens);
        t.SetNombrePeriodesExamen(Examens);
        for (int p = 0; p < Normales + Examens; ++p) {
            t.SetNomPeriode(QStringLiteral("Trimestre %1").arg(p + 1), p);
            if (p >= Normales)
                t.SetTypePeriode(p, 1);
        }
        t.SetNombreLignesEleves(Eleves);
        t.SetNombreEleves(Eleves);
        for (int e = 0; e < Eleves; ++e)
            t.SetIdEleve(e, e + 1);
        t.Seuils = {0, 15, 12, 10, 8, 5, 0};
        t.SetNombreDecimales(1);
        t.SetPasArrondi(0.1);
        t.NomDossier = QStringLiteral("Dossier");
        t.NomTableau = QStringLiteral("3e A");
    }

    // Title, coefficient, one mark per student row (nullptr: empty), and the
    // class average, lowest and highest marks of the statistics rows.
    void Colonne(int Periode, int Colonne, const QString& Titre, const char* Coef,
                 std::initializer_list<const char*> Notes, const char* Moyenne, const char* Min = "",
                 const char* Max = "")
    {
        const int col = qv::TGrilleTableau::ColonneGrille(Periode, Colonne);
        t.SetCellule(col, 0, Titre);
        t.SetCellule(col, 2, QString::fromUtf8(Coef));
        t.SetCellule(col, 3, QString::fromUtf8(Moyenne));
        t.SetCellule(col, 4, QString::fromUtf8(Min));
        t.SetCellule(col, 5, QString::fromUtf8(Max));
        int e = 0;
        for (const char* note : Notes) {
            if (note)
                t.SetCellule(col, qv::TGrilleTableau::LigneEleves + e, QString::fromUtf8(note));
            ++e;
        }
    }
    // The level counts A..E of a column (M + 1: the general average).
    void Niveaux(int Periode, int Colonne, std::initializer_list<const char*> Effectifs)
    {
        int i = 0;
        for (const char* n : Effectifs)
            t.SetCellule(qv::TGrilleTableau::ColonneGrille(Periode, Colonne), 8 + i++, QString::fromUtf8(n));
    }
    void MoyenneEleve(int Periode, int Eleve, const QString& Texte)
    {
        t.SetCellule(qv::TGrilleTableau::DebutBloc(Periode) + M + 4, qv::TGrilleTableau::LigneEleves + Eleve, Texte);
    }

    Garder<qv::TFichierOptions> options_{qv::Options};
    Garder<int> hautLegende_{qv::HautLegende};
    Garder<qv::TTravailImpression*> imprimante_{qv::Imprimante};
    Garder<qv::TCanevas*> canevasImpression_{qv::CanevasImpression};
    Garder<bool> portrait_{qv::OrientationPortrait};
    qv::TGrilleTableau t;
};

// Rectangles of a colour, in drawing order.
inline std::vector<Trace> Rectangles(const CanevasEnregistreur& c, qv::TColor Brosse)
{
    std::vector<Trace> r;
    for (const Trace& x : c.DuGenre(Primitive::Rectangle))
        if (x.Brosse == Brosse && x.Fond != qv::StyleBrosse::Vide)
            r.push_back(x);
    return r;
}

} // namespace qvtest

namespace qvtest {

// Whether the trace list holds a line from (X1, Y1) to (X2, Y2) in that
// colour; Epaisseur and Trait are checked when given.
inline bool ALigne(const CanevasEnregistreur& c, int X1, int Y1, int X2, int Y2, qv::TColor Couleur,
                   int Epaisseur = 0, std::optional<qv::StylePinceau> Trait = std::nullopt)
{
    for (const Trace& x : c.DuGenre(Primitive::Ligne))
        if (x.X1 == X1 && x.Y1 == Y1 && x.X2 == X2 && x.Y2 == Y2 && x.Pinceau == Couleur
            && (Epaisseur == 0 || x.Epaisseur == Epaisseur) && (!Trait || x.Trait == *Trait))
            return true;
    return false;
}

// Saves what the canvas drew as Nom.png into the folder that
// QV_PNG_GRAPHES names, when it names one: how the charts are looked at.
inline void GarderImage(CanevasEnregistreur& c, const QString& Nom)
{
    const QByteArray dossier = qgetenv("QV_PNG_GRAPHES");
    if (!dossier.isEmpty()) {
        EXPECT_TRUE(c.Enregistrer(QString::fromLocal8Bit(dossier) + QLatin1Char('/') + Nom + QStringLiteral(".png")));
    }
}

} // namespace qvtest
