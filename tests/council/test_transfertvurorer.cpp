/*
 * Checks the copy of one student's council opinions from one class's synthesis to another's, and
 * that the demo councils survive a read and a write unchanged. The transfer tests share a fixture
 * that loads a copy of the demo base, finds the synthesis and council path of two classes, opens
 * the first synthesis as the source and installs the council services. A test then writes or
 * removes the council files, runs the copy through the installed service, and looks at the
 * destination file and the messages shown. The demo test needs none of that setup and walks the
 * loaded syntheses directly.
 */
#include "commun/basetest.h"
#include "commun/commeunautre.h"
#include "commun/jeudemo.h"
#include "commun/octets.h"

#include "base/fichiereleves.h"
#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/reglesbase.h"
#include "base/synthclasses.h"
#include "council/donneesvurorer.h"
#include "council/globalesvurorer.h"
#include "council/transfertvurorer.h"
#include "platform/erreursysteme.h"
#include "tables/grilletableau.h"
#include "tables/procedurestableaux.h"
#include "tables/servicesconseil.h"

#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>

using namespace qv;

namespace {

QByteArray Fichier(const QStringList& Lignes)
{
    QByteArray octets;
    for (const QString& ligne : Lignes)
        octets += qvtest::Cp(ligne.toUtf8().constData()) + "\r\n";
    return octets;
}

// A council of two periods, no subject row: the students' ids with their
// {synthesis, orientation, text, exam} of each period.
QByteArray Vurorer2(const QList<int>& Ids, const QList<QList<QStringList>>& Periodes)
{
    // The period count is fixed at 2, so Periodes must hold two entries, each listing its students
    // in the order of Ids.
    QStringList l{"2", "0", QString::number(Ids.size())};
    // A period takes eight lines, then six for each student: two empty ones and the four values,
    // since streaming a QStringList appends its elements. One student in two periods makes 3 + 2 *
    // (8 + 6) + 2 = 33 lines.
    for (const auto& eleves : Periodes) {
        l << "01/12/2026" << "" << "" << "" << "" << "" << "" << "";
        for (const QStringList& e : eleves)
            l << "" << "" << e;
    }
    // The ids come after all the periods, so only a student's position ties an id to its opinions.
    for (int id : Ids)
        l << QString::number(id) << "";
    return Fichier(l);
}

class TransfertVurorerTest : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        Options.NombreMaxColonnes = 100;
        // The path is set before the load, and the loop below searches the class and synthesis
        // lists, so this order must stay.
        CheminBase = qvtest::CopierJeuDemo(dossier);
        ChargerBase();
        for (int c = 0; c < 2; ++c) {
            const int32_t classe = ClasseNumero(c);
            dossiers_[c] = GetIdDossierSyntheseClasse(ListeSynth, classe);
            syntheses_[c] = GetIdTableauSyntheseClasse(ListeSynth, classe);
            // The path comes back through the vurorers_[c] argument.
            ConstruireCheminTableau(CheminBase, GetNomDossierSynthese(dossiers_[c]),
                                    GetNomTableau(syntheses_[c], dossiers_[c], true), vurorers_[c], FichierVurorer,
                                    true);
        }
        // A fatal failure here keeps the test body from running on a source that did not open.
        ASSERT_TRUE(source.Ouvrir(GetNomDossierSynthese(dossiers_[0]), GetNomTableau(syntheses_[0], dossiers_[0], true),
                                  true, CheminBase, true));
        // The labels the codes go through on their way.
        const char* libelles[] = {"Admis en classe supérieure", "Redoublement", "Réorientation", "Très favorable",
                                  "Favorable", "Assez favorable", "Doit faire ses preuves à l'examen",
                                  "Félicitations", "Compliments", "Encouragements", "Avertissement travail",
                                  "Avertissement conduite"};
        // The first seven labels go to indexes 4 to 10, the last five to 37 to 41: i = 6 lands on
        // 10 and i = 7 on 37.
        for (int i = 0; i < 12; ++i)
            source.TextesBulletin[std::size_t(i < 7 ? 4 + i : 30 + i)] = QString::fromUtf8(libelles[i]);
        eleve = source.GetIdEleve(0);
        autre = source.GetIdEleve(1);
        // Installing an empty set hands back the services in place before; they are held here so
        // that TearDown can put them back.
        precedents_ = InstallerServicesConseil({});
        InstallerServicesVurorer();
    }
    void TearDown() override
    {
        InstallerServicesConseil(std::move(precedents_));
        BaseTest::TearDown();
    }

    // Rank among the classes other than the one for deleted students: the && stops before vus++ on
    // that class, so it takes no rank. Gives -1 when there are too few classes.
    static int32_t ClasseNumero(int Rang)
    {
        int vus = 0;
        for (const auto& classe : ListeClasses)
            if (classe->Id != IdClasseElevesSupprimes && vus++ == Rang)
                return classe->Id;
        return -1;
    }

    // Goes through the service interface, so it relies on the services SetUp installed. The
    // synthesis id comes before the folder id.
    void Transferer() { ServicesConseil().TransfererVurorerEleve(source, eleve, syntheses_[1], dossiers_[1]); }

    // Reads into an object of its own, so the global Vurorer stays as the test left it.
    std::unique_ptr<TDonneesVurorer> LireCible()
    {
        auto d = std::make_unique<TDonneesVurorer>();
        d->LireFichierVurorer(vurorers_[1], 1);
        return d;
    }

    TGrilleTableau source;
    int eleve = 0;
    int autre = 0;
    // In these three arrays index 0 is the source class and 1 the destination.
    QString vurorers_[2];
    int32_t dossiers_[2] = {};
    int32_t syntheses_[2] = {};

