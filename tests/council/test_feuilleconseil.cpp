// The council sheet on a PDF job through the recording canvas: the line
// height by orientation, the bands and their grey on every other student,
// the footer's page count, the orientation text and the cancel.
#include "commun/canevasenregistreur.h"
#include "commun/chevauchements.h"
#include "commun/dossiertest.h"
#include "commun/gardes.h"
#include "council/graphes/graphestest.h"

#include "council/donneesvurorer.h"
#include "council/feuilleconseil.h"
#include "printing/pageimpression.h"
#include "printing/travailpdf.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <array>
#include <climits>
#include <memory>
#include <tuple>

using namespace qv;
using namespace qvtest;

namespace {

class FeuilleConseilTest : public GrapheTest
{
protected:
    void SetUp() override
    {
        GrapheTest::SetUp();
        Options.NiveauGris = 2;
        ImpressionAnnulee = false;
        donnees.ViderDonneesVurorer();
    }
    void Classe(int Eleves)
    {
        Preparer(TypeTableau::SyntheseClasse, 2, Eleves);
        noms.clear();
        donnees.ViderDonneesVurorer();
        donnees.NombrePeriodesVurorer = 2;
        donnees.NombreElevesVurorer = Eleves;
        for (int e = 0; e < Eleves; ++e) {
            noms << QStringLiteral("Prénom%1 NOM%1").arg(e);
            const auto s = std::size_t(e);
            donnees.ClesElevesVurorer[s] = QString::number(e + 1);
            donnees.ObservationsVurorer[s][1] = QStringLiteral("Obs. %1").arg(e);
            donnees.ComportementsVurorer[s][1] = QStringLiteral("Comportement %1").arg(e);
            donnees.AvisSynthese[s][1] = 1;
            donnees.AvisExamen[s][1] = 2;
            donnees.AvisOrientation[s][1] = 1;
        }
    }
    // Prints column 1 to a PDF; the canvas records every page.
    bool Imprimer(bool Portrait, const std::function<void(bool)>& AvantPage = {})
    {
        pdf = dossier.fichier(Portrait ? "portrait.pdf" : "paysage.pdf");
        TTravailPdf travail(pdf);
        travail.SetOrientation(Portrait);
        geometrie = travail.Geometrie();
        enregistreur.reset();
        const auto canevas = [&]() -> TCanevas& {
            if (!enregistreur)
                enregistreur = std::make_unique<CanevasEnregistreur>(travail.Canevas()->Peintre());
            return *enregistreur;
        };
        const EnteteFeuilleConseil entete{QStringLiteral("16/12/2026"), QStringLiteral("M. MARTIN"),
                                          QStringLiteral("Mme ROUX"), QStringLiteral("P1"), QString(),
                                          QStringLiteral("E1"), QStringLiteral("E2")};
        return ImprimerFeuilleConseil(travail, t, donnees, 1, entete, noms, AvantPage, canevas);
    }
    QStringList Textes(const QString& Debut) const
    {
        QStringList l;
        for (const Trace& r : enregistreur->DuGenre(Primitive::Texte))
            if (r.Texte.startsWith(Debut))
                l << r.Texte;
        return l;
    }

