/*
 * Runs the print launcher on a copy of the demonstration database and checks what reaches the
 * drawers, the user's messages and the PDF. The fixture swaps in two fakes: one notes the
 * documents asked for and writes their identity on the page, the other answers for the print
 * dialog and the preview. A run goes through the dialog's choices to the drawers, or else fills
 * the preview's globals, which later tests page through. The job, the cancel flag and the tables
 * are globals too, so the fixture sets them before a run and restores or releases them after it.
 */
#include "commun/basetest.h"
#include "commun/gardes.h"
#include "commun/jeudemo.h"

#include "base/constantes.h"
#include "base/fichiereleves.h"
#include "base/fichiersbase.h"
#include "base/listetableaux.h"
#include "base/fichieroptions.h"
#include "base/listesbase.h"
#include "base/modele.h"
#include "base/reglesbase.h"
#include "base/synthclasses.h"
#include "platform/marqueutilisation.h"
#include "printing/bulletins/documentsbulletins.h"
#include "printing/bulletins/lancementimpression.h"
#include "printing/bulletins/pageapercu.h"
#include "printing/canevas.h"
#include "printing/pageimpression.h"
#include "printing/travailpdf.h"
#include "tables/grilletableau.h"
#include "tables/procedurestableaux.h"
#include "tables/tableauxpartages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>

#include <functional>

#include <gtest/gtest.h>

using namespace qv;
using qvtest::Garder;

namespace {

// What each drawn document was, in order.
struct Dessin
{
    // The student's Id, or -1 for a blank document, which is drawn without a student.
    int32_t Eleve;
    // For two statements on a sheet, 1 is the top half and 2 the bottom one.
    int Page;
    int Responsable;
};

// Draws a line naming the student, page and guardian, so that the PDF
// read back shows on which page each landed.
class DocumentsEnregistres : public IDocumentsImpression
{
public:
    // Both lists belong to the fixture, which sets the pointers before a run. The results thus
    // remain readable when a test installs other documents.
    std::vector<Dessin>* Dessins = nullptr;
    std::vector<int>* PagesAppreciations = nullptr;
    // Noter compares this with the number of documents drawn so far, at least 1, so -1 means no
    // cancel.
    int AnnulerApres = -1; // the notice's cancel after that many documents
    bool Endommage = false; // a file of the document cannot be read
    std::function<void()> PendantLeDessin;
    // The order matters: an unreadable file throws before anything is noted, the hook acts while
    // the page is still being drawn, and the cancel is raised last, so the document that triggers
    // it is itself noted and written on the page. With AnnulerApres = 1, one entry is left in the
    // list.
    void Noter(const TEleve* Eleve, int Page, int Responsable)
    {
        if (Endommage)
            throw ErreurFichierBase(kFinFichierInattendue);
        if (PendantLeDessin)
            PendantLeDessin();
        const int32_t id = Eleve ? Eleve->Id : -1;
        Dessins->push_back({ id, Page, Responsable });
        if (CanevasImpression)
            CanevasImpression->EcrireTexte(200, 200, QStringLiteral("E%1 P%2 R%3").arg(id).arg(Page).arg(Responsable));
        if (static_cast<int>(Dessins->size()) == AnnulerApres)
            ImpressionAnnulee = true;
    }
    void ImprimerBulletinEleve(const TEleve* Eleve, int, int Page, int, int Responsable, bool) override
    {
        Noter(Eleve, Page, Responsable);
    }
    void ImprimerReleveEleve(const TEleve* Eleve, int, bool MoitieHaute, int Responsable, bool) override
    {
        Noter(Eleve, MoitieHaute ? 1 : 2, Responsable);
    }
    void ImprimerTableauAppreciations(const QString&, const QString&, int Page, int, int, int, bool) override
    {
        PagesAppreciations->push_back(Page);
    }
};

class FenetresFactices : public IFenetresImpression
{
public:
    TChoixDialogueImpression Choix;
    // Points at the fixture's counter, so the count goes on when a test puts its own subclass in
    // place of this fake.
    int* Apercus = nullptr;
    bool ImprimanteDisponible() override { return true; }
    TChoixDialogueImpression ChoixDialogue(int) override { return Choix; }
    // Counts the classes the launcher starts on, which shows whether the loop over the classes
    // went further than it should.
    int Classes = 0;
    void ChoisirClasse(int, const QString&) override { ++Classes; }
    bool AnnuleeALApercu = false;
    // Opens nothing: it counts the request and notes the cancel flag as it stood at that moment,
    // since the flag may change afterwards.
    void AfficherApercu(int) override
    {
        ++*Apercus;
        AnnuleeALApercu = ImpressionAnnulee;
    }
};

// Sets up a class, its synthesis table, the two fakes and one PDF job for each test. The pointers
// docs_ and fenetres_ do not own the fakes they reach, which are handed over when installed, so
// they are valid only until another fake is installed in their place.
class LancementImpressionTest : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        Options.NombreMaxColonnes = 100;
        CheminBase = qvtest::CopierJeuDemo(dossier);
        ChargerBase();
        CreerTableauxPartages();
        for (const auto& c : ListeClasses)
            if (c->Id != IdClasseElevesSupprimes && !classe_)
                classe_ = c;
        ASSERT_TRUE(classe_);
        const int32_t d = GetIdDossierSyntheseClasse(ListeSynth, classe_->Id);
        dossierSynthese_ = GetNomDossierSynthese(d);
        synthese_ = GetNomTableau(GetIdTableauSyntheseClasse(ListeSynth, classe_->Id), d, true);
        ASSERT_TRUE(ChargerTableauImpression(*TableauImpression, dossierSynthese_, synthese_, 0, true, false));
        // ids_ follows the table's rows, which is the order expected of the printed cards. Rows
        // whose student is not in ListeEleves are left out.
        for (int l = 0; l < TableauImpression->GetNombreLignesEleves(); ++l)
            if (ChercherEleveParId(ListeEleves, TableauImpression->GetIdEleve(l)))
                ids_.push_back(TableauImpression->GetIdEleve(l));
        ASSERT_GE(ids_.size(), 3u);

