/*
 * Re-exports fields of CUIScreen as public and passes the resulting class to the bridge template,
 * which gives tests the CTestScreen type.
 */
#pragma once
// A screen whose inner state the screen tests read and set directly.

#include "ui/bridges/ScreenBridge.h"
#include "ui/controls/UIScreen.h"

// Each using-declaration changes access only, so a test writes the very field CUIScreen's own code
// uses; a field made private there would stop this compiling.
class CExposedScreen : public CUIScreen {
public:
    using CUIScreen::bChatOpen;
    using CUIScreen::bChatToEveryone;
    using CUIScreen::bModalFlag;
    using CUIScreen::nChatCursor;
    using CUIScreen::nChatRepeats;
    using CUIScreen::nElementID;
    using CUIScreen::nKeyFlags;
    using CUIScreen::nMouseButtons;
    using CUIScreen::oLastPress;
    using CUIScreen::oPreviousPress;
    using CUIScreen::oScreenRect;
    using CUIScreen::pHoverChild;
    using CUIScreen::pMessageBox;
    using CUIScreen::pMouseWheel;
    using CUIScreen::pScript;
    using CUIScreen::sChatText;
    using CUIScreen::sLastChat;
    using CUIScreen::sName;
    using CUIScreen::vAcknowledgments;
    using CUIScreen::vOutgoing;
};

using CTestScreen = CTUIScreenBridge<CExposedScreen>;
