#include "base/reprisedonnees.h"

#include "platform/boitemessage.h"
#include "platform/dossierouvert.h"
#include "platform/groupeecritures.h"

#include <QFileInfo>
#include <QSet>

namespace qv {

namespace {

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
    RetirerRestesDans(ouvert.fd(), dossier, juge, gardes);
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
