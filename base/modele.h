#pragma once
// The record classes of the school base. Each is plain data: one
// constructor taking every field in order, which cuts each text to the
// width its files give it, and nothing else. They share one file because a
// pair of files per record of a few fields would scatter the model.
// Students and guardians, thousands in a school, hold their texts in place
// (ChampTexte, cut by the field itself) and can be built empty for the
// readers to fill.
#include "base/typetableau.h"
#include "platform/champtexte.h"

#include <QString>

#include <array>
#include <cstdint>

namespace qv {

// A text(n) never holds more than n characters in memory.
inline QString CouperTexte(const QString& Texte, int n)
{
    return Texte.size() > n ? Texte.left(n) : Texte;
}

// Numbers with a fixed meaning.
inline constexpr int32_t IdClasseElevesSupprimes = -10;
inline constexpr int32_t IdMatiereMatierePrincipale = -1;
inline constexpr int32_t IdMatiereMoyenneInterne = -2;
inline constexpr int32_t IdSansSynthese = -2;
inline const QString kCodeClasseElevesSupprimes = QStringLiteral("SUPPR");
inline const QString kNomClasseElevesSupprimes = QStringLiteral("Elèves supprimés");
inline const QString kSansResponsables = QStringLiteral("*****");

struct TClasse
{
    TClasse(int32_t Id, const QString& Code, const QString& Nom, int32_t ProfPrincipal1, int32_t ProfPrincipal2,
            int16_t Ligne, int16_t Colonne, int16_t Reserve);

    int32_t Id;
    QString Code; // text(8)
    QString Nom;  // text(25)
    int32_t ProfPrincipal1;
    int32_t ProfPrincipal2;
    int16_t Ligne;
    int16_t Colonne;
    int16_t Reserve;
};

struct TEleve
{
    TEleve() = default;
    // The outside number, the birth place and the second code come last,
    // as the students' files grew them.
    TEleve(int32_t Id, const QString& Nom, const QString& Prenom, const QString& DateNaissance, int32_t ClasseId,
           const QString& CodeGep, const QString& Sexe, uint8_t Regime, bool Redoublant,
           const std::array<QString, 6>& Options, bool EnvoiDeuxResponsables, const QString& CleResponsables,
           const QString& INE, int32_t RedoublementId, int32_t Reserve, int32_t IdEleve,
           const QString& LieuNaissance, const QString& CodeEleve2);

    int32_t Id = 0;
    ChampTexte<25> Nom;
    ChampTexte<25> Prenom;
    ChampTexte<10> DateNaissance; // "dd/mm/yyyy"
    int32_t ClasseId = 0;         // -10 for a deleted student
    ChampTexte<5> CodeGep;
    ChampTexte<1> Sexe;
    uint8_t Regime = 0; // 0..6, 255 for a text that names no regime
    bool Redoublant = false;
    std::array<ChampTexte<6>, 6> Options;
    bool EnvoiDeuxResponsables = false;
    ChampTexte<5> CleResponsables; // "*****" = none
    ChampTexte<11> INE;
    int32_t RedoublementId = 0; // 0 or less = none
    int32_t Reserve = 0;
    ChampTexte<30> CodeEleve2;
    int32_t IdEleve = -1; // -1 = none
    ChampTexte<35> LieuNaissance;
};

struct TMatiere
{
    TMatiere(int32_t Id, const QString& Code, const std::array<QString, 5>& CodesGep, const QString& Libelle,
             uint8_t CouleurPalette1, uint8_t CouleurPalette2, int16_t Ligne, int16_t Colonne,
             const QString& LibelleLong);

    int32_t Id;
    QString Code;                    // text(10)
    std::array<QString, 5> CodesGep; // text(6) each
    QString Libelle;                 // text(60)
    uint8_t CouleurPalette1;
    uint8_t CouleurPalette2;
    int16_t Ligne;
    int16_t Colonne;
    QString LibelleLong; // text(60)
};

struct TProfesseur
{
    TProfesseur(int32_t Id, const QString& Nom, const QString& Prenom, uint8_t Civilite, int32_t MatiereId,
                const QString& CodeProf, const QString& Infos);

    int32_t Id;
    QString Nom;      // text(25)
    QString Prenom;   // text(25)
    uint8_t Civilite; // 0..4: "M.", "Mme", "Mlle", "M. et Mme", ""
    int32_t MatiereId;
    QString CodeProf; // text(8)
    QString Infos;    // text(50)
};

struct TParent
{
    TParent() = default;
    TParent(const QString& Cle, uint8_t Civilite1, uint8_t Civilite2, const QString& Nom1, const QString& Nom2,
            const QString& Prenom1, const QString& Prenom2, const QString& Adresse1Resp1,
            const QString& Adresse2Resp1, const QString& Adresse1Resp2, const QString& Adresse2Resp2,
            const QString& CodePostal1, const QString& CodePostal2, const QString& Ville1, const QString& Ville2,
            const QString& Telephone1, const QString& Telephone2);

