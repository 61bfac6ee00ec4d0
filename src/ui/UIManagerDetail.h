// Small helpers the UIManager files share: show or hide an object, set a label, play a clip.
#pragma once

#include <string>
#include <utility>

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/widgets/UIText.h"
#include "presentation/NumberFormat.h"

namespace uimanager_detail {

inline void Show(const engine::Handle<engine::GameObject>& go, bool show) {
    if (go) go->SetActive(show);
}

inline void SetLabel(const engine::Handle<engine::Text>& label, std::string text) {
    if (label) label->text = std::move(text);
}

inline std::string Fraction(int current, int max) { return std::to_string(current) + "/" + std::to_string(max); }

// Plays a clip of the animation on the object, or its default clip when name is empty.
inline void PlayClip(engine::GameObject* go, const std::string& name) {
    if (!go) return;
    if (auto* anim = go->GetComponent<engine::Animation>()) {
        if (name.empty())
            anim->Play();
        else
            anim->Play(name);
    }
}

// A counter's new amount, and the gain punch on the label's parent.
inline void SetGain(const engine::Handle<engine::Text>& label, int count) {
    SetLabel(label, NumberFormat::Format(count));
    if (label && label->transform()->parent())
        PlayClip(label->transform()->parent()->gameObject(), "UI_Get_Gold_01");
}

}  // namespace uimanager_detail
