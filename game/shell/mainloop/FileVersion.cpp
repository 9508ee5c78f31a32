#include "game/shell/mainloop/FileVersion.h"

std::string GetProductVersionText(const std::string& /*path*/) { return "\"UNKNOWN\""; }