private:
    std::unique_ptr<IServicesConseil> precedents_;
};

TEST_F(TransfertVurorerTest, VersUneSyntheseSansFichierDeVurorer)
{
    // The temporary folder's prefix is cut off because ecrire takes a path relative to it. The
    // student stands second in the source, so a copy that took the first row would bring 0 and 0
    // instead of 2 and 3.
    dossier.ecrire(vurorers_[0].mid(dossier.chemin().size()),
                   Vurorer2({autre, eleve}, {{{"0", "0", "", "0"}, {"2", "3", "CAP cuisine", "1"}},
                                             {{"1", "1", "", "1"}, {"0", "1", "", "4"}}}));
    QFile::remove(vurorers_[1]);
    // The council open in a window is not the one the copy reads.
    Vurorer.ViderDonneesVurorer();
    Vurorer.NombreElevesVurorer = 1;
    Vurorer.ClesElevesVurorer[0] = QStringLiteral("ouvert");

    Transferer();

    ASSERT_TRUE(QFile::exists(vurorers_[1]));
    auto d = LireCible();
    // The created council has ten periods although the source has two, and lists only the
    // transferred student, not the other one of the source.
    EXPECT_EQ(d->NombrePeriodesVurorer, 10);
    EXPECT_EQ(d->NombreMatieresVurorer, 0);
    ASSERT_EQ(d->NombreElevesVurorer, 1);
    EXPECT_EQ(d->ClesElevesVurorer[0], QString::number(eleve));
    // The first index is the student and the second the period: 2, 3, the text and 1 are the
    // source's first period.
    EXPECT_EQ(d->AvisSynthese[0][0], 2);
    EXPECT_EQ(d->AvisOrientation[0][0], 3);
    EXPECT_EQ(d->TextesOrientation[0][0], QStringLiteral("CAP cuisine"));
    EXPECT_EQ(d->AvisExamen[0][0], 1);
    EXPECT_EQ(d->AvisSynthese[0][1], 0);
    EXPECT_EQ(d->AvisOrientation[0][1], 1);
    EXPECT_EQ(d->AvisExamen[0][1], 4);
    EXPECT_EQ(Vurorer.NombreElevesVurorer, 1);
    EXPECT_EQ(Vurorer.ClesElevesVurorer[0], QStringLiteral("ouvert"));
    EXPECT_TRUE(messages->Messages().isEmpty());
}

