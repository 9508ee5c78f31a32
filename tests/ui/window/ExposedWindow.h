/*
 * Gives public access to a set of CSimpleWindow's fields, so that a test can put a window into a
 * state and read the result directly. Nothing is added or overridden, so the window behaves just
 * as CSimpleWindow does.
 */
#pragma once
// A plain window whose fields a test may read and set.

#include "ui/window/SimpleWindow.h"

// The access holds only for fields named through this class; through a CSimpleWindow pointer the
// base's own access applies.
class CExposedWindow : public CSimpleWindow {
public:
    using CSimpleWindow::bActiveFlag;
    using CSimpleWindow::bBackground;
    using CSimpleWindow::bBlinking;
    using CSimpleWindow::bBoundFlag;
    using CSimpleWindow::bRedLine;
    using CSimpleWindow::bSingleLine;
    using CSimpleWindow::nAppearance;
    using CSimpleWindow::nBlink;
    using CSimpleWindow::nBlinkColor;
    using CSimpleWindow::nBlinkColorIndex;
    using CSimpleWindow::nBlinkDuration;
    using CSimpleWindow::nBlinkStart;
    using CSimpleWindow::nCurrentState;
    using CSimpleWindow::nElementID;
    using CSimpleWindow::nFontSize;
    using CSimpleWindow::nPositionFlag;
    using CSimpleWindow::nShadowColor;
    using CSimpleWindow::nTextAlign;
    using CSimpleWindow::nTextColor;
    using CSimpleWindow::nVisibleFlag;
    using CSimpleWindow::oBoundRect;
    using CSimpleWindow::oScreenRect;
    using CSimpleWindow::oShadowShift;
    using CSimpleWindow::oShiftText;
    using CSimpleWindow::oTextPos;
    using CSimpleWindow::oWindowPos;
    using CSimpleWindow::oWindowSize;
    using CSimpleWindow::pManipulator;
    using CSimpleWindow::pParent;
    using CSimpleWindow::sHighSound;
    using CSimpleWindow::sToolTip;
    using CSimpleWindow::vStates;
};
