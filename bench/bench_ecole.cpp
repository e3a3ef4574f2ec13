// The report cards of a whole school printed as the print dialog prints
// them: the large school of qv_demo --ecole (80 classes of 25, 12 subjects,
// three terms, the two-page layout a synthesis normally carries), every
// class of the councils' folder chosen in the dialog, "Tous les élèves",
// both pages, each class into a PDF file of its own, through
// ImprimerDepuisDialogue and the program's documents. Reported: the pages
// and their rate ("pages/s"), and, in the same run, the rate of QPainter
// alone writing the same primitives to a PDF ("qpainter_pages/s": every
// page recorded from the same cards in a second, untimed run, then replayed
// without the program's code) and the ratio of the two ("rapport").
//
// The school is written once into a temporary folder (about half a minute).
#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/nomecole.h"
#include "base/parametresgeneraux.h"
#include "base/reglesbase.h"
#include "base/synthclasses.h"
#include "bench/mesuresgraphiques.h"
#include "printing/bulletins/documentsbulletins.h"
#include "printing/bulletins/entetebulletin.h"
#include "printing/bulletins/lancementimpression.h"
#include "printing/canevas.h"
#include "printing/pageimpression.h"
#include "printing/travailpdf.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include "commun/canevasenregistreur.h"

#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>

using namespace qv;

namespace {

struct ClasseEcole
{
    QString Code;
    std::vector<int32_t> Eleves; // in the synthesis's order, as the dialog lists them
};

QTemporaryDir& Dossier()
{
    static QTemporaryDir dossier;
    return dossier;
}

// The school written and loaded once; its classes.
const std::vector<ClasseEcole>& Ecole()
{
    static std::vector<ClasseEcole> classes;
    if (!classes.empty())
        return classes;
    const QString base = Dossier().filePath(QStringLiteral("ecole"));
    QProcess generateur;
    generateur.start(QStringLiteral(QV_GENERATEUR_DEMO), {QStringLiteral("--ecole"), base});
    if (!generateur.waitForFinished(600000) || generateur.exitCode() != 0) {
        std::fprintf(stderr, "bench_ecole : l'école n'a pas pu être écrite.\n%s\n",
                     generateur.readAllStandardError().constData());
        std::exit(1);
    }
    CheminBase = base + QLatin1Char('/');
    CheminTemp = Dossier().filePath(QStringLiteral("temp"));
    QDir().mkpath(CheminTemp);
    CheminProgramme = QStringLiteral(QV_DOSSIER_SOURCES) + QStringLiteral("resources/programme/");
    Options.NombreMaxColonnes = 100;
    InitialiserListesBase();
    ChargerBase();
    LireParametresGeneraux(CheminBase);
    LireFichierNomEcole();
    CreerTableauxPartages();
    InstallerDocumentsBulletins();
    for (const auto& c : ListeClasses) {
        if (c->Id == IdClasseElevesSupprimes)
            continue;
        const int32_t d = GetIdDossierSyntheseClasse(ListeSynth, c->Id);
        TGrilleTableau synthese;
        if (!synthese.Ouvrir(GetNomDossierSynthese(d), GetNomTableau(GetIdTableauSyntheseClasse(ListeSynth, c->Id), d, true),
                             false, CheminBase, true))
            continue;
        ClasseEcole classe{c->Code, {}};
        for (int l = 0; l < synthese.GetNombreLignesEleves(); ++l)
            classe.Eleves.push_back(synthese.GetIdEleve(l));
        classes.push_back(std::move(classe));
    }
    return classes;
}

// The print dialog with every class chosen: its class loop puts each class
// in the combo, which lists that class's students; each class's PDF is the
// printer the run asks for, and the run gives it back when it ends.
class DialogueEcole : public IFenetresImpression
{
public:
    const std::vector<ClasseEcole>* Classes = nullptr;
    QString Sortie;
    std::vector<int32_t> Eleves;
    int Pages = 0;

