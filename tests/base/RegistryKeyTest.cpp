/*
 * Checks CRegistryKey on a registry kept in a folder that SetRegistryFolder names. The fixture
 * gives each test its own temporary folder, so values written by one do not reach another. The
 * tests look at both the returned Windows error code and the output string, since a failing read
 * may leave that string alone or set it to the default.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/RegistryKey.h"
#include "tests/support/TempFolder.h"

namespace {

class RegistryKeyTest : public ::testing::Test {
protected:
    void SetUp() override { SetRegistryFolder(folder.Path().string()); }
    void TearDown() override { SetRegistryFolder(""); }

    CTempFolder folder;
};

TEST_F(RegistryKeyTest, ValuesPersistAndKeysIgnoreCase) {
    {
        CRegistryKey key;
        key.Open(HKEY_LOCAL_MACHINE, KEY_WRITE, "Software\\Tamsel\\Ostenval");
        ASSERT_TRUE(key.IsOpen());
        EXPECT_EQ(key.SetValue("InstallFolder", "\\opt\\game\\game.exe"), ERROR_SUCCESS);
        EXPECT_EQ(key.SetValue("Quote", "say \"hi\"\nnext ]line["), ERROR_SUCCESS);
    }
    // The first key is out of scope, so the values must be found through a new key object, with
    // path and name in another case.
    CRegistryKey key;
    key.Open(HKEY_LOCAL_MACHINE, KEY_READ, "SOFTWARE\\tamsel\\OSTENVAL");
    std::string value;
    EXPECT_EQ(key.GetValue("installfolder", &value, "none"), ERROR_SUCCESS);
    EXPECT_EQ(value, "\\opt\\game\\game.exe");
    EXPECT_EQ(key.GetValue("Quote", &value, ""), ERROR_SUCCESS);
    EXPECT_EQ(value, "say \"hi\"\nnext ]line[");
    // Another root is another tree.
    CRegistryKey user;
    // A key that is not open would give ERROR_INVALID_PARAMETER, so ERROR_FILE_NOT_FOUND shows
    // that Open succeeds with read access although nothing was written under this root.
    user.Open(HKEY_CURRENT_USER, KEY_READ, "Software\\Tamsel\\Ostenval");
    EXPECT_EQ(user.GetValue("InstallFolder", &value, "none"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(value, "none");
}

TEST_F(RegistryKeyTest, GetValueKeepsTheDefaultOtherwise) {
    CRegistryKey key;
    std::string value = "untouched";
    // A key that is not open fails before the output is touched; the failures further down store
    // the default in it.
    EXPECT_EQ(key.GetValue("x", &value, "default"), ERROR_INVALID_PARAMETER);  // not open
    EXPECT_EQ(value, "untouched");
    key.Open(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS, "Software\\Test");
    EXPECT_EQ(key.GetValue("x", nullptr, "default"), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(key.GetValue("missing", &value, "default"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(value, "default");

    HKEY raw = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Test", 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &raw, nullptr),
              ERROR_SUCCESS);
    const DWORD number = 7;
    ASSERT_EQ(RegSetValueExA(raw, "Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4),
              ERROR_SUCCESS);
    RegCloseKey(raw);
    // A value of another type counts as success, so the code alone does not tell the caller that
    // it got the default.
    EXPECT_EQ(key.GetValue("number", &value, "default"), ERROR_SUCCESS);  // not a string
    EXPECT_EQ(value, "default");

    const std::string longText(5000, 'L');
    EXPECT_EQ(key.SetValue("Long", longText), ERROR_SUCCESS);
    EXPECT_EQ(key.GetValue("Long", &value, "default"), ERROR_MORE_DATA);
    EXPECT_EQ(value, "default");
    // 4094 characters still fit where 5000 did not; a text that is too long yields the default,
    // not a shortened text.
    const std::string fits(4094, 'F');
    EXPECT_EQ(key.SetValue("Fits", fits), ERROR_SUCCESS);
    EXPECT_EQ(key.GetValue("Fits", &value, "default"), ERROR_SUCCESS);
    EXPECT_EQ(value, fits);
}

TEST_F(RegistryKeyTest, ReadAccessCannotWrite) {
    CRegistryKey key;
    key.Open(HKEY_LOCAL_MACHINE, KEY_READ, "Software\\Test");
    EXPECT_EQ(key.SetValue("x", "y"), ERROR_ACCESS_DENIED);
    key.Close();
    EXPECT_FALSE(key.IsOpen());
    EXPECT_EQ(key.SetValue("x", "y"), ERROR_INVALID_HANDLE);
}

}  // namespace
