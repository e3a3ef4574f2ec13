/*
 * Swaps process-wide hooks for the length of a scope. The box and stop guards hand back the hook
 * they replaced, while the clock guard installs an empty function, so an inner fixed clock does
 * not bring back an outer one.
 */
#include "commun/gardes.h"

#include "platform/arretprogramme.h"
#include "platform/horloge.h"

#include <gtest/gtest.h>

namespace qvtest {

BoitesEnregistrees::BoitesEnregistrees()
{
    auto enregistreur = std::make_unique<qv::EnregistreurMessages>();
    // Taken before the move: the installed hook owns the recorder, and this pointer only borrows
    // it.
    boites_ = enregistreur.get();
    precedente_ = qv::InstallerBoiteMessage(std::move(enregistreur));
}

BoitesEnregistrees::~BoitesEnregistrees()
{
    // An answer set for a box that never showed: the test checked less than
    // it says.
    if (const qsizetype restantes = boites_->ReponsesEnAttente())
        ADD_FAILURE() << restantes << " answer(s) set for message boxes that never showed";
    qv::InstallerBoiteMessage(std::move(precedente_));
}

HorlogeFixe::HorlogeFixe(const QDateTime& maintenant)
{
    qv::DefinirHorloge([maintenant] { return maintenant; });
}

HorlogeFixe::~HorlogeFixe()
{
    qv::DefinirHorloge({});
}

ArretIntercepte::ArretIntercepte()
    : precedent_(qv::DefinirArretProgramme([](int code) { throw ArretDemande{code}; }))
{
}

ArretIntercepte::~ArretIntercepte()
{
    qv::DefinirArretProgramme(std::move(precedent_));
}

} // namespace qvtest
