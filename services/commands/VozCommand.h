#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace F2 {

class MVMessageData;

// Where a command hands its message records: the command model binds five of them.
using MessageSink = std::function<void(const std::shared_ptr<const MVMessageData>&)>;

// The base of the command objects: five message sinks, given once by the command model.
class VozCommand {
public:
    VozCommand() = default;
    virtual ~VozCommand();
    VozCommand(const VozCommand&) = delete;
    VozCommand& operator=(const VozCommand&) = delete;

    // In order: socketSink, modelSink, apiSink, socketDirectSink, httpSink. A shorter list leaves the
    // sinks it does not reach empty (logged).
    void setSinks(const std::vector<MessageSink>& sinks);

protected:
    // A record for an empty sink is dropped with an error line rather than thrown at the caller.
    static void deliver(const MessageSink& sink, const std::shared_ptr<const MVMessageData>& record);

    MessageSink socketSink;
    MessageSink modelSink;
    MessageSink apiSink;
    MessageSink socketDirectSink;
    MessageSink httpSink;
};

} // namespace F2
