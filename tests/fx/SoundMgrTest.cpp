/*
 * Exercises the sound manager, its saved switches and the feedback on taps and game messages,
 * without playing anything aloud. Small wave files are made in a temporary folder, and an
 * installed output writes down the calls it receives as text, so a test can compare both what was
 * asked for and in which order. That output is process-wide and writes to a list owned by the
 * test, so it has to be removed before the list goes away. The saved switches are read when the
 * manager starts, so tests that depend on them set the preferences first.
 */
#include <unistd.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <optional>

#include "core/Send.h"
#include "fx/GameFeedback.h"
#include "fx/SoundMgr.h"
#include "platform/audio/AudioOutput.h"
#include "platform/input/Input.h"
#include "platform/persist/PreferenceStore.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Node.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace {
namespace fs = std::filesystem;

// A mono 8-bit WAVE file of `seconds` at 8000 samples per second.
std::string Wav(float seconds) {
    // Wave headers store numbers with the low byte first, so the bytes are written one by one and
    // do not depend on the machine.
    auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto le16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // One byte per sample makes the data size equal to the sample count: 0.25 s gives 2000 bytes,
    // and a length of 2000 / 8000 = 0.25 s when read back.
    const uint32_t data = static_cast<uint32_t>(8000 * seconds);
    std::string fmt = "fmt " + le32(16) + le16(1) + le16(1) + le32(8000) + le32(8000) + le16(1) + le16(8);
    // The RIFF size leaves out its own first 8 bytes. For 0.25 s it is 4 + 24 + 8 + 2000 = 2036 in
    // a file of 2044 bytes. The samples are 0x80, which is silence in unsigned 8-bit sound.
    return "RIFF" + le32(4 + static_cast<uint32_t>(fmt.size()) + 8 + data) + "WAVE" + fmt + "data" + le32(data) +
           std::string(data, '\x80');
}

class SoundMgrTest : public EngineFixture {
protected:
    fs::path root = fs::temp_directory_path() / ("railmine-sound-" + std::to_string(::getpid()));
    SoundMgr* sound = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        fs::create_directories(root / "Sound");
        std::ofstream(root / "Sound/Dig.wav", std::ios::binary) << Wav(0.25f);
        std::ofstream(root / "Sound/Theme.wav", std::ios::binary) << Wav(1.5f);
        Resources::SetRoot(root);
        sound = Node::Create("Launch")->AddComponent<SoundMgr>();
    }
    void TearDown() override {
        // The engine goes first, then the root is cleared, so later tests do not look for assets
        // in a deleted folder.
        EngineFixture::TearDown();
        Resources::SetRoot({});
        fs::remove_all(root);
    }
};

TEST_F(SoundMgrTest, WakesWithAOneShotPlayerAndALoopingMusicPlayer) {
    EXPECT_EQ(SoundMgr::Instance(), sound);
    ASSERT_NE(sound->node()->Find("soundGo"), nullptr);
    ASSERT_NE(sound->node()->Find("musicBg"), nullptr);
    EXPECT_EQ(sound->soundSource->node()->name(), "soundGo");
    EXPECT_TRUE(sound->bgSource->loop);
    EXPECT_FALSE(sound->soundSource->loop);
}

TEST_F(SoundMgrTest, TheSameSoundPlaysAtMostOnceATenthOfASecond) {
    sound->PlaySound("Dig");
    // Five frames are 0.083 s, too soon for a repeat. Two more make 0.117 s since the first play,
    // and the sound is accepted. The refused request in between must not restart the wait.
    Frames(5);
    sound->PlaySound("Dig");
    EXPECT_EQ(sound->soundSource->oneShotCount(), 1);
    sound->PlaySound("Other");  // other names have their own record (and this one is missing)
    Frames(2);
    sound->PlaySound("Dig");
    EXPECT_EQ(sound->soundSource->oneShotCount(), 2);
}

TEST_F(SoundMgrTest, MusicLoopsItsClipAndVolumesCanBeClosed) {
    EXPECT_EQ(sound->GetMusicLength(), 0);
    sound->PlayMusic("Theme");
    EXPECT_TRUE(sound->bgSource->isPlaying());
    EXPECT_FLOAT_EQ(sound->GetMusicLength(), 1.5f);
    EXPECT_EQ(sound->bgSource->clip->name, "Theme");

    // The second argument closes the sound: the volume becomes 0 whatever number is given, and
    // opening it again uses the number passed then.
    sound->SetMusicVol(0.8f, true);
    EXPECT_EQ(sound->bgSource->volume, 0);
    sound->SetMusicVol(0.8f, false);
    EXPECT_FLOAT_EQ(sound->bgSource->volume, 0.8f);
    sound->SetSoundVo(0.3f, true);
    EXPECT_EQ(sound->soundSource->volume, 0);

    sound->PlayMusic("Missing");
    EXPECT_EQ(sound->bgSource->clip->name, "Theme") << "a missing clip changes nothing";
}