        auto docs = std::make_unique<DocumentsEnregistres>();
        docs->Dessins = &dessins_;
        docs->PagesAppreciations = &pagesAppr_;
        docs_ = docs.get();
        precedentsDocs_ = InstallerDocumentsImpression(std::move(docs));
        auto fen = std::make_unique<FenetresFactices>();
        fen->Apercus = &apercus_;
        fen->Choix.DialogueAffiche = true;
        fen->Choix.ltabel = ids_;
        fenetres_ = fen.get();
        precedentesFenetres_ = InstallerFenetresImpression(std::move(fen));

        pdf_ = std::make_unique<TTravailPdf>(dossier.fichier("sortie.pdf"));
        Imprimante = pdf_.get();
        ImpressionAnnulee = false;
    }
    // Puts the previous documents and windows back, which destroys whichever fakes the test left
    // installed. Imprimante is cleared before pdf_ is reset, so it does not point at a job already
    // destroyed.
    void TearDown() override
    {
        InstallerDocumentsImpression(std::move(precedentsDocs_));
        InstallerFenetresImpression(std::move(precedentesFenetres_));
        Imprimante = nullptr;
        pdf_.reset();
        LibererTableauxPartages();
        BaseTest::TearDown();
    }
    // The PDF's pages, read back.
    QStringList PagesPdf()
    {
        // pdftotext ends each page with a form feed, so the split leaves an empty piece after the
        // last page, which is removed. With no PDF to read, the output is empty and the list ends
        // up empty too.
        QProcess p;
        p.start(QStringLiteral("pdftotext"), { dossier.fichier("sortie.pdf"), QStringLiteral("-") });
        p.waitForFinished(30000);
        QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        for (QString& s : pages)
            s = s.trimmed();
        return pages;
    }
    // Document type 2 is the report cards; the last argument asks for the preview when true and
    // for the print when false.
    void Bulletins() { LancerImpression(0, 2, dossierSynthese_, synthese_, true, false); }

    std::shared_ptr<TClasse> classe_;
    QString dossierSynthese_, synthese_;
    std::vector<int32_t> ids_;
    std::vector<Dessin> dessins_;
    std::vector<int> pagesAppr_;
    int apercus_ = 0;
    DocumentsEnregistres* docs_ = nullptr;
    FenetresFactices* fenetres_ = nullptr;
    std::unique_ptr<IDocumentsImpression> precedentsDocs_;
    std::unique_ptr<IFenetresImpression> precedentesFenetres_;
    std::unique_ptr<TTravailPdf> pdf_;
    Garder<TFichierOptions> options_{ Options };
    Garder<TTravailImpression*> imprimante_{ Imprimante };
    Garder<TCanevas*> canevas_{ CanevasImpression };
    Garder<bool> annulee_{ ImpressionAnnulee };
    Garder<bool> portrait_{ OrientationPortrait };
};

TEST_F(LancementImpressionTest, LesBulletinsDUneClasseDansLOrdreAvecLesDeuxResponsables)
{
    // Two A4 pages per card, the guardian's address, the second student
    // sent to both guardians.
    TableauImpression->OptionsImpression[19] = false;
    TableauImpression->OptionsImpression[17] = true;
    ChercherEleveParId(ListeEleves, ids_[1])->EnvoiDeuxResponsables = true;
    ChercherEleveParId(ListeEleves, ids_[0])->EnvoiDeuxResponsables = false;
    ChercherEleveParId(ListeEleves, ids_[2])->EnvoiDeuxResponsables = false;
    // The card keeps the layout it is loaded with: the copy is reloaded, so
    // the options are saved into it through the open-table road.
    fenetres_->Choix.ElevesBulletins = ChoixEleves::APartirDe;
    // A zero-based position: with 20 students, 17 starts at the third from the end and leaves
    // three to print.
    fenetres_->Choix.IndexDepartBulletin = static_cast<int>(ids_.size()) - 3;
    fenetres_->Choix.ltabel = ids_;
    TableauOuvert->Copier(*TableauImpression);
    // The table window shows this very synthesis.
    class Fen : public FenetresFactices
    {
    public:
        bool FenetreTableauOuverte() override { return true; }
        bool FenetreTableauSur(const QString&, const QString&) override { return true; }
    };
    auto fen = std::make_unique<Fen>();
    fen->Choix = fenetres_->Choix;
    fen->Apercus = &apercus_;
    // The fake returned by the call is dropped and so destroyed: Choix had to be copied out of
    // fenetres_ before, and that pointer must not be used after.
    InstallerFenetresImpression(std::move(fen));
    // The ids the loop will meet: the last three of the list.
    const int32_t a = ids_[ids_.size() - 3], b = ids_[ids_.size() - 2], c = ids_[ids_.size() - 1];
    for (const auto& e : ListeEleves)
        e->EnvoiDeuxResponsables = e->Id == b;
    Bulletins();
    // Two pages for a, two for each of b's guardians, two for c: 2 + 4 + 2 = 8. Both pages for the
    // first guardian come before those for the second, so that each copy of a card comes out
    // whole.
    ASSERT_EQ(dessins_.size(), 8u);
    const std::vector<std::tuple<int32_t, int, int>> attendu = {
        { a, 1, 1 }, { a, 2, 1 }, { b, 1, 1 }, { b, 2, 1 }, { b, 1, 2 }, { b, 2, 2 }, { c, 1, 1 }, { c, 2, 1 },
    };
    for (std::size_t k = 0; k < attendu.size(); ++k) {
        EXPECT_EQ(dessins_[k].Eleve, std::get<0>(attendu[k])) << k;
        EXPECT_EQ(dessins_[k].Page, std::get<1>(attendu[k])) << k;
        EXPECT_EQ(dessins_[k].Responsable, std::get<2>(attendu[k])) << k;
    }
    // Each document on a page of its own, in that order.
    const QStringList pages = PagesPdf();
    ASSERT_EQ(pages.size(), 8);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(pages[k], QStringLiteral("E%1 P%2 R%3")
                                .arg(std::get<0>(attendu[static_cast<std::size_t>(k)]))
                                .arg(std::get<1>(attendu[static_cast<std::size_t>(k)]))
                                .arg(std::get<2>(attendu[static_cast<std::size_t>(k)])));
    EXPECT_FALSE(ImpressionAnnulee);
    // The job's title: "QV -", no blank, then the document's title, which
    // its PDF file is proposed from.
    EXPECT_EQ(pdf_->Titre(), QStringLiteral("QV -Bulletins ") + synthese_ + QStringLiteral(" - ")
                                 + TableauImpression->GetNomPeriode(TableauImpression->GetPeriodeCourante()));
}

