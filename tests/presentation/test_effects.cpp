// The effect pools on the shipped effect templates: pre-cloning, growth under a burst, the 3 s
// return of one-shots, auras that stay until ended, random clips, and effects that follow a target.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/animation/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "presentation/EffectPak.h"
#include "presentation/PresentationTest.h"

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::Vector3;
using Type = EffectManager::EffectType;

namespace {

// Lists the kinds for the loops below. Template paths are looked up by enum value and not by
// position in this list, so its order carries no meaning.
constexpr Type kAllTypes[] = {Type::effect_Pak,    Type::effect_Fusion, Type::effect_Gold,    Type::effect_Dia,
                              Type::effect_OnFire, Type::effect_Speed,  Type::effect_Critical};

// Separates the looping kinds, which stay out until they are ended, from the one-shots that return
// by themselves.
bool IsAura(Type t) { return t == Type::effect_OnFire || t == Type::effect_Speed; }

class EffectTest : public presentation_test::PresentationTest {
protected:
    // Builds the manager from the registered content and fills its pools. It relies on SetUp
    // having registered that content, and the build has to come before instance() so that the
    // configured manager is the one found.
    EffectManager* Manager() {
        content::BuildEffectManager();
        EffectManager* em = EffectManager::instance();
        em->Initialize();
        return em;
    }
    // Most callers use the result without a check, which holds for effects built from templates
    // that carry the component on their root.
    static EffectPak* Pak(GameObject* go) { return go->GetComponent<EffectPak>(); }
};

TEST_F(EffectTest, InitializeClonesFiveIdleEffectsOfEveryKindOnce) {
    EffectManager* em = Manager();
    for (Type t : kAllTypes) {
        SCOPED_TRACE(EffectManager::TypeName(t));
        ASSERT_EQ(em->IdleCount(t), 5);
        // The enum value serves as index, so the path table has to keep the order of the enum.
        const engine::Template* tpl = engine::Resources::Load(content::kEffectTemplatePaths[static_cast<int>(t)]);
        ASSERT_NE(tpl, nullptr);
        for (const auto& h : em->EffectDic[t]) {
            ASSERT_TRUE(h);
            EXPECT_FALSE(h->activeSelf());
            // A clone keeps the plain name of its template, with no suffix added.
            EXPECT_EQ(h->name(), tpl->name());
            EXPECT_EQ(Pak(h.get())->type, t);
        }
    }
    // The controller applies saved data again after a cloud load.
    em->Initialize();
    // A repeated Initialize must leave the pools alone; filling them again would give 10 per kind.
    for (Type t : kAllTypes) EXPECT_EQ(em->IdleCount(t), 5) << EffectManager::TypeName(t);
}

TEST_F(EffectTest, SixHitsWithinThreeSecondsCloneOneMoreThatStaysInThePool) {
    EffectManager* em = Manager();
    std::set<GameObject*> handedOut;
    // Nothing is handed back inside this loop, so five takes empty the pool and the sixth has to
    // make a new clone. The pauses spread the start times and with them the return times.
    for (int i = 0; i < 6; ++i) {
        GameObject* go = em->GetEffect(Type::effect_Pak);
        ASSERT_NE(go, nullptr);
        EXPECT_TRUE(go->activeInHierarchy());
        Pak(go)->UpdatePosition({1.0f * i, 2, 0});
        Pak(go)->PlayAni(true);
        handedOut.insert(go);
        RunFor(0.1f);
    }
    EXPECT_EQ(handedOut.size(), 6u);
    EXPECT_EQ(em->IdleCount(Type::effect_Pak), 0);

    // They went out at 0.0 ... 0.5 s; it is 0.6 s now. At 2.9 s all are still out, at 3.6 s all are back.
    RunFor(2.3f);
    // The first effect is due back at 3.0 s and the last, taken at 0.5 s, at 3.5 s. The two checks
    // lie 0.1 s outside that span, which leaves room for the frame step.
    EXPECT_EQ(em->IdleCount(Type::effect_Pak), 0);
    for (GameObject* go : handedOut) EXPECT_TRUE(go->activeSelf());
    RunFor(0.7f);
    EXPECT_EQ(em->IdleCount(Type::effect_Pak), 6);
    for (GameObject* go : handedOut) EXPECT_FALSE(go->activeSelf());

    // The next burst of six clones nothing.
    const int objects = engine::World::ObjectCount();
    // The object count is taken once all six are idle again. Equal sets show that the same objects
    // are handed out, and the unchanged count that nothing else was created on the way.
    std::set<GameObject*> again;
    for (int i = 0; i < 6; ++i) again.insert(em->GetEffect(Type::effect_Pak));
    EXPECT_EQ(again, handedOut);
    EXPECT_EQ(engine::World::ObjectCount(), objects);
}

TEST_F(EffectTest, AuraStaysUntilDestroyNowThenQueuesBehindTheIdleOnes) {
    EffectManager* em = Manager();
    GameObject* aura = em->GetEffect(Type::effect_OnFire);
    // With false no timed return is started; the 5 s that follow are well past the 3 s of a
    // one-shot.
    Pak(aura)->PlayAni(false);
    RunFor(5);
    EXPECT_TRUE(aura->activeSelf());
    EXPECT_EQ(em->IdleCount(Type::effect_OnFire), 4);

    Pak(aura)->DestroyNow();
    EXPECT_FALSE(aura->activeSelf());
    ASSERT_EQ(em->IdleCount(Type::effect_OnFire), 5);
    // The pool is a queue: the four effects that stayed idle go out first, and the aura returned
    // last comes fifth.
    for (int i = 0; i < 4; ++i) EXPECT_NE(em->GetEffect(Type::effect_OnFire), aura) << "take " << i;
    EXPECT_EQ(em->GetEffect(Type::effect_OnFire), aura);
}

TEST_F(EffectTest, AnEffectHandedBackTwiceIsPooledOnce) {
    EffectManager* em = Manager();
    GameObject* go = em->GetEffect(Type::effect_Speed);
    Pak(go)->PlayAni(false);
    Pak(go)->DestroyNow();
    // DestroyNow has already put the effect back. If this second return queued it again, the pool
    // would count 6 and later give one object to two callers, which is why the five takes below
    // must all differ.
    em->ReturnEffect(go);
    EXPECT_EQ(em->IdleCount(Type::effect_Speed), 5);
    std::set<GameObject*> taken;
    for (int i = 0; i < 5; ++i) taken.insert(em->GetEffect(Type::effect_Speed));
    EXPECT_EQ(taken.size(), 5u);
}

TEST_F(EffectTest, PlayAniPicksAmongAllClipsOfTheVisual) {
    // A test template with three clips, beside the shipped hit spark with two.
    for (const char* name : {"Test_A", "Test_B", "Test_C"}) engine::AnimationLibrary::Register(name, engine::AnimationClip(name, 0.5f));
    // Registered as a builder function under a path, so that the test can load it just like a
    // shipped template.
    engine::Resources::Register("Test/ThreeClips", [] {
        GameObject* root = GameObject::Create("ThreeClips");
        auto* pak = root->AddComponent<EffectPak>();
        GameObject* visual = GameObject::Create("Effect", root->transform());
        auto* anim = visual->AddComponent<engine::Animation>();
        // Keeps the animation still until PlayAni starts it, so that a clip found playing is the
        // one PlayAni picked.
        anim->playAutomatically = false;
        for (const char* name : {"Test_A", "Test_B", "Test_C"}) anim->AddClip(std::string(name));
        // The visual is a child of the root, and this field is how EffectPak gets to its clips.
        pak->effect = visual;
        return root;
    });
    struct Case {
        const char* path;
        size_t clips;
    };
    // The fixed seed makes the draws repeat from run to run. With even odds among three clips, 60
    // draws would miss one less than once in a billion runs.
    engine::Random::InitState(11);
    for (const Case c : {Case{"Test/ThreeClips", 3}, Case{content::kEffectTemplatePaths[0], 2}}) {
        SCOPED_TRACE(c.path);
        GameObject* holder = GameObject::Create("Holder");
        // A manager with a single kind is built by hand here, because the shared helper would
        // bring the shipped list.
        auto* em = holder->AddComponent<EffectManager>();
        em->effectList = {{Type::effect_Pak, engine::Resources::Load(c.path)}};
        em->Initialize();
        std::set<std::string> played;
        for (int i = 0; i < 60; ++i) {
            GameObject* go = em->GetEffect(Type::effect_Pak);
            EffectPak* pak = Pak(go);
            pak->PlayAni(true);
            // Five pooled effects take turns over 60 rounds, so each is played 12 times. The clip
            // list must keep its size through that and not grow with each play.
            EXPECT_EQ(pak->animList.size(), c.clips);
            auto* anim = pak->effect->GetComponent<engine::Animation>();
            ASSERT_TRUE(anim->isPlaying());
            played.insert(anim->playingClip());
            pak->DestroyNow();
        }
        EXPECT_EQ(played.size(), c.clips);
        GameObject::DestroyImmediate(holder);
        // The singleton is cleared along with the destroyed holder, so that the next row's manager
        // can take its place.
        EffectManager::ResetForTests();
    }
}

TEST_F(EffectTest, ShippedTemplatesFadeOutWithinTheirTimeAndAurasLoop) {
    EffectManager* em = Manager();
    for (Type t : kAllTypes) {
        SCOPED_TRACE(EffectManager::TypeName(t));
        GameObject* go = em->GetEffect(t);
        EffectPak* pak = Pak(go);
        ASSERT_TRUE(pak->effect);
        auto* anim = pak->effect->GetComponent<engine::Animation>();
        ASSERT_NE(anim, nullptr);
        ASSERT_GT(anim->GetClipCount(), 0);
        std::vector<engine::SpriteRenderer*> renderers = pak->effect->GetComponentsInChildren<engine::SpriteRenderer>();
        // An empty list would let the fade check further down pass without testing a single
        // picture.
        ASSERT_FALSE(renderers.empty());
        for (auto* r : renderers) {
            ASSERT_TRUE(r->sprite);
            // Placeholder sprites are accepted when the art folder is absent, so the timing checks
            // still run on a machine without the art.
            if (ArtPresent()) {
                EXPECT_FALSE(r->sprite->isPlaceholder()) << r->sprite->texture()->name();
            }
        }
        for (const std::string& name : anim->ClipNames()) {
            const engine::AnimationClip* clip = anim->GetClip(name);
            // Auras loop until ended, so neither the length limit nor the fade-out applies to
            // them.
            if (IsAura(t)) {
                EXPECT_EQ(clip->wrapMode, engine::WrapMode::Loop) << name;
                continue;
            }
            EXPECT_EQ(clip->wrapMode, engine::WrapMode::Once) << name;
            // A clip as long as the pooling time or longer would be cut off when the effect is
            // taken back.
            EXPECT_LT(clip->length, EffectPak::kOneShotSeconds) << name;
            // Played to its end, every picture of a one-shot has faded out before the effect is pooled.
            anim->Play(name);
            // Steps the clip by hand, without running frames. The extra 0.01 s carries it past its
            // last key, so the alpha can be compared with exactly 0.
            anim->Advance(clip->length + 0.01f);
            for (auto* r : renderers) EXPECT_EQ(r->color.a, 0.0f) << name << " leaves " << r->gameObject()->Path() << " visible";
        }
        pak->DestroyNow();
    }
}

TEST_F(EffectTest, FollowedTargetCarriesTheEffectAndItsDestructionReturnsIt) {
    EffectManager* em = Manager();
    GameObject* ninja = GameObject::Create("Ninja");
    ninja->transform()->SetPosition({-2, 1, 0});
    GameObject* aura = em->GetEffect(Type::effect_OnFire);
    Pak(aura)->PlayAni(false);
    Pak(aura)->Follow(ninja, {0, 0.5f, 0});
    // Follow places the effect at once, before a frame has run: {-2, 1, 0} plus the offset {0,
    // 0.5, 0} gives {-2, 1.5, 0}.
    EXPECT_EQ(aura->transform()->position(), Vector3(-2, 1.5f, 0));

    ninja->transform()->SetPosition({-1, -3, 0});
    RunFrames(1);
    EXPECT_EQ(aura->transform()->position(), Vector3(-1, -2.5f, 0));

    // The ninja is fused away without handing its aura back.
    GameObject::Destroy(ninja);
    // The effect finds out about the lost target while frames run, and then goes back to the pool
    // by itself.
    RunFrames(2);
    EXPECT_FALSE(aura->activeSelf());
    EXPECT_EQ(em->IdleCount(Type::effect_OnFire), 5);

    // Handed out again, it no longer chases anything.
    GameObject* next = nullptr;
    // The returned aura stands behind four idle ones, so it takes up to five requests to get it
    // again.
    for (int i = 0; i < 5 && next != aura; ++i) next = em->GetEffect(Type::effect_OnFire);
    ASSERT_EQ(next, aura);
    EXPECT_FALSE(Pak(aura)->IsFollowing());
    Pak(aura)->UpdatePosition({4, 4, 0});
    RunFrames(1);
    EXPECT_EQ(aura->transform()->position(), Vector3(4, 4, 0));
    EXPECT_TRUE(aura->activeSelf());

    // Told to follow again, it keeps up with its new target after every frame's moves.
    GameObject* other = GameObject::Create("Other");
    Pak(aura)->Follow(other, {1, 0, 0});
    // The target moves after Follow was called, so {3, 2, 0} can only come from the frame's own
    // update: {2, 2, 0} plus {1, 0, 0}.
    other->transform()->SetPosition({2, 2, 0});
    RunFrames(1);
    EXPECT_EQ(aura->transform()->position(), Vector3(3, 2, 0));
    Pak(aura)->StopFollow();
    other->transform()->SetPosition({0, 0, 0});
    RunFrames(1);
    // After StopFollow the effect stays where it was; still following, it would now be at {1, 0,
    // 0}.
    EXPECT_EQ(aura->transform()->position(), Vector3(3, 2, 0));
}

TEST_F(EffectTest, KindWithoutTemplateGetsAQuietStandInAndOneErrorLine) {
    GameObject* holder = GameObject::Create("EffectManager");
    auto* em = holder->AddComponent<EffectManager>();
    // Only one kind gets a template, so a request for effect_Gold finds neither a pool nor
    // anything to clone.
    em->effectList = {{Type::effect_Pak, engine::Resources::Load(content::kEffectTemplatePaths[0])}};
    em->Initialize();
    // Opened after Initialize, so the count below covers the two requests alone.
    LogCapture log;
    GameObject* first = em->GetEffect(Type::effect_Gold);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(Pak(first), nullptr);
    EXPECT_EQ(Pak(first)->type, Type::effect_Gold);
    Pak(first)->PlayAni(true);
    GameObject* second = em->GetEffect(Type::effect_Gold);
    EXPECT_NE(second, first);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "effect_Gold"));
    // Two requests, one line: the missing template is reported the first time and not again.
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 1);
    RunFor(3.1f);
    EXPECT_EQ(em->IdleCount(Type::effect_Gold), 1);
    EXPECT_EQ(em->GetEffect(Type::effect_Gold), first);
}

TEST_F(EffectTest, AOneShotOutlivingItsManagerJustHides) {
    EffectManager* em = Manager();
    GameObject* go = em->GetEffect(Type::effect_Dia);
    // A caller parked it under a popup; then the scene's manager went away.
    GameObject* popup = GameObject::Create("PopupNewNinja");
    // Under the popup the effect is no longer below the manager in the hierarchy, so destroying
    // the manager's object does not take it along.
    go->transform()->SetParent(popup->transform());
    Pak(go)->PlayAni(true);
    GameObject::DestroyImmediate(em->gameObject());
    ASSERT_FALSE(EffectManager::IsInstance());
    // The timed return comes due with no manager left to take the effect, so hiding it is all that
    // remains to be done.
    RunFor(3.1f);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_FALSE(EffectManager::IsInstance()) << "a pooled effect must not bring up a new manager";
}

}  // namespace