    DossierTest dossier;
    HorlogeFixe horloge_{QDateTime(QDate(2026, 12, 16), QTime(10, 0))};
    Garder<bool> annulee_{ImpressionAnnulee};
    TDonneesVurorer donnees;
    QStringList noms;
    QString pdf;
    TGeometrieImprimante geometrie;
    std::unique_ptr<CanevasEnregistreur> enregistreur;
};

TEST_F(FeuilleConseilTest, LaHauteurDeLigneSuitLOrientation)
{
    struct Cas {
        int PW, PH;
        bool Portrait;
        int LH, R;
    };
    // T = (PH div 30) div 3; LH = (PH - 2T) div 68 or 50;
    // R = (PH - LH - 8 LH - T) div 4 LH.
    for (const Cas& k : {Cas{2976, 4209, true, 60, 15}, Cas{4209, 2976, false, 58, 10}}) {
        const MesuresFeuilleConseil m = CalculerMesuresFeuilleConseil(k.PW, k.PH, k.Portrait);
        EXPECT_EQ(m.T, (k.PH / 30) / 3);
        EXPECT_EQ(m.LH, k.LH) << k.Portrait;
        EXPECT_EQ(m.R, k.R) << k.Portrait;
        EXPECT_EQ(m.X[1] - m.X[0], 3 * ((k.PW - 2 * m.L) / 9));
        EXPECT_EQ(m.X[5], k.PW - m.L);
    }
}

// The opinion columns take from the two text columns only what their
// labels need, and never more than a third of them; the sheet keeps its
// edges.
TEST_F(FeuilleConseilTest, LesColonnesDAvisSElargissentPourLeursLibelles)
{
    Preparer(TypeTableau::SyntheseClasse, 2, 1);
    CanevasEnregistreur c(QSize(794, 1123)); // A4 at 96 dpi
    c.SetTaillePolice(8);
    const MesuresFeuilleConseil avant = CalculerMesuresFeuilleConseil(794, 1123, true);
    for (int k = 37; k <= 41; ++k)
        t.TextesBulletin[k] = QStringLiteral("Bien");
    for (int k = 4; k <= 10; ++k)
        t.TextesBulletin[k] = QStringLiteral("Oui");
    MesuresFeuilleConseil m = avant;
    ElargirColonnesAvis(c, t, m);
    EXPECT_EQ(std::vector<int>(m.W, m.W + 5), std::vector<int>(avant.W, avant.W + 5)); // "Aucun avis pour le moment" wraps

    t.TextesBulletin[39] = QStringLiteral("Encouragements");
    m = avant;
    ElargirColonnesAvis(c, t, m);
    EXPECT_GE(m.W[2] - 15 - (m.W[2] - 15) / 10, c.LargeurTexte(QStringLiteral("Encouragements")));
    EXPECT_GT(m.W[2], avant.W[2]);
    EXPECT_EQ(m.W[0] + m.W[1] + m.W[2], avant.W[0] + avant.W[1] + avant.W[2]);
    EXPECT_EQ((std::array{m.X[3], m.X[4], m.X[5]}), (std::array{m.X[2] + m.W[2], m.X[3] + m.W[3], avant.X[5]}));

    t.TextesBulletin[39] = QStringLiteral("Encouragementsencouragementsencouragementsencouragementsencouragements");
    m = avant;
    ElargirColonnesAvis(c, t, m);
    EXPECT_EQ(m.W[0] + m.W[1], avant.W[0] + avant.W[1] - (avant.W[0] + avant.W[1]) / 3);
}

TEST_F(FeuilleConseilTest, BandesGrisesUnElevesurDeuxEtPiedDePage)
{
    TTravailPdf page(dossier.fichier("page.pdf"));
    const TGeometrieImprimante g = page.Geometrie();
    const MesuresFeuilleConseil m = CalculerMesuresFeuilleConseil(g.LargeurPixels, g.HauteurPixels, true);
    for (const int eleves : {m.R, m.R + 3}) {
        SCOPED_TRACE(eleves);
        Classe(eleves);
        ASSERT_TRUE(Imprimer(true));
        EXPECT_TRUE(QFileInfo(pdf).size() > 0);
        const int pages = eleves == m.R ? 1 : 2;
        QStringList attendus;
        for (int p = 1; p <= pages; ++p)
            attendus << QStringLiteral("Page %1 / %2").arg(p).arg(pages);
        EXPECT_EQ(Textes(QStringLiteral("Page ")), attendus);

        // One grey band per odd-numbered student, four lines high less 5,
        // from the margin to the right margin, the first under the heading.
        std::vector<Trace> gris;
        for (const Trace& r : enregistreur->DuGenre(Primitive::Rectangle))
            if (r.Brosse == GetCouleurGrise(2))
                gris.push_back(r);
        ASSERT_EQ(int(gris.size()), (eleves + 1) / 2);
        const int premier = m.T + 8 * m.LH;
        EXPECT_EQ(gris[0].Y1, premier);
        EXPECT_EQ(gris[0].Y2 - gris[0].Y1, 4 * m.LH - 5);
        EXPECT_EQ(gris[0].X1, m.L);
        EXPECT_EQ(gris[0].X2, g.LargeurPixels - m.L);
        EXPECT_EQ(gris[1].Y1, premier + 8 * m.LH);
        // Every name of the class, and the texts of council column 1.
        EXPECT_EQ(Textes(QStringLiteral("Prénom")).size(), eleves);
        EXPECT_EQ(Textes(QStringLiteral("Obs. ")).size(), eleves);
        // The column lines of each page.
        int verticales = 0;
        for (const Trace& r : enregistreur->DuGenre(Primitive::Ligne))
            verticales += r.X1 == r.X2 && r.Y1 == 8 * m.LH + m.T;
        EXPECT_EQ(verticales, 4 * pages);
    }
}

TEST_F(FeuilleConseilTest, LOrientationAvecTexteLibreEtLEleveSansDonnees)
{
    Classe(3);
    t.TextesBulletin[6] = QStringLiteral("Réorientation");
    donnees.AvisOrientation[0][1] = 3;
    donnees.TextesOrientation[0][1] = QStringLiteral("2nde pro");
    donnees.AvisOrientation[1][1] = 3;
    // Student 3 has no council data: an empty band.
    donnees.NombreElevesVurorer = 2;
    QString libelle;
    t.ConvertirAvis(QString(), 2, 3, true, libelle);
    ASSERT_FALSE(libelle.isEmpty());
    ASSERT_TRUE(Imprimer(false));
    EXPECT_EQ(Textes(libelle), (QStringList{libelle + QStringLiteral(" 2nde pro"), libelle}));
    EXPECT_EQ(Textes(QStringLiteral("Obs. ")), (QStringList{"Obs. 0", "Obs. 1"}));
    EXPECT_EQ(Textes(QStringLiteral("Prénom")).size(), 3);
    EXPECT_EQ(Textes(QStringLiteral("Page ")), QStringList{"Page 1 / 1"});
}

// A text its cell shrinks leaves the next cells of its row at the sheet's
// 8 points: a long behaviour text, shrunk to fit, shrank the three opinions
// after it.
TEST_F(FeuilleConseilTest, UnTexteReduitLaisseLaSuiteDeSaRangeeASaTaille)
{
    Classe(2);
    t.TextesBulletin[38] = QStringLiteral("Compliments");
    t.TextesBulletin[8] = QStringLiteral("Favorable");
    t.TextesBulletin[4] = QStringLiteral("Passage");
    donnees.ComportementsVurorer[0][1] = QStringLiteral(
        "Bavardages fréquents en classe, attitude à améliorer nettement, travail personnel insuffisant et irrégulier.");
    ASSERT_TRUE(Imprimer(false));
    const auto textes = enregistreur->DuGenre(Primitive::Texte);
    // The behaviour text did shrink.
    EXPECT_TRUE(std::any_of(textes.begin(), textes.end(), [](const Trace& r) {
        return r.Texte.startsWith(QStringLiteral("Bavardages")) && r.Taille < 8;
    }));
    for (const char* avis : {"Compliments", "Favorable", "Passage"}) {
        std::vector<int> tailles;
        for (const Trace& r : textes)
            if (r.Texte == QString::fromUtf8(avis))
                tailles.push_back(r.Taille);
        EXPECT_EQ(tailles, (std::vector<int>{8, 8})) << avis;
    }
}

TEST_F(FeuilleConseilTest, UneAnnulationAbandonneLeTravailALaPageSuivante)
{
    TTravailPdf page(dossier.fichier("page.pdf"));
    const TGeometrieImprimante g = page.Geometrie();
    Classe(CalculerMesuresFeuilleConseil(g.LargeurPixels, g.HauteurPixels, true).R + 1);
    std::vector<bool> appels;
    EXPECT_FALSE(Imprimer(true, [&](bool Premiere) {
        appels.push_back(Premiere);
        if (!Premiere)
            ImpressionAnnulee = true;
    }));
    EXPECT_EQ(appels, (std::vector<bool>{true, false}));
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

// The heading's texts at the longest the council window holds (two
// delegates of 80 characters, two main teachers of 25-letter names, a
// school-life person's surname and first names), in both orientations: each
// whole in its half of the sheet, smaller or on two lines, and nothing over
// another; the short ones as the sheet always drew them, one line each at
// 8 points, the delegates from the page's middle.
TEST_F(FeuilleConseilTest, LesTextesDeLEnteteTiennentDansLeurMoitieDeLaFeuille)
{
    const QString parents[2] = {QStringLiteral("Mme Marie-Christine DE LA ROCHEFOUCAULD-LIANCOURT, représentante FCPE du collège"),
                                QStringLiteral("M. Jean-Baptiste VAN DER MEERSCH-DELACROIX, association des parents PEEP du site")};
    const QString eleves[2] = {QStringLiteral("Louise-Amandine FERNANDEZ-CASTELLANOS DE SAINT-EXUPÉRY, élue du conseil de vie"),
                               QStringLiteral("Maximilien-Alexandre BOURDEAU-LAMBERT DE LA TOUR D'AUVERGNE, suppléant de 4e B")};
    for (const QString& d : {parents[0], parents[1], eleves[0], eleves[1]})
        ASSERT_TRUE(d.size() >= 76 && d.size() <= 80) << d.size();
    struct Cas {
        const char* Nom;
        EnteteFeuilleConseil Entete;
        bool Courts;
    };
    const Cas cas[] = {
        {"courts", {QStringLiteral("16/12/2026"), QStringLiteral("M. MARTIN"), QStringLiteral("Mme ROUX"),
                    QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("E1"), QString()}, true},
        {"délégués", {QStringLiteral("16/12/2026"), QStringLiteral("M. MARTIN"), QStringLiteral("Mme ROUX"),
                      parents[0], parents[1], eleves[0], eleves[1]}, false},
        {"un délégué chacun", {QStringLiteral("16/12/2026"), QStringLiteral("M. MARTIN"), QStringLiteral("Mme ROUX"),
                               parents[0], QString(), eleves[1], QString()}, false},
        {"tout au plus long", {QStringLiteral("16/12/2026"),
                               QStringLiteral("Mme BOURDEAU-LAMBERT-LAROCHES, Mlle FERNANDEZ-CASTELLANOS-RUI"),
                               QStringLiteral("MONTMORENCY-LAVAL-GRIMALD Marie-Christine-Amandine"), parents[0],
                               parents[1], eleves[0], eleves[1]}, false},
        // The synthesis's own cell, which no box bounds: cut at the end of
        // the last line its half has room for.
        {"vie scolaire démesurée", {QStringLiteral("16/12/2026"), QStringLiteral("M. MARTIN"),
                                    (eleves[0] + QLatin1Char(' ')).repeated(8).trimmed(), QStringLiteral("P1"),
                                    QString(), QStringLiteral("E1"), QString()}, false},
    };
    Classe(3);
    // A title line that reaches down, over delegates that reach up.
    t.NomTableau = QStringLiteral("3e Prépa-métiers Guyane");
    for (const Cas& k : cas)
        for (const bool portrait : {true, false}) {
            SCOPED_TRACE(std::string(k.Nom) + (portrait ? " portrait" : " paysage"));
            const QString fichier = dossier.fichier(portrait ? "entete-portrait.pdf" : "entete-paysage.pdf");
            TravailPdfEnregistre travail(fichier);
            travail.SetOrientation(portrait);
            ASSERT_TRUE(ImprimerFeuilleConseil(travail, t, donnees, 1, k.Entete, noms));
            if (qEnvironmentVariableIsSet("QV_PDF"))
                QFile::copy(fichier, qEnvironmentVariable("QV_PDF") + QStringLiteral("entete-%1-%2.pdf")
                                                                          .arg(QString::fromUtf8(k.Nom).replace(' ', '-'))
                                                                          .arg(portrait ? "portrait" : "paysage"));
            const auto constats = travail.Chevauchements({QRect(), true, 1});
            EXPECT_TRUE(constats.empty()) << TexteConstats(constats);

            const int PW = travail.Feuille().width();
            const MesuresFeuilleConseil m = CalculerMesuresFeuilleConseil(PW, travail.Feuille().height(), portrait);
            // The four texts, each line of them, left column then right.
            QStringList gauche, droite;
            std::vector<Trace> lignes;
            for (const Trace& r : travail.Pages().front()) {
                if (r.Genre != Primitive::Texte || r.Y1 < m.T + 2 * m.LH - m.LH / 2 || r.Y1 >= m.T + 6 * m.LH)
                    continue;
                lignes.push_back(r);
                if (r.X1 == m.X[0]) {
                    EXPECT_LE(r.X1 + r.Encre.right(), PW / 2) << r.Texte.toStdString();
                    gauche << r.Texte;
                } else {
                    EXPECT_EQ(r.X1, PW / 2) << r.Texte.toStdString();
                    EXPECT_LE(r.X1 + r.Encre.right(), m.X[5]) << r.Texte.toStdString();
                    droite << r.Texte;
                }
                EXPECT_GE(r.Taille, 6) << r.Texte.toStdString();
            }
            const auto avec = [](const QString& A, const QString& B) {
                return B.isEmpty() ? A : A + QStringLiteral(" et ") + B;
            };
            const QString pp = QStringLiteral("Professeur principal : ") + k.Entete.ProfesseurPrincipal;
            const QString vs = QStringLiteral("Vie scolaire : ") + k.Entete.Responsable;
            const QString pd = QStringLiteral("Parents délégués : ") + avec(k.Entete.Parent1, k.Entete.Parent2);
            const QString ed = QStringLiteral("Élèves délégués : ") + avec(k.Entete.Eleve1, k.Entete.Eleve2);
            // Whole: the lines read the texts again, nothing cut.
            if (k.Entete.Responsable.size() > 160) {
                // The school-life text takes every line its half has left
                // at the smallest size, and only it ends cut.
                ASSERT_GE(gauche.size(), 3);
                EXPECT_EQ(gauche[0], pp);
                EXPECT_TRUE(gauche.last().endsWith(QChar(0x2026))) << gauche.last().toStdString();
                EXPECT_TRUE(vs.startsWith(gauche.mid(1).join(' ').chopped(1)));
            } else {
                EXPECT_EQ(gauche.join(' '), pp + QLatin1Char(' ') + vs);
            }
            EXPECT_EQ(droite.join(' '), pd + QLatin1Char(' ') + ed);
            if (k.Courts) {
                ASSERT_EQ(lignes.size(), 4u);
                const int y = m.T + 3 * m.LH;
                for (const auto& [r, x, ligne] : {std::tuple{lignes[0], m.X[0], y}, std::tuple{lignes[1], PW / 2, y},
                                                  std::tuple{lignes[2], m.X[0], y + m.LH},
                                                  std::tuple{lignes[3], PW / 2, y + m.LH}}) {
                    EXPECT_EQ((std::array{r.X1, r.Y1, r.Taille}), (std::array{x, ligne, 8})) << r.Texte.toStdString();
                }
            }
        }
}

// The heading's texts of a page, in drawing order: what it draws after the
// date and before the column titles.
std::vector<Trace> LignesEntete(const std::vector<Trace>& Page)
{
    std::vector<Trace> lignes;
    bool apresDate = false;
    for (const Trace& r : Page) {
        if (r.Genre != Primitive::Texte)
            continue;
        if (r.Texte == QStringLiteral("Observation du conseil de classe"))
            break;
        if (apresDate)
            lignes.push_back(r);
        apresDate = apresDate || r.Texte.startsWith(QStringLiteral("Le "));
    }
    return lignes;
}

QString SansBlancs(QString Texte)
{
    return Texte.remove(QRegularExpression(QStringLiteral("\\s")));
}

// The four delegates' boxes filled to their limit of 80 characters, two to
// a line: in mixed case (a second parent of 78 ending on the floor), in
// capitals of the widest letters, and in capitals without a blank, beside
// two main teachers of the longest stored names. In both orientations,
// every character of every text is drawn, on the recording canvas and in
// the PDF read back, none ends in "…", no line goes under 6 points, each
// keeps to its half, and the heading stays above the column titles, which
// stay above the first band and its rules.
TEST_F(FeuilleConseilTest, LesQuatreCasesDeDeleguesPleinesSImprimentEntieres)
{
    const QString capitales[4] = {
        QStringLiteral("MME WILMA MWAMBA-WOJCIECHOWSKA, MEMBRE DU CONSEIL WALLON, MAMAN DE MAXIME MWEWAM"),
        QStringLiteral("M. WALDEMAR MAXWELL-WOZNIAK, WMM, MEMBRE DE L'AMMW, PAPA DE WILLIAM ET DE MAWMWM"),
        QStringLiteral("WILLIAM-MAXIMILIEN MWEMBWE-WAWRZYNIAK, MEMBRE DU CVL, DÉLÉGUÉ DE LA MMW WWW MWWM"),
        QStringLiteral("MAXWELL WOJCIECHOWSKI-MWAMBA, ÉLU DU CONSEIL DE LA VIE WALLONNE, MEMBRE WWM MMWM")};
    const QString mixte[4] = {
        QStringLiteral("Mme Wilhelmina WOJCIECHOWSKA-MOMMAERTS, membre du bureau FCPE, bât. MW, 3e étage"),
        QStringLiteral("M. Maximilien MWAMBA-WAWRZYNIAK, 2 avenue du Maréchal Mouton, bât. M, 3e étage"),
        QStringLiteral("Wilhelmine MONTMORENCY-WAWRZYNIAK, élue au conseil de la vie collégienne en 4e M"),
        QStringLiteral("Maximilien WOJCIECHOWSKI-MWEMBWE, suppléant, membre du conseil de vie au collège")};
    const QString bloc = QStringLiteral("WM").repeated(40);
    // Two teachers' surnames at their 25 letters, with the longest title.
    const QString professeurs = QStringLiteral("M. et Mme ") + QStringLiteral("WM").repeated(12) + QStringLiteral("W, M. et Mme ")
                                + QStringLiteral("MW").repeated(12) + QLatin1Char('M');
    for (const QString& d : capitales)
        ASSERT_EQ(d.size(), 80);
    ASSERT_EQ((std::array{mixte[0].size(), mixte[1].size()}), (std::array<qsizetype, 2>{80, 78}));
    struct Cas {
        const char* Nom;
        EnteteFeuilleConseil Entete;
    };
    const QString date = QStringLiteral("16/12/2026");
    const Cas cas[] = {
        {"casse mixte", {date, QStringLiteral("M. MARTIN"), QStringLiteral("Mme ROUX"), mixte[0], mixte[1], mixte[2],
                         mixte[3]}},
        {"capitales", {date, professeurs, QStringLiteral("Mme ROUX"), capitales[0], capitales[1], capitales[2],
                       capitales[3]}},
        {"capitales sans blanc", {date, professeurs, QStringLiteral("Mme ROUX"), bloc, bloc, bloc, bloc}},
    };
    Classe(3);
    t.NomTableau = QStringLiteral("3e Prépa-métiers Guyane");
    Garder<QFont> police(Options.PoliceImpression);
    // The default font where Tahoma is missing, and a wide one, as Tahoma
    // itself is.
    for (const char* famille : {"Arial", "DejaVu Sans"})
    for (const Cas& k : cas)
        for (const bool portrait : {true, false}) {
            Options.PoliceImpression.setFamily(QString::fromLatin1(famille));
            SCOPED_TRACE(std::string(k.Nom) + (portrait ? " portrait " : " paysage ") + famille);
            const QString fichier = dossier.fichier(portrait ? "pleines-portrait.pdf" : "pleines-paysage.pdf");
            TravailPdfEnregistre travail(fichier);
            travail.SetOrientation(portrait);
            const TGeometrieImprimante g = travail.Geometrie();
            ASSERT_TRUE(ImprimerFeuilleConseil(travail, t, donnees, 1, k.Entete, noms));
            if (qEnvironmentVariableIsSet("QV_PDF"))
                QFile::copy(fichier, qEnvironmentVariable("QV_PDF")
                                         + QStringLiteral("pleines-%1-%2-%3.pdf")
                                               .arg(QString::fromUtf8(k.Nom).replace(' ', '-'))
                                               .arg(portrait ? "portrait" : "paysage")
                                               .arg(QString::fromLatin1(famille).replace(' ', '-')));
            const auto constats = travail.Chevauchements({QRect(), true, 1});
            EXPECT_TRUE(constats.empty()) << TexteConstats(constats);

            const int PW = travail.Feuille().width();
            const MesuresFeuilleConseil m = CalculerMesuresFeuilleConseil(PW, travail.Feuille().height(), portrait);
            const std::vector<Trace>& page = travail.Pages().front();
            const auto encre = [](const Trace& r) { return r.Encre.translated(r.X1, r.Y1); };
            QString gauche, droite;
            int basEntete = 0;
            for (const Trace& r : LignesEntete(page)) {
                EXPECT_FALSE(r.Texte.contains(QChar(0x2026))) << r.Texte.toStdString();
                EXPECT_GE(r.Taille, 6) << r.Texte.toStdString();
                basEntete = std::max(basEntete, encre(r).bottom());
                if (r.X1 == m.X[0]) {
                    EXPECT_LE(encre(r).right(), PW / 2) << r.Texte.toStdString();
                    gauche += r.Texte;
                } else {
                    EXPECT_EQ(r.X1, PW / 2) << r.Texte.toStdString();
                    EXPECT_LE(encre(r).right(), m.X[5]) << r.Texte.toStdString();
                    droite += r.Texte;
                }
            }
            const auto avec = [](const QString& A, const QString& B) { return A + QStringLiteral(" et ") + B; };
            const QString pp = QStringLiteral("Professeur principal : ") + k.Entete.ProfesseurPrincipal;
            const QString vs = QStringLiteral("Vie scolaire : ") + k.Entete.Responsable;
            const QString pd = QStringLiteral("Parents délégués : ") + avec(k.Entete.Parent1, k.Entete.Parent2);
            const QString ed = QStringLiteral("Élèves délégués : ") + avec(k.Entete.Eleve1, k.Entete.Eleve2);
            // Every character, in order: the lines break only at a blank,
            // or inside a word no line holds.
            EXPECT_EQ(SansBlancs(gauche), SansBlancs(pp + vs));
            EXPECT_EQ(SansBlancs(droite), SansBlancs(pd + ed));

            // The blocks below, each under the one above.
            const Trace* titre = nullptr;
            const Trace* sousTitre = nullptr;
            for (const Trace& r : page) {
                if (r.Texte == QStringLiteral("Observation du conseil de classe"))
                    titre = &r;
                if (r.Texte == QStringLiteral("d'orientation"))
                    sousTitre = &r;
            }
            ASSERT_TRUE(titre && sousTitre);
            EXPECT_LT(basEntete, encre(*titre).top());
            const auto gris = std::find_if(page.begin(), page.end(), [](const Trace& r) {
                return r.Genre == Primitive::Rectangle && r.Brosse == GetCouleurGrise(2);
            });
            ASSERT_NE(gris, page.end());
            EXPECT_LT(encre(*sousTitre).bottom(), gris->Y1);
            for (const Trace& r : page) {
                if (r.Genre == Primitive::Ligne && r.X1 == r.X2) {
                    EXPECT_GE(std::min(r.Y1, r.Y2), gris->Y1);
                }
            }

            // Read back from the PDF: each half holds its texts whole, and
            // no "…" anywhere above the column titles.
            const int haut = encre(*titre).top();
            const QString lusGauche = SansBlancs(TexteLuDans(fichier, g, QRect(0, 0, PW / 2, haut)));
            const QString lusDroite = SansBlancs(TexteLuDans(fichier, g, QRect(PW / 2, 0, PW - PW / 2, haut)));
            ASSERT_FALSE(lusDroite.isEmpty()) << "pdftotext";
            EXPECT_TRUE(lusGauche.contains(SansBlancs(pp))) << lusGauche.toStdString();
            for (const QString& d : {pd, ed})
                EXPECT_TRUE(lusDroite.contains(SansBlancs(d))) << lusDroite.toStdString();
            EXPECT_FALSE((lusGauche + lusDroite).contains(QChar(0x2026)));
        }
}

// A delegates' text a little too wide for its half at 8 points takes the
// point less on its one line; longer, it goes on more lines, at 8 points
// while they fit, then at 7 before any smaller size or a taller heading.
// Each is looked for among texts growing word by word up to the box's 80
// characters: some length must print so.
TEST_F(FeuilleConseilTest, UnTexteDeLEntetePrendUnPointDeMoinsPuisPlusDeLignesASeptPoints)
{
    Classe(3);
    const QString date = QStringLiteral("16/12/2026");
    // Where the column titles start under the sheet's own heading.
    const auto imprimer = [&](const EnteteFeuilleConseil& Entete, std::vector<Trace>& Lignes, int& Titres) {
        TravailPdfEnregistre travail(dossier.fichier("entete.pdf"));
        travail.SetOrientation(true);
        if (!ImprimerFeuilleConseil(travail, t, donnees, 1, Entete, noms))
            return false;
        const std::vector<Trace>& page = travail.Pages().front();
        Lignes = LignesEntete(page);
        Titres = -1;
        for (const Trace& r : page)
            if (r.Genre == Primitive::Texte && r.Texte == QStringLiteral("Observation du conseil de classe"))
                Titres = r.Y1;
        return true;
    };
    std::vector<Trace> lignes;
    int titresCourts = 0, titres = 0;
    ASSERT_TRUE(imprimer({date, QStringLiteral("M. MARTIN"), QStringLiteral("Mme ROUX"), QStringLiteral("P1"), QString(),
                          QStringLiteral("E1"), QString()},
                         lignes, titresCourts));
    ASSERT_GT(titresCourts, 0);

    bool unPointDeMoins = false, plusDeLignes = false;
    QString parent;
    for (int mots = 1; mots <= 20 && !(unPointDeMoins && plusDeLignes); ++mots) {
        parent += (mots > 1 ? QStringLiteral(" ") : QString()) + QStringLiteral("Ana");
        // The parents' text alone on its line, the students' one short.
        ASSERT_TRUE(imprimer({date, QStringLiteral("M. MARTIN"), QStringLiteral("Mme ROUX"), parent, QString(),
                              QStringLiteral("E1"), QString()},
                             lignes, titres));
        const QString texte = QStringLiteral("Parents délégués : ") + parent;
        for (const Trace& r : lignes)
            if (r.Texte == texte && r.Taille == 7)
                unPointDeMoins = true;
        // The same words for both parents and both students: the right half
        // on more lines at 7 points, the heading as tall as ever.
        ASSERT_TRUE(imprimer({date, QStringLiteral("M. MARTIN"), QStringLiteral("Mme ROUX"), parent, parent, parent,
                              parent},
                             lignes, titres));
        int gauche = INT_MAX, droite = 0;
        bool septPoints = true;
        for (const Trace& r : lignes)
            gauche = std::min(gauche, r.X1);
        for (const Trace& r : lignes)
            if (r.X1 > gauche) {
                ++droite;
                septPoints = septPoints && r.Taille == 7;
            }
        if (droite > 2 && septPoints && titres == titresCourts)
            plusDeLignes = true;
    }
    EXPECT_TRUE(unPointDeMoins);
    EXPECT_TRUE(plusDeLignes);
}

// A delegate's name of many hyphenated parts and no blank, longer than a
// line: where it must be broken, it breaks after a hyphen, so that each
// line ends on a whole part, as the name is written by hand.
TEST_F(FeuilleConseilTest, UnNomComposeTropLongSeCoupeApresUnTrait)
{
    const QString nom = QStringLiteral("WILMA-MWAMBA-WOJCIK-MAXIME-WALLON-MWEWA-MIMAW-WOLMAR-MAXWELL-WENDY-MAWMA-WIMMW");
    const QString texte = QStringLiteral("Parents délégués : ") + nom;
    Classe(3);
    for (const bool portrait : {true, false}) {
        SCOPED_TRACE(portrait ? "portrait" : "paysage");
        TravailPdfEnregistre travail(dossier.fichier("compose.pdf"));
        travail.SetOrientation(portrait);
        ASSERT_TRUE(ImprimerFeuilleConseil(travail, t, donnees, 1,
                                           {QStringLiteral("16/12/2026"), QStringLiteral("M. MARTIN"),
                                            QStringLiteral("Mme ROUX"), nom, QString(), QStringLiteral("E1"), QString()},
                                           noms));
        // The parents' lines, in the right half, down to the one that ends
        // the name.
        QStringList lignes;
        QString lu;
        for (const Trace& r : LignesEntete(travail.Pages().front())) {
            if (r.X1 != travail.Feuille().width() / 2 || SansBlancs(lu) == SansBlancs(texte))
                continue;
            lignes << r.Texte;
            lu += r.Texte;
        }
        ASSERT_EQ(SansBlancs(lu), SansBlancs(texte));
        ASSERT_GT(lignes.size(), 1);
        for (qsizetype i = 0; i + 1 < lignes.size(); ++i)
            EXPECT_TRUE(lignes[i].endsWith(QLatin1Char('-'))) << lignes.join(QStringLiteral(" | ")).toStdString();
    }
}

// A heading grown by the delegates' lines leaves fewer students on each
// page: every band of a full class still ends above its page's foot, the
// column rules start under the taller heading, and the pages are counted
// as they are printed.
TEST_F(FeuilleConseilTest, UnEnteteAgranditLaisseSesBandesAuDessusDuPied)
{
    const QString bloc = QStringLiteral("WM").repeated(40);
    const EnteteFeuilleConseil entete{QStringLiteral("16/12/2026"), QStringLiteral("M. MARTIN"), QStringLiteral("Mme ROUX"),
                                      bloc, bloc, bloc, bloc};
    Classe(31);
    for (const bool portrait : {true, false}) {
        SCOPED_TRACE(portrait ? "portrait" : "paysage");
        TravailPdfEnregistre travail(dossier.fichier(portrait ? "grand-portrait.pdf" : "grand-paysage.pdf"));
        travail.SetOrientation(portrait);
        ASSERT_TRUE(ImprimerFeuilleConseil(travail, t, donnees, 1, entete, noms));
        const MesuresFeuilleConseil m
            = CalculerMesuresFeuilleConseil(travail.Feuille().width(), travail.Feuille().height(), portrait);
        const auto& pages = travail.Pages();
        QStringList numeros, attendus;
        int eleves = 0;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            attendus << QStringLiteral("Page %1 / %2").arg(p + 1).arg(pages.size());
            int pied = travail.Feuille().height(), premiere = pied, derniere = 0, regle = pied;
            for (const Trace& r : pages[p]) {
                if (r.Genre == Primitive::Texte && r.Texte.startsWith(QStringLiteral("Page ")))
                    numeros << r.Texte;
                if (r.Genre == Primitive::Texte && r.Texte.startsWith(QStringLiteral("Prénom"))) {
                    ++eleves;
                    premiere = std::min(premiere, r.Y1);
                    derniere = std::max(derniere, r.Y1 + 4 * m.LH - 5);
                }
                if (r.Genre == Primitive::Ligne && r.X1 == r.X2) {
                    regle = std::min(regle, std::min(r.Y1, r.Y2));
                    pied = std::min(pied, std::max(r.Y1, r.Y2));
                }
            }
            // Taller than the sheet's own heading.
            EXPECT_GT(premiere, m.T + 8 * m.LH) << p;
            EXPECT_EQ(regle, premiere) << p;
            EXPECT_LE(derniere, pied) << p;
        }
        EXPECT_EQ(eleves, 31);
        EXPECT_EQ(numeros, attendus);
        const auto constats = travail.Chevauchements({QRect(), true, 1});
        EXPECT_TRUE(constats.empty()) << TexteConstats(constats);
    }
}

} // namespace

