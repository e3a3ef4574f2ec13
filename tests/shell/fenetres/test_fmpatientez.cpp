#include "principaledemotest.h"

#include "commun/affichage.h"
#include "commun/attentes.h"

#include "base/listetableaux.h"
#include "base/nomsdossiers.h"
#include "base/reglesbase.h"
#include "base/servicesfenetres.h"
#include "platform/boitemessage.h"
#include "platform/nomsfichiers.h"
#include "shell/fenetres/fmpatientez.h"
#include "shell/fenetres/servicesfenetresqt.h"
#include "tables/cheminstableaux.h"
#include "tables/grilletableau.h"
#include "tables/procedurestableaux.h"
#include "tables/repercussionseleves.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// The shell's services with their wait window, for one test; the silent
// ones come back at its end.
class ServicesQt : public ::testing::Test
{
protected:
    void SetUp() override
    {
        precedents_ = InstallerServicesFenetres(nullptr);
        InstallerServicesFenetresQt(&principale_);
        ASSERT_TRUE(fmPatientez);
    }
    void TearDown() override
    {
        InstallerServicesFenetres(std::move(precedents_));
        delete fmPatientez.data();
    }

    QWidget principale_;
    std::unique_ptr<IServicesFenetres> precedents_;
};

// What a long task does up to its end: its headline, items and the
// tables it could not check.
void Chercher(const QStringList& NonVerifies)
{
    IServicesFenetres& services = ServicesFenetres();
    services.DefinirTachePatientez(QStringLiteral("Ajout d'élèves : mise à jour des tableaux et des synthèses..."));
    services.DefinirCompteurPatientez(QString(), true);
    services.DefinirJaugePatientez(4, 0);
    services.ViderNonVerifies();
    services.MontrerPatientez();
    for (int i = 1; i <= 4; ++i) {
        services.DefinirDossierPatientez(QStringLiteral("Dossier : 3B"));
        services.DefinirTableauPatientez(QStringLiteral("Tableau : T%1").arg(i));
        if (i <= NonVerifies.size())
            services.AjouterNonVerifie(NonVerifies[i - 1]);
        services.DefinirJaugePatientez(4, i);
    }
}

} // namespace

TEST_F(ServicesQt, UneRechercheSansTableauNonVerifieFinitCacheeEnPetiteHauteur)
{
    Chercher({});
    EXPECT_TRUE(fmPatientez->isVisible());
    EXPECT_FALSE(fmPatientez->isModal());
    EXPECT_EQ(fmPatientez->Label1->text(),
              QStringLiteral("Ajout d'élèves : mise à jour des tableaux et des synthèses..."));
    EXPECT_EQ(fmPatientez->Label3->text(), QStringLiteral("Tableau : T4"));
    EXPECT_EQ(fmPatientez->ProgressBar1->value(), fmPatientez->ProgressBar1->maximum());
    ServicesFenetres().CacherPatientez();
    EXPECT_FALSE(fmPatientez->isVisible());
    EXPECT_EQ(fmPatientez->height(), 165);
    EXPECT_EQ(fmPatientez->width(), 493);
    EXPECT_FALSE(fmPatientez->ListeAffichee);
    EXPECT_FALSE(fmPatientez->lbNonVerifies->isVisible());
}

