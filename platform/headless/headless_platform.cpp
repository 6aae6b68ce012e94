/*
 * Simulates a display, an input queue and a sound card in memory, with the virtual clock tying
 * them together. Advance moves the clock and pulls the matching audio from the fill callback into
 * a ring buffer; Sleep and a Present that has a cost go through it too, so they also produce
 * sound. Queued events change the pointer position and the active flag when PollEvent hands them
 * out, not when they are pushed.
 */
#include "platform/headless/headless_platform.h"

#include <algorithm>

THeadlessPlatform::THeadlessPlatform() : window_image_(1024, 600) {}

void THeadlessPlatform::Advance(uint32_t ms) {
    ticks_ += ms;
    if (!fill_) return;
    // Whole frames are rendered now and the thousandths carried over: 7 ms gives 308700, so 308
    // frames and a remainder of 700. Without the carry, many short steps would lose audio against
    // one long step.
    uint64_t total = audio_remainder_ + uint64_t{ms} * kAudioRate;
    uint64_t frames = total / 1000;
    audio_remainder_ = total % 1000;
    constexpr uint64_t kChunk = 4096;
    while (frames > 0 && fill_) {
        const int n = static_cast<int>(std::min(frames, kChunk));
        chunk_.assign(static_cast<size_t>(n) * 2, 0);
        fill_(chunk_.data(), n);
        KeepSamples(chunk_.data(), chunk_.size());
        frames -= n;
    }
}

void THeadlessPlatform::KeepSamples(const int16_t* samples, size_t count) {
    const size_t keep = size_t{kAudioKeepSeconds} * kAudioRate * 2;
    if (kept_.size() != keep) kept_.assign(keep, 0);
    // A block longer than the ring would wrap over itself, so only its newest part is copied.
    if (count > keep) {
        samples += count - keep;
        count = keep;
    }
    const size_t end = (kept_first_ + kept_count_) % keep;
    // The copy splits where the ring ends: with 100 places left, a block of 250 puts 100 at the
    // end and 150 at the start.
    const size_t first_part = std::min(count, keep - end);
    std::copy_n(samples, first_part, kept_.begin() + static_cast<ptrdiff_t>(end));
    std::copy_n(samples + first_part, count - first_part, kept_.begin());
    kept_count_ += count;
    // The excess over the capacity is how many old samples were lost, so the start moves on by
    // that many.
    if (kept_count_ > keep) {
        // The oldest were written over.
        kept_first_ = (kept_first_ + kept_count_ - keep) % keep;
        kept_count_ = keep;
    }
}

std::vector<int16_t> THeadlessPlatform::AudioSamples() const {
    std::vector<int16_t> out;
    out.reserve(kept_count_);
    // Before the first sound the ring has size 0, but the count is 0 too, so the modulo is not
    // reached.
    for (size_t i = 0; i < kept_count_; ++i) out.push_back(kept_[(kept_first_ + i) % kept_.size()]);
    return out;
}

void THeadlessPlatform::PushMouse(TInputEvent::Kind kind, int x, int y, MouseButton button) {
    TInputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.button = button;
    e.shift = shift_;
    events_.push_back(e);
}

void THeadlessPlatform::PushKey(TInputEvent::Kind kind, int key) {
    TInputEvent e;
    e.kind = kind;
    e.key = key;
    e.shift = shift_;
    events_.push_back(e);
}

bool THeadlessPlatform::OpenWindow(const std::string& title, int width, int height) {
    title_ = title;
    window_image_.SetSize(width, height);
    window_open_ = true;
    return true;
}

void THeadlessPlatform::CloseWindow() {
    window_open_ = false;
}

void THeadlessPlatform::Present(const TABitmap& frame, int left, int top) {
    CopyPixels(window_image_, left, top, frame, 0, 0, frame.Width(), frame.Height());
    ++present_count_;
    if (present_waits_) ++waiting_presents_;
    if (present_cost_ != 0) Advance(present_cost_);
}

bool THeadlessPlatform::PollEvent(TInputEvent& event) {
    if (events_.empty()) return false;
    event = events_.front();
    events_.pop_front();
    switch (event.kind) {
        case TInputEvent::Kind::Activate:
            active_ = true;
            break;
        case TInputEvent::Kind::Deactivate:
            active_ = false;
            break;
        case TInputEvent::Kind::MouseMove:
        case TInputEvent::Kind::MouseDown:
        case TInputEvent::Kind::MouseUp:
            pointer_x_ = event.x;
            pointer_y_ = event.y;
            break;
        default:
            break;
    }
    return true;
}

void THeadlessPlatform::WarpMouse(int x, int y) {
    ++warps_;
    PushMouse(TInputEvent::Kind::MouseMove, x, y);
}

void THeadlessPlatform::SetCursorPicture(const TABitmap& picture, int, int) {
    cursor_ = picture;
    ++cursor_sets_;
}

// Without a device, an earlier callback and its remainder stay as they were.
bool THeadlessPlatform::StartAudio(TAudioFill fill) {
    if (!audio_device_) return false;
    fill_ = std::move(fill);
    audio_remainder_ = 0;
    return true;
}