TEST_F(LancementImpressionTest, UnAnnulationApresLaPremierePageArreteLaClasseEtLesSuivantes)
{
    docs_->AnnulerApres = 1;
    TDemandeImpression d;
    d.Onglet = OngletImpression::Bulletins;
    d.Dossier = dossierSynthese_;
    d.UneClasse = false;
    d.Classes = { synthese_, synthese_ };
    ImprimerDepuisDialogue(d, false);
    EXPECT_EQ(dessins_.size(), 1u);
    // The job was dropped: no file, no failure told, and the flag stops the
    // class loop.
    EXPECT_FALSE(QFile::exists(dossier.fichier("sortie.pdf")));
    EXPECT_TRUE(messages->Textes().filter(kImpressionImpossible).isEmpty());
    EXPECT_TRUE(ImpressionAnnulee);

    // The next run the user starts is not cancelled in advance.
    docs_->AnnulerApres = -1;
    // The list is emptied because AnnulerApres is compared with its size; with 1 still set, this
    // run would be cancelled at its first document again.
    dessins_.clear();
    d.Classes = { synthese_ };
    ImprimerDepuisDialogue(d, false);
    EXPECT_GE(dessins_.size(), ids_.size());
    EXPECT_FALSE(ImpressionAnnulee);
}

TEST_F(LancementImpressionTest, LeFichierPdfRefuseDuBilanArreteLesClassesSuivantes)
{
    // The council summary of three classes: the first PDF file asked is
    // declined, and no other class asks again.
    class Fen : public FenetresFactices
    {
    public:
        int Demandes = 0;
        bool PreparerImprimante(const QString&) override
        {
            ++Demandes;
            // Returning false is the user declining the file name; the launcher must then raise
            // ImpressionAnnulee, which ends the loop over the classes.
            return false;
        }
    };
    auto fen = std::make_unique<Fen>();
    fen->Choix = fenetres_->Choix;
    fen->Apercus = &apercus_;
    Fen* f = fen.get();
    InstallerFenetresImpression(std::move(fen));
    Imprimante = nullptr;
    TDemandeImpression d;
    d.Onglet = OngletImpression::Bulletins;
    d.Document = DocumentBulletin::BilanClasse;
    d.Dossier = dossierSynthese_;
    d.UneClasse = false;
    d.Classes = { synthese_, synthese_, synthese_ };
    ImprimerDepuisDialogue(d, false);
    EXPECT_EQ(f->Demandes, 1);
    EXPECT_TRUE(ImpressionAnnulee);
}

TEST_F(LancementImpressionTest, UnFichierPdfQuiNePeutSEcrireLeDitUneFoisEtArreteLesClasses)
{
    TDemandeImpression d;
    d.Onglet = OngletImpression::Bulletins;
    d.Dossier = dossierSynthese_;
    d.UneClasse = false;
    d.Classes = { synthese_, synthese_ };
    struct Cas
    {
        const char* Nom;
        bool DossierAbsent; // else the folder goes while the page is drawn
    };
    for (const Cas& cas : { Cas{ "dossier absent", true }, Cas{ "dossier perdu", false } }) {
        SCOPED_TRACE(cas.Nom);
        const QString sousDossier = dossier.fichier("pdf");
        const QString fichier = sousDossier + QStringLiteral("/sortie.pdf");
        if (!cas.DossierAbsent) {
            ASSERT_TRUE(QDir().mkpath(sousDossier));
        }
        // Runs while the page is drawn, with the job under way. In the first case the folder was
        // never made and there is nothing to remove; in the second, the file loses its folder
        // before it is finished.
        docs_->PendantLeDessin = [&] { QDir(sousDossier).removeRecursively(); };
        // The assignment below destroys the previous job, so the global is cleared first and set
        // again after.
        Imprimante = nullptr;
        pdf_ = std::make_unique<TTravailPdf>(fichier);
        Imprimante = pdf_.get();
        messages->Vider();
        fenetres_->Classes = 0;
        ImprimerDepuisDialogue(d, false);
        // Said once, whatever else the run says (the missing logo).
        EXPECT_EQ(messages->Textes().filter(kImpressionImpossible), QStringList{ kImpressionImpossible + fichier });
        EXPECT_FALSE(QFile::exists(fichier));
        EXPECT_TRUE(ImpressionAnnulee);
        // The second class was not tried.
        EXPECT_EQ(fenetres_->Classes, 1);
    }
}

