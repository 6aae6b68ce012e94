/*
 * Counts and hashes a const world into plain values and keeps nothing between calls, so the three
 * functions can run in any order. The standing is built in passes: camps are grouped by bloc key,
 * theatre areas are counted per bloc and per camp, then the blocs are named and ranked.
 * CampFigures counts areas over the whole map while Standing starts at kTheatreFirstArea, so a
 * camp's two area counts can differ.
 */
#include "sim/war_standing.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "media/sjis.h"
#include "world/tables.h"

namespace {

bool InTheatre(const TArea& area) {
    return area.Index >= kTheatreFirstArea;
}

class TFnv {
  public:
    // The hash carries over from call to call, so splitting the data differently gives the same
    // digest, but feeding it in another order does not.
    void Add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) hash_ = (hash_ ^ bytes[i]) * 0x100000001b3ull;
    }
    std::string Hex() const {
        char text[20];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
        return text;
    }

  private:
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

// The bloc key of a camp: its lowest alliance bit, or 64 + its index when it has none.
int BlocKey(const TCamp& camp) {
    // A mask of 12 (bits 2 and 3) gives key 2; camp 5 with mask 0 gives 69. Bits stop at 30, so
    // the keys from 64 up cannot collide with them.
    const int32_t mask = camp.Rec->AllianceMask;
    for (int bit = 0; bit < 31; ++bit)
        if (mask & (1 << bit)) return bit;
    return 64 + camp.Index;
}

}  // namespace

std::vector<TCampFigures> CampFigures(const TWorld& world) {
    std::vector<TCampFigures> figures;
    for (int c = kFirstPlayingCamp; c < CampCount; ++c) {
        const TCamp* camp = world.CampAt(c);
        if (camp == nullptr || camp->Rec == nullptr) continue;
        TCampFigures f;
        f.Index = c;
        f.Name = SjisToUtf8(camp->Rec->Name.View());
        f.Funds = camp->Rec->Funds;
        f.Materials = camp->Rec->Materials;
        f.Research = camp->Rec->Research;
        figures.push_back(f);
    }
    // Searches by Index because skipped camps make a figure's position differ from its camp
    // number. Reserved camps and null owners yield null and go uncounted. The pointers hold
    // because figures no longer grows here.
    auto of = [&](const TCamp* camp) -> TCampFigures* {
        if (camp == nullptr) return nullptr;
        for (TCampFigures& f : figures)
            if (f.Index == camp->Index) return &f;
        return nullptr;
    };
    for (int a = 0; a < AreaCount; ++a) {
        const TArea* area = world.AreaAt(a);
        if (area != nullptr)
            if (TCampFigures* f = of(area->Owner)) ++f->Areas;
    }
    for (const TButai* unit : world.AllButai)
        if (TCampFigures* f = of(unit->Camp)) ++f->Units;
    return figures;
}

std::string WorldDigest(const TWorld& world) {
    TFnv fnv;
    fnv.Add(AreaTable.data(), sizeof(TAreaRec) * static_cast<size_t>(AreaCount));
    fnv.Add(CampTable.data(), sizeof(TCampRec) * static_cast<size_t>(CampCount));
    fnv.Add(ArmsTable.data(), sizeof(TArmsRec) * static_cast<size_t>(ArmsCount));
    for (const TButai* unit : world.AllButai) fnv.Add(&unit->Saved(), sizeof(TButaiRec));
    return fnv.Hex();
}

TStanding Standing(const TWorld& world) {
    TStanding s;
    std::map<int, int> bloc_areas;
    std::map<int, std::vector<const TCamp*>> bloc_camps;
    std::map<int, int> camp_areas;
    for (int c = kFirstPlayingCamp; c < CampCount; ++c) {
        const TCamp* camp = world.CampAt(c);
        if (camp == nullptr || camp->Rec == nullptr) continue;
        bloc_camps[BlocKey(*camp)].push_back(camp);
        bloc_areas[BlocKey(*camp)];
    }
    for (int a = 0; a < AreaCount; ++a) {
        const TArea* area = world.AreaAt(a);
        if (area == nullptr || area->Owner == nullptr || !InTheatre(*area)) continue;
        if (area->Owner->Index < kFirstPlayingCamp || area->Owner->Rec == nullptr) continue;
        ++camp_areas[area->Owner->Index];
        ++bloc_areas[BlocKey(*area->Owner)];
    }
    for (const auto& [key, camps] : bloc_camps) {
        std::string name;
        for (const TCamp* camp : camps) {
            if (camp->Index < kFirstMajorCamp || camp->Index > kLastMajorCamp) continue;
            if (!name.empty()) name += "・";
            name += SjisToUtf8(camp->Rec->Name.View());
        }
        // camps has at least one entry, since a key comes into being only by a push_back.
        if (name.empty()) name = SjisToUtf8(camps.front()->Rec->Name.View());
        s.BlocAreas.emplace_back(name, bloc_areas[key]);
    }
    // Stable, so blocs with equal counts stay in key order: alliance bits first, then lone camps
    // by index. This also settles who leads in a tie.
    std::stable_sort(s.BlocAreas.begin(), s.BlocAreas.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    if (!s.BlocAreas.empty()) s.Leader = s.BlocAreas.front().first;
    for (int c = kFirstMajorCamp; c <= kLastMajorCamp && c < CampCount; ++c) {
        const TCamp* camp = world.CampAt(c);
        if (camp == nullptr || camp->Rec == nullptr) continue;
        s.MajorCamps.push_back(c);
        // The lookup yields 0 for a major camp without theatre areas, so it is still listed.
        s.MajorAreas.emplace_back(SjisToUtf8(camp->Rec->Name.View()), camp_areas[c]);
    }
    return s;
}
