#pragma once

#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "game/DontDestroyBehaviour.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

namespace Tumblewick {

class SettingsData;

// The game's music and effects under the settings record's mute switches: the effects mute is read at each
// request, the music mute follows its change at once. Sources the scene leaves out are skipped, with one
// warning per source. Main thread.
class SoundManager : public DontDestroyBehaviour<SoundManager> {
public:
    static void RegisterFields(engine::FieldRegistry<SoundManager>& r);

    // One of the fracture sources, picked uniformly; nothing while scoring is off or effects are muted.
    void InvokeFractureSound();
    // The money sound, unless effects are muted.
    void InvokeMoneyInteractionSound();
    // `clip` once on a source another component keeps (the roulette's ticks and win), unless effects are
    // muted; the mute is read at each call, as for the manager's own effects. Needs no SoundManager.
    static void PlayEffectOnce(engine::AudioSource& source, const std::shared_ptr<engine::AudioClip>& clip);

    void OnEnable() override;
    void OnDisable() override;

    engine::Ref<engine::AudioSource> _music;
    engine::Ref<engine::AudioSource> _moneySound;
    std::vector<engine::Ref<engine::AudioSource>> _fractureSound;

private:
    void OnMusicMuteChanged(bool muted);
    // Without a settings record nothing is muted.
    [[nodiscard]] static bool EffectsMuted();
    // Warns the first time `source` (a designer field, `slot` within it or -1) is found empty.
    void WarnMissing(const char* field, int slot, bool& warned) const;

    std::shared_ptr<SettingsData> _subscribedSettings;
    bool _warnedMusic = false;
    bool _warnedMoney = false;
    // One flag per fracture slot, sized at enable so a fracture allocates nothing.
    std::vector<char> _warnedFractureSlots;
};

} // namespace Tumblewick
