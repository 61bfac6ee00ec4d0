// Drawing: sprites through the camera, draw order, pictures and their failures, labels.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/widgets/Canvas.h"
#include "engine/platform/Display.h"
#include "engine/render/Font.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRender.h"
#include "engine/render/Texture.h"
#include "engine/widgets/UIImage.h"
#include "engine/widgets/UIText.h"
#include "engine/core/World.h"
#include "support/EngineTest.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Differs from black and from the pure colours below, so an untouched background is told apart
// from a blank frame.
constexpr Color kBackground = Color::FromHex(0x102030);
constexpr Color kRed = Color::FromHex(0xff0000);
constexpr Color kGreen = Color::FromHex(0x00ff00);
constexpr Color kBlue = Color::FromHex(0x0000ff);

// Left half green, right half blue: shows which way round it was drawn.
const char* kHalvesSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
    R"(<rect x="0" y="0" width="50" height="100" fill="#00ff00"/><rect x="50" y="0" width="50" height="100" fill="#0000ff"/></svg>)";

// Compares red, green and blue but not alpha. The default tolerance of 0.02 is about 5 of 255
// levels, enough for rounding in blending and read-back.
bool Near(Color a, Color b, float tol = 0.02f) {
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
}

// Used for failure messages. snprintf cuts text that would not fit the buffer.
std::string Describe(Color c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a);
    return buf;
}

// PNG or JPEG bytes of a solid block, encoded by SDL_image itself.
std::vector<uint8_t> EncodedBlock(int w, int h, uint32_t argb, bool jpeg) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // The fill value must already be in the surface's own pixel format, which is why the surface
    // is created as ARGB8888.
    SDL_FillRect(s, nullptr, argb);
    std::vector<uint8_t> out(1 << 20);
    // A memory stream cannot grow, so the encoded picture has to fit the 1 MiB set aside. The 0
    // passed to the save calls leaves the stream open.
    SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
    if (jpeg)
        IMG_SaveJPG_RW(s, rw, 0, 95);
    else
        IMG_SavePNG_RW(s, rw, 0);
    // The stream position is the number of bytes written. It has to be taken before the stream is
    // closed.
    out.resize(static_cast<size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

// Fixture for tests that read pixels back. The screen is 1080 x 1920 with 100 pixels to a unit, so
// the world origin lies at pixel (540, 960), with y pointing up. A test places sprites, runs a
// frame and then looks at pixels.
class RenderTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The caches outlive a test. Cleared here, they make each test load its pictures anew, so
        // that raster counts start from zero.
        Texture::ClearCache();
        Sprite::ClearCache();
        // Drawn at every frame, as a window is: caches and rasterisation are counted per frame.
        auto d = Display::Create({.headless = true, .drawHeadlessFrames = true});
        ASSERT_NE(d, nullptr);
        // The display is handed to App on the next line; this pointer is taken first, since the
        // unique_ptr is empty after the move.
        display = d.get();
        App::AddSubsystem(std::move(d));
        std::string pattern = (fs::temp_directory_path() / "sr-render-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->transform()->SetPosition({0, 0, -10});
        camera = camGo->AddComponent<Camera>();
        camera->backgroundColor = kBackground;
    }
    void TearDown() override {
        EngineTest::TearDown();
        Texture::ClearCache();
        Sprite::ClearCache();
        fs::remove_all(dir);
    }

    // Replaces a file of the same name. The stream is a temporary and closes at the end of its
    // statement, so the content is written out by the time the path is returned.
    std::string WriteFile(const std::string& name, const std::string& content) {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    // With the default scale, 100 texels make one world unit, so a block is by default a square of
    // 1 x 1 unit.
    static std::shared_ptr<Sprite> Block(Color c, int w = 100, int h = 100) {
        return Sprite::Create(Texture::CreateSolid(w, h, c));
    }

    // The returned renderer belongs to its new object. Changes a test makes through it show in the
    // next frame that is run.
    SpriteRenderer* Put(const std::string& name, std::shared_ptr<Sprite> sprite, Vector3 pos, int order = 0) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* r = go->AddComponent<SpriteRenderer>();
        r->sprite = std::move(sprite);
        r->sortingOrder = order;
        return r;
    }

    // Screen pixel of a world point under the test camera.
    Color At(Vector2 world, Vector2 offsetPx = {}) {
        // World point (-2, 3) is pixel (340, 1260), since 540 - 200 = 340 and 960 + 300 = 1260.
        // The offset is added in pixels and stays the same whatever the camera's zoom.
        const Vector3 s = camera->WorldToScreenPoint({world.x, world.y, 0});
        return display->ReadPixel(static_cast<int>(std::lround(s.x + offsetPx.x)), static_cast<int>(std::lround(s.y + offsetPx.y)));
    }

    // The right and upper edges are not part of the area: a width of 600 from x = 240 covers the
    // columns 240 to 839. A pixel counts if a channel differs by more than 0.05.
    int CountNot(Color bg, Rect area) {
        int n = 0;
        for (int y = static_cast<int>(area.y); y < static_cast<int>(area.yMax()); ++y)
            for (int x = static_cast<int>(area.x); x < static_cast<int>(area.xMax()); ++x)
                if (!Near(display->ReadPixel(x, y), bg, 0.05f)) ++n;
        return n;
    }

    // Neither pointer owns what it points to: the display belongs to App, the camera to its object
    // in the world.
    Display* display = nullptr;
    Camera* camera = nullptr;
    fs::path dir;
};

