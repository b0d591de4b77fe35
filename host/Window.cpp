/*
 * Shows a running Session in an SDL window and feeds it the person's input. Each pass of the loop
 * handles the waiting events, steps the driver one frame, copies the render target into a
 * streaming texture and presents it scaled. Mouse positions go back through the same scale into
 * design coordinates before they reach the driver as touches. playInWindow sets the order: SDL
 * first, then the session, then the window, and the reverse on the way out.
 */
#include "Window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "director/Director.h"
#include "director/View.h"
#include "render/RenderTarget.h"
#ifdef FROTHY_SOUND
#include "platform/mixer/MixerOutput.h"
#endif

using namespace engine;

namespace host {

namespace {

constexpr float kTilt = 0.5f;  // g along an axis while its arrow key is held

class Window {
public:
    Window(Session& session, double quitAfter) : _session(session), _quitAfter(quitAfter) {}
    // Runs after a failed open too, so each handle is checked. The texture goes before its
    // renderer, and the renderer before its window.
    ~Window() {
        if (_texture) SDL_DestroyTexture(_texture);
        if (_renderer) SDL_DestroyRenderer(_renderer);
        if (_window) SDL_DestroyWindow(_window);
    }

    bool open(std::string& error) {
        // The view must exist by now, so the session has to be started before open is called.
        Size frame = _session.view()->getFrameSize();
        _frameW = int(std::lround(frame.width));
        _frameH = int(std::lround(frame.height));
        SDL_Rect usable{0, 0, _frameW, _frameH};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, _frameW, _frameH};
        // The frame is only ever shrunk, and keeps 8% of the usable screen free. A 640 × 960 frame
        // with 1920 × 800 usable gets min(1, 2.76, 0.767), a window of 491 × 736.
        _scale = std::min({1.0f, 0.92f * usable.w / _frameW, 0.92f * usable.h / _frameH});
        int w = std::max(1, int(std::lround(_frameW * _scale))), h = std::max(1, int(std::lround(_frameH * _scale)));
        _window = SDL_CreateWindow("Frothy Mix", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
        if (!_window) return fail(error, "cannot open a window");
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_PRESENTVSYNC);
        if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
        if (!_renderer) return fail(error, "cannot draw into the window");
        // SDL reads this hint when a texture is created, so it must be set before the next call to
        // affect the scaling.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        _texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, _frameW, _frameH);
        if (!_texture) return fail(error, "cannot make the frame texture");
        return true;
    }

    void loop() {
        FrameDriver& driver = _session.driver();
        Uint64 next = SDL_GetTicks64();
        while (!_quit) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) handle(event);
            if (_quit) break;
            driver.step();
            present();
            if (_quitAfter >= 0 && _session.gameTime() >= _quitAfter) {
                saveWindow("window.png");
                break;
            }
            // Game time moves 1/60 s a frame; the window keeps to that pace.
            next += 16;
            // A frame that finishes early sleeps out the rest: due at 1016 and done at 1010, it
            // waits 6 ms. A late one moves the due time up to now, so a long stall is not followed
            // by a burst of fast frames.
            Uint64 now = SDL_GetTicks64();
            if (next > now) SDL_Delay(Uint32(next - now));
            else next = now;
        }
    }

