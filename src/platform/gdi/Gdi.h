#pragma once
// GDI of the platform stand-in: device contexts, bitmaps, brushes, pens,
// regions, blits, fills, gradients, icons and rectangle helpers.
// Calls with a stale or foreign handle fail the platform's way (FALSE, NULL,
// ERROR or CLR_INVALID) and never touch memory.
#include <string>
#include <type_traits>

#include "platform/core/LastError.h"
#include "platform/core/WinFlags.h"
#include "platform/core/WinTypes.h"
#include "platform/gdi/Surface.h"

namespace win {

// Rectangles
BOOL SetRect(RECT* r, int left, int top, int right, int bottom);
BOOL SetRectEmpty(RECT* r);
BOOL CopyRect(RECT* dst, const RECT* src);
BOOL IsRectEmpty(const RECT* r);
BOOL PtInRect(const RECT* r, POINT p);
BOOL OffsetRect(RECT* r, int dx, int dy);
BOOL InflateRect(RECT* r, int dx, int dy);
BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b);
BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b);
BOOL SubtractRect(RECT* dst, const RECT* a, const RECT* b);
BOOL EqualRect(const RECT* a, const RECT* b);

// Device contexts
HDC CreateCompatibleDC(HDC hdc);  // hdc may be NULL
BOOL DeleteDC(HDC hdc);
int SaveDC(HDC hdc);                     // 0 on failure, else the new depth
BOOL RestoreDC(HDC hdc, int saved);      // saved > 0: that depth; < 0: relative
BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* old);
BOOL GetViewportOrgEx(HDC hdc, POINT* org);
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, POINT* old);
BOOL GetDCOrgEx(HDC hdc, POINT* org);
BOOL LPtoDP(HDC hdc, POINT* pts, int count);
BOOL DPtoLP(HDC hdc, POINT* pts, int count);

// Clipping (rectangles in logical units; regions in device units)
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int SelectClipRgn(HDC hdc, HRGN rgn);           // NULL removes the clip
int ExtSelectClipRgn(HDC hdc, HRGN rgn, int mode);
int GetClipBox(HDC hdc, RECT* r);               // logical units
int GetClipRgn(HDC hdc, HRGN rgn);              // 1 copied, 0 no clip, -1 error
int OffsetClipRgn(HDC hdc, int dx, int dy);
BOOL PtVisible(HDC hdc, int x, int y);
BOOL RectVisible(HDC hdc, const RECT* r);

// Objects
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj);  // regions: returns the region type as a handle value
BOOL DeleteObject(HGDIOBJ obj);
HGDIOBJ GetStockObject(int which);
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
DWORD GetObjectType(HGDIOBJ obj);
int GetObject(HGDIOBJ obj, int size, void* out);  // BITMAP, LOGBRUSH, LOGPEN, LOGFONT

// The typed handles of GDI objects convert to HGDIOBJ for the object calls, as
// they do on the platform.
template <class H>
concept GdiObjectHandle = std::is_same_v<H, HBITMAP> || std::is_same_v<H, HBRUSH> || std::is_same_v<H, HPEN> ||
                          std::is_same_v<H, HFONT> || std::is_same_v<H, HRGN> || std::is_same_v<H, HPALETTE>;
template <GdiObjectHandle H>
HGDIOBJ SelectObject(HDC hdc, H obj) {
  return SelectObject(hdc, MakeHandle<HGDIOBJ>(HandleValue(obj)));
}
template <GdiObjectHandle H>
BOOL DeleteObject(H obj) {
  return DeleteObject(MakeHandle<HGDIOBJ>(HandleValue(obj)));
}
template <GdiObjectHandle H>
DWORD GetObjectType(H obj) {
  return GetObjectType(MakeHandle<HGDIOBJ>(HandleValue(obj)));
}
template <GdiObjectHandle H>
int GetObject(H obj, int size, void* out) {
  return GetObject(MakeHandle<HGDIOBJ>(HandleValue(obj)), size, out);
}

// Bitmaps
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);  // 24 bits, top-down not implied
int GetDIBits(HDC hdc, HBITMAP bmp, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage);
int SetDIBits(HDC hdc, HBITMAP bmp, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
int StretchDIBits(HDC hdc, int xDst, int yDst, int wDst, int hDst, int xSrc, int ySrc, int wSrc, int hSrc,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
int SetDIBitsToDevice(HDC hdc, int xDst, int yDst, DWORD w, DWORD h, int xSrc, int ySrc, UINT startScan,
                      UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);

// Brushes and pens
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb);
HBRUSH CreatePatternBrush(HBITMAP bmp);
HPEN CreatePen(int style, int width, COLORREF color);
COLORREF SetDCBrushColor(HDC hdc, COLORREF color);
COLORREF SetDCPenColor(HDC hdc, COLORREF color);
BOOL SetBrushOrgEx(HDC hdc, int x, int y, POINT* old);

// Text state of a DC (the drawing of text is in platform/text)
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);

// Drawing
BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int xSrc, int ySrc, DWORD rop);
BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int xSrc, int ySrc, int wSrc, int hSrc, DWORD rop);
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);
int FillRect(HDC hdc, const RECT* r, HBRUSH brush);  // brush may be (COLOR_xxx + 1)
int FrameRect(HDC hdc, const RECT* r, HBRUSH brush);
BOOL InvertRect(HDC hdc, const RECT* r);
BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush);
BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int w, int h);
BOOL PaintRgn(HDC hdc, HRGN rgn);
BOOL MoveToEx(HDC hdc, int x, int y, POINT* old);
BOOL LineTo(HDC hdc, int x, int y);  // the end point is not drawn
BOOL Polyline(HDC hdc, const POINT* pts, int count);
BOOL Polygon(HDC hdc, const POINT* pts, int count);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
COLORREF GetPixel(HDC hdc, int x, int y);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
BOOL GradientFill(HDC hdc, TRIVERTEX* vertices, ULONG nVertices, void* mesh, ULONG nMesh, ULONG mode);
BOOL DrawEdge(HDC hdc, RECT* r, UINT edge, UINT flags);
BOOL DrawFrameControl(HDC hdc, RECT* r, UINT type, UINT state);
BOOL DrawFocusRect(HDC hdc, const RECT* r);

// Regions
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* r);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int wEllipse, int hEllipse);
BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom);
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode);  // b is ignored for RGN_COPY
int OffsetRgn(HRGN rgn, int dx, int dy);
BOOL PtInRegion(HRGN rgn, int x, int y);
BOOL RectInRegion(HRGN rgn, const RECT* r);
int GetRgnBox(HRGN rgn, RECT* r);
BOOL EqualRgn(HRGN a, HRGN b);

// Icons and cursors
HICON LoadIcon(HINSTANCE inst, const char* name);      // stock icons: inst NULL, MAKEINTRESOURCE(IDI_xxx)
HCURSOR LoadCursor(HINSTANCE inst, const char* name);  // stock cursors: MAKEINTRESOURCE(IDC_xxx)
HICON CreateIconIndirect(const ICONINFO* info);
BOOL GetIconInfo(HICON icon, ICONINFO* info);          // the caller owns the returned bitmaps
HANDLE CopyImage(HANDLE image, UINT type, int cx, int cy, UINT flags);
BOOL DestroyIcon(HICON icon);
BOOL DestroyCursor(HCURSOR cursor);
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flicker, UINT flags);

// PNG files of surfaces (for screenshots and golden images)
bool SaveSurfaceAsPng(const Surface& surface, const std::string& path);
SurfacePtr LoadSurfaceFromPng(const std::string& path);  // 24 bits, top-down; null on failure

}  // namespace win
