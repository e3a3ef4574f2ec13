// Every report card and transcript of the demonstration set, as a user
// prints them, checked page by page: no text over another, none cut by its
// cell or off the sheet, no rule through a word.
#include "printing/bulletins/fixturebulletin.h"

#include "printing/bulletins/imprimerreleve.h"

using namespace qv;

namespace {

class PagesDemo : public qvtest::BulletinTest
{
protected:
    // On the page the program's "Fichier PDF" job gives, as a user prints.
    void SetUp() override
    {
        BulletinTest::SetUp();
        marges_ = kMargesImprimanteUsuelle;
    }
    // The cards of every student of the class in the print copy, each card
    // on its pages, in one PDF; the findings, each naming the student.
    QStringList Bulletins(const QString& Nom, const std::vector<int>& Pages)
    {
        QStringList constats;
        for (const auto& e : ListeEleves) {
            if (TableauImpression->ChercherLigneEleve(e->Id) < 0)
                continue;
            Imprimer(Nom, Pages, e.get());
            if (ImpressionAnnulee)
                return {QStringLiteral("impression annulée : ") + messages->Textes().join(QLatin1Char('\n'))};
            if (qEnvironmentVariableIsSet("QV_PDF") && constats.isEmpty())
                QFile::copy(dossier.fichier(Nom), qEnvironmentVariable("QV_PDF") + Nom);
            for (const QString& c : travail_->Chevauchements({QRect(), true, 1, 0, 5}))
                constats << QString(e->Nom) + QLatin1Char(' ') + QString(e->Prenom) + QStringLiteral(", ") + c;
        }
        return constats;
    }
    // The two pages a synthesis normally carries, as the school of the
    // benchmarks prints them: marks on the first, comments and the bottom
    // zones on the second.
    void DeuxPages()
    {
        auto& t = *TableauImpression;
        t.OptionsImpression[OptionBulletin::UneSeuleFeuille] = false;
        t.LargeursColonnes[2] = 0;
        t.LargeursColonnes[3] = 1;
        t.LargeursColonnes[4] = 1;
    }
    std::vector<int> PagesDeLaMiseEnPage() const
    {
        return TableauImpression->OptionsImpression[OptionBulletin::UneSeuleFeuille] ? std::vector<int>{1}
                                                                                      : std::vector<int>{1, 2};
    }
    QStringList Releves(const QString& Nom)
    {
        TableauImpression->OptionsImpression[OptionBulletin::ReleveParPage] = true;
        qvtest::TravailPdfEnregistre travail(dossier.fichier(Nom), 360, QPageSize::A4, marges_);
        travail.SetOrientation(true);
        Imprimante = &travail;
        if (!travail.Commencer())
            return {QStringLiteral("pas de PDF")};
        CanevasImpression = travail.Canevas();
        OrientationPortrait = true;
        InitialiserPage(false);
        ChargerLogo();
        QStringList eleves;
        bool premier = true;
        for (const auto& e : ListeEleves) {
            const int ligne = TableauImpression->ChercherLigneEleve(e->Id);
            if (ligne < 0)
                continue;
            if (!premier)
                travail.NouvellePage();
            premier = false;
            eleves << QString(e->Nom) + QLatin1Char(' ') + QString(e->Prenom);
            ImprimerReleveEleve(e.get(), ligne, true, 1, false);
        }
        CanevasImpression = nullptr;
        travail.Terminer();
        Imprimante = nullptr;
        QStringList constats;
        for (const QString& c : travail.Chevauchements({QRect(), true, 1, 0, 5})) {
            const int page = c.section(QLatin1Char(' '), 1, 1).toInt();
            constats << eleves.value(page - 1) + QStringLiteral(", ") + c;
        }
        return constats;
    }
};

TEST_F(PagesDemo, RienNeSeChevaucheNiNeSeCoupeSurLesBulletinsEtLesRelevesDesQuatreClasses)
{
    int classes = 0;
    for (const auto& c : std::vector(ListeClasses.begin(), ListeClasses.end())) {
        if (c->Id == IdClasseElevesSupprimes)
            continue;
        ++classes;
        const QString nom = QString(c->Nom);
        // The layout the set's synthesis carries, then the two pages.
        ChargerClasse(c->Id);
        const QStringList jeu = Bulletins(nom + QStringLiteral("-jeu.pdf"), PagesDeLaMiseEnPage());
        EXPECT_TRUE(jeu.isEmpty()) << nom.toStdString() << " (mise en page du jeu)\n"
                                   << jeu.mid(0, 2000).join(QLatin1Char('\n')).toStdString();
        DeuxPages();
        const QStringList deuxPages = Bulletins(nom + QStringLiteral("-deux.pdf"), {1, 2});
        EXPECT_TRUE(deuxPages.isEmpty()) << nom.toStdString() << " (deux pages)\n"
                                         << deuxPages.mid(0, 2000).join(QLatin1Char('\n')).toStdString();
        // One sheet holding every block.
        qvtest::AppliquerMiseEnPageType(*TableauImpression);
        TableauImpression->OptionsImpression[OptionBulletin::UneSeuleFeuille] = true;
        const QStringList uneFeuille = Bulletins(nom + QStringLiteral("-une.pdf"), {1});
        EXPECT_TRUE(uneFeuille.isEmpty()) << nom.toStdString() << " (une feuille)\n"
                                          << uneFeuille.mid(0, 2000).join(QLatin1Char('\n')).toStdString();
        ChargerClasse(c->Id);
        const QStringList releves = Releves(nom + QStringLiteral("-releves.pdf"));
        EXPECT_TRUE(releves.isEmpty()) << nom.toStdString() << " (relevés)\n"
                                       << releves.mid(0, 2000).join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_EQ(classes, 4);
}

} // namespace

namespace {

bool EstRegleHorizontale(const qvtest::Trace& t)
{
    return t.Genre == qvtest::Primitive::Ligne && t.Y1 == t.Y2 && t.X2 != t.X1;
}

// A subject name on two lines ("Sciences de la vie et de la Terre",
// "Education physique et sportive") stays in the upper half of its row,
// under the rule that closes the row above and above the teachers' half, in
// the set's own layout, on two pages (both landscape, low rows) and on the
// one-sheet portrait.
TEST_F(PagesDemo, UnNomDeMatiereSurDeuxLignesResteDansLaMoitieHauteDeSaRangee)
{
    for (const int type : {0, 1, 2}) {
        ChargerClasse(eleve_->ClasseId);
        if (type == 1)
            DeuxPages();
        if (type == 2)
            qvtest::AppliquerMiseEnPageType(*TableauImpression);
        Imprimer(QStringLiteral("carte.pdf"), {1}, eleve_.get());
        const auto& page = travail_->Pages().at(0);
        const int colonne = ConvertirX(false, LargeurColonneMatiere);
        const int demi = ConvertirY(false, HauteurLigne / 2) - ConvertirY(false, 0);
        int vus = 0;
        for (const auto& t : page) {
            if (t.Genre != qvtest::Primitive::Texte || t.X1 >= colonne
                || !(t.Texte.startsWith(QStringLiteral("Sciences de la vie"))
                     || t.Texte.startsWith(QStringLiteral("Education physique"))))
                continue;
            ++vus;
            // The row's top: the last rule above the text's ink.
            int haut = -1;
            for (const auto& r : page)
                if (EstRegleHorizontale(r) && std::min(r.X1, r.X2) <= t.X1 && r.Y1 <= t.Y1 + t.Encre.top())
                    haut = std::max(haut, r.Y1);
            ASSERT_GE(haut, 0) << t.Texte.toStdString();
            EXPECT_GE(t.Y1, haut) << t.Texte.toStdString() << " (mise en page " << type << ")";
            // Its second line, when it has one, ends in the upper half.
            for (const auto& suite : page)
                if (suite.Genre == qvtest::Primitive::Texte && suite.X1 == t.X1 && suite.Y1 > t.Y1
                    && suite.Y1 < haut + demi && (suite.Texte == QStringLiteral("Terre") || suite.Texte.startsWith(QStringLiteral("sportive")))) {
                    EXPECT_LE(suite.Y1 + suite.Encre.bottom(), haut + demi)
                        << suite.Texte.toStdString() << " (mise en page " << type << ")";
                }
        }
        EXPECT_EQ(vus, 2);
    }
}

// On the second page of a two-page card, which keeps no general-average
// row, the rules between the comment columns stop with the table.
TEST_F(PagesDemo, LesTraitsDesAppreciationsDeLaPageDeuxSArretentAvecLeTableau)
{
    ChargerClasse(eleve_->ClasseId);
    DeuxPages();
    ASSERT_TRUE(TableauImpression->OptionsImpression[OptionBulletin::MoyenneGenerale]);
    Imprimer(QStringLiteral("deux.pdf"), {1, 2}, eleve_.get());
    const auto& page = travail_->Pages().at(1);
    const int haut = ConvertirY(false, HautTableau), bas = ConvertirY(false, BasTableau);
    int verticales = 0;
    for (const auto& t : page)
        if (t.Genre == qvtest::Primitive::Ligne && t.X1 == t.X2 && std::min(t.Y1, t.Y2) == haut) {
            ++verticales;
            EXPECT_LE(std::max(t.Y1, t.Y2), bas) << "x " << t.X1;
        }
    EXPECT_GE(verticales, 2);
}

} // namespace
