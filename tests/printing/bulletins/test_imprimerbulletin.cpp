// The driver of one student's report card: the row-height fitting, the
// format refusal, the blank card, and whole cards of a demonstration class
// drawn into PDF files and read back.
#include "printing/bulletins/fixturebulletin.h"

#include "platform/boitemessage.h"

#include <QImage>
#include <QRegularExpression>

using namespace qv;
using qvtest::ExecuterOutilBulletin;
using qvtest::Garder;

namespace {

class ImprimerBulletinTest : public qvtest::BulletinTest
{
};

TEST_F(ImprimerBulletinTest, HauteursDesLignesAjustees)
{
    // The four globals are overwritten by this test, and AjusterHauteursLignes writes three of
    // them as well, so they are put under guard before the first assignment.
    Garder<int> haut(HautTableau), basl(BasLignes), hl(HauteurLigne), hs(HauteurLigneSousMatiere);
    TableauImpression->OptionsImpression[81] = false;
    Options.MargeHaut = Options.MargeBas = 0;
    // 20 rows of subjects: one height, the last row ending on BasLignes.
    HautTableau = 350;
    BasLignes = 2500;
    // The rows start at 450, that is 100 below HautTableau. 2050 / 20 gives 102 after truncation,
    // and BasLignes is pulled up from 2500 to 450 + 2040 = 2490 so that no gap remains under the
    // last row.
    AjusterHauteursLignes(20, 0);
    EXPECT_EQ(HauteurLigne, (2500 - 450) / 20);
    EXPECT_EQ(HauteurLigneSousMatiere, HauteurLigne);
    EXPECT_EQ(BasLignes, 450 + 20 * HauteurLigne);
    // Two thirds for sub-subjects, the remainder shared by Trunc(R / n).
    TableauImpression->OptionsImpression[81] = true;
    // BasLignes is both input and output, so it has to be set back to 2500 before each new
    // fitting; otherwise the space would shrink from call to call.
    BasLignes = 2500;
    AjusterHauteursLignes(10, 4);
    // With 10 rows, 4 of them sub-subjects: a = 2050, h = 205 and s = 136. They use 4 * 136 + 6 *
    // 205 = 1774, which leaves 276, so each row gains d = 27. The heights become 232 and 163, and
    // the bottom 450 + 1392 + 652 = 2494.
    const int a = 2500 - 450, h = a / 10, s = h * 2 / 3, d = (a - 4 * s - 6 * h) / 10;
    EXPECT_EQ(HauteurLigne, h + d);
    EXPECT_EQ(HauteurLigneSousMatiere, s + d);
    EXPECT_EQ(BasLignes, 450 + 6 * (h + d) + 4 * (s + d));
    // The margins are taken off the rows once more.
    Options.MargeHaut = Options.MargeBas = 5;
    TableauImpression->OptionsImpression[81] = false;
    BasLignes = 2500;
    AjusterHauteursLignes(20, 0);
    EXPECT_EQ(HauteurLigne, (2500 - 450 - 100) / 20);
    // No row: heights 0.
    AjusterHauteursLignes(0, 0);
    EXPECT_EQ(HauteurLigne, 0);
}

TEST_F(ImprimerBulletinTest, UnA4SurUneImprimanteA3EstRefuseUneFois)
{
    PreparerEnregistreur();
    auto& O = TableauImpression->OptionsImpression;
    O[OptionBulletin::UneSeuleFeuille] = true;
    O[OptionBulletin::FeuilleA3] = false;
    FormatA3 = true;
    ImprimerBulletinEleve(eleve_.get(), Ligne(), 1, 0, 1, false);
    // Comparing the whole list checks the wording and also that the message was shown exactly
    // once. The refusal has to come before any drawing, hence the empty trace list below.
    EXPECT_EQ(messages->Textes(), QStringList{MessageFormatA3});
    EXPECT_TRUE(ImpressionAnnulee);
    EXPECT_TRUE(enregistreur_->Traces.empty());
}

TEST_F(ImprimerBulletinTest, LeBulletinViergeMontreLesEtoilesEtSautLesColonnesInterdites)
{
    PreparerEnregistreur();
    TGrilleTableau& t = *TableauImpression;
    const int n = t.GetNombreColonnes(0, true);
    ASSERT_GE(n, 3);
    // The string holds one character per subject column and a star bans the column from printing,
    // here column 1 alone. The row count below, taken with row -1 for the blank card, must
    // therefore be n - 1.
    QString interdites(n, QLatin1Char(' '));
    interdites[1] = QLatin1Char('*');
    t.SetMarquesImpressionInterdite(0, interdites);
    int s = 0;
    ModeMatieres = true;
    EXPECT_EQ(CompterLignesMatieres(-1, 0, n, s, false), n - 1);
    // A null student together with row -1 asks for the blank card, where stars are written instead
    // of data.
    ImprimerBulletinEleve(nullptr, -1, 1, 0, -1, false);
    EXPECT_FALSE(ImpressionAnnulee);
    int etoiles = 0;
    for (const auto& tr : enregistreur_->DuGenre(qvtest::Primitive::Texte))
        if (tr.Texte.contains(QStringLiteral("*****")))
            ++etoiles;
    EXPECT_GE(etoiles, 1);
    const QString interdite = t.GetTitreColonne(0, 1, false);
    const QString permise = t.GetTitreColonne(0, 0, false);
    EXPECT_NE(enregistreur_->Texte(permise), nullptr) << permise.toStdString();
    // If both columns carry the same title, finding it on the page would prove nothing about the
    // banned one, so the check is skipped.
    if (interdite != permise) {
        EXPECT_EQ(enregistreur_->Texte(interdite), nullptr) << interdite.toStdString();
    }
}

TEST_F(ImprimerBulletinTest, UnePageEtDeuxPagesEnPdf)
{
    auto& O = TableauImpression->OptionsImpression;
    O[OptionBulletin::UneSeuleFeuille] = true;
    O[OptionBulletin::FeuilleA3] = false;
    O[OptionBulletin::Absences] = true;
    O[OptionBulletin::MoyenneGenerale] = true;
    const QString une = Imprimer(QStringLiteral("une.pdf"), {1}, eleve_.get());
    ASSERT_TRUE(QFileInfo(une).isFile());
    EXPECT_FALSE(ImpressionAnnulee) << messages->Textes().join(QLatin1Char('\n')).toStdString();
    // The final "-" makes pdftotext write to standard output, and -layout keeps the words of a row
    // together, so phrases of several words can be searched.
    const QString texte = ExecuterOutilBulletin(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), une, QStringLiteral("-")});
    for (const QString& attendu : {QStringLiteral("Discipline"), QStringLiteral("Nom du professeur"),
                                   QStringLiteral("Moyenne générale"), TexteConservation,
                                   QString(eleve_->Nom), QStringLiteral("Absence(s)"),
                                   QStringLiteral("2026/2027")})
        EXPECT_TRUE(texte.contains(attendu)) << attendu.toStdString() << "\n" << texte.toStdString();
    // The line break in the pattern makes the count exactly 1; without it 10 pages or more would
    // match too.
    EXPECT_EQ(ExecuterOutilBulletin(QStringLiteral("pdfinfo"), {une}).contains(QRegularExpression(QStringLiteral("Pages: +1\\n"))), true);

    // Two A4 pages: marks on the first, comments and zones on the second,
    // which has no absences and no general-average row.
    O[OptionBulletin::UneSeuleFeuille] = false;
    const QString deux = Imprimer(QStringLiteral("deux.pdf"), {1, 2}, eleve_.get());
    // Extraction starts at page 2 and runs to the end, which in a document of two pages is the
    // second page alone. The absence checks below rely on that.
    const QString page2 = ExecuterOutilBulletin(QStringLiteral("pdftotext"),
                                                {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-layout"), deux,
                                                 QStringLiteral("-")});
    EXPECT_TRUE(page2.contains(QStringLiteral("Discipline")));
    EXPECT_FALSE(page2.contains(QStringLiteral("Absence(s)")));
    EXPECT_FALSE(page2.contains(QStringLiteral("Moyenne générale")));
    EXPECT_TRUE(page2.contains(TexteConservation));
    for (const auto& [pdf, nom] : {std::pair{une, QStringLiteral("une")}, std::pair{deux, QStringLiteral("deux")}}) {
        const QString png = dossier.fichier(nom);
        ExecuterOutilBulletin(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"), pdf, png});
        // The pictures are copied only on request. The variable is used as a plain prefix, so a
        // directory has to end with its separator. The wildcard is needed because pdftoppm adds
        // the page number to the name it is given.
        if (qEnvironmentVariableIsSet("QV_GARDER_APERCU")) {
            for (const QString& f : QDir(dossier.chemin()).entryList({nom + QStringLiteral("*.png")}))
                QFile::copy(dossier.fichier(f), qEnvironmentVariable("QV_GARDER_APERCU") + f);
        }
    }
}

