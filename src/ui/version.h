// The program's version, as the help page and the usage text show it.
#pragma once

namespace quib::ui {

inline constexpr const char* kVersion = "2.1";

}  // namespace quib::ui
