#include "platform/fichiertexte.h"

#include "platform/cp1252.h"
#include "platform/erreursysteme.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>

namespace qv {

bool RemplacerFichier(const QString& chemin, const QByteArray& contenu, QString* erreur)
{
    QSaveFile fichier(chemin);
    // Writing through the final name would truncate it first; a file we may
    // not write directly is still replaced by the rename, as on the shared
    // folders the program was made for.
    fichier.setDirectWriteFallback(false);
    errno = 0;
    if (!fichier.open(QIODevice::WriteOnly)) {
        if (erreur)
            *erreur = TexteErreurFichier(fichier.error(), fichier.errorString());
        return false;
    }
    if (fichier.write(contenu) != contenu.size() || !fichier.commit()) {
        if (erreur)
            *erreur = TexteErreurFichier(fichier.error(), fichier.errorString());
        fichier.cancelWriting();
        return false;
    }
    return true;
}

bool LireFichierOctets(const QString& chemin, QByteArray& contenu, QString* erreur)
{
    QFile fichier(chemin);
    errno = 0;
    if (!fichier.open(QIODevice::ReadOnly)) {
        if (erreur)
            *erreur = TexteErreurFichier(fichier.error(), fichier.errorString());
        return false;
    }
    contenu = fichier.readAll();
    if (fichier.error() != QFileDevice::NoError) {
        if (erreur)
            *erreur = TexteErreurFichier(fichier.error(), fichier.errorString());
        return false;
    }
    return true;
}

QStringList DecouperLignes(const QByteArray& contenu)
{
    QStringList lignes;
    qsizetype debut = 0;
    const qsizetype n = contenu.size();
    while (debut < n) {
        qsizetype fin = contenu.indexOf('\n', debut);
        if (fin < 0)
            fin = n;
        qsizetype finTexte = fin;
        if (finTexte > debut && contenu[finTexte - 1] == '\r')
            --finTexte;
        lignes.append(DepuisCp1252(QByteArrayView(contenu.constData() + debut, finTexte - debut)));
        debut = fin + 1;
    }
    return lignes;
}

QByteArray JoindreLignes(const QStringList& lignes)
{
    QByteArray resultat;
    qsizetype taille = 0;
    for (const QString& ligne : lignes)
        taille += ligne.size() + 2;
    resultat.reserve(taille);
    for (const QString& ligne : lignes) {
        resultat += VersCp1252(ligne);
        resultat += "\r\n";
    }
    return resultat;
}

bool LireLignesTexte(const QString& chemin, QStringList& lignes, QString* erreur)
{
    QByteArray contenu;
    if (!LireFichierOctets(chemin, contenu, erreur))
        return false;
    lignes = DecouperLignes(contenu);
    return true;
}

bool EcrireLignesTexte(const QString& chemin, const QStringList& lignes, QString* erreur)
{
    return RemplacerFichier(chemin, JoindreLignes(lignes), erreur);
}

} // namespace qv
