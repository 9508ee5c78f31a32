#pragma once
// How the data tables hand answers to the caller's buffers: every answer is
// cut to the buffer's size, never written past it.

#include <string>
#include <vector>

// Writes the names as a double-zero list, cut to whole names that fit in size
// bytes with the final zero; returns the bytes written (0 when size < 1).
int WriteNameList(const std::vector<std::string>& names, char* buffer, int size);

// Copies the text with its terminating zero, cut to size - 1 characters;
// nothing when size < 1. Returns buffer.
const char* CopyToBuffer(const std::string& text, char* buffer, int size);
