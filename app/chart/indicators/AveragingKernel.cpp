#include "app/chart/indicators/AveragingKernel.h"

#include "app/chart/indicators/InstrumentData.h"

namespace vizevod {

void AveragingKernel::attach(InstrumentData& owner) {
    owner.addKernelStores({&m_values});
}

} // namespace vizevod
