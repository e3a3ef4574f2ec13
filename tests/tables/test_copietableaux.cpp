// Copying and moving tables between folders of the demonstration set: the
// names taken, a moved grade table's synthesis links re-pointed, a moved
// table's files carried along or the source left whole, the syntheses a
// move could not re-point named, and a destination whose list is damaged.
#include "commun/basetest.h"
#include "commun/disquedefaillant.h"
#include "commun/fichierindelebile.h"
#include "commun/jeudemo.h"
#include "commun/listetableauxtest.h"
#include "commun/octets.h"

#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/nomsdossiers.h"
#include "base/parametresgeneraux.h"
#include "base/pedago.h"
#include "base/reglesbase.h"
#include "platform/erreursysteme.h"
#include "platform/marqueutilisation.h"
#include "platform/nomsfichiers.h"
#include "tables/copietableaux.h"
#include "tables/grilletableau.h"
#include "tables/procedurestableaux.h"
#include "tables/renommagetableau.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <optional>

using namespace qv;

namespace {

// Each test works on its own copy of the demonstration set, loaded in SetUp. A test calls Copier,
// then judges the result from three places: the lists read back through Noms, the files on disk,
// and the texts gathered in messages. Tables are addressed by name because the number a table gets
// in its destination is only known afterwards.
class CopieTableaux : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        CheminBase = qvtest::CopierJeuDemo(dossier, QString());
        ChargerBase();
        LireParametresGeneraux(CheminBase);
    }
    void TearDown() override
    {
        ListeTableaux.clear();
        BaseTest::TearDown();
    }
    // Dereferences the search result directly, so Id has to belong to a teacher in the loaded
    // list.
    static QString Prof(int32_t Id) { return GetNomDossierProfesseur(*ChercherParId(ListeProfesseurs, Id)); }

    // Another workstation damages the source list while the move writes its
    // new table, when the Nth file of the destination is written (its list
    // first, then the table's own file). The move cannot know which entry to
    // take out: it deletes nothing and takes its copy back.
    void DeplacerPendantQueLaSourceSAbime(int Fichier)
    {
        QStringList nonMises;
        const QByteArray tableau = dossier.lire(QStringLiteral("Notes/Doss1/tableau.1"));
        ASSERT_FALSE(tableau.isEmpty());
        // The canonical form is what the written paths are compared with. The closing slash keeps
        // the prefix test to this one folder: without it "Doss3" would also match a "Doss30".
        const QString destination = QFileInfo(CheminBase + QStringLiteral("Notes/Doss3")).canonicalFilePath() + u'/';
        QStringList ecrits;
        {
            // The predicate returns false on every path, so no write is refused here. The object
            // serves as a probe that runs code at the exact moment the move writes a file.
            qvtest::EcritureRefusee disque(
                [&](const QString& Ecrit, unsigned long) {
                    // A path counts once however often it is written, so a second write of the
                    // list does not shift the rank. With Fichier at 2, the list makes the size 1
                    // and the table's file makes it 2, which is when the source list is
                    // overwritten.
                    if (Ecrit.startsWith(destination) && !ecrits.contains(Ecrit)) {
                        ecrits << Ecrit;
                        if (ecrits.size() == Fichier)
                            dossier.ecrire(QStringLiteral("Notes/Doss1/table.tab"), QByteArray("\x05\x00\x00", 3));
                    }
                    return false;
                },
                ENOSPC);
            EXPECT_EQ(Copier(false, true, 1, QStringLiteral("6A"), 3, nonMises), EtatCopie::EchecEcriture);
        }
        // Proves that the Nth file was really reached. If the move had stopped earlier, the source
        // list would never have been damaged and the checks below would say nothing about that
        // case.
        ASSERT_GE(ecrits.size(), Fichier);
        EXPECT_EQ(dossier.lire(QStringLiteral("Notes/Doss1/tableau.1")), tableau);
        // "6A-1" is the name the move draws in folder 3, which already holds a "6A". Its absence
        // shows that the new entry was taken back out of the destination's list.
        EXPECT_FALSE(Noms(3, false).contains(QStringLiteral("6A-1")));
        ASSERT_FALSE(messages->Textes().isEmpty());
        EXPECT_TRUE(messages->Textes().last().contains(QStringLiteral("n'a pas été déplacé")))
            << messages->Textes().join(u'|').toStdString();
    }
    static QStringList Noms(int32_t Dossier, bool Synthese) { return qvtest::NomsListeTableaux(Synthese, Dossier); }
    // Builds the two folder names from their numbers and finds the table's number by looking Nom
    // up in the source list, so that list must be readable and must name the table when this is
    // called. NonMises is handed on as it is, and the tests read from it the syntheses whose links
    // were not re-pointed.
    EtatCopie Copier(bool Synthese, bool Deplacer, int32_t Source, const QString& Nom, int32_t Destination,
                     QStringList& NonMises)
    {
        const QString src = Synthese ? GetNomDossierSynthese(Source) : Prof(Source);
        const QString dst = Synthese ? GetNomDossierSynthese(Destination) : Prof(Destination);
        return CopierDeplacerTableau(Synthese, Deplacer, src, Source, Nom, GetIdTableauParNom(Nom, Source, Synthese),
                                     dst, Destination, NonMises);
    }
};

} // namespace

