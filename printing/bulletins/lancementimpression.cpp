#include "printing/bulletins/lancementimpression.h"

#include "base/fichiereleves.h"
#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/reglesbase.h"
#include "platform/boitemessage.h"
#include "platform/marqueutilisation.h"
#include "printing/bulletins/entetebulletin.h"
#include "printing/cachetableauxlies.h"
#include "printing/grilleimpression.h"
#include "printing/miseenpagebulletin.h"
#include "printing/pageimpression.h"
#include "printing/tabimpr.h"
#include "printing/tableauimpr.h"
#include "printing/travailimpression.h"
#include "tables/grilletableau.h"
#include "tables/procedurestableaux.h"
#include "tables/tableauxpartages.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace qv {

int TypeApercu = 0;
int PeriodeApercu = 0;
QString DossierApercu;
QString TableauApercu;
int ModeApercu = 0;
bool DepuisTableauApercu = false;
int IndexEleveApercu = 0;
int PageEleveApercu = 1;
int NumeroPageApercu = 1;
int DernierePageApercu = 0;
int PageLigneApercu = 0;
int DernierePageColonnesApercu = 0;
int DernierePageLignesApercu = 0;
int ModeDessinApercu = 1;
std::vector<int32_t> ElevesApercu;
QString TitreImpression;

bool IFenetresImpression::ImprimanteDisponible()
{
    return Imprimante != nullptr;
}

namespace {

std::unique_ptr<IFenetresImpression>& FenetresInstallees()
{
    static std::unique_ptr<IFenetresImpression> f = std::make_unique<IFenetresImpression>();
    return f;
}

std::unique_ptr<IDocumentsImpression>& DocumentsInstalles()
{
    static std::unique_ptr<IDocumentsImpression> d = std::make_unique<IDocumentsImpression>();
    return d;
}

// The end of a run that was not cancelled: the document begun here is
// ended, the notice closed and the flag cleared.
void TerminerRun(bool Apercu)
{
    if (!Apercu && Imprimante && Imprimante->EnCours())
        Imprimante->Terminer();
    if (!Apercu) {
        FenetresImpression().FermerNotice();
        FenetresImpression().LibererImprimante();
    }
    CanevasImpression = nullptr;
    ImpressionAnnulee = false;
}

// A cancel seen between documents: the job is dropped and the notice
// closed; the flag stays set and stops the dialog's class loop.
void AbandonnerRun()
{
    if (Imprimante)
        Imprimante->Abandonner();
    CanevasImpression = nullptr;
    FenetresImpression().FermerNotice();
    FenetresImpression().LibererImprimante();
}

void NouvellePageRun()
{
    if (Imprimante)
        Imprimante->NouvellePage();
}

int CopiesPourType(int Type)
{
    if (Type == 2 || Type == 3 || Type == 10)
        return Options.NombreCopiesBulletins;
    if (Type == 4)
        return Options.NombreCopiesReleves;
    return 1;
}

} // namespace

IFenetresImpression& FenetresImpression()
{
    return *FenetresInstallees();
}

std::unique_ptr<IFenetresImpression> InstallerFenetresImpression(std::unique_ptr<IFenetresImpression> Fenetres)
{
    auto p = std::move(FenetresInstallees());
    FenetresInstallees() = Fenetres ? std::move(Fenetres) : std::make_unique<IFenetresImpression>();
    return p;
}

IDocumentsImpression& DocumentsImpression()
{
    return *DocumentsInstalles();
}

std::unique_ptr<IDocumentsImpression> InstallerDocumentsImpression(std::unique_ptr<IDocumentsImpression> Documents)
{
    auto p = std::move(DocumentsInstalles());
    DocumentsInstalles() = Documents ? std::move(Documents) : std::make_unique<IDocumentsImpression>();
    return p;
}

