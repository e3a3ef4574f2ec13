#pragma once
// Packed little-endian records of the base files. A text(n) field is a
// length byte followed by n bytes of Windows-1252: readers take
// min(length, n) bytes, writers pad with zero bytes.
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>

namespace qv {

// Reads fields one after the other. A read past the end sets the failure
// flag and yields zero or an empty text, so a record cut short is detected
// once at its end instead of at every field.
class LecteurEnregistrements
{
public:
    explicit LecteurEnregistrements(QByteArray donnees);

    uint8_t LireOctet();
    bool LireBooleen();
    int16_t LireEntier16();
    uint16_t LireMot();
    int32_t LireEntier32();
    uint32_t LireMotLong();
    double LireReel();
    QString LireTexte(int n);
    QByteArray LireOctets(qsizetype n);
    void Sauter(qsizetype n);

    qsizetype Position() const { return position_; }
    void Positionner(qsizetype position);
    qsizetype Restant() const { return donnees_.size() - position_; }
    qsizetype Taille() const { return donnees_.size(); }
    bool Fin() const { return position_ >= donnees_.size(); }
    // False once a read went past the end.
    bool Ok() const { return ok_; }

private:
    bool Disponible(qsizetype n);

    QByteArray donnees_;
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
    void EcrireTexte(const QString& texte, int n);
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
