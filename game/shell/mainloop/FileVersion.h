#pragma once
// The product version that a player or a bug report asks of the program's
// files, as "major.minor.build.revision". Files on Linux carry no version
// resource, so every file answers as one without it does: "\"UNKNOWN\"".

#include <string>

std::string GetProductVersionText(const std::string& path);
