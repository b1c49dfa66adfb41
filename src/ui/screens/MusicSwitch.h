#pragma once
// The main screen's music switch, beside the sound switch (which now stands
// for the effects): a tap turns the music loop off or back on, saved apart
// from the effects (SoundMgr), and the face shows which. The main screen
// starts the music when it is first built. It opens nothing and changes no rule.
//
//   bg/Btn_sound/Btn_music     Button, Image ("Atlas/UI/music_on" / "music_off"), this component

#include "platform/scene/Component.h"
#include "platform/scene/Delegate.h"
#include "platform/scene/Object.h"

class Button;
class Image;

class MusicSwitch : public Component {
public:
    void OnClick();
    void Show();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Ref<Button> m_button;
    Ref<Image> m_face;
    Subscriptions m_subscriptions;  // the click, removed by OnDestroy
};
