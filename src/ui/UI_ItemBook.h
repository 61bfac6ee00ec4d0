// One entry of the book: a ninja level or an enemy level (shown by its boss). Entries the player
// has reached show their picture and name, the others a black silhouette and "?". The lower half
// of the ninja levels reached offer a video that places a seed of that level on the field.
#pragma once

#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/widgets/UIImage.h"
#include "engine/widgets/UIText.h"

class UI_ScrollBook;

class UI_ItemBook : public engine::Component {
public:
    static constexpr int kNinja = 0;
    static constexpr int kEnemy = 1;

    engine::Handle<engine::Image> item;           // the picture
    engine::Handle<engine::Text> desc;            // name, or "?"
    engine::Handle<engine::GameObject> AdsButton; // video for a seed
    engine::Handle<UI_ScrollBook> parent;
    int type = kNinja;
    int itemIdx = 0;  // position in its table's order, from 0
    int level = 0;    // the ninja record's Level
    const NinjaData* dataNinja = nullptr;      // owned by the catalogue
    const EnemyDataGroup* dataEnemy = nullptr;

    // A ninja entry: fields, picture, then the texts and colours of Refresh.
    void SetInfoNinja(UI_ScrollBook* scroll, int entryType, int idx, const NinjaData* data);
    // An enemy entry: fields and picture; no video button.
    void SetInfoEnemy(UI_ScrollBook* scroll, int entryType, int idx, const EnemyDataGroup* data);
    // Name or "?", picture or silhouette, and the video button, from the levels reached.
    void Refresh();
    // The video button: a watched video closes the book and places a seed of this level.
    void OnAdsItem();
};
