/*
 * Puts the vertex and index buffers of the Direct3D 8 layer through creation, locking, writing,
 * binding and destruction, once for each of six pairs of kind and pool. The fixture makes a device
 * and then a 64-byte buffer on it, so a test starts with a buffer that exists but has not been
 * written. CTestBuffer sends each call to whichever interface its kind selects, which lets one
 * test body serve both kinds. Tests write through Lock and Unlock, keep a model of the expected
 * bytes beside the buffer, and compare it with what ReadBufferBack returns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/d3d8/gl/readback/BufferReadback.h"
#include "tests/platform/d3d8/D3D8TestSupport.h"

namespace {

constexpr SDeviceSetup BUFFER_SETUP = {64, 48, D3DFMT_X8R8G8B8, true, D3DFMT_UNKNOWN};
constexpr UINT LENGTH = 64;
// Position, diffuse, specular and one set of texture coordinates.
constexpr DWORD VERTEX_FORMAT = 450;
// Position takes 12 bytes, the two colours 4 each and the texture coordinates 8, which makes 28.
// LENGTH is not a multiple of it: 64 bytes hold two vertices and 8 bytes more, which does no harm
// because these tests treat the contents as plain bytes.
constexpr UINT VERTEX_SIZE = 28;
// The engine's temporary buffers: dynamic, appended to, then started over.
constexpr DWORD DYNAMIC_USAGE = D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC;
constexpr DWORD APPEND = D3DLOCK_NOOVERWRITE | D3DLOCK_NOSYSLOCK;
constexpr DWORD START_OVER = D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK;

enum class EKind { VERTICES, INDICES };

struct SBufferCase {
    EKind kind;
    D3DPOOL pool;
};

// Also the cases' names in the test list.
std::string Describe(const SBufferCase& bufferCase) {
    // Indexed by the pool's own value, so the order must follow D3DPOOL: 0 default, 1 managed, 2
    // system memory. D3DPOOL_SCRATCH is 3 and would read past the end, so it can't be a test
    // parameter. A managed vertex buffer becomes "VerticesManaged"; GoogleTest needs such names to
    // be unique and free of spaces and punctuation.
    const char* pools[] = {"Default", "Managed", "SystemMemory"};
    return std::string(bufferCase.kind == EKind::VERTICES ? "Vertices" : "Indices") + pools[bufferCase.pool];
}

// GoogleTest finds this by argument lookup and prints the case's name in failures instead of the
// struct's raw bytes.
void PrintTo(const SBufferCase& bufferCase, std::ostream* out) { *out << Describe(bufferCase); }

// Counts up from first and wraps after 0xFF, so neighbouring bytes differ and a shifted copy
// shows. Pattern(8, 0xA0) gives 0xA0 to 0xA7.
std::vector<BYTE> Pattern(size_t count, BYTE first) {
    std::vector<BYTE> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<BYTE>(first + i);
    return bytes;
}

// Neither this nor Place checks its range: offset plus count must stay within the vector.
std::vector<BYTE> Slice(const std::vector<BYTE>& bytes, size_t offset, size_t count) {
    return std::vector<BYTE>(bytes.begin() + offset, bytes.begin() + offset + count);
}

// Overwrites in place and never grows the vector.
void Place(std::vector<BYTE>& bytes, size_t offset, const std::vector<BYTE>& part) {
    std::copy(part.begin(), part.end(), bytes.begin() + offset);
}

// A buffer of some other Direct3D.
template <class I>
class CTForeignBuffer final : public CTComObject<I> {
public:
    // Refuses every query and, below, every lock, so nothing can be learnt or written through this
    // object. Its reference counting comes from CTComObject, which lets a test see whether a
    // refused call kept a reference.
    HRESULT QueryInterface(REFIID /*iid*/, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT Lock(UINT /*offset*/, UINT /*size*/, BYTE** /*data*/, DWORD /*flags*/) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT Unlock() override { return D3DERR_INVALIDCALL; }
};

// A vertex or an index buffer behind one face, so that every case runs on
// both.
class CTestBuffer {
public:
    // The kind is fixed here and decides which of the two pointers is used; the other stays null
    // for the object's whole life.
    explicit CTestBuffer(EKind kind) : nKind(kind) {}

