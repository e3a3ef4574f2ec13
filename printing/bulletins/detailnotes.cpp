/*
 * Turns a student's marks and comments for one subject into the text printed in the subject's row
 * of a bulletin. ConstruireDetailNotes writes the marks as one string of entries, each closed by
 * SeparateurDetail, and EcrireDetailNotes splits that string again to draw it, so both must agree
 * on the separator and on the "*" that may follow it. EcrireAppreciationsMatiere chooses the
 * comment, replaces it by the group's where sub-subjects share one, and fits its parts into boxes
 * through EcrireTexteDansCadre. Periods and students are numbered in the synthesis table, so they
 * are converted before a teacher table is read. The drawing functions share one canvas, whose font
 * and colour they change.
 */
#include "printing/bulletins/detailnotes.h"

#include "base/outils.h"
#include "platform/decimal.h"
#include "printing/bulletins/outilsbulletin.h"
#include "printing/bulletins/tableaumatieres.h"
#include "printing/cacheappreciations.h"
#include "printing/cachetableauxlies.h"

#include <QDate>

namespace qv {

using namespace bulletin;

namespace {

// A number of the detail's coefficient forms: blanks aside, a point or a
// comma; nothing for anything else.
bool LireNombreDet(const QString& Texte, double& Valeur)
{
    const QString t = Texte.trimmed();
    if (t.isEmpty())
        return false;
    Valeur = ConvertirEnReel(t);
    // A negative result is taken as unreadable unless the text is exactly "-1". Valeur is
    // overwritten even when the answer is false.
    return Valeur >= 0 || t == QLatin1String("-1");
}

// The caption of an assignment: its title without blanks, at most 12
// characters, and ":".
QString LegendeDet(TGrilleTableau& Tableau, int Periode, int Colonne)
{
    QString titre = Tableau.GetTitreColonne(Periode, Colonne, false);
    titre.remove(QLatin1Char(' '));
    if (titre.isEmpty())
        return QString();
    // "Devoir maison 3" loses its blanks, then its 13th character, and gives "Devoirmaison:".
    return titre.left(12) + QLatin1Char(':');
}

QString ValeurDet(TGrilleTableau& Tableau, double Valeur)
{
    // The table's own format is applied first, so its rounding holds; the result is read back only
    // to be written in short form.
    return NombreCourt(ConvertirEnReel(Tableau.FormaterNote(Valeur).trimmed()));
}

// The row of a synthesis student in a teacher table: cells 0 and 1 alike.
int LigneProfDet(TGrilleTableau& Tableau, int LigneEleve)
{
    if (LigneEleve < 0 || !TableauImpression)
        return -1;
    const int ls = TGrilleTableau::LigneEleves + LigneEleve;
    const QString id = TableauImpression->GetCellule(0, ls);
    const QString identite = TableauImpression->GetCellule(1, ls);
    const int n = std::max(0, Tableau.GetNombreLignesEleves());
    for (int i = 0; i < n; ++i) {
        const int l = TGrilleTableau::LigneEleves + i;
        // The result counts from the first student, not from the top of the grid, as GetNote and
        // GetAppreciation are given it. Where two rows are alike, the first wins.
        if (Tableau.GetCellule(0, l) == id && Tableau.GetCellule(1, l) == identite)
            return i;
    }
    return -1;
}

// Asks GetLimitesTrait only for its "complete" flag; the two abscissas it also gives are dropped.
bool RangeeCompleteDet(int Colonne, int LigneEleve, int Periode)
{
    bool complet = false;
    int xd = 0, xg = 0;
    GetLimitesTrait(true, Colonne, LigneEleve, complet, xd, xg, GetXAppreciations(), Periode);
    return complet;
}

} // namespace

// Converts a period of the synthesis table into the linked teacher table's. Without both tables,
// or without a match, the number comes back unchanged.
int PeriodeCorrespondante(int Periode)
{
    if (!TableauImpression || !TableauLie())
        return Periode;
    TGrilleTableau& s = *TableauImpression;
    TGrilleTableau& prof = *TableauLie();
    // The number just past the last period is valid too, and must stay just past the last one when
    // the tables differ: with 3 periods here and 4 there, 3 becomes 4.
    if (Periode == s.GetNombrePeriodes())
        return prof.GetNombrePeriodes();
    // Exam periods are matched by name, since their position may differ between the two tables.
    if (Periode >= 0 && Periode < s.GetNombrePeriodes() && s.GetTypePeriode(Periode) == 1
        && prof.GetNombrePeriodesExamen() > 0) {
        const int p = prof.ChercherPeriodeExamen(s.GetNomPeriode(Periode));
        if (p >= 0)
            return p;
    }
    return Periode;
}

void NombreCourt(double Valeur, QString& Texte)
{
    Texte = FormaterDecimal(Valeur, 2, 6);
    // Zeros are cut only after a decimal point, otherwise "10" would become "1". "12.50" gives
    // "12.5", and "12.00" gives "12" once its bare point is cut too.
    if (Texte.contains(QLatin1Char('.'))) {
        while (Texte.endsWith(QLatin1Char('0')))
            Texte.chop(1);
        if (Texte.endsWith(QLatin1Char('.')))
            Texte.chop(1);
    }
    Texte = Texte.trimmed();
}

QString NombreCourt(double Valeur)
{
    QString t;
    NombreCourt(Valeur, t);
    return t;
}

// Tells whether a column of the linked table falls in the period printed. Its date is read from
// its subtitle and both bounds are included; a column with no readable date is left out, unless
// the option lets every column in.
bool ColonneDansPeriodeReleve(int Colonne, int Periode)
{
    if (O(OptionBulletin::ReleveParPeriode))
        return true;
    if (!TableauLie())
        return false;
    const QString date = NormaliserDate(TableauLie()->GetSousTitreColonne(PeriodeCorrespondante(Periode), Colonne));
    if (date.isEmpty())
        return false;
    const QDate d = QDate::fromString(date, QStringLiteral("dd/MM/yyyy"));
    return d.isValid() && d >= Copie().GetDateDebut() && d <= Copie().GetDateFin();
}

// Builds the entries of one student in one teacher table, with the number of marks that count and
// the period's comment. NombreNotes may exceed the number of entries, as a mark can count without
// being listed.
void ConstruireDetailNotes(TGrilleTableau& Tableau, bool Bulletin, QString& Detail, bool AvecTitres, int& NombreNotes,
                           QString& Appreciation, bool Toutes, bool SurVingt, bool FiltrerDates, int Periode,
                           int LigneEleve)
{
    // Cleared before the search, so a student absent from the table leaves empty texts and a count
    // of 0.
    Detail.clear();
    Appreciation.clear();
    NombreNotes = 0;
    const int i = LigneProfDet(Tableau, LigneEleve);
    if (i < 0)
        return;
    // Only the linked table needs the conversion; any other table is read with the period as
    // given.
    const int p = &Tableau == TableauLie() ? PeriodeCorrespondante(Periode) : Periode;
    Appreciation = Tableau.GetAppreciation(p, i);
    const int colonnes = std::min(Tableau.GetNombreColonnes(p, true), Options.NombreMaxColonnes);
    const bool avecRang = Bulletin ? O(92) : O(93);
    for (int j = 0; j < colonnes; ++j) {
        const QString legende = AvecTitres ? LegendeDet(Tableau, p, j) : QString();
        const QString rang = avecRang ? Tableau.GetRangTexte(j, p, i) : QString();
        const QString note = Tableau.GetNote(p, j, i).trimmed();
        double m = -1;
        const bool numerique = LireNombreDet(note, m) && m >= 0;
        // Given Periode and not p: ColonneDansPeriodeReleve does the conversion itself, and would
        // otherwise apply it twice.
        if (FiltrerDates && !ColonneDansPeriodeReleve(j, Periode))
            continue;
        const bool important = Tableau.ColonneGrisee(j, p);
        // Every mark counts; only the listed ones make entries.
        const bool listee = Toutes || important;
        // The star comes after the separator, so that splitting puts it at the head of the next
        // piece. It is needed only when all the marks are listed, as the list otherwise holds
        // nothing but important ones.
        const QString fin = SeparateurDetail + (Toutes && important ? QStringLiteral("*") : QString());
        const QString coef = Tableau.GetCoefficient(p, j).trimmed();
        if (!numerique) {
            // Text in place of a mark, or a mark of -1, is shown as written and not counted; a
            // coefficient of "0" hides it.
            if (listee && !note.isEmpty() && coef != QLatin1String("0"))
                Detail += legende + note + rang + fin;
            continue;
        }
        // Counted before the coefficient is read: each branch below that rejects the mark must
        // take it off again.
        ++NombreNotes;
        double k = 0;
        QString valeur, bareme, legendeEntree = legende;
        bool entree = true;
        // With no coefficient the mark still counts, but makes no entry.
        if (coef.isEmpty()) {
            entree = false;
        } else if (coef.startsWith(QLatin1Char('/'))) {
            double x = 0;
            const bool lu = LireNombreDet(coef.mid(1), x) && x > 0;
            // Coefficient "/30" with a mark of 15: on twenty, 15 / 30 * 20 gives "10"; otherwise
            // "15/30". On twenty, a scale that is unreadable or 0 gives no entry, though the mark
            // stays counted.
            if (SurVingt) {
                entree = lu;
                if (lu)
                    valeur = ValeurDet(Tableau, m / x * 20);
            } else {
                valeur = ValeurDet(Tableau, m);
                bareme = coef;
            }
        } else if (coef.startsWith(QLatin1Char('\\')) && coef.indexOf(QLatin1Char('/')) > 1) {
            // The form "\a/b" is a mark out of a, brought to b. For "\30/10" and a mark of 15: 15
            // * 20 / 30 gives "10" on twenty, otherwise 15 * 10 / 30 gives "5/10".
            const qsizetype barre = coef.indexOf(QLatin1Char('/'));
            double a = 0, b = 0;
            if (!LireNombreDet(coef.mid(1, barre - 1), a) || !LireNombreDet(coef.mid(barre + 1), b)) {
                --NombreNotes;
                continue;
            }
            if (SurVingt) {
                entree = a > 0;
                if (entree) {
                    valeur = ValeurDet(Tableau, m * 20 / a);
                    legendeEntree.clear();
                }
            } else if (a != 0) {
                valeur = ValeurDet(Tableau, m * b / a);
                bareme = QLatin1Char('/') + NombreCourt(b);
            } else {
                // A weight of 0 cannot scale the mark: it is shown as written.
                valeur = ValeurDet(Tableau, m);
            }
        } else if (LireNombreDet(coef, k) && k >= 0) {
            // A coefficient of 0 takes the mark out of both the count and the list.
            if (k == 0) {
                --NombreNotes;
                continue;
            }
            if (SurVingt) {
                valeur = ValeurDet(Tableau, m);
            } else {
                // The weight shows in both the mark and its scale: 12 with a coefficient of 0.5
                // gives "6/10".
                valeur = ValeurDet(Tableau, k * m);
                bareme = QLatin1Char('/') + NombreCourt(k * 20);
            }
        } else {
            --NombreNotes;
            continue;
        }
        if (entree && listee)
            Detail += legendeEntree + QLatin1Char(' ') + valeur + bareme + rang + fin;
    }
}

// Draws the entries of Detail from left to right, on one line or two, and ends with "..." when the
// next one has no room.
void EcrireDetailNotes(bool DeuxLignes, int Largeur, const QString& Detail, int X, int Y, bool Apercu)
{
    TCanevas& c = C();
    int n = 0;
    for (const int k : {OptionBulletin::ColonneAppreciationsGenerales, OptionBulletin::ColonneProgres,
                        OptionBulletin::ColonneConseils})
        n += O(k) ? 1 : 0;
    // In these layouts the comment columns share the width and the marks keep to one column's
    // share: 900 for 3 columns leaves 300. With no such column the full width stays, which also
    // avoids dividing by 0.
    int largeur = Largeur;
    if (n > 0 && (O(OptionBulletin::UneSeuleFeuille) || O(OptionBulletin::FeuilleA3)))
        largeur = Largeur / n;
    Police(Taille(DeuxLignes ? 7 : 6));
    const QString blancs = O(92) ? QStringLiteral("  ") : QStringLiteral(" ");
    const int gauche = PX(Apercu, X + 5);
    const int droite = PX(Apercu, X + 5 + largeur);
    int x = gauche;
    int y = PY(Apercu, Y + 3);
    int ligne = 1;
    bool noir = true;
    c.StyleFond = StyleBrosse::Vide;
    QStringList entrees = Detail.split(SeparateurDetail);
    // Every entry ends with the separator, so the split leaves an empty last piece. After an
    // important last entry that piece is "*": it is kept, for the test below to see it, and
    // skipped once its star is removed.
    if (!entrees.isEmpty() && entrees.last().isEmpty())
        entrees.removeLast();
    for (int e = 0; e < entrees.size(); ++e) {
        QString entree = entrees[e];
        bool important = false;
        if (entree.startsWith(QLatin1Char('*')) && e > 0) {
            entree.remove(0, 1);
        }
        // The mark after a separator belongs to the entry before it.
        if (e + 1 < entrees.size() && entrees[e + 1].startsWith(QLatin1Char('*')))
            important = true;
        if (entree.isEmpty())
            continue;
        // Set before measuring, since bold text is wider.
        c.SetGras(important);
        const QString texte = entree + blancs;
        const int l = c.LargeurTexte(entree);
        // An entry already at the left edge is drawn even if too wide, as another line would give
        // it no more room. Its trailing blanks are not measured.
        if (x + l > droite && x > gauche) {
            if (DeuxLignes && ligne == 1) {
                ligne = 2;
                x = gauche;
                y += c.HauteurTexte(QStringLiteral("10"));
            } else {
                c.SetGras(false);
                c.CouleurTexte = Couleur(0x000000);
                c.EcrireTexte(droite - 2 - c.LargeurTexte(QStringLiteral("...")), y, QStringLiteral("..."));
                break;
            }
        }
        // The two colours alternate over the entries drawn, to tell neighbours apart; skipped
        // pieces do not change the turn.
        c.CouleurTexte = noir ? Couleur(0x000000) : Options.CouleurTexteImpression;
        noir = !noir;
        c.EcrireTexte(x, y, entree);
        x += c.LargeurTexte(texte);
    }
    c.SetGras(false);
    c.CouleurTexte = Couleur(0x000000);
}

// Takes the first word off Texte: "  ab cd" gives "ab" and leaves "cd". A text of blanks alone
// gives an empty word and an empty rest, which callers must expect.
void ExtrairePremierMot(QString& Texte, QString& Mot)
{
    qsizetype debut = 0;
    while (debut < Texte.size() && Texte[debut] == QLatin1Char(' '))
        ++debut;
    const qsizetype blanc = Texte.indexOf(QLatin1Char(' '), debut);
    if (blanc < 0) {
        Mot = Texte.mid(debut);
        Texte.clear();
    } else {
        Mot = Texte.mid(debut, blanc - debut);
        Texte = Texte.mid(blanc + 1);
    }
}

// Writes Texte inside a box, in the largest size from TailleMaxAppr down to 6 that lets its lines
// fit, centred vertically. Whatever still overflows at 6 is cut.
void EcrireTexteDansCadre(const QString& Texte, int X, int Y, bool Apercu, int Largeur, int Hauteur)
{
    TCanevas& c = C();
    c.CouleurTexte = Couleur(0x000000);
    Police(Taille(Options.TailleMaxAppr));
    // Line breaks and tabs become single blanks, the only separator ExtrairePremierMot knows.
    QString texte = Texte.simplified();
    if (texte.isEmpty())
        return;
    const int hauteurCadre = Apercu ? ConvertirY(true, Y + Hauteur) - ConvertirY(true, Y) : ConvertirY(false, Hauteur);
    const int largeurCadre = ConvertirX(Apercu, Largeur) - ConvertirX(Apercu, 0);
    // Measures with the canvas's current font, so it and lignesPossibles hold only for the size
    // that couper set last. At least 1, as it is a divisor.
    const auto hauteurLigne = [&c]() { return std::max(1, ArrondiPair(c.HauteurTexte(QStringLiteral("A")))); };
    const auto lignesPossibles = [&]() { return std::min(6, hauteurCadre / hauteurLigne()); };
    // Wraps the text at the given size, filling each line before the next, and leaves the canvas
    // at that size.
    const auto couper = [&](int TaillePoints) {
        c.SetTaillePolice(TaillePoints);
        QStringList lignes;
        QString reste = texte, mot, ligne;
        // A word that did not fit stays in mot and is tried again on an empty line, so the loop
        // goes on after reste is used up.
        while (!reste.isEmpty() || !mot.isEmpty()) {
            if (mot.isEmpty())
                ExtrairePremierMot(reste, mot);
            if (mot.isEmpty())
                continue;
            const QString essai = ligne.isEmpty() ? mot : ligne + QLatin1Char(' ') + mot;
            if (c.LargeurTexte(essai) < largeurCadre) {
                ligne = essai;
                mot.clear();
            } else if (ligne.isEmpty()) {
                // A word wider than the box: cut, its end on the next line.
                qsizetype n = mot.size() - 1;
                while (n > 1 && c.LargeurTexte(mot.left(n)) >= largeurCadre)
                    --n;
                // At least one character is taken each time, even if the box is narrower than it:
                // the loop could not end otherwise.
                lignes << mot.left(std::max<qsizetype>(1, n));
                mot = mot.mid(std::max<qsizetype>(1, n));
            } else {
                lignes << ligne;
                ligne.clear();
            }
        }
        if (!ligne.isEmpty())
            lignes << ligne;
        return lignes;
    };
    int taille = Options.TailleMaxAppr;
    QStringList lignes;
    // A low box goes straight to the smallest size.
    if (Hauteur < 60) {
        taille = 6;
        lignes = couper(Taille(6));
    } else {
        for (;;) {
            lignes = couper(Taille(taille));
            if (lignes.size() <= lignesPossibles() || taille <= 6)
                break;
            --taille;
        }
    }
    // One line is written even in a box lower than a line.
    const int possibles = std::max(1, lignesPossibles());
    if (lignes.size() > possibles) {
        lignes = lignes.mid(0, possibles);
        lignes.last() += QStringLiteral("...");
    }
    const int h = hauteurLigne();
    const int pas = ArrondiPair(0.9L * h);
    // Lines are set at 0.9 of their height. In a box of 100 with 3 lines of 20, the step is 18,
    // the block 54, and the text starts (100 - 54) / 2 = 23 down.
    const int decalage = std::max(0, (hauteurCadre - ArrondiPair(0.9L * lignes.size() * h)) / 2);
    const int x = ConvertirX(Apercu, X);
    int y = ConvertirY(Apercu, Y) + decalage;
    c.StyleFond = StyleBrosse::Vide;
    for (const QString& l : lignes) {
        c.EcrireTexte(x, y, l);
        y += pas;
    }
    // couper may have left a smaller size on the canvas.
    c.SetTaillePolice(Taille(Options.TailleMaxAppr));
}

// Writes a subject's comment in up to three columns, according to the options: general comment,
// progress, advice.
void EcrireAppreciationsMatiere(int Page, int LigneEleve, int Colonne, bool DepuisTableauLie, bool Apercu,
                                bool DeuxLignes, int Largeur, int Hauteur, int Y, int X)
{
    TGrilleTableau& t = Copie();
    const int n = int(O(OptionBulletin::ColonneAppreciationsGenerales)) + int(O(OptionBulletin::ColonneProgres))
        + int(O(OptionBulletin::ColonneConseils));
    const bool surPage = (Page == 1 && O(OptionBulletin::UneSeuleFeuille)) || Page == 2;
    if (n == 0 || !surPage)
        return;
    const int periode = t.GetPeriodeCourante();
    QString appreciation;
    bool lue = false;
    if (DepuisTableauLie && TableauLie() && LigneEleve >= 0) {
        const int ligne = TableauLie()->ChercherLigneEleve(t.GetIdEleve(LigneEleve));
        if (ligne >= 0) {
            appreciation = TableauLie()->GetAppreciation(PeriodeCorrespondante(periode), ligne);
            // A student found in the linked table settles it, even with an empty comment: the
            // synthesis table is asked only when no row was found.
            lue = true;
        }
    }
    if (!lue)
        GetAppreciationMatiere(t, Colonne, LigneEleve, appreciation);
    int y = Y, hauteur = Hauteur;
    if (t.EstSousMatiere(Colonne, periode) || t.EstMatierePrincipale(Colonne, periode)) {
        QString groupe;
        int h = 0, decalage = 0;
        GetAppreciationGroupe(true, O(OptionBulletin::DetailNotes) && O(OptionBulletin::UneSeuleFeuille) && Page == 1,
                              t, LigneEleve, Colonne, HauteurLigneSousMatiere, HauteurLigne, groupe, h, decalage);
        // GetAppreciationGroupe answers in three ways: empty, this row writes nothing; "0", it
        // keeps its own comment; any other text is the group's, in a box of height h that starts
        // decalage above the row.
        if (groupe.isEmpty()) {
            appreciation.clear();
        } else if (groupe != QLatin1String("0")) {
            appreciation = groupe;
            hauteur = h;
            y -= decalage;
        }
    }
    QString p1, p2, p3;
    t.DecouperAppreciation(appreciation, periode, LigneEleve, p1, p2, p3);
    if (appreciation.isEmpty())
        p1 = p2 = p3 = QString();
    // Each column between the rules the table draws between them, its text
    // inset from its left rule; the last stops at the area's right margin.
    // Shared out over the area less its margin, a column stood that margin's
    // share left of its rule: the middle one's text started on it.
    int rang = 0;
    // Each call moves rang one column on, so the calls must follow the order of the columns and be
    // made only for those shown.
    const auto colonne = [&](const QString& Texte, int Retrait) {
        const int gauche = BordColonneAppreciations(X, n, rang);
        const int droite = ++rang < n ? BordColonneAppreciations(X, n, rang) : X + Largeur;
        // With rules at 100 and 400 and an inset of 8, the text starts at 108 and is 284 wide,
        // ending 8 before the right rule.
        EcrireTexteDansCadre(Texte, gauche + Retrait, y, Apercu, droite - gauche - Retrait - 8, hauteur);
    };
    // The marks take the top of the row, 30 for one line or 60 for two, and the comment gets what
    // is left.
    if (Page == 1 && O(OptionBulletin::DetailNotes) && !t.EstMatierePrincipale(Colonne, periode)) {
        const int place = DeuxLignes ? 60 : 30;
        y += place;
        hauteur -= place;
    }
    // With a single column, the other two parts can be joined to the first; they have no column of
    // their own.
    if (n == 1 && O(85)) {
        for (const QString& p : {p2, p3})
            if (!p.isEmpty())
                p1 += (p1.isEmpty() ? QString() : QStringLiteral(" ")) + p;
    }
    if (O(OptionBulletin::ColonneAppreciationsGenerales)) {
        QString texte = p1;
        if (PeriodeExamen(periode) && O(59) && O(115) && LigneEleve >= 0)
            texte = t.GetNoteAffichee(LigneEleve, periode, Colonne) + QStringLiteral("  ") + texte;
        colonne(texte, 8);
    }
    if (O(OptionBulletin::ColonneProgres))
        colonne(p2, 8);
    if (O(OptionBulletin::ColonneConseils))
        colonne(p3, 24);
}

// Looks through the sub-subjects around Debut for a comment they could share: from Debut to the
// right, then from Debut - 1 to the left. Unique is true with one comment at most; otherwise Texte
// and N are left as they came.
void CompterAppreciationsGroupe(TGrilleTableau& Tableau, int LigneEleve, int Debut, QString& Texte, int& N,
                                bool& Unique)
{
    const int periode = Tableau.GetPeriodeCourante();
    const int largeur = Tableau.GetLargeurFichier();
    int c = 0, k = 0;
    QString gardee;
    bool finComplete = false;
    for (const int sens : {1, -1}) {
        // Two comments are enough to know that none is shared, so both walks stop there.
        for (int j = sens == 1 ? Debut : Debut - 1; k < 2; j += sens) {
            if (j < 0 || j >= largeur || !Tableau.EstSousMatiere(j, periode))
                break;
            if (RangeeCompleteDet(j, LigneEleve, periode)) {
                // A complete row ends the walk either way, but only one met to the right denies
                // the group its shared comment.
                finComplete = sens == 1;
                break;
            }
            QString appreciation;
            GetAppreciationMatiere(Tableau, j, LigneEleve, appreciation);
            if (!appreciation.isEmpty()) {
                ++k;
                gardee = appreciation;
            }
            if (EstMatiereImprimable(j, periode, LigneEleve))
                ++c;
        }
        if (finComplete)
            break;
    }
    Unique = k <= 1 && !finComplete;
    if (Unique) {
        Texte = k == 0 ? QString() : gardee;
        // The printable sub-subjects, plus one for the main subject's row.
        N = c + 1;
    }
}

// Decides what a row writes for its group. Texte stays "0" when the row has no shared comment, is
// empty when another row carries the box, and otherwise holds the comment, with the box's height
// and its shift upwards.
void GetAppreciationGroupe(bool Bulletin, bool AvecDetail, TGrilleTableau& Tableau, int LigneEleve, int Colonne,
                           int HauteurSousMatiere, int HauteurLigne, QString& Texte, int& Hauteur, int& Decalage)
{
    Texte = QStringLiteral("0");
    Hauteur = 0;
    Decalage = 0;
    const int periode = Tableau.GetPeriodeCourante();
    const bool g = O(Bulletin ? 67 : 71);
    const bool m = EstMatierePrincipaleSeule(Colonne, periode, LigneEleve)
        || (AvecDetail && Tableau.EstMatierePrincipale(Colonne, periode));
    // A main subject comes just after its sub-subjects, so the search starts on the column before
    // it.
    const int debut = m ? Colonne - 1 : Colonne;
    if (!m && (!Tableau.EstSousMatiere(Colonne, periode) || RangeeCompleteDet(Colonne, LigneEleve, periode)))
        return;
    QString commun;
    int n = 0;
    bool unique = false;
    CompterAppreciationsGroupe(Tableau, LigneEleve, debut, commun, n, unique);
    if (!unique)
        return;
    // From here the group has its shared comment: a row that does not carry the box must not write
    // its own.
    Texte.clear();
    bool suiteImprimable = false;
    for (int j = Colonne + 1; j < Tableau.GetLargeurFichier() && Tableau.EstSousMatiere(j, periode); ++j)
        if (EstMatiereImprimable(j, periode, LigneEleve)) {
            suiteImprimable = true;
            break;
        }
    // One row carries the box, or the comment would be printed several times: the main subject's,
    // or the last printable sub-subject's. With the marks' detail, only the main subject's row
    // does.
    const bool boite = (!AvecDetail || m) && (m || Tableau.EstMatierePrincipale(Colonne + 1, periode) || !suiteImprimable);
    if (!boite)
        return;
    Texte = commun;
    if (m) {
        Hauteur = HauteurLigne;
        Decalage = 0;
    } else {
        // With 3 printable sub-subjects n is 4. For rows of 60 and sub-rows of 40, the box is 60 +
        // 40 * 3 = 180 high and starts 40 * 2 = 80 above the last sub-row, or 140 when the option
        // adds a main row.
        Hauteur = HauteurLigne + HauteurSousMatiere * (n - 1);
        Decalage = HauteurSousMatiere * (n - 2) + (g && (Bulletin || O(33)) ? HauteurLigne : 0);
    }
}

} // namespace qv
