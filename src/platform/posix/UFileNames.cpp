/*
 * File names here follow the POSIX rules.
 */
#include "platform/UFileNames.h"

namespace kometora {

TFileNameRules SystemFileNameRules() { return TFileNameRules::fnPosix; }

}  // namespace kometora
