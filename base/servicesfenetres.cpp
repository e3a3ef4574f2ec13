/*
 * Keeps the one installed services object, built with the default behaviour on first use.
 */
#include "base/servicesfenetres.h"

namespace qv {

bool DialogueImpressionCree = false;

namespace {

std::unique_ptr<IServicesFenetres>& Installes()
{
    static std::unique_ptr<IServicesFenetres> services = std::make_unique<IServicesFenetres>();
    return services;
}

} // namespace

void IServicesFenetres::EffacerBulles(ListeBulles& Liste)
{
    // QPointer reads null for a balloon already destroyed, and delete ignores null.
    for (const QPointer<QObject>& bulle : Liste)
        delete bulle.data();
    Liste.clear();
}

IServicesFenetres& ServicesFenetres()
{
    return *Installes();
}

std::unique_ptr<IServicesFenetres> InstallerServicesFenetres(std::unique_ptr<IServicesFenetres> Services)
{
    auto precedents = std::move(Installes());
    // Null brings the defaults back, so ServicesFenetres still has an object to return.
    Installes() = Services ? std::move(Services) : std::make_unique<IServicesFenetres>();
    return precedents;
}

} // namespace qv
