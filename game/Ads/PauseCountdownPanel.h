#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Text;
}

namespace Tumblewick {

// A full-screen panel that pauses the game (time scale 0) when switched on and counts _breakShowTime
// seconds down on real time, writing "<prefix><seconds, no decimals>.." to its label, until the time left
// is at most the panel's end mark; then CountdownEnded runs once per showing. Main thread only.
class PauseCountdownPanel : public engine::Component {
public:
    void OnEnable() override;
    void Update() override;

    static void RegisterFields(engine::FieldRegistry<PauseCountdownPanel>& r);

    float _breakShowTime = 3.0f;
    engine::Ref<engine::Text> _countdownText;
    float _currentRemainTime = 0.0f;

protected:
    PauseCountdownPanel(const char* labelPrefix, float endMark) : _labelPrefix(labelPrefix), _endMark(endMark) {}
    virtual void CountdownEnded() = 0;

private:
    void WriteLabel();

    const char* _labelPrefix;
    float _endMark;
    bool _ended = false;
    // The label is rewritten only when its whole seconds change, so a frame allocates nothing otherwise.
    long _shownSeconds = -1;
};

} // namespace Tumblewick