    TChoixDialogueImpression ChoixDialogue(int) override
    {
        TChoixDialogueImpression c;
        c.DialogueAffiche = true;
        c.PeriodeBulletins = 1;
        c.ElevesBulletins = ChoixEleves::Tous;
        c.ltabel = Eleves;
        return c;
    }
    void ChoisirClasse(int, const QString& Classe) override
    {
        Eleves.clear();
        for (const ClasseEcole& c : *Classes)
            if (c.Code == Classe)
                Eleves = c.Eleves;
        classe_ = Classe;
    }
    bool ImprimanteDisponible() override { return true; }
    bool PreparerImprimante(const QString&) override
    {
        // The job "Fichier PDF" makes, with a usual printer's margins.
        travail_ = std::make_unique<TTravailPdf>(Sortie + QLatin1Char('/') + classe_ + QStringLiteral(".pdf"), 360,
                                                 QPageSize::A4, kMargesImprimanteUsuelle);
        Imprimante = travail_.get();
        return true;
    }
    void LibererImprimante() override
    {
        if (travail_ && Imprimante == travail_.get()) {
            if (Imprimante->EnCours())
                Imprimante->Terminer();
            Imprimante = nullptr;
            travail_.reset();
        }
    }

private:
    QString classe_;
    std::unique_ptr<TTravailPdf> travail_;
};

// The documents of the program, counting the pages and, when asked, keeping
// what each page drew.
class DocumentsComptes : public TDocumentsBulletins
{
public:
    int Pages = 0;
    std::vector<std::vector<qvtest::Trace>>* Enregistrement = nullptr;

    void ImprimerBulletinEleve(const TEleve* Eleve, int LigneEleve, int Page, int Periode, int Responsable,
                               bool Apercu) override
    {
        ++Pages;
        if (!Enregistrement || !CanevasImpression) {
            TDocumentsBulletins::ImprimerBulletinEleve(Eleve, LigneEleve, Page, Periode, Responsable, Apercu);
            return;
        }
        TCanevas* canevas = CanevasImpression;
        qvtest::CanevasEnregistreur enregistreur(canevas->Peintre());
        CanevasImpression = &enregistreur;
        TDocumentsBulletins::ImprimerBulletinEleve(Eleve, LigneEleve, Page, Periode, Responsable, Apercu);
        CanevasImpression = canevas;
        Enregistrement->push_back(std::move(enregistreur.Traces));
    }
};

void Imprimer(const std::vector<ClasseEcole>& Classes, DialogueEcole& Dialogue, const QString& Sortie)
{
    QDir().mkpath(Sortie);
    Dialogue.Sortie = Sortie;
    TDemandeImpression demande;
    demande.Onglet = OngletImpression::Bulletins;
    demande.Dossier = ListeDossSynth.front()->Nom;
    demande.UneClasse = false;
    for (const ClasseEcole& c : Classes)
        demande.Classes << c.Code;
    ImprimerDepuisDialogue(demande, false);
}

// The recorded pages drawn by QPainter alone on a PDF of the same page and
// resolution, as the canvas would draw them: pen, brush and font set for
// each primitive, every primitive the recorder keeps.
void RejouerAvecQPainter(const std::vector<std::vector<qvtest::Trace>>& Pages, const QString& Fichier)
{
    QPdfWriter pdf(Fichier);
    pdf.setResolution(360);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(QPageLayout::Landscape);
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&pdf);
    QFont police = Options.PoliceImpression;
    bool premiere = true;
    for (const auto& page : Pages) {
        if (!premiere)
            pdf.newPage();
        premiere = false;
        for (const qvtest::Trace& t : page) {
            QPen pen(VersQColor(t.Pinceau));
            pen.setWidth(std::max(1, t.Epaisseur));
            p.setPen(t.Trait == StylePinceau::Aucun ? QPen(Qt::NoPen) : pen);
            p.setBrush(t.Fond == StyleBrosse::Vide ? QBrush(Qt::NoBrush) : QBrush(VersQColor(t.Brosse)));
            const QRect cadre(QPoint(t.X1, t.Y1), QPoint(t.X2 - 1, t.Y2 - 1));
            switch (t.Genre) {
            case qvtest::Primitive::Rectangle:
                p.drawRect(cadre);
                break;
            case qvtest::Primitive::RectangleArrondi:
                p.drawRoundedRect(cadre, t.X3 / 2.0, t.Y3 / 2.0);
                break;
            case qvtest::Primitive::Ellipse:
                p.drawEllipse(cadre);
                break;
            case qvtest::Primitive::Secteur: {
                const QPointF c = QRectF(cadre).center();
                const double debut = std::atan2(c.y() - t.Y3, t.X3 - c.x()) * 180.0 / M_PI;
                double etendue = std::atan2(c.y() - t.Y4, t.X4 - c.x()) * 180.0 / M_PI - debut;
                if (etendue <= 0)
                    etendue += 360;
                p.drawPie(cadre, qRound(debut * 16), qRound(etendue * 16));
                break;
            }
            case qvtest::Primitive::Ligne:
                p.drawLine(t.X1, t.Y1, t.X2, t.Y2);
                break;
            case qvtest::Primitive::Remplir:
                p.fillRect(t.Zone, VersQColor(t.Brosse));
                break;
            case qvtest::Primitive::Image:
                p.drawImage(t.Zone, t.Dessin);
                break;
            case qvtest::Primitive::Texte:
            case qvtest::Primitive::TexteDans:
            case qvtest::Primitive::TexteTourne: {
                police.setPointSize(std::max(1, t.Taille));
                police.setBold(t.Gras);
                p.setFont(police);
                p.setPen(VersQColor(t.CouleurTexte));
                const QFontMetrics m(police, &pdf);
                p.save();
                if (!t.FondTexte.isEmpty())
                    p.fillRect(t.FondTexte, VersQColor(t.Brosse));
                if (!t.Zone.isNull())
                    p.setClipRect(t.Zone);
                p.translate(t.X1, t.Y1);
                if (t.Angle != 0)
                    p.rotate(-t.Angle / 10.0);
                p.drawText(QPoint(0, m.ascent()), t.Texte);
                p.restore();
                break;
            }
            }
        }
    }
}


