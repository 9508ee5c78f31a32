/*
 * Turns the text of a table into key and text pairs. ParseTextTable cuts it at line feeds and
 * passes each piece to ParseTextLine, whose empty result drops that line without stopping the
 * rest. Repeated keys are all kept.
 */
#include "game/shell/text/TextTable.h"

#include <algorithm>

#include "base/Strings.h"
#include "base/WideText.h"

namespace {

constexpr size_t SHORTEST_LINE = 3;

// The text without the characters of `set` at both ends.
template <class Char>
std::basic_string<Char> Trim(const std::basic_string<Char>& text, const Char* set) {
    const size_t first = text.find_first_not_of(set);
    // Text made up solely of characters in the set becomes empty, which ParseTextLine then
    // rejects.
    if (first == std::basic_string<Char>::npos)
        return {};
    return text.substr(first, text.find_last_not_of(set) - first + 1);
}

}  // namespace

std::optional<STextLine> ParseTextLine(std::wstring line) {
    std::erase_if(line, [](wchar_t c) { return c == L'\n' || c == L'\r' || c == L'\t'; });
    const size_t separator = line.find(L'#');
    if (line.size() < SHORTEST_LINE || separator == std::wstring::npos)
        return std::nullopt;
    STextLine entry;
    ToMBCS(entry.key, line.substr(0, separator));
    entry.key = Trim(entry.key, " \t\n\r");
    ToLower(entry.key);
    entry.text = Trim(line.substr(separator + 1), L" ");
    if (entry.key.empty() || entry.text.empty())
        return std::nullopt;
    return entry;
}

std::vector<STextLine> ParseTextTable(const std::wstring& text) {
    std::vector<STextLine> entries;
    size_t start = 0;
    while (start <= text.size()) {
        // For the last line find gives npos, the largest size_t, and min brings it down to the
        // text's size; start then passes the size and the loop ends.
        const size_t end = std::min(text.find(L'\n', start), text.size());
        if (std::optional<STextLine> entry = ParseTextLine(text.substr(start, end - start)))
            entries.push_back(std::move(*entry));
        start = end + 1;
    }
    return entries;
}