private:
    bool fail(std::string& error, const char* what) {
        error = std::string(what) + ": " + SDL_GetError();
        return false;
    }

    void present() {
        RenderTarget* target = _session.view()->getRenderTarget();
        // The texture and the row pitch were fixed for the size read in open. With no target, or
        // one of another size, the upload is skipped and the previous picture is shown again.
        if (target && target->getWidth() == _frameW && target->getHeight() == _frameH) {
            // Premultiplied pixels shown without blending are the frame over black.
            SDL_UpdateTexture(_texture, nullptr, target->getPixels(), _frameW * 4);
        }
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderClear(_renderer);
        SDL_RenderCopy(_renderer, _texture, nullptr, nullptr);
        SDL_RenderPresent(_renderer);
    }

    // Window pixels divided by the scale are frame pixels: at scale 0.5, x = 100 in the window is
    // 200 in the frame. The view then maps those to design coordinates.
    Vec2 toWorld(int x, int y) const {
        return _session.view()->convertToDesign(Vec2(x / _scale, y / _scale));
    }
    // Reflects through the centre, 2 × centre − point: with the centre at (320, 480), a finger at
    // (400, 500) puts the other at (240, 460).
    Vec2 mirrored(Vec2 world) const {
        Vec2 centre = toWorld(int(_frameW * _scale / 2), int(_frameH * _scale / 2));
        return centre * 2 - world;
    }
    static bool modifierHeld() { return (SDL_GetModState() & (KMOD_SHIFT | KMOD_CTRL)) != 0; }

    void handle(const SDL_Event& event) {
        FrameDriver& driver = _session.driver();
        switch (event.type) {
        case SDL_QUIT:
            _quit = true;
            break;
        case SDL_WINDOWEVENT:
            // The flag pairs the two calls: a restore that follows no minimise, or a repeated
            // minimise, does not reach the session.
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED && !_background) {
                _background = true;
                _session.enterBackground();
            } else if (event.window.event == SDL_WINDOWEVENT_RESTORED && _background) {
                _background = false;
                _session.enterForeground();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT || _down) break;
            _down = true;
            // _last is set before any second finger goes down, since that finger's place is
            // mirrored from it.
            _last = toWorld(event.button.x, event.button.y);
            driver.touchDown(0, _last);
            if (modifierHeld()) secondFinger(true);
            break;
        case SDL_MOUSEMOTION:
            if (!_down) break;
            _last = toWorld(event.motion.x, event.motion.y);
            driver.touchMove(0, _last);
            // The modifier is compared on motion, so pressing or releasing it mid-drag adds or
            // lifts the second finger at the next mouse move.
            if (modifierHeld() != _second) secondFinger(!_second);
            else if (_second) driver.touchMove(1, mirrored(_last));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT || !_down) break;
            _last = toWorld(event.button.x, event.button.y);
            // The second finger lifts before the first, so touch 1 never outlasts touch 0.
            if (_second) secondFinger(false);
            driver.touchUp(0, _last);
            _down = false;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            key(event.key);
            break;
        default:
            break;
        }
    }

    void secondFinger(bool down) {
        FrameDriver& driver = _session.driver();
        if (down) driver.touchDown(1, mirrored(_last));
        else driver.touchUp(1, mirrored(_last));
        _second = down;
    }

    void key(const SDL_KeyboardEvent& key) {
        bool pressed = key.type == SDL_KEYDOWN;
        SDL_Keycode code = key.keysym.sym;
        if (pressed && !key.repeat && (code == SDLK_ESCAPE || code == SDLK_BACKSPACE)) _session.driver().backKey();
        if (pressed && !key.repeat && code == SDLK_F12) {
            char name[32];
            std::snprintf(name, sizeof name, "screenshot-%03d.png", ++_shots);
            saveWindow(name);
        }
        // Points at the held flag of the arrow concerned, or is null for other keys. Comparing
        // that flag with the new state below also drops key repeats.
        bool* arrow = code == SDLK_LEFT ? &_left : code == SDLK_RIGHT ? &_right : code == SDLK_UP ? &_up
                                                    : code == SDLK_DOWN ? &_downKey : nullptr;
        if (!arrow || *arrow == pressed) return;
        *arrow = pressed;
        // Opposite arrows cancel out. The third component completes a vector of length 1: −1 with
        // no arrow held, about −0.866 with one axis tilted, about −0.707 with both.
        double x = kTilt * (int(_right) - int(_left)), y = kTilt * (int(_up) - int(_downKey));
        _session.driver().tilt(x, y, -std::sqrt(std::max(0.0, 1 - x * x - y * y)));
    }

    // What the window shows, read back from it.
    void saveWindow(const std::string& name) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(_renderer, &w, &h);
        Picture picture;
        picture.width = w;
        picture.height = h;
        picture.rgba.resize(size_t(w) * h * 4);
        // On a little-endian machine this format lies in memory as R, G, B, A, the order the
        // picture holds; rows are packed with no padding.
        if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, picture.rgba.data(), w * 4) != 0) {
            std::cerr << "frothymix: cannot read the window: " << SDL_GetError() << std::endl;
            return;
        }
        // Every fourth byte is alpha; setting it to 255 makes the saved picture opaque whatever
        // the renderer returned.
        for (size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
        std::string path = _session.outPath(name);
        if (picture.savePng(path)) std::cout << "screenshot: " << path << std::endl;
    }

    Session& _session;
    double _quitAfter;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _texture = nullptr;
    int _frameW = 0, _frameH = 0;
    // Window pixels per frame pixel, at most 1.
    float _scale = 1;
    bool _quit = false, _background = false;
    // _down is the mouse button acting as touch 0 and _second is touch 1; the down arrow has its
    // own flag, _downKey.
    bool _down = false, _second = false;
    Vec2 _last;
    bool _left = false, _right = false, _up = false, _downKey = false;
    int _shots = 0;
};

}  // namespace

// Returns 1 when SDL, the session or the window cannot start, and 0 once the loop has ended.
int playInWindow(SessionOptions options, double quitAfter) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "frothymix: no display for the window: " << SDL_GetError() << std::endl;
        return 1;
    }
    options.report = &std::cout;
#ifdef FROTHY_SOUND
    // The game is heard through the machine's sound device; without one it plays on silent.
    options.soundOutput = []() -> std::unique_ptr<AudioOutput> {
        std::string error;
        std::unique_ptr<MixerOutput> mixer = MixerOutput::open(error);
        if (!mixer) {
            std::cerr << "frothymix: " << error << "; the game goes on silent" << std::endl;
            return nullptr;
        }
        std::cout << "sound: " << SDL_GetCurrentAudioDriver() << " device, " << mixer->frequency() << " Hz, "
                  << mixer->deviceChannels() << " channels" << std::endl;
        return mixer;
    };
#else
    std::cerr << "frothymix: built without SDL2_mixer; the game is silent" << std::endl;
#endif
    // A person plays in real time, so the game's clock starts at the real "now".
    auto now = std::chrono::system_clock::now().time_since_epoch();
    options.wallStart = WallTime{std::chrono::duration_cast<std::chrono::seconds>(now).count(), 0};
    int code = 0;
    {
        // The inner block ends the window and then the session before SDL_Quit, because the
        // window's destructor still calls SDL.
        Session session(options);
        std::string error;
        if (!session.start(error)) {
            std::cerr << "frothymix: the game did not start: " << error << std::endl;
            code = 1;
        } else {
            Window window(session, quitAfter);
            if (!window.open(error)) {
                std::cerr << "frothymix: " << error << std::endl;
                code = 1;
            } else {
                window.loop();
            }
        }
    }
    SDL_Quit();
    return code;
}

}  // namespace host
