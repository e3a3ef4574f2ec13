#pragma once
// Student rows of a table document moved as wholes: the id and the tagged
// text, and every cell the row holds in each period block (the year block
// included) travel together.
#include <QString>

#include <functional>

namespace qv {

class TGrilleTableau;

// Row Eleve goes: the rows below move up one place, the last is emptied
// and the student-row count drops by one.
void SupprimerLigneDocument(TGrilleTableau& Tableau, int Eleve);
// An empty row comes in at Eleve (0 .. the row count): the rows from there
// move down one place and the student-row count grows by one.
void InsererLigneDocument(TGrilleTableau& Tableau, int Eleve);
// Student rows A and B change places.
void EchangerLignesDocument(TGrilleTableau& Tableau, int A, int B);

// The rows' shell sort: gaps n/2, n/4 .. 1; rows j and j + g are swapped
// while HorsOrdre(j, j + g). Not stable.
void TrierLignes(int Nombre, const std::function<bool(int, int)>& HorsOrdre,
                 const std::function<void(int, int)>& Echanger);

// The sort keys, compared code unit by code unit: surname and first name
// without case or accents, behind the class code as shown for the sort by
// class.
QString CleTriAlphabetique(const QString& Nom, const QString& Prenom);
QString CleTriClasse(const QString& Classe, const QString& Nom, const QString& Prenom);
// The student's average of Periode; -1 when it is no number, so such rows
// go to the end.
double CleTriMoyenne(const TGrilleTableau& Tableau, int Periode, int Eleve);

} // namespace qv
