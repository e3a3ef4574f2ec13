#include "base/journal.h"

#include "base/globales.h"
#include "platform/cp1252.h"
#include "platform/horloge.h"
#include "platform/marqueutilisation.h"
#include "platform/nomsfichiers.h"

#include <QFile>

namespace qv {
namespace {

QString Role(uint8_t niveau)
{
    switch (niveau) {
    case 0: return QStringLiteral("Prof.");
    case 1: return QStringLiteral("Prof. Principal");
    case 2: return QStringLiteral("Admin.");
    default: return QString();
    }
}

// A tab or a line break inside a message would cut the entry in two or
// shift its columns; they read as a blank instead.
QString Champ(const QString& texte)
{
    QString resultat = texte;
    for (QChar& c : resultat)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return resultat;
}

QString HorodatageJournal(const QDateTime& moment)
{
    const QDate d = moment.date();
    const QTime t = moment.time();
    return QStringLiteral("%1/%2/%3 %4:%5")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'));
}

bool AjouterAuJournal(const QString& chemin, const QByteArray& octets)
{
    if (QFile::exists(chemin))
        OterMarqueUtilisation(chemin);
    // One write on a file opened for appending: earlier lines are never
    // rewritten, and workstations sharing the folder each add whole lines.
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    const bool ok = fichier.write(octets) == octets.size();
    fichier.close();
    return ok;
}

} // namespace

QString NomFichierJournal(uint8_t TypeJournal)
{
    switch (TypeJournal) {
    case JournalKind2: return QStringLiteral("actionQV.QV1");
    case JournalKind3: return QStringLiteral("actionQV.QV8");
    case JournalKind4: return QStringLiteral("actionQV.QV2");
    case JournalTransferts: return QStringLiteral("actionQV.QV6");
    case JournalActions: return QStringLiteral("actionQV.qva");
    default: return QString();
    }
}

void EcrireLigneJournal(int, uint8_t TypeJournal, const QString& P3, const QString& P4, const QString& P5,
                        const QString& P6, const QString& P7, const QString&, const QString&, const QString&)
{
    try {
        const QString nom = NomFichierJournal(TypeJournal);
        if (nom.isEmpty() || CheminBase.isEmpty())
            return;
        const QString chemin = ResoudreChemin(AvecSeparateurFinal(CheminBase) + nom);
        const QStringList champs = {HorodatageJournal(Maintenant()),
                                    QStringLiteral("20") + Champ(P3) + QStringLiteral(" - 20") + Champ(P4),
                                    Champ(P5),
                                    Champ(P6),
                                    Champ(P7),
                                    QString(),
                                    QString(),
                                    Role(NiveauAcces)};
        AjouterAuJournal(chemin, VersCp1252(champs.join(u'\t')) + "\r\n");
    } catch (...) {
        // The journal never turns into a failure of its own.
    }
}

} // namespace qv
