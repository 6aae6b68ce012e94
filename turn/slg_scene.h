#pragma once
// The strategy mode's scene child: one scene mode with the main script, created when
// a game starts and re-attached at every event point. Installed as the strategy mode's
// CreateScene and TakeScriptMessages.

#include <string>
#include <vector>

class TMode;
class TSLGMode;

// The scene over `slg`, acting on its world; ENDING tells `slg` to leave the game.
TMode* CreateStrategyScene(TSLGMode& slg);
// The messages SYSTEMMESSAGE queued during the last scene, taken out of the queue.
std::vector<std::string> TakeSceneMessages();
