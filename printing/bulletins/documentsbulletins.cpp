/*
 * Draws the bulletin documents by handing each call of the document interface to the free function
 * of the same name in qv, reordering arguments where the two signatures differ. Report cards and
 * transcripts need the shared canvas and table, and they have the responsible person's address
 * position computed just before drawing. The chart calls read the shared table too, except the
 * drawing itself, which receives its table from the caller. The qv:: prefix matters throughout:
 * without it the name would find the member function again instead of the drawing function.
 */
#include "printing/bulletins/documentsbulletins.h"

#include "base/fichieroptions.h"
#include "council/graphes/graphechoisi.h"
#include "printing/bulletins/entetebulletin.h"
#include "printing/bulletins/imprimerbulletin.h"
#include "printing/bulletins/imprimerreleve.h"
#include "printing/bulletins/remplissagegrilles.h"
#include "printing/bulletins/tableauparcolonnes.h"
#include "printing/pageimpression.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

namespace qv {

void TDocumentsBulletins::ImprimerBulletinEleve(const TEleve* Eleve, int LigneEleve, int Page, int Periode,
                                                int Responsable, bool Apercu)
{
    // Nothing is drawn, and the address position keeps its old value, while either shared object
    // is absent.
    if (!CanevasImpression || !TableauImpression)
        return;
    // Must come before the drawing: it sets the global PositionAdresseY, from which the address
    // box and the header chart take their place on the sheet.
    CalculerPositionAdresseY(Options.PositionAdresseY);
    qv::ImprimerBulletinEleve(Eleve, LigneEleve, Page, Periode, Responsable, Apercu);
}

void TDocumentsBulletins::ImprimerReleveEleve(const TEleve* Eleve, int LigneEleve, bool MoitieHaute,
                                              int Responsable, bool Apercu)
{
    if (!CanevasImpression || !TableauImpression)
        return;
    CalculerPositionAdresseY(Options.PositionAdresseY);
    qv::ImprimerReleveEleve(Eleve, LigneEleve, MoitieHaute, Responsable, Apercu);
}

void TDocumentsBulletins::ImprimerTableauAppreciations(const QString& Dossier, const QString& Tableau, int Page,
                                                       int DernierePage, int Periode, int Type, bool Apercu)
{
    qv::ImprimerTableauAppreciations(Dossier, Tableau, Page, Apercu, Type, Periode, DernierePage);
}

void TDocumentsBulletins::ImprimerTableauParColonnes(const QString& Dossier, const QString& Tableau, int Pages)
{
    // The column print asks its questions on the printer only.
    qv::ImprimerTableauParColonnes(Dossier, Tableau, Pages, false);
}

int TDocumentsBulletins::RemplirGrilleTableau(int Type, int /*Periode*/)
{
    int droite = 0;
    // The type is narrowed to eight bits, so only 0 to 255 arrive unchanged. droite starts at 0
    // and is filled through the reference; it is this method's result.
    qv::RemplirGrilleTableau(static_cast<uint8_t>(Type), droite);
    return droite;
}

void TDocumentsBulletins::RemplirListeEleves(bool Classe, int32_t Id)
{
    qv::RemplirListeEleves(0, Classe, Id);
}

bool TDocumentsBulletins::VerifierDonneesGraphe(int TypeGraphique, int LigneEleve, int Periode)
{
    if (!TableauImpression)
        return false;
    TGrilleTableau& t = *TableauImpression;
    const bool eleve = VerificationPourEleve(TypeGraphique);
    // A chart that is not about one student is checked with id 0, and LigneEleve is then not
    // looked up at all.
    return qv::VerifierDonneesGraphe(eleve, t, eleve ? t.GetIdEleve(LigneEleve) : 0, Periode);
}

QString TDocumentsBulletins::GetTitreGraphe(int TypeGraphique, const QString& Nom, const QString& Prenom)
{
    QString titre;
    // Without a shared table the title stays empty; otherwise it is built for the period that is
    // current in that table, not for one chosen by the caller.
    if (TableauImpression)
        qv::GetTitreGraphe(*TableauImpression, TableauImpression->GetPeriodeCourante(), TypeGraphique, Nom, Prenom,
                           titre);
    return titre;
}

void TDocumentsBulletins::ImprimerGraphe(int TypeGraphique, int LigneEleve, const QString& Titre,
                                         TGrilleTableau& Tableau)
{
    qv::ImprimerGraphe(TypeGraphique, LigneEleve, Titre, Tableau);
}

void InstallerDocumentsBulletins()
{
    // The unique_ptr hands ownership over, so no pointer to the object is kept here.
    InstallerDocumentsImpression(std::make_unique<TDocumentsBulletins>());
}

} // namespace qv
