#pragma once
// Geometry and random functions for scene work: canvas coordinates, random
// draws, curves, circles, placement, polygon tests and match finding.
//
// Angles are degrees unless a name says radian. Points on circles sit at
// (centre.x + sin a * r, centre.y + cos a * r): angle 0 points along +y and
// angles grow clockwise.
//
// Canvas coordinates are centred on the screen centre, with one unit 1/750 of
// the screen width on both axes: the canvas spans +-375 across.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <type_traits>
#include <vector>

#include "Orvel/util/IIntClass.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"

class Camera;
class Collider;

namespace Orvel {

class EMath {
public:
    // Orders items by their integer value.
    template <class T>
    struct IdComparer {
        static int Compare(const T* x, const T* y) {
            const int a = x->GetValue(), b = y->GetValue();
            return a < b ? -1 : (a > b ? 1 : 0);
        }
    };

    // Coordinates
    // The canvas reference size, (750, 1334).
    static glm::vec2 windowScale() { return {750, 1334}; }
    // 750 / screen width * screen height, fixed at the first use.
    static float curWindowScaleY();
    static glm::vec2 ScreenToUI(const glm::vec2& screenPos);
    // The canvas position of the world point as the camera shows it, z = 0.
    static glm::vec3 WorldPosToUI(const glm::vec3& pos, const Camera& camera);
    // The world point under the screen point, in the camera's own plane (depth 0).
    static glm::vec3 ScreenToWorldPos(const glm::vec2& screenPos, const Camera& camera);

    // Random
    // int: [min, max); float: [min, max]; double: [min, max). Other types log
    // "Unsupported data type!" and yield the default.
    template <class T>
    static T GetRandomValueBetweenMinMax(T min, T max) {
        if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float>) {
            return Random::Range(min, max);
        } else if constexpr (std::is_same_v<T, double>) {
            return min + (max - min) * UnitDouble();
        } else {
            Log::Error("Unsupported data type!");
            return T{};
        }
    }
    // True when a uniform draw from [0, 1] is at least `rate`.
    static bool RangeTrueOrFalse(float rate);
    // Up to `count` distinct integers of [minValue, maxValue] in draw order.
    static std::vector<int> GetRandomIntList(int count, int minValue, int maxValue);
    // The same, never one of `excludedValues`.
    static std::vector<int> GetRandomIntList(int count, int minValue, int maxValue,
                                             const std::vector<int>& excludedValues);

    // Curves
    // x and z (x and y for the 2-vector) linear in t clamped to [0, 1]; the
    // height adds 4 * height * (t - t^2) with t as given.
    static glm::vec3 Parabola(const glm::vec3& start, const glm::vec3& end, float height, float t);
    static glm::vec2 Parabola(const glm::vec2& start, const glm::vec2& end, float height, float t);
    // The quadratic Bezier point at t.
    static glm::vec3 GetPoint(const glm::vec3& startPoint, const glm::vec3& midPoint, const glm::vec3& endPoint,
                              float t);
    // `vertexCount` points at t = k / vertexCount, the last one replaced by `endPoint`.
    static std::vector<glm::vec3> Bezier(const glm::vec3& startPoint, const glm::vec3& midPoint,
                                         const glm::vec3& endPoint, float vertexCount);
    // The point at t = clamp(Index / pointNumber, 0, 1) of the Bezier curve of
    // any degree over `points` (De Casteljau); the origin for no points.
    static glm::vec3 GetPoint(const std::vector<glm::vec3>& points, float pointNumber, int Index);
    // GetPoint for Index 0 to GetNnumber(points).
    static std::vector<glm::vec3> GetPathPoints(const std::vector<glm::vec3>& points);
    // The length of the control polygon truncated, doubled first when it does
    // not exceed the number of points.
    static int GetNnumber(const std::vector<glm::vec3>& points);

