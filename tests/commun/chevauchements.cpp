#include "commun/chevauchements.h"

#include <QLineF>
#include <QProcess>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace qvtest {

namespace {

// From the text's own frame (its cell's top-left corner, unturned) to the page.
QTransform VersPage(const Trace& t)
{
    QTransform m;
    m.translate(t.X1, t.Y1);
    if (t.Angle != 0)
        m.rotate(-t.Angle / 10.0);
    return m;
}

QRectF EncreReduite(const Trace& t, int Tolerance)
{
    return QRectF(t.Encre).adjusted(Tolerance, Tolerance, -Tolerance, -Tolerance);
}

QPolygonF EncreSurPage(const Trace& t, int Tolerance)
{
    return VersPage(t).map(QPolygonF(EncreReduite(t, Tolerance)));
}

QString Decrire(const Trace& t)
{
    const QRect b = VersPage(t).mapRect(t.Encre);
    return QStringLiteral("«%1» (%2,%3 %4x%5)").arg(t.Texte).arg(b.x()).arg(b.y()).arg(b.width()).arg(b.height());
}

QString DecrireRect(const QRectF& R)
{
    const QRect r = R.toAlignedRect();
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

bool SurfacesSeCroisent(const QPolygonF& A, const QPolygonF& B)
{
    if (!A.boundingRect().intersects(B.boundingRect()))
        return false;
    const QRectF commun = A.intersected(B).boundingRect();
    return commun.width() > 0.5 && commun.height() > 0.5;
}

// Whether the segment enters the open rectangle (Liang-Barsky clipping).
bool SegmentEntre(const QLineF& L, const QRectF& R)
{
    if (R.width() <= 0 || R.height() <= 0)
        return false;
    double t0 = 0, t1 = 1;
    const double dx = L.dx(), dy = L.dy();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {L.x1() - R.left(), R.right() - L.x1(), L.y1() - R.top(), R.bottom() - L.y1()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] <= 0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 >= t1)
            return false;
    }
    // Strictly inside, not along an edge.
    const QPointF milieu = L.pointAt((t0 + t1) / 2);
    return milieu.x() > R.left() && milieu.x() < R.right() && milieu.y() > R.top() && milieu.y() < R.bottom();
}

// End-exclusive, as the canvas draws it.
QRectF Cadre(const Trace& t)
{
    return QRectF(QPointF(std::min(t.X1, t.X2), std::min(t.Y1, t.Y2)), QPointF(std::max(t.X1, t.X2), std::max(t.Y1, t.Y2)));
}

// The pie of a sector, as the canvas turns its two rays into angles.
QPainterPath Part(const Trace& t, const QRectF& cadre)
{
    const QPointF centre = Cadre(t).center();
    const auto angle = [&](int X, int Y) { return std::atan2(centre.y() - Y, X - centre.x()) * 180.0 / M_PI; };
    const double debut = angle(t.X3, t.Y3);
    double etendue = angle(t.X4, t.Y4) - debut;
    if (etendue <= 0)
        etendue += 360;
    QPainterPath p(centre);
    p.arcTo(cadre, debut, etendue);
    p.closeSubpath();
    return p;
}

// The outline or the area of a shape, in page pixels.
// A shape's outline runs along the last pixel inside its end-exclusive box.
QPainterPath Forme(const Trace& t, bool Contour = false)
{
    const QRectF cadre = Contour ? Cadre(t).adjusted(0, 0, -1, -1) : Cadre(t);
    QPainterPath p;
    switch (t.Genre) {
    case Primitive::Rectangle: p.addRect(cadre); break;
    case Primitive::RectangleArrondi: p.addRoundedRect(cadre, t.X3 / 2.0, t.Y3 / 2.0); break;
    case Primitive::Ellipse: p.addEllipse(cadre); break;
    case Primitive::Secteur: p = Part(t, cadre); break;
    case Primitive::Remplir:
    case Primitive::Image: p.addRect(QRectF(t.Zone)); break;
    default: break;
    }
    return p;
}

const char* NomForme(Primitive Genre)
{
    switch (Genre) {
    case Primitive::Rectangle: return "du rectangle";
    case Primitive::RectangleArrondi: return "du rectangle arrondi";
    case Primitive::Ellipse: return "de l'ellipse";
    case Primitive::Secteur: return "du secteur";
    case Primitive::Remplir: return "du remplissage";
    case Primitive::Image: return "de l'image";
    default: return "";
    }
}

