/*
 * Builds the text in one pass over the loaded world, without changing it: first the totals, then a
 * block for each camp in index order. Areas and units are matched to a camp by comparing their
 * Owner and Camp pointers with its object, so the full lists are walked again for every camp. One
 * that matches no camp appears only in the totals.
 */
#include "world/world_summary.h"

#include <sstream>

#include "media/sjis.h"
#include "world/tables.h"
#include "world/vocabulary.h"

namespace {

// Names and state words are held in Shift-JIS, so each passes through here before it joins the
// UTF-8 output.
std::string U(std::string_view sjis) {
    return SjisToUtf8(sjis);
}

}  // namespace

std::string WorldSummary(const TWorld& world) {
    std::ostringstream out;
    out << "areas " << AreaCount << "\n";
    out << "camps " << CampCount << "\n";
    out << "types " << InstTypeCount << "\n";
    out << "arms " << ArmsCount << "\n";
    out << "units " << world.AllButai.size() << "\n";
    for (int c = 0; c < CampCount; ++c) {
        const TCamp* camp = world.CampObjects[c];
        int areas = 0, units = 0;
        // Each comparison adds 1 or 0.
        for (int a = 0; a < AreaCount; ++a) areas += world.AreaObjects[a]->Owner == camp;
        for (const TButai* unit : world.AllButai) units += unit->Camp == camp;
        out << "camp " << c << " " << U(camp->Rec->Name.View()) << ": " << areas << " areas, "
            << units << " units\n";
        for (int a = 0; a < AreaCount; ++a) {
            const TArea* area = world.AreaObjects[a];
            if (area->Owner != camp) continue;
            out << "  area " << a << " " << U(area->Rec->Name.View()) << " [";
            for (int j = 0; j < kSlotCount; ++j) {
                const TInst* inst = area->Slots[j];
                // The separator precedes the null test so that an empty slot keeps its position:
                // A, nothing, C prints as "A |  | C".
                if (j > 0) out << " | ";
                if (inst == nullptr) continue;
                out << U(inst->Rec.TypeName.View());
                if (area->SlotShared[j]) out << " (shared)";
            }
            out << "]\n";
        }
        for (const TButai* unit : world.AllButai) {
            if (unit->Camp != camp) continue;
            out << "  unit " << unit->Id << " " << U(unit->Name.View()) << ": "
                << U(unit->Arms->Name.View()) << " " << unit->Strength << "/" << unit->MaxStrength
                << " at " << U(unit->AreaName.View()) << " slot " << unit->SlotIndex;
            const std::string& state = UnitStateWord(unit->State);
            // Standby is left unsaid, just like a state with no word.
            if (!state.empty() && unit->State != kStateStandby) out << " " << U(state);
            // Arms and Strength above give the current form; the unit's own values come from
            // ArmsIndex and SavedStrength.
            if (unit->TransportForm != kTransportNone) {
                out << " as cargo (own arms " << U(ArmsTable[unit->ArmsIndex].Name.View())
                    << ", strength " << unit->SavedStrength << ")";
            }
            out << "\n";
        }
    }
    return out.str();
}
