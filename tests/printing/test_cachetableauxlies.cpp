// The print run's store of linked teacher tables and the folders' table
// lists kept with it, on a copy of the demonstration set: one load per
// state of a file while a run lasts, nothing kept once it ends.
#include "commun/basetest.h"
#include "commun/jeudemo.h"
#include "commun/octets.h"

#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/nomsdossiers.h"
#include "platform/marqueutilisation.h"
#include "printing/cachetableauxlies.h"
#include "tables/grilletableau.h"
#include "tables/procedurestableaux.h"
#include "tables/tableauxpartages.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

using namespace qv;

namespace {

const QString kDossierProf = QStringLiteral("GARNIER   Thomas");
const QString kTableauProf = QStringLiteral("3A");

class CacheTableauxLiesTest : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        CheminBase = qvtest::CopierJeuDemo(dossier);
        ChargerBase();
        CreerTableauxPartages();
        ConstruireCheminTableau(CheminBase, kDossierProf, kTableauProf, chemin_, FichierTableau, false);
    }
    void TearDown() override
    {
        LibererTableauxPartages();
        BaseTest::TearDown();
    }

    std::shared_ptr<TGrilleTableau> Charger()
    {
        bool libre = false;
        EtatChargement etat = EtatChargement::Charge;
        return ChargerTableauLieGarde(kDossierProf, kTableauProf, libre, etat);
    }

    // A file's or folder's date, to the nanosecond, and put back.
    static qint64 Date(const QString& Chemin) { return LireEtatFichier(Chemin).Date; }
    static void RemettreDate(const QString& Chemin, qint64 Date)
    {
        const timespec temps[2] = {{0, UTIME_OMIT}, {time_t(Date / 1000000000), long(Date % 1000000000)}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(Chemin).constData(), temps, 0), 0);
    }

    // Bytes De of file Fichier replaced by Vers; with GarderDate the file's
    // date is put back, so a change of the same length leaves no trace in
    // the file's state.
    static void Remplacer(const QString& Fichier, const QByteArray& De, const QByteArray& Vers, bool GarderDate)
    {
        const qint64 date = Date(Fichier);
        QFile f(Fichier);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray octets = f.readAll();
        f.close();
        const qsizetype at = octets.indexOf(De);
        ASSERT_GE(at, 0);
        octets.replace(at, De.size(), Vers);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(octets);
        f.close();
        if (GarderDate)
            RemettreDate(Fichier, date);
    }

    QString chemin_;
};

TEST_F(CacheTableauxLiesTest, UnRunChargeChaqueTableauUneFoisEtLeRunSuivantLeRelit)
{
    QString premier;
    {
        const TPorteeTableauxLies run;
        const auto a = Charger();
        ASSERT_TRUE(a);
        premier = a->GetAppreciation(0, 0);
        ASSERT_FALSE(premier.isEmpty());
        // Loaded and computed: the student's term average is there.
        EXPECT_FALSE(a->GetMoyenneEleve(0, 0).trimmed().isEmpty());
        EXPECT_EQ(Charger().get(), a.get());
        // A change the file's state does not show is not seen in the run.
        QString autre = premier;
        autre[0] = autre[0] == QLatin1Char('X') ? QLatin1Char('Y') : QLatin1Char('X');
        Remplacer(chemin_, qvtest::Cp(premier.toUtf8().constData()), qvtest::Cp(autre.toUtf8().constData()), true);
        EXPECT_EQ(Charger()->GetAppreciation(0, 0), premier);
    }
    // The next run reads the disk.
    const TPorteeTableauxLies run;
    EXPECT_NE(Charger()->GetAppreciation(0, 0), premier);
}

