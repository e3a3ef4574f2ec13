/*
 * Prints the lower part of a report card on the shared canvas: the absence and school-life block,
 * the framed remark zones, the opinion check lists and the footer line. EcrireZonesBas drives the
 * zones: for each one it takes a frame from CadreZone and hands it to EcrireZone, then adds the
 * opinion lists, captions and footer. EcrireAbsences draws its block separately and returns the
 * incident and sanction counts. The student's data come from the print copy given by Copie().
 * Positions start in page units, and PX, PY, LX and LY turn them into device pixels, so the layout
 * globals must be set before drawing.
 */
#include "printing/bulletins/zonesbas.h"

#include "base/absences.h"
#include "base/constantes.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/modele.h"
#include "base/outils.h"
#include "base/reglesbase.h"
#include "council/donneesvurorer.h"
#include "platform/horloge.h"
#include "platform/nomsfichiers.h"
#include "printing/bulletins/detailnotes.h"
#include "printing/bulletins/entetebulletin.h"
#include "printing/bulletins/outilsbulletin.h"
#include "printing/bulletins/tableaumatieres.h"
#include "tables/gradesuniversite.h"
#include "tables/procedurestableaux.h"

#include <QDate>
#include <QFileInfo>

namespace qv {

using namespace bulletin;

// Top of the page 1 zones in page units. CadreZone, the opinion lists and the captions all measure
// from it; nothing here sets it.
int HautZonesBas = 0;
// These two hold signed counters stored as unsigned. EcrireZone casts them back to int16_t before
// testing for the unknown marker, and it reads these globals, not the references EcrireAbsences
// fills, so the values must land here before the zones are drawn.
uint16_t NombreIncidents = 999;
uint16_t NombreSanctions = 999;

namespace {

// An unknown counter counts as 0, so the marker value never enters a sum or gets printed.
int CompteurZone(int16_t Valeur)
{
    return Valeur == kAbsenceInconnue ? 0 : Valeur;
}

// A fitted text of the school-life cell: its first two lines when split,
// else one line at the cell's corner.
void EcrireCelluleVieScolaire(bool Reduire, const QString& Texte, int Gauche, int Haut, int Largeur, int Hauteur)
{
    // The width can reach zero or below when the absence texts leave no room to their right;
    // nothing is drawn then.
    if (Texte.isEmpty() || Largeur <= 0)
        return;
    TCanevas& c = C();
    QString t = Texte, l1, l2, l3;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
    c.StyleFond = StyleBrosse::Vide;
    // A result of 1 means the text was split, and l1 and l2 carry their own positions. Otherwise t
    // holds the text to print, which the fit may have changed. A third line is dropped.
    if (AjusterTexteCellule(Reduire, c, t, Gauche, Haut, Largeur, Hauteur, QLatin1Char('g'), l1, l2, l3, x1, y1, x2, y2,
                            x3, y3)
        == 1) {
        c.EcrireTexte(x1, y1, l1);
        c.EcrireTexte(x2, y2, l2);
    } else {
        c.EcrireTexte(Gauche, Haut, t);
    }
}

// Right-aligns by subtracting the measured width, so the font must be set before the call. XDroite
// and Y are device pixels.
void TexteDroiteZone(int XDroite, int Y, const QString& Texte)
{
    C().StyleFond = StyleBrosse::Vide;
    C().EcrireTexte(XDroite - C().LargeurTexte(Texte), Y, Texte);
}

// Gives an empty string for an id that matches no teacher, which callers use to skip it. A title
// index beyond the table leaves the surname alone, without a leading blank.
QString CiviliteNomZone(int32_t IdProfesseur)
{
    const auto prof = ChercherProfesseurParId(IdProfesseur);
    if (!prof)
        return QString();
    const QString civ = prof->Civilite < Civilites.size() ? Civilites[prof->Civilite] : QString();
    return civ.isEmpty() ? QString(prof->Nom) : civ + QLatin1Char(' ') + prof->Nom;
}

} // namespace

// Turns the raw counters into printable strings. Indexes 0 and 1 are unexcused and excused
// half-days, 2 and 3 the same in hours, and 4 the late arrivals. With 3 unexcused and 5 excused
// half-days, separate printing gives Nombre "5" and NonExcusees "3"; otherwise Nombre is "8" and
// NonExcusees stays empty.
TTextesAbsences TextesAbsences(const std::array<int16_t, 7>& Compteurs, int TypeSource)
{
    TTextesAbsences t;
    // The excused half-day counter alone decides whether there are data, even when hours are
    // printed.
    t.SansDonnees = Compteurs[1] == kAbsenceInconnue;
    t.Separees = (TypeSource == 3 || TypeSource == 5) && O(60);
    const bool heures = O(OptionBulletin::AbsencesEnHeures);
    t.Libelle = heures ? QStringLiteral("Absence(s) (en heures):  ") : QStringLiteral("Absence(s) (en 1/2 journées): ");
    const int nonExcusees = CompteurZone(Compteurs[heures ? 2 : 0]);
    const int excusees = CompteurZone(Compteurs[heures ? 3 : 1]);
    if (t.Separees) {
        t.Nombre = QString::number(excusees);
        t.NonExcusees = QString::number(nonExcusees);
    } else {
        t.Nombre = QString::number(excusees + nonExcusees);
    }
    t.Retards = QString::number(CompteurZone(Compteurs[4]));
    return t;
}

// Draws the block in one of two layouts: a 900 by 350 frame at the address position, or a band
// between BasLignes and BasTableau. Both use the same texts, and without data the labels are still
// printed but the numbers are left out. A negative LigneEleve prints no school-life text.
void EcrireAbsences(int LigneEleve, const TEleve& Eleve, bool Apercu, uint16_t& Incidents, uint16_t& Sanctions)
{
    TCanevas& c = C();
    TGrilleTableau& t = Copie();
    const int periode = t.GetPeriodeCourante();
    // Two row heights, at most 150 page units, choose the font size and spacing: a row height of
    // 30 gives 60, hence size 8 and the tight layout, while 50 gives 100 and the roomy one. A row
    // height of 0 counts as the full 150.
    const int d = HauteurLigne == 0 ? 150 : std::min(2 * HauteurLigne, 150);
    const int taille = Taille(d > 50 ? 8 : 6);
    Police(taille, true);
    int decalage = 0, a = 0, b = 0;
    const int hn = c.HauteurTexte(QStringLiteral("n"));
    if (d > 99) {
        // decalage is in page units and is added before PY, whereas a and b are pixels applied
        // after it. Text rows then sit at y0 - a and around y0 + b: with hn = 20 the roomy layout
        // has a = 30 and b = 10, the tight one a = 0 and b = 20.
        decalage = d / 2;
        a = static_cast<int>(1.5 * hn);
        b = hn / 2;
    } else {
        decalage = d / 20;
        b = hn;
    }
    const int source = t.GetModeAbsences(periode);
    const TAbsencesEleve absences = ChercherAbsencesEleve(source, t.GetAbsencesPeriode(periode), Eleve.Nom,
                                                          Eleve.Prenom, Eleve.DateNaissance, Eleve.CodeGep);
    Incidents = static_cast<uint16_t>(absences.Compteurs[5]);
    Sanctions = static_cast<uint16_t>(absences.Compteurs[6]);
    const TTextesAbsences textes = TextesAbsences(absences.Compteurs, source);
    QString p1, p2, vieScolaire;
    t.DecouperAppreciation(QString(), periode, LigneEleve, p1, p2, vieScolaire);
    if (LigneEleve < 0)
        vieScolaire.clear();
    // Right edge of the number column relative to the label. It is measured before Police(taille)
    // changes the font, and the trailing blanks make room for the digits.
    const int finLibelle = c.LargeurTexte(textes.Libelle + QStringLiteral("      "));
    c.StyleFond = StyleBrosse::Vide;
    Trait();
    if (O(OptionBulletin::AdresseResponsable)) {
        const int y0 = PositionAdresseY;
        c.Rectangle(PX(Apercu, 0), PY(Apercu, y0), PX(Apercu, 900), PY(Apercu, y0 + 350));
        const int x = PX(Apercu, 5);
        // Rows are 60 units apart. The unexcused count goes at 165, between rows 2 and 3, so when
        // it is printed the late arrivals move from row 3 to row 4, and the school-life text
        // follows one row below them.
        const auto ligne = [&](int k) { return PY(Apercu, y0 + 60 * k); };
        c.EcrireTexte(x, ligne(0), T(3));
        Police(taille);
        c.EcrireTexte(x, ligne(1), t.GetResponsable());
        c.EcrireTexte(x, ligne(2), textes.Libelle);
        int k = 3;
        if (!textes.SansDonnees) {
            TexteDroiteZone(x + finLibelle, ligne(2), textes.Nombre);
            if (textes.Separees) {
                TexteDroiteZone(x + finLibelle, PY(Apercu, y0 + 165), textes.NonExcusees);
                k = 4;
            }
        }
        if (textes.Separees) {
            c.EcrireTexte(x + finLibelle, ligne(2), QStringLiteral(" excusée(s)."));
            c.EcrireTexte(x + finLibelle, PY(Apercu, y0 + 165), QStringLiteral(" non excusée(s)."));
        }
        c.EcrireTexte(x, ligne(k), QStringLiteral("Retards :"));
        if (!textes.SansDonnees)
            TexteDroiteZone(x + finLibelle, ligne(k), textes.Retards);
        EcrireCelluleVieScolaire(false, vieScolaire, x, ligne(k + 1), PX(Apercu, 895) - x,
                                 4 * c.HauteurTexte(QStringLiteral("N")));
        return;
    }
    LigneB(Apercu, 0, BasLignes, LargeurImprimable, BasLignes);
    LigneB(Apercu, 0, BasTableau, LargeurImprimable, BasTableau);
    const int y0 = PY(Apercu, BasLignes + decalage);
    const int xa = PX(Apercu, LargeurColonneMatiere + 5);
    c.EcrireTexte(PX(Apercu, 5), y0 - a, T(3));
    Police(taille);
    c.EcrireTexte(PX(Apercu, 5), y0 + b, t.GetResponsable());
    c.EcrireTexte(xa, y0 - a, textes.Libelle);
    const int hv = c.HauteurTexte(QStringLiteral("V"));
    int k = 1;
    if (!textes.SansDonnees) {
        TexteDroiteZone(xa + finLibelle, y0 - a, textes.Nombre);
        if (textes.Separees) {
            TexteDroiteZone(xa + finLibelle, y0 + hv - a, textes.NonExcusees);
            k = 2;
        }
    }
    if (textes.Separees) {
        c.EcrireTexte(xa + finLibelle, y0 - a, QStringLiteral(" excusée(s)."));
        c.EcrireTexte(xa + finLibelle, y0 + hv - a, QStringLiteral(" non excusée(s)."));
    }
    c.EcrireTexte(xa, y0 + k * b - 5, QStringLiteral("Retard(s) :"));
    if (!textes.SansDonnees)
        TexteDroiteZone(xa + finLibelle, y0 + k * b - 5, textes.Retards);
    // The school-life text starts after the label, and further right when the "excusée(s)" words
    // are printed, then takes what remains up to 10 units before the right margin.
    int debut = xa + c.LargeurTexte(textes.Libelle + QStringLiteral("   "));
    if (textes.Separees)
        debut += c.LargeurTexte(QStringLiteral("  excusée(s).   "));
    EcrireCelluleVieScolaire(true, vieScolaire, debut, y0 - a, PX(Apercu, LargeurImprimable - 10) - debut,
                             4 * c.HauteurTexte(QStringLiteral("N")));
}

// Page 1 sets the zones side by side; other pages stack them over the full width from BasLignes +
// 50. A count of zero or less returns the default frame and avoids dividing by zero.
TCadreZone CadreZone(int Page, int Indice, int Nombre, bool AvecAvis)
{
    TCadreZone z;
    if (Nombre <= 0)
        return z;
    if (Page == 1) {
        const int l = LargeurImprimable - (AvecAvis ? 400 : 0);
        // Reserves 680 units on the right for the captions and 400 more for an opinion list. With
        // a printable width of 1900, opinions and 2 zones: l = 1500, each zone is (1500 - 40 -
        // 680) / 2 = 390 wide, at X 0 and 410. They end at 800, 50 before the list at 850.
        z.Largeur = (l - 20 * Nombre - 680) / Nombre;
        z.X = Indice * (z.Largeur + 20);
        z.Y = HautZonesBas + 50;
        z.Hauteur = HauteurImprimable - HautZonesBas - 100;
    } else {
        z.Hauteur = (HauteurImprimable - BasLignes - 100) / Nombre;
        z.Y = BasLignes + 50 + Indice * z.Hauteur;
        z.X = 0;
        z.Largeur = LargeurImprimable;
    }
    return z;
}

// Names are joined with ", ", and TexteProfesseursPrincipaux relies on that comma to choose the
// plural label. The text is left empty when the class is not found.
void GetProfesseursPrincipaux(const TGrilleTableau& Tableau, QString& Texte)
{
    Texte.clear();
    const auto classe = ChercherClasseParId(ListeClasses, Tableau.GetIdClasse());
    if (!classe)
        return;
    // Only the teachers the class has: a missing first one leaves no ", ".
    QStringList noms;
    for (const int32_t id : {classe->ProfPrincipal1, classe->ProfPrincipal2}) {
        const QString nom = CiviliteNomZone(id);
        if (!nom.isEmpty())
            noms << nom;
    }
    Texte = noms.join(QStringLiteral(", "));
}

// The width test uses the singular label, so the plural one returned for two names can still be
// wider than Disponible; EcrireZone therefore measures the result again before placing it.
QString TexteProfesseursPrincipaux(const QString& Noms, const TCanevas& Canevas, int Disponible)
{
    if (Canevas.LargeurTexte(QStringLiteral("Professeur principal : ") + Noms) > Disponible)
        return QStringLiteral("Prof. princ. : ") + Noms;
    if (Noms.contains(QLatin1Char(',')))
        return QStringLiteral("Professeurs principaux: ") + Noms;
    return QStringLiteral("Professeur principal: ") + Noms;
}

// Draws one zone from the outside in: title, frame, the lines kept at the bottom, then the content
// in the height left over. X, Y, Largeur and Hauteur are page units. Off page 1 only the top rule
// is drawn, and EcrireZonesBas closes the sides and bottom after the last zone.
void EcrireZone(bool Apercu, bool AttestationRoutiere, int Genre, int Page, int X, int Y, int Largeur, int Hauteur,
                const QString& Titre, const QString& Contenu, const QString& Grade)
{
    TCanevas& c = C();
    Police(Taille(8));
    c.StyleFond = StyleBrosse::Vide;
    Trait();
    const bool surTrait = O(106);
    const int retrait = surTrait ? 40 : 10;
    const int ht = c.HauteurTexte(QStringLiteral("A"));
    // The title on one or two lines (device pixels).
    QString l1 = Titre, l2;
    const int disponible = LX(Apercu, Largeur - retrait);
    if (c.LargeurTexte(Titre) > disponible) {
        QString t = Titre, l3;
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
        if (AjusterTexteCellule(false, c, t, PX(Apercu, X), PY(Apercu, Y), disponible, LY(Apercu, 80), QLatin1Char('g'),
                                l1, l2, l3, x1, y1, x2, y2, x3, y3)
            == 0) {
            // No split: the fitted text replaces the title, and l2 is emptied because later steps
            // use it to tell a one-line title from a two-line one.
            l1 = t;
            l2.clear();
        }
    }
    const int gauche = PX(Apercu, X), droite = PX(Apercu, X + Largeur), haut = PY(Apercu, Y),
              bas = PY(Apercu, Y + Hauteur);
    // Half the free width beside the first title line, used to cut the top rule when the title is
    // centred.
    const int u = (disponible - c.LargeurTexte(l1)) / 2;
    const auto xTitre = [&](const QString& Ligne) {
        switch (W(12)) {
        case 2:
            return gauche + LX(Apercu, 10) + (disponible - c.LargeurTexte(Ligne)) / 2;
        case 3:
            return droite - LX(Apercu, 20) - c.LargeurTexte(Ligne);
        default:
            return gauche + LX(Apercu, retrait / 2);
        }
    };
    // With option 106 the title straddles the top rule, half a text height above it, so the rule
    // is drawn below in two pieces that leave a gap for the title.
    const int yTitre = surTrait ? haut - ht / 2 : haut + LY(Apercu, 5);
    if (surTrait) {
        if (Page == 1) {
            c.Ligne(gauche, haut, gauche, bas);
            c.Ligne(droite, haut, droite, bas);
            c.Ligne(gauche, bas, droite, bas);
        }
        const int debutTitre = xTitre(l1), finTitre = debutTitre + c.LargeurTexte(l1);
        switch (W(12)) {
        case 2:
            // At one pixel per unit, a 400 wide zone with a 160 wide title has 360 available and u
            // = 100: the title covers 110 to 270, and the rule stops at 100 and resumes at 300.
            c.Ligne(gauche, haut, gauche + u, haut);
            c.Ligne(droite - u, haut, droite, haut);
            break;
        case 3:
            c.Ligne(gauche, haut, debutTitre - LX(Apercu, 10), haut);
            c.Ligne(droite - LX(Apercu, 10), haut, droite, haut);
            break;
        default:
            c.Ligne(gauche, haut, gauche + LX(Apercu, 10), haut);
            c.Ligne(finTitre + LX(Apercu, 10), haut, droite, haut);
            break;
        }
    } else if (Page == 1) {
        c.Rectangle(gauche, haut, droite, bas);
    } else {
        c.Ligne(gauche, haut, droite, haut);
    }
    c.EcrireTexte(xTitre(l1), yTitre, l1);
    if (!l2.isEmpty())
        c.EcrireTexte(xTitre(l2), yTitre + ht, l2);
    if (O(107)) {
        // A title straddling the rule has half a line above the frame, so that half is taken off
        // before placing the separator under it.
        const int hauteurTitre = (l2.isEmpty() ? 1 : 2) * ht - (surTrait ? ht / 2 : 0);
        const int ys = haut + LY(Apercu, 5) + hauteurTitre;
        c.Ligne(gauche, ys, droite, ys);
    }
    int hautTexte = l2.isEmpty() ? 35 : 65;
    // Counts the lines printed at the bottom of the zone; the content loses 30 units of height for
    // each, which keeps it from running into them.
    int lignesBas = 0;
    if (Genre == 3) {
        QString noms;
        GetProfesseursPrincipaux(Copie(), noms);
        if (!noms.isEmpty()) {
            const int place = LX(Apercu, Largeur - 10);
            QString ligne = TexteProfesseursPrincipaux(noms, c, place);
            const int hl = c.HauteurTexte(ligne);
            if (c.LargeurTexte(ligne) <= place) {
                c.EcrireTexte(PX(Apercu, X + 5), bas - hl, ligne);
                lignesBas = 1;
            } else {
                QString t = ligne, a, b, l3;
                int x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
                AjusterTexteCellule(false, c, t, PX(Apercu, X + 5), bas - 2 * hl, place, 2 * hl, QLatin1Char('g'), a, b,
                                    l3, x1, y1, x2, y2, x3, y3);
                // An empty second line means the fit did not split the text, so the whole of it is
                // in t.
                if (b.isEmpty())
                    a = t;
                c.EcrireTexte(PX(Apercu, X + 5), bas - 2 * hl, a);
                c.EcrireTexte(PX(Apercu, X + 5), bas - hl, b);
                lignesBas = 2;
            }
            // The line goes just above the teachers' lines, so lignesBas must still count only
            // those here. It is increased further down, once for both branches.
            if (O(84) && AttestationRoutiere)
                c.EcrireTexte(PX(Apercu, X + 5), bas - (lignesBas + 1) * hl, T(49));
        } else if (O(84) && AttestationRoutiere) {
            c.EcrireTexte(PX(Apercu, X + 5), bas - c.HauteurTexte(T(49)), T(49));
        }
        if (O(84) && AttestationRoutiere)
            ++lignesBas;
        if (ModeUniversite) {
            // The grade takes the first line under the title, and the content starts 30 units
            // lower.
            c.EcrireTexte(PX(Apercu, X + 5), PY(Apercu, Y + hautTexte + 15), Grade);
            hautTexte += 30;
        }
    }
    // The two counts replace the content. With a height of 400 and a one-line title, libre is 365:
    // the boxes are 91 high and start 126 and 217 below the top of the zone.
    if (Genre == 1 && O(61)) {
        Police(Taille(9));
        const int libre = Hauteur - hautTexte;
        EcrireTexteDansCadre(QStringLiteral("Nombre d'incidents : ") + QString::number(CompteurZone(
                                                                              static_cast<int16_t>(NombreIncidents))),
                             X + 5, Y + hautTexte + libre / 4, Apercu, Largeur - 10, libre / 4);
        EcrireTexteDansCadre(QStringLiteral("Nombre de sanctions : ") + QString::number(CompteurZone(
                                                                               static_cast<int16_t>(NombreSanctions))),
                             X + 5, Y + hautTexte + libre / 2, Apercu, Largeur - 10, libre / 4);
        return;
    }
    EcrireTexteDansCadre(Contenu, X + 5, Y + hautTexte, Apercu, Largeur - 10, Hauteur - hautTexte - 30 * lignesBas);
}

// Draws a column of labelled boxes and puts an X in the chosen one. Choix is an index from 0 for
// Genre 0 and a number from 1 for Genres 1 and 2, so -1 ticks nothing in any list. An unknown
// Genre draws nothing.
void EcrireListeAvis(bool Apercu, int Genre, int Choix, int X, int Y, int Hauteur, const QString& Titre)
{
    std::vector<QString> libelles;
    switch (Genre) {
    case 0:
        for (int k = 37; k <= 41; ++k)
            libelles.push_back(T(k));
        break;
    case 1:
        for (int k = 7; k <= 10; ++k)
            libelles.push_back(T(k));
        break;
    case 2:
        for (int k = 4; k <= 6; ++k)
            libelles.push_back(T(k));
        break;
    default:
        return;
    }
    TCanevas& c = C();
    Police(Taille(8));
    c.StyleFond = StyleBrosse::Vide;
    Trait();
    const int n = static_cast<int>(libelles.size());
    int s = 0, e = 0;
    if (O(108)) {
        // Shares the height between the title and n labels. For a height of 400 and 4 labels, g =
        // 150 / 5 = 30, so s = 80, e = 45 and the boxes fall at 80, 160, 240 and 320.
        const int g = (Hauteur - 50 * n - 50) / (n + 1);
        QString t = Titre, l1, l2, l3;
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
        const int taille = c.TaillePolice();
        if (AjusterTexteCellule(true, c, t, PX(Apercu, X), PY(Apercu, Y - 50), LX(Apercu, 400), LY(Apercu, g + 65),
                                QLatin1Char('g'), l1, l2, l3, x1, y1, x2, y2, x3, y3)
            == 1) {
            c.EcrireTexte(x1, y1, l1);
            c.EcrireTexte(x2, y2, l2);
            c.EcrireTexte(x3, y3, l3);
        } else {
            c.EcrireTexte(PX(Apercu, X), PY(Apercu, Y), t);
        }
        c.SetTaillePolice(taille);
        s = g + 50;
        e = g + 15;
    } else {
        // Without a title the list starts at Y: the same 400 and 4 labels give e = 65 and boxes
        // every 100 units.
        e = (Hauteur - 50 * n) / n + 15;
    }
    int compte = 0;
    for (int i = 0; i < n; ++i) {
        // A "-" label is skipped without leaving a hole, because compte counts only the rows
        // drawn. The index i still advances, so the choice keeps matching the label's place in the
        // full list.
        if (libelles[static_cast<std::size_t>(i)] == QLatin1String("-"))
            continue;
        const int y = Y + s + (e + 35) * compte;
        QString t = libelles[static_cast<std::size_t>(i)], l1, l2, l3;
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
        // The size is saved here and restored after the label, so that a change made by the fit
        // does not carry over to the following ones.
        const int taille = c.TaillePolice();
        if (AjusterTexteCellule(true, c, t, PX(Apercu, X + 45), PY(Apercu, y - (Apercu ? 25 : 5)), LX(Apercu, 355),
                                LY(Apercu, e - 15), QLatin1Char('g'), l1, l2, l3, x1, y1, x2, y2, x3, y3)
            == 1) {
            c.EcrireTexte(x1, y1, l1);
            c.EcrireTexte(x2, y2, l2);
            c.EcrireTexte(x3, y3, l3);
            // Moves every later row down 8 units to clear a split label; this row's y is already
            // computed, so its box stays put.
            s += 8;
        } else {
            c.EcrireTexte(PX(Apercu, X + 45), PY(Apercu, y), t);
        }
        c.SetTaillePolice(taille);
        c.Rectangle(PX(Apercu, X), PY(Apercu, y), PX(Apercu, X + 35), PY(Apercu, y + 35));
        const bool choisi = Genre == 0 ? Choix == i : Choix == i + 1;
        if (choisi)
            c.EcrireTexte(PX(Apercu, X + 10), PY(Apercu, y), QStringLiteral("X"));
        ++compte;
    }
}

// LigneEleve below 0 prints an empty form: frames, titles and lists remain, but remarks, grade and
// ticks are left out. Opinion lists and captions belong to page 1, while the footer is printed for
// any page.
void EcrireZonesBas(int Periode, int LigneEleve, int Page, bool AvecAppreciations, bool Apercu)
{
    TGrilleTableau& t = Copie();
    TCanevas& c = C();
    const int legende = Taille(HauteurLigne > 75 ? 9 : 8);
    const bool avis = O(OptionBulletin::AvisExamen) || O(OptionBulletin::AvisOrientation) || O(66);
    const int nombre = Page == 1 ? W(2) : W(6);
    // The settings hold the zone count followed by up to three kinds: 2 then 3 to 5 for page 1, 6
    // then 7 to 9 otherwise. The loop stops at three because on page 1 a fourth kind would read
    // entry 6, the other page's count.
    const int premierGenre = Page == 1 ? 3 : 7;
    if (nombre > 0) {
        QString p1, p2, p3;
        if (AvecAppreciations && LigneEleve >= 0)
            t.DecouperAppreciation(QString(), Periode, LigneEleve, p1, p2, p3);
        const bool attestation = LigneEleve >= 0 && t.GetAfficherRang(Periode, LigneEleve);
        QString grade;
        if (ModeUniversite && LigneEleve >= 0)
            grade = GetGradeUniversite(t, Periode, LigneEleve,
                                       ConvertirEnReel(t.GetNote(Periode, disposition::M() + 2, LigneEleve).trimmed()));
        TCadreZone dernier;
        for (int i = 0; i < std::min(nombre, 3); ++i) {
            const int genre = W(premierGenre + i);
            const TCadreZone z = CadreZone(Page, i, nombre, avis);
            QString titre;
            t.GetLibelleMention(genre, titre);
            // Only kinds 3 and 2 carry remark text; the others get an empty content. Without
            // AvecAppreciations, p1 and p2 are empty too.
            const QString contenu = genre == 3 ? p1 : genre == 2 ? p2 : QString();
            EcrireZone(Apercu, attestation, genre, Page, z.X, z.Y, z.Largeur, z.Hauteur, titre, contenu, grade);
            dernier = z;
        }
        if (Page == 2) {
            Trait();
            // The zones are stacked, so the last one's lower edge closes the frame around them
            // all.
            const int bas = dernier.Y + dernier.Hauteur;
            LigneB(Apercu, 0, BasLignes + 50, 0, bas);
            c.Ligne(PX(Apercu, LargeurImprimable) - 2, PY(Apercu, BasLignes + 50), PX(Apercu, LargeurImprimable) - 2,
                    PY(Apercu, bas));
            LigneB(Apercu, 0, bas, LargeurImprimable, bas);
        }
    }
    if (Page == 1 && avis) {
        int orientation = -1, examen = -1, synthese = -1;
        QString texteOrientation;
        QString chemin;
        ConstruireCheminTableau(CheminBase, t.NomDossier, t.NomTableau, chemin, FichierVurorer, true);
        if (LigneEleve >= 0 && QFileInfo(ResoudreChemin(chemin)).isFile()) {
            // A set of the report card's own: the council window's stays.
            TDonneesVurorer conseil;
            try {
                conseil.LireAvisEleve(true, t, t.GetIdEleve(LigneEleve), Periode, orientation, examen, synthese,
                                      texteOrientation);
            } catch (...) {
                // A failed read may have set some of the values already; resetting all three
                // leaves every box unticked, and the printing goes on.
                orientation = examen = synthese = -1;
            }
        }
        const int x = LargeurImprimable - 1050, y = HautZonesBas + 50, h = HauteurImprimable - HautZonesBas - 100;
        // The list's X of LargeurImprimable - 1050 fits the strip CadreZone keeps free when one of
        // these options is on.
        if (O(OptionBulletin::AvisExamen))
            EcrireListeAvis(Apercu, 1, examen, x, y, h, T(51));
        if (O(OptionBulletin::AvisOrientation))
            EcrireListeAvis(Apercu, 2, orientation, x, y, h, T(52));
        if (O(66))
            EcrireListeAvis(Apercu, 0, synthese, x, y, h, T(50));
    }
    c.StyleFond = StyleBrosse::Vide;
    if (Page == 1) {
        Police(legende);
        TexteB(Apercu, LargeurImprimable - 600, HautZonesBas + 50, T(0));
        TexteB(Apercu, LargeurImprimable - 600, HautZonesBas + 110, T(1));
        if (O(OptionBulletin::SignatureParents))
            TexteB(Apercu, LargeurImprimable - 600, HauteurImprimable - 100, T(16));
    }
    Police(Taille(6));
    const int bas = PY(Apercu, HauteurImprimable);
    const int h = c.HauteurTexte(TexteConservation);
    c.EcrireTexte(PX(Apercu, 0), bas - h, TexteConservation);
    const QString pied = GetTextePiedPage();
    const QString date = Aujourdhui().toString(QStringLiteral("dd/MM/yyyy"));
    const int xDate = PX(Apercu, LargeurImprimable) - c.LargeurTexte(date + QLatin1Char(' '));
    // Centred on the page, unless that runs it into the texts at either
    // end: then it keeps a blank's width from the one it would touch.
    const int blanc = c.LargeurTexte(QStringLiteral("  "));
    const int gauche = PX(Apercu, 0) + c.LargeurTexte(TexteConservation) + blanc;
    const int droite = xDate - blanc;
    // For example, with limits 300 and 900, the page centre at 500 and a text 500 wide, centring
    // gives 250 and the right limit 400; the smaller, 250, is then raised to 300.
    const int x = std::max(gauche, std::min(PX(Apercu, LargeurImprimable / 2) - c.LargeurTexte(pied) / 2,
                                            droite - c.LargeurTexte(pied)));
    c.EcrireTexte(x, bas - h, pied);
    c.EcrireTexte(xDate, bas - h, date);
}

} // namespace qv
