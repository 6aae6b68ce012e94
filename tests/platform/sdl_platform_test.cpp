// The SDL back end on SDL's dummy video driver: no display is needed.

#include "platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/abitmap.h"

namespace {

// Left and right Ctrl both give 17, so the mapping drops the side of a modifier. The last row pins
// a key without a code to 0.
TEST(SdlKeys, KeyCodesAreWindowsStyle) {
    struct Case {
        SDL_Keycode sdl;
        int vk;
    } cases[] = {
        {SDLK_a, 'A'},         {SDLK_z, 'Z'},       {SDLK_y, 89},      {SDLK_n, 78},
        {SDLK_0, '0'},         {SDLK_9, '9'},       {SDLK_SPACE, 32},  {SDLK_ESCAPE, 27},
        {SDLK_LCTRL, 17},      {SDLK_RCTRL, 17},    {SDLK_LSHIFT, 16}, {SDLK_RALT, 18},
        {SDLK_RETURN, 13},     {SDLK_CAPSLOCK, 20}, {SDLK_F1, 112},    {SDLK_F12, 123},
        {SDLK_LEFT, 37},       {SDLK_DOWN, 40},     {SDLK_PAGEUP, 33}, {SDLK_KP_0, 96},
        {SDLK_APPLICATION, 0},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the SDL key name tells which row
    // failed.
    for (const Case& c : cases) EXPECT_EQ(VirtualKeyFromSdl(c.sdl), c.vk) << SDL_GetKeyName(c.sdl);
}

TEST(SdlPlatform, OpensPresentsAndTakesEventsOnTheDummyDriver) {
    // SDL chooses its driver when video is initialised, so this must come before the platform is
    // made. The final 1 replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    TSdlPlatform platform;
    ASSERT_TRUE(platform.OpenWindow("Tarvex", 1024, 600));
    TABitmap frame(1024, 600);
    frame.Fill(MakePixel(10, 20, 30));
    platform.Present(frame, 0, 0);
    platform.Present(frame, -3, 1);  // screen shake offsets
    TABitmap cursor(12, 19);
    cursor.Fill(MakePixel(0, 0, 0, 255));
    platform.SetCursorPicture(cursor, 0, 0);
    platform.WarpMouse(100, 100);
    platform.SetFullScreen(true);
    platform.SetFullScreen(false);
    EXPECT_FALSE(platform.FullScreen());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    TInputEvent e;
    // The window calls above may have queued events of their own, so the loop drains the whole
    // queue and keeps the flag once a Quit has been seen.
    bool saw_quit = false;
    while (platform.PollEvent(e)) saw_quit |= e.kind == TInputEvent::Kind::Quit;
    EXPECT_TRUE(saw_quit);
    platform.CloseWindow();
}

}  // namespace
