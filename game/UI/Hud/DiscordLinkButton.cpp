/*
 * Opens the stored link through the platform and publishes that action by name in a method table.
 */
#include "game/UI/Hud/DiscordLinkButton.h"

#include "engine/core/MethodTable.h"
#include "engine/platform/Application.h"

namespace Tumblewick {

void DiscordLinkButton::RegisterFields(engine::FieldRegistry<DiscordLinkButton>& r) {
    r.Field("_inviteLink", &DiscordLinkButton::_inviteLink);
}

void DiscordLinkButton::OpenDiscordLink() {
    (void)engine::Application::OpenURL(_inviteLink);
}

const engine::MethodTable* DiscordLinkButton::Methods() const {
    // Built once, on the first call, and shared by all instances; it is based on Component's own
    // table.
    static const engine::MethodTable table = engine::MethodTable::Of<DiscordLinkButton>(Component::Methods())
                                                 .Add("OpenDiscordLink", &DiscordLinkButton::OpenDiscordLink);
    return &table;
}

} // namespace Tumblewick
