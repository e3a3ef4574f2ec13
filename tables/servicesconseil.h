#pragma once
// What the grade tables ask of the council code, which sits above them: when
// a student changes class, his council opinions follow him into the new
// class's synthesis. The council library installs its implementation at
// start-up; until then (and in tests that do not install it) nothing is
// carried.
#include <memory>

namespace qv {

class TGrilleTableau;

class IServicesConseil
{
public:
    virtual ~IServicesConseil() = default;

    // Reads the council file of the synthesis loaded in Tableau (nothing
    // when it has none), and adds the student's opinions and orientation
    // texts of its periods to the council file of synthesis IdTableau of
    // synthesis folder IdDossier, when that file exists.
    virtual void TransfererVurorerEleve(TGrilleTableau& Tableau, int IdEleve, int IdTableau, int IdDossier)
    {
        (void)Tableau;
        (void)IdEleve;
        (void)IdTableau;
        (void)IdDossier;
    }
};

// The installed services (a do-nothing set until one is installed).
IServicesConseil& ServicesConseil();
// Installs an implementation and returns the previous one.
std::unique_ptr<IServicesConseil> InstallerServicesConseil(std::unique_ptr<IServicesConseil> Services);

} // namespace qv
