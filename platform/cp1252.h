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
// Whether the code page holds the character, and a text without the
// characters it does not hold (a name typed so stays the same on disk).
bool EstCaractereCp1252(QChar c);
QString SansCaracteresHorsCp1252(QStringView texte);
// A text typed, pasted or chosen, made what the code page can hold without
// losing what it means: composed (NFC, so "e" and a combining acute become
// "é"), the narrow and figure no-break spaces (U+202F, U+2007) made the
// no-break space U+00A0 and the other Unicode spaces a blank, then what the
// code page still cannot hold (an emoji, "≥") removed. Every box whose text
// goes to a file puts what reaches it through this.
QString NormaliserCp1252(const QString& texte);

} // namespace qv
