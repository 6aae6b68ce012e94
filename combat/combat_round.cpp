/*
 * Fights one battle round on the units and installation held in info_. SetupRound builds a firing
 * queue in which a fast unit stands several times, and FireNext then takes the front unit, has
 * ChooseTarget pick a target and one of the LossesAgainst functions work out the damage. In the
 * automatic form the damage lands at once. In the shown form it is queued as effects, and
 * PlayEffect changes strength, morale and hit points when the effect's turn comes. So the effects
 * must be played out before the next FireNext, or that shot would be aimed and computed from old
 * strengths.
 */
#include "combat/combat_round.h"

#include <algorithm>
#include <array>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <utility>

#include "combat/area_links.h"
#include "media/log.h"
#include "media/random.h"
#include "media/sjis.h"
#include "script/script_vars.h"
#include "world/camp_affinity.h"
#include "world/operations.h"
#include "world/tables.h"
#include "world/vocabulary.h"

namespace {

constexpr int kWeatherFine = 0;
constexpr int kWeatherCloudy = 1;

bool IsInfantryKind(int kind) {
    return kind == kKindInfantry || kind == kKindArmouredInfantry;
}
// Kinds whose damage is reported as a word instead of a number, and whose loss is reported as a
// sinking.
bool IsShipKind(int kind) {
    return kind == 17 || kind == 18 || kind == kKindAircraftCarrier || kind == kKindTransportShip;
}
// Shots per queue entry. FireNext leaves the unit at the front until they are used up, so a rocket
// launcher fires three times in a row.
int InitialSalvos(const TButai& unit) {
    return UnitKind(unit) == kKindRocketLauncher ? 3 : 1;
}
bool Alive(const TButai* unit) {
    return unit != nullptr && unit->Strength > 0;
}
// A land unit whose first cargo place holds living infantry (kind 15).
bool CarriesLivingInfantry(const TButai& unit) {
    const TButai* cargo = unit.Carried[0];
    return UnitCategory(unit) == kCategoryLand && cargo != nullptr && cargo->Strength > 0 &&
           UnitKind(*cargo) == kKindInfantry;
}
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}
std::string ArmsName(const TButai& unit) {
    return unit.Arms != nullptr ? unit.Arms->Name.Str() : std::string();
}
std::string ShortName(const TButai& unit) {
    return unit.Arms != nullptr ? unit.Arms->ShortName.Str() : std::string();
}
std::string CampName(const TCamp* camp) {
    return camp != nullptr && camp->Rec != nullptr ? camp->Rec->Name.Str() : std::string();
}
int CampIndex(const TButai& unit) {
    return unit.Camp != nullptr ? unit.Camp->Index : -1;
}
// Adds the unit's bonus to the arms rating. FireNext tests the raw rating for 0 against a unit
// target, so a bonus alone does not open up a new kind of unit target. Arms must not be null.
int AttackValue(const TButai& firer, int ratingIndex) {
    return firer.Arms->Attack[ratingIndex] + firer.PowerBonus;
}
double StrengthShare(const TButai& unit) {
    return unit.MaxStrength != 0 ? double(unit.Strength) / unit.MaxStrength : 0.0;
}
// Morale 100 gives 1.0 and 50 gives 0.6. Zero morale is a special case that gives 0, not 0.2, so
// such a unit does no damage to other units.
double MoraleFactor(const TButai& unit) {
    return unit.Morale != 0 ? unit.Morale / 125.0 + 0.2 : 0.0;
}
// Each point of fatigue divides the damage by another 1.2, so fatigue 4 divides it by about 2.07.
double FatigueDivisor(const TButai& unit) {
    return unit.Fatigue != 0 ? std::pow(1.2, unit.Fatigue) : 1.0;
}

}  // namespace

// The result is both an index into the firer's Attack ratings and FireNext's choice of formula: 0
// is air, 1 is land, and 3 and 4 go to the ship formula. Unlisted kinds, negative ones included,
// fall through to 3.
int RatingIndexAgainstKind(int kind) {
    if (kind >= 0 && kind <= 7) return 0;
    if (kind >= 8 && kind <= 16) return 1;
    if (kind == kKindSubmarine) return 4;
    return 3;
}

// Under the default rounding mode 2.5 gives 2 and 3.5 gives 4. The clamp comes before the cast
// because converting an out-of-range double to an integer is undefined, and NaN or infinity
// becomes 0.
int32_t RoundHalfEven(double value) {
    if (!std::isfinite(value)) return 0;
    const double r = std::nearbyint(std::clamp(value, -2147483648.0, 2147483647.0));
    return static_cast<int32_t>(r);
}

// Keeps a blow from destroying the installation. Below 20 percent of its hit points the losses are
// divided by the cube of the shortfall, so 18 percent divides by 8 and 10 percent by 1000. Losses
// that still reach the remaining hit points become 0.
int SpareAreaSeat(int losses, int hp, int maxHp) {
    const int p = maxHp != 0 ? static_cast<int>(int64_t{hp} * 100 / maxHp) : 0;
    if (p < 20) {
        const int64_t cube = int64_t{20 - p} * (20 - p) * (20 - p);
        losses = static_cast<int>(losses / cube);
    }
    if (maxHp > 0) {
        // Up to three halvings while less than a tenth would remain. With 100 of 100 hit points,
        // losses of 95 become 47 and stay there, while 800 goes to 400, 200 and 100 and is then
        // refused by the return below.
        for (int i = 0; i < 3; ++i) {
            if (double(int64_t{hp} - losses) / maxHp < 0.1) losses /= 2;
        }
    }
    return losses >= hp ? 0 : losses;
}

// Works on the strength left after the hit, in steps of 30 percent: 80 minus 20 out of 100 leaves
// 60, which gives index 2. A higher index means a healthier ship. The strength passed in must be
// the one before the hit.
int ShipDamageWordIndex(int strength, int losses, int maxStrength) {
    if (maxStrength <= 0) return 0;
    return std::clamp(RoundHalfEven(double(strength - losses) * 100 / maxStrength / 30), 0, 3);
}

