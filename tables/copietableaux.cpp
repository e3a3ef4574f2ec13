#include "tables/copietableaux.h"

#include "base/globales.h"
#include "base/listetableaux.h"
#include "base/nomsdossiers.h"
#include "base/outils.h"
#include "base/pedago.h"
#include "base/reglesbase.h"
#include "platform/boitemessage.h"
#include "platform/erreursysteme.h"
#include "platform/fichiertexte.h"
#include "platform/horloge.h"
#include "platform/marqueutilisation.h"
#include "platform/nomsfichiers.h"
#include "tables/fichiercalcul.h"
#include "tables/grilletableau.h"
#include "tables/procedurestableaux.h"
#include "tables/renommagetableau.h"

#include <QFile>

#include <algorithm>
#include <vector>

namespace qv {

namespace {

const QString kSuffixeCopie = QStringLiteral(" (bis)");
const QString kSeparateurNomsProfesseurs = QStringLiteral("/np/");

// The teacher list of a synthesis column as SetSousTitreColonne takes it,
// the old teacher replaced by the new one.
QString ProfesseursRemplaces(const TGrilleTableau& Synthese, int Periode, int Colonne, int32_t Ancien,
                             int32_t Nouveau)
{
    const int nombre = Synthese.GetProfesseurColonne(Periode, Colonne, 0, true);
    QString texte;
    for (int n = 1; n <= nombre; ++n) {
        int32_t id = Synthese.GetProfesseurColonne(Periode, Colonne, n, false);
        if (id == Ancien)
            id = Nouveau;
        const QString nom = GetNomProfesseur(id) + kSeparateurDossier + GetPrenomProfesseur(id);
        texte += nombre == 1 ? nom : nom + kSeparateurNomsProfesseurs;
    }
    return texte;
}

// A file that goes with a table: where it is for the source and where it
// goes for the new table.
struct FichierAnnexe
{
    QString Source;
    QString Destination;
};

// The files that go with a table beside its own: a synthesis's council,
// teaching team and university parameters, a teacher table's calculation
// file (a recap table's).
std::vector<FichierAnnexe> FichiersAnnexes(bool Synthese, const QString& DossierSource, int32_t IdDossierSource,
                                           const QString& Nom, const QString& DossierDestination,
                                           int32_t IdDossierDestination, const QString& NouveauNom)
{
    if (!Synthese)
        return {{CheminFichierCalcul(IdDossierSource, GetIdTableauParNom(Nom, IdDossierSource, false)),
                 CheminFichierCalcul(IdDossierDestination,
                                     GetIdTableauParNom(NouveauNom, IdDossierDestination, false))}};
    std::vector<FichierAnnexe> fichiers;
    for (const uint8_t genre : {FichierVurorer, FichierPedago, FichierParametresUniv}) {
        FichierAnnexe f;
        ConstruireCheminTableau(CheminBase, DossierSource, Nom, f.Source, genre, true);
        ConstruireCheminTableau(CheminBase, DossierDestination, NouveauNom, f.Destination, genre, true);
        fichiers.push_back(f);
    }
    return fichiers;
}

// Makes the new table's file match the source's: a copy of it, or none when
// the source has none (a stale file of an earlier table of that number
// would be inherited). False, with the path and the system's text, when the
// file could not be read or written.
bool CopierFichierAnnexe(const FichierAnnexe& Fichier, QString& Chemin, QString& Erreur)
{
    const QString source = ResoudreChemin(Fichier.Source);
    const QString cible = ResoudreChemin(Fichier.Destination);
    if (!ExisteFichier(source)) {
        if (!ExisteFichier(cible))
            return true;
        OterMarqueUtilisation(cible);
        QFile fichier(cible);
        if (fichier.remove())
            return true;
        Chemin = cible;
        Erreur = TexteErreurFichier(fichier);
        return false;
    }
    QByteArray contenu;
    if (!LireFichierOctets(source, contenu, &Erreur)) {
        Chemin = source;
        return false;
    }
    if (ExisteFichier(cible))
        OterMarqueUtilisation(cible);
    if (!RemplacerFichier(cible, contenu, &Erreur)) {
        Chemin = cible;
        return false;
    }
    return true;
}

// The new name is free in the folder when no table bears it, ignoring
// accents and case, and it neither starts nor ends with a blank.
bool NomLibre(const ListeBase<TListTableaux>& Liste, const QString& Nom)
{
    if (Nom.isEmpty() || Nom.front() == QLatin1Char(' ') || Nom.back() == QLatin1Char(' '))
        return false;
    return std::none_of(Liste.begin(), Liste.end(),
                        [&](const auto& e) { return ComparerSansAccents(e->Nom, Nom) == 0; });
}

} // namespace

QString NomTableauDestination(const QString& Nom, bool Copie, bool Synthese, int32_t IdDossier)
{
    // The folder's list is read once: a list that cannot be read stops the
    // search at once instead of failing for every number.
    ListeBase<TListTableaux> liste;
    LireFichierListeTableauxOuLever(liste, Synthese, IdDossier);
    const QString nom = (Copie ? Nom + kSuffixeCopie : Nom).left(kLongueurNomTableau);
    if (NomLibre(liste, nom))
        return nom;
    for (int n = 1; n <= kDernierNumeroCopie; ++n) {
        const QString suffixe = QStringLiteral("-") + QString::number(n);
        // Up to n = 99 the first 22 characters stay; beyond, fewer, so the
        // name still fits the list's 25 characters.
        const QString numerote = nom.left(std::min(22, kLongueurNomTableau - int(suffixe.size()))) + suffixe;
        if (NomLibre(liste, numerote))
            return numerote;
    }
    return {};
}

QString TexteRefusCopie(EtatCopie Etat, const QString& Dossier, const QString& Tableau)
{
    const QString debut = QStringLiteral("Impossible de récupérer le tableau ") + Dossier + QStringLiteral("/") + Tableau;
    switch (Etat) {
    case EtatCopie::Endommage:
        return debut + QStringLiteral(" car celui-ci est endommagé.");
    case EtatCopie::EnUsage:
        return debut + QStringLiteral(" car celui-ci est déjà ouvert sur un autre poste.");
    case EtatCopie::SansNomLibre:
        return debut + QStringLiteral(" car le dossier de destination n'a plus de nom libre pour celui-ci.");
    case EtatCopie::Copie:
    case EtatCopie::EchecEcriture:
    case EtatCopie::ListeIllisible:
        break;
    }
    return {};
}

QString TexteListeSourceNonMiseAJour(const QString& DossierSource, const QString& Nom,
                                     const QString& DossierDestination, const QString& NouveauNom, bool EncoreListe)
{
    const QString debut = QStringLiteral("Le tableau ") + DossierSource + QStringLiteral("/") + Nom
                          + QStringLiteral(" a été déplacé vers ") + DossierDestination + QStringLiteral("/")
                          + NouveauNom + QStringLiteral(", mais la liste des tableaux du dossier ") + DossierSource;
    if (EncoreListe)
        return debut
               + QStringLiteral(" n'a pas pu être enregistrée : elle nomme encore le tableau ") + Nom
               + QStringLiteral(", dont le fichier a été supprimé. Supprimez ce tableau du dossier ") + DossierSource
               + QStringLiteral(" une fois l'erreur corrigée. ");
    return debut + QStringLiteral(" n'a pas pu être mise à jour entièrement. ");
}

QString TexteLiensNonMisAJour(const QStringList& NonMisesAJour)
{
    if (NonMisesAJour.isEmpty())
        return {};
    return QStringLiteral("Les liens d'importation des synthèses suivantes n'ont pas pu être mis à jour "
                          "(synthèse ouverte sur un autre poste ou endommagée) : ")
        + NonMisesAJour.join(QStringLiteral(", ")) + QStringLiteral(".");
}


namespace {

// A move given up once its new entry is in the destination list: the entry
// goes, with whatever of the new table was written, and the source stays.
EtatCopie AbandonnerDeplacement(TGrilleTableau& Document, const QString& DossierSource, const QString& Nom,
                                int32_t IdDossierSource, int32_t IdDossierDestination, bool Synthese,
                                const QString& Erreur)
{
    RetirerTableauDossier(Document, IdDossierDestination, Synthese);
    if (IdDossierDestination == IdDossierSource)
        LireFichierListeTableaux(ListeTableaux, Synthese, IdDossierSource);
    SignalerErreur(QStringLiteral("Le tableau ") + DossierSource + QStringLiteral("/") + Nom
                       + QStringLiteral(" n'a pas été déplacé : "),
                   Erreur);
    return EtatCopie::EchecEcriture;
}

} // namespace

EtatCopie CopierDeplacerTableau(bool Synthese, bool Deplacer, const QString& DossierSource, int32_t IdDossierSource,
                                const QString& Nom, int32_t IdTableau, const QString& DossierDestination,
                                int32_t IdDossierDestination, QStringList& NonMisesAJour)
{
    // A document of its own: the shared ones may hold a table on screen.
    TGrilleTableau document;
    document.Reinitialiser();
    document.NomDossier = DossierSource;
    document.NomTableau = Nom;
    bool libre = false;
    EtatChargement etat = EtatChargement::Charge;
    document.ChargerFichier(libre, etat, false, CheminBase, Synthese);
    QString source;
    ConstruireCheminTableau(CheminBase, DossierSource, Nom, source, FichierTableau, Synthese);
    if (libre && etat != EtatChargement::Charge) {
        AfficherMessage(TypeMessage::Information, TexteRefusCopie(EtatCopie::Endommage, DossierSource, Nom));
        return EtatCopie::Endommage;
    }
    if (!libre) {
        // A missing file is no other workstation's doing.
        if (EstMarqueUtilisation(source)) {
            AfficherMessage(TypeMessage::Information, TexteRefusCopie(EtatCopie::EnUsage, DossierSource, Nom));
            return EtatCopie::EnUsage;
        }
        AfficherMessage(TypeMessage::Information, TexteRefusCopie(EtatCopie::Endommage, DossierSource, Nom));
        return EtatCopie::Endommage;
    }
    QString nouveauNom;
    try {
        nouveauNom = NomTableauDestination(Nom, !Deplacer, Synthese, IdDossierDestination);
    } catch (const ErreurFichierBase& e) {
        SignalerErreur(QStringLiteral("Erreur pendant la lecture de la liste des tableaux du dossier : "), e.Texte());
        return EtatCopie::ListeIllisible;
    }
    if (nouveauNom.isEmpty()) {
        AfficherMessage(TypeMessage::Information, TexteRefusCopie(EtatCopie::SansNomLibre, DossierSource, Nom));
        return EtatCopie::SansNomLibre;
    }

    document.Chemin.clear();
    document.NomDossier = DossierDestination;
    document.NomTableau = nouveauNom;
    document.SetVersion(GetNumeroVersion());
    document.SetCellule(1, 0, Maintenant().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    if (!AjouterTableauDossier(document, DossierDestination, document.GetIdClasse() != 0, true))
        return EtatCopie::EchecEcriture;
    // The side files are named from both lists, which another workstation
    // may have damaged since the table was chosen.
    std::vector<FichierAnnexe> annexes;
    try {
        if (Deplacer)
            annexes = FichiersAnnexes(Synthese, DossierSource, IdDossierSource, Nom, DossierDestination,
                                      IdDossierDestination, nouveauNom);
    } catch (const ErreurFichierBase& e) {
        return AbandonnerDeplacement(document, DossierSource, Nom, IdDossierSource, IdDossierDestination, Synthese,
                                     e.Texte());
    }
    // Nothing of the source goes before every file of the new table is
    // written; short of that, the new table goes, entry and files, and the
    // source stays whole. The table's writer has said why it failed.
    QString echoue;
    QString erreur;
    bool ecrit = document.Enregistrer();
    for (std::size_t i = 0; ecrit && i < annexes.size(); ++i)
        ecrit = CopierFichierAnnexe(annexes[i], echoue, erreur);
    if (!ecrit) {
        if (!echoue.isEmpty())
            SignalerErreur(QStringLiteral("Le tableau ") + DossierSource + QStringLiteral("/") + Nom
                               + QStringLiteral(" n'a pas été déplacé : le fichier ") + echoue
                               + QStringLiteral(" n'a pas pu être copié : "),
                           erreur);
        RetirerTableauDossier(document, IdDossierDestination, Synthese);
        if (IdDossierDestination == IdDossierSource)
            LireFichierListeTableaux(ListeTableaux, Synthese, IdDossierSource);
        return EtatCopie::EchecEcriture;
    }
    if (IdDossierDestination == IdDossierSource)
        LireFichierListeTableaux(ListeTableaux, Synthese, IdDossierSource);
    if (!Deplacer)
        return EtatCopie::Copie;

    OterMarqueUtilisation(source);
    QString vurorerSource;
    QString pedagoSource;
    if (Synthese) {
        vurorerSource = annexes[0].Source;
        pedagoSource = annexes[1].Source;
    }
    // The source's files are gone once this returns, even when its list
    // could not be written: the move is done, and its links are re-pointed
    // all the same; what the list still says is reported below.
    QString erreurListe;
    QString echec;
    try {
        SupprimerFichiersTableau(ListeTableaux, source, vurorerSource, pedagoSource, Nom, IdDossierSource,
                                 Synthese, false, &echec);
    } catch (const ErreurFichierBase& e) {
        erreurListe = e.Texte();
    }
    // A source still on disk was never deleted (its list could not be read
    // before anything went, or its file would not go): nothing moved, and
    // the copy is taken back so the table is not in both folders.
    if (ExisteFichier(ResoudreChemin(source))) {
        const QString nonSupprime = QStringLiteral("le fichier ") + source + QStringLiteral(" n'a pas pu être supprimé");
        return AbandonnerDeplacement(document, DossierSource, Nom, IdDossierSource, IdDossierDestination, Synthese,
                                     !erreurListe.isEmpty() ? erreurListe
                                     : echec.isEmpty()      ? nonSupprime + QStringLiteral(".")
                                                            : nonSupprime + QStringLiteral(" : ") + echec);
    }
    if (!Synthese) {
        LireFichierListeTableaux(ListeTableaux, false, IdDossierDestination);
        if (const auto nouveau = ChercherTableauParNom(ListeTableaux, document.NomTableau))
            MettreAJourLiensSyntheses(IdDossierSource, IdDossierDestination, *nouveau, IdTableau, NonMisesAJour);
    }
    if (!erreurListe.isEmpty()) {
        // A list that cannot be read again still names the table, as far as anyone can tell.
        bool encoreListe = true;
        try {
            encoreListe = GetIdTableauParNom(Nom, IdDossierSource, Synthese) == IdTableau;
        } catch (const ErreurFichierBase&) {
        }
        SignalerErreur(TexteListeSourceNonMiseAJour(DossierSource, Nom, DossierDestination, nouveauNom, encoreListe),
                       erreurListe);
    }
    return EtatCopie::Copie;
}

void MettreAJourLiensSyntheses(int32_t AncienProfesseur, int32_t NouveauProfesseur, const TListTableaux& Nouveau,
                               int32_t AncienTableau, QStringList& NonMisesAJour)
{
    if (Nouveau.Genre != TypeTableau::Professeur && Nouveau.Genre != TypeTableau::Recapitulatif)
        return;
    for (const auto& dossier : ListeDossSynth) {
        if (dossier->Nom == kNomDossierBrevet)
            continue;
        ListeBase<TListTableaux> syntheses;
        if (!LireFichierListeTableaux(syntheses, true, dossier->Id))
            continue;
        for (const auto& synthese : syntheses) {
            bool concernee = Nouveau.Genre == TypeTableau::Recapitulatif;
            if (Nouveau.Genre == TypeTableau::Professeur) {
                concernee = Nouveau.SurClasse ? synthese->RattachementId == Nouveau.RattachementId
                                              : EstClasseDansRegroupement(synthese->RattachementId,
                                                                          Nouveau.RattachementId);
            }
            if (!concernee)
                continue;
            ListeBase<TPedago> equipe;
            if (!LireFichierPedago(equipe, synthese->Id, dossier->Id))
                continue;
            const bool importe = std::any_of(equipe.begin(), equipe.end(), [&](const auto& e) {
                return e->IdDossierLien == AncienProfesseur && e->IdTableauLien == AncienTableau;
            });
            if (importe
                && !MettreAJourLiensSynthese(dossier->Id, synthese->Id, Nouveau.Id, NouveauProfesseur, AncienTableau,
                                             AncienProfesseur))
                NonMisesAJour.append(dossier->Nom + QStringLiteral("/") + synthese->Nom);
        }
    }
}

bool MettreAJourLiensSynthese(int32_t IdDossier, int32_t IdSynthese, int32_t NouveauTableau,
                              int32_t NouveauProfesseur, int32_t AncienTableau, int32_t AncienProfesseur)
{
    TGrilleTableau synthese;
    if (!synthese.Ouvrir(GetNomDossierSynthese(IdDossier), GetNomTableau(IdSynthese, IdDossier, true), false,
                         CheminBase, true))
        return false;
    const int premiere = synthese.GetNombrePeriodesNormales() == 2 ? 1 : 2;
    const int derniere = synthese.GetNombrePeriodes() - 1;
    for (int p = premiere; p <= derniere; ++p) {
        if (synthese.GetTypePeriode(p, true) >= 2)
            continue;
        const int colonnes = synthese.GetNombreColonnes(p, true);
        for (int c = 0; c < colonnes; ++c) {
            if (synthese.GetIdDossierLien(c, p) != AncienProfesseur || synthese.GetIdTableauLien(c, p) != AncienTableau)
                continue;
            if (synthese.GetProfesseurColonne(p, c, 0, true) > 0)
                synthese.SetSousTitreColonne(p, c,
                                             ProfesseursRemplaces(synthese, p, c, AncienProfesseur, NouveauProfesseur));
            synthese.SetDossierLien(c, p, QString::number(NouveauProfesseur), true);
            synthese.SetTableauLien(c, p, QString::number(NouveauTableau), true);
        }
    }
    try {
        synthese.ConstruireEquipePedagogique();
    } catch (const ErreurFichierBase&) {
        return false;
    }
    return synthese.Enregistrer();
}

} // namespace qv
