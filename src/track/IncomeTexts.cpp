#include "track/IncomeTexts.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/CoDelegator.h"
#include "economy/AcNumMgr.h"
#include "fx/FxCtrl.h"
#include "fx/ObjectPool.h"
#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextLayout.h"
#include "platform/scene/Scene.h"
#include "platform/services/Log.h"
#include "platform/services/Motion.h"
#include "platform/services/Time.h"
#include "platform/ui/Text.h"

namespace {
// An amount still this young takes the next one from its excavator: it has
// not yet risen clear of the spot a new one would start from.
constexpr double kMergeWindow = 0.5;
// Air kept between two amounts beyond their outlines, as a share of the
// taller one's height: more side by side, where "5" beside "1" would read "51".
constexpr float kGapAcross = 0.8f;
constexpr float kGapAbove = 0.1f;
// How finely the rises are compared: a frame at 60 a second.
constexpr double kSampleStep = 1.0 / 60.0;
// The same seconds as before: the pooled text goes back when its effect ends.
constexpr float kShownSeconds = 3.0f;
// While the double-income boost runs the amount is the doubled one, in the
// boost's hot orange instead of the usual gold.
constexpr glm::vec4 kDoubledColor{1.0f, 0.55f, 0.2f, 1.0f};

const Camera* FirstCamera() {
    for (Camera* c : Scene::Current().FindAll<Camera>())
        if (c->enabled()) return c;
    return nullptr;
}

// Label units to screen pixels, as FrameBuilder::AddWorldLabels has it.
float PixelsPerUnit(const Camera& camera) {
    return camera.pixelRect().w / (2 * std::max(camera.orthographicSize(), 1e-3f)) * FrameBuilder::kWorldLabelUnit;
}

// The glyphs' bounds about the label's node, in label units; none when nothing is drawn.
std::optional<Rect> GlyphBounds(const Text& label, float pixelsPerUnit) {
    const auto* rect = label.node()->GetComponent<RectTransform>();
    if (!rect) return std::nullopt;
    const TextLayout layout = LayOutText(label, rect->rect(), pixelsPerUnit);
    if (layout.glyphs.empty()) return std::nullopt;
    Rect bounds{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(std::numeric_limits<float>::lowest())};
    for (const LaidGlyph& glyph : layout.glyphs) {
        bounds.min = glm::min(bounds.min, glyph.rect.min);
        bounds.max = glm::max(bounds.max, glyph.rect.max);
    }
    return bounds;
}

bool Overlap(const Rect& a, const Rect& b) {
    const float height = std::max(a.size().y, b.size().y);
    const float across = kGapAcross * height, above = kGapAbove * height;
    return a.min.x < b.max.x + across && b.min.x < a.max.x + across && a.min.y < b.max.y + above &&
           b.min.y < a.max.y + above;
}

glm::vec2 Flat(const glm::vec3& v) { return {v.x, v.y}; }
}  // namespace

IncomeTexts& IncomeTexts::Instance() {
    // Never destroyed: the scene, and the Launch in it that hands the amounts
    // the controls at each fit, may still be torn down after the statics are
    // at the program's exit.
    static IncomeTexts* const texts = new IncomeTexts;
    return *texts;
}

size_t IncomeTexts::LiveCount() {
    Forget();
    return m_live.size();
}

std::optional<Rect> IncomeTexts::ScreenRect(const Text& label) {
    const Camera* camera = FirstCamera();
    if (!camera) return std::nullopt;
    const float ppu = PixelsPerUnit(*camera);
    const std::optional<Rect> bounds = GlyphBounds(label, ppu);
    if (!bounds) return std::nullopt;
    const glm::vec2 at = Flat(camera->WorldToScreenPoint(label.node()->position()));
    const glm::vec3 scale = label.node()->lossyScale();
    const glm::vec2 s(ppu * scale.x, ppu * scale.y);
    Rect out{at + bounds->min * s, at + bounds->max * s};
    if (out.min.x > out.max.x) std::swap(out.min.x, out.max.x);
    if (out.min.y > out.max.y) std::swap(out.min.y, out.max.y);
    return out;
}

void IncomeTexts::Forget() {
    const double now = Time::time();
    std::erase_if(m_live, [&](const Live& live) {
        return !live.root || !live.label || !live.root->activeInHierarchy() || now - live.born > m_rise.length;
    });
}

