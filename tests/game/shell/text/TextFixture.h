#pragma once
// The world the text manager reads from: a main data storage (singleton 0)
// of the kind under test, holding UTF-16LE files the tests write, and the
// text classes known to the common object factory; for the tests and the
// fuzz target.

#include <string>

#include "base/ObjectFactory.h"
#include "base/WideText.h"
#include "game/shell/text/TextDialog.h"
#include "game/shell/text/TextString.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/ISaveLoadSystem.h"
#include "kavio/ISingleton.h"
#include "kavio/services/Hooks.h"
#include "tests/support/TempFolder.h"

enum class EStorageKind { MEMORY, FOLDER };

inline const char* KindName(EStorageKind kind) { return kind == EStorageKind::MEMORY ? "memory" : "folder"; }

// The bytes of a text file: the byte-order mark, then the text.
inline std::string Utf16File(const std::wstring& text) { return "\xFF\xFE" + ToUtf16Le(text); }

inline IObjectFactory& TextFactory() {
    static CBasicObjectFactory factory = [] {
        CBasicObjectFactory made;
        made.RegisterType<CTextString>(CLASS_ID_TEXT_STRING);
        made.RegisterType<CTextDialog>(CLASS_ID_TEXT_DIALOG);
        return made;
    }();
    return factory;
}

// Registered as the main data storage while it lives. A folder storage is
// named by a path inside its folder.
class CMainStorage {
public:
    explicit CMainStorage(EStorageKind kind) : eKind(kind) {
        // Kavio's own hooks: every program of these carries Kavio's code.
        ISaveLoadSystem* sls = GetSLS_Hook();
        sls->AddFactory(&TextFactory());
        pStorage =
            kind == EStorageKind::MEMORY
                ? sls->CreateStorage("", STREAM_ACCESS_READ, STORAGE_TYPE_MEMORY)
                : sls->CreateStorage(oFolder.Windows("").c_str(), STREAM_ACCESS_READ, STORAGE_TYPE_FOLDER);
        GetSingletonGlobal_Hook()->Register(SINGLETON_MAIN_STORAGE, pStorage);
    }
    ~CMainStorage() { GetSingletonGlobal_Hook()->Remove(SINGLETON_MAIN_STORAGE); }

    // `name` as the data spell it, with backslashes.
    void Write(const std::string& name, const std::string& bytes) {
        if (eKind == EStorageKind::FOLDER) {
            std::string relative = name;
            for (char& c : relative)
                c = c == '\\' ? '/' : c;
            oFolder.Write(relative, bytes);
            return;
        }
        CRefPtr<IDataStream> stream = pStorage->CreateStream(name.c_str(), STREAM_ACCESS_WRITE);
        stream->Write(bytes.data(), static_cast<int>(bytes.size()));
    }

private:
    EStorageKind eKind;
    CTempFolder oFolder;
    CRefPtr<IDataStorage> pStorage;
};
