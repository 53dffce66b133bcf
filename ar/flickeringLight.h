#pragma once
// A flickering light, driven once per frame on the light of its own object:
// a campfire swings its intensity, its range or both, at random or along a
// sine whose phase moves a fixed number of degrees per frame (so its speed
// follows the frame rate); a fluorescent tube burns at its high intensity
// and drops to its low one in the share of frames above
// `FluorescentFlicerPercent`.
#include <array>

#include "platform/core/component.h"

namespace bookar {

enum class flickerinLightStyles { CampFire, Fluorescent };
enum class campfireMethods { Intensity, Range, Both };
enum class campfireIntesityStyles { Sine, Random };
enum class campfireRangeStyles { Sine, Random };

template <>
struct EnumNames<flickerinLightStyles> {
    static constexpr std::array names{"CampFire", "Fluorescent"};
};
template <>
struct EnumNames<campfireMethods> {
    static constexpr std::array names{"Intensity", "Range", "Both"};
};
template <>
struct EnumNames<campfireIntesityStyles> {
    static constexpr std::array names{"Sine", "Random"};
};
template <>
struct EnumNames<campfireRangeStyles> {
    static constexpr std::array names{"Sine", "Random"};
};

class flickeringLight : public Component {
public:
    static void describe(TypeBuilder<flickeringLight>& type);
    flickerinLightStyles flickeringLightStyle = flickerinLightStyles::CampFire;
    campfireMethods campfireMethod = campfireMethods::Intensity;
    campfireIntesityStyles campfireIntesityStyle = campfireIntesityStyles::Random;
    campfireRangeStyles campfireRangeStyle = campfireRangeStyles::Random;
    float CampfireIntensityBaseValue = 0.5f, CampfireIntensityFlickerValue = 0.1f;
    float CampfireRangeBaseValue = 10, CampfireRangeFlickerValue = 2;
    float CampfireSineCycleIntensitySpeed = 5, CampfireSineCycleRangeSpeed = 5;
    float FluorescentFlickerMin = 0.4f, FluorescentFlickerMax = 0.5f;
    float FluorescentFlicerPercent = 0.95f;

    void onFrame() override;

private:
    // The next value of one campfire property: at random, or along the sine
    // whose phase (degrees) it moves on by `speed`.
    float campfireValue(bool sine, float base, float flicker, float& phase, float speed);
    float CampfireSineCycleIntensity_ = 0, CampfireSineCycleRange_ = 0;
};

}  // namespace bookar
