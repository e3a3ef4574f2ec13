#pragma once
// The sort orders the students editor offers on its list. Each builds one
// text key per student (fields joined by a single space) and compares the
// keys ignoring case and accents; the Desc twin gives the opposite order.
// Sorting by birth date compares real dates, then surname and first name.
#include "base/listesbase.h"

namespace qv {

// Negative, zero or positive as A sorts before, with or after B.
using ComparateurEleves = int (*)(const TEleve& A, const TEleve& B);

int ComparerElevesParNom(const TEleve& A, const TEleve& B);
int ComparerElevesParNomDesc(const TEleve& A, const TEleve& B);
int ComparerElevesParClasse(const TEleve& A, const TEleve& B);
int ComparerElevesParClasseDesc(const TEleve& A, const TEleve& B);
int ComparerElevesParPrenom(const TEleve& A, const TEleve& B);
int ComparerElevesParPrenomDesc(const TEleve& A, const TEleve& B);
// A text that is no date sorts after every date.
int ComparerElevesParDateNaissance(const TEleve& A, const TEleve& B);
int ComparerElevesParDateNaissanceDesc(const TEleve& A, const TEleve& B);
int ComparerElevesParCodeGep(const TEleve& A, const TEleve& B);
int ComparerElevesParCodeGepDesc(const TEleve& A, const TEleve& B);
int ComparerElevesParOption1(const TEleve& A, const TEleve& B);
int ComparerElevesParOption1Desc(const TEleve& A, const TEleve& B);
int ComparerElevesParOption2(const TEleve& A, const TEleve& B);
int ComparerElevesParOption2Desc(const TEleve& A, const TEleve& B);
int ComparerElevesParOption3(const TEleve& A, const TEleve& B);
int ComparerElevesParOption3Desc(const TEleve& A, const TEleve& B);
int ComparerElevesParOption4(const TEleve& A, const TEleve& B);
int ComparerElevesParOption4Desc(const TEleve& A, const TEleve& B);
int ComparerElevesParOption5(const TEleve& A, const TEleve& B);
int ComparerElevesParOption5Desc(const TEleve& A, const TEleve& B);
int ComparerElevesParOption6(const TEleve& A, const TEleve& B);
int ComparerElevesParOption6Desc(const TEleve& A, const TEleve& B);
int ComparerElevesParRedoublant(const TEleve& A, const TEleve& B);
int ComparerElevesParRedoublantDesc(const TEleve& A, const TEleve& B);
int ComparerElevesParEnvoiDeuxResponsables(const TEleve& A, const TEleve& B);
int ComparerElevesParEnvoiDeuxResponsablesDesc(const TEleve& A, const TEleve& B);
int ComparerElevesParRegime(const TEleve& A, const TEleve& B);
int ComparerElevesParRegimeDesc(const TEleve& A, const TEleve& B);
int ComparerElevesParSexe(const TEleve& A, const TEleve& B);
int ComparerElevesParSexeDesc(const TEleve& A, const TEleve& B);
int ComparerElevesParINE(const TEleve& A, const TEleve& B);
int ComparerElevesParINEDesc(const TEleve& A, const TEleve& B);
// The number is compared as text: "10" before "9", "-1" (none) before both.
int ComparerElevesParIdEleve(const TEleve& A, const TEleve& B);
int ComparerElevesParIdEleveDesc(const TEleve& A, const TEleve& B);
int ComparerElevesParLieuNaissance(const TEleve& A, const TEleve& B);
int ComparerElevesParLieuNaissanceDesc(const TEleve& A, const TEleve& B);
int ComparerElevesParCodeEleve2(const TEleve& A, const TEleve& B);
int ComparerElevesParCodeEleve2Desc(const TEleve& A, const TEleve& B);

// Sorts Liste by Comparateur, students of equal keys keeping their order.
void TrierEleves(ListeBase<TEleve>& Liste, ComparateurEleves Comparateur);

} // namespace qv
