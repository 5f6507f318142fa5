#include "engine/base/Logger.h"

#include "engine/base/LogLine.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Counts how often it is formatted, and throws when asked to.
struct Probe {
    int* formatted;
    int throwKind = 0; // 0 none, 1 std::exception, 2 something else
};

} // namespace

template <> struct fmt::formatter<Probe> : fmt::formatter<std::string_view> {
    auto format(const Probe& probe, fmt::format_context& context) const {
        ++*probe.formatted;
        if (probe.throwKind == 1)
            throw std::runtime_error("probe refused to format");
        if (probe.throwKind == 2)
            throw 42;
        return fmt::formatter<std::string_view>::format("probe", context);
    }
};

namespace {

struct CapturedLine {
    spdlog::level::level_enum level;
    std::string text;
    std::string loggerName;
};

class CapturingSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<CapturedLine> lines() {
        std::lock_guard lock(mutex_);
        return m_lines;
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        m_lines.push_back({msg.level, std::string(msg.payload.data(), msg.payload.size()),
                           std::string(msg.logger_name.data(), msg.logger_name.size())});
    }
    void flush_() override {}

private:
    std::vector<CapturedLine> m_lines;
};

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int countLines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class LoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        F2::setLogLevel(spdlog::level::trace);
        F2::addLogSink(m_sink);
        m_folder = std::filesystem::temp_directory_path() /
                   ("zr-logger-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override {
        F2::removeLogSink(m_sink);
        F2::setLogLevel(spdlog::level::info);
        std::filesystem::remove_all(m_folder);
    }

    std::shared_ptr<CapturingSink> m_sink = std::make_shared<CapturingSink>();
    std::filesystem::path m_folder;
};

TEST_F(LoggerTest, TheMemorySinkKeepsTheLast32LinesInOrder) {
    for (int i = 0; i < 40; ++i)
        F2::getLogger().info("ring line {:02}", i);
    const std::string text = F2::recentLogText();
    EXPECT_EQ(countLines(text), 32);
    EXPECT_THAT(text, Not(HasSubstr("ring line 07")));
    EXPECT_LT(text.find("ring line 08"), text.find("ring line 39"));
    EXPECT_THAT(text.substr(text.rfind('\n', text.size() - 2) + 1), HasSubstr("ring line 39"));
}

