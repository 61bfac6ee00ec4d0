// The layout check: what the screen shows now, read from the real widgets with the real fonts' text
// metrics, and every fault a player would see or feel in it:
//   cut       a label's text does not fit its box at the size it is drawn (taller or wider);
//   word      a word is broken between letters because it is wider than its box (not in the
//             scripts that break lines between letters anyway: Japanese, Chinese);
//   mirrored  a label drawn mirrored (a flipped parent that its letters do not undo);
//   outside   a label's text reaches past the screen, or out of the panel of the popup it is in;
//   overlap   a label's text over another label's text, or over a control it is not part of, or
//             two controls over each other;
//   under     a tap at the centre of a control lands on something else;
//   strip     a label or a control of the game in the ad strip's band at the bottom of the
//             screen, where a shown banner would hide it (whether one shows now or not);
//   covered   a label or a control partly hidden by a picture drawn after it (the ad strip over
//             the HUD, a popup's panel over another's button), or a popup with something
//             outside it drawn over its blocker;
//   empty     a control whose parts (labels, pictures) all show nothing.
// Only what stands on top is checked: with a popup up, its subtree and whatever is drawn after it.
// Widgets a scroll list clips (wholly or partly) are left out: scrolling shows them.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/SceneValues.h"
#include "engine/core/GameObject.h"
#include "engine/render/TextRender.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/UIImage.h"
#include "engine/widgets/UISelectable.h"
#include "engine/widgets/UIText.h"
#include "services/AdHost.h"

namespace layout_check {

inline constexpr float kScreenW = 1080, kScreenH = 1920;
// Pixels of slack: anti-aliasing and rounding of the layout.
inline constexpr float kSlack = 2;

inline bool IsUnder(const engine::Transform* t, const engine::Transform* root) {
    for (; t; t = t->parent())
        if (t == root) return true;
    return false;
}

inline std::string PathOf(const engine::Transform* t) {
    std::string path;
    for (; t; t = t->parent()) path = "/" + t->gameObject()->name() + path;
    return path;
}

inline float Area(const engine::Rect& r) { return std::max(0.0f, r.width) * std::max(0.0f, r.height); }

inline engine::Rect Shrunk(engine::Rect r, float by) { return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by}; }

// The key the label is drawn with (its own fields, at `size`, wrapped at `wrapWidth` or not) on an
// output of `out` device pixels per reference pixel.
inline engine::LabelKey KeyOf(const engine::Text& t, int size, float wrapWidth, float out) {
    engine::LabelKey k;
    k.text = t.text;
    k.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * out)));
    k.bold = t.fontStyle == engine::FontStyle::Bold;
    k.richText = t.richText;
    k.color = t.color;
    k.wrapWidth = t.horizontalOverflow == engine::HorizontalWrapMode::Wrap
                      ? std::max(1, static_cast<int>(std::floor(wrapWidth * out + 0.01f)))
                      : 0;
    k.lineSpacing = t.lineSpacing;
    k.align = static_cast<engine::LineAlign>(static_cast<int>(t.alignment) % 3);
    k.language = t.language;
    return k;
}

// The text's plain letters (markup taken out).
inline std::string Plain(const engine::Text& t) {
    if (!t.richText) return t.text;
    std::string out;
    for (const engine::TextRun& run : engine::ParseRichText(t.text)) out += run.text;
    return out;
}

inline std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> words;
    std::string w;
    for (char c : s) {
        if (c == ' ' || c == '\n' || c == '\t') {
            if (!w.empty()) words.push_back(w);
            w.clear();
        } else {
            w += c;
        }
    }
    if (!w.empty()) words.push_back(w);
    return words;
}

// A word of a script that breaks lines between letters (kana, CJK ideographs, full-width forms):
// breaking it is no fault.
inline bool BreaksBetweenLetters(const std::string& word) {
    for (unsigned char c : word)
        if ((c >= 0xE3 && c <= 0xE9) || c == 0xEF) return true;
    return false;
}

struct Label {
    engine::Text* text;
    engine::Rect drawn;  // where its letters are, on screen
    size_t order;        // its place in the draw list
};
struct Icon {
    engine::Image* image;
    engine::Rect box;
};
struct Control {
    engine::Selectable* control;
    engine::Rect box;
    size_t order;
};
// A picture that hides what is drawn before it: an image that shows (a plain block or a sprite)
// where it is drawn.
struct Cover {
    engine::Image* image;
    engine::Rect box;
    size_t order;
};

