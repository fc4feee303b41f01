#pragma once

#include "engine/core/Object.h"

#include <string>

namespace engine {

// Base of designer data assets (material kinds, tables, settings): one JSON file each, loaded once by the
// AssetDatabase and shared read-only (shared_ptr<const T>) by everything that refers to it. Its Name() is
// the file name without extension. Register subclasses with RegisterAsset<T, Base>("KindName").
class DataAsset : public Object {
public:
    // Path relative to the asset root, as designer data refers to it ("materials/Glass.json").
    [[nodiscard]] const std::string& AssetPath() const { return _assetPath; }

protected:
    // Runs once after the fields have been read, before the asset is handed to anyone.
    virtual void OnLoaded() {}

private:
    friend class AssetDatabase;
    std::string _assetPath;
};

} // namespace engine
