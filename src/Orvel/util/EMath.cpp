/*
 * Works out UI coordinates, random draws, curves, point layouts, grid matches and physics queries.
 * Angles come in as degrees and become radians just before the sine and cosine. The GetCirclePoint
 * family places its points through CirclePoint, while GeneratePointsOnCircles and GetRotPos count
 * their angles from the x axis instead. The physics queries that take a list of layers fold it
 * into one bit mask and pass it to the overload that takes a mask.
 */
#include "Orvel/util/EMath.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <set>

#include "core/ToolMgr.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "platform/services/Screen.h"

namespace Orvel {

namespace {
constexpr float kDeg2Rad = 0.017453292f;
constexpr float kRad2Deg = 57.29578f;

// Angle 0 points along +y and growing angles turn towards +x, hence sine for x and cosine for y.
// With radius 2 round the origin, 0 degrees gives (0, 2) and 90 degrees gives (2, 0).
glm::vec2 CirclePoint(const glm::vec2& center, float r, float degrees) {
    const float a = degrees * kDeg2Rad;
    return {center.x + std::sin(a) * r, center.y + std::cos(a) * r};
}

// The angle that an arc of `arcLen` spans on a circle of radius r; none on a
// circle without radius, where every point is the centre anyway.
float ArcDegrees(float arcLen, float r) { return r != 0 ? arcLen / r * kRad2Deg : 0.0f; }
}  // namespace

// The height of the UI area when its width is 750 units: a screen of 1080 by 1920 gives about
// 1333. The value is worked out on the first call and kept.
float EMath::curWindowScaleY() {
    static const float value = 750.0f / static_cast<float>(Screen::width()) * static_cast<float>(Screen::height());
    return value;
}

// The middle of the screen becomes (0, 0). On a screen of 1080 by 1920 the corner (0, 0) becomes
// about (-375, -667).
glm::vec2 EMath::ScreenToUI(const glm::vec2& screenPos) {
    const float scaleY = curWindowScaleY();
    return {750.0f / static_cast<float>(Screen::width()) * screenPos.x - 750.0f * 0.5f,
            scaleY / static_cast<float>(Screen::height()) * screenPos.y - scaleY * 0.5f};
}

glm::vec3 EMath::WorldPosToUI(const glm::vec3& pos, const Camera& camera) {
    const glm::vec3 screen = camera.WorldToScreenPoint(pos);
    return glm::vec3(ScreenToUI({screen.x, screen.y}), 0);
}

glm::vec3 EMath::ScreenToWorldPos(const glm::vec2& screenPos, const Camera& camera) {
    return camera.ScreenToWorldPoint({screenPos.x, screenPos.y, 0});
}

double EMath::UnitDouble() {
    constexpr int kSteps = 1 << 30;
    // The result is a multiple of 1/2^30; dividing by a power of two adds no rounding in a double.
    return static_cast<double>(Random::Range(0, kSteps)) / kSteps;
}

// The rate works against true: at 0.3 a draw of 0.2 gives false and a draw of 0.5 gives true.
bool EMath::RangeTrueOrFalse(float rate) { return Random::value() >= rate; }

std::vector<int> EMath::GetRandomIntList(int count, int minValue, int maxValue) {
    return GetRandomIntList(count, minValue, maxValue, {});
}

std::vector<int> EMath::GetRandomIntList(int count, int minValue, int maxValue,
                                         const std::vector<int>& excludedValues) {
    const std::set<int> excluded(excludedValues.begin(), excludedValues.end());
    // Only exclusions inside the range make it smaller: capping by the raw
    // count could ask for more values than the range holds and never end.
    int64_t available = static_cast<int64_t>(maxValue) - minValue + 1;
    // An excluded value takes away 1 when it lies in the range and 0 otherwise. For 1 to 4 without
    // 2 and 9, three values remain, so a count of 5 yields three.
    for (int v : excluded) available -= v >= minValue && v <= maxValue;
    const int64_t wanted = std::min<int64_t>(count, available);
    std::vector<int> out;
    std::set<int> drawn;
    // Values are redrawn until enough different ones are found, and the list keeps the order of
    // drawing. A negative count or a reversed range makes wanted zero or less, so the list stays
    // empty.
    while (static_cast<int64_t>(out.size()) < wanted) {
        const int v = ToolMgr::RangeWithMax(minValue, maxValue);
        if (excluded.count(v) || !drawn.insert(v).second) continue;
        out.push_back(v);
    }
    return out;
}

glm::vec3 EMath::Parabola(const glm::vec3& start, const glm::vec3& end, float height, float t) {
    const float c = std::clamp(t, 0.0f, 1.0f);
    const glm::vec3 line = start + (end - start) * c;
    // The bump 4 * height * (t - t * t) is zero at both ends and equals height at the middle. With
    // height 4, t = 0.25 lifts the point by 3 and t = 0.5 by 4 above the straight line.
    return {line.x, line.y + 4 * height * (t - t * t), line.z};
}

glm::vec2 EMath::Parabola(const glm::vec2& start, const glm::vec2& end, float height, float t) {
    const float c = std::clamp(t, 0.0f, 1.0f);
    const glm::vec2 line = start + (end - start) * c;
    return {line.x, line.y + 4 * height * (t - t * t)};
}

// A quadratic Bezier curve. At t = 0.5 the weights are 0.25, 0.5 and 0.25, so midPoint pulls the
// curve towards itself without, in general, lying on it.
glm::vec3 EMath::GetPoint(const glm::vec3& startPoint, const glm::vec3& midPoint, const glm::vec3& endPoint, float t) {
    const float u = 1 - t;
    return u * u * startPoint + 2 * u * t * midPoint + t * t * endPoint;
}

std::vector<glm::vec3> EMath::Bezier(const glm::vec3& startPoint, const glm::vec3& midPoint, const glm::vec3& endPoint,
                                     float vertexCount) {
    std::vector<glm::vec3> points;
    for (int k = 0; static_cast<float>(k) < vertexCount; ++k)
        points.push_back(GetPoint(startPoint, midPoint, endPoint, static_cast<float>(k) / vertexCount));
    // Dividing by vertexCount keeps t below 1, so the last sample is replaced to make the curve
    // end exactly on endPoint. A count of 4 gives t = 0, 0.25 and 0.5, then endPoint.
    if (!points.empty()) points.back() = endPoint;
    return points;
}

glm::vec3 EMath::GetPoint(const std::vector<glm::vec3>& points, float pointNumber, int Index) {
    if (points.empty()) return glm::vec3(0);
    // With no samples to spread over, the first index is the start and any later one the end.
    const float t =
        pointNumber > 0 ? std::clamp(static_cast<float>(Index) / pointNumber, 0.0f, 1.0f) : (Index > 0 ? 1.0f : 0.0f);
    std::vector<glm::vec3> level = points;
    // Each pass blends neighbours and leaves one point fewer, until one remains. Values 0, 4, 4 at
    // t = 0.5 become 2, 4 and then 3. Going upwards lets the pass overwrite in place, as level[i +
    // 1] still holds its old value when it is read.
    for (size_t n = level.size(); n > 1; --n)
        for (size_t i = 0; i + 1 < n; ++i) level[i] = level[i] + (level[i + 1] - level[i]) * t;
    return level[0];
}

std::vector<glm::vec3> EMath::GetPathPoints(const std::vector<glm::vec3>& points) {
    const int n = GetNnumber(points);
    std::vector<glm::vec3> path;
    // Both ends are included, so n steps give n + 1 points. When n is 0 the path is one point: the
    // first control point, or the origin for an empty list.
    for (int index = 0; index <= n; ++index) path.push_back(GetPoint(points, static_cast<float>(n), index));
    return path;
}

int EMath::GetNnumber(const std::vector<glm::vec3>& points) {
    float length = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i) length += glm::distance(points[i], points[i + 1]);
    // A short path gets twice the steps. Three points spanning 2.5 units give 5 steps, while a
    // span of 3.5 gives 3, as the fraction is cut off.
    if (length <= static_cast<float>(points.size())) length *= 2;
    return static_cast<int>(length);
}