    // Circles
    // `count` points from AngleMin, spaced (AngleMax - AngleMin) / (count - 1)
    // when `haveTail` (the last point at AngleMax), else / count.
    static std::vector<glm::vec2> GetCirclePoint(const glm::vec2& center, float r, float AngleMin, float AngleMax,
                                                 int count, bool haveTail);
    // An evenly spaced full circle.
    static std::vector<glm::vec2> GetCirclePoint(const glm::vec2& center, float r, int count);
    // At StartAngle + o * AngleInterval for o = 0, -1, +1, -2, +2, ...
    static std::vector<glm::vec2> GetCirclePointMid(const glm::vec2& center, float r, float StartAngle,
                                                    float AngleInterval, int count);
    // The same with the interval given as an arc length.
    static std::vector<glm::vec2> GetCirclePointMidRadian(const glm::vec2& center, float r, float StartAngle,
                                                          float ArcLen, int count);
    // `count` points left to right, ArcLen apart along the circle, centred on StartAngle.
    static std::vector<glm::vec2> GetCirclePointLeftRadian(const glm::vec2& center, float r, float StartAngle,
                                                           float ArcLen, int count);
    // `num` points: the origin, then rings radiusStep apart, each holding as
    // many points as fit `arclength` apart (at least one), starting at angle 0
    // measured from +x towards +y.
    static std::vector<glm::vec2> GeneratePointsOnCircles(int num, float radiusStep, float arclength);

    // Placement
    // `pos1` turned by `angle` about `centerPos`: in the x-z plane when `yAxis`, else in x-y.
    static glm::vec3 GetRotPos(const glm::vec3& pos1, const glm::vec3& centerPos, float angle, bool yAxis);
    // `count` grid points filled row by row, `lineMaxCount` to a row.
    static std::vector<glm::vec2> GetRectanglePoint(const glm::vec2& start, float lineLen, int lineMaxCount,
                                                    float rowLen, int count);

    // Tests and mapping
    // Even-odd rule; a point on a left edge is inside, on a right edge outside.
    static bool IsPointInPolygon(const glm::vec2& p, const std::vector<glm::vec2>& vertexs);
    // j + (k - j) * ((value - x) / (y - x)) ^ speed
    static float Map(float x, float y, float j, float k, float value, float speed);
    // num / offset rounded to the nearest integer, halves to even.
    static int OffsetIndex(float offset, float num);
    // Flags every cell of a run of at least `minMatchCount` equal values along
    // a row, a column, a diagonal or an anti-diagonal. Cells are blocks[i][j]
    // with i < width and j < height.
    static std::vector<std::vector<bool>> FindMathces(int width, int height, int minMatchCount,
                                                      const std::vector<std::vector<int>>& blocks);

    // Physics queries. A layer mask has bit n for layer n; the list forms take
    // layer numbers instead (GetLayerMask).
    // The first collider that the ray from `pos` along `dir` meets within `len`, or null.
    static Collider* RayCastLine(const glm::vec3& pos, const glm::vec3& dir, float len, int layerMask);
    static Collider* RayCastLine(const glm::vec3& pos, const glm::vec3& dir, float len, const std::vector<int>& layers);
    // Every collider along that ray, nearest first.
    static std::vector<Collider*> RayCastLineAll(const glm::vec3& pos, const glm::vec3& dir, float len, int layerMask);
    static std::vector<Collider*> RayCastLineAll(const glm::vec3& pos, const glm::vec3& dir, float len,
                                                 const std::vector<int>& layers);
    // Every collider overlapping the sphere.
    static std::vector<Collider*> RayCastSphere(const glm::vec3& pos, float radius, int layerMask);
    static std::vector<Collider*> RayCastSphere(const glm::vec3& pos, float radius, const std::vector<int>& layers);
    // The bit of a layer number, 1 << (layer mod 32); a list combines its bits.
    static int GetLayerMask(int layer);
    static int GetLayerMask(const std::vector<int>& layers);
    // The colliders by the one-bit mask of their node's layer, in input order.
    static std::map<int, std::vector<Collider*>> CategorizeCollidersByLayer(const std::vector<Collider*>& colliders);

private:
    static double UnitDouble();
};

}  // namespace Orvel
