#pragma once
// The data of one class council: for each period (and the year, at column
// NombrePeriodesVurorer) its date, delegates, remarks and one teacher comment
// per subject row, and for each student his opinions, orientation text and
// the observation and behaviour texts that are parts 1 and 2 of his comment
// in the synthesis. It is stored in the synthesis's council file
// "vurorer." + number, Windows-1252, one value per line, CR LF.
//
// The council window works on the program's one set (Vurorer, in
// council/globalesvurorer.h); the report card and the class change read a
// council file into a set of their own, so an open council is never replaced
// under the user's edits.
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace qv {

class TGrilleTableau;

class TDonneesVurorer
{
public:
    static constexpr int NombreLignes = 101;        // rows of DonneesVurorer
    static constexpr int NombreColonnes = 11;       // periods 0..9 and the year
    static constexpr int NombreColonnesEleves = 10; // per-student columns
    static constexpr int NombreMaxEleves = 200;
    static constexpr int NombreMaxMatieres = 93;
    static constexpr int NombreMaxPeriodes = NombreColonnes - 1;
    // A code never set; the file writes it "-1".
    static constexpr uint8_t CodeVide = 255;

    // Rows of DonneesVurorer.
    enum : int {
        LigneDate = 0,
        LigneParent1 = 1,
        LigneParent2 = 2,
        LigneEleve1 = 3,
        LigneEleve2 = 4,
        LigneVieScolaire = 5,
        LigneRemarquesParents = 6,
        LigneRemarquesEleves = 7,
        LigneMatieres = 8, // + subject row
    };

    // What the council and table windows give the writer when it saves with
    // the synthesis.
    struct Saisie
    {
        // Parent delegates 1 and 2, then student delegates 1 and 2.
        std::array<QString, 4> Delegues;
        // Receives the comment of the synthesis's current period of each
        // student row written back, for the table window's comment column.
        std::function<void(int Eleve, const QString& Appreciation)> GrilleAppreciations;
    };

    TDonneesVurorer();

    // Every text cleared (the year column included), every code CodeVide,
    // no student, no subject row, 10 periods.
    void ViderDonneesVurorer();

    // Reads the file into the data. Mode 1 reads only; mode 2 also
    // reconciles the students with Tableau; mode 3 also reloads the
    // observation and behaviour texts from it. False when the file
    // announces no student. Throws ErreurFichierBase with the system's text
    // when the file cannot be read.
    bool LireFichierVurorer(const QString& Chemin, uint8_t Mode, TGrilleTableau* Tableau = nullptr);

    // Writes the data to Chemin. With AvecSynthese the delegates come from
    // Fenetre first, and the observation and behaviour texts go back into
    // the comments of Synthese afterwards (which is then marked changed).
    // Throws ErreurFichierBase when the file cannot be written, even once
    // retried; the old file is then left as it was.
    void EnregistrerFichierVurorer(const QString& Chemin, bool AvecSynthese, const Saisie& Fenetre = {},
                                   TGrilleTableau* Synthese = nullptr);

    // Keeps the students that have a row in Tableau, appends its other rows
    // (synthesis opinion 5, orientation and exam 0), then keeps each key once.
    void SynchroniserElevesVurorer(const TGrilleTableau& Tableau);
    // Parts 1 and 2 of each known student's comments of Tableau, into the
    // observation and behaviour texts.
    void ChargerAppreciationsVurorer(const TGrilleTableau& Tableau);

    // The following students move down one slot; N decreases.
    void SupprimerEleveVurorer(int Indice);
    // Appends student row Eleve of Tableau with empty texts, synthesis
    // opinion 5, orientation and exam 0; false, nothing added, when the
    // council is full.
    bool AjouterEleveVurorer(const TGrilleTableau& Tableau, int Eleve);
    // No student has key Cle (exact comparison).
    bool EleveAbsentVurorer(const QString& Cle) const;

    // The council outcome of student IdEleve in column Periode: the codes as
    // Tableau converts them back from their labels, and the free
    // orientation text. The codes are -1 and the text is left alone when the
    // student is not in the council. With Charger the council file of
    // Tableau is read first (mode 3 when the table window shows Tableau,
    // mode 2 otherwise); a missing file leaves the set empty.
    void LireAvisEleve(bool Charger, TGrilleTableau& Tableau, int IdEleve, int Periode, int& Orientation,
                       int& Examen, int& Synthese, QString& TexteOrientation, bool FenetreTableau = false);

    // A council for Tableau without council file: its normal periods, the
    // subject columns of its current period, its first GetNombreEleves
    // student rows, dated today, every opinion unset (synthesis 5,
    // orientation and exam 0), then its comments loaded.
    void InitialiserNouveauVurorer(TGrilleTableau& Tableau);

    // The slot of key Cle, the last one when several match; -1 when none.
    int ChercherEleveVurorer(const QString& Cle) const;

    int NombrePeriodesVurorer = NombreMaxPeriodes;
    int NombreMatieresVurorer = 0;
    int NombreElevesVurorer = 0;

    // [row][column].
    std::array<std::array<QString, NombreColonnes>, NombreLignes> DonneesVurorer;

    // Per student slot (N students, the slot after the last one empty).
    using Textes = std::array<QString, NombreColonnesEleves>;
    using Codes = std::array<uint8_t, NombreColonnesEleves>;
    std::array<QString, NombreMaxEleves + 1> ClesElevesVurorer;
    // The second line the file keeps for each student: read, never used.
    std::array<QString, NombreMaxEleves + 1> SecondesLignesVurorer;
    std::array<Textes, NombreMaxEleves + 1> ObservationsVurorer;
    std::array<Textes, NombreMaxEleves + 1> ComportementsVurorer;
    std::array<Codes, NombreMaxEleves + 1> AvisSynthese;
    std::array<Codes, NombreMaxEleves + 1> AvisExamen;
    std::array<Codes, NombreMaxEleves + 1> AvisOrientation;
    std::array<Textes, NombreMaxEleves + 1> TextesOrientation;

private:
    void ViderEleve(int Indice);
    void CopierEleve(int Source, int Cible);
};

} // namespace qv
