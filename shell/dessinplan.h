#pragma once
// The seating plan drawn: on the plan window's image, and on a printed page
// of the current print job. The plan itself is base/planclasse.
#include <QImage>
#include <QSize>
#include <QString>

namespace qv {

class TCanevas;

// The plan on Image (its whole surface): the desk with the plan's title,
// each table with the names of its student when the student still belongs
// to the plan, a black square on every grab corner.
void DessinerPlan(QImage& Image);
// The same on a canvas, over an image of that size.
void DessinerPlan(TCanevas& Canevas, const QSize& Taille);

// Plan pixels to page pixels: the main window's client area maps onto the
// page, the height shrunk by 1.8 so the plan keeps its proportions on a
// portrait sheet.
int ConvertirXPlan(int X, int LargeurClient, int LargeurPage);
int ConvertirYPlan(int Y, int HauteurClient, int HauteurPage);

// What the printed plan maps onto the page: the client area given, grown to
// the plan's extent so every element prints on the sheet.
QSize ZonePlanImprimee(const QSize& Client);

// "QV - Plan de " + the plan's title.
QString TitreTravailPlan();
// The plan on one portrait page of the current job (Imprimante): the title,
// today's date, the desk and the tables, the client area grown to the
// plan's extent (ZonePlanImprimee) mapped onto the page. Before the job
// ends the printing notice is served: a cancel aborts the job. False when
// nothing was printed.
bool ImprimerPlan(int LargeurClient, int HauteurClient);

} // namespace qv
