/*
 * Builds UI objects in code: a Place says where a widget sits, Node turns it into an object with a
 * RectTransform, and the other builders add images, text, buttons or sliders to that object. Word
 * and Figure then refine a finished label and return it, so calls can be nested. BuildPopupShell
 * combines these pieces into a popup frame, whose panel and title bar are the parents meant for
 * PopupCloseButton and PopupTitlePlace.
 */
#include "content/UiKit.h"

#include "content/SceneValues.h"
#include "engine/animation/Animation.h"
#include "engine/render/Sprite.h"
#include "presentation/InlineWord.h"
#include "presentation/LocalizeManager.h"

namespace content::ui {

engine::Text* Word(engine::Text* label, int code) {
    label->gameObject()->AddComponent<UILocalize>()->WordCode = code;
    return label;
}

// The English text is written at once, so the label is not blank before InlineWord applies the
// player's language.
engine::Text* Word(engine::Text* label, const char* korean, const char* english) {
    auto* word = label->gameObject()->AddComponent<InlineWord>();
    word->korean = korean;
    word->english = english;
    label->text = english;
    return label;
}

using engine::Vector2;

// Anchor and pivot are both the top edge, so y is the distance down from the parent's top to the
// widget's top: 34 becomes an offset of -34.
Place Top(float y, Vector2 size, float x) { return {{0.5f, 1.0f}, {x, -y}, size, {0.5f, 1.0f}}; }
Place Bottom(float y, Vector2 size, float x) { return {{0.5f, 0.0f}, {x, y}, size, {0.5f, 0.0f}}; }
Place Centre(Vector2 offset, Vector2 size) { return {{0.5f, 0.5f}, offset, size, {0.5f, 0.5f}}; }
// The zero size is the signal that makes Node stretch the widget; the other values are then
// unused.
Place Full() { return {{0.5f, 0.5f}, {0, 0}, {0, 0}, {0.5f, 0.5f}}; }

engine::GameObject* Node(const std::string& name, engine::Transform* parent, const Place& place) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    auto* rt = go->AddComponent<engine::RectTransform>();
    // Only a size of zero both ways stretches. A computed size that comes out as 0 by 0 would
    // therefore fill the parent, while 0 by 50 keeps its fixed layout.
    if (place.size.x == 0 && place.size.y == 0)
        rt->Stretch();
    else
        rt->SetLayout(place.anchor, place.anchor, place.pivot, place.offset, place.size);
    return go;
}

engine::Image* Picture(const std::string& name, engine::Transform* parent, const Place& place,
                       const std::string& spritePath, engine::Color tint) {
    auto* img = Node(name, parent, place)->AddComponent<engine::Image>();
    if (!spritePath.empty()) img->sprite = engine::Sprite::Load(spritePath);
    img->color = tint;
    img->preserveAspect = true;
    // Decoration must not take the presses meant for widgets beneath it. Block leaves this flag
    // alone, which the popup blocker relies on.
    img->raycastTarget = false;
    return img;
}

engine::Image* Block(const std::string& name, engine::Transform* parent, const Place& place, engine::Color color) {
    auto* img = Node(name, parent, place)->AddComponent<engine::Image>();
    img->color = color;
    return img;
}

engine::Text* Label(const std::string& name, engine::Transform* parent, const Place& place, const std::string& text,
                    int fontSize, engine::Color color, engine::TextAnchor align, bool bold) {
    auto* label = Node(name, parent, place)->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = align;
    label->fontStyle = bold ? engine::FontStyle::Bold : engine::FontStyle::Normal;
    return label;
}

// Call it after the font size is final, since the lower limit is taken from it here: 48 gives 24.
// A null label is passed back unchanged.
engine::Text* Figure(engine::Text* label) {
    if (!label) return label;
    label->bestFit = true;
    label->bestFitMinSize = label->fontSize / 2;
    return label;
}

