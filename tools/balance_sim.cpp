// Balance simulator: plays the shipped tables with a simple, attentive player and prints when
// the milestones fall, so that a change of a curve can be judged before anyone plays it.
//
//   balance_sim [--assets DIR] [--hours H] [--seed N] [--ads] [--csv]
//
// The tables are loaded through DataManager, so the simulator reads exactly what the game reads.
// The player taps create whenever a seed and a free place exist, fuses every pair at once, buys
// the cheapest affordable upgrade of each currency, claims achievements as soon as they are met,
// and uses Rage and Haste when a boss would otherwise outlast its countdown. With --ads the
// player also watches every offered video (boss bonus time, thief reward, seed boost, the two
// free shop videos).
//
// Scene values the tables do not hold are assumed below (kSeedCreateTime and the rest); they
// must follow the game scene if it changes them. Fight timing is coarse: damage is a stream
// (no shuriken flight, no overkill beyond a floor per kill), which is close at the frontier,
// where single throws are small next to an enemy's HP.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "engine/Application.h"
#include "engine/Log.h"

namespace {

constexpr float kSeedCreateTime = 10;   // GameManager.SeedCreateTime
constexpr int kDefaultSeedCount = 5;    // GameManager.DefaultSeedCount
constexpr int kStartThiefLevel = 3;     // GameManager.StartTheifBossLevel
// The first wait is 120 s and every later one 300 s, since Fight holds the index at the last
// entry.
constexpr int kThiefTime[] = {120, 300}; // GameManager.ThiefTime
constexpr int kBossBonusTime = 15;      // GameManager.BossBonusTime
constexpr double kMinKillTime = 0.6;    // a throw flies and an enemy comes out: kills take at least this
constexpr double kBossComeOut = 1.0;    // the countdown starts 1 s after the boss appears
// Length of one tick in seconds. All timers move in these steps, so a run of 12 hours takes 432000
// ticks.
constexpr double kStep = 0.1;

struct Options {
    double hours = 12;
    unsigned seed = 1;
    bool ads = false;
    bool csv = false;
};

// The whole game state of one run. Construct it, call StartWave once, then call Tick until the
// time is up. Without StartWave no minions are waiting and the first Fight would go straight to
// the boss.
struct Sim {
    // Held by reference, and table entries are used by pointer, so the loaded tables must outlive
    // the simulation and stay unchanged during it.
    const DataManager& dm;
    Options opt;
    std::mt19937 rng;

    double t = 0;
    int64_t gold = 0, diamond = 0;
    int seeds = kDefaultSeedCount;
    double seedAccum = 0;
    // The ascending order of the keys matters: Fuse depends on it. Entries with a count of zero
    // exist only while Fuse runs.
    std::map<int, int> ninjas;  // level -> count
    int maxNinja = 0;
    std::map<UpgradeDef, int> up;
    std::map<AchieveDef, int64_t> record;
    std::map<AchieveDef, int> achieveLevel;
    int enemyLevel = 1;

    // wave state
    int minionsLeft = 0;
    // One field serves minion, thief and boss in turn, so every change of opponent has to set it
    // anew.
    double enemyHpLeft = 0;  // HP left of the enemy being killed
    double enemyElapsed = 0;  // time spent on it
    bool bossMode = false;
    double bossTimer = 0;
    bool bossBonusUsed = false;
    bool thiefOn = false;
    double thiefAccum = 0;
    // Thieves met so far over the whole run. It picks the next waiting time and is not reset with
    // a wave.
    int thieves = 0;

    // skills
    double rageLeft = 0, accLeft = 0, boostLeft = 0;
    // Each cooldown also covers the time the skill is active, because UseSkill starts both
    // together.
    double rageCool = 0, accCool = 0, boostCool = 0;
    double shopCool[2] = {0, 0};

    int64_t kills = 0, bossKills = 0, bossFails = 0;
    int64_t goldEarned = 0;

