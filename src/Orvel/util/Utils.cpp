/*
 * Converts colours to and from text, builds look-at rotations, draws weighted indices, mirrors
 * weight lists and formats seconds as clock text. Colour text is tried as "#" digits first and
 * then as a name, whose table entry goes through the same digit parser. The look-at methods differ
 * just in the direction they hand to LookRotation. WeightedIndex returns a position, and
 * RandomWithWeight in the header turns it into an element after checking that the two lists match
 * in length.
 */
#include "Orvel/util/Utils.h"

#include <fmt/format.h>

#include <cctype>
#include <climits>
#include <cmath>

#include "core/CoDelegator.h"
#include "refdata/LocalAssetMgr.h"

namespace Orvel {

namespace {
// The reference is taken by value, so the coroutine keeps its own one across the wait. The node
// may be destroyed meanwhile, hence the second test before it is shown.
Routine ShowAfter(Ref<Node> go, float time) {
    co_await WaitForSeconds{time};
    if (go) go->SetActive(true);
}

// +Z along `dir` with +Y up, as Node::LookAt turns a node; no turn for a zero direction.
glm::quat LookRotation(const glm::vec3& dir) {
    // Normalizing a vector of no length would divide by zero, so a node standing on its target
    // gets the identity (w = 1) instead.
    if (glm::length(dir) < 1e-6f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 forward = glm::normalize(dir);
    // A forward parallel to the up vector leaves no sideways axis to build the rotation from, so
    // for a view straight up or down +Z takes over as up.
    const glm::vec3 up = std::abs(forward.y) > 0.9999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    return glm::quatLookAtLH(forward, up);
}

std::optional<glm::vec4> ParseHexColor(const std::string& hex) {
    if (hex.empty() || hex[0] != '#') return std::nullopt;
    const std::string digits = hex.substr(1);
    if (digits.size() != 3 && digits.size() != 4 && digits.size() != 6 && digits.size() != 8) return std::nullopt;
    // With hexadecimal digits alone left, std::stoi below can neither throw nor accept a sign or a
    // space. The cast matters because std::isxdigit is undefined for negative char values.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    // Three or four digits are one per channel, six or eight are two per channel. "#F80" gives the
    // parts FF, 88 and 00, so (1, 0.533, 0), and alpha keeps its initial 1 because no fourth
    // channel is read.
    const bool shortForm = digits.size() <= 4;
    const size_t channels = shortForm ? digits.size() : digits.size() / 2;
    glm::vec4 color(0, 0, 0, 1);
    for (size_t i = 0; i < channels; ++i) {
        // "#F80" means "#FF8800": each short digit stands for itself twice.
        const std::string part = shortForm ? std::string(2, digits[i]) : digits.substr(2 * i, 2);
        color[static_cast<int>(i)] = static_cast<float>(std::stoi(part, nullptr, 16)) / 255.0f;
    }
    return color;
}

// Takes its own copy of the name to lower it in place, so "Navy" finds "navy". The table's keys
// must therefore be lower case, and its six-digit values make each named colour opaque.
std::optional<glm::vec4> NamedColor(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    static const struct {
        const char* name;
        const char* hex;
    } names[] = {
        {"black", "#000000"},   {"white", "#FFFFFF"},    {"red", "#FF0000"},       {"lime", "#00FF00"},
        {"blue", "#0000FF"},    {"yellow", "#FFFF00"},   {"cyan", "#00FFFF"},      {"aqua", "#00FFFF"},
        {"magenta", "#FF00FF"}, {"fuchsia", "#FF00FF"},  {"silver", "#C0C0C0"},    {"gray", "#808080"},
        {"grey", "#808080"},    {"maroon", "#800000"},   {"olive", "#808000"},     {"green", "#008000"},
        {"purple", "#800080"},  {"teal", "#008080"},     {"navy", "#000080"},      {"orange", "#FFA500"},
        {"brown", "#A52A2A"},   {"darkblue", "#0000A0"}, {"lightblue", "#ADD8E6"},
    };
    for (const auto& entry : names)
        if (name == entry.name) return ParseHexColor(entry.hex);
    return std::nullopt;
}

// Just x and z are differences. A node at (4, 1, 0) and a target at (10, 3, 0) give (6, 3, 0).
glm::vec3 IgnoreYDirection(const Node* node, const glm::vec3& target) {
    const glm::vec3 p = node->position();
    return {target.x - p.x, target.y, target.z - p.z};
}
}  // namespace

void Utils::SetSprite(Image* image, const std::string& spriteName, const std::string& atlasName, bool setNative) {
    SetSpriteFrom(Orvel::LocalAssetMgr::Instance(), image, spriteName, atlasName, setNative);
}

void Utils::SetSprite(SpriteRenderer* sr, const std::string& spriteName, const std::string& atlasName) {
    SetSpriteFrom(Orvel::LocalAssetMgr::Instance(), sr, spriteName, atlasName);
}

// Channels are clamped before scaling so that each fits two digits, then rounded: 0.5 becomes
// 127.5, then 128, then "80". The result has no leading "#", which HexToColor needs to read it
// back.
std::string Utils::ColorToHex(const glm::vec4& color) {
    auto byte = [](float channel) { return static_cast<int>(std::round(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); };
    return fmt::format("{:02X}{:02X}{:02X}", byte(color.x), byte(color.y), byte(color.z));
}

glm::vec4 Utils::HexToColor(const std::string& hex) {
    if (auto color = ParseHexColor(hex)) return *color;
    if (auto color = NamedColor(hex)) return *color;
    Log::Error("Hex " + hex + " To Color Failed!");
    return glm::vec4(0);
}

// Each call starts its own wait and cancels no earlier one, so of two overlapping calls the wait
// that ends first shows the node.
void Utils::DelayShow(Node* go, float time) {
    if (!go) return;
    go->SetActive(false);
    CoDelegator::Coroutine(ShowAfter(go, time));
}

glm::quat Utils::GetLookAtQua(const Node* node, const glm::vec3& targetPoint) {
    return LookRotation(targetPoint - node->position());
}

glm::quat Utils::GetLookAtQuaIgnoreY(const Node* node, const glm::vec3& targetPoint) {
    return LookRotation(IgnoreYDirection(node, targetPoint));
}

// Negating the whole vector reverses the pitch as well as the heading.
glm::quat Utils::GetLookAtQuaIgnoreYF(const Node* node, const glm::vec3& targetPoint) {
    return LookRotation(-IgnoreYDirection(node, targetPoint));
}

// Walks the running sum until it passes the draw. Weights {2, 3, 5} total 10; a draw of 4 is not
// below 2 but is below 5, so index 1 comes out, as it does for 2, 3 and 4. The sums are 64-bit so
// that large weights cannot overflow them, and the total is limited to what the int draw can take.
size_t Utils::WeightedIndex(const std::vector<int>& weights) {
    int64_t total = 0;
    for (int w : weights) total += w;
    const int r = Random::Range(0, static_cast<int>(std::clamp<int64_t>(total, 0, INT_MAX)));
    int64_t running = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        running += weights[i];
        if (running > r) return i;
    }
    return 0;
}

void Utils::AdjustWeights(std::vector<float>& weights) {
    if (weights.size() < 2) return;
    const auto [lo, hi] = std::minmax_element(weights.begin(), weights.end());
    // The bounds are copied out because the loop overwrites the elements the iterators point at.
    // {1, 2, 5} has bounds 1 and 5 and becomes {5, 4, 1}.
    const float a = *lo, b = *hi;
    // Equal bounds would make the division below 0 / 0.
    if (a == b) return;
    for (float& x : weights) x = a + (b - a) * (1 - (x - a) / (b - a));
}

void Utils::AdjustWeights(std::vector<int>& weights) {
    std::vector<float> mirrored(weights.begin(), weights.end());
    AdjustWeights(mirrored);
    for (size_t i = 0; i < weights.size(); ++i) weights[i] = static_cast<int>(mirrored[i]);
}

std::string Utils::GetTimeDesc(float second, bool containZero) {
    // The test is on the untruncated value, so 0.4 seconds shows as "00:00" even without
    // containZero.
    if (second == 0 && !containZero) return "--:--";
    // Clamped before truncating: a float beyond int's range (or NaN) has no int value.
    const int s = static_cast<int>(second > 0 ? std::min(second, 2147483520.0f) : 0.0f);
    const int m = s / 60, r = s % 60;
    // Minutes need a leading zero below 600 seconds, which is ten minutes: 605 gives 10 and 5, so
    // "10:05".
    return fmt::format("{0}:{1}", (s < 600 ? "0" : "") + std::to_string(m), (r <= 9 ? "0" : "") + std::to_string(r));
}

}  // namespace Orvel
