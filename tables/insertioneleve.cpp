/*
 * Turns students into text lines for a chooser and reads the student's number back from the chosen
 * line, so both directions must agree on the three-blank separator.
 */
#include "tables/insertioneleve.h"

#include "base/comparateurseleves.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/modele.h"
#include "base/reglesbase.h"

#include <algorithm>

namespace qv {

namespace {
const QString kTroisBlancs = QStringLiteral("   ");
}

QString LigneEleveInsertion(const TEleve& Eleve)
{
    // With the longest parts, 28 characters of name, 3 blanks, 25 of first name, 3 blanks and 10
    // of date fill the limit of 69 exactly.
    QString ligne = QString(Eleve.Nom).left(28);
    ligne = (ligne + kTroisBlancs).left(53);
    ligne = (ligne + QString(Eleve.Prenom)).left(56);
    ligne = (ligne + kTroisBlancs).left(66);
    ligne = (ligne + QString(Eleve.DateNaissance)).left(69);
    return ligne + kTroisBlancs + GetCodeClasse(Eleve.ClasseId) + kTroisBlancs + QString::number(Eleve.Id);
}

QStringList LignesElevesInsertion()
{
    std::stable_sort(ListeEleves.begin(), ListeEleves.end(),
                     [](const auto& A, const auto& B) { return ComparerElevesParNom(*A, *B) < 0; });
    QStringList lignes;
    for (const auto& eleve : ListeEleves)
        if (eleve && eleve->ClasseId != IdClasseElevesSupprimes)
            lignes << LigneEleveInsertion(*eleve);
    return lignes;
}

int IdLigneEleveInsertion(const QString& Ligne)
{
    // Searching from the end skips blanks inside the names, and an empty class code only adds
    // blanks before the number.
    const qsizetype position = Ligne.lastIndexOf(kTroisBlancs);
    if (position < 0)
        return -1;
    bool ok = false;
    const int id = Ligne.mid(position + kTroisBlancs.size()).trimmed().toInt(&ok);
    return ok ? id : -1;
}

} // namespace qv
