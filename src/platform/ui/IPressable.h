#pragma once
// Something with a pressed state that a player holds and code can set and clear: the on-screen
// gas and brake pedals and steering buttons (the hold button implements it; the vehicle kit reads
// it).
namespace ty {

class IPressable {
public:
    virtual ~IPressable() = default;
    virtual bool IsPressed() const = 0;
    virtual void SetPressed(bool pressed) = 0;
};

}  // namespace ty
