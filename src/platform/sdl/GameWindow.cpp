#include "platform/sdl/GameWindow.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/TextureAtlas.h"
#include "platform/sdl/GlRenderDevice.h"
#include "platform/services/AppSettings.h"
#include "platform/services/Log.h"
#include "platform/services/Screen.h"

struct GameWindow::State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<GlRenderDevice> device;
    bool hidden = false;
    bool minimized = false;
    bool fullscreen = false;

    bool wasAway = false;  // since the front-end last asked

    bool shown() const { return !hidden && !minimized; }
    // Applies one change of what the player can see, telling the game when that
    // turns it from seen to away or back.
    void SetSeen(bool& flag, bool value) {
        const bool before = shown();
        flag = value;
        if (shown() == before) return;
        if (!shown()) wasAway = true;
        Engine::SetFocus(shown());
    }
    // Being seen changes as the event is sent, not when the loop next pumps:
    // a page in the background runs no frame until it is seen again, and its
    // time away starts when it was hidden.
    static int WatchSeen(void* self, SDL_Event* event) {
        auto& state = *static_cast<State*>(self);
        if (event->type != SDL_WINDOWEVENT || event->window.windowID != SDL_GetWindowID(state.window)) return 0;
        switch (event->window.event) {
            case SDL_WINDOWEVENT_HIDDEN: state.SetSeen(state.hidden, true); break;
            case SDL_WINDOWEVENT_SHOWN: state.SetSeen(state.hidden, false); break;
            case SDL_WINDOWEVENT_MINIMIZED: state.SetSeen(state.minimized, true); break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED: state.SetSeen(state.minimized, false); break;
            // Keyboard focus is not the game's: a window in view plays on without it.
            default: break;
        }
        return 0;
    }

    ~State() {
        // Added before the window is made, so also there when making it failed.
        SDL_DelEventWatch(WatchSeen, this);
        device.reset();  // its GL objects go while the context is current
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

namespace {
float DesignAspect() {
    // The conversion to floats matters: 1080 / 1920 in integers would be 0 instead of 0.5625.
    const glm::vec2 design(AppSettings::Current().designSize);
    return design.x / design.y;
}

// The largest window of the design aspect that fits the desktop's usable area.
glm::ivec2 DefaultWindowSize() {
    const glm::ivec2 design = AppSettings::Current().designSize;
    SDL_Rect usable{0, 0, design.x, design.y};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return design;
    // Leave room for the title bar and borders.
    const float height = static_cast<float>(usable.h) * 0.92f;
    const float width = static_cast<float>(usable.w) * 0.98f;
    const float aspect = DesignAspect();
    // With a design of 1080 by 1920 and a usable area of 1920 by 1040, the limits are 1881.6 by
    // 956.8. That is wider than the design, so the height decides: 538.2 by 956.8, rounded to 538
    // by 957.
    const glm::vec2 size =
        width / height > aspect ? glm::vec2(height * aspect, height) : glm::vec2(width, width / aspect);
    // The lower bound is the same 90 by 160 that Open sets as the window's minimum size.
    return glm::max(glm::ivec2(glm::round(size)), glm::ivec2(90, 160));
}

// A window larger than its display shows nothing more, and its buffers cost
// its whole size (16384 pixels each way took 4.4 GB): held to the display,
// in the shape asked for.
glm::ivec2 FitDisplay(const glm::ivec2& size, int display) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(std::max(display, 0), &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) return size;
    if (size.x <= bounds.w && size.y <= bounds.h) return size;
    const float k = std::min(static_cast<float>(bounds.w) / static_cast<float>(size.x),
                             static_cast<float>(bounds.h) / static_cast<float>(size.y));
    const glm::ivec2 fitted = glm::max(glm::ivec2(glm::floor(glm::vec2(size) * k)), glm::ivec2(1));
    Log::Warning(fmt::format("GameWindow: a window of {}x{} is larger than the display's {}x{}; it is {}x{}", size.x,
                             size.y, bounds.w, bounds.h, fitted.x, fitted.y));
    return fitted;
}

// A GL context for the common subset: desktop 3.3 core, else ES 3.0.
SDL_GLContext CreateContext(SDL_Window* window, bool& es) {
    // SDL reads these attributes when it creates a context, so each attempt sets all of them anew.
    // `es` is written only on success, and GlRenderDevice needs it to choose the shader language
    // header. The new context is also made current, which the device's constructor depends on.
    for (bool tryEs : {false, true}) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            tryEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, tryEs ? 0 : 3);
        if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
            es = tryEs;
            return context;
        }
    }
    return nullptr;
}

