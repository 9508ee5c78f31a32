#pragma once
// The values that cross between the editor and a manipulator: integers as
// VT_INT, texts as VT_BSTR, nested manipulators as a bare pointer by
// reference. A value of the wrong type is refused, never read as another.

#include <cstddef>
#include <string>

#include "platform/com/Variant.h"

class IManipulator;

// The editor names files by their absolute path in its data folder, whose
// prefix ("c:\q4\data\") is this long; the setters cut it unread.
constexpr size_t DATA_FOLDER_PREFIX_LENGTH = 11;

// The number of a VT_INT or VT_I4 value; false for any other type.
bool ReadIntValue(const VARIANT& value, int& number);
// The name below the data folder of a VT_BSTR file name: the text in the
// system code page, up to its first zero character, less its first
// DATA_FOLDER_PREFIX_LENGTH characters. False for a shorter text or another
// type.
bool ReadDataFileName(const VARIANT& value, std::string& name);

// These write over `value` without clearing it, as an out value is written.
void PutIntValue(VARIANT& value, int number);
void PutTextValue(VARIANT& value, const std::wstring& text);
// The text in the system code page.
void PutTextValue(VARIANT& value, const std::string& text);
// The manipulator without a reference; null allowed.
void PutNestedValue(VARIANT& value, IManipulator* nested);
