/*
 * Builds a scene of sample widgets, two animated sprites and a chime, with a SampleController that
 * turns widget events into label text. BuildSampleScene sets up the camera and sprites, then the
 * canvas, and creates the controller before the widgets because their callbacks capture it. The
 * controller's label and sound handles are filled in as those objects are made, and its methods
 * test them first, so an event that arrives early changes no text. The click count is the one
 * value the controller itself keeps.
 */
#include "content/SampleScene.h"

#include <memory>
#include <string>

#include "content/SceneValues.h"
#include "content/UiKit.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/widgets/Canvas.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/audio/Synth.h"
#include "engine/widgets/UIDropdown.h"
#include "engine/widgets/UIScrollRect.h"

namespace content {

namespace {

using engine::Color;
using engine::Vector2;
using namespace ui;

// Keeps the labels in step with the controls.
class SampleController : public engine::Component {
public:
    engine::Handle<engine::Text> clicksLabel;
    engine::Handle<engine::Text> sliderLabel;
    engine::Handle<engine::Text> choiceLabel;
    engine::Handle<engine::AudioSource> chime;
    int clicks = 0;

    // The count goes up even when the label or the sound is missing. The clip comes from the
    // source itself, so BuildSampleScene has to assign it for a click to be heard.
    void OnSampleButton() {
        ++clicks;
        if (clicksLabel) clicksLabel->text = "Clicks: " + std::to_string(clicks);
        if (chime) chime->PlayOneShot(chime->clip);
    }
    // Takes a fraction from 0 to 1. The cast cuts off decimals, so adding 0.5 first rounds to the
    // nearest percent: 0.678 becomes 68.3 and shows 68%. That works for values of zero or more.
    void OnSlider(float v) {
        if (sliderLabel) sliderLabel->text = "Volume " + std::to_string(static_cast<int>(v * 100 + 0.5f)) + "%";
    }
    void OnChoice(const std::string& text) {
        if (choiceLabel) choiceLabel->text = "Language: " + text;
    }
};


void BuildStage() {
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    // The camera stands back on z, since the sprites lie in the plane z = 0.
    cam->transform()->SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->orthographicSize = scene::kOrthographicSize;
    camera->backgroundColor = Hex(scene::kPanel);

    // A ninja bobbing on its stand loop, and a mirrored twin facing it.
    engine::AnimationLibrary::Register("Sample_Bob", engine::AnimationClip("Sample_Bob", 1.0f, engine::WrapMode::Loop)
                                                         .ScaleKey("", 0.0f, {1.6f, 1.6f, 1})
                                                         .ScaleKey("", 0.5f, {1.6f, 1.75f, 1})
                                                         .ScaleKey("", 1.0f, {1.6f, 1.6f, 1}));
    // The factor -1 or 1 gives x = -2.6 and x = 2.6, and flipX is set for the right one alone, so
    // one picture serves for both.
    for (int side : {-1, 1}) {
        engine::GameObject* ninja = engine::GameObject::Create(side < 0 ? "SampleNinja" : "SampleNinjaMirrored");
        ninja->transform()->SetLocalPosition({2.6f * static_cast<float>(side), 1.3f, 0});
        auto* sr = ninja->AddComponent<engine::SpriteRenderer>();
        sr->sprite = engine::Sprite::Load("art/ninja/ninja_12.svg");
        sr->flipX = side > 0;
        auto* anim = ninja->AddComponent<engine::Animation>();
        // The clip has to be registered before this lookup by name. Its first and last keys hold
        // the same scale, 1.6, so the loop closes without a jump; the height peaks at 1.75 halfway
        // through. The clip drives the scale, which is why the loop sets just the position.
        anim->clip = engine::AnimationLibrary::Get("Sample_Bob");
    }
}

}  // namespace

void BuildSampleScene() {
    BuildStage();
    engine::GameObject* canvasGo = engine::GameObject::Create("Canvas");
    canvasGo->AddComponent<engine::Canvas>();
    engine::Transform* canvas = canvasGo->transform();
    // The callbacks below keep this plain pointer, so the Sample object has to live as long as the
    // widgets that call it.
    auto* controller = engine::GameObject::Create("Sample")->AddComponent<SampleController>();

    Label("Title", canvas, Top(60, {1000, 120}), "Widgets", 80, Hex(scene::kGold), engine::TextAnchor::MiddleCenter,
          true);
    Label("Markup", canvas, Top(180, {1000, 80}),
          "Text with <color=#4FC3F7>colour</color> markup and 한국어 글자", 42, Hex(scene::kText));

    // A button that counts its clicks and chimes.
    engine::Button* button = PushButton("OnSampleButton", canvas, Centre({0, -80}, {420, 140}), "art/ui/button.svg",
                                        [controller] { controller->OnSampleButton(); });
    Label("Caption", button->transform(), Full(), "Press me", 50, Hex(scene::kOutline), engine::TextAnchor::MiddleCenter,
          true);
    controller->clicksLabel = Label("Clicks", canvas, Centre({0, -200}, {600, 80}), "Clicks: 0", 46, Hex(scene::kText));
    auto* chime = canvasGo->AddComponent<engine::AudioSource>();
    // Without this the chime could sound when the scene starts instead of on a click.
    chime->playOnAwake = false;
    chime->clip = engine::AudioClip::FromSamples("sample_chime", engine::Synth::Chime(880.0f, 0.4f, 0.4f));
    controller->chime = chime;
    engine::Button* disabled = PushButton("DisabledButton", canvas, Centre({0, -330}, {420, 110}), "art/ui/button.svg",
                                          [] {});
    // The handler is empty as well, so this button just shows the disabled look.
    disabled->interactable = false;
    Label("Caption", disabled->transform(), Full(), "Disabled", 44, Hex(scene::kOutline));

    // A slider, a filled image that follows it and a drop-down.
    engine::Image* fill = Picture("Fill", canvas, Centre({-300, -470}, {120, 120}), "art/ui/icon_gold.svg");
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Radial360;
    engine::Slider* slider = Gauge("Slider", canvas, Centre({100, -470}, {560, 50}), "", "");
    slider->GetComponent<engine::Image>()->raycastTarget = true;  // this one is dragged
    controller->sliderLabel = Label("SliderValue", canvas, Centre({100, -540}, {560, 60}), "Volume 0%", 38,
                                    Hex(scene::kTextSoft));
    engine::Handle<engine::Image> fillHandle(fill);
    // The listener is added before SetValue below, so a change reported by that call reaches the
    // label and the picture: 0.5 gives "Volume 50%" and a half-filled circle in place of the
    // starting "Volume 0%".
    slider->onValueChanged.AddListener([controller, fillHandle](float v) {
        controller->OnSlider(v);
        if (fillHandle) fillHandle->fillAmount = v;
    });
    slider->SetValue(0.5f);

    engine::GameObject* dd = Block("Dropdown", canvas, Centre({0, -650}, {560, 90}), Hex(scene::kPanelBorder))->gameObject();
    auto* dropdown = dd->AddComponent<engine::Dropdown>();
    dropdown->captionText = Label("Label", dd->transform(), Full(), "", 40, Hex(scene::kText));
    dropdown->AddOptions({"English", "한국어"});
    // The index is used directly on the options, so it has to lie within the list: 0 is English,
    // and 1 gives the Korean entry. The label below is written by hand to match entry 0, because
    // no choice has been made yet.
    dropdown->onValueChanged.AddListener([controller, dropdown](int i) {
        controller->OnChoice(dropdown->options[static_cast<size_t>(i)].text);
    });
    controller->choiceLabel = Label("Choice", canvas, Centre({0, -730}, {560, 60}), "Language: English", 38,
                                    Hex(scene::kTextSoft));

    // A list of twenty rows that scrolls by drag or wheel.
    engine::GameObject* view = Block("List", canvas, Centre({0, 380}, {700, 300}), Hex(scene::kOutline))->gameObject();
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    engine::GameObject* content = engine::GameObject::Create("Content", view->transform());
    auto* contentRect = content->AddComponent<engine::RectTransform>();
    // The content spans the width of the view and hangs from its top edge. Twenty rows at a step
    // of 80 make it 1600 high against a view of 300, which leaves 1300 to scroll. The count and
    // the step are repeated in the loop below and have to change together with this height.
    contentRect->SetLayout({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 20 * 80.0f});
    scroll->content = contentRect;
    // Each row is 72 high in a step of 80, leaving a gap of 8. The last one, i = 19, starts 1520
    // below the top and ends at 1592, inside the content. Odd and even rows alternate between two
    // colours.
    for (int i = 0; i < 20; ++i) {
        engine::Image* row = Block("Row" + std::to_string(i + 1), content->transform(),
                                   {{0.5f, 1}, {0, -80.0f * static_cast<float>(i)}, {680, 72}, {0.5f, 1}},
                                   Hex(i % 2 ? scene::kPanel : scene::kPanelBorder));
        Label("Text", row->transform(), Full(), "Row " + std::to_string(i + 1), 36, Hex(scene::kText));
    }
}

}  // namespace content
