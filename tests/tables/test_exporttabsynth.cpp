// The export of a table for other programs: the text file byte for byte
// in both layouts, with either separator and one or all periods, the exam
// mention columns, and the spreadsheet read back from its zip and XML.
#include "commun/basetest.h"
#include "commun/disquedefaillant.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "platform/fichiertexte.h"
#include "tables/exporttabsynth.h"
#include "tables/grilletableau.h"
#include "tables/dimensionstableau.h"

#include <QDomDocument>
#include <QFile>
#include <gtest/gtest.h>
#include <zip.h>

#include <cerrno>
#include <map>

using namespace qv;

namespace {

using qvtest::M;
using qvtest::L;

// A teacher table of one term and one exam, two students, marks on the
// half point.
void Preparer(TGrilleTableau& t)
{
    t.Reinitialiser();
    t.NomTableau = QStringLiteral("6A");
    t.SetTypeTableau(TypeTableau::Professeur);
    // Period 0 is the term and period 1 the exam, marked as such by SetTypePeriode. Index 2, one
    // past the two periods, is the year: the loop below fills it and a test exports it as the last
    // period.
    t.SetNombrePeriodes(2);
    t.SetNombrePeriodesExamen(1);
    t.SetTypePeriode(1, 1);
    t.SetNomPeriode(QStringLiteral("Trimestre 1"), 0);
    t.SetNomPeriode(QStringLiteral("Brevet blanc"), 1);
    // One decimal and a step of 0.5 make the exported marks differ from the stored ones: 12.25
    // comes out as 12.5, while 9.75 and 10.125 both come out as 10.0. An export that merely copied
    // the cells would fail.
    t.SetNombreDecimales(1);
    t.SetPasArrondi(0.5);
    t.OptionArrondi = 1;
    t.SetNombreLignesEleves(2);
    t.SetIdEleve(0, 12);
    t.SetIdEleve(1, 13);
    // p is the period, c the mark column inside its block and row the grid row. Rows 0 to 2 become
    // the three header lines of the on-screen layout; the pupils start at row L.
    const auto cellule = [&](int p, int c, int row, const char* texte) {
        t.SetCellule(TGrilleTableau::ColonneGrille(p, c), row, QString::fromUtf8(texte));
    };
    cellule(0, 0, 0, "Devoir 1");
    cellule(0, 0, 1, "05/11/2024");
    cellule(0, 0, 2, "1");
    cellule(0, 1, 0, "Devoir 2");
    cellule(0, 1, 1, "12/11/2024");
    cellule(0, 1, 2, "2");
    cellule(0, 0, L, "12.25");
    cellule(0, 1, L, "AB");
    cellule(0, 0, L + 1, "8");
    cellule(0, 1, L + 1, "15.5");
    cellule(1, 0, 0, "Ecrit");
    cellule(1, 0, 2, "1");
    cellule(1, 0, L, "14");
    cellule(1, 0, L + 1, "9.75");
    for (int p = 0; p <= 2; ++p) {
        // Pupils' averages sit at offset M + 4 and the overall statistics at M + 3, yet both are
        // exported in the single Moyennes column. A change of one offset must not drag the other
        // along.
        const int debut = TGrilleTableau::DebutBloc(p);
        t.SetCellule(debut + M + 4, L, p == 1 ? QStringLiteral("14") : QStringLiteral("12.25"));
        t.SetCellule(debut + M + 4, L + 1, QStringLiteral("11.75"));
        t.SetRang(p, 0, QStringLiteral("1"));
        t.SetRang(p, 1, QStringLiteral("2"));
        // The period's overall statistics.
        t.SetCellule(debut + M + 3, 3, QStringLiteral("12"));
        t.SetCellule(debut + M + 3, 4, QStringLiteral("11.75"));
        t.SetCellule(debut + M + 3, 5, QStringLiteral("12.25"));
        t.SetCellule(debut + M + 3, 6, QStringLiteral("2"));
        t.SetCellule(debut + M + 3, 7, QStringLiteral("24"));
    }
    // Rows 3 to 7 hold the mean, minimum, maximum, number of marks and total, here for the stored
    // marks 12.25 and 8. Devoir 2 gets no statistics, so its fields in those rows must come out
    // blank.
    cellule(0, 0, 3, "10.125");
    cellule(0, 0, 4, "8");
    cellule(0, 0, 5, "12.25");
    cellule(0, 0, 6, "2");
    cellule(0, 0, 7, "20.25");
    // The two comments exercise the quoting rules. This one holds a semicolon, which calls for
    // quotes only when the semicolon is the separator; the next holds quotes and a line break,
    // which call for them with either separator.
    t.SetAppreciation(0, 0, QStringLiteral("Bon travail; continuez/ -- /Assidu"));
    t.SetAppreciation(0, 1, QStringLiteral("Dit \"présent\"\r\nà revoir/ -- /"));
}

// Entries follow the order of the pupil rows, so entry 0 goes with row L. Paul has no birth date:
// the mail-merge line must keep an empty field there, or the later fields would shift.
std::vector<IdentiteExport> Noms()
{
    return { { QStringLiteral("DURAND"), QStringLiteral("Léa"), QStringLiteral("03/02/2012"),
                 QStringLiteral("12"), QStringLiteral("6A") },
        { QStringLiteral("MARTIN"), QStringLiteral("Paul"), QString(), QStringLiteral("13"),
            QStringLiteral("6A") } };
}

// The expected bytes hold one byte per character, with é as E9. Reading them as Latin-1 gives a
// QString, whose UTF-8 form can be compared with the expected text and stays readable when a test
// fails.
std::string Texte(const QByteArray& Octets)
{
    return QString::fromLatin1(Octets).toStdString();
}

class ExportTest : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        // Preparer places averages and statistics at offsets counted from M, so the column limit
        // is set to the same M before it runs.
        Options.NombreMaxColonnes = M;
        Preparer(tableau);
    }

    TGrilleTableau tableau;
};

