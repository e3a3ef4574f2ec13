#pragma once
// One page of one student's report card on CanevasImpression: the sheet
// check, the student's comments gathered, the subject table's rows fitted
// to the page, then the header, the table and the bottom zones in order.
// The print dispatcher calls it once per student, page and copy between
// its own page breaks; the preview calls it for the page it shows. The
// print copy TableauImpression is already loaded, computed and, for exam
// and simulation periods, switched to their layout.
//
// A refusal (an A4 card on a printer set to A3) or a teacher table that
// cannot be opened sets ImpressionAnnulee: the caller ends its run there.
#include <QString>

#include <memory>

namespace qv {

struct TEleve;

// The printing notice's second label, which shows the student being
// printed. The notice is a window: the shell installs the implementation;
// until then (and in the model's tests) nothing is shown.
class INoticeBulletin
{
public:
    virtual ~INoticeBulletin() = default;
    virtual void AfficherEleve(const QString& Texte) { (void)Texte; }
};
INoticeBulletin& NoticeBulletin();
// Installs an implementation (null: none) and returns the previous one.
std::unique_ptr<INoticeBulletin> InstallerNoticeBulletin(std::unique_ptr<INoticeBulletin> Notice);

inline const QString MessageFormatA3 = QStringLiteral(
    "Impression impossible : vous avez choisi un format A4 mais votre imprimante est réglée au format A3.");

// Page 1 or 2; Responsable 1 or 2 (the guardian whose address is printed),
// -1 for a blank card, which Eleve null asks for.
void ImprimerBulletinEleve(const TEleve* Eleve, int LigneEleve, int Page, int Periode, int Responsable, bool Apercu);

// The row heights the page leaves for n rows of which s are sub-subject
// rows, from the table's top to the bottom of the rows: sets HauteurLigne,
// HauteurLigneSousMatiere and BasLignes.
void AjusterHauteursLignes(int NombreLignes, int NombreSousMatieres);

} // namespace qv
