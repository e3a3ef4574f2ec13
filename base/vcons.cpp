/*
 * Keeps the register of data sets in memory and on disk, and derives the year's folder and file
 * names from today's date. PreparerDossierAnnee must run first, because it fills
 * NomFichierRegistre and CheminRelatifJeux, from which the other paths are built.
 * OuvrirRegistreDonnees then loads ListeVCons or creates an empty register, and
 * MettreAJourRegistre changes the list and rewrites the whole file. A set is identified by
 * NumDossier, NumSelection and Genre together. Around this stand the last-use journal of a set,
 * closing messages, a wait for a drive and a sort by name.
 */
#include "base/vcons.h"

#include "base/fichiersoutils.h"
#include "base/globales.h"
#include "base/modefichier.h"
#include "base/outils.h"
#include "platform/arretprogramme.h"
#include "platform/bip.h"
#include "platform/boitemessage.h"
#include "platform/erreursysteme.h"
#include "platform/fichiertexte.h"
#include "platform/fluxenregistrement.h"
#include "platform/horloge.h"
#include "platform/marqueutilisation.h"
#include "platform/nomsfichiers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qv {

// The register is written in this order, so a sort lasts on disk once the list is saved.
ListeBase<TVCons> ListeVCons;
// Null once the register is opened, until a set is chosen or added.
std::shared_ptr<TVCons> VConsCourant;
QString NomFichierRegistre;
QString CheminRelatifJeux;
QString CheminJeuDonnees;
int NombreEssaisMotDePasse = 0;

namespace {

// These lengths cut the values in Create and are also the text widths passed when reading and
// writing a record. Changing one changes the record's layout, which kTailleEnregistrementRegistre
// must match.
constexpr int kLongueurNomJeu = 25;
constexpr int kLongueurMotDePasse = 8;

const QString kSuffixeJournal = QStringLiteral("journal.qvc");

QString MessageEcritureRegistre(const QString& chemin)
{
    return QStringLiteral("Erreur à l'enregistrement du registre des jeux de données (") + chemin
           + QStringLiteral(") : ");
}

// The journal's name follows the folder's own name, so the folder is taken
// without its final '/'.
QString CheminJournal(const QString& Dossier)
{
    // A folder "Doss4/Cons3/" gives "Doss4/Cons3journal.qvc": the journal lies beside the folder,
    // not inside it.
    return SansSeparateurFinal(Dossier) + kSuffixeJournal;
}

// Genre is part of the key because two sets may share both numbers, as "Sel2" and "Cons2" do in
// one folder.
bool MemesCles(const TVCons& jeu, int32_t NumDossier, int32_t NumSelection, uint8_t Genre)
{
    return jeu.NumDossier == NumDossier && jeu.NumSelection == NumSelection && jeu.Genre == Genre;
}

} // namespace

TVCons::TVCons(const QString& NomDossier, const QString& NomSelection, int32_t NumDossier, int32_t NumSelection,
               const QString& MotDePasse, uint8_t Genre)
{
    Create(NomDossier, NomSelection, NumDossier, NumSelection, MotDePasse, Genre);
}

// Also called on an entry already in the list, which changes in place so that pointers to it stay
// valid. Cutting the texts here keeps memory in step with what a record can hold.
void TVCons::Create(const QString& NomDossier, const QString& NomSelection, int32_t NumDossier,
                    int32_t NumSelection, const QString& MotDePasse, uint8_t Genre)
{
    this->NomDossier = NomDossier.left(kLongueurNomJeu);
    this->NomSelection = NomSelection.left(kLongueurNomJeu);
    this->NumDossier = NumDossier;
    this->NumSelection = NumSelection;
    this->MotDePasse = MotDePasse.left(kLongueurMotDePasse);
    this->Genre = Genre;
}

