#pragma once
// The text tables: UTF-16 text of one "key # text" entry a line. Keys are
// narrow and lower case; the text is everything after the first '#'.

#include <optional>
#include <string>
#include <vector>

struct STextLine {
    std::string key;
    std::wstring text;
};

// The entry of one line, or nothing for a line to skip: one that is shorter
// than 3 characters or has no '#' once its line feeds, carriage returns and
// tabs are removed, or whose key or text is empty. The key is converted to the
// program's code page, stripped of blanks at both ends and lower-cased; the
// text is stripped of blanks at both ends.
std::optional<STextLine> ParseTextLine(std::wstring line);

// The entries of a table's text, in file order. Lines end at line feeds; what
// follows the last one is a line too.
std::vector<STextLine> ParseTextTable(const std::wstring& text);