TEST_F(ServicesQt, LePremierNonVerifieAgranditLaFenetreUneFoisEtLaListeSeLitEnModal)
{
    const QStringList nonVerifies = {QStringLiteral("Tableau T1 du dossier 3B"),
                                     QStringLiteral("Tableau T2 du dossier 3B")};
    Chercher(nonVerifies);
    EXPECT_TRUE(fmPatientez->ListeAffichee);
    EXPECT_EQ(fmPatientez->height(), 468);
    ASSERT_EQ(fmPatientez->lbNonVerifies->count(), 2);
    EXPECT_EQ(fmPatientez->lbNonVerifies->item(1)->text(), nonVerifies[1]);
    EXPECT_EQ(ServicesFenetres().NonVerifies(), nonVerifies);
    ServicesFenetres().CacherPatientez();

    // No task has yet allowed the window to close: "&OK" still ends the list.
    ASSERT_FALSE(fmPatientez->FermetureAutorisee);
    bool modale = false, jaugeCachee = false, listeVisible = false;
    qvtest::PlusTard([&] {
        modale = QApplication::activeModalWidget() == fmPatientez;
        jaugeCachee = fmPatientez->ProgressBar1->isHidden();
        listeVisible = fmPatientez->lbNonVerifies->isVisible() && fmPatientez->mbOK->isVisible();
        fmPatientez->mbOK->click();
    });
    ServicesFenetres().MontrerPatientezModal();
    EXPECT_TRUE(modale);
    EXPECT_TRUE(jaugeCachee);
    EXPECT_TRUE(listeVisible);
    EXPECT_FALSE(fmPatientez->isVisible());

    // The next task starts small, with an empty list and the gauge back.
    Chercher({});
    EXPECT_EQ(fmPatientez->height(), 165);
    EXPECT_EQ(fmPatientez->lbNonVerifies->count(), 0);
    EXPECT_TRUE(fmPatientez->ProgressBar1->isVisible());
}

TEST_F(ServicesQt, LaCaseDeFermetureEtEchapObeissentALAutorisation)
{
    Chercher({});
    fmPatientez->close();
    QTest::keyClick(fmPatientez, Qt::Key_Escape);
    EXPECT_TRUE(fmPatientez->isVisible());

    ServicesFenetres().AutoriserFermeturePatientez(true);
    fmPatientez->close();
    EXPECT_FALSE(fmPatientez->isVisible());
    // Closed, it is only hidden and shows again for the next task.
    Chercher({});
    EXPECT_TRUE(fmPatientez->isVisible());
}

namespace {

// A box that also sees, as it shows, whether the wait window is on screen,
// and lets a test act while the box waits.
class BoitesVoyantPatientez : public IBoiteMessage
{
public:
    ReponseMessage Afficher(TypeMessage Type, const QString& Texte, BoutonsMessage Boutons, QWidget* Parent) override
    {
        patientezVisible.append(fmPatientez && fmPatientez->isVisible());
        if (action) {
            const std::function<void()> agir = std::move(action);
            action = nullptr;
            agir();
        }
        return enregistreur.Afficher(Type, Texte, Boutons, Parent);
    }
    EnregistreurMessages enregistreur;
    QList<bool> patientezVisible;
    std::function<void()> action;
};

} // namespace

// The stay-on-top wait window steps aside while a box waits for its answer,
// and comes back after the last one unless its task hid it meanwhile.
TEST_F(ServicesQt, UneBoiteDuranteLaRechercheNEstPasCacheeParLaFenetre)
{
    auto boites = std::make_unique<BoitesVoyantPatientez>();
    BoitesVoyantPatientez* b = boites.get();
    auto precedente = InstallerBoiteMessage(std::move(boites));
    const auto remettre = qScopeGuard([&] { InstallerBoiteMessage(std::move(precedente)); });
    EXPECT_TRUE(fmPatientez->windowFlags() & Qt::WindowStaysOnTopHint);

    Chercher({});
    AfficherMessage(TypeMessage::Information, QStringLiteral("Une"));
    EXPECT_EQ(b->patientezVisible, QList<bool>{false});
    EXPECT_TRUE(fmPatientez->isVisible());

    // A box asked from a box: back after the outer one only.
    bool entreLesDeux = true;
    b->action = [&] {
        AfficherMessage(TypeMessage::Information, QStringLiteral("Dans une autre"));
        entreLesDeux = fmPatientez->isVisible();
    };
    AfficherMessage(TypeMessage::Confirmation, QStringLiteral("Autour"), BoutonsMessage::OuiNon);
    EXPECT_FALSE(entreLesDeux);
    EXPECT_TRUE(fmPatientez->isVisible());

    // The task shown again while the box waits: it shows once the box is answered.
    bool pendant = true;
    b->action = [&] {
        ServicesFenetres().MontrerPatientez();
        pendant = fmPatientez->isVisible();
    };
    AfficherMessage(TypeMessage::Information, QStringLiteral("Reprise"));
    EXPECT_FALSE(pendant);
    EXPECT_TRUE(fmPatientez->isVisible());

    // The task ended while the box waits: nothing comes back.
    b->action = [] { ServicesFenetres().CacherPatientez(); };
    AfficherMessage(TypeMessage::Information, QStringLiteral("Fin"));
    EXPECT_FALSE(fmPatientez->isVisible());

    // No task: a box does not bring the window up.
    AfficherMessage(TypeMessage::Information, QStringLiteral("Hors tâche"));
    EXPECT_FALSE(fmPatientez->isVisible());
    EXPECT_EQ(b->enregistreur.Messages().size(), 6);
}