void PreparerDossierAnnee()
{
    const QDate aujourdhui = Aujourdhui();
    // The year turns in September: August 2031 gives 2030 and "QVM30", September 2031 gives
    // "QVM31".
    const int annee = aujourdhui.month() >= 9 ? aujourdhui.year() : aujourdhui.year() - 1;
    const QString yy = QString::number(annee).right(2);
    const QString annuel = QStringLiteral("QVM") + yy;
    const QString dossierAnnuel = DossierEcritureProgramme() + annuel;

    // The older edition kept its sets in "Donnees": they become this year's.
    const QString anciennesDonnees = ResoudreChemin(DossierEcritureProgramme() + QStringLiteral("Donnees"));
    // Has to come before the creation below: once this year's folder exists, the old sets are no
    // longer moved into its place.
    if (QFileInfo(anciennesDonnees).isDir() && !QFileInfo::exists(dossierAnnuel))
        QDir().rename(anciennesDonnees, dossierAnnuel);

    if (!QFileInfo(dossierAnnuel).isDir() && !CreerDossiersDonnees(dossierAnnuel))
        AfficherMessage(TypeMessage::Avertissement,
                        QStringLiteral("Impossible de créer le répertoire ") + annuel + QStringLiteral("."));

    // Set before the lines below, since CheminRegistre() builds its path from this name.
    NomFichierRegistre = QStringLiteral("quarve") + yy + QStringLiteral(".dbn");
    const QString ancienRegistre = ResoudreChemin(DossierEcritureProgramme() + QStringLiteral("quarvelo.dbn"));
    if (QFileInfo(ancienRegistre).isFile() && !QFileInfo::exists(CheminRegistre()))
        QFile::rename(ancienRegistre, CheminRegistre());

    // Ends without a number, which CheminDossierJeux appends: "QVM30/Doss" and 4 give
    // "QVM30/Doss4".
    CheminRelatifJeux = annuel + QStringLiteral("/Doss");
}

// For folder 4 and selection 2, kGenreSelection gives "/Sel2" under "Doss4", or "/ExS2" for the
// previous copy. Any other Genre gives "/Cons2" or "/ExC2".
QString CheminJeu(int32_t NumDossier, int32_t NumSelection, uint8_t Genre, bool AncienneCopie)
{
    QString prefixe;
    if (Genre == kGenreSelection)
        prefixe = AncienneCopie ? QStringLiteral("/ExS") : QStringLiteral("/Sel");
    else
        prefixe = AncienneCopie ? QStringLiteral("/ExC") : QStringLiteral("/Cons");
    return CheminDossierJeux(NumDossier) + prefixe + QString::number(NumSelection);
}

QString CheminDossierJeux(int32_t NumDossier)
{
    return DossierEcritureProgramme() + CheminRelatifJeux + QString::number(NumDossier);
}

QString CheminRegistre()
{
    return DossierEcritureProgramme() + NomFichierRegistre;
}

bool LireRegistreDonnees()
{
    const QString chemin = ResoudreChemin(CheminRegistre());
    // This return and the one after a failed read come before the list is cleared, so the sets
    // already in memory are kept.
    if (EstLectureSeuleOuAbsent(chemin))
        return false;
    QByteArray octets;
    QString erreur;
    if (!LireFichierOctets(chemin, octets, &erreur)) {
        SignalerErreur(QStringLiteral("Erreur dans la lecture du registre des jeux de données (") + chemin
                           + QStringLiteral(") : "),
                       erreur);
        return false;
    }
    ListeVCons.clear();
    // An empty file is a valid register without sets, as OuvrirRegistreDonnees creates it, so it
    // must not reach the header reading below.
    if (octets.isEmpty())
        return true;

    LecteurEnregistrements lecteur(std::move(octets));
    const int nombre = lecteur.LireMot();
    // The count takes the first two bytes of the header; the rest, written as zeros, is skipped.
    lecteur.Sauter(kTailleEnteteRegistre - 2);
    // Only whole records are taken: a file cut short keeps the sets it
    // still holds instead of stopping start-up.
    const int entiers = lecteur.Ok() ? int(lecteur.Restant() / kTailleEnregistrementRegistre) : 0;
    const int lisibles = std::min(nombre, entiers);
    for (int i = 0; i < lisibles; ++i) {
        const QString nomDossier = lecteur.LireTexte(kLongueurNomJeu);
        const QString nomSelection = lecteur.LireTexte(kLongueurNomJeu);
        const int32_t numDossier = lecteur.LireEntier32();
        const int32_t numSelection = lecteur.LireEntier32();
        const QString motDePasse = lecteur.LireTexte(kLongueurMotDePasse);
        // Stored as a 32-bit integer, of which only the low byte is kept.
        const uint8_t genre = uint8_t(lecteur.LireEntier32() & 0xFF);
        ListeVCons.push_back(
            std::make_shared<TVCons>(nomDossier, nomSelection, numDossier, numSelection, motDePasse, genre));
    }
    // A short file brings a warning but still answers true, since the sets read are usable.
    if (lisibles < nombre || !lecteur.Ok())
        SignalerErreur(QStringLiteral("Le registre des jeux de données (") + chemin
                           + QStringLiteral(") est incomplet : %1 jeu(x) de données lu(s) sur %2.")
                                 .arg(lisibles)
                                 .arg(nombre),
                       QString(), TypeMessage::Avertissement);
    return true;
}

