#pragma once

#include <concepts>
#include <functional>
#include <string_view>
#include <tuple>

// Bus messages are plain tag structures named Command... or Event...; they list the types of their fields
// in declaration order and carry their own name for the dispatch log line:
//
//   ZR_MESSAGE(EventFeatureChange, std::string, int32_t);
//   ZR_MESSAGE(EventWakeUp);
//
//   bus.subscribe<EventFeatureChange>([](const std::string& feature, int32_t state) { ... });
//   bus.post<EventFeatureChange>("chat", 1);
//
// Handlers receive the fields as separate arguments (each handler its own copy); a message without fields
// is handled without arguments. Written out by hand, a message is
//
//   struct EventFeatureChange {
//       using Fields = F2::MessageFields<std::string, int32_t>;
//       static constexpr std::string_view name = "EventFeatureChange";
//   };
#define ZR_MESSAGE(Name, ...)                                                                                \
    struct Name {                                                                                            \
        using Fields = ::F2::MessageFields<__VA_ARGS__>;                                                     \
        static constexpr ::std::string_view name = #Name;                                                    \
    }

namespace F2 {

enum class MessageKind { Command, Event };

template <typename... Types> struct MessageFields {
    using Tuple = std::tuple<Types...>;
    using Handler = std::function<void(Types...)>;
    static constexpr std::size_t count = sizeof...(Types);
};

template <typename T>
concept BusMessage = requires {
    typename T::Fields::Tuple;
    typename T::Fields::Handler;
    { T::name } -> std::convertible_to<std::string_view>;
};

// Types whose names begin with "Command" are commands; everything else travels as an event.
constexpr MessageKind messageKindOf(std::string_view typeName) {
    return typeName.starts_with("Command") ? MessageKind::Command : MessageKind::Event;
}
template <BusMessage T> constexpr MessageKind messageKind() {
    return messageKindOf(T::name);
}

constexpr std::string_view messageKindText(MessageKind kind) {
    return kind == MessageKind::Command ? "COMMAND" : "EVENT";
}

// The key under which a message type's handlers (and state-machine transitions) are filed: the address
// of a static object of that type, unique in the process.
using MessageTypeKey = const void*;
template <typename T> MessageTypeKey messageTypeKey() {
    static const char key = 0;
    return &key;
}

} // namespace F2
