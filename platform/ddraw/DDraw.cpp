/*
 * Answers DirectDraw 7 queries for video memory from a process setting. RegisterDirectDrawLibrary
 * makes DirectDrawCreateEx available under ddraw.dll; a call to it runs CreateDirectDraw, which
 * parses the setting and gives a new CDirectDraw its own copy of the result. GetAvailableVidMem
 * then only looks up that copy, so the figures stay fixed for the life of the object.
 */
#include "platform/ddraw/DDraw.h"

#include <array>
#include <charconv>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/com/ComObjects.h"
#include "platform/win32/ProcessSetting.h"
#include "platform/win32/SystemLibrary.h"

namespace {

struct SMemoryKind {
    DWORD caps;
    const char* name;
};
// An entry's position is also its index in MemoryAnswers, which the parser and the lookup both
// use.
constexpr SMemoryKind MEMORY_KINDS[] = {
    {DDSCAPS_VIDEOMEMORY, "local"}, {DDSCAPS_NONLOCALVIDMEM, "nonlocal"}, {DDSCAPS_TEXTURE, "texture"}};
constexpr size_t NUM_MEMORY_KINDS = std::size(MEMORY_KINDS);

// reported tells a kind that the setting left out from one given with a total of 0.
struct SMemoryAnswer {
    bool reported = false;
    DWORD total = 0;
    DWORD free = 0;
};
using MemoryAnswers = std::array<SMemoryAnswer, NUM_MEMORY_KINDS>;

// The whole text must be the number.
bool ParseCount(std::string_view text, DWORD& count) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, count);
    // from_chars stops at the first character that is no digit, so "12x" fails on the end test,
    // and a number too large for a DWORD fails on the error code.
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

// One "<kind>=<total>/<free>" item into its answer; false when it is not
// one, names an unknown kind or a kind already given, or frees more than it
// has.
bool ParseItem(std::string_view item, MemoryAnswers& answers) {
    // In "local=64/32" the equals sign is at 5 and the slash at 8, so the total is the 2
    // characters from 6 and the free count starts at 9.
    const size_t equals = item.find('=');
    const size_t slash = item.find('/');
    if (equals == std::string_view::npos || slash == std::string_view::npos || slash < equals)
        return false;
    const std::string_view name = item.substr(0, equals);
    for (size_t kind = 0; kind < NUM_MEMORY_KINDS; ++kind) {
        if (name != MEMORY_KINDS[kind].name)
            continue;
        SMemoryAnswer& answer = answers[kind];
        // A failure may leave total or free already written; ParseVideoMemory then drops the whole
        // set.
        if (answer.reported || !ParseCount(item.substr(equals + 1, slash - equals - 1), answer.total) ||
            !ParseCount(item.substr(slash + 1), answer.free) || answer.free > answer.total)
            return false;
        answer.reported = true;
        return true;
    }
    return false;
}

std::optional<MemoryAnswers> ParseVideoMemory(const std::string& text) {
    MemoryAnswers answers;
    std::istringstream items(text);
    std::string item;
    // Items are separated by white space, and one bad item rejects the whole text. Text of nothing
    // but white space gives a set with no kind reported.
    while (items >> item)
        if (!ParseItem(item, answers))
            return std::nullopt;
    return answers;
}

class CDirectDraw : public CTComObject<IDirectDraw7> {
public:
    explicit CDirectDraw(const MemoryAnswers& answers) : vAnswers(answers) {}

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr)
            return E_POINTER;
        if (iid != IID_IDirectDraw7 && iid != IID_IUnknown) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        // The caller receives a reference of its own and has to release it.
        AddRef();
        *object = static_cast<IDirectDraw7*>(this);
        return S_OK;
    }

    HRESULT GetAvailableVidMem(DDSCAPS2* caps, DWORD* total, DWORD* free) override {
        if (caps == nullptr || total == nullptr || free == nullptr)
            return DDERR_INVALIDPARAMS;
        for (size_t kind = 0; kind < NUM_MEMORY_KINDS; ++kind) {
            // The caps must equal one kind exactly; a combination of flags matches none.
            if (caps->dwCaps != MEMORY_KINDS[kind].caps)
                continue;
            const SMemoryAnswer& answer = vAnswers[kind];
            // A kind the setting left out ends like an unknown one, with DDERR_INVALIDCAPS and
            // both outputs untouched.
            if (!answer.reported)
                break;
            *total = answer.total;
            *free = answer.free;
            return DD_OK;
        }
        return DDERR_INVALIDCAPS;
    }

private:
    MemoryAnswers vAnswers;
};

HRESULT CreateDirectDraw(GUID* driver, REFIID iid, IUnknown* outer, void** object) {
    if (driver != nullptr)
        return DDERR_INVALIDDIRECTDRAWGUID;
    if (outer != nullptr)
        return CLASS_E_NOAGGREGATION;
    const std::string setting = GetProcessSetting(DIRECTDRAW_VIDEO_MEMORY_SETTING);
    if (setting.empty())
        return DDERR_NODIRECTDRAWHW;
    const std::optional<MemoryAnswers> answers = ParseVideoMemory(setting);
    if (!answers)
        return DDERR_INVALIDPARAMS;
    auto* directDraw = new CDirectDraw(*answers);
    const HRESULT result = directDraw->QueryInterface(iid, object);
    // Drops the reference held since creation. After a successful query the caller's remains;
    // after a refused interface none does, and the object goes away.
    directDraw->Release();
    return result;
}

}  // namespace

HRESULT DirectDrawCreateEx(GUID* driver, void** object, REFIID iid, IUnknown* outer) {
    // Tested and cleared before anything else can fail, so the caller finds null after any later
    // error.
    if (object == nullptr)
        return DDERR_INVALIDPARAMS;
    *object = nullptr;
    return CreateDirectDraw(driver, iid, outer, object);
}

void RegisterDirectDrawLibrary() {
    // Static, so that the tables stay valid after the function returns.
    static const SSystemLibraryExport EXPORTS[] = {
        {"DirectDrawCreateEx", reinterpret_cast<FARPROC>(&DirectDrawCreateEx)}};
    static const SSystemLibrary LIBRARY = {"ddraw.dll", EXPORTS};
    RegisterSystemLibrary(LIBRARY);
}
