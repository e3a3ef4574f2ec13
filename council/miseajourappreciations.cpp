#include "council/miseajourappreciations.h"

#include "base/fichiersbase.h"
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
    bool groupe = false;
    // The sub-subjects gathered into the text of their group, with what each
    // would take on its own: they are emptied once the group's text is
    // written into its main subject, and take their own text when the group
    // ends without one, so no comment is lost either way. A group the
    // update leaves as it is keeps its sub-subjects' texts untouched: a
    // second run then gives what the first gave.
    struct Rassemblee
    {
        int Matiere;
        QString Texte;
    };
    QList<Rassemblee> rassemblees;
    // Whether a teacher of the sub-subjects gathered so far wrote a text.
    bool professeurAEcrit = false;
    enum class Fin { Ecrit, Seules, Intact };
    const auto fermerGroupe = [&](Fin Comment) {
        for (const Rassemblee& r : rassemblees) {
            if (Comment == Fin::Ecrit)
                commentaire(r.Matiere).clear();
            else if (Comment == Fin::Seules && (Mode != MiseAJourApprSaisies || !r.Texte.isEmpty()))
                commentaire(r.Matiere) = r.Texte;
        }
        rassemblees.clear();
        accumule.clear();
        professeurAEcrit = false;
        // Each group is judged on its own: one whose sub-subjects name their
        // teachers is never gathered because a nameless one came before it.
        groupe = false;
    };
    // Where nobody wrote, the update by the teachers' texts has nothing to
    // put in place of the council's own.
    const auto groupeSansTexte = [&](const QString& TextePrincipale) {
        return Mode == MiseAJourApprSaisies && !professeurAEcrit && TextePrincipale.isEmpty();
    };
    const int limite = std::min(nombre, TDonneesVurorer::NombreLignes - TDonneesVurorer::LigneMatieres);
    for (int i = 0; i < limite; ++i) {
        QString& c = commentaire(i);
        const bool sousMatiere = Synthese.EstSousMatiere(i, Periode);
        if (Concat) {
            if (!accumule.isEmpty() && Synthese.EstHorsGroupe(i, Periode)) {
                fermerGroupe(Fin::Seules);
                groupe = false;
            }
            const QString professeurs = Synthese.GetSousTitreColonne(Periode, i);
            if (sousMatiere && (professeurs.isEmpty() || professeurs == kTroisBlancsMaj)) {
                groupe = true;
                if (Mode == MiseAJourMatieresVides && !c.isEmpty())
                    accumule += c;
            }
        }
        // What a gathered sub-subject whose teacher wrote nothing brings to its
        // group: its own council text, never another column's.
        const QString garde
            = Concat && sousMatiere && groupe && Mode == MiseAJourApprSaisies ? c : QString();
        const bool principale = Concat && Synthese.EstMatierePrincipale(i, Periode);
        if (Mode == MiseAJourMatieresVides && !c.isEmpty()) {
            // A main subject kept as it is keeps its whole group as it is.
            if (principale)
                fermerGroupe(Fin::Intact);
            continue;
        }

        const bool fermeGroupe = principale && !accumule.isEmpty();
        const QString dossier = Synthese.GetNomDossierLien(i, Periode);
        const QString tableau = Synthese.GetNomTableauLien(i, Periode);
        // A folder whose table list cannot be read names no table: it is
        // passed over like a table that cannot be opened, not taken for a
        // subject without link.
        bool listeLue = true;
        bool professeur = false;
        if (!dossier.isEmpty()) {
            try {
                professeur = GetGenreTableau(Synthese.GetIdTableauLien(i, Periode),
                                             Synthese.GetIdDossierLien(i, Periode), false)
                             == TypeTableau::Professeur;
            } catch (const ErreurFichierBase&) {
                listeLue = false;
            }
        }
        if (listeLue && (tableau.isEmpty() || !professeur)) {
            if (fermeGroupe && groupeSansTexte(QString())) {
                fermerGroupe(Fin::Intact);
            } else if (fermeGroupe) {
                c = accumule;
                fermerGroupe(Fin::Ecrit);
            }
        } else if (listeLue && TableauAuxiliaire->Ouvrir(dossier, tableau, true, CheminBase, false)) {
            TGrilleTableau& lie = *TableauAuxiliaire;
            const QString texte = lie.GetTextePeriode(annee ? lie.GetNombrePeriodes() : Periode);
            if (Concat && sousMatiere && groupe) {
                QString propre;
                professeurAEcrit = professeurAEcrit || !texte.isEmpty();
                if (Mode != MiseAJourApprSaisies || !texte.isEmpty()) {
                    accumule += QLatin1Char(' ') + texte;
                    propre = texte;
                } else if (!garde.isEmpty()) {
                    accumule += QLatin1Char(' ') + garde;
                    propre = garde;
                }
                rassemblees.append({i, propre});
            } else if (fermeGroupe && groupeSansTexte(texte)) {
                fermerGroupe(Fin::Intact);
            } else if (fermeGroupe) {
                // The group's text, then the main subject's own teacher's.
                c = texte.isEmpty() ? accumule : accumule + QLatin1Char(' ') + texte;
                fermerGroupe(Fin::Ecrit);
            } else if (Mode != MiseAJourApprSaisies || !texte.isEmpty()) {
                c = texte;
            }
        } else {
            inchangees.append(Synthese.GetTitreColonne(Periode, i, false));
        }
        // A group not written by now (its main subject's table unread, or
        // nothing gathered) ends here.
        if (principale)
            fermerGroupe(Fin::Seules);
        ++position;
        if (Progression)
            Progression(position, maximum);
    }
    fermerGroupe(Fin::Seules);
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
