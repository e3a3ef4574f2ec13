#include "base/outils.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/journal.h"
#include "base/parametresgeneraux.h"
#include "platform/cp1252.h"
#include "platform/horloge.h"

#include <QDate>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace qv {
namespace {

constexpr int kMaxDecimalesVirgule = 10;
const QString kRentreeParDefaut = QStringLiteral("01/08/2004");

// A complete decimal number: leading blanks, a sign, digits with an
// optional point and fraction, an optional exponent; nothing after it.
// Parsed by hand so that neither the machine's locale nor Qt's leniency
// (trailing blanks, "inf", "nan") changes what counts as a number.
std::optional<double> LireNombre(QStringView texte)
{
    qsizetype i = 0;
    const qsizetype n = texte.size();
    while (i < n && texte[i] == u' ')
        ++i;
    std::string ascii;
    if (i < n && (texte[i] == u'+' || texte[i] == u'-')) {
        if (texte[i] == u'-')
            ascii += '-';
        ++i;
    }
    auto chiffre = [&](qsizetype k) { return k < n && texte[k] >= u'0' && texte[k] <= u'9'; };
    int chiffres = 0;
    while (chiffre(i)) {
        ascii += char(texte[i++].unicode());
        ++chiffres;
    }
    if (i < n && texte[i] == u'.') {
        ascii += '.';
        ++i;
        while (chiffre(i)) {
            ascii += char(texte[i++].unicode());
            ++chiffres;
        }
    }
    if (chiffres == 0)
        return std::nullopt;
    if (i < n && (texte[i] == u'E' || texte[i] == u'e')) {
        ascii += 'e';
        ++i;
        if (i < n && (texte[i] == u'+' || texte[i] == u'-'))
            ascii += char(texte[i++].unicode());
        if (!chiffre(i))
            return std::nullopt;
        while (chiffre(i))
            ascii += char(texte[i++].unicode());
    }
    if (i != n)
        return std::nullopt;
    double valeur = 0;
    const auto [fin, erreur] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), valeur);
    if (erreur != std::errc() || fin != ascii.data() + ascii.size() || !std::isfinite(valeur))
        return std::nullopt;
    return valeur;
}

// The comma rule of the tolerant conversion: "12,5" reads as "12.5", and at
// most ten characters after the comma count.
QString AppliquerRegleVirgule(const QString& texte)
{
    const qsizetype virgule = texte.indexOf(u',');
    if (virgule < 0)
        return texte;
    return texte.left(virgule) + u'.' + texte.mid(virgule + 1, kMaxDecimalesVirgule);
}

// The fold of one character after a..z were upper-cased: the accented
// Latin letters to their base capital. Ø folds, ø does not, as the table
// of the file formats' edition has it.
char16_t Plier(char16_t c)
{
    if (c >= u'a' && c <= u'z')
        return char16_t(c - u'a' + u'A');
    if ((c >= 0xC0 && c <= 0xC5) || (c >= 0xE0 && c <= 0xE5))
        return u'A';
    if (c == 0xC7 || c == 0xE7)
        return u'C';
    if ((c >= 0xC8 && c <= 0xCB) || (c >= 0xE8 && c <= 0xEB))
        return u'E';
    if ((c >= 0xCC && c <= 0xCF) || (c >= 0xEC && c <= 0xEF))
        return u'I';
    if ((c >= 0xD2 && c <= 0xD6) || c == 0xD8 || (c >= 0xF2 && c <= 0xF6))
        return u'O';
    if ((c >= 0xD9 && c <= 0xDC) || (c >= 0xF9 && c <= 0xFC))
        return u'U';
    if (c == 0xDD || c == 0xFD || c == 0xFF)
        return u'Y';
    return c;
}

// Upper case of the letters the fold leaves lower case, so that equality
// ignores case (æ equals Æ) whatever the machine's locale. ß, µ and ÿ have
// no capital of their own here (ÿ is already folded to Y).
char16_t Majuscule(char16_t c)
{
    switch (c) {
    case 0xE6: return 0xC6;     // æ
    case 0xF0: return 0xD0;     // ð
    case 0xF1: return 0xD1;     // ñ
    case 0xF8: return 0xD8;     // ø
    case 0xFE: return 0xDE;     // þ
    case 0x0153: return 0x0152; // œ
    case 0x0161: return 0x0160; // š
    case 0x017E: return 0x017D; // ž
    default: return c;
    }
}

int CodeCaractere(char c)
{
    return c;
}

int CodeCaractere(QChar c)
{
    return c.unicode();
}

