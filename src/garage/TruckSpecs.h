#pragma once
// One truck of the garage's catalogue: what the garage shows and the model it moves.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

struct TruckSpecs {
    std::string truckName;
    float speed = 0.0f;
    float acceleration = 0.0f;
    float stability = 0.0f;
    float controle = 0.0f;
    // Zeroed in memory once the truck is seen to be owned.
    int price = 0;
    ty::Ref<ty::GameObject> Truck;
};
