#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <memory>

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

namespace Tumblewick {

class MultiEventButton;
class PlayerProgressData;

// The tries towards the next bonus material: a fill of the tries to the next tenth, the nearest tier's
// count in that tier's colour, and an info panel held open while the button is pressed.
class TryBonusProgressUI : public engine::Component {
public:
    // What the widget shows for a try count (negative counts read as 0).
    struct View {
        float fill = 0.0f;
        int32_t value = 0;
        int32_t of = 10;
        engine::Color color;
        const char* colorName = "gold";
    };
    [[nodiscard]] View Compute(int32_t tryCount) const;

    void OnEnable() override;
    void OnDisable() override;

    static void RegisterFields(engine::FieldRegistry<TryBonusProgressUI>& r);

    engine::Ref<engine::Image> _fill;
    engine::Ref<engine::Text> _label;
    engine::Ref<engine::GameObject> _infoPanel;
    engine::Ref<engine::Text> _goldText;
    engine::Ref<engine::Text> _diamondText;
    engine::Ref<engine::Text> _voidText;
    engine::Ref<MultiEventButton> _button;
    engine::Color _goldColor{1.0f, 0.8f, 0.2f, 1.0f};
    engine::Color _diamondColor{0.0f, 0.7176471f, 1.0f, 1.0f};
    engine::Color _voidColor{0.3529412f, 0.16470589f, 1.0f, 1.0f};
    bool _debugLogs = false;

private:
    void Refresh();
    void OnButtonDown();
    void OnButtonUp();
    void ShowInfo(bool shown);

    std::shared_ptr<PlayerProgressData> _progress;
};

} // namespace Tumblewick
