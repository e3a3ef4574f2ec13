#pragma once
// The shell's window services (wait window, balloons, menu refreshes, the
// deletion-impact question), installed at start-up in place of the silent
// ones of the model.
#include <QString>

#include <functional>

class QWidget;

namespace qv {

// Creates the wait window fmPatientez (owned by Principale, kept for the
// whole run) and installs the services.
void InstallerServicesFenetresQt(QWidget* Principale);

// The main window's refresh of its menus and tool buttons for a context:
// 0 home, 1 folder windows, 2 open table, 3 base windows (see ContexteMenus
// in shell/niveauacces.h). Until it is set, the refreshes do nothing.
void DefinirActualisationMenus(std::function<void(int Contexte)> Actualiser);

// The report-card and transcript preview items of an open class synthesis:
// passed as they come to the main window (nothing until set).
void DefinirActualisationMenusImpression(
    std::function<void(int Contexte, const QString& A, const QString& B)> Actualiser);

// The main window's Edition menu refresh, with Popup onto the table
// window's popup items (nothing until set).
void DefinirActualisationMenuEdition(std::function<void(bool Popup)> Actualiser);

// The print dialog on a chart kind, for the charts window's "Imprimer":
// the main window's own print dialog, created as its print command creates
// it (nothing until set).
void DefinirImpressionGraphique(std::function<void(int TypeGraphe, QWidget* Proprietaire)> Imprimer);

} // namespace qv
