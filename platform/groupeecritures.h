#pragma once
// Several files replaced together. While a group lives, RemplacerFichier
// writes each new file whole beside its target and leaves the rename to
// Valider, which first records every pending rename in a marker file, with
// what each temporary file and each target is at that moment (size, time of
// change, file number, and the SHA-256 of its content), then renames. A
// group may hold files of other folders than its own (the settings of a
// data set kept in the program's folder): its marker is then written in
// each of those folders too, its own folder's first, each listing every
// rename (whole paths for the other folders' files); once they are all
// written (the commit) the renames begin, and once those are made the
// markers go, the other folders' first and its own last.
//
// Once committed, a group only goes forward, and whoever comes first
// finishes it: its writer, or any opening of the folder (a finisher), from
// any workstation, PID namespace, view, user or boot, at once, without
// asking whether its writer lives, which no lock, number, host name or boot
// can tell in every arrangement. A finisher acts only on what it holds at
// the moment it acts: each target is read right before its own rename, the
// take recorded ("=prise", with the name the finisher takes the group's
// file under), the target read again (that record is a synced write to
// every marker), the file taken, and where the file system swaps two names
// at once (renameat2's RENAME_EXCHANGE) swapped in, and what came out is
// read: a newer save that came out goes back at once. Where no such call
// exists (a network folder) the moment between that last read and the
// rename stays open. A target that holds neither what the marker recorded
// nor the group's own file is a newer save: the group is stopped, and no
// opening finishes it after, even once the target holds again the bytes
// recorded (a change undone and saved); what it renamed stays. Stopped,
// its markers take a name of their own (NomMarqueurArrete: an earlier
// version takes it for a leftover of the writer's run, never for a marker
// to finish), then the change is recorded in them for the writer
// ("=change" and the rename's rank). Such a group's temporary files go
// (each recorded first, "=ote") only once its run is certainly gone or past
// the age. This is judged by content (the digest), never by times, which a
// copy or a restore of the folder resets and a coarse clock (a FAT key's
// two seconds) shares with a newer save; the file number is recorded but
// not compared, since removable and shared file systems renumber files.
//
// Nothing is concluded from a look a view may answer from its cache: each
// file is opened, its state asked of the file system itself (statx's
// AT_STATX_FORCE_SYNC, which makes a FUSE or NFS view ask its server), and
// read whole, the bytes read matching the size stated; a marker is read so
// too, to its end. A read that cannot be made so, a file or folder the
// system cannot look at just now (no descriptor left, an input error):
// nothing is known, nothing is recorded, and the group waits for the next
// opening. What a view keeps for itself (sshfs's own cache of attributes)
// only its mount options turn off.
//
// No step is taken whose record could not be written: a take whose
// "=prise" is refused is not made (one refused for want of rights is said,
// as a folder that cannot be written is), a file whose "=ote" is refused
// stays. A marker full of records (kTailleMaxMarqueur) takes the renames
// left without a take, as on a file system without a swap. A change whose
// record cannot be written still stops the group by its markers' name;
// where neither can be written, the next opening sees the change again as
// long as it stands. The markers are open to read and to record in for
// whoever may replace the files they name (ModeOuvertAuxRemplacants),
// whatever the writer's umask.
//
// Its writer knows its save by what it and the finishers did, never by
// reading its targets back through its own view (a network mount keeps a
// file's old size a while): it holds its markers open, and a temporary
// file of its found gone is a rename made for it unless a record there
// names it. A finisher records each rename it begins ("=prise") and ends
// ("=fait"): a writer finding its file gone between the two waits for the
// end (the file in place, or back under its name, which it then renames
// itself), its windows showing the wait cursor; past kAttenteFinisseurMs
// (the finisher killed or stalled holding it) it takes the file back, as
// the next opening does. A take-back takes the file first, under a name of
// its own recorded before, and only then reads it (ReprendrePrise): a
// finisher still holding the name then finds it gone and renames nothing.
// What it finds decides: the group's file goes back under its temporary
// name; the old target (what came out of a swap) goes, the rename made; a
// newer save that came out goes back in, the change seen. Where nothing is
// found under any name recorded, the rename was made (its finisher stopped
// before its "=fait"). A file of its found removed without its rename
// (its "=ote", or a "=change" for it: the group dropped under a writer
// stalled past the age) ends its renames, as its finishers would: the
// files it had not renamed go, and the save is said not made. A writer
// that cannot read its markers says nothing of its rename until it can. It reads its markers past the size a view
// keeps (see LireMarqueurOuvert). A rename the system refuses is tried
// again; where it still fails, or cannot be told, the writer says the save
// is made in part, naming the file, and leaves its markers for the next
// opening, which finishes it: never "failed" for a save that lands.
// Of several groups naming one file, the newest is taken first, by the
// time its newest temporary file had when its marker was written (a copy
// keeps it, in the marker); the older ones then find the file changed, so
// an older file never lands over a newer one.
//
// The group's life, and who acts in each of its states:
//
//   state                  | told by                    | its writer       | a finisher (any opening)
//   -----------------------+----------------------------+------------------+-------------------------------
//   temporary files only   | no marker, or one missing  | writes its       | nothing; removes them where
//   (not committed)        | with every temporary file  | markers          | its run is certainly gone
//                          | of the group there         |                  | or past the age
//   committed, k of n      | every marker, or a rename  | renames the rest;| renames the rest, each target
//   renamed                | seen made; no "=change"    | a file found     | read, "=prise" before it takes
//                          | or "=ote" record, markers  | gone: made, or   | the file (and its name), the
//                          | under their first name     | awaited where a  | target read again, swapped in,
//                          |                            | "=prise" has no  | "=fait" once in place; a file
//                          |                            | "=fait", then    | under a name recorded taken
//                          |                            | taken back       | back first
//   a change seen          | markers under the stopped  | renames the rest | nothing; drops its temporary
//                          | name, or a "=change" or    | (its save lands  | files and markers once its run
//                          | "=ote" record in one       | last) up to one  | is certainly gone or past the age
//                          |                            | found removed:   |
//                          |                            | the rest go      |
//   renames ended          | markers, no temporary file | removes its      | removes the markers at once
//                          | of the group left          | markers          |
//   nothing                | -                          | -                | -
//
// Every leftover an opening or a folder's first witness judges gone is
// removed by RetirerReste (temoin.h); the judgements (TJugeRestes, the
// sweep) decide only.
//
// A group with one of its markers missing is told by its temporary files
// (see TerminerMarqueur): all there, its markers are still being written
// (or its writer was killed doing so) and it is not committed; none there,
// its renames have ended and its marker goes at once; a rename seen made
// proves the commit. What was never committed (temporary files without a
// complete set of markers) leaves the old files whole, and is removed only
// where its run is certainly gone, or past kAgeRestesAbandonnes, a time no
// save lasts: that costs disk space, never a mixed set.
//
// Who a leftover is: every temporary file and marker is named after its
// workstation (the host name), process and run (a token drawn at start: a
// sandbox or a container gives each run the same process number). A run
// holds, in each folder where it has a temporary name, its witness
// (temoin.h), and its names there carry its token after the letter 'V':
// such a leftover is judged by that witness, which proves its run gone
// only from the writer's own boot and PID namespace or views known to
// carry its lock, as it records them; otherwise the age decides, never the
// number. A run that holds no witness in a folder (the file system refuses
// the lock, or the folder the file) writes its names there with the letter
// 'A': those are judged by their age only. Names with no letter (a token
// of digits and small letters, or none) come from versions before
// witnesses and keep their rule: on this workstation, under this run's
// number or a number gone, their run is gone. Only what bears this run's
// token is its own. The workstation in the names is fixed at the run's
// first name, as the token is. A forked child is another run: it keeps
// neither the parent's token, nor its workstation name, nor its witnesses.
//
// A marker of this version says so ("=version 2" after the digests).
// Earlier markers, with digests or without, come from versions whose
// writers take no rename made for them: they are finished only once their
// writer is judged gone as above. One of the previous versions records
// states without digests: each file is judged by its size and time, as
// then, so a copy that reset the times drops its group. One of an earlier
// version (no recorded states) is completed, as it was then, only by its
// own workstation; any other drops it with its temporary files once it is
// past the age. A section a later version adds after the digests is passed
// over. One such group left half renamed, whose writer this run cannot
// tell gone (another workstation's), waits for it or the age, and the
// opening says so (TRestesGardes::NoterEnAttente).
//
// A marker renames only inside its own folder and the folders below it:
// relative paths without "." or "..", one of the program's temporary files
// over another file of the same folder, reached without passing through a
// link; a file of another folder is renamed only as that folder's own
// marker of the group lists it. A marker holding any other line (but in a
// section a later version adds after the digests, within the bound below),
// more renames than the largest group of the program makes
// (kRenommagesMaxGroupe), or more bytes than that group writes
// (kTailleMaxMarqueur, told by its size before any byte is read, so a
// marker of megabytes costs an opening nothing), is refused whole,
// renaming nothing: removed once its writer is judged gone, and left
// unread until then; a group that would pass the number of renames is not
// begun. A recovery holds one descriptor for each folder its renames
// reach, and walks below the folder it recovers from that folder's own
// descriptor, so a folder swapped for a link meanwhile leads nowhere.
//
// A group that the recovery would finish but whose folder cannot be
// written (no write bit, which root ignores, or a refused rename) renames
// nothing more and keeps its marker for an opening that can write; the
// recovery notes its files for the opening to say so.
#include "platform/nomstemporaires.h"
#include "platform/temoin.h"

