/*
 * Draws one student's transcript, either on a full page or in the upper or lower half of a sheet.
 * ImprimerReleveEleve sets the shared geometry, draws the header, counts the rows that will print,
 * divides the height among them and calls EcrireLigneReleve column by column, which moves y down.
 * Each row loads the table linked to its subject, and EcrireDetailReleve splits the marks into
 * entries, picks a font size that fits and wraps them. Loading can raise ImpressionAnnulee, which
 * ends the loop and skips the closing frame and captions.
 */
#include "printing/bulletins/imprimerreleve.h"

#include "base/globales.h"
#include "base/modele.h"
#include "base/outils.h"
#include "platform/horloge.h"
#include "printing/bulletins/detailnotes.h"
#include "printing/bulletins/entetebulletin.h"
#include "printing/bulletins/outilsbulletin.h"
#include "printing/bulletins/tableaumatieres.h"
#include "printing/bulletins/zonesbas.h"
#include "printing/cacheappreciations.h"
#include "printing/cachetableauxlies.h"

namespace qv {

using namespace bulletin;

// First the planned bottom of the rows, then the real one once they are drawn; with no printable
// row it keeps the planned value.
int BasReleve = 0;
// False only for a full-page transcript in group mode whose table has groups; half pages stay in
// subject mode.
bool ModeReleve = true;

namespace {

constexpr int kReleveObservations = 27; // the detail takes half the width, observations the other
// Has effect only on a full page with kReleveObservations also set.
constexpr int kReleveObservationsProf = 28;
constexpr int kReleveAdresse = 29;
constexpr int kReleveBaremePropre = 25;
constexpr int kReleveTitres = 32;
constexpr int kReleveSousMatieres = 33;
constexpr int kReleveMatierePrincipaleAuDessus = 71;
// Like ReleveParPeriode, takes the marks from the one period passed in, but leaves the filtrer
// argument of ConstruireDetailNotes on.
constexpr int kRelevePeriodeCourante = 120;
// A half-page transcript: the detail is 790 wide and the captions start at 1200.
constexpr int kLargeurDetailDemiPage = 790;
constexpr int kXLegendesDemiPage = 1200;

bool PleinePage()
{
    return O(OptionBulletin::ReleveParPage);
}

// The transcript's own printability rule for the run of one transcript:
// the subject table's layout flag is set from the transcript's flags and
// put back afterwards, so neither document sees the other's.
class TModeMatieresReleve
{
public:
    explicit TModeMatieresReleve(bool Mode) : ancien_(ModeMatieres) { ModeMatieres = Mode; }
    ~TModeMatieresReleve() { ModeMatieres = ancien_; }
    TModeMatieresReleve(const TModeMatieresReleve&) = delete;
    TModeMatieresReleve& operator=(const TModeMatieresReleve&) = delete;

private:
    bool ancien_;
};

TEleve EleveViergeReleve()
{
    TEleve e;
    e.Id = -1;
    e.Nom = QStringLiteral("*****");
    e.Prenom = QStringLiteral("*****");
    e.ClasseId = 0;
    e.IdEleve = -1;
    return e;
}

// A row left out of transcripts: module headings, and main subjects unless
// sub-subjects are printed as such.
bool ColonneHorsReleve(int Colonne, int Periode, int LigneEleve)
{
    TGrilleTableau& t = Copie();
    // The counting loop in ImprimerReleveEleve applies these same three tests. Keep the two in
    // step: a column dropped here but counted there leaves unused height, and the reverse pushes
    // the rows past the planned bottom.
    if (!EstMatiereImprimable(Colonne, Periode, LigneEleve))
        return true;
    if (!O(kReleveSousMatieres) && t.EstMatierePrincipale(Colonne, Periode))
        return true;
    return EstCoefficientModule(t.GetCoefficient(Periode, Colonne));
}

struct TEntreeDetail
{
    QString Texte;
    bool Important = false;
};

// Each entry ends with a separator, and a star right after that separator marks the entry before
// it. Writing the separator as |, "12|*8|" gives 12 as important and 8 as ordinary. The piece
// after the last separator never becomes an entry, though a star in it still marks the last one.
// back() has an element whenever i > 0, since the first piece was then stored.
std::vector<TEntreeDetail> EntreesDetail(const QString& Detail)
{
    std::vector<TEntreeDetail> entrees;
    const QStringList morceaux = Detail.split(SeparateurDetail);
    for (int i = 0; i < morceaux.size(); ++i) {
        QString m = morceaux[i];
        if (i > 0 && m.startsWith(QLatin1Char('*'))) {
            entrees.back().Important = true;
            m.remove(0, 1);
        }
        if (i < morceaux.size() - 1)
            entrees.push_back({m, false});
    }
    return entrees;
}

// The lines the entries take when wrapped at Largeur pixels with Separateur
// between them.
int LignesDetail(const std::vector<TEntreeDetail>& Entrees, const QString& Separateur, int Largeur)
{
    // Widths come from the canvas's current font, so the caller selects the size first. With
    // Largeur 100, three entries of 40 take two lines, as the third would reach 120.
    TCanevas& c = C();
    int lignes = Entrees.empty() ? 0 : 1;
    int x = 0;
    for (const TEntreeDetail& e : Entrees) {
        const int l = c.LargeurTexte(e.Texte + Separateur);
        // The x > 0 test keeps an entry wider than the whole line from opening an empty line
        // before itself.
        if (x > 0 && x + l > Largeur) {
            ++lignes;
            x = 0;
        }
        x += l;
    }
    return lignes;
}

QString ObservationJointe(const QString& Texte)
{
    QString p1, p2, p3;
    Copie().DecouperAppreciation(Texte, -1, -1, p1, p2, p3);
    QStringList parts;
    for (const QString& p : {p1, p2, p3})
        if (!p.trimmed().isEmpty())
            parts << p.trimmed();
    return parts.join(QLatin1Char(' '));
}

// YHaut is already in device units, unlike most positions here; a negative value puts the footer
// one text height above the printable bottom.
void PiedReleve(bool Apercu, int YHaut)
{
    TCanevas& c = C();
    Police(Taille(6));
    const int w = LargeurImprimable;
    const QString pied = GetTextePiedPage();
    const QString date = Aujourdhui().toString(QStringLiteral("dd/MM/yyyy"));
    const int y = YHaut >= 0 ? YHaut : PY(Apercu, HauteurImprimable) - c.HauteurTexte(pied);
    c.StyleFond = StyleBrosse::Vide;
    c.EcrireTexte(PX(Apercu, w / 2) - c.LargeurTexte(pied) / 2, y, pied);
    c.EcrireTexte(PX(Apercu, w) - c.LargeurTexte(date + QLatin1Char(' ')), y, date);
}

} // namespace

void EcrireEnteteReleve(bool Apercu)
{
    TCanevas& c = C();
    const int w = LargeurImprimable;
    // Replaces the provisional 300 set by ImprimerReleveEleve, so the row heights and the first y
    // must be worked out after this call.
    HautTableau = O(kReleveAdresse) ? 900 : 350;
    Trait();
    LigneB(Apercu, 0, HautTableau, w, HautTableau);
    LigneB(Apercu, 0, HautTableau + 100, w, HautTableau + 100);
    Police(Taille(8), true);
    TexteB(Apercu, 5, HautTableau + 5, ModeUniversite ? T(54) : QStringLiteral("Discipline"));
    Police(Taille(8));
    TexteB(Apercu, 5, HautTableau + 60, ModeUniversite ? T(55) : QStringLiteral("Nom du professeur"));
    LigneB(Apercu, LargeurColonneMatiere, HautTableau, LargeurColonneMatiere, HautTableau + 100);
    const QString detail = QStringLiteral("Détail des notes");
    if (O(kReleveObservations)) {
        const int xm = (w + LargeurColonneMatiere) / 2;
        c.StyleFond = StyleBrosse::Vide;
        c.EcrireTexte(PX(Apercu, (w + 1200) / 4) - c.LargeurTexte(detail) / 2,
                      PY(Apercu, HautTableau + 50) - c.HauteurTexte(detail) / 2, detail);
        // Centre of the observations half: with w = 2000 and a subject column of 400, the half
        // runs from 1200 to 2000 and the centre is 6400 / 4 = 1600.
        c.EcrireTexte(PX(Apercu, (3 * w + LargeurColonneMatiere) / 4) - c.LargeurTexte(T(17)) / 2,
                      PY(Apercu, HautTableau + 50) - c.HauteurTexte(T(17)) / 2, T(17));
        LigneB(Apercu, xm, HautTableau, xm, HautTableau + 100);
    } else {
        c.StyleFond = StyleBrosse::Vide;
        c.EcrireTexte(PX(Apercu, (w + LargeurColonneMatiere) / 2) - c.LargeurTexte(detail) / 2,
                      PY(Apercu, HautTableau + 50) - c.HauteurTexte(detail) / 2, detail);
    }
}

void EcrireDetailReleve(TGrilleTableau* Tableau, bool Apercu, bool Charge, QString& Appreciation, int Largeur,
                        int TailleSousMatiere, int Taille, int Hauteur, int Y, int Periode, int LigneEleve,
                        int /*Colonne*/, int X)
{
    // Cleared before the early return so that a row without a loaded table hands back no
    // observation.
    Appreciation.clear();
    if (!Charge || !Tableau)
        return;
    TGrilleTableau& t = Copie();
    QString detail, appreciation;
    int notes = 0;
    const bool parPeriode = O(OptionBulletin::ReleveParPeriode) || O(kRelevePeriodeCourante);
    const bool titres = O(kReleveTitres);
    const bool surVingt = !O(kReleveBaremePropre);
    const bool filtrer = !O(OptionBulletin::ReleveParPeriode);
    ConstruireDetailNotes(*Tableau, false, detail, titres, notes, appreciation, true, surVingt, filtrer, Periode,
                          LigneEleve);
    // The observation comes from this first call, for Periode; the calls by dates below gather
    // marks only and drop the observation they receive.
    Appreciation = appreciation;
    if (!parPeriode) {
        // By dates: the range may span several periods, so every normal
        // period's marks are read and the dates keep the range's.
        detail.clear();
        for (int k = 0; k < t.GetNombrePeriodesNormales(); ++k) {
            QString d, a;
            ConstruireDetailNotes(*Tableau, false, d, titres, notes, a, true, surVingt, filtrer, k, LigneEleve);
            detail += d;
        }
    }
    const std::vector<TEntreeDetail> entrees = EntreesDetail(detail);
    if (entrees.empty())
        return;

    TCanevas& c = C();
    // TailleSousMatiere and Taille are row heights, not font sizes. The test therefore says that
    // the table uses two different heights, not that this row is a sub-subject; Hauteur < 75 then
    // limits the smaller starting font to low rows.
    const bool sous = TailleSousMatiere != Taille;
    const int largeur = LX(Apercu, Largeur);
    const int hauteur = LY(Apercu, Hauteur);
    int taille = Options.TailleMaxAppr - (sous && Hauteur < 75 ? 1 : 0);
    // With titles the wrap is measured with three spaces but drawn with one, so a drawn line has
    // some room to spare.
    const QString sepMesure = titres ? QStringLiteral("   ") : QStringLiteral("  ");
    int lignes = 1;
    // Tries smaller fonts until the wrapped detail fits the row, with six lines as the ceiling.
    // For a row of 100 pixels, a letter height of 30 allows 3 lines and one of 24 allows 4, so a
    // detail needing 4 lines is refused at the first size and accepted at the second.
    for (; taille >= 6; --taille) {
        // The parameter Taille hides the helper of the same name, hence the qualified call.
        Police(bulletin::Taille(taille));
        const int tiennent = std::min(6, std::max(1, hauteur / std::max(1, c.HauteurTexte(QStringLiteral("A")))));
        lignes = LignesDetail(entrees, sepMesure, largeur);
        if (lignes <= tiennent)
            break;
    }
    // When no size fits, the loop ends on 5; the detail is then drawn at 6 with the line count
    // measured at that size.
    taille = std::max(taille, 6);
    Police(bulletin::Taille(taille));
    const int hA = c.HauteurTexte(QStringLiteral("A"));
    const int ha = c.HauteurTexte(QStringLiteral("a"));
    // Centres the block in the row: two lines of 30 in 100 pixels start 20 down. A block taller
    // than the row starts at its top edge.
    const int decalage = std::max(0, (hauteur - lignes * hA) / 2);
    const QString sep = titres ? QStringLiteral(" ") : QStringLiteral("  ");
    const int x0 = PX(Apercu, X);
    int x = x0;
    int y = PY(Apercu, Y) + decalage;
    c.StyleFond = StyleBrosse::Vide;
    for (std::size_t i = 0; i < entrees.size(); ++i) {
        const TEntreeDetail& e = entrees[i];
        c.SetGras(e.Important);
        const QString texte = e.Texte + sep;
        const int l = c.LargeurTexte(texte);
        if (x > x0 && x + l - x0 > largeur) {
            x = x0;
            y += ha;
        }
        // Alternate colours separate neighbouring entries; bold and colour are put back after the
        // loop because later drawing uses the same canvas.
        c.CouleurTexte = i % 2 == 0 ? TColor(0x000000) : Options.CouleurTexteImpression;
        c.EcrireTexte(x, y, texte);
        x += l;
    }
    c.SetGras(false);
    c.CouleurTexte = 0x000000;
}

// Hauteur is this row's own height, HauteurLigneRangee that of an ordinary row. Y comes in as the
// top of the row and leaves as the top of the next, except on cancellation, when it is left
// unchanged.
void EcrireLigneReleve(int Colonne, int LigneEleve, int Periode, bool Apercu, int& Y, int HauteurLigneRangee,
                       int Hauteur)
{
    if (ImpressionAnnulee)
        return;
    TGrilleTableau& t = Copie();
    const int w = LargeurImprimable;
    const int taille = Hauteur > 50 ? 8 : 6;
    Police(Taille(taille));
    const bool pleine = PleinePage();
    const int demi = (w - LargeurColonneMatiere) / 2;
    const int largeur = pleine ? (O(kReleveObservations) ? demi : w - LargeurColonneMatiere) : kLargeurDetailDemiPage;
    const bool sous = t.EstSousMatiere(Colonne, Periode);
    EcrireMatiereReleve(sous, Apercu, Y, Hauteur, Colonne, Periode);

    QString appreciation;
    // A blank transcript has LigneEleve at -1: the subject is still written, but no linked table
    // is loaded.
    if (LigneEleve >= 0) {
        bool charge = false;
        ChargerTableauLie(Colonne, charge);
        if (ImpressionAnnulee)
            return;
        EcrireDetailReleve(TableauLie(), Apercu, charge, appreciation, largeur - 20,
                           HauteurLigneSousMatiere, HauteurLigneRangee, Hauteur, Y, Periode, LigneEleve, Colonne,
                           LargeurColonneMatiere + 10);
    }
    if (pleine && O(kReleveObservations) && O(kReleveObservationsProf)) {
        QString groupe;
        int hauteurBoite = Hauteur, decalage = 0;
        GetAppreciationGroupe(false, false, t, LigneEleve, Colonne, Hauteur, HauteurLigneRangee, groupe, hauteurBoite,
                              decalage);
        // Three answers are possible: empty prints no observation, "0" keeps the subject's own
        // within its row, and other text replaces it, using the box height and upward offset that
        // GetAppreciationGroupe returned.
        if (groupe.isEmpty())
            appreciation.clear();
        else if (groupe != QLatin1String("0"))
            appreciation = groupe;
        else {
            hauteurBoite = Hauteur;
            decalage = 0;
        }
        const QString texte = ObservationJointe(appreciation);
        if (!texte.isEmpty())
            EcrireTexteDansCadre(texte, LargeurColonneMatiere + demi + 5, Y - decalage, Apercu, demi, hauteurBoite);
    }
    // Advanced before the rule is drawn, so that the rule falls on the row's bottom edge.
    Y += Hauteur;
    bool complet = false;
    int xd = 0, xg = 0;
    GetLimitesTrait(false, Colonne, LigneEleve, complet, xd, xg, pleine ? LargeurColonneMatiere + demi : kXLegendesDemiPage,
                    Periode);
    Trait();
    if (xd > xg)
        LigneB(Apercu, xg, Y, xd, Y);
    Police(Taille(taille));
    C().CouleurTexte = 0x000000;
}

void ImprimerReleveEleve(const TEleve* Eleve, int LigneEleve, bool MoitieHaute, int Responsable, bool Apercu)
{
    if (!CanevasImpression || !TableauImpression)
        return;
    TGrilleTableau& t = Copie();
    if (LigneEleve >= t.GetNombreLignesEleves())
        return;
    ModeReleve = !(O(OptionBulletin::ModeGroupes) && t.GetNombreGroupes() > 0 && O(OptionBulletin::ReleveParPage));
    if (!ModeReleve)
        NombreGroupes = t.GetNombreGroupes();
    // Must stay a named local: it holds the flag for the whole transcript and restores it on each
    // return below.
    const TModeMatieresReleve mode(ModeReleve);
    LargeurColonneMatiere = 10 * W(1);
    C().SetPolice(Options.PoliceImpression);

    TEleve vierge;
    if (!Eleve) {
        vierge = EleveViergeReleve();
        Eleve = &vierge;
        LigneEleve = -1;
    }
    const int h = HauteurImprimable;
    const int w = LargeurImprimable;
    const bool pleine = PleinePage();
    // For h = 2800 the upper half's rows run from 300 to 1350 and the lower half's from 1700 to
    // 2750, the same height of 1050. MoitieHaute is ignored on a full page.
    if (pleine) {
        HautTableau = 300;
        BasReleve = h - 600;
    } else if (MoitieHaute) {
        HautTableau = 300;
        BasReleve = h / 2 - 50;
    } else {
        HautTableau = h / 2 + 300;
        BasReleve = h - 50;
    }
    // Shift of the header for the lower half: 1700 - 300 = 1400 in the same example, and 0 for the
    // upper half.
    const int d = pleine ? 0 : HautTableau - 300;
    const int P = t.GetPeriodeCourante();

    EcrireEnteteEtablissement(d, Apercu);
    EcrireIdentiteEleve(true, *Eleve, d, Apercu);
    if (pleine) {
        EcrireTitreBulletin(true, d, P, Apercu);
        if (O(kReleveAdresse))
            EcrireAdresseResponsable(*Eleve, Apercu, Responsable);
        EcrireEnteteReleve(Apercu);
    } else {
        EcrireTitreBulletin(true, d - 10, P, Apercu);
    }
    ConstruireCacheAppreciations(t, LigneEleve);

    const int n = t.GetNombreColonnes(P, true);
    int s = 0;
    int q = CompterLignesMatieres(LigneEleve, P, n, s, false);
    for (int c = 0; c < n; ++c) {
        if (!EstMatiereImprimable(c, P, LigneEleve))
            continue;
        // A main subject that is also a module heading must be taken off q once only, hence the
        // else.
        if (!O(kReleveSousMatieres) && t.EstMatierePrincipale(c, P))
            --q;
        else if (EstCoefficientModule(t.GetCoefficient(P, c))) {
            --q;
            if (t.EstSousMatiere(c, P))
                --s;
        }
    }
    // Also protects the division by q below. The font chosen is the one a complete transcript of
    // the same kind leaves selected.
    if (q <= 0) {
        Police(Taille(pleine ? 8 : 10));
        return;
    }

    // On a full page the 700 includes the 100 of column headings, so the rows end about 600 above
    // the printable bottom, less the margins.
    int a;
    if (pleine)
        a = h - HautTableau - 10 * (Options.MargeHaut + Options.MargeBas) - 700;
    else
        a = BasReleve - HautTableau - 10 * (Options.MargeHaut + Options.MargeBas);
    HauteurLigne = a / q;
    HauteurLigneSousMatiere = HauteurLigne;
    // Sub-subject rows get nine tenths of a row and the others share the rest. With a = 1000, q =
    // 10 and s = 4, the heights go from 100 each to 90 and (1000 - 360) / 6 = 106. When all rows
    // are sub-subjects, the second division is skipped because q - s would be 0.
    if (O(kReleveSousMatieres)) {
        HauteurLigneSousMatiere = (HauteurLigne / 10) * 9;
        if (q > s)
            HauteurLigne = (a - HauteurLigneSousMatiere * s) / (q - s);
    }

    int y = pleine ? HautTableau + 100 : HautTableau;
    // A group's main subject follows its sub-subjects in the table; with
    // O[71] its row is kept free above them and drawn when it comes.
    bool reserve = false;
    int sousMatieres = 0;
    for (int c = 0; c < n && !ImpressionAnnulee; ++c) {
        if (ColonneHorsReleve(c, P, LigneEleve))
            continue;
        const bool sous = t.EstSousMatiere(c, P);
        const int hauteur = sous && O(kReleveSousMatieres) ? HauteurLigneSousMatiere : HauteurLigne;
        if (O(kReleveMatierePrincipaleAuDessus) && O(kReleveSousMatieres)) {
            // The gap opens at the first sub-subject of a group that EstGroupeImprimable accepts;
            // for other groups the main subject is drawn in table order.
            if (sous && !reserve && EstGroupeImprimable(c, P, LigneEleve)) {
                y += HauteurLigne;
                reserve = true;
                sousMatieres = 0;
            }
            if (sous && reserve)
                ++sousMatieres;
            // Steps back over the counted sub-subjects and the gap. With heights of 100 and 90 and
            // a group starting at 500, two sub-subjects end at 780; the main subject is drawn at
            // 780 - 180 - 100 = 500, then y returns to 780.
            if (reserve && t.EstMatierePrincipale(c, P)) {
                const int retour = y;
                y -= sousMatieres * HauteurLigneSousMatiere + HauteurLigne;
                EcrireLigneReleve(c, LigneEleve, P, Apercu, y, HauteurLigne, HauteurLigne);
                y = retour;
                reserve = false;
                continue;
            }
        }
        EcrireLigneReleve(c, LigneEleve, P, Apercu, y, HauteurLigne, hauteur);
    }
    if (ImpressionAnnulee)
        return;
    // The frame and captions below hang from the last row actually drawn, not from the planned
    // bottom.
    BasReleve = y;

    TCanevas& cv = C();
    QString principaux;
    GetProfesseursPrincipaux(t, principaux);
    Trait();
    if (pleine) {
        // Already in device units and two pixels inside the right edge, so this border is drawn
        // with cv.Ligne rather than LigneB.
        const int xd = PX(Apercu, w) - 2;
        LigneB(Apercu, 0, HautTableau, 0, BasReleve);
        LigneB(Apercu, LargeurColonneMatiere, HautTableau, LargeurColonneMatiere, BasReleve);
        if (O(kReleveObservations))
            LigneB(Apercu, (w + LargeurColonneMatiere) / 2, HautTableau, (w + LargeurColonneMatiere) / 2, BasReleve);
        cv.Ligne(xd, PY(Apercu, HautTableau), xd, PY(Apercu, BasReleve));
        Police(Taille(8));
        if (!principaux.isEmpty()) {
            TexteB(Apercu, 0, BasReleve + 50, T(18));
            TexteB(Apercu, 0, BasReleve + 100, principaux);
        }
        TexteCentre(Apercu, w / 2, BasReleve + 50, T(23));
        TexteCentre(Apercu, w / 2, BasReleve + 100, T(24));
        cv.EcrireTexte(PX(Apercu, w - 50) - cv.LargeurTexte(T(19)), PY(Apercu, BasReleve + 50), T(19));
        PiedReleve(Apercu, -1);
        Police(Taille(8));
    } else {
        LigneB(Apercu, 0, HautTableau, w, HautTableau);
        LigneB(Apercu, 0, HautTableau, 0, BasReleve);
        LigneB(Apercu, kXLegendesDemiPage, HautTableau, kXLegendesDemiPage, BasReleve);
        // Rules off the caption column into an observations area and two boxes 200 high, for the
        // main teachers and for T(19).
        for (int yl : {BasReleve - 400, BasReleve - 200, BasReleve})
            LigneB(Apercu, kXLegendesDemiPage, yl, w, yl);
        LigneB(Apercu, w - 1, HautTableau, w - 1, BasReleve);
        LigneB(Apercu, LargeurColonneMatiere, HautTableau, LargeurColonneMatiere, BasReleve);
        Police(Taille(8));
        TexteB(Apercu, kXLegendesDemiPage + 20, HautTableau, T(17));
        if (!principaux.isEmpty())
            TexteB(Apercu, kXLegendesDemiPage + 20, BasReleve - 400, T(18) + QStringLiteral(" : ") + principaux);
        TexteB(Apercu, kXLegendesDemiPage + 20, BasReleve - 200, T(19));
        // Passes a device position, two pixels under the frame, so the footer stays with its own
        // half of the sheet.
        PiedReleve(Apercu, PY(Apercu, BasReleve) + 2);
        Police(Taille(10));
    }
}

} // namespace qv
