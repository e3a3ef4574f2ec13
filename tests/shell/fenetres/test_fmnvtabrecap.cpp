// The new-recap dialog on a teacher folder of the demonstration set: what
// it offers, when OK may be pressed, the name kept to the dialog until OK,
// and the recap table it registers.
#include "principaledemotest.h"

#include "commun/basetest.h"
#include "commun/dossiertest.h"
#include "commun/disquedefaillant.h"
#include "commun/fenetres/routessaisie.h"
#include "commun/gardes.h"
#include "commun/jeudemo.h"

#include "platform/fenetres/filtrecp1252.h"
#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/parametresgeneraux.h"
#include "base/nomsdossiers.h"
#include "base/servicesfenetres.h"
#include "platform/marqueutilisation.h"
#include "shell/fenetres/fmdossiersprofesseurs.h"
#include "shell/fenetres/fmprincipale.h"
#include "shell/fenetres/fmnvtabrecap.h"
#include "tables/cheminstableaux.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

using namespace qv;

namespace {

class FenetreNvTabRecap : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        CheminBase = qvtest::CopierJeuDemo(dossier, QString());
        ChargerBase();
        InitialiserParametresDefaut(0);
        LireParametresGeneraux(CheminBase);
        CreerTableauxPartages();
        NiveauAcces = 1;
        ProfesseurCourant = ChercherParId(ListeProfesseurs, 1);
        ASSERT_TRUE(ProfesseurCourant);
        ASSERT_TRUE(LireFichierListeTableaux(ListeTableaux, false, 1));
        TableauSelectionne = ListeTableaux.front();
        nomAvant = TableauSelectionne->Nom;
        dialogue = new TfmNvTabRecap;
        dialogue->setAttribute(Qt::WA_DeleteOnClose, false);
        dialogue->show();
    }
    void TearDown() override
    {
        delete dialogue.data();
        TableauSelectionne.reset();
        ProfesseurCourant.reset();
        ListeTableaux.clear();
        LibererTableauxPartages();
        BaseTest::TearDown();
    }

    QStringList Elements() const
    {
        QStringList noms;
        for (int i = 0; i < dialogue->LbxTableaux->count(); ++i)
            noms << dialogue->LbxTableaux->item(i)->text();
        return noms;
    }

    QPointer<TfmNvTabRecap> dialogue;
    QString nomAvant;
    qvtest::Garder<uint8_t> niveau_ { NiveauAcces };
    qvtest::Garder<TFichierOptions> options_ { Options };
};

// The same dialog over the main window and its folder window.
class FenetreNvTabRecapSurDossiers : public qvtest::PrincipaleDemoTest
{
protected:
    void SetUp() override
    {
        PrincipaleDemoTest::SetUp();
        CreerTableauxPartages();
    }
    void TearDown() override
    {
        LibererTableauxPartages();
        PrincipaleDemoTest::TearDown();
    }

    // The teacher folders window on the folder of the teacher whose tables
    // are free; null when it did not open there.
    TfmDossiersProfesseurs* OuvrirDossiers()
    {
        principale->Action(QStringLiteral("mnDossProf"))->trigger();
        TfmDossiersProfesseurs* dossiers = fmDossiersProfesseurs.data();
        if (!dossiers)
            return nullptr;
        for (int i = 0; i < dossiers->NomsDossiers->count() && !(ProfesseurCourant && ProfesseurCourant->Id == 1); ++i)
            dossiers->NomsDossiers->setCurrentRow(i);
        return ProfesseurCourant && ProfesseurCourant->Id == 1 ? dossiers : nullptr;
    }

    // "Bilan" over every table, OK pressed while the disk refuses what
    // Refuse says.
    void Valider(TfmNvTabRecap& Dialogue, const std::function<bool(const QString&, unsigned long)>& Refuse)
    {
        Dialogue.setAttribute(Qt::WA_DeleteOnClose, false);
        Dialogue.show();
        Dialogue.edNomTabRecap->setText(QStringLiteral("Bilan"));
        Dialogue.LbxTableaux->selectAll();
        messages->Vider();
        qvtest::EcritureRefusee disque(Refuse, ENOSPC);
        QTest::mouseClick(Dialogue.btnOK, Qt::LeftButton);
    }
};