TEST_F(RenderTest, SpritesLandWhereTheCameraPutsThemAndMirroredOnesFlip) {
    Put("Red", Block(kRed), {-2, 3, 0});
    auto halves = Sprite::Load(WriteFile("halves.svg", kHalvesSvg));
    Put("Upright", halves, {2, 0, 0});
    SpriteRenderer* mirrored = Put("Mirrored", halves, {2, -3, 0});
    // Mirrors through the transform, while the next sprite uses flipX; both must swap the green
    // and the blue half.
    mirrored->transform()->SetLocalScale({-1, 1, 1});
    SpriteRenderer* flipped = Put("Flipped", halves, {-2, -3, 0});
    flipped->flipX = true;
    RunFrames(1);

    EXPECT_TRUE(Near(At({-2, 3}), kRed)) << Describe(At({-2, 3}));
    // The block reaches 50 pixels from its centre, so 60 pixels to the right must already show the
    // background.
    EXPECT_TRUE(Near(At({-2, 3}, {60, 0}), kBackground)) << "a 1-unit sprite is 100 px wide";
    EXPECT_TRUE(Near(At({0, 0}), kBackground));
    // 25 pixels from the centre is the middle of one half, well away from the colour edge and from
    // the sprite's border.
    EXPECT_TRUE(Near(At({2, 0}, {-25, 0}), kGreen));
    EXPECT_TRUE(Near(At({2, 0}, {25, 0}), kBlue));
    EXPECT_TRUE(Near(At({2, -3}, {-25, 0}), kBlue)) << "negative x scale mirrors";
    EXPECT_TRUE(Near(At({2, -3}, {25, 0}), kGreen));
    EXPECT_TRUE(Near(At({-2, -3}, {-25, 0}), kBlue)) << "flipX mirrors";

    // The same frame, written out and read back.
    const std::string shot = (dir / "shots" / "frame.png").string();
    // The folder "shots" does not exist yet, so the call also has to create it.
    ASSERT_TRUE(display->Screenshot(shot));
    SDL_Surface* png = IMG_Load(shot.c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 1080);
    EXPECT_EQ(png->h, 1920);
    // IMG_Load returns whatever pixel format suits the file. Converting to a known one lets the
    // test read 32-bit values directly.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
    const Vector3 s = camera->WorldToScreenPoint({-2, 3, 0});
    // Picture rows count from the top, screen points from the bottom: y = 1260 is row 1920 - 1 -
    // 1260 = 659.
    const int row = 1920 - 1 - static_cast<int>(s.y);
    // The pitch is in bytes, so it is divided by 4 to index 32-bit pixels. The mask below drops
    // the alpha byte.
    const Uint32 pixel = static_cast<Uint32*>(argb->pixels)[row * argb->pitch / 4 + static_cast<int>(s.x)];
    EXPECT_EQ(pixel & 0xffffff, 0xff0000u);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(png);
}

TEST_F(RenderTest, RotationAndCameraMovementFollowTheTransform) {
    // The bar is 200 x 40 pixels. After the quarter turn it reaches 100 pixels up and 20 sideways,
    // so of two probes 80 pixels away one must hit and the other miss, the opposite of an unturned
    // bar.
    SpriteRenderer* bar = Put("Bar", Block(kRed, 200, 40), {0, 0, 0});
    bar->transform()->SetLocalEulerAngles({0, 0, 90});
    RunFrames(1);
    EXPECT_TRUE(Near(At({0, 0}, {0, 80}), kRed)) << "a bar turned a quarter stands upright";
    EXPECT_TRUE(Near(At({0, 0}, {80, 0}), kBackground));

    camera->transform()->SetPosition({1, 0, -10});
    RunFrames(1);
    // One unit is 100 pixels, so the bar's centre is now at x = 440. The pixel is given directly
    // because At would follow the camera and hide the shift.
    EXPECT_TRUE(Near(display->ReadPixel(540 - 100, 960 + 80), kRed)) << "the camera moved right, so the world moved left";
}

