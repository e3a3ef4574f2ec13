#pragma once
// Text files of a data set: Windows-1252, one value per line, CR LF written,
// CR LF or bare LF read, no byte-order mark.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace qv {

// Replaces the file as a whole: written unbuffered to a temporary file in the
// same folder, synced to the disk, then renamed over the old one, so a short
// write, a full disk or a failed sync leaves the old file intact. On failure
// Erreur receives the system's text (French). A link is written through:
// its target is replaced. A target that is no regular file (a device, a
// FIFO, a socket), reached by its name or through a link, is refused with
// kPasFichierOrdinaire and nothing is written. While a TGroupeEcritures is
// alive the rename waits for its Valider. The new file gets the access
// below: the old one's when there was one, else its folder's.
bool RemplacerFichier(const QString& chemin, const QByteArray& contenu, QString* erreur = nullptr);

// The same for a file that whoever may replace the files of its folder
// reads and records in (ModeOuvertAuxRemplacants), never within a group:
// AvantRenommage gets the new file's temporary path once it is whole on
// the disk, right before it takes its name, so that its writer may hold it
// open from before anyone else can see it.
bool RemplacerFichierOuvert(const QString& chemin, const QByteArray& contenu,
                            const std::function<void(const QString& Provisoire)>& AvantRenommage,
                            QString* erreur = nullptr);

// A data folder may be shared by the users of one machine (one group, a
// folder 2770, its files 0660), each under their own umask. What the
// program makes new in a folder gets the access that folder gives:
// - its group's bits, as the folder gives them, whatever the umask, where
//   the folder is shared, that is where its group may add files there;
//   elsewhere (a folder of the user's own, 0755 or 0750) no more of them
//   than the umask lets through, as the files the owner made around it;
// - the others' bits never wider than the umask allows, whatever the folder;
// - a file: read and write for its owner; the group's read and write bits
//   above; the others' read bit where the folder gives it; never the
//   others' write bit, nor any execute bit;
// - a folder: everything for its owner; the group's bits above; the
//   others' read and search bits where the parent gives them, never their
//   write bit; the parent's setgid bit, so that what is made inside gets
//   its group.
// So under umask 077 a file is 0660 in a folder 2770 and 0600 in a folder
// 0755; under umask 022, 0644 in the latter.
// Its group is its folder's: the system gives it in a setgid folder, the
// creator elsewhere when it belongs to that group. The group's bits go
// only with the folder's group: left in the creator's own group, the new
// file or folder gets none, as that group was never given them. A file
// written to replace another keeps that one's mode and group (the group
// when its writer may give it). A file system that keeps no modes (a FAT
// key) refuses the change: what is made keeps what it gives, and nothing
// fails for it.
unsigned ModeFichierNouveau(unsigned ModeDossier, unsigned Masque);
unsigned ModeDossierNouveau(unsigned ModeParent, unsigned Masque);
// A file that whoever may replace the files of its folder must read and
// record in (a group's marker, which any of them may finish): besides what
// ModeFichierNouveau gives, read and write for the group and for the
// others where they may write and search the folder, whatever the umask,
// unless the folder keeps each one's files to their owner (its sticky
// bit). The group's bits go with the folder's group only, as above.
unsigned ModeOuvertAuxRemplacants(unsigned ModeDossier, unsigned Masque);
// This process's umask, read without being changed (another thread's file
// made meanwhile would get a changed one); 077 where the system does not
// tell it.
unsigned MasqueCreation();

// Gives the file open on Descripteur, just made in the folder Dossier, the
// access that folder gives.
void DonnerAccesDossier(int Descripteur, const QString& Dossier);

// Gives the file open on Descripteur, written to take the place of Cible
// and holding a copy of the data folder Source (a backup archive, which
// may go to any folder the user chooses), its access: Cible's mode and
// group when Cible is a regular file (not followed through a link), the
// user's choice; else its writer's, and its group's only where both
// Cible's folder and Source give that group their bits (ModeFichierNouveau),
// never the others'. False with errno set when the mode cannot be given.
bool DonnerAccesCopie(int Descripteur, const QString& Cible, const QString& Source);

// Creates the folder Chemin and the missing ones above it, as QDir::mkpath
// does, each with the access its parent gives. False with errno set when
// one cannot be made.
bool CreerDossiersDonnees(const QString& Chemin);

