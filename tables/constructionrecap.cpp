#include "tables/constructionrecap.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listetableaux.h"
#include "base/nomsdossiers.h"
#include "base/typetableau.h"
#include "platform/boitemessage.h"
#include "platform/horloge.h"
#include "tables/grilletableau.h"
#include "tables/procedurestableaux.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace qv {

namespace {

// What the recap takes from its sources so far.
struct PeriodesRecap
{
    int Normales = 0;
    int Examens = 0;
    int Total() const { return Normales + Examens; }
};

// The period of Source whose cells feed period Periode of Recap: normal
// periods by their rank, exam periods by their rank after the normal ones,
// the year block from the year block; -1 where the source has none.
int PeriodeSource(const TGrilleTableau& Recap, const TGrilleTableau& Source, int Periode)
{
    const int normalesRecap = Recap.GetNombrePeriodes() - Recap.GetNombrePeriodesExamen();
    const int normalesSource = Source.GetNombrePeriodesNormales();
    if (Periode == Recap.GetNombrePeriodes())
        return Source.GetNombrePeriodes();
    if (Periode < normalesRecap)
        return Periode < normalesSource ? Periode : -1;
    const int rang = Periode - normalesRecap;
    return rang < Source.GetNombrePeriodesExamen() ? normalesSource + rang : -1;
}

} // namespace

QStringList TableauxSourcesRecap(
    const ListeBase<TListTableaux>& Liste, const std::function<bool(const TListTableaux&)>& Refuse)
{
    QStringList noms;
    for (const auto& tableau : Liste) {
        if (!tableau || tableau->Genre == TypeTableau::Recapitulatif)
            continue;
        if (Refuse && Refuse(*tableau))
            continue;
        noms.append(tableau->Nom);
    }
    return noms;
}

bool ValidationRecapPossible(bool NomAccepte, bool ElementCourant, int Selectionnes)
{
    return NomAccepte && ElementCourant && Selectionnes > 0;
}

void RemplirColonneRecap(TGrilleTableau& Recap, TGrilleTableau& Source, int Colonne)
{
    const int m = Options.NombreMaxColonnes;
    Recap.SetDossierLien(Colonne, 0, Source.NomDossier, false);
    Recap.SetTableauLien(Colonne, 0, Source.NomTableau, false);

    const int lignesSource = Source.GetNombreLignesEleves();
    const int annee = Recap.GetNombrePeriodes();
    for (int e = 0; e < Recap.GetNombreLignesEleves(); ++e) {
        const int ligne = TGrilleTableau::LigneEleves + e;
        // The student is found by his id alone: his tagged text (column 1)
        // belongs to each table, and a new recap row has none yet.
        int trouvee = -1;
        for (int s = 0; s < lignesSource && trouvee < 0; ++s)
            if (Source.GetCellule(0, TGrilleTableau::LigneEleves + s) == Recap.GetCellule(0, ligne))
                trouvee = s;
        for (int p = 0; p <= annee; ++p) {
            const int source = PeriodeSource(Recap, Source, p);
            Recap.SetCellule(TGrilleTableau::ColonneGrille(p, Colonne), ligne,
                trouvee >= 0 && source >= 0 ? Source.GetMoyenneEleve(source, trouvee) : QString());
        }
    }
    // The source's overall statistics, period by period.
    for (int p = 0; p <= annee; ++p) {
        const int source = PeriodeSource(Recap, Source, p);
        for (int row = 3; row <= 19; ++row)
            Recap.SetCellule(TGrilleTableau::ColonneGrille(p, Colonne), row,
                source >= 0 ? Source.GetCellule(TGrilleTableau::ColonneGrille(source, m + 1), row)
                            : QString());
    }
}

