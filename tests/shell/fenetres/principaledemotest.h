#pragma once
// The ground of the tests that drive the folder windows from the main
// window: a copy of the demonstration data set loaded, the main window
// shown with its window services, the teacher level, scripted boxes, and
// the globals the windows change given back at the end.
#include "commun/dossiertest.h"
#include "commun/gardes.h"
#include "commun/jeudemo.h"

#include "base/fichiereleves.h"
#include "base/fichieroptions.h"
#include "base/reglesbase.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/parametresgeneraux.h"
#include "base/servicesfenetres.h"
#include "platform/nomsfichiers.h"
#include "shell/demarrage.h"
#include "shell/fenetres/fmprincipale.h"
#include "shell/fenetres/servicesfenetresqt.h"

#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace qvtest {

inline QStringList Textes(const QListWidget* Liste)
{
    QStringList textes;
    for (int i = 0; i < Liste->count(); ++i)
        textes.append(Liste->item(i)->text());
    return textes;
}

// The first two students of the base become "MARTIN Élodie" and "MARTIN
// ELODIE", born the same day: the lookup by identity takes one for the
// other. Saved, for the windows that read the file again; their numbers.
inline std::pair<int32_t, int32_t> PreparerElevesSosies()
{
    using namespace qv;
    for (const int i : {0, 1}) {
        ListeEleves[i]->Nom = QStringLiteral("MARTIN");
        ListeEleves[i]->DateNaissance = QStringLiteral("01/02/2012");
    }
    ListeEleves[0]->Prenom = QStringLiteral("Élodie");
    ListeEleves[1]->Prenom = QStringLiteral("ELODIE");
    EXPECT_TRUE(EnregistrerFichierEleves(ListeEleves));
    return {ListeEleves[0]->Id, ListeEleves[1]->Id};
}

// The first two students of class CodeClasse made "MARTIN Élodie" and
// "MARTIN ELODIE", born the same day; only the first has a photo (her code's
// file in a photo folder of Dossier, which the settings name). Saved; their
// numbers.
inline std::pair<int32_t, int32_t> PreparerSosiesPhoto(const DossierTest& Dossier, const QString& CodeClasse)
{
    using namespace qv;
    std::vector<std::shared_ptr<TEleve>> eleves;
    for (const auto& e : ListeEleves)
        if (e->ClasseId == GetIdClasseParCode(CodeClasse) && eleves.size() < 2)
            eleves.push_back(e);
    EXPECT_EQ(eleves.size(), 2u);
    if (eleves.size() < 2)
        return {0, 0};
    const char* prenoms[2] = {"Élodie", "ELODIE"};
    const char* codes[2] = {"111", "222"};
    for (int i = 0; i < 2; ++i) {
        eleves[i]->Nom = QStringLiteral("MARTIN");
        eleves[i]->Prenom = QString::fromUtf8(prenoms[i]);
        eleves[i]->DateNaissance = QStringLiteral("01/02/2012");
        eleves[i]->CodeGep = QString::fromLatin1(codes[i]);
    }
    EXPECT_TRUE(EnregistrerFichierEleves(ListeEleves));
    QDir().mkpath(Dossier.fichier(QStringLiteral("photos")));
    Options.DossierPhotos = CheminVersWindows(Dossier.fichier(QStringLiteral("photos\\")));
    QImage photo(30, 40, QImage::Format_RGB32);
    photo.fill(Qt::darkBlue);
    EXPECT_TRUE(photo.save(Dossier.fichier(QStringLiteral("photos/111.jpg")), "JPG"));
    return {eleves[0]->Id, eleves[1]->Id};
}

class PrincipaleDemoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        using namespace qv;
        CheminBase = CopierJeuDemo(dossier);
        // The settings a window saves go to the copy, as the program saves
        // them to its data set, never to the folder the tests run in.
        CheminParametres = CheminBase;
        InitialiserListesBase();
        ChargerBase();
        LireParametresGeneraux(CheminBase);
        principale = std::make_unique<TfmPrincipale>();
        InstallerServicesFenetresQt(principale.get());
        principale->resize(1000, 700);
        principale->show();
        NiveauAcces = 1;
    }
    void TearDown() override
    {
        using namespace qv;
        InstallerServicesFenetres(nullptr);
        principale.reset();
        DossSynthCourant.reset();
        ProfesseurCourant.reset();
        TableauSelectionne.reset();
        LibererListesBase();
    }

    DossierTest dossier;
    BoitesEnregistrees messages;
    std::unique_ptr<qv::TfmPrincipale> principale;

private:
    Garder<QString> base_{qv::CheminBase};
    Garder<QString> parametres_{qv::CheminParametres};
    Garder<qv::TFichierOptions> options_{qv::Options};
    Garder<uint8_t> niveau_{qv::NiveauAcces};
    Garder<bool> protege_{qv::DossierProtege};
    Garder<bool> verrouille_{qv::DossierVerrouille};
    Garder<int> aide_{qv::ContexteAide};
    Garder<int> hauteur_{qv::HauteurZoneClient};
    Garder<int> largeur_{qv::LargeurZoneClient};
};

} // namespace qvtest
