/*
 * Keeps the single current council implementation in a function-local static, created at first
 * use. Installing swaps it and hands the old one to the caller; a null argument brings back the
 * do-nothing set, so the reference given out is never null.
 */
#include "tables/servicesconseil.h"

namespace qv {

namespace {

std::unique_ptr<IServicesConseil>& Installes()
{
    static std::unique_ptr<IServicesConseil> services = std::make_unique<IServicesConseil>();
    return services;
}

} // namespace

IServicesConseil& ServicesConseil()
{
    return *Installes();
}

std::unique_ptr<IServicesConseil> InstallerServicesConseil(std::unique_ptr<IServicesConseil> Services)
{
    auto precedents = std::move(Installes());
    Installes() = Services ? std::move(Services) : std::make_unique<IServicesConseil>();
    return precedents;
}

} // namespace qv
