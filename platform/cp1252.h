#pragma once
// Every text and record file of a data set is Windows-1252. In memory, texts
// are QString restricted to what that code page holds, or, for the fields of
// the largest records, the file's own bytes (platform/champtexte.h);
// conversion happens through these functions.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace qv {

// A character with no Windows-1252 byte becomes '?'.
QByteArray VersCp1252(QStringView texte);
QString DepuisCp1252(QByteArrayView octets);
// The byte of one character ('?' when it has none), and the reverse.
char OctetCp1252(QChar c);
QChar CaractereCp1252(unsigned char octet);
// Whether the code page holds the character.
bool EstCaractereCp1252(QChar c);
// A text typed, pasted or chosen, made what the code page can hold without
// losing what it means: composed (NFC, so "e" and a combining acute become
// "é"), the narrow and figure no-break spaces (U+202F, U+2007) made the
// no-break space U+00A0 and the other Unicode spaces a blank, the hyphens
// and dashes the code page lacks its own ("-" for the non-breaking hyphen
// and the minus sign), what shows nothing (a zero-width space or joiner)
// removed, a letter the code page still lacks made its nearest letter
// (LettreProcheCp1252), and what has none (an emoji, "≥", "汉") removed.
// Every box whose text goes to a file puts what reaches it through this.
// Altere, when given, tells whether a character was replaced by a near
// letter or removed where it showed: what the box then keeps is not what
// the user gave it, and the box says so.
QString NormaliserCp1252(const QString& texte, bool* Altere = nullptr);
// The nearest the code page comes to a letter it lacks: its base letter
// with what accent the code page gives it ("ő" o, "ệ" ê, "Ł" L, "ẞ" ß), or
// a letter's plain form ("ﬁ" fi, a full-width "Ａ" A, "ŉ" 'n); empty when
// there is none (a Greek or Chinese letter, a sign).
QString LettreProcheCp1252(char32_t Lettre);

} // namespace qv
