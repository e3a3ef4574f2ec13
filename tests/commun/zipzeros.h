#pragma once
// An archive of one entry filled with zero bytes, its deflate stream written
// directly (one fixed-code block of longest matches), so that a gigabyte of
// content costs a few megabytes and no compression time.
#include <QString>

#include <cstdint>

namespace qvtest {

// Declaree is the uncompressed size the archive claims (Taille when 0): an
// archive may lie about it.
void FabriquerZipDeZeros(const QString& Archive, const char* Nom, uint64_t Taille, uint64_t Declaree = 0);

} // namespace qvtest
