#include "base/planclasse.h"

#include "base/fichiereleves.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/modefichier.h"
#include "base/outils.h"
#include "base/reglesbase.h"
#include "platform/boitemessage.h"
#include "platform/erreursysteme.h"
#include "platform/fichiertexte.h"
#include "platform/fluxenregistrement.h"
#include "platform/horloge.h"
#include "platform/marqueutilisation.h"
#include "platform/nomsfichiers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <utility>

#include <sys/stat.h>

namespace qv {

TPlanClasse PlanClasse;
int NombreTables = 0;
int IdPlan = 0;
QString TitrePlan;
int LargeurTable = 0;
int ProfondeurTable = 0;
uint8_t TablesParRangee = 8;
QSize TailleImagePlan;

namespace {

constexpr int kTailleEnregistrementPlan = 16;
// A corner is grabbed within this many pixels, each way.
constexpr int kPriseCoinPlan = 8;
// The press point sits this far below what the user aims at.
constexpr int kDecalagePressionPlan = 7;
constexpr int kEchangesMelange = 1001;

const QString kErreurEnregistrementPlan = QStringLiteral("Erreur à l'enregistrement du fichier du plan de classe (");

// The nearest multiple of 10, halves to the even ten.
int32_t ArrondiDizaine(long double Valeur)
{
    const long long dizaine = static_cast<long long>(std::nearbyint(Valeur / 10)) * 10;
    return static_cast<int32_t>(std::clamp<long long>(dizaine, INT32_MIN, INT32_MAX));
}

// Whether (X, Y) is within a third of a table's size of its centre. Words
// read from a file may be anything: the sums are taken wide.
bool DansCentreTable(int k, long double X, long double Y)
{
    const auto& t = PlanClasse.Elements[static_cast<std::size_t>(k)];
    const long double cx = static_cast<long double>(t[MotX]) + LargeurTable / 2.0L;
    const long double cy = static_cast<long double>(t[MotY]) + ProfondeurTable / 2.0L;
    return std::fabs(X - cx) < LargeurTable / 3.0L && std::fabs(Y - cy) < ProfondeurTable / 3.0L;
}

int LargeurElement(int k)
{
    return k == 0 ? kLargeurBureau : LargeurTable;
}

int ProfondeurElement(int k)
{
    return k == 0 ? kProfondeurBureau : ProfondeurTable;
}

// Element k's top-left corner kept where its whole rectangle lies within
// Cadre (at its top-left when the element is larger).
void BornerElement(int k, const QSize& Cadre)
{
    auto& e = PlanClasse.Elements[static_cast<std::size_t>(k)];
    e[MotX] = std::clamp(e[MotX], 0, std::max(0, Cadre.width() - LargeurElement(k)));
    e[MotY] = std::clamp(e[MotY], 0, std::max(0, Cadre.height() - ProfondeurElement(k)));
}

// The table sizes a file gave, brought within what the buttons make.
void BornerTailles()
{
    const QSize bornes = BornesPlan();
    LargeurTable = std::clamp(LargeurTable, kTailleMinimaleTable, bornes.width());
    ProfondeurTable = std::clamp(ProfondeurTable, kTailleMinimaleTable, bornes.height());
}

void EchangerElevesTables(int A, int B)
{
    auto& a = PlanClasse.Elements[static_cast<std::size_t>(A)];
    auto& b = PlanClasse.Elements[static_cast<std::size_t>(B)];
    std::swap(a[MotEleve], b[MotEleve]);
    std::swap(a[MotReserve], b[MotReserve]);
}

} // namespace

void CheminPlan(int Id, bool PlanDeClasse, QString& Chemin)
{
    Chemin = ResoudreChemin(AvecSeparateurFinal(CheminBase) + kDossierPlans + QStringLiteral("/plan")
                            + QString::number(Id) + (PlanDeClasse ? QStringLiteral(".cla") : QStringLiteral(".lis")));
}

void LirePlanOctets(const QByteArray& Octets)
{
    const qsizetype enregistrements = Octets.size() / kTailleEnregistrementPlan;
    LecteurEnregistrements lecteur(Octets);
    if (enregistrements >= 1) {
        ProfondeurTable = lecteur.LireEntier32();
        LargeurTable = lecteur.LireEntier32();
        auto& bureau = PlanClasse.Elements[0];
        bureau[MotEleve] = ProfondeurTable;
        bureau[MotReserve] = LargeurTable;
        bureau[MotX] = lecteur.LireEntier32();
        bureau[MotY] = lecteur.LireEntier32();
    }
    // An empty file holds no desk either: the count would be -1.
    NombreTables = static_cast<int>(std::clamp<qsizetype>(enregistrements - 1, 0, kMaxTablesPlan));
    for (int k = 1; k <= NombreTables; ++k)
        for (int32_t& mot : PlanClasse.Elements[static_cast<std::size_t>(k)])
            mot = lecteur.LireEntier32();
    // A file may hold any word: what no screen could show is brought within
    // the bounds; the rest stays where it was saved, the image grows to it.
    BornerTailles();
    if (enregistrements >= 1) {
        PlanClasse.Elements[0][MotEleve] = ProfondeurTable;
        PlanClasse.Elements[0][MotReserve] = LargeurTable;
    }
    const QSize bornes = BornesPlan();
    for (int k = 0; k <= NombreTables; ++k)
        BornerElement(k, bornes);
    PlanClasse.TableDeplacee = PlanClasse.TableEleve = kAucunElementPlan;
}

bool PlanAbsent(const QString& Chemin)
{
    struct stat etat {};
    return ::stat(QFile::encodeName(Chemin).constData(), &etat) != 0 && errno == ENOENT;
}

bool LirePlan(const QString& Chemin, QString* Erreur)
{
    if (EstMarqueUtilisation(Chemin)) {
        if (Erreur)
            *Erreur = kFichierLectureSeule;
        return false;
    }
    QByteArray octets;
    if (!LireFichierOctets(Chemin, octets, Erreur))
        return false;
    LirePlanOctets(octets);
    return true;
}

QByteArray OctetsPlan()
{
    EcrivainEnregistrements ecrivain;
    const auto& bureau = PlanClasse.Elements[0];
    ecrivain.EcrireEntier32(ProfondeurTable);
    ecrivain.EcrireEntier32(LargeurTable);
    ecrivain.EcrireEntier32(bureau[MotX]);
    ecrivain.EcrireEntier32(bureau[MotY]);
    for (int k = 1; k <= NombreTables; ++k)
        for (const int32_t mot : PlanClasse.Elements[static_cast<std::size_t>(k)])
            ecrivain.EcrireEntier32(mot);
    return ecrivain.Donnees();
}

bool EnregistrerPlan(const QString& Chemin)
{
    ModeEcritureFichier modeEcriture;
    const QString dossier = QFileInfo(Chemin).absolutePath();
    QString erreur;
    if (!CreerDossiersDonnees(dossier))
        erreur = TexteErreurErrno(errno, dossier);
    // Root may write a marked file and the rename would replace it: the
    // mark of another workstation is honoured here.
    else if (EstMarqueUtilisation(Chemin))
        erreur = kFichierLectureSeule;
    else if (RemplacerFichier(Chemin, OctetsPlan(), &erreur)) {
        PlanClasse.Modifie = false;
        return true;
    }
    SignalerErreur(kErreurEnregistrementPlan + QFileInfo(Chemin).fileName() + QStringLiteral(")  : "), erreur);
    return false;
}

int TablesParRangeeEffectives()
{
    if (TablesParRangee < 5 || TablesParRangee > 8)
        TablesParRangee = 8;
    return TablesParRangee;
}

int PasRangeesInitial(int Profondeur)
{
    // A row's names stay clear of the next row: 10 pixels between two rows
    // of deep tables, in whole tens so every row keeps to the tens.
    return std::max(50, (Profondeur + 10 + 9) / 10 * 10);
}

int ProfondeurTableInitiale(int HauteurImage)
{
    return ArrondiDizaine(HauteurImage / 12) + 1;
}

int LargeurTableInitiale(int LargeurImage)
{
    return ArrondiDizaine(LargeurImage / 9) + 1;
}

void ConstruirePlanInitial(int LargeurImage, int HauteurImage)
{
    ViderPlan();
    TailleImagePlan = QSize(LargeurImage, HauteurImage);
    const int rangee = TablesParRangeeEffectives();
    auto& bureau = PlanClasse.Elements[0];
    bureau[MotX] = LargeurImage / 2 - kLargeurBureau / 2;
    bureau[MotY] = HauteurImage - 80;
    ProfondeurTable = ProfondeurTableInitiale(HauteurImage);
    LargeurTable = LargeurTableInitiale(LargeurImage);

    QList<int32_t> eleves;
    if (PlanClasse.PlanDeClasse) {
        for (const auto& e : ListeEleves)
            if (e->ClasseId == IdPlan && e->Id > 0)
                eleves.append(e->Id);
    } else {
        for (const auto& m : ListeElevesRgr)
            if (m->RgpmentId == IdPlan && m->EleveId > 0)
                eleves.append(m->EleveId);
    }
    NombreTables = static_cast<int>(std::min<qsizetype>(eleves.size(), kMaxTablesPlan));
    // The first row wholly above the desk, the next ones a step higher each.
    const int pas = PasRangeesInitial(ProfondeurTable);
    const int premiereRangee = ArrondiDizaine(bureau[MotY] - pas);
    for (int i = 1; i <= NombreTables; ++i) {
        auto& table = PlanClasse.Elements[static_cast<std::size_t>(i)];
        table[MotEleve] = eleves[i - 1];
        table[MotReserve] = 0;
        table[MotX] = ArrondiDizaine((LargeurImage / rangee) * ((i - 1) % rangee));
        table[MotY] = premiereRangee - ((i - 1) / rangee) * pas;
    }
}

bool EleveDuPlan(int32_t IdEleve)
{
    if (IdEleve == 0)
        return false;
    const auto eleve = ChercherEleveParId(ListeEleves, IdEleve);
    if (!eleve)
        return false;
    return PlanClasse.PlanDeClasse ? eleve->ClasseId == IdPlan : EstEleveDansRegroupement(IdEleve, IdPlan);
}

namespace {

int TableAuCentreLarge(long double X, long double Y)
{
    int trouvee = 0;
    for (int k = 1; k <= NombreTables; ++k)
        if (DansCentreTable(k, X, Y))
            trouvee = k;
    return trouvee;
}

} // namespace

int TableAuCentre(int X, int Y)
{
    return TableAuCentreLarge(X, Y);
}

PriseElement SaisirElementPlan(int X, int Y)
{
    // Wide: a point at the far edge of the int range is still a point.
    const long long x = X;
    const long long y = static_cast<long long>(Y) - kDecalagePressionPlan;
    PlanClasse.TableDeplacee = PlanClasse.TableEleve = kAucunElementPlan;
    for (int k = 0; k <= NombreTables; ++k) {
        const auto& e = PlanClasse.Elements[static_cast<std::size_t>(k)];
        if (std::llabs(x - e[MotX]) < kPriseCoinPlan && std::llabs(y - e[MotY]) < kPriseCoinPlan)
            PlanClasse.TableDeplacee = static_cast<uint8_t>(k);
    }
    if (const int table = TableAuCentreLarge(x, y)) {
        PlanClasse.TableDeplacee = kAucunElementPlan;
        PlanClasse.TableEleve = static_cast<uint8_t>(table);
        return PriseElement::Eleve;
    }
    return PlanClasse.TableDeplacee != kAucunElementPlan ? PriseElement::Coin : PriseElement::Aucune;
}

void LacherElementPlan(int X, int Y)
{
    PlanClasse.Modifie = true;
    if (PlanClasse.TableDeplacee != kAucunElementPlan && PlanClasse.TableDeplacee <= NombreTables) {
        auto& e = PlanClasse.Elements[PlanClasse.TableDeplacee];
        e[MotX] = ArrondiDizaine(X);
        e[MotY] = ArrondiDizaine(Y);
        // Dropped off the image, the table and its student would be lost.
        if (!TailleImagePlan.isEmpty())
            BornerElement(PlanClasse.TableDeplacee, TailleImagePlan);
    } else if (PlanClasse.TableEleve != kAucunElementPlan && PlanClasse.TableEleve <= NombreTables) {
        if (const int cible = TableAuCentre(X, Y))
            EchangerElevesTables(cible, PlanClasse.TableEleve);
    }
    PlanClasse.TableDeplacee = PlanClasse.TableEleve = kAucunElementPlan;
}

void MelangerEleves()
{
    if (NombreTables < 1)
        return;
    const auto avant = PlanClasse.Elements;
    QRandomGenerator tirage(static_cast<quint32>(Maintenant().toMSecsSinceEpoch()));
    for (int i = 0; i < kEchangesMelange; ++i)
        EchangerElevesTables(1 + static_cast<int>(tirage.bounded(NombreTables)),
                       1 + static_cast<int>(tirage.bounded(NombreTables)));
    // The new seating is the user's work: closing must not lose it silently.
    if (PlanClasse.Elements != avant)
        PlanClasse.Modifie = true;
}

bool AjouterTable()
{
    if (NombreTables >= kMaxTablesPlan) {
        AfficherMessage(TypeMessage::Avertissement, kPlanComplet);
        return false;
    }
    ++NombreTables;
    PlanClasse.Elements[static_cast<std::size_t>(NombreTables)] = {0, 0, 150, 150};
    PlanClasse.Modifie = true;
    return true;
}

bool EnleverTable()
{
    PlanClasse.Modifie = true;
    for (int k = NombreTables; k >= 1; --k) {
        if (PlanClasse.Elements[static_cast<std::size_t>(k)][MotEleve] != 0)
            continue;
        for (int j = k; j < NombreTables; ++j)
            PlanClasse.Elements[static_cast<std::size_t>(j)] = PlanClasse.Elements[static_cast<std::size_t>(j + 1)];
        PlanClasse.Elements[static_cast<std::size_t>(NombreTables)] = {};
        --NombreTables;
        return true;
    }
    return false;
}

namespace {

void ChangerTailleTables(int& Taille, int Pas, int Maximum)
{
    const int avant = Taille;
    const auto elements = PlanClasse.Elements;
    if (Pas < 0) {
        if (Taille > kTailleMinimaleTable)
            Taille += Pas;
    } else {
        Taille = std::min(Taille + Pas, std::max(Taille, Maximum));
        // What is saved reads back as it is shown.
        const QSize bornes = BornesPlan();
        for (int k = 1; k <= NombreTables; ++k)
            BornerElement(k, bornes);
    }
    // The sizes are saved with the plan: a change is one to keep.
    if (Taille != avant || PlanClasse.Elements != elements)
        PlanClasse.Modifie = true;
}

} // namespace

void ChangerLargeurTables(int Pas)
{
    ChangerTailleTables(LargeurTable, Pas, BornesPlan().width());
}

void ChangerProfondeurTables(int Pas)
{
    ChangerTailleTables(ProfondeurTable, Pas, BornesPlan().height());
}

QSize BornesPlan()
{
    return QSize(kLargeurPlanMax, kHauteurPlanMax).expandedTo(TailleImagePlan);
}

QSize EtenduePlan()
{
    // Wide sums: the words of a plan not yet bounded may be anything.
    long long droite = 0, bas = 0;
    for (int k = 0; k <= NombreTables; ++k) {
        const auto& e = PlanClasse.Elements[static_cast<std::size_t>(k)];
        droite = std::max(droite, static_cast<long long>(e[MotX]) + LargeurElement(k));
        bas = std::max(bas, static_cast<long long>(e[MotY]) + ProfondeurElement(k));
    }
    return QSize(static_cast<int>(std::min<long long>(droite, INT32_MAX)),
                 static_cast<int>(std::min<long long>(bas, INT32_MAX)));
}

QSize TailleImagePourPlan(const QSize& Minimum)
{
    return Minimum.expandedTo(EtenduePlan().boundedTo(BornesPlan()));
}

void ViderPlan()
{
    PlanClasse.Elements = {};
    PlanClasse.TableDeplacee = PlanClasse.TableEleve = kAucunElementPlan;
    NombreTables = 0;
}

} // namespace qv
