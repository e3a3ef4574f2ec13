#include "base/detenteurtableau.h"

#include "platform/groupeecritures.h"
#include "platform/marqueutilisation.h"
#include "platform/posteverroutableau.h"
#include "platform/verroutableau.h"

#include <QDateTime>

namespace qv {

namespace {

// As the program shows a moment: "le 17/12/2026 à 14:05".
QString DateHeure(qint64 Secondes)
{
    const QDateTime date = QDateTime::fromSecsSinceEpoch(Secondes);
    return QStringLiteral("le ") + date.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" à ")
           + date.toString(QStringLiteral("hh:mm"));
}

} // namespace

std::optional<DetenteurTableau> DetenteurTableauTenu(const QString& Fichier, bool AncienMarque)
{
    // Held by another copy, or not known to be let go: a lock kept young by
    // a holder whose view keeps its flock to itself, or, where asked, one no
    // longer kept young whose table still carries the in-use mark (a holder
    // that could not refresh it, asleep). A lock whose holder is certainly
    // gone, or an old one on a table no longer marked, tells nothing.
    DetenteurTableau detenteur;
    switch (RegarderVerrouTableau(Fichier, &detenteur.Rajeuni)) {
    case VerrouTableauVu::Tenu:
        break;
    case VerrouTableauVu::Ancien:
        if (!AncienMarque || !EstMarqueUtilisation(Fichier))
            return std::nullopt;
        detenteur.Ancien = true;
        break;
    case VerrouTableauVu::Aucun:
    case VerrouTableauVu::Libre:
        return std::nullopt;
    }
    detenteur.Poste = LirePosteVerrouTableau(Fichier);
    return detenteur;
}

QString TexteDetenteur(const DetenteurTableau& Detenteur)
{
    QString texte = Detenteur.Poste.isEmpty() ? QString() : QStringLiteral(", sur le poste ") + Detenteur.Poste;
    if (Detenteur.Rajeuni)
        texte += QStringLiteral(" (dernier signe de vie ") + DateHeure(*Detenteur.Rajeuni) + QLatin1Char(')');
    return texte;
}

QString TexteLiberation(const DetenteurTableau& Detenteur)
{
    if (!Detenteur.Rajeuni)
        return {};
    // Past the hour, the lock goes at the next opening's sweep of the set.
    return QStringLiteral("Si cette copie n'est plus ouverte, le tableau sera libéré ")
           + (Detenteur.Ancien ? QStringLiteral("à la prochaine ouverture de ce jeu de données.")
                               : DateHeure(*Detenteur.Rajeuni + kAgeRestesAbandonnes) + QLatin1Char('.'));
}

QString TexteTableauDejaOuvertAilleurs(const DetenteurTableau& Detenteur)
{
    const QString liberation = TexteLiberation(Detenteur);
    return QStringLiteral("Tableau déjà ouvert dans une autre copie de Quarvelo") + TexteDetenteur(Detenteur)
           + QStringLiteral("... Veuillez patienter") + (liberation.isEmpty() ? QString() : QLatin1Char('\n') + liberation);
}

QString RaisonTableauOuvertAilleurs(const DetenteurTableau& Detenteur)
{
    const QString liberation = TexteLiberation(Detenteur);
    return QStringLiteral("il est ouvert dans une autre copie de Quarvelo") + TexteDetenteur(Detenteur)
           + QLatin1Char('.') + (liberation.isEmpty() ? QString() : QLatin1Char(' ') + liberation);
}

} // namespace qv