// Writes the fields in the order LireRegistreDonnees takes them; the two must change together.
bool EcrireRegistreDonnees()
{
    EcrivainEnregistrements ecrivain;
    ecrivain.EcrireMot(uint16_t(ListeVCons.size() & 0xFFFF));
    ecrivain.EcrireZeros(kTailleEnteteRegistre - 2);
    for (const auto& jeu : ListeVCons) {
        ecrivain.EcrireTexte(jeu->NomDossier, kLongueurNomJeu);
        ecrivain.EcrireTexte(jeu->NomSelection, kLongueurNomJeu);
        ecrivain.EcrireEntier32(jeu->NumDossier);
        ecrivain.EcrireEntier32(jeu->NumSelection);
        ecrivain.EcrireTexte(jeu->MotDePasse, kLongueurMotDePasse);
        ecrivain.EcrireEntier32(jeu->Genre);
    }

    const QString chemin = ResoudreChemin(CheminRegistre());
    // Tested before anything is written, so a register marked as in use is left as it is.
    if (EstMarqueUtilisation(chemin)) {
        SignalerErreur(MessageEcritureRegistre(chemin), kFichierLectureSeule);
        return false;
    }
    ModeEcritureFichier modeEcriture;
    QString erreur;
    if (!RemplacerFichier(chemin, ecrivain.Donnees(), &erreur)) {
        SignalerErreur(MessageEcritureRegistre(chemin), erreur);
        return false;
    }
    return true;
}

void OuvrirRegistreDonnees(const std::function<void()>& MontrerAssistant)
{
    const QString chemin = ResoudreChemin(CheminRegistre());
    if (QFileInfo::exists(chemin)) {
        // The result is not tested: the assistant is still shown after a failed read.
        LireRegistreDonnees();
    } else {
        ModeEcritureFichier modeEcriture;
        QString erreur;
        if (!RemplacerFichier(chemin, QByteArray(), &erreur))
            SignalerErreur(MessageEcritureRegistre(chemin), erreur);
    }
    NombreEssaisMotDePasse = 0;
    VConsCourant.reset();
    // An empty function is accepted and skipped; calling it would throw std::bad_function_call.
    if (MontrerAssistant)
        MontrerAssistant();
}

bool MettreAJourRegistre(int Mode, int32_t NumDossier, int32_t NumSelection, const QString& NomDossier,
                         const QString& NomSelection, const QString& MotDePasse, uint8_t Genre)
{
    switch (Mode) {
    // Changes each matching entry but leaves its keys as they were, so this mode cannot renumber a
    // set. VConsCourant is a separate object and does not follow the change.
    case kRegistreModifier:
        for (const auto& jeu : ListeVCons)
            if (MemesCles(*jeu, NumDossier, NumSelection, Genre))
                jeu->Create(NomDossier, NomSelection, NumDossier, NumSelection, MotDePasse, Genre);
        break;
    case kRegistreAjouter:
        // The current set is an object of its own, apart from its entry.
        VConsCourant = std::make_shared<TVCons>(NomDossier, NomSelection, NumDossier, NumSelection, MotDePasse, Genre);
        ListeVCons.push_back(std::make_shared<TVCons>(*VConsCourant));
        break;
    // Without a match ChercherVCons gives null, which no entry equals, so the search reaches the
    // end and nothing is erased.
    case kRegistreSupprimer: {
        const auto trouve = std::find(ListeVCons.begin(), ListeVCons.end(),
                                      ChercherVCons(NumDossier, NumSelection, Genre));
        if (trouve != ListeVCons.end())
            ListeVCons.erase(trouve);
        break;
    }
    default:
        break;
    }
    // An unknown mode also comes here and rewrites the list unchanged. A false answer concerns the
    // file alone: the change stays in memory.
    return EcrireRegistreDonnees();
}

