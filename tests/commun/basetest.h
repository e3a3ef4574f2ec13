#pragma once
// A test that works on the school base: an empty base in a data folder of
// its own, and a recorder that answers the message boxes.
#include "commun/dossiertest.h"
#include "commun/gardes.h"

#include <gtest/gtest.h>

namespace qvtest {

class BaseTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    DossierTest dossier;
    BoitesEnregistrees messages;
};

} // namespace qvtest
