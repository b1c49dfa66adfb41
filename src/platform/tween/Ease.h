#pragma once
// Easing curves: how a tween's progress (0 to 1 in time) maps to progress in value.

enum class Ease { Linear, InQuad, OutQuad, InOutQuad };

// Starts briskly and settles into the target: the ease a tween gets unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased value of `t` in [0, 1]; 0 maps to 0 and 1 to 1 for every ease.
float EaseValue(Ease ease, float t);