    ChampTexte<5> Cle;
    uint8_t Civilite1 = 0;
    uint8_t Civilite2 = 0;
    ChampTexte<25> Nom1;
    ChampTexte<25> Nom2;
    ChampTexte<25> Prenom1;
    ChampTexte<25> Prenom2;
    ChampTexte<35> Adresse1Resp1;
    ChampTexte<35> Adresse2Resp1;
    ChampTexte<35> Adresse1Resp2;
    ChampTexte<35> Adresse2Resp2;
    ChampTexte<10> CodePostal1;
    ChampTexte<10> CodePostal2;
    ChampTexte<35> Ville1;
    ChampTexte<35> Ville2;
    ChampTexte<20> Telephone1;
    ChampTexte<20> Telephone2;
};

struct TRgpment
{
    TRgpment(int32_t Id, const QString& Nom);

    int32_t Id;
    QString Nom; // text(20)
};

struct TEleveRgr
{
    TEleveRgr(int32_t RgpmentId, int32_t EleveId);

    int32_t RgpmentId;
    int32_t EleveId;
};

struct TNiveau
{
    TNiveau(int32_t Id, const QString& Nom, int32_t Valeur1, int32_t Valeur2);

    int32_t Id;
    QString Nom; // text(20)
    int32_t Valeur1;
    int32_t Valeur2;
};

struct TDossSynth
{
    TDossSynth(int32_t Id, const QString& Nom, const QString& MotDePasse);

    int32_t Id;
    QString Nom;        // text(25)
    QString MotDePasse; // text(8), empty = not protected
};

struct TSynth
{
    TSynth(int32_t ClasseId, int32_t DossierId, int32_t TableauId);

    int32_t ClasseId;
    int32_t DossierId; // -2 in both = no synthesis linked
    int32_t TableauId;
};

struct TListTableaux
{
    TListTableaux(int32_t Id, const QString& Nom, TypeTableau Genre, int32_t RattachementId, bool SurClasse,
                  double DateModif);

    int32_t Id;
    QString Nom; // text(25)
    TypeTableau Genre;
    int32_t RattachementId; // a class when SurClasse, else a grouping
    bool SurClasse;
    double DateModif; // days since 30/12/1899, kept raw so a re-save does not drift
};

struct TPedago
{
    TPedago(int32_t MatiereId, int32_t ProfesseurId, bool SousMatiere, int32_t IdDossierLien,
            int32_t IdTableauLien, int32_t Periode);

    int32_t MatiereId;
    int32_t ProfesseurId; // -1 when the column names none
    bool SousMatiere;
    int32_t IdDossierLien; // 0 without an import link
    int32_t IdTableauLien;
    int32_t Periode;
};

struct TPedagoEleve
{
    TPedagoEleve(int32_t EleveId, int32_t MatiereId, int32_t Origine, int32_t IdDossier, int32_t IdTableau,
                 int32_t Periode, const QString& Partie1, const QString& Partie2, const QString& Partie3,
                 const QString& Texte, bool Reporte);

    int32_t EleveId;
    int32_t MatiereId; // -1 for the period's overall comment
    int32_t Origine;   // 0 a teacher's grade table, 1 a synthesis
    int32_t IdDossier;
    int32_t IdTableau;
    int32_t Periode;
    QString Partie1;
    QString Partie2;
    QString Partie3;
    QString Texte;
    bool Reporte;
};

struct TCalculMoy
{
    TCalculMoy(int32_t NumeroCas, int32_t IdTableau, bool Actif, const QString& Coef);

    int32_t NumeroCas; // 1-based
    int32_t IdTableau;
    bool Actif;
    QString Coef; // text(10)
};

struct TChaineCas
{
    TChaineCas(int32_t Numero, const QString& Texte);

    int32_t Numero;
    QString Texte; // one "0" or "1" per column
};

struct TCodeGepMat
{
    explicit TCodeGepMat(const QString& Code);

    QString Code;
};

struct TELSupprcla
{
    TELSupprcla(int32_t EleveId, int32_t AncienneClasseId);

    int32_t EleveId;
    int32_t AncienneClasseId;
};

struct TRedoublement
{
    TRedoublement(int32_t Id, const QString& Libelle);

    int32_t Id;
    QString Libelle;
};

} // namespace qv
