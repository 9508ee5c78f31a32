#pragma once
// The game's tuning constants: "consts.xml" in the main storage, read as a
// data table, is copied into global variables at start, so that every file
// (the outside modules too) reads a constant from its variable and never
// from the file. A constant the table lacks gets its default; every
// variable is written whatever the table holds.
//
// Colours are four byte entries (".A", ".R", ".G", ".B") packed into one
// ARGB value and written as a signed decimal: opaque white is "-1".

#include <cstdint>
#include <string>

class IDataTable;

// Copies every constant of the table (null: no table) into its global
// variable, in a fixed order.
void LoadConsts(IDataTable* table);

// The table's value of the row's entry, or the default when the table (null
// allowed) lacks it.
int GetTableValue(IDataTable* table, const char* row, const char* entry, int defaultValue);
float GetTableValue(IDataTable* table, const char* row, const char* entry, float defaultValue);
std::string GetTableValue(IDataTable* table, const char* row, const char* entry, const char* defaultValue);

// The colour of four byte entries `entry`.A/.R/.G/.B of the row, each
// defaulting to its byte of `defaultColor` and kept to its own byte.
uint32_t GetTableColor(IDataTable* table, const char* row, const std::string& entry, uint32_t defaultColor);
