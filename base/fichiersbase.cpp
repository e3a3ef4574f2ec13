/*
 * Implements the container shared by the fixed-record base files, then the decoders, encoders,
 * readers and writers built on it. A reader opens the file, takes the header, and hands each
 * record to a decoder along with the version word; a writer encodes the whole list in memory and
 * replaces the file in one go. Most failures are reported with the format's message and give
 * false, but the students taken out of their class use the variants that throw. Several readers
 * also load a global next-number counter, which the matching writer puts back into the header.
 */
#include "base/fichiersbase.h"

#include "base/globales.h"
#include "base/modefichier.h"
#include "platform/erreursysteme.h"
#include "platform/fichiertexte.h"
#include "platform/marqueutilisation.h"
#include "platform/nomsfichiers.h"

#include <algorithm>

namespace qv {

// The text is kept as UTF-8, which Texte() decodes again, so accented letters survive the passage
// through std::runtime_error.
ErreurFichierBase::ErreurFichierBase(const QString& Texte)
    : std::runtime_error(Texte.toStdString())
{
}

QString CheminFichierBase(const QString& Dossier, const QString& Nom)
{
    return ResoudreChemin(AvecSeparateurFinal(Dossier) + Nom);
}

// For the classes the largest record is 53 bytes and the header 7 words, so the limit is 14 +
// 65535 * 53 = 3473369 bytes.
qint64 TailleMaxFichierBase(const FormatFichierBase& Format)
{
    // The first version words pick the layouts; any other takes the newest.
    int plusGrand = Format.TailleEnregistrement(0xFFFF);
    // A layout introduced by a version word of 16 or more would have to be the newest one to be
    // counted, through the 0xFFFF probe above.
    for (uint16_t version = 0; version < 16; ++version)
        plusGrand = std::max(plusGrand, Format.TailleEnregistrement(version));
    const int mots = Format.AvecCompteur ? 7 : 6;
    return TailleMaxConteneur(mots, plusGrand) + Format.TailleSupplement;
}

OuvertureFichierBase OuvrirFichierBase(const QString& Chemin, const FormatFichierBase& Format,
                                       QByteArray& Contenu)
{
    if (EstLectureSeuleOuAbsent(Chemin))
        return OuvertureFichierBase::NonLu;
    QString erreur;
    if (!LireFichierOctets(Chemin, Contenu, &erreur, TailleMaxFichierBase(Format), AuDelaTaille::Ignorer)) {
        // The failure is reported here, so a caller receiving Erreur only has to stop.
        SignalerLectureFichierBase(Format, erreur);
        return OuvertureFichierBase::Erreur;
    }
    // A file of length 0 has no header at all. It is told apart here because reading a header from
    // it would count as a truncated file.
    return Contenu.isEmpty() ? OuvertureFichierBase::Vide : OuvertureFichierBase::Ouvert;
}

// The order of the reads is the layout itself and must match EcrireEnteteFichierBase. The stream
// is checked once, after the last step, so the fields of Entete count only when the result is
// true.
bool LireEnteteFichierBase(LecteurEnregistrements& Flux, const FormatFichierBase& Format,
                           EnteteFichierBase& Entete)
{
    Entete.Nombre = Flux.LireMot();
    if (Format.AvecCompteur)
        Entete.Compteur = Flux.LireMot();
    if (Format.TailleSupplement > 0)
        Entete.Supplement = Flux.LireOctets(Format.TailleSupplement);
    Entete.Version = Flux.LireMot();
    Flux.Sauter(4 * 2);
    return Flux.Ok();
}

void SignalerLectureFichierBase(const FormatFichierBase& Format, const QString& Detail)
{
    SignalerErreur(Format.MessageLecture, Detail);
}

void EcrireEnteteFichierBase(EcrivainEnregistrements& Flux, const FormatFichierBase& Format,
                             const EnteteFichierBase& Entete)
{
    Flux.EcrireMot(Entete.Nombre);
    if (Format.AvecCompteur)
        Flux.EcrireMot(Entete.Compteur);
    if (Format.TailleSupplement > 0) {
        // The extra bytes are cut or padded with zeros to exactly TailleSupplement, so that the
        // version word lands where the reader looks for it. With a size of 6, a supplement of 4
        // bytes is followed by 2 zeros and one of 9 loses its last 3.
        const QByteArray supplement = Entete.Supplement.left(Format.TailleSupplement);
        Flux.EcrireOctets(supplement);
        Flux.EcrireZeros(Format.TailleSupplement - supplement.size());
    }
    Flux.EcrireMot(Entete.Version);
    Flux.EcrireZeros(4 * 2);
}

// On false Contenu is left untouched, so the caller must test the result before using it.
bool LireFichierBaseOuLever(const QString& Chemin, QByteArray& Contenu, qint64 TailleMax)
{
    if (EstLectureSeuleOuAbsent(Chemin))
        return false;
    QString erreur;
    if (!LireFichierOctets(Chemin, Contenu, &erreur, TailleMax, AuDelaTaille::Ignorer))
        throw ErreurFichierBase(erreur);
    return true;
}

void RemplacerFichierBaseOuLever(const QString& Chemin, const QByteArray& Contenu)
{
    // Never read again, but it has to live until the function ends: its scope covers both the mark
    // check and the replacement, even when an exception leaves early.
    ModeEcritureFichier modeEcriture;
    // Root may write a marked file, and the rename would replace it anyway:
    // the mark of another workstation is honoured here.
    if (EstMarqueUtilisation(Chemin))
        throw ErreurFichierBase(kFichierLectureSeule);
    QString erreur;
    if (!RemplacerFichier(Chemin, Contenu, &erreur))
        throw ErreurFichierBase(erreur);
}

// Bridges the throwing variant to the callers that expect a message and a bool. Only
// ErreurFichierBase is turned into a message; other exceptions pass through.
bool RemplacerFichierBase(const QString& Chemin, const FormatFichierBase& Format, const QByteArray& Contenu)
{
    try {
        RemplacerFichierBaseOuLever(Chemin, Contenu);
        return true;
    } catch (const ErreurFichierBase& erreur) {
        SignalerErreur(Format.MessageEcriture, erreur.Texte());
        return false;
    }
}

// Format serves only for its writing message, so a group of several files reports its failure
// under the heading of that one format.
bool ValiderEcrituresBase(TGroupeEcritures& Groupe, const FormatFichierBase& Format)
{
    QString erreur;
    if (Groupe.Valider(&erreur))
        return true;
    SignalerErreur(Format.MessageEcriture, erreur);
    return false;
}

// The in-use mark is not looked at here; a caller that must respect it tests it first, as
// LireFichierLibellesRedoublements does.
bool LireLignesFichierBase(const QString& Chemin, QStringList& Lignes, const QString& Message)
{
    QString erreur;
    if (!LireLignesTexte(Chemin, Lignes, &erreur)) {
        SignalerErreur(Message, erreur);
        return false;
    }
    return true;
}

bool EcrireLignesFichierBase(const QString& Chemin, const QStringList& Lignes, const QString& Message)
{
    ModeEcritureFichier modeEcriture;
    if (EstMarqueUtilisation(Chemin)) {
        SignalerErreur(Message, kFichierLectureSeule);
        return false;
    }
    QString erreur;
    // The second call runs only when the first one fails, and the message appears only when both
    // have failed.
    if (!EcrireLignesTexte(Chemin, Lignes, &erreur) && !EcrireLignesTexte(Chemin, Lignes, &erreur)) {
        SignalerErreur(Message, erreur);
        return false;
    }
    return true;
}

namespace {

// Record sizes by version word.
int TailleClasse(uint16_t Version)
{
    // Version 0 is 4 + 6 + 21 + 4 + 4 + 2 + 2 = 43, a text taking one byte more than its width.
    // Version 1 widens the code by 3 and the name by 5, giving 51, and later versions add a 16-bit
    // reserve, giving 53.
    return Version == 0 ? 43 : Version == 1 ? 51 : 53;
}
int TailleProfesseur(uint16_t Version)
{
    // The 51 bytes of difference are the 50-character Infos text and its extra byte.
    return Version == 0 ? 70 : 121;
}
int TailleDossierSynthese(uint16_t) { return 39; }
int TailleRegroupement(uint16_t) { return 25; }
// Two 32-bit numbers, shared by the grouping members and the students taken out of their class.
int TailleCouple(uint16_t) { return 8; }
int TailleNiveau(uint16_t) { return 33; }

// The first value says that the header carries a next-number counter, which makes it 7 words
// instead of 6. It must agree with the reader and writer below, which pass ProchainIdClasse.
const FormatFichierBase kFormatClasses{
    true, 0, TailleClasse,
    QStringLiteral("Erreur dans la lecture du fichier des classes (Quarvelo.db0)  : "),
    QStringLiteral("Erreur à l'enregistrement du fichier des classes (Quarvelo.db0)  : ")};
const FormatFichierBase kFormatProfesseurs{
    true, 0, TailleProfesseur,
    QStringLiteral("Erreur dans la lecture du fichier des professeurs (Quarvelo.db2)  : "),
    QStringLiteral("Erreur à l'enregistrement du fichier des professeurs (Quarvelo.db2)  : ")};
const FormatFichierBase kFormatDossiersSynthese{
    true, 0, TailleDossierSynthese,
    QStringLiteral("Erreur dans la lecture du fichier des dossiers de synthèses (Quarvelo.db4)  : "),
    QStringLiteral("Erreur à l'enregistrement du fichier des dossiers de synthèses (Quarvelo.db4)  : ")};
const FormatFichierBase kFormatRegroupements{
    true, 0, TailleRegroupement,
    QStringLiteral("Erreur dans la lecture du fichier des regroupements (Quarvelo.db6)  : "),
    QStringLiteral("Erreur à l'enregistrement du fichier des regroupements (Quarvelo.db6)  : ")};
// The reading message keeps the administration edition's spelling.
const FormatFichierBase kFormatElevesRegroupements{
    false, 0, TailleCouple,
    QStringLiteral("Erreur dans la lecture du fichier des élèves dans les regoupements (Quarvelo.db7)  : "),
    QStringLiteral("Erreur à l'enregistrement du fichier des élèves dans les regroupements (Quarvelo.db7)  : ")};
// Failures of this file reach the caller as exceptions: no message of its own.
const FormatFichierBase kFormatElevesSupprimes{false, 0, TailleCouple, QString(), QString()};
const FormatFichierBase kFormatNiveaux{
    true, 0, TailleNiveau, QStringLiteral("Erreur dans la lecture du fichier des niveaux (Quarvelo.db9)  : "),
    QString()};

const QString kLectureRedoublements =
    QStringLiteral("Erreur dans la lecture du fichier des libellés des redoublements (Quarvelo.dbb)  : ");
const QString kEcritureRedoublements =
    QStringLiteral("Erreur à l'enregistrement du fichier des libellés des redoublements (Quarvelo.dbb)  : ");

// CheminBase is read at each call, so a change of data folder applies from the next read or write.
QString Chemin(const QString& Nom)
{
    return CheminFichierBase(CheminBase, Nom);
}

// Fields are read into locals first because C++ does not fix the order in which function arguments
// are evaluated: reads placed directly in the make_shared call could run in the wrong order.
std::shared_ptr<TClasse> DecoderClasse(LecteurEnregistrements& e, uint16_t Version)
{
    const int32_t id = e.LireEntier32();
    const int largeurCode = Version == 0 ? 5 : 8;
    const int largeurNom = Version == 0 ? 20 : 25;
    const QString code = e.LireTexte(largeurCode);
    const QString nom = e.LireTexte(largeurNom);
    const int32_t pp1 = e.LireEntier32();
    const int32_t pp2 = e.LireEntier32();
    const int16_t ligne = e.LireEntier16();
    const int16_t colonne = e.LireEntier16();
    // The first two layouts end before this word, so it takes 0 there. Any version from 2 up reads
    // it, in line with TailleClasse.
    const int16_t reserve = Version == 0 || Version == 1 ? 0 : e.LireEntier16();
    return std::make_shared<TClasse>(id, code, nom, pp1, pp2, ligne, colonne, reserve);
}

// Writes the 53 bytes of layout 2 whatever version the list was read from, so saving a list loaded
// from an older file converts it.
void EncoderClasse(EcrivainEnregistrements& e, const TClasse& c)
{
    e.EcrireEntier32(c.Id);
    e.EcrireTexte(c.Code, 8);
    e.EcrireTexte(c.Nom, 25);
    e.EcrireEntier32(c.ProfPrincipal1);
    e.EcrireEntier32(c.ProfPrincipal2);
    e.EcrireEntier16(c.Ligne);
    e.EcrireEntier16(c.Colonne);
    e.EcrireEntier16(c.Reserve);
}

std::shared_ptr<TProfesseur> DecoderProfesseur(LecteurEnregistrements& e, uint16_t Version)
{
    const int32_t id = e.LireEntier32();
    const QString nom = e.LireTexte(25);
    const QString prenom = e.LireTexte(25);
    const uint8_t civilite = e.LireOctet();
    const int32_t matiere = e.LireEntier32();
    const QString code = e.LireTexte(8);
    // Version 0 records stop after the code; reading on would run past the 70 bytes the record
    // reader holds.
    const QString infos = Version == 0 ? QString() : e.LireTexte(50);
    return std::make_shared<TProfesseur>(id, nom, prenom, civilite, matiere, code, infos);
}

void EncoderProfesseur(EcrivainEnregistrements& e, const TProfesseur& p)
{
    e.EcrireEntier32(p.Id);
    e.EcrireTexte(p.Nom, 25);
    e.EcrireTexte(p.Prenom, 25);
    e.EcrireOctet(p.Civilite);
    e.EcrireEntier32(p.MatiereId);
    e.EcrireTexte(p.CodeProf, 8);
    e.EcrireTexte(p.Infos, 50);
}

std::shared_ptr<TDossSynth> DecoderDossierSynthese(LecteurEnregistrements& e, uint16_t)
{
    const int32_t id = e.LireEntier32();
    const QString nom = e.LireTexte(25);
    const QString motDePasse = e.LireTexte(8);
    return std::make_shared<TDossSynth>(id, nom, motDePasse);
}

void EncoderDossierSynthese(EcrivainEnregistrements& e, const TDossSynth& d)
{
    e.EcrireEntier32(d.Id);
    e.EcrireTexte(d.Nom, 25);
    e.EcrireTexte(d.MotDePasse, 8);
}

std::shared_ptr<TRgpment> DecoderRegroupement(LecteurEnregistrements& e, uint16_t)
{
    const int32_t id = e.LireEntier32();
    return std::make_shared<TRgpment>(id, e.LireTexte(20));
}

void EncoderRegroupement(EcrivainEnregistrements& e, const TRgpment& r)
{
    e.EcrireEntier32(r.Id);
    e.EcrireTexte(r.Nom, 20);
}

// The grouping comes first and the student second, the reverse of the student-first order in
// DecoderEleveSupprime.
std::shared_ptr<TEleveRgr> DecoderEleveRegroupement(LecteurEnregistrements& e, uint16_t)
{
    const int32_t regroupement = e.LireEntier32();
    return std::make_shared<TEleveRgr>(regroupement, e.LireEntier32());
}

void EncoderEleveRegroupement(EcrivainEnregistrements& e, const TEleveRgr& m)
{
    e.EcrireEntier32(m.RgpmentId);
    e.EcrireEntier32(m.EleveId);
}

// A pair made of the student and the class left behind, in the order EncoderEleveSupprime writes.
std::shared_ptr<TELSupprcla> DecoderEleveSupprime(LecteurEnregistrements& e, uint16_t)
{
    const int32_t eleve = e.LireEntier32();
    return std::make_shared<TELSupprcla>(eleve, e.LireEntier32());
}

void EncoderEleveSupprime(EcrivainEnregistrements& e, const TELSupprcla& s)
{
    e.EcrireEntier32(s.EleveId);
    e.EcrireEntier32(s.AncienneClasseId);
}

std::shared_ptr<TNiveau> DecoderNiveau(LecteurEnregistrements& e, uint16_t)
{
    const int32_t id = e.LireEntier32();
    const QString nom = e.LireTexte(20);
    const int32_t valeur1 = e.LireEntier32();
    const int32_t valeur2 = e.LireEntier32();
    return std::make_shared<TNiveau>(id, nom, valeur1, valeur2);
}

} // namespace

bool LireFichierClasses(ListeBase<TClasse>& Liste)
{
    // The counter is set once the header is read, before the records. It keeps its former value
    // when the file is missing, marked in use, unreadable or of length 0.
    return LireFichierBase(Chemin(kFichierClasses), kFormatClasses, Liste, DecoderClasse, &ProchainIdClasse);
}

bool LireFichierProfesseurs(ListeBase<TProfesseur>& Liste)
{
    return LireFichierBase(Chemin(kFichierProfesseurs), kFormatProfesseurs, Liste, DecoderProfesseur,
                           &ProchainIdProfesseur);
}

bool LireFichierDossiersSynthese(ListeBase<TDossSynth>& Liste)
{
    return LireFichierBase(Chemin(kFichierDossiersSynthese), kFormatDossiersSynthese, Liste,
                           DecoderDossierSynthese, &ProchainIdDossSynth);
}

bool LireFichierRegroupements(ListeBase<TRgpment>& Liste)
{
    return LireFichierBase(Chemin(kFichierRegroupements), kFormatRegroupements, Liste, DecoderRegroupement,
                           &ProchainIdRgpment);
}

bool LireFichierElevesRegroupements(ListeBase<TEleveRgr>& Liste)
{
    return LireFichierBase(Chemin(kFichierElevesRegroupements), kFormatElevesRegroupements, Liste,
                           DecoderEleveRegroupement);
}

bool LireFichierElevesSupprimes()
{
    const QString chemin = Chemin(kFichierElevesSupprimes);
    // Absence is handled first, so that a false from the read below normally means a file marked
    // in use, in which case the list is kept as it was.
    if (!ExisteFichier(chemin)) {
        ListeElSupprCla.clear();
        RemplacerFichierBaseOuLever(chemin, QByteArray());
        return false;
    }
    QByteArray contenu;
    if (!LireFichierBaseOuLever(chemin, contenu, TailleMaxFichierBase(kFormatElevesSupprimes)))
        return false;
    ListeElSupprCla.clear();
    if (contenu.isEmpty())
        return true;
    LecteurEnregistrements flux(std::move(contenu));
    EnteteFichierBase entete;
    // Either a short header or missing records ends here. The list was already emptied and keeps
    // the records decoded before the break.
    if (!LireEnteteFichierBase(flux, kFormatElevesSupprimes, entete)
        || !LireEnregistrementsFichierBase(flux, kFormatElevesSupprimes, entete, ListeElSupprCla,
                                           DecoderEleveSupprime))
        throw ErreurFichierBase(kFinFichierInattendue);
    return true;
}

bool LireFichierNiveaux(ListeBase<TNiveau>& Liste)
{
    // LireFichierBase empties the list only once the file is open, so without this line the levels
    // of a previous data set would remain when the file is missing or marked in use.
    Liste.clear();
    return LireFichierBase(Chemin(kFichierNiveaux), kFormatNiveaux, Liste, DecoderNiveau, &ProchainIdNiveau);
}

// Takes its folder from the caller, whereas EnregistrerFichierLibellesRedoublements writes to
// CheminBase.
bool LireFichierLibellesRedoublements(const QString& Dossier)
{
    const QString chemin = CheminFichierBase(Dossier, kFichierLibellesRedoublements);
    if (!ExisteFichier(chemin))
        return true;
    if (EstMarqueUtilisation(chemin))
        return false;
    QStringList lignes;
    if (!LireLignesFichierBase(chemin, lignes, kLectureRedoublements))
        return false;
    ListeRedoublements.clear();
    CompteurRedoublements = lignes.isEmpty() ? 0 : ConvertirEnEntier(lignes.first());
    // A number line left without its text at the end reads an empty text.
    for (qsizetype i = 1; i < lignes.size(); i += 2) {
        const QString texte = i + 1 < lignes.size() ? lignes[i + 1] : QString();
        ListeRedoublements.push_back(std::make_shared<TRedoublement>(ConvertirEnEntier(lignes[i]), texte));
    }
    return true;
}

bool EnregistrerFichierClasses(const ListeBase<TClasse>& Liste)
{
    // The 2 is the version word stored in the header and must name the layout EncoderClasse
    // writes; a mismatch would make the next reading cut the records at the wrong size.
    return EnregistrerFichierBase(Chemin(kFichierClasses), kFormatClasses, Liste, 2, EncoderClasse,
                                  ProchainIdClasse);
}

bool EnregistrerFichierProfesseurs(const ListeBase<TProfesseur>& Liste)
{
    return EnregistrerFichierBase(Chemin(kFichierProfesseurs), kFormatProfesseurs, Liste, 1, EncoderProfesseur,
                                  ProchainIdProfesseur);
}

bool EnregistrerFichierDossiersSynthese(const ListeBase<TDossSynth>& Liste)
{
    return EnregistrerFichierBase(Chemin(kFichierDossiersSynthese), kFormatDossiersSynthese, Liste, 0,
                                  EncoderDossierSynthese, ProchainIdDossSynth);
}

bool EnregistrerFichierRegroupements(const ListeBase<TRgpment>& Liste)
{
    return EnregistrerFichierBase(Chemin(kFichierRegroupements), kFormatRegroupements, Liste, 0,
                                  EncoderRegroupement, ProchainIdRgpment);
}

bool EnregistrerFichierElevesRegroupements(const ListeBase<TEleveRgr>& Liste)
{
    return EnregistrerFichierBase(Chemin(kFichierElevesRegroupements), kFormatElevesRegroupements, Liste, 0,
                                  EncoderEleveRegroupement);
}

void EnregistrerFichierElevesSupprimes()
{
    // ContenuFichierBase narrows the count to 16 bits, so 65536 records would be announced as 0.
    // EnregistrerFichierBase makes the same test but reports it, while this writer throws.
    if (ListeElSupprCla.size() > 0xFFFF)
        throw ErreurFichierBase(kTropEnregistrements);
    RemplacerFichierBaseOuLever(Chemin(kFichierElevesSupprimes),
                                ContenuFichierBase(kFormatElevesSupprimes, ListeElSupprCla, 0, EncoderEleveSupprime));
}

// Writes the counter, then two lines per label. A label has to fit on one line, because the reader
// pairs the lines by position.
bool EnregistrerFichierLibellesRedoublements()
{
    QStringList lignes;
    lignes.append(QString::number(CompteurRedoublements));
    for (const auto& libelle : ListeRedoublements) {
        lignes.append(QString::number(libelle->Id));
        lignes.append(libelle->Libelle);
    }
    return EcrireLignesFichierBase(Chemin(kFichierLibellesRedoublements), lignes, kEcritureRedoublements);
}

} // namespace qv
