// A grouped save of two files, "a" then "b", whose writer or finishers are
// killed, or stalled past the writer's wait, at each of their steps, with
// another copy saving the step's target at that moment or not; then one
// opening. Each case says what the set must end with: the newer save
// stands, the group is whole or rightly left, the writer's word is true,
// and nothing stays behind that the age would have to clear.
#include "commun/basetest.h"
#include "commun/enfanttue.h"

#include "base/reprisedonnees.h"
#include "platform/fichiertexte.h"
#include "platform/groupeecritures.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

using namespace qv;

namespace {

// One copy of the program in a child process. It tells the test where it
// stands by a byte on its pipe, and waits where it is stalled until the
// test lets it go.
int versTest = -1;
int versCopie = -1;

void Signaler(char Octet)
{
    (void)!::write(versTest, &Octet, 1);
}

void AttendreLeTest()
{
    char octet = 0;
    (void)!::read(versCopie, &octet, 1);
}

class Copie
{
public:
    explicit Copie(const std::function<int()>& Travail)
    {
        int haut[2];
        int bas[2];
        if (::pipe(haut) != 0 || ::pipe(bas) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(haut[0]);
            ::close(bas[1]);
            versTest = haut[1];
            versCopie = bas[0];
            ::_exit(Travail());
        }
        ::close(haut[1]);
        ::close(bas[0]);
        lecture_ = haut[0];
        ecriture_ = bas[1];
    }
    ~Copie()
    {
        if (pid_ > 0 && !fini_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        for (int fd : {lecture_, ecriture_})
            if (fd >= 0)
                ::close(fd);
    }
    Copie(const Copie&) = delete;
    Copie& operator=(const Copie&) = delete;

    // The next byte it sends, or 0 once it has ended.
    char Signal()
    {
        char octet = 0;
        return ::read(lecture_, &octet, 1) == 1 ? octet : 0;
    }
    void Liberer()
    {
        const char octet = 'g';
        (void)!::write(ecriture_, &octet, 1);
    }
    // Its exit code, nothing when it was killed.
    std::optional<int> Fin()
    {
        int etat = 0;
        fini_ = ::waitpid(pid_, &etat, 0) == pid_;
        if (fini_ && WIFEXITED(etat))
            return WEXITSTATUS(etat);
        return std::nullopt;
    }

private:
    pid_t pid_ = -1;
    int lecture_ = -1;
    int ecriture_ = -1;
    bool fini_ = false;
};

// Another copy of the program saving Fichier alone, from a process of its
// own.
void AutreCopieEnregistre(const QString& Fichier, const QByteArray& Contenu)
{
    const pid_t enfant = ::fork();
    if (enfant == 0)
        ::_exit(RemplacerFichier(Fichier, Contenu) ? 0 : 1);
    ::waitpid(enfant, nullptr, 0);
}

enum class Geste { Sauver, Tuer, Retenir };

// What a copy does as it reaches a step: on the file Fichier ("a" or "b";
// empty for any, as the markers' steps name the marker).
struct Action
{
    PointGroupe point;
    QString fichier;
    std::vector<Geste> gestes;
};

enum class Ecrivain {
    Mort,    // killed once committed, before any rename
    Vivant,  // waits once committed, and goes on when the finishers are done or stalled
    TueApres // killed after its step etapeEcrivain
};

struct Cas
{
    const char* nom = "";
    Ecrivain ecrivain = Ecrivain::Mort;
    // For TueApres: 1 after its marker, 2 after the rename of "a", 3 after
    // that of "b"; and whether another copy saves sauveParEcrivain then.
    int etapeEcrivain = 0;
    QString sauveParEcrivain;
    // The openings before the last, one after the other, each with its
    // actions; and the writer's own actions (its take-back).
    std::vector<std::vector<Action>> finisseurs;
    std::vector<Action> actionsEcrivain;
    // The writer's workstation (empty: this one), and a file another copy
    // saves right after its commit.
    QString posteEcrivain;
    QString sauveApresEngagement;
    // Past the age before the second opening (a writer stalled that long).
    bool vieillirAvantLeSecond = false;
    // A stalled opening goes on only once the next one has ended.
    bool retenuPendantLeSuivant = false;
    // Whether a finisher may swap two names at once.
    bool echange = true;
    // "b" in a folder outside the data folder, with a marker of its own:
    // the group is committed only once its second marker is written.
    bool bAilleurs = false;
    // What the user does before the last opening.
    QString ensuiteAncien; // the file saved back with its old bytes
    // What must be there then.
    QByteArray a;
    QByteArray b;
    // The writer's word, where it lives to say it.
    std::optional<bool> parole;
};

const QByteArray kAncienA = "ancien a";
const QByteArray kAncienB = "ancien b";
const QByteArray kNouveauA = "nouveau a";
const QByteArray kNouveauB = "nouveau b";
const QByteArray kRecentA = "RECENT a";
const QByteArray kRecentB = "RECENT b";

QByteArray Recent(const QString& Fichier)
{
    return Fichier == QLatin1String("a") ? kRecentA : kRecentB;
}

class EtapesInterrompues : public qvtest::BaseTest
{
protected:
    // The actions of a copy, as its seam calls them.
    void Agir(const std::vector<Action>& Actions, PointGroupe Point, const QString& Chemin)
    {
        const QString nom = QFileInfo(Chemin).fileName();
        for (const Action& action : Actions) {
            if (action.point != Point || (!action.fichier.isEmpty() && action.fichier != nom))
                continue;
            for (const Geste geste : action.gestes) {
                switch (geste) {
                case Geste::Sauver:
                    AutreCopieEnregistre(Fichier(action.fichier), Recent(action.fichier));
                    break;
                case Geste::Tuer:
                    ::kill(::getpid(), SIGKILL);
                    break;
                case Geste::Retenir:
                    Signaler('r');
                    AttendreLeTest();
                    break;
                }
            }
        }
    }

