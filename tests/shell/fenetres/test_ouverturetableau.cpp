// Opening a table or a synthesis from its folder window, its refusals, what
// the opening repairs and saves, the deletion with its journal line, and
// the Edition menu's captions, on a copy of the demonstration set.
#include "principaledemotest.h"

#include "commun/attentes.h"
#include "commun/autrecopie.h"
#include "commun/disquedefaillant.h"
#include "commun/dossiertest.h"
#include "commun/fichierindelebile.h"
#include "commun/gardes.h"
#include "commun/jeudemo.h"
#include "commun/octets.h"
#include "commun/vuefuse.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/outils.h"
#include "base/parametresgeneraux.h"
#include "base/sauvegarde.h"
#include "base/servicesfenetres.h"
#include "base/tableauxtenus.h"
#include "council/fenetres/dlgvurorer.h"
#include "platform/boitemessage.h"
#include "platform/erreursysteme.h"
#include "platform/marqueutilisation.h"
#include "base/fichiereleves.h"
#include "platform/nomsfichiers.h"
#include "platform/nomstemporaires.h"
#include "platform/verroutableau.h"
#include "shell/fenetres/dlgphoto.h"
#include "shell/fenetres/fmdossiersbulletins.h"
#include "shell/fenetres/fmdossiersprofesseurs.h"
#include "shell/fenetres/fmpatientez.h"
#include "shell/fenetres/fmprincipale.h"
#include "shell/fenetres/servicesfenetresqt.h"
#include "shell/menuedition.h"
#include "shell/ouverturetableau.h"
#include "tables/fenetres/fmtableau.h"
#include "tables/vuetableau.h"
#include "tables/fenetres/grillestring.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QTabBar>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qv;
using qvtest::Cp;
using qvtest::Garder;
using qvtest::Octets;
using qvtest::Textes;

