#pragma once
// The five table documents the whole program shares, created once at
// start-up beside the base's global lists and reused for every table:
// each load resets the document it goes into.
#include <memory>

namespace qv {

class TGrilleTableau;

// The table shown in the table window; the charts and the council read it.
extern std::unique_ptr<TGrilleTableau> TableauOuvert;
// The print copy of the table being printed or previewed.
extern std::unique_ptr<TGrilleTableau> TableauImpression;
// Scratch documents for linked tables and tables under test.
extern std::unique_ptr<TGrilleTableau> TableauAuxiliaire;
extern std::unique_ptr<TGrilleTableau> TableauAuxiliaire2;
extern std::unique_ptr<TGrilleTableau> TableauAuxiliaire3;

// The open table changed since it was last saved.
extern bool TableauModifie;
// Saved, cleared and restored around the load of a linked teacher table.
extern bool OptionCalculPeriode;

// Creates the five documents, empty; called beside InitialiserListesBase.
void CreerTableauxPartages();
// Frees them in the order the shut-down frees them.
void LibererTableauxPartages();

} // namespace qv