std::shared_ptr<TVCons> ChercherVCons(int32_t NumDossier, int32_t NumSelection, uint8_t Genre)
{
    for (const auto& jeu : ListeVCons)
        if (MemesCles(*jeu, NumDossier, NumSelection, Genre))
            return jeu;
    return nullptr;
}

// Gives the journal's first line, or an empty text when the file is missing, unreadable or without
// lines. The in-use mark is taken off before reading, so this call can alter the file's state.
QString LireDateDerniereUtilisation(const QString& Dossier)
{
    const QString chemin = ResoudreChemin(CheminJournal(Dossier));
    if (!QFileInfo(chemin).isFile())
        return QString();
    OterMarqueUtilisation(chemin);
    QStringList lignes;
    if (!LireLignesTexte(chemin, lignes) || lignes.isEmpty())
        return QString();
    return lignes.first();
}

bool EcrireDateDerniereUtilisation(const QString& Dossier)
{
    const QDateTime maintenant = Maintenant();
    QString texte = maintenant.date().toString(QStringLiteral("dd/MM/yyyy"));
    // The time is left out only at midnight to the millisecond; thirty seconds later "00:00" is
    // added.
    if (maintenant.time().msecsSinceStartOfDay() != 0)
        texte += QLatin1Char(' ') + maintenant.time().toString(QStringLiteral("hh:mm"));

    const QString chemin = ResoudreChemin(CheminJournal(Dossier));
    const QString message = QStringLiteral("Erreur à l'enregistrement du fichier ") + chemin + QStringLiteral(" : ");
    if (EstMarqueUtilisation(chemin)) {
        SignalerErreur(message, kFichierLectureSeule);
        return false;
    }
    ModeEcritureFichier modeEcriture;
    QString erreur;
    if (!EcrireLignesTexte(chemin, {texte}, &erreur)) {
        SignalerErreur(message, erreur);
        return false;
    }
    return true;
}

// Code 2 warns and then stops the program with status 0, code 3 only warns, and other values do
// nothing.
void FermerModule(int Code)
{
    if (Code == 2) {
        AfficherMessage(TypeMessage::Avertissement, kFermetureModule);
        ArreterProgramme(0);
    }
    if (Code == 3)
        AfficherMessage(TypeMessage::Avertissement, kChargementEchoue);
}

// Without Demander, the drive is tested once and the result returned. With it, the question comes
// back after each failed test until the drive answers or the user cancels, which gives false. Each
// failed test beeps.
bool AttendreDisquette(bool Demander, const QString& Message, const QString& Lecteur)
{
    const auto tester = [&Lecteur] {
        const bool present = TesterLecteur(Lecteur);
        if (!present)
            BipDefaut();
        return present;
    };
    bool present = tester();
    if (!Demander)
        return present;
    while (!present) {
        if (AfficherMessage(TypeMessage::Information, Message, BoutonsMessage::OkAnnuler) != ReponseMessage::Ok)
            return false;
        present = tester();
    }
    return true;
}

int ComparerNomsSelections(const TVCons& Item1, const TVCons& Item2)
{
    return ComparerSansAccents(Item1.NomSelection, Item2.NomSelection);
}

// The stable sort keeps sets whose names compare equal in their previous order, so sorting again
// does not shuffle them.
void TrierListeVCons()
{
    std::stable_sort(ListeVCons.begin(), ListeVCons.end(),
                     [](const auto& a, const auto& b) { return ComparerNomsSelections(*a, *b) < 0; });
}

} // namespace qv
