// Writes the demonstration data set: a small collège of four classes, from
// sixième to troisième, with its students and their guardians, subjects,
// teachers, three groupings, levels, synthesis folders and class links, and
// the settings files with the administrator password, and for each class
// its teachers' grade tables of two terms (the options' tables hold the
// class's members of their grouping), its class synthesis and the council
// file of that synthesis (two councils held, with their delegates, remarks
// and each student's opinions), and the councils' comment bank. Everything goes
// through the program's own writers, so the set is what the program itself
// would have saved.
//
// With a second folder, the files the program keeps in its own folder are
// written there too: the school header "nomecole.qv", the school's logo and
// a few students' photos in "photos", all drawn here.
//
//     qv_demo [--ecole] <folder> [<program folder>]
//
// With --ecole it writes the large school the benchmarks print instead:
// twenty classes a level (80 classes of 25, 2,000 students), the subjects
// but Latin (12), three terms, the same layout and links.
//
// The draws are seeded: two runs write the same files.
#include "base/fichiereleves.h"
#include "base/fichiermatieres.h"
#include "base/fichieroptions.h"
#include "base/fichierparents.h"
#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/brouillage.h"
#include "base/constantes.h"
#include "base/nomecole.h"
#include "base/optionsbase.h"
#include "base/outils.h"
#include "base/parametresgeneraux.h"
#include "base/reglesbase.h"
#include "base/synthclasses.h"
#include "council/banqueappreciations.h"
#include "council/donneesvurorer.h"
#include "platform/boitemessage.h"
#include "platform/fichiertexte.h"
#include "platform/fluxenregistrement.h"
#include "platform/horloge.h"
#include "platform/nomsfichiers.h"
#include "tables/grilletableau.h"
#include "tables/liensimport.h"
#include "tables/procedurestableaux.h"
#include "tools/demo/niveaux.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>

using namespace qv;

