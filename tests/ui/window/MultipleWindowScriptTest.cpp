// A container's window script: loaded from the game's data, told of the
// messages the container's commands leave, kept in saved games.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/scenario/UserProfile.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/ISaveLoadSystem.h"
#include "outside/screens/ILinkService.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"
#include "tests/ui/window/ContainerTestSupport.h"

namespace {

// The bit SetProcessedFlag adds to a code. A message carrying it goes up to the container's
// parent, so the tests read script results from pParent.
constexpr int32_t PROCESSED = 0x40000000;

// Notes the pairs that scripts hand over, which is how these tests hear
// what a script saw.
class CRecordingLinks : public CTRefCount<ILinkService> {
public:
    void Init() override {}
    // The answer returns to the script as the result of ProcessMessageWithLink, so a test can
    // choose what the script is told.
    bool ProcessLink(int first, int second) override {
        vPairs.emplace_back(first, second);
        return bAnswer;
    }

    std::vector<std::pair<int, int>> vPairs;
    bool bAnswer = false;
};

class MultipleWindowScriptTest : public CWindowFixture {
protected:
    MultipleWindowScriptTest() {
        AddUIModuleClasses();
        ChildCalls().clear();
        // The identifier LuaInit receives, hence the 42 in the expected pairs below.
        pContainer->nElementID = 42;
        pContainer->SetParent(pParent);
        pChild->SetID(2);
        pChild->bAnswer = false;
        pContainer->AddChild(pChild);
    }

    // The stored name ends in ".lua", while the screen file names the script without it. A failed
    // ASSERT leaves this helper but not the test that called it.
    void AddScript(const char* name, const std::string& text) {
        CRefPtr<IDataStream> stream = pStorage->CreateStream(name, STREAM_ACCESS_READ | STREAM_ACCESS_WRITE);
        ASSERT_TRUE(stream);
        stream->Write(text.data(), static_cast<int>(text.size()));
    }
    // The container reads a screen file naming the script.
    void Load(CTestContainer& container, const char* script) {
        ReadTree(std::string("<base><Script>") + script + "</Script></base>",
                 [&](IDataTree* tree) { container.SerializeTree(tree); });
    }
    int Send(int32_t code, int32_t param1 = 0, int32_t param2 = 0) {
        SUIMessage message = {code, param1, param2};
        return pContainer->ProcessMessage(&message);
    }
    std::vector<int32_t> ChildCodes() const {
        std::vector<int32_t> codes;
        for (const SUIMessage& message : pChild->vMessages)
            codes.push_back(message.code);
        return codes;
    }
    // The container writes its chunks inside an outer chunk 1, which LoadSaved has to open before
    // the container can read them back.
    Bytes Saved(CTestContainer& container) {
        return Save([&](IStructureSaver* saver) {
            saver->StartChunk(1);
            container.Serialize(saver);
            saver->FinishChunk();
        });
    }
    void LoadSaved(CTestContainer& container, const Bytes& bytes) {
        CRefPtr<IStructureSaver> reader = Open(bytes);
        ASSERT_TRUE(reader->StartChunk(1));
        // The same Serialize call both writes and reads; the direction comes from the saver it is
        // given.
        container.Serialize(reader);
        reader->FinishChunk();
    }

