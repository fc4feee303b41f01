#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/FontStyle.h"
#include "game/Tutorial/TutorialEnums.h"

#include <string>

namespace engine {
class CanvasGroup;
class Text;
} // namespace engine

namespace Tumblewick::Tutorial {

// One task line: the title fades while the task waits and is struck through once it is done.
class TutorialTaskEntryView : public engine::Component {
public:
    static constexpr float InactiveAlpha = 0.45f;
    static constexpr float ActiveAlpha = 1.0f;
    static constexpr float CompletedAlpha = 1.0f;

    void Awake() override;

    void SetContent(const std::string& title);
    void SetState(TutorialStepState state);
    [[nodiscard]] TutorialStepState State() const { return _state; }
    // For scene data that wires the entry up late; the canvas group is not used.
    void AssignReferences(engine::Text* label, engine::CanvasGroup* canvasGroup);

    static void RegisterFields(engine::FieldRegistry<TutorialTaskEntryView>& r);

    engine::Ref<engine::Text> _titleLabel;
    TutorialStepState _state = TutorialStepState::Inactive;
    engine::Color _titleDefaultColor{1, 1, 1, 1};
    engine::FontStyle _titleDefaultStyle = engine::FontStyle::Normal;
    bool _defaultsCached = false;

private:
    void CacheDefaults(bool force);
    void ApplyVisuals();
};

} // namespace Tumblewick::Tutorial