// Fills in the arguments as strings for both %s and %d. With a single placeholder the two
// arguments are joined there, so a camp name and a unit name can share one %s. With more, they go
// in turn and a third placeholder gets nothing.
std::string TEffect::Text() const {
    std::string out;
    int used = 0;
    size_t placeholders = 0;
    // Written as i + 1 < size because size() - 1 would wrap around on an empty format.
    for (size_t i = 0; i + 1 < Format.size(); ++i) {
        if (Format[i] == '%' && (Format[i + 1] == 's' || Format[i + 1] == 'd')) ++placeholders;
    }
    for (size_t i = 0; i < Format.size(); ++i) {
        if (Format[i] == '%' && i + 1 < Format.size() &&
            (Format[i + 1] == 's' || Format[i + 1] == 'd')) {
            if (placeholders == 1) {
                out += Arg1 + Arg2;
            } else {
                out += used == 0 ? Arg1 : used == 1 ? Arg2 : std::string();
            }
            ++used;
            // Steps over the letter; the loop's own increment steps over the percent sign.
            ++i;
            continue;
        }
        out += Format[i];
    }
    return out;
}

TCombatRound::TCombatRound(TCombatInfo& info, bool shown) : info_(info), shown_(shown) {}

// Attackers come first, then defenders, each by place. SetupRound relies on this order for ties,
// and it also fixes the order in which random numbers are drawn.
std::vector<TButai*> TCombatRound::PlacedUnits() const {
    std::vector<TButai*> units;
    for (int side : {kSideAttacker, kSideDefender}) {
        for (int place = 0; place < kPlacesPerSide; ++place) {
            if (TButai* unit = info_.PlaceOf(side, place)) units.push_back(unit);
        }
    }
    return units;
}

void TCombatRound::QueueNotice(int kind, std::string format, std::string arg1, std::string arg2,
                               bool destroyed, TButai* unit) {
    TEffect effect;
    effect.Kind = kind;
    effect.Unit = unit;
    effect.Format = std::move(format);
    effect.Arg1 = std::move(arg1);
    effect.Arg2 = std::move(arg2);
    effect.Destroyed = destroyed ? 1 : 0;
    effects_.push_back(std::move(effect));
}

// Must run once before the first FireNext: it writes the Side, Place, EarlyFire and Salvos that
// targeting reads. A second call would add another point of fatigue to each placed unit.
void TCombatRound::SetupRound() {
    queue_.clear();
    // The attacked-by bit of the attacking camp in the owner's game-state entry
    // (camps 0..2 have no bit).
    if (info_.TargetInst != nullptr && info_.TargetInst->Area != nullptr &&
        info_.TargetInst->Area->Owner != nullptr && info_.AtkCamp != nullptr &&
        info_.AtkCamp->Index >= 3) {
        const int owner = info_.TargetInst->Area->Owner->Index;
        if (owner >= 0 && kVarBattleState + owner < kScriptVarCount) {
            // Camp 3 sets bit 0 and camp 34 sets bit 31; the remainder keeps the shift within 32
            // bits. The bit is or-ed in, so marks left by other attackers stay.
            ScriptVars[kVarBattleState + owner] |=
                static_cast<int32_t>(1u << ((info_.AtkCamp->Index - 3) % 32));
        }
    }
    const bool player_defends = info_.DefCamp != nullptr && info_.DefCamp == PlayerCamp;
    for (int side : {kSideAttacker, kSideDefender}) {
        // The player's side is drawn on the left when defending; in other cases the attackers are
        // on the left. Left places are 0..5 and right places 7..12, so 6 stays unused.
        const bool left = (side == kSideDefender) == player_defends;
        for (int place = 0; place < kPlacesPerSide; ++place) {
            TButai* unit = info_.PlaceOf(side, place);
            if (unit == nullptr) continue;
            unit->Side = side;
            unit->Place = place;
            unit->DisplayPlace = left ? place : place + 7;
        }
    }
    DebugLog("ATK " + std::to_string(info_.AtkDomain) + " DEF " + std::to_string(info_.DefDomain));
    const std::vector<TButai*> units = PlacedUnits();
    for (TButai* unit : units) {
        unit->EarlyFire = 0;
        ++unit->Fatigue;
    }
    if (info_.Area != nullptr) RecountArea(*info_.Area);
    // Has to come before the entries are built, because the lag below depends on who holds the
    // initiative.
    ScoutForInitiative();

    // Speeds.
    std::vector<int> speed(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        TButai& unit = *units[i];
        speed[i] = unit.Arms != nullptr ? unit.Arms->ArmsParam23 : 0;
        // The adjustments below apply to places 0..4; place 5 keeps the speed listed for its arms.
        const bool first_five = unit.Place < 5;
        if (!first_five) continue;
        // When air meets land, the air side gains 20 and the land side is halved. A speed of 50
        // becomes 70 and earns four entries, or 25 and earns two, where an unadjusted 50 earns
        // three.
        const bool fast_side = (info_.AtkDomain == kDomainAir && info_.DefDomain == kDomainLand &&
                                unit.Side == kSideAttacker) ||
                               (info_.DefDomain == kDomainAir && info_.AtkDomain == kDomainLand &&
                                unit.Side == kSideDefender);
        const bool slow_side = (info_.AtkDomain == kDomainAir && info_.DefDomain == kDomainLand &&
                                unit.Side == kSideDefender) ||
                               (info_.DefDomain == kDomainAir && info_.AtkDomain == kDomainLand &&
                                unit.Side == kSideAttacker);
        if (fast_side) speed[i] += 20;
        if (slow_side) speed[i] /= 2;
        // Overrides the adjustments above, so it must stay after them. Speed 0 meets the first
        // threshold alone, which leaves one entry.
        if (UnitKind(unit) == kKindTankDestroyer || UnitKind(unit) == kKindRocketPlane)
            speed[i] = 0;
    }

    // Four passes; a unit gets an entry in each pass whose threshold its speed meets.
    struct TEntry {
        int64_t Value;
        TButai* Unit;
    };
    std::vector<TEntry> entries;
    // The thresholds are 0, 20, 40 and 60. A unit with a negative speed would get no entry at all.
    for (int t = 0; t < 4; ++t) {
        const int threshold = 20 * t;
        for (size_t i = 0; i < units.size(); ++i) {
            if (speed[i] < threshold) continue;
            TButai& unit = *units[i];
            const bool bombards = unit.Arms != nullptr && unit.Arms->CanBombard != 0;
            // A unit that can bombard is held back only when air fights air; other units are held
            // back unless land attacks air. The pass plays no part, so a unit gets the same answer
            // in each one.
            const bool delayed =
                bombards ? info_.AtkDomain == kDomainAir && info_.DefDomain == kDomainAir
                         : !(info_.AtkDomain == kDomainLand && info_.DefDomain == kDomainAir);
            unit.InitKey = delayed ? 4096 : 0;
            // Has to be tested before the category weight and the random part are added. EarlyFire
            // later sends ChooseTarget down its indirect branch.
            if (unit.InitKey < 4096) unit.EarlyFire = 1;
            // Smaller keys fire sooner. With the random 0..255 added, the default group spans
            // 128..383, sea 256..511, and land and boats 512..767. So the default group and sea
            // can overlap, while land and boats come after both within the same delay class.
            switch (UnitCategory(unit)) {
                case kCategoryLand:
                case kCategoryBoat:
                    unit.InitKey += 512;
                    break;
                case kCategorySea:
                    unit.InitKey += 256;
                    break;
                default:
                    unit.InitKey += 128;
                    break;
            }
            unit.InitKey += Random(256);
            unit.Salvos = InitialSalvos(unit);
            // Without the initiative a side is moved back one whole pass, so its first shots
            // compete with the enemy's second ones. When nobody holds the initiative, neither side
            // lags.
            const int lag =
                info_.Initiative != kInitiativeNone && !info_.HoldsInitiative(unit.Side);
            // The largest key is 4096 + 512 + 255 = 4863, well below 65536, so a later pass cannot
            // overtake an earlier one. The value is copied here because InitKey is rewritten in
            // each pass.
            entries.push_back({unit.InitKey + int64_t{t + lag} * 65536, &unit});
        }
    }
    // The sort is stable, so equal values keep the order of insertion: the earlier pass first,
    // then attackers before defenders.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TEntry& a, const TEntry& b) { return a.Value < b.Value; });
    for (const TEntry& entry : entries) queue_.push_back(entry.Unit);
    for (TButai* unit : units) {
        unit->Pending = 0;
        for (TButai* cargo : unit->Carried) {
            if (cargo != nullptr && UnitKind(*cargo) == kKindInfantry) cargo->Pending = 0;
        }
    }
}

