/*
 * Runs a countdown that OnEnable resets and Update advances until the derived panel's end mark,
 * where a latch keeps CountdownEnded from repeating in later frames.
 */
#include "game/Ads/PauseCountdownPanel.h"

#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace Tumblewick {

void PauseCountdownPanel::RegisterFields(engine::FieldRegistry<PauseCountdownPanel>& r) {
    r.Field("_breakShowTime", &PauseCountdownPanel::_breakShowTime)
        .Field("_countdownText", &PauseCountdownPanel::_countdownText)
        .Field("_currentRemainTime", &PauseCountdownPanel::_currentRemainTime);
}

void PauseCountdownPanel::OnEnable() {
    _currentRemainTime = _breakShowTime;
    _ended = false;
    _shownSeconds = -1;
    engine::Time::SetTimeScale(0.0f);
}

void PauseCountdownPanel::Update() {
    if (_currentRemainTime <= _endMark) {
        if (!_ended) {
            _ended = true;
            CountdownEnded();
        }
        return;
    }
    // Unscaled time is needed because OnEnable set the time scale to 0; scaled time would never
    // advance.
    _currentRemainTime -= engine::Time::UnscaledDeltaTime();
    WriteLabel();
}

void PauseCountdownPanel::WriteLabel() {
    engine::Text* label = _countdownText.Get();
    // Rounded to the nearest second: 3.2 and 2.6 both give 3 and leave the text alone, while 2.4
    // gives 2 and rewrites it.
    const long seconds = std::lround(_currentRemainTime);
    if (!label || seconds == _shownSeconds)
        return;
    _shownSeconds = seconds;
    label->SetText(_labelPrefix + engine::Format("{0:F0}..", _currentRemainTime));
}

} // namespace Tumblewick