// "dd/mm/yyyy" naming a day of the calendar, in the program's text or in a
// field's bytes. Checked by hand rather than by QDate::fromString, which
// costs more than the rest of a students-file read.
template <class Texte>
bool EstFormeDate(const Texte& texte)
{
    if (texte.size() != 10 || CodeCaractere(texte[2]) != '/' || CodeCaractere(texte[5]) != '/')
        return false;
    int chiffres[10] = {};
    for (qsizetype i = 0; i < 10; ++i) {
        if (i == 2 || i == 5)
            continue;
        const int c = CodeCaractere(texte[i]);
        if (c < '0' || c > '9')
            return false;
        chiffres[i] = c - '0';
    }
    const int jour = chiffres[0] * 10 + chiffres[1];
    const int mois = chiffres[3] * 10 + chiffres[4];
    const int an = chiffres[6] * 1000 + chiffres[7] * 100 + chiffres[8] * 10 + chiffres[9];
    return QDate::isValid(an, mois, jour);
}

QDate DateSaisie(const QString& texte)
{
    const QString normalisee = NormaliserDate(texte);
    return normalisee.isEmpty() ? QDate() : QDate::fromString(normalisee, QStringLiteral("dd/MM/yyyy"));
}

QString DeuxChiffres(int annee)
{
    return QStringLiteral("%1").arg(((annee % 100) + 100) % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

void SignalerErreur(const QString& Message, const QString& Detail, TypeMessage TypeDlg, bool Afficher)
{
    try {
        if (Afficher)
            AfficherMessage(TypeDlg, Message + Detail, BoutonsMessage::Ok);
    } catch (...) {
        // The report itself must never become a second failure.
    }
    try {
        EcrireLigneJournal(0, JournalActions, AnneeDebut, AnneeFin, QStringLiteral("Msg Erreur - ") + Message,
                           QStringLiteral("Echec"), Detail, QString(), QString(), QString());
    } catch (...) {
    }
}

std::optional<int> LireEntierTexte(QStringView Texte)
{
    qsizetype i = 0;
    const qsizetype n = Texte.size();
    while (i < n && Texte[i] == u' ')
        ++i;
    bool negatif = false;
    if (i < n && (Texte[i] == u'+' || Texte[i] == u'-'))
        negatif = Texte[i++] == u'-';
    if (i == n)
        return std::nullopt;
    qint64 valeur = 0;
    for (; i < n; ++i) {
        if (Texte[i] < u'0' || Texte[i] > u'9')
            return std::nullopt;
        valeur = valeur * 10 + (Texte[i].unicode() - u'0');
        if (valeur > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negatif)
        valeur = -valeur;
    if (valeur > std::numeric_limits<int>::max() || valeur < std::numeric_limits<int>::min())
        return std::nullopt;
    return int(valeur);
}

int ConvertirEnEntier(const QString& Texte)
{
    return LireEntierTexte(Texte).value_or(0);
}

double ConvertirEnReel(const QString& Texte)
{
    return LireNombre(AppliquerRegleVirgule(Texte)).value_or(-1.0);
}

QString RemplacerVirguleParPoint(const QString& Texte)
{
    QString resultat = Texte;
    const qsizetype virgule = resultat.indexOf(u',');
    if (virgule >= 0)
        resultat[virgule] = u'.';
    return resultat;
}

int PuissanceEntiere(int Base, int Exposant)
{
    // 32-bit wrap-around on overflow, as the repeated multiplication gives.
    uint32_t resultat = 1;
    for (int i = 0; i < Exposant; ++i)
        resultat *= static_cast<uint32_t>(Base);
    return static_cast<int>(resultat);
}

QString SupprimerAccents(const QString& Texte)
{
    QString resultat = Texte;
    for (QChar& c : resultat)
        c = QChar(Plier(c.unicode()));
    return resultat;
}

bool EstEgalSansAccents(const QString& A, const QString& B)
{
    if (A.size() != B.size())
        return false;
    const QString a = SupprimerAccents(A);
    const QString b = SupprimerAccents(B);
    for (qsizetype i = 0; i < a.size(); ++i)
        if (Majuscule(a[i].unicode()) != Majuscule(b[i].unicode()))
            return false;
    return true;
}

int ComparerSansAccents(const QString& A, const QString& B)
{
    // Character codes are those of Windows-1252, so "Œ" (0x8C) sorts before
    // "À" as it does in the files' own order.
    const QString a = SupprimerAccents(A);
    const QString b = SupprimerAccents(B);
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int ca = static_cast<unsigned char>(OctetCp1252(a[i]));
        const int cb = static_cast<unsigned char>(OctetCp1252(b[i]));
        if (ca != cb)
            return ca - cb;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool AnalyserCoefficient(const QString& Texte, double& Valeur, uint8_t& Genre, double& Coef, double& Autre)
{
    if (const auto nombre = LireNombre(Texte)) {
        if (*nombre < 0)
            return false;
        Genre = 0;
        Valeur = *nombre;
        return true;
    }
    if (Texte.startsWith(u'/')) {
        const auto maximum = LireNombre(Texte.mid(1));
        if (!maximum || *maximum == 0)
            return false;
        Genre = 1;
        Valeur = *maximum;
        return true;
    }
    if (Texte.startsWith(u'M')) {
        Genre = 2;
        Valeur = 20;
        return true;
    }
    if (Texte.startsWith(u'\\')) {
        const qsizetype barre = Texte.indexOf(u'/');
        if (barre < 0)
            return false;
        const auto a = LireNombre(Texte.mid(1, barre - 1));
        const auto b = LireNombre(Texte.mid(barre + 1, 5));
        if (!a || !b || *a == 0 || *b == 0)
            return false;
        Genre = 3;
        Coef = *a;
        Autre = *b;
        Valeur = *a;
        return true;
    }
    if (Texte.startsWith(u'+')) {
        const qsizetype etoile = Texte.indexOf(u'*');
        double coef = 1;
        if (etoile >= 0) {
            const auto lu = LireNombre(Texte.mid(etoile + 1));
            if (!lu || *lu == 0 || *lu > 100)
                return false;
            coef = *lu;
        }
        Genre = 4;
        Valeur = 0;
        Coef = coef;
        return true;
    }
    return false;
}

bool EstDateNormalisee(QByteArrayView Texte)
{
    return EstFormeDate(Texte);
}

QString NormaliserDate(const QString& Texte)
{
    const qsizetype barre1 = Texte.indexOf(u'/');
    const qsizetype barre2 = barre1 < 0 ? -1 : Texte.indexOf(u'/', barre1 + 1);
    if (barre2 < 0)
        return QString();
    QString jour = Texte.left(barre1);
    QString mois = Texte.mid(barre1 + 1, barre2 - barre1 - 1);
    QString annee = Texte.mid(barre2 + 1);
    if (annee.size() != 2 && annee.size() != 4)
        return QString();
    const auto j = LireEntierTexte(jour);
    const auto m = LireEntierTexte(mois);
    const auto a = LireEntierTexte(annee);
    if (!j || !m || !a || *j < 1 || *j > 31 || *m < 1 || *m > 12)
        return QString();
    if (*m == 2 && *j > 29)
        return QString();
    if ((*m == 4 || *m == 6 || *m == 9 || *m == 11) && *j > 30)
        return QString();
    if (jour.size() == 1)
        jour.prepend(u'0');
    if (mois.size() == 1)
        mois.prepend(u'0');
    if (annee.size() == 2)
        annee.prepend(*a <= 50 ? QStringLiteral("20") : QStringLiteral("19"));
    const QString resultat = jour + u'/' + mois + u'/' + annee;
    // The program's own date format decides the rest (29 February of a
    // year that is not leap, texts such as "+1" that only looked numeric).
    return EstFormeDate(QStringView(resultat)) ? resultat : QString();
}

void GetAnneeScolaire(uint8_t Decalage, QString& Debut, QString& Fin)
{
    const QDate aujourdhui = Aujourdhui();
    QDate rentree = DateSaisie(Options.DateRentree);
    if (!rentree.isValid()) {
        Options.DateRentree = kRentreeParDefaut;
        rentree = QDate(2004, 8, 1);
        EnregistrerParametresGeneraux();
    }
    int annee = aujourdhui.year();
    const bool apresRentree = aujourdhui.month() > rentree.month()
        || (aujourdhui.month() == rentree.month() && aujourdhui.day() >= rentree.day());
    if (!apresRentree)
        --annee;
    annee -= Decalage;
    Debut = DeuxChiffres(annee);
    Fin = DeuxChiffres(annee + 1);
}

QString GetLibelleAnneeScolaire()
{
    return QStringLiteral("20") + AnneeDebut + u'/' + QStringLiteral("20") + AnneeFin;
}

QString GetTextePiedPage()
{
    return GetLibelleAnneeScolaire() + QStringLiteral(" - Document édité avec Quarvelo, conseils de classe");
}

QString SupprimerSautsLigne(const QString& Texte)
{
    QString resultat;
    resultat.reserve(Texte.size());
    for (const QChar c : Texte)
        if (c.unicode() != 1 && c.unicode() != 10 && c.unicode() != 13)
            resultat += c;
    return resultat;
}

void SupprimerEspacesDebut(QString& Texte)
{
    qsizetype i = 0;
    while (i < Texte.size() && Texte[i] == u' ')
        ++i;
    Texte.remove(0, i);
}

QString Rogner(const QString& Texte)
{
    qsizetype debut = 0;
    qsizetype fin = Texte.size();
    while (debut < fin && Texte[debut].unicode() <= u' ')
        ++debut;
    while (fin > debut && Texte[fin - 1].unicode() <= u' ')
        --fin;
    return Texte.mid(debut, fin - debut);
}

bool EgalCasse(const QString& A, const QString& B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

} // namespace qv
