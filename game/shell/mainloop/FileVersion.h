#pragma once
// The product version that a player or a bug report asks of the program's
// files, as "major.minor.build.revision", read from the file's version record
// (the build puts one in every deliverable). A file without one, or one that
// cannot be read, answers "\"UNKNOWN\"".

#include <string>

std::string GetProductVersionText(const std::string& path);
