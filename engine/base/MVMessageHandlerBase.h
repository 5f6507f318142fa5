#pragma once

#include <functional>

namespace F2 {

// A handler registered on the bus. The bus holds it weakly; whoever registered it holds the shared
// reference, and destroying the handler takes it out of the bus's list.
class MVMessageHandlerBase {
public:
    using Remover = std::function<void(const MVMessageHandlerBase*)>;

    MVMessageHandlerBase(const MVMessageHandlerBase&) = delete;
    MVMessageHandlerBase& operator=(const MVMessageHandlerBase&) = delete;
    virtual ~MVMessageHandlerBase() {
        if (m_remove)
            m_remove(this);
    }

protected:
    explicit MVMessageHandlerBase(Remover remove)
        : m_remove(std::move(remove)) {}

private:
    Remover m_remove;
};

} // namespace F2
