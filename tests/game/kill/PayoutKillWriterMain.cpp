// Plays payouts in a loop until it is killed. argv: data folder.
// Each step wins or gives back a material, then pays a run out; prints "ready" once the save is open,
// then the wallet after every step that returned.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/storage/SaveFile.h"
#include "game/Economy/EconomyManager.h"
#include "game/Save/RagdollMaterialsStore.h"
#include "game/Save/SaveManager.h"
#include "game/ScoreHandle/FractureHandler.h"

#include <cstdio>
#include <memory>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DATA_DIR\n", argv[0]);
        return 2;
    }
    using namespace Tumblewick;
    engine::World world;
    world.UseSteppedClock();
    Tumblewick::SaveManager::UseSaveFile(std::shared_ptr<engine::SaveFile>(engine::SaveFile::Open(argv[1])));
    world.BeginBatch();
    SaveManager* save = engine::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
    engine::GameObject::Create("Economy")->AddComponent<EconomyManager>();
    FractureHandler* handler = engine::GameObject::Create("Ragdoll")->AddComponent<FractureHandler>();
    world.EndBatch();
    std::printf("ready\n");
    std::fflush(stdout);
    for (int64_t step = 0;; ++step) {
        RagdollMaterialsStore::Instance().SetOwned(0, 1 + static_cast<int32_t>(step % 5), step % 3 != 0);
        handler->ConfirmPayout(1 + static_cast<int32_t>(step % 97));
        char line[32];
        int length = std::snprintf(line, sizeof line, "%d\n", save->PlayerData->Wallet());
        if (write(STDOUT_FILENO, line, static_cast<size_t>(length)) != length)
            return 1;
    }
}
