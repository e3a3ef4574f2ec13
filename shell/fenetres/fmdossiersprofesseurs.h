#pragma once
// "Dossiers de professeurs": one folder per teacher, with the teacher's
// grade tables. Teacher folders are never locked.
#include "shell/fenetres/fmdossiers.h"

#include <QPointer>

namespace qv {

class TfmDossiersProfesseurs : public TfmDossiers
{
    Q_OBJECT
public:
    // Created by the Dossier menu's command, hosted in the main window.
    explicit TfmDossiersProfesseurs(TfmPrincipale* Principale);

    QAction* mnDtMotPasse = nullptr;
    QAction* mnDtRecupTab = nullptr;
    QAction* mnDKProf = nullptr;
    QAction* mnDtNewTab = nullptr;
    QAction* mnNewTabRecap = nullptr;
    QAction* mnRenommerTab = nullptr;
    QAction* mnSupprTab = nullptr;

protected:
    void RemplirListeDossiers() override;
    void FormResize() override;
    void Oublier() override;
    void AjusterMenuDossiers() override;
    void AjusterMenuTableaux() override;
};

// The teacher-folders window; null while it is closed.
extern QPointer<TfmDossiersProfesseurs> fmDossiersProfesseurs;

} // namespace qv
