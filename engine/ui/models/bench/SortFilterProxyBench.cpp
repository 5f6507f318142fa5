// The sorting and filtering proxy over a list of 100,000 rows, beside Qt 6's QSortFilterProxyModel over
// a QAbstractListModel of the same rows: sorting both ways, a filter change, and 1,000 data changes with
// dynamic sorting on. Both filters keep the rows whose text holds a needle.
#include "engine/ui/models/ModelItemsList.h"
#include "engine/ui/models/ModelSortFilterProxy.h"

#include <QAbstractListModel>
#include <QSortFilterProxyModel>
#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 100000;
constexpr int kChanges = 1000;

// Labels such as "Asset 48213 EUR/PLN", built the same way for both sides.
std::vector<std::string> makeTexts(int count, std::uint32_t seed) {
    static const char* const kCurrencies[] = {"EUR", "USD", "GBP", "JPY", "PLN", "CHF", "AUD", "NZD"};
    std::mt19937 random(seed);
    std::vector<std::string> texts;
    texts.reserve(count);
    for (int i = 0; i < count; ++i) {
        texts.push_back("Asset " + std::to_string(random() % 1000000) + " " + kCurrencies[random() % 8] +
                        "/" + kCurrencies[random() % 8]);
    }
    return texts;
}

const std::vector<std::string>& rows() {
    static const std::vector<std::string> texts = makeTexts(kRows, 1);
    return texts;
}

const std::vector<std::string>& changes() {
    static const std::vector<std::string> texts = makeTexts(kChanges, 2);
    return texts;
}

std::vector<int> changedRows() {
    std::mt19937 random(3);
    std::vector<int> picked;
    for (int i = 0; i < kChanges; ++i)
        picked.push_back(static_cast<int>(random() % kRows));
    return picked;
}

// --- Ours

class NeedleProxy final : public F2::ModelSortFilterProxy {
public:
    std::string needle;
    void setNeedle(std::string text) {
        needle = std::move(text);
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const F2::ModelIndex& parent) const override {
        if (needle.empty())
            return true;
        const F2::ModelBase& model = *sourceModel();
        const F2::ModelIndex cell = model.index(row, 0, parent);
        if (const F2::ModelValue* value = model.dataPointer(cell, "display"))
            if (const auto* text = value->get<std::string>())
                return text->find(needle) != std::string::npos;
        return model.data(cell, "display").toString().find(needle) != std::string::npos;
    }
};

struct Ours {
    std::shared_ptr<F2::ModelItemsList> list = std::make_shared<F2::ModelItemsList>();
    NeedleProxy proxy;
    Ours() {
        list->setTexts(rows(), "display");
        proxy.setSourceModel(list);
        proxy.rowCount();
    }
};

// --- Qt

class QtList final : public QAbstractListModel {
public:
    QStringList texts;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(texts.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= texts.size() || role != Qt::DisplayRole)
            return QVariant();
        return texts.at(index.row());
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid() || index.row() >= texts.size() || role != Qt::DisplayRole)
            return false;
        texts[index.row()] = value.toString();
        emit dataChanged(index, index, {role});
        return true;
    }
};

class QtNeedleProxy final : public QSortFilterProxyModel {
public:
    QString needle;
    void setNeedle(const QString& text) {
        needle = text;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        if (needle.isEmpty())
            return true;
        return sourceModel()->data(sourceModel()->index(row, 0, parent)).toString().contains(needle);
    }
};

struct Theirs {
    QtList list;
    QtNeedleProxy proxy;
    Theirs() {
        for (const std::string& text : rows())
            list.texts.push_back(QString::fromStdString(text));
        proxy.setSourceModel(&list);
        proxy.setDynamicSortFilter(true);
        proxy.rowCount();
    }
};

// --- Cases

template <typename Side> void sortBench(benchmark::State& state, bool descending) {
    Side side;
    for (auto _ : state) {
        state.PauseTiming();
        // Back to source order, untimed.
        if constexpr (std::is_same_v<Side, Ours>)
            side.proxy.sort(-1, F2::ModelBase::Ascending);
        else
            side.proxy.sort(-1, Qt::AscendingOrder);
        state.ResumeTiming();
        if constexpr (std::is_same_v<Side, Ours>)
            side.proxy.sort(0, descending ? F2::ModelBase::Descending : F2::ModelBase::Ascending);
        else
            side.proxy.sort(0, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        benchmark::DoNotOptimize(side.proxy.rowCount());
    }
}

void BM_SortAscending_Ours(benchmark::State& state) {
    sortBench<Ours>(state, false);
}
void BM_SortAscending_Qt(benchmark::State& state) {
    sortBench<Theirs>(state, false);
}
void BM_SortDescending_Ours(benchmark::State& state) {
    sortBench<Ours>(state, true);
}
void BM_SortDescending_Qt(benchmark::State& state) {
    sortBench<Theirs>(state, true);
}

// Each iteration switches the needle between two texts, so rows both leave and arrive, into a sorted proxy.
template <typename Side, typename Text> void filterBench(benchmark::State& state, Text first, Text second) {
    Side side;
    if constexpr (std::is_same_v<Side, Ours>)
        side.proxy.sort(0, F2::ModelBase::Ascending);
    else
        side.proxy.sort(0, Qt::AscendingOrder);
    side.proxy.setNeedle(first);
    bool flip = false;
    for (auto _ : state) {
        side.proxy.setNeedle(flip ? first : second);
        flip = !flip;
        benchmark::DoNotOptimize(side.proxy.rowCount());
    }
}

void BM_FilterChange_Ours(benchmark::State& state) {
    filterBench<Ours>(state, std::string("EUR/"), std::string("/USD"));
}
void BM_FilterChange_Qt(benchmark::State& state) {
    filterBench<Theirs>(state, QString("EUR/"), QString("/USD"));
}

// 1,000 changes of the sorted column's text, each re-placing its row.
void BM_DataChanges_Ours(benchmark::State& state) {
    Ours side;
    side.proxy.sort(0, F2::ModelBase::Ascending);
    const std::vector<int> picked = changedRows();
    int round = 0;
    for (auto _ : state) {
        for (int i = 0; i < kChanges; ++i) {
            const std::string& text = changes()[(i + round) % kChanges];
            side.list->setData(side.list->index(picked[i], 0), text, "display");
        }
        ++round;
        benchmark::DoNotOptimize(side.proxy.rowCount());
    }
}

void BM_DataChanges_Qt(benchmark::State& state) {
    Theirs side;
    side.proxy.sort(0, Qt::AscendingOrder);
    const std::vector<int> picked = changedRows();
    std::vector<QString> texts;
    for (const std::string& text : changes())
        texts.push_back(QString::fromStdString(text));
    int round = 0;
    for (auto _ : state) {
        for (int i = 0; i < kChanges; ++i)
            side.list.setData(side.list.index(picked[i], 0), texts[(i + round) % kChanges], Qt::DisplayRole);
        ++round;
        benchmark::DoNotOptimize(side.proxy.rowCount());
    }
}

} // namespace

BENCHMARK(BM_SortAscending_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortAscending_Qt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortDescending_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortDescending_Qt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterChange_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterChange_Qt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataChanges_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataChanges_Qt)->Unit(benchmark::kMillisecond);
