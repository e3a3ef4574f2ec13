#include "base/listetableaux.h"

#include "base/globales.h"
#include "base/outils.h"
#include "platform/erreursysteme.h"
#include "platform/fichiertexte.h"
#include "platform/fluxenregistrement.h"
#include "platform/horloge.h"
#include "platform/marqueutilisation.h"
#include "platform/nomsfichiers.h"

#include <QFile>
#include <QRegularExpression>

#include <limits>
#include <map>
#include <utility>

namespace qv {
namespace {

constexpr int kVersionAvecDate = 2;
constexpr int kTailleEnregistrementV2 = 44;
constexpr int kTailleEnregistrementAncien = 36;
// A "table.dat" holds a line per table of its list, at most 65,535, each a
// number, "#", a date and a time: 256 bytes a line leave room to spare.
constexpr qint64 kTailleMaxDatesAncienFormat = qint64(0xFFFF) * 256;

// The lines of a "table.dat", read once per list rather than once per table.
QStringList LireLignesDates(const QString& Dossier)
{
    const QString chemin = ResoudreChemin(Dossier + kNomDatesAncienFormat);
    QStringList lignes;
    if (!QFileInfo(chemin).isFile())
        return lignes;
    QString erreur;
    if (!LireLignesTexte(chemin, lignes, &erreur, kTailleMaxDatesAncienFormat))
        throw ErreurFichierBase(erreur);
    return lignes;
}

// The program's short formats, "dd/mm/yyyy" and "hh:nn", separated by one
// blank; a single-digit day, month or hour is accepted as the formats were
// typed by hand, and so are seconds.
bool ConvertirDateHeure(const QString& Texte, double& Resultat)
{
    static const QRegularExpression motif(QStringLiteral(
        R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    const QRegularExpressionMatch m = motif.match(Texte);
    if (!m.hasMatch())
        return false;
    const QDate date(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    QTime heure(0, 0);
    if (m.hasCaptured(4))
        heure = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.hasCaptured(6) ? m.captured(6).toInt() : 0);
    if (!date.isValid() || !heure.isValid())
        return false;
    Resultat = DateHeureVersOle(QDateTime(date, heure));
    return true;
}

double DateDansLignes(const QStringList& Lignes, int32_t IdTableau)
{
    double resultat = DateHeureVersOle(Maintenant());
    for (const QString& ligne : Lignes) {
        const qsizetype diese = ligne.indexOf(u'#');
        // A line without "#" has an empty number, read as 0.
        const QString numero = diese < 0 ? QString() : ligne.left(diese);
        if (ConvertirEnEntier(numero) != IdTableau)
            continue;
        if (ConvertirDateHeure(ligne.mid(diese + 1), resultat))
            return resultat;
        // A damaged date falls back to now and a later line may still give it.
        resultat = DateHeureVersOle(Maintenant());
    }
    return resultat;
}

// A folder's list as the read-only lookups below last read it, while a
// TListesTableauxGardees lives: the state of the files it was read from
// (the list, and the folder, whose date moves when an older layout's dates
// file comes or goes), and the folder counter that read left.
struct ListeGardee
{
    QString Dossier; // as built, before the names are resolved
    QString DossierResolu;
    QString Fichier;
    EtatFichier EtatDossier;
    EtatFichier EtatListe;
    bool Lue = false;
    int32_t Compteur = 0;
    ListeBase<TListTableaux> Liste;
};

int PorteesListesGardees = 0;
std::map<std::pair<bool, int32_t>, ListeGardee> ListesGardees;

ListeGardee EtatFichiersListe(const QString& Dossier, const QString& DossierResolu, const QString& Fichier)
{
    ListeGardee etat;
    etat.Dossier = Dossier;
    etat.DossierResolu = DossierResolu;
    etat.Fichier = Fichier;
    etat.EtatDossier = LireEtatFichier(DossierResolu);
    etat.EtatListe = LireEtatFichier(Fichier);
    return etat;
}

// A list is kept only while it is there and not marked in use.
bool ListeGardable(const ListeGardee& Etat)
{
    return Etat.EtatListe.Fichier && !Etat.EtatListe.Marque;
}

ListeBase<TListTableaux> LireListeDuDossier(int32_t IdDossier, bool Synthese, bool* Lue = nullptr)
{
    ListeBase<TListTableaux> liste;
    if (PorteesListesGardees == 0) {
        const bool lue = LireFichierListeTableauxOuLever(liste, Synthese, IdDossier);
        if (Lue)
            *Lue = lue;
        return liste;
    }
    const QString dossier = CheminDossierTableaux(CheminBase, Synthese, IdDossier);
    const auto cle = std::make_pair(Synthese, IdDossier);
    const auto gardee = ListesGardees.find(cle);
    if (gardee != ListesGardees.end() && gardee->second.Dossier == dossier) {
        const ListeGardee& g = gardee->second;
        const ListeGardee maintenant = EtatFichiersListe(dossier, g.DossierResolu, g.Fichier);
        if (ListeGardable(maintenant) && maintenant.EtatDossier == g.EtatDossier
            && maintenant.EtatListe == g.EtatListe) {
            if (g.Lue)
                ProchainIdListeTableaux = g.Compteur;
            if (Lue)
                *Lue = g.Lue;
            return g.Liste;
        }
    }
    const QString resolu = ResoudreChemin(dossier);
    ListeGardee etat = EtatFichiersListe(dossier, resolu, ResoudreChemin(resolu + kNomListeTableaux));
    const int32_t compteur = ProchainIdListeTableaux;
    etat.Lue = LireFichierListeTableauxOuLever(liste, Synthese, IdDossier);
    if (Lue)
        *Lue = etat.Lue;
    // A list missing or marked in use is never kept: it is read again.
    if (!ListeGardable(etat)) {
        ListesGardees.erase(cle);
        return liste;
    }
    // The counter is kept only where this read set it, as a read from the
    // disk would.
    etat.Compteur = etat.Lue ? ProchainIdListeTableaux : compteur;
    etat.Liste = liste;
    ListesGardees[cle] = std::move(etat);
    return liste;
}

bool DossierARattache(bool Synthese, int32_t IdDossier, bool SurClasse, int32_t IdRattachement)
{
    for (const auto& tableau : LireListeDuDossier(IdDossier, Synthese))
        if (tableau->SurClasse == SurClasse && tableau->RattachementId == IdRattachement)
            return true;
    return false;
}

} // namespace

TListesTableauxGardees::TListesTableauxGardees()
{
    ++PorteesListesGardees;
}

TListesTableauxGardees::~TListesTableauxGardees()
{
    if (--PorteesListesGardees == 0)
        ListesGardees.clear();
}

QString CheminRacineDossiersTableaux(const QString& DossierBase, bool Synthese)
{
    return AvecSeparateurFinal(DossierBase) + (Synthese ? QStringLiteral("Synth/") : QStringLiteral("Notes/"));
}

QString CheminDossierTableaux(const QString& DossierBase, bool Synthese, int32_t IdDossier)
{
    return CheminRacineDossiersTableaux(DossierBase, Synthese) + QStringLiteral("Doss") + QString::number(IdDossier)
           + QLatin1Char('/');
}

bool LireFichierListeTableauxOuLever(ListeBase<TListTableaux>& Liste, bool Synthese, int32_t IdDossier)
{
    // A list that cannot be read leaves nothing behind that could pass for
    // it: a caller writing Liste back must not write another folder's list.
    Liste.clear();
    const QString dossier = ResoudreChemin(CheminDossierTableaux(CheminBase, Synthese, IdDossier));
    // Nothing can be read under what is not a folder: looking for the list's
    // name there would list the nearest folder a second time for nothing.
    if (!QFileInfo(dossier).isDir())
        return false;
    QByteArray octets;
    if (!LireFichierBaseOuLever(ResoudreChemin(dossier + kNomListeTableaux), octets,
                                TailleMaxConteneur(7, kTailleEnregistrementV2)))
        return false;
    if (octets.isEmpty())
        return true;

    LecteurEnregistrements lecteur(std::move(octets));
    const int nombre = lecteur.LireMot();
    const int32_t compteur = lecteur.LireMot();
    const int version = lecteur.LireMot();
    lecteur.Sauter(8);
    if (!lecteur.Ok())
        throw ErreurFichierBase(kFinFichierInattendue);
    ProchainIdListeTableaux = compteur;

    const bool avecDate = version == kVersionAvecDate;
    const int taille = avecDate ? kTailleEnregistrementV2 : kTailleEnregistrementAncien;
    QStringList dates;
    if (!avecDate)
        dates = LireLignesDates(dossier);
    Liste.reserve(nombre);
    for (int i = 0; i < nombre; ++i) {
        if (lecteur.Restant() < taille)
            throw ErreurFichierBase(kFinFichierInattendue);
        const qsizetype debut = lecteur.Position();
        const int32_t id = lecteur.LireEntier32();
        const QString nom = lecteur.LireTexte(25);
        // A byte that names no kind reads as no kind at all.
        const TypeTableau genre = TypeTableauDepuisNombre(lecteur.LireOctet()).value_or(TypeTableau::NonDefini);
        const int32_t rattachement = lecteur.LireEntier32();
        const bool surClasse = lecteur.LireBooleen();
        const double date = avecDate ? lecteur.LireReel() : DateDansLignes(dates, id);
        lecteur.Positionner(debut + taille);
        Liste.push_back(std::make_shared<TListTableaux>(id, nom, genre, rattachement, surClasse, date));
    }
    return true;
}

QString MessageListeTableauxEndommagee(const QString& NomDossier)
{
    return QStringLiteral("Erreur pendant la lecture de la liste des tableaux du dossier ") + NomDossier
           + QStringLiteral(" : ");
}

bool LireFichierListeTableaux(ListeBase<TListTableaux>& Liste, bool Synthese, int32_t IdDossier, QString* Erreur)
{
    if (Erreur)
        Erreur->clear();
    try {
        return LireFichierListeTableauxOuLever(Liste, Synthese, IdDossier);
    } catch (const ErreurFichierBase& e) {
        Liste.clear();
        if (Erreur)
            *Erreur = e.Texte();
        return false;
    }
}

double LireDateTableauAncienFormat(const QString& Dossier, int32_t IdTableau)
{
    return DateDansLignes(LireLignesDates(AvecSeparateurFinal(Dossier)), IdTableau);
}

void EnregistrerFichierListeTableaux(const ListeBase<TListTableaux>& Liste, const QString& DossierBase,
                                     bool Synthese, int32_t IdDossier)
{
    const QString dossier = ResoudreChemin(CheminDossierTableaux(DossierBase, Synthese, IdDossier));
    // A list written within the clock's tick of its last read may keep its
    // date and size: what was kept of it is forgotten.
    ListesGardees.erase(std::make_pair(Synthese, IdDossier));
    // The count is a 16-bit word: a longer list cannot be stored whole.
    if (Liste.size() > std::numeric_limits<uint16_t>::max())
        throw ErreurFichierBase(kTropEnregistrements);

    EcrivainEnregistrements e;
    e.EcrireMot(static_cast<uint16_t>(Liste.size()));
    e.EcrireMot(static_cast<uint16_t>(ProchainIdListeTableaux));
    e.EcrireMot(kVersionAvecDate);
    e.EcrireZeros(8);
    for (const auto& tableau : Liste) {
        e.EcrireEntier32(tableau->Id);
        e.EcrireTexte(tableau->Nom, 25);
        e.EcrireOctet(static_cast<uint8_t>(NumeroTypeTableau(tableau->Genre)));
        e.EcrireEntier32(tableau->RattachementId);
        e.EcrireBooleen(tableau->SurClasse);
        e.EcrireReel(tableau->DateModif);
    }
    RemplacerFichierBaseOuLever(ResoudreChemin(dossier + kNomListeTableaux), e.Donnees());

    const QString dates = ResoudreChemin(dossier + kNomDatesAncienFormat);
    if (QFileInfo(dates).isFile()) {
        QFile fichier(dates);
        if (!fichier.remove())
            throw ErreurFichierBase(TexteErreurFichier(fichier));
    }
}

int32_t GetIdTableauParNom(const QString& Nom, int32_t IdDossier, bool Synthese)
{
    for (const auto& tableau : LireListeDuDossier(IdDossier, Synthese))
        if (tableau->Nom == Nom)
            return tableau->Id;
    return -1;
}

QString GetNomTableau(int32_t IdTableau, int32_t IdDossier, bool Synthese)
{
    const auto tableau = ChercherTableauParId(LireListeDuDossier(IdDossier, Synthese), IdTableau);
    return tableau ? tableau->Nom : QString();
}

bool ExisteNomTableau(const QString& Nom, int32_t IdDossier, bool Synthese)
{
    for (const auto& tableau : LireListeDuDossier(IdDossier, Synthese))
        if (ComparerSansAccents(tableau->Nom, Nom) == 0)
            return true;
    return false;
}

TypeTableau GetGenreTableau(int32_t IdTableau, int32_t IdDossier, bool Synthese)
{
    const auto tableau = ChercherTableauParId(LireListeDuDossier(IdDossier, Synthese), IdTableau);
    return tableau ? tableau->Genre : TypeTableau::Professeur;
}

std::shared_ptr<TListTableaux> ChercherTableauParNom(const ListeBase<TListTableaux>& Liste, const QString& Nom)
{
    return ChercherPremier(Liste, [&](const TListTableaux& tableau) { return EstEgalSansAccents(tableau.Nom, Nom); });
}

std::shared_ptr<TListTableaux> ChercherTableauParId(const ListeBase<TListTableaux>& Liste, int32_t IdTableau)
{
    return ChercherParId(Liste, IdTableau);
}

int ComparerTableauxParNom(const TListTableaux& A, const TListTableaux& B)
{
    return ComparerSansAccents(A.Nom, B.Nom);
}

bool RenommerTableauListe(const ListeBase<TListTableaux>& Liste, TListTableaux& Entree, const QString& Nom)
{
    for (const auto& tableau : Liste)
        if (tableau && tableau.get() != &Entree && EstEgalSansAccents(tableau->Nom, Nom))
            return false;
    Entree.Nom = Nom;
    return true;
}

bool ExisteTableauRattache(bool SurClasse, int32_t IdRattachement)
{
    for (const auto& dossier : ListeDossSynth)
        if (DossierARattache(true, dossier->Id, SurClasse, IdRattachement))
            return true;
    for (const auto& professeur : ListeProfesseurs)
        if (DossierARattache(false, professeur->Id, SurClasse, IdRattachement))
            return true;
    return false;
}

std::shared_ptr<TPedago> ChercherPedagoParMatiere(int32_t IdMatiere, const ListeBase<TPedago>& Liste)
{
    for (const auto& pedago : Liste)
        if (pedago->MatiereId == IdMatiere)
            return pedago;
    return nullptr;
}

bool ExistePedagoEleve(int32_t IdEleve, int32_t IdMatiere, const ListeBase<TPedagoEleve>& Liste)
{
    for (const auto& piece : Liste)
        if (piece->EleveId == IdEleve && piece->MatiereId == IdMatiere)
            return true;
    return false;
}

void AjouterPedagoEleve(int32_t EleveId, int32_t MatiereId, int32_t Origine, int32_t IdDossier, int32_t IdTableau,
                        int32_t Periode, const QString& Partie1, const QString& Partie2, const QString& Partie3,
                        const QString& Texte)
{
    ListePedagoEleves.push_back(std::make_shared<TPedagoEleve>(EleveId, MatiereId, Origine, IdDossier, IdTableau,
                                                               Periode, Partie1, Partie2, Partie3, Texte, false));
}

std::shared_ptr<TCalculMoy> ChercherCalculMoy(int32_t NumeroCas, int32_t IdTableau)
{
    for (const auto& calcul : ListeCalculMoy)
        if (calcul->NumeroCas == NumeroCas && calcul->IdTableau == IdTableau)
            return calcul;
    return nullptr;
}

std::unique_ptr<TCalculMoy> CopierCalculMoy(int32_t NumeroCas, int32_t IdTableau)
{
    const auto calcul = ChercherCalculMoy(NumeroCas, IdTableau);
    if (!calcul)
        return nullptr;
    return std::make_unique<TCalculMoy>(calcul->NumeroCas, calcul->IdTableau, calcul->Actif, calcul->Coef);
}

int32_t GetNumeroChaineCas(const QString& Texte)
{
    for (const auto& cas : ListeCasCalcul)
        if (EstEgalSansAccents(cas->Texte, Texte))
            return cas->Numero;
    return 0;
}

} // namespace qv
