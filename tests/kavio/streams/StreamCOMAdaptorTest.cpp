/*
 * Drives a COM stream adaptor over an in-memory data stream and checks the result codes together
 * with what the stream underneath then holds. Calls on the adaptor act on that stream, so the
 * first test mixes calls on both. The second pins which interfaces are handed out and how the
 * unsupported calls answer.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "kavio/streams/StreamCOMAdaptor.h"
#include "tests/support/MemoryStreams.h"

namespace {

TEST(StreamCOMAdaptorTest, PassesReadsWritesAndSeeksToTheDataStream) {
    CRefPtr<IDataStream> stream = MemoryStream("0123456789");
    auto* adaptor = new CStreamCOMAdaptor(stream);

    char buffer[8] = {};
    ULONG count = 0;
    ULARGE_INTEGER position{};
    EXPECT_EQ(adaptor->Seek(LARGE_INTEGER{7}, STREAM_SEEK_SET, &position), S_OK);
    EXPECT_EQ(position.QuadPart, 7u);
    // Three bytes are left from position 7, so the read comes up short yet succeeds; the zeroed
    // buffer ends "789" for the string check.
    EXPECT_EQ(adaptor->Read(buffer, sizeof(buffer), &count), S_OK);
    EXPECT_EQ(count, 3u);
    EXPECT_STREQ(buffer, "789");
    // At the end and beyond it a read still succeeds, with nothing read.
    stream->Seek(5, SEEK_ORIGIN_END);
    EXPECT_EQ(adaptor->Read(buffer, sizeof(buffer), &count), S_OK);
    EXPECT_EQ(count, 0u);

    EXPECT_EQ(adaptor->Write("ab", 2, &count), S_OK);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(StreamText(stream), "0123456789ab");
    EXPECT_EQ(adaptor->SetSize(ULARGE_INTEGER{4}), S_OK);
    EXPECT_EQ(StreamText(stream), "0123");

    EXPECT_EQ(adaptor->Seek(LARGE_INTEGER{-1}, STREAM_SEEK_END, &position), S_OK);
    EXPECT_EQ(position.QuadPart, 3u);
    auto* target = new CStreamCOMAdaptor(new CMemFileStream);
    ULARGE_INTEGER read{}, written{};
    // The text is now "0123" and the position 3: asking for far more copies the one byte left and
    // still succeeds.
    EXPECT_EQ(adaptor->CopyTo(target, ULARGE_INTEGER{0xFFFFFFFFull}, &read, &written), S_OK);
    EXPECT_EQ(read.QuadPart, 1u);
    EXPECT_EQ(written.QuadPart, 1u);
    target->Release();
    adaptor->Release();
}

TEST(StreamCOMAdaptorTest, GivesOutOnlyTheStreamInterfaces) {
    auto* adaptor = new CStreamCOMAdaptor(new CMemFileStream);
    void* object = nullptr;
    EXPECT_EQ(adaptor->QueryInterface(IID_IStream, &object), S_OK);
    EXPECT_EQ(object, static_cast<IStream*>(adaptor));
    // Gives back the reference QueryInterface added; with it still held, the last Release would
    // not return 0.
    adaptor->Release();
    EXPECT_EQ(adaptor->QueryInterface(IID_ISequentialStream, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    // Starts non-null, so the check below shows that Clone clears it.
    IStream* clone = adaptor;
    EXPECT_EQ(adaptor->Clone(&clone), E_NOTIMPL);
    EXPECT_EQ(clone, nullptr);
    EXPECT_EQ(adaptor->LockRegion({}, {}, 0), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(adaptor->Stat(nullptr, 0), STG_E_ACCESSDENIED);
    EXPECT_EQ(adaptor->Release(), 0u);
}

}  // namespace
