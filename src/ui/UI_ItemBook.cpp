/*
 * Fills one entry of the book, a ninja or an enemy, and handles its video button. The two SetInfo
 * methods store the entry's data and set its picture; Refresh compares the entry's index with the
 * saved progress to show either its name or a question mark. The ninja setter calls Refresh
 * itself, while the enemy setter leaves name and tint to a later call. A press on the button asks
 * for a rewarded video and, once that is earned, closes the book and creates a seed of the entry's
 * level.
 */
#include "ui/UI_ItemBook.h"

#include <string>

#include "battle/GameManager.h"
#include "data/WordCodes.h"
#include "presentation/SoundManager.h"
#include "presentation/SpriteManager.h"
#include "save/GameConfig.h"
#include "services/MyStatistics.h"
#include "services/VideoAdNetwork.h"
#include "ui/UIManager.h"
#include "ui/UI_ListRows.h"
#include "ui/UI_ScrollBook.h"

namespace {

// Assigned from a named constant: g++ 12 warns falsely about "?" assigned in place.
const std::string kUnknown = "?";

// Tints white when known and black when not; alpha stays 1 in both cases.
void Known(const engine::Handle<engine::Image>& image, bool known) {
    if (image) image->color = known ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 0, 1};
}

}  // namespace

void UI_ItemBook::SetInfoNinja(UI_ScrollBook* scroll, int entryType, int idx, const NinjaData* data) {
    parent = scroll;
    type = entryType;
    itemIdx = idx;
    dataNinja = data;
    level = data ? data->Level : 0;
    if (item && SpriteManager::IsInstance()) item->sprite = SpriteManager::instance()->GetNinjaSprite(idx);
    Refresh();
}

void UI_ItemBook::SetInfoEnemy(UI_ScrollBook* scroll, int entryType, int idx, const EnemyDataGroup* data) {
    parent = scroll;
    type = entryType;
    itemIdx = idx;
    dataEnemy = data;
    if (item && SpriteManager::IsInstance()) item->sprite = SpriteManager::instance()->GetEnemySprite(idx);
    if (AdsButton) AdsButton->SetActive(false);
}

// Hides the button first, so enemies and unknown ninjas leave with it off.
void UI_ItemBook::Refresh() {
    if (AdsButton) AdsButton->SetActive(false);
    const GameConfig* config = GameConfig::instance();
    if (type == kEnemy) {
        if (desc && dataEnemy && dataEnemy->DataBoss) desc->text = ui_list::InLanguage(dataEnemy->DataBoss->Name);
        // Indices count from 0: at enemy level 3, entries 0 to 2 are known.
        const bool known = itemIdx < config->GetEnemyLevel();
        if (!known && desc) desc->text = kUnknown;
        Known(item, known);
        return;
    }
    if (desc && dataNinja) desc->text = ui_list::InLanguage(dataNinja->Name);
    const int reached = config->GetMaxNinjaLv();
    if (itemIdx < reached) {
        Known(item, true);
        // Only the lower half of the reached levels offers a video. With 9 reached, 9 / 2 is 4, so
        // entries 0 to 3 have the button; with 1 reached, none does.
        if (AdsButton) AdsButton->SetActive(itemIdx < reached / 2);
    } else {
        if (desc) desc->text = kUnknown;
        Known(item, false);
    }
}

void UI_ItemBook::OnAdsItem() {
    if (!ui_list::RowMayAct(this)) return;
    // A second tap (on this entry or another) while the book's video is on its way: the network
    // would refuse it and the refusal read as "no video".
    UI_ScrollBook* book = parent.get();
    if (book && book->videoPending) return;
    if (book) book->videoPending = true;
    SoundManager::instance()->PlayerSND(SoundManager::EffectSoundType::button_click);
    const int seedLevel = level;
    // The callback holds a copy of the level and a handle to the list, not this row, so it does
    // not depend on the row when the answer comes.
    engine::Handle<UI_ScrollBook> scroll(book);
    VideoAdNetwork::instance()->ShowRewardedAd([seedLevel, scroll](int r) {
        // Cleared before the result is examined, so a failed video also lets the next tap through.
        if (UI_ScrollBook* b = scroll.get()) b->videoPending = false;
        if (r == 1) {
            UIManager::instance()->CloseBookPopup();
            GameManager::instance()->CreateSeedForBuy(seedLevel);
            MyStatistics::instance()->SendAdsRewardCount(1);
        } else {
            UIManager::instance()->ShowAlert(WordCode::NoVideo);
        }
        ui_list::ClearSelected();
    });
}
