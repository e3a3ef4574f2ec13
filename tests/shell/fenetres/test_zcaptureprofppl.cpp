/*
 * Saves two screenshots of the main window, one after the profppl menu command and one after a
 * button click and a change of row, and skips itself when QV_CAPTURE, the output folder, is empty.
 */
#include "shell/fenetres/fmprofppl.h"
#include "principaledemotest.h"
#include "tables/fenetres/grillestring.h"
#include <QPushButton>
#include <QTest>
using namespace qv;
namespace {
class CaptureProfPpl : public qvtest::PrincipaleDemoTest {};
TEST_F(CaptureProfPpl, Capture)
{
    if (qEnvironmentVariableIsEmpty("QV_CAPTURE")) GTEST_SKIP();
    principale->resize(1100, 650);
    principale->mnProfPplClick();
    QTest::qWait(300);
    principale->grab().save(qEnvironmentVariable("QV_CAPTURE") + "/profppl1.png");
    fmProfPpl->btnAffProf->click();
    fmProfPpl->sgrListClasses->SetRow(2);
    QTest::qWait(200);
    principale->grab().save(qEnvironmentVariable("QV_CAPTURE") + "/profppl2.png");
}
}
