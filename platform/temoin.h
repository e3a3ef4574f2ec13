#pragma once
// A run's witness in a folder: a small file named after its workstation,
// process and token, held under an exclusive flock while the run has a
// temporary name there, and removed (then let go) as the run's last hold
// there ends. The system lets the lock go when the run ends, killed or not,
// whatever its process number says from another PID namespace.
//
// A free lock is a veto lifted, not a proof: a lock taken through a view
// that keeps it to itself (a FUSE mount that does not forward locks) is
// free to every other view, and a file system that shares the folder
// between machines may not carry it. So the witness records its writer
// (workstation, process, PID namespace, boot, and whether the writer's view
// of the folder is one known to carry locks to every copy of this
// workstation), and a recovery takes a run for gone only where it is
// certain: the lock free, both views trusted and the same boot; or, the
// lock free, the same boot and the same PID namespace and the number gone.
// Anywhere else the witness cannot be judged, and its leftovers wait for
// the age bound. It is made readable to every user (0644, whatever the
// umask), opened for writing by its owner (an NFS client refuses an
// exclusive flock on a descriptor that is not) and tested by a recovery
// with a shared lock on a read-only descriptor.
#include "platform/nomstemporaires.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace qv {

// The most bytes a witness holds: a few short lines.
inline constexpr qint64 kTailleMaxTemoin = 512;

// This run's hold on its witness in a folder, for as long as the object
// lives: the first holder in a folder (known by its device and inode, not
// by the path's spelling) makes the witness, the last one removes it, even
// where a name of the run stays (a group whose renames failed): a
// committed group needs no judgement of its run, and what was never
// committed then waits for the age bound, which costs disk space only.
// The first witness a run makes in a folder also removes, each under its
// lock, the witnesses there of this workstation's runs that JugerTemoin
// finds certainly gone, or that record nothing yet (a run killed as it
// made it), and that have no other name of their run beside them, and the
// files a removal cut short whose holder is certainly gone
// (RetirerRetraitAbandonne): a run killed while it saved into a folder no
// recovery walks (an export) leaves nothing there for good. Not held
// (Tenu() false) where the folder takes no file or no lock: the run's
// names there keep the earlier form. A forked child holds nothing of its
// parent's witnesses.
class TTemoinDossier
{
public:
    explicit TTemoinDossier(const QString& Dossier);
    ~TTemoinDossier();
    TTemoinDossier(TTemoinDossier&& Autre) noexcept;
    TTemoinDossier& operator=(TTemoinDossier&&) = delete;
    TTemoinDossier(const TTemoinDossier&) = delete;
    TTemoinDossier& operator=(const TTemoinDossier&) = delete;

    bool Tenu() const { return tenu_; }

private:
    dev_t dev_ = 0;
    ino_t ino_ = 0;
    pid_t processus_ = 0;
    bool tenu_ = false;
};

// Whether this run holds its witness in Dossier now.
bool TemoinTenuDans(const QString& Dossier);
// The name of this run's witness in Dossier, or empty when it holds none
// there.
QString TemoinTenu(const QString& Dossier);
// Removes every witness of this run and lets it go, each still its own:
// done as the run ends, and by a child that ends without exit().
void LacherTemoins();

// What a recovery learns from the witness of a leftover's run.
enum class VieTemoin {
    Tenue,     // its lock is held: the run lives
    Finie,     // its run is certainly gone
    Incertaine // absent, unreadable, or not judgeable: the age decides
};

// Judges the witness Nom of the open folder Dossier, of the run Processus
// of the workstation Poste (as its names write it).
VieTemoin JugerTemoin(int Dossier, const QByteArray& Nom, const QString& Poste, qint64 Processus);
// Removes the witness Nom of the open folder Dossier, found abandoned,
// under its shared lock and while the name still designates the file
// locked; one whose lock is held stays. Where the file system refuses the
// lock, it goes as any leftover. Its folder synced after, unless not
// Synchroniser.
void RetirerTemoinLibre(int Dossier, const QByteArray& Nom, bool Synchroniser = true);

// Removes the file Nom of the open folder Dossier that a removal cut short
// (EstNomDeRetrait: a lock file of the program, a witness or a table's
// lock, on its way out, or for a moment another's on its way back to its
// name), where the holder it records, as a witness records its run (after
// a line of its own, a table lock's, or none), is certainly gone by the
// witness's rule, or where it is empty, as a witness alone that records
// nothing goes: under its shared lock, as RetirerTemoinLibre does. True
// when Nom is such a name and it went; one whose lock is held, whose
// holder may live, or whose record cannot be read stays, for the age
// bound, judged from the move that gave it the name. Its folder synced
// after, unless not Synchroniser.
bool RetirerRetraitAbandonne(int Dossier, const QString& Nom, bool Synchroniser = true);

// The one removal of a leftover of the open folder Dossier that a judgement
// found gone (an opening's, TJugeRestes, or a folder's first witness's
// sweep): a witness under its lock (RetirerTemoinLibre), a folder with all
// it holds, anything else as a file or a link. The judgements decide and
// never remove. The sweep syncs nothing (Synchroniser false): what comes
// back after a crash is only removed again.
void RetirerReste(int Dossier, const QString& Nom, bool EstDossier = false, bool Synchroniser = true);

// What a witness of this run records, written as by the run of the
// workstation Poste (encoded as names write it) under Processus: for the
// tests that play another run.
QByteArray ContenuTemoin(const QString& Poste, qint64 Processus, bool VueSure);

// For a lock of another kind whose file records its holder as a witness
// does (ContenuTemoin), its lock seen free on Fd: whether that holder is
// certainly gone, by the witness's rule. A record that cannot be read
// tells nothing (false).
bool EcrivainCertainementParti(int Fd, const QByteArray& Enregistrement);
// Whether the view of the file Fd is open on carries its locks to every
// copy of this workstation.
bool VueFichierSure(int Fd);

// Whether this view of Dossier is one known to carry its locks to every
// copy of this workstation (its file system), and whether a file system is
// one, by its type (statfs's f_type).
bool VueDossierSure(const QString& Dossier);
bool TypeVueSure(unsigned long TypeSystemeFichiers);

// Seams for the tests: the lock a recovery tries on a witness (flock by
// default), to make a lock look free to the opener while its owner holds
// it, as a FUSE view does; and whether a view of a folder (the descriptor
// of a file in it) is trusted to carry locks (by its file system, by
// default). Null gives the default back.
using EssaiVerrouTemoin = int (*)(int Fd, int Operation);
void DefinirEssaiVerrouTemoin(EssaiVerrouTemoin Essai);
using VueTemoinSure = bool (*)(int Fd);
void DefinirVueTemoinSure(VueTemoinSure Vue);

} // namespace qv