TEST_F(LancementImpressionTest, UneAnnulationLaisseeNeBloquePasLeContexteSuivant)
{
    ImpressionAnnulee = true;
    // One student of the table window, as the main window's commands ask:
    // the preview draws with the flag cleared.
    LancerImpression(3, 2, dossierSynthese_, synthese_, true, true);
    EXPECT_EQ(apercus_, 1);
    EXPECT_FALSE(fenetres_->AnnuleeALApercu);
}

TEST_F(LancementImpressionTest, LaPeriodeHorsDuTableauEstRefuseeAvecSonMessage)
{
    // With n = 3 periods, the choice runs from 1 to 4, 4 being the year at index 3. The choice 5
    // becomes index 4 and is refused, with the numbers 5 and 4 in the message.
    const int n = TableauImpression->GetNombrePeriodes();
    // The table window shows the synthesis: its copy keeps the period asked.
    class Fen : public FenetresFactices
    {
    public:
        bool FenetreTableauOuverte() override { return true; }
        bool FenetreTableauSur(const QString&, const QString&) override { return true; }
    };
    TableauOuvert->Copier(*TableauImpression);
    auto fen = std::make_unique<Fen>();
    fen->Choix = fenetres_->Choix;
    fen->Choix.PeriodeBulletins = n + 2; // index n + 1: past the year block
    fen->Apercus = &apercus_;
    InstallerFenetresImpression(std::move(fen));
    Bulletins();
    EXPECT_TRUE(dessins_.empty());
    ASSERT_EQ(messages->Textes().size(), 1);
    EXPECT_EQ(messages->Textes()[0], QStringLiteral("Impossible d'imprimer la période %1 car le tableau choisi ne "
                                                    "comporte que %2 périodes, y compris la période \"Année\".")
                                         .arg(n + 2)
                                         .arg(n + 1));
    // The year block itself is accepted.
    EXPECT_TRUE(VerifierPeriodeImpression(n, *TableauImpression));
}

TEST_F(LancementImpressionTest, UnTableauLieOuvertAilleursRefuseLesBulletins)
{
    QString dossierLien, tableauLien;
    // Looks for the first column of period 0 linked to another table; the folder's name being
    // filled in ends the loop, with the table's name from the same column.
    for (int c = 0; c < TableauImpression->GetNombreColonnes(0, true) && dossierLien.isEmpty(); ++c) {
        dossierLien = TableauImpression->GetNomDossierLien(c, 0);
        tableauLien = TableauImpression->GetNomTableauLien(c, 0);
    }
    ASSERT_FALSE(dossierLien.isEmpty());
    QString chemin;
    ConstruireCheminTableau(CheminBase, dossierLien, tableauLien, chemin, FichierTableau, false);
    ASSERT_TRUE(QFile::exists(chemin));
    // Placed by hand, the mark makes the linked table look open on another computer. It has to be
    // there before the run, which checks the linked tables and draws nothing if one is taken.
    ASSERT_TRUE(PoserMarqueUtilisation(chemin));
    fenetres_->Choix.PeriodeBulletins = 1;
    Bulletins();
    // Removed before the checks, so a failed ASSERT cannot leave it behind.
    OterMarqueUtilisation(chemin);
    EXPECT_TRUE(dessins_.empty());
    ASSERT_FALSE(messages->Textes().isEmpty());
    EXPECT_EQ(messages->Textes()[0], QStringLiteral("Impossible d'afficher ou d'imprimer les bulletins car le tableau ")
                                         + tableauLien + QStringLiteral(" du dossier ") + dossierLien
                                         + QStringLiteral(" est ouvert sur un autre poste. "));
}

TEST_F(LancementImpressionTest, LesPagesDAppreciationsSuiventLeNombreDEleves)
{
    // One line fewer than the students: two row pages, not the one the
    // page height alone would give.
    const int eleves = TableauImpression->GetNombreLignesEleves();
    ASSERT_GE(eleves, 2);
    // One line short of the class: with 20 students, 19 go on the first page and 1 on the second,
    // at indexes 0 and 1.
    Options.NombreLignesPageBilan = eleves - 1;
    fenetres_->Choix.Appreciations = true;
    LancerImpression(0, 1, dossierSynthese_, synthese_, true, false);
    EXPECT_EQ(pagesAppr_, (std::vector<int>{ 0, 1 }));
    EXPECT_EQ(PagesPdf().size(), 2);

    // The preview is asked for the same pages.
    LancerImpression(0, 1, dossierSynthese_, synthese_, true, true);
    // The preview keeps its last row page as well as its last page, both counted from 0; type 8 is
    // how it names the comments table.
    EXPECT_EQ(DernierePageLignesApercu, 1);
    EXPECT_EQ(DernierePageApercu, 1);
    EXPECT_EQ(TypeApercu, 8);
}

