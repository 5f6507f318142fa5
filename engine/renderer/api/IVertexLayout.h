#pragma once

namespace F2::renderer::api {

class IVertexLayout {
public:
    virtual ~IVertexLayout() = default;
};

} // namespace F2::renderer::api