// Where an image's colour is on screen: a picture that keeps its proportions fills only part of
// its box.
inline engine::Rect PaintedBox(const engine::Image& image, const engine::Rect& box) {
    if (image.preserveAspect && image.sprite && image.sprite->rect().height > 0)
        return box.FitAspect(image.sprite->rect().width / image.sprite->rect().height);
    return box;
}

// Whether a widget is drawn by the ad layer (the banner itself, a full-screen ad).
inline bool OnAdLayer(const engine::Transform* t) {
    const engine::Canvas* root = nullptr;
    for (; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<engine::Canvas>()) root = c;
    return root && root->sortingOrder >= AdHost::kCanvasOrder;
}

// The control a widget belongs to (itself or its nearest ancestor with one), or none.
inline const engine::Selectable* ControlOf(const engine::Transform* t) {
    for (; t; t = t->parent())
        if (auto* s = t->gameObject()->GetComponent<engine::Selectable>()) return s;
    return nullptr;
}

// Every fault of what is on screen now, one line each ("cut /Canvas/...: ..."), with the labels
// drawn as a window of `out` device pixels per reference pixel draws them (0.5 for the default
// 540×960 window): fonts come in whole device pixel sizes, so a label can wrap in one window and
// not in another.
inline std::vector<std::string> Check(const engine::GameObject* top, float out = 1) {
    engine::Canvas::UpdateLayouts();
    std::vector<engine::UIDrawItem> items;
    engine::Canvas::CollectGraphics(items);
    size_t first = 0;
    if (top) {
        first = items.size();
        for (size_t i = 0; i < items.size(); ++i)
            if (IsUnder(items[i].graphic->transform(), top->transform())) {
                first = i;
                break;
            }
    }
    std::vector<std::string> faults;
    std::vector<Label> labels;
    std::vector<Control> controls;
    std::vector<Icon> icons;
    std::vector<Cover> covers;
    const engine::Rect screen{0, 0, kScreenW, kScreenH};
    // The popup's panel: the first child of the popup's root that is drawn (the blocker is the root).
    const engine::RectTransform* panel = nullptr;
    if (top)
        for (size_t i = first; i < items.size() && !panel; ++i)
            if (IsUnder(items[i].graphic->transform(), top->transform()) && items[i].graphic->gameObject() != top &&
                items[i].graphic->transform()->parent() == top->transform())
                panel = items[i].graphic->rectTransform();

    for (size_t i = first; i < items.size(); ++i) {
        engine::Graphic* g = items[i].graphic;
        engine::RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        const engine::Rect box = rt->screenRect();
        if (items[i].clipped && Area(engine::Rect::Intersect(box, items[i].clip)) < Area(box) - 1) continue;
        if (auto* image = dynamic_cast<engine::Image*>(g); image && image->sprite && image->drawColor().a > 0.01f)
            icons.push_back({image, box});
        if (auto* image = dynamic_cast<engine::Image*>(g); image && image->drawColor().a >= 0.3f)
            covers.push_back({image, PaintedBox(*image, box), i});
        if (auto* t = dynamic_cast<engine::Text*>(g)) {
            if (t->text.empty() || t->drawColor().a <= 0.01f) continue;
            const engine::Rect local = rt->rect();
            const int size = t->FittedSize(local.width, local.height, out);
            const engine::Vector2 m = engine::LabelCache::Measure(KeyOf(*t, size, local.width, out)) * (1.0f / out);
            const std::string where = PathOf(t->transform()) + " \"" + t->text + "\"";
            const engine::Affine& a = items[i].localToScreen;
            if (a.m[0][0] * a.m[1][1] - a.m[0][1] * a.m[1][0] < 0) faults.push_back("mirrored " + where);
            if (m.y > local.height + kSlack || m.x > local.width + kSlack)
                faults.push_back("cut " + where + ": " + std::to_string(static_cast<int>(m.x)) + "x" +
                                 std::to_string(static_cast<int>(m.y)) + " in " + std::to_string(static_cast<int>(local.width)) +
                                 "x" + std::to_string(static_cast<int>(local.height)));
            if (t->horizontalOverflow == engine::HorizontalWrapMode::Wrap)
                for (const std::string& w : Words(Plain(*t))) {
                    if (BreaksBetweenLetters(w)) continue;
                    engine::LabelKey k = KeyOf(*t, size, 0, out);
                    k.text = w;
                    k.richText = false;
                    k.wrapWidth = 0;
                    if (engine::LabelCache::Measure(k).x / out > local.width + kSlack) {
                        faults.push_back("word " + where + ": \"" + w + "\" is wider than its box");
                        break;
                    }
                }
            // Where the letters are drawn (as Text::Draw places them), on screen.
            const float lw = m.x, lh = m.y;
            const int col = static_cast<int>(t->alignment) % 3, row = static_cast<int>(t->alignment) / 3;
            const float x = col == 0 ? 0 : col == 1 ? (local.width - lw) * 0.5f : local.width - lw;
            const float y = row == 0 ? local.height - lh : row == 1 ? (local.height - lh) * 0.5f : 0;
            const float sx = box.width / std::max(1.0f, local.width), sy = box.height / std::max(1.0f, local.height);
            const engine::Rect drawn{box.x + x * sx, box.y + y * sy, lw * sx, lh * sy};
            const engine::Rect inner = Shrunk(drawn, kSlack);
            if (Area(engine::Rect::Intersect(inner, screen)) < Area(inner) - 1)
                faults.push_back("outside " + where + ": past the screen's edge");
            else if (panel && IsUnder(t->transform(), panel->transform()) &&
                     Area(engine::Rect::Intersect(inner, panel->screenRect())) < Area(inner) - 1)
                faults.push_back("outside " + where + ": past its popup's panel");
            labels.push_back({t, drawn, i});
        }
    }
    // The controls: every interactable selectable on an active object, drawn in the range.
    for (size_t i = first; i < items.size(); ++i) {
        engine::Graphic* g = items[i].graphic;
        auto* s = g->GetComponent<engine::Selectable>();
        if (!s || !s->IsInteractable() || !s->isActiveAndEnabled()) continue;
        if (s->targetGraphic.get() != g && g != s->GetComponent<engine::Graphic>()) continue;
        // A gauge that takes no presses is a picture, not a control.
        if (!g->raycastTarget) continue;
        const engine::Rect box = s->GetComponent<engine::RectTransform>()->screenRect();
        if (items[i].clipped && Area(engine::Rect::Intersect(box, items[i].clip)) < Area(box) - 1) continue;
        if (std::any_of(controls.begin(), controls.end(), [s](const Control& c) { return c.control == s; })) continue;
        controls.push_back({s, box, i});
    }

    for (size_t a = 0; a < labels.size(); ++a)
        for (size_t b = a + 1; b < labels.size(); ++b) {
            const engine::Rect common = engine::Rect::Intersect(Shrunk(labels[a].drawn, kSlack), Shrunk(labels[b].drawn, kSlack));
            if (Area(common) > 4)
                faults.push_back("overlap " + PathOf(labels[a].text->transform()) + " \"" + labels[a].text->text + "\" and " +
                                 PathOf(labels[b].text->transform()) + " \"" + labels[b].text->text + "\"");
        }
    // A label is part of a control below which it sits, or of a control that covers the whole
    // slot (the control's parent) the label is in.
    auto partOf = [](const Label& l, const Control& c) {
        if (IsUnder(l.text->transform(), c.control->transform())) return true;
        const engine::Transform* slot = c.control->transform()->parent();
        auto* slotBox = slot ? slot->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
        return slotBox && IsUnder(l.text->transform(), slot) &&
               Area(engine::Rect::Intersect(c.box, slotBox->screenRect())) >= Area(slotBox->screenRect()) - 4;
    };
    for (const Label& l : labels)
        for (const Control& c : controls) {
            if (partOf(l, c)) continue;
            if (Area(engine::Rect::Intersect(Shrunk(l.drawn, kSlack), Shrunk(c.box, kSlack))) > 4)
                faults.push_back("overlap " + PathOf(l.text->transform()) + " \"" + l.text->text + "\" over the control " +
                                 PathOf(c.control->transform()));
        }
    for (size_t a = 0; a < controls.size(); ++a)
        for (size_t b = a + 1; b < controls.size(); ++b) {
            const engine::Transform* ta = controls[a].control->transform();
            const engine::Transform* tb = controls[b].control->transform();
            if (IsUnder(ta, tb) || IsUnder(tb, ta)) continue;
            if (Area(engine::Rect::Intersect(Shrunk(controls[a].box, kSlack), Shrunk(controls[b].box, kSlack))) > 4)
                faults.push_back("overlap the controls " + PathOf(ta) + " and " + PathOf(tb));
        }
    // A label over a picture of its own row that is not behind it (an icon beside it).
    for (const Label& l : labels)
        for (const Icon& icon : icons) {
            const engine::Transform* it = icon.image->transform();
            if (IsUnder(l.text->transform(), it) || !it->parent() || !l.text->transform()->parent()) continue;
            if (it->parent() != l.text->transform()->parent()) continue;
            // A control's own faces under its own labels are its design.
            if (it->parent()->gameObject()->GetComponent<engine::Selectable>()) continue;
            if (Area(engine::Rect::Intersect(Shrunk(l.drawn, kSlack), Shrunk(icon.box, kSlack))) > 16)
                faults.push_back("overlap " + PathOf(l.text->transform()) + " \"" + l.text->text + "\" over the picture " +
                                 PathOf(it));
        }
    const engine::Rect strip{0, 0, kScreenW, content::scene::kAdStripHeight};
    auto inStrip = [&strip](const engine::Transform* t, const engine::Rect& r) {
        return !OnAdLayer(t) && Area(engine::Rect::Intersect(Shrunk(r, kSlack), strip)) > 4;
    };
    for (const Label& l : labels)
        if (inStrip(l.text->transform(), l.drawn))
            faults.push_back("strip " + PathOf(l.text->transform()) + " \"" + l.text->text + "\": in the ad strip's band");
    for (const Control& c : controls)
        if (inStrip(c.control->transform(), c.box))
            faults.push_back("strip the control " + PathOf(c.control->transform()) + ": in the ad strip's band");
    // What a later picture hides, unless the picture is a part of the same control (its own
    // faces over its own labels are its design).
    auto hides = [](const Cover& c, size_t order, const engine::Transform* t, const engine::Rect& r) {
        if (c.order <= order || IsUnder(t, c.image->transform())) return false;
        const engine::Selectable* own = ControlOf(t);
        if (own && IsUnder(c.image->transform(), own->transform())) return false;
        return Area(engine::Rect::Intersect(Shrunk(r, kSlack), Shrunk(c.box, kSlack))) > 16;
    };
    for (const Label& l : labels)
        for (const Cover& c : covers)
            if (hides(c, l.order, l.text->transform(), l.drawn)) {
                faults.push_back("covered " + PathOf(l.text->transform()) + " \"" + l.text->text + "\" under " +
                                 PathOf(c.image->transform()));
                break;
            }
    for (const Control& k : controls)
        for (const Cover& c : covers)
            if (c.image->raycastTarget && hides(c, k.order, k.control->transform(), k.box)) {
                faults.push_back("covered the control " + PathOf(k.control->transform()) + " under " +
                                 PathOf(c.image->transform()));
                break;
            }
    // A popup stands over everything but what comes to it from outside on purpose (an alert,
    // a full-screen ad): nothing else that takes taps may be drawn over its blocker.
    if (top)
        for (const Cover& c : covers)
            if (c.order > first && c.image->raycastTarget && !IsUnder(c.image->transform(), top->transform()) &&
                Area(c.box) > 0) {
                faults.push_back("covered the popup " + PathOf(top->transform()) + " under " + PathOf(c.image->transform()));
                break;
            }
    // Controls with parts, enabled or not, of which nothing shows.
    for (size_t i = first; i < items.size(); ++i) {
        auto* s = items[i].graphic->GetComponent<engine::Selectable>();
        if (!s || !s->isActiveAndEnabled() || s->targetGraphic.get() != items[i].graphic) continue;
        if (s->transform()->childCount() == 0) continue;
        bool shows = false;
        for (size_t j = i + 1; j < items.size() && !shows; ++j) {
            engine::Graphic* part = items[j].graphic;
            if (!IsUnder(part->transform(), s->transform())) continue;
            auto* t = dynamic_cast<engine::Text*>(part);
            shows = t ? !t->text.empty() : part->drawColor().a > 0.01f;
        }
        if (!shows) faults.push_back("empty " + PathOf(s->transform()) + ": none of its parts shows anything");
    }
    for (const Control& c : controls) {
        const engine::Vector2 centre = c.box.center();
        engine::Graphic* hit = engine::EventSystem::Raycast(centre);
        if (!hit || !IsUnder(hit->transform(), c.control->transform()))
            faults.push_back("under " + PathOf(c.control->transform()) + ": a tap at its centre lands on " +
                             (hit ? PathOf(hit->transform()) : std::string("nothing")));
    }
    return faults;
}

}  // namespace layout_check