TEST(AudioClip, LengthComesFromTheWaveHeader) {
    EXPECT_FLOAT_EQ(AudioClip::FromAsset({"Sound/Dig", Wav(0.25f)}).length, 0.25f);
    EXPECT_EQ(AudioClip::FromAsset({"Sound/Dig", Wav(0.25f)}).name, "Dig");
    EXPECT_EQ(AudioClip::FromAsset({"Sound/Bad", "RIFF"}).length, 0);
    // The cut at 30 bytes falls inside the format chunk, which starts at byte 12, so no data chunk
    // is left to measure. The length is then 0.
    EXPECT_EQ(AudioClip::FromAsset({"Sound/Cut", Wav(0.25f).substr(0, 30)}).length, 0);
}

// What the game asked of the sound output.
struct RecordingOutput : AudioOutput {
    // Not owned. The list has to outlive this output, which itself belongs to AudioOutput once
    // installed.
    std::vector<std::string>* calls;
    explicit RecordingOutput(std::vector<std::string>* log) : calls(log) {}
    Voice Play(const std::string& path, float volume, bool loop) override {
        calls->push_back("play " + path + " " + std::to_string(volume).substr(0, 4) + (loop ? " loop" : ""));
        // The voice number is the count of calls so far, this one included. It is never 0, and it
        // names the line in the list that started the voice.
        return static_cast<Voice>(calls->size());
    }
    void Stop(Voice voice) override { calls->push_back("stop " + std::to_string(voice)); }
    void SetVolume(Voice voice, float volume) override {
        calls->push_back("volume " + std::to_string(voice) + " " + std::to_string(volume).substr(0, 4));
    }
};

TEST_F(SoundMgrTest, SoundsAndMusicGoToTheAudioOutput) {
    std::vector<std::string> calls;
    AudioOutput::Install(std::make_unique<RecordingOutput>(&calls));
    sound->PlaySound("Dig");
    sound->PlayMusic("Theme");
    sound->SetMusicVol(0.5f, false);
    Frames(1);
    sound->bgSource->Stop();
    // The output is removed before the list is compared, so its pointer is gone by the time the
    // local list is destroyed and the fixture takes down the sources.
    AudioOutput::Install(nullptr);
    // Dig was the first call and Theme the second, so the volume change and the stop must both
    // name voice 2.
    EXPECT_EQ(calls, (std::vector<std::string>{"play Sound/Dig 1.00", "play Sound/Theme 1.00 loop", "volume 2 0.50",
                                               "stop 2"}));
}
TEST_F(SoundMgrTest, ATapADigAndAPurchaseAskForTheirClipsAndDigsAreSpaced) {
    for (const char* name : {"button", "dig", "purchase"})
        std::ofstream(root / "Sound" / (std::string(name) + ".wav"), std::ios::binary) << Wav(0.1f);
    sound->node()->AddComponent<GameFeedback>();
    Node* canvas = Node::Create("Canvas");
    canvas->AddComponent<CanvasScaler>();
    canvas->AddComponent<Canvas>();
    Node* face = Node::Create("Button", canvas);
    face->AddComponent<RectTransform>()->set_sizeDelta({100, 100});
    face->AddComponent<Image>();
    int clicks = 0;
    face->AddComponent<Button>()->onClick().AddListener(UiAction<>([&] { ++clicks; }));
    std::vector<std::string> calls;
    AudioOutput::Install(std::make_unique<RecordingOutput>(&calls));

    Input::FeedMouseMove({375, 667});  // the screen's centre, where the button sits
    // The press and the release are fed in separate frames, so the button sees the pointer go down
    // before it comes up. The click is counted after the release.
    Input::FeedMouseButton(0, true);
    Frames(1);
    Input::FeedMouseButton(0, false);
    Frames(3);
    EXPECT_EQ(clicks, 1);
    // Three frames after the release the scale is still on its way, so the check gives a range:
    // below full size, but not under the pressed scale.
    EXPECT_LT(face->localScale().x, 1) << "the button dips when tapped";
    EXPECT_GE(face->localScale().x, GameFeedback::kPressScale);
    Frames(30);
    EXPECT_EQ(face->localScale(), glm::vec3(1)) << "and comes back to its size";

    for (int dig = 0; dig < 3; ++dig) Send::SendMsg(SendType::MoneyAdd);  // three cars dig in one frame
    Frames(7);                                                            // just over a tenth of a second
    Send::SendMsg(SendType::MoneyAdd);
    Send::SendMsg(SendType::ContentInfoChange);
    AudioOutput::Install(nullptr);
    // Four digs were sent but two are heard: the three in one frame count as one, and the fourth
    // comes 7 frames, or 0.117 s, later.
    EXPECT_EQ(calls, (std::vector<std::string>{"play Sound/button 1.00", "play Sound/dig 0.35", "play Sound/dig 0.35",
                                               "play Sound/purchase 1.00"}));
}
}  // namespace

