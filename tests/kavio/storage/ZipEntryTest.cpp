/*
 * Checks one deflated entry cut out of an archive built in memory: InflateEntry gets the true
 * checksum with true and false sizes, and the output stream's capacity shows whether memory was
 * taken before a false claim was refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Crc32.h"
#include "kavio/storage/ZipEntry.h"
#include "kavio/streams/MemFileStream.h"
#include "tests/support/MemoryStreams.h"
#include "tests/support/StorageFixtures.h"

namespace {

TEST(ZipEntryTest, TheInflatedStreamTakesTheClaimedSizeOnceAndOnlyWhenDeflateCouldMakeIt) {
    // Several inflate steps of text.
    std::string text;
    for (int i = 0; text.size() < 300000; ++i)
        text += "line " + std::to_string(i * 5) + " of the fixture\n";
    CZipWriter zip;
    zip.AddFile("x.txt", text, EZipMethod::DEFLATED, OLD);
    const std::vector<uint8_t> archive = zip.Finish();
    const auto& place = zip.GetPlaces()[0];
    const std::vector<uint8_t> packed(archive.begin() + place.nData,
                                      archive.begin() + place.nData + place.nCompressedSize);
    const uint32_t crc = Crc32(0, text.data(), text.size());
    const uint32_t size = static_cast<uint32_t>(text.size());
    // Deflate can expand data at most about 1032 times, so a larger claim is refused before memory
    // is taken for it, while the limit itself still passes this first check.
    const uint32_t mostDeflateMakes = 1032 * place.nCompressedSize;
    const struct {
        uint32_t claimed;
        bool good;
        bool allocated;  // the claimed size, at once
    } cases[] = {{size, true, true},
                 {size - 1, false, true},
                 {size + 1, false, true},
                 {mostDeflateMakes, false, true},
                 {mostDeflateMakes + 1, false, false}};
    for (const auto& c : cases) {
        CRefPtr<CMemFileStream> out = new CMemFileStream;
        // A fresh stream's capacity stands for nothing taken: after the claim of mostDeflateMakes
        // + 1 it must still be this number.
        const int unused = out->GetCapacity();
        EXPECT_EQ(InflateEntry(packed, c.claimed, crc, out), c.good) << c.claimed;
        EXPECT_EQ(out->GetCapacity(), c.allocated ? static_cast<int>(c.claimed) : unused) << c.claimed;
        if (c.good) {
            EXPECT_EQ(StreamText(out), text);
        }
    }
}

}  // namespace
