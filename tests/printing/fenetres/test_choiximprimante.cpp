// Where every print goes: a printer of a CUPS server or "Fichier PDF",
// chosen in "Configuration de l'impression" and kept. A private cupsd with
// a cups-pdf queue, in a folder of the test's own and on its own socket,
// shows both roads; the printing itself runs in a child process that
// reaches that server only (CUPS_SERVER), so the rest of the run keeps the
// machine's.
#include "commun/attentes.h"
#include "commun/dossiertest.h"
#include "commun/fenetres/modale.h"
#include "commun/gardes.h"

#include "printing/canevas.h"
#include "printing/fenetres/choiximprimante.h"
#include "printing/fenetres/dlgconfigurationimpression.h"
#include "printing/fenetres/dlgplagepages.h"
#include "printing/fenetres/fenetresimpressionqt.h"
#include "printing/fenetres/travailimprimante.h"
#include "printing/pageimpression.h"
#include "shell/fenetres/plagepagesqt.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QThread>

#include <memory>

#include <gtest/gtest.h>

using namespace qv;

namespace {

constexpr char kFile[] = "QuarveloEssai";

QString TexteDuPdf(const QString& Pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { Pdf, QStringLiteral("-") });
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A cupsd of the test's own: its configuration, spool and socket in a
// temporary folder; stopped (its process only) when the test ends.
class ServeurCups
{
public:
    ~ServeurCups()
    {
        if (cupsd_.state() != QProcess::NotRunning) {
            cupsd_.terminate();
            if (!cupsd_.waitForFinished(3000)) {
                cupsd_.kill();
                cupsd_.waitForFinished(3000);
            }
        }
    }
    QString Socket() const { return dossier_.fichier(QStringLiteral("cups.sock")); }
    QProcessEnvironment Environnement() const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("CUPS_SERVER"), Socket());
        return e;
    }
    // False when cupsd or its tools are missing or the server does not
    // answer within a few seconds.
    bool Demarrer()
    {
        const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), { QStringLiteral("/usr/sbin") });
        const QString lpadmin =
            QStandardPaths::findExecutable(QStringLiteral("lpadmin"), { QStringLiteral("/usr/sbin") });
        const QString ppd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
        if (cupsd.isEmpty() || lpadmin.isEmpty() || !QFile::exists(ppd))
            return false;
        const QString d = dossier_.chemin();
        for (const char* s : { "etc/ppd", "spool/tmp", "cache", "state", "log" })
            QDir().mkpath(d + QLatin1String(s));
        dossier_.ecrire(QStringLiteral("cupsd.conf"),
                        QStringLiteral("Listen %1\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                                       "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                       "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n"
                                       "  </Limit>\n</Policy>\n")
                            .arg(Socket())
                            .toUtf8());
        dossier_.ecrire(QStringLiteral("cups-files.conf"),
                        QStringLiteral("ServerRoot %1etc\nRequestRoot %1spool\nTempDir %1spool/tmp\n"
                                       "CacheDir %1cache\nStateDir %1state\nErrorLog %1log/error_log\n"
                                       "AccessLog %1log/access_log\nPageLog %1log/page_log\n"
                                       "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\n")
                            .arg(d)
                            .toUtf8());
        cupsd_.start(cupsd, { QStringLiteral("-f"), QStringLiteral("-c"), d + QStringLiteral("cupsd.conf"),
                              QStringLiteral("-s"), d + QStringLiteral("cups-files.conf") });
        if (!cupsd_.waitForStarted(3000))
            return false;
        // The queue is added as soon as the server answers on its socket.
        QDeadlineTimer limite(5000);
        while (!limite.hasExpired()) {
            if (cupsd_.state() == QProcess::NotRunning)
                return false;
            if (QFileInfo::exists(Socket())
                && Outil(lpadmin, { QStringLiteral("-p"), QString::fromLatin1(kFile), QStringLiteral("-E"),
                                    QStringLiteral("-v"), QStringLiteral("cups-pdf:/"), QStringLiteral("-P"), ppd }))
                return Outil(lpadmin, { QStringLiteral("-d"), QString::fromLatin1(kFile) });
            QThread::msleep(50);
        }
        return false;
    }
    bool Outil(const QString& Programme, const QStringList& Arguments, QString* Sortie = nullptr) const
    {
        QProcess p;
        p.setProcessEnvironment(Environnement());
        p.start(Programme, Arguments);
        if (!p.waitForFinished(10000))
            return false;
        if (Sortie)
            *Sortie = QString::fromUtf8(p.readAllStandardOutput());
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

private:
    qvtest::DossierTest dossier_;
    QProcess cupsd_;
};