void IncomeTexts::ReadRise(Node& root) {
    m_riseRead = true;
    m_rise = {};
    const Animator* animator = root.GetComponent<Animator>();
    if (!animator || animator->layers().empty() || animator->layers()[0].states.empty()) return;
    const AnimationClip& clip = animator->layers()[0].states[0].clip;
    for (const AnimTrack& track : clip.tracks) {
        if (track.path != "Text") continue;
        if (track.property == AnimProperty::LocalPosition) m_rise.position = track;
        if (track.property == AnimProperty::LocalScale) m_rise.scale = track;
    }
    m_rise.length = clip.length();
}

std::optional<Rect> IncomeTexts::RectAt(const Live& live, double time) const {
    const double age = std::max(0.0, time - live.born);
    if (age > m_rise.length) return std::nullopt;
    const float t = static_cast<float>(age);
    glm::vec2 at = live.at;
    if (m_rise.position) {
        const glm::vec3 local = m_rise.position->Sample(t);
        at += m_rise.axes[0] * local.x + m_rise.axes[1] * local.y + m_rise.axes[2] * local.z;
    }
    const float s = m_rise.scale ? m_rise.scale->Sample(t).x : 1.0f;
    if (s <= 0) return std::nullopt;
    return Rect{at + live.box.min * s, at + live.box.max * s};
}

bool IncomeTexts::Fits(const Live& candidate, const Live* except) const {
    const double now = Time::time();
    for (const Live& other : m_live) {
        if (&other == except) continue;
        for (double t = now; t <= now + m_rise.length + 1e-9; t += kSampleStep) {
            const std::optional<Rect> a = RectAt(candidate, t);
            if (!a) break;
            const std::optional<Rect> b = RectAt(other, t);
            if (!b) break;
            if (Overlap(*a, *b)) return false;
        }
    }
    return true;
}

Rect IncomeTexts::Measure(RichText& label, const std::string& text) const {
    label.set_text(text);
    const Camera* camera = FirstCamera();
    if (!camera) return {};
    const float ppu = PixelsPerUnit(*camera);
    const std::optional<Rect> bounds = GlyphBounds(label, ppu);
    if (!bounds) return {};
    // The outline spreads past the glyphs by its distance.
    const float pad = 3 * ppu;
    const glm::vec3 scale = label.node()->parent() ? label.node()->parent()->lossyScale() : glm::vec3(1);
    return {bounds->min * ppu * scale.x - pad, bounds->max * ppu * scale.x + pad};
}

void IncomeTexts::Apply(Live& live) const {
    if (!live.label) return;
    live.label->set_text(AcNumMgr::ACNum(live.amount, AcNumCdt::Auto, 3));
}

bool IncomeTexts::Merge(Live& into, double amount, bool doubled) {
    if (!into.label || into.doubled != doubled) return false;
    Live grown = into;
    grown.amount += amount;
    grown.box = Measure(*into.label, AcNumMgr::ACNum(grown.amount, AcNumCdt::Auto, 3));
    if (!Fits(grown, &into)) {
        Apply(into);
        return false;
    }
    into = grown;
    // The sparkle again, so that the dig that was added is seen.
    if (auto* fx = into.root->GetComponent<FxCtrl_TextPro>())
        for (const Ref<ParticleSystem>& ps : fx->particleSystems)
            if (ps && !Motion::reduced()) ps->Play();
    return true;
}

