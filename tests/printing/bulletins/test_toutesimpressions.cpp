// Every document the print dialog prints from the demonstration set, with
// its own names, for the first two terms and the year, through the layout
// check page by page: no text hidden by what is drawn after it, over
// another, crossed by a rule, out of its cell or off the sheet, or cut with
// nothing to show it. The report cards and transcripts are drawn by their
// printing functions on one job a class; the other documents go through the
// dispatcher as the dialog starts them.
#include "printing/bulletins/fixturebulletin.h"

#include "base/fichiereleves.h"
#include "base/listesbase.h"
#include "base/nomsdossiers.h"
#include "base/parametresgeneraux.h"
#include "base/photos.h"
#include "platform/nomsfichiers.h"
#include "printing/bulletins/documentsbulletins.h"
#include "printing/bulletins/imprimerreleve.h"
#include "printing/bulletins/lancementimpression.h"
#include "printing/choiximpression.h"
#include "tables/insertionexamen.h"

#include <QRegularExpression>

using namespace qv;

namespace {

class DialogueChoisi : public IFenetresImpression
{
public:
    TChoixDialogueImpression Choix;
    bool ImprimanteDisponible() override { return true; }
    TChoixDialogueImpression ChoixDialogue(int) override { return Choix; }
};

class ToutesImpressions : public qvtest::BulletinTest
{
protected:
    void SetUp() override
    {
        BulletinTest::SetUp();
        marges_ = kMargesImprimanteUsuelle;
        LireParametresGeneraux(CheminBase);
        // The demonstration program folder's photos, as the program finds
        // them, so the cards with photos are judged with their images.
        Options.DossierPhotos = CheminVersWindows(CheminProgramme + QStringLiteral("photos/"));
        documents_ = InstallerDocumentsImpression(std::make_unique<TDocumentsBulletins>());
        auto dialogue = std::make_unique<DialogueChoisi>();
        dialogue_ = dialogue.get();
        dialogue_->Choix.DialogueAffiche = true;
        fenetres_ = InstallerFenetresImpression(std::move(dialogue));
    }
    void TearDown() override
    {
        InstallerDocumentsImpression(std::move(documents_));
        InstallerFenetresImpression(std::move(fenetres_));
        BulletinTest::TearDown();
    }

    static std::vector<std::shared_ptr<TClasse>> Classes() { return qvtest::ClassesDuJeu(); }
    // The first two terms and the year, as the print copy numbers them.
    std::vector<int> Periodes() const { return {0, 1, TableauImpression->GetNombrePeriodes()}; }
    QString NomPeriode(int Periode) const
    {
        return Periode == TableauImpression->GetNombrePeriodes() ? QStringLiteral("année")
                                                                : QStringLiteral("période %1").arg(Periode + 1);
    }

    std::vector<const TEleve*> ElevesDeLaCopie(bool PremierEtDernier) const
    {
        std::vector<const TEleve*> eleves;
        for (int l = 0; l < TableauImpression->GetNombreLignesEleves(); ++l)
            if (const auto e = ChercherEleveParId(ListeEleves, TableauImpression->GetIdEleve(l)))
                eleves.push_back(e.get());
        if (PremierEtDernier && eleves.size() > 2)
            eleves = {eleves.front(), eleves.back()};
        return eleves;
    }

    // The first and last students of the copy, and its first one with a
    // photo, so a card with a photo is among them when the class has one.
    std::vector<const TEleve*> ElevesAvecUnePhoto(bool* Trouvee = nullptr) const
    {
        std::vector<const TEleve*> eleves = ElevesDeLaCopie(true);
        for (const TEleve* e : ElevesDeLaCopie(false)) {
            QString fichier;
            bool trouve = false;
            ChercherPhoto(fichier, *e, trouve);
            if (Trouvee)
                *Trouvee = trouve;
            if (trouve) {
                if (std::find(eleves.begin(), eleves.end(), e) == eleves.end())
                    eleves.insert(eleves.begin() + 1, e);
                break;
            }
        }
        return eleves;
    }
    // The images a job drew other than the school's logo.
    static int Photos(const qvtest::TravailPdfEnregistre& Travail)
    {
        int n = 0;
        for (const auto& page : Travail.Pages())
            for (const qvtest::Trace& t : page)
                n += t.Genre == qvtest::Primitive::Image && t.Dessin.cacheKey() != LogoBmp.cacheKey();
        return n;
    }

