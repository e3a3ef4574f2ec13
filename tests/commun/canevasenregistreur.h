#pragma once
// A canvas that keeps every primitive it is asked to draw, in drawing order,
// with the pen, brush and font it was drawn with, and still draws it: on an
// image of its own (saved to PNG to look at) or on the painter it is given
// (a PDF page). It also keeps the texts measured before each text is drawn,
// so that a text the drawing code cut to a width can be told from a whole one.
#include "printing/canevas.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace qvtest {

enum class Primitive {
    Rectangle,
    RectangleArrondi,
    Ellipse,
    Secteur,
    Ligne,
    Remplir,
    Image,
    Texte,
    TexteDans,
    TexteTourne
};

struct Trace {
    Primitive Genre;
    // Rectangle, ellipse, sector box and line ends; a text's top-left corner
    // in X1, Y1.
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    // The sector's two rays; a rounded rectangle's corner width and height.
    int X3 = 0, Y3 = 0, X4 = 0, Y4 = 0;
    QString Texte;
    // The clip of a text; the zone filled by Remplir or stretched over by
    // an image.
    QRect Zone;
    int Angle = 0;
    qv::TColor Pinceau = 0;
    int Epaisseur = 1;
    qv::StylePinceau Trait = qv::StylePinceau::Plein;
    qv::TColor Brosse = 0;
    qv::StyleBrosse Fond = qv::StyleBrosse::Plein;
    int Taille = 0;
    bool Gras = false;
    qv::TColor CouleurTexte = 0;
    // A text's ink, measured on the device it was drawn on, before the turn:
    // relative to its top-left corner (X1, Y1), about which Angle turns it.
    QRect Encre;
    // The page area a solid brush filled before the text was drawn: its
    // cell, or its clip; empty when the brush was not solid.
    QRect FondTexte;
    // The texts whose width the drawing code asked for since the text drawn
    // before this one (or, when it asked none, that text's): a text cut to a
    // width is a start of one of them.
    std::shared_ptr<const QStringList> Mesures;
    QImage Dessin; // the image drawn
};

// The image and its painter, made before the canvas that draws through them.
struct SupportImage {
    SupportImage(const QSize& Taille);
    QImage Image;
    QPainter Peintre;
};

class CanevasEnregistreur : private SupportImage, public qv::TCanevas
{
public:
    // On a white image of that size (96 dots per inch).
    explicit CanevasEnregistreur(const QSize& Taille = QSize(1000, 800));
    // On the device of Peintre, which stays active while the canvas draws.
    explicit CanevasEnregistreur(QPainter& Peintre);

    std::vector<Trace> Traces;

    std::vector<Trace> DuGenre(Primitive Genre) const;
    // The first text drawn with exactly this text; null when none.
    const Trace* Texte(const QString& Texte) const;
    // Ends the painting on the own image and saves it.
    bool Enregistrer(const QString& Chemin);
    const QImage& Image() const { return SupportImage::Image; }

    void Rectangle(int X1, int Y1, int X2, int Y2) override;
    void RectangleArrondi(int X1, int Y1, int X2, int Y2, int LargeurCoin, int HauteurCoin) override;
    void Ellipse(int X1, int Y1, int X2, int Y2) override;
    void Secteur(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) override;
    void Remplir(const QRect& Zone) override;
    void LigneVers(int X, int Y) override;
    void EcrireTexte(int X, int Y, const QString& Texte) override;
    void EcrireTexteDans(const QRect& Zone, int X, int Y, const QString& Texte) override;
    void EcrireTexteTourne(const QRect& Zone, int X, int Y, const QString& Texte, int Angle, bool Decoupe) override;
    void DessinerImage(const QRect& Zone, const QImage& Image) override;
    int LargeurTexte(const QString& Texte) const override;

private:
    Trace Nouvelle(Primitive Genre) const;
    Trace NouveauTexte(Primitive Genre, int X, int Y, const QString& Texte);

    mutable QStringList mesures_;
    std::shared_ptr<const QStringList> mesuresTexte_;
};

bool EstTexte(const Trace& T);

} // namespace qvtest
