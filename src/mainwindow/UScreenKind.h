// The three screens of the main window. The run decides which one shows;
// the screen painter and the key table only read it.
#pragma once

namespace kometora {

enum class TScreenKind { scStart, scGame, scEnd };

}  // namespace kometora
