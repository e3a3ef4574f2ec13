#pragma once
// What the print preview draws and how it moves from page to page in its
// page-engine mode (report cards, transcripts, comments tables): the
// preview request of the dispatcher read and moved here, the page drawn by
// the same drawers as the printer, on the preview's page image. The
// preview window only shows the image and the buttons these give.
#include <QString>

namespace qv {

class TCanevas;

// The print copy's row of the student the request shows: its position in
// the dialog's student list when the request came from the dialog.
int LigneEleveApercu();
// The preview's page images: eight are made, only the first is laid out.
constexpr int NombreImagesApercu = 1;
// The size of the laid-out page image.
extern int LargeurImageApercu;
extern int HauteurImageApercu;
// The whole image grey (128), then a clear brush and a black pen.
void EffacerPage(TCanevas& Canevas);
// The page white, border included.
void PageBlanche(TCanevas& Canevas);
// Paints the page image grey, lays out the preview page, whitens it and
// draws the request's page on Canevas (CanevasImpression meanwhile).
void DessinerPageApercu(TCanevas& Canevas);
// One page back or forward.
void ChangerPageApercu(bool Precedente);
QString TexteNumeroPageApercu();
bool PageSuivanteApercuActive();
bool PagePrecedenteApercuActive();
// "&Formats..." is for the kinds that are not council summaries, grade
// tables or comments tables.
bool FormatsApercuActif(int Type);
// The stored orientation of a previewed kind.
bool OrientationPortraitType(int Type);
// The preview's "&Imprimer" for the page-engine kinds: the document being
// previewed, printed through the dispatcher (kinds 2, 3, 4, 8, 9, 10 and
// 13, the blank transcript printed as a transcript of no student). False
// for the kinds it does not print (charts).
bool ImprimerDocumentApercu();

} // namespace qv
