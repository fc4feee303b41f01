/*
 * Holds seven independent flags, false until set, and announces writes to them. Each setter hands
 * its field to Store, which assigns it and then raises DataChanged. No order between the steps is
 * enforced here: a later step can be set while an earlier one is still false. The fields are
 * public, and assigning one directly bypasses the event.
 */
#pragma once

#include "engine/core/Event.h"
#include "engine/core/FieldRegistry.h"
#include "engine/storage/RecordSchema.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Tumblewick {

// The tutorial's step flags, saved under "TutorialData".
class TutorialData {
public:
    // Raised by each setter call, also when the flag already had that value. It carries no
    // argument, so a listener has to read the getters to learn what is set.
    engine::Event<> DataChanged;
    [[nodiscard]] bool FirstTutorialStep() const { return _firstTutorialStep; }
    void SetFirstTutorialStep(bool value) { Store(_firstTutorialStep, value); }
    [[nodiscard]] bool SecondTutorialStep() const { return _secondTutorialStep; }
    void SetSecondTutorialStep(bool value) { Store(_secondTutorialStep, value); }
    [[nodiscard]] bool ThirdTutorialStep() const { return _thirdTutorialStep; }
    void SetThirdTutorialStep(bool value) { Store(_thirdTutorialStep, value); }
    [[nodiscard]] bool FourthTutorialStep() const { return _fourthTutorialStep; }
    void SetFourthTutorialStep(bool value) { Store(_fourthTutorialStep, value); }
    [[nodiscard]] bool FifthTutorialStep() const { return _fifthTutorialStep; }
    void SetFifthTutorialStep(bool value) { Store(_fifthTutorialStep, value); }
    [[nodiscard]] bool SixthTutorialStep() const { return _sixthTutorialStep; }
    void SetSixthTutorialStep(bool value) { Store(_sixthTutorialStep, value); }
    [[nodiscard]] bool TutorialComplite() const { return _tutorialComplite; }
    void SetTutorialComplite(bool value) { Store(_tutorialComplite, value); }
    static const engine::RecordSchema<TutorialData>& Properties();

    static void RegisterFields(engine::FieldRegistry<TutorialData>& r) {
        // Registers the backing fields themselves, so this route involves no setter, unlike
        // Properties().
        r.Field("_firstTutorialStep", &TutorialData::_firstTutorialStep)
            .Field("_secondTutorialStep", &TutorialData::_secondTutorialStep)
            .Field("_thirdTutorialStep", &TutorialData::_thirdTutorialStep)
            .Field("_fourthTutorialStep", &TutorialData::_fourthTutorialStep)
            .Field("_fifthTutorialStep", &TutorialData::_fifthTutorialStep)
            .Field("_sixthTutorialStep", &TutorialData::_sixthTutorialStep)
            .Field("_tutorialComplite", &TutorialData::_tutorialComplite);
    }

    bool _firstTutorialStep = false;
    bool _secondTutorialStep = false;
    bool _thirdTutorialStep = false;
    bool _fourthTutorialStep = false;
    bool _fifthTutorialStep = false;
    bool _sixthTutorialStep = false;
    bool _tutorialComplite = false;

private:
    // Takes the field by reference so the setters share one path. The assignment precedes Raise,
    // so a handler that reads the getter sees the new value.
    void Store(bool& field, bool value) {
        field = value;
        DataChanged.Raise();
    }
};

} // namespace Tumblewick