engine::Button* PushButton(const std::string& name, engine::Transform* parent, const Place& place,
                           const std::string& spritePath, std::function<void()> onClick, engine::Color tint) {
    engine::GameObject* go = Node(name, parent, place);
    auto* img = go->AddComponent<engine::Image>();
    if (!spritePath.empty()) img->sprite = engine::Sprite::Load(spritePath);
    img->color = tint;
    auto* button = go->AddComponent<engine::Button>();
    button->targetGraphic = img;
    button->onClick.AddListener(std::move(onClick));
    return button;
}

engine::Slider* Gauge(const std::string& name, engine::Transform* parent, const Place& place,
                      const std::string& backPath, const std::string& fillPath) {
    engine::GameObject* go = Node(name, parent, place);
    auto* back = go->AddComponent<engine::Image>();
    if (!backPath.empty()) back->sprite = engine::Sprite::Load(backPath);
    // White leaves the picture's own colours as they are; without a picture the flat colour is
    // what shows.
    back->color = backPath.empty() ? engine::Color::FromHex(0x3D3B5C) : engine::Color::white();
    back->raycastTarget = false;  // a gauge shows progress; presses go through it
    engine::GameObject* fillGo = Node("Fill", go->transform(), Full());
    auto* fill = fillGo->AddComponent<engine::Image>();
    if (!fillPath.empty()) fill->sprite = engine::Sprite::Load(fillPath);
    fill->color = fillPath.empty() ? engine::Color::FromHex(0xF2C14E) : engine::Color::white();
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->raycastTarget = false;
    auto* slider = go->AddComponent<engine::Slider>();
    slider->fillRect = fillGo->GetComponent<engine::RectTransform>();
    // Starts the gauge empty without calling change listeners.
    slider->SetValueWithoutNotify(0);
    return slider;
}

PopupShell BuildPopupShell(engine::Transform* canvas, const std::string& name, engine::Vector2 size) {
    PopupShell shell;
    shell.root = Node(name, canvas, Full());
    auto* anim = shell.root->AddComponent<engine::Animation>();
    // The only clip is the closing one, which would otherwise shrink the popup as soon as it
    // appeared.
    anim->playAutomatically = false;
    anim->AddClip("UI_Popup_Close_01");
    Block("Blocker", shell.root->transform(), Full(), engine::Color::FromHex(0x000000, 0.6f));
    // Centred in the room above the ad strip.
    engine::Image* panel =
        Picture("Panel", shell.root->transform(), Centre({0, scene::kAdStripHeight / 2}, size), "art/ui/panel.svg");
    // Undoes two settings of Picture: the frame has to fill the exact panel size, and it should
    // take presses itself.
    panel->preserveAspect = false;
    panel->raycastTarget = true;
    shell.panel = panel->transform();
    // 68 is a margin of 34 on both sides, matching the 34 from the top: a panel 900 wide gets a
    // bar of 832.
    engine::Image* bar = Block("TitleBar", shell.panel, Top(34, {size.x - 68, 130}), Hex(scene::kPanelBorder));
    bar->raycastTarget = false;
    shell.titleBar = bar->transform();
    return shell;
}

// Pass the panel's size, not the bar's. The width leaves room for the close button: in a panel 900
// wide the title runs from 34 + 40 = 74 to 714, and the button starts at 900 - 30 - 130 = 740.
Place PopupTitlePlace(engine::Vector2 size) { return {{0, 0.5f}, {40, 0}, {size.x - 260, 110}, {0, 0.5f}}; }

// A press only runs onClose; playing the shell's closing clip is left to that callback.
engine::Button* PopupCloseButton(engine::Transform* panel, std::function<void()> onClose) {
    engine::Button* close =
        PushButton("OnClose", panel, {{1, 1}, {-30, -30}, {130, 130}, {1, 1}}, "art/ui/close.svg", std::move(onClose));
    close->gameObject()->GetComponent<engine::Image>()->preserveAspect = true;
    return close;
}

}  // namespace content::ui
