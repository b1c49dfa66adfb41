#pragma once
// An item with an integer key (a car's level), read by the sorting helpers.

namespace Orvel {

class IIntClass {
public:
    virtual ~IIntClass() = default;
    virtual int GetValue() const = 0;
    virtual void SetValue(int num) = 0;
};

}  // namespace Orvel