TEST(LogExcerptTest, LongTextIsCutToItsHeadAndLength) {
    const std::size_t limit = F2::logExcerptBytes;
    const std::string euro = "\xE2\x82\xAC"; // three bytes
    struct Case {
        const char* label;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"empty", "", ""},
        {"at the limit", std::string(limit, 'a'), std::string(limit, 'a')},
        {"one byte over", std::string(limit + 1, 'a'),
         std::string(limit, 'a') + " ... (" + std::to_string(limit + 1) + " bytes)"},
        {"8 MiB", std::string(8 << 20, 'q'), std::string(limit, 'q') + " ... (8388608 bytes)"},
        // The limit falls inside the last character: it is left out whole.
        {"partial character", std::string(limit - 1, 'a') + euro + "z",
         std::string(limit - 1, 'a') + " ... (" + std::to_string(limit + 3) + " bytes)"},
        {"whole character at the end", std::string(limit - 3, 'a') + euro + "z",
         std::string(limit - 3, 'a') + euro + " ... (" + std::to_string(limit + 1) + " bytes)"},
        // Bytes that are no UTF-8 are cut where the limit is.
        {"stray continuation bytes", std::string(limit + 10, '\x80'),
         std::string(limit, '\x80') + " ... (" + std::to_string(limit + 10) + " bytes)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(F2::logExcerpt(c.text), c.expected) << c.label;
}

TEST_F(LoggerTest, LinesBelowTheLevelAreNeitherFormattedNorWritten) {
    int formatted = 0;
    F2::setLogLevel(spdlog::level::warn);
    F2::getLogger().info("hidden {}", Probe{&formatted});
    F2::getChildLogger("Request").debug("hidden {}", Probe{&formatted});
    EXPECT_EQ(formatted, 0);
    F2::getLogger().warn("shown {}", Probe{&formatted});
    EXPECT_EQ(formatted, 1);
    ASSERT_EQ(m_sink->lines().size(), 1u);
    EXPECT_EQ(m_sink->lines()[0].text, "shown probe");
    EXPECT_THAT(F2::recentLogText(), Not(HasSubstr("hidden")));
}

TEST_F(LoggerTest, FailuresInsideTheLoggerAreReportedOnStandardError) {
    int formatted = 0;
    ::testing::internal::CaptureStderr();
    EXPECT_NO_THROW(F2::getLogger().error("bad {}", Probe{&formatted, 1}));
    // spdlog hands exceptions of unknown type back after reporting them; only the report is ours.
    try {
        F2::getLogger().error("worse {}", Probe{&formatted, 2});
    } catch (...) {
    }
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(errors, HasSubstr("probe refused to format"));
    EXPECT_THAT(errors, HasSubstr("Unknown exception in logger"));
    F2::getLogger().error("still logging");
    EXPECT_EQ(m_sink->lines().back().text, "still logging");
}

TEST_F(LoggerTest, ReopeningAnExistingLogFileStartsANewSession) {
    const auto path = m_folder / "log.txt";
    ASSERT_TRUE(F2::setLogFile(path.string()));
    EXPECT_EQ(F2::currentLogFilePath(), path.string());
    F2::getLogger().info("first session");
    F2::getLogger().flush();
    EXPECT_THAT(readFile(path), Not(HasSubstr("Start new log session")));

    ASSERT_TRUE(F2::openLogFile(path.string()));
    F2::getLogger().info("second session");
    F2::getLogger().flush();
    const std::string text = readFile(path);
    const auto banner = text.find("\n\n\nStart new log session...\n");
    ASSERT_NE(banner, std::string::npos);
    EXPECT_LT(text.find("first session"), banner);
    EXPECT_GT(text.find("second session"), banner);
}

TEST_F(LoggerTest, LinesWrittenBeforeTheLogFileOpensReachItFirst) {
    F2::closeLogFileForTesting();
    F2::getLogger().info("Crash reporting started early");
    F2::getLogger().warn("Update folder found early");
    const auto path = m_folder / "log.txt";
    std::ofstream(path) << "last run\n";
    ASSERT_TRUE(F2::openLogFile(path.string()));
    F2::getLogger().info("after the file opened");
    F2::getLogger().flush();

    // In the order written, after what the file held and the session banner.
    const std::string text = readFile(path);
    const auto banner = text.find("Start new log session");
    ASSERT_NE(banner, std::string::npos);
    EXPECT_THAT(text, HasSubstr("[info] [" + std::to_string(::gettid()) + "] Crash reporting started early"));
    EXPECT_LT(banner, text.find("Crash reporting started early"));
    EXPECT_LT(text.find("Crash reporting started early"), text.find("Update folder found early"));
    EXPECT_LT(text.find("Update folder found early"), text.find("after the file opened"));

    // Only the first file gets them.
    const auto second = m_folder / "second.txt";
    ASSERT_TRUE(F2::openLogFile(second.string()));
    F2::getLogger().flush();
    EXPECT_THAT(readFile(second), Not(HasSubstr("early")));
}

TEST_F(LoggerTest, AnUnwritableLogFolderIsReportedAndLoggingGoesOn) {
    const auto good = m_folder / "log.txt";
    ASSERT_TRUE(F2::openLogFile(good.string()));
    std::filesystem::create_directories(m_folder / "blocked");
    const auto bad = m_folder / "blocked" / "file-not-folder" / "log.txt";
    std::ofstream(m_folder / "blocked" / "file-not-folder") << "x";

    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(F2::openLogFile(bad.string()));
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr(bad.string()));
    EXPECT_EQ(F2::currentLogFilePath(), good.string());

    F2::getLogger().error("after the failure");
    F2::getLogger().flush();
    EXPECT_THAT(F2::recentLogText(), HasSubstr("after the failure"));
    EXPECT_THAT(readFile(good), HasSubstr("after the failure"));
}

