/*
 * Defines the one shared variable block, zeroed at program start.
 */
#include "script/script_vars.h"

TScriptVars ScriptVars{};
