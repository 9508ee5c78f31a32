// Reads arbitrary bytes as INI text and reads every section and entry back in
// every form, through buffers of several sizes, then changes the table.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kavio/ini/IniFile.h"
#include "tests/support/MemoryStreams.h"
#include "tests/support/NameLists.h"

// Walks the table from rows to entries to values. No lookup's result is compared with anything, so
// an input fails only by a crash, a hang or a sanitizer report.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CRefPtr<IDataStream> stream = MemoryStream(data, size);
    if (!stream)
        return 0;
    CRefPtr<IDataTable> table = CreateIniFile(stream);
    if (!table)
        return 0;
    std::vector<char> rows(size + 2);
    const int rowBytes = table->GetRowNames(rows.data(), static_cast<int>(rows.size()));
    table->GetRowNames(rows.data(), 3);
    for (const std::string& name : SplitNameList(rows.data(), rowBytes)) {
        const char* row = name.c_str();
        std::vector<char> entries(size + 2);
        const int entryBytes = table->GetEntryNames(row, entries.data(), static_cast<int>(entries.size()));
        for (const std::string& entryName : SplitNameList(entries.data(), entryBytes)) {
            const char* entry = entryName.c_str();
            // Four bytes hold three characters and a terminator, so a value like "hello" does not
            // fit here, while the second buffer has room for as many characters as the whole
            // input.
            char small[4];
            std::vector<char> value(size + 1);
            table->GetString(row, entry, "", small, sizeof(small));
            table->GetString(row, entry, "", value.data(), static_cast<int>(value.size()));
            table->GetInt(row, entry, 0);
            table->GetDouble(row, entry, 0);
        }
        // Changing the table here cannot disturb the outer loop, which runs over names split off
        // before it began.
        table->SetInt(row, "fuzz", 1);
        table->ClearRow(row);
    }
    return 0;
}