TEST_F(ExportTest, TexteCommeALEcranUnePeriode)
{
    const DispositionExport d = ConstruireDispositionExport(tableau, Noms(), 0, 0, false);
    // Marks are padded to six characters, so 8 becomes three blanks and 8.0, while ranks, the code
    // AB and the number of marks stay unpadded. The overall minimum 11.75 shows as 12.0 and the
    // maximum 12.25 as 12.5. Inner quotes are doubled, and the line break inside a quoted field
    // does not end the record.
    const QString attendu = QStringLiteral(
        "Noms;Prenoms;Devoir 1;Devoir 2;Appreciations;Rangs;Moyennes;\r\n"
        ";;05/11/2024;12/11/2024;;;;\r\n"
        ";;1;2;;;;\r\n"
        "DURAND;L\u00e9a;  12.5;AB;\"Bon travail; continuez/ -- /Assidu\";1;  12.5;\r\n"
        "MARTIN;Paul;   8.0;  15.5;\"Dit \"\"pr\u00e9sent\"\"\r\n\u00e0 revoir/ -- /\";2;  12.0;\r\n"
        "Moyennes;;  10.0;;;;  12.0;\r\n"
        "Minimum;;   8.0;;;;  12.0;\r\n"
        "Maximum;;  12.5;;;;  12.5;\r\n"
        "Nb notes;;2;;;;2;\r\n"
        "Total;;  20.5;;;;  24.0;\r\n");
    EXPECT_EQ(Texte(TexteExport(d, u';')), attendu.toStdString());
}

