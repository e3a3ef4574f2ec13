/*
 * Holds the five shared table documents and two program-wide flags. The pointers are null before
 * CreerTableauxPartages and again after LibererTableauxPartages, so nothing may dereference them
 * outside that span.
 */
#include "tables/tableauxpartages.h"

#include "tables/grilletableau.h"

namespace qv {

std::unique_ptr<TGrilleTableau> TableauOuvert;
std::unique_ptr<TGrilleTableau> TableauImpression;
std::unique_ptr<TGrilleTableau> TableauAuxiliaire;
std::unique_ptr<TGrilleTableau> TableauAuxiliaire2;
std::unique_ptr<TGrilleTableau> TableauAuxiliaire3;

bool TableauModifie = false;
bool OptionCalculPeriode = false;

void CreerTableauxPartages()
{
    // A second call would replace each document and destroy the old one, leaving references to it
    // dangling.
    TableauOuvert = std::make_unique<TGrilleTableau>();
    TableauImpression = std::make_unique<TGrilleTableau>();
    TableauAuxiliaire = std::make_unique<TGrilleTableau>();
    TableauAuxiliaire2 = std::make_unique<TGrilleTableau>();
    TableauAuxiliaire3 = std::make_unique<TGrilleTableau>();
}

void LibererTableauxPartages()
{
    TableauImpression.reset();
    TableauAuxiliaire.reset();
    TableauOuvert.reset();
    TableauAuxiliaire2.reset();
    TableauAuxiliaire3.reset();
}

} // namespace qv
