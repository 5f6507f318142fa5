#pragma once

#include "engine/ui/models/ModelBase.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace F2 {

// Drives a list or tree model with random inserts, removals, moves, data changes, resets, selections and
// filter and sort changes, mirrors each change on a plain reference tree, and after every step checks
// that the model, a sort-filter proxy over it, a following selection and persistent indexes on both
// agree with the reference, and that the model testers of source and proxy saw well-formed signals.
class RandomModelRun {
public:
    struct Options {
        std::uint32_t seed = 1;
        int steps = 300;
        int columns = 1;  // cells per row; the tree gives its first rows this many columns
        int maxDepth = 0; // 0: a flat list
    };

    // The model must be empty; `makeModel` builds it (a list or a tree).
    RandomModelRun(std::shared_ptr<ModelBase> model, Options options);
    ~RandomModelRun();

    // Runs the steps; answers the first disagreement found, or empty.
    std::string run();
    int stepsDone() const;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace F2
