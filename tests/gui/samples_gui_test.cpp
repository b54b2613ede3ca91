// The sample programs start, show themselves and end with exit code 0.
#include <gtest/gtest.h>

#include "gui_driver.h"

namespace {

// Path of SAMPLEn.EXE under DIST_DIR, e.g. n = 3 gives SAMPLE3.EXE.
std::string sample(int n) { return gui::fromUnixPath(DIST_DIR "/SAMPLE" + std::to_string(n) + ".EXE"); }

TEST(Samples, WindowSamplesEndWhenTheirWindowCloses) {
    const std::pair<int, const char*> cases[] = {{1, "test"}, {2, "test2"}};
    for (const auto& [n, title] : cases) {
        gui::Program program;
        ASSERT_TRUE(program.start(sample(n), ""));
        HWND window = program.waitForWindow(title);
        ASSERT_NE(window, nullptr) << n;
        // For these two samples the window's title and its class name are the same string.
        EXPECT_EQ(gui::className(window), title);
        PostMessageA(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(program.waitForExit(), 0) << n;
    }
}

TEST(Samples, Sample3ShowsItsOwnPath) {
    // A copy in a temp folder, so the path shown can only be the program's own location and not
    // DIST_DIR.
    const std::string copy = gui::tempFolder("sample3") + "\\SAMPLE3.EXE";
    ASSERT_TRUE(gui::copyFile(sample(3), copy));
    gui::Program program;
    ASSERT_TRUE(program.start(copy, ""));
    HWND box = program.waitForWindow("test3");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(gui::messageBoxText(box), copy);
    gui::answer(box, IDOK);
    EXPECT_EQ(program.waitForExit(), 0);
}

TEST(Samples, Sample4EndsTheSameWayWhateverTheAnswer) {
    // Both answers must lead to exit code 0.
    for (int button : {IDYES, IDNO}) {
        gui::Program program;
        ASSERT_TRUE(program.start(sample(4), ""));
        HWND box = program.waitForWindow("test4: General Protection Fault");
        ASSERT_NE(box, nullptr);
        // rfind from position 0 is a prefix test: it returns 0 only when the text begins with this
        // line.
        EXPECT_EQ(gui::messageBoxText(box).rfind("\n\rA General Protection Fault has occurred   \n", 0), 0u);
        gui::answer(box, button);
        EXPECT_EQ(program.waitForExit(), 0) << button;
    }
}

}  // namespace