namespace {
// The two switches as a saved game left them, read as the player starts.
class SoundSwitchTest : public EngineFixture {
protected:
    fs::path root = fs::temp_directory_path() / ("railmine-switch-" + std::to_string(::getpid()));
    std::vector<std::string> calls;

    void SetUp() override {
        EngineFixture::SetUp();
        fs::create_directories(root / "Sound");
        std::ofstream(root / "Sound/Dig.wav", std::ios::binary) << Wav(0.25f);
        std::ofstream(root / "Sound/Theme.wav", std::ios::binary) << Wav(1.5f);
        Resources::SetRoot(root);
        AudioOutput::Install(std::make_unique<RecordingOutput>(&calls));
    }
    void TearDown() override {
        // The output goes first, while the list it writes to is still there, so the engine's own
        // teardown adds no calls.
        AudioOutput::Install(nullptr);
        EngineFixture::TearDown();
        Resources::SetRoot({});
        fs::remove_all(root);
    }
    // Preferences have to be set before this is called, because the switches are read as the
    // component starts.
    static SoundMgr* Start() { return Node::Create("Launch")->AddComponent<SoundMgr>(); }
};

TEST_F(SoundSwitchTest, ASaveFromBeforeTheMusicSwitchKeepsItsSilence) {
    // An empty value means the key was not saved. Effects are on unless SoundOn is 0. Music
    // follows OpenMusic when that is saved and SoundOn otherwise, so a saved 0 and 1 give silent
    // effects with music playing.
    const struct {
        std::optional<int> soundOn, openMusic;
        bool effects, music;
    } cases[] = {
        {std::nullopt, std::nullopt, true, true},
        {0, std::nullopt, false, false},  // everything was silenced: the music stays silent too
        {1, std::nullopt, true, true},
        {0, 1, false, true},
        {1, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.soundOn.value_or(-1) << " " << c.openMusic.value_or(-1));
        // Taking the fixture down and up by hand gives each case empty preferences, so a key from
        // the case before cannot leak in. The pairs stay balanced with the calls the test
        // framework makes around the test.
        TearDown();
        SetUp();
        if (c.soundOn) PreferenceStore::Current().SetInt("SoundOn", *c.soundOn);
        if (c.openMusic) PreferenceStore::Current().SetInt("OpenMusic", *c.openMusic);
        SoundMgr* sound = Start();
        EXPECT_EQ(!sound->muted(), c.effects);
        EXPECT_EQ(!sound->musicMuted(), c.music);
        sound->PlayMusic("Theme");
        EXPECT_EQ(sound->bgSource->isPlaying(), c.music);
    }
}

TEST_F(SoundSwitchTest, EffectsAndMusicSwitchApartAndEachIsSaved) {
    SoundMgr* sound = Start();
    sound->PlayMusic("Theme");
    sound->SetMuted(true);
    EXPECT_TRUE(sound->bgSource->isPlaying()) << "the music plays on without the effects";
    // The default of -1 tells a saved 0 from a key that was not written at all.
    EXPECT_EQ(PreferenceStore::Current().GetInt("SoundOn", -1), 0);
    sound->PlaySound("Dig");
    EXPECT_EQ(sound->soundSource->oneShotCount(), 0);

    // Drops the first start of the theme, so the count at the end covers only what happens from
    // here on.
    calls.clear();
    sound->SetMusicMuted(true);
    EXPECT_FALSE(sound->bgSource->isPlaying());
    EXPECT_EQ(PreferenceStore::Current().GetInt("OpenMusic", -1), 0);
    sound->SetMuted(false);
    EXPECT_FALSE(sound->bgSource->isPlaying()) << "the effects' switch leaves the music alone";
    // The manager still knows which clip was asked for, so opening the switch starts the theme
    // again without another PlayMusic.
    sound->SetMusicMuted(false);
    EXPECT_TRUE(sound->bgSource->isPlaying());
    EXPECT_EQ(PreferenceStore::Current().GetInt("OpenMusic", -1), 1);
    EXPECT_EQ(calls.back(), "play Sound/Theme 1.00 loop");
    sound->PlayMusic("Theme");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "play Sound/Theme 1.00 loop"), 1)
        << "asked again, the loop runs on where it is";
}
}  // namespace
