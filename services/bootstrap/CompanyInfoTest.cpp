#include "services/bootstrap/CompanyInfo.h"

#include <gtest/gtest.h>

namespace {

using F2::CompanyInfo;

TEST(CompanyInfoTest, TheLocalFileGivesTheTokenHostAndTheCountry) {
    CompanyInfo::reset();
    CompanyInfo::setSupportEmail("help@example.test");
    CompanyInfo::readBootstrapConfig(R"({"tokenHost":"trade.example.test","defaultCountryCodeID":194})");
    EXPECT_EQ(CompanyInfo::tokenHost(), "trade.example.test");
    EXPECT_EQ(CompanyInfo::current().countryId, 194);
    EXPECT_EQ(CompanyInfo::current().email, "help@example.test");

    // An empty file keeps both, but the e-mail follows the support address.
    CompanyInfo::setSupportEmail("other@example.test");
    CompanyInfo::readBootstrapConfig("");
    EXPECT_EQ(CompanyInfo::tokenHost(), "trade.example.test");
    EXPECT_EQ(CompanyInfo::current().countryId, 194);
    EXPECT_EQ(CompanyInfo::current().email, "other@example.test");

    CompanyInfo::readBootstrapConfig(R"({"defaultCountryCodeID":"x"})");
    EXPECT_EQ(CompanyInfo::current().countryId, -1);
    EXPECT_EQ(CompanyInfo::tokenHost(), "");
}

TEST(CompanyInfoTest, CompanyAnswers) {
    CompanyInfo::reset();
    CompanyInfo::setSupportEmail("help@example.test");
    EXPECT_FALSE(CompanyInfo::applyCompanyAnswer("", 7));
    EXPECT_FALSE(CompanyInfo::current().hasCompany);

    EXPECT_TRUE(CompanyInfo::applyCompanyAnswer("not json", 7));
    CompanyInfo company = CompanyInfo::current();
    EXPECT_TRUE(company.hasCompany);
    EXPECT_EQ(company.countryId, 7);
    EXPECT_EQ(company.email, "help@example.test");
    EXPECT_EQ(company.name, "");

    EXPECT_TRUE(CompanyInfo::applyCompanyAnswer(R"({"email":"desk@co.test","name":"Co"})", 8));
    company = CompanyInfo::current();
    EXPECT_EQ(company.email, "desk@co.test");
    EXPECT_EQ(company.name, "Co");
    EXPECT_EQ(CompanyInfo::supportEmail(), "desk@co.test");
    CompanyInfo::reset();
}

} // namespace