    // The findings of a job, each naming the document and the page's owner.
    void Controler(const qvtest::TravailPdfEnregistre& Travail, const QString& Quoi, const QStringList& Pages = {})
    {
        ++documents_vus_;
        photos_vues_ += Photos(Travail);
        EXPECT_FALSE(Travail.Pages().empty()) << Quoi.toStdString();
        const std::vector<QString> constats = Travail.Chevauchements({QRect(), true, 1, 0, 5});
        // QV_PDF=folder keeps each document that has findings (QV_PDF_TOUT:
        // every document), to look at.
        if ((!constats.empty() || qEnvironmentVariableIsSet("QV_PDF_TOUT")) && qEnvironmentVariableIsSet("QV_PDF"))
            QFile::copy(dossier.fichier("tout.pdf"), qEnvironmentVariable("QV_PDF") + QLatin1Char('/')
                                                         + QString(Quoi).replace(QRegularExpression("[^\\w]+"), "-")
                                                         + QStringLiteral(".pdf"));
        for (const QString& c : constats) {
            const int page = c.section(QLatin1Char(' '), 1, 1).toInt();
            ADD_FAILURE() << Quoi.toStdString() << (Pages.isEmpty() ? "" : ", " + Pages.value(page - 1).toStdString())
                          << ", " << c.toStdString();
        }
    }

    std::unique_ptr<qvtest::TravailPdfEnregistre> NouveauTravail(bool Portrait)
    {
        auto travail = std::make_unique<qvtest::TravailPdfEnregistre>(dossier.fichier("tout.pdf"), 360, QPageSize::A4,
                                                                       marges_);
        travail->SetOrientation(Portrait);
        return travail;
    }
    // A job begun, the current one, its page set up as a print run does.
    std::unique_ptr<qvtest::TravailPdfEnregistre> TravailCommence(bool Portrait)
    {
        auto travail = NouveauTravail(Portrait);
        Imprimante = travail.get();
        if (!travail->Commencer())
            return nullptr;
        CanevasImpression = travail->Canevas();
        OrientationPortrait = Portrait;
        InitialiserPage(false);
        CalculerPositionAdresseY(Options.PositionAdresseY);
        ChargerLogo();
        return travail;
    }
    // Ends the job the page drew on.
    static void Terminer(qvtest::TravailPdfEnregistre& Travail)
    {
        CanevasImpression = nullptr;
        Travail.Terminer();
        Imprimante = nullptr;
    }

    // Pages of each student's card (a null student: the blank card) on one
    // job, as the print run draws them.
    void Cartes(const QString& Quoi, const std::vector<const TEleve*>& Eleves, int Periode)
    {
        const auto& t = *TableauImpression;
        const bool portrait = t.OptionsImpression[OptionBulletin::Portrait];
        const std::vector<int> pages =
            t.OptionsImpression[OptionBulletin::UneSeuleFeuille] ? std::vector<int>{1} : std::vector<int>{1, 2};
        auto travail = TravailCommence(portrait);
        ASSERT_TRUE(travail);
        QStringList noms;
        for (const TEleve* e : Eleves)
            for (const int page : pages) {
                if (!noms.isEmpty())
                    travail->NouvellePage();
                noms << (e ? QString(e->Nom) + QLatin1Char(' ') + QString(e->Prenom) : QStringLiteral("vierge"));
                ImprimerBulletinEleve(e, e ? t.ChercherLigneEleve(e->Id) : -1, page, Periode, 1, false);
            }
        Terminer(*travail);
        Controler(*travail, Quoi, noms);
    }

    // A run of the dispatcher on its own job.
    void Lancer(const QString& Quoi, bool Portrait, const std::function<void()>& Lancement)
    {
        auto travail = NouveauTravail(Portrait);
        Imprimante = travail.get();
        Lancement();
        Imprimante = nullptr;
        EXPECT_FALSE(ImpressionAnnulee) << Quoi.toStdString() << messages->Textes().join(u'\n').toStdString();
        Controler(*travail, Quoi);
    }

    void Synthese(const TClasse& Classe, QString& Dossier, QString& Tableau) const
    {
        const int32_t d = GetIdDossierSyntheseClasse(ListeSynth, Classe.Id);
        Dossier = GetNomDossierSynthese(d);
        Tableau = GetNomTableau(GetIdTableauSyntheseClasse(ListeSynth, Classe.Id), d, true);
    }

