#pragma once

namespace F2::json {

// One attribute of a record: its member name and the field it is read into or written from.
template <class T> struct AttributeRef {
    const char* name;
    T* target;
};

template <class T> AttributeRef<T> attribute(const char* name, T& target) {
    return AttributeRef<T>{name, &target};
}

} // namespace F2::json
