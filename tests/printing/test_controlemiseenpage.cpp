// The layout check that the print tests run on whole documents: it must see
// every kind of fault it is asked about, and nothing on a clean page.
#include "commun/chevauchements.h"
#include "commun/dossiertest.h"

#include "printing/canevas.h"

#include <gtest/gtest.h>

using namespace qvtest;

namespace {

struct Cas {
    const char* Nom;
    std::function<void(qv::TCanevas&)> Dessin;
    bool Traits;
    int Constats;
};

class ControleMiseEnPage : public ::testing::TestWithParam<Cas> {};

TEST_P(ControleMiseEnPage, VoitCeQuUnLecteurVerrait)
{
    CanevasEnregistreur c(QSize(400, 300));
    c.SetTaillePolice(10);
    GetParam().Dessin(c);
    const auto constats = Chevauchements(c.Traces, {QRect(0, 0, 400, 300), GetParam().Traits, 0});
    EXPECT_EQ(int(constats.size()), GetParam().Constats) << constats.size() << (constats.empty() ? "" : qPrintable(constats.front()));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ControleMiseEnPage,
    ::testing::Values(
        Cas{"DeuxMotsCoteACote",
            [](qv::TCanevas& c) {
                c.EcrireTexte(10, 10, "Français");
                c.EcrireTexte(10 + c.LargeurTexte("Français") + 4, 10, "Anglais");
            },
            false, 0},
        Cas{"DeuxLignesSuperposees",
            [](qv::TCanevas& c) {
                c.EcrireTexte(10, 10, "Sciences de la vie");
                c.EcrireTexte(20, 14, "Mme COLIN");
            },
            false, 1},
        Cas{"DeuxLignesLUneSousLAutre",
            [](qv::TCanevas& c) {
                c.EcrireTexte(10, 10, "Sciences de la vie");
                c.EcrireTexte(10, 10 + c.HauteurTexte("X"), "et de la Terre");
            },
            false, 0},
        Cas{"LeMemeTexteRedessineEnGras",
            [](qv::TCanevas& c) {
                c.EcrireTexte(10, 10, "Moyenne");
                c.EcrireTexte(10, 10, "Moyenne");
            },
            false, 0},
        Cas{"UnTexteCoupeParSaCellule",
            [](qv::TCanevas& c) { c.EcrireTexteDans(QRect(10, 10, 30, 40), 10, 10, "Education physique"); }, false, 1},
        Cas{"UnTexteQuiTientDansSaCellule",
            [](qv::TCanevas& c) { c.EcrireTexteDans(QRect(10, 10, 300, 40), 12, 12, "Education physique"); }, false, 0},
        Cas{"UnTexteHorsDeLaFeuille", [](qv::TCanevas& c) { c.EcrireTexte(380, 10, "Régime"); }, false, 1},
        Cas{"UnTraitAuTraversDUnMot",
            [](qv::TCanevas& c) {
                c.EcrireTexte(10, 10, "Niveaux");
                c.Ligne(0, 10 + c.HauteurTexte("X") / 2, 200, 10 + c.HauteurTexte("X") / 2);
            },
            true, 1},
        Cas{"UnTraitSousLeMotNeCompteQueSiOnLeDemande",
            [](qv::TCanevas& c) {
                c.EcrireTexte(10, 10, "Niveaux");
                c.Ligne(0, 10 + c.HauteurTexte("X") / 2, 200, 10 + c.HauteurTexte("X") / 2);
            },
            false, 0},
        Cas{"UnCadreAutourDuMot",
            [](qv::TCanevas& c) {
                c.StyleFond = qv::StyleBrosse::Vide;
                c.Rectangle(5, 5, 20 + c.LargeurTexte("Niveaux"), 15 + c.HauteurTexte("X"));
                c.EcrireTexte(10, 10, "Niveaux");
            },
            true, 0},
        Cas{"DesEtiquettesTourneesQuiSeCroisent",
            [](qv::TCanevas& c) {
                c.EcrireTexteTourne(QRect(), 100, 200, "Contrôle 1", 900, false);
                c.EcrireTexteTourne(QRect(), 103, 200, "Devoir 1", 900, false);
            },
            false, 1},
        Cas{"DesEtiquettesTourneesEspacees",
            [](qv::TCanevas& c) {
                c.EcrireTexteTourne(QRect(), 100, 200, "Contrôle 1", 900, false);
                c.EcrireTexteTourne(QRect(), 100 + c.HauteurTexte("X") + 2, 200, "Devoir 1", 900, false);
            },
            false, 0},
        Cas{"UneEtiquetteTourneeCoupeeParSaZone",
            [](qv::TCanevas& c) { c.EcrireTexteTourne(QRect(90, 180, 40, 30), 100, 200, "Contrôle 1", 900, true); },
            false, 1}),
    [](const auto& Info) { return std::string(Info.param.Nom); });

TEST(TravailPdfEnregistre, ChaquePageEstControleeAPart)
{
    DossierTest dossier;
    TravailPdfEnregistre travail(dossier.fichier("deux.pdf"), 72, QPageSize::A4);
    ASSERT_TRUE(travail.Commencer());
    travail.Canevas()->EcrireTexte(100, 100, "Page une");
    ASSERT_TRUE(travail.NouvellePage());
    // At the same place on the next sheet: no overlap.
    travail.Canevas()->EcrireTexte(100, 100, "Page deux");
    travail.Canevas()->EcrireTexte(104, 102, "Par-dessus");
    ASSERT_TRUE(travail.Terminer());
    ASSERT_EQ(travail.Pages().size(), 2u);
    const auto constats = travail.Chevauchements({});
    ASSERT_EQ(constats.size(), 1u);
    EXPECT_TRUE(constats.front().startsWith("page 2 : «Page deux»")) << qPrintable(constats.front());
}

} // namespace