    DialogueChoisi* dialogue_ = nullptr;
    int documents_vus_ = 0;
    int photos_vues_ = 0;
    std::unique_ptr<IDocumentsImpression> documents_;
    std::unique_ptr<IFenetresImpression> fenetres_;
};

TEST_F(ToutesImpressions, LesBulletinsDeChaqueClasseAChaquePeriode)
{
    int classesAvecPhotos = 0;
    for (const auto& c : Classes()) {
        const QString classe = QString(c->Nom);
        ChargerClasse(c->Id);
        for (const int p : Periodes()) {
            const QString periode = classe + QStringLiteral(", ") + NomPeriode(p);
            // The class's own layout, for every student.
            ChargerClasse(c->Id);
            Cartes(periode + QStringLiteral(", mise en page de la classe"), ElevesDeLaCopie(false), p);
            Cartes(periode + QStringLiteral(", bulletin vierge"), {nullptr}, p);
            auto& o = TableauImpression->OptionsImpression;
            // Its address block and photo each the other way.
            o[OptionBulletin::AdresseResponsable] = !o[OptionBulletin::AdresseResponsable];
            Cartes(periode + QStringLiteral(", adresse inversée"), ElevesDeLaCopie(true), p);
            o[OptionBulletin::Photo] = !o[OptionBulletin::Photo];
            Cartes(periode + QStringLiteral(", adresse et photo inversées"), ElevesAvecUnePhoto(), p);
            // One sheet and two pages, with and without address and photo.
            for (const bool uneFeuille : {true, false})
                for (const bool avec : {true, false}) {
                    ChargerClasse(c->Id);
                    qvtest::AppliquerMiseEnPageType(*TableauImpression);
                    o[OptionBulletin::UneSeuleFeuille] = uneFeuille;
                    o[OptionBulletin::AdresseResponsable] = avec;
                    o[OptionBulletin::Photo] = avec;
                    const int photos = photos_vues_;
                    const QString quoi = periode + (uneFeuille ? QStringLiteral(", une feuille") : QStringLiteral(", deux pages"))
                                         + (avec ? QStringLiteral(" avec adresse et photo") : QStringLiteral(" sans adresse ni photo"));
                    bool photo = false;
                    Cartes(quoi, avec ? ElevesAvecUnePhoto(&photo) : ElevesDeLaCopie(true), p);
                    classesAvecPhotos += photo;
                    if (photo) {
                        EXPECT_GT(photos_vues_, photos) << quoi.toStdString();
                    }
                    if (!avec) {
                        EXPECT_EQ(photos_vues_, photos) << quoi.toStdString();
                    }
                }
        }
        // The exam layout, on an exam period the copy is given as the exam
        // window gives it (the set has none of its own).
        ChargerClasse(c->Id);
        ASSERT_EQ(AjouterPeriodeExamenSynthese(*TableauImpression, QStringLiteral("Brevet blanc")),
                  ResultatAjoutExamen::Ajoutee);
        TableauImpression->CalculerTout();
        const int examen = TableauImpression->GetNombrePeriodesNormales();
        TableauImpression->SetPeriodeCourante(examen);
        AdapterMiseEnPageExamen(*TableauImpression, examen);
        Cartes(classe + QStringLiteral(", mise en page d'examen"), ElevesDeLaCopie(true), examen);
    }
    EXPECT_GE(documents_vus_, 4 * 3 * 8);
    // The program folder holds photos of three of the four classes.
    EXPECT_GE(classesAvecPhotos, 3 * 3 * 2);
}

TEST_F(ToutesImpressions, LesRelevesDeChaqueClasseAChaquePeriode)
{
    for (const auto& c : Classes())
        for (const int p : Periodes())
            for (const bool parPage : {true, false}) {
                ChargerClasse(c->Id);
                TableauImpression->SetPeriodeCourante(p);
                TableauImpression->OptionsImpression[OptionBulletin::ReleveParPage] = parPage;
                auto travail = TravailCommence(true);
                ASSERT_TRUE(travail);
                QStringList pages;
                bool haut = true;
                // Every student, then the blank transcript.
                std::vector<const TEleve*> eleves = ElevesDeLaCopie(false);
                eleves.push_back(nullptr);
                for (const TEleve* e : eleves) {
                    if (!pages.isEmpty() && (parPage || haut))
                        travail->NouvellePage();
                    if (parPage || haut)
                        pages << (e ? QString(e->Nom) + QLatin1Char(' ') + QString(e->Prenom) : QStringLiteral("vierge"));
                    ImprimerReleveEleve(e, e ? TableauImpression->ChercherLigneEleve(e->Id) : -1, parPage || haut, 1,
                                        false);
                    haut = !haut;
                }
                Terminer(*travail);
                Controler(*travail,
                          QString(c->Nom) + QStringLiteral(", relevés, ") + NomPeriode(p)
                              + (parPage ? QStringLiteral(", un par page") : QStringLiteral(", deux par page")),
                          pages);
            }
}

TEST_F(ToutesImpressions, LeBilanDeConseilDeChaqueClasseDansChaqueContenuEtOrientation)
{
    for (const auto& c : Classes()) {
        QString dossierSynthese, synthese;
        Synthese(*c, dossierSynthese, synthese);
        for (const int p : Periodes())
            for (const bool appreciations : {false, true})
                for (const bool sousMatieres : {false, true})
                    for (const bool portrait : {false, true}) {
                        dialogue_->Choix.PeriodeBulletins = p + 1;
                        dialogue_->Choix.Appreciations = appreciations;
                        Options.SousMatieresBilan = sousMatieres;
                        Options.PortraitBilan = portrait;
                        Lancer(QStringLiteral("Bilan Vurorer de classe %1, %2, %3%4, %5")
                                   .arg(QString(c->Nom), NomPeriode(p),
                                        appreciations ? QStringLiteral("appréciations") : QStringLiteral("notes et moyennes"),
                                        sousMatieres ? QStringLiteral(" avec les sous-matières") : QString(),
                                        portrait ? QStringLiteral("portrait") : QStringLiteral("paysage")),
                               portrait, [&] {
                                   TDemandeImpression d;
                                   d.Document = DocumentBulletin::BilanClasse;
                                   d.Dossier = dossierSynthese;
                                   d.ClasseUnique = synthese;
                                   ImprimerDepuisDialogue(d, false);
                               });
                    }
    }
}

TEST_F(ToutesImpressions, LesTableauxEtLesListesDansLesDeuxOrientations)
{
    for (const bool portrait : {true, false}) {
        Options.PortraitTableaux = portrait;
        Options.PortraitListes = portrait;
        const QString orientation = portrait ? QStringLiteral("portrait") : QStringLiteral("paysage");
        // The teachers' tables, marks and comments.
        std::vector<std::pair<QString, QString>> tableaux;
        for (const auto& prof : ListeProfesseurs) {
            const QString d = GetNomDossierProfesseur(*prof);
            for (const QString& s : TableauxDossier(d, false))
                tableaux.emplace_back(d, s);
        }
        // Marks and averages, the comments alone, and column by column
        // (every column the questions offer).
        const QString contenus[] = {QString(), QStringLiteral(", appréciations"), QStringLiteral(", colonne par colonne")};
        for (const auto& [d, s] : tableaux)
            for (const int p : {0, 1})
                for (int contenu = 0; contenu < 3; ++contenu) {
                    dialogue_->Choix.PeriodeTableaux = p + 1;
                    dialogue_->Choix.AppreciationsSeules = contenu == 1;
                    dialogue_->Choix.CertainesColonnes = contenu == 2;
                    Lancer(QStringLiteral("tableau %1/%2, %3, %4%5")
                               .arg(d, s, NomPeriode(p), orientation, contenus[contenu]),
                           portrait, [&] {
                               TDemandeImpression r;
                               r.Onglet = OngletImpression::Tableaux;
                               r.Dossier = d;
                               r.Tableau = s;
                               ImprimerDepuisDialogue(r, false);
                           });
                }
        for (const auto& c : Classes())
            Lancer(QStringLiteral("liste de la classe %1, %2").arg(QString(c->Nom), orientation), portrait, [&] {
                LancerImpression(0, 6, c->Code, QStringLiteral("Liste de la classe ") + c->Nom, true, false);
            });
        EXPECT_FALSE(ListeRgpments.empty());
        for (const auto& r : ListeRgpments)
            Lancer(QStringLiteral("liste du regroupement %1, %2").arg(QString(r->Nom), orientation), portrait, [&] {
                LancerImpression(0, 6, r->Nom, QStringLiteral("Liste du regroupement ") + r->Nom, false, false);
            });
    }
}

} // namespace
