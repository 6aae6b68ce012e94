/*
 * Defines the two records and the partial reset between passes.
 */
#include "script/scene_state.h"

TSceneState SceneState;
TSavedLineState SavedLineState;

void ResetSceneStateForPass(TSceneState& state) {
    state.Background = 0;
    state.Slot1 = kNoPicture;
    state.Slot2 = kNoPicture;
    state.Music = 0;
}
