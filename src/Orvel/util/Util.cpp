/*
 * Writes single values into scene nodes and UI widgets, and does nothing when the target pointer
 * is null. Setters for one axis or colour channel read the whole value, change their part and
 * write it back. Text comes from a number, a date, a language key or a format pattern, and a bad
 * key or pattern is logged and shown as it stands. Sprites are looked up through a loader, by
 * default the LocalAssetMgr instance. Event listeners share one entry per event type, which is
 * made on first use.
 */
#include "Orvel/util/Util.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include <optional>

#include "platform/render/Renderer.h"
#include "platform/services/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "refdata/LocalAssetMgr.h"
#include "refdata/RefLanguage.h"

namespace {
// `axis` indexes the vector directly, so it must be 0, 1 or 2.
void SetLocalPosition(Node* trans, int axis, float v) {
    if (!trans) return;
    glm::vec3 p = trans->localPosition();
    p[axis] = v;
    trans->set_localPosition(p);
}

void SetLocalAngle(Node* go, int axis, float angle) {
    if (!go) return;
    // The other two angles are written back as localEulerAngles reports them for the current
    // rotation.
    glm::vec3 e = go->localEulerAngles();
    e[axis] = angle;
    go->set_localEulerAngles(e);
}

using FormatArgs = fmt::dynamic_format_arg_store<fmt::format_context>;

// Appends the value only if it holds exactly type T. The pointer form of any_cast gives null on a
// mismatch instead of throwing, so PushArg can try one type after another.
template <class T>
bool PushAs(FormatArgs& store, const std::any& value) {
    const T* v = std::any_cast<T>(&value);
    if (!v) return false;
    // A null C string becomes empty text, because std::string cannot be built from a null pointer.
    if constexpr (std::is_same_v<T, const char*>)
        store.push_back(std::string(*v ? *v : ""));
    else if constexpr (std::is_same_v<T, bool>)
        store.push_back(std::string(*v ? "True" : "False"));  // the texts were written for these words
    else
        store.push_back(*v);
    return true;
}

// False for a value of a type that has no text form here.
bool PushArg(FormatArgs& store, const std::any& value) {
    // The chain stops at the first type that matches, so one value adds at most one argument.
    // There is no conversion: a short, for instance, matches none of these and gives false.
    return PushAs<int>(store, value) || PushAs<long>(store, value) || PushAs<long long>(store, value) ||
           PushAs<unsigned>(store, value) || PushAs<float>(store, value) || PushAs<double>(store, value) ||
           PushAs<bool>(store, value) || PushAs<char>(store, value) || PushAs<std::string>(store, value) ||
           PushAs<const char*>(store, value);
}

// Width and height from a PNG's IHDR chunk; none for anything else.
std::optional<glm::vec2> PngSize(const std::string& png) {
    // The length test comes first because the later reads reach byte 23 and compare throws when
    // its start lies past the end.
    if (png.size() < 24 || png.compare(1, 3, "PNG") != 0 || png.compare(12, 4, "IHDR") != 0) return std::nullopt;
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        // PNG stores integers with the high byte first: bytes 0, 0, 1, 44 give 1 * 256 + 44 = 300.
        // The unsigned cast keeps a byte above 127 from being sign-extended over the higher bits.
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(png[at + i]);
        return static_cast<float>(v);
    };
    return glm::vec2(be32(16), be32(20));
}

// Logs a failed lookup here, so callers only have to handle the empty result.
std::optional<SpriteAsset> LoadSprite(const LocalAssetLoader& loader, const std::string& spriteName,
                                      const std::string& atlasName) {
    auto sprite = loader.Load_UISprite(atlasName, spriteName);
    if (!sprite) Log::Error("Sprite is null " + atlasName + "/" + spriteName);
    return sprite;
}
}  // namespace

void Util::SetPosX(Node* trans, float v) { SetLocalPosition(trans, 0, v); }
void Util::SetPosY(Node* trans, float v) { SetLocalPosition(trans, 1, v); }
void Util::SetPosZ(Node* trans, float v) { SetLocalPosition(trans, 2, v); }
void Util::SetRotX(Node* go, float angle) { SetLocalAngle(go, 0, angle); }
void Util::SetRotY(Node* go, float angle) { SetLocalAngle(go, 1, angle); }
void Util::SetRotZ(Node* go, float angle) { SetLocalAngle(go, 2, angle); }

void Util::SetScale(Node* trans, float scale) {
    if (trans) trans->set_localScale(glm::vec3(scale));
}

// With no precision given, fmt writes the shortest digits that read back as the same float, so
// 0.1f shows as 0.1.
void Util::SetText(Text* text, float str) {
    if (text) text->set_text(fmt::format("{}", str));
}

