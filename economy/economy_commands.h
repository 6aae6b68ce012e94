#pragma once
// The two tool commands that ask before they act: demolishing an installation and
// scrapping units. Each puts its question into DialogLines, registers what Yes does
// in ConfirmYes (No does nothing) and opens the Yes/No confirmation over `opener`,
// which runs the registered action when the answer comes back (kind 196608, context
// 0). `after` runs after the action, to show the panels and the stocks again.

#include <functional>
#include <vector>

#include "shell/mode.h"
#include "world/objects.h"

// "この施設を解体しますか": on Yes `camp` demolishes `inst` (Demolish).
void AskDemolish(TMode& opener, TCamp& camp, TInst& inst, std::function<void()> after);
// "部隊を破棄しますか": on Yes `camp` scraps every unit of `units`, the last first.
void AskScrap(TMode& opener, TCamp& camp, std::vector<TButai*> units, std::function<void()> after);
