#include "base/photos.h"

#include "base/fichieroptions.h"
#include "base/fichiersoutils.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/modele.h"
#include "base/optionsbase.h"
#include "base/outils.h"
#include "base/reglesbase.h"
#include "platform/fichiertexte.h"
#include "platform/marqueutilisation.h"
#include "platform/nomsfichiers.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#include <csetjmp>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <jpeglib.h>
#include <jerror.h>

namespace qv {

namespace {

const char* const kExtensionsPhotos[] = {"jpg", "bmp", "jpeg"};

// What a photo may cost in memory, whatever its header announces: a JPEG of
// several scans (progressive) keeps every coefficient of the whole image
// while it decodes, 128 bytes per 8 x 8 block of each component, so one whose
// blocks would take more than 80 MB (about 13 million pixels at full colour
// resolution, 27 million with the usual halved chroma) is refused before the
// decoder allocates anything. A larger photo is decoded at 1/2, 1/4 or 1/8
// of its size, the least reduction that keeps the image to 4 million
// pixels (16 MB); none does: refused. The peak stays near 100 MB.
constexpr unsigned long long kOctetsCoefficientsMax = 80ull * 1024 * 1024;
constexpr unsigned long long kPixelsMaxPhoto = 4'000'000;

bool SondePhoto(const QString& Dossier, const QString& Code, QString& Fichier)
{
    for (const char* extension : kExtensionsPhotos) {
        const QString chemin = ResoudreChemin(Dossier + Code + QLatin1Char('.') + QLatin1String(extension));
        if (QFileInfo(chemin).isFile()) {
            Fichier = chemin;
            return true;
        }
    }
    return false;
}

// The associated name inside the photo folder, or empty when it would
// leave it.
QString CheminAssocie(const QString& Dossier, const QString& NomPhoto)
{
    QString nom = NomPhoto;
    nom.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (nom.isEmpty() || nom.startsWith(QLatin1Char('/')) || nom.contains(QLatin1Char(':')))
        return {};
    const QStringList parties = nom.split(QLatin1Char('/'));
    for (const QString& partie : parties)
        if (partie == QLatin1String(".."))
            return {};
    const QString chemin = ResoudreChemin(Dossier + nom);
    const QFileInfo info(chemin);
    if (info.exists()) {
        // A link may still lead elsewhere.
        const QString racine = QFileInfo(Dossier).canonicalFilePath();
        const QString reel = info.canonicalFilePath();
        if (racine.isEmpty() || !reel.startsWith(AvecSeparateurFinal(racine)))
            return {};
    }
    return chemin;
}

struct ErreurJpeg
{
    jpeg_error_mgr Base;
    std::jmp_buf Retour;
};

void QuitterJpeg(j_common_ptr Info)
{
    std::longjmp(reinterpret_cast<ErreurJpeg*>(Info->err)->Retour, 1);
}

// A file cut short or whose data are corrupt is a damaged photo: the decoder
// would show it whole, grey where the data are missing.
void AvertirJpeg(j_common_ptr Info, int Niveau)
{
    if (Niveau >= 0)
        return;
    switch (Info->err->msg_code) {
    case JWRN_ARITH_BAD_CODE:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_JPEG_EOF:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
        QuitterJpeg(Info);
        break;
    default:
        break;
    }
}

// The whole-image coefficient buffer a decoder of several scans keeps.
unsigned long long OctetsCoefficients(const jpeg_decompress_struct& Info)
{
    unsigned long long blocs = 0;
    for (int i = 0; i < Info.num_components; ++i)
        blocs += static_cast<unsigned long long>(Info.comp_info[i].width_in_blocks)
            * Info.comp_info[i].height_in_blocks;
    return blocs * DCTSIZE2 * sizeof(JCOEF);
}

// The least reduction (1/1, 1/2, 1/4, 1/8) that brings the image within the
// bound; false when even 1/8 does not.
bool ChoisirReduction(jpeg_decompress_struct& Info, unsigned long long PixelsMax)
{
    for (const unsigned int denominateur : { 1u, 2u, 4u, 8u }) {
        Info.scale_num = 1;
        Info.scale_denom = denominateur;
        jpeg_calc_output_dimensions(&Info);
        if (static_cast<unsigned long long>(Info.output_width) * Info.output_height <= PixelsMax)
            return Info.output_width > 0 && Info.output_height > 0;
    }
    return false;
}

struct FichierC
{
    std::FILE* Flux = nullptr;
    ~FichierC()
    {
        if (Flux)
            std::fclose(Flux);
    }
};

// Only plain C objects live across the jump: the image is made by the
// caller once the size is known, and filled where it lies.
bool DecoderJpeg(std::FILE* Flux, QImage& Image, const TBornesJpeg& Bornes)
{
    jpeg_decompress_struct info;
    ErreurJpeg erreur;
    info.err = jpeg_std_error(&erreur.Base);
    erreur.Base.error_exit = QuitterJpeg;
    erreur.Base.emit_message = AvertirJpeg;
    if (setjmp(erreur.Retour)) {
        jpeg_destroy_decompress(&info);
        Image = QImage();
        return false;
    }
    jpeg_create_decompress(&info);
    // The file is read as it decodes: its size costs no memory.
    jpeg_stdio_src(&info, Flux);
    jpeg_read_header(&info, TRUE);
    if (jpeg_has_multiple_scans(&info) && OctetsCoefficients(info) > Bornes.OctetsCoefficients) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // A buffer the checks above missed would fail rather than fill memory.
    info.mem->max_memory_to_use = Bornes.Memoire;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    info.out_color_space = JCS_EXT_BGRA;
#else
    info.out_color_space = JCS_EXT_ARGB;
#endif
    if (!ChoisirReduction(info, Bornes.Pixels)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    if (info.output_components != 4) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    Image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height), QImage::Format_RGB32);
    if (Image.isNull()) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW ligne = Image.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &ligne, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// Texts of "Iniphoto.xml": the file is declared ISO-8859-1, so a character
// beyond it is written as a character reference and reads back the same.
QByteArray EncoderLatin1(const QString& Texte)
{
    QByteArray resultat;
    resultat.reserve(Texte.size());
    for (qsizetype i = 0; i < Texte.size(); ++i) {
        const char32_t code = Texte.at(i).isHighSurrogate() && i + 1 < Texte.size()
            ? QChar::surrogateToUcs4(Texte.at(i), Texte.at(i + 1))
            : Texte.at(i).unicode();
        if (code > 0xFFFF)
            ++i;
        if (code <= 0xFF)
            resultat.append(static_cast<char>(code));
        else
            resultat.append("&#" + QByteArray::number(static_cast<uint>(code)) + ';');
    }
    return resultat;
}

bool LireXmlPhotos(const QString& Chemin, QDomDocument& Document, QString& Erreur)
{
    QByteArray octets;
    if (!LireFichierOctets(Chemin, octets, &Erreur))
        return false;
    return AnalyserDocumentXML(Document, octets, &Erreur);
}

QByteArray TexteAssistant(const QString& Texte)
{
    return Texte.toUtf8();
}

} // namespace

QString DossierPhotosLocal()
{
    QString dossier = Options.DossierPhotos;
    while (dossier.endsWith(QLatin1Char('\\')) || dossier.endsWith(QLatin1Char('/')))
        dossier.chop(1);
    if (dossier.isEmpty())
        return {};
    // A folder without a drive or root, as the program's default "photos\\"
    // written without a program folder, lies in the program's folder.
    QString local = CheminDepuisWindows(dossier);
    if (QDir::isRelativePath(local) && !(local.size() >= 2 && local.at(1) == QLatin1Char(':')))
        local = CheminProgramme + local;
    local = ResoudreChemin(local);
    if (!QFileInfo(local).isDir())
        return {};
    if (!Options.DossierPhotos.endsWith(QLatin1Char('\\')))
        Options.DossierPhotos += QLatin1Char('\\');
    return AvecSeparateurFinal(local);
}

void ChercherPhoto(QString& Fichier, const TEleve& Eleve, bool& Trouve)
{
    Trouve = false;
    Fichier.clear();
    if (DossierPhotosLocal().isEmpty())
        return;
    Trouve = ChercherPhotoAssociee(Eleve.Nom, Eleve.Prenom, Eleve.DateNaissance, GetCodeClasse(Eleve.ClasseId),
                                   Eleve.CodeGep, Fichier);
    if (!Trouve)
        Trouve = ChercherPhotoParCode(Eleve.CodeGep, Fichier);
}

bool ChercherPhotoAssociee(const QString& Nom, const QString& Prenom, const QString& DateNaissance,
                           const QString& CodeClasse, const QString& CodeGep, QString& Fichier)
{
    Fichier.clear();
    const QString dossier = DossierPhotosLocal();
    if (dossier.isEmpty())
        return false;
    const QString chemin = ResoudreChemin(dossier + kFichierAssociationsPhotos);
    if (!QFileInfo(chemin).isFile() || EstMarqueUtilisation(chemin))
        return false;
    QDomDocument document;
    QString erreur;
    if (!LireXmlPhotos(chemin, document, erreur))
        return false;

    QString nomPhoto;
    bool trouve = false;
    for (int passe = 0; passe <= 2 && !trouve; ++passe) {
        if (passe == 0 && CodeGep.isEmpty())
            continue;
        for (QDomNode racine = document.firstChild(); !racine.isNull() && !trouve; racine = racine.nextSibling()) {
            if (racine.nodeName() != QLatin1String("associations"))
                continue;
            for (QDomElement e = racine.firstChildElement(QStringLiteral("eleve")); !e.isNull() && !trouve;
                 e = e.nextSiblingElement(QStringLiteral("eleve"))) {
                if (!EstEgalSansAccents(e.attribute(QStringLiteral("code_div")), CodeClasse))
                    continue;
                bool egal = false;
                if (passe == 0) {
                    const QString code = e.attribute(QStringLiteral("codegep"));
                    egal = !code.isEmpty() && EstEgalSansAccents(code, CodeGep);
                } else {
                    egal = EstEgalSansAccents(e.attribute(QStringLiteral("nom")), Nom)
                        && EstEgalSansAccents(e.attribute(QStringLiteral("prenom")), Prenom)
                        && (passe == 1 || EstEgalSansAccents(e.attribute(QStringLiteral("date_nais")), DateNaissance));
                }
                if (egal) {
                    trouve = true;
                    nomPhoto = e.attribute(QStringLiteral("nomphoto"));
                }
            }
        }
    }
    ViderDocumentXML(document);
    if (!trouve)
        return false;
    Fichier = CheminAssocie(dossier, nomPhoto);
    return !Fichier.isEmpty();
}

bool ChercherPhotoParCode(const QString& Code, QString& Fichier)
{
    Fichier.clear();
    const QString dossier = DossierPhotosLocal();
    // Without a code, or with one that would name a file elsewhere, there
    // is nothing to probe.
    if (dossier.isEmpty() || Code.isEmpty() || Code.contains(QLatin1Char('/')) || Code.contains(QLatin1Char('\\'))
        || Code.contains(QLatin1String("..")))
        return false;
    QString code = Code;
    if (SondePhoto(dossier, code, Fichier))
        return true;
    while (code.startsWith(QLatin1Char('0'))) {
        code.remove(0, 1);
        if (SondePhoto(dossier, code, Fichier))
            return true;
    }
    while (!code.isEmpty() && code.size() < 6) {
        code.prepend(QLatin1Char('0'));
        if (SondePhoto(dossier, code, Fichier))
            return true;
    }
    return false;
}

TBornesJpeg BornesJpeg()
{
    return {kOctetsCoefficientsMax, kPixelsMaxPhoto, static_cast<long>(kOctetsCoefficientsMax + 16 * 1024 * 1024)};
}

QImage LireImageJpeg(const QString& Fichier)
{
    return LireImageJpeg(Fichier, BornesJpeg());
}

QImage LireImageJpeg(const QString& Fichier, const TBornesJpeg& Bornes)
{
    FichierC fichier;
    // Only a regular file: a FIFO would hold the opening for ever, a device
    // would never end. Opened without waiting, then checked.
    const int fd = ::open(QFile::encodeName(Fichier).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat etat {};
    if (::fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode)) {
        ::close(fd);
        return {};
    }
    fichier.Flux = ::fdopen(fd, "rb");
    if (!fichier.Flux) {
        ::close(fd);
        return {};
    }
    QImage image;
    if (!DecoderJpeg(fichier.Flux, image, Bornes))
        return {};
    return image;
}

QImage ChargerImagePhoto(const QString& Fichier)
{
    const QString nom = SupprimerAccents(Fichier);
    if (nom.endsWith(QLatin1Char('G')))
        return LireImageJpeg(Fichier);
    QByteArray octets;
    if (!LireFichierOctets(Fichier, octets))
        return {};
    QImage image;
    if (!image.loadFromData(octets, "BMP"))
        return {};
    return image;
}

bool EcrireFichierAssistantPhoto()
{
    // Always rebuilt from the base: an older file, damaged or not, is
    // simply replaced.
    QDomDocument document;
    QDomElement classes = document.createElement(QStringLiteral("classes"));
    document.appendChild(classes);
    QDomElement param = document.createElement(QStringLiteral("param"));
    classes.appendChild(param);
    QDomElement logiciel = document.createElement(QStringLiteral("logiciel"));
    logiciel.setAttribute(QStringLiteral("logiciel"), QStringLiteral("Quarvelo"));
    param.appendChild(logiciel);
    QDomElement destination = document.createElement(QStringLiteral("destination"));
    destination.setAttribute(QStringLiteral("destination"), Options.DossierPhotos);
    param.appendChild(destination);
    QDomElement divisions = document.createElement(QStringLiteral("divisions"));
    classes.appendChild(divisions);
    for (const auto& c : ListeClasses) {
        QDomElement classe = document.createElement(QStringLiteral("classe"));
        classe.setAttribute(QStringLiteral("nom"), QString(c->Code));
        for (const auto& e : ListeEleves) {
            if (e->ClasseId != c->Id)
                continue;
            QDomElement eleve = document.createElement(QStringLiteral("eleve"));
            eleve.setAttribute(QStringLiteral("code_ele"), QString::number(e->Id));
            eleve.setAttribute(QStringLiteral("code_gep"), QString(e->CodeGep));
            eleve.setAttribute(QStringLiteral("nom"), QString(e->Nom));
            eleve.setAttribute(QStringLiteral("prenom"), QString(e->Prenom));
            eleve.setAttribute(QStringLiteral("date_nais"), QString(e->DateNaissance));
            classe.insertBefore(eleve, QDomNode());
        }
        divisions.appendChild(classe);
    }
    QByteArray contenu = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n";
    QString texte = document.toString(1);
    texte.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    contenu += EncoderLatin1(texte);
    ViderDocumentXML(document);

    QString erreur;
    if (!RemplacerFichier(ResoudreChemin(CheminProgramme + kFichierAssistantPhoto), contenu, &erreur)) {
        SignalerErreur(QStringLiteral("Impossible de créer le fichier Iniphoto.xml . "), erreur);
        return false;
    }
    return true;
}

namespace {

// The longest folder a setting holds, its final backslash included.
constexpr qsizetype kLongueurMaxDossierPhotos = 255;

// A folder handed back by the assistant becomes a setting: a folder path
// in the form settings keep (rooted at a drive letter, a network share or
// the root, no character Windows refuses in a name), within the setting's
// length.
bool EstDossierPhotosAcceptable(const QString& Dossier)
{
    const QString dossier = Dossier.endsWith(QLatin1Char('\\')) ? Dossier : Dossier + QLatin1Char('\\');
    if (dossier.size() > kLongueurMaxDossierPhotos)
        return false;
    const auto separateur = [](QChar c) { return c == u'\\' || c == u'/'; };
    const bool lecteur = dossier.size() >= 3 && dossier[0].isLetter() && dossier[0].unicode() < 0x80
                         && dossier[1] == u':' && separateur(dossier[2]);
    if (!lecteur && !separateur(dossier[0]))
        return false;
    for (qsizetype i = lecteur ? 2 : 0; i < dossier.size(); ++i) {
        const QChar c = dossier[i];
        if (c.unicode() < 0x20 || QStringView(u"<>:\"|?*").contains(c))
            return false;
    }
    return true;
}

} // namespace

bool LireDossierPhotosAssistant()
{
    const QString chemin = ResoudreChemin(CheminProgramme + kFichierAssistantPhoto);
    if (!QFileInfo(chemin).isFile())
        return false;
    QDomDocument document;
    QString erreur;
    if (!LireXmlPhotos(chemin, document, erreur)) {
        SignalerErreur(QStringLiteral("Enregistrement du chemin d'accès des photos a echoué. Erreur à l'ouverture du "
                                      "fichier ")
                           + CheminProgramme + kFichierAssistantPhoto + QStringLiteral(". "),
                       erreur);
        AfficherMessage(TypeMessage::Information,
                        QStringLiteral("Utilisez la commande Fichier / Intialisations - onglet Chemin d'accès pour le "
                                       "définir."),
                        BoutonsMessage::Ok);
        return false;
    }
    bool lu = false;
    for (QDomNode racine = document.firstChild(); !racine.isNull(); racine = racine.nextSibling()) {
        if (racine.nodeName() != QLatin1String("classes"))
            continue;
        for (QDomElement param = racine.firstChildElement(QStringLiteral("param")); !param.isNull();
             param = param.nextSiblingElement(QStringLiteral("param"))) {
            for (QDomElement d = param.firstChildElement(QStringLiteral("destination")); !d.isNull();
                 d = d.nextSiblingElement(QStringLiteral("destination"))) {
                const QString valeur = d.attribute(QStringLiteral("destination"));
                if (valeur.isEmpty() || !EstDossierPhotosAcceptable(valeur))
                    continue;
                Options.DossierPhotos = valeur.endsWith(QLatin1Char('\\')) ? valeur : valeur + QLatin1Char('\\');
                lu = true;
            }
        }
    }
    ViderDocumentXML(document);
    return lu;
}

QString CheminBibliothequeAssistantPhoto()
{
    return QFileInfo(CheminProgramme + kBibliothequeAssistantPhoto).absoluteFilePath();
}

bool AssistantPhotoPresent()
{
    return QFileInfo(CheminBibliothequeAssistantPhoto()).isFile();
}

bool AppelerAssistantPhoto(bool& Chargee)
{
    Chargee = false;
    if (!AssistantPhotoPresent())
        return false;
    // The absolute path keeps the loader off its search path.
    QLibrary bibliotheque(CheminBibliothequeAssistantPhoto());
    using Appel = int (*)(int);
    const auto appel = reinterpret_cast<Appel>(bibliotheque.resolve("AppelAssistant"));
    if (!appel)
        return false;
    Chargee = true;
    const bool reussi = appel(0) == 0;
    bibliotheque.unload();
    return reussi;
}

void LancerAssistantPhoto()
{
    const auto absent = [](const QString& Nom) {
        AfficherMessage(TypeMessage::Avertissement,
                        QStringLiteral("Le fichier ") + Nom
                            + QStringLiteral(" est absent du répertoire d'installation de Quarvelo. Lancement de "
                                             "l'assistant photo impossible."),
                        BoutonsMessage::Ok);
    };
    if (!AssistantPhotoPresent()) {
        absent(kBibliothequeAssistantPhoto);
        return;
    }
    // The assistant reads and writes its file in the program's folder, and
    // nowhere else: an installation the user cannot write leaves it unable
    // to work.
    if (!QFileInfo(CheminProgramme).isWritable()) {
        AfficherMessage(TypeMessage::Avertissement,
                        QStringLiteral("Le répertoire d'installation de Quarvelo ")
                            + QDir::toNativeSeparators(CheminProgramme)
                            + QStringLiteral(" n'est pas accessible en écriture : l'assistant photo ne peut pas y "
                                             "échanger le fichier ")
                            + kFichierAssistantPhoto + QStringLiteral(". Lancement de l'assistant photo impossible."),
                        BoutonsMessage::Ok);
        return;
    }
    EcrireFichierAssistantPhoto();
    if (!QFileInfo(ResoudreChemin(CheminProgramme + kFichierAssistantPhoto)).isFile()) {
        absent(kFichierAssistantPhoto);
        return;
    }
    bool chargee = false;
    const bool reussi = AppelerAssistantPhoto(chargee);
    if (!chargee)
        return;
    if (!reussi) {
        AfficherMessage(TypeMessage::Erreur, QStringLiteral("Un problème est survenu lors de l'appel de l'assistant photo."),
                        BoutonsMessage::Ok);
        return;
    }
    // A folder the options file could not take (the writer has said why)
    // is not kept either: memory holds what the file holds.
    const QString avant = Options.DossierPhotos;
    if (LireDossierPhotosAssistant() && !EnregistrerOptionsBase())
        Options.DossierPhotos = avant;
}

void MettreAJourPhotosEleve(int Mode, const QString& NouvelleClasse, const QString& AncienneClasse,
                            const QString& Nom, const QString& Prenom, const QString& DateNaissance,
                            const QString& CodeGep)
{
    if (!AssistantPhotoPresent() || Options.DossierPhotos.isEmpty())
        return;
    const QString dossier = DossierPhotosLocal();
    if (dossier.isEmpty() || !QFileInfo(ResoudreChemin(dossier + kFichierAssociationsPhotos)).isFile())
        return;
    QLibrary bibliotheque(CheminBibliothequeAssistantPhoto());
    using Mise = void (*)(int, const char*, const char*, const char*, const char*, const char*, const char*,
                          const char*);
    const auto mise = reinterpret_cast<Mise>(bibliotheque.resolve("MajFichierElevePhotos"));
    if (!mise)
        return;
    mise(Mode, TexteAssistant(Options.DossierPhotos).constData(), TexteAssistant(NouvelleClasse).constData(),
         TexteAssistant(AncienneClasse).constData(), TexteAssistant(Nom).constData(), TexteAssistant(Prenom).constData(),
         TexteAssistant(DateNaissance).constData(), TexteAssistant(CodeGep).constData());
    bibliotheque.unload();
}

} // namespace qv
