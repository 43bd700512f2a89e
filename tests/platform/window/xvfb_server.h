// A bare X server of a test's own: Xvfb on a free display number, with no window manager.
#pragma once

#include <string>
#include <sys/types.h>

namespace PlatformTesting {

class XvfbServer {
public:
    // Returns once the server accepts clients, or has failed to start (Name() is then empty).
    XvfbServer(int width, int height);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":n", the value for DISPLAY.
    const std::string& Name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

} // namespace PlatformTesting