// Each side rolls once for each neighbouring area that is held by an ally and bases allied
// aircraft or boats. A roll counts when it is below the camp's radar bonus plus 15, and the
// highest counting roll wins. With a bonus of 20, rolls of 12, 30 and 70 leave 30 as the best.
void TCombatRound::ScoutForInitiative() {
    info_.Initiative = kInitiativeNone;
    // If either side fights on land, or there is no area, the initiative stays at none.
    if (info_.AtkDomain == kDomainLand || info_.DefDomain == kDomainLand || info_.Area == nullptr)
        return;
    const TAreaRec& rec = *info_.Area->Rec;
    const TWorld* world = info_.Area->World;
    int best[2] = {0, 0};
    const TCamp* camps[2] = {info_.AtkCamp, info_.DefCamp};
    const int used = UsedNeighbourCount(rec);
    for (int k = 0; k < used && world != nullptr; ++k) {
        if (rec.NeighbourIndex[k] <= 0) continue;
        const TArea* neighbour = world->AreaAt(rec.NeighbourIndex[k]);
        if (neighbour == nullptr || neighbour->Owner == nullptr) continue;
        for (int side : {kSideAttacker, kSideDefender}) {
            const TCamp* camp = camps[side];
            if (camp == nullptr || !IsAllied(CampRelation(*neighbour->Owner, *camp))) continue;
            bool flyers = false;
            for (const TInst* inst : neighbour->Slots) {
                if (inst == nullptr) continue;
                for (const TButai* unit : inst->Units) {
                    const int category = UnitCategory(*unit);
                    if ((category == kCategoryAir || category == kCategoryBoat) &&
                        unit->Camp != nullptr &&
                        IsAllied(CampRelation(*unit->Camp, *neighbour->Owner))) {
                        flyers = true;
                    }
                }
            }
            // The number of flyers does not matter: one suitable unit earns the area's single
            // roll.
            if (!flyers) continue;
            const int d = Random(100);
            const int bonus = camp->Rec != nullptr ? camp->Rec->Work15c0Radar : 0;
            if (d < bonus + 15 && d > best[side]) best[side] = d;
        }
    }
    // The attacker needs a strictly better roll. A tie, including no counting roll on either side,
    // goes to the defender, so past the guard above one side always gets the initiative.
    const bool attacker = best[kSideDefender] < best[kSideAttacker];
    info_.Initiative = attacker ? kInitiativeAttacker : kInitiativeDefender;
    QueueNotice(kEffectNotice, SJ("%sが先制に成功した！"),
                CampName(attacker ? info_.AtkCamp : info_.DefCamp), "");
}

