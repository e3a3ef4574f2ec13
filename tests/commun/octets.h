#pragma once
// Builds fixture bytes at a format's offsets, independently of the
// production writers, so a test and the code cannot share one mistake.
#include <QByteArray>
#include <QString>

#include <cstdint>

namespace qvtest {

class Octets
{
public:
    Octets& u8(uint8_t v);
    Octets& u16(uint16_t v);
    Octets& i16(int16_t v) { return u16(static_cast<uint16_t>(v)); }
    Octets& u32(uint32_t v);
    Octets& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
    Octets& f64(double v);
    Octets& booleen(bool v) { return u8(v ? 1 : 0); }
    // text(n): length byte then n bytes, Latin-1/Windows-1252 given as raw bytes.
    Octets& texte(const QByteArray& octets, int n, int longueur = -1);
    Octets& brut(const QByteArray& octets);
    Octets& zeros(int n);

    const QByteArray& donnees() const { return d_; }
    operator QByteArray() const { return d_; }
    int taille() const { return static_cast<int>(d_.size()); }

private:
    QByteArray d_;
};

// Windows-1252 bytes of a UTF-8 literal, for the fixtures' texts.
QByteArray Cp(const char* utf8);

// A folder's "table.tab" cut after its header: five tables announced, none
// there. The readers take it for a damaged list.
QByteArray ListeTableauxTronquee();

} // namespace qvtest
