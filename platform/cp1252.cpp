#include "platform/cp1252.h"

#include <array>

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

QString SansCaracteresHorsCp1252(QStringView texte)
{
    QString resultat;
    resultat.reserve(texte.size());
    for (const QChar c : texte)
        if (EstCaractereCp1252(c))
            resultat += c;
    return resultat;
}

QString NormaliserCp1252(const QString& texte)
{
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
    QString compose = texte.normalized(QString::NormalizationForm_C);
    for (QChar& c : compose) {
        const char16_t u = c.unicode();
        if (u == 0x202F || u == 0x2007)
            c = QChar(char16_t(0x00A0));
        else if ((u >= 0x2000 && u <= 0x200A) || u == 0x205F || u == 0x3000)
            c = QLatin1Char(' ');
    }
    return SansCaracteresHorsCp1252(compose);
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
