#include "engine/ui/animation/AnimationGroups.h"

#include "engine/ui/element/UIEnvironment.h"

#include <algorithm>

namespace F2 {

namespace {

struct PendingAddition {
    std::unique_ptr<IAnimation> animation;
    BaseAnimationGroup* group;
};

// Animations added to a group while it iterated its children, shared by all groups.
std::vector<PendingAddition>& pendingAnimationAdditions() {
    static std::vector<PendingAddition> pending;
    return pending;
}

double nowMs() {
    return static_cast<double>(UIEnvironment::current().elapsedMs());
}

} // namespace

BaseAnimationGroup::BaseAnimationGroup(std::function<void()> onUpdate, std::function<void()> onFinish,
                                       float delay, std::int32_t repeatCount)
    : m_onUpdate(std::move(onUpdate))
    , m_onFinish(std::move(onFinish))
    , m_delay(delay)
    , m_repeatCount(repeatCount) {}

BaseAnimationGroup::~BaseAnimationGroup() {
    auto& pending = pendingAnimationAdditions();
    std::erase_if(pending, [this](const PendingAddition& entry) { return entry.group == this; });
}

void BaseAnimationGroup::start(UIElement* element) {
    m_element = element;
    m_startTime = nowMs() + m_delay;
    m_finished = false;
    m_started = false;
    startChildren();
    m_started = true;
}

bool BaseAnimationGroup::update() {
    if (m_finished)
        return true;
    if (m_startTime > nowMs())
        return false;
    m_finished = updateChildren();
    if (m_onUpdate)
        m_onUpdate();
    if (m_finished && m_repeatCount != 0) {
        if (m_repeatCount != -1)
            --m_repeatCount;
        m_finished = false;
        startChildren();
        return false;
    }
    if (m_finished) {
        if (m_onFinish)
            m_onFinish();
        return true;
    }
    return false;
}

void BaseAnimationGroup::finish() {
    if (m_finished)
        return;
    finishChildren();
    if (m_onUpdate)
        m_onUpdate();
    if (m_onFinish)
        m_onFinish();
    m_finished = true;
    m_started = true;
    if (m_iterationDepth == 0) {
        m_children.clear();
    } else {
        for (auto& entry : m_children)
            entry.alive = false;
    }
    std::erase_if(pendingAnimationAdditions(),
                  [this](const PendingAddition& entry) { return entry.group == this; });
}

void BaseAnimationGroup::finishChildren() {
    ++m_iterationDepth;
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        if (!m_children[i].alive)
            continue;
        m_children[i].animation->start(m_element);
        m_children[i].animation->finish();
    }
    if (--m_iterationDepth == 0)
        endIteration();
}

void BaseAnimationGroup::defer(std::unique_ptr<IAnimation> animation) {
    pendingAnimationAdditions().push_back({std::move(animation), this});
}

bool BaseAnimationGroup::endIteration() {
    std::erase_if(m_children, [](const Entry& entry) { return !entry.alive; });
    auto& pending = pendingAnimationAdditions();
    bool moved = false;
    for (auto it = pending.begin(); it != pending.end();) {
        if (it->group == this) {
            m_children.push_back({std::move(it->animation), true});
            it = pending.erase(it);
            moved = true;
        } else {
            ++it;
        }
    }
    return moved;
}

bool ParallelAnimationGroupImpl::add(std::unique_ptr<IAnimation> animation) {
    if (!animation)
        return false;
    if (m_started)
        animation->start(m_element);
    if (m_iterationDepth > 0)
        defer(std::move(animation));
    else
        m_children.push_back({std::move(animation), true});
    return true;
}

void ParallelAnimationGroupImpl::startChildren() {
    ++m_iterationDepth;
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i].alive)
            m_children[i].animation->start(m_element);
    }
    if (--m_iterationDepth == 0)
        endIteration();
}

bool ParallelAnimationGroupImpl::updateChildren() {
    ++m_iterationDepth;
    bool all = true;
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i].alive)
            all = m_children[i].animation->update() && all;
    }
    if (--m_iterationDepth == 0 && endIteration())
        return false;
    return all;
}

bool SequentialAnimationGroupImpl::add(std::unique_ptr<IAnimation> animation) {
    if (!animation)
        return false;
    if (m_iterationDepth > 0)
        defer(std::move(animation));
    else
        m_children.push_back({std::move(animation), true});
    return true;
}

void SequentialAnimationGroupImpl::startChildren() {
    m_currentIndex = 0;
    if (m_startedIndex != 0 && !m_children.empty()) {
        m_startedIndex = 0;
        if (m_children[0].alive)
            m_children[0].animation->start(m_element);
    }
}

bool SequentialAnimationGroupImpl::updateChildren() {
    const auto count = static_cast<std::uint32_t>(m_children.size());
    if (static_cast<std::uint32_t>(m_currentIndex) < count) {
        Entry& entry = m_children[static_cast<std::size_t>(m_currentIndex)];
        const bool done = !entry.alive || entry.animation->update();
        if (done) {
            ++m_currentIndex;
            if (m_currentIndex != m_startedIndex && static_cast<std::uint32_t>(m_currentIndex) < count) {
                m_startedIndex = m_currentIndex;
                if (m_children[static_cast<std::size_t>(m_currentIndex)].alive)
                    m_children[static_cast<std::size_t>(m_currentIndex)].animation->start(m_element);
            }
        }
    }
    return static_cast<std::uint32_t>(m_currentIndex) >= count;
}

} // namespace F2
