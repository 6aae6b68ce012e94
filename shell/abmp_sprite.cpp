/*
 * Composes the current mode's sprites into the back buffer and passes the result to the platform.
 * Present calls Compose first and shows the buffer only when that answers true. While a mode
 * animates or draws, its sprites report running animations through NoteAnimation, and that decides
 * whether the next call composes without Dirty or AlwaysRedraw.
 */
#include "shell/abmp_sprite.h"

#include <chrono>

#include "platform/platform.h"
#include "shell/mode.h"
#include "shell/mode_sprite.h"

TABmpSprite::TABmpSprite() : BackBuffer(kScreenWidth, kScreenHeight) {}

namespace {

// The steady clock never runs backwards, so differences are not upset by changes to the system
// time.
int64_t NowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Adds the wall time of its scope to a counter.
class TDrawTimer {
  public:
    explicit TDrawTimer(int64_t& total) : total_(total), start_(NowMicros()) {}
    ~TDrawTimer() { total_ += NowMicros() - start_; }
    TDrawTimer(const TDrawTimer&) = delete;
    TDrawTimer& operator=(const TDrawTimer&) = delete;

  private:
    int64_t& total_;
    int64_t start_;
};

}  // namespace

bool TABmpSprite::Compose() {
    // A hidden screen returns with Dirty still set, so the pending change is composed once the
    // screen is visible.
    if (!ScreenVisible || !(AlwaysRedraw || Dirty || Animating)) return false;
    const TDrawTimer timer(DrawMicros);
    if (!DrawFrames) {
        animation_seen_ = false;
        if (!SolidFill && Mode) {
            if (Mode->DrawParent && Mode->Parent) Mode->Parent->AnimateSprites();
            Mode->AnimateSprites();
        }
        Animating = animation_seen_;
        Dirty = false;
        return false;
    }
    if (!SolidFill && Mode) Mode->BeforeCompose();
    BackBuffer.Fill(BackColour);
    // Cleared just before drawing, so Animating reflects this pass alone.
    animation_seen_ = false;
    if (!SolidFill && Mode) {
        // The parent goes first so that the mode's own sprites cover it.
        if (Mode->DrawParent && Mode->Parent) Mode->Parent->Draw(BackBuffer);
        Mode->Draw(BackBuffer);
    }
    Animating = animation_seen_;
    Dirty = false;
    ++ComposeCount;
    return true;
}

bool TABmpSprite::Present() {
    if (!Compose()) return false;
    // Compose's timer has already ended, so no time is counted twice.
    const TDrawTimer timer(DrawMicros);
    Platform().Present(BackBuffer, ScreenLeft, ScreenTop);
    ++PresentCount;
    return true;
}

void TABmpSprite::DrawSprite(TABitmap& target, const TModeSprite& s) {
    if (!s.Picture || s.DrawW <= 0 || s.DrawH <= 0) return;
    const TABitmap& p = *s.Picture;
    // A picture with HasAlpha ignores ColorKey; Alpha is still passed on.
    if (p.HasAlpha) {
        BlendPerPixel(target, s.DrawX, s.DrawY, p, s.SrcX, s.SrcY, s.DrawW, s.DrawH, s.Alpha);
    } else if (s.Alpha >= 255) {
        if (s.ColorKey)
            CopyKeyed(target, s.DrawX, s.DrawY, p, s.SrcX, s.SrcY, s.DrawW, s.DrawH, s.KeyValue);
        else
            CopyPixels(target, s.DrawX, s.DrawY, p, s.SrcX, s.SrcY, s.DrawW, s.DrawH);
    } else if (s.Alpha > 0) {
        // At opacity 0 the blend formula gives the target back unchanged.
        if (s.ColorKey)
            BlendConstantKeyed(target, s.DrawX, s.DrawY, p, s.SrcX, s.SrcY, s.DrawW, s.DrawH,
                               s.Alpha, s.KeyValue);
        else
            BlendConstant(target, s.DrawX, s.DrawY, p, s.SrcX, s.SrcY, s.DrawW, s.DrawH, s.Alpha);
    }
}
