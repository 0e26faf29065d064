#pragma once
// Fonts and text of the platform stand-in, rendered with FreeType from faces
// that fontconfig matches. Strings are UTF-8.
#include <string>

#include "platform/core/WinFlags.h"
#include "platform/core/WinTypes.h"

namespace win {

HFONT CreateFontIndirect(const LOGFONT* lf);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, const char* face);

// count: bytes of UTF-8 text, or -1 for NUL-terminated (DrawText only).
BOOL GetTextExtentPoint32(HDC hdc, const char* text, int count, SIZE* size);
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm);
int GetTextFace(HDC hdc, int count, char* face);
BOOL TextOut(HDC hdc, int x, int y, const char* text, int count);
// dx: one advance per character (code point) of the text, or null for the font's own.
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* r, const char* text, UINT count, const int* dx);
int DrawText(HDC hdc, const char* text, int count, RECT* r, UINT format);  // returns the text height

// Where a face name resolves to on this machine (a font file path), for tests and tools.
std::string ResolveFontFile(const std::string& face, bool bold, bool italic);

}  // namespace win
