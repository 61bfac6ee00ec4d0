/*
 * Weighs the marks on offer against those already earned and logs each finished run as a CSV row.
 * Step drives it all: it notes the first win over the top boss, spends marks, asks WantsToRise,
 * rises, then writes the row before resetting the run's state.
 */
#include "bot/RiseHabit.h"

#include "battle/RiseAgain.h"
#include "bot/PlayerHands.h"
#include "save/ShadowMarks.h"

namespace bot {

double NextRunTimeShare(const RiseOffer& o) {
    return ShadowMarks::DamageFactorOf(o.marksEarned) / ShadowMarks::DamageFactorOf(o.marksEarned + o.offer);
}

bool WantsToRise(Profile profile, const RiseOffer& o, double playSeconds) {
    if (profile == Profile::Casual && playSeconds < kCasualFirstDays * 86400) return false;
    // Damage factors of 2 now and 3 after the rise give a share of 2/3, which just passes; 2 and
    // 2.5 give 0.8, so the bot waits.
    return o.offer > 0 && NextRunTimeShare(o) <= 2.0 / 3.0;
}

RiseHabit::~RiseHabit() {
    if (csv) std::fclose(csv);
}

bool RiseHabit::Begin(const std::string& csvPath) {
    csv = std::fopen(csvPath.c_str(), "w");
    if (!csv) return false;
    std::fprintf(csv, "run,start_s,top_s,rise_s,marks_paid,marks_earned,marks_held,damage_factor\n");
    std::fflush(csv);
    return true;
}

void RiseHabit::WriteRun(double now, int paid) {
    if (!csv) return;
    const ShadowMarks* marks = ShadowMarks::instance();
    std::fprintf(csv, "%d,%.0f,%.0f,%.0f,%d,%d,%d,%.4g\n", run, runStart, topAt, now, paid, marks->MarksEarned(),
                 marks->Marks(), marks->DamageFactor());
    std::fflush(csv);
}

bool RiseHabit::Step(double now, PlayerHands& hands) {
    // Only the first win is kept. A run that rises without one writes -1 in the top_s column.
    if (topAt < 0 && ShadowMarks::instance()->TopBeaten()) topAt = now;
    if (!hands.GameStarted() || hands.AnyPopup()) return false;
    // Marks are spent as soon as they pay for something: the start levels come at once.
    hands.BuyMarkUpgrades();
    if (!RiseAgain::Available() || hands.AnyPopup()) return false;
    const RiseOffer offer{ShadowMarks::instance()->MarksEarned(), RiseAgain::MarksOnOffer()};
    if (!WantsToRise(profile, offer, now)) return false;
    if (!hands.Rise()) return false;
    WriteRun(now, offer.offer);
    ++run;
    runStart = now;
    topAt = -1;
    return true;
}

}  // namespace bot
