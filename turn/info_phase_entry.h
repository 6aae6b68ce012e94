#pragma once
// The Info phase as the strategy mode runs it for phase step 21: the world's part,
// then the Info dialog over the strategy screen, whose answer the mode turns into the
// hand-over of the collected messages. Installed as the strategy mode's InfoPhase.

class TSLGMode;

void InfoPhaseStep(TSLGMode& mode);
