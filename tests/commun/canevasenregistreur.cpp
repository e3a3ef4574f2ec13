#include "commun/canevasenregistreur.h"

namespace qvtest {

SupportImage::SupportImage(const QSize& Taille) : Image(Taille, QImage::Format_RGB32)
{
    Image.fill(Qt::white);
    // 96 dots per inch, as a screen image.
    Image.setDotsPerMeterX(3780);
    Image.setDotsPerMeterY(3780);
    Peintre.begin(&Image);
}

CanevasEnregistreur::CanevasEnregistreur(const QSize& Taille) : SupportImage(Taille), qv::TCanevas(SupportImage::Peintre)
{
}

CanevasEnregistreur::CanevasEnregistreur(QPainter& Peintre) : SupportImage(QSize(1, 1)), qv::TCanevas(Peintre)
{
}

bool EstTexte(const Trace& T)
{
    return T.Genre == Primitive::Texte || T.Genre == Primitive::TexteDans || T.Genre == Primitive::TexteTourne;
}

Trace CanevasEnregistreur::Nouvelle(Primitive Genre) const
{
    Trace t{};
    t.Genre = Genre;
    t.Pinceau = CouleurPinceau;
    t.Epaisseur = EpaisseurPinceau;
    t.Trait = StyleTrait;
    t.Brosse = CouleurBrosse;
    t.Fond = StyleFond;
    t.Taille = TaillePolice();
    t.Gras = Police().bold();
    t.CouleurTexte = CouleurTexte;
    return t;
}

Trace CanevasEnregistreur::NouveauTexte(Primitive Genre, int X, int Y, const QString& Texte)
{
    Trace t = Nouvelle(Genre);
    t.X1 = X, t.Y1 = Y, t.Texte = Texte;
    const QFontMetrics m = Mesures();
    t.Encre = m.tightBoundingRect(Texte).translated(0, m.ascent());
    if (!mesures_.isEmpty() || !mesuresTexte_) {
        mesuresTexte_ = std::make_shared<const QStringList>(mesures_);
        mesures_.clear();
    }
    t.Mesures = mesuresTexte_;
    return t;
}

std::vector<Trace> CanevasEnregistreur::DuGenre(Primitive Genre) const
{
    std::vector<Trace> choisies;
    for (const Trace& t : Traces)
        if (t.Genre == Genre)
            choisies.push_back(t);
    return choisies;
}

const Trace* CanevasEnregistreur::Texte(const QString& Texte) const
{
    for (const Trace& t : Traces)
        if (EstTexte(t) && t.Texte == Texte)
            return &t;
    return nullptr;
}

bool CanevasEnregistreur::Enregistrer(const QString& Chemin)
{
    SupportImage& support = *this;
    if (support.Peintre.isActive())
        support.Peintre.end();
    return support.Image.save(Chemin);
}

void CanevasEnregistreur::Rectangle(int X1, int Y1, int X2, int Y2)
{
    Trace t = Nouvelle(Primitive::Rectangle);
    t.X1 = X1, t.Y1 = Y1, t.X2 = X2, t.Y2 = Y2;
    Traces.push_back(t);
    TCanevas::Rectangle(X1, Y1, X2, Y2);
}

void CanevasEnregistreur::RectangleArrondi(int X1, int Y1, int X2, int Y2, int LargeurCoin, int HauteurCoin)
{
    Trace t = Nouvelle(Primitive::RectangleArrondi);
    t.X1 = X1, t.Y1 = Y1, t.X2 = X2, t.Y2 = Y2, t.X3 = LargeurCoin, t.Y3 = HauteurCoin;
    Traces.push_back(t);
    TCanevas::RectangleArrondi(X1, Y1, X2, Y2, LargeurCoin, HauteurCoin);
}

void CanevasEnregistreur::Ellipse(int X1, int Y1, int X2, int Y2)
{
    Trace t = Nouvelle(Primitive::Ellipse);
    t.X1 = X1, t.Y1 = Y1, t.X2 = X2, t.Y2 = Y2;
    Traces.push_back(t);
    TCanevas::Ellipse(X1, Y1, X2, Y2);
}

void CanevasEnregistreur::Secteur(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4)
{
    Trace t = Nouvelle(Primitive::Secteur);
    t.X1 = X1, t.Y1 = Y1, t.X2 = X2, t.Y2 = Y2, t.X3 = X3, t.Y3 = Y3, t.X4 = X4, t.Y4 = Y4;
    Traces.push_back(t);
    TCanevas::Secteur(X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}

void CanevasEnregistreur::Remplir(const QRect& Zone)
{
    Trace t = Nouvelle(Primitive::Remplir);
    t.Zone = Zone;
    if (t.Fond != qv::StyleBrosse::Vide)
        Traces.push_back(t);
    TCanevas::Remplir(Zone);
}

void CanevasEnregistreur::LigneVers(int X, int Y)
{
    Trace t = Nouvelle(Primitive::Ligne);
    t.X1 = Position().x(), t.Y1 = Position().y(), t.X2 = X, t.Y2 = Y;
    Traces.push_back(t);
    TCanevas::LigneVers(X, Y);
}

void CanevasEnregistreur::EcrireTexte(int X, int Y, const QString& Texte)
{
    Trace t = NouveauTexte(Primitive::Texte, X, Y, Texte);
    if (StyleFond == qv::StyleBrosse::Plein)
        t.FondTexte = QRect(X, Y, Mesures().horizontalAdvance(Texte), Mesures().height());
    Traces.push_back(t);
    TCanevas::EcrireTexte(X, Y, Texte);
}

void CanevasEnregistreur::EcrireTexteDans(const QRect& Zone, int X, int Y, const QString& Texte)
{
    Trace t = NouveauTexte(Primitive::TexteDans, X, Y, Texte);
    t.Zone = Zone;
    if (StyleFond == qv::StyleBrosse::Plein)
        t.FondTexte = Zone;
    Traces.push_back(t);
    TCanevas::EcrireTexteDans(Zone, X, Y, Texte);
}

void CanevasEnregistreur::EcrireTexteTourne(const QRect& Zone, int X, int Y, const QString& Texte, int Angle,
                                            bool Decoupe)
{
    Trace t = NouveauTexte(Primitive::TexteTourne, X, Y, Texte);
    t.Zone = Decoupe ? Zone : QRect(), t.Angle = Angle;
    if (Decoupe && StyleFond == qv::StyleBrosse::Plein)
        t.FondTexte = Zone;
    Traces.push_back(t);
    TCanevas::EcrireTexteTourne(Zone, X, Y, Texte, Angle, Decoupe);
}

void CanevasEnregistreur::DessinerImage(const QRect& Zone, const QImage& Image)
{
    if (!Image.isNull()) {
        Trace t = Nouvelle(Primitive::Image);
        t.Zone = Zone;
        t.Dessin = Image;
        Traces.push_back(t);
    }
    TCanevas::DessinerImage(Zone, Image);
}

int CanevasEnregistreur::LargeurTexte(const QString& Texte) const
{
    if (mesures_.isEmpty() || mesures_.back() != Texte)
        mesures_.push_back(Texte);
    return TCanevas::LargeurTexte(Texte);
}

} // namespace qvtest
