/*
 * Keeps the chosen index within the options, mirrors it in the caption, and builds the open list
 * from ordinary widgets on the outermost canvas. A click leads to Show, which creates a blocker
 * and a scrolling list of buttons; their listeners call back into SetValue and Hide. The handles
 * to the list and the blocker are the open state: Show sets them last, Hide clears them, and
 * IsExpanded reads the list's.
 */
#include "engine/widgets/UIDropdown.h"

#include <algorithm>

#include "engine/widgets/Canvas.h"
#include "engine/render/Screen.h"
#include "engine/core/Layers.h"
#include "engine/widgets/UIButton.h"
#include "engine/widgets/UIScrollRect.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// The rect transform is added here, so callers can use GetComponent<RectTransform>() without a
// null check.
GameObject* MakeWidget(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetLayer(Layers::UI);
    go->AddComponent<RectTransform>();
    return go;
}

}  // namespace

void Dropdown::Awake() {
    Selectable::Awake();
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The list hangs under the canvas and not under this object, so it would stay open if it were
    // not closed here.
    Hide();
}

void Dropdown::SetValue(int v) { Set(v, true); }
void Dropdown::SetValueWithoutNotify(int v) { Set(v, false); }

void Dropdown::Set(int v, bool notify) {
    // The cast comes before the subtraction, so an empty list gives max(0, -1) = 0 instead of an
    // unsigned wrap. With three options, 7 is clamped to 2.
    const int last = std::max(0, static_cast<int>(options.size()) - 1);
    v = std::clamp(v, 0, last);
    const bool changed = v != current;
    current = v;
    // Runs even for an unchanged index, and before the listeners, which therefore see the new
    // caption.
    RefreshShownValue();
    if (notify && changed) onValueChanged.Invoke(current);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) options.push_back({t, nullptr});
    // The first options added to an empty list make index 0 valid, so the caption may have to
    // change.
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    // Set directly: clearing does not fire onValueChanged.
    current = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    const bool has = current >= 0 && current < static_cast<int>(options.size());
    if (Text* t = captionText.get()) t->text = has ? options[static_cast<size_t>(current)].text : "";
    if (Image* i = captionImage.get()) {
        i->sprite = has ? options[static_cast<size_t>(current)].image : nullptr;
        // An enabled Image without a sprite would draw a plain colour block.
        i->SetEnabled(i->sprite != nullptr);
    }
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) Show();
}

void Dropdown::Show() {
    if (!IsInteractable() || options.empty() || IsExpanded()) return;
    Canvas* root = nullptr;
    // No early exit: the last canvas found is the outermost one.
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    RectTransform* own = GetComponent<RectTransform>();
    if (!root || !own) return;
    Transform* canvas = root->transform();
    // The listeners below capture this handle and check it, so a click after the dropdown is gone
    // does nothing.
    Handle<Dropdown> self(this);
    const int count = static_cast<int>(options.size());
    const Rect at = own->screenRect();
    // Ten options with six visible rows of 100 give 600; a limit of 0 or less still shows one row.
    const float height = itemHeight * static_cast<float>(std::min(count, std::max(1, maxVisibleItems)));
    // Below the caption when it fits on screen, above it otherwise. Canvas-local pixels are
    // screen pixels measured from the screen's centre.
    const bool below = at.y - height >= 0;
    const Vector2 centre{Screen::width() * 0.5f, Screen::height() * 0.5f};
    // On a screen 2000 high, a caption from y = 500 to 600 has no room below for a 600 high list,
    // so the list starts at 600, which is -400 from the centre.
    const Vector2 anchorPoint = Vector2{at.center().x, below ? at.y : at.yMax()} - centre;

    World::BuildScope scope;
    GameObject* blocker = MakeWidget("Blocker", canvas);
    blocker->GetComponent<RectTransform>()->Stretch();
    // Draws nothing at zero alpha but still takes presses.
    blocker->AddComponent<Image>()->color = Color::clear();
    blocker->AddComponent<Button>()->onClick.AddListener([self] {
        if (Dropdown* d = self.get()) d->Hide();
    });

    GameObject* list = MakeWidget("Dropdown List", canvas);
    // Pivot y 1 hangs the list down from the caption's lower edge; 0 lets it grow up from the
    // upper edge.
    list->GetComponent<RectTransform>()->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, below ? 1.0f : 0.0f}, anchorPoint,
                                                   {at.width, height});
    list->AddComponent<Image>()->color = listColor;
    auto* scroll = list->AddComponent<ScrollRect>();
    scroll->movementType = MovementType::Clamped;

    GameObject* content = MakeWidget("Content", list->transform());
    auto* contentRect = content->GetComponent<RectTransform>();
    // Holds all rows, not just the visible ones: ten rows of 100 make 1000, which scrolls inside a
    // 600 high list.
    contentRect->SetLayout({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, itemHeight * static_cast<float>(count)});
    scroll->content = contentRect;

    for (int i = 0; i < count; ++i) {
        GameObject* item = MakeWidget("Item " + std::to_string(i), content->transform());
        // Row 2 sits 200 below the top of the content with a row height of 100; being 96 high, it
        // leaves a gap of 4.
        item->GetComponent<RectTransform>()->SetLayout({0, 1}, {1, 1}, {0.5f, 1}, {0, -itemHeight * static_cast<float>(i)},
                                                       {0, itemHeight - 4});
        item->AddComponent<Image>()->color = i == current ? chosenItemColor : itemColor;
        item->AddComponent<Button>()->onClick.AddListener([self, i] {
            if (Dropdown* d = self.get()) {
                // onValueChanged fires here, while the list is still open. Choosing the current
                // option again just closes it.
                d->SetValue(i);
                d->Hide();
            }
        });
        GameObject* label = MakeWidget("Label", item->transform());
        // A delta of -40 around a centred pivot leaves a margin of 20 on the left and right.
        label->GetComponent<RectTransform>()->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, 0});
        auto* text = label->AddComponent<Text>();
        text->text = options[static_cast<size_t>(i)].text;
        text->fontSize = itemFontSize;
        text->color = itemTextColor;
        text->alignment = TextAnchor::MiddleLeft;
    }
    blockerObject = blocker;
    listObject = list;
}

void Dropdown::Hide() {
    if (GameObject* l = listObject.get()) GameObject::Destroy(l);
    if (GameObject* b = blockerObject.get()) GameObject::Destroy(b);
    // Cleared at once, so IsExpanded is false and Show can build a new list whenever the
    // destruction takes effect. Calling Hide with nothing open does no harm.
    listObject.reset();
    blockerObject.reset();
}

}  // namespace engine
