#pragma once
// The table's sizes the tests build their documents with: columns room and
// the first student row.
#include "tables/grilletableau.h"

namespace qvtest {

constexpr int M = 100;
constexpr int L = qv::TGrilleTableau::LigneEleves;

} // namespace qvtest
