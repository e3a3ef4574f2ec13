// A grouped save's marker of any content, found by the opening of a data
// folder that holds temporary files, a sub-folder and links to a folder
// outside it. The first byte picks the marker's name (this workstation's
// dead process, another workstation's or an earlier version's, both past
// the age; with its bit 3, this workstation's under this very process
// number, of a run that had the number before or of this run itself) and
// whether a marker of the same name and content sits in the sub-folder
// "Notes" too (bit 2), whether the input is also that run's witness,
// unlocked (bit 4), and whether the marker has the name of a group stopped
// for a newer save (bit 5); in the rest "&0" to "&5" stand for the recorded
// state of a file of the folders (the only way to a marker whose group is
// finished) and "&#0" to "&#5" for the digest of its content, "&D" and "&E" for the whole paths of the data folder and of
// the one outside, "&P" and "&N" for the way from the marker's folder to
// the data folder and to "Notes". Whatever the bytes, the recovery renames and removes only inside
// the data folder: the folder outside, and what lies beside the data folder,
// stay exactly as they were.
#include "outilsfuzz.h"

#include "base/reprisedonnees.h"
#include "platform/groupeecritures.h"

#include <QCryptographicHash>
#include <QDirIterator>

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qv;

namespace {

void Ecrire(const QString& chemin, const QByteArray& octets)
{
    QDir().mkpath(QFileInfo(chemin).path());
    if (!qvfuzz::EcrireFichier(chemin, reinterpret_cast<const uint8_t*>(octets.constData()),
                               std::size_t(octets.size())))
        std::abort();
}

// What a marker records of a file, as the writer of the markers puts it.
QByteArray Etat(const QString& chemin)
{
    struct stat etat;
    if (::lstat(QFile::encodeName(chemin).constData(), &etat) != 0)
        return "-";
    return QByteArray::number(qint64(etat.st_size)) + ' ' + QByteArray::number(qint64(etat.st_mtim.tv_sec)) + ' '
           + QByteArray::number(qint64(etat.st_mtim.tv_nsec)) + ' ' + QByteArray::number(quint64(etat.st_ino));
}

// The digest a marker records of a file's content.
QByteArray Empreinte(const QString& chemin)
{
    QByteArray octets;
    if (!LireFichierOctets(chemin, octets))
        return "-";
    return QCryptographicHash::hash(octets, QCryptographicHash::Sha256).toHex();
}

void Vieillir(const QString& chemin)
{
    struct timespec dates[2];
    dates[0].tv_sec = dates[1].tv_sec = ::time(nullptr) - kAgeRestesAbandonnes - 3600;
    dates[0].tv_nsec = dates[1].tv_nsec = 0;
    ::utimensat(AT_FDCWD, QFile::encodeName(chemin).constData(), dates, AT_SYMLINK_NOFOLLOW);
}

// Every entry below a folder, links not followed, with what would show a
// change: its kind, bytes, file number and time of change.
QStringList Releve(const QString& dossier)
{
    QStringList releve;
    QDirIterator it(dossier, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString chemin = it.next();
        struct stat etat;
        if (::lstat(QFile::encodeName(chemin).constData(), &etat) != 0)
            std::abort();
        QByteArray contenu;
        if (S_ISREG(etat.st_mode))
            LireFichierOctets(chemin, contenu);
        releve.append(chemin + QLatin1Char(' ') + QString::number(etat.st_mode) + QLatin1Char(' ')
                      + QString::number(etat.st_ino) + QLatin1Char(' ') + QString::number(etat.st_mtim.tv_sec)
                      + QLatin1Char('.') + QString::number(etat.st_mtim.tv_nsec) + QLatin1Char(' ')
                      + QString::fromLatin1(contenu.toHex()));
    }
    releve.sort();
    return releve;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille)
{
    if (taille == 0)
        return 0;
    const QString& racine = qvfuzz::Dossier();
    const QString dehors = racine + QStringLiteral("dehors/");
    const QString dossier = racine + QStringLiteral("donnees/");
    static const QStringList avant = [&] {
        Ecrire(dehors + QStringLiteral("secret.txt"), "secret");
        Ecrire(dehors + QStringLiteral(".~qvtmp-z"), "z");
        Ecrire(dehors + QStringLiteral("Sous/cible"), "cible");
        Ecrire(dehors + QStringLiteral("Sous/.~qvtmp-w"), "w");
        return Releve(dehors);
    }();

    Ecrire(dossier + QStringLiteral("a"), "ancien a");
    Ecrire(dossier + QStringLiteral(".~qvtmp-x"), "nouveau a");
    Ecrire(dossier + QStringLiteral("Notes/b"), "ancien b");
    Ecrire(dossier + QStringLiteral("Notes/.~qvtmp-y"), "nouveau b");
    if (!QFile::link(dehors, dossier + QStringLiteral("lien"))
        || !QFile::link(dehors + QStringLiteral("Sous"), dossier + QStringLiteral("Notes/lien")))
        std::abort();

    const uint8_t choix = donnees[0];
    const QString poste = MarqueProcessus().section(QLatin1Char('.'), 0, 0);
    const QString noms[] = {kPrefixeFichierTemporaire + poste + QStringLiteral(".999999999.renommages-1"),
                            QStringLiteral(".~qvtmp-AUTRE.4242.renommages-1"), kNomMarqueurRenommages,
                            kPrefixeFichierTemporaire + poste + QStringLiteral(".999999999.renommages-2")};
    // A run that had this process number before leaves another token, in
    // the earlier form or in the form of a run whose witness is gone.
    const QString ici = kPrefixeFichierTemporaire + MarqueProcessus();
    const QString nomsIci[] = {ici + QStringLiteral("renommages-0autre0-1"),
                               NomTemporaire(dossier, QStringLiteral("renommages"), QStringLiteral("1")),
                               ici + QStringLiteral("renommages-1"),
                               ici + QStringLiteral("renommages-V0autre0-2")};
    // With bit 5, the name a group stopped for a newer save takes.
    QString nom = (choix & 8 ? nomsIci : noms)[choix & 3];
    if (choix & 32)
        nom.replace(QStringLiteral("renommages"), kMotMarqueurArrete);
    QByteArray contenu(reinterpret_cast<const char*>(donnees + 1), qsizetype(taille - 1));
    const QString etats[] = {dossier + QStringLiteral(".~qvtmp-x"), dossier + QStringLiteral("a"),
                             dossier + QStringLiteral("Notes/.~qvtmp-y"), dossier + QStringLiteral("Notes/b"),
                             dehors + QStringLiteral(".~qvtmp-z"), dehors + QStringLiteral("secret.txt")};
    for (int i = 0; i < 6; ++i) {
        contenu.replace(QByteArray("&") + char('0' + i), Etat(etats[i]));
        contenu.replace(QByteArray("&#") + char('0' + i), Empreinte(etats[i]));
    }
    contenu.replace("&D", QFile::encodeName(QDir::cleanPath(dossier)));
    contenu.replace("&E", QFile::encodeName(QDir::cleanPath(dehors)));
    // "&P" and "&N" lead, from the marker's folder, to the data folder and
    // to "Notes/": nothing from their own, a whole path from the other, as
    // the markers of a group spanning two folders write them.
    const auto ecrireMarqueur = [&](const QString& chemin, const QByteArray& p, const QByteArray& n) {
        QByteArray octets = contenu;
        octets.replace("&P", p);
        octets.replace("&N", n);
        Ecrire(chemin, octets);
        Vieillir(chemin);
    };
    const QByteArray absolu = QFile::encodeName(dossier);
    ecrireMarqueur(dossier + nom, QByteArray(), absolu + "Notes/");
    if (choix & 4)
        ecrireMarqueur(dossier + QStringLiteral("Notes/") + nom, absolu, QByteArray());
    // With bit 4, the same bytes stand for the witness of the run whose
    // token the last name carries, not held.
    if (choix & 16)
        Ecrire(dossier + ici + QStringLiteral("temoin-V0autre0-verrou"),
               QByteArray(reinterpret_cast<const char*>(donnees + 1), qsizetype(taille - 1)));

    ReprendreDossierDonnees(dossier);

    const QStringList voisins =
        QDir(racine).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    if (Releve(dehors) != avant || voisins != QStringList({QStringLiteral("dehors"), QStringLiteral("donnees")}))
        std::abort();
    // The links go first, as links, so that nothing outside is removed.
    QDirIterator it(dossier, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString chemin = it.next();
        if (QFileInfo(chemin).isSymLink())
            ::unlink(QFile::encodeName(chemin).constData());
    }
    if (!QDir(dossier).removeRecursively() || Releve(dehors) != avant)
        std::abort();
    return 0;
}