// Takes breakdown losses from strength at once, before the first shot; the queued text only
// reports them. The airborne notice is queued on any difficulty.
void TCombatRound::ApplyBreakdowns(bool hard) {
    if (info_.TargetInst != nullptr && UnderAirborneAttack(*info_.TargetInst)) {
        QueueNotice(kEffectNotice, SJ("空挺部隊が作戦行動中"), "", "");
    }
    if (!hard) return;
    for (TButai* unit : PlacedUnits()) {
        if (UnitCategory(*unit) == kCategorySea || unit->Arms == nullptr) continue;
        // The roll is a percentage of strength. With a parameter of 3 and fatigue 2 the bound is
        // 25; a roll of 20 on strength 10 costs 2. The bound can pass 100, hence the cap below.
        // The 64-bit product and the clamp prevent overflow.
        const int p = Random(static_cast<int32_t>(std::clamp<int64_t>(
            (int64_t{unit->Arms->ArmsParam24} + unit->Fatigue) * 5, INT32_MIN, INT32_MAX)));
        int loss = static_cast<int>(int64_t{p} * unit->Strength / 100);
        const bool whole = loss >= unit->Strength;
        if (whole) loss = unit->Strength;
        unit->BreakdownLoss = loss;
        unit->Strength -= loss;
        // Other camps take their losses without a notice.
        if (unit->Camp == PlayerCamp && loss > 0) {
            QueueNotice(kEffectBreakdown, SJ("%sは、%d機が故障により損耗"), ArmsName(*unit),
                        std::to_string(loss), whole, unit);
        }
    }
}

bool TCombatRound::InstOwnerAlliedWithDefender() const {
    const TInst* inst = info_.TargetInst;
    return inst != nullptr && inst->Area != nullptr && inst->Area->Owner != nullptr &&
           info_.DefCamp != nullptr && IsAllied(CampRelation(*inst->Area->Owner, *info_.DefCamp));
}

// Returns an empty target when there is no shot to take. Early firers shoot indirectly and can
// reach both enemy rows; the others shoot from the front row, and the enemy's front row shields
// its rear. Only an attacker may aim at the installation, and only while its area's owner is
// allied with the defender.
TShotTarget TCombatRound::ChooseTarget(TButai& firer) {
    const int enemy = 1 - firer.Side;
    const bool attacker = firer.Side == kSideAttacker;
    const int kind = UnitKind(firer);
    const bool bomber_kind = kind == kKindBomber || kind == kKindMortar;
    const bool inst_allowed = attacker && InstOwnerAlliedWithDefender();
    TShotTarget target;
    auto inst_target = [&]() {
        target.Inst = info_.TargetInst;
        return target;
    };
    if (firer.EarlyFire) {
        DebugLog(SJ("間接"));
        // On land, with the defender not in the air, these kinds go for the installation even when
        // enemy units are alive.
        if (bomber_kind && inst_allowed && info_.Area != nullptr && IsLandArea(*info_.Area) &&
            info_.DefDomain != kDomainAir) {
            return inst_target();
        }
        if (kind == kKindRocketLauncher) {
            bool rear_alive = false;
            for (int place = kPlacesPerRow; place < kPlacesPerSide; ++place) {
                rear_alive = rear_alive || Alive(info_.PlaceOf(enemy, place));
            }
            // Salvos counts down 3, 2, 1, so the three shots sweep columns 2, 1 and 0. They go to
            // the rear row while anything lives there, and otherwise to the front.
            const int column = std::clamp(firer.Salvos, 1, kPlacesPerRow) - 1;
            TButai* aimed = info_.PlaceOf(enemy, rear_alive ? kPlacesPerRow + column : column);
            if (Alive(aimed)) {
                target.Unit = aimed;
                return target;
            }
            if (rear_alive) return target;  // its column is empty: no shot
        } else {
            std::array<int, kPlacesPerSide> order{0, 1, 2, 3, 4, 5};
            // Walking a shuffled list finds a living unit in one pass, without rolling again for
            // empty places.
            for (int i = 0; i < kPlacesPerSide; ++i) std::swap(order[i], order[Random(6)]);
            for (int place : order) {
                if (Alive(info_.PlaceOf(enemy, place))) {
                    target.Unit = info_.PlaceOf(enemy, place);
                    return target;
                }
            }
        }
        // Reached when no enemy unit is left, or when a rocket launcher faces an empty rear row
        // and an empty front column.
        if (inst_allowed) return inst_target();
        return target;
    }
    DebugLog(SJ("直接"));
    if (firer.Place >= kPlacesPerRow) return target;  // only the front row fires directly
    if (bomber_kind && inst_allowed) return inst_target();
    auto pick_row = [&](int first) -> TButai* {
        std::array<int, kPlacesPerRow> order{0, 1, 2};
        for (int i = 0; i < kPlacesPerRow; ++i) std::swap(order[i], order[Random(3)]);
        for (int column : order) {
            if (Alive(info_.PlaceOf(enemy, first + column)))
                return info_.PlaceOf(enemy, first + column);
        }
        return nullptr;
    };
    target.Unit = pick_row(0);
    if (target.Unit == nullptr) {
        DebugLog(SJ("直接->前列なしなので、後列選択"));
        target.Unit = pick_row(kPlacesPerRow);
    }
    if (target.Unit == nullptr && inst_allowed) return inst_target();
    return target;
}

// A garrison firing in its home area does triple damage and takes a quarter of it. If both units
// are at home the factor is 3 / 4 = 0.75.
double TCombatRound::HomeFactor(const TButai& firer, const TButai& target) const {
    if (info_.Area == nullptr) return 1.0;
    double factor = 1.0;
    if (firer.GarrisonArea == info_.Area->Index) factor *= 3;
    if (target.GarrisonArea == info_.Area->Index) factor /= 4;
    return factor;
}

// Each call is a separate percentage roll, and fine weather draws no random number. The land
// formula calls it for each shot; the other formulas call it once for the whole attack.
bool TCombatRound::WeatherCancels(int cloudyChance, int worseChance) {
    const int weather = info_.Area != nullptr ? info_.Area->Rec->Weather : kWeatherFine;
    if (weather == kWeatherFine) return false;
    const int chance = weather == kWeatherCloudy ? cloudyChance : worseChance;
    return Random(100) < chance;
}

