/*
 * Checks that a file written atomically gets its new content only if the writer callback reports
 * success, and keeps the old content if the callback returns false or throws. Each case runs in a
 * fresh folder beside two similarly named files, which must survive.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>

#include "game/map/files/AtomicFile.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// True only if the stream took all three bytes.
bool WriteNew(IDataStream* stream) { return stream->Write("new", 3) == 3; }

TEST(AtomicFileTest, OnlyAWholeWriteReplacesTheFileAndOthersBesideItStay) {
    const struct {
        const char* name;
        std::function<bool(IDataStream*)> write;
        bool whole;
    } cases[] = {
        {"a whole write", WriteNew, true},
        {"a writer that gives up", [](IDataStream* stream) { return WriteNew(stream) && false; }, false},
        {"a writer that throws a standard error",
         [](IDataStream* stream) -> bool {
             // The bytes go out before the throw, so the failure comes with new content already
             // written.
             WriteNew(stream);
             throw std::runtime_error("disk gone");
         },
         false},
        {"a writer that throws anything else",
         [](IDataStream* stream) -> bool {
             WriteNew(stream);
             // An int is no std::exception, so a handler for that type alone would let it escape
             // the call.
             throw 7;
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTempFolder folder;
        folder.Write("a.txt", "old");
        // Files another writer owns, named as a temporary of "a.txt" might be.
        folder.Write("a.txt.tmp", "other");
        folder.Write("a.txt.0.tmp", "another");
        EXPECT_EQ(WriteFileAtomically(folder.Windows("a.txt"), c.write), c.whole);
        EXPECT_EQ(folder.Read("a.txt"), c.whole ? "new" : "old");
        EXPECT_EQ(folder.Read("a.txt.tmp"), "other");
        EXPECT_EQ(folder.Read("a.txt.0.tmp"), "another");
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path()))
            names.insert(entry.path().filename().string());
        // Comparing the whole listing also catches a temporary file left behind.
        EXPECT_EQ(names, (std::set<std::string>{"a.txt", "a.txt.tmp", "a.txt.0.tmp"}));
    }
}

}  // namespace