// Answers the next file dialog with its proposed file, once it shows; what
// it proposed is kept.
void AccepterDialogueFichier(QString& Propose)
{
    qvtest::QuandModale<QFileDialog>([&Propose](QFileDialog& d) {
        Propose = d.selectedFiles().value(0);
        QMetaObject::invokeMethod(&d, "accept");
    });
}

// One page with a line of text on the job Imprimante.
bool ImprimerUnePage(TTravailImpression& Travail, const QString& Texte)
{
    if (!Travail.Commencer())
        return false;
    Travail.Canevas()->EcrireTexte(200, 200, Texte);
    return Travail.Terminer();
}

// In the child, with the private server: the printers offered, a job on
// its queue through the dispatcher's road, then "Fichier PDF" chosen in the
// set-up and a report card run asking its file in the documents folder.
TEST(ChoixImprimanteCupsEnfant, LaFilePuisLeFichierPdf)
{
    if (!qEnvironmentVariableIsSet("QV_ESSAI_CUPS"))
        GTEST_SKIP() << "run by ChoixImprimanteCups.UneImprimanteEtLeFichierPdf";
    qvtest::Garder<TTravailImpression*> imprimante(Imprimante);
    Imprimante = nullptr;
    EXPECT_EQ(ListeImprimantes(), (QStringList{ QString::fromLatin1(kFile), kImprimantePdf }));
    EXPECT_EQ(ImprimanteChoisie(), QString::fromLatin1(kFile));

    TFenetresImpressionQt fenetres;
    ASSERT_TRUE(fenetres.PreparerImprimante(QStringLiteral("Liste 6A")));
    auto* cups = dynamic_cast<TTravailImprimante*>(Imprimante);
    ASSERT_NE(cups, nullptr);
    EXPECT_EQ(cups->Imprimante().printerName(), QString::fromLatin1(kFile));
    EXPECT_TRUE(ImprimerUnePage(*Imprimante, QStringLiteral("Sur la file")));
    fenetres.LibererImprimante();
    EXPECT_EQ(Imprimante, nullptr);

    // A grid's page-range question on that queue names it and offers no
    // other printer: it is not the system's print dialog.
    ASSERT_TRUE(fenetres.PreparerImprimante(QStringLiteral("Liste 6A")));
    bool demande = false;
    qvtest::PlusTard([&] {
        QWidget* modale = QApplication::activeModalWidget();
        EXPECT_EQ(qobject_cast<QPrintDialog*>(modale), nullptr);
        auto* d = qobject_cast<TDlgPlagePages*>(modale);
        ASSERT_NE(d, nullptr);
        demande = true;
        EXPECT_EQ(d->lbImprimante->text(), QStringLiteral("Imprimante : ") + QString::fromLatin1(kFile));
        d->edDe->setValue(2);
        d->btnOK->click();
    });
    int de = 0, a = 0;
    EXPECT_TRUE(PlagePagesImpressionQt().Demander(1, 3, de, a));
    EXPECT_TRUE(demande);
    EXPECT_EQ(de, 2);
    EXPECT_EQ(a, 3);
    fenetres.LibererImprimante();

    // The queue's paper: the page set-up window, closed each way.
    for (const int fermeture : {0, 1, 2}) {
        TDlgConfigurationImpression configuration(nullptr);
        configuration.show();
        ASSERT_TRUE(configuration.btnMiseEnPage->isEnabled());
        bool vu = false;
        qvtest::PlusTard([&] {
            auto* d = qobject_cast<QPageSetupDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            vu = true;
            auto* boutons = d->findChild<QDialogButtonBox*>();
            if (fermeture == 2 || !boutons)
                return (void)d->close();
            boutons->button(fermeture == 0 ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        configuration.btnMiseEnPage->click();
        EXPECT_TRUE(vu);
        EXPECT_TRUE(configuration.isVisible());
        configuration.btnAnnuler->click();
    }
    // The paper of a printer seen, then "Annuler": the choice before stays.
    ChoisirImprimante(kImprimantePdf);
    {
        TDlgConfigurationImpression configuration(nullptr);
        configuration.show();
        configuration.cbImprimantes->setCurrentIndex(configuration.cbImprimantes->findText(QString::fromLatin1(kFile)));
        qvtest::PlusTard([] {
            if (auto* d = qobject_cast<QPageSetupDialog*>(QApplication::activeModalWidget()))
                d->accept();
        });
        configuration.btnMiseEnPage->click();
        configuration.btnAnnuler->click();
    }
    EXPECT_EQ(ImprimanteChoisie(), kImprimantePdf);
    ChoisirImprimante(QString());

    // The user's choice in the printer set-up holds for the next prints.
    {
        TDlgConfigurationImpression configuration(nullptr);
        const int pdf = configuration.cbImprimantes->findText(kImprimantePdf);
        ASSERT_GE(pdf, 0);
        configuration.cbImprimantes->setCurrentIndex(pdf);
        EXPECT_FALSE(configuration.btnMiseEnPage->isEnabled());
        if (qEnvironmentVariableIsSet("QV_CAPTURES")) {
            configuration.show();
            configuration.grab().save(qEnvironmentVariable("QV_CAPTURES") + QStringLiteral("/configuration.png"));
        }
        configuration.btnOK->click();
    }
    EXPECT_EQ(ImprimanteChoisie(), kImprimantePdf);
    QString propose;
    AccepterDialogueFichier(propose);
    ASSERT_TRUE(fenetres.PreparerImprimante(QStringLiteral("Bulletins 3A - Trimestre 1")));
    EXPECT_EQ(propose, QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                           .filePath(QStringLiteral("Bulletins 3A - Trimestre 1.pdf")));
    EXPECT_TRUE(ImprimerUnePage(*Imprimante, QStringLiteral("Dans le fichier")));
    fenetres.LibererImprimante();
    EXPECT_TRUE(TexteDuPdf(propose).contains(QStringLiteral("Dans le fichier")));
}

TEST(ChoixImprimanteCups, UneImprimanteEtLeFichierPdf)
{
    ServeurCups serveur;
    if (!serveur.Demarrer())
        GTEST_SKIP() << "cupsd cannot start here";
    qvtest::DossierTest maison;
    QDir().mkpath(maison.fichier(QStringLiteral("Documents")));
    QProcessEnvironment e = serveur.Environnement();
    e.insert(QStringLiteral("QV_ESSAI_CUPS"), QStringLiteral("1"));
    e.insert(QStringLiteral("HOME"), maison.chemin());
    e.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
    e.insert(QStringLiteral("XDG_CONFIG_HOME"), maison.fichier(QStringLiteral(".config")));
    QProcess enfant;
    enfant.setProcessEnvironment(e);
    enfant.setProcessChannelMode(QProcess::MergedChannels);
    enfant.start(QCoreApplication::applicationFilePath(),
                 { QStringLiteral("--gtest_filter=ChoixImprimanteCupsEnfant.*") });
    ASSERT_TRUE(enfant.waitForFinished(60000));
    const QString sortie = QString::fromUtf8(enfant.readAll());
    EXPECT_EQ(enfant.exitCode(), 0) << sortie.toStdString();
    EXPECT_TRUE(sortie.contains(QStringLiteral("[  PASSED  ] 1 test"))) << sortie.toStdString();

    // The job reached the queue.
    QString travaux;
    ASSERT_TRUE(serveur.Outil(QStringLiteral("lpstat"), { QStringLiteral("-W"), QStringLiteral("all"),
                                                          QStringLiteral("-o"), QString::fromLatin1(kFile) },
                              &travaux));
    EXPECT_TRUE(travaux.contains(QString::fromLatin1(kFile) + QStringLiteral("-1"))) << travaux.toStdString();
    EXPECT_TRUE(QFile::exists(maison.fichier(QStringLiteral("Documents/Bulletins 3A - Trimestre 1.pdf"))));
}

TEST(ChoixImprimante, LeFichierProposeSuitLeTitre)
{
    // In a home of the test's own: its documents folder first missing, then made.
    qvtest::DossierTest maison;
    const QByteArray home = qgetenv("HOME"), xdg = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QDir(maison.chemin()).absolutePath().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", QDir(maison.chemin()).absoluteFilePath(QStringLiteral(".config")).toLocal8Bit());
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    for (const bool existe : {false, true}) {
        if (existe) {
            ASSERT_TRUE(QDir().mkpath(documents));
        }
        const QString dossier = existe ? documents : QDir::homePath();
        for (const auto& [titre, nom] : std::vector<std::pair<QString, QString>>{
                 { QStringLiteral("Bulletins 3A - Trimestre 1"), QStringLiteral("Bulletins 3A - Trimestre 1.pdf") },
                 { QStringLiteral("Profs/Histoire : 4B"), QStringLiteral("Profs-Histoire - 4B.pdf") },
                 { QStringLiteral("  "), QStringLiteral("Quarvelo.pdf") } })
            EXPECT_EQ(FichierPdfPropose(titre), QDir(dossier).filePath(nom)) << titre.toStdString() << " " << existe;
    }
    qputenv("HOME", home);
    if (xdg.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", xdg);
}

// "Fichier PDF" asks for each job, each box starting in the folder chosen
// last, so one choice serves every class of a school printed in turn; that
// folder gone, the box starts in the documents folder again.
TEST(ChoixImprimante, ChaqueFichierPdfEstProposeDansLeDossierChoisiEnDernier)
{
    qvtest::DossierTest maison;
    const QByteArray home = qgetenv("HOME"), xdg = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QDir(maison.chemin()).absolutePath().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", QDir(maison.chemin()).absoluteFilePath(QStringLiteral(".config")).toLocal8Bit());
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(QDir().mkpath(documents));
    qvtest::Garder<QString> impose(FichierPdfImpose);
    FichierPdfImpose.clear();
    const QString avant = ImprimanteChoisie();
    ChoisirImprimante(kImprimantePdf);
    auto ecole = std::make_unique<qvtest::DossierTest>();
    const QString dossierEcole = QDir(ecole->chemin()).absolutePath();
    // Each class's box: what it proposed, and the file given in its stead
    // (empty: the one proposed).
    const auto demander = [](const QString& Titre, const QString& Reponse) {
        QString propose;
        qvtest::QuandModale<QFileDialog>([&propose, Reponse](QFileDialog& d) {
            propose = d.selectedFiles().value(0);
            if (qEnvironmentVariableIsSet("QV_CAPTURE"))
                d.grab().save(qEnvironmentVariable("QV_CAPTURE") + QStringLiteral("_fichierpdf_")
                              + QFileInfo(propose).completeBaseName() + QStringLiteral(".png"));
            if (!Reponse.isEmpty())
                d.selectFile(Reponse);
            QMetaObject::invokeMethod(&d, "accept");
        });
        const auto travail = CreerTravailChoisi(Titre, nullptr);
        return std::pair{propose, travail ? travail->Destination() : QString()};
    };
    const auto [propose3A, fichier3A] =
        demander(QStringLiteral("Bulletins 3A - Trimestre 1"), QDir(dossierEcole).filePath(QStringLiteral("3A.pdf")));
    EXPECT_EQ(propose3A, QDir(documents).filePath(QStringLiteral("Bulletins 3A - Trimestre 1.pdf")));
    EXPECT_EQ(fichier3A, QDir(dossierEcole).filePath(QStringLiteral("3A.pdf")));
    for (const QString& classe : {QStringLiteral("4A"), QStringLiteral("5A")}) {
        const QString titre = QStringLiteral("Bulletins ") + classe + QStringLiteral(" - Trimestre 1");
        const auto [propose, fichier] = demander(titre, QString());
        EXPECT_EQ(propose, QDir(dossierEcole).filePath(titre + QStringLiteral(".pdf"))) << classe.toStdString();
        EXPECT_EQ(fichier, propose) << classe.toStdString();
    }
    ecole.reset();
    EXPECT_EQ(FichierPdfPropose(QStringLiteral("6A")), QDir(documents).filePath(QStringLiteral("6A.pdf")));
    ChoisirImprimante(avant);
    qputenv("HOME", home);
    if (xdg.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", xdg);
}

} // namespace

namespace {

// The program's own "Fichier PDF" job, and the page the preview lays out
// for it: an A4 sheet whose printable area starts 4.23 mm in, as on a
// usual printer, so nothing is drawn where a printer cannot print.
TEST(ChoixImprimante, LeFichierPdfALesMargesDUneImprimanteUsuelle)
{
    qvtest::DossierTest dossier;
    qvtest::Garder<QString> impose(FichierPdfImpose);
    FichierPdfImpose = dossier.fichier("marges.pdf");
    ChoisirImprimante(kImprimantePdf);
    const std::unique_ptr<TTravailImpression> travail = CreerTravailChoisi(QStringLiteral("Marges"), nullptr);
    ChoisirImprimante(QString());
    ASSERT_NE(travail, nullptr);
    ChoisirImprimante(kImprimantePdf);
    const TGeometrieImprimante modele = ModeleImprimanteChoisie().Geometrie();
    ChoisirImprimante(QString());
    for (const TGeometrieImprimante& g : {travail->Geometrie(), modele}) {
        const double mm = 25.4 / g.ResolutionX;
        EXPECT_NEAR(g.DecalageGauche * mm, 4.23, 0.1);
        EXPECT_NEAR(g.DecalageHaut * 25.4 / g.ResolutionY, 4.23, 0.1);
        EXPECT_NEAR(g.LargeurPhysique * mm, 210, 0.5);
        EXPECT_NEAR((g.LargeurPhysique - g.LargeurPixels - g.DecalageGauche) * mm, 4.23, 0.1);
    }
}

} // namespace
