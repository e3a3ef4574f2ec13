// Student lists and grade tables printed by the dispatcher on the "Fichier
// PDF" printer, in both orientations, page by page through the layout
// check: no text over another or off its cell or the sheet, and every
// column of the grid on some page.
#include "commun/basetest.h"
#include "commun/chevauchements.h"
#include "commun/gardes.h"
#include "commun/jeudemo.h"

#include "base/fichieroptions.h"
#include "base/listesbase.h"
#include "base/modele.h"
#include "base/nomsdossiers.h"
#include "base/reglesbase.h"
#include "printing/bulletins/documentsbulletins.h"
#include "printing/bulletins/lancementimpression.h"
#include "printing/choiximpression.h"
#include "printing/grilleimpression.h"
#include "printing/pageimpression.h"
#include "printing/travailpdf.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

using namespace qv;
using qvtest::Garder;

namespace {

// Answers the printing code without opening a window: a printer is reported as available, and the
// dialog as already shown with its choices left at their defaults. LancerImpression can then run
// unattended.
class FenetresSansDialogue : public IFenetresImpression
{
public:
    bool ImprimanteDisponible() override { return true; }
    TChoixDialogueImpression ChoixDialogue(int) override
    {
        TChoixDialogueImpression c;
        c.DialogueAffiche = true;
        return c;
    }
};

// Loads a copy of the demonstration base, runs print jobs through the real dispatcher and keeps
// the recorded pages. Each test prints in both orientations, then checks the pages for collisions
// and for missing columns.
class ListesImprimeesTest : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        // The base is a copy in the temporary folder, so the tests do not touch the original. The
        // path has to be set before ChargerBase reads it, and the shared tables are created once
        // the base is loaded.
        CheminBase = qvtest::CopierJeuDemo(dossier);
        ChargerBase();
        CreerTableauxPartages();
        // Installing returns the object that was there before. It is kept so that TearDown can put
        // it back, which also releases the one used by the test.
        precedentsDocs_ = InstallerDocumentsImpression(std::make_unique<TDocumentsBulletins>());
        precedentesFenetres_ = InstallerFenetresImpression(std::make_unique<FenetresSansDialogue>());
        ImpressionAnnulee = false;
    }
    // The previous services go back first, then the shared tables are released while the base
    // fixture is still up, which is the reverse of SetUp.
    void TearDown() override
    {
        InstallerDocumentsImpression(std::move(precedentsDocs_));
        InstallerFenetresImpression(std::move(precedentesFenetres_));
        Imprimante = nullptr;
        LibererTableauxPartages();
        BaseTest::TearDown();
    }
    // Prints on a PDF job with the "Fichier PDF" printer's margins.
    std::unique_ptr<qvtest::TravailPdfEnregistre> Imprimer(const std::function<void()>& Lancer)
    {
        auto travail = std::make_unique<qvtest::TravailPdfEnregistre>(dossier.fichier("liste.pdf"), 360,
                                                                       QPageSize::A4, kMargesImprimanteUsuelle);
        // The global borrows the job only while Lancer runs. Ownership stays with the local
        // pointer, which is then given to the caller.
        Imprimante = travail.get();
        Lancer();
        Imprimante = nullptr;
        if (qEnvironmentVariableIsSet("QV_CAPTURES"))
            QFile::copy(dossier.fichier("liste.pdf"), qEnvironmentVariable("QV_CAPTURES") + QStringLiteral("/liste-")
                                                          + QString::number(++captures_) + QStringLiteral(".pdf"));
        // Each job writes to the same name, so the file is removed before the next one. The
        // optional copies are numbered by captures_ to keep them apart.
        QFile::remove(dossier.fichier("liste.pdf"));
        return travail;
    }
    // Every header title of the print grid is drawn on some page, and each
    // page's footer counts the pages drawn.
    static void ToutesLesColonnes(const qvtest::TravailPdfEnregistre& Travail, const QString& Quoi)
    {
        QSet<QString> textes;
        for (const auto& page : Travail.Pages())
            for (const auto& t : page)
                if (t.Genre != qvtest::Primitive::Rectangle && t.Genre != qvtest::Primitive::Ligne)
                    textes.insert(t.Texte);
        for (int c = 0; c < grEntete.ColCount(); ++c) {
            // Only the part of the title before "/i/" is looked for, and a drawn text matches on
            // its first three characters, so a title cut or wrapped in its cell still counts.
            // Blank titles are skipped.
            const QString titre = grEntete.Cells(c, 0).split(QStringLiteral("/i/")).first();
            if (!titre.trimmed().isEmpty()) {
                EXPECT_TRUE(std::any_of(textes.begin(), textes.end(),
                                        [&](const QString& t) { return t.startsWith(titre.left(3)); }))
                    << Quoi.toStdString() << ": " << titre.toStdString();
            }
        }
        // The total comes from the pages really recorded, so on the first of three pages the
        // footer must contain "Page 1/3". A wrong count announced by the layout fails on each
        // page.
        const QString total = QStringLiteral("/") + QString::number(Travail.Pages().size());
        for (std::size_t p = 0; p < Travail.Pages().size(); ++p)
            EXPECT_TRUE(std::any_of(Travail.Pages()[p].begin(), Travail.Pages()[p].end(),
                                    [&](const qvtest::Trace& t) {
                                        return t.Texte.contains(QStringLiteral("Page %1").arg(p + 1) + total);
                                    }))
                << Quoi.toStdString() << " page " << p + 1;
    }

    std::unique_ptr<IDocumentsImpression> precedentsDocs_;
    std::unique_ptr<IFenetresImpression> precedentesFenetres_;
    int captures_ = 0;
    Garder<TFichierOptions> options_{ Options };
    Garder<TTravailImpression*> imprimante_{ Imprimante };
    Garder<TCanevas*> canevas_{ CanevasImpression };
    Garder<bool> portrait_{ OrientationPortrait };
};