namespace {

// What the sheet draws for a class of 30 with long texts, in both
// orientations: no text over another, cut by its cell, off the sheet or
// crossed by a rule.
TEST_F(FeuilleConseilTest, RienNeSeChevaucheNiNeSeCoupeDansLesDeuxOrientations)
{
    Classe(30);
    for (int e = 0; e < 30; ++e) {
        const auto s = std::size_t(e);
        noms[e] = QStringLiteral("Marie-Charlotte%1 DE LA FONTAINE-BERTRAND").arg(e);
        donnees.ObservationsVurorer[s][1] =
            QStringLiteral("Ensemble satisfaisant, mais le travail personnel doit être plus régulier dans toutes les matières.");
        donnees.ComportementsVurorer[s][1] = QStringLiteral("Bavardages fréquents en classe, attitude à améliorer.");
    }
    for (const bool portrait : {true, false}) {
        TravailPdfEnregistre travail(dossier.fichier(portrait ? "portrait.pdf" : "paysage.pdf"));
        travail.SetOrientation(portrait);
        const EnteteFeuilleConseil entete{QStringLiteral("16/12/2026"), QStringLiteral("M. MARTIN"),
                                          QStringLiteral("Mme ROUX"), QStringLiteral("P1"), QString(),
                                          QStringLiteral("E1"), QStringLiteral("E2")};
        ASSERT_TRUE(ImprimerFeuilleConseil(travail, t, donnees, 1, entete, noms));
        ASSERT_GE(travail.Pages().size(), 2u);
        if (qEnvironmentVariableIsSet("QV_PDF"))
            QFile::copy(dossier.fichier(portrait ? "portrait.pdf" : "paysage.pdf"),
                        qEnvironmentVariable("QV_PDF") + (portrait ? "feuille-portrait.pdf" : "feuille-paysage.pdf"));
        const auto constats = travail.Chevauchements({QRect(), true, 1});
        EXPECT_TRUE(constats.empty()) << (portrait ? "portrait\n" : "paysage\n")
                                      << QStringList(constats.begin(), constats.end()).mid(0, 20).join('\n').toStdString();
    }
}

} // namespace
