#pragma once
// Kernel objects behind HANDLEs: files here, and whatever else the layer hands
// out as a handle (threads, events). CloseHandle destroys any of them, as on
// Windows; each call that takes a handle checks its kind first, so a handle of
// the wrong kind fails the call rather than being misread. There is no
// reference counting of handles and no DuplicateHandle.

#include "platform/win32/Types.h"

enum class EKernelObjectKind { File, FindSearch, Event, Thread };

class CKernelObject {
public:
    virtual ~CKernelObject() = default;
    virtual EKernelObjectKind GetKind() const = 0;
};

// The object behind a handle when it is of the given kind; null otherwise
// (also for null and INVALID_HANDLE_VALUE).
CKernelObject* GetKernelObject(HANDLE handle, EKernelObjectKind kind);

template <class T>
T* GetKernelObject(HANDLE handle) {
    return static_cast<T*>(GetKernelObject(handle, T::kKind));
}

inline HANDLE ToHandle(CKernelObject* object) { return object; }

// Destroys the object behind the handle; FALSE for null or INVALID_HANDLE_VALUE.
BOOL CloseHandle(HANDLE handle);
