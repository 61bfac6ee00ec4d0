#include "bot/Habits.h"

#include <algorithm>
#include <optional>

#include "save/ResManager.h"

namespace bot {

namespace {

// The skills by the numbers of their buttons.
constexpr int kRage = 1;
constexpr int kHaste = 2;
constexpr int kSeedBoost = 4;
// The engaged player's own videos (ad buttons, the shop's video rows): at most one in this long.
constexpr double kOwnVideoEvery = 600;
// A gold grant is worth a video or a diamond price when it pays this share of the next upgrade.
constexpr double kWorthShare = 0.25;

// Whether the player takes the video the game offers now: the max player every one, the engaged
// one the first of every videoOneIn, the casual one never.
bool TakeOffer(const PlayerHabits& habits, Memory& memory) {
    const int seen = memory.offersSeen++;
    return habits.videoOneIn > 0 && seen % habits.videoOneIn == 0;
}

// Popups first: nothing else on screen answers while one is up.
bool AnswerPopups(PlayerHands& hands, const PlayerHabits& habits, Memory& memory, Moment& m) {
    if (hands.VideoPlaying()) return true;  // watch it to the end
    if (hands.QuestionOpen()) {
        // Every question the game asks is "watch a video for ...": the player's own ad tap is a yes,
        // an offer is taken by the habits; either needs a video that is ready.
        const bool own = memory.askedOwnVideo;
        memory.askedOwnVideo = false;
        const bool yes = (own || TakeOffer(habits, memory)) && hands.VideoReady();
        if (!yes && !own) m.deeds.push_back({Deed::Kind::VideoDeclined, "question"});
        hands.AnswerQuestion(yes);
        return true;
    }
    if (hands.ThiefOfferOpen()) {
        if (TakeOffer(habits, memory)) {
            hands.WatchThiefVideo();
        } else {
            m.deeds.push_back({Deed::Kind::VideoDeclined, "thief"});
            hands.GiveUpThief();
        }
        return true;
    }
    if (hands.NewNinjaOpen()) {
        hands.CloseNewNinja();  // seen it: take the diamond and play on
        return true;
    }
    return hands.AnyPopup();
}

void PressSkill(PlayerHands& hands, int skill, Moment& m) {
    hands.PressSkill(skill);
    m.acted = true;
    m.deeds.push_back({Deed::Kind::Skill, std::to_string(skill)});
}

// A boss that will outlast its countdown at the pace so far gets Rage and Haste thrown at it.
void HelpAgainstTheBoss(PlayerHands& hands, Moment& m) {
    const std::optional<BossView> boss = hands.Boss();
    if (!boss || boss->maxHp <= 0 || boss->secondsLeft <= 0) return;
    const float lost = boss->maxHp - boss->hp;
    if (lost <= 0) return;  // too early to tell
    const float share = lost / boss->maxHp;
    // Seconds of the fight so far (the bonus time of a video counts from its own start).
    const float spent = static_cast<float>(std::max(boss->totalSeconds - boss->secondsLeft, 0));
    if (spent < 3) return;
    const float needed = spent * (1 - share) / share;  // seconds still needed at this pace
    if (needed <= static_cast<float>(boss->secondsLeft)) return;
    for (int skill : {kRage, kHaste})
        if (hands.SkillReady(skill)) PressSkill(hands, skill, m);
}

// Buys one upgrade level through its row, with the deed that records what it changed.
bool Buy(PlayerHands& hands, const UpgradeOffer& offer, Moment& m) {
    const double power = hands.FieldPower();
    const double gold = 1 + hands.GoldBonus() / 100.0;
    if (!hands.BuyUpgrade(offer.kind)) return false;
    m.acted = true;
    ++m.upgrades;
    if (offer.priceType == ResManager::kGold) ++m.goldUpgrades;
    Deed d{Deed::Kind::Purchase, "upgrade " + std::to_string(static_cast<int>(offer.kind)), offer.level,
           offer.priceType, offer.price};
    d.powerGain = power > 0 ? hands.FieldPower() / power - 1 : 0;
    d.goldGain = (1 + hands.GoldBonus() / 100.0) / gold - 1;
    m.deeds.push_back(d);
    return true;
}

// Whether one of the deeds so far made the field hit harder or earn more, enough to notice.
bool Noticed(const std::vector<Deed>& deeds) {
    return std::any_of(deeds.begin(), deeds.end(), [](const Deed& d) {
        return Noticeable(std::max(d.powerGain, d.goldGain));
    });
}

// Buy the upgrade with the best value for its price. When that one is beyond the wallet, save
// for it and buy only smaller things meanwhile (a quarter of its price at most). Gold and
// diamonds are weighed separately: they buy different things. A player whose patience has run
// out (saving that long with nothing it noticed) makes the best step it would notice its goal
// instead: the attack or gold step in reach, not another few minutes of hoarding.
void BuyBestValue(PlayerHands& hands, const PlayerHabits& habits, const Memory& memory, double now, Moment& m) {
    for (int currency : {ResManager::kGold, ResManager::kDiamond}) {
        for (int bought = 0; bought < 20; ++bought) {
            const std::vector<UpgradeOffer> offers = hands.UpgradeOffers();
            const FieldView field = LookAtField(hands);
            auto score = [&](const UpgradeOffer& o) {
                return UpgradeWorth(o, field) / static_cast<float>(std::max(o.price, 1));
            };
            const bool impatient =
                habits.stepPatience > 0 && now - memory.lastNoticed >= habits.stepPatience && !Noticed(m.deeds);
            const UpgradeOffer* goal = nullptr;
            for (const UpgradeOffer& o : offers)
                if (o.priceType == currency && score(o) > 0 && (!goal || score(o) > score(*goal))) goal = &o;
            if (!goal) break;
            if (impatient && !field.stuck) {
                const UpgradeOffer* step = nullptr;
                for (const UpgradeOffer& o : offers)
                    if (o.priceType == currency && Noticeable(ImmediateGain(o)) && (!step || score(o) > score(*step)))
                        step = &o;
                if (step) goal = step;
            }
            const UpgradeOffer* buy = goal->affordable ? goal : nullptr;
            if (!buy)
                for (const UpgradeOffer& o : offers)
                    if (o.priceType == currency && o.affordable && score(o) > 0 && o.price * 4 <= goal->price &&
                        (!buy || score(o) > score(*buy)))
                        buy = &o;
            if (!buy) break;
            m.couldAct = true;
            if (!Buy(hands, *buy, m)) break;
        }
    }
}

// The casual player's shopping: now and then the cheapest gold upgrade, and more room first when
// the field is full and nothing on it matches (the field-full alert says so).
void BuyCheapest(PlayerHands& hands, const PlayerHabits& habits, Memory& memory, double now, Moment& m) {
    const FieldView field = LookAtField(hands);
    const bool due = now - memory.lastCheapBuy >= habits.cheapestEvery;
    if (!due && !field.stuck) return;
    const UpgradeOffer* pick = nullptr;
    const std::vector<UpgradeOffer> offers = hands.UpgradeOffers();
    for (const UpgradeOffer& o : offers) {
        if (o.priceType != ResManager::kGold || UpgradeWorth(o, field) <= 0) continue;
        if (field.stuck && o.kind == UpgradeDef::NinjaPopulationMaxUpgrade) {
            pick = &o;
            break;
        }
        if (due && (!pick || o.price < pick->price)) pick = &o;
    }
    if (!pick) return;
    m.couldAct = true;
    if (pick->affordable && Buy(hands, *pick, m)) memory.lastCheapBuy = now;
}

// The price the engaged player is saving for: the best-value gold upgrade's.
int GoalPrice(const PlayerHands& hands) {
    const FieldView field = LookAtField(hands);
    const UpgradeOffer* goal = nullptr;
    float best = 0;
    const std::vector<UpgradeOffer> offers = hands.UpgradeOffers();
    for (const UpgradeOffer& o : offers) {
        if (o.priceType != ResManager::kGold) continue;
        const float s = UpgradeWorth(o, field) / static_cast<float>(std::max(o.price, 1));
        if (s > best) best = s, goal = &o;
    }
    return goal ? goal->price : 0;
}

// The shop and the HUD ad buttons, when what they give is a real step towards the next upgrade:
// gold for diamonds the upgrades do not need, gold or diamonds for a video now and then.
void UseTheShop(PlayerHands& hands, Memory& memory, double now, Moment& m) {
    const int goal = GoalPrice(hands);
    auto worth = [&](const ShopOffer& o) {
        if (o.grantType == ResManager::kDiamond) return true;
        return goal > 0 && o.amount >= kWorthShare * goal;
    };
    const bool videoDue = now - memory.lastOwnVideo >= kOwnVideoEvery && hands.VideoReady();
    for (const ShopOffer& o : hands.AdButtons()) {
        if (!o.ready || !videoDue || !worth(o)) continue;
        memory.lastOwnVideo = now;
        memory.askedOwnVideo = true;
        hands.TapAdButton(o.index);
        m.acted = true;
        m.deeds.push_back({Deed::Kind::Purchase, "ad button " + std::to_string(o.id), 0, o.priceType, o.price});
        return;  // its question comes next
    }
    for (const ShopOffer& o : hands.ShopOffers()) {
        if (!o.ready || !worth(o)) continue;
        if (o.priceType == ResManager::kVideo) {
            if (!videoDue) continue;
            memory.lastOwnVideo = now;
        } else if (o.priceType == ResManager::kDiamond) {
            // Diamonds the diamond upgrades wait for stay in the wallet.
            int keep = 0;
            for (const UpgradeOffer& u : hands.UpgradeOffers())
                if (u.priceType == ResManager::kDiamond && (keep == 0 || u.price < keep)) keep = u.price;
            if (hands.Diamonds() < o.price + keep || o.grantType != ResManager::kGold) continue;
        } else {
            continue;  // gold for diamonds: the upgrades want the gold
        }
        if (!hands.BuyShopItem(o.id)) continue;
        m.acted = true;
        m.deeds.push_back({Deed::Kind::Purchase, "shop " + std::to_string(o.id), 0, o.priceType, o.price});
        return;
    }
}

// Fuses one pair (the best), with the deed that records the field's damage before and after.
bool Fuse(PlayerHands& hands, Moment& m) {
    const int level = hands.BestFusableLevel();
    if (!level) return false;
    m.couldAct = true;
    const double power = hands.FieldPower();
    if (!hands.FusePair(level)) return false;
    m.acted = true;
    ++m.fusions;
    Deed d{Deed::Kind::Fusion, "fusion", level};
    d.powerGain = power > 0 ? hands.FieldPower() / power - 1 : 0;
    m.deeds.push_back(d);
    return true;
}

}  // namespace

FieldView LookAtField(const PlayerHands& hands) {
    FieldView f;
    f.full = hands.Ninjas() >= hands.PopulationLimit();
    f.stuck = f.full && hands.BestFusableLevel() == 0;
    return f;
}

float ImmediateGain(const UpgradeOffer& o) {
    const float step = o.valueNext - o.valueNow;
    switch (o.kind) {
        case UpgradeDef::NinjaAttackUp:
        case UpgradeDef::NinjaCriticalUpgrade:
        case UpgradeDef::GoldRewardUpgrade: return step / (100.0f + o.valueNow);
        // The interval between throws is shortened by the percentage.
        case UpgradeDef::NinjaAttackSpeedUpgrade: return step / std::max(100.0f - o.valueNext, 1.0f);
        default: return 0;
    }
}

float UpgradeWorth(const UpgradeOffer& o, const FieldView& field) {
    const float step = o.valueNext - o.valueNow;
    auto percentMore = [&](float weight) { return weight * step / (100.0f + o.valueNow); };
    switch (o.kind) {
        // A better seed hatches ninjas a level higher: about twice the damage of each new one.
        case UpgradeDef::NinjaSeedUpgrade: return 0.6f;
        // A full field where no two ninjas match is stuck: no seed can land, nothing fuses, and only
        // more room gets it going again. That comes before anything else. Otherwise room for one
        // more ninja is worth one ninja's share while the field is full.
        case UpgradeDef::NinjaPopulationMaxUpgrade:
            if (field.stuck) return 1000.0f;
            return field.full ? 1.5f * step / std::max(o.valueNow, 1.0f) : 0.3f * step / std::max(o.valueNow, 1.0f);
        case UpgradeDef::NinjaAttackUp: return percentMore(1.0f);
        case UpgradeDef::NinjaAttackSpeedUpgrade: return percentMore(1.0f);
        case UpgradeDef::NinjaCriticalUpgrade: return percentMore(1.0f);
        case UpgradeDef::GoldRewardUpgrade: return percentMore(0.8f);
        // Longer skills and boss time matter at the boss only.
        case UpgradeDef::NinjaRageUpgrade:
        case UpgradeDef::NinjaAccUpgrade: return 0.15f * step / std::max(o.valueNow, 1.0f);
        case UpgradeDef::AddBossTime: return 0.5f * step / (30.0f + o.valueNow);
        case UpgradeDef::NinjaSeedMaxUpgrade: return 0.05f * step / std::max(o.valueNow, 1.0f);
        case UpgradeDef::DiamondGetUpgrade: return 0.05f * step;
        case UpgradeDef::SeedBoostUpgrade: return 0.05f * step / std::max(o.valueNow, 1.0f);
        case UpgradeDef::NinjaFocusUpgrade: return 0;  // Focus cannot be used
    }
    return 0;
}

bool ProfileFromName(const std::string& name, Profile& out) {
    for (Profile p : {Profile::Casual, Profile::Engaged, Profile::Max})
        if (name == ProfileName(p)) {
            out = p;
            return true;
        }
    return false;
}

const char* ProfileName(Profile profile) {
    switch (profile) {
        case Profile::Casual: return "casual";
        case Profile::Engaged: return "engaged";
        case Profile::Max: return "max";
    }
    return "max";
}

PlayerHabits HabitsOf(Profile profile) {
    PlayerHabits h;  // the max player
    switch (profile) {
        case Profile::Casual:
            h.lookEvery = 20;
            h.bestValueUpgrades = false;
            h.cheapestEvery = 120;
            h.videoOneIn = 0;
            h.bossSkills = false;
            h.seedBoost = false;
            h.fuseEveryPair = true;
            break;
        case Profile::Engaged:
            h.lookEvery = 5;
            h.videoOneIn = 3;
            h.seedBoost = false;
            h.shop = true;
            h.fuseEveryPair = true;
            h.stepPatience = 480;
            break;
        case Profile::Max: break;
    }
    return h;
}

Moment PlayOneMoment(PlayerHands& hands, const PlayerHabits& habits, Memory& memory, double now) {
    Moment m;
    if (!hands.GameStarted()) {
        if (hands.GameReady()) hands.TapStart();
        return m;
    }
    if (AnswerPopups(hands, habits, memory, m)) {
        m.acted = m.couldAct = true;
        return m;
    }

    // Plant every seed while the field has room; fuse the best pair (every pair it sees, for a
    // player who looks seldom), planting into the room each fusion makes.
    do
        while (hands.PlantSeed()) m.acted = m.couldAct = true;
    while (Fuse(hands, m) && habits.fuseEveryPair);

    // Claim what the achievements pay.
    if (hands.ClaimableAchievements() > 0) m.acted |= hands.ClaimAchievements() > 0;

    if (habits.shop) UseTheShop(hands, memory, now, m);
    if (habits.bestValueUpgrades)
        BuyBestValue(hands, habits, memory, now, m);
    else
        BuyCheapest(hands, habits, memory, now, m);

    // The seed boost costs a video: take it whenever the store is filling.
    if (habits.seedBoost && hands.SkillReady(kSeedBoost) && hands.VideoReady()) PressSkill(hands, kSeedBoost, m);
    if (habits.bossSkills) HelpAgainstTheBoss(hands, m);
    if (Noticed(m.deeds)) memory.lastNoticed = now;
    return m;
}

}  // namespace bot
