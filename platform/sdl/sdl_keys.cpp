/*
 * Maps SDL key codes to Windows virtual key numbers. Runs of consecutive SDL codes are shifted
 * arithmetically, the remaining keys go through a switch, and 0 means no equivalent, which makes
 * PollEvent drop the key event.
 */
#include <SDL.h>

#include "platform/sdl/sdl_platform.h"

// SDL key codes follow the keyboard layout, as Windows virtual keys do, so a letter
// maps to its capital and a digit to itself whatever the layout.
int VirtualKeyFromSdl(int sdl_keycode) {
    const SDL_Keycode k = sdl_keycode;
    if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
    // SDL numbers F1 to F12 consecutively, so F5 gives 112 + 4 = 116.
    if (k >= SDLK_F1 && k <= SDLK_F12) return vk::F(1) + (k - SDLK_F1);
    // SDL places keypad 0 after keypad 9, not before 1, so this range leaves it out and the switch
    // returns its 96.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return 97 + (k - SDLK_KP_1);  // VK_NUMPAD1 …
    switch (k) {
        case SDLK_BACKSPACE:
            return vk::Back;
        case SDLK_TAB:
            return vk::Tab;
        case SDLK_RETURN:
        // Both Enter keys give one code, as do the left and right Shift, Ctrl and Alt below; a
        // handler cannot tell which of the two was pressed.
        case SDLK_KP_ENTER:
            return vk::Return;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return vk::Shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return vk::Control;
        case SDLK_LALT:
        case SDLK_RALT:
            return vk::Menu;
        case SDLK_PAUSE:
            return vk::Pause;
        case SDLK_CAPSLOCK:
            return vk::Capital;
        case SDLK_ESCAPE:
            return vk::Escape;
        case SDLK_SPACE:
            return vk::Space;
        case SDLK_PAGEUP:
            return vk::Prior;
        case SDLK_PAGEDOWN:
            return vk::Next;
        case SDLK_END:
            return vk::End;
        case SDLK_HOME:
            return vk::Home;
        case SDLK_LEFT:
            return vk::Left;
        case SDLK_UP:
            return vk::Up;
        case SDLK_RIGHT:
            return vk::Right;
        case SDLK_DOWN:
            return vk::Down;
        case SDLK_INSERT:
            return vk::Insert;
        case SDLK_DELETE:
            return vk::Delete;
        case SDLK_KP_0:
            return 96;
        case SDLK_KP_MULTIPLY:
            return 106;
        case SDLK_KP_PLUS:
            return 107;
        case SDLK_KP_MINUS:
            return 109;
        case SDLK_KP_PERIOD:
            return 110;
        case SDLK_KP_DIVIDE:
            return 111;
        // From here on come the Windows OEM codes for punctuation, named after the character each
        // key bears on a US keyboard. They lie apart from the character codes: a semicolon is 59
        // in ASCII but 186 here.
        case SDLK_SEMICOLON:
            return 186;
        case SDLK_EQUALS:
            return 187;
        case SDLK_COMMA:
            return 188;
        case SDLK_MINUS:
            return 189;
        case SDLK_PERIOD:
            return 190;
        case SDLK_SLASH:
            return 191;
        case SDLK_BACKQUOTE:
            return 192;
        case SDLK_LEFTBRACKET:
            return 219;
        case SDLK_BACKSLASH:
            return 220;
        case SDLK_RIGHTBRACKET:
            return 221;
        case SDLK_QUOTE:
            return 222;
        default:
            return 0;
    }
}
