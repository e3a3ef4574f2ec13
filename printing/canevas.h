#pragma once
// The drawing surface of every printed page: a printer page, a PDF page or
// the preview's page image, all through one QPainter. It keeps the pen,
// brush and font as the print code sets them, and applies them at each
// drawing call, so the print code reads the same whatever the device.
#include "platform/couleurs.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

namespace qv {

enum class StylePinceau { Plein, Tirets, Points, TiretPoint, Aucun };
enum class StyleBrosse { Plein, Vide };

class TCanevas
{
public:
    // The painter must be active on its device for as long as the canvas
    // draws; it is not owned.
    explicit TCanevas(QPainter& Peintre);

    QPainter& Peintre() const { return peintre_; }
    // Dots per inch of the device, from which font points are measured.
    int ResolutionX() const;
    int ResolutionY() const;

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
    void Rectangle(int X1, int Y1, int X2, int Y2);
    void RectangleArrondi(int X1, int Y1, int X2, int Y2, int LargeurCoin, int HauteurCoin);
    void Ellipse(int X1, int Y1, int X2, int Y2);
    // Fills with the brush alone.
    void Remplir(const QRect& Zone);
    void DeplacerVers(int X, int Y);
    void LigneVers(int X, int Y);
    void Ligne(int X1, int Y1, int X2, int Y2);

    // Text whose cell's top-left corner is (X, Y); with a solid brush the
    // text's cell is first filled with it.
    void EcrireTexte(int X, int Y, const QString& Texte);
    // The same, clipped to Zone, which a solid brush fills first.
    void EcrireTexteDans(const QRect& Zone, int X, int Y, const QString& Texte);
    int LargeurTexte(const QString& Texte) const;
    int HauteurTexte(const QString& Texte) const;
    QFontMetrics Mesures() const;

    // The whole image stretched into Zone.
    void DessinerImage(const QRect& Zone, const QImage& Image);

private:
    void AppliquerTrait() const;
    void AppliquerFond() const;

    QPainter& peintre_;
    QFont police_;
    QPoint position_;
};

} // namespace qv
