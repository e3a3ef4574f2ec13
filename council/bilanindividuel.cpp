/*
 * Translates between a student's row in the synthesis and the slot and column that hold him in the
 * council data. LireBilanEleve turns stored codes into labels for display, and StockerBilanEleve
 * turns the labels back into codes; both find the student by his id written as text and the column
 * through ColonneBilan. The road-safety mark lives in the synthesis itself, under its own period
 * number. The remaining functions are pure decisions on row order and legend keys and change
 * nothing.
 */
#include "council/bilanindividuel.h"

#include "base/outils.h"
#include "council/donneesvurorer.h"
#include "tables/grilletableau.h"

#include <algorithm>

namespace qv {

namespace {

bool PeriodeNormaleBilan(const TGrilleTableau& Synthese, int Periode)
{
    return Periode >= 0 && Periode < Synthese.GetNombrePeriodesNormales();
}

// The first council student of that key (a key found twice stays on its first slot).
int PremierEleveBilan(const TDonneesVurorer& Donnees, const QString& Cle)
{
    // The second bound keeps the search inside the arrays, which have NombreMaxEleves + 1 slots.
    for (int i = 0; i < Donnees.NombreElevesVurorer && i <= TDonneesVurorer::NombreMaxEleves; ++i)
        if (Donnees.ClesElevesVurorer[std::size_t(i)] == Cle)
            return i;
    return -1;
}

// The reverse of LibelleAvisBilan: the flag false asks ConvertirAvis for the code of a label,
// which comes back as text.
int CodeBilan(const TGrilleTableau& Synthese, int Genre, const QString& Libelle)
{
    QString code;
    Synthese.ConvertirAvis(Libelle, Genre, 0, false, code);
    return ConvertirEnEntier(code);
}

} // namespace

int ColonneBilan(const TGrilleTableau& Synthese, const TDonneesVurorer& Donnees)
{
    return ColonneBilan(Synthese, Donnees, Synthese.GetPeriodeCourante());
}

int ColonneBilan(const TGrilleTableau& Synthese, const TDonneesVurorer& Donnees, int Periode)
{
    return PeriodeNormaleBilan(Synthese, Periode) ? Periode : Donnees.NombrePeriodesVurorer;
}

int PeriodeAttestationBilan(const TGrilleTableau& Synthese)
{
    return PeriodeAttestationBilan(Synthese, Synthese.GetPeriodeCourante());
}

int PeriodeAttestationBilan(const TGrilleTableau& Synthese, int Periode)
{
    // Differs from ColonneBilan outside the normal periods: with 3 normal periods and
    // GetNombrePeriodes at 4, period 3 gives 4 here but column 3 in a council of 3 periods.
    return PeriodeNormaleBilan(Synthese, Periode) ? Periode : Synthese.GetNombrePeriodes();
}

int LigneVoisineBilan(uint8_t Ordre, int Ligne, bool Suivant)
{
    // True leads to the smaller row number. From row 5, "next" gives 6 in orders 0 and 1, and 4 in
    // order 2.
    const bool versLeBas = (Ordre == 2) == Suivant;
    return versLeBas ? Ligne - 1 : Ligne + 1;
}

bool VoisinDisponibleBilan(uint8_t Ordre, int Ligne, int Derniere, bool Suivant)
{
    const int cible = LigneVoisineBilan(Ordre, Ligne, Suivant);
    return cible >= 0 && cible <= Derniere;
}

bool CleVisibleBilan(int Type, bool AfficherPeriodes, int PeriodeCourante, int Cle)
{
    // Kind 4 shows its keys without the option; kinds 3 and 5 need AfficherPeriodes, and any other
    // kind has no key.
    const bool etoileOuCompare = Type == 3 || Type == 5;
    if (Type != 4 && !(etoileOuCompare && AfficherPeriodes))
        return false;
    switch (Cle) {
    case 1:
    // Periods count from 0, so keys 1 and 2 appear together from the second period on: a single
    // period has nothing to be compared with.
    case 2: return PeriodeCourante >= 1;
    case 3: return PeriodeCourante >= 2;
    case 4: return etoileOuCompare && PeriodeCourante >= 3;
    default: return false;
    }
}

QString LibelleCleBilan(const TGrilleTableau& Synthese, int Cle)
{
    const bool trois = Synthese.GetNombrePeriodesNormales() == 3;
    // The second and third names get one character more, for their longer ordinal: "1er trimestre"
    // gives "1er trim." and "2ème trimestre" gives "2ème trim.".
    const int longueur = trois ? 8 : 7;
    switch (Cle) {
    case 1: return Synthese.GetNomPeriode(0).left(longueur) + u'.';
    case 2: return Synthese.GetNomPeriode(1).left(longueur + 1) + u'.';
    case 3: return trois ? Synthese.GetNomPeriode(2).left(longueur + 1) + u'.' : QStringLiteral("Année");
    case 4: return QStringLiteral("Année");
    default: return {};
    }
}

int IndiceCouleurCleBilan(int Type, int Cle, int PeriodeCourante)
{
    if (Cle < 1 || Cle > 4)
        return -1;
    // Key k stands for period k - 1; the current period's key shows the
    // student's colour of the star and of the compared profile.
    if ((Type == 3 || Type == 5) && PeriodeCourante == Cle - 1)
        return Type == 3 ? 2 : 5;
    // Key 3 gives 30, except for kinds 3 and 5 when the current period is 2, where the line above
    // answers 2 or 5.
    return 28 + (Cle - 1);
}

QString LibelleAvisBilan(const TGrilleTableau& Synthese, int Genre, int Code)
{
    QString libelle;
    Synthese.ConvertirAvis(QString(), Genre, Code, true, libelle);
    return libelle.isEmpty() ? QStringLiteral("   ") : libelle;
}

TSaisieBilan LireBilanEleve(TGrilleTableau& Synthese, const TDonneesVurorer& Donnees, int Ligne)
{
    TSaisieBilan s;
    // Read before the council is searched, so the mark shows even for a student the council does
    // not know; the three labels after it are what such a student gets.
    s.Attestation = Synthese.GetAfficherRang(PeriodeAttestationBilan(Synthese), Ligne);
    s.LibelleSynthese = LibelleAvisBilan(Synthese, 0, 5);
    s.LibelleExamen = LibelleAvisBilan(Synthese, 1, 5);
    s.LibelleOrientation = LibelleAvisBilan(Synthese, 2, 4);
    const int i = PremierEleveBilan(Donnees, QString::number(Synthese.GetIdEleve(Ligne)));
    const int c = ColonneBilan(Synthese, Donnees);
    // The column can lie one past the per-student arrays, for the year of a council that fills
    // them all with periods.
    if (i < 0 || c < 0 || c >= TDonneesVurorer::NombreColonnesEleves)
        return s;
    const std::size_t e = std::size_t(i), k = std::size_t(c);
    const int synthese = Donnees.AvisSynthese[e][k], examen = Donnees.AvisExamen[e][k],
              orientation = Donnees.AvisOrientation[e][k];
    // Codes beyond the known ones fall back to the last label: the byte 255, read from "-1", shows
    // as code 5 here and as code 4 for the orientation.
    s.LibelleSynthese = LibelleAvisBilan(Synthese, 0, synthese > 4 ? 5 : synthese);
    s.LibelleExamen = LibelleAvisBilan(Synthese, 1, examen > 4 ? 5 : examen);
    s.LibelleOrientation = LibelleAvisBilan(Synthese, 2, orientation > 3 ? 4 : orientation);
    // The free text belongs to orientation code 3 alone; with any other code it stays empty on
    // screen although it may be stored.
    if (orientation == 3)
        s.TexteOrientation = Donnees.TextesOrientation[e][k];
    s.Observation = Donnees.ObservationsVurorer[e][k];
    s.Comportement = Donnees.ComportementsVurorer[e][k];
    return s;
}

// Periode is passed in, and not read from the synthesis, so that a save made after the current
// period has changed still reaches the period shown.
void StockerBilanEleve(TGrilleTableau& Synthese, TDonneesVurorer& Donnees, int Ligne, int Periode,
                       const TSaisieBilan& Saisie)
{
    // Stored ahead of the search, so the mark is kept even when the function returns early for a
    // student outside the council.
    Synthese.SetAfficherRang(PeriodeAttestationBilan(Synthese, Periode), Ligne, Saisie.Attestation);
    const int i = PremierEleveBilan(Donnees, QString::number(Synthese.GetIdEleve(Ligne)));
    const int c = ColonneBilan(Synthese, Donnees, Periode);
    if (i < 0 || c < 0 || c >= TDonneesVurorer::NombreColonnesEleves)
        return;
    const std::size_t e = std::size_t(i), k = std::size_t(c);
    // Clamped before the cast, so a negative number becomes 0 and does not wrap to a large byte.
    Donnees.AvisExamen[e][k] = uint8_t(std::clamp(CodeBilan(Synthese, 1, Saisie.LibelleExamen), 0, 255));
    Donnees.AvisSynthese[e][k] = uint8_t(std::clamp(CodeBilan(Synthese, 0, Saisie.LibelleSynthese), 0, 255));
    Donnees.AvisOrientation[e][k] = uint8_t(std::clamp(CodeBilan(Synthese, 2, Saisie.LibelleOrientation), 0, 255));
    Donnees.TextesOrientation[e][k] = Saisie.TexteOrientation;
    // Both become parts of the synthesis's comment.
    Donnees.ObservationsVurorer[e][k] = TGrilleTableau::PartieAppreciation(Saisie.Observation);
    Donnees.ComportementsVurorer[e][k] = TGrilleTableau::PartieAppreciation(Saisie.Comportement);
}

} // namespace qv
