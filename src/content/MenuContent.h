// What an editor would author inside the menu popups: the achievement, shop and book lists with
// their row templates, and the two HUD ad buttons. The popup frames come from PopupContent.
#pragma once

#include "engine/core/GameObject.h"

class UIManager;
class UI_PopupAchieve;
class UI_PopupShop;
class UI_PopupBook;

namespace content {

// Row templates, cloned by the lists.
inline constexpr const char* kItemAchievePath = "Prefabs/UI/ItemAchieve";
inline constexpr const char* kItemShopPath = "Prefabs/UI/ItemShop";
inline constexpr const char* kItemBookPath = "Prefabs/UI/ItemBook";

namespace scene {
// The HUD ad buttons: the shop item each pays out and the word of its confirmation question.
constexpr int kAds1ShopItemCode = 9;    // free diamonds
constexpr int kAds1LocaCode = 143;      // WordCode::AdsDiamondQuestion
constexpr int kAds2ShopItemCode = 10;   // free gold
constexpr int kAds2LocaCode = 144;      // WordCode::AdsGoldQuestion
}  // namespace scene

// The achievement list inside the popup's panel, and its row template.
void BuildAchieveContent(UI_PopupAchieve* popup, engine::Transform* panel);
// The shop list inside the popup's panel, its row template, and the two HUD ad buttons
// (on UIManager::AdsParent's Ads1 and Ads2 when the HUD has built them).
void BuildShopContent(UI_PopupShop* popup, engine::Transform* panel, UIManager* ui);
// The book's two tabs and its list inside the popup's panel, and its entry template.
void BuildBookContent(UI_PopupBook* popup, engine::Transform* panel);
// The achievement popup recounts the claimable kinds and shows them on the HUD badge.
void RefreshAchieveBadge();

}  // namespace content
