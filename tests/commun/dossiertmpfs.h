#pragma once
// A place on a tmpfs for the tests that need a file system of that kind (a
// local one, whose locks the kernel keeps for every open of a file on this
// machine), wherever the machine keeps its temporary folder (a container's
// is often on its overlay).
#include <QString>

namespace qvtest {

// A folder on a tmpfs to make the test's folders in (DossierTest's Parent):
// /dev/shm when it is one, else a tmpfs mounted, as root, in a mount
// namespace of this process's own (unmounted with it). Empty, with the
// reason in Raison, when neither can be had.
QString RacineTmpfs(QString& Raison);

} // namespace qvtest
