#pragma once
// The level's normal view fitted to the screen it is shown on: the current
// route (its track, every excavator it can hold and the station where new
// cars arrive) kept clear of the main window's controls (the top bar, the
// map and dragon buttons, the VIP and speed-up buttons, the bottom panel)
// at any portrait aspect. Only the view moves: the route and its rules stay.

#include <optional>
#include <tuple>
#include <vector>

#include "track/ViewFit.h"

// One for each start of the game (Launch holds it), so that what it last
// fitted for never outlives the scene it was measured in.
class ViewLayout {
public:
    ViewLayout() = default;
    ViewLayout(const ViewLayout&) = delete;
    ViewLayout& operator=(const ViewLayout&) = delete;
    // Leaves the dig amounts no top bar of a scene that is gone.
    ~ViewLayout();

    // The main window's controls as the screen shows them now; none before it is built.
    static std::vector<ScreenBox> HudBoxes();
    // The lowest edge of the controls along the top of the screen (the money
    // panel with its countdowns, the map and dragon buttons), screen pixels
    // from the bottom; none before the main window is built.
    static std::optional<float> TopBarBottom();
    // Refits the view when the screen, the route or the main window has changed
    // since the last fit; `minSize` is the table's orthographic size for the screen.
    void FitWhenChanged(float minSize);
    // Fits now, whatever changed.
    void Fit(float minSize);

private:
    // The screen's size, the route and the main window the last fit was made for.
    std::tuple<int, int, const void*, const void*> m_fittedFor{0, 0, nullptr, nullptr};
    bool m_warned = false;  // a route that does not fit is told once
};
