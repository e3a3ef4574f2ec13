#include "base/reprisedonnees.h"

#include "platform/boitemessage.h"
#include "platform/dossierouvert.h"
#include "platform/fichiertexte.h"
#include "platform/groupeecritures.h"
#include "platform/temoin.h"
#include "platform/verroufichier.h"
#include "platform/verroutableau.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>

namespace qv {

namespace {

// When a leftover was last changed, for its age. A removal's hidden name
// tells no run, and holds, for the few calls of a removal, either the
// remover's own file or another's on its way back: it is judged from the
// moment the file took the name (its change time, which the move sets),
// not from its last write, which a lock kept for long leaves old; past the
// age bound no live removal holds it.
std::optional<qint64> DateDuReste(int Dossier, const EntreeDossier& Entree)
{
    const QByteArray nom = QFile::encodeName(Entree.Nom);
    if (!EstNomDeRetrait(nom))
        return Entree.DateNs;
    struct stat etat;
    if (::fstatat(Dossier, nom.constData(), &etat, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return std::max(Entree.DateNs.value_or(0), qint64(etat.st_ctim.tv_sec) * 1000000000 + etat.st_ctim.tv_nsec);
}

// Completes, in Dossier and below, the renames of grouped saves cut short
// during them, then removes what dead writers left: their files, and the
// folders of a killed extraction with all they hold. Each folder's markers
// are honoured before its files are looked at, so a group saved in a folder
// below the one recovered keeps its new files; a marker that stays (its
// renames could not all be made, its group waits for its own workstation,
// or its save may be under way) keeps the files it names, for the next
// try. What a save still under way holds, here or on another workstation,
// is not touched. Each folder is entered from the one above it and worked
// on through its own descriptor (Dossier, Chemin its path), so a folder
// swapped for a link meanwhile is not followed; links are neither followed
// nor removed.
void RetirerRestes(int Dossier, const QString& Chemin, TJugeRestes& Juge, TRestesGardes& Gardes)
{
    // The folder as it is, not as a view's cache of it showed it a while
    // ago: a committed group another workstation left there is finished.
    SonderDossier(Dossier);
    QList<EntreeDossier> entrees = ListerDossier(Dossier);
    TerminerRemplacementsInterrompus(Dossier, Chemin, entrees, Juge, Gardes);
    // The witnesses last: a gone run's goes once its other files have.
    std::stable_partition(entrees.begin(), entrees.end(),
                          [](const EntreeDossier& entree) { return !EstTemoin(entree.Nom); });
    for (const EntreeDossier& entree : entrees) {
        const QString chemin = QDir(Chemin).filePath(entree.Nom);
        if (entree.Lien || !EstFichierTemporaire(entree.Nom)) {
            if (entree.Dossier) {
                const Descripteur sous = OuvrirSousDossier(Dossier, entree.Nom);
                if (sous.fd() >= 0)
                    RetirerRestes(sous.fd(), chemin, Juge, Gardes);
            }
            continue;
        }
        // A table's lock goes only when free, however old: its table may
        // stay open for days.
        if (RangerVerrouTableau(Dossier, entree.Nom))
            continue;
        if (Gardes.Garde(QFileInfo(chemin)))
            continue;
        const bool va = EstTemoin(entree.Nom) ? Juge.TemoinARetirer(Dossier, entree.Nom, entree.DateNs)
                                              : Juge.Abandonne(Dossier, entree.Nom, DateDuReste(Dossier, entree));
        if (va)
            RetirerReste(Dossier, entree.Nom, entree.Dossier);
    }
}

// The files already said to wait for a folder that can be written: the
// start-up recovers the program's folders, which may hold the data folder,
// then the data folder itself, and each file is said once in a run.
QSet<QString>& InachevesSignales()
{
    static QSet<QString> signales;
    return signales;
}

} // namespace

void ReprendreDossierDonnees(const QString& Dossier)
{
    const QString dossier = QFileInfo(Dossier).absoluteFilePath();
    const Descripteur ouvert = OuvrirDossier(dossier);
    if (ouvert.fd() < 0)
        return;
    TJugeRestes juge(dossier);
    TRestesGardes gardes;
    RetirerRestes(ouvert.fd(), dossier, juge, gardes);
    QStringList noms;
    for (const QString& fichier : gardes.Inacheves()) {
        if (InachevesSignales().contains(fichier))
            continue;
        InachevesSignales().insert(fichier);
        const QString nom = QFileInfo(fichier).fileName();
        if (!noms.contains(nom))
            noms.append(nom);
    }
    if (!noms.isEmpty())
        AfficherMessage(TypeMessage::Avertissement, MessageEnregistrementInacheve(noms));
}

QString MessageEnregistrementInacheve(const QStringList& Fichiers)
{
    return QStringLiteral("Le dernier enregistrement de ") + Fichiers.join(QStringLiteral(", "))
           + QStringLiteral(" n'a pas pu être terminé : le dossier des données est en lecture seule.");
}

} // namespace qv
