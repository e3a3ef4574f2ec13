#include "platform/cp1252.h"

#include <array>
#include <utility>

namespace qv {
namespace {

// 0x80-0x9F: the printable characters Windows-1252 puts where Latin-1 has
// controls. The five unassigned bytes map to the same-valued C1 control, as
// Windows itself reads them, so every byte survives a round trip.
constexpr std::array<char16_t, 32> kPlage80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

QChar CaractereCp1252(unsigned char octet)
{
    if (octet >= 0x80 && octet <= 0x9F)
        return QChar(kPlage80[octet - 0x80]);
    return QChar(char16_t(octet));
}

char OctetCp1252(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return char(u);
    for (std::size_t i = 0; i < kPlage80.size(); ++i)
        if (kPlage80[i] == u)
            return char(0x80 + i);
    return '?';
}

bool EstCaractereCp1252(QChar c)
{
    return OctetCp1252(c) != '?' || c == QLatin1Char('?');
}

namespace {

// Letters whose base the Unicode tables do not give: a stroke or a bar is
// part of the letter, and the dotless i and j are letters of their own.
constexpr std::pair<char16_t, char16_t> kSansDecomposition[] = {
    {0x0110, u'D'}, {0x0111, u'd'}, {0x0126, u'H'}, {0x0127, u'h'}, {0x0131, u'i'}, {0x0141, u'L'},
    {0x0142, u'l'}, {0x0166, u'T'}, {0x0167, u't'}, {0x0180, u'b'}, {0x0189, u'D'}, {0x0197, u'I'},
    {0x01B5, u'Z'}, {0x01B6, u'z'}, {0x01E4, u'G'}, {0x01E5, u'g'}, {0x0237, u'j'}, {0x0268, u'i'},
    // The capital sharp s, which the code page has in its small form only,
    // and the apostrophe drawn as a letter (that of "ŉ").
    {0x1E9E, 0x00DF}, {0x02BC, u'\''},
};

QChar BaseSansDecomposition(QChar c)
{
    for (const auto& [lettre, base] : kSansDecomposition)
        if (lettre == c.unicode())
            return QChar(base);
    return QChar();
}

// The forms whose decomposition is the same letter drawn otherwise; a
// superscript, a circled or a squared sign says more than its letter.
bool FormeDeLaLettre(QChar::Decomposition Forme)
{
    switch (Forme) {
    case QChar::Canonical:
    case QChar::Font:
    case QChar::Wide:
    case QChar::Narrow:
    case QChar::Compat:
        return true;
    default:
        return false;
    }
}

// The dashes a word processor puts for the code page's own: its
// non-breaking hyphen in a compound name ("Jean‑Pierre"), the plain
// hyphen and the minus sign are "-", the figure dash and the horizontal bar
// the en and em dashes. Null for any other character.
QChar TiretCp1252(char32_t u)
{
    switch (u) {
    case 0x2010:
    case 0x2011:
    case 0x2212:
        return QLatin1Char('-');
    case 0x2012:
        return QChar(char16_t(0x2013));
    case 0x2015:
        return QChar(char16_t(0x2014));
    default:
        return QChar();
    }
}

// The characters that show nothing: the zero-width space, joiners and
// direction marks, the word joiner, the byte-order mark.
bool Invisible(char32_t u)
{
    return (u >= 0x200B && u <= 0x200F) || u == 0x2060 || u == 0xFEFF;
}

} // namespace

QString LettreProcheCp1252(char32_t Lettre)
{
    if (const QChar base = Lettre <= 0xFFFF ? BaseSansDecomposition(QChar(char16_t(Lettre))) : QChar();
        !base.isNull())
        return QString(base);
    const QChar::Decomposition forme = QChar::decompositionTag(Lettre);
    if (!QChar::isLetterOrNumber(Lettre) || !FormeDeLaLettre(forme))
        return QString();
    const QString decompose = QString::fromUcs4(&Lettre, 1).normalized(
        forme == QChar::Canonical ? QString::NormalizationForm_D : QString::NormalizationForm_KD);
    QString proche;
    for (qsizetype i = 0; i < decompose.size();) {
        QChar base = decompose[i++];
        qsizetype fin = i;
        while (fin < decompose.size() && decompose[fin].isMark())
            ++fin;
        if (!EstCaractereCp1252(base))
            base = BaseSansDecomposition(base);
        if (base.isNull())
            return QString();
        // The first of its accents the code page gives that letter ("ệ",
        // dot below then circumflex, becomes "ê").
        QString lettre(base);
        for (qsizetype m = i; m < fin; ++m) {
            const QString essai = (QString(base) + decompose[m]).normalized(QString::NormalizationForm_C);
            if (essai.size() == 1 && EstCaractereCp1252(essai[0])) {
                lettre = essai;
                break;
            }
        }
        proche += lettre;
        i = fin;
    }
    return proche;
}

QString NormaliserCp1252(const QString& texte, bool* Altere)
{
    if (Altere)
        *Altere = false;
    // Text already in the code page is composed and holds no other space:
    // the common case costs one pass and no allocation.
    bool tenu = true;
    for (const QChar c : texte)
        if (!EstCaractereCp1252(c)) {
            tenu = false;
            break;
        }
    if (tenu)
        return texte;
    const QString compose = texte.normalized(QString::NormalizationForm_C);
    QString resultat;
    resultat.reserve(compose.size());
    bool altere = false;
    for (qsizetype i = 0; i < compose.size();) {
        const QChar c = compose[i++];
        if (EstCaractereCp1252(c)) {
            resultat += c;
            continue;
        }
        char32_t u = c.unicode();
        if (c.isHighSurrogate() && i < compose.size() && compose[i].isLowSurrogate())
            u = QChar::surrogateToUcs4(c, compose[i++]);
        if (u == 0x202F || u == 0x2007) {
            resultat += QChar(char16_t(0x00A0));
        } else if ((u >= 0x2000 && u <= 0x200A) || u == 0x205F || u == 0x3000) {
            resultat += QLatin1Char(' ');
        } else if (const QChar tiret = TiretCp1252(u); !tiret.isNull()) {
            resultat += tiret;
        } else if (Invisible(u)) {
            // Nothing shown goes: nothing the user sees changes.
        } else {
            resultat += LettreProcheCp1252(u);
            altere = true;
        }
    }
    if (Altere)
        *Altere = altere;
    return resultat;
}

QByteArray VersCp1252(QStringView texte)
{
    QByteArray resultat(texte.size(), Qt::Uninitialized);
    char* sortie = resultat.data();
    for (qsizetype i = 0; i < texte.size(); ++i)
        sortie[i] = OctetCp1252(texte[i]);
    return resultat;
}

QString DepuisCp1252(QByteArrayView octets)
{
    // Base files hold many empty fields: those cost no allocation.
    if (octets.isEmpty())
        return QString();
    // Latin-1 is right for every byte but 0x80-0x9F, which are mended after.
    QString resultat = QString::fromLatin1(octets);
    QChar* sortie = nullptr;
    for (qsizetype i = 0; i < octets.size(); ++i) {
        const auto octet = static_cast<unsigned char>(octets[i]);
        if (octet >= 0x80 && octet <= 0x9F) {
            if (!sortie)
                sortie = resultat.data();
            sortie[i] = CaractereCp1252(octet);
        }
    }
    return resultat;
}

} // namespace qv