TEST_F(RenderTest, DrawOrderIsLayerThenOrderThenCreation) {
    struct Case {
        const char* name;
        int firstLayer, firstOrder, secondLayer, secondOrder;
        bool firstOnTop;
    };
    const Case cases[] = {
        {"higher order wins", 0, 5, 0, 1, true},
        {"equal order: later created on top", 0, 3, 0, 3, false},
        {"higher layer beats higher order", 1, -50, 0, 50, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both blocks cover the same square, so the colour at its centre tells which was drawn
        // last.
        SpriteRenderer* a = Put("A", Block(kRed), {0, 0, 0}, c.firstOrder);
        a->sortingLayer = c.firstLayer;
        SpriteRenderer* b = Put("B", Block(kBlue), {0, 0, 0}, c.secondOrder);
        b->sortingLayer = c.secondLayer;
        RunFrames(1);
        EXPECT_TRUE(Near(At({0, 0}), c.firstOnTop ? kRed : kBlue)) << Describe(At({0, 0}));
        // Removed at once, so that the next case starts with just its own two blocks.
        GameObject::DestroyImmediate(a->gameObject());
        GameObject::DestroyImmediate(b->gameObject());
    }
}

TEST(HeadlessDisplay, DrawsOnlyWhenTheFrameIsLookedAt) {
    // This test does without the fixture, whose display draws at every frame. It therefore has to
    // empty App and the world itself, before and after.
    App::Shutdown();
    World::Reset();
    auto made = Display::Create({.headless = true});
    ASSERT_NE(made, nullptr);
    Display* d = made.get();
    App::AddSubsystem(std::move(made));
    GameObject::Create("Main Camera")->AddComponent<Camera>()->backgroundColor = kBackground;
    SpriteRenderer* r = GameObject::Create("Square")->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::Create(Texture::CreateSolid(100, 100, Color::white()));
    // The texture is white and takes its colour from this tint, so the later change to blue needs
    // no new picture.
    r->color = kRed;
    // Ten frames go by without anyone reading a pixel, so the count of drawn frames must still be
    // 0.
    for (int i = 0; i < 10; ++i) App::Frame(1.0f / 60);
    EXPECT_EQ(d->framesDrawn(), 0) << "a simulation does not pay for drawing";
    EXPECT_TRUE(Near(d->ReadPixel(540, 960), kRed));
    // 140 pixels above the centre, outside the square that ends 50 pixels from it. This second
    // look must not draw again.
    EXPECT_TRUE(Near(d->ReadPixel(540, 1100), kBackground));
    EXPECT_EQ(d->framesDrawn(), 1) << "one drawing serves every look at the same frame";
    r->color = kBlue;
    // Running a frame makes the held drawing out of date, so the next look draws a second time.
    App::Frame(1.0f / 60);
    EXPECT_TRUE(Near(d->ReadPixel(540, 960), kBlue)) << "a frame later, the new state";
    EXPECT_EQ(d->framesDrawn(), 2);
    App::Shutdown();
    World::Reset();
}

TEST_F(RenderTest, ScreenAndWorldPointsRoundTrip) {
    // At the reference setting the screen is 10.8 x 19.2 units, 100 pixels each.
    Vector3 w = camera->ScreenToWorldPoint({0, 0, 10});
    // Screen points start at the lower left corner: half of 10.8 units to the left of the camera
    // and half of 19.2 below it.
    EXPECT_NEAR(w.x, -5.4f, 1e-4f);
    EXPECT_NEAR(w.y, -9.6f, 1e-4f);
    // The z passed in is a distance from the camera: 10 in front of z = -10 is the plane z = 0.
    EXPECT_NEAR(w.z, 0.0f, 1e-4f);
    EXPECT_NEAR(camera->ScreenToWorldPoint({1080, 1920, 0}).x, 5.4f, 1e-4f);

    struct Setup {
        Vector3 cam;
        float size;
    };
    // The size is half the height in units, so 9.6 gives 1920 / 19.2 = 100 pixels to a unit and
    // 4.8 gives 200. The camera is also moved off the origin, to show a conversion that ignores
    // its position.
    for (const Setup& s : {Setup{{0, 0, -10}, 9.6f}, Setup{{3.5f, -2.25f, -10}, 9.6f}, Setup{{-1, 4, -10}, 4.8f}}) {
        camera->transform()->SetPosition(s.cam);
        camera->orthographicSize = s.size;
        for (Vector3 p : {Vector3{0, 0, 0}, Vector3{540, 960, 0}, Vector3{123.5f, 1777.25f, 0}, Vector3{1080, 0, 0}}) {
            const Vector3 back = camera->WorldToScreenPoint(camera->ScreenToWorldPoint(p));
            EXPECT_NEAR(back.x, p.x, 1e-3f);
            EXPECT_NEAR(back.y, p.y, 1e-3f);
        }
        // A round trip alone would pass if both directions were wrong in the same way. The centre
        // of the screen must also be the camera's own position.
        const Vector3 centre = camera->ScreenToWorldPoint({540, 960, 0});
        EXPECT_NEAR(centre.x, s.cam.x, 1e-4f);
        EXPECT_NEAR(centre.y, s.cam.y, 1e-4f);
    }
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
}

TEST_F(RenderTest, VectorPicturesRasteriseWhenDrawnAndReuseTheirSize) {
    auto tex = Texture::Load(WriteFile("halves.svg", kHalvesSvg));
    EXPECT_TRUE(tex->isVector());
    EXPECT_EQ(tex->width(), 100);
    EXPECT_EQ(tex->rasterCount(), 0) << "loading does not rasterise";
    // The same object must come back, not an equal copy; sprites made from one file then share its
    // rasters.
    EXPECT_EQ(Texture::Load((dir / "halves.svg").string()), tex) << "cached by path";

    SpriteRenderer* r = Put("Halves", Sprite::Create(tex), {0, 0, 0});
    // The picture is 100 pixels wide, so at 3x it covers 300. Together with the first frame this
    // asks for the first raster.
    r->transform()->SetLocalScale({3, 3, 1});
    RunFrames(1);
    EXPECT_EQ(tex->rasterCount(), 1);
    // Drawn at 3x, the edge between the halves stays sharp: no blur from an upscaled raster.
    EXPECT_TRUE(Near(At({0, 0}, {-3, 0}), kGreen, 0.01f)) << Describe(At({0, 0}, {-3, 0}));
    EXPECT_TRUE(Near(At({0, 0}, {3, 0}), kBlue, 0.01f));

    // A scale punch around the same size, and shrinking, reuse what is there.
    for (float s : {3.1f, 3.2f, 2.5f, 1.0f, 0.3f, 3.0f}) {
        // The raster made for 3x is 337 texels wide, as the disk cache test below reckons, so even
        // 3.2x with its 320 pixels fits and no size in this list needs another.
        r->transform()->SetLocalScale({s, s, 1});
        RunFrames(1);
    }
    EXPECT_EQ(tex->rasterCount(), 1);
    // 800 pixels across are far more than the held raster offers, so a second one is made.
    r->transform()->SetLocalScale({8, 8, 1});
    RunFrames(1);
    EXPECT_EQ(tex->rasterCount(), 2) << "much larger than any held size";
    // The number of sizes held for one picture is bounded, however often its scale changes.
    EXPECT_LE(tex->bucketCount(), 4);
}

// A full-screen backdrop over the world and a label, as a loading screen lays one.
class CoverTest : public RenderTest {
protected:
    // Builds a canvas of its own with one image stretched over it. A null sprite gives a plain
    // block of colour. To remove it, destroy the canvas, which is the parent of the returned
    // image's object.
    Image* Backdrop(std::shared_ptr<Sprite> sprite, Color color = Color::white(), Vector2 inset = {}) {
        GameObject* canvasGo = GameObject::Create("Canvas");
        canvasGo->AddComponent<Canvas>();
        GameObject* go = GameObject::Create("Backdrop", canvasGo->transform());
        auto* image = go->AddComponent<Image>();
        // The anchors run from corner to corner, so the size given is a difference from the
        // canvas: an inset of {2, 0} makes the image 2 pixels narrower, one on each side.
        go->GetComponent<RectTransform>()->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-inset.x, -inset.y});
        image->sprite = std::move(sprite);
        image->color = color;
        return image;
    }
    // A red picture of the screen's shape, empty for `gap` pixels on its left.
    std::shared_ptr<Sprite> Picture(const std::string& name, int gap = 0) {
        // 54 x 96 has the proportions of 1080 x 1920, so one unit of the picture is 20 screen
        // pixels and a gap of 4 is a strip 80 pixels wide. The rectangle is pushed right by the
        // gap and cut off at the picture's edge.
        return Sprite::Load(WriteFile(name, R"(<svg xmlns="http://www.w3.org/2000/svg" width="54" height="96"><rect x=")" +
                                                std::to_string(gap) + R"(" width="54" height="96" fill="#ff0000"/></svg>)"));
    }
};

