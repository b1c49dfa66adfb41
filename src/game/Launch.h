#pragma once
// The entry component of the first scene: fixes the process settings, brings
// every manager up in one fixed order, fits the canvases to the screen and
// drives the per-frame work of the plain managers.

#include <functional>
#include <optional>

#include "core/SingletonMonoBehavior.h"
#include "game/ViewLayout.h"

// How the canvases and the camera fit one of the known screen sizes.
struct ScreenFit {
    float matchWidthOrHeight;               // 0 = match the width, 1 = match the height
    std::optional<float> orthographicSize;  // set on the camera when present
};
// The fit for an exact screen size in pixels; none for an unknown size.
std::optional<ScreenFit> ScreenFitFor(int width, int height);

class Launch : public SingletonMonoBehavior<Launch> {
public:
    // Fits the four UI layers (and the camera) to a known screen size; the
    // window calls it again whenever the screen changes size.
    void SetScale();
    // SetScale on the scene's Launch, if there is one: what a front-end calls
    // when the screen changes size.
    static void RefitToScreen();
    // Stands the cars' views where the cars' model has just moved them, each
    // frame between the model and the route's excavators; the simulator's
    // fast path puts in its own, which places only the cars an excavator can feel.
    std::function<void()> placeCars = PlaceEveryCar;
    static void PlaceEveryCar();

protected:
    // No duplicate check here, unlike other component singletons.
    void Awake() override;
    void Start() override { InitClient(); }
    // The per-frame work of the plain managers, in a fixed order.
    void Update() override;
    // Stamps the time away on a focus loss and offers its earnings on the return.
    void OnApplicationFocus(bool focus) override;
    // A stall past what a frame catches up pays as that time away would.
    void OnTimeAway(double seconds) override;

private:
    void InitClient();
    void InitLogic();

    float m_viewSize = 22;  // the table's orthographic size for this screen
    ViewLayout m_viewLayout;
};

// Builds the first scene: the startup node carrying Launch.
Node* LoadFirstScene();