TEST_F(ImprimerBulletinTest, LApercuDessineLaMemePageSurLImageDeLaPage)
{
    Garder<int> zoom(IndexZoomApercu);
    IndexZoomApercu = 2;
    const auto apercu = DessinerApercu();
    const qvtest::CanevasEnregistreur& canevas = *apercu->Canevas;
    const QImage& image = apercu->Image;
    EXPECT_FALSE(ImpressionAnnulee);
    // The preview draws on a canvas tied to the page image, so positions are converted with true
    // as first argument, unlike the printed pages. The conservation text sits at the foot and has
    // to start inside the image.
    const qvtest::Trace* discipline = canevas.Texte(QStringLiteral("Discipline"));
    ASSERT_NE(discipline, nullptr);
    // Preview fonts come from the table: size 8 at 100 % is 7.
    EXPECT_EQ(discipline->Taille, TaillesPolice[8]);
    EXPECT_EQ(discipline->X1, ConvertirX(true, 5));
    ASSERT_NE(canevas.Texte(TexteConservation), nullptr);
    EXPECT_LT(canevas.Texte(TexteConservation)->Y1, image.height());
    if (qEnvironmentVariableIsSet("QV_GARDER_APERCU"))
        image.save(qEnvironmentVariable("QV_GARDER_APERCU") + QStringLiteral("apercu.png"));
}

} // namespace
