#include "commun/basetest.h"

#include "base/globales.h"
#include "base/listesbase.h"

namespace qvtest {

void BaseTest::SetUp()
{
    qv::CheminBase = dossier.chemin();
    auto enregistreur = std::make_unique<qv::EnregistreurMessages>();
    messages = enregistreur.get();
    ancienneBoite_ = qv::InstallerBoiteMessage(std::move(enregistreur));
    qv::InitialiserListesBase();
}

void BaseTest::TearDown()
{
    qv::InstallerBoiteMessage(std::move(ancienneBoite_));
    qv::LibererListesBase();
}

} // namespace qvtest
