#pragma once
// A copy of the demonstration data set loaded into the base lists, for the
// students editor's commands tested without their window; the lists and the
// data folder come back at the end.
#include "commun/basetest.h"
#include "commun/jeudemo.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "commun/gardes.h"

#include <QFile>

namespace qvtest {

class DemoBaseTest : public BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        qv::CheminBase = CopierJeuDemo(dossier);
        qv::InitialiserListesBase();
        qv::ChargerBase();
    }
    static QByteArray Octets(const QString& Chemin)
    {
        QFile f(Chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    // The demo set's options and counters are read with its base.
    Garder<qv::TFichierOptions> options_{qv::Options};
    Garder<uint8_t> niveau_{qv::NiveauAcces};
};

} // namespace qvtest
