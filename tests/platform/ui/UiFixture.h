#pragma once
// A headless engine with input and UI modules, an empty active scene and a root canvas at the
// reference resolution, plus helpers that act as a finger would.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"

namespace tytest {

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ty::Input::Reset();
        engine = std::make_unique<ty::Engine>();
        engine->AddModule(std::make_unique<ty::InputModule>());
        ui = &engine->AddModule(std::make_unique<ty::UiModule>());
        ty::SceneManager::SetBuildScene(0, "ui-test", [](ty::Scene&) {});
        ty::SceneManager::LoadScene(0);
        Step();
        canvasObject = &ty::SceneManager::GetActiveScene().CreateObject("Canvas");
        canvas = &canvasObject->AddComponent<ty::Canvas>();
        ty::Log::ClearCapture();
    }
    void TearDown() override {
        engine.reset();
        ty::Input::Reset();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Frame(1.0f / 60.0f);
    }

    // A child element with a plain image, centred on `centre` (canvas units from the parent's
    // centre) with `size`.
    ty::GameObject& Element(ty::GameObject& parent, const std::string& name, glm::vec2 centre,
                            glm::vec2 size) {
        ty::GameObject& go = parent.CreateChild(name);
        auto& rt = go.AddComponent<ty::RectTransform>();
        rt.anchoredPosition = centre;
        rt.sizeDelta = size;
        go.AddComponent<ty::Image>();
        return go;
    }
    template <class C>
    C& Control(ty::GameObject& parent, const std::string& name, glm::vec2 centre, glm::vec2 size) {
        return Element(parent, name, centre, size).AddComponent<C>();
    }

    void Pointer(ty::InputEvent::Type type, glm::vec2 p, int finger = 0) {
        ty::InputEvent e{type};
        e.id = finger;
        e.position = p;
        ty::Input::Push(e);
    }
    void Down(glm::vec2 p, int finger = 0) {
        Pointer(ty::InputEvent::Type::PointerDown, p, finger);
        Step();
    }
    void Move(glm::vec2 p, int finger = 0) {
        Pointer(ty::InputEvent::Type::PointerMove, p, finger);
        Step();
    }
    void Up(glm::vec2 p, int finger = 0) {
        Pointer(ty::InputEvent::Type::PointerUp, p, finger);
        Step();
    }
    void Tap(glm::vec2 p) {
        Down(p);
        Up(p);
    }

    // Screen centre of the canvas at 1280x720.
    static constexpr glm::vec2 kMid{640.0f, 360.0f};

    std::unique_ptr<ty::Engine> engine;
    ty::UiModule* ui = nullptr;
    ty::GameObject* canvasObject = nullptr;
    ty::Canvas* canvas = nullptr;
};

}  // namespace tytest
