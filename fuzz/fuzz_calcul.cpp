// The two side files of a table, damaged anyhow: the first byte picks the
// calculation file of a recap table (linked to tables 10, 11 and 12) or the
// university parameters of a class synthesis, the rest is its content.
// Whatever the bytes, the reader ends with its settings or a message, never
// a crash or a read out of bounds.
#include "outilsfuzz.h"

#include "base/fichieroptions.h"
#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "tables/fichiercalcul.h"
#include "tables/grilletableau.h"

#include <QtEndian>

using namespace qv;

namespace {

// A table list holding the one table Id named Nom, little-endian as the
// base stores it: the header, then id, name text(25), kind, attachment,
// "on class" and date.
QByteArray ListeTableaux(int32_t Id, const QByteArray& Nom)
{
    QByteArray o;
    const auto ajouter = [&o](auto Valeur) {
        char octets[sizeof Valeur];
        qToLittleEndian(Valeur, octets);
        o.append(octets, sizeof Valeur);
    };
    ajouter(uint16_t(1));
    ajouter(uint16_t(Id));
    ajouter(uint16_t(2));
    o.append(8, '\0');
    ajouter(Id);
    ajouter(uint8_t(Nom.size()));
    o.append(Nom.leftJustified(25, '\0'));
    ajouter(uint8_t(0));
    ajouter(int32_t(1));
    ajouter(uint8_t(1));
    ajouter(41000.5);
    return o;
}

void Preparer()
{
    const QString& racine = qvfuzz::Dossier();
    CheminBase = racine;
    ListeProfesseurs = {std::make_shared<TProfesseur>(12, QStringLiteral("Dupont"), QStringLiteral("Jean"), 0, 0,
                                                      QString(), QString())};
    ListeDossSynth = {std::make_shared<TDossSynth>(2, QStringLiteral("Troisièmes"), QString())};
    QDir().mkpath(racine + QStringLiteral("Notes/Doss12"));
    QDir().mkpath(racine + QStringLiteral("Synth/Doss2"));
    const QByteArray bilan = ListeTableaux(7, "Bilan");
    const QByteArray synthese = ListeTableaux(4, "3e A");
    qvfuzz::EcrireFichier(racine + QStringLiteral("Notes/Doss12/table.tab"),
                          reinterpret_cast<const uint8_t*>(bilan.constData()), std::size_t(bilan.size()));
    qvfuzz::EcrireFichier(racine + QStringLiteral("Synth/Doss2/table.tab"),
                          reinterpret_cast<const uint8_t*>(synthese.constData()), std::size_t(synthese.size()));
}

// Source columns 0, 2 and 3 linked to tables 10, 11 and 12, an average
// column between them.
void Colonnes(TGrilleTableau& Tableau)
{
    Options.NombreMaxColonnes = 100;
    Tableau.Reinitialiser();
    Tableau.SetTypeTableau(TypeTableau::Recapitulatif);
    Tableau.SetNombrePeriodes(1);
    Tableau.SetNomPeriode(QStringLiteral("P1"), 0);
    Tableau.SetNombreLignesEleves(1);
    Tableau.SetIdEleve(0, 1);
    Tableau.SetCellule(TGrilleTableau::ColonneGrille(0, 1), 2, QStringLiteral("M"));
    const std::pair<int, int> liens[] = {{0, 10}, {2, 11}, {3, 12}};
    for (const auto& [colonne, id] : liens) {
        const int c = TGrilleTableau::ColonneGrille(0, colonne);
        Tableau.SetCellule(c, 0, QStringLiteral("T"));
        Tableau.SetCellule(c, 2, QStringLiteral("1"));
        Tableau.SetCellule(c, 20, QStringLiteral("12"));
        Tableau.SetCellule(c, 21, QString::number(id));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille)
{
    if (taille == 0)
        return 0;
    // The readers leave the table's cells alone: it is built once.
    static TGrilleTableau tableau;
    static const bool pret = [] {
        qvfuzz::InstallerBoiteMuette();
        Preparer();
        Colonnes(tableau);
        return true;
    }();
    (void)pret;
    if ((donnees[0] & 1) == 0) {
        tableau.NomDossier = QStringLiteral("Dupont   Jean");
        tableau.NomTableau = QStringLiteral("Bilan");
        if (!qvfuzz::EcrireFichier(CheminFichierCalcul(tableau), donnees + 1, taille - 1))
            return 0;
        try {
            tableau.LireCalculMoyennes(ListeCalculMoy);
        } catch (const ErreurFichierBase&) {
            // A file that cannot be read reaches the table window.
        }
        ListeCalculMoy.clear();
        ListeCasCalcul.clear();
    } else {
        tableau.NomDossier = QStringLiteral("Troisièmes");
        tableau.NomTableau = QStringLiteral("3e A");
        if (!qvfuzz::EcrireFichier(CheminParametresUniversite(tableau), donnees + 1, taille - 1))
            return 0;
        tableau.LireParametresUniversite();
    }
    return 0;
}