TEST_F(FenetreNvTabRecap, OuvertureEtValidationDuNom)
{
    EXPECT_EQ(dialogue->windowTitle(), QStringLiteral("Nouveau tableau récapitulatif"));
    EXPECT_EQ(Elements(), QStringList({ QStringLiteral("4A"), QStringLiteral("6A") }));
    EXPECT_EQ(dialogue->LbxTableaux->currentRow(), 0);
    EXPECT_TRUE(dialogue->edNomTabRecap->text().isEmpty());
    EXPECT_FALSE(dialogue->btnOK->isEnabled());
    EXPECT_FALSE(dialogue->lbTestNom->isVisible());
    EXPECT_EQ(LongueurLimite(dialogue->edNomTabRecap), 24);
    ServicesFenetres().DefinirContexteAide(0);
    dialogue->findChild<QToolButton*>(QStringLiteral("wbxAide"))->click();
    EXPECT_EQ(ServicesFenetres().ContexteAideCourant(), 135);

    struct Cas
    {
        const char* nom;
        bool ok;
    };
    const Cas cas[]
        = { { "Bilan", true }, { " Bilan", false }, { "Bilan ", false }, { "6A", false }, { "", false } };
    for (const Cas& c : cas) {
        dialogue->edNomTabRecap->setText(QString::fromUtf8(c.nom));
        EXPECT_EQ(dialogue->btnOK->isEnabled(), c.ok) << c.nom;
        EXPECT_EQ(dialogue->lbTestNom->isVisible(), *c.nom == 0) << c.nom;
    }
    EXPECT_EQ(dialogue->lbTestNom->text(), QStringLiteral("Le nom ne doit pas être vide"));
    if (qEnvironmentVariableIsSet("QV_CAPTURE"))
        dialogue->grab().save(qEnvironmentVariable("QV_CAPTURE"));
    // Without a table selected, no recap.
    dialogue->edNomTabRecap->setText(QStringLiteral("Bilan"));
    dialogue->LbxTableaux->clearSelection();
    EXPECT_FALSE(dialogue->btnOK->isEnabled());
    dialogue->btnOKClick();
    EXPECT_EQ(messages->Textes().last(),
        QStringLiteral("Vous devez sélectionner au moins un des tableaux pour "
                       "construire un tableau récapitulatif. "));
    EXPECT_TRUE(dialogue->isVisible());
    // The name typed was never given to the selected table.
    EXPECT_EQ(TableauSelectionne->Nom, nomAvant);
    QTest::mouseClick(dialogue->btnAnnuler, Qt::LeftButton);
    EXPECT_EQ(dialogue->result(), QDialog::Rejected);
    EXPECT_EQ(TableauSelectionne->Nom, nomAvant);
}

TEST_F(FenetreNvTabRecap, OKConstruitEtEnregistre)
{
    dialogue->edNomTabRecap->setText(QStringLiteral("Bilan"));
    dialogue->LbxTableaux->selectAll();
    ASSERT_TRUE(dialogue->btnOK->isEnabled());
    QTest::mouseClick(dialogue->btnOK, Qt::LeftButton);
    EXPECT_EQ(dialogue->result(), QDialog::Accepted);
    EXPECT_TRUE(messages->Messages().isEmpty()) << messages->Textes().join(u'|').toStdString();
    EXPECT_TRUE(ExisteNomTableau(QStringLiteral("Bilan*"), 1, false));
    EXPECT_EQ(TableauSelectionne->Nom, QStringLiteral("Bilan"));
    EXPECT_EQ(TableauOuvert->GetTypeTableau(), TypeTableau::Recapitulatif);
    EXPECT_EQ(TableauOuvert->GetLargeurFichier(), 2);

    // A second dialog lists every table but the recap, and refuses the name.
    ASSERT_TRUE(LireFichierListeTableaux(ListeTableaux, false, 1));
    TfmNvTabRecap second;
    second.setAttribute(Qt::WA_DeleteOnClose, false);
    second.show();
    QStringList noms;
    for (int i = 0; i < second.LbxTableaux->count(); ++i)
        noms << second.LbxTableaux->item(i)->text();
    EXPECT_EQ(noms, QStringList({ QStringLiteral("4A"), QStringLiteral("6A") }));
    second.edNomTabRecap->setText(QStringLiteral("bilan"));
    EXPECT_FALSE(second.btnOK->isEnabled());
    second.btnOKClick();
    EXPECT_EQ(messages->Textes().last(), QStringLiteral("Le tableau récapitulatif bilan* existe déjà..."));
    EXPECT_TRUE(second.isVisible());
}

