// A formatted text as its users drive it: the layout kept until something
// that affects it changes, the indent that follows the font, measuring, the
// creation colour, clearing, and saving through Kavio's structure saver.
#include "gfx/text/GFXText.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/KavioBinding.h"
#include "kavio/ISaveLoadSystem.h"
#include "tests/gfx/engine/EngineTestSupport.h"
#include "tests/gfx/text/TextTestSupport.h"
#include "tests/support/MemoryStreams.h"

namespace {

constexpr const char* COLOR_VARIABLE = "Scene.Colors.Summer.Text.Default.Color";

Bytes SaveThroughKavio(const std::function<void(IStructureSaver*)>& write) {
    CRefPtr<IDataStream> stream = new CMemFileStream;
    {
        // The inner block releases the saver before the stream's bytes are taken.
        CRefPtr<IStructureSaver> saver =
            GetKavioBinding().pSLS->CreateStructureSaver(stream, SSM_WRITE, nullptr);
        write(saver);
    }
    return StreamBytes(stream);
}

CRefPtr<IStructureSaver> OpenThroughKavio(const Bytes& bytes) {
    return GetKavioBinding().pSLS->CreateStructureSaver(MemoryStream(bytes), SSM_READ, nullptr);
}

class GFXTextTest : public testing::Test {
protected:
    void SetUp() override { AddTextClasses(); }

    // The source and the font of the fixture; the font's indent is 10.
    void Attach(int width) {
        // The indent switch starts on, so attaching the font sets the indent to 10. Text that
        // wraps must fit its first line into the width less that indent.
        pText->SetText(pSource);
        pText->SetFont(pFont);
        pText->SetWidth(width);
    }