QString MessageTableauOuvertAilleurs(const QString& Tableau, const QString& Dossier)
{
    return QStringLiteral("Impossible d'afficher ou d'imprimer les bulletins car le tableau ") + Tableau
           + QStringLiteral(" du dossier ") + Dossier + QStringLiteral(" est ouvert sur un autre poste. ");
}

QString MessagePeriodeImpression(int Periode, int NombrePeriodes)
{
    return QStringLiteral("Impossible d'imprimer la période ") + QString::number(Periode + 1) + QStringLiteral(" car ")
           + QStringLiteral("le tableau choisi ne comporte que ") + QString::number(NombrePeriodes + 1)
           + QStringLiteral(" périodes, ") + QStringLiteral("y compris la période \"Année\".");
}

bool TableauOuvertAilleurs(const QString& Tableau, const QString& Dossier)
{
    QString chemin;
    ConstruireCheminTableau(CheminBase, Dossier, Tableau, chemin, FichierTableau, false);
    if (chemin.isEmpty() || !QFileInfo::exists(chemin) || !EstMarqueUtilisation(chemin))
        return false;
    AfficherMessage(TypeMessage::Information, MessageTableauOuvertAilleurs(Tableau, Dossier));
    return true;
}

bool VerifierPeriodeImpression(int Periode, const TGrilleTableau& Tableau)
{
    const int n = Tableau.GetNombrePeriodes();
    if (Periode <= n)
        return true;
    AfficherMessage(TypeMessage::Information, MessagePeriodeImpression(Periode, n));
    return false;
}

bool CommencerImpression(const QString& Titre, const QString& NomTableau)
{
    if (!Imprimante)
        return false;
    Imprimante->SetTitre(QStringLiteral("QV -") + Titre);
    ImpressionAnnulee = false;
    if (!Imprimante->EnCours() && !Imprimante->Commencer())
        return false;
    CanevasImpression = Imprimante->Canevas();
    // The page set-up ran before the job had a canvas: its font now.
    InitialiserPage(false);
    FenetresImpression().AfficherNotice(QString(), NomTableau);
    return true;
}

int DernierePageLignes(int Eleves, int LignesParPage)
{
    const int lignes = std::max(1, LignesParPage);
    return std::max(0, (Eleves + lignes - 1) / lignes - 1);
}

int DernierePageEleves(ChoixEleves Choix, int Nombre, int IndexDepart, bool DeuxPages)
{
    int eleves = 1;
    if (Choix == ChoixEleves::APartirDe)
        eleves = Nombre - IndexDepart;
    else if (Choix == ChoixEleves::Tous)
        eleves = Nombre;
    eleves = std::max(1, eleves);
    return DeuxPages ? 2 * eleves - 1 : eleves - 1;
}

