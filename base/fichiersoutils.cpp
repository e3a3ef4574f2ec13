/*
 * Serves file, folder, XML and colour work through free functions that hold little state: a
 * per-thread cache of compiled masks, plus globals read for folders and default names. Size totals
 * go through CorrespondMasque, which takes its expression from that cache. Emptying the temporary
 * folder hands the work to SupprimerDossier, which calls itself for real subfolders. The two XML
 * parsing overloads share one template that measures nesting with a streaming reader before a tree
 * is built, and the clearing functions take a tree apart without recursion.
 */
#include "base/fichiersoutils.h"

#include "base/globales.h"
#include "base/listesbase.h"
#include "base/vcons.h"
#include "platform/boitemessage.h"
#include "platform/fichiertexte.h"
#include "platform/nomsfichiers.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QXmlStreamReader>

#include <cmath>
#include <limits>

namespace qv {

namespace {

// Characters other than the two wildcards are escaped, so the dot of "pl*.tx?" stays a plain dot:
// the pattern is "pl.*\.tx.", anchored to cover the whole name.
QRegularExpression CompilerMasque(const QString& masque)
{
    QString motif;
    for (const QChar c : masque) {
        if (c == QLatin1Char('*'))
            motif += QStringLiteral(".*");
        else if (c == QLatin1Char('?'))
            motif += QLatin1Char('.');
        else
            motif += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(motif),
                              QRegularExpression::CaseInsensitiveOption);
}

// The same few masks are matched against every file of a folder or an
// archive: each is compiled once. The cache is emptied when it grows, so
// masks typed by the user cannot fill it.
const QRegularExpression& ExpressionMasque(const QString& masque)
{
    // One table per thread needs no lock. The reference returned points into it and may die at the
    // next insertion or clear, so it must be used at once, not kept.
    thread_local QHash<QString, QRegularExpression> compiles;
    auto trouve = compiles.constFind(masque);
    if (trouve == compiles.constEnd()) {
        if (compiles.size() >= 64)
            compiles.clear();
        trouve = compiles.insert(masque, CompilerMasque(masque));
    }
    return *trouve;
}

// Splits a path at its last separator, either '/' or the '\' of a path
// typed or stored in Windows form.
qsizetype PositionNomFichier(const QString& chemin)
{
    // lastIndexOf gives -1 for an absent separator, so a bare name yields 0 and "a\b/c.txt" yields
    // 4. A path ending in a separator yields its length, hence an empty name.
    const qsizetype barre = std::max(chemin.lastIndexOf(QLatin1Char('/')), chemin.lastIndexOf(QLatin1Char('\\')));
    return barre + 1;
}

QString NomParDefaut(int genre)
{
    switch (genre) {
    case 1:
        return ProfesseurCourant ? ProfesseurCourant->Nom : QString();
    case 3:
        return TableauSelectionne ? TableauSelectionne->Nom : QString();
    case 4:
        return ListeProfesseurs.empty() || !ListeProfesseurs.front() ? QString() : ListeProfesseurs.front()->Nom;
    case 5:
        return VConsCourant ? VConsCourant->NomSelection : QString();
    default:
        return {};
    }
}

// Several kinds share an extension. An unknown kind gives an empty one, with which
// ForcerExtensionDocument cuts "a.txt" down to "a".
QString ExtensionDocument(int genre)
{
    switch (genre) {
    case 1:
    case 4:
        return QStringLiteral(".qvp");
    case 2:
        return QStringLiteral(".qvs");
    case 3:
    case 5:
        return QStringLiteral(".qvc");
    case 6:
        return QStringLiteral(".qvr");
    case 7:
        return QStringLiteral(".txt");
    case 8:
        return QStringLiteral(".xls");
    default:
        return {};
    }
}

} // namespace

QString SansSeparateurFinal(QString Chemin)
{
    while (Chemin.size() > 1 && Chemin.endsWith(QLatin1Char('/')))
        Chemin.chop(1);
    return Chemin;
}

QString NomSansChemin(QString Nom)
{
    Nom.remove(QLatin1Char('/'));
    Nom.remove(QLatin1Char('\\'));
    Nom.remove(QLatin1Char(':'));
    // Must come after the separators are gone: "./." turns into ".." only once its slash is
    // removed. The result may be empty.
    Nom.remove(QStringLiteral(".."));
    return Nom;
}

bool CopierFichier(const QString& Source, const QString& Destination)
{
    const QString cible = ResoudreChemin(Destination);
    // exists() follows links and answers false for one whose target is gone, hence the second
    // test.
    if (QFileInfo(cible).exists() || QFileInfo(cible).isSymLink())
        return false;
    // Only a regular file within the readers' bound: a FIFO would hold the
    // copy for ever, a device would fill the disk.
    const QFileInfo source(ResoudreChemin(Source));
    if (!source.isFile() || source.size() > kTailleMaxFichier)
        return false;
    if (!QFile::copy(source.filePath(), cible))
        return false;
    // A new file of its folder, not the source's access.
    DonnerAccesArbre(cible);
    return true;
}

void SupprimerDossier(const QString& Dossier)
{
    // With its final '/', the path of a link would name the folder behind it and the link test
    // below would fail.
    const QString dossier = SansSeparateurFinal(Dossier);
    const QFileInfo info(dossier);
    if (info.isSymLink()) {
        QFile::remove(dossier);
        return;
    }
    if (!info.isDir())
        return;
    // Entries of a folder without its write bit could not be removed.
    QFile::setPermissions(dossier, QFile::permissions(dossier) | QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                       | QFileDevice::ExeOwner);
    // Hidden and System bring in dot files, FIFOs and dangling links; an entry left out would make
    // the final rmdir fail. The list is complete before the first deletion, so the walk is not
    // disturbed.
    const QFileInfoList entrees =
        QDir(dossier).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entree : entrees) {
        // Tested first because isDir and setPermissions follow links: a link to a file would
        // otherwise reach the last branch and have its target's mode changed.
        if (entree.isSymLink()) {
            QFile::remove(entree.filePath());
        } else if (entree.isDir()) {
            SupprimerDossier(entree.filePath() + QLatin1Char('/'));
        } else {
            QFile::setPermissions(entree.filePath(),
                                  entree.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QFile::remove(entree.filePath());
        }
        // Event handlers can run here, with the tree half deleted, so they must not count on its
        // content.
        QCoreApplication::processEvents();
    }
    // rmdir takes an empty folder only: if an entry could not be removed, the folder stays too.
    QDir().rmdir(dossier);
}

bool CorrespondMasque(const QString& Nom, const QString& Masque)
{
    // "plan" fails "pl*.*" here for want of a dot, then matches the shortened mask "pl*" below. A
    // name with a dot gets this first test only.
    if (ExpressionMasque(Masque).match(Nom).hasMatch())
        return true;
    // As on Windows, "pl*.*" also takes "plan" with no extension.
    if (Masque.endsWith(QLatin1String(".*")) && !Nom.contains(QLatin1Char('.')))
        return ExpressionMasque(Masque.chopped(2)).match(Nom).hasMatch();
    return false;
}

int32_t GetTailleFichiers(const QString& Masque)
{
    const qsizetype position = PositionNomFichier(Masque);
    const QString dossier = ResoudreChemin(position > 0 ? Masque.left(position) : QStringLiteral("./"));
    const QString masque = Masque.mid(position);
    int64_t total = 0;
    const QFileInfoList entrees =
        QDir(dossier).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entree : entrees)
        if (!entree.isDir() && CorrespondMasque(entree.fileName(), masque))
            total += entree.size();
    // The sum runs in 64 bits, so three files of 1 GiB give 3221225472 and are returned as
    // 2147483647.
    return static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
}