// One roll decides the fire of the whole unit. The result may exceed the target's strength;
// FireNext caps it.
int TCombatRound::LossesAgainstAir(TButai& f, TButai& t) {
    const TArmsRec& fa = *f.Arms;
    const TArmsRec& ta = *t.Arms;
    const double attack = AttackValue(f, 0);
    // Half of the firer's surplus in strength: 10 against 4 gives 3, and a weaker firer gets 0.
    const int edge = std::max(0, (f.Strength - t.Strength) / 2);
    const bool air_group = IsAirGroup(f);
    int own = 0, div = 7;
    if (air_group) {
        own = fa.Mobility;
        div = 1;
    } else if (fa.Category == kCategorySea) {
        div = 8;
    }
    // The same roll sets the power, 50 to 99 percent of the attack, and decides the critical hit,
    // which needs a low roll. An attack of 40 with a roll of 3 gives 21.2, or 212 as a critical.
    const int r = Random(50);
    double w = attack * (r + 50) / 100;
    if (fa.Category == kCategoryAir && ta.Category == kCategoryAir && ta.Mobility != 0) {
        w = fa.Mobility * w / ta.Mobility;
    }
    w *= HomeFactor(f, t);
    w *= StrengthShare(f);
    if (info_.HoldsInitiative(f.Side)) w *= 1.2;
    int ev = ta.Mobility * t.Morale / 100 - own;
    bool critical;
    if (air_group) {
        // The threshold is 5 for a firer more than twice as mobile as its target, 3 for a merely
        // faster one and 1 otherwise.
        const int c = 2 * ta.Mobility < fa.Mobility ? 5 : ta.Mobility < fa.Mobility ? 3 : 1;
        critical = r - ev / 10 < c;
    } else {
        critical = r < 5;
    }
    if (critical) w *= 10;
    if (!air_group) ev = ev * 6 / 5;
    if (fa.Kind == kKindAntiAir && ta.Kind == kKindBomber) w *= 1.5;
    double x = RoundHalfEven(RandomReal() * ev);
    // A tired target dodges less: fatigue 4 halves its evasion.
    if (t.Fatigue != 0) x = std::trunc(x / std::sqrt(double(t.Fatigue)));
    DebugLog(SJ("対空攻基 ") + Number(w) + SJ("回避 ") + Number(x));
    w = (100 - x + edge) * w / 133;
    w = MoraleFactor(f) * w;
    w /= FatigueDivisor(f);
    DebugLog(SJ("打撃") + Number(w));
    // The divisor is 1 for the air group, 8 for ships and 7 for the rest. A value of 70 thus costs
    // the target 35 from aircraft but 5 from ground fire.
    int losses = std::max(0, RoundHalfEven(w / 2 / div));
    // A submarine keeps its result in one roll out of a hundred.
    if (fa.Kind == kKindSubmarine && Random(100) != 0) losses = 0;
    return losses;
}

// Each point of the firer's strength fires its own shot and can take at most one point, so the
// losses never exceed the firer's strength. The target is not changed in the loop, so all shots
// face the same state.
int TCombatRound::LossesAgainstLand(TButai& f, TButai& t) {
    const TArmsRec& fa = *f.Arms;
    const TArmsRec& ta = *t.Arms;
    const double attack = AttackValue(f, 1);
    const int edge = std::max(0, (f.Strength - t.Strength) / 2);
    const bool air_group = IsAirGroup(f);
    int cover = 0;
    // Cover is for a defender allied with the area's owner, and it is lost while the installation
    // is under airborne attack. The cap of 50 leaves nearly half of the shots a chance.
    if (info_.Area != nullptr && t.Side == kSideDefender && t.Camp != nullptr &&
        info_.Area->Owner != nullptr && IsAllied(CampRelation(*t.Camp, *info_.Area->Owner)) &&
        (info_.TargetInst == nullptr || !UnderAirborneAttack(*info_.TargetInst))) {
        cover = std::min(info_.Area->Grade, 50);
    }
    const double affinity_ft = Affinity(CampIndex(f), CampIndex(t)) / 10.0;
    const int affinity_tf = Affinity(CampIndex(t), CampIndex(f));
    int losses = 0;
    for (int point = 0; point < f.Strength; ++point) {
        // The comparison includes equality, so cover 30 stops 31 shots in 100 and cover 0 still
        // stops 1.
        if (cover >= Random(100)) continue;  // the shot misses in the cover
        const int r = Random(50);
        double w = attack * (r + 50) / 100 * affinity_ft;
        double bomb = fa.CanBombard + 1;
        // Defence 40 at morale 50 and affinity 10 gives 40 * 75 / 100 = 30 armour. A fall in
        // morale can take away at most half of the defence.
        int armour = ta.Defense * (t.Morale / 2 + 50) / 100 * affinity_tf / 10;
        if (air_group) {
            bomb = 1.3;
            armour /= 4;
            if (WeatherCancels(20, 40)) w = 0;
        }
        w *= HomeFactor(f, t);
        // Out of 50 equally likely rolls, 5, 3 or 1 are critical, which is 10, 6 or 2 percent.
        const int c = (ta.Defense < fa.Attack[1] || fa.Category == kCategoryAir) ? 5
                      : ta.Defense < 2 * fa.Attack[1]                            ? 3
                                                                                 : 1;
        if (r < c) w *= 10;
        if (t.Fatigue != 0)
            armour = static_cast<int>(std::trunc(armour / std::sqrt(double(t.Fatigue))));
        DebugLog(SJ("対陸攻基:") + Number(w) + SJ(" 回避:") + std::to_string(armour));
        const int s = 100 - Random(ta.Mobility * t.Morale / 100) - cover + edge;
        w = s * w / 133;
        w = w / (bomb * 2);
        DebugLog(SJ(" 地形:") + std::to_string(cover) + SJ(" 距離:") + Number(bomb * 2) +
                 SJ(" 攻:") + Number(w));
        // Armour is subtracted at 50 to 99 percent of its value, so 30 armour with a roll of 25
        // takes off 22.5. A shot cancelled by weather cannot score.
        w = w - (Random(50) + 50) * armour / 100;
        w = MoraleFactor(f) * w;
        w /= FatigueDivisor(f);
        DebugLog(SJ("打撃") + Number(w));
        if (w > 1) ++losses;
    }
    return losses;
}

