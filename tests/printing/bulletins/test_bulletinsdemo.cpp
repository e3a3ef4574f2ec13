// The report cards of the shipped demonstration set printed as the print
// dialog prints them (ImprimerDepuisDialogue, the program's documents, the
// set's own two-page layout) into a PDF read back with pdftotext.
#include "printing/bulletins/fixturebulletin.h"

#include "base/fichiereleves.h"
#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/nomecole.h"
#include "base/parametresgeneraux.h"
#include "base/reglesbase.h"
#include "base/synthclasses.h"
#include "council/banqueappreciations.h"
#include "printing/bulletins/documentsbulletins.h"
#include "printing/bulletins/entetebulletin.h"
#include "printing/bulletins/lancementimpression.h"
#include "printing/cacheappreciations.h"
#include "printing/canevas.h"
#include "printing/pageimpression.h"
#include "printing/travailpdf.h"
#include "tables/grilletableau.h"
#include "tables/procedurestableaux.h"
#include "tables/tableauxpartages.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

using namespace qv;

namespace {

class DialogueFactice : public IFenetresImpression
{
public:
    TChoixDialogueImpression Choix;
    bool ImprimanteDisponible() override { return true; }
    TChoixDialogueImpression ChoixDialogue(int) override { return Choix; }
};

class BulletinsDemoTest : public qvtest::BulletinTest
{
protected:
    void SetUp() override
    {
        BulletinTest::SetUp();
        LireParametresGeneraux(CheminBase);
        documents_ = InstallerDocumentsImpression(std::make_unique<TDocumentsBulletins>());
        auto dialogue = std::make_unique<DialogueFactice>();
        dialogue_ = dialogue.get();
        fenetres_ = InstallerFenetresImpression(std::move(dialogue));
    }
    void TearDown() override
    {
        InstallerDocumentsImpression(std::move(documents_));
        InstallerFenetresImpression(std::move(fenetres_));
        BulletinTest::TearDown();
    }

    // The synthesis of class Code: its folder and name, and the ids of its
    // students in the order the dialog lists them.
    void Classe(const QString& Code, QString& Dossier, QString& Synthese, std::vector<int32_t>& Eleves)
    {
        const int32_t id = GetIdClasseParCode(Code);
        ASSERT_GT(id, 0) << Code.toStdString();
        const int32_t d = GetIdDossierSyntheseClasse(ListeSynth, id);
        Dossier = GetNomDossierSynthese(d);
        Synthese = GetNomTableau(GetIdTableauSyntheseClasse(ListeSynth, id), d, true);
        TGrilleTableau synthese;
        ASSERT_TRUE(synthese.Ouvrir(Dossier, Synthese, false, CheminBase, true));
        Eleves.clear();
        for (int l = 0; l < synthese.GetNombreLignesEleves(); ++l)
            if (ChercherEleveParId(ListeEleves, synthese.GetIdEleve(l)))
                Eleves.push_back(synthese.GetIdEleve(l));
    }

    // Term Periode's report card of one student of class Code, every page,
    // printed from the dialog into Nom; the PDF's text, pages parted by
    // form feeds.
    QString ImprimerBulletin(const QString& Code, int32_t IdEleve, int Periode, const QString& Nom)
    {
        QString dossierSynthese, synthese;
        std::vector<int32_t> eleves;
        Classe(Code, dossierSynthese, synthese, eleves);
        const auto position = std::find(eleves.begin(), eleves.end(), IdEleve);
        if (position == eleves.end())
            return QStringLiteral("(élève absent de la classe)");
        dialogue_->Choix.DialogueAffiche = true;
        dialogue_->Choix.PeriodeBulletins = Periode;
        dialogue_->Choix.ElevesBulletins = ChoixEleves::UnEleve;
        dialogue_->Choix.IndexEleveBulletin = int(position - eleves.begin());
        dialogue_->Choix.ltabel = eleves;
        TTravailPdf travail(dossier.fichier(Nom), 360, QPageSize::A4);
        Imprimante = &travail;
        TDemandeImpression demande;
        demande.Dossier = dossierSynthese;
        demande.ClasseUnique = Code;
        ImprimerDepuisDialogue(demande, false);
        Imprimante = nullptr;
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), dossier.fichier(Nom), QStringLiteral("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    std::shared_ptr<TEleve> Eleve(const QString& Nom, const QString& Prenom, const QString& Code)
    {
        for (const auto& e : ListeEleves)
            if (e->Nom == Nom && e->Prenom == Prenom && e->ClasseId == GetIdClasseParCode(Code))
                return e;
        return nullptr;
    }

    // The comment teacher table Tableau of folder Dossier holds for the
    // student in term Periode (from 1).
    QString Appreciation(const QString& Dossier, const QString& Tableau, int32_t IdEleve, int Periode)
    {
        TGrilleTableau prof;
        if (!prof.Ouvrir(Dossier, Tableau, false, CheminBase, false))
            return {};
        const int ligne = prof.ChercherLigneEleve(IdEleve);
        return ligne < 0 ? QString() : prof.GetAppreciation(Periode - 1, ligne);
    }

    DialogueFactice* dialogue_ = nullptr;
    std::unique_ptr<IDocumentsImpression> documents_;
    std::unique_ptr<IFenetresImpression> fenetres_;
};

// Emma BERNARD's first-term card of 3A prints the teachers' three-part
// comments, each part in its column, on the first page the user sees: the
// set's cards are one sheet, the comments beside the marks.
TEST_F(BulletinsDemoTest, LeBulletinDuPremierTrimestreMontreLesAppreciationsDesProfesseurs)
{
    const auto emma = Eleve(QStringLiteral("BERNARD"), QStringLiteral("Emma"), QStringLiteral("3A"));
    ASSERT_TRUE(emma);
    const QString attendue =
        Appreciation(QStringLiteral("GARNIER   Thomas"), QStringLiteral("3A"), emma->Id, 1);
    ASSERT_FALSE(attendue.isEmpty());
    const QStringList parties = attendue.split(QStringLiteral("/ -- /"));
    ASSERT_EQ(parties.size(), 3);
    const QString texte =
        ImprimerBulletin(QStringLiteral("3A"), emma->Id, 1, QStringLiteral("emma.pdf")).split(QLatin1Char('\f')).front();
    EXPECT_TRUE(texte.contains(QStringLiteral("BERNARD"))) << texte.toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("Appréciations générales"))) << texte.toStdString();
    for (const QString& partie : parties)
        EXPECT_TRUE(texte.contains(partie)) << partie.toStdString() << "\n" << texte.toStdString();
}

// The councils' bank ships a few usual comments in every list, as the
// general comments window offers them.
TEST_F(BulletinsDemoTest, LaBanqueDesConseilsProposeQuelquesAppreciationsDansChaqueListe)
{
    TBanqueAppreciations banque;
    banque.Charger(true, QStringLiteral("Conseils de classe"));
    for (const QStringList& liste : banque.Listes) {
        EXPECT_GE(liste.size(), 3) << liste.join(QLatin1Char('|')).toStdString();
        for (const QString& texte : liste)
            EXPECT_FALSE(texte.trimmed().isEmpty());
    }
    EXPECT_TRUE(banque.ContientAppreciation(QStringLiteral("Continuez ainsi."), 3));
}

} // namespace
