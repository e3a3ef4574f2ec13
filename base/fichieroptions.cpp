#include "base/fichieroptions.h"

#include "base/constantes.h"
#include "base/fichiersoutils.h"
#include "base/globales.h"
#include "base/nomecole.h"
#include "platform/nomsfichiers.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace qv {

TFichierOptions Options;

TColor CouleurGrilleNoms = 0;
TColor CouleurGrilleMoyenne = 0;
TColor CouleurGrilleNotes = 0;
TColor CouleurGrilleVert = 0;
TColor CouleurGrilleBleu = 0;
TColor CouleurGrilleCreme = 0;

bool PoliceInstallee(const QString& Nom)
{
    // Without a GUI application there is no font list to ask.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    return QFontDatabase::families().contains(Nom, Qt::CaseInsensitive);
}

QString DossierProgrammeOptions()
{
    return CheminVersWindows(AvecSeparateurFinal(CheminProgramme));
}

void InitialiserParametresDefaut(uint8_t Genre)
{
    TFichierOptions& o = Options;
    if (Genre == 0) {
        const QString programme = DossierProgrammeOptions();
        o.CheminImportReserve.clear();
        o.FichierEmploiDuTemps = QStringLiteral("C:\\Program Files\\Chronalde\\initial.chw");
        o.FichierTexteEleves.clear();
        o.FichierBaseGep = QStringLiteral("A:\\f_ele.dbf");
        o.FichierLogicielAbsences = QStringLiteral("C:\\Program Files\\Pellagor\\pellagor.env");
        o.FichierAbsencesGep = QStringLiteral("A:\\f_eabs.dbf");
        o.DossierReserve1 = programme;
        o.DossierReserve2 = programme;
        o.DossierReserve3 = programme;
        o.DossierReserve4 = programme;
        o.DossierDonneesModule = programme;
        o.DossierSauvegardeModule = programme;
        o.OptionReserve1 = 0;
        o.PeriodeBulletinParDefaut = 0;
        o.DossierPhotos = programme + QStringLiteral("photos\\");
        o.OptionReserve2 = QStringLiteral("-1");
        o.MessageMiseAJourBase = true;
        o.RefuserMiseAJourBase = false;
        o.UtiliserCodeGep = true;
        o.AnneeDebutBase = AnneeDebut;
        o.AnneeFinBase = AnneeFin;
        o.SourceBaseEleves = 0;
        o.OptionReserve3 = false;
        o.OptionReserve4 = 0;
        return;
    }

    o.ColonnesListe.fill(false);
    o.ColonnesListe[0] = o.ColonnesListe[1] = o.ColonnesListe[2] = true;
    o.NombreColonnesVides = 0;
    o.NombreLignesVidesEntete = 0;
    o.NombreLignesParPage = 30;
    o.NumeroterColonnes = false;
    o.Reserve1 = true;
    o.NiveauGris = 1;
    o.MargeGauche = 0;
    o.MargeDroite = 0;
    o.MargeHaut = 0;
    o.MargeBas = 0;
    o.ImpressionGris = true;
    o.PoliceImpression = QFont(PoliceInstallee(QStringLiteral("Tahoma")) ? QStringLiteral("Tahoma")
                                                                          : QStringLiteral("Arial"));
    o.PoliceImpression.setPointSize(8);
    o.TailleMaxAppr = 8;
    o.CouleurOmbrage = Couleur(0xDDFFDD);
    o.CouleurTexteImpression = Couleur(0x484848);
    std::copy_n(CouleursParDefaut.begin(), 16, o.CouleursGrilles.begin());
    std::copy_n(CouleursParDefaut.begin() + 16, 40, o.CouleursGraphiques.begin());
    o.CouleurEleveVurorer = CouleursParDefaut[56];
    o.CouleurClasseVurorer = CouleursParDefaut[57];
    o.GriserLignes = true;
    o.FenetreDemarrage = 0;
    o.MotDePasseNiveau2.clear();
    o.MotDePasseNiveau0.clear();
    o.MotDePasseNiveau1.clear();
    o.BarreStandard = true;
    o.BarreDossiers = true;
    o.BarreOutils = true;
    o.BarreGraphiques = false;
    o.SaisieSynthesesNiveau1 = true;
    o.PortraitBilan = false;
    o.PortraitTableaux = false;
    o.PortraitListes = false;
    o.NumeroVersion = GetNumeroVersion();
    o.CodeEcole = CodeEtablissement;
    o.TailleDisque = 10;
    o.AfficherLegende = false;
    o.AfficherPeriodes = false;
    o.GraphBarres = false;
    o.PortraitGraph = false;
    o.HachuresGraphiques = true;
    o.LibellesMatieres = true;
    o.BarreBases = true;
    o.GriserLignesEcran = true;
    o.InfoEnCours = true;
    o.InformationsObligatoires = true;
    o.Palette1 = true;
    o.Reserve2 = false;
    o.ProtegerDossiers = false;
    o.SousMatieresBilan = true;
    o.SousMatieresGraphiques = true;
    o.SousMatieresTableaux = true;
    o.Reserve3 = false;
    o.Reserve4 = false;
    o.NombreLignesPageBilan = 30;
    o.NombreLignesPageTableau = 30;
    o.RangsDevoirs = false;
    o.CouleurElevesSupprimes = 255;
    o.ImprimerElevesSupprimes = false;
    o.TriAlphaClasse = true;
    o.RechercheSousVersion = true;
    o.DemanderSauvegardeFermeture = true;
    o.NombreLignesPageAppr = 30;
    o.DateVurorerAppr = false;
    o.ElevesDeleguesAppr = false;
    o.ParentsDeleguesAppr = false;
    o.ResponsableVieScolaireAppr = false;
    o.ConcatenerApprSousMatieres = false;
    o.TitreApprProfesseurs = QStringLiteral("Appréciations des professeurs - ");
    o.ModeMiseAJourAppr = 1;
    o.Reserve5 = true;
    o.Reserve6 = false;
    o.Reserve7 = true;
    o.Reserve8 = false;
    o.DrapeauConversion = false;
    o.Reserve9 = true;
    o.Reserve10 = false;
    o.TexteReserve5.clear();
    o.TexteReserve6.clear();
    o.TexteReserve7 = QStringLiteral("25");
    o.TexteReserve8.clear();
    o.PPOuvrirSynthesesOccupees = true;
    o.PPConsulterTableauxProteges = true;
    o.ProfConsulterTableauxProteges = true;
    o.ProfImprimerSyntheses = true;
    o.ProfConsulterSynthesesProtegees = true;
    o.ValeurConversion = 0;
    o.PositionAdresseY = 260;
    o.NombreCopiesReleves = 1;
    o.NombreCopiesBulletins = 1;
    o.CodeEleve2Actif = false;
    o.ChampCodeEleve2.clear();
    o.RemplacerCivilite = false;
    o.CiviliteParDefaut = Civilites[3];
    o.ControleAppreciations = true;
}