TEST_F(FenetreNvTabRecap, UnRecapQuiNePeutEtreEnregistreLaisseLaFenetreOuverte)
{
    dialogue->edNomTabRecap->setText(QStringLiteral("Bilan"));
    dialogue->LbxTableaux->selectAll();
    {
        // The list goes through, the recap's own file does not.
        qvtest::EcritureRefusee disque([](const QString&, unsigned long Taille) { return Taille > 4096; }, ENOSPC);
        QTest::mouseClick(dialogue->btnOK, Qt::LeftButton);
    }
    EXPECT_TRUE(dialogue->isVisible());
    EXPECT_NE(dialogue->result(), QDialog::Accepted);
    EXPECT_FALSE(ExisteNomTableau(QStringLiteral("Bilan*"), 1, false));
    ASSERT_EQ(messages->Textes().size(), 1) << messages->Textes().join(u'|').toStdString();
    EXPECT_TRUE(messages->Textes()[0].startsWith(QStringLiteral("Erreur pendant l'enregistrement du tableau Bilan*")));
    // The selected entry still names the table it named.
    EXPECT_EQ(TableauSelectionne->Nom, nomAvant);

    // Tried again once the disk is back, it is done.
    QTest::mouseClick(dialogue->btnOK, Qt::LeftButton);
    EXPECT_EQ(dialogue->result(), QDialog::Accepted);
    EXPECT_TRUE(ExisteNomTableau(QStringLiteral("Bilan*"), 1, false));
}

// Every road on which no recap is saved leaves the selected entry naming
// the table it named. No folder window is open here to read the list anew
// over a rename done too early.
TEST_F(FenetreNvTabRecap, UnRecapNonEnregistreLaisseLEntreeSelectionneeSousSonNom)
{
    const QString dossierCourant = GetNomDossierCourant(false);
    QStringList sources;
    for (const auto& entree : ListeTableaux) {
        QString chemin;
        ConstruireCheminTableau(CheminBase, dossierCourant, entree->Nom, chemin, FichierTableau, false);
        sources << chemin;
    }
    ASSERT_EQ(sources.size(), 2);
    const struct
    {
        const char* nom;
        std::function<bool(const QString&, unsigned long)> refuse; // the writes refused
        bool sourcesOccupees; // open on another workstation
        bool accepte;
    } cas[] = {
        { "le tableau refusé", [](const QString&, unsigned long Taille) { return Taille > 4096; }, false, false },
        { "la liste refusée", [](const QString&, unsigned long Taille) { return Taille < 4096; }, false, false },
        { "aucune source libre", [](const QString&, unsigned long) { return false; }, true, true },
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        TfmNvTabRecap essai;
        essai.setAttribute(Qt::WA_DeleteOnClose, false);
        essai.show();
        essai.edNomTabRecap->setText(QStringLiteral("Bilan"));
        essai.LbxTableaux->selectAll();
        messages->Vider();
        for (const QString& source : sources)
            if (c.sourcesOccupees) {
                ASSERT_TRUE(PoserMarqueUtilisation(source));
            }
        {
            qvtest::EcritureRefusee disque(c.refuse, ENOSPC);
            essai.btnOK->click();
        }
        for (const QString& source : sources)
            if (c.sourcesOccupees) {
                ASSERT_TRUE(OterMarqueUtilisation(source));
            }
        EXPECT_FALSE(messages->Textes().isEmpty());
        EXPECT_EQ(essai.result() == QDialog::Accepted, c.accepte);
        EXPECT_FALSE(ExisteNomTableau(QStringLiteral("Bilan*"), 1, false));
        EXPECT_EQ(TableauSelectionne->Nom, nomAvant);
    }
}

} // namespace

TEST_F(FenetreNvTabRecap, UnNomHorsDuCodeDesFichiersEstGardeCommeLaListeLeTient)
{
    // Pasted from a word processor: the list on disk names the recap as the
    // box shows it, no "?" in place of a space or a sign.
    dialogue->edNomTabRecap->setFocus();
    qvtest::RoutesSaisie()[2].Saisir(dialogue->edNomTabRecap, QStringLiteral("Bilan\u202F\u2265 e\u0301te\u0301"));
    EXPECT_EQ(dialogue->edNomTabRecap->text(), QStringLiteral("Bilan\u00A0 été"));
    dialogue->LbxTableaux->selectAll();
    ASSERT_TRUE(dialogue->btnOK->isEnabled());
    QTest::mouseClick(dialogue->btnOK, Qt::LeftButton);
    ListeBase<TListTableaux> relue;
    ASSERT_TRUE(LireFichierListeTableaux(relue, false, 1));
    QStringList noms;
    for (const auto& e : relue)
        noms << e->Nom;
    // A recap's name is marked with a star in the list.
    EXPECT_TRUE(noms.contains(QStringLiteral("Bilan\u00A0 été*"))) << noms.join(u'|').toStdString();
}

