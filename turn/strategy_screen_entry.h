#pragma once
// The strategy screen as the strategy mode's screen work: the mode creates it when it
// loads its interface pictures and hands it the phase, the buttons' state and the
// menus; refreshes and phase pictures go to it while it exists.

struct TSlgPhaseWork;

// Installs LoadScreen, Refresh and ShowPhasePictures.
void InstallStrategyScreen(TSlgPhaseWork& work);
