/*
 * Checks the text rules of message lists: splitting a line into columns, reading a picture choice,
 * finding a line by its number, the limit on lines and the screenshot option. Each test builds its
 * own input and shares no state with the others.
 */
#include "adv/message_line_list.h"

#include <gtest/gtest.h>

// The first four tabs separate columns; a later one belongs to the text, and the closing carriage
// return is dropped.
TEST(MessageLineList, SplitsFiveColumnsAndPadsMissingOnes) {
    const TMessageLine full = SplitMessageLine("12\t2:10005\tv01\t@SS_abc\ttext\twith tab\r");
    EXPECT_EQ(full.Number, "12");
    EXPECT_EQ(full.Picture, "2:10005");
    EXPECT_EQ(full.Voice, "v01");
    EXPECT_EQ(full.Options, "@SS_abc");
    EXPECT_EQ(full.Text, "text\twith tab");

    const TMessageLine short_line = SplitMessageLine("3\t1:2");
    EXPECT_EQ(short_line.Number, "3");
    EXPECT_EQ(short_line.Picture, "1:2");
    EXPECT_EQ(short_line.Voice, "");
    EXPECT_EQ(short_line.Text, "");
}

// Slots 1 to 3 are accepted, with or without a leading star, and picture 0 is valid. Anything
// malformed gives 0 for both values, never half a result.
TEST(MessageLineList, PictureSpecs) {
    struct Case {
        const char* choice;
        int slot;
        int picture;
    } cases[] = {
        {"2:10005", 2, 10005}, {"*1:3", 1, 3},  {"3:0", 3, 0}, {"", 0, 0},    {"0:0", 0, 0},
        {"4:10", 0, 0},        {"-1:10", 0, 0}, {"2:", 0, 0},  {"x:5", 0, 0}, {"2:5x", 0, 0},
    };
    for (const Case& c : cases) {
        const TLinePicture choice = ParseLinePicture(c.choice);
        EXPECT_EQ(choice.Slot, c.slot) << c.choice;
        EXPECT_EQ(choice.Picture, c.picture) << c.choice;
    }
}

// With duplicates the first line wins, so 2 is found at index 1.
TEST(MessageLineList, FindStopsAtTheEndMarker) {
    TMessageLineList list;
    list.Assign({"1\t\t\t\ta", "2\t\t\t\tb", "2\t\t\t\tc", "x\t\t\t\td", "-1", "7\t\t\t\tafter"});
    EXPECT_EQ(list.Find(1), 0);
    EXPECT_EQ(list.Find(2), 1);
    EXPECT_EQ(list.Find(0), 3);   // a number that is not a number reads as 0
    EXPECT_EQ(list.Find(7), -1);  // behind the end marker
    EXPECT_EQ(list.Find(-1), -1);
    EXPECT_EQ(list.Find(99), -1);
}

TEST(MessageLineList, KeepsAtMost8192Lines) {
    std::vector<std::string> lines(9000, "5\t\t\t\tx");
    TMessageLineList list;
    list.Assign(lines);
    EXPECT_EQ(list.Count(), kMessageLineLimit);
}

TEST(MessageLineList, ScreenshotOption) {
    EXPECT_TRUE(WantsScreenshot("@SS_abc"));
    // One character short of the option's prefix.
    EXPECT_FALSE(WantsScreenshot("@S"));
    EXPECT_EQ(ScreenshotNameOf("@SS_abc"), "abc");
    EXPECT_EQ(ScreenshotNameOf("@SS"), "");
}
