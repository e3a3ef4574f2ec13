/*
 * Converts numbers between doubles and the texts kept in table cells. Writing and strict reading
 * go through std::to_chars and std::from_chars, which use a point whatever the locale; only the
 * short text for users swaps it for a comma, so ConvertirStrict refuses that text as soon as it
 * has a fraction. The functions share no state and can be called in any order.
 */
#include "tables/nombrescellules.h"

#include "platform/decimal.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace qv {

QString FormaterReelComplet(double Valeur)
{
    if (!std::isfinite(Valeur))
        Valeur = 0;
    // At most 21 characters are needed: 16 of mantissa, the "e", a sign and up to three exponent
    // digits.
    char tampon[40];
    const auto [fin, erreur] =
        std::to_chars(tampon, tampon + sizeof tampon, std::fabs(Valeur), std::chars_format::scientific, 14);
    if (erreur != std::errc())
        return QString();
    // "d.dddddddddddddde+XX": the mantissa is the first 16 characters.
    const char* e = tampon;
    while (e < fin && *e != 'e')
        ++e;
    int exposant = 0;
    // std::from_chars takes a minus but refuses a plus, so the plus is stepped over: "e+01" is
    // read as 1 and written "+0001", "e-02" as -2 and written "-0002".
    const char* debutExposant = (e + 1 < fin && e[1] == '+') ? e + 2 : e + 1;
    std::from_chars(debutExposant, fin, exposant);
    QString texte;
    texte.reserve(23);
    // The mantissa was made from the absolute value, so the sign is added here; negative zero gets
    // the blank.
    texte += (Valeur < 0) ? QLatin1Char('-') : QLatin1Char(' ');
    texte += QLatin1String(tampon, e - tampon);
    texte += QLatin1Char('E');
    texte += exposant < 0 ? QLatin1Char('-') : QLatin1Char('+');
    texte += QStringLiteral("%1").arg(std::abs(exposant), 4, 10, QLatin1Char('0'));
    return texte;
}

QString FormaterTotalCoefficients(double Valeur)
{
    return FormaterDecimal(Valeur, 4, 8);
}

QString TexteDecimalCourt(double Valeur)
{
    char tampon[40];
    const auto [fin, erreur] = std::to_chars(tampon, tampon + sizeof tampon, Valeur, std::chars_format::general, 15);
    if (erreur != std::errc())
        return QString();
    QString texte = QString::fromLatin1(tampon, fin - tampon);
    texte.replace(QLatin1Char('.'), QLatin1Char(','));
    texte.replace(QLatin1Char('e'), QLatin1Char('E'));
    return texte;
}

bool ConvertirStrict(const QString& Texte, double& Valeur)
{
    const qsizetype n = Texte.size();
    qsizetype i = 0;
    while (i < n && Texte.at(i) == QLatin1Char(' '))
        ++i;
    qsizetype fin = n;
    while (fin > i && Texte.at(fin - 1) == QLatin1Char(' '))
        --fin;
    // A mark is a few characters; anything longer is no number of ours but
    // is still read whole.
    char court[64];
    std::string long_;
    char* ascii = court;
    // Each character written to the buffer uses up one of the trimmed text, so a buffer longer
    // than that text cannot overflow.
    if (fin - i >= static_cast<qsizetype>(sizeof court)) {
        long_.resize(static_cast<std::size_t>(fin - i) + 1);
        ascii = long_.data();
    }
    qsizetype k = 0;
    qsizetype j = i;
    const auto chiffre = [&](qsizetype p) { return p < fin && Texte.at(p) >= QLatin1Char('0') && Texte.at(p) <= QLatin1Char('9'); };
    // A leading plus is accepted but not copied, because std::from_chars would refuse it.
    if (j < fin && (Texte.at(j) == QLatin1Char('+') || Texte.at(j) == QLatin1Char('-'))) {
        if (Texte.at(j) == QLatin1Char('-'))
            ascii[k++] = '-';
        ++j;
    }
    int chiffres = 0;
    while (chiffre(j)) {
        ascii[k++] = static_cast<char>(Texte.at(j++).unicode());
        ++chiffres;
    }
    if (j < fin && Texte.at(j) == QLatin1Char('.')) {
        ascii[k++] = '.';
        ++j;
        while (chiffre(j)) {
            ascii[k++] = static_cast<char>(Texte.at(j++).unicode());
            ++chiffres;
        }
    }
    // "5." and ".5" pass, while an empty text, "-" or "." stops here.
    if (chiffres == 0)
        return false;
    if (j < fin && (Texte.at(j) == QLatin1Char('E') || Texte.at(j) == QLatin1Char('e'))) {
        ascii[k++] = 'e';
        ++j;
        if (j < fin && (Texte.at(j) == QLatin1Char('+') || Texte.at(j) == QLatin1Char('-')))
            ascii[k++] = static_cast<char>(Texte.at(j++).unicode());
        if (!chiffre(j))
            return false;
        while (chiffre(j))
            ascii[k++] = static_cast<char>(Texte.at(j++).unicode());
    }
    if (j != fin)
        return false;
    double valeur = 0;
    // "1e999" has a valid form but is out of range: it is refused, and Valeur keeps its old
    // content as on every failure.
    const auto [finLu, erreur] = std::from_chars(ascii, ascii + k, valeur);
    if (erreur != std::errc() || finLu != ascii + k || !std::isfinite(valeur))
        return false;
    Valeur = valeur;
    return true;
}

double ArrondirDemiPointSuperieur(double Valeur)
{
    constexpr double kResidu = 1e-9;
    const double entier = std::floor(Valeur);
    const double fraction = Valeur - entier;
    // 12.3 gives 12.5, 12.6 gives 13, and 12.5000000001 stays at 12.5. Since floor goes down,
    // -0.25 splits into -1 and 0.75 and gives 0.
    if (fraction <= kResidu)
        return entier;
    if (fraction <= 0.5 + kResidu)
        return entier + 0.5;
    return entier + 1;
}

} // namespace qv
