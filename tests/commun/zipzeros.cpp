/*
 * Writes a zip archive with one entry of Taille zero bytes without ever holding those bytes in
 * memory. The deflate stream is composed by hand from repeated codes, and the checksum is combined
 * from that of a single block. Both go into a Source, which libzip reads through a callback as
 * data already compressed. The size the entry announces can be set apart from the real one.
 */
#include "commun/zipzeros.h"

#include <QByteArray>
#include <QFile>

#include <gtest/gtest.h>
#include <zip.h>
#include <zlib.h>

#include <cstring>

namespace qvtest {

namespace {

// Bits in deflate order: first bit at the low end of each byte.
class Bits
{
public:
    void ecrire(uint32_t valeur, int nombre)
    {
        // Fewer than 8 bits are pending between calls, so the 64-bit reserve has ample room for
        // the 13 bits of the longest write here.
        reserve_ |= uint64_t(valeur) << nombre_;
        nombre_ += nombre;
        while (nombre_ >= 8) {
            octets_.append(char(reserve_ & 0xFF));
            reserve_ >>= 8;
            nombre_ -= 8;
        }
    }
    QByteArray fin()
    {
        // Pads the last byte with zero bits; nothing is added when the stream already ends on a
        // byte boundary.
        if (nombre_ > 0)
            ecrire(0, 8 - nombre_);
        return octets_;
    }
    void reserver(qsizetype taille) { octets_.reserve(taille); }

private:
    QByteArray octets_;
    uint64_t reserve_ = 0;
    int nombre_ = 0;
};

// Fixed codes, bit-reversed as the stream carries them: literal 0 (8 bits),
// length 258 (8 bits) followed by distance 1 (5 zero bits), end of block.
constexpr uint32_t kLitteralZero = 0x0C;
// Length 258 has the fixed code 11000101, which reads 10100011 backwards, or 0xA3. Written as 13
// bits, its upper five zeros are the distance code.
constexpr uint32_t kLongueur258Distance1 = 0xA3;

QByteArray DeflateDeZeros(uint64_t taille)
{
    Bits bits;
    // An estimate of 13 bits per 258 bytes; the array still grows if the closing literals need
    // more.
    bits.reserver(qsizetype(taille / 258 * 13 / 8 + 16));
    bits.ecrire(0b011, 3); // last block, fixed codes
    uint64_t reste = taille;
    if (reste > 0) {
        // A match at distance 1 repeats the previous byte, so one literal must come first. For 600
        // bytes: 1 literal, 2 matches (516 bytes), then 83 literals.
        bits.ecrire(kLitteralZero, 8);
        --reste;
    }
    for (; reste >= 258; reste -= 258)
        bits.ecrire(kLongueur258Distance1, 13);
    for (; reste > 0; --reste)
        bits.ecrire(kLitteralZero, 8);
    // The end-of-block code is seven zero bits.
    bits.ecrire(0, 7);
    return bits.fin();
}

uLong CrcDeZeros(uint64_t taille)
{
    static const QByteArray bloc(1 << 16, '\0');
    const auto octets = reinterpret_cast<const Bytef*>(bloc.constData());
    const uLong crcBloc = crc32(0, octets, uInt(bloc.size()));
    uLong crc = crc32(0, Z_NULL, 0);
    // Appends the checksum of a whole 64 KiB block without reading it again. 200000 bytes take 3
    // rounds, leaving 3392 bytes for the last crc32 call.
    for (; taille >= uint64_t(bloc.size()); taille -= uint64_t(bloc.size()))
        crc = crc32_combine(crc, crcBloc, bloc.size());
    return crc32(crc, octets, uInt(taille));
}

struct Source
{
    QByteArray comprime;
    uint64_t declaree;
    uLong crc;
    qsizetype position = 0;
};

// A source of data already deflated: libzip stores it as it is.
zip_int64_t LireSource(void* donnees, void* tampon, zip_uint64_t longueur, zip_source_cmd_t commande)
{
    auto* source = static_cast<Source*>(donnees);
    switch (commande) {
    case ZIP_SOURCE_OPEN:
        source->position = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        // Once the stream is used up n is 0, which tells libzip that the data has ended.
        const auto n = std::min<zip_uint64_t>(longueur, zip_uint64_t(source->comprime.size() - source->position));
        memcpy(tampon, source->comprime.constData() + source->position, n);
        source->position += qsizetype(n);
        return zip_int64_t(n);
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* etat = static_cast<zip_stat_t*>(tampon);
        zip_stat_init(etat);
        // This may differ from what the stream expands to, while the checksum is still that of the
        // real Taille zeros.
        etat->size = source->declaree;
        etat->comp_size = zip_uint64_t(source->comprime.size());
        etat->crc = zip_uint32_t(source->crc);
        etat->comp_method = ZIP_CM_DEFLATE;
        etat->valid |= ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return 2 * sizeof(int);
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, -1);
    default:
        return -1;
    }
}

} // namespace

void FabriquerZipDeZeros(const QString& Archive, const char* Nom, uint64_t Taille, uint64_t Declaree)
{
    // A Declaree of 0 announces the true size. This local must live until zip_close, which is when
    // libzip calls LireSource.
    Source source{DeflateDeZeros(Taille), Declaree ? Declaree : Taille, CrcDeZeros(Taille)};
    int erreur = 0;
    zip_t* zip = zip_open(QFile::encodeName(Archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erreur);
    ASSERT_NE(zip, nullptr);
    zip_source_t* donnees = zip_source_function(zip, LireSource, &source);
    // The flag stores the name's bytes as given, with no guess at their encoding.
    ASSERT_GE(zip_file_add(zip, Nom, donnees, ZIP_FL_ENC_RAW), 0);
    ASSERT_EQ(zip_close(zip), 0);
}

} // namespace qvtest
