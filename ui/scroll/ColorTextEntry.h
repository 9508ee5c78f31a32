#pragma once
// One entry of the colour text scroll: its place in the scrolled content,
// its two colours, and its header and body with the text and layout objects
// that draw them. A saved game holds its numbers and strings, not the
// objects.

#include <cstdint>
#include <string>
#include <vector>

#include "base/RefCount.h"
#include "game/shell/IText.h"
#include "gfx/IGFXText.h"
#include "platform/win32/Types.h"

constexpr int CLASS_ID_COLOR_TEXT_ENTRY = 0x1000111B;

class CColorTextEntry : public CTRefCount<IRefCount> {
public:
    static constexpr uint8_t CHUNK_HEIGHT = 1;
    static constexpr uint8_t CHUNK_TOP = 2;
    static constexpr uint8_t CHUNK_HEADER_COLOR = 3;
    static constexpr uint8_t CHUNK_BODY_COLOR = 4;
    static constexpr uint8_t CHUNK_HEADER = 5;
    static constexpr uint8_t CHUNK_INDENT = 6;
    static constexpr uint8_t CHUNK_BODIES = 7;
    // Inside CHUNK_BODIES, one per string.
    static constexpr uint8_t CHUNK_BODY = 1;

    int Serialize(IStructureSaver* saver) override;

    int height = 0;
    int top = 0;
    DWORD headerColor = 0;
    DWORD bodyColor = 0;
    std::wstring header;
    int indent = 0;
    std::vector<std::wstring> bodies;
    CRefPtr<IText> bodyText;
    CRefPtr<IGFXText> bodyLayout;
    CRefPtr<IText> headerText;
    CRefPtr<IGFXText> headerLayout;

protected:
    void ClearContents() override;
};
