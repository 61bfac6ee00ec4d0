/*
 * Turns saved play statistics into two parallel text columns and a bar chart of enemy level over
 * play time. Open rebuilds the screen from the singletons and saved counters, so running it again
 * is how the screen picks up new figures or another language. It passes a copy of the level track,
 * extended to the present, through ChartColumns, which does the arithmetic without touching a
 * widget. The returned fractions become bar heights, while the top level and the time span become
 * the chart's labels. Once the rise-again feature is on, further lines and a button text are
 * added.
 */
#include "ui/UI_PopupStats.h"

#include <algorithm>
#include <cstdio>

#include "engine/widgets/RectTransform.h"
#include "presentation/NumberFormat.h"
#include "save/GameConfig.h"
#include "save/PlayStats.h"
#include "save/ShadowMarks.h"
#include "battle/RiseAgain.h"
#include "ui/RiseControl.h"
#include "ui/UI_PopupRise.h"
#include "services/MyStatistics.h"
#include "ui/UIManager.h"
#include "ui/UI_PopupAway.h"

// Works on (play seconds, level) points, which must be in ascending time order. With points (0,1),
// (50,5), (100,10) and 4 columns, the slices end at 25, 50, 75 and 100, the levels there are 1, 5,
// 5 and 10, and the heights come out as 0.1, 0.5, 0.5 and 1.0. topLevel is an output: the highest
// level found, or 0.
std::vector<float> UI_PopupStats::ChartColumns(const std::vector<std::pair<int, int>>& track, int columns,
                                               int& topLevel) {
    // A negative column count becomes an empty result instead of a huge unsigned size.
    std::vector<float> heights(static_cast<std::size_t>(std::max(0, columns)), 0.0f);
    topLevel = 0;
    for (const auto& p : track) topLevel = std::max(topLevel, p.second);
    // Leaving here keeps front() off an empty track and avoids dividing by a top level of zero;
    // the columns stay at 0.
    if (track.empty() || columns <= 0 || topLevel <= 0) return heights;
    const int start = track.front().first;
    const int span = std::max(1, track.back().first - start);
    // The position carries over from column to column, since slice ends only grow; the track is
    // walked once in total.
    std::size_t at = 0;
    for (int c = 0; c < columns; ++c) {
        // The last column ends exactly at the last point's time, so the newest level is always
        // included.
        const double end = start + static_cast<double>(span) * (c + 1) / columns;
        while (at + 1 < track.size() && track[at + 1].first <= end) ++at;
        heights[static_cast<std::size_t>(c)] = static_cast<float>(track[at].second) / static_cast<float>(topLevel);
    }
    return heights;
}

