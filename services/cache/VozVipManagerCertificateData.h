#pragma once

#include <string>

namespace F2 {

struct VozVipManagerCertificateData {
    std::string logo;
    std::string title;
    std::string description;
};

} // namespace F2
