#pragma once
// The main teachers of the classes: who a class's teaching team is (the
// teachers its syntheses declare, outside the exam folder), how a teacher is
// written in the main-teachers window and read back, and the save of a
// class's two main teachers into the classes file.
#include "platform/couleurs.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace qv {

// Surname + three blanks + first name; empty when the teacher is unknown
// or has no surname.
QString TexteProfesseurPrincipal(int32_t IdProfesseur);
// The teacher a text names (split at its three blanks); -1 when none.
int32_t IdProfesseurDuTexte(const QString& Texte);
// The colour of a teacher's cell: his subject's, grey by default.
TColor CouleurProfesseurPrincipal(int32_t IdProfesseur);

// A file met while gathering a class's team that stops the gathering of its
// folder: a table list or a team file marked in use, or a team never
// declared (Chemin empty then: nothing to unmark).
struct IncidentEquipe
{
    enum Genre { FichierUtilise, EquipeNonDefinie };
    Genre Type;
    QString Chemin;
};

// One teacher of the teachers list: from the class's team or not.
struct ProfesseurListe
{
    int32_t IdProfesseur;
    bool DansEquipe;
};

// The team of the class: every teacher, once, of the team files of the
// syntheses based on it, in every synthesis folder but "Brevet". A column
// counts when it names a teacher and is not a period's own.
QList<int32_t> EquipePedagogique(int32_t IdClasse, QList<IncidentEquipe>& Incidents);

// The teachers list's order: by surname, ignoring accents and case.
int ComparerPedagoParNom(const ProfesseurListe& A, const ProfesseurListe& B);
// The teachers list: the team, plus every other teacher when Tous, sorted by
// surname ignoring accents and case.
QList<ProfesseurListe> ProfesseursAffiches(const QList<int32_t>& Equipe, bool Tous);

enum class ResultatProfPrincipal { Enregistre, FichierUtilise, EchecEcriture };

// Stores the teachers the two cells' texts name as the main teachers of the
// class with that code (-1 for a cell naming none) and writes the classes
// file. With VerifierMarque the classes file's in-use mark refuses first.
ResultatProfPrincipal EnregistrerProfsPrincipaux(const QString& CodeClasse, const QString& Texte1,
                                                  const QString& Texte2, bool VerifierMarque);

} // namespace qv
