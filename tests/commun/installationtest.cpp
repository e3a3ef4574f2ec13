/*
 * Builds an installation on disk as bytes and points the program's globals at it. The
 * constructor's guards copy the path globals before SetUp redirects them into the test's folder,
 * and give them back when the fixture is destroyed, after TearDown. Installer writes the registry
 * first, then a data folder for each of its entries through EcrireContenuRecu, so both describe
 * the same sets.
 */
#include "commun/installationtest.h"

#include "commun/octets.h"

#include "base/archive.h"
#include "base/brouillage.h"
#include "base/globales.h"
#include "base/vcons.h"
#include "platform/cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace qv;

namespace qvtest {

namespace {

// ASSERT_TRUE returns only from this function: when a file cannot be opened the test is marked
// failed, but the caller goes on to its next file.
void Ecrire(const QString& chemin, const QByteArray& octets)
{
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
}

} // namespace

void EcrireContenuRecu(const QString& Racine, const ContenuRecu& c)
{
    if (c.version) {
        // 163 lines; line 83 holds the version, scrambled.
        QByteArray env;
        for (int ligne = 1; ligne <= 163; ++ligne)
            env += (ligne == 83 ? VersCp1252(BrouillerTexte(QString::fromLatin1(c.version))) : QByteArray("0"))
                   + "\r\n";
        Ecrire(Racine + "/quarvelg.env", env);
    }
    Octets db4;
    db4.u16(1).u16(9).u16(0).zeros(8);
    db4.i32(c.dossier).texte(Cp(c.nomDossier), 25).texte(Cp(c.motDePasse), 8);
    Ecrire(Racine + "/Quarvelo.db4", db4);

    Octets liste;
    // The header carries the number of entries, so it must agree with the loop below, which writes
    // one record for each synthesis.
    liste.u16(uint16_t(c.syntheses.size())).u16(20).u16(2).zeros(8);
    for (const auto& s : c.syntheses)
        liste.i32(s.id).texte(Cp(s.nom), 25).u8(1).i32(s.id).booleen(true).f64(46000.5);
    const QString synth = Racine + QStringLiteral("/Synth/Doss%1/").arg(c.dossier);
    Ecrire(synth + "table.tab", liste);
    // A selection of 0 still writes the file; only a negative one leaves it out. Folder 3 gives
    // Synth/Doss3/select.3, with the number scrambled on the first line and the other lines in
    // plain text.
    if (c.selection >= 0)
        Ecrire(synth + QStringLiteral("select.%1").arg(c.dossier),
               VersCp1252(BrouillerTexte(QString::number(c.selection))) + "\r\nx\r\nLatin\r\n1\r\n12\r\n");
    Ecrire(Racine + "/Synth/marque.txt", Cp(c.marque));
}

void ZipperContenu(const QString& Dossier, const QString& Archive)
{
    CreerArchiveSauvegarde(Archive, Dossier + "/", Dossier + "/");
}

QByteArray OctetsRegistre(const std::vector<JeuRegistre>& Jeux)
{
    Octets o;
    o.u16(uint16_t(Jeux.size())).zeros(10);
    for (const auto& [dossier, selection, n, m, mdp, genre] : Jeux)
        o.texte(Cp(dossier), 25).texte(Cp(selection), 25).i32(n).i32(m).texte(Cp(mdp), 8).u32(uint32_t(genre));
    return o;
}

QByteArray LireOctets(const QString& Chemin)
{
    QFile f(Chemin);
    // The marker keeps a missing file apart from an empty one, which gives an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

InstallationTest::InstallationTest()
    : programme_(CheminProgramme)
    , parametres_(CheminParametres)
    , temp_(CheminTemp)
    , base_(CheminBase)
    , jeuDonnees_(CheminJeuDonnees)
    , registre_(NomFichierRegistre)
    , relatif_(CheminRelatifJeux)
    , options_(Options)
{
}

void InstallationTest::SetUp()
{
    CheminProgramme = programme.chemin();
    CheminParametres = programme.chemin();
    CheminTemp = programme.fichier("tmp");
    CheminBase = programme.chemin();
    CheminJeuDonnees.clear();
    NomFichierRegistre = QStringLiteral("quarve25.dbn");
    CheminRelatifJeux = QStringLiteral("QVM25/Doss");
    QDir().mkpath(programme.fichier("QVM25"));
    QDir().mkpath(CheminTemp);
    ListeVCons.clear();
    VConsCourant.reset();
    NombreEssaisMotDePasse = 0;
}

void InstallationTest::TearDown()
{
    // No guard holds these three, so they are emptied before and after each test instead of being
    // restored.
    ListeVCons.clear();
    VConsCourant.reset();
    NombreEssaisMotDePasse = 0;
}

QString InstallationTest::Jeu(const QString& Relatif) const
{
    return programme.fichier(QStringLiteral("QVM25/Doss") + Relatif);
}

void InstallationTest::Installer(const std::vector<JeuRegistre>& Jeux)
{
    Ecrire(programme.fichier("quarve25.dbn"), OctetsRegistre(Jeux));
    for (const auto& [dossier, selection, n, m, mdp, genre] : Jeux) {
        ContenuRecu contenu{.dossier = n, .nomDossier = dossier, .motDePasse = mdp,
                            .syntheses = {{m, selection}}, .selection = genre == 1 ? m : -1, .marque = "poste"};
        // Folder 3 and set 12 with kind 1 go to QVM25/Doss3/Sel12 and select synthesis 12; with
        // another kind they go to QVM25/Doss3/Cons12 and have no selections file.
        EcrireContenuRecu(Jeu(QStringLiteral("%1/%2%3").arg(n).arg(genre == 1 ? "Sel" : "Cons").arg(m)), contenu);
    }
}

} // namespace qvtest
