/*
 * Turns what is typed in a table's mark and coefficient cells into text fit to store, or refuses
 * it. Texts are normalised first (commas to points), then read by the shared converters, where -1
 * stands for "not a number" and a coefficient's kind decides which of its values counts. The marks
 * side flags bad numbers, the coefficients side asks or reports through message boxes, and the
 * last functions pick the lowest mark or prepare a calculation context and hand it to the shared
 * averaging code. The table passed in holds the state; nothing is kept between calls.
 */
#include "tables/saisienotes.h"

#include "base/outils.h"
#include "platform/boitemessage.h"
#include "tables/contextecalcul.h"
#include "tables/grilletableau.h"
#include "tables/nombrescellules.h"

#include <charconv>
#include <cmath>

namespace qv {

namespace {

const QString kSeparateur = QStringLiteral("/ -- /");
const QString kDrapeau = QStringLiteral("!!!");

void Erreur(const QString& Texte)
{
    AfficherMessage(TypeMessage::Erreur, Texte);
}

// A whole number written with digits only.
bool EstEntier(const QString& Texte, int& Valeur)
{
    // toInt alone would also take a sign or surrounding spaces, so each character is checked
    // first. A digit string too long for an int still fails, and the caller then treats it as no
    // whole number.
    if (Texte.isEmpty())
        return false;
    for (const QChar c : Texte)
        if (c < u'0' || c > u'9')
            return false;
    bool ok = false;
    Valeur = Texte.toInt(&ok);
    return ok;
}

} // namespace

// ---- Marks ---------------------------------------------------------------------

double MaximumColonne(const QString& Coefficient)
{
    double valeur = 0, coef = 0, autre = 0;
    uint8_t genre = 0;
    if (Coefficient.isEmpty() || !AnalyserCoefficient(Coefficient, valeur, genre, coef, autre))
        return 20;
    // The analyser leaves the maximum in a different output for each kind: "/10" is kind 1 and
    // gives 10 through valeur, kind 3 gives it through coef.
    if (genre == 1)
        return valeur;
    if (genre == 3)
        return coef;
    return 20;
}

EtatNote VerifierTexteNote(QString& Texte, double Maximum, double& Valeur)
{
    Texte.replace(u',', u'.');
    Valeur = ConvertirEnReel(Texte);
    // -1 is both the converter's "not a number" answer and a number someone can type, so the text
    // itself settles which it is. With a maximum of 20, "12,5" becomes "12.5" and is valid, "25"
    // becomes "25!!!", "-1" becomes "-1!!!", and "AB" stays a code.
    if (Valeur == -1 && Texte != QLatin1String("-1"))
        return EtatNote::PasNombre;
    if (Valeur >= 0 && Valeur <= Maximum)
        return EtatNote::Valide;
    Texte += kDrapeau;
    return EtatNote::HorsLimites;
}

bool EstCodeExamen(const QString& Texte)
{
    const QString t = Texte.toUpper();
    return t == QLatin1String("AB") || t == QLatin1String("NN") || t == QLatin1String("DI");
}

bool CelluleNoteInchangee(TGrilleTableau& T, int Periode, int Colonne, int Eleve, const QString& Texte)
{
    if (Colonne == disposition::M())
        return Texte == T.GetAppreciation(Periode, Eleve);
    const QString cellule
        = T.GetCellule(TGrilleTableau::ColonneGrille(Periode, Colonne), TGrilleTableau::LigneEleves + Eleve);
    const double valeur = ConvertirEnReel(cellule);
    // A number is compared in its displayed, rounded form; a cell that does not convert is
    // compared with its stored text.
    return Texte == (valeur > -1 ? T.FormaterNote(valeur) : cellule);
}

QString JoindreAppreciation(const TGrilleTableau& T, const QString& Texte)
{
    QString p1, p2, p3;
    T.DecouperAppreciation(Texte, -1, -1, p1, p2, p3);
    // The third part may still contain separators, so it is cut at the first one. Both separators
    // are then written even when a part is empty, which keeps each part at its place.
    const qsizetype troisieme = p3.indexOf(kSeparateur);
    if (troisieme >= 0)
        p3.truncate(troisieme);
    return p1 + kSeparateur + p2 + kSeparateur + p3;
}

// ---- Coefficients ------------------------------------------------------------

QString TronquerDecimalesCoefficient(const QString& Texte)
{
    double valeur = 0, coef = 0, autre = 0;
    uint8_t genre = 0;
    // Only kind 0, a plain finite number, is cut; refused texts and the other kinds go back
    // untouched.
    if (!AnalyserCoefficient(Texte, valeur, genre, coef, autre) || genre != 0 || !std::isfinite(valeur))
        return Texte;
    // The decimals are cut on the text: through a double 4.1 would read
    // 4.0999... and lose a hundredth. An exponent form is written out first.
    QString texte = Texte.trimmed();
    if (texte.contains(u'e', Qt::CaseInsensitive)) {
        // 400 characters hold any finite double in fixed notation, whose shortest exact form stays
        // under 330. "1.2345e1" is written out as "12.345" and then cut to "12.34".
        char tampon[400];
        const auto [fin, erreur] = std::to_chars(tampon, tampon + sizeof tampon, valeur, std::chars_format::fixed);
        if (erreur != std::errc())
            return Texte;
        texte = QString::fromLatin1(tampon, fin - tampon);
    }
    if (texte.startsWith(u'+'))
        texte.remove(0, 1);
    const qsizetype point = texte.indexOf(u'.');
    if (point < 0)
        return Texte;
    QString decimales = texte.mid(point + 1);
    // Trailing zeros do not count as decimals: "4.100" has one and comes back exactly as typed,
    // while "4.129" becomes "4.12".
    while (decimales.endsWith(u'0'))
        decimales.chop(1);
    if (decimales.size() <= 2)
        return Texte;
    QString entier = texte.left(point);
    while (entier.size() > 1 && entier.startsWith(u'0'))
        entier.remove(0, 1);
    // ".129" has nothing before its point and becomes "0.12".
    if (entier.isEmpty())
        entier = QStringLiteral("0");
    // Written with the point: the coefficient reader takes no comma, and a
    // comma would leave the column out of every average.
    return entier + u'.' + decimales.left(2);
}

// The checks run in a fixed order: normalise the text, settle "M", ask about unusually large
// values, analyse, then apply the rules of main subjects and syntheses. The questions come before
// the analysis because an answer can rewrite the text, which must then pass the later rules like
// any typed one. The file is widened even when the coefficient ends up refused.
QString VerifierCoefficient(TGrilleTableau& T, int Periode, int Colonne, const QString& Nouveau,
                            const QString& Ancien, const QString& CoefGauche, const QString& CoefDroite)
{
    const QString restaure = Ancien.isEmpty() ? QStringLiteral("0") : Ancien;
    if (T.GetLargeurFichier() < Colonne + 1)
        T.SetLargeurFichier(Colonne + 1);
    const TypeTableau type = T.GetTypeTableau();
    const bool synthese = type == TypeTableau::SyntheseClasse;
    const bool annee = Periode == T.GetNombrePeriodes();
    const QString M = QStringLiteral("M");

    QString texte;
    if (Nouveau.isEmpty()) {
        texte = QStringLiteral("0");
    } else {
        texte = Nouveau;
        texte.remove(u' ');
        texte = RemplacerVirguleParPoint(texte);
        // ",5" has become ".5" by now and is completed to "0.5".
        if (texte.startsWith(u'.'))
            texte.prepend(u'0');
    }

    if (EstEgalSansAccents(Ancien, M) && synthese && annee) {
        Erreur(QStringLiteral("Impossible de modifier une colonne ayant un coefficient 'M' dans la période \"Année\". "));
        return restaure;
    }

    if (EstEgalSansAccents(texte, M)) {
        if (Colonne == 0) {
            Erreur(QStringLiteral("Le coefficient 'M' ne peut pas être saisi dans une première colonne. "));
            return restaure;
        }
        if (CoefGauche == M || CoefDroite == M || T.EstSousMatiere(Colonne, Periode)) {
            Erreur(QStringLiteral("Le coefficient 'M' ne peut pas être saisi dans cette colonne. "));
            return restaure;
        }
        if (synthese && annee) {
            Erreur(QStringLiteral("Le coefficient 'M' ne peut pas être saisi dans la période \"Année\". Vous devez "
                                  "le saisir dans une des périodes de notation."));
            return restaure;
        }
        // A lower-case "m" is accepted but stored as "M", because neighbouring columns and the
        // neutralisation compare with the exact capital.
        texte = M;
    }

    int entier = 0;
    // "/60" asks, "/50" does not. Syntheses skip the question since they refuse this kind further
    // down.
    if (texte.startsWith(u'/') && EstEntier(texte.mid(1), entier) && entier > 50 && !synthese) {
        const ReponseMessage r = AfficherMessage(
            TypeMessage::Information,
            texte + QStringLiteral(" est un coefficient très grand et inhabituel.") + QStringLiteral(" Voulez-vous corriger ?"),
            BoutonsMessage::OuiNon);
        if (r == ReponseMessage::Oui)
            return QStringLiteral("re");
    }

    if (EstEntier(texte, entier) && entier >= 20) {
        const ReponseMessage r = AfficherMessage(
            TypeMessage::Confirmation,
            texte + QStringLiteral(" est un coefficient très grand et inhabituel.")
                + QStringLiteral(" Vous avez peut-être voulu taper '/") + texte
                + QStringLiteral("'. Voulez-vous corriger ?"),
            BoutonsMessage::OuiNon);
        // "20" becomes "/20" on a yes: a weight turns into a maximum, so its kind changes before
        // the analysis below.
        if (r == ReponseMessage::Oui)
            texte.prepend(u'/');
    }

    double valeur = 0, coef = 0, autre = 0;
    uint8_t genre = 0;
    if (!AnalyserCoefficient(texte, valeur, genre, coef, autre)) {
        Erreur(texte + QStringLiteral(" n'est pas un coefficient correct. "));
        return restaure;
    }
    if (T.EstMatierePrincipale(Colonne, T.GetPeriodeCourante()) && genre != 0 && genre != 4) {
        Erreur(texte + QStringLiteral(" n'est pas un coefficient correct pour cette matière principale. Saisir un "
                                      "coefficient entier ou décimal."));
        // A main subject with no previous coefficient falls back to "1", not to the "0" used by
        // the other refusals.
        return Ancien.isEmpty() ? QStringLiteral("1") : Ancien;
    }
    if (synthese) {
        if (genre == 2 && !T.GetNomDossierLien(Colonne, Periode).isEmpty()) {
            Erreur(QStringLiteral("Action impossible : Le coefficient ") + texte
                   + QStringLiteral(" n'est pas autorisé dans une colonne comportant un lien d'importation. "));
            return Ancien;
        }
        if (genre == 1 || genre == 3) {
            Erreur(QStringLiteral("Action impossible : Le coefficient ") + texte
                   + QStringLiteral(" n'est pas valide dans une synthèse. Les coefficients acceptés sont les "
                                    "coefficients entiers, décimaux, 'M' et '+'.'"));
            return Ancien;
        }
    }
    if (genre == 0)
        texte = TronquerDecimalesCoefficient(texte);
    return texte;
}

// ---- Neutralised marks --------------------------------------------------------

int ColonneANeutraliser(TGrilleTableau& T, int Periode, int Eleve, int NombreColonnes)
{
    // Starting at 20 with a "not above" comparison lets a mark of exactly 20 be chosen, keeps
    // anything higher out, and makes the rightmost of equal marks win.
    double plusBasse = 20;
    int choisie = -1;
    for (int c = 0; c < NombreColonnes; ++c) {
        if (T.EstMatierePrincipale(c, Periode))
            continue;
        const QString coefficient = T.GetCoefficient(Periode, c);
        if (coefficient == QLatin1String("M"))
            continue;
        double v = 0;
        if (!T.LireValeurNote(Periode, c, Eleve, v))
            continue;
        double valeur = 0, coef = 0, autre = 0;
        uint8_t genre = 0;
        if (coefficient.isEmpty() || !AnalyserCoefficient(coefficient, valeur, genre, coef, autre))
            continue;
        // Marks are brought to a common scale of 20 first: 6 under "/10" counts as 12, so an 11
        // out of 20 is lower. The tests above zero prevent a division by zero.
        double surVingt = v;
        if (genre == 1 && valeur > 0)
            surVingt = v * 20 / valeur;
        else if (genre == 3 && coef > 0)
            surVingt = v * 20 / coef;
        // Comparing the values as rounded for display makes two marks that look equal tie.
        const double compare = ConvertirEnReel(T.FormaterNote(surVingt));
        if (compare <= plusBasse) {
            choisie = c;
            plusBasse = compare;
        }
    }
    return choisie;
}

bool PeriodeANotesNeutralisees(const TGrilleTableau& T, int Periode)
{
    const int largeur = T.GetLargeurFichier();
    const int eleves = T.GetNombreLignesEleves();
    for (int e = 0; e < eleves; ++e) {
        for (int c = 0; c < largeur; ++c) {
            const QString note = T.GetNote(Periode, c, e);
            // The star alone is not enough: what follows must convert to a number, so a starred
            // code is ignored.
            if (note.startsWith(u'*') && ConvertirEnReel(note.mid(1)) != -1)
                return true;
        }
    }
    return false;
}

// ---- The year views -------------------------------------------------------------

QString TexteAnneeMatiere(TGrilleTableau& T, int Colonne, int Eleve, bool AvecX)
{
    if (AvecX && EstEgalSansAccents(T.GetNote(0, Colonne, Eleve), QStringLiteral("X")))
        return QStringLiteral("X");
    ContexteCalcul contexte(T);
    return TexteAnneeMatiereDans(contexte, Colonne, Eleve);
}

GardeArrondiDemiPoint::GardeArrondiDemiPoint(TGrilleTableau& T, bool Actif) : tableau_(T), actif_(Actif)
{
    if (!actif_)
        return;
    // The step and the decimals are saved as the raw texts of their cells, so the destructor puts
    // back exactly what was there. The table must outlive the guard.
    pas_ = T.GetCellule(0, 5);
    decimales_ = T.GetCellule(1, 5);
    option_ = T.OptionArrondi;
    T.SetNombreDecimales(1);
    T.OptionArrondi = 2;
    T.SetPasArrondi(0.5);
}

GardeArrondiDemiPoint::~GardeArrondiDemiPoint()
{
    if (!actif_)
        return;
    tableau_.SetCellule(0, 5, pas_);
    tableau_.SetCellule(1, 5, decimales_);
    tableau_.OptionArrondi = option_;
}

// ---- Window computations ------------------------------------------------------------

void CalculerMoyenneEleveFenetre(TGrilleTableau& T, int Eleve, int Periode)
{
    ContexteCalcul contexte(T);
    // The window's rules must be switched on before the calculation, which reads them from this
    // context.
    contexte.ReglesFenetre = true;
    CalculerMoyenneEleveDans(contexte, Eleve, Periode);
}

bool CalculerMoyenneClasseGroupe(TGrilleTableau& T, int Periode, int Colonne, double& Valeur)
{
    if (!T.EstMatierePrincipale(Colonne, Periode))
        return false;
    int debut = Colonne - 1;
    // Walks left to the first column of the group. With the main subject in column 5 and
    // sub-subjects in 2 to 4, debut goes 4, 3, 2 and the averaged range is 2 to 4.
    while (debut > 0 && T.EstSousMatiere(debut - 1, Periode))
        --debut;
    ContexteCalcul contexte(T);
    return CalculerMoyenneClasseGroupeDans(contexte, Periode, debut, Colonne - 1, Valeur);
}

} // namespace qv
