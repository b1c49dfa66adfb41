#pragma once
// What the car and merge tracks ask of the cars of the map. The car model
// answers it, so that money and prices need not know the cars' types (the
// cars depend on the economy, not the other way round).

class CarFleet {
public:
    virtual ~CarFleet() = default;
    // No more cars fit the route.
    virtual bool isCarMax() const = 0;
    // Three cars of one level below the highest are on the track.
    virtual bool JudgeCanMerge() const = 0;
};
