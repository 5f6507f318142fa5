#pragma once

#include "engine/ui/animation/IAnimation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace F2 {

// A group is itself an animation that drives its children: a parallel group runs them together, a
// sequential one after another. Animations added while the group iterates its children (from their
// callbacks) join it when the iteration ends.
class IAnimationGroup : public IAnimation {
public:
    // Takes the animation; false for an empty one.
    virtual bool add(std::unique_ptr<IAnimation> animation) = 0;
};

class BaseAnimationGroup : public IAnimationGroup {
public:
    BaseAnimationGroup(std::function<void()> onUpdate, std::function<void()> onFinish, float delay,
                       std::int32_t repeatCount);
    ~BaseAnimationGroup() override;

    void start(UIElement* element) override;
    bool update() override;
    void finish() override;

    std::size_t childCount() const { return m_children.size(); }

protected:
    struct Entry {
        std::unique_ptr<IAnimation> animation;
        bool alive = true;
    };

    virtual void startChildren() = 0;
    virtual void finishChildren();
    // True when all children are done.
    virtual bool updateChildren() = 0;
    // At the end of the outermost iteration: drops dead entries, takes the pending additions; answers
    // whether any were taken.
    bool endIteration();
    void defer(std::unique_ptr<IAnimation> animation);

    std::vector<Entry> m_children;
    std::int32_t m_iterationDepth = 0;
    UIElement* m_element = nullptr;
    std::function<void()> m_onUpdate;
    std::function<void()> m_onFinish;
    double m_startTime = 0.0;
    float m_delay = 0.0f;
    std::int32_t m_repeatCount = 0;
    bool m_finished = false;
    bool m_started = false;
};

class ParallelAnimationGroupImpl final : public BaseAnimationGroup {
public:
    using BaseAnimationGroup::BaseAnimationGroup;
    bool add(std::unique_ptr<IAnimation> animation) override;

protected:
    void startChildren() override;
    bool updateChildren() override;
};

class SequentialAnimationGroupImpl final : public BaseAnimationGroup {
public:
    using BaseAnimationGroup::BaseAnimationGroup;
    bool add(std::unique_ptr<IAnimation> animation) override;

protected:
    void startChildren() override;
    bool updateChildren() override;

private:
    std::int32_t m_startedIndex = -1;
    std::int32_t m_currentIndex = -1;
};

// Builders of groups: the callbacks, delay and repeat count of the group and its children in order.
template <class Group> class AnimationGroupBuilder : public IAnimationBuilder {
public:
    AnimationGroupBuilder& add(std::unique_ptr<IAnimation> animation) {
        if (animation)
            children.push_back(std::move(animation));
        return *this;
    }
    AnimationGroupBuilder& add(IAnimationBuilder&& builder) { return add(builder.build()); }
    // The callbacks and children move into the group.
    std::unique_ptr<IAnimation> build() override {
        auto group = std::make_unique<Group>(std::move(onUpdate), std::move(onFinish),
                                             delay * animationDurationScale(), repeatCount);
        for (auto& child : children)
            group->add(std::move(child));
        children.clear();
        return group;
    }

    std::function<void()> onUpdate;
    std::function<void()> onFinish;
    float delay = 0.0f;
    std::int32_t repeatCount = 0;
    std::vector<std::unique_ptr<IAnimation>> children;
};

class ParallelAnimationGroup : public AnimationGroupBuilder<ParallelAnimationGroupImpl> {};
class SequentialAnimationGroup : public AnimationGroupBuilder<SequentialAnimationGroupImpl> {};

// Builds nothing: handing it to animate() only stops nothing; used where a builder is expected.
class StopAllAnimations final : public IAnimationBuilder {
public:
    std::unique_ptr<IAnimation> build() override { return nullptr; }
};

} // namespace F2
