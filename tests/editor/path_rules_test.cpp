#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "path_rules.h"

namespace {

TEST(UpperCaseAscii, ChangesOnlyTheAsciiLettersOfTheFirstNBytes) {
    char text[] = "c:\\Cd\\m\xe4nu_{`az}@\xff\x80z";
    upperCaseAscii(text, sizeof text - 2);
    EXPECT_STREQ(text, "C:\\CD\\M\xe4NU_{`AZ}@\xff\x80z");  // the last byte lies beyond n
}

TEST(UpperCaseAscii, ReachesBeyondTheTerminator) {
    char field[PATH_WIDTH] = "e:\\";
    std::memcpy(field + 4, "old", 4);
    upperCaseAscii(field, sizeof field);
    EXPECT_STREQ(field, "E:\\");
    EXPECT_STREQ(field + 4, "OLD");
}

template <size_t W>
void putText(char (&field)[W], const std::string& text) {
    ASSERT_LT(text.size(), W);
    std::memcpy(field, text.data(), text.size());
    field[text.size()] = '\0';
}

TEST(SetupField, EmptyAndTooLongTexts) {
    struct Case {
        size_t length;
        SetupFieldProblem problem;
    } cases[] = {
        {0, SetupFieldProblem::Empty},
        {1, SetupFieldProblem::None},
        {258, SetupFieldProblem::None},
        {259, SetupFieldProblem::TooLong},  // all an edit control hands back into 260 bytes
    };
    for (const auto& c : cases) {
        char field[PATH_WIDTH];
        std::memset(field, 'X', sizeof field);  // older text behind the terminator
        putText(field, std::string(c.length, 'C'));
        EXPECT_EQ(checkSetupField(field), c.problem) << c.length;
    }
    char unterminated[PATH_WIDTH];
    std::memset(unterminated, 'C', sizeof unterminated);
    EXPECT_EQ(checkSetupField(unterminated), SetupFieldProblem::TooLong);
}

}  // namespace
