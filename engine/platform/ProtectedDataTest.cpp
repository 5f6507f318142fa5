#include "engine/platform/ProtectedData.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/base/testing/ScopedEnvironment.h"
#include "engine/io/FileSystem.h"
#include "engine/io/testing/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace F2::platform {
namespace {

class ProtectedDataTest : public ::testing::Test {
protected:
    ProtectedDataTest() { m_environment.set("XDG_DATA_HOME", m_dir.path().string()); }

    test::TempDir m_dir;
    test::ScopedEnvironment m_environment;
};

TEST_F(ProtectedDataTest, SealedDataOpensWithTheUsersKeyAndHidesThePlainText) {
    const std::string secret = "proxy-user:p%40ss@proxy.example:3128";
    const auto sealed = ProtectedData::protect(secret);
    ASSERT_TRUE(sealed);
    EXPECT_EQ(sealed->size(), secret.size() + ProtectedData::kNonceSize + ProtectedData::kTagSize);
    EXPECT_EQ(std::string(sealed->begin(), sealed->end()).find("p%40ss"), std::string::npos);

    const auto opened = ProtectedData::unprotect(*sealed);
    ASSERT_TRUE(opened);
    EXPECT_EQ(std::string(opened->begin(), opened->end()), secret);
    // Each sealing takes a new nonce.
    EXPECT_NE(*ProtectedData::protect(secret), *sealed);

    struct stat info {};
    ASSERT_EQ(::stat(ProtectedData::keyFilePath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(ProtectedDataTest, ChangedDataOrAKeyOthersCanReadIsRefused) {
    test::LogCapture log;
    auto sealed = *ProtectedData::protect(std::string("secret"));
    auto changed = sealed;
    changed[ProtectedData::kNonceSize] ^= 1;
    EXPECT_FALSE(ProtectedData::unprotect(changed));
    EXPECT_FALSE(ProtectedData::unprotect(std::vector<std::uint8_t>(10)));

    ::chmod(ProtectedData::keyFilePath().c_str(), 0644);
    EXPECT_FALSE(ProtectedData::unprotect(sealed));
    EXPECT_FALSE(ProtectedData::protect(std::string("secret")));
    EXPECT_TRUE(log.hasError("not a private key of this user"));
}

} // namespace
} // namespace F2::platform
