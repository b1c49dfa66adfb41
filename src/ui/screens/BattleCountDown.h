#pragma once
// One boost's minutes:seconds countdown on the main window. StartCount shows
// the node and runs the countdown in game time; at its end (found on the
// first frame that starts with the time used up) the end action takes the
// boost back and the node hides. Starting a running countdown restarts it
// with the new duration and action; the old action never runs.

#include <functional>
#include <string>

#include "platform/scene/Object.h"
#include "platform/services/EnumNames.h"

class Node;
class Text;

enum class CountDownCdt { UpCar = 0, Speed = 1, Double = 2 };
EnumNames<CountDownCdt> EnumNamesOf(CountDownCdt);

class BattleCountDown {
public:
    float nowTime = 0;
    float maxTime = 0;
    bool CanGo = false;
    Ref<Node> ObjGo;
    Ref<Text> txt;  // "Text" under ObjGo
    CountDownCdt countDownCdt;
    std::function<void()> action;
    // What the text shows, in whole seconds (-1 before it is first written):
    // a frame that shows the same second writes nothing.
    int shownSeconds = -1;

    // The node's visibility stays as authored.
    BattleCountDown(Node* objGo, CountDownCdt cdt);

    void StartCount(float _maxTime, std::function<void()> _action);
    // Ends at once with the end action; an idle countdown only hides its node.
    void EndCount();
    // One tick; from the main window's per-frame step.
    void Update();
    void SetView();
    // Seconds left while running, else 0.
    float SecondsLeft() const { return CanGo ? maxTime - nowTime : 0; }

    // "MM:SS" of a remaining time, each part truncated towards zero.
    static std::string FormatRemaining(float remaining);
};
