// A container's window script: its own Lua state, loaded from "<Script>.lua"
// of the game's data, told the window's element identifier, asked about the
// messages that the container's commands do not take, and asked for the
// values it keeps in saved games. Errors inside it stay silent.

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "base/KavioBinding.h"
#include "base/LuaScript.h"
#include "base/SavedStrings.h"
#include "base/ScriptArguments.h"
#include "base/StringFormat.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/IStructureSaver.h"
#include "ui/scripts/WindowScriptFunctions.h"
#include "ui/scripts/WindowScriptValues.h"
#include "ui/window/MultipleWindow.h"

namespace {

constexpr const char* SCRIPT_EXTENSION = ".lua";
constexpr const char* CHUNK_NAME = "UI";
// Zero bytes kept after a script's text in its buffer.
constexpr size_t SCRIPT_PADDING = 10;
constexpr int MESSAGE_VALUES = 3;

// Pushes the global function and answers true; a nil global pushes nothing.
bool PushGlobal(lua_State* state, const char* name) {
    lua_getglobal(state, name);
    if (!lua_isnil(state, -1))
        return true;
    // lua_getglobal has pushed the nil as well, so it is popped here: on false the stack is as it
    // was found, on true the caller has one value to call or pop.
    lua_pop(state, 1);
    return false;
}

// The kept values of the saved game's chunk: as many as its bytes hold, at
// most as many as its count claims.
std::vector<SSavedLuaValue> ReadSavedValues(IStructureSaver* saver) {
    int32_t count = 0;
    // A count chunk of another size is not read, so the count stays 0 and the result is empty.
    if (saver->GetChunkLength(CHUNK_COUNT) == static_cast<int>(sizeof(count)))
        saver->DataChunk(CHUNK_COUNT, &count, sizeof(count));
    const int length = saver->GetChunkLength(CHUNK_COUNTED_BYTES);
    if (count <= 0 || length <= 0)
        return {};
    std::vector<char> bytes(static_cast<size_t>(length));
    saver->DataChunk(CHUNK_COUNTED_BYTES, bytes.data(), length);
    // The smaller number wins: a count of 5 with bytes for three and a half values gives 3, and
    // the odd half is dropped.
    std::vector<SSavedLuaValue> values(
        std::min(static_cast<size_t>(count), bytes.size() / sizeof(SSavedLuaValue)));
    if (!values.empty())
        std::memcpy(values.data(), bytes.data(), values.size() * sizeof(SSavedLuaValue));
    return values;
}

}  // namespace

bool CMultipleWindow::LoadScript() {
    // The state is renewed even when no name is set, and the flag falls before the early returns,
    // so a load that stops halfway never counts as loaded.
    pScript->Init();
    bScriptLoaded = false;
    lua_State* state = pScript->GetState();
    if (sScript.empty() || state == nullptr)
        return false;
    // Registered before the file runs, since its top-level code may already call these functions.
    pScript->RegisterFunctions(WindowScriptFunctions());
    auto* storage = FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE);
    const std::string fileName = sScript + SCRIPT_EXTENSION;
    CRefPtr<IDataStream> stream =
        storage != nullptr ? storage->OpenStream(fileName.c_str(), STREAM_ACCESS_READ) : nullptr;
    if (!stream)
        return false;
    // A negative size becomes 0 here; cast to size_t it would ask for a huge buffer.
    const int size = std::max(stream->GetSize(), 0);
    std::vector<char> text(static_cast<size_t>(size) + SCRIPT_PADDING, '\0');
    // A short read leaves zeros where the text did not arrive.
    stream->Read(text.data(), size);
    // The length leaves out the padding, so Lua parses only the file's own bytes.
    bScriptLoaded = lua_dobuffer(state, text.data(), static_cast<size_t>(size), CHUNK_NAME) == 0;
    return true;
}

void CMultipleWindow::CallScriptInit() {
    lua_State* state = pScript->GetState();
    if (state == nullptr || !PushGlobal(state, "LuaInit"))
        return;
    lua_pushnumber(state, nElementID);
    CallScriptFunction(state, 1, 0);
}