QStringList VolumesAmovibles()
{
    QStringList volumes;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        const QString racine = volume.rootPath();
        bool amovible = racine.startsWith(QLatin1String("/media/")) || racine.startsWith(QLatin1String("/run/media/"));
        const QString peripherique = QString::fromLocal8Bit(volume.device());
        if (!amovible && peripherique.startsWith(QLatin1String("/dev/"))) {
            // The kernel marks removable disks; a partition's flag is its disk's.
            const QString nom = QFileInfo(peripherique).fileName();
            // The entry in /sys/class/block is a link; resolved, a partition such as sdb1 lies
            // inside its disk's folder, sdb. An unknown device gives an empty path and skips the
            // loop.
            QString disque = QFileInfo(QStringLiteral("/sys/class/block/") + nom).canonicalFilePath();
            // Two levels suffice: the device itself, then its parent, where a partition finds the
            // flag of its disk.
            for (int niveau = 0; niveau < 2 && !disque.isEmpty() && !amovible; ++niveau) {
                QFile drapeau(disque + QStringLiteral("/removable"));
                if (drapeau.open(QIODevice::ReadOnly))
                    amovible = drapeau.readAll().trimmed() == "1";
                disque = QFileInfo(disque).path();
            }
        }
        if (amovible)
            volumes.append(AvecSeparateurFinal(racine));
    }
    return volumes;
}

