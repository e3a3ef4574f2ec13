#include "council/miseajourappreciations.h"

#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/typetableau.h"
#include "council/donneesvurorer.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include <QScopeGuard>

namespace qv {

namespace {

const QString kTroisBlancsMaj = QStringLiteral("   ");

} // namespace

QStringList MettreAJourAppreciationsProfesseurs(TDonneesVurorer& Donnees, TGrilleTableau& Synthese, int Periode,
                                                int Colonne, uint8_t Mode, bool Concat,
                                                const std::function<void(int, int)>& Progression)
{
    QStringList inchangees;
    if (Colonne < 0 || Colonne >= TDonneesVurorer::NombreColonnes)
        return inchangees;
    const int nombre = Synthese.GetNombreColonnes(Periode, true);
    const bool annee = Periode >= Synthese.GetNombrePeriodesNormales();
    const auto commentaire = [&](int i) -> QString& {
        return Donnees.DonneesVurorer[std::size_t(TDonneesVurorer::LigneMatieres + i)][std::size_t(Colonne)];
    };
    // Reading another folder's list moves the counter of new table ids,
    // which belongs to the folder chosen in the folder window.
    const int32_t prochainId = ProchainIdListeTableaux;
    const auto retablir = qScopeGuard([prochainId] { ProchainIdListeTableaux = prochainId; });
    if (!TableauAuxiliaire)
        TableauAuxiliaire = std::make_unique<TGrilleTableau>();

    int position = 0;
    const int maximum = std::max(0, nombre - 1);
    if (Progression)
        Progression(position, maximum);
    QString accumule;
    QString garde;
    bool groupe = false;
    // The sub-subjects gathered into the text of their group, with what each
    // would take on its own: they are emptied once the group's text is
    // written into its main subject, and take their own text when the group
    // ends without one, so no comment is lost either way.
    struct Rassemblee
    {
        int Matiere;
        QString Texte;
    };
    QList<Rassemblee> rassemblees;
    const auto fermerGroupe = [&](bool Ecrit) {
        for (const Rassemblee& r : rassemblees) {
            if (Ecrit)
                commentaire(r.Matiere).clear();
            else if (Mode != MiseAJourApprSaisies || !r.Texte.isEmpty())
                commentaire(r.Matiere) = r.Texte;
        }
        rassemblees.clear();
        accumule.clear();
    };
    const int limite = std::min(nombre, TDonneesVurorer::NombreLignes - TDonneesVurorer::LigneMatieres);
    for (int i = 0; i < limite; ++i) {
        QString& c = commentaire(i);
        const bool sousMatiere = Synthese.EstSousMatiere(i, Periode);
        if (Concat) {
            if (!accumule.isEmpty() && Synthese.EstHorsGroupe(i, Periode)) {
                fermerGroupe(false);
                groupe = false;
            }
            const QString professeurs = Synthese.GetSousTitreColonne(Periode, i);
            if (sousMatiere && (professeurs.isEmpty() || professeurs == kTroisBlancsMaj)) {
                groupe = true;
                if (Mode == MiseAJourMatieresVides && !c.isEmpty())
                    accumule += c;
                if (Mode == MiseAJourApprSaisies)
                    garde = c;
            }
        }
        const bool principale = Concat && Synthese.EstMatierePrincipale(i, Periode);
        if (Mode == MiseAJourMatieresVides && !c.isEmpty()) {
            // A main subject kept as it is ends its group unwritten.
            if (principale)
                fermerGroupe(false);
            continue;
        }

        const bool fermeGroupe = principale && !accumule.isEmpty();
        const QString dossier = Synthese.GetNomDossierLien(i, Periode);
        const QString tableau = Synthese.GetNomTableauLien(i, Periode);
        const bool professeur
            = GetGenreTableau(Synthese.GetIdTableauLien(i, Periode), Synthese.GetIdDossierLien(i, Periode), false)
              == TypeTableau::Professeur;
        if (dossier.isEmpty() || tableau.isEmpty() || !professeur) {
            if (fermeGroupe) {
                c = accumule;
                fermerGroupe(true);
            }
        } else if (TableauAuxiliaire->Ouvrir(dossier, tableau, true, CheminBase, false)) {
            TGrilleTableau& lie = *TableauAuxiliaire;
            const QString texte = lie.GetTextePeriode(annee ? lie.GetNombrePeriodes() : Periode);
            if (Concat && sousMatiere && groupe) {
                QString propre;
                if (Mode != MiseAJourApprSaisies || !texte.isEmpty()) {
                    accumule += QLatin1Char(' ') + texte;
                    propre = texte;
                } else if (!garde.isEmpty()) {
                    accumule += QLatin1Char(' ') + garde;
                    propre = garde;
                    garde.clear();
                }
                rassemblees.append({i, propre});
            } else if (fermeGroupe) {
                // The group's text, then the main subject's own teacher's.
                c = texte.isEmpty() ? accumule : accumule + QLatin1Char(' ') + texte;
                fermerGroupe(true);
            } else if (Mode != MiseAJourApprSaisies || !texte.isEmpty()) {
                c = texte;
            }
        } else {
            inchangees.append(Synthese.GetTitreColonne(Periode, i, false));
        }
        // A group not written by now (its main subject's table unread, or
        // nothing gathered) ends here.
        if (principale)
            fermerGroupe(false);
        ++position;
        if (Progression)
            Progression(position, maximum);
    }
    fermerGroupe(false);
    return inchangees;
}

QString MessageFinMiseAJourAppreciations(const QStringList& MatieresInchangees)
{
    QString message = QStringLiteral("Mise à jour des appréciations globales de la classe terminée !");
    if (!MatieresInchangees.isEmpty())
        message += QStringLiteral("\n\nLes tableaux de notes des matières suivantes n'ont pas pu être lus "
                                  "(utilisés sur un autre poste ou endommagés) ; leurs appréciations "
                                  "n'ont pas changé : ")
                   + MatieresInchangees.join(QStringLiteral(", ")) + QLatin1Char('.');
    return message;
}

} // namespace qv
