// Draws the README's picture of the eight trucks: the catalogue parked in two rows on a yard,
// by day (top half) and at night with the head lamps on (bottom half), written as a PNG.
//   truck_lineup OUT.png      (under Xvfb or with SDL_VIDEODRIVER=offscreen; software GL)
// Run by scripts/readme-screenshots.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/InputModule.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Meshes.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/UiModule.h"
#include "platform/window/Window.h"
#include "platform/window/WindowModule.h"
#include "scenes/content/SettingLook.h"
#include "scenes/content/TruckBuilder.h"
#include "scenes/content/TruckParts.h"

namespace {

// Renders one scene twice through the real window and engine and stacks the two results in a
// single image. Build sets up the ground, trucks, sun and camera once; main then changes only the
// look and the lamps between the day and night passes. The camera draws into a band half the
// window high, and each pass copies that band into its own half of the picture. The PNG is written
// only after both passes have succeeded.
constexpr int kWidth = 1280, kHeight = 720;

// What main still needs after the scene is built. The sun is a plain pointer to a component living
// in the scene, null until Build has run, and must not be used once the engine is gone.
struct Lineup {
    std::vector<content::BuiltTruck> trucks;
    ty::Light* sun = nullptr;
};

Lineup Build(ty::Scene& scene) {
    Lineup out;
    ty::GameObject& ground = scene.CreateObject("Ground");
    ty::Material asphalt(glm::vec4(1.0f), ty::TextureLibrary::Get("asphalt"));
    asphalt.mainTextureScale = glm::vec2(60.0f);
    ground.AddComponent<ty::MeshRenderer>(ty::Meshes::Plane(600.0f, 600.0f), asphalt);
    const auto& catalogue = content::Trucks();
    for (size_t i = 0; i < catalogue.size(); ++i) {
        content::BuiltTruck t = content::BuildTruck(scene, catalogue[i], false);
        // Two rows of four, angled to show cab and side; the back row a little higher in view.
        const int row = static_cast<int>(i) / 4, col = static_cast<int>(i) % 4;
        // Truck 6, for example, has row 1 and col 2, so it stands at x = -18 + 24 + 4 = 10, z =
        // 11. The shift of 4 keeps the back row from hiding squarely behind the front one. A ninth
        // truck would start a third row at z = 22.
        t.root->transform().SetPosition({-18.0f + 12.0f * static_cast<float>(col) + 4.0f * static_cast<float>(row), 0.0f,
                                         11.0f * static_cast<float>(row)});
        t.root->transform().SetEulerAngles({0.0f, 115.0f, 0.0f});
        out.trucks.push_back(t);
    }
    ty::GameObject& sun = scene.CreateObject("Sun");
    out.sun = &sun.AddComponent<ty::Light>();
    out.sun->shadowDistance = 70.0f;
    ty::GameObject& cam = scene.CreateObject("MainCamera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0.0f, 14.0f, -30.0f});
    cam.transform().SetEulerAngles({22.0f, 0.0f, 0.0f});
    auto& camera = cam.AddComponent<ty::Camera>();
    camera.fieldOfView = 31.0f;
    // The band covers window rows 180 to 539 of 720; the row arithmetic in main relies on these
    // fractions.
    camera.rect = {0.0f, 0.25f, 1.0f, 0.5f};  // a band of half the window's height
    return out;
}

// Sets the lamps for either state in full, so passes can run in any order. A truck may lack any of
// the three parts. At night the brake lamps glow only at their dim level, while the head lamps are
// at 1.
void Lamps(const Lineup& l, bool night) {
    for (const content::BuiltTruck& t : l.trucks) {
        if (t.headlights) t.headlights->SetMaterial(content::LampMaterial(content::kHeadLamp, night ? 1.0f : 0.0f));
        if (t.brakeLights)
            t.brakeLights->SetMaterial(content::LampMaterial(content::kBrakeLamp, night ? content::kBrakeLamp.dim : 0.0f));
        if (t.lightPool) t.lightPool->SetActive(night);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: truck_lineup OUT.png\n");
        return 2;
    }
    ty::Window window;
    ty::WindowConfig wc;
    wc.width = kWidth;
    wc.height = kHeight;
    wc.vsync = false;
    std::string error;
    if (!window.Open(wc, error)) {
        std::fprintf(stderr, "truck_lineup: %s\n", error.c_str());
        return 1;
    }
    // Declared outside the block so that a failed pass can still reach the cleanup. The block
    // itself ends the engine and its modules, which use the window, before the window is closed.
    int rc = 0;
    {
        ty::EngineConfig ec;
        ec.headless = false;
        ty::Engine engine(ec);
        engine.AddModule(std::make_unique<ty::WindowModule>(window));
        engine.AddModule(std::make_unique<ty::InputModule>());
        engine.AddModule(std::make_unique<ty::UiModule>());
        ty::RenderModule& render = engine.AddModule(std::make_unique<ty::RenderModule>(&window));
        // The copy loop below reads the drawn pixels back through lastFrame.
        render.keepLastFrame = true;
        Lineup lineup;
        ty::SceneManager::SetBuildScene(0, "lineup", [&lineup](ty::Scene& s) { lineup = Build(s); });
        ty::SceneManager::LoadScene(0);
        std::vector<uint8_t> picture(static_cast<size_t>(kWidth) * kHeight * 4);
        const size_t row = static_cast<size_t>(kWidth) * 4;
        for (const bool night : {false, true}) {
            // lineup.sun is null until the build function has run, so a frame goes by before the
            // sun is passed on.
            engine.Frame(1.0f / 60.0f);
            content::ApplyLook(night ? content::LevelSetting::Night : content::LevelSetting::Yard, lineup.sun);
            Lamps(lineup, night);
            for (int i = 0; i < 4; ++i) engine.Frame(1.0f / 60.0f);
            const std::vector<uint8_t>& frame = render.lastFrame();
            // The copy below indexes rows by the constant size, so a frame of another size would
            // be read out of bounds.
            if (render.lastFrameWidth() != kWidth || render.lastFrameHeight() != kHeight) {
                std::fprintf(stderr, "truck_lineup: no %dx%d frame was drawn\n", kWidth, kHeight);
                rc = 1;
                break;
            }
            // The camera's band, day on top (PNG rows run top down, GL's bottom up).
            for (int y = 0; y < kHeight / 2; ++y) {
                // y = 0 reads row 539, the top of the band, and y = 359 reads row 180, its bottom.
                // By night the target rows are 360 to 719.
                const int src = kHeight * 3 / 4 - 1 - y;
                const int dst = (night ? kHeight / 2 : 0) + y;
                std::copy_n(frame.data() + static_cast<size_t>(src) * row, row, picture.data() + static_cast<size_t>(dst) * row);
            }
        }
        // stbi_write_png returns 0 on failure; its last argument is the length of a row in bytes,
        // here 5120.
        if (rc == 0 && !stbi_write_png(argv[1], kWidth, kHeight, 4, picture.data(), static_cast<int>(row))) {
            std::fprintf(stderr, "truck_lineup: cannot write %s\n", argv[1]);
            rc = 1;
        }
    }
    window.Close();
    return rc;
}
