/*
 * Turns a run of periods of a grade table or synthesis into a grid of typed fields, then writes
 * that grid as separated text or as a spreadsheet. ConstruireDispositionExport does the reading
 * from the table and fixes the row order: headers, students, then, outside the mail merge, five
 * statistics rows. TexteExport and EcrireClasseurExport work from that grid alone, so both files
 * carry the same fields in the same places. The text writer puts out each text, quoted where
 * needed, while EcrireCellule uses the field's kind to choose between number, date and string.
 * Both writers finish with RemplacerFichier, once the content is complete.
 */
#include "tables/exporttabsynth.h"

#include "base/fichieroptions.h"
#include "base/fichiersoutils.h"
#include "base/globales.h"
#include "base/outils.h"
#include "base/reglesbase.h"
#include "platform/cp1252.h"
#include "platform/erreursysteme.h"
#include "platform/fichiertexte.h"
#include "tables/grilletableau.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <map>
#include <utility>

namespace qv {

namespace {

// The settings of the report-card layout the export reads.
constexpr int kOptionMentionExamen = 59; // an exam or simulation period ends with its mention
constexpr int kOptionMentionsColonnes = 115; // ... and each grade column has one
constexpr int kOptionNomClasseNormale = 63; // the class's name rather than its code (normal period)
constexpr int kOptionNomClasseExamen = 65; // the same for an exam or simulation period

// The order has to match the cases of Statistique: entry k labels the row filled with statistic k,
// so index 3 is both "Nb notes" and the count.
const QString kLibellesStatistiques[] = { QStringLiteral("Moyennes"), QStringLiteral("Minimum"),
    QStringLiteral("Maximum"), QStringLiteral("Nb notes"), QStringLiteral("Total") };

// Worked out once per exported period, then looped over by each kind of row. A block takes
// Colonnes grade columns, as many again if Mentions is set, three fixed columns, and one more if
// Mention is set. With 4 grade columns and both flags set, that makes 4 + 4 + 3 + 1 = 12 columns.
struct BlocPeriode
{
    int Periode = 0;
    int Colonnes = 0; // n(p)
    bool Mention = false; // E(p)
    bool Mentions = false; // M(p)
};

ChampExport Champ(const QString& Texte, GenreChampExport Genre = GenreChampExport::Texte)
{
    return { Texte, Genre };
}

// A mark, an average or a statistic on the table's rounding; a code such as
// "AB" passes as it stands.
ChampExport Note(TGrilleTableau& Tableau, const QString& Texte)
{
    // A result of -1 is taken as "not a number", and the text is then kept unformatted. The field
    // is of kind Note either way; EcrireCellule repeats the test before it writes a number.
    const double valeur = ConvertirEnReel(Texte);
    return { valeur == -1 ? Texte : Tableau.FormaterNote(valeur), GenreChampExport::Note };
}

// One statistic (0 mean, 1 min, 2 max, 3 count, 4 total) of grade column
// Colonne, M+1 being the period's overall column.
ChampExport Statistique(TGrilleTableau& Tableau, int Periode, int Colonne, int Statistique)
{
    const int m = Options.NombreMaxColonnes;
    switch (Statistique) {
    case 0:
        return Note(Tableau, Tableau.GetMoyenneColonne(Periode, Colonne));
    case 1:
        return Note(Tableau, Tableau.GetNoteMin(Periode, Colonne));
    case 2:
        return Note(Tableau, Tableau.GetNoteMax(Periode, Colonne));
    case 3:
        // The count does not go through Note, which would put it on the rounding meant for marks.
        return Champ(Tableau.GetNombreNotes(Periode, Colonne), GenreChampExport::Nombre);
    // The total is read straight from grid row 7. For the overall column the position is a fixed
    // offset from the start of the period's block, not a ColonneGrille result: with M = 20 it is
    // DebutBloc + 23.
    default: {
        const int colonne = Colonne == m + 1 ? TGrilleTableau::DebutBloc(Periode) + m + 3
                                             : TGrilleTableau::ColonneGrille(Periode, Colonne);
        return Note(Tableau, Tableau.GetCellule(colonne, 7));
    }
    }
}

// Pads a row so that the fields after the gap stay under their own titles; a count of zero adds
// nothing.
void AjouterVides(std::vector<ChampExport>& Ligne, int Nombre)
{
    for (int i = 0; i < Nombre; ++i)
        Ligne.push_back(Champ(QString()));
}

bool ContientCaractereSpecial(const QString& Texte, QChar Separateur)
{
    for (const QChar c : Texte)
        if (c == Separateur || c == u'"' || c == u'\r' || c == u'\n')
            return true;
    return false;
}

// The inner quotes are doubled before the outer pair is added, otherwise that pair would be
// doubled too. With a semicolon as separator, a;b becomes "a;b", and 5" becomes "5""".
QString ProtegerChamp(const QString& Texte, QChar Separateur)
{
    if (!ContientCaractereSpecial(Texte, Separateur))
        return Texte;
    QString protege = Texte;
    protege.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + protege + u'"';
}

// Days since 30 December 1899, the spreadsheet's count of dates.
double NumeroSerieDate(const QDate& Date)
{
    // Counting from this day gives 61 for 1 March 1900 and 36526 for 1 January 2000.
    return static_cast<double>(QDate(1899, 12, 30).daysTo(Date));
}

// The workbook's cell formats, one per combination, all with thin borders.
class FormatsClasseur
{
public:
    explicit FormatsClasseur(lxw_workbook* Classeur)
        : classeur_(Classeur)
    {
    }