// The result is an index, one less than the number of pages: 51 students at 25 lines need three
// and give 2. A class without students still has its page 0, and 0 lines count as 1, so 3 students
// take three pages.
TEST(LancementImpression, PagesDeLignesSelonLesEleves)
{
    // 35 students at 25 lines: two pages (last index 1), the statistics
    // under the second.
    for (const auto& [eleves, lignes, attendu] : std::vector<std::tuple<int, int, int>>{
             { 35, 25, 1 }, { 25, 25, 0 }, { 26, 25, 1 }, { 0, 25, 0 }, { 51, 25, 2 }, { 3, 0, 2 } })
        EXPECT_EQ(DernierePageLignes(eleves, lignes), attendu) << eleves << "/" << lignes;
}

TEST_F(LancementImpressionTest, LaDernierePageDesElevesSelonLeChoix)
{
    struct Cas
    {
        ChoixEleves Choix;
        // Depart is a zero-based position: from 2 in a list of 5 there remain 3 students, so the
        // last page is 3 x 2 - 1 = 5 on two pages each and 2 on one.
        int Nombre, Depart;
        bool DeuxPages;
        int Attendu;
    };
    for (const Cas& c : { Cas{ ChoixEleves::UnEleve, 5, 0, true, 1 }, Cas{ ChoixEleves::UnEleve, 5, 0, false, 0 },
                          Cas{ ChoixEleves::APartirDe, 5, 2, true, 5 }, Cas{ ChoixEleves::APartirDe, 5, 2, false, 2 },
                          Cas{ ChoixEleves::Tous, 3, 0, true, 5 }, Cas{ ChoixEleves::Tous, 5, 0, false, 4 },
                          Cas{ ChoixEleves::Vierge, 5, 0, true, 1 } })
        EXPECT_EQ(DernierePageEleves(c.Choix, c.Nombre, c.Depart, c.DeuxPages), c.Attendu);
}

TEST_F(LancementImpressionTest, LApercuDeTroisBulletinsSurDeuxPagesDemandeSixPages)
{
    TableauImpression->OptionsImpression[19] = false;
    fenetres_->Choix.ltabel = { ids_[0], ids_[1], ids_[2] };
    class Fen : public FenetresFactices
    {
    public:
        bool FenetreTableauOuverte() override { return true; }
        bool FenetreTableauSur(const QString&, const QString&) override { return true; }
    };
    TableauOuvert->Copier(*TableauImpression);
    auto fen = std::make_unique<Fen>();
    fen->Choix = fenetres_->Choix;
    fen->Apercus = &apercus_;
    InstallerFenetresImpression(std::move(fen));
    LancerImpression(0, 2, dossierSynthese_, synthese_, true, true);
    EXPECT_EQ(apercus_, 1);
    EXPECT_EQ(DernierePageApercu + 1, 6);
    EXPECT_EQ(TypeApercu, 2);
    EXPECT_TRUE(dessins_.empty()); // the preview draws, not the dispatcher
}

TEST_F(LancementImpressionTest, ChaqueFinDeRunRendLImprimante)
{
    // A job per run on the PDF printer, named after the document.
    class Fen : public FenetresFactices
    {
    public:
        QString Dossier;
        QStringList Fichiers;
        // Counts jobs really handed back; equal to the size of Fichiers when each job prepared has
        // been returned.
        int Rendues = 0;
        std::unique_ptr<TTravailPdf> Travail;
        bool FenetreTableauOuverte() override { return true; }
        // The name X is refused here, so the launcher has to load that table from its file, and
        // the load fails.
        bool FenetreTableauSur(const QString&, const QString& Tableau) override { return Tableau != QStringLiteral("X"); }
        bool PreparerImprimante(const QString& Titre) override
        {
            Fichiers << Titre + QStringLiteral(".pdf");
            Travail = std::make_unique<TTravailPdf>(Dossier + Fichiers.last());
            Imprimante = Travail.get();
            return true;
        }
        void LibererImprimante() override
        {
            // Can be called with no job in hand, so it returns before counting. Otherwise the job
            // is finished if still running, and Imprimante is cleared before the job it points to
            // is destroyed.
            if (!Travail)
                return;
            ++Rendues;
            if (Travail->EnCours())
                Travail->Terminer();
            Imprimante = nullptr;
            Travail.reset();
        }
    };
    TableauOuvert->Copier(*TableauImpression);
    auto f = std::make_unique<Fen>();
    Fen& fen = *f;
    fen.Dossier = dossier.chemin();
    fen.Choix = fenetres_->Choix;
    fen.Apercus = &apercus_;
    InstallerFenetresImpression(std::move(f));
    Imprimante = nullptr;

    const int n = TableauImpression->GetNombrePeriodes();
    // A period past the year block, a table that cannot be loaded, charts
    // of a period out of range: each run ends without a job left behind.
    fen.Choix.PeriodeBulletins = n + 2;
    Bulletins();
    EXPECT_EQ(Imprimante, nullptr) << "period check";
    LancerImpression(0, 2, dossierSynthese_, QStringLiteral("X"), true, false);
    EXPECT_EQ(Imprimante, nullptr) << "load";
    fen.Choix.PeriodeGraphiques = n + 2;
    fen.Choix.TypeGraphique = 4;
    LancerImpression(0, 7, dossierSynthese_, synthese_, true, false);
    EXPECT_EQ(Imprimante, nullptr) << "charts";
    EXPECT_EQ(fen.Fichiers.size(), fen.Rendues);

    // The next run makes its own job, its file named after its document.
    fen.Choix.PeriodeBulletins = 1;
    dessins_.clear();
    Bulletins();
    EXPECT_EQ(Imprimante, nullptr);
    EXPECT_FALSE(dessins_.empty());
    const QString attendu = QStringLiteral("Bulletins ") + synthese_ + QStringLiteral(" - ")
                            + TableauImpression->GetNomPeriode(0) + QStringLiteral(".pdf");
    ASSERT_FALSE(fen.Fichiers.isEmpty());
    EXPECT_EQ(fen.Fichiers.last(), attendu);
    EXPECT_TRUE(QFile::exists(dossier.fichier(attendu)));
    EXPECT_EQ(fen.Fichiers.size(), fen.Rendues);
}

