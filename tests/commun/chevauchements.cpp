#include "commun/chevauchements.h"

#include <QLineF>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>

namespace qvtest {

namespace {

bool EstTexte(const Trace& t)
{
    return t.Genre == Primitive::Texte || t.Genre == Primitive::TexteDans || t.Genre == Primitive::TexteTourne;
}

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

std::vector<QLineF> Traits(const std::vector<Trace>& Page)
{
    std::vector<QLineF> traits;
    for (const Trace& t : Page) {
        if (t.Trait == qv::StylePinceau::Aucun)
            continue;
        if (t.Genre == Primitive::Ligne) {
            traits.emplace_back(t.X1, t.Y1, t.X2, t.Y2);
        } else if (t.Genre == Primitive::Rectangle) {
            // End-exclusive: the outline runs along the last pixel inside.
            const double x2 = t.X2 - 1, y2 = t.Y2 - 1;
            traits.emplace_back(t.X1, t.Y1, x2, t.Y1);
            traits.emplace_back(x2, t.Y1, x2, y2);
            traits.emplace_back(x2, y2, t.X1, y2);
            traits.emplace_back(t.X1, y2, t.X1, t.Y1);
        }
    }
    return traits;
}

} // namespace

std::vector<QString> Chevauchements(const std::vector<Trace>& Page, const ReglesMiseEnPage& Regles)
{
    std::vector<const Trace*> textes;
    for (const Trace& t : Page)
        if (EstTexte(t) && !t.Encre.isEmpty())
            textes.push_back(&t);

    std::vector<QString> constats;
    for (const Trace* t : textes) {
        const QPolygonF encre = EncreSurPage(*t, Regles.Tolerance);
        const QRectF boite = encre.boundingRect();
        if (!Regles.Feuille.isNull() && !QRectF(Regles.Feuille).contains(boite))
            constats.push_back(Decrire(*t) + QStringLiteral(" sort de la feuille"));
        if (!t->Zone.isNull() && !QRectF(t->Zone).contains(boite))
            constats.push_back(Decrire(*t) + QStringLiteral(" est coupé par sa cellule (%1,%2 %3x%4)")
                                                 .arg(t->Zone.x()).arg(t->Zone.y()).arg(t->Zone.width()).arg(t->Zone.height()));
    }
    for (std::size_t i = 0; i < textes.size(); ++i) {
        const QPolygonF a = EncreSurPage(*textes[i], Regles.Tolerance);
        for (std::size_t j = i + 1; j < textes.size(); ++j) {
            const Trace& b = *textes[j];
            // The same text drawn again on itself (a bold stroke) is one text.
            if (b.Texte == textes[i]->Texte && b.X1 == textes[i]->X1 && b.Y1 == textes[i]->Y1)
                continue;
            if (SurfacesSeCroisent(a, EncreSurPage(b, Regles.Tolerance)))
                constats.push_back(Decrire(*textes[i]) + QStringLiteral(" chevauche ") + Decrire(b));
        }
    }
    if (Regles.Traits) {
        const std::vector<QLineF> traits = Traits(Page);
        for (const Trace* t : textes) {
            const QTransform versTexte = VersPage(*t).inverted();
            const QRectF encre = EncreReduite(*t, Regles.Tolerance);
            for (const QLineF& l : traits)
                if (SegmentEntre(versTexte.map(l), encre)) {
                    constats.push_back(Decrire(*t) + QStringLiteral(" est barré par le trait (%1,%2)-(%3,%4)")
                                                         .arg(l.x1()).arg(l.y1()).arg(l.x2()).arg(l.y2()));
                    break;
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

} // namespace qvtest
