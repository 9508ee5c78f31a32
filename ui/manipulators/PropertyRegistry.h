#pragma once
// The module's property tables, one per manipulator class, filled by the
// first manipulator of each class and kept until the module unloads.

#include <string>
#include <unordered_map>
#include <vector>

#include "ui/manipulators/BaseProperty.h"

struct SPropertyClass {
    std::unordered_map<std::string, CRefPtr<SBaseProperty>> properties;
    // In the order of registration, which the walk follows.
    std::vector<std::string> names;
};

using CPropertyRegistry = std::unordered_map<std::string, SPropertyClass>;

CPropertyRegistry& GetPropertyRegistry();
