#pragma once
// A data folder of the tests' own, mounted as the main data storage
// (singleton 0) for as long as the object lives, with writers of the XML
// files the game database reads.

#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "kavio/IDataStorage.h"
#include "kavio/IGlobalVars.h"
#include "kavio/ISaveLoadSystem.h"
#include "tests/support/StorageFixtures.h"
#include "tests/support/TempFolder.h"

class CDataFolder {
public:
    CDataFolder() {
        CRefPtr<IDataStorage> storage =
            GetKavioBinding().pSLS->CreateStorage((oFolder.Windows() + "\\").c_str(), 0, STORAGE_TYPE_FOLDER);
        GetKavioBinding().pSingleton->Register(0, storage);
    }
    // The database publishes the folder's prices and repair-cost adjustment
    // as global variables; they go with the folder.
    ~CDataFolder() {
        GetKavioBinding().pSingleton->Remove(0);
        if (auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS)) {
            vars->RemoveVarsByPrefix("AIPrice.");
            vars->RemoveVar("RepairCostAdjust");
        }
    }
    CDataFolder(const CDataFolder&) = delete;
    CDataFolder& operator=(const CDataFolder&) = delete;

    const CTempFolder& Folder() const { return oFolder; }
    void Write(const std::string& relative, const std::string& contents) const {
        oFolder.Write(relative, contents);
    }
    bool Exists(const std::string& relative) const {
        return std::filesystem::exists(oFolder.Path() / relative);
    }

private:
    CTempFolder oFolder;
};

// One description as "objects.xml" writes it.
struct SDescText {
    std::string name, path, type, gameType;
};

inline std::string ObjectsXML(const std::vector<SDescText>& descs) {
    std::string text = "<?xml version=\"1.0\"?><ObjectDB><Objects>";
    for (const SDescText& desc : descs)
        text += "<item><name>" + desc.name + "</name><path>" + desc.path + "</path><type>" + desc.type +
                "</type><game_type>" + desc.gameType + "</game_type></item>";
    return text + "</Objects></ObjectDB>";
}

// A record file: `element` inside the root "base" with the attributes and
// children given as XML text.
inline std::string RecordXML(const std::string& element, const std::string& attributes,
                             const std::string& children = "") {
    return "<?xml version=\"1.0\"?><base><" + element + " " + attributes + ">" + children + "</" + element +
           "></base>";
}
