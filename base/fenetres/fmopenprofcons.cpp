#include "base/fenetres/fmopenprofcons.h"

namespace qv {

TfmOpenProfCons::TfmOpenProfCons(QWidget* AOwner) : QDialog(AOwner) {}

} // namespace qv