TEST_F(ExportTest, TextePublipostageToutesPeriodesTabulation)
{
    // The arguments 0 and 2 are the first and last period, and true asks for the mail-merge
    // layout: one header line, birth date and class after the names, no statistics rows. With a
    // tab as separator, the semicolon in the first comment no longer needs quotes.
    const DispositionExport d = ConstruireDispositionExport(tableau, Noms(), 0, 2, true);
    // The year block closes the line; the exam adds no mention column
    // while the report card shows none.
    const QString attendu = QStringLiteral(
        "Noms\tPrenoms\tDate_naissance\tClasse\tDevoir 1\tDevoir 2\tAppreciations\tRangs\tMoyennes\t"
        "Ecrit\tAppreciations\tRangs\tMoyennes\tAppreciations\tRangs\tMoyennes\t\r\n"
        "DURAND\tL\u00e9a\t03/02/2012\t6A\t  12.5\tAB\tBon travail; continuez/ -- /Assidu\t1\t  12.5\t"
        "  14.0\t\t1\t  14.0\t\t1\t  12.5\t\r\n"
        "MARTIN\tPaul\t\t6A\t   8.0\t  15.5\t\"Dit \"\"pr\u00e9sent\"\"\r\n\u00e0 revoir/ -- /\"\t2\t  12.0\t"
        "  10.0\t\t2\t  12.0\t\t2\t  12.0\t\r\n");
    // The header has 16 fields: four for identity, five for the term (two marks, comment, rank,
    // average), four for the exam and three for the year, which has no mark columns.
    EXPECT_EQ(Texte(TexteExport(d, u'\t')), attendu.toStdString());
    // Every field, the last included, is followed by the separator.
    EXPECT_EQ(d.Lignes.front().size(), 16u);
}

TEST_F(ExportTest, ColonnesMentionDesExamens)
{
    struct Cas
    {
        bool mention;
        bool mentions;
        QStringList titres;
    };
    // Option 59 alone adds the closing Mention column. Option 115 adds a mention beside the exam
    // mark, but has an effect only when 59 is set too: the last case gives the same titles as the
    // first.
    const Cas cas[] = {
        { false, false, { "Noms", "Prenoms", "Ecrit", "Appreciations", "Rangs", "Moyennes" } },
        { true, false, { "Noms", "Prenoms", "Ecrit", "Appreciations", "Rangs", "Moyennes", "Mention" } },
        { true, true,
            { "Noms", "Prenoms", "Ecrit", "Mention - Ecrit", "Appreciations", "Rangs", "Moyennes",
                "Mention" } },
        { false, true, { "Noms", "Prenoms", "Ecrit", "Appreciations", "Rangs", "Moyennes" } },
    };
    for (const Cas& c : cas) {
        tableau.OptionsImpression[59] = c.mention;
        tableau.OptionsImpression[115] = c.mentions;
        const DispositionExport d = ConstruireDispositionExport(tableau, Noms(), 1, 1, false);
        QStringList titres;
        for (const ChampExport& champ : d.Lignes.front())
            titres << champ.Texte;
        EXPECT_EQ(titres, c.titres) << c.mention << c.mentions;
        // Every row has the header's width, and the averages column is
        // the one before the closing mention.
        for (const auto& ligne : d.Lignes)
            EXPECT_EQ(ligne.size(), d.Lignes.front().size());
        EXPECT_EQ(
            d.Lignes.front()[static_cast<std::size_t>(d.ColonneMoyennes)].Texte, QStringLiteral("Moyennes"));
        if (c.mention) {
            const auto& eleve = d.Lignes[3];
            EXPECT_EQ(eleve.back().Texte, tableau.GetNoteAffichee(0, 1, M + 1));
            // The statistics rows leave the mention empty.
            EXPECT_TRUE(d.Lignes.back().back().Texte.isEmpty());
        }
    }
}