// What hides a text drawn before it: a fill, a filled shape, an image, or
// the cell a solid brush fills under a later text.
struct Couvrant {
    std::size_t Ordre;
    QPainterPath Surface;
    QString Nom;
};

std::vector<Couvrant> Couvrants(const std::vector<Trace>& Page)
{
    std::vector<Couvrant> couvrants;
    for (std::size_t i = 0; i < Page.size(); ++i) {
        const Trace& t = Page[i];
        if (EstTexte(t)) {
            if (!t.FondTexte.isEmpty()) {
                QPainterPath p;
                p.addRect(QRectF(t.FondTexte));
                couvrants.push_back({i, p, QStringLiteral("le fond de ") + Decrire(t)});
            }
            continue;
        }
        if (t.Genre == Primitive::Ligne)
            continue;
        if (t.Genre != Primitive::Image && t.Fond == qv::StyleBrosse::Vide)
            continue;
        const QPainterPath p = Forme(t);
        couvrants.push_back({i, p, QStringLiteral("la surface %1 %2").arg(NomForme(t.Genre)).arg(DecrireRect(p.boundingRect()))});
    }
    return couvrants;
}

struct Trait {
    QLineF Segment;
    QString Nom;
    std::size_t Ordre;
};

std::vector<Trait> Traits(const std::vector<Trace>& Page)
{
    std::vector<Trait> traits;
    for (std::size_t i = 0; i < Page.size(); ++i) {
        const Trace& t = Page[i];
        if (t.Trait == qv::StylePinceau::Aucun || EstTexte(t) || t.Genre == Primitive::Remplir
            || t.Genre == Primitive::Image)
            continue;
        if (t.Genre == Primitive::Ligne) {
            traits.push_back({QLineF(t.X1, t.Y1, t.X2, t.Y2), QStringLiteral("le trait"), i});
            continue;
        }
        const QString nom = QStringLiteral("le contour %1").arg(NomForme(t.Genre));
        for (const QPolygonF& morceau : Forme(t, true).toSubpathPolygons())
            for (qsizetype k = 0; k + 1 < morceau.size(); ++k)
                if (morceau[k] != morceau[k + 1])
                    traits.push_back({QLineF(morceau[k], morceau[k + 1]), nom, i});
    }
    return traits;
}

// Where a text without a clip of its own must stay: the smallest rectangle,
// fill or clip zone holding its starting point.
std::vector<QRectF> Cellules(const std::vector<Trace>& Page)
{
    std::vector<QRectF> cellules;
    for (const Trace& t : Page) {
        if (t.Genre == Primitive::Rectangle || t.Genre == Primitive::RectangleArrondi)
            cellules.push_back(Cadre(t));
        else if (t.Genre == Primitive::Remplir || (EstTexte(t) && !t.Zone.isNull()))
            cellules.push_back(QRectF(t.Zone));
    }
    return cellules;
}

// Where a reader sees a text begin: half-way up its first letter, which a
// line's leading above does not move out of the row it is written in.
QPointF Depart(const Trace& t)
{
    return VersPage(t).map(QPointF(t.Encre.left(), t.Encre.center().y()));
}

const QRectF* Cellule(const std::vector<QRectF>& Cellules, const QPointF& Depart)
{
    const QRectF* choisie = nullptr;
    for (const QRectF& c : Cellules)
        if (c.width() > 0 && c.height() > 0 && Depart.x() >= c.left() && Depart.x() < c.right()
            && Depart.y() >= c.top() && Depart.y() < c.bottom()
            && (!choisie || c.width() * c.height() < choisie->width() * choisie->height()))
            choisie = &c;
    return choisie;
}

// A start of a text measured before it, cut within a word, with no "…" to
// show it.
QString Coupe(const Trace& t)
{
    const QString texte = t.Texte.trimmed();
    if (!t.Mesures || texte.isEmpty() || !texte.back().isLetter())
        return {};
    for (const QString& m : *t.Mesures) {
        const QString entier = m.trimmed();
        if (entier.size() > texte.size() && entier.startsWith(texte) && entier.at(texte.size()).isLetter())
            return entier;
    }
    return {};
}

} // namespace

