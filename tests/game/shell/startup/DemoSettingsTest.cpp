/*
 * Checks that ReadDemoSettings turns the mission list of a demo file into global variables, and
 * sets none when the list cannot be had. Each case builds a storage in memory, runs the reader on
 * it and compares the "demo" variables as text. The variables live in the registry's shared
 * object, so they are cleared around every test and between cases.
 */
#include "game/shell/startup/DemoSettings.h"

#include <gtest/gtest.h>

#include <string>

#include "base/KavioBinding.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/IGlobalVars.h"
#include "kavio/ISaveLoadSystem.h"

namespace {

class DemoSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        pVars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
        // A fatal failure in SetUp keeps the test body from running with a null pointer.
        ASSERT_NE(pVars, nullptr);
        pVars->RemoveVarsByPrefix("demo");
    }
    void TearDown() override { pVars->RemoveVarsByPrefix("demo"); }

    // A data storage holding "demo\demo.xml" with the text, or nothing when null.
    CRefPtr<IDataStorage> Storage(const char* demoFile) {
        CRefPtr<IDataStorage> storage =
            GetKavioBinding().pSLS->CreateStorage("", STREAM_ACCESS_READ, STORAGE_TYPE_MEMORY);
        if (demoFile != nullptr) {
            // The stream is released at the end of this block, before the storage is handed to the
            // reader.
            CRefPtr<IDataStream> stream = storage->CreateStream("demo\\demo.xml", STREAM_ACCESS_WRITE);
            // Writes the characters without the closing zero.
            stream->Write(demoFile, static_cast<int>(std::string(demoFile).size()));
        }
        return storage;
    }

    // Every "demo..." variable, one "name=value" line each, in name order.
    std::string DemoVars() const {
        std::string lines;
        // Looks up fixed names, so a case can show at most four missions, 0 to 3. An unset name
        // gives null and no line, while one set to empty text still gives "demomission.0=".
        for (const char* name : {"demoversion", "demomission.number", "demomission.0", "demomission.1",
                                 "demomission.2", "demomission.3"}) {
            if (const char* value = pVars->GetVar(name))
                lines += std::string(name) + "=" + value + "\n";
        }
        return lines;
    }

    IGlobalVars* pVars = nullptr;
};

TEST_F(DemoSettingsTest, TheMissionsOfTheDemoFileBecomeVariables) {
    // Three items give the number 3 and the indexes 0 to 2. An empty item still counts as a
    // mission, with an empty name.
    const struct {
        const char* file;
        const char* vars;
    } CASES[] = {
        {"<base><Missions><item>scenarios\\demo\\one.xml</item><item>Two Words</item>"
         "<item>three.xml</item></Missions></base>",
         "demoversion=1\ndemomission.number=3\ndemomission.0=scenarios\\demo\\one.xml\n"
         "demomission.1=Two Words\ndemomission.2=three.xml\n"},
        {"<base><Missions><item/></Missions></base>",
         "demoversion=1\ndemomission.number=1\ndemomission.0=\n"},
        // An empty list, no list, no file or a damaged file: no demo.
        {"<base><Missions/></base>", ""},
        {"<base><Chapters><item>one.xml</item></Chapters></base>", ""},
        {nullptr, ""},
        {"<base><Missions><item>one.xml</item>", ""},
        {"\xff\xfe not a document", ""},
    };
    for (const auto& test : CASES) {
        ReadDemoSettings(Storage(test.file));
        EXPECT_EQ(DemoVars(), test.vars) << (test.file != nullptr ? test.file : "no file");
        // Without this, the missions of one case would still be there in the next, which may
        // expect none.
        pVars->RemoveVarsByPrefix("demo");
    }
}

TEST_F(DemoSettingsTest, NoStorageSetsNothing) {
    // A null storage, unlike the case above where the storage exists but holds no file.
    ReadDemoSettings(nullptr);
    EXPECT_EQ(DemoVars(), "");
}

}  // namespace
