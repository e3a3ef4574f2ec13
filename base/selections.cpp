/*
 * Loads one folder's selections from a text file into two global arrays that share an index. Table
 * ids in the file are looked up in the list the caller passes, so that list has to be loaded
 * first. Slots 1 to 36 are all rewritten on each load, from the file or with defaults, so nothing
 * stays from the folder read before.
 */
#include "base/selections.h"

#include "base/brouillage.h"
#include "base/fichiersoutils.h"
#include "base/globales.h"
#include "base/listetableaux.h"
#include "base/outils.h"
#include "platform/fichiertexte.h"
#include "platform/nomsfichiers.h"

#include <QFileInfo>

namespace qv {

std::array<QString, kNombreSelections + 1> NomsSelections;
std::array<ListeBase<TListTableaux>, kNombreSelections + 1> ListesSelections;

namespace {

constexpr int kLongueurNomSelection = 8;

QString NomSelectionParDefaut(int k)
{
    return QStringLiteral("Select") + QString::number(k);
}

// The name of a selection ends up in file names (the data set's archive):
// it must not lead into another folder.
QString NomSur(const QString& nom)
{
    // The path goes before the cut, so the eight characters come from the last component and not
    // from a folder's name.
    return NomSansChemin(nom).left(kLongueurNomSelection);
}

void Remplir(int k, const QString& nom, ListeBase<TListTableaux> liste, const RemplirGrilleSelections& grille)
{
    NomsSelections[k] = nom;
    ListesSelections[k] = std::move(liste);
    if (grille)
        grille(0, k - 1, nom);
}

} // namespace

QString CheminFichierSelections(int32_t NumDossier)
{
    return CheminDossierTableaux(CheminBase, true, NumDossier) + QStringLiteral("select.")
           + QString::number(NumDossier);
}

int32_t ChargerSelections(int32_t NumDossier, const ListeBase<TListTableaux>& Syntheses,
                          const RemplirGrilleSelections& Grille)
{
    int32_t NumSelection = 0;
    const QString chemin = ResoudreChemin(CheminFichierSelections(NumDossier));
    QStringList lignes;
    bool lu = false;
    if (QFileInfo::exists(chemin)) {
        QString erreur;
        lu = LireLignesTexte(chemin, lignes, &erreur);
        if (!lu)
            SignalerErreur(QStringLiteral("Selection. ") + QString::number(NumDossier) + QLatin1Char(')'), erreur);
    }
    // A file that exists but cannot be read has been reported above, and then counts as a missing
    // one: default names, empty lists, result 0.
    if (!lu) {
        for (int k = 1; k <= kNombreSelections; ++k)
            Remplir(k, NomSelectionParDefaut(k), {}, Grille);
        return NumSelection;
    }

    // A line read past the end is empty, as in a short text file.
    qsizetype suivante = 0;
    auto lire = [&lignes, &suivante] { return suivante < lignes.size() ? lignes[suivante++] : QString(); };
    NumSelection = ConvertirEnEntier(BrouillerTexte(lire()));
    for (int k = 1; k <= kNombreSelections; ++k) {
        if (suivante >= lignes.size()) {
            Remplir(k, NomSelectionParDefaut(k), {}, Grille);
            continue;
        }
        // A block is one skipped line, the name, the count, then that many ids: a count of 2 makes
        // five lines. Blocks carry no marker that is checked, so a wrong count shifts the ones
        // after it.
        lire();
        const QString nom = NomSur(lire());
        const int nombre = ConvertirEnEntier(lire());
        ListeBase<TListTableaux> liste;
        // A damaged count cannot run on past the end of the file.
        for (int i = 0; i < nombre && suivante < lignes.size(); ++i) {
            const int32_t id = ConvertirEnEntier(lire());
            // A zero id still uses up its line and one turn of the count.
            if (id == 0)
                continue;
            // An id missing from Syntheses is dropped silently, so the list can be shorter than
            // the count.
            if (auto synthese = ChercherTableauParId(Syntheses, id))
                liste.push_back(std::move(synthese));
        }
        Remplir(k, nom, std::move(liste), Grille);
    }
    return NumSelection;
}

} // namespace qv
