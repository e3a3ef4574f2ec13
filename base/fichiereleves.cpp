/*
 * Loads and saves the students as fixed-size records, and answers lookups on them. The generic
 * file functions walk the records and call DecoderEleve or EncoderEleve for each one, so these two
 * and TailleEleve together define the layout. When the option is on, a text side file adds a
 * second code to students already loaded, matched by Id. Loading also goes with ProchainIdEleve,
 * which is handed back at the next save.
 */
#include "base/fichiereleves.h"

#include "base/constantes.h"
#include "base/fichieroptions.h"
#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/outils.h"
#include "platform/horloge.h"
#include "platform/nomsfichiers.h"

#include <unordered_map>

namespace qv {

namespace {

// A text takes its width plus one byte. Version 1 widens six options from 5 to 6 characters, hence
// 144 + 6 = 150; the next adds a 4-byte number and a 35-character text, hence 150 + 4 + 36 = 190.
// Versions above 2 are taken to have that last size.
int TailleEleve(uint16_t Version)
{
    return Version == 0 ? 144 : Version == 1 ? 150 : 190;
}

const FormatFichierBase kFormatEleves{
    true, 0, TailleEleve,
    QStringLiteral("Erreur dans la lecture du fichier des élèves (Quarvelo.db1)  : "),
    QStringLiteral("Erreur à l'enregistrement du fichier des élèves (Quarvelo.db1)  : ")};

const QString kLectureAutresInfos =
    QStringLiteral("Erreur dans la lecture du fichier des autres informations élèves (Quarvelo.db1u)  : ");
const QString kEcritureAutresInfos =
    QStringLiteral("Erreur à l'enregistrement du fichier  des autres informations élèves  (");

constexpr int kLongueurCodeEleve2 = 30;

// Options are stored trimmed; most need no trimming, which costs no string.
void RognerOption(ChampTexte<6>& Option)
{
    const QByteArrayView octets = Option.Octets();
    // The bytes are compared as unsigned: as signed characters, accented letters would be negative
    // and pass for blanks.
    if (!octets.isEmpty() && (static_cast<unsigned char>(octets.front()) <= ' '
                              || static_cast<unsigned char>(octets.back()) <= ' '))
        Option = Rogner(Option.Texte());
}

// The reads follow the order of the fields in the record, and each width is part of the format. A
// field moved or resized here must change in EncoderEleve and TailleEleve as well.
std::shared_ptr<TEleve> DecoderEleve(LecteurEnregistrements& e, uint16_t Version)
{
    const int largeurOption = Version == 0 ? 5 : 6;
    auto eleve = std::make_shared<TEleve>();
    eleve->Id = e.LireEntier32();
    e.LireTexte(eleve->Nom, 25);
    e.LireTexte(eleve->Prenom, 25);
    e.LireTexte(eleve->DateNaissance, 10);
    // Testing the raw bytes first spares building a string for dates that are already in normal
    // form.
    if (!EstDateNormalisee(eleve->DateNaissance.Octets())) {
        QString naissance = NormaliserDate(eleve->DateNaissance.Texte());
        // An empty or impossible date would stop every date sort and check.
        if (naissance.isEmpty())
            naissance = Aujourdhui().toString(QStringLiteral("dd/MM/yyyy"));
        eleve->DateNaissance = naissance;
    }
    eleve->ClasseId = e.LireEntier32();
    e.LireTexte(eleve->CodeGep, 5);
    e.LireTexte(eleve->Sexe, 1);
    eleve->Regime = e.LireOctet();
    eleve->Redoublant = e.LireBooleen();
    for (ChampTexte<6>& option : eleve->Options) {
        e.LireTexte(option, largeurOption);
        RognerOption(option);
    }
    eleve->EnvoiDeuxResponsables = e.LireBooleen();
    e.LireTexte(eleve->CleResponsables, 5);
    e.LireTexte(eleve->INE, 11);
    eleve->RedoublementId = e.LireEntier32();
    eleve->Reserve = e.LireEntier32();
    // Older records end before these two fields, which then keep the defaults of a new TEleve;
    // reading them anyway would run into the next student.
    if (Version != 0 && Version != 1) {
        eleve->IdEleve = e.LireEntier32();
        e.LireTexte(eleve->LieuNaissance, 35);
    }
    return eleve;
}

// Writes the version 2 layout whatever version was read, so an older file is converted at its
// first save. The number 2 passed by EnregistrerFichierEleves must go with this layout.
void EncoderEleve(EcrivainEnregistrements& e, const TEleve& eleve)
{
    e.EcrireEntier32(eleve.Id);
    e.EcrireTexte(eleve.Nom, 25);
    e.EcrireTexte(eleve.Prenom, 25);
    e.EcrireTexte(eleve.DateNaissance, 10);
    e.EcrireEntier32(eleve.ClasseId);
    e.EcrireTexte(eleve.CodeGep, 5);
    e.EcrireTexte(eleve.Sexe, 1);
    e.EcrireOctet(eleve.Regime);
    e.EcrireBooleen(eleve.Redoublant);
    for (const auto& option : eleve.Options)
        e.EcrireTexte(option, 6);
    e.EcrireBooleen(eleve.EnvoiDeuxResponsables);
    e.EcrireTexte(eleve.CleResponsables, 5);
    e.EcrireTexte(eleve.INE, 11);
    e.EcrireEntier32(eleve.RedoublementId);
    e.EcrireEntier32(eleve.Reserve);
    e.EcrireEntier32(eleve.IdEleve);
    e.EcrireTexte(eleve.LieuNaissance, 35);
}

} // namespace

bool LireFichierEleves(ListeBase<TEleve>& Liste)
{
    if (!LireFichierBase(CheminFichierBase(CheminBase, kFichierEleves), kFormatEleves, Liste, DecoderEleve,
                         &ProchainIdEleve))
        return false;
    // The second codes are an extra: failing to read them keeps the students.
    if (Options.CodeEleve2Actif)
        LireFichierAutresInfosEleves(Liste, CheminBase);
    return true;
}

bool EnregistrerFichierEleves(const ListeBase<TEleve>& Liste)
{
    // The side file goes with the students' file: both or neither.
    TGroupeEcritures groupe(CheminBase);
    if (!EnregistrerFichierBase(CheminFichierBase(CheminBase, kFichierEleves), kFormatEleves, Liste, 2,
                                EncoderEleve, ProchainIdEleve))
        return false;
    if (Options.CodeEleve2Actif && !EnregistrerFichierAutresInfosEleves(Liste, CheminBase))
        return false;
    return ValiderEcrituresBase(groupe, kFormatEleves);
}

// Each line is a student number, a tab and the code. Liste must hold no null entry; its students
// are changed in place.
bool LireFichierAutresInfosEleves(ListeBase<TEleve>& Liste, const QString& Dossier)
{
    const QString chemin = CheminFichierBase(Dossier, kFichierAutresInfosEleves);
    // A missing file is no error: the students simply have no second code yet.
    if (!ExisteFichier(chemin))
        return true;
    QStringList lignes;
    if (!LireLignesFichierBase(chemin, lignes, kLectureAutresInfos))
        return false;
    // The students by number, gathered once: a walk of the whole list for
    // each line would cost the square of the school's size at every load.
    std::unordered_multimap<int32_t, TEleve*> parNumero;
    parNumero.reserve(Liste.size());
    for (const auto& eleve : Liste)
        parNumero.emplace(eleve->Id, eleve.get());
    for (const QString& ligne : lignes) {
        const qsizetype tabulation = ligne.indexOf(u'\t');
        // A line without a tab holds no code and is skipped, without failing the load.
        if (tabulation < 0)
            continue;
        // For "12", a tab and "AB", the tab is at index 2: the number is 12 and the code "AB".
        // Students sharing a number all receive it, a number found nowhere is ignored, and if a
        // number comes twice in the file its last line wins.
        const auto [debut, fin] = parNumero.equal_range(ConvertirEnEntier(ligne.left(tabulation)));
        const QString code = ligne.mid(tabulation + 1).left(kLongueurCodeEleve2);
        for (auto it = debut; it != fin; ++it)
            it->second->CodeEleve2 = code;
    }
    return true;
}

// Every student gets a line, even with an empty code, so the file is rebuilt whole and drops the
// numbers no longer in Liste.
bool EnregistrerFichierAutresInfosEleves(const ListeBase<TEleve>& Liste, const QString& Dossier)
{
    QStringList lignes;
    lignes.reserve(static_cast<qsizetype>(Liste.size()));
    for (const auto& eleve : Liste)
        lignes.append(QString::number(eleve->Id) + u'\t' + eleve->CodeEleve2);
    // Closes the parenthesis that kEcritureAutresInfos leaves open around the path.
    const QString message =
        kEcritureAutresInfos + AvecSeparateurFinal(Dossier) + kFichierAutresInfosEleves + QStringLiteral(") ");
    return EcrireLignesFichierBase(CheminFichierBase(Dossier, kFichierAutresInfosEleves), lignes, message);
}

std::shared_ptr<TEleve> ChercherEleveParId(const ListeBase<TEleve>& Liste, int32_t IdEleve)
{
    return ChercherParId(Liste, IdEleve);
}

// The caller owns the copy and can change it without touching the list; null when the number is
// unknown.
std::unique_ptr<TEleve> CopierEleve(const ListeBase<TEleve>& Liste, int32_t IdEleve)
{
    const auto eleve = ChercherEleveParId(Liste, IdEleve);
    if (!eleve)
        return nullptr;
    return std::make_unique<TEleve>(*eleve);
}

// All three fields must match. The comparison is EgalCasse, not the one GetIdEleveParIdentite
// uses, so the answer of one does not stand for the other's.
bool ExisteEleve(const QString& Nom, const QString& Prenom, const QString& DateNaissance, bool Strict,
                 int32_t IdEleve)
{
    return ExisteDansListe(ListeEleves, Strict, IdEleve, [&](const TEleve& e) {
        return EgalCasse(e.Nom, Nom) && EgalCasse(e.Prenom, Prenom) && EgalCasse(e.DateNaissance, DateNaissance);
    });
}

// Returns the first match in list order, and 0 for none, so callers must test for 0 before using
// the number.
int32_t GetIdEleveParIdentite(const QString& Nom, const QString& Prenom, const QString& DateNaissance)
{
    const auto eleve = ChercherPremier(ListeEleves, [&](const TEleve& e) {
        return EstEgalSansAccents(e.Nom, Nom) && EstEgalSansAccents(e.Prenom, Prenom)
            && EstEgalSansAccents(e.DateNaissance, DateNaissance);
    });
    return eleve ? eleve->Id : 0;
}

int CompterElevesClasse(int32_t IdClasse)
{
    return static_cast<int>(
        std::count_if(ListeEleves.begin(), ListeEleves.end(), [&](const auto& e) { return e->ClasseId == IdClasse; }));
}

QString GetLibelleRegime(uint8_t Regime)
{
    // Entry 7 is the catch-all label: code 3 gives entry 3, code 9 gives entry 7.
    return Regime < 7 ? LibellesRegimes[Regime] : LibellesRegimes[7];
}

// Reverse of GetLibelleRegime for codes 0 to 6. Labels that match none of these give kRegimeAutre,
// so an unknown label does not survive a round trip.
uint8_t GetCodeRegime(const QString& Libelle)
{
    for (uint8_t code = 0; code < 7; ++code)
        if (EstEgalSansAccents(LibellesRegimes[code], Libelle))
            return code;
    return kRegimeAutre;
}

} // namespace qv
