#include "services/commands/VozCommand.h"

#include "engine/base/Logger.h"
#include "services/commands/MVMessageData.h"

namespace F2 {

VozCommand::~VozCommand() = default;

void VozCommand::setSinks(const std::vector<MessageSink>& sinks) {
    MessageSink* slots[] = {&socketSink, &modelSink, &apiSink, &socketDirectSink, &httpSink};
    for (std::size_t i = 0; i < std::size(slots); ++i) {
        if (i < sinks.size())
            *slots[i] = sinks[i];
    }
    if (sinks.size() < std::size(slots))
        getLogger().error("Command given {} message sinks of 5", sinks.size());
}

void VozCommand::deliver(const MessageSink& sink, const std::shared_ptr<const MVMessageData>& record) {
    if (!sink) {
        getLogger().error("No message sink for {}", record ? record->name : std::string());
        return;
    }
    sink(record);
}

} // namespace F2