int32_t GetNumeroVersion()
{
    // Major, minor and build joined as texts: "1211" + "0" + "9".
    return (QStringLiteral("1211") + QStringLiteral("0") + QStringLiteral("9")).toInt();
}

void CalculerCouleursGrille(uint8_t Ecart, int32_t Genre, TColor Couleur)
{
    CouleurGrilleNoms = AssombrirCouleur(Options.CouleursGrilles[5], Ecart);
    CouleurGrilleMoyenne = AssombrirCouleur(Options.CouleursGrilles[13], Ecart);
    TColor notes = Options.CouleursGrilles[9];
    if (Genre == 1)
        notes = Couleur;
    else if (Genre == 2)
        notes = Options.CouleurColonneSpeciale();
    CouleurGrilleNotes = AssombrirCouleur(notes, Ecart);
    CouleurGrilleVert = AssombrirCouleur(qv::Couleur(0xB9FFB9), Ecart);
    CouleurGrilleBleu = AssombrirCouleur(qv::Couleur(0xFFDDDD), Ecart);
    CouleurGrilleCreme = AssombrirCouleur(qv::Couleur(0xEEF4FD), Ecart);
}

void GetPasArrondi(int32_t Code, double& Pas, uint8_t& Decimales)
{
    switch (Code) {
    case 0: Pas = 1.0; Decimales = 0; break;
    case 1: Pas = 0.5; Decimales = 1; break;
    case 2: Pas = 0.25; Decimales = 2; break;
    case 4: Pas = 0.01; Decimales = 2; break;
    default: Pas = 0.1; Decimales = 1; break;
    }
}

} // namespace qv
