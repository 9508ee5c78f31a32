#pragma once
// The process's ANSI code page set for the object's life: at the end the
// page that was in force before is put back (the default, UTF-8, when no
// other was set), whatever the test did meanwhile.

#include "platform/win32/CodePage.h"

class CAnsiCodePage {
public:
    // Keeps the page in force until Set.
    CAnsiCodePage() : nPrevious(GetACP()) {}
    explicit CAnsiCodePage(UINT codePage) : CAnsiCodePage() { Set(codePage); }
    ~CAnsiCodePage() { SetAnsiCodePage(nPrevious == CP_UTF8 ? CP_ACP : nPrevious); }
    CAnsiCodePage(const CAnsiCodePage&) = delete;
    CAnsiCodePage& operator=(const CAnsiCodePage&) = delete;

    void Set(UINT codePage) { SetAnsiCodePage(codePage); }

private:
    UINT nPrevious;
};
