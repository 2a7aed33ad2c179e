/*
 * The constructor and destructor of TRunningMark are defaulted here, with no platform work.
 */
#include "platform/URunningMark.h"

namespace kometora {

TRunningMark::TRunningMark() = default;
TRunningMark::~TRunningMark() = default;

}  // namespace kometora