// One roll decides for the whole unit. The rating index matches RatingIndexAgainstKind, which is
// how FireNext came to choose this formula.
int TCombatRound::LossesAgainstShip(TButai& f, TButai& t) {
    const TArmsRec& fa = *f.Arms;
    const TArmsRec& ta = *t.Arms;
    const bool submarine = ta.Kind == kKindSubmarine;
    const double attack = AttackValue(f, submarine ? 4 : 3);
    const bool air_group = IsAirGroup(f);
    const double bomb = air_group ? 1.3 : 1.0;
    const int r = Random(75);
    double w = attack * (r + 75) / 100;
    w *= HomeFactor(f, t);
    if (r == 0) w *= 1.5;
    w *= StrengthShare(f);
    // Defence 20 halves the power and defence 5 doubles it. Zero is skipped to avoid a division by
    // zero.
    if (ta.Defense != 0) w = w / (ta.Defense / 10.0);
    w *= fa.Range / 10 + 1;
    // This also applies when neither side holds the initiative.
    if (!info_.HoldsInitiative(f.Side)) w /= 1.2;
    bool cancelled = false;
    // Weather can stop aircraft and ships here; units of other categories are not affected.
    if (air_group) {
        cancelled = WeatherCancels(10, 25);
    } else if (fa.Category == kCategorySea) {
        cancelled = WeatherCancels(30, 60);
    }
    if (cancelled) w = 0;
    w /= FatigueDivisor(f);
    w = MoraleFactor(f) * w;
    DebugLog(SJ("対海攻基 ") + Number(w));
    // With mobility 40 and morale 50 a submarine gets 10 and another ship 5 + 30 = 35, because
    // most of a surface ship's evasion does not depend on morale.
    const int tev = submarine ? ta.Mobility * t.Morale * t.Morale / 10000
                              : ta.Mobility * t.Morale / 400 + ta.Mobility * 75 / 100;
    const int fev = fa.Mobility * f.Morale / 100;
    // With 35 for the target and 30 for the firer, a roll of 60 or more misses, since 60 + 35 - 45
    // = 50.
    if (Random(100) + tev - 1.5 * fev >= 50) {
        w = 0;
    } else {
        w = w / bomb;
    }
    DebugLog(SJ(" 攻 ") + Number(w) + " _b " + std::to_string(fev) + " _t " + std::to_string(tev));
    // Defence counts a second time, now as a flat deduction: 35.4 against defence 20 leaves 15.
    int losses = w - ta.Defense > 0 ? RoundHalfEven(w) - ta.Defense : 0;
    if (f.Morale == 0) losses = 0;
    DebugLog(" DEF " + std::to_string(ta.Defense) + " Dam " + std::to_string(losses));
    return std::max(0, losses);
}

// Returns the damage without applying it, but has two immediate effects: a missile is used up and
// the installation may be marked as seized. Calling it just to preview a result would change the
// battle.
int TCombatRound::LossesAgainstInst(TButai& f, TInst& inst) {
    const TArmsRec& fa = *f.Arms;
    const int e = inst.Area != nullptr ? inst.Area->Grade : 0;
    const bool air_group = IsAirGroup(f);
    const bool missile = fa.Category == kCategoryMissile;
    // The area's grade can stop the attack outright, and 30 stops 31 in 100. Aircraft and missiles
    // skip this test, but the grade still weakens them in the formula below.
    if (!air_group && !missile && e >= Random(100)) return 0;
    double w = double(AttackValue(f, kRatingInstallation)) * (Random(50) + 50) / 100;
    w = (100 - e) * w / 133;
    double bomb = fa.CanBombard + 1;
    bool cancelled = false;
    if (air_group) {
        bomb = 1.3;
        cancelled = WeatherCancels(10, 25);
    }
    if (cancelled) w = 0;
    // With morale 100, a roll of 20, a power of 40 and a divisor of 1, this is 70 * 4 / 100 = 2.8,
    // rounded to 3.
    int losses = RoundHalfEven((Random(f.Morale / 2) + 50) * (w / (bomb * 10)) / 100);
    // Evaluation stops at the first true part, so the one-in-six roll is drawn for mortars alone.
    const bool doubled = IsInfantryKind(fa.Kind) || (fa.Kind == kKindMortar && Random(6) == 0) ||
                         CarriesLivingInfantry(f);
    if (doubled) losses *= 2;
    const TInstRec& rec = inst.Rec;
    // Limits air, boat and missile attacks on the installation in slot 0. It follows the doubling,
    // so that doubling cannot break the limit.
    if (inst.SlotIndex == 0 && fa.Attack[2] < 1000 &&
        (fa.Category == kCategoryAir || fa.Category == kCategoryBoat || missile)) {
        losses = SpareAreaSeat(losses, rec.HP, rec.MaxHP);
    }
    if (w < 0) losses = 0;
    losses = std::clamp(losses, 0, std::max(0, rec.HP));
    if (missile) f.Strength = 0;  // used up
    // The clamp above makes equality mean that the last hit point falls. Only infantry, on foot or
    // carried by a land unit, turns that into a seizure.
    if (losses == rec.HP && losses > 0 && (IsInfantryKind(fa.Kind) || CarriesLivingInfantry(f))) {
        inst.Rec.Seized[0] = 1;
    }
    return losses;
}

