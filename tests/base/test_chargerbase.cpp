/*
 * Checks what ChargerBase puts into the global lists from a data folder, and what it does to the
 * folder itself. Three folders are tried: one built byte by byte with a record in each base file,
 * an empty one, and a copy of the shipped demo set. Contenu takes a snapshot of a folder, and
 * comparing snapshots around the call shows whether loading created, changed or removed a file.
 * The demo test then follows the ids from list to list to prove that the records fit together.
 */
#include "commun/basetest.h"
#include "commun/dossiertest.h"
#include "commun/gardes.h"
#include "commun/octets.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/parametresgeneraux.h"
#include "base/synthclasses.h"
#include "platform/boitemessage.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <gtest/gtest.h>

#include <map>

using namespace qv;
using qvtest::Cp;
using qvtest::DossierTest;
using qvtest::Octets;

namespace {

// The source tree, where the shipped demo set lies.
QString DossierSources()
{
    return QStringLiteral(QV_DOSSIER_SOURCES);
}

// Every file of a data folder, by relative path.
std::map<QString, QByteArray> Contenu(const QString& dossier)
{
    // The map sorts by relative path, so two snapshots compare with == whatever order the iterator
    // returns, and folders in different places can be compared. Subfolders are included, so a list
    // rewritten deeper down is noticed too.
    std::map<QString, QByteArray> fichiers;
    QDirIterator it(dossier, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString chemin = it.next();
        QFile f(chemin);
        // An ASSERT would not build here, because it returns without a value and this function
        // returns a map. After a failed open the test goes on and is marked as failed.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << chemin.toStdString();
        fichiers[QDir(dossier).relativeFilePath(chemin)] = f.readAll();
    }
    return fichiers;
}

using ChargerBaseTest = qvtest::BaseTest;

// One record or two of every base file, at the offsets of their newest layouts.
void EcrireBaseMinimale(const DossierTest& d)
{
    // The header opens with the record count, here 1, then the next id to hand out: the 7 comes
    // back as ProchainIdClasse, as the 40 of the student file does as ProchainIdEleve. The fields
    // have no separators, so one wrong width shifts whatever follows it.
    d.ecrire("Quarvelo.db0", Octets()
                                 .u16(1).u16(7).u16(2).zeros(8)
                                 .i32(3).texte("6A", 8).texte(Cp("Sixième A"), 25).i32(2).i32(0)
                                 .i16(1).i16(0).i16(0));
    Octets eleve;
    eleve.u16(1).u16(40).u16(2).zeros(8);
    // Student 12 points to class 3 of Quarvelo.db0 and, through the key ABCDE, to the parents'
    // record of Quarvelo.db5. The six option codes come in a row; the second, 030102, is the one
    // expected at Options[1].
    eleve.i32(12).texte(Cp("DUPRÉ"), 25).texte("Lou", 25).texte("04/05/2014", 10).i32(3).texte("26012", 5)
        .texte("F", 1).u8(2).booleen(false)
        .texte("030201", 6).texte("030102", 6).texte("", 6).texte("", 6).texte("", 6).texte("", 6)
        .booleen(true).texte("ABCDE", 5).texte("0712600444A", 11).i32(0).i32(0).i32(40012)
        .texte("Dijon", 35);
    d.ecrire("Quarvelo.db1", eleve);
    d.ecrire("Quarvelo.db2", Octets()
                                 .u16(1).u16(2).u16(1).zeros(8)
                                 .i32(2).texte("ROUSSEL", 25).texte("Nathalie", 25).u8(1).i32(5)
                                 .texte("P002", 8).texte("Salle 12", 50));
    Octets matieres;
    matieres.u16(1).u16(5);
    // The 32 subject colours sit inside the header, before its last fields. Each differs from its
    // neighbours, so a shifted read shows: the last is 32 times 0x010101, that is 0x202020, the
    // value expected in CouleursMatieres[31].
    for (int i = 0; i < 32; ++i)
        matieres.u32(0x010101u * uint32_t(i + 1));
    matieres.u16(2).zeros(8);
    matieres.i32(5).texte("MATHS", 6).texte("061300", 6).texte("", 6).texte("", 6).texte("", 6).texte("", 6)
        .texte(Cp("Mathématiques"), 60).u8(13).u8(23).i16(2).i16(0);
    d.ecrire("Quarvelo.db3", matieres);
    d.ecrire("Quarvelo.db4", Octets()
                                 .u16(1).u16(1).u16(0).zeros(8)
                                 .i32(1).texte("Conseils de classe", 25).texte("secret", 8));
    // The two responsible persons alternate field by field rather than one whole person after the
    // other: both first names, then both first address lines, then both second lines. The second
    // person's empty second address line still takes its full place.
    d.ecrire("Quarvelo.db5", Octets()
                                 .u16(1).u16(1).zeros(8)
                                 .texte("ABCDE", 5).u8(1).u8(0).texte(Cp("DUPRÉ"), 25).texte(Cp("DUPRÉ"), 25)
                                 .texte("Anne", 25).texte("Marc", 25)
                                 .texte("3 rue du Moulin", 35).texte("8 rue de la Gare", 35)
                                 .texte(Cp("Bât. B"), 35).texte("", 35)
                                 .texte("71100", 10).texte("21000", 10)
                                 .texte(Cp("Chalon-sur-Saône"), 35).texte("Dijon", 35)
                                 .texte("06 11 22 33 44", 20).texte("03 80 00 00 00", 20));
    d.ecrire("Quarvelo.db6", Octets().u16(1).u16(4).u16(0).zeros(8).i32(4).texte("Latin", 20));
    // Link records hold nothing but ids, here grouping 4 and student 12, and their header carries
    // no next id after the count. The same goes for Quarvelo.db8 and Quarvelo.dba below.
    d.ecrire("Quarvelo.db7", Octets().u16(1).u16(0).zeros(8).i32(4).i32(12));
    d.ecrire("Quarvelo.db8", Octets().u16(1).u16(0).zeros(8).i32(9).i32(3));
    d.ecrire("Quarvelo.db9", Octets()
                                 .u16(1).u16(1).u16(0).zeros(8)
                                 .i32(1).texte(Cp("Cinquième"), 20).i32(0).i32(0));
    d.ecrire("Quarvelo.dba", Octets().u16(1).u16(0).zeros(8).i32(3).i32(1).i32(6));
}

TEST_F(ChargerBaseTest, DossierCompletChargeToutesLesListes)
{
    EcrireBaseMinimale(dossier);
    // Taken after the files are written and before they are loaded, so the comparison at the end
    // proves that loading a complete folder writes nothing to it.
    const auto avant = Contenu(dossier.chemin());
    ChargerBase();

    // The size checks are ASSERTs because the element read next would be out of bounds in an empty
    // list.
    ASSERT_EQ(ListeClasses.size(), 1u);
    EXPECT_EQ(ListeClasses[0]->Nom, QStringLiteral("Sixième A"));
    EXPECT_EQ(ProchainIdClasse, 7);
    ASSERT_EQ(ListeEleves.size(), 1u);
    const TEleve& eleve = *ListeEleves[0];
    EXPECT_EQ(eleve.Nom, QStringLiteral("DUPRÉ"));
    EXPECT_EQ(eleve.ClasseId, 3);
    EXPECT_EQ(eleve.Options[1], QStringLiteral("030102"));
    EXPECT_EQ(eleve.CleResponsables, QStringLiteral("ABCDE"));
    EXPECT_EQ(eleve.IdEleve, 40012);
    EXPECT_EQ(eleve.LieuNaissance, QStringLiteral("Dijon"));
    EXPECT_EQ(ProchainIdEleve, 40);
    ASSERT_EQ(ListeProfesseurs.size(), 1u);
    EXPECT_EQ(ListeProfesseurs[0]->Infos, QStringLiteral("Salle 12"));
    ASSERT_EQ(ListeMatieres.size(), 1u);
    EXPECT_EQ(ListeMatieres[0]->Libelle, QStringLiteral("Mathématiques"));
    EXPECT_EQ(ListeMatieres[0]->CodesGep[0], QStringLiteral("061300"));
    EXPECT_EQ(CouleursMatieres[31], TColor(0x202020));
    ASSERT_EQ(ListeDossSynth.size(), 1u);
    EXPECT_EQ(ListeDossSynth[0]->MotDePasse, QStringLiteral("secret"));
    ASSERT_EQ(ListeParents.size(), 1u);
    EXPECT_EQ(ListeParents[0]->Adresse1Resp2, QStringLiteral("8 rue de la Gare"));
    EXPECT_EQ(ListeParents[0]->Adresse2Resp1, QStringLiteral("Bât. B"));
    EXPECT_EQ(ListeParents[0]->Telephone2, QStringLiteral("03 80 00 00 00"));
    ASSERT_EQ(ListeRgpments.size(), 1u);
    EXPECT_EQ(ListeRgpments[0]->Nom, QStringLiteral("Latin"));
    ASSERT_EQ(ListeElevesRgr.size(), 1u);
    EXPECT_EQ(ListeElevesRgr[0]->EleveId, 12);
    ASSERT_EQ(ListeElSupprCla.size(), 1u);
    EXPECT_EQ(ListeElSupprCla[0]->AncienneClasseId, 3);
    ASSERT_EQ(ListeNiveaux.size(), 1u);
    EXPECT_EQ(ListeNiveaux[0]->Nom, QStringLiteral("Cinquième"));
    ASSERT_EQ(ListeSynth.size(), 1u);
    EXPECT_EQ(ListeSynth[0]->TableauId, 6);

    EXPECT_TRUE(messages->Messages().isEmpty()) << messages->Textes().join('\n').toStdString();
    EXPECT_EQ(Contenu(dossier.chemin()), avant);
}

TEST_F(ChargerBaseTest, DossierVideDonneDesListesVidesSansMessage)
{
    // The test writes no file first: missing files have to count as empty lists, not as read
    // errors that open a message box.
    ChargerBase();
    EXPECT_TRUE(ListeClasses.empty());
    EXPECT_TRUE(ListeEleves.empty());
    EXPECT_TRUE(ListeSynth.empty());
    EXPECT_TRUE(messages->Messages().isEmpty()) << messages->Textes().join('\n').toStdString();
    // The class links are rebuilt into a file of their own, empty here.
    EXPECT_EQ(dossier.lire("Quarvelo.dba"), Octets().u16(0).zeros(10).donnees());
}

TEST_F(ChargerBaseTest, JeuDeDemonstrationLivreSeChargeEntierSansMessage)
{
    const QString sources = DossierSources();
    ASSERT_FALSE(sources.isEmpty()) ;
    const QString demo = sources + "/resources/demo";
    const auto livre = Contenu(demo);
    // A wrong path would give an empty map without an error, and the later comparison of two empty
    // folders would then succeed without having tested the demo set.
    ASSERT_FALSE(livre.empty()) << demo.toStdString();
    for (const auto& [nom, octets] : livre)
        dossier.ecrire(nom, octets);

    ChargerBase();
    EXPECT_TRUE(messages->Messages().isEmpty()) << messages->Textes().join('\n').toStdString();
    // A complete set needs nothing created or rebuilt.
    EXPECT_EQ(Contenu(dossier.chemin()), livre);

    // Four classes and the class of deleted students, about 25 students each.
    ASSERT_EQ(ListeClasses.size(), 5u);
    EXPECT_EQ(ListeClasses.back()->Id, IdClasseElevesSupprimes);
    ASSERT_EQ(ListeNiveaux.size(), 4u);
    EXPECT_GE(ListeEleves.size(), 90u);
    EXPECT_EQ(ListeRgpments.size(), 3u);
    EXPECT_EQ(ListeDossSynth.size(), 2u);
    for (const auto& eleve : ListeEleves) {
        // The class must exist and have a positive id, so a student attached to a class numbered
        // zero or below counts as having none. The failure message gives the student's id, and the
        // loop goes on to the next one.
        bool classeTrouvee = false;
        for (const auto& classe : ListeClasses)
            classeTrouvee |= classe->Id == eleve->ClasseId && classe->Id > 0;
        EXPECT_TRUE(classeTrouvee) << eleve->Id;
        bool responsablesTrouves = false;
        for (const auto& parent : ListeParents)
            responsablesTrouves |= parent->Cle == eleve->CleResponsables;
        EXPECT_TRUE(responsablesTrouves) << eleve->Id;
    }
    for (const auto& professeur : ListeProfesseurs) {
        bool matiereTrouvee = false;
        for (const auto& matiere : ListeMatieres)
            matiereTrouvee |= matiere->Id == professeur->MatiereId;
        EXPECT_TRUE(matiereTrouvee) << professeur->Id;
        // A new list for each teacher keeps the tables of one folder from mixing with those of the
        // next.
        ListeBase<TListTableaux> tableaux;
        EXPECT_TRUE(LireFichierListeTableaux(tableaux, false, professeur->Id)) << professeur->Id;
    }
    for (const auto& rgpment : ListeRgpments) {
        // Each comparison adds 0 or 1, so the sum is the number of students linked to this
        // grouping; an empty grouping fails.
        int membres = 0;
        for (const auto& membre : ListeElevesRgr)
            membres += membre->RgpmentId == rgpment->Id;
        EXPECT_GT(membres, 0) << rgpment->Nom.toStdString();
    }
    // Every class but the deleted students' is linked to a listed synthesis.
    ASSERT_EQ(ListeSynth.size(), 4u);
    // There are four links for five classes, the deleted students' class having none. A link's
    // table id and folder id must together lead to a table of the class synthesis kind, so a link
    // to a missing table or one of another kind fails.
    for (const auto& synthese : ListeSynth) {
        EXPECT_TRUE(ExisteSyntheseClasse(false, ListeSynth, synthese->ClasseId));
        EXPECT_EQ(GetGenreTableau(synthese->TableauId, synthese->DossierId, true), TypeTableau::SyntheseClasse);
    }

    // The administrator's password documented in README.md.
    ASSERT_TRUE(LireParametresGeneraux(dossier.chemin()));
    EXPECT_EQ(Options.MotDePasseNiveau2, QStringLiteral("Conseil2026"));
    EXPECT_TRUE(messages->Messages().isEmpty()) << messages->Textes().join('\n').toStdString();
}

} // namespace
