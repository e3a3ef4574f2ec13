#pragma once
// A copy of the demonstration data set loaded into the base lists, for the
// students editor's commands tested without their window; the lists and the
// data folder come back at the end.
#include "commun/basetest.h"
#include "commun/jeudemo.h"

#include "base/listesbase.h"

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
};

} // namespace qvtest
