#pragma once
// A scrolling log of coloured entries, such as chat lines: each entry is an
// optional header in one colour followed by a body in another, whose first
// line starts after the header and whose later lines wrap to the full
// width. Entries stack below each other and the view scrolls to the newest.
// The colour pairs come from the screen file or a saved game; the entries
// live only as long as the log runs.

#include <vector>

#include "ui/scroll/ColorTextEntry.h"
#include "ui/scroll/UIScrollTextBox.h"

class CUIColorTextScroll : public CUIScrollTextBox {
public:
    // {header colour, body colour}.
    struct SColorPair {
        DWORD first = 0;
        DWORD second = 0;
    };

    // Chunks of the saved form; inside CHUNK_COLORS one CHUNK_PAIR per pair
    // holding CHUNK_FIRST and CHUNK_SECOND.
    static constexpr uint8_t CHUNK_TEXT_BOX = 1;
    static constexpr uint8_t CHUNK_COLORS = 2;
    static constexpr uint8_t CHUNK_PAIR = 1;
    static constexpr uint8_t CHUNK_FIRST = 1;
    static constexpr uint8_t CHUNK_SECOND = 2;
    // The gap between a header and its body's first line.
    static constexpr int HEADER_GAP = 20;

    CUIColorTextScroll() = default;
    CUIColorTextScroll& operator=(CUIColorTextScroll&&) = default;

    // The text box's keys, then "Colors"; entries are not stored.
    int SerializeTree(IDataTree* tree) override;
    int Serialize(IStructureSaver* saver) override;
    ~CUIColorTextScroll() override = default;
    // Lays the window out and shows the top of the log.
    void Reposition(const CTRect<float>* parent) override;
    // The whole log becomes one header entry in the first colour pair.
    void SetStateText(int state, const wchar_t* text) override;
    // The text box, then each entry's header and body.
    void Visit(IUIVisitor* visitor) override;

    // Appends an entry and scrolls to it. Either text may be null; a colour
    // index outside "Colors" draws the entry white.
    virtual void AddEntry(const wchar_t* header, const wchar_t* body, int colorIndex);

protected:
    std::vector<SColorPair> vColors;
    std::vector<CRefPtr<CColorTextEntry>> vEntries;
    int nRunningHeight = 0;
};
