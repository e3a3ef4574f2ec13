#pragma once
// An installation folder of the class-council edition for one test: the
// program folder with its yearly tree QVM25, the registry quarve25.dbn and
// the temporary folder, all written as bytes; and the received data sets
// (base, settings, synthesis list, selections) the wizard and the install
// path read. Globals, the registry and the boxes come back at the end.
#include "commun/dossiertest.h"
#include "commun/gardes.h"

#include "base/fichieroptions.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>
#include <vector>

namespace qvtest {

struct SyntheseRecue
{
    int32_t id;
    const char* nom;
};

// What a received base holds; selection -1 means no selections file.
struct ContenuRecu
{
    int32_t dossier = 3;
    const char* nomDossier = "Troisième";
    const char* motDePasse = "secret";
    std::vector<SyntheseRecue> syntheses = {{12, "3e A"}};
    int selection = -1;
    const char* version = "121109"; // nullptr: no general settings file
    const char* marque = "reçu";    // Synth/marque.txt, to tell copies apart
};

// Writes a received data folder at Racine.
void EcrireContenuRecu(const QString& Racine, const ContenuRecu& Contenu);
// Zips a folder written by EcrireContenuRecu into Archive.
void ZipperContenu(const QString& Dossier, const QString& Archive);

// One registry record: folder name, set name, folder id, set id, password, kind.
using JeuRegistre = std::tuple<const char*, const char*, int32_t, int32_t, const char*, int>;
QByteArray OctetsRegistre(const std::vector<JeuRegistre>& Jeux);

QByteArray LireOctets(const QString& Chemin);

class InstallationTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // QVM25/Doss + Relatif in the program folder ("3/Cons12").
    QString Jeu(const QString& Relatif) const;
    // Writes the registry file and a data folder for each of its sets.
    void Installer(const std::vector<JeuRegistre>& Jeux);
    QByteArray Marque(const QString& Dossier) const { return LireOctets(Dossier + "/Synth/marque.txt"); }
    QByteArray RegistreEcrit() const { return LireOctets(programme.fichier("quarve25.dbn")); }

    DossierTest programme;
    DossierTest ailleurs; // where the archives the user picks are
    BoitesEnregistrees boites;

private:
    Garder<QString> programme_;
    Garder<QString> parametres_;
    Garder<QString> temp_;
    Garder<QString> base_;
    Garder<QString> jeuDonnees_;
    Garder<QString> registre_;
    Garder<QString> relatif_;
    Garder<qv::TFichierOptions> options_;
    ArretIntercepte arret_;

public:
    InstallationTest();
};

} // namespace qvtest