TEST_F(TransfertVurorerTest, UnEleveDejaListeGardeUneSeuleEntree)
{
    dossier.ecrire(vurorers_[0].mid(dossier.chemin().size()),
                   Vurorer2({eleve}, {{{"3", "2", "", "2"}}, {{"4", "2", "", "3"}}}));
    // The student is already at rank 1 here, behind another one whose opinions must not move.
    dossier.ecrire(vurorers_[1].mid(dossier.chemin().size()),
                   Vurorer2({4242, eleve}, {{{"1", "1", "", "1"}, {"0", "0", "", "0"}},
                                            {{"1", "1", "", "1"}, {"0", "0", "", "0"}}}));
    Transferer();
    auto d = LireCible();
    EXPECT_EQ(d->NombrePeriodesVurorer, 2);
    ASSERT_EQ(d->NombreElevesVurorer, 2);
    EXPECT_EQ(d->ClesElevesVurorer[0], QStringLiteral("4242"));
    EXPECT_EQ(d->AvisSynthese[0][0], 1);
    EXPECT_EQ(d->ClesElevesVurorer[1], QString::number(eleve));
    // His old zeros are replaced in place: 3 from the source's first period, and exam 3 from its
    // second.
    EXPECT_EQ(d->AvisSynthese[1][0], 3);
    EXPECT_EQ(d->AvisExamen[1][1], 3);
}

TEST_F(TransfertVurorerTest, UnVurorerDejaPleinLeDitEtNeChangePas)
{
    dossier.ecrire(vurorers_[0].mid(dossier.chemin().size()),
                   Vurorer2({eleve}, {{{"3", "2", "", "2"}}, {{"4", "2", "", "3"}}}));
    QList<int> ids;
    QList<QStringList> periode;
    // Fills every place with ids from 5000 up, none meant to be the student's, since one already
    // listed would need no free place.
    for (int i = 0; i < TDonneesVurorer::NombreMaxEleves; ++i) {
        ids << 5000 + i;
        periode << QStringList{"1", "1", "", "1"};
    }
    const QByteArray plein = Vurorer2(ids, {periode, periode});
    dossier.ecrire(vurorers_[1].mid(dossier.chemin().size()), plein);
    Transferer();
    // Compared byte for byte, so a rewrite that altered the layout alone would fail too.
    EXPECT_EQ(dossier.lire(vurorers_[1].mid(dossier.chemin().size())), plein);
    const auto e = ChercherEleveParId(ListeEleves, eleve);
    ASSERT_TRUE(e);
    EXPECT_EQ(messages->Textes(),
              QStringList{"Les avis du vurorer de classe de l'élève " + QString(e->Nom) + " " + QString(e->Prenom)
                          + " n'ont pas été copiés dans la synthèse " + GetNomTableau(syntheses_[1], dossiers_[1], true)
                          + ", dont le vurorer de classe compte déjà 200 élèves."});
}

TEST_F(TransfertVurorerTest, SansFichierDeDepartRienNeChange)
{
    QFile::remove(vurorers_[0]);
    QFile::remove(vurorers_[1]);
    Transferer();
    // With no source council, no empty destination is created either.
    EXPECT_FALSE(QFile::exists(vurorers_[1]));
}

