// F4 on a bare X server (no window manager, so the platform moves the window itself): full screen
// covers the display, and the window comes back with its size to where it was.
#include "platform_test_support.h"
#include "xvfb_server.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr const char* kTitle = "full screen test";

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Geometry&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Geometry& g) {
    return out << g.width << "x" << g.height << " at " << g.x << "," << g.y;
}

// The rest of what the platform is started with on the test's server.
constexpr std::pair<const char*, const char*> kEnvironment[] = {
    {"SDL_VIDEODRIVER", "x11"},
    {"SDL_AUDIODRIVER", "dummy"},
    // No OpenGL: the window's place does not depend on it, and Mesa's JIT deadlocks in the unwinder
    // under AddressSanitizer.
    {"SDL_RENDER_DRIVER", "software"},
    {"SDL_FRAMEBUFFER_ACCELERATION", "0"},
    // No session bus for SDL: libdbus would try to launch one for the display, and leaks when it cannot.
    {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent"},
};

class BareXServerFullScreen : public PlatformTesting::PlatformTest {
protected:
    void SetUp() override {
        startInSetUp_ = false;
        PlatformTest::SetUp();
        ASSERT_FALSE(server_.Name().empty()) << "cannot start Xvfb (scripts/setup-deps installs it)";
        setenv("DISPLAY", server_.Name().c_str(), 1);
        for (const auto& [name, value] : kEnvironment)
            setenv(name, value, 1);
        display_ = XOpenDisplay(server_.Name().c_str());
        ASSERT_NE(display_, nullptr);
    }
    void TearDown() override {
        PlatformTest::TearDown();
        if (display_) XCloseDisplay(display_);
        unsetenv("DISPLAY");
        for (const auto& [name, value] : kEnvironment)
            unsetenv(name);
    }

    // The game's window of 640 × 480, started on the server as the game starts it.
    void StartWindowed(const PlatformAutomation::Flavour& flavour) {
        PlatformAutomation::Reset();
        PlatformAutomation::SetFlavour(flavour);
        PlatformAutomation::SetHeadless(false);
        PlatformAutomation::SetUnpaced(true);
        SetMainWindowText(kTitle);
        ChangeWindowMode(TRUE);
        SetGraphMode(640, 480, 32, 60);
        Start();
    }

    // A few frames between the key presses, so that the platform takes in what the server reports.
    static void RunFrames() {
        for (int i = 0; i < 3; ++i) {
            ProcessMessage();
            ScreenFlip();
        }
    }

    // The top-level window with the game's title; 0 when there is none.
    Window FindGameWindow() {
        Window root = DefaultRootWindow(display_), parent = 0, *children = nullptr, found = 0;
        unsigned int count = 0;
        if (!XQueryTree(display_, root, &root, &parent, &children, &count)) return 0;
        for (unsigned int i = 0; i < count; ++i) {
            XTextProperty name{};
            if (!XGetWMName(display_, children[i], &name)) continue;
            if (name.value && std::string(reinterpret_cast<char*>(name.value)) == kTitle) found = children[i];
            if (name.value) XFree(name.value);
        }
        if (children) XFree(children);
        return found;
    }

    // The window as the server has it; without a window manager its parent is the root window.
    Geometry GameWindow() {
        XWindowAttributes attributes{};
        Window window = FindGameWindow();
        if (!window || !XGetWindowAttributes(display_, window, &attributes)) {
            ADD_FAILURE() << "no window titled \"" << kTitle << "\"";
            return {};
        }
        return {attributes.x, attributes.y, attributes.width, attributes.height};
    }

    // As a user drags the window, or moves it with xdotool.
    void MoveGameWindow(int x, int y) {
        Window window = FindGameWindow();
        ASSERT_NE(window, 0u);
        XMoveWindow(display_, window, x, y);
        XSync(display_, False);
    }

    PlatformTesting::XvfbServer server_{kScreenWidth, kScreenHeight};
    Display* display_ = nullptr;
};

TEST_F(BareXServerFullScreen, F4CoversTheDisplayAndF4AgainPutsTheWindowBackWhereItWas) {
    using PlatformAutomation::Flavour;
    using PlatformAutomation::TextEncoding;
    const Flavour brisel{.encoding = TextEncoding::ShiftJis, .pacedFlip = true, .pauseWhileInactive = true};
    const Flavour briselSub{};
    struct Case {
        const char* name;
        Flavour flavour;
        std::optional<Geometry> movedTo; // where the window is put before the first F4
        int rounds;                      // F4 twice, each
    } const cases[] = {
        {"BriselSub, centred, one round", briselSub, std::nullopt, 1},
        {"Brisel, centred, three rounds", brisel, std::nullopt, 3},
        {"BriselSub, moved, two rounds", briselSub, Geometry{100, 60, 640, 480}, 2},
    };
    const Geometry display{0, 0, kScreenWidth, kScreenHeight};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWindowed(c.flavour);
        const Geometry centred{(kScreenWidth - 640) / 2, (kScreenHeight - 480) / 2, 640, 480};
        ASSERT_EQ(GameWindow(), centred);
        if (c.movedTo) {
            MoveGameWindow(c.movedTo->x, c.movedTo->y);
            RunFrames();
        }
        const Geometry before = GameWindow();
        ASSERT_EQ(before, c.movedTo.value_or(centred));
        for (int round = 1; round <= c.rounds; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            ASSERT_EQ(ChangeWindowMode(FALSE), 0);
            RunFrames();
            EXPECT_EQ(GameWindow(), display);
            ASSERT_EQ(ChangeWindowMode(TRUE), 0);
            RunFrames();
            EXPECT_EQ(GameWindow(), before);
        }
        DxLib_End();
    }
}

} // namespace
