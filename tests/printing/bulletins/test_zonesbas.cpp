// The report card's bottom zones: their geometry, the opinion lists, the
// main teachers' line, the absences and the captions and footer of a page.
#include "printing/bulletins/fixturebulletin.h"

#include "base/constantes.h"
#include "base/outils.h"
#include "base/reglesbase.h"
#include "platform/horloge.h"

using namespace qv;
using qvtest::Garder;
using qvtest::Primitive;

namespace {

// Puts a recording canvas where the drawing functions expect the page, so a test can read back
// what was drawn. The functions under test take their measures from globals such as HautZonesBas
// and HauteurLigne: a test sets these first, calls the function, then looks up the traces by kind
// or by text.
class ZonesBasTest : public qvtest::BulletinTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first: the tests use TableauImpression and eleve_, which this class
        // does not create.
        BulletinTest::SetUp();
        // A raw pointer taken from page_, so it must not be used once the fixture is gone.
        CanevasImpression = page_.Canevas.get();
        Imprimante = nullptr;
        InitialiserPage(false);
    }
    // Gives the drawn texts without their positions, for tests that ask only whether a text is
    // there and for failure messages that list what was found.
    QStringList Textes() const
    {
        QStringList t;
        for (const auto& tr : page_.Canevas->DuGenre(Primitive::Texte))
            t << tr.Texte;
        return t;
    }
    qvtest::PageEnregistree page_;
    // The tests overwrite these globals. As members, the guards are built before SetUp runs, hence
    // before a test sets its own values.
    Garder<int> hzb_{HautZonesBas}, basl_{BasLignes}, hl_{HauteurLigne}, lcm_{LargeurColonneMatiere};
    Garder<uint16_t> inc_{NombreIncidents}, sanc_{NombreSanctions};
};

TEST_F(ZonesBasTest, GeometrieDesZones)
{
    // The page size is not among the fixture's guards, so this test holds it itself.
    Garder<int> l(LargeurImprimable), h(HauteurImprimable);
    LargeurImprimable = 2032;
    HauteurImprimable = 2869;
    HautZonesBas = 2469;
    BasLignes = 1500;
    struct Cas {
        int page, indice, nombre;
        bool avis;
        int x, y, largeur, hauteur;
    };
    // On page 1 the zones stand side by side, 50 below HautZonesBas (2469 + 50 = 2519), in a width
    // of 1332, that is 2032 - 700. Two zones with a gap of 20 get (1332 - 20) / 2 = 656, the
    // second starting at 676; three get 1292 / 3 = 430, rounded down. The opinion flag takes 400
    // more: (932 - 20) / 2 = 456. On page 2 they are stacked over the full width from BasLignes +
    // 50 = 1550 and share 2869 - 1550 - 50 = 1269: 634 each for two, 423 for three, whatever the
    // flag.
    const Cas cas[] = {
        {1, 0, 2, false, 0, 2519, 656, 300},
        {1, 1, 2, false, 676, 2519, 656, 300},
        {1, 1, 2, true, 476, 2519, 456, 300},
        {1, 2, 3, false, 900, 2519, 430, 300},
        {1, 0, 1, false, 0, 2519, 1332, 300},
        {2, 0, 2, false, 0, 1550, 2032, 634},
        {2, 1, 2, false, 0, 2184, 2032, 634},
        {2, 0, 3, true, 0, 1550, 2032, 423},
    };
    for (const Cas& c : cas) {
        const TCadreZone z = CadreZone(c.page, c.indice, c.nombre, c.avis);
        // The message runs the three numbers together: "102" is page 1, index 0 of 2 zones.
        EXPECT_EQ(z.X, c.x) << c.page << c.indice << c.nombre;
        EXPECT_EQ(z.Y, c.y) << c.page << c.indice << c.nombre;
        EXPECT_EQ(z.Largeur, c.largeur) << c.page << c.indice << c.nombre;
        EXPECT_EQ(z.Hauteur, c.hauteur) << c.page << c.indice << c.nombre;
    }
    // With no zone at all the width must come out as 0, and the call must not divide by the count.
    EXPECT_EQ(CadreZone(1, 0, 0, false).Largeur, 0);
}