    // format: the vertex format or the index format.
    HRESULT Create(IDirect3DDevice8* device, UINT length, DWORD format, D3DPOOL pool) {
        if (nKind == EKind::VERTICES)
            return device->CreateVertexBuffer(length, DYNAMIC_USAGE, format, pool, &pVertices);
        return device->CreateIndexBuffer(length, DYNAMIC_USAGE, static_cast<D3DFORMAT>(format), pool,
                                         &pIndices);
    }
    HRESULT Create(IDirect3DDevice8* device, D3DPOOL pool) {
        // Picks a format that is valid for the kind, for tests that don't care which.
        return Create(device, LENGTH, nKind == EKind::VERTICES ? VERTEX_FORMAT : D3DFMT_INDEX16, pool);
    }
    // Assigning through the pointer's address takes over the reference the new object starts with,
    // without adding one. The count is therefore 1 afterwards, as
    // OnlyTheLayersBuffersBindAndOnlyToTheirDevice checks.
    void AdoptForeign() {
        if (nKind == EKind::VERTICES)
            *&pVertices = new CTForeignBuffer<IDirect3DVertexBuffer8>;
        else
            *&pIndices = new CTForeignBuffer<IDirect3DIndexBuffer8>;
    }

    // Null before a creation succeeds.
    IUnknown* Object() const {
        if (nKind == EKind::VERTICES)
            return pVertices.Get();
        return pIndices.Get();
    }
    // Goes straight through the pointer, as Unlock does, so a successful Create or AdoptForeign
    // has to come first.
    HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) {
        if (nKind == EKind::VERTICES)
            return pVertices->Lock(offset, size, data, flags);
        return pIndices->Lock(offset, size, data, flags);
    }
    HRESULT Unlock() { return nKind == EKind::VERTICES ? pVertices->Unlock() : pIndices->Unlock(); }
    // Locks the range (size 0: to the end) and writes the bytes from its
    // start.
    void Write(UINT offset, UINT size, const std::vector<BYTE>& bytes, DWORD flags) {
        BYTE* data = nullptr;
        // A failed ASSERT leaves Write but not the test that called it. It keeps the copy below
        // from writing through a null pointer.
        ASSERT_EQ(Lock(offset, size, &data, flags), D3D_OK);
        // Nothing compares the number of bytes with the locked range; callers pass exactly as many
        // as the range holds.
        std::copy(bytes.begin(), bytes.end(), data);
        EXPECT_EQ(Unlock(), D3D_OK);
    }
    // Hands the result to the caller, for buffers whose reading is meant to fail. The overload
    // below records a failure instead and still returns the vector, so a test goes on to its own
    // comparison.
    bool ReadBack(std::vector<BYTE>& bytes) const {
        if (nKind == EKind::VERTICES)
            return ReadBufferBack(pVertices.Get(), bytes);
        return ReadBufferBack(pIndices.Get(), bytes);
    }
    std::vector<BYTE> ReadBack() const {
        std::vector<BYTE> bytes;
        EXPECT_TRUE(ReadBack(bytes));
        return bytes;
    }
    // As stream 0 or as the indices; before a creation, binds null.
    HRESULT Bind(IDirect3DDevice8* device) const {
        if (nKind == EKind::VERTICES)
            return device->SetStreamSource(0, pVertices.Get(), VERTEX_SIZE);
        return device->SetIndices(pIndices.Get(), 0);
    }

private:
    EKind nKind;
    CComPtr<IDirect3DVertexBuffer8> pVertices;
    CComPtr<IDirect3DIndexBuffer8> pIndices;
};

class BufferTest : public CDeviceTest, public ::testing::WithParamInterface<SBufferCase> {
protected:
    BufferTest() : CDeviceTest(BUFFER_SETUP) {}
    void SetUp() override {
        CDeviceTest::SetUp();
        // The ASSERT in the base SetUp leaves that function alone. Without this check a failed
        // device creation would go on to Create with a null device.
        if (HasFatalFailure())
            return;
        ASSERT_EQ(oBuffer.Create(pDevice.Get(), GetParam().pool), D3D_OK);
    }

    // Goes before the device.
    CTestBuffer oBuffer{GetParam().kind};
};