std::vector<QString> Chevauchements(const std::vector<Trace>& Page, const ReglesMiseEnPage& Regles)
{
    std::vector<std::size_t> textes;
    for (std::size_t i = 0; i < Page.size(); ++i)
        if (EstTexte(Page[i]) && !Page[i].Encre.isEmpty())
            textes.push_back(i);

    std::vector<QString> constats;
    const std::vector<QRectF> cellules = Cellules(Page);
    for (const std::size_t i : textes) {
        const Trace& t = Page[i];
        const QPolygonF encre = EncreSurPage(t, Regles.Tolerance);
        const QRectF boite = encre.boundingRect();
        if (!Regles.Feuille.isNull() && !QRectF(Regles.Feuille).contains(boite))
            constats.push_back(Decrire(t) + QStringLiteral(" sort de la feuille"));
        if (!t.Zone.isNull()) {
            if (!QRectF(t.Zone).contains(boite))
                constats.push_back(Decrire(t) + QStringLiteral(" est coupé par sa cellule ") + DecrireRect(t.Zone));
        } else if (const QRectF* c = Cellule(cellules, Depart(t)); c && !c->contains(boite)) {
            constats.push_back(Decrire(t) + QStringLiteral(" sort de sa cellule ") + DecrireRect(*c));
        }
        if (const QString entier = Coupe(t); !entier.isEmpty())
            constats.push_back(Decrire(t) + QStringLiteral(" est «%1» coupé sans «…»").arg(entier));
    }
    for (std::size_t a = 0; a < textes.size(); ++a) {
        const Trace& ta = Page[textes[a]];
        const QPolygonF encre = EncreSurPage(ta, Regles.Tolerance);
        for (std::size_t b = a + 1; b < textes.size(); ++b) {
            const Trace& tb = Page[textes[b]];
            // The same text drawn again on itself (a bold stroke) is one text.
            if (tb.Texte == ta.Texte && tb.X1 == ta.X1 && tb.Y1 == ta.Y1)
                continue;
            if (SurfacesSeCroisent(encre, EncreSurPage(tb, Regles.Tolerance)))
                constats.push_back(Decrire(ta) + QStringLiteral(" chevauche ") + Decrire(tb));
        }
    }
    const std::vector<Couvrant> couvrants = Couvrants(Page);
    for (const std::size_t i : textes) {
        const Trace& t = Page[i];
        const QPolygonF encre = EncreSurPage(t, Regles.Tolerance);
        const QRectF boite = encre.boundingRect();
        if (boite.width() <= 0 || boite.height() <= 0)
            continue;
        QPainterPath surfaceEncre;
        surfaceEncre.addPolygon(encre);
        surfaceEncre.closeSubpath();
        for (const Couvrant& c : couvrants) {
            if (c.Ordre <= i || !c.Surface.boundingRect().intersects(boite))
                continue;
            // The same text redrawn on its own cell (a bold stroke) hides nothing.
            const Trace& dessus = Page[c.Ordre];
            if (EstTexte(dessus) && dessus.Texte == t.Texte && dessus.X1 == t.X1 && dessus.Y1 == t.Y1)
                continue;
            const QRectF commun = c.Surface.intersected(surfaceEncre).boundingRect();
            if (commun.width() > 0.5 && commun.height() > 0.5) {
                constats.push_back(Decrire(t) + QStringLiteral(" est caché par ") + c.Nom);
                break;
            }
        }
    }
    if (Regles.Traits) {
        const std::vector<Trait> traits = Traits(Page);
        for (const std::size_t i : textes) {
            const Trace& t = Page[i];
            const QTransform versTexte = VersPage(t).inverted();
            const int e = Regles.Ecart;
            const QRectF encreSeule = EncreReduite(t, Regles.Tolerance);
            const QRectF encre = encreSeule.adjusted(-e, -e, e, e);
            const QRectF boite = VersPage(t).map(QPolygonF(encre)).boundingRect();
            // A text set on a patch of its own hides what was drawn under it.
            const bool surSonFond
                = t.Angle == 0 && QRectF(t.FondTexte).contains(EncreSurPage(t, Regles.Tolerance).boundingRect());
            for (const Trait& l : traits) {
                if (surSonFond && l.Ordre < i)
                    continue;
                const QRectF rl = QRectF(l.Segment.p1(), l.Segment.p2()).normalized();
                if (rl.right() < boite.left() || rl.left() > boite.right() || rl.bottom() < boite.top()
                    || rl.top() > boite.bottom())
                    continue;
                const QLineF segment = versTexte.map(l.Segment);
                if (SegmentEntre(segment, encre)) {
                    const bool barre = e == 0 || SegmentEntre(segment, encreSeule);
                    constats.push_back(Decrire(t) + (barre ? QStringLiteral(" est barré par %1 (%2,%3)-(%4,%5)")
                                                           : QStringLiteral(" touche %1 (%2,%3)-(%4,%5)"))
                                                        .arg(l.Nom)
                                                        .arg(l.Segment.x1()).arg(l.Segment.y1())
                                                        .arg(l.Segment.x2()).arg(l.Segment.y2()));
                    break;
                }
            }
        }
    }
    if (Regles.Retrait > 0) {
        std::vector<QLineF> verticales;
        for (const Trait& l : Traits(Page))
            if (l.Segment.x1() == l.Segment.x2())
                verticales.push_back(l.Segment);
        for (const std::size_t i : textes) {
            const Trace& t = Page[i];
            if (t.Angle != 0)
                continue;
            const QRectF encre = EncreSurPage(t, Regles.Tolerance).boundingRect();
            for (const QLineF& v : verticales) {
                const double haut = std::min(v.y1(), v.y2()), bas = std::max(v.y1(), v.y2());
                const double x = v.x1();
                // Beside the letters, from their left edge back by the inset.
                if (haut <= encre.center().y() && bas >= encre.center().y() && x <= encre.left() + Regles.Tolerance
                    && encre.left() - x < Regles.Retrait) {
                    constats.push_back(Decrire(t) + QStringLiteral(" commence contre le trait (%1,%2)-(%3,%4)")
                                                        .arg(v.x1()).arg(v.y1()).arg(v.x2()).arg(v.y2()));
                    break;
                }
            }
        }
    }
    return constats;
}

