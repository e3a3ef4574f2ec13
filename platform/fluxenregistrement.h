#pragma once
// Packed little-endian records of the base files. A text(n) field is a
// length byte followed by n bytes of Windows-1252: readers take
// min(length, n) bytes, writers pad with zero bytes.
#include "platform/champtexte.h"
#include "platform/cp1252.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace qv {

// Reads fields one after the other. A read past the end sets the failure
// flag and yields zero or an empty text, so a record cut short is detected
// once at its end instead of at every field.
class LecteurEnregistrements
{
public:
    explicit LecteurEnregistrements(QByteArray donnees);

    uint8_t LireOctet()
    {
        if (!Disponible(1))
            return 0;
        return static_cast<uint8_t>(debut_[position_++]);
    }
    bool LireBooleen();
    int16_t LireEntier16();
    uint16_t LireMot();
    int32_t LireEntier32();
    uint32_t LireMotLong();
    double LireReel();
    QString LireTexte(int n);
    // The same field, n bytes wide, straight into a field held in place; a
    // field narrower than n keeps what fits, as a QString field would be cut.
    template <int N>
    void LireTexte(ChampTexte<N>& champ, int n)
    {
        const int longueur = LireOctet();
        if (!Disponible(n)) {
            champ.FixerLongueur(0);
            return;
        }
        const int garde = std::min({longueur, n, N});
        // A whole field's room at once when the record holds it: a copy of a
        // fixed size costs a few moves, one of the text's size a call.
        if (ChampTexte<N>::Place <= taille_ - position_)
            std::memcpy(champ.Tampon(), debut_ + position_, ChampTexte<N>::Place);
        else
            std::memcpy(champ.Tampon(), debut_ + position_, garde);
        champ.FixerLongueur(garde);
        position_ += n;
    }
    QByteArray LireOctets(qsizetype n);
    // A reader over the next n bytes of this one's buffer, which it neither
    // copies nor holds: records are read one at a time without a copy or a
    // reference count each. It is valid while this reader lives.
    LecteurEnregistrements LireSousFlux(qsizetype n);
    void Sauter(qsizetype n);

    qsizetype Position() const { return position_; }
    void Positionner(qsizetype position);
    qsizetype Restant() const { return taille_ - position_; }
    qsizetype Taille() const { return taille_; }
    bool Fin() const { return position_ >= taille_; }
    // False once a read went past the end.
    bool Ok() const { return ok_; }

private:
    LecteurEnregistrements(const char* debut, qsizetype taille);
    bool Disponible(qsizetype n)
    {
        if (n < 0 || n > taille_ - position_) [[unlikely]] {
            ok_ = false;
            position_ = taille_;
            return false;
        }
        return true;
    }

    QByteArray donnees_;
    const char* debut_ = nullptr;
    qsizetype taille_ = 0;
    qsizetype position_ = 0;
    bool ok_ = true;
};

class EcrivainEnregistrements
{
public:
    void EcrireOctet(uint8_t valeur);
    void EcrireBooleen(bool valeur);
    void EcrireEntier16(int16_t valeur);
    void EcrireMot(uint16_t valeur);
    void EcrireEntier32(int32_t valeur);
    void EcrireMotLong(uint32_t valeur);
    void EcrireReel(double valeur);
    // Cut to n characters; characters with no Windows-1252 byte become '?'.
    void EcrireTexte(QStringView texte, int n);
    template <int N>
    void EcrireTexte(const ChampTexte<N>& champ, int n)
    {
        EcrireTexteCp1252(champ.Octets(), n);
    }
    // The same from bytes already in Windows-1252.
    void EcrireTexteCp1252(QByteArrayView octets, int n);
    void EcrireOctets(const QByteArray& octets);
    void EcrireZeros(qsizetype n);

    const QByteArray& Donnees() const { return donnees_; }
    qsizetype Taille() const { return donnees_.size(); }

private:
    QByteArray donnees_;
};

// Date-time fields: days since 30 December 1899, the fraction being the time
// of day. Keep the raw double where it is stored so a re-save does not drift.
double DateHeureVersOle(const QDateTime& dateHeure);
QDateTime OleVersDateHeure(double jours);
double DateVersOle(const QDate& date);
QDate OleVersDate(double jours);

} // namespace qv