TEST_F(LancementImpressionTest, SansImprimanteLeMessageEtRienDAutre)
{
    // Derived from the interface and not from FenetresFactices, so its other answers are the
    // interface's own defaults and nothing else is faked.
    class SansImprimante : public IFenetresImpression
    {
    public:
        bool ImprimanteDisponible() override { return false; }
        bool PreparerImprimante(const QString&) override { return false; }
    };
    InstallerFenetresImpression(std::make_unique<SansImprimante>());
    Imprimante = nullptr;
    TDemandeImpression d;
    d.Dossier = dossierSynthese_;
    d.ClasseUnique = synthese_;
    ImprimerDepuisDialogue(d, false);
    EXPECT_EQ(messages->Textes(), QStringList{ kPasDImprimante });
    EXPECT_TRUE(dessins_.empty());
}

} // namespace

namespace {

// Drives the preview without its window: Demander fills the globals a launch would leave and Page
// draws the current page into an image. The fake documents note which student and page were drawn.
class ApercuTest : public LancementImpressionTest
{
protected:
    // The page the preview draws now: what the drawers were asked.
    std::vector<Dessin> Page()
    {
        dessins_.clear();
        QImage image(LargeurApercu + 10, HauteurApercu + 10, QImage::Format_RGB32);
        QPainter p(&image);
        TCanevas c(p);
        DessinerPageApercu(c);
        return dessins_;
    }
    // Puts the preview on the first page of the first student for a list of Nombre students. The
    // last page, counted from 0, comes from DernierePageEleves: 3 students on two pages give 5.
    void Demander(int Type, int Nombre, bool DeuxPages)
    {
        ElevesApercu.assign(ids_.begin(), ids_.begin() + Nombre);
        TypeApercu = Type;
        ModeApercu = 0;
        DepuisTableauApercu = false;
        IndexEleveApercu = 0;
        PageEleveApercu = 1;
        NumeroPageApercu = 1;
        DernierePageApercu = DernierePageEleves(ChoixEleves::Tous, Nombre, 0, DeuxPages);
        // Type 4 with option 24 off puts two statements on a sheet, so the last index is halved
        // with the remainder dropped: 5 students give 4 / 2 = 2, three sheets, and 4 give 3 / 2 =
        // 1, two sheets.
        if (Type == 4 && !TableauImpression->OptionsImpression[24])
            DernierePageApercu /= 2;
    }
};

TEST_F(ApercuTest, TroisBulletinsSurDeuxPagesFontSixPagesEtLeRetourMontreLaSecondePage)
{
    TableauImpression->OptionsImpression[19] = false;
    Demander(2, 3, true);
    EXPECT_EQ(TexteNumeroPageApercu(), QStringLiteral("Page 1/6"));
    EXPECT_FALSE(PagePrecedenteApercuActive());
    std::vector<std::pair<int32_t, int>> vues;
    for (int k = 0; k < 6; ++k) {
        const auto p = Page();
        ASSERT_EQ(p.size(), 1u);
        vues.emplace_back(p[0].Eleve, p[0].Page);
        // Six pages take five steps, so the sixth page is reached without a further move and must
        // have no next page.
        if (k < 5) {
            EXPECT_TRUE(PageSuivanteApercuActive());
            ChangerPageApercu(false);
        }
    }
    EXPECT_FALSE(PageSuivanteApercuActive());
    const std::vector<std::pair<int32_t, int>> attendu = { { ids_[0], 1 }, { ids_[0], 2 }, { ids_[1], 1 },
                                                           { ids_[1], 2 }, { ids_[2], 1 }, { ids_[2], 2 } };
    EXPECT_EQ(vues, attendu);
    // Back from page 1 of the second student: page 2 of the first.
    ChangerPageApercu(true); // page 1 of student 3
    ChangerPageApercu(true); // page 2 of student 2
    ChangerPageApercu(true); // page 1 of student 2
    // From page 1 of a student, going back must land on the last page of the one before, not on
    // its first.
    ChangerPageApercu(true);
    const auto p = Page();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].Eleve, ids_[0]);
    EXPECT_EQ(p[0].Page, 2);
    EXPECT_EQ(TexteNumeroPageApercu(), QStringLiteral("Page 2/6"));
}

