#pragma once
// The drawing surface of every printed page: a printer page, a PDF page or
// the preview's page image, all through one QPainter. It keeps the pen,
// brush and font as the print code sets them, and applies them at each
// drawing call, so the print code reads the same whatever the device. The
// drawing calls and the text width are virtual so that a test can record
// what a page drew and which texts it measured before drawing them.
#include "platform/couleurs.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

namespace qv {

enum class StylePinceau { Plein, Tirets, Points, TiretPoint, TiretPointPoint, Aucun };
// CroixDiagonale: crossed diagonal lines in the brush colour over what lies
// beneath.
enum class StyleBrosse { Plein, Vide, CroixDiagonale };

class TCanevas
{
public:
    // The painter must be active on its device for as long as the canvas
    // draws; it is not owned.
    explicit TCanevas(QPainter& Peintre);
    virtual ~TCanevas() = default;

    QPainter& Peintre() const { return peintre_; }
    // Dots per inch of the device, from which font points are measured.
    int ResolutionX() const;
    int ResolutionY() const;

    // Font points measured at Dpi dots per inch of the painter's own
    // coordinates, whatever the device: the preview draws the printer's
    // page, in its pixels, scaled onto its image. 0: the device's.
    void SetResolutionPolice(int Dpi) { resolutionPolice_ = Dpi; }

    const QFont& Police() const { return police_; }
    void SetPolice(const QFont& Police);
    int TaillePolice() const;
    void SetTaillePolice(int Points);
    void SetGras(bool Gras);
    void SetItalique(bool Italique);
    void SetSouligne(bool Souligne);
    TColor CouleurTexte = Couleur(0x000000);

    TColor CouleurPinceau = Couleur(0x000000);
    int EpaisseurPinceau = 1; // device pixels
    StylePinceau StyleTrait = StylePinceau::Plein;
    TColor CouleurBrosse = Couleur(0xFFFFFF);
    StyleBrosse StyleFond = StyleBrosse::Plein;

    // Rectangles run from (X1, Y1) to (X2, Y2) excluded, outlined with the
    // pen and filled with the brush.
    virtual void Rectangle(int X1, int Y1, int X2, int Y2);
    virtual void RectangleArrondi(int X1, int Y1, int X2, int Y2, int LargeurCoin, int HauteurCoin);
    virtual void Ellipse(int X1, int Y1, int X2, int Y2);
    // The sector of the ellipse inscribed in (X1, Y1)-(X2, Y2) that runs
    // counter-clockwise from the ray towards (X3, Y3) to the ray towards
    // (X4, Y4); the same two rays give the whole ellipse.
    virtual void Secteur(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
    // Fills with the brush alone.
    virtual void Remplir(const QRect& Zone);
    void DeplacerVers(int X, int Y);
    virtual void LigneVers(int X, int Y);
    void Ligne(int X1, int Y1, int X2, int Y2);
    QPoint Position() const { return position_; }

    // Text whose cell's top-left corner is (X, Y); with a solid brush the
    // text's cell is first filled with it.
    virtual void EcrireTexte(int X, int Y, const QString& Texte);
    // The same, clipped to Zone, which a solid brush fills first.
    virtual void EcrireTexteDans(const QRect& Zone, int X, int Y, const QString& Texte);
    // Text turned by Angle tenths of a degree (900: bottom to top) about the
    // top-left corner (X, Y) of its cell; clipped to Zone when Decoupe, which
    // a solid brush then fills first.
    virtual void EcrireTexteTourne(const QRect& Zone, int X, int Y, const QString& Texte, int Angle, bool Decoupe);
    virtual int LargeurTexte(const QString& Texte) const;
    int HauteurTexte(const QString& Texte) const;
    QFontMetrics Mesures() const;

    // The whole image stretched into Zone.
    virtual void DessinerImage(const QRect& Zone, const QImage& Image);

private:
    void AppliquerTrait() const;
    void AppliquerFond() const;
    // The font as drawn and measured.
    QFont PoliceDessin() const;

    QPainter& peintre_;
    QFont police_;
    QPoint position_;
    int resolutionPolice_ = 0;
};

} // namespace qv