// Fills the buffer with 0x10 to 0x4F, then replaces bytes 16 to 23 through one lock and 56 to 63
// through another. The comparison covers all 64 bytes, so a write that lands in the wrong place or
// disturbs its surroundings fails.
TEST_P(BufferTest, LockedBytesArriveInTheirRange) {
    const std::vector<BYTE> whole = Pattern(LENGTH, 0x10);
    oBuffer.Write(0, 0, whole, 0);
    BYTE* data = nullptr;
    // Flags of 0 ask for neither a discard nor an append, so the old contents must show through
    // the pointer: offset 16 holds 0x20 to 0x27. The pointer has to refer to the start of the
    // range, not of the buffer.
    ASSERT_EQ(oBuffer.Lock(16, 8, &data, 0), D3D_OK);
    // The lock shows what the buffer holds.
    EXPECT_EQ(std::vector<BYTE>(data, data + 8), Slice(whole, 16, 8));
    const std::vector<BYTE> inner = Pattern(8, 0xA0);
    std::copy(inner.begin(), inner.end(), data);
    ASSERT_EQ(oBuffer.Unlock(), D3D_OK);
    const std::vector<BYTE> tail = Pattern(8, 0xC0);
    // Size 0 means from the offset to the end, here 8 bytes from offset 56.
    oBuffer.Write(LENGTH - 8, 0, tail, 0);

    std::vector<BYTE> expected = whole;
    Place(expected, 16, inner);
    Place(expected, LENGTH - 8, tail);
    EXPECT_EQ(oBuffer.ReadBack(), expected);
}

// Replays series of locks as a renderer would issue them and compares the bytes that are still
// defined. A mask of written bytes runs beside the expected contents, because a discard makes the
// rest unpredictable.
TEST_P(BufferTest, WritesSinceTheLastDiscardReadBack) {
    struct SWrite {
        UINT offset;
        UINT size;
        DWORD flags;
    };
    // The first series covers bytes 0 to 19, 21 to 40 and 42 to 61, which leaves 20, 41, 62 and 63
    // undefined. In the second the discard forgets a full buffer, and the writes after it define
    // bytes 0 to 39.
    const std::vector<std::vector<SWrite>> sequences = {
        // Appending one element apart, as the temporary buffers do.
        {{0, 20, START_OVER}, {21, 20, APPEND}, {42, 20, APPEND}},
        // Starting over on a full buffer, then appending.
        {{0, 0, 0}, {0, 24, START_OVER}, {24, 16, APPEND}},
    };
    // Runs on across writes and sequences. The six writes use 164 bytes in all, fewer than 256, so
    // no value occurs twice and a stale byte can't pass for a fresh one.
    BYTE next = 1;
    for (size_t s = 0; s < sequences.size(); ++s) {
        std::vector<BYTE> expected(LENGTH);
        std::vector<bool> written(LENGTH);
        for (const SWrite& write : sequences[s]) {
            // The mask has to be emptied before this write is marked, or the discarding write's
            // own bytes would be left out of the comparison.
            if ((write.flags & D3DLOCK_DISCARD) != 0)
                written.assign(LENGTH, false);
            // Size 0 is turned into the real length, so that the pattern fills the whole locked
            // range.
            const std::vector<BYTE> bytes =
                Pattern(write.size != 0 ? write.size : LENGTH - write.offset, next);
            next = static_cast<BYTE>(next + bytes.size());
            oBuffer.Write(write.offset, write.size, bytes, write.flags);
            Place(expected, write.offset, bytes);
            std::fill_n(written.begin() + write.offset, bytes.size(), true);
        }
        std::vector<BYTE> bytes = oBuffer.ReadBack();
        // The loop below indexes bytes up to LENGTH, so a short result must end the test here.
        ASSERT_EQ(bytes.size(), LENGTH);
        // What was not written since the last discard is undefined.
        for (UINT i = 0; i < LENGTH; ++i)
            if (!written[i])
                bytes[i] = expected[i];
        EXPECT_EQ(bytes, expected) << "sequence " << s;
    }
}

// Tries ranges that leave the buffer, a missing result pointer, and locks and unlocks out of turn.
// A refused lock must clear the caller's pointer and leave the buffer unlocked.
TEST_P(BufferTest, LocksOutsideTheBufferOrWhileLockedAreRefused) {
    struct SRange {
        UINT offset;
        UINT size;
    };
    // Offset 64 with size 0 asks for the rest of the buffer where nothing remains, and 60 + 8 ends
    // at 68. The last two wrap in 32 bits: 0xFFFFFFFF + 2 gives 1 and 1 + 0xFFFFFFFF gives 0, so a
    // check that merely adds offset and size would let them through.
    const SRange outside[] = {{LENGTH, 0},     {LENGTH + 1, 0}, {0, LENGTH + 1},
                              {LENGTH - 4, 8}, {0xFFFFFFFF, 2}, {1, 0xFFFFFFFF}};
    for (const SRange& range : outside) {
        // Starts the pointer at a real address, so that finding null afterwards proves the refused
        // call wrote it.
        BYTE untouched = 0;
        BYTE* data = &untouched;
        EXPECT_EQ(oBuffer.Lock(range.offset, range.size, &data, 0), D3DERR_INVALIDCALL)
            << range.offset << "+" << range.size;
        EXPECT_EQ(data, nullptr);
    }
    EXPECT_EQ(oBuffer.Lock(0, 0, nullptr, 0), D3DERR_INVALIDCALL);
    // None of the refused locks above may count as a lock, so there is nothing to unlock.
    EXPECT_EQ(oBuffer.Unlock(), D3DERR_INVALIDCALL);

    BYTE* data = nullptr;
    ASSERT_EQ(oBuffer.Lock(0, 8, &data, 0), D3D_OK);
    BYTE* again = nullptr;
    // The ranges 0 to 7 and 32 to 39 don't meet and the flags promise not to overwrite, yet one
    // lock at a time is the rule. The refusal must not end the first lock, which the next line
    // closes.
    EXPECT_EQ(oBuffer.Lock(32, 8, &again, APPEND), D3DERR_INVALIDCALL);
    EXPECT_EQ(oBuffer.Unlock(), D3D_OK);
    EXPECT_EQ(oBuffer.Unlock(), D3DERR_INVALIDCALL);
}