std::string TexteConstats(const std::vector<QString>& Constats)
{
    QString texte;
    for (const QString& c : Constats)
        texte += c + u'\n';
    return texte.toStdString();
}
// The job's canvas hands its page over when the job asks for the next one
// and when the job ends, which frees it.
class TravailPdfEnregistre::Releveur : public CanevasEnregistreur
{
public:
    Releveur(QPainter& Peintre, TravailPdfEnregistre& Travail) : CanevasEnregistreur(Peintre), travail_(Travail) {}
    ~Releveur() override
    {
        Remettre();
        travail_.releveur_ = nullptr;
    }
    void Remettre()
    {
        travail_.pages_.push_back(std::move(Traces));
        Traces.clear();
    }

private:
    TravailPdfEnregistre& travail_;
};

std::unique_ptr<qv::TCanevas> TravailPdfEnregistre::CreerCanevas(QPainter& Peintre)
{
    pages_.clear();
    const qv::TGeometrieImprimante g = Geometrie();
    feuille_ = QRect(0, 0, g.LargeurPixels, g.HauteurPixels);
    auto canevas = std::make_unique<Releveur>(Peintre, *this);
    releveur_ = canevas.get();
    return canevas;
}

void TravailPdfEnregistre::PageAjoutee()
{
    if (releveur_)
        releveur_->Remettre();
}

std::vector<QString> TravailPdfEnregistre::Chevauchements(ReglesMiseEnPage Regles) const
{
    if (Regles.Feuille.isNull())
        Regles.Feuille = feuille_;
    std::vector<QString> constats;
    for (std::size_t p = 0; p < pages_.size(); ++p)
        for (const QString& c : qvtest::Chevauchements(pages_[p], Regles))
            constats.push_back(QStringLiteral("page %1 : ").arg(p + 1) + c);
    return constats;
}

QString TexteLuDans(const QString& Pdf, const qv::TGeometrieImprimante& G, const QRect& Zone)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-r"),
             QString::number(G.ResolutionX), QStringLiteral("-x"), QString::number(G.DecalageGauche + Zone.x()),
             QStringLiteral("-y"), QString::number(G.DecalageHaut + Zone.y()), QStringLiteral("-W"),
             QString::number(Zone.width()), QStringLiteral("-H"), QString::number(Zone.height()), Pdf,
             QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace qvtest
