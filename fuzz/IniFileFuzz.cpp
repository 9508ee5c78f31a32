// Reads arbitrary bytes as INI text and reads every section and entry back in
// every form, through buffers of several sizes, then changes the table.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kavio/IniFile.h"
#include "kavio/MemFileStream.h"

namespace {

// The names of a double-zero list of `length` bytes.
std::vector<const char*> Names(const std::vector<char>& list, int length) {
    std::vector<const char*> names;
    for (int i = 0; i + 1 < length && list[static_cast<size_t>(i)] != '\0';) {
        names.push_back(&list[static_cast<size_t>(i)]);
        while (list[static_cast<size_t>(i)] != '\0')
            ++i;
        ++i;
    }
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CRefPtr<IDataStream> stream = new CMemFileStream;
    stream->Write(data, static_cast<int>(size));
    stream->Seek(0, SEEK_ORIGIN_BASE);
    CRefPtr<IDataTable> table = CreateIniFile(stream);
    if (!table)
        return 0;
    std::vector<char> rows(size + 2);
    const int rowBytes = table->GetRowNames(rows.data(), static_cast<int>(rows.size()));
    table->GetRowNames(rows.data(), 3);
    for (const char* row : Names(rows, rowBytes)) {
        std::vector<char> entries(size + 2);
        const int entryBytes = table->GetEntryNames(row, entries.data(), static_cast<int>(entries.size()));
        for (const char* entry : Names(entries, entryBytes)) {
            char small[4];
            std::vector<char> value(size + 1);
            table->GetString(row, entry, "", small, sizeof(small));
            table->GetString(row, entry, "", value.data(), static_cast<int>(value.size()));
            table->GetInt(row, entry, 0);
            table->GetDouble(row, entry, 0);
        }
        table->SetInt(row, "fuzz", 1);
        table->ClearRow(row);
    }
    return 0;
}
