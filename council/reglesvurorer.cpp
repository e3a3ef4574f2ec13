/*
 * Answers the council windows' questions by computing each result from the arguments and the
 * loaded class and teacher lists, without changing either. The saving rules depend on the user's
 * level and one setting, the tab rules on the synthesis's period counts. The bank button rules
 * form a pair: one places a button beside a memo, the other finds the memo again from that place.
 */
#include "council/reglesvurorer.h"

#include "base/constantes.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/outils.h"
#include "tables/grilletableau.h"

#include <algorithm>

namespace qv {

bool ModificationsVurorerGardees(uint8_t Niveau, bool VurorerProfPrincipal)
{
    return Niveau == 2 || (Niveau == 1 && VurorerProfPrincipal);
}

bool EnregistrementVurorerPermis(uint8_t Niveau, bool VurorerProfPrincipal)
{
    // Levels other than 1 and 2 part the two rules: level 0 gives true here but false in
    // ModificationsVurorerGardees.
    return !(Niveau == 1 && !VurorerProfPrincipal);
}

bool SaisieObservationsPermise(uint8_t Niveau, bool VurorerProfPrincipal)
{
    return EnregistrementVurorerPermis(Niveau, VurorerProfPrincipal);
}

QString ProfesseursPrincipauxVurorer(const TGrilleTableau& Synthese)
{
    const auto classe = ChercherParId(ListeClasses, Synthese.GetIdClasse());
    if (!classe)
        return {};
    const auto nom = [](int32_t Id) -> QString {
        const auto professeur = ChercherParId(ListeProfesseurs, Id);
        if (!professeur)
            return {};
        // A civility code past the end of the list gives the surname alone instead of an
        // out-of-range read.
        const QString civilite = professeur->Civilite < Civilites.size() ? Civilites[professeur->Civilite] : QString();
        return civilite.isEmpty() ? professeur->Nom : civilite + QLatin1Char(' ') + professeur->Nom;
    };
    QStringList noms;
    for (const int32_t id : {classe->ProfPrincipal1, classe->ProfPrincipal2}) {
        const QString texte = nom(id);
        // An id found in no list gives an empty name, skipped so that no stray separator appears.
        if (!texte.isEmpty())
            noms.append(texte);
    }
    return noms.join(QStringLiteral(", "));
}

QString MoyenneAffichee(TGrilleTableau& Tableau, const QString& Brut)
{
    const QString texte = Tableau.FormaterNote(ConvertirEnReel(Brut)).trimmed();
    // The -1 test reads the formatted text, not Brut, so the table's formatting decides what
    // counts as no average.
    return ConvertirEnReel(texte) == -1 ? QString() : texte;
}

int OngletInitialVurorer(const TGrilleTableau& Synthese)
{
    const int courante = Synthese.GetPeriodeCourante();
    const int normales = Synthese.GetNombrePeriodesNormales();
    // The range test comes first so that GetTypePeriode is not asked about a period beyond the
    // last.
    if (courante < Synthese.GetNombrePeriodes() && Synthese.GetTypePeriode(courante) == 0 && courante < normales)
        return courante;
    return normales;
}

int PeriodeOngletVurorer(const TGrilleTableau& Synthese, int Onglet)
{
    // With 3 normal periods out of 5, tab 2 gives period 2 and tab 3 gives 5, the block after the
    // last period.
    return Onglet < Synthese.GetNombrePeriodesNormales() ? Onglet : Synthese.GetNombrePeriodes();
}

QList<EleveListeVurorer> ElevesListeVurorer(const QList<LigneNomsVurorer>& Lignes, bool Masquer)
{
    QList<EleveListeVurorer> eleves;
    for (int r = 0; r < Lignes.size(); ++r) {
        const LigneNomsVurorer& l = Lignes[r];
        // A row without surname is kept even when masking, whatever its class.
        if (Masquer && !l.Nom.isEmpty()
            && (l.Nom.startsWith(QLatin1Char('*')) || EstEgalSansAccents(l.Classe, QStringLiteral("SUPPR"))))
            continue;
        eleves.append({l.Nom + QLatin1Char(' ') + l.Prenom, r});
    }
    // The stable sort leaves students whose texts compare equal in grid order.
    std::stable_sort(eleves.begin(), eleves.end(), [](const EleveListeVurorer& a, const EleveListeVurorer& b) {
        return ComparerSansAccents(a.Texte, b.Texte) < 0;
    });
    return eleves;
}

int HautBoutonBanque(const PlaceMemo& Memo)
{
    // A memo at 100 with height 80 puts its button at 100 + 40 - 35 = 105; the halving drops any
    // remainder.
    return Memo.Haut + Memo.Hauteur / 2 - 35;
}

int CibleBanqueAppreciations(int HautBouton, int GroupeBouton, const QList<PlaceMemo>& Memos)
{
    // The match is exact, so buttons must be placed with HautBoutonBanque or no memo is found.
    for (int i = 0; i < Memos.size(); ++i)
        if (Memos[i].Groupe == GroupeBouton && HautBoutonBanque(Memos[i]) == HautBouton)
            return i;
    return -1;
}

} // namespace qv