    // The path of "a" or "b" in the case played, and what it holds.
    QString Fichier(const QString& Nom) const
    {
        return Nom == QLatin1String("b") && bAilleurs_ ? ailleurs_.fichier(Nom) : dossier.fichier(Nom);
    }
    QByteArray Lire(const QString& Nom) const
    {
        return Nom == QLatin1String("b") && bAilleurs_ ? ailleurs_.lire(Nom) : dossier.lire(Nom);
    }
    QStringList Restes(bool AvecTemoins) const
    {
        QStringList restes;
        for (const QString& d : {dossier.chemin(), ailleurs_.chemin()})
            restes += qvtest::RestesTemporaires(d) + (AvecTemoins ? qvtest::Temoins(d) : QStringList());
        return restes;
    }

    void Jouer(const Cas& c)
    {
        for (const QString& d : {dossier.chemin(), ailleurs_.chemin()})
            for (const QString& f : QDir(d).entryList(QDir::Files | QDir::Hidden))
                QFile::remove(d + f);
        bAilleurs_ = c.bAilleurs;
        dossier.ecrire("a", kAncienA);
        (bAilleurs_ ? ailleurs_ : dossier).ecrire("b", kAncienB);
        DefinirEchangeAtomique(c.echange);

        Copie ecrivain([&] {
            if (!c.posteEcrivain.isEmpty())
                DefinirNomPosteTravail(c.posteEcrivain);
            DefinirAttenteFinisseur(300);
            DefinirPointGroupe([&](PointGroupe Point, const QString& Chemin) { Agir(c.actionsEcrivain, Point, Chemin); });
            int etapes = 0;
            DefinirEtapeGroupe([&] {
                ++etapes;
                if (c.ecrivain == Ecrivain::Mort && etapes == 1)
                    ::kill(::getpid(), SIGKILL);
                if (c.ecrivain == Ecrivain::TueApres && etapes == c.etapeEcrivain) {
                    if (!c.sauveParEcrivain.isEmpty())
                        AutreCopieEnregistre(Fichier(c.sauveParEcrivain), Recent(c.sauveParEcrivain));
                    ::kill(::getpid(), SIGKILL);
                }
                if (c.ecrivain == Ecrivain::Vivant && etapes == 1) {
                    Signaler('c');
                    AttendreLeTest();
                }
            });
            TGroupeEcritures groupe(dossier.chemin());
            if (!RemplacerFichier(dossier.fichier("a"), kNouveauA) || !RemplacerFichier(Fichier("b"), kNouveauB))
                return 2;
            return groupe.Valider() ? 0 : 1;
        });
        std::optional<int> parole;
        bool ecrivainFini = c.ecrivain != Ecrivain::Vivant;
        if (c.ecrivain == Ecrivain::Vivant) {
            ASSERT_EQ(ecrivain.Signal(), 'c');
        } else {
            ASSERT_EQ(ecrivain.Fin(), std::nullopt) << "the writer was not killed";
        }
        if (!c.sauveApresEngagement.isEmpty())
            AutreCopieEnregistre(Fichier(c.sauveApresEngagement), Recent(c.sauveApresEngagement));
        const auto finirEcrivain = [&] {
            if (ecrivainFini)
                return;
            ecrivainFini = true;
            ecrivain.Liberer();
            parole = ecrivain.Fin();
        };
        std::unique_ptr<Copie> tenu;
        for (std::size_t n = 0; n < c.finisseurs.size(); ++n) {
            if (n == 1 && c.vieillirAvantLeSecond)
                for (const QString& reste : Restes(false))
                    Vieillir(reste);
            const std::vector<Action>& actions = c.finisseurs[n];
            auto copie = std::make_unique<Copie>([&] {
                DefinirPointGroupe([&](PointGroupe Point, const QString& Chemin) { Agir(actions, Point, Chemin); });
                ReprendreDossierDonnees(dossier.chemin());
                return 0;
            });
            Copie& finisseur = *copie;
            const auto prevu = [&](Geste Attendu) {
                return std::any_of(actions.cbegin(), actions.cend(), [&](const Action& action) {
                    return std::find(action.gestes.cbegin(), action.gestes.cend(), Attendu) != action.gestes.cend();
                });
            };
            const bool retenu = finisseur.Signal() == 'r';
            EXPECT_EQ(retenu, prevu(Geste::Retenir)) << "opening " << n << " stalled where planned";
            if (retenu) {
                // Stalled past the writer's wait: the writer goes on meanwhile,
                // and the next opening too where the case says so.
                finirEcrivain();
                if (c.retenuPendantLeSuivant && !tenu) {
                    tenu = std::move(copie);
                    continue;
                }
                finisseur.Liberer();
            }
            EXPECT_EQ(finisseur.Fin().has_value(), !prevu(Geste::Tuer)) << "opening " << n << " killed where planned";
            if (tenu) {
                tenu->Liberer();
                EXPECT_TRUE(tenu->Fin().has_value()) << "the stalled opening ended";
                tenu.reset();
            }
        }
        finirEcrivain();
        const bool ecrivainTue = std::any_of(c.actionsEcrivain.cbegin(), c.actionsEcrivain.cend(), [](const Action& a) {
            return std::find(a.gestes.cbegin(), a.gestes.cend(), Geste::Tuer) != a.gestes.cend();
        });
        if (c.ecrivain == Ecrivain::Vivant) {
            EXPECT_EQ(parole.has_value(), !ecrivainTue) << "the writer killed where planned";
        }
        if (!c.ensuiteAncien.isEmpty())
            AutreCopieEnregistre(Fichier(c.ensuiteAncien), c.ensuiteAncien == QLatin1String("a") ? kAncienA : kAncienB);
        DefinirEchangeAtomique(true);
        ReprendreDossierDonnees(dossier.chemin());
        EXPECT_EQ(Lire("a"), c.a);
        EXPECT_EQ(Lire("b"), c.b);
        if (c.parole) {
            EXPECT_EQ(parole, std::optional<int>(*c.parole ? 0 : 1)) << "the writer's word";
        }
        EXPECT_EQ(Restes(true).join(' ').toStdString(), "") << "left behind";
        // What the age would clear is not counted on either.
        for (const QString& reste : Restes(true))
            Vieillir(reste);
        ReprendreDossierDonnees(dossier.chemin());
        EXPECT_EQ(Lire("a") + '|' + Lire("b"), c.a + '|' + c.b) << "past the age";
        EXPECT_EQ(Restes(true).join(' ').toStdString(), "") << "past the age";
    }

