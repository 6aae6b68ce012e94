#pragma once
// The game put together in one place: every screen one part opens without knowing the
// module that builds it, every piece of work the strategy mode's phases hand on, and
// the settings and gallery start-up of the main window. Both programs and the test
// fixtures of the assembled game call it before they open the main window; a test may
// replace single parts afterwards.
//
// Nothing else registers itself: a part the game needs is either installed here or
// missing, and tests/app/game_parts_test.cpp lists what the game must have.

struct TStartOptions;

void InstallGameParts(TStartOptions& options);