// Handles one shot and returns false only when the queue is empty. True can also mean that a dead
// unit's entry was dropped or that no target was found, so callers should simply keep calling.
bool TCombatRound::FireNext() {
    if (queue_.empty()) return false;
    TButai& f = *queue_.front();
    // Entries of units destroyed earlier in the round stay in the queue and are discarded here.
    if (f.Strength == 0 || f.Arms == nullptr) {
        queue_.pop_front();
        f.Salvos = InitialSalvos(f);
        return true;
    }
    DebugLog("--------------------");
    DebugLog(SJ("攻撃者：") + ArmsName(f));
    TShotTarget target = ChooseTarget(f);
    // A unit target that the firer has no rating against is dropped without choosing another, so
    // the shot is lost.
    if (target.Unit != nullptr && target.Unit->Arms != nullptr &&
        f.Arms->Attack[RatingIndexAgainstKind(target.Unit->Arms->Kind)] == 0) {
        target.Unit = nullptr;
    }
    if (target.Inst != nullptr && target.Inst->Rec.HP == 0) target.Inst = nullptr;
    int losses = 0;
    if (target.Unit != nullptr && target.Unit->Arms != nullptr) {
        TButai& t = *target.Unit;
        DebugLog("BU:" + ArmsName(f) + " TG:" + std::to_string(t.Arms->Kind));
        switch (RatingIndexAgainstKind(t.Arms->Kind)) {
            case 0:
                losses = LossesAgainstAir(f, t);
                break;
            case 1:
                losses = LossesAgainstLand(f, t);
                break;
            default:
                losses = LossesAgainstShip(f, t);
                break;
        }
        // QueueShotEffects recognises destruction by losses equal to strength, which needs this
        // cap.
        losses = std::min(losses, std::max(0, t.Strength));
    } else if (target.Inst != nullptr) {
        DebugLog("BU:" + ArmsName(f) + " TG:" + target.Inst->Rec.TypeName.Str());
        losses = LossesAgainstInst(f, *target.Inst);
    }
    // Firing costs fatigue + 1 morale, even without a target: 4 points at fatigue 3. It comes
    // after the loss formulas, so the current shot still uses the old morale.
    f.Morale = std::max(0, f.Morale - (f.Fatigue + 1));
    if (target.Any()) {
        if (shown_) {
            QueueShotEffects(f, target, losses);
        } else {
            ApplyAutomatic(target, losses);
        }
    }
    AirborneDrop(f);
    if (--f.Salvos < 1) {
        queue_.pop_front();
        f.Salvos = InitialSalvos(f);
    }
    return true;
}

// Takes off strength or hit points only. The target's morale and any carried unit stay as they
// were, unlike in PlayEffect.
void TCombatRound::ApplyAutomatic(const TShotTarget& target, int losses) {
    if (target.Unit != nullptr) {
        TButai& t = *target.Unit;
        t.Strength = std::max(0, t.Strength - losses);
        DebugLog(SJ("被害者：") + ShortName(t) + ":dam=" + std::to_string(losses));
        if (t.Strength == 0) DebugLog(SJ("撃破：") + ShortName(t));
    } else if (target.Inst != nullptr) {
        TInstRec& rec = target.Inst->Rec;
        if (rec.HP > 0) rec.HP = std::max(0, rec.HP - losses);
        DebugLog(SJ("被害施設：") + rec.TypeName.Str());
    }
}

// Queues the attack line, the hit, and then the loss of mounted infantry and the destruction if
// they apply. Strength is still the value before the hit throughout. The target must hold a unit
// or an installation.
void TCombatRound::QueueShotEffects(TButai& f, const TShotTarget& target, int losses) {
    const int kind = UnitKind(f);
    TEffect attack;
    attack.Kind = kEffectAttack;
    attack.Unit = &f;
    attack.Format = SJ("%s%sの攻撃");
    attack.Arg1 = CampName(f.Camp);
    attack.Arg2 = ArmsName(f);
    attack.Sound = kind == kKindFighter                           ? 122
                   : kind == kKindAttacker || kind == kKindBomber ? 123
                   : IsInfantryKind(kind)                         ? 122
                                                                  : 121;
    if (target.Unit != nullptr && IsAirGroup(*target.Unit)) attack.Sound = 122;
    effects_.push_back(attack);

    TEffect hit;
    hit.Kind = kEffectHit;
    hit.Unit = target.Unit;
    hit.Inst = target.Unit == nullptr ? target.Inst : nullptr;
    hit.Damage = losses;
    const std::string name =
        target.Unit != nullptr ? ArmsName(*target.Unit) : target.Inst->Rec.TypeName.Str();
    if (losses > 0) {
        const TButai* t = target.Unit;
        if (t != nullptr && IsShipKind(UnitKind(*t)) && t->MaxStrength > 0) {
            hit.Format = SJ("%sは、") +
                         CombatDamageWord(ShipDamageWordIndex(t->Strength, losses, t->MaxStrength));
            hit.Arg1 = name;
        } else {
            hit.Format = SJ("%sは、%sの損傷を受けた");
            hit.Arg1 = name;
            hit.Arg2 = std::to_string(losses);
        }
    } else {
        hit.Format = SJ("%sには、被害なし");
        hit.Arg1 = name;
    }
    const int target_group =
        target.Unit != nullptr && target.Unit->Arms ? CombatGroup(target.Unit->Arms->Category) : 0;
    // The firer's group is in the high byte, so sea against air is 258. Zero means land against
    // land, which PlayEffect treats differently for morale.
    hit.Groups = CombatGroup(f.Arms->Category) * 256 + target_group;
    // Marks a land shot whose tripled attack is still below the target's defence, such as 10
    // against 40. If it does no damage, PlayEffect spares the target's morale.
    hit.Weak = target.Unit != nullptr && CombatGroup(f.Arms->Category) == kDomainLand &&
               target_group == kDomainLand && f.Arms->Attack[1] * 3 < target.Unit->Arms->Defense;
    effects_.push_back(hit);

    if (target.Unit == nullptr) return;
    TButai& t = *target.Unit;
    // Any loss at all to the carrier wipes out the infantry riding on it.
    if (losses > 0 && CarriesLivingInfantry(t)) {
        TEffect mounted;
        mounted.Kind = kEffectMountedLost;
        mounted.Unit = &t;
        mounted.Format = SJ("%sの跨乗歩兵は全滅");
        mounted.Arg1 = CampName(t.Camp);
        mounted.Arg2 = ShortName(t);
        mounted.Sound = 120;
        effects_.push_back(mounted);
    }
    if (losses == t.Strength && losses > 0) {
        TEffect destroyed;
        destroyed.Kind = kEffectDestroyed;
        destroyed.Unit = &t;
        destroyed.Format = IsShipKind(UnitKind(t)) ? SJ("%sは撃沈") : SJ("%sは全滅");
        destroyed.Arg1 = CampName(t.Camp);
        destroyed.Arg2 = ShortName(t);
        destroyed.Sound = 120;
        destroyed.Destroyed = 1;
        effects_.push_back(destroyed);
    }
}

