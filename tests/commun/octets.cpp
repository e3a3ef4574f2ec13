/*
 * Appends integers, doubles and fixed-width text to one byte array, each call returning the object
 * so that a fixture reads as a chain of fields in file order. The wider number writers end in u8,
 * which fixes little-endian order.
 */
#include "commun/octets.h"

#include <QStringDecoder>
#include <cstring>

namespace qvtest {

Octets& Octets::u8(uint8_t v)
{
    d_.append(static_cast<char>(v));
    return *this;
}

Octets& Octets::u16(uint16_t v)
{
    // Low byte first: 0x1234 is stored as 34 12.
    u8(v & 0xFF);
    return u8(v >> 8);
}

Octets& Octets::u32(uint32_t v)
{
    u16(v & 0xFFFF);
    return u16(v >> 16);
}

Octets& Octets::f64(double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    u32(static_cast<uint32_t>(bits));
    return u32(static_cast<uint32_t>(bits >> 32));
}

Octets& Octets::texte(const QByteArray& octets, int n, int longueur)
{
    // A caller's longueur can announce a length that differs from the content. Otherwise 3 bytes
    // in a field of 10 give a length byte of 3, the 3 bytes, then 7 zeros.
    u8(static_cast<uint8_t>(longueur >= 0 ? longueur : std::min<int>(octets.size(), n)));
    QByteArray champ = octets.left(n);
    champ.append(n - champ.size(), '\0');
    return brut(champ);
}

Octets& Octets::brut(const QByteArray& octets)
{
    d_.append(octets);
    return *this;
}

Octets& Octets::zeros(int n)
{
    d_.append(n, '\0');
    return *this;
}

QByteArray Cp(const char* utf8)
{
    // Hand-made table: the fixtures must not go through the codec under test.
    const QString texte = QString::fromUtf8(utf8);
    QByteArray resultat;
    for (QChar c : texte) {
        const char16_t u = c.unicode();
        switch (u) {
        case 0x20AC: resultat.append('\x80'); break;
        case 0x2019: resultat.append('\x92'); break;
        case 0x0153: resultat.append('\x9C'); break;
        case 0x0152: resultat.append('\x8C'); break;
        case 0x2026: resultat.append('\x85'); break;
        default:
            // The loop walks UTF-16 units, so a character beyond U+FFFF gives two question marks.
            resultat.append(u <= 0xFF ? static_cast<char>(u) : '?');
        }
    }
    return resultat;
}

QByteArray ListeTableauxTronquee()
{
    // Count, id counter, version 2, eight reserved bytes.
    return Octets().u16(5).u16(9).u16(2).zeros(8);
}

} // namespace qvtest