TEST(ExportDates, DateVersExcel)
{
    // Day and month change places when both have two digits and slashes separate the parts; the
    // year may have two or four digits. The other cases come back unchanged: 5/11/2024 because of
    // its one-digit day, 05-11-2024 because of its dashes.
    const std::pair<const char*, const char*> cas[] = {
        { "05/11/2024", "11/05/2024" },
        { "31/12/99", "12/31/99" },
        { "", "" },
        { "5/11/2024", "5/11/2024" },
        { "05-11-2024", "05-11-2024" },
        { "ab/cd/efgh", "ab/cd/efgh" },
    };
    for (const auto& [texte, attendu] : cas)
        EXPECT_EQ(DateVersExcel(QString::fromLatin1(texte)), QString::fromLatin1(attendu)) << texte;

    // The argument is a code, not a count of decimals: 3 gives one decimal and 4 gives two. Code 7
    // gives an empty string.
    EXPECT_EQ(FormatNombreExport(0), QStringLiteral("0"));
    EXPECT_EQ(FormatNombreExport(3), QStringLiteral("0.0"));
    EXPECT_EQ(FormatNombreExport(4), QStringLiteral("0.00"));
    EXPECT_EQ(FormatNombreExport(7), QString());
    // A different extension is replaced and a missing one is added. A matching one is recognised
    // whatever its case and kept as typed, so bilan.XLSX does not become bilan.xlsx.
    EXPECT_EQ(ForcerExtensionExport(QStringLiteral("/x/bilan.txt"), true), QStringLiteral("/x/bilan.xlsx"));
    EXPECT_EQ(ForcerExtensionExport(QStringLiteral("/x/bilan.XLSX"), true), QStringLiteral("/x/bilan.XLSX"));
    EXPECT_EQ(ForcerExtensionExport(QStringLiteral("/x/bilan"), false), QStringLiteral("/x/bilan.txt"));
}

// One part of the workbook's zip.
QByteArray LirePartie(const QString& Fichier, const char* Nom)
{
    int erreur = 0;
    zip_t* archive = zip_open(QFile::encodeName(Fichier).constData(), ZIP_RDONLY, &erreur);
    if (!archive)
        return {};
    QByteArray contenu;
    zip_stat_t infos;
    // The size reported here is the uncompressed one, needed to size the buffer before reading. A
    // missing part leaves the array empty; for the sheet part, LireFeuille then returns no cells
    // and the test's cell count fails.
    if (zip_stat(archive, Nom, 0, &infos) == 0) {
        if (zip_file_t* f = zip_fopen(archive, Nom, 0)) {
            contenu.resize(static_cast<qsizetype>(infos.size));
            zip_fread(f, contenu.data(), infos.size);
            zip_fclose(f);
        }
    }
    zip_close(archive);
    return contenu;
}

// What a cell of the sheet shows: its text or number, and its style.
struct CelluleLue
{
    QString Valeur;
    bool Texte = false;
    bool Formule = false;
    bool Gras = false;
    bool Bordure = false;
    QString Format;
};

