// Every window the print dialog, the preview and the printer set-up open
// through their own buttons, opened from the main window's "Imprimer" on
// the demonstration set and closed with each of its buttons and with its
// title bar's close: the program goes on, and the dialog opens them again.
// (The system's colour, font and file dialogs are not the program's.)
#include "shell/fenetres/principaledemotest.h"

#include "commun/affichage.h"
#include "commun/attentes.h"
#include "commun/fenetres/modale.h"

#include "base/nomsdossiers.h"
#include "council/graphes/fenetres/fmoptionsgraph.h"
#include "printing/bulletins/documentsbulletins.h"
#include "printing/choiximpression.h"
#include "printing/fenetres/choiximprimante.h"
#include "printing/fenetres/dlgconfigurationimpression.h"
#include "printing/fenetres/dlgplagepages.h"
#include "printing/fenetres/dlgselectionpagesimprimees.h"
#include "printing/fenetres/fenetresimpressionqt.h"
#include "printing/fenetres/fmapercu.h"
#include "printing/fenetres/fmformateleves.h"
#include "printing/fenetres/fmimprimer.h"
#include "printing/pageimpression.h"
#include "shell/fenetres/fmpreferences.h"
#include "tables/fenetres/dlgrecuperercolonne.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace qv;
using qvtest::QuandModale;

namespace {

// One way of closing a window of type W.
template <class W>
struct Fermeture
{
    const char* Nom;
    std::function<void(W&)> Fermer;
};

// Every way out of a window whose buttons Ok and Annuler close it, the
// title bar's close last.
template <class W>
std::vector<Fermeture<W>> OkAnnulerCroix(QPushButton* W::*Ok, QPushButton* W::*Annuler)
{
    return {{"OK", [Ok](W& w) { (w.*Ok)->click(); }},
            {"Annuler", [Annuler](W& w) { (w.*Annuler)->click(); }},
            {"croix", [](W& w) { w.close(); }}};
}

class FenetresImpressionTest : public qvtest::PrincipaleDemoTest
{
protected:
    void SetUp() override
    {
        PrincipaleDemoTest::SetUp();
        CheminParametres = dossier.chemin();
        CreerTableauxPartages();
        InstallerDocumentsBulletins();
        fenetres_ = InstallerFenetresImpression(std::make_unique<TFenetresImpressionQt>());
        // Every print of the test goes to one PDF file, never asked for.
        ChoisirImprimante(kImprimantePdf);
        FichierPdfImpose = dossier.fichier("impression.pdf");
    }
    void TearDown() override
    {
        InstallerFenetresImpression(std::move(fenetres_));
        ChoisirImprimante(QString());
        PrincipaleDemoTest::TearDown();
        LibererTableauxPartages();
    }

    // Opens the print dialog from the main window, runs Action in it, and
    // closes it with its "Fermer": false when it never came back.
    bool DansLeDialogue(int Onglet, const std::function<void(TfmImprimer&)>& Action)
    {
        bool revenu = false;
        QuandModale<TfmImprimer>([&](TfmImprimer& d) {
            d.ChoisirOnglet(Onglet);
            Action(d);
            revenu = d.isVisible();
            d.btnFermer->click();
        });
        principale->mnImprimer1Click();
        return revenu;
    }

    // The list tab with the first class chosen, so that its preview and
    // print are enabled.
    static void ChoisirPremiereClasse(TfmImprimer& d)
    {
        d.rbClasse->click();
        d.lbClasses->setCurrentRow(0);
        emit d.lbClasses->itemClicked(d.lbClasses->item(0));
        ASSERT_TRUE(d.btnApercu->isEnabled());
    }

