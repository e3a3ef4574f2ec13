#pragma once
// "Dossiers des synthèses": the synthesis folders and their syntheses, one
// per class. A folder with a password locks its syntheses for every level
// but the administrator's.
#include "shell/fenetres/fmdossiers.h"

#include <QPointer>

class QToolButton;

namespace qv {

class TfmDossiersBulletins : public TfmDossiers
{
    Q_OBJECT
public:
    // Created by the Dossier menu's command, hosted in the main window.
    explicit TfmDossiersBulletins(TfmPrincipale* Principale);

    QToolButton* wbxAide = nullptr;
    QAction* mnDtMotPasse = nullptr;
    QAction* mnDtRecupSynth = nullptr;
    QAction* mnDtNewSynth = nullptr;
    QAction* mnRenommerSynth = nullptr;
    QAction* mnSupprSynth = nullptr;

    bool BullesAideAffichees() const { return !bulles_.isEmpty(); }

protected:
    void RemplirListeDossiers() override;
    void PreparerAffichage() override;
    int DossierInitial() const override;
    void AfficherProtection(const ProtectionDossier& Protection) override;
    void FormResize() override;
    void Oublier() override;
    void AjusterMenuDossiers() override;
    void AjusterMenuTableaux() override;

private:
    void wbxAideClick();
};

// The synthesis-folders window; null while it is closed.
extern QPointer<TfmDossiersBulletins> fmDossiersBulletins;

} // namespace qv