    // Every kind in the tables starts at level 1. Value reads the level with at(), which throws
    // for a kind that has no list in UpgradeList.
    Sim(const DataManager& d, Options o) : dm(d), opt(o), rng(o.seed) {
        for (const auto& [kind, list] : dm.UpgradeList) up[kind] = 1;
        for (const auto& [kind, list] : dm.AchieveList) achieveLevel[kind] = 1;
    }

    // The table value at the level owned now, or 0 when the table has no such entry, so a missing
    // bonus adds nothing.
    float Value(UpgradeDef k) const {
        const UpgradeData* u = dm.GetUpgradeItem(k, up.at(k));
        return u ? u->Value : 0;
    }
    float Value2(UpgradeDef k) const {
        const UpgradeData* u = dm.GetUpgradeItem(k, up.at(k));
        return u ? u->Value2 : 0;
    }
    int Count() const {
        int n = 0;
        for (auto [lv, c] : ninjas) n += c;
        return n;
    }
    // Sums damage per second over the ninjas, with the bonuses as whole percents. Critical hits
    // enter as an average: 20 gives a factor of 1.2. Attack speed shortens the interval: 25 leaves
    // 0.75 of it. With an attack bonus of 10 as well, the factor is 1.1 * 1.2 / 0.75 = 1.76. Rage
    // and Haste double the sum separately, so both together give four times the damage.
    double Dps() const {
        const double attackUp = 1 + static_cast<int>(Value(UpgradeDef::NinjaAttackUp)) * 0.01;
        const double crit = 1 + static_cast<int>(Value(UpgradeDef::NinjaCriticalUpgrade)) * 0.01;
        const double speed = 1 - static_cast<int>(Value(UpgradeDef::NinjaAttackSpeedUpgrade)) * 0.01;
        double dps = 0;
        for (auto [lv, c] : ninjas) {
            // Used without a null check, so every level that hatching or fusing can produce needs
            // an entry in the ninja table.
            const NinjaData* n = dm.GetNinjaInfo(lv);
            dps += c * n->Damage * attackUp * crit / (n->Attacktime * speed);
        }
        if (rageLeft > 0) dps *= 2;
        if (accLeft > 0) dps *= 2;
        return dps;
    }
    // A threshold record keeps the best value seen: 5 followed by 3 stays 5. The other kind adds
    // up, 5 and 3 giving 8, and stops at the largest 32-bit int.
    void Achieve(AchieveDef kind, int64_t amount, bool threshold) {
        int64_t& r = record[kind];
        r = threshold ? std::max(r, amount) : std::min<int64_t>(r + amount, INT32_MAX);
    }
    void AddGold(int64_t g) {
        gold = std::min<int64_t>(gold + g, INT32_MAX);
        // Counts the full amount even when the wallet is at its cap.
        goldEarned += g;
        Achieve(AchieveDef::GetGold, g, false);
    }
    void AddDiamond(int64_t d) {
        diamond = std::min<int64_t>(diamond + d, INT32_MAX);
        Achieve(AchieveDef::GetDiamond, d, false);
    }
    // Price type 2 takes gold and 1 takes diamonds, and the amount spent counts towards the
    // matching achievement. Type 11 costs nothing but succeeds only with --ads. On false nothing
    // has changed.
    bool Pay(int pricetype, int price) {
        if (pricetype == 2 && gold >= price) {
            gold -= price;
            Achieve(AchieveDef::UseGold, price, false);
            return true;
        }
        if (pricetype == 1 && diamond >= price) {
            diamond -= price;
            Achieve(AchieveDef::UseDiamond, price, false);
            return true;
        }
        return pricetype == 11 && opt.ads;
    }
    // The upper bound is left out: Roll(0, 100) gives 0 to 99. An empty range returns lo without
    // drawing a random number.
    int Roll(int lo, int hi) {  // uniform in [lo, hi), lo when equal
        if (hi <= lo) return lo;
        return std::uniform_int_distribution<int>(lo, hi - 1)(rng);
    }
    // Draws a level from 1 to the seed level L, with weights falling in equal steps. For L = 4 the
    // weights are 100, 75, 50 and 25, so the running sums are 100, 175, 225 and 250: level 1 comes
    // in 40% of the draws and level 4 in 10%.
    int HatchLevel() {
        const int L = up.at(UpgradeDef::NinjaSeedUpgrade);
        if (L == 1) return 1;
        std::vector<int> cum;
        int sum = 0;
        for (int k = 1; k <= L; ++k) {
            sum += static_cast<int>((100.0f / L) * (L - k + 1));
            cum.push_back(sum);
        }
        // Rolls against the real sum, not 100, since the weights add up to more than that and each
        // is cut to a whole number.
        const int r = Roll(0, sum);
        for (int k = 0; k < L; ++k)
            if (r < cum[k]) return k + 1;
        return L;
    }
    // One pass is enough, as a fusion only adds to the next higher level, which the loop has yet
    // to visit. With two of level 1 and one of level 2, the pair makes a second level 2 and those
    // two then make a level 3. Inserting into a map keeps the iterator valid.
    void Fuse() {
        for (auto it = ninjas.begin(); it != ninjas.end(); ++it) {
            while (it->second >= 2 && it->first < dm.GetMaxNinjaLevel()) {
                it->second -= 2;
                const int next = it->first + 1;
                ++ninjas[next];
                Achieve(AchieveDef::UnlockNinja, next, true);
                // Only a fusion can earn this diamond. Seeds raises maxNinja for a hatched ninja
                // before it calls Fuse, so a new top level that hatches pays nothing.
                if (next > maxNinja) {
                    maxNinja = next;
                    AddDiamond(1);  // the new-ninja popup pays one diamond
                }
            }
        }
        // Emptied levels are removed after the pass, so the loop above never erases the entry it
        // stands on.
        for (auto it = ninjas.begin(); it != ninjas.end();) it = it->second == 0 ? ninjas.erase(it) : std::next(it);
    }
    void Seeds(double dt) {
        const int maxSeeds = static_cast<int>(Value(UpgradeDef::NinjaSeedMaxUpgrade));
        // The timer stands still while the store is full and goes on from where it stopped once a
        // seed is used.
        if (seeds < maxSeeds) {
            // The boost makes the seed clock run faster: with a factor of 2 the 10 seconds pass in
            // about 5.
            seedAccum += dt * (boostLeft > 0 ? Value2(UpgradeDef::SeedBoostUpgrade) : 1.0);
            if (seedAccum > kSeedCreateTime) {
                ++seeds;
                seedAccum = 0;
            }
        }
        const int popMax = static_cast<int>(Value(UpgradeDef::NinjaPopulationMaxUpgrade));
        // The count is taken again for each seed, because the Fuse after a hatch can free the
        // place that was just filled.
        while (seeds > 0 && Count() < popMax) {
            --seeds;
            const int lv = HatchLevel();
            ++ninjas[lv];
            maxNinja = std::max(maxNinja, lv);
            Fuse();
        }
    }
    // Spends gold first, then diamonds. In each currency it buys the cheapest next level again and
    // again until that one is out of reach.
    void BuyUpgrades() {
        for (int pricetype : {2, 1}) {
            for (;;) {
                const UpgradeData* best = nullptr;
                for (const auto& [kind, list] : dm.UpgradeList) {
                    const UpgradeData* next = dm.GetUpgradeItem(kind, up[kind] + 1);
                    // There is no next entry for a kind at its last level, so it drops out of the
                    // choice.
                    if (!next || next->Pricetype != pricetype) continue;
                    if (!best || next->Price < best->Price) best = next;
                }
                if (!best) break;
                // Keep enough diamonds for a Rage use: it is what wins a close boss fight.
                const SkillData* rage = dm.GetSkillInfo(SkillDef::Rage, up[UpgradeDef::NinjaRageUpgrade]);
                // Applies only to the diamond pass, and only if Rage is paid in diamonds. With
                // Rage at 5, an upgrade for 20 is bought from 25 diamonds on.
                const int reserve = pricetype == 1 && rage && rage->Pricetype == 1 ? rage->Price : 0;
                // If the cheapest is too dear, so are the others, and the pass can end. The
                // reserve is tested before Pay, which knows nothing of it.
                if ((pricetype == 2 ? gold : diamond - reserve) < best->Price || !Pay(pricetype, best->Price)) break;
                up[best->Type] = best->Level;
            }
        }
    }
    void ClaimAchievements() {
        for (const auto& [kind, list] : dm.AchieveList) {
            int& L = achieveLevel[kind];
            // Row L - 1 holds the goal of level L, and reaching the last level ends the claims: a
            // list of three rows pays twice. A claim leaves the record as it is, so one large
            // record can pass several goals in a row.
            while (L < static_cast<int>(list.size()) && record[kind] >= list[L - 1].Amount) {
                const AchieveData& a = list[L - 1];
                // A gold reward also raises the GetGold record. The loop reads the record anew
                // each time, so a claim of that kind can bring on the next one.
                if (a.RewardType == 2) AddGold(a.RewardAmount);
                else AddDiamond(a.RewardAmount);
                ++L;
            }
        }
    }
    // Starts a skill if it is idle, cooled down and paid for; otherwise both timers stay as they
    // were. A duration of 10 with a cooldown of 30 sets left to 9 and cool to 39, so the wait
    // proper begins when the effect ends.
    void UseSkill(SkillDef s, UpgradeDef kind, double& left, double& cool) {
        if (left > 0 || cool > 0) return;
        const SkillData* info = dm.GetSkillInfo(s, up[kind]);
        if (!info || !Pay(info->Pricetype, info->Price)) return;
        left = std::max(0, static_cast<int>(Value(kind)) - 1);  // ends D - 1 s after the start
        cool = left + std::max(0, info->CoolTime);
        if (s == SkillDef::Rage) Achieve(AchieveDef::RageUse, 1, false);
        if (s == SkillDef::Acc) Achieve(AchieveDef::AccUse, 1, false);
    }
    const EnemyDataGroup* Group() const { return dm.EnemyList.Find(enemyLevel); }
    // Starts the minions of the current level from the first one, both after a win and after a
    // lost boss fight. Without a group it sets zero minions, and Fight then does nothing.
    void StartWave() {
        bossMode = false;
        const EnemyDataGroup* g = Group();
        minionsLeft = g && g->DataMinions ? g->DataMinions->CreateCount : 0;
        enemyHpLeft = minionsLeft > 0 ? g->DataMinions->HP : 0;
    }
    // Uses the group and its boss unchecked. That holds because only Fight calls it, after testing
    // both.
    void StartBoss() {
        const EnemyDataGroup* g = Group();
        bossMode = true;
        bossBonusUsed = false;
        enemyHpLeft = g->DataBoss->HP;
        // A boss time of 30 with 5 from the upgrade gives 30 + 5 + 1 + 1 = 37 s on the clock.
        bossTimer = g->DataBoss->bossTime + static_cast<int>(Value(UpgradeDef::AddBossTime)) + kBossComeOut + 1;
        // Skills only when the boss would outlast the countdown without them.
        if (Dps() * (bossTimer - kBossComeOut) < enemyHpLeft) {
            UseSkill(SkillDef::Rage, UpgradeDef::NinjaRageUpgrade, rageLeft, rageCool);
            UseSkill(SkillDef::Acc, UpgradeDef::NinjaAccUpgrade, accLeft, accCool);
        }
    }
    void Kill(const EnemyData& e, double diamondBonus) {
        int g = Roll(e.GoldMin, e.GoldMax);
        // The bonus is a percentage of the rolled gold, rounded to a whole number: 10 percent of
        // 33 is 3.3, which adds 3 and pays 36.
        g += static_cast<int>(std::nearbyint(static_cast<int>(Value(UpgradeDef::GoldRewardUpgrade)) * g * 0.01));
        AddGold(g);
        // The upgrade adds percentage points to the enemy's own chance: 5 and 3 make 8, met by the
        // rolls 0 to 7.
        if (Roll(0, 100) < e.DiamondProb + diamondBonus) AddDiamond(e.Diamond);
        ++kills;
    }
    // Each call handles just one situation, in this order: a running boss fight, a thief on the
    // field, a thief about to arrive, or the current minion. The early returns keep damage from
    // one tick from reaching two opponents.
    void Fight(double dt) {
        const EnemyDataGroup* g = Group();
        if (!g || !g->DataMinions || !g->DataBoss) return;
        const int diaAdd = static_cast<int>(Value(UpgradeDef::DiamondGetUpgrade));
        double dps = Dps();
        if (bossMode) {
            bossTimer -= dt;
            enemyHpLeft -= dps * dt;
            if (enemyHpLeft <= 0) {
                // Reward and achievement belong to the level just beaten, so both come before the
                // level goes up. StartWave comes last and looks the new group up for itself.
                Kill(*g->DataBoss, diaAdd);
                ++bossKills;
                Achieve(AchieveDef::EnemyBossKill, enemyLevel, true);
                // At the last level of the table there is no next one, so the same level is played
                // again until the time is up.
                if (dm.EnemyList.Contains(enemyLevel + 1)) ++enemyLevel;
                StartWave();
            } else if (bossTimer <= 0) {
                // The video gives 15 + 1 = 16 s more, once for each boss, and the damage already
                // done stays.
                if (opt.ads && !bossBonusUsed) {
                    bossBonusUsed = true;
                    bossTimer = kBossBonusTime + 1;
                    return;
                }
                ++bossFails;
                StartWave();
            }
            return;
        }
        // Thief: comes on its timer from the given level on, and holds the wave until killed.
        if (thiefOn) {
            enemyHpLeft -= dps * dt;
            if (enemyHpLeft <= 0) {
                thiefOn = false;
                ++kills;
                Achieve(AchieveDef::EnemyKillAll, 1, false);
                // A thief drops no gold, and its diamond chance is the upgrade's value alone,
                // without the minion's own chance.
                if (Roll(0, 100) < diaAdd) AddDiamond(g->DataMinions->Diamond);
                if (opt.ads) AddDiamond(g->DataMinions->Diamond * 10);
                // The minion that was interrupted returns with full HP, since the thief used the
                // same field.
                enemyHpLeft = minionsLeft > 0 ? g->DataMinions->HP : 0;
                if (minionsLeft == 0) StartBoss();
            }
            return;
        }
        if (enemyLevel >= kStartThiefLevel) {
            // Runs only while minions are being fought, because the boss and thief branches return
            // above.
            thiefAccum += dt;
            const int wait = kThiefTime[std::min<int>(thieves, std::size(kThiefTime) - 1)];
            // Whole seconds are compared with a strict sign, so a wait of 120 ends once the count
            // reaches 121.
            if (static_cast<int>(thiefAccum) > wait) {
                thiefAccum = 0;
                ++thieves;
                thiefOn = true;
                enemyHpLeft = g->DataMinions->HP * 10;
                return;
            }
        }
        if (minionsLeft <= 0) {
            StartBoss();
            return;
        }
        enemyHpLeft -= dps * dt;
        enemyElapsed += dt;
        // Both conditions must hold, so even overwhelming damage kills no faster than one minion
        // per 0.6 s. Surplus damage is dropped, as the next minion starts with full HP.
        if (enemyHpLeft <= 0 && enemyElapsed >= kMinKillTime) {
            Kill(*g->DataMinions, diaAdd);
            Achieve(AchieveDef::EnemyKillAll, 1, false);
            --minionsLeft;
            enemyHpLeft = g->DataMinions->HP;
            enemyElapsed = 0;
            if (minionsLeft == 0) StartBoss();
        }
    }
    // The timers run down first, so a skill that ends now no longer helps in this tick. Claims
    // come before purchases, so a reward can be spent at once, while a new upgrade is first felt
    // in the next tick.
    void Tick(double dt) {
        t += dt;
        for (double* d : {&rageLeft, &accLeft, &boostLeft, &rageCool, &accCool, &boostCool, &shopCool[0], &shopCool[1]})
            *d = std::max(0.0, *d - dt);
        if (opt.ads) {
            // Asked on every tick. UseSkill refuses by itself while the boost runs or cools down.
            UseSkill(SkillDef::SeedBoost, UpgradeDef::SeedBoostUpgrade, boostLeft, boostCool);
            // The two hidden shop items behind the HUD video buttons.
            for (int i = 0; i < 2; ++i) {
                const ShopData* s = dm.ShopList.Find(9 + i);
                if (s && shopCool[i] <= 0) {
                    if (s->ItemType == ShopItemType::Diamond) AddDiamond(s->Amount);
                    else if (s->ItemType == ShopItemType::Gold) AddGold(s->Amount);
                    shopCool[i] = s->CoolTime;
                }
            }
        }
        Seeds(dt);
        Fight(dt);
        ClaimAchievements();
        BuyUpgrades();
    }
};

void PrintUpgrades(const Sim& s) {
    std::printf("    upgrades:");
    for (const auto& [kind, level] : s.up) std::printf(" %d:%d", static_cast<int>(kind), level);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    for (int i = 1; i < argc; ++i) {
        // The path has to be set while the options are read, before LoadGameTable needs it. An
        // option whose value is missing at the end of the line falls through to the usage text.
        if (!std::strcmp(argv[i], "--assets") && i + 1 < argc) engine::Application::SetDataPath(argv[++i]);
        else if (!std::strcmp(argv[i], "--hours") && i + 1 < argc) opt.hours = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) opt.seed = static_cast<unsigned>(std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--ads")) opt.ads = true;
        else if (!std::strcmp(argv[i], "--csv")) opt.csv = true;
        else {
            std::fprintf(stderr, "usage: balance_sim [--assets DIR] [--hours H] [--seed N] [--ads] [--csv]\n");
            return 2;
        }
    }
    bool loaded = false;
    DataManager::instance()->LoadGameTable([&] { loaded = true; });
    // The flag is tested straight after the call, so the tables must have finished loading by the
    // time LoadGameTable returns.
    if (!loaded) {
        std::fprintf(stderr, "tables did not load: %s\n", DataManager::instance()->LastError().text.c_str());
        return 1;
    }
    Sim s(*DataManager::instance(), opt);
    s.StartWave();
    std::printf("player: %s, seed %u\n", opt.ads ? "watches videos" : "no videos", opt.seed);
    if (opt.csv) std::printf("minute,enemyLevel,maxNinja,ninjas,dps,gold,diamond,kills,bossKills,bossFails\n");
    int lastLevel = 1;
    double nextReport = 0;
    const double end = opt.hours * 3600;
    while (s.t < end) {
        s.Tick(kStep);
        if (s.enemyLevel != lastLevel) {
            if (!opt.csv)
                std::printf("  %7.1f min  enemy level %2d  top ninja %2d  ninjas %2d  dps %.3g  gold %lld  dia %lld\n",
                            s.t / 60, s.enemyLevel, s.maxNinja, s.Count(), s.Dps(), static_cast<long long>(s.gold),
                            static_cast<long long>(s.diamond));
            lastLevel = s.enemyLevel;
        }
        // The first report is due at time 0, so the CSV output gets a starting row after the first
        // tick.
        if (s.t >= nextReport) {
            if (opt.csv)
                std::printf("%.0f,%d,%d,%d,%.4g,%lld,%lld,%lld,%lld,%lld\n", s.t / 60, s.enemyLevel, s.maxNinja, s.Count(),
                            s.Dps(), static_cast<long long>(s.gold), static_cast<long long>(s.diamond),
                            static_cast<long long>(s.kills), static_cast<long long>(s.bossKills),
                            static_cast<long long>(s.bossFails));
            else if (nextReport > 0 && static_cast<int>(nextReport) % 3600 == 0) {
                std::printf("  == %.0f h: enemy level %d, top ninja %d, kills %lld, boss kills %lld, fails %lld\n",
                            nextReport / 3600, s.enemyLevel, s.maxNinja, static_cast<long long>(s.kills),
                            static_cast<long long>(s.bossKills), static_cast<long long>(s.bossFails));
                PrintUpgrades(s);
            }
            // CSV rows come every 10 minutes. The plain report wakes every 30 minutes but prints
            // only at full hours, so every second wake-up passes silently.
            nextReport += opt.csv ? 600 : 1800;
        }
    }
    return 0;
}
