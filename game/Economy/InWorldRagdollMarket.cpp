/*
 * Runs a stand that sells the ragdoll following the player's current level. One index ties
 * everything together: player level + 1 selects the entry in _actorsInfo, the demo object to show
 * and the number on the label. ShowOffer stores that index in _nextLevel, which the button and the
 * purchase then use. A purchase spends the money, raises the level in the progress record and
 * finally has the ragdoll manager switch to the new level.
 */
#include "game/Economy/InWorldRagdollMarket.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFieldCodecs.h"
#include "engine/render/TextLabel.h"
#include "game/Economy/EconomyManager.h"
#include "game/Economy/StandButton.h"
#include "game/RagDoll/RagdollActor.h"
#include "game/RagDoll/RagdollManager.h"
#include "game/Save/SaveManager.h"

namespace Tumblewick {

void InWorldRagdollMarket::RegisterFields(engine::FieldRegistry<InWorldRagdollMarket>& r) {
    using M = InWorldRagdollMarket;
    r.Field("_ragdollsDemo", &M::_ragdollsDemo)
        .Field("_actorsInfo", &M::_actorsInfo)
        .Field("_notEnoughtMoneyPanel", &M::_notEnoughtMoneyPanel)
        .Field("_ragdollManager", &M::_ragdollManager)
        .Field("_priceText", &M::_priceText)
        .Field("_levelText", &M::_levelText)
        .Field("_butonRenderer", &M::_butonRenderer)
        .Field("_greenMaterial", &M::_greenMaterial)
        .Field("_redMaterial", &M::_redMaterial);
}

void InWorldRagdollMarket::OnEnable() {
    // Sized before the first InfoAt call, which warns only when this list matches _actorsInfo in
    // length. Refilling it with zeros lets each empty slot warn once more after every enable.
    _warnedEmptySlots.assign(_actorsInfo.size(), 0);
    SaveManager* save = SaveManager::Instance();
    _subscribed = save ? save->PlayerData : nullptr;
    if (!_subscribed) {
        engine::LogWarning("[InWorldRagdollMarket] No save layer: '" + gameObject().Name() + "' offers nothing.");
        return;
    }
    ShowOffer();
    // ShowOffer leaves _nextLevel alone when there is no entry to offer, so it is set here in any
    // case. A stand enabled with nothing left to sell then points past the list instead of at an
    // old index.
    _nextLevel = _subscribed->PlayerLevel() + 1;
    RefreshButton(_subscribed->Wallet());
    _subscribed->PlayerLevelChanged.Add(this, &InWorldRagdollMarket::ShowOffer);
    _subscribed->WalletChanged.Add(this, &InWorldRagdollMarket::OnWalletChanged);
}

void InWorldRagdollMarket::OnDisable() {
    if (_subscribed) {
        _subscribed->PlayerLevelChanged.Remove(this, &InWorldRagdollMarket::ShowOffer);
        _subscribed->WalletChanged.Remove(this, &InWorldRagdollMarket::OnWalletChanged);
    }
    _subscribed.reset();
}

// An index outside the list gives null silently, as that is the normal state once the list is used
// up; an empty slot inside it is logged.
const RagdollActorInfo* InWorldRagdollMarket::InfoAt(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= _actorsInfo.size())
        return nullptr;
    const RagdollActorInfo* info = _actorsInfo[static_cast<size_t>(index)].Get();
    if (!info && _warnedEmptySlots.size() == _actorsInfo.size() && !_warnedEmptySlots[static_cast<size_t>(index)]) {
        _warnedEmptySlots[static_cast<size_t>(index)] = 1;
        engine::LogWarning(engine::Format("[InWorldRagdollMarket] '{0}': _actorsInfo[{1}] is empty; that ragdoll "
                                          "is not offered.",
                                          gameObject().Name(), index));
    }
    return info;
}

// Nothing is touched until the entry is known to exist, so the last valid demo, price and label
// stay up when there is no next ragdoll.
void InWorldRagdollMarket::ShowOffer() {
    if (!_subscribed)
        return;
    const int32_t next = _subscribed->PlayerLevel() + 1;
    const RagdollActorInfo* info = InfoAt(next);
    if (!info)
        return;
    _nextLevel = next;
    // Demo objects are matched to ragdolls by position, so both lists need the same order. At
    // player level 2 demo 3 is switched on and the others are switched off.
    for (size_t i = 0; i < _ragdollsDemo.size(); ++i)
        if (engine::GameObject* demo = _ragdollsDemo[i].Get())
            demo->SetActive(static_cast<int32_t>(i) == next);
    if (_priceText)
        _priceText->SetText(engine::Format("$ {0}", info->Cost));
    if (_levelText)
        _levelText->SetText(engine::Format("{0}", next));
}

void InWorldRagdollMarket::OnWalletChanged(int32_t wallet) {
    RefreshButton(wallet);
}

// Without an entry the button keeps its present look.
void InWorldRagdollMarket::RefreshButton(int64_t money) {
    if (const RagdollActorInfo* info = InfoAt(_nextLevel))
        ShowStandButton(_butonRenderer.Get(), _greenMaterial, _redMaterial, info->Cost <= money);
}

void InWorldRagdollMarket::OnTriggerEnter(engine::Collider& other) {
    engine::Log("Enter");
    if (!other.gameObject().GetComponent<RagdollActor>() || !_subscribed)
        return;
    // With six entries the test below lets player level 3 buy index 4, but stops at level 4, whose
    // next index 5 is the last. The size is cast to a signed type before 1 is subtracted, so an
    // empty list gives -1 and also stops for levels from 0 up.
    engine::Log("TryGetComponent");
    // The last ragdoll of the list is sold by the selection panel, not here.
    if (_subscribed->PlayerLevel() + 1 >= static_cast<int32_t>(_actorsInfo.size()) - 1)
        return;
    const RagdollActorInfo* info = InfoAt(_nextLevel);
    if (!info)
        return;
    EconomyManager* economy = EconomyManager::Instance();
    if (!economy) {
        engine::LogWarning("[InWorldRagdollMarket] No EconomyManager: '" + gameObject().Name() + "' sells nothing.");
        return;
    }
    // The level is raised only after payment succeeds, and UpdatePlayer comes last because it
    // reads the new level back from the record.
    if (economy->TrySpend(info->Cost)) {
        engine::Log("TrySpend true");
        _subscribed->SetPlayerLevel(_subscribed->PlayerLevel() + 1);
        UpdatePlayer();
        return;
    }
    engine::Log("TrySpend false");
    if (_notEnoughtMoneyPanel)
        _notEnoughtMoneyPanel->SetActive(true);
}

// The purchase is already recorded at this point, so a missing manager skips only the switch and
// the ragdoll stays bought.
void InWorldRagdollMarket::UpdatePlayer() {
    if (!_ragdollManager) {
        engine::LogWarning("[InWorldRagdollMarket] '" + gameObject().Name() +
                           "': no _ragdollManager, the ragdoll bought is not switched to.");
        return;
    }
    if (_subscribed)
        _ragdollManager->SwitchTo(_subscribed->PlayerLevel());
}

} // namespace Tumblewick
