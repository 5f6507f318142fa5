#include "services/bootstrap/AlternativeApi.h"

#include <gtest/gtest.h>
#include <mbedtls/gcm.h>

namespace {

using F2::AlternativeApi;

const std::string kKey = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

std::vector<std::uint8_t> encipher(const std::string& text, const std::string& keyHex) {
    std::vector<std::uint8_t> key;
    for (std::size_t i = 0; i < keyHex.size(); i += 2)
        key.push_back(static_cast<std::uint8_t>(std::stoi(keyHex.substr(i, 2), nullptr, 16)));
    std::vector<std::uint8_t> out(12 + text.size() + 16, 7);
    mbedtls_gcm_context context;
    mbedtls_gcm_init(&context);
    mbedtls_gcm_setkey(&context, MBEDTLS_CIPHER_ID_AES, key.data(), 256);
    mbedtls_gcm_crypt_and_tag(&context, MBEDTLS_GCM_ENCRYPT, text.size(), out.data(), 12, nullptr, 0,
                              reinterpret_cast<const unsigned char*>(text.data()), out.data() + 12, 16,
                              out.data() + 12 + text.size());
    mbedtls_gcm_free(&context);
    return out;
}

TEST(AlternativeApiTest, TheListDeciphersOnlyWithItsKeyAndUnchanged) {
    const std::vector<std::uint8_t> data = encipher(R"({"addresses":["https://a.test/"]})", kKey);
    EXPECT_EQ(AlternativeApi::decipher(data, kKey), R"({"addresses":["https://a.test/"]})");
    std::string otherKey = kKey;
    otherKey[0] = '1';
    EXPECT_FALSE(AlternativeApi::decipher(data, otherKey));
    std::vector<std::uint8_t> changed = data;
    changed[14] ^= 1;
    EXPECT_FALSE(AlternativeApi::decipher(changed, kKey));
    EXPECT_FALSE(AlternativeApi::decipher(data, "short"));
    EXPECT_FALSE(AlternativeApi::decipher({1, 2, 3}, kKey));
}

TEST(AlternativeApiTest, TheTokenHostsAddressIsTriedFirstAndNonTextsArePassedOver) {
    const std::string list =
        R"({"addresses":["https://a.test/",5,"https://token.test/x/",null,"https://b.test"]})";
    EXPECT_EQ(AlternativeApi::addressesOf(list, "token.test"),
              (std::vector<std::string>{"https://token.test/x/", "https://a.test/", "https://b.test"}));
    EXPECT_EQ(AlternativeApi::addressesOf(list, ""),
              (std::vector<std::string>{"https://a.test/", "https://token.test/x/", "https://b.test"}));
    EXPECT_TRUE(AlternativeApi::addressesOf(R"({"addresses":[1,2]})", "").empty());
    EXPECT_TRUE(AlternativeApi::addressesOf(R"({"other":[]})", "").empty());
    EXPECT_TRUE(AlternativeApi::addressesOf("[]", "").empty());
}

} // namespace