TEST_F(CoverTest, WhatAnOpaqueFullScreenPictureHidesIsNotDrawnNorRasterised) {
    struct Case {
        const char* what;
        bool opaquePicture;  // else a picture with a transparent corner
        bool plainBlock;     // no picture: a colour block
        float alpha;
        Vector2 inset;       // reference pixels short of the screen
        bool covers;
    };
    const Case cases[] = {
        {"opaque picture edge to edge", true, false, 1.0f, {}, true},
        {"plain opaque block edge to edge", true, true, 1.0f, {}, true},
        {"picture with a transparent corner", false, false, 1.0f, {}, false},
        {"see-through colour", true, false, 0.5f, {}, false},
        {"a pixel short of the edges", true, false, 1.0f, {2, 0}, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++n;
        // A new name for each case gives a picture nobody has drawn yet, so its raster count
        // begins at zero.
        auto world = Sprite::Load(WriteFile("world" + std::to_string(n) + ".svg", kHalvesSvg));
        SpriteRenderer* r = Put("World", world, {0, 0, 0});
        // The see-through kind leaves a strip down its left side empty.
        auto backdrop = c.plainBlock ? nullptr : Picture("backdrop" + std::to_string(n) + ".svg", c.opaquePicture ? 0 : 4);
        Image* cover = Backdrop(backdrop, c.plainBlock ? kRed : Color{1, 1, 1, c.alpha}, c.inset);
        RunFrames(1);
        // A raster count of 0 proves that the hidden sprite was skipped before any work went into
        // it, which the pixels alone could not show.
        EXPECT_EQ(world->texture()->rasterCount(), c.covers ? 0 : 1);
        // The frame's own statistics must tell the same story as the raster count.
        EXPECT_EQ(display->lastFrameStats().covered > 0, c.covers);
        if (c.covers) {
            EXPECT_TRUE(Near(At({0, 0}, {-3, 0}), kRed)) << Describe(At({0, 0}, {-3, 0}));
        }
        GameObject::DestroyImmediate(r->gameObject());
        // Destroys the canvas, and the backdrop below it goes too. A cover left behind would hide
        // the next case's sprite.
        GameObject::DestroyImmediate(cover->transform()->parent()->gameObject());
        Texture::ClearCache();
        Sprite::ClearCache();
    }
}

TEST_F(CoverTest, PicturesPutOffUnderACoverAreMadeInLaterFramesOrAtOnceWhenShown) {
    auto early = Sprite::Load(WriteFile("early.svg", kHalvesSvg));
    SpriteRenderer* r = Put("Early", early, {0, 0, 0});
    r->transform()->SetLocalScale({3, 3, 1});
    Image* cover = Backdrop(Picture("backdrop.svg"));
    // The cover hides the sprite, so its raster is not made now but queued, and the frame does not
    // have to wait for it.
    RunFrames(1);
    EXPECT_EQ(early->texture()->rasterCount(), 0) << "hidden in the first frame";
    EXPECT_EQ(Texture::deferredCount(), 1);
    // The queue is worked off while the cover is still up, so that the picture is ready when the
    // cover goes.
    RunFrames(1);
    EXPECT_EQ(early->texture()->rasterCount(), 1) << "made in a following frame, still hidden";
    EXPECT_EQ(Texture::deferredCount(), 0);

    // Asked for before its turn in the queue: made at once, never shown blank.
    auto late = Sprite::Load(WriteFile("late.svg", kHalvesSvg));
    Renderer& renderer = display->renderer();
    // Sets by hand the state a cover puts the renderer in, so that Bind can be tried without a
    // frame.
    renderer.SetCovered(true);
    TexelRect src;
    // Under a cover Bind may return null and queue the request. Uncovered, it must return a
    // texture even though the same request is still waiting in the queue.
    EXPECT_EQ(late->Bind(renderer, 3, src), nullptr);
    EXPECT_EQ(Texture::deferredCount(), 1);
    renderer.SetCovered(false);
    EXPECT_NE(late->Bind(renderer, 3, src), nullptr);
    EXPECT_EQ(late->texture()->rasterCount(), 1);
    // The object is already scaled to 3x, the size asked for above, so the frame can use that
    // raster. The queue must then drop its request without making a second one.
    r->sprite = late;
    cover->gameObject()->SetActive(false);
    RunFrames(1);
    EXPECT_EQ(late->texture()->rasterCount(), 1) << "the queued request finds it made";
    EXPECT_EQ(Texture::deferredCount(), 0);
    EXPECT_TRUE(Near(At({0, 0}, {-3, 0}), kGreen)) << Describe(At({0, 0}, {-3, 0}));
    EXPECT_TRUE(Near(At({0, 0}, {3, 0}), kBlue));
}

// Rasterised pictures kept on disk between runs (a run ends with the caches cleared).
class DiskCacheTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // The data folder lies inside the temporary one, so whatever is written there disappears
        // with it at the end of the test.
        Application::SetPersistentDataPath((dir / "data").string());
        Texture::UseDiskCache(true);
    }
    void TearDown() override {
        // The switch is static and would stay on for later tests, whose raster counts assume that
        // nothing comes from disk.
        Texture::UseDiskCache(false);
        RenderTest::TearDown();
    }
    // A new run that draws the picture at `path` at 3x; its rasterisations.
    int DrawInNewRun(const std::string& path) {
        // Dropping the caches in memory leaves the disk as the one place an earlier raster can
        // come from, as after a restart.
        Texture::ClearCache();
        Sprite::ClearCache();
        // The reset also removes the fixture's camera, so a new one is built and stored in the
        // field; At would otherwise use one that no longer exists.
        World::Reset();
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->transform()->SetPosition({0, 0, -10});
        camera = camGo->AddComponent<Camera>();
        camera->backgroundColor = kBackground;
        auto sprite = Sprite::Load(path);
        Put("Picture", sprite, {0, 0, 0})->transform()->SetLocalScale({3, 3, 1});
        RunFrames(1);
        // 1 means the picture was rasterised in this run, 0 that it was read from disk. The sprite
        // is still held here, which keeps its texture alive for the question.
        return sprite->texture()->rasterCount();
    }
    // With an error code the iterator yields nothing if the folder does not exist, instead of
    // throwing. The files come in no particular order.
    std::vector<fs::path> CacheFiles() {
        std::vector<fs::path> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(Texture::diskCacheFolder(), ec)) out.push_back(e.path());
        return out;
    }
};

