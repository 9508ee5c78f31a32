/*
 * Reads a list of missions from an XML file in the given storage and publishes it as global
 * variables: a demo flag, the number of missions and one numbered variable for each name. The
 * variables are set only after a list that is not empty has been read, so a missing, damaged or
 * empty file leaves them as they were.
 */
#include "game/shell/startup/DemoSettings.h"

#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "game/database/TreeForms.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/IDataTree.h"
#include "kavio/IGlobalVars.h"
#include "kavio/ISaveLoadSystem.h"
#include "platform/com/ComError.h"

namespace {

constexpr char DEMO_FILE[] = "demo\\demo.xml";
constexpr char MISSIONS[] = "Missions";

}  // namespace

void ReadDemoSettings(IDataStorage* storage) {
    ISaveLoadSystem* sls = GetKavioBinding().pSLS;
    auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
    if (storage == nullptr || sls == nullptr || vars == nullptr)
        return;
    CRefPtr<IDataStream> stream = storage->OpenStream(DEMO_FILE, STREAM_ACCESS_READ);
    if (!stream)
        return;
    std::vector<std::string> missions;
    try {
        CRefPtr<IDataTree> tree = sls->CreateDataTreeXML(stream, DTM_READ, "base");
        if (tree)
            SerializeTreeStringVector(tree, MISSIONS, missions);
    } catch (const _com_error&) {
        // A damaged file offers no missions, as a missing one.
        return;
    }
    if (missions.empty())
        return;
    vars->SetVar("demoversion", "1");
    vars->SetVar("demomission.number", FormatString("%d", static_cast<int>(missions.size())).c_str());
    // Numbering starts at 0: two missions give "demomission.number" the value "2" and fill
    // "demomission.0" and "demomission.1".
    for (size_t i = 0; i < missions.size(); ++i)
        vars->SetVar(FormatString("demomission.%d", static_cast<int>(i)).c_str(), missions[i].c_str());
}
