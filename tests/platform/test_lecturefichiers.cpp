// The whole-file reader every reader of outside files goes through: only a
// regular file (a link to one followed), never more than the reader's
// bound, and nothing waits on a FIFO or reads a device without end.
#include "commun/dossiertest.h"
#include "commun/fichiersnonordinaires.h"

#include "platform/fichiertexte.h"

#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

using namespace qv;

// Real entries are built in a test folder, then LireFichierOctets is called on each. A link to a
// regular file must give the file's bytes, while a refusal must come quickly, name its reason and
// leave the caller's buffer as it was.
TEST(LectureFichiers, CeQuiNEstPasUnFichierOrdinaireEstRefuseSansAttendre)
{
    qvtest::DossierTest dossier;
    dossier.ecrire(QStringLiteral("vrai"), "contenu");
    ASSERT_TRUE(QFile::link(dossier.fichier(QStringLiteral("vrai")), dossier.fichier(QStringLiteral("lien"))));
    const qvtest::FichierSpecial zero(dossier.fichier(QStringLiteral("zero")), qvtest::GenreSpecial::LienVersZero);
    const qvtest::FichierSpecial fifo(dossier.fichier(QStringLiteral("fifo")), qvtest::GenreSpecial::Fifo);
    ASSERT_TRUE(zero.Cree() && fifo.Cree());

    QByteArray lu;
    ASSERT_TRUE(LireFichierOctets(dossier.fichier(QStringLiteral("lien")), lu));
    EXPECT_EQ(lu, "contenu");
    // The empty name gives a path that exists but is no regular file: a missing one would get the
    // other message, checked below.
    for (const QString& nom : {QStringLiteral("zero"), QStringLiteral("fifo"), QString()}) {
        QElapsedTimer montre;
        montre.start();
        QString erreur;
        // Refilled on each turn, so that a refusal which empties or partly fills the buffer shows
        // up.
        lu = "avant";
        EXPECT_FALSE(LireFichierOctets(dossier.fichier(nom), lu, &erreur)) << nom.toStdString();
        EXPECT_EQ(erreur, kPasFichierOrdinaire) << nom.toStdString();
        EXPECT_EQ(lu, "avant") << nom.toStdString();
        EXPECT_LT(montre.elapsed(), 500) << nom.toStdString();
    }
    EXPECT_FALSE(fifo.Debloquee());
    QString erreur;
    EXPECT_FALSE(LireFichierOctets(dossier.fichier(QStringLiteral("absent")), lu, &erreur));
    EXPECT_EQ(erreur, QStringLiteral("Fichier introuvable."));
}

TEST(LectureFichiers, AuDelaDeSaBorneRefuseOuLaFinLaisseeDeCote)
{
    qvtest::DossierTest dossier;
    dossier.ecrire(QStringLiteral("f"), "0123456789A");
    // The file holds 11 bytes. A bound of 11 still passes, so the limit is inclusive; at 10 the
    // read is refused or keeps "0123456789". Zero is a real bound, not "no limit": with Ignorer it
    // succeeds and gives nothing.
    const struct
    {
        qint64 Borne;
        AuDelaTaille AuDela;
        bool Lu;
        QByteArray Contenu;
    } cas[] = {
        {11, AuDelaTaille::Refuser, true, "0123456789A"},
        {10, AuDelaTaille::Refuser, false, "avant"},
        {10, AuDelaTaille::Ignorer, true, "0123456789"},
        {0, AuDelaTaille::Ignorer, true, ""},
        {100000, AuDelaTaille::Ignorer, true, "0123456789A"},
    };
    for (const auto& c : cas) {
        QByteArray lu = "avant";
        QString erreur;
        EXPECT_EQ(LireFichierOctets(dossier.fichier(QStringLiteral("f")), lu, &erreur, c.Borne, c.AuDela), c.Lu)
            << c.Borne;
        EXPECT_EQ(lu, c.Contenu) << c.Borne;
        // A read cut short by Ignorer counts as a success and leaves the error empty, so the
        // caller gets no message about the dropped end.
        EXPECT_EQ(erreur, c.Lu ? QString() : kFichierTropVolumineux) << c.Borne;
    }
    // The lines of a text file keep to the same bound.
    QStringList lignes;
    QString erreur;
    // No AuDelaTaille is passed here, and the 11 bytes are refused rather than cut to 10.
    EXPECT_FALSE(LireLignesTexte(dossier.fichier(QStringLiteral("f")), lignes, &erreur, 10));
    EXPECT_EQ(erreur, kFichierTropVolumineux);
}
