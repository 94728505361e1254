#pragma once
#include "engine/core/Fields.h"

#include <string>

namespace engine {

// Fails the scene load naming the field, for checks made after the field was read.
[[noreturn]] inline void failField(Fields& f, const char* field, const std::string& what) {
    if (f.context()) f.context()->fieldPath.emplace_back(field);
    f.fail(what);
}

} // namespace engine
