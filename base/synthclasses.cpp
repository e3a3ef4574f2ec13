/*
 * Loads, saves, rebuilds and prunes the list that ties each class to one synthesis folder and one
 * table in it. When the file is missing, an empty one is created, each class but that of deleted
 * students gets an unlinked entry, then the synthesis folders' table lists fill in the links and
 * the result is saved. The folder and table ids are linked or unlinked together, IdSansSynthese
 * standing for no link. A rebuild sees only the classes and folders already loaded in ListeClasses
 * and ListeDossSynth.
 */
#include "base/synthclasses.h"

#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/listetableaux.h"
#include "base/modefichier.h"
#include "base/outils.h"
#include "base/reglesbase.h"
#include "platform/fichiertexte.h"
#include "platform/nomsfichiers.h"

namespace qv {
namespace {

// Three 32-bit integers, 3 x 4 = 12 bytes, whatever the argument. A field added to DecoderSynthese
// and EncoderSynthese must be counted here too.
int TailleSynthese(uint16_t) { return 12; }

const FormatFichierBase kFormatSyntheses{
    false, 0, TailleSynthese,
    QStringLiteral("Erreur dans la lecture du fichier des synthèses - classes (Quarvelo.dba)  : "),
    QStringLiteral("Erreur à l'enregistrement du fichier des synthèses - classes (Quarvelo.dba)  : ")};

QString CheminFichier()
{
    return CheminFichierBase(CheminBase, kNomFichierSynthesesClasses);
}

std::shared_ptr<TSynth> DecoderSynthese(LecteurEnregistrements& Flux, uint16_t)
{
    // Read in separate statements because C++ does not fix the order in which function arguments
    // are evaluated; the order must match EncoderSynthese.
    const int32_t classe = Flux.LireEntier32();
    const int32_t dossier = Flux.LireEntier32();
    const int32_t tableau = Flux.LireEntier32();
    return std::make_shared<TSynth>(classe, dossier, tableau);
}

void EncoderSynthese(EcrivainEnregistrements& Flux, const TSynth& Synthese)
{
    Flux.EcrireEntier32(Synthese.ClasseId);
    Flux.EcrireEntier32(Synthese.DossierId);
    Flux.EcrireEntier32(Synthese.TableauId);
}

std::shared_ptr<TSynth> ChercherSynthese(const ListeBase<TSynth>& Liste, int32_t IdClasse)
{
    return ChercherPremier(Liste, [IdClasse](const TSynth& synthese) { return synthese.ClasseId == IdClasse; });
}

// A synthesis not yet linked takes the first table of the folders attached
// to its class.
void RattacherDepuisLesDossiers(ListeBase<TSynth>& Liste)
{
    // Without the synthesis folders no list can be read, and looking for each
    // folder's list there would list the base folder again for every folder.
    if (!ExisteDossier(CheminRacineDossiersTableaux(CheminBase, true)))
        return;
    for (const auto& dossier : ListeDossSynth) {
        if (dossier->Nom == kNomDossierBrevet)
            continue;
        ListeBase<TListTableaux> tableaux;
        QString erreur;
        // A folder whose list cannot be read links nothing; a damaged one
        // is named, so the syntheses-per-class file is not blamed for it.
        if (!LireFichierListeTableaux(tableaux, true, dossier->Id, &erreur)) {
            if (!erreur.isEmpty())
                SignalerErreur(MessageListeTableauxEndommagee(dossier->Nom), erreur);
            continue;
        }
        // The DossierId test lets the first match win: once linked, an entry is passed over by
        // later tables and folders. If folders 1 and 2, in that order, both hold a table for class
        // 5, class 5 keeps folder 1.
        for (const auto& tableau : tableaux)
            for (const auto& synthese : Liste)
                if (synthese->ClasseId == tableau->RattachementId && synthese->DossierId == IdSansSynthese) {
                    synthese->DossierId = dossier->Id;
                    synthese->TableauId = tableau->Id;
                }
    }
}

// A file created empty, then filled from the synthesis folders.
void CreerEtReconstruire(const QString& Chemin, ListeBase<TSynth>& Liste)
{
    try {
        QString erreur;
        {
            // The guard's block ends before the rebuild, which writes the same file again through
            // its own save.
            ModeEcritureFichier modeEcriture;
            if (!RemplacerFichier(Chemin, QByteArray(), &erreur))
                throw ErreurFichierBase(erreur);
        }
        ReconstruireSynthesesClasses(Liste, true);
    } catch (const ErreurFichierBase& e) {
        // A failed creation and an ErreurFichierBase thrown by the rebuild both end here, reported
        // as a reading error.
        SignalerLectureFichierBase(kFormatSyntheses, e.Texte());
    }
}

} // namespace

bool LireFichierSynthesesClasses(ListeBase<TSynth>& Liste)
{
    const QString chemin = CheminFichier();
    if (!QFileInfo(chemin).isFile()) {
        CreerEtReconstruire(chemin, Liste);
        return false;
    }
    const bool lu = LireFichierBase(chemin, kFormatSyntheses, Liste, DecoderSynthese);
    // The class of deleted students never has a synthesis.
    std::erase_if(Liste, [](const auto& s) { return s->ClasseId == IdClasseElevesSupprimes; });
    return lu;
}

bool EnregistrerFichierSynthesesClasses(const ListeBase<TSynth>& Liste)
{
    return EnregistrerFichierBase(CheminFichier(), kFormatSyntheses, Liste, 0, EncoderSynthese);
}

bool ExisteSyntheseClasse(bool MemeSansLien, const ListeBase<TSynth>& Liste, int32_t IdClasse)
{
    const auto synthese = ChercherSynthese(Liste, IdClasse);
    if (!synthese)
        return false;
    // The rebuild asks with MemeSansLien true, so a class with an unlinked entry does not get a
    // second one.
    return MemeSansLien || (synthese->DossierId != IdSansSynthese && synthese->TableauId != IdSansSynthese);
}

int32_t GetIdDossierSyntheseClasse(const ListeBase<TSynth>& Liste, int32_t IdClasse)
{
    const auto synthese = ChercherSynthese(Liste, IdClasse);
    // 0 means the class has no entry, IdSansSynthese that it has one without a link.
    return synthese ? synthese->DossierId : 0;
}

int32_t GetIdTableauSyntheseClasse(const ListeBase<TSynth>& Liste, int32_t IdClasse)
{
    const auto synthese = ChercherSynthese(Liste, IdClasse);
    return synthese ? synthese->TableauId : 0;
}

void ReconstruireSynthesesClasses(ListeBase<TSynth>& Liste, bool Vider)
{
    // Without Vider, existing entries keep their links and only classes lacking an entry are
    // added.
    if (Vider)
        Liste.clear();
    for (const auto& classe : ListeClasses)
        if (classe->Id != IdClasseElevesSupprimes && !ExisteSyntheseClasse(true, Liste, classe->Id))
            Liste.push_back(std::make_shared<TSynth>(classe->Id, IdSansSynthese, IdSansSynthese));

    // Runs after the entries are added, since it fills those present in Liste and creates none.
    RattacherDepuisLesDossiers(Liste);
    EnregistrerFichierSynthesesClasses(Liste);
}

void NettoyerSynthesesClasses()
{
    for (const auto& synthese : ListeSynth) {
        bool perime = false;
        // An empty name counts as a folder that is gone, and its table list is then not opened.
        if (GetNomDossierSynthese(synthese->DossierId).isEmpty()) {
            perime = true;
        } else {
            ListeBase<TListTableaux> tableaux;
            // Only a list actually read can show the table is gone.
            if (LireFichierListeTableaux(tableaux, true, synthese->DossierId))
                perime = !ChercherTableauParId(tableaux, synthese->TableauId);
        }
        if (perime) {
            synthese->DossierId = IdSansSynthese;
            synthese->TableauId = IdSansSynthese;
        }
    }
    EnregistrerFichierSynthesesClasses(ListeSynth);
}

} // namespace qv
