#pragma once
// The one settings record, read and changed in place by every settings
// window, stored in the general settings file "quarvelg.env" and in the
// data set's "qvoption.env" and "module.env".
#include "platform/couleurs.h"

#include <QFont>
#include <QString>

#include <array>
#include <cstdint>

namespace qv {

struct TFichierOptions
{
    // Printed student lists.
    std::array<bool, 32> ColonnesListe{};
    int32_t NombreColonnesVides = 0;
    int32_t NombreLignesVidesEntete = 0;
    int32_t NombreLignesParPage = 0;
    bool NumeroterColonnes = false;

    bool Reserve1 = false;
    uint8_t NiveauGris = 0;
    int32_t MargeGauche = 0;
    int32_t MargeDroite = 0;
    int32_t MargeHaut = 0;
    int32_t MargeBas = 0;
    bool ImpressionGris = false;
    QFont PoliceImpression;
    int32_t TailleMaxAppr = 0;
    TColor CouleurOmbrage = 0;
    TColor CouleurTexteImpression = 0;
    // Eight pairs (text, background): folder list, table list, student names,
    // column titles, marks, subject average, student average, general average.
    std::array<TColor, 16> CouleursGrilles{};
    // Entry 38 is also CouleurDisque, entry 39 CouleurColonneSpeciale: the
    // file stores them on lines of their own, which win when read.
    std::array<TColor, 40> CouleursGraphiques{};
    TColor& CouleurDisque() { return CouleursGraphiques[38]; }
    TColor CouleurDisque() const { return CouleursGraphiques[38]; }
    TColor& CouleurColonneSpeciale() { return CouleursGraphiques[39]; }
    TColor CouleurColonneSpeciale() const { return CouleursGraphiques[39]; }
    TColor CouleurEleveVurorer = 0;
    TColor CouleurClasseVurorer = 0;
    bool GriserLignes = false;
    uint8_t FenetreDemarrage = 0; // 0 none, 1 teacher folders, 2 synthesis folders, 3 students
    int32_t NombreMaxColonnes = 100; // set at start-up, never stored
    // Compared ignoring case and accents; empty = no password.
    QString MotDePasseNiveau2;
    QString MotDePasseNiveau0;
    QString MotDePasseNiveau1;
    // A second password the opening wizard accepts for every data set; empty
    // (the default) accepts only the set's own. Kept scrambled on a line
    // after the 163 exchanged lines of the workstation's own "quarvelg.env"
    // (absent while none is set), and read from that file only.
    QString MotDePasseSecours;
    // The maker's web site and the remote-assistance service, opened by the
    // "Internet" and "?" menus; like the password above, no exchanged file
    // has a field for them.
    QString AdresseSiteWeb = QStringLiteral("https://www.zeq.fr");
    QString AdresseAssistance = QStringLiteral("https://assistance.zeq.fr");
    bool BarreStandard = false;
    bool BarreDossiers = false;
    bool BarreOutils = false;
    bool BarreGraphiques = false;
    bool SaisieSynthesesNiveau1 = false;
    bool PortraitBilan = false;
    bool PortraitTableaux = false;
    bool PortraitListes = false;
    int32_t NumeroVersion = 0;
    QString CodeEcole;
    int32_t TailleDisque = 0;
    bool AfficherLegende = false;
    bool AfficherPeriodes = false;
    bool GraphBarres = false;
    bool PortraitGraph = false;
    bool HachuresGraphiques = false;
    // The chart drawers' names for the stored chart options.
    int32_t& RayonDisque() { return TailleDisque; }
    int32_t RayonDisque() const { return TailleDisque; }
    bool& HachuresGraph() { return HachuresGraphiques; }
    bool HachuresGraph() const { return HachuresGraphiques; }
    bool& SousMatieresGraph() { return SousMatieresGraphiques; }
    bool SousMatieresGraph() const { return SousMatieresGraphiques; }
    bool LibellesMatieres = false;
    bool BarreBases = false;
    bool GriserLignesEcran = false;
    bool InfoEnCours = false;
    bool InformationsObligatoires = false;
    bool Palette1 = false;
    bool Reserve2 = false;
    bool ProtegerDossiers = false;
    bool SousMatieresBilan = false;
    bool SousMatieresGraphiques = false;
    bool SousMatieresTableaux = false;
    bool Reserve3 = false;
    bool Reserve4 = false;
    int32_t NombreLignesPageBilan = 0;
    int32_t NombreLignesPageTableau = 0;
    bool RangsDevoirs = false;
    TColor CouleurElevesSupprimes = 0;
    bool ImprimerElevesSupprimes = false;
    bool TriAlphaClasse = false;
    QString TexteReserve1;
    QString TexteReserve2;
    QString TexteReserve3;
    QString TexteReserve4;
    QString DateRentree = QStringLiteral("01/08/2004"); // "dd/mm/yyyy"; only day and month count
    bool RechercheSousVersion = false;
    bool DemanderSauvegardeFermeture = false;
    int32_t NombreLignesPageAppr = 0;
    bool DateVurorerAppr = false;
    bool ElevesDeleguesAppr = false;
    bool ParentsDeleguesAppr = false;
    bool ResponsableVieScolaireAppr = false;
    bool ConcatenerApprSousMatieres = false;
    QString TitreApprProfesseurs;
    uint8_t ModeMiseAJourAppr = 0; // 1 all subjects, 2 those not filled in council, 3 those filled by the teacher
    bool Reserve5 = false;
    bool Reserve6 = false;
    bool Reserve7 = false;
    bool Reserve8 = false;
    bool DrapeauConversion = false;
    bool Reserve9 = false;
    bool Reserve10 = false;
    QString TexteReserve5;
    QString TexteReserve6;
    QString TexteReserve7;
    QString TexteReserve8;
    QString TexteReserve9;
    QString TexteReserve10;
    bool Reserve11 = false;
    bool Reserve12 = false;
    bool RedoublementParametrable = false;
    bool PPOuvrirSynthesesOccupees = false;
    bool PPConsulterTableauxProteges = false;
    bool ProfConsulterTableauxProteges = false;
    bool ProfImprimerSyntheses = false;
    bool ProfConsulterSynthesesProtegees = false;
    uint8_t ValeurConversion = 0;
    int32_t PositionAdresseY = 0; // tenths of a mm
    int32_t NombreCopiesReleves = 0;
    int32_t NombreCopiesBulletins = 0;
    bool CodeEleve2Actif = false;
    QString ChampCodeEleve2;
    bool RemplacerCivilite = false;
    QString CiviliteParDefaut;
    bool ControleAppreciations = false;

