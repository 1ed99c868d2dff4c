// The writer's output in pieces: the bytes reach the file in order whether a piece
// goes on the thread or is written at once, and a write that fails on the thread is
// reported.
#include "record/pieces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record_testing.h"

namespace quib::record {
namespace {

using testing::fileBytes;
using testing::FileSizeLimit;
using testing::TempFolder;

constexpr std::size_t kPiece = 4096, kSlack = 16;

// A step of the writer: a piece of the length built and handed on, or a text larger
// than a piece written directly (direct), each of bytes of its own.
struct Step {
    bool direct;
    std::size_t length;
};

// Runs the steps and then finish with a last piece of the length; the bytes that
// should reach the file go to expected.
bool run(std::FILE* stream, const std::vector<Step>& steps, std::size_t last,
         std::string& expected) {
    Pieces pieces(stream, kPiece, kSlack);
    char fill = 'a';
    auto next = [&](std::size_t length) {
        const std::string bytes = std::string(length, fill) + std::to_string(length);
        fill = fill == 'z' ? 'a' : char(fill + 1);
        return bytes.substr(bytes.size() - length);  // a length of its own at the end
    };
    for (const Step& step : steps) {
        const std::string bytes = next(step.length);
        expected += bytes;
        if (step.direct) {
            pieces.direct(bytes);
        } else {
            bytes.copy(pieces.buffer(), bytes.size());
            pieces.hand(bytes.size());
        }
    }
    const std::string bytes = next(last);
    expected += bytes;
    bytes.copy(pieces.buffer(), bytes.size());
    return pieces.finish(bytes.size());
}

TEST(Pieces, TheBytesReachTheFileInOrder) {
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::size_t last;
    };
    const Case cases[] = {
        {"one piece, written at the end", {}, 100},
        {"nothing at all", {}, 0},
        {"pieces full and part full, on the thread",
         {{false, kPiece}, {false, kPiece + kSlack}, {false, 7}, {false, kPiece}},
         kPiece / 2},
        {"a large text between pieces and first",
         {{true, 3 * kPiece}, {false, kPiece}, {true, 5 * kPiece + 1}, {false, kPiece}},
         0},
        {"many pieces", std::vector<Step>(200, Step{false, kPiece - 3}), 11},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.file("out");
        std::FILE* stream = std::fopen(path.c_str(), "wb");
        ASSERT_NE(stream, nullptr);
        std::fputs("before", stream);  // what the save writes around the tree
        std::string expected = "before";
        EXPECT_TRUE(run(stream, c.steps, c.last, expected));
        std::fputs("after", stream);
        ASSERT_EQ(std::fclose(stream), 0);
        EXPECT_EQ(fileBytes(path), expected + "after");
    }
}

TEST(Pieces, AFailedWriteOnTheThreadIsReported) {
    TempFolder folder;
    const std::string path = folder.file("out");
    std::FILE* stream = std::fopen(path.c_str(), "wb");
    ASSERT_NE(stream, nullptr);
    std::setvbuf(stream, nullptr, _IONBF, 0);  // every piece reaches the file as it is written
    std::string expected;
    bool ok;
    {
        FileSizeLimit limit(3 * kPiece + kPiece / 2);
        ok = run(stream, std::vector<Step>(8, Step{false, kPiece}), 0, expected);
    }
    std::fclose(stream);
    EXPECT_FALSE(ok);
    // What was written before the limit is the start of the record, in order.
    const std::string written = fileBytes(path);
    EXPECT_EQ(written.size(), 3 * kPiece + kPiece / 2);
    EXPECT_EQ(written, expected.substr(0, written.size()));
}

}  // namespace
}  // namespace quib::record
