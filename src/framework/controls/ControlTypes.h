#pragma once
// The enumerations, sets and event types that the controls share.
#include <cstdint>

#include "framework/core/TEvent.h"
#include "framework/core/TSet.h"
#include "framework/core/TypInfo.h"
#include "platform/core/WinTypes.h"

class TObject;

// What a control is and does, fixed by its class.
enum TControlStyleFlag {
  csAcceptsControls,
  csCaptureMouse,
  csDesignInteractive,
  csClickEvents,
  csFramed,
  csSetCaption,
  csOpaque,
  csDoubleClicks,
  csFixedWidth,
  csFixedHeight,
  csNoDesignVisible,
  csReplicatable,
  csNoStdEvents,
  csDisplayDragImage,
  csReflector,
  csActionClient,
  csMenuEvents
};
using TControlStyle = TSet<TControlStyleFlag>;

// What a control is going through at the moment.
enum TControlStateFlag {
  csLButtonDown,
  csClicked,
  csPalette,
  csReadingState,
  csAlignmentNeeded,
  csFocusing,
  csCreating,
  csPaintCopy,
  csCustomPaint,
  csDestroyingHandle,
  csDocking
};
using TControlState = TSet<TControlStateFlag>;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
UG_ENUM_INFO(TAlign, "alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom");

enum TAnchorKind { akLeft, akTop, akRight, akBottom };
UG_ENUM_INFO(TAnchorKind, "akLeft", "akTop", "akRight", "akBottom");
using TAnchors = TSet<TAnchorKind>;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
UG_ENUM_INFO(TAlignment, "taLeftJustify", "taRightJustify", "taCenter");

enum TTextLayout { tlTop, tlCenter, tlBottom };
UG_ENUM_INFO(TTextLayout, "tlTop", "tlCenter", "tlBottom");

enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
UG_ENUM_INFO(TBiDiMode, "bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign", "bdRightToLeftReadingOnly");

// A form's border; edits and other controls use bsNone and bsSingle only.
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
UG_ENUM_INFO(TFormBorderStyle, "bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin");
using TBorderStyle = TFormBorderStyle;

enum TBevelKind { bkNone, bkTile, bkSoft, bkFlat };
UG_ENUM_INFO(TBevelKind, "bkNone", "bkTile", "bkSoft", "bkFlat");
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
UG_ENUM_INFO(TBevelCut, "bvNone", "bvLowered", "bvRaised", "bvSpace");
enum TBevelEdge { beLeft, beTop, beRight, beBottom };
UG_ENUM_INFO(TBevelEdge, "beLeft", "beTop", "beRight", "beBottom");
using TBevelEdges = TSet<TBevelEdge>;

enum TMouseButton { mbLeft, mbRight, mbMiddle };
UG_ENUM_INFO(TMouseButton, "mbLeft", "mbRight", "mbMiddle");

enum TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
UG_ENUM_INFO(TShiftStateFlag, "ssShift", "ssAlt", "ssCtrl", "ssLeft", "ssRight", "ssMiddle", "ssDouble");
using TShiftState = TSet<TShiftStateFlag>;

using TCursor = int;
constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crSizeNESW = -6,
                  crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10, crHourGlass = -11,
                  crNo = -18, crAppStart = -19, crHelp = -20, crHandPoint = -21, crSizeAll = -22;

// A dialog's answer, and what a button with that ModalResult gives its form.
using TModalResult = int;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6,
                       mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10;

using TMouseEvent = TEvent<TObject*, TMouseButton, TShiftState, int, int>;
using TMouseMoveEvent = TEvent<TObject*, TShiftState, int, int>;
using TMouseWheelEvent = TEvent<TObject*, TShiftState, int, win::POINT, bool&>;
using TKeyEvent = TEvent<TObject*, win::WORD&, TShiftState>;
using TKeyPressEvent = TEvent<TObject*, char32_t&>;

// The shift state of a mouse message's MK_ flags, and of the keyboard now.
TShiftState MouseKeysToShiftState(win::WPARAM keys);
TShiftState KeyboardStateToShiftState();
// The shift state of a key message's lParam (Alt from the context bit).
TShiftState KeyDataToShiftState(win::LPARAM keyData);
