/*
 * Loads, saves and searches the subjects. A subject passes through DecoderMatiere and
 * EncoderMatiere as a record of fixed size, while the table of 32 colours travels as one block in
 * the header of the same file. In university mode a text side file then replaces the short codes
 * and the long names; it finds its subjects by number, so the main list has to be read first. The
 * lookups work on the global ListeMatieres and answer for the two pseudo-subjects before searching
 * it.
 */
#include "base/fichiermatieres.h"

#include "base/fichieroptions.h"
#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/outils.h"
#include "platform/nomsfichiers.h"

#include <algorithm>

namespace qv {

namespace {

// Record size of each layout, which has to agree with the widths in DecoderMatiere. The sums hold
// with one extra byte per text: layout 2 is 4 for the number, 6 codes of 7, a name of 61, 2
// palette bytes and 4 for row and column, 113 in all.
int TailleMatiere(uint16_t Version)
{
    return Version == 0 ? 66 : Version == 1 ? 78 : 113;
}

constexpr int kTailleCouleurs = 32 * 4;

const FormatFichierBase kFormatMatieres{
    true, kTailleCouleurs, TailleMatiere,
    QStringLiteral("Erreur dans la lecture du fichier des matières (Quarvelo.db3)  : "),
    QStringLiteral("Erreur à l'enregistrement du fichier des matières (Quarvelo.db3)  : ")};

const QString kLectureMatieresUniv =
    QStringLiteral("Erreur dans la lecture du fichier des codes matières des universités (Quarvelo.db3u)  : ");
const QString kEcritureMatieresUniv =
    QStringLiteral("Erreur à l'enregistrement du fichier  des codes matières des universités  (");

// Limits applied when the side file is read. Its codes may have 10 characters where the main
// record has room for 6.
constexpr int kLongueurCode = 10;
constexpr int kLongueurLibelleLong = 60;

struct MatiereFixe
{
    QString Code;
    QString Libelle;
    bool Universite;
};

// The order counts: outside university mode CreerMatieresFixes takes the first two entries only.
const std::array<MatiereFixe, 5> kMatieresFixes = {{
    {QStringLiteral("Ecrit"), QStringLiteral("Ecrit"), false},
    {QStringLiteral("Oral"), QStringLiteral("Oral"), false},
    {QStringLiteral("Grade"), QStringLiteral("Grade"), true},
    {QStringLiteral("Validé"), QStringLiteral("Période validée"), true},
    {QStringLiteral("ECTS"), QStringLiteral("Nombre d'ECTS"), true},
}};

// Rebuilds a subject from any of the three layouts. The name is passed twice because the record
// has no long name; the short one stands in until the side file replaces it.
std::shared_ptr<TMatiere> DecoderMatiere(LecteurEnregistrements& e, uint16_t Version)
{
    const int largeurCode = Version == 0 ? 5 : 6;
    const int largeurLibelle = Version == 0 ? 19 : Version == 1 ? 25 : 60;
    // Each field is read into a local of its own, in record order. Reading inside the constructor
    // call would leave the order of the reads to the compiler.
    const int32_t id = e.LireEntier32();
    const QString code = e.LireTexte(largeurCode);
    std::array<QString, 5> codesGep;
    for (QString& codeGep : codesGep)
        codeGep = Rogner(e.LireTexte(largeurCode));
    const QString libelle = e.LireTexte(largeurLibelle);
    const uint8_t palette1 = e.LireOctet();
    const uint8_t palette2 = e.LireOctet();
    const int16_t ligne = e.LireEntier16();
    const int16_t colonne = e.LireEntier16();
    return std::make_shared<TMatiere>(id, code, codesGep, libelle, palette1, palette2, ligne, colonne, libelle);
}

// Writes layout 2 only, field for field as DecoderMatiere reads it. LibelleLong is left out, so
// only the side file keeps it.
void EncoderMatiere(EcrivainEnregistrements& e, const TMatiere& m)
{
    e.EcrireEntier32(m.Id);
    e.EcrireTexte(m.Code, 6);
    for (const QString& codeGep : m.CodesGep)
        e.EcrireTexte(codeGep, 6);
    e.EcrireTexte(m.Libelle, 60);
    e.EcrireOctet(m.CouleurPalette1);
    e.EcrireOctet(m.CouleurPalette2);
    e.EcrireEntier16(m.Ligne);
    e.EcrireEntier16(m.Colonne);
}

// Gives 32 values of 4 bytes, the 128 bytes that LireFichierMatieres expects before it accepts a
// colour block.
QByteArray CouleursEnOctets()
{
    EcrivainEnregistrements flux;
    for (const TColor couleur : CouleursMatieres)
        flux.EcrireEntier32(couleur);
    return flux.Donnees();
}

// The text of a pseudo-subject, or of the subject through Champ.
QString TexteMatiere(int32_t IdMatiere, QString TMatiere::*Champ)
{
    if (IdMatiere == IdMatiereMatierePrincipale)
        return kMatierePrincipale;
    if (IdMatiere == IdMatiereMoyenneInterne)
        return kMoyenneInterne;
    const auto matiere = ChercherParId(ListeMatieres, IdMatiere);
    // shared_ptr has no ->* operator, hence the dereference before the member pointer is applied.
    return matiere ? (*matiere).*Champ : QString();
}

// -1 and -2 for the pseudo-subjects' exact texts, else the first subject
// whose Champ matches.
template <class Egal>
int32_t IdMatiereParTexte(const QString& Texte, QString TMatiere::*Champ, Egal egal)
{
    // These two comparisons are exact, unlike the search below: "moy.int" is not taken for the
    // pseudo-subject and is looked up in the list.
    if (Texte == kMatierePrincipale)
        return IdMatiereMatierePrincipale;
    if (Texte == kMoyenneInterne)
        return IdMatiereMoyenneInterne;
    const auto matiere = ChercherPremier(ListeMatieres, [&](const TMatiere& m) { return egal(m.*Champ, Texte); });
    return matiere ? matiere->Id : 0;
}

} // namespace

bool LireFichierMatieres(ListeBase<TMatiere>& Liste, const QString& Dossier)
{
    QByteArray couleurs;
    const bool lu = LireFichierBase(CheminFichierBase(Dossier, kFichierMatieres), kFormatMatieres, Liste,
                                    DecoderMatiere, &ProchainIdMatiere, &couleurs);
    // A block of any other size leaves the current colours untouched. This comes before the test
    // of lu, so colours that were obtained are kept even when the read as a whole fails.
    if (couleurs.size() == kTailleCouleurs) {
        LecteurEnregistrements flux(couleurs);
        for (TColor& couleur : CouleursMatieres)
            couleur = flux.LireEntier32();
    }
    if (!lu)
        return false;
    // The result is not passed on: when the side file fails, the subjects of the main file still
    // count as read.
    if (ModeUniversite)
        LireFichierMatieresUniv(Liste, Dossier);
    return true;
}

bool EnregistrerFichierMatieres(const ListeBase<TMatiere>& Liste)
{
    // The university side file goes with the subjects' file: both or neither.
    TGroupeEcritures groupe(CheminBase);
    // The 2 is the layout number, the one EncoderMatiere writes. Both early returns leave before
    // ValiderEcrituresBase, so the group is validated only after every write has succeeded.
    if (!EnregistrerFichierBase(CheminFichierBase(CheminBase, kFichierMatieres), kFormatMatieres, Liste, 2,
                                EncoderMatiere, ProchainIdMatiere, CouleursEnOctets()))
        return false;
    if (ModeUniversite && !EnregistrerFichierMatieresUniv(Liste, CheminBase))
        return false;
    return ValiderEcrituresBase(groupe, kFormatMatieres);
}

bool LireFichierMatieresUniv(ListeBase<TMatiere>& Liste, const QString& Dossier)
{
    const QString chemin = CheminFichierBase(Dossier, kFichierMatieresUniv);
    if (!ExisteFichier(chemin))
        return true;
    QStringList lignes;
    if (!LireLignesFichierBase(chemin, lignes, kLectureMatieresUniv))
        return false;
    qsizetype i = 0;
    // Three lines per subject: number, code, long name. With 7 lines the loop handles those at 0
    // and 3 and stops at i = 6, and the line left over is reported below. Subjects already updated
    // keep their new texts.
    for (; i + 2 < lignes.size(); i += 3) {
        const auto matiere = ChercherParId(Liste, ConvertirEnEntier(lignes[i]));
        // A number that is not in Liste skips its three lines without an error.
        if (!matiere)
            continue;
        matiere->Code = lignes[i + 1].left(kLongueurCode);
        matiere->LibelleLong = lignes[i + 2].left(kLongueurLibelleLong);
    }
    // A subject cut short would lose its code at the next save.
    if (i < lignes.size()) {
        SignalerErreur(kLectureMatieresUniv, kFinFichierInattendue);
        return false;
    }
    return true;
}

bool EnregistrerFichierMatieresUniv(const ListeBase<TMatiere>& Liste, const QString& Dossier)
{
    QStringList lignes;
    lignes.reserve(static_cast<qsizetype>(3 * Liste.size()));
    for (const auto& matiere : Liste) {
        lignes.append(QString::number(matiere->Id));
        lignes.append(matiere->Code);
        lignes.append(matiere->LibelleLong);
    }
    // The constant ends with an open parenthesis, which the path and the closing text complete.
    const QString message =
        kEcritureMatieresUniv + AvecSeparateurFinal(Dossier) + kFichierMatieresUniv + QStringLiteral(") ");
    return EcrireLignesFichierBase(CheminFichierBase(Dossier, kFichierMatieresUniv), lignes, message);
}

void InitialiserCouleursMatieres()
{
    CouleursMatieres = CouleursMatieresParDefaut;
}

void VerifierCouleursMatieres()
{
    // One entry other than 0 is enough to keep the whole table as it is.
    if (std::all_of(CouleursMatieres.begin(), CouleursMatieres.end(), [](TColor c) { return c == 0; }))
        InitialiserCouleursMatieres();
}

// Works in two passes: the first notes which fixed codes exist and the lowest row in use, the
// second adds what is lacking.
void CreerMatieresFixes()
{
    // Done first because the save at the end also writes the colours.
    VerifierCouleursMatieres();
    const std::size_t nombreFixes = ModeUniversite ? kMatieresFixes.size() : 2;
    std::array<bool, kMatieresFixes.size()> trouvee{};
    int plusHauteLigne = 0;
    for (const auto& matiere : ListeMatieres) {
        for (std::size_t k = 0; k < nombreFixes; ++k)
            if (EstEgalSansAccents(matiere->Code, kMatieresFixes[k].Code))
                trouvee[k] = true;
        plusHauteLigne = std::max<int>(plusHauteLigne, matiere->Ligne);
    }
    // New subjects take the row under the last one, side by side; a layout
    // already full leaves them unplaced.
    const bool placer = plusHauteLigne < 34;
    // With 5 as the highest row, the new subjects go to row 6, columns 0, 1 and so on. From row 34
    // on they get row 0 and column -1.
    const int16_t ligne = placer ? static_cast<int16_t>(plusHauteLigne + 1) : 0;
    int16_t colonne = -1;
    bool manquante = false;
    for (std::size_t k = 0; k < nombreFixes; ++k) {
        if (trouvee[k])
            continue;
        manquante = true;
        const MatiereFixe& fixe = kMatieresFixes[k];
        // A full list, or a subject that already bears this name under another code, prevents the
        // addition. The number is raised only after this test, so a refused subject uses none up.
        if (static_cast<int>(ListeMatieres.size()) >= kNombreMaxMatieres
            || ExisteMatiere(fixe.Code, fixe.Libelle, fixe.Libelle, true, ProchainIdMatiere + 1))
            continue;
        ++ProchainIdMatiere;
        const int32_t id = CalculerProchainId(FichierMatieres, ListeMatieres, ProchainIdMatiere);
        if (placer)
            ++colonne;
        // No national codes, colour index 0 in the first palette and 16 in the second.
        ListeMatieres.push_back(std::make_shared<TMatiere>(id, fixe.Code, std::array<QString, 5>{}, fixe.Libelle, 0,
                                                           16, ligne, colonne, fixe.Libelle));
    }
    if (manquante)
        EnregistrerFichierMatieres(ListeMatieres);
}

int32_t GetIdMatiereParCode(const QString& Code)
{
    return IdMatiereParTexte(Code, &TMatiere::Code, EstEgalSansAccents);
}

int32_t GetIdMatiereParLibelle(const QString& Libelle)
{
    return IdMatiereParTexte(Libelle, &TMatiere::Libelle,
                             [](const QString& a, const QString& b) { return ComparerSansAccents(a, b) == 0; });
}

QString GetCodeMatiere(int32_t IdMatiere)
{
    return TexteMatiere(IdMatiere, &TMatiere::Code);
}

QString GetLibelleMatiere(int32_t IdMatiere)
{
    return TexteMatiere(IdMatiere, &TMatiere::Libelle);
}

QString GetLibelleLongMatiere(int32_t IdMatiere)
{
    return TexteMatiere(IdMatiere, &TMatiere::LibelleLong);
}

int GetIndexCouleurMatiere(int32_t IdMatiere)
{
    if (IdMatiere == IdMatiereMatierePrincipale || IdMatiere == IdMatiereMoyenneInterne)
        return -1;
    const auto matiere = ChercherParId(ListeMatieres, IdMatiere);
    if (!matiere)
        return -1;
    return Options.Palette1 ? matiere->CouleurPalette1 : matiere->CouleurPalette2;
}

// The index is stored in a byte and may exceed 31: 40 gives CouleurDefaut, as does the -1 of an
// unknown subject. The range has to be tested before the cast, which would turn -1 into a huge
// position.
TColor GetCouleurMatiere(int32_t IdMatiere, TColor CouleurDefaut)
{
    const int index = GetIndexCouleurMatiere(IdMatiere);
    // Files from elsewhere may hold an index beyond the table.
    if (index < 0 || index >= static_cast<int>(CouleursMatieres.size()))
        return CouleurDefaut;
    return CouleursMatieres[static_cast<std::size_t>(index)];
}

bool ExisteMatiere(const QString& Code, const QString& Libelle, const QString& LibelleLong, bool Strict,
                   int32_t IdMatiere)
{
    return ExisteDansListe(ListeMatieres, Strict, IdMatiere, [&](const TMatiere& m) {
        // A single shared field is enough: a new name with a code already in use counts as a
        // duplicate.
        return EgalCasse(m.Code, Code) || EgalCasse(m.Libelle, Libelle)
            || (ModeUniversite && EgalCasse(m.LibelleLong, LibelleLong));
    });
}

int ComparerMatieresParCode(const TMatiere& A, const TMatiere& B)
{
    return ComparerSansAccents(A.Code, B.Code);
}

bool ExisteCodeGep(const QString& Code, const ListeBase<TCodeGepMat>& Liste)
{
    return std::any_of(Liste.begin(), Liste.end(),
                       [&](const auto& entree) { return ComparerSansAccents(entree->Code, Code) == 0; });
}

void AjouterCodeGep(const QString& Code, ListeBase<TCodeGepMat>& Liste)
{
    if (!Code.isEmpty() && !ExisteCodeGep(Code, Liste))
        Liste.push_back(std::make_shared<TCodeGepMat>(Code));
}

// Rebuilds Liste from nothing. Of two spellings that differ only in case or accents, the first one
// met stays.
void ConstituerListeCodesGep(ListeBase<TCodeGepMat>& Liste, const ListeBase<TMatiere>& Matieres)
{
    Liste.clear();
    for (const auto& matiere : Matieres)
        for (const QString& code : matiere->CodesGep)
            AjouterCodeGep(code, Liste);
    std::stable_sort(Liste.begin(), Liste.end(),
                     [](const auto& a, const auto& b) { return ComparerSansAccents(a->Code, b->Code) < 0; });
}

} // namespace qv