namespace {

// The administrator's password of the demonstration set (access level 2),
// documented in README.md.
const QString kMotDePasseAdministrateur = QStringLiteral("Conseil2026");

const QDateTime kDateCreation(QDate(2026, 9, 1), QTime(8, 0));

// National subject codes used by the students' options.
const QString kCodeAnglais = QStringLiteral("030201");
const QString kCodeAllemand = QStringLiteral("030102");
const QString kCodeEspagnol = QStringLiteral("030602");
const QString kCodeLatin = QStringLiteral("020300");

struct Matiere
{
    const char* code;
    const char* gep;
    const char* libelle;
    uint8_t palette1;
    uint8_t palette2;
};

const Matiere kMatieres[] = {
    {"FRANC", "020700", "Français", 3, 16},
    {"MATHS", "061300", "Mathématiques", 13, 23},
    {"HIGEO", "040300", "Histoire-Géographie-EMC", 9, 20},
    {"ANGL1", "030201", "Anglais LV1", 10, 24},
    {"ALL2", "030102", "Allemand LV2", 4, 21},
    {"ESP2", "030602", "Espagnol LV2", 2, 22},
    {"LATIN", "020300", "Latin", 14, 27},
    {"SVT", "062900", "Sciences de la vie et de la Terre", 11, 18},
    {"PHCH", "061800", "Physique-Chimie", 8, 19},
    {"TECHN", "070800", "Technologie", 12, 26},
    {"ARTPL", "080100", "Arts plastiques", 6, 28},
    {"EDMUS", "080500", "Education musicale", 5, 17},
    {"EPS", "100100", "Education physique et sportive", 7, 30},
};

struct Professeur
{
    uint8_t civilite; // 0 "M.", 1 "Mme"
    const char* nom;
    const char* prenom;
    int matiere; // 1-based index into kMatieres
};

const Professeur kProfesseurs[] = {
    {1, "LEFEVRE", "Claire", 1},    {0, "GARNIER", "Thomas", 1},  {1, "ROUSSEL", "Nathalie", 2},
    {0, "BENALI", "Karim", 2},      {0, "FABRE", "Olivier", 3},   {1, "CHEVALIER", "Sophie", 4},
    {1, "KELLER", "Anja", 5},       {1, "NAVARRO", "Isabel", 6},  {0, "PERRIN", "Julien", 7},
    {1, "COLIN", "Emilie", 8},      {0, "MASSON", "Pierre", 9},   {0, "DUMAS", "Laurent", 10},
    {1, "AUBERT", "Céline", 11},    {0, "MOREL", "Vincent", 12},  {1, "GIRARD", "Hélène", 13},
    {0, "ROBIN", "Sébastien", 13},
};

struct Classe
{
    const char* code;
    const char* nom;
    int annee;     // birth year of a student on time
    int effectif;
    int principal1; // 1-based teacher index, 0 none
    int principal2;
};

const Classe kClasses[] = {
    {"6A", "Sixième A", 2015, 26, 1, 0},
    {"5A", "Cinquième A", 2014, 25, 6, 0},
    {"4A", "Quatrième A", 2013, 24, 3, 10},
    {"3A", "Troisième A", 2012, 25, 5, 11},
};

const char* const kNiveaux[] = {"Sixième", "Cinquième", "Quatrième", "Troisième"};

// What is written: the demonstration's four classes, or (--ecole) the large
// school of the benchmarks, twenty classes of 25 a level, three terms and
// no Latin, from the same generators.
struct Plan
{
    int Sections = 1; // classes a level
    int Effectif = 0; // students a class; 0 the demonstration's
    int Periodes = 2;
    bool Latin = true;
    // The demonstration's cards on one landscape sheet, the teachers'
    // comments beside the marks and the council's zones below them, so the
    // first card printed shows the council's work; the school keeps the two
    // pages a synthesis normally carries (marks on the first, comments and
    // zones on the second).
    bool UneFeuille = true;
};

Plan Ecole;

struct ClasseGeneree
{
    QString Code;
    QString Nom;
    int Niveau; // 0 sixième .. 3 troisième
    int Annee;
    int Effectif;
    int Principal1;
    int Principal2;
};

std::vector<ClasseGeneree> Classes;

void DefinirClasses()
{
    Classes.clear();
    for (int niveau = 0; niveau < 4; ++niveau)
        for (int section = 0; section < Ecole.Sections; ++section) {
            const Classe& c = kClasses[niveau];
            QString code = QString::fromUtf8(c.code);
            QString nom = QString::fromUtf8(c.nom);
            if (Ecole.Sections > 1) {
                code.back() = QChar(u'A' + section);
                nom.back() = QChar(u'A' + section);
            }
            Classes.push_back({code, nom, niveau, c.annee, Ecole.Effectif > 0 ? Ecole.Effectif : c.effectif,
                               c.principal1, c.principal2});
        }
}

// The first day of a term's assignments.
QDate DebutPeriode(int Periode, int Jour)
{
    static const int mois[3] = {10, 1, 4};
    return QDate(Periode == 0 ? 2026 : 2027, mois[Periode], Jour);
}

const char* const kNoms[] = {
    "MARTIN",   "BERNARD", "THOMAS",   "PETIT",    "ROBERT",   "RICHARD",  "DURAND",   "DUBOIS",
    "MOREAU",   "LAURENT", "SIMON",    "MICHEL",   "LEROY",    "ROUX",     "DAVID",    "BERTRAND",
    "MOREL",    "FOURNIER", "GIRAUD",  "BONNET",   "DUPONT",   "LAMBERT",  "FONTAINE", "ROUSSEAU",
    "VINCENT",  "MULLER",  "LEFÈVRE",  "FAURE",    "ANDRÉ",    "MERCIER",  "BLANC",    "GUÉRIN",
    "BOYER",    "GARNIER", "CHEVALIER", "FRANÇOIS", "LEGRAND", "GAUTHIER", "GARCIA",   "PERRIN",
    "ROBIN",    "CLÉMENT", "MORIN",    "NICOLAS",  "HENRY",    "ROUSSEL",  "MATHIEU",  "GAUTIER",
    "MASSON",   "MARCHAND", "DUVAL",   "DENIS",    "DUMONT",   "MARIE",    "LEMAIRE",  "NOËL",
    "MEYER",    "DUFOUR",  "MEUNIER",  "BRUN",     "BLANCHARD", "GIRAUD",  "JOLY",     "RIVIÈRE",
    "LUCAS",    "BRUNET",  "GAILLARD", "BARBIER",  "ARNAUD",   "MARTINEZ", "GÉRARD",   "ROCHE",
    "RENARD",   "SCHMITT", "ROY",      "LEROUX",   "COLIN",    "VIDAL",    "CARON",    "PICARD",
    "ROGER",    "FABRE",   "AUBERT",   "LEMOINE",  "RENAUD",   "DUMAS",    "LACROIX",  "OLIVIER",
    "PHILIPPE", "BOURGEOIS", "PIERRE", "BENOÎT",   "REY",      "LECLERC",  "PAYET",    "ROLLAND",
};

const char* const kPrenomsFilles[] = {
    "Emma",  "Jade",  "Louise", "Alice",  "Chloé",  "Lina",   "Léa",    "Rose",   "Anna",   "Mila",
    "Inès",  "Ambre", "Julia",  "Zoé",    "Léna",   "Manon",  "Agathe", "Lucie",  "Camille", "Sarah",
    "Eva",   "Nina",  "Romane", "Margaux", "Clémence", "Océane", "Maëlys", "Noémie", "Héloïse", "Juliette",
};

const char* const kPrenomsGarcons[] = {
    "Gabriel", "Léo",    "Raphaël", "Louis",   "Arthur", "Jules",  "Adam",   "Lucas",   "Hugo",  "Noah",
    "Nathan",  "Paul",   "Ethan",   "Tom",     "Sacha",  "Théo",   "Maël",   "Aaron",   "Mathis", "Enzo",
    "Baptiste", "Timéo", "Clément", "Antoine", "Maxime", "Noé",    "Elias",  "Valentin", "Axel", "Joseph",
};

const char* const kRues[] = {
    "rue des Tilleuls", "avenue de la République", "rue Victor Hugo",  "impasse des Lilas",
    "rue du Moulin",    "chemin des Vignes",       "place de l'Église", "rue Jean Jaurès",
    "allée des Peupliers", "boulevard Pasteur",    "rue de la Gare",   "route de Beaune",
};

struct Commune
{
    const char* codePostal;
    const char* ville;
};

const Commune kCommunes[] = {
    {"71100", "Chalon-sur-Saône"}, {"71380", "Saint-Marcel"}, {"71530", "Champforgeuil"},
    {"71880", "Châtenoy-le-Royal"}, {"71640", "Givry"},        {"71150", "Chagny"},
};

const char* const kLieuxNaissance[] = {"Chalon-sur-Saône", "Dijon", "Beaune", "Mâcon", "Le Creusot", "Lyon",
                                       "Autun", "Besançon"};

class Tirage
{
public:
    explicit Tirage(uint32_t graine)
        : moteur_(graine)
    {
    }
    int Entier(int borne) { return std::uniform_int_distribution<int>(0, borne - 1)(moteur_); }
    bool Chance(int pourcent) { return Entier(100) < pourcent; }
    template <class T, size_t N>
    const T& Parmi(const T (&tableau)[N])
    {
        return tableau[Entier(int(N))];
    }

private:
    std::mt19937 moteur_;
};

[[noreturn]] void Echouer(const char* quoi)
{
    std::fprintf(stderr, "qv_demo : échec de l'écriture %s\n", quoi);
    std::exit(1);
}

void Verifier(bool ok, const char* quoi)
{
    if (!ok)
        Echouer(quoi);
}

QString Telephone(Tirage& t, bool portable)
{
    QString numero = portable ? QStringLiteral("0%1").arg(6 + t.Entier(2)) : QStringLiteral("03 85");
    const int groupes = portable ? 4 : 3;
    for (int i = 0; i < groupes; ++i)
        numero += QStringLiteral(" %1").arg(t.Entier(100), 2, 10, QLatin1Char('0'));
    return numero;
}

QString Adresse(Tirage& t)
{
    return QStringLiteral("%1 %2").arg(1 + t.Entier(60)).arg(QString::fromUtf8(t.Parmi(kRues)));
}

void GenererClassesEtNiveaux()
{
    int32_t id = 0;
    for (const ClasseGeneree& c : Classes) {
        int colonne = 0;
        int ligne = 0;
        CalculerPositionNouvelleClasse(colonne, ligne);
        ++id;
        ListeClasses.push_back(std::make_shared<TClasse>(id, c.Code, c.Nom, c.Principal1, c.Principal2, int16_t(ligne),
                                                         int16_t(colonne), 0));
    }
    ProchainIdClasse = id;
    Verifier(EnregistrerFichierClasses(ListeClasses), "des classes");
    // The class of deleted students, as the program adds it at start-up.
    CreerClasseElevesSupprimes();

    for (int i = 0; i < 4; ++i)
        ListeNiveaux.push_back(std::make_shared<TNiveau>(i + 1, QString::fromUtf8(kNiveaux[i]), 0, 0));
    ProchainIdNiveau = 4;
    Verifier(EnregistrerNiveauxGeneres(), "des niveaux");
}

void GenererMatieresEtProfesseurs()
{
    InitialiserCouleursMatieres();
    int16_t ligne = 0;
    int32_t id = 0;
    for (const Matiere& m : kMatieres) {
        ++id;
        ++ligne;
        const QString libelle = QString::fromUtf8(m.libelle);
        ListeMatieres.push_back(std::make_shared<TMatiere>(
            id, QString::fromUtf8(m.code), std::array<QString, 5>{QString::fromUtf8(m.gep)}, libelle, m.palette1,
            m.palette2, ligne, int16_t(0), libelle));
    }
    ProchainIdMatiere = id;
    Verifier(EnregistrerFichierMatieres(ListeMatieres), "des matières");
    // "Ecrit" and "Oral", as the program adds them at start-up.
    CreerMatieresFixes();

    id = 0;
    for (const Professeur& p : kProfesseurs) {
        ++id;
        ListeProfesseurs.push_back(std::make_shared<TProfesseur>(id, QString::fromUtf8(p.nom),
                                                                 QString::fromUtf8(p.prenom), p.civilite, p.matiere,
                                                                 QStringLiteral("P%1").arg(id, 3, 10, QLatin1Char('0')),
                                                                 QString()));
        // Each teacher's folder of grade tables, with its empty list.
        QDir().mkpath(CheminDossierTableaux(CheminBase, false, id));
        ProchainIdListeTableaux = 0;
        EnregistrerFichierListeTableaux({}, CheminBase, false, id);
    }
    ProchainIdProfesseur = id;
    Verifier(EnregistrerFichierProfesseurs(ListeProfesseurs), "des professeurs");
}

// Guardian 1 is the mother, guardian 2 the father; some parents live apart,
// a few children have one guardian only (guardian 2 left blank).
std::shared_ptr<TParent> NouveauxResponsables(Tirage& t, const QString& nomEnfant)
{
    const bool seul = t.Chance(8);
    const bool separes = !seul && t.Chance(20);
    const Commune& commune1 = t.Parmi(kCommunes);
    const Commune& commune2 = separes ? t.Parmi(kCommunes) : commune1;
    const QString adresse1 = Adresse(t);
    const QString complement1 =
        t.Chance(15) ? QStringLiteral("Résidence Les Acacias, bât. %1").arg(QChar(u'A' + t.Entier(4))) : QString();
    const QString prenom1 = QString::fromUtf8(t.Parmi(kPrenomsFilles));
    const QString telephone1 = Telephone(t, true);
    if (seul)
        return std::make_shared<TParent>(GenererCleResponsables(), 1, 4, nomEnfant, QString(), prenom1, QString(),
                                         adresse1, complement1, QString(), QString(),
                                         QString::fromUtf8(commune1.codePostal), QString(),
                                         QString::fromUtf8(commune1.ville), QString(), telephone1, QString());
    const QString prenom2 = QString::fromUtf8(t.Parmi(kPrenomsGarcons));
    const QString adresse2 = separes ? Adresse(t) : adresse1;
    const QString complement2 = separes ? QString() : complement1;
    const QString telephone2 = Telephone(t, separes || t.Chance(50));
    return std::make_shared<TParent>(GenererCleResponsables(), 1, 0, nomEnfant, nomEnfant, prenom1, prenom2, adresse1,
                                     complement1, adresse2, complement2, QString::fromUtf8(commune1.codePostal),
                                     QString::fromUtf8(commune2.codePostal), QString::fromUtf8(commune1.ville),
                                     QString::fromUtf8(commune2.ville), telephone1, telephone2);
}

void GenererElevesEtResponsables()
{
    Tirage t(20262027);
    DefinirGenerateurCles([&t](int borne) { return t.Entier(borne); });
    int32_t id = 0;
    for (int c = 0; c < int(Classes.size()); ++c) {
        const ClasseGeneree& classe = Classes[std::size_t(c)];
        for (int k = 0; k < classe.Effectif; ++k) {
            ++id;
            const bool fille = t.Chance(50);
            const bool redoublant = t.Chance(4);
            QString nom = QString::fromUtf8(t.Parmi(kNoms));
            std::shared_ptr<TParent> responsables;
            // A few brothers and sisters in the older classes share their
            // guardians with a younger one.
            if (classe.Niveau > 0 && t.Chance(8)) {
                const auto& aine = ListeEleves[t.Entier(int(ListeEleves.size()))];
                nom = aine->Nom;
                responsables = ChercherResponsablesParCle(ListeParents, aine->CleResponsables);
            }
            if (!responsables) {
                responsables = NouveauxResponsables(t, nom);
                ListeParents.push_back(responsables);
            }
            const int annee = classe.Annee - (redoublant ? 1 : 0);
            const QDate naissance = QDate(annee, 1, 1).addDays(t.Entier(365));
            std::array<QString, 6> options{kCodeAnglais};
            if (classe.Niveau > 0) {
                options[1] = t.Chance(35) ? kCodeAllemand : kCodeEspagnol;
                if (t.Chance(30))
                    options[2] = kCodeLatin;
            }
            const uint8_t regime = t.Chance(75) ? 2 : 0;
            const bool deuxAdresses = responsables->Adresse1Resp2 != responsables->Adresse1Resp1
                                      && !responsables->Adresse1Resp2.isEmpty();
            ListeEleves.push_back(std::make_shared<TEleve>(
                id, nom, QString::fromUtf8(fille ? t.Parmi(kPrenomsFilles) : t.Parmi(kPrenomsGarcons)),
                naissance.toString(QStringLiteral("dd/MM/yyyy")), c + 1,
                QStringLiteral("%1").arg(26000 + id, 5, 10, QLatin1Char('0')), fille ? QStringLiteral("F") : QStringLiteral("M"),
                regime, redoublant, options, deuxAdresses, responsables->Cle,
                QStringLiteral("%1%2").arg(712600000 + id * 37, 10, 10, QLatin1Char('0')).arg(QChar(u'A' + id % 26)), 0,
                0, 40000 + id, QString::fromUtf8(t.Parmi(kLieuxNaissance)), QString()));
        }
    }
    DefinirGenerateurCles({});
    ProchainIdEleve = id;
    Verifier(EnregistrerFichierEleves(ListeEleves), "des élèves");
    Verifier(EnregistrerFichierResponsables(ListeParents), "des responsables");
    // Nobody has left a class yet.
    EnregistrerFichierElevesSupprimes();
}

// The groups of the options, across the classes that take them.
const int kRgpmentAllemand = 1;
const int kRgpmentLatin = 2;
const int kRgpmentEspagnol = 3;

void GenererRegroupements()
{
    ListeRgpments = {std::make_shared<TRgpment>(kRgpmentAllemand, QStringLiteral("Allemand LV2")),
                     std::make_shared<TRgpment>(kRgpmentLatin, QStringLiteral("Latin")),
                     std::make_shared<TRgpment>(kRgpmentEspagnol, QStringLiteral("Espagnol LV2"))};
    ProchainIdRgpment = 3;
    for (const auto& eleve : ListeEleves) {
        if (eleve->Options[1] == kCodeAllemand)
            ListeElevesRgr.push_back(std::make_shared<TEleveRgr>(kRgpmentAllemand, eleve->Id));
        if (eleve->Options[1] == kCodeEspagnol)
            ListeElevesRgr.push_back(std::make_shared<TEleveRgr>(kRgpmentEspagnol, eleve->Id));
        if (eleve->Options[2] == kCodeLatin)
            ListeElevesRgr.push_back(std::make_shared<TEleveRgr>(kRgpmentLatin, eleve->Id));
    }
    Verifier(EnregistrerFichierRegroupements(ListeRgpments), "des regroupements");
    Verifier(EnregistrerFichierElevesRegroupements(ListeElevesRgr), "des élèves des regroupements");
}

void GenererSyntheses()
{
    ListeDossSynth = {std::make_shared<TDossSynth>(1, QStringLiteral("Conseils de classe"), QString()),
                      std::make_shared<TDossSynth>(2, kNomDossierBrevet, QString())};
    ProchainIdDossSynth = 2;
    Verifier(EnregistrerFichierDossiersSynthese(ListeDossSynth), "des dossiers de synthèses");

    // One synthesis per class in the councils' folder; the "Brevet" folder
    // waits for its exam tables.
    const double date = DateHeureVersOle(kDateCreation);
    ListeBase<TListTableaux> syntheses;
    for (int c = 0; c < int(Classes.size()); ++c)
        syntheses.push_back(std::make_shared<TListTableaux>(c + 1, Classes[std::size_t(c)].Code,
                                                            TypeTableau::SyntheseClasse, c + 1, true, date));
    QDir().mkpath(CheminDossierTableaux(CheminBase, true, 1));
    QDir().mkpath(CheminDossierTableaux(CheminBase, true, 2));
    ProchainIdListeTableaux = int32_t(Classes.size());
    EnregistrerFichierListeTableaux(syntheses, CheminBase, true, 1);
    ProchainIdListeTableaux = 0;
    EnregistrerFichierListeTableaux({}, CheminBase, true, 2);

    ReconstruireSynthesesClasses(ListeSynth, true);
}

// The subjects of the classes in report-card order, with the teacher of
// each class (1-based indexes into kProfesseurs, 0 where the class does not
// take the subject): the two French and the two Maths teachers and the two
// PE teachers share the classes. An option's table holds the class's members
// of its grouping; the options and the arts draw their marks from a stream
// of their own, so that the common subjects' tables do not depend on them.
struct Enseignement
{
    int matiere; // 1-based index into kMatieres
    int professeurs[4];
    int regroupement; // 0 for the whole class
    bool tirageOptions;
};

const Enseignement kEnseignements[] = {
    {1, {1, 2, 1, 2}, 0, false},
    {2, {3, 4, 3, 4}, 0, false},
    {3, {5, 5, 5, 5}, 0, false},
    {4, {6, 6, 6, 6}, 0, false},
    {5, {0, 7, 7, 7}, kRgpmentAllemand, true},
    {6, {0, 8, 8, 8}, kRgpmentEspagnol, true},
    {7, {0, 9, 9, 9}, kRgpmentLatin, true},
    {8, {10, 10, 10, 10}, 0, false},
    {9, {11, 11, 11, 11}, 0, false},
    {10, {12, 12, 12, 12}, 0, false},
    {11, {13, 13, 13, 13}, 0, true},
    {12, {14, 14, 14, 14}, 0, true},
    {13, {15, 16, 15, 16}, 0, false},
};

const char* const kAppreciations[][3] = {
    {"Très bon trimestre", "Travail sérieux et régulier", "Continuez ainsi"},
    {"Bon ensemble", "Des efforts à l'oral", "Participez davantage"},
    {"Résultats corrects", "Un travail inégal", "Soyez plus régulier"},
    {"Trimestre fragile", "Des progrès en fin de période", "Il faut persévérer"},
    {"Ensemble insuffisant", "Manque de travail personnel", "Reprenez les leçons chaque soir"},
};

const QString kTexteBaliseVide = QStringLiteral("/n1//a1//v1//n2//a2//v2//ln//l1//l2//Op/");
const QString kSeparateurAppreciation = QStringLiteral("/ -- /");

QString Appreciation(double moyenne)
{
    const int rang = moyenne >= 16 ? 0 : moyenne >= 13 ? 1 : moyenne >= 10 ? 2 : moyenne >= 8 ? 3 : 4;
    const auto& a = kAppreciations[rang];
    return QString::fromUtf8(a[0]) + kSeparateurAppreciation + QString::fromUtf8(a[1]) + kSeparateurAppreciation +
           QString::fromUtf8(a[2]);
}

// A fresh document holds thresholds of 0 and its writer saves them as they
// are, which puts every mark in level A: the set's tables carry the usual
// level and mention thresholds, those the reader gives a table storing none.
void DonnerSeuilsNormaux(TGrilleTableau& tableau)
{
    for (std::size_t i = 0; i < SeuilsNiveauxParDefaut.size(); ++i)
        tableau.Seuils[i + 1] = SeuilsNiveauxParDefaut[i];
    tableau.SeuilsCouleurs = {0, 16, 14, 12, 10, 8, 0};
}

QString Note(double valeur)
{
    return QString::number(valeur, 'f', 1);
}

// Two terms of three marks for each student of the table (the class, or its
// members of the grouping); the term averages go to the class synthesis.
void GenererTableauProfesseur(Tirage& t, const TProfesseur& professeur, int classe, int regroupement,
                              const std::vector<std::shared_ptr<TEleve>>& eleves,
                              std::vector<std::array<double, 3>>& moyennes, QString& nomTableau)
{
    TGrilleTableau tableau;
    tableau.SetTypeTableau(TypeTableau::Professeur);
    tableau.SetNombrePeriodes(Ecole.Periodes);
    tableau.SetNombreLignesEleves(int(eleves.size()));
    tableau.SetResponsable(professeur.Nom + QStringLiteral(" ") + professeur.Prenom);
    DonnerSeuilsNormaux(tableau);
    tableau.NomDossier = professeur.Nom + QStringLiteral("   ") + professeur.Prenom;
    tableau.NomTableau = Classes[std::size_t(classe - 1)].Code;
    if (regroupement == 0) {
        tableau.SetIdClasse(classe);
    } else {
        tableau.SetIdRegroupement(regroupement);
        tableau.NomTableau += QStringLiteral(" ") + GetNomRegroupement(regroupement);
    }
    for (int p = 0; p < Ecole.Periodes; ++p) {
        tableau.SetNomPeriode(QStringLiteral("Trimestre %1").arg(p + 1), p);
        for (int d = 0; d < 3; ++d) {
            const int col = TGrilleTableau::ColonneGrille(p, d);
            tableau.SetCellule(col, 0, d == 2 ? QStringLiteral("Contrôle") : QStringLiteral("Devoir %1").arg(d + 1));
            tableau.SetCellule(col, 1, DebutPeriode(p, 5 + 7 * d).toString("dd/MM/yyyy"));
            tableau.SetCellule(col, 2, d == 2 ? QStringLiteral("2") : QStringLiteral("1"));
        }
    }
    moyennes.assign(eleves.size(), {0, 0, 0});
    for (std::size_t e = 0; e < eleves.size(); ++e) {
        const int ligne = TGrilleTableau::LigneEleves + int(e);
        tableau.SetIdEleve(int(e), eleves[e]->Id);
        tableau.SetCellule(1, ligne, kTexteBaliseVide);
        // Each student has a level of their own, the same in every subject
        // give or take a few points.
        const int niveau = 8 + int(eleves[e]->Id * 7 % 9);
        for (int p = 0; p < Ecole.Periodes; ++p) {
            double somme = 0;
            for (int d = 0; d < 3; ++d) {
                const double note = std::clamp(niveau + t.Entier(9) - 3 + (t.Chance(50) ? 0.5 : 0.0), 2.0, 20.0);
                tableau.SetCellule(TGrilleTableau::ColonneGrille(p, d), ligne, Note(note));
                somme += note * (d == 2 ? 2 : 1);
            }
            moyennes[e][p] = somme / 4;
            tableau.SetAppreciation(p, int(e), Appreciation(moyennes[e][p]));
        }
    }
    Verifier(AjouterTableauDossier(tableau, tableau.NomDossier, regroupement == 0),
             "de la liste des tableaux");
    Verifier(tableau.Enregistrer(), "d'un tableau de notes");
    // Opened, computed and saved as the table window does, so the table
    // holds the averages its syntheses import.
    TGrilleTableau calcule;
    Verifier(calcule.Ouvrir(tableau.NomDossier, tableau.NomTableau, true, CheminBase, false),
             "d'un tableau de notes relu");
    calcule.CalculerTout();
    calcule.SetLargeurFichier(calcule.GetNombreColonnes(calcule.GetPeriodeCourante(), true));
    Verifier(calcule.Enregistrer(), "d'un tableau de notes calculé");
    nomTableau = tableau.NomTableau;
}

// A subject of a class: its teacher and table, and each student's term
// averages (none for a student who does not take it).
struct MatiereClasse
{
    int matiere;
    int professeur;
    QString tableau;
    std::vector<std::optional<std::array<double, 3>>> moyennes;
};

// Synthesis opinion of a term average: 0 félicitations, 1 compliments, 2
// encouragements, 3 a warning on the work, 5 none.
uint8_t AvisSyntheseMoyenne(double moyenne)
{
    return moyenne >= 16 ? 0 : moyenne >= 14 ? 1 : moyenne >= 12 ? 2 : moyenne < 8 ? 3 : 5;
}

// The council file of a class synthesis, as the council window leaves it
// after the councils of both terms: their dates, the delegates (two
// students of the class and two of their parents), the remarks, and each
// student's opinions from his term averages; in troisième, the exam and
// orientation opinions of the second term too. The opinions' comments stay
// in the synthesis.
void GenererVurorer(int classe, TGrilleTableau& synthese, const std::vector<std::shared_ptr<TEleve>>& eleves)
{
    auto vurorer = std::make_unique<TDonneesVurorer>();
    vurorer->InitialiserNouveauVurorer(synthese);
    const QString delegues[4] = {
        QStringLiteral("M. et Mme ") + eleves[2]->Nom, QStringLiteral("Mme ") + eleves[3]->Nom,
        eleves[0]->Prenom + QStringLiteral(" ") + eleves[0]->Nom, eleves[1]->Prenom + QStringLiteral(" ") + eleves[1]->Nom};
    const char* const dates[3] = {"10/12/2026", "18/03/2027", "18/03/2027"};
    const char* const vieScolaire[3] = {"Classe calme, quelques retards en fin de trimestre.",
                                        "Ponctualité en progrès ; absences peu nombreuses.", "Bonne année."};
    const char* const parents[3] = {"Les parents souhaitent davantage de devoirs surveillés.",
                                    "Les parents remercient l'équipe pour la sortie au musée.", ""};
    const char* const elevesRemarques[3] = {"Les élèves demandent un casier par classe.",
                                            "Les élèves apprécient l'aide aux devoirs.", ""};
    const bool troisieme = Classes[std::size_t(classe - 1)].Niveau == 3;
    for (int p = 0; p <= vurorer->NombrePeriodesVurorer; ++p) {
        const int k = std::min(p, 2);
        vurorer->DonneesVurorer[TDonneesVurorer::LigneDate][p] = QString::fromUtf8(dates[k]);
        for (int d = 0; d < 4; ++d)
            vurorer->DonneesVurorer[TDonneesVurorer::LigneParent1 + d][p] = delegues[d];
        vurorer->DonneesVurorer[TDonneesVurorer::LigneVieScolaire][p] = QString::fromUtf8(vieScolaire[k]);
        vurorer->DonneesVurorer[TDonneesVurorer::LigneRemarquesParents][p] = QString::fromUtf8(parents[k]);
        vurorer->DonneesVurorer[TDonneesVurorer::LigneRemarquesEleves][p] = QString::fromUtf8(elevesRemarques[k]);
    }
    for (int i = 0; i < vurorer->NombreElevesVurorer; ++i) {
        const int ligne = synthese.ChercherLigneEleve(ConvertirEnEntier(vurorer->ClesElevesVurorer[i]));
        for (int p = 0; p < vurorer->NombrePeriodesVurorer; ++p) {
            const double moyenne = ConvertirEnReel(synthese.GetMoyenneEleve(p, ligne));
            if (moyenne < 0)
                continue;
            vurorer->AvisSynthese[i][p] = AvisSyntheseMoyenne(moyenne);
            if (!troisieme || p != 1)
                continue;
            // 1..4: très favorable .. doit faire ses preuves; 1 admis en
            // seconde, 3 another road, told in the free text.
            vurorer->AvisExamen[i][p] = moyenne >= 14 ? 1 : moyenne >= 12 ? 2 : moyenne >= 10 ? 3 : 4;
            vurorer->AvisOrientation[i][p] = moyenne >= 10 ? 1 : 3;
            if (moyenne < 10)
                vurorer->TextesOrientation[i][p] = QStringLiteral("Seconde professionnelle");
        }
    }
    QString chemin;
    ConstruireCheminTableau(CheminBase, synthese.NomDossier, synthese.NomTableau, chemin, FichierVurorer, true);
    vurorer->EnregistrerFichierVurorer(chemin, false);
}

// The report-card layout a class synthesis carries when nobody has changed
// it: the default print options and column widths (two pages, the bottom
// zones on the second), the program's default zone texts, the exam
// layout's texts and the mention labels as the table reader fills a cell
// without them, and synthesis opinions named as this set's councils give
// them (see AvisSyntheseMoyenne); the demonstration turns it to one sheet
// (Plan::UneFeuille).
void DonnerMiseEnPageNormale(TGrilleTableau& synthese)
{
    auto& O = synthese.OptionsImpression;
    O.fill(false);
    for (int k : {0, 3, 4, 6, 11, 18, 24, 25, 26, 38, 39, 51, 56, 59, 63, 64, 65, 69, 73, 77, 79, 81, 82, 85, 90, 91,
                  103, 104, 105, 107, 113, 117, 118, 119, 120})
        O[std::size_t(k)] = true;
    const int32_t largeurs[23] = {40, 40, 0, 1, 1, 0, 2, 2, 3, 0, 40, 30, 1, 0, 0, 0, 0, 0, 0, 0, 0, 30, 1};
    std::copy(std::begin(largeurs), std::end(largeurs), synthese.LargeursColonnes.begin());
    if (Ecole.UneFeuille) {
        O[19] = true;
        // Two zones on the sheet: the council's observation, then the
        // behaviour.
        auto& W = synthese.LargeursColonnes;
        W[2] = 2;
        W[3] = 3;
        W[4] = 2;
    }
    auto& T = synthese.TextesBulletin;
    for (std::size_t k = 0; k <= 24; ++k)
        T[k] = TextesBulletin[k];
    const char* const examen[10] = {"Appréciations générales",
                                    "Progrès et efforts faits dans les",
                                    "matières et dans le comportement",
                                    "Vurorers pour progresser",
                                    "Visa du Chef d'établissement",
                                    "ou de son délégué",
                                    "Examen",
                                    "Observation du conseil de classe :",
                                    "Comportement au sein de l'établissement :",
                                    "Signature des parents"};
    for (std::size_t k = 0; k < 10; ++k)
        T[25 + k] = QString::fromUtf8(examen[k]);
    const char* const avis[5] = {"Félicitations", "Compliments", "Encouragements", "Mise en garde", "-"};
    for (std::size_t k = 0; k < 5; ++k)
        T[37 + k] = QString::fromUtf8(avis[k]);
    const char* const mentions[4] = {"Très bien", "Bien", "Assez bien", "Ajourné(e)"};
    for (std::size_t k = 0; k < 4; ++k)
        T[42 + k] = QString::fromUtf8(mentions[k]);
    // "Moyennes" .. "Coef.": the program's defaults 37..47.
    for (std::size_t k = 46; k <= 56; ++k)
        T[k] = TextesBulletin[k - 9];
}

// The class synthesis listed in the councils' folder: one column per
// subject the class takes, with its teacher and linked to the teacher's
// table, whose averages fill it when the synthesis is brought up to date,
// and each student's comments.
void GenererSynthese(int classe, const std::vector<std::shared_ptr<TEleve>>& eleves,
                     const std::vector<MatiereClasse>& matieres)
{
    TGrilleTableau synthese;
    synthese.SetTypeTableau(TypeTableau::SyntheseClasse);
    synthese.SetNombrePeriodes(Ecole.Periodes);
    synthese.SetNombreLignesEleves(int(eleves.size()));
    synthese.SetIdClasse(classe);
    synthese.NomDossier = ListeDossSynth.front()->Nom;
    synthese.NomTableau = Classes[std::size_t(classe - 1)].Code;
    for (int p = 0; p < Ecole.Periodes; ++p)
        synthese.SetNomPeriode(QStringLiteral("Trimestre %1").arg(p + 1), p);
    for (std::size_t colonne = 0; colonne < matieres.size(); ++colonne) {
        const MatiereClasse& matiere = matieres[colonne];
        const int col0 = TGrilleTableau::ColonneGrille(0, int(colonne));
        synthese.SetCellule(col0, 0, QString::number(matiere.matiere));
        synthese.SetCellule(col0, 1, QString::number(matiere.professeur) + QStringLiteral("/np/"));
        for (int p = 0; p < Ecole.Periodes; ++p)
            synthese.SetCellule(TGrilleTableau::ColonneGrille(p, int(colonne)), 2, QStringLiteral("1"));
        const TProfesseur& professeur = *ListeProfesseurs[std::size_t(matiere.professeur - 1)];
        synthese.SetDossierLien(int(colonne), 0, professeur.Nom + QStringLiteral("   ") + professeur.Prenom, false);
        synthese.SetTableauLien(int(colonne), 0, matiere.tableau, false);
    }
    for (std::size_t e = 0; e < eleves.size(); ++e) {
        synthese.SetIdEleve(int(e), eleves[e]->Id);
        synthese.SetCellule(1, TGrilleTableau::LigneEleves + int(e), kTexteBaliseVide);
        for (int p = 0; p < Ecole.Periodes; ++p) {
            double somme = 0;
            int suivies = 0;
            for (const MatiereClasse& matiere : matieres)
                if (matiere.moyennes[e]) {
                    somme += (*matiere.moyennes[e])[std::size_t(p)];
                    ++suivies;
                }
            synthese.SetAppreciation(p, int(e), Appreciation(somme / double(suivies)));
        }
    }
    ConstruireCheminTableau(CheminBase, synthese.NomDossier, synthese.NomTableau, synthese.Chemin, FichierTableau,
                            true);
    synthese.ConstruireEquipePedagogique();
    DonnerMiseEnPageNormale(synthese);
    DonnerSeuilsNormaux(synthese);
    Verifier(synthese.Enregistrer(), "d'une synthèse");
    // Opened, brought up to date from its teachers' tables, computed and
    // saved, as the table window does.
    TGrilleTableau aJour;
    Verifier(aJour.Ouvrir(synthese.NomDossier, synthese.NomTableau, true, CheminBase, true),
             "d'une synthèse relue");
    MettreAJourSynthese(false, aJour, true, ImportSilencieux, -1);
    aJour.CalculerTout();
    aJour.SetLargeurFichier(aJour.GetNombreColonnes(aJour.GetPeriodeCourante(), true));
    Verifier(aJour.Enregistrer(), "d'une synthèse à jour");
    GenererVurorer(classe, aJour, eleves);
}

void GenererTableaux()
{
    Tirage tirageCommun(2026);
    Tirage tirageOptions(2027);
    for (int classe = 1; classe <= int(Classes.size()); ++classe) {
        std::vector<std::shared_ptr<TEleve>> eleves;
        for (const auto& eleve : ListeEleves)
            if (eleve->ClasseId == classe)
                eleves.push_back(eleve);
        std::vector<MatiereClasse> matieres;
        for (const Enseignement& enseignement : kEnseignements) {
            const int professeur = enseignement.professeurs[Classes[std::size_t(classe - 1)].Niveau];
            if (professeur == 0 || (!Ecole.Latin && enseignement.regroupement == kRgpmentLatin))
                continue;
            // The table's students, by their rows in the class.
            std::vector<std::shared_ptr<TEleve>> inscrits;
            std::vector<std::size_t> rangs;
            for (std::size_t e = 0; e < eleves.size(); ++e)
                if (enseignement.regroupement == 0
                    || EstEleveDansRegroupement(eleves[e]->Id, enseignement.regroupement)) {
                    inscrits.push_back(eleves[e]);
                    rangs.push_back(e);
                }
            if (inscrits.empty())
                continue;
            std::vector<std::array<double, 3>> moyennes;
            QString nomTableau;
            GenererTableauProfesseur(enseignement.tirageOptions ? tirageOptions : tirageCommun,
                                     *ListeProfesseurs[std::size_t(professeur - 1)], classe,
                                     enseignement.regroupement, inscrits, moyennes, nomTableau);
            MatiereClasse matiere{enseignement.matiere, professeur, nomTableau, {}};
            matiere.moyennes.resize(eleves.size());
            for (std::size_t i = 0; i < rangs.size(); ++i)
                matiere.moyennes[rangs[i]] = moyennes[i];
            matieres.push_back(std::move(matiere));
        }
        GenererSynthese(classe, eleves, matieres);
    }
}

// The councils' comment bank: a few usual comments in each list, for the
// observation, the behaviour, the advice and the school life.
void GenererBanqueAppreciations()
{
    const char* const listes[TBanqueAppreciations::NombreListes][5] = {
        {"Très bon trimestre, félicitations.", "Bon trimestre dans l'ensemble.", "Trimestre satisfaisant.",
         "Résultats fragiles : un travail plus régulier est attendu.", "Trimestre insuffisant."},
        {"Élève sérieux et investi.", "Comportement agréable en classe.", "Des bavardages à limiter.",
         "Participation orale à développer.", "Attitude à revoir."},
        {"Continuez ainsi.", "Persévérez dans vos efforts.", "Apprenez vos leçons chaque soir.",
         "Soignez la présentation de vos travaux.", "Osez poser vos questions."},
        {"Assiduité exemplaire.", "Ponctualité à améliorer.", "Quelques oublis de matériel.", "", ""},
    };
    TBanqueAppreciations banque;
    for (int l = 0; l < TBanqueAppreciations::NombreListes; ++l)
        for (const char* texte : listes[l])
            if (*texte)
                banque.Ajouter(l + 1, QString::fromUtf8(texte));
    try {
        banque.Enregistrer(true, ListeDossSynth.front()->Nom);
    } catch (...) {
        Echouer("de la banque d'appréciations");
    }
}

// The demonstration school's code, which names its logo.
const QString kCodeEcoleDemo = QStringLiteral("0999999Z");

void GenererParametres()
{
    InitialiserParametresDefaut(1);
    InitialiserParametresDefaut(0);
    Options.MotDePasseNiveau2 = kMotDePasseAdministrateur;
    // The set's settings name the school whose header and logo the program
    // folder holds: start-up takes the school's code from them.
    Options.CodeEcole = kCodeEcoleDemo;
    CheminParametres = CheminBase;
    Verifier(EnregistrerParametresGeneraux(), "des paramètres généraux");
    Verifier(EnregistrerOptionsBase(), "des options");
}

// The four header blocks: text, font, size and style, then X and Y in
// tenths of a millimetre within the header box.
struct BlocEntete
{
    const char* texte;
    const char* police;
    int taille;
    int style;
    int x;
    int y;
};

const BlocEntete kEntete[4] = {
    {"COLLÈGE JEAN MOULIN", "Times New Roman", 12, 1, 250, 25},
    {"12, rue des Écoles", "Times New Roman", 10, 0, 250, 90},
    {"99000 VILLENEUVE-SUR-LOIRE", "Times New Roman", 10, 0, 250, 140},
    {"Tél. 01 02 03 04 05 - ce.0999999z@ac-demo.fr", "Times New Roman", 7, 2, 250, 190},
};

void GenererNomEcole(const QString& Dossier)
{
    QStringList lignes;
    for (const BlocEntete& b : kEntete) {
        lignes << BrouillerTexte(QString::fromUtf8(b.texte) + QLatin1Char('|') + QString::fromLatin1(b.police)
                                 + QLatin1Char('|') + QString::number(b.taille) + QLatin1Char('|')
                                 + QString::number(b.style))
               << QString::number(b.x) << QString::number(b.y);
    }
    lignes << BrouillerTexte(kCodeEcoleDemo);
    Verifier(EcrireLignesTexte(Dossier + kNomFichierNomEcole, lignes), "de l'en-tête de l'établissement");
}

// The school's emblem: an open book under a rising sun, 200 pixels square.
void GenererLogo(const QString& Dossier)
{
    QImage logo(200, 200, QImage::Format_RGB32);
    logo.fill(Qt::white);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 170, 40));
    p.drawEllipse(QPointF(100, 92), 46, 46);
    p.setPen(QPen(QColor(240, 170, 40), 5, Qt::SolidLine, Qt::RoundCap));
    for (int k = 0; k < 9; ++k) {
        const double a = M_PI * (k + 0.5) / 9;
        p.drawLine(QPointF(100 - 58 * std::cos(a), 92 - 58 * std::sin(a)),
                   QPointF(100 - 76 * std::cos(a), 92 - 76 * std::sin(a)));
    }
    p.setPen(QPen(QColor(20, 50, 120), 4));
    p.setBrush(QColor(225, 235, 250));
    QPainterPath gauche, droite;
    gauche.moveTo(100, 112);
    gauche.cubicTo(75, 98, 45, 100, 22, 110);
    gauche.lineTo(22, 178);
    gauche.cubicTo(45, 168, 75, 166, 100, 180);
    gauche.closeSubpath();
    droite.moveTo(100, 112);
    droite.cubicTo(125, 98, 155, 100, 178, 110);
    droite.lineTo(178, 178);
    droite.cubicTo(155, 168, 125, 166, 100, 180);
    droite.closeSubpath();
    p.drawPath(gauche);
    p.drawPath(droite);
    p.setPen(QPen(QColor(20, 50, 120), 2));
    for (int k = 0; k < 4; ++k) {
        p.drawLine(QPointF(34, 124 + 12 * k), QPointF(88, 120 + 12 * k));
        p.drawLine(QPointF(112, 120 + 12 * k), QPointF(166, 124 + 12 * k));
    }
    p.end();
    Verifier(logo.save(Dossier + kCodeEcoleDemo + QStringLiteral(".bmp"), "BMP"), "du logo");
}

