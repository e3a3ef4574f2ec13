#include "shell/commandeslisteeleves.h"

#include "base/fichiereleves.h"
#include "base/globales.h"
#include "base/journal.h"
#include "base/listesbase.h"
#include "base/outils.h"
#include "base/reglesbase.h"
#include "tables/repercussionseleves.h"

#include <algorithm>

namespace qv {

bool SelectionnerEleveListe(int32_t IdEleve, bool Ctrl, bool LigneMarquee, bool AucuneLigneMarquee,
                            bool& EffacerMarques)
{
    EffacerMarques = false;
    std::shared_ptr<TEleve> copie(CopierEleve(ListeEleves, IdEleve).release());
    if (!Ctrl) {
        EffacerMarques = true;
        ElevesSelectionnes.clear();
        if (copie)
            ElevesSelectionnes.push_back(copie);
        return false;
    }
    // The one student a plain click chose is no part of a Ctrl selection.
    if (ElevesSelectionnes.size() == 1 && AucuneLigneMarquee)
        ElevesSelectionnes.clear();
    if (LigneMarquee) {
        const auto position = std::find_if(ElevesSelectionnes.begin(), ElevesSelectionnes.end(),
                                           [IdEleve](const auto& e) { return e->Id == IdEleve; });
        if (position != ElevesSelectionnes.end())
            ElevesSelectionnes.erase(position);
        return false;
    }
    if (copie)
        ElevesSelectionnes.push_back(copie);
    return true;
}

bool PeutSupprimerElevesSelectionnes(int Ligne, bool ModeRegroupement, bool FiltreRegroupement)
{
    return !ElevesSelectionnes.empty() && Ligne >= 1 && !ModeRegroupement && !FiltreRegroupement
        && !ListeEleves.empty();
}

QString QuestionSuppressionEleves()
{
    return QStringLiteral("ATTENTION ! Vous allez supprimer le ou les élève(s) sélectionné(s). Etes-vous sûr de "
                          "vouloir continuer ?");
}

bool SupprimerElevesSelectionnes()
{
    bool archives = false;
    const bool fait = SupprimerEleves(archives);
    if (fait) {
        for (const auto& eleve : ElevesSelectionnes)
            EcrireLigneJournal(0, JournalActions, AnneeDebut, AnneeFin,
                               archives ? QStringLiteral("Archivage d'un élève")
                                        : QStringLiteral("Suppression d'un élève"),
                               QStringLiteral("Réussie"),
                               QString(eleve->Nom) + QStringLiteral("  ") + QString(eleve->Prenom)
                                   + QStringLiteral(" (id = ") + QString::number(eleve->Id)
                                   + QStringLiteral(") Classe : ") + GetCodeClasse(eleve->ClasseId));
    }
    ElevesSelectionnes.clear();
    return fait;
}

bool VerifierDatesNaissance()
{
    for (const auto& eleve : ListeEleves) {
        QString date = eleve->DateNaissance;
        date.remove(QLatin1Char(' '));
        eleve->DateNaissance = NormaliserDate(date).left(10);
    }
    return EnregistrerFichierEleves(ListeEleves);
}

bool SupprimerCodesEleves()
{
    for (const auto& eleve : ListeEleves)
        eleve->CodeGep = QString();
    return EnregistrerFichierEleves(ListeEleves);
}

QString MessageIdentifiantEleve(const QString& Nom, const QString& Prenom, const QString& DateNaissance)
{
    return QStringLiteral("L'élève ") + Nom + QStringLiteral(" ") + Prenom
         + QStringLiteral(" a pour identifiant le n° ")
         + QString::number(GetIdEleveParIdentite(Nom, Prenom, DateNaissance));
}

} // namespace qv
