#include "printing/fenetres/choiximprimante.h"

#include "printing/fenetres/travailimprimante.h"
#include "printing/pageimpression.h"
#include "printing/travailpdf.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace qv {

QString FichierPdfImpose;

namespace {

QString& NomChoisi()
{
    static QString nom;
    return nom;
}

// The folder of the PDF file the user chose last in the run.
QString& DossierPdfChoisi()
{
    static QString dossier;
    return dossier;
}

QPrinter& Reglages()
{
    static QPrinter imprimante(QPrinter::HighResolution);
    return imprimante;
}

// A page laid out like the set-up's printer, never printed.
class TModeleImprimante : public TTravailImpression
{
public:
    explicit TModeleImprimante(QPrinter& Reglages) : TTravailImpression(Reglages) {}
};

// The PDF printer's page, as the preview lays it out.
TTravailPdf& ModelePdf()
{
    static TTravailPdf modele(QString(), 360, QPageSize::A4, kMargesImprimanteUsuelle);
    return modele;
}

} // namespace

QStringList ListeImprimantes()
{
    QStringList liste = QPrinterInfo::availablePrinterNames();
    liste << kImprimantePdf;
    return liste;
}

QString ImprimanteChoisie()
{
    const QStringList liste = ListeImprimantes();
    if (liste.contains(NomChoisi()))
        return NomChoisi();
    const QString defaut = QPrinterInfo::defaultPrinterName();
    if (!defaut.isEmpty() && liste.contains(defaut))
        return defaut;
    return liste.size() > 1 ? liste.first() : kImprimantePdf;
}

void ChoisirImprimante(const QString& Nom)
{
    NomChoisi() = Nom;
}

namespace {
// The set-up, naming the printer Nom the caller already found: the system
// is asked for its printers once per use.
QPrinter& ReglagesPour(const QString& Nom)
{
    QPrinter& reglages = Reglages();
    if (Nom != kImprimantePdf && reglages.printerName() != Nom)
        reglages.setPrinterName(Nom);
    return reglages;
}
} // namespace

QPrinter& ReglagesImprimante()
{
    return ReglagesPour(ImprimanteChoisie());
}

QPrinter& ReglagesImprimante(const QString& Nom)
{
    return ReglagesPour(Nom);
}

QString FichierPdfPropose(const QString& Titre)
{
    QString nom = Titre.trimmed();
    for (QChar& c : nom)
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c < QChar(32))
            c = QLatin1Char('-');
    if (nom.isEmpty())
        nom = QStringLiteral("Quarvelo");
    // The folder chosen last, so that the classes of a school printed one
    // after the other go where the first went; else the documents folder.
    // A documents folder the desktop names but never made would send the
    // file dialog to the program's current folder: the home folder then.
    QString dossier = DossierPdfChoisi();
    if (dossier.isEmpty() || !QDir(dossier).exists())
        dossier = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dossier.isEmpty() || !QDir(dossier).exists())
        dossier = QDir::homePath();
    return QDir(dossier).filePath(nom + QStringLiteral(".pdf"));
}

std::unique_ptr<TTravailImpression> CreerTravailChoisi(const QString& Titre, QWidget* Parent)
{
    const QString nom = ImprimanteChoisie();
    std::unique_ptr<TTravailImpression> travail;
    if (nom != kImprimantePdf) {
        travail = std::make_unique<TTravailImprimante>(ReglagesPour(nom));
    } else {
        QString fichier = FichierPdfImpose;
        if (fichier.isEmpty()) {
            fichier = QFileDialog::getSaveFileName(Parent ? Parent : QApplication::activeWindow(),
                                                   QStringLiteral("Imprimer dans un fichier PDF"),
                                                   FichierPdfPropose(Titre), QStringLiteral("PDF (*.pdf)"));
            if (!fichier.isEmpty())
                DossierPdfChoisi() = QFileInfo(fichier).absolutePath();
        }
        if (fichier.isEmpty())
            return nullptr;
        if (!fichier.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
            fichier += QStringLiteral(".pdf");
        travail = std::make_unique<TTravailPdf>(fichier, 360, QPageSize::A4, kMargesImprimanteUsuelle);
    }
    travail->SetTitre(Titre);
    return travail;
}

TTravailImpression& ModeleImprimanteChoisie()
{
    const QString nom = ImprimanteChoisie();
    if (nom == kImprimantePdf)
        return ModelePdf();
    // The set-up itself, so a paper changed in it shows at once.
    static TModeleImprimante modele(Reglages());
    ReglagesPour(nom);
    return modele;
}

bool ImprimerSurChoix(const QString& Titre, QWidget* Parent, const std::function<bool(TTravailImpression&)>& Action)
{
    if (Imprimante)
        return Action(*Imprimante);
    std::unique_ptr<TTravailImpression> travail = CreerTravailChoisi(Titre, Parent);
    if (!travail)
        return false;
    // Current for this print only, whatever way Action leaves.
    struct Courant
    {
        explicit Courant(TTravailImpression* T) { Imprimante = T; }
        ~Courant() { Imprimante = nullptr; }
    } courant(travail.get());
    return Action(*travail);
}

} // namespace qv