// A window that waits for an answer is not hidden either; a window that
// started the task is not waited for, and the wait window shows over it.
TEST_F(ServicesQt, UneFenetreModaleDuranteLaRechercheNEstPasCacheeParLaFenetre)
{
    Chercher({});
    QDialog question(&principale_);
    bool vuePendant = true;
    qvtest::PlusTard([&] {
        vuePendant = fmPatientez->isVisible();
        question.accept();
    });
    question.exec();
    EXPECT_FALSE(vuePendant);
    EXPECT_TRUE(fmPatientez->isVisible());
    // Minimised and restored, the question still waits.
    qvtest::PlusTard([&] {
        question.showMinimized();
        question.showNormal();
        vuePendant = fmPatientez->isVisible();
        question.reject();
    });
    question.exec();
    EXPECT_FALSE(vuePendant);
    EXPECT_TRUE(fmPatientez->isVisible());
    // Deleted without being hidden first.
    auto* jetable = new QDialog(&principale_);
    jetable->setModal(true);
    jetable->show();
    EXPECT_FALSE(fmPatientez->isVisible());
    delete jetable;
    EXPECT_TRUE(fmPatientez->isVisible());
    ServicesFenetres().CacherPatientez();

    QDialog origine(&principale_);
    bool vueSurOrigine = false;
    qvtest::PlusTard([&] {
        Chercher({});
        vueSurOrigine = fmPatientez->isVisible();
        ServicesFenetres().CacherPatientez();
        origine.accept();
    });
    origine.exec();
    EXPECT_TRUE(vueSurOrigine);
    EXPECT_FALSE(fmPatientez->isVisible());
}

TEST_F(ServicesQt, LesMenusSontActualisesParLeCrochetDeLaFenetrePrincipale)
{
    QList<int> contextes;
    ServicesFenetres().ActualiserMenusAccueil(); // no hook yet: nothing happens
    DefinirActualisationMenus([&](int contexte) { contextes.append(contexte); });
    ServicesFenetres().ActualiserMenusAccueil();
    ServicesFenetres().ActualiserMenusDossiers();
    ServicesFenetres().ActualiserMenusTableau();
    DefinirActualisationMenus(nullptr);
    ServicesFenetres().ActualiserMenusAccueil();
    EXPECT_EQ(contextes, QList<int>({0, 1, 2}));
}

namespace {

// Counts the showings of a window by the program.
class CompteAffichages : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* Evenement) override
    {
        if (Evenement->type() == QEvent::Show && !Evenement->spontaneous())
            ++nombre;
        return false;
    }
    int nombre = 0;
};

