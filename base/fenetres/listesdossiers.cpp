/*
 * Fills list boxes with names read afresh at each call, and keeps sorted boxes in the single order
 * defined by Avant. TrierElementsListe sorts a whole box, after which AjouterElementTrie can
 * insert into it; on an unsorted box the insertion place would mean little.
 */
#include "base/fenetres/listesdossiers.h"

#include "base/choixdossiers.h"
#include "base/outils.h"

#include <QListWidget>

#include <algorithm>

namespace qv {

namespace {

void Remplir(QListWidget* Liste, const QStringList& Noms)
{
    if (!Liste)
        return;
    if (Liste->count() > 0)
        Liste->clear();
    Liste->addItems(Noms);
}

// Names that differ only in what ComparerSansAccents ignores are ordered by a plain comparison, so
// their order does not depend on how they came in.
bool Avant(const QString& A, const QString& B)
{
    const int comparaison = ComparerSansAccents(A, B);
    return comparaison != 0 ? comparaison < 0 : A < B;
}

} // namespace

void RemplirListeDossiersSynth(QListWidget* Liste, bool AvecBrevet)
{
    Remplir(Liste, LireNomsDossiersSynthese(AvecBrevet));
}

void RemplirListeDossiersProf(QListWidget* Liste)
{
    Remplir(Liste, LireNomsDossiersProfesseurs());
}

void TrierElementsListe(QListWidget* Liste)
{
    if (!Liste || Liste->count() < 2)
        return;
    const QString courant = Liste->currentItem() ? Liste->currentItem()->text() : QString();
    const bool avecCourant = Liste->currentRow() >= 0;
    QStringList textes;
    for (int i = 0; i < Liste->count(); ++i)
        textes.append(Liste->item(i)->text());
    std::stable_sort(textes.begin(), textes.end(), Avant);
    // Only the texts move; the items themselves keep their rows, with whatever else they carry.
    for (int i = 0; i < Liste->count(); ++i)
        Liste->item(i)->setText(textes.at(i));
    // The selection follows its text, to the first copy if there are duplicates.
    if (avecCourant)
        Liste->setCurrentRow(static_cast<int>(textes.indexOf(courant)));
}

int AjouterElementTrie(QListWidget* Liste, const QString& Texte)
{
    if (!Liste)
        return -1;
    int ligne = 0;
    // Stops at the first greater text, so a duplicate goes after its equals.
    while (ligne < Liste->count() && !Avant(Texte, Liste->item(ligne)->text()))
        ++ligne;
    Liste->insertItem(ligne, Texte);
    return ligne;
}

} // namespace qv
