#pragma once
// Texts a keyboard, a word processor's paste or an input method brings that
// a Windows-1252 file cannot hold, with what a box bound for such a file
// keeps of each, and whether the box must say it kept less than it was
// given (a letter replaced by its nearest, a character removed): a space
// made the code page's or a composed accent loses nothing.
#include <QString>

#include <vector>

namespace qvtest {

struct CasCp1252
{
    QString Saisi;
    QString Garde;
    bool Altere = true;
};

inline std::vector<CasCp1252> CasHorsCp1252()
{
    std::vector<CasCp1252> cas = {
        // A French word processor's narrow no-break space before "!", and a sign the code page lacks.
        {QStringLiteral("Bravo\u202F! Niveau \u2265 15"), QStringLiteral("Bravo\u00A0! Niveau  15")},
        {QStringLiteral("1\u2007000"), QStringLiteral("1\u00A0000"), false},
        {QStringLiteral("a\u205Fb"), QStringLiteral("a b"), false},
        {QStringLiteral("a\u3000b"), QStringLiteral("a b"), false},
        {QStringLiteral("Top \U0001F600 !"), QStringLiteral("Top  !")},
        // Composed: "e" and a combining acute, or grave, are the code page's letters.
        {QStringLiteral("e\u0301le\u0300ve"), QStringLiteral("élève"), false},
        // A combining mark no letter of the code page takes is dropped.
        {QStringLiteral("x\u0301y"), QStringLiteral("xy")},
        // A letter the code page lacks becomes its nearest, composed or
        // not; one with none (a Chinese one) goes.
        {QStringLiteral("M. \u0141ukasz"), QStringLiteral("M. Lukasz")},
        {QStringLiteral("Gerg\u0151 \u0218erban"), QStringLiteral("Gergo Serban")},
        {QStringLiteral("Gergo\u030B"), QStringLiteral("Gergo")},
        {QStringLiteral("Li \u6C49"), QStringLiteral("Li ")},
        // A word processor's hyphens and dashes are the code page's: nothing
        // is lost, so nothing is said.
        {QStringLiteral("Jean\u2011Pierre"), QStringLiteral("Jean-Pierre"), false},
        {QStringLiteral("pr\u00E9\u2010requis \u2212 3"), QStringLiteral("pr\u00E9-requis - 3"), false},
        {QStringLiteral("1\u20122 \u2015"), QStringLiteral("1\u20132 \u2014"), false},
        // Letters whose nearest is a plain one of the code page's.
        {QStringLiteral("GRO\u1E9EE"), QStringLiteral("GRO\u00DFE")},
        {QStringLiteral("\u0149"), QStringLiteral("'n")},
        // What shows nothing goes, and nothing seen changed.
        {QStringLiteral("a\u200Bb\u200Dc\u2060d\uFEFF"), QStringLiteral("abcd"), false},
        {QStringLiteral("\u200B"), QString(), false},
        // What the code page holds stays as it is, no-break space included.
        {QStringLiteral("\u20AC \u0153 \u2019 \u00A0!"), QStringLiteral("\u20AC \u0153 \u2019 \u00A0!"), false},
    };
    // Each character that shows nothing, alone: removed, and no beep.
    for (const char16_t invisible : {u'\u200B', u'\u200C', u'\u200D', u'\u200E', u'\u200F', u'\u2060', u'\uFEFF'})
        cas.push_back({QStringLiteral("a") + QChar(invisible) + QStringLiteral("b"), QStringLiteral("ab"), false});
    for (char16_t espace = 0x2000; espace <= 0x200A; ++espace)
        if (espace != 0x2007)
            cas.push_back({QStringLiteral("a") + QChar(espace) + QStringLiteral("b"), QStringLiteral("a b"), false});
    return cas;
}

} // namespace qvtest