namespace {

// The request of a run, gathered by kind.
struct TRequeteRun
{
    int Periode = -1;
    ChoixEleves Choix = ChoixEleves::Tous;
    int IndexEleve = 0;
    int IndexDepart = 0;
    bool NotesEtMoyennes = true;
    bool AppreciationsSeules = false;
    bool CertainesColonnes = false;
    int LignesParPage = 25;
    int TypeGraphique = 0;
    std::vector<int32_t> ltabel;
};

int PeriodeOuverte()
{
    return TableauOuvert && FenetresImpression().FenetreTableauOuverte() ? TableauOuvert->GetPeriodeCourante() : -1;
}

// Kinds 2, 3, 4, 7 and 10: one document per student.
void ImprimerParEleve(uint8_t Mode, int Type, bool Apercu, const TRequeteRun& R)
{
    auto& F = FenetresImpression();
    auto& D = DocumentsImpression();
    TGrilleTableau& copie = *TableauImpression;
    const bool vierge = R.Choix == ChoixEleves::Vierge;
    const int nombre = Mode == 3 ? copie.GetNombreLignesEleves() : static_cast<int>(R.ltabel.size());

    // A linked teacher table open on another workstation stops the run.
    const TypeTableau genre = copie.GetTypeTableau();
    if (!vierge && (genre == TypeTableau::SyntheseClasse || genre == TypeTableau::Recapitulatif)) {
        const int colonnes = copie.GetNombreColonnes(R.Periode, true);
        for (int c = 0; c < colonnes; ++c) {
            const QString dossier = copie.GetNomDossierLien(c, R.Periode);
            if (!dossier.isEmpty() && TableauOuvertAilleurs(copie.GetNomTableauLien(c, R.Periode), dossier))
                return TerminerRun(Apercu);
        }
    }

    bool deuxPages = false;
    PagesBulletin pages = PagesBulletin::LesDeux;
    if (Type == 2 || Type == 10) {
        AdapterMiseEnPageExamen(copie, R.Periode);
        deuxPages = !copie.OptionsImpression[19];
        if (!Apercu && deuxPages && !F.DemanderPagesBulletin(pages))
            return TerminerRun(Apercu);
    }
    const bool unParPage = copie.OptionsImpression[24];

    if (Apercu) {
        int type = Type;
        if (vierge && type == 4)
            type = 13;
        if (vierge && type == 2)
            type = 10;
        PageEleveApercu = 1;
        NumeroPageApercu = 1;
        IndexEleveApercu = R.Choix == ChoixEleves::UnEleve  ? R.IndexEleve
                           : R.Choix == ChoixEleves::APartirDe ? R.IndexDepart
                                                               : 0;
        DernierePageApercu = DernierePageEleves(R.Choix, nombre, R.IndexDepart, deuxPages && type != 4 && type != 13);
        if (Type == 4 && !unParPage)
            DernierePageApercu /= 2;
        PeriodeApercu = R.Periode;
        DossierApercu = copie.NomDossier;
        TableauApercu = copie.NomTableau;
        TypeApercu = type;
        ModeApercu = Mode;
        ElevesApercu = Mode == 3 ? std::vector<int32_t>{} : R.ltabel;
        ModeDessinApercu = 1;
        F.AfficherApercu(1);
        return TerminerRun(Apercu);
    }

    if (!CommencerImpression(copie.NomDossier + QStringLiteral("/") + copie.NomTableau, copie.NomTableau))
        return TerminerRun(Apercu);
    int premier = 0, dernier = 0;
    switch (R.Choix) {
    case ChoixEleves::Vierge: premier = dernier = 0; break;
    case ChoixEleves::UnEleve: premier = dernier = R.IndexEleve; break;
    case ChoixEleves::APartirDe: premier = R.IndexDepart; dernier = nombre - 1; break;
    case ChoixEleves::Tous: premier = 0; dernier = nombre - 1; break;
    }
    for (int K = premier; K <= dernier; ++K) {
        std::shared_ptr<TEleve> eleve;
        int ligne = -1;
        if (!vierge) {
            const int32_t id = Mode == 3 ? copie.GetIdEleve(K) : (K >= 0 && K < nombre ? R.ltabel[static_cast<std::size_t>(K)] : 0);
            eleve = ChercherEleveParId(ListeEleves, id);
            ligne = Mode == 3 ? K : copie.ChercherLigneEleve(id);
        }
        const bool moitieHaute = Type != 4 || unParPage || R.Choix == ChoixEleves::UnEleve || (K - premier) % 2 == 0;
        const bool deuxResponsables = ((Type == 2 || Type == 10) && copie.OptionsImpression[17])
                                      || (Type == 4 && copie.OptionsImpression[24] && copie.OptionsImpression[29]);
        const int copies = eleve && deuxResponsables && eleve->EnvoiDeuxResponsables ? 2 : 1;
        for (int j = 1; j <= copies; ++j) {
            if (j == 2)
                NouvellePageRun();
            F.RafraichirNotice();
            const int responsable = eleve ? j : -1;
            const TEleve* e = eleve.get();
            if ((Type == 2 || Type == 10) && deuxPages) {
                if (pages != PagesBulletin::Seconde)
                    D.ImprimerBulletinEleve(e, ligne, 1, R.Periode, responsable, false);
                if (pages == PagesBulletin::LesDeux) {
                    // A cancel is seen between the two pages too.
                    F.RafraichirNotice();
                    if (ImpressionAnnulee)
                        return AbandonnerRun();
                    NouvellePageRun();
                }
                if (pages != PagesBulletin::Premiere)
                    D.ImprimerBulletinEleve(e, ligne, 2, R.Periode, responsable, false);
            } else if (Type == 2 || Type == 10)
                D.ImprimerBulletinEleve(e, ligne, 1, R.Periode, responsable, false);
            else if (Type == 4)
                D.ImprimerReleveEleve(e, ligne, moitieHaute, responsable, false);
            else if (Type == 7) {
                if (!GraphiqueParEleve(R.TypeGraphique)) {
                    if (D.VerifierDonneesGraphe(R.TypeGraphique, 0, copie.GetPeriodeCourante()))
                        D.ImprimerGraphe(R.TypeGraphique, 0, D.GetTitreGraphe(R.TypeGraphique, QString(), QString()),
                                         copie);
                } else if (e && D.VerifierDonneesGraphe(R.TypeGraphique, ligne, copie.GetPeriodeCourante()))
                    D.ImprimerGraphe(R.TypeGraphique, ligne,
                                     D.GetTitreGraphe(R.TypeGraphique, e->Nom, e->Prenom),
                                     copie);
            }
            if (ImpressionAnnulee)
                return AbandonnerRun();
        }
        if (ImpressionAnnulee)
            return AbandonnerRun();
        if (K < dernier && !(Type == 4 && !unParPage && moitieHaute))
            NouvellePageRun();
        if (Type == 7 && !GraphiqueParEleve(R.TypeGraphique))
            break;
    }
    TerminerRun(Apercu);
}

} // namespace

