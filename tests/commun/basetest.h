#pragma once
// A test that works on the school base: an empty base in a data folder of
// its own (CheminBase), and a recorder that answers the message boxes. The
// data folder path and the lists come back empty at the test's end.
#include "commun/dossiertest.h"
#include "commun/gardes.h"

#include "base/globales.h"

#include <gtest/gtest.h>

namespace qvtest {

class BaseTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    DossierTest dossier;
    BoitesEnregistrees messages;

private:
    Garder<QString> cheminBase_{qv::CheminBase};
};

} // namespace qvtest