// The procedures that show the wait window, on a copy of the demonstration
// set whose tables they open are made unreadable: the message each such
// table brings finds the wait window out of its way.
class ProceduresAvecPatientez : public qvtest::PrincipaleDemoTest
{
protected:
    // Every teacher table Concerne picks gets a header no table has.
    int Endommager(const std::function<bool(const TListTableaux&)>& Concerne)
    {
        int nombre = 0;
        for (const auto& professeur : ListeProfesseurs) {
            ListeBase<TListTableaux> liste;
            if (!LireFichierListeTableaux(liste, false, professeur->Id))
                continue;
            for (const auto& entree : liste) {
                if (!Concerne(*entree))
                    continue;
                QString chemin;
                ConstruireCheminTableau(CheminBase, GetNomDossierProfesseur(*professeur), entree->Nom, chemin,
                                        FichierTableau, false);
                QFile fichier(ResoudreChemin(chemin));
                if (fichier.open(QIODevice::WriteOnly | QIODevice::Truncate) && fichier.write("x\r\ny\r\n") > 0)
                    ++nombre;
            }
        }
        return nombre;
    }
};

TEST_F(ProceduresAvecPatientez, UnMessagePendantLaProcedureNEstPasCacheParLaFenetre)
{
    const int32_t classe = GetIdClasseParCode(QStringLiteral("3A"));
    ASSERT_GT(classe, 0);
    // A student of 3A in a grouping that has a table and other members.
    int32_t eleve = 0, regroupement = 0;
    for (const auto& membre : ListeElevesRgr) {
        const auto e = ChercherEleveParId(ListeEleves, membre->EleveId);
        if (e && e->ClasseId == classe && ExisteTableauRattache(false, membre->RgpmentId)
            && CompterElevesRegroupement(membre->RgpmentId) > 1) {
            eleve = e->Id;
            regroupement = membre->RgpmentId;
            break;
        }
    }
    ASSERT_GT(eleve, 0);
    ASSERT_GT(Endommager([&](const TListTableaux& e) {
        return e.SurClasse ? e.RattachementId == classe : e.RattachementId == regroupement;
    }), 1);
    ASSERT_TRUE(fmPatientez);
    // The list of the tables left unverified is read and closed with its OK.
    QTimer lecteur;
    QObject::connect(&lecteur, &QTimer::timeout, [] {
        if (fmPatientez && QApplication::activeModalWidget() == fmPatientez)
            fmPatientez->mbOK->click();
    });
    lecteur.start(5);

    struct Cas
    {
        const char* nom;
        std::function<void()> lancer;
    };
    TGrilleTableau document;
    const Cas cas[] = {
        {"mise à jour d'une synthèse",
         [&] {
             ChargerTableauImpression(document, QStringLiteral("Conseils de classe"), QStringLiteral("3A"), -1, true,
                                      true);
         }},
        {"élève ajouté à sa classe", [&] { AjouterElevesTableaux(true, true, classe, eleve, {}); }},
        {"tri de tous les tableaux", [] { TrierTousLesTableaux(ListeProfesseurs); }},
        {"élève retiré de ses regroupements", [&] { RetirerEleveRegroupements(eleve); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        auto boites = std::make_unique<BoitesVoyantPatientez>();
        BoitesVoyantPatientez* b = boites.get();
        auto precedente = InstallerBoiteMessage(std::move(boites));
        CompteAffichages affichages;
        fmPatientez->installEventFilter(&affichages);
        int montreeAvant = -1;
        b->action = [&] { montreeAvant = affichages.nombre; };
        c.lancer();
        fmPatientez->removeEventFilter(&affichages);
        ASSERT_FALSE(b->patientezVisible.isEmpty());
        EXPECT_GT(montreeAvant, 0) << "the wait window was never shown before the first message";
        EXPECT_EQ(b->patientezVisible, QList<bool>(b->patientezVisible.size(), false))
            << b->enregistreur.Textes().join('|').toStdString();
        EXPECT_FALSE(fmPatientez->isVisible());
        InstallerBoiteMessage(std::move(precedente));
    }
}

} // namespace
