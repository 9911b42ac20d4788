#pragma once
// The truck catalogue of assets/trucks.json, shared by the garage and the level scene.
// Index in the list = truck index everywhere (preference keys, the level's truck array).
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace content {

// How a truck is built from parts.
struct TruckLook {
    std::string style;          // "cabover", "longnose", "tipper", "tanker", "flatbed", ...
    glm::vec3 cabColor{1.0f};
    glm::vec3 bodyColor{1.0f};
    glm::vec3 trimColor{0.2f};
    int axles = 3;              // 2 or 3 (six wheels)
    float wheelbase = 4.0f;     // metres, first to last axle
    float length = 7.0f;
    float width = 2.4f;
    float height = 3.0f;
    float wheelRadius = 0.5f;
};

struct TruckEntry {
    std::string truckName;
    int price = 0;
    // The garage's four stat bars (0..1); they also tune the truck's driving.
    float speed = 0.5f;
    float acceleration = 0.5f;
    float stability = 0.5f;
    float controle = 0.5f;
    float mass = 6000.0f;       // kg
    TruckLook look;
};

// Validates as it reads: false with `error` naming the file, the JSON path and the fault.
bool LoadTruckCatalog(const std::string& path, std::vector<TruckEntry>& out, std::string& error);
// The same for a text already read; `path` names it in messages.
bool LoadTruckCatalogText(const std::string& path, const std::string& text, std::vector<TruckEntry>& out,
                          std::string& error);

// The catalogue of the running game (assets/trucks.json, read once). A broken file is logged as
// an error and gives an empty list.
const std::vector<TruckEntry>& Trucks();

}  // namespace content
