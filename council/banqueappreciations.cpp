/*
 * Keeps four sorted lists of ready-made comments and moves them between memory and a folder's bank
 * file. Charger finds the file through CheminBanque and hands its bytes to Lire, which files each
 * line with Ajouter; Enregistrer takes the same path back through Contenu. Ajouter is where the
 * sorted order is made, so callers that fill Listes directly must keep that order themselves. List
 * numbers run from 1 to 4 outside and index the array from 0.
 */
#include "council/banqueappreciations.h"

#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/nomsdossiers.h"
#include "base/outils.h"
#include "platform/erreursysteme.h"
#include "platform/fichiertexte.h"
#include "platform/nomsfichiers.h"
#include "tables/grilletableau.h"

#include <algorithm>

namespace qv {

namespace {

const QString kNomBanque = QStringLiteral("Appr.txt");

// Guards every conversion of a list number to an index; 0 is what Lire uses for a line that
// belongs to no list.
bool ListeValide(int Liste)
{
    return Liste >= 1 && Liste <= TBanqueAppreciations::NombreListes;
}

// The order of a sorted list box: case and accents folded, then the exact
// text, so that two spellings of one comment keep a fixed order.
bool AvantDansBanque(const QString& A, const QString& B)
{
    // The fallback makes this a strict order in which only identical texts are equivalent, so
    // upper_bound places spellings that differ by an accent consistently.
    const int c = ComparerSansAccents(A, B);
    return c != 0 ? c < 0 : A < B;
}

} // namespace

void TBanqueAppreciations::Vider()
{
    for (QStringList& liste : Listes)
        liste.clear();
}

void TBanqueAppreciations::Lire(const QByteArray& Contenu)
{
    Vider();
    // Empty lines ahead of the first comment have no list to follow and are dropped.
    int liste = 0;
    for (QString ligne : DecouperLignes(Contenu)) {
        if (!ligne.isEmpty()) {
            liste = 1;
            if (ligne.endsWith(QLatin1Char('~'))) {
                // "~" alone has no list number: it is no comment of any list.
                const QChar numero = ligne.size() >= 2 ? ligne.at(ligne.size() - 2) : QChar();
                // "Bon travail2~" goes to list 2 as "Bon travail". A digit outside 1..4, as in
                // "x9~", fails ListeValide below, and the empty lines after it are dropped with
                // it.
                liste = numero >= QLatin1Char('0') && numero <= QLatin1Char('9') ? numero.digitValue() : 0;
                // A line that is only "2~" becomes an empty text in list 2, which is how an empty
                // comment survives a save and a load.
                ligne.chop(std::min<qsizetype>(2, ligne.size()));
            }
        }
        if (ListeValide(liste))
            Ajouter(liste, ligne);
    }
}

QByteArray TBanqueAppreciations::Contenu() const
{
    QStringList lignes;
    for (int l = 0; l < NombreListes; ++l) {
        const QString suffixe = QString::number(l + 1) + QLatin1Char('~');
        // A comment is one line, or the bank would read its pieces as two.
        for (const QString& texte : Listes[std::size_t(l)])
            lignes.append(SupprimerSautsLigne(texte) + suffixe);
    }
    return JoindreLignes(lignes);
}

bool TBanqueAppreciations::ContientAppreciation(const QString& Texte, int Liste) const
{
    return ListeValide(Liste) && Listes[std::size_t(Liste - 1)].contains(Texte);
}

void TBanqueAppreciations::Ajouter(int Liste, const QString& Texte)
{
    if (!ListeValide(Liste))
        return;
    QStringList& liste = Listes[std::size_t(Liste - 1)];
    // Needs the list already sorted. An identical text goes after the ones present.
    const auto place = std::upper_bound(liste.begin(), liste.end(), Texte, AvantDansBanque);
    liste.insert(place, Texte);
}

bool TBanqueAppreciations::AjouterSiAbsente(int Liste, const QString& Texte)
{
    // An invalid list number and a duplicate give the same false.
    if (!ListeValide(Liste) || ContientAppreciation(Texte, Liste))
        return false;
    Ajouter(Liste, Texte);
    return true;
}

QString TBanqueAppreciations::CheminBanque(bool Synthese, const QString& Dossier)
{
    const int32_t numero = GetNumeroDossier(Dossier, Synthese);
    // A negative number means an unknown folder; the empty path tells Charger and Enregistrer to
    // throw. Synthesis folder 3 gives "Synth/Doss3/Appr.txt" under the data folder.
    if (numero < 0)
        return {};
    const QString dossier = (Synthese ? QStringLiteral("Synth/Doss") : QStringLiteral("Notes/Doss"))
                            + QString::number(numero) + QLatin1Char('/');
    return ResoudreChemin(AvecSeparateurFinal(CheminBase) + dossier + kNomBanque);
}

void TBanqueAppreciations::Charger(bool Synthese, const QString& Dossier)
{
    // Emptied before anything can throw, so a failed load leaves no comments of the previous
    // folder.
    Vider();
    const QString chemin = CheminBanque(Synthese, Dossier);
    if (chemin.isEmpty())
        throw ErreurFichierBase(kFichierIntrouvable);
    if (!QFileInfo::exists(chemin))
        return;
    QByteArray contenu;
    QString erreur;
    if (!LireFichierOctets(chemin, contenu, &erreur))
        throw ErreurFichierBase(erreur);
    Lire(contenu);
}

void TBanqueAppreciations::Enregistrer(bool Synthese, const QString& Dossier) const
{
    const QString chemin = CheminBanque(Synthese, Dossier);
    if (chemin.isEmpty())
        throw ErreurFichierBase(kFichierIntrouvable);
    // Built once, so both attempts write the same bytes; a failure of the second goes up to the
    // caller.
    const QByteArray contenu = Contenu();
    try {
        RemplacerFichierBaseOuLever(chemin, contenu);
    } catch (const ErreurFichierBase&) {
        // Tried once more before the failure reaches the command.
        RemplacerFichierBaseOuLever(chemin, contenu);
    }
}

// "A/ -- /B/ -- /" gives A and B, "/ -- /B" gives an empty part and B, and an empty text gives no
// part.
QStringList PartiesAppreciation(const QString& Texte)
{
    const QString& separateur = disposition::SeparateurAppreciation;
    QStringList parties;
    QString reste = Texte;
    while (!reste.isEmpty()) {
        const qsizetype i = reste.indexOf(separateur);
        if (i < 0) {
            parties.append(reste);
            break;
        }
        parties.append(reste.left(i));
        reste = reste.mid(i + separateur.size());
    }
    return parties;
}

void TBanqueAppreciations::AjouterAppreciationsPeriode(const TGrilleTableau& Tableau, int Periode)
{
    const int lignes = Tableau.GetNombreLignesEleves();
    for (int k = 0; k < lignes; ++k) {
        const QString texte = Tableau.GetAppreciation(Periode, k);
        if (texte.isEmpty())
            continue;
        const QStringList parties = PartiesAppreciation(texte);
        // The bound is 3 and not NombreListes: list 4 is never filled from a table.
        for (int p = 0; p < std::min<qsizetype>(3, parties.size()); ++p)
            AjouterSiAbsente(p + 1, parties[p]);
    }
}

} // namespace qv
