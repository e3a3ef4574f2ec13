/*
 * Draws one report card page by filling the shared layout globals in order and calling the drawing
 * routines that read them. The header goes first, then HautTableau is chosen, the row heights are
 * fitted between it and the bottom zones, and the rows, zones and vertical lines follow.
 * AjusterHauteursLignes both reads and rewrites BasLignes, so its caller sets that global just
 * before. The installable notice kept here is told the student's name on real printing, not in the
 * preview.
 */
#include "printing/bulletins/imprimerbulletin.h"

#include "base/modele.h"
#include "platform/boitemessage.h"
#include "printing/bulletins/entetebulletin.h"
#include "printing/bulletins/outilsbulletin.h"
#include "printing/bulletins/tableaumatieres.h"
#include "printing/bulletins/zonesbas.h"
#include "printing/cacheappreciations.h"

#include <cmath>

namespace qv {

using namespace bulletin;

namespace {

std::unique_ptr<INoticeBulletin>& NoticeInstallee()
{
    static std::unique_ptr<INoticeBulletin> notice;
    return notice;
}

// The student a blank card shows: "*****" for both names.
TEleve EleveVierge()
{
    TEleve e;
    e.Id = -1;
    e.Nom = QStringLiteral("*****");
    e.Prenom = QStringLiteral("*****");
    e.ClasseId = Copie().GetIdClasse();
    e.IdEleve = -1;
    return e;
}

} // namespace

INoticeBulletin& NoticeBulletin()
{
    static INoticeBulletin aucune;
    return NoticeInstallee() ? *NoticeInstallee() : aucune;
}

// The caller owns the returned notice; it is null when the silent default was in use.
std::unique_ptr<INoticeBulletin> InstallerNoticeBulletin(std::unique_ptr<INoticeBulletin> Notice)
{
    std::unique_ptr<INoticeBulletin> ancienne = std::move(NoticeInstallee());
    NoticeInstallee() = std::move(Notice);
    return ancienne;
}

// Rows share the height in two passes: a plain division, then an equal share of what the shorter
// sub-subject rows leave over. With a = 1800, n = 10, s = 4 and O(81) set, the heights start at
// 180 and 120, reste is 240, d is 24, and the result is 204 and 144, which fill 1800 exactly. With
// no rows both heights are 0 and BasLignes stays as it was.
void AjusterHauteursLignes(int n, int s)
{
    HauteurLigne = HauteurLigneSousMatiere = 0;
    if (n <= 0)
        return;
    // The margins are taken off once more: larger margins give lower rows.
    const int a = BasLignes - HautTableau - 100 - 10 * (Options.MargeHaut + Options.MargeBas);
    HauteurLigne = a / n;
    HauteurLigneSousMatiere = O(81) ? static_cast<int>(std::trunc(HauteurLigne / 3.0 * 2)) : HauteurLigne;
    const int reste = a - s * HauteurLigneSousMatiere - (n - s) * HauteurLigne;
    const int d = static_cast<int>(std::trunc(static_cast<double>(reste) / n));
    HauteurLigne += d;
    HauteurLigneSousMatiere += d;
    // The margins and the integer divisions leave some height unused, so the bottom is moved to
    // where the last row really ends.
    BasLignes = HautTableau + 100 + (n - s) * HauteurLigne + s * HauteurLigneSousMatiere;
}

void ImprimerBulletinEleve(const TEleve* Eleve, int LigneEleve, int Page, int Periode, int Responsable, bool Apercu)
{
    if (!CanevasImpression || !TableauImpression)
        return;
    TGrilleTableau& t = Copie();
    ModeMatieres = !(O(OptionBulletin::ModeGroupes) && t.GetNombreGroupes() > 0);
    LargeurColonneMatiere = 10 * W(0);
    NombreIncidents = NombreSanctions = 999;

    if (O(OptionBulletin::UneSeuleFeuille) && !O(OptionBulletin::FeuilleA3) && FormatA3) {
        AfficherMessage(TypeMessage::Information, MessageFormatA3, BoutonsMessage::Ok);
        // The run stops here, once, rather than per student and copy.
        ImpressionAnnulee = true;
        return;
    }
    const bool graphique = O(OptionBulletin::UneSeuleFeuille) && O(OptionBulletin::FeuilleA3)
        && O(OptionBulletin::AdresseResponsable) && O(OptionBulletin::GraphiqueEntete) && !O(OptionBulletin::Portrait);
    C().SetPolice(Options.PoliceImpression);

    // Declared at function level because Eleve may point to it until the last drawing call.
    TEleve vierge;
    if (!Eleve) {
        vierge = EleveVierge();
        Eleve = &vierge;
        LigneEleve = -1;
    }
    if (!Apercu)
        NoticeBulletin().AfficherEleve(Eleve->Nom + QLatin1Char(' ') + Eleve->Prenom);
    ConstruireCacheAppreciations(t, Eleve->Id == -1 ? -1 : t.ChercherLigneEleve(Eleve->Id));

    int s = 0;
    const int n = CompterLignesMatieres(LigneEleve, Periode, t.GetNombreColonnes(Periode, true), s, true);

    EcrireEnteteEtablissement(0, Apercu);
    EcrireIdentiteEleve(false, *Eleve, 0, Apercu);
    EcrireTitreBulletin(false, 0, Periode, Apercu);
    if (O(OptionBulletin::AdresseResponsable)) {
        EcrireAdresseResponsable(*Eleve, Apercu, Responsable);
        if (Page == 1 && graphique)
            DessinerGraphiqueEntete(LigneEleve, Periode, Apercu);
        HautTableau = 900;
    } else {
        HautTableau = 350;
    }
    EcrireEnteteMatieres(Apercu, Page);

    const int h = HauteurImprimable;
    const bool bandeAbsences = O(OptionBulletin::Absences) && !O(OptionBulletin::AdresseResponsable);
    // With h = 2800 and W(11) = 40 the zones start at 2300; the absences band, reserved only
    // without an address block, moves the rows' limit up to 2150.
    HautZonesBas = h - 10 * W(11) - 100;
    BasLignes = HautZonesBas - (bandeAbsences ? 150 : 0);
    BasTableau = BasLignes;
    HauteurLigne = HauteurLigneSousMatiere = 0;
    if (n > 0) {
        AjusterHauteursLignes(n, s);
        BasTableau = BasLignes;
        // The band adds two row heights, capped at the 150 reserved: rows of 60 give 120, rows of
        // 90 give 150.
        if (Page == 1 && bandeAbsences)
            BasTableau = BasLignes + std::min(2 * HauteurLigne, 150);
        // Page 2 has no general-average row.
        if (Page == 2 && O(OptionBulletin::MoyenneGenerale))
            BasTableau = BasLignes - HauteurLigne;
        if (!ModeMatieres)
            NombreGroupes = t.GetNombreGroupes();
        EcrireLignesMatieres(ModeMatieres, Page, LigneEleve, Periode, Apercu);
        if (ImpressionAnnulee)
            return;
    }
    if (Page == 1 && O(OptionBulletin::Absences))
        EcrireAbsences(LigneEleve, *Eleve, Apercu, NombreIncidents, NombreSanctions);
    EcrireZonesBas(Periode, LigneEleve, Page, LigneEleve >= 0, Apercu);
    TracerTraitsVerticaux(Page, Apercu);
}

} // namespace qv
