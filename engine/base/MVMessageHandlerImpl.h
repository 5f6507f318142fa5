#pragma once

#include "engine/base/MVMessage.h"
#include "engine/base/MVMessageHandlerBase.h"

#include <tuple>

namespace F2 {

// The handler of one message type T: the function taking T's fields.
template <BusMessage T> class MVMessageHandlerImpl final : public MVMessageHandlerBase {
public:
    using Handler = typename T::Fields::Handler;
    using Tuple = typename T::Fields::Tuple;

    MVMessageHandlerImpl(Handler handler, Remover remove)
        : MVMessageHandlerBase(std::move(remove))
        , m_handler(std::move(handler)) {}

    // Each call hands the handler its own copies of the fields.
    void call(const Tuple& fields) const {
        if (m_handler)
            std::apply(m_handler, fields);
    }

private:
    Handler m_handler;
};

} // namespace F2