TEST_F(LoggerTest, RenamingKeepsTheLoggerAndChildrenShareTheSinks) {
    spdlog::logger* before = &F2::getLogger();
    F2::setApplicationName("UpdateService");
    EXPECT_EQ(&F2::getLogger(), before);
    EXPECT_EQ(F2::loggerName(), "UpdateService");
    F2::getLogger().info("renamed");
    F2::getChildLogger("Response").info("child line");
    F2::setLoggerName(F2::defaultApplicationName);

    const std::string text = F2::recentLogText();
    EXPECT_THAT(text, HasSubstr("[UpdateService] [info]"));
    EXPECT_THAT(text, HasSubstr("[Response] [info]"));
    EXPECT_EQ(m_sink->lines().back().text, "child line");
}

TEST_F(LoggerTest, RenamingWhileOtherThreadsLogKeepsEveryLineWhole) {
    // Longer than a string keeps inline, so that a name read while it is replaced reads freed memory.
    const std::string names[] = {"A program name longer than the inline buffer of a string",
                                 "Another program name, long enough to live on the heap"};
    const auto sink = std::make_shared<CapturingSink>();
    F2::addLogSink(sink);
    F2::setLogLevel(spdlog::level::info);
    F2::setLoggerName(names[0]);
    std::atomic<bool> go{false};
    std::vector<std::thread> writers;
    for (int t = 0; t < 3; ++t)
        writers.emplace_back([&go] {
            while (!go)
                std::this_thread::yield();
            for (int i = 0; i < 300; ++i)
                F2::getLogger().info("line {}", i);
        });
    go = true;
    for (int i = 0; i < 3000; ++i)
        F2::setLoggerName(names[i % 2]);
    for (auto& writer : writers)
        writer.join();
    F2::setLoggerName(F2::defaultApplicationName);
    F2::removeLogSink(sink);

    const std::vector<CapturedLine> seen = sink->lines();
    EXPECT_EQ(seen.size(), 900u);
    for (const CapturedLine& line : seen)
        ASSERT_TRUE(line.loggerName == names[0] || line.loggerName == names[1]) << line.loggerName;
}

TEST_F(LoggerTest, LogLineWritesOnceAtTraceOrAtErrorWhenMarked) {
    {
        F2::LogLine line;
        line << "Failed CreateTexture " << 512 << "x" << 256u;
        line.append(" ({:x})", 255);
    }
    {
        F2::LogLine line;
        line << "Cannot reset device";
        line.setError();
    }
    {
        F2::LogLine line(true);
        line << std::string(600, 'z'); // beyond the inline buffer
    }
    const auto lines = m_sink->lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].level, spdlog::level::trace);
    EXPECT_EQ(lines[0].text, "Failed CreateTexture 512x256 (ff)");
    EXPECT_EQ(lines[1].level, spdlog::level::err);
    EXPECT_EQ(lines[1].text, "Cannot reset device");
    EXPECT_EQ(lines[2].text, std::string(600, 'z'));
}

// The clock of the timing test: each reading is 7 ms after the one before.
std::chrono::steady_clock::time_point steppingClock() {
    static std::chrono::steady_clock::time_point time;
    time += std::chrono::milliseconds(7);
    return time;
}

TEST_F(LoggerTest, TimingLinesMeasureFromTheLastRestart) {
    F2::LogLine::setClockForTesting(steppingClock);
    {
        F2::LogLine line; // reads the clock
        steppingClock();
        steppingClock();
        line.timing("step1"); // three steps later
        line.timing("step2"); // one step later
        line.restartClock();
        line.timing("step3");
    }
    F2::LogLine::setClockForTesting(nullptr);
    const auto lines = m_sink->lines();
    ASSERT_EQ(lines.size(), 4u); // three timing lines, then the (empty) line itself
    EXPECT_EQ(lines[0].text, "step1 [ 21 ms ]");
    EXPECT_EQ(lines[1].text, "step2 [ 7 ms ]");
    EXPECT_EQ(lines[2].text, "step3 [ 7 ms ]");
    EXPECT_EQ(lines[0].level, spdlog::level::trace);
}

} // namespace
