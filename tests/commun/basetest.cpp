/*
 * Points CheminBase at the test's folder, then initialises the base lists; TearDown frees them.
 */
#include "commun/basetest.h"

#include "base/globales.h"
#include "base/listesbase.h"

namespace qvtest {

void BaseTest::SetUp()
{
    qv::CheminBase = dossier.chemin();
    qv::InitialiserListesBase();
}

void BaseTest::TearDown()
{
    qv::LibererListesBase();
}

} // namespace qvtest
