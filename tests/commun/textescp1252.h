#pragma once
// Texts a keyboard, a word processor's paste or an input method brings that
// a Windows-1252 file cannot hold, with what a box bound for such a file
// keeps of each.
#include <QString>

#include <vector>

namespace qvtest {

struct CasCp1252
{
    QString Saisi;
    QString Garde;
};

inline std::vector<CasCp1252> CasHorsCp1252()
{
    std::vector<CasCp1252> cas = {
        // A French word processor's narrow no-break space before "!", and a sign the code page lacks.
        {QStringLiteral("Bravo\u202F! Niveau \u2265 15"), QStringLiteral("Bravo\u00A0! Niveau  15")},
        {QStringLiteral("1\u2007000"), QStringLiteral("1\u00A0000")},
        {QStringLiteral("a\u205Fb"), QStringLiteral("a b")},
        {QStringLiteral("a\u3000b"), QStringLiteral("a b")},
        {QStringLiteral("Top \U0001F600 !"), QStringLiteral("Top  !")},
        // Composed: "e" and a combining acute, or grave, are the code page's letters.
        {QStringLiteral("e\u0301le\u0300ve"), QStringLiteral("élève")},
        // A combining mark no letter of the code page takes is dropped.
        {QStringLiteral("x\u0301y"), QStringLiteral("xy")},
        // What the code page holds stays as it is, no-break space included.
        {QStringLiteral("\u20AC \u0153 \u2019 \u00A0!"), QStringLiteral("\u20AC \u0153 \u2019 \u00A0!")},
    };
    for (char16_t espace = 0x2000; espace <= 0x200A; ++espace)
        if (espace != 0x2007)
            cas.push_back({QStringLiteral("a") + QChar(espace) + QStringLiteral("b"), QStringLiteral("a b")});
    return cas;
}

} // namespace qvtest
