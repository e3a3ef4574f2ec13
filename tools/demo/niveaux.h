#pragma once
// Levels have no writer in the program (the administration's edition writes
// them); the data-set generators write "Quarvelo.db9" through the base-file
// container.
namespace qv {

bool EnregistrerNiveauxGeneres();

} // namespace qv
