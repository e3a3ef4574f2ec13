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
// as it holds; a word wider than Largeur makes a line of its own.
QStringList RepartirMots(const TCanevas& C, const QString& Texte, int Largeur)
{
    QStringList lignes;
    for (const QString& mot : Texte.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!lignes.isEmpty() && C.LargeurTexte(lignes.last() + QLatin1Char(' ') + mot) <= Largeur)
            lignes.last() += QLatin1Char(' ') + mot;
        else
            lignes << mot;
    }
    return lignes;
}

// A heading text in its half of the sheet, from (X, Y): on its line at the
// canvas's size when it fits, as the sheet always drew it. Longer (two
// delegates of 80 characters, two main teachers with long names), it takes
// a point less, else two lines, down to 6 points, the footer's size; at
// that size what still overflows is cut. The second line reaches into the
// free line of the heading above its own (Dessus) or below it, and keeps
// to the first as closely as the font allows, clear of the title above
// and the column titles below. A smaller text stands on its line's
// baseline, level with its neighbour.
void EcrireTexteEntete(TCanevas& C, int X, int Y, int Largeur, bool Dessus, const QString& Texte)
{
    const int taille = C.TaillePolice();
    const int ascendante = C.Mesures().ascent();
    const auto ecrire = [&](int Ligne, const QString& T) { C.EcrireTexte(X, Ligne + ascendante - C.Mesures().ascent(), T); };
    const auto fin = qScopeGuard([&] { C.SetTaillePolice(taille); });
    for (int t = taille; t >= taille - 1; --t) {
        C.SetTaillePolice(t);
        if (C.LargeurTexte(Texte) <= Largeur) {
            ecrire(Y, Texte);
            return;
        }
    }
    // The first line on Y, or the second when the first stands above.
    const auto ecrireDeux = [&](const QString& Premiere, const QString& Seconde) {
        const int h = C.HauteurTexte(Premiere);
        ecrire(Dessus ? Y - h : Y, Premiere);
        ecrire(Dessus ? Y : Y + h, Seconde);
    };
    constexpr int plancher = 6;
    for (int t = taille; t >= plancher; --t) {
        C.SetTaillePolice(t);
        const QStringList lignes = RepartirMots(C, Texte, Largeur);
        if (lignes.size() > 2
            || std::any_of(lignes.begin(), lignes.end(), [&](const QString& l) { return C.LargeurTexte(l) > Largeur; }))
            continue;
        if (lignes.size() == 2)
            ecrireDeux(lignes[0], lignes[1]);
        else if (!lignes.isEmpty())
            ecrire(Y, lignes[0]);
        return;
    }
    QStringList lignes = RepartirMots(C, Texte, Largeur);
    if (lignes.size() < 2) {
        ecrire(Y, TexteAjuste(C, Texte.trimmed(), Largeur));
        return;
    }
    const QString premiere = TexteAjuste(C, lignes.takeFirst(), Largeur);
    ecrireDeux(premiere, TexteAjuste(C, lignes.join(QLatin1Char(' ')), Largeur));
}

// The heading of a page of the sheet; Y moves down the lines it writes.
void ImprimerEnteteCompteRendu(TCanevas& C, TGrilleTableau& Synthese, const EnteteFeuilleConseil& E,
                               const MesuresFeuilleConseil& M, int PW, int& Y)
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
    C.SetTaillePolice(8);
    Y += 2 * LH;
    // Each text keeps to its half of the sheet; the left ones stop a little
    // short of the middle, where the right ones begin.
    const int gauche = PW / 2 - C.LargeurTexte(QStringLiteral("  ")) - M.X[0];
    const int droite = M.X[5] - PW / 2;
    EcrireTexteEntete(C, M.X[0], Y, gauche, true, QStringLiteral("Professeur principal : ") + E.ProfesseurPrincipal);
    EcrireTexteEntete(C, PW / 2, Y, droite, true,
                      QStringLiteral("Parents délégués : ") + E.Parent1
                          + (E.Parent2.isEmpty() ? QString() : QStringLiteral(" et ") + E.Parent2));
    Y += LH;
    EcrireTexteEntete(C, M.X[0], Y, gauche, false, QStringLiteral("Vie scolaire : ") + E.Responsable);
    EcrireTexteEntete(C, PW / 2, Y, droite, false,
                      QStringLiteral("Élèves délégués : ") + E.Eleve1
                          + (E.Eleve2.isEmpty() ? QString() : QStringLiteral(" et ") + E.Eleve2));
    Y += 2 * LH;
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
    // A page too short for one band still takes one student.
    m.R = std::max(1, (PH - m.LH - (8 * m.LH + m.T)) / (4 * m.LH));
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
    const int pages = std::max(1, (lignes + M.R - 1) / M.R);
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
                C.SetPolice(Options.PoliceImpression);
                C.SetTaillePolice(8);
                C.SetGras(false);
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
            ImprimerEnteteCompteRendu(canevas(), Synthese, Entete, M, PW, Y);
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
                C.Ligne(M.X[j], 8 * LH + M.T, M.X[j], bas);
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
