#pragma once
// The print dispatcher's windows: the print dialog's choices, the printing
// notice, the pages dialog, the preview and the table window; and the job
// of each run, on the printer the user chose (choiximprimante.h).
#include "printing/bulletins/lancementimpression.h"
#include "printing/fenetres/choiximprimante.h"

#include <QStringList>

#include <memory>

namespace qv {

class TTravailImpression;

class TFenetresImpressionQt : public IFenetresImpression
{
public:
    TChoixDialogueImpression ChoixDialogue(int TypeImpression) override;
    void ChoisirClasse(int TypeImpression, const QString& Classe) override;
    bool ImprimanteDisponible() override;
    bool PreparerImprimante(const QString& Titre) override;
    void LibererImprimante() override;
    void AfficherNotice(const QString& Ligne1, const QString& Ligne2) override;
    void RafraichirNotice() override;
    void FermerNotice() override;
    bool DemanderPagesBulletin(PagesBulletin& Pages) override;
    void AfficherApercu(int ModeDessin) override;
    bool FenetreTableauOuverte() override;
    bool FenetreTableauSur(const QString& Dossier, const QString& Tableau) override;
    int LigneCouranteTableau() override;
    void AfficherOngletPeriode(int Periode) override;
    int ModeTaille() override;
    void SetModeTaille(int Mode) override;
    void GarderTabImpr(std::unique_ptr<TTabImpr> Imprimeur) override;
    void GarderTableauImpr(std::unique_ptr<TTableauImpr> Imprimeur) override;

private:
    std::unique_ptr<TTravailImpression> travailRun_;
};

} // namespace qv