TEST_F(ListesImprimeesTest, UneListeDeClasseDansLesDeuxOrientations)
{
    std::shared_ptr<TClasse> classe;
    // Takes the first class that is not the one collecting deleted students.
    for (const auto& c : ListeClasses)
        if (c->Id != IdClasseElevesSupprimes && !classe)
            classe = c;
    ASSERT_TRUE(classe);
    // Names, birth date, class, code, sex, board and national number: wider
    // than one sheet.
    Options.ColonnesListe.fill(false);
    for (const int c : { 0, 1, 2, 3, 4, 11, 12, 15 })
        Options.ColonnesListe[static_cast<std::size_t>(c)] = true;
    Options.NombreLignesParPage = 25;
    for (const bool portrait : { true, false }) {
        Options.PortraitListes = portrait;
        const QString quoi = portrait ? QStringLiteral("liste en portrait") : QStringLiteral("liste en paysage");
        const auto travail = Imprimer([&] {
            LancerImpression(0, 6, classe->Code, QStringLiteral("Liste de la classe ") + classe->Nom, true, false);
        });
        // An empty job would pass the collision and footer checks without testing anything, so it
        // stops the test.
        ASSERT_FALSE(travail->Pages().empty()) << quoi.toStdString();
        // Each defect comes back as one line of text and is reported without stopping, so a single
        // run shows them all, with the orientation in front.
        for (const QString& f : travail->Chevauchements({ {}, true, 1, 0, 5 }))
            ADD_FAILURE() << quoi.toStdString() << ": " << f.toStdString();
        ToutesLesColonnes(*travail, quoi);
    }
}

TEST_F(ListesImprimeesTest, UnTableauDeNotesDansLesDeuxOrientations)
{
    QString dossierProf, tableau;
    // Stops at the first teacher whose folder holds at least one table. The assertion after the
    // loop covers a base where there is none.
    for (const auto& p : ListeProfesseurs) {
        const QString d = GetNomDossierProfesseur(*p);
        const QStringList tableaux = TableauxDossier(d, false);
        if (!tableaux.isEmpty()) {
            dossierProf = d;
            tableau = tableaux.first();
            break;
        }
    }
    ASSERT_FALSE(tableau.isEmpty());
    for (const bool portrait : { true, false }) {
        // Grade tables have their own orientation option, separate from PortraitListes used for
        // the lists.
        Options.PortraitTableaux = portrait;
        const QString quoi = portrait ? QStringLiteral("tableau en portrait") : QStringLiteral("tableau en paysage");
        const auto travail = Imprimer([&] { LancerImpression(0, 5, dossierProf, tableau, false, false); });
        ASSERT_FALSE(travail->Pages().empty()) << quoi.toStdString();
        for (const QString& f : travail->Chevauchements({ {}, true, 1, 0, 5 }))
            ADD_FAILURE() << quoi.toStdString() << ": " << f.toStdString();
        ToutesLesColonnes(*travail, quoi);
    }
}

} // namespace
