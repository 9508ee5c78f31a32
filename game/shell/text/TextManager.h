#pragma once
// The text manager keeps two shared-resource tables: the strings of the text
// tables, which only LoadTextTable and saved games fill and nothing clears,
// and the dialogs, read from their files on first use and dropped when the
// manager is cleared. Saved games carry the strings with their texts (chunk
// 111) and the dialogs by name (chunk 112).

#include "base/share/BasicShare.h"
#include "game/shell/ITextManager.h"
#include "game/shell/text/TextDialog.h"
#include "game/shell/text/TextString.h"

constexpr int CLASS_ID_TEXT_MANAGER = 0x100A0001;

constexpr ChunkID CHUNK_TEXT_STRINGS = 111;
constexpr ChunkID CHUNK_TEXT_DIALOGS = 112;

class CTextStringShare : public CBasicShare<ITextString, CLASS_ID_TEXT_STRING> {
public:
    CTextStringShare() : CBasicShare(CHUNK_TEXT_STRINGS, "") {}

protected:
    // Strings come only from the tables: none is made on demand.
    ITextString* Create(const std::string& name) override;
};

class CTextDialogShare : public CBasicShare<ITextDialog, CLASS_ID_TEXT_DIALOG> {
public:
    CTextDialogShare() : CBasicShare(CHUNK_TEXT_DIALOGS, ".txt") {}
};

class CTextManager : public CTRefCount<ITextManager> {
public:
    // Publishes both tables' extensions as global variables; true.
    bool Init() override;
    // The serial and reload modes of the dialogs; the strings keep theirs.
    void SetSerialMode(int mode) override;
    void SetReloadMode(int mode) override;
    // Drops the dialogs held by nothing but the manager, or with
    // SHARED_CLEAR_ALL every dialog; the strings stay. Returns how many went.
    int Clear(int mode, int frame, int bytes) override;
    // The strings' table, then the dialogs'.
    int Serialize(IStructureSaver* saver) override;

    bool LoadTextTable(const char* file) override;
    IText* GetString(const char* key) override;
    IText* GetText(const char* name) override;
    const char* GetTextName(IText* text) override;

private:
    CTextStringShare oStrings;
    CTextDialogShare oDialogs;
};
