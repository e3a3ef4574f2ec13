#pragma once
// A test that works on the school base: an empty base in a data folder of
// its own, and a recorder that answers the message boxes.
#include "commun/dossiertest.h"

#include "platform/boitemessage.h"

#include <gtest/gtest.h>

#include <memory>

namespace qvtest {

class BaseTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    DossierTest dossier;
    qv::EnregistreurMessages* messages = nullptr;

private:
    std::unique_ptr<qv::IBoiteMessage> ancienneBoite_;
};

} // namespace qvtest
