#include "council/feuilleconseil.h"

#include "base/fichieroptions.h"
#include "base/outils.h"
#include "council/donneesvurorer.h"
#include "platform/horloge.h"
#include "printing/canevas.h"
#include "printing/pageimpression.h"
#include "printing/travailimpression.h"
#include "tables/grilletableau.h"

#include <QScopeGuard>

#include <algorithm>

namespace qv {

namespace {

void EcrireCentreFeuille(TCanevas& C, int X, int Y, const QString& Texte)
{
    C.EcrireTexte(X - C.LargeurTexte(Texte) / 2, Y, Texte);
}

// Texte's words in lines of Largeur at the canvas's size, as many on each
// as it holds. A word no line can hold (a name of 80 capitals in one
// piece) is broken where its line fills, after a hyphen when one falls
// there, so that every letter still prints.
QStringList RepartirMots(const TCanevas& C, const QString& Texte, int Largeur)
{
    QStringList lignes;
    for (QString mot : Texte.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString suite = lignes.isEmpty() ? QString() : lignes.last() + QLatin1Char(' ');
        if (!lignes.isEmpty() && C.LargeurTexte(suite + mot) <= Largeur) {
            lignes.last() = suite + mot;
            continue;
        }
        if (C.LargeurTexte(mot) <= Largeur) {
            lignes << mot;
            continue;
        }
        // Broken anyway: its first piece ends the line begun, when room is left.
        QString debut = suite;
        if (lignes.isEmpty() || C.LargeurTexte(debut + mot.left(1)) > Largeur) {
            debut.clear();
            lignes << QString();
        }
        while (!mot.isEmpty()) {
            qsizetype n = 1;
            for (qsizetype haut = mot.size(); n < haut;) {
                const qsizetype milieu = (n + haut + 1) / 2;
                if (C.LargeurTexte(debut + mot.left(milieu)) <= Largeur)
                    n = milieu;
                else
                    haut = milieu - 1;
            }
            if (n < mot.size()) {
                const qsizetype tiret = mot.lastIndexOf(QLatin1Char('-'), n - 1);
                if (tiret > 0)
                    n = tiret + 1;
            }
            lignes.last() = debut + mot.left(n);
            mot.remove(0, n);
            if (!mot.isEmpty()) {
                debut.clear();
                lignes << QString();
            }
        }
    }
    return lignes;
}

// A line of the heading as it is drawn: its top, its size and its text.
struct LigneEntete
{
    int Y = 0;
    int Taille = 0;
    QString Texte;
};

// A text of the heading. Entier: its length is bounded (by the council
// window's box, or by the stored names it is made of), so it prints whole;
// the school-life person, a cell of the synthesis that nothing bounds, is
// cut at the end of the room its half has left.
struct TexteEntete
{
    QString Texte;
    bool Entier = true;
};

// The smallest size the heading takes: that of the sheet's date and
// footer. Below it, capitals blur on a page read at arm's length.
constexpr int TaillePlancherEntete = 6;

// One half of the heading: Dessus on its line at Ligne (the row of the
// main teachers and parents), Dessous on the next one (Ligne + LH), each
// drawn as the sheet always drew it when it fits there, at 8 points or a
// point less. Longer, its lines (at Taille) spread from that row, the
// upper text's upward and the lower's downward, as close to their rows as
// the room between Haut and Bas lets them; a smaller line stands on its
// row's baseline, level with its neighbour. Empty when they do not fit
// whole, unless Couper: a text that need not print whole then keeps the
// lines left to it, its last one cut.
std::vector<LigneEntete> DisposerMoitieEntete(TCanevas& C, int Largeur, int Haut, int Bas, int Ligne, int LH,
                                              const TexteEntete& Dessus, const TexteEntete& Dessous, int Taille,
                                              bool Couper)
{
    const int taille = C.TaillePolice();
    const auto fin = qScopeGuard([&] { C.SetTaillePolice(taille); });
    const int ascendante = C.Mesures().ascent();
    struct Bloc {
        int Taille = 0;
        QStringList Lignes;
        int Hauteur = 0;   // of one line
        int Decalage = 0;  // from its row's top to its line's top
    };
    const auto bloc = [&](const TexteEntete& T) {
        Bloc b;
        for (int t = taille; t >= taille - 1 && b.Lignes.isEmpty(); --t) {
            C.SetTaillePolice(t);
            if (C.LargeurTexte(T.Texte) <= Largeur) {
                b.Taille = t;
                b.Lignes = QStringList{T.Texte};
            }
        }
        if (b.Lignes.isEmpty()) {
            b.Taille = Taille;
            C.SetTaillePolice(Taille);
            b.Lignes = RepartirMots(C, T.Texte, Largeur);
        }
        C.SetTaillePolice(b.Taille);
        b.Hauteur = C.Mesures().height();
        b.Decalage = ascendante - C.Mesures().ascent();
        return b;
    };
    Bloc haut = bloc(Dessus), bas = bloc(Dessous);
    const auto place = [&](const Bloc& B) { return int(std::max<qsizetype>(1, B.Lignes.size())) * B.Hauteur; };
    if (place(haut) + place(bas) > Bas - Haut) {
        if (!Couper)
            return {};
        // The text that may be cut gives up its last lines, the one left
        // ending on its cut.
        Bloc& coupe = !Dessous.Entier ? bas : haut;
        const Bloc& entier = !Dessous.Entier ? haut : bas;
        const qsizetype reste = (Bas - Haut - place(entier)) / coupe.Hauteur;
        if ((Dessus.Entier && Dessous.Entier) || reste < 1)
            return {};
        C.SetTaillePolice(coupe.Taille);
        const QStringList suite = coupe.Lignes.mid(reste - 1);
        coupe.Lignes = coupe.Lignes.mid(0, reste - 1);
        coupe.Lignes << TexteAjuste(C, suite.join(QLatin1Char(' ')), Largeur);
    }
    // The tops of the first line of each text, from their rows, then moved
    // into the room, the lower text never above the upper one's end.
    int y1 = Ligne + haut.Decalage - int(haut.Lignes.size() - 1) * haut.Hauteur;
    int y2 = Ligne + LH + bas.Decalage;
    y1 = std::max(y1, Haut);
    y2 = std::max(y2, y1 + place(haut));
    if (y2 + place(bas) > Bas) {
        y2 = Bas - place(bas);
        y1 = std::min(y1, y2 - place(haut));
    }
    std::vector<LigneEntete> lignes;
    for (const auto& [b, y] : {std::pair{&haut, y1}, std::pair{&bas, y2}})
        for (qsizetype k = 0; k < b->Lignes.size(); ++k)
            lignes.push_back({y + int(k) * b->Hauteur, b->Taille, b->Lignes[k]});
    return lignes;
}

// The heading's four texts laid out, and the lines the heading took in
// addition to the sheet's.
struct MiseEnPageEntete
{
    int LignesEnPlus = 0;
    std::vector<LigneEntete> Gauche, Droite;
};

// The main teachers and school-life person on the left half of the sheet,
// stopping a little short of its middle, the delegates from the middle to
// the right edge, on the sheet's lines between the class's name and the
// column titles. Texts too long for them take a smaller size and more
// lines, down to the floor size; what still does not fit makes the heading
// longer by whole lines, so that every text the window bounds prints
// whole (the page then holds fewer students).
MiseEnPageEntete DisposerEntete(TCanevas& C, const EnteteFeuilleConseil& E, const MesuresFeuilleConseil& M, int PW,
                                int PH)
{
    const int LH = M.LH;
    C.SetPolice(Options.PoliceImpression);
    C.SetTaillePolice(11);
    C.SetGras(true);
    // Clear of the class's name, written at T + LH in 11 points bold.
    const int haut = M.T + LH + C.Mesures().height();
    // The heading's size, which the opinion columns are then measured at.
    C.SetGras(false);
    C.SetTaillePolice(8);
    const int ligne = M.T + 3 * LH;
    const int gauche = PW / 2 - C.LargeurTexte(QStringLiteral("  ")) - M.X[0];
    const int droite = M.X[5] - PW / 2;
    const auto avec = [](const QString& A, const QString& B) {
        return B.isEmpty() ? A : A + QStringLiteral(" et ") + B;
    };
    const TexteEntete pp{QStringLiteral("Professeur principal : ") + E.ProfesseurPrincipal};
    const TexteEntete vs{QStringLiteral("Vie scolaire : ") + E.Responsable, false};
    const TexteEntete pd{QStringLiteral("Parents délégués : ") + avec(E.Parent1, E.Parent2)};
    const TexteEntete ed{QStringLiteral("Élèves délégués : ") + avec(E.Eleve1, E.Eleve2)};
    const auto moitie = [&](int Largeur, int Bas, const TexteEntete& A, const TexteEntete& B) {
        for (int t = 8; t >= TaillePlancherEntete; --t) {
            auto lignes = DisposerMoitieEntete(C, Largeur, haut, Bas, ligne, LH, A, B, t, false);
            if (!lignes.empty())
                return lignes;
        }
        return DisposerMoitieEntete(C, Largeur, haut, Bas, ligne, LH, A, B, TaillePlancherEntete, true);
    };
    // A page keeps room for one student's band at least; there, what
    // still does not fit (no text a box bounds comes near) is cut.
    const int plus = std::max(0, (PH - M.T - 13 * LH) / LH);
    MiseEnPageEntete m;
    for (int k = 0;; ++k) {
        const bool dernier = k >= plus;
        const int bas = M.T + (6 + k) * LH;
        m.LignesEnPlus = k;
        m.Gauche = moitie(gauche, bas, pp, vs);
        m.Droite = moitie(droite, bas, pd, dernier ? TexteEntete{ed.Texte, false} : ed);
        if ((!m.Gauche.empty() && !m.Droite.empty()) || dernier)
            return m;
    }
}

// The heading of a page of the sheet; Y moves down the lines it writes.
void ImprimerEnteteCompteRendu(TCanevas& C, TGrilleTableau& Synthese, const EnteteFeuilleConseil& E,
                               const MesuresFeuilleConseil& M, const MiseEnPageEntete& Disposition, int PW, int& Y)
{
    const int LH = M.LH;
    C.SetPolice(Options.PoliceImpression);
    C.SetTaillePolice(11);
    C.SetGras(true);
    C.CouleurTexte = Couleur(0x000000);
    C.StyleFond = StyleBrosse::Vide;
    EcrireCentreFeuille(C, PW / 2, Y, QStringLiteral("Compte-rendu du conseil de classe du ") + E.DateConseil);
    Y += LH;
    EcrireCentreFeuille(C, PW / 2, Y,
                        Synthese.NomTableau + QStringLiteral(" - ")
                            + Synthese.GetNomPeriode(Synthese.GetPeriodeCourante()));
    C.SetTaillePolice(6);
    C.SetGras(false);
    const QString date = QStringLiteral("Le ") + Aujourdhui().toString(QStringLiteral("dd/MM/yyyy"));
    C.EcrireTexte(M.X[5] - C.LargeurTexte(date), M.T, date);
    // Line by line down the page, the left half's first.
    std::vector<std::pair<int, const LigneEntete*>> lignes;
    for (const auto& [x, moitie] : {std::pair{M.X[0], &Disposition.Gauche}, std::pair{PW / 2, &Disposition.Droite}})
        for (const LigneEntete& l : *moitie)
            lignes.emplace_back(x, &l);
    std::stable_sort(lignes.begin(), lignes.end(), [](const auto& A, const auto& B) { return A.second->Y < B.second->Y; });
    for (const auto& [x, l] : lignes) {
        C.SetTaillePolice(l->Taille);
        C.EcrireTexte(x, l->Y, l->Texte);
    }
    C.SetTaillePolice(8);
    Y += 5 * LH + Disposition.LignesEnPlus * LH;
    C.SetGras(true);
    const QString haut[5] = {QStringLiteral("Observation du conseil de classe"), QStringLiteral("Comportement au sein"),
                             QStringLiteral("Avis de"), QStringLiteral("Avis"), QStringLiteral("Avis")};
    for (int j = 0; j < 5; ++j)
        C.EcrireTexte(M.X[j], Y, haut[j]);
    Y += LH;
    const QString bas[4] = {QStringLiteral("de l'établissement"), QStringLiteral("synthèse"),
                            QStringLiteral("d'examen"), QStringLiteral("d'orientation")};
    for (int j = 1; j < 5; ++j)
        EcrireCentreFeuille(C, M.X[j] + M.W[j] / 2, Y, bas[j - 1]);
}

// Whether Texte prints whole at the canvas's size in a cell Largeur wide,
// fitted as a band's cell is: on one line, or split at its blanks, with
// nothing cut off. Whole at that size, it is whole at the smaller sizes the
// band may shrink it to.
bool TexteEntierDansCellule(TCanevas& C, const QString& Texte, int Largeur)
{
    QString texte = Texte, l1, l2, l3;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
    const int lignes = AjusterTexteCellule(false, C, texte, 0, 0, Largeur, C.HauteurTexte(texte), QLatin1Char('g'), l1,
                                           l2, l3, x1, y1, x2, y2, x3, y3);
    if (lignes == 0)
        return texte == Texte;
    return (l1 + QLatin1Char(' ') + l2 + QLatin1Char(' ') + l3).simplified() == Texte.simplified();
}

} // namespace

void ElargirColonnesAvis(TCanevas& C, const TGrilleTableau& Synthese, MesuresFeuilleConseil& M)
{
    // The codes of the synthesis, exam and orientation opinions.
    constexpr int nombres[3] = {5, 5, 4};
    int reste = (M.W[0] + M.W[1]) / 3;
    const int pas = std::max(1, M.W[2] / 50);
    int ajout = 0;
    for (int k = 0; k < 3; ++k) {
        int& w = M.W[2 + k];
        for (int code = 0; code < nombres[k]; ++code) {
            QString libelle;
            Synthese.ConvertirAvis(QString(), k, code, true, libelle);
            while (!libelle.isEmpty() && reste > 0 && !TexteEntierDansCellule(C, libelle, w - 15)) {
                const int d = std::min(pas, reste);
                w += d;
                reste -= d;
                ajout += d;
            }
        }
    }
    M.W[0] -= ajout / 2;
    M.W[1] -= ajout - ajout / 2;
    for (int j = 1; j < 5; ++j)
        M.X[j] = M.X[j - 1] + M.W[j - 1];
}

MesuresFeuilleConseil CalculerMesuresFeuilleConseil(int PW, int PH, bool Portrait)
{
    MesuresFeuilleConseil m;
    m.L = (PW / 21) / 3;
    m.T = (PH / 30) / 3;
    m.LH = std::max(1, (PH - 2 * m.T) / (Portrait ? 68 : 50));
    const int u = (PW - 2 * m.L) / 9;
    m.X[0] = m.L;
    m.X[1] = m.X[0] + 3 * u;
    m.X[2] = m.X[1] + 3 * u;
    m.X[3] = m.X[2] + u;
    m.X[4] = m.X[3] + u;
    m.X[5] = PW - m.L;
    m.W[0] = m.W[1] = 3 * u;
    m.W[2] = m.W[3] = m.W[4] = u;
    m.Bandes = m.T + 8 * m.LH;
    // A page too short for one band still takes one student.
    m.R = std::max(1, (PH - m.LH - m.Bandes) / (4 * m.LH));
    return m;
}

bool ImprimerFeuilleConseil(TTravailImpression& Travail, TGrilleTableau& Synthese, const TDonneesVurorer& Donnees,
                            int Colonne, const EnteteFeuilleConseil& Entete, const QStringList& Noms,
                            const std::function<void(bool)>& AvantPage, const std::function<TCanevas&()>& Canevas)
{
    Travail.SetTitre(QStringLiteral("Compte rendu du conseil de classe de ") + Synthese.NomTableau);
    const TGeometrieImprimante g = Travail.Geometrie();
    const int PW = g.LargeurPixels;
    const int PH = g.HauteurPixels;
    MesuresFeuilleConseil M = CalculerMesuresFeuilleConseil(PW, PH, Travail.Portrait());
    const int LH = M.LH;
    const int lignes = std::max(0, Synthese.GetNombreLignesEleves());
    // Measured on the job's canvas once it has begun; a heading longer
    // than the sheet's leaves fewer students on each page.
    MiseEnPageEntete entete;
    int pages = 1;
    // The per-student columns hold the periods only up to the year column.
    const int colonne = std::clamp(Colonne, 0, TDonneesVurorer::NombreColonnesEleves - 1);
    const auto canevas = [&]() -> TCanevas& { return Canevas ? Canevas() : *Travail.Canevas(); };

    int page = 0;
    int Y = 0;
    for (int i = 0; i < lignes; ++i) {
        if (i == 0 || i % M.R == 0) {
            if (i == 0) {
                if (!Travail.Commencer())
                    return false;
                TCanevas& C = canevas();
                entete = DisposerEntete(C, Entete, M, PW, PH);
                if (entete.LignesEnPlus > 0) {
                    // The bands moved down keep above the end of the
                    // column rules, as high as the foot's text at the
                    // bands' size leaves them.
                    M.Bandes += entete.LignesEnPlus * LH;
                    const int bas = PH - C.HauteurTexte(GetTextePiedPage()) - LH;
                    M.R = std::max(1, (bas - M.Bandes + 5) / (4 * LH));
                }
                pages = std::max(1, (lignes + M.R - 1) / M.R);
                ElargirColonnesAvis(C, Synthese, M);
            }
            if (AvantPage)
                AvantPage(i == 0);
            if (ImpressionAnnulee) {
                Travail.Abandonner();
                return false;
            }
            if (i > 0 && !Travail.NouvellePage()) {
                Travail.Abandonner();
                return false;
            }
            Y = M.T;
            ImprimerEnteteCompteRendu(canevas(), Synthese, Entete, M, entete, PW, Y);
            Y += LH;
            canevas().SetGras(false);
        }
        TCanevas& C = canevas();

        // The first slot of the key.
        int s = -1;
        for (int k = 0; k < Donnees.NombreElevesVurorer; ++k)
            if (Donnees.ClesElevesVurorer[std::size_t(k)] == QString::number(Synthese.GetIdEleve(i))) {
                s = k;
                break;
            }
        const bool sansDonnees = s < 0;
        if (sansDonnees)
            s = std::clamp(Donnees.NombreElevesVurorer, 0, TDonneesVurorer::NombreMaxEleves);

        if (i % 2 == 0) {
            C.CouleurBrosse = GetCouleurGrise(Options.NiveauGris);
            C.StyleFond = StyleBrosse::Plein;
            C.StyleTrait = StylePinceau::Aucun;
            C.Rectangle(M.L, Y, PW - M.L, Y + 4 * LH - 5);
            C.StyleFond = StyleBrosse::Vide;
            C.StyleTrait = StylePinceau::Plein;
        }
        C.SetTaillePolice(8);
        C.EcrireTexte(M.X[0], Y, i < Noms.size() ? Noms[i] : QString());
        Y += LH;

        const auto si = std::size_t(s);
        const auto c = std::size_t(colonne);
        QString textes[5];
        if (!sansDonnees) {
            textes[0] = Donnees.ObservationsVurorer[si][c];
            textes[1] = Donnees.ComportementsVurorer[si][c];
            Synthese.ConvertirAvis(QString(), 0, Donnees.AvisSynthese[si][c], true, textes[2]);
            Synthese.ConvertirAvis(QString(), 1, Donnees.AvisExamen[si][c], true, textes[3]);
            Synthese.ConvertirAvis(QString(), 2, Donnees.AvisOrientation[si][c], true, textes[4]);
            if (Donnees.AvisOrientation[si][c] == 3 && !Donnees.TextesOrientation[si][c].isEmpty())
                textes[4] += QLatin1Char(' ') + Donnees.TextesOrientation[si][c];
        }
        for (int j = 0; j < 5; ++j) {
            // Each cell starts at the sheet's size: a text its cell shrank
            // leaves the next cells of the row as they were.
            C.SetTaillePolice(8);
            const int retrait = j == 0 ? 45 : 15;
            QString texte = textes[j];
            QString l1, l2, l3;
            int x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
            if (AjusterTexteCellule(true, C, texte, M.X[j] + retrait, Y, M.W[j] - retrait, C.HauteurTexte(texte),
                                    QLatin1Char('g'), l1, l2, l3, x1, y1, x2, y2, x3, y3)
                == 1) {
                C.EcrireTexte(x1, y1, l1);
                C.EcrireTexte(x2, y2, l2);
                C.EcrireTexte(x3, y3, l3);
            } else if (!texte.isEmpty()) {
                C.EcrireTexte(x1, y1, texte);
            }
        }
        Y += 3 * LH;

        if ((i > 0 && i % M.R == M.R - 1) || i == lignes - 1) {
            ++page;
            const QString pied = GetTextePiedPage();
            const int bas = PH - C.HauteurTexte(pied) - LH;
            for (int j = 1; j <= 4; ++j)
                C.Ligne(M.X[j], M.Bandes, M.X[j], bas);
            C.SetTaillePolice(6);
            C.SetGras(false);
            C.EcrireTexte(PW / 2 - C.LargeurTexte(pied) / 2, PH - C.HauteurTexte(pied), pied);
            const QString numero
                = QStringLiteral("Page ") + QString::number(page) + QStringLiteral(" / ") + QString::number(pages);
            C.EcrireTexte(M.X[5] - C.LargeurTexte(numero), PH - C.HauteurTexte(pied), numero);
        }
    }
    if (!Travail.EnCours())
        return false;
    return Travail.Terminer();
}

} // namespace qv