    // Fields of the data set's options file. Paths keep their Windows form.
    QString CheminImportReserve;
    QString FichierEmploiDuTemps;
    QString FichierTexteEleves;
    QString FichierBaseGep;
    QString FichierLogicielAbsences;
    QString FichierAbsencesGep;
    QString DossierReserve3;
    QString DossierReserve4;
    QString DossierDonneesModule;
    QString DossierSauvegardeModule;
    QString DossierReserve1;
    QString DossierReserve2;
    int32_t OptionReserve1 = 0;
    uint8_t PeriodeBulletinParDefaut = 0; // 0 the synthesis's current period, n the n-th
    QString DossierPhotos; // always ends with '\'
    QString OptionReserve2;
    bool MessageMiseAJourBase = false;
    bool RefuserMiseAJourBase = false;
    bool UtiliserCodeGep = false;
    QString AnneeDebutBase;
    QString AnneeFinBase;
    int32_t SourceBaseEleves = 0; // 1..6
    bool OptionReserve3 = false;
    int32_t OptionReserve4 = 0;
};

extern TFichierOptions Options;

// The working colours of the grade-table grid, set by CalculerCouleursGrille.
extern TColor CouleurGrilleNoms;
extern TColor CouleurGrilleMoyenne;
extern TColor CouleurGrilleNotes;
extern TColor CouleurGrilleVert;
extern TColor CouleurGrilleBleu;
extern TColor CouleurGrilleCreme;

// Genre 0: the data set's options fields; any other value: the general fields.
void InitialiserParametresDefaut(uint8_t Genre);

// The program's folder as the options' folder fields hold it: in Windows
// form, with a final '\'.
QString DossierProgrammeOptions();

// True when the screen's font list holds Nom (the print font's defaults
// depend on it).
bool PoliceInstallee(const QString& Nom);

// The program's internal version number, 121109.
int32_t GetNumeroVersion();

// Genre 1 takes the marks' colour from Couleur, 2 from the special columns'
// colour, anything else from the marks' grid colour; each darkened by Ecart.
void CalculerCouleursGrille(uint8_t Ecart, int32_t Genre, TColor Couleur);

// Step and decimals of a rounding option (0: 1, 1: 0.5, 2: 0.25, 4: 0.01,
// anything else: 0.1).
void GetPasArrondi(int32_t Code, double& Pas, uint8_t& Decimales);

} // namespace qv
