#include "app/chart/indicators/AveragingKernel.h"

#include "app/chart/indicators/InstrumentData.h"

namespace vizevod {

void AveragingKernel::attach(InstrumentData& owner) {
    owner.addKernelStores({&m_values, &m_refs, &m_sums, &m_counts, &m_weighted, &m_weights});
}

} // namespace vizevod