// The keys the game reads, by SDL's key codes (the same from emscripten's port in the browser).
constexpr struct {
    SDL_Keycode sdl;
    Key key;
} kKeys[] = {
    {SDLK_TAB, Key::Tab},       {SDLK_RETURN, Key::Enter},     {SDLK_KP_ENTER, Key::Enter},
    {SDLK_SPACE, Key::Space},   {SDLK_ESCAPE, Key::Escape},    {SDLK_LEFT, Key::Left},
    {SDLK_RIGHT, Key::Right},   {SDLK_UP, Key::Up},            {SDLK_DOWN, Key::Down},
    {SDLK_1, Key::Digit1},      {SDLK_2, Key::Digit2},         {SDLK_3, Key::Digit3},
    {SDLK_4, Key::Digit4},      {SDLK_KP_1, Key::Digit1},      {SDLK_KP_2, Key::Digit2},
    {SDLK_KP_3, Key::Digit3},   {SDLK_KP_4, Key::Digit4},      {SDLK_d, Key::D},
    {SDLK_g, Key::G},           {SDLK_m, Key::M},           {SDLK_o, Key::O},              {SDLK_s, Key::S},
    {SDLK_w, Key::W},           {SDLK_QUESTION, Key::Question}, {SDLK_F1, Key::Question},
};

// The game's key for a key going down; None for one it does not read, and for
// any held with Ctrl, Alt or the system key, which belong to the desktop or the browser.
Key KeyOf(const SDL_Keysym& keysym) {
    if (keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) return Key::None;
    // "?" is Shift and "/" on most layouts, which SDL names by the unshifted key.
    if (keysym.sym == SDLK_SLASH && (keysym.mod & KMOD_SHIFT)) return Key::Question;
    for (const auto& k : kKeys)
        if (k.sdl == keysym.sym) return k.key;
    return Key::None;
}

// Held down, only the keys that move the focus repeat.
bool Repeats(Key key) {
    return key == Key::Tab || key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down;
}

// SDL counts left, middle, right, while the engine's numbers here go left, right, middle. Other
// buttons give -1, which PumpEvents ignores.
int MouseButton(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}
}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(const WindowOptions& options, std::string& error) {
    auto state = std::make_unique<State>();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video: ") + SDL_GetError();
        return nullptr;
    }
    // When no display server answers, SDL falls back to drawing nowhere; a
    // player would see nothing, so that is a failure unless asked for.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && *asked)) {
        const char* x11 = SDL_getenv("DISPLAY");
        error = std::string("no display server answers at DISPLAY=") + (x11 ? x11 : "") + "; cannot open the window";
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const glm::ivec2 size = FitDisplay(options.size.value_or(DefaultWindowSize()), 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    state->hidden = options.hidden;
    SDL_AddEventWatch(State::WatchSeen, state.get());
    // Smooth edges on the cars, rocks and rails at the screen's own pixels: 4x
    // multisampling (in the browser, the WebGL context's antialias), else
    // plain pixels where the driver has no such buffers to give.
    bool es = false;
    for (const int samples : {4, 0}) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        state->window = SDL_CreateWindow(AppSettings::Current().title.c_str(), SDL_WINDOWPOS_CENTERED,
                                         SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
        if (!state->window) {
            error = std::string("cannot create the window: ") + SDL_GetError();
            continue;
        }
        state->context = CreateContext(state->window, es);
        if (state->context) break;
        error = std::string("cannot create an OpenGL 3.3 or OpenGL ES 3.0 context: ") + SDL_GetError();
        SDL_DestroyWindow(state->window);
        state->window = nullptr;
    }
    if (!state->window || !state->context) return nullptr;
    error.clear();
    SDL_SetWindowMinimumSize(state->window, 90, 160);
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    state->device = std::make_unique<GlRenderDevice>(es);
    std::unique_ptr<GameWindow> window(new GameWindow(std::move(state)));
    window->FitScreen();
    return window;
}

GameWindow::GameWindow(std::unique_ptr<State> state) : m_state(std::move(state)) {}
// Defined here rather than in the header because destroying the unique pointer needs the complete
// State.
GameWindow::~GameWindow() = default;