TEST_F(ApercuTest, UnFichierIlliblePendantLaPageRendLePeintreEtLaPageDeLApercu)
{
    Demander(2, 1, false);
    InitialiserPage(true);
    const auto tailles = TaillesPolice;
    QImage autre(10, 10, QImage::Format_RGB32);
    QPainter peintreAppelant(&autre);
    TCanevas appelant(peintreAppelant);
    // A canvas distinct from the one given to DessinerPageApercu: afterwards the global must point
    // here again, which a plain reset to null would not do.
    CanevasImpression = &appelant;
    docs_->Endommage = true;
    QImage image(LargeurApercu + 10, HauteurApercu + 10, QImage::Format_RGB32);
    QPainter p(&image);
    TCanevas c(p);
    // The exception raised by Noter must stay inside this call and come out as a message; if it
    // escaped, the test would end here.
    DessinerPageApercu(c);
    EXPECT_EQ(messages->Textes(), QStringList{ "La commande n'a pas pu aboutir. " + kFinFichierInattendue });
    // The painter is back as it was given, the font sizes are the preview's
    // and the run's canvas the caller's.
    EXPECT_TRUE(p.transform().isIdentity());
    EXPECT_EQ(TaillesPolice, tailles);
    EXPECT_EQ(CanevasImpression, &appelant);
}

TEST_F(ApercuTest, CinqRelevesDeuxParPageFontTroisPagesAvecLElevesSuivantDeLaListe)
{
    ASSERT_GE(ids_.size(), 5u);
    TableauImpression->OptionsImpression[24] = false;
    // The dialog's list in an order of its own: the bottom half follows it.
    std::vector<int32_t> liste = { ids_[4], ids_[2], ids_[0], ids_[3], ids_[1] };
    Demander(4, 5, false);
    // This order differs from the table's, so a drawer taking the next row of the table for the
    // bottom half, and not the next id of the list, would be caught.
    ElevesApercu = liste;
    EXPECT_EQ(DernierePageApercu + 1, 3);
    std::vector<int32_t> haut, bas;
    for (int k = 0; k < 3; ++k) {
        // Sheets carry the students two by two: 0 and 1, 2 and 3, then 4 alone on top, which
        // leaves three on top and two below.
        for (const Dessin& d : Page())
            (d.Page == 1 ? haut : bas).push_back(d.Eleve);
        if (k < 2)
            ChangerPageApercu(false);
    }
    EXPECT_EQ(haut, (std::vector<int32_t>{ liste[0], liste[2], liste[4] }));
    EXPECT_EQ(bas, (std::vector<int32_t>{ liste[1], liste[3] }));
}

TEST_F(ApercuTest, ImprimerDepuisLApercuDUnReleveViergeImprimeLeReleveVierge)
{
    fenetres_->Choix.ElevesReleves = ChoixEleves::Vierge;
    LancerImpression(0, 4, dossierSynthese_, synthese_, true, true);
    // Statements are asked for as type 4, and a blank one is previewed as type 13.
    ASSERT_EQ(TypeApercu, 13);
    ASSERT_EQ(Page().size(), 1u);
    dessins_.clear();
    EXPECT_TRUE(ImprimerDocumentApercu());
    ASSERT_EQ(dessins_.size(), 1u);
    EXPECT_EQ(dessins_[0].Eleve, -1);
    EXPECT_EQ(PagesPdf(), QStringList{ QStringLiteral("E-1 P1 R-1") });
}

TEST_F(ApercuTest, ImprimerDepuisLApercuDesBulletinsImprimeLesMemesEleves)
{
    TableauImpression->OptionsImpression[19] = true;
    fenetres_->Choix.ElevesBulletins = ChoixEleves::UnEleve;
    fenetres_->Choix.IndexEleveBulletin = 1;
    LancerImpression(0, 2, dossierSynthese_, synthese_, true, true);
    dessins_.clear();
    EXPECT_TRUE(ImprimerDocumentApercu());
    ASSERT_FALSE(dessins_.empty());
    EXPECT_EQ(dessins_[0].Eleve, ids_[1]);
    EXPECT_FALSE(FormatsApercuActif(1));
    EXPECT_FALSE(FormatsApercuActif(9));
    EXPECT_TRUE(FormatsApercuActif(6));
}

} // namespace

namespace {

// The real drawers of the column print and of the comments table, reached
// from the print dialog's choices.
class LancementTableauxTest : public LancementImpressionTest
{
protected:
    // Replaces the recording fake installed by the base SetUp, so that pages carry their real
    // text; docs_ and dessins_ are of no use in these tests. The inherited TearDown puts the
    // previous documents back.
    void SetUp() override
    {
        LancementImpressionTest::SetUp();
        InstallerDocumentsImpression(std::make_unique<TDocumentsBulletins>());
        Options.NombreLignesPageTableau = 15;
        Options.PoliceImpression = QFont(QStringLiteral("DejaVu Sans"));
    }
};

TEST_F(LancementTableauxTest, AbandonnerLImpressionParColonnesAnnuleLeTravail)
{
    fenetres_->Choix.CertainesColonnes = true;
    // Replies are taken in order: Oui to the first question, Abandonner to the second. They are
    // queued before the run, because the questions are asked in the course of it.
    messages->AjouterReponse(ReponseMessage::Oui);
    messages->AjouterReponse(ReponseMessage::Abandonner);
    LancerImpression(0, 5, dossierSynthese_, synthese_, true, false);
    EXPECT_TRUE(ImpressionAnnulee);
    EXPECT_TRUE(messages->Textes().contains(QStringLiteral("Voulez-vous imprimer les noms ?")));
    EXPECT_FALSE(QFileInfo::exists(dossier.fichier("sortie.pdf")));
}

TEST_F(LancementTableauxTest, LesAppreciationsSeulesPageParPage)
{
    fenetres_->Choix.AppreciationsSeules = true;
    LancerImpression(0, 9, dossierSynthese_, synthese_, true, false);
    EXPECT_FALSE(ImpressionAnnulee);
    const QStringList pages = PagesPdf();
    // With 15 lines to a page, 28 students give a last index of 1, so 2 pages; the same total must
    // appear after the slash on each page.
    const int attendu = DernierePageLignes(TableauImpression->GetNombreLignesEleves(), 15) + 1;
    ASSERT_EQ(pages.size(), attendu);
    for (int p = 0; p < attendu; ++p) {
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Appréciations")));
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Page %1/%2").arg(p + 1).arg(attendu)));
    }
}

} // namespace

