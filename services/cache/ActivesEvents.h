#pragma once

#include "engine/base/MVMessage.h"
#include "services/model/VozOptionType.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace F2 {

struct VozActiveData;
struct VozActiveGroupData;

// What the actives cache takes from the rest of the client.
// A service fetched a margin instrument list (the answer's text) for the type.
ZR_MESSAGE(CommandOnMarginalUnderlyingList, VozOptionType, std::string);
// The exchange instruments service fetched its list (the answer's text).
ZR_MESSAGE(CommandOnExchangeUnderlyingList, std::string);
// The options service's "underlying-list" answer: text, how long the exchange took, status, type asked for.
ZR_MESSAGE(CommandOnUnderlyingList, std::string, std::chrono::milliseconds, std::int32_t, VozOptionType);
ZR_MESSAGE(CommandOnUnderlyingListChanged, std::string);
ZR_MESSAGE(CommandAddBoomActive);
ZR_MESSAGE(CommandLoadInstrumentsCache);
ZR_MESSAGE(CommandReplaceCachedActive, std::shared_ptr<VozActiveData>, VozOptionType);

// What the actives cache announces.
ZR_MESSAGE(CommandActiveGroupsConfigurationReceived, std::vector<std::shared_ptr<VozActiveGroupData>>);
ZR_MESSAGE(EventActiveWasUpdated, std::int32_t);
ZR_MESSAGE(EventNewCfdCategoryDetected);
ZR_MESSAGE(EventActiveIconWasUpdated, std::int32_t);
ZR_MESSAGE(EventInstrumentReceived, std::int32_t);
ZR_MESSAGE(EventExpirationsUpdated, std::int32_t, std::int32_t);

} // namespace F2