    qvtest::Garder<QString> parametres_{CheminParametres};
    qvtest::Garder<QString> impose_{FichierPdfImpose};
    qvtest::Garder<TTravailImpression*> imprimante_{Imprimante};
    std::unique_ptr<IFenetresImpression> fenetres_;
};

constexpr int kListes = static_cast<int>(OngletImpression::Listes);
constexpr int kGraphiques = static_cast<int>(OngletImpression::Graphiques);

// "Format..." of the list tab: each way out leaves the dialog open and
// the next "Format..." makes a new window; OK alone stores the choice.
TEST_F(FenetresImpressionTest, LeFormatDesListesSeFermeDeToutesLesFacons)
{
    for (const auto& f : OkAnnulerCroix(&TfmFormatEleves::btnOK, &TfmFormatEleves::btnAnnuler)) {
        SCOPED_TRACE(f.Nom);
        Options.ColonnesListe[4] = false;
        bool vu = false;
        EXPECT_TRUE(DansLeDialogue(kListes, [&](TfmImprimer& d) {
            for (int fois = 0; fois < 2; ++fois) {
                QuandModale<TfmFormatEleves>([&](TfmFormatEleves& format) {
                    vu = true;
                    EXPECT_EQ(format.parentWidget(), &d);
                    if (qEnvironmentVariableIsSet("QV_CAPTURES"))
                        format.grab().save(qEnvironmentVariable("QV_CAPTURES") + QStringLiteral("/formateleves.png"));
                    format.Cases[4]->setChecked(true);
                    f.Fermer(format);
                });
                d.btnFormat->click();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                EXPECT_TRUE(fmFormatEleves.isNull());
            }
        }));
        EXPECT_TRUE(vu);
        EXPECT_EQ(Options.ColonnesListe[4], std::string(f.Nom) == "OK");
    }
}

// The preview of a class list: "&Formats..." opens the same dialog over
// the preview, each way; then the preview closes with "Fermer", its title
// bar's close, and "Imprimer" that prints the list and closes it.
TEST_F(FenetresImpressionTest, LApercuEtSesFormatsSeFermentDeToutesLesFacons)
{
    const std::vector<Fermeture<TfmApercu>> fermetures = {
        {"Fermer", [](TfmApercu& a) { a.spbFermer->click(); }},
        {"croix", [](TfmApercu& a) { a.close(); }},
        {"Imprimer", [](TfmApercu& a) { a.spbImprimer->click(); }},
    };
    for (const auto& fa : fermetures) {
        SCOPED_TRACE(fa.Nom);
        QFile::remove(FichierPdfImpose);
        EXPECT_TRUE(DansLeDialogue(kListes, [&](TfmImprimer& d) {
            ChoisirPremiereClasse(d);
            QuandModale<TfmApercu>([&](TfmApercu& apercu) {
                ASSERT_TRUE(apercu.spbMisePage->isEnabled());
                for (const auto& f : OkAnnulerCroix(&TfmFormatEleves::btnOK, &TfmFormatEleves::btnAnnuler)) {
                    SCOPED_TRACE(f.Nom);
                    bool vu = false;
                    QuandModale<TfmFormatEleves>([&](TfmFormatEleves& format) {
                        vu = true;
                        EXPECT_EQ(format.parentWidget(), &apercu);
                        f.Fermer(format);
                    });
                    apercu.spbMisePage->click();
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    EXPECT_TRUE(vu);
                    EXPECT_TRUE(apercu.isVisible());
                }
                fa.Fermer(apercu);
            });
            d.btnApercu->click();
            EXPECT_FALSE(fmApercu->isVisible());
        }));
        EXPECT_EQ(QFileInfo::exists(FichierPdfImpose), std::string(fa.Nom) == "Imprimer");
    }
}

// A preview made anew by a print entry, not the one of the start, has
// its "&Formats..." too.
TEST_F(FenetresImpressionTest, UnApercuRefaitALesFormats)
{
    delete fmApercu.data();
    bool vu = false;
    EXPECT_TRUE(DansLeDialogue(kListes, [&](TfmImprimer& d) {
        ChoisirPremiereClasse(d);
        QuandModale<TfmApercu>([&](TfmApercu& apercu) {
            QuandModale<TfmFormatEleves>([&](TfmFormatEleves& format) {
                vu = true;
                format.btnAnnuler->click();
            });
            apercu.spbMisePage->click();
            apercu.spbFermer->click();
        });
        d.btnApercu->click();
    }));
    EXPECT_TRUE(vu);
}

// "Options..." of the chart tab, and the preferences its "Couleurs..."
// shows over it; "Configurer..." and its printer set-up window.
TEST_F(FenetresImpressionTest, LesOptionsDesGraphiquesEtLaConfigurationSeFermentDeToutesLesFacons)
{
    for (const auto& f : OkAnnulerCroix(&TfmoptionsGraph::btnOK, &TfmoptionsGraph::btnAnnuler)) {
        for (const auto& fp : OkAnnulerCroix(&TfmPreferences::bOK, &TfmPreferences::bAnnuler)) {
            SCOPED_TRACE(std::string(f.Nom) + " / " + fp.Nom);
            bool options = false, preferences = false;
            EXPECT_TRUE(DansLeDialogue(kGraphiques, [&](TfmImprimer& d) {
                QuandModale<TfmoptionsGraph>([&](TfmoptionsGraph& o) {
                    options = true;
                    QuandModale<TfmPreferences>([&](TfmPreferences& p) {
                        preferences = true;
                        fp.Fermer(p);
                        qvtest::PlusTard([&o, &f] { f.Fermer(o); });
                    });
                    o.btnCouleurs->click();
                });
                d.btnOptions->click();
            }));
            EXPECT_TRUE(options);
            EXPECT_TRUE(preferences);
        }
    }
    for (const auto& f : OkAnnulerCroix(&TDlgConfigurationImpression::btnOK, &TDlgConfigurationImpression::btnAnnuler)) {
        SCOPED_TRACE(f.Nom);
        bool vu = false;
        EXPECT_TRUE(DansLeDialogue(kListes, [&](TfmImprimer& d) {
            QuandModale<TDlgConfigurationImpression>([&](TDlgConfigurationImpression& c) {
                vu = true;
                // "Papier..." is the system printer's: "Fichier PDF" has none.
                EXPECT_EQ(c.cbImprimantes->currentText(), kImprimantePdf);
                EXPECT_FALSE(c.btnMiseEnPage->isEnabled());
                f.Fermer(c);
            });
            d.btnConfigurer->click();
        }));
        EXPECT_TRUE(vu);
        EXPECT_EQ(ImprimanteChoisie(), kImprimantePdf);
    }
}

// The dialog itself: its "Fermer", its title bar's close, and its help
// button, which says the help file is missing and leaves it open.
TEST_F(FenetresImpressionTest, LeDialogueSeFermeEtSonAideLeLaisseOuvert)
{
    for (const bool croix : {false, true}) {
        bool vu = false;
        QuandModale<TfmImprimer>([&](TfmImprimer& d) {
            vu = true;
            messages->Vider();
            d.wbxAide->click();
            EXPECT_TRUE(d.isVisible());
            ASSERT_EQ(messages->Textes().size(), 1);
            EXPECT_TRUE(messages->Textes().front().startsWith(QStringLiteral("Le fichier d'aide ")))
                << messages->Textes().front().toStdString();
            croix ? (void)d.close() : d.btnFermer->click();
        });
        principale->mnImprimer1Click();
        EXPECT_TRUE(vu);
        ASSERT_TRUE(fmImprimer);
        EXPECT_FALSE(fmImprimer->isVisible());
    }
}

int PagesPdf(const QString& Pdf);

// A report card on two sheets asks which to print: each way out of that
// question leaves the dialog open; only OK prints, both pages.
TEST_F(FenetresImpressionTest, LaQuestionDesDeuxPagesSeFermeDeToutesLesFacons)
{
    {
        // 3A's report cards on two sheets.
        TGrilleTableau t;
        ASSERT_TRUE(t.Ouvrir(QStringLiteral("Conseils de classe"), QStringLiteral("3A"), true, CheminBase, true));
        t.OptionsImpression[19] = false;
        ASSERT_TRUE(t.Enregistrer());
    }
    for (const auto& f :
         OkAnnulerCroix(&TDlgSelectionPagesImprimees::btnOK, &TDlgSelectionPagesImprimees::btnAnnuler)) {
        SCOPED_TRACE(f.Nom);
        QFile::remove(FichierPdfImpose);
        bool vu = false;
        EXPECT_TRUE(DansLeDialogue(static_cast<int>(OngletImpression::Bulletins), [&](TfmImprimer& d) {
            d.rb1Classe->click();
            const int classe = d.ComboBoxBulletinUneClasse->findText(QStringLiteral("3A"));
            ASSERT_GE(classe, 0);
            d.ComboBoxBulletinUneClasse->setCurrentIndex(classe);
            d.rb1Eleve->click();
            QuandModale<TDlgSelectionPagesImprimees>([&](TDlgSelectionPagesImprimees& q) {
                vu = true;
                f.Fermer(q);
            });
            d.btnImprimer->click();
        }));
        EXPECT_TRUE(vu);
        EXPECT_EQ(PagesPdf(FichierPdfImpose), std::string(f.Nom) == "OK" ? 2 : 0);
    }
}

// What a poppler tool writes of a PDF file.
QString SortiePdf(const QString& Outil, const QStringList& Arguments)
{
    QProcess p;
    p.start(Outil, Arguments);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A field of what pdfinfo says of Pdf ("Pages", "Title").
QString ChampPdf(const QString& Pdf, const QString& Champ)
{
    for (const QString& ligne : SortiePdf(QStringLiteral("pdfinfo"), {Pdf}).split(QLatin1Char('\n')))
        if (ligne.startsWith(Champ + QLatin1Char(':')))
            return ligne.mid(Champ.size() + 1).trimmed();
    return QString();
}

QString TextePdf(const QString& Pdf)
{
    return SortiePdf(QStringLiteral("pdftotext"), {Pdf, QStringLiteral("-")});
}

int PagesPdf(const QString& Pdf)
{
    return ChampPdf(Pdf, QStringLiteral("Pages")).toInt();
}

// "Un élève" on the chart tab, then "Options..." (portrait, legend and
// earlier periods ticked) closed with OK or Annuler, then "Imprimer": each
// per-student kind prints the one student chosen, not the class.
TEST_F(FenetresImpressionTest, LeChoixDUnEleveSurvitAuxOptionsDesGraphiques)
{
    for (int type = 1; type <= 5; ++type)
        for (const bool ok : {true, false}) {
            SCOPED_TRACE(testing::Message() << "genre " << type << (ok ? " OK" : " Annuler"));
            QFile::remove(FichierPdfImpose);
            QString eleve;
            EXPECT_TRUE(DansLeDialogue(kGraphiques, [&](TfmImprimer& d) {
                d.BoutonsGraphiques[static_cast<std::size_t>(type - 1)]->click();
                d.rbgraphcla->click();
                d.rbgraphEl->click();
                ASSERT_GT(d.cbgraphEl->count(), 3);
                d.cbgraphEl->setCurrentIndex(3);
                eleve = d.cbgraphEl->currentText();
                QuandModale<TfmoptionsGraph>([ok](TfmoptionsGraph& o) {
                    o.rbPortraitG->click();
                    o.cbLegende->setChecked(true);
                    o.cbPerprec->setChecked(true);
                    (ok ? o.btnOK : o.btnAnnuler)->click();
                });
                d.btnOptions->click();
                EXPECT_TRUE(d.rbgraphEl->isChecked());
                EXPECT_EQ(d.cbgraphEl->currentText(), eleve);
                // One page to a PDF file: no page is asked for.
                d.btnImprimer->click();
            }));
            EXPECT_EQ(PagesPdf(FichierPdfImpose), 1);
            // The student's own chart, his name in its title.
            EXPECT_TRUE(TextePdf(FichierPdfImpose).contains(eleve.simplified())) << eleve.toStdString();
        }
}

// Each radio button of W, clicked and clicked again, stays ticked: none
// unticks itself because a radio of a frame inside its own is ticked.
void VerifierRadios(QWidget& W)
{
    int vus = 0;
    for (QRadioButton* r : W.findChildren<QRadioButton*>()) {
        if (!r->isEnabled())
            continue;
        ++vus;
        for (int fois = 0; fois < 2; ++fois) {
            r->click();
            EXPECT_TRUE(r->isChecked()) << W.metaObject()->className() << " " << r->objectName().toStdString()
                                        << " " << r->text().toStdString();
        }
    }
    EXPECT_GT(vus, 0) << W.metaObject()->className();
}

TEST_F(FenetresImpressionTest, UnChoixCliqueDeNouveauResteChoisi)
{
    EXPECT_TRUE(DansLeDialogue(0, [](TfmImprimer& d) { VerifierRadios(d); }));
    TfmoptionsGraph options(principale.get());
    VerifierRadios(options);
    TfmPreferences preferences(principale.get());
    VerifierRadios(preferences);
    TDlgSelectionPagesImprimees pages(nullptr);
    VerifierRadios(pages);
    TDlgPlagePages plage(nullptr, 1, 3);
    VerifierRadios(plage);
    // The same frames inside frames in the column recovery.
    TdlgRecupererColonne recuperation(principale.get());
    VerifierRadios(recuperation);
}

// The PDF file a print proposed, the file written and the title in it.
struct Impression
{
    QString Propose;
    QString Chemin;
    QString Titre;
};

// Answers the next "Fichier PDF" question with the file it proposes.
void AccepterFichier(Impression& I)
{
    QuandModale<QFileDialog>([&I](QFileDialog& d) {
        I.Propose = QFileInfo(d.selectedFiles().value(0)).fileName();
        QObject::connect(&d, &QFileDialog::fileSelected, [&I](const QString& Fichier) { I.Chemin = Fichier; });
        QMetaObject::invokeMethod(&d, "accept");
    });
}

// What was printed: its title read, the file removed for the next print.
void Lire(Impression& I)
{
    I.Titre = ChampPdf(I.Chemin, QStringLiteral("Title"));
    QFile::remove(I.Chemin);
}

// The same document printed from the dialog and from its preview's
// "Imprimer": one title for the job, with the dispatcher's or the grid
// printer's prefix, and one proposed file name, made from it.
TEST_F(FenetresImpressionTest, LeDialogueEtLApercuDonnentLeMemeTitre)
{
    // The files are proposed in a home of the test's own.
    struct Maison
    {
        explicit Maison(const QString& Dossier) { qputenv("HOME", QDir(Dossier).absolutePath().toLocal8Bit()); }
        ~Maison() { qputenv("HOME", avant); }
        QByteArray avant = qgetenv("HOME");
    } maison(dossier.chemin());
    FichierPdfImpose.clear();
    struct Cas
    {
        const char* Nom;
        int Onglet;
        std::function<void(TfmImprimer&)> Choisir;
        QString Prefixe;
        bool Apercu = true;
    };
    const Cas cas[] = {
        {"bulletins", static_cast<int>(OngletImpression::Bulletins),
         [](TfmImprimer& d) {
             d.rb1Classe->click();
             d.rb1Eleve->click();
         },
         QStringLiteral("QV -")},
        {"relevés", static_cast<int>(OngletImpression::Releves),
         [](TfmImprimer& d) {
             d.rb1ClasseReleves->click();
             d.rb1EleveReleve->click();
         },
         QStringLiteral("QV -")},
        {"liste", kListes, [](TfmImprimer& d) { ChoisirPremiereClasse(d); }, QStringLiteral("Quarvelo - ")},
        {"bilan", static_cast<int>(OngletImpression::Bulletins),
         [](TfmImprimer& d) {
             d.rb1Classe->click();
             d.rbBilanCC->click();
         },
         QStringLiteral("Quarvelo - ")},
        // Printed on paper only.
        {"colonnes", static_cast<int>(OngletImpression::Tableaux),
         [](TfmImprimer& d) { d.rbCertainesColonnes->click(); }, QStringLiteral("QV -"), false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        Impression parDialogue, parApercu;
        EXPECT_TRUE(DansLeDialogue(c.Onglet, [&](TfmImprimer& d) {
            c.Choisir(d);
            AccepterFichier(parDialogue);
            d.btnImprimer->click();
            Lire(parDialogue);
            if (!c.Apercu)
                return;
            AccepterFichier(parApercu);
            QuandModale<TfmApercu>([](TfmApercu& a) { a.spbImprimer->click(); });
            d.btnApercu->click();
            Lire(parApercu);
        }));
        EXPECT_FALSE(parDialogue.Propose.isEmpty());
        if (c.Apercu) {
            EXPECT_EQ(parApercu.Propose.toStdString(), parDialogue.Propose.toStdString());
            EXPECT_EQ(parApercu.Titre.toStdString(), parDialogue.Titre.toStdString());
        }
        EXPECT_EQ(parDialogue.Titre.toStdString(),
                  (c.Prefixe + QFileInfo(parDialogue.Propose).completeBaseName()).toStdString());
        EXPECT_TRUE(parDialogue.Chemin.startsWith(QDir(dossier.chemin()).absolutePath()));
    }
}

} // namespace
