#pragma once
// A test window that shows every drawing style of the string grid side by
// side: one row per style, one column per kind of cell (plain, own colour,
// system colour, marked, with a picture, current). Set QV_GALERIE to a file
// name and the grid test saves its picture there for a look by eye.
#include "tables/fenetres/grillestring.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace qvtest {

class GalerieGrille : public QWidget
{
public:
    enum Colonne { Nom, Simple, CouleurPropre, CouleurSysteme, Marquee, AvecImage, Courante, NombreColonnes };

    explicit GalerieGrille(QWidget* parent = nullptr);

    qv::TGrilleString& Grille() { return *grille_; }
    // The grid's cells as drawn on screen.
    QImage Rendu();
    // The text a style's cells hold.
    static QString TexteDuStyle(int style);

private:
    qv::TGrilleString* grille_;
    QPixmap coche_;
};

} // namespace qvtest
