/*
 * Runs a start routine on a C++ thread whose end can be waited for, and lets a thread sleep.
 * CreateThread returns an object holding the thread as its handle. When the routine returns, the
 * thread sets a signal shared with that object, and Wait waits for it.
 */
#include "platform/win32/Threads.h"

#include <chrono>
#include <memory>
#include <system_error>
#include <thread>

#include "platform/win32/Waitable.h"

namespace {

class CThreadObject final : public CWaitableObject {
public:
    static constexpr EKernelObjectKind kKind = EKernelObjectKind::Thread;

    CThreadObject(LPTHREAD_START_ROUTINE routine, LPVOID parameter)
        : ended(std::make_shared<CSignal>(true, false)), thread([routine, parameter, ended = ended] {
              routine(parameter);
              ended->Set();
          }) {}

    // The thread shares its end signal, so it may outlive its handle.
    ~CThreadObject() override {
        // A std::thread destroyed while joinable ends the program, so it is joined or detached
        // here; once the signal is set the routine has returned and the join is brief.
        if (ended->IsSet())
            thread.join();
        else
            thread.detach();
    }

    EKernelObjectKind GetKind() const override { return kKind; }
    DWORD Wait(DWORD milliseconds) override { return ended->Wait(milliseconds); }

private:
    // Must stay declared before `thread`: members are built in this order, and the thread's lambda
    // copies this pointer.
    std::shared_ptr<CSignal> ended;
    std::thread thread;
};

}  // namespace

HANDLE CreateThread(LPVOID /*securityAttributes*/, size_t /*stackSize*/, LPTHREAD_START_ROUTINE startAddress,
                    LPVOID parameter, DWORD /*creationFlags*/, DWORD* threadId) {
    if (startAddress == nullptr)
        return nullptr;
    try {
        HANDLE handle = ToHandle(new CThreadObject(startAddress, parameter));
        if (threadId != nullptr)
            *threadId = 0;
        return handle;
    } catch (const std::system_error&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void Sleep(DWORD milliseconds) {
    if (milliseconds == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
