#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/win32/Registry.h"
#include "tests/support/TempFolder.h"

namespace {

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { SetRegistryFolder(folder.Path().string()); }
    void TearDown() override { SetRegistryFolder(""); }

    HKEY Create(HKEY root, const char* path, DWORD* disposition = nullptr) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                  &key, disposition),
                  ERROR_SUCCESS);
        return key;
    }

    CTempFolder folder;
};

TEST_F(RegistryTest, KeysAreCreatedAlongTheirPathAndReopened) {
    DWORD disposition = 0;
    HKEY key = Create(HKEY_LOCAL_MACHINE, "Software\\Tamsel\\Ostenval", &disposition);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    RegCloseKey(key);
    key = Create(HKEY_LOCAL_MACHINE, "software\\TAMSEL\\\\ostenval\\", &disposition);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    HKEY child = Create(key, "Child", &disposition);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    RegCloseKey(child);
    RegCloseKey(key);
    HKEY parent = Create(HKEY_LOCAL_MACHINE, "Software\\Tamsel", &disposition);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    RegCloseKey(parent);
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
}

TEST_F(RegistryTest, ValuesOfEveryTypeRoundTripThroughTheFile) {
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Test");
    const char text[] = "line\\one\r\n\"two\"";
    const DWORD number = 0xDEADBEEF;
    const BYTE blob[] = {0x00, 0xFF, 0x10};
    EXPECT_EQ(RegSetValueExA(key, "Text", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof(text)),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, "Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, nullptr, 0, REG_BINARY, blob, sizeof(blob)), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, "number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4),
              ERROR_SUCCESS);  // replaces, does not add
    RegCloseKey(key);

    key = Create(HKEY_CURRENT_USER, "Software\\Test");
    DWORD type = 0;
    BYTE data[64] = {};
    DWORD size = sizeof(data);
    EXPECT_EQ(RegQueryValueExA(key, "TEXT", nullptr, &type, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), std::string(text, sizeof(text)));
    size = sizeof(data);
    EXPECT_EQ(RegQueryValueExA(key, "Number", nullptr, &type, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(*reinterpret_cast<DWORD*>(data), number);
    size = 1;
    EXPECT_EQ(RegQueryValueExA(key, "", nullptr, &type, data, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(RegQueryValueExA(key, "", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(RegQueryValueExA(key, "", nullptr, nullptr, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), 3), std::string("\0\xFF\x10", 3));
    RegCloseKey(key);

    std::ifstream in(folder.Path() / "registry.txt");
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(file.find("[HKEY_CURRENT_USER\\\\Software\\\\Test]\n"), std::string::npos) << file;
    EXPECT_NE(file.find("\"Number\"=dword:deadbeef\n"), std::string::npos) << file;
    EXPECT_NE(file.find("\"Text\"=sz:\"line\\\\one\\x0d\\x0a\\\"two\\\"\"\n"), std::string::npos) << file;
    EXPECT_NE(file.find("\"\"=hex(3):00,ff,10\n"), std::string::npos) << file;
}

TEST_F(RegistryTest, DamagedLinesAreSkipped) {
    std::ofstream(folder.Path() / "registry.txt") << "\"Orphan\"=sz:\"x\"\n"
                                                     "[HKEY_LOCAL_MACHINE\\\\Game]\n"
                                                     "\"Good\"=dword:0000002a\n"
                                                     "\"Bad\"=dword:xyz\n"
                                                     "\"Cut\"=sz:\"no end\n"
                                                     "\"Odd\"=hex(3):0\n"
                                                     "garbage\n"
                                                     "[unclosed\n";
    HKEY key = Create(HKEY_LOCAL_MACHINE, "game");
    DWORD value = 0;
    DWORD size = 4;
    EXPECT_EQ(RegQueryValueExA(key, "good", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(value, 42u);
    for (const char* name : {"Orphan", "Bad", "Cut", "Odd"})
        EXPECT_EQ(RegQueryValueExA(key, name, nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND)
            << name;
    RegCloseKey(key);
}

TEST_F(RegistryTest, HandlesAreChecked) {
    EXPECT_EQ(RegCreateKeyExA(nullptr, "x", 0, nullptr, 0, KEY_READ, nullptr, nullptr, nullptr),
              ERROR_INVALID_PARAMETER);
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExA(nullptr, "x", 0, nullptr, 0, KEY_READ, nullptr, &key, nullptr),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(key, nullptr);
    EXPECT_EQ(RegQueryValueExA(nullptr, "x", nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(nullptr), ERROR_INVALID_HANDLE);
}

}  // namespace