std::vector<glm::vec2> EMath::GetCirclePoint(const glm::vec2& center, float r, float AngleMin, float AngleMax,
                                             int count, bool haveTail) {
    std::vector<glm::vec2> points;
    if (count <= 0) return points;
    // With a tail the last point falls on AngleMax; without one it stops a step short. Three
    // points from 0 to 90 degrees stand at 0, 45, 90 or at 0, 30, 60. A single point with a tail
    // has no gap and stands at AngleMin.
    const int gaps = haveTail ? count - 1 : count;
    const float step = gaps > 0 ? (AngleMax - AngleMin) / static_cast<float>(gaps) : 0.0f;
    for (int k = 0; k < count; ++k) points.push_back(CirclePoint(center, r, AngleMin + step * static_cast<float>(k)));
    return points;
}

std::vector<glm::vec2> EMath::GetCirclePoint(const glm::vec2& center, float r, int count) {
    // No tail here, because the point at 360 degrees would fall on the one at 0.
    return GetCirclePoint(center, r, 0, 360, count, false);
}

std::vector<glm::vec2> EMath::GetCirclePointMid(const glm::vec2& center, float r, float StartAngle, float AngleInterval,
                                                int count) {
    std::vector<glm::vec2> points;
    for (int k = 0; k < count; ++k) {
        // The offsets run 0, -1, 1, -2, 2, so the points spread from StartAngle to both sides in
        // turn. An even count leaves one more on the side of the smaller angles.
        const int offset = k % 2 == 1 ? -(k + 1) / 2 : k / 2;
        points.push_back(CirclePoint(center, r, StartAngle + static_cast<float>(offset) * AngleInterval));
    }
    return points;
}

