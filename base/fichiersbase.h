#pragma once
// The fixed-record base files "Quarvelo.db0" to "Quarvelo.dbb" of the data
// folder: the container they share and the files of classes, teachers,
// synthesis folders, groupings and their members, students taken out of
// their class, levels, and the text file of repeat labels.
//
// A base file is a header of 16-bit words (count, the next-number counter
// when the file numbers its records, the version word, four reserved
// words), then the records, all of the size the version gives. A file of
// length 0 holds no record. A file marked in use, or missing, is not read.
#include "base/listesbase.h"
#include "base/outils.h"
#include "platform/fluxenregistrement.h"
#include "platform/groupeecritures.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <stdexcept>

namespace qv {

// How one base file is laid out and what its failures say.
struct FormatFichierBase
{
    bool AvecCompteur = false;
    // Bytes between the counter and the version (the subjects' colours).
    int TailleSupplement = 0;
    // The record size for a version word as read; unknown words take the
    // newest layout.
    int (*TailleEnregistrement)(uint16_t Version) = nullptr;
    QString MessageLecture;
    QString MessageEcriture;
};

struct EnteteFichierBase
{
    uint16_t Nombre = 0;
    uint16_t Compteur = 0;
    QByteArray Supplement;
    uint16_t Version = 0;
};

// The system's text of a file that ends before its header and count do.
inline const QString kFinFichierInattendue = QStringLiteral("Lecture au-delà de la fin du fichier.");
// The system's text of a list the 16-bit count cannot carry.
inline const QString kTropEnregistrements =
    QStringLiteral("Le fichier ne peut contenir plus de 65535 enregistrements.");

// Dossier + Nom, resolved without regard to case, so an existing
// "QUARVELO.DB0" is read and replaced rather than shadowed.
QString CheminFichierBase(const QString& Dossier, const QString& Nom);

// The most of a base file its readers take: the header and 65,535 records
// (the count is a 16-bit word) of the largest layout. What follows cannot
// be a record, and readers ignore what follows the last one: a longer file
// is read up to there, whatever comes after left unread.
qint64 TailleMaxFichierBase(const FormatFichierBase& Format);
// The same for a container of HeaderWords 16-bit header words and records
// of at most TailleEnregistrement bytes.
constexpr qint64 TailleMaxConteneur(int MotsEntete, int TailleEnregistrement)
{
    return qint64(MotsEntete) * 2 + qint64(0xFFFF) * TailleEnregistrement;
}

// The raw steps of the container, for files whose reading is not a plain
// list (and for the templates below).
enum class OuvertureFichierBase { NonLu, Erreur, Vide, Ouvert };
// NonLu without a message when missing or marked in use; Erreur once the
// failure is reported with MessageLecture.
OuvertureFichierBase OuvrirFichierBase(const QString& Chemin, const FormatFichierBase& Format,
                                       QByteArray& Contenu);
// False when the header is cut short; the caller reports it.
bool LireEnteteFichierBase(LecteurEnregistrements& Flux, const FormatFichierBase& Format,
                           EnteteFichierBase& Entete);
void SignalerLectureFichierBase(const FormatFichierBase& Format, const QString& Detail);
void EcrireEnteteFichierBase(EcrivainEnregistrements& Flux, const FormatFichierBase& Format,
                             const EnteteFichierBase& Entete);
// Replaces the file whole; the in-use mark and any failure are reported with
// MessageEcriture and leave the old file as it was.
bool RemplacerFichierBase(const QString& Chemin, const FormatFichierBase& Format, const QByteArray& Contenu);

// Commits a group of base files; a failure is reported with MessageEcriture.
bool ValiderEcrituresBase(TGroupeEcritures& Groupe, const FormatFichierBase& Format);

// The text files of a data set ("Quarvelo.dbb" and the side files of the
// students and subjects), one value a line. A read failure is reported with
// Message and gives false.
bool LireLignesFichierBase(const QString& Chemin, QStringList& Lignes, const QString& Message);
// Replaces the file whole, in write mode, honouring another workstation's
// in-use mark; a creation that fails is tried once more. A failure is
// reported with Message and gives false.
bool EcrireLignesFichierBase(const QString& Chemin, const QStringList& Lignes, const QString& Message);

// Appends to Liste the records Entete announces, each decoded by
// Decoder(record, version) from a reader holding exactly that record. False
// when the file ends first; the records read before stay.
template <class T, class Decodeur>
bool LireEnregistrementsFichierBase(LecteurEnregistrements& Flux, const FormatFichierBase& Format,
                                    const EnteteFichierBase& Entete, ListeBase<T>& Liste, Decodeur&& Decoder)
{
    const int taille = Format.TailleEnregistrement(Entete.Version);
    Liste.reserve(Liste.size() + Entete.Nombre);
    for (int i = 0; i < Entete.Nombre; ++i) {
        if (Flux.Restant() < taille)
            return false;
        LecteurEnregistrements enregistrement = Flux.LireSousFlux(taille);
        Liste.push_back(Decoder(enregistrement, Entete.Version));
    }
    return true;
}

// Reads a whole base file into Liste: Decoder(record, version) builds one
// object from a reader holding exactly one record. The list is emptied
// once the file is open; on a failure it keeps the records read before.
// The header's counter goes to *Compteur, its extra bytes to *Supplement.
template <class T, class Decodeur>
bool LireFichierBase(const QString& Chemin, const FormatFichierBase& Format, ListeBase<T>& Liste,
                     Decodeur&& Decoder, int32_t* Compteur = nullptr, QByteArray* Supplement = nullptr)
{
    QByteArray contenu;
    const OuvertureFichierBase ouverture = OuvrirFichierBase(Chemin, Format, contenu);
    if (ouverture == OuvertureFichierBase::NonLu || ouverture == OuvertureFichierBase::Erreur)
        return false;
    Liste.clear();
    if (ouverture == OuvertureFichierBase::Vide)
        return true;
    LecteurEnregistrements flux(std::move(contenu));
    EnteteFichierBase entete;
    if (!LireEnteteFichierBase(flux, Format, entete)) {
        SignalerLectureFichierBase(Format, kFinFichierInattendue);
        return false;
    }
    if (Compteur)
        *Compteur = entete.Compteur;
    if (Supplement)
        *Supplement = entete.Supplement;
    if (!LireEnregistrementsFichierBase(flux, Format, entete, Liste, Decoder)) {
        SignalerLectureFichierBase(Format, kFinFichierInattendue);
        return false;
    }
    return true;
}

// The bytes of a base file holding Liste, of at most 65535 objects, in the
// layout Version: Encoder(writer, object) puts one record.
template <class T, class Encodeur>
QByteArray ContenuFichierBase(const FormatFichierBase& Format, const ListeBase<T>& Liste, uint16_t Version,
                              Encodeur&& Encoder, int32_t Compteur = 0, const QByteArray& Supplement = {})
{
    EcrivainEnregistrements flux;
    EnteteFichierBase entete;
    entete.Nombre = static_cast<uint16_t>(Liste.size());
    entete.Compteur = static_cast<uint16_t>(Compteur);
    entete.Supplement = Supplement;
    entete.Version = Version;
    EcrireEnteteFichierBase(flux, Format, entete);
    for (const auto& objet : Liste)
        Encoder(flux, *objet);
    return flux.Donnees();
}

// Writes Liste anew in the newest layout, Version: Encoder(writer, object)
// puts one record. A list the 16-bit count cannot carry is refused rather
// than written with a wrong count.
template <class T, class Encodeur>
bool EnregistrerFichierBase(const QString& Chemin, const FormatFichierBase& Format, const ListeBase<T>& Liste,
                            uint16_t Version, Encodeur&& Encoder, int32_t Compteur = 0,
                            const QByteArray& Supplement = {})
{
    if (Liste.size() > 0xFFFF) {
        SignalerErreur(Format.MessageEcriture, kTropEnregistrements);
        return false;
    }
    return RemplacerFichierBase(Chemin, Format,
                                ContenuFichierBase(Format, Liste, Version, Encoder, Compteur, Supplement));
}

// An input or output failure of the files whose readers and writers leave
// it to their caller ("Quarvelo.db8").
class ErreurFichierBase : public std::runtime_error
{
public:
    explicit ErreurFichierBase(const QString& Texte);
    QString Texte() const { return QString::fromUtf8(what()); }
};

// The whole of a base file whose failures reach the caller, up to TailleMax
// bytes (its TailleMaxConteneur): false when it is missing or marked in use;
// throws ErreurFichierBase with the system's text when it cannot be read or
// is not a regular file.
bool LireFichierBaseOuLever(const QString& Chemin, QByteArray& Contenu, qint64 TailleMax);

// Replaces the file whole, in write mode, honouring another workstation's
// in-use mark; a failure is thrown with the system's text and leaves the old
// file as it was.
void RemplacerFichierBaseOuLever(const QString& Chemin, const QByteArray& Contenu);

inline const QString kFichierClasses = QStringLiteral("Quarvelo.db0");
inline const QString kFichierProfesseurs = QStringLiteral("Quarvelo.db2");
inline const QString kFichierDossiersSynthese = QStringLiteral("Quarvelo.db4");
inline const QString kFichierRegroupements = QStringLiteral("Quarvelo.db6");
inline const QString kFichierElevesRegroupements = QStringLiteral("Quarvelo.db7");
inline const QString kFichierElevesSupprimes = QStringLiteral("Quarvelo.db8");
inline const QString kFichierNiveaux = QStringLiteral("Quarvelo.db9");
inline const QString kFichierLibellesRedoublements = QStringLiteral("Quarvelo.dbb");

// Readers: true when the file was read. Each reads from CheminBase.
bool LireFichierClasses(ListeBase<TClasse>& Liste);
bool LireFichierProfesseurs(ListeBase<TProfesseur>& Liste);
bool LireFichierDossiersSynthese(ListeBase<TDossSynth>& Liste);
bool LireFichierRegroupements(ListeBase<TRgpment>& Liste);
bool LireFichierElevesRegroupements(ListeBase<TEleveRgr>& Liste);
// Fills ListeElSupprCla; a missing file is created empty and gives false.
// Throws ErreurFichierBase on an input or output failure, which the roads
// that read it report with kErreurLectureElevesSupprimes.
bool LireFichierElevesSupprimes();
inline const QString kErreurLectureElevesSupprimes
    = QStringLiteral("Erreur dans la lecture du fichier des élèves supprimés (Quarvelo.db8)  : ");
// Empties the list first, even when the file is not read.
bool LireFichierNiveaux(ListeBase<TNiveau>& Liste);
// Fills ListeRedoublements and CompteurRedoublements from Dossier; true
// when the file is missing (the list stays as it was).
bool LireFichierLibellesRedoublements(const QString& Dossier);

// Writers: the whole file anew into CheminBase, in the newest layout.
bool EnregistrerFichierClasses(const ListeBase<TClasse>& Liste);
bool EnregistrerFichierProfesseurs(const ListeBase<TProfesseur>& Liste);
bool EnregistrerFichierDossiersSynthese(const ListeBase<TDossSynth>& Liste);
bool EnregistrerFichierRegroupements(const ListeBase<TRgpment>& Liste);
bool EnregistrerFichierElevesRegroupements(const ListeBase<TEleveRgr>& Liste);
// Writes ListeElSupprCla; throws ErreurFichierBase when the file cannot be
// written.
void EnregistrerFichierElevesSupprimes();
// Writes ListeRedoublements and CompteurRedoublements.
bool EnregistrerFichierLibellesRedoublements();

} // namespace qv
