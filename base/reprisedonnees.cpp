/*
 * Cleans a data folder on opening and tells the user which saves remain unfinished. The cleaning
 * itself is done by RetirerRestesDans, which fills a record of what had to stay; that record is
 * then turned into one warning for the files of a folder that cannot be written, and one for each
 * group waiting on another workstation. A set kept for the whole run stops the same file from
 * setting off a second warning.
 */
#include "base/reprisedonnees.h"

#include "platform/boitemessage.h"
#include "platform/dossierouvert.h"
#include "platform/groupeecritures.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace qv {

namespace {

// The files already said to wait for a folder that can be written: the
// start-up recovers the program's folders, which may hold the data folder,
// then the data folder itself, and each file is said once in a run.
QSet<QString>& InachevesSignales()
{
    // Being static, the set outlives each call, which is what lets a second recovery know what the
    // first one said.
    static QSet<QString> signales;
    return signales;
}

} // namespace

void ReprendreDossierDonnees(const QString& Dossier)
{
    // The absolute path gives a file the same key in the set however its folder was named by the
    // caller.
    const QString dossier = QFileInfo(Dossier).absoluteFilePath();
    const Descripteur ouvert = OuvrirDossier(dossier);
    if (ouvert.fd() < 0)
        return;
    TJugeRestes juge(dossier);
    TRestesGardes gardes;
    RetirerRestesDans(ouvert.fd(), dossier, juge, gardes);
    QStringList noms;
    for (const QString& fichier : gardes.Inacheves()) {
        if (InachevesSignales().contains(fichier))
            continue;
        InachevesSignales().insert(fichier);
        const QString nom = QFileInfo(fichier).fileName();
        // The set holds full paths but the message shows bare names, so files of the same name in
        // two folders appear once.
        if (!noms.contains(nom))
            noms.append(nom);
    }
    if (!noms.isEmpty())
        AfficherMessage(TypeMessage::Avertissement, MessageEnregistrementInacheve(noms));
    for (const TRestesGardes::EnAttente& attente : gardes.EnAttentes()) {
        QStringList nomsAttente;
        bool nouveau = false;
        for (const QString& fichier : attente.fichiers) {
            // Tested before the insert, which would otherwise make every file look known. One new
            // file is enough to show the message, and it then names the whole group, including
            // files already said.
            nouveau = !InachevesSignales().contains(fichier) || nouveau;
            InachevesSignales().insert(fichier);
            if (!nomsAttente.contains(QFileInfo(fichier).fileName()))
                nomsAttente.append(QFileInfo(fichier).fileName());
        }
        if (nouveau)
            AfficherMessage(TypeMessage::Avertissement,
                            MessageEnregistrementEnAttente(nomsAttente, attente.poste, attente.resteSecondes));
    }
}

QString MessageEnregistrementEnAttente(const QStringList& Fichiers, const QString& Poste, qint64 ResteSecondes)
{
    // Rounds up to whole minutes with a floor of 1: 61 seconds give 2, 60 give 1, and 0 still
    // gives 1.
    const qint64 minutes = std::max<qint64>(1, (ResteSecondes + 59) / 60);
    return QStringLiteral("Le dernier enregistrement de ") + Fichiers.join(QStringLiteral(", "))
           + QStringLiteral(", fait sur le poste ") + Poste
           + QStringLiteral(" par une version précédente de Quarvelo, n'est pas terminé : ces fichiers restent en "
                            "partie anciens. Il sera terminé à la prochaine ouverture du dossier des données sur ce "
                            "poste, ou sur tout poste dans ")
           + QString::number(minutes) + (minutes > 1 ? QStringLiteral(" minutes.") : QStringLiteral(" minute."));
}

QString MessageEnregistrementInacheve(const QStringList& Fichiers)
{
    return QStringLiteral("Le dernier enregistrement de ") + Fichiers.join(QStringLiteral(", "))
           + QStringLiteral(" n'a pas pu être terminé : le dossier des données est en lecture seule.");
}

} // namespace qv
