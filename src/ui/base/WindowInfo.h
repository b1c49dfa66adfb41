#pragma once
// The presentation settings of one window, authored on the root node of its
// template. Fields left out of a template keep the defaults below.

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/services/EnumNames.h"

// The layer a window lives in, back to front by the layers' own sorting.
enum class WindowType : int { Normal = 0, Modal = 1, Tips = 2, System = 3 };
// How a window appears and goes (one type for each direction).
enum class OpenAnimType : int { None = 0, Position = 1, Scale = 2, Alpha = 3, ScaleAndAlpha = 4, Custom = 5 };
// Whether a pooled backdrop is free or attached to a window.
enum class UIMaskState : int { None = 0, Use = 1 };

EnumNames<WindowType> EnumNamesOf(WindowType);
EnumNames<OpenAnimType> EnumNamesOf(OpenAnimType);

class WindowInfo : public Component {
public:
    WindowType windowType = WindowType::Normal;
    OpenAnimType openAnimType = OpenAnimType::None;
    OpenAnimType closeAnimType = OpenAnimType::None;
    float animTime = 0.3f;      // seconds of every open or close tween, in real time
    bool closeOnEmpty = false;  // a tap around the window's content closes it
    bool mask = false;          // a dimming backdrop lies behind the window while it is open
    glm::vec3 defaultPos{0};    // where the Position animation comes from and goes to
    glm::vec3 openPos{0};       // local position of the open window
    int group = 0;              // windows of one non-zero group close each other
};