#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <sys/stat.h>
#include <optional>
#include <vector>

namespace qv {

// The marker of renames still to make, as earlier runs named it (no
// workstation in it); hidden and temporary, so it never travels in an
// archive. Markers now add their workstation and process to it.
inline const QString kNomMarqueurRenommages = QStringLiteral(".~qvtmp-renommages");

// Past this age a leftover is abandoned, whoever wrote it. Ages are read on
// the folder's own clock (a file created there to read it), so a workstation
// whose clock is off judges them as well as any other.
inline constexpr qint64 kAgeRestesAbandonnes = 3600; // seconds

// The most renames one group makes: the whole base saved at once, its ten
// files and the two side files of the students and of the subjects.
inline constexpr qsizetype kRenommagesMaxGroupe = 12;

// The version this program's markers say they are ("=version 2" after
// the digests). Earlier markers say none.
inline constexpr int kVersionMarqueur = 2;

// The most bytes finishers add to a marker for one rename, 598: a
// "=prise" with its rank and the name the file was taken under (one of 255
// bytes at most, NAME_MAX) and a "=fait" around its rename, or a "=change"
// or an "=ote" (a word and its rank, 11 bytes at most), twice each, for
// two openings that see the group at once.
inline constexpr qsizetype kOctetsConstatsRenommage =
    2 * (qsizetype(sizeof "=prise 11 " - 1) + 255 + 1) + 6 * 11;

// How long a writer that finds one of its files taken by a finisher waits
// for that rename's end (a few file operations and one read of the file)
// before it takes the file back from where that finisher took it (killed
// holding it) and renames it itself.
inline constexpr qint64 kAttenteFinisseurMs = 2000;

// The most bytes a marker of that group holds, 108,798: for each rename two
// whole paths, each one the system opens (less than PATH_MAX, 4096 bytes,
// with its end of line), a line of two states (a size of at most 19 digits,
// seconds of at most 20 characters with their sign, nanoseconds of 9 and a
// file number of 20, with their blanks), one of two digests and its
// finishers' records, and the three section lines. A longer marker, told
// by its size before any byte is read, is no save.
inline constexpr qint64 kTailleMaxMarqueur =
    kRenommagesMaxGroupe * (2 * 4096 + (2 * (19 + 20 + 9 + 20 + 3) + 2) + (2 * 64 + 2) + kOctetsConstatsRenommage)
    + qint64(sizeof "=etats\n" - 1) + qint64(sizeof "=empreintes\n" - 1) + qint64(sizeof "=version 2\n" - 1);

class TGroupeEcritures
{
public:
    // A group opened inside another joins it: the outer one commits.
    explicit TGroupeEcritures(const QString& Dossier);
    // Not validated: the temporary files go, the old files stay.
    ~TGroupeEcritures();