    qvtest::DossierTest ailleurs_;
    bool bAilleurs_ = false;

    static void Vieillir(const QString& Chemin)
    {
        const QDateTime avant = QDateTime::currentDateTime().addSecs(-kAgeRestesAbandonnes - 600);
        QFile fichier(Chemin);
        if (fichier.open(QIODevice::ReadWrite))
            fichier.setFileTime(avant, QFileDevice::FileModificationTime);
    }

    void TearDown() override
    {
        DefinirEchangeAtomique(true);
        DefinirPointGroupe({});
        qvtest::BaseTest::TearDown();
    }
};

using G = Geste;
using P = PointGroupe;

const std::vector<Cas>& LesCas()
{
    static const std::vector<Cas> cas = [] {
        std::vector<Cas> c;
        const auto ecrivainTue = [&](const char* Nom, int Etape, const QString& Sauve, QByteArray A, QByteArray B) {
            Cas x;
            x.nom = Nom;
            x.ecrivain = Ecrivain::TueApres;
            x.etapeEcrivain = Etape;
            x.sauveParEcrivain = Sauve;
            x.a = A;
            x.b = B;
            c.push_back(x);
        };
        // The writer killed at each of its steps.
        ecrivainTue("ecrivain tue une fois engage", 1, {}, kNouveauA, kNouveauB);
        ecrivainTue("ecrivain tue une fois engage, b enregistre alors", 1, "b", kAncienA, kRecentB);
        ecrivainTue("ecrivain tue apres a", 2, {}, kNouveauA, kNouveauB);
        ecrivainTue("ecrivain tue apres a, a enregistre alors", 2, "a", kRecentA, kAncienB);
        ecrivainTue("ecrivain tue apres b", 3, {}, kNouveauA, kNouveauB);
        ecrivainTue("ecrivain tue apres b, a enregistre alors", 3, "a", kRecentA, kNouveauB);

        // A finisher killed at each of its steps, its writer gone.
        const auto finisseurTue = [&](const char* Nom, std::vector<std::vector<Action>> Finisseurs, QByteArray A,
                                      QByteArray B) {
            Cas x;
            x.nom = Nom;
            x.finisseurs = std::move(Finisseurs);
            x.a = A;
            x.b = B;
            c.push_back(x);
        };
        finisseurTue("tue apres sa lecture", {{{P::CibleLue, "a", {G::Tuer}}}}, kNouveauA, kNouveauB);
        finisseurTue("tue apres sa lecture, a enregistre alors", {{{P::CibleLue, "a", {G::Sauver, G::Tuer}}}},
                     kRecentA, kAncienB);
        finisseurTue("tue apres =prise", {{{P::PriseConsignee, "a", {G::Tuer}}}}, kNouveauA, kNouveauB);
        finisseurTue("tue apres =prise, a enregistre alors", {{{P::PriseConsignee, "a", {G::Sauver, G::Tuer}}}},
                     kRecentA, kAncienB);
        finisseurTue("tue apres sa relecture", {{{P::CibleRelue, "a", {G::Tuer}}}}, kNouveauA, kNouveauB);
        finisseurTue("tue apres sa relecture, a enregistre alors", {{{P::CibleRelue, "a", {G::Sauver, G::Tuer}}}},
                     kRecentA, kAncienB);
        finisseurTue("tue en tenant le fichier", {{{P::FichierPris, "a", {G::Tuer}}}}, kNouveauA, kNouveauB);
        finisseurTue("tue en tenant le fichier, a enregistre alors", {{{P::FichierPris, "a", {G::Sauver, G::Tuer}}}},
                     kRecentA, kAncienB);
        finisseurTue("tue apres l'echange", {{{P::FichierEchange, "a", {G::Tuer}}}}, kNouveauA, kNouveauB);
        finisseurTue("tue apres l'echange, a enregistre alors", {{{P::FichierEchange, "a", {G::Sauver, G::Tuer}}}},
                     kRecentA, kAncienB);
        finisseurTue("tue apres avoir rendu une sauvegarde sortie de l'echange",
                     {{{P::FichierPris, "a", {G::Sauver}}, {P::SortieRemise, "a", {G::Tuer}}}}, kRecentA, kAncienB);
        finisseurTue("tue le fichier pose, avant =fait", {{{P::FichierPose, "a", {G::Tuer}}}}, kNouveauA, kNouveauB);
        finisseurTue("tue apres =fait", {{{P::FaitConsigne, "a", {G::Tuer}}}}, kNouveauA, kNouveauB);
        finisseurTue("tue apres =fait, a enregistre alors", {{{P::FaitConsigne, "a", {G::Sauver, G::Tuer}}}},
                     kRecentA, kAncienB);
        finisseurTue("tue une fois le groupe arrete",
                     {{{P::CibleLue, "a", {G::Sauver}}, {P::GroupeArrete, {}, {G::Tuer}}}}, kRecentA, kAncienB);
        finisseurTue("tue apres =change", {{{P::CibleLue, "a", {G::Sauver}}, {P::ChangeConsigne, {}, {G::Tuer}}}},
                     kRecentA, kAncienB);
        finisseurTue("tue en tenant b", {{{P::FichierPris, "b", {G::Tuer}}}}, kNouveauA, kNouveauB);
        finisseurTue("tue apres l'echange de b, b enregistre alors",
                     {{{P::FichierEchange, "b", {G::Sauver, G::Tuer}}}}, kNouveauA, kRecentB);
        finisseurTue("tue avant de retirer les marqueurs", {{{P::MarqueursRetires, {}, {G::Tuer}}}}, kNouveauA,
                     kNouveauB);
        // Taken back from a killed finisher by another, killed in turn.
        finisseurTue("reprise tuee apres sa =prise",
                     {{{P::FichierPris, "a", {G::Tuer}}}, {{P::RepriseConsignee, "a", {G::Tuer}}}}, kNouveauA,
                     kNouveauB);
        finisseurTue("reprise tuee en tenant le fichier",
                     {{{P::FichierPris, "a", {G::Tuer}}}, {{P::RepriseTenue, "a", {G::Tuer}}}}, kNouveauA, kNouveauB);
        finisseurTue("reprise tuee en tenant l'ancien sorti de l'echange",
                     {{{P::FichierEchange, "a", {G::Tuer}}}, {{P::RepriseTenue, "a", {G::Tuer}}}}, kNouveauA,
                     kNouveauB);
        finisseurTue("reprise tuee apres avoir rendu une sauvegarde sortie de l'echange",
                     {{{P::FichierPris, "a", {G::Sauver}}, {P::FichierEchange, "a", {G::Tuer}}},
                      {{P::RepriseRemise, "a", {G::Tuer}}}},
                     kRecentA, kAncienB);
        {
            // A group dropped (b saved since, its writer gone), the drop
            // killed after its record.
            Cas x;
            x.nom = "abandon tue apres =ote";
            x.ecrivain = Ecrivain::TueApres;
            x.etapeEcrivain = 1;
            x.sauveParEcrivain = "b";
            x.finisseurs = {{{P::OteConsigne, "a", {G::Tuer}}}};
            x.a = kAncienA;
            x.b = kRecentB;
            c.push_back(x);
        }

        // A finisher killed or stalled while the writer lives.
        const auto ecrivainVivant = [&](const char* Nom, std::vector<Action> Actions, QByteArray A, QByteArray B) {
            Cas x;
            x.nom = Nom;
            x.ecrivain = Ecrivain::Vivant;
            x.finisseurs = {std::move(Actions)};
            x.a = A;
            x.b = B;
            x.parole = true;
            c.push_back(x);
        };
        ecrivainVivant("vivant, finisseur tue en tenant le fichier", {{P::FichierPris, "a", {G::Tuer}}}, kNouveauA,
                       kNouveauB);
        ecrivainVivant("vivant, finisseur tue en tenant le fichier, a enregistre alors",
                       {{P::FichierPris, "a", {G::Sauver, G::Tuer}}}, kNouveauA, kNouveauB);
        ecrivainVivant("vivant, finisseur tue apres l'echange", {{P::FichierEchange, "a", {G::Tuer}}}, kNouveauA,
                       kNouveauB);
        ecrivainVivant("vivant, finisseur tue apres l'echange d'une sauvegarde plus recente",
                       {{P::FichierPris, "a", {G::Sauver}}, {P::FichierEchange, "a", {G::Tuer}}}, kNouveauA,
                       kNouveauB);
        ecrivainVivant("vivant, finisseur tue apres avoir rendu une sauvegarde sortie de l'echange",
                       {{P::FichierPris, "a", {G::Sauver}}, {P::SortieRemise, "a", {G::Tuer}}}, kNouveauA, kNouveauB);
        ecrivainVivant("vivant, finisseur tue le fichier pose, avant =fait", {{P::FichierPose, "a", {G::Tuer}}},
                       kNouveauA, kNouveauB);
        ecrivainVivant("vivant, finisseur tue apres =fait", {{P::FaitConsigne, "a", {G::Tuer}}}, kNouveauA, kNouveauB);
        ecrivainVivant("vivant, finisseur tue une fois le groupe arrete",
                       {{P::CibleLue, "a", {G::Sauver}}, {P::GroupeArrete, {}, {G::Tuer}}}, kNouveauA, kNouveauB);
        ecrivainVivant("vivant, finisseur retenu apres sa lecture", {{P::CibleLue, "a", {G::Retenir}}}, kNouveauA,
                       kNouveauB);
        ecrivainVivant("vivant, finisseur retenu en tenant le fichier", {{P::FichierPris, "a", {G::Retenir}}},
                       kNouveauA, kNouveauB);
        ecrivainVivant("vivant, finisseur retenu en tenant le fichier, a enregistre alors",
                       {{P::FichierPris, "a", {G::Sauver, G::Retenir}}}, kNouveauA, kNouveauB);
        ecrivainVivant("vivant, finisseur retenu apres l'echange", {{P::FichierEchange, "a", {G::Retenir}}}, kNouveauA,
                       kNouveauB);
        ecrivainVivant("vivant, finisseur retenu apres l'echange d'une sauvegarde plus recente",
                       {{P::FichierPris, "a", {G::Sauver}}, {P::FichierEchange, "a", {G::Retenir}}}, kNouveauA,
                       kNouveauB);
        {
            // The writer, taking its file back from a killed finisher, is
            // killed holding it in turn.
            Cas x;
            x.nom = "ecrivain tue en reprenant son fichier";
            x.ecrivain = Ecrivain::Vivant;
            x.finisseurs = {{{P::FichierPris, "a", {G::Tuer}}}};
            x.actionsEcrivain = {{P::RepriseTenue, "a", {G::Tuer}}};
            x.a = kNouveauA;
            x.b = kNouveauB;
            c.push_back(x);
        }
        {
            // The writer stalled past the age: a first opening sees "b"
            // saved since and stops the group; past the age a second drops
            // it. The writer says its save did not land.
            Cas x;
            x.nom = "ecrivain retenu au-dela de l'age";
            x.ecrivain = Ecrivain::Vivant;
            x.posteEcrivain = "POSTE-X";
            x.sauveApresEngagement = "b";
            x.finisseurs = {{}, {}};
            x.vieillirAvantLeSecond = true;
            x.a = kAncienA;
            x.b = kRecentB;
            x.parole = false;
            c.push_back(x);
        }
        {
            // Without a swap: the file renamed over its target under the
            // finisher's name is gone from that name once in place.
            Cas x;
            x.nom = "vivant, sans echange, finisseur tue le fichier pose, avant =fait";
            x.ecrivain = Ecrivain::Vivant;
            x.finisseurs = {{{P::FichierPose, "a", {G::Tuer}}}};
            x.echange = false;
            x.a = kNouveauA;
            x.b = kNouveauB;
            x.parole = true;
            c.push_back(x);
        }
        {
            // The writer stalled past the age between its two markers: the
            // group, never committed, is dropped by an opening, its file of
            // "a" recorded removed first. The writer, going on, commits and
            // finds that file gone: it says its save did not land.
            Cas x;
            x.nom = "ecrivain retenu entre ses marqueurs au-dela de l'age";
            x.ecrivain = Ecrivain::Vivant;
            x.posteEcrivain = "POSTE-X";
            x.bAilleurs = true;
            x.finisseurs = {{}, {}};
            x.vieillirAvantLeSecond = true;
            x.a = kAncienA;
            x.b = kAncienB;
            x.parole = false;
            c.push_back(x);
        }
        {
            // An opening stalled once it swapped the group's file in;
            // another takes back what came out (the old file), renames "a"
            // as made, and is killed before "b". The first, going on, finds
            // what came out gone: it knows nothing of the target and
            // records no change, so the next opening finishes the group.
            Cas x;
            x.nom = "retenu apres l'echange pendant qu'un autre reprend ce qui en est sorti";
            x.finisseurs = {{{P::FichierEchange, "a", {G::Retenir}}}, {{P::CibleLue, "b", {G::Tuer}}}};
            x.retenuPendantLeSuivant = true;
            x.a = kNouveauA;
            x.b = kNouveauB;
            c.push_back(x);
        }
        {
            // Without a swap, a save made while the take is recorded is
            // seen by the read made after that record.
            Cas x;
            x.nom = "sans echange, a enregistre pendant =prise";
            x.ecrivain = Ecrivain::Mort;
            x.finisseurs = {{{P::PriseConsignee, "a", {G::Sauver}}}};
            x.echange = false;
            x.a = kRecentA;
            x.b = kAncienB;
            c.push_back(x);
        }
        {
            // A newer save came out of the swap: the group is stopped, so
            // the change undone and saved (a saved again with its old bytes)
            // is not overwritten by the next opening.
            Cas x;
            x.nom = "changement sorti de l'echange puis defait";
            x.ecrivain = Ecrivain::Mort;
            x.finisseurs = {{{P::FichierPris, "a", {G::Sauver}}}};
            x.ensuiteAncien = "a";
            x.a = kAncienA;
            x.b = kAncienB;
            c.push_back(x);
        }
        return c;
    }();
    return cas;
}

} // namespace

TEST_F(EtapesInterrompues, ChaqueEtapeTueeOuRetenueLaisseUnJeuJusteEtUneParoleVraie)
{
    for (const Cas& c : LesCas()) {
        SCOPED_TRACE(c.nom);
        Jouer(c);
        if (HasFatalFailure())
            return;
    }
}
