#include "engine/io/TrafficRecorder.h"

#include "engine/io/FileSystem.h"
#include "engine/io/testing/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(TrafficRecorder, WritesFinishedRecordsOnlyWhileRecording) {
    F2::test::TempDir dir;
    const std::string base = dir.file("traffic");
    EXPECT_TRUE(F2::trafficRecorderActive()); // never switched off
    F2::setTrafficRecorderEnabled(false);
    EXPECT_FALSE(F2::trafficRecorderActive());

    auto record = [](const char* name, bool ok, const char* failure) {
        F2::TrafficRecord r;
        r.setRequest(std::make_shared<F2::NetworkTrafficEvent>("", 0, "h.example", name, 10, 25, 100, 2000));
        r.setSucceeded(ok);
        if (failure)
            r.setFailureText(failure);
        r.finish();
    };
    record("GET /ignored", true, nullptr);
    ASSERT_TRUE(F2::startTrafficRecorder(base));
    EXPECT_TRUE(F2::trafficRecorderActive());
    record("GET /a?x=1", true, nullptr);
    record("POST /b", false, nullptr);
    record("GET /c,d", false, "Timeout");
    F2::stopTrafficRecorder();
    record("GET /after", true, nullptr);
    F2::setTrafficRecorderEnabled(true);

    const auto bytes = F2::loadFile(base + ".csv");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              "GET /a?x=1,h.example,,0,10,25,100,2000,ok,\n"
              "POST /b failed,h.example,,0,10,25,100,2000,failed,\n"
              "\"GET /c,d\",h.example,,0,10,25,100,2000,failed,Timeout\n");
}

} // namespace