void Util::SetText(Text* text, std::chrono::year_month_day str) {
    if (!text) return;
    // Month and day are not padded: 5 March 2024 gives 2024-3-5.
    text->set_text(fmt::format("{0}-{1}-{2}", static_cast<int>(str.year()), static_cast<unsigned>(str.month()),
                               static_cast<unsigned>(str.day())));
}

void Util::SetText(Text* text, const std::string& str) {
    if (!text) return;
    // `str` is a key into the language table, not the text to show.
    const auto row = RefLanguage::cacheMap.find(str);
    if (row == RefLanguage::cacheMap.end()) {
        Log::Warning("No language text for key " + str);
        text->set_text(str);
        return;
    }
    text->set_text(row->second.CN);
}

// Unlike the string form of SetText, this takes `str` as the pattern itself and does no language
// lookup.
void Util::SetTextFormat(Text* text, const std::string& str, const Args& objs) {
    if (!text) return;
    FormatArgs store;
    for (size_t i = 0; i < objs.size(); ++i) {
        if (PushArg(store, objs[i])) continue;
        Log::Error(fmt::format("SetTextFormat: argument {0} of \"{1}\" has no text form", i, str));
        // The placeholder keeps later arguments at their index: if argument 0 has no text form,
        // {1} still shows argument 1.
        store.push_back(std::string("?"));
    }
    // vformat throws on a malformed pattern or an index beyond the arguments; the raw pattern is
    // then shown.
    try {
        text->set_text(fmt::vformat(str, store));
    } catch (const fmt::format_error& e) {
        Log::Error(fmt::format("SetTextFormat: \"{0}\": {1}", str, e.what()));
        text->set_text(str);
    }
}

void Util::SetSprite(Image* image, const std::string& spriteName, const std::string& atlasName, bool setNative) {
    SetSpriteFrom(LocalAssetMgr::Instance(), image, spriteName, atlasName, setNative);
}

void Util::SetSprite(SpriteRenderer* sr, const std::string& spriteName, const std::string& atlasName) {
    SetSpriteFrom(LocalAssetMgr::Instance(), sr, spriteName, atlasName);
}

void Util::SetSpriteFrom(const LocalAssetLoader& loader, Image* image, const std::string& spriteName,
                         const std::string& atlasName, bool setNative) {
    if (!image) return;
    const auto sprite = LoadSprite(loader, spriteName, atlasName);
    // A failed load still reaches set_sprite, with an empty path, instead of returning early.
    image->set_sprite(sprite ? sprite->path : std::string());
    if (!setNative || !sprite) return;
    const auto size = PngSize(sprite->png);
    // One pixel becomes one unit of sizeDelta, so a 128 by 64 image gives (128, 64). The size
    // stays as it was when the node has no RectTransform or the data has no readable PNG header.
    if (auto* rect = image->node()->GetComponent<RectTransform>(); rect && size) rect->set_sizeDelta(*size);
}

void Util::SetSpriteFrom(const LocalAssetLoader& loader, SpriteRenderer* sr, const std::string& spriteName,
                         const std::string& atlasName) {
    if (!sr) return;
    const auto sprite = LoadSprite(loader, spriteName, atlasName);
    sr->set_sprite(sprite ? sprite->path : std::string());
}

void Util::SetAlpha(Graphic* graphic, float a) {
    if (!graphic) return;
    glm::vec4 c = graphic->color();
    c.w = a;
    graphic->set_color(c);
}

void Util::SetRGB(Graphic* graphic, const glm::vec4& color) {
    // The w of `color` is ignored and the graphic keeps its current alpha.
    if (graphic) graphic->set_color({color.x, color.y, color.z, graphic->color().w});
}

namespace {
// The first entry of `type`, made when there is none.
UiEvent<BaseEventData&>& EntryOf(EventTrigger& trigger, EventTriggerType type) {
    // The result refers into the trigger's own list, so use it before that list changes.
    for (auto& entry : trigger.triggers())
        if (entry.eventID == type) return entry.callback;
    trigger.triggers().push_back(EventTrigger::Entry{type, {}});
    return trigger.triggers().back().callback;
}
}  // namespace

void Util::AddListener(EventTrigger* trigger, EventTriggerType type, const UiAction<BaseEventData&>& action) {
    if (trigger) EntryOf(*trigger, type).AddListener(action);
}

void Util::AddListener(EventTrigger* trigger, EventTriggerType type, const UiAction<BaseEventData&>& action,
                       Subscriptions& subscriptions) {
    // Also hands `subscriptions` to the event, where the other overload registers the action
    // alone.
    if (trigger) EntryOf(*trigger, type).AddListener(action, subscriptions);
}

void Util::RemoveListener(EventTrigger* trigger, EventTriggerType type, const UiAction<BaseEventData&>& action) {
    if (!trigger) return;
    // Goes through every entry of the type, since the list may hold several, though AddListener
    // uses just the first. Entries stay in the list even when their last action is gone.
    for (auto& entry : trigger->triggers())
        if (entry.eventID == type) entry.callback.RemoveListener(action);
}