// Gives a file or folder moved into a data folder from elsewhere (a private
// temporary folder), and all it holds, the access its new place gives, as
// if each were made there new. A file carrying the in-use mark keeps it.
// Links are left alone. Each folder below is walked from its own
// descriptor, opened without following a link: a folder of the tree that
// another member of the group swaps for a link during the walk leads
// nowhere, never to a file outside the tree.
void DonnerAccesArbre(const QString& Chemin);

// For tests: called by DonnerAccesArbre once a folder's entries are
// listed, before any of them is given its access, with the folder's path;
// a null pointer takes it away.
using EtapeArbre = void (*)(const QString& Dossier);
void DefinirEtapeArbre(EtapeArbre Etape);

// The temporary files of the program's writers are hidden and named so that
// no mask of a data set's files takes them: they never travel in an archive.
// After the prefix each names its workstation and process (MarqueProcessus).
inline const QString kPrefixeFichierTemporaire = QStringLiteral(".~qvtmp-");
bool EstFichierTemporaire(const QString& nom);

// The system calls under the writer, for tests that make the disk fail: a
// null pointer puts the system's own back. Each returns what the system call
// does and sets errno on failure.
using EcritureDisque = long (*)(int descripteur, const char* octets, unsigned long taille);
using SynchronisationDisque = int (*)(int descripteur);
void DefinirEcritureDisque(EcritureDisque ecriture);
void DefinirSynchronisationDisque(SynchronisationDisque synchronisation);
// The sync of the writers, files and folders alike (the test's when set).
int SynchroniserDisque(int descripteur);

// The most a reader takes of a text or XML file, whose format sets no
// bound of its own: far above the largest file a data set holds (a
// synthesis table of a few megabytes), far below what would exhaust the
// memory. The fixed-record files give their own, smaller bounds.
inline constexpr qint64 kTailleMaxFichier = qint64(64) << 20;

// What a file longer than the reader's bound gets: refused, or, for a
// format whose readers ignore what follows its last record, read up to the
// bound and the rest left unread.
enum class AuDelaTaille { Refuser, Ignorer };

// The system's texts of the two refusals below, for the readers' messages.
inline const QString kPasFichierOrdinaire = QStringLiteral("Ce n'est pas un fichier ordinaire.");
inline const QString kFichierTropVolumineux = QStringLiteral("Le fichier est trop volumineux.");

// Whole-file read of a regular file (a link to one is followed) of at most
// TailleMax bytes. False with the system's text when it cannot be opened,
// when it is not a regular file (a FIFO would hold the opening for ever, a
// device would never end), or when it is longer than TailleMax and AuDela
// refuses it. Nothing waits: a FIFO is opened without blocking, then refused.
bool LireFichierOctets(const QString& chemin, QByteArray& contenu, QString* erreur = nullptr,
                       qint64 TailleMax = kTailleMaxFichier, AuDelaTaille AuDela = AuDelaTaille::Refuser);

// The same for the file Nom of an open folder, never through a link.
bool LireFichierOctetsDans(int Dossier, const QString& Nom, QByteArray& contenu, QString* erreur = nullptr,
                           qint64 TailleMax = kTailleMaxFichier);

// Opens a file to write it in place, O_WRONLY with Drapeaux added (O_APPEND,
// O_CREAT...): only a regular file (a link to one is followed). A FIFO
// would hold the opening until a reader comes, a device would swallow the
// bytes or never fill: either is refused with kPasFichierOrdinaire, and
// nothing waits, as the opening does not block. With O_CREAT a missing
// file is created in the folder, never at the end of a link that leads
// nowhere (refused with kPasFichierOrdinaire). The descriptor, blocking
// again, or -1 with Erreur set.
int OuvrirFichierEnPlace(const QString& chemin, int drapeaux, QString* erreur = nullptr);

// Adds Octets at the end of a file, created when missing, in one write on a
// file opened for appending (OuvrirFichierEnPlace): earlier bytes are never
// rewritten. False with the system's text on failure; a short write is a
// full disk.
bool AjouterAuFichier(const QString& chemin, const QByteArray& octets, QString* erreur = nullptr);

// The lines of a text. A last line without an end of line counts; a final
// end of line does not add an empty line.
QStringList DecouperLignes(const QByteArray& contenu);
QByteArray JoindreLignes(const QStringList& lignes);

// The lines of a text file, read by LireFichierOctets (TailleMax refused
// beyond).
bool LireLignesTexte(const QString& chemin, QStringList& lignes, QString* erreur = nullptr,
                     qint64 TailleMax = kTailleMaxFichier);
bool EcrireLignesTexte(const QString& chemin, const QStringList& lignes, QString* erreur = nullptr);

} // namespace qv
