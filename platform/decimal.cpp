#include "platform/decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qv {

QString FormaterDecimal(double valeur, int decimales, int largeur)
{
    if (!std::isfinite(valeur))
        return QString(std::max(largeur, 0), QLatin1Char(' '));
    decimales = std::clamp(decimales, 0, 30);
    // Shortest text that reads back as the same double, without exponent;
    // marks and averages are formatted by the thousand, so no heap here.
    char source[400];
    const auto [fin, ec] = std::to_chars(source, source + sizeof source, std::fabs(valeur), std::chars_format::fixed);
    if (ec != std::errc())
        return QString();
    const char* point = std::find(source, fin, '.');
    // Digits without the point: integer part, then the fraction.
    char chiffres[440];
    int n = 0;
    chiffres[n++] = '0'; // room for a carry
    for (const char* c = source; c < point; ++c)
        chiffres[n++] = *c;
    int pointApres = n;
    const char* fraction = point < fin ? point + 1 : fin;
    for (int i = 0; i < decimales; ++i)
        chiffres[n++] = fraction + i < fin ? fraction[i] : '0';
    // Round half away from zero on the first digit dropped.
    if (fraction + decimales < fin && fraction[decimales] >= '5') {
        int i = n - 1;
        while (chiffres[i] == '9')
            chiffres[i--] = '0';
        ++chiffres[i];
    }
    int debut = 0;
    while (debut < pointApres - 1 && chiffres[debut] == '0')
        ++debut;
    bool nul = true;
    for (int i = debut; i < n; ++i)
        if (chiffres[i] != '0')
            nul = false;
    char resultat[460];
    int r = 0;
    if (valeur < 0 && !nul)
        resultat[r++] = '-';
    for (int i = debut; i < pointApres; ++i)
        resultat[r++] = chiffres[i];
    if (decimales > 0) {
        resultat[r++] = '.';
        for (int i = pointApres; i < n; ++i)
            resultat[r++] = chiffres[i];
    }
    const int blancs = std::max(largeur - r, 0);
    QString q(blancs + r, Qt::Uninitialized);
    QChar* sortie = q.data();
    for (int i = 0; i < blancs; ++i)
        sortie[i] = QLatin1Char(' ');
    for (int i = 0; i < r; ++i)
        sortie[blancs + i] = QLatin1Char(resultat[i]);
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