bool TesterSupport(const QString& Dossier)
{
    const QString dossier = ResoudreChemin(AvecSeparateurFinal(Dossier));
    const QFileInfo info(dossier);
    if (dossier.isEmpty() || !info.isDir() || !info.isReadable())
        return false;
    // The volume is looked up from the folder, which need not be its root. The size test turns
    // down file systems that report none, such as /proc.
    const QStorageInfo volume(dossier);
    return volume.isValid() && volume.isReady() && volume.bytesTotal() > 0;
}

bool CreerDossiersBase(const QString& X)
{
    const QString annee = DossierEcritureProgramme() + QStringLiteral("QVA") + X + QLatin1Char('/');
    // Parent before child, since mkdir makes one level: "25" gives "QVA25/", then "QVA25/BD25/".
    // If the second fails, the first remains.
    const QStringList dossiers = {annee, annee + QStringLiteral("BD") + X + QLatin1Char('/')};
    for (const QString& dossier : dossiers) {
        if (ExisteDossier(dossier))
            continue;
        // One level only: a program folder that is missing is not made here.
        if (!QDir().mkdir(ResoudreChemin(dossier))) {
            AfficherMessage(TypeMessage::Avertissement,
                            QStringLiteral("Impossible de créer le répertoire ") + SansSeparateurFinal(dossier)
                                + QStringLiteral(" ") + QStringLiteral("Exécution stoppée. "),
                            BoutonsMessage::Ok);
            return false;
        }
        DonnerAccesArbre(ResoudreChemin(dossier));
    }
    return true;
}

