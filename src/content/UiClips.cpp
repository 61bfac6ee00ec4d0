#include "content/UiClips.h"

#include "engine/animation/AnimationClip.h"

namespace content {

void RegisterUiClips() {
    using engine::AnimationClip;
    using engine::AnimationLibrary;
    // A counter that just changed: a short punch of its group.
    AnimationLibrary::Register("UI_Get_Gold_01", AnimationClip("UI_Get_Gold_01", 0.25f)
                                                     .ScaleKey("", 0.0f, {1, 1, 1})
                                                     .ScaleKey("", 0.08f, {1.18f, 1.18f, 1})
                                                     .ScaleKey("", 0.25f, {1, 1, 1}));
    // The population label when the field is full: a shake and a red flash.
    AnimationLibrary::Register("UI_Population_Alert", AnimationClip("UI_Population_Alert", 0.5f)
                                                          .ColorKey("", 0.0f, engine::Color::white())
                                                          .ColorKey("", 0.1f, engine::Color::FromHex(0xE53935))
                                                          .ColorKey("", 0.5f, engine::Color::white())
                                                          .ScaleKey("", 0.0f, {1, 1, 1})
                                                          .ScaleKey("", 0.1f, {1.25f, 1.25f, 1})
                                                          .ScaleKey("", 0.5f, {1, 1, 1}));
    // A tutorial arrow pulsing to catch the eye (a scale: widget layout owns the position).
    AnimationLibrary::Register("UI_Arrow_Bob", AnimationClip("UI_Arrow_Bob", 0.8f, engine::WrapMode::Loop)
                                                   .ScaleKey("Arrow", 0.0f, {1, 1, 1})
                                                   .ScaleKey("Arrow", 0.4f, {1.15f, 1.15f, 1})
                                                   .ScaleKey("Arrow", 0.8f, {1, 1, 1}));
    // A popup closing: it scales out.
    AnimationLibrary::Register("UI_Popup_Close_01", AnimationClip("UI_Popup_Close_01", 0.2f)
                                                        .ScaleKey("", 0.0f, {1, 1, 1})
                                                        .ScaleKey("", 0.2f, {0.2f, 0.2f, 1}));
}

}  // namespace content