namespace {

// Root writes whatever the bits say: the mark is read from the mode.
bool SansBitsEcriture(const QString& Chemin)
{
    struct stat s {};
    if (::stat(QFile::encodeName(Chemin).constData(), &s) != 0)
        return false;
    return (s.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// A table file as its lines, to change a cell where the format puts it.
struct LignesTableau
{
    explicit LignesTableau(const QString& Chemin) : chemin(Chemin)
    {
        QFile f(chemin);
        f.open(QIODevice::ReadOnly);
        lignes = f.readAll().split('\n');
        for (QByteArray& l : lignes)
            if (l.endsWith('\r'))
                l.chop(1);
        if (!lignes.isEmpty() && lignes.last().isEmpty())
            lignes.removeLast();
        b = lignes[0].toInt();
        a = lignes[1].toInt();
        c = QByteArray(lignes[2]).replace("*", "").toInt();
    }
    // Row groups: rows 0..2, the student rows, then rows 3..21; in each,
    // the two first cells, each period's grade cells and four results,
    // then the year block.
    int Groupe() const { return 2 + c * (b + 4) + (b + c) + 4; }
    int LigneGroupe(int Groupe) const { return 3 + Groupe * this->Groupe(); }
    int LigneRangee(int Rangee) const
    {
        return LigneGroupe(Rangee < 3 ? Rangee : (Rangee >= 22 ? Rangee - 19 : Rangee + a));
    }
    // The four result cells of period 0 (M+3 .. M+6) of a row.
    int LigneResultat(int Rangee, int j) const { return LigneRangee(Rangee) + 2 + b + (j - 3); }
    void Ecrire() const
    {
        QFile f(chemin);
        f.open(QIODevice::WriteOnly);
        for (const QByteArray& l : lignes)
            f.write(l + "\r\n");
    }
    QString chemin;
    QList<QByteArray> lignes;
    int b = 0, a = 0, c = 0;
};

// The scripted boxes, which also let a test act the moment a given box
// shows.
class BoitesAvecAction : public IBoiteMessage
{
public:
    ReponseMessage Afficher(TypeMessage Type, const QString& Texte, BoutonsMessage Boutons, QWidget* Parent) override
    {
        if (action && Texte.startsWith(declencheur))
            action();
        return enregistreur.Afficher(Type, Texte, Boutons, Parent);
    }
    EnregistreurMessages enregistreur;
    QString declencheur;
    std::function<void()> action;
};

class OuvertureTableau : public qvtest::PrincipaleDemoTest
{
protected:
    void SetUp() override
    {
        if (!TableauOuvert)
            CreerTableauxPartages();
        PrincipaleDemoTest::SetUp();
        Options.ProfConsulterSynthesesProtegees = false;
        Options.PPOuvrirSynthesesOccupees = false;
    }
    void TearDown() override
    {
        if (fmTableau) {
            TableauModifie = false;
            principale->mnFermerTabSynthClick();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PrincipaleDemoTest::TearDown();
    }

    // The synthesis folder "Conseils de classe" with the table Nom chosen
    // at level Niveau (the frame takes level 1 back each time its last
    // hosted window goes, as when one folder window replaces the other).
    TfmDossiersBulletins* ChoisirSynthese(const QString& Nom, uint8_t Niveau = 1)
    {
        principale->Action(QStringLiteral("mnDossiersdebulletins1"))->trigger();
        NiveauAcces = Niveau;
        TfmDossiersBulletins* f = fmDossiersBulletins.data();
        f->NomsDossiers->setCurrentRow(static_cast<int>(Textes(f->NomsDossiers).indexOf("Conseils de classe")));
        f->NomsTableaux->setCurrentRow(static_cast<int>(Textes(f->NomsTableaux).indexOf(Nom)));
        return f;
    }
    // The teacher folder "KELLER   Anja" with its table Nom chosen.
    TfmDossiersProfesseurs* ChoisirTableauProfesseur(const QString& Nom, uint8_t Niveau = 1)
    {
        principale->Action(QStringLiteral("mnDossProf"))->trigger();
        NiveauAcces = Niveau;
        TfmDossiersProfesseurs* f = fmDossiersProfesseurs.data();
        f->NomsDossiers->setCurrentRow(static_cast<int>(Textes(f->NomsDossiers).indexOf("KELLER   Anja")));
        f->NomsTableaux->setCurrentRow(static_cast<int>(Textes(f->NomsTableaux).indexOf(Nom)));
        return f;
    }
    QString CheminSynthese(int Id) const { return CheminBase + "Synth/Doss1/Synth." + QString::number(Id); }
    QString CheminKeller(int Id) const { return CheminBase + "Notes/Doss7/tableau." + QString::number(Id); }
    bool FenetresDossiersActives() const
    {
        return ServicesFenetres().FenetreDossiersActivee(true) || ServicesFenetres().FenetreDossiersActivee(false);
    }
    QByteArray Journal() const
    {
        QFile f(CheminBase + "actionQV.qva");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void Fermer()
    {
        principale->mnFermerTabSynthClick();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    Garder<bool> modifie_{TableauModifie};
};

// What another process of this workstation sees of the table's lock: held
// by a live copy or not.
bool VuTenuParUnAutreProcessus(const QString& Chemin)
{
    const pid_t enfant = ::fork();
    if (enfant == 0)
        ::_exit(VerrouTableauTenuAilleurs(Chemin) ? 1 : 0);
    int etat = 0;
    ::waitpid(enfant, &etat, 0);
    return WIFEXITED(etat) && WEXITSTATUS(etat) == 1;
}

QByteArray Contenu(const QString& Chemin)
{
    QFile f(Chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QString kOuvertAutreCopie =
    QStringLiteral("Tableau déjà ouvert dans une autre copie de Quarvelo, sur le poste POSTE-B... Veuillez patienter");

// Another copy of the program, on the workstation POSTE-B, with the table
// file Chemin open.
std::unique_ptr<qvtest::AutreCopieTableau> OuvrirSurPosteB(const QString& Chemin, bool Marquer = true)
{
    DefinirNomPosteTravail(QStringLiteral("POSTE-B"));
    auto copie = std::make_unique<qvtest::AutreCopieTableau>(Chemin, uid_t(-1), 022, Marquer);
    DefinirNomPosteTravail(QString());
    EXPECT_TRUE(copie->Ouverte());
    return copie;
}

// "le 17/12/2026 à 14:05", as the messages say a moment.
QString Moment(qint64 Secondes)
{
    const QDateTime date = QDateTime::fromSecsSinceEpoch(Secondes);
    return "le " + date.toString("dd/MM/yyyy") + " à " + date.toString("hh:mm");
}

} // namespace

TEST_F(OuvertureTableau, EntreeOuvreLaSyntheseOuLeTableauEtLaFermetureLeRend)
{
    struct Cas
    {
        bool synthese;
        QString nom;
        QString chemin;
    };
    for (const Cas& c : {Cas{true, "6A", CheminSynthese(1)}, Cas{false, "4A Allemand LV2", CheminKeller(2)}}) {
        SCOPED_TRACE(c.nom.toStdString());
        QListWidget* tableaux = c.synthese ? ChoisirSynthese(c.nom)->NomsTableaux
                                           : ChoisirTableauProfesseur(c.nom)->NomsTableaux;
        ASSERT_FALSE(SansBitsEcriture(c.chemin));
        QTest::keyClick(tableaux, Qt::Key_Return);
        ASSERT_TRUE(fmTableau);
        EXPECT_EQ(principale->FenetreFille("fmTableau"), fmTableau.data());
        EXPECT_EQ(TableauOuvert->NomTableau, c.nom);
        EXPECT_EQ(fmTableau->windowTitle(), TableauOuvert->GetLibelleTableau());
        EXPECT_FALSE(FenetresDossiersActives());
        EXPECT_TRUE(SansBitsEcriture(c.chemin));
        EXPECT_FALSE(fmTableau->anmPatienter->isVisible());
        // A grouping's table keeps its grouping and may be sorted by class.
        EXPECT_EQ(principale->Action("tbTriParClasse")->isEnabled(), !TableauSelectionne->SurClasse);
        if (!c.synthese) {
            EXPECT_EQ(TableauOuvert->GetIdRegroupement(), TableauSelectionne->RattachementId);
            EXPECT_EQ(TableauOuvert->GetIdClasse(), 0);
        }

        Fermer();
        EXPECT_FALSE(fmTableau);
        EXPECT_FALSE(SansBitsEcriture(c.chemin));
        EXPECT_TRUE(FenetresDossiersActives());
    }
}

TEST_F(OuvertureTableau, UneListeDevenueIllisibleNEmpechePasDeFermerLeTableau)
{
    QTest::keyClick(ChoisirSynthese("6A")->NomsTableaux, Qt::Key_Return);
    ASSERT_TRUE(fmTableau);
    // Another workstation damages the folder's list meanwhile: three tables
    // announced, none there.
    dossier.ecrire("demo/Synth/Doss1/table.tab", Octets().u16(3).u16(9).u16(2).zeros(8));
    Fermer();
    EXPECT_FALSE(fmTableau);
    EXPECT_FALSE(SansBitsEcriture(CheminSynthese(1)));
    EXPECT_TRUE(FenetresDossiersActives());
}

TEST_F(OuvertureTableau, UnDossierVerrouilleRefuseSesSynthesesAuxSeulsProfesseursSansLOption)
{
    dossier.ecrire("demo/Quarvelo.db4", Octets()
                                            .u16(2).u16(5).u16(0).zeros(8)
                                            .i32(1).texte("Conseils de classe", 25).texte("secret", 8)
                                            .i32(2).texte("Brevet", 25).texte("", 8));
    struct Cas
    {
        uint8_t niveau;
        bool option;
        bool ouvert;
    };
    for (const Cas c : {Cas{0, false, false}, Cas{0, true, true}, Cas{1, false, true}}) {
        SCOPED_TRACE(int(c.niveau) * 10 + c.option);
        Options.ProfConsulterSynthesesProtegees = c.option;
        messages->Vider();
        QListWidget* tableaux = ChoisirSynthese("6A", c.niveau)->NomsTableaux;
        ASSERT_TRUE(DossierVerrouille);
        // The refusal goes on to the folder-password dialog, closed here.
        QString demande;
        qvtest::PlusTard([&demande] {
            if (auto* dialogue = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                demande = dialogue->objectName();
                dialogue->reject();
            }
        });
        QTest::keyClick(tableaux, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(fmTableau != nullptr, c.ouvert);
        EXPECT_EQ(demande, c.ouvert ? QString() : QStringLiteral("fmMotDePasse"));
        const QString refus = QStringLiteral("Saisissez le mot de passe du dossier pour accéder aux tableaux (ou "
                                             "synthèses).");
        EXPECT_EQ(messages->Textes().contains(refus), !c.ouvert);
        EXPECT_EQ(SansBitsEcriture(CheminSynthese(1)), c.ouvert);
        if (fmTableau)
            Fermer();
        // The folder's password is never shown nor written anywhere.
        for (const QString& texte : messages->Textes())
            EXPECT_FALSE(texte.contains("secret"));
        EXPECT_FALSE(Journal().contains("secret"));
    }
}

TEST_F(OuvertureTableau, UnFichierAbsentEstSignaleAvecSonChemin)
{
    ASSERT_TRUE(QFile::remove(CheminSynthese(1)));
    QTest::keyClick(ChoisirSynthese("6A")->NomsTableaux, Qt::Key_Return);
    EXPECT_FALSE(fmTableau);
    ASSERT_EQ(messages->Textes().size(), 1);
    EXPECT_EQ(messages->Textes()[0],
              "Le fichier correspondant à ce tableau (" + CheminSynthese(1)
                  + ") est introuvable. Il a peut-être été effacé manuellement du disque. Vous pouvez le supprimer "
                    "en utilisant la commande Tableau/Supprimer (ou Synthèse/Supprimer).");
    EXPECT_TRUE(FenetresDossiersActives());
}

TEST_F(OuvertureTableau, UnTableauOccupeSeDebloqueSelonLeGenreLeNiveauEtLOption)
{
    const QString occupee = QStringLiteral("La synthèse est en cours d'utilisation sur un autre poste...Veuillez "
                                           "essayer de l'ouvrir ultérieurement");
    const QString patienter = QStringLiteral("Tableau déjà ouvert sur un autre poste... Veuillez patienter");
    struct Cas
    {
        bool synthese;
        uint8_t niveau;
        bool option;
        bool deblocage;
    };
    for (const Cas c : {Cas{true, 0, true, false}, Cas{true, 1, false, false}, Cas{true, 1, true, true},
                        Cas{true, 2, false, true}, Cas{false, 0, false, true}}) {
        SCOPED_TRACE(int(c.synthese) * 100 + int(c.niveau) * 10 + c.option);
        Options.PPOuvrirSynthesesOccupees = c.option;
        const QString chemin = c.synthese ? CheminSynthese(1) : CheminKeller(2);
        for (const bool ok : {false, true}) {
            ASSERT_TRUE(PoserMarqueUtilisation(chemin));
            QListWidget* tableaux = c.synthese ? ChoisirSynthese("6A", c.niveau)->NomsTableaux
                                               : ChoisirTableauProfesseur("4A Allemand LV2", c.niveau)->NomsTableaux;
            messages->Vider();
            messages->AjouterReponse(ReponseMessage::Ok);
            messages->AjouterReponse(ok ? ReponseMessage::Ok : ReponseMessage::Annuler);
            QTest::keyClick(tableaux, Qt::Key_Return);
            if (!c.deblocage) {
                EXPECT_EQ(messages->Textes(), QStringList{occupee});
                EXPECT_FALSE(fmTableau);
                break;
            }
            ASSERT_GE(messages->Textes().size(), 2) << messages->Textes().join('|').toStdString();
            EXPECT_EQ(messages->Textes()[0], patienter);
            EXPECT_TRUE(messages->Textes()[1].startsWith("Si vous ne travaillez pas en réseau"));
            EXPECT_EQ(fmTableau != nullptr, ok);
            // Cancelled, the table stays marked and the folder windows usable.
            EXPECT_TRUE(SansBitsEcriture(chemin));
            EXPECT_TRUE(ok || FenetresDossiersActives());
            if (fmTableau)
                Fermer();
        }
        OterMarqueUtilisation(chemin);
    }
}

// Two copies of one workstation on one data folder: the user is not on a
// network, so the unlocking offered for a mark would let both copies save
// over each other's work. A copy that holds the table open is told apart
// from a mark left behind, at every level and kind that may unlock.
TEST_F(OuvertureTableau, UnTableauOuvertDansUneAutreCopieNEstJamaisDebloque)
{
    Options.PPOuvrirSynthesesOccupees = true;
    struct Cas
    {
        bool synthese;
        uint8_t niveau;
        // Its mark cleared for a moment, as the other copy's save does.
        bool marque;
    };
    for (const Cas c : {Cas{true, 2, true}, Cas{false, 0, true}, Cas{true, 1, false}}) {
        SCOPED_TRACE(int(c.synthese) * 100 + int(c.niveau) * 10 + c.marque);
        const QString chemin = c.synthese ? CheminSynthese(1) : CheminKeller(2);
        const auto autre = OuvrirSurPosteB(chemin, c.marque);
        ASSERT_TRUE(autre->Ouverte());
        ASSERT_EQ(SansBitsEcriture(chemin), c.marque);
        const QByteArray avant = Contenu(chemin);
        QListWidget* tableaux = c.synthese ? ChoisirSynthese("6A", c.niveau)->NomsTableaux
                                           : ChoisirTableauProfesseur("4A Allemand LV2", c.niveau)->NomsTableaux;
        messages->Vider();
        messages->AjouterReponse(ReponseMessage::Ok);
        messages->AjouterReponse(ReponseMessage::Ok);
        QTest::keyClick(tableaux, Qt::Key_Return);
        EXPECT_EQ(messages->Textes(), QStringList{kOuvertAutreCopie});
        EXPECT_FALSE(fmTableau);
        EXPECT_EQ(SansBitsEcriture(chemin), c.marque);
        EXPECT_TRUE(FenetresDossiersActives());
        EXPECT_TRUE(VuTenuParUnAutreProcessus(chemin));
        EXPECT_EQ(Contenu(chemin), avant);
        // The answers an unlocking would have taken are left unused.
        messages->Vider();
        autre->Fermer();
        EXPECT_FALSE(SansBitsEcriture(chemin));
    }
}

// A copy that holds the table through a view that keeps its flock to
// itself, or one killed there, which cannot be told apart from here: the
// table is not unlocked, and the user is told which workstation holds it,
// its last sign of life, and when it is let go if that copy is gone.
TEST_F(OuvertureTableau, UnTableauTenuParUneVueDitSonPosteEtQuandIlEstLibere)
{
    const qvtest::VueFuse vue(CheminBase);
    if (!vue.Montee())
        GTEST_SKIP() << vue.Raison().toStdString();
    const QString chemin = CheminSynthese(1);
    const auto autre = OuvrirSurPosteB(vue.fichier("Synth/Doss1/Synth.1"));
    ASSERT_TRUE(SansBitsEcriture(chemin));
    // Its last refresh ten minutes ago, on the folder's clock.
    const qint64 rajeuni = (::time(nullptr) - 600) / 60 * 60;
    const struct timespec dates[2] = {{rajeuni, 0}, {rajeuni, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(CheminVerrouTableau(chemin)).constData(), dates, 0), 0);
    const QByteArray avant = Contenu(chemin);
    QListWidget* tableaux = ChoisirSynthese("6A", 2)->NomsTableaux;
    messages->Vider();
    messages->AjouterReponse(ReponseMessage::Ok);
    messages->AjouterReponse(ReponseMessage::Ok);
    QTest::keyClick(tableaux, Qt::Key_Return);
    EXPECT_EQ(messages->Textes(),
              QStringList{"Tableau déjà ouvert dans une autre copie de Quarvelo, sur le poste POSTE-B (dernier signe "
                          "de vie " + Moment(rajeuni) + ")... Veuillez patienter\nSi cette copie n'est plus ouverte, "
                          "le tableau sera libéré " + Moment(rajeuni + 3600) + "."});
    EXPECT_FALSE(fmTableau);
    EXPECT_TRUE(SansBitsEcriture(chemin));
    EXPECT_EQ(Contenu(chemin), avant);
    messages->Vider();
    autre->Fermer();
}

// A copy asleep past the hour with the table open: another copy took its
// lock for a leftover and opened the table. The table window's timer finds
// the lock gone and held by that copy, and says so once, naming the table.
TEST_F(OuvertureTableau, UnVerrouPrisPendantLaVeilleEstDitParLaFenetreDuTableau)
{
    const QString chemin = CheminSynthese(1);
    QTest::keyClick(ChoisirSynthese("6A")->NomsTableaux, Qt::Key_Return);
    ASSERT_TRUE(fmTableau);
    ASSERT_TRUE(QFile::remove(CheminVerrouTableau(chemin)));
    const auto autre = OuvrirSurPosteB(chemin, false);
    messages->Vider();
    DefinirRajeunissementVerrousTableaux(20);
    QElapsedTimer attente;
    attente.start();
    while (messages->Textes().isEmpty() && attente.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QTest::qWait(100);
    DefinirRajeunissementVerrousTableaux(0);
    EXPECT_EQ(messages->Textes(),
              QStringList{"Attention : le tableau 6A du dossier Conseils de classe a peut-être été ouvert dans une "
                          "autre copie de Quarvelo, sur le poste POSTE-B : ce poste ne l'a plus signalé ouvert "
                          "pendant plus d'une heure (une mise en veille, par exemple), et il n'est plus réservé à "
                          "cette fenêtre. Fermez-le dans l'une des deux copies : chacune enregistrerait par-dessus "
                          "le travail de l'autre."});
    autre->Fermer();
    Fermer();
}

// A copy killed with the table open leaves its mark and no live lock: the
// opening offers the unlocking as it always did, and the unlocked table
// is then this copy's, its lock held until the window closes.
TEST_F(OuvertureTableau, LaMarqueDUneCopieTueeSeDebloqueCommeAvant)
{
    const QString chemin = CheminSynthese(1);
    {
        qvtest::AutreCopieTableau autre(chemin);
        ASSERT_TRUE(autre.Ouverte());
        autre.Tuer();
    }
    ASSERT_TRUE(SansBitsEcriture(chemin));
    EXPECT_FALSE(VuTenuParUnAutreProcessus(chemin));
    QListWidget* tableaux = ChoisirSynthese("6A", 2)->NomsTableaux;
    messages->Vider();
    messages->AjouterReponse(ReponseMessage::Ok);
    messages->AjouterReponse(ReponseMessage::Ok);
    QTest::keyClick(tableaux, Qt::Key_Return);
    ASSERT_EQ(messages->Textes().size(), 2) << messages->Textes().join('|').toStdString();
    EXPECT_EQ(messages->Textes()[0], "Tableau déjà ouvert sur un autre poste... Veuillez patienter");
    EXPECT_TRUE(messages->Textes()[1].startsWith("Si vous ne travaillez pas en réseau"));
    ASSERT_TRUE(fmTableau);
    EXPECT_TRUE(SansBitsEcriture(chemin));
    EXPECT_TRUE(VuTenuParUnAutreProcessus(chemin));
    Fermer();
    EXPECT_FALSE(SansBitsEcriture(chemin));
    EXPECT_FALSE(VuTenuParUnAutreProcessus(chemin));
    EXPECT_FALSE(QFileInfo::exists(CheminVerrouTableau(chemin)));
}

// A table opened by the user's road keeps its lock young from then on: the
// program's timer is armed, every ten minutes, as the table opens.
TEST_F(OuvertureTableau, OuvrirUnTableauArmeLeRajeunissementDeSonVerrou)
{
    const auto minuterie = [] {
        return QCoreApplication::instance()->findChild<QTimer*>(QString::fromLatin1(kNomMinuterieRajeunissement));
    };
    if (QTimer* avant = minuterie())
        avant->stop();
    QTest::keyClick(ChoisirSynthese("6A")->NomsTableaux, Qt::Key_Return);
    ASSERT_TRUE(fmTableau);
    QTimer* arme = minuterie();
    ASSERT_NE(arme, nullptr);
    EXPECT_TRUE(arme->isActive());
    EXPECT_EQ(arme->interval(), 10 * 60 * 1000);
    Fermer();
}

// The saves replace the table's file, never the lock beside it: the table
// stays known open to the other copies until its window closes.
TEST_F(OuvertureTableau, LesEnregistrementsDuPorteurGardentSonVerrou)
{
    const QString chemin = CheminSynthese(1);
    QTest::keyClick(ChoisirSynthese("6A")->NomsTableaux, Qt::Key_Return);
    ASSERT_TRUE(fmTableau);
    EXPECT_TRUE(VuTenuParUnAutreProcessus(chemin));
    for (int i = 0; i < 2; ++i) {
        struct stat ancien {};
        ASSERT_EQ(::stat(QFile::encodeName(chemin).constData(), &ancien), 0);
        TableauModifie = true;
        principale->Action("mnEnregistrerTabSynth")->trigger();
        EXPECT_FALSE(TableauModifie);
        struct stat nouveau {};
        ASSERT_EQ(::stat(QFile::encodeName(chemin).constData(), &nouveau), 0);
        EXPECT_NE(ancien.st_ino, nouveau.st_ino);
        EXPECT_TRUE(SansBitsEcriture(chemin));
        EXPECT_TRUE(VuTenuParUnAutreProcessus(chemin));
    }
    Fermer();
    EXPECT_FALSE(VuTenuParUnAutreProcessus(chemin));
    EXPECT_FALSE(QFileInfo::exists(CheminVerrouTableau(chemin)));
}

// The table this copy has open is its own, not one open in another copy:
// what a deletion, a restore or an installation asks of the set names it
// nowhere, while another process of the workstation sees it held.
TEST_F(OuvertureTableau, LeTableauOuvertIciNEstPasDitOuvertDansUneAutreCopie)
{
    const QString chemin = CheminSynthese(1);
    QTest::keyClick(ChoisirSynthese("6A")->NomsTableaux, Qt::Key_Return);
    ASSERT_TRUE(fmTableau);
    ASSERT_TRUE(VuTenuParUnAutreProcessus(chemin));
    messages->Vider();
    EXPECT_FALSE(VerrouTableauTenuAilleurs(chemin));
    EXPECT_FALSE(RefuserSiTableauxOuvertsAilleurs({CheminBase}, kRestaurationRefusee));
    EXPECT_TRUE(messages->Textes().isEmpty()) << messages->Textes().join(QLatin1Char('\n')).toStdString();
    Fermer();
}

TEST_F(OuvertureTableau, ApresLeDeblocageUnFichierAbimeNEstNiMontreNiEnregistre)
{
    struct Cas
    {
        const char* nom;
        QByteArray contenu;
    };
    for (const Cas& c : {Cas{"vide", QByteArray()}, Cas{"en-tête", QByteArrayLiteral("abc\r\n26\r\n2\r\n")},
                         Cas{"tronqué", QByteArrayLiteral("61\r\n26\r\n2\r\n121109\r\n")}}) {
        SCOPED_TRACE(c.nom);
        {
            QFile f(CheminSynthese(1));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.contenu);
        }
        ASSERT_TRUE(PoserMarqueUtilisation(CheminSynthese(1)));
        QListWidget* tableaux = ChoisirSynthese("6A", 2)->NomsTableaux;
        messages->Vider();
        messages->AjouterReponse(ReponseMessage::Ok);
        messages->AjouterReponse(ReponseMessage::Ok);
        QTest::keyClick(tableaux, Qt::Key_Return);
        EXPECT_FALSE(fmTableau);
        EXPECT_TRUE(FenetresDossiersActives());
        EXPECT_FALSE(SansBitsEcriture(CheminSynthese(1)));
        EXPECT_EQ(dossier.lire("demo/Synth/Doss1/Synth.1"), c.contenu);
    }
}

TEST_F(OuvertureTableau, LeTriEnregistreEstCocheEtUnTriEnAttenteEstFaitPuisEnregistre)
{
    const int m = Options.NombreMaxColonnes;
    for (const int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        LignesTableau fichier(CheminSynthese(1));
        // Cell (M+5, 7) holds the stored order, (M+6, 1) the pending re-sort.
        fichier.lignes[fichier.LigneRangee(7) + 2 + fichier.b + 2] = QByteArray::number(mode);
        fichier.lignes[fichier.LigneResultat(1, 6)] = mode == 0 ? "1" : "0";
        fichier.Ecrire();
        const QByteArray avant = dossier.lire("demo/Synth/Doss1/Synth.1");

        QTest::keyClick(ChoisirSynthese("6A")->NomsTableaux, Qt::Key_Return);
        ASSERT_TRUE(fmTableau);
        const char* const tris[] = {"mnTriAlphaGnral", "mnTriParClasse", "mnTriMoy"};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(principale->Action(tris[i])->isChecked(), i == mode) << tris[i];
        if (mode == 0) {
            // Sorted, saved with the marker back to "0", still marked in use.
            EXPECT_EQ(TableauOuvert->GetCellule(m + 6, 1), "0");
            EXPECT_EQ(LignesTableau(CheminSynthese(1)).lignes[fichier.LigneResultat(1, 6)], "0");
            EXPECT_TRUE(SansBitsEcriture(CheminSynthese(1)));
            EXPECT_FALSE(TableauModifie);
            for (int r = 1; r < TableauOuvert->GetNombreLignesEleves(); ++r)
                EXPECT_LE(SupprimerAccents(fmTableau->grNoms->Cells(0, r - 1)) + " "
                              + SupprimerAccents(fmTableau->grNoms->Cells(1, r - 1)),
                          SupprimerAccents(fmTableau->grNoms->Cells(0, r)) + " "
                              + SupprimerAccents(fmTableau->grNoms->Cells(1, r)));
        } else {
            Fermer();
            EXPECT_EQ(dossier.lire("demo/Synth/Doss1/Synth.1"), avant);
        }
        if (fmTableau)
            Fermer();
    }
}

TEST_F(OuvertureTableau, UnEnregistrementManqueALOuvertureLaisseLeFichierIntactEtMarque)
{
    LignesTableau fichier(CheminSynthese(1));
    fichier.lignes[fichier.LigneResultat(1, 6)] = "1";
    fichier.Ecrire();
    const QByteArray avant = dossier.lire("demo/Synth/Doss1/Synth.1");
    QListWidget* tableaux = ChoisirSynthese("6A")->NomsTableaux;
    {
        qvtest::EcritureDefaillante disque(0, ENOSPC);
        QTest::keyClick(tableaux, Qt::Key_Return);
    }
    ASSERT_TRUE(fmTableau);
    EXPECT_TRUE(TableauModifie);
    EXPECT_TRUE(SansBitsEcriture(CheminSynthese(1)));
    EXPECT_EQ(dossier.lire("demo/Synth/Doss1/Synth.1"), avant);
    TableauModifie = false;
}

TEST_F(OuvertureTableau, LesElevesSupprimesPartentDansUnDossierOuvertEtRestentDansUnDossierVerrouille)
{
    LignesTableau fichier(CheminSynthese(1));
    const int lignes = fichier.a;
    fichier.lignes[fichier.LigneRangee(22 + 2)] = "-1";
    fichier.lignes[fichier.LigneRangee(22 + 5)] = "-1";
    fichier.Ecrire();
    const QByteArray avant = dossier.lire("demo/Synth/Doss1/Synth.1");

    // Locked (a main teacher in a folder with a password): the rows stay.
    dossier.ecrire("demo/Quarvelo.db4", Octets()
                                            .u16(2).u16(5).u16(0).zeros(8)
                                            .i32(1).texte("Conseils de classe", 25).texte("secret", 8)
                                            .i32(2).texte("Brevet", 25).texte("", 8));
    QTest::keyClick(ChoisirSynthese("6A")->NomsTableaux, Qt::Key_Return);
    ASSERT_TRUE(fmTableau);
    ASSERT_TRUE(DossierVerrouille);
    EXPECT_EQ(TableauOuvert->GetNombreLignesEleves(), lignes);
    EXPECT_EQ(fmTableau->grNoms->Cells(0, 2), "+++++");
    Fermer();
    EXPECT_EQ(dossier.lire("demo/Synth/Doss1/Synth.1"), avant);

    // Unlocked: both go, the table is recomputed and saved before it shows.
    dossier.ecrire("demo/Quarvelo.db4", Octets()
                                            .u16(2).u16(5).u16(0).zeros(8)
                                            .i32(1).texte("Conseils de classe", 25).texte("", 8)
                                            .i32(2).texte("Brevet", 25).texte("", 8));
    QTest::keyClick(ChoisirSynthese("6A")->NomsTableaux, Qt::Key_Return);
    ASSERT_TRUE(fmTableau);
    EXPECT_FALSE(TableauOuvert->ContientElevesSupprimes());
    EXPECT_EQ(TableauOuvert->GetNombreLignesEleves(), lignes - 2);
    EXPECT_EQ(fmTableau->grNoms->RowCount(), lignes - 2);
    for (int r = 0; r < lignes - 2; ++r)
        EXPECT_NE(fmTableau->grNoms->Cells(0, r), "+++++") << r;
    EXPECT_EQ(fmTableau->LabelNbEleves->text(), QString::number(TableauOuvert->GetNombreEleves()) + " élèves");
    const LignesTableau enregistre(CheminSynthese(1));
    EXPECT_EQ(enregistre.a, lignes - 2);
    EXPECT_TRUE(SansBitsEcriture(CheminSynthese(1)));
    EXPECT_FALSE(TableauModifie);
}

TEST_F(OuvertureTableau, LaPurgeSArreteQuandAucuneLigneNeMontreLaMarque)
{
    LignesTableau fichier(CheminSynthese(1));
    fichier.lignes[fichier.LigneRangee(22 + 3)] = "-1";
    fichier.Ecrire();
    // The window is made to show no deleted row while the document keeps
    // one: the opening must still end.
    auto boites = std::make_unique<BoitesAvecAction>();
    BoitesAvecAction* b = boites.get();
    b->declencheur = QStringLiteral("Un ou plusieurs élèves ont été supprimés");
    b->action = [] {
        if (fmTableau)
            for (int r = 0; r < fmTableau->grNoms->RowCount(); ++r)
                if (fmTableau->grNoms->Cells(0, r) == "+++++")
                    fmTableau->grNoms->SetCells(0, r, QString());
    };
    auto precedente = InstallerBoiteMessage(std::move(boites));
    QTest::keyClick(ChoisirSynthese("6A")->NomsTableaux, Qt::Key_Return);
    InstallerBoiteMessage(std::move(precedente));
    ASSERT_TRUE(fmTableau);
    EXPECT_TRUE(TableauOuvert->ContientElevesSupprimes());
    EXPECT_EQ(TableauOuvert->GetNombreLignesEleves(), fichier.a);
}

// The removed students' message of an opening comes while the synthesis
// update's wait window, which stays on top, is still up: the window steps
// aside for it, and is gone once the table shows.
TEST_F(OuvertureTableau, LeMessageDesElevesSupprimesNEstPasCacheParLaFenetreDAttente)
{
    LignesTableau fichier(CheminSynthese(1));
    fichier.lignes[fichier.LigneRangee(22 + 3)] = "-1";
    fichier.Ecrire();
    ASSERT_TRUE(fmPatientez);
    EXPECT_TRUE(fmPatientez->windowFlags() & Qt::WindowStaysOnTopHint);
    struct CompteAffichages : QObject
    {
        bool eventFilter(QObject*, QEvent* Evenement) override
        {
            if (Evenement->type() == QEvent::Show && !Evenement->spontaneous())
                ++nombre;
            return false;
        }
        int nombre = 0;
    } affichages;
    fmPatientez->installEventFilter(&affichages);
    auto boites = std::make_unique<BoitesAvecAction>();
    BoitesAvecAction* b = boites.get();
    b->declencheur = QStringLiteral("Un ou plusieurs élèves ont été supprimés dans les listes d'élèves. Les lignes");
    int montreeAvant = -1;
    bool visible = true;
    b->action = [&] {
        montreeAvant = affichages.nombre;
        visible = fmPatientez->isVisible();
    };
    auto precedente = InstallerBoiteMessage(std::move(boites));
    QTest::keyClick(ChoisirSynthese("6A")->NomsTableaux, Qt::Key_Return);
    InstallerBoiteMessage(std::move(precedente));
    fmPatientez->removeEventFilter(&affichages);
    ASSERT_TRUE(fmTableau);
    EXPECT_GT(montreeAvant, 0);
    EXPECT_FALSE(visible);
    EXPECT_FALSE(fmPatientez->isVisible());
}

TEST_F(OuvertureTableau, LaSuppressionEcritSaLigneDeJournalEtRechargeLeDossier)
{
    struct Cas
    {
        bool synthese;
        QString nom;
        const char* ligne;
    };
    for (const Cas& c : {Cas{true, "4A", "Suppression d'une synthèse\tRéussie\tDossier Conseils de classe : 4A"},
                         Cas{false, "3A Allemand LV2",
                             "Suppression d'un tableau\tRéussie\tDossier KELLER   Anja : 3A Allemand LV2"}}) {
        SCOPED_TRACE(c.nom.toStdString());
        for (const bool oui : {false, true}) {
            QListWidget* tableaux = c.synthese ? ChoisirSynthese(c.nom, 2)->NomsTableaux
                                               : ChoisirTableauProfesseur(c.nom, 2)->NomsTableaux;
            ASSERT_EQ(TableauSelectionne->Nom, c.nom);
            const QString chemin = c.synthese ? CheminSynthese(TableauSelectionne->Id) : CheminKeller(TableauSelectionne->Id);
            ASSERT_TRUE(QFile::exists(chemin));
            messages->Vider();
            messages->AjouterReponse(oui ? ReponseMessage::Oui : ReponseMessage::Non);
            principale->mnSupprimerTabClick();
            ASSERT_FALSE(messages->Textes().isEmpty());
            EXPECT_EQ(messages->Textes()[0], "ATTENTION ! Vous allez supprimer le tableau  " + c.nom
                                                 + " et tout ce qu'il contient. Etes-vous sûr de vouloir continuer ?");
            EXPECT_EQ(QFile::exists(chemin), !oui);
            EXPECT_EQ(Textes(tableaux).contains(c.nom), !oui);
            EXPECT_EQ(Journal().contains(Cp(c.ligne)), oui);
        }
    }
}

// After the user's yes, a table whose file will not go is said, with why;
// the journal takes the failure and no success, and the table stays in its
// folder.
TEST_F(OuvertureTableau, UneSuppressionImpossibleLeDitEtNEcritPasReussie)
{
    struct Cas
    {
        bool synthese;
        QString nom;
        QString dossier;
        const char* reussie;
    };
    for (const Cas& c : {Cas{true, "4A", "Conseils de classe", "Suppression d'une synthèse\tRéussie"},
                         Cas{false, "3A Allemand LV2", "KELLER   Anja", "Suppression d'un tableau\tRéussie"}}) {
        SCOPED_TRACE(c.nom.toStdString());
        QListWidget* tableaux = c.synthese ? ChoisirSynthese(c.nom, 2)->NomsTableaux
                                           : ChoisirTableauProfesseur(c.nom, 2)->NomsTableaux;
        const QString chemin = c.synthese ? CheminSynthese(TableauSelectionne->Id) : CheminKeller(TableauSelectionne->Id);
        const qvtest::FichierIndelebile indelebile(chemin);
        EXIGER_INDELEBILE(indelebile);
        messages->Vider();
        messages->AjouterReponse(ReponseMessage::Oui);
        QAction* supprimer = principale->Action("mnSupprimerTab");
        ASSERT_TRUE(supprimer && supprimer->isEnabled());
        supprimer->trigger();
        EXPECT_EQ(messages->Textes(),
                  QStringList({"ATTENTION ! Vous allez supprimer le tableau  " + c.nom
                                   + " et tout ce qu'il contient. Etes-vous sûr de vouloir continuer ?",
                               "Le tableau " + c.nom + " du dossier " + c.dossier
                                   + " n'a pas pu être supprimé : " + kAccesRefuse}));
        EXPECT_TRUE(QFile::exists(chemin));
        EXPECT_TRUE(Textes(tableaux).contains(c.nom));
        EXPECT_FALSE(Journal().contains(Cp(c.reussie)));
        EXPECT_TRUE(Journal().contains(Cp("\tEchec\tAccès refusé.\t")));
    }
}

// A table another copy of this workstation has open is not deleted, even
// on the user's yes: that copy's next save would bring it back, and no
// network stands between them. The refusal says why.
TEST_F(OuvertureTableau, UnTableauOuvertDansUneAutreCopieNEstPasSupprime)
{
    QListWidget* tableaux = ChoisirSynthese("4A", 2)->NomsTableaux;
    const QString chemin = CheminSynthese(TableauSelectionne->Id);
    const auto autre = OuvrirSurPosteB(chemin);
    messages->Vider();
    messages->AjouterReponse(ReponseMessage::Oui);
    messages->AjouterReponse(ReponseMessage::Oui);
    principale->mnSupprimerTabClick();
    EXPECT_EQ(messages->Textes(),
              QStringList({"ATTENTION ! Vous allez supprimer le tableau  4A et tout ce qu'il contient. Etes-vous "
                           "sûr de vouloir continuer ?",
                           "Le tableau 4A du dossier Conseils de classe n'a pas pu être supprimé : il est ouvert "
                           "dans une autre copie de Quarvelo, sur le poste POSTE-B."}));
    EXPECT_TRUE(QFile::exists(chemin));
    EXPECT_TRUE(SansBitsEcriture(chemin));
    EXPECT_TRUE(Textes(tableaux).contains("4A"));
    EXPECT_FALSE(Journal().contains(Cp("Suppression d'une synthèse\tRéussie")));

    // Once that copy has closed it, the deletion goes as before.
    autre->Fermer();
    tableaux = ChoisirSynthese("4A", 2)->NomsTableaux;
    messages->Vider();
    messages->AjouterReponse(ReponseMessage::Oui);
    principale->mnSupprimerTabClick();
    EXPECT_FALSE(QFile::exists(chemin));
    EXPECT_FALSE(Textes(tableaux).contains("4A"));
}

TEST_F(OuvertureTableau, LesLibellesDEditionNommentLaSelection)
{
    TSelectionEdition s;
    s.FenetreTableau = true;
    s.Colonne = 3;
    s.Debut = 3;
    s.Fin = 3;
    s.Nom = "DURAND";
    s.Prenom = "Léa";
    s.Periode = "Trimestre 1";
    s.Genre = kGenreSynthese;
    const auto libelles = [](const ChangementsMenus& Changements) {
        QMap<QString, QString> textes;
        for (const TChangementMenu& c : Changements)
            if (c.Texte)
                textes[c.Nom] = *c.Texte;
        return textes;
    };
    auto t = libelles(EtatMenuEdition(s));
    EXPECT_EQ(t["mnunecolonneavantlacolonnen1"], "une colonne avant la colonne n° 3");
    EXPECT_EQ(t["mnLesnotesdellve1"], "les notes de l'élève Léa DURAND");
    EXPECT_EQ(t["mnlesnotesdelacolonnen1"], "les notes de la colonne n° 3");
    EXPECT_EQ(t["mntouteslesnotes1"], "toutes les notes de la période Trimestre 1");
    EXPECT_EQ(t["mnlacolonnen1"], "la colonne n° 3");
    EXPECT_EQ(t["mnllve1"], "l'élève Léa DURAND");
    EXPECT_EQ(t["mnAppreciation"], "Saisir une appréciation ...");
    s.Debut = 2;
    s.Fin = 5;
    s.Nom.clear();
    s.Prenom.clear();
    s.Genre = kGenreSyntheseExamen;
    t = libelles(EtatMenuEdition(s));
    EXPECT_EQ(t["mnlesnotesdelacolonnen1"], "les notes des colonnes n° 2 à 5");
    EXPECT_EQ(t["mnlacolonnen2"], "les colonnes n° 2 à 5");
    EXPECT_EQ(t["mnunecolonneavantlacolonnen1"], "une colonne avant la colonne n° 3");
    EXPECT_EQ(t["mnllve1"], "une ligne de séparation");
    EXPECT_EQ(t["mnAppreciation"], "Fiche Scolaire du Brevet...");

    // In the window: the headers' selection becomes the column range, the
    // column and row commands stay off, the comment item follows the kind.
    QTest::keyClick(ChoisirSynthese("6A")->NomsTableaux, Qt::Key_Return);
    ASSERT_TRUE(fmTableau);
    fmTableau->grtitres->SetSelection(RectGrille{1, 0, 3, 0});
    emit principale->findChild<QMenu*>(QStringLiteral("mnEdition"))->aboutToShow();
    EXPECT_EQ(fmTableau->ColonneDebutSelection, 2);
    EXPECT_EQ(fmTableau->ColonneFinSelection, 4);
    EXPECT_EQ(principale->Action("mnlacolonnen1")->text(), "les colonnes n° 2 à 4");
    const int r = fmTableau->grNoms->Row();
    EXPECT_EQ(principale->Action("mnLesnotesdellve1")->text(),
              "les notes de l'élève " + fmTableau->grNoms->Cells(1, r) + " " + fmTableau->grNoms->Cells(0, r));
    EXPECT_EQ(principale->Action("mntouteslesnotes1")->text(),
              "toutes les notes de la période " + fmTableau->TabSet1->tabText(fmTableau->TabSet1->currentIndex()));
    for (const char* nom : {"mnInsrer1", "mnEffacer1", "mnSupprimer4", "mnRecopierunecolonne1"})
        EXPECT_FALSE(principale->Action(nom)->isEnabled()) << nom;
    EXPECT_TRUE(principale->Action("mnAppreciation")->isEnabled());
}

TEST_F(OuvertureTableau, UneLigneDeSeparationBloqueLesTrisMaisLeTableauCompteCommeModifie)
{
    QTest::keyClick(ChoisirSynthese("6A")->NomsTableaux, Qt::Key_Return);
    ASSERT_TRUE(fmTableau);
    TGrilleString* noms = fmTableau->grNoms;
    noms->SetCells(0, 4, QString());
    noms->SetCells(1, 4, QString());
    QStringList avant;
    for (int r = 0; r < noms->RowCount(); ++r)
        avant << noms->Cells(0, r);
    // The sort by class is off for a class's synthesis: its command is run
    // directly.
    using Tri = void (TfmPrincipale::*)();
    for (const Tri tri : {&TfmPrincipale::mnTriMoyClick, &TfmPrincipale::mnTriParClasseClick,
                          &TfmPrincipale::mnTriAlphaGnralClick}) {
        messages->Vider();
        TableauModifie = false;
        (principale.get()->*tri)();
        EXPECT_EQ(messages->Textes(), QStringList{"Action impossible : Vous devez supprimer la ou les lignes de "
                                                  "séparation pour effectuer ce tri. "});
        EXPECT_TRUE(TableauModifie);
        QStringList apres;
        for (int r = 0; r < noms->RowCount(); ++r)
            apres << noms->Cells(0, r);
        EXPECT_EQ(apres, avant);
    }
    TableauModifie = false;
}

TEST_F(OuvertureTableau, LeConseilDeClasseOuvreDAbordLaSynthese)
{
    ChoisirSynthese("5A");
    // Closed as soon as it shows (the opening may turn the event loop first).
    bool conseil = false;
    QTimer attente;
    QObject::connect(&attente, &QTimer::timeout, [&] {
        if (auto* f = qobject_cast<TDlgVurorer*>(QApplication::activeModalWidget())) {
            conseil = true;
            attente.stop();
            f->close();
        }
    });
    attente.start(10);
    principale->mnVurorerdeclasseClick();
    EXPECT_TRUE(conseil);
    ASSERT_TRUE(fmTableau);
    EXPECT_EQ(TableauOuvert->NomTableau, "5A");
    EXPECT_TRUE(SansBitsEcriture(TableauOuvert->Chemin));
}

TEST_F(OuvertureTableau, EnregistrerSurUnDisquePleinGardeLaMarqueEtLeDit)
{
    const QString echec = QStringLiteral("Le tableau n'a pas été enregistré : les modifications sont conservées.");
    for (const char* commande : {"mnEnregistrerTabSynth", "tbEnregistrer"}) {
        SCOPED_TRACE(commande);
        QTest::keyClick(ChoisirSynthese("6A")->NomsTableaux, Qt::Key_Return);
        ASSERT_TRUE(fmTableau);
        ASSERT_TRUE(SansBitsEcriture(CheminSynthese(1)));
        const QByteArray avant = dossier.lire("demo/Synth/Doss1/Synth.1");
        TableauModifie = true;
        messages->Vider();
        {
            // The teaching team goes through; the table itself meets the
            // full disk.
            qvtest::EcritureDefaillante disque(4096, ENOSPC);
            principale->Action(commande)->trigger();
        }
        // The window still holds the changes, the file is whole and still
        // reads as in use for the other workstations.
        EXPECT_TRUE(fmTableau);
        EXPECT_TRUE(TableauModifie);
        EXPECT_TRUE(SansBitsEcriture(CheminSynthese(1)));
        EXPECT_EQ(dossier.lire("demo/Synth/Doss1/Synth.1"), avant);
        ASSERT_EQ(messages->Textes().size(), 2) << messages->Textes().join('|').toStdString();
        EXPECT_TRUE(messages->Textes()[0].startsWith("Erreur pendant l'enregistrement du tableau 6A"));
        EXPECT_EQ(messages->Textes()[1], echec);

        // Once the disk is back the same command saves and keeps the mark.
        messages->Vider();
        principale->Action(commande)->trigger();
        EXPECT_TRUE(messages->Textes().isEmpty()) << messages->Textes().join('|').toStdString();
        EXPECT_FALSE(TableauModifie);
        EXPECT_TRUE(SansBitsEcriture(CheminSynthese(1)));
        Fermer();
    }
}

TEST_F(OuvertureTableau, EnregistrerRelitLaListeDuDossierEtNeChangeQueSonEntree)
{
    QTest::keyClick(ChoisirSynthese("6A")->NomsTableaux, Qt::Key_Return);
    ASSERT_TRUE(fmTableau);
    ListeBase<TListTableaux> lue;
    ASSERT_TRUE(LireFichierListeTableaux(lue, true, 1));
    const int id6A = TableauSelectionne->Id;

    // Meanwhile another workstation adds a synthesis to the folder.
    const double ancienne = 1000.5;
    Octets octets;
    octets.u16(static_cast<uint16_t>(lue.size() + 1)).u16(99).u16(2).zeros(8);
    for (const auto& e : lue)
        octets.i32(e->Id).texte(Cp(e->Nom.toUtf8().constData()), 25).u8(static_cast<uint8_t>(NumeroTypeTableau(e->Genre))).i32(e->RattachementId)
            .booleen(e->SurClasse).f64(ancienne);
    octets.i32(99).texte("3Z", 25).u8(1).i32(42).booleen(true).f64(ancienne);
    dossier.ecrire("demo/Synth/Doss1/table.tab", octets);

    TableauModifie = true;
    principale->Action("mnEnregistrerTabSynth")->trigger();
    EXPECT_FALSE(TableauModifie);
    ListeBase<TListTableaux> relue;
    ASSERT_TRUE(LireFichierListeTableaux(relue, true, 1));
    ASSERT_EQ(relue.size(), lue.size() + 1);
    EXPECT_EQ(ProchainIdListeTableaux, 99);
    for (const auto& e : relue) {
        SCOPED_TRACE(e->Nom.toStdString());
        if (e->Id == id6A)
            EXPECT_GT(e->DateModif, ancienne);
        else
            EXPECT_DOUBLE_EQ(e->DateModif, ancienne);
    }
    const auto ajoutee = ChercherTableauParId(relue, 99);
    ASSERT_TRUE(ajoutee);
    EXPECT_EQ(ajoutee->Nom, "3Z");
    EXPECT_EQ(ajoutee->RattachementId, 42);
}

TEST_F(OuvertureTableau, UnStatutDElevePasNumeriqueFermeLaFenetreSansRienEnregistrer)
{
    LignesTableau fichier(CheminSynthese(1));
    fichier.lignes[fichier.LigneRangee(22 + 3)] = "x7";
    fichier.Ecrire();
    const QByteArray avant = dossier.lire("demo/Synth/Doss1/Synth.1");
    QTest::keyClick(ChoisirSynthese("6A")->NomsTableaux, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(fmTableau);
    EXPECT_TRUE(messages->Textes().contains(
        "Impossible d'ouvrir le tableau : celui-ci est probablement endommagé... (une cellule qui devrait être "
        "numérique ne contient pas de nombre)"))
        << messages->Textes().join('|').toStdString();
    EXPECT_FALSE(SansBitsEcriture(CheminSynthese(1)));
    EXPECT_EQ(dossier.lire("demo/Synth/Doss1/Synth.1"), avant);
    EXPECT_TRUE(FenetresDossiersActives());
}

TEST(ReglesOuverture, RefusEtDeblocageSelonLeGenreEtLeNiveau)
{
    EXPECT_TRUE(RefuserDossierVerrouille(true, true, true, TypeTableau::SyntheseExamen, 0, false));
    EXPECT_FALSE(RefuserDossierVerrouille(true, false, true, TypeTableau::Professeur, 0, false));
    EXPECT_FALSE(RefuserDossierVerrouille(true, true, false, TypeTableau::SyntheseClasse, 0, false));
    EXPECT_FALSE(RefuserDossierVerrouille(false, true, true, TypeTableau::SyntheseClasse, 0, false));
    EXPECT_TRUE(DeblocageAutorise(TypeTableau::Recapitulatif, 0, false));
    EXPECT_FALSE(DeblocageAutorise(TypeTableau::SyntheseExamen, 0, true));
    const auto ligne = DecrireSuppression(TypeTableau::Recapitulatif, "KELLER", "Anja", "Bilan");
    EXPECT_EQ(ligne.Description, "Suppression d'un tableau récapitulatif");
    EXPECT_EQ(ligne.Detail, "Dossier KELLER   Anja : Bilan");
    EXPECT_EQ(DecrireSuppression(TypeTableau::SyntheseExamen, "Brevet", "", "3A").Description,
              "Suppression d'une synthèse de brevet");
}

namespace {

// The photo command on an open synthesis: the window shows the current
// student's photo, follows the row, and the command closes it again.
TEST_F(OuvertureTableau, LaPhotoDeLElevePasseDeLigneEnLigne)
{
    Garder<bool> afficher(AfficherPhoto);
    QTest::keyClick(ChoisirSynthese("6A")->NomsTableaux, Qt::Key_Return);
    ASSERT_TRUE(fmTableau);
    TGrilleString* noms = fmTableau->grNoms;
    const int ligne = noms->Row();
    const auto eleve = ChercherEleveParId(
        ListeEleves, GetIdEleveParIdentite(noms->Cells(0, ligne), noms->Cells(1, ligne), noms->Cells(2, ligne)));
    ASSERT_TRUE(eleve);
    QDir().mkpath(dossier.fichier(QStringLiteral("photos")));
    Options.DossierPhotos = CheminVersWindows(dossier.fichier(QStringLiteral("photos\\")));
    QImage photo(30, 40, QImage::Format_RGB32);
    photo.fill(Qt::darkBlue);
    ASSERT_TRUE(photo.save(dossier.fichier(QStringLiteral("photos/") + eleve->CodeGep.Texte() + ".jpg"), "JPG"));

    principale->Action("mnphotoELeve")->trigger();
    ASSERT_TRUE(DlgPhoto);
    EXPECT_TRUE(AfficherPhoto);
    EXPECT_TRUE(DlgPhoto->isVisible());
    EXPECT_TRUE(DlgPhoto->imgPhoto->isVisible());
    EXPECT_EQ(DlgPhoto->imgPhoto->toolTip(), noms->Cells(0, ligne) + QStringLiteral("   ") + noms->Cells(1, ligne));

    noms->SetRow(ligne + 1);
    fmTableau->grNomsClick();
    EXPECT_TRUE(DlgPhoto->pnPhoto->isVisible());

    principale->Action("mnphotoELeve")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(DlgPhoto);
    EXPECT_FALSE(AfficherPhoto);
    Fermer();
}

// Two students only an accent tells apart, on the same synthesis: the photo
// command and the table's row changes show each one's own photo.
TEST_F(OuvertureTableau, LaPhotoEstCelleDeLEleveDeLaLigneMemeSiSeulUnAccentLeDistingue)
{
    Garder<bool> afficher(AfficherPhoto);
    const auto [premiere, seconde] = qvtest::PreparerSosiesPhoto(dossier, QStringLiteral("6A"));
    QTest::keyClick(ChoisirSynthese("6A")->NomsTableaux, Qt::Key_Return);
    ASSERT_TRUE(fmTableau);
    TGrilleString* noms = fmTableau->grNoms;
    const auto ligne = [noms](int32_t Id) {
        for (int r = 0; r < noms->RowCount(); ++r)
            if (noms->Cells(3, r) == QString::number(Id))
                return r;
        return -1;
    };
    ASSERT_GE(ligne(premiere), 0);
    ASSERT_GE(ligne(seconde), 0);

    // The command on the second one's row: she has no photo.
    noms->SetRow(ligne(seconde));
    fmTableau->grNomsClick();
    principale->Action("mnphotoELeve")->trigger();
    ASSERT_TRUE(DlgPhoto);
    EXPECT_TRUE(DlgPhoto->pnPhoto->isVisible());
    EXPECT_FALSE(DlgPhoto->imgPhoto->isVisible());
    // The window follows the row to the first one's, and back.
    noms->SetRow(ligne(premiere));
    fmTableau->grNomsClick();
    EXPECT_TRUE(DlgPhoto->imgPhoto->isVisible());
    EXPECT_EQ(DlgPhoto->imgPhoto->toolTip(), QStringLiteral("MARTIN   Élodie"));
    noms->SetRow(ligne(seconde));
    fmTableau->grNomsClick();
    EXPECT_TRUE(DlgPhoto->pnPhoto->isVisible());
    principale->Action("mnphotoELeve")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The command on the first one's row.
    noms->SetRow(ligne(premiere));
    fmTableau->grNomsClick();
    principale->Action("mnphotoELeve")->trigger();
    ASSERT_TRUE(DlgPhoto);
    EXPECT_TRUE(DlgPhoto->imgPhoto->isVisible());
    // A row the table shows as no one's (a student kept apart, whose code is
    // in the id's column) names no student: her photo does not show there.
    noms->SetCells(0, ligne(premiere), TexteLigneSansEleve(QStringLiteral("100")));
    EXPECT_EQ(fmTableau->IdEleveCourant(), 0);
    principale->Action("mnphotoELeve")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Fermer();
}

} // namespace
