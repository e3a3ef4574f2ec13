#pragma once
// A failed check shows a QString as its text rather than as raw bytes.
#include <QString>

#include <ostream>

inline void PrintTo(const QString& texte, std::ostream* flux)
{
    *flux << '"' << texte.toStdString() << '"';
}