TEST_F(DiskCacheTest, APictureAtOneSizeIsRasterisedOnceUntilItsFileChanges) {
    const std::string path = WriteFile("halves.svg", kHalvesSvg);
    EXPECT_EQ(DrawInNewRun(path), 1);
    // One picture at one size makes one file, and the second run below must find it.
    ASSERT_EQ(CacheFiles().size(), 1u);
    EXPECT_EQ(DrawInNewRun(path), 0) << "read back from the cache folder";
    EXPECT_TRUE(Near(At({0, 0}, {-3, 0}), kGreen)) << Describe(At({0, 0}, {-3, 0}));
    EXPECT_TRUE(Near(At({0, 0}, {3, 0}), kBlue));

    // The same name and size, other content: drawn again, and the cache follows.
    WriteFile("halves.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)"
                            R"(<rect width="50" height="100" fill="#ff0000"/><rect x="50" width="50" height="100" fill="#0000ff"/></svg>)");
    // The picture has the same path and size as before, so only a look at its content can tell
    // that the stored raster is out of date.
    EXPECT_EQ(DrawInNewRun(path), 1);
    EXPECT_TRUE(Near(At({0, 0}, {-3, 0}), kRed)) << Describe(At({0, 0}, {-3, 0}));
    EXPECT_EQ(DrawInNewRun(path), 0);
    EXPECT_TRUE(Near(At({0, 0}, {-3, 0}), kRed));
    // Still one file: the entry for the new content took the place of the old one instead of
    // piling up beside it.
    EXPECT_EQ(CacheFiles().size(), 1u);
}

TEST_F(DiskCacheTest, ADamagedOrUnreadableEntryIsRasterisedAgainWithoutAnError) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, as none of the lambdas below captures anything.
        void (*damage)(const fs::path&);
    };
    // The damages differ in what gives them away: a wrong length, a wrong header, or nothing but
    // the content. A stream opened with the in flag keeps the rest of the file, and one with app
    // adds to its end.
    const Case cases[] = {
        {"cut short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
        {"one pixel changed",
         [](const fs::path& f) {
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             // Half way into an entry of about 454,000 bytes is far beyond its 40 bytes of header,
             // so this hits a texel. The length stays the same, and a check of size and header
             // would not notice.
             io.seekp(static_cast<std::streamoff>(fs::file_size(f) / 2));
             io.put('\x5a');
         }},
        {"header overwritten", [](const fs::path& f) { std::ofstream(f, std::ios::binary | std::ios::in) << "garbage!"; }},
        {"a longer file", [](const fs::path& f) { std::ofstream(f, std::ios::binary | std::ios::app) << "tail"; }},
        {"a folder in its place",
         [](const fs::path& f) {
             // A folder that is not empty can neither be read as a file nor simply replaced by
             // one, so this entry cannot be repaired.
             fs::remove(f);
             fs::create_directories(f / "inside");
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The pictures have the same content but different names, and each must still be
        // rasterised once: an entry belongs to one picture's path.
        const std::string path = WriteFile("picture" + std::to_string(++n) + ".svg", kHalvesSvg);
        ASSERT_EQ(DrawInNewRun(path), 1);
        // Entries of earlier cases stay in the folder, so the one just made is found as the
        // regular file written last. The folder left by a damage is passed over.
        fs::path entry;
        for (const fs::path& f : CacheFiles())
            if (fs::is_regular_file(f) && (entry.empty() || fs::last_write_time(f) > fs::last_write_time(entry))) entry = f;
        ASSERT_FALSE(entry.empty());
        c.damage(entry);
        // The damage must cost no more than one new rasterisation, and the two looks below check
        // that the picture shown is right.
        EXPECT_EQ(DrawInNewRun(path), 1);
        EXPECT_TRUE(Near(At({0, 0}, {-3, 0}), kGreen)) << Describe(At({0, 0}, {-3, 0}));
        EXPECT_TRUE(Near(At({0, 0}, {3, 0}), kBlue));
        // Written again whole, where it can be: the next run reads it.
        EXPECT_EQ(DrawInNewRun(path), fs::is_directory(entry) ? 1 : 0);
    }
}

TEST_F(DiskCacheTest, ThePicturesKeptStayWithinTheLimitNewestFirst) {
    // Each entry of the test picture at 3x is 40 bytes of header and 337 x 337 texels.
    const size_t entry = 40 + 337 * 337 * 4;
    // One entry is 337 * 337 * 4 + 40 = 454,316 bytes, so the limit is 1,362,948 and holds exactly
    // three.
    Texture::UseDiskCache(true, entry * 3);
    std::vector<std::string> paths;
    // Five pictures are written against room for three, so two have to be thrown out along the
    // way.
    for (int i = 0; i < 5; ++i) {
        paths.push_back(WriteFile("kept" + std::to_string(i) + ".svg", kHalvesSvg));
        ASSERT_EQ(DrawInNewRun(paths.back()), 1);
    }
    uintmax_t total = 0;
    for (const fs::path& f : CacheFiles()) total += fs::file_size(f);
    EXPECT_LE(total, entry * 3);
    // Checked beside the total size, since a cache that had thrown out everything would also stay
    // within the limit.
    EXPECT_EQ(CacheFiles().size(), 3u);
    EXPECT_EQ(DrawInNewRun(paths.back()), 0) << "the newest is kept";
}

TEST_F(RenderTest, RasterPicturesDecodeFromBytes) {
    struct Case {
        const char* name;
        bool jpeg;
    };
    for (const Case& c : {Case{"banner.png", false}, Case{"banner.jpg", true}}) {
        SCOPED_TRACE(c.name);
        auto tex = Texture::LoadFromBytes(EncodedBlock(60, 30, 0xff00ff00u, c.jpeg), c.name);
        EXPECT_FALSE(tex->isPlaceholder());
        EXPECT_EQ(tex->width(), 60);
        EXPECT_EQ(tex->height(), 30);
        SpriteRenderer* r = Put("Banner", Sprite::Create(tex), {1, 1, 0});
        RunFrames(1);
        // A wider tolerance than usual, because JPEG is lossy and does not return the exact green.
        EXPECT_TRUE(Near(At({1, 1}), kGreen, 0.05f)) << Describe(At({1, 1}));
        GameObject::DestroyImmediate(r->gameObject());
    }
}

TEST_F(RenderTest, BadPicturesLogTheFileAndShowAPlaceholder) {
    const std::vector<uint8_t> png = EncodedBlock(40, 40, 0xffff0000u, false);
    // Half of a valid PNG: its signature and header are in order, so it starts out as a picture
    // and fails while it is decoded.
    const std::vector<uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    WriteFile("garbage.svg", "<svg width=\"10\" height=\"oops");
    WriteFile("noise.png", "\x01\x02 this is not a picture");

    struct Case {
        const char* what;
        // std::function is needed here, since the loaders capture the test's folder and bytes.
        std::function<std::shared_ptr<Texture>()> load;
        const char* logged;
    };
    const Case cases[] = {
        {"truncated PNG", [&] { return Texture::LoadFromBytes(truncated, "cut.png"); }, "cut.png"},
        {"SVG cut off in its root tag", [&] { return Texture::Load((dir / "garbage.svg").string()); }, "garbage.svg"},
        {"not a picture at all", [&] { return Texture::Load((dir / "noise.png").string()); }, "noise.png"},
        {"missing file", [&] { return Texture::Load("art/no_such_picture.svg"); }, "no_such_picture.svg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        std::shared_ptr<Texture> tex = c.load();
        // A failed load still returns a texture, so code that draws it needs no null check. The
        // log must name the file.
        ASSERT_NE(tex, nullptr);
        EXPECT_TRUE(tex->isPlaceholder());
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged));
        // A third of the usual pixels per unit draws the placeholder three times as large, which
        // gives the probes below more to hit.
        SpriteRenderer* r = Put("Broken", Sprite::Create(tex, 100.0f / 3), {0, 0, 0});
        RunFrames(1);
        // The checker's magenta shows somewhere in the middle.
        int magenta = 0;
        // 11 x 11 probes, 8 pixels apart. In a checker some of them fall on the other colour, so a
        // single magenta one is enough.
        for (int dx = -40; dx <= 40; dx += 8)
            for (int dy = -40; dy <= 40; dy += 8) magenta += Near(At({0, 0}, {float(dx), float(dy)}), Color::FromHex(0xff00ff));
        EXPECT_GT(magenta, 0);
        GameObject::DestroyImmediate(r->gameObject());
    }
}

TEST_F(RenderTest, SvgPartsTheRasteriserDropsAreReported) {
    // The picture holds a text element and a gradient with a single stop. Both must be reported by
    // name, along with the file.
    LogCapture log;
    auto tex = Texture::Load(WriteFile("labelled.svg",
                                       R"(<svg width="50" height="50"><defs><linearGradient id="sky" x1="0" y1="0" x2="1" y2="0">)"
                                       R"(<stop offset="0" stop-color="#fff"/></linearGradient></defs>)"
                                       R"(<rect width="50" height="50" fill="#ff0000"/><text x="5" y="20">Hi</text></svg>)"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "labelled.svg"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "<text>"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "gradient 'sky'"));
    EXPECT_FALSE(tex->isPlaceholder()) << "what can be drawn still is";
    // At 50 pixels per unit the 50-pixel picture is one unit wide, and its centre lies on the red
    // rectangle.
    Put("Labelled", Sprite::Create(tex, 50), {0, 0, 0});
    RunFrames(1);
    EXPECT_TRUE(Near(At({0, 0}), kRed));
}

// A real window (the offscreen video driver under CTest): letterboxing, pointer conversion, keys.
class WindowedDisplay : public testing_support::EngineTest {};

TEST_F(WindowedDisplay, LetterboxesAndConvertsPointerEventsToReferencePixels) {
    // The window is a little taller than the game's 9:16 shape: the scale is min(540 / 1080, 1000
    // / 1920) = 0.5, the picture is 540 x 960, and bars of 20 pixels remain above and below.
    auto made = Display::Create({.headless = false, .windowWidth = 540, .windowHeight = 1000, .title = "test", .software = true});
    if (!made) GTEST_SKIP() << "no video driver that can open a window here";
    Display* d = made.get();
    App::AddSubsystem(std::move(made));
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->AddComponent<Camera>()->backgroundColor = kBackground;
    GameObject* sq = GameObject::Create("Square");
    sq->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(Texture::CreateSolid(100, 100, kRed));

    // Asks for the real size, since a window system may grant another than the one requested; the
    // numbers below follow from it.
    const Vector2 win = d->windowSize();
    const float scale = std::min(win.x / 1080, win.y / 1920);
    const Vector2 offset{(win.x - 1080 * scale) / 2, (win.y - 1920 * scale) / 2};
    // Window y runs down and reference y up. In a window of 540 x 1000, the point (300, 1500) lies
    // at x = 150 and y = 20 + 420 * 0.5 = 230.
    auto toWindow = [&](Vector2 ref) { return Vector2{offset.x + ref.x * scale, offset.y + (1920 - ref.y) * scale}; };

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    // SDL converts mouse positions for events of the window its renderer draws to, so the event
    // must carry that window's id.
    e.button.windowID = d->windowId();
    const Vector2 w = toWindow({300, 1500});
    e.button.x = static_cast<int>(w.x);
    e.button.y = static_cast<int>(w.y);
    // Pushed through the queue, the event meets SDL's own logical-size conversion as a real one does.
    SDL_PushEvent(&e);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&key);
    Input::BeginFrame();
    d->PollEvents();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // Allows 2.5 window pixels for the cut to whole numbers and SDL's own conversion. At a scale
    // of 0.5 that is 5 reference pixels.
    EXPECT_NEAR(Input::mousePosition().x, 300, 2.5f / scale);
    EXPECT_NEAR(Input::mousePosition().y, 1500, 2.5f / scale);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape)) << "Esc is the back key";

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    d->PollEvents();
    EXPECT_TRUE(App::QuitRequested());

    // Read at reference coordinates although the window is about half that size, so the read-back
    // has to scale as well.
    EXPECT_TRUE(Near(d->ReadPixel(540, 960), kRed)) << "the frame is read back from the window";
    EXPECT_TRUE(Near(d->ReadPixel(540, 1200), kBackground));
}