    CRefPtr<IDataStorage> pStorage = GetKavioBinding().pSLS->CreateStorage(
        "", STREAM_ACCESS_READ | STREAM_ACCESS_WRITE, STORAGE_TYPE_MEMORY);
    // Puts the memory storage where the container looks for its scripts, so a script must be added
    // before the load that names it.
    CRegistrySlot oStorageSlot{SINGLETON_MAIN_STORAGE, pStorage.Get()};
    CRefPtr<CRecordingLinks> pLinks = new CRecordingLinks;
    CRegistrySlot oLinksSlot{SINGLETON_LINK_SERVICE, pLinks.Get()};
    CRefPtr<CRecordingUIContainer> pParent = new CRecordingUIContainer;
    COwnerPtr<CTestContainer> pContainer = new CTestContainer;
    // A plain pointer: the container takes the child over in the constructor body, and the pointer
    // is good for as long as that container keeps it.
    CRecordingChild* pChild = new CRecordingChild;
};

TEST_F(MultipleWindowScriptTest, MessagesAScriptQueuesAreHandledAfterTheirCauseOnlyWhenItAnswers) {
    AddScript("ui\\queue.lua", R"(
        function LuaProcessMessage(code, first, second)
            if code == 5 then
                AddMessage(77, 1, 0)
                AddMessage(78, first, second)
                return 1
            end
            AddMessage(79, 0, 0)
            return 0
        end)");
    Load(*pContainer, "ui\\queue");
    // The script answers 1, so 77 and 78 are then handled in turn. Each goes through the script
    // again, which queues 79 and refuses; the 79 is dropped and the message itself reaches the
    // child.
    EXPECT_EQ(Send(5, 3, 4), 1);
    EXPECT_EQ(ChildCodes(), (std::vector<int32_t>{77, 78}))
        << "the cause went to the script, not the children";
    EXPECT_EQ(pChild->vMessages[1].param1, 3);
    EXPECT_EQ(pChild->vMessages[1].param2, 4);

    pChild->vMessages.clear();
    EXPECT_EQ(Send(6), 0);
    EXPECT_EQ(ChildCodes(), (std::vector<int32_t>{6}))
        << "a refused message goes on, what it queued is dropped";
}

// A script that answers every message and queues it again would keep the
// container's loop running for ever: a pass handles a bounded number of
// messages, and what the script queued past that waits for the next step.
TEST_F(MultipleWindowScriptTest, AScriptThatRequeuesEveryMessageGetsABoundedPassAStep) {
    // Each run reports its number and the code it saw. The limit of 100000 ends the requeueing by
    // itself, so a container without a bound would fail the counts below instead of hanging the
    // test.
    AddScript("ui\\requeue.lua", R"(
        calls = 0
        function LuaProcessMessage(code, first, second)
            calls = calls + 1
            ProcessMessageWithLink(calls, code)
            if calls < 100000 then
                AddMessage(code, first, second)
            end
            return 1
        end)");
    Load(*pContainer, "ui\\requeue");
    constexpr size_t PASS = CMultipleWindow::MAX_MESSAGES_PER_PASS;
    EXPECT_EQ(Send(5, 3, 4), 1);
    // One pair per handled message, so the number of pairs is the number of messages in the pass,
    // the one sent included.
    EXPECT_EQ(pLinks->vPairs.size(), PASS);
    const unsigned now = 1000;
    pContainer->Update(&now);
    EXPECT_EQ(pLinks->vPairs.size(), 2 * PASS) << "the next step takes another pass";
    // The time has not moved since the last step: a further pass depends on the call, not on the
    // clock.
    pContainer->Update(&now);
    ASSERT_EQ(pLinks->vPairs.size(), 3 * PASS);
    // Numbers running from 1 without a gap, each with code 5, show that nothing was lost or
    // handled twice where one pass ends and the next begins.
    for (size_t i = 0; i < pLinks->vPairs.size(); ++i)
        ASSERT_EQ(pLinks->vPairs[i], std::make_pair(static_cast<int>(i + 1), 5));
    EXPECT_EQ(ChildCodes(), std::vector<int32_t>{}) << "the script answered for every one";
}

TEST_F(MultipleWindowScriptTest, TheScriptFunctionsAnswerAsTheGameStands) {
    // Flagging every queued code sends it to the parent instead of back through this script, which
    // answers everything and would otherwise queue more each time.
    AddScript("ui\\ask.lua", R"(
        function LuaProcessMessage(code, first, second)
            AddMessage(SetProcessedFlag(code), InitCommonScript(), IsGameButtonProcessing())
            AddMessage(SetProcessedFlag(2), IsActiveBit(5, 2), IsActiveBit(5, 33))
            AddMessage(SetProcessedFlag(3), ProcessMessageWithLink(first, second), 0)
            OutputValue("buttons", InitCommonScript())
            return 1
        end)");
    Load(*pContainer, "ui\\ask");
    // An unset variable counts as 0 buttons and "0x1F" is read as hexadecimal, 31. Button
    // processing is off for pause reason 100 and on for 99 and 0.
    const struct {
        const char* buttons;
        int pauseReason;
        int expectedButtons;
        int processing;
    } CASES[] = {{nullptr, 99, 0, 1}, {"12", 100, 12, 0}, {"0x1F", 0, 31, 1}};
    for (const auto& test : CASES) {
        SCOPED_TRACE(test.expectedButtons);
        pParent->vMessages.clear();
        // Held by pointer so that the first case can leave the variable unset; it ends with the
        // iteration, before the next case makes its own.
        std::unique_ptr<CGlobalVarSlot> buttons;
        if (test.buttons != nullptr)
            buttons = std::make_unique<CGlobalVarSlot>("NumberOfButtons", test.buttons);
        oManagers.pTimer->nPauseReason = test.pauseReason;
        // Tied to the other expectation so that one column serves both, and the link's answer is
        // seen as 1 as well as 0.
        pLinks->bAnswer = test.processing == 1;
        CDebugOutputCapture output;
        EXPECT_EQ(Send(0x500, 6, 7), 1);
        // The three messages arrive in the order the script queued them, which the indexes below
        // rely on.
        ASSERT_EQ(pParent->vMessages.size(), 3u);
        EXPECT_EQ(pParent->vMessages[0].code, 0x500 | PROCESSED);
        EXPECT_EQ(pParent->vMessages[0].param1, test.expectedButtons);
        EXPECT_EQ(pParent->vMessages[0].param2, test.processing);
        // 5 is binary 101, so bit 2 is set. Bit numbers wrap at 32: 33 becomes 1, and that bit is
        // clear.
        EXPECT_EQ(pParent->vMessages[1].param1, 1) << "bit 2 of 5";
        EXPECT_EQ(pParent->vMessages[1].param2, 0) << "bit 33 is bit 1";
        EXPECT_EQ(pParent->vMessages[2].param1, test.processing);
        EXPECT_EQ(pLinks->vPairs.back(), std::make_pair(6, 7));
        EXPECT_EQ(output.Text(),
                  "****Debug LUA script: buttons " + std::to_string(test.expectedButtons) + "\n");
    }
}

TEST_F(MultipleWindowScriptTest, AnswersCountAsNumbersAndErrorsAsZeroWithoutAWord) {
    // The string "7" converts to a number other than zero and counts as an answer; "x" does not
    // convert and counts as 0. Any other code queues 80 and then fails on an undefined function,
    // before its return is reached.
    AddScript("ui\\answers.lua", R"(
        function LuaProcessMessage(code, first, second)
            if code == 1 then return "7" end
            if code == 2 then return code == 2 end
            if code == 3 then return code == 4 end
            if code == 4 then return "x" end
            AddMessage(80, 0, 0)
            NoSuchFunction()
            return 1
        end)");
    Load(*pContainer, "ui\\answers");
    CDebugOutputCapture output;
    // A boolean is no number: true counts 0, as Lua's own conversion has it.
    const struct {
        int32_t code;
        int answer;
    } CASES[] = {{1, 1}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
    for (const auto& test : CASES) {
        SCOPED_TRACE(test.code);
        pChild->vMessages.clear();
        EXPECT_EQ(Send(test.code), test.answer);
        // An answered message stops at the script, while a refused one goes on to the child, so
        // the child's count mirrors the answer.
        EXPECT_EQ(ChildCodes().size(), test.answer == 1 ? 0u : 1u);
    }
    EXPECT_EQ(ChildCodes(), (std::vector<int32_t>{5})) << "the failed call's queue is dropped";
    EXPECT_EQ(output.Text(), "") << "errors in window scripts stay silent";
}

TEST_F(MultipleWindowScriptTest, AScriptThatFailsToRunIsNotLoadedYetItsInitRuns) {
    // The functions are defined before the last line fails, so LuaInit exists and can be called
    // even though running the script ended in an error.
    AddScript("ui\\broken.lua", R"(
        function LuaInit(id) ProcessMessageWithLink(-1, id) end
        function LuaProcessMessage(code, first, second) return 1 end
        NoSuchFunction())");
    Load(*pContainer, "ui\\broken");
    EXPECT_EQ(pLinks->vPairs, (std::vector<std::pair<int, int>>{{-1, 42}}));
    // LuaProcessMessage is defined as well and would answer 1, so the 0 shows that it was not
    // asked.
    EXPECT_EQ(Send(9), 0) << "not loaded: the messages pass the script by";
    EXPECT_EQ(ChildCodes(), (std::vector<int32_t>{9}));

    for (const char* script : {"ui\\missing", "ui\\unparsable"}) {
        SCOPED_TRACE(script);
        // The surplus "end" keeps the whole text from compiling, so unlike the broken script above
        // it defines no function, LuaInit included. Nothing is stored under the name
        // "ui\\missing".
        AddScript("ui\\unparsable.lua", "function LuaProcessMessage(code) return 1 end end");
        pLinks->vPairs.clear();
        pChild->vMessages.clear();
        Load(*pContainer, script);
        // The container still had the earlier script's name when it loaded this one; an empty list
        // shows that the earlier LuaInit was not run again.
        EXPECT_TRUE(pLinks->vPairs.empty());
        EXPECT_EQ(Send(9), 0);
        EXPECT_EQ(ChildCodes(), (std::vector<int32_t>{9}));
    }
}

TEST_F(MultipleWindowScriptTest, TheProfileFunctionsReachThePlayersProfile) {
    CRefPtr<CUserProfile> profile = new CUserProfile;
    // Declared after the profile, so the slot is gone before the profile is released.
    const CRegistrySlot profileSlot(SINGLETON_USER_PROFILE, profile.Get());
    AddScript("ui\\profile.lua", R"(
        function LuaProcessMessage(code, first, second)
            SetUserProfileVar("Volume", first)
            AddMessage(SetProcessedFlag(code), GetUserProfileVar("Volume", 5), GetUserProfileVar("Absent", 9))
            return 1
        end)");
    Load(*pContainer, "ui\\profile");
    // The script stores 64 and reads it back, so the fallback 5 is not used; "Absent" has no value
    // and yields its fallback, 9.
    EXPECT_EQ(Send(1, 64), 1);
    EXPECT_EQ(profile->GetVar("Volume", 0), 64);
    ASSERT_EQ(pParent->vMessages.size(), 1u);
    EXPECT_EQ(pParent->vMessages[0].param1, 64);
    EXPECT_EQ(pParent->vMessages[0].param2, 9);
}

TEST_F(MultipleWindowScriptTest, EachContainerHasGlobalsOfItsOwn) {
    AddScript("ui\\counter.lua", R"(
        count = 0
        function LuaProcessMessage(code, first, second)
            count = count + 1
            ProcessMessageWithLink(first, count)
            return 1
        end)");
    Load(*pContainer, "ui\\counter");
    COwnerPtr<CTestContainer> other = new CTestContainer;
    Load(*other, "ui\\counter");
    Send(1, 10);
    Send(1, 10);
    // Send addresses the fixture's container, so the second one gets its message directly.
    SUIMessage message = {1, 20, 0};
    other->ProcessMessage(&message);
    // With shared globals the last pair would be {20, 3}; a count of 1 shows that the second
    // container started afresh.
    EXPECT_EQ(pLinks->vPairs, (std::vector<std::pair<int, int>>{{10, 1}, {10, 2}, {20, 1}}));
}

TEST_F(MultipleWindowScriptTest, KeptValuesComeBackToLuaLoadBeforeLuaInit) {
    // LuaLoad reports its argument count under -2 and then each argument under its position;
    // LuaInit reports under -1. The order of the pairs therefore shows the order of the calls.
    const std::string tail = R"(
        function LuaLoad(...)
            ProcessMessageWithLink(-2, arg.n)
            for i = 1, arg.n do ProcessMessageWithLink(i, arg[i]) end
        end
        function LuaInit(id) ProcessMessageWithLink(-1, id) end)";
    AddScript("ui\\keeping.lua", R"(
        function LuaSave()
            SaveLuaValue(1, 10)
            SaveLuaValue(2, -20)
            SaveLuaValue(3, 30)
        end)" + tail);
    // Without LuaSave no values chunk is written, yet LuaLoad is still called on loading, with no
    // arguments.
    AddScript("ui\\forgetting.lua", tail);
    const struct {
        const char* script;
        bool chunk;
        // Each saved pair becomes two arguments, so three pairs arrive as six: 1, 10, 2, -20, 3,
        // 30.
        std::vector<std::pair<int, int>> heard;
    } CASES[] = {
        {"ui\\keeping", true, {{-2, 6}, {1, 1}, {2, 10}, {3, 2}, {4, -20}, {5, 3}, {6, 30}, {-1, 42}}},
        {"ui\\forgetting", false, {{-2, 0}, {-1, 42}}},
    };
    for (const auto& test : CASES) {
        SCOPED_TRACE(test.script);
        Load(*pContainer, test.script);
        const Bytes saved = Saved(*pContainer);
        CRefPtr<IStructureSaver> reader = Open(saved);
        ASSERT_TRUE(reader->StartChunk(1));
        EXPECT_EQ(reader->CountChunks(CMultipleWindow::CHUNK_SCRIPT_VALUES), test.chunk ? 1 : 0);

        // The first load has already run LuaInit, so its pair must go before the restored
        // container is heard.
        pLinks->vPairs.clear();
        COwnerPtr<CTestContainer> loaded = new CTestContainer;
        // Differs from the saved 42 on purpose: LuaInit hearing 42 shows that the saved identifier
        // is in place before the script starts.
        loaded->nElementID = 7;
        LoadSaved(*loaded, saved);
        EXPECT_EQ(loaded->sScript, test.script);
        EXPECT_EQ(pLinks->vPairs, test.heard);
    }
}

TEST_F(MultipleWindowScriptTest, MoreSavedValuesThanTheStackTakesSkipLuaLoadWithADebuggerLine) {
    // 5000 pairs would make 10000 arguments. LuaLoad would report under -2 if it ran, so a lone -1
    // pair below means it was skipped while LuaInit still ran.
    AddScript("ui\\many.lua", R"(
        function LuaSave() for i = 1, 5000 do SaveLuaValue(i, i) end end
        function LuaLoad(...) ProcessMessageWithLink(-2, arg.n) end
        function LuaInit(id) ProcessMessageWithLink(-1, id) end)");
    Load(*pContainer, "ui\\many");
    const Bytes saved = Saved(*pContainer);
    pLinks->vPairs.clear();
    CDebugOutputCapture output;
    COwnerPtr<CTestContainer> loaded = new CTestContainer;
    LoadSaved(*loaded, saved);
    EXPECT_EQ(pLinks->vPairs, (std::vector<std::pair<int, int>>{{-1, 42}}));
    EXPECT_NE(output.Text().find("cannot take its 5000 saved values"), std::string::npos) << output.Text();
}

TEST_F(MultipleWindowScriptTest, ASavedCountBeyondItsRecordsGivesOnlyTheRecordsPresent) {
    // Has no LuaInit, so the one pair heard is LuaLoad's argument count.
    AddScript("ui\\counting.lua", R"(
        function LuaLoad(...) ProcessMessageWithLink(-2, arg.n) end)");
    const std::string name = "ui\\counting";
    const struct {
        Bytes records;
        int arguments;
    } CASES[] = {{Concat({Int32(1), Int32(10), Int32(2), Int32(20)}), 4}, {Int32(1), 0}};
    // A record is two 32-bit numbers. Sixteen bytes hold two records and give 4 arguments; four
    // bytes are half a record and give none.
    for (const auto& test : CASES) {
        SCOPED_TRACE(test.arguments);
        pLinks->vPairs.clear();
        // Built by hand because the container would not save such a count: inner chunk 1 claims
        // 1000 records, while inner chunk 2 holds the bytes really present.
        const Bytes saved = SavedStream(
            Chunk(1, Concat({Chunk(CMultipleWindow::CHUNK_CHILDREN, {}),
                             Chunk(CMultipleWindow::CHUNK_MOUSE_WHEEL_MUL, FloatBytes({4.375f})),
                             CountedForm(CMultipleWindow::CHUNK_SCRIPT, static_cast<int32_t>(name.size()),
                                         Bytes(name.begin(), name.end())),
                             Chunk(CMultipleWindow::CHUNK_SCRIPT_VALUES,
                                   Concat({Chunk(1, Int32(1000)), Chunk(2, test.records)}))})));
        LoadSaved(*pContainer, saved);
        EXPECT_EQ(pLinks->vPairs, (std::vector<std::pair<int, int>>{{-2, test.arguments}}));
    }
}

}  // namespace
