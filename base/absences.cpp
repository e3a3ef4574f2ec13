/*
 * Looks up one student in a fixed-record absence file and returns identity texts and seven
 * counters. The kind of file selects a record layout, the file name is checked against the data
 * folder, and the bytes are loaded once and scanned for each search. Searches go from strict to
 * loose: by number where it applies, then by full identity, then, for kind 2, by the first word of
 * the first name. Read and date failures travel as one exception type up to the lookup, which
 * reports them and returns its default result.
 */
#include "base/absences.h"

#include "base/fichieroptions.h"
#include "base/fichiersbase.h"
#include "base/fichiersoutils.h"
#include "base/globales.h"
#include "base/outils.h"
#include "platform/fichiertexte.h"
#include "platform/fluxenregistrement.h"
#include "platform/horloge.h"
#include "platform/nomsfichiers.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <optional>

namespace qv {

namespace {

constexpr int kLongueurNomEleve = 25;

// The counters are 16-bit and end the record, which ties the figures together: 75 + 3 * 2 = 81, 61
// + 7 * 2 = 75 and 75 + 7 * 2 = 89. A change to one figure must keep that sum.
struct Disposition
{
    int taille;          // bytes per record
    int longueurDate;    // text(n) of the birth date
    bool avecNumero;     // number text(5) at 63
    int positionCompteurs;
    int nombreCompteurs;
};

struct Enregistrement
{
    QString nom, prenom, date, numero;
    std::array<int16_t, 7> compteurs{};
};

// A failure while reading, reported once by the lookup.
struct ErreurLecture
{
    QString texte;
};

std::optional<Disposition> DispositionDuType(int type)
{
    switch (type) {
    case 1:
        return Disposition{81, 10, true, 75, 3};
    case 2:
        return Disposition{75, 8, false, 61, 7};
    case 3:
    case 5:
        return Disposition{89, 10, true, 75, 7};
    default:
        return std::nullopt;
    }
}

// Pads a search key to the field width; a longer text is left uncut.
QString Complete(const QString& texte)
{
    return texte.leftJustified(kLongueurNomEleve, QLatin1Char(' '));
}

// "123" becomes "00123", so numbers differing only in leading zeros match. An empty number stays
// empty instead of turning into "00000", which lets the lookup tell that none was given.
QString NumeroComplete(const QString& numero)
{
    return numero.isEmpty() ? numero : numero.rightJustified(5, QLatin1Char('0'));
}

// The part before the first blank; empty when there is none.
QString AvantPremierBlanc(const QString& texte)
{
    const qsizetype blanc = texte.indexOf(QLatin1Char(' '));
    return blanc < 0 ? QString() : texte.left(blanc);
}

bool PrenomsEgaux(const QString& a, const QString& b)
{
    return SupprimerAccents(a) == SupprimerAccents(b);
}

// The platform's date conversion: day, month and year, a two-digit year
// taken within fifty years of the current year.
QString ConvertirDate(const QString& texte)
{
    const QStringList parties = texte.trimmed().split(QLatin1Char('/'));
    bool ok = parties.size() == 3;
    int valeurs[3] = {0, 0, 0};
    for (int i = 0; ok && i < 3; ++i) {
        const QString partie = parties[i].trimmed();
        // Four digits at most keep toInt far from overflow, and signs or inner blanks are refused.
        ok = !partie.isEmpty() && partie.size() <= 4
             && std::all_of(partie.begin(), partie.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (ok)
            valeurs[i] = partie.toInt();
        if (ok && i == 2 && partie.size() <= 2) {
            // With 2024 as the current year, base is 1974: "74" gives 1974, while "73" gives 1973,
            // below base, and so becomes 2073.
            const int base = Aujourdhui().year() - 50;
            int annee = base / 100 * 100 + valeurs[2];
            if (annee < base)
                annee += 100;
            valeurs[2] = annee;
        }
    }
    // After a failed part the values may still be zero or incomplete, so ok is tested along with
    // the calendar check, which refuses dates such as 31/02.
    const QDate date(valeurs[2], valeurs[1], valeurs[0]);
    if (!ok || !date.isValid())
        throw ErreurLecture{QLatin1Char('\'') + texte + QStringLiteral("' n'est pas une date correcte.")};
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

// A two-digit-year date of a kind-2 file, as "dd/mm/yyyy".
QString DateType2(const QString& stockee)
{
    if (stockee.isEmpty())
        return {};
    // A first digit of 5 to 9 cannot begin a day, so the text is read year first: "85/04/12" is
    // rearranged to "12/04/85". Other texts are read day first. The separators at positions 2 and
    // 5 are not examined.
    const QChar premier = stockee.at(0);
    if (premier >= u'5' && premier <= u'9')
        return ConvertirDate(stockee.mid(6, 2) + QLatin1Char('/') + stockee.mid(3, 2) + QLatin1Char('/')
                             + stockee.left(2));
    return ConvertirDate(stockee.left(2) + QLatin1Char('/') + stockee.mid(3, 2) + QLatin1Char('/')
                         + stockee.mid(6, 2));
}

class FichierAbsences
{
public:
    FichierAbsences(QByteArray donnees, const Disposition& disposition, int type)
        : donnees_(std::move(donnees)), disposition_(disposition), type_(type)
    {
    }

    // Reads records from the first until Trouve accepts one; a record cut
    // short at the end of the file is a read error, as reading it was.
    template <class Critere>
    std::optional<Enregistrement> Parcourir(Critere trouve) const
    {
        // A fresh reader for each call lets the lookup run several searches over the same bytes.
        LecteurEnregistrements flux(donnees_);
        while (!flux.Fin()) {
            // Checked as the scan advances: a match in an earlier record returns before a cut tail
            // is noticed.
            if (flux.Restant() < disposition_.taille)
                throw ErreurLecture{kFinFichierInattendue};
            LecteurEnregistrements enregistrement = flux.LireSousFlux(disposition_.taille);
            Enregistrement e = Lire(enregistrement);
            if (trouve(e))
                return e;
        }
        return std::nullopt;
    }

private:
    Enregistrement Lire(LecteurEnregistrements& lecteur) const
    {
        Enregistrement e;
        e.nom = lecteur.LireTexte(kLongueurNomEleve);
        e.prenom = lecteur.LireTexte(kLongueurNomEleve);
        e.date = lecteur.LireTexte(disposition_.longueurDate);
        if (disposition_.avecNumero)
            e.numero = lecteur.LireTexte(5);
        // The counters are reached by their offset in the record, not from where the last text
        // ended.
        lecteur.Positionner(disposition_.positionCompteurs);
        for (int i = 0; i < disposition_.nombreCompteurs; ++i)
            e.compteurs[i] = lecteur.LireEntier16();
        // Converted before the criterion sees the record, so dates compare as "dd/mm/yyyy". An
        // incorrect date therefore stops the search even when the record belongs to another
        // student.
        if (type_ == 2)
            e.date = DateType2(e.date);
        return e;
    }

    QByteArray donnees_;
    Disposition disposition_;
    int type_;
};

// The file named by a synthesis, kept inside the data folder. A name that
// holds a separator or ".." points elsewhere: that file is missing here,
// never taken for the same name with the separators dropped.
QString CheminFichierAbsences(const QString& nom)
{
    if (nom.isEmpty() || nom != NomSansChemin(nom))
        return {};
    const QString chemin = ResoudreChemin(AvecSeparateurFinal(CheminBase) + nom);
    const QFileInfo info(chemin);
    if (!info.isFile())
        return {};
    // Both sides are canonical: the data folder may itself be reached through a link, but a file
    // link leading out of it, or into a sub-folder, is refused.
    const QString dossier = QFileInfo(AvecSeparateurFinal(CheminBase)).canonicalFilePath();
    if (dossier.isEmpty() || QFileInfo(info.canonicalFilePath()).path() != dossier)
        return {};
    return chemin;
}

} // namespace

TAbsencesEleve ChercherAbsencesEleve(int TypeSource, const QString& NomFichier, const QString& Nom,
                                     const QString& Prenom, const QString& DateNaissance, const QString& Numero)
{
    // Starts with empty texts and counters at 999; every early return hands back this state.
    TAbsencesEleve Resultat;
    const std::optional<Disposition> disposition = DispositionDuType(TypeSource);
    if (!disposition)
        return Resultat;
    const QString nom = Complete(Nom);
    const QString prenom = Complete(Prenom);
    const QString chemin = CheminFichierAbsences(NomFichier);
    if (chemin.isEmpty())
        return Resultat;

    // The result is filled after the searches have ended, so a read error leaves it at its
    // defaults.
    try {
        QByteArray donnees;
        QString erreur;
        if (!LireFichierOctets(chemin, donnees, &erreur))
            throw ErreurLecture{erreur};
        const FichierAbsences fichier(std::move(donnees), *disposition, TypeSource);

        const QString numero = NumeroComplete(Numero);
        // Kind 2 holds no number; kinds 3 and 5 use theirs only when the option is set.
        const bool parNumero =
            !numero.isEmpty() && (TypeSource == 1 || ((TypeSource == 3 || TypeSource == 5) && Options.UtiliserCodeGep));
        std::optional<Enregistrement> trouve;
        if (parNumero)
            trouve = fichier.Parcourir(
                [&numero](const Enregistrement& e) { return EstEgalSansAccents(NumeroComplete(e.numero), numero); });
        // Also the fallback when a number search found nothing. Kind 5 is left out, so without a
        // usable number it yields no student.
        if (!trouve && TypeSource != 5)
            trouve = fichier.Parcourir([&](const Enregistrement& e) {
                return EstEgalSansAccents(e.nom, nom) && PrenomsEgaux(e.prenom, prenom)
                       && EstEgalSansAccents(e.date, DateNaissance);
            });
        bool prenomCourt = false;
        // A second full pass, so that an exact first name anywhere in the file wins over a
        // shortened one nearer the start. "Marie Anne" can then match "Marie Claire" if surname
        // and birth date agree.
        if (!trouve && TypeSource == 2) {
            // The padding added by Complete supplies the blank that ends a single first name:
            // "Jean" comes out whole instead of empty.
            const QString court = AvantPremierBlanc(prenom);
            trouve = fichier.Parcourir([&](const Enregistrement& e) {
                return EstEgalSansAccents(e.nom, nom) && PrenomsEgaux(AvantPremierBlanc(e.prenom), court)
                       && EstEgalSansAccents(e.date, DateNaissance);
            });
            prenomCourt = true;
        }
        if (!trouve)
            return Resultat;

        Resultat.Nom = trouve->nom;
        Resultat.Prenom = prenomCourt ? AvantPremierBlanc(trouve->prenom) : trouve->prenom;
        if (TypeSource != 5)
            Resultat.DateNaissance = trouve->date;
        if (TypeSource != 2)
            Resultat.Numero = trouve->numero;
        // Slots not assigned below keep 999. A kind 1 record holding 4, 6 and 2 gives 999, 4, 999,
        // 6, 2, 999, 999.
        const auto& c = trouve->compteurs;
        switch (TypeSource) {
        case 1:
            Resultat.Compteurs[1] = c[0];
            Resultat.Compteurs[3] = c[1];
            Resultat.Compteurs[4] = c[2];
            break;
        case 2:
            Resultat.Compteurs[1] = c[3];
            Resultat.Compteurs[3] = c[5];
            Resultat.Compteurs[4] = c[6];
            break;
        case 3:
            Resultat.Compteurs = c;
            break;
        case 5:
            Resultat.Compteurs[0] = c[0];
            Resultat.Compteurs[1] = c[1];
            Resultat.Compteurs[4] = c[4];
            break;
        default:
            break;
        }
    } catch (const ErreurLecture& erreur) {
        // The path where it was looked for: a bare name says not which
        // folder holds the file that could not be read.
        SignalerErreur(QStringLiteral("Impossible de charger le fichier ") + chemin + QStringLiteral("  : "),
                       erreur.texte);
    }
    return Resultat;
}

} // namespace qv