void BulletinsEcole(benchmark::State& etat)
{
    const auto& classes = Ecole();
    Options.PoliceImpression = QFont(QStringLiteral("DejaVu Sans"));
    auto dialogue = std::make_unique<DialogueEcole>();
    dialogue->Classes = &classes;
    DialogueEcole& d = *dialogue;
    InstallerFenetresImpression(std::move(dialogue));
    auto documents = std::make_unique<DocumentsComptes>();
    DocumentsComptes& docs = *documents;
    InstallerDocumentsImpression(std::move(documents));
    const QString sortie = Dossier().filePath(QStringLiteral("pdf"));
    double secondesProgramme = 0, secondesQPainter = 0;
    int pagesProgramme = 0, pagesQPainter = 0;
    for (auto _ : etat) {
        docs.Pages = 0;
        docs.Enregistrement = nullptr;
        auto debut = std::chrono::steady_clock::now();
        Imprimer(classes, d, sortie);
        secondesProgramme += std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
        pagesProgramme += docs.Pages;

        // The same cards recorded (not timed), then replayed by QPainter
        // alone.
        etat.PauseTiming();
        std::vector<std::vector<qvtest::Trace>> pages;
        docs.Enregistrement = &pages;
        Imprimer(classes, d, Dossier().filePath(QStringLiteral("enregistrement")));
        docs.Enregistrement = nullptr;
        debut = std::chrono::steady_clock::now();
        RejouerAvecQPainter(pages, Dossier().filePath(QStringLiteral("qpainter.pdf")));
        secondesQPainter += std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
        pagesQPainter += int(pages.size());
        etat.ResumeTiming();
    }
    const double programme = pagesProgramme / secondesProgramme;
    const double qpainter = pagesQPainter / secondesQPainter;
    etat.counters["classes"] = double(classes.size());
    etat.counters["pages"] = double(pagesProgramme) / double(etat.iterations());
    etat.counters["pages/s"] = programme;
    etat.counters["qpainter_pages/s"] = qpainter;
    etat.counters["rapport"] = programme / qpainter;
}

BENCHMARK(BulletinsEcole)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return qvbench::ExecuterMesuresGraphiques(argc, argv);
}