// Language type 0 selects the Korean texts, any other value the English ones.
void UI_PopupStats::Open() {
    const bool ko = GameConfig::instance()->GetLanguageType() == 0;
    using PlayStats::Get;
    // The stored record may trail the level being played, so the larger of the two is shown.
    const int topEnemy = std::max(Get(PlayStats::TopEnemyLevel), GameConfig::instance()->GetEnemyLevel());
    std::vector<std::pair<const char*, std::string>> rows = {
        {ko ? "플레이 시간" : "Play time", UI_PopupAway::Duration(MyStatistics::instance()->PlaySecondsSoFar())},
        {ko ? "처치한 적" : "Enemies killed", NumberFormat::Format(Get(PlayStats::EnemyKills))},
        {ko ? "처치한 보스" : "Bosses killed", NumberFormat::Format(Get(PlayStats::BossKills))},
        {ko ? "최고 적 레벨" : "Highest enemy level", NumberFormat::Format(topEnemy)},
        {ko ? "최고 닌자 레벨" : "Highest ninja level", NumberFormat::Format(GameConfig::instance()->GetMaxNinjaLv())},
        {ko ? "합성" : "Fusions", NumberFormat::Format(Get(PlayStats::Fusions))},
        {ko ? "번 골드" : "Gold earned", NumberFormat::Format(Get(PlayStats::GoldEarned))},
        {ko ? "쓴 골드" : "Gold spent", NumberFormat::Format(Get(PlayStats::GoldSpent))},
        {ko ? "번 다이아" : "Diamonds earned", NumberFormat::Format(Get(PlayStats::DiamondEarned))},
        {ko ? "쓴 다이아" : "Diamonds spent", NumberFormat::Format(Get(PlayStats::DiamondSpent))},
        {ko ? "스킬 사용" : "Skills used", NumberFormat::Format(Get(PlayStats::SkillUses))},
        {ko ? "본 영상" : "Videos watched", NumberFormat::Format(Get(PlayStats::Videos))},
    };
    // The rise-again loop, once it has opened: the marks and their lasting bonus.
    const bool rising = RiseControl::Wanted();
    // These three lines bring the list from twelve to fifteen, which the line spacing below has to
    // absorb.
    if (rising) {
        const ShadowMarks* marks = ShadowMarks::instance();
        rows.push_back({ko ? "그림자 표식 (일어선 횟수)" : "Shadow marks (rises)",
                        NumberFormat::Format(marks->MarksEarned()) + " (" + NumberFormat::Format(marks->Rises()) + ")"});
        rows.push_back({ko ? "공격력 / 골드 보너스" : "Damage / gold bonus",
                        UI_PopupRise::FactorText(marks->DamageFactor()) + " / " + UI_PopupRise::FactorText(marks->GoldFactor())});
        char bonus[48];
        std::snprintf(bonus, sizeof bonus, "x%.4g / x%.4g", ShadowMarksRules::kDamagePerMark, ShadowMarksRules::kGoldPerMark);
        rows.push_back({ko ? "표식 하나마다" : "For each mark", bonus});
    }
    // The chart caption gives way to the rise row. Fifteen lines at 1.05 take 15.75 units, against
    // 16.2 for twelve at 1.35, so the longer list still fits.
    if (engine::GameObject* row = RiseRow.get()) {
        row->SetActive(rising);
        if (engine::GameObject* caption = ChartCaption.get()) caption->SetActive(!rising);
        // Three more lines within the height of the twelve.
        if (Names) Names->lineSpacing = rising ? 1.05f : 1.35f;
        if (Values) Values->lineSpacing = rising ? 1.05f : 1.35f;
        if (RiseRowText) {
            // The offer is read only while rising is available; otherwise the button names the
            // mark upgrades instead.
            const int offer = RiseAgain::Available() ? RiseAgain::MarksOnOffer() : 0;
            RiseRowText->text = RiseAgain::Available()
                                    ? (ko ? "다시 일어서기: +" : "Rise again: +") + std::to_string(offer) + (ko ? " 표식" : " marks")
                                    : std::string(ko ? "그림자 표식 강화" : "Shadow mark upgrades");
        }
    }
    // Both strings are built in one loop with one line break per row, so line n of the values
    // belongs to line n of the names.
    std::string names, values;
    for (const auto& [name, value] : rows) {
        names += std::string(names.empty() ? "" : "\n") + name;
        values += std::string(values.empty() ? "" : "\n") + value;
    }
    if (Names) Names->text = names;
    if (Values) Values->text = values;

    int top = 0;
    // The chart runs to now: the level of the moment at the play time of the moment.
    std::vector<std::pair<int, int>> track = PlayStats::Track();
    const int now = MyStatistics::instance()->PlaySecondsSoFar();
    // Prolongs the last level as a flat stretch: with a last point of (600,12) and 900 seconds
    // played, (900,12) is added. Only a later time is appended, which keeps the order ChartColumns
    // needs, and the local copy leaves the stored track alone.
    if (!track.empty() && now > track.back().first) track.emplace_back(now, track.back().second);
    const std::vector<float> heights = ChartColumns(track, static_cast<int>(Bars.size()), top);
    // One height was computed per bar slot, so a missing bar is skipped without shifting the
    // others.
    for (std::size_t i = 0; i < Bars.size(); ++i) {
        engine::Image* bar = Bars[i].get();
        if (!bar) continue;
        auto* rt = bar->GetComponent<engine::RectTransform>();
        // A column is at least a sliver, so an empty chart still shows its baseline.
        const float h = std::max(0.02f, heights[i]);
        // The height is set as an anchor, a fraction of the parent, so it needs no pixel size.
        rt->SetAnchorMax({rt->anchorMax().x, h});
    }
    if (ChartTop) ChartTop->text = (ko ? "적 Lv " : "Enemy Lv ") + NumberFormat::Format(top);
    // The point added for the present counts here, so one recorded level already yields a span
    // once time has passed.
    if (ChartSpan)
        ChartSpan->text = track.size() < 2 ? std::string(ko ? "기록 중" : "recording")
                                           : UI_PopupAway::Duration(track.back().first - track.front().first);
}

void UI_PopupStats::OnClose() {
    if (!IsOpen()) return;
    UIManager::instance()->ClosePopup(gameObject());
}
