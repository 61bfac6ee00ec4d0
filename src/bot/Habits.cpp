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

// Popups first: nothing else on screen answers while one is up.
bool AnswerPopups(PlayerHands& hands) {
    if (hands.VideoPlaying()) return true;  // watch it to the end
    if (hands.QuestionOpen()) {
        // Every question the game asks is "watch a video for ...": yes when one is ready.
        hands.AnswerQuestion(hands.VideoReady());
        return true;
    }
    if (hands.ThiefOfferOpen()) {
        hands.WatchThiefVideo();
        return true;
    }
    if (hands.NewNinjaOpen()) {
        hands.CloseNewNinja();  // seen it: take the diamond and play on
        return true;
    }
    return hands.AnyPopup();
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
        if (hands.SkillReady(skill)) {
            hands.PressSkill(skill);
            m.acted = true;
        }
}

}  // namespace

FieldView LookAtField(const PlayerHands& hands) {
    FieldView f;
    f.full = hands.Ninjas() >= hands.PopulationLimit();
    f.stuck = f.full && hands.BestFusableLevel() == 0;
    return f;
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

Moment PlayOneMoment(PlayerHands& hands) {
    Moment m;
    if (!hands.GameStarted()) {
        if (hands.GameReady()) hands.TapStart();
        return m;
    }
    if (AnswerPopups(hands)) {
        m.acted = m.couldAct = true;
        return m;
    }

    // Plant every seed while the field has room.
    while (hands.PlantSeed()) m.acted = m.couldAct = true;

    // Fuse the best pair: the highest level that has two.
    if (int level = hands.BestFusableLevel()) {
        m.couldAct = true;
        if (hands.FusePair(level)) {
            m.acted = true;
            ++m.fusions;
        }
    }

    // Claim what the achievements pay.
    if (hands.ClaimableAchievements() > 0) m.acted |= hands.ClaimAchievements() > 0;

    // Buy the upgrade with the best value for its price. When that one is beyond the wallet, save
    // for it and buy only smaller things meanwhile (a quarter of its price at most). Gold and
    // diamonds are weighed separately: they buy different things.
    for (int currency : {ResManager::kGold, ResManager::kDiamond}) {
        for (int bought = 0; bought < 20; ++bought) {
            const std::vector<UpgradeOffer> offers = hands.UpgradeOffers();
            const FieldView field = LookAtField(hands);
            auto score = [&](const UpgradeOffer& o) {
                return UpgradeWorth(o, field) / static_cast<float>(std::max(o.price, 1));
            };
            const UpgradeOffer* goal = nullptr;
            for (const UpgradeOffer& o : offers)
                if (o.priceType == currency && score(o) > 0 && (!goal || score(o) > score(*goal))) goal = &o;
            if (!goal) break;
            const UpgradeOffer* buy = goal->affordable ? goal : nullptr;
            if (!buy)
                for (const UpgradeOffer& o : offers)
                    if (o.priceType == currency && o.affordable && score(o) > 0 && o.price * 4 <= goal->price &&
                        (!buy || score(o) > score(*buy)))
                        buy = &o;
            if (!buy) break;
            m.couldAct = true;
            if (!hands.BuyUpgrade(buy->kind)) break;
            m.acted = true;
            ++m.upgrades;
            if (currency == ResManager::kGold) ++m.goldUpgrades;
        }
    }

    // The seed boost costs a video: take it whenever the store is filling.
    if (hands.SkillReady(kSeedBoost) && hands.VideoReady()) {
        hands.PressSkill(kSeedBoost);
        m.acted = true;
    }
    HelpAgainstTheBoss(hands, m);
    return m;
}

}  // namespace bot