RenderDevice& GameWindow::device() { return *m_state->device; }

glm::ivec2 GameWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_state->window, &w, &h);
    // At least one pixel each way, so that the divisions by these sizes elsewhere stay defined.
    return {std::max(w, 1), std::max(h, 1)};
}

glm::ivec2 GameWindow::ScreenFor(const glm::ivec2& drawable) {
    // The game fills any portrait screen from 3:4 (tablets) to 9:21 (the
    // tallest phones); beyond those it keeps the nearest and shows bars.
    constexpr float kWidest = 3.0f / 4.0f, kTallest = 9.0f / 21.0f;
    const glm::vec2 d(glm::max(drawable, glm::ivec2(1)));
    const float aspect = std::clamp(d.x / d.y, std::min(kTallest, DesignAspect()), std::max(kWidest, DesignAspect()));
    const glm::vec2 fitted = d.x / d.y > aspect ? glm::vec2(d.y * aspect, d.y) : glm::vec2(d.x, d.x / aspect);
    return glm::clamp(glm::ivec2(glm::round(fitted)), glm::ivec2(1), drawable);
}

void GameWindow::FitScreen() {
    const glm::ivec2 drawable = drawableSize();
    // Has to come before the early return: widening the drawable from 1600 by 1600 to 2000 by 1600
    // leaves the screen at 900 by 1600, yet the device must learn the new surface to centre it.
    m_state->device->SetSurfaceSize(drawable.x, drawable.y);
    const glm::ivec2 screen = ScreenFor(drawable);
    if (screen.x == Screen::width() && screen.y == Screen::height()) return;
    Screen::SetSize(screen.x, screen.y);
    // Called after Screen::SetSize, so the callback already reads the new size.
    if (onScreenChanged) onScreenChanged();
}

namespace {
// Drawable pixels per window unit (2 on a HiDPI display), and where the screen starts in the drawable.
struct WindowMapping {
    glm::vec2 pixelsPerPoint;
    glm::vec2 offset;
};

// Asks SDL for the window size each time, so a move to a display of another pixel density needs no
// extra tracking. The halved difference is worked out as in GlRenderDevice::Draw, and the two must
// agree for pointers to land on what is drawn.
WindowMapping MappingOf(SDL_Window* window, const glm::ivec2& drawable) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return {glm::vec2(drawable) / glm::vec2(std::max(w, 1), std::max(h, 1)),
            glm::vec2((drawable - glm::ivec2(Screen::width(), Screen::height())) / 2)};
}
}  // namespace

// Take a window of 800 by 800 at two pixels per unit with a screen of 900 by 1600, so the offset
// is (350, 0). The point (400, 100) becomes pixel (450, 200) and, counted from the bottom, (450,
// 1400). Nothing is clamped: a point over the left bar gets a negative x.
glm::vec2 GameWindow::WindowToScreen(const glm::vec2& windowPoint) const {
    const WindowMapping m = MappingOf(m_state->window, drawableSize());
    const glm::vec2 pixel = windowPoint * m.pixelsPerPoint - m.offset;
    return {pixel.x, static_cast<float>(Screen::height()) - pixel.y};
}

// Undoes the steps of WindowToScreen in reverse: (450, 1400) flips to (450, 200), moves to (800,
// 200) and divides down to (400, 100).
glm::vec2 GameWindow::ScreenToWindow(const glm::vec2& screenPoint) const {
    const WindowMapping m = MappingOf(m_state->window, drawableSize());
    const glm::vec2 pixel{screenPoint.x, static_cast<float>(Screen::height()) - screenPoint.y};
    return (pixel + m.offset) / m.pixelsPerPoint;
}

void GameWindow::PushMouseButton(const glm::vec2& windowPoint, bool pressed) {
    // Zero initialization leaves `which` at 0, so PumpEvents does not mistake this for a mouse
    // copy of a touch. The press takes effect only when PumpEvents next runs.
    SDL_Event event{};
    event.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = SDL_GetWindowID(m_state->window);
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = static_cast<Sint32>(std::lround(windowPoint.x));
    event.button.y = static_cast<Sint32>(std::lround(windowPoint.y));
    SDL_PushEvent(&event);
}

