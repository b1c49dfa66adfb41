#pragma once
// A fresh engine (EngineFixture) with the game's window: Open makes it at a
// size and refits the view when the screen changes, Play runs whole frames as
// the window's loop does, and the window closes after each test.

#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "game/Launch.h"
#include "platform/Engine.h"
#include "platform/render/FrameBuilder.h"
#include "platform/sdl/GameWindow.h"
#include "platform/services/Screen.h"
#include "support/EngineFixture.h"

class GameWindowFixture : public EngineFixture {
protected:
    void Open(glm::ivec2 size) {
        std::string error;
        window = GameWindow::Open({size, false, false}, error);
        ASSERT_NE(window, nullptr) << error;
        window->onScreenChanged = &Launch::RefitToScreen;
    }
    void TearDown() override {
        window.reset();
        Screen::SetSize(750, 1334);
        EngineFixture::TearDown();
    }
    // Frames as the window's loop plays them: its events, one step, the picture shown.
    void Play(int frames) {
        for (int i = 0; i < frames; ++i) {
            window->PumpEvents();
            Engine::Step(Engine::kFixedStep);
            window->Present(builder.Build());
        }
    }

    std::unique_ptr<GameWindow> window;
    FrameBuilder builder;
};
