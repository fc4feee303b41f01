/*
 * Translates the saved try count into a progress bar, a main label and three tier counters, and
 * shows an info panel while a button is held. Enabling hooks the button and the saved record, then
 * refreshes once; after that the record's change event drives the refresh. Compute picks the tier
 * from the count alone, without touching the widgets, and Refresh writes its result to whichever
 * widgets are set.
 */
#include "game/UI/Hud/TryBonusProgressUI.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Input/MultiEventButton.h"
#include "game/Save/SaveManager.h"

#include <algorithm>

namespace Tumblewick {

void TryBonusProgressUI::RegisterFields(engine::FieldRegistry<TryBonusProgressUI>& r) {
    using T = TryBonusProgressUI;
    r.Field("_fill", &T::_fill)
        .Field("_label", &T::_label)
        .Field("_infoPanel", &T::_infoPanel)
        .Field("_goldText", &T::_goldText)
        .Field("_diamondText", &T::_diamondText)
        .Field("_voidText", &T::_voidText)
        .Field("_button", &T::_button)
        .Field("_goldColor", &T::_goldColor)
        .Field("_diamondColor", &T::_diamondColor)
        .Field("_voidColor", &T::_voidColor)
        .Field("_debugLogs", &T::_debugLogs);
}

TryBonusProgressUI::View TryBonusProgressUI::Compute(int32_t tryCount) const {
    const int32_t n = std::max(0, tryCount);
    View view;
    view.fill = static_cast<float>(n % 10) / 10.0f;
    // The rarer tier is tested first because the ranges overlap. A count of 195 is void at
    // 195/200, though 195 % 40 = 35 would also match diamond. A count of 35 gives diamond 35/40,
    // and 7 gives gold 7/10. The fill follows the tens in all three cases, so 195 and 35 both fill
    // half.
    if (n % 200 >= 190)
        view = {view.fill, n % 200, 200, _voidColor, "void"};
    else if (n % 40 >= 30)
        view = {view.fill, n % 40, 40, _diamondColor, "diamond"};
    else
        view = {view.fill, n % 10, 10, _goldColor, "gold"};
    return view;
}

void TryBonusProgressUI::OnEnable() {
    if (_button) {
        _button->OnButtonDown.Add(this, &TryBonusProgressUI::OnButtonDown);
        _button->OnButtonUp.Add(this, &TryBonusProgressUI::OnButtonUp);
    }
    if (SaveManager* save = SaveManager::Instance(); save && save->PlayerData) {
        _progress = save->PlayerData;
        _progress->DataChanged.Add(this, &TryBonusProgressUI::Refresh);
    }
    Refresh();
}

void TryBonusProgressUI::OnDisable() {
    if (_button) {
        _button->OnButtonDown.Remove(this, &TryBonusProgressUI::OnButtonDown);
        _button->OnButtonUp.Remove(this, &TryBonusProgressUI::OnButtonUp);
    }
    if (_progress)
        _progress->DataChanged.Remove(this, &TryBonusProgressUI::Refresh);
    _progress.reset();
    // The release handler is already removed here, so a panel opened by a press still being held
    // must be closed explicitly.
    ShowInfo(false);
}

void TryBonusProgressUI::Refresh() {
    // Without a record the widgets keep whatever they last showed.
    if (!_progress)
        return;
    const int32_t n = std::max(0, _progress->TryCount());
    const View view = Compute(n);
    if (_fill) {
        _fill->SetFillAmount(view.fill);
        _fill->SetColor(view.color);
    }
    if (_label)
        _label->SetText(engine::Format("{0}/{1}", view.value, view.of));
    // The three counters wrap independently of the chosen tier: a count of 47 reads 7/10, 7/40 and
    // 47/200.
    if (_goldText)
        _goldText->SetText(engine::Format("{0}/10", n % 10));
    if (_diamondText)
        _diamondText->SetText(engine::Format("{0}/40", n % 40));
    if (_voidText)
        _voidText->SetText(engine::Format("{0}/200", n % 200));
    if (_debugLogs)
        engine::Log(engine::Format("[KDIAG] [TryBonusProgressUI] try={0}, label={1}/{2}, fill10={3}/10, color={4}", n,
                                   view.value, view.of, n % 10, view.colorName));
}

void TryBonusProgressUI::OnButtonDown() {
    ShowInfo(true);
}

void TryBonusProgressUI::OnButtonUp() {
    ShowInfo(false);
}

void TryBonusProgressUI::ShowInfo(bool shown) {
    if (_infoPanel)
        _infoPanel->SetActive(shown);
}

} // namespace Tumblewick
