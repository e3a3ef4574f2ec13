/*
 * Draws the class council's charts, on a screen image or on the printed page: the marks of one
 * subject, the opinions given and the half-days of absence. Each drawing routine prepares the
 * canvas, takes a frame, counts, derives a scale from the frame and draws; on paper it then adds
 * texts such as a remark or the footer. The opinion counts travel through the global arrays below,
 * so CompterAvis has to run before they are read. Remarks and opinions come from the shared
 * Vurorer, whose column ColonneVurorer works out from the period. A linked subject also goes
 * through the shared TableauAuxiliaire, which is reopened for the chart.
 */
#include "council/graphes/graphesconseil.h"

#include "base/absences.h"
#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/outils.h"
#include "council/globalesvurorer.h"
#include "council/graphes/cadregraphe.h"
#include "council/graphes/legendesgraphe.h"
#include "printing/canevas.h"
#include "printing/pageimpression.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include <algorithm>

namespace qv {

// Indexed by opinion code and refilled by each CompterAvis, so it describes the last type and
// period counted.
std::array<int, 5> EffectifsAvis{};
// Runs parallel to EffectifsClasses: slot k holds the text, the other array its count. Slots 0 to
// 9 fill in order of appearance and slot 10 gathers the rest. Counting another type of opinion
// leaves both arrays as they were.
std::array<QString, 11> ClassesOrientation;
std::array<int, 11> EffectifsClasses{};
// Largest bar of the last opinions chart, and at least 1 once DessinerBilanAvis has run.
int EffectifMaxAvis = 0;

namespace {

// The fixed colours of the opinion and absence bars and of the destinations
// box: entries 16 and 17 of the default colour table.
constexpr TColor CouleurBarresConseil = 0xFFC58A;
constexpr TColor CouleurBoiteDestinations = 0xBCFF79;

// Serves as the line height for spacing. It depends on the type set at the time of the call, so a
// value taken before a change of size no longer fits afterwards.
int HauteurN(const TCanevas& Canevas)
{
    return Canevas.HauteurTexte(QStringLiteral("N"));
}

// A text fitted into the space under a chart, as the printed council charts
// write the teacher's and the school-life officer's remarks: its three
// lines where it splits, else the whole at (Gauche, Haut).
void EcrireRemarqueAjustee(TCanevas& Canevas, const QString& Remarque, int Gauche, int Haut, int Largeur,
                           int Hauteur)
{
    QString texte = Remarque;
    QString l1, l2, l3;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
    if (AjusterTexteCellule(false, Canevas, texte, Gauche, Haut, Largeur, Hauteur, QLatin1Char('g'), l1, l2, l3, x1,
                            y1, x2, y2, x3, y3)
        == 1) {
        Canevas.EcrireTexte(x1, y1, l1);
        Canevas.EcrireTexte(x2, y2, l2);
        Canevas.EcrireTexte(x3, y3, l3);
    } else {
        Canevas.EcrireTexte(Gauche, Haut, texte);
    }
}

// The footer and today's date at the bottom of the printable area, as the
// opinions and absences charts end their page.
void PiedGrapheConseil(TCanevas& Canevas)
{
    // The size is not put back, so this comes last on a page.
    Canevas.SetTaillePolice(6);
    Canevas.SetGras(false);
    EcrirePiedGraphe(Canevas, XG(LargeurImprimable / 2), XG(LargeurImprimable),
                     YG(HauteurImprimable) - Canevas.HauteurTexte(QStringLiteral("L")));
}

void PeindreFondBlanc(TCanevas& Canevas, const QSize& Image)
{
    // The background needs a fill without an outline. The pen style is put back afterwards, but
    // the brush is left empty, so a routine that wants a filled rectangle has to set the brush to
    // Plein again.
    const StylePinceau trait = Canevas.StyleTrait;
    Canevas.StyleTrait = StylePinceau::Aucun;
    Canevas.StyleFond = StyleBrosse::Plein;
    Canevas.CouleurBrosse = Couleur(0xFFFFFF);
    Canevas.Rectangle(0, 0, Image.width(), Image.height());
    Canevas.StyleTrait = trait;
    Canevas.StyleFond = StyleBrosse::Vide;
}

void PolicePleine(TCanevas& Canevas)
{
    // Read before SetPolice replaces the font: if the stored print font has no positive size, the
    // previous size is taken over.
    const int taille = Canevas.TaillePolice();
    Canevas.SetPolice(Options.PoliceImpression);
    if (Canevas.TaillePolice() <= 0)
        Canevas.SetTaillePolice(taille);
}

} // namespace

int ColonneVurorer(const TGrilleTableau& Tableau, int Periode)
{
    const int normales = Tableau.GetNombrePeriodesNormales();
    // With three normal periods, 0 to 2 keep their own column, a negative period falls to 0, and
    // anything from 3 up, exam or year, shares column 3.
    return Periode < normales ? std::max(0, Periode) : normales;
}

int CompterNotesMatiere(TGrilleTableau& Tableau, int Colonne, int Note, int& DansClasse, bool Lie)
{
    const int p = Tableau.GetPeriodeCourante();
    // Reset here because the caller's variable is only added to below. The result counts all
    // matching students, DansClasse those of this class, so it cannot exceed the result.
    DansClasse = 0;
    int nombre = 0;
    // Each mark covers one whole point, lower end included: 12 and 12.5 count for 12, 13 does not.
    // The -1 of a text that is no number falls outside all marks from 0 up.
    const auto dansIntervalle = [Note](double v) { return Note <= v && v < Note + 1; };
    if (Lie && TableauAuxiliaire) {
        // A linked subject takes its values from the students' averages in the linked table, not
        // from a column of this one, so Colonne is not used here. The linked table may hold
        // students of other classes, which is why each match is looked up in Tableau.
        const TGrilleTableau& lie = *TableauAuxiliaire;
        for (int i = 0; i < lie.GetNombreLignesEleves(); ++i) {
            if (!dansIntervalle(ConvertirEnReel(lie.GetMoyenneEleve(p, i))))
                continue;
            ++nombre;
            if (Tableau.EleveDansTableau(lie.GetIdEleve(i)))
                ++DansClasse;
        }
        return nombre;
    }
    // Without a link the column holds this class alone, so both counts are equal and the bars have
    // no upper part.
    for (int i = 0; i < Tableau.GetNombreLignesEleves(); ++i)
        if (dansIntervalle(ConvertirEnReel(Tableau.GetNote(p, Colonne, i)))) {
            ++nombre;
            ++DansClasse;
        }
    return nombre;
}

void DessinerRepartitionNotesMatiere(const QSize& Image, TCanevas& Canevas, TGrilleTableau& Tableau, bool& AvecNotes,
                                     bool Impression, int Colonne)
{
    PreparerCanevasGraphe(Canevas);
    const QString dossierLien = Tableau.GetNomDossierLien(Colonne, 0);
    const QString tableauLien = Tableau.GetNomTableauLien(Colonne, 0);
    // The linked table is opened only when both names are there. If opening fails, lie is false
    // and the chart falls back on this table's own marks.
    const bool lie = !dossierLien.isEmpty() && !tableauLien.isEmpty() && TableauAuxiliaire
                     && TableauAuxiliaire->Ouvrir(dossierLien, tableauLien, false, CheminBase, false);

    // The council's year tab shows the year block; its remarks stay in the
    // council's year column, which an exam period puts before the block.
    const int colonneConseil = ColonneVurorer(Tableau, Tableau.GetPeriodeCourante());
    if (Tableau.GetPeriodeCourante() == Tableau.GetNombrePeriodesNormales())
        Tableau.SetPeriodeCourante(Tableau.GetNombrePeriodes());
    // Read after the switch to the year block. CompterNotesMatiere asks the table for its current
    // period, so the switch also has to come before the first count.
    const int p = Tableau.GetPeriodeCourante();

    // The parts join up as "title : subtitle (linked table) - period", the title and the linked
    // table being left out when there is none.
    QString titre = Tableau.GetTitreColonne(0, Colonne, false);
    if (!titre.isEmpty())
        titre += QStringLiteral(" : ");
    titre += Tableau.GetSousTitreColonne(0, Colonne).trimmed();
    if (lie)
        titre += QStringLiteral(" (") + TableauAuxiliaire->NomTableau + QLatin1Char(')');
    titre += QStringLiteral(" - ") + Tableau.GetNomPeriode(p);

    int maximum = 0;
    // A first pass over the marks finds the highest count, which the vertical scale needs before a
    // bar can be drawn. The class share in d is ignored here.
    for (int n = 0; n <= 20; ++n) {
        int d = 0;
        maximum = std::max(maximum, CompterNotesMatiere(Tableau, Colonne, n, d, lie));
    }

    const TCadreGraphe cadre = CadreGraphe(Image, Impression, GrapheNotesMatiere, 0.1, 0.1, 0.9, 0.9);
    const int l = cadre.Left, r = cadre.Right, t = cadre.Top, b = cadre.Bottom;
    // Marks 0 to 20 make 21 slots, so a frame 420 wide gives 20 to each.
    const long double f = (r - l) / 21.0L;
    // Height of one student. The 2 leaves two free steps above the tallest bar and keeps the
    // divisor above zero when there are no marks. With b = 500, t = 80 and a maximum of 6, the 320
    // above the axis give 40 each.
    const long double rang = (0.8L * b - t) / (maximum + 2);
    // The axis lies at 0.8 of b; the strip below holds the mark numbers at 0.85 and the average at
    // 0.9.
    const int yB = ArrondiPair(0.8L * b);

    Canevas.SetTaillePolice(8);
    // On paper the title waits for EcrireTitreGraphe, further down.
    if (!Impression)
        EcrireTitreEcran(Canevas, ArrondiPair((l + r) / 2.0L), t - 2 * HauteurN(Canevas), titre);

    if (Tableau.ColonneANotes(Colonne, p, true, false)) {
        Canevas.Ligne(l, t, l, yB);
        Canevas.LigneVers(r, yB);
        // The axis' title sits on the axis' top, not across it.
        EcrireCentre(Canevas, l, t - HauteurN(Canevas), QStringLiteral("Nombre d'élèves"));
        Canevas.EcrireTexte(r, yB, QStringLiteral("Moyenne"));
        // Each count ends before its tick, which runs left of the axis.
        const int xGraduation = ArrondiPair(l - r / 150.0L);
        for (int k = 1; k <= maximum; ++k) {
            const int y = ArrondiPair(0.8L * b - k * rang);
            Canevas.Ligne(xGraduation, y, r, y);
            const QString texte = QString::number(k) + QStringLiteral("  ");
            EcrireADroite(Canevas, xGraduation, y - Canevas.HauteurTexte(texte) / 2, texte);
        }
        for (int n = 0; n <= 20; ++n) {
            const int x = ArrondiPair(l + n * f);
            // Back to black for the tick, since the previous mark's bar may have left the pen
            // white.
            Canevas.CouleurPinceau = Couleur(0x000000);
            Canevas.Ligne(x, ArrondiPair(0.8L * b - b / 100.0L), x, ArrondiPair(0.8L * b + b / 100.0L));
            int d = 0;
            const int c = CompterNotesMatiere(Tableau, Colonne, n, d, lie);
            if (c > 0) {
                const int x2 = ArrondiPair(l + n * f + f);
                // Boundary between the two parts of the bar: the class's students stand on the
                // axis and the others on top of them. With 40 per student and b = 500, c = 5 and d
                // = 2 put the boundary at 320 and the top at 200. Both rectangles use the same yD,
                // so no gap opens between them.
                const int yD = ArrondiPair(0.8L * b - d * rang);
                Canevas.CouleurPinceau = Couleur(0xFFFFFF);
                Canevas.StyleFond = StyleBrosse::Plein;
                Canevas.CouleurBrosse = Options.CouleurEleveVurorer;
                Canevas.Rectangle(x, yD, x2, yB);
                Canevas.CouleurBrosse = Options.CouleurClasseVurorer;
                Canevas.Rectangle(x, ArrondiPair(0.8L * b - c * rang), x2, yD);
            }
            Canevas.StyleFond = StyleBrosse::Vide;
            EcrireCentre(Canevas, ArrondiPair(l + n * f + f / 2), ArrondiPair(0.85L * b), QString::number(n));
        }
        const QString moyenne = Tableau.GetMoyenneColonne(p, Colonne);
        const double a = ConvertirEnReel(moyenne);
        // A column without a numeric average gets no line.
        if (a != -1) {
            // The average uses the scale of the slots, so 12.5 falls in the middle of the slot for
            // 12, where marks from 12 to below 13 are counted.
            const int x = ArrondiPair(a * f + l);
            Canevas.CouleurPinceau = Couleur(0x0000FF);
            Canevas.EpaisseurPinceau = 2;
            // The line leaves a gap over the marks' row, whose labels it
            // would strike through.
            const int hautLibelles = ArrondiPair(0.85L * b);
            Canevas.Ligne(x, ArrondiPair(0.9L * b), x, hautLibelles + Canevas.HauteurTexte(QStringLiteral("0")));
            Canevas.Ligne(x, hautLibelles, x, t);
            Canevas.EpaisseurPinceau = 1;
            Canevas.CouleurTexte = Couleur(0x0000FF);
            EcrireCentre(Canevas, x, ArrondiPair(0.9L * b), Tableau.FormaterNote(a).trimmed());
            // Text and pen go back to black, or what is written next would take the average's
            // colour.
            Canevas.CouleurTexte = Couleur(0x000000);
            Canevas.CouleurPinceau = Couleur(0x000000);
        }
        // Tells the caller whether a chart or just the message was drawn.
        AvecNotes = true;
    } else {
        EcrireCentre(Canevas, ArrondiPair((l + r) / 2.0L), t + 2 * HauteurN(Canevas),
                     QStringLiteral("Aucune note pour cette matière ! "));
        AvecNotes = false;
    }

    if (!Impression)
        return;
    EcrireTitreGraphe(Canevas, titre, QStringLiteral("Répartition des notes par matière"));
    if (Options.AfficherLegende) {
        DessinerCadreLegende(Options.PortraitGraph, GrapheNotesMatiere, Canevas, l);
        EcrireLegendeMoyennes(GrapheNotesMatiere, Canevas, XLegende(r), false, QString(),
                              TexteMoyenneGraphe(Tableau, Tableau.GetMoyenneColonne(p, Colonne)));
        // In landscape the class name is cut to 18 characters for the legend.
        const QString classe =
            Options.PortraitGraph ? Tableau.NomTableau : Tableau.NomTableau.left(18);
        EcrireLegendeCouleurs(Canevas, XLegende(l), Options.CouleurEleveVurorer, Options.CouleurClasseVurorer, 0, 4,
                              classe);
    }
    Canevas.SetTaillePolice(8);
    Canevas.SetGras(true);
    Canevas.CouleurTexte = Couleur(0x000000);
    Canevas.StyleFond = StyleBrosse::Vide;
    Canevas.EcrireTexte(l, ArrondiPair(0.95L * b), QStringLiteral("Appréciation globale du professeur pour la classe :"));
    Canevas.SetGras(false);
    // Subject remarks start at row LigneMatieres, one row a column. A column that leads outside
    // the array gives an empty remark instead of a read past its end.
    const int ligne = TDonneesVurorer::LigneMatieres + Colonne;
    const QString remarque = ligne >= 0 && ligne < TDonneesVurorer::NombreLignes
                                 ? Vurorer.DonneesVurorer[std::size_t(ligne)][std::size_t(colonneConseil)]
                                 : QString();
    const int hA = Canevas.HauteurTexte(QStringLiteral("A"));
    // The remark may use the width of the frame and the height left between b and the bottom of
    // the printable area; it is indented by two text heights.
    EcrireRemarqueAjustee(Canevas, remarque, l + 2 * hA, b, r - l, YG(HauteurImprimable) - b);
}

void CompterAvis(int NombreLignes, int Periode, int TypeAvis)
{
    EffectifsAvis.fill(0);
    if (TypeAvis == 2) {
        ClassesOrientation.fill(QString());
        EffectifsClasses.fill(0);
    }
    // A period without a column in the opinion arrays leaves the counts at zero.
    if (Periode < 0 || Periode >= TDonneesVurorer::NombreColonnesEleves)
        return;
    const std::size_t p = std::size_t(Periode);
    // The table's row count is held to the rows the arrays have, and a negative count becomes 0.
    // Row i of the table is read as row i of the opinion arrays.
    const int n = std::clamp(NombreLignes, 0, TDonneesVurorer::NombreMaxEleves + 1);
    // Orientation has codes 0 to 3 and the other two types 0 to 4, which matches the number of
    // bars drawn.
    const int codeMax = TypeAvis == 2 ? 3 : 4;
    for (int i = 0; i < n; ++i) {
        const std::size_t e = std::size_t(i);
        const int code = TypeAvis == 0   ? Vurorer.AvisSynthese[e][p]
                         : TypeAvis == 1 ? Vurorer.AvisExamen[e][p]
                                         : Vurorer.AvisOrientation[e][p];
        // A code above the limit is left out of the bars, but an orientation text beside it is
        // still counted below.
        if (code <= codeMax)
            ++EffectifsAvis[std::size_t(code)];
        if (TypeAvis != 2)
            continue;
        const QString& texte = Vurorer.TextesOrientation[e][p];
        if (texte.isEmpty())
            continue;
        // The first ten destinations keep their text; any other is counted
        // under "Autres", never under the label of one of them.
        std::size_t k = 0;
        // Stops at the same text or at the first free slot. Slots fill without gaps, so a free one
        // means that the text is new; the search ends at 10 when ten other texts are already
        // there.
        while (k < 10 && !ClassesOrientation[k].isEmpty() && ClassesOrientation[k] != texte)
            ++k;
        if (k == 10)
            ClassesOrientation[k] = LibelleAutresDestinations;
        else if (ClassesOrientation[k].isEmpty())
            ClassesOrientation[k] = texte;
        ++EffectifsClasses[k];
    }
}

void DessinerBilanAvis(const QSize& Image, TCanevas& Canevas, TGrilleTableau& Tableau, bool Impression,
                       int TypeAvis)
{
    PreparerCanevasGraphe(Canevas);
    TCadreGraphe cadre;
    int ligneTitre;
    if (Impression) {
        DefinirHautLegende();
        cadre = CalculerCadreGraphe(Options.PortraitGraph, Options.AfficherLegende, GrapheBilanAvis);
        ligneTitre = YFraction(0.1);
    } else {
        cadre = CadreEcran(Image, 0.1, 0.2, 0.9, 0.9);
        ligneTitre = ArrondiPair(0.1L * Image.height());
    }
    const int p = Tableau.GetPeriodeCourante();
    // The per-student opinions of the year are in the council's year column.
    CompterAvis(Tableau.GetNombreLignesEleves(), ColonneVurorer(Tableau, p), TypeAvis);

    PeindreFondBlanc(Canevas, Image);
    PolicePleine(Canevas);
    Canevas.SetTaillePolice(10);
    Canevas.SetGras(true);
    // On the screen the bars' captions, up to three lines a text height
    // under the bars, stay on the image.
    if (!Impression)
        cadre.Bottom = std::max(cadre.Top + 1, std::min(cadre.Bottom, Image.height() - 4 * HauteurN(Canevas) - 4));
    // From here on the bars stand on b and grow towards t. On the screen b stays at least one
    // pixel below t however small the image is; a 400-pixel image with text 16 high puts it at 332
    // or higher up.
    const int l = cadre.Left, r = cadre.Right, t = cadre.Top, b = cadre.Bottom;
    const bool orientation = TypeAvis == 2;
    const int nombreBarres = orientation ? 4 : 5;
    // Starts at 1, not 0, so that the division below holds when no opinion has been given.
    EffectifMaxAvis = 1;
    for (int m = 0; m < nombreBarres; ++m)
        EffectifMaxAvis = std::max(EffectifMaxAvis, EffectifsAvis[std::size_t(m)]);
    // Whole pixels for each student, so that bar heights are simple multiples: 300 pixels for 6
    // students give 50 each.
    const int u = ArrondiPair((b - t) / static_cast<long double>(EffectifMaxAvis));

    const QString titre = Tableau.NomTableau + QStringLiteral(" - ") + Tableau.GetNomPeriode(p);
    const int milieu = ArrondiPair((l + r) / 2.0L);
    EcrireCentre(Canevas, milieu, ligneTitre, titre);
    if (Impression) {
        static const QString entetes[3] = {QStringLiteral("Bilan des avis de synthèse"),
                                           QStringLiteral("Bilan des avis d'examen"),
                                           QStringLiteral("Bilan des avis d'orientation")};
        EcrireCentre(Canevas, milieu, ligneTitre - 2 * HauteurN(Canevas) - 10,
                     entetes[std::clamp(TypeAvis, 0, 2)]);
        // The captions and figures on paper use smaller, plain type; on the screen they keep the
        // bold size 10. Line heights taken from here on follow this choice.
        Canevas.SetTaillePolice(8);
        Canevas.SetGras(false);
    }

    // Orientation divides the width by six: four slots for the bars and two for the destinations
    // box. A width of 600 gives slots of 100 and a box from 400 to 600.
    const int largeur = ArrondiPair((r - l) / (orientation ? 6.0L : 5.0L));
    const int hN = HauteurN(Canevas);
    for (int m = 0; m < nombreBarres; ++m) {
        const int x = l + largeur * m;
        const int effectif = EffectifsAvis[std::size_t(m)];
        Canevas.CouleurPinceau = Couleur(0xFFFFFF);
        Canevas.StyleFond = StyleBrosse::Plein;
        Canevas.CouleurBrosse = Couleur(CouleurBarresConseil);
        // The bar fills the left half of its slot; the other half is the gap to the next. Its
        // middle is therefore a quarter slot from x, where the figure is centred.
        Canevas.Rectangle(x, b - effectif * u, ArrondiPair(x + largeur / 2.0L), b);
        Canevas.StyleFond = StyleBrosse::Vide;
        Canevas.CouleurPinceau = Couleur(0x000000);

        QString libelle;
        Tableau.ConvertirAvis(QString(), TypeAvis, m, true, libelle);
        QString l1, l2, l3;
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
        // A word wider than its bar's room ("Redoublement") is written in
        // smaller type rather than cut.
        const int taille = Canevas.TaillePolice();
        // Room for one word: the caption's width less a tenth. A slot of 106 leaves 100 for the
        // caption and 90 for a word.
        const int place = ArrondiPair(largeur - 6.0L) - ArrondiPair(largeur - 6.0L) / 10;
        // The size drops one step at a time until the word fits or 7 is reached. It is not raised
        // again between words, so the longest word sets the size of the whole caption.
        for (const QString& mot : libelle.split(QLatin1Char(' ')))
            while (Canevas.LargeurTexte(mot) > place && Canevas.TaillePolice() > 7)
                Canevas.SetTaillePolice(Canevas.TaillePolice() - 1);
        // The caption has three text heights below the bar; if it does not split into lines, it is
        // centred under the bar in one piece.
        if (AjusterTexteCellule(false, Canevas, libelle, x - 4, b + hN, ArrondiPair(largeur - 6.0L), 3 * hN,
                                QLatin1Char('g'), l1, l2, l3, x1, y1, x2, y2, x3, y3)
            == 1) {
            Canevas.EcrireTexte(x1, y1, l1);
            Canevas.EcrireTexte(x2, y2, l2);
            Canevas.EcrireTexte(x3, y3, l3);
        } else {
            EcrireCentre(Canevas, ArrondiPair(x + largeur / 4.0L), b + hN, libelle);
        }
        // Without this the next captions would inherit the reduced size.
        Canevas.SetTaillePolice(taille);
        // The figure is placed 20 above the bar, and on paper one more text height up. An empty
        // bar still gets its 0.
        const int haut = b - effectif * u - 20 - (Impression ? hN : 0);
        EcrireCentre(Canevas, ArrondiPair(x + largeur / 4.0L), haut, QString::number(effectif));
    }

    if (orientation) {
        const int gauche = l + 4 * largeur;
        Canevas.StyleFond = StyleBrosse::Plein;
        Canevas.CouleurBrosse = Couleur(CouleurBoiteDestinations);
        // The box begins 40 below t to leave room for its heading; the lines inside start 10 lower
        // still.
        Canevas.Rectangle(gauche, t + 40, r, b);
        Canevas.StyleFond = StyleBrosse::Vide;
        // One destination a line, 25 pixels apart or a line's height where
        // the type is taller (on paper), each within the box.
        const int pas = std::max(25, hN + 2);
        // Empty slots are skipped. A line such as "3 en ..." is fitted to the box width less 20,
        // so a long destination does not run over the edge.
        for (std::size_t i = 0; i < ClassesOrientation.size(); ++i)
            if (!ClassesOrientation[i].isEmpty())
                Canevas.EcrireTexte(gauche + 10, t + pas * int(i) + 50,
                                    TexteAjuste(Canevas,
                                                QString::number(EffectifsClasses[i]) + QStringLiteral(" en ")
                                                    + ClassesOrientation[i],
                                                r - gauche - 20));
        EcrireCentre(Canevas, gauche + (r - gauche) / 2, Impression ? t - hN : t,
                     QStringLiteral("Répartition des classes"));
    }

    if (Impression)
        PiedGrapheConseil(Canevas);
}

void DessinerBilanAbsences(const QSize& Image, TCanevas& Canevas, TGrilleTableau& Tableau, bool Impression)
{
    PreparerCanevasGraphe(Canevas);
    const TCadreGraphe cadre = CadreGraphe(Image, Impression, GrapheBilanAbsences, 0.1, 0.2, 0.9, 0.9);
    const int l = cadre.Left, r = cadre.Right, t = cadre.Top, b = cadre.Bottom;
    const int p = Tableau.GetPeriodeCourante();
    // Every row laid out takes a column, deleted students' rows included; a
    // synthesis without a student row lays none out.
    const int lignes = std::max(0, Tableau.GetNombreLignesEleves());
    // The width is shared among all rows; the test avoids dividing by zero when there are none.
    const int wr = lignes > 0 ? ArrondiPair(static_cast<long double>(r - l) / lignes) : 0;
    // The height is split into 22 steps: 20 for the graduations, one for bars beyond the scale and
    // one left free. With b = 600 and t = 40 a step is 20.
    const int rang = ArrondiPair((0.8L * b - t) / 22);
    const int yB = ArrondiPair(0.8L * b);
    const int milieu = ArrondiPair((l + r) / 2.0L);
    const QString entete = Tableau.NomTableau + QStringLiteral(" - ") + Tableau.GetNomPeriode(p);

    // A mode below 1 means that the period has no absence data to draw. The heading and message
    // replace the chart, and the return also skips the remark and footer on paper.
    if (Tableau.GetModeAbsences(p) < 1) {
        Canevas.SetTaillePolice(10);
        Canevas.SetGras(true);
        EcrireCentre(Canevas, milieu, ArrondiPair(0.5L * t) - (Impression ? HauteurN(Canevas) : 0), entete);
        Canevas.SetTaillePolice(8);
        Canevas.SetGras(false);
        EcrireCentre(Canevas, milieu, t, QStringLiteral("Impossible d'afficher le bilan des absences"));
        EcrireCentre(Canevas, milieu, t + 3 * HauteurN(Canevas),
                     QStringLiteral("Aucun fichier d'absences provenant de Pellagor ou de GEP a été importé dans "
                                    "cette synthèse."));
        return;
    }

    // Sets the print font before any size, since the font may bring its own size with it.
    PolicePleine(Canevas);
    PeindreFondBlanc(Canevas, Image);
    Canevas.CouleurPinceau = Couleur(0x000000);
    Canevas.Ligne(l, t, l, yB);
    Canevas.LigneVers(r, yB);
    Canevas.SetTaillePolice(10);
    Canevas.SetGras(true);
    EcrireCentre(Canevas, milieu, Impression ? HauteurN(Canevas) : 0, QStringLiteral("Bilan des absences"));
    EcrireCentre(Canevas, milieu, ArrondiPair(0.5L * t) - (Impression ? HauteurN(Canevas) : 0), entete);
    Canevas.SetTaillePolice(8);
    Canevas.SetGras(false);
    Canevas.EcrireTexte(ArrondiPair(0.5L * l),
                        ArrondiPair(0.5L * t) + (Impression ? 0 : HauteurN(Canevas)), QStringLiteral("Demi-journées"));

    const TColor gris = Couleur(0x808080);
    Canevas.CouleurPinceau = gris;
    Canevas.EpaisseurPinceau = 1;
    const int xGraduation = ArrondiPair(l - r / 150.0L);
    // Twenty lines, one for each half-day, but numbers at 5, 10, 15 and 20 alone to keep the axis
    // readable.
    for (int k = 1; k <= 20; ++k) {
        const int y = ArrondiPair(0.8L * b - k * rang);
        Canevas.Ligne(xGraduation, y, r, y);
        if (k % 5 == 0)
            EcrireADroite(Canevas, xGraduation, y - rang, QString::number(k));
    }

    const int modeAbsences = Tableau.GetModeAbsences(p);
    const QString fichierAbsences = Tableau.GetAbsencesPeriode(p);
    for (int i = 0; i < lignes; ++i) {
        const auto eleve = ChercherParId(ListeEleves, Tableau.GetIdEleve(i));
        // A row whose student is not in ListeEleves stays blank. The position comes from i, so the
        // students after it keep their columns.
        if (!eleve)
            continue;
        const int x = l + wr * i;
        // The absences are searched by name, first name, birth date and CodeGep, since the lookup
        // is not given the table's student number.
        TAbsencesEleve absences = ChercherAbsencesEleve(modeAbsences, fichierAbsences, eleve->Nom, eleve->Prenom,
                                                        eleve->DateNaissance, eleve->CodeGep);
        // An unknown counter becomes 0 before the sum; otherwise its marker value would be added
        // as if it were a number of absences.
        for (int k = 0; k < 4; ++k)
            if (absences.Compteurs[std::size_t(k)] == kAbsenceInconnue)
                absences.Compteurs[std::size_t(k)] = 0;
        // The bar shows the sum of the first two counters; the other two are not drawn.
        const int d = absences.Compteurs[0] + absences.Compteurs[1];
        Canevas.CouleurPinceau = Couleur(0xFFFFFF);
        Canevas.StyleFond = StyleBrosse::Plein;
        Canevas.CouleurBrosse = Couleur(CouleurBarresConseil);
        // From 1 to 20 the bar is to scale, and 0 draws none.
        if (d > 0 && d < 21) {
            Canevas.Rectangle(x, ArrondiPair(0.8L * b - d * rang), x + wr, yB);
        } else if (d > 20 && d < kAbsenceInconnue) {
            // Beyond 20 the bar stops at step 21, one above the last graduation, with the true
            // number at its top and a dotted edge to show that it is cut. A total of 34 gives the
            // same height as 25 but is labelled 34.
            const int haut = ArrondiPair(0.8L * b - 21 * rang);
            Canevas.Rectangle(x, haut, x + wr, yB);
            Canevas.StyleFond = StyleBrosse::Vide;
            EcrireCentre(Canevas, ArrondiPair(x + wr / 2.0L), haut, QString::number(d));
            Canevas.CouleurPinceau = Couleur(0x000000);
            Canevas.StyleTrait = StylePinceau::Points;
            Canevas.Ligne(x, haut, x + wr, haut);
            // Solid again, or the separators and the next student's bar would be dotted.
            Canevas.StyleTrait = StylePinceau::Plein;
        }
        Canevas.StyleFond = StyleBrosse::Vide;

        const QString nom = eleve->Nom;
        const int tw = Canevas.LargeurTexte(nom);
        Canevas.CouleurPinceau = gris;
        const int yTrait = ArrondiPair(0.84L * b);
        Canevas.Ligne(x + wr, yB, x + wr, yTrait);
        // Goes equally far left and down, so the separator slopes at 45 degrees alongside the
        // slanted name. A name 100 wide gives a stroke of 80 each way, long enough to follow most
        // of it.
        Canevas.LigneVers(ArrondiPair(x + wr - 0.8L * tw), ArrondiPair(0.8L * tw + 0.84L * b));
        // The start is shifted left and down by 0.7 of the name's width, roughly what a text at 45
        // degrees covers each way, so that the name ends near the middle of its column.
        EcrireTexteIncline(Canevas, QRect(), ArrondiPair(x + wr / 2.0L - 0.7L * tw),
                           ArrondiPair(0.7L * tw + (Impression ? 0.83L : 0.82L) * b), nom, 450, 0, true);
    }
    Canevas.CouleurPinceau = Couleur(0x000000);

    if (!Impression)
        return;
    Canevas.SetTaillePolice(8);
    Canevas.SetGras(true);
    Canevas.CouleurTexte = Couleur(0x000000);
    Canevas.EcrireTexte(l, ArrondiPair(0.95L * b), QStringLiteral("Remarque générale du responsable de vie scolaire :"));
    Canevas.SetGras(false);
    // The school-life remark has a row of its own in Vurorer; its column follows the period, with
    // exam and year sharing the last one.
    const QString remarque =
        Vurorer.DonneesVurorer[TDonneesVurorer::LigneVieScolaire][std::size_t(ColonneVurorer(Tableau, p))];
    const int hA = Canevas.HauteurTexte(QStringLiteral("A"));
    EcrireRemarqueAjustee(Canevas, remarque, l + 2 * hA, b, r - l, YG(HauteurImprimable) - b);
    PiedGrapheConseil(Canevas);
}

} // namespace qv