TEST(RichText, ColourSpansAreSplitAndOtherTagsStayText) {
    struct Case {
        const char* input;
        std::vector<std::string> texts;
        std::vector<bool> coloured;
    };
    const Case cases[] = {
        {"12   <color=#ff0000>3/5</color>", {"12   ", "3/5"}, {false, true}},
        {"a<color=#00ff00>b</color>c<color=#0000ffcc>d</color>", {"a", "b", "c", "d"}, {false, true, false, true}},
        {"<color=red>x</color>", {"x"}, {true}},
        {"<b>bold</b>", {"<b>bold</b>"}, {false}},
        {"<color=#12345>x</color>", {"<color=#12345>x</color>"}, {false}},
        {"stray </color> end", {"stray </color> end"}, {false}},
        {"<color=#ffffff>open", {"open"}, {true}},
        {"a < b > c", {"a < b > c"}, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const auto runs = ParseRichText(c.input);
        // Fatal, because the loop below indexes both lists by the same number.
        ASSERT_EQ(runs.size(), c.texts.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.texts[i]);
            // A tag that is malformed, such as one with five digits, stays in the text as written,
            // while a span that is never closed runs to the end.
            EXPECT_EQ(runs[i].hasColor, c.coloured[i]);
        }
    }
    // Eight digits carry alpha in the last two: cc is 204, and 204 / 255 = 0.8.
    const auto runs = ParseRichText("<color=#0000ffcc>d</color>");
    EXPECT_TRUE(runs[0].color == Color::FromHex(0x0000ff, 0xcc / 255.0f));
}

