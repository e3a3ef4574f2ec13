#include "platform/fenetres/champlimite.h"

#include "platform/fenetres/filtrecp1252.h"

namespace qv {

void AfficherDepuisDebut(QLineEdit* Champ, const QString& Texte)
{
    Champ->setText(Texte);
    Champ->setCursorPosition(0);
}

TChampLimite::TChampLimite(int Longueur, QWidget* Parent)
    : QLineEdit(Parent)
    , longueur_(Longueur)
{
    // The limit judges the text once kept within the code page, on every
    // road the filter watches; it is attached before any window's filter.
    auto* filtre = new TFiltreCp1252(this);
    filtre->DefinirLongueurSaisie(Longueur);
    setValidator(filtre);
    filtre->Surveiller();
    filtre->DefinirBipRefus(true);
    // An edit the filter refuses emits nothing; one it cuts is made again
    // as one edit of the user's.
    connect(this, &QLineEdit::textEdited, this, &TChampLimite::Edite);
}

} // namespace qv
