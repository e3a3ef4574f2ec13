/*
 * Reads and writes the fields of packed little-endian records, and converts dates to and from day
 * counts. The reader advances one position through a buffer it owns or borrows. Its multi-byte
 * reads first check the bytes left, so a short record gives zeros or empty values and leaves the
 * failure flag set. The writer appends to a growing array, its signed and boolean fields going
 * through the unsigned writers so that byte order is settled in one place.
 */
#include "platform/fluxenregistrement.h"

#include "platform/cp1252.h"

#include <QtEndian>

#include <cmath>
#include <cstring>

namespace qv {

// The pointer is taken from the member after the move, which relies on donnees_ being declared
// before debut_.
LecteurEnregistrements::LecteurEnregistrements(QByteArray donnees)
    : donnees_(std::move(donnees)), debut_(donnees_.constData()), taille_(donnees_.size())
{
}

LecteurEnregistrements::LecteurEnregistrements(const char* debut, qsizetype taille)
    : debut_(debut), taille_(taille)
{
}

void LecteurEnregistrements::Positionner(qsizetype position)
{
    // Out-of-range positions land on the nearest end. The failure flag is left as it is, so going
    // back does not clear an earlier short read.
    position_ = std::clamp<qsizetype>(position, 0, taille_);
}

bool LecteurEnregistrements::LireBooleen()
{
    return LireOctet() != 0;
}

int16_t LecteurEnregistrements::LireEntier16()
{
    return static_cast<int16_t>(LireMot());
}

uint16_t LecteurEnregistrements::LireMot()
{
    if (!Disponible(2))
        return 0;
    const uint16_t v = qFromLittleEndian<uint16_t>(debut_ + position_);
    position_ += 2;
    return v;
}

int32_t LecteurEnregistrements::LireEntier32()
{
    return static_cast<int32_t>(LireMotLong());
}

uint32_t LecteurEnregistrements::LireMotLong()
{
    if (!Disponible(4))
        return 0;
    const uint32_t v = qFromLittleEndian<uint32_t>(debut_ + position_);
    position_ += 4;
    return v;
}

double LecteurEnregistrements::LireReel()
{
    if (!Disponible(8))
        return 0.0;
    const uint64_t bits = qFromLittleEndian<uint64_t>(debut_ + position_);
    position_ += 8;
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

QString LecteurEnregistrements::LireTexte(int n)
{
    // The field takes 1 + n bytes whatever its length byte says: with n = 10 and a length of 3,
    // three bytes become text and the position moves by 11.
    const int longueur = LireOctet();
    if (!Disponible(n))
        return {};
    const QString texte = DepuisCp1252(QByteArrayView(debut_ + position_, std::min(longueur, n)));
    position_ += n;
    return texte;
}

QByteArray LecteurEnregistrements::LireOctets(qsizetype n)
{
    if (!Disponible(n))
        return {};
    QByteArray octets(debut_ + position_, n);
    position_ += n;
    return octets;
}

LecteurEnregistrements LecteurEnregistrements::LireSousFlux(qsizetype n)
{
    // The failure is flagged on this reader; the empty one returned still answers Ok().
    if (!Disponible(n))
        return LecteurEnregistrements(QByteArray());
    LecteurEnregistrements sous(debut_ + position_, n);
    position_ += n;
    return sous;
}

void LecteurEnregistrements::Sauter(qsizetype n)
{
    // A negative n counts as a failed read and moves to the end, never backwards.
    if (Disponible(n))
        position_ += n;
}

void EcrivainEnregistrements::EcrireOctet(uint8_t valeur)
{
    donnees_.append(static_cast<char>(valeur));
}

void EcrivainEnregistrements::EcrireBooleen(bool valeur)
{
    EcrireOctet(valeur ? 1 : 0);
}

void EcrivainEnregistrements::EcrireEntier16(int16_t valeur)
{
    EcrireMot(static_cast<uint16_t>(valeur));
}

void EcrivainEnregistrements::EcrireMot(uint16_t valeur)
{
    char octets[2];
    qToLittleEndian(valeur, octets);
    donnees_.append(octets, 2);
}

void EcrivainEnregistrements::EcrireEntier32(int32_t valeur)
{
    EcrireMotLong(static_cast<uint32_t>(valeur));
}

void EcrivainEnregistrements::EcrireMotLong(uint32_t valeur)
{
    char octets[4];
    qToLittleEndian(valeur, octets);
    donnees_.append(octets, 4);
}

void EcrivainEnregistrements::EcrireReel(double valeur)
{
    uint64_t bits;
    std::memcpy(&bits, &valeur, sizeof bits);
    char octets[8];
    qToLittleEndian(bits, octets);
    donnees_.append(octets, 8);
}

void EcrivainEnregistrements::EcrireTexte(QStringView texte, int n)
{
    EcrireTexteCp1252(VersCp1252(texte.left(n)), n);
}

void EcrivainEnregistrements::EcrireTexteCp1252(QByteArrayView octets, int n)
{
    // The length is stored in one byte, so n must stay within 255. Three bytes in a field of 10
    // give the length 3, the bytes, then 7 zeros.
    const QByteArrayView garde = octets.first(std::min<qsizetype>(octets.size(), n));
    EcrireOctet(static_cast<uint8_t>(garde.size()));
    donnees_.append(garde);
    EcrireZeros(n - garde.size());
}

void EcrivainEnregistrements::EcrireOctets(const QByteArray& octets)
{
    donnees_.append(octets);
}

void EcrivainEnregistrements::EcrireZeros(qsizetype n)
{
    if (n > 0)
        donnees_.append(n, '\0');
}

namespace {
const QDate kOrigineOle(1899, 12, 30);
}

double DateVersOle(const QDate& date)
{
    // An invalid date is stored as 0, which reads back as the origin day itself.
    return date.isValid() ? double(kOrigineOle.daysTo(date)) : 0.0;
}

QDate OleVersDate(double jours)
{
    // Tested before the cast below, since converting NaN or a huge double to an integer is
    // undefined.
    if (!std::isfinite(jours) || std::fabs(jours) > 3e6)
        return {};
    return kOrigineOle.addDays(static_cast<qint64>(std::trunc(jours)));
}

double DateHeureVersOle(const QDateTime& dateHeure)
{
    const double jours = DateVersOle(dateHeure.date());
    const double fraction = dateHeure.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the origin the fraction still counts forward from midnight.
    return jours >= 0 ? jours + fraction : jours - fraction;
}

QDateTime OleVersDateHeure(double jours)
{
    const QDate date = OleVersDate(jours);
    if (!date.isValid())
        return {};
    const double fraction = std::fabs(jours - std::trunc(jours));
    // Rounding can reach 86400000, which addMSecs would wrap to midnight of the same day, hence
    // the cap. For -1.25, the day is 29 December 1899 and 0.25 gives 06:00.
    const int ms = static_cast<int>(std::llround(fraction * 86400000.0));
    return QDateTime(date, QTime(0, 0).addMSecs(std::min(ms, 86399999)));
}

} // namespace qv