void GameWindow::PushKey(Key key, bool shift) {
    const auto it = std::find_if(std::begin(kKeys), std::end(kKeys), [&](const auto& k) { return k.key == key; });
    if (it == std::end(kKeys)) return;
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = SDL_GetWindowID(m_state->window);
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = it->sdl;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(it->sdl);
    event.key.keysym.mod = shift ? KMOD_LSHIFT : KMOD_NONE;
    SDL_PushEvent(&event);
}

glm::ivec2 GameWindow::displaySize() const {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(m_state->window), 0), &bounds) != 0) return {0, 0};
    return {bounds.w, bounds.h};
}

void GameWindow::Resize(const glm::ivec2& asked) {
    const glm::ivec2 windowSize = FitDisplay(asked, SDL_GetWindowDisplayIndex(m_state->window));
    SDL_SetWindowSize(m_state->window, windowSize.x, windowSize.y);
    FitScreen();
}

void GameWindow::ToggleFullscreen() {
    m_state->fullscreen = !m_state->fullscreen;
    // The desktop kind of fullscreen keeps the display's own mode, so the drawable takes the
    // desktop's shape and FitScreen letterboxes it.
    SDL_SetWindowFullscreen(m_state->window, m_state->fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    FitScreen();
}

bool GameWindow::PumpEvents() { return WaitEvents(0); }

bool GameWindow::shown() const { return m_state->shown(); }

bool GameWindow::TakeWasAway() { return std::exchange(m_state->wasAway, false); }

void GameWindow::SetShown(bool shown) {
    if (shown)
        SDL_ShowWindow(m_state->window);
    else
        SDL_HideWindow(m_state->window);
}

int GameWindow::refreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(m_state->window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return std::max(mode.refresh_rate, 0);
}

bool GameWindow::WaitEvents(int milliseconds) {
    SDL_Event event;
    bool open = true;
    for (bool more = milliseconds > 0 ? SDL_WaitEventTimeout(&event, milliseconds) : SDL_PollEvent(&event); more;
         more = SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT: open = false; break;
            case SDL_WINDOWEVENT:
                // Being seen was taken as the event came (State::WatchSeen).
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) FitScreen();
                break;
            case SDL_KEYDOWN: {
                if (!event.key.repeat && (event.key.keysym.sym == SDLK_F11 ||
                                          (event.key.keysym.sym == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT)))) {
                    ToggleFullscreen();
                    break;
                }
                const Key key = KeyOf(event.key.keysym);
                if (key != Key::None && (!event.key.repeat || Repeats(key)))
                    Input::FeedKey(key, (event.key.keysym.mod & KMOD_SHIFT) != 0);
                break;
            }
            // Touches arrive as fingers; SDL's mouse copies of them are dropped.
            case SDL_MOUSEMOTION:
                if (event.motion.which != SDL_TOUCH_MOUSEID)
                    Input::FeedMouseMove(
                        WindowToScreen({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (event.button.which != SDL_TOUCH_MOUSEID && MouseButton(event.button.button) >= 0) {
                    Input::FeedMouseMove(
                        WindowToScreen({static_cast<float>(event.button.x), static_cast<float>(event.button.y)}));
                    Input::FeedMouseButton(MouseButton(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int w = 0, h = 0;
                SDL_GetWindowSize(m_state->window, &w, &h);  // finger positions are fractions of the window
                const glm::vec2 point =
                    WindowToScreen({event.tfinger.x * static_cast<float>(w), event.tfinger.y * static_cast<float>(h)});
                const TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                                         : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                      : TouchPhase::Moved;
                Input::FeedTouch(static_cast<int>(event.tfinger.fingerId), phase, point);
                break;
            }
            default: break;
        }
    }
    return open;
}

void GameWindow::Present(const RenderFrame& frame) {
    Draw(frame);
    SDL_GL_SwapWindow(m_state->window);
}

void GameWindow::Draw(const RenderFrame& frame) {
    TextureAtlas& atlas = TextureAtlas::Instance();
    // The device reads each page's dirty rows, so MarkUploaded must come after it or changes would
    // never reach the textures.
    m_state->device->Draw(frame, atlas.pages());
    atlas.MarkUploaded();
}

RgbaImage GameWindow::PresentAndCapture(const RenderFrame& frame) {
    Draw(frame);
    // Read before the swap, because the back buffer's contents are undefined afterwards.
    RgbaImage image = m_state->device->ReadBackBuffer();
    SDL_GL_SwapWindow(m_state->window);
    return image;
}
