#include "engine/core/CrashReport.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

namespace F2 {
namespace {

constexpr const char* kFullReport = "ZURERED CRASH REPORT 1\n"
                                    "signal: 11 SIGSEGV\n"
                                    "address: 0x0\n"
                                    "time: 1797500000\n"
                                    "pid: 4242\n"
                                    "release: 7.1.0\n"
                                    "environment: production\n"
                                    "user: -5\n"
                                    "backtrace:\n"
                                    "./zurered(+0x1234)[0x5555]\n"
                                    "/lib/libc.so.6(+0x99)[0x7f00]\n"
                                    "log:\n"
                                    "> first line\n"
                                    "> end\n"
                                    "> \n"
                                    "end\n";

TEST(CrashReportTest, ParsesEveryFieldOfACompleteReport) {
    const auto report = CrashReport::parse(kFullReport);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->signal, 11);
    EXPECT_EQ(report->signalName, "SIGSEGV");
    EXPECT_EQ(report->address, "0x0");
    EXPECT_EQ(report->time, 1797500000);
    EXPECT_EQ(report->pid, 4242);
    EXPECT_EQ(report->release, "7.1.0");
    EXPECT_EQ(report->environment, "production");
    EXPECT_EQ(report->userId, -5);
    EXPECT_EQ(report->backtrace,
              (std::vector<std::string>{"./zurered(+0x1234)[0x5555]", "/lib/libc.so.6(+0x99)[0x7f00]"}));
    // A logged "end" keeps its prefix and so does not close the report.
    EXPECT_EQ(report->logLines, (std::vector<std::string>{"first line", "end", ""}));
    EXPECT_TRUE(report->complete);
}

TEST(CrashReportTest, TellsReportsFromOtherFiles) {
    struct Case {
        const char* name;
        std::string text;
        bool valid;
        bool complete;
    };
    const std::string full = kFullReport;
    const Case cases[] = {
        {"cut short in the backtrace", full.substr(0, full.find("/lib")), true, false},
        {"cut short after the signal", "ZURERED CRASH REPORT 1\nsignal: 6 SIGABRT\n", true, false},
        {"windows line ends", "ZURERED CRASH REPORT 1\r\nsignal: 6 SIGABRT\r\nend\r\n", true, true},
        {"empty", "", false, false},
        {"magic only", "ZURERED CRASH REPORT 1\n", false, false},
        {"other first line", "garbage\nsignal: 11 SIGSEGV\nend\n", false, false},
        {"newer format", "ZURERED CRASH REPORT 2\nsignal: 11 SIGSEGV\nend\n", false, false},
        {"signal not a number", "ZURERED CRASH REPORT 1\nsignal: SIGSEGV\nend\n", false, false},
        {"binary", std::string("\0\xff\x01ZURERED", 10), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto report = CrashReport::parse(c.text);
        ASSERT_EQ(report.has_value(), c.valid);
        if (report) {
            EXPECT_EQ(report->complete, c.complete);
        }
    }
}

TEST(CrashReportTest, JsonBodyIsValidEvenForBrokenText) {
    auto report = CrashReport::parse(kFullReport);
    ASSERT_TRUE(report);
    report->logLines.push_back("price \xff\xfe \"quoted\" \\ tab\t");
    report->release = "7.1\xc3";

    rapidjson::Document body;
    body.Parse(report->toJson().c_str());
    ASSERT_FALSE(body.HasParseError());
    EXPECT_STREQ(body["type"].GetString(), "crash");
    EXPECT_EQ(body["signal"].GetInt(), 11);
    EXPECT_STREQ(body["signal_name"].GetString(), "SIGSEGV");
    EXPECT_EQ(body["user_id"].GetInt64(), -5);
    EXPECT_EQ(body["time"].GetInt64(), 1797500000);
    EXPECT_TRUE(body["complete"].GetBool());
    EXPECT_EQ(body["backtrace"].Size(), 2u);
    ASSERT_EQ(body["log"].Size(), 4u);
    EXPECT_STREQ(body["log"][3].GetString(), "price \xEF\xBF\xBD\xEF\xBF\xBD \"quoted\" \\ tab\t");
    EXPECT_STREQ(body["release"].GetString(), "7.1\xEF\xBF\xBD");
}

TEST(CrashReportTest, InvalidUtf8IsReplacedByteByByte) {
    auto bad = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "\xEF\xBF\xBD";
        return text;
    };
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"}, // two-byte letters
        {"\xE2\x82\xAC", "\xE2\x82\xAC"},           // euro sign
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},   // outside the basic plane
        {"\xC0\xAF", bad(2)},                       // overlong "/"
        {"\xED\xA0\x80", bad(3)},                   // surrogate half
        {"\xF4\x90\x80\x80", bad(4)},               // beyond U+10FFFF
        {"a\xE2\x82", "a" + bad(2)},                // cut short at the end
        {"\x80z", bad(1) + "z"},                    // stray continuation byte
    };
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(input);
        EXPECT_EQ(toValidUtf8(input), expected);
    }
}

} // namespace
} // namespace F2