// A portrait 150 x 200: a face on a coloured ground, its colours drawn.
void GenererPortrait(Tirage& T, const QString& Fichier, bool Fille)
{
    static const QColor fonds[] = {QColor(170, 200, 230), QColor(200, 220, 190), QColor(230, 210, 180),
                                   QColor(210, 200, 230)};
    static const QColor peaux[] = {QColor(245, 215, 190), QColor(225, 185, 150), QColor(190, 140, 100),
                                   QColor(140, 95, 65)};
    static const QColor cheveux[] = {QColor(40, 30, 25), QColor(110, 70, 40), QColor(200, 160, 90),
                                     QColor(150, 60, 30)};
    static const QColor habits[] = {QColor(40, 70, 140), QColor(150, 40, 50), QColor(50, 110, 70),
                                    QColor(90, 90, 90)};
    const auto choix = [&T](const QColor (&Tableau)[4]) { return T.Parmi(Tableau); };
    QImage image(150, 200, QImage::Format_RGB32);
    image.fill(choix(fonds));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor peau = choix(peaux);
    const QColor cheveu = choix(cheveux);
    p.setBrush(choix(habits));
    p.drawEllipse(QRectF(15, 150, 120, 110));
    p.setBrush(peau);
    p.drawRect(QRectF(62, 125, 26, 35));
    p.setBrush(cheveu);
    if (Fille)
        p.drawRoundedRect(QRectF(33, 40, 84, 110), 30, 30);
    p.drawEllipse(QRectF(37, 30, 76, 60));
    p.setBrush(peau);
    p.drawEllipse(QRectF(43, 50, 64, 84));
    p.setBrush(QColor(40, 40, 50));
    p.drawEllipse(QPointF(62, 88), 4, 4);
    p.drawEllipse(QPointF(88, 88), 4, 4);
    p.setPen(QPen(QColor(150, 70, 60), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(63, 100, 24, 16), 200 * 16, 140 * 16);
    p.end();
    Verifier(image.save(Fichier, "JPG", 85), "d'une photo");
}

// The header, the logo, and the photos of the first five students of each
// class but the last, which shows "Pas de photo".
void GenererProgramme(const QString& Dossier)
{
    GenererNomEcole(Dossier);
    GenererLogo(Dossier);
    const QString photos = Dossier + QStringLiteral("photos/");
    Verifier(QDir().mkpath(photos), "du dossier des photos");
    Tirage tirage(2028);
    for (int classe = 1; classe <= 3; ++classe) {
        int n = 0;
        for (const auto& eleve : ListeEleves) {
            if (eleve->ClasseId != classe || n++ >= 5)
                continue;
            GenererPortrait(tirage, photos + eleve->CodeGep.Texte() + QStringLiteral(".jpg"),
                            eleve->Sexe.Texte() == QLatin1String("F"));
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    if (!arguments.isEmpty() && arguments.front() == QLatin1String("--ecole")) {
        arguments.removeFirst();
        Ecole = Plan{20, 25, 3, false, false};
    }
    if (arguments.size() != 1 && arguments.size() != 2) {
        std::fprintf(stderr, "usage : qv_demo [--ecole] <dossier> [<dossier du programme>]\n");
        return 2;
    }
    const QString dossier = QDir(arguments[0]).absolutePath();
    if (!QDir().mkpath(dossier)) {
        std::fprintf(stderr, "qv_demo : impossible de créer le dossier %s\n", qPrintable(arguments[0]));
        return 1;
    }
    CheminBase = AvecSeparateurFinal(dossier);
    // The tables' dates are the set's creation date, so two runs agree.
    DefinirHorloge([] { return kDateCreation; });
    InitialiserListesBase();
    DefinirClasses();
    try {
        GenererClassesEtNiveaux();
        GenererMatieresEtProfesseurs();
        GenererElevesEtResponsables();
        GenererRegroupements();
        GenererSyntheses();
        GenererBanqueAppreciations();
        GenererTableaux();
        GenererParametres();
        if (arguments.size() == 2) {
            const QString programme = AvecSeparateurFinal(QDir(arguments[1]).absolutePath());
            if (!QDir().mkpath(programme)) {
                std::fprintf(stderr, "qv_demo : impossible de créer le dossier %s\n", qPrintable(arguments[1]));
                return 1;
            }
            GenererProgramme(programme);
        }
    } catch (const ErreurFichierBase& e) {
        std::fprintf(stderr, "qv_demo : %s\n", e.what());
        return 1;
    }
    std::printf("%zu classes, %zu élèves, %zu responsables, %zu matières, %zu professeurs, %zu regroupements\n",
                ListeClasses.size(), ListeEleves.size(), ListeParents.size(), ListeMatieres.size(),
                ListeProfesseurs.size(), ListeRgpments.size());
    return 0;
}