std::vector<glm::vec2> EMath::GetCirclePointMidRadian(const glm::vec2& center, float r, float StartAngle, float ArcLen,
                                                      int count) {
    return GetCirclePointMid(center, r, StartAngle, ArcDegrees(ArcLen, r), count);
}

std::vector<glm::vec2> EMath::GetCirclePointLeftRadian(const glm::vec2& center, float r, float StartAngle, float ArcLen,
                                                       int count) {
    const float step = ArcDegrees(ArcLen, r);
    std::vector<glm::vec2> points;
    // The points come in order of rising step. The integer division gives offsets -2 to 2 for a
    // count of 5, centred on StartAngle, and -2 to 1 for a count of 4.
    for (int k = 0; k < count; ++k)
        points.push_back(CirclePoint(center, r, StartAngle + step * static_cast<float>(-count / 2 + k)));
    return points;
}

std::vector<glm::vec2> EMath::GeneratePointsOnCircles(int num, float radiusStep, float arclength) {
    std::vector<glm::vec2> points;
    if (num <= 0) return points;
    points.emplace_back(0, 0);
    constexpr float kTwoPi = 6.2831855f;
    // With radiusStep and arclength both 1, the first ring holds 6 points and the second has room
    // for 13. Asked for 10 points, the loop places the centre, 6 on the first ring and 3 on the
    // second.
    for (int ring = 1; static_cast<int>(points.size()) < num; ++ring) {
        const float radius = radiusStep * static_cast<float>(ring);
        // A ring too small for one gap still takes one point, so the rings always fill up.
        const float fits = std::nearbyint(kTwoPi * radius / arclength);
        const int remaining = num - static_cast<int>(points.size());
        const float slots = fits >= 1 ? std::min(fits, 1e9f) : 1.0f;
        // The comparison is made in float, so the cast is reached only by a value smaller than
        // remaining.
        const int onRing = slots < static_cast<float>(remaining) ? static_cast<int>(slots) : remaining;
        for (int k = 0; k < onRing; ++k) {
            // Dividing by slots rather than onRing keeps the spacing of a full ring, so a last
            // ring that is not filled covers only an arc starting at the x axis.
            const float theta = kTwoPi * static_cast<float>(k) / slots;
            points.emplace_back(radius * std::cos(theta), radius * std::sin(theta));
        }
    }
    return points;
}

