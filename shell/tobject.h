#pragma once
// The common base of the objects that send events (modes, sprites, the window), so
// that an event handler can be told who sent it. Sender may be nil.

#include <cstdint>

class TObject {
  public:
    virtual ~TObject() = default;
};

struct TPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const TPoint&) const = default;
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};

// The shift state of mouse and key events: a set of ShiftBits (platform/platform.h).
using TShiftState = uint32_t;

// The client area every screen is laid out for.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 600;
