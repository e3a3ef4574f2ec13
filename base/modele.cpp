/*
 * Builds records from the values the caller hands over, without checking ids, dates or ranges.
 * Texts with a width are cut on the way in: QString fields pass through CouperTexte here,
 * ChampTexte fields cut themselves. For QString fields the cut happens only at construction, so
 * code that assigns one later, as EnregistrerMotDePasseDossier does, must cut the text itself.
 * Parameters bear the names of the fields: in an initializer list the name before the parenthesis
 * is the field, the one inside is the parameter.
 */
#include "base/modele.h"

#include <algorithm>

namespace qv {

namespace {

// N is deduced from the argument, so the result has as many entries, each at its old index; with n
// = 6, "ABCDEFGH" becomes "ABCDEF" and an empty text stays empty.
template <std::size_t N>
std::array<QString, N> CouperTextes(const std::array<QString, N>& Textes, int n)
{
    std::array<QString, N> resultat;
    for (std::size_t i = 0; i < N; ++i)
        resultat[i] = CouperTexte(Textes[i], n);
    return resultat;
}

} // namespace

TClasse::TClasse(int32_t Id, const QString& Code, const QString& Nom, int32_t ProfPrincipal1,
                 int32_t ProfPrincipal2, int16_t Ligne, int16_t Colonne, int16_t Reserve)
    : Id(Id), Code(CouperTexte(Code, 8)), Nom(CouperTexte(Nom, 25)), ProfPrincipal1(ProfPrincipal1),
      ProfPrincipal2(ProfPrincipal2), Ligne(Ligne), Colonne(Colonne), Reserve(Reserve)
{
}

// The parameters end with IdEleve, LieuNaissance, CodeEleve2, but the initializers follow the
// order of the fields, where CodeEleve2 comes first. Texts go in uncut because each ChampTexte
// applies its own width.
TEleve::TEleve(int32_t Id, const QString& Nom, const QString& Prenom, const QString& DateNaissance,
               int32_t ClasseId, const QString& CodeGep, const QString& Sexe, uint8_t Regime, bool Redoublant,
               const std::array<QString, 6>& Options, bool EnvoiDeuxResponsables, const QString& CleResponsables,
               const QString& INE, int32_t RedoublementId, int32_t Reserve, int32_t IdEleve,
               const QString& LieuNaissance, const QString& CodeEleve2)
    : Id(Id), Nom(Nom), Prenom(Prenom), DateNaissance(DateNaissance), ClasseId(ClasseId), CodeGep(CodeGep),
      Sexe(Sexe), Regime(Regime), Redoublant(Redoublant), EnvoiDeuxResponsables(EnvoiDeuxResponsables),
      CleResponsables(CleResponsables), INE(INE), RedoublementId(RedoublementId), Reserve(Reserve),
      CodeEleve2(CodeEleve2), IdEleve(IdEleve), LieuNaissance(LieuNaissance)
{
    // An array of QString cannot initialize an array of ChampTexte<6>, so the six options are
    // converted one by one. Without this-> the name would mean the parameter.
    std::copy(Options.begin(), Options.end(), this->Options.begin());
}

TMatiere::TMatiere(int32_t Id, const QString& Code, const std::array<QString, 5>& CodesGep, const QString& Libelle,
                   uint8_t CouleurPalette1, uint8_t CouleurPalette2, int16_t Ligne, int16_t Colonne,
                   const QString& LibelleLong)
    : Id(Id), Code(CouperTexte(Code, 10)), CodesGep(CouperTextes(CodesGep, 6)), Libelle(CouperTexte(Libelle, 60)),
      CouleurPalette1(CouleurPalette1), CouleurPalette2(CouleurPalette2), Ligne(Ligne), Colonne(Colonne),
      LibelleLong(CouperTexte(LibelleLong, 60))
{
}

// CodeProf doubles as the teacher folder's password; its width of 8 must stay equal to
// kLongueurMotDePasseDossier.
TProfesseur::TProfesseur(int32_t Id, const QString& Nom, const QString& Prenom, uint8_t Civilite,
                         int32_t MatiereId, const QString& CodeProf, const QString& Infos)
    : Id(Id), Nom(CouperTexte(Nom, 25)), Prenom(CouperTexte(Prenom, 25)), Civilite(Civilite),
      MatiereId(MatiereId), CodeProf(CouperTexte(CodeProf, 8)), Infos(CouperTexte(Infos, 50))
{
}

// Most pairs alternate first and second guardian, but the addresses give both lines of the first
// guardian before those of the second. Nearly all parameters are QString, so a swapped pair still
// compiles.
TParent::TParent(const QString& Cle, uint8_t Civilite1, uint8_t Civilite2, const QString& Nom1,
                 const QString& Nom2, const QString& Prenom1, const QString& Prenom2,
                 const QString& Adresse1Resp1, const QString& Adresse2Resp1, const QString& Adresse1Resp2,
                 const QString& Adresse2Resp2, const QString& CodePostal1, const QString& CodePostal2,
                 const QString& Ville1, const QString& Ville2, const QString& Telephone1,
                 const QString& Telephone2)
    : Cle(Cle), Civilite1(Civilite1), Civilite2(Civilite2), Nom1(Nom1), Nom2(Nom2), Prenom1(Prenom1),
      Prenom2(Prenom2), Adresse1Resp1(Adresse1Resp1), Adresse2Resp1(Adresse2Resp1), Adresse1Resp2(Adresse1Resp2),
      Adresse2Resp2(Adresse2Resp2), CodePostal1(CodePostal1), CodePostal2(CodePostal2), Ville1(Ville1),
      Ville2(Ville2), Telephone1(Telephone1), Telephone2(Telephone2)
{
}

TRgpment::TRgpment(int32_t Id, const QString& Nom)
    : Id(Id), Nom(CouperTexte(Nom, 20))
{
}

// Both parameters are int32_t, grouping first, so the compiler does not catch swapped arguments.
TEleveRgr::TEleveRgr(int32_t RgpmentId, int32_t EleveId)
    : RgpmentId(RgpmentId), EleveId(EleveId)
{
}

TNiveau::TNiveau(int32_t Id, const QString& Nom, int32_t Valeur1, int32_t Valeur2)
    : Id(Id), Nom(CouperTexte(Nom, 20)), Valeur1(Valeur1), Valeur2(Valeur2)
{
}

// A password of ten characters is held as its first eight.
TDossSynth::TDossSynth(int32_t Id, const QString& Nom, const QString& MotDePasse)
    : Id(Id), Nom(CouperTexte(Nom, 25)), MotDePasse(CouperTexte(MotDePasse, 8))
{
}

TSynth::TSynth(int32_t ClasseId, int32_t DossierId, int32_t TableauId)
    : ClasseId(ClasseId), DossierId(DossierId), TableauId(TableauId)
{
}

// Two names that differ only after the 25th character become the same name here. DateModif is
// stored as given, without rounding.
TListTableaux::TListTableaux(int32_t Id, const QString& Nom, TypeTableau Genre, int32_t RattachementId,
                             bool SurClasse, double DateModif)
    : Id(Id), Nom(CouperTexte(Nom, 25)), Genre(Genre), RattachementId(RattachementId), SurClasse(SurClasse),
      DateModif(DateModif)
{
}

TPedago::TPedago(int32_t MatiereId, int32_t ProfesseurId, bool SousMatiere, int32_t IdDossierLien,
                 int32_t IdTableauLien, int32_t Periode)
    : MatiereId(MatiereId), ProfesseurId(ProfesseurId), SousMatiere(SousMatiere), IdDossierLien(IdDossierLien),
      IdTableauLien(IdTableauLien), Periode(Periode)
{
}

// The four texts are kept at full length, as these fields have no width.
TPedagoEleve::TPedagoEleve(int32_t EleveId, int32_t MatiereId, int32_t Origine, int32_t IdDossier,
                           int32_t IdTableau, int32_t Periode, const QString& Partie1, const QString& Partie2,
                           const QString& Partie3, const QString& Texte, bool Reporte)
    : EleveId(EleveId), MatiereId(MatiereId), Origine(Origine), IdDossier(IdDossier), IdTableau(IdTableau),
      Periode(Periode), Partie1(Partie1), Partie2(Partie2), Partie3(Partie3), Texte(Texte), Reporte(Reporte)
{
}

// Coef stays text and is cut, not rounded: "0.123456789" is held as "0.12345678".
TCalculMoy::TCalculMoy(int32_t NumeroCas, int32_t IdTableau, bool Actif, const QString& Coef)
    : NumeroCas(NumeroCas), IdTableau(IdTableau), Actif(Actif), Coef(CouperTexte(Coef, 10))
{
}

// Texte is not cut: with one character per column, a cut would drop columns and could make two
// different cases look alike.
TChaineCas::TChaineCas(int32_t Numero, const QString& Texte)
    : Numero(Numero), Texte(Texte)
{
}

TCodeGepMat::TCodeGepMat(const QString& Code)
    : Code(Code)
{
}

TELSupprcla::TELSupprcla(int32_t EleveId, int32_t AncienneClasseId)
    : EleveId(EleveId), AncienneClasseId(AncienneClasseId)
{
}

TRedoublement::TRedoublement(int32_t Id, const QString& Libelle)
    : Id(Id), Libelle(Libelle)
{
}

} // namespace qv
