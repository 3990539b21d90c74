// The start button shows the idle icon while the program waits and the measuring icon
// during measurement mode, pixel for pixel as the program's own icon resources draw.
#include "harness/icon_pixels.h"
#include "harness/measure_mode.h"

namespace e2e {
namespace {

class StartIcon : public MeasureModeTest {
protected:
    bool ButtonShows(const IconPixels& icon)
    {
        return WaitFor(
            [&] { return Shows(ScreenShot::Take(WindowRect(Control(IDC_START))), icon); });
    }
};

TEST_F(StartIcon, IsTheIdleIconThenTheMeasuringIconThenTheIdleIconAgain)
{
    LaunchOverPattern();
    const LONG size = GetSystemMetrics(SM_CXICON);
    const IconPixels idle = ProgramIcon(App().ExePath(), IDI_IDLE, size);
    const IconPixels measuring = ProgramIcon(App().ExePath(), IDI_MEASURING, size);
    EXPECT_TRUE(ButtonShows(idle)) << "before measurement mode";
    EnterMeasureMode();
    EXPECT_TRUE(ButtonShows(measuring)) << "during measurement mode";
    EXPECT_FALSE(Shows(ScreenShot::Take(WindowRect(Control(IDC_START))), idle));
    ClickStartToLeave();
    ASSERT_TRUE(WaitForIdle());
    EXPECT_TRUE(ButtonShows(idle)) << "after measurement mode";
    // A second round: the image shown last is overwritten, not added to.
    EnterMeasureMode();
    EXPECT_TRUE(ButtonShows(measuring)) << "during the second measurement mode";
}

}  // namespace
}  // namespace e2e