// Joins three parts of the workbook: the sheet gives the cells, sharedStrings the texts they point
// to, and styles their fonts, borders and formats. The result is keyed by cell reference, such as
// C4.
std::map<QString, CelluleLue> LireFeuille(const QString& Fichier)
{
    QDomDocument feuille, styles, chaines;
    feuille.setContent(LirePartie(Fichier, "xl/worksheets/sheet1.xml"));
    styles.setContent(LirePartie(Fichier, "xl/styles.xml"));
    chaines.setContent(LirePartie(Fichier, "xl/sharedStrings.xml"));
    QStringList partagees;
    const QDomNodeList si = chaines.elementsByTagName(QStringLiteral("si"));
    for (int i = 0; i < si.size(); ++i)
        partagees << si.at(i).toElement().text();
    // A style names its font and border by position, counted from 0. Plain fonts and incomplete
    // borders therefore need an entry as well; leaving one out would shift the positions after it.
    std::vector<bool> policesGrasses, bordures;
    const QDomNodeList polices = styles.elementsByTagName(QStringLiteral("font"));
    for (int i = 0; i < polices.size(); ++i)
        policesGrasses.push_back(!polices.at(i).toElement().elementsByTagName(QStringLiteral("b")).isEmpty());
    const QDomNodeList cadres = styles.elementsByTagName(QStringLiteral("border"));
    for (int i = 0; i < cadres.size(); ++i) {
        // A border counts only when its four sides are thin. A missing side yields an empty style
        // attribute, and so false.
        bool fin = true;
        for (const char* cote : { "left", "right", "top", "bottom" }) {
            const QDomElement e = cadres.at(i).firstChildElement(QString::fromLatin1(cote));
            fin = fin && e.attribute(QStringLiteral("style")) == QStringLiteral("thin");
        }
        bordures.push_back(fin);
    }
    std::map<int, QString> formats;
    const QDomNodeList numFmts = styles.elementsByTagName(QStringLiteral("numFmt"));
    for (int i = 0; i < numFmts.size(); ++i) {
        const QDomElement e = numFmts.at(i).toElement();
        formats[e.attribute(QStringLiteral("numFmtId")).toInt()] = e.attribute(QStringLiteral("formatCode"));
    }
    // Formats 1 and 2 are built into the spreadsheet format and need no numFmt element, so the
    // loop above cannot be relied on to find them. Without these lines the format of a rank could
    // read as empty.
    formats[1] = QStringLiteral("0");
    formats[2] = QStringLiteral("0.00");
    // The styles part can also hold xf elements under cellStyleXfs. Taking just the children of
    // cellXfs keeps each position equal to the style number that cells refer to.
    const QDomElement cellXfs = styles.elementsByTagName(QStringLiteral("cellXfs")).at(0).toElement();
    std::vector<QDomElement> xfs;
    for (QDomElement xf = cellXfs.firstChildElement(QStringLiteral("xf")); !xf.isNull();
         xf = xf.nextSiblingElement(QStringLiteral("xf")))
        xfs.push_back(xf);

    std::map<QString, CelluleLue> cellules;
    const QDomNodeList c = feuille.elementsByTagName(QStringLiteral("c"));
    for (int i = 0; i < c.size(); ++i) {
        const QDomElement e = c.at(i).toElement();
        CelluleLue lue;
        lue.Formule = !e.firstChildElement(QStringLiteral("f")).isNull();
        lue.Texte = e.attribute(QStringLiteral("t")) == QStringLiteral("s");
        const QString v = e.firstChildElement(QStringLiteral("v")).text();
        // For a text cell, v is an index into the shared strings, so 3 means the fourth string;
        // otherwise v is the value itself. An index out of range gives an empty text.
        lue.Valeur = lue.Texte ? partagees.value(v.toInt()) : v;
        // A missing s attribute converts to 0, the default style. An s past the end of the list
        // leaves the style fields false, which the border check in the test then catches.
        const std::size_t s = static_cast<std::size_t>(e.attribute(QStringLiteral("s")).toInt());
        if (s < xfs.size()) {
            const QDomElement& xf = xfs[s];
            lue.Gras
                = policesGrasses.at(static_cast<std::size_t>(xf.attribute(QStringLiteral("fontId")).toInt()));
            lue.Bordure
                = bordures.at(static_cast<std::size_t>(xf.attribute(QStringLiteral("borderId")).toInt()));
            const int id = xf.attribute(QStringLiteral("numFmtId")).toInt();
            lue.Format = formats.count(id) ? formats[id] : QString();
        }
        cellules[e.attribute(QStringLiteral("r"))] = lue;
    }
    return cellules;
}