void LancerImpression(uint8_t Mode, int Type, const QString& Dossier, const QString& Tableau, bool Synthese,
                      bool Apercu)
{
    auto& F = FenetresImpression();
    auto& D = DocumentsImpression();
    // Each linked teacher table is read once for the run, the preview's page
    // turns included; the next run reads them anew.
    const TPorteeTableauxLies tableauxLies;
    // A run the user starts never inherits the cancel of the previous one;
    // the dialog's class loop (Mode 0) cleared it when it began.
    if (Mode != 0)
        ImpressionAnnulee = false;
    if (!Apercu && !Imprimante && !F.PreparerImprimante()) {
        // No printer at all, or the PDF file not chosen: the class loop
        // stops there.
        if (!F.ImprimanteDisponible())
            AfficherMessage(TypeMessage::Information, kPasDImprimante);
        ImpressionAnnulee = true;
        return;
    }
    if (!Apercu)
        CanevasImpression = nullptr;
    DepuisTableauApercu = false;
    if (!TableauImpression || !TableauOuvert)
        return;

    TRequeteRun R;
    TChoixDialogueImpression choix;
    const bool dialogue = Mode == 0 || Mode == 2;
    if (dialogue)
        choix = F.ChoixDialogue(Type);
    switch (Type) {
    case 1:
    case 8:
        OrientationPortrait = Options.PortraitBilan;
        if (Mode == 0) {
            R.Periode = choix.PeriodeBulletins - 1;
            R.NotesEtMoyennes = !choix.Appreciations;
            if (choix.Appreciations)
                Type = 8;
        } else if (Mode == 1)
            R.Periode = PeriodeOuverte();
        else
            R.Periode = TableauImpression->GetPeriodeCourante();
        R.LignesParPage = Options.NombreLignesPageBilan;
        break;
    case 2:
    case 3:
    case 4:
    case 10:
    case 13: {
        const bool releve = Type == 4 || Type == 13;
        const bool vierge = Type == 10 || Type == 13;
        if (releve)
            OrientationPortrait = true;
        if (Type == 13)
            Type = 4;
        if (Mode == 0 || (Mode == 2 && choix.DialogueAffiche)) {
            R.Periode = (releve ? choix.PeriodeReleves : choix.PeriodeBulletins) - 1;
            R.IndexEleve = releve ? choix.IndexEleveReleve : choix.IndexEleveBulletin;
            R.IndexDepart = releve ? choix.IndexDepartReleve : choix.IndexDepartBulletin;
            R.Choix = releve ? choix.ElevesReleves : choix.ElevesBulletins;
            if (Type == 3 && R.Choix == ChoixEleves::Vierge)
                R.Choix = ChoixEleves::Tous;
            R.ltabel = choix.ltabel;
        } else {
            R.Periode = PeriodeOuverte();
            R.IndexEleve = F.LigneCouranteTableau();
            R.Choix = ChoixEleves::UnEleve;
            R.IndexDepart = 0;
            DepuisTableauApercu = true;
            Mode = 3;
        }
        if (vierge)
            R.Choix = ChoixEleves::Vierge;
        break;
    }
    case 5:
    case 9:
        OrientationPortrait = Options.PortraitTableaux;
        if (Mode == 0) {
            R.Periode = choix.PeriodeTableaux - 1;
            R.CertainesColonnes = choix.CertainesColonnes;
            R.AppreciationsSeules = choix.AppreciationsSeules;
            R.NotesEtMoyennes = !R.CertainesColonnes && !R.AppreciationsSeules;
            if (R.AppreciationsSeules)
                Type = 9;
        } else if (Mode == 2)
            R.Periode = TableauImpression->GetPeriodeCourante();
        R.LignesParPage = Options.NombreLignesPageTableau;
        break;
    case 6:
        OrientationPortrait = Options.PortraitListes;
        R.LignesParPage = Options.NombreLignesParPage;
        break;
    case 7:
        OrientationPortrait = Options.PortraitGraph;
        R.Periode = choix.PeriodeGraphiques - 1;
        R.TypeGraphique = choix.TypeGraphique;
        if (GraphiqueParEleve(R.TypeGraphique)) {
            R.Choix = choix.ElevesGraphiques;
            R.IndexEleve = choix.IndexEleveGraphique;
            R.IndexDepart = choix.IndexDepartGraphique;
        } else
            R.Choix = ChoixEleves::Vierge;
        R.ltabel = choix.ltabel;
        break;
    default:
        return;
    }
    R.LignesParPage = std::max(1, R.LignesParPage);

    bool Ok = true;
    TGrilleTableau& copie = *TableauImpression;
    if (Type != 6 && Mode != 2) {
        if (F.FenetreTableauSur(Dossier, Tableau)) {
            if (TableauOuvert->GetTypeTableau() == TypeTableau::Professeur)
                TableauOuvert->Enregistrer();
            if (R.Periode == -1)
                R.Periode = TableauOuvert->GetPeriodeCourante();
            if (R.Periode == -1)
                R.Periode = 1;
            TableauOuvert->SetPeriodeCourante(R.Periode);
            if (Type == 3 && TableauOuvert->GetNombrePeriodesNormales() != R.Periode)
                F.AfficherOngletPeriode(TableauOuvert->GetNombrePeriodesNormales());
            copie.Copier(*TableauOuvert);
        } else {
            if (!ChargerTableauImpression(copie, Dossier, Tableau, R.Periode, Synthese, true))
                return TerminerRun(true);
            R.Periode = copie.GetPeriodeCourante();
        }
        Ok = VerifierPeriodeImpression(R.Periode, copie);
    }
    if (Type == 2 || Type == 3 || Type == 10)
        OrientationPortrait = copie.OptionsImpression[30];
    if (Type == 7) {
        if (Ok && (R.TypeGraphique == 4 || R.TypeGraphique == 6))
            Ok = copie.GetNombreColonnes(R.Periode, true) > 0;
        if (!Ok) {
            AfficherMessage(TypeMessage::Avertissement, kPasDeMoyennes);
            ImpressionAnnulee = true;
            return;
        }
    }
    if (!Ok)
        return TerminerRun(true);

    if (Type != 6)
        copie.SetPeriodeCourante(R.Periode);
    InitialiserPage(Apercu);
    if (Imprimante)
        Imprimante->SetCopies(CopiesPourType(Type));

    // Kinds 1 and 5, the whole table: the grid printer.
    if ((Type == 1 || Type == 5) && R.NotesEtMoyennes) {
        TitreImpression = Dossier + QStringLiteral(" - ") + Tableau + QStringLiteral(" - ") + copie.GetNomPeriode(R.Periode);
        const int n = D.RemplirGrilleTableau(Type, R.Periode);
        if (Apercu) {
            PeriodeApercu = n;
            DossierApercu = Dossier;
            TableauApercu = TitreImpression;
            TypeApercu = Type;
            ModeDessinApercu = 2;
            F.AfficherApercu(2);
            return TerminerRun(true);
        }
        auto t = std::make_unique<TTabImpr>(grEntete, grElevesImpression, TitreImpression, R.LignesParPage, 3, 0, 3,
                                            &Options.PoliceImpression);
        t->TypeTableau = static_cast<uint8_t>(Type);
        t->NombreColonnesSynthese = Type == 5 ? n : n - 1;
        t->Couleurs = true;
        F.SetModeTaille(1);
        t->SetTaille(F.ModeTaille(), 1);
        const TGeometrieImprimante g = Imprimante->Geometrie();
        t->CalculerPages(g.LargeurPhysique - 2 * g.DecalageGauche);
        bool resultat = false, afficher = true;
        t->Imprimer(nullptr, 0, resultat, afficher, 0, 0, false, t->NombrePages());
        F.GarderTabImpr(std::move(t));
        return TerminerRun(false);
    }

    // Kinds 8 and 9, and the chosen columns: one page per row page. The
    // row pages follow the number of students, so no class loses its
    // statistics rows to a page that never comes.
    if (Type == 8 || Type == 9 || (Type == 5 && R.CertainesColonnes)) {
        const int lignes = Type == 8 ? Options.NombreLignesPageBilan : Options.NombreLignesPageTableau;
        const int eleves = copie.GetNombreLignesEleves();
        const int r = DernierePageLignes(eleves, lignes);
        if (Apercu && Type != 5) {
            DernierePageColonnesApercu = 0;
            PageEleveApercu = 0;
            DernierePageLignesApercu = r;
            PageLigneApercu = 0;
            DernierePageApercu = r;
            NumeroPageApercu = 1;
            PeriodeApercu = R.Periode;
            DossierApercu = copie.NomDossier;
            TableauApercu = copie.NomTableau;
            TypeApercu = Type;
            ModeApercu = Mode;
            ModeDessinApercu = 1;
            F.AfficherApercu(1);
            return TerminerRun(true);
        }
        if (Apercu)
            return TerminerRun(true);
        if (!CommencerImpression(copie.NomDossier + QStringLiteral("/") + copie.NomTableau, copie.NomTableau))
            return TerminerRun(false);
        if (R.CertainesColonnes)
            D.ImprimerTableauParColonnes(copie.NomDossier, copie.NomTableau, r + 1);
        else
            for (int i = 0; i <= r; ++i) {
                if (ImpressionAnnulee)
                    return AbandonnerRun();
                D.ImprimerTableauAppreciations(copie.NomDossier, copie.NomTableau, i, r, R.Periode, Type, false);
                F.RafraichirNotice();
                if (i < r)
                    NouvellePageRun();
            }
        if (ImpressionAnnulee)
            return AbandonnerRun();
        return TerminerRun(false);
    }

    if (Type == 2 || Type == 3 || Type == 4 || Type == 7 || Type == 10)
        return ImprimerParEleve(Mode, Type, Apercu, R);

    if (Type == 6) {
        const int32_t id = Synthese ? GetIdClasseParCode(Dossier) : GetIdParNom(ListeRgpments, Dossier);
        D.RemplirListeEleves(Synthese, id);
        TitreImpression = Tableau;
        if (Apercu) {
            PeriodeApercu = Synthese ? 0 : 1;
            DossierApercu = Dossier;
            TableauApercu = Tableau;
            TypeApercu = 6;
            ModeDessinApercu = 0;
            F.AfficherApercu(0);
            return TerminerRun(true);
        }
        Imprimante->SetOrientation(OrientationPortrait);
        auto t = std::make_unique<TTableauImpr>(grEntete, 0, grElevesImpression, TitreImpression, R.LignesParPage,
                                                &Options.PoliceImpression);
        t->Couleurs = true;
        t->SetTaille(F.ModeTaille(), 0.5);
        t->CalculerPages(static_cast<int>(1.5 * Imprimante->Geometrie().LargeurMm));
        bool resultat = false, afficher = true;
        t->Imprimer(nullptr, 0, resultat, afficher, 0, 0, false, t->NombrePages());
        F.GarderTableauImpr(std::move(t));
        return TerminerRun(false);
    }
    TerminerRun(Apercu);
}

