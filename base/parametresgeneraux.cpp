/*
 * Ties the general settings in Options to the lines of a text file. Small builders each return a
 * descriptor holding a reader, a writer and two sets of defaults, and one ordered list of these
 * descriptors drives both directions, so reading and writing agree on the layout. Loading resolves
 * the path, installs defaults when the file is missing, and otherwise runs the list over the
 * lines. Saving runs the same list into memory, drops the recovery password line when it is empty,
 * then replaces the workstation's file. Options is the state both directions share.
 */
#include "base/parametresgeneraux.h"

#include "base/champsparametres.h"
#include "base/constantes.h"
#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/nomecole.h"
#include "base/lignesparametres.h"
#include "platform/nomsfichiers.h"

#include <QFileInfo>

#include <algorithm>
#include <array>

namespace qv {

namespace {

const QString kNomFichier = QStringLiteral("quarvelg.env");
// The file's name as its messages spell it.
const QString kTitreFichier = QStringLiteral("Quarvelg.env");
const QString kTahoma = QStringLiteral("Tahoma");
// Recognised only to be replaced by Tahoma, on reading as on writing, so this name does not reach
// the file.
const QString kMsSansSerif = QStringLiteral("MS Sans Serif");
// The lines the exchanged file holds; the recovery password follows them
// only when one is set, so a file without it keeps the exchanged form.
constexpr int kNombreLignes = 163;

// Bold and italic only: the file keeps no other style attribute.
int StylePolice(const QFont& police)
{
    // Bold counts 1 and italic 2: bold italic gives 3, and 0 to 3 is the range the font reader
    // accepts back.
    return (police.bold() ? 1 : 0) + (police.italic() ? 2 : 0);
}

// The inverse of StylePolice. Both attributes are set at each call, so a style of 2 turns italic
// on and also turns an earlier bold off.
void DefinirStyle(QFont& police, int style)
{
    police.setBold(style & 1);
    police.setItalic(style & 2);
}

using O = TFichierOptions;

// SansTahoma is the family to use where Tahoma is not installed; the two sets of font defaults
// pass different ones.
QString FamillePoliceParDefaut(const QString& SansTahoma)
{
    return PoliceInstallee(kTahoma) ? kTahoma : SansTahoma;
}

// The print font: its family, size and style lines.
ChampParametres ChampPolice()
{
    // The reader must take exactly three lines, whatever they hold, because the next field starts
    // at the line after them. The two sets of defaults differ: the first builds a new font,
    // falling back on Arial, while the second keeps the font object, falls back on Times New Roman
    // and clears bold and italic.
    return {[](O& o, LecteurParametres& l) {
                QString nom = l.Ligne();
                if (nom == kMsSansSerif)
                    nom = kTahoma;
                o.PoliceImpression.setFamily(nom);
                // A size of 0 is no font size; the default stands in for it.
                const uint8_t taille = l.Octet(8);
                o.PoliceImpression.setPointSize(taille == 0 ? 8 : taille);
                int32_t style = 0;
                // The line is consumed even when its text is no number; the style is then 0, plain
                // text.
                if (!LireEntierParametre(l.Ligne(), style))
                    style = 0;
                // A number outside 0 to 3 leaves the style the font already had: "3" gives bold
                // italic, "7" changes nothing.
                if (style >= 0 && style <= 3)
                    DefinirStyle(o.PoliceImpression, style);
            },
            [](O& o, EcrivainParametres& e) {
                // The replacement is made in Options itself, not only in the written text, so
                // memory and file name the same family after a save.
                if (o.PoliceImpression.family() == kMsSansSerif)
                    o.PoliceImpression.setFamily(kTahoma);
                e.Texte(o.PoliceImpression.family());
                // Qt answers -1 as the point size of a font sized in pixels; 8 is written then,
                // the same size the reader puts in place of 0.
                e.Entier(o.PoliceImpression.pointSize() > 0 ? o.PoliceImpression.pointSize() : 8);
                e.Entier(StylePolice(o.PoliceImpression));
            },
            [](O& o) {
                o.PoliceImpression = QFont(FamillePoliceParDefaut(QStringLiteral("Arial")));
                o.PoliceImpression.setPointSize(8);
            },
            [](O& o) {
                o.PoliceImpression.setFamily(FamillePoliceParDefaut(QStringLiteral("Times New Roman")));
                o.PoliceImpression.setPointSize(8);
                DefinirStyle(o.PoliceImpression, 0);
            }};
}

// A colour table, one line each, whose defaults start at entry Debut of
// CouleursParDefaut.
template <std::size_t N>
ChampParametres ChampCouleurs(std::array<TColor, N> O::*Membre, std::size_t Debut, bool DebutGroupe = false)
{
    // The same copy serves as both sets of defaults. N comes from the member's own array, so Debut
    // + N must stay within CouleursParDefaut. With Debut at 16, entry 3 of the table gets
    // CouleursParDefaut[19].
    const auto defauts = [Membre, Debut](O& o) {
        std::copy_n(CouleursParDefaut.begin() + Debut, N, (o.*Membre).begin());
    };
    return {[Membre, Debut](O& o, LecteurParametres& l) {
                // Takes N lines in all, each colour with its own fallback, so one bad line does
                // not cost its neighbours their values.
                for (std::size_t i = 0; i < N; ++i)
                    (o.*Membre)[i] = l.Entier(CouleursParDefaut[Debut + i]);
            },
            [Membre](O& o, EcrivainParametres& e) {
                for (TColor c : o.*Membre)
                    e.Entier(c);
            },
            defauts, defauts, DebutGroupe};
}

// An entry of the chart colours that the file also keeps on a line of its
// own, which wins when read; the defaults are those of the table.
ChampParametres ChampCouleurGraphique(std::size_t Indice, bool DebutGroupe = false)
{
    // 16 is the start the list gives to the chart colour table, and the two must change together.
    // Entry 38 thus has its default at 54 and entry 39 at 55, just before the separate colours at
    // 56 and 57.
    const TColor defaut = CouleursParDefaut[16 + Indice];
    // The first set of defaults is left empty because the field of the whole table already fills
    // this entry. The own line wins only because it is read after the table, so this field must
    // stay behind it in the list.
    return {[Indice, defaut](O& o, LecteurParametres& l) { o.CouleursGraphiques[Indice] = l.Entier(defaut); },
            [Indice](O& o, EcrivainParametres& e) { e.Entier(o.CouleursGraphiques[Indice]); }, {},
            [Indice, defaut](O& o) { o.CouleursGraphiques[Indice] = defaut; }, DebutGroupe};
}

// A count capped at Maximum when read.
ChampParametres ChampEntierBorne(int32_t O::*Membre, int32_t SiInvalide, int32_t Maximum, int32_t Defaut,
                                 bool DebutGroupe = false)
{
    // Starts from the ordinary integer field and replaces its reader alone; the writer and the
    // defaults stay those of ChampEntier. With a maximum of 40, a line holding 55 reads as 40 and
    // one holding 12 stays 12.
    ChampParametres champ = ChampEntier(Membre, SiInvalide, Defaut, Defaut, DebutGroupe);
    champ.Lire = [Membre, SiInvalide, Maximum](O& o, LecteurParametres& l) {
        o.*Membre = std::min(l.Entier(SiInvalide), Maximum);
    };
    return champ;
}

// The printed list's columns: one line of "1" and "0".
ChampParametres ChampColonnesListe()
{
    // Only the first three columns are printed by default.
    const auto defauts = [](O& o) {
        o.ColonnesListe.fill(false);
        o.ColonnesListe[0] = o.ColonnesListe[1] = o.ColonnesListe[2] = true;
    };
    return {[](O& o, LecteurParametres& l) {
                const QString colonnes = l.Ligne();
                // The loop follows the columns, not the text: a short line leaves the remaining
                // columns off, extra characters are ignored, and a character other than "1" means
                // off. "101" turns on columns 0 and 2 alone.
                for (size_t k = 0; k < o.ColonnesListe.size(); ++k)
                    o.ColonnesListe[k] = qsizetype(k) < colonnes.size() && colonnes[k] == QLatin1Char('1');
            },
            [](O& o, EcrivainParametres& e) {
                QString colonnes;
                for (bool c : o.ColonnesListe)
                    colonnes += c ? QLatin1Char('1') : QLatin1Char('0');
                e.Texte(colonnes);
            },
            defauts, defauts, NouveauGroupe};
}

// The version of the program that wrote the file: always this one's.
ChampParametres ChampNumeroVersion()
{
    return {[](O& o, LecteurParametres& l) {
                // An older file holds only the four digits of the version.
                QString version = l.Brouille();
                // Two zeros bring the short form to the scale of the six-digit number: "1234"
                // becomes 123400, which can then be compared with later versions. An empty line
                // becomes "00" and so gives 0, the same value as text that is no number.
                if (version.size() <= 4)
                    version += QStringLiteral("00");
                int32_t numero = 0;
                o.NumeroVersion = LireEntierParametre(version, numero) ? numero : 0;
            },
            [](O&, EcrivainParametres& e) { e.Brouille(QString::number(GetNumeroVersion())); },
            [](O& o) { o.NumeroVersion = GetNumeroVersion(); }, {}, NouveauGroupe};
}

// The lines of the file, in order.
ChampsParametres ChampsFichier()
{
    const QString titreAppr = QStringLiteral("Appréciations des professeurs - ");
    // An ordinary boolean field for its writer, defaults and group; only the reader is replaced
    // below.
    ChampParametres saisieSyntheses = ChampBooleen(&O::SaisieSynthesesNiveau1, true, true, NouveauGroupe);
    // Main teachers always keep the council entry, whatever the file says.
    saisieSyntheses.Lire = [](O& o, LecteurParametres& l) {
        // The value is dropped, but its line must still be consumed, or the fields that follow
        // would each read the line before their own.
        l.Booleen();
        o.SaisieSynthesesNiveau1 = true;
    };

    // The order here is the file format: a field inserted or moved in the middle makes existing
    // files read out of step from that point on. The recovery password must stay last, since
    // saving removes the last line when it is empty. Some fields take several lines (three for the
    // font, one per entry for a colour table), so the number of fields is not the number of lines.
    return {
        // Read before any group: even an empty file holds it.
        ChampOctet(&O::NiveauGris, 1, 1, Inchange),
        ChampEntier(&O::MargeHaut, 0, 0, 0, NouveauGroupe),
        ChampEntier(&O::MargeBas, 0, 0, 0),
        ChampEntier(&O::MargeGauche, 0, 0, 0),
        ChampEntier(&O::MargeDroite, 0, 0, 0),
        ChampBooleen(&O::ImpressionGris, true, true, NouveauGroupe),
        ChampBooleen(&O::Reserve1, true, true, NouveauGroupe),
        ChampPolice(),
        ChampEntier(&O::CouleurOmbrage, Couleur(0xDDFFDD), Couleur(0xDDFFDD), Couleur(0xDDFFDD), NouveauGroupe),
        ChampEntier(&O::CouleurTexteImpression, Couleur(0x484848), Couleur(0x484848), Couleur(0x484848),
                    NouveauGroupe),
        ChampEntier(&O::TailleMaxAppr, 8, 8, 8),
        ChampBooleen(&O::PortraitBilan, false, false),
        ChampBooleen(&O::PortraitTableaux, false, false),
        ChampBooleen(&O::PortraitListes, false, true),
        ChampCouleurs(&O::CouleursGrilles, 0),
        ChampOctet(&O::FenetreDemarrage, 0, 0, 0, NouveauGroupe),
        ChampBooleen(&O::BarreStandard, true, true),
        ChampBooleen(&O::BarreDossiers, true, true),
        ChampBooleen(&O::BarreOutils, true, true),
        ChampBooleen(&O::BarreGraphiques, false, true),
        ChampCouleurs(&O::CouleursGraphiques, 16, NouveauGroupe),
        ChampBrouille(&O::MotDePasseNiveau2, QString(), QString(), NouveauGroupe),
        ChampBrouille(&O::MotDePasseNiveau0, QString(), QString(), NouveauGroupe),
        ChampBrouille(&O::MotDePasseNiveau1, QString(), QString(), NouveauGroupe),
        saisieSyntheses,
        ChampBooleen(&O::LibellesMatieres, true, false),
        ChampNumeroVersion(),
        ChampBrouille(&O::CodeEcole, CodeEtablissement, Inchange),
        ChampColonnesListe(),
        ChampEntierBorne(&O::NombreColonnesVides, 0, 15, 0),
        ChampEntierBorne(&O::NombreLignesVidesEntete, 0, 10, 0),
        ChampEntierBorne(&O::NombreLignesParPage, 30, 40, 30),
        ChampBooleen(&O::NumeroterColonnes, false, false),
        ChampBooleen(&O::GriserLignes, true, true),
        ChampEntier(&O::TailleDisque, 0, 10, 10, NouveauGroupe),
        ChampBooleen(&O::AfficherLegende, false, false),
        ChampBooleen(&O::AfficherPeriodes, false, false),
        ChampBooleen(&O::GraphBarres, false, false),
        ChampBooleen(&O::PortraitGraph, false, false),
        ChampBooleen(&O::HachuresGraphiques, true, true),
        ChampCouleurGraphique(38),
        ChampBooleen(&O::InfoEnCours, true, true, NouveauGroupe),
        ChampBooleen(&O::BarreBases, true, true),
        ChampBooleen(&O::GriserLignesEcran, true, true),
        ChampBooleen(&O::InformationsObligatoires, true, true),
        ChampBooleen(&O::Palette1, true, true),
        ChampBooleen(&O::Reserve2, false, false, NouveauGroupe),
        ChampBooleen(&O::ProtegerDossiers, false, false, NouveauGroupe),
        ChampBooleen(&O::SousMatieresBilan, true, false, NouveauGroupe),
        ChampBooleen(&O::SousMatieresGraphiques, true, false),
        ChampCouleurGraphique(39),
        ChampEntier(&O::CouleurEleveVurorer, CouleursParDefaut[56], CouleursParDefaut[56], CouleursParDefaut[56]),
        ChampEntier(&O::CouleurClasseVurorer, CouleursParDefaut[57], CouleursParDefaut[57], CouleursParDefaut[57]),
        ChampBooleen(&O::TriAlphaClasse, true, true),
        ChampBooleen(&O::RechercheSousVersion, true, true),
        ChampBooleen(&O::SousMatieresTableaux, true, true, NouveauGroupe),
        ChampBooleen(&O::DemanderSauvegardeFermeture, true, true, NouveauGroupe),
        ChampEntier(&O::CouleurElevesSupprimes, 255, 255, 255),
        ChampBooleen(&O::ImprimerElevesSupprimes, false, false),
        ChampBrouille(&O::TexteReserve2, Inchange, QString(), NouveauGroupe),
        ChampBrouille(&O::TexteReserve1, Inchange, QString()),
        ChampBrouille(&O::TexteReserve3, Inchange, QString()),
        ChampBrouille(&O::TexteReserve4, Inchange, QStringLiteral("110")),
        // Only the day and the month count; the defaults leave it alone.
        ChampBrouille(&O::DateRentree, Inchange, QStringLiteral("01/08/2004"), NouveauGroupe),
        ChampEntier(&O::NombreLignesPageAppr, 30, 30, 30, NouveauGroupe),
        ChampBooleen(&O::Reserve5, true, true),
        ChampBooleen(&O::Reserve6, false, false),
        ChampBooleen(&O::Reserve7, true, true),
        ChampBooleen(&O::Reserve8, false, false),
        ChampBooleen(&O::DrapeauConversion, false, false),
        ChampBooleen(&O::Reserve9, true, true),
        ChampBooleen(&O::Reserve10, false, false),
        ChampBrouille(&O::TexteReserve5, QString(), QString()),
        ChampBrouille(&O::TexteReserve6, QString(), QString()),
        ChampBrouille(&O::TexteReserve7, QStringLiteral("25"), QStringLiteral("25")),
        ChampBrouille(&O::TexteReserve8, QString(), QString()),
        ChampBooleen(&O::PPOuvrirSynthesesOccupees, true, true, NouveauGroupe),
        ChampBooleen(&O::PPConsulterTableauxProteges, true, true),
        ChampBooleen(&O::ProfConsulterTableauxProteges, true, true),
        ChampBooleen(&O::ProfConsulterSynthesesProtegees, true, true),
        ChampBooleen(&O::ProfImprimerSyntheses, true, true),
        ChampBooleen(&O::Reserve11, Inchange, false, NouveauGroupe),
        ChampBrouille(&O::TexteReserve9, Inchange, QString()),
        ChampBrouille(&O::TexteReserve10, Inchange, QString()),
        ChampBooleen(&O::Reserve12, Inchange, true),
        ChampBooleen(&O::RangsDevoirs, false, false, NouveauGroupe),
        ChampBooleen(&O::Reserve3, false, false, NouveauGroupe),
        ChampBooleen(&O::Reserve4, false, false),
        ChampEntier(&O::NombreLignesPageBilan, 30, 30, 30),
        ChampEntier(&O::NombreLignesPageTableau, 30, 30, 30),
        ChampBooleen(&O::DateVurorerAppr, false, false),
        ChampBooleen(&O::ElevesDeleguesAppr, false, false),
        ChampBooleen(&O::ParentsDeleguesAppr, false, false),
        ChampBooleen(&O::ResponsableVieScolaireAppr, false, false),
        ChampBrouille(&O::TitreApprProfesseurs, titreAppr, titreAppr),
        ChampOctet(&O::ModeMiseAJourAppr, 0, 1, 1),
        ChampBooleen(&O::ConcatenerApprSousMatieres, false, false),
        ChampBooleen(&O::RedoublementParametrable, Inchange, false),
        ChampOctet(&O::ValeurConversion, 0, 0, 0),
        ChampEntier(&O::PositionAdresseY, 0, 260, 260, NouveauGroupe),
        ChampEntier(&O::NombreCopiesBulletins, 1, 1, 1, NouveauGroupe),
        ChampEntier(&O::NombreCopiesReleves, 1, 1, 1),
        ChampBooleen(&O::CodeEleve2Actif, false, false, NouveauGroupe),
        ChampBrouille(&O::ChampCodeEleve2, QString(), QString()),
        ChampBooleen(&O::RemplacerCivilite, false, false, NouveauGroupe),
        ChampBrouille(&O::CiviliteParDefaut, Civilites[3], Civilites[3]),
        ChampBooleen(&O::ControleAppreciations, true, true),
        // The defaults leave it alone: a data set without a settings file
        // must not wipe the workstation's recovery password.
        ChampBrouille(&O::MotDePasseSecours, Inchange, QString(), NouveauGroupe),
    };
}

} // namespace

// Builds the list anew at each call, so a caller that alters what it receives does not affect
// loading or saving here.
ChampsParametres ChampsParametresGeneraux()
{
    return ChampsFichier();
}

// False has two meanings here: the file is missing and Options now holds defaults, or it could not
// be read and Options is untouched. Only a file whose fields were read answers true.
bool LireParametresGeneraux(const QString& Dossier)
{
    const QString chemin = ResoudreChemin(CheminFichierParametres(Dossier, kNomFichier));
    if (!ExisteFichier(chemin)) {
        InitialiserParametresDefaut(1);
        return false;
    }
    QStringList lignes;
    // Nothing has been written to Options yet, which is what keeps the earlier settings after a
    // failed read.
    if (!LireFichierParametres(chemin, kTitreFichier, lignes))
        return false;

    // The recovery password opens every data set of the workstation: only
    // its own settings file sets it, never a copy that came with a data set.
    const QString secours = Options.MotDePasseSecours;
    LecteurParametres lecteur(std::move(lignes));
    // Overwrites the recovery password along with the other fields, hence the copy taken before
    // this call.
    LireChamps(ChampsFichier(), Options, lecteur);
    const QFileInfo propre(ResoudreChemin(CheminFichierParametres(CheminParametres, kNomFichier)));
    // Canonical paths make two spellings of one file, or a link to it, compare equal. When the
    // workstation has no settings file, Qt gives an empty canonical path for it; that differs from
    // the file just read, so the earlier password is put back.
    if (QFileInfo(chemin).canonicalFilePath() != propre.canonicalFilePath())
        Options.MotDePasseSecours = secours;
    return true;
}

bool ParametresGenerauxIllisibles()
{
    // Asks about the workstation's file only, not about a copy read from another folder.
    return FichierParametresIllisible(CheminParametres + kNomFichier);
}

bool EnregistrerParametresGeneraux()
{
    EcrivainParametres ecrivain;
    EcrireChamps(ChampsFichier(), Options, ecrivain);
    QStringList lignes = ecrivain.Lignes();
    // Ties the field list to kNombreLignes: a new one-line field means raising the constant from
    // 163 to 164. The extra 1 is the recovery password, still present at this point. Builds
    // without assertions skip the test.
    Q_ASSERT(lignes.size() == kNombreLignes + 1);
    if (Options.MotDePasseSecours.isEmpty())
        lignes.removeLast();
    // The target is the workstation's folder, whichever folder the settings were last read from.
    return EnregistrerFichierParametres(CheminParametres + kNomFichier, kTitreFichier, lignes);
}

} // namespace qv
