/*
 * Drives Screen directly, without the display above it, and reads the cells back to check text,
 * attributes, wrapping and windows. Writes start at the cursor in the current attribute, so each
 * step depends on the moveCursor, setAttribute and setWindow calls before it. The code page 437
 * tests then check how the cells' bytes turn into Unicode glyphs or plain ASCII substitutes.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include "console/cp437.h"

namespace quib::console {
namespace {

TEST(Screen, WritesInTheCurrentAttributeAndClearsToTheEndOfTheRow) {
    Screen s;
    s.setTextMode();
    s.moveCursor(79, 1);
    s.setAttribute(0x70);
    s.writeText("abc");  // the third character wraps to the next row
    EXPECT_EQ(s.rowText(1, 78, 80), " ab");
    EXPECT_EQ(s.cell(80, 1).attribute, 0x70);
    EXPECT_EQ(s.cell(78, 1).attribute, 0x07);
    EXPECT_EQ(s.rowText(2, 1, 1), "c");
    s.moveCursor(3, 5);
    // "%2d" pads 7 to two columns, so the text fills columns 3 to 7 with the digit in column 4.
    s.writeFormatted("%2d%c%s", 7, 'x', "yz");
    EXPECT_EQ(s.rowText(5, 1, 8), "   7xyz ");
    s.moveCursor(5, 5);
    s.setAttribute(0x07);
    s.clearToEndOfRow();
    EXPECT_EQ(s.rowText(5, 1, 8), "   7    ");
    EXPECT_EQ(s.cursorColumn(), 5);  // the cursor stays
}

TEST(Screen, TheWindowBoundsWrappingAndNothingScrolls) {
    Screen s;
    s.setTextMode();
    s.setWindow(47, 3, 79, 15);
    // The cursor counts from the window's corner: column 33 is 47 + 32 = 79, the window's last.
    s.moveCursor(33, 1);
    s.writeText("xy");
    EXPECT_EQ(s.cell(79, 3).byte, 'x');
    EXPECT_EQ(s.cell(47, 4).byte, 'y');  // column 1 of the window's next row
    EXPECT_EQ(s.cell(80, 3).byte, ' ');
    s.moveCursor(1, 2);
    // CR lets b overwrite a. LF keeps the column, so c lands one to the right of b, a row lower.
    s.writeText("a\rb\nc");  // CR to the first column, LF down a row
    EXPECT_EQ(s.cell(47, 4).byte, 'b');
    EXPECT_EQ(s.cell(48, 5).byte, 'c');
    s.clearWindow();
    EXPECT_EQ(s.cell(47, 4).byte, ' ');
    EXPECT_EQ(s.cell(79, 3).byte, ' ');

    // Writing past the last cell of the screen neither scrolls nor wraps to the top.
    s.setWindow(1, 1, 80, 25);
    s.moveCursor(1, 1);
    s.writeText("top");
    s.moveCursor(80, 25);
    s.writeText("ZZZ");
    EXPECT_EQ(s.cell(80, 25).byte, 'Z');
    EXPECT_EQ(s.rowText(1, 1, 3), "top");
}

TEST(Screen, SaveAndRestoreAreExact) {
    Screen s;
    s.setTextMode();
    s.setAttribute(0x60);
    s.moveCursor(10, 10);
    s.writeText("\xfe\xfa");
    CellGrid saved;
    s.saveScreen(saved);
    // Clearing in another attribute shows that the restore brings back colours as well as bytes.
    s.setAttribute(0x07);
    s.clearWindow();
    s.restoreScreen(saved);
    EXPECT_EQ(s.cell(10, 10), (Cell{0xfe, 0x60}));
    EXPECT_EQ(s.cell(11, 10), (Cell{0xfa, 0x60}));
}

TEST(Cp437, EveryByteHasAGlyphAndNoneIsAControlCharacter) {
    EXPECT_EQ(kCp437[0x00], U' ');
    EXPECT_EQ(kCp437[0x01], U'\u263A');
    EXPECT_EQ(kCp437[0x7F], U'\u2302');
    EXPECT_EQ(kCp437[0xFE], U'\u25A0');
    EXPECT_EQ(kCp437[0xFA], U'\u00B7');
    EXPECT_EQ(kCp437[0xF8], U'\u00B0');
    EXPECT_EQ(kCp437[0xB3], U'\u2502');
    EXPECT_EQ(kCp437[0xC4], U'\u2500');
    EXPECT_EQ(kCp437[0xDA], U'\u250C');
    EXPECT_EQ(kCp437[0xBF], U'\u2510');
    EXPECT_EQ(kCp437[0xC0], U'\u2514');
    EXPECT_EQ(kCp437[0xD9], U'\u2518');
    for (int b = 0; b < 256; ++b) {
        char32_t c = kCp437[b];
        EXPECT_FALSE(c < 0x20 || (c >= 0x7F && c < 0xA0)) << "byte " << b;
    }
    EXPECT_EQ(cp437ToUtf8("A\xfe"), "A\xe2\x96\xa0");
    EXPECT_EQ(asciiLookalike(0xFE), '#');
    EXPECT_EQ(asciiLookalike(0xFA), '.');
    EXPECT_EQ(asciiLookalike(0xF8), 'o');
    // '?' is the substitute for this byte, which has a glyph but no ASCII likeness.
    EXPECT_EQ(asciiLookalike(0x01), '?');
    EXPECT_EQ(asciiLookalike('O'), 'O');
}

}  // namespace
}  // namespace quib::console
