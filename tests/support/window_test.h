#pragma once
// A fixture base with a window on the headless platform and input delivered the way
// the frame loop delivers it: every event is followed by the loop's garbage collection.
// The fixture makes the window (`form`) when it wants it and destroys it before the
// platform goes.

#include <gtest/gtest.h>

#include <memory>

#include "platform/headless/headless_platform.h"
#include "shell/mode_form.h"

template <class Form, class Base = ::testing::Test>
class TWindowTest : public Base {
  protected:
    void Frame() {
        form->FrameTick(nullptr, 0);
        form->CollectGarbage();
    }
    void Move(int x, int y) {
        form->MouseMoveHandler(nullptr, 0, x, y);
        form->CollectGarbage();
    }
    void Down(int x, int y, MouseButton b = MouseButton::Left) {
        form->MouseDownHandler(nullptr, b, 0, x, y);
        form->CollectGarbage();
    }
    void Up(int x, int y, MouseButton b = MouseButton::Left) {
        form->MouseUpHandler(nullptr, b, 0, x, y);
        form->CollectGarbage();
    }
    // A click as a person makes it: the pointer arrives, a frame finds what is under
    // it, the button goes down and up, and a frame runs.
    void Click(int x, int y, MouseButton b = MouseButton::Left) {
        Move(x, y);
        Frame();
        Down(x, y, b);
        Up(x, y, b);
        Frame();
    }

    THeadlessPlatform platform;
    std::unique_ptr<Form> form;
};
