// Filling the objectives screen when it is shown: the mission's objectives
// from the game database, their statuses from the scripts' variables, the
// status looks from their files and the texts from the text manager.

#include "ui/controls/objectives/UIObjectiveScreen.h"

#include <array>
#include <string>

#include "base/GlobalVar.h"
#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "game/database/gamestats/MissionStats.h"
#include "game/shell/IText.h"
#include "game/shell/ITextManager.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/IDataTree.h"
#include "kavio/IGlobalVars.h"
#include "kavio/ISaveLoadSystem.h"
#include "platform/com/ComError.h"
#include "ui/controls/objectives/GameStatsRecords.h"

namespace {

constexpr const char* STATUS_VARIABLE_FORMAT = "temp.%s.%s%d";
constexpr const char* OBJECTIVE_WORD = "objective";
// The header's name when the objective's own text is missing.
constexpr const char* OBJECTIVE_STRING_KEY = "objective";
// Indexed by the status: active, done, failed.
constexpr std::array<const char*, 3> STATUS_LOOK_FILES = {"ui\\common\\active.xml", "ui\\common\\done.xml",
                                                          "ui\\common\\failed.xml"};
constexpr const char* STATUS_LOOK_ROOT = "base";
// A header shows its text in its first two states, closed and open.
constexpr int HEADER_TEXT_STATES = 2;
// The shortcut bar's word for "keep the selected item as it is".
constexpr int KEEP_ITEM = -1;

using CStatusLooks = std::array<CRefPtr<IDataTree>, STATUS_LOOK_FILES.size()>;

std::string MissionName() {
    auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
    const char* name = vars != nullptr ? vars->GetVar(CUIObjectiveScreen::MISSION_VARIABLE) : nullptr;
    return name != nullptr ? name : "";
}

int ObjectiveStatus(const std::string& mission, int index, bool secret) {
    const std::string variable = FormatString(STATUS_VARIABLE_FORMAT, mission.c_str(), OBJECTIVE_WORD, index);
    return GetGlobalVarInt(variable.c_str(),
                           secret ? CUIObjectiveScreen::STATUS_HIDDEN : CUIObjectiveScreen::STATUS_ACTIVE);
}

// The look file as a tree to read; null when it does not open or does not
// parse, so that no status element is restyled from it.
CRefPtr<IDataTree> ReadStatusLook(const char* name) {
    auto* storage = FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE);
    ISaveLoadSystem* system = GetKavioBinding().pSLS;
    if (storage == nullptr || system == nullptr)
        return nullptr;
    CRefPtr<IDataStream> stream = storage->OpenStream(name, STREAM_ACCESS_READ);
    CRefPtr<IDataTree> tree =
        stream ? system->CreateDataTreeXML(stream, DTM_READ, STATUS_LOOK_ROOT) : nullptr;
    if (!tree)
        return nullptr;
    // A tree over a document that did not parse throws at its first read;
    // one that parsed never does.
    try {
        int unused = 0;
        tree->DataChunkInt("ElementID", &unused);
    } catch (const _com_error&) {
        DebugTrace("Objectives: the status look \"%s\" cannot be read\n", name);
        return nullptr;
    }
    return tree;
}

CStatusLooks ReadStatusLooks() {
    CStatusLooks looks;
    for (size_t i = 0; i < looks.size(); ++i)
        looks[i] = ReadStatusLook(STATUS_LOOK_FILES[i]);
    return looks;
}

// The look read over the header's status element, which keeps its place.
// False when the header shows no status element.
bool ApplyStatusLook(IUIElement* header, const CStatusLooks& looks, int status) {
    auto* container = dynamic_cast<IUIContainer*>(header);
    IUIElement* element = container != nullptr ? container->GetChild(CUIObjectiveScreen::STATUS_ID) : nullptr;
    if (element == nullptr || !element->IsVisible())
        return false;
    if (status < 0 || status >= static_cast<int>(looks.size()) || !looks[static_cast<size_t>(status)])
        return true;
    CVec2 position = {};
    CVec2 size = {};
    element->GetPlacement(&position, &size, nullptr);
    element->SerializeTree(looks[static_cast<size_t>(status)]);
    element->SetPlacement(&position, &size);
    return true;
}

// The text's characters; empty for a missing text.
const wchar_t* TextOf(IText* text) {
    const wchar_t* characters = text != nullptr ? text->GetText() : nullptr;
    return characters != nullptr ? characters : L"";
}

}  // namespace

void CUIObjectiveScreen::ShowWindow(int visibleFlag) {
    if ((visibleFlag != VISIBLE_HIDDEN) == IsVisible())
        return;
    CSimpleWindow::ShowWindow(visibleFlag);
    if (visibleFlag != VISIBLE_HIDDEN)
        FillObjectives();
}

bool CUIObjectiveScreen::OnMouseWheel(const CVec2* point, int buttons, float delta) {
    // Held: the bar may report to this screen while it scrolls.
    const CRefPtr<IUIShortcutBar> bar = pObjectivesBar;
    return bar && bar->OnMouseWheel(point, buttons, delta);
}

void CUIObjectiveScreen::FillObjectives() {
    // A bar's header may itself be an objectives screen whose bar reads the
    // same description files: shown while this one fills, it would fill
    // itself, and so on without end. Screens nested that way stay empty.
    static bool filling = false;
    const CRefPtr<IUIShortcutBar> bar = pObjectivesBar;
    if (!bar || filling)
        return;
    filling = true;
    struct SFilling {
        ~SFilling() { filling = false; }
    } const done;
    bar->RemoveAllBars();
    const std::string mission = MissionName();
    const SMissionStats* stats = FindMissionStats(mission.c_str());
    if (stats == nullptr) {
        bar->UpdateLayout();
        return;
    }
    const CStatusLooks looks = ReadStatusLooks();
    auto* texts = FindSingleton<ITextManager>(SINGLETON_TEXT_MANAGER);
    int firstActive = -1;
    for (size_t i = 0; i < stats->Objectives.size(); ++i) {
        const SMissionStats::SObjective& objective = stats->Objectives[i];
        const auto index = static_cast<int>(i);
        const int status = ObjectiveStatus(mission, index, objective.Secret);
        if (status == STATUS_HIDDEN)
            continue;
        IUIElement* header = bar->AddBar();
        // Without a header the description would join the bar before.
        if (header == nullptr)
            continue;
        // Only a bar whose status shows can be the one opened.
        const bool shown = ApplyStatusLook(header, looks, status);
        if (shown && status == STATUS_ACTIVE && firstActive < 0)
            firstActive = bar->GetNumBars() - 1;

        IText* name = texts != nullptr ? texts->GetText(objective.Header.c_str()) : nullptr;
        if (name == nullptr && texts != nullptr)
            name = texts->GetString(OBJECTIVE_STRING_KEY);
        for (int state = 0; state < HEADER_TEXT_STATES; ++state)
            header->SetStateText(state, TextOf(name));
        header->SetElementID(index);

        IText* description = texts != nullptr ? texts->GetText(objective.DescriptionText.c_str()) : nullptr;
        bar->AddTextItem(TextOf(description));
    }
    bar->UpdateLayout();
    if (firstActive >= 0) {
        bar->SetSelection(firstActive, KEEP_ITEM);
        bar->SetBarOpen(firstActive, true, false);
    }
}
