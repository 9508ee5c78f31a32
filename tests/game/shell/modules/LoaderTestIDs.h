#pragma once
// The identifiers of the loader's test modules.

// The good module and its twin publish the same module identifier and
// register the same class identifier, each with a class of its own.
constexpr int LOADER_TEST_MODULE_ID = 0x7E570101;
constexpr int LOADER_TEST_OBJECT_ID = 0x7E570102;
