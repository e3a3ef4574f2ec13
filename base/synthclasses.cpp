#include "base/synthclasses.h"

#include "base/globales.h"
#include "base/listetableaux.h"
#include "base/outils.h"
#include "platform/erreurentreesortie.h"
#include "platform/erreursysteme.h"
#include "platform/fichiertexte.h"
#include "platform/fluxenregistrement.h"
#include "platform/marqueutilisation.h"
#include "platform/nomsfichiers.h"

#include <limits>

namespace qv {
namespace {

constexpr int kTailleEnregistrement = 12;

const QString kMessageLecture =
    QStringLiteral("Erreur dans la lecture du fichier des synthèses - classes (Quarvelo.dba)  : ");
const QString kMessageEcriture =
    QStringLiteral("Erreur à l'enregistrement du fichier des synthèses - classes (Quarvelo.dba)  : ");

QString CheminFichier()
{
    return ResoudreChemin(AvecSeparateurFinal(CheminBase) + kNomFichierSynthesesClasses);
}

std::shared_ptr<TSynth> ChercherSynthese(const ListeBase<TSynth>& Liste, int32_t IdClasse)
{
    for (const auto& synthese : Liste)
        if (synthese->ClasseId == IdClasse)
            return synthese;
    return nullptr;
}

// Reads the records into Liste; throws on a short file.
void LireEnregistrements(const QString& Chemin, QByteArray Octets, ListeBase<TSynth>& Liste)
{
    if (Octets.isEmpty())
        return;
    LecteurEnregistrements lecteur(std::move(Octets));
    const int nombre = lecteur.LireMot();
    lecteur.Sauter(10); // the version word, never read, and four reserved words
    if (!lecteur.Ok())
        throw ErreurEntreeSortie(Chemin, kLectureAuDelaFin);
    Liste.reserve(nombre);
    for (int i = 0; i < nombre; ++i) {
        if (lecteur.Restant() < kTailleEnregistrement)
            throw ErreurEntreeSortie(Chemin, kLectureAuDelaFin);
        const int32_t classe = lecteur.LireEntier32();
        const int32_t dossier = lecteur.LireEntier32();
        const int32_t tableau = lecteur.LireEntier32();
        // The class of deleted students never has a synthesis.
        if (classe != IdClasseElevesSupprimes)
            Liste.push_back(std::make_shared<TSynth>(classe, dossier, tableau));
    }
}

// The folder's name, empty when no synthesis folder has that number.
QString NomDossierSynthese(int32_t IdDossier)
{
    for (const auto& dossier : ListeDossSynth)
        if (dossier->Id == IdDossier)
            return dossier->Nom;
    return QString();
}

} // namespace

bool LireFichierSynthesesClasses(ListeBase<TSynth>& Liste)
{
    const QString chemin = CheminFichier();
    try {
        if (!QFileInfo(chemin).isFile()) {
            QString erreur;
            if (!RemplacerFichier(chemin, QByteArray(), &erreur))
                throw ErreurEntreeSortie(chemin, erreur);
            ReconstruireSynthesesClasses(Liste, true);
            return false;
        }
        if (EstMarqueUtilisation(chemin))
            return false;
        QByteArray octets;
        QString erreur;
        if (!LireFichierOctets(chemin, octets, &erreur))
            throw ErreurEntreeSortie(chemin, erreur);
        Liste.clear();
        LireEnregistrements(chemin, std::move(octets), Liste);
        return true;
    } catch (const ErreurEntreeSortie& e) {
        SignalerErreur(kMessageLecture, e.Texte());
        return false;
    }
}

bool EnregistrerFichierSynthesesClasses(const ListeBase<TSynth>& Liste)
{
    const QString chemin = CheminFichier();
    // Root could replace a marked file: the mark is tested here.
    if (EstMarqueUtilisation(chemin)) {
        SignalerErreur(kMessageEcriture, kFichierLectureSeule);
        return false;
    }
    if (Liste.size() > std::numeric_limits<uint16_t>::max()) {
        SignalerErreur(kMessageEcriture, QStringLiteral("Trop de classes."));
        return false;
    }
    EcrivainEnregistrements e;
    e.EcrireMot(static_cast<uint16_t>(Liste.size()));
    e.EcrireZeros(10);
    for (const auto& synthese : Liste) {
        e.EcrireEntier32(synthese->ClasseId);
        e.EcrireEntier32(synthese->DossierId);
        e.EcrireEntier32(synthese->TableauId);
    }
    QString erreur;
    if (!RemplacerFichier(chemin, e.Donnees(), &erreur)) {
        SignalerErreur(kMessageEcriture, erreur);
        return false;
    }
    return true;
}

bool ExisteSyntheseClasse(bool MemeSansLien, const ListeBase<TSynth>& Liste, int32_t IdClasse)
{
    const auto synthese = ChercherSynthese(Liste, IdClasse);
    if (!synthese)
        return false;
    return MemeSansLien || (synthese->DossierId != IdSansSynthese && synthese->TableauId != IdSansSynthese);
}

int32_t GetIdDossierSyntheseClasse(const ListeBase<TSynth>& Liste, int32_t IdClasse)
{
    const auto synthese = ChercherSynthese(Liste, IdClasse);
    return synthese ? synthese->DossierId : 0;
}

int32_t GetIdTableauSyntheseClasse(const ListeBase<TSynth>& Liste, int32_t IdClasse)
{
    const auto synthese = ChercherSynthese(Liste, IdClasse);
    return synthese ? synthese->TableauId : 0;
}

void ReconstruireSynthesesClasses(ListeBase<TSynth>& Liste, bool Vider)
{
    if (Vider)
        Liste.clear();
    for (const auto& classe : ListeClasses)
        if (classe->Id != IdClasseElevesSupprimes && !ExisteSyntheseClasse(true, Liste, classe->Id))
            Liste.push_back(std::make_shared<TSynth>(classe->Id, IdSansSynthese, IdSansSynthese));

    for (const auto& dossier : ListeDossSynth) {
        if (dossier->Nom == kNomDossierBrevet)
            continue;
        ListeBase<TListTableaux> tableaux;
        if (!LireFichierListeTableaux(tableaux, true, dossier->Id))
            continue;
        for (const auto& tableau : tableaux)
            for (const auto& synthese : Liste)
                if (synthese->ClasseId == tableau->RattachementId && synthese->DossierId == IdSansSynthese) {
                    synthese->DossierId = dossier->Id;
                    synthese->TableauId = tableau->Id;
                }
    }
    EnregistrerFichierSynthesesClasses(Liste);
}

void NettoyerSynthesesClasses()
{
    for (const auto& synthese : ListeSynth) {
        bool perime = false;
        if (NomDossierSynthese(synthese->DossierId).isEmpty()) {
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
