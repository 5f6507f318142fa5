#pragma once

#include "engine/ui/forms/DfcView.h"

#include <memory>

namespace F2 {

class ComboboxModel;
namespace New {
class ComboBox;
}

// The view factories of a small-framework combo box whose items are ComboboxModels: each view is named
// and filled by its model, then styled. Items of other kinds get a plain, unnamed view. Main thread only.
class ComboboxFactory : public Dfc::ViewFactory {
public:
    explicit ComboboxFactory(New::ComboBox& comboBox)
        : m_comboBox(&comboBox) {}

    std::unique_ptr<Dfc::View> create(Dfc::ModelBase* item, New::ItemsControl* owner) override;

protected:
    virtual void fill(ComboboxModel& model, Dfc::View& view, New::ComboBox& comboBox) = 0;

private:
    New::ComboBox* m_comboBox;
};

// The closed combo box's view ("comboboxHeaderRoot").
class ComboboxHeaderFactory final : public ComboboxFactory {
public:
    using ComboboxFactory::ComboboxFactory;

protected:
    void fill(ComboboxModel& model, Dfc::View& view, New::ComboBox& comboBox) override;
};

// A row of the open list ("comboboxItemRoot").
class ComboboxItemFactory final : public ComboboxFactory {
public:
    using ComboboxFactory::ComboboxFactory;

protected:
    void fill(ComboboxModel& model, Dfc::View& view, New::ComboBox& comboBox) override;
};

} // namespace F2
