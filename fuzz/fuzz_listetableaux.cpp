// A folder's table list "table.tab" and its legacy dates "table.dat" from
// outside, damaged anyhow: the first two bytes (little-endian) give the
// length of the list, the rest is "table.dat" (none when nothing is left).
// The list is read as the folder windows read it, written back into a
// folder of its own, read and written again: whatever the bytes, nothing
// crashes, and the first list written reads back and writes to the very
// same bytes.
#include "outilsfuzz.h"

#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/listetableaux.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

using namespace qv;

namespace {

QString Fichier(int Dossier, const QString& Nom)
{
    return CheminDossierTableaux(CheminBase, false, Dossier) + Nom;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille)
{
    if (taille < 2)
        return 0;
    qvfuzz::InstallerBoiteMuette();
    CheminBase = qvfuzz::Dossier();
    static const bool dossiers = [] {
        for (int d = 1; d <= 3; ++d)
            QDir().mkpath(CheminDossierTableaux(CheminBase, false, d));
        return true;
    }();
    (void)dossiers;
    const std::size_t longueur = std::min<std::size_t>(donnees[0] | std::size_t(donnees[1]) << 8, taille - 2);
    const uint8_t* liste = donnees + 2;
    const uint8_t* dates = liste + longueur;
    const std::size_t tailleDates = taille - 2 - longueur;
    for (int d = 1; d <= 3; ++d)
        QFile::remove(Fichier(d, kNomDatesAncienFormat));
    if (!qvfuzz::EcrireFichier(Fichier(1, kNomListeTableaux), liste, longueur))
        return 0;
    if (tailleDates > 0 && !qvfuzz::EcrireFichier(Fichier(1, kNomDatesAncienFormat), dates, tailleDates))
        return 0;

    ListeBase<TListTableaux> lue;
    ListeBase<TListTableaux> relue;
    try {
        if (!LireFichierListeTableauxOuLever(lue, false, 1))
            return 0;
        // The lookups read the same file their own way.
        GetIdTableauParNom(QStringLiteral("Maths"), 1, false);
        ExisteNomTableau(QStringLiteral("maths"), 1, false);
        GetGenreTableau(1, 1, false);
        EnregistrerFichierListeTableaux(lue, CheminBase, false, 2);
        if (!LireFichierListeTableauxOuLever(relue, false, 2) || relue.size() != lue.size())
            std::abort();
        EnregistrerFichierListeTableaux(relue, CheminBase, false, 3);
    } catch (const ErreurFichierBase&) {
        return 0;
    }
    QByteArray premier;
    QByteArray second;
    if (!LireFichierOctets(Fichier(2, kNomListeTableaux), premier)
        || !LireFichierOctets(Fichier(3, kNomListeTableaux), second) || premier != second)
        std::abort();
    return 0;
}