void IncomeTexts::Show(const void* owner, const glm::vec3& anchor, double amount, bool doubled) {
    Forget();
    const double now = Time::time();
    for (Live& live : m_live)
        if (live.owner == owner && now - live.born < kMergeWindow && Merge(live, amount, doubled)) return;

    Node* text = ObjectPool::Instance().Get("Particle", "Text_Income", false);
    if (!text) return;
    text->set_position(anchor);
    auto* fx = text->GetComponent<FxCtrl_TextPro>();
    if (!fx || !fx->text) {
        Log::Error("Excavator: Particle/Text_Income has no FxCtrl_TextPro with a text");
        ObjectPool::Instance().Recycle(text, false);
        return;
    }
    if (!m_riseRead) ReadRise(*text);
    static const glm::vec4 plain = fx->text->color();
    fx->text->set_color(doubled ? kDoubledColor : plain);

    Live live{text, fx->text, owner, amount, now, doubled, {}, {}};
    live.box = Measure(*fx->text, AcNumMgr::ACNum(amount, AcNumCdt::Auto, 3));
    const Camera* camera = FirstCamera();
    if (camera && live.box.size().x > 0 && m_rise.length > 0) {
        const glm::vec3 screen = camera->WorldToScreenPoint(anchor);
        const glm::mat4& toWorld = text->localToWorld();
        for (int i = 0; i < 3; ++i)
            m_rise.axes[i] =
                Flat(camera->WorldToScreenPoint(anchor + glm::vec3(toWorld[i]))) - glm::vec2(screen.x, screen.y);
        glm::vec2 base(screen.x, screen.y);
        const float h = live.box.size().y * (1 + kGapAbove), w = live.box.size().x + kGapAcross * h;
        const glm::vec2 offsets[] = {{0, 0}, {-w, 0},         {w, 0},         {0, h},         {-w, h},
                                     {w, h}, {-w * 0.5f, -h}, {w * 0.5f, -h}, {-w * 1.5f, 0}, {w * 1.5f, 0}};
        const glm::vec4 view = camera->pixelRect();
        // The amounts rise no higher than the top bar's lower edge.
        const float top = std::min(view.y + view.w, m_ceiling.value_or(view.y + view.w));
        // Moved aside, an amount stays whole on the screen, below the top bar, for all of its rise.
        const auto onScreen = [&](const Live& candidate) {
            for (double t = now; t <= now + m_rise.length + 1e-9; t += kSampleStep) {
                const std::optional<Rect> r = RectAt(candidate, t);
                if (!r) break;
                if (r->min.x < view.x || r->min.y < view.y || r->max.x > view.x + view.z || r->max.y > top)
                    return false;
            }
            return true;
        };
        // Nor behind a control, for any of its rise.
        const auto clearOfControls = [&](const Live& candidate) {
            for (double t = now; t <= now + m_rise.length + 1e-9; t += kSampleStep) {
                const std::optional<Rect> r = RectAt(candidate, t);
                if (!r) break;
                for (const Rect& control : m_controls)
                    if (r->min.x < control.max.x && control.min.x < r->max.x && r->min.y < control.max.y &&
                        control.min.y < r->max.y)
                        return false;
            }
            return true;
        };
        // An excavator by the screen's edge, or under the top bar, shows its amount just inside.
        live.at = base;
        Rect reach{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(std::numeric_limits<float>::lowest())};
        for (double t = now; t <= now + m_rise.length + 1e-9; t += kSampleStep)
            if (const std::optional<Rect> r = RectAt(live, t)) {
                reach.min = glm::min(reach.min, r->min);
                reach.max = glm::max(reach.max, r->max);
            }
        if (reach.min.x <= reach.max.x) {
            base.x += std::max(0.0f, view.x - reach.min.x) - std::max(0.0f, reach.max.x - (view.x + view.z));
            base.y -= std::max(0.0f, reach.max.y - top);
        }
        bool placed = false;
        for (const glm::vec2& offset : offsets) {
            live.at = base + offset;
            if (offset != glm::vec2(0) && !onScreen(live)) continue;
            if (!clearOfControls(live) || !Fits(live, nullptr)) continue;
            text->set_position(camera->ScreenToWorldPoint({live.at.x, live.at.y, screen.z}));
            placed = true;
            break;
        }
        if (!placed) {
            ObjectPool::Instance().Recycle(text, false);
            // Added to the nearest amount it can join, else only the dig effect tells of it.
            std::vector<Live*> near;
            for (Live& other : m_live) near.push_back(&other);
            std::sort(near.begin(), near.end(), [&](const Live* a, const Live* b) {
                return glm::distance(a->at, base) < glm::distance(b->at, base);
            });
            for (Live* other : near)
                if (Merge(*other, amount, doubled)) return;
            return;
        }
        std::erase_if(m_live, [&](const Live& other) { return other.root.get() == text; });
        m_live.push_back(live);
    }
    CoDelegator::Coroutine(fx->OnPlayToEnd(kShownSeconds, [node = Ref<Node>(text)] {
        if (node) ObjectPool::Instance().Recycle(node.get(), false);
    }));
}
