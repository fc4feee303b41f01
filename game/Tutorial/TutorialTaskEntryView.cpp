/*
 * Draws one title label in the look its state calls for. The label's own colour and style are
 * remembered as defaults, and a state change works out the shown look from those. Without a label,
 * text and state calls change nothing on screen.
 */
#include "game/Tutorial/TutorialTaskEntryView.h"

#include "engine/ui/Text.h"

namespace Tumblewick::Tutorial {

void TutorialTaskEntryView::RegisterFields(engine::FieldRegistry<TutorialTaskEntryView>& r) {
    using T = TutorialTaskEntryView;
    r.Field("_titleLabel", &T::_titleLabel).Field("_state", &T::_state).Field("_titleDefaultColor", &T::_titleDefaultColor);
}

void TutorialTaskEntryView::Awake() {
    CacheDefaults(true);
    ApplyVisuals();
}

void TutorialTaskEntryView::SetContent(const std::string& title) {
    if (engine::Text* label = _titleLabel.Get())
        label->SetText(title);
    CacheDefaults(false);
}

void TutorialTaskEntryView::SetState(TutorialStepState state) {
    _state = state;
    if (engine::Text* label = _titleLabel.Get())
        label->SetFontStyle(state == TutorialStepState::Completed ? engine::FontStyle::Strikethrough
                                                                  : _titleDefaultStyle);
    ApplyVisuals();
}

void TutorialTaskEntryView::AssignReferences(engine::Text* label, engine::CanvasGroup* /*canvasGroup*/) {
    if (label)
        _titleLabel = label;
    CacheDefaults(true);
    ApplyVisuals();
}

void TutorialTaskEntryView::CacheDefaults(bool force) {
    // After the first pass only a forced call reads the label again, so a colour already dimmed by
    // ApplyVisuals is not taken for the default when the text changes.
    if (_defaultsCached && !force)
        return;
    if (const engine::Text* label = _titleLabel.Get()) {
        _titleDefaultColor = label->color();
        _titleDefaultStyle = label->fontStyle();
    }
    _defaultsCached = true;
}

void TutorialTaskEntryView::ApplyVisuals() {
    engine::Text* label = _titleLabel.Get();
    if (!label)
        return;
    const float alpha = _state == TutorialStepState::Inactive ? InactiveAlpha
                        : _state == TutorialStepState::Active ? ActiveAlpha
                                                              : CompletedAlpha;
    engine::Color color = _titleDefaultColor;
    // Scales the default's alpha, not the label's current one, so repeated calls do not fade it
    // further: a default alpha of 0.8 gives 0.36 while Inactive, each time.
    color.a *= alpha;
    label->SetColor(color);
}

} // namespace Tumblewick::Tutorial
