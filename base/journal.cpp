#include "base/journal.h"

#include "base/globales.h"
#include "base/modefichier.h"
#include "base/nomecole.h"
#include "platform/cp1252.h"
#include "platform/erreursysteme.h"
#include "platform/fichiertexte.h"
#include "platform/horloge.h"
#include "platform/marqueutilisation.h"
#include "platform/nomsfichiers.h"

#include <QFile>
#include <QFileInfo>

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

bool AjouterAuJournal(const QString& chemin, const QByteArray& octets, QString* erreur = nullptr)
{
    // Only a journal that is a file loses its mark: a FIFO or a device in
    // its place is refused below, and left as it is.
    if (QFileInfo(chemin).isFile())
        OterMarqueUtilisation(chemin);
    // One write on a file opened for appending: earlier lines are never
    // rewritten, and workstations sharing the folder each add whole lines.
    return AjouterAuFichier(chemin, octets, erreur);
}

QString DansBase(const QString& nom)
{
    return ResoudreChemin(AvecSeparateurFinal(CheminBase) + nom);
}

// The school code names files of the data folder: it must not lead out of
// it, nor name the program's own journals.
bool EstCodeUtilisable(const QString& code)
{
    return !code.isEmpty() && code != QLatin1String(".") && code != QLatin1String("..") && !code.contains(u'/')
        && !code.contains(u'\\') && !code.contains(QChar(0))
        && code.compare(QLatin1String("actionQV"), Qt::CaseInsensitive) != 0;
}

struct Support
{
    const char16_t* marque;
    const char* code;
};

// Searched in this order, whatever their places in the entry.
constexpr Support kSupports[] = {
    {u"  Disquette", "3"},
    {u"  Internet", "1"},
    {u"  R\u00e9pertoire", "2"},
};

constexpr int kLongueurDateTransfert = 16;

} // namespace

QString NomFichierJournal(uint8_t TypeJournal)
{
    switch (TypeJournal) {
    case JournalGenre2: return QStringLiteral("actionQV.QV1");
    case JournalGenre3: return QStringLiteral("actionQV.QV8");
    case JournalGenre4: return QStringLiteral("actionQV.QV2");
    case JournalTransferts: return QStringLiteral("actionQV.QV6");
    case JournalActions: return QStringLiteral("actionQV.qva");
    default: return QString();
    }
}

void EcrireLigneJournal(int, uint8_t TypeJournal, const QString& P3, const QString& P4, const QString& P5,
                        const QString& P6, const QString& P7, const QString&, const QString&, const QString&)
{
    // The read mode comes back whatever happens below.
    const ModeEcritureFichier mode;
    try {
        const QString nom = NomFichierJournal(TypeJournal);
        if (nom.isEmpty() || CheminBase.isEmpty())
            return;
        const QStringList champs = {Maintenant().toString(u"dd/MM/yyyy hh:mm"),
                                    QStringLiteral("20") + Champ(P3) + QStringLiteral(" - 20") + Champ(P4),
                                    Champ(P5),
                                    Champ(P6),
                                    Champ(P7),
                                    QString(),
                                    QString(),
                                    Role(NiveauAcces)};
        AjouterAuJournal(DansBase(nom), VersCp1252(champs.join(u'\t')) + "\r\n");
    } catch (...) {
        // The journal never turns into a failure of its own.
    }
}

QString LibelleActionTransfert(int Code)
{
    switch (Code) {
    case 1: return QStringLiteral("Création");
    case 2: return QStringLiteral("Récupération");
    case 3: return QStringLiteral(" Dernière création");
    case 4: return QStringLiteral(" Dernière Récup.");
    default: return QString();
    }
}

QString LibelleFichierTransfert(int Code)
{
    switch (Code) {
    case 1: return QStringLiteral("Données");
    case 2: return QStringLiteral("Programme");
    default: return QString();
    }
}

QString LibelleSupportTransfert(int Code)
{
    switch (Code) {
    case 1: return QStringLiteral("Internet");
    case 2: return QStringLiteral("Répertoire");
    case 3: return QStringLiteral("Disquette");
    default: return QString();
    }
}

bool RenommerFichiersJournal(QString* Erreur)
{
    if (!EstCodeUtilisable(CodeEtablissement) || CheminBase.isEmpty())
        return true;
    for (const uint8_t genre : {JournalGenre2, JournalGenre3, JournalGenre4}) {
        const QString nom = NomFichierJournal(genre);
        const QString ancien = DansBase(CodeEtablissement + nom.mid(nom.indexOf(u'.')));
        const QString nouveau = DansBase(nom);
        // A journal already under the new name is kept: the rename is given up.
        if (ExisteFichier(ancien) && !QFileInfo::exists(nouveau))
            QFile::rename(ancien, nouveau);
    }
    return ConvertirJournalTransferts(Erreur);
}

bool ConvertirJournalTransferts(QString* Erreur)
{
    if (!EstCodeUtilisable(CodeEtablissement) || CheminBase.isEmpty())
        return true;
    const QString ancien = DansBase(CodeEtablissement + QStringLiteral(".QV6"));
    if (!ExisteFichier(ancien))
        return true;
    QStringList lignes;
    if (!LireLignesTexte(ancien, lignes, Erreur))
        return false;

    QByteArray converti;
    for (const QString& ligne : lignes) {
        const QStringList champs = ligne.split(u'\t');
        if (champs.size() < 3)
            continue;
        const QString nom = champs[0];
        const QString entrees[2] = {champs[2], champs.mid(3).join(u'\t')};
        for (int numero = 1; numero <= 2; ++numero) {
            const QString& entree = entrees[numero - 1];
            QString date;
            const char* support = nullptr;
            for (const Support& s : kSupports) {
                const qsizetype position = entree.indexOf(QString::fromUtf16(s.marque));
                if (position >= 0) {
                    date = entree.left(position).left(kLongueurDateTransfert);
                    support = s.code;
                    break;
                }
            }
            if (nom.isEmpty() || date.isEmpty() || !support)
                continue;
            converti += VersCp1252(QStringList({date, nom, QString::number(numero), QStringLiteral("1"),
                                                QLatin1String(support), QString()})
                                       .join(u'\t'))
                + "\r\n";
        }
    }

    if (!converti.isEmpty()) {
        const ModeEcritureFichier mode;
        if (!AjouterAuJournal(DansBase(NomFichierJournal(JournalTransferts)), converti, Erreur))
            return false;
    }
    QFile fichier(ancien);
    if (!fichier.remove()) {
        if (Erreur)
            *Erreur = TexteErreurFichier(fichier);
        return false;
    }
    return true;
}

} // namespace qv