TEST_F(CopieTableaux, LesNomsPrisDansLeDossierDeDestination)
{
    QStringList rien;
    // Into its own folder: " (bis)", then the 22 first characters and "-1".
    ASSERT_EQ(Copier(false, false, 1, QStringLiteral("4A"), 1, rien), EtatCopie::Copie);
    ASSERT_EQ(Copier(false, false, 1, QStringLiteral("4A"), 1, rien), EtatCopie::Copie);
    ASSERT_EQ(Copier(false, false, 1, QStringLiteral("4A"), 1, rien), EtatCopie::Copie);
    // The first copy takes "4A (bis)". The second finds it taken and gets "-1", the third gets
    // "-2". The new entries come after the existing ones, in the order they were made.
    EXPECT_EQ(Noms(1, false), (QStringList{"6A", "4A", "4A (bis)", "4A (bis)-1", "4A (bis)-2"}));

    struct Cas
    {
        const char* nom;
        bool copie;
        const char* attendu;
    };
    // The limit counts characters, not bytes. "Histoire-géographie 4A" has 22, so only 3 of the 6
    // in " (bis)" fit, which gives "(b" at the end. "Un nom de vingt-cinq car." has exactly 25 and
    // is left whole.
    const Cas cas[] = {
        {"Histoire-géographie 4A", true, "Histoire-géographie 4A (b"}, // cut to 25
        {"Tout nouveau", false, "Tout nouveau"},
        {"6A", false, "6A-1"},                                            // moved into a folder that holds it
        {"4A", false, "4A-1"},                                            // moved into its own folder
        {"Un nom de vingt-cinq car.", false, "Un nom de vingt-cinq car."},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(NomTableauDestination(QString::fromUtf8(c.nom), c.copie, false, 1), QString::fromUtf8(c.attendu))
            << c.nom;
    // Past 99 copies the numbered name still fits 25 characters.
    ASSERT_TRUE(Copier(false, true, 1, QStringLiteral("4A"), 1, rien) == EtatCopie::Copie);
    // Moving a table into its own folder renames it: the entry being moved still holds "4A" when
    // the name is chosen, so the table becomes "4A-1" and goes to the end of the list.
    EXPECT_EQ(Noms(1, false).last(), QStringLiteral("4A-1"));
}

TEST_F(CopieTableaux, UnTableauDeplaceEmmeneLesLiensDeLaSynthese)
{
    // Synthesis 6A (folder 1, number 1) imports teacher 1's table 6A.
    TGrilleTableau avant;
    ASSERT_TRUE(avant.Ouvrir(GetNomDossierSynthese(1), QStringLiteral("6A"), false, CheminBase, true));
    const int premiere = avant.GetNombrePeriodesNormales() == 2 ? 1 : 2;
    // Keeps the period and column of each link that points at folder 1, table 1 before the move.
    // The same cells are read again afterwards, when nothing in them recalls the old table any
    // more.
    QList<QPair<int, int>> liees;
    for (int p = premiere; p < avant.GetNombrePeriodes(); ++p)
        for (int c = 0; c < avant.GetNombreColonnes(p, true); ++c)
            if (avant.GetTypePeriode(p, true) < 2 && avant.GetIdDossierLien(c, p) == 1 && avant.GetIdTableauLien(c, p) == 1)
                liees.append({p, c});
    // With no linked column the loop after the move would run zero times and pass without checking
    // anything.
    ASSERT_FALSE(liees.isEmpty());

    QStringList nonMises;
    // Teacher 3 holds a "6A" already.
    ASSERT_EQ(Copier(false, true, 1, QStringLiteral("6A"), 3, nonMises), EtatCopie::Copie);
    EXPECT_TRUE(nonMises.isEmpty());
    EXPECT_EQ(Noms(1, false), QStringList{"4A"});
    EXPECT_FALSE(ExisteFichier(CheminBase + QStringLiteral("Notes/Doss1/tableau.1")));
    // The number is drawn from those of folder 3, so it has to be looked up under the new name.
    // The links must carry this number along with the new folder.
    const int32_t nouveau = GetIdTableauParNom(QStringLiteral("6A-1"), 3, false);
    ASSERT_GT(nouveau, 0);

    TGrilleTableau apres;
    ASSERT_TRUE(apres.Ouvrir(GetNomDossierSynthese(1), QStringLiteral("6A"), false, CheminBase, true));
    const QString nomProf3 = GetNomProfesseur(3);
    for (const auto& [p, c] : liees) {
        EXPECT_EQ(apres.GetIdDossierLien(c, p), 3) << p << "/" << c;
        EXPECT_EQ(apres.GetIdTableauLien(c, p), nouveau) << p << "/" << c;
        EXPECT_EQ(apres.GetProfesseurColonne(p, c, 1, false), 3) << p << "/" << c;
    }
    // The team file holds its own folder and table numbers for each link, apart from those in the
    // grid. Both have to be re-pointed, or the synthesis would disagree with its team.
    ListeBase<TPedago> equipe;
    ASSERT_TRUE(LireFichierPedago(equipe, 1, 1));
    EXPECT_TRUE(std::any_of(equipe.begin(), equipe.end(),
                            [&](const auto& e) { return e->IdDossierLien == 3 && e->IdTableauLien == nouveau; }));
}

TEST_F(CopieTableaux, UnDeplacementDontLaListeSourceNePeutEtreEcriteFinitSesLiens)
{
    QStringList nonMises;
    // Every write into the source folder fails: its list once the copies are done.
    const QString source = QFileInfo(CheminBase + QStringLiteral("Notes/Doss1")).canonicalFilePath() + u'/';
    {
        // Only writes under the source folder are refused. The removal of tableau.1 still
        // succeeds, so the move reaches the state under test: the file is gone and the source list
        // is still the old one.
        qvtest::EcritureRefusee disque([&](const QString& Fichier, unsigned long) { return Fichier.startsWith(source); },
                                       ENOSPC);
        ASSERT_EQ(Copier(false, true, 1, QStringLiteral("6A"), 3, nonMises), EtatCopie::Copie);
    }
    EXPECT_TRUE(nonMises.isEmpty());
    EXPECT_FALSE(ExisteFichier(CheminBase + QStringLiteral("Notes/Doss1/tableau.1")));
    const int32_t nouveau = GetIdTableauParNom(QStringLiteral("6A-1"), 3, false);
    ASSERT_GT(nouveau, 0);
    // The syntheses' links follow the table all the same.
    ListeBase<TPedago> equipe;
    ASSERT_TRUE(LireFichierPedago(equipe, 1, 1));
    EXPECT_TRUE(std::any_of(equipe.begin(), equipe.end(),
                            [&](const auto& e) { return e->IdDossierLien == 3 && e->IdTableauLien == nouveau; }));
    // The new link must replace the old one, not stand beside it. An entry left on folder 1, table
    // 1 would point at a file that no longer exists.
    EXPECT_FALSE(std::any_of(equipe.begin(), equipe.end(),
                             [&](const auto& e) { return e->IdDossierLien == 1 && e->IdTableauLien == 1; }));
    // What is left is said: the source list still names the table.
    EXPECT_TRUE(Noms(1, false).contains(QStringLiteral("6A")));
    ASSERT_FALSE(messages->Textes().isEmpty());
    EXPECT_TRUE(messages->Textes().last().startsWith(
        TexteListeSourceNonMiseAJour(Prof(1), QStringLiteral("6A"), Prof(3), QStringLiteral("6A-1"), true)))
        << messages->Textes().join(u'|').toStdString();
}

TEST_F(CopieTableaux, UneSyntheseEnUsageNEstPasPasseeSousSilence)
{
    // The mark makes synthesis 6A count as in use, so its links cannot be rewritten. The move
    // still returns Copie: a link that stays behind is reported through nonMises and does not
    // cancel the move.
    ASSERT_TRUE(PoserMarqueUtilisation(CheminBase + QStringLiteral("Synth/Doss1/Synth.1")));
    QStringList nonMises;
    ASSERT_EQ(Copier(false, true, 1, QStringLiteral("6A"), 3, nonMises), EtatCopie::Copie);
    EXPECT_EQ(nonMises, QStringList{QStringLiteral("Conseils de classe/6A")});
    EXPECT_TRUE(TexteLiensNonMisAJour(nonMises).contains(QStringLiteral("Conseils de classe/6A")));
    // No synthesis left behind gives an empty text, so a clean move has no warning to show.
    EXPECT_TRUE(TexteLiensNonMisAJour({}).isEmpty());
}

TEST_F(CopieTableaux, UneSyntheseDeplaceeEmporteSonConseilEtSonEquipe)
{
    // Both files are read before the move, since it takes them out of folder 1. They are compared
    // byte for byte with what arrives under the new number.
    const QByteArray conseil = dossier.lire(QStringLiteral("Synth/Doss1/vurorer.1"));
    const QByteArray equipe = dossier.lire(QStringLiteral("Synth/Doss1/pedago.1"));
    ASSERT_FALSE(conseil.isEmpty());
    QStringList nonMises;
    ASSERT_EQ(Copier(true, true, 1, QStringLiteral("6A"), 2, nonMises), EtatCopie::Copie);
    const int32_t id = GetIdTableauParNom(QStringLiteral("6A"), 2, true);
    ASSERT_GT(id, 0);
    const QString dossier2 = QStringLiteral("Synth/Doss2/");
    EXPECT_EQ(dossier.lire(dossier2 + QStringLiteral("vurorer.") + QString::number(id)), conseil);
    EXPECT_EQ(dossier.lire(dossier2 + QStringLiteral("pedago.") + QString::number(id)), equipe);
    // Nothing left behind for the next synthesis of number 1 in folder 1.
    EXPECT_FALSE(ExisteFichier(CheminBase + QStringLiteral("Synth/Doss1/vurorer.1")));
    EXPECT_FALSE(ExisteFichier(CheminBase + QStringLiteral("Synth/Doss1/pedago.1")));
    EXPECT_FALSE(Noms(1, true).contains(QStringLiteral("6A")));

    // A copy leaves the source whole and starts without a council.
    ASSERT_EQ(Copier(true, false, 1, QStringLiteral("5A"), 2, nonMises), EtatCopie::Copie);
    EXPECT_TRUE(Noms(1, true).contains(QStringLiteral("5A")));
    // The copy gets the " (bis)" suffix, while the moved 6A above kept its name.
    EXPECT_TRUE(Noms(2, true).contains(QStringLiteral("5A (bis)")));

    // In use elsewhere, or damaged: refused, said, nothing done.
    ASSERT_TRUE(PoserMarqueUtilisation(CheminBase + QStringLiteral("Synth/Doss1/Synth.3")));
    EXPECT_EQ(Copier(true, true, 1, QStringLiteral("4A"), 2, nonMises), EtatCopie::EnUsage);
    EXPECT_EQ(messages->Textes().last(), QStringLiteral("Impossible de récupérer le tableau Conseils de classe/4A car "
                                                        "celui-ci est déjà ouvert sur un autre poste."));
    // Overwrites the file of synthesis 3A only. Its list entry stays intact, so the table is found
    // by name and the refusal comes from reading its contents.
    dossier.ecrire(QStringLiteral("Synth/Doss1/Synth.4"), QByteArray("3\r\nabimé\r\n"));
    EXPECT_EQ(Copier(true, true, 1, QStringLiteral("3A"), 2, nonMises), EtatCopie::Endommage);
    EXPECT_EQ(messages->Textes().last(),
              QStringLiteral("Impossible de récupérer le tableau Conseils de classe/3A car celui-ci est endommagé."));
    EXPECT_TRUE(Noms(1, true).contains(QStringLiteral("3A")));
    EXPECT_TRUE(Noms(1, true).contains(QStringLiteral("4A")));
}

TEST_F(CopieTableaux, UnDeplacementSansNouveauFichierGardeLaSource)
{
    QStringList nonMises;
    {
        // The destination's list goes through, the table's file does not.
        qvtest::EcritureDefaillante disque(1000, ENOSPC);
        EXPECT_EQ(Copier(false, true, 1, QStringLiteral("6A"), 3, nonMises), EtatCopie::EchecEcriture);
    }
    // The source may only go once the new file is complete. Deleting it earlier would lose the
    // table here, where the copy fails halfway.
    EXPECT_TRUE(ExisteFichier(CheminBase + QStringLiteral("Notes/Doss1/tableau.1")));
    EXPECT_TRUE(Noms(1, false).contains(QStringLiteral("6A")));

    // A source gone from the disk is not blamed on another workstation.
    ASSERT_TRUE(QFile::remove(CheminBase + QStringLiteral("Notes/Doss1/tableau.2")));
    EXPECT_EQ(Copier(false, false, 1, QStringLiteral("4A"), 3, nonMises), EtatCopie::Endommage);
    EXPECT_TRUE(messages->Textes().last().endsWith(QStringLiteral("car celui-ci est endommagé.")));
}

namespace {

// A folder where each free number's file of that kind would go: nothing can
// be written under the name the next table draws.
void BarrerNumerosLibres(const QString& Dossier, const QString& Prefixe, const ListeBase<TListTableaux>& Liste)
{
    // A directory standing at a path prevents a file of that name from being opened for writing.
    // Numbers already in Liste are skipped because the new table cannot draw them. With 1 and 2
    // listed, the directories start at 3. Dossier must end with a slash, as the path is built by
    // plain joining.
    for (int id = 1; id <= 200; ++id)
        if (!ChercherTableauParId(Liste, id))
            QDir().mkpath(Dossier + Prefixe + QString::number(id));
}

void DebarrerNumeros(const QString& Dossier, const QString& Prefixe)
{
    // Goes over the listed numbers too. That is harmless, since rmdir removes only empty
    // directories and leaves a table's real file alone.
    for (int id = 1; id <= 200; ++id)
        QDir().rmdir(Dossier + Prefixe + QString::number(id));
}

} // namespace

TEST_F(CopieTableaux, UnDeplacementEmporteChaqueFichierOuNeTouchePasALaSource)
{
    const QString source = QStringLiteral("Synth/Doss1/");
    const QString destination = CheminBase + QStringLiteral("Synth/Doss2/");
    const QByteArray tableau = dossier.lire(source + QStringLiteral("Synth.1"));
    const QByteArray conseil = dossier.lire(source + QStringLiteral("vurorer.1"));
    const QByteArray equipe = dossier.lire(source + QStringLiteral("pedago.1"));
    ASSERT_FALSE(conseil.isEmpty());
    ASSERT_FALSE(equipe.isEmpty());
    const QStringList nomsSource = Noms(1, true);
    const QStringList nomsDestination = Noms(2, true);
    // Read once and used down to the end of the test. It stays true because each refused move must
    // leave folder 2 unchanged and the moves in between only touch the teachers' folders.
    ListeBase<TListTableaux> liste;
    ASSERT_TRUE(LireFichierListeTableaux(liste, true, 2));

    // Whichever file of the new synthesis cannot be written, nothing of the
    // source goes and nothing of the new one stays; the file is named.
    for (const char* prefixe : {"Synth.", "vurorer.", "pedago."}) {
        SCOPED_TRACE(prefixe);
        // Without this, a message from the previous round could satisfy the check on this one.
        messages->Vider();
        BarrerNumerosLibres(destination, QString::fromLatin1(prefixe), liste);
        QStringList nonMises;
        EXPECT_EQ(Copier(true, true, 1, QStringLiteral("6A"), 2, nonMises), EtatCopie::EchecEcriture);
        // The barriers go before the next round, so that each round blocks a single kind of file.
        // Otherwise "Synth." would stay blocked and the move would never get as far as the council
        // or the team.
        DebarrerNumeros(destination, QString::fromLatin1(prefixe));
        ASSERT_FALSE(messages->Textes().isEmpty());
        if (QLatin1String(prefixe) != QLatin1String("Synth.")) {
            EXPECT_TRUE(messages->Textes().last().contains(destination + QString::fromLatin1(prefixe)))
                << messages->Textes().last().toStdString();
        }
        EXPECT_EQ(dossier.lire(source + QStringLiteral("Synth.1")), tableau);
        EXPECT_EQ(dossier.lire(source + QStringLiteral("vurorer.1")), conseil);
        EXPECT_EQ(dossier.lire(source + QStringLiteral("pedago.1")), equipe);
        EXPECT_EQ(Noms(1, true), nomsSource);
        EXPECT_EQ(Noms(2, true), nomsDestination);
    }

    // A recap table's calculation file goes with it.
    const QByteArray calcul("calcul de la moyenne");
    dossier.ecrire(QStringLiteral("Notes/Doss1/calcul.2"), calcul);
    QStringList nonMises;
    // The name is asked for before the move. Afterwards the moved table itself would hold it, and
    // the same call would answer with the next numbered name.
    const QString nom = NomTableauDestination(QStringLiteral("4A"), false, false, 3);
    ASSERT_EQ(Copier(false, true, 1, QStringLiteral("4A"), 3, nonMises), EtatCopie::Copie);
    const int32_t id = GetIdTableauParNom(nom, 3, false);
    ASSERT_GT(id, 0);
    EXPECT_EQ(dossier.lire(QStringLiteral("Notes/Doss3/calcul.") + QString::number(id)), calcul);
    EXPECT_FALSE(ExisteFichier(CheminBase + QStringLiteral("Notes/Doss1/calcul.2")));

    // A synthesis without a council does not inherit one left under its new
    // number by an older synthesis.
    ASSERT_TRUE(QFile::remove(CheminBase + QStringLiteral("Synth/Doss1/vurorer.1")));
    // The number the synthesis will draw is not known yet, so a foreign council is laid under each
    // free one. Whichever is drawn, the move has to remove what it finds there, since 6A brings no
    // council of its own to overwrite it.
    for (int n = 1; n <= 200; ++n)
        if (!ChercherTableauParId(liste, n))
            dossier.ecrire(QStringLiteral("Synth/Doss2/vurorer.") + QString::number(n), "conseil d'une autre");
    const QString nomSynthese = NomTableauDestination(QStringLiteral("6A"), false, true, 2);
    ASSERT_EQ(Copier(true, true, 1, QStringLiteral("6A"), 2, nonMises), EtatCopie::Copie);
    const int32_t synthese = GetIdTableauParNom(nomSynthese, 2, true);
    ASSERT_GT(synthese, 0);
    EXPECT_FALSE(ExisteFichier(destination + QStringLiteral("vurorer.") + QString::number(synthese)));
    EXPECT_EQ(dossier.lire(QStringLiteral("Synth/Doss2/pedago.") + QString::number(synthese)), equipe);
}

TEST_F(CopieTableaux, UneListeDeDestinationEndommageeArreteLaCopieUneFois)
{
    const QStringList avant = Noms(1, false);
    dossier.ecrire(QStringLiteral("Notes/Doss3/table.tab"), qvtest::ListeTableauxTronquee());
    QStringList nonMises;
    EXPECT_EQ(Copier(false, true, 1, QStringLiteral("6A"), 3, nonMises), EtatCopie::ListeIllisible);
    // One refusal gives one message, even if several steps of the move run into the same damaged
    // list.
    ASSERT_EQ(messages->Textes().size(), 1);
    EXPECT_TRUE(messages->Textes().front().startsWith(
        QStringLiteral("Erreur pendant la lecture de la liste des tableaux du dossier : ")));
    EXPECT_EQ(Noms(1, false), avant);
    EXPECT_TRUE(ExisteFichier(CheminBase + QStringLiteral("Notes/Doss1/tableau.1")));
}

TEST_F(CopieTableaux, LesNomsNumerotesSArretentAMilleMoinsUn)
{
    ListeBase<TListTableaux> liste;
    liste.push_back(std::make_shared<TListTableaux>(1, QStringLiteral("T"), TypeTableau::Professeur, 1, true, 0.0));
    // Takes "T-1" to "T-998" under numbers 2 to 999, which leaves "T-999" as the last name to
    // give. Once that one is added too, under number 1000, no name is left.
    for (int n = 1; n < kDernierNumeroCopie; ++n)
        liste.push_back(std::make_shared<TListTableaux>(n + 1, QStringLiteral("T-") + QString::number(n),
                                                        TypeTableau::Professeur, 1, true, 0.0));
    EnregistrerFichierListeTableaux(liste, CheminBase, false, 5);
    EXPECT_EQ(NomTableauDestination(QStringLiteral("T"), false, false, 5), QStringLiteral("T-999"));
    liste.push_back(std::make_shared<TListTableaux>(1000, QStringLiteral("T-999"), TypeTableau::Professeur, 1, true,
                                                    0.0));
    EnregistrerFichierListeTableaux(liste, CheminBase, false, 5);
    // An empty name is the answer when nothing is free, so a caller has to test for it before
    // creating an entry.
    EXPECT_EQ(NomTableauDestination(QStringLiteral("T"), false, false, 5), QString());
    // A name no number can mend (a blank at its start) ends there too.
    EXPECT_EQ(NomTableauDestination(QStringLiteral(" T"), false, false, 5), QString());

    // The move of a "T" there is refused and said; the source stays.
    ListeBase<TListTableaux> source;
    ASSERT_TRUE(LireFichierListeTableaux(source, false, 1));
    // Only the list entry changes its name. The table keeps number 1 and its file tableau.1, which
    // is enough for Copier to find it as "T".
    ASSERT_EQ(RenommerEntreesListe(source, QStringLiteral("6A"), QStringLiteral("T")), 1);
    EnregistrerFichierListeTableaux(source, CheminBase, false, 1);
    QStringList nonMises;
    EXPECT_EQ(Copier(false, true, 1, QStringLiteral("T"), 5, nonMises), EtatCopie::SansNomLibre);
    EXPECT_EQ(messages->Textes().last(), QStringLiteral("Impossible de récupérer le tableau ") + Prof(1)
                                             + QStringLiteral("/T car le dossier de destination n'a plus de nom "
                                                              "libre pour celui-ci."));
    EXPECT_TRUE(Noms(1, false).contains(QStringLiteral("T")));
    EXPECT_TRUE(ExisteFichier(CheminBase + QStringLiteral("Notes/Doss1/tableau.1")));
}

TEST_F(CopieTableaux, UneListeSourceAbimeeAvantLesFichiersAnnexesNeLaissePasLeTableauEnDouble)
{
    DeplacerPendantQueLaSourceSAbime(1);
}

TEST_F(CopieTableaux, UneListeSourceAbimeeAvantLaSuppressionNeLaissePasLeTableauEnDouble)
{
    // By the second file the destination already has its new list entry, so there is more to take
    // back than in the case before.
    DeplacerPendantQueLaSourceSAbime(2);
}

// A file that will not go is said on both ends of a move: a source that
// stays takes the copy back, and a copy that cannot be taken back is named.
TEST_F(CopieTableaux, UnFichierQuiNePeutPartirEstDitDesDeuxCotesDuDeplacement)
{
    QStringList nonMises;
    const QStringList sourceAvant = Noms(1, false);
    const QStringList destinationAvant = Noms(3, false);
    {
        const qvtest::FichierIndelebile indelebile(CheminBase + QStringLiteral("Notes/Doss1/tableau.1"));
        EXIGER_INDELEBILE(indelebile);
        EXPECT_EQ(Copier(false, true, 1, QStringLiteral("6A"), 3, nonMises), EtatCopie::EchecEcriture);
    }
    // Folder 3 had already received its copy when the source file refused to go. Both lists must
    // read as before, or the table would exist twice.
    EXPECT_EQ(Noms(1, false), sourceAvant);
    EXPECT_EQ(Noms(3, false), destinationAvant);
    ASSERT_FALSE(messages->Textes().isEmpty());
    EXPECT_TRUE(messages->Textes().last().startsWith(QStringLiteral("Le tableau ") + Prof(1)
                                                     + QStringLiteral("/6A n'a pas été déplacé : le fichier ")))
        << messages->Textes().last().toStdString();
    EXPECT_TRUE(messages->Textes().last().endsWith(QStringLiteral(" n'a pas pu être supprimé : ") + kAccesRefuse))
        << messages->Textes().last().toStdString();

    // The new synthesis's council, the first file written once its table
    // file is there, cannot be written, and that table file will not go.
    messages->Vider();
    const QString destination = QFileInfo(CheminBase + QStringLiteral("Synth/Doss2")).canonicalFilePath() + u'/';
    // Taken before the move, so that the new table's file can be recognised as the one name
    // missing from it.
    const QStringList synthesesAvant = QDir(destination).entryList({QStringLiteral("Synth.*")}, QDir::Files);
    // Declared outside the block so that the new file stays undeletable after the disk is back to
    // normal. The predicate fills it during the move, as the file's name is not known earlier.
    std::optional<qvtest::FichierIndelebile> copie;
    {
        qvtest::EcritureRefusee disque(
            [&](const QString& Fichier, unsigned long) {
                if (!Fichier.startsWith(destination))
                    return false;
                // Each write into the folder first looks for a new synthesis file. While there is
                // none, the write is let through, which covers the list and the table's file. The
                // first write after it appears locks that file and is refused, and so is each
                // later write into this folder.
                for (const QString& f : QDir(destination).entryList({QStringLiteral("Synth.*")}, QDir::Files))
                    if (!copie && !synthesesAvant.contains(f))
                        copie.emplace(destination + f);
                return copie.has_value();
            },
            ENOSPC);
        EXPECT_EQ(Copier(true, true, 1, QStringLiteral("6A"), 2, nonMises), EtatCopie::EchecEcriture);
    }
    ASSERT_TRUE(copie);
    EXIGER_INDELEBILE(*copie);
    EXPECT_TRUE(Noms(1, true).contains(QStringLiteral("6A")));
    // The table is now in both folders: the source was kept because the move failed, and the copy
    // could not be removed. The last message must therefore name the copy in folder 2, not the
    // source.
    EXPECT_TRUE(Noms(2, true).contains(QStringLiteral("6A")));
    EXPECT_EQ(messages->Textes().last(), MessageTableauNonSupprime(QStringLiteral("6A"), GetNomDossierSynthese(2))
                                             + kAccesRefuse)
        << messages->Textes().join(u'|').toStdString();
}