void ImprimerDepuisDialogue(const TDemandeImpression& Demande, bool Apercu)
{
    auto& F = FenetresImpression();
    // The user starts a new run: a cancel or refusal of the last one is
    // forgotten, or the class loop would not even begin.
    ImpressionAnnulee = false;
    if (!Apercu && !F.ImprimanteDisponible()) {
        AfficherMessage(TypeMessage::Information, kPasDImprimante);
        return;
    }
    const bool logo = (Demande.Onglet == OngletImpression::Bulletins && Demande.Document != DocumentBulletin::BilanClasse)
                      || Demande.Onglet == OngletImpression::Releves;
    if (logo)
        ChargerLogo();
    const QStringList classes = Demande.UneClasse ? QStringList{ Demande.ClasseUnique } : Demande.Classes;
    switch (Demande.Onglet) {
    case OngletImpression::Bulletins:
        if (Demande.Document == DocumentBulletin::BilanClasse) {
            if (Apercu)
                LancerImpression(0, 1, Demande.Dossier, Demande.ClasseUnique, true, true);
            else
                for (const QString& c : classes)
                    LancerImpression(0, 1, Demande.Dossier, c, true, false);
            break;
        }
        for (const QString& c : Apercu ? QStringList{ Demande.ClasseUnique } : classes) {
            if (ImpressionAnnulee)
                break;
            const int type = Demande.Document == DocumentBulletin::FicheBrevet ? 3 : 2;
            F.ChoisirClasse(type, c);
            LancerImpression(0, type, Demande.Dossier, c, true, Apercu);
        }
        break;
    case OngletImpression::Releves:
        for (const QString& c : Apercu ? QStringList{ Demande.ClasseUnique } : classes) {
            if (ImpressionAnnulee)
                break;
            F.ChoisirClasse(4, c);
            LancerImpression(0, 4, Demande.Dossier, c, true, Apercu);
        }
        break;
    case OngletImpression::Tableaux:
        LancerImpression(0, 5, Demande.Dossier, Demande.Tableau, false, Apercu);
        break;
    case OngletImpression::Listes:
        LancerImpression(0, 6, Demande.Dossier, Demande.Titre, Demande.ListeClasse, Apercu);
        break;
    case OngletImpression::Graphiques:
        if (Apercu)
            break;
        for (const QString& c : classes) {
            if (ImpressionAnnulee)
                break;
            F.ChoisirClasse(7, c);
            LancerImpression(0, 7, Demande.Dossier, c, Demande.GraphesSyntheses, false);
        }
        break;
    default:
        break;
    }
    if (logo)
        LibererLogo();
}

} // namespace qv