    // Creates a format the first time a combination is asked for and returns the same one
    // afterwards, so a large sheet needs only a handful. An empty Nombre leaves the general number
    // format. The formats belong to the workbook and are freed with it, so these pointers must not
    // be used after workbook_close.
    lxw_format* Format(bool Gras, const QString& Nombre)
    {
        const auto cle = std::make_pair(Gras, Nombre);
        const auto trouve = formats_.find(cle);
        if (trouve != formats_.end())
            return trouve->second;
        lxw_format* format = workbook_add_format(classeur_);
        format_set_border(format, LXW_BORDER_THIN);
        format_set_border_color(format, LXW_COLOR_BLACK);
        if (Gras)
            format_set_bold(format);
        if (!Nombre.isEmpty())
            format_set_num_format(format, Nombre.toUtf8().constData());
        formats_.emplace(cle, format);
        return format;
    }

private:
    lxw_workbook* classeur_;
    std::map<std::pair<bool, QString>, lxw_format*> formats_;
};

// One field into its cell: text, or a number where the field is one.
lxw_error EcrireCellule(lxw_worksheet* Feuille, FormatsClasseur& Formats, int Ligne, int Colonne,
    const ChampExport& Champ, bool Gras, const QString& FormatNote)
{
    const auto ligne = static_cast<lxw_row_t>(Ligne);
    const auto colonne = static_cast<lxw_col_t>(Colonne);
    // The trimmed copy serves the tests and conversions; a field that ends up as a string is
    // written with its spaces.
    const QString texte = Champ.Texte.trimmed();
    // The library ignores a blank cell that has no format, so passing one is what keeps the border
    // around empty fields.
    if (texte.isEmpty())
        return worksheet_write_blank(Feuille, ligne, colonne, Formats.Format(Gras, QString()));
    // The kind is only a preference: a case that cannot convert its text breaks out to the string
    // write at the end, so a code such as "AB" sits as text among the numbers of its column.
    switch (Champ.Genre) {
    case GenreChampExport::Note:
    case GenreChampExport::Rang:
    case GenreChampExport::Nombre: {
        const double valeur = ConvertirEnReel(texte);
        if (valeur == -1)
            break;
        // Marks follow the table's rounding and ranks show no decimals. Counts and coefficients
        // use the general format, so a coefficient of 0.5 still shows as 0.5.
        const QString format = Champ.Genre == GenreChampExport::Note ? FormatNote
            : Champ.Genre == GenreChampExport::Rang                  ? QStringLiteral("0")
                                                                     : QString();
        return worksheet_write_number(Feuille, ligne, colonne, valeur, Formats.Format(Gras, format));
    }
    case GenreChampExport::Date: {
        // The pattern is month first because DateVersExcel has just swapped day and month. A text
        // it returned unchanged, or a day that does not exist such as 31/02/2010, gives an invalid
        // date and is written as text.
        const QDate date = QDate::fromString(DateVersExcel(texte), QStringLiteral("MM/dd/yyyy"));
        if (!date.isValid())
            break;
        return worksheet_write_number(Feuille, ligne, colonne, NumeroSerieDate(date),
            Formats.Format(Gras, QStringLiteral("dd/mm/yyyy")));
    }
    case GenreChampExport::Texte:
        break;
    }
    // Written as a string, a field that starts with "=" stays text: the
    // file never carries a formula.
    return worksheet_write_string(
        Feuille, ligne, colonne, Champ.Texte.toUtf8().constData(), Formats.Format(Gras, QString()));
}

} // namespace

// The writers place a field by its position in the row alone, so each row must follow the same
// order: identity columns, then for each period the grades, optional column mentions, comments,
// rank, average and optional mention. A column added to one kind of row has to be added to the
// others. If Premiere is above Derniere there are no blocks: only the identity columns remain and
// ColonneMoyennes stays at -1.
DispositionExport ConstruireDispositionExport(TGrilleTableau& Tableau,
    const std::vector<IdentiteExport>& Noms, int Premiere, int Derniere, bool Publipostage)
{
    const int m = Options.NombreMaxColonnes;
    DispositionExport d;
    d.Publipostage = Publipostage;
    d.LignesEntete = Publipostage ? 1 : 3;
    // Clamped because this count drives the student loop and also tells EcrireClasseurExport where
    // the statistics begin.
    d.LignesEleves = std::max(0, Tableau.GetNombreLignesEleves());
    d.OptionArrondi = Tableau.OptionArrondi;
    const TypeTableau type = Tableau.GetTypeTableau();
    // With 3 periods numbered 0 to 2, number 3 is the year block, whose second titles are plain
    // text even in a teacher table.
    const int annee = Tableau.GetNombrePeriodes();

    std::vector<BlocPeriode> blocs;
    for (int p = Premiere; p <= Derniere; ++p) {
        BlocPeriode b;
        b.Periode = p;
        b.Colonnes = std::max(0, Tableau.GetNombreColonnes(p, true));
        const int genre = Tableau.GetTypePeriode(p, false);
        b.Mention = (genre == 1 || genre == 2) && Tableau.OptionsImpression[kOptionMentionExamen];
        // Column mentions depend on the closing mention as well, so a normal period has neither.
        b.Mentions = b.Mention && Tableau.OptionsImpression[kOptionMentionsColonnes];
        blocs.push_back(b);
    }
    const int identite = Publipostage ? 4 : 2;

    // Header 1: the titles.
    std::vector<ChampExport> titres { Champ(QStringLiteral("Noms")), Champ(QStringLiteral("Prenoms")) };
    if (Publipostage) {
        titres.push_back(Champ(QStringLiteral("Date_naissance")));
        titres.push_back(Champ(QStringLiteral("Classe")));
    }
    int colonne = identite;
    for (const BlocPeriode& b : blocs) {
        for (int j = 0; j < b.Colonnes; ++j)
            titres.push_back(Champ(Tableau.GetTitreColonne(b.Periode, j, false)));
        if (b.Mentions)
            for (int j = 0; j < b.Colonnes; ++j)
                titres.push_back(
                    Champ(QStringLiteral("Mention - ") + Tableau.GetTitreColonne(b.Periode, j, false)));
        titres.push_back(Champ(QStringLiteral("Appreciations")));
        titres.push_back(Champ(QStringLiteral("Rangs")));
        titres.push_back(Champ(QStringLiteral("Moyennes")));
        colonne += b.Colonnes * (b.Mentions ? 2 : 1) + 3;
        // At this point colonne stands just past the average. On screen, one period of 4 grade
        // columns without mentions gives 2 + 4 + 3 = 9, hence column 8. Each pass overwrites the
        // value, which leaves the last period's, and the optional mention is counted only
        // afterwards so that it does not shift the result.
        d.ColonneMoyennes = colonne - 1;
        if (b.Mention) {
            titres.push_back(Champ(QStringLiteral("Mention")));
            ++colonne;
        }
    }
    d.Lignes.push_back(std::move(titres));

    if (!Publipostage) {
        // Headers 2 and 3: the second titles and the coefficients.
        std::vector<ChampExport> sousTitres(2), coefficients(2);
        for (const BlocPeriode& b : blocs) {
            // A teacher table's second title is the assignment's date.
            const GenreChampExport genre = type == TypeTableau::Professeur && b.Periode != annee
                ? GenreChampExport::Date
                : GenreChampExport::Texte;
            for (int j = 0; j < b.Colonnes; ++j) {
                sousTitres.push_back(Champ(Tableau.GetSousTitreColonne(b.Periode, j), genre));
                coefficients.push_back(Champ(Tableau.GetCoefficient(b.Periode, j), GenreChampExport::Nombre));
            }
            // These two headers have nothing to say about mentions, comments, rank and average,
            // but the places are still filled so that the next period starts under its own titles.
            const int reste = (b.Mentions ? b.Colonnes : 0) + 3 + (b.Mention ? 1 : 0);
            AjouterVides(sousTitres, reste);
            AjouterVides(coefficients, reste);
        }
        d.Lignes.push_back(std::move(sousTitres));
        d.Lignes.push_back(std::move(coefficients));
    }

    // The class column of the mail merge: the class's name where the
    // synthesis prints it so for the first period exported.
    bool nomClasse = false;
    if (Publipostage && type == TypeTableau::SyntheseClasse && !blocs.empty()) {
        const int genre = Tableau.GetTypePeriode(blocs.front().Periode, false);
        nomClasse = genre == 0 ? Tableau.OptionsImpression[kOptionNomClasseNormale]
                               : Tableau.OptionsImpression[kOptionNomClasseExamen];
    }

    // The number of rows comes from the table, not from Noms: a student without an identity still
    // gets a row with marks, under blank names.
    for (int s = 0; s < d.LignesEleves; ++s) {
        const IdentiteExport vide {};
        const IdentiteExport& noms
            = s < static_cast<int>(Noms.size()) ? Noms[static_cast<std::size_t>(s)] : vide;
        std::vector<ChampExport> ligne { Champ(noms[0]), Champ(noms[1]) };
        if (Publipostage) {
            // The student id, noms[3], is not exported; the class code that follows is noms[4].
            ligne.push_back(Champ(noms[2], GenreChampExport::Date));
            ligne.push_back(Champ(nomClasse ? GetNomClasseParCode(noms[4]) : noms[4]));
        }
        for (const BlocPeriode& b : blocs) {
            for (int j = 0; j < b.Colonnes; ++j)
                ligne.push_back(Note(Tableau,
                    Tableau.GetCellule(
                        TGrilleTableau::ColonneGrille(b.Periode, j), TGrilleTableau::LigneEleves + s)));
            if (b.Mentions)
                for (int j = 0; j < b.Colonnes; ++j)
                    ligne.push_back(Champ(Tableau.GetNoteAffichee(s, b.Periode, j)));
            ligne.push_back(Champ(Tableau.GetAppreciation(b.Periode, s)));
            ligne.push_back(Champ(Tableau.GetRang(b.Periode, s), GenreChampExport::Rang));
            ligne.push_back(Note(Tableau, Tableau.GetMoyenneEleve(b.Periode, s)));
            // M+1 stands for the period's overall column, as in Statistique.
            if (b.Mention)
                ligne.push_back(Champ(Tableau.GetNoteAffichee(s, b.Periode, m + 1)));
        }
        d.Lignes.push_back(std::move(ligne));
    }

    if (!Publipostage) {
        for (int k = 0; k < 5; ++k) {
            std::vector<ChampExport> ligne { Champ(kLibellesStatistiques[k]), Champ(QString()) };
            for (const BlocPeriode& b : blocs) {
                for (int j = 0; j < b.Colonnes; ++j)
                    ligne.push_back(Statistique(Tableau, b.Periode, j, k));
                // The blanks cover the column mentions, then the comments and the rank, so the
                // overall statistic falls under the period's average.
                AjouterVides(ligne, (b.Mentions ? b.Colonnes : 0) + 2);
                ligne.push_back(Statistique(Tableau, b.Periode, m + 1, k));
                if (b.Mention)
                    AjouterVides(ligne, 1);
            }
            d.Lignes.push_back(std::move(ligne));
        }
    }
    return d;
}

QByteArray TexteExport(const DispositionExport& Disposition, QChar Separateur)
{
    QByteArray octets;
    for (const auto& ligne : Disposition.Lignes) {
        QString texte;
        for (const ChampExport& champ : ligne) {
            // Quoting is done field by field before joining; once joined, a separator inside a
            // text could not be told from one between fields.
            texte += ProtegerChamp(champ.Texte, Separateur);
            texte += Separateur;
        }
        octets += VersCp1252(texte);
        octets += "\r\n";
    }
    return octets;
}

bool EcrireFichierTexteExport(
    const DispositionExport& Disposition, QChar Separateur, const QString& Fichier, QString* Erreur)
{
    return RemplacerFichier(Fichier, TexteExport(Disposition, Separateur), Erreur);
}

// Qt adds a random suffix to the folder's name, so two exports do not share one, and removes the
// folder with its contents when provisoire goes out of scope, whichever return is taken.
bool EcrireClasseurExport(const DispositionExport& Disposition, const QString& Fichier, QString* Erreur)
{
    // The workbook is built in the private temporary folder, then put in
    // place by the program's one atomic writer.
    QTemporaryDir provisoire(CheminTemp.isEmpty() ? QDir::tempPath() + QStringLiteral("/qvexport")
                                                  : CheminTemp + QStringLiteral("/export"));
    if (!provisoire.isValid()) {
        if (Erreur)
            *Erreur = TexteErreurFichier(QFileDevice::OpenError, provisoire.errorString(), provisoire.path());
        return false;
    }
    const QString chemin = provisoire.filePath(QStringLiteral("export.xlsx"));
    const QByteArray nom = QFile::encodeName(chemin);
    lxw_workbook_options reglages {};
    const QByteArray dossierTravail = QFile::encodeName(provisoire.path());
    // The library's own scratch files are sent to the same folder, so they are cleared away with
    // it.
    reglages.tmpdir = const_cast<char*>(dossierTravail.constData());
    lxw_workbook* classeur = workbook_new_opt(nom.constData(), &reglages);
    if (!classeur) {
        if (Erreur)
            *Erreur = TexteErreurErrno(errno, chemin);
        return false;
    }
    lxw_worksheet* feuille = workbook_add_worksheet(classeur, nullptr);
    FormatsClasseur formats(classeur);
    const QString formatNote = FormatNombreExport(Disposition.OptionArrondi);
    // With 3 header rows and 30 students, the students fill rows 3 to 32 and the statistics start
    // at row 33.
    const int premiereStatistique = Disposition.LignesEntete + Disposition.LignesEleves;
    // A missing sheet becomes an error code instead of an early return, so that control still
    // passes through workbook_close.
    lxw_error erreur = feuille ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
    for (int r = 0; erreur == LXW_NO_ERROR && r < static_cast<int>(Disposition.Lignes.size()); ++r) {
        const auto& ligne = Disposition.Lignes[static_cast<std::size_t>(r)];
        for (int c = 0; erreur == LXW_NO_ERROR && c < static_cast<int>(ligne.size()); ++c) {
            const bool gras = r == 0 || c == Disposition.ColonneMoyennes
                || (!Disposition.Publipostage && c == 0 && r >= premiereStatistique);
            erreur
                = EcrireCellule(feuille, formats, r, c, ligne[static_cast<std::size_t>(c)], gras, formatNote);
        }
    }
    // Called even after a failed write, since it both produces the file and frees the workbook
    // with its sheet and formats; none of them may be touched afterwards. If a cell had already
    // failed, that first error is the one reported.
    const lxw_error fermeture = workbook_close(classeur);
    if (erreur == LXW_NO_ERROR)
        erreur = fermeture;
    if (erreur != LXW_NO_ERROR) {
        if (Erreur)
            *Erreur = QString::fromUtf8(lxw_strerror(erreur));
        return false;
    }
    QByteArray contenu;
    // The finished workbook is read back and handed over as bytes, so Fichier has not been touched
    // if an earlier step failed.
    if (!LireFichierOctets(chemin, contenu, Erreur))
        return false;
    return RemplacerFichier(Fichier, contenu, Erreur);
}

QString FormatNombreExport(uint8_t OptionArrondi)
{
    // Options 1 and 3 share one decimal, 2 and 4 share two. The empty result makes FormatsClasseur
    // set no number format.
    switch (OptionArrondi) {
    case 0:
        return QStringLiteral("0");
    case 1:
    case 3:
        return QStringLiteral("0.0");
    case 2:
    case 4:
        return QStringLiteral("0.00");
    default:
        return QString();
    }
}

QString DateVersExcel(const QString& Texte)
{
    // The bounds test goes with the size check below, which asks for dd/mm/ and at least one more
    // character. The year itself is not examined here; EcrireCellule's date parsing does that.
    const auto chiffre = [&](int i) { return i < Texte.size() && Texte.at(i).isDigit(); };
    if (Texte.size() < 7 || !chiffre(0) || !chiffre(1) || Texte.at(2) != u'/' || !chiffre(3) || !chiffre(4)
        || Texte.at(5) != u'/')
        return Texte;
    // Day and month are swapped by position: 25/12/2010 becomes 12/25/2010.
    return Texte.mid(3, 2) + u'/' + Texte.left(2) + u'/' + Texte.mid(6);
}

QString ForcerExtensionExport(const QString& Fichier, bool Classeur)
{
    if (!Classeur)
        return ForcerExtensionDocument(Fichier, 7);
    // A name already ending in .xlsx, in capitals or not, is kept, so the appended x cannot be
    // added to it a second time.
    if (Fichier.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        return Fichier;
    return ForcerExtensionDocument(Fichier, 8) + u'x';
}

} // namespace qv
