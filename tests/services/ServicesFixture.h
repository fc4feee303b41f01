/*
 * Builds the surroundings each services test runs in and takes them down afterwards. Much of the
 * layer is static, so the constructor installs the test's own asset root, store and network state,
 * and the destructor removes the handlers and queued actions, which may refer to a test's locals.
 * The World runs on a stepped clock that tests move through Frames.
 */
#pragma once

#include "engine/core/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/NetworkReachability.h"
#include "services/Data/MemorySave.h"
#include "services/Data/Save.h"
#include "services/Runtime/FrameEvents.h"
#include "services/Runtime/Network.h"
#include "services/Runtime/ServicesTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

namespace services_tests {

// A folder of its own per test, removed afterwards.
class ScratchDir {
public:
    ScratchDir() {
        std::random_device rd;
        // Two random numbers in the name keep tests that run at the same time in separate folders.
        path = std::filesystem::temp_directory_path() /
               ("tumblewick-services-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~ScratchDir() {
        std::error_code ec;
        // The overload with an error code does not report failure by throwing, which matters in a
        // destructor; a folder that cannot be removed is left behind.
        std::filesystem::remove_all(path, ec);
    }
    // A copy would remove the folder while the other object still uses it.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::path file = path / relative;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the text is written out
        // before a test loads the file.
        std::ofstream(file) << text;
    }

    std::filesystem::path path;
};

// A World on a stepped clock with an asset root of its own, the layer's static state put back to its
// start, an in-memory key-value store and the network pinned as reachable.
class ServicesTest : public ::testing::Test {
protected:
    ServicesTest() {
        world.UseSteppedClock();
        engine::AssetDatabase::Current().SetRoot(assets.path);
        Quorval::Master::RegisterServicesTypes();
        store = std::make_shared<Quorval::Master::MemorySave>();
        Quorval::Master::Save::SetImplementation(store);
        Quorval::Master::Network::hasConnection = true;
        engine::NetworkReachability::SetOverride(engine::Reachability::ReachableViaLocalAreaNetwork);
    }
    ~ServicesTest() override {
        Quorval::Master::FrameEvents::OnPause.Clear();
        Quorval::Master::FrameEvents::OnFocus.Clear();
        Quorval::Master::FrameEvents::OnUpdate.Clear();
        // Empties the queue so that an action posted in this test cannot run in the next one.
        Quorval::Master::FrameEvents::MainThreadActions().Drain();
        Quorval::Master::Save::SetImplementation(nullptr);
        engine::NetworkReachability::SetOverride(std::nullopt);
    }

    void Frames(int count, double seconds = 1.0 / 60.0) { world.StepFrames(count, seconds); }

    // Declared before the World, so the folder is removed after the World is gone.
    ScratchDir assets;
    engine::World world;
    std::shared_ptr<Quorval::Master::MemorySave> store;
};

} // namespace services_tests
