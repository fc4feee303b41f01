#pragma once

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>

namespace scenario_tests {

// The shipped hub scene with every file it joins ({"scene": path}) written out in its place: the same
// objects, in the same order, from one file. For tests that patch the hub and for comparing load costs.
inline nlohmann::ordered_json HubAsOneFile(const std::string& path = "scenes/Hub.json") {
    std::ifstream in(std::string(TW_SOURCE_DIR) + "/assets/" + path);
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::ordered_json file = nlohmann::ordered_json::parse(text.str());
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    for (const auto& object : file["objects"]) {
        if (!object.contains("scene")) {
            objects.push_back(object);
            continue;
        }
        const nlohmann::ordered_json joined = HubAsOneFile(object["scene"].get<std::string>());
        for (const auto& inner : joined["objects"])
            objects.push_back(inner);
    }
    nlohmann::ordered_json scene = nlohmann::ordered_json::object();
    scene["objects"] = std::move(objects);
    return scene;
}

} // namespace scenario_tests