TEST_F(ExportTest, ClasseurTexteNombresGrasEtBordures)
{
    // A comment that reads like a formula stays text.
    tableau.SetAppreciation(0, 1, QStringLiteral("=SOMME(A1:A9)/ -- /"));
    const DispositionExport d = ConstruireDispositionExport(tableau, Noms(), 0, 0, false);
    const QString fichier = dossier.chemin() + QStringLiteral("bilan.xlsx");
    QString erreur;
    ASSERT_TRUE(EcrireClasseurExport(d, fichier, &erreur)) << erreur.toStdString();
    const auto cellules = LireFeuille(fichier);
    // Three header rows, two pupils and five statistics rows, by seven columns. The count is
    // exact, so blank cells must be written too, with their border.
    ASSERT_EQ(cellules.size(), 10u * 7u);
    for (const auto& [reference, cellule] : cellules) {
        EXPECT_FALSE(cellule.Formule) << reference.toStdString();
        EXPECT_TRUE(cellule.Bordure) << reference.toStdString();
    }
    const auto lire = [&](const char* r) { return cellules.at(QString::fromLatin1(r)); };
    // Row 1 in bold, as the last averages column (G) and the statistics'
    // labels; the rest in the plain font.
    EXPECT_TRUE(lire("A1").Gras && lire("C1").Gras && lire("A1").Texte);
    EXPECT_EQ(lire("A1").Valeur, QStringLiteral("Noms"));
    EXPECT_TRUE(lire("G4").Gras && lire("G10").Gras && lire("A6").Gras && lire("A10").Gras);
    EXPECT_FALSE(lire("A4").Gras || lire("C4").Gras || lire("F4").Gras || lire("B7").Gras);
    // Marks as numbers in the table's format, a code as text, the rank as
    // a whole number, the date as a date.
    EXPECT_FALSE(lire("C4").Texte);
    EXPECT_EQ(lire("C4").Valeur, QStringLiteral("12.5"));
    EXPECT_EQ(lire("C4").Format, QStringLiteral("0.0"));
    EXPECT_TRUE(lire("D4").Texte);
    EXPECT_EQ(lire("D4").Valeur, QStringLiteral("AB"));
    EXPECT_EQ(lire("F4").Valeur, QStringLiteral("1"));
    EXPECT_EQ(lire("F4").Format, QStringLiteral("0"));
    EXPECT_TRUE(lire("E5").Texte);
    EXPECT_EQ(lire("E5").Valeur, QStringLiteral("=SOMME(A1:A9)/ -- /"));
    // 45601 is 5 November 2024: 1 January 2024 is day 45292, and 309 days follow. A date read
    // month first would be 11 May, day 45423.
    EXPECT_EQ(lire("C2").Valeur, QStringLiteral("45601"));
    EXPECT_EQ(lire("C2").Format, QStringLiteral("dd/mm/yyyy"));
    EXPECT_TRUE(lire("E4").Texte);
    EXPECT_EQ(lire("E4").Valeur, QStringLiteral("Bon travail; continuez/ -- /Assidu"));
}

TEST_F(ExportTest, EchecLaisseLAncienFichier)
{
    const DispositionExport d = ConstruireDispositionExport(tableau, Noms(), 0, 0, false);
    for (const bool classeur : { false, true }) {
        const QString fichier
            = dossier.chemin() + (classeur ? QStringLiteral("a.xlsx") : QStringLiteral("a.txt"));
        // The old content is put in place before the failure is set up. A writer that emptied the
        // target before writing would lose it and fail the last check.
        ASSERT_TRUE(RemplacerFichier(fichier, QByteArray("ancien")));
        QString erreur;
        {
            // The failing disk lasts for this block only, so that the file can be read back
            // normally below.
            const qvtest::EcritureDefaillante disque(10, ENOSPC);
            EXPECT_FALSE(classeur ? EcrireClasseurExport(d, fichier, &erreur)
                                  : EcrireFichierTexteExport(d, u';', fichier, &erreur));
        }
        EXPECT_FALSE(erreur.isEmpty());
        QByteArray contenu;
        ASSERT_TRUE(LireFichierOctets(fichier, contenu));
        EXPECT_EQ(contenu, QByteArray("ancien")) << classeur;
    }
}

} // namespace
