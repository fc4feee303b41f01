#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"

#include <string>

namespace engine {
class MethodTable;
}

namespace Tumblewick {

// A HUD button's target that opens the community chat invite in the system browser.
class DiscordLinkButton : public engine::Component {
public:
    void OpenDiscordLink();

    [[nodiscard]] const engine::MethodTable* Methods() const override;

    static void RegisterFields(engine::FieldRegistry<DiscordLinkButton>& r);

    std::string _inviteLink = "https://discord.gg/tumblewick";
};

} // namespace Tumblewick