TEST_F(ZonesBasTest, ListesDAvis)
{
    auto& O = TableauImpression->OptionsImpression;
    struct Cas {
        int genre, choix;
        bool titre;
        int cases;
        const char* coche; // the label on the ticked line, empty for none
    };
    // The choice is a position in the list of its kind, and the box count must not depend on it:
    // kind 0 has 4 boxes with choice 2 as with -1. Choice 0 in kind 2 ticks nothing, and kind 5
    // draws no box even though a choice is given.
    const Cas cas[] = {
        {0, 2, false, 4, "Encouragements"}, // "-" skipped, no gap
        {0, -1, false, 4, ""},
        {1, 2, false, 4, "Favorable"},
        {2, 3, true, 3, "Réorientation"},
        {2, 0, true, 3, ""},
        {5, 1, false, 0, ""},
    };
    for (const Cas& c : cas) {
        // Without this the boxes and the X of the rows before would be counted again.
        page_.Canevas->Traces.clear();
        // Option 108 decides whether the heading passed as last argument is drawn.
        O[108] = c.titre;
        EcrireListeAvis(false, c.genre, c.choix, 1000, 2500, 300, QStringLiteral("Avis d'orientation"));
        const auto rectangles = page_.Canevas->DuGenre(Primitive::Rectangle);
        EXPECT_EQ(static_cast<int>(rectangles.size()), c.cases) << c.genre << " " << c.choix;
        const qvtest::Trace* x = page_.Canevas->Texte(QStringLiteral("X"));
        // A row without a tick has no label to line up with, so it ends once the absence of an X
        // is checked.
        if (!*c.coche) {
            EXPECT_EQ(x, nullptr) << c.genre << " " << c.choix;
            continue;
        }
        ASSERT_NE(x, nullptr) << c.genre << " " << c.choix;
        const qvtest::Trace* libelle = page_.Canevas->Texte(QString::fromUtf8(c.coche));
        ASSERT_NE(libelle, nullptr) << c.coche;
        // The same Y shows that the X stands on the line of its own label, even after a skipped
        // "-" entry.
        EXPECT_EQ(x->Y1, libelle->Y1);
        EXPECT_EQ(page_.Canevas->Texte(QStringLiteral("-")), nullptr);
        EXPECT_EQ(page_.Canevas->Texte(QStringLiteral("Avis d'orientation")) != nullptr, c.titre);
    }
}

TEST_F(ZonesBasTest, ProfesseursPrincipaux)
{
    TGrilleTableau& t = *TableauImpression;
    // The ids are changed on the class found in ListeClasses, and GetProfesseursPrincipaux must
    // see the change through the table's class id.
    const auto classe = ChercherClasseParId(ListeClasses, t.GetIdClasse());
    ASSERT_TRUE(classe);
    ASSERT_GE(ListeProfesseurs.size(), 2u);
    const auto& a = ListeProfesseurs[0];
    const auto& b = ListeProfesseurs[1];
    // Builds the expected name: title, blank, name, or the name alone, without a leading blank,
    // when the title is empty.
    const auto nom = [](const auto& p) {
        const QString civ = Civilites[p->Civilite];
        return civ.isEmpty() ? QString(p->Nom) : civ + QLatin1Char(' ') + p->Nom;
    };
    QString texte;
    classe->ProfPrincipal1 = a->Id;
    classe->ProfPrincipal2 = b->Id;
    GetProfesseursPrincipaux(t, texte);
    EXPECT_EQ(texte, nom(a) + QStringLiteral(", ") + nom(b));
    // Without a first main teacher, only the second one.
    classe->ProfPrincipal1 = 0;
    GetProfesseursPrincipaux(t, texte);
    EXPECT_EQ(texte, nom(b));
    // An id of 0 means no teacher. The same string is passed to all three calls, so this one also
    // shows that the old name is cleared and not kept.
    classe->ProfPrincipal2 = 0;
    GetProfesseursPrincipaux(t, texte);
    EXPECT_EQ(texte, QString());

    TCanevas& c = *page_.Canevas;
    // The last argument is the width available: 100000 leaves room for the full label, while 10
    // forces the short one. The comma between two names brings the plural.
    EXPECT_EQ(TexteProfesseursPrincipaux(QStringLiteral("M. DUPONT"), c, 100000),
              QStringLiteral("Professeur principal: M. DUPONT"));
    EXPECT_EQ(TexteProfesseursPrincipaux(QStringLiteral("M. DUPONT, Mme DURAND"), c, 100000),
              QStringLiteral("Professeurs principaux: M. DUPONT, Mme DURAND"));
    EXPECT_EQ(TexteProfesseursPrincipaux(QStringLiteral("M. DUPONT"), c, 10), QStringLiteral("Prof. princ. : M. DUPONT"));
}

TEST_F(ZonesBasTest, TextesDesAbsences)
{
    auto& O = TableauImpression->OptionsImpression;
    O[OptionBulletin::AbsencesEnHeures] = false;
    O[60] = true;
    // 999 marks a count that was not entered. The number still reads "0", so a caller has to look
    // at SansDonnees to tell this from a real zero.
    const std::array<int16_t, 7> vides{999, 999, 999, 999, 999, 999, 999};
    TTextesAbsences t = TextesAbsences(vides, 1);
    EXPECT_TRUE(t.SansDonnees);
    EXPECT_EQ(t.Libelle, QStringLiteral("Absence(s) (en 1/2 journées): "));
    EXPECT_EQ(t.Nombre, QStringLiteral("0"));
    // In half-days the first value is the unexcused count and the second the excused one: together
    // 2 + 3 = 5, or 3 and 2 when separated. The third and fourth are the same pair in hours, and
    // the fifth is the late arrivals.
    const std::array<int16_t, 7> comptes{2, 3, 999, 7, 1, 4, 5};
    t = TextesAbsences(comptes, 1);
    EXPECT_FALSE(t.SansDonnees);
    EXPECT_FALSE(t.Separees);
    EXPECT_EQ(t.Nombre, QStringLiteral("5"));
    EXPECT_EQ(t.Retards, QStringLiteral("1"));
    t = TextesAbsences(comptes, 3);
    EXPECT_TRUE(t.Separees);
    EXPECT_EQ(t.Nombre, QStringLiteral("3"));
    EXPECT_EQ(t.NonExcusees, QStringLiteral("2"));
    O[OptionBulletin::AbsencesEnHeures] = true;
    t = TextesAbsences(comptes, 5);
    EXPECT_EQ(t.Libelle, QStringLiteral("Absence(s) (en heures):  "));
    EXPECT_EQ(t.Nombre, QStringLiteral("7")); // 999 hours not excused read as 0
    EXPECT_EQ(t.NonExcusees, QStringLiteral("0"));
}