void ViderDossierTemp()
{
    // An empty path with '/' added would hand the root folder to SupprimerDossier.
    if (CheminTemp.isEmpty())
        return;
    const QFileInfo info(CheminTemp);
    if (info.exists() || info.isSymLink())
        SupprimerDossier(CheminTemp + QLatin1Char('/'));
    // The folder is made again, and its mode set, only if the deletion really removed it.
    if (!QFileInfo(CheminTemp).isDir() && CreerDossiersDonnees(CheminTemp))
        QFile::setPermissions(CheminTemp, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QString ForcerExtensionDocument(const QString& Chemin, int Genre)
{
    const QString extension = ExtensionDocument(Genre);
    const qsizetype position = PositionNomFichier(Chemin);
    const QString dossier = Chemin.left(position);
    QString nom = Chemin.mid(position);
    if (nom.isEmpty()) {
        // A name from the base must not reach another folder.
        nom = NomParDefaut(Genre);
        nom.remove(QLatin1Char('/'));
        nom.remove(QLatin1Char('\\'));
        nom.remove(QLatin1Char(':'));
    }
    // Searched in the name alone, so a dot in a folder is left intact: for kind 3, "v1.2/plan"
    // becomes "v1.2/plan.qvc" and "v1.2/plan.txt" gives the same.
    const qsizetype point = nom.lastIndexOf(QLatin1Char('.'));
    if (point < 0)
        return dossier + nom + extension;
    // An extension already right keeps its case: "PLAN.QVC" comes back as typed. A default name
    // that carries it still needs the folder in front.
    if (nom.mid(point).compare(extension, Qt::CaseInsensitive) == 0)
        return nom == Chemin.mid(position) ? Chemin : dossier + nom;
    return dossier + nom.left(point) + extension;
}

void ViderNoeudXML(QDomNode& Noeud)
{
    // Down to a node without children, which leaves its parent, then back
    // up to that parent: each node is removed once it is empty.
    QDomNode courant = Noeud;
    for (;;) {
        while (courant.hasChildNodes())
            courant = courant.firstChild();
        if (courant == Noeud)
            return;
        // Read before the removal, after which the node has no parent to climb to. With a(b(c),
        // d), c goes first, then b, then d; a, the starting node, stays in place.
        QDomNode parent = courant.parentNode();
        parent.removeChild(courant);
        courant = parent;
    }
}

void ViderDocumentXML(QDomDocument& Document)
{
    // The root is emptied first so that dropping it below frees a single node, not a deep tree by
    // recursion.
    QDomElement racine = Document.documentElement();
    if (!racine.isNull())
        ViderNoeudXML(racine);
    for (QDomNode noeud = Document.firstChild(); !noeud.isNull(); noeud = noeud.nextSibling())
        while (noeud.hasChildNodes())
            noeud.removeChild(noeud.firstChild());
    while (Document.hasChildNodes())
        Document.removeChild(Document.firstChild());
}

namespace {

// True when no element lies deeper than kProfondeurMaxXML; otherwise the
// message and the place of the first one that does. A malformed document
// passes: its parser says what is wrong with it.
bool ProfondeurXMLAdmise(QXmlStreamReader& Lecteur, QString* Message, int* Ligne, int* Colonne)
{
    // The root counts as 1, so the 33rd nested start is refused. Closing tags bring the count back
    // down: siblings, however many, add no depth.
    int profondeur = 0;
    // atEnd() also turns true on a syntax error, which is how a malformed text leaves the loop and
    // is admitted.
    while (!Lecteur.atEnd()) {
        const QXmlStreamReader::TokenType jeton = Lecteur.readNext();
        if (jeton == QXmlStreamReader::EndElement) {
            --profondeur;
        } else if (jeton == QXmlStreamReader::StartElement && ++profondeur > kProfondeurMaxXML) {
            if (Message)
                *Message = QStringLiteral("les éléments sont imbriqués sur plus de %1 niveaux")
                               .arg(kProfondeurMaxXML);
            if (Ligne)
                *Ligne = static_cast<int>(Lecteur.lineNumber());
            if (Colonne)
                *Colonne = static_cast<int>(Lecteur.columnNumber());
            return false;
        }
    }
    return true;
}

// The bytes as read or the text already decoded: both readers take either.
template <class Texte>
bool AnalyserSiAdmis(QDomDocument& Document, const Texte& Contenu, QString* Message, int* Ligne, int* Colonne)
{
    // This reader is used up by the depth pass; setContent starts again from Contenu. On a refusal
    // Document is left untouched.
    QXmlStreamReader lecteur(Contenu);
    if (!ProfondeurXMLAdmise(lecteur, Message, Ligne, Colonne))
        return false;
    return Document.setContent(Contenu, false, Message, Ligne, Colonne);
}

} // namespace

bool AnalyserDocumentXML(QDomDocument& Document, const QByteArray& Contenu, QString* Message, int* Ligne,
                         int* Colonne)
{
    return AnalyserSiAdmis(Document, Contenu, Message, Ligne, Colonne);
}

bool AnalyserDocumentXML(QDomDocument& Document, const QString& Contenu, QString* Message, int* Ligne,
                         int* Colonne)
{
    return AnalyserSiAdmis(Document, Contenu, Message, Ligne, Colonne);
}

TColor AssombrirCouleur(TColor Couleur, uint8_t Ecart)
{
    const uint32_t v = static_cast<uint32_t>(CouleurVersRVB(Couleur));
    // A component not above Ecart is kept, not brought to 0: with 40, 100 becomes 60 but 40 and 30
    // stay. No result is negative.
    auto baisser = [Ecart](int composante) { return composante > Ecart ? composante - Ecart : composante; };
    return CouleurRVB(baisser(v & 0xFF), baisser((v >> 8) & 0xFF), baisser((v >> 16) & 0xFF));
}

TColor EclaircirCouleur(TColor Couleur, uint8_t Ecart)
{
    const uint32_t v = static_cast<uint32_t>(CouleurVersRVB(Couleur));
    // The mirror case: with 40, 214 becomes 254 while 215 stays, so nothing passes 255.
    auto monter = [Ecart](int composante) { return composante < 255 - Ecart ? composante + Ecart : composante; };
    return CouleurRVB(monter(v & 0xFF), monter((v >> 8) & 0xFF), monter((v >> 16) & 0xFF));
}

QString GetNomSourceImport(int Code)
{
    switch (Code) {
    case 1:
        return QStringLiteral("Chronalde et GEP");
    case 2:
        return QStringLiteral("Chronalde");
    case 3:
        return QStringLiteral("GEP");
    case 4:
        return QStringLiteral("Vantrel");
    case 5:
        return QStringLiteral("Chronalde et Vantrel");
    case 6:
        return QStringLiteral("Fichier texte");
    default:
        return QStringLiteral("Inconnu");
    }
}

int CalculerAngle(int DX, int DY)
{
    // Converted before hypot squares them, so large int values cannot overflow. The length is
    // positive, which is why the sign of DX has no effect: (3, 4) and (-3, 4) both give 531.
    const double longueur = std::hypot(double(DX), double(DY));
    // Callers never pass the null vector; answering 0 keeps a stray one harmless.
    if (longueur == 0)
        return 0;
    const double dixiemes = std::asin(DY / longueur) * 180.0 / M_PI * 10.0;
    // The sine of a whole angle rarely comes out exact: 45 degrees may read
    // 449.99999999999994, which truncating would make 449.
    const double proche = std::round(dixiemes);
    if (std::abs(dixiemes - proche) < 1e-6)
        return static_cast<int>(proche);
    // Truncating goes towards zero, so opposite slants stay symmetric: 531.3 gives 531 and -531.3
    // gives -531, where floor would give -532.
    return static_cast<int>(std::trunc(dixiemes));
}

} // namespace qv
