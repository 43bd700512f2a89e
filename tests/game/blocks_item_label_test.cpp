// Items falling onto the map, and the rise and life of pop-up labels.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameLabel.h"
#include "ItemBase.h"
#include "blocks_fixture.h"

namespace {

using blocks::ProbeStage;

TEST(ItemBaseTest, Defaults) {
    ItemBase item;
    EXPECT_EQ(item.x, 400);
    EXPECT_EQ(item.y, 400);
    EXPECT_EQ(item.vy, 0);
    EXPECT_TRUE(item.alive);
    EXPECT_EQ(item.type, HpRecover);
    const Rectangle_t r = item.GetRectangle();
    EXPECT_EQ(r.x, 400);
    EXPECT_EQ(r.y, 400);
    EXPECT_EQ(r.w, 64);
    EXPECT_EQ(r.h, 64);
}

TEST(ItemBaseTest, FallsThroughCodeOneAndRestsOnTheFirstHigherCode) {
    struct Case {
        char code;
        int restY; // -1: falls on
    };
    // The item starts on row 0 of column 0; the tested cell is row 3.
    const Case cases[] = {{'1', -1}, {'.', -1}, {'2', 128}, {'a', 128}, {'5', 128}, {'d', 128}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ProbeStage stage({".", ".", "1", std::string(1, c.code), "."});
        ItemBase item;
        stage.Bind(item);
        item.x = 0;
        item.y = 0;
        for (int k = 0; k < 40; ++k)
            item.Update();
        if (c.restY >= 0) {
            EXPECT_EQ(item.y, c.restY); // bottom edge on the cell's top edge
            EXPECT_EQ(item.vy, 0);
        } else {
            EXPECT_GT(item.y, 5 * 64); // out through the bottom of the map
        }
    }
}

TEST(ItemBaseTest, FallSpeedGrowsToTwelve) {
    ItemBase item; // no tile pair: every cell reads empty
    item.y = 0;
    int expectedY = 0;
    for (int k = 1; k <= 20; ++k) {
        item.Update();
        expectedY += std::min(k, 12);
        ASSERT_EQ(item.y, expectedY) << "update " << k;
    }
    EXPECT_EQ(item.x, 400); // never moves sideways
}

TEST(GameLabelTest, ConstructionOfBothKinds) {
    const GameLabel score(10, 20, 800);
    EXPECT_EQ(score.age, -1);
    EXPECT_EQ(score.itemType, -1);
    EXPECT_EQ(score.x, 10);
    EXPECT_EQ(score.y, 20);
    EXPECT_EQ(score.vy, -10);
    EXPECT_EQ(score.value, 800);

    const GameLabel item(30, 40, BombMaxUp);
    EXPECT_EQ(item.age, -1);
    EXPECT_EQ(item.itemType, 4);
    EXPECT_EQ(item.x, 30);
    EXPECT_EQ(item.y, 40);
    EXPECT_EQ(item.value, 0);
}

TEST(GameLabelTest, RisesFortyFivePixelsThenStandsAndLivesSixtyUpdates) {
    GameLabel label(0, 100, 100);
    const int rises[] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0};
    int y = label.y;
    for (const int rise : rises) {
        label.Update();
        EXPECT_EQ(y - label.y, rise);
        y = label.y;
    }
    EXPECT_EQ(label.y, 55);
    while (label.age < 59) {
        EXPECT_FALSE(label.IsDead());
        label.Update();
    }
    EXPECT_FALSE(label.IsDead()); // drawn with ages 0 to 59
    EXPECT_EQ(label.y, 55);
    label.Update();
    EXPECT_TRUE(label.IsDead());
}

} // namespace
