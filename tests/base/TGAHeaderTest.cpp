#include "base/TGAHeader.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/DebugOutputCapture.h"
#include "tests/support/MemoryStreams.h"
#include "tests/support/TGAFiles.h"

namespace {

// Each file is read at a position past a few bytes of something else, as a
// picture inside a larger stream would be, and must be found there again.
TEST(TGAHeaderTest, APictureFitsItsUseByTheSizesItsHeaderClaims) {
    constexpr uint8_t RUN_LENGTH_GREY = 11;
    struct SCase {
        const char* name;
        Bytes file;
        int64_t maxPixels;
        const char* refusal;  // null: the picture fits, or is left to the image module
    };
    const Bytes header = TGAHeader(RUN_LENGTH_GREY, 64, 32, 8, 0);
    const SCase cases[] = {
        {"exactly the bound", header, 64 * 32, nullptr},
        {"one column past it", TGAHeader(RUN_LENGTH_GREY, 65, 32, 8, 0), 64 * 32,
         "of 65 x 32 pixels refused: its use takes at most 2048 pixels\n"},
        {"one row past it", TGAHeader(RUN_LENGTH_GREY, 64, 33, 8, 0), 64 * 32,
         "of 64 x 33 pixels refused: its use takes at most 2048 pixels\n"},
        {"the largest sides a header holds", TGAHeader(RUN_LENGTH_GREY, 0xFFFF, 0xFFFF, 8, 0),
         int64_t{1} << 31, "of 65535 x 65535 pixels refused: its use takes at most 2147483648 pixels\n"},
        {"one byte short of a header", Bytes(header.begin(), header.end() - 1), 0, nullptr},
        {"nothing", {}, 0, nullptr},
    };
    const Bytes before = {0xAA, 0xBB, 0xCC};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = before;
        bytes.insert(bytes.end(), c.file.begin(), c.file.end());
        const CRefPtr<IDataStream> stream = MemoryStream(bytes);
        stream->Seek(static_cast<int>(before.size()), SEEK_ORIGIN_BASE);
        const CDebugOutputCapture debug;
        EXPECT_EQ(TGAPictureFits(stream, c.maxPixels), c.refusal == nullptr);
        EXPECT_EQ(stream->GetPos(), static_cast<int>(before.size()));
        if (c.refusal == nullptr) {
            EXPECT_EQ(debug.Text(), "");
            continue;
        }
        EXPECT_EQ(debug.Text().rfind(std::string("TGA picture \""), 0), 0u) << debug.Text();
        EXPECT_NE(debug.Text().find(c.refusal), std::string::npos) << debug.Text();
    }
}

}  // namespace
