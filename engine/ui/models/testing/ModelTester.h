#pragma once

#include "engine/ui/models/ModelBase.h"

#include <memory>
#include <string>
#include <vector>

namespace F2 {

// Watches one model: every done signal must close the begin signal on top of the stack of open ones
// with the same arguments, counts must change by what was announced, and the model's answers must agree
// with each other (parents, siblings, counts, out-of-range indexes). Faults are collected as text.
class ModelTester {
public:
    explicit ModelTester(const std::shared_ptr<ModelBase>& model);
    ModelTester(const ModelTester&) = delete;
    ModelTester& operator=(const ModelTester&) = delete;

    // Walks every cell (to the given depth) and checks the model's structural answers.
    void checkStructure(int maxDepth = 8);
    // True when no begin signal waits for its end.
    bool idle() const { return m_open.empty(); }
    const std::vector<std::string>& errors() const { return m_errors; }
    int signalCount() const { return m_signals; }

private:
    struct Open {
        std::string kind;
        ModelIndex parent;
        int first = 0;
        int last = 0;
        ModelIndex destination;
        int destinationChild = 0;
        int countBefore = 0;
        int destinationCountBefore = 0;
    };

    void open(Open pending);
    Open close(const std::string& kind, const ModelIndex& parent, int first, int last);
    void fault(const std::string& text);
    void checkLevel(const ModelIndex& parent, int depth, int maxDepth);

    std::weak_ptr<ModelBase> m_model;
    std::vector<Open> m_open;
    std::vector<std::string> m_errors;
    std::vector<connection> m_connections;
    int m_signals = 0;
};

} // namespace F2
