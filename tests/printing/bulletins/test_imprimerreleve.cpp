// Transcripts of a demonstration class on a recording canvas: a full page,
// two to a sheet, a student with no printable subject, module headings, the
// by-dates filter, the transcript's own printability rule, and a PDF read
// back.
#include "printing/bulletins/fixturebulletin.h"

#include "base/outils.h"
#include "printing/bulletins/detailnotes.h"
#include "printing/bulletins/imprimerreleve.h"

using namespace qv;
using qvtest::ExecuterOutilBulletin;
using qvtest::Garder;
using qvtest::Primitive;

namespace {

// Draws transcripts on the recording canvas and searches the traces. ADessine accepts a text
// contained in a longer one, whereas YDe wants the exact text and returns the heights in drawing
// order.
class ImprimerReleveTest : public qvtest::BulletinTest
{
protected:
    void SetUp() override
    {
        BulletinTest::SetUp();
        // The margins are cleared before the recorder is prepared, so the limits compared in the
        // tests hold whatever margins the options had.
        Options.MargeHaut = Options.MargeBas = 0;
        PreparerEnregistreur();
    }
    bool ADessine(const QString& Texte) const
    {
        for (const auto& tr : enregistreur_->Traces)
            if (tr.Texte.contains(Texte))
                return true;
        return false;
    }
    std::vector<int> YDe(const QString& Texte) const
    {
        std::vector<int> y;
        for (const auto& tr : enregistreur_->Traces)
            if (tr.Texte == Texte)
                y.push_back(tr.Y1);
        return y;
    }
    QString Titre() const { return TexteTitreBulletin(*TableauImpression, true, TableauImpression->GetPeriodeCourante()); }
    int Periode() const { return TableauImpression->GetPeriodeCourante(); }
    // A full-page transcript by dates, without titles, whatever the demo's
    // layout says of the current period.
    TGrilleTableau& ReleveParDates() const
    {
        TGrilleTableau& t = *TableauImpression;
        t.OptionsImpression[OptionBulletin::ReleveParPage] = true;
        t.OptionsImpression[OptionBulletin::ReleveParPeriode] = false;
        t.OptionsImpression[32] = false;
        t.OptionsImpression[120] = false;
        return t;
    }
    // These guards are members, so they are built before SetUp runs and take the two globals as
    // they were before a test touches them.
    Garder<int> bas_{BasReleve};
    Garder<bool> mode_{ModeMatieres};
};

TEST_F(ImprimerReleveTest, PleinePageEnteteDetailEtPied)
{
    TableauImpression->OptionsImpression[OptionBulletin::ReleveParPage] = true;
    ImprimerReleveEleve(eleve_.get(), Ligne(), true, 1, false);
    ASSERT_FALSE(ImpressionAnnulee);
    EXPECT_TRUE(ADessine(QStringLiteral("Détail des notes")));
    EXPECT_TRUE(ADessine(QStringLiteral("Discipline")));
    EXPECT_TRUE(ADessine(Titre()));
    EXPECT_TRUE(ADessine(GetTextePiedPage()));
    EXPECT_TRUE(ADessine(TableauImpression->GetTitreColonne(Periode(), 0, false)));
    // BasReleve is left by the call as the bottom of the table. On a full page at least 600 units
    // stay free under it, and it must lie below 350, so some rows were really laid out.
    EXPECT_LE(BasReleve, HauteurImprimable - 600);
    EXPECT_GT(BasReleve, 350);
    if (qEnvironmentVariableIsSet("QV_PNG"))
        enregistreur_->Enregistrer(qEnvironmentVariable("QV_PNG") + QStringLiteral("/releve_plein.png"));
}

TEST_F(ImprimerReleveTest, DeuxParFeuilleLaSecondeUneDemiPagePlusBas)
{
    TableauImpression->OptionsImpression[OptionBulletin::ReleveParPage] = false;
    const int h = HauteurImprimable;
    ImprimerReleveEleve(eleve_.get(), Ligne(), true, 1, false);
    // BasReleve has to be read between the two calls, since the second one overwrites it. The
    // third argument chooses the half: true for the upper, false for the lower.
    const int basHaut = BasReleve;
    ImprimerReleveEleve(eleve_.get(), Ligne(), false, 1, false);
    const int basBas = BasReleve;
    const std::vector<int> titres = YDe(Titre());
    ASSERT_EQ(titres.size(), 2u);
    // The second header is shifted by H div 2 (300 + d against 300).
    EXPECT_NEAR(titres[1] - titres[0], ConvertirY(false, h / 2) - ConvertirY(false, 0), 2);
    // Each table fills its half down to 50 above the half's bottom.
    EXPECT_LE(basHaut, h / 2 - 50);
    EXPECT_GT(basHaut, h / 2 - 50 - 100);
    EXPECT_LE(basBas, h - 50);
    EXPECT_GT(basBas, h - 50 - 100);
    // No column header on half pages.
    EXPECT_FALSE(ADessine(QStringLiteral("Détail des notes")));
    if (qEnvironmentVariableIsSet("QV_PNG"))
        enregistreur_->Enregistrer(qEnvironmentVariable("QV_PNG") + QStringLiteral("/releve_deux.png"));
}

TEST_F(ImprimerReleveTest, SansMatiereImprimableLEnteteSeulement)
{
    TGrilleTableau& t = *TableauImpression;
    t.OptionsImpression[OptionBulletin::ReleveParPage] = true;
    // One star per column bans all subjects of the period. The header is still drawn, but neither
    // rows nor footer.
    t.SetMarquesImpressionInterdite(Periode(), QString(t.GetNombreColonnes(Periode(), true), QLatin1Char('*')));
    ImprimerReleveEleve(eleve_.get(), Ligne(), true, 1, false);
    EXPECT_TRUE(ADessine(Titre()));
    EXPECT_FALSE(ADessine(t.GetTitreColonne(Periode(), 0, false)));
    EXPECT_FALSE(ADessine(GetTextePiedPage()));
}

TEST_F(ImprimerReleveTest, LesColonnesDeModuleNApparaissentJamais)
{
    TGrilleTableau& t = *TableauImpression;
    t.OptionsImpression[OptionBulletin::ReleveParPage] = true;
    const QString titre = t.GetTitreColonne(Periode(), 0, false);
    ImprimerReleveEleve(eleve_.get(), Ligne(), true, 1, false);
    // This first print is the control: it proves that the title is drawn while the column is an
    // ordinary subject. The traces are then cleared, or the title would still be found after the
    // second print.
    ASSERT_TRUE(ADessine(titre));
    enregistreur_->Traces.clear();
    // The coefficient "M" turns column 0 into a module column. Column 1 must still be printed
    // below, so the missing title does not come from an empty transcript.
    t.SetCoefficient(Periode(), 0, QStringLiteral("M"), false);
    ImprimerReleveEleve(eleve_.get(), Ligne(), true, 1, false);
    EXPECT_FALSE(ADessine(titre));
    EXPECT_TRUE(ADessine(t.GetTitreColonne(Periode(), 1, false)));
}

// The rule that decides whether a subject with a comment only is printed
// is the transcript's own: whatever layout the last report card left.
TEST_F(ImprimerReleveTest, LaRegleDImpressionEstCelleDuReleve)
{
    TGrilleTableau& t = *TableauImpression;
    t.OptionsImpression[OptionBulletin::ReleveParPage] = true;
    t.OptionsImpression[28] = false;
    // The student has comments but no marks: only the comments make rows.
    for (int c = 0; c < t.GetNombreColonnes(Periode(), true); ++c)
        t.SetCellule(TGrilleTableau::ColonneGrille(Periode(), c), TGrilleTableau::LigneEleves + Ligne(), QString());
    // The same transcript is printed with ModeMatieres at false and then at true. The number of
    // traces and the table's bottom must not change, and the global must come back as the caller
    // set it, because report cards read it too.
    ModeMatieres = false;
    ImprimerReleveEleve(eleve_.get(), Ligne(), true, 1, false);
    const auto avec = enregistreur_->Traces.size();
    const int bas = BasReleve;
    EXPECT_FALSE(ModeMatieres);
    enregistreur_->Traces.clear();
    ModeMatieres = true;
    ImprimerReleveEleve(eleve_.get(), Ligne(), true, 1, false);
    EXPECT_EQ(enregistreur_->Traces.size(), avec);
    EXPECT_EQ(BasReleve, bas);
    EXPECT_TRUE(ModeMatieres);
}

TEST_F(ImprimerReleveTest, ParDatesSeulesLesNotesDateesDansLIntervalle)
{
    TGrilleTableau& t = ReleveParDates();
    // Counts the entries listed over all subjects of the current period. Subjects without a
    // loadable teacher table are skipped, and the traces are cleared for each one, so the size
    // added is that subject's alone.
    auto entrees = [&] {
        int n = 0;
        for (int c = 0; c < t.GetNombreColonnes(Periode(), true); ++c) {
            bool charge = false;
            // Each load replaces the content of TableauAuxiliaire, so the detail has to be drawn
            // before the next subject is loaded.
            ChargerTableauLie(c, charge);
            if (!charge)
                continue;
            enregistreur_->Traces.clear();
            QString appreciation;
            EcrireDetailReleve(TableauAuxiliaire.get(), false, true, appreciation, 1000, 100, 100, 100, 500, Periode(),
                               Ligne(), c, 500);
            n += static_cast<int>(enregistreur_->DuGenre(Primitive::Texte).size());
        }
        return n;
    };
    // A range that holds no assignment lists nothing.
    t.SetDateDebut(QDate(1990, 1, 1));
    t.SetDateFin(QDate(1990, 1, 2));
    EXPECT_EQ(entrees(), 0);
    // The whole school year: the assignments of every normal period.
    t.SetDateDebut(QDate(1990, 1, 1));
    t.SetDateFin(QDate(2100, 1, 1));
    const int annee = entrees();
    EXPECT_GT(annee, 0);
    // By period: the current period's alone, fewer than the year's.
    t.OptionsImpression[OptionBulletin::ReleveParPeriode] = true;
    const int periode = entrees();
    EXPECT_GT(periode, 0);
    EXPECT_LT(periode, annee);
}

TEST_F(ImprimerReleveTest, ParDatesUneNoteDUneAutrePeriodeDansLIntervalleSeuleListee)
{
    // Every assignment of the teacher table dated out of the range but one
    // of another period than the current one: the transcript by dates
    // lists that mark alone, which neither the current period's marks nor
    // the whole table's would give.
    TGrilleTableau& t = ReleveParDates();
    // The range is March 2001, so 15/03/2001 falls inside it and 15/01/2001 outside. The loop
    // below gives each assignment one of these two dates.
    t.SetDateDebut(QDate(2001, 3, 1));
    t.SetDateFin(QDate(2001, 3, 31));
    // The identifier in column 0 links the two tables: the student's row in the teacher table is
    // found through it, as the row numbers need not agree.
    const QString id = t.GetCellule(0, TGrilleTableau::LigneEleves + Ligne());
    bool trouvee = false;
    for (int c = 0; c < t.GetNombreColonnes(Periode(), true) && !trouvee; ++c) {
        bool charge = false;
        ChargerTableauLie(c, charge);
        if (!charge)
            continue;
        TGrilleTableau& prof = *TableauAuxiliaire;
        int ligne = -1;
        for (int i = 0; i < prof.GetNombreLignesEleves(); ++i)
            if (prof.GetCellule(0, TGrilleTableau::LigneEleves + i) == id)
                ligne = i;
        if (ligne < 0)
            continue;
        // The printed table and the teacher table number their periods separately, so both the
        // current period and those of the loop are translated before they are compared.
        const int courante = PeriodeCorrespondante(Periode());
        QString note;
        for (int k = 0; k < t.GetNombrePeriodesNormales(); ++k) {
            const int p = PeriodeCorrespondante(k);
            for (int j = 0; j < prof.GetNombreColonnes(p, true); ++j) {
                // Picks the first assignment outside the current period that has a coefficient and
                // a mark of at least 0. Once note is filled, the first condition fails for the
                // columns that follow, so they all get the date outside the range.
                const bool choisie = note.isEmpty() && p != courante && !prof.GetCoefficient(p, j).trimmed().isEmpty()
                                     && ConvertirEnReel(prof.GetNote(p, j, ligne).trimmed()) >= 0;
                if (choisie)
                    note = prof.GetNote(p, j, ligne).trimmed();
                prof.SetSousTitreColonne(p, j, choisie ? QStringLiteral("15/03/2001") : QStringLiteral("15/01/2001"));
            }
        }
        // This subject offers no suitable mark, so the search goes on with the next one instead of
        // failing.
        if (note.isEmpty())
            continue;
        trouvee = true;
        enregistreur_->Traces.clear();
        QString appreciation;
        EcrireDetailReleve(TableauAuxiliaire.get(), false, true, appreciation, 1000, 100, 100, 100, 500, Periode(),
                           Ligne(), c, 500);
        const auto textes = enregistreur_->DuGenre(Primitive::Texte);
        // Exactly one text means that the other assignments, those of the current period included,
        // were left out by their date. The entry must then begin with the chosen mark in its short
        // form, followed by a slash.
        ASSERT_EQ(textes.size(), 1u);
        EXPECT_TRUE(textes.front().Texte.trimmed().startsWith(NombreCourt(ConvertirEnReel(note)) + "/")) << qPrintable(textes.front().Texte);
    }
    // Without this check the test would pass when no subject had a suitable mark, having verified
    // nothing.
    EXPECT_TRUE(trouvee);
}

TEST_F(ImprimerReleveTest, UnReleveSeLitDansLePdf)
{
    TableauImpression->OptionsImpression[OptionBulletin::ReleveParPage] = false;
    const QString pdf = dossier.fichier(QStringLiteral("releves.pdf"));
    TTravailPdf travail(pdf, 360, QPageSize::A4);
    travail.SetOrientation(true);
    Imprimante = &travail;
    // The job has to be started before its canvas is taken, and the page set up and the logo
    // loaded before the first transcript is drawn.
    ASSERT_TRUE(travail.Commencer());
    CanevasImpression = travail.Canevas();
    InitialiserPage(false);
    ChargerLogo();
    ImprimerReleveEleve(eleve_.get(), Ligne(), true, 1, false);
    // The lower half of the first sheet gets a blank transcript: null student and row -1. It
    // provides the stars searched for below.
    ImprimerReleveEleve(nullptr, -1, false, -1, false);
    // Then one on a page of its own.
    travail.NouvellePage();
    TableauImpression->OptionsImpression[OptionBulletin::ReleveParPage] = true;
    ImprimerReleveEleve(eleve_.get(), Ligne(), true, 1, false);
    // Both globals refer to a job that is local to this test, so they are cleared here and must
    // not outlive it.
    CanevasImpression = nullptr;
    ASSERT_TRUE(travail.Terminer());
    Imprimante = nullptr;
    const QString texte = ExecuterOutilBulletin(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(texte.contains(QString(eleve_->Nom))) << texte.toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("*****")));
    // Three footers are expected: one for each half of the first sheet, the blank one included,
    // and one for the full page. Only the first 20 characters are searched in the extracted text.
    EXPECT_EQ(texte.count(GetTextePiedPage().left(20)), 3);
    EXPECT_TRUE(texte.contains(QStringLiteral("Détail des notes")));
    if (qEnvironmentVariableIsSet("QV_PNG"))
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                                       pdf, qEnvironmentVariable("QV_PNG") + QStringLiteral("/releves")});
}

} // namespace