TEST_F(TransfertVurorerTest, UnEchecDEcritureEstSignale)
{
    dossier.ecrire(vurorers_[0].mid(dossier.chemin().size()), Vurorer2({eleve}, {{{"3", "2", "", "2"}}, {{"3", "2", "", "2"}}}));
    // A council of one period with no subject and no student; it stays readable, so the failure
    // comes from the write.
    dossier.ecrire(vurorers_[1].mid(dossier.chemin().size()), "1\r\n0\r\n0\r\n");
    QFile::setPermissions(vurorers_[1], QFileDevice::ReadOwner);
    Transferer();
    // Write permission is given back before the checks, so a failed one cannot leave the file
    // locked.
    QFile::setPermissions(vurorers_[1], QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(dossier.lire(vurorers_[1].mid(dossier.chemin().size())), QByteArray("1\r\n0\r\n0\r\n"));
    ASSERT_EQ(messages->Messages().size(), 1);
    // Only the start is compared, as the system's reason follows it.
    EXPECT_TRUE(messages->Textes().front().startsWith(
        "Erreur lors de la copie des avis du vurorer de classe (" + vurorers_[1] + ")  : "));
}

// Either council made private by another user: the refusal names that
// file by its path, with the system's reason, and no council is written.
TEST_F(TransfertVurorerTest, UnConseilPriveDUnAutreEstDitAvecSonChemin)
{
    const QByteArray contenuSource = Vurorer2({eleve}, {{{"3", "2", "", "2"}}, {{"3", "2", "", "2"}}});
    const QByteArray contenuCible = "1\r\n0\r\n0\r\n";
    for (int prive = 0; prive < 2; ++prive) {
        SCOPED_TRACE(prive == 0 ? "the source" : "the destination");
        // Both files are written anew on each turn, as the previous one changed their access.
        dossier.ecrire(vurorers_[0].mid(dossier.chemin().size()), contenuSource);
        dossier.ecrire(vurorers_[1].mid(dossier.chemin().size()), contenuCible);
        qvtest::OuvrirAuxAutres(CheminBase);
        QString raison;
        if (!qvtest::PreparerFichierIllisible(dossier.chemin(), vurorers_[prive],
                                              prive == 0 ? contenuSource : contenuCible, raison))
            GTEST_SKIP() << raison.toStdString();
        // Only this turn's message must be counted below.
        messages->Vider();
        {
            // Acts as the other user until the block closes, so the checks after it run as the
            // usual one. The name hides the fixture's autre.
            const qvtest::CommeUnAutre autre;
            Transferer();
        }
        EXPECT_EQ(messages->Textes(), QStringList{"Erreur lors de la copie des avis du vurorer de classe ("
                                                  + vurorers_[prive] + ")  : " + kAccesRefuse});
        // The private file is read by a special route first; the chmod then makes it readable for
        // the plain read below, which meets that same file on the second turn.
        EXPECT_EQ(qvtest::LireFichierIllisible(vurorers_[prive]), prive == 0 ? contenuSource : contenuCible);
        ::chmod(QFile::encodeName(vurorers_[prive]).constData(), 0644);
        EXPECT_EQ(dossier.lire(vurorers_[1].mid(dossier.chemin().size())), contenuCible);
    }
}

} // namespace

namespace {

class VurorerDemoTest : public qvtest::BaseTest
{
};

// The shipped councils read back whole: their students are their
// synthesis's, and they write back the same bytes.
TEST_F(VurorerDemoTest, LesVurorersDuJeuDeDemonstrationSeRelisent)
{
    Options.NombreMaxColonnes = 100;
    CheminBase = qvtest::CopierJeuDemo(dossier);
    ChargerBase();
    int lus = 0;
    for (const auto& synth : ListeSynth) {
        // A negative folder id means there is no folder to build a path from.
        if (synth->DossierId < 0)
            continue;
        const QString nomDossier = GetNomDossierSynthese(synth->DossierId);
        const QString nom = GetNomTableau(synth->TableauId, synth->DossierId, true);
        TGrilleTableau synthese;
        ASSERT_TRUE(synthese.Ouvrir(nomDossier, nom, true, CheminBase, true)) << nom.toStdString();
        QString chemin;
        ConstruireCheminTableau(CheminBase, nomDossier, nom, chemin, FichierVurorer, true);
        auto d = std::make_unique<TDonneesVurorer>();
        ASSERT_TRUE(d->LireFichierVurorer(chemin, 1)) << nom.toStdString();
        EXPECT_EQ(d->NombrePeriodesVurorer, synthese.GetNombrePeriodesNormales());
        // Fatal, because the loop below relies on this count.
        ASSERT_EQ(d->NombreElevesVurorer, synthese.GetNombreLignesEleves());
        for (int i = 0; i < d->NombreElevesVurorer; ++i)
            EXPECT_TRUE(synthese.EleveDansTableau(d->ClesElevesVurorer[i].toInt()));
        // Shows that cell text was read, not just counts and ids.
        EXPECT_FALSE(d->DonneesVurorer[TDonneesVurorer::LigneEleve1][0].isEmpty());
        QFile fichier(chemin);
        ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
        const QByteArray octets = fichier.readAll();
        d->EnregistrerFichierVurorer(dossier.fichier(QStringLiteral("relu")), false);
        EXPECT_EQ(dossier.lire(QStringLiteral("relu")), octets) << nom.toStdString();
        ++lus;
    }
    // Guards against a loop that skipped syntheses and so checked too little.
    EXPECT_EQ(lus, 4);
}

} // namespace
