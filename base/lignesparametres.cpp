/*
 * Settings files hold one value per line with no key, so values must be read back in the order
 * they were appended. The reader and writer classes work on line lists in memory, while
 * LireFichierParametres and EnregistrerFichierParametres move whole lists from and to disk. Those
 * two share a table of failed reads that lasts as long as the process: a file that could not be
 * read is refused at saving until a read succeeds or the file is gone.
 */
#include "base/lignesparametres.h"

#include "base/brouillage.h"
#include "base/modefichier.h"
#include "base/outils.h"
#include "platform/erreursysteme.h"
#include "platform/fichiertexte.h"
#include "platform/marqueutilisation.h"
#include "platform/nomsfichiers.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>
#include <optional>

#include <sys/stat.h>

namespace qv {

namespace {

// A break left inside a value would add a line and shift every value after it.
QString SansSautsLigne(const QString& texte)
{
    QString resultat = texte;
    resultat.remove(QLatin1Char('\r'));
    resultat.remove(QLatin1Char('\n'));
    return resultat;
}

// The settings files whose last read failed, by where they are, with the
// system's text of the failure.
QHash<QString, QString>& FichiersIllisibles()
{
    static QHash<QString, QString> fichiers;
    return fichiers;
}

// An existing file reached through a link or another spelling gets one key. A canonical path is
// empty for a missing file, hence the absolute one.
QString CleFichier(const QString& Chemin)
{
    const QFileInfo info(ResoudreChemin(Chemin));
    return info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
}

// The read's text while the file that could not be read is still there.
std::optional<QString> RaisonIllisible(const QString& Chemin)
{
    const QString cle = CleFichier(Chemin);
    const auto trouve = FichiersIllisibles().constFind(cle);
    if (trouve == FichiersIllisibles().constEnd())
        return std::nullopt;
    struct stat etat {};
    // Only ENOENT proves the file gone and lifts the refusal, so it can be created anew. After
    // another error, such as a denied folder, it may still be there and the entry stays.
    if (::lstat(QFile::encodeName(cle).constData(), &etat) != 0 && errno == ENOENT) {
        FichiersIllisibles().remove(cle);
        return std::nullopt;
    }
    return *trouve;
}

} // namespace

bool LireEntierParametre(const QString& Texte, int32_t& Valeur)
{
    // A tab among the leading blanks counts as one, as these files have
    // always been read.
    qsizetype debut = 0;
    while (debut < Texte.size() && (Texte[debut] == u' ' || Texte[debut] == u'\t'))
        ++debut;
    const std::optional<int> valeur = LireEntierTexte(QStringView(Texte).mid(debut));
    if (!valeur)
        return false;
    Valeur = *valeur;
    return true;
}

// Past the end the answer is an empty text and the position stays put.
QString LecteurParametres::Ligne()
{
    if (Fin())
        return {};
    return lignes_[position_++];
}

// The line is consumed even when invalid, so the following values stay aligned.
int32_t LecteurParametres::Entier(int32_t siInvalide)
{
    int32_t valeur = 0;
    return LireEntierParametre(Ligne(), valeur) ? valeur : siInvalide;
}

uint8_t LecteurParametres::Octet(uint8_t siInvalide)
{
    // Only the low eight bits are kept: 256 gives 0 and -1 gives 255.
    return static_cast<uint8_t>(Entier(siInvalide) & 0xFF);
}

bool LecteurParametres::Booleen()
{
    return Ligne() == QLatin1String("1");
}

QString LecteurParametres::Brouille()
{
    // EcrivainParametres::Brouille makes the same call, so the round trip relies on BrouillerTexte
    // undoing itself.
    return BrouillerTexte(Ligne());
}

void EcrivainParametres::Entier(int32_t valeur)
{
    lignes_.append(QString::number(valeur));
}

void EcrivainParametres::Booleen(bool valeur)
{
    lignes_.append(valeur ? QStringLiteral("1") : QStringLiteral("0"));
}

void EcrivainParametres::Texte(const QString& valeur)
{
    lignes_.append(SansSautsLigne(valeur));
}

void EcrivainParametres::Brouille(const QString& valeur)
{
    // Breaks go first: removing characters after scrambling would alter the scrambled text.
    lignes_.append(BrouillerTexte(SansSautsLigne(valeur)));
}

QString CheminFichierParametres(const QString& Dossier, const QString& Nom)
{
    return AvecSeparateurFinal(CheminDepuisWindows(Dossier)) + Nom;
}

bool LireFichierParametres(const QString& Chemin, const QString& Titre, QStringList& Lignes)
{
    QString erreur;
    if (LireLignesTexte(Chemin, Lignes, &erreur)) {
        FichiersIllisibles().remove(CleFichier(Chemin));
        return true;
    }
    FichiersIllisibles().insert(CleFichier(Chemin), erreur);
    SignalerErreur(QStringLiteral("Erreur dans la lecture du fichier ") + Titre + QStringLiteral(" :  (") + Chemin
                       + QStringLiteral(") "),
                   erreur);
    return false;
}

bool FichierParametresIllisible(const QString& Chemin)
{
    return RaisonIllisible(Chemin).has_value();
}

bool EnregistrerFichierParametres(const QString& Chemin, const QString& Titre, const QStringList& Lignes)
{
    const QString message = QStringLiteral("Erreur dans l'enregistrement du fichier ") + Titre
                            + QStringLiteral(" :  (") + Chemin + QStringLiteral(") ");
    // Without this, a file already there under another case would get a twin.
    const QString reel = ResoudreChemin(Chemin);
    // A marked file fails as a refused write would.
    if (EstMarqueUtilisation(reel)) {
        SignalerErreur(message, kFichierLectureSeule);
        return false;
    }
    // Saving now would replace content that was never loaded.
    if (const auto raison = RaisonIllisible(reel)) {
        SignalerErreur(message, *raison);
        return false;
    }
    const ModeEcritureFichier mode;
    QString erreur;
    if (!EcrireLignesTexte(reel, Lignes, &erreur)) {
        SignalerErreur(message, erreur);
        return false;
    }
    return true;
}

} // namespace qv
