#pragma once

#include <memory>
#include <string>

namespace F2 {

class MVDataSource;

// A named maker of data sources (a font file, for instance, opened on demand).
class MVDataSourceFactory {
public:
    virtual ~MVDataSourceFactory() = default;
    virtual const std::string& name() const = 0;
    virtual std::shared_ptr<MVDataSource> create() = 0;
};

} // namespace F2
