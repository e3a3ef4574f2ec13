#include "platform/decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace qv {

QString FormaterDecimal(double valeur, int decimales, int largeur)
{
    if (!std::isfinite(valeur))
        return QString(std::max(largeur, 0), QLatin1Char(' '));
    decimales = std::clamp(decimales, 0, 30);
    // Shortest text that reads back as the same double, in scientific form so
    // that the digits and the exponent come apart.
    char tampon[64];
    const auto [fin, ec] = std::to_chars(tampon, tampon + sizeof tampon, std::fabs(valeur),
                                         std::chars_format::scientific);
    std::string texte(tampon, ec == std::errc() ? fin : tampon);
    const auto posE = texte.find('e');
    std::string chiffres = texte.substr(0, posE);
    const int exposant = std::stoi(texte.substr(posE + 1));
    chiffres.erase(std::remove(chiffres.begin(), chiffres.end(), '.'), chiffres.end());
    // Value = 0.chiffres * 10^(exposant + 1): the point stands after
    // (exposant + 1) digits.
    int pointApres = exposant + 1;
    if (pointApres < 0) {
        chiffres.insert(0, static_cast<std::size_t>(-pointApres), '0');
        pointApres = 0;
    }
    if (static_cast<int>(chiffres.size()) < pointApres)
        chiffres.append(static_cast<std::size_t>(pointApres) - chiffres.size(), '0');
    const int garder = pointApres + decimales;
    if (static_cast<int>(chiffres.size()) > garder) {
        const bool monter = chiffres[static_cast<std::size_t>(garder)] >= '5';
        chiffres.resize(static_cast<std::size_t>(garder));
        if (monter) {
            int i = garder - 1;
            for (; i >= 0; --i) {
                if (chiffres[static_cast<std::size_t>(i)] == '9') {
                    chiffres[static_cast<std::size_t>(i)] = '0';
                } else {
                    ++chiffres[static_cast<std::size_t>(i)];
                    break;
                }
            }
            if (i < 0) {
                chiffres.insert(chiffres.begin(), '1');
                ++pointApres;
            }
        }
    }
    chiffres.append(static_cast<std::size_t>(pointApres + decimales) - chiffres.size(), '0');
    std::string resultat = pointApres > 0 ? chiffres.substr(0, static_cast<std::size_t>(pointApres)) : std::string(1, '0');
    if (decimales > 0)
        resultat += '.' + chiffres.substr(static_cast<std::size_t>(pointApres));
    if (valeur < 0 && resultat.find_first_not_of("0.") != std::string::npos)
        resultat.insert(0, 1, '-');
    QString q = QString::fromLatin1(resultat.data(), static_cast<qsizetype>(resultat.size()));
    if (q.size() < largeur)
        q = QString(largeur - q.size(), QLatin1Char(' ')) + q;
    return q;
}

QString FormaterDecimalVirgule(double valeur, int decimales, int largeur)
{
    QString texte = FormaterDecimal(valeur, decimales, largeur);
    texte.replace(QLatin1Char('.'), QLatin1Char(','));
    return texte;
}

double ArrondirDecimal(double valeur, int decimales)
{
    return FormaterDecimal(valeur, decimales).toDouble();
}

} // namespace qv
