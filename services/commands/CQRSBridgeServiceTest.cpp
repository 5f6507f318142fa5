#include "services/commands/CQRSBridgeService.h"

#include "engine/base/MVMessageQueueImpl.h"
#include "services/commands/MVMessageData.h"
#include "services/commands/VozModelCommandX.h"
#include "services/commands/testing/CommandTestBench.h"
#include "services/wsapi/IWSAPIService.h"

#include <gtest/gtest.h>

namespace {

using namespace F2;

TEST(CQRSBridgeServiceTest, CommandModelWorksOnTheMainBus) {
    commands::testing::CommandTestBench bench;
    ASSERT_TRUE(bench.registry().registerService(std::make_unique<services::CQRSBridgeService>()));
    auto* bridge = services::getService<services::ICQRSBridgeService>();
    ASSERT_TRUE(bridge);
    const std::shared_ptr<VozModelCommandX> model = bridge->modelCommand();
    ASSERT_TRUE(model);

    std::vector<std::string> records;
    bench.bus()->setDataHandler("SOCKET profile", [&](const std::shared_ptr<const MVMessageData>& record) {
        records.push_back(record->data);
    });
    const std::string frame = R"({"name":"profile","msg":{"user_id":7}})";
    bench.bus()->post<services::WSAPIEventReceived>(
        "default", services::wsapi::Message::fromText(frame.c_str(), frame.size()));
    bench.bus()->processTasks();
    EXPECT_EQ(records, (std::vector<std::string>{R"({"user_id":7})"}));
}

} // namespace
