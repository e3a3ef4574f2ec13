// The layout check that the print tests run on whole documents: it must see
// every kind of fault it is asked about, and nothing on a clean page.
#include "commun/chevauchements.h"
#include "commun/dossiertest.h"

#include "printing/canevas.h"

#include <gtest/gtest.h>

using namespace qvtest;

namespace {

// One drawing and the number of findings it must give. Cases are filled by position and leave out
// the last fields when that check is not asked for: a row ending in 1, 3 expects one finding with
// a clearance of 3, and one ending in 1, 0, 5 sets an inset of 5 alone.
struct Cas {
    const char* Nom;
    std::function<void(qv::TCanevas&)> Dessin;
    // Whether rules running through a text count as findings; overlaps, cut texts and covered
    // texts are found either way.
    bool Traits;
    int Constats;
    // The clearance a rule keeps from a text's ink, and the inset a text
    // keeps from its cell's left rule, in pixels.
    int Ecart = 0;
    int Retrait = 0;
};

class ControleMiseEnPage : public ::testing::TestWithParam<Cas> {};

// A label right-aligned on the end of an upright axis, which rises beside it.
void AxeLeLongDeSonEtiquette(qv::TCanevas& c)
{
    // The rule stands at the measured end of the label and stops level with its top. Two cases
    // share this drawing: with a clearance of 3 it counts once, without one not at all, so a rule
    // exactly on a text's edge is not a crossing.
    c.EcrireTexte(100, 100, "Anglais LV1");
    c.Ligne(100 + c.LargeurTexte("Anglais LV1"), 300, 100 + c.LargeurTexte("Anglais LV1"), 100);
}

// A text written on the rule of its cell's left edge.
void TexteSurLaRegleDeSaCellule(qv::TCanevas& c)
{
    c.EcrireTexte(100, 100, "Travail sérieux");
    c.Ligne(100, 80, 100, 140);
}

TEST_P(ControleMiseEnPage, VoitCeQuUnLecteurVerrait)
{
    // The canvas records what is drawn, and its size is repeated below as the sheet given to the
    // check. A word written at x = 380 has 20 pixels left before the edge, which is how the case
    // of the text off the sheet works.
    CanevasEnregistreur c(QSize(400, 300));
    c.SetTaillePolice(10);
    // Texts on no brush of their own, unless a case fills their cells.
    c.StyleFond = qv::StyleBrosse::Vide;
    GetParam().Dessin(c);
    const auto constats = Chevauchements(c.Traces, {QRect(0, 0, 400, 300), GetParam().Traits, 0, GetParam().Ecart,
                                                           GetParam().Retrait});
    EXPECT_EQ(int(constats.size()), GetParam().Constats) << constats.size() << (constats.empty() ? "" : qPrintable(constats.front()));
}

// The name at the head of each case becomes its test name through the last argument, so names must
// be unique and made of letters, digits or underscores, without accents.
INSTANTIATE_TEST_SUITE_P(
    Pages, ControleMiseEnPage,
    ::testing::Values(
        Cas{"DeuxMotsCoteACote",
            [](qv::TCanevas& c) {
                c.EcrireTexte(10, 10, "Français");
                // Four pixels after the measured end of the first word: close neighbours are not
                // an overlap. Measuring keeps the case valid with other font metrics.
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
                // The same text at the same point is taken for bold drawn twice; different texts 4
                // pixels apart in height, as in DeuxLignesSuperposees, do count.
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
        // A rule that stops on a text's ink, or runs a hair from its first
        // letter, touches it; only a clearance asked for sees it.
        Cas{"UnAxeLeLongDeSonEtiquette",
            AxeLeLongDeSonEtiquette,
            true, 1, 3},
        Cas{"UnAxeLeLongDeSonEtiquetteSansEcartDemande",
            AxeLeLongDeSonEtiquette,
            true, 0},
        Cas{"UnAxeQuiFinitAvantSonEtiquette",
            [](qv::TCanevas& c) {
                c.EcrireTexte(100, 100, "Anglais LV1");
                // The axis ends at (95, 95), 5 pixels left of the text's corner and 5 above it,
                // which is more than the clearance of 3.
                c.Ligne(50, 300, 95, 100 - 5);
            },
            true, 0, 3},
        Cas{"UnTexteContreLaRegleDeSaCellule",
            TexteSurLaRegleDeSaCellule,
            true, 1, 3},
        Cas{"UnTexteContreLaRegleSansEcartDemande",
            TexteSurLaRegleDeSaCellule,
            true, 0},
        Cas{"UnTexteEnRetraitDeLaRegleDeSaCellule",
            [](qv::TCanevas& c) {
                c.EcrireTexte(108, 100, "Travail sérieux");
                c.Ligne(100, 80, 100, 140);
            },
            true, 0, 3},
        // The inset alone: a text whose cell's left rule runs a hair from
        // its first letter, whatever else runs near it.
        Cas{"UnTexteQuiCommenceSurLaRegleDeSaCellule",
            [](qv::TCanevas& c) {
                // The text starts 1 pixel from its cell's left rule, less than the inset of 5. The
                // rule along its foot must add no second finding, hence exactly 1.
                c.EcrireTexte(101, 100, "Travail sérieux");
                c.Ligne(100, 80, 100, 140);
                c.Ligne(90, 100 + c.HauteurTexte("T"), 300, 100 + c.HauteurTexte("T"));
            },
            false, 1, 0, 5},
        Cas{"UnTexteEnRetraitSurUneRegleDeLigne",
            [](qv::TCanevas& c) {
                c.EcrireTexte(108, 100, "Travail sérieux");
                c.Ligne(100, 80, 100, 140);
                c.Ligne(90, 100 + c.HauteurTexte("T"), 300, 100 + c.HauteurTexte("T"));
                // With 8 pixels on the left the inset of 5 is met. This upright rule stands 12
                // pixels beyond the end of the text and must not be mistaken for its left rule.
                c.Ligne(120 + c.LargeurTexte("Travail sérieux"), 80, 120 + c.LargeurTexte("Travail sérieux"), 140);
            },
            false, 0, 0, 5},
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
                // Turned text takes its line height along x, so 3 pixels between the two labels is
                // too little; the next case steps by the height plus 2.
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
            false, 1},
        // What is drawn over a text hides it; a text drawn on it is read.
        Cas{"UnTexteSousUneImage",
            [](qv::TCanevas& c) {
                // Order decides: image and word start at the same points here and in the next
                // case, but there the image comes first and the word stays readable.
                c.EcrireTexte(10, 10, "Photo");
                QImage photo(8, 8, QImage::Format_RGB32);
                photo.fill(Qt::gray);
                c.DessinerImage(QRect(5, 5, 30, 30), photo);
            },
            false, 1},
        Cas{"UnTexteSurUneImage",
            [](qv::TCanevas& c) {
                QImage logo(8, 8, QImage::Format_RGB32);
                logo.fill(Qt::lightGray);
                c.DessinerImage(QRect(5, 5, 100, 30), logo);
                c.EcrireTexte(10, 10, "Collège");
            },
            false, 0},
        Cas{"UnTexteSousUnRemplissage",
            [](qv::TCanevas& c) {
                c.EcrireTexte(10, 10, "Moyenne");
                c.StyleFond = qv::StyleBrosse::Plein;
                c.CouleurBrosse = qv::Couleur(0xDFDFDF);
                c.Remplir(QRect(30, 0, 100, 40));
            },
            false, 1},
        Cas{"UnTexteSurUnRemplissage",
            [](qv::TCanevas& c) {
                c.StyleFond = qv::StyleBrosse::Plein;
                c.CouleurBrosse = qv::Couleur(0xDFDFDF);
                c.Remplir(QRect(0, 0, 200, 40));
                c.EcrireTexte(10, 10, "Moyenne");
            },
            false, 0},
        Cas{"UnTexteSousLeFondDUnTexteSuivant",
            [](qv::TCanevas& c) {
                c.EcrireTexte(10, 10, "Moyenne");
                c.StyleFond = qv::StyleBrosse::Plein;
                // The second word starts at x = 150, clear of the first. It is its filled cell,
                // from 0 to 300, that hides the first word; with the empty brush of the next case
                // nothing is hidden.
                c.EcrireTexteDans(QRect(0, 0, 300, 40), 150, 10, "Rang");
            },
            false, 1},
        Cas{"UnTexteSousUnTexteSuivantSansFond",
            [](qv::TCanevas& c) {
                c.EcrireTexte(10, 10, "Moyenne");
                c.EcrireTexteDans(QRect(0, 0, 300, 40), 150, 10, "Rang");
            },
            false, 0},
        // A text set on its own patch hides the rules drawn before it, not
        // those drawn after.
        Cas{"UnTraitSousLeFondDuTexte",
            [](qv::TCanevas& c) {
                // The rule is drawn first and the filled background of the text then covers it;
                // the next case swaps the order and the rule counts.
                c.Ligne(0, 10 + c.HauteurTexte("X") / 2, 200, 10 + c.HauteurTexte("X") / 2);
                c.StyleFond = qv::StyleBrosse::Plein;
                c.EcrireTexte(10, 10, "0");
            },
            true, 0},
        Cas{"UnTraitSurLeFondDuTexte",
            [](qv::TCanevas& c) {
                c.StyleFond = qv::StyleBrosse::Plein;
                c.EcrireTexte(10, 10, "0");
                c.Ligne(0, 10 + c.HauteurTexte("X") / 2, 200, 10 + c.HauteurTexte("X") / 2);
            },
            true, 1},
        Cas{"UnTexteToutEntierSousUnRectanglePlein",
            [](qv::TCanevas& c) {
                c.EcrireTexte(10, 10, "Rang");
                c.StyleFond = qv::StyleBrosse::Plein;
                c.Rectangle(0, 0, 200, 60);
            },
            false, 1},
        Cas{"UnTexteQuiSortDeSonCadreSansZone",
            [](qv::TCanevas& c) {
                // The frame ends at x = 40 and the text is given no cell, so the check has to take
                // the drawn rectangle as the text's cell. Traits is false: the finding is the
                // overflow, not the crossed side.
                c.Rectangle(10, 10, 40, 40);
                c.EcrireTexte(12, 12, "Education physique");
            },
            false, 1},
        Cas{"UnTexteBarreParUneEllipse",
            [](qv::TCanevas& c) {
                c.EcrireTexte(10, 10, "Niveaux");
                c.Ellipse(20, 0, 20 + c.LargeurTexte("Niveaux"), 10 + 2 * c.HauteurTexte("X"));
            },
            true, 1},
        Cas{"UnTexteBarreParUnRectangleArrondi",
            [](qv::TCanevas& c) {
                c.RectangleArrondi(30, 0, 200, 60, 10, 10);
                c.EcrireTexte(10, 10, "Niveaux");
            },
            true, 1},
        Cas{"UnTexteBarreParUnRayonDeSecteur",
            [](qv::TCanevas& c) {
                // The ray towards the right runs along y = 100.
                c.Secteur(0, 0, 200, 200, 200, 100, 100, 0);
                c.EcrireTexte(120, 100 - c.HauteurTexte("X") / 2, "60,00 %");
            },
            true, 1},
        Cas{"UnTexteDansSonSecteur",
            [](qv::TCanevas& c) {
                c.Secteur(0, 0, 200, 200, 200, 100, 100, 0);
                // Placed 25 pixels right of the upright ray and well above the level one, so the
                // text lies within the slice and meets neither ray nor arc.
                c.EcrireTexte(125, 40, "60 %");
            },
            true, 0},
        // A text the drawing code cut to a width ends with "…"; a text
        // broken between words is a line of its text.
        Cas{"UnTexteCoupeEnPleinMotSansPoints",
            [](qv::TCanevas& c) {
                QString t = "Histoire-Géographie-EMC";
                // Chopped letter by letter to 120 pixels. Each pass measures through the canvas,
                // the first one on the whole text, so the piece finally written is the beginning
                // of something measured earlier.
                while (c.LargeurTexte(t) > 120)
                    t.chop(1);
                c.EcrireTexte(10, 10, t);
            },
            false, 1},
        Cas{"UnTexteCoupeAvecPoints",
            [](qv::TCanevas& c) {
                const QString t = "Histoire-Géographie-EMC";
                // The width is not used: the call makes the canvas measure the full text, as the
                // other cutting cases do, since the elision below works on the font metrics and
                // goes past the canvas.
                c.LargeurTexte(t);
                c.EcrireTexte(10, 10, c.Mesures().elidedText(t, Qt::ElideRight, 120));
            },
            false, 0},
        Cas{"UnTexteCoupeEntreDeuxMots",
            [](qv::TCanevas& c) {
                // The whole title is measured once, then written as two lines that break at a
                // space; neither piece ends within a word.
                c.LargeurTexte("Sciences de la vie et de la Terre");
                c.EcrireTexte(10, 10, "Sciences de la vie");
                c.EcrireTexte(10, 10 + c.HauteurTexte("X"), "et de la Terre");
            },
            false, 0}),
    [](const auto& Info) { return std::string(Info.param.Nom); });

// Draws at the same spot on two pages and expects only the real overlap within the second.
TEST(TravailPdfEnregistre, ChaquePageEstControleeAPart)
{
    DossierTest dossier;
    TravailPdfEnregistre travail(dossier.fichier("deux.pdf"), 72, QPageSize::A4);
    ASSERT_TRUE(travail.Commencer());
    travail.Canevas()->StyleFond = qv::StyleBrosse::Vide;
    travail.Canevas()->EcrireTexte(100, 100, "Page une");
    ASSERT_TRUE(travail.NouvellePage());
    // At the same place on the next sheet: no overlap.
    travail.Canevas()->EcrireTexte(100, 100, "Page deux");
    travail.Canevas()->EcrireTexte(104, 102, "Par-dessus");
    ASSERT_TRUE(travail.Terminer());
    ASSERT_EQ(travail.Pages().size(), 2u);
    const auto constats = travail.Chevauchements({});
    ASSERT_EQ(constats.size(), 1u);
    // Findings are prefixed with the page, counted from 1, and this one names the text written
    // first, the one lying underneath.
    EXPECT_TRUE(constats.front().startsWith("page 2 : «Page deux»")) << qPrintable(constats.front());
}

} // namespace