    CRefPtr<CTestTextSource> pSource = new CTestTextSource(L"ab ab");
    CRefPtr<CTestTextFont> pFont = new CTestTextFont;
    CRefPtr<CGFXText> pText = new CGFXText;
};

TEST_F(GFXTextTest, AnEmptyTextIsAValidLayoutOfNoLines) {
    pSource->SetText(L"");
    Attach(100);
    EXPECT_EQ(pText->GetLineCount(), 0);
    // The second call must not format again: having no lines is a finished result here, not a sign
    // that the layout is missing.
    EXPECT_EQ(pText->GetLineCount(), 0);
    EXPECT_EQ(pSource->TimesTaken(), 1) << "formatted once";
}

TEST_F(GFXTextTest, NothingIsLaidOutWithoutATextAndAFont) {
    EXPECT_EQ(pText->GetLineCount(), 0);
    pText->SetFont(pFont);
    EXPECT_EQ(pText->GetLineCount(), 0);
    pText->SetFont(nullptr);
    pText->SetText(pSource);
    EXPECT_EQ(pText->GetLineCount(), 0);
    // Neither the font alone nor the text alone made the layout ask the source for its characters.
    EXPECT_EQ(pSource->TimesTaken(), 0);
}

TEST_F(GFXTextTest, TheLayoutIsKeptUntilSomethingThatShapesItChanges) {
    struct SChange {
        const char* name;
        std::function<void(CGFXText*, CTestTextSource*, CTestTextFont*)> apply;
        // Times the text is taken by the change and the next line count.
        int timesTaken;
        // Whether the lines are gone straight after the change, before the next line count builds
        // them again.
        bool linesRemoved;
    };
    // Setting the same font or text still drops the layout, while setting the same width or switch
    // does not. A change inside the source leaves the old lines standing until the next count
    // notices it. The single-line layout takes the text at once, and the count after it takes it a
    // second time to wrap it again, hence 2.
    const SChange changes[] = {
        {"the same width", [](CGFXText* text, auto*, auto*) { text->SetWidth(30); }, 0, false},
        {"a colour", [](CGFXText* text, auto*, auto*) { text->SetColor(0x12345678); }, 0, false},
        {"an indent", [](CGFXText* text, auto*, auto*) { text->SetIndent(3); }, 0, false},
        {"the same indent switch", [](CGFXText* text, auto*, auto*) { text->EnableIndent(true); }, 0, false},
        {"another width", [](CGFXText* text, auto*, auto*) { text->SetWidth(31); }, 1, true},
        {"the same font", [](CGFXText* text, auto*, CTestTextFont* font) { text->SetFont(font); }, 1, true},
        {"the same text", [](CGFXText* text, CTestTextSource* source, auto*) { text->SetText(source); }, 1,
         true},
        {"the indent switch", [](CGFXText* text, auto*, auto*) { text->EnableIndent(false); }, 1, true},
        {"Invalidate", [](CGFXText* text, auto*, auto*) { text->Invalidate(); }, 1, true},
        {"a change of the text", [](CGFXText*, CTestTextSource* source, auto*) { source->SetText(L"ab ab"); },
         1, false},
        {"the single-line layout", [](CGFXText* text, auto*, auto*) { text->FormatSingleLine(); }, 2, false},
    };
    for (const SChange& change : changes) {
        SCOPED_TRACE(change.name);
        // Each row gets new objects, so no change carries over into the next.
        CRefPtr<CTestTextSource> source = new CTestTextSource(L"ab ab");
        CRefPtr<CTestTextFont> font = new CTestTextFont;
        CRefPtr<CGFXText> text = new CGFXText;
        text->SetText(source);
        text->SetFont(font);
        text->SetWidth(30);
        ASSERT_EQ(text->GetLineCount(), 2);
        const int taken = source->TimesTaken();
        change.apply(text, source, font);
        // This must come before GetLineCount, which would fill the lines again and hide that they
        // were removed.
        EXPECT_EQ(text->GetLines().empty(), change.linesRemoved);
        EXPECT_GT(text->GetLineCount(), 0);
        EXPECT_EQ(source->TimesTaken() - taken, change.timesTaken);
    }
}

TEST_F(GFXTextTest, LineBreaksKeepTheOldIndentUntilTheNextInvalidation) {
    // The text is 26 wide. Behind the indent of 10 it needs 36, more than the 30 given, so it
    // breaks into two lines; without the indent it fits on one.
    Attach(30);
    ASSERT_EQ(pText->GetIndent(), 10.0f);
    EXPECT_EQ(pText->GetLineCount(), 2);
    pText->SetIndent(0);
    EXPECT_EQ(pText->GetIndent(), 0.0f) << "drawn at once";
    EXPECT_EQ(pText->GetLineCount(), 2);
    pText->Invalidate();
    EXPECT_EQ(pText->GetLineCount(), 1);
}

TEST_F(GFXTextTest, TheIndentFollowsTheSwitchAndTheFont) {
    struct SStep {
        const char* name;
        std::function<void(CGFXText*, CTestTextFont*)> apply;
        float indent;
    };
    // The steps run in order on one text, each starting from the indent the last one left.
    // Attaching a font fills in 10 when the indent is 0 and the switch is on, keeps an indent of
    // 7, and puts it back to 0 when the switch is off. SetIndent works even while the switch is
    // off.
    const SStep steps[] = {
        {"switched on without a font",
         [](CGFXText* text, auto*) {
             text->EnableIndent(false);
             text->EnableIndent(true);
         },
         0},
        {"a font", [](CGFXText* text, CTestTextFont* font) { text->SetFont(font); }, 10},
        {"switched off", [](CGFXText* text, auto*) { text->EnableIndent(false); }, 0},
        {"switched on with a font", [](CGFXText* text, auto*) { text->EnableIndent(true); }, 10},
        {"an indent of its own", [](CGFXText* text, auto*) { text->SetIndent(7); }, 7},
        {"a font over an indent", [](CGFXText* text, CTestTextFont* font) { text->SetFont(font); }, 7},
        {"switched on again", [](CGFXText* text, auto*) { text->EnableIndent(true); }, 7},
        {"switched off, then an indent",
         [](CGFXText* text, auto*) {
             text->EnableIndent(false);
             text->SetIndent(7);
         },
         7},
        {"a font while switched off", [](CGFXText* text, CTestTextFont* font) { text->SetFont(font); }, 0},
    };
    for (const SStep& step : steps) {
        step.apply(pText, pFont);
        EXPECT_EQ(pText->GetIndent(), step.indent) << step.name;
    }
}

TEST_F(GFXTextTest, AChangedTextIsLaidOutAgainInEitherMode) {
    Attach(100);
    EXPECT_EQ(pText->GetLineCount(), 1);
    // The source changes without the text being told; the next count finds out by asking it, and
    // clears its changed mark once the new layout is made.
    pSource->SetText(L"ab\nab");
    EXPECT_EQ(pText->GetLineCount(), 2);
    EXPECT_FALSE(pSource->IsChanged());

    pText->FormatSingleLine();
    ASSERT_EQ(pText->GetLines().size(), 1u);
    // The line break only separates words in this mode, so both words land on one line.
    EXPECT_EQ(pText->GetLines()[0].wordCount, 2);
    pSource->SetText(L"a b a");
    pText->FormatSingleLine();
    ASSERT_EQ(pText->GetLines().size(), 1u);
    EXPECT_EQ(pText->GetLines()[0].wordCount, 3);
    EXPECT_FALSE(pSource->IsChanged());
    EXPECT_EQ(pSource->Resets(), 3);
}

TEST_F(GFXTextTest, TextWidthsMeasureTheFirstCharactersWithTheFont) {
    Attach(30);
    // a 8, b 6 after a's kerning of -3, a space 4.
    const struct {
        // A negative count, or one beyond the five characters, measures the whole text. Two
        // characters give 8 - 3 + 6 = 11, the space makes it 15, and the second word adds 11 for
        // 26. The indent of 10 is not part of the width.
        int count;
        float width;
    } cases[] = {{-1, 26}, {5, 26}, {99, 26}, {0, 0}, {1, 8}, {2, 11}, {3, 15}};
    for (const auto& measure : cases)
        EXPECT_EQ(pText->GetTextWidth(measure.count), measure.width) << measure.count;
    EXPECT_EQ(pText->GetTextWidth(-1), pFont->GetTextWidthW(L"ab ab", 5));

    pSource->SetText(L"");
    EXPECT_EQ(pText->GetTextWidth(-1), 0.0f) << "an empty text";
    pText->SetText(nullptr);
    EXPECT_EQ(pText->GetTextWidth(-1), 0.0f) << "no text";
    // The text is put back so that the font is the one thing missing.
    pText->SetText(pSource);
    pText->SetFont(nullptr);
    EXPECT_EQ(pText->GetTextWidth(-1), 0.0f) << "no font";
}

TEST_F(GFXTextTest, TheLineHeightIsTheFontsLineSpacing) {
    // Without a font the answer is -1, not 0.
    EXPECT_EQ(pText->GetLineHeight(), -1);
    pText->SetFont(pFont);
    EXPECT_EQ(pText->GetLineHeight(), 14);
}

TEST_F(GFXTextTest, TheCreationColourIsReadFromTheGlobalVariable) {
    const struct {
        // Null leaves the variable unset and shows the built-in colour. The prefix picks the base:
        // 0x reads as hexadecimal, and 010 is octal, which gives 8.
        const char* value;
        D3DCOLOR color;
    } cases[] = {{nullptr, 0xffd8bd3e}, {"0x10203040", 0x10203040}, {"010", 8}, {"0xff102030", 0xff102030}};
    for (const auto& colorCase : cases) {
        if (colorCase.value != nullptr)
            SetGlobalVar(COLOR_VARIABLE, colorCase.value);
        // The text is made after the variable is set, because the colour is read on creation and
        // not looked up later.
        CRefPtr<CGFXText> text = new CGFXText;
        EXPECT_EQ(text->GetColor(), colorCase.color) << (colorCase.value ? colorCase.value : "unset");
        RemoveGlobalVars(COLOR_VARIABLE);
    }
}

TEST_F(GFXTextTest, LosingTheLastOwnerMakesItNewAgain) {
    Attach(30);
    // The switch and the indent are moved off their starting values, so that their return to them
    // can be seen.
    pText->EnableIndent(false);
    pText->SetIndent(7);
    ASSERT_EQ(pText->GetLineCount(), 2);
    const uint32_t sourceReferences = pSource->GetRefCount();
    const uint32_t fontReferences = pFont->GetRefCount();
    // The text was created without this variable, so finding its colour afterwards proves that it
    // was read again.
    SetGlobalVar(COLOR_VARIABLE, "0x10203040");
    // The temporary takes an owning reference and gives it up at once. The fixture's ordinary
    // reference keeps the object alive, so its state can still be examined.
    COwnerPtr<CGFXText>{pText.Get()}.Reset();
    RemoveGlobalVars(COLOR_VARIABLE);

    EXPECT_EQ(pText->IsValid(), 0);
    EXPECT_EQ(pText->GetText(), nullptr);
    EXPECT_EQ(pText->GetFont(), nullptr);
    // The text let go of its one ordinary reference to the source, and likewise to the font.
    EXPECT_EQ(pSource->GetRefCount(), sourceReferences - REF_ORDINARY);
    EXPECT_EQ(pFont->GetRefCount(), fontReferences - REF_ORDINARY);
    EXPECT_EQ(pText->GetWidth(), 0.0f);
    EXPECT_EQ(pText->GetColor(), 0x10203040u);
    EXPECT_EQ(pText->GetIndent(), 0.0f);
    EXPECT_TRUE(pText->GetLines().empty());
    pText->SetFont(pFont);
    // An indent of 10 needs both the switch on and the indent of 7 forgotten.
    EXPECT_EQ(pText->GetIndent(), 10.0f) << "the indent switch is on again";
}

TEST_F(GFXTextTest, SavedStateReadsBackAndInvalidatesTheLayout) {
    Attach(30);
    // The tag tells the font read back from the fixture's own.
    CRefPtr<CTestTextFont> taggedFont = new CTestTextFont(7);
    pText->SetFont(taggedFont);
    pText->SetColor(0x11223344);
    // The switch goes first, because switching off sets the indent to 0 and would wipe out the 9.
    pText->EnableIndent(false);
    pText->SetIndent(9);
    const Bytes bytes = SaveThroughKavio([&](IStructureSaver* saver) { pText->Serialize(saver); });

    CRefPtr<IStructureSaver> chunks = OpenThroughKavio(bytes);
    // The row with -1 expects no such chunk in the stream. The source and the font are counted
    // below instead of measured, as their chunks hold whole objects.
    const struct {
        ChunkID id;
        int length;
    } lengths[] = {{CHUNK_GFX_TEXT_WIDTH, 4},
                   {CHUNK_GFX_TEXT_COLOR, 4},
                   {CHUNK_GFX_TEXT_INDENT_ON, 1},
                   {6, -1},
                   {CHUNK_GFX_TEXT_INDENT, 4}};
    for (const auto& chunk : lengths)
        EXPECT_EQ(chunks->GetChunkLength(chunk.id), chunk.length) << int{chunk.id};
    EXPECT_EQ(chunks->CountChunks(CHUNK_GFX_TEXT_SOURCE), 1);
    EXPECT_EQ(chunks->CountChunks(CHUNK_GFX_TEXT_FONT), 1);

    // The copy starts with another text, font and width and a finished layout, so each value found
    // later must come from the stream.
    CRefPtr<CGFXText> copy = new CGFXText;
    copy->SetText(CRefPtr<CTestTextSource>(new CTestTextSource(L"a")));
    copy->SetFont(pFont);
    copy->SetWidth(100);
    ASSERT_EQ(copy->GetLineCount(), 1);
    // The same Serialize saves or loads according to the mode of the saver it is given.
    EXPECT_EQ(copy->Serialize(OpenThroughKavio(bytes)), 0);
    EXPECT_TRUE(copy->GetLines().empty());
    auto* source = dynamic_cast<CTestTextSource*>(copy->GetText());
    ASSERT_NE(source, nullptr);
    // Loading makes a new source with the same characters; it does not find the saved object
    // again.
    EXPECT_NE(source, pSource.Get());
    EXPECT_EQ(source->Text(), L"ab ab");
    auto* font = dynamic_cast<CTestTextFont*>(copy->GetFont());
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetTag(), 7);
    EXPECT_EQ(copy->GetWidth(), 30.0f);
    EXPECT_EQ(copy->GetColor(), 0x11223344u);
    EXPECT_EQ(copy->GetIndent(), 9.0f);
    // With an indent of 9 the second word no longer fits behind the first.
    EXPECT_EQ(copy->GetLineCount(), 2);
    // Switching off a switch that is already off changes nothing; had it been read as on, this
    // call would have set the indent to 0.
    copy->EnableIndent(false);
    EXPECT_EQ(copy->GetIndent(), 9.0f) << "the switch was read off";
}

TEST_F(GFXTextTest, ASavedObjectOfAnotherClassReadsAsNone) {
    const Bytes bytes = SaveThroughKavio([&](IStructureSaver* saver) {
        // The two objects are stored under each other's chunk, so each chunk holds a sound object
        // of the wrong kind.
        for (auto [id, object] : {std::pair<ChunkID, IRefCount*>{CHUNK_GFX_TEXT_SOURCE, pFont.Get()},
                                  {CHUNK_GFX_TEXT_FONT, pSource.Get()}}) {
            saver->StartChunk(id);
            saver->StoreObject(object);
            saver->FinishChunk();
        }
    });
    // A text and a font are attached first, so the nulls below show that loading replaced them.
    Attach(30);
    pText->Serialize(OpenThroughKavio(bytes));
    EXPECT_EQ(pText->GetText(), nullptr);
    EXPECT_EQ(pText->GetFont(), nullptr);
}

}  // namespace