TEST(TextLayout, LinesWrapAtSpacesAndBreakLongWords) {
    TTF_Font* font = Font::Get(40);
    ASSERT_NE(font, nullptr) << Font::Path(false);
    // One run without a colour, for tests where markup does not matter.
    auto plain = [](const char* s) { return std::vector<TextRun>{{s, false, {}}}; };
    auto joined = [](const TextLine& l) {
        std::string s;
        for (const TextRun& r : l.runs) s += r.text;
        return s;
    };

    TextLayout one = LayoutText(font, plain("Gold 1234"), 0, 1.0f);
    ASSERT_EQ(one.lines.size(), 1u);
    // The width of a short text serves as the limit for the others, so the test does not depend on
    // the measures of the font found here. A limit of 0 means no wrapping.
    const int wide = one.width;

    TextLayout wrapped = LayoutText(font, plain("one two three four five six"), wide, 1.0f);
    EXPECT_GT(wrapped.lines.size(), 2u);
    for (const TextLine& l : wrapped.lines) {
        EXPECT_LE(l.width, wide);
        // The space at which a line wraps belongs to neither line; kept, it would shift centred
        // text.
        EXPECT_NE(joined(l).front(), ' ');
        EXPECT_NE(joined(l).back(), ' ');
    }
    // The last line adds the height of the font, not a full skip: three lines are two skips and
    // one font height.
    EXPECT_EQ(wrapped.height, static_cast<int>(wrapped.lines.size() - 1) * wrapped.lineSkip + TTF_FontHeight(font));

    TextLayout broken = LayoutText(font, plain("abcdefghijklmnopqrstuvwxyz"), wide, 1.0f);
    EXPECT_GT(broken.lines.size(), 1u) << "a word longer than the line is cut";
    std::string all;
    for (const TextLine& l : broken.lines) all += joined(l);
    // Joined again, the pieces give the whole word: a cut must not drop or repeat a letter or add
    // a hyphen.
    EXPECT_EQ(all, "abcdefghijklmnopqrstuvwxyz");

    TextLayout forced = LayoutText(font, plain("a\n\nb"), 0, 1.0f);
    EXPECT_EQ(forced.lines.size(), 3u) << "line breaks are kept, empty lines too";

    // A colour span keeps its colour across a wrap.
    TextLayout spans = LayoutText(font, ParseRichText("aa <color=#ff0000>bb cc dd</color>"), Font::Get(40) ? wide / 2 : 0, 1.0f);
    // Makes sure that the text really wrapped, as otherwise the next check would say nothing about
    // a span cut in two.
    ASSERT_GT(spans.lines.size(), 1u);
    EXPECT_TRUE(spans.lines.back().runs.back().hasColor);
}

class LabelTest : public RenderTest {
protected:
    // Puts one label in the middle of a canvas of its own. The default size is the one LabelArea
    // assumes.
    Text* MakeLabel(const std::string& text, Vector2 size = {600, 120}) {
        GameObject* canvasGo = GameObject::Create("Canvas");
        canvasGo->AddComponent<Canvas>();
        GameObject* go = GameObject::Create("Label", canvasGo->transform());
        auto* label = go->AddComponent<Text>();
        go->GetComponent<RectTransform>()->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
        label->text = text;
        label->fontSize = 60;
        label->alignment = TextAnchor::MiddleCenter;
        return label;
    }
    // The screen area of a label of default size: x from 240 to 840 and y from 900 to 1020.
    Rect LabelArea() { return {540 - 300, 960 - 60, 600, 120}; }
};

TEST_F(LabelTest, KoreanLabelsDrawGlyphs) {
    Text* label = MakeLabel("골드 획득 완료");
    label->color = Color::white();
    RunFrames(1);
    // 300 of the area's 72,000 pixels is a low bar: the test asks whether glyphs appear at all,
    // not how they look.
    EXPECT_GT(CountNot(kBackground, LabelArea()), 300) << "Hangul glyphs must show";
    // Only inside the label's rect.
    EXPECT_EQ(CountNot(kBackground, {540 - 300, 960 + 80, 600, 40}), 0);
}

