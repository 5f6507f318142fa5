#pragma once

namespace F2 {

class AttributeRegistry;

// Makes a widget's attribute table fall back to the plain element's attributes for the names it lacks.
void fallBackToElementAttributes(AttributeRegistry& table);

} // namespace F2
