/*
 * Checks that SetupInstallFolder makes the program's folder current, records the program in the
 * registry and returns true when the recorded value already named it. The fixture keeps the
 * registry in a temporary folder; Record prepares a value there, ReadRecorded fetches what the
 * call left, and ExpectedValue builds the text to compare with.
 */
#include "game/shell/modules/InstallFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <optional>
#include <string>

#include "base/RegistryKey.h"
#include "base/Strings.h"
#include "platform/win32/Paths.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorkingFolder.h"

namespace {

// A registry of its own and a current folder elsewhere than the program's.
class InstallFolderTest : public ::testing::Test {
protected:
    void SetUp() override { SetRegistryFolder(registryFolder.Path().string()); }
    void TearDown() override { SetRegistryFolder(""); }

    std::string ReadRecorded() {
        CRegistryKey key;
        key.Open(HKEY_LOCAL_MACHINE, KEY_READ, INSTALL_REGISTRY_KEY);
        std::string value;
        key.GetValue(INSTALL_FOLDER_VALUE, &value, "");
        return value;
    }

    void Record(const std::string& value) {
        CRegistryKey key;
        key.Open(HKEY_LOCAL_MACHINE, KEY_WRITE, INSTALL_REGISTRY_KEY);
        key.SetValue(INSTALL_FOLDER_VALUE, value);
    }

    const CTempFolder registryFolder;
    const CTempFolder elsewhere;
    // Must stay below elsewhere: members are built in order of declaration, and this one needs the
    // folder's path.
    const CWorkingFolder working{elsewhere.Path()};
};

// The program's folder in the Windows spelling, lower case, and "game.exe".
std::string ExpectedValue() {
    // A program folder "C:/Build/bin" gives "c:\build\bin\game.exe".
    std::string value = GetProgramFolder() + "/game.exe";
    for (char& c : value)
        c = c == '/' ? '\\' : c;
    ToLower(value);
    return value;
}

TEST_F(InstallFolderTest, ProgramFolderBecomesCurrentAndIsRecorded) {
    const struct {
        const char* what;
        std::optional<std::string> recorded;
        bool held;
    } cases[] = {
        {"no value", std::nullopt, false},
        {"another folder", "c:\\games\\ostenval\\game.exe", false},
        {"this folder", ExpectedValue(), true},
    };
    // The rows share one registry. The first finds it without a value, and the later ones record
    // theirs over what the row before left.
    for (const auto& c : cases) {
        if (c.recorded)
            Record(*c.recorded);
        // The call of the row before moved the current folder, so each row has to leave the
        // program's folder again.
        std::filesystem::current_path(elsewhere.Path());
        EXPECT_EQ(SetupInstallFolder(), c.held) << c.what;
        EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(GetProgramFolder())) << c.what;
        EXPECT_EQ(ReadRecorded(), ExpectedValue()) << c.what;
    }
}

// The value is compared without regard to case and left as it was.
TEST_F(InstallFolderTest, RecordedValueInAnotherCaseIsKept) {
    std::string upper = ExpectedValue();
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    Record(upper);
    EXPECT_TRUE(SetupInstallFolder());
    EXPECT_EQ(ReadRecorded(), upper);
}

}  // namespace
