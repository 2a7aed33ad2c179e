/*
 * Tells callers that file names here follow the Windows rules.
 */
#include "platform/UFileNames.h"

namespace kometora {

TFileNameRules SystemFileNameRules() { return TFileNameRules::fnWindows; }

}  // namespace kometora
