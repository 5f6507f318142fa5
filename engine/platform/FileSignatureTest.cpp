#include "engine/platform/FileSignature.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/io/FileSystem.h"
#include "engine/io/testing/TempDir.h"
#include "engine/platform/testing/TestSigner.h"

#include <gtest/gtest.h>

namespace F2::platform {
namespace {

class FileSignatureTest : public ::testing::Test {
protected:
    FileSignatureTest() {
        FileSignature::setTrustedPublicKey(m_signer.publicKeyPem());
        FileSignature::setWarningHandler([this](const std::string& caption, const std::string& message) {
            m_warnings.push_back(caption + ": " + message);
        });
        m_program = m_dir.file("ZureredUpdateTask");
        saveFile(m_program, std::string_view("#!/bin/true\nprogram bytes"));
    }
    ~FileSignatureTest() override {
        FileSignature::setTrustedPublicKey({});
        FileSignature::setWarningHandler({});
    }

    test::TempDir m_dir;
    test::TestSigner m_signer;
    std::string m_program;
    std::vector<std::string> m_warnings;
};

TEST_F(FileSignatureTest, OnlyAFileSignedByTheTrustedKeyPasses) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        const char* reason; // empty: passes
    };
    const test::TestSigner stranger;
    const Case cases[] = {
        {"signed", [&] { m_signer.signFile(m_program); }, ""},
        {"unsigned", [] {}, "the file has no signature"},
        {"signed by another key", [&] { stranger.signFile(m_program); },
         "the signature does not match the file"},
        {"changed after signing",
         [&] {
             m_signer.signFile(m_program);
             saveFile(m_program, std::string_view("#!/bin/true\nother bytes"));
         },
         "the signature does not match the file"},
        {"truncated signature", [&] { saveFile(m_program + ".sig", std::string_view("short")); },
         "the signature is malformed"},
        {"no trusted key",
         [&] {
             m_signer.signFile(m_program);
             FileSignature::setTrustedPublicKey({});
         },
         "no trusted signing key is configured"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        removeFile(m_program + ".sig");
        FileSignature::setTrustedPublicKey(m_signer.publicKeyPem());
        c.prepare();
        EXPECT_EQ(FileSignature::verify(m_program), c.reason);
    }
}

TEST_F(FileSignatureTest, AFailedCheckIsLoggedAndShownUnderTheCaption) {
    test::LogCapture log;
    EXPECT_FALSE(checkFileSignature(m_program, "Zurered"));
    EXPECT_TRUE(log.hasError("Signature error file '" + m_program + "', the file has no signature"));
    ASSERT_EQ(m_warnings.size(), 1u);
    EXPECT_EQ(m_warnings[0].rfind("Zurered: Signature error file", 0), 0u);

    EXPECT_FALSE(checkFileSignature(m_program, ""));
    EXPECT_EQ(m_warnings.size(), 1u);

    m_signer.signFile(m_program);
    EXPECT_TRUE(checkFileSignature(m_program, "Zurered"));
}

TEST_F(FileSignatureTest, AMissingFilePassesWithAnError) {
    test::LogCapture log;
    EXPECT_TRUE(checkFileSignature(m_dir.file("absent"), "Zurered"));
    EXPECT_TRUE(log.hasError("Cannot check signature, file '" + m_dir.file("absent") + "' not found"));
    EXPECT_TRUE(m_warnings.empty());
}

} // namespace
} // namespace F2::platform