// The result lies in the plane of centerPos: its y with yAxis, its z without, whatever pos1 had
// there. Turning (1, 0, 0) by 90 degrees round the origin gives (0, 0, 1) with yAxis and (0, 1, 0)
// without.
glm::vec3 EMath::GetRotPos(const glm::vec3& pos1, const glm::vec3& centerPos, float angle, bool yAxis) {
    const float a = angle * kDeg2Rad;
    const float c = std::cos(a), s = std::sin(a);
    const glm::vec3 d = pos1 - centerPos;
    if (yAxis) return {d.x * c - d.z * s + centerPos.x, centerPos.y, d.x * s + d.z * c + centerPos.z};
    return {d.x * c - d.y * s + centerPos.x, d.x * s + d.y * c + centerPos.y, centerPos.z};
}

std::vector<glm::vec2> EMath::GetRectanglePoint(const glm::vec2& start, float lineLen, int lineMaxCount, float rowLen,
                                                int count) {
    std::vector<glm::vec2> points;
    // The loop below divides by lineMaxCount, so zero has to be turned away first.
    if (lineMaxCount <= 0) {
        Log::Error("GetRectanglePoint needs at least one point per row");
        return points;
    }
    // Rows fill one after another: with 4 points per row, index 5 lands in column 1 of row 1, both
    // counted from 0.
    for (int i = 0; i < count; ++i)
        points.push_back(start + glm::vec2(static_cast<float>(i % lineMaxCount) * lineLen,
                                           static_cast<float>(i / lineMaxCount) * rowLen));
    return points;
}

