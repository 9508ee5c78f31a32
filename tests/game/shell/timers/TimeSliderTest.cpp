/*
 * Checks that a slider reports the time its timer has gained since the last reading, that both
 * GetDelta and Reset take a new reading, and that it copes with having no timer.
 */
#include "game/shell/timers/TimeSlider.h"

#include <gtest/gtest.h>

#include "game/shell/timers/SingleTimer.h"

namespace {

TEST(TimeSliderTest, DeltasMeasureTheTimerBetweenReadings) {
    CRefPtr<CSingleTimer> timer = new CSingleTimer;
    timer->SetValue(1000);
    CRefPtr<ITimeSlider> slider = timer->CreateSlider();
    EXPECT_EQ(slider->GetDelta(), 0u);
    timer->SetValue(1250);
    EXPECT_EQ(slider->GetDelta(), 250u);
    EXPECT_EQ(slider->GetDelta(), 0u);
    timer->SetValue(1300);
    EXPECT_EQ(slider->Reset(), 1300u);
    EXPECT_EQ(slider->GetDelta(), 0u);
    // Across the wrap of 32-bit time.
    timer->SetValue(0xFFFFFFF0u);
    slider->Reset();
    // Unsigned subtraction spans the wrap: 0x10 - 0xFFFFFFF0 is 0x20.
    timer->SetValue(0x10);
    EXPECT_EQ(slider->GetDelta(), 0x20u);
}

TEST(TimeSliderTest, TheSliderKeepsItsTimerAlive) {
    CRefPtr<ITimeSlider> slider;
    {
        CRefPtr<CSingleTimer> timer = new CSingleTimer;
        slider = timer->CreateSlider();
        timer->SetValue(80);
    }
    // The timer's own pointer is gone here, so the slider's reference has to keep it alive: 80 -
    // 50 = 30.
    EXPECT_EQ(slider->GetDelta(), 30u);
}

TEST(TimeSliderTest, ASliderWithoutATimerReadsZero) {
    CRefPtr<CTimeSlider> slider = new CTimeSlider;
    EXPECT_EQ(slider->Reset(), 0u);
    EXPECT_EQ(slider->GetDelta(), 0u);
}

}  // namespace
