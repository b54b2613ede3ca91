// The answer of a Unicode file dialog in the code page's buffer: every length
// the ANSI dialog took, up to the last byte, and a longer one named too long.
#include "dialog_answer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A code page of one byte per character up to 0xFF, '?' for the rest, and
// two bytes for the characters from U+3000 (as double-byte code pages have).
size_t testCodePage(const wchar_t* text, size_t length, char* out, size_t room, bool* lost) {
    size_t bytes = 0;
    for (size_t i = 0; i < length; ++i) bytes += text[i] >= 0x3000 ? 2 : 1;
    if (out == nullptr) return bytes;
    if (bytes > room) return 0;
    for (size_t i = 0; i < length; ++i) {
        const wchar_t c = text[i];
        if (c >= 0x3000) {
            *out++ = '\x81';
            *out++ = '\x40';
        } else {
            if (c > 0xFF) *lost = true;
            *out++ = c > 0xFF ? '?' : static_cast<char>(c);
        }
    }
    return bytes;
}

std::wstring pathOf(size_t length, wchar_t fill = L'D') {
    std::wstring path = L"M:\\";
    path += std::wstring(length - 3 - 6, fill);
    return path + L"\\X.ICO";
}

// The dialog's buffer: the answer, then zeros, as the dialog leaves it.
std::vector<wchar_t> dialogBuffer(const std::wstring& answer, size_t units) {
    std::vector<wchar_t> buffer(units, 0);
    std::copy(answer.begin(), answer.end(), buffer.begin());
    return buffer;
}

constexpr size_t PATH_BYTES = 260;
constexpr char CANARY = '\x5A';

TEST(DialogAnswer, OnePathFitsUpToTheLastByteOfItsBuffer) {
    struct Case {
        size_t length;
        wchar_t fill;
        AnswerFit fit;
    } cases[] = {
        {3, L'D', AnswerFit::Fits},        {258, L'D', AnswerFit::Fits},    {259, L'D', AnswerFit::Fits},
        {260, L'D', AnswerFit::TooLong},   {261, L'D', AnswerFit::TooLong}, {1000, L'D', AnswerFit::TooLong},
        // Counted in the code page's bytes, not in characters.
        {130, L'\u3042', AnswerFit::Fits}, {140, L'\u3042', AnswerFit::TooLong},
    };
    for (const auto& c : cases) {
        const std::wstring path = c.length == 3 ? L"M:\\" : pathOf(c.length, c.fill);
        SCOPED_TRACE(c.length);
        const size_t units = dialogAnswerUnits(PATH_BYTES, false);
        ASSERT_GT(units, path.size()) << "the dialog hands back a path longer than the buffer";
        const auto answer = dialogBuffer(path, units);
        std::vector<char> out(PATH_BYTES + 1, CANARY);
        bool foreign = true;
        EXPECT_EQ(answerInCodePage(answer.data(), units, false, testCodePage, out.data(), PATH_BYTES, &foreign, 1),
                  c.fit);
        EXPECT_EQ(out[PATH_BYTES], CANARY) << "nothing written past the buffer";
        if (c.fit == AnswerFit::Fits) {
            const size_t bytes = c.fill == L'D' ? path.size() : std::strlen(out.data());
            EXPECT_EQ(std::strlen(out.data()), bytes);
            EXPECT_FALSE(foreign);
            if (c.fill == L'D') EXPECT_EQ(std::string(out.data()), std::string(path.begin(), path.end()));
        } else {
            EXPECT_EQ(out[0], '\0') << "a path cut to fit would name another file";
        }
    }
}

TEST(DialogAnswer, ForeignCharactersAreMarkedPerPart) {
    const size_t units = dialogAnswerUnits(PATH_BYTES, false);
    const auto one = dialogBuffer(L"M:\\s\u0113tup.exe", units);
    char out[PATH_BYTES];
    bool foreign = false;
    EXPECT_EQ(answerInCodePage(one.data(), units, false, testCodePage, out, PATH_BYTES, &foreign, 1), AnswerFit::Fits);
    EXPECT_TRUE(foreign);
    EXPECT_STREQ(out, "M:\\s?tup.exe");

    // Several: the folder, then each name, the list ended by a second NUL.
    const std::wstring list(L"M:\\DIR\0a.exe\0m\u0101nual.txt\0b.txt\0", 30);
    const size_t size = 120;
    const auto several = dialogBuffer(list, dialogAnswerUnits(size, true));
    std::vector<char> answer(size, CANARY);
    bool marks[4] = {true, true, false, true};
    EXPECT_EQ(answerInCodePage(several.data(), several.size(), true, testCodePage, answer.data(), size, marks, 4),
              AnswerFit::Fits);
    EXPECT_EQ(std::string(answer.data(), 31), std::string("M:\\DIR\0a.exe\0m?nual.txt\0b.txt\0\0", 31));
    EXPECT_FALSE(marks[0]);
    EXPECT_FALSE(marks[1]);
    EXPECT_TRUE(marks[2]);
    EXPECT_FALSE(marks[3]);
}

TEST(DialogAnswer, ListFitsWithItsSecondNulOrIsTooLong) {
    // "M:\D" NUL "ab" NUL then the list's NUL: 9 bytes.
    const std::wstring list(L"M:\\D\0ab\0", 8);
    for (size_t size : {8u, 9u, 10u}) {
        SCOPED_TRACE(size);
        const auto answer = dialogBuffer(list, 16);
        std::vector<char> out(size + 1, CANARY);
        bool marks[2];
        const AnswerFit fit = answerInCodePage(answer.data(), answer.size(), true, testCodePage, out.data(), size,
                                               marks, 2);
        EXPECT_EQ(fit, size >= 9 ? AnswerFit::Fits : AnswerFit::TooLong);
        EXPECT_EQ(out[size], CANARY);
        if (fit == AnswerFit::Fits) EXPECT_EQ(std::string(out.data(), 9), std::string("M:\\D\0ab\0\0", 9));
        else EXPECT_EQ(out[0], '\0');
    }
}

TEST(DialogAnswer, AnAnswerWithoutItsNulIsNoAnswer) {
    const std::wstring full(8, L'A');
    char out[PATH_BYTES] = "old";
    bool foreign;
    EXPECT_EQ(answerInCodePage(full.data(), full.size(), false, testCodePage, out, PATH_BYTES, &foreign, 1),
              AnswerFit::TooLong);
    EXPECT_EQ(out[0], '\0');
}

TEST(DialogAnswer, OffsetsCountTheCodePagesBytes) {
    const std::wstring path = L"M:\\\u3042\u3042\\NAME.ICO";
    EXPECT_EQ(bytesBefore(path.c_str(), 0, testCodePage), 0u);
    EXPECT_EQ(bytesBefore(path.c_str(), 6, testCodePage), 8u);   // the name
    EXPECT_EQ(bytesBefore(path.c_str(), 11, testCodePage), 13u);  // the extension
}

}  // namespace
