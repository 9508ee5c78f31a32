#include "base/KavioBinding.h"
#include "base/ModuleDescriptor.h"
#include "ui/MaskManager.h"
#include "ui/bridges/BasicBridges.h"
#include "ui/bridges/ConsoleBridge.h"

namespace {

class CUIObjectFactory : public CBasicObjectFactory {
public:
    CUIObjectFactory() {
        RegisterType<CUIStaticBridge>(CLASS_ID_UI_STATIC);
        RegisterType<CUIButtonBridge>(CLASS_ID_UI_BUTTON);
        RegisterType<CUIConsoleBridge>(CLASS_ID_UI_CONSOLE);
        RegisterType<CUIDialogBridge>(CLASS_ID_UI_DIALOG);
        RegisterType<CMaskManager>(CLASS_ID_MASK_MANAGER);
    }
};

CUIObjectFactory theFactory;

}  // namespace

DEFINE_MODULE_DESCRIPTOR("UI", 0x10000000, theFactory, nullptr)

BIND_TO_KAVIO_AT_LOAD()
