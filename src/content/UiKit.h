// Small builders for the widgets the scenes lay out, in reference pixels (1080×1920).
#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/UIButton.h"
#include "engine/widgets/UIImage.h"
#include "engine/widgets/UISlider.h"
#include "engine/widgets/UIText.h"

namespace content::ui {

inline engine::Color Hex(unsigned rgb, float a = 1) { return engine::Color::FromHex(rgb, a); }
// The label follows word `code` of the language table in the player's language.
engine::Text* Word(engine::Text* label, int code);
// The label says `korean` or `english` in the player's language, applied each time it shows.
engine::Text* Word(engine::Text* label, const char* korean, const char* english);

// Where a widget sits: anchor and pivot as fractions of the parent, offset and size in pixels.
struct Place {
    engine::Vector2 anchor{0.5f, 0.5f};
    engine::Vector2 offset{0, 0};
    engine::Vector2 size{100, 100};
    engine::Vector2 pivot{0.5f, 0.5f};
};

// Anchored at the parent's top/bottom edge centre, the usual case for bars.
Place Top(float y, engine::Vector2 size, float x = 0);
Place Bottom(float y, engine::Vector2 size, float x = 0);
Place Centre(engine::Vector2 offset, engine::Vector2 size);
// Fills the parent.
Place Full();

engine::GameObject* Node(const std::string& name, engine::Transform* parent, const Place& place);
engine::Image* Picture(const std::string& name, engine::Transform* parent, const Place& place,
                       const std::string& spritePath, engine::Color tint = engine::Color::white());
engine::Image* Block(const std::string& name, engine::Transform* parent, const Place& place, engine::Color color);
engine::Text* Label(const std::string& name, engine::Transform* parent, const Place& place, const std::string& text,
                    int fontSize, engine::Color color = engine::Color::white(),
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter, bool bold = false);
// Marks a label that shows a figure: a long one (other notations, a large text scale) shrinks to
// stay on one line in its box instead of wrapping. Returns the label.
engine::Text* Figure(engine::Text* label);
// A button with a picture (or a plain colour when spritePath is empty) that calls onClick.
engine::Button* PushButton(const std::string& name, engine::Transform* parent, const Place& place,
                           const std::string& spritePath, std::function<void()> onClick,
                           engine::Color tint = engine::Color::white());
// A horizontal gauge: background, fill; value 0..1; not draggable unless interactable.
engine::Slider* Gauge(const std::string& name, engine::Transform* parent, const Place& place,
                      const std::string& backPath, const std::string& fillPath);

// The frame every popup shares: the object (with the close clip), a full-screen blocker so that
// nothing under the popup takes a tap, the rounded panel and its title bar. The panel stands in
// the middle of the screen above the ad strip; it must not be taller than that room.
struct PopupShell {
    engine::GameObject* root = nullptr;
    engine::Transform* panel = nullptr;
    engine::Transform* titleBar = nullptr;
};
PopupShell BuildPopupShell(engine::Transform* canvas, const std::string& name, engine::Vector2 size);
// Where the title label sits in the title bar of a panel that wide.
Place PopupTitlePlace(engine::Vector2 size);
// The close control, top right of the panel.
engine::Button* PopupCloseButton(engine::Transform* panel, std::function<void()> onClose);

}  // namespace content::ui
