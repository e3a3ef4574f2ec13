/*
 * Builds absence records byte by byte and writes them to one file, then enters that file in the
 * synthesis's period cells. Students come from ListeEleves and the folder from CheminBase, so both
 * must be set before ImporterAbsencesFactices runs.
 */
#include "commun/absencestest.h"

#include "commun/octets.h"

#include "base/fichiereleves.h"
#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "platform/nomsfichiers.h"
#include "tables/grilletableau.h"

#include <QFile>

namespace qvtest {

namespace {

QByteArray Champ(const QString& Texte)
{
    // Padding comes after Cp, so the 25 counts converted bytes. leftJustified does not cut a
    // longer name.
    return Cp(Texte.toUtf8().constData()).leftJustified(25, ' ');
}

} // namespace

QByteArray AbsencesType3(const QString& Nom, const QString& Prenom, const QString& Date, const QString& Numero,
                         std::array<int16_t, 7> Compteurs)
{
    Octets o;
    o.texte(Champ(Nom), 25)
        .texte(Champ(Prenom), 25)
        .texte(Cp(Date.toUtf8().constData()), 10)
        .texte(Cp(Numero.toUtf8().constData()), 5)
        .brut("XXXXXX");
    // Seven counters of two bytes from offset 75 end the record at 75 + 14 = 89.
    for (const int16_t v : Compteurs)
        o.i16(v);
    return o;
}

void ImporterAbsencesFactices(qv::TGrilleTableau& Synthese, const QString& NomFichier)
{
    QByteArray fichier;
    for (int l = 0; l < Synthese.GetNombreLignesEleves(); ++l) {
        const auto e = qv::ChercherEleveParId(qv::ListeEleves, Synthese.GetIdEleve(l));
        // A row without a student gets no record, so the file can hold fewer records than the
        // synthesis has rows.
        if (!e)
            continue;
        const auto n = static_cast<int16_t>(l);
        // Row 5, for example, gets the counters 5, 2, 2, 1, 0, 0, 0.
        fichier += AbsencesType3(e->Nom, e->Prenom, e->DateNaissance, e->CodeGep,
                                 {n, static_cast<int16_t>(l % 3), static_cast<int16_t>(l / 2), 1, 0, 0, 0});
    }
    QFile f(qv::ResoudreChemin(qv::CheminBase) + NomFichier);
    if (f.open(QIODevice::WriteOnly))
        f.write(fichier);
    // The kind is the first character of the period's absences cell, before
    // the file's name.
    for (int p = 0; p <= Synthese.GetNombrePeriodesNormales(); ++p)
        Synthese.SetCellule(qv::TGrilleTableau::DebutBloc(p) + qv::Options.NombreMaxColonnes + 6, 2,
                            QStringLiteral("3/") + NomFichier);
}

} // namespace qvtest
