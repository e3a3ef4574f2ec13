#pragma once
// The folder lists of the windows that choose a folder: synthesis folders
// and teacher folders, and the order of a sorted list box.
#include <QString>

class QListWidget;

namespace qv {

// The synthesis folders file is read again; the box is emptied and gets each
// folder's name in file order, "Brevet" left out unless AvecBrevet.
void RemplirListeDossiersSynth(QListWidget* Liste, bool AvecBrevet);
// The teachers file is read again; the box is emptied and gets one caption
// per teacher: the surname alone when the first name is empty, else
// surname, three blanks, first name.
void RemplirListeDossiersProf(QListWidget* Liste);

// Sorted boxes keep their items in the program's order of names (ignoring
// case and accents), whatever the machine's collation.
void TrierElementsListe(QListWidget* Liste);
// Inserts Texte at its sorted place; its row.
int AjouterElementTrie(QListWidget* Liste, const QString& Texte);

} // namespace qv
