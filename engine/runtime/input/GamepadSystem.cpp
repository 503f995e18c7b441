// SDL controller events to rt::Input.
#include "runtime/input/GamepadSystem.h"

#include "runtime/input/Input.h"
#include "runtime/log/Log.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <vector>

namespace rt {
namespace {

// SDL's button and axis numbering is the one rt::GamepadButton and rt::GamepadAxis follow.
static_assert(static_cast<int>(GamepadButton::DPadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(static_cast<int>(GamepadAxis::RightTrigger) == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);

float AxisValue(int axis, Sint16 raw) {
    const float v = std::max(-1.f, static_cast<float>(raw) / 32767.f);
    // SDL's sticks grow downward; the game's "up" is positive, as on the screen.
    return (axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY) ? -v : v;
}

}  // namespace

struct GamepadSystem::Impl {
    bool ready = false;
    struct Pad {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID id = -1;
    };
    std::vector<Pad> pads;
    SDL_JoystickID speaking = -1;  // the pad whose state Input holds
    std::array<SDL_Event, 32> batch{};

    void Open(int deviceIndex) {
        SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
        if (!c) {
            Log::Error(std::string("Game controller could not be opened: ") + SDL_GetError());
            return;
        }
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        if (std::any_of(pads.begin(), pads.end(), [&](const Pad& p) { return p.id == id; })) {
            SDL_GameControllerClose(c);  // SDL keeps one reference per open call
            return;
        }
        pads.push_back({c, id});
        const char* name = SDL_GameControllerName(c);
        Log::Info(std::string("Game controller connected: ") + (name ? name : "unnamed"));
        Input::SetGamepadConnected(true);
    }

    void Close(SDL_JoystickID id) {
        auto it = std::find_if(pads.begin(), pads.end(), [&](const Pad& p) { return p.id == id; });
        if (it == pads.end()) return;
        SDL_GameControllerClose(it->controller);
        pads.erase(it);
        Log::Info("Game controller disconnected");
        if (speaking == id) Release();
        Input::SetGamepadConnected(!pads.empty());
    }

    // Lets go of everything the speaking pad held, so nothing stays pressed once it is gone.
    void Release() {
        for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
            if (Input::GetGamepadButton(static_cast<GamepadButton>(b))) Input::SetGamepadButton(static_cast<GamepadButton>(b), false);
        for (int a = 0; a < static_cast<int>(GamepadAxis::Count); ++a)
            if (Input::GetGamepadAxis(static_cast<GamepadAxis>(a)) != 0.f) Input::SetGamepadAxis(static_cast<GamepadAxis>(a), 0.f);
        speaking = -1;
    }

    void Speak(SDL_JoystickID id) {
        if (speaking == id) return;
        if (speaking != -1) Release();
        speaking = id;
    }

    void Handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_CONTROLLERDEVICEADDED: Open(e.cdevice.which); break;
            case SDL_CONTROLLERDEVICEREMOVED: Close(e.cdevice.which); break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (e.cbutton.button >= static_cast<int>(GamepadButton::Count)) break;
                if (e.type == SDL_CONTROLLERBUTTONDOWN) Speak(e.cbutton.which);
                if (e.cbutton.which != speaking) break;
                Input::SetGamepadButton(static_cast<GamepadButton>(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_CONTROLLERAXISMOTION: {
                if (e.caxis.axis >= static_cast<int>(GamepadAxis::Count)) break;
                const float v = AxisValue(e.caxis.axis, e.caxis.value);
                // A stick pushed well off centre takes over; resting noise does not.
                if (std::abs(v) > 0.5f) Speak(e.caxis.which);
                if (e.caxis.which != speaking) break;
                Input::SetGamepadAxis(static_cast<GamepadAxis>(e.caxis.axis), v);
                break;
            }
            default: break;
        }
    }
};

GamepadSystem::GamepadSystem() : impl_(std::make_unique<Impl>()) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Error(std::string("Game controllers unavailable: ") + SDL_GetError());
        return;
    }
    impl_->ready = true;
    // Controllers present now come as added events at the first poll.
}

GamepadSystem::~GamepadSystem() {
    for (auto& p : impl_->pads) SDL_GameControllerClose(p.controller);
    if (impl_->ready) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

int GamepadSystem::connectedCount() const { return static_cast<int>(impl_->pads.size()); }

void GamepadSystem::PollInput() {
    Impl& d = *impl_;
    if (!d.ready) return;
    SDL_PumpEvents();
    for (;;) {
        const int n = SDL_PeepEvents(d.batch.data(), static_cast<int>(d.batch.size()), SDL_GETEVENT,
                                     SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERSENSORUPDATE);
        if (n <= 0) break;
        for (int i = 0; i < n; ++i) d.Handle(d.batch[static_cast<size_t>(i)]);
    }
    // The same happenings as raw joystick events: nobody reads them, and without a window nobody
    // would drain them.
    SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_JOYBATTERYUPDATED);
}

}  // namespace rt