    TGroupeEcritures(const TGroupeEcritures&) = delete;
    TGroupeEcritures& operator=(const TGroupeEcritures&) = delete;

    // Renames every file written in the group over its target, or finds
    // it renamed for the group. False with the system's text when a marker
    // cannot be written (nothing renamed), or for a temporary file found
    // gone that a finisher recorded not renamed (the group stopped for a
    // newer save); false with MessageEnregistrementPartiel when a rename
    // still fails once tried again (the markers stay for the next opening,
    // which finishes the save).
    bool Valider(QString* erreur = nullptr);

    // The group collecting renames, or null.
    static TGroupeEcritures* Actif();
    // Keeps the rename of a complete temporary file, of the bytes Contenu
    // (for its digest); a second file for the same target replaces the
    // first.
    void Differer(const QString& Provisoire, const QString& Cible, const QByteArray& Contenu);

private:
    void Abandonner();

    QString dossier_;
    bool inclus_ = false;
    QList<QPair<QString, QString>> renommages_;
    // The digest of each temporary file's bytes, by its path.
    QHash<QString, QByteArray> empreintes_;
    // This run's witnesses in the folders of its temporary files.
    std::vector<TTemoinDossier> temoins_;
};

// A seam for the tests: called by Valider after each marker it writes and
// after each rename it makes (or finds made), so that another copy may
// open the folder there. Empty: none.
void DefinirEtapeGroupe(std::function<void()> Etape);

// A seam for the tests: called by a recovery right before it puts a
// group's file over its target Cible, once it has read what the target
// holds. Empty: none.
void DefinirEtapeReprise(std::function<void(const QString& Cible)> Etape);

// The steps of a finisher (any opening) and of a writer past its own
// renames, each a moment where it may be killed or stalled, for the tests'
// seam below: the file named is the target the step is about (for the
// markers' steps, the marker).
enum class PointGroupe {
    DossierListe,      // a folder listed: its markers are read next
    CibleLue,          // the target read, before the take is recorded
    PriseConsignee,    // "=prise" written in every marker
    CibleRelue,        // the target read again after that record
    FichierPris,       // the group's file taken under the finisher's name
    FichierEchange,    // swapped with the target (or renamed over it)
    SortieRemise,      // a newer save that came out swapped back in
    FichierPose,       // in place, what came out removed; "=fait" next
    FaitConsigne,      // "=fait" written
    GroupeArrete,      // a change seen: the markers renamed as stopped
    ChangeConsigne,    // and "=change" written
    OteConsigne,       // a dropped group: "=ote" written, its file next
    MarqueursRetires,  // the group ended: its markers go next
    RepriseConsignee,  // a take-back from a name recorded: its own recorded
    RepriseTenue,      // the file taken under that own name
    RepriseRemise,     // a newer save found there swapped back in
    EcrivainAttend     // a writer waits for the finisher holding its file
};
void DefinirPointGroupe(std::function<void(PointGroupe Etape, const QString& Fichier)> Point);

// A seam for the tests: the statx by which a recovery asks the file system
// itself for a file's state (empty: the system's), so that a view that
// cannot answer fresh can be played.
void DefinirEtatFrais(std::function<int(int Fd, unsigned Masque, struct statx* Etat)> Etat);

// Seams for the tests: the writer's rename of each file of a group (empty:
// the system's), and whether a finisher may swap two names at once
// (false: as on a file system that cannot, a network folder).
void DefinirRenommageGroupe(std::function<int(const QByteArray& Provisoire, const QByteArray& Cible)> Renommage);
void DefinirEchangeAtomique(bool Permis);
// A seam for the tests: how long a writer waits for a finisher holding one
// of its files (0: kAttenteFinisseurMs).
void DefinirAttenteFinisseur(qint64 Ms);

// What a writer says of a committed group one of whose files could not
// take its place (Fichier, for the system's reason Raison): the save is
// made in part, and the next opening finishes it.
QString MessageEnregistrementPartiel(const QString& Fichier, const QString& Raison);

// Renames Provisoire over Cible and syncs their folder.
bool RenommerSurDisque(const QString& Provisoire, const QString& Cible, QString* erreur = nullptr);

// What the markers that stay keep from a recovery's removal of leftovers:
// each marker itself and the temporary files it names; for a marker that
// cannot be read, every temporary file of its writer (its workstation and
// process, or for an unnamed one the files that name no writer).
class TRestesGardes
{
public:
    void GarderFichier(const QString& Chemin);
    void GarderEcrivain(const QString& Marqueur);
    bool Garde(const QFileInfo& Reste) const;

