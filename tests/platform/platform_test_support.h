// Shared pieces of the platform tests: a started headless platform, temporary files and PNG fixtures.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "DxLib.h"
#include "PlatformAutomation.h"
#include "TempDir.h"

namespace PlatformTesting {

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);

// UTF-8 text as Brisel's game passes it: CP932 bytes. Fails the test on a character CP932 lacks.
std::string ToShiftJis(const std::string& utf8);

// An 8-bit RGBA PNG from 0xAARRGGBB pixels.
void WriteRgbaPng(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels);
// The pixels of a PNG as 0xAARRGGBB (empty when it cannot be read).
std::vector<std::uint32_t> ReadPng(const std::string& path, int* width, int* height);

// True when each channel of a and b (0xRRGGBB) differs by at most tolerance.
bool Near(unsigned int a, unsigned int b, int tolerance = 2);

// Starts the platform headless and unpaced for each test; every control is reset afterwards.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Starts the platform (SetUp does it unless startInSetUp_ is false).
    void Start();
    unsigned int Pixel(int x, int y) { return PlatformAutomation::ReadPixel(x, y); }

    bool startInSetUp_ = true;
    exbtest::TempDir dir_;
};

} // namespace PlatformTesting

// Prints a colour word as hex in failure messages.
#define EXPECT_COLOUR(actual, expected)                                                                      \
    EXPECT_TRUE(PlatformTesting::Near((actual), (expected)))                                                 \
        << std::hex << "actual 0x" << (actual) << ", expected 0x" << (expected)
