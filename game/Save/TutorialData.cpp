/*
 * Builds the schema that lists the seven tutorial flags under their property names, each with its
 * getter and setter, so a value applied through a setter also raises DataChanged.
 */
#include "game/Save/TutorialData.h"

namespace Tumblewick {

const engine::RecordSchema<TutorialData>& TutorialData::Properties() {
    using T = TutorialData;
    // Built on the first call and shared by later ones. The strings are names in the saved data,
    // so a respelled one, TutorialComplite included, would no longer match existing records.
    static const auto schema = engine::RecordSchema<T>()
                                   .Property("FirstTutorialStep", &T::FirstTutorialStep, &T::SetFirstTutorialStep)
                                   .Property("SecondTutorialStep", &T::SecondTutorialStep, &T::SetSecondTutorialStep)
                                   .Property("ThirdTutorialStep", &T::ThirdTutorialStep, &T::SetThirdTutorialStep)
                                   .Property("FourthTutorialStep", &T::FourthTutorialStep, &T::SetFourthTutorialStep)
                                   .Property("FifthTutorialStep", &T::FifthTutorialStep, &T::SetFifthTutorialStep)
                                   .Property("SixthTutorialStep", &T::SixthTutorialStep, &T::SetSixthTutorialStep)
                                   .Property("TutorialComplite", &T::TutorialComplite, &T::SetTutorialComplite);
    return schema;
}

} // namespace Tumblewick
