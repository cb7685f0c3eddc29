// The text helpers under every fixed buffer: bounded copy, append and format (cut at the capacity,
// terminated, nothing written beyond), \uXXXX escapes read back into the ANSI code page (1252
// here), an address as the logs show it, and the launcher's command line.
#include "base/codepage.h"
#include "base/logaddress.h"
#include "base/strbuf.h"
#include "shell/cmdline.h"
#include "testdir.h"

#include <gtest/gtest.h>

TEST(StrBuf, EveryHelperStaysInsideItsCapacity) {
    enum Op { Copy, Append, Format };
    const struct {
        Op op;
        const char *start, *src;  // the buffer's text before the call, the text given
        size_t cap;
        bool fits;
        const char* result;
    } cases[] = {
        {Copy, "old", nullptr, 4, true, ""},     {Copy, "", "a", 1, false, ""},
        {Append, "ab", "c", 4, true, "abc"},     {Format, "", "abc", 8, true, "<abc>"},
        {Format, "", "abcdef", 6, false, "<abcd"},
    };
    ScratchDir dir;  // a cut is traced into the work directory
    for (const auto& c : cases) {
        char buffer[16];
        memset(buffer, 'Z', sizeof buffer);
        strcpy(buffer, c.start);
        bool fits = false;
        switch (c.op) {
            case Copy: fits = copyText(buffer, c.cap, c.src); break;
            case Append: fits = appendText(buffer, c.cap, c.src); break;
            case Format: fits = formatText(buffer, c.cap, "<%s>", c.src); break;
        }
        std::string label = std::string(c.start) + "|" + (c.src ? c.src : "null");
        EXPECT_EQ(fits, c.fits) << label;
        EXPECT_STREQ(buffer, c.result) << label;
        EXPECT_EQ(std::string(buffer + c.cap, 16 - c.cap), std::string(16 - c.cap, 'Z')) << label;
    }
    char empty[1] = {'Z'};
    EXPECT_FALSE(copyText(empty, 0, "a"));  // no room at all: nothing written
    EXPECT_EQ(empty[0], 'Z');
    // The array form takes the capacity from the array.
    writeFile(TraceLog, "");
    char small[4];
    EXPECT_FALSE(copyText(small, "abcdef"));
    EXPECT_STREQ(small, "abc");
    EXPECT_EQ(logText(TraceLog), "text cut to 3 characters: abcdef\n");
}

TEST(LogAddress, NeverTheUserOrThePassword) {
    const char* const cases[][2] = {  // address, as the logs show it
        {"http://me:secret@127.0.0.1:8000/jdk.zip", "http://127.0.0.1:8000/jdk.zip"},
        {"HTTPS://me@example.test/a@b/jdk.zip?x=@#@", "HTTPS://example.test/a@b/jdk.zip?x=@#@"},
        {"https://me:p@ss:w@rd@example.test", "https://example.test"},  // up to the last "@"
        {"https://example.test/jdk.zip", "https://example.test/jdk.zip"},
        {"http://me:secret@host?q", "http://host?q"}, {"", ""},
        {"me:secret@host/x", "host/x"},  // no scheme
    };
    for (const auto& c : cases) {
        char out[64];
        addressForLog(c[0], out, sizeof out);
        EXPECT_STREQ(out, c[1]) << c[0];
    }
    ScratchDir dir;  // the cut is traced into the work directory
    char small[12];
    addressForLog("http://me:secret@example.test/jdk.zip", small, sizeof small);
    EXPECT_STREQ(small, "http://exam");
    addressForLog(nullptr, small, sizeof small);
    EXPECT_STREQ(small, "");
}

TEST(PropertyEscapes, ReadBackIntoTheCodePage) {
    const char* const cases[][2] = {  // a letter the code page has not, and no escape, stay
        {"home=C:/B\\u00fcro", "home=C:/B\xFCro"},
        {"home=C:/\\u042F\\u00FC", "home=C:/\\u042F\xFC"},
        {"home=C:\\\\users\\u00", "home=C:\\\\users\\u00"},
    };
    for (const auto& c : cases) {
        char line[64];
        strcpy(line, c[0]);
        fromPropertyEscapes(line, sizeof line);
        EXPECT_STREQ(line, c[1]) << c[0];
    }
    // A result that does not fit stops at a whole character.
    char small[16] = "\\u00FCabc";
    fromPropertyEscapes(small, 3);
    EXPECT_STREQ(small, "\xFC" "a");
}

TEST(CommandLine, SwitchesCountOnlyWhenAWordFollows) {
    // Regression: a long argument overflowed its buffer (the last two cases).
    const std::string word(100000, 'a'), kept(99, 'a');
    const struct {
        std::string arguments;
        bool quietStart, quiet, properties;
        std::string argument;
    } cases[] = {
        {"", false, false, false, ""},          {"-q", false, false, false, ""},
        {" -q", false, false, false, ""},       {"-Q x", false, false, false, ""},
        {"-qx y", false, false, false, ""},     {"-q ", true, true, false, ""},
        {"x -q y", true, true, false, "y"},     {"-s -q", true, false, true, "-q"},
        {"-q  x", true, true, false, "x"},  // an empty word does not start the argument
        {"-q arg1 -s arg2", true, true, true, "arg1"},
        {"-s \"a b c\" d", true, false, true, "a b c"},
        {"-s \"ab\" c", true, false, true, "ab"}, {"-s a b", true, false, true, "a"},
        {"-q " + word, true, true, false, kept},
        {"-q \"" + word + " " + word + "\"", true, true, false, kept},
    };
    for (const auto& c : cases) {
        const char* arguments = c.arguments.c_str();
        std::string label = c.arguments.substr(0, 20);
        bool quiet = !c.quiet, properties = !c.properties;
        std::string argument(300100, 'Z');  // an overflow shows in the rest, crashing nothing
        parseCommandLine(arguments, &quiet, &properties, &argument[0], 100);
        EXPECT_EQ(std::vector<bool>({isQuietStart(arguments), quiet, properties}),
                  std::vector<bool>({c.quietStart, c.quiet, c.properties})) << label;
        EXPECT_STREQ(argument.c_str(), c.argument.c_str()) << label;
        EXPECT_EQ(argument.find_first_not_of('Z', 100), std::string::npos) << label;
    }
}
