/*
 * Draws the top of a report card or transcript: the school's frame with its logo, the student's
 * identity box, the title, the responsible person's address and a small chart of the marks.
 * Positions are given in sheet units and turned into device units by ConvertirX and ConvertirY,
 * which also take the preview flag. The drawing functions share the canvas, the print copy of the
 * table and its option flags, and return quietly when what they need is absent. ChargerLogo must
 * have run for a logo to appear, and CalculerPositionAdresseY must run before the address or the
 * chart, since both read PositionAdresseY.
 */
#include "printing/bulletins/entetebulletin.h"

#include "base/constantes.h"
#include "base/fichieroptions.h"
#include "base/fichiersoutils.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/modele.h"
#include "base/nomecole.h"
#include "base/outils.h"
#include "base/photos.h"
#include "base/reglesbase.h"
#include "platform/boitemessage.h"
#include "platform/nomsfichiers.h"
#include "printing/canevas.h"
#include "printing/miseenpagebulletin.h"
#include "printing/pageimpression.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include <QFileInfo>

#include <algorithm>

namespace qv {

QImage LogoBmp;
QImage LogoJpeg;
int PositionAdresseY = 500;

namespace {

// The font-size table has entries 3..50 only.
int TailleEntete(int Nominale)
{
    // Clamping keeps the index inside the filled entries: a nominal 72 reads entry 50, and 0 reads
    // entry 3.
    return TaillesPolice[static_cast<std::size_t>(std::clamp(Nominale, 3, 50))];
}

// The family is set first, because it arrives as a fresh QFont; size, bold and italic are then
// applied on top. Omitted style arguments therefore switch bold and italic off.
void PolicePageEntete(TCanevas& C, const QString& Nom, int Taille, bool Gras = false, bool Italique = false)
{
    QFont police(Nom);
    C.SetPolice(police);
    C.SetTaillePolice(Taille);
    C.SetGras(Gras);
    C.SetItalique(Italique);
}

const std::array<bool, 122>& OptionsCopieEntete()
{
    // Stands in when there is no table, so every option reads as false. It is static because the
    // function returns a reference.
    static const std::array<bool, 122> aucune{};
    return TableauImpression ? TableauImpression->OptionsImpression : aucune;
}

// The margins are set aside while a block sits at a fixed place of the
// sheet, and come back whatever happens.
class MargesNullesEntete
{
public:
    // The initialiser list saves the four margins before the body clears them.
    MargesNullesEntete()
        : g_(Options.MargeGauche), d_(Options.MargeDroite), h_(Options.MargeHaut), b_(Options.MargeBas)
    {
        Options.MargeGauche = Options.MargeDroite = Options.MargeHaut = Options.MargeBas = 0;
    }
    ~MargesNullesEntete()
    {
        Options.MargeGauche = g_;
        Options.MargeDroite = d_;
        Options.MargeHaut = h_;
        Options.MargeBas = b_;
    }
    // A copy would restore the margins a second time when it was destroyed, so copying is ruled
    // out.
    MargesNullesEntete(const MargesNullesEntete&) = delete;
    MargesNullesEntete& operator=(const MargesNullesEntete&) = delete;

private:
    int32_t g_, d_, h_, b_;
};

// A student's lowest, highest or average mark text as a number; nothing
// for a text that is not one.
bool ValeurTexteEntete(const QString& Texte, double& Valeur)
{
    // A negative result counts as "not a number", while 0 is a valid mark. Valeur is overwritten
    // even when the answer is false.
    Valeur = ConvertirEnReel(Texte.trimmed());
    return Valeur >= 0;
}

// Gives the factor that brings a column's marks back to a scale of 20 when they are divided by it.
// For genre 1 with valeur 40 it is 2, so a mark of 30 is plotted at 15; genre 3 uses coef / autre.
// A coefficient that cannot be analysed leaves the marks as they are.
double EchelleColonneEntete(const QString& Coefficient)
{
    double valeur = 0, coef = 0, autre = 0;
    uint8_t genre = 0;
    if (!AnalyserCoefficient(Coefficient, valeur, genre, coef, autre))
        return 1;
    if (genre == 1 && valeur > 0)
        return valeur / 20;
    if (genre == 3)
        return autre == 0 ? 1 : coef / autre;
    return 1;
}

} // namespace

void ChargerLogo()
{
    // Both images are emptied first, so a failed or skipped load never leaves the previous logo in
    // place.
    LogoBmp = QImage();
    LogoJpeg = QImage();
    if (TypeEtablissement == 3)
        return;
    const QString dossier = DossierLogo();
    const QString bmp = dossier.isEmpty() ? QString() : ResoudreChemin(CheminLogo(dossier, QStringLiteral(".bmp")));
    const QString jpg = dossier.isEmpty() ? QString() : ResoudreChemin(CheminLogo(dossier, QStringLiteral(".jpg")));
    // The .bmp wins when both files exist. A JPEG is also put into LogoBmp, which is the image the
    // header drawing reads.
    if (QFileInfo(bmp).isFile()) {
        LogoBmp = ChargerImagePhoto(bmp);
    } else if (QFileInfo(jpg).isFile()) {
        LogoJpeg = LireImageJpeg(jpg);
        LogoBmp = LogoJpeg;
    } else {
        AfficherMessage(TypeMessage::Avertissement,
                        QStringLiteral("Il manque le fichier ") + CodeEtablissement + QStringLiteral(".jpg ou ")
                            + CodeEtablissement + QStringLiteral(".bmp"),
                        BoutonsMessage::Ok);
    }
}

void LibererLogo()
{
    LogoBmp = QImage();
    LogoJpeg = QImage();
}

int CalculerPositionAdresseY(int PositionAdresse)
{
    // The option is shifted by 240 and held between 340 and 500: 50 gives 340, 150 gives 390 and
    // 300 gives 500.
    PositionAdresseY = std::clamp(PositionAdresse + 240, 340, 500);
    return PositionAdresseY;
}

// Places the logo in the 240-high school frame. An image at least 240 high is scaled to 236,
// leaving 2 units above and below: 400 by 480 becomes about 197 wide. A smaller one keeps its size
// and is centred, so a height of 100 runs from Y + 70 to Y + 170. An empty size gives a null
// rectangle, which callers test.
QRect RectangleLogo(int Y, const QSize& Taille)
{
    const int h = Taille.height();
    const int w = Taille.width();
    if (h <= 0 || w <= 0)
        return {};
    if (h >= 240)
        return QRect(QPoint(5, Y + 2), QPoint(ArrondiPair(static_cast<long double>(w) / h * 236) + 5, Y + 238));
    return QRect(QPoint(5, Y + 120 - h / 2), QPoint(w + 5, Y + 120 + h / 2));
}

int EcartLignesIdentite(int NombreLignes)
{
    // Keeps the last line inside the 240-high box, the first one starting 5 units down: four lines
    // put the last at 5 + 3 * 60 = 185, five at 5 + 4 * 45 = 185, six at 5 + 5 * 38 = 195.
    return NombreLignes >= 6 ? 38 : NombreLignes == 5 ? 45 : 60;
}

QString TexteTitreBulletin(const TGrilleTableau& Tableau, bool Releve, int Periode)
{
    const auto& O = Tableau.OptionsImpression;
    const auto& T = Tableau.TextesBulletin;
    // The index just past the last period stands for the whole year. It has to be dealt with
    // before GetTypePeriode or GetNomPeriode is asked about the period.
    const bool annee = Periode == Tableau.GetNombrePeriodes();
    if (Releve) {
        // A transcript that is not by period is titled by its dates, and Periode then plays no
        // part.
        if (!O[OptionBulletin::ReleveParPeriode])
            return T[22] + QLatin1Char(' ') + Tableau.GetDateDebut().toString(QStringLiteral("dd/MM/yyyy"))
                + QStringLiteral(" au ") + Tableau.GetDateFin().toString(QStringLiteral("dd/MM/yyyy"));
        if (annee)
            return QStringLiteral("Relevé de notes annuel");
        return T[22] + QLatin1Char(' ') + Tableau.GetNomPeriode(Periode);
    }
    if (annee)
        return QStringLiteral("Bulletin annuel");
    if (Tableau.GetTypePeriode(Periode) == 0)
        return T[21] + QLatin1Char(' ') + Tableau.GetNomPeriode(Periode);
    return T[21];
}

QString CiviliteImprimee(int Code)
{
    // A code outside the table gives an empty text, which the address block takes as "no civility"
    // and prints the name without a leading blank.
    if (Code < 0 || Code >= static_cast<int>(Civilites.size()))
        return {};
    if (Code == 3 && Options.RemplacerCivilite)
        return Options.CiviliteParDefaut;
    return Civilites[static_cast<std::size_t>(Code)];
}

void EcrireEnteteEtablissement(int Y, bool Apercu)
{
    if (!CanevasImpression)
        return;
    TCanevas& c = *CanevasImpression;
    const auto X = [Apercu](int x) { return ConvertirX(Apercu, x); };
    const auto Yc = [Apercu](int y) { return ConvertirY(Apercu, y); };
    const QRect logo = LogoBmp.isNull() ? QRect() : RectangleLogo(Y, LogoBmp.size());

    c.StyleTrait = StylePinceau::Plein;
    c.CouleurPinceau = Couleur(0x000000);
    c.Rectangle(X(0), Yc(Y), X(900), Yc(Y + 240));
    // QRect built from two points includes its lower right corner, hence the - 1 on both device
    // coordinates.
    if (TypeEtablissement != 3 && !logo.isNull())
        DessinerBitmap(c, QRect(QPoint(X(logo.left()), Yc(logo.top())), QPoint(X(logo.right()) - 1, Yc(logo.bottom()) - 1)),
                       LogoBmp);

    c.StyleFond = StyleBrosse::Vide;
    // Declared outside the loop on purpose: a block whose Style is not 0 to 3 keeps the bold and
    // italic of the block before it.
    bool gras = false, italique = false;
    for (const TBlocEntete& e : EnteteEtablissement) {
        if (e.Style >= 0 && e.Style <= 3) {
            gras = e.Style == 1 || e.Style == 3;
            italique = e.Style == 2 || e.Style == 3;
        }
        // For establishment type 3 the block's own font and size are ignored in favour of the
        // print font; its style and position still apply.
        if (TypeEtablissement != 3)
            PolicePageEntete(c, e.Police, TailleEntete(e.Taille), gras, italique);
        else
            PolicePageEntete(c, Options.PoliceImpression.family(), TaillesPolice[9], gras, italique);
        c.EcrireTexte(X(e.X), Yc(Y + e.Y), e.Texte);
    }
}

void EcrireIdentiteEleve(bool Releve, const TEleve& Eleve, int Y, bool Apercu)
{
    if (!CanevasImpression)
        return;
    TCanevas& c = *CanevasImpression;
    const auto X = [Apercu](int x) { return ConvertirX(Apercu, x); };
    const auto Yc = [Apercu](int y) { return ConvertirY(Apercu, y); };
    const auto& O = OptionsCopieEntete();
    // Picks the report card's or the transcript's option number for the same setting, so R(87, 88)
    // reads option 87 on a report card and 88 on a transcript.
    const auto R = [&O, Releve](int Bulletin, int Releve_) { return O[static_cast<std::size_t>(Releve ? Releve_ : Bulletin)]; };

    // On a single landscape A3 sheet the report card's box stays in the left part of the page,
    // starting at 950. Otherwise it takes the last 1050 units of the printable width.
    const bool demiFeuille = !Releve && O[OptionBulletin::UneSeuleFeuille] && O[OptionBulletin::FeuilleA3]
        && !O[OptionBulletin::Portrait];
    const int gauche = demiFeuille ? 950 : LargeurImprimable - 1050;
    const int droite = demiFeuille ? (LargeurImprimable >= 2901 ? 2000 : 1800) : LargeurImprimable;
    c.StyleTrait = StylePinceau::Plein;
    c.CouleurPinceau = Couleur(0x000000);
    c.Rectangle(X(gauche), Yc(Y), X(droite) - 2, Yc(Y + 240));
    c.StyleFond = StyleBrosse::Vide;
    const QString nomPolice = Options.PoliceImpression.family();
    PolicePageEntete(c, nomPolice, TaillesPolice[9]);

    const QString etiquetteAnnee = ModeUniversite ? QStringLiteral("Année universitaire") : QStringLiteral("Année scolaire");
    const int xLibelle = X(gauche + 5);
    // The year label fixes the column of the colons for all the lines. It is measured in the plain
    // font just set, so the font must be chosen before these widths are taken.
    const int xDeuxPoints = xLibelle + c.LargeurTexte(etiquetteAnnee);
    const int xValeur = xLibelle + c.LargeurTexte(etiquetteAnnee + QStringLiteral(" :  "));

    const bool ligneNumero = R(87, 88);
    const bool ligneRegime = R(31, 35);
    // The count must match the lines written below: name, birth, class and year are fixed, number
    // and regime are optional. A new line needs to be counted here or the box overflows.
    const int P = EcartLignesIdentite(4 + (ligneNumero ? 1 : 0) + (ligneRegime ? 1 : 0));
    int y = Y + 5;
    // Returns the device x where the value ends.
    const auto ligne = [&](const QString& Libelle, const QString& Valeur, bool Gras) {
        c.SetGras(false);
        c.EcrireTexte(xLibelle, Yc(y), Libelle);
        c.EcrireTexte(xDeuxPoints, Yc(y), QStringLiteral(" :"));
        c.SetGras(Gras);
        c.EcrireTexte(xValeur, Yc(y), Valeur);
        // Measured while the value's own weight is still active, because text added after it on
        // the same line starts from this position.
        const int fin = xValeur + c.LargeurTexte(Valeur);
        c.SetGras(false);
        return fin;
    };

    ligne(QStringLiteral("Nom - Prénom"), Eleve.Nom.Texte() + QLatin1Char(' ') + Eleve.Prenom.Texte(), true);
    y += P;

    const QString sexe = Eleve.Sexe;
    const QString ne = sexe == QLatin1String("M") ? QStringLiteral("Né le")
        : sexe == QLatin1String("F")             ? QStringLiteral("Née le")
                                                 : QStringLiteral("Né(e) le");
    const int finDate = ligne(ne, Eleve.DateNaissance, false);
    if (R(98, 100))
        c.EcrireTexte(finDate + c.LargeurTexte(QStringLiteral("   -   ")), Yc(y), QStringLiteral("Sexe : ") + sexe);
    y += P;

    int idClasse = Eleve.ClasseId;
    const int classeSynthese = TableauImpression ? TableauImpression->GetIdClasse() : 0;
    // The table's class, when it has one, replaces the student's own, so the class printed and the
    // headcount below both belong to the class of the document.
    if (classeSynthese > 0 && (idClasse == -10 || idClasse != classeSynthese))
        idClasse = classeSynthese;
    const QString code = GetCodeClasse(idClasse);
    bool parNom = false;
    if (Releve) {
        parNom = O[64];
    } else if (TableauImpression) {
        const int periode = TableauImpression->GetPeriodeCourante();
        // The comparison comes first so that GetTypePeriode is not called with the whole-year
        // index, which falls under option 63 like the periods of type 0.
        parNom = periode < TableauImpression->GetNombrePeriodes() && TableauImpression->GetTypePeriode(periode) != 0
            ? O[65]
            : O[63];
    }
    const int finClasse = ligne(ModeUniversite ? QStringLiteral("Promotion") : QStringLiteral("Classe"),
                                parNom ? GetNomClasseParCode(code) : code, true);
    if (R(97, 99)) {
        const auto effectif = std::count_if(ListeEleves.begin(), ListeEleves.end(),
                                            [idClasse](const auto& e) { return e->ClasseId == idClasse; });
        // The right limit leaves out the 200 units where the photo will be drawn, or just 5 when
        // there is none.
        const int limite = X(droite - (R(OptionBulletin::Photo, 36) ? 200 : 5));
        const int x = finClasse + c.LargeurTexte(QStringLiteral("   "));
        const QString long_ = QStringLiteral("(") + QString::number(effectif) + QStringLiteral(" élèves)");
        const QString court = QStringLiteral("(") + QString::number(effectif) + QStringLiteral(" el)");
        // The long wording is tried first, then the short one after the class. If neither fits,
        // the short one goes under the labels, right-aligned so that it ends where the colon
        // stands.
        if (x + c.LargeurTexte(long_) < limite)
            c.EcrireTexte(x, Yc(y), long_);
        else if (x + c.LargeurTexte(court) < limite)
            c.EcrireTexte(x, Yc(y), court);
        else
            c.EcrireTexte(xLibelle + c.LargeurTexte(etiquetteAnnee) - c.LargeurTexte(court), Yc(y), court);
    }
    y += P;

    if (ligneNumero) {
        if (Options.CodeEleve2Actif)
            ligne(QStringLiteral("Numéro élève"), Eleve.CodeEleve2, false);
        else
            ligne(QStringLiteral("Numéro INE"), Eleve.INE, false);
        y += P;
    }
    if (ligneRegime) {
        // The index is checked against the table, so an unknown regime prints its label with an
        // empty value.
        ligne(QStringLiteral("Régime"), Eleve.Regime < LibellesRegimes.size() ? LibellesRegimes[Eleve.Regime] : QString(),
              false);
        y += P;
    }
    const int finAnnee = ligne(etiquetteAnnee, GetLibelleAnneeScolaire(), false);
    if (R(OptionBulletin::Redoublement, 34)) {
        QString note;
        // With configurable repeats the wording comes from the student's repeat id, and an empty
        // wording prints nothing; the Redoublant flag counts only in the other mode.
        if (Options.RedoublementParametrable) {
            const QString libelle = GetLibelleRedoublement(Eleve.RedoublementId);
            if (!libelle.isEmpty())
                note = QStringLiteral("(") + libelle + QStringLiteral(")");
        } else if (Eleve.Redoublant) {
            note = QStringLiteral("(Redoublement)");
        }
        if (!note.isEmpty()) {
            c.SetTaillePolice(TaillesPolice[8]);
            // X(15) - X(0) converts a length: any offset that ConvertirX adds to a position
            // cancels out. The same form is used for the corner radii of the address box.
            c.EcrireTexte(finAnnee + X(15) - X(0), Yc(y), note);
        }
    }
    c.SetTaillePolice(TaillesPolice[9]);

    if (R(OptionBulletin::Photo, 36)) {
        QString fichier;
        bool trouve = false;
        ChercherPhoto(fichier, Eleve, trouve);
        if (trouve && QFileInfo(fichier).isFile()) {
            const QImage photo = ChargerImagePhoto(fichier);
            // An unreadable image stops here, which also keeps a zero height out of the division
            // below.
            if (!photo.isNull()) {
                const int g = droite - 200;
                // The photo fills the 240 units of the box's height and its width follows: 300 by
                // 400 pixels gives 180, within the 200 reserved.
                const int largeur = ArrondiPair(240.0L * photo.width() / photo.height());
                DessinerBitmap(c, QRect(QPoint(X(g), Yc(Y)), QPoint(X(g + largeur) - 1, Yc(Y + 240) - 1)), photo);
            }
        }
    }
}

void EcrireTitreBulletin(bool Releve, int Y, int Periode, bool Apercu)
{
    if (!CanevasImpression || !TableauImpression)
        return;
    TCanevas& c = *CanevasImpression;
    const auto& O = TableauImpression->OptionsImpression;
    PolicePageEntete(c, Options.PoliceImpression.family(), TaillesPolice[14], true);
    c.StyleFond = StyleBrosse::Vide;
    // On a single landscape A3 sheet that also carries the address, the title is centred on the
    // left half, at a quarter of the width; in the other cases it is centred on the whole width.
    const bool gauche = !Releve && O[OptionBulletin::AdresseResponsable] && O[OptionBulletin::UneSeuleFeuille]
        && O[OptionBulletin::FeuilleA3] && !O[OptionBulletin::Portrait];
    const int x = gauche ? LargeurImprimable / 4 : LargeurImprimable / 2;
    EcrireTexteCentre(ConvertirX(Apercu, x), ConvertirY(Apercu, Y + 250), TexteTitreBulletin(*TableauImpression, Releve, Periode));
    c.SetGras(false);
}

void EcrireAdresseResponsable(const TEleve& Eleve, bool Apercu, int Responsable)
{
    if (!CanevasImpression)
        return;
    TCanevas& c = *CanevasImpression;
    QString civilite, nom, prenom, adresse1, adresse2, codePostal, ville;
    const QString cle = Eleve.CleResponsables;
    const auto it = std::find_if(ListeParents.begin(), ListeParents.end(),
                                 [&cle](const auto& p) { return p->Cle.Texte() == cle; });
    // When no parent has the student's key the texts stay empty, yet the frame is still drawn.
    if (it != ListeParents.end()) {
        const TParent& p = **it;
        // Any value other than 2 selects the first responsible person.
        const bool premier = Responsable != 2;
        civilite = CiviliteImprimee(premier ? p.Civilite1 : p.Civilite2);
        nom = premier ? p.Nom1 : p.Nom2;
        prenom = premier ? p.Prenom1 : p.Prenom2;
        adresse1 = premier ? p.Adresse1Resp1 : p.Adresse1Resp2;
        adresse2 = premier ? p.Adresse2Resp1 : p.Adresse2Resp2;
        codePostal = premier ? p.CodePostal1 : p.CodePostal2;
        ville = premier ? p.Ville1 : p.Ville2;
        // Drops one trailing control character, such as a carriage return, which would otherwise
        // be sent to the canvas with the town.
        if (!ville.isEmpty() && ville.back().unicode() < 32)
            ville.chop(1);
    }

    // Must stay a named object declared before the first conversion: the margins are zero until it
    // is destroyed at the end of the function, whereas an unnamed temporary would restore them at
    // once.
    const MargesNullesEntete marges;
    const auto X = [Apercu](int x) { return ConvertirX(Apercu, x); };
    const auto Yc = [Apercu](int y) { return ConvertirY(Apercu, y); };
    c.StyleTrait = StylePinceau::Plein;
    c.CouleurPinceau = Couleur(0x000000);
    c.StyleFond = StyleBrosse::Vide;
    c.RectangleArrondi(X(950), Yc(PositionAdresseY), std::min(X(2000), X(LargeurImprimable) - 1),
                       Yc(PositionAdresseY + 350), X(200) - X(0), Yc(100) - Yc(0));
    PolicePageEntete(c, Options.PoliceImpression.family(), TaillesPolice[10]);
    const QString identite = civilite.isEmpty() ? nom + QLatin1Char(' ') + prenom
                                                : civilite + QLatin1Char(' ') + nom + QLatin1Char(' ') + prenom;
    const QString lignes[] = {identite, adresse1, adresse2, codePostal + QStringLiteral("  ") + ville};
    int decalage = 50;
    // Empty address lines keep their row, so the four lines always stand at 50, 110, 170 and 230
    // units below the top of the frame.
    for (const QString& l : lignes) {
        c.EcrireTexte(X(1050), Yc(PositionAdresseY + decalage), l);
        decalage += 60;
    }
}

void DessinerGraphiqueEntete(int LigneEleve, int Periode, bool Apercu)
{
    if (!CanevasImpression || !TableauImpression)
        return;
    TCanevas& c = *CanevasImpression;
    TGrilleTableau& t = *TableauImpression;
    QRect boite;
    // On a sheet up to 2900 wide the chart stops where the address box begins. On a wider one it
    // lies in the right half, clear of the address, and can go down to that box's lower edge.
    if (LargeurImprimable <= 2900)
        boite = QRect(QPoint(ConvertirX(Apercu, 1950), ConvertirY(Apercu, 0)),
                      QPoint(ConvertirX(Apercu, LargeurImprimable), ConvertirY(Apercu, PositionAdresseY)));
    else
        boite = QRect(QPoint(ConvertirX(Apercu, LargeurImprimable / 2 + 100), ConvertirY(Apercu, 0)),
                      QPoint(ConvertirX(Apercu, LargeurImprimable), ConvertirY(Apercu, PositionAdresseY + 350)));
    const int gauche = boite.left(), haut = boite.top(), droite = boite.right(), bas = boite.bottom();
    c.StyleTrait = StylePinceau::Plein;
    c.CouleurPinceau = Couleur(0x000000);
    c.StyleFond = StyleBrosse::Vide;
    c.Rectangle(gauche, haut, droite, bas);

    // Only columns where this student has a mark are plotted. The original column numbers are
    // kept, since the later reads need them. With none, the empty frame remains.
    std::vector<int> colonnes;
    const int nombre = t.GetNombreColonnes(Periode, true);
    for (int col = 0; col < nombre; ++col) {
        double v = 0;
        if (t.LireValeurNote(Periode, col, LigneEleve, v))
            colonnes.push_back(col);
    }
    if (colonnes.empty())
        return;
    const int n = static_cast<int>(colonnes.size());
    // Height of the band under the axis that holds the column titles; the 20 steps of the scale
    // share what is left, each s high.
    const int B = ConvertirY(Apercu, 50);
    const int base = bas - B;
    const int s = ArrondiPair(static_cast<long double>(bas - haut - B) / 20);
    for (int k = 1; k <= 20; ++k) {
        c.CouleurPinceau = k == 10 ? Couleur(255) : Couleur(0x808080);
        c.StyleTrait = StylePinceau::Plein;
        c.Ligne(gauche, base - s * k, droite, base - s * k);
    }
    // Each column gets a slot of 3 * S, with its level line on the middle third. With a width of
    // 900 and three columns S is 100, and the second column's line runs from 400 to 500.
    const int S = ArrondiPair(static_cast<long double>(droite - gauche) / (3 * n));
    // Device y of a mark m on a column of factor F. It grows downwards, so the height is taken off
    // the base: with s = 50, a mark of 30 and F = 2 stand 750 above it.
    const auto hauteur = [&](double m, double F) { return base - static_cast<int>(ArrondiPair(s * m / F)); };
    PolicePageEntete(c, Options.PoliceImpression.family(), TaillesPolice[7]);
    int yEleve = 0, yClasse = 0;
    bool moyennePrecedente = false;
    for (int i = 0; i < n; ++i) {
        const int col = colonnes[static_cast<std::size_t>(i)];
        const double F = EchelleColonneEntete(t.GetCoefficient(Periode, col));
        const int x1 = gauche + S + 3 * i * S;
        const int x2 = gauche + S * (3 * i + 2);
        double mini = 0, maxi = 0, moyenne = 0, note = 0;
        t.LireValeurNote(Periode, col, LigneEleve, note);
        // The band between the lowest and highest marks is drawn only when both are numbers, and
        // before the lines so that it does not cover them.
        if (ValeurTexteEntete(t.GetNoteMin(Periode, col), mini) && ValeurTexteEntete(t.GetNoteMax(Periode, col), maxi)) {
            c.StyleTrait = StylePinceau::Aucun;
            c.StyleFond = StyleBrosse::Plein;
            c.CouleurBrosse = EclaircirCouleur(Couleur(0x00FFFF), 40);
            c.Rectangle(x1, hauteur(maxi, F), x2, hauteur(mini, F));
            c.StyleFond = StyleBrosse::Vide;
        }
        const int y = hauteur(note, F);
        c.StyleTrait = StylePinceau::Plein;
        c.CouleurPinceau = Couleur(0x000000);
        // Joins the end of the previous level to the start of this one: for i = 1 it begins at 2 *
        // S, which is x2 of column 0.
        if (i > 0)
            c.Ligne(gauche + S * (3 * i - 1), yEleve, x1, y);
        c.Ligne(x1, y, x2, y);
        yEleve = y;
        const bool aMoyenne = ValeurTexteEntete(t.GetMoyenneColonne(Periode, col), moyenne);
        if (aMoyenne) {
            const int ym = hauteur(moyenne, F);
            c.StyleTrait = StylePinceau::Points;
            c.CouleurPinceau = Couleur(255);
            // The class line is broken around a column without an average, because yClasse would
            // then still hold the level of an earlier column.
            if (i > 0 && moyennePrecedente)
                c.Ligne(gauche + S * (3 * i - 1), yClasse, x1, ym);
            c.Ligne(x1, ym, x2, ym);
            yClasse = ym;
        }
        moyennePrecedente = aMoyenne;

        // Slightly less than the 3 * S slot, so that neighbouring titles do not touch.
        const QString titre = TexteAjuste(c, t.GetTitreColonne(Periode, col, false), static_cast<int>(2.9 * S));
        c.EcrireTexte((x1 + x2) / 2 - c.LargeurTexte(titre) / 2, base + (B - c.HauteurTexte(titre)) / 2, titre);
    }

    // Legend and axes.
    c.StyleTrait = StylePinceau::Plein;
    // The loop may have left a dotted, coloured pen, so the student's legend sample needs it
    // reset.
    c.CouleurPinceau = Couleur(0x000000);
    // Top of the scale, computed from the rounded step s, so it can differ slightly from the
    // frame's top edge.
    const int haut20 = base - 20 * s;
    const int xLegende = gauche + S / 2;
    const int xEchantillon = xLegende + c.LargeurTexte(QStringLiteral("Classe  "));
    // The two legend rows sit level with marks 19 and 18, and their samples use the same pens as
    // the curves.
    c.EcrireTexte(xLegende, haut20 + s - c.HauteurTexte(QStringLiteral("Élève")) / 2, QStringLiteral("Élève"));
    c.Ligne(xEchantillon, haut20 + s, xEchantillon + S, haut20 + s);
    c.EcrireTexte(xLegende, haut20 + 2 * s - c.HauteurTexte(QStringLiteral("Classe")) / 2, QStringLiteral("Classe"));
    c.StyleTrait = StylePinceau::Points;
    c.CouleurPinceau = Couleur(255);
    c.Ligne(xEchantillon, haut20 + 2 * s, xEchantillon + S, haut20 + 2 * s);
    c.StyleTrait = StylePinceau::Plein;
    c.CouleurPinceau = Couleur(0x000000);
    c.Ligne(gauche, base, gauche, haut20);
    c.Ligne(gauche, base, droite, base);
    c.SetTaillePolice(TaillesPolice[6]);
    for (int k = 0; k <= 20; k += 2) {
        const QString texte = k < 10 ? QStringLiteral(" %1 ").arg(k) : QStringLiteral("%1 ").arg(k);
        // The graduations end at the frame's left edge, so they are written outside the chart,
        // each centred on its line.
        c.EcrireTexte(gauche - c.LargeurTexte(texte), base - s * k - c.HauteurTexte(texte) / 2, texte);
    }
}

} // namespace qv