    // The files of a group that stays because a folder it renames in
    // cannot be written, whole paths, each once.
    void NoterInacheve(const QString& Cible);
    QStringList Inacheves() const { return inacheves_; }

    // The files (whole paths) of a group an earlier version left half
    // renamed, which waits for its writer's workstation Poste to open the
    // folder again, or for ResteSecondes more, after which any opening
    // finishes it.
    struct EnAttente
    {
        QStringList fichiers;
        QString poste;
        qint64 resteSecondes = 0;
    };
    void NoterEnAttente(const QStringList& Cibles, const QString& Poste, qint64 ResteSecondes);
    QList<EnAttente> EnAttentes() const { return enAttente_; }

private:
    // A writer as its names tell it (workstation, process and run), or
    // none for an unnamed marker.
    struct Ecrivain
    {
        bool nomme = false;
        QString poste;
        qint64 processus = 0;
        QString jeton;
    };
    QSet<QString> fichiers_;
    QList<Ecrivain> ecrivains_;
    QStringList inacheves_;
    QList<EnAttente> enAttente_;
};

// Completes or drops (see above) the groups of the markers of Dossier,
// then removes those markers; the markers of groups not committed whose
// run may live, and earlier versions' of saves that may be under way, are
// left alone. True when no marker stays; false when one does (its renames
// failed, its group is not seen whole from here, or it waits for its run).
bool TerminerRemplacementsInterrompus(const QString& Dossier);
// The same for a recovery that walks the folder from its descriptor
// (DossierOuvert, Dossier its path) and has listed it (folders among the
// entries are passed over), judges its leftovers with Juge and learns in
// Gardes what the markers that stay keep.
class TJugeRestes;
struct EntreeDossier;
bool TerminerRemplacementsInterrompus(int DossierOuvert, const QString& Dossier, const QList<EntreeDossier>& Entrees,
                                      TJugeRestes& Juge, TRestesGardes& Gardes);

// What an opening does with everything it finds in the open folder
// DossierOuvert (Dossier its path) and below: it finishes or drops the
// groups of the markers there (TerminerRemplacementsInterrompus), then
// removes what gone runs left (their files, witnesses, the folders of a
// killed extraction, a free table lock), each judged by Juge and removed by
// RetirerReste; a marker that stays keeps, in Gardes, the files it names.
// Each folder is walked from the one above it through its own descriptor,
// after a change made there (SonderDossier) so that a view's cache of it
// is not what is listed; links are neither followed nor removed.
void RetirerRestesDans(int DossierOuvert, const QString& Dossier, TJugeRestes& Juge, TRestesGardes& Gardes);

// Markers written without the digests of their files, as the previous
// version wrote them: for the benchmark of what the digests cost, and the
// tests of such markers. True (with digests) by default.
void DefinirEmpreintesMarqueurs(bool Ecrites);

// Judges, for one recovery, whether a leftover (a temporary file or folder,
// a witness, or a marker of a group never committed or of an earlier
// version) is certainly abandoned, by its name's form (see above). The
// folder's clock is read once, when a first age is needed.
class TJugeRestes
{
public:
    explicit TJugeRestes(const QString& Dossier) : dossier_(Dossier) {}
    // It decides and removes nothing.
    bool Abandonne(const QFileInfo& Reste);
    // The same for the leftover Nom of the open folder Dossier, where its
    // writer's witness lies, last changed at DateNs (nanoseconds since the
    // epoch), as a walk of open folders saw it.
    bool Abandonne(int Dossier, const QString& Nom, std::optional<qint64> DateNs);
    // Whether the witness Nom of the open folder Dossier is to go: its run
    // gone (or past the age), or it records nothing yet, and no other name
    // of its run beside it. It goes under its lock (RetirerTemoinLibre),
    // never by its name, which its run may have just made again.
    bool TemoinARetirer(int Dossier, const QString& Nom, std::optional<qint64> DateNs);
    // The folder's clock, seconds since the epoch, read once; nothing where
    // the folder takes no file.
    std::optional<qint64> Horloge();

private:
    bool Juger(int Dossier, const QString& Nom, std::optional<qint64> DateNs);
    QString dossier_;
    std::optional<qint64> maintenant_;
};

} // namespace qv