TEST_F(FenetreNvTabRecapSurDossiers, UnRecapRefuseLaisseLaFenetreDesDossiersSurSaListe)
{
    // The disk refuses the folder's list: the recap cannot be registered.
    TfmDossiersProfesseurs* dossiers = OuvrirDossiers();
    ASSERT_TRUE(dossiers);
    const QStringList noms = qvtest::Textes(dossiers->NomsTableaux);
    ASSERT_EQ(noms, (QStringList { "4A", "6A" }));
    ASSERT_EQ(TableauSelectionne->Nom, QStringLiteral("4A"));
    const int32_t idAvant = TableauSelectionne->Id;
    const auto fichiers = qvtest::FichiersSousDossier(CheminBase);

    TfmNvTabRecap dialogue(principale.get());
    // The list is small, the recap's own file is not.
    Valider(dialogue, [](const QString&, unsigned long Taille) { return Taille < 4096; });
    ASSERT_EQ(messages->Textes().size(), 1) << messages->Textes().join(u'|').toStdString();
    EXPECT_TRUE(messages->Textes()[0].startsWith(QStringLiteral("La commande n'a pas pu aboutir. ")))
        << messages->Textes()[0].toStdString();
    EXPECT_TRUE(dialogue.isVisible());
    EXPECT_EQ(qvtest::FichiersSousDossier(CheminBase), fichiers);

    // The folder window shows the list the file holds and its highlighted
    // entry is the table it names, under its own name.
    EXPECT_EQ(qvtest::Textes(dossiers->NomsTableaux), noms);
    ASSERT_TRUE(dossiers->NomsTableaux->currentItem());
    EXPECT_EQ(TableauSelectionne->Nom, dossiers->NomsTableaux->currentItem()->text());
    EXPECT_EQ(TableauSelectionne->Nom, QStringLiteral("4A"));
    EXPECT_EQ(TableauSelectionne->Id, idAvant);
    EXPECT_FALSE(ExisteNomTableau(QStringLiteral("Bilan*"), GetNumeroDossierCourant(false), false));
    dialogue.reject();
}

// The folder window shows the list its file holds once the dialog has
// tried, whether the recap was saved, refused, or its build threw: here
// another workstation took "6A" out of the list since the window read it.
TEST_F(FenetreNvTabRecapSurDossiers, LaFenetreDesDossiersRelitSaListeSurChaqueIssue)
{
    TfmDossiersProfesseurs* dossiers = OuvrirDossiers();
    ASSERT_TRUE(dossiers);
    ListeBase<TListTableaux> origine;
    ASSERT_TRUE(LireFichierListeTableaux(origine, false, 1));
    const struct
    {
        const char* nom;
        std::function<bool(const QString&, unsigned long)> refuse; // the writes refused
        QStringList attendus;
    } cas[] = {
        { "enregistré", [](const QString&, unsigned long) { return false; }, { "4A", "Bilan*" } },
        { "le tableau refusé", [](const QString&, unsigned long Taille) { return Taille > 4096; }, { "4A" } },
        // The list's write throws out of the build.
        { "la liste refusée", [](const QString&, unsigned long Taille) { return Taille < 4096; }, { "4A" } },
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EnregistrerFichierListeTableaux(origine, CheminBase, false, 1);
        dossiers->NomsDossiersClick();
        ASSERT_EQ(qvtest::Textes(dossiers->NomsTableaux), (QStringList { "4A", "6A" }));
        ListeBase<TListTableaux> reduite;
        for (const auto& entree : origine)
            if (entree->Nom == QStringLiteral("4A"))
                reduite.push_back(std::make_shared<TListTableaux>(*entree));
        EnregistrerFichierListeTableaux(reduite, CheminBase, false, 1);

        TfmNvTabRecap dialogue(principale.get());
        Valider(dialogue, c.refuse);
        EXPECT_EQ(qvtest::Textes(dossiers->NomsTableaux), c.attendus);
        dialogue.reject();
    }
}
