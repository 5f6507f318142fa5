#pragma once

#include "engine/ui/models/ModelBase.h"

#include <memory>
#include <utility>
#include <vector>

namespace F2 {

// The base of models that present a source model in a changed form. The proxy holds its source by a
// shared pointer, so a source is never used after it was freed; without a source it stands over the
// shared empty model. Cell operations go to the source through mapToSource and mapFromSource.
class ModelProxyBase : public ModelBase {
public:
    ModelProxyBase();

    signal<void()> sourceModelChanged;

    ModelValue data(const ModelIndex& index, std::string_view role) const override;
    ModelValue headerData(int section, std::string_view role) const override;
    ModelIndex sibling(int row, int column, const ModelIndex& index) const override;
    bool hasChildren(const ModelIndex& parent = ModelIndex()) const override;
    bool setData(const ModelIndex& index, const ModelValue& value, std::string_view role) override;
    bool canFetchMore(const ModelIndex& parent) const override;
    void fetchMore(const ModelIndex& parent) override;
    void sort(int column, SortOrder order) override;

    virtual ModelIndex mapFromSource(const ModelIndex& sourceIndex) const = 0;
    virtual ModelIndex mapToSource(const ModelIndex& proxyIndex) const = 0;
    // Null stands for the shared empty model. Emits sourceModelChanged when the source changes.
    virtual void setSourceModel(std::shared_ptr<ModelBase> model);

    // Null while the source is the shared empty model.
    ModelBase* sourceModel() const;
    bool isSourceModel(const ModelBase* model) const;

    // Called around a layout change of the source: keeps the proxy's persistent indexes on the same
    // source cells.
    void storeLayoutChange();
    void applyLayoutChange();

protected:
    ModelBase& source() const { return *m_source; }
    const std::shared_ptr<ModelBase>& sourceShared() const { return m_source; }

private:
    std::shared_ptr<ModelBase> m_source;
    std::vector<std::pair<ModelIndexPersistent, ModelIndex>> m_layoutPairs;
    std::vector<ModelIndex> m_layoutOld;
    std::vector<ModelIndex> m_layoutNew;
};

} // namespace F2