TEST_F(ZonesBasTest, SansDonneesDAbsencesLesLibellesSeuls)
{
    auto& O = TableauImpression->OptionsImpression;
    O[OptionBulletin::AdresseResponsable] = false;
    HauteurLigne = 80;
    LargeurColonneMatiere = 400;
    BasLignes = 2000;
    BasTableau = 2150;
    // Both start at 0, so the 999 expected below can only have been written by the call.
    uint16_t incidents = 0, sanctions = 0;
    EcrireAbsences(Ligne(), *eleve_, false, incidents, sanctions);
    EXPECT_EQ(incidents, 999);
    EXPECT_EQ(sanctions, 999);
    const QStringList textes = Textes();
    EXPECT_TRUE(textes.contains(QStringLiteral("Vie scolaire")));
    EXPECT_TRUE(textes.contains(QStringLiteral("Absence(s) (en 1/2 journées): ")));
    EXPECT_TRUE(textes.contains(QStringLiteral("Retard(s) :")));
    // TextesAbsences gives "0" for missing data; the drawing must leave that number out and keep
    // the labels.
    EXPECT_FALSE(textes.contains(QStringLiteral("0"))) << textes.join(QLatin1Char('|')).toStdString();
}

TEST_F(ZonesBasTest, LegendesEtPiedDePage)
{
    // A fixed clock makes the printed date predictable; the empty function at the end of the test
    // takes it away again.
    DefinirHorloge([] { return QDateTime(QDate(2026, 12, 3), QTime(10, 0)); });
    auto& O = TableauImpression->OptionsImpression;
    O[OptionBulletin::SignatureParents] = true;
    O[OptionBulletin::AvisExamen] = O[OptionBulletin::AvisOrientation] = O[66] = false;
    O[61] = true;
    auto& W = TableauImpression->LargeursColonnes;
    W[2] = 1;
    W[3] = 1;
    W[6] = 0;
    HautZonesBas = HauteurImprimable - 400;
    HauteurLigne = 60;
    // Here the "no data" value must be printed as 0, unlike the absence counts above.
    NombreIncidents = NombreSanctions = 999;
    EcrireZonesBas(0, -1, 1, false, false);
    QStringList textes = Textes();
    for (const QString& attendu :
         {QStringLiteral("Visa du Chef d'établissement"), QStringLiteral("ou de son délégué"),
          QStringLiteral("Signature des parents"), QStringLiteral("Incidents ou sanctions au cours de la période :"),
          QStringLiteral("Nombre d'incidents : 0"), QStringLiteral("Nombre de sanctions : 0"),
          QStringLiteral("Bulletin à conserver précieusement. Aucun duplicata ne sera délivré."), GetTextePiedPage(),
          QStringLiteral("03/12/2026")})
        EXPECT_TRUE(textes.contains(attendu)) << attendu.toStdString() << "\n" << textes.join(QLatin1Char('|')).toStdString();
    const qvtest::Trace* visa = page_.Canevas->Texte(QStringLiteral("Visa du Chef d'établissement"));
    ASSERT_NE(visa, nullptr);
    EXPECT_EQ(visa->X1, ConvertirX(false, LargeurImprimable - 600));
    // The caption starts 50 below HautZonesBas, level with the page 1 zones of CadreZone.
    EXPECT_EQ(visa->Y1, ConvertirY(false, HautZonesBas + 50));
    const qvtest::Trace* pied = page_.Canevas->Texte(TexteConservation);
    EXPECT_EQ(pied->X1, ConvertirX(false, 0));
    EXPECT_EQ(pied->Taille, 6);
    // The date ends one blank before the right edge.
    const qvtest::Trace* date = page_.Canevas->Texte(QStringLiteral("03/12/2026"));
    // Text width depends on the font size, so the footer's size 6 is set again before measuring
    // the date with its trailing blank.
    page_.Canevas->SetTaillePolice(6);
    EXPECT_EQ(date->X1 + page_.Canevas->LargeurTexte(QStringLiteral("03/12/2026 ")), ConvertirX(false, LargeurImprimable));

    // Page 2: no signatures, the footer all the same.
    page_.Canevas->Traces.clear();
    EcrireZonesBas(0, -1, 2, false, false);
    textes = Textes();
    EXPECT_FALSE(textes.contains(QStringLiteral("Visa du Chef d'établissement")));
    EXPECT_TRUE(textes.contains(TexteConservation));
    DefinirHorloge({});
}

} // namespace