TEST_P(BufferTest, CreationRefusesEmptyBuffersUnknownPoolsAndIndexFormats) {
    struct SCreation {
        UINT length;
        DWORD format;
        D3DPOOL pool;
        HRESULT result;
    };
    const D3DPOOL pool = GetParam().pool;
    // These cases run for both kinds. For a vertex buffer the index format is passed as a vertex
    // format and has no bearing on the result; length and pool decide it. The value 7 names no
    // pool at all.
    std::vector<SCreation> creations = {
        {0, D3DFMT_INDEX16, pool, D3DERR_INVALIDCALL},
        {LENGTH, D3DFMT_INDEX16, D3DPOOL_SCRATCH, D3DERR_INVALIDCALL},
        {LENGTH, D3DFMT_INDEX16, static_cast<D3DPOOL>(7), D3DERR_INVALIDCALL},
        {LENGTH, D3DFMT_INDEX16, pool, D3D_OK},
        {LENGTH, D3DFMT_INDEX32, pool, D3D_OK},
    };
    if (GetParam().kind == EKind::INDICES) {
        // 100 and 103 lie directly below and above the two index formats, 101 and 102, and so
        // catch a range check that is off by one.
        for (DWORD format : {DWORD{D3DFMT_UNKNOWN}, DWORD{D3DFMT_A8R8G8B8}, DWORD{100}, DWORD{103}})
            creations.push_back({LENGTH, format, pool, D3DERR_INVALIDCALL});
    } else {
        // Any vertex format, none at all included.
        for (DWORD format : {DWORD{0}, VERTEX_FORMAT, DWORD{0x1C4}})
            creations.push_back({LENGTH, format, pool, D3D_OK});
    }
    for (const SCreation& creation : creations) {
        // A new, empty holder for each case, so that a non-null object can only come from this
        // creation.
        CTestBuffer buffer(GetParam().kind);
        EXPECT_EQ(buffer.Create(pDevice.Get(), creation.length, creation.format, creation.pool),
                  creation.result)
            << creation.length << " " << creation.format << " " << creation.pool;
        EXPECT_EQ(buffer.Object() != nullptr, SUCCEEDED(creation.result));
    }
    // A missing result pointer is refused by both creation calls, whatever the case's kind, so the
    // device is called directly here.
    EXPECT_EQ(pDevice->CreateVertexBuffer(LENGTH, 0, VERTEX_FORMAT, GetParam().pool, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(pDevice->CreateIndexBuffer(LENGTH, 0, D3DFMT_INDEX16, GetParam().pool, nullptr),
              D3DERR_INVALIDCALL);
}

// Follows the reference counts of the buffer and the device through binding, rebinding, unbinding,
// Reset and the device's end. The steps build on each other, since each count assumes the binding
// left by the one before.
TEST_P(BufferTest, BoundBuffersAreHeldAndOutliveTheDevice) {
    EXPECT_EQ(References(pDevice.Get()), 1u);
    EXPECT_EQ(References(oBuffer.Object()), 1u);
    // Binding the same buffer twice must leave one reference from the device, not two: the count
    // goes from 1 to 2 and stays there.
    EXPECT_EQ(oBuffer.Bind(pDevice.Get()), D3D_OK);
    EXPECT_EQ(oBuffer.Bind(pDevice.Get()), D3D_OK);
    EXPECT_EQ(References(oBuffer.Object()), 2u);
    // Its pointers are null, so binding it clears the slot and gives the device's reference back.
    const CTestBuffer unbound(GetParam().kind);
    EXPECT_EQ(unbound.Bind(pDevice.Get()), D3D_OK);
    EXPECT_EQ(References(oBuffer.Object()), 1u);

    EXPECT_EQ(oBuffer.Bind(pDevice.Get()), D3D_OK);
    D3DPRESENT_PARAMETERS parameters = PresentParameters(BUFFER_SETUP);
    // Reset succeeds while a buffer is alive, in the default pool too, and drops what was bound.
    ASSERT_EQ(pDevice->Reset(&parameters), D3D_OK);
    EXPECT_EQ(References(oBuffer.Object()), 1u);

    EXPECT_EQ(oBuffer.Bind(pDevice.Get()), D3D_OK);
    IDirect3DDevice8* device = pDevice.Get();
    // This extra reference keeps the device alive past pDevice.Reset(), so that the last Release
    // is made by hand and its result can be checked.
    device->AddRef();
    pDevice.Reset();
    // Buffers hold no reference to the device: its count goes to 0 with a
    // buffer still alive, which keeps working.
    EXPECT_EQ(device->Release(), 0u);
    // The buffer was bound when the device went, so a count of 1 shows that the device released
    // its binding on the way out.
    EXPECT_EQ(References(oBuffer.Object()), 1u);
    const std::vector<BYTE> bytes = Pattern(LENGTH, 0x30);
    oBuffer.Write(0, 0, bytes, START_OVER);
    EXPECT_EQ(oBuffer.ReadBack(), bytes);
}

// Offers the device a buffer of another implementation and then one made by a second device, and
// ends with the limits of the stream number.
TEST_P(BufferTest, OnlyTheLayersBuffersBindAndOnlyToTheirDevice) {
    CTestBuffer foreign(GetParam().kind);
    foreign.AdoptForeign();
    EXPECT_EQ(foreign.Bind(pDevice.Get()), D3DERR_INVALIDCALL);
    // A refused bind must not keep a reference.
    EXPECT_EQ(References(foreign.Object()), 1u);
    std::vector<BYTE> bytes;
    EXPECT_FALSE(foreign.ReadBack(bytes));

    CComPtr<IDirect3DDevice8> other = CreateDevice(BUFFER_SETUP);
    ASSERT_TRUE(other);
    CTestBuffer others(GetParam().kind);
    ASSERT_EQ(others.Create(other.Get(), GetParam().pool), D3D_OK);
    // Bytes in memory serve every device; a GL buffer object only its own
    // context.
    const HRESULT expected = GetParam().pool == D3DPOOL_SYSTEMMEM ? D3D_OK : D3DERR_INVALIDCALL;
    EXPECT_EQ(others.Bind(pDevice.Get()), expected);
    EXPECT_EQ(oBuffer.Bind(other.Get()), expected);
    // Shows that the buffer is sound, so a refusal above comes from the device it was offered to.
    EXPECT_EQ(others.Bind(other.Get()), D3D_OK);

    // A raw pointer, so that the result of the final Release is visible. It is a vertex buffer for
    // both kinds, because streams take no other.
    IDirect3DVertexBuffer8* vertices = nullptr;
    ASSERT_EQ(pDevice->CreateVertexBuffer(LENGTH, 0, VERTEX_FORMAT, GetParam().pool, &vertices), D3D_OK);
    EXPECT_EQ(pDevice->SetStreamSource(15, vertices, VERTEX_SIZE), D3D_OK);
    // Streams run from 0 to 15. The refused call must not add a reference either, or the count at
    // the end would not reach 0.
    EXPECT_EQ(pDevice->SetStreamSource(16, vertices, VERTEX_SIZE), D3DERR_INVALIDCALL);
    EXPECT_EQ(pDevice->SetStreamSource(15, nullptr, 0), D3D_OK);
    EXPECT_EQ(vertices->Release(), 0u);
}

// Gives GoogleTest the readable name as a suffix instead of the parameter's index.
std::string CaseName(const ::testing::TestParamInfo<SBufferCase>& info) { return Describe(info.param); }

INSTANTIATE_TEST_SUITE_P(KindsAndPools, BufferTest,
                         ::testing::Values(SBufferCase{EKind::VERTICES, D3DPOOL_DEFAULT},
                                           SBufferCase{EKind::VERTICES, D3DPOOL_MANAGED},
                                           SBufferCase{EKind::VERTICES, D3DPOOL_SYSTEMMEM},
                                           SBufferCase{EKind::INDICES, D3DPOOL_DEFAULT},
                                           SBufferCase{EKind::INDICES, D3DPOOL_MANAGED},
                                           SBufferCase{EKind::INDICES, D3DPOOL_SYSTEMMEM}),
                         CaseName);

}  // namespace
