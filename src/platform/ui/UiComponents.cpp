/*
 * Fills the component registry with the UI component types, pairing each template key with a
 * function that writes one value into a component. Through and ByName build those functions from
 * pointers to setters, so a value from a template obeys the same rules as one set by code: a
 * fontSize of 0, for example, is stored as 1. RegisterText and RegisterShadow are templates
 * because two component types share each of their field lists.
 */
#include "platform/ui/UiComponents.h"


#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"

namespace {
// A template field written through the component's setter, its value read as
// a plain field's is: a number is checked against the setter's type, so that
// 1e30 or 2.5 for an int is an error rather than an overflow or a cut.
template <class T, class Owner, class V>
std::function<void(T&, const nlohmann::json&)> Through(void (Owner::*set)(V)) {
    // T is the registered component and Owner the class that declares the setter, which may be a
    // base: for an Image, set_color belongs to Graphic, and the call through target converts to
    // it. decay_t turns a setter's const reference parameter into a plain value type, so that
    // FieldValue has something to return.
    return [set](T& target, const nlohmann::json& value) {
        (target.*set)(registry_detail::FieldValue<std::decay_t<V>>(value));
    };
}

// An enumeration field given by member name; an unknown name is an error.
template <class T, class Owner, class E>
std::function<void(T&, const nlohmann::json&)> ByName(void (Owner::*set)(E), const char* what) {
    // get<std::string>() throws when the JSON value is not a string, so an enumeration cannot be
    // given by its number. The lambda keeps the pointer `what` and not its text, so pass a string
    // literal or something else that outlives the registration.
    return [set, what](T& target, const nlohmann::json& value) {
        (target.*set)(EnumFromTemplateName<E>(value.get<std::string>(), what));
    };
}

// T must be Text or derive from it, because the setters are taken from Text and Graphic. A field
// added here reaches both Text and RichText.
template <class T>
void RegisterText(const std::string& name) {
    ComponentRegistry::Get()
        .Register<T>(name)
        .Field("text", Through<T>(&Text::set_text))
        .Field("color", Through<T>(&Graphic::set_color))
        .Field("fontSize", Through<T>(&Text::set_fontSize))
        .Field("alignment", ByName<T>(&Text::set_alignment, "text alignment"))
        .Field("fontStyle", ByName<T>(&Text::set_fontStyle, "font style"))
        .Field("horizontalOverflow", ByName<T>(&Text::set_horizontalOverflow, "horizontal overflow"))
        .Field("verticalOverflow", ByName<T>(&Text::set_verticalOverflow, "vertical overflow"))
        .Field("lineSpacing", Through<T>(&Text::set_lineSpacing))
        .Field("raycastTarget", Through<T>(&Graphic::set_raycastTarget));
}

// T must be the class that declares these setters or derive from it, or the call inside Through
// does not compile.
template <class T>
void RegisterShadow(const std::string& name) {
    ComponentRegistry::Get()
        .Register<T>(name)
        .Field("effectColor", Through<T>(&Shadow::set_effectColor))
        .Field("effectDistance", Through<T>(&Shadow::set_effectDistance));
}
}  // namespace

void RegisterUiComponents() {
    auto& registry = ComponentRegistry::Get();
    using RT = RectTransform;
    // Through needs RT spelled out: the setter pointer gives only the class that declares it, not
    // the type being registered.
    registry.Register<RT>("RectTransform")
        .Field("anchorMin", Through<RT>(&RT::set_anchorMin))
        .Field("anchorMax", Through<RT>(&RT::set_anchorMax))
        .Field("pivot", Through<RT>(&RT::set_pivot))
        .Field("sizeDelta", Through<RT>(&RT::set_sizeDelta))
        .Field("anchoredPosition", Through<RT>(&RT::set_anchoredPosition))
        // An element a template leaves unplaced sits on its anchors, wherever its
        // parent's pivot puts the parent's origin.
        .Default("anchoredPosition", nlohmann::json::array({0, 0}));
    registry.Register<Canvas>("Canvas")
        .Field("sortingOrder", Through<Canvas>(&Canvas::set_sortingOrder))
        .Field("renderMode", ByName<Canvas>(&Canvas::set_renderMode, "render mode"));
    registry.Register<CanvasScaler>("CanvasScaler")
        .Field("referenceResolution", Through<CanvasScaler>(&CanvasScaler::set_referenceResolution))
        .Field("matchWidthOrHeight", Through<CanvasScaler>(&CanvasScaler::set_matchWidthOrHeight));
    registry.Register<CanvasGroup>("CanvasGroup")
        .Field("alpha", Through<CanvasGroup>(&CanvasGroup::set_alpha))
        .Field("interactable", Through<CanvasGroup>(&CanvasGroup::set_interactable))
        .Field("blocksRaycasts", Through<CanvasGroup>(&CanvasGroup::set_blocksRaycasts));
    // The key is "imageType" though the setter is set_type, because "type" already names the
    // component in a template.
    registry.Register<Image>("Image")
        .Field("sprite", Through<Image>(&Image::set_sprite))
        .Field("color", Through<Image>(&Graphic::set_color))
        .Field("imageType", ByName<Image>(&Image::set_type, "image type"))
        .Field("fillMethod", ByName<Image>(&Image::set_fillMethod, "fill method"))
        .Field("fillAmount", Through<Image>(&Image::set_fillAmount))
        .Field("fillOrigin", Through<Image>(&Image::set_fillOrigin))
        .Field("fillClockwise", Through<Image>(&Image::set_fillClockwise))
        .Field("border", Through<Image>(&Image::set_border))
        .Field("preserveAspect", Through<Image>(&Image::set_preserveAspect))
        .Field("raycastTarget", Through<Image>(&Graphic::set_raycastTarget));
    RegisterText<Text>("Text");
    // RichText adds no members to Text but is registered by itself, so that the template name
    // creates that type and look-ups can tell the two apart.
    RegisterText<RichText>("RichText");
    RegisterShadow<Shadow>("Shadow");
    RegisterShadow<Outline>("Outline");
    registry.Register<Button>("Button").Field("interactable", Through<Button>(&Button::set_interactable));
    // Registered without fields so that a template can still name it.
    registry.Register<EventTrigger>("EventTrigger");
}
