// What the class-wide print of the teachers' comments hands its grid
// printer: the title, the lines per page and the two texts at the top.
#include "commun/gardes.h"

#include "base/fichieroptions.h"
#include "council/impressionapprprof.h"
#include "tables/grilletableau.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// The synthesis of 3A on its period Periode, named Nom.
void Synthese3A(TGrilleTableau& t, int Periode, const QString& Nom)
{
    t.SetTypeTableau(TypeTableau::SyntheseClasse);
    t.SetNombrePeriodes(Periode + 1);
    t.SetNomPeriode(Nom, Periode);
    t.SetPeriodeCourante(Periode);
    t.NomTableau = QStringLiteral("3A");
}

} // namespace

TEST(ImpressionApprProf, TitreProfesseursPrincipauxEtDateDuConseil)
{
    qvtest::Garder<TFichierOptions> options(Options);
    TGrilleTableau t;
    Synthese3A(t, 1, QStringLiteral("Trimestre 2"));
    Options.TitreApprProfesseurs = QStringLiteral("Appréciations");
    Options.NombreLignesPageAppr = 25;

    struct Cas {
        QString Noms;
        bool Date;
        QString Gauche, Droite;
    };
    for (const Cas& k : {Cas{"", false, "", ""},
                         Cas{"M. MARTIN", true, "Professeur principal: M. MARTIN", "Date du conseil : 10/12/2026"},
                         Cas{"M. MARTIN, Mme ROUX", false, "Professeurs principaux: M. MARTIN, Mme ROUX", ""}}) {
        Options.DateVurorerAppr = k.Date;
        const ParametresGrilleApprProf p = PreparerGrilleApprProf(t, k.Noms, QStringLiteral("10/12/2026"), false);
        EXPECT_EQ(p.Titre, QStringLiteral("Appréciations - 3A - Trimestre 2"));
        EXPECT_EQ(p.LignesParPage, 25);
        EXPECT_EQ(p.TexteHautGauche, k.Gauche);
        EXPECT_EQ(p.TexteHautDroite, k.Droite);
        EXPECT_EQ(p.TypeTableau, 11);
        EXPECT_FALSE(p.SousMatieres);
    }
}

// The stored default ends with its own dash: one separator, whatever the
// user left at the end of the title.
TEST(ImpressionApprProf, UnSeulTiretEntreLeTitreEtLaSynthese)
{
    qvtest::Garder<TFichierOptions> options(Options);
    TGrilleTableau t;
    Synthese3A(t, 0, QStringLiteral("Trimestre 1"));
    for (const auto& [titre, attendu] :
         {std::pair{QStringLiteral("Appréciations des professeurs - "), "Appréciations des professeurs - 3A - Trimestre 1"},
          {QStringLiteral("Appréciations des professeurs -"), "Appréciations des professeurs - 3A - Trimestre 1"},
          {QStringLiteral("Avis du conseil "), "Avis du conseil - 3A - Trimestre 1"},
          {QString(), "3A - Trimestre 1"}}) {
        Options.TitreApprProfesseurs = titre;
        EXPECT_EQ(PreparerGrilleApprProf(t, QString(), QString(), false).Titre, QString::fromUtf8(attendu))
            << titre.toStdString();
    }
}
