/*
 * Orders students for sorted lists. Most comparators build one text key per student, main
 * criterion first and then the name to settle ties, and hand both keys to ComparerSansAccents; the
 * birth date is compared as a real date instead. Each descending order is the negated sign of its
 * ascending twin, so the two cannot drift apart. TrierEleves applies whichever comparator it is
 * given.
 */
#include "base/comparateurseleves.h"

#include "base/fichiereleves.h"
#include "base/outils.h"
#include "base/reglesbase.h"

#include <QDate>

#include <algorithm>

namespace qv {

namespace {

QString OuiNon(bool Valeur)
{
    // These words serve as sort keys: "Non" comes before "Oui", so false goes first in ascending
    // order.
    return Valeur ? QStringLiteral("Oui") : QStringLiteral("Non");
}

QString Joindre(std::initializer_list<QString> Parties)
{
    // An empty part still leaves its space: {"", "Dupont"} gives " Dupont".
    return QStringList(Parties).join(u' ');
}

int Signe(int Valeur)
{
    // Gives -1, 0 or 1, so the callers can negate the result without overflow, which the lowest
    // int would cause.
    return (Valeur > 0) - (Valeur < 0);
}

} // namespace

// One ascending order over the text key Cle (an expression of e) and its
// descending twin.
#define QV_ORDRE_ELEVES(Nom, Cle)                                                                                   \
    int ComparerElevesPar##Nom(const TEleve& A, const TEleve& B)                                                   \
    {                                                                                                              \
        const auto cle = [](const TEleve& e) { return Cle; };                                                      \
        return ComparerSansAccents(cle(A), cle(B));                                                                \
    }                                                                                                              \
    int ComparerElevesPar##Nom##Desc(const TEleve& A, const TEleve& B)                                             \
    {                                                                                                              \
        return -Signe(ComparerElevesPar##Nom(A, B));                                                               \
    }

// Cle is pasted into a lambda whose parameter is e, so the key must use that name. Its commas are
// harmless to the macro because the parentheses of Joindre enclose them.
QV_ORDRE_ELEVES(Nom, Joindre({e.Nom, e.Prenom}))
QV_ORDRE_ELEVES(Classe, Joindre({GetCodeClasse(e.ClasseId), e.Nom}))
QV_ORDRE_ELEVES(Prenom, Joindre({e.Prenom, e.Nom}))
QV_ORDRE_ELEVES(CodeGep, Joindre({e.CodeGep, e.Nom}))
QV_ORDRE_ELEVES(Option1, Joindre({e.Options[0], e.Nom}))
QV_ORDRE_ELEVES(Option2, Joindre({e.Options[1], e.Nom}))
QV_ORDRE_ELEVES(Option3, Joindre({e.Options[2], e.Nom}))
QV_ORDRE_ELEVES(Option4, Joindre({e.Options[3], e.Nom}))
QV_ORDRE_ELEVES(Option5, Joindre({e.Options[4], e.Nom}))
QV_ORDRE_ELEVES(Option6, Joindre({e.Options[5], e.Nom}))
QV_ORDRE_ELEVES(Redoublant, Joindre({OuiNon(e.Redoublant), e.Nom, e.Prenom}))
QV_ORDRE_ELEVES(EnvoiDeuxResponsables, Joindre({OuiNon(e.EnvoiDeuxResponsables), e.Nom, e.Prenom}))
QV_ORDRE_ELEVES(Regime, Joindre({GetLibelleRegime(e.Regime), e.Nom, e.Prenom}))
QV_ORDRE_ELEVES(Sexe, Joindre({e.Sexe, e.Nom, e.Prenom}))
QV_ORDRE_ELEVES(INE, Joindre({e.INE, e.Nom}))
QV_ORDRE_ELEVES(IdEleve, Joindre({QString::number(e.IdEleve), e.Nom}))
QV_ORDRE_ELEVES(LieuNaissance, Joindre({e.LieuNaissance, e.Nom}))
QV_ORDRE_ELEVES(CodeEleve2, Joindre({e.CodeEleve2, e.Nom}))

#undef QV_ORDRE_ELEVES

int ComparerElevesParDateNaissance(const TEleve& A, const TEleve& B)
{
    const QString format = QStringLiteral("dd/MM/yyyy");
    const QDate a = QDate::fromString(A.DateNaissance, format);
    const QDate b = QDate::fromString(B.DateNaissance, format);
    // Dates are valid once read; an editor may still store another text,
    // which goes after every real date.
    if (a.isValid() != b.isValid())
        return a.isValid() ? -1 : 1;
    // Comparing dates rather than texts puts 31/12/2009 before 02/01/2010, which the day-first
    // text would reverse.
    if (a.isValid() && a != b)
        return a < b ? -1 : 1;
    // Reached with equal dates or with two unreadable ones, whose texts are not compared: the name
    // decides.
    return ComparerElevesParNom(A, B);
}

int ComparerElevesParDateNaissanceDesc(const TEleve& A, const TEleve& B)
{
    // The whole order is reversed, so unreadable dates come first and students born the same day
    // go from Z to A.
    return -Signe(ComparerElevesParDateNaissance(A, B));
}

void TrierEleves(ListeBase<TEleve>& Liste, ComparateurEleves Comparateur)
{
    // The sort is stable: students who compare equal keep their previous order. Entries are
    // dereferenced untested, so the list must hold no null. The strict "< 0" matters, as
    // std::stable_sort requires equal elements to give false both ways.
    std::stable_sort(Liste.begin(), Liste.end(),
                     [Comparateur](const auto& a, const auto& b) { return Comparateur(*a, *b) < 0; });
}

} // namespace qv
