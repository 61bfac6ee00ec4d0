/*
 * Builds a canvas with one text panel and keeps the text filled with frame times and engine
 * counts. AddDebugOverlay creates the objects and hands the panel and label to the component. From
 * then on Update reads the key, adds up time and frames, and rewrites the label once half a second
 * has gathered.
 */
#include "app/DebugOverlay.h"

#include <cstdio>
#include <string>

#include "content/Content.h"
#include "engine/widgets/Canvas.h"
#include "engine/core/Input.h"
#include "engine/widgets/RectTransform.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/widgets/UIText.h"
#include "engine/core/World.h"

namespace app {

namespace {

class DebugOverlayComponent : public engine::Component {
public:
    engine::Handle<engine::GameObject> panel;
    engine::Handle<engine::Text> label;

    void Update() override {
        if (engine::Input::GetKeyDown(engine::KeyCode::F3) && panel) panel->SetActive(!panel->activeSelf());
        // The sums also grow while the panel is hidden, so the first text after it opens averages
        // the whole hidden spell.
        frameSeconds += engine::Time::unscaledDeltaTime();
        ++frames;
        // Refreshed twice a second: a label that changes every frame would cost a render each time.
        if (frameSeconds < 0.5f || !panel || !panel->activeSelf()) return;
        char text[256];
        // 30 frames in 0.5 s read as 16.67 ms and 60 fps.
        std::snprintf(text, sizeof text,
                      "frame %.2f ms (%.0f fps)\nobjects %d  components %d\nroutines %d  widgets drawn %d\n"
                      "shurikens in flight %d",
                      1000.0 * frameSeconds / frames, frames / frameSeconds, engine::World::ObjectCount(),
                      engine::World::ComponentCount(), engine::RoutineScheduler::RunningCount(),
                      engine::Canvas::drawnLastFrame(), content::ShurikensInFlight());
        if (label) label->text = text;
        frameSeconds = 0;
        frames = 0;
    }

private:
    float frameSeconds = 0;
    int frames = 0;
};

}  // namespace

void AddDebugOverlay() {
    engine::GameObject* root = engine::GameObject::Create("DebugOverlay");
    engine::GameObject::DontDestroyOnLoad(root);
    root->AddComponent<engine::Canvas>()->sortingOrder = 1000;
    engine::GameObject* panel = engine::GameObject::Create("DebugPanel", root->transform());
    panel->AddComponent<engine::RectTransform>()->SetLayout({0, 1}, {0, 1}, {0, 1}, {16, -170}, {700, 220});
    auto* label = panel->AddComponent<engine::Text>();
    label->fontSize = 30;
    label->color = engine::Color::FromHex(0x7CFC9A);
    panel->SetActive(false);
    // The component sits on the root, which stays active when the panel is switched off.
    auto* overlay = root->AddComponent<DebugOverlayComponent>();
    overlay->panel = panel;
    overlay->label = label;
}

}  // namespace app
