#pragma once
// The text form of stored layouts:
//
//   object Form1: TForm1
//     Left = 470
//     Caption = 'GUI FOR UNPACKER'
//     Font.Style = [fsBold]
//     OnCreate = FormCreate
//     Lines.Strings = (
//       'first'
//       'second')
//     object sSkinManager1: TsSkinManager
//       InternalSkins = <
//         item
//           Name = 'Steam (internal)'
//           Data = {
//             514B7A66...}
//         end>
//     end
//   end
//
// Values: integers (12, -11, $FF), reals with "." (5.41, 1.5E-3), strings
// in single quotes ('' is a quote) mixed with #N code points ('GUI '#1056)
// and joined across lines with "+", identifiers (enumeration values, colours,
// event handlers, component names, nil), sets [a, b], lists ( v v ),
// collections < item ... end > and raw bytes { hex }. Properties come before
// nested objects. Keywords (object, end, item) ignore case.
//
// Written texts are pure ASCII: characters outside printable ASCII become #N,
// strings longer than 64 characters are split over lines, raw bytes are
// written as upper-case hex, 64 digits a line.
#include <string>
#include <string_view>

#include "framework/core/LayoutTree.h"

// The tree of a layout text. A malformed text raises EParserError whose
// message ends in " on line N".
TLayoutObject ParseLayoutText(std::string_view text);

// The text of a tree, lines ending in LF.
std::string LayoutToText(const TLayoutObject& root);
