#pragma once
// A text(n) field held inside its record, as its file holds it: a count and
// n Windows-1252 bytes. A school's students and guardians carry tens of
// thousands of text fields; a heap string for each made loading the base
// cost a memory allocation per field. A QString is made when one is asked
// for. Like every text bound for a file, a field keeps only what Windows-1252
// can hold: a character it has no byte for is "?" from the moment it is
// stored, not only once written.
#include "platform/cp1252.h"

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstdint>

namespace qv {

template <int N>
class ChampTexte
{
    static_assert(N > 0 && N <= 255, "a text field's length fits in its length byte");

public:
    // Room for N bytes rounded up to eight: readers copy by whole eights.
    static constexpr int Place = (N + 7) / 8 * 8;

    ChampTexte() = default;
    // Implicit, as a field is given texts everywhere; beyond N characters the
    // text is cut, as its file would cut it.
    ChampTexte(QStringView texte) { Affecter(texte); }
    ChampTexte(const QString& texte) { Affecter(texte); }
    ChampTexte(QLatin1StringView texte) { Affecter(QString(texte)); }
    ChampTexte(const char* texte) { Affecter(QString::fromUtf8(texte)); }

    void Affecter(QStringView texte)
    {
        longueur_ = static_cast<uint8_t>(std::min<qsizetype>(texte.size(), N));
        for (int i = 0; i < longueur_; ++i)
            octets_[i] = static_cast<unsigned char>(OctetCp1252(texte[i]));
    }

    operator QString() const { return Texte(); }
    QString Texte() const { return DepuisCp1252(Octets()); }
    // The Windows-1252 bytes, as the file holds them.
    QByteArrayView Octets() const { return QByteArrayView(reinterpret_cast<const char*>(octets_), longueur_); }

    bool isEmpty() const { return longueur_ == 0; }
    qsizetype size() const { return longueur_; }
    qsizetype length() const { return longueur_; }
    QChar operator[](qsizetype i) const { return CaractereCp1252(octets_[i]); }
    void clear() { longueur_ = 0; }

    // For the record readers, which copy the file's bytes straight in: room
    // for Place bytes, then the count of those that belong to the text.
    char* Tampon() { return reinterpret_cast<char*>(octets_); }
    void FixerLongueur(int n) { longueur_ = static_cast<uint8_t>(std::clamp(n, 0, N)); }

    friend bool operator==(const ChampTexte& a, const ChampTexte& b) { return a.Octets() == b.Octets(); }
    friend bool operator==(const ChampTexte& a, QStringView b)
    {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < b.size(); ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }
    friend bool operator==(const ChampTexte& a, const QString& b) { return a == QStringView(b); }
    friend bool operator==(const ChampTexte& a, QLatin1StringView b) { return a == QString(b); }
    friend bool operator==(const ChampTexte& a, const char16_t* b) { return a == QStringView(b); }
    friend bool operator==(const ChampTexte& a, const char* b) { return a == QString::fromUtf8(b); }

private:
    uint8_t longueur_ = 0;
    // Only the first longueur_ bytes mean anything.
    unsigned char octets_[Place] = {};
};

} // namespace qv