bool CMultipleWindow::OfferToScript(const SUIMessage& message) {
    lua_State* state = pScript->GetState();
    if (!bScriptLoaded || state == nullptr)
        return false;
    int answer = 0;
    if (PushGlobal(state, "LuaProcessMessage")) {
        lua_pushnumber(state, message.code);
        lua_pushnumber(state, message.param1);
        lua_pushnumber(state, message.param2);
        // Only a successful call leaves a result to read and pop; after an error the answer stays
        // 0 and the message counts as declined.
        if (CallScriptFunction(state, MESSAGE_VALUES, 1) == 0) {
            answer = ScriptIntAt(state, -1);
            lua_pop(state, 1);
        }
    }
    // Emptied whatever the answer, so that messages queued by a script that declined are not
    // credited to the next script asked.
    const std::vector<SUIMessage> queued = std::exchange(QueuedScriptMessages(), {});
    if (answer == 0)
        return false;
    // They go behind those already waiting. The pass that is handling this message takes them too,
    // as long as its bound allows.
    vMessageQueue.insert(vMessageQueue.end(), queued.begin(), queued.end());
    return true;
}

void CMultipleWindow::WriteScriptValues(IStructureSaver* saver) {
    lua_State* state = pScript->GetState();
    if (!bScriptLoaded || state == nullptr)
        return;
    // The list is not this container's own, so values left by an earlier use must go before
    // LuaSave runs.
    SavedLuaValues().clear();
    if (!PushGlobal(state, "LuaSave"))
        return;
    CallScriptFunction(state, 0, 0);
    const std::vector<SSavedLuaValue>& values = SavedLuaValues();
    saver->StartChunk(CHUNK_SCRIPT_VALUES);
    // The values are written as raw memory and copied back the same way by ReadSavedValues, so the
    // layout of SSavedLuaValue is part of the saved format.
    WriteCountedBytes(saver,
                      std::string_view(reinterpret_cast<const char*>(values.data()),
                                       values.size() * sizeof(SSavedLuaValue)),
                      sizeof(SSavedLuaValue), EMPTY_BYTES_LEFT_OUT);
    saver->FinishChunk();
}

void CMultipleWindow::ReadScriptValues(IStructureSaver* saver) {
    // The old state is kept here; the lowered flag is enough to keep OfferToScript and
    // WriteScriptValues away from it.
    if (sScript.empty()) {
        bScriptLoaded = false;
        return;
    }
    // The answer is ignored because it is true even for a script that failed to run; bScriptLoaded
    // is what counts.
    LoadScript();
    lua_State* state = pScript->GetState();
    if (!bScriptLoaded || state == nullptr)
        return;
    if (PushGlobal(state, "LuaLoad")) {
        std::vector<SSavedLuaValue>& values = SavedLuaValues();
        values.clear();
        // Without this chunk LuaLoad is still called, with no arguments.
        if (saver->StartChunk(CHUNK_SCRIPT_VALUES)) {
            values = ReadSavedValues(saver);
            saver->FinishChunk();
        }
        // Each value becomes two arguments, key first: (1, 10) and (2, 20) arrive as LuaLoad(1,
        // 10, 2, 20), a count of 4.
        std::vector<double> arguments;
        arguments.reserve(2 * values.size());
        for (const SSavedLuaValue& value : values) {
            arguments.push_back(value.key);
            arguments.push_back(value.value);
        }
        const auto count = static_cast<int>(arguments.size());
        if (PushScriptNumbers(state, arguments.data(), count)) {
            CallScriptFunction(state, count, 0);
        } else {
            DebugTrace("The window script \"%s\" cannot take its %d saved values\n", sScript.c_str(),
                       static_cast<int>(values.size()));
            // Takes off LuaLoad itself, pushed above and now not called.
            lua_pop(state, 1);
        }
    }
    // Comes last so that LuaInit finds the restored values in place; it also runs when the script
    // has no LuaLoad.
    CallScriptInit();
}