// Drops living cargo from a surviving transport plane into an area whose owner is not allied with
// it, and bases it at the installation in slot 0. The move happens at once in both forms; only its
// text waits in the queue.
void TCombatRound::AirborneDrop(TButai& f) {
    TButai* cargo = f.Carried[0];
    if (UnitKind(f) != kKindTransportPlane || f.Strength <= 0 || cargo == nullptr ||
        cargo->Strength <= 0 || info_.Area == nullptr || info_.Area->Owner == nullptr ||
        f.Camp == nullptr || IsAllied(CampRelation(*info_.Area->Owner, *f.Camp)) ||
        info_.Area->Slots[0] == nullptr) {
        return;
    }
    if (shown_) {
        TEffect drop;
        drop.Kind = kEffectDestroyed;
        // Destroyed stays 0, so playing this effect writes its text without flagging the cargo as
        // destroyed.
        drop.Unit = cargo;
        drop.Format = SJ("%sは降下成功");
        drop.Arg1 = CampName(f.Camp);
        drop.Arg2 = ShortName(*cargo);
        drop.Sound = 125;
        effects_.push_back(drop);
    }
    Unload(f, 0, kStateAirborne);
    SetBase(*cargo, info_.Area->Slots[0]);
    ClearOrders(*cargo);
    cargo->UnitTail[2] = info_.TargetInst != nullptr ? info_.TargetInst->SlotIndex : 0;
}

// Applies one queued effect to the units and then adds its text to the roll. Effects must be
// played in queue order, as later ones assume that the hit has landed.
void TCombatRound::PlayEffect(const TEffect& effect) {
    if (effect.Kind == kEffectHit && effect.Unit != nullptr) {
        TButai& t = *effect.Unit;
        const int losses = effect.Damage;
        DebugLog(SJ("被害者：") + ShortName(t) + ":dam=" + std::to_string(losses));
        // The strength test also guards the division below.
        if (!(effect.Weak && losses == 0) && t.Strength > 0) {
            // Uses the strength before the hit. Losing 2 of 10 at fatigue 1 costs 2 * 2 * 100 / 10
            // + 1 = 41 morale, and a harmless shot still costs 1.
            const int amount = RoundHalfEven(double(t.Fatigue + 1) * losses * 100 / t.Strength) + 1;
            if (effect.Groups != 0 || t.Morale > 29) {
                t.Morale -= amount;
            } else {
                // In land combat, morale below 30 becomes harder to lower further. Morale 9 gives
                // c = 3 and a chance of 11 percent; morale 0 gives c = 30 and a chance that rounds
                // to 0.
                const int c = t.Morale + 1 > 0 ? 30 / (t.Morale + 1) : 30;
                if (Random(100) < RoundHalfEven(100.0 / (double(c) * c))) t.Morale -= amount;
            }
            t.Morale = std::max(0, t.Morale);
        }
        t.Strength = std::max(0, t.Strength - losses);
        // The cargo cannot outnumber the plane that carries it: a plane reduced to 4 leaves at
        // most 4 aboard. This needs the new strength, so it follows the subtraction.
        if (UnitKind(t) == kKindTransportPlane && t.Carried[0] != nullptr) {
            t.Carried[0]->Strength = std::min(t.Carried[0]->Strength, t.Strength);
        }
        if (t.Strength == 0) DebugLog(SJ("撃破：") + ShortName(t));
    } else if (effect.Kind == kEffectHit && effect.Inst != nullptr) {
        TInstRec& rec = effect.Inst->Rec;
        DebugLog(SJ("被害施設：") + rec.TypeName.Str());
        rec.HP = std::max(0, rec.HP - effect.Damage);
    } else if (effect.Kind == kEffectMountedLost && effect.Unit != nullptr &&
               effect.Unit->Carried[0] != nullptr) {
        effect.Unit->Carried[0]->Strength = 0;
    }
    if (effect.Destroyed && effect.Unit != nullptr) effect.Unit->DestroyedFlag = 1;
    const std::string text = effect.Text();
    roll_.push_back(text);
    DebugLog(text);
}

// Needs shown_ to be false, since FireNext would otherwise queue the losses and nothing here would
// play them. The clear drops the initiative notice queued during setup.
void TCombatRound::FightAutomatic() {
    SetupRound();
    effects_.clear();
    while (FireNext()) {
    }
}

// Plays all waiting effects before each shot, starting with the notices from setup and the
// breakdowns, so each target is chosen from current strengths.
void TCombatRound::FightShown(bool hard) {
    SetupRound();
    ApplyBreakdowns(hard);
    for (;;) {
        while (!effects_.empty()) {
            const TEffect effect = effects_.front();
            effects_.pop_front();
            PlayEffect(effect);
        }
        if (!FireNext()) break;
    }
}
