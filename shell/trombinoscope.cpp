/*
 * Picks the students of a photo board, computes where photos and captions go, and prints the
 * board. The screen functions work in pixels from a photo's rank, while the paper side lays out in
 * tenths of a millimetre and converts when drawing. LancerImpressionTrombinoscope opens the job,
 * sets CanevasImpression and draws the first title; ImprimerTrombinoscope then draws the students
 * and turns the pages. Both rely on the globals Imprimante, CanevasImpression and
 * ImpressionAnnulee.
 */
#include "shell/trombinoscope.h"

#include "base/comparateurseleves.h"
#include "base/fichiereleves.h"
#include "base/fichieroptions.h"
#include "base/photos.h"
#include "base/reglesbase.h"
#include "platform/nomsfichiers.h"
#include "printing/canevas.h"
#include "printing/pageimpression.h"
#include "printing/travailimpression.h"

#include <QCoreApplication>

#include <algorithm>

namespace qv {

namespace {

constexpr int kLargeurPhotoEcran = 150;
constexpr int kHauteurPhotoEcran = 180;
constexpr int kPasPhotoEcran = 160;
// A row is 200 and a photo 180, which leaves 20 pixels for the caption.
constexpr int kPasRangeeEcran = 200;

// On paper, tenths of a millimetre.
constexpr int kPasPhotoPapier = 320;
// A row of 400 less a photo of 360 leaves 4 mm for the caption.
constexpr int kPasRangeePapier = 400;
constexpr int kHautPremiereRangee = 250;
constexpr int kHauteurPhotoPapier = 360;
constexpr int kLargeurPhotoPapier = 270; // 3 wide for 4 high
constexpr int kHautTitreTrombinoscope = 50;
// Between two captions of a row.
constexpr int kEcartLegendesPapier = 20;

// Leaves the canvas at 8 points, the size from which the captions start, so it must run before the
// first caption of each page.
void EcrireTitreTrombinoscope(TCanevas& Canevas, const QString& Titre)
{
    Canevas.SetPolice(Options.PoliceImpression);
    Canevas.SetGras(false);
    Canevas.SetItalique(false);
    Canevas.SetSouligne(false);
    Canevas.SetTaillePolice(16);
    EcrireTexteCentre(ConvertirX(false, LargeurImprimable) / 2, ConvertirY(false, kHautTitreTrombinoscope), Titre);
    Canevas.SetTaillePolice(8);
}

// A caption centred on X within its column: a long name in smaller type,
// down to 6 points, then shortened, rather than over its neighbour's.
void EcrireLegendePapier(TCanevas& Canevas, int X, int Y, const QString& Legende, int Largeur)
{
    // The size is put back at the end, so one long name does not shrink the captions after it.
    const int taille = Canevas.TaillePolice();
    while (Canevas.LargeurTexte(Legende) > Largeur && Canevas.TaillePolice() > 6)
        Canevas.SetTaillePolice(Canevas.TaillePolice() - 1);
    const QString texte = TexteAjuste(Canevas, Legende, Largeur);
    Canevas.EcrireTexte(X - Canevas.LargeurTexte(texte) / 2, Y, texte);
    Canevas.SetTaillePolice(taille);
}

} // namespace

ListeBase<TEleve> ElevesTrombinoscope(int Id, bool ListeClasse)
{
    ListeBase<TEleve> eleves;
    if (ListeClasse) {
        // Sorted before the loop, so that a class over the limit keeps its first 200 by name.
        TrierEleves(ListeEleves, ComparerElevesParNom);
        for (const auto& e : ListeEleves)
            if (e->ClasseId == Id && eleves.size() < kMaxPhotosTrombinoscope)
                eleves.push_back(e);
    } else {
        for (const auto& m : ListeElevesRgr) {
            // The limit counts students found, not member entries: an entry without a student
            // takes no place.
            if (m->RgpmentId != Id || eleves.size() >= kMaxPhotosTrombinoscope)
                continue;
            if (auto e = ChercherEleveParId(ListeEleves, m->EleveId))
                eleves.push_back(std::move(e));
        }
    }
    return eleves;
}

QString NomListeTrombinoscope(int Id, bool ListeClasse)
{
    return ListeClasse ? GetNomClasseParCode(GetCodeClasse(Id)) : GetNomRegroupement(Id);
}

QString TitreTrombinoscope(const QString& NomListe)
{
    return QStringLiteral("Trombinoscope de la classe ") + NomListe;
}

QString LegendeTrombinoscope(const TEleve& Eleve)
{
    return Eleve.Nom.Texte() + QLatin1Char(' ') + Eleve.Prenom.Texte();
}

int PhotosParRangeeEcran(int LargeurVisible)
{
    // A board of no photos is just the margin, 8. For 1000 pixels, (1000 - 8) / 160 gives 6
    // photos, whose board is 968 wide.
    return std::max(1, (LargeurVisible - LargeurPlancheEcran(0)) / kPasPhotoEcran);
}

int LargeurPlancheEcran(int ParRangee)
{
    return ParRangee * kPasPhotoEcran + 8;
}

QRect PlacePhotoEcran(int K, int ParRangee)
{
    // K counts from 1, hence the K - 1. With 4 a row, photo 6 falls in the second column of the
    // second row, at x 164, y 204.
    return QRect((K - 1) % ParRangee * kPasPhotoEcran + 4, (K - 1) / ParRangee * kPasRangeeEcran + 4,
                 kLargeurPhotoEcran, kHauteurPhotoEcran);
}

int HautLegendeEcran(int K, int ParRangee)
{
    // The photo starts at 4 and is 180 high, so 185 puts the caption just below it; a change to
    // either must be carried here.
    return (K - 1) / ParRangee * kPasRangeeEcran + 185;
}

int GaucheLegendeEcran(const QRect& Photo, int LargeurTexte)
{
    // A caption wider than the first column would start left of the board,
    // where no scrolling reaches it.
    return std::max(0, Photo.left() + Photo.width() / 2 - LargeurTexte / 2);
}

TMiseEnPageTrombinoscope MiseEnPageTrombinoscope(int W, int H)
{
    TMiseEnPageTrombinoscope m;
    // A page too small for one photo still takes one a page.
    m.ParRangee = std::max(1, (W - 100) / kPasPhotoPapier);
    // For 1900 x 2770: (1900 - 100) / 320 gives 5 a row, (2770 - 250) / 400 gives 6 rows, so 30 a
    // page.
    m.ParPage = std::max(1, (H - kHautPremiereRangee) / kPasRangeePapier) * m.ParRangee;
    // In that example the first column starts at 200 and the last photo, 270 wide, ends at 1750.
    // Whenever a column fits, about 100 or more stays free on the left and 50 on the right.
    m.Decalage = (W - m.ParRangee * kPasPhotoPapier + 100) / 2;
    return m;
}

bool ImprimerTrombinoscope(const ListeBase<TEleve>& Eleves, const QStringList& Legendes, const QString& Titre)
{
    const TMiseEnPageTrombinoscope m = MiseEnPageTrombinoscope(LargeurImprimable, HauteurImprimable);
    const auto X = [](int Valeur) { return ConvertirX(false, Valeur); };
    const auto Y = [](int Valeur) { return ConvertirY(false, Valeur); };
    const int total = static_cast<int>(Eleves.size());
    for (int i = 1; i <= total; ++i) {
        // The notice's cancel button is served between two students.
        QCoreApplication::processEvents();
        // Serving events can set the cancel flag or end the job, so the globals are tested again
        // for each student before the canvas is used.
        if (ImpressionAnnulee || !Imprimante || !CanevasImpression) {
            if (Imprimante)
                Imprimante->Abandonner();
            return false;
        }
        TCanevas& c = *CanevasImpression;
        // Rank on the page, from 0: with 30 a page and 5 a row, student 32 has d = 1, first row,
        // second column.
        const int d = (i - 1) % m.ParPage;
        const int haut = Y((d / m.ParRangee) * kPasRangeePapier + kHautPremiereRangee);
        const int gauche = X((d % m.ParRangee) * kPasPhotoPapier + m.Decalage);
        const int bas = haut + Y(kHauteurPhotoPapier);
        int droite = gauche + X(kLargeurPhotoPapier);
        QString fichier;
        bool trouve = false;
        ChercherPhoto(fichier, *Eleves[static_cast<std::size_t>(i - 1)], trouve);
        bool dessinee = false;
        if (trouve && ExisteFichier(fichier)) {
            const QImage photo = ChargerImagePhoto(fichier);
            if (!photo.isNull() && photo.height() > 0) {
                // The height is fixed and the width follows the image: 600 x 800 gives 270, the
                // same as the empty box.
                droite = gauche + X(ArrondiPair(static_cast<long double>(photo.width()) / photo.height()
                                                * kHauteurPhotoPapier));
                // QRect includes both corner points, hence the - 1 on each side.
                DessinerBitmap(c, QRect(QPoint(gauche, haut), QPoint(droite - 1, bas - 1)), photo);
                dessinee = true;
            }
        }
        // A student without a photo keeps an empty box over his name.
        if (!dessinee) {
            c.StyleFond = StyleBrosse::Vide;
            c.CouleurPinceau = Couleur(0x000000);
            c.StyleTrait = StylePinceau::Plein;
            c.EpaisseurPinceau = 1;
            c.Rectangle(gauche, haut, droite, bas);
        }
        // Centred under the width really drawn. Subtracting X(0) leaves a pure width whatever
        // origin the conversion adds, and value() gives an empty caption when the list is too
        // short.
        EcrireLegendePapier(c, (gauche + droite) / 2, bas + 5, Legendes.value(i - 1),
                            X(kPasPhotoPapier - kEcartLegendesPapier) - X(0));
        // The second test avoids a last page with a title and no student, as with exactly 30
        // students at 30 a page.
        if (d + 1 == m.ParPage && i < total) {
            if (!Imprimante->NouvellePage()) {
                Imprimante->Abandonner();
                return false;
            }
            EcrireTitreTrombinoscope(c, Titre);
        }
    }
    return true;
}

bool LancerImpressionTrombinoscope(const ListeBase<TEleve>& Eleves, const QStringList& Legendes,
                                   const QString& Titre)
{
    if (!Imprimante)
        return false;
    // A cancel left from an earlier run would otherwise stop this one at its first student.
    ImpressionAnnulee = false;
    OrientationPortrait = Imprimante->Portrait();
    Imprimante->SetTitre(Titre);
    if (!Imprimante->Commencer())
        return false;
    // Taken once the job has begun, and needed by the title and by ImprimerTrombinoscope, which
    // gives up without it.
    CanevasImpression = Imprimante->Canevas();
    InitialiserPage(false);
    EcrireTitreTrombinoscope(*CanevasImpression, Titre);
    const bool imprime = ImprimerTrombinoscope(Eleves, Legendes, Titre);
    CanevasImpression = nullptr;
    // Terminer is skipped after a failure: ImprimerTrombinoscope has already abandoned the job, or
    // Imprimante is gone and must not be used.
    return imprime && Imprimante->Terminer();
}

} // namespace qv