namespace {

// The print dialog's chart tab with the program's own documents: the
// chart drawer reaches the page and its title reads back from the PDF.
TEST_F(LancementImpressionTest, UnGraphiqueDuDialogueDessineSaPageAvecSonTitre)
{
    struct Cas
    {
        int Type;
        bool Eleve;
    };
    for (const Cas c : { Cas{ 1, true }, Cas{ 6, false } }) {
        SCOPED_TRACE(c.Type);
        InstallerDocumentsBulletins();
        fenetres_->Choix.TypeGraphique = c.Type;
        fenetres_->Choix.PeriodeGraphiques = 1;
        fenetres_->Choix.ElevesGraphiques = ChoixEleves::UnEleve;
        fenetres_->Choix.IndexEleveGraphique = 0;
        pdf_ = std::make_unique<TTravailPdf>(dossier.fichier("sortie.pdf"));
        Imprimante = pdf_.get();
        TDemandeImpression d;
        d.Onglet = OngletImpression::Graphiques;
        d.Dossier = dossierSynthese_;
        d.UneClasse = true;
        d.ClasseUnique = synthese_;
        d.GraphesSyntheses = true;
        ImprimerDepuisDialogue(d, false);
        EXPECT_TRUE(messages->Textes().isEmpty()) << messages->Textes().join(u'|').toStdString();
        // Type 6 is titled by the table's label. Type 1 concerns one student and names the folder,
        // the synthesis, the student and the period, the dialog's period 1 being index 0.
        QString titre = TableauImpression->GetLibelleTableau();
        if (c.Eleve) {
            const auto e = ChercherEleveParId(ListeEleves, ids_[0]);
            ASSERT_TRUE(e);
            titre = dossierSynthese_ + QStringLiteral(" - ") + synthese_ + QStringLiteral(" - ") + e->Nom
                    + QStringLiteral(" ") + e->Prenom + QStringLiteral(" - ") + TableauImpression->GetNomPeriode(0);
        }
        const QStringList pages = PagesPdf();
        ASSERT_EQ(pages.size(), 1);
        // Both sides have their blanks reduced to single spaces, because pdftotext may break a
        // long title over several lines.
        EXPECT_TRUE(pages[0].simplified().contains(titre.simplified())) << pages[0].toStdString();
        // Without this, a second case that wrote nothing would read the first one's PDF and could
        // hide it.
        QFile::remove(dossier.fichier("sortie.pdf"));
    }
}

} // namespace

namespace {

// The print dialog's part in the grid and list runs: the size mode it
// holds and the printers it keeps once the run is over.
class FenetresAvecDialogue : public FenetresFactices
{
public:
    int Mode = 0;
    // Records the calls and not just the last value, so a run that sets the mode again, even to
    // the same value, is seen.
    std::vector<int> ModesDonnes;
    // These take ownership, so the printers outlive the run and can be examined after it.
    std::unique_ptr<TTabImpr> Grille;
    std::unique_ptr<TTableauImpr> Liste;
    int ModeTaille() override { return Mode; }
    void SetModeTaille(int M) override
    {
        Mode = M;
        ModesDonnes.push_back(M);
    }
    void GarderTabImpr(std::unique_ptr<TTabImpr> I) override { Grille = std::move(I); }
    void GarderTableauImpr(std::unique_ptr<TTableauImpr> I) override { Liste = std::move(I); }
};

TEST_F(LancementImpressionTest, LeDialogueDonneSonModeDeTailleEtGardeLesDerniersImprimeurs)
{
    auto fen = std::make_unique<FenetresAvecDialogue>();
    fen->Choix = fenetres_->Choix;
    fen->Apercus = &apercus_;
    FenetresAvecDialogue* f = fen.get();
    InstallerFenetresImpression(std::move(fen));
    InstallerDocumentsBulletins();

    // A grid run sets the dialog to the printer's mode and prints with it.
    LancerImpression(0, 1, dossierSynthese_, synthese_, true, false);
    // Exactly one call: the grid run passed its printer's mode 1 to the dialog, whose Mode had
    // been 0.
    EXPECT_EQ(f->ModesDonnes, std::vector<int>{ 1 });
    ASSERT_TRUE(f->Grille);
    EXPECT_EQ(f->Grille->ModeTaille, 1);
    EXPECT_GE(f->Grille->NombrePages(), 1);
    EXPECT_FALSE(f->Liste);

    // A list run reads the dialog's mode as it stands and changes none.
    f->Mode = 2;
    pdf_ = std::make_unique<TTravailPdf>(dossier.fichier("liste.pdf"));
    Imprimante = pdf_.get();
    LancerImpression(0, 6, classe_->Code, QStringLiteral("Liste"), true, false);
    EXPECT_EQ(f->ModesDonnes, std::vector<int>{ 1 });
    ASSERT_TRUE(f->Liste);
    EXPECT_EQ(f->Liste->ModeTaille, 2);
    EXPECT_EQ(f->Liste->TypeTableau, 6);
    EXPECT_TRUE(f->Grille); // the last grid printer stays
}

} // namespace
