#pragma once
// A test window that shows every drawing style of the string grid side by
// side: one row per style, one column per kind of cell (plain, own colour,
// system colour, marked, with a picture, current). Set QV_GALERIE to a file
// name and the grid test saves its picture there for a look by eye.
#include "tables/grillestring.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <functional>

namespace qvtest {

// Counts the grid's default beeps while a test runs.
class CompteBips
{
public:
    CompteBips() : ancien_(qv::InstallerBip([this] { ++n; })) {}
    ~CompteBips() { qv::InstallerBip(std::move(ancien_)); }
    int n = 0;

private:
    std::function<void()> ancien_;
};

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
