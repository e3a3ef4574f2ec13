/*
 * Draws one page of the print preview and steps the request's globals from page to page. The
 * dispatcher leaves the request in those globals; DessinerPageApercu turns the student index into
 * a row of the print copy, lays the page out twice, first for the screen and then for the printer,
 * and hands it to the document drawers. ChangerPageApercu moves the page number and the student
 * index together, so the page has to be drawn again afterwards. Printing from the preview sends
 * the same request back to LancerImpression in mode 2.
 */
#include "printing/bulletins/pageapercu.h"

#include "base/fichiereleves.h"
#include "base/fichieroptions.h"
#include "base/fichiersbase.h"
#include "base/listesbase.h"
#include "base/outils.h"
#include "printing/bulletins/lancementimpression.h"
#include "printing/canevas.h"
#include "printing/pageimpression.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include <QPainter>

#include <algorithm>

namespace qv {

namespace {

int NombreElevesApercu()
{
    return static_cast<int>(ElevesApercu.size());
}

bool UnReleveParPage()
{
    return TableauImpression && TableauImpression->OptionsImpression[24];
}

bool BulletinSurUnePage()
{
    return TableauImpression && TableauImpression->OptionsImpression[19];
}

// The row of the student at position Index of the dialog's list.
int LigneDePosition(int Index)
{
    // A position outside the dialog's list gives -1, which EleveDeLigne turns into a null student.
    if (!TableauImpression || Index < 0 || Index >= NombreElevesApercu())
        return -1;
    return TableauImpression->ChercherLigneEleve(ElevesApercu[static_cast<std::size_t>(Index)]);
}

const TEleve* EleveDeLigne(int Ligne)
{
    if (!TableauImpression || Ligne < 0)
        return nullptr;
    return ChercherEleveParId(ListeEleves, TableauImpression->GetIdEleve(Ligne)).get();
}

} // namespace

int LargeurImageApercu = 0;
int HauteurImageApercu = 0;

void EffacerPage(TCanevas& Canevas)
{
    // The 10 extra pixels leave a 5-pixel margin on each side of the page, which
    // DessinerPageApercu draws from (5, 5). The lower bound of 1 keeps the rectangle non-empty
    // when the page has no size yet.
    Canevas.StyleFond = StyleBrosse::Plein;
    Canevas.CouleurBrosse = CouleurRVB(128, 128, 128);
    Canevas.Remplir(QRect(0, 0, std::max(1, LargeurApercu + 10), std::max(1, HauteurApercu + 10)));
    Canevas.StyleFond = StyleBrosse::Vide;
    Canevas.CouleurPinceau = 0x000000;
}

void PageBlanche(TCanevas& Canevas)
{
    Canevas.StyleFond = StyleBrosse::Plein;
    Canevas.CouleurBrosse = 0xFFFFFF;
    Canevas.CouleurPinceau = 0xFFFFFF;
    Canevas.Rectangle(0, 0, LargeurApercu + 10, HauteurApercu + 10);
    Canevas.CouleurPinceau = 0x000000;
    Canevas.StyleFond = StyleBrosse::Vide;
}

int LigneEleveApercu()
{
    // IndexEleveApercu has two meanings: in mode 0 with a filled list it is a position in
    // ElevesApercu and has to be looked up, otherwise it is already a row of the print copy.
    if (ModeApercu == 0 && NombreElevesApercu() > 0)
        return LigneDePosition(IndexEleveApercu);
    return IndexEleveApercu;
}

void DessinerPageApercu(TCanevas& Canevas)
try {
    TCanevas* avant = CanevasImpression;
    CanevasImpression = &Canevas;
    OrientationPortrait = OrientationPortraitType(TypeApercu);
    EffacerPage(Canevas);
    InitialiserPage(true);
    PageBlanche(Canevas);

    // The printer's own page, in its pixels and with its font sizes, scaled
    // onto the image: every text keeps the room it has on paper.
    const int largeurImage = LargeurApercu;
    // Both image sizes are read while the preview layout is current, before InitialiserPage(false)
    // lays the page out for the printer.
    const int hauteurImage = HauteurApercu;
    InitialiserPage(false);
    QPainter& peintre = Canevas.Peintre();
    peintre.save();
    peintre.translate(5, 5);
    // Converts printer pixels to image pixels. A page 210 mm wide at 300 dpi has 210 * 300 / 25.4
    // = 2480 pixels; on an image 800 wide the factor is 800 * 25.4 / (210 * 300) = 0.3225, and
    // 2480 * 0.3225 gives 800 again.
    peintre.scale(largeurImage * 25.4 / (std::max(1, LargeurPageMm) * static_cast<double>(ResolutionX)),
                  hauteurImage * 25.4 / (std::max(1, HauteurPageMm) * static_cast<double>(ResolutionY)));
    Canevas.SetResolutionPolice(ResolutionY);
    // However the page ends, a file error included, the painter, the font
    // sizes and the window's page go back to what the caller had.
    struct FinPage
    {
        TCanevas& Canevas;
        QPainter& Peintre;
        TCanevas* Avant;
        // On a file error this runs during unwinding, before the catch block below, so the message
        // is shown with the caller's canvas and page already back in place.
        ~FinPage()
        {
            Canevas.SetResolutionPolice(0);
            Peintre.restore();
            InitialiserPage(true);
            CanevasImpression = Avant;
        }
    } fin{ Canevas, peintre, avant };

    auto& D = DocumentsImpression();
    const int a = LigneEleveApercu();
    // The drawers get false for their preview flag because the painter is scaled and they work in
    // printer pixels here.
    switch (TypeApercu) {
    case 2:
        D.ImprimerBulletinEleve(EleveDeLigne(a), a, PageEleveApercu, PeriodeApercu, 1, false);
        break;
    case 4:
        // One transcript fills the sheet's upper part alone when the option asks for it or when
        // the request comes from the table window; otherwise two students share the sheet.
        if (UnReleveParPage() || DepuisTableauApercu)
            D.ImprimerReleveEleve(EleveDeLigne(a), a, true, 1, false);
        else if (a >= 0) {
            D.ImprimerReleveEleve(EleveDeLigne(a), a, true, 1, false);
            // The bottom half shows the next student of the dialog's list,
            // as on paper.
            if (NombreElevesApercu() > 0 && IndexEleveApercu < NombreElevesApercu() - 1) {
                const int b = LigneDePosition(IndexEleveApercu + 1);
                D.ImprimerReleveEleve(EleveDeLigne(b), b, false, 1, false);
            }
        }
        break;
    case 8:
    case 9:
        // NumeroPageApercu counts from 1, while the drawer counts its pages from 0.
        D.ImprimerTableauAppreciations(DossierApercu, TableauApercu, NumeroPageApercu - 1, DernierePageLignesApercu,
                                       PeriodeApercu, TypeApercu, false);
        break;
    case 10:
        D.ImprimerBulletinEleve(nullptr, -1, PageEleveApercu, PeriodeApercu, -1, false);
        break;
    case 13:
        D.ImprimerReleveEleve(nullptr, -1, true, -1, false);
        break;
    default:
        break;
    }
} catch (const ErreurFichierBase& erreur) {
    // The page stays as far as it was drawn and the preview goes on.
    SignalerErreur(kCommandeNonAboutie, erreur.Texte());
}

bool OrientationPortraitType(int Type)
{
    switch (Type) {
    case 1: return Options.PortraitBilan;
    case 5: return Options.PortraitTableaux;
    case 6: return Options.PortraitListes;
    case 2:
    case 3:
    // Without a print copy these kinds are taken as portrait.
    case 10: return !TableauImpression || TableauImpression->OptionsImpression[30];
    case 7: return Options.PortraitGraph;
    case 8: return Options.PortraitBilan;
    case 9: return Options.PortraitTableaux;
    default: return true;
    }
}

void ChangerPageApercu(bool Precedente)
{
    const int pas = Precedente ? -1 : 1;
    // The number is not bounded here: the callers keep it in range through
    // PagePrecedenteApercuActive and PageSuivanteApercuActive.
    NumeroPageApercu += pas;
    switch (TypeApercu) {
    case 2:
        // A two-page report card goes through both pages before the student changes: from student
        // 3 page 2, forward gives student 4 page 1, and back from there gives student 3 page 2.
        if (BulletinSurUnePage())
            IndexEleveApercu += pas;
        else if (!Precedente) {
            if (PageEleveApercu == 1)
                PageEleveApercu = 2;
            else {
                PageEleveApercu = 1;
                ++IndexEleveApercu;
            }
        } else if (PageEleveApercu == 2)
            PageEleveApercu = 1;
        else {
            PageEleveApercu = 2;
            --IndexEleveApercu;
        }
        break;
    case 3:
        if (Precedente ? IndexEleveApercu > 0 : IndexEleveApercu < NombreElevesApercu() - 1)
            IndexEleveApercu += pas;
        break;
    case 4:
        if (NombreElevesApercu() > 0 && IndexEleveApercu < NombreElevesApercu()) {
            IndexEleveApercu += pas;
            // With two transcripts a sheet the index moves by two, 0, 2, 4, so that it stays on
            // the student of the top half.
            if (!UnReleveParPage())
                IndexEleveApercu += pas;
        }
        IndexEleveApercu = std::max(0, IndexEleveApercu);
        break;
    case 10:
        PageEleveApercu = PageEleveApercu == 1 ? 2 : 1;
        break;
    default:
        break;
    }
}

QString TexteNumeroPageApercu()
{
    return QStringLiteral("Page ") + QString::number(NumeroPageApercu) + QStringLiteral("/")
           + QString::number(DernierePageApercu + 1);
}

bool PageSuivanteApercuActive()
{
    // DernierePageApercu is an index from 0 and NumeroPageApercu a number from 1. With a last
    // index of 2 there are three pages, and the next button goes off at number 3.
    return DernierePageApercu > 0 && NumeroPageApercu <= DernierePageApercu;
}

bool PagePrecedenteApercuActive()
{
    return DernierePageApercu > 0 && NumeroPageApercu >= 2;
}

bool FormatsApercuActif(int Type)
{
    return Type != 1 && Type != 5 && Type != 8 && Type != 9;
}

bool ImprimerDocumentApercu()
{
    switch (TypeApercu) {
    case 2:
    case 3:
    case 4:
    case 8:
        LancerImpression(2, TypeApercu, DossierApercu, TableauApercu, true, false);
        return true;
    case 10:
        LancerImpression(2, 10, DossierApercu, TableauApercu, true, false);
        return true;
    case 13:
        LancerImpression(2, 13, DossierApercu, TableauApercu, true, false);
        return true;
    case 9:
        // Comments tables of kind 9 are the one kind sent with Synthese false.
        LancerImpression(2, 9, DossierApercu, TableauApercu, false, false);
        return true;
    default:
        return false;
    }
}

} // namespace qv