int ConstruireTableauRecap(
    TGrilleTableau& Recap, TGrilleTableau& Auxiliaire, const QString& Nom, const QStringList& Sources)
{
    const int m = Options.NombreMaxColonnes;
    const QString dossier = GetNomDossierCourant(false);
    const QString blancs(m, u' ');

    Recap.Reinitialiser();
    Recap.NomDossier = dossier;
    Recap.NomTableau = Nom + u'*';
    Recap.SetNombreDecimales(1);
    Recap.OptionArrondi = 3;
    Recap.SetPasArrondi(0.1);
    Recap.Seuils = { 0, 15, 12, 10, 8, 5, 0 };
    Recap.SetVersion();
    Recap.SetCellule(1, 0, Maintenant().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    Recap.SetTypeTableau(TypeTableau::Recapitulatif);
    Recap.SetMarquesSousMatieres(0, blancs);

    // The sources are all read before any column is laid, so a later
    // source with more periods moves no column already written.
    PeriodesRecap periodes;
    QStringList nomsNormaux, nomsExamens;
    std::vector<std::unique_ptr<TGrilleTableau>> acceptees;
    Recap.SetNombreLignesEleves(0);
    for (const QString& nom : Sources) {
        Auxiliaire.Reinitialiser();
        Auxiliaire.NomDossier = dossier;
        Auxiliaire.NomTableau = nom;
        bool libre = false;
        EtatChargement etat = EtatChargement::Charge;
        Auxiliaire.ChargerFichier(libre, etat, true, CheminBase, false);
        if (!libre) {
            AfficherMessage(TypeMessage::Information,
                QStringLiteral("Le Tableau ") + nom + QStringLiteral(" est ouvert sur un autre poste."));
            continue;
        }
        if (etat != EtatChargement::Charge) {
            AfficherMessage(TypeMessage::Information,
                QStringLiteral("Le Tableau ") + nom + QStringLiteral(" est endommagé."));
            continue;
        }
        // The names of the periods come from the source with the most of
        // each kind.
        const int normales = Auxiliaire.GetNombrePeriodesNormales();
        const int examens = Auxiliaire.GetNombrePeriodesExamen();
        if (normales > periodes.Normales) {
            nomsNormaux.clear();
            for (int p = 0; p < normales; ++p)
                nomsNormaux.append(Auxiliaire.GetNomPeriode(p));
            periodes.Normales = normales;
        }
        if (examens > periodes.Examens) {
            nomsExamens.clear();
            for (int j = 0; j < examens; ++j)
                nomsExamens.append(Auxiliaire.GetNomPeriode(normales + j));
            periodes.Examens = examens;
        }
        if (Auxiliaire.GetIdClasse() > 0)
            RemplirElevesTableau(true, Auxiliaire.GetIdClasse(), true, Recap);
        else if (Auxiliaire.GetIdRegroupement() > 0)
            RemplirElevesTableau(false, Auxiliaire.GetIdRegroupement(), true, Recap);
        auto source = std::make_unique<TGrilleTableau>();
        source->Copier(Auxiliaire);
        acceptees.push_back(std::move(source));
    }
    const int colonnes = static_cast<int>(acceptees.size());
    if (colonnes == 0)
        return 0;

    Recap.SetNombrePeriodes(periodes.Total());
    Recap.SetNombrePeriodesExamen(periodes.Examens);
    for (int p = 0; p < periodes.Normales; ++p)
        Recap.SetNomPeriode(nomsNormaux.value(p), p);
    for (int j = 0; j < periodes.Examens; ++j) {
        Recap.SetNomPeriode(nomsExamens.value(j), periodes.Normales + j);
        Recap.SetTypePeriode(periodes.Normales + j, 1);
    }
    for (int colonne = 0; colonne < colonnes; ++colonne) {
        TGrilleTableau& source = *acceptees[static_cast<std::size_t>(colonne)];
        const QString rattachement
            = QString::number(source.GetIdClasse() > 0 ? source.GetIdClasse() : source.GetIdRegroupement());
        for (int p = 0; p <= periodes.Total(); ++p) {
            const int col = TGrilleTableau::ColonneGrille(p, colonne);
            Recap.SetCellule(col, 0, source.NomTableau);
            Recap.SetCellule(col, 1, rattachement);
            Recap.SetCellule(col, 2, QStringLiteral("1"));
        }
        // The sources are only read: none is written back, so each keeps
        // its file (its own settings, its in-use state) as it was.
        RemplirColonneRecap(Recap, source, colonne);
    }

    for (int p = 0; p <= periodes.Normales; ++p)
        Recap.SetMarquesSousMatieres(p, blancs);
    Recap.SetLargeurFichier(colonnes);
    Recap.SetNombreEleves(Recap.GetNombreLignesEleves());
    if (!AjouterTableauDossier(Recap, dossier, true))
        return 0;
    // An entry without its file would name a table that cannot be opened:
    // it goes again, as for a move, and the writer has said why.
    if (!Recap.Enregistrer()) {
        RetirerTableauDossier(Recap, GetNumeroDossier(dossier, false), false);
        return -1;
    }
    return colonnes;
}

} // namespace qv