TEST_F(CacheTableauxLiesTest, UnTableauEnregistreOuMarquePendantLeRunEstRelu)
{
    const TPorteeTableauxLies run;
    const auto a = Charger();
    ASSERT_TRUE(a);
    const QString premier = a->GetAppreciation(0, 0);
    QString autre = premier;
    autre[0] = autre[0] == QLatin1Char('X') ? QLatin1Char('Y') : QLatin1Char('X');
    QThread::msleep(5);
    Remplacer(chemin_, qvtest::Cp(premier.toUtf8().constData()), qvtest::Cp(autre.toUtf8().constData()), false);
    const auto b = Charger();
    ASSERT_TRUE(b);
    EXPECT_NE(b.get(), a.get());
    EXPECT_EQ(b->GetAppreciation(0, 0), autre);
    // Marked in use by another workstation: not loaded, as a read would not.
    PoserMarqueUtilisation(chemin_);
    bool libre = true;
    EtatChargement etat = EtatChargement::Charge;
    EXPECT_FALSE(ChargerTableauLieGarde(kDossierProf, kTableauProf, libre, etat));
    EXPECT_FALSE(libre);
    OterMarqueUtilisation(chemin_);
}

TEST_F(CacheTableauxLiesTest, SansRunRienNEstGarde)
{
    EXPECT_FALSE(TableauxLiesGardes());
    EXPECT_EQ(TableauLie(), TableauAuxiliaire.get());
    {
        const TPorteeTableauxLies run;
        EXPECT_TRUE(TableauxLiesGardes());
        RetenirTableauLie(Charger());
        EXPECT_NE(TableauLie(), TableauAuxiliaire.get());
        // A load that failed leaves nothing to read, not some other table.
        ASSERT_TRUE(TableauAuxiliaire);
        RetenirTableauLie(nullptr);
        EXPECT_EQ(TableauLie(), nullptr);
    }
    EXPECT_EQ(TableauLie(), TableauAuxiliaire.get());
}

// The folders' lists: read once while a run lasts, again once it ends or
// once the list is written.
TEST_F(CacheTableauxLiesTest, LesListesDesDossiersSeLisentUneFoisParRun)
{
    const int32_t dossierProf = GetNumeroDossier(kDossierProf, false);
    ListeBase<TListTableaux> liste;
    ASSERT_TRUE(LireFichierListeTableaux(liste, false, dossierProf));
    ASSERT_FALSE(liste.empty());
    const int32_t id = liste.front()->Id;
    const QString nom = liste.front()->Nom;
    const QString fichier = CheminDossierTableaux(CheminBase, false, dossierProf) + kNomListeTableaux;
    // Another name of the same length, the file's date put back.
    const auto renommer = [&](const QString& De, const QString& Nom) {
        // The name field: its length byte, then its bytes.
        Remplacer(fichier, QByteArray(1, char(De.size())) + De.toLatin1(), QByteArray(1, char(Nom.size())) + Nom.toLatin1(), true);
    };
    QString autre = nom;
    autre[0] = autre[0] == QLatin1Char('Z') ? QLatin1Char('Y') : QLatin1Char('Z');
    {
        const TPorteeTableauxLies run;
        EXPECT_EQ(GetNomTableau(id, dossierProf, false), nom);
        renommer(nom, autre);
        EXPECT_EQ(GetNomTableau(id, dossierProf, false), nom);
        // Written through the program: forgotten at once, even within the
        // clock's tick (the dates put back).
        ListeBase<TListTableaux> relue;
        ASSERT_TRUE(LireFichierListeTableaux(relue, false, dossierProf));
        const QString repertoire = CheminDossierTableaux(CheminBase, false, dossierProf);
        const qint64 dateFichier = Date(fichier);
        const qint64 dateDossier = Date(repertoire);
        EnregistrerFichierListeTableaux(relue, CheminBase, false, dossierProf);
        RemettreDate(fichier, dateFichier);
        RemettreDate(repertoire, dateDossier);
        EXPECT_EQ(GetNomTableau(id, dossierProf, false), autre);
        renommer(autre, nom);
        EXPECT_EQ(GetNomTableau(id, dossierProf, false), autre);
    }
    EXPECT_EQ(GetNomTableau(id, dossierProf, false), nom);
    // Nor does the next run find the last one's list.
    const TPorteeTableauxLies suivant;
    EXPECT_EQ(GetNomTableau(id, dossierProf, false), nom);
}

} // namespace
