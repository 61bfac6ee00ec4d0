// A drop-down list: shows the chosen option in its caption; a click opens the list of options
// over everything on its canvas (with a full-screen blocker behind it that closes it), and a
// click on an option chooses it and closes the list.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/widgets/UIEvent.h"
#include "engine/widgets/UIImage.h"
#include "engine/widgets/UISelectable.h"
#include "engine/widgets/UIText.h"

namespace engine {

struct DropdownOption {
    std::string text;
    std::shared_ptr<Sprite> image;
};

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    std::vector<DropdownOption> options;
    Handle<Text> captionText;
    Handle<Image> captionImage;
    UIEvent<int> onValueChanged;

    // Look of the opened list.
    float itemHeight = 100.0f;
    int itemFontSize = 40;
    int maxVisibleItems = 6;
    Color listColor = Color::FromHex(0x2B2A40);
    Color itemColor = Color::FromHex(0x3D3B5C);
    Color chosenItemColor = Color::FromHex(0x5A5790);
    Color itemTextColor = Color::white();

    // Index of the chosen option.
    int value() const { return current; }
    // Clamped to the options; onValueChanged fires when the choice changes.
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    // Writes the chosen option to the caption.
    void RefreshShownValue();
    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(listObject); }
    // The opened list (its rows are named "Item 0", "Item 1", …), or none.
    GameObject* list() const { return listObject.get(); }

    void Awake() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& data) override;

private:
    void Set(int v, bool notify);
    int current = 0;
    Handle<GameObject> listObject;
    Handle<GameObject> blockerObject;
};

}  // namespace engine
