/*
 * Runs a stand that sells bone levels to a ragdoll entering its trigger. OnEnable picks the
 * accessors for the bone kind, takes hold of the progress record and draws the stand, after which
 * record events redraw it. A purchase goes through EconomyManager for the money and then writes
 * the raised level to the record directly. NextPrice is the common gate: labels, button and
 * purchase all ask it whether there is something to sell.
 */
#include "game/Economy/InWorldBodyPartmarket.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderFieldCodecs.h"
#include "engine/render/TextLabel.h"
#include "game/Economy/EconomyManager.h"
#include "game/Economy/StandButton.h"
#include "game/RagDoll/RagdollActor.h"
#include "game/Save/SaveManager.h"

namespace Tumblewick {

void InWorldBodyPartmarket::RegisterFields(engine::FieldRegistry<InWorldBodyPartmarket>& r) {
    using M = InWorldBodyPartmarket;
    r.Field("_type", &M::_type)
        .Field("_prices", &M::_prices)
        .Field("_levelText", &M::_levelText)
        .Field("_priceText", &M::_priceText)
        .Field("_buttonRenderer", &M::_buttonRenderer)
        .Field("_greenMaterial", &M::_greenMaterial)
        .Field("_redMaterial", &M::_redMaterial)
        .Field("_notEnoughtMoneyPanel", &M::_notEnoughtMoneyPanel)
        .Field("_succesFx", &M::_succesFx);
}

// Member pointers let one stand class serve four pairs of getters and setters without a switch at
// each use. The entries are static, so the returned pointer stays valid after the call.
const InWorldBodyPartmarket::LevelAccess* InWorldBodyPartmarket::AccessFor(BoneType type) {
    using P = PlayerProgressData;
    static constexpr LevelAccess skull{&P::Skull, &P::SetSkull};
    static constexpr LevelAccess ribCage{&P::RibCage, &P::SetRibCage};
    static constexpr LevelAccess arm{&P::Arm, &P::SetArm};
    static constexpr LevelAccess leg{&P::Leg, &P::SetLeg};
    switch (type) {
    case BoneType::Skull:
        return &skull;
    case BoneType::RibCage:
        return &ribCage;
    case BoneType::ArmBone:
        return &arm;
    case BoneType::LegBone:
        return &leg;
    }
    return nullptr;
}

void InWorldBodyPartmarket::OnEnable() {
    _access = AccessFor(_type);
    if (!_access)
        engine::LogWarning(engine::Format("[InWorldBodyPartmarket] '{0}': _type {1} is none of the four bone kinds; "
                                          "the stand sells nothing.",
                                          gameObject().Name(), static_cast<int>(_type)));
    SaveManager* save = SaveManager::Instance();
    // The stand shares ownership of the record, so OnDisable unsubscribes from the very object
    // subscribed to here, even if SaveManager holds another by then.
    _subscribed = save ? save->PlayerData : nullptr;
    // The level comes first because RefreshButton looks up its price through _currentLevel.
    RefreshLevel();
    RefreshButton(_subscribed ? _subscribed->Wallet() : 0);
    if (_subscribed) {
        _subscribed->DataChanged.Add(this, &InWorldBodyPartmarket::OnDataChanged);
        _subscribed->WalletChanged.Add(this, &InWorldBodyPartmarket::OnWalletChanged);
    }
}

void InWorldBodyPartmarket::OnDisable() {
    if (_subscribed) {
        _subscribed->DataChanged.Remove(this, &InWorldBodyPartmarket::OnDataChanged);
        _subscribed->WalletChanged.Remove(this, &InWorldBodyPartmarket::OnWalletChanged);
    }
    _subscribed.reset();
}

void InWorldBodyPartmarket::OnDataChanged() {
    RefreshLevel();
}

void InWorldBodyPartmarket::OnWalletChanged(int32_t wallet) {
    RefreshButton(wallet);
}

// The result points into _prices, so it must not be kept across a change to that list. With 150
// entries, level 149 buys the last upgrade and level 150 gives null. A price of 0 is still an
// offer, and it is free.
const int32_t* InWorldBodyPartmarket::NextPrice() const {
    if (!_access || _currentLevel < 0 || static_cast<size_t>(_currentLevel) >= _prices.size())
        return nullptr;
    return &_prices[static_cast<size_t>(_currentLevel)];
}

void InWorldBodyPartmarket::RefreshLevel() {
    // Without a record or accessors the level counts as 0. The label shows the level being sold,
    // not the one owned: at level 2 it reads "LvL. 3" with the price in _prices[2].
    _currentLevel = _subscribed && _access ? ((*_subscribed).*(_access->read))() : 0;
    // The flag limits the warning to one per stand, since this method runs again on every data
    // change.
    if (_currentLevel < 0 && !_warnedLevel) {
        _warnedLevel = true;
        engine::LogWarning(engine::Format("[InWorldBodyPartmarket] '{0}': the saved {1} level is {2}; the stand "
                                          "sells nothing.",
                                          gameObject().Name(), BoneTypeName(_type), _currentLevel));
    }
    const int32_t* price = NextPrice();
    if (_levelText)
        _levelText->SetText(price ? engine::Format("LvL. {0}", _currentLevel + 1) : std::string("Coming soon"));
    if (_priceText)
        _priceText->SetText(price ? engine::Format("$ {0}", *price) : std::string("******"));
}

// Having exactly the price is enough, which matches TrySpend; with nothing to sell the button is
// drawn as not affordable.
void InWorldBodyPartmarket::RefreshButton(int64_t money) {
    const int32_t* price = NextPrice();
    ShowStandButton(_buttonRenderer.Get(), _greenMaterial, _redMaterial, price && money >= *price);
}

void InWorldBodyPartmarket::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().GetComponent<RagdollActor>())
        return;
    const int32_t* price = NextPrice();
    if (!price)
        return;
    EconomyManager* economy = EconomyManager::Instance();
    if (!economy) {
        engine::LogWarning("[InWorldBodyPartmarket] No EconomyManager: '" + gameObject().Name() + "' sells nothing.");
        return;
    }
    // Payment comes before the level is written, so a refused payment leaves the record's level
    // alone. Using _access without a check is fine because NextPrice returns a price only when it
    // is set.
    if (economy->TrySpend(*price) && _subscribed) {
        ((*_subscribed).*(_access->write))(_currentLevel + 1);
        if (_succesFx)
            _succesFx->Play();
        RefreshLevel();
        RefreshButton(_subscribed->Wallet());
        return;
    }
    // Reached on a refusal by TrySpend, which also covers a missing progress record and not just a
    // low wallet.
    if (_notEnoughtMoneyPanel)
        _notEnoughtMoneyPanel->SetActive(true);
}

} // namespace Tumblewick
