// "While you were away": what the field earned during an absence, taken as it is or doubled
// for a rewarded video. Paid through the wallet (so achievements count it) and into the seed store.
#pragma once

#include "engine/widgets/UIText.h"
#include "save/TimeAway.h"
#include "ui/UI_Popup.h"

class UI_PopupAway : public UI_Popup {
public:
    engine::Handle<engine::Text> AwayTime;
    engine::Handle<engine::Text> GoldAmount;
    engine::Handle<engine::Text> SeedAmount;

    // Shows the reward of an absence.
    void SetReward(const TimeAway::Reward& value);
    // Takes the reward as it is.
    void OnTake();
    // A rewarded video; when it paid, the reward is doubled, otherwise it is paid as it is.
    void OnDouble();
    // Closing takes the reward: nothing earned is thrown away.
    void OnClose() override;
    // "2h 05m" / "15m" / "40s".
    static std::string Duration(long long seconds);

    TimeAway::Reward reward;

private:
    // Pays `r` once and closes.
    void Pay(const TimeAway::Reward& r);
    bool paid = true;
};
