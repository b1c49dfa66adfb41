/*
 * Starts the music loop and flips its mute on a tap. SoundMgr holds the only mute state; Show
 * reads it back after each change, so the face cannot drift from it.
 */
#include "ui/screens/MusicSwitch.h"

#include "fx/SoundMgr.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

void MusicSwitch::Awake() {
    m_button = node()->GetComponent<Button>();
    m_face = node()->GetComponent<Image>();
    if (m_button) m_button->onClick().AddListener(UiAction<>(this, &MusicSwitch::OnClick), m_subscriptions);
}

void MusicSwitch::OnDestroy() { m_subscriptions.RemoveAll(); }

void MusicSwitch::Start() {
    if (SoundMgr* sound = SoundMgr::Instance()) sound->PlayMusic(SoundMgr::kMusic);
    Show();
}

void MusicSwitch::OnClick() {
    SoundMgr* sound = SoundMgr::Instance();
    if (!sound) return;
    sound->SetMusicMuted(!sound->musicMuted());
    Show();
}

void MusicSwitch::Show() {
    const SoundMgr* sound = SoundMgr::Instance();
    // Without a SoundMgr the face shows the music as on.
    if (m_face) m_face->set_sprite(sound && sound->musicMuted() ? "Atlas/UI/music_off" : "Atlas/UI/music_on");
}