TEST_F(LabelTest, AnUnchangedLabelIsRenderedOnce) {
    Text* label = MakeLabel("1234");
    label->color = kRed;
    // Three frames with the same text must share one rendering.
    RunFrames(3);
    EXPECT_EQ(label->renderCount(), 1);
    const int64_t before = Text::totalRenderCount();

    // A plain label changes colour by tint: no new render, yet the new colour shows.
    label->color = kGreen;
    RunFrames(1);
    EXPECT_EQ(label->renderCount(), 1);
    int green = 0;
    // Looks along the row through the middle of the label, at 140 points, since the exact place of
    // the strokes depends on the font.
    for (int x = 400; x < 680; x += 2) green += Near(display->ReadPixel(x, 960), kGreen, 0.1f);
    EXPECT_GT(green, 0);

    label->text = "1235";
    RunFrames(2);
    EXPECT_EQ(label->renderCount(), 2);
    label->fontSize = 50;
    RunFrames(1);
    EXPECT_EQ(label->renderCount(), 3);
    // Two more renders in all, one for the new text and one for the new size; the tint added none.
    EXPECT_EQ(Text::totalRenderCount(), before + 2);

    // With markup the colours are baked in, so a colour change renders again.
    label->text = "5 <color=#0000ff>6</color>";
    RunFrames(1);
    label->color = kRed;
    RunFrames(1);
    // The fourth render is for the markup text, the fifth for the colour change.
    EXPECT_EQ(label->renderCount(), 5);
}

TEST_F(LabelTest, MarkupColoursTheirSpan) {
    Text* label = MakeLabel("<color=#ff0000>RRRR</color> <color=#0000ff>BBBB</color>");
    label->color = Color::white();
    RunFrames(1);
    int red = 0, blue = 0, white = 0;
    for (int y = 900; y < 1020; y += 2)
        for (int x = 240; x < 840; x += 2) {
            // Pixels at the edges of glyphs blend with the background and match none of the three
            // colours, so the counts below are of solid strokes.
            const Color c = display->ReadPixel(x, y);
            red += Near(c, kRed, 0.1f);
            blue += Near(c, kBlue, 0.1f);
            white += Near(c, Color::white(), 0.1f);
        }
    EXPECT_GT(red, 20);
    EXPECT_GT(blue, 20);
    // The space between the spans does carry the label's white but draws nothing, so white pixels
    // would mean that a span had lost its colour.
    EXPECT_EQ(white, 0) << "no run falls back to the label colour";
}

TEST_F(RenderTest, ImagesFillFromTheirOrigin) {
    GameObject* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<Canvas>();
    GameObject* go = GameObject::Create("Gauge", canvasGo->transform());
    auto* image = go->AddComponent<Image>();
    // A bar of 400 x 100 in the middle of the screen: x from 340 to 740 and y from 910 to 1010.
    // The points in the tables below follow from this.
    go->GetComponent<RectTransform>()->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100});
    image->color = kRed;
    image->type = ImageType::Filled;
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        Vector2 filled, empty;  // screen points
    };
    // Half from the left fills up to x = 540, so 400 is red and 680 is not. A quarter from the
    // right starts at 640. A quarter of a turn from the top goes clockwise and covers the upper
    // right part.
    const Case cases[] = {
        {FillMethod::Horizontal, FillOrigin::Left, 0.5f, {400, 960}, {680, 960}},
        {FillMethod::Horizontal, FillOrigin::Right, 0.25f, {720, 960}, {600, 960}},
        {FillMethod::Vertical, FillOrigin::Bottom, 0.5f, {540, 925}, {540, 995}},
        {FillMethod::Vertical, FillOrigin::Top, 0.5f, {540, 995}, {540, 925}},
        {FillMethod::Radial360, FillOrigin::RadialTop, 0.25f, {700, 1000}, {380, 1000}},
    };
    for (const Case& c : cases) {
        // Method and origin in one number, to tell the cases apart in a failure message.
        SCOPED_TRACE(static_cast<int>(c.method) * 10 + c.origin);
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillAmount = c.amount;
        RunFrames(1);
        EXPECT_TRUE(Near(display->ReadPixel(int(c.filled.x), int(c.filled.y)), kRed));
        EXPECT_TRUE(Near(display->ReadPixel(int(c.empty.x), int(c.empty.y)), kBackground));
    }
    // An amount of zero must draw nothing at all, not even a thin line at the origin.
    image->fillAmount = 0;
    RunFrames(1);
    EXPECT_TRUE(Near(display->ReadPixel(540, 960), kBackground));

    // With a picture, the part shown is the part of the picture at that end.
    auto leftRight = Sprite::Load(WriteFile("halves.svg", kHalvesSvg));
    auto topBottom = Sprite::Load(WriteFile("stack.svg",
                                            R"(<svg width="100" height="100"><rect width="100" height="50" fill="#ff0000"/>)"
                                            R"(<rect y="50" width="100" height="50" fill="#0000ff"/></svg>)"));
    // White leaves a picture's colours as they are; with the red from above, the green and blue
    // halves would come out black.
    image->color = Color::white();
    struct PictureCase {
        std::shared_ptr<Sprite> sprite;
        FillMethod method;
        int origin;
        Vector2 shown;
        Color colour;
        Vector2 hidden;
    };
    // Each picture has two halves of different colour, so at half fill the colour shown tells
    // which end of the picture is used. The stacked one has red on top, so filling from the bottom
    // must show blue.
    const PictureCase pictures[] = {
        {leftRight, FillMethod::Horizontal, FillOrigin::Left, {440, 960}, kGreen, {640, 960}},
        {leftRight, FillMethod::Horizontal, FillOrigin::Right, {640, 960}, kBlue, {440, 960}},
        {topBottom, FillMethod::Vertical, FillOrigin::Bottom, {540, 930}, kBlue, {540, 990}},
        {topBottom, FillMethod::Vertical, FillOrigin::Top, {540, 990}, kRed, {540, 930}},
    };
    for (const PictureCase& c : pictures) {
        SCOPED_TRACE(static_cast<int>(c.method) * 10 + c.origin);
        image->sprite = c.sprite;
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillAmount = 0.5f;
        RunFrames(1);
        EXPECT_TRUE(Near(display->ReadPixel(int(c.shown.x), int(c.shown.y)), c.colour))
            << Describe(display->ReadPixel(int(c.shown.x), int(c.shown.y)));
        // The far half must stay empty, so the picture is neither drawn in full nor stretched over
        // the bar.
        EXPECT_TRUE(Near(display->ReadPixel(int(c.hidden.x), int(c.hidden.y)), kBackground));
    }
}

}  // namespace