bool EMath::IsPointInPolygon(const glm::vec2& p, const std::vector<glm::vec2>& vertexs) {
    bool inside = false;
    for (size_t i = 0, n = vertexs.size(); i < n; ++i) {
        const glm::vec2& a = vertexs[i];
        const glm::vec2& b = vertexs[(i + 1) % n];
        // Counts the edges crossed by a ray going from p towards +x; an odd number means inside. A
        // vertex at the height of p counts as not above it, so a corner where the outline passes
        // through that height is counted once. Level edges fail the first test, which keeps the
        // division away from zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// Carries value from the range x to y over to j to k, bent by the exponent speed. From 0..10 to
// 0..100, a value of 5 gives 50 at speed 1 and 25 at speed 2. x and y must differ, and nothing is
// clamped; a value before x with a fractional speed gives NaN.
float EMath::Map(float x, float y, float j, float k, float value, float speed) {
    return j + (k - j) * std::pow((value - x) / (y - x), speed);
}

int EMath::OffsetIndex(float offset, float num) {
    // In the default rounding mode halves go to the even neighbour: with offset 2, num 5 gives 2
    // and num 7 gives 4.
    const float steps = std::nearbyint(num / offset);
    // No offset (or no finite ratio) has no index to give.
    if (!std::isfinite(steps) || std::abs(steps) > 2e9f) return 0;
    return static_cast<int>(steps);
}

std::vector<std::vector<bool>> EMath::FindMathces(int width, int height, int minMatchCount,
                                                  const std::vector<std::vector<int>>& blocks) {
    std::vector<std::vector<bool>> flags(std::max(width, 0), std::vector<bool>(std::max(height, 0), false));
    // The size is tested first, so the iterator range that follows never runs past the end of
    // blocks.
    const bool fits = static_cast<int>(blocks.size()) >= width &&
                      std::all_of(blocks.begin(), blocks.begin() + std::max(width, 0),
                                  [height](const auto& column) { return static_cast<int>(column.size()) >= height; });
    if (!fits) {
        Log::Error("FindMathces: the grid is smaller than its width and height");
        return flags;
    }
    const int run = std::max(minMatchCount, 1);
    // Each direction looks at every start cell: a cell already flagged in one
    // direction may still start a match in another (the arm of an L or a T).
    const struct { int di, dj; } directions[] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    // Looking one way along each line is enough, since a run is also met from its first cell. No
    // value counts as blank: equal numbers match whatever they are.
    for (const auto& dir : directions) {
        for (int i = 0; i < width; ++i) {
            for (int j = 0; j < height; ++j) {
                const int value = blocks[i][j];
                int length = 1;
                for (int ii = i + dir.di, jj = j + dir.dj;
                     ii < width && jj >= 0 && jj < height && blocks[ii][jj] == value; ii += dir.di, jj += dir.dj)
                    ++length;
                // In a run of 5 with a minimum of 3, the start at the fourth cell sees only 2 and
                // is skipped, but the first cell has already flagged the whole run.
                if (length < run) continue;
                for (int l = 0; l < length; ++l) flags[i + l * dir.di][j + l * dir.dj] = true;
            }
        }
    }
    return flags;
}

Collider* EMath::RayCastLine(const glm::vec3& pos, const glm::vec3& dir, float len, int layerMask) {
    const auto hit = Physics::Raycast(Ray{pos, dir}, len, layerMask);
    return hit ? hit->collider : nullptr;
}

Collider* EMath::RayCastLine(const glm::vec3& pos, const glm::vec3& dir, float len, const std::vector<int>& layers) {
    return RayCastLine(pos, dir, len, GetLayerMask(layers));
}

std::vector<Collider*> EMath::RayCastLineAll(const glm::vec3& pos, const glm::vec3& dir, float len, int layerMask) {
    std::vector<Collider*> out;
    for (const RaycastHit& hit : Physics::RaycastAll(Ray{pos, dir}, len, layerMask)) out.push_back(hit.collider);
    return out;
}

std::vector<Collider*> EMath::RayCastLineAll(const glm::vec3& pos, const glm::vec3& dir, float len,
                                             const std::vector<int>& layers) {
    return RayCastLineAll(pos, dir, len, GetLayerMask(layers));
}

std::vector<Collider*> EMath::RayCastSphere(const glm::vec3& pos, float radius, int layerMask) {
    return Physics::OverlapSphere(pos, radius, layerMask);
}

std::vector<Collider*> EMath::RayCastSphere(const glm::vec3& pos, float radius, const std::vector<int>& layers) {
    return RayCastSphere(pos, radius, GetLayerMask(layers));
}

// The mask with 31 keeps the shift valid, so layer 32 wraps round to layer 0. Layer 31 sets the
// sign bit and gives a negative int.
int EMath::GetLayerMask(int layer) { return static_cast<int>(1u << (layer & 31)); }

int EMath::GetLayerMask(const std::vector<int>& layers) {
    int mask = 0;
    // Layers 0 and 3 give 1 | 8 = 9. Repeated layers change nothing, and an empty list leaves the
    // mask at 0.
    for (int layer : layers) mask |= GetLayerMask(layer);
    return mask;
}

// The keys are single-bit masks, not layer numbers: colliders on layer 3 are found under 8. Null
// entries are dropped, and each group keeps the order of the input.
std::map<int, std::vector<Collider*>> EMath::CategorizeCollidersByLayer(const std::vector<Collider*>& colliders) {
    std::map<int, std::vector<Collider*>> byLayer;
    for (Collider* collider : colliders)
        if (collider) byLayer[GetLayerMask(collider->node()->layer())].push_back(collider);
    return byLayer;
}

}  // namespace Orvel
