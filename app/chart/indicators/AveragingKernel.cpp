#include "app/chart/indicators/AveragingKernel.h"

#include "app/chart/indicators/InstrumentData.h"

namespace vizevod {

// A full run steps the positions inside its blocks as no restarts.
static_assert(AveragingKernel::kMinInterval % InstrumentData::kBlock == 0);

void AveragingKernel::attach(InstrumentData& owner) {
    owner.addKernelStores({&m_values});
}

} // namespace vizevod
